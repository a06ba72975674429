// The Text menu's Font sub-menu under real clicks: it lists the system's font
// families (the Liberation families through fontconfig at least, each a row
// of its own, enabled), the font of new texts first and with a check mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kTextMenu = 6;
constexpr size_t kFontRow = 0;
constexpr size_t kTextButton = 7;

class FontMenu : public DesktopTest {
  protected:
    // The font rows of Text > Font: its enabled rows but the font dialog's
    // rows, the first and the last.
    std::vector<MenuRow> FontRows(WindowInfo* menu) {
        *menu = OpenMenu(kTextMenu, {kFontRow});
        std::vector<MenuRow> enabled;
        if (menu->id == XCB_WINDOW_NONE)
            return enabled;
        for (const MenuRow& row : RowsOf(*menu))
            if (row.enabled)
                enabled.push_back(row);
        if (enabled.size() < 2)
            return {};
        return std::vector<MenuRow>(enabled.begin() + 1, enabled.end() - 1);
    }
    // The text of new texts' font as the account's preferences name it
    // ("TextFontType"); empty until they do.
    std::string PreferredFont() {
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
        const size_t key = prefs.find("TextFontType");
        if (key == std::string::npos)
            return "";
        size_t start = prefs.find('=', key);
        if (start == std::string::npos)
            return "";
        start = prefs.find_first_not_of(" \t\"", start + 1);
        size_t end = prefs.find_first_of("\r\n", start);
        std::string value = prefs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!value.empty() && (value.back() == ' ' || value.back() == '"'))
            value.pop_back();
        return value;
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
    // The fonts in use come first: the stroke font of new dimensions, then the
    // font of new texts, which is checked.
    const int checked = CheckedRow(rows);
    EXPECT_EQ(checked, 1) << "the font of new texts is in use and checked";
    CloseMenus();
}

// A font chosen from Text > Font by a real click becomes the font of new texts:
// the preferences of the fresh account, which named none, now keep its name,
// and the reopened menu checks it instead of the font checked before.
TEST_F(FontMenu, AFontChosenByAClickBecomesTheFontOfNewTexts) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo menu;
    std::vector<MenuRow> rows = FontRows(&menu);
    ASSERT_GE(rows.size(), 6u);
    ASSERT_EQ(CheckedRow(rows), 1);
    const MenuRow chosen = rows[2];
    desktop_->Click(chosen.rect.x + 40, chosen.rect.CentreY());
    Park();
    // The preferences file of the program's account names the chosen font.
    ASSERT_FALSE(PreferredFont().empty()) << "no preferences name the font of new texts";
    EXPECT_NE(PreferredFont(), "Arial") << "the font of new texts before the click";
    std::vector<MenuRow> again = FontRows(&menu);
    KeepPicture(desktop_->Capture(menu.rect), "font_menu_after_choice");
    const int checked = CheckedRow(again);
    // The chosen font took the old one's place among the fonts in use.
    EXPECT_EQ(checked, 1) << "the chosen font, now in use, is checked";
    CloseMenus();
}

}  // namespace
}  // namespace torvex::desktop

namespace torvex::desktop {
namespace {

// A font chosen from Text > Font is the font of the next text the Text tool
// places: typed into the drawing with real keys, saved by File > Save As and
// read back from the saved document, the text names that font.
TEST_F(FontMenu, AFontChosenFromTheMenuIsTheFontOfTheNextTextReadBackFromTheDocument) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo menu;
    std::vector<MenuRow> rows = FontRows(&menu);
    ASSERT_GE(rows.size(), 6u);
    desktop_->Click(rows[2].rect.x + 40, rows[2].rect.CentreY());
    Park();
    const std::string chosen = PreferredFont();
    ASSERT_FALSE(chosen.empty()) << "no preferences name the font of new texts";

    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kTextButton) << "the Tools palette shows no Text button";
    desktop_->Click(tools.rect.x + cells[kTextButton].CentreX(), tools.rect.y + cells[kTextButton].CentreY());
    desktop_->Settle(1000);
    const WindowInfo frame = Frame();
    desktop_->Click(frame.rect.CentreX() + 100, frame.rect.CentreY());
    desktop_->Settle(800);
    desktop_->Type("Font");
    desktop_->Key("Return");
    desktop_->Settle(800);
    desktop_->Key("Escape");
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    const std::string path = Scratch() + "/font.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::vector<SavedEntity> saved;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    std::vector<SavedEntity> texts;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedText)
            texts.push_back(e);
    ASSERT_EQ(texts.size(), 1u) << Describe(saved);
    EXPECT_EQ(texts[0].text, "Font");
    EXPECT_EQ(texts[0].fontName, chosen) << "the saved text does not name the chosen font";
}

}  // namespace
}  // namespace torvex::desktop
