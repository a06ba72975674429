// Skins through sections, along a guide, and lofts between faces: solids of the expected
// volume capped by planar faces, open sheets when asked, the test seam, and refusals of
// what cannot be skinned.
#include "platform/kernel/sweeps/skins.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::volumeOf;
constexpr double pi = std::numbers::pi;

BodyPtr circle(double z, double r, double nz = 1) {
    geom::CircleRecord c;
    c.center = {0, 0, z};
    c.normal = {0, 0, nz};
    c.radius = r;
    c.sweep = 2 * pi;
    OpResult e = geom::makeCircleEdge(c);
    EXPECT_TRUE(e.ok()) << e.outcome.message;
    return e.body;
}

BodyPtr square(double z, double half) {
    OpResult w = geom::makePolylineWire(
        std::vector<Point3>{
            {-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}, {-half, -half, z}},
        true);
    EXPECT_TRUE(w.ok()) << w.outcome.message;
    return w.body;
}

int planarFaces(const Body& body) {
    int n = 0;
    for (int f = 0; f < body.faceCount(); ++f)
        n += geom::faceSurfaceKind(body, f) == geom::SurfaceKind::plane;
    return n;
}

TEST(Skins, TwoCirclesMakeACappedCylinder) {
    const std::vector<BodyPtr> sections{circle(0, 1), circle(3, 1)};
    OpResult r = skinWires(sections, {});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_EQ(r.body->kind(), BodyKind::solid);
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_NEAR(volumeOf(*r.body), pi * 3, 1e-3);
    EXPECT_EQ(planarFaces(*r.body), 2);
    EXPECT_TRUE(
        std::all_of(r.body->faceIds().begin(), r.body->faceIds().end(), [](Id id) { return id == kNoId; }));
}

