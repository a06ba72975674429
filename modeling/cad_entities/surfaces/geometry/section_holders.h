// The section and intersection holders: hidden kernel surfaces that never get a
// body and only carry links, from a tool's inputs (their parents) to its results
// (their children), so that the results follow every later change of an input.
//
//   51 surface/surface  LINK_ISECT_SURFSURF 1 and 2 the two entities; the curves
//                       where their bodies meet
//   52 plane section    LINK_ISECT_PLNSURF 1 the cutting plane, 2 the solid,
//                       kernel surface or mesh; section curves, or one line of
//                       segments for a mesh
//   53 curve/surface    LINK_ISECT_CRVSURF 1 the curve, 2 the target; one point
//                       entity per place where the curve meets the target's faces
//
// Holders 51 and 52 read their result mode from Option1 (ShortParam1): 0 puts
// the new results in the places of the old ones in order, 2 gives each old
// result the new curve of the same geometry (matched through a spatial hash, so
// a rebuild of thousands of curves stays linear), any other value leaves the
// results as they are. When a rebuild finds nothing and the second input is a
// kernel surface that the tool hid, it is shown again.
//
// Every section and intersection here keeps all it finds: there is no cap on
// points or curves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class ASurfClass;
class EntData;
class kelList;
struct FacetMeshView;

inline constexpr uint8_t SURF_HOLDER_SURFSURF = 51;
inline constexpr uint8_t SURF_HOLDER_PLANE_SECTION = 52;
inline constexpr uint8_t SURF_HOLDER_CURVESURF = 53;
// Option1 of holders 51 and 52: results replaced in order, or by matching geometry.
inline constexpr int16_t SURF_RESULTS_IN_ORDER = 0;
inline constexpr int16_t SURF_RESULTS_BY_MATCH = 2;
// Two curves are the same when their ends and middles agree within this.
inline constexpr double SURF_MATCH_TOLERANCE = 1e-6;

// The holder builders: 1 when the results were recomputed (also when there are
// none); 0, the results as they were, when a required input is missing.
int16_t SURF_BuildSurfSurfIntersect(ASurfClass& holder);
int16_t SURF_BuildPlaneSection(ASurfClass& holder);
int16_t SURF_BuildCurveSurfIntersect(ASurfClass& holder);

// The section of the entity's facet mesh by the plane through `point` with
// `normal`: one new line entity of separate segments (subtype 2), two def points
// per facet the plane cuts, in facet order, drawn and added to `out` (not to the
// model: the caller owns it). Nothing when the entity has no facets or the
// plane cuts none.
void MESH_PlaneSectionLine(const Pt3D& point, const Pt3D& normal, EntData* entity, kelList* out);
// The segment ends of that section, appended to *out; answers how many facets
// were cut. A facet lying in the plane is not cut.
size_t MESH_SliceFacets(const FacetMeshView& mesh, const Pt3D& point, const Pt3D& normal,
                        std::vector<Pt3D>* out);

// Every point where the curve meets the faces of the entity's body, in the
// kernel's order; empty without a body or an edge of the curve.
std::vector<Pt3D> SURF_CurveBodyPoints(EntData* target, EntData* curve);
// Every point where the curve crosses the plane.
std::vector<Pt3D> SURF_CurvePlanePoints(EntData* curve, const Pt3D& point, const Pt3D& normal);

// For each old curve the index in `fresh` of the curve with the same geometry
// (its ends either way round and its middle within SURF_MATCH_TOLERANCE), or -1;
// each fresh curve is given to one old curve at most. Linear in the number of
// curves: the fresh curves are hashed by their middle points.
std::vector<int> SURF_MatchCurves(const std::vector<EntData*>& old, const std::vector<EntData*>& fresh);
