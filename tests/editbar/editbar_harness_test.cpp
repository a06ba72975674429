// The edit bar in the real program, run by the harness in a child process: a
// tool waiting for clicks in point tracking takes coordinates typed into the
// drawing window (each character into the next field) and committed with
// Enter, and makes a line to each committed point.
#include <gtest/gtest.h>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

TEST(EditBarHarness, ATrackingToolTakesTypedCoordinatesByCharactersAndEnter) {
    HarnessRunner runner;
    JournalBuilder journal(HARNESS_DRAWING_WINDOW);
    journal.Move(200, 200).Key('5').Key('3').Key('1').Enter().Key('2').Enter().Key('x').Enter();
    const std::string path = runner.Document("typed.jrn");
    ASSERT_TRUE(journal.WriteTo(path));
    HarnessRun run;
    run.play = path;
    run.startTool = HARNESS_TOOL_EDIT_BAR;
    const HarnessResult r = runner.Run(run);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    const HarnessSnapshot s = r.Last();
    // "x" is no value: the third Enter commits the same point again.
    ASSERT_EQ(s.lines.size(), 3u) << r.Describe();
    EXPECT_EQ(s.lines[0], (std::vector<double>{0, 0, 0, 5, 3, 1}));
    EXPECT_EQ(s.lines[1], (std::vector<double>{0, 0, 0, 2, 3, 1}))
        << "the next character starts at the active field";
    EXPECT_EQ(s.lines[2], s.lines[1]);
    EXPECT_EQ(s.undo.size(), 3u);
}

}  // namespace
}  // namespace torvex::test
