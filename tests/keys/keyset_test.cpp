// Shortcut sets: the built-in keys of a first start, the stored form and its
// reading rules (values that are no key, keys stored twice, rows sharing a key
// name, a cleared default), conflicts with the question answered or silenced,
// the edit snapshot, enumeration and key texts.
#include "tests/keys/keys_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using KeyedList = std::vector<std::pair<std::string, std::string>>;

// KeyedRows leaves out rows without a key, so comparing the whole list also proves that no further
// row has one. The shortcut folder is fresh for each test, so KEY_Init finds no stored set here.
TEST_F(KeysTest, NoSettingsFileGivesTheDefaultSetWithExactlyTheFifteenBuiltInKeys) {
    KEY_Init();
    ASSERT_NE(KEY_CurrentSet(), nullptr);
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Shortcuts");
    // Row count equals the menu table alone because the fake's palette list is empty.
    EXPECT_EQ(KEY_CurrentSet()->Count(), KEY_MENU_TABLE_SIZE) << "no palette is open";
    // Sorted by display name without regard to case.
    const KeyedList expected = {
        {"Arrange:Isolate Layer", "i"},
        {"Arrange:Less Display Detail", "{"},
        {"Arrange:More Display Detail", "}"},
        {"Line:Horizontal Line", "H"},
        {"Line:Vertical Line", "V"},
        {"View:Front View", "s"},
        {"View:Isometric View", "f"},
        {"View:Redraw Screen", "r"},
        {"View:Right View", "a"},
        {"View:Top View", "d"},
        {"View:Trimetric View", "g"},
        {"View:Zoom All", "e"},
        {"View:Zoom In", "]"},
        {"View:Zoom Out", "["},
        {"View:Zoom Window", "w"},
    };
    EXPECT_EQ(KeyedRows(), expected);
    const KeySetRow* redraw = Row("View:Redraw Screen");
    ASSERT_NE(redraw, nullptr);
    // The key name, under which a row is stored, normally lacks the menu prefix that the display
    // name carries.
    EXPECT_EQ(redraw->keyName, "Redraw Screen");
    EXPECT_EQ((std::vector<int>{redraw->menu, redraw->item, redraw->option, redraw->toolPalette}),
              (std::vector<int>{132, 1, 0, 0}));
    // File rows are stored under their display name; three rows carry a hint.
    EXPECT_EQ(Row("File:Exit")->keyName, "File:Exit");
    EXPECT_FALSE(Row("Page:Single Page")->hint.empty());
}

