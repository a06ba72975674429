// The stand-in table (see program_standins.h). A row goes when its subsystem
// lands and installs its provider through its program_<provider>.cpp.
#include "modeling/main/program_standins.h"

const std::vector<ProgramStandIn>& program_StandIns() {
    static const std::vector<ProgramStandIn> table = {
        {"The model-list select tool: clicks, boxes, drags and nudges of the selection",
         {"modeling/entlist"},
         {"SelectionPort::RaisePickRestart", "SelectToolPasses::Select", "SelectToolPasses::SelectDeep"}},
        {"Commands on the selection: the eye dropper, pens, layers and draw order",
         {"modeling/selcommands"},
         {"SelectToolPasses::EyeDrop"}},
        {"Delete, cut, copy and paste", {"modeling/clipboard"}, {"SelectionPort::DeleteSelection"}},
        {"Entity context menus", {"modeling/entmenu"}, {"SelectionPort::PickContextMenu"}},
        {"Text and group entities",
         {"modeling/cad_entities/groups", "modeling/cad_entities/text"},
         {"SelectionModel::GroupMembers", "SelectionModel::LockedByGroup", "EntApiMakers::MakeText",
          "EntApiMakers::TextField", "EntApiMakers::SetTextJustify", "EntApiMakers::GetTextJustify",
          "EntApiMakers::SetTextHeight", "EntApiMakers::GetTextFontScale", "EntApiMakers::SetTextAngle",
          "EntApiMakers::GetTextAngle", "EntApiMakers::MakeGroup", "SnapCacheSources::TextOutline"}},
        {"Drawing views",
         {"modeling/cad_entities/views", "modeling/hlm"},
         {"SelectionModel::InActiveDrawingView", "SnapCacheSources::ViewEdgeCircleCenter"}},
        {"Solid tools",
         {"modeling/cad_entities/solidtools"},
         {"SelectionModel::EdgeEntity", "ExtentsServices::MarkedFacesBox", "ExtentsServices::MarkedEdgePoint",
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
          "EntApiMakers::SymbolConstructionLayer", "TrimCornerTool"}},
        {"Dimensions",
         {"modeling/dimensions"},
         {"EntApiMakers::DimensionAnchor", "SnapCacheSources::IsCenterMark",
          "SnapCacheSources::CenterMarkPoints"}},
        {"EPS and pen-plotter writers",
         {"modeling/files/eps", "modeling/files/plot"},
         {"DrawServices::EPSCapturing", "DrawServices::eps_PolyLine", "DrawServices::PlotCapturing",
          "DrawServices::plot_PolyLine"}},
        {"General dialogs still to come: the selection mask, equations and view rotation windows, the pen "
         "weight and the file copy of the files drop-down",
         {"modeling/dialogs/SelectMask.cpp", "modeling/dialogs/Equations.cpp",
          "modeling/dialogs/ViewRotation.cpp", "modeling/dialogs/PenWeight.cpp",
          "modeling/dialogs/AddFile.cpp"},
         {"SelectionPort::SelectMask_Show", "SelectionPort::SelectMask_Run",
          "SelectionPort::SelectMask_Refresh", "SelectionPort::SelectMask_Close",
          "SelectionRefresh::EquationsWindow", "TrackballServices::RotationOptions",
          "PenUiServices::AskWeight", "ControlServices::AddFileToFolder"}},
        {"Modeling, drafting and property dialogs",
         {"modeling/dialogs/modeling", "modeling/dialogs/drafting", "modeling/dialogs/properties"},
         {"SelectionRefresh::DesignExplorer", "SelectionRefresh::EditObject",
          "SelectionRefresh::BillOfMaterials", "PenUiServices::ArrowSizeDialog"}},
        {"Surface entities",
         {"modeling/cad_entities/surfaces"},
         {"CPPicker::SurfaceStoredNormal", "TrimBodyPort"}},
        {"Photorender", {"modeling/photorender"}, {"SolidRenderServices"}},
        {"Preferences",
         {"modeling/preferences"},
         {"PrefsPort", "SkinServices", "DrawServices::DepthClip", "PenUiServices::ForegroundColor",
          "TrackballServices::HiddenInstance", "FeatureServices::AutoRegen"}},
    };
    return table;
}

const std::vector<std::string>& program_OwnDefaults() {
    static const std::vector<std::string> names = {
        "CPPicker",  // the work-plane commands' pick loop over the selection set; surfaces above
        "PointGeneratorServices",  // the edit bar's attachment through the input layer
        "ExtentsServices",         // the excluded-layer text; its other calls are stand-ins above
        "SolidDrawServices",       // the solids' drawing through the redraw pipeline and the OpenGL layer
        "TrackballServices",       // every call is a stand-in above
    };
    return names;
}
