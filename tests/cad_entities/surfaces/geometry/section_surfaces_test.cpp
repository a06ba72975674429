// The kinds' sections on real curves and the surfaces skinned through them: a
// profile swept along a straight path, revolutions (the sense of a negative angle,
// a half circle into a sphere), the two-rail check and its sections, the tube kind,
// the one-profile forms of the two-rail sweep, groups among several profiles, and
// a profile that misses a rail failing once with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/cad_entities/surfaces/geometry/section_surfaces.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/surfaces/geometry/group_makers.h"
#include "tests/cad_entities/surfaces/geometry/surf_test_support.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<CircleClass> Arc(const Pt3D& centre, const Pt3D& normal, const Pt3D& xAxis, double radius,
                                 double from, double to) {
    CircleArcRecord a;
    a.center = centre;
    a.normal = normal;
    a.xAxis = xAxis;
    a.radius = radius;
    a.startAngle = from;
    a.endAngle = to;
    return std::make_unique<CircleClass>(a);
}

Pt3D PointOf(CurveClass* c, double t) {
    Pt3D p, d;
    c->Evaluate(2, t, &p, &d);
    return p;
}

double AreaOf(const ASurfClass& s) {
    double a = 0;
    if (!s.body.body || !tvk::area(*s.body.body, a))
        return -1;
    return a;
}

class SectionSurfaces : public ::testing::Test {
  protected:
    void SetUp() override {
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        surfgeom_InstallBuilders();
    }
    void TearDown() override {
        for (auto& s : surfaces_)
            link_RemoveAll(s.get(), 0, 0);
        surfgeom_RemoveBuilders();
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
    }
    ASurfClass& Surface(uint8_t kind, uint8_t link, std::initializer_list<EntData*> parents) {
        surfaces_.push_back(std::make_unique<ASurfClass>());
        ASurfClass& s = *surfaces_.back();
        s.SetSubType(kind);
        for (EntData* p : parents)
            link_Add(p, &s, link, 0, 1);
        return s;
    }
    std::vector<std::unique_ptr<ASurfClass>> surfaces_;
};

TEST_F(SectionSurfaces, AProfileSweptAlongAStraightPathIsThreeSectionsAndThePrismWall) {
    auto square = Polyline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}});
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    ASurfClass& swept = Surface(31, LINK_SWEEP_SURF, {square.get(), path.get()});
    SectionSet set;
    ASSERT_EQ(sect_BuildSections(swept, &set), 1);
    EXPECT_EQ(set.count, 3);
    // The section at 0 is the profile itself, the others it carried along the path.
    EXPECT_LT((PointOf(set.sections[0], 0) - Pt3D{-1, -1, 0}).Length(), 1e-9);
    EXPECT_LT((PointOf(set.sections[1], 0.25) - Pt3D{1, -1, 4}).Length(), 1e-9);
    EXPECT_LT((PointOf(set.sections[2], 0) - Pt3D{-1, -1, 8}).Length(), 1e-9);
    sect_FreeSections(set);
    ASSERT_EQ(swept.Update(), 1);
    EXPECT_NEAR(AreaOf(swept), 8 * 8, 1e-6);
    EXPECT_EQ(GEI_IsEntityValid(swept.body), 1);
}

