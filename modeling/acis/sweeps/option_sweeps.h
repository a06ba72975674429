// The options-driven sweeps of the solid and surface entities: a profile body carried
// along a path body with the owner's twist, draft, rigid mode and extent (the whole
// path, up to a body, or the portion between two points), on tvk::sweepWithOptions;
// the plain sweep with default options; the two ways a body becomes a sweepable wire;
// and the faces of a sweep up to a body that the profile starts.
//
// The operations report nothing: their callers report a failed outcome. A failed
// sweep changes no entity. A sweep up to a body whose body cannot be copied fails (it
// is no success that leaves the old body).
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// A wire made from a body's edges holds at most this many edge copies.
inline constexpr int GEI_SWEEP_MAX_WIRE_EDGES = 200;
// The extent modes and the rigid mode of the sweep parameters.
inline constexpr int16_t GEI_SWEEP_RIGID = 2;
inline constexpr int16_t GEI_SWEEP_UP_TO_BODY = 2;
inline constexpr int16_t GEI_SWEEP_PORTION = 3;

// The five sweep parameters as the owning entity keeps them.
struct GEI_SweepParams {
    double twistDegrees = 0.0;
    double draftDegrees = 0.0;
    int16_t rigidMode = 0;   // GEI_SWEEP_RIGID keeps the profile's orientation
    int16_t extentMode = 0;  // GEI_SWEEP_UP_TO_BODY, GEI_SWEEP_PORTION, else the whole path
    Pt3D portionStart, portionEnd;
};
// A sweep solid's parameters: D1 twist, D2 draft, S1 rigid, S2 extent, definition
// points 0 and 1 the portion.
GEI_SweepParams GEI_SolidSweepParams(EntData* solid);

// A new wire of copies of the body's first GEI_SWEEP_MAX_WIRE_EDGES edges joined end to
// end; when they do not join, the body's edges covered by a planar sheet; null when
// neither can be made or the body has no edges.
tvk::BodyPtr GEI_WireFromEdges(const tvk::BodyPtr& body);
// A one-edge wire of a copy of the first edge of the body's wire; a failed outcome
// when the body has no wire.
tvk::Outcome GEI_WireFromFirstEdge(const tvk::BodyPtr& body, tvk::BodyPtr* out);

// Sweeps the profile along the path with the solid's parameters and, on success, gives
// the result to the solid. `upTo` is the body to sweep up to (extent mode 2); a profile
// that is a sheet keeps its face (holes included); solidFlag 0 asks for a sheet.
tvk::Outcome GEI_SweepSolid(const tvk::BodyPtr& profile, const tvk::BodyPtr& path, EntData* solid,
                            EntData* upTo, int16_t solidFlag);
// The same for a swept surface, always a sheet, with the parameters given (the
// surface's Param1, Param2, ShortParam1, ShortParam2 and definition points 0 and 1);
// a sweep up to a body keeps the faces the profile starts. The sheet is made
// single-sided before the surface receives it.
tvk::Outcome GEI_SweepSurface(const tvk::BodyPtr& profile, const tvk::BodyPtr& path, EntData* surface,
                              const GEI_SweepParams& params, EntData* upTo);
// The profile's wire swept along the path with default options; *out the swept body.
tvk::Outcome GEI_SweepAlongPath(const tvk::BodyPtr& profile, const tvk::BodyPtr& path, tvk::BodyPtr* out);

// The faces of the swept body that one of the profile's edges touches, as one new sheet;
// null when there is none.
tvk::BodyPtr GEI_KeepProfileFaces(const tvk::BodyPtr& swept, const tvk::BodyPtr& profile);
