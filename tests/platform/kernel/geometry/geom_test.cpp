// The curve-edge module: bodies from records, and every query checked against the
// geometry's own answer (analytic circles and lines, OpenCASCADE evaluated directly).
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <ElCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_occt.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace tvk::geom {
namespace {

constexpr double kPi = std::numbers::pi;

double dist(const Point3& a, const Point3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// A full circle of radius r about the origin in the x-y plane, as a rational quadratic B-spline.
BSplineRecord circleRecord(double r) {
    // The square root of 0.5 is cos 45 degrees, the middle weight that makes a quadratic over a
    // quarter turn an exact arc. Halfway through the first quarter x is r (1 + 2w) / (2 + 2w) =
    // 0.7071 r, and y is the same, so the point lies on the circle.
    const double w = std::sqrt(0.5);
    BSplineRecord c;
    c.degree = 2;
    c.rational = true;
    // Points on the circle alternate with corners of the square around it, and the first pole is
    // repeated at the end to close the curve. The weights alternate in the same rhythm, so the two
    // lists must be changed together.
    c.poles = {{r, 0, 0},   {r, r, 0},  {0, r, 0},  {-r, r, 0}, {-r, 0, 0},
               {-r, -r, 0}, {0, -r, 0}, {r, -r, 0}, {r, 0, 0}};
    c.weights = {1, w, 1, w, 1, w, 1, w, 1};
    // Nine poles of degree 2 need 9 + 2 + 1 = 12 knots. Doubling the inner ones separates the four
    // quarters, so each takes a parameter stretch of 0.25.
    c.knots = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    return c;
}

// A cubic with a bend, from (0, 0, 0) to (3, 0, 0).
BSplineRecord cubicRecord() {
    // One Bezier span: 4 poles of degree 3 with 4 + 3 + 1 = 8 knots. Its range is 0 .. 1, so
    // native and normalised parameters are the same number, which several tests below rely on.
    BSplineRecord c;
    c.degree = 3;
    c.poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}};
    c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return c;
}

// A failed result is recorded here but does not stop the calling test, which gets a null pointer
// back. The caller must check the pointer before using it.
std::shared_ptr<CurveEdge> edgeOf(const OpResult& made) {
    EXPECT_TRUE(made.ok()) << made.outcome.message;
    return made.body ? CurveEdge::make(made.body) : nullptr;
}

TEST(GeomMake, SegmentsPolylinesAndPoints) {
    // Segments have a shortest length: 0.9e-6 is refused while 2e-6 is accepted.
    EXPECT_FALSE(makeSegment({0, 0, 0}, {0, 0, 0.0000009}).ok());
    EXPECT_TRUE(makeSegment({0, 0, 0}, {0, 0, 0.000002}).ok());

    struct Case {
        std::vector<Point3> points;
        bool closed;
        BodyKind kind;
        int edges;
    };
    // In the first case neighbours lie 1e-6 and about 2.2e-6 apart, and the polyline still merges
    // them all into a point body, although makeSegment above takes a length of 2e-6. The two
    // makers therefore do not share one limit.
    const Case cases[] = {
        {{{0, 0, 0}, {0.000001, 0, 0}, {0, 0.000002, 0}}, false, BodyKind::point, 0},  // all merged
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, BodyKind::wire, 2},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.000001, 0, 0}}, true, BodyKind::wire, 3},  // A B C A'
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, BodyKind::wire, 2},        // repeat dropped
    };
    for (const Case& c : cases) {
        const OpResult r = makePolylineWire(c.points, c.closed);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_EQ(r.body->kind(), c.kind);
        EXPECT_EQ(r.body->edgeCount(), c.edges);
    }
    // The closed wire ends exactly on its first point.
    const OpResult closed = makePolylineWire(cases[2].points, true);
    // The fourth point lies 1e-6 from the first and must not become a vertex of its own, or the
    // wire would have a tiny gap instead of being closed.
    EXPECT_EQ(closed.body->vertexCount(), 3);

    const OpResult a = makeSegment({0, 0, 0}, {1, 0, 0});
    const OpResult b = makeSegment({2, 0, 0}, {3, 0, 0});
    const std::vector<BodyPtr> both{a.body, b.body};
    // The two segments lie 1 apart. Combining puts both into one body without asking that they
    // touch, unlike the joining of a path.
    const OpResult combined = combineWires(both);
    ASSERT_TRUE(combined.ok());
    EXPECT_EQ(combined.body->edgeCount(), 2);
    EXPECT_EQ(makePointBody({1, 2, 3}).body->kind(), BodyKind::point);
    // A point body has no edge to query, so make answers with null rather than an object whose
    // queries would fail.
    EXPECT_EQ(CurveEdge::make(makePointBody({1, 2, 3}).body), nullptr);
}

// A segment is the wire of one edge on the line from a towards b over [0, |ab|]; its
// start vertex lies on a, its end vertex where the line puts |ab|. Stored shapes and
// kernel blocks hold such edges, so the edge is byte for byte the one the general edge
// maker makes on the trimmed line through the two points.
TEST(GeomMake, SegmentsAreTheTrimmedLineOfTheirPoints) {
    // The fixed seed repeats the same points from run to run, so the index in the trace names a
    // case that can be tried again.
    std::mt19937 random(21);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    // Serialising the shape lets one string comparison cover the curves, ranges, tolerances, flags
    // and structure at once. A difference in the last bit of a coordinate is enough to fail.
    auto bytes = [](const TopoDS_Shape& shape) {
        std::ostringstream out;
        BinTools::Write(shape, out);
        return out.str();
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const Point3 a{spread(random), spread(random), spread(random)};
        // Each fourth segment is only 2e-6, 4e-6 or 6e-6 long, just above the length that is
        // refused. The others are long, with the end's z shrunk a thousandfold.
        const Point3 b = i % 4 == 0 ? Point3{a.x + 2e-6 * (1 + i % 3), a.y, a.z}
                                    : Point3{spread(random), spread(random), 1e-3 * spread(random)};
        const OpResult made = makeSegment(a, b);
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        const TopoDS_Shape& wire = shapeOf(*made.body);
        ASSERT_EQ(wire.ShapeType(), TopAbs_WIRE);
        EXPECT_FALSE(wire.Closed());
        GC_MakeSegment line(toPnt(a), toPnt(b));
        ASSERT_TRUE(line.IsDone());
        const Handle(Geom_TrimmedCurve)& trimmed = line.Value();
        BRep_Builder builder;
        TopoDS_Wire expected;
        builder.MakeWire(expected);
        // The expected edge takes the untrimmed line below the trimmed curve together with its
        // range. An edge holding the trimmed curve itself would be written differently, and the
        // byte comparison would fail.
        builder.Add(expected, BRepBuilderAPI_MakeEdge(trimmed->BasisCurve(), trimmed->FirstParameter(),
                                                      trimmed->LastParameter())
                                  .Edge());
        EXPECT_EQ(bytes(wire), bytes(expected));
        EXPECT_EQ(made.body->edgeVertices(0), (std::array<int, 2>{0, 1}));
    }
}

