// Sketch mode in the real program through the real event getter: two lines
// drawn with the two-point test tool and selected become a sketch from the
// harness's row for the "Sketch Mode" item (the constraint palette does not
// offer it yet); a click on the badge in the drawing window's lower right
// corner leaves sketch mode, and the session is one document command, so one
// Edit > Undo takes the sketch away and leaves the two lines as they were
// drawn. Each step ends in Save As; the model reports are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kEditMenu = 130;
constexpr int kUndoItem = 1;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// A point of the badge's square, 28 pixels in from the lower right corner of
// the drawing window's client area (618 x 438 in a harness run).
constexpr int kBadgeX = 618 - 28;
constexpr int kBadgeY = 438 - 28;

// The "sketch" report lines of the run, in order.
std::vector<std::string> SketchReports(const HarnessResult& r) {
    std::vector<std::string> out;
    const std::string key = std::string(HARNESS_REPORT_SKETCH) + " ";
    for (const std::string& line : r.report)
        if (line.rfind(key, 0) == 0)
            out.push_back(line.substr(key.size()));
    return out;
}

TEST(SketchJournal, TheBadgeLeavesASketchOfTwoLinesAndOneUndoTakesTheSketchAway) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
    j.Click(100, 100).Click(300, 100).Wait(600).Click(100, 150).Click(300, 300);
    j.Escape().Wait(100);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(100);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SKETCH).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.Move(kBadgeX, kBadgeY).Wait(50).Click(kBadgeX, kBadgeY).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    HarnessRun run;
    run.play = runner.Document("sketch.jrn");
    ASSERT_TRUE(j.WriteTo(run.play));
    run.startTool = HARNESS_TOOL_TWO_POINTS;
    run.limitMs = 40000;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 3u) << r.Describe();
    const std::vector<std::string> sketches = SketchReports(r);
    ASSERT_GE(sketches.size(), 3u) << r.Describe();
    // In sketch mode: one sketch of the two lines.
    EXPECT_EQ(sketches[0], "1 2 1") << r.Describe();
    // Left by the badge: the sketch stays, and its session is one command.
    EXPECT_EQ(sketches[1], "1 2 0") << r.Describe();
    const std::vector<std::string> drawn{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME};
    ASSERT_EQ(r.snapshots[1].undo.size(), 3u) << r.Describe();
    // One Undo: no sketch, the two lines as drawn.
    EXPECT_EQ(sketches[2], "0 -1 0") << r.Describe();
    EXPECT_EQ(r.snapshots[2].undo, drawn) << r.Describe();
    // The drawn lines come first in the model; the sketch's two axis lines
    // (hidden) follow them while the sketch exists.
    ASSERT_EQ(r.snapshots[0].lines.size(), 4u) << r.Describe();
    const std::vector<std::vector<double>> lines(r.snapshots[0].lines.begin(),
                                                 r.snapshots[0].lines.begin() + 2);
    EXPECT_EQ(r.snapshots[2].lines, lines);
}

}  // namespace
}  // namespace torvex::test
