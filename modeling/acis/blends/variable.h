// Blends whose radius or width is not one constant: fixed-width rounds (and chamfers),
// elliptical rounds, rounds whose radius runs between two end values, through radius
// points, along a radius graph, or so that the round passes through a holdline curve.
//
// Every routine works on the caller's working body (a copy of the input solid's body,
// shared and immutable, replaced by the result on success) and answers the kernel
// outcome; the callers report failures and hand the body over (session/operations.h). A record
// names its edge by id and, when that id is gone, by the two faces beside it
// (edge_blends.h). The kernel always rounds an edge together with the edges that
// continue it tangentially, so a record's chain flag cannot keep a round to one edge of
// a smooth chain.
//
// A radius law is made as stations along the rounded chain (tvk::filletContours): a
// fixed width w becomes the radius w / (2 cos(theta / 2)) for the faces' interior angle
// theta along the whole chain, exact where the angle is constant. Elliptical sections
// have no form in this kernel: they fail with a message, and the body stays as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/blends/blend_law.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// Text ids of the builders' own messages.
inline constexpr uint32_t GEI_TEXT_ELLIPTICAL_BLEND = 5670;
inline constexpr uint32_t GEI_TEXT_BLEND_NO_EDGES = 5671;
inline constexpr uint32_t GEI_TEXT_BLEND_EDGE_GONE = 5672;
inline constexpr uint32_t GEI_TEXT_BLEND_NO_SOLID = 5673;
inline constexpr uint32_t GEI_TEXT_VARIABLE_CHAMFER = 5674;
inline constexpr uint32_t GEI_TEXT_HOLDLINE_STATIONS = 5675;

// The holdline search's constants.
inline constexpr int GEI_HOLDLINE_SAMPLES = 20;            // stations t = k / 20 along the edge
inline constexpr double GEI_HOLDLINE_GAP_ACCEPT = 0.005;   // no search below this gap
inline constexpr double GEI_HOLDLINE_GAP_STATION = 0.01;   // a station's best gap must not exceed this
inline constexpr int GEI_HOLDLINE_SEARCH_RADII = 10;       // candidates per sweep
inline constexpr int GEI_HOLDLINE_SEARCH_DEPTH = 5;        // refinements at most
inline constexpr double GEI_HOLDLINE_NO_FOOT = 1000000.0;  // the gap when no foot point is found
inline constexpr double GEI_HOLDLINE_OUT_OF_PLANE = 0.01;  // foot points farther off the plane are re-sought

// ---- fixed-width and elliptical blends --------------------------------------------------

// Every record's edge rounded with the fixed width of its value1 (a chamfer of that chord
// with `section` set). Where records' edges meet at a vertex they are first tried in one
// kernel call (the corner filled as the kernel fills it); when that fails, or when no
// two meet, the records are made one after the other, each on the body the last one left.
// No records, or none whose edge is found: a failure.
tvk::Outcome GEI_BlendFixedWidth(EntData* feature, tvk::BodyPtr* body, int16_t section);
// A failure with the elliptical-section message; the body stays as it was.
tvk::Outcome GEI_BlendElliptical(EntData* feature, tvk::BodyPtr* body);
// The edges (positions on *body) rounded or chamfered with one fixed width.
tvk::Outcome GEI_FixedWidthOnChain(tvk::BodyPtr* body, const EdgeSet& edges, double width, int16_t section);
tvk::Outcome GEI_EllipticalOnChain(tvk::BodyPtr* body, const EdgeSet& edges, double r1, double r2);
// Every record's edge in one kernel call, meeting at the shared vertices (positions on
// *body).
tvk::Outcome GEI_FixedWidthAtCorners(EntData* feature, tvk::BodyPtr* body,
                                     const std::vector<int>& sharedVertices, int16_t section);
tvk::Outcome GEI_EllipticalAtCorners(EntData* feature, tvk::BodyPtr* body,
                                     const std::vector<int>& sharedVertices);

