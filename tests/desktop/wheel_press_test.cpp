// The first press on a palette button starts that button's tool, also after
// an Escape typed into the drawing and wheel steps that zoom it: real keys,
// real wheel steps in the drawing window, then one real press on a palette
// button, and the tool's prompt shows in the status line. No second press is
// made. Once for the Tools palette's Line button (its loop is the one the
// Select tool runs in) and once for the "Symbols:" palette's Symbol 1 Pt
// button (a tool of a palette of its own, started by the dispatcher).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kSelectButton = 0, kLineButton = 1;
// The Window menu's Symbols row (the seventh).
constexpr size_t kSymbolsRow = 6;
// X's wheel buttons: away from the user, toward the user.
constexpr int kWheelAway = 4;
constexpr int kWheelToward = 5;

class WheelThenPress : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        cells_ = ToolsButtons(&tools_);
        ASSERT_GT(cells_.size(), kLineButton) << "the Tools palette shows no Line button";
        frame_ = Frame();
        status_ = Rect{frame_.rect.x, frame_.rect.y + 40, frame_.rect.w / 2, 30};
    }
    void PressTools(size_t button) {
        desktop_->Click(tools_.rect.x + cells_[button].CentreX(), tools_.rect.y + cells_[button].CentreY());
    }
    // The Select tool runs; Escape is typed into the drawing, then the wheel
    // zooms it by four steps.
    void EscapeThenWheel(int wheel) {
        PressTools(kSelectButton);
        desktop_->Settle(1500);
        desktop_->Move(frame_.rect.CentreX() + 60, frame_.rect.CentreY());
        desktop_->Key("Escape");
        desktop_->Settle(800);
        for (int i = 0; i < 4; ++i) {
            desktop_->Click(frame_.rect.CentreX() + 60, frame_.rect.CentreY(), wheel);
            desktop_->Settle(400);
        }
    }
    // True once the status line differs from the picture taken before the press.
    bool Prompted(const QImage& before, const std::string& picture) {
        const bool shown =
            WaitUntil([&] { return DifferingPixels(before, desktop_->Capture(), status_) > 0; }, 8000);
        KeepPicture(desktop_->Capture(), picture);
        return shown;
    }

    WindowInfo tools_;
    std::vector<Rect> cells_;
    WindowInfo frame_;
    Rect status_;
};

TEST_F(WheelThenPress, TheFirstPressOnLineAfterEscapeAndWheelStepsShowsItsPrompt) {
    for (const int wheel : {kWheelAway, kWheelToward}) {
        SCOPED_TRACE(wheel == kWheelAway ? "wheel away" : "wheel toward");
        EscapeThenWheel(wheel);
        const QImage before = Still();
        PressTools(kLineButton);
        EXPECT_TRUE(Prompted(before, wheel == kWheelAway ? "wheel-away-line.png" : "wheel-toward-line.png"))
            << "the first press on Line showed no prompt";
    }
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

TEST_F(WheelThenPress, TheFirstPressOnASymbolsButtonAfterEscapeAndWheelStepsShowsItsPrompt) {
    WindowInfo palette;
    std::vector<Rect> buttons;
    ASSERT_NO_FATAL_FAILURE(ShowPaletteFromWindowMenu(kSymbolsRow, "Symbols", 2, &palette, &buttons));
    ASSERT_EQ(buttons.size(), 2u) << "Symbol 1 Pt, Symbol 2 Pt";

    EscapeThenWheel(kWheelAway);
    const QImage before = Still();
    desktop_->Click(palette.rect.x + buttons[0].CentreX(), palette.rect.y + buttons[0].CentreY());
    EXPECT_TRUE(Prompted(before, "wheel-symbol-one.png"))
        << "the first press on Symbol 1 Pt showed no prompt";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
