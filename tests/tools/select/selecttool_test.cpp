// The Select tool's moves in-process, on the real undo history and selection
// set with fake solids: the long-move question's maths; a move as one
// command that the next steps join and Undo takes back exactly; a declined
// move that leaves the user's earlier command on top; nudges along a turned
// work plane; the copy modes of a Control-drag (the unknown one logged);
// driven curves; solids that follow a selected parent; the strict screen box
// and the key hook with one and with two entities selected.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_wait.h"
#include "modeling/tools/select/select_drag.h"
#include "modeling/tools/select/select_tool.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/support/log_capture.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

// Calls the tool's move, nudge, copy, collect, hit-test and key functions directly and checks the
// points, undo stack and selection they leave behind. Preferences and the message-box answer come
// from plain variables that a test sets to choose its case. A drag is played as one or more
// entlist_MoveList calls sharing one undo flag, then entlist_AfterMove: the first step opens the
// command and clears the flag, later steps join it, and the closing call settles any pending
// long-move question. The hooks and the select state live outside the fixture, so they are set
// before a test and cleared after it.
class SelectPrefs : public PrefsPort {
  public:
    bool ConfirmMove() const override { return confirm; }
    uint32_t MovePercent() const override { return percent; }
    double MinLength() const override { return minLength; }
    int32_t SolidDragCopyMode() const override { return solidMode; }
    int32_t SurfaceDragCopyMode() const override { return surfaceMode; }
    double NudgeDistance() const override { return nudge; }
    // Off by default, so a test that moves far is not stopped by the question unless it turns this
    // on.
    bool confirm = false;
    uint32_t percent = 500;
    double minLength = 0.0;
    int32_t solidMode = 0;
    int32_t surfaceMode = 0;
    double nudge = 0.0;
};

// The answer hook is a plain function with no object behind it, so its count and its reply are
// globals that SetUp resets.
int g_asked = 0;
int16_t g_answer = 1;
int16_t Answer(const char*, const char*, uint16_t) {
    ++g_asked;
    return g_answer;
}

class TextServices : public SelectToolServices {
  public:
    // Only remembers which entity was handed over and reports success; the test compares the
    // pointer.
    bool EditTextInPlace(EntData& text) override {
        edited = &text;
        return true;
    }
    EntData* edited = nullptr;
};

class SelectTool : public XFormFixture {
  protected:
    // The base fixture comes first. The port and the hook are then pointed at this test's own
    // data, and the select state, which outlives a test, starts from its default values.
    void SetUp() override {
        XFormFixture::SetUp();
        prefs_SetPort(&prefs);
        msgbox_SetAnswerHook(&Answer);
        g_asked = 0;
        g_answer = 1;
        entlist_SelectState() = SelectToolState{};
    }
    // Runs in the reverse order of SetUp. The port holds the address of a member of this fixture,
    // so it is cleared before that member is destroyed.
    void TearDown() override {
        entlist_SelectState() = SelectToolState{};
        msgbox_SetAnswerHook(nullptr);
        prefs_SetPort(nullptr);
        XFormFixture::TearDown();
    }
    // Returns the point by value, so a position stored before a move stays as it was when the
    // entity changes.
    static Pt3D P(const EntData* e, int i) { return e->RefPts(i); }
    // One user command before the move, so that its place on the stack shows.
    void UserCommand(LineClass* line) {
        history.InitList("User", 1);
        // The points are recorded before SetPts changes them; the other way round, Undo would
        // restore the changed point. For a line from (0,0,0) to (1,0,0) the second end becomes
        // (1,1,0), so tests read their starting points after this call.
        line->Undo(UNDO_PTS, 0);
        line->SetPts(1, P(line, 1).x, P(line, 1).y + 1.0, P(line, 1).z);
        history.CloseList();
    }

    SelectPrefs prefs;
    UserRecorder user;
};