TEST(Skins, SolidsFaceOutwardWhicheverWayTheSectionsRunAndTurn) {
    struct Case {
        const char* name;
        std::vector<BodyPtr> sections;
    } cases[] = {
        {"upwards, turning counter-clockwise", {circle(0, 1), circle(2, 1.5), circle(4, 1)}},
        {"downwards", {circle(4, 1), circle(2, 1.5), circle(0, 1)}},
        {"turning clockwise", {circle(0, 1, -1), circle(2, 1.5, -1), circle(4, 1, -1)}},
        {"downwards and clockwise", {circle(4, 1, -1), circle(2, 1.5, -1), circle(0, 1, -1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpResult r = skinWires(c.sections, {});
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_GT(volumeOf(*r.body), 4 * pi);
        EXPECT_TRUE(test::isValid(*r.body));
    }
}

TEST(Skins, ManySectionsAndAnOpenSheet) {
    std::vector<BodyPtr> sections;
    for (int i = 0; i < 50; ++i)
        sections.push_back(circle(i * 0.2, 1.0 + 0.3 * std::sin(i * 0.3)));
    OpResult solid = skinWires(sections, {});
    ASSERT_TRUE(solid.ok()) << solid.outcome.message;
    EXPECT_TRUE(test::isValid(*solid.body));
    EXPECT_GT(volumeOf(*solid.body), 0.0);

    SkinOptions open;
    open.solid = false;
    OpResult sheet = skinWires(std::vector<BodyPtr>{square(0, 1), square(2, 1)}, open);
    ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
    EXPECT_EQ(sheet.body->kind(), BodyKind::sheet);
    EXPECT_EQ(sheet.body->faceCount(), 4);
}

TEST(Skins, TrianglesJoinedFromSegmentsSkinIntoAPrism) {
    // Each section a closed chain of three segments joined end to end: the skin's
    // side faces meet the end faces on the shared vertices.
    auto triangle = [](double z) {
        const Point3 p[3] = {{0, 0, z}, {4, 0, z}, {0, 3, z}};
        std::vector<BodyPtr> legs;
        for (int i = 0; i < 3; ++i)
            legs.push_back(geom::makeSegment(p[i], p[(i + 1) % 3]).body);
        return joinPathWire(legs).body;
    };
    const std::vector<BodyPtr> sections = {triangle(0), triangle(1), triangle(2)};
    for (const BodyPtr& s : sections)
        ASSERT_TRUE(s && s->vertexCount() == 3);
    const OpResult prism = skinWires(sections, {});
    ASSERT_TRUE(prism.ok()) << prism.outcome.message;
    EXPECT_TRUE(test::isValid(*prism.body));
    EXPECT_EQ(prism.body->faceCount(), 5);
    EXPECT_NEAR(volumeOf(*prism.body), 12.0, 1e-6);
}

// Sections of segments given one at a time: the same sheet as the skin of their
// chain wires, and a section that is not given, a chain that does not join and too
// few sections refused with their reasons.
TEST(Skins, SegmentChainsGivenOneAtATimeSkinAsTheirChainWires) {
    auto triangle = [](size_t k, std::span<Point3> from, std::span<Point3> to) {
        const double z = static_cast<double>(k), grow = 1.0 + 0.25 * static_cast<double>(k * k);
        const Point3 p[3] = {{0, 0, z}, {4 * grow, 0, z}, {0, 3, z}};
        for (size_t i = 0; i < 3; ++i) {
            from[i] = p[i];
            to[i] = p[(i + 1) % 3];
        }
        return true;
    };
    std::vector<BodyPtr> wires;
    for (size_t k = 0; k < 4; ++k) {
        std::vector<Point3> from(3), to(3);
        triangle(k, from, to);
        wires.push_back(geom::makeSegmentChain(from, to).body);
        ASSERT_TRUE(wires.back());
    }
    SkinOptions open;
    open.solid = false;
    const OpResult direct = skinSegmentChains(4, 3, triangle, open);
    const OpResult joined = skinWires(wires, open);
    ASSERT_TRUE(direct.ok()) << direct.outcome.message;
    ASSERT_TRUE(joined.ok()) << joined.outcome.message;
    EXPECT_TRUE(test::isValid(*direct.body));
    EXPECT_EQ(direct.body->faceCount(), 3);
    EXPECT_EQ(direct.body->faceCount(), joined.body->faceCount());
    EXPECT_EQ(direct.body->edgeCount(), joined.body->edgeCount());
    double a = 0, b = 0;
    ASSERT_TRUE(area(*direct.body, a) && area(*joined.body, b));
    EXPECT_NEAR(a, b, 1e-9 * b);

    auto noSecond = [&](size_t k, std::span<Point3> from, std::span<Point3> to) {
        return k != 1 && triangle(k, from, to);
    };
    auto broken = [&](size_t k, std::span<Point3> from, std::span<Point3> to) {
        triangle(k, from, to);
        if (k == 2)
            from[1] = {9, 9, 9};
        return true;
    };
    struct Refusal {
        const char* name;
        size_t sections;
        SegmentChainSection section;
        Code code;
        Fault fault;
        const char* says;
    } refusals[] = {
        {"a section not given", 4, noSecond, Code::invalidArgument, Fault::none, "section 2 was not given"},
        {"a chain that does not join", 4, broken, Code::invalidArgument, Fault::sectionNotChained,
         "section 3 is not one chain"},
        {"one section", 1, triangle, Code::invalidArgument, Fault::tooFewSections, "two sections or more"},
    };
    for (const Refusal& r : refusals) {
        const OpResult made = skinSegmentChains(r.sections, 3, r.section, open);
        EXPECT_EQ(made.outcome.code, r.code) << r.name;
        if (r.fault != Fault::none)
            EXPECT_EQ(made.outcome.fault, r.fault) << r.name;
        EXPECT_NE(made.outcome.message.find(r.says), std::string::npos)
            << r.name << ": " << made.outcome.message;
        EXPECT_FALSE(made.body) << r.name;
    }
}

TEST(Skins, TheApproximationToleranceIsScoped) {
    EXPECT_DOUBLE_EQ(skinTolerance(), 1e-6);
    std::vector<BodyPtr> sections;
    for (int i = 0; i < 21; ++i)
        sections.push_back(circle(i * 0.5, 1.0 + 0.3 * std::sin(i * 0.4)));
    const OpResult fine = skinWires(sections, {});
    ASSERT_TRUE(fine.ok()) << fine.outcome.message;
    {
        const SkinToleranceScope loose(1e-4);
        EXPECT_DOUBLE_EQ(skinTolerance(), 1e-4);
        {
            // Nothing or less than nothing keeps the kernel's own.
            const SkinToleranceScope none(0.0);
            EXPECT_DOUBLE_EQ(skinTolerance(), 1e-6);
        }
        EXPECT_DOUBLE_EQ(skinTolerance(), 1e-4);
        const OpResult coarse = skinWires(sections, {});
        ASSERT_TRUE(coarse.ok()) << coarse.outcome.message;
        EXPECT_TRUE(test::isValid(*coarse.body));
        EXPECT_EQ(coarse.body->faceCount(), fine.body->faceCount());
        EXPECT_NEAR(volumeOf(*coarse.body), volumeOf(*fine.body), 1e-3 * volumeOf(*fine.body));
    }
    EXPECT_DOUBLE_EQ(skinTolerance(), 1e-6);
}

// A square of half side `half` about (0, 0, z), tilted about the x axis by `angle`.
BodyPtr tiltedSquare(double z, double half, double angle) {
    std::vector<Point3> corners;
    for (const auto& [x, y] :
         {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}})
        corners.push_back({x, y * std::cos(angle), z + y * std::sin(angle)});
    OpResult w = geom::makePolylineWire(corners, true);
    EXPECT_TRUE(w.ok()) << w.outcome.message;
    return w.body;
}

// A solid capped on the open sheet's own end edges against the kernel's capping of
// the same sections: valid, facing outward, the same faces in the same order (the
// side faces, then the first end, then the last) and the same volume.
TEST(Skins, CapsOnTheSheetsOwnEndEdgesMatchTheKernelsCaps) {
    auto triangle = [](double z, double turn) {
        std::vector<BodyPtr> legs;
        Point3 p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = {2 * std::cos(turn + 2 * pi * i / 3), 2 * std::sin(turn + 2 * pi * i / 3), z};
        for (int i = 0; i < 3; ++i)
            legs.push_back(geom::makeSegment(p[i], p[(i + 1) % 3]).body);
        return joinPathWire(legs).body;
    };
    struct Case {
        const char* name;
        std::vector<BodyPtr> sections;
        bool ruled = false;
    } cases[] = {
        {"upwards, turning counter-clockwise", {circle(0, 1), circle(2, 1.5), circle(4, 1)}},
        {"downwards", {circle(4, 1), circle(2, 1.5), circle(0, 1)}},
        {"turning clockwise", {circle(0, 1, -1), circle(2, 1.5, -1), circle(4, 1, -1)}},
        {"downwards and clockwise", {circle(4, 1, -1), circle(2, 1.5, -1), circle(0, 1, -1)}},
        {"joined triangles twisting", {triangle(0, 0), triangle(1, 0.2), triangle(2, 0.4), triangle(3, 0.6)}},
        {"squares tilting as they rise",
         {tiltedSquare(0, 1, 0), tiltedSquare(0.3, 1, 0.17), tiltedSquare(0.6, 1, 0.35),
          tiltedSquare(0.9, 1, 0.52)}},
        {"ruled squares", {square(0, 1), square(1, 1.5), square(2, 1)}, true},
        {"ruled squares downwards", {square(2, 1), square(1, 1.5), square(0, 1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinOptions kernel;
        kernel.ruled = c.ruled;
        SkinOptions own = kernel;
        own.capOwnEnds = true;
        const OpResult expected = skinWires(c.sections, kernel);
        const OpResult made = skinWires(c.sections, own);
        ASSERT_TRUE(expected.ok()) << expected.outcome.message;
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        EXPECT_EQ(made.body->kind(), BodyKind::solid);
        EXPECT_TRUE(isClosed(*made.body));
        EXPECT_TRUE(test::isValid(*made.body));
        const double volume = volumeOf(*made.body);
        EXPECT_GT(volume, 0.0);
        EXPECT_NEAR(volume, volumeOf(*expected.body), 1e-6 * volume);
        ASSERT_EQ(made.body->faceCount(), expected.body->faceCount());
        EXPECT_EQ(planarFaces(*made.body), planarFaces(*expected.body));
        for (int f = 0; f < made.body->faceCount(); ++f)
            EXPECT_EQ(geom::faceSurfaceKind(*made.body, f), geom::faceSurfaceKind(*expected.body, f)) << f;
    }
}

// Ends the sheet's edges cannot cap, as the kernel's capping cannot: an open section
// and an end that leaves its plane.
TEST(Skins, OpenOrWarpedEndsAreNotCappedOnTheSheetsEdges) {
    SkinOptions own;
    own.capOwnEnds = true;
    const OpResult corner =
        geom::makePolylineWire(std::vector<Point3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, false);
    const OpResult cornerTop =
        geom::makePolylineWire(std::vector<Point3>{{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}}, false);
    ASSERT_TRUE(corner.ok() && cornerTop.ok());
    EXPECT_EQ(skinWires(std::vector<BodyPtr>{corner.body, cornerTop.body}, own).outcome.code, Code::failed);
    const OpResult warped = geom::makePolylineWire(
        std::vector<Point3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0.5}, {-1, 1, 0}, {-1, -1, 0}}, true);
    ASSERT_TRUE(warped.ok());
    EXPECT_EQ(skinWires(std::vector<BodyPtr>{warped.body, square(2, 1)}, own).outcome.code, Code::failed);
    // The same sections as a sheet are skinned.
    own.solid = false;
    EXPECT_TRUE(skinWires(std::vector<BodyPtr>{warped.body, square(2, 1)}, own).ok());
}

TEST(Skins, ASquareToACircleNeedsTheCompatibilityStep) {
    SkinOptions matched;
    matched.noTwist = true;
    OpResult r = skinWires(std::vector<BodyPtr>{square(0, 1), circle(2, 1)}, matched);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_GT(volumeOf(*r.body), 2 * 2.0 * 0.7);
}

TEST(Skins, RefusalsAndTheFaultSeam) {
    EXPECT_FALSE(skinWires(std::vector<BodyPtr>{circle(0, 1)}, {}).ok());
    EXPECT_FALSE(skinWires(std::vector<BodyPtr>{circle(0, 1), nullptr}, {}).ok());
    int asked = 0;
    setSkinFaultHook([&](const SkinOptions& o) {
        ++asked;
        return !o.noTwist;
    });
    EXPECT_EQ(skinWires(std::vector<BodyPtr>{circle(0, 1), circle(1, 1)}, {}).outcome.code, Code::failed);
    SkinOptions noTwist;
    noTwist.noTwist = true;
    EXPECT_TRUE(skinWires(std::vector<BodyPtr>{circle(0, 1), circle(1, 1)}, noTwist).ok());
    setSkinFaultHook(nullptr);
    EXPECT_EQ(asked, 2);
}

double areaOf(const Body& body) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shapeOf(body), props);
    return props.Mass();
}

BodyPtr segment(const Point3& a, const Point3& b) {
    OpResult e = geom::makeSegment(a, b);
    EXPECT_TRUE(e.ok()) << e.outcome.message;
    return e.body;
}

BodyPtr circleAt(const Point3& centre, double r, double sweep = 2 * pi) {
    geom::CircleRecord c;
    c.center = centre;
    c.radius = r;
    c.sweep = sweep;
    OpResult e = geom::makeCircleEdge(c);
    EXPECT_TRUE(e.ok()) << e.outcome.message;
    return e.body;
}

// Open sheets between two segments or two circles in parallel planes come out
// valid whichever way the sections lie (these are built without a second
// validity pass); sections that touch or lie in one line or plane are still
// checked and come out valid or refused, never as an invalid sheet.
TEST(Skins, OpenSheetsBetweenTwoSegmentsOrTwoCirclesAreValid) {
    struct Case {
        const char* name;
        BodyPtr a, b;
        double area;  // < 0: not measured
    } cases[] = {
        {"parallel segments", segment({0, 0, 0}, {2, 0, 0}), segment({0, 0, 3}, {2, 0, 3}), 6.0},
        {"segments running apart", segment({0, 0, 0}, {2, 0, 0}), segment({2, 1, 3}, {0, 1, 3}), -1},
        {"skew segments", segment({0, 0, 0}, {2, 0, 0}), segment({1, -1, 1}, {1, 1, 1}), -1},
        {"coaxial circles", circleAt({0, 0, 0}, 1), circleAt({0, 0, 3}, 1), 2 * pi * 3},
        {"a cone frustum", circleAt({0, 0, 0}, 2), circleAt({0, 0, 1}, 1), -1},
        {"circles off axis", circleAt({0, 0, 0}, 1), circleAt({1, 0.5, 2}, 1.5), -1},
        {"arcs", circleAt({0, 0, 0}, 1, pi / 2), circleAt({0, 0, 2}, 1, pi / 2), pi / 2 * 2},
        {"segments sharing an end", segment({0, 0, 0}, {2, 0, 0}), segment({0, 0, 0}, {0, 2, 1}), -1},
        {"segments on one line", segment({0, 0, 0}, {1, 0, 0}), segment({2, 0, 0}, {3, 0, 0}), -1},
        {"circles in one plane", circleAt({0, 0, 0}, 1), circleAt({5, 0, 0}, 1), -1},
        {"a segment and a circle", segment({-1, 0, 2}, {1, 0, 2}), circleAt({0, 0, 0}, 1, pi), -1},
    };
    SkinOptions open;
    open.solid = false;
    open.noTwist = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = skinWires(std::vector<BodyPtr>{c.a, c.b}, open);
        if (!r.ok()) {
            EXPECT_NE(r.outcome.code, Code::ok);
            continue;
        }
        EXPECT_EQ(r.body->kind(), BodyKind::sheet);
        EXPECT_TRUE(test::isValid(*r.body));
        if (c.area >= 0)
            EXPECT_NEAR(areaOf(*r.body), c.area, 1e-6 * (1 + c.area));
    }
}