// Covers a round trip through the file: changed keys come back, but clearing a built-in key does
// not last, since a row without a key leaves no entry to say so.
TEST_F(KeysTest, ASavedSetReloadsAndAClearedDefaultReturns) {
    KEY_Init();
    ASSERT_TRUE(KEY_CheckKey(KEY_ParseKeyText("F5"), false, true));
    Row("Edit:Undo")->key = KEY_ParseKeyText("F5");
    Row("View:Top View")->key = 't';
    Row("View:Redraw Screen")->key = 0;  // a default cleared
    ASSERT_TRUE(KEY_SaveSet("Mine"));
    // ReadShortcuts reads the bytes on disk, so pending ini writes must be flushed before it is
    // called.
    IniFile_FlushAll();
    const std::string text = ReadShortcuts();
    EXPECT_NE(text.find("CurKeySetName=Mine"), std::string::npos) << text;
    EXPECT_NE(text.find("Undo=F5"), std::string::npos) << text;
    EXPECT_NE(text.find("Top View=t"), std::string::npos) << text;
    EXPECT_EQ(text.find("Redraw Screen"), std::string::npos) << "no entry for a row without a key";

    // Dropping the set and making it anew forces the keys to come from the file and not from the
    // rows edited above.
    KEY_Exit();
    KEY_Init();
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Mine");
    // Function keys are coded from 0xF0 for F1, which makes F5 0xF4.
    EXPECT_EQ(KeyOf("Edit:Undo"), 0xF4);
    EXPECT_EQ(KeyOf("View:Top View"), 't');
    EXPECT_EQ(KeyOf("View:Redraw Screen"), 'r') << "the built-in key is back";

    // Saving "Shortcuts" rewrites its whole section, the current name included.
    WriteShortcuts("[Shortcuts]\nCurKeySetName=Other\nStray=x\n");
    ASSERT_TRUE(KEY_SaveSet(KEY_DEFAULT_SET));
    IniFile_FlushAll();
    const std::string rewritten = ReadShortcuts();
    EXPECT_EQ(rewritten.find("Stray"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("CurKeySetName=Shortcuts"), std::string::npos) << rewritten;
}

// Each stored line tries one reading rule: f10 in lower case is accepted, F16 is past the last
// function key, rr has two characters, Copy has no value, and one name matches no row. F2 appears
// twice, and e is the built-in key of another row.
TEST_F(KeysTest, StoredValuesThatAreNoKeyAreSkippedAndAKeyStoredTwiceEndsOnTheLastEntry) {
    WriteShortcuts(
        "[Shortcuts]\nCurKeySetName=Test\n"
        "[Test]\nUndo=f10\nRedo=F16\nCut=rr\nCopy=\nNo Such Command=F3\n"
        "Paste=F2\nRedraw Screen=F2\nZoom Home=e\n");
    KEY_Init();
    EXPECT_EQ(KeyOf("Edit:Undo"), 0xF9) << "f10 is F10";
    EXPECT_EQ(KeyOf("Edit:Redo"), 0);
    EXPECT_EQ(KeyOf("Edit:Cut"), 0);
    EXPECT_EQ(KeyOf("Edit:Copy"), 0);
    EXPECT_EQ(KeyOf("Edit:Paste"), 0) << "F2 moved on to the entry read later";
    // Paste took F2 first, then Redraw Screen took it over, so a key never ends on both rows.
    EXPECT_EQ(KeyOf("View:Redraw Screen"), 0xF1);
    EXPECT_EQ(KeyOf("View:Zoom Home"), 'e');
    EXPECT_EQ(KeyOf("View:Zoom All"), 0) << "a stored key takes a built-in one away";
    // The file has no section of that name. The load answers false, yet the set still takes the
    // new name, as the next line shows.
    EXPECT_FALSE(KEY_LoadSet("Empty")) << "no key applied";
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Empty");
}

// "Style Plain" exists in menus 146 and 180 under one key name, so the file cannot tell the two
// rows apart. A key given to the Text row therefore moves to the Dimension row on reload.
TEST_F(KeysTest, RowsSharingAKeyNameShareOneStoredEntry) {
    KEY_Init();
    KeySetRow* text = Row("Text:Style Plain");
    KeySetRow* dimension = Row("Dimension:Style Plain");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(text->keyName, dimension->keyName);
    EXPECT_EQ((std::pair<int, int>(text->menu, text->item)), (std::pair<int, int>(146, 1)));
    EXPECT_EQ((std::pair<int, int>(dimension->menu, dimension->item)), (std::pair<int, int>(180, 1)));
    text->key = 'p';
    // A null name saves to the set that the next KEY_Init loads, as the reloaded key below shows.
    ASSERT_TRUE(KEY_SaveSet(nullptr));
    KEY_Exit();
    KEY_Init();
    // The entry goes to the row found first in row order: the sort puts "Dimension" before "Text".
    EXPECT_EQ(KeyOf("Dimension:Style Plain"), 'p');
    EXPECT_EQ(KeyOf("Text:Style Plain"), 0);
}

// Answers every question of the program's message box as set, and keeps the text.
bool gAnswer = false;
// Kept at file level because the handler is a free function and cannot reach the fixture.
std::string gAsked;
bool Answer(int kind, const std::string& text, const std::string&) {
    EXPECT_EQ(kind, 2);
    gAsked = text;
    return gAnswer;
}

// One call of KEY_CheckKey on a key that is already taken. ask and allow are its arguments, result
// is what it returns, and keyKept tells whether the old row still holds the key afterwards.
struct CheckCase {
    const char* name;
    bool ask;
    bool allow;
    bool answer;  // of the question, when asked
    bool result;
    bool keyKept;
};

TEST_F(KeysTest, CheckKeyAsksTakesOrRefuses) {
    // When a question is asked, its answer decides: the last row allows taking the key but is
    // refused by the "no". Without a question, allow decides alone.
    const CheckCase cases[] = {
        {"plain test", false, false, false, false, true},
        {"allowed", false, true, false, true, false},
        {"asked, yes", true, true, true, true, false},
        {"asked, no", true, true, false, false, true},
    };
    app_SetMessageBoxHandler(Answer);
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since an earlier one may have taken 'r' from Redraw Screen.
        // Nothing is saved here, so the built-in key returns.
        KEY_Init();
        gAsked.clear();
        gAnswer = c.answer;
        EXPECT_EQ(KEY_CheckKey('r', c.ask, c.allow), c.result);
        // A successful check only clears the old row's key to 0; giving the key to the new command
        // is left to the caller.
        EXPECT_EQ(KeyOf("View:Redraw Screen"), c.keyKept ? 'r' : 0);
        if (c.ask)
            EXPECT_EQ(
                gAsked,
                "'r' is already the shortcut of 'View:Redraw Screen'\n Give it to this command instead?");
        else
            EXPECT_TRUE(gAsked.empty());
    }
    {
        // A quiet program shows no question and keeps the key where it is.
        AppSettingsScope state;
        globals->Quiet = 1;
        KEY_Init();
        gAsked.clear();
        // The answer is set to yes, so a refusal with the key still in place shows that the
        // question was not put.
        gAnswer = true;
        EXPECT_FALSE(KEY_CheckKey('r', true, true));
        EXPECT_EQ(KeyOf("View:Redraw Screen"), 'r');
        EXPECT_TRUE(gAsked.empty());
    }
    // A free key, and the empty code, are free without a question.
    gAsked.clear();
    EXPECT_TRUE(KEY_CheckKey('q', true, false));
    // Many rows have key 0, and that must not count as a conflict.
    EXPECT_TRUE(KEY_CheckKey(0, true, false));
    EXPECT_TRUE(gAsked.empty());
}