// A chain of segments made from its points is the wire that joining the segments'
// own wires gives: the same lines over the same ranges, the same vertices shared in
// the same places, closed alike; chains that would not join are refused.
TEST(GeomMake, SegmentChainsAreTheJoinedSegments) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-100.0, 100.0);
    auto edgesOf = [](const TopoDS_Shape& wire) {
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next())
            edges.push_back(TopoDS::Edge(ex.Current()));
        return edges;
    };
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // The two remainders are linked: i = 0, 1, 2, 3 gives 2 open, 3 closed, 4 open and 5
        // closed corners, and so on. Two corners therefore occur just in open chains.
        const int n = 2 + i % 4;
        const bool closed = i % 2 == 1;
        std::vector<Point3> corners;
        for (int k = 0; k < n; ++k)
            corners.push_back({spread(random), spread(random), spread(random)});
        std::vector<Point3> starts, ends;
        const int segments = closed ? n : n - 1;
        for (int k = 0; k < segments; ++k) {
            starts.push_back(corners[static_cast<size_t>(k)]);
            // The remainder wraps the last segment of a closed chain to the first corner. For i =
            // 1 the three corners give the pairs 0-1, 1-2 and 2-0.
            ends.push_back(corners[static_cast<size_t>((k + 1) % n)]);
        }
        // Two open corners leave a single segment, which a chain refuses, as the table below
        // shows. This skips 15 of the 60 rounds.
        if (segments < 2)
            continue;
        std::vector<BodyPtr> wires;
        for (int k = 0; k < segments; ++k)
            wires.push_back(makeSegment(starts[static_cast<size_t>(k)], ends[static_cast<size_t>(k)]).body);
        // The reference is built the long way, with one wire per segment and then a join; the
        // chain comes straight from the points. From here on the two bodies are compared edge by
        // edge in the order the explorer gives.
        const OpResult joined = joinPathWire(wires);
        const OpResult chain = makeSegmentChain(starts, ends);
        ASSERT_TRUE(joined.ok() && chain.ok()) << chain.outcome.message;
        const TopoDS_Shape& a = shapeOf(*joined.body);
        const TopoDS_Shape& b = shapeOf(*chain.body);
        EXPECT_EQ(a.Closed(), b.Closed());
        EXPECT_EQ(b.Closed(), closed);
        const std::vector<TopoDS_Edge> ea = edgesOf(a), eb = edgesOf(b);
        ASSERT_EQ(ea.size(), eb.size());
        for (size_t e = 0; e < ea.size(); ++e) {
            double fa = 0, la = 0, fb = 0, lb = 0;
            const Handle(Geom_Line) ca = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(ea[e], fa, la));
            const Handle(Geom_Line) cb = Handle(Geom_Line)::DownCast(BRep_Tool::Curve(eb[e], fb, lb));
            // The downcast gives null for a curve that is not a plain line, such as a trimmed one,
            // so this check also fixes the type of the stored curve.
            ASSERT_FALSE(ca.IsNull() || cb.IsNull());
            // A distance of exactly 0 is demanded, not one within a tolerance: both ways must
            // round alike, down to the last bit.
            EXPECT_EQ(ca->Lin().Location().Distance(cb->Lin().Location()), 0.0);
            EXPECT_TRUE(ca->Lin().Direction().IsEqual(cb->Lin().Direction(), 0.0));
            EXPECT_EQ(fa, fb);
            EXPECT_EQ(la, lb);
            EXPECT_EQ(ea[e].Orientation(), eb[e].Orientation());
            for (size_t other = 0; other < ea.size(); ++other) {
                // The two wires have vertices of their own, so these cannot be compared with each
                // other directly. What is compared is the pattern: if edge 0 ends in the vertex
                // where edge 1 starts in one wire, it must do so in the other.
                EXPECT_EQ(TopExp::LastVertex(ea[e]).IsSame(TopExp::FirstVertex(ea[other])),
                          TopExp::LastVertex(eb[e]).IsSame(TopExp::FirstVertex(eb[other])));
            }
            EXPECT_EQ(BRep_Tool::Pnt(TopExp::FirstVertex(ea[e]))
                          .Distance(BRep_Tool::Pnt(TopExp::FirstVertex(eb[e]))),
                      0.0);
            EXPECT_EQ(
                BRep_Tool::Pnt(TopExp::LastVertex(ea[e])).Distance(BRep_Tool::Pnt(TopExp::LastVertex(eb[e]))),
                0.0);
        }
        EXPECT_EQ(chain.body->edgeCount(), joined.body->edgeCount());
        EXPECT_EQ(chain.body->vertexCount(), joined.body->vertexCount());
    }
    struct Refused {
        const char* name;
        std::vector<Point3> starts, ends;
    };
    // Ends and starts must match closely: a gap of 1e-6 is refused here, whereas a polyline merges
    // points that near. One list shorter than the other, a segment of 5e-7 and a point beyond the
    // model's range are refused as well.
    const Refused refused[] = {
        {"one segment", {{0, 0, 0}}, {{1, 0, 0}}},
        {"an end missing", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}}},
        {"a gap", {{0, 0, 0}, {1, 0, 1e-6}}, {{1, 0, 0}, {1, 1, 0}}},
        {"a segment of coincident points", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 5e-7}}},
        {"a point beyond the model", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2 * kModelRange, 0, 0}}},
    };
    for (const Refused& r : refused) {
        const OpResult made = makeSegmentChain(r.starts, r.ends);
        EXPECT_FALSE(made.ok()) << r.name;
        // A refused chain must not hand back a half-built body along with its error.
        EXPECT_FALSE(made.body) << r.name;
    }
}

TEST(GeomMake, BSplineRecordsAreChecked) {
    struct Case {
        const char* what;
        void (*spoil)(BSplineRecord&);
    };
    // Each entry spoils a valid cubic with 4 poles and 8 knots. Three poles are too few for degree
    // 3, knot 4 set to -1 falls below the 0 before it, and eight equal knots leave a range of
    // length 0. Degree 26 is one above the highest OpenCASCADE takes.
    const Case cases[] = {
        {"degree 0", [](BSplineRecord& r) { r.degree = 0; }},
        {"degree 26", [](BSplineRecord& r) { r.degree = 26; }},
        {"too few poles", [](BSplineRecord& r) { r.poles.resize(3); }},
        {"knot count", [](BSplineRecord& r) { r.knots.pop_back(); }},
        {"knots out of order", [](BSplineRecord& r) { r.knots[4] = -1; }},
        {"no span", [](BSplineRecord& r) { r.knots.assign(8, 0.0); }},
        {"zero weight",
         [](BSplineRecord& r) {
             r.rational = true, r.weights = {1, 0, 1, 1};
         }},
        {"weight count",
         [](BSplineRecord& r) {
             r.rational = true, r.weights = {1, 1};
         }},
        {"not a number", [](BSplineRecord& r) { r.poles[1].x = std::nan(""); }},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps one kind of damage from leaking into the next.
        BSplineRecord r = cubicRecord();
        c.spoil(r);
        EXPECT_FALSE(makeBSplineEdge(r).ok()) << c.what;
    }
}

