// The profile tools' remembered values, their metric defaults and the re-edit
// of an extrusion, add-on or cutout (see prof_tools.h).
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

ProfToolValues g_values;

}  // namespace

// Hands out the one shared instance by reference: a tool that writes through it changes what the
// other tools and the value handlers read next.
ProfToolValues& proftool_Values() {
    return g_values;
}

// Assigning a fresh object also resets the first-use and pending marks kept among the values. The
// editing solid is dropped too, so that later typed values cannot change a solid picked for
// editing before the reset.
void proftool_ResetValues() {
    g_values = ProfToolValues();
    proftool_SetEditingSolid(nullptr);
}

void proftool_SetMetricDefaults() {
    ProfToolValues& v = g_values;
    // drawtool_MetricStart answers its argument in any other unit.
    v.pipeRadius = drawtool_MetricStart(v.pipeRadius);
    v.vector.z = drawtool_MetricStart(v.vector.z);
    v.length = drawtool_MetricStart(v.length);
    v.thickness1 = drawtool_MetricStart(v.thickness1);
    v.thickness2 = drawtool_MetricStart(v.thickness2);
    v.thinThickness = drawtool_MetricStart(v.thinThickness);
}

// Also serves as the test for an editable solid: another subtype returns false before any
// remembered value is touched. The direction is scaled by D1 for the display, so direction (0, 0,
// 1) with D1 = 5 shows the vector (0, 0, 5).
bool proftool_ShowSolidValues(const SolidClass& solid) {
    ProfToolValues& v = g_values;
    const Pt3D direction(solid.data.D5, solid.data.D6, solid.data.D7);
    double* draft = nullptr;
    switch (solid.IsSubType()) {
        case PROFTOOL_EXTRUDE_SUBTYPE:
            draft = &v.draftAngle;
            break;
        case PROFTOOL_ADDON_SUBTYPE:
            draft = &v.addOnDraft;
            break;
        case PROFTOOL_CUTOUT_SUBTYPE:
            // A cutout is changed through the add-on's handler, its draft becoming the add-on's.
            draft = &v.cutoutDraft;
            break;
        default:
            return false;
    }
    *draft = solid.data.D2;
    v.length = solid.data.D1;
    extrudetool_ShowValues(direction * solid.data.D1, *draft);
    return true;
}

// The values are shown first because that call decides whether the solid can be edited at all. A
// refused solid leaves the edit bar's handler and the previous editing solid as they were.
void proftool_EditSolid(SolidClass* solid) {
    if (solid == nullptr || !proftool_ShowSolidValues(*solid))
        return;
    if (solid->IsSubType() == PROFTOOL_EXTRUDE_SUBTYPE) {
        if (solid->data.S2 == 1 || solid->data.S2 == 4)
            proftool_Setup(extrudetool_OnValues, {0, 1, 2});
        else
            proftool_Setup(extrudetool_OnValues);
    } else {
        // Add-ons and cutouts share this handler; the subtype test above leaves no other kind
        // here.
        proftool_Setup(addtool_OnValues);
    }
    EditBar_SetActiveField(3);
    proftool_SetEditingSolid(solid);
}
