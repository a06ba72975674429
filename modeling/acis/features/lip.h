// The body of a lip or a groove: a closed profile run along edges of a target solid and
// united with it (a lip) or cut from it (a groove).
//
// The profile curves are covered into a face, the face is carried from its own frame
// (its origin point and its plane's normal) onto the frame at the start of the edge
// path (the path's start point and tangent), swept along the path and joined to a copy
// of the target. Builders follow session/operations.h: the target is never changed, a failure is
// reported once and leaves the feature's body as it was, and every temporary is an
// owned value that goes with the call.
//
// The feature's fields: S2 0 a lip, 1 a groove; S3 1 when its first record names a face
// whose every edge is the path; the records (GEI_BlendRecordsOf) name the edges by id,
// and a record whose chain flag is set brings its edge's whole tangent chain; XAxis the
// side the profile faces along the path. The profile origin is the feature's first
// point, which the origin marker (its LINK_ORIGIN_MARKER parent) moves when it has one.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"

class EntData;
class kelList;

// Text ids of the lip's messages.
inline constexpr uint32_t GEI_TEXT_LIP_EDGE_GONE = 5344;
inline constexpr uint32_t GEI_TEXT_LIP_PATH = 5346;

// S2 of a groove.
inline constexpr int16_t GEI_LIP_GROOVE = 1;

// Builds the feature's body: 1 when it received it, else 0 (reported once). `origin`
// is the profile's origin; the origin marker's point replaces it (and the feature's
// first point) when the feature has one.
int16_t GEI_BuildLip(EntData* target, EntData* lip, kelList* curves, Pt3D* origin);

// The path of the lip over `body` (the target's): the edges its records name, each
// with its tangent chain when the record asks, or with the face flag every edge of the
// face the first record names; joined into one wire. 1 with *out set; 0 (reported with
// `lip`) when a named edge or face is not in the body or the edges make no one wire.
int16_t GEI_EdgePathWire(EntData* lip, const tvk::BodyPtr& body, tvk::BodyPtr* out);

// The profile sheet carried from the frame at `origin` (normal: its plane's normal,
// turned to `direction`'s side) onto the frame at the path's start (normal: the start
// tangent). 1 with *out set; 0 for a sheet that is not planar or a zero tangent.
int16_t GEI_PlaceProfileOnPath(const tvk::BodyPtr& profile, const Pt3D& direction, const Pt3D& start,
                               const Pt3D& tangent, const Pt3D& origin, tvk::BodyPtr* out);

// The operation of the solid rebuild: (target, feature, profile curves, first point).
int16_t ACIS_Lip(EntData* target, EntData* lip, kelList* curves, Pt3D origin);
