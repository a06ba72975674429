// What a newcomer meets on the desktop, read off the screen: a drawing
// window opened with Ctrl+N names its view in its title as the first one
// does; a document opened by Ctrl+O, then zoomed by the wheel and given a
// right click, is not marked for Regenerate (the title stays as long) and the
// status line shows the Select tool's prompt again, not the read's last step.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr int kWheelAway = 4, kWheelToward = 5;

class Newcomer : public DesktopTest {
  protected:
    // The active drawing window's title bar: the first band of rows down the
    // frame's middle that are blue across most of it.
    Rect ActiveTitleBar(const QImage& screen) {
        const WindowInfo frame = Frame();
        const Rect bar = DrawingTitleBar(screen, frame.rect);
        if (bar.y < 0 || bar.h <= 0)
            return {};
        return {frame.rect.x, bar.y, frame.rect.w, bar.h};
    }
    // How wide the title's text runs in the active title bar: from its first
    // to its last light pixel, the bar's buttons at the right end left out.
    int TitleTextWidth(const QImage& screen) {
        const Rect bar = ActiveTitleBar(screen);
        if (bar.h <= 0)
            return -1;
        // The bar's own span along its middle row (a new window is narrower
        // than the frame).
        const int middle = bar.y + bar.h / 2;
        int left = -1, right = -1;
        for (int x = bar.x; x < bar.x + bar.w; ++x) {
            const QRgb p = screen.pixel(x, middle);
            if (qBlue(p) > qRed(p) + 40) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        // The bar's edge rows are left out: the window's light border runs along them.
        int first = -1, last = -1;
        for (int x = left + 40; x < right - 100; ++x)
            for (int y = bar.y + 3; y < bar.y + bar.h - 3; ++y) {
                const QRgb p = screen.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        return first < 0 ? 0 : last - first;
    }
    // The strip under the menu bar where the running tool's prompt shows.
    Rect PromptStrip() {
        const WindowInfo frame = Frame();
        return {frame.rect.x, frame.rect.y + 24, frame.rect.w / 2, 28};
    }
};

TEST_F(Newcomer, ANewWindowNamesItsViewAndAnOpenedDocumentIsNotMarkedOutOfDate) {
    const std::string path = Scratch() + "/drawingview.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "drawingview", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const QImage start = Still();
    const QImage selectPrompt = desktop_->Capture(PromptStrip());
    const int firstTitle = TitleTextWidth(start);
    ASSERT_GT(firstTitle, 40) << "no title on the first drawing window";

    // Ctrl+N: "Untitled 2--Top" runs as long as "Untitled 1--Top".
    desktop_->Key("ctrl+n");
    desktop_->Settle(3000);
    const QImage fresh = Still();
    KeepPicture(fresh, "newcomer-ctrl-n.png");
    EXPECT_NEAR(TitleTextWidth(fresh), firstTitle, 4) << "the new window's title does not name its view";

    // Ctrl+O of a document with a block and a drawing view of it.
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    desktop_->Settle(3000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    const QImage opened = Still();
    KeepPicture(opened, "newcomer-opened.png");
    const int openedTitle = TitleTextWidth(opened);
    ASSERT_GT(openedTitle, 40) << "no title on the opened document's window";
    EXPECT_EQ(DifferingPixels(selectPrompt, desktop_->Capture(PromptStrip())), 0)
        << "the status line does not show the Select tool's prompt after the document was read";

    // The wheel zooms out and in, and a right click opens a menu that Escape closes.
    const WindowInfo frame = Frame();
    for (const int wheel : {kWheelAway, kWheelAway, kWheelToward}) {
        desktop_->Click(frame.rect.CentreX() + 60, frame.rect.CentreY(), wheel);
        desktop_->Settle(600);
    }
    const QImage zoomed = Still();
    KeepPicture(zoomed, "newcomer-zoomed.png");
    EXPECT_EQ(TitleTextWidth(zoomed), openedTitle) << "zooming marked the document out of date";
    RightClickMenu(frame.rect.CentreX() + 200, frame.rect.CentreY() + 100);
    desktop_->Settle(1000);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const QImage clicked = Still();
    KeepPicture(clicked, "newcomer-right-click.png");
    EXPECT_EQ(TitleTextWidth(clicked), openedTitle) << "a right click marked the document out of date";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// Ctrl+N: the new drawing window cascades over the first one and starts
// right of the Tools palette as the first one does: just right of the
// palette, along the new window's title bar, the first window shows as
// before (a window running on under the palette shows its icon and its
// title bar's blue there).
TEST_F(Newcomer, AWindowOpenedByCtrlNStartsRightOfTheToolsPalette) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    ASSERT_FALSE(ToolsButtons(&tools).empty()) << "the Tools palette does not show";
    const WindowInfo frame = Frame();
    const QImage start = Still();
    desktop_->Key("ctrl+n");
    desktop_->Settle(3000);
    const QImage fresh = Still();
    KeepPicture(fresh, "newcomer-ctrl-n-left.png");
    const Rect bar = DrawingTitleBar(fresh, frame.rect);
    ASSERT_GT(bar.h, 0) << "no active title bar after Ctrl+N";
    const Rect besidePalette{tools.rect.x + tools.rect.w + 1, bar.y, 6, bar.h};
    EXPECT_EQ(DifferingPixels(start, fresh, besidePalette), 0)
        << "the new window starts under the Tools palette";
    EXPECT_TRUE(program_->Running());
}

// Ctrl+S on a document saved before and changed since (a circle drawn, the
// Select tool chosen again): Control held shows the copying drag's note, and
// once S is pressed and Control let go the Select tool's prompt shows again.
TEST_F(Newcomer, CtrlSLeavesTheSelectToolsPromptOnTheStatusLine) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Still();
    const QImage selectPrompt = desktop_->Capture(PromptStrip());
    const std::string path = Scratch() + "/saved-twice.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As did not save";
    Still();
    ASSERT_EQ(DifferingPixels(selectPrompt, desktop_->Capture(PromptStrip())), 0)
        << "the status line does not show the Select tool's prompt after Save As";
    WindowInfo tools;
    const std::vector<Rect> buttons = ToolsButtons(&tools);
    ASSERT_GT(buttons.size(), 3u) << "the Tools palette shows no Circle button";
    const WindowInfo frame = Frame();
    desktop_->Click(tools.rect.x + buttons[3].CentreX(), tools.rect.y + buttons[3].CentreY());
    desktop_->Settle(1000);
    desktop_->Click(frame.rect.CentreX(), frame.rect.CentreY());
    desktop_->Settle(700);
    desktop_->Click(frame.rect.CentreX() + 60, frame.rect.CentreY());
    desktop_->Settle(700);
    desktop_->Click(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY());
    desktop_->Settle(1000);
    Still();
    ASSERT_EQ(DifferingPixels(selectPrompt, desktop_->Capture(PromptStrip())), 0)
        << "the status line does not show the Select tool's prompt once it is chosen again";
    // Control held a moment before S, as a hand presses them, and let go after.
    const auto saved = std::filesystem::last_write_time(path);
    desktop_->KeyDown("Control_L");
    desktop_->Settle(800);
    Still();
    KeepPicture(desktop_->Capture(PromptStrip()), "newcomer-control-held.png");
    EXPECT_GT(DifferingPixels(selectPrompt, desktop_->Capture(PromptStrip())), 0)
        << "holding Control does not show the copying drag's note";
    desktop_->Key("s");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::last_write_time(path) != saved; }, 15000))
        << "Ctrl+S did not save the document again";
    desktop_->Settle(800);
    desktop_->KeyUp("Control_L");
    Still();
    KeepPicture(desktop_->Capture(PromptStrip()), "newcomer-ctrl-s-prompt.png");
    EXPECT_EQ(DifferingPixels(selectPrompt, desktop_->Capture(PromptStrip())), 0)
        << "the status line does not show the Select tool's prompt after Ctrl+S";
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
