// The stand-in table (see program_standins.h). A row goes when its subsystem
// lands and installs its provider through its program_<provider>.cpp.
#include "modeling/main/program_standins.h"

const std::vector<ProgramStandIn>& program_StandIns() {
    static const std::vector<ProgramStandIn> table = {
        {"The select tool, the drag pick and the selection commands",
         {"modeling/selection/selecttool"},
         {"SelectionPort::DragPickAt", "SelectionPort::ShowPicked", "SelectionPort::SelectConnected",
          "SelectionPort::RaisePickRestart", "SelectionPort::DeleteSelection"}},
        {"Entity context menus", {"modeling/entmenu"}, {"SelectionPort::PickContextMenu"}},
        {"Text and group entities",
         {"modeling/cad_entities/groups", "modeling/cad_entities/text"},
         {"SelectionModel::GroupMembers", "SelectionModel::LockedByGroup", "EntApiMakers::MakeText",
          "EntApiMakers::TextField", "EntApiMakers::SetTextJustify", "EntApiMakers::GetTextJustify",
          "EntApiMakers::SetTextHeight", "EntApiMakers::GetTextFontScale", "EntApiMakers::SetTextAngle",
          "EntApiMakers::GetTextAngle", "EntApiMakers::MakeGroup"}},
        {"Drawing views",
         {"modeling/cad_entities/views", "modeling/hlm"},
         {"SelectionModel::InActiveDrawingView"}},
        {"Solid tools",
         {"modeling/cad_entities/solidtools"},
         {"SelectionModel::EdgeEntity", "SolidPort::solid_DrawTrimArrows", "SolidPort::Ent_GetFacetParams",
          "SolidPort::SolidsRotating", "SolidPort::MarkRootSolidForRegen", "GestureServices::HoldsEdgeCurve",
          "ExtentsServices::MarkedFacesBox", "ExtentsServices::MarkedEdgePoint",
          "PenUiServices::SolidFaceCount", "PenUiServices::SolidSaveForUndo",
          "TrackballServices::PrepareFacets"}},
        {"Sketch mode and constraints",
         {"modeling/cad_entities/misc", "modeling/sketch"},
         {"TrackballServices::RedrawSketchMark", "SketchConstraintPort"}},
        {"Pen styles, polygons and hatching",
         {"modeling/drafting"},
         {"PenUiServices::CrosshatchSelection", "PenUiServices::PenStyle", "PenUiServices::PatternName",
          "PenUiServices::PolygonFill", "GestureServices::FitDrawingView", "ExtentsServices::auxview_GetView",
          "DrawServices::pattern_Scale", "DrawServices::DrawingScale", "EntApiMakers::MakePolygon",
          "EntApiMakers::PatternIndex", "EntApiMakers::PatternName", "EntApiMakers::MakeSymbol",
          "EntApiMakers::SetSymbolPlacement", "EntApiMakers::SymbolInUse",
          "EntApiMakers::SymbolConstructionLayer"}},
        {"Dimensions", {"modeling/dimensions"}, {"EntApiMakers::DimensionAnchor"}},
        {"EPS and pen-plotter writers",
         {"modeling/files/eps", "modeling/files/plot"},
         {"DrawServices::EPSCapturing", "DrawServices::eps_PolyLine", "DrawServices::PlotCapturing",
          "DrawServices::plot_PolyLine"}},
        {"Dialogs",
         {"modeling/dialogs"},
         {"SelectionPort::SelectMask_Show", "SelectionPort::SelectMask_Run",
          "SelectionPort::SelectMask_Refresh", "SelectionPort::SelectMask_Close",
          "SelectionRefresh::DesignExplorer", "SelectionRefresh::EditObject",
          "SelectionRefresh::BillOfMaterials", "SelectionRefresh::EquationsWindow",
          "TrackballServices::RotationOptions", "PenUiServices::AskWeight",
          "PenUiServices::ArrowSizeDialog"}},
        {"Preferences",
         {"modeling/preferences"},
         {"PrefsPort", "SkinServices", "DrawServices::DepthClip", "PenUiServices::ForegroundColor",
          "TrackballServices::HiddenInstance", "FeatureServices::AutoRegen"}},
    };
    return table;
}

const std::vector<std::string>& program_OwnDefaults() {
    static const std::vector<std::string> names = {
        "ControlServices",  // the value prompt, the button poll and the file copy of the dialog toolkit
        "PointGeneratorServices",  // the edit bar's attachment through the input layer
        "ExtentsServices",         // the excluded-layer text; its other calls are stand-ins above
        "PenUiServices",           // the current pen and fill; its other calls are stand-ins above
        "TrackballServices",       // every call is a stand-in above
    };
    return names;
}
