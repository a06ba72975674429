// xform_Apply on real curves and solids with the real history: a move and its
// undo; copies on the current layer, selected, the originals deselected; an
// Escape or a body that would not move in the middle of the list leaving the
// model and the history as they were (the user's earlier command included);
// the long-move question; a dependent that follows its moved parent by
// regeneration; circles under uneven and even scales, in move and copy.
#include <gtest/gtest.h>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/xform/xform_apply.h"
#include "tests/support/log_capture.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

// Each case builds its entities in the fixture's model and runs xform_Apply inside InCommand,
// which gives the step its undo command. In the calls below the third argument is 0 for a move and
// 1 for a copy, and a result of 1 means the step went through or was declined by the user, 0 that
// it failed.
class Apply : public XFormFixture {
  protected:
    static void Select(std::initializer_list<EntData*> entities) {
        for (EntData* e : entities)
            gSelect->Select(e, false, 1, true);
    }
    // For the lines used here, index 0 is the start point and 1 the end point.
    static Pt3D P(const EntData* e, int i) { return e->RefPts(i); }
};

TEST_F(Apply, AMoveIsOneCommandThatUndoTakesBack) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = ModelLine({0, 1, 0}, {1, 1, 0});
    kelList list = ListOf({a, b});
    ASSERT_EQ(InCommand("Move", [&] { return xform_Apply(&list, Translation(10, 0, 0), 0, 0, nullptr); }), 1);
    ExpectNearPt(P(a, 0), {10, 0, 0});
    ExpectNearPt(P(b, 1), {11, 1, 0});
    // Two entities moved but one command recorded, so the single undo below has to bring both
    // lines back.
    ASSERT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(gXForm.currentMatrix.GetType(), MATRIX3D_IDENTITY) << "the identity outside the step";
    history.PerformUndo(0);
    ExpectNearPt(P(a, 0), {0, 0, 0});
    ExpectNearPt(P(b, 1), {1, 1, 0});
}

TEST_F(Apply, CopiesGoOnTheCurrentLayerSelectedAndTheOriginalsAreDeselected) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = ModelLine({0, 1, 0}, {1, 1, 0});
    Select({a, b});
    const int16_t layer = CurrentLayerTable->AddLayer("Copies", 0, 0);
    ASSERT_GE(layer, 0);
    // The layer has to be current before the copy step runs, because the copies are expected on it
    // and not on the layer of their originals.
    CurrentLayerTable->SetCurrent(layer);
    kelList list = ListOf({a, b});
    kelList made;
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&list, Translation(0, 0, 5), 1, 0, &made); }), 1);
    ASSERT_EQ(made.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* copy = static_cast<EntData*>(made.GetAt(i));
        EXPECT_EQ(copy->GetLayer(), layer);
        EXPECT_EQ(copy->Flags().selected, 1);
        EXPECT_TRUE(gSelect->HasRecord(copy, -1) || gSelect->Count() == 2);
        // The originals lie at z 0 and the translation adds 5.
        EXPECT_NEAR(P(copy, 0).z, 5.0, 1e-12);
    }
    EXPECT_EQ(a->Flags().selected, 0);
    EXPECT_EQ(b->Flags().selected, 0);
    // The two left in the selection are the copies; had the originals stayed selected there would
    // be four.
    EXPECT_EQ(gSelect->Count(), 2);
    ExpectNearPt(P(a, 0), {0, 0, 0});
    // Two originals and two copies make 4 live lines. The undo removes the copies only, which
    // leaves 2.
    EXPECT_EQ(LiveCount(ENT_LINE), 4);
    history.PerformUndo(0);
    EXPECT_EQ(LiveCount(ENT_LINE), 2);
}