// ---- variable-radius blends ---------------------------------------------------------------

// Every record's edge (with its chain) rounded from the last record's value1 at the start
// of each chain to its value2 at the end; with a mode other than 4, at the constant value1.
// No edge found: a failure.
tvk::Outcome GEI_BlendTwoEnds(EntData* feature, tvk::BodyPtr* body);

// The point records' edges rounded through their radii (value1 x scale at the place value2
// along pointEdgeId's parameter range). *body receives a copy of parent 1's body, scaled
// about the origin by `scale` while the round is made and scaled back after. Radius points
// on one edge are placed by position, on several edges by their edges' parameters. A
// missing parent 1, a point whose edge is gone, and a chamfer section (subtype 211, whose
// distance cannot vary in this kernel) are failures.
tvk::Outcome GEI_BlendPointRadii(EntData* feature, tvk::BodyPtr* body, double scale);
// The radius stations of the feature's point records found on the body; a failure when
// none is found or one is missing.
tvk::Outcome GEI_MakePointRadiusLaw(EntData* feature, double scale, const tvk::Body& body,
                                    tvk::FilletContour* law);

// The round of the edge whose id is the feature's faceId (and its chain), its radius read
// off the graph of parent 2's curve: across the curve's x extent the chain runs from 0 to
// 1, and the curve's y is the radius there. 1 with *body replaced; 0 when an input is
// missing (no message) or the kernel fails (reported with the feature).
int16_t GEI_BlendSplineRadius(EntData* feature, tvk::BodyPtr* body);
// Radius stations from the curve's graph: 21 samples; false when the curve has no x
// extent or a radius is not positive.
bool GEI_CurveRadiusStations(const KernelObject& curve, std::vector<tvk::RadiusStation>* stations);

// The round of the records' edges whose radius varies so that, across the first edge, the
// round passes through the holdline curve (a curve entity, parent 2). Stations are measured
// at t = k / 20 along the first edge; fewer than two measured stations, or a law the kernel
// refuses, fail. A user stop ends the search with the interrupted outcome. `attempt` (1 or
// 2) is the caller's retry count; both are made the same way here.
tvk::Outcome GEI_BlendToHoldline(EntData* feature, EntData* holdline, EntData* input, tvk::BodyPtr* body,
                                 int16_t attempt);
// The station at t along edge `edge` of `body` (the input's body): its point, the id of the
// edge's face (of its two) nearest to the holdline there and the radius that makes a ball
// touching that face at that point touch the edge's other face. The ball lies inside the
// material on a convex edge and outside it on a concave one. 0 when the holdline misses the
// station's normal plane, the nearest face cannot be found or no radius fits within
// GEI_HOLDLINE_GAP_STATION.
int16_t GEI_HoldlineRadiusAt(EntData* input, int edge, const tvk::BodyPtr& body, const KernelObject& holdline,
                             double t, int32_t* faceId, Pt3D* station, double* radius);
// How far a ball of `radius` touching the point `contact` (its centre along the part of
// `normal` square to `tangent`) is from touching face `faceId` of the input.
double GEI_BallGap(EntData* input, const Pt3D& contact, const Pt3D& tangent, const Pt3D& normal,
                   int32_t faceId, double radius);
// Sweeps GEI_HOLDLINE_SEARCH_RADII radii across `width` about *radius, keeping the one with
// the smallest gap; refines with half the width while the gap exceeds
// GEI_HOLDLINE_GAP_ACCEPT and *depth is below GEI_HOLDLINE_SEARCH_DEPTH.
void GEI_SearchBallRadius(EntData* input, int32_t faceId, const Pt3D& tangent, const Pt3D& contact,
                          const Pt3D& normal, double* radius, double* bestGap, double width, int* depth);
// The stations as a law along the contour of `edge`: 1 with *law set; 0 for fewer than two.
int16_t GEI_MakePositionRadiusLaw(const std::vector<Pt3D>& points, const std::vector<double>& radii, int edge,
                                  tvk::FilletContour* law);
