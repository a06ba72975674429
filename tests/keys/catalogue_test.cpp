// The command catalogue and key dispatch: palette and flyout rows, collapsed
// duplicates, the restore action, the sort, the row limit; keys running menu
// commands through the active bar or the dispatcher (never both), tool keys
// selecting palette items, blocked and absent keys, the preference switch.
#include "modeling/ui/dialog/menu.h"
#include "tests/keys/keys_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// The Tools bar (a tool palette, MenuId 100) and the flyout of its item 1 (MenuId 120).
KeyPalette Tools() {
    KeyPalette p;
    p.menuId = 100;
    p.toolPalette = 1;
    p.title = "Tools:";
    p.key = "Tools:";
    // Each item gives its display name, key name and hint. Point has an empty key name, so its
    // row's key name is the bare prefix "Tools:".
    p.items = {
        {"Select", "Select", "Select objects"}, {"Lines", "Lines", "Line tools"}, {"Point", "", "Points"}};
    return p;
}
KeyPalette LinesFlyout() {
    KeyPalette p;
    p.menuId = 120;
    p.parentId = 100;
    p.toolPalette = 1;
    p.title = "Lines:";
    p.key = "Lines:";
    p.items = {{"Single", "Single", "One line"}, {"Double", "Double", "Two lines"}};
    return p;
}

class CatalogueTest : public KeysTest {
  protected:
    void SetUp() override {
        KeysTest::SetUp();
        services_.palettes = {Tools(), LinesFlyout()};
        // Item 1 of palette 100 carries flyout 120. The expected rows of the flyout take their
        // item number from this entry, so it has to agree with the position of "Lines" in Tools().
        services_.flyoutItems[{100, 120}] = 1;
        globals_ = std::make_unique<AppSettingsScope>();
    }
    void TearDown() override {
        globals_.reset();
        KeysTest::TearDown();
    }
    std::unique_ptr<AppSettingsScope> globals_;
};

TEST_F(CatalogueTest, PaletteItemsAndFlyoutItemsBecomeRows) {
    KEY_Init();
    // The 5 are three palette items and two flyout items; Lines counts once as a palette item, and
    // its flyout adds rows of its own.
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MENU_TABLE_SIZE + 5);
    struct Expect {
        const char* name;
        const char* keyName;
        int menu, item, option, tool;
    };
    // Option is -1 for an item of the palette itself and the position within the flyout otherwise.
    // Lines:Double is therefore menu 100, item 1, option 1, with no trace of the flyout's own id
    // 120.
    const Expect rows[] = {
        {"Tools:Select", "Tools:Select", 100, 0, -1, 1},
        {"Tools:Lines", "Tools:Lines", 100, 1, -1, 1},
        {"Tools:Point", "Tools:", 100, 2, -1, 1},
        // A flyout's items are filed under the parent's MenuId and the parent item that carries it.
        {"Lines:Single", "Lines:Single", 100, 1, 0, 1},
        {"Lines:Double", "Lines:Double", 100, 1, 1, 1},
    };
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.name);
        const KeySetRow* row = Row(e.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->keyName, e.keyName);
        EXPECT_EQ((std::vector<int>{row->menu, row->item, row->option, row->toolPalette, row->key}),
                  (std::vector<int>{e.menu, e.item, e.option, e.tool, 0}));
    }
    EXPECT_EQ(Row("Lines:Double")->hint, "Two lines");
}

TEST_F(CatalogueTest, TwoItemsOfOneDisplayNameCollapseIntoTheLaterCommand) {
    // The new item has index 3 and the display name of item 0. Six items then yield five rows, and
    // the surviving row carries item 3 and the later key name.
    services_.palettes[0].items.push_back({"Select", "Select2", "again"});
    KEY_Init();
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MENU_TABLE_SIZE + 5);
    const KeySetRow* row = Row("Tools:Select");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->item, 3);
    EXPECT_EQ(row->keyName, "Tools:Select2");
}

// A display name that an earlier row carries as its key name lands in that row;
// a row renamed so is no longer found by its old display name.
TEST_F(CatalogueTest, ARowIsFoundByItsCurrentKeyOrDisplayName) {
    services_.palettes = {Tools()};
    // The first item makes a row shown as Tools:Select with key name Tools:Lines. The second,
    // shown as Tools:Lines, matches that key name and takes the row over, renaming it. The third
    // finds no row called Tools:Select any more and adds one, so three items leave two rows.
    services_.palettes[0].items = {
        {"Select", "Lines", "first"}, {"Lines", "Lines2", "second"}, {"Select", "Select", "third"}};
    KEY_Init();
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MENU_TABLE_SIZE + 2);
    const KeySetRow* lines = Row("Tools:Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->keyName, "Tools:Lines2");
    EXPECT_EQ(lines->item, 1);
    const KeySetRow* select = Row("Tools:Select");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->hint, "third");
    EXPECT_EQ(select->item, 2);
    // A later single row finds the rows the pass made.
    KEY_AddRow(100, 7, -1, 1, 0, "Tools:Lines2", "Tools:Other", "fourth");
    // The display name Tools:Lines2 matches the key name that the second item left behind, so the
    // row is overwritten and the count stays the same.
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MENU_TABLE_SIZE + 2);
    EXPECT_EQ(Row("Tools:Lines2")->hint, "fourth");
}

