// Kernel surfaces built by the surface builders through their kinds' slots as the
// surface's regeneration gathers their parents: revolved, tube, swept profile,
// extruded, offset, ruled, cover, fillet and bent surfaces against closed forms;
// every body a valid single-sided sheet whose ids stay over a rebuild; a profile
// crossing its axis refused with one message and the old body kept; skins,
// ruled surfaces and nets of one line each between two parallel lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/skinned_surfaces.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/cad_entities/surfaces/geometry/surf_test_support.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

double AreaOf(const ASurfClass& s) {
    double a = 0;
    if (!s.body.body || !tvk::area(*s.body.body, a))
        return -1;
    return a;
}

bool SingleSidedSheet(const ASurfClass& s) {
    const tvk::BodyPtr& b = s.body.body;
    if (!b || b->kind() != tvk::BodyKind::sheet || GEI_IsEntityValid(s.body) != 1)
        return false;
    if (b->attributes().faces.size() != static_cast<size_t>(b->faceCount()))
        return false;
    for (const auto& a : b->attributes().faces)
        if ((a.flags & GEI_FACE_SINGLE_SIDED) == 0)
            return false;
    return true;
}

class BuiltSurfaces : public ::testing::Test {
  protected:
    void SetUp() override {
        acis_RegisterAnalyticCurves();
        surfgeom_InstallBuilders();
    }
    void TearDown() override {
        surfgeom_RemoveBuilders();
        acis_UnregisterAnalyticCurves();
        for (auto& s : surfaces_)
            link_RemoveAll(s.get(), 0, 0);
    }
    ASurfClass& Surface(uint8_t kind) {
        surfaces_.push_back(std::make_unique<ASurfClass>());
        surfaces_.back()->SetSubType(kind);
        return *surfaces_.back();
    }
    std::vector<std::unique_ptr<ASurfClass>> surfaces_;
};

TEST_F(BuiltSurfaces, EachKindRebuildsFromItsParents) {
    // A line from (1, 0, 0) to (2, 0, 2), a path along z of length 8, a square profile.
    auto slant = Polyline({{1, 0, 0}, {2, 0, 2}});
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    auto square = Polyline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}});

    ASurfClass& revolved = Surface(SURF_REVOLVED);
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
    revolved.AssignPts(axis, 2);
    revolved.fields.Param[0] = 360;
    link_Add(slant.get(), &revolved, LINK_SOR_SURF, 0, 1);

    ASurfClass& tube = Surface(SURF_TUBE);
    tube.fields.Param[0] = 1.5;
    link_Add(path.get(), &tube, LINK_TUBE_SURF, 0, 1);

    ASurfClass& extruded = Surface(SURF_EXTRUDED);
    extruded.fields.FirstAxis = {0, 0, 2};
    extruded.fields.Param[0] = 4;
    link_Add(slant.get(), &extruded, LINK_SWEEP_SURF, 0, 1);

    ASurfClass& swept = Surface(SURF_SWEPT);
    link_Add(square.get(), &swept, LINK_SWEEP_SURF, 0, 1);
    link_Add(path.get(), &swept, LINK_SWEEP_SURF, 0, 2);

    struct Case {
        const char* name;
        ASurfClass* surface;
        double area;
    } cases[] = {
        {"revolved", &revolved, kPi * (1 + 2) * std::sqrt(5.0)},
        {"tube", &tube, 2 * kPi * 1.5 * 8},
        {"extruded", &extruded, 1.0 * 4},  // the wall is 1 wide across the sweep
        {"swept profile", &swept, 8 * 8},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.surface->Update(), 1) << c.name;
        EXPECT_NEAR(AreaOf(*c.surface), c.area, 1e-6 * c.area) << c.name;
        EXPECT_TRUE(SingleSidedSheet(*c.surface)) << c.name;
        // Rebuilt, the faces keep their ids.
        const std::vector<tvk::Id> ids = c.surface->body.body->faceIds();
        ASSERT_EQ(c.surface->Update(), 1) << c.name;
        EXPECT_EQ(c.surface->body.body->faceIds(), ids) << c.name;
    }

    // The offset of the tube: its radius 1.5 moved by 0.5 one way or the other.
    ASurfClass& offset = Surface(SURF_OFFSET);
    offset.fields.Param[0] = 0.5;
    link_Add(&tube, &offset, LINK_SURFACE_OFFSET, 0, 1);
    ASSERT_EQ(offset.Update(), 1);
    const double a = AreaOf(offset);
    EXPECT_TRUE(std::abs(a - 2 * kPi * 2 * 8) < 1e-5 || std::abs(a - 2 * kPi * 1 * 8) < 1e-5) << a;
    EXPECT_TRUE(SingleSidedSheet(offset));
    offset.fields.Param[0] = 0;
    ASSERT_EQ(offset.Update(), 1);
    EXPECT_NEAR(AreaOf(offset), 2 * kPi * 1.5 * 8, 1e-6) << "an offset of 0 copies";
}

