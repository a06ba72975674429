// A length set in a modal dialog of the real program, run by the harness in
// a child process: the two clicks of a journal in the drawing window, taken
// while the dialog's loop runs, fill the length and its components with the
// distance between the points the same clicks give a drawing tool.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"

namespace torvex::test {
namespace {

TEST(InputSetHarness, ADialogsLengthSetTakesTwoClicksInTheDrawingWindow) {
    HarnessRunner runner;
    JournalBuilder journal(HARNESS_DRAWING_WINDOW);
    journal.Click(120, 200).Wait(600).Click(270, 120).Wait(600).Move(300, 100);
    const std::string path = runner.Document("length.jrn");
    ASSERT_TRUE(journal.WriteTo(path));
    auto lineOf = [&](int16_t tool) {
        HarnessRun run;
        run.play = path;
        run.startTool = tool;
        const HarnessResult r = runner.Run(run);
        EXPECT_TRUE(r.Ok()) << r.Describe();
        EXPECT_EQ(r.Last().lines.size(), 1u) << r.Describe();
        return r.Last().lines.empty() ? std::vector<double>(6, 0.0) : r.Last().lines[0];
    };
    // The points the clicks give, from a tool that draws a line through them.
    const std::vector<double> points = lineOf(HARNESS_TOOL_TWO_POINTS);
    const double dx = points[3] - points[0], dy = points[4] - points[1], dz = points[5] - points[2];
    ASSERT_GT(std::hypot(dx, dy, dz), 1.0) << "two distinct points";
    // The dialog's fields, as its tool reports them: (length, 0, 0) to (dx, dy, dz).
    const std::vector<double> fields = lineOf(HARNESS_TOOL_INPUT_SET);
    const double tolerance = 1e-4 * std::hypot(dx, dy, dz);
    EXPECT_NEAR(fields[0], std::hypot(dx, dy, dz), tolerance);
    EXPECT_NEAR(fields[3], dx, tolerance);
    EXPECT_NEAR(fields[4], dy, tolerance);
    EXPECT_NEAR(fields[5], dz, tolerance);
}

}  // namespace
}  // namespace torvex::test