TEST_F(CatalogueTest, TheRestoreActionGivesBackTheDefaultsAndCanBeUndone) {
    KEY_Init();
    ASSERT_TRUE(KEY_BeginEdit());
    Row("Tools:Select")->key = 'q';
    Row("View:Redraw Screen")->key = 0;
    // Rebuilding during an edit resets the keys to their defaults but leaves the edit open, so it
    // can still be ended or discarded below.
    KEY_BuildCatalogue(false);
    EXPECT_EQ(KeyOf("Tools:Select"), 0);
    EXPECT_EQ(KeyOf("View:Redraw Screen"), 'r');
    EXPECT_FALSE(KEY_IsEdited()) << "every key equals its default, as before the edit";
    Row("View:Zoom All")->key = 0;
    KEY_BuildCatalogue(false);
    Row("View:Zoom Window")->key = 'q';
    EXPECT_TRUE(KEY_IsEdited());
    // Passing false discards the edit: the 'q' set after the last rebuild is dropped and Zoom
    // Window has its 'w' again.
    KEY_EndEdit(false);
    EXPECT_EQ(KeyOf("View:Zoom Window"), 'w');
    EXPECT_EQ(KeyOf("View:Zoom All"), 'e');
}

TEST_F(CatalogueTest, NamesEqualButForCaseKeepTheirOrderSoAReloadIsRepeatable) {
    services_.palettes[0].items = {{"zoom", "Zoom", ""}, {"ZOOM", "Zoom", ""}};
    // Both rows share the key name Tools:Zoom, so the file's single entry could fit either. The
    // first in order gets it, which makes the result depend on the sort keeping equal names in the
    // order they were added.
    WriteShortcuts("[Shortcuts]\nTools:Zoom=F7\n");
    for (int run = 0; run < 3; ++run) {
        KEY_Init();
        const KeySet* set = KEY_CurrentSet();
        int16_t lower = -1, upper = -1;
        for (int16_t i = 0; i < set->Count(); ++i) {
            if (set->Row(i)->displayName == "Tools:zoom")
                lower = i;
            if (set->Row(i)->displayName == "Tools:ZOOM")
                upper = i;
        }
        // Without this check a missing lower-case row would leave -1, and an upper-case row at
        // index 0 would satisfy the next comparison.
        ASSERT_GE(lower, 0);
        EXPECT_EQ(upper, lower + 1) << "added order kept";
        EXPECT_EQ(KeyOf("Tools:zoom"), 0xF6);
        EXPECT_EQ(KeyOf("Tools:ZOOM"), 0);
    }
}

TEST_F(CatalogueTest, RowsBeyondTheTableSizeAreRefusedWithALogLine) {
    KeyPalette big;
    big.menuId = 130;
    big.title = "Big:";
    big.key = "Big:";
    // The names are all different, so no items collapse into each other and the 400 rows together
    // with the menu table overrun the limit.
    for (int i = 0; i < 400; ++i)
        big.items.push_back({std::to_string(i), std::to_string(i), ""});
    services_.palettes = {big};
    LogCapture log;
    KEY_Init();
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MAX_ROWS);
    EXPECT_TRUE(log.Contains("512 rows"));
    EXPECT_EQ(Row("Page:Single Page"), nullptr) << "the table ended before this row";
    EXPECT_EQ(log.ErrorLines().size(), 1u) << "one line for the build";
}

// ---- dispatch ----

int gHandled = 0;
// What Handler returns: 0 means the command was not taken, and the key then goes on to the
// dispatcher.
int16_t gHandlerAnswer = 1;
// Folds both arguments into one number, so that a test can tell which menu item ran: menu 132 with
// item 2 gives 132002.
int16_t Handler(int32_t menu, int32_t item) {
    gHandled = menu * 1000 + item;
    return gHandlerAnswer;
}

class DispatchTest : public CatalogueTest {
  protected:
    void SetUp() override {
        QtApp();
        CatalogueTest::SetUp();
        gHandled = 0;
        gHandlerAnswer = 1;
        // The catalogue is built last because it reads the palettes that the base SetUp puts into
        // the services.
        KEY_Init();
    }
    void TearDown() override {
        // The bars are globals that outlive the fixture object. They are deleted and set to null
        // here so that the next test's delete does not meet a stale pointer.
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = nullptr;
        gEmptyMenuBar = nullptr;
        CatalogueTest::TearDown();
    }
    // A bar with View item 1 (or without it) on its handler.
    static kelMenuBar* Bar(int32_t number, bool withRedraw) {
        auto* bar = new kelMenuBar(number);
        auto* view = new kelMenu("View", 132 * 256);
        bar->GetMenu()->AppendSubMenu(view);
        view->AppendItem(new kelMenuItem("Other", kel_CommandId(132, 2), 0, 0, Handler, 132, 2));
        // The command id is the same on both bars, but the handler's item argument is the bar
        // number. That is how gHandled tells bar 1 (132001) from bar 2 (132002).
        if (withRedraw)
            view->AppendItem(new kelMenuItem("Redraw", kel_CommandId(132, 1), 0, 0, Handler, 132, number));
        return bar;
    }
};