// A step that fails part-way (Escape during a kernel operation, last-error
// 333; a body the kernel would not move) is taken back whole: the entities
// before it are where they were, its command is gone, and the user's command
// before it is untouched.
TEST_F(Apply, AFailureInTheMiddleOfTheListLeavesModelAndHistoryAsBefore) {
    const struct {
        const char* what;
        bool interrupt;
        bool refuse;
    } cases[] = {{"Escape in the kernel (333)", true, false}, {"a body that did not move", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The model keeps the entities of the previous case, so the checks below look at this
        // case's own entities and at the history, not at entity counts.
        history.Clear();
        LineClass* user = InCommand("User's line", [&] {
            LineClass* l = ModelLine({0, 5, 0}, {1, 5, 0});
            // Recording the new line in the open command gives the history one entry, the one the
            // failed move must leave alone.
            l->Undo(UNDO_REMOVE, 0);
            return l;
        });
        ASSERT_EQ(history.CountUndo(), 1);
        LineClass* first = ModelLine({0, 0, 0}, {1, 0, 0});
        FakeBodySolid* solid = ModelBlock({0, 0, 0}, 1, 1, 1);
        solid->primitive = true;
        solid->interrupt = c.interrupt;
        solid->refuseMove = c.refuse;
        // The body is compared by address afterwards, so even an equal body rebuilt in its place
        // would fail the check.
        const tvk::Body* body = solid->Body();
        LineClass* last = ModelLine({0, 2, 0}, {1, 2, 0});
        // The failing solid stands between two lines, so a list worked in order has already moved
        // the first line when the failure comes, and that move has to be taken back.
        kelList list = ListOf({first, solid, last});
        ASSERT_EQ(InCommand("Move", [&] { return xform_Apply(&list, Translation(3, 0, 0), 0, 0, nullptr); }),
                  0);
        ExpectNearPt(P(first, 0), {0, 0, 0});
        ExpectNearPt(P(last, 0), {0, 2, 0});
        EXPECT_EQ(solid->Body(), body);
        ASSERT_EQ(history.CountUndo(), 1);
        // The count alone could not tell the user's command from a leftover Move; the name does.
        EXPECT_EQ(history.TopUndoCmd()->Name(), "User's line");
        EXPECT_EQ(user->Flags().deleteState, ENT_LIVE);
        // The error of the interrupted case must not outlive the step, or it would still be set
        // when the next case starts.
        EXPECT_EQ(SYS_GetLastError(), 0);
    }
}

TEST_F(Apply, WithoutAnOpenCommandNothingMoves) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    kelList list = ListOf({a});
    LogCapture log;
    // Called without InCommand, so no command is open: the step returns 0 and says why in the log,
    // which is captured from the line above on.
    EXPECT_EQ(xform_Apply(&list, Translation(3, 0, 0), 0, 0, nullptr), 0);
    ExpectNearPt(P(a, 0), {0, 0, 0});
    EXPECT_NE(log.Text().find("open undo command"), std::string::npos);
}

// The Copying preferences and an answer hook that declines.
class CopyingPrefs : public PrefsPort {
  public:
    bool ConfirmMove() const override { return confirm; }
    // 500 percent is five times the diagonal of what is moved.
    uint32_t MovePercent() const override { return 500; }
    double MinLength() const override { return minLength; }
    bool confirm = true;
    double minLength = 0.0;
};
// The hook is a plain function with no object to keep a count in, so the count lives here and each
// case sets it back to 0.
int g_asked = 0;
int16_t Decline(const char*, const char*, uint16_t) {
    ++g_asked;
    return 0;
}

