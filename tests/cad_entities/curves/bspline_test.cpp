// B-splines: the kernel form of each subtype, end slopes, the display segment
// table, picking, point editing, reversal, failure marking and the "BSpline"
// record of every version.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "tests/cad_entities/curves/freeform_fixture.h"

namespace torvex::test {
namespace {

class BSplineTest : public FreeformFixture {
  protected:
    static std::unique_ptr<BSplClass> Make(std::vector<Pt3D> pts, uint8_t subType) {
        auto spline = std::make_unique<BSplClass>(pts.data(), static_cast<int32_t>(pts.size()), subType);
        spline->Update();
        return spline;
    }
    static NurbDataClass Data(BSplClass& spline) {
        NurbDataClass data;
        EXPECT_EQ(curve_FreeformKernel().EdgeToSplineArray(spline, &data, true), 1);
        return data;
    }
    static Pt3D At(CurveClass& curve, double t) {
        Pt3D p;
        curve.Evaluate(1, t, &p, nullptr);
        return p;
    }
};

const std::vector<Pt3D> kSix = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}, {6, 1, 0}, {7, 3, 2}};

TEST_F(BSplineTest, ControlPointsMakeAUniformCubic) {
    auto spline = Make(kSix, BSPL_CONTROL_POINTS);
    const NurbDataClass data = Data(*spline);
    EXPECT_EQ(data.degree, 3);
    ASSERT_EQ(data.NumControlPoints(), 6);
    // Records' convention: n + degree - 1 knots, ends three times.
    const std::vector<double> expected = {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1};
    ASSERT_EQ(data.knots.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(data.knots[i], expected[i], 1e-12);
    ExpectNearPt(At(*spline, 0), kSix.front());
    ExpectNearPt(At(*spline, 1), kSix.back());
}

TEST_F(BSplineTest, ExplicitKnotsAndWeightsWhenS4Is10) {
    // A quarter circle as a rational quadratic: knots in either convention.
    const std::vector<Pt3D> poles = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<double> weights = {1, std::sqrt(0.5), 1};
    for (const std::vector<double>& knots :
         {std::vector<double>{0, 0, 1, 1}, std::vector<double>{0, 0, 0, 1, 1, 1}}) {
        BSplClass arc(2, poles, &weights, knots);
        EXPECT_EQ(arc.Record().s4, BSPL_EXPLICIT_KNOTS);
        ASSERT_EQ(arc.Update(), 1);
        for (double t : {0.2, 0.5, 0.8})
            EXPECT_NEAR(At(arc, t).Length(), 1.0, 1e-12);
        EXPECT_EQ(Data(arc).rational, 1);
    }
    // A knot count of neither convention builds nothing and marks the failure.
    BSplClass broken(2, poles, nullptr, {0, 1});
    EXPECT_EQ(broken.Update(), 0);
    EXPECT_NE(broken.Record().displayMethod & BSPL_BUILD_FAILED, 0);
    // A working build clears the mark again.
    broken.Record().knots = {0, 0, 1, 1};
    EXPECT_EQ(broken.Update(), 1);
    EXPECT_EQ(broken.Record().displayMethod & BSPL_BUILD_FAILED, 0);
}

TEST_F(BSplineTest, ThroughPointsWithSlopes) {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}};
    auto spline = Make(pts, BSPL_THROUGH_POINTS);
    ASSERT_EQ(spline->AllocatedPts(), 6);
    EXPECT_EQ(spline->SlopeStart(), 4);
    for (int i = 0; i < 4; ++i) {
        Pt3D foot;
        spline->ClosestPoint(0, pts[i], &foot, nullptr, nullptr);
        ExpectNearPt(foot, pts[i], 1e-7);
    }
    // Free slopes lie on the end tangents, a third of the end chord out.
    Pt3D p, d;
    spline->Evaluate(2, 0.0, &p, &d);
    const Pt3D startSlope = spline->RefPts(4) - pts[0];
    EXPECT_NEAR(startSlope.Length(), std::sqrt(5.0) / 3, 1e-9);
    EXPECT_NEAR((Pt3D_Unit(startSlope) ^ Pt3D_Unit(d)).Length(), 0.0, 1e-9);
    // A set slope is used: the start tangent turns to it.
    spline->SetPts(4, 0, 1, 0);
    spline->SetSlopeStatus(0, 1);
    ASSERT_EQ(spline->Update(), 1);
    spline->Evaluate(2, 0.0, &p, &d);
    ExpectNearPt(Pt3D_Unit(d), Pt3D(0, 1, 0), 1e-9);
    ExpectNearPt(spline->RefPts(4), Pt3D(0, 1, 0));

    // Stretching the first point drags the start slope point; stretching the end
    // slope point sets that slope.
    const int32_t first = 0;
    spline->SetPointMarks(1, &first, 1);
    Matrix3D move;
    move.Translate(0, 0, 1);
    spline->Transform(1, move);
    ExpectNearPt(spline->RefPts(4), Pt3D(0, 1, 1));
    const int32_t endSlope = 5;
    spline->SetPointMarks(1, &endSlope, 1);
    spline->Transform(1, move);
    EXPECT_EQ(spline->SlopeStatus(1), 1);
}

