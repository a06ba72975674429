// SAT text: bodies written and read back keep their faces, volume or area,
// vertices and surface kinds; headers follow the save version; faces of other
// kinds are refused by name with nothing written; damaged text is refused with a
// message naming the record and gives no body; hand-written files of the
// documented form read into bodies of the analytic size.
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/io/sat_write.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

constexpr const char* kDate = "Sat Jan 02 00:00:00 2027";

std::string writeOne(const Body& body, int major = 16, int minor = 0, double units = 25.4) {
    FileInfo info;
    info.productId = "Torvex test";
    info.units = units;
    std::string text;
    const Outcome written = writeSat({&body}, info, major, minor, text, kDate);
    EXPECT_TRUE(written.ok()) << written.message;
    return text;
}

BodyPtr readOne(const std::string& text, double* units = nullptr) {
    std::vector<BodyPtr> bodies;
    std::vector<std::string> notes;
    double u = 0;
    const Outcome read = readSat(text.data(), text.size(), bodies, u, notes);
    EXPECT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(bodies.size(), 1u);
    if (units != nullptr)
        *units = u;
    return bodies.empty() ? nullptr : bodies.front();
}

// Surface kinds of the faces, sorted.
std::vector<int> faceKinds(const Body& body) {
    std::vector<int> kinds;
    for (int i = 0; i < body.faceCount(); ++i)
        kinds.push_back(BRepAdaptor_Surface(faceAt(body, i)).GetType());
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

// The largest distance from a vertex of one body to the nearest of the other's, both ways.
double vertexGap(const Body& a, const Body& b) {
    auto oneWay = [](const Body& from, const Body& to) {
        double worst = 0;
        for (int i = 0; i < from.vertexCount(); ++i) {
            const Point3 p = from.vertexPoint(i);
            double best = 1e300;
            for (int j = 0; j < to.vertexCount(); ++j) {
                const Point3 q = to.vertexPoint(j);
                best = std::min(best, std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
            }
            worst = std::max(worst, best);
        }
        return worst;
    };
    return std::max(oneWay(a, b), oneWay(b, a));
}

BodyPtr made(const OpResult& r) {
    EXPECT_TRUE(r.ok()) << r.outcome.message;
    return r.body;
}

// A sheet on a B-spline surface through a grid of points (fitted), or given directly.
BodyPtr sheetOn(const Handle(Geom_Surface) & surface) {
    return makeBody(BRepBuilderAPI_MakeFace(surface, 1e-7).Face());
}

BodyPtr fittedNet() {
    TColgp_Array2OfPnt grid(1, 5, 1, 4);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 4; ++j)
            grid(i, j) = gp_Pnt(i, j, 0.3 * std::sin(i) * std::cos(j));
    return sheetOn(GeomAPI_PointsToBSplineSurface(grid).Surface());
}

// A quarter of a cylinder of radius 2 as a rational patch, height 3.
BodyPtr rationalPatch() {
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    TColStd_Array2OfReal weights(1, 3, 1, 2);
    const gp_Pnt ring[3] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const double w[3] = {1, std::sqrt(0.5), 1};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) {
            poles(i, j) = ring[i - 1].Translated(gp_Vec(0, 0, 3.0 * (j - 1)));
            weights(i, j) = w[i - 1];
        }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mu(1, 2), mv(1, 2);
    mu(1) = mu(2) = 3;
    mv(1) = mv(2) = 2;
    return sheetOn(new Geom_BSplineSurface(poles, weights, knots, knots, mu, mv, 2, 1));
}

// A tube on a surface periodic in u: a periodic ring of poles at two heights.
BodyPtr periodicTube() {
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 6);
    for (int i = 1; i <= 6; ++i)
        points->SetValue(i, gp_Pnt(2 * std::cos(i), 1.5 * std::sin(i), 0));
    GeomAPI_Interpolate ring(points, true, 1e-9);
    ring.Perform();
    const Handle(Geom_BSplineCurve) c = ring.Curve();
    TColgp_Array2OfPnt poles(1, c->NbPoles(), 1, 2);
    for (int i = 1; i <= c->NbPoles(); ++i) {
        poles(i, 1) = c->Pole(i);
        poles(i, 2) = c->Pole(i).Translated(gp_Vec(0, 0, 2));
    }
    TColStd_Array1OfReal kv(1, 2);
    kv(1) = 0;
    kv(2) = 1;
    TColStd_Array1OfInteger mv(1, 2);
    mv(1) = mv(2) = 2;
    return sheetOn(
        new Geom_BSplineSurface(poles, c->Knots(), kv, c->Multiplicities(), mv, c->Degree(), 1, true));
}

