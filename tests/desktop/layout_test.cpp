// The window and palette layout as a user meets it: the Tools palette
// dragged by its caption, the program quit from the File menu and started
// again, and the palette stands where it was dropped; then Reset Palettes on
// the General page of File > Preferences hides the palettes and leaves the
// frame maximized.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kFileMenu = 0;
// The preferences dialog's client area in dialog units, and the Reset
// Palettes button of the General page (the page area starts at 139, 19).
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kResetX = 139 + 180, kResetY = 19 + 187;
// Where the palette's top-left corner is dropped: clear of the screen's
// edges and the other palettes, which a dragged palette snaps to.
constexpr int kDropX = 700, kDropY = 380;

class DesktopLayout : public DesktopTest {
  protected:
    // The preferences dialog opens on the General page.
    void OpenOnTheGeneralPage() {
        for (const char* root : {"/config/torvex/Environ", "/data/torvex/Environ"}) {
            const std::string folder = home_.path().string() + root;
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/txDialogs.ini") << "[Preferences]\nLastPrefsGroup=General\n";
        }
    }
};

TEST_F(DesktopLayout, APaletteDroppedSomewhereIsThereAfterARestartAndResetPalettesHidesIt) {
    OpenOnTheGeneralPage();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette did not show";
    // The caption is the strip above the first row of buttons.
    const int grabX = tools.rect.x + cells[0].CentreX(), grabY = tools.rect.y + std::max(2, cells[0].y / 2);
    desktop_->HeldDrag(grabX, grabY, grabX + kDropX - tools.rect.x, grabY + kDropY - tools.rect.y);
    Park();
    desktop_->Settle(1500);
    WindowInfo dropped;
    ASSERT_TRUE(desktop_->FindWindow("Tools", false, &dropped));
    ASSERT_LE(std::abs(dropped.rect.x - kDropX) + std::abs(dropped.rect.y - kDropY), 40)
        << "the drag did not move the palette: it stands at " << dropped.rect.x << ", " << dropped.rect.y;
    const QImage beforeQuit = Still();
    KeepPicture(beforeQuit, "layout-dropped.png");

    ASSERT_TRUE(QuitFromTheFileMenu()) << "File > Exit did not end the program";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo again;
    const std::vector<Rect> shown = ToolsButtons(&again);
    const QImage restarted = Still();
    KeepPicture(restarted, "layout-restarted.png");
    // The drawing window's title bar and top-left corner stand where they stood.
    const WindowInfo frame0 = Frame();
    const Rect corner{frame0.rect.x, frame0.rect.y + 60, 400, 120};
    EXPECT_LT(DifferingPixels(beforeQuit, restarted, corner), 200) << "the drawing window moved";
    EXPECT_EQ(again.rect.x, dropped.rect.x);
    EXPECT_EQ(again.rect.y, dropped.rect.y);
    // The screen shows the palette's buttons where it was dropped.
    EXPECT_GE(PaletteCells(desktop_->Capture(dropped.rect)).size(), 2u) << "no buttons where it was dropped";
    EXPECT_EQ(shown.size(), cells.size());

    const std::set<xcb_window_t> ids = WindowIds();
    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    KeepPicture(desktop_->Capture(dialog.rect), "layout-general-page.png");
    const Rect& d = dialog.rect;
    desktop_->Click(d.x + kResetX * d.w / kDialogWidth, d.y + kResetY * d.h / kDialogHeight);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Tools", false, nullptr); }, 8000))
        << "Reset Palettes left the Tools palette on the screen";
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const WindowInfo frame = Frame();
    EXPECT_GE(frame.rect.w, kScreenWidth - 40) << "the frame is not maximized after the reset";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace torvex::desktop
