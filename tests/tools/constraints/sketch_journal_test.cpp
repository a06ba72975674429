// Sketch mode in the real program through the real event getter: two lines
// drawn with the two-point test tool and selected become a sketch from the
// harness's row for the "Sketch Mode" item (the constraint palette does not
// offer it yet); a click on the badge in the drawing window's lower right
// corner leaves sketch mode, and the session is one document command, so one
// Edit > Undo takes the sketch away and leaves the two lines as they were
// drawn. With nothing selected the item asks for a plane and shows the
// plane offset on the data-entry bar: a typed offset and a click on empty
// space give a sketch on the work plane lifted by it, whose lines Edit > Undo
// takes back one by one inside the sketch, and whose whole session (the line
// drawn in it included) one Undo takes away after the badge. A click of the
// projection tool on a cylinder's rim over a plate's face projects the
// circular edge, not the face, into the sketch. Each step ends in Save As;
// the model reports are read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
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
// The pick object chooser, the first dialog of a session, and a point of its
// third row in its client area (rows 13 pixels high from the list's top).
constexpr int kChooserWindow = -1;
constexpr int kRowX = 40;
constexpr int kThirdRowY = 1 + 2 * 13 + 6;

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

// The "sketchframe" report lines of the run, in order.
std::vector<std::string> FrameReports(const HarnessResult& r) {
    std::vector<std::string> out;
    const std::string key = std::string(HARNESS_REPORT_SKETCH_FRAME) + " ";
    for (const std::string& line : r.report)
        if (line.rfind(key, 0) == 0)
            out.push_back(line.substr(key.size()));
    return out;
}

TEST(SketchJournal, ASketchOnTheWorkPlaneAtATypedOffsetTakesLinesUndoesInsideAndGoesWithOneUndo) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    // Nothing selected: the item asks for a plane; "2" typed on the bar is the
    // plane offset, and a click on empty space takes the work plane.
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SKETCH).Wait(200);
    j.Move(400, 300).Key('2').Enter().Wait(100);
    j.Click(400, 300).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    // Two lines in sketch mode, then Edit > Undo takes the second one back
    // inside the sketch's own history.
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
    j.Click(100, 100).Click(300, 100).Wait(600).Click(100, 150).Click(300, 300);
    j.Escape().Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    // The badge leaves; one document Undo takes the sketch and its line away.
    j.Move(kBadgeX, kBadgeY).Wait(50).Click(kBadgeX, kBadgeY).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    HarnessRun run;
    run.play = runner.Document("plane.jrn");
    ASSERT_TRUE(j.WriteTo(run.play));
    run.limitMs = 40000;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 5u) << r.Describe();
    const std::vector<std::string> sketches = SketchReports(r);
    const std::vector<std::string> frames = FrameReports(r);
    ASSERT_GE(sketches.size(), 5u) << r.Describe();
    ASSERT_GE(frames.size(), 4u) << r.Describe();
    // On the work plane lifted by the typed offset along its normal; the two
    // axis lines of the sketch lie in that plane.
    EXPECT_EQ(sketches[0], "1 0 1") << r.Describe();
    EXPECT_EQ(frames[0], "0 0 2 0 0 1") << r.Describe();
    ASSERT_EQ(r.snapshots[0].lines.size(), 2u) << r.Describe();
    for (const std::vector<double>& line : r.snapshots[0].lines) {
        EXPECT_EQ(line[2], 2.0);
        EXPECT_EQ(line[5], 2.0);
    }
    // The lines are drawn in the sketch's plane, each one command of the
    // sketch's own history; Edit > Undo takes the second one back there.
    ASSERT_EQ(r.snapshots[1].lines.size(), 4u) << r.Describe();
    EXPECT_EQ(r.snapshots[1].lines[2][2], 2.0);
    EXPECT_EQ(r.snapshots[1].lines[3][5], 2.0);
    EXPECT_EQ(r.snapshots[1].undo.size(), 2u) << r.Describe();
    EXPECT_EQ(r.snapshots[2].lines.size(), 3u) << r.Describe();
    EXPECT_EQ(r.snapshots[2].undo.size(), 1u) << r.Describe();
    // Left by the badge: the sketch and the kept line stay (the line drawn in
    // sketch mode is the sketch's member), and the document holds the whole
    // session as one command.
    EXPECT_EQ(sketches[3], "1 1 0") << r.Describe();
    EXPECT_EQ(r.snapshots[3].lines, r.snapshots[2].lines) << r.Describe();
    EXPECT_EQ(r.snapshots[3].undo, std::vector<std::string>{"New Sketch"}) << r.Describe();
    // One document Undo: no sketch, no line, no command.
    EXPECT_EQ(sketches[4], "0 -1 0") << r.Describe();
    EXPECT_TRUE(r.snapshots[4].lines.empty()) << r.Describe();
    EXPECT_TRUE(r.snapshots[4].undo.empty()) << r.Describe();
}

