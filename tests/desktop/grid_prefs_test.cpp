// The Grid preferences as a user meets them: with the grid on at start-up,
// File > Preferences opens on the Grid page (the page shown last), a grid
// spacing of 2 typed over the X spacing and OK: the grid shown in the
// drawing window is drawn again at the new spacing: its lines along Y
// stand twice as far apart; the spacing is saved in the account's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::desktop {
namespace {

// The dialog's client area in dialog units and the Grid page's X spacing
// field (the page area starts at 139, 19).
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kSpacingX = 139 + 83, kSpacingY = 19 + 29;

class DesktopGridPrefs : public DesktopTest {
  protected:
    // The account's settings before the program starts: the grid on, a
    // plain white window with a black grid, and the Grid page the one shown
    // last.
    void WriteAccount() {
        const std::filesystem::path environ = home_.path() / "config" / "torvex" / "Environ";
        std::filesystem::create_directories(environ);
        test::WriteFileBytes((environ / "txPrefs.ini").string(),
                             "[Grid]\nGridOnAtStart=TRUE\nGridColor=0,0,0\n[Colors]\nEnable_Gradient=FALSE\n"
                             "Background=255,255,255\n");
        test::WriteFileBytes((environ / "txDialogs.ini").string(), "[Preferences]\nLastPrefsGroup=Grid\n");
    }
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    // The grid's ink: dark pixels of the drawing area.
    static int Ink(const QImage& area) {
        int n = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                n += qGray(area.pixel(x, y)) < 110 ? 1 : 0;
        return n;
    }
    // The distance in pixels between neighbouring major lines along Y: the
    // columns dark over most of the area's height, neighbours merged; 0
    // when fewer than two show.
    static int LineSpacing(const QImage& area) {
        std::vector<int> lines;
        for (int x = 0; x < area.width(); ++x) {
            int dark = 0;
            for (int y = 0; y < area.height(); ++y)
                dark += qGray(area.pixel(x, y)) < 110 ? 1 : 0;
            if (dark * 2 > area.height() && (lines.empty() || x - lines.back() > 2))
                lines.push_back(x);
        }
        int spacing = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (spacing == 0 || lines[i] - lines[i - 1] < spacing)
                spacing = lines[i] - lines[i - 1];
        return spacing;
    }
};

TEST_F(DesktopGridPrefs, ASpacingTypedOnTheGridPageRedrawsTheShownGrid) {
    WriteAccount();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    // The middle of the drawing window, clear of bars and palettes.
    const Rect drawing{frame.rect.x + frame.rect.w / 4, frame.rect.y + frame.rect.h / 4, frame.rect.w / 2,
                       frame.rect.h / 2};
    Park();
    desktop_->Settle(1000);
    const QImage before = desktop_->Capture(drawing);
    KeepPicture(before, "grid-prefs-before.png");
    const int inkBefore = Ink(before);
    ASSERT_GT(inkBefore, 0) << "no grid shows with \"GridOnAtStart\"";

    const std::set<xcb_window_t> ids = WindowIds();
    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    KeepPicture(desktop_->Capture(dialog.rect), "grid-prefs-page.png");
    const Rect& d = dialog.rect;
    desktop_->MultiClick(At(d, kSpacingX, kDialogWidth, true), At(d, kSpacingY, kDialogHeight, false), 3);
    desktop_->Settle(300);
    desktop_->Key("ctrl+a");
    desktop_->Type("2");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "grid-prefs-typed.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    Park();
    desktop_->Settle(1500);
    const std::string saved =
        test::ReadFileBytes((home_.path() / "config" / "torvex" / "Environ" / "txPrefs.ini").string());
    EXPECT_NE(saved.find("GridDX=2"), std::string::npos) << saved;

    const QImage after = desktop_->Capture(drawing);
    KeepPicture(after, "grid-prefs-after.png");
    // The lines along Y stand twice as far apart.
    const int spacingBefore = LineSpacing(before), spacingAfter = LineSpacing(after);
    ASSERT_GT(spacingBefore, 6) << "no major lines found before";
    EXPECT_NEAR(spacingAfter, 2 * spacingBefore, 3) << "lines " << spacingBefore << " then " << spacingAfter;
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
