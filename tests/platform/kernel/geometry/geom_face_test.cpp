// Ellipse and arc edges, circle data, B-spline records trimmed and reversed, planar
// covers, and the curves the wireframe draws on faces: isolines cut to the face and
// silhouettes for a parallel view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace tvk::test {
namespace {

using geom::FaceCurve;
using geom::SampleCounts;

// Angles handed to the ellipse maker are in radians, so a quarter turn is kPi / 2 and a whole one
// 2 * kPi.
constexpr double kPi = std::numbers::pi;

double Dist(const Point3& a, const Point3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Each case makes a quarter turn and compares its two ends: t = 0 must land on the tip of the
// major axis, t = pi / 2 at ratio times the axis length along normal x axis. With axis (2, 0, 0)
// and ratio 1.5 that is (0, 3, 0), so a ratio above 1 is valid here and the "major" axis may be
// the shorter one.
TEST(EllipseEdges, AngleRunsFromTheMajorAxisTowardsNormalCrossAxis) {
    struct Case {
        double ratio;
        Point3 atQuarter;  // the point at t = pi / 2
    };
    // Normal +z, major axis (2, 0, 0): t = pi/2 points along +y at ratio x 2.
    for (const Case& c : {Case{0.5, {0, 1, 0}}, Case{1.0, {0, 2, 0}}, Case{1.5, {0, 3, 0}}}) {
        const OpResult r = geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, c.ratio, 0.0, kPi / 2);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        std::vector<Point3> pts;
        ASSERT_TRUE(sampleEdge(*r.body, 0, 3, pts).ok());
        EXPECT_LT(Dist(pts.front(), {2, 0, 0}), 1e-9) << c.ratio;
        EXPECT_LT(Dist(pts.back(), c.atQuarter), 1e-9) << c.ratio;
    }
    // A whole turn is a closed edge; a ratio of 0 and an axis along the normal are refused.
    const OpResult whole = geom::makeEllipseEdge({1, 1, 1}, {0, 0, -1}, {1, 0, 0}, 1.0, 0.0, 2 * kPi);
    ASSERT_TRUE(whole.ok());
    // The ratio is 1, so the shape is a circle, yet the edge reports the ellipse kind. Callers
    // that need to know whether it is circular have to ask arcData.
    EXPECT_EQ(edgeCurveKind(*whole.body, 0), EdgeCurveKind::ellipse);
    EXPECT_FALSE(geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, 0, 1).ok());
    EXPECT_FALSE(geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {0, 0, 3}, 1.0, 0, 1).ok());
}

// arcData decides by the shape and not by the maker: an edge from makeEllipseEdge with ratio 1
// yields circle data, while ratio 0.5 and a straight segment return false. Centre, radius and
// sweep have to come back as they were given.
TEST(EllipseEdges, ArcDataOfCircularEdgesOnly) {
    geom::ArcData arc;
    const OpResult quarter = geom::makeEllipseEdge({1, 2, 3}, {0, 0, 1}, {2, 0, 0}, 1.0, 0.0, kPi / 2);
    ASSERT_TRUE(geom::arcData(*quarter.body, 0, arc));
    EXPECT_LT(Dist(arc.centre, {1, 2, 3}), 1e-12);
    EXPECT_NEAR(arc.radius, 2.0, 1e-12);
    EXPECT_NEAR(arc.sweep, kPi / 2, 1e-12);
    // The absolute value leaves the sign of the normal open; the check demands just that it is a
    // unit vector along z.
    EXPECT_NEAR(std::abs(arc.normal.z), 1.0, 1e-12);
    const OpResult whole = geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 1.0, 0.0, 2 * kPi);
    ASSERT_TRUE(geom::arcData(*whole.body, 0, arc));
    EXPECT_EQ(arc.sweep, 360.0);
    const OpResult ellipse = geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5, 0.0, 1.0);
    EXPECT_FALSE(geom::arcData(*ellipse.body, 0, arc));
    EXPECT_FALSE(geom::arcData(*geom::makeSegment({0, 0, 0}, {1, 0, 0}).body, 0, arc));
}

