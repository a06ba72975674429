// Fillets with radius laws, fixed-width fillets, rounds between two faces and fillets
// between two sheets. Radii are measured on sections across the rounded edge: on a
// right-angle edge the round meets each face at the radius's distance from the corner.
#include "platform/kernel/blends/blend_law.h"

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

#include "platform/kernel/blends/blend_faces.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

// A block 4 x 2 x 2 about the origin; the edge along x at y = 1, z = 1 is rounded.
BodyPtr Block() {
    return test::withFreshIds(makeBlock(Frame{}, 4, 2, 2));
}

int EdgeAt(const Body& body, Point3 centre) {
    for (int e = 0; e < body.edgeCount(); ++e) {
        if (test::near(test::edgeCentre(body, e), centre, 1e-6))
            return e;
    }
    return -1;
}

// The radius of the round of the top back edge (y = 1, z = 1) in the section x = c: the
// distance from the corner to where the round meets the top face.
double RadiusAt(const Body& body, double x) {
    BRepAlgoAPI_Section section(shapeOf(body), gp_Pln(gp_Pnt(x, 0, 0), gp_Dir(1, 0, 0)));
    section.Build();
    double best = -1e9;
    for (TopExp_Explorer v(section.Shape(), TopAbs_VERTEX); v.More(); v.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
        if (std::abs(p.Z() - 1) < 1e-6 && p.Y() < 1 - 1e-7)
            best = std::max(best, p.Y());
    }
    return 1 - best;
}

// The place along the edge (0 at its start, 1 at its end) of the section x = c.
double FractionAt(const Body& body, int edge, double x) {
    const auto v = body.edgeVertices(edge);
    const double x0 = body.vertexPoint(v[0]).x, x1 = body.vertexPoint(v[1]).x;
    return (x - x0) / (x1 - x0);
}

TEST(RadiusLaw, TwoEndsRunLinearlyFromTheEdgesStart) {
    const BodyPtr block = Block();
    const int edge = EdgeAt(*block, {0, 1, 1});
    ASSERT_GE(edge, 0);
    const int edges[] = {edge};
    const OpResult r = filletTwoRadii(*block, edges, 0.2, 0.4);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    for (double x : {-1.5, 0.0, 1.5}) {
        const double expected = 0.2 + 0.2 * FractionAt(*block, edge, x);
        EXPECT_NEAR(RadiusAt(*r.body, x), expected, 0.01) << "x = " << x;
    }
    // The faces beside the round keep their ids; the round's face is new.
    EXPECT_EQ(newFaces(r).size(), 1u);
    int kept = 0;
    for (int f = 0; f < block->faceCount(); ++f)
        kept += r.body->findFace(block->faceId(f)) >= 0 ? 1 : 0;
    EXPECT_EQ(kept, 6);
}

TEST(RadiusLaw, StationsByPointByEdgeFractionAndAlong) {
    const BodyPtr block = Block();
    const int edge = EdgeAt(*block, {0, 1, 1});
    ASSERT_GE(edge, 0);
    using P = RadiusStation::Place;
    struct Case {
        const char* name;
        std::vector<RadiusStation> stations;
        std::vector<std::pair<double, double>> expected;  // x, radius
    };
    const auto fractionX = [&](double t) {
        const auto v = block->edgeVertices(edge);
        return block->vertexPoint(v[0]).x + t * (block->vertexPoint(v[1]).x - block->vertexPoint(v[0]).x);
    };
    const std::vector<Case> cases = {
        {"points",
         {{P::nearPoint, 0, -1, {-2, 1, 1}, 0.2},
          {P::nearPoint, 0, -1, {0, 1.1, 1}, 0.5},
          {P::nearPoint, 0, -1, {2, 1, 1}, 0.2}},
         {{0.0, 0.5}, {-1.98, 0.2}, {1.98, 0.2}}},
        {"edge fractions",
         {{P::onEdge, 0.0, edge, {}, 0.3},
          {P::onEdge, 0.25, edge, {}, 0.15},
          {P::onEdge, 1.0, edge, {}, 0.3}},
         {{fractionX(0.25), 0.15}, {fractionX(0.999), 0.3}}},
        {"constant", {{P::along, 0.3, -1, {}, 0.25}}, {{-1.0, 0.25}, {1.0, 0.25}}},
    };
    for (const Case& c : cases) {
        const FilletContour contour{edge, c.stations};
        const OpResult r = filletContours(*block, {&contour, 1});
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.outcome.message;
        EXPECT_TRUE(test::isValid(*r.body)) << c.name;
        for (const auto& [x, radius] : c.expected)
            EXPECT_NEAR(RadiusAt(*r.body, x), radius, 0.01) << c.name << " at x = " << x;
    }
}