TEST_F(SelectTool, TheLongMoveQuestionComesWhenTheStepOutrunsBothThePercentageAndMinLength) {
    const struct {
        const char* what;
        bool confirm;
        uint32_t percent;
        double minLength;
        double distance;
        double diagonal;
        bool asks;
    } cases[] = {
        {"off", false, 500, 0.0, 100.0, 1.0, false},
        {"six times a diagonal of 1 at 500 %", true, 500, 0.0, 6.0, 1.0, true},
        {"four times", true, 500, 0.0, 4.0, 1.0, false},
        {"exactly five times", true, 500, 0.0, 5.0, 1.0, false},
        {"at 100 % just past the diagonal", true, 100, 0.0, 2.5, 2.0, true},
        {"no longer than MinLength", true, 100, 3.0, 3.0, 1.0, false},
        {"past MinLength", true, 100, 3.0, 3.5, 1.0, true},
        {"an empty list asks for any move", true, 500, 0.0, 0.001, 0.0, true},
    };
    // The limit is the diagonal times the percentage over 100, and the distance must exceed it.
    // With a diagonal of 1 at 500 % the limit is 5: 6 asks, while 5 and 4 do not. MinLength must
    // be exceeded as well: 3.0 against 3.0 stays silent, 3.5 asks. A diagonal of 0 gives a limit
    // of 0, so even 0.001 asks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.confirm = c.confirm;
        prefs.percent = c.percent;
        prefs.minLength = c.minLength;
        EXPECT_EQ(entlist_MoveNeedsConfirm(c.distance, c.diagonal), c.asks);
    }
}

TEST_F(SelectTool, AMoveIsOneCommandThatLaterStepsJoinAndUndoTakesBackExactly) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = ModelLine({0, 2, 0}, {1, 2, 0});
    UserCommand(a);
    // Read after the user's command, so a1 is (1,1,0) and not the point the line was made with.
    const Pt3D a0 = P(a, 0), a1 = P(a, 1), b0 = P(b, 0);
    kelList list = ListOf({a, b});
    int16_t undo = SELECT_UNDO_MOVE;
    entlist_MoveList(list, &undo, true, {0.5, 0, 0}, {0, 0, 0});
    // The first step has used the flag up. Passing the cleared flag on is what makes the next step
    // join the open command instead of starting another.
    EXPECT_EQ(undo, SELECT_UNDO_NONE);
    // The arguments are the new position and the previous one, so this step adds (0.25, 0.25, 0)
    // to the first (0.5, 0, 0), which gives the total of (0.75, 0.25, 0) checked below.
    entlist_MoveList(list, &undo, true, {0.75, 0.25, 0}, {0.5, 0, 0});
    entlist_AfterMove(list);
    EXPECT_EQ(history.CountUndo(), 2) << "the user's command and the move";
    ExpectNearPt(P(a, 0), a0 + Pt3D(0.75, 0.25, 0));
    ExpectNearPt(P(b, 0), b0 + Pt3D(0.75, 0.25, 0));
    // One Undo must bring back both lines over both steps, while the user's own change to the
    // first line stays.
    history.PerformUndo(0);
    ExpectNearPt(P(a, 0), a0);
    ExpectNearPt(P(a, 1), a1);
    ExpectNearPt(P(b, 0), b0);
    history.PerformRedo();
    ExpectNearPt(P(a, 0), a0 + Pt3D(0.75, 0.25, 0));
    EXPECT_EQ(g_asked, 0);
}

