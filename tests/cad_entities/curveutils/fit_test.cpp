// Curve fitting by point maps: every fit stays within its tolerance at 200
// samples; the entry points' special answers (lines, points, joins, surfaces).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "modeling/acis/surfaces/face_services.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class FitTest : public CurveUtilFixture {
  protected:
    // The largest distance of 200 images from the fitted curve.
    static double MaxDeviation(const std::function<Pt3D(double)>& image, CurveClass& fitted) {
        double worst = 0.0;
        for (int i = 0; i < 200; ++i) {
            const Pt3D p = image(i / 199.0);
            Pt3D foot;
            double t = 0.0;
            fitted.ClosestPoint(0, p, &foot, nullptr, &t);
            worst = std::max(worst, Pt3D_Distance(p, foot));
        }
        return worst;
    }
    static Pt3D PointOf(CurveClass& curve, double t) {
        Pt3D p;
        curve.Evaluate(1, t, &p, nullptr);
        return p;
    }
    ACurveClass* Helix() {
        auto* helix = Keep(new ACurveClass());
        helix->SetSubType(ACURVE_HELIX);
        const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 3}};
        helix->AssignPts(axis, 2);
        helix->Data().r[0] = 1;
        helix->Data().r[1] = 2;
        helix->Data().r[3] = 3;
        helix->Data().s1 = 1;
        EXPECT_EQ(helix->Update(), 1);
        return helix;
    }
    // A surface entity on the one face of a sphere.
    FakeSurface* Sphere() {
        const tvk::OpResult sphere = tvk::makeSphere({0, 0, 0}, 2.0);
        EXPECT_TRUE(sphere.ok());
        return Keep(new FakeSurface(sphere.body));
    }
    // A surface entity on the unit square in the XY plane.
    FakeSurface* Square() {
        const tvk::Point3 corners[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
        const tvk::OpResult wire = tvk::geom::makePolylineWire(corners, true);
        const tvk::OpResult sheet = tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1});
        EXPECT_TRUE(sheet.ok());
        return Keep(new FakeSurface(sheet.body));
    }
};

TEST_F(FitTest, ToBSplineWithinTolerance) {
    struct Case {
        const char* name;
        CurveClass* curve;
    };
    const Case cases[] = {
        {"arc", Arc({1, 2, 0}, 3.0, 10, 300)},
        {"helix", Helix()},
        {"control points", nullptr},
    };
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 0, 0}, {5, 2, 0}};
    auto* controlled = Keep(new BSplClass(poles, 5, BSPL_CONTROL_POINTS));
    ASSERT_EQ(controlled->Update(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveClass* source = c.curve != nullptr ? c.curve : controlled;
        CurveClass* made = nullptr;
        ASSERT_TRUE(curve_ToBSpline(source, &made, false));
        Keep(made);
        ASSERT_EQ(made->Type(), ENT_BSPL);
        EXPECT_GE(static_cast<BSplClass*>(made)->PointCount(), 11);
        EXPECT_LE(MaxDeviation([&](double t) { return PointOf(*source, t); }, *made), 0.001 * 1.01);
    }
    // A straight curve with tryLine becomes a line between its ends.
    BSplClass* straight = Spline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    CurveClass* line = nullptr;
    ASSERT_TRUE(curve_ToBSpline(straight, &line, true));
    Keep(line);
    ASSERT_EQ(line->Type(), ENT_LINE);
    ExpectNearPt(line->RefPts(1), Pt3D(2, 2, 2), 1e-9);
}

