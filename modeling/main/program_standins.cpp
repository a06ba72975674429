// The stand-in table (see program_standins.h). A row goes when its subsystem
// lands and installs its provider through its program_<provider>.cpp.
#include "modeling/main/program_standins.h"

const std::vector<ProgramStandIn>& program_StandIns() {
    static const std::vector<ProgramStandIn> table = {
        {"The window's view marker",
         {"modeling/display/viewmarker"},
         {"SelectToolServices::NearViewMarker", "SelectToolServices::PressOnMarker"}},
        {"Sketch mode's own Explode",
         {"modeling/tools/constraints/sketch_explode.cpp"},
         {"CurveToolBodies::RunSketchExplode"}},
    };
    return table;
}

const std::vector<std::string>& program_OwnDefaults() {
    static const std::vector<std::string> names = {
        // The kernel surfaces' drawing through the redraw pipeline and the
        // OpenGL layer; its edge colour is the meshes' answer, the Display
        // preferences' surface edge mode.
        "ASurfDrawServices",
        // The render options' depth clip: no preference sets it, off is the answer.
        "DrawServices::DepthClip",
        "TrackballServices::HiddenInstance",  // the shell's own answer (app_IsHidden)
    };
    return names;
}