TEST(Skins, ASectionSweptAlongOneGuide) {
    OpResult guide = geom::makeSegment({0, 0, 0}, {0, 0, 4});
    ASSERT_TRUE(guide.ok());
    OpResult r = skinAlongGuide(std::vector<BodyPtr>{circle(0, 1)}, *guide.body, {});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_NEAR(volumeOf(*r.body), pi * 4, 1e-3);
    OpResult point = geom::makePointBody({0, 0, 0});
    ASSERT_TRUE(point.ok());
    EXPECT_FALSE(skinAlongGuide(std::vector<BodyPtr>{circle(0, 1)}, *point.body, {}).ok());
}

TEST(Lofts, TwoFacingFacesOfBlocksAreJoined) {
    const BodyPtr low = makeBlock(Frame{{0, 0, 0.5}}, 2, 2, 1).body;
    const BodyPtr high = makeBlock(Frame{{0, 0, 4.5}}, 2, 2, 1).body;
    const int top = test::faceAtPoint(*low, {0, 0, 1});
    const int bottom = test::faceAtPoint(*high, {0, 0, 4});
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    OpResult r = loftFaces(*low, top, *high, bottom);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_NEAR(volumeOf(*r.body), 4 * 3, 1e-6);
    EXPECT_FALSE(loftFaces(*low, 99, *high, bottom).ok());
}