TEST_F(SelectTool, ADeclinedLongMoveLeavesTheModelAndTheUsersCommandOnTop) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    UserCommand(a);
    // The sequence number identifies the command itself. A count alone could not tell the user's
    // command from another one left in its place.
    const uint32_t userCommand = history.TopUndoCmd()->Sequence();
    const Pt3D a0 = P(a, 0), a1 = P(a, 1);
    prefs.confirm = true;
    g_answer = 0;
    kelList list = ListOf({a});
    int16_t undo = SELECT_UNDO_MOVE;
    // A long first step and a short last one: the last step decides.
    entlist_MoveList(list, &undo, true, {20, 0, 0}, {0, 0, 0});
    // The line is about 1.41 long after the user's command, so the limit at 500 % is about 7.07
    // and a step of 20 passes it. The step only marks the question as pending; nothing is asked
    // during the drag.
    EXPECT_EQ(entlist_SelectState().moveWarnPending, 1);
    // The step is measured from the previous position: 0.1, not 20.1. It is under the limit and
    // clears the mark, so the drag ends without a question and the move is kept as a second
    // command.
    entlist_MoveList(list, &undo, true, {20.1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(entlist_SelectState().moveWarnPending, 0);
    entlist_AfterMove(list);
    EXPECT_EQ(g_asked, 0);
    EXPECT_EQ(history.CountUndo(), 2);

    // Takes the kept move back, so the line is at a0 again with only the user's command on the
    // stack.
    history.PerformUndo(0);
    // The drag above cleared the flag; it is set again so that this drag opens a command of its
    // own.
    undo = SELECT_UNDO_MOVE;
    entlist_MoveList(list, &undo, true, {20, 0, 0}, {0, 0, 0});
    // The only step was a long one, so the question is still pending here. The answer is 0, and
    // the move is taken back together with its command.
    entlist_AfterMove(list);
    EXPECT_EQ(g_asked, 1);
    ExpectNearPt(P(a, 0), a0);
    ExpectNearPt(P(a, 1), a1);
    // Stops the test if the count is wrong, because the next line reads the top command.
    ASSERT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(history.TopUndoCmd()->Sequence(), userCommand) << "the user's command is still on top";
    EXPECT_FALSE(history.IsOpen());
}

TEST_F(SelectTool, ADragThatMovedNothingLeavesTheHistoryAsItWas) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    UserCommand(a);
    const uint32_t counter = history.Counter();
    kelList list = ListOf({a});
    // Called with no entlist_MoveList before it, as when the mouse is released where it was
    // pressed. It must not close, drop or add a command that is not its own.
    entlist_AfterMove(list);
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(history.Counter(), counter);
    EXPECT_FALSE(history.IsOpen()) << "nothing is left open for the next command to join";
}