// A circle centred on the start of a path bending in space, swept along it: every
// sampled point of the surface lies within 0.01 of the pipe about the path; the
// user's break during the sampling fails the update and keeps the body.
TEST_F(SectionSurfaces, ASweptCircleLiesOnThePipeAboutItsPath) {
    std::vector<Pt3D> through;
    for (int i = 0; i <= 6; ++i)
        through.emplace_back(2.0 * i, std::sin(0.8 * i), 0.5 * std::cos(0.6 * i));
    BSplClass* made = nullptr;
    ASSERT_EQ(BSplClass::FromPoints(through.data(), static_cast<int32_t>(through.size()), 1, &made), 1);
    std::unique_ptr<BSplClass> path(made);
    Pt3D start, tangent;
    path->Evaluate(2, 0, &start, &tangent);
    tangent.Normalize();
    constexpr double kRadius = 0.4;
    auto circle = std::make_unique<CircleClass>(start, kRadius, tangent);
    ASurfClass& swept = Surface(31, LINK_SWEEP_SURF, {circle.get(), path.get()});
    SectionSet set;
    ASSERT_EQ(sect_BuildSections(swept, &set), 1);
    ASSERT_GT(set.count, 3) << "the bends take more than the start sections";
    for (int i = 0; i < set.count; ++i) {
        for (double t : {0.0, 0.3, 0.6, 0.9}) {
            const Pt3D p = PointOf(set.sections[i], t);
            Pt3D foot, along;
            double at = 0;
            path->ClosestPoint(0, p, &foot, &along, &at);
            EXPECT_NEAR((p - foot).Length(), kRadius, 0.01) << "section " << i << " at " << t;
        }
    }
    sect_FreeSections(set);
    ASSERT_EQ(swept.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(swept.body), 1);
    // That circle is centred on the path's start, so the surface is the tube itself:
    // one face, every point of it the radius away from the path, the area the
    // circle's length along the path's.
    ASSERT_TRUE(swept.body.body);
    EXPECT_EQ(swept.body.body->faceCount(), 1);
    EXPECT_NEAR(AreaOf(swept), 2 * kPi * kRadius * path->Length(0, 1), 1e-3 * AreaOf(swept));
    for (double t : {0.2, 0.5, 0.8}) {
        Pt3D at, along;
        path->Evaluate(2, t, &at, &along);
        Pt3D side = along ^ Pt3D(0, 0, 1);
        side.Normalize();
        side = side * kRadius;
        tvk::ClosestPoint onAxis, onWall;
        ASSERT_TRUE(tvk::closestPointOnFaces(*swept.body.body, {at.x, at.y, at.z}, -1, onAxis).ok());
        ASSERT_TRUE(tvk::closestPointOnFaces(*swept.body.body, {at.x + side.x, at.y + side.y, at.z + side.z},
                                             -1, onWall)
                        .ok());
        EXPECT_NEAR(onAxis.distance, kRadius, 1e-4) << t;
        EXPECT_LT(onWall.distance, 1e-4) << t;
    }

    // A circle off the path's start is sampled; the user's break while it samples:
    // the update fails, the body is kept.
    auto offCentre = std::make_unique<CircleClass>(start + Pt3D(0, 0.05, 0), kRadius, tangent);
    ASurfClass& sampled = Surface(31, LINK_SWEEP_SURF, {offCentre.get(), path.get()});
    ASSERT_EQ(sampled.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(sampled.body), 1);
    const tvk::BodyPtr before = sampled.body.body;
    GEI_InstallInterrupt([] { return true; });
    EXPECT_EQ(sampled.Update(), 0);
    GEI_InstallInterrupt({});
    SYS_SetLastError(0);
    EXPECT_EQ(sampled.fields.FailureState, ASURF_FAILED);
    EXPECT_EQ(sampled.body.body, before);
    ASSERT_EQ(sampled.Update(), 1) << "released, it builds again";
}

// Bad input through the surface's update: result 0, the state failed, the old
// body kept: rails that cross the profile nowhere but at one end, and a profile
// whose sections fail everywhere.
TEST_F(SectionSurfaces, BadInputFailsTheUpdateAndKeepsTheBody) {
    Boxes boxes;
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {4, 0, 10}});
    auto bow = Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    auto crossing = Polyline({{4, 0, 0}, {-4, 0, 10}});
    auto onAxis = Polyline({{0, 0, 1}, {0, 0, 3}});
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        std::vector<EntData*> good, bad;
    } cases[] = {
        {"rails that cross",
         23,
         LINK_SWEEP_SURF,
         {a.get(), b.get(), bow.get()},
         {a.get(), crossing.get(), bow.get()}},
        {"sections failing everywhere", 24, LINK_SOR_SURF, {bow.get(), a.get()}, {onAxis.get(), a.get()}},
    };
    for (const Case& c : cases) {
        surfaces_.push_back(std::make_unique<ASurfClass>());
        ASurfClass& s = *surfaces_.back();
        s.SetSubType(c.kind);
        s.fields.Param[0] = 360;
        for (EntData* p : c.good)
            link_Add(p, &s, c.link, 0, 1);
        ASSERT_EQ(s.Update(), 1) << c.name;
        const tvk::BodyPtr before = s.body.body;
        link_RemoveAll(&s, 0, 0);
        for (EntData* p : c.bad)
            link_Add(p, &s, c.link, 0, 1);
        EXPECT_EQ(s.Update(), 0) << c.name;
        EXPECT_EQ(s.fields.FailureState, ASURF_FAILED) << c.name;
        EXPECT_EQ(s.body.body, before) << c.name;
    }
    EXPECT_LE(boxes.shown.size(), 1u) << "at most the rails' message, once";
}

