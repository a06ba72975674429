// The font lookups and the font menus over injected family lists: "Plotter"
// and "MS Sans Serif", substitutions from the user's and the shipped file,
// the outline marker; the menus' budget, what "OnlyShowTTFonts" keeps, the
// check on the current font, and the command numbers mapped to table
// positions so that no two items share a command id.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/cad_entities/text/text_fixture.h"
#include "tests/support/folder_roots.h"

namespace torvex::test {
namespace {

// Feeds made-up family lists to the font table and checks name lookups and the two built font
// menus against it. The fixture hangs a "Font" submenu under Text and one under Dimension on a
// menu bar of its own, and that bar stands in gMainMenuBar while a test runs. A family source
// counts only once font_LoadFonts has run, and a preference or table change shows in a menu only
// after the next build. The menu port closes the loop: one callback receives the chosen item,
// another supplies the current font.
class FontMenus : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        roots_ = std::make_unique<FolderRoots>(dir_.path().string() + "/roots");
        bar_ = std::make_unique<kelMenuBar>(1);
        // A menu's id is its number times 256, which leaves the low byte for its items.
        // FindSubMenu in Menu() takes the plain number, not this id.
        auto* text = new kelMenu("Text", 135 * 256);
        text->AppendSubMenu(new kelMenu("Font", FONT_MENU_TEXT * 256));
        bar_->GetMenu()->AppendSubMenu(text);
        auto* dimension = new kelMenu("Dimension", 136 * 256);
        dimension->AppendSubMenu(new kelMenu("Font", FONT_MENU_DIMENSION * 256));
        bar_->GetMenu()->AppendSubMenu(dimension);
        savedBar_ = gMainMenuBar;
        gMainMenuBar = bar_.get();
    }
    // The port goes first because its callbacks capture locals of the test body by reference, and
    // those are gone by now. gMainMenuBar is put back before bar_ is destroyed, so that the global
    // does not point at a deleted bar.
    void TearDown() override {
        font_SetMenuPort({});
        gMainMenuBar = savedBar_;
        bar_.reset();
        roots_.reset();
        TextFixture::TearDown();
    }
    // Names start at "Family 100", so up to 900 families sort the same by text and by number. With
    // trueTypeEvery = 2, families 100, 102, 104 are TrueType and 101, 103 are bitmap fonts.
    void Load(int count, int trueTypeEvery = 1) {
        font_SetFamilySource([count, trueTypeEvery] {
            std::vector<FontFamilyInfo> out;
            for (int i = 0; i < count; ++i)
                out.push_back({"Family " + std::to_string(100 + i), i % trueTypeEvery == 0});
            return out;
        });
        font_LoadFonts();
    }
    // The budget is passed as text, just as the file holds it, so that a case can also write
    // values outside the range. This changes only the file; a test has to build the menus
    // afterwards.
    void Prefs(const std::string& budget, bool onlyTrueType) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), true);
        ini.WriteString("Fonts", "NumFontItemsInMenu", budget.c_str());
        ini.WriteString("Fonts", "OnlyShowTTFonts", onlyTrueType ? "TRUE" : "FALSE");
    }
    static void Write(const std::string& path, const std::string& text) {
        // The folder keeps its trailing slash: "a/b/fonts" creates "a/b/". The path must contain a
        // slash.
        FILE_CreateFolder(path.substr(0, path.rfind('/') + 1));
        WriteFileBytes(path, text);
    }
    static std::string UserFonts() {
        return _QueryDataFolderPath(_QueryUserRootFor(FOLDERID_ENVIRON), FOLDERID_ENVIRON) + "fonts";
    }
    kelMenu* Menu(int16_t number) const { return bar_->GetMenu()->FindSubMenu(number); }

    std::unique_ptr<FolderRoots> roots_;
    std::unique_ptr<kelMenuBar> bar_;
    kelMenuBar* savedBar_ = nullptr;
};