BodyPtr blendedBlock() {
    const BodyPtr block = made(makeBlock(Frame{}, 4, 3, 2));
    const int edges[] = {0, 1};
    return made(filletEdges(*block, edges, 0.4));
}

BodyPtr plateWithHole() {
    const BodyPtr plate = made(makeBlock(Frame{}, 4, 4, 1));
    const BodyPtr drill = made(makeCylinderCone({0, 0, -1}, {0, 0, 1}, 1, 1, 1, {1, 0, 0}));
    return made(subtract(*plate, *drill));
}

// A full torus of one face, its seam around the tube at the angle v0 (the
// tube's start), its axis along `axis`.
BodyPtr torusOfSeams(double v0, const gp_Dir& axis) {
    return makeBody(
        BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, -1, 2), axis), 3.0, 1.0, v0, v0 + 2 * M_PI, 2 * M_PI).Shape());
}

struct RoundTrip {
    const char* name;
    std::function<BodyPtr()> make;
};

TEST(SatText, BodiesComeBackWithTheirFacesSizesVerticesAndKinds) {
    const RoundTrip cases[] = {
        {"block",
         [] {
             return made(makeBlock(Frame{{1, 2, 3}}, 2, 3, 4));
         }},
        {"cylinder",
         [] {
             return made(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.5, 1.5, 1.5, {1, 0, 0}));
         }},
        {"cone",
         [] {
             return made(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1.5, 1.5, 0.5, {1, 0, 0}));
         }},
        {"pointed cone",
         [] {
             return made(makeCylinderCone({0, 0, 0}, {1, 1, 3}, 1.5, 1.5, 0, {1, 0, 0}));
         }},
        {"sphere",
         [] {
             return made(makeSphere({1, -2, 0.5}, 2));
         }},
        {"torus",
         [] {
             return made(makeTorus(Frame{{0, 0, 1}}, 3, 1));
         }},
        {"torus seamed outside the tube", [] { return torusOfSeams(0, gp_Dir(0, 0, 1)); }},
        {"torus seamed on top of the tube", [] { return torusOfSeams(M_PI / 2, gp_Dir(0, 0, 1)); }},
        {"tilted torus of shifted seams", [] { return torusOfSeams(-1.0, gp_Dir(1, 2, 3)); }},
        {"blended block", blendedBlock},
        {"fitted net", fittedNet},
        {"rational patch", rationalPatch},
        {"periodic tube", periodicTube},
        {"plate with a hole", plateWithHole},
        // Cylinders whose curves are made straight from their circles and lines:
        // along a slanted axis that runs down, hollow, and mirrored (a left-handed
        // frame, so that u turns the other way about the axis).
        {"cylinder down a slanted axis",
         [] {
             return made(makeCylinderCone({1, 2, 3}, {0, 0, 0}, 1.5, 1.5, 1.5, {1, 0, 0}));
         }},
        {"slanted pipe",
         [] {
             const BodyPtr outer = made(makeCylinderCone({1, 2, 3}, {0, 0, 0}, 1.5, 1.5, 1.5, {1, 0, 0}));
             const BodyPtr inner = made(makeCylinderCone({2, 4, 6}, {-1, -2, -3}, 0.7, 0.7, 0.7, {1, 0, 0}));
             return made(subtract(*outer, *inner));
         }},
        {"mirrored plate with a hole",
         [] {
             return made(scaleBody(*plateWithHole(), {0, 0, 0}, -1, 1, 1));
         }},
        // Cones whose curves are made straight from their circles and lines: a
        // countersink (the cone's face turned inward), a frustum down a slanted
        // axis, and a frustum bored through (its seam and the bore's).
        {"countersunk plate",
         [] {
             const BodyPtr plate = made(makeBlock(Frame{}, 4, 4, 1));
             const BodyPtr sink = made(makeCylinderCone({0, 0, 0.6}, {0, 0, -0.6}, 1.2, 1.2, 0.3, {1, 0, 0}));
             return made(subtract(*plate, *sink));
         }},
        {"frustum down a slanted axis",
         [] {
             return made(makeCylinderCone({1, 2, 3}, {0, 0, 0}, 1.5, 1.5, 0.5, {1, 0, 0}));
         }},
        {"bored frustum",
         [] {
             const BodyPtr outer = made(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 2, 2, 1, {1, 0, 0}));
             const BodyPtr bore = made(makeCylinderCone({0, 0, -1}, {0, 0, 4}, 0.5, 0.5, 0.5, {1, 0, 0}));
             return made(subtract(*outer, *bore));
         }},
        // Spheres and tori whose curves are made straight from their circles: a
        // band of a sphere (two circles about its axis and its seam), a ball with
        // a band-shaped groove (the band's face turned inward), a half torus (two
        // circles around the tube, and its seam about the axis) and the half torus
        // taken out of a block.
        {"band of a sphere",
         [] {
             const BodyPtr ball = made(makeSphere({1, -2, 0.5}, 2));
             return made(intersect(*ball, *made(makeBlock(Frame{{1, -2, 0.2}}, 5, 5, 2))));
         }},
        {"block hollowed by a band of a sphere",
         [] {
             const BodyPtr ball = made(makeSphere({0, 0, 0}, 2));
             const BodyPtr band = made(intersect(*ball, *made(makeBlock(Frame{{0, 0, 0.3}}, 5, 5, 2))));
             return made(subtract(*made(makeBlock(Frame{}, 6, 6, 6)), *band));
         }},
        {"half torus",
         [] {
             const BodyPtr ring = made(makeTorus(Frame{{0, 0, 1}}, 3, 1));
             return made(intersect(*ring, *made(makeBlock(Frame{{0, 2.5, 1}}, 10, 5, 4))));
         }},
        {"block less a half torus",
         [] {
             const BodyPtr ring = made(makeTorus(Frame{{0, 0, 1}}, 3, 1));
             const BodyPtr half = made(intersect(*ring, *made(makeBlock(Frame{{0, 2.5, 1}}, 10, 5, 4))));
             return made(subtract(*made(makeBlock(Frame{{0, 2, 1}}, 10, 6, 3)), *half));
         }},
        {"sheet", [] { return made(sheetFromFace(*made(makeBlock(Frame{}, 2, 2, 2)), 0)); }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr body = c.make();
        ASSERT_TRUE(body);
        const BodyPtr back = readOne(writeOne(*body));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind(), body->kind());
        EXPECT_EQ(back->faceCount(), body->faceCount());
        EXPECT_EQ(faceKinds(*back), faceKinds(*body));
        EXPECT_LE(vertexGap(*body, *back), 1e-9);
        EXPECT_TRUE(isValid(*back));
        double before = 0, after = 0;
        if (body->kind() == BodyKind::solid) {
            before = test::volumeOf(*body);
            after = test::volumeOf(*back);
        } else {
            ASSERT_TRUE(area(*body, before).ok());
            ASSERT_TRUE(area(*back, after).ok());
        }
        EXPECT_NEAR(after, before, 1e-6 * std::fabs(before));
    }
}

