// Routing of the array, split, skin, loft and shave subtypes from the solid rebuild:
// the polar (209) and rectangular (208) arrays, the shell core (246), the skinned solid
// or face loft (224), the face loft (226), the shave (228) and the feature arrays (247,
// 251 to 254); and of the union (200), subtraction (201) and intersection (202) features
// that the arrays repeat, so that an array rebuilds on open when its feature must.
//
// The Booleans read their parents as the solid entities lay them out: the union and the
// subtraction take parent 1 of their link as the blank and every further parent as a
// tool, a group standing for its solid and surface members (a group as the union's blank
// gives its first member as the blank and its second as a further tool); the
// intersection takes parents 1 and 2.
#pragma once

#include <cstdint>

class EntData;

inline constexpr uint8_t GEI_UNION_SOLID = 200;
inline constexpr uint8_t GEI_SUBTRACT_SOLID = 201;
inline constexpr uint8_t GEI_INTERSECT_SOLID = 202;

// True for the subtypes above.
bool GEI_IsBodyFeatureSubtype(uint8_t subtype);
// Runs the builder of the feature's subtype with the parents its links name: 1 when the
// feature received a new body, else 0 (it keeps the body it had).
int16_t GEI_BuildBodyFeature(EntData* feature);