TEST_F(FontMenus, NamesFindTheirIdsThroughTheTableAndTheSubstitutions) {
    font_SetFamilySource([] {
        return std::vector<FontFamilyInfo>{
            {"Liberation Sans", true}, {"MS Sans Serif", false}, {"<OOutlined", true}};
    });
    // "Old Name" stands in both files with different substitutes, so the id found tells which file
    // was asked first.
    Write(UserFonts(), "Old Name,Liberation Sans\r\nLost,Nowhere\r\n");
    Write(FILE_GetProgramDataFolder() + "Environ/fonts",
          "Shipped Name,MS Sans Serif\r\nOld Name,Nowhere\r\n");
    font_LoadFonts();
    const int16_t sans = font_IndexByName("Liberation Sans");
    const int16_t ms = font_Table().GetItem(0).id;  // the system entry of that name
    ASSERT_NE(ms, 0);
    EXPECT_EQ(font_Find("Plotter"), 32000);
    EXPECT_EQ(font_Find("MS Sans Serif"), font_Table().GetItem(0).id);
    EXPECT_EQ(font_Find("Old Name"), sans);                    // the user's line first
    EXPECT_EQ(font_Find("Shipped Name"), ms);                  // then the shipped file
    // There are two separate fallbacks: a name whose substitute is missing from the table ends at
    // entry 0, while a name that neither file lists ends at Arial.
    EXPECT_EQ(font_Find("Lost"), font_Table().GetItem(0).id);  // substitute not in the table
    EXPECT_EQ(font_Find("Unknown"), font_IndexByName("Arial"));
    // The "<O" marker belongs to the table's name only. A lookup works without it and font_GetName
    // strips it, but the menu text keeps it and adds a tab and "TT" for a TrueType font.
    EXPECT_EQ(font_Find("Outlined"), font_IndexByName("<OOutlined"));
    EXPECT_EQ(font_GetName(font_IndexByName("<OOutlined")), "Outlined");
    EXPECT_EQ(font_MenuItemText(font_IndexByName("<OOutlined")), "<OOutlined\tTT");
    // Read once: a changed file counts from the next loading of the table.
    Write(UserFonts(), "Unknown,Liberation Sans\r\n");
    EXPECT_EQ(font_Find("Unknown"), font_IndexByName("Arial"));
    font_LoadFonts();
    EXPECT_EQ(font_Find("Unknown"), sans);
}

TEST_F(FontMenus, TheBudgetIsKeptWithinOneTo250AndTheTable) {
    struct Case {
        int families;
        const char* key;
        int budget;
    };
    // 0 is raised to 1 and 1000 lowered to 250. 38 families make a table of 40 entries, which cuts
    // a budget of 250 down to 40. 12 lies within both limits and stays.
    const Case cases[] = {{300, "0", 1}, {300, "1000", 250}, {38, "250", 40}, {300, "12", 12}};
    for (const Case& c : cases) {
        Load(c.families);
        Prefs(c.key, false);
        font_BuildMenu(FONT_MENU_TEXT);
        EXPECT_EQ(font_MenuBudget(FONT_MENU_TEXT), c.budget) << c.key;
    }
}

TEST_F(FontMenus, ItemsAreMappedSoNoTwoShareACommandAndBothDialogItemsSend255) {
    Load(300);
    Prefs("250", false);
    std::vector<std::pair<int16_t, int16_t>> sent;
    font_SetMenuPort({[&](int16_t menu, int16_t item) { sent.push_back({menu, item}); }, nullptr});
    const int added = font_BuildMenu(FONT_MENU_TEXT);
    EXPECT_EQ(added, 249);  // positions 1 .. 249 of a budget of 250
    kelMenu* menu = Menu(FONT_MENU_TEXT);
    std::set<int32_t> ids;
    int items = 0;
    for (int p = 1; p <= menu->GetEntryCount(); ++p)
        if (kelMenuItem* item = menu->ItemAt(p); item != nullptr && item->GetId() != 0) {
            EXPECT_TRUE(ids.insert(item->GetId()).second) << item->GetText();
            // An item number above 255 would carry into the menu number, and the command would
            // then seem to come from another menu.
            EXPECT_EQ(kel_CommandMenu(item->GetId()), FONT_MENU_TEXT);
            ++items;
        }
    // The two extra items open the dialog and stand first and last. Their ids differ, as the set
    // has just shown, yet both send 255.
    EXPECT_EQ(items, added + 2);
    menu->ItemAt(1)->CallHandler();
    menu->ItemAt(menu->GetEntryCount())->CallHandler();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, 255);
    EXPECT_EQ(sent[1].second, 255);
    // The last font item hands on its table position, beyond 255.
    Prefs("250", false);
    // Position 260 lies beyond the budget of 250, so the font gets into the menu only because
    // fonts in use are listed first. The rebuild refills the same kelMenu, which is why the
    // pointer fetched earlier still serves.
    font_Table().Entries()[260].inUse = 1;
    font_BuildMenu(FONT_MENU_TEXT);
    sent.clear();
    menu->ItemAt(3)->CallHandler();  // the first item: the font in use
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, 260);
    // The low byte of an id cannot hold 260, so item 1 goes through this table to reach its font.
    EXPECT_EQ(font_MenuPositions(FONT_MENU_TEXT)[1], 260);
}

