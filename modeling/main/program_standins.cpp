// The stand-in table (see program_standins.h). A row goes when its subsystem
// lands and installs its provider through its program_<provider>.cpp.
#include "modeling/main/program_standins.h"

const std::vector<ProgramStandIn>& program_StandIns() {
    static const std::vector<ProgramStandIn> table = {
        {"Selection set and transforms",
         {"modeling/misc", "modeling/selection"},
         {"SelectionPort::DeselectAll",
          "SelectionPort::Select",
          "SelectionPort::SetEntitySelected",
          "SelectionPort::CountSelected",
          "SelectionPort::CollectSelected",
          "SelectionPort::PickingFaces",
          "SelectionPort::CollectPickedFaces",
          "SelectionPort::HighlightEntity",
          "SelectionPort::Create",
          "SelectionPort::Delete",
          "SelectionPort::GetVertexMode",
          "SelectionPort::SetVertexMode",
          "SelectionPort::SelectMask_Show",
          "SelectionPort::ResetPickResult",
          "SelectionPort::PickCount",
          "SelectionPort::FirstPicked",
          "SelectionPort::ClearPickBuffer",
          "SelectionPort::DragPickAt",
          "SelectionPort::ShowPicked",
          "PointToolServices::PickEntities",
          "ShowServices::PickEntities",
          "PenUiServices::CrosshatchSelection"}},
        {"Solid tools",
         {"modeling/cad_entities/solidtools"},
         {"SolidPort::solid_DrawTrimArrows", "SolidPort::Ent_GetFacetParams", "SolidPort::SolidsRotating",
          "SolidPort::MarkRootSolidForRegen", "GestureServices::HoldsEdgeCurve",
          "ExtentsServices::MarkedFacesBox", "ExtentsServices::MarkedEdgePoint",
          "PenUiServices::SolidFaceCount", "PenUiServices::SolidSaveForUndo",
          "TrackballServices::PrepareFacets"}},
        {"Drawing tools", {"modeling/cad_entities/drawtools"}, {"GestureServices::AxisLine"}},
        {"Sketch mode and constraints",
         {"modeling/cad_entities/misc", "modeling/sketch"},
         {"TrackballServices::RedrawSketchMark"}},
        {"Pen styles, polygons and hatching",
         {"modeling/drafting"},
         {"PenUiServices::PenStyle", "PenUiServices::PatternName", "PenUiServices::PolygonFill",
          "GestureServices::FitDrawingView", "ExtentsServices::auxview_GetView",
          "DrawServices::pattern_Scale", "DrawServices::DrawingScale"}},
        {"EPS and pen-plotter writers",
         {"modeling/files/eps", "modeling/files/plot"},
         {"DrawServices::EPSCapturing", "DrawServices::eps_PolyLine", "DrawServices::PlotCapturing",
          "DrawServices::plot_PolyLine"}},
        {"Dialogs",
         {"modeling/dialogs"},
         {"TrackballServices::RotationOptions", "PenUiServices::AskWeight",
          "PenUiServices::ArrowSizeDialog"}},
        {"Preferences",
         {"modeling/preferences"},
         {"PrefsPort", "SkinServices", "DrawServices::SelectSize", "DrawServices::DepthClip",
          "PenUiServices::ForegroundColor", "TrackballServices::HiddenInstance",
          "FeatureServices::AutoRegen"}},
    };
    return table;
}

const std::vector<std::string>& program_OwnDefaults() {
    static const std::vector<std::string> names = {
        "ControlServices",  // the value prompt, the button poll and the file copy of the dialog toolkit
        "PointGeneratorServices",  // the edit bar's attachment through the input layer
        "ExtentsServices",         // the excluded-layer text; its other calls are stand-ins above
        "GestureServices",         // every call is a stand-in above
        "PenUiServices",           // the current pen and fill; its other calls are stand-ins above
        "PointToolServices",       // the option buttons and the marker dialog; picking is a stand-in above
        "TrackballServices",       // every call is a stand-in above
    };
    return names;
}