// Faces offset sideways: straight across, the loft is a sheared prism; with
// take-off magnitudes it leaves each face along its normal first (so just
// above the low face it still stands over it, where the straight loft has
// already moved on). Each horizontal cut is the same square, so both hold
// the prism's volume.
TEST(Lofts, TakeOffMagnitudesLeaveEachFaceAlongItsNormal) {
    const BodyPtr low = makeBlock(Frame{{0, 0, 0.5}}, 2, 2, 1).body;
    const BodyPtr high = makeBlock(Frame{{3, 0, 4.5}}, 2, 2, 1).body;
    const int top = test::faceAtPoint(*low, {0, 0, 1});
    const int bottom = test::faceAtPoint(*high, {3, 0, 4});
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    const OpResult straight = loftFaces(*low, top, *high, bottom);
    const OpResult curved = loftFaces(*low, top, *high, bottom, 1.0, 1.0);
    ASSERT_TRUE(straight.ok()) << straight.outcome.message;
    ASSERT_TRUE(curved.ok()) << curved.outcome.message;
    EXPECT_TRUE(test::isValid(*curved.body));
    EXPECT_NEAR(volumeOf(*curved.body), 12.0, 0.05);
    const Point3 aboveLowEdge{-0.85, 0, 1.3};
    EXPECT_EQ(classifyPoint(*straight.body, aboveLowEdge), Containment::outside);
    EXPECT_EQ(classifyPoint(*curved.body, aboveLowEdge), Containment::inside);
    EXPECT_FALSE(loftFaces(*low, top, *high, bottom, std::nan(""), 1.0).ok());
}

