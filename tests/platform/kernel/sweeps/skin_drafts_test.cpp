// The skin with end drafts on real curves: two circles left at +10 degrees and
// reached at -10 degrees (the surface's tangents across the ends measured), capped
// into a valid solid, and refusals.
#include <gtest/gtest.h>

#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/skins.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using namespace geom;
constexpr double kPi = std::numbers::pi;

BodyPtr Ring(double z, double radius) {
    CircleRecord c;
    c.center = {0, 0, z};
    c.radius = radius;
    c.sweep = 2 * kPi;
    return makeCircleEdge(c).body;
}

// The angle (degrees) of the surface's tangent across the skin with the z axis, leaning
// outward positive, at the skin parameter v of the first face, sampled around.
std::vector<double> Leans(const Body& body, bool atEnd) {
    std::vector<double> out;
    for (TopExp_Explorer ex(shapeOf(body), TopAbs_FACE); ex.More(); ex.Next()) {
        const Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(ex.Current()));
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        if (std::abs(v1 - v0 - 1.0) > 1e-9)
            continue;  // a cap
        for (int i = 0; i < 8; ++i) {
            gp_Pnt p;
            gp_Vec du, dv;
            s->D1(u0 + (u1 - u0) * i / 8.0, atEnd ? v1 : v0, p, du, dv);
            const gp_Vec radial(p.X(), p.Y(), 0);
            out.push_back(std::atan2(dv.Dot(radial.Normalized()), dv.Z()) * 180 / kPi);
        }
    }
    return out;
}

TEST(SkinWithEndDrafts, TwoCirclesLeaveAndArriveAtTheirAngles) {
    const std::vector<BodyPtr> sections{Ring(0, 2), Ring(5, 2)};
    SkinOptions sheet;
    sheet.solid = false;
    const OpResult r = skinWithEndDrafts(sections, 10 * kPi / 180, -10 * kPi / 180, 1, 1, sheet);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    EXPECT_EQ(r.body->kind(), BodyKind::sheet);
    const std::vector<double> start = Leans(*r.body, false), end = Leans(*r.body, true);
    ASSERT_FALSE(start.empty());
    for (double a : start)
        EXPECT_NEAR(a, 10.0, 0.5);
    for (double a : end)
        EXPECT_NEAR(a, -10.0, 0.5);

    const OpResult solid = skinWithEndDrafts(sections, 10 * kPi / 180, -10 * kPi / 180, 1, 1, {});
    ASSERT_TRUE(solid.ok()) << solid.outcome.message;
    EXPECT_EQ(solid.body->kind(), BodyKind::solid);
    EXPECT_TRUE(test::isValid(*solid.body));
    EXPECT_GT(test::volumeOf(*solid.body), kPi * 4 * 5);  // it bulges out between the circles

    const std::vector<BodyPtr> one{Ring(0, 2)};
    EXPECT_FALSE(skinWithEndDrafts(one, 0, 0, 1, 1, {}).ok());
}

}  // namespace
}  // namespace tvk
