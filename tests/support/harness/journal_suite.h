// What the journal suites of the drawing tools share: their fixture, which
// plays each journal with the two-point tool current from the end of start-up,
// the two reference lines drawn with that tool, and a palette torn off its
// button by a held press let go in the drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/shell/app_menu.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"

namespace torvex::test {

// The two reference lines drawn with the two-point tool in the drawing, from
// clicks at (100, 100) - (300, 200) and (100, 300) - (300, 400), and Escape.
inline JournalBuilder TwoLines() {
    JournalBuilder j(HARNESS_DRAWING_WINDOW);
    j.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400).Escape().Wait(50);
    return j;
}

// A held press on the palette button at (x, y) of the window, dragged into the
// drawing and let go there: the button's flyout comes off as a palette of its
// own. The records after it name the drawing window.
inline JournalBuilder& TearOff(JournalBuilder& j, int32_t window, int32_t x, int32_t y) {
    return j.Window(window)
        .Press(x, y)
        .Wait(30)
        .Window(HARNESS_DRAWING_WINDOW)
        .Move(500, 200, 1)
        .Wait(30)
        .Move(600, 220, 1)
        .Wait(30)
        .Move(620, 240, 1)
        .Wait(30)
        .Release(620, 240)
        .Wait(50)
        .Move(620, 241)
        .Move(620, 242)
        .Wait(100);
}

// The Tools palette's XForm button, whose flyout is the "XForm:" palette.
inline constexpr int32_t kXFormButtonX = 17;
inline constexpr int32_t kXFormButtonY = 300;

// The "XForm:" palette torn off the Tools palette's XForm button.
inline JournalBuilder& TearOffXFormPalette(JournalBuilder& j) {
    return TearOff(j, HARNESS_TOOLS_WINDOW, kXFormButtonX, kXFormButtonY);
}

// A suite of journals, each played by a runner of the suite's own from its
// documents folder with the two-point tool current from the start and a
// minute for the watchdog. Every run starts from run_ (the user's
// preferences, ...).
class ToolJournalTest : public ::testing::Test {
  protected:
    HarnessResult Play(const std::string& name, const JournalBuilder& journal) {
        HarnessRun run = run_;
        run.play = runner_.Document(name);
        EXPECT_TRUE(journal.WriteTo(run.play));
        run.startTool = HARNESS_TOOL_TWO_POINTS;
        run.limitMs = 60000;
        return runner_.Run(run);
    }
    // The two reference lines drawn, the document saved (File > Save As) and
    // the program left (File > Exit): the last snapshot holds the lines.
    HarnessResult PlayTwoLines() {
        constexpr int16_t kSaveAsItem = 6;
        JournalBuilder drawn = TwoLines();
        drawn.MenuCommand(MENU_FILE, kSaveAsItem).MenuCommand(MENU_FILE, FILE_ITEM_EXIT);
        return Play("lines.jrn", drawn);
    }
    // The two reference lines as the program drew them, from a run of their
    // own; a fatal failure when that run failed or did not draw the two.
    void ReferenceLines(std::vector<Line>* lines) {
        const HarnessResult reference = PlayTwoLines();
        ASSERT_TRUE(reference.Ok()) << reference.Describe();
        *lines = LinesOf(reference.Last());
        ASSERT_EQ(lines->size(), 2u) << reference.Describe();
    }
    // Where the drawing's clicks land, from the two reference lines.
    PixelMap Pixels() {
        const HarnessResult r = PlayTwoLines();
        EXPECT_TRUE(r.Ok()) << r.Describe();
        return PixelMapOf(r);
    }

    HarnessRun run_;
    HarnessRunner runner_;
};

}  // namespace torvex::test
