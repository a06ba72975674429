// Splines with handles: the kernel edge is exactly the Bezier formula, automatic
// slopes, the parameter-to-segment map, cuts, inserted and removed points that
// keep the shape, transforms, projection, the "Spline" record and slope undo.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/freeform_fixture.h"

namespace torvex::test {
namespace {

class SplineTest : public FreeformFixture {
  protected:
    // A space curve through five points, every slope automatic.
    std::unique_ptr<SplineClass> Wavy() {
        const Pt3D pts[5] = {{0, 0, 0}, {2, 1, 0}, {4, -1, 1}, {6, 0.5, 0}, {8, 0, -1}};
        return std::make_unique<SplineClass>(pts, 5);
    }
};

TEST_F(SplineTest, KernelEdgeFollowsTheBezierFormula) {
    auto spline = Wavy();
    ASSERT_TRUE(spline->KernelField());
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        // The formula on the segment that holds t, from the spline's own handles.
        const int32_t s = std::min(3, static_cast<int32_t>(t * 4));
        const double u = t * 4 - s;
        const Pt3D b0 = spline->RefPts(s), b1 = spline->GetHandle(s);
        const Pt3D b3 = spline->RefPts(s + 1);
        const Pt3D b2 =
            spline_IncomingHandle(b3, spline->GetHandle(s + 1), spline->Slopes()[s + 1].magnitude);
        const Pt3D expected = b0 * std::pow(1 - u, 3) + b1 * (3 * u * (1 - u) * (1 - u)) +
                              b2 * (3 * u * u * (1 - u)) + b3 * (u * u * u);
        Pt3D p, d;
        ASSERT_EQ(spline->Evaluate(2, t, &p, &d), 1);
        ExpectNearPt(p, expected, 1e-9);
        const Pt3D derivative =
            ((b1 - b0) * ((1 - u) * (1 - u)) + (b2 - b1) * (2 * u * (1 - u)) + (b3 - b2) * (u * u)) *
            3.0;  // the edge runs over the knots 0 .. 4: by the local parameter
        ExpectNearPt(d, derivative, 1e-7);
    }
}

TEST_F(SplineTest, AutomaticSlopes) {
    // Two points: both handles along the chord, a quarter of it long; a straight curve.
    const Pt3D two[2] = {{0, 0, 0}, {4, 2, 0}};
    SplineClass straight(two, 2);
    ExpectNearPt(straight.GetHandle(0), Pt3D(1, 0.5, 0));
    ExpectNearPt(straight.GetHandle(1), Pt3D(5, 2.5, 0));
    EXPECT_NEAR(straight.Slopes()[1].magnitude, std::sqrt(20.0) / 4, 1e-12);
    EXPECT_EQ(straight.Slopes()[0].magnitude, 0.0);
    for (double t : {0.1, 0.5, 0.9}) {
        Pt3D p;
        straight.PointAt(t, &p, nullptr);
        EXPECT_NEAR(p.y, p.x / 2, 1e-12);
    }
    // Collinear points: the chord from the first point to the second.
    const Pt3D line[3] = {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}};
    SplineClass collinear(line, 3);
    for (int i = 0; i < 3; ++i) {
        const Pt3D d = collinear.GetHandle(i) - collinear.RefPts(i);
        EXPECT_NEAR(d.x, d.y, 1e-12);
        EXPECT_GT(d.x, 0.0);
    }
    // Three points on a circle: the middle tangent is the circle's.
    const Pt3D arc[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    SplineClass round(arc, 3);
    const Pt3D middle = Pt3D_Unit(round.GetHandle(1) - round.RefPts(1));
    ExpectNearPt(middle, Pt3D(-1, 0, 0), 1e-12);
    EXPECT_NEAR((round.GetHandle(1) - round.RefPts(1)).Length(), std::sqrt(2.0) / 4, 1e-12);
}

TEST_F(SplineTest, ParamToSegment) {
    auto spline = Wavy();
    struct Case {
        double t;
        int16_t segment;
        double u;
    };
    const Case cases[] = {
        {0.00005, 0, 0.0}, {0.5, 2, 0.0}, {0.9995, 3, 1.0}, {0.3, 1, 0.2}, {0.2495, 0, 0.998}};
    for (const Case& c : cases) {
        double u = -1;
        int16_t s = -1;
        spline->ParamToSegment(c.t, &u, &s);
        EXPECT_EQ(s, c.segment) << c.t;
        EXPECT_NEAR(u, c.u, 1e-9) << c.t;
    }
    double u = -1;
    int16_t s = -1;
    spline->ParamToSegment(0.2499, &u, &s);  // within 0.001 of the segment's end
    EXPECT_EQ(u, 1.0);
}

TEST_F(SplineTest, CutsInsertsAndBreaksKeepTheShape) {
    auto original = Wavy();
    for (double t : {0.1, 0.37, 0.5, 0.93}) {
        SCOPED_TRACE(t);
        Pt3D at;
        original->PointAt(t, &at, nullptr);
        // Moving the start or the end onto a point of the curve.
        for (int16_t end : {1, 2}) {
            auto cut = std::unique_ptr<SplineClass>(static_cast<SplineClass*>(original->Clone(Matrix3D())));
            ASSERT_EQ(cut->MoveEndTo(&at, end), 1);
            EXPECT_LE(Deviation(*cut, *original), 1e-9);
            Pt3D first, last;
            cut->PointAt(0, &first, nullptr);
            cut->PointAt(1, &last, nullptr);
            ExpectNearPt(end == 2 ? last : first, at, 1e-9);
            for (const SplineSlope& slope : cut->Slopes())
                EXPECT_EQ(slope.kind, SPLINE_SLOPE_FIXED);
        }
        // A point inserted there.
        auto inserted = std::unique_ptr<SplineClass>(static_cast<SplineClass*>(original->Clone(Matrix3D())));
        inserted->InsertPointNear(at + Pt3D(0, 0, 0.001));
        if (std::abs(t - 0.5) > 1e-9) {  // 0.5 is a point already
            ASSERT_EQ(inserted->PointCount(), 6);
            EXPECT_LE(Deviation(*inserted, *original), 1e-9);
            EXPECT_LE(Deviation(*original, *inserted), 1e-9);
        } else {
            EXPECT_EQ(inserted->PointCount(), 5);
        }
        // Breaking: two new splines in the model, the source unchanged.
        original->BreakAt(0, t, nullptr);
        auto* first = dynamic_cast<SplineClass*>(gBreakFirst);
        auto* second = dynamic_cast<SplineClass*>(gBreakSecond);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_LE(Deviation(*first, *original), 1e-9);
        EXPECT_LE(Deviation(*second, *original), 1e-9);
        Pt3D end1, start2;
        first->PointAt(1, &end1, nullptr);
        second->PointAt(0, &start2, nullptr);
        ExpectNearPt(end1, at, 1e-9);
        ExpectNearPt(start2, at, 1e-9);
        EXPECT_EQ(original->PointCount(), 5);
    }
    // A cut at the very start leaves less than two points.
    Pt3D start = original->RefPts(0);
    EXPECT_EQ(original->MoveEndTo(&start, 2), 0);
    EXPECT_EQ(original->PointCount(), 5);
}

TEST_F(SplineTest, RemovingPoints) {
    const Pt3D two[2] = {{0, 0, 0}, {4, 2, 0}};
    SplineClass pair(two, 2);
    pair.RemovePoint(0, 0, 0);
    EXPECT_EQ(pair.PointCount(), 2);

    auto spline = Wavy();
    const SplineSlope fixed{SPLINE_SLOPE_FIXED, 0.7};
    SplineSlope records[5] = {{}, {}, {}, fixed, {}};
    const Pt3D handle3 = spline->GetHandle(3);
    spline->UpdateSlopes(2, records);
    spline->RemovePoint(2 + 2e-6, 1, 0);  // not within 1e-6: nothing
    EXPECT_EQ(spline->PointCount(), 5);
    spline->RemovePoint(2, 1, 0);
    ASSERT_EQ(spline->PointCount(), 4);
    ExpectNearPt(spline->RefPts(1), Pt3D(4, -1, 1));
    EXPECT_EQ(spline->Slopes()[2], fixed);  // the fixed point keeps its handle and record
    ExpectNearPt(spline->GetHandle(2), handle3);
}

TEST_F(SplineTest, TransformsMovePointsAndHandles) {
    auto spline = Wavy();
    std::vector<Pt3D> before(spline->AccessPts(ENT_PTS_START), spline->AccessPts(ENT_PTS_START) + 10);
    Matrix3D move;
    move.Translate(1, 2, 3);
    spline->Transform(2, move);
    for (int i = 0; i < 10; ++i)
        ExpectNearPt(spline->RefPts(i), before[i] + Pt3D(1, 2, 3), 1e-12);

    // Stretching: a fixed handle keeps its offset, an automatic one is recomputed.
    SplineSlope records[5] = {};
    for (SplineSlope& r : records)
        r = {SPLINE_SLOPE_AUTO, 1.0};
    records[1] = {SPLINE_SLOPE_FIXED, spline->Slopes()[1].magnitude};
    spline->UpdateSlopes(2, records);
    const Pt3D slope1 = spline->GetHandle(1) - spline->RefPts(1);
    const Pt3D handle3 = spline->GetHandle(3);
    const int32_t marks[2] = {1, 2};
    spline->SetPointMarks(2, marks, 1);
    Matrix3D stretch;
    stretch.Translate(0, 0, 5);
    spline->Transform(1, stretch);
    ExpectNearPt(spline->GetHandle(1) - spline->RefPts(1), slope1, 1e-12);
    EXPECT_GT(Pt3D_Distance(spline->GetHandle(3), handle3), 1e-3);  // its neighbour moved
}

TEST_F(SplineTest, ProjectionOntoAParallelPlane) {
    const Pt3D pts[4] = {{0, 0, 1}, {1, 2, 1}, {3, 1, 1}, {4, 3, 1}};
    SplineClass spline(pts, 4);
    const Pt3D point(0, 0, -2), normal(0, 0, 1);
    std::unique_ptr<CurveClass> projected(spline.ProjectToPlane(&point, &normal, 0));
    auto* copy = dynamic_cast<SplineClass*>(projected.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->PointCount(), 4);
    for (int32_t i = 0; i < copy->AllocatedPts(); ++i)
        EXPECT_NEAR(copy->RefPts(i).z, -2.0, 1e-12);
    EXPECT_EQ(copy->Slopes(), spline.Slopes());
}

TEST_F(SplineTest, RecordKeepsEverySlope) {
    auto spline = Wavy();
    SplineSlope records[5] = {{1, 0.25}, {2, 1.0 / 3.0}, {1, 7.5}, {2, 0.0}, {1, 1e-9}};
    spline->UpdateSlopes(2, records);
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SplineClass back;
        RoundTrip(
            mode, [&](FILE* f) { EXPECT_EQ(spline->WriteData(f, mode, 10), ENT_READ_OK); },
            [&](FILE* f) {
                back.AssignPts(spline->AccessPts(ENT_PTS_START), 10);  // the header's def points
                EXPECT_EQ(back.ReadData(f, mode), ENT_READ_OK);
            });
        EXPECT_EQ(back.Slopes(), spline->Slopes());
    }
    // Version 2 is stepped over by its length: 100, no records, the stream after it.
    SplineClass back;
    RoundTrip(
        FIO_MODE_BINARY_DOC,
        [&](FILE* f) {
            const long start = FIO_BeginBlock(f, FIO_MODE_BINARY_DOC);
            FIO_WriteShort(f, FIO_MODE_BINARY_DOC, 2);
            FIO_WriteDouble(f, FIO_MODE_BINARY_DOC, 3.5);
            FIO_EndBlock(f, FIO_MODE_BINARY_DOC, start);
        },
        [&](FILE* f) { EXPECT_EQ(back.ReadData(f, FIO_MODE_BINARY_DOC), ENT_READ_DECLINED); });
    EXPECT_TRUE(back.Slopes().empty());
}