TEST(RadiusLaw, RefusesWhatCannotBeRounded) {
    const BodyPtr block = Block();
    const int edge = EdgeAt(*block, {0, 1, 1});
    using P = RadiusStation::Place;
    struct Case {
        const char* name;
        std::vector<FilletContour> contours;
    };
    const std::vector<Case> cases = {
        {"no contour", {}},
        {"no station", {{edge, {}}}},
        {"zero radius", {{edge, {{P::along, 0, -1, {}, 0.0}}}}},
        {"negative radius", {{edge, {{P::along, 0, -1, {}, 0.2}, {P::along, 1, -1, {}, -0.2}}}}},
        {"no such edge", {{999, {{P::along, 0, -1, {}, 0.2}}}}},
        {"too big", {{edge, {{P::along, 0, -1, {}, 3.0}}}}},
    };
    for (const Case& c : cases) {
        const OpResult r = filletContours(*block, c.contours);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_FALSE(r.outcome.message.empty()) << c.name;
    }
}

TEST(FixedWidth, RightAngleEdgesGetWidthOverRootTwo) {
    // Convex edge of a block and the concave edge inside an L-block: both right angles.
    const BodyPtr block = Block();
    const int edge = EdgeAt(*block, {0, 1, 1});
    double theta = 0;
    ASSERT_TRUE(edgeInteriorAngle(*block, edge, 0.5, theta));
    EXPECT_NEAR(theta, kPi / 2, 1e-9);
    const int edges[] = {edge};
    const double width = 0.4;
    const OpResult r = filletFixedWidth(*block, edges, width);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    const double radius = width / std::sqrt(2.0);
    EXPECT_NEAR(RadiusAt(*r.body, 0.0), radius, 1e-6);
    EXPECT_NEAR(test::volumeOf(*r.body), 16 - radius * radius * (1 - kPi / 4) * 4, 1e-6);

    const OpResult lower = makeBlock(Frame{}, 4, 4, 2);
    Frame upFrame;
    upFrame.origin = {1, 0, 2};
    const OpResult upper = makeBlock(upFrame, 2, 4, 2);
    const OpResult l = unite(*lower.body, *upper.body);
    ASSERT_TRUE(l.ok());
    const int inner = EdgeAt(*l.body, {0, 0, 1});
    ASSERT_GE(inner, 0);
    ASSERT_TRUE(edgeInteriorAngle(*l.body, inner, 0.5, theta));
    EXPECT_NEAR(theta, kPi / 2, 1e-9);
    const int innerEdges[] = {inner};
    const OpResult filled = filletFixedWidth(*l.body, innerEdges, width);
    ASSERT_TRUE(filled.ok()) << filled.outcome.message;
    EXPECT_NEAR(test::volumeOf(*filled.body), test::volumeOf(*l.body) + radius * radius * (1 - kPi / 4) * 4,
                1e-6);

    EXPECT_FALSE(filletFixedWidth(*block, edges, 0.0).ok());
    EXPECT_FALSE(filletFixedWidth(*block, {}, 0.2).ok());
}

TEST(FixedWidth, TheRadiusFollowsTheFacesAngle) {
    // A regular hexagonal prism: its upright edges have an interior angle of 120 degrees,
    // where a width w needs the radius w / (2 cos 60) = w. The round takes from the
    // section the area r^2 (cot(theta / 2) - (pi - theta) / 2) along the height.
    const OpResult prism = makePrism(Frame{}, 2.0, 1.0, 1.0, 6);
    ASSERT_TRUE(prism.ok());
    int upright = -1;
    for (int e = 0; e < prism.body->edgeCount() && upright < 0; ++e) {
        const Point3 c = test::edgeCentre(*prism.body, e);
        if (std::abs(c.z) < 1e-9)
            upright = e;
    }
    ASSERT_GE(upright, 0);
    double theta = 0;
    ASSERT_TRUE(edgeInteriorAngle(*prism.body, upright, 0.5, theta));
    EXPECT_NEAR(theta, 2 * kPi / 3, 1e-9);
    const double w = 0.3;
    const int edges[] = {upright};
    const OpResult r = filletFixedWidth(*prism.body, edges, w);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    const double removed = w * w * (1 / std::tan(theta / 2) - (kPi - theta) / 2) * 2.0;
    EXPECT_NEAR(test::volumeOf(*r.body), test::volumeOf(*prism.body) - removed, 1e-6);
    // The chamfer of the same chord: distances w / (2 sin 60) on both faces.
    const OpResult c = chamferFixedWidth(*prism.body, edges, w);
    ASSERT_TRUE(c.ok()) << c.outcome.message;
    const double d = w / (2 * std::sin(theta / 2));
    EXPECT_NEAR(test::volumeOf(*c.body), test::volumeOf(*prism.body) - 0.5 * d * d * std::sin(theta) * 2.0,
                1e-6);
}