// The kernel takes no coordinate, radius, length, knot or weight beyond the model's
// range (the bound its blocks keep to): a curve made from one is refused with a
// message at once, instead of a sweep of it running for minutes. The range itself
// is taken.
TEST(GeomMake, ValuesBeyondTheModelRangeAreRefused) {
    const double far = 2 * kModelRange;
    // The radius is ordinary and just one coordinate of the centre is out of range, so a check of
    // the radius alone would let this circle through.
    CircleRecord fuzzed;  // the profile circle of a damaged sweep
    fuzzed.center = {7.3e-304, -2.7e154, 0};
    fuzzed.radius = 1;
    fuzzed.sweep = 2 * kPi;
    CircleRecord huge;
    huge.radius = far;
    huge.sweep = 2 * kPi;
    EllipseRecord wide;
    wide.major = far;
    EllipseRecord away;
    away.center = {0, 0, -far};
    // The maker is stored as a function, so each shape is built inside the loop under its own
    // trace. The lambdas capture the records above by reference, which therefore have to outlive
    // the table.
    struct Case {
        const char* what;
        std::function<OpResult()> make;
        bool made;
    };
    const Case cases[] = {
        {"segment",
         [&] {
             return makeSegment({0, 0, 0}, {far, 0, 0});
         },
         false},
        {"point",
         [&] {
             return makePointBody({0, far, 0});
         },
         false},
        {"polyline",
         [&] {
             return makePolylineWire(std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {0, 0, -far}}, false);
         },
         false},
        {"control point",
         [&] {
             BSplineRecord r = cubicRecord();
             r.poles[2].y = far;
             return makeBSplineEdge(r);
         },
         false},
        {"knot",
         [&] {
             BSplineRecord r = cubicRecord();
             // All four end knots are raised together. The list stays in rising order with its end
             // multiplicity intact, so the refusal can come from the size of the values and not
             // from a malformed record.
             for (int i = 4; i < 8; ++i)
                 r.knots[i] = 1e300;
             return makeBSplineEdge(r);
         },
         false},
        {"weight",
         [&] {
             BSplineRecord r = cubicRecord();
             r.rational = true;
             r.weights = {1, far, 1, 1};
             return makeBSplineEdge(r);
         },
         false},
        {"circle centre", [&] { return makeCircleEdge(fuzzed); }, false},
        {"circle radius", [&] { return makeCircleEdge(huge); }, false},
        {"ellipse radius", [&] { return makeEllipseEdge(wide); }, false},
        {"ellipse centre", [&] { return makeEllipseEdge(away); }, false},
        {"ellipse by axis",
         [&] {
             return makeEllipseEdge({far, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5, 0, 2 * kPi);
         },
         false},
        {"segment to the range",
         [&] {
             // The limit is inclusive: a coordinate of exactly kModelRange still makes a segment,
             // while twice that value is refused in the first case.
             return makeSegment({0, 0, 0}, {kModelRange, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpResult r = c.make();
        EXPECT_EQ(r.ok(), c.made) << r.outcome.message;
        // Looking for the phrase proves that the range check refused the input, and not some later
        // failure with a message of its own. Changing the wording of that message means changing
        // this line too.
        if (!c.made)
            EXPECT_NE(r.outcome.message.find("model's range"), std::string::npos) << r.outcome.message;
    }
}

// Every query of a B-spline edge agrees with OpenCASCADE asked directly.
TEST(GeomQuery, BSplineAgreesWithTheKernel) {
    auto edge = edgeOf(makeBSplineEdge(cubicRecord()));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->kind(), CurveKind::bspline);
    BRepAdaptor_Curve direct(edgeAt(*edge->body(), 0));
    for (double t : {0.0, 0.1, 0.5, 0.93, 1.0}) {
        Point3 p, d;
        ASSERT_TRUE(edge->evaluate(t, &p, &d));
        gp_Pnt q;
        gp_Vec v;
        // The edge takes a normalised t and the adaptor a native parameter, hence the mapping.
        // Derivatives are compared unscaled, which works because this curve's range is 0 .. 1; a
        // curve with another range would first need its derivative convention settled.
        direct.D1(direct.FirstParameter() + t * (direct.LastParameter() - direct.FirstParameter()), q, v);
        EXPECT_NEAR(dist(p, {q.X(), q.Y(), q.Z()}), 0.0, 1e-9);
        EXPECT_NEAR(dist(d, {v.X(), v.Y(), v.Z()}), 0.0, 1e-9);
    }
    const double whole = GCPnts_AbscissaPoint::Length(direct, 1e-10);
    EXPECT_NEAR(edge->totalLength(), whole, 1e-9);
    EXPECT_NEAR(edge->length(0.0, 1.0), whole, 1e-9);
    // The normalised bounds 0.2 and 0.7 go to the adaptor unchanged, again because the native
    // range is 0 .. 1.
    EXPECT_NEAR(edge->length(0.2, 0.7), GCPnts_AbscissaPoint::Length(direct, 0.2, 0.7, 1e-10), 1e-9);
    double t = -1;
    ASSERT_TRUE(edge->parameterAtLength(whole / 3, &t));
    // The parameter found is checked by measuring back to it, so the two queries must be inverses
    // of each other within 1e-8.
    EXPECT_NEAR(edge->length(0.0, t), whole / 3, 1e-8);
    // A length beyond the end still succeeds and gives exactly 1, and a length of 0 gives exactly
    // 0. Callers get a clamped parameter, not a failure.
    EXPECT_TRUE(edge->parameterAtLength(whole * 2, &t));
    EXPECT_EQ(t, 1.0);
    EXPECT_TRUE(edge->parameterAtLength(0.0, &t));
    EXPECT_EQ(t, 0.0);
}

TEST(GeomQuery, CircleCurvatureTangentsAndFacets) {
    auto circle = edgeOf(makeBSplineEdge(circleRecord(2.0)));
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->totalLength(), 4 * kPi, 1e-9);
    for (double t : {0.1, 0.37, 0.8}) {
        Point3 p, k;
        // The result is a vector and not a number. For radius 2 it is -p / 4: a point at distance
        // 2 gives length 2 / 4 = 1 / 2, which is 1 / r.
        ASSERT_TRUE(circle->curvature(t, &p, &k));
        EXPECT_NEAR(dist(p, {0, 0, 0}), 2.0, 1e-12);
        // Of length 1/r, pointing at the centre.
        EXPECT_NEAR(dist(k, {-p.x / 4, -p.y / 4, 0}), 0.0, 1e-9);
    }
    // From (4, 0, 0) the tangent points of a circle of radius 2 lie at 60 degrees.
    std::vector<Point3> touch;
    // The angle at the centre has cosine r / d = 2 / 4, hence 60 degrees and the points (1, sqrt
    // 3) and (1, -sqrt 3). Their order is left open, which is why the loop takes the absolute
    // value of y.
    ASSERT_EQ(circle->tangentPoints({4, 0, 0}, {0, 0, 1}, touch), 2);
    for (const Point3& p : touch) {
        EXPECT_NEAR(p.x, 1.0, 1e-9);
        EXPECT_NEAR(std::abs(p.y), std::sqrt(3.0), 1e-9);
    }
    // A point inside has none.
    EXPECT_EQ(circle->tangentPoints({0.5, 0, 0}, {0, 0, 1}, touch), 0);

    // The budget caps the number of points and wins over the chord height. A chord of 0 asks for
    // endless refinement, so there the budget alone ends the work.
    struct Case {
        double chord;
        int budget;
        int most;
    };
    for (const Case& c :
         {Case{0.05, 400, 400}, Case{0.001, 400, 400}, Case{0.001, 12, 12}, Case{0.0, 300, 300}}) {
        std::vector<Point3> points;
        ASSERT_TRUE(circle->facet({c.chord, c.budget, false}, points));
        EXPECT_LE(static_cast<int>(points.size()), c.most);
        EXPECT_GE(points.size(), 4u);
        for (const Point3& p : points)
            EXPECT_NEAR(dist(p, {0, 0, 0}), 2.0, 1e-9);
        // Chord heights hold within the tolerance the budget allowed.
        if (c.budget >= 300 && c.chord > 0) {
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                // The middle of a chord is where it lies farthest from the arc, so 2 minus its
                // distance from the centre is the chord height. A height of 0.001 takes about 100
                // equal chords, which fits a budget of 400 but not one of 12, so the small budget
                // is left out of this check.
                const Point3 mid{(points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2, 0};
                EXPECT_LE(2.0 - dist(mid, {0, 0, 0}), c.chord * 1.01);
            }
        }
    }
    // One faceting without a budget holds the chord on every span; a chord not above
    // 0 (or not finite) is refused rather than faceted without end.
    for (double chord : {0.05, 0.001}) {
        std::vector<Point3> points;
        // No budget is passed here, so the chord height alone decides how many points come out,
        // and it must hold on each span.
        ASSERT_TRUE(circle->facetOnce(chord, points));
        ASSERT_GE(points.size(), 4u);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Point3 mid{(points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2, 0};
            EXPECT_LE(2.0 - dist(mid, {0, 0, 0}), chord * 1.01);
        }
    }
    // The vector starts with a point in it to show that a refused call empties it. A caller that
    // ignores the result then sees no points instead of stale ones.
    std::vector<Point3> none{{1, 1, 1}};
    EXPECT_FALSE(circle->facetOnce(0.0, none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(circle->facetOnce(std::nan(""), none));

    std::vector<Point3> byLength;
    // With the flag set, the budget is met exactly and the points are spread by length. Nine
    // points on a closed curve make 8 spans of 45 degrees, so each chord is 2 * 2 * sin(22.5
    // degrees) = 1.5307.
    ASSERT_TRUE(circle->facet({0.05, 9, true}, byLength));
    ASSERT_EQ(byLength.size(), 9u);
    for (std::size_t i = 0; i + 1 < byLength.size(); ++i)
        EXPECT_NEAR(dist(byLength[i], byLength[i + 1]), 2 * 2 * std::sin(kPi / 8), 1e-6);
}

TEST(GeomQuery, ClosestPointsInsideAtTheEndsAndOnTheExtension) {
    auto line = edgeOf(makeSegment({0, 0, 0}, {4, 0, 0}));
    auto cubic = edgeOf(makeBSplineEdge(cubicRecord()));
    ASSERT_TRUE(line && cubic);
    struct Case {
        const CurveEdge* curve;
        Point3 from;
        // A value of -1 marks the cases whose foot has no simple closed form. For these the test
        // asks just that the parameter falls outside 0 .. 1.
        double t;  // normalised parameter of the foot
        bool extension;
    };
    // On the line of length 4 the foot of (6, 1, 0) is at x = 6, so t = 6 / 4 = 1.5 on the
    // extension. The point (4, 5, 0) has its foot exactly on the end, t = 1, and that still counts
    // as part of the edge.
    const Case cases[] = {
        {line.get(), {1, 3, 0}, 0.25, false},     {line.get(), {6, 1, 0}, 1.5, true},
        {line.get(), {-2, 1, 0}, -0.5, true},     {line.get(), {4, 5, 0}, 1.0, false},
        {cubic.get(), {3.5, 0.01, 0}, -1, true},   // beyond the end: on the cubic's extension
        {cubic.get(), {-0.5, -0.3, 0}, -1, true},  // before the start
    };
    for (const Case& c : cases) {
        CurveFoot foot;
        ASSERT_TRUE(c.curve->closestPoint(c.from, foot));
        EXPECT_EQ(foot.onExtension, c.extension);
        // The foot reports the curve's native parameter, which on a segment is a length. It has to
        // be normalised before it can be compared with t.
        const double t = c.curve->toNormalised(foot.parameter);
        // The bound sits between the marker -1 and the smallest real value in the table, -0.5. A
        // new case with t below -0.9 would be taken for a marker.
        if (c.t >= -0.9) {
            EXPECT_NEAR(t, c.t, 1e-9);
        } else {
            EXPECT_TRUE(t < 0.0 || t > 1.0);
        }
        // The foot is perpendicular.
        const Point3 r{c.from.x - foot.point.x, c.from.y - foot.point.y, c.from.z - foot.point.z};
        // At an end of the edge the nearest point need not be square to the curve, so only feet
        // inside the edge or on its extension are checked.
        if (c.extension || (c.t > 0 && c.t < 1)) {
            EXPECT_NEAR(r.x * foot.derivative.x + r.y * foot.derivative.y, 0.0, 1e-7);
        }
    }
    // A full circle edge never runs onto an extension and answers within its period.
    const gp_Circ circ(gp::XOY(), 1.0);
    // The ring is made from a true circle because circleRecord gives a clamped B-spline, while
    // this part is about an edge with a periodic curve.
    const BodyPtr ring = makeBody(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circ).Edge()).Wire());
    auto periodic = CurveEdge::make(ring);
    ASSERT_TRUE(periodic);
    EXPECT_TRUE(periodic->periodic());
    CurveFoot foot;
    ASSERT_TRUE(periodic->closestPoint({0.1, -3, 0}, foot));
    EXPECT_FALSE(foot.onExtension);
    // atan2 gives about -1.5375 here. Adding a turn gives 4.7457, the value within 0 .. 2 pi that
    // the query must answer with.
    EXPECT_NEAR(foot.parameter, 2 * kPi + std::atan2(-3, 0.1), 1e-9);
}

TEST(GeomOps, SplitOffsetProjectTransformReverse) {
    auto circle = edgeOf(makeBSplineEdge(circleRecord(2.0)));
    auto cubic = edgeOf(makeBSplineEdge(cubicRecord()));
    ASSERT_TRUE(circle && cubic);

    std::vector<BodyPtr> pieces;
    // The given point is not on the curve, which passes x = 1.5 at y = 0.375. The cut is made on
    // the curve itself, as the lengths adding up to the whole and the shared end point show.
    ASSERT_TRUE(splitCurve(*cubic, {1.5, 0.3, 0}, pieces).ok());
    ASSERT_EQ(pieces.size(), 2u);
    auto a = CurveEdge::make(pieces[0]);
    auto b = CurveEdge::make(pieces[1]);
    EXPECT_NEAR(a->totalLength() + b->totalLength(), cubic->totalLength(), 1e-9);
    Point3 join1, join2;
    a->evaluate(1, &join1, nullptr);
    b->evaluate(0, &join2, nullptr);
    EXPECT_NEAR(dist(join1, join2), 0.0, 1e-12);
    // A split at an end of the curve is no error, but there is nothing to divide: the call
    // succeeds and clears the two pieces left from before. Callers must expect an empty list.
    EXPECT_TRUE(splitCurve(*cubic, {3, 0, 0}, pieces).ok());
    EXPECT_TRUE(pieces.empty());

    // Tangent x normal points outwards on a counter-clockwise circle: +d grows it.
    for (double d : {0.5, -0.5}) {
        auto off = edgeOf(offsetCurve(*circle, {0, 0, 1}, d));
        ASSERT_TRUE(off);
        EXPECT_NEAR(off->totalLength(), 2 * kPi * (2 + d), 1e-6);
    }
    // The offset of an exact arc is an exact arc about the same centre; the other side
    // of the plane turns it round, and an inward offset by the radius or more leaves none.
    CircleRecord quarter;
    quarter.radius = 6;
    quarter.sweep = kPi / 2;
    auto arc = edgeOf(makeCircleEdge(quarter));
    ASSERT_TRUE(arc);
    for (double d : {1.0, -1.0}) {
        for (double up : {1.0, -1.0}) {
            auto off = edgeOf(offsetCurve(*arc, {0, 0, up}, d));
            ASSERT_TRUE(off);
            EXPECT_EQ(off->kind(), CurveKind::circle);
            // Flipping the plane's normal flips the meaning of the distance: up = -1 with d = 1
            // shrinks the radius to 5, and with d = -1 grows it to 7.
            const double radius = 6 + up * d;
            EXPECT_NEAR(off->totalLength(), radius * kPi / 2, 1e-12);
            Point3 start;
            off->evaluate(0, &start, nullptr);
            EXPECT_NEAR(dist(start, {radius, 0, 0}), 0.0, 1e-12);
        }
    }
    // An inward offset of 6 on a radius of 6 would leave radius 0, so the limit itself is already
    // refused.
    EXPECT_FALSE(offsetCurve(*arc, {0, 0, 1}, -6.0).ok());
    // A line moves square to itself and stays a line.
    auto straight = edgeOf(makeSegment({0, 0, 0}, {10, 0, 0}));
    ASSERT_TRUE(straight);
    auto shifted = edgeOf(offsetCurve(*straight, {0, 0, 1}, 1.5));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->kind(), CurveKind::line);
    Point3 start, end;
    shifted->evaluate(0, &start, nullptr);
    shifted->evaluate(1, &end, nullptr);
    // Tangent x normal is x cross z = -y, so a positive distance moves this segment to y = -1.5.
    EXPECT_NEAR(dist(start, {0, -1.5, 0}), 0.0, 1e-12);
    EXPECT_NEAR(dist(end, {10, -1.5, 0}), 0.0, 1e-12);
    EXPECT_FALSE(offsetCurve(*circle, {1, 0, 0}, 0.5).ok());  // not in that plane

    auto projected = edgeOf(projectCurveToPlane(*circle, {0, 0, 5}, {0, 1, 1}));
    ASSERT_TRUE(projected);
    Point3 p;
    projected->evaluate(0.3, &p, nullptr);
    // The plane passes through (0, 0, 5) with normal (0, 1, 1), so its points satisfy y + z = 5.
    // The normal is passed without being of unit length.
    EXPECT_NEAR(p.y + p.z, 5.0, 1e-9);
    auto line = edgeOf(makeSegment({1, 1, 0}, {1, 1, 3}));
    // The segment runs along the plane's normal and would shrink to a single point, which makes no
    // edge.
    EXPECT_FALSE(projectCurveToPlane(*line, {0, 0, 0}, {0, 0, 1}).ok());

    Matrix34 stretch;
    stretch.m[0][0] = 3.0;  // x three times, y as it is
    auto ellipse = edgeOf(transformCurve(*circle, stretch));
    ASSERT_TRUE(ellipse);
    for (double t : {0.0, 0.2, 0.65}) {
        ellipse->evaluate(t, &p, nullptr);
        // Tripling x turns the radius 2 into half axes of 6 and 2, hence the divisors 36 and 4. An
        // uneven scale cannot keep a circle, so the curve's shape itself must change.
        EXPECT_NEAR(p.x * p.x / 36 + p.y * p.y / 4, 1.0, 1e-9);
    }

    auto reversed = edgeOf(reverseCurve(*cubic));
    ASSERT_TRUE(reversed);
    for (double t : {0.0, 0.3, 1.0}) {
        Point3 q;
        cubic->evaluate(t, &p, nullptr);
        reversed->evaluate(1 - t, &q, nullptr);
        EXPECT_NEAR(dist(p, q), 0.0, 1e-12);
    }

    BSplineRecord data;
    double lo = 0, hi = 0;
    ASSERT_TRUE(line->bsplineData(data, &lo, &hi));
    EXPECT_EQ(data.degree, 1);
    ASSERT_TRUE(circle->bsplineData(data, &lo, &hi));
    EXPECT_TRUE(data.rational);
    // The data read from an edge must be fit to be fed back to the maker; the length of the
    // rebuilt curve shows that the weights survived the round trip.
    auto again = edgeOf(makeBSplineEdge(data));
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->totalLength(), 4 * kPi, 1e-9);
}

}  // namespace
}  // namespace tvk::geom