// KEY_BeginEdit remembers the keys as they are at that moment. KEY_EndEdit(false) goes back to
// them, KEY_EndEdit(true) keeps the changes, and either way the edit is over.
TEST_F(KeysTest, TheEditSnapshotRestoresOrKeepsAndCountsOnlyInsideAnEdit) {
    KEY_Init();
    Row("View:Zoom All")->key = 'z';
    EXPECT_FALSE(KEY_IsEdited()) << "no edit is running";
    ASSERT_TRUE(KEY_BeginEdit());
    // A second edit is refused while one is running.
    EXPECT_FALSE(KEY_BeginEdit());
    EXPECT_FALSE(KEY_IsEdited());
    ASSERT_TRUE(KEY_SetKeyOfMenuItem("View", "Zoom All", 'y'));
    EXPECT_TRUE(KEY_IsEdited());
    KEY_EndEdit(false);
    // Back to the 'z' set before the edit, not to the built-in 'e'.
    EXPECT_EQ(KeyOf("View:Zoom All"), 'z');
    ASSERT_TRUE(KEY_BeginEdit());
    KEY_SetKeyOfMenuItem("View", "Zoom All", 'y');
    KEY_EndEdit(true);
    EXPECT_EQ(KeyOf("View:Zoom All"), 'y');
    // Although 'y' was kept, nothing counts as edited once the edit has ended.
    EXPECT_FALSE(KEY_IsEdited());
    uint8_t key = 0;
    std::string hint;
    // Show Page has no built-in key, but the lookup still succeeds because the row exists.
    EXPECT_TRUE(KEY_GetKeyOfMenuItem("Page", "Show Page", &key, &hint));
    EXPECT_EQ(hint, app_Text(4374));
    EXPECT_FALSE(KEY_SetKeyOfMenuItem("View", "No Such Item", 'y'));
}

