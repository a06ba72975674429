// Cursor ids and signal words: which ids a tool may set, which cursor shows
// where, which signal words a test clears, the Esc probe of the interrupt
// check, and the journal builder's lines read back as the journal reads them.
#include <gtest/gtest.h>

#include "modeling/journal/journal_lines.h"
#include "tests/input/input_fixture.h"

namespace torvex::test {
namespace {

// Checks cursor ids, signal words, the interrupt probe and the journal builder, using the window,
// view and fake services that InputTest sets up. The cursor tests compare three readings that can
// differ: the stored cursor, the one last shown and the id in globals. The signal words keep their
// values between calls, so the order of sets and tests within a case matters.
class CursorTest : public InputTest {};

// A refused id does not leave the previous cursor in place: 21 after 20 puts 38 in all three
// readings.
TEST_F(CursorTest, ToolCursorIdsAreTwentyAndTwentyTwoToOneTwentyNine) {
    win_SetCursorTracking(true);
    const struct {
        int16_t id;
        bool accepted;
        int16_t shown;
    } cases[] = {{20, true, 20},   {21, false, 38},  {22, true, 22},  {87, true, 87},
                 {129, true, 129}, {130, false, 38}, {19, false, 38}, {-1, false, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(win_SetCursorShape(c.id), c.accepted);
        EXPECT_EQ(input_StoredCursor(), c.shown);
        EXPECT_EQ(win_LastCursorId(), c.shown);
        EXPECT_EQ(globals->CursorId, c.shown);
    }
    // Custom cursors off: every tool shows cursor 1.
    services_.customCursors = false;
    // With custom cursors off, 60 is still accepted and stored; only the shown cursor becomes the
    // plain one.
    EXPECT_TRUE(win_SetCursorShape(60));
    EXPECT_EQ(win_LastCursorId(), INPUT_CURSOR_PLAIN);
    EXPECT_EQ(input_StoredCursor(), 60);
}

TEST_F(CursorTest, TheToolCursorShowsOnlyInTheCurrentDrawingWindow) {
    win_SetCursorTracking(true);
    win_SetCursorShape(50);
    // The fixture makes window 0 the current drawing window, so window 3 counts as outside and
    // hides the tool's cursor 50 without losing it.
    input_UpdateCursor(0, 0, 3);
    EXPECT_EQ(win_LastCursorId(), INPUT_CURSOR_OUTSIDE);
    input_UpdateCursor(0, 0, 0);
    EXPECT_EQ(win_LastCursorId(), 50);
    // Kind 1 with window -1 shows a cursor without making it the tool's.
    input_SetCursorMode(INPUT_CURSOR_APPLY, INPUT_CURSOR_PAN, -1);
    EXPECT_EQ(win_LastCursorId(), INPUT_CURSOR_PAN);
    EXPECT_EQ(globals->CursorId, 50);
    input_SetCursorMode(INPUT_CURSOR_APPLY, 70, 0);
    EXPECT_EQ(globals->CursorId, 70);
    // Applying 70 changed the id in globals but not the stored cursor, so asking for the tool's
    // cursor again brings back 50.
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
    EXPECT_EQ(win_LastCursorId(), 50);
}

TEST_F(CursorTest, TestingASignalClearsItUnlessItIsAMode) {
    for (int n = 0; n < 8; ++n)
        input_SetSignal(n, n + 1);
    EXPECT_TRUE(input_TestSignal(3));
    EXPECT_EQ(input_Signal(3), 4);
    EXPECT_TRUE(input_TestSignal(7));
    EXPECT_EQ(input_Signal(7), 0);
    EXPECT_FALSE(input_TestSignal(7));
    // Index -1 sweeps the words and returns false even though it clears some. Words 2 to 4 are the
    // modes and keep 3, 4 and 5.
    EXPECT_FALSE(input_TestSignal(-1));
    const int32_t expected[8] = {0, 0, 3, 4, 5, 0, 0, 0};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(input_Signal(n), expected[n]) << n;
    EXPECT_FALSE(input_EnterSignalled());
    input_SetSignal(INPUT_SIGNAL_KEY, INPUT_PENDING_ENTER);
    EXPECT_TRUE(input_EnterSignalled());
    input_TestSignal(-1);
    input_SetSignal(INPUT_SIGNAL_FINISH, 1);
    EXPECT_TRUE(input_EnterSignalled());
}

TEST_F(CursorTest, TheInterruptProbeTakesAQueuedEsc) {
    // The probe has to read the real message queue here, so the script is stopped and the journal
    // backend removed before a key is posted.
    script_.Stop();
    Journal::SetBackend(nullptr);
    PostMessage(drawing_, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(input_UserInterrupt(10));
    // The first call consumed the Esc, so a second one finds nothing.
    EXPECT_FALSE(input_UserInterrupt(10));
    PostMessage(drawing_, WM_KEYDOWN, 'A', 1);
    EXPECT_FALSE(input_UserInterrupt(2));
    EXPECT_FALSE(input_UserInterrupt(0));
}

TEST_F(CursorTest, TheBuilderWritesLinesTheJournalReadsBack) {
    JournalBuilder b;
    b.Command("NODELAY").Click(10, 20).Key('x').MenuCommand(202, 13);
    const std::vector<JournalEvent> events = b.Events();
    std::vector<JournalEvent> read;
    // NODELAY is a command and not an event, so it goes to the else branch. That makes Lines() one
    // entry longer than the events, hence the i + 1 below.
    for (const std::string& line : b.Lines()) {
        if (auto e = journal_ParseEvent(line))
            read.push_back(*e);
        else
            EXPECT_EQ(journal_CommandOf(line), JournalCommand::NoDelay) << line;
    }
    ASSERT_EQ(read.size(), events.size());
    for (size_t i = 0; i < read.size(); ++i) {
        JournalEvent e = events[i];
        e.key = 0;  // the journal does not read the character back
        EXPECT_EQ(read[i], e) << b.Lines()[i + 1];
    }
    // The menu id goes above the low byte and the item into it: 202 * 256 + 13 = 51725.
    EXPECT_EQ(events.back().message, 202 * 256 + 13);
    EXPECT_EQ(events.back().lParam, JOURNAL_MENU_COMMAND);
    EXPECT_EQ(b.Text().substr(0, 9), "NODELAY\r\n");
}

}  // namespace
}  // namespace torvex::test
