// The Bezier pieces of a B-spline against OpenCASCADE's own evaluation: each
// piece's ends and middle (its halves' shared point) lie on the curve at the
// piece's knots and their midpoint, for plain and rational curves; a curve
// with a break or a degree out of range is refused.
#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/kernel/geometry/bezier_pieces.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace tvk::geom {
namespace {

gp_Pnt Point(const Homogeneous& h) {
    return gp_Pnt(h.x / h.w, h.y / h.w, h.z / h.w);
}

struct Curve {
    int degree;
    std::vector<double> knots;  // distinct values
    std::vector<int> mults;
    std::vector<gp_Pnt> poles;
    std::vector<double> weights;
    std::vector<double> breaks = {};  // where the pieces meet, when not every distinct knot
};

TEST(BezierPieces, PiecesFollowTheCurveAtTheirKnotsAndMiddles) {
    const std::vector<gp_Pnt> seven = {gp_Pnt(0, 0, 0),  gp_Pnt(1, 2, 0), gp_Pnt(3, 3, 1), gp_Pnt(4, 0, 2),
                                       gp_Pnt(6, -1, 1), gp_Pnt(7, 2, 0), gp_Pnt(9, 1, 0)};
    const Curve cases[] = {
        // A cubic with a simple and a double inner knot, uneven spacing.
        {3, {0, 0.3, 0.5, 1}, {4, 1, 2, 4}, seven, {1, 1, 1, 1, 1, 1, 1}},
        // The same poles rational.
        {3, {0, 0.3, 0.5, 1}, {4, 1, 2, 4}, seven, {1, 2, 0.5, 1, 3, 1, 1}},
        // A quadratic of three spans, and a line of one.
        {2, {0, 1, 2, 4, 5, 6}, {3, 1, 1, 1, 1, 3}, seven, {1, 1, 1, 1, 1, 1, 1}},
        {1, {0, 1}, {2, 2}, {gp_Pnt(0, 0, 0), gp_Pnt(2, 1, 0)}, {1, 1}},
        // Unclamped ends: the pieces cover the domain [u[p], u[n]] only, and no pole
        // past the last is read (a uniform cubic, a rational one, one clamped at its
        // start only, one clamped at its end only and with a double knot).
        {3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         seven,
         {1, 1, 1, 1, 1, 1, 1},
         {3, 4, 5, 6, 7}},
        {3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         seven,
         {1, 2, 0.5, 1, 3, 1, 1},
         {3, 4, 5, 6, 7}},
        {2,
         {0, 1, 2, 2.5, 3, 4, 5},
         {3, 1, 1, 1, 1, 2, 1},
         seven,
         {1, 1, 1, 1, 1, 1, 1},
         {0, 1, 2, 2.5, 3, 4}},
        {2, {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 2, 3}, seven, {1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 5, 6}},
    };
    for (const Curve& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.degree) + ", " + std::to_string(c.poles.size()) + " poles");
        const int n = static_cast<int>(c.poles.size());
        TColgp_Array1OfPnt poles(1, n);
        TColStd_Array1OfReal weights(1, n);
        std::vector<Homogeneous> homogeneous;
        for (int i = 0; i < n; ++i) {
            poles(i + 1) = c.poles[i];
            weights(i + 1) = c.weights[i];
            const double w = c.weights[i];
            homogeneous.push_back({c.poles[i].X() * w, c.poles[i].Y() * w, c.poles[i].Z() * w, w});
        }
        const int k = static_cast<int>(c.knots.size());
        TColStd_Array1OfReal knots(1, k);
        TColStd_Array1OfInteger mults(1, k);
        std::vector<double> full;
        for (int i = 0; i < k; ++i) {
            knots(i + 1) = c.knots[i];
            mults(i + 1) = c.mults[i];
            full.insert(full.end(), static_cast<size_t>(c.mults[i]), c.knots[i]);
        }
        const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);

        BezierPieces pieces;
        ASSERT_TRUE(bezierPieces(c.degree, full, homogeneous, &pieces));
        const std::vector<double>& breaks = c.breaks.empty() ? c.knots : c.breaks;
        ASSERT_EQ(pieces.count(), breaks.size() - 1) << "one piece per span";
        ASSERT_EQ(pieces.breaks, breaks);
        for (size_t s = 0; s < pieces.count(); ++s) {
            const Homogeneous* q = pieces.at(s);
            const double u0 = pieces.breaks[s], u1 = pieces.breaks[s + 1];
            EXPECT_LT(Point(q[0]).Distance(curve->Value(u0)), 1e-9) << "piece " << s << " start";
            EXPECT_LT(Point(q[c.degree]).Distance(curve->Value(u1)), 1e-9) << "piece " << s << " end";
            Homogeneous left[kBezierMaxDegree + 1], right[kBezierMaxDegree + 1];
            halvePiece(q, c.degree, left, right);
            EXPECT_LT(Point(left[c.degree]).Distance(curve->Value((u0 + u1) / 2)), 1e-9) << "piece " << s;
            EXPECT_LT(Point(right[0]).Distance(Point(left[c.degree])), 1e-12) << "the halves meet";
        }
    }
}