TEST_F(SplineTest, UndoGivesTheSlopesBackAsCopies) {
    LayerClass table(1, 0);
    LayerClass* savedTable = CurrentLayerTable;
    CurrentLayerTable = &table;
    UndoList history;
    undo_SetCurrent(&history);
    auto* spline = Wavy().release();
    spline->Flags().shown = 1;
    model_.Append(spline);
    const std::vector<SplineSlope> before = spline->Slopes();
    const std::vector<Pt3D> points(spline->AccessPts(ENT_PTS_START), spline->AccessPts(ENT_PTS_START) + 10);

    ASSERT_EQ(history.InitList("slopes", 1), 1);
    EXPECT_EQ(spline->Undo(UNDO_PTS, 0), 1);
    SplineSlope fixed[5];
    for (SplineSlope& r : fixed)
        r = {SPLINE_SLOPE_FIXED, 9.0};
    spline->UpdateSlopes(2, fixed);
    spline->SetPts(0, -1, -1, -1);
    spline->Update();
    history.CloseList();
    const std::vector<SplineSlope> after = spline->Slopes();

    // Undo and redo twice: each restore hands the spline its own copy, so the
    // history's block survives for the next one.
    for (int round = 0; round < 2; ++round) {
        history.PerformUndo(0);
        EXPECT_EQ(spline->Slopes(), before);
        ExpectNearPt(spline->RefPts(0), points[0]);
        history.PerformRedo();
        EXPECT_EQ(spline->Slopes(), after);
    }
    EXPECT_EQ(SplineClass::RestoreSlopes(nullptr, fixed, 5), 0);
    LineClass notASpline;
    EXPECT_EQ(SplineClass::RestoreSlopes(&notASpline, fixed, 5), 0);

    undo_SetCurrent(nullptr);
    history.Clear();
    CurrentLayerTable = savedTable;
}

TEST_F(SplineTest, DrawingShowsHandles) {
    auto spline = Wavy();
    spline->Flags().displayOptions = 1;
    draw.dashed.clear();
    spline->Draw(1);
    // One dashed line from every point to its handle.
    ASSERT_EQ(draw.dashed.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        ExpectNearPt(draw.dashed[i].first, spline->RefPts(i));
        ExpectNearPt(draw.dashed[i].second, spline->GetHandle(i));
    }
}

}  // namespace
}  // namespace torvex::test