TEST(SketchJournal, ACircularEdgeClickedOverAFaceIsProjectedInTheSketchsOwnHistoryAndGoesWithOneUndo) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    // A plate with holes and a cylinder; a sketch on the work plane 5 above them.
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_DEPENDENTS).Wait(300);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SKETCH).Wait(200);
    j.Move(600, 20).Key('5').Enter().Wait(100);
    j.Click(600, 20).Wait(200);
    // The projection tool: a click on the plate's top face off every edge
    // projects nothing and the tool waits; a click on the cylinder's rim,
    // where the top view shows its circular edges over that face (world
    // (1, 0) is pixel (355, 218)), also meets the face behind it and the
    // cylinder's profile circle: the pick object chooser lists the plate,
    // the circle and the cylinder, and its third row projects the rim; then
    // Escape ends the tool and the window is taken up again.
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_PROJECT_EDGE).Wait(200);
    j.Move(400, 260).Wait(100).Click(400, 260).Wait(300);
    j.Move(355, 218).Wait(100).Click(355, 218).Wait(300);
    j.Window(kChooserWindow).Move(kRowX, kThirdRowY).Wait(200).Click(kRowX, kThirdRowY).Wait(300);
    j.Window(HARNESS_DRAWING_WINDOW).Escape().Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.Move(kBadgeX, kBadgeY).Wait(50).Click(kBadgeX, kBadgeY).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kEditMenu, kUndoItem).Wait(100);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    HarnessRun run;
    run.play = runner.Document("project.jrn");
    ASSERT_TRUE(j.WriteTo(run.play));
    run.limitMs = 40000;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 3u) << r.Describe();
    const std::vector<std::string> sketches = SketchReports(r);
    ASSERT_GE(sketches.size(), 3u) << r.Describe();
    // Still in sketch mode, and the projection is a command of the sketch's
    // own history, not of the document's: the edge, not the face behind it,
    // was picked, and its circle is the sketch's one member, in the sketch's
    // plane 5 above the cylinder's axis.
    EXPECT_EQ(sketches[0], "1 1 1") << r.Describe();
    const std::vector<std::string> projected{"Project Edge"};
    EXPECT_EQ(r.snapshots[0].undo, projected) << r.Describe();
    int circles = 0;
    for (const std::vector<double>& arc : r.snapshots[0].arcs) {
        ASSERT_GE(arc.size(), 4u) << r.Describe();
        if (std::fabs(arc[2] - 5.0) > 1e-6)
            continue;
        ++circles;
        EXPECT_NEAR(arc[0], 0.0, 1e-6) << r.Describe();
        EXPECT_NEAR(arc[1], 0.0, 1e-6) << r.Describe();
        EXPECT_NEAR(arc[3], 1.0, 1e-6) << r.Describe();
    }
    EXPECT_EQ(circles, 1) << r.Describe();
    // Left: the document holds the solids' command and the session's.
    const std::vector<std::string> left{HARNESS_DEPENDENTS_UNDO_NAME, "New Sketch"};
    EXPECT_EQ(sketches[1], "1 1 0") << r.Describe();
    EXPECT_EQ(r.snapshots[1].undo, left) << r.Describe();
    // One Undo takes the sketch and its projection away, the solids stay.
    EXPECT_EQ(sketches[2], "0 -1 0") << r.Describe();
    EXPECT_EQ(r.snapshots[2].undo, std::vector<std::string>{HARNESS_DEPENDENTS_UNDO_NAME}) << r.Describe();
    for (const std::vector<double>& arc : r.snapshots[2].arcs)
        EXPECT_GT(std::fabs(arc[2] - 5.0), 1e-6)
            << "the projected circle stays after the Undo: " << r.Describe();
}

}  // namespace
}  // namespace torvex::test