TEST_F(KeysTest, MenusAndTheirItemsAreEnumeratedInRowOrder) {
    KEY_Init();
    std::vector<std::string> menus;
    char buffer[64];
    int16_t it = 0;
    // The iterator carries the position from call to call, so the same variable must go into the
    // first and next calls.
    for (bool ok = KEY_FirstMenu(&it, buffer, sizeof buffer); ok;
         ok = KEY_NextMenu(&it, buffer, sizeof buffer))
        menus.push_back(buffer);
    // Each menu comes once and in alphabetical order, which follows from the rows being sorted by
    // display name.
    EXPECT_EQ(menus, (std::vector<std::string>{"Arrange", "Dimension", "Edit", "File", "Line", "Movie",
                                               "Page", "Pen", "Render", "Snap", "Text", "Verify", "View",
                                               "Window", "Work Plane"}));
    std::vector<std::string> items;
    // Only the first call names the menu; the following ones stay within it by the iterator alone.
    for (bool ok = KEY_FirstItemOfMenu(&it, "Page", buffer, sizeof buffer); ok;
         ok = KEY_NextItemOfMenu(&it, buffer, sizeof buffer))
        items.push_back(buffer);
    EXPECT_EQ(items, (std::vector<std::string>{"Selected Objects", "Show Page", "Single Page"}));
    EXPECT_FALSE(KEY_FirstItemOfMenu(&it, "Nothing", buffer, sizeof buffer));
    char menu[4];
    char item[64];
    ASSERT_TRUE(KEY_SplitRowName(0, menu, sizeof menu, item, sizeof item));
    // Row 0 belongs to "Arrange". Four bytes leave room for three letters and the closing null.
    EXPECT_STREQ(menu, "Arr") << "cut to the buffer";
}

TEST_F(KeysTest, StoredSetNamesComeInTheFileOrder) {
    WriteShortcuts("[Shortcuts]\nCurKeySetName=B\n[B]\nUndo=u\n[A]\nRedo=x\n");
    KEY_Init();
    std::vector<std::string> names;
    char buffer[16];
    int16_t it = 0;
    for (bool ok = KEY_FirstSetName(&it, buffer, sizeof buffer); ok;
         ok = KEY_NextSetName(&it, buffer, sizeof buffer))
        names.push_back(buffer);
    // The default set's section stands first in the file, and B comes before A because names are
    // not sorted.
    EXPECT_EQ(names, (std::vector<std::string>{"Shortcuts", "B", "A"}));
    // Capturing starts here, so the three texts looked for below come from the three bad calls: a
    // negative index, a null buffer and a zero size.
    LogCapture log;
    EXPECT_FALSE(KEY_GetSetName(-1, buffer, sizeof buffer));
    EXPECT_FALSE(KEY_GetSetName(0, nullptr, 4));
    EXPECT_FALSE(KEY_GetSetName(0, buffer, 0));
    EXPECT_TRUE(log.Contains("Ndx >= 0"));
    EXPECT_TRUE(log.Contains("KeySetName"));
    EXPECT_TRUE(log.Contains("Size > 0"));
    ASSERT_TRUE(KEY_DeleteSet("A"));
    // With A deleted, two names remain at indexes 0 and 1, so index 2 no longer exists.
    EXPECT_FALSE(KEY_GetSetName(2, buffer, sizeof buffer));
    EXPECT_FALSE(KEY_DeleteSet(nullptr));
    // A set name is cut to 63 characters.
    KEY_SetCurSetName(std::string(80, 'n').c_str());
    // Larger than the name, so the cut to 63 seen below cannot come from this buffer.
    char name[100];
    ASSERT_TRUE(KEY_GetCurSetName(name, sizeof name));
    EXPECT_EQ(std::string(name), std::string(63, 'n'));
}