namespace tvk::geom {
namespace {

TEST(GeomAnalytic, CircleAndEllipseEdgesAreExactAndChecked) {
    CircleRecord arc;
    arc.center = {1, 2, 3};
    arc.normal = {0, 0, 2};
    // Removing the part along the normal leaves (0, 1, 0), so the arc starts at (1, 2 + 2, 3). A
    // quarter turn about +z then leads to (-1, 2, 3). The normal of length 2 must not scale
    // anything.
    arc.xAxis = {0, 1, 0.5};  // made square to the normal
    arc.radius = 2;
    arc.sweep = kPi / 2;
    const auto a = edgeOf(makeCircleEdge(arc));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind(), CurveKind::circle);
    Point3 p;
    a->evaluate(0, &p, nullptr);
    EXPECT_LT(dist(p, {1, 4, 3}), 1e-12);
    a->evaluate(1, &p, nullptr);
    EXPECT_LT(dist(p, {-1, 2, 3}), 1e-12);
    CircleRecord back;
    ASSERT_TRUE(a->circleData(back));
    EXPECT_NEAR(back.sweep, kPi / 2, 1e-12);
    arc.sweep = 2 * kPi;
    const auto full = edgeOf(makeCircleEdge(arc));
    ASSERT_NE(full, nullptr);
    // Sweeping the whole turn makes the edge periodic, which is what the closest-point query uses
    // to stay off extensions.
    EXPECT_TRUE(full->periodic());
    EXPECT_NEAR(full->totalLength(), 4 * kPi, 1e-9);