TEST_F(BuiltSurfaces, BadInputKeepsTheOldBody) {
    Boxes boxes;
    // A line crossing the z axis in its middle.
    auto crossing = Polyline({{-1, 0, 0}, {1, 0, 2}});
    auto apart = Polyline({{1, 0, 0}, {2, 0, 2}});
    ASurfClass& revolved = Surface(SURF_REVOLVED);
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
    revolved.AssignPts(axis, 2);
    revolved.fields.Param[0] = 360;
    link_Add(apart.get(), &revolved, LINK_SOR_SURF, 0, 1);
    ASSERT_EQ(revolved.Update(), 1);
    const tvk::BodyPtr before = revolved.body.body;
    link_RemoveAll(&revolved, 0, 0);
    link_Add(crossing.get(), &revolved, LINK_SOR_SURF, 0, 1);
    EXPECT_EQ(revolved.Update(), 0);
    EXPECT_EQ(revolved.body.body, before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("crosses the axis"), std::string::npos) << boxes.shown[0];

    // A tube of radius 0, and a tube without a path.
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    ASurfClass& tube = Surface(SURF_TUBE);
    link_Add(path.get(), &tube, LINK_TUBE_SURF, 0, 1);
    EXPECT_EQ(tube.Update(), 0);
    EXPECT_FALSE(tube.body.body);
    ASurfClass& lonely = Surface(SURF_TUBE);
    lonely.fields.Param[0] = 1;
    EXPECT_EQ(lonely.Update(), 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "missing parents and sizes are silent";
}

// A whole circle about the centre in the plane square to the normal.
std::unique_ptr<CircleClass> Circle(const Pt3D& centre, const Pt3D& normal, double radius) {
    return std::make_unique<CircleClass>(centre, radius, normal);
}

// Skins through circles: a cylinder sheet, a ring closed into a solid, a skin along a
// guide that passes through it; the ruled skin; refusals of what this kernel has no
// form for, reported once with the old body kept.
TEST_F(BuiltSurfaces, SkinsAndRuledSkins) {
    Boxes boxes;
    auto low = Circle({0, 0, 0}, {0, 0, 1}, 2);
    auto high = Circle({0, 0, 5}, {0, 0, 1}, 2);
    ASSERT_TRUE(low && high);
    ASurfClass& skin = Surface(SURF_SKINNED);
    link_Add(low.get(), &skin, LINK_SURFACE_SKIN, 0, 1);
    link_Add(high.get(), &skin, LINK_SURFACE_SKIN, 0, 2);
    ASSERT_EQ(skin.Update(), 1);
    EXPECT_NEAR(AreaOf(skin), 2 * kPi * 2 * 5, 1e-4);
    EXPECT_TRUE(SingleSidedSheet(skin));
    const std::vector<tvk::Id> ids = skin.body.body->faceIds();
    ASSERT_EQ(skin.Update(), 1);
    EXPECT_EQ(skin.body.body->faceIds(), ids);

    // Along a straight guide from the first circle to the second.
    auto guide = Polyline({{2, 0, 0}, {2, 0, 5}});
    ASurfClass& guided = Surface(SURF_SKINNED);
    link_Add(low.get(), &guided, LINK_SURFACE_SKIN, 0, 1);
    link_Add(high.get(), &guided, LINK_SURFACE_SKIN, 0, 2);
    link_Add(guide.get(), &guided, LINK_SURFACE_GUIDECURVE, 0, 1);
    ASSERT_EQ(guided.Update(), 1);
    EXPECT_NEAR(AreaOf(guided), 2 * kPi * 2 * 5, 1e-3);

    // A ring of four circles about the z axis, closed (4) into a solid.
    std::vector<std::unique_ptr<CircleClass>> ring;
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 2 * i;
        ring.push_back(Circle({10 * std::cos(a), 10 * std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, 1));
    }
    ASurfClass& closed = Surface(SURF_SKINNED);
    closed.fields.ShortParam2 = 4;
    for (int i = 0; i < 4; ++i)
        link_Add(ring[i].get(), &closed, LINK_SURFACE_SKIN, 0, i + 1);
    ASSERT_EQ(closed.Update(), 1);
    EXPECT_EQ(closed.body.body->kind(), tvk::BodyKind::solid);
    EXPECT_EQ(GEI_IsEntityValid(closed.body), 1);

    // End drafts of 370 and 350 (10 and -10 degrees): the skin bulges out between the
    // circles; 370 and 20 ask for none (the cylinder again).
    skin.fields.Param[4] = 370;
    skin.fields.Param[5] = 20;
    ASSERT_EQ(skin.Update(), 1);
    EXPECT_NEAR(AreaOf(skin), 2 * kPi * 2 * 5, 1e-4);
    skin.fields.Param[5] = 350;
    ASSERT_EQ(skin.Update(), 1);
    EXPECT_GT(AreaOf(skin), 2 * kPi * 2 * 5 + 0.1);
    EXPECT_TRUE(SingleSidedSheet(skin));
    // The normal constraint: square to both circles, the cylinder.
    skin.fields.Param[4] = skin.fields.Param[5] = 0;
    skin.fields.IntParam1 = 1;
    ASSERT_EQ(skin.Update(), 1);
    EXPECT_NEAR(AreaOf(skin), 2 * kPi * 2 * 5, 1e-3);
    skin.fields.IntParam1 = 0;
    EXPECT_TRUE(boxes.shown.empty());
    // A closed ring with drafts is refused with their message, its body kept.
    closed.fields.Param[4] = 370;
    closed.fields.Param[5] = 350;
    const tvk::BodyPtr before = closed.body.body;
    EXPECT_EQ(closed.Update(), 0);
    EXPECT_EQ(closed.body.body, before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("take-off"), std::string::npos) << boxes.shown[0];
    // Rebuilt again while failed: the same failure is not shown again.
    EXPECT_EQ(closed.Update(), 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "one message per failed state";
    EXPECT_EQ(closed.body.body, before);

    // Ruled: two lines make a plane strip; one line is error number 1, reported.
    auto a = Polyline({{0, 0, 0}, {4, 0, 0}});
    auto b = Polyline({{0, 3, 0}, {4, 3, 0}});
    ASurfClass& ruled = Surface(SURF_RULED);
    link_Add(a.get(), &ruled, LINK_RULED_SURF, 0, 1);
    link_Add(b.get(), &ruled, LINK_RULED_SURF, 0, 2);
    ASSERT_EQ(ruled.Update(), 1);
    EXPECT_NEAR(AreaOf(ruled), 12.0, 1e-9);
    EXPECT_TRUE(SingleSidedSheet(ruled));
    kelList one;
    one.Add(a.get());
    boxes.shown.clear();
    EXPECT_EQ(GEI_SkinRuled(&one, &ruled, GEI_SurfaceBuild{}), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

double AngleDegrees(const Pt3D& a, const Pt3D& b) {
    const double c = (a * b) / std::sqrt((a * a) * (b * b));
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / kPi;
}

// The largest angle between the normals of any two of 21 x 3 samples of each face.
double WidestNormalTurn(const ASurfClass& s) {
    std::vector<Pt3D> normals;
    for (int f = 0; f < s.body.body->faceCount(); ++f) {
        double u0, u1, v0, v1;
        tvk::faceParamRange(*s.body.body, f, u0, u1, v0, v1);
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 2; ++j) {
                tvk::Point3 p, n;
                tvk::evalFace(*s.body.body, f, u0 + (u1 - u0) * i / 20, v0 + (v1 - v0) * j / 2, p, n);
                normals.emplace_back(n.x, n.y, n.z);
            }
    }
    double widest = 0;
    for (const Pt3D& a : normals)
        for (const Pt3D& b : normals)
            widest = std::max(widest, AngleDegrees(a, b));
    return widest;
}

// Revolutions of a segment about a parallel axis, a unit-square cover, a ruled strip
// between parallel segments, the fillet of two crossing sheets and a strip bent by 90
// degrees, each a valid sheet of the area its closed form gives.
TEST_F(BuiltSurfaces, ClosedFormsOfRevolutionsCoversFilletsAndBends) {
    auto segment = Polyline({{2, 0, 0}, {2, 0, 3}});
    const Pt3D up[2] = {{0, 0, 0}, {0, 0, 1}}, down[2] = {{0, 0, 1}, {0, 0, 0}};
    struct Revolution {
        const char* name;
        const Pt3D* axis;
        double degrees;
        double area;
    } revolutions[] = {
        {"whole turn", up, 360, 2 * kPi * 2 * 3},
        {"+90", up, 90, kPi * 3},
        {"-90 about the reversed axis", down, -90, kPi * 3},
    };
    std::vector<tvk::Box3> boxes;
    for (const Revolution& r : revolutions) {
        ASurfClass& s = Surface(SURF_REVOLVED);
        s.AssignPts(r.axis, 2);
        s.fields.Param[0] = r.degrees;
        link_Add(segment.get(), &s, LINK_SOR_SURF, 0, 1);
        ASSERT_EQ(s.Update(), 1) << r.name;
        EXPECT_NEAR(AreaOf(s), r.area, 1e-6 * r.area) << r.name;
        EXPECT_TRUE(SingleSidedSheet(s)) << r.name;
        boxes.push_back(tvk::boundingBox(*s.body.body));
    }
    // Both quarter turns sweep the same quarter.
    EXPECT_NEAR(boxes[1].min.x, boxes[2].min.x, 1e-6);
    EXPECT_NEAR(boxes[1].max.y, boxes[2].max.y, 1e-6);
    EXPECT_NEAR(boxes[1].min.y, boxes[2].min.y, 1e-6);

    std::vector<std::unique_ptr<LineClass>> square;
    const Pt3D corners[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    ASurfClass& cover = Surface(SURF_COVER);
    for (int i = 0; i < 4; ++i) {
        square.push_back(Polyline({corners[i], corners[i + 1]}));
        link_Add(square.back().get(), &cover, LINK_COONS_SURF, 0, 1);
    }
    ASSERT_EQ(cover.Update(), 1);
    EXPECT_NEAR(AreaOf(cover), 1.0, 1e-9);
    EXPECT_TRUE(SingleSidedSheet(cover));

    // Two sheets of side 4 crossing along the z axis, the fillet of radius 0.5 in the
    // quarter of positive x and y: a quarter cylinder 4 long.
    auto a1 = Polyline({{-2, 0, -2}, {2, 0, -2}}), a2 = Polyline({{-2, 0, 2}, {2, 0, 2}});
    auto b1 = Polyline({{0, -2, -2}, {0, 2, -2}}), b2 = Polyline({{0, -2, 2}, {0, 2, 2}});
    ASurfClass& first = Surface(SURF_RULED);
    ASurfClass& second = Surface(SURF_RULED);
    link_Add(a1.get(), &first, LINK_RULED_SURF, 0, 1);
    link_Add(a2.get(), &first, LINK_RULED_SURF, 0, 1);
    link_Add(b1.get(), &second, LINK_RULED_SURF, 0, 1);
    link_Add(b2.get(), &second, LINK_RULED_SURF, 0, 1);
    ASSERT_EQ(first.Update(), 1);
    ASSERT_EQ(second.Update(), 1);
    EXPECT_NEAR(AreaOf(first), 16.0, 1e-9) << "ruled between parallel segments";
    ASurfClass& fillet = Surface(SURF_FILLET);
    fillet.fields.Param[0] = 0.5;
    const Pt3D picks[2] = {{0.9, 1, 0.5}, {1.1, 1, -0.5}};
    fillet.AssignPts(picks, 2);
    link_Add(&first, &fillet, LINK_FILLET_SURF, 0, 1);
    link_Add(&second, &fillet, LINK_FILLET_SURF, 0, 1);
    ASSERT_EQ(fillet.Update(), 1);
    EXPECT_NEAR(AreaOf(fillet), kPi / 2 * 0.5 * 4, 1e-3);
    EXPECT_EQ(GEI_IsEntityValid(fillet.body), 1);

    // A strip 10 long in the plane z = 0 bent by 90 degrees (radius 1) about its
    // middle, the neutral axis along the strip: its two ends' normals end up a
    // quarter turn apart, and the sheet keeps its area.
    auto s1 = Polyline({{0, 0, 0}, {10, 0, 0}}), s2 = Polyline({{0, 1, 0}, {10, 1, 0}});
    ASurfClass& strip = Surface(SURF_RULED);
    link_Add(s1.get(), &strip, LINK_RULED_SURF, 0, 1);
    link_Add(s2.get(), &strip, LINK_RULED_SURF, 0, 1);
    ASSERT_EQ(strip.Update(), 1);
    auto axis = Polyline({{5, 0.5, 0}, {6, 0.5, 0}});
    ASurfClass& bent = Surface(SURF_BEND_AXIS);
    bent.fields.SecondAxis = {0, 0, 1};
    bent.fields.Param[0] = 1.0;
    bent.fields.Param[1] = 90.0;
    bent.fields.ShortParam1 = 1;
    link_Add(&strip, &bent, LINK_SOLID_BEND, 0, 1);
    link_Add(axis.get(), &bent, LINK_SOLID_BEND, 0, 1);
    ASSERT_EQ(bent.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(bent.body), 1);
    EXPECT_NEAR(AreaOf(bent), 10.0, 1e-2) << "a bend keeps the length";
    EXPECT_EQ(bent.fields.FirstAxis, Pt3D(1, 0, 0));
    EXPECT_NEAR(WidestNormalTurn(bent), 90.0, 0.5);
}

// A draft of length 2 from the top edge y = 0 of the unit-square sheet in z = 0:
// straight up the sheet's normal (0 degrees) a 1 x 2 wall, turned by 90 degrees about
// the edge a strip in the sheet's plane; an edge the sheet lacks fails.
TEST_F(BuiltSurfaces, DraftsRuleAnEdgeOutToItsTurnedImage) {
    auto a = Polyline({{0, 0, 0}, {1, 0, 0}}), b = Polyline({{0, 1, 0}, {1, 1, 0}});
    ASurfClass& sheet = Surface(SURF_RULED);
    link_Add(a.get(), &sheet, LINK_RULED_SURF, 0, 1);
    link_Add(b.get(), &sheet, LINK_RULED_SURF, 0, 1);
    ASSERT_EQ(sheet.Update(), 1);
    int32_t edge = -1;
    for (int i = 0; i < sheet.body.body->edgeCount() && edge < 0; ++i) {
        const tvk::Box3 box = tvk::boundingBox(*tvk::geom::edgeWire(*sheet.body.body, i).body);
        if (std::fabs(box.max.y) < 1e-9 && box.max.x - box.min.x > 0.5)
            edge = static_cast<int32_t>(sheet.body.body->edgeIds()[static_cast<size_t>(i)]);
    }
    ASSERT_GT(edge, 0);
    struct Case {
        double angle;
        double area;
        double height;  // z extent
    } cases[] = {{0, 2.0, 2.0}, {90, 2.0, 0.0}, {30, 2.0, 2.0 * std::cos(kPi / 6)}};
    for (const Case& c : cases) {
        ASurfClass& draft = Surface(SURF_DRAFT);
        draft.fields.Param[4] = edge;
        draft.fields.Param[0] = 2.0;
        draft.fields.Param[2] = c.angle;
        draft.fields.Param[6] = 1e-4;
        link_Add(&sheet, &draft, LINK_TANGENT_SURF, 0, 1);
        ASSERT_EQ(draft.Update(), 1) << c.angle;
        EXPECT_NEAR(AreaOf(draft), c.area, 1e-4) << c.angle;
        EXPECT_TRUE(SingleSidedSheet(draft)) << c.angle;
        const tvk::Box3 box = tvk::boundingBox(*draft.body.body);
        EXPECT_NEAR(box.max.z - box.min.z, c.height, 1e-3) << c.angle;
    }
    ASurfClass& lost = Surface(SURF_DRAFT);
    lost.fields.Param[4] = 99999;
    lost.fields.Param[0] = 2.0;
    link_Add(&sheet, &lost, LINK_TANGENT_SURF, 0, 1);
    EXPECT_EQ(lost.Update(), 0);
}

// A net through two families of lines: two along x at y = 0 and y = 3, two along y at
// x = 0 and x = 2, a flat 2 by 3 patch; the first family's size from ShortParam1. A
// family of one curve is no net and calls nothing.
TEST_F(BuiltSurfaces, NetsThroughTwoFamiliesOfCurves) {
    auto u0 = Polyline({{0, 0, 0}, {2, 0, 0}});
    auto u1 = Polyline({{0, 3, 0}, {2, 3, 0}});
    auto v0 = Polyline({{0, 0, 0}, {0, 3, 0}});
    auto v1 = Polyline({{2, 0, 0}, {2, 3, 0}});
    ASurfClass& net = Surface(SURF_NET);
    net.fields.ShortParam1 = 2;
    link_Add(u0.get(), &net, LINK_SURFACE_NET, 0, 1);
    link_Add(u1.get(), &net, LINK_SURFACE_NET, 0, 2);
    link_Add(v0.get(), &net, LINK_SURFACE_NET, 0, 3);
    link_Add(v1.get(), &net, LINK_SURFACE_NET, 0, 4);
    ASSERT_EQ(net.Update(), 1);
    EXPECT_NEAR(AreaOf(net), 6.0, 1e-6);
    EXPECT_TRUE(SingleSidedSheet(net));

    // One curve beside three is no net: refused with a report saying so.
    Boxes boxes;
    net.fields.ShortParam1 = 1;
    const tvk::BodyPtr before = net.body.body;
    EXPECT_EQ(net.Update(), 0);
    EXPECT_EQ(net.body.body, before) << "a failed net keeps its body";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("two curves or more in each direction"), std::string::npos)
        << boxes.shown[0];
}

// Two parallel lines 6 long and 2 apart, drawn the same way or against each
// other: the skin, the ruled surface and the net of one line in each
// direction are each the flat 6 by 2 strip between them, with no report.
TEST_F(BuiltSurfaces, StraightLineSkinsMakeTheirRuledStrip) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t link;
        bool against;
    } cases[] = {
        {"skin", SURF_SKINNED, LINK_SURFACE_SKIN, false},
        {"skin of lines drawn against each other", SURF_SKINNED, LINK_SURFACE_SKIN, true},
        {"ruled", SURF_RULED, LINK_RULED_SURF, false},
        {"ruled of lines drawn against each other", SURF_RULED, LINK_RULED_SURF, true},
        {"net of one and one", SURF_NET, LINK_SURFACE_NET, false},
        {"net of one and one drawn against each other", SURF_NET, LINK_SURFACE_NET, true},
    };
    for (const Case& c : cases) {
        Boxes boxes;
        auto near = Polyline({{0, 0, 0}, {6, 0, 0}});
        auto far = c.against ? Polyline({{6, 2, 0}, {0, 2, 0}}) : Polyline({{0, 2, 0}, {6, 2, 0}});
        ASurfClass& strip = Surface(c.kind);
        if (c.kind == SURF_NET) {
            strip.fields.ShortParam1 = 1;
            strip.fields.ShortParam2 = 1;
        }
        link_Add(near.get(), &strip, c.link, 0, 1);
        link_Add(far.get(), &strip, c.link, 0, 2);
        EXPECT_EQ(strip.Update(), 1) << c.what;
        EXPECT_NEAR(AreaOf(strip), 12.0, 1e-6) << c.what;
        EXPECT_TRUE(SingleSidedSheet(strip)) << c.what;
        EXPECT_TRUE(boxes.shown.empty()) << c.what << ": " << boxes.shown.front();
        link_RemoveAll(&strip, 0, 0);
    }
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// The id of the sheet's straight edge along x at height y (z any), or -1.
int32_t EdgeAlongX(const ASurfClass& sheet, double y) {
    const tvk::Body& body = *sheet.body.body;
    for (int i = 0; i < body.edgeCount(); ++i) {
        const tvk::Box3 box = tvk::boundingBox(*tvk::geom::edgeWire(body, i).body);
        if (std::fabs(box.max.y - y) < 1e-9 && std::fabs(box.min.y - y) < 1e-9 && box.max.x - box.min.x > 0.5)
            return static_cast<int32_t>(body.edgeIds()[static_cast<size_t>(i)]);
    }
    return -1;
}

// The widest angle, at five points along x in 0.5 .. 3.5 at (y, z), between the
// blend's normal and the z axis (either way up).
double WorstTiltFromZ(const ASurfClass& blend, double y, double z) {
    double worst = 0;
    for (int i = 0; i < 5; ++i) {
        tvk::ClosestPoint foot;
        if (!tvk::closestPointOnFaces(*blend.body.body, {0.5 + 0.75 * i, y, z}, -1, foot).ok() ||
            foot.distance > 1e-6)
            return 180;
        tvk::Point3 p, n;
        if (!tvk::evalFace(*blend.body.body, foot.face, foot.u, foot.v, p, n).ok())
            return 180;
        const double a = AngleDegrees(Pt3D(n.x, n.y, n.z), Pt3D(0, 0, 1));
        worst = std::max(worst, std::min(a, 180 - a));
    }
    return worst;
}

// The box of 21 x 21 points of each face of the surface.
tvk::Box3 SampledBox(const ASurfClass& s) {
    tvk::Box3 box{false, {1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
    for (int f = 0; f < s.body.body->faceCount(); ++f) {
        double u0, u1, v0, v1;
        tvk::faceParamRange(*s.body.body, f, u0, u1, v0, v1);
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                tvk::Point3 p, n;
                tvk::evalFace(*s.body.body, f, u0 + (u1 - u0) * i / 20, v0 + (v1 - v0) * j / 20, p, n);
                box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
                box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
            }
    }
    return box;
}

// Blends loft between the picked edges of two sheets 4 wide, the first in z = 0 for
// y in 0 .. 1, the second in z = 2 for y in 3 .. 4: leaving the first sheet's edge
// y = 1 and reaching the second's edge y = 3 tangentially (Option1 and Option2 0), by
// the list of every parent (IntParam2 0) and by exactly two edges (IntParam2 1); two
// free lines blend flat. A law cover lofts the rim of a disk of radius 2 to its apex 3
// above the centre: the cone of that slant.
TEST_F(BuiltSurfaces, BlendsLoftBetweenEdgesAndLawCoversLoftToTheirApex) {
    auto a1 = Polyline({{0, 0, 0}, {4, 0, 0}}), a2 = Polyline({{0, 1, 0}, {4, 1, 0}});
    auto b1 = Polyline({{0, 3, 2}, {4, 3, 2}}), b2 = Polyline({{0, 4, 2}, {4, 4, 2}});
    ASurfClass& low = Surface(SURF_RULED);
    ASurfClass& high = Surface(SURF_RULED);
    link_Add(a1.get(), &low, LINK_RULED_SURF, 0, 1);
    link_Add(a2.get(), &low, LINK_RULED_SURF, 0, 1);
    link_Add(b1.get(), &high, LINK_RULED_SURF, 0, 1);
    link_Add(b2.get(), &high, LINK_RULED_SURF, 0, 1);
    ASSERT_EQ(low.Update(), 1);
    ASSERT_EQ(high.Update(), 1);
    const int32_t lowEdge = EdgeAlongX(low, 1), highEdge = EdgeAlongX(high, 3);
    ASSERT_GT(lowEdge, 0);
    ASSERT_GT(highEdge, 0);

    for (int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "blend of curves" : "blend of edges");
        ASurfClass& blend = Surface(SURF_BLEND);
        blend.fields.IntParam2 = mode;
        blend.fields.Param[0] = blend.fields.Param[1] = 1.0;
        blend.fields.Param[2] = lowEdge;
        blend.fields.Param[3] = highEdge;
        link_Add(&low, &blend, LINK_BLEND_SURF, 0, 1);
        link_Add(&high, &blend, LINK_BLEND_SURF, 0, 1);
        ASSERT_EQ(blend.Update(), 1);
        EXPECT_TRUE(SingleSidedSheet(blend));
        EXPECT_EQ(blend.body.body->faceCount(), 1);
        // Longer than the straight bridge (4 x sqrt(8)), its ends flat like the sheets.
        EXPECT_GT(AreaOf(blend), 4 * std::sqrt(8.0));
        EXPECT_LT(WorstTiltFromZ(blend, 1, 0), 1.0);
        EXPECT_LT(WorstTiltFromZ(blend, 3, 2), 1.0);
        // Bridging the gap without folding back over either sheet.
        const tvk::Box3 box = SampledBox(blend);
        EXPECT_NEAR(box.min.y, 1, 1e-6);
        EXPECT_NEAR(box.max.y, 3, 1e-6);
        // Rebuilt, the face keeps its id; a picked edge the sheet lacks fails and keeps it.
        const tvk::BodyPtr before = blend.body.body;
        const std::vector<tvk::Id> ids = before->faceIds();
        ASSERT_EQ(blend.Update(), 1);
        EXPECT_EQ(blend.body.body->faceIds(), ids);
        blend.fields.Param[3] = 99999;
        const tvk::BodyPtr kept = blend.body.body;
        EXPECT_EQ(blend.Update(), 0);
        EXPECT_EQ(blend.body.body, kept);
    }

    // Two free lines 2 apart in z = 5: no face to be tangent to, a flat 4 x 2 strip.
    auto f1 = Polyline({{0, 0, 5}, {4, 0, 5}}), f2 = Polyline({{0, 2, 5}, {4, 2, 5}});
    ASurfClass& free = Surface(SURF_BLEND);
    free.fields.IntParam2 = 0;
    free.fields.Param[0] = free.fields.Param[1] = 1.0;
    link_Add(f1.get(), &free, LINK_BLEND_SURF, 0, 1);
    link_Add(f2.get(), &free, LINK_BLEND_SURF, 0, 1);
    ASSERT_EQ(free.Update(), 1);
    EXPECT_NEAR(AreaOf(free), 8.0, 1e-6);
    EXPECT_TRUE(SingleSidedSheet(free));

    CircleClass rim(Pt3D(0, 0, 0), 2.0);
    ASurfClass& disk = Surface(SURF_COVER);
    link_Add(&rim, &disk, LINK_COONS_SURF, 0, 1);
    ASSERT_EQ(disk.Update(), 1);
    ASSERT_EQ(disk.body.body->edgeCount(), 1);
    ASurfClass& cone = Surface(SURF_LAW_COVER);
    cone.fields.IntParam2 = static_cast<int32_t>(disk.body.body->edgeIds().front());
    const Pt3D apex(0, 0, 3);
    cone.AssignPts(&apex, 1);
    link_Add(&disk, &cone, LINK_COONS_SURF, 0, 1);
    ASSERT_EQ(cone.Update(), 1);
    EXPECT_TRUE(SingleSidedSheet(cone));
    EXPECT_NEAR(AreaOf(cone), kPi * 2 * std::sqrt(13.0), 1e-3 * kPi * 2 * std::sqrt(13.0));
    EXPECT_NEAR(tvk::boundingBox(*cone.body.body).max.z, 3.0, 1e-6);
    // Without a boundary the law cover has nothing to loft and keeps its body.
    link_RemoveAll(&cone, 0, 0);
    const tvk::BodyPtr kept = cone.body.body;
    EXPECT_EQ(cone.Update(), 0);
    EXPECT_EQ(cone.body.body, kept);
}

}  // namespace
}  // namespace torvex::test