TEST_F(SectionSurfaces, RevolutionSections) {
    // -90 degrees equals +90 about the reversed axis.
    auto profile = Polyline({{2, 0, 0}, {3, 0, 4}});
    auto up = Polyline({{0, 0, -1}, {0, 0, 10}});
    auto down = Polyline({{0, 0, 10}, {0, 0, -1}});
    SectionContext minus, plus;
    minus.inputs[0] = plus.inputs[0] = profile.get();
    minus.inputs[1] = up.get();
    plus.inputs[1] = down.get();
    minus.value1 = -90;
    plus.value1 = 90;
    minus.tolerance = plus.tolerance = SECT_TOLERANCE;
    for (double v : {0.0, 0.3, 1.0}) {
        std::unique_ptr<CurveClass> a(sect_RevolutionSection(v, minus));
        std::unique_ptr<CurveClass> b(sect_RevolutionSection(v, plus));
        ASSERT_TRUE(a && b) << v;
        for (double t : {0.0, 0.5, 1.0})
            EXPECT_LT((PointOf(a.get(), t) - PointOf(b.get(), t)).Length(), 1e-9) << v << " " << t;
        // A quarter turn clockwise seen from +z: (r, 0) goes to (0, -r).
        const Pt3D end = PointOf(a.get(), 1);
        EXPECT_NEAR(end.x, 0, 1e-9) << v;
        EXPECT_LT(end.y, 0) << v;
    }

    // A half circle revolved about its diameter: a sphere whose first and last
    // sections are taken 0.005 off the axis.
    auto half = Arc({0, 0, 0}, {0, -1, 0}, {0, 0, -1}, 2, 0, 180);
    auto axis = Polyline({{0, 0, -5}, {0, 0, 5}});
    ASurfClass& sphere = Surface(24, LINK_SOR_SURF, {half.get(), axis.get()});
    sphere.fields.Param[0] = 360;
    SectionSet set;
    ASSERT_EQ(sect_BuildSections(sphere, &set), 1);
    ASSERT_GT(set.count, 3);
    for (int i : {0, set.count - 1}) {
        auto* c = dynamic_cast<CircleClass*>(set.sections[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->GetRadius(), SECT_TOLERANCE) << i;
        EXPECT_LT(c->GetRadius(), 0.05) << i;
    }
    sect_FreeSections(set);
    ASSERT_EQ(sphere.Update(), 1);
    EXPECT_NEAR(AreaOf(sphere), 4 * kPi * 4, 0.02 * 4 * kPi * 4);
    EXPECT_EQ(GEI_IsEntityValid(sphere.body), 1);

    // A profile that touches the axis only at one end: 24 with one section is 0.
    auto spoke = Polyline({{0, 0, 2}, {0.004, 0, 3}});
    ASurfClass& dot = Surface(24, LINK_SOR_SURF, {spoke.get(), up.get()});
    dot.fields.Param[0] = 360;
    EXPECT_EQ(SURF_BuildFromSections(dot), 0);
}

TEST_F(SectionSurfaces, TheTwoRailCheck) {
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {4, 0, 10}});
    auto onStarts = Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    auto backwards = Polyline({{4, 0, 0}, {2, 1, 0}, {0, 0, 0}});
    auto farEnds = Polyline({{0, 0, 10}, {2, 1, 10}, {4, 0, 10}});
    auto nearly = Polyline({{0.0005, 0, 10}, {2, 1, 10}, {4, 0, 10}});
    auto off = Polyline({{0.5, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    auto ring = std::make_unique<CircleClass>(Pt3D{50, 50, 50}, 1.0);
    struct Case {
        const char* name;
        EntData* profile;
        bool passes;
        int16_t flagA, flagB;
    } cases[] = {
        {"a full circle anywhere", ring.get(), true, 0, 0},
        {"from A to B at the starts", onStarts.get(), true, 0, 0},
        {"starting on B", backwards.get(), true, 0, 0},
        {"at both far ends", farEnds.get(), true, 1, 1},
        {"0.0005 off rail A", nearly.get(), true, 0, 1},
        {"0.5 off rail A", off.get(), false, 0, 0},
    };
    for (const Case& c : cases) {
        int16_t fa = 7, fb = 7;
        EXPECT_EQ(sect_Rail2Check(a.get(), b.get(), c.profile, &fa, &fb), c.passes) << c.name;
        if (c.passes) {
            EXPECT_EQ(fa, c.flagA) << c.name;
            EXPECT_EQ(fb, c.flagB) << c.name;
        }
    }
}

TEST_F(SectionSurfaces, TwoRailSectionsEndOnRailBAndMeetingRailsGiveAPoint) {
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {8, 0, 10}});
    auto profile = Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    SectionContext c;
    c.inputs[0] = a.get();
    c.inputs[1] = b.get();
    c.inputs[2] = profile.get();
    c.tolerance = SECT_TOLERANCE;
    for (double v : {0.0, 0.25, 0.5, 1.0}) {
        std::unique_ptr<CurveClass> s(sect_Rail2Section(v, c));
        ASSERT_TRUE(s) << v;
        Pt3D onB, t;
        b->Evaluate(2, v, &onB, &t);
        EXPECT_LT((PointOf(s.get(), 1) - onB).Length(), 0.01) << v;
        EXPECT_LT((PointOf(s.get(), 0) - PointOf(a.get(), v)).Length(), 1e-6) << v;
    }
    auto meetA = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto meetB = Polyline({{0, 0, 0}, {4, 0, 10}});
    auto ring = std::make_unique<CircleClass>(Pt3D{0, 0, 0}, 1.0);
    SectionContext m = c;
    m.inputs[0] = meetA.get();
    m.inputs[1] = meetB.get();
    m.inputs[2] = ring.get();
    std::unique_ptr<CurveClass> point(sect_Rail2Section(0, m));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->Type(), ENT_POINT);
}

