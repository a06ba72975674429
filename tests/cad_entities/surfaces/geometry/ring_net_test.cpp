// The adaptive net through a ring of sections, driven by a fake cross-curve builder
// (a line at x = t), a fake distance (a misfit wherever the test says) and a net
// construction that only counts: the order in which parameters are tried, the
// limit of cross curves, the retry at the ends, the result of a failed rebuild, and
// the ring's own cross curves, smooth at their seam and a point at a pole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/ring_net.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"

namespace torvex::test {
namespace {

struct Fake {
    std::vector<double> tried;                 // every builder call, in order
    std::function<bool(double)> misfit;        // where the net strays
    std::function<bool(double)> builderFails;  // where no cross curve is made
    int16_t netAnswer = 1;
    int nets = 0;
    int lastCrossCount = 0;
};
Fake* g_fake = nullptr;

EntData* LineAt(double t, void*) {
    g_fake->tried.push_back(t);
    if (g_fake->builderFails && g_fake->builderFails(t))
        return nullptr;
    auto* line = new LineClass();
    const Pt3D pts[2] = {{t, 0, 0}, {t, 1, 0}};
    line->AssignPts(pts, 2);
    line->Update();
    return line;
}

int16_t Distance(ASurfClass*, const Pt3D& p, double* d) {
    *d = g_fake->misfit && g_fake->misfit(p.x) ? 1.0 : 0.0;
    return 1;
}

class RingNet : public ::testing::Test {
  protected:
    void SetUp() override {
        g_fake = &fake_;
        SurfBuildKernel k;
        k.net = [](kelList*, kelList* cross, ASurfClass&, int16_t) -> int16_t {
            ++g_fake->nets;
            g_fake->lastCrossCount = cross->GetCount();
            return g_fake->netAnswer;
        };
        before_ = surfgeom_SetKernel(k);
        context_.surface = &surface_;
        context_.ring = &ring_;
        context_.marker1 = context_.marker2 = &surface_;
        context_.builder = LineAt;
        context_.distance = Distance;
    }
    void TearDown() override {
        AdaptNet_Release(context_);
        surfgeom_SetKernel(before_);
        g_fake = nullptr;
    }
    Fake fake_;
    ASurfClass surface_;
    kelList ring_;
    AdaptNetContext context_;
    SurfBuildKernel before_;
};

TEST_F(RingNet, RefinementHalvesOnlyBelowAMisfitLowerHalfFirst) {
    struct Case {
        const char* name;
        std::function<bool(double)> misfit;
        std::vector<double> tried;  // after 0, 1, 1/3 and 2/3
        int held;
    } cases[] = {
        {"everything fits", nullptr, {0.5}, 4},
        {"0.5 strays", [](double t) { return t == 0.5; }, {0.5, 0.25, 0.75}, 5},
        {"0.5 and 0.25 stray",
         [](double t) { return t == 0.5 || t == 0.25; },
         {0.5, 0.25, 0.125, 0.375, 0.75},
         6},
    };
    for (const Case& c : cases) {
        AdaptNet_Release(context_);
        fake_.tried.clear();
        fake_.misfit = c.misfit;
        fake_.nets = 0;
        EXPECT_EQ(AdaptNet_Build(context_), 1) << c.name;
        std::vector<double> expected{0, 1, 1.0 / 3.0, 2.0 / 3.0};
        expected.insert(expected.end(), c.tried.begin(), c.tried.end());
        EXPECT_EQ(fake_.tried, expected) << c.name;
        EXPECT_EQ(static_cast<int>(context_.params.size()), c.held) << c.name;
        EXPECT_EQ(fake_.nets, c.held - 3) << c.name << ": one rebuild per accepted cross curve";
        EXPECT_TRUE(std::is_sorted(context_.params.begin(), context_.params.end())) << c.name;
    }
}

TEST_F(RingNet, NoMoreThanTheLimitOfCrossCurvesIsHeld) {
    fake_.misfit = [](double) { return true; };
    EXPECT_EQ(AdaptNet_Build(context_), 1);
    EXPECT_EQ(static_cast<int>(context_.params.size()), AdaptNet_MaxSections);
    EXPECT_EQ(fake_.lastCrossCount, AdaptNet_MaxSections);
}

TEST_F(RingNet, AMissAtAnEndIsRetriedAndRegisteredAtTheEnd) {
    fake_.builderFails = [](double t) { return t == 0.0; };
    EXPECT_EQ(AdaptNet_Build(context_), 1);
    ASSERT_GE(fake_.tried.size(), 2u);
    EXPECT_EQ(fake_.tried[0], 0.0);
    EXPECT_NEAR(fake_.tried[1], 0.0001, 1e-12);
    EXPECT_EQ(context_.params.front(), 0.0);
    Pt3D start;
    context_.sections.front()->GetPts(&start, 0);
    EXPECT_NEAR(start.x, 0.0001, 1e-12) << "the curve made at 0.0001 stands at 0";

    // Nothing at either end even after the retries: no net at all.
    AdaptNet_Release(context_);
    fake_.tried.clear();
    fake_.nets = 0;
    fake_.builderFails = [](double t) { return t > 0.5; };
    EXPECT_EQ(AdaptNet_Build(context_), 0);
    EXPECT_EQ(fake_.nets, 0);
    EXPECT_EQ(fake_.tried.size(), 1u + 200u + 2u) << "one call at 0, 200 at 1, then 1/3 and 2/3";
}

TEST_F(RingNet, AFailedRebuildIsTheBuildsResult) {
    fake_.netAnswer = 0;
    EXPECT_EQ(AdaptNet_Build(context_), 0);
    // A rebuild that fails during the refinement is the result too.
    AdaptNet_Release(context_);
    fake_.netAnswer = 1;
    fake_.misfit = [](double t) { return t == 0.5; };
    int calls = 0;
    static int* counter = nullptr;
    counter = &calls;
    SurfBuildKernel k = surfgeom_Kernel();
    k.net = [](kelList*, kelList*, ASurfClass&, int16_t) -> int16_t { return ++*counter == 1 ? 1 : 0; };
    surfgeom_SetKernel(k);
    EXPECT_EQ(AdaptNet_Build(context_), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(RingNet, HeldParametersAreNotInsertedTwice) {
    auto* a = LineAt(0.0, nullptr);
    auto* b = LineAt(1.0, nullptr);
    ASSERT_EQ(AdaptNet_InsertSection(0.0, a, context_), 1);
    ASSERT_EQ(AdaptNet_InsertSection(1.0, b, context_), 1);
    auto* again = LineAt(1.0, nullptr);
    EXPECT_EQ(AdaptNet_InsertSection(1.0, again, context_), 0);
    EXPECT_EQ(AdaptNet_InsertSection(1.5, again, context_), 0) << "outside the held range";
    EXPECT_EQ(AdaptNet_AddAndRebuild(1.0, again, context_), 1) << "held: nothing changes";
    EXPECT_EQ(context_.params.size(), 2u);
    EXPECT_EQ(AdaptNet_AddAndRebuild(0.5, nullptr, context_), 0);
}

// The ring's own cross curves through four circles about the z axis (the first
// listed again at the end): a spline through the four points, leaving and entering
// its seam in one direction; all circles through one point make a point.
TEST(RingCrossCurves, ASplineSmoothAtItsSeamAndAPointAtAPole) {
    CurveKernelScope kernel(&acis_CurveKernel());
    acis_RegisterAnalyticCurves();
    acis_RegisterFreeformCurves();
    constexpr double kPi = std::numbers::pi;
    std::vector<std::unique_ptr<CircleClass>> circles;
    kelList ring;
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 2 * i;
        circles.push_back(std::make_unique<CircleClass>(Pt3D(10 * std::cos(a), 10 * std::sin(a), 0), 1.0,
                                                        Pt3D(-std::sin(a), std::cos(a), 0)));
        circles.back()->Update();
        ring.Add(circles.back().get());
    }
    ring.Add(circles.front().get());
    AdaptNetRing data{&ring, AdaptNet_Tolerance};
    std::unique_ptr<EntData> cross(AdaptNet_RingCrossCurve(0.0, &data));
    auto* spline = dynamic_cast<BSplClass*>(cross.get());
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->NumDefPts(), 5 + 2);
    Pt3D p0, t0, p1, t1;
    ASSERT_EQ(spline->Evaluate(2, 0.0, &p0, &t0), 1);
    ASSERT_EQ(spline->Evaluate(2, 1.0, &p1, &t1), 1);
    EXPECT_LT(Pt3D_Distance(p0, p1), 1e-9) << "closed";
    const double cosine = (t0 * t1) / std::sqrt((t0 * t0) * (t1 * t1));
    EXPECT_GT(cosine, std::cos(kPi / 180)) << "one direction through the seam";

    // Four lines from one point: at t = 0 every point is the same.
    std::vector<std::unique_ptr<LineClass>> spokes;
    kelList pole;
    for (int i = 0; i < 4; ++i) {
        spokes.push_back(std::make_unique<LineClass>());
        const Pt3D pts[2] = {{0, 0, 5}, {std::cos(i * 1.0), std::sin(i * 1.0), 0}};
        spokes.back()->AssignPts(pts, 2);
        spokes.back()->Update();
        pole.Add(spokes.back().get());
    }
    AdaptNetRing poleData{&pole, AdaptNet_Tolerance};
    std::unique_ptr<EntData> point(AdaptNet_RingCrossCurve(0.0, &poleData));
    ASSERT_NE(dynamic_cast<PointClass*>(point.get()), nullptr);
    EXPECT_EQ(point->RefPts(0), Pt3D(0, 0, 5));
    std::unique_ptr<EntData> middle(AdaptNet_RingCrossCurve(0.5, &poleData));
    EXPECT_NE(dynamic_cast<BSplClass*>(middle.get()), nullptr);
    acis_UnregisterFreeformCurves();
    acis_UnregisterAnalyticCurves();
}

// The real ring: four circles of radius 1 about the z axis at distance 10 (the
// first listed again at the end) through the kernel's net: one closed sheet that
// lies within the tolerance of every ring curve.
TEST(RingNetOnTheKernel, TheSurfaceLiesOnEveryRing) {
    CurveKernelScope kernel(&acis_CurveKernel());
    acis_RegisterAnalyticCurves();
    acis_RegisterFreeformCurves();
    const SurfBuildKernel before = surfgeom_SetKernel(surfgeom_LandedKernel());
    constexpr double kPi = std::numbers::pi;
    std::vector<std::unique_ptr<CircleClass>> circles;
    kelList ring;
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 2 * i;
        circles.push_back(std::make_unique<CircleClass>(Pt3D(10 * std::cos(a), 10 * std::sin(a), 0), 1.0,
                                                        Pt3D(-std::sin(a), std::cos(a), 0)));
        circles.back()->Update();
        ring.Add(circles.back().get());
    }
    ring.Add(circles.front().get());
    ASurfClass surface;
    EXPECT_EQ(Srf_NetThroughRing(&ring, surface), 1);
    ASSERT_TRUE(surface.body.body);
    EXPECT_EQ(surface.body.body->kind(), tvk::BodyKind::sheet);
    EXPECT_EQ(GEI_IsEntityValid(surface.body), 1);
    double worst = 0.0;
    for (const auto& circle : circles)
        for (int k = 0; k < 12; ++k) {
            Pt3D p, tangent;
            ASSERT_EQ(circle->Evaluate(2, k / 12.0, &p, &tangent), 1);
            double d = 1e9;
            ASSERT_EQ(AdaptNet_DistanceToSurface(&surface, p, &d), 1);
            worst = std::max(worst, d);
        }
    EXPECT_LT(worst, AdaptNet_Tolerance);
    surfgeom_SetKernel(before);
    acis_UnregisterFreeformCurves();
    acis_UnregisterAnalyticCurves();
}

}  // namespace
}  // namespace torvex::test
