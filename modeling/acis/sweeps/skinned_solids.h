// Skinned solids and face lofts (subtypes 224 and 226).
//
// A skinned solid passes a skin through its sections in order (each section a curve,
// a polygon or a group of curves), optionally along one guide curve, and caps the two
// end sections with planar faces. A face loft joins a face of one solid to a face of
// another. Parameters (FeatureFields): S2 (option) 2 a closed skin, 4 a closed skin made
// solid; D2 the no-twist switch, which also decides whether a failure is reported; D5
// and D6 take-off angles in degrees plus 360 (both above 180 in absolute value ask for
// them), YAxis x and y their magnitudes; D7 not 0 skins through the options route. A
// face loft finds its faces by RefFace1 and RefFace2 and leaves them with the take-off
// magnitudes D1 and D2.
//
// A face loft with take-off magnitudes leaves each face along its outward normal
// (tvk::loftFaces). An open skin with take-off angles leaves and reaches its end
// sections at them (tvk::skinWithEndDrafts); a closed one with take-off angles and a
// skin along several guides at once have no form here and fail with their own message.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;

inline constexpr uint8_t GEI_SKIN_SOLID = 224;
inline constexpr uint8_t GEI_LOFT_SOLID = 226;
// At most this many sections and guides are read.
inline constexpr size_t GEI_SKIN_MAX_SECTIONS = 100;
// Text ids of the skins' own refusals.
inline constexpr uint32_t GEI_TEXT_SKIN_TAKEOFF = 5629;
inline constexpr uint32_t GEI_TEXT_SKIN_GUIDES = 5630;
inline constexpr uint32_t GEI_TEXT_LOFT_TANGENT = 5631;

// The take-off angles of a skin as its parameters ask for them.
struct GEI_SkinTakeOff {
    bool requested = false;       // both D5 and D6 above 180 in absolute value
    double startDegrees = 0.0;    // D5 - 360
    double endDegrees = 0.0;      // D6 - 360
    double startMagnitude = 1.0;  // YAxis.x; below 0.0001 in absolute value 1.0
    double endMagnitude = 1.0;    // YAxis.y, the same rule
};
GEI_SkinTakeOff GEI_SkinTakeOffOf(EntData* feature);

// The wire of a section or cutter: a curve's or polygon's own; a group's, of its member
// curves (its LINK_GROUP parents). Null when one of them makes no curve.
tvk::BodyPtr GEI_SectionWire(EntData* section);

// 1 for a polygon, a group or a sketch solid; for a curve, 1 when its two ends lie
// closer than 0.001; otherwise 0.
int16_t GEI_IsClosedSection(EntData* entity);

// 1 when the feature received the skin through the sections (the first
// GEI_SKIN_MAX_SECTIONS of them) along the guides (null or empty: none). 0 without a
// report for a section or guide that makes no curve, fewer than two sections or an open
// end section of a capped skin; otherwise 0 after one report with the feature when D2 is
// above 0.1, silently when it is not.
int16_t GEI_BuildSkin(const std::vector<EntData*>& sections, const std::vector<EntData*>* guides,
                      EntData* feature);

// 1 when the feature received the loft between face RefFace1 of the first solid and face
// RefFace2 of the second, leaving them with the take-off magnitudes D1 and D2. 0 without
// a report when a solid has no body or a face is gone; 0 after a report with the feature
// when the kernel fails.
int16_t GEI_BuildFaceLoft(EntData* first, EntData* second, EntData* feature);

// The rebuild of subtype 224: the LINK_SOLID_SECTION parents in link order (a first one
// that is a solid but no sketch makes it a face loft of the first two), the
// LINK_SOLID_GUIDECURVE parents as guides; a skin that fails with D2 exactly 0 sets D2
// to 1 (no twist, kept) and is built once more.
int16_t GEI_RebuildSkin(EntData* feature);
// The rebuild of subtype 226: the loft of its first two LINK_SOLID_LOFT parents.
int16_t GEI_RebuildLoft(EntData* feature);
