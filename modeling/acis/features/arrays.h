// The polar and rectangular array solids: a union or subtraction feature repeated
// around an axis (subtype 209) or on a grid of two directions (208).
//
// The array solid's LINK_SOLID_POLAR_ARRAY (or LINK_SOLID_RECT_ARRAY) parent 1 is the
// base solid and parent 2 the repeated feature; the feature's own tool body is placed
// once per instance and all placed copies go into one Boolean with the base. Each copy
// gets fresh face and edge ids, so the faces of the base keep theirs and every copy's
// faces are new. Parameters (FeatureFields): S1 the instance count (polar: the feature's
// own one included; grid: along XAxis), S2 the count along YAxis, XAxis the rotation
// axis or first direction, YAxis the second direction, D1 the total angle (degrees) or
// the first spacing, D2 the second spacing; point 0 of the array solid lies on the
// rotation axis. Failures follow session/operations.h.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;

inline constexpr uint8_t GEI_RECT_ARRAY_SOLID = 208;
inline constexpr uint8_t GEI_POLAR_ARRAY_SOLID = 209;
// More placed copies than this are refused (text GEI_TEXT_ARRAY_TOO_MANY).
inline constexpr int GEI_ARRAY_MAX_COPIES = 200;
inline constexpr uint32_t GEI_TEXT_ARRAY_TOO_MANY = 5628;

// 1 when the array solid received its body; 0 otherwise (missing links, a feature that
// is neither a union nor a subtraction, too many copies or a failed Boolean, the last
// two reported once with the array solid).
int16_t GEI_BuildPolarArray(EntData* array);
int16_t GEI_BuildRectArray(EntData* array);

// The tool body of a union (200) or subtraction (201) feature: parent 2 of its
// LINK_SOLID_UNION or LINK_SOLID_SUBTRACT link, and whether it is united. 0 for any other
// feature (a hole is looked up but has no tool that could be repeated) or a missing tool.
int16_t GEI_GetArrayToolBody(EntData* feature, tvk::BodyPtr* tool, bool* unite);

// All copies united with (or subtracted from) the blank in one Boolean; *blank is
// replaced only on success. 1 on success (also for no copies); 0 after a report
// without an entity.
int16_t GEI_CombineCopies(tvk::BodyPtr* blank, const std::vector<tvk::BodyPtr>& copies, bool unite);
