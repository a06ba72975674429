// The routing of the local-operation and deformation subtypes of the solid entity to their
// builders: shells and thickening, drafts and parting lines, face removal, matching,
// replacement, offsets and moves, warps, bends, twists and stretches.
//
// Each builder finds its inputs through the feature's links: parent 1 of the subtype's
// link is the solid (or surface) worked on; the parting line's further parents are its
// curves or one splitting surface, the bend onto a curve's parent 2 is the curve, and the
// match and replace features find both their parents themselves.
#pragma once

#include <cstdint>

class EntData;

// True for the subtypes routed here: 50, 51, 52, 54, 225, 230 to 234, 238, 239, 242, 243.
bool GEI_IsLocalFeatureSubtype(uint8_t subtype);
// Runs the builder of the feature's subtype: 1 when it received a new body, else 0.
int16_t GEI_BuildLocalFeature(EntData* feature);
