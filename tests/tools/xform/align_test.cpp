// Align and distribute on real lines and arcs in a work plane turned
// 30 degrees about Z, with the real history and selection: the seven align
// items as a table measured in work-plane coordinates, distribute in model-
// list order with the first and last kept, the refusals with too few
// entities, one undo command per align, and the Align tool's method.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/xform/xform_align.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {
namespace {

constexpr double kTurn = M_PI / 6.0;

class Align : public XFormTextsFixture {
  protected:
    void SetUp() override {
        XFormTextsFixture::SetUp();
        plane_.SetAxes(Pt3D(std::cos(kTurn), std::sin(kTurn), 0), Pt3D(-std::sin(kTurn), std::cos(kTurn), 0),
                       Pt3D(0, 0, 1), Pt3D(0, 0, 0));
        plane_.UpdateDisplayAxes();
        saved_ = ActivePlane;
        ActivePlane = &plane_;
    }
    void TearDown() override {
        ActivePlane = saved_;
        XFormTextsFixture::TearDown();
    }
    // Work-plane coordinates to world and back.
    static Pt3D W(double x, double y, double z = 0) {
        return {x * std::cos(kTurn) - y * std::sin(kTurn), x * std::sin(kTurn) + y * std::cos(kTurn), z};
    }
    static Pt3D L(const Pt3D& p) {
        return {p.x * std::cos(kTurn) + p.y * std::sin(kTurn), -p.x * std::sin(kTurn) + p.y * std::cos(kTurn),
                p.z};
    }
    LineClass* SelectedLine(const Pt3D& a, const Pt3D& b) {
        LineClass* line = ModelLine(W(a.x, a.y, a.z), W(b.x, b.y, b.z));
        gSelect->Select(line, false, 1, true);
        return line;
    }
    bool Said(uint32_t id) const {
        for (const auto& line : user.status)
            if (line.text == Text(id))
                return true;
        return false;
    }