TEST(SatText, WiresAndPointsComeBack) {
    const BodyPtr wire =
        made(geom::makePolylineWire(std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, false));
    const BodyPtr point = made(geom::makePointBody({1, 2, 3}));
    for (const BodyPtr& body : {wire, point}) {
        const BodyPtr back = readOne(writeOne(*body));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind(), body->kind());
        EXPECT_EQ(back->edgeCount(), body->edgeCount());
        EXPECT_LE(vertexGap(*body, *back), 1e-9);
    }
}

// The first three lines by save version: version, counts, strings (length-
// prefixed, with "@" from 7.0), units and resolutions.
TEST(SatText, HeaderFollowsTheSaveVersion) {
    const BodyPtr block = made(makeBlock(Frame{}, 1, 1, 1));
    struct Case {
        int major, minor;
        double units;
        const char* header;
    } cases[] = {
        {1, 5, 25.4,
         "105 85 1 0\n11 Torvex test 11 ACIS 1.5 NT 24 Sat Jan 02 00:00:00 2027\n25.4 1e-06 1e-10\n"},
        {4, 0, 25.4,
         "400 85 1 0\n11 Torvex test 11 ACIS 4.0 NT 24 Sat Jan 02 00:00:00 2027\n25.4 1e-06 1e-10\n"},
        {7, 0, 1.0,
         "700 85 1 0\n@11 Torvex test @11 ACIS 7.0 NT @24 Sat Jan 02 00:00:00 2027\n1 1e-06 1e-10\n"},
        {16, 0, 25.4,
         "1600 85 1 0\n@11 Torvex test @12 ACIS 16.0 NT @24 Sat Jan 02 00:00:00 2027\n25.4 1e-06 1e-10\n"},
    };
    for (const Case& c : cases) {
        const std::string text = writeOne(*block, c.major, c.minor, c.units);
        EXPECT_EQ(text.substr(0, std::string(c.header).size()), c.header) << c.major << "." << c.minor;
        EXPECT_EQ(text.substr(text.size() - 17), "End-of-ACIS-data\n");
        double units = 0;
        const BodyPtr back = readOne(text, &units);
        EXPECT_EQ(units, c.units);
        ASSERT_TRUE(back);
        EXPECT_NEAR(test::volumeOf(*back), 1.0, 1e-9);
    }
    // A version older than 7.0 has no id and history fields; 7.0 reads as 16.0 does.
    const std::string v4 = writeOne(*block, 4, 0), v7 = writeOne(*block, 7, 0);
    EXPECT_NE(v4.find("\nbody $-1 $"), std::string::npos);
    EXPECT_NE(v7.find("\nbody $-1 -1 $-1 $"), std::string::npos);
    const BodyPtr a = readOne(v7), b = readOne(writeOne(*block, 16, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->faceCount(), b->faceCount());
    EXPECT_LE(vertexGap(*a, *b), 0.0);

    std::string text;
    EXPECT_EQ(writeSat({block.get()}, FileInfo{}, 1, 4, text).code, Code::invalidArgument);
    EXPECT_EQ(writeSat({block.get()}, FileInfo{}, 17, 0, text).code, Code::invalidArgument);
    EXPECT_TRUE(text.empty());
}

// A solid revolved from a spline profile has a surface of revolution: refused by
// its face, nothing written.
TEST(SatText, FacesOfOtherKindsAreRefusedByName) {
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 4);
    points->SetValue(1, gp_Pnt(0, 0, 0));
    points->SetValue(2, gp_Pnt(1, 0, 1));
    points->SetValue(3, gp_Pnt(0.8, 0, 2));
    points->SetValue(4, gp_Pnt(0, 0, 3));
    GeomAPI_Interpolate spline(points, false, 1e-9);
    spline.Perform();
    BRepBuilderAPI_MakeWire profile(BRepBuilderAPI_MakeEdge(spline.Curve()).Edge(),
                                    BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 3), gp_Pnt(0, 0, 0)).Edge());
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(profile.Wire(), true).Face();
    const BodyPtr revolved =
        makeBody(BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape());
    ASSERT_EQ(revolved->kind(), BodyKind::solid);
    const BodyPtr block = made(makeBlock(Frame{}, 1, 1, 1));
    std::string text = "old";
    const Outcome refused = writeSat({block.get(), revolved.get()}, FileInfo{}, 16, 0, text);
    EXPECT_EQ(refused.code, Code::failed);
    EXPECT_NE(refused.message.find("face 1 of body 2 is a revolved surface, which this program cannot write"),
              std::string::npos)
        << refused.message;
    EXPECT_TRUE(text.empty());
}