TEST_F(SelectTool, ArrowKeysNudgeAlongATurnedWorkPlaneByTheDistanceAndTenTimesWithShift) {
    CPClass plane(CP_SUBTYPE_NAMED);
    // The plane is turned by 30 degrees about Z, so its X axis is about (0.866, 0.5, 0). A nudge
    // of 0.5 to the right is then about (0.433, 0.25, 0); a nudge along the world axes would fail
    // the check.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    plane.SetAxes(Pt3D(c, s, 0), Pt3D(-s, c, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    plane.UpdateDisplayAxes();
    CPClass* savedPlane = ActivePlane;
    ActivePlane = &plane;
    AppSettingsScope scope;
    ASSERT_TRUE(scope.Ok());
    AppSettings& settings = *globals;
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    const struct {
        const char* what;
        uint8_t key;
        bool shift;
        double nudge;
        Pt3D offset;
    } cases[] = {
        {"right", INPUT_KEY_RIGHT, false, 0.5, Pt3D(c, s, 0) * 0.5},
        {"left", INPUT_KEY_LEFT, false, 0.5, Pt3D(c, s, 0) * -0.5},
        {"up", INPUT_KEY_UP, false, 0.5, Pt3D(-s, c, 0) * 0.5},
        {"down with Shift", INPUT_KEY_DOWN, true, 0.5, Pt3D(-s, c, 0) * -5.0},
        {"a distance of 0", INPUT_KEY_UP, false, 0.0, Pt3D()},
        {"no key", SELECT_KEY_NONE, false, 0.5, Pt3D()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        prefs.nudge = k.nudge;
        settings.KeyState(KEY_SHIFT_STATE) = k.shift ? 100 : 0;
        // The same line goes through all the cases and the nudges add up, so each offset is
        // measured from where the last case left it.
        const Pt3D before = P(a, 0);
        const int16_t commands = history.CountUndo();
        kelList list = ListOf({a});
        const int16_t moved = entlist_NudgeList(list, k.key);
        entlist_AfterMove(list);
        // The expected offset also decides the other checks: a distance of 0 or no key must return
        // 0 and add no command, although entlist_AfterMove is called all the same.
        const bool moves = k.offset.Length() > 0.0;
        EXPECT_EQ(moved, moves ? 1 : 0);
        ExpectNearPt(P(a, 0), before + k.offset);
        EXPECT_EQ(history.CountUndo(), commands + (moves ? 1 : 0)) << "one command per key";
    }
    ActivePlane = savedPlane;
}

TEST_F(SelectTool, ControlDragCopiesByTheCopyModeAndLogsAnUnknownOne) {
    const struct {
        const char* what;
        int32_t mode;
        bool copies;
        bool instance;
        bool logged;
    } cases[] = {
        {"mode 0", 0, true, false, false},
        {"mode 1", 1, true, false, false},
        {"mode 2", 2, true, true, false},
        {"mode 7", 7, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.solidMode = c.mode;
        FakeBodySolid* solid = ModelBlock({0, 0, 0}, 1, 1, 1);
        solid->primitive = true;
        gSelect->Select(solid, true, 1, false);
        LineClass* marked = ModelLine({5, 0, 0}, {6, 0, 0});
        const int32_t index = 0;
        // Marks the first point of the line. A point-marked entity is changed in place, so the
        // copy step must hand back the line itself and not a copy of it.
        marked->SetPointMarks(1, &index, 0);
        // Blocks from earlier cases are still live, so the count is taken afresh once this case's
        // block exists.
        const int32_t solidsBefore = LiveCount(ENT_SOLID);
        LogCapture log;
        kelList list = ListOf({solid, marked});
        kelList copies;
        entlist_CopyDragList(list, copies);
        EXPECT_EQ(solid->Flags().IsSelected(), 0) << "the original is deselected";
        EXPECT_EQ(LiveCount(ENT_SOLID), solidsBefore + (c.copies ? 1 : 0));
        // With the unknown mode the solid is neither copied nor handed on to be moved, which
        // leaves only the marked line in the list.
        ASSERT_EQ(copies.GetCount(), c.copies ? 2 : 1);
        EXPECT_EQ(copies.GetAt(copies.GetCount() - 1), marked) << "a point-marked entity moves itself";
        if (c.copies) {
            auto* copy = static_cast<EntData*>(copies.GetAt(0));
            EXPECT_NE(copy, solid);
            EXPECT_EQ(copy->Flags().IsSelected(), 1);
            EXPECT_EQ(inst_IsInstance(copy), c.instance);
        }
        EXPECT_EQ(log.Text().find("CopyDragList: undefined CopyMode") != std::string::npos, c.logged);
        // Clears the mark and the selection, so that the next case starts with nothing selected
        // but its own solid.
        marked->SetPointMarks(0, nullptr, 0);
        gSelect->DeselectAll(false);
    }
}

TEST_F(SelectTool, AControlDragsCopiesGoWithUndo) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    gSelect->Select(a, true, 1, false);
    kelList list = ListOf({a});
    kelList copies;
    entlist_CopyDragList(list, copies);
    ASSERT_EQ(copies.GetCount(), 1);
    auto* copy = static_cast<EntData*>(copies.GetAt(0));
    // The copy already exists when the command is opened. This flag value makes the command cover
    // the copy's creation as well as its move, so one Undo removes it.
    int16_t undo = SELECT_UNDO_COPY;
    entlist_MoveList(copies, &undo, true, {0, 3, 0}, {0, 0, 0});
    entlist_AfterMove(copies);
    EXPECT_EQ(LiveCount(ENT_LINE), 2);
    ExpectNearPt(P(a, 0), Pt3D(0, 0, 0));
    ExpectNearPt(P(copy, 0), Pt3D(0, 3, 0));
    history.PerformUndo(0);
    EXPECT_EQ(LiveCount(ENT_LINE), 1) << "the copy goes with the command";
    ExpectNearPt(P(a, 0), Pt3D(0, 0, 0));
}

TEST_F(SelectTool, ADrivenCurveStopsTheDragWithOneMessageAndControlCopiesItAnyway) {
    LineClass* parent = ModelLine({0, 0, 0}, {1, 0, 0});
    LineClass* driven = ModelLine({0, 1, 0}, {1, 1, 0});
    link_Add(parent, driven, LINK_DATA, 0, 1);
    gSelect->Select(driven, true, 1, false);
    // Passing false here adds to the selection, so both curves are selected, as the count of two
    // further down shows.
    gSelect->Select(parent, false, 1, false);
    EXPECT_EQ(entlist_CheckDriven(driven, false), 1);
    EXPECT_EQ(entlist_CheckDriven(parent, false), 0);
    kelList list;
    entlist_CollectMovable(list);
    // One driven curve empties the whole list: the parent could move by itself, but it is held
    // back too. That the parent is selected as well does not spare the driven curve.
    EXPECT_EQ(list.GetCount(), 0) << "nothing is moved";
    EXPECT_EQ(g_asked, 1) << "the message is shown once";
    // Stands for Control being held. Both curves are now collected, and the message count stays at
    // the one from the call before.
    entlist_SelectState().copyDown = 1;
    kelList copying;
    entlist_CollectMovable(copying);
    EXPECT_EQ(copying.GetCount(), 2) << "a copy is not driven";
    EXPECT_EQ(g_asked, 1) << "the message is shown once";
    parent->Flags().SetDeleteState(ENT_DELETED);
    EXPECT_EQ(entlist_CheckDriven(driven, false), 0) << "a deleted parent drives nothing";
    parent->Flags().SetDeleteState(ENT_LIVE);
}

// Unlike a driven curve, a solid linked to a selected parent does not stop the drag and brings up
// no message; it is just left out of the list.
TEST_F(SelectTool, ASolidWhoseParentIsSelectedIsNotMovedItself) {
    FakeBodySolid* parent = ModelBlock({0, 0, 0}, 1, 1, 1);
    FakeBodySolid* child = ModelBlock({3, 0, 0}, 1, 1, 1);
    link_Add(parent, child, LINK_DATA, 0, 1);
    gSelect->Select(parent, true, 1, false);
    gSelect->Select(child, false, 1, false);
    kelList list;
    entlist_CollectMovable(list);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0), parent);
    // entlist_CollectMovable has already asked about the child and left it marked as visited, so a
    // second call gives 0 even though the parent is still selected. The answer depends on being
    // asked first.
    EXPECT_EQ(entlist_FollowsSelected(child), 0) << "the visited mark answers once";
}