TEST_F(SectionSurfaces, AFullEllipseBetweenTwoRailsSpansTheirNearestPointsAndKeepsItsProportion) {
    // Rail B leans away from rail A; the ellipse's X radius 2 and Y radius 1 join them at
    // the start. Each section is an ellipse across the chord from rail A to the nearest
    // point of rail B (not rail B at the same parameter), half as wide across it.
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {8, 0, 10}});
    auto profile =
        std::make_unique<EllipseClass>(Pt3D{2, 0, 0}, Pt3D{2, 0, 0}, Pt3D{0, 0, 1}, 0.0, 360.0, 0.5, 2);
    ASSERT_TRUE(profile->IsFull());
    SectionContext c;
    c.inputs[0] = a.get();
    c.inputs[1] = b.get();
    c.inputs[2] = profile.get();
    c.tolerance = SECT_TOLERANCE;
    for (double v : {0.0, 0.3, 0.7, 1.0}) {
        std::unique_ptr<CurveClass> s(sect_Rail2Section(v, c));
        ASSERT_TRUE(s) << v;
        auto* e = dynamic_cast<EllipseClass*>(s.get());
        ASSERT_NE(e, nullptr) << v;
        const Pt3D av = PointOf(a.get(), v);
        // The point of rail B nearest to av (its start while the perpendicular falls
        // before it).
        const Pt3D b0{4, 0, 0}, run{4, 0, 10};
        const Pt3D foot = b0 + run * std::clamp(((av - b0) * run) / (run * run), 0.0, 1.0);
        EXPECT_LT((PointOf(s.get(), 0) - foot).Length(), 1e-6) << v;
        EXPECT_LT((PointOf(s.get(), 0.5) - av).Length(), 1e-6) << v;
        EXPECT_NEAR(e->GetXRadius(), (foot - av).Length() / 2, 1e-9) << v;
        EXPECT_NEAR(e->GetYRadius() / e->GetXRadius(), 0.5, 1e-9) << v;
    }
    // The surface through those sections is built.
    ASurfClass& swept = Surface(23, LINK_SWEEP_SURF, {a.get(), b.get(), profile.get()});
    ASSERT_EQ(swept.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(swept.body), 1);
    // Rails that meet give a point there.
    auto meetB = Polyline({{0, 0, 0}, {4, 0, 10}});
    c.inputs[1] = meetB.get();
    std::unique_ptr<CurveClass> point(sect_Rail2EllipseSection(0, c));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->Type(), ENT_POINT);
    link_RemoveAll(&swept, 0, 0);
}