TEST_F(BSplineTest, DisplaySegmentTable) {
    struct Case {
        int mode;
        int32_t points;
        int segments;
    };
    const Case cases[] = {{1, 50, 25},    {1, 150, 150}, {2, 50, 50},   {2, 150, 750},
                          {3, 150, 1500}, {4, 20, 2000}, {4, 50, 3998}, {5, 150, 3000},
                          {5, 250, 3998}, {0, 150, 10},  {4, 400, 3998}};
    for (const Case& c : cases)
        EXPECT_EQ(bspl_DisplaySegments(c.mode, c.points), c.segments) << c.mode << " " << c.points;
}

TEST_F(BSplineTest, PickingControlPointsHitsTheEnds) {
    class PickServices : public CurveRecordingServices {
      public:
        std::vector<Pt3D> tested;
        int reported = -1;
        bool PickWantsDefPoints(const PickRequest*) const override { return true; }
        int Selection_HitTestPoints(EntData&, const Pt3D* points, int count, PickRequest*, PickResult*,
                                    void*) override {
            tested.assign(points, points + count);
            return 1;
        }
        int PickResultLastKind(const PickResult*) const override { return 1; }
        int PickResultLastIndex(const PickResult*) const override { return 1; }
        void PickResultSetLastIndex(PickResult*, int index) override { reported = index; }
    } services;
    ent_SetServices(&services);
    auto spline = Make(kSix, BSPL_CONTROL_POINTS);
    EXPECT_EQ(spline->Pick(nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(services.tested.size(), 2u);
    ExpectNearPt(services.tested[1], kSix.back());
    EXPECT_EQ(services.reported, 5);  // the far end is the last control point
    spline->Flags().displayOptions = 1;
    services.reported = -1;
    spline->Pick(nullptr, nullptr, nullptr);
    EXPECT_EQ(services.tested.size(), 6u);
    EXPECT_EQ(services.reported, -1);
    ent_SetServices(&draw);
}

TEST_F(BSplineTest, AddingAndRemovingControlPoints) {
    auto spline = Make({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}, BSPL_CONTROL_POINTS);
    spline->RemovePoint(Pt3D(2, 0, 0));
    EXPECT_EQ(spline->AllocatedPts(), 4);  // four is the least
    spline->AddPoint(Pt3D(3, 1, 0));       // nearest the middle leg
    ASSERT_EQ(spline->AllocatedPts(), 5);
    ExpectNearPt(spline->RefPts(2), Pt3D(3, 1, 0));
    spline->AddPoint(Pt3D(-5, 0, 0));  // beyond every leg, nearer the start
    ExpectNearPt(spline->RefPts(0), Pt3D(-5, 0, 0));
    spline->RemovePoint(Pt3D(3, 1, 0));
    EXPECT_EQ(spline->AllocatedPts(), 5);
    EXPECT_EQ(spline->Record().s4, 0);
}

TEST_F(BSplineTest, ThroughPointsAddAndRemove) {
    auto spline = Make({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}}, BSPL_THROUGH_POINTS);
    Pt3D on;
    spline->Evaluate(1, 0.4, &on, nullptr);
    spline->AddPoint(on);
    ASSERT_EQ(spline->PointCount(), 5);
    EXPECT_EQ(spline->SlopeStart(), 5);
    ExpectNearPt(spline->RefPts(2), on);
    spline->AddPoint(Pt3D(2, 1, 0));  // an existing point: refused
    EXPECT_EQ(spline->PointCount(), 5);
    spline->AddPoint(Pt3D(20, 8, 0));  // beyond the end: appended, the end slope freed
    ASSERT_EQ(spline->PointCount(), 6);
    ExpectNearPt(spline->RefPts(5), Pt3D(20, 8, 0));
    spline->SetSlopeStatus(0, 1);
    spline->RemovePoint(Pt3D(0, 0, 0));
    EXPECT_EQ(spline->PointCount(), 5);
    EXPECT_EQ(spline->SlopeStatus(0), 0);  // the first point went: its slope is free
}

TEST_F(BSplineTest, ReversalRunsTheSameCurveBackwards) {
    for (uint8_t subType : {BSPL_THROUGH_POINTS, BSPL_CONTROL_POINTS}) {
        SCOPED_TRACE(subType);
        auto spline = Make(kSix, subType);
        std::vector<Pt3D> before;
        for (int i = 0; i <= 10; ++i)
            before.push_back(At(*spline, i / 10.0));
        spline->Reverse(int16_t{0});
        for (int i = 0; i <= 10; ++i)
            ExpectNearPt(At(*spline, 1.0 - i / 10.0), before[i], 1e-7);
    }
    // Weights and knots of an explicit spline turn with it.
    const std::vector<Pt3D> poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {4, 1, 0}, {5, 0, 0}};
    const std::vector<double> weights = {1, 2, 0.5, 1, 1};
    BSplClass skewed(2, poles, &weights, {0, 0, 0.1, 0.3, 1, 1});
    ASSERT_EQ(skewed.Update(), 1);
    std::vector<Pt3D> before;
    for (int i = 0; i <= 10; ++i)
        before.push_back(At(skewed, i / 10.0));
    skewed.Reverse(int16_t{0});
    for (int i = 0; i <= 10; ++i)
        ExpectNearPt(At(skewed, 1.0 - i / 10.0), before[i], 1e-9);
    // Handles: twice reversed gives the first points and handles back.
    std::vector<Pt3D> handles = {{0, 0, 0}, {3, 1, 0}, {6, 0, 0}, {1, 1, 0}, {4, 1, 0}, {7, -1, 0}};
    auto quintic = Make(handles, BSPL_HANDLES);
    quintic->Reverse(int16_t{0});
    quintic->Reverse(int16_t{0});
    for (int i = 0; i < 6; ++i)
        ExpectNearPt(quintic->RefPts(i), handles[i], 1e-12);
}