    CPClass plane_{CP_SUBTYPE_CURRENT};
    CPClass* saved_ = nullptr;
};

TEST_F(Align, EachItemMovesAlongTheTurnedPlanesAxesToThePoint) {
    // Two lines given in plane coordinates: A from (1, 1) to (3, 2), B from
    // (-2, 4) to (0, 5); the point at (5, 7). Each row: where A's and B's
    // starts go.
    struct Row {
        int16_t item;
        Pt3D aStart;
        Pt3D bStart;
    };
    const Row rows[] = {
        {XFORM_ALIGN_LEFT, {5, 1, 0}, {5, 4, 0}},     {XFORM_ALIGN_RIGHT, {3, 1, 0}, {3, 4, 0}},
        {XFORM_ALIGN_TOP, {1, 6, 0}, {-2, 6, 0}},     {XFORM_ALIGN_BOTTOM, {1, 7, 0}, {-2, 7, 0}},
        {XFORM_ALIGN_CENTRE_X, {4, 1, 0}, {4, 4, 0}}, {XFORM_ALIGN_CENTRE_Y, {1, 6.5, 0}, {-2, 6.5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        gSelect->DeselectAll(false);
        LineClass* a = SelectedLine({1, 1, 0}, {3, 2, 0});
        LineClass* b = SelectedLine({-2, 4, 0}, {0, 5, 0});
        ASSERT_TRUE(xform_AlignSelection(row.item, W(5, 7)));
        ExpectNearPt(L(a->RefPts(0)), row.aStart);
        ExpectNearPt(L(a->RefPts(1)) - L(a->RefPts(0)), {2, 1, 0});
        ExpectNearPt(L(b->RefPts(0)), row.bStart);
        ExpectNearPt(L(b->RefPts(1)) - L(b->RefPts(0)), {2, 1, 0});
        a->Flags().SetSelected(0);
        b->Flags().SetSelected(0);
    }
}

TEST_F(Align, AnArcIsMeasuredByItsOwnExtremesAlongThePlanesAxes) {
    // A half circle of radius 2 about the plane's origin, over its positive
    // Y side: its top is its apex at Y 2, its left its end at X -2.
    struct Row {
        int16_t item;
        Pt3D point;
        Pt3D centre;
    };
    const Row rows[] = {
        {XFORM_ALIGN_TOP, {9, 5, 0}, {0, 3, 0}},
        {XFORM_ALIGN_BOTTOM, {9, 5, 0}, {0, 5, 0}},
        {XFORM_ALIGN_LEFT, {-5, 9, 0}, {-3, 0, 0}},
        {XFORM_ALIGN_CENTRE_Y, {9, 5, 0}, {0, 4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        gSelect->DeselectAll(false);
        CircleArcRecord record;
        record.center = W(0, 0);
        record.xAxis = W(1, 0);
        record.radius = 2;
        record.startAngle = 0;
        record.endAngle = 180;
        auto* arc = new CircleClass(record);
        model_.Append(arc);
        gSelect->Select(arc, false, 1, true);
        ASSERT_TRUE(xform_AlignSelection(row.item, W(row.point.x, row.point.y)));
        ExpectNearPt(L(arc->GetCenter()), row.centre);
        EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-12);
        arc->Flags().SetSelected(0);
    }
}

TEST_F(Align, SnapToGridMovesTheBoxCornerOntoTheSnapGrid) {
    // The default snap spacing is 0.25: (1.1, 0.9) goes to (1, 1).
    LineClass* line = SelectedLine({1.1, 0.9, 0}, {2, 3, 0});
    ASSERT_TRUE(xform_AlignSelection(XFORM_ALIGN_GRID, W(40, 40)));
    ExpectNearPt(L(line->RefPts(0)), {1, 1, 0});
    ExpectNearPt(L(line->RefPts(1)), {1.9, 3.1, 0});
}

TEST_F(Align, AnAlignIsOneUndoCommandAndUndoPutsEverythingBack) {
    LineClass* a = SelectedLine({1, 1, 0}, {3, 2, 0});
    LineClass* b = SelectedLine({-2, 4, 0}, {0, 5, 0});
    ASSERT_TRUE(xform_AlignSelection(XFORM_ALIGN_LEFT, W(10, 0)));
    ExpectNearPt(L(a->RefPts(0)), {10, 1, 0});
    ExpectNearPt(L(b->RefPts(0)), {10, 4, 0});
    ASSERT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(std::string(history.UndoCmdAt(0)->Name()), Text(XFORM_TEXT_ALIGN_UNDO));
    undo_Undo(0);
    ExpectNearPt(L(a->RefPts(0)), {1, 1, 0});
    ExpectNearPt(L(a->RefPts(1)), {3, 2, 0});
    ExpectNearPt(L(b->RefPts(0)), {-2, 4, 0});
}

TEST_F(Align, DistributeKeepsModelListOrderWithTheFirstAndLastInPlace) {
    // Made left (x 0), right (x 10), middle (x 4): the first and the last of
    // the list stay, the right one goes to the step of 2 from the first.
    for (const int16_t item : {XFORM_DISTRIBUTE_X, XFORM_DISTRIBUTE_Y}) {
        SCOPED_TRACE(item);
        const bool alongX = item == XFORM_DISTRIBUTE_X;
        auto at = [&](double along, double across) {
            return alongX ? Pt3D(along, across, 0) : Pt3D(across, along, 0);
        };
        gSelect->DeselectAll(false);
        LineClass* left = SelectedLine(at(0, 0), at(0, 1));
        LineClass* right = SelectedLine(at(10, 3), at(10, 4));
        LineClass* middle = SelectedLine(at(4, 6), at(4, 7));
        ASSERT_TRUE(xform_DistributeSelection(item));
        ExpectNearPt(L(left->RefPts(0)), at(0, 0));
        ExpectNearPt(L(middle->RefPts(0)), at(4, 6));
        ExpectNearPt(L(right->RefPts(0)), at(2, 3));
        for (LineClass* l : {left, right, middle})
            l->Flags().SetSelected(0);
    }
}

TEST_F(Align, TooFewEntitiesShowTheMessageAndChangeNothing) {
    // Nothing selected: no align.
    EXPECT_FALSE(xform_AlignSelection(XFORM_ALIGN_LEFT, W(5, 5)));
    EXPECT_TRUE(Said(XFORM_TEXT_ALIGN_NOTHING));
    user.status.clear();
    // Two entities: no distribute.
    LineClass* a = SelectedLine({0, 0, 0}, {0, 1, 0});
    LineClass* b = SelectedLine({10, 0, 0}, {10, 1, 0});
    EXPECT_FALSE(xform_DistributeSelection(XFORM_DISTRIBUTE_X));
    EXPECT_TRUE(Said(XFORM_TEXT_ALIGN_NOTHING));
    ExpectNearPt(L(a->RefPts(0)), {0, 0, 0});
    ExpectNearPt(L(b->RefPts(0)), {10, 0, 0});
    EXPECT_EQ(history.CountUndo(), 0);
}

TEST_F(Align, TheToolRunsTheRememberedMethodWithoutItsFraction) {
    const double saved = AlignMethod;
    struct Row {
        double remembered;
        int16_t runs;
    };
    for (const Row& row : {Row{3.7, 3}, Row{1.0, 1}, Row{9.2, 9}}) {
        AlignMethod = row.remembered;
        EXPECT_EQ(xform_AlignMethod(), row.runs) << row.remembered;
    }
    AlignMethod = saved;
}

}  // namespace
}  // namespace torvex::test