    EllipseRecord e;
    e.major = 3;
    e.minor = 1;
    e.full = false;
    e.first = 0;
    e.last = kPi;
    const auto half = edgeOf(makeEllipseEdge(e));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->kind(), CurveKind::ellipse);
    // Half of the range 0 .. pi is pi / 2, the tip of the minor axis, hence (0, 1, 0).
    half->evaluate(0.5, &p, nullptr);
    EXPECT_LT(dist(p, {0, 1, 0}), 1e-12);
    EllipseRecord again;
    ASSERT_TRUE(half->ellipseData(again));
    EXPECT_FALSE(again.full);
    EXPECT_DOUBLE_EQ(again.minor, 1);

    // Records that make no curve are refused with a message.
    struct Refused {
        const char* what;
        OpResult result;
    };
    // Each copy starts from a valid record and has one field spoiled, so a refusal points to that
    // field. The order matters: arc already has its whole-turn sweep when it is copied.
    CircleRecord noNormal = arc, tiny = arc, along = arc, empty = arc;
    noNormal.normal = {0, 0, 0};
    tiny.radius = 1e-8;
    along.xAxis = {0, 0, 5};
    empty.sweep = 0;
    EllipseRecord swapped = e, flat = e, backwards = e;
    // Unlike makeEllipseEdge with a ratio, the record form insists that major is not the smaller
    // half axis; 0.5 against a minor of 1 is refused, not swapped.
    swapped.major = 0.5;
    flat.minor = 1e-7;
    backwards.last = -1;
    const Refused refused[] = {
        {"no normal", makeCircleEdge(noNormal)},          {"tiny", makeCircleEdge(tiny)},
        {"axis along the normal", makeCircleEdge(along)}, {"no sweep", makeCircleEdge(empty)},
        {"minor above major", makeEllipseEdge(swapped)},  {"flat", makeEllipseEdge(flat)},
        {"no range", makeEllipseEdge(backwards)},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(r.result.ok()) << r.what;
        EXPECT_FALSE(r.result.outcome.message.empty()) << r.what;
    }
}

