// Routing of the array, split, skin, loft and shave subtypes from the solid rebuild:
// the polar (209) and rectangular (208) arrays, the shell core (246), the skinned solid
// or face loft (224), the face loft (226), the shave (228) and the feature arrays (247,
// 251 to 254).
#pragma once

#include <cstdint>

class EntData;

// True for the subtypes above.
bool GEI_IsBodyFeatureSubtype(uint8_t subtype);
// Runs the builder of the feature's subtype with the parents its links name: 1 when the
// feature received a new body, else 0 (it keeps the body it had).
int16_t GEI_BuildBodyFeature(EntData* feature);
