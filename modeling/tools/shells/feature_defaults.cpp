// The remembered values of the boss, shell, bend and twist tools, the reset
// of the hole tools' lengths, and the metric defaults of every feature tool (see
// shelltools.h and hole_defaults.h).
#include "modeling/base/units.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/shells/hole_defaults.h"
#include "modeling/tools/shells/shelltools.h"

namespace {

ShellToolValues g_values;

}  // namespace

void soltool_ResetHoleDefaults() {
    gHoleRadius = gHoleDepth = gHoleDepth2 = 0.5;
    gCounterboreDepth = 0.25;
    gCounterboreRadius = gCountersinkRadius = 0.75;
    gHoleOffset = 2.0;
}

ShellToolValues& soltool_ShellToolValues() {
    return g_values;
}

void soltool_ResetShellTools() {
    g_values = ShellToolValues();
}

void soltool_SetMetricFeatureDefaults() {
    // The blend and chamfer tools stop waiting for their own first metric
    // start, so that a document opened later changes nothing.
    soltool_BlendMetricStart();
    const int16_t unit = UNIT_GetDocumentUnit();
    double s = 0.0;
    if (unit == DRAWTOOL_UNIT_MM)
        s = 1.0;
    else if (unit == DRAWTOOL_UNIT_CM)
        s = 0.1;
    if (s > 0.0) {
        auto metric = [unit, s](double k) { return UNIT_FromDisplay(k * s, unit); };
        ShellToolValues& v = g_values;
        gBlendRadius = gBlendRadius2 = metric(10);
        gChamferDist1 = gChamferDist2 = gChamferDist3 = gChamferDist4 = metric(10);
        v.bossHeight = metric(10);
        gHoleRadius = metric(10);
        gHoleDepth = metric(10);
        // Three times the hole depth, although its inch default is half of it.
        gCounterboreDepth = metric(30);
        gCounterboreRadius = metric(20);
        gCountersinkRadius = metric(20);
        gHoleOffset = metric(50);
        soltool_FaceToolValues().offsetDistance = metric(3);
        v.shellThickness = metric(3);
        v.bendRadius = metric(10);
    }
    proftool_SetMetricDefaults();
}
