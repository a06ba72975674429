// Curve edges: the kernel edges made from the program's curves, and every question the
// curve entities ask of them.
//
// The program's curves reach the kernel as wire bodies built from plain records: a
// segment, a polyline, or a general B-spline that every other curve kind can be
// written as (a circle is a rational B-spline, a conic or an ellipse too). The first
// edge of such a body stands for the curve. `CurveEdge` wraps that edge once, with the
// kernel's evaluator prepared, and answers evaluation, closest points, lengths,
// curvature, tangent points and faceting; keeping one `CurveEdge` per curve lets
// repeated queries on the same curve skip every set-up.
//
// Parameters: a curve edge lies on its curve between the parameters first and last
// (the curve range). A normalised parameter t maps linearly onto that range,
// u = first + t (last - first); t = 0 is the low end of the range. Derivatives are
// those of the curve at u, in model space, not normalised.
//
// Operations that make new curves (split, offset, projection, scaling, reversal) answer
// new bodies; their inputs never change. This header carries no OpenCASCADE types.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/mesh/faceting.h"

namespace tvk::geom {

// A general (non-periodic) B-spline curve. The knot vector is the full sequence, each
// knot repeated by its multiplicity: poles + degree + 1 non-decreasing values.
struct BSplineRecord {
    int degree = 3;
    bool rational = false;
    std::vector<Point3> poles;
    std::vector<double> weights;  // one per pole when rational; ignored otherwise
    std::vector<double> knots;
};

// A circle or a circular arc: it starts at center + radius * xAxis and turns
// counterclockwise about the normal through the sweep (radians, at most 2 pi; a
// sweep within 1e-9 of 2 pi is the whole, closed circle).
struct CircleRecord {
    Point3 center;
    Point3 normal{0, 0, 1};
    Point3 xAxis{1, 0, 0};  // made square to the normal when it is not
    double radius = 1.0;
    double sweep = 0.0;
};

// An ellipse or an elliptic arc: C + major cos u X + minor sin u (N x X) for u from
// first to last (radians, first < last); `full` makes the whole, closed ellipse
// (first and last are then ignored). X is the unit major axis; major >= minor.
struct EllipseRecord {
    Point3 center;
    Point3 normal{0, 0, 1};
    Point3 majorAxis{1, 0, 0};
    double major = 1.0;
    double minor = 1.0;
    double first = 0.0;
    double last = 0.0;
    bool full = true;
};

// Two points closer than this in every coordinate make no segment.
inline constexpr double kSegmentTolerance = 1e-6;
// Consecutive polyline points this close or closer are merged.
inline constexpr double kPolylineMergeDistance = 1e-5;
// The most tangent points one query answers.
inline constexpr int kMaxTangentPoints = 10;

// ---- making curve bodies ----------------------------------------------------------

// A wire of one straight edge from a to b; fails when the points coincide (within
// kSegmentTolerance in every coordinate).
OpResult makeSegment(const Point3& a, const Point3& b);
// An open or closed polyline wire. Point i + 1 is kept when it lies farther than
// kPolylineMergeDistance from input point i; closed makes the last kept point the first
// one again (the caller passes the closing point). One kept point gives a point body.
OpResult makePolylineWire(std::span<const Point3> points, bool closed);
// The wire of the segments from starts[i] to ends[i] (at least two, as many ends as
// starts) joined end to end onto shared vertices: the wire that joining the segments'
// own wires (makeSegment each) onto their shared vertices gives, the same lines over
// the same ranges, each later segment starting on the vertex where the one before
// ends, made straight from the points. Closed when the last segment ends on the
// first one's start. Fails, with nothing made, unless every segment would be made
// (finite points that do not coincide) and each starts where the one before ends
// (within the vertex precision): the caller then joins the segments' own wires.
OpResult makeSegmentChain(std::span<const Point3> starts, std::span<const Point3> ends);
// A body of one vertex.
OpResult makePointBody(const Point3& point);
// A wire of one B-spline edge; fails (with a message) for a record that is not a valid
// B-spline: degree 1 to 25, at least degree + 1 poles, the knot count above, knots
// non-decreasing with an increasing span, positive weights.
OpResult makeBSplineEdge(const BSplineRecord& record);
// One body holding the edges of every given wire body, in order (separate segments).
OpResult combineWires(std::span<const BodyPtr> wires);
// A wire of one exact circle or arc edge; fails for a radius of 1e-7 or less, a zero
// normal, an X axis along the normal, or an arc shorter than 1e-7.
OpResult makeCircleEdge(const CircleRecord& record);
// A wire of one exact ellipse or elliptic arc edge; fails for a radius below 1e-6, a
// zero normal, a major axis along the normal, or an empty range.
OpResult makeEllipseEdge(const EllipseRecord& record);
// A wire body of one edge of a body (by position), sharing its geometry.
OpResult edgeWire(const Body& body, int edge);
// A wire of one conic from `start` to `end` whose end tangents meet at `corner`, its
// shoulder (the point on the line from the chord's middle to the corner) at the
// fraction rho of the way to the corner: an ellipse arc below 0.5, a parabola at
// 0.5, a hyperbola above. Fails for rho outside (0, 1), ends that coincide, or a
// corner on the line through the ends.
OpResult makeConicEdge(const Point3& start, const Point3& corner, const Point3& end, double rho);
// A wire of one circular arc from a through b to c. Fails for points that coincide
// or lie on one line.
OpResult makeArcThroughPoints(const Point3& a, const Point3& b, const Point3& c);

// ---- a prepared curve edge ----------------------------------------------------------

// The kind of the curve under an edge.
enum class CurveKind : int { line = 1, circle, ellipse, bspline, other };

// The nearest point of a curve to a given point.
struct CurveFoot {
    Point3 point;
    Point3 derivative;         // first derivative of the curve there
    double parameter = 0.0;    // the curve parameter u of the foot
    bool onExtension = false;  // the foot lies beyond an end, on the curve extended
};

// What a faceting asks for.
struct FacetRequest {
    double chord = 0.05;    // largest chord height, model units; below 0.001 counts as 0.001
    int budget = 0;         // most points of the result (2 or more); the count of the fall-back sampling
    bool byLength = false;  // points at equal arc length instead of a faceting
};

class CurveEdge {
  public:
    // The curve of one edge of a body (by position), prepared for queries; null when
    // the body has no such edge, or the edge has no curve.
    static std::shared_ptr<CurveEdge> make(BodyPtr body, int edge = 0);
    ~CurveEdge();
    CurveEdge(const CurveEdge&) = delete;
    CurveEdge& operator=(const CurveEdge&) = delete;