TEST_F(Apply, ALongMoveAsksFirstExceptInRotateScaleAndMirror) {
    CopyingPrefs prefs;
    prefs_SetPort(&prefs);
    msgbox_SetAnswerHook(&Decline);
    LineClass* line = ModelLine({0, 0, 0}, {1, 0, 0});  // diagonal 1: five times is 5
    const struct {
        const char* what;
        bool withLine;
        int16_t item;
        double distance;
        double minLength;
        bool confirm;
        bool asks;
    } cases[] = {
        {"six times the diagonal", true, 0, 6.0, 0.0, true, true},
        {"four times the diagonal", true, 0, 4.0, 0.0, true, false},
        {"in Rotate", true, 1, 6.0, 0.0, true, false},
        {"in Scale", true, 2, 6.0, 0.0, true, false},
        {"in Mirror", true, 3, 6.0, 0.0, true, false},
        {"in Path", true, 4, 6.0, 0.0, true, true},
        {"shorter than MinLength", true, 0, 6.0, 7.0, true, false},
        {"ConfirmMove off", true, 0, 6.0, 0.0, false, false},
        {"an empty list, any move", false, 0, 0.5, 0.0, true, true},
    };
    // A move that is not asked about is carried out and not undone, so the line wanders: the
    // second case leaves it at x 4, the Rotate case at 10. That is why its position is read afresh
    // for each case. Its diagonal stays 1, so the limit stays 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_asked = 0;
        gXForm.currentItem = c.item;
        // With a minimum of 7, a move of 6 passes unasked although it is beyond the limit of 5.
        prefs.minLength = c.minLength;
        prefs.confirm = c.confirm;
        history.Clear();
        kelList list = c.withLine ? ListOf({line}) : kelList();
        const Pt3D before = P(line, 0);
        EXPECT_EQ(InCommand("Move",
                            [&] { return xform_Apply(&list, Translation(c.distance, 0, 0), 0, 0, nullptr); }),
                  1)
            << "a declined move is no failure";
        EXPECT_EQ(g_asked, c.asks ? 1 : 0);
        if (c.asks) {
            ExpectNearPt(P(line, 0), before);
            EXPECT_EQ(history.CountUndo(), 0) << "a declined move records nothing";
        }
    }
    // The port points at a local object, so it must be cleared before the test returns. The checks
    // in the loop do not end the test on failure, so these two lines are still reached.
    msgbox_SetAnswerHook(nullptr);
    prefs_SetPort(nullptr);
}

// A shown, selected source and its selected instance move together: the
// instance follows its moved source by regeneration, not moved a second time.
TEST_F(Apply, ADependentFollowsItsMovedParentByRegeneration) {
    FakeBodySolid* source = ModelBlock({0, 0, 0}, 2, 2, 2);
    source->SetSubType(SOLID_PLAIN);
    EntData* instance = nullptr;
    ASSERT_EQ(inst_Create(source, &instance, Translation(0, 0, 10), LINK_STATE_NORMAL, true), 1);
    instance->Flags().shown = 1;
    ASSERT_NE(inst_Regenerate(instance), 0);
    Select({source, instance});
    kelList list = ListOf({source, instance});
    ASSERT_EQ(InCommand("Move", [&] { return xform_Apply(&list, Translation(5, 0, 0), 0, 0, nullptr); }), 1);
    // The source block reaches from -1 to 1 on each axis and the instance stands 10 above it.
    // Moved once, the instance starts at x -1 + 5 = 4 and z -1 + 10 = 9; moved a second time it
    // would start at x 9.
    const tvk::Box3 box = Box(instance);
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.min.x, 4.0, 1e-6) << "moved once by 5";
    EXPECT_NEAR(box.min.z, 9.0, 1e-6);
    // The instance was never transformed itself, so its new place comes from the moved source
    // alone.
    EXPECT_EQ(static_cast<FakeBodySolid*>(instance)->transforms, 0);
    EXPECT_NEAR(Box(source).min.x, 4.0, 1e-6);

    // Copied, both are copied.
    kelList made;
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&list, Translation(0, 20, 0), 1, 0, &made); }), 1);
    EXPECT_EQ(made.GetCount(), 2);
}