// The path of the stored sets follows the settings folder and what is in it:
// a copy the user put there in other letter case is found, and other folders
// give their own file.
TEST_F(KeysTest, TheSettingsPathFollowsTheFolderAndItsFiles) {
    namespace fs = std::filesystem;
    const fs::path canonical = KEY_SettingsPath();
    EXPECT_EQ(canonical.filename(), "Shortcuts.ini");
    // Asking twice covers a repeated look at an unchanged folder.
    EXPECT_EQ(KEY_SettingsPath(), canonical.string()) << "asked again, the same answer";
    const fs::path folder = canonical.parent_path();
    ASSERT_TRUE(fs::is_directory(folder));
    WriteFileBytes((folder / "shortcuts.INI").string(), "[Shortcuts]\nCurKeySetName=Mine\n");
    // The folder's time moves however quickly the file followed the last look.
    fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(2));
    EXPECT_EQ(KEY_SettingsPath(), (folder / "shortcuts.INI").string()) << "the user's copy in other case";
    KEY_Init();
    char name[16] = {};
    // The name comes from the file in other letter case, which proves that KEY_Init reads the same
    // path that KEY_SettingsPath reports.
    ASSERT_TRUE(KEY_GetCurSetName(name, sizeof name));
    EXPECT_STREQ(name, "Mine");
    KEY_Exit();

    // Declared outside the block so that the folder outlives the roots pointing into it. The end
    // of the block brings the first roots back for the last check.
    TempDir other;
    {
        FolderRoots roots(other.path().string());
        const std::string moved = KEY_SettingsPath();
        // rfind with position 0 tests whether the path starts with the new folder.
        EXPECT_EQ(moved.rfind(other.path().string(), 0), 0u) << moved;
        EXPECT_EQ(fs::path(moved).filename(), "Shortcuts.ini");
    }
    EXPECT_EQ(KEY_SettingsPath(), (folder / "shortcuts.INI").string()) << "back in the first folders";
}

TEST_F(KeysTest, KeyTextsAndCodes) {
    // F1 to F15 become 0xF0 to 0xFE, so F10 is 0xF0 + 9 = 0xF9. F0, F01 and F16 give 0. A single
    // "F" is the letter, a control character is no key, and a single byte such as 0xF3 in the
    // function key range stands for itself.
    const std::pair<const char*, int> parse[] = {
        {"f3", 0xF2}, {"F10", 0xF9}, {"F15", 0xFE}, {"F16", 0}, {"F0", 0},   {"F01", 0},     {"rr", 0},
        {"", 0},      {"r", 'r'},    {"F", 'F'},    {" ", ' '}, {"\x01", 0}, {"\xF3", 0xF3}, {"\xE9", 0},
    };
    for (const auto& [text, code] : parse)
        EXPECT_EQ(KEY_ParseKeyText(text), code) << "'" << text << "'";
    EXPECT_EQ(KEY_KeyText(0xF0), "F1");
    EXPECT_EQ(KEY_KeyText(0xFE), "F15");
    EXPECT_EQ(KEY_KeyText('{'), "{");
}

// The fixture's SetUp does not call KEY_Init, so no set exists until a test makes one. Here none
// is made, and each call must cope with that.
TEST_F(KeysTest, WithoutASetEverythingAnswersFalse) {
    EXPECT_EQ(KEY_CurrentSet(), nullptr);
    char buffer[8];
    EXPECT_FALSE(KEY_LoadSet("x"));
    EXPECT_FALSE(KEY_SaveSet("x"));
    EXPECT_FALSE(KEY_CheckKey('r', false, true));
    EXPECT_FALSE(KEY_BeginEdit());
    EXPECT_FALSE(KEY_FirstMenu(nullptr, buffer, sizeof buffer));
    EXPECT_FALSE(KEY_HandleKey('r'));
}

TEST_F(KeysTest, TheShortcutManagerSavesOnlyWhenItEndsWithOk) {
    KEY_Init();
    Row("View:Zoom All")->key = 'z';
    // The fake's managerOk starts as false, so this run counts as cancelled and the changed key
    // stays in memory only.
    KEY_ShortcutManager();
    EXPECT_EQ(ReadShortcuts().find("Zoom All"), std::string::npos);
    services_.managerOk = true;
    KEY_ShortcutManager();
    IniFile_FlushAll();
    EXPECT_NE(ReadShortcuts().find("Zoom All=z"), std::string::npos);
    // The manager ran both times; only its answer decided whether the set was saved.
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"manager", "manager"}));
}

}  // namespace
}  // namespace torvex::test