// Damaged text: each refused with the record named, no body given.
using test::squareLoop;

struct Hole {
    double x, y, size;
};

// A square sheet of side 12 with the given holes, and with a grid of sixteen
// more holes apart from them when `many`.
BodyPtr holedSheet(std::initializer_list<Hole> holes, bool many) {
    BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()), squareLoop(0, 0, 12, false));
    if (many)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                make.Add(squareLoop(1.0 + 2.0 * i, 1.0 + 2.0 * j, 0.5, true));
    for (const Hole& h : holes)
        make.Add(squareLoop(h.x, h.y, h.size, true));
    return makeBody(make.Face());
}

// An L-shaped sheet, its notch the square [0, 6] x [6, 12], with one square
// hole across the notch's corner: the hole's box lies inside the sheet's box and
// the hole's first corner inside the sheet, yet the hole crosses the sheet's edge.
BodyPtr holeAcrossANotch() {
    BRepBuilderAPI_MakePolygon outer;
    for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0), gp_Pnt(12, 12, 0), gp_Pnt(6, 12, 0),
                            gp_Pnt(6, 6, 0), gp_Pnt(0, 6, 0)})
        outer.Add(p);
    outer.Close();
    BRepBuilderAPI_MakePolygon hole;
    for (const gp_Pnt& p :
         {gp_Pnt(6.3, 5.7, 0), gp_Pnt(5.8, 5.7, 0), gp_Pnt(5.8, 6.2, 0), gp_Pnt(6.3, 6.2, 0)})
        hole.Add(p);
    hole.Close();
    BRepBuilderAPI_MakeFace make(gp_Pln(gp::XOY()), outer.Wire());
    make.Add(hole.Wire());
    return makeBody(make.Face());
}