TEST(BSplineRecords, TrimAndReverse) {
    geom::BSplineRecord r;
    r.degree = 2;
    r.poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    // Four poles of degree 2 need 4 + 2 + 1 = 7 knots. The inner knot at 0.5 splits the curve into
    // two spans, so the trim to 0.25 .. 0.75 has to cut in both of them and keep the knot between.
    r.knots = {0, 0, 0, 0.5, 1, 1, 1};
    geom::BSplineRecord part;
    ASSERT_TRUE(geom::trimBSpline(r, 0.25, 0.75, part));
    double lo = 0, hi = 0;
    ASSERT_TRUE(geom::bsplineRange(part, &lo, &hi));
    // The trimmed part keeps the parameters of its source; it is not rescaled to 0 .. 1.
    EXPECT_DOUBLE_EQ(lo, 0.25);
    EXPECT_DOUBLE_EQ(hi, 0.75);
    // An empty range and one that begins before the curve's first knot are refused, not clamped.
    EXPECT_FALSE(geom::trimBSpline(r, 0.5, 0.5, part));
    EXPECT_FALSE(geom::trimBSpline(r, -1.0, 0.5, part));

    geom::BSplineRecord back;
    ASSERT_TRUE(geom::reverseBSpline(r, back));
    ASSERT_TRUE(geom::bsplineRange(back, &lo, &hi));
    // Reversing negates the parameter, so the range 0 .. 1 becomes -1 .. 0, and the old last pole
    // (4, 0, 0) comes first.
    EXPECT_DOUBLE_EQ(lo, -1.0);
    EXPECT_DOUBLE_EQ(hi, 0.0);
    EXPECT_LT(Dist(back.poles.front(), {4, 0, 0}), 1e-12);
}