TEST_F(SectionSurfaces, TheTwoRailForms) {
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {4, 0, 10}});
    auto straight = Polyline({{0, 0, 0}, {4, 0, 0}});
    auto bow = Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});

    // A straight profile: the ruled skin of the rails.
    ASurfClass& ruled = Surface(23, LINK_SWEEP_SURF, {a.get(), b.get(), straight.get()});
    ruled.fields.ShortParam1 = 1;
    ASSERT_EQ(ruled.Update(), 1);
    EXPECT_NEAR(AreaOf(ruled), 40, 1e-6);

    // The ordinary section path: the skin through the sampled bows.
    ASurfClass& skinned = Surface(23, LINK_SWEEP_SURF, {a.get(), b.get(), bow.get()});
    ASSERT_EQ(skinned.Update(), 1);
    EXPECT_NEAR(AreaOf(skinned), 2 * std::sqrt(5.0) * 10, 1e-4);
    EXPECT_EQ(GEI_IsEntityValid(skinned.body), 1);

    // Several profiles, a group standing for its members (the two halves of the bow).
    auto half1 = Polyline({{0, 0, 0}, {2, 1, 0}});
    auto half2 = Polyline({{2, 1, 0}, {4, 0, 0}});
    kelList members;
    members.Add(half1.get());
    members.Add(half2.get());
    GroupMakers makers;
    std::unique_ptr<EntData> group(group_CreateFromList(&members));
    ASSERT_TRUE(group);
    ASurfClass& several = Surface(23, LINK_SWEEP_SURF, {a.get(), b.get(), group.get()});
    several.fields.ShortParam1 = 3;
    ASSERT_EQ(several.Update(), 1);
    EXPECT_NEAR(AreaOf(several), 2 * std::sqrt(5.0) * 10, 1e-4);
    link_RemoveAll(&several, 0, 0);
    group.reset();

    // The tube kind is the tube along its path alone.
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    ASurfClass& tube = Surface(32, LINK_TUBE_SURF, {path.get()});
    tube.fields.Param[0] = 1.5;
    ASSERT_EQ(tube.Update(), 1);
    EXPECT_NEAR(AreaOf(tube), 2 * kPi * 1.5 * 8, 1e-6);
}

