// The values and options the blend and chamfer tools share (see blend_state.h).
#include "modeling/tools/blends/blend_state.h"

#include "modeling/tools/draw/draw_frame.h"

double gBlendRadius = 0.5;
double gBlendRadius2 = 0.5;
double gBlendSecondValue = 0.0;
int16_t gBlendChain = 1;
int16_t gBlendRemoteInts = 0;
int16_t gBlendReference = 0;
double gChamferDist1 = 0.5, gChamferDist2 = 0.5, gChamferDist3 = 0.5, gChamferDist4 = 0.5;
double gChamferAngle1 = 45.0, gChamferAngle2 = 45.0;

namespace {

BlendOptionsDialog g_defaultDialog;
// Null means that the default dialog answers. The pointer is not owned, so an installed dialog has
// to outlive its use here.
BlendOptionsDialog* g_dialog = nullptr;
bool g_metricPending = true;

}  // namespace

bool BlendOptionsDialog::Run(bool, BlendOptionValues*) {
    return false;
}

BlendOptionsDialog& soltool_BlendOptionsDialog() {
    return g_dialog != nullptr ? *g_dialog : g_defaultDialog;
}

void soltool_SetBlendOptionsDialog(BlendOptionsDialog* dialog) {
    g_dialog = dialog;
}

// The radii, chamfer distances and angles are left alone, so values typed in one run are offered
// again in the next.
void soltool_ResetBlendOptions() {
    gBlendSecondValue = 0.0;
    gBlendChain = 1;
    gBlendRemoteInts = 0;
}

void soltool_SetBlendDefaults() {
    gBlendRadius = gBlendRadius2 = 0.5;
    gBlendSecondValue = 0.0;
    gBlendChain = 1;
    gBlendRemoteInts = 0;
    gBlendReference = 0;
    gChamferDist1 = gChamferDist2 = gChamferDist3 = gChamferDist4 = 0.5;
    gChamferAngle1 = gChamferAngle2 = 45.0;
    // Arms the metric step again, because the lengths have just gone back to their inch defaults.
    g_metricPending = true;
}

void soltool_BlendMetricStart() {
    if (!g_metricPending)
        return;
    // Cleared before the loop, so the lengths are adjusted once per reset and later typed values
    // are not replaced. The angles and the second field, which starts at 0, are not in the list.
    g_metricPending = false;
    for (double* length :
         {&gBlendRadius, &gBlendRadius2, &gChamferDist1, &gChamferDist2, &gChamferDist3, &gChamferDist4})
        *length = drawtool_MetricStart(*length);
}