TEST_F(FontMenus, OnlyTrueTypeStillListsFontsInUseAndTheCurrentFontIsChecked) {
    Load(20, 2);  // every other family TrueType
    const int bitmapFont = font_IndexByName("Family 101");
    ASSERT_EQ(font_Table().GetItem(bitmapFont).trueType, 0);
    // The same number serves as table position here and as the current font the port returns
    // below.
    font_Table().Entries()[static_cast<std::size_t>(bitmapFont)].inUse = 1;
    Prefs("250", true);
    font_SetMenuPort({nullptr, [&](int16_t) { return static_cast<int16_t>(bitmapFont); }});
    font_BuildMenu(FONT_MENU_DIMENSION);
    std::vector<std::string> listed;
    kelMenu* menu = Menu(FONT_MENU_DIMENSION);
    kelMenuItem* checked = nullptr;
    for (int p = 1; p <= menu->GetEntryCount(); ++p)
        if (kelMenuItem* item = menu->ItemAt(p); item != nullptr && item->GetId() != 0) {
            listed.push_back(item->GetText());
            if (item->IsChecked())
                checked = item;
        }
    // 101 and 103 are both bitmap fonts; only 101 is in use, so only it survives the TrueType
    // filter.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Family 101"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Family 103"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Family 102\tTT"), listed.end());
    ASSERT_NE(checked, nullptr);
    EXPECT_STREQ(checked->GetText(), "Family 101");
}

// A rebuild with nothing changed leaves both menus as they are; each input the
// menus show (a font taken into use, the current font, a preference, the menu
// emptied by someone else) rebuilds.
TEST_F(FontMenus, RebuildingBuildsOnlyWhenWhatTheMenusShowChanged) {
    Load(20);
    Prefs("250", false);
    // Captured by reference, so that the first case can change what the port answers.
    int16_t current = 0;
    font_SetMenuPort({nullptr, [&](int16_t) { return current; }, nullptr, nullptr});
    font_RebuildMenus();
    const int first = font_MenuBuildCount();
    font_RebuildMenus();
    font_RebuildMenus();
    EXPECT_EQ(font_MenuBuildCount(), first);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on one another, so their order matters: each changes one input and leaves
    // the rest as the case before left them. The checks after the loop rely on the last
    // preferences written, a budget of 12 with the filter off.
    const Case cases[] = {
        {"current font", [&] { current = font_Table().GetItem(5).id; }},
        {"budget", [&] { Prefs("12", false); }},
        {"only TrueType", [&] { Prefs("12", true); }},
        {"menu emptied", [&] { bar_->TruncateMenu(FONT_MENU_DIMENSION, 1); }},
        {"file edited outside",
         [&] {
             // Written past IniFile, with the budget still 12 and only the filter changed, so the
             // rebuild has to notice the new file content itself.
             Write(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS),
                   "[Fonts]\r\nNumFontItemsInMenu=12\r\nOnlyShowTTFonts=FALSE\r\n");
         }},
        {"font renamed",
         [&] {
             FontEntry& e = font_Table().Entries()[7];
             e.Set("Renamed", e.id, 1, e.inUse);
         }},
    };
    for (const Case& c : cases) {
        const int before = font_MenuBuildCount();
        c.change();
        font_RebuildMenus();
        EXPECT_GT(font_MenuBuildCount(), before) << c.what;
        // The second rebuild shows that the new state was remembered; otherwise every later call
        // would build again.
        const int after = font_MenuBuildCount();
        font_RebuildMenus();
        EXPECT_EQ(font_MenuBuildCount(), after) << c.what;
    }
    EXPECT_EQ(font_MenuBudget(FONT_MENU_TEXT), 12);
    // A budget of 12 gives positions 1 to 11. With nothing filtered out or moved to the front, the
    // last one maps to itself.
    EXPECT_EQ(font_MenuPositions(FONT_MENU_TEXT)[11], 11);  // TrueType or not: all listed again
    bool renamed = false;
    kelMenu* menu = Menu(FONT_MENU_DIMENSION);
    for (int p = 1; p <= menu->GetEntryCount(); ++p)
        if (kelMenuItem* item = menu->ItemAt(p);
            item != nullptr && item->GetText() == std::string("Renamed\tTT"))
            renamed = true;
    EXPECT_TRUE(renamed);
}

}  // namespace
}  // namespace torvex::test
