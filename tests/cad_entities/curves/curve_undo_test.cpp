// Undo of curves in the real history: points, the header and flag changes
// come back exactly; an action outside 1 to 15 is logged and records nothing;
// deleting construction lines is one command.
#include <gtest/gtest.h>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/curve_fakes.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Runs curve changes through a real UndoList and checks what undo and redo bring back. The fixture
// installs its own layer table and makes its history the current one for the length of a test. A
// test opens a list, calls Undo on a curve before changing it so that the old state is recorded,
// closes the list, and then plays it back. TearDown undoes the set-up in reverse, so the global
// pointers do not outlast the fixture's objects.
class CurveUndoTest : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        table_ = std::make_unique<LayerClass>(1, 0);
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history);
    }
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history.Clear();
        CurrentLayerTable = savedTable_;
        CurveFixture::TearDown();
    }
    // Marks the entity shown and appends it to the fixture's model; the returned pointer is for
    // access, and the tests do not delete it.
    template <typename T>
    T* Add(T* e) {
        e->Flags().shown = 1;
        model_.Append(e);
        return e;
    }

    UndoList history;

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

TEST_F(CurveUndoTest, PointsHeaderAndFlagsComeBackExactly) {
    auto* point = Add(new PointClass(Pt3D(1, 2, 3)));
    const Pt3D pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    auto* line = Add(new LineClass(pts, 3));
    // The headers are copied by value, so the edits below cannot change what the undo is compared
    // with.
    const FlagData pointHeader = point->Flags();
    const FlagData lineHeader = line->Flags();

    ASSERT_EQ(history.InitList("change", 1), 1);
    EXPECT_EQ(point->Undo(UNDO_MISC_DATA, 0), 1);  // a typed position change
    point->SetPts(0, 7, 8, 9);
    EXPECT_EQ(line->Undo(UNDO_PTS, 0), 1);
    line->SetPts(2, 5, 5, 5);
    EXPECT_EQ(point->Undo(UNDO_FLAGS, 0), 1);
    point->SetSubType(POINT_NEXT_LAYER_BUTTON);
    point->Pen().SetArrowStartStyle(13);
    point->Flags().layer = 4;
    // Unlike the recording calls above, this one also makes the change: the line is deleted as
    // soon as it returns.
    EXPECT_EQ(line->Undo(UNDO_FLAG, UNDO_FLAG_DELETE), 1);
    EXPECT_EQ(line->Flags().deleteState, ENT_DELETED);
    history.CloseList();

    history.PerformUndo(0);
    EXPECT_EQ(point->RefPts(0), Pt3D(1, 2, 3));
    EXPECT_EQ(line->RefPts(2), Pt3D(1, 1, 0));
    EXPECT_TRUE(point->Flags() == pointHeader);
    EXPECT_TRUE(line->Flags() == lineHeader);
    // The restored path (0,0,0), (1,0,0), (1,1,0) measures 1 + 1. A length still taken from the
    // moved end (5,5,5) would be about 9.12.
    EXPECT_DOUBLE_EQ(line->TotalLength(), 2.0);  // queries see the restored points

    history.PerformRedo();
    EXPECT_EQ(point->RefPts(0), Pt3D(7, 8, 9));
    EXPECT_EQ(point->MarkerStyle(), 13);
    EXPECT_EQ(line->Flags().deleteState, ENT_DELETED);
}

TEST_F(CurveUndoTest, ActionsOutsideTheRangeAreLoggedAndRecordNothing) {
    auto* point = Add(new PointClass(Pt3D(1, 2, 3)));
    auto* line = Add(new LineClass());
    const int16_t before = history.CountUndo();
    // The casts to the base class let a point and a line go through the same checks.
    for (CurveClass* curve : {static_cast<CurveClass*>(point), static_cast<CurveClass*>(line)}) {
        history.InitList("nothing", 1);
        {
            ErrorCapture errors;
            EXPECT_EQ(curve->Undo(16, 0), 0);
            EXPECT_EQ(curve->Undo(0, 0), 0);
            EXPECT_TRUE(errors.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
            // One line for action 16 and one for action 0, so both ends of the range are refused
            // separately.
            EXPECT_EQ(errors.ErrorLines().size(), 2u);
        }
        {
            ErrorCapture quiet;
            // These two actions lie inside the range, so they log nothing, yet a point or line has
            // nothing to record for them and answers 0.
            EXPECT_EQ(curve->Undo(UNDO_XFORM, 0), 0);
            EXPECT_EQ(curve->Undo(UNDO_ACURVE_COPY, 0), 0);
            EXPECT_TRUE(quiet.ErrorLines().empty());
        }
        history.CloseList();
    }
    // Two lists were opened and closed without a record, and neither became a command to undo.
    EXPECT_EQ(history.CountUndo(), before);
}

TEST_F(CurveUndoTest, DeletingConstructionLinesIsOneCommand) {
    // Counts through the base class and forwards to the real list, so one run shows both how often
    // a command was opened and what undoing it does.
    struct History : CountingCurveServices {
        UndoList* list = nullptr;
        int16_t undo_InitList(const char* name) override {
            CountingCurveServices::undo_InitList(name);
            return list->InitList(name, 1);
        }
        int16_t undo_CloseList() override {
            CountingCurveServices::undo_CloseList();
            return list->CloseList();
        }
    } services;
    services.history = true;
    services.list = &history;
    CurveServicesScope scope(&services);
    const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
    LineClass* guides[2] = {Add(new LineClass(pts, 2)), Add(new LineClass(pts, 2))};
    for (LineClass* g : guides)
        g->MakeConstruction();
    auto* plain = Add(new LineClass(pts, 2));
    line_DeleteConstructionLines();
    EXPECT_EQ(services.opened, 1);
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(guides[0]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(guides[1]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(plain->Flags().deleteState, ENT_LIVE);
    history.PerformUndo(0);
    EXPECT_EQ(guides[0]->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(guides[1]->Flags().deleteState, ENT_LIVE);
    // With none left, no command is opened.
    history.PerformRedo();
    // The redo has deleted both guides again, so this call finds no live construction line and the
    // count of opened commands stays at 1.
    line_DeleteConstructionLines();
    EXPECT_EQ(services.opened, 1);
}

}  // namespace
}  // namespace torvex::test