TEST_F(FitTest, ProjectToPlane) {
    ACurveClass* helix = Helix();
    CurveClass* flat = nullptr;
    ASSERT_TRUE(curve_ProjectToPlane(helix, Pt3D(0, 0, -1), Pt3D(0, 0, 2), &flat));
    Keep(flat);
    auto image = [&](double t) {
        Pt3D p = PointOf(*helix, t);
        p.z = -1;
        return p;
    };
    EXPECT_LE(MaxDeviation(image, *flat), 0.0025 * 1.01);
    // A segment along the normal projects to a point: nothing.
    CurveClass* none = flat;
    EXPECT_FALSE(curve_ProjectToPlane(Line({{0, 0, 0}, {0, 0, 5}}), Pt3D(), Pt3D(0, 0, 1), &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(FitTest, JoinCurves) {
    // Meeting ends: the kernel's join, a kernel-backed curve along both.
    CircleClass* first = Arc({0, 0, 0}, 1.0, 0, 90);
    CircleClass* second = Arc({0, 2, 0}, 1.0, 270, 180);
    CurveClass* joined = nullptr;
    ASSERT_TRUE(curve_JoinCurves(first, second, 0.001, &joined, 0));
    Keep(joined);
    EXPECT_EQ(joined->Type(), ENT_ACURVE);
    ExpectNearPt(PointOf(*joined, 0), Pt3D(1, 0, 0), 1e-9);
    ExpectNearPt(PointOf(*joined, 1), Pt3D(-1, 2, 0), 1e-9);
    // Every point of the joined curve lies on one of the two arcs.
    for (int i = 0; i <= 100; ++i) {
        const Pt3D p = PointOf(*joined, i / 100.0);
        const double off = std::min(std::abs(Pt3D_Distance(p, Pt3D(0, 0, 0)) - 1),
                                    std::abs(Pt3D_Distance(p, Pt3D(0, 2, 0)) - 1));
        EXPECT_LT(off, 1e-9) << i;
    }
    // Ends 0.0005 apart: the kernel refuses; the fit runs along a, then along b backwards.
    LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
    LineClass* b = Line({{3, 0.5, 0}, {1.0005, 0, 0}});
    ASSERT_TRUE(curve_JoinCurves(a, b, 0.001, &joined, 0));
    Keep(joined);
    ASSERT_EQ(joined->Type(), ENT_BSPL);
    ExpectNearPt(PointOf(*joined, 0), Pt3D(0, 0, 0), 1e-9);
    ExpectNearPt(PointOf(*joined, 1), Pt3D(3, 0.5, 0), 1e-9);
    auto along = [&](double t) { return t < 0.5 ? PointOf(*a, 2 * t) : PointOf(*b, 1 - (2 * t - 1)); };
    EXPECT_LE(MaxDeviation(along, *joined), 0.001 * 1.01);
    // Two through-points B-splines meeting start to start (0.0005 apart): neither is reversed.
    BSplClass* s1 = Spline({{0, 0, 0}, {-1, 1, 0}, {-2, 0, 0}});
    BSplClass* s2 = Spline({{0.0005, 0, 0}, {1, -1, 0}, {2, 0, 0}});
    const Pt3D s1Start = s1->RefPts(0), s2Start = s2->RefPts(0);
    ASSERT_TRUE(curve_JoinCurves(s1, s2, 0.001, &joined, 0));
    Keep(joined);
    ExpectNearPt(s1->RefPts(0), s1Start);
    ExpectNearPt(s2->RefPts(0), s2Start);
    ExpectNearPt(PointOf(*joined, 0), Pt3D(-2, 0, 0), 1e-6);
    ExpectNearPt(PointOf(*joined, 1), Pt3D(2, 0, 0), 1e-6);
}

TEST_F(FitTest, UniformRefitsDoubleUpTo1408Samples) {
    FitUserData data;
    data.tolerance = 1e-12;  // the check never passes
    auto map = [](double t, FitUserData&, Pt3D* p, Pt3D* tangent) {
        *p = Pt3D(t, std::sin(40 * t), 0);
        *tangent = Pt3D(1, 40 * std::cos(40 * t), 0);
        return true;
    };
    FitContext ctx;
    ctx.capacity = FIT_DEFAULT_CAPACITY;
    ctx.userData = &data;
    ASSERT_EQ(curve_FitBSplineUniform(ctx, map), 1);
    Keep(ctx.result);
    EXPECT_EQ(ctx.result->PointCount(), 1408);
    // At a tolerance it can meet, a uniform fit stops as soon as it does.
    data.tolerance = 0.001;
    FitContext fit;
    fit.capacity = FIT_DEFAULT_CAPACITY;
    fit.userData = &data;
    ASSERT_EQ(curve_FitBSplineUniform(fit, map), 1);
    Keep(fit.result);
    EXPECT_LT(fit.result->PointCount(), 1408);
    EXPECT_LE(MaxDeviation([](double t) { return Pt3D(t, std::sin(40 * t), 0); }, *fit.result), 0.001 * 1.01);
}

TEST_F(FitTest, EndSamplesRetryInwards) {
    int calls = 0;
    auto map = [&calls](double t, FitUserData&, Pt3D* p, Pt3D* tangent) {
        ++calls;
        if (t < 0.0002 - 1e-15)
            return false;
        *p = Pt3D(t, t * t, 0);
        *tangent = Pt3D(1, 2 * t, 0);
        return true;
    };
    FitUserData data;
    data.tolerance = 0.001;
    Pt3D p, tangent;
    ASSERT_TRUE(fit_MapWithRetry(map, data, 0.0, &p, &tangent));
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(p.x, 0.0002, 1e-15);
    // A fit of the caller's own map keeps the nominal parameter 0 for that sample.
    BSplClass* made = nullptr;
    ASSERT_TRUE(curve_FitByFunction(data, map, &made));
    Keep(made);
    ExpectNearPt(PointOf(*made, 0), Pt3D(0.0002, 0.0002 * 0.0002, 0), 1e-12);
    EXPECT_LE(
        MaxDeviation(
            [](double t) { return Pt3D(std::max(t, 0.0002), std::max(t, 0.0002) * std::max(t, 0.0002), 0); },
            *made),
        0.001 * 1.01);
    // A map that never answers makes nothing.
    auto never = [](double, FitUserData&, Pt3D*, Pt3D*) { return false; };
    EXPECT_FALSE(curve_FitByFunction(data, never, &made));
    EXPECT_EQ(made, nullptr);
}

TEST_F(FitTest, FitsOntoAKernelFace) {
    FakeSurface* sphere = Sphere();
    LineClass* diagonal = Line({{0.1, 0.2, 0}, {0.9, 0.7, 0}});
    CurveClass* mapped = nullptr;
    ASSERT_TRUE(curve_MapOntoSurface(sphere, diagonal, false, &mapped));
    Keep(mapped);
    auto image = [&](double t) {
        const Pt3D q = PointOf(*diagonal, t);
        Pt3D p;
        EXPECT_EQ(GEI_EvalFaceAt(sphere, q.x, q.y, &p, nullptr, true), 1);
        return p;
    };
    EXPECT_LE(MaxDeviation(image, *mapped), 0.0025 * 1.01);
    CurveClass* straight = nullptr;
    ASSERT_TRUE(curve_MapOntoSurface(sphere, diagonal, true, &straight));
    Keep(straight);
    ExpectNearPt(straight->RefPts(0), image(0.0), 1e-12);
    // Without a face every evaluation fails: neither form makes anything.
    auto* empty = Keep(new FakeSurface());
    EXPECT_FALSE(curve_MapOntoSurface(empty, diagonal, true, &straight));
    EXPECT_FALSE(curve_MapOntoSurface(empty, diagonal, false, &straight));

    // Offsets across a flat face, and along it from a boundary.
    FakeSurface* square = Square();
    LineClass* middle = Line({{0.2, 0.5, 0}, {0.8, 0.5, 0}});
    CurveClass* strip[2] = {};
    ASSERT_TRUE(curve_OffsetStrip(square, middle, strip));
    Keep(strip[0]);
    Keep(strip[1]);
    for (CurveClass* side : strip) {
        const Pt3D p = PointOf(*side, 0.5);
        EXPECT_NEAR(std::abs(p.y - 0.5), 0.01 * std::cos(M_PI / 180), 1e-4);
    }
    EXPECT_NEAR(PointOf(*strip[0], 0.5).z, -PointOf(*strip[1], 0.5).z, 1e-9);
    CurveClass* across = nullptr;
    ASSERT_TRUE(curve_OffsetAcrossSurface(square, middle, 0.0, 0.2, 0, &across));
    Keep(across);
    EXPECT_NEAR(std::abs(PointOf(*across, 0.5).y - 0.5), 0.2, 0.005);
    LineClass* edge = Line({{0, 0, 0}, {0, 1, 0}});
    CurveClass* inward = nullptr;
    ASSERT_TRUE(curve_OffsetOnBody(square, edge, 0.25, &inward));
    Keep(inward);
    for (double t : {0.0, 0.5, 1.0})
        EXPECT_NEAR(PointOf(*inward, t).x, 0.25, 0.001) << t;
}

}  // namespace
}  // namespace torvex::test