// Sections in the planes square to a spine along x between two boundary lines
// 4 apart: straight, or conics shaped by a rho law and a slope-control curve.
TEST_F(SectionSurfaces, SpinePlaneSections) {
    auto b1 = Polyline({{0, 0, 0}, {10, 0, 0}});
    auto b2 = Polyline({{0, 4, 0}, {10, 4, 0}});
    auto spine = Polyline({{0, 2, -1}, {10, 2, -1}});
    auto rho50 = Polyline({{0, 0, 50}, {10, 0, 50}});
    auto slope = Polyline({{0, 2, 3}, {10, 2, 3}});
    auto flat = Polyline({{0, 2, 0}, {10, 2, 0}});
    SectionContext c;
    c.tolerance = SECT_TOLERANCE;

    // 15: a rho law at z = 50 gives Rho 0.5; a slope point on the chord a line.
    c.inputs[0] = b1.get();
    c.inputs[1] = b2.get();
    c.inputs[2] = rho50.get();
    c.inputs[3] = slope.get();
    c.inputs[4] = spine.get();
    std::unique_ptr<CurveClass> conic(sect_ApexConicSection(0.3, c));
    ASSERT_TRUE(conic);
    ASSERT_EQ(conic->Type(), ENT_CONIC);
    EXPECT_NEAR(static_cast<ConicClass*>(conic.get())->GetRho(), 0.5, 1e-12);
    EXPECT_LT((PointOf(conic.get(), 0) - Pt3D{3, 0, 0}).Length(), 1e-6);
    EXPECT_LT((PointOf(conic.get(), 1) - Pt3D{3, 4, 0}).Length(), 1e-6);
    c.inputs[3] = flat.get();
    std::unique_ptr<CurveClass> line(sect_ApexConicSection(0.3, c));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Type(), ENT_LINE);

    // 26: the ends leave along the spine frame's axes (y, then z for a spine along
    // x), so the slope point is their corner; a chord along the first axis is a line.
    auto raised = Polyline({{0, 4, 4}, {10, 4, 4}});
    SectionContext f = c;
    f.inputs[1] = raised.get();
    f.inputs[3] = spine.get();
    std::unique_ptr<CurveClass> framed(sect_FrameConicSection(0.5, f));
    ASSERT_TRUE(framed);
    ASSERT_EQ(framed->Type(), ENT_CONIC);
    EXPECT_LT((static_cast<ConicClass*>(framed.get())->GetSlopeControl() - Pt3D{5, 4, 0}).Length(), 1e-6);
    f.inputs[1] = b2.get();
    std::unique_ptr<CurveClass> level(sect_FrameConicSection(0.5, f));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Type(), ENT_LINE);

    // The tolerance edge: ends exactly one tolerance apart give no conic of 15 but
    // a line of 65.
    auto near = Polyline({{0, SECT_TOLERANCE, 0}, {10, SECT_TOLERANCE, 0}});
    SectionContext edge = c;
    edge.inputs[1] = near.get();
    edge.inputs[3] = slope.get();
    EXPECT_EQ(std::unique_ptr<CurveClass>(sect_ApexConicSection(0.5, edge)), nullptr);
    SectionContext spineLine;
    spineLine.tolerance = SECT_TOLERANCE;
    spineLine.inputs[0] = b1.get();
    spineLine.inputs[1] = near.get();
    spineLine.inputs[2] = slope.get();
    spineLine.inputs[3] = spine.get();
    std::unique_ptr<CurveClass> tiny(sect_SpineLineSection(0.5, spineLine));
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->Type(), ENT_LINE);

    // The surface's own tolerance: Param7 0.01, else 0.005.
    ASurfClass s;
    EXPECT_EQ(sect_SurfTolerance(s), SECT_TOLERANCE);
    s.fields.Param[6] = 0.01;
    EXPECT_EQ(sect_SurfTolerance(s), 0.01);
    LineClass notASurface;
    EXPECT_EQ(sect_SurfTolerance(notASurface), SECT_TOLERANCE);

    // 65 as a surface: 51 straight sections skinned into the strip between the lines.
    ASurfClass& strip = Surface(65, LINK_POLY_SURF, {b1.get(), b2.get(), slope.get(), spine.get()});
    SectionSet set;
    ASSERT_EQ(sect_BuildSections(strip, &set), 1);
    EXPECT_EQ(set.count, 51);
    sect_FreeSections(set);
    ASSERT_EQ(strip.Update(), 1);
    EXPECT_NEAR(AreaOf(strip), 40, 1e-6);
    EXPECT_EQ(GEI_IsEntityValid(strip.body), 1);
}