// The square runs counter-clockwise about +z and is covered once with each normal. For nz = -1 the
// requested normal goes against the wire's winding, so the face must follow the argument and not
// the order of the points.
TEST(PlanarCover, FaceOrientedAlongTheNormal) {
    const Point3 square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    const OpResult wire = geom::makePolylineWire(square, true);
    ASSERT_TRUE(wire.ok());
    for (double nz : {1.0, -1.0}) {
        const OpResult sheet = geom::coverPlanarWire(*wire.body, {0, 0, nz});
        ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
        ASSERT_EQ(sheet.body->faceCount(), 1);
        Point3 p, n;
        ASSERT_TRUE(evalFace(*sheet.body, 0, 0.5, 0.5, p, n).ok());
        EXPECT_NEAR(n.z, nz, 1e-12);
    }
    const Point3 open[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    // Three points left open give a wire of two edges that bounds no area, so there is nothing to
    // cover.
    EXPECT_FALSE(geom::coverPlanarWire(*geom::makePolylineWire(open, false).body, {0, 0, 1}).ok());
}

int Count(const std::vector<FaceCurve>& curves, EdgeCurveKind kind) {
    int n = 0;
    for (const FaceCurve& c : curves)
        n += c.kind == kind;
    return n;
}

// Isolines are trimmed to the face's real boundary, so one line may come back as no piece, one or
// several. The three bodies cover a face without inner edges, a hole that splits lines, and lines
// that hit corners exactly.
TEST(FaceCurves, IsolinesAreCutToTheFace) {
    const BodyPtr cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 4}, 1, 1, 1, {1, 0, 0}).body;
    int side = -1;
    for (int f = 0; f < cylinder->faceCount(); ++f) {
        // The side of a straight cylinder is reported as a cone surface, so this is the kind to
        // look for. The ASSERT after the loop stops the test when no such face turns up.
        if (geom::faceSurfaceKind(*cylinder, f) == geom::SurfaceKind::cone)
            side = f;
    }
    ASSERT_GE(side, 0);
    std::vector<FaceCurve> curves;
    // u = 3, v = 0: three generators, nothing across.
    ASSERT_TRUE(geom::faceIsolines(*cylinder, side, 3, 0, SampleCounts{}, curves).ok());
    // A straight piece needs no inner samples: each generator is its two end points, 4 apart in z
    // and at distance 1 from the axis.
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(Count(curves, EdgeCurveKind::straight), 3);
    for (const FaceCurve& c : curves) {
        ASSERT_EQ(c.points.size(), 2u);
        EXPECT_NEAR(std::abs(c.points[1].z - c.points[0].z), 4.0, 1e-9);
        EXPECT_NEAR(std::hypot(c.points[0].x, c.points[0].y), 1.0, 1e-9);
    }
    // The same vector is passed again and holds exactly the two circles afterwards, so the call
    // replaces earlier contents. The 17 is the number of points asked for on a curve of ellipse
    // kind.
    ASSERT_TRUE(geom::faceIsolines(*cylinder, side, 0, 2, SampleCounts{2, 17, 9}, curves).ok());
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].kind, EdgeCurveKind::ellipse);
    EXPECT_EQ(curves[0].points.size(), 17u);

    // A plate with a hole: the lines across it stop at the hole.
    const BodyPtr plate = subtract(*makeBlock(Frame{{0, 0, 0}}, 4, 4, 1).body,
                                   *makeCylinderCone({0, 0, -1}, {0, 0, 1}, 1, 1, 1, {1, 0, 0}).body)
                              .body;
    int top = -1;
    for (int f = 0; f < plate->faceCount(); ++f) {
        // p and n first serve as scratch space for the parameter range, then evalFace overwrites
        // them. A plane has the same normal everywhere, so evaluating at (0, 0) is enough to find
        // the face that looks along +z, even if that point lies in the hole.
        Point3 p, n;
        if (geom::faceSurfaceKind(*plate, f) == geom::SurfaceKind::plane &&
            faceParamRange(*plate, f, p.x, p.y, n.x, n.y).ok() && evalFace(*plate, f, 0, 0, p, n).ok() &&
            n.z > 0.9)
            top = f;
    }
    ASSERT_GE(top, 0);
    ASSERT_TRUE(geom::faceIsolines(*plate, top, 1, 1, SampleCounts{}, curves).ok());
    // Each middle line crosses the hole: two pieces each.
    EXPECT_EQ(curves.size(), 4u);
    for (const FaceCurve& c : curves) {
        // The plate spans -2 .. 2 and the hole -1 .. 1, so each middle line leaves the pieces -2
        // .. -1 and 1 .. 2, both of length 1.
        const double len = Dist(c.points.front(), c.points.back());
        EXPECT_NEAR(len, 1.0, 1e-6);
    }
    // The same request as edges in a body: each piece becomes an edge of its own, so the count
    // matches the four curves above.
    const OpResult edges = geom::faceIsolineEdges(*plate, top, 1, 1);
    ASSERT_TRUE(edges.ok());
    EXPECT_EQ(edges.body->edgeCount(), 4);

    // A diamond: the middle lines run exactly through its corners, one piece each.
    const BodyPtr diamond = makeSlab({{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0, 0, 1}, 0.0).body;
    ASSERT_TRUE(diamond);
    int checked = 0;
    for (int f = 0; f < diamond->faceCount(); ++f) {
        Point3 p, n;
        double u0, u1, v0, v1;
        faceParamRange(*diamond, f, u0, u1, v0, v1);
        evalFace(*diamond, f, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
        if (std::abs(n.z) < 0.9)
            continue;
        // A line through a corner meets two boundary edges at one point. Counting that crossing
        // twice could drop or split the line, so the test wants one piece per direction, running 2
        // from corner to corner.
        ASSERT_TRUE(geom::faceIsolines(*diamond, f, 1, 1, SampleCounts{}, curves).ok());
        ASSERT_EQ(curves.size(), 2u);
        for (const FaceCurve& c : curves)
            EXPECT_NEAR(Dist(c.points.front(), c.points.back()), 2.0, 1e-9);
        ++checked;
    }
    // Without this count the test would pass even if the filter on the normal skipped all the
    // faces.
    EXPECT_EQ(checked, 2);
}

// A silhouette is where the face's normal is square to the view direction. Each body has a known
// answer to compare with, and curves is reused from call to call, so it must hold the results of
// the latest call alone.
TEST(FaceCurves, SilhouettesInClosedFormAndFromOutlines) {
    SampleCounts counts;
    std::vector<FaceCurve> curves;
    // A cylinder seen from the side: its two generators.
    const BodyPtr cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 4}, 1, 1, 1, {1, 0, 0}).body;
    for (int f = 0; f < cylinder->faceCount(); ++f) {
        ASSERT_TRUE(geom::faceSilhouettes(*cylinder, f, {0, 1, 0}, counts, curves).ok());
        if (geom::faceSurfaceKind(*cylinder, f) == geom::SurfaceKind::plane) {
            EXPECT_TRUE(curves.empty());
            continue;
        }
        ASSERT_EQ(curves.size(), 2u);
        for (const FaceCurve& c : curves) {
            EXPECT_NEAR(std::abs(c.points[0].x), 1.0, 1e-9);
            EXPECT_NEAR(c.points[0].y, 0.0, 1e-9);
        }
    }
    // A sphere: one circle square to the view.
    const BodyPtr sphere = makeSphere({1, 0, 0}, 2).body;
    ASSERT_TRUE(geom::faceSilhouettes(*sphere, 0, {0, 0, 1}, counts, curves).ok());
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].kind, EdgeCurveKind::ellipse);
    for (const Point3& p : curves[0].points) {
        EXPECT_NEAR(p.z, 0.0, 1e-9);
        EXPECT_NEAR(Dist(p, {1, 0, 0}), 2.0, 1e-9);
    }
    // A torus seen along its axis: the outer and the inner circle.
    const BodyPtr torus = makeTorus(Frame{}, 5, 1).body;
    // The view is tilted slightly off the axis. That moves the outline radii by about 5e-5 from 6
    // and 4, well inside the 1e-3 allowed below.
    ASSERT_TRUE(geom::faceSilhouettes(*torus, 0, {0, 0.01, 1}, counts, curves).ok());
    ASSERT_EQ(curves.size(), 2u);
    std::vector<double> radii;
    for (const FaceCurve& c : curves)
        radii.push_back(std::hypot(c.points[10].x, c.points[10].y));
    // The order of the two circles is left open, so the radii are sorted before they are compared.
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 4.0, 1e-3);
    EXPECT_NEAR(radii[1], 6.0, 1e-3);
    // Half a sphere (cut by a block): only the half of the circle on the face.
    const BodyPtr half = subtract(*sphere, *makeBlock(Frame{{1, -5, 0}}, 10, 10, 10).body).body;
    ASSERT_TRUE(half);
    int curved = -1;
    for (int f = 0; f < half->faceCount(); ++f) {
        if (geom::faceSurfaceKind(*half, f) == geom::SurfaceKind::sphere)
            curved = f;
    }
    ASSERT_TRUE(geom::faceSilhouettes(*half, curved, {0, 0, 1}, counts, curves).ok());
    ASSERT_EQ(curves.size(), 1u);
    for (const FaceCurve& c : curves) {
        for (const Point3& p : c.points)
            EXPECT_GE(p.y, 0.0 - 1e-6);
    }
    // A spline face: the hidden-line kit's outline, here the ellipsoid's equator.
    const BodyPtr ellipsoid = makeEllipsoid(Frame{}, 3, 2, 1).body;
    ASSERT_TRUE(geom::faceSilhouettes(*ellipsoid, 0, {0, 0, 1}, counts, curves).ok());
    ASSERT_FALSE(curves.empty());
    for (const FaceCurve& c : curves) {
        for (const Point3& p : c.points) {
            // The tolerance is far wider than for the sphere because a spline face has no
            // closed-form outline. The number of curves is left open too; each point just has to
            // lie near x^2 / 9 + y^2 / 4 = 1 at z = 0.
            EXPECT_NEAR(p.z, 0.0, 0.02);
            EXPECT_NEAR(p.x * p.x / 9 + p.y * p.y / 4, 1.0, 0.02);
        }
    }
}

// Both runs use the same angular tolerance and differ just in the edge length limit, so the growth
// in triangles can come from that limit alone. The spline kind is asserted first because the limit
// is meant for such faces.
TEST(FaceCurves, SplineFaceEdgeLengthInFaceting) {
    // A sphere converted to splines, faceted with a limit for spline faces.
    const BodyPtr ellipsoid = makeEllipsoid(Frame{}, 3, 2, 1).body;
    ASSERT_TRUE(ellipsoid);
    ASSERT_EQ(geom::faceSurfaceKind(*ellipsoid, 0), geom::SurfaceKind::spline);
    FacetParams p;
    p.normalTolerance = 20;
    FacetCollector plain, limited;
    ASSERT_TRUE(facetBody(*ellipsoid, p, plain).ok());
    p.splineMaxEdgeLength = 0.3;
    ASSERT_TRUE(facetBody(*ellipsoid, p, limited).ok());
    EXPECT_GT(limited.triangleCount(), 2 * plain.triangleCount());
}

}  // namespace
}  // namespace tvk::test
