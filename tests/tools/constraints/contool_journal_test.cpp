// The constraint palette in the real program through the real event getter:
// a sketch on the work plane takes two lines drawn with the two-point test
// tool; sketch mode shows the constraint palette, whose Horizontal item
// levels the first line and whose Parallel item, given the second line
// twice, makes nothing. Fixed clicked on a line shorter than the pick aperture fixes its end
// point. Chosen outside sketch mode, a constraint tool shows
// its message and the palette lands on Sketch Mode. Each step ends in Save
// As; the model reports (constraints with their kinds, values and
// geometries, and whether the sketch solves) are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// The centre of a button of the palette's one column of 30 x 24.
constexpr int kButtonX = 15;
constexpr int ButtonY(int item) {
    return item * 24 + 12;
}
constexpr int kHorizontalItem = 3;
constexpr int kParallelItem = 7;
constexpr int kFixedItem = 9;

// The report lines of one key, in order, without the key.
std::vector<std::string> Reports(const HarnessResult& r, const char* key) {
    std::vector<std::string> out;
    const std::string prefix = std::string(key) + " ";
    for (const std::string& line : r.report)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

// The constraint rows reported between the n-th and the next sketch report.
std::vector<std::string> ConstraintsAt(const HarnessResult& r, int n) {
    std::vector<std::string> out;
    int seen = -1;
    const std::string sketch = std::string(HARNESS_REPORT_SKETCH) + " ";
    const std::string constraint = std::string(HARNESS_REPORT_CONSTRAINT) + " ";
    for (const std::string& line : r.report) {
        if (line.rfind(sketch, 0) == 0)
            ++seen;
        else if (seen == n && line.rfind(constraint, 0) == 0)
            out.push_back(line.substr(constraint.size()));
    }
    return out;
}

// Sketch Mode from the harness's row, on the work plane (a click on empty space).
void StartSketchOnTheWorkPlane(JournalBuilder& j) {
    j.Key('g');
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SKETCH).Wait(200);
    j.Move(400, 300).Wait(50).Click(400, 300).Wait(200);
}

// Plays the journal, written into the run's folder under the name, in the program.
HarnessResult Play(HarnessRunner& runner, const JournalBuilder& j, const char* name) {
    HarnessRun run;
    run.play = runner.Document(name);
    if (!j.WriteTo(run.play))
        return {};
    run.limitMs = 40000;
    return runner.Run(run);
}

TEST(ConstraintPaletteJournal, HorizontalLevelsAPickedLineAndParallelOnOneLineTwiceMakesNothing) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    StartSketchOnTheWorkPlane(j);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
    j.Click(100, 100).Click(300, 104).Wait(600).Click(100, 200).Click(300, 260);
    j.Escape().Wait(100);
    j.Window(HARNESS_CONSTRAINT_PALETTE_WINDOW).Click(kButtonX, ButtonY(kHorizontalItem)).Wait(200);
    j.Window(HARNESS_DRAWING_WINDOW).Click(200, 102).Wait(300);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.Window(HARNESS_CONSTRAINT_PALETTE_WINDOW).Click(kButtonX, ButtonY(kParallelItem)).Wait(200);
    j.Window(HARNESS_DRAWING_WINDOW).Click(200, 230).Wait(200).Click(200, 230).Wait(300);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play(runner, j, "constraints.jrn");
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    // The first line has its horizontal constraint (kind 28 on one line) and
    // the sketch solves it level.
    const std::vector<std::string> first = ConstraintsAt(r, 0);
    ASSERT_EQ(first.size(), 1u) << r.Describe();
    EXPECT_EQ(first[0], "28 0 9") << r.Describe();
    const std::vector<std::string> solved = Reports(r, HARNESS_REPORT_SKETCH_SOLVE);
    ASSERT_GE(solved.size(), 2u) << r.Describe();
    EXPECT_EQ(solved[0], "1");
    ASSERT_GE(r.snapshots[0].lines.size(), 3u) << r.Describe();
    const std::vector<double>& level = r.snapshots[0].lines[2];
    EXPECT_NEAR(level[1], level[4], 1e-9) << r.Describe();
    // The second line picked twice: no parallel constraint.
    EXPECT_EQ(ConstraintsAt(r, 1), first) << r.Describe();
    EXPECT_EQ(solved[1], "1");
}

TEST(ConstraintPaletteJournal, FixedOnALineShorterThanTheApertureFixesItsEnd) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    StartSketchOnTheWorkPlane(j);
    // A line 8 pixels long: both ends lie within the 12-pixel aperture of a
    // click on it.
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_TWO_POINTS);
    j.Click(200, 150).Click(208, 150).Wait(600);
    j.Escape().Wait(100);
    j.Window(HARNESS_CONSTRAINT_PALETTE_WINDOW).Click(kButtonX, ButtonY(kFixedItem)).Wait(200);
    j.Window(HARNESS_DRAWING_WINDOW).Click(205, 150).Wait(300);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play(runner, j, "fixed.jrn");
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 1u) << r.Describe();
    // One fixed constraint (kind 19) on the line, fixing its end point.
    const std::vector<std::string> fixed = ConstraintsAt(r, 0);
    ASSERT_EQ(fixed.size(), 1u) << r.Describe();
    EXPECT_EQ(fixed[0], "19 1 9") << r.Describe();
    const std::vector<std::string> solved = Reports(r, HARNESS_REPORT_SKETCH_SOLVE);
    ASSERT_GE(solved.size(), 1u) << r.Describe();
    EXPECT_EQ(solved[0], "1");
}

TEST(ConstraintPaletteJournal, AConstraintToolOutsideSketchModeShowsItsMessageAndRunsSketchMode) {
    HarnessRunner runner;
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    j.MenuCommand(HARNESS_MENU, HARNESS_MENU_CONSTRAINT_TOOL).Wait(300);
    // Sketch Mode asks for a plane: a click on empty space takes the work plane.
    j.Move(400, 300).Wait(50).Click(400, 300).Wait(200);
    j.MenuCommand(kFileMenu, kSaveAsItem);
    j.MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play(runner, j, "outside.jrn");
    ASSERT_TRUE(r.Ok()) << r.Describe();
    // Once, before the sketch; the exit's question about saving follows it.
    const std::vector<std::string> messages = Reports(r, HARNESS_REPORT_MESSAGE);
    ASSERT_GE(messages.size(), 1u) << r.Describe();
    EXPECT_NE(messages[0].find("made in sketch mode"), std::string::npos) << messages[0];
    for (std::size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].find("made in sketch mode"), std::string::npos) << messages[i];
    const std::vector<std::string> sketches = Reports(r, HARNESS_REPORT_SKETCH);
    ASSERT_GE(sketches.size(), 1u) << r.Describe();
    EXPECT_EQ(sketches[0], "1 0 1") << r.Describe();
    EXPECT_TRUE(ConstraintsAt(r, 0).empty()) << r.Describe();
}

}  // namespace
}  // namespace torvex::test