TEST(FixedWidth, AnAngleThatChangesAlongTheEdgeGivesALawAndNoChamfer) {
    // A cylinder cut by a plane tilted 30 degrees: along the elliptical top edge the angle
    // between the side and the top runs from 60 to 120 degrees.
    const OpResult cylinder = makeCylinderCone({0, 0, -2}, {0, 0, 2}, 1.0, 1.0, 1.0, {1, 0, 0});
    ASSERT_TRUE(cylinder.ok());
    Frame tilted;
    tilted.origin = {0, 0, 2.5};
    tilted.xAxis = {std::cos(kPi / 6), 0, std::sin(kPi / 6)};
    const OpResult cutter = makeBlock(tilted, 6, 6, 5);
    const OpResult cut = subtract(*cylinder.body, *cutter.body);
    ASSERT_TRUE(cut.ok());
    int top = -1;
    for (int e = 0; e < cut.body->edgeCount(); ++e) {
        if (test::edgeCentre(*cut.body, e).z > -1)
            top = e;
    }
    ASSERT_GE(top, 0);
    double lo = 10, hi = -10;
    for (double t : {0.0, 0.25, 0.5, 0.75}) {
        double theta = 0;
        ASSERT_TRUE(edgeInteriorAngle(*cut.body, top, t, theta));
        lo = std::min(lo, theta);
        hi = std::max(hi, theta);
    }
    EXPECT_GT(hi - lo, 0.5);
    const int edges[] = {top};
    const OpResult rounded = filletFixedWidth(*cut.body, edges, 0.2);
    ASSERT_TRUE(rounded.ok()) << rounded.outcome.message;
    EXPECT_TRUE(test::isValid(*rounded.body));
    EXPECT_LT(test::volumeOf(*rounded.body), test::volumeOf(*cut.body));
    const OpResult chamfer = chamferFixedWidth(*cut.body, edges, 0.2);
    EXPECT_FALSE(chamfer.ok());
    EXPECT_NE(chamfer.outcome.message.find("angle changes"), std::string::npos);
}

TEST(FacePair, RoundsTheSharedEdgeAndRefusesFacesApart) {
    const BodyPtr block = Block();
    const int top = test::faceAtPoint(*block, {0, 0, 1});
    const int back = test::faceAtPoint(*block, {0, 1, 0});
    const int bottom = test::faceAtPoint(*block, {0, 0, -1});
    ASSERT_GE(top, 0);
    const OpResult r = filletFacePair(*block, top, back, 0.3);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_NEAR(test::volumeOf(*r.body), 16 - 0.09 * (1 - kPi / 4) * 4, 1e-6);
    const OpResult apart = filletFacePair(*block, top, bottom, 0.3);
    EXPECT_FALSE(apart.ok());
    EXPECT_NE(apart.outcome.message.find("no edge"), std::string::npos);
}

// A square sheet of side 4 in a plane through `centre` with `normal`.
BodyPtr Sheet(gp_Pnt centre, gp_Dir normal) {
    const gp_Pln plane(centre, normal);
    BRepBuilderAPI_MakeFace face(plane, -2, 2, -2, 2);
    return makeBody(face.Face());
}

TEST(SheetFillet, CrossingSheetsGetOneFilletInTheFrontWedge) {
    // The plane y = 0 facing +y and the plane x = 0 facing +x cross along the z axis; the
    // fillet rolls in the quarter x > 0, y > 0.
    const BodyPtr a = Sheet(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0));
    const BodyPtr b = Sheet(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0));
    std::vector<int> seam;
    const OpResult joined = joinSheetsAtCrossing(*a, *b, seam);
    ASSERT_TRUE(joined.ok()) << joined.outcome.message;
    EXPECT_EQ(joined.body->faceCount(), 2);
    EXPECT_EQ(seam.size(), 1u);

    const double r = 0.5;
    const OpResult blend = filletSheets(*a, *b, r, false);
    ASSERT_TRUE(blend.ok()) << blend.outcome.message;
    EXPECT_EQ(blend.body->kind(), BodyKind::sheet);
    EXPECT_EQ(blend.body->faceCount(), 1);
    EXPECT_TRUE(test::isValid(*blend.body));
    // A quarter cylinder about (r, r) between the two sheets.
    const Point3 mid = test::faceCentre(*blend.body, 0);
    EXPECT_GT(mid.x, 0);
    EXPECT_GT(mid.y, 0);
    const double d = std::hypot(mid.x - r, mid.y - r);
    EXPECT_LT(d, r);

    const OpResult kept = filletSheets(*a, *b, r, true);
    ASSERT_TRUE(kept.ok()) << kept.outcome.message;
    EXPECT_EQ(kept.body->faceCount(), 3);
    EXPECT_TRUE(test::isValid(*kept.body));

    // Sheets that do not meet have no fillet.
    const BodyPtr far = Sheet(gp_Pnt(10, 0, 0), gp_Dir(1, 0, 0));
    EXPECT_FALSE(filletSheets(*a, *far, r, false).ok());
}

}  // namespace
}  // namespace tvk