// A face of a damaged document: a square at height z whose outer wire may have
// an edge without a curve, may stop short of closing, and whose face may have
// no surface, as a kernel block read from a damaged file can hold them.
struct FaceDamage {
    bool curvelessEdge = false;
    bool nullCurve = false;
    bool noVertices = false;
    bool emptyWire = false;
    bool openWire = false;
    bool noSurface = false;
};

BodyPtr damagedSquare(double z, const FaceDamage& damage) {
    const gp_Pnt corners[4] = {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}};
    TopoDS_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = BRepBuilderAPI_MakeVertex(corners[i]);
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    const int edges = damage.emptyWire ? 0 : damage.openWire ? 3 : 4;
    for (int i = 0; i < edges; ++i) {
        const TopoDS_Vertex& from = v[i];
        const TopoDS_Vertex& to = v[(i + 1) % 4];
        if (damage.curvelessEdge && i == 1) {
            TopoDS_Edge bare;
            builder.MakeEdge(bare);
            builder.Add(bare, from.Oriented(TopAbs_FORWARD));
            builder.Add(bare, to.Oriented(TopAbs_REVERSED));
            builder.Add(wire, bare);
        } else if (damage.nullCurve && i == 1) {
            TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(from, to).Edge();
            builder.UpdateEdge(edge, Handle(Geom_Curve)(), 1e-7);
            builder.Add(wire, edge);
        } else if (damage.noVertices && i == 1) {
            TopoDS_Edge edge;
            builder.MakeEdge(edge, new Geom_Line(corners[i], gp_Dir(0, 1, 0)), 1e-7);
            builder.Range(edge, 0, 2);
            builder.Add(wire, edge);
        } else {
            builder.Add(wire, BRepBuilderAPI_MakeEdge(from, to).Edge());
        }
    }
    TopoDS_Face face;
    if (damage.noSurface) {
        builder.MakeFace(face);
    } else {
        builder.MakeFace(face, new Geom_Plane(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), 1e-7);
    }
    builder.Add(face, wire);
    return makeBody(face);
}