TEST_F(BSplineTest, RecordsOfEveryVersion) {
    auto spline = Make(kSix, BSPL_CONTROL_POINTS);
    BSplRecord& r = spline->Record();
    r.s1 = 7;
    r.r[0] = 1.5;
    r.r[6] = 0.002;
    r.reverseNormals = 1;
    r.degree = 2;
    r.knots = {0, 0, 0.25, 0.5, 0.75, 1, 1};
    r.weights = {1, 1, 2, 1, 1, 1};
    r.s4 = BSPL_EXPLICIT_KNOTS;
    const BSplRecord written = r;
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        // Version 4 (current generation): everything.
        BSplClass back;
        back.SetSubType(BSPL_CONTROL_POINTS);
        RoundTrip(
            mode, [&](FILE* f) { EXPECT_EQ(spline->WriteData(f, mode, 10), ENT_READ_OK); },
            [&](FILE* f) { EXPECT_EQ(back.ReadData(f, mode), ENT_READ_OK); });
        EXPECT_EQ(back.Record(), written);
        // Version 3 (generation 5): no knots, so no claim to have them.
        BSplClass old;
        old.SetSubType(BSPL_CONTROL_POINTS);
        RoundTrip(
            mode, [&](FILE* f) { spline->WriteData(f, mode, 5); },
            [&](FILE* f) { EXPECT_EQ(old.ReadData(f, mode), ENT_READ_OK); });
        EXPECT_EQ(old.Record().s4, 0);
        EXPECT_TRUE(old.Record().knots.empty());
        EXPECT_EQ(old.Record().r[6], 0.002);
    }
}

TEST_F(BSplineTest, OlderRecordsAreBroughtUpToDate) {
    // Written as the older versions were: version 2 has no fit tolerance of its
    // own; version 1 kept a byte per point and 2n def points for n points.
    auto writeOld = [](FILE* f, int16_t version, int bytes) {
        const signed char mode = FIO_MODE_BINARY_DOC;
        const long start = FIO_BeginBlock(f, mode);
        FIO_WriteShort(f, mode, version);
        for (int16_t s : {1, 2, 3, 0, 0})
            FIO_WriteShort(f, mode, s);
        for (int i = 0; i < 7; ++i)
            FIO_WriteDouble(f, mode, 9.0);
        FIO_WriteChar(f, mode, 0);
        FIO_WriteChar(f, mode, 0);
        for (int i = 0; i < bytes; ++i)
            FIO_WriteChar(f, mode, 1);
        FIO_EndBlock(f, mode, start);
    };
    BSplClass v2;
    RoundTrip(
        FIO_MODE_BINARY_DOC, [&](FILE* f) { writeOld(f, 2, 2); },
        [&](FILE* f) { EXPECT_EQ(v2.ReadData(f, FIO_MODE_BINARY_DOC), ENT_READ_OK); });
    EXPECT_EQ(v2.Record().r[6], BSPL_OLD_FIT_TOLERANCE);
    EXPECT_EQ(v2.Record().r[0], 9.0);

    const std::vector<Pt3D> points = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    BSplClass v1;
    v1.AssignPts(points.data(), 6);  // the header's 2n def points for three points
    RoundTrip(
        FIO_MODE_BINARY_DOC, [&](FILE* f) { writeOld(f, 1, 3); },
        [&](FILE* f) { EXPECT_EQ(v1.ReadData(f, FIO_MODE_BINARY_DOC), ENT_READ_OK); });
    ASSERT_EQ(v1.AllocatedPts(), 5);
    EXPECT_EQ(v1.SlopeStatus(0), 0);
    EXPECT_EQ(v1.SlopeStatus(1), 0);
    Pt3D end;
    v1.Evaluate(1, 1.0, &end, nullptr);
    ExpectNearPt(end, Pt3D(4, 0, 0), 1e-9);  // updated through its three points

    // A version this reader does not know is stepped over by its length.
    BSplClass v9;
    RoundTrip(
        FIO_MODE_BINARY_DOC, [&](FILE* f) { writeOld(f, 9, 0); },
        [&](FILE* f) { EXPECT_EQ(v9.ReadData(f, FIO_MODE_BINARY_DOC), ENT_READ_DECLINED); });
}

}  // namespace
}  // namespace torvex::test