TEST(GeomMeet, WhereCurvesCrossTouchOverlapOrMiss) {
    CircleRecord unit;
    unit.sweep = 2 * kPi;
    const auto circle = edgeOf(makeCircleEdge(unit));
    struct Case {
        const char* what;
        Point3 a, b;
        std::vector<Point3> met;
    };
    // A tangent line must give one point and not two nearly equal ones, and a segment that ends on
    // the circle still meets it. In the last case the segment pierces the plane at (0.6, 0.8),
    // which is on the circle since 0.36 + 0.64 = 1.
    const Case cases[] = {
        {"crossing", {-2, 0, 0}, {2, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}},
        {"touching", {-2, 1, 0}, {2, 1, 0}, {{0, 1, 0}}},
        {"missing", {-2, 1.5, 0}, {2, 1.5, 0}, {}},
        {"ending on it", {0, 0, 0}, {0, 1, 0}, {{0, 1, 0}}},
        {"off its plane", {0.6, 0.8, -1}, {0.6, 0.8, 1}, {{0.6, 0.8, 0}}},
    };
    for (const Case& c : cases) {
        const auto line = edgeOf(makeSegment(c.a, c.b));
        std::vector<Point3> met;
        ASSERT_TRUE(intersectCurves(*line, *circle, 1e-6, met).ok()) << c.what;
        ASSERT_EQ(met.size(), c.met.size()) << c.what;
        // Points are compared by index, so the order counts too: the expected ones are listed in
        // the direction in which the line runs.
        for (std::size_t i = 0; i < met.size(); ++i)
            EXPECT_LT(dist(met[i], c.met[i]), 1e-7) << c.what;
    }
    // Segments along one line meet at the ends of their common stretch; parallel ones nowhere.
    const auto a = edgeOf(makeSegment({0, 0, 0}, {2, 0, 0}));
    const auto b = edgeOf(makeSegment({1, 0, 0}, {3, 0, 0}));
    const auto c = edgeOf(makeSegment({0, 1, 0}, {2, 1, 0}));
    std::vector<Point3> met;
    ASSERT_TRUE(intersectCurves(*a, *b, 1e-6, met).ok());
    // The overlap is the stretch from x = 1 to x = 2. It holds endless common points, and its two
    // ends stand for it.
    ASSERT_EQ(met.size(), 2u);
    EXPECT_LT(dist(met[0], {1, 0, 0}), 1e-9);
    EXPECT_LT(dist(met[1], {2, 0, 0}), 1e-9);
    ASSERT_TRUE(intersectCurves(*a, *c, 1e-6, met).ok());
    EXPECT_TRUE(met.empty());
}

TEST(GeomMeet, CircleTouchingThreeCurves) {
    // Two lines and a circle: the circle of radius 1 in the corner of the axes that
    // touches the unit circle about (3, 3) from outside.
    const auto x = edgeOf(makeSegment({-1, 0, 0}, {6, 0, 0}));
    const auto y = edgeOf(makeSegment({0, -1, 0}, {0, 6, 0}));
    CircleRecord ring;
    ring.center = {3, 3, 0};
    ring.sweep = 2 * kPi;
    const auto r = edgeOf(makeCircleEdge(ring));
    const CurveEdge* curves[3] = {x.get(), y.get(), r.get()};
    // Several circles touch the same three curves, so the picks matter. They lie near the wanted
    // touch points; the third is close to the ring's near side, at 3 - 1 / sqrt 2 = 2.293 in x and
    // y.
    const Point3 picks[3] = {{1, 0, 0}, {0, 1, 0}, {2.3, 2.3, 0}};
    TangentCircle found;
    ASSERT_TRUE(circleTangentToThree(curves, picks, found).ok());
    // The centre (c, c) lies c from both axes and c + 1 from (3, 3): sqrt 2 (3 - c) = c + 1.
    const double c = found.center.x;
    EXPECT_NEAR(found.center.y, c, 1e-9);
    EXPECT_NEAR(found.radius, c, 1e-9);
    // Solving for c gives (3 sqrt 2 - 1) / (sqrt 2 + 1) = 1.343, which is both the radius and each
    // coordinate of the centre. The other tangent circles of these curves do not satisfy this
    // equation.
    EXPECT_NEAR(std::sqrt(2.0) * (3 - c), c + 1, 1e-9);
    EXPECT_NEAR(std::abs(found.normal.z), 1, 1e-12);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(dist(found.touch[k], found.center), found.radius, 1e-9);
}

}  // namespace
}  // namespace tvk::geom