// Faceting an edge of an unclamped B-spline (every non-periodic B-spline goes
// through the Bezier pieces) gives points on the curve from its start to its
// end, within the chord height, and never reads past the last pole.
TEST(BezierPieces, FlatteningAnUnclampedCurveStaysOnItsDomain) {
    const struct {
        const char* name;
        int degree;
        std::vector<double> knots;
    } cases[] = {
        {"uniform cubic", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"quadratic clamped at its start only", 2, {0, 0, 0, 1, 2, 2.5, 3, 4, 4, 5}},
        {"quadratic clamped at its end only", 2, {0, 1, 2, 3, 4, 5, 5, 6, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BSplineRecord r;
        r.degree = c.degree;
        r.poles = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, -1, 1}, {7, 2, 0}, {9, 1, 0}};
        r.knots = c.knots;
        const OpResult made = makeBSplineEdge(r);
        ASSERT_TRUE(made.ok());
        const std::shared_ptr<CurveEdge> edge = CurveEdge::make(made.body);
        ASSERT_NE(edge, nullptr);
        FacetRequest request;
        request.chord = 0.01;
        request.budget = 2000;
        std::vector<Point3> points;
        ASSERT_TRUE(facetByFlattening(*edge, request, points));
        ASSERT_GE(points.size(), 2u);
        Point3 start, end;
        ASSERT_TRUE(edge->evaluate(0, &start, nullptr));
        ASSERT_TRUE(edge->evaluate(1, &end, nullptr));
        const auto distance = [](const Point3& a, const Point3& b) {
            return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                             (a.z - b.z) * (a.z - b.z));
        };
        EXPECT_LT(distance(points.front(), start), 1e-9);
        EXPECT_LT(distance(points.back(), end), 1e-9);
        for (const Point3& p : points) {
            CurveFoot foot;
            ASSERT_TRUE(edge->closestPoint(p, foot));
            EXPECT_LT(distance(p, foot.point), 1e-6);
            EXPECT_FALSE(foot.onExtension);
        }
    }
}

TEST(BezierPieces, ABreakOrADegreeOutOfRangeIsRefused) {
    const std::vector<Homogeneous> five(5, Homogeneous{1, 2, 3, 1});
    BezierPieces pieces;
    // Degree 1 with an inner knot repeated twice: two separate lines.
    EXPECT_FALSE(bezierPieces(1, {0, 0, 1, 1, 2, 2, 2}, std::vector<Homogeneous>(5, {0, 0, 0, 1}), &pieces));
    EXPECT_FALSE(bezierPieces(0, {0, 0, 0, 0, 0, 1}, five, &pieces));
    EXPECT_FALSE(
        bezierPieces(kBezierMaxDegree + 1, std::vector<double>(kBezierMaxDegree + 7, 0.0), five, &pieces));
    EXPECT_FALSE(bezierPieces(3, {0, 0, 0, 0, 1, 1, 1}, five, &pieces)) << "one knot too few";
    EXPECT_TRUE(bezierPieces(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, five, &pieces));
}

}  // namespace
}  // namespace tvk::geom
