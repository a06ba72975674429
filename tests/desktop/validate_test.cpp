// Checking models on the desktop, as a user meets them: two overlapping
// blocks opened and selected with Edit > Select All; Information >
// Validation Log... by real clicks opens the log with a group of lines per
// block, and its close box ends it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

// Rows of the menus, separators left out.
constexpr size_t kEditMenu = 1;
constexpr size_t kSelectAllRow = 6;
constexpr size_t kInformationMenu = 8;
constexpr size_t kValidationLogRow = 13;

// Bands of rows holding dark (text) pixels inside the area of the picture.
int TextBands(const QImage& picture, const Rect& area) {
    int bands = 0;
    bool inBand = false;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y) {
        bool dark = false;
        for (int x = area.x; x < area.x + area.w && x < picture.width() && !dark; ++x)
            dark = qGray(picture.pixel(x, y)) < 100;
        if (dark && !inBand)
            ++bands;
        inBand = dark;
    }
    return bands;
}

class ValidateDesktop : public DesktopTest {
  protected:
    void OpenSelectedBlocks() {
        const std::string path = Scratch() + "/twoblocks.tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "twoblocks", path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(OpenByCtrlO(path, WindowIds())) << "Ctrl+O showed no box";
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        ASSERT_TRUE(ChooseRow(kEditMenu, {}, kSelectAllRow)) << "no enabled Select All row";
        desktop_->Settle(1000);
    }
    bool ChooseRow(size_t title, const std::vector<size_t>& through, size_t row) {
        const WindowInfo menu = OpenMenu(title, through);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= row || !rows[row].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        return true;
    }
    // The window of that title after the Information menu's row.
    bool OpenReport(size_t row, const std::string& title, WindowInfo* window) {
        if (!ChooseRow(kInformationMenu, {}, row))
            return false;
        const bool shown = WaitUntil([&] { return desktop_->FindWindow(title, false, window); }, 15000);
        desktop_->Settle(2000);
        return shown;
    }
    void CloseByBox(const WindowInfo& window) {
        desktop_->Click(window.rect.x + window.rect.w - 10, window.rect.y - 10);
        desktop_->Settle(1500);
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(window.name, false, nullptr); }, 5000))
            << "the window \"" << window.name << "\" stays";
    }
};

TEST_F(ValidateDesktop, TheLogListsAGroupForEachSelectedBlock) {
    ASSERT_NO_FATAL_FAILURE(OpenSelectedBlocks());
    WindowInfo log;
    ASSERT_TRUE(OpenReport(kValidationLogRow, "Check Object", &log)) << "Validation Log... opened no log";
    const QImage shown = desktop_->Capture(log.rect);
    KeepPicture(shown, "validate-log.png");
    // Each clean block: separators, its name and seven topology counts; the
    // two groups fill the list, above the buttons.
    const Rect list{8, 8, shown.width() - 24, shown.height() - 50};
    EXPECT_GE(TextBands(shown, list), 12) << "the log shows too few lines for two groups";
    CloseByBox(log);
}

}  // namespace
}  // namespace torvex::desktop