TEST_F(Apply, ACircleScaledUnevenlyBecomesAFreeformCurveEvenlyStaysACircle) {
    auto* uneven = new CircleClass(Pt3D(0, 0, 0), 1.0);
    model_.Append(uneven);
    kelList list = ListOf({uneven});
    ASSERT_EQ(InCommand("Scale", [&] { return xform_Apply(&list, Scaling(2, 1, 1), 0, 0, nullptr); }), 1);
    // A circle has one radius and cannot hold the 2 by 1 ellipse, so it is marked deleted and a
    // curve takes its place. The object itself remains, which lets the undo below make it live
    // again.
    EXPECT_EQ(uneven->Flags().deleteState, ENT_DELETED);
    ASSERT_EQ(LiveCount(ENT_ACURVE), 1);
    EntData* freeform = nullptr;
    // The move hands back no list of results, so the replacement is found by its type in the
    // model.
    for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
        if (e->GetEntity()->Type() == ENT_ACURVE)
            freeform = e->GetEntity();
    ASSERT_NE(freeform, nullptr);
    freeform->ComputeExtents(EXT_WORLD);
    ASSERT_NE(freeform->Extents(), nullptr);
    // Radius 1 scaled by 2 along x and by 1 along y reaches 2 and 1.
    EXPECT_NEAR(freeform->Extents()->worldMax.x, 2.0, 1e-3);
    EXPECT_NEAR(freeform->Extents()->worldMax.y, 1.0, 1e-3);
    history.PerformUndo(0);
    EXPECT_EQ(uneven->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(LiveCount(ENT_ACURVE), 0);

    auto* even = new CircleClass(Pt3D(0, 0, 0), 1.0);
    model_.Append(even);
    kelList evenList = ListOf({even});
    ASSERT_EQ(InCommand("Scale", [&] { return xform_Apply(&evenList, Scaling(2, 2, 2), 0, 0, nullptr); }), 1);
    // With the same factor on every axis the same entity stays and only its radius grows, from 1
    // to 2.
    EXPECT_EQ(even->Flags().deleteState, ENT_LIVE);
    EXPECT_NEAR(even->GetRadius(), 2.0, 1e-9);
    EXPECT_EQ(LiveCount(ENT_ACURVE), 0);
}

// A copy under an uneven scale: only the copy is a free-form curve; the
// user's circle stays the circle it was.
TEST_F(Apply, AnUnevenlyScaledCopyLeavesTheOriginalCircleAlone) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    model_.Append(circle);
    kelList list = ListOf({circle});
    kelList made;
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&list, Scaling(2, 1, 1), 1, 0, &made); }), 1);
    EXPECT_EQ(circle->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(circle->Type(), ENT_CIRCLE);
    EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-12);
    ASSERT_EQ(made.GetCount(), 1);
    auto* copy = static_cast<EntData*>(made.GetAt(0));
    // The list of copies holds the finished curve, not a circle that was replaced on the way; the
    // count of one live circle below confirms that none was left behind.
    EXPECT_EQ(copy->Type(), ENT_ACURVE);
    copy->ComputeExtents(EXT_WORLD);
    EXPECT_NEAR(copy->Extents()->worldMax.x, 2.0, 1e-3);
    EXPECT_EQ(LiveCount(ENT_CIRCLE), 1);
}

TEST_F(Apply, TheMatrixElementOfTheTranslationRowAndAnIndexOutsideTheMatrix) {
    Matrix3D m = Translation(4, 5, 6);
    // Row 3 holds the translation (4, 5, 6), so column 0 gives 4 and column 2 gives 6.
    EXPECT_EQ(xform_MatrixElement(m, 3, 0), 4.0);
    EXPECT_EQ(xform_MatrixElement(m, 3, 2), 6.0);
    LogCapture log;
    // Row 4 is not clamped to row 3, which would give element (3, 0): the function logs the index
    // and returns a reference to the last element. The addresses are compared because the values
    // alone would not show which element came back.
    EXPECT_EQ(&xform_MatrixElement(m, 4, 0), &m.m[3][3]);
    EXPECT_NE(log.Text().find("outside 0..3"), std::string::npos);
}

}  // namespace
}  // namespace torvex::test
