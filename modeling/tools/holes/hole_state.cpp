// The hole values and the fields a hole takes from them (see hole_state.h).
#include "modeling/tools/holes/hole_state.h"

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/options/toolopt.h"

double gHoleRadius = 0.5;
double gHoleDepth = 0.5;
double gHoleAngle = 0.0;
double gHoleDepth2 = 0.5;
double gHoleOffset = 2.0;
double gCounterboreRadius = 0.75;
double gCounterboreDepth = 0.25;
double gCountersinkRadius = 0.75;
double gCountersinkAngle = 45.0;
bool gHoleLocChanged = false;

// Repeats the initialisers above, so a new default has to go in both places, or a reset would give
// other values than a fresh start. The tool options remembered in toolopt.h are left alone.
void soltool_SetHoleDefaults() {
    gHoleRadius = 0.5;
    gHoleDepth = 0.5;
    gHoleAngle = 0.0;
    gHoleDepth2 = 0.5;
    gHoleOffset = 2.0;
    gCounterboreRadius = 0.75;
    gCounterboreDepth = 0.25;
    gCountersinkRadius = 0.75;
    gCountersinkAngle = 45.0;
    gHoleLocChanged = false;
}

// The hole values stay as they are, so sizes typed earlier still serve the next run.
void soltool_ResetHoleTools() {
    soltool_ClearPlacedFeature();
    gBossActive = 0;
}

uint8_t soltool_HoleSubType(int kind) {
    switch (kind) {
        case HOLE_KIND_PLAIN:
            return HOLE_SUB_PLAIN;
        case HOLE_KIND_COUNTERBORE:
            return HOLE_SUB_COUNTERBORE;
        case HOLE_KIND_COUNTERSINK:
            return HOLE_SUB_COUNTERSINK;
        default:
            return 0;
    }
}

int soltool_HoleKindOf(uint8_t subType) {
    switch (subType) {
        case HOLE_SUB_PLAIN:
            return HOLE_KIND_PLAIN;
        case HOLE_SUB_COUNTERBORE:
            return HOLE_KIND_COUNTERBORE;
        case HOLE_SUB_COUNTERSINK:
            return HOLE_KIND_COUNTERSINK;
        default:
            // Zero cannot mean "none" here, because it is the plain kind.
            return -1;
    }
}

// The subtype is read from the feature itself, so it must be set before this call. D4 and D5
// change meaning with it: a counterbore stores a radius and a depth, a countersink a radius and an
// angle in degrees. A plain hole leaves both untouched, and D8 keeps its old value without
// withOffset.
void soltool_WriteHoleValues(SolidClass& hole, bool withOffset) {
    hole.data.D1 = gHoleRadius;
    hole.data.D2 = gHoleDepth;
    hole.data.D3 = gHoleAngle;
    if (withOffset)
        hole.data.D8 = gHoleOffset;
    hole.data.D9 = gHoleDepth2;
    if (hole.IsSubType() == HOLE_SUB_COUNTERBORE) {
        hole.data.D4 = gCounterboreRadius;
        hole.data.D5 = gCounterboreDepth;
    } else if (hole.IsSubType() == HOLE_SUB_COUNTERSINK) {
        hole.data.D4 = gCountersinkRadius;
        hole.data.D5 = gCountersinkAngle;
    }
}