namespace tvk::geom {
namespace {

// A conic is the rational quadratic whose shoulder lies at rho of the way from the
// chord's middle to the corner; three points make the kernel's own arc; the
// arc-length copy runs at unit speed; refused input says why.
TEST(GeomConics, ConicsArcsAndArcLengthCopies) {
    const Point3 a{2, 0, 0}, corner{2, 2, 0}, b{0, 2, 0};
    // The list runs from nearly flat to nearly at the corner. In between are the circle value sqrt
    // 2 - 1 and 0.5, the parabola.
    for (double rho : {0.001, 0.25, std::sqrt(2.0) - 1.0, 0.5, 0.75, 0.999}) {
        const auto conic = edgeOf(makeConicEdge(a, corner, b, rho));
        ASSERT_NE(conic, nullptr);
        // The reference: the same Bezier asked of the kernel directly.
        TColgp_Array1OfPnt poles(1, 3);
        poles.SetValue(1, gp_Pnt(2, 0, 0));
        poles.SetValue(2, gp_Pnt(2, 2, 0));
        poles.SetValue(3, gp_Pnt(0, 2, 0));
        TColStd_Array1OfReal weights(1, 3);
        weights.SetValue(1, 1);
        // This weight places the shoulder at rho: 0.5 gives weight 1, a plain quadratic, and sqrt
        // 2 - 1 gives 0.7071, the weight of a quarter circle.
        weights.SetValue(2, rho / (1 - rho));
        weights.SetValue(3, 1);
        TColStd_Array1OfReal knots(1, 2);
        knots.SetValue(1, 0);
        knots.SetValue(2, 1);
        TColStd_Array1OfInteger mults(1, 2);
        // Multiplicity 3 at both ends, degree plus one, makes the B-spline a single Bezier span
        // through the first and last poles.
        mults.SetValue(1, 3);
        mults.SetValue(2, 3);
        Geom_BSplineCurve reference(poles, weights, knots, mults, 2);
        Point3 p;
        for (double t : {0.0, 0.3, 0.5, 1.0}) {
            conic->evaluate(t, &p, nullptr);
            const gp_Pnt q = reference.Value(t);
            EXPECT_LT(dist(p, {q.X(), q.Y(), q.Z()}), 1e-9) << rho;
        }
        conic->evaluate(0.5, &p, nullptr);
        // The chord's middle is (1, 1, 0) and the corner sqrt 2 away, so for rho = 0.25 the
        // shoulder must lie 0.3536 from the middle.
        EXPECT_NEAR(dist(p, {1, 1, 0}), rho * dist({1, 1, 0}, corner), 1e-9) << rho;
    }
    // rho = sqrt(2) - 1 in a square's corner is the exact quarter circle.
    const auto quarter = edgeOf(makeConicEdge(a, corner, b, std::sqrt(2.0) - 1.0));
    for (double t : {0.1, 0.4, 0.7}) {
        Point3 p;
        quarter->evaluate(t, &p, nullptr);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-12);
    }

