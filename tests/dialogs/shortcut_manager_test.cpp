// The Short Cut Manager run modally over the current shortcut set made from a
// temporary "Shortcuts.ini", answered by clicks and typing through the event
// getter: the enable rules of Delete, Undo and Assign, key texts, conflicts
// answered yes and no, Save As with its refusals, switching and deleting
// sets, the defaults undone by Cancel, and Cancel and the close box leaving
// the file and the live keys as they were.
#include <QComboBox>
#include <filesystem>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/ShortCutMgr.h"
#include "modeling/keys/keyset.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/dialogs/general_windows_fixture.h"

namespace torvex::test {
namespace {

// Plays scripted clicks and typing into the modal shortcut dialog and compares the dialog's state,
// the live keys and the settings file. A test calls Start to load a key set, queues its replies to
// yes/no questions in Answers, and passes its steps to Run, which returns once the dialog has
// closed. Look steps copy what the dialog shows into locals while it is open; KeyOf, File and Said
// are read afterwards. The current key set is global, so a test that starts over calls KEY_Exit
// before the next Start.
class ShortcutManager : public GeneralWindowsTest {
  protected:
    // The key set is dropped while the base fixture is still up, and only then does the base take
    // down its own part.
    void TearDown() override {
        KEY_Exit();
        GeneralWindowsTest::TearDown();
    }
    // Writes "Shortcuts.ini" (none for an empty text) and makes the current set from it.
    void Start(const std::string& file) {
        if (!file.empty()) {
            std::filesystem::create_directories(std::filesystem::path(KEY_SettingsPath()).parent_path());
            WriteFileBytes(KEY_SettingsPath(), file);
        }
        KEY_Init();
        ASSERT_NE(KEY_CurrentSet(), nullptr);
    }
    // Returns the dialog's own answer: true after OK, false after Cancel or the close box. The
    // flush comes before any look at the file, so that File reads what the dialog stored. A step
    // count short of the script means the dialog closed too early.
    bool Run(std::vector<Step> steps) {
        Script(std::move(steps));
        const bool ok = ShortCutMgr_Run();
        IniFile_FlushAll();
        EXPECT_LE(step_, steps_.size());
        EXPECT_EQ(step_, steps_.size()) << "the dialog ended before every step ran";
        return ok;
    }
    // Looks in the View menu alone and gives 0 for a command that has no key.
    static uint8_t KeyOf(const char* command) {
        uint8_t key = 0;
        KEY_GetKeyOfMenuItem("View", command, &key, nullptr);
        return key;
    }
    // The marker text keeps a missing file apart from an empty one.
    std::string File() const {
        return std::filesystem::exists(KEY_SettingsPath()) ? ReadFileBytes(KEY_SettingsPath()) : "(none)";
    }
    // The lines of the command list.
    static std::vector<std::string> Lines(kelDialog* d) {
        auto* list = qobject_cast<QListWidget*>(Widget(d, SHORTCUT_COMMANDS));
        std::vector<std::string> out;
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    // The set the drop-down shows.
    static std::string SetShown(kelDialog* d) {
        char text[128] = {};
        auto* sets = dynamic_cast<kelDropDownControl*>(d->FindControl(SHORTCUT_SETS));
        if (sets == nullptr || !sets->GetSelText(text, sizeof text))
            return "(none)";
        return text;
    }
    // Compares whole lines, so "Top View" matches just when the command has no key; with one the
    // line reads "Top View --> d".
    static bool HasLine(kelDialog* d, const std::string& line) {
        for (const std::string& l : Lines(d))
            if (l == line)
                return true;
        return false;
    }
    static std::vector<Step> OnView(const char* command) {
        return {Click(SHORTCUT_CATEGORIES, "View"), Click(SHORTCUT_COMMANDS, command)};
    }
    // Takes the first list by value and returns it with the second added, so neither of the
    // caller's lists changes.
    static std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(ShortcutManager, DeleteIsOffOnTheDefaultSetAndUndoOffOnOpening) {
    struct Case {
        const char* file;
        const char* current;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {"", "Shortcuts", false},
        {"[Shortcuts]\nCurKeySetName=Mine\n[Mine]\nZoom All=z\n", "Mine", true},
    };
    for (const Case& c : cases) {
        KEY_Exit();
        // Start with an empty text does not delete anything, so each round removes the file
        // itself.
        std::filesystem::remove(KEY_SettingsPath());
        Start(c.file);
        // Both flags start as the opposite of what is expected, so a Look that did not run cannot
        // pass.
        bool deleteOn = !c.deleteEnabled, undoOn = true;
        std::string shownSet;
        EXPECT_FALSE(Run({Look([&](kelDialog* d) {
                              deleteOn = Enabled(d, SHORTCUT_DELETE);
                              undoOn = Enabled(d, SHORTCUT_UNDO);
                              shownSet = SetShown(d);
                          }),
                          Press(KEL_ID_CANCEL)}));
        EXPECT_EQ(deleteOn, c.deleteEnabled) << c.current;
        EXPECT_FALSE(undoOn) << c.current;
        EXPECT_EQ(KEY_CurrentSet()->Name(), c.current);
        EXPECT_EQ(File(), c.file[0] != 0 ? c.file : "(none)") << "Cancel writes nothing";
    }
}

TEST_F(ShortcutManager, OnlyKeyTextsTheCommandLacksEnableAssign) {
    Start("");
    struct Case {
        const char* typed;
        bool assign;
        const char* field;
    };
    // "e" is refused because Zoom All already has it. "f12" is accepted and stays in the case
    // typed. The field holds three characters, so "F123" becomes "F12" and can be assigned, while
    // "F16" fits but is no key the dialog takes.
    const Case cases[] = {
        {"F12", true, "F12"}, {"f12", true, "f12"}, {"x", true, "x"},  {"F16", false, "F16"},
        {"ab", false, "ab"},  {"", false, ""},      {"e", false, "e"}, {"F123", true, "F12"},
    };
    std::vector<Step> steps = OnView("Zoom All");
    // Sized before the steps are made, because each Look writes to its own slot by index. The
    // index is captured by value, as the loop variable has moved on when the dialog runs.
    std::vector<std::pair<bool, std::string>> seen(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back(Type(SHORTCUT_KEY, cases[i].typed));
        steps.push_back(Look([&seen, i](kelDialog* d) {
            seen[i] = {Enabled(d, SHORTCUT_ASSIGN), Text(d, SHORTCUT_KEY)};
        }));
    }
    steps.push_back(Press(KEL_ID_CANCEL));
    Run(steps);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].assign) << cases[i].typed;
        EXPECT_EQ(seen[i].second, cases[i].field) << cases[i].typed;
    }
}

TEST_F(ShortcutManager, AConflictAnsweredNoChangesNothingAndYesMovesTheKey) {
    Start("");
    // The test rests on these default keys: d must belong to Top View for its assignment to Zoom
    // All to be a conflict.
    ASSERT_EQ(KeyOf("Top View"), 'd');
    ASSERT_EQ(KeyOf("Zoom All"), 'e');
    bool undoAfterNo = true, undoAfterYes = false, removeOnZoom = false;
    std::string fieldAfterYes = "?";
    bool topViewLostKey = false;
    // Replies are used in order: the first Assign gets No, the second Yes.
    Answers() = {false, true};
    const bool ok = Run(
        Then(OnView("Zoom All"), {Type(SHORTCUT_KEY, "d"), Press(SHORTCUT_ASSIGN), Look([&](kelDialog* d) {
                                      undoAfterNo = Enabled(d, SHORTCUT_UNDO);
                                      EXPECT_TRUE(HasLine(d, "Top View --> d"));
                                      EXPECT_TRUE(HasLine(d, "Zoom All --> e"));
                                  }),
                                  Click(SHORTCUT_COMMANDS, "Zoom All"), Type(SHORTCUT_KEY, "d"),
                                  Press(SHORTCUT_ASSIGN), Look([&](kelDialog* d) {
                                      undoAfterYes = Enabled(d, SHORTCUT_UNDO);
                                      removeOnZoom = Enabled(d, SHORTCUT_REMOVE);
                                      fieldAfterYes = Text(d, SHORTCUT_KEY);
                                      // Both lines must match in full: Top View has lost its key
                                      // and Zoom All shows d in place of e.
                                      topViewLostKey = HasLine(d, "Top View") && HasLine(d, "Zoom All --> d");
                                  }),
                                  Press(KEL_ID_OK)}));
    EXPECT_TRUE(ok);
    ASSERT_EQ(Said().size(), 2u) << "each Assign asked once";
    EXPECT_NE(Said()[0].find("'d'"), std::string::npos) << Said()[0];
    EXPECT_FALSE(undoAfterNo) << "No changed nothing";
    EXPECT_TRUE(undoAfterYes);
    EXPECT_TRUE(removeOnZoom);
    EXPECT_EQ(fieldAfterYes, "") << "the field empties after a successful Assign";
    EXPECT_TRUE(topViewLostKey);
    EXPECT_EQ(KeyOf("Zoom All"), 'd');
    EXPECT_EQ(KeyOf("Top View"), 0);
    EXPECT_NE(File().find("Zoom All=d"), std::string::npos) << File();
    EXPECT_FALSE(KEY_CurrentSet()->Editing());
}

TEST_F(ShortcutManager, CancelAndTheCloseBoxPutTheKeysBackAndWriteNothing) {
    for (const Step& end : {Press(KEL_ID_CANCEL), CloseBox()}) {
        KEY_Exit();
        Start("");
        // Assign and Remove both change the live set before the dialog ends, so finding r again
        // proves that the ending put the old keys back.
        EXPECT_FALSE(Run(Then(OnView("Redraw Screen"), {Type(SHORTCUT_KEY, "F9"), Press(SHORTCUT_ASSIGN),
                                                        Press(SHORTCUT_REMOVE), end})));
        EXPECT_EQ(KeyOf("Redraw Screen"), 'r');
        EXPECT_FALSE(KEY_CurrentSet()->Editing()) << "no snapshot is left behind";
        EXPECT_EQ(File(), "(none)");
    }
    // A later opening starts its own snapshot: its Undo reverts to the keys as they are now.
    bool undo = false;
    Run(Then(OnView("Redraw Screen"),
             {Type(SHORTCUT_KEY, "F9"), Press(SHORTCUT_ASSIGN), Press(SHORTCUT_UNDO),
              Look([&](kelDialog* d) { undo = Enabled(d, SHORTCUT_UNDO); }), Press(KEL_ID_OK)}));
    EXPECT_FALSE(undo);
    EXPECT_EQ(KeyOf("Redraw Screen"), 'r');
}

TEST_F(ShortcutManager, DefaultsThenCancelRestoresTheKeysOfTheSnapshot) {
    // The file gives Zoom All the key z, unlike the built-in e, so Defaults makes a change that
    // can be seen and Cancel has something to restore.
    Start("[Shortcuts]\nCurKeySetName=Shortcuts\nZoom All=z\n");
    ASSERT_EQ(KeyOf("Zoom All"), 'z');
    bool undo = false;
    bool defaultShown = false;
    Run(Then(OnView("Zoom All"), {Press(SHORTCUT_DEFAULTS), Look([&](kelDialog* d) {
                                      undo = Enabled(d, SHORTCUT_UNDO);
                                      defaultShown = HasLine(d, "Zoom All --> e");
                                  }),
                                  Press(KEL_ID_CANCEL)}));
    EXPECT_TRUE(undo);
    EXPECT_TRUE(defaultShown);
    EXPECT_EQ(KeyOf("Zoom All"), 'z');
}

TEST_F(ShortcutManager, SaveAsRefusesBadNamesAndAsksBeforeReplacingASetInAnotherCase) {
    Start("");
    auto saveAs = [](const std::string& name) {
        // Save As opens a second dialog for the name, and the same script goes on to type into it
        // and press its OK.
        return std::vector<Step>{Press(SHORTCUT_SAVE_AS), Type(INPUTSTR_FIELD, name), Press(KEL_ID_OK)};
    };
    std::vector<Step> steps;
    // One name for each refusal: empty, with a character that is not allowed, and equal to the
    // existing "Shortcuts" but for case.
    for (const char* name : {"", "a/b", "shortcuts"})
        steps = Then(steps, saveAs(name));
    bool deleteOn = false;
    std::string shown;
    steps = Then(steps, saveAs("Mine"));
    steps.push_back(Look([&](kelDialog* d) {
        deleteOn = Enabled(d, SHORTCUT_DELETE);
        shown = SetShown(d);
    }));
    steps.push_back(Press(KEL_ID_CANCEL));
    // "shortcuts" is asked about and declined.
    Answers() = {false};
    // The default set does not exist in a file yet: save it once so that its name is listed.
    ASSERT_TRUE(KEY_SaveSet(nullptr));
    IniFile_FlushAll();
    // Taken after the save and the flush, so it already holds the default set; the check further
    // down shows that Mine was not there before the dialog ran.
    const std::string before = File();
    Run(steps);
    // Four names give three messages, because "Mine" is accepted without a word.
    ASSERT_EQ(Said().size(), 3u);
    EXPECT_EQ(Said()[0], app_Text(2963));
    EXPECT_EQ(Said()[1], app_Text(10663));
    EXPECT_EQ(Said()[2], app_Text(4165));
    EXPECT_TRUE(deleteOn);
    EXPECT_EQ(shown, "Mine");
    const std::string after = File();
    EXPECT_NE(after.find("[Mine]"), std::string::npos) << after;
    EXPECT_EQ(after.find("[a/b]"), std::string::npos) << after;
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Mine") << "what a save wrote stays after Cancel";
    EXPECT_EQ(before.find("[Mine]"), std::string::npos);

    // A set's name becomes a section header such as "[Mine]", so a bracket inside it would upset
    // the reading of that line.
    for (const char* bad : {"", "a/b", "a\\b", "[x", "x]", "tab\there"})
        EXPECT_FALSE(ShortCutMgr_IsUsableSetName(bad)) << bad;
    EXPECT_TRUE(ShortCutMgr_IsUsableSetName("My keys (2)"));
}

TEST_F(ShortcutManager, SwitchingWithUnsavedChangesAnsweredNoDiscardsThem) {
    Start("[Shortcuts]\nCurKeySetName=Shortcuts\n[Other]\nZoom All=z\n");
    Answers() = {false};
    bool deleteOn = false;
    Run(Then(OnView("Redraw Screen"),
             {Type(SHORTCUT_KEY, "F5"), Press(SHORTCUT_ASSIGN), Look([](kelDialog* d) {
                  auto* combo = qobject_cast<QComboBox*>(Widget(d, SHORTCUT_SETS));
                  ASSERT_NE(combo, nullptr);
                  // Goes through the Qt widget, whose index change sends the same signal as a
                  // choice by the user. The unsaved F5 then brings up the question that is
                  // answered No.
                  combo->setCurrentIndex(combo->findText("Other"));
              }),
              Look([&](kelDialog* d) { deleteOn = Enabled(d, SHORTCUT_DELETE); }), Press(KEL_ID_OK)}));
    ASSERT_EQ(Said().size(), 1u) << "asked whether to save the changes";
    EXPECT_EQ(Said()[0], app_Text(4161));
    EXPECT_TRUE(deleteOn);
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Other");
    EXPECT_EQ(KeyOf("Zoom All"), 'z');
    // Other has a line for Zoom All alone, so Redraw Screen has its built-in r there.
    EXPECT_EQ(KeyOf("Redraw Screen"), 'r') << "the F5 was not kept";
    EXPECT_EQ(File().find("F5"), std::string::npos) << File();
}

TEST_F(ShortcutManager, DeletingTheCurrentSetLoadsTheFirstRemainingAndTheLastLeavesShortcuts) {
    // B is current and A comes first in the file, so A is the set to load once B is gone.
    Start("[A]\nZoom All=1\n[Shortcuts]\nCurKeySetName=B\n[B]\nZoom All=2\n");
    ASSERT_EQ(KeyOf("Zoom All"), '2');
    Answers() = {true};
    std::string shown;
    Run({Press(SHORTCUT_DELETE), Look([&](kelDialog* d) { shown = SetShown(d); }), Press(KEL_ID_OK)});
    EXPECT_EQ(shown, "A");
    EXPECT_EQ(KEY_CurrentSet()->Name(), "A");
    EXPECT_EQ(KeyOf("Zoom All"), '1');
    // The checked access turns an empty message list into a failed test instead of an invalid
    // read.
    EXPECT_EQ(Said().at(0), app_Text(10661) + " 'B'?") << "its own question, not the conflict's fragments";
    EXPECT_EQ(File().find("[B]"), std::string::npos) << File();

    KEY_Exit();
    std::filesystem::remove(KEY_SettingsPath());
    // With no stored current name the live set is "Shortcuts", which has no section in this file.
    // The drop-down therefore shows Mine, and Delete acts on Mine while another set is live.
    Start("[Mine]\nZoom All=1\n");
    ASSERT_EQ(KEY_CurrentSet()->Name(), "Shortcuts");
    Answers() = {true};
    bool deleteOn = true;
    Run({Look([&](kelDialog* d) { shown = SetShown(d); }), Press(SHORTCUT_DELETE), Look([&](kelDialog* d) {
             deleteOn = Enabled(d, SHORTCUT_DELETE);
             EXPECT_EQ(SetShown(d), "Shortcuts");
         }),
         Press(KEL_ID_CANCEL)});
    EXPECT_EQ(shown, "Mine") << "an unlisted current name selects the first set";
    EXPECT_FALSE(deleteOn);
    // Holds although the dialog was cancelled: with Mine gone the live set is still the default
    // one, and Zoom All has its built-in key, not the 1 from Mine.
    EXPECT_EQ(KEY_CurrentSet()->Name(), "Shortcuts");
    EXPECT_EQ(KeyOf("Zoom All"), 'e');
}

}  // namespace
}  // namespace torvex::test
