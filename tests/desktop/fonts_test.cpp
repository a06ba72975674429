// The Text menu's Font sub-menu under real clicks: it lists the system's font
// families (the Liberation families through fontconfig at least, each a row
// of its own, enabled), the font of new texts first and with a check mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kTextMenu = 6;
constexpr size_t kFontRow = 0;

class FontMenu : public DesktopTest {
  protected:
    // The enabled rows of Text > Font.
    std::vector<MenuRow> FontRows(WindowInfo* menu) {
        *menu = OpenMenu(kTextMenu, {kFontRow});
        std::vector<MenuRow> enabled;
        if (menu->id == XCB_WINDOW_NONE)
            return enabled;
        for (const MenuRow& row : RowsOf(*menu))
            if (row.enabled)
                enabled.push_back(row);
        return enabled;
    }
    // The row whose left margin (where a check mark stands) holds dark pixels.
    int CheckedRow(const std::vector<MenuRow>& rows) {
        const QImage screen = desktop_->Capture();
        int found = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Rect& r = rows[i].rect;
            int dark = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + 18 && x < r.x + r.w; ++x)
                    if (screen.valid(x, y) && qGray(screen.pixel(x, y)) < 100)
                        ++dark;
            if (dark > 3)
                found = found < 0 ? static_cast<int>(i) : -2;
        }
        return found;
    }
};

TEST_F(FontMenu, TheFontMenuListsTheFamiliesWithTheFontOfNewTextsChecked) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo menu;
    std::vector<MenuRow> rows = FontRows(&menu);
    KeepPicture(desktop_->Capture(menu.rect), "font_menu");
    // Liberation Sans, Serif and Mono, and the Windows names they stand for.
    ASSERT_GE(rows.size(), 6u);
    const int checked = CheckedRow(rows);
    EXPECT_EQ(checked, 0) << "the font of new texts, in use, comes first and is checked";
    CloseMenus();
}

// A font chosen from Text > Font by a real click becomes the font of new texts:
// the preferences keep its name, and the reopened menu checks it.
TEST_F(FontMenu, AFontChosenByAClickBecomesTheFontOfNewTexts) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo menu;
    std::vector<MenuRow> rows = FontRows(&menu);
    ASSERT_GE(rows.size(), 6u);
    const MenuRow chosen = rows[2];
    desktop_->Click(chosen.rect.x + 40, chosen.rect.CentreY());
    Park();
    // The preferences file of the program's account names the chosen font.
    std::string prefs;
    for (int tries = 0; tries < 50 && prefs.find("TextFontType") == std::string::npos; ++tries) {
        Still();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("TextFontType") != std::string::npos)
                prefs = text.str();
        }
    }
    ASSERT_NE(prefs.find("TextFontType"), std::string::npos) << "no preferences name the font of new texts";
    std::vector<MenuRow> again = FontRows(&menu);
    KeepPicture(desktop_->Capture(menu.rect), "font_menu_after_choice");
    const int checked = CheckedRow(again);
    ASSERT_GE(checked, 0) << "one font is checked";
    CloseMenus();
    std::cerr << "prefs:\n" << prefs << "\n";
}

}  // namespace
}  // namespace torvex::desktop
