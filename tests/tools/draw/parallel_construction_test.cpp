// Parallel lines and construction lines in the running program: a parallel
// dragged from a line, moved to a typed distance and offered to the
// constraints (a spy here) with its source, a solid's edge or a
// construction line as sources, a typed zero refused; construction lines
// from the four gesture strokes and from the H and V keys, on the layer
// "Construction", one command each.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/draw/line_construction.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winapp.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

struct ConstraintCall {
    EntData* source;
    int32_t edgeId;
    EntData* curve;
    double distance;
};

class ConstraintSpy : public SketchConstraintPort {
  public:
    void AddDistanceConstraint(EntData* source, int32_t edgeId, EntData* curve, double distance) override {
        calls.push_back({source, edgeId, curve, distance});
    }
    std::vector<ConstraintCall> calls;
};

class ParallelLines : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        sketch_SetConstraintPort(&spy_);
    }
    void TearDown() override {
        sketch_SetConstraintPort(nullptr);
        DrawingSessionTest::TearDown();
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    static std::vector<EntData*> Live() {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().DeleteState() == ENT_LIVE)
                out.push_back(e->GetEntity());
        return out;
    }

    ConstraintSpy spy_;
    std::vector<EntData*> typedThree_;
};

TEST_F(ParallelLines, ADraggedParallelMovesToATypedDistanceOnItsSide) {
    LineClass* source = AddLine({0, 0, 0}, {10, 0, 0});
    source->Update();
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_PARALLEL).Drag({4, 0, 0}, {4, 2, 0}, 600, 8);
    s.Do([this] {
        std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2u);
        EXPECT_NEAR(live[1]->RefPts(0).y, 2.0, 1e-9);
        EXPECT_NEAR(live[1]->RefPts(1).y, 2.0, 1e-9);
    });
    s.Type(0, "2.5").Do([this] {
        std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2u);
        EXPECT_NEAR(Pt3D_Distance(live[1]->RefPts(0), Pt3D(0, 2.5, 0)), 0.0, 1e-9);
        EXPECT_NEAR(Pt3D_Distance(live[1]->RefPts(1), Pt3D(10, 2.5, 0)), 0.0, 1e-9);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line Copy", "Change Line"}));
    });
    // With the parallel taken away while the tool runs, a typed distance
    // makes a new one on the side of the last drag point; a typed zero is
    // refused with a beep.
    s.Do([] {
        undo_GetCurrent()->PerformUndo(0);
        undo_GetCurrent()->PerformUndo(0);
    });
    s.Type(0, "3").Type(0, "0").Do([this] { typedThree_ = Live(); });
    s.SaveAs();
    const unsigned long beeps = qwin_BeepCount();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(qwin_BeepCount(), beeps + 1);
    EXPECT_EQ(line_State().parallelDistance, 3.0) << "the refused zero is not kept";
    ASSERT_EQ(typedThree_.size(), 2u);
    EXPECT_NEAR(Pt3D_Distance(typedThree_[1]->RefPts(0), Pt3D(0, 3, 0)), 0.0, 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Typed Line"});
    ASSERT_EQ(spy_.calls.size(), 3u);
    EXPECT_NEAR(spy_.calls[0].distance, 2.0, 1e-9);
    EXPECT_EQ(spy_.calls[0].source, source);
    EXPECT_EQ(spy_.calls[0].edgeId, 0);
    EXPECT_NEAR(spy_.calls[1].distance, 2.5, 1e-9);
    EXPECT_NEAR(spy_.calls[2].distance, 3.0, 1e-9);
}

// The distance a drag gives is shown on the bar, but only a typed distance
// is remembered for the next parallel.
TEST_F(ParallelLines, ADraggedDistanceIsNotRememberedAsTheTypedOne) {
    LineClass* source = AddLine({0, 0, 0}, {10, 0, 0});
    source->Update();
    DrawingSession s = Session();
    // The remembered distance typed first, with no source yet.
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_PARALLEL).Move({1, 1, 0}).Type(0, "1.5");
    s.Do([] { EXPECT_EQ(line_State().parallelDistance, 1.5); });
    s.Drag({4, 0, 0}, {4, 2, 0}, 600, 8).Wait(300);
    s.Do([this] {
        EditBar* bar = editbar_Get();
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(std::stod(bar->FieldText(0)), 2.0, 1e-9) << "the dragged distance is shown";
        EXPECT_FALSE(EditBar::Edited());
        std::vector<EntData*> live = Live();
        ASSERT_EQ(live.size(), 2u);
        EXPECT_NEAR(live[1]->RefPts(0).y, 2.0, 1e-9);
    });
    s.Move({6, 5, 0}).Wait(300);
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(line_State().parallelDistance, 1.5);
}

TEST_F(ParallelLines, AConstructionSourceGivesAConstructionParallel) {
    LineClass* source = AddLine({0, 0, 0}, {10, 0, 0});
    source->SetSubType(LINE_CONSTRUCTION);
    source->Update();
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_PARALLEL).Drag({4, 0, 0}, {4, -3, 0}, 600, 8).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].subType, LINE_CONSTRUCTION);
    EXPECT_NEAR(rows[1].points[0].y, -3.0, 1e-9);
}