    const BodyPtr& body() const;
    int edgeIndex() const;
    CurveKind kind() const;
    // The curve range.
    double first() const;
    double last() const;
    // The curve is periodic and the range spans one whole period (a full circle).
    bool periodic() const;
    // The curve parameter of a normalised parameter, and back.
    double toCurve(double t) const;
    double toNormalised(double u) const;

    // Point and first derivative at normalised t (either output may be null).
    bool evaluate(double t, Point3* point, Point3* derivative) const;
    // The same with the second derivative.
    bool derivatives(double t, Point3* point, Point3* d1, Point3* d2) const;
    // The point and the curvature vector at t: towards the centre of curvature, of
    // length 1 / radius; (0, 0, 0) where the curve is straight.
    bool curvature(double t, Point3* point, Point3* curvatureVector) const;

    // The nearest point of the curve to p. Within the range the nearest of the
    // perpendicular feet and the two ends wins; when that is an end and p lies beyond
    // it, the perpendicular foot on the curve extended past that end is taken when there
    // is one (never for a periodic curve).
    bool closestPoint(const Point3& p, CurveFoot& out) const;

    // Arc length between two normalised parameters (negative when t1 < t0).
    double length(double t0, double t1) const;
    double totalLength() const;
    // The normalised parameter at an arc length from the start; at or beyond the total
    // length, 1; at or below 0, 0.
    bool parameterAtLength(double length, double* t) const;

