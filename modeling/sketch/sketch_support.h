// Keeping a sketch on its support: its two axis lines, re-placing it when it
// regenerates (on a solid's face, a kernel surface or its plane surface),
// following a translated plane surface, carrying the plane surface along,
// moving its members to a new frame, the sheet body of its closed profile,
// a profile surface turned into a sketch, and the pick rule of locked
// entities in sketch mode.
//
// The sketch keeps its plane offset in D1, its base face's parameters in D2
// and D3 and its base face id as its first reference face.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class EntUniqueList;

// String ids: a face that no longer evaluates at its stored parameters, and
// a profile that is not one closed chain.
inline constexpr uint32_t SKETCH_STR_FACE_PROJECTED = 6144;
inline constexpr uint32_t SKETCH_STR_NOT_CLOSED = 6147;

// The sketch fields this subsystem keeps.
double sketch_PlaneOffset(const EntData* sketch);
void sketch_SetPlaneOffset(EntData* sketch, double offset);
int32_t sketch_BaseFaceId(const EntData* sketch);
void sketch_SetBaseFace(EntData* sketch, int32_t faceId, double u, double v);
void sketch_BaseFaceParams(const EntData* sketch, double* u, double* v);

// Creates each axis line the sketch lacks (X red, Y blue, hidden, locked,
// with an end arrowhead), appended to the model list and linked.
void dcm_CreateSketchAxes(EntData* sketch);
// The driver's step: the sketch's two axis lines added as fixed geometry;
// for a sketch without them two lines of the solver's XY plane, owned here
// and released with the next model (or sketch_ReleaseAxisStandIns).
void dcm_AddSketchAxes(EntData* sketch);
void sketch_ReleaseAxisStandIns();
// How many axis stand-ins are alive (for tests of their release).
int32_t sketch_AxisStandInCount();

// Re-places the sketch on its support and solves it: 1 done, 0 when nothing
// could be done (no support, no members, parents that fail to regenerate).
// A base face that does not evaluate at the stored parameters (as an old
// document's may not) gets the projection of the sketch origin onto it.
int16_t dcm_ReplaceSketch(EntData* sketch, bool moveAxes);
// After a plane surface moved: the sketch it carries follows a translation
// (kept at its offset from its base face), never another transform.
void dcm_FollowPlaneSurface(EntData* surface, const Matrix3D& matrix);
// Moves the members (curves, points and constraints not taken from a body
// edge or projected) and the dimensions to the new frame, with the axes
// when asked; the sketch takes the new frame. 1.
int16_t dcm_MoveSketchToFrame(EntData* sketch, const EntUniqueList& members, const Pt3D& normal,
                              const Pt3D& xAxis, const Pt3D& origin, bool moveAxes);
// Moves the plane surface from the sketch's frame to the new one unless it
// lies there already. 1.
int16_t dcm_CarryPlaneSurface(EntData* sketch, const Pt3D& normal, const Pt3D& xAxis, const Pt3D& origin,
                              EntData* planeSurface);
// The sheet body of the sketch's closed profile (a face for every outer loop,
// with the loops inside it as holes), face and edge ids carried over from its
// old body: 1 when built, 0 when the profile does not close or the sheet
// failed (the old body then stays). Built only when a
// body consumes it (a surface or solid child) unless `always`.
int16_t dcm_RebuildSketchBody(EntData* sketch, bool always = false);
// A profile surface (kernel surface of subtype 36) turned into a sketch in
// its place; 1 when a sketch was made.
int16_t dcm_SketchFromProfile(EntData* surface);
// The pick rule: 0 (refused) when the hint is 1, sketch mode is on and the
// entity is locked without the end-arrowhead style 4; else 1.
int16_t dcm_PickAllowed(const EntData* entity, int16_t hint);