TEST(SatText, DamagedTextIsRefusedNamingTheRecord) {
    const BodyPtr block = made(makeBlock(Frame{}, 1, 1, 1));
    const std::string good = writeOne(*block, 7, 0);
    const std::string spline = writeOne(*fittedNet(), 7, 0);
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"cut in a record", good.substr(0, good.size() / 2), "is cut short"},
        {"cut between records", good.substr(0, good.find("\nface")), "cut short"},
        {"pointer past the count", replaced(good, "lump $-1 -1 $-1 $-1 $2", "lump $-1 -1 $-1 $-1 $999"),
         "record 1 (lump) points at $999, past the entity count 85"},
        {"unknown type", replaced(good, "\nloop ", "\ngizmo "),
         "(gizmo) is of a type this program does not know"},
        {"short knot vector", replaced(spline, "none none 2 2\n 0 4 1 4", "none none 2 2\n 0 1 1 1"),
         "record 4 (spline-surface) has a knot vector too short for its degree"},
        {"NaN coordinate", replaced(good, "point $-1 -1 $-1 ", "point $-1 -1 $-1 nan "), "not finite"},
        {"huge count", replaced(good, "700 85", "700 1000000000"), "entity count 1000000000"},
        {"huge knot count", replaced(spline, "none none 2 2", "none none 1000000000 2"),
         "knot count of 1000000000"},
        {"face turned against its neighbours", replaced(good, "forward single", "reversed single"),
         "body 1 does not make a valid body"},
        {"a hole outside its face", writeOne(*holedSheet({{30, 1, 0.5}}, false), 7, 0),
         "body 1 does not make a valid body"},
        {"two crossing holes", writeOne(*holedSheet({{9, 9, 1}, {9.5, 9.5, 1}}, false), 7, 0),
         "body 1 does not make a valid body"},
        {"a hole crossing the outer loop", writeOne(*holedSheet({{11.7, 3, 0.5}}, false), 7, 0),
         "body 1 does not make a valid body"},
        {"a hole outside its face among many", writeOne(*holedSheet({{30, 1, 0.5}}, true), 7, 0),
         "body 1 does not make a valid body"},
        {"two crossing holes among many", writeOne(*holedSheet({{9, 9, 1}, {9.5, 9.5, 1}}, true), 7, 0),
         "body 1 does not make a valid body"},
        {"a hole crossing the outer loop among many", writeOne(*holedSheet({{11.7, 3, 0.5}}, true), 7, 0),
         "body 1 does not make a valid body"},
        {"a hole across a notch of the outer loop", writeOne(*holeAcrossANotch(), 7, 0),
         "body 1 does not make a valid body"},
        {"empty", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BodyPtr> bodies;
        std::vector<std::string> notes;
        double units = -5;
        const Outcome read = readSat(c.text.data(), c.text.size(), bodies, units, notes);
        EXPECT_FALSE(read.ok());
        EXPECT_NE(read.message.find(c.says), std::string::npos) << read.message;
        EXPECT_TRUE(bodies.empty());
        EXPECT_EQ(units, -5);
    }
}