    // The points where lines through `from`, lying in the plane through `from` with the
    // given normal, touch the curve (at most kMaxTangentPoints, in curve order).
    int tangentPoints(const Point3& from, const Point3& normal, std::vector<Point3>& out) const;

    // Display points of the curve within the chord height, in curve order. A faceting
    // that needs more points than the budget is retried at twice the chord height
    // (three times at most); when it still does not fit, or the request asks for equal
    // arc lengths, `budget` points are sampled at equal parameter (or length) steps.
    bool facet(const FacetRequest& request, std::vector<Point3>& out) const;
    // One kernel faceting of the whole range within the chord height (no budget, no
    // retry): the points in curve order; false when the kernel fails or gives fewer
    // than two points.
    bool facetOnce(double chord, std::vector<Point3>& out) const;

    // The circle under a circle edge: its record starting at the range's start and
    // turning through the range; false for other kinds.
    bool circleData(CircleRecord& out) const;
    // The ellipse under an ellipse edge, with the range; false for other kinds.
    bool ellipseData(EllipseRecord& out) const;

    // The curve as a B-spline (exact for lines, conics and B-splines; approximated within
    // 1e-6 otherwise) restricted to the range, with the range it covers.
    bool bsplineData(BSplineRecord& out, double* first, double* last) const;
    // The B-spline the edge lies on, whole: a B-spline curve as it stands (an edge that
    // covers part of it gives every knot and pole), any other curve as bsplineData.
    bool wholeBSplineData(BSplineRecord& out) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