// Blends between two surfaces: the floor z = 0 of one block and the wall x = 0 of
// another, about a hold line on the floor (61); two planar sheets along an edge
// curve of each, in planes square to a spine (59). Each section a conic of Rho
// 0.707 leaving both tangentially.
TEST_F(SectionSurfaces, SectionsBetweenTwoSurfaces) {
    auto block = [](const tvk::Point3& centre, double x, double y, double z) {
        tvk::Frame at;
        at.origin = centre;
        return KernelObject::OfBody(tvk::makeBlock(at, x, y, z).body);
    };
    SolidClass floor, wall;
    GEI_ReplaceBody(&floor, block({5, 5, -0.5}, 10, 10, 1), true);
    GEI_ReplaceBody(&wall, block({-0.5, 5, 5}, 1, 10, 10), true);
    ASSERT_TRUE(floor.Body() && wall.Body());
    // Inside the floor's top, away from its sides (a foot searched on every face
    // meets a side as near as the top at its edge).
    auto hold = Polyline({{1, 1, 0}, {1, 9, 0}});
    SectionContext h;
    h.inputs[0] = hold.get();
    h.inputs[1] = &floor;
    h.inputs[2] = &wall;
    h.value1 = 1;
    h.value2 = h.value3 = -1;
    h.tolerance = 0.001;
    std::unique_ptr<CurveClass> arc(sect_HoldlineSection(0.5, h));
    ASSERT_TRUE(arc);
    ASSERT_EQ(arc->Type(), ENT_CONIC);
    auto* conic = static_cast<ConicClass*>(arc.get());
    EXPECT_NEAR(conic->GetRho(), 0.707, 1e-12);
    EXPECT_LT((PointOf(arc.get(), 0) - Pt3D{1, 5, 0}).Length(), 1e-6);
    EXPECT_LT((PointOf(arc.get(), 1) - Pt3D{0, 5, 1}).Length(), 1e-6);
    EXPECT_LT((conic->GetSlopeControl() - Pt3D{0, 5, 0}).Length(), 1e-6) << "the corner of the two faces";
    // Face ids that name no face: no section.
    SectionContext none = h;
    none.value2 = 9999;
    EXPECT_EQ(std::unique_ptr<CurveClass>(sect_HoldlineSection(0.5, none)), nullptr);

    ASurfClass& blend = Surface(61, LINK_SURFACE_HOLDLINE, {hold.get(), &floor, &wall});
    blend.fields.Param[0] = 1;
    blend.fields.Param[2] = blend.fields.Param[3] = -1;
    // Built by its builder: the bodies here are bare, with nothing to rebuild them from.
    ASSERT_EQ(SURF_BuildFromSections(blend), 1);
    EXPECT_EQ(GEI_IsEntityValid(blend.body), 1);
    // Close to the quarter cylinder of radius 1 along the 8 of the hold line.
    EXPECT_NEAR(AreaOf(blend), kPi / 2 * 8, 0.01 * kPi / 2 * 8);

    // Two planar sheets: z = 0 for x in [-5, 0] and x = 2 for z in [2, 7].
    auto a0 = Polyline({{0, 0, 0}, {0, 10, 0}}), a1 = Polyline({{-5, 0, 0}, {-5, 10, 0}});
    auto b0 = Polyline({{2, 0, 2}, {2, 10, 2}}), b1 = Polyline({{2, 0, 7}, {2, 10, 7}});
    ASurfClass& s1 = Surface(SURF_RULED, LINK_RULED_SURF, {a0.get(), a1.get()});
    ASurfClass& s2 = Surface(SURF_RULED, LINK_RULED_SURF, {b0.get(), b1.get()});
    ASSERT_EQ(s1.Update(), 1);
    ASSERT_EQ(s2.Update(), 1);
    auto law = Polyline({{0, 0, 70.7}, {10, 0, 70.7}});
    auto spine = Polyline({{1, 0, 1}, {1, 10, 1}});
    SectionContext e;
    e.inputs[0] = a0.get();
    e.inputs[1] = b0.get();
    e.inputs[2] = &s1;
    e.inputs[3] = &s2;
    e.inputs[4] = law.get();
    e.inputs[5] = spine.get();
    e.tolerance = SECT_TOLERANCE;
    std::unique_ptr<CurveClass> bridge(sect_SurfaceBlendSection(0.3, e));
    ASSERT_TRUE(bridge);
    ASSERT_EQ(bridge->Type(), ENT_CONIC);
    EXPECT_NEAR(static_cast<ConicClass*>(bridge.get())->GetRho(), 0.707, 1e-12);
    EXPECT_LT((static_cast<ConicClass*>(bridge.get())->GetSlopeControl() - Pt3D{2, 3, 0}).Length(), 1e-6);
    // A line is no kernel surface: its normal cannot be had.
    SectionContext notSurface = e;
    notSurface.inputs[2] = a1.get();
    EXPECT_EQ(std::unique_ptr<CurveClass>(sect_SurfaceBlendSection(0.3, notSurface)), nullptr);

    ASurfClass& along = Surface(59, LINK_POLY_SURF, {a0.get(), b0.get(), &s1, &s2, law.get(), spine.get()});
    ASSERT_EQ(along.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(along.body), 1);

    // 56 whose edge id names no edge curve of its first surface: no sections.
    ASurfClass& byId = Surface(56, LINK_POLY_SURF, {&s1, &s2, law.get(), spine.get()});
    byId.fields.Param[2] = 4.7;
    byId.fields.Param[3] = 99999;
    SectionSet set;
    EXPECT_EQ(sect_BuildSections(byId, &set), 0);
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(sect_FindEdgeCurve(a0.get(), 4), nullptr) << "a line keeps no edge curves";
}