TEST_F(DispatchTest, AMenuKeyRunsThroughTheActiveBarOrElseTheDispatcherNeverBoth) {
    struct Case {
        const char* name;
        bool mainActive, mainHas, emptyActive, emptyHas;
        int16_t answer;
        int handled;      // the handler that ran: 132000 + bar number
        bool dispatcher;  // app_DoMenuCommand ran (the View menu's redraw)
    };
    // In the second case the other bar has the command but is not active, so it is passed over and
    // the dispatcher runs. In the third both bars have it, yet only 132001 is recorded: an answer
    // of 0 leads to the dispatcher, not to the second bar.
    const Case cases[] = {
        {"main bar runs it", true, true, false, true, 1, 132001, false},
        {"main bar lacks it", true, false, false, true, 1, 0, true},
        {"main bar's handler answers 0", true, true, true, true, 0, 132001, true},
        {"bar of the no-document state", false, true, true, true, 1, 132002, false},
        {"no bar active", false, true, false, true, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = Bar(1, c.mainHas);
        gEmptyMenuBar = Bar(2, c.emptyHas);
        if (c.emptyActive)
            gEmptyMenuBar->SetActive(true);
        if (c.mainActive)
            gMainMenuBar->SetActive(true);
        gHandled = 0;
        gHandlerAnswer = c.answer;
        shell_.calls.clear();
        // The key counts as handled in every case, whether a bar or the dispatcher took it.
        EXPECT_TRUE(KEY_HandleKey('r'));
        EXPECT_EQ(gHandled, c.handled);
        EXPECT_EQ(shell_.calls,
                  c.dispatcher ? std::vector<std::string>{"view 1000"} : std::vector<std::string>{});
        // A menu key leaves the running tool alone, unlike the tool keys in the next test.
        EXPECT_FALSE(gLeaveTool);
    }
}

TEST_F(DispatchTest, AToolKeySelectsThePaletteItemAndLeavesTheRunningTool) {
    KEY_CheckKey('2', false, true);
    Row("Lines:Double")->key = '2';
    Row("Tools:Select")->key = 'S';
    ASSERT_TRUE(KEY_HandleKey('2'));
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 1);
    EXPECT_EQ(gLeaveTool, 1);
    // A flyout item takes two calls in this order: option 1 is set on item 1 of palette 100, then
    // that item is selected. The plain item below needs only the select.
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"flyout 100 1 1", "select 100 1"}));
    services_.calls.clear();
    ASSERT_TRUE(KEY_HandleKey('S'));
    EXPECT_EQ(globals->CurrentSubTool, 0);
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"select 100 0"}));

    uint8_t key = 0;
    EXPECT_TRUE(KEY_GetShortcutKey(100, 1, 1, &key)) << "menu, option, item";
    EXPECT_EQ(key, '2');
    // Option comes before item here, the reverse of a catalogue row. This asks for option 1 of
    // item 0, which has no flyout, while the next call uses -1 to reach the item itself.
    EXPECT_FALSE(KEY_GetShortcutKey(100, 1, 0, &key));
    EXPECT_TRUE(KEY_GetShortcutKey(100, -1, 0, &key));
    EXPECT_EQ(key, 'S');
    EXPECT_FALSE(KEY_GetShortcutKey(100, -1, 2, &key)) << "a row without a key";
    // The row does have the key 'S', but with nowhere to store it the call answers false.
    EXPECT_FALSE(KEY_GetShortcutKey(100, -1, 0, nullptr));
}

TEST_F(DispatchTest, KeyZeroAndKeysNoRowHoldsRunNothingAndTheSwitchTurnsEverythingOff) {
    // Key 0 has to be turned away before rows are searched, since it would otherwise match the
    // first row that has no key.
    EXPECT_FALSE(KEY_HandleKey(0)) << "rows without a key hold 0";
    EXPECT_TRUE(KEY_IsBlocked(0));
    EXPECT_FALSE(KEY_HandleKey('Q'));
    EXPECT_TRUE(shell_.calls.empty());
    services_.shortcutsOn = false;
    EXPECT_FALSE(KEY_HandleKey('r'));
    EXPECT_TRUE(shell_.calls.empty());
    uint8_t key = 0;
    // The switch hides keys from lookups as well as from dispatch. Menu rows are asked for with
    // option 0, where palette items use -1.
    EXPECT_FALSE(KEY_GetShortcutKey(132, 0, 1, &key));
    services_.shortcutsOn = true;
    // Turning the switch back on is enough to get 'r' again without rebuilding the catalogue, so
    // switching off did not clear the row's key.
    EXPECT_TRUE(KEY_GetShortcutKey(132, 0, 1, &key));
    EXPECT_EQ(key, 'r');
}

}  // namespace
}  // namespace torvex::test