// Faces of a damaged document are refused with a message before the kernel
// joins them: both faces present, planar, with a closed outer wire of edges
// that have curves; the user reads them as damaged kernel data. A curved face
// is refused too, with an error number of its own: the loft joins plane faces,
// and the user who picked one reads that.
TEST(Lofts, DamagedOrCurvedFacesAreRefusedWithAMessage) {
    const BodyPtr good = damagedSquare(0, {});
    const BodyPtr high = makeBlock(Frame{{0, 0, 4.5}}, 2, 2, 1).body;
    const int bottom = test::faceAtPoint(*high, {0, 0, 4});
    ASSERT_GE(bottom, 0);
    ASSERT_TRUE(loftFaces(*good, 0, *high, bottom).ok());
    const BodyPtr cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}).body;
    ASSERT_TRUE(cylinder);
    int side = -1;
    for (int f = 0; f < cylinder->faceCount(); ++f)
        if (geom::faceSurfaceKind(*cylinder, f) != geom::SurfaceKind::plane)
            side = f;
    ASSERT_GE(side, 0);
    struct Case {
        const char* name;
        BodyPtr body;
        int face;
        const char* message;
        Fault fault;  // what the user reads: a curved face is the user's pick
    };
    const Case cases[] = {
        {"an edge without a curve", damagedSquare(0, {.curvelessEdge = true}), 0,
         "loft: an edge of a face has no curve", Fault::blockDamaged},
        {"an edge whose curve is null", damagedSquare(0, {.nullCurve = true}), 0,
         "loft: an edge of a face has no curve", Fault::blockDamaged},
        {"an edge without vertices", damagedSquare(0, {.noVertices = true}), 0,
         "loft: the boundary of a face is not closed", Fault::blockDamaged},
        {"an empty outer wire", damagedSquare(0, {.emptyWire = true}), 0, "loft: a face has no boundary",
         Fault::blockDamaged},
        {"an open outer wire", damagedSquare(0, {.openWire = true}), 0,
         "loft: the boundary of a face is not closed", Fault::blockDamaged},
        {"a face without a surface", damagedSquare(0, {.noSurface = true}), 0, "loft: a face has no surface",
         Fault::blockDamaged},
        {"a curved face", cylinder, side, "loft: a face is not planar", Fault::loftFaceNotPlanar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool first : {true, false}) {
            const OpResult r =
                first ? loftFaces(*c.body, c.face, *high, bottom) : loftFaces(*high, bottom, *c.body, c.face);
            EXPECT_EQ(r.outcome.code, Code::invalidArgument);
            EXPECT_EQ(r.body, nullptr);
            EXPECT_EQ(r.outcome.message, c.message);
            EXPECT_EQ(r.outcome.fault, c.fault);
        }
    }
}

}  // namespace
}  // namespace tvk