// Two cylinders of radius 1 standing along z, 4 apart: a blend from the line of the
// first at 45 degrees to the line of the second at 135 degrees meets both square to
// their normals, so its slope control is where the two tangent lines cross in the
// spine's plane, midway between the axes.
TEST_F(SectionSurfaces, SurfaceBlendSectionsBetweenTwoCylinders) {
    const double c = std::sqrt(0.5);
    auto axisA = Polyline({{0, 0, 0}, {0, 0, 10}}), axisB = Polyline({{4, 0, 0}, {4, 0, 10}});
    ASurfClass& first = Surface(SURF_TUBE, LINK_TUBE_SURF, {axisA.get()});
    ASurfClass& second = Surface(SURF_TUBE, LINK_TUBE_SURF, {axisB.get()});
    first.fields.Param[0] = second.fields.Param[0] = 1.0;
    ASSERT_EQ(first.Update(), 1);
    ASSERT_EQ(second.Update(), 1);
    auto onA = Polyline({{c, c, 0}, {c, c, 10}}), onB = Polyline({{4 - c, c, 0}, {4 - c, c, 10}});
    auto law = Polyline({{0, 0, 50}, {10, 0, 50}});
    auto spine = Polyline({{2, 0, 0}, {2, 0, 10}});
    SectionContext e;
    e.inputs[0] = onA.get();
    e.inputs[1] = onB.get();
    e.inputs[2] = &first;
    e.inputs[3] = &second;
    e.inputs[4] = law.get();
    e.inputs[5] = spine.get();
    e.tolerance = SECT_TOLERANCE;
    for (double v : {0.2, 0.5, 0.9}) {
        std::unique_ptr<CurveClass> bridge(sect_SurfaceBlendSection(v, e));
        ASSERT_TRUE(bridge) << v;
        ASSERT_EQ(bridge->Type(), ENT_CONIC) << v;
        auto* conic = static_cast<ConicClass*>(bridge.get());
        EXPECT_NEAR(conic->GetRho(), 0.5, 1e-12) << v;
        EXPECT_LT((conic->GetSlopeControl() - Pt3D{2, 2 * c - 2, 10 * v}).Length(), 1e-4) << v;
        const Pt3D ends[2] = {PointOf(bridge.get(), 0), PointOf(bridge.get(), 1)};
        EXPECT_LT(std::min((ends[0] - Pt3D{c, c, 10 * v}).Length(), (ends[1] - Pt3D{c, c, 10 * v}).Length()),
                  1e-4)
            << v;
        EXPECT_LT(std::min((ends[0] - Pt3D{4 - c, c, 10 * v}).Length(),
                           (ends[1] - Pt3D{4 - c, c, 10 * v}).Length()),
                  1e-4)
            << v;
    }
    ASurfClass& along =
        Surface(59, LINK_POLY_SURF, {onA.get(), onB.get(), &first, &second, law.get(), spine.get()});
    ASSERT_EQ(along.Update(), 1);
    EXPECT_EQ(GEI_IsEntityValid(along.body), 1);
}

TEST_F(SectionSurfaces, AProfileThatMissesARailFailsOnceWithOneMessage) {
    Boxes boxes;
    auto a = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto b = Polyline({{4, 0, 0}, {4, 0, 10}});
    auto bow = Polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    auto off = Polyline({{0.5, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    ASurfClass& s = Surface(23, LINK_SWEEP_SURF, {a.get(), b.get(), bow.get()});
    ASSERT_EQ(s.Update(), 1);
    const tvk::BodyPtr before = s.body.body;
    link_RemoveAll(&s, 0, 0);
    link_Add(a.get(), &s, LINK_SWEEP_SURF, 0, 1);
    link_Add(b.get(), &s, LINK_SWEEP_SURF, 0, 1);
    link_Add(off.get(), &s, LINK_SWEEP_SURF, 0, 1);
    for (int update = 0; update < 3; ++update) {
        EXPECT_EQ(s.Update(), 0) << update;
        EXPECT_EQ(s.fields.FailureState, ASURF_FAILED) << update;
        EXPECT_EQ(s.body.body, before) << update;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("does not touch both rails"), std::string::npos) << boxes.shown[0];
}

}  // namespace
}  // namespace torvex::test
