// Trimmed faces as patches with trim loops: the loops of a face's boundary in its
// parameter space as program curves (in the plane z = 0), closed where a gap is left,
// ordered with the outer loop last and oriented (the outer loop counter-clockwise, the
// others clockwise), and the square patch a planar face's control points become.
//
// Loops are lists of curves the caller owns (delete them when done).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/math/pt3d.h"

class EntData;
struct TrimData;
namespace tvk {
struct ParamMap;
}

using TrimLoop = std::vector<EntData*>;

// Within this distance a curve end meets another curve's end in a closed loop.
inline constexpr double GEI_TRIM_END_GAP = 0.005;

// Mappings of the loops: kind 1 for the square patch of a plane (scaled by 0.8 over the
// larger side of the parameter box, then moved by 0.1 - low each way), any other kind
// onto the unit square of the normalised knots.
inline constexpr int GEI_TRIM_PLANE_PATCH = 1;

// The first four control points (u-major 2 x 2: (0,0), (0,1), (1,0), (1,1)) of a plane's
// patch made square on its longer side, then grown by an eighth of that side all round:
// the side becomes 1.25 times as long and the old square the middle 80%.
void GEI_SquarePlanePatch(Pt3D* points);

// Whether no other curve of the loop has an end within GEI_TRIM_END_GAP of the point.
bool GEI_IsOpenEnd(const TrimLoop& loop, size_t self, const Pt3D& point);

// Closes the loop: a curve whose both ends are open is taken out (and deleted); when
// exactly two open ends are left, a two-point B-spline between them is appended. Fails
// (the loop as it was) when more than one curve would be taken out and `lenient` is not
// set.
bool GEI_CloseTrimLoop(TrimLoop* loop, bool lenient);

// Reverses the loop (each curve and their order) unless it already runs counter-clockwise
// (`outer`) or clockwise (the others) seen from +z.
void GEI_OrientTrimLoop(TrimLoop* loop, bool outer);

// With several loops, the loop reaching furthest to the left (smallest x) becomes the
// last; then each loop is oriented, the last as the outer one.
void GEI_OrderTrimLoops(std::vector<TrimLoop>* loops);

// The trim loops of the first face of the entity's body, mapped by the kind, closed,
// ordered and oriented; the parameter box in *box (u0, u1, v0, v1) when asked. 1 with
// *loops filled; 0 (nothing made) without a face or when a loop cannot be closed
// (`lenient` as for GEI_CloseTrimLoop).
int16_t GEI_GetFaceTrimLoops(const EntData* entity, int kind, bool lenient, std::vector<TrimLoop>* loops,
                             double* box = nullptr);

// The trim loops of the face at position `face` of the body, each parameter axis mapped
// by `map`, closed, ordered and oriented as GEI_GetFaceTrimLoops makes them (for writers
// whose surface record spans other bounds than the face's parameter box). 1 with *loops
// filled; 0 (nothing made) for a face out of range, a coedge without a curve on the
// surface or a loop that cannot be closed.
int16_t GEI_GetFaceTrimLoopsMapped(const tvk::Body& body, int face, const tvk::ParamMap& map, bool lenient,
                                   std::vector<TrimLoop>* loops);

// A face as one tensor-product patch with its loops, the way writers that know only
// trimmed B-spline patches want it: the record of the face's surface (a surface of
// another kind converted over the face's parameter box; the body's placement applied;
// the knots normalised onto 0 .. 1; the control points of a rational patch multiplied by
// their weights; a plane's patch made square as GEI_SquarePlanePatch does), and when
// asked the trim loops in the patch's parameter square (mapped as GEI_GetFaceTrimLoops
// maps them) and the boundary loops in model space, each in the face's loop order. When
// a loop cannot be closed, the loops are made once more leniently. 1 with everything
// asked made (the record's arrays allocated, the curves the caller's); 0 with nothing
// made and the record as it was, for an object that is no face or a face whose surface
// or loops cannot be had.
int16_t GEI_GetTrimmedFaceData(const KernelObject& face, TrimData* record, std::vector<TrimLoop>* boundary,
                               std::vector<TrimLoop>* trims);

// The patch of the first face of the entity's body (model space, the knots as they are,
// a plane's patch made square) and, for an edge id other than -1, the edge's curve on
// that patch's surface in (u, v) at z = 0 handed out in *curve (the caller's; left null
// when the edge is not found or has no such curve). 1 with the record filled; 0, the
// record as it was, without a face or when its surface cannot be had.
int16_t GEI_GetSurfaceTrimData(const EntData* entity, TrimData* record, int32_t edgeId, EntData** curve);