TEST_F(ParallelLines, ASolidsEdgeIsTheConstraintsSourceWithItsEdgeId) {
    // x from -5 to 5, y from -2 to 2, z from -2 to 0, seen from above: the
    // cursor snaps onto the top edge along y = -2 (the one nearer the eye, in
    // the work plane).
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 4, 2);
    ASSERT_TRUE(ModelList->Append(block));
    ASSERT_EQ(block->Update(), 1);
    DrawingSession s = Session();
    int32_t edgeId = -1;
    s.Do([&] {
        for (const auto& curve : block->EdgeCurves()) {
            Pt3D a, b;
            curve->Evaluate(0, 0.0, &a, nullptr);
            curve->Evaluate(0, 1.0, &b, nullptr);
            if (std::abs(a.y + 2) < 1e-9 && std::abs(b.y + 2) < 1e-9 && std::abs(a.z) < 1e-9 &&
                std::abs(b.z) < 1e-9)
                edgeId = curve->EdgeId();
        }
    });
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_PARALLEL).Drag({1.5, -2, 0}, {1.5, -4, 0}, 600, 8);
    ASSERT_TRUE(Run(s));
    ASSERT_GE(edgeId, 0) << "the block's top edge along y = -2 is drawn";
    ASSERT_EQ(spy_.calls.size(), 1u);
    EXPECT_EQ(spy_.calls[0].source, block);
    EXPECT_EQ(spy_.calls[0].edgeId, edgeId);
    EXPECT_NEAR(spy_.calls[0].distance, 2.0, 1e-9);
}

TEST_F(ParallelLines, WithNoSourceATypedDistanceIsOnlyStored) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_PARALLEL).Move({1, 1, 0}).Type(0, "4").SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Saved().empty());
    EXPECT_EQ(line_State().parallelDistance, 4.0);
    EXPECT_TRUE(spy_.calls.empty());
}

class ConstructionLines : public ParallelLines {};

// The four strokes: horizontal ones through the point where they began along
// the work plane's X axis, vertical ones along Y, spanning the view's width
// each way; each goes to the head of the model list on the layer
// "Construction", which the first one makes.
TEST_F(ConstructionLines, TheFourGestureStrokesPlaceAxisLines) {
    AddLine({0, 0, 0}, {1, 1, 0});
    // Without the layer new documents start with.
    ASSERT_EQ(
        CurrentLayerTable->DeleteLayer(CurrentLayerTable->FindByName(LINE_CONSTRUCTION_LAYER, 1, -1), 0, 0),
        1);
    ASSERT_LT(CurrentLayerTable->FindByName(LINE_CONSTRUCTION_LAYER, 1, -1), 0);
    const double span = gCurView->Data().viewMax.x - gCurView->Data().viewMin.x;
    struct Case {
        uint32_t code;
        Pt3D along;
    };
    const Case cases[] = {{GESTURE_X_LINE_1, {1, 0, 0}},
                          {GESTURE_X_LINE_2, {1, 0, 0}},
                          {GESTURE_Y_LINE_1, {0, 1, 0}},
                          {GESTURE_Y_LINE_2, {0, 1, 0}}};
    const Pt3D through(2, 3, 0);
    int x = 0, y = 0;
    DrawingSession::Pixel(through, &x, &y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GESTURE_Execute(kelPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)},
                        kelPoint{static_cast<int16_t>(x + 60), static_cast<int16_t>(y)}, c.code);
        EntData* head = EntListClass::GetHead(ModelList)->GetEntity();
        ASSERT_EQ(head->Type(), ENT_LINE);
        EXPECT_EQ(head->IsSubType(), LINE_CONSTRUCTION);
        EXPECT_EQ(CurrentLayerTable->GetName(head->GetLayer()), LINE_CONSTRUCTION_LAYER);
        EXPECT_NEAR(Pt3D_Distance(head->RefPts(0), through - c.along * span), 0.0, 1e-9);
        EXPECT_NEAR(Pt3D_Distance(head->RefPts(1), through + c.along * span), 0.0, 1e-9);
    }
    EXPECT_EQ(UndoNames().size(), 4u);
    // The first command made the layer: undoing it takes both away.
    for (int i = 0; i < 4; ++i)
        undo_GetCurrent()->PerformUndo(0);
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_LT(CurrentLayerTable->FindByName(LINE_CONSTRUCTION_LAYER, 1, -1), 0);
}

// The H key: a horizontal construction line follows the cursor until a click
// places it; V while it runs starts nothing; leaving before the click adds
// nothing.
TEST_F(ConstructionLines, TheKeysLetALineFollowTheCursorUntilAClick) {
    DrawingSession s = Session();
    s.Move({0, 0, 0}).Key('H').Move({1, 1, 0}).Move({3, 4, 0}).Key('V').Click({4, 5, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, LINE_CONSTRUCTION);
    EXPECT_EQ(rows[0].layer, LINE_CONSTRUCTION_LAYER);
    EXPECT_NEAR(rows[0].points[0].y, 5.0, 1e-9);
    EXPECT_NEAR(rows[0].points[1].y, 5.0, 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line Copy"});

    DrawingSession left = Session();
    left.Move({0, 0, 0}).Key('V').Move({2, 2, 0}).Escape().SaveAs();
    ASSERT_TRUE(Run(left));
    EXPECT_EQ(Saved().size(), 1u);

    DrawingSession vertical = Session();
    vertical.Move({0, 0, 0}).Key('V').Move({2, 2, 0}).Click({6, 1, 0}).SaveAs();
    ASSERT_TRUE(Run(vertical));
    const std::vector<EntityRow> after = Saved();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1].points[0].x, 6.0, 1e-9);
    EXPECT_NEAR(after[1].points[1].x, 6.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