  private:
    explicit CurveEdge(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// ---- operations making new curves ---------------------------------------------------

// The curve split at the foot of `at`: two pieces when the foot lies inside the range
// (farther than 1e-9 of the range from either end), none otherwise. A periodic curve
// gives one piece that starts and ends there.
Outcome splitCurve(const CurveEdge& curve, const Point3& at, std::vector<BodyPtr>& pieces);
// The curve offset by `distance` in the plane square to `normal`: each point moves along
// unit(tangent x normal) times the distance. Fails for a curve that does not lie in a plane
// square to the normal (within 0.001 of the curve's size) or a zero normal.
OpResult offsetCurve(const CurveEdge& curve, const Point3& normal, double distance);
// The orthogonal projection of the curve onto the plane through `point` with `normal`;
// fails when the projection has no length (a line along the normal).
OpResult projectCurveToPlane(const CurveEdge& curve, const Point3& point, const Point3& normal);
// The curve under a general affine map (non-uniform scaling included), as a B-spline.
OpResult transformCurve(const CurveEdge& curve, const Matrix34& map);
// The curve run the other way: the same points, the parameter reversed.
OpResult reverseCurve(const CurveEdge& curve);
// The curve from the start of its range to its end as a B-spline parameterised by arc
// length (from 0 to the length), within the tolerance of the curve. Fails for a
// tolerance not above 0, a curve without length, or when the kernel cannot
// approximate it that closely.
OpResult arcLengthEdge(const CurveEdge& curve, double tolerance);

// ---- where curves meet ----------------------------------------------------------------

// The points where two curve edges (within their ranges) cross or touch, closer than
// the tolerance, in order along the first; a point met twice is kept once. Curves
// that overlap along a stretch give the ends of the stretch.
Outcome intersectCurves(const CurveEdge& a, const CurveEdge& b, double tolerance, std::vector<Point3>& out);

// A circle touching three curves.
struct TangentCircle {
    Point3 center;
    Point3 normal;  // the normal of the curves' plane
    double radius = 0.0;
    Point3 touch[3];  // where it touches each curve
};
// The circle touching the three curves, which must lie in one plane, nearest to the
// picks (points near where it should touch each curve). Fails when the curves are not
// planar or no such circle exists.
Outcome circleTangentToThree(const CurveEdge* const curves[3], const Point3 picks[3], TangentCircle& out);

// ---- ellipses and arcs --------------------------------------------------------------

// An elliptical edge about `centre` in the plane square to `normal`, given by angles as
// importers describe arcs and ellipses (built through the record makers above). Its
// angle t is measured from `majorAxis` (whose length is the major radius) towards
// normal x majorAxis: P(t) = centre + cos t majorAxis + ratio sin t (unit(normal) x
// majorAxis). The edge runs from startAngle to endAngle (radians, end above start); a
// span of 2 pi or more is the whole ellipse. Ratio 1 makes a circle. Fails for a ratio
// not above 0, a zero normal or major axis, or a major axis along the normal.
OpResult makeEllipseEdge(const Point3& centre, const Point3& normal, const Point3& majorAxis, double ratio,
                         double startAngle, double endAngle);

// The circle of a circular edge: an arc of a circle, or of an ellipse whose radius
// ratio lies within 1e-5 of 1.
struct ArcData {
    Point3 centre;
    double radius = 0.0;
    // The end parameter less the start parameter (radians), or 360 when the edge's end
    // points lie within 0.0001 of each other.
    double sweep = 0.0;
    Point3 normal;  // the circle's axis
};
// False for an edge that is not circular or a position out of range.
bool arcData(const Body& body, int edge, ArcData& out);

// ---- B-spline records ---------------------------------------------------------------

// The parameter range of a valid record: its knots at the degree and at the pole count.
bool bsplineRange(const BSplineRecord& record, double* low, double* high);
// The part of the B-spline from t0 to t1 (t0 < t1, both inside its range); false for an
// invalid record or range.
bool trimBSpline(const BSplineRecord& record, double t0, double t1, BSplineRecord& out);
// The same points run the other way: the parameter range [a, b] becomes [-b, -a].
bool reverseBSpline(const BSplineRecord& record, BSplineRecord& out);

// ---- planar wires -------------------------------------------------------------------

// A sheet of one planar face bounded by the closed wire (the edges of the wire body,
// joined in order), its normal on the side of `normal`. Fails for an open or non-planar
// wire, or a normal square to the face's plane.
OpResult coverPlanarWire(const Body& wire, const Point3& normal);

// ---- curves on faces ----------------------------------------------------------------

// The kind of a face's surface, as the wireframe asks it: cylinders count as cones.
enum class SurfaceKind : int { none = 0, plane = 1, cone = 2, sphere = 3, torus = 4, spline = 5 };
SurfaceKind faceSurfaceKind(const Body& body, int face);

// How many points a curve of each kind is sampled with (2 at least).
struct SampleCounts {
    int straight = 2;
    int ellipse = 32;
    int spline = 42;
    int of(EdgeCurveKind kind) const;
};

// A curve lying on a face, sampled at equal parameter steps, in model space.
struct FaceCurve {
    EdgeCurveKind kind = EdgeCurveKind::none;
    std::vector<Point3> points;
};

// The isolines of a face: nu curves of constant u and nv of constant v, at equal
// steps strictly inside the face's parameter box (the steps of a closed periodic
// direction start at its seam), each cut to the pieces that lie on the face.
Outcome faceIsolines(const Body& body, int face, int nu, int nv, const SampleCounts& counts,
                     std::vector<FaceCurve>& out);
// The same pieces as edges: a body of their edges, in the same order.
OpResult faceIsolineEdges(const Body& body, int face, int nu, int nv);

// The silhouette curves of a face in a parallel view along `direction`: where the
// surface's normal is square to the direction, cut to the face. Cones, cylinders,
// spheres and tori are solved in closed form; other curved faces take the outlines of
// the hidden-line kit; planes have none.
Outcome faceSilhouettes(const Body& body, int face, const Point3& direction, const SampleCounts& counts,
                        std::vector<FaceCurve>& out);

}  // namespace tvk::geom