    const auto arc = edgeOf(makeArcThroughPoints({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->kind(), CurveKind::circle);
    GC_MakeArcOfCircle direct(gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(-1, 0, 0));
    for (double t : {0.0, 0.5, 1.0}) {
        Point3 p;
        arc->evaluate(t, &p, nullptr);
        const gp_Pnt q =
            direct.Value()->Value(direct.Value()->FirstParameter() +
                                  t * (direct.Value()->LastParameter() - direct.Value()->FirstParameter()));
        EXPECT_LT(dist(p, {q.X(), q.Y(), q.Z()}), 1e-9);
    }

    // The arc-length copy of a cubic: equal parameter steps cover equal lengths.
    const auto cubic = edgeOf(makeBSplineEdge(cubicRecord()));
    const auto even = edgeOf(arcLengthEdge(*cubic, 0.001));
    ASSERT_NE(even, nullptr);
    EXPECT_NEAR(even->first(), 0.0, 1e-12);
    // The copy's own parameter is a length: it starts at 0 and ends at the length of the source
    // curve, within the tolerance of the fit.
    EXPECT_NEAR(even->last(), cubic->totalLength(), 1e-3);
    for (double t : {0.25, 0.5, 0.75})
        EXPECT_NEAR(even->length(0, t), t * even->totalLength(), 2e-3) << t;
    Point3 end;
    even->evaluate(1.0, &end, nullptr);
    EXPECT_LT(dist(end, {3, 0, 0}), 1e-3);

    struct Refused {
        const char* what;
        OpResult result;
    };
    // Both ends of the rho range are excluded: 0 would give the middle pole no weight, and at 1
    // the weight rho / (1 - rho) has no finite value. A corner on the chord or three points on a
    // line define no plane for the curve.
    const Refused refused[] = {
        {"rho 0", makeConicEdge(a, corner, b, 0.0)},
        {"rho 1", makeConicEdge(a, corner, b, 1.0)},
        {"ends coincide", makeConicEdge(a, corner, a, 0.5)},
        {"corner on the chord", makeConicEdge(a, {1, 1, 0}, b, 0.5)},
        {"not a number", makeConicEdge(a, {std::nan(""), 0, 0}, b, 0.5)},
        {"collinear arc", makeArcThroughPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2})},
        {"no tolerance", arcLengthEdge(*cubic, 0.0)},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(r.result.ok()) << r.what;
        EXPECT_FALSE(r.result.outcome.message.empty()) << r.what;
    }
}

// Edges are built with the shape builder directly in the ordinary cases; each
// must be the edge the general edge maker gives for the same curve and range:
// the same curve, range, tolerances, vertices (their points, tolerances,
// orientations and parameters) and closedness. Periodic ranges outside the
// first period, closed curves and reversed or out-of-range parameters included.
TEST(GeomMake, PlainEdgesAreTheGeneralMakersEdges) {
    const gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    const Handle(Geom_Curve) circle = new Geom_Circle(frame, 2.0);
    const Handle(Geom_Curve) ellipse = new Geom_Ellipse(frame, 3.0, 1.5);
    const Handle(Geom_Curve) cubic = toGeomBSpline(cubicRecord(), nullptr);
    const Handle(Geom_Curve) loop = toGeomBSpline(circleRecord(2.0), nullptr);
    const Handle(Geom_Curve) line = new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0));
    struct Case {
        const char* what;
        Handle(Geom_Curve) curve;
        double a, b;
    };
    // 7.0 .. 8.5 lies wholly past the first turn, which ends at 6.283, and -1.0 starts before it.
    // The closed B-spline meets itself without being periodic, so its ends have to be recognised
    // by their points.
    const Case cases[] = {
        {"arc", circle, 0.3, 2.0},
        {"full circle", circle, 0.0, 2 * kPi},
        {"arc past a period", circle, 7.0, 8.5},
        {"ellipse arc", ellipse, -1.0, 1.0},
        {"full ellipse", ellipse, 0.0, 2 * kPi},
        {"whole cubic", cubic, 0.0, 1.0},
        {"part of a cubic", cubic, 0.25, 0.75},
        {"closed B-spline", loop, 0.0, 1.0},
        {"line piece", line, -2.0, 5.0},
    };
    const auto same = [](const TopoDS_Edge& ours, const TopoDS_Edge& theirs, const std::string& what) {
        double f1 = 0, l1 = 0, f2 = 0, l2 = 0;
        const Handle(Geom_Curve) c1 = BRep_Tool::Curve(ours, f1, l1);
        const Handle(Geom_Curve) c2 = BRep_Tool::Curve(theirs, f2, l2);
        // Handles compare by identity, so both edges must refer to the very same curve object and
        // not to an equal copy.
        EXPECT_EQ(c1, c2) << what;
        EXPECT_EQ(f1, f2) << what;
        EXPECT_EQ(l1, l2) << what;
        EXPECT_EQ(BRep_Tool::Tolerance(ours), BRep_Tool::Tolerance(theirs)) << what;
        EXPECT_EQ(BRep_Tool::Degenerated(ours), BRep_Tool::Degenerated(theirs)) << what;
        EXPECT_EQ(ours.Orientation(), theirs.Orientation()) << what;
        TopoDS_Vertex a1, b1, a2, b2;
        TopExp::Vertices(ours, a1, b1);
        TopExp::Vertices(theirs, a2, b2);
        ASSERT_FALSE(a1.IsNull() || b1.IsNull()) << what;
        // On a closed curve both ends must be one shared vertex, on an open one two. Each maker
        // has its own vertex objects, so only this pattern can be compared.
        EXPECT_EQ(a1.IsSame(b1), a2.IsSame(b2)) << what;
        const std::pair<TopoDS_Vertex, TopoDS_Vertex> ends[] = {{a1, a2}, {b1, b2}};
        for (const auto& [v1, v2] : ends) {
            EXPECT_EQ(v1.Orientation(), v2.Orientation()) << what;
            EXPECT_EQ(BRep_Tool::Tolerance(v1), BRep_Tool::Tolerance(v2)) << what;
            const gp_Pnt p1 = BRep_Tool::Pnt(v1), p2 = BRep_Tool::Pnt(v2);
            EXPECT_EQ(p1.X(), p2.X()) << what;
            EXPECT_EQ(p1.Y(), p2.Y()) << what;
            EXPECT_EQ(p1.Z(), p2.Z()) << what;
            // On a closed edge one vertex carries two parameters, told apart by its orientation.
            // Checking both ends therefore also checks that the range's start and end were not
            // exchanged.
            EXPECT_EQ(BRep_Tool::Parameter(v1, ours), BRep_Tool::Parameter(v2, theirs)) << what;
        }
    };
    for (const Case& c : cases) {
        const OpResult made = edgeBody(c.curve, c.a, c.b, c.what);
        ASSERT_TRUE(made.ok()) << c.what;
        BRepLib_MakeEdge general(c.curve, c.a, c.b);
        ASSERT_TRUE(general.IsDone()) << c.what;
        same(edgeAt(*made.body, 0), general.Edge(), c.what);
    }
    // What the general maker turns round or refuses goes to it as before.
    for (const Case& c : {Case{"reversed", cubic, 0.75, 0.25}, Case{"outside the curve", cubic, -0.5, 0.5},
                          Case{"no length", cubic, 0.5, 0.5}}) {
        BRepLib_MakeEdge general(c.curve, c.a, c.b);
        const OpResult made = edgeBody(c.curve, c.a, c.b, c.what);
        // The general maker's own verdict is the expected value, so the test does not fix which of
        // the three ranges are accepted. When one is, the edge must again match in full.
        ASSERT_EQ(made.ok(), general.IsDone()) << c.what;
        if (made.ok())
            same(edgeAt(*made.body, 0), general.Edge(), c.what);
    }
    // A segment: its vertices at the given start and where the line puts its length.
    const Point3 a{1, 2, 3}, b{4, -2, 3.5};
    const OpResult segment = makeSegment(a, b);
    ASSERT_TRUE(segment.ok());
    const gp_Pnt p(a.x, a.y, a.z), q(b.x, b.y, b.z);
    const gp_Lin axis(p, gp_Dir(gp_Vec(p, q)));
    double first = 0, last = 0;
    const Handle(Geom_Curve) made = BRep_Tool::Curve(edgeAt(*segment.body, 0), first, last);
    // The end point is computed by walking the length along the line rather than taken from b,
    // since normalising the direction rounds and the two may differ in the last digits. The curve
    // is read from the segment itself, so that the identity check on the handles can hold.
    BRepLib_MakeEdge general(made, p, ElCLib::Value(p.Distance(q), axis), 0.0, p.Distance(q));
    ASSERT_TRUE(general.IsDone());
    same(edgeAt(*segment.body, 0), general.Edge(), "segment");
}

// The whole B-spline under an edge that covers only part of it, against the
// trimmed data of the same edge.
TEST(GeomQuery, WholeAndTrimmedBSplineData) {
    const Handle(Geom_BSplineCurve) curve = toGeomBSpline(cubicRecord(), nullptr);
    const OpResult part = edgeBody(curve, 0.25, 0.75, "part");
    const auto edge = edgeOf(part);
    ASSERT_NE(edge, nullptr);
    BSplineRecord whole, trimmed;
    ASSERT_TRUE(edge->wholeBSplineData(whole));
    // The whole form ignores the edge's range: poles and knots must equal the source record
    // exactly, although the edge covers just 0.25 .. 0.75. The trimmed form below reports that
    // range instead.
    EXPECT_EQ(whole.poles, cubicRecord().poles);
    EXPECT_EQ(whole.knots, cubicRecord().knots);
    double first = 0, last = 0;
    ASSERT_TRUE(edge->bsplineData(trimmed, &first, &last));
    EXPECT_DOUBLE_EQ(first, 0.25);
    EXPECT_DOUBLE_EQ(last, 0.75);
    // A line has no B-spline of its own: the whole form is its converted piece.
    const auto line = edgeOf(makeSegment({0, 0, 0}, {2, 0, 0}));
    ASSERT_TRUE(line->wholeBSplineData(whole));
    EXPECT_EQ(whole.degree, 1);
    EXPECT_EQ(whole.poles.size(), 2u);
}

}  // namespace
}  // namespace tvk::geom