// A closed solid comes in with its matter inside, whatever the senses of its
// faces said; a solid's void stays a void.
TEST(SatText, ClosedSolidsComeInWithTheirMatterInside) {
    // Each face's sense against its surface turned the other way.
    auto everyFaceFlipped = [](const std::string& text, int faces) {
        std::string out;
        int flipped = 0;
        size_t from = 0;
        for (size_t at = text.find(" single #"); at != std::string::npos;
             at = text.find(" single #", at + 1)) {
            const size_t word = text.rfind(' ', at - 1) + 1;
            const std::string sense = text.substr(word, at - word);
            out += text.substr(from, word - from) + (sense == "forward" ? "reversed" : "forward");
            flipped += sense == "forward" || sense == "reversed";
            from = at;
        }
        EXPECT_EQ(flipped, faces);
        return out + text.substr(from);
    };
    const BodyPtr block = made(makeBlock(Frame{}, 1, 1, 1));
    const BodyPtr big = made(makeBlock(Frame{}, 2, 2, 2));
    const BodyPtr hollow = made(subtract(*big, *block));
    ASSERT_NEAR(test::volumeOf(*hollow), 7.0, 1e-9);
    // No plane face on the box: told from a point far off.
    const BodyPtr torus = made(makeTorus(Frame{}, 3, 1));
    const BodyPtr tilted = made(makeBlock(Frame{{0, 0, 0}, {0.6, 0.8, 0}, {-0.48, 0.36, 0.8}}, 1, 2, 3));
    struct Case {
        const char* name;
        std::string text;
        double volume;
        int faces;
    } cases[] = {
        {"block", writeOne(*block, 7, 0), 1.0, 6},
        {"block with every face flipped", everyFaceFlipped(writeOne(*block, 7, 0), 6), 1.0, 6},
        {"block with a cavity", writeOne(*hollow, 7, 0), 7.0, 12},
        {"block with a cavity, every face flipped", everyFaceFlipped(writeOne(*hollow, 7, 0), 12), 7.0, 12},
        {"tilted block with every face flipped", everyFaceFlipped(writeOne(*tilted, 7, 0), 6), 6.0, 6},
        {"torus with its face flipped", everyFaceFlipped(writeOne(*torus, 7, 0), 1), 2 * M_PI * M_PI * 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr body = readOne(c.text);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->kind(), BodyKind::solid);
        EXPECT_EQ(body->faceCount(), c.faces);
        EXPECT_NEAR(test::volumeOf(*body), c.volume, 1e-9);
        EXPECT_TRUE(isValid(*body));
    }
}

// Hand-written files of the documented form read into bodies of the analytic size.
TEST(SatText, HandWrittenFilesReadToTheirAnalyticSize) {
    const std::filesystem::path dir = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/sat";
    struct Case {
        const char* file;
        BodyKind kind;
        double volume, area;
    } cases[] = {
        {"cube.sat", BodyKind::solid, 1.0, 6.0},
        {"cylinder.sat", BodyKind::solid, M_PI * 4, 2 * M_PI * 4 + 2 * M_PI},
        {"sphere.sat", BodyKind::solid, 4.0 / 3.0 * M_PI * 8, 4 * M_PI * 4},
        {"torus.sat", BodyKind::solid, 2 * M_PI * M_PI * 3, 4 * M_PI * M_PI * 3},
        {"bspline_sheet.sat", BodyKind::sheet, 0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(dir / c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const BodyPtr body = readOne(text);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->kind(), c.kind);
        EXPECT_TRUE(isValid(*body));
        double a = 0;
        ASSERT_TRUE(area(*body, a).ok());
        EXPECT_NEAR(a, c.area, 1e-6 * c.area);
        if (c.kind == BodyKind::solid)
            EXPECT_NEAR(test::volumeOf(*body), c.volume, 1e-6 * c.volume);
    }
}

}  // namespace
}  // namespace tvk