TEST_F(SelectTool, TheScreenBoxIsStrict) {
    LineClass* a = ModelLine({0, 0, 0}, {1, 0, 0});
    // Makes sure the entity has an extents cache to write to; the screen box is then filled in by
    // hand, so the test does not depend on a view.
    ASSERT_TRUE(EntData::EnsureExtents(a));
    ExtentsCache& box = *a->Extents();
    box.left = 10;
    box.top = 20;
    box.right = 30;
    box.bottom = 40;
    // A point on an edge is outside: x of 10 or 30 and y of 20 or 40 all fail, while (11, 21) and
    // (29, 39), one unit in from the corners, pass.
    const struct {
        int16_t x, y;
        bool inside;
    } cases[] = {{20, 30, true},  {10, 30, false}, {30, 30, false}, {20, 20, false},
                 {20, 40, false}, {11, 21, true},  {29, 39, true},  {9, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(entlist_InScreenBox(a, c.x, c.y), c.inside) << c.x << ", " << c.y;
    // No entity at all counts as a miss, even at a point that is inside the box above.
    EXPECT_FALSE(entlist_InScreenBox(nullptr, 20, 30));
}

TEST_F(SelectTool, TheKeyHookEditsASingleSelectedTextAndLeavesTwoToTheDefault) {
    TextServices services;
    selecttool_SetServices(&services);
    LineClass* text = ModelLine({0, 0, 0}, {1, 0, 0});
    // The hook is tested by type and subtype only, so a line relabelled as text serves here. The
    // label is put back at the end.
    text->SetType(ENT_TEXT);
    text->SetSubType(4);
    LineClass* other = ModelLine({0, 1, 0}, {1, 1, 0});
    gSelect->Select(text, true, 1, false);
    gSelect->Select(other, false, 1, false);
    EXPECT_EQ(entlist_OnKey('a'), 0) << "two selected: the default key handling";
    EXPECT_EQ(services.edited, nullptr);
    // Leaves the text as the only one selected, which is the condition for the hook to take the
    // key.
    gSelect->DeselectEntity(other, 1, true, false);
    EXPECT_EQ(entlist_OnKey('a'), 1);
    EXPECT_EQ(services.edited, text);
    EXPECT_EQ(gSelect->Count(), 0) << "the text is deselected";
    // The type is still text and it is the only entity selected, so the subtype alone makes the
    // hook pass the key on.
    text->SetSubType(0);
    gSelect->Select(text, true, 1, false);
    services.edited = nullptr;
    EXPECT_EQ(entlist_OnKey('a'), 0) << "another subtype";
    text->SetType(ENT_LINE);
    // The services object is a local of this test, so it is unregistered before it goes out of
    // scope.
    selecttool_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test
