// The preferences dialog run modally on the event getter over real settings
// files, answered by clicks on its buttons: the pages in the groups'
// creation order, Apply storing and staying open, OK closing with 1, Cancel
// after Apply keeping what Apply stored, the two reverts, the factory
// button, the group shown last chosen again, the dump keys; the Units page
// holding typed digits to 0..8 and refusing text that is no number; and the
// unit's key read under the language the program runs in; the Copying page
// keeping mode 1, each object type's choice and the percent in force; the
// constraint page changing the driver only on OK; the Colors page drawing
// the gradient, the plain background and the picture on an offscreen port;
// the General page storing its switches, the standard views' convention and
// the nudge distance in the document's unit, and its two layout buttons;
// the Display page's show rules, kinds and remembered kind, the Select
// page's lists and live transparency slider, and the Grid page's bounds,
// with words in number fields beeping and changing nothing.
#include <QAbstractButton>
#include <QImage>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/preferences/prefs_colorpage.h"
#include "modeling/dialogs/preferences/prefs_copyingpage.h"
#include "modeling/dialogs/preferences/prefs_dcmpage.h"
#include "modeling/dialogs/preferences/prefs_dialog.h"
#include "modeling/dialogs/preferences/prefs_displaypage.h"
#include "modeling/dialogs/preferences/prefs_filingpage.h"
#include "modeling/dialogs/preferences/prefs_generalpage.h"
#include "modeling/dialogs/preferences/prefs_gridpage.h"
#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/dialogs/preferences/prefs_pathespage.h"
#include "modeling/dialogs/preferences/prefs_selectpage.h"
#include "modeling/dialogs/preferences/prefs_unitspage.h"
#include "modeling/ports/beep_port.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_copying.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_filing.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_pathes.h"
#include "modeling/preferences/prefs_select.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winwindow.h"
#include "tests/support/color_dialog_user.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

// A page for the General group that counts what the dialog asks of it.
class CountingPage : public kelPrefsCtlPage {
  public:
    // The constructor hands the page to the list through Join, and Make keeps no pointer to what
    // it creates, so the test never holds a page object. That is why the tallies are static.
    CountingPage(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list)
        : kelPrefsCtlPage(group, dialog, 0) {
        Join(list);
        ++made;
    }
    // None of the three overrides calls the base class, so while this page serves the General
    // group a Save writes no setting. A test can therefore read the count without the General keys
    // changing in the user's file.
    void Save() override { ++saves; }
    void Revert() override { ++reverts; }
    void Factory() override { ++factories; }
    // This has the signature that PREFS_SetPageMaker expects, so the dialog builds the page itself
    // while it is being made, as it does for the real pages.
    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
        new CountingPage(group, dialog, list);
    }
    // The counts outlive a page and a dialog, so a test can read them after Run has returned. They
    // would also carry over from one test to the next in the same process, which is why Start sets
    // them back to 0.
    static inline int made = 0, saves = 0, reverts = 0, factories = 0;
};

// Runs the preferences dialog modally over settings files in a temporary directory. A test writes
// its files with Put, calls PREFS_Init, then gives Run a list of steps that a timer chain plays
// inside the modal loop. What the steps saw is compared with the live groups under gPrefsMgr and
// with the keys found in the user's file. Put must come before PREFS_Init, because the groups read
// their values then.
class PrefsDialog : public DialogTest {
  protected:
    // The language has to be settled before IString_Init runs, so the whole set-up lives in Start
    // and a derived fixture replaces this one line to run in another language.
    void SetUp() override { Start("English USA"); }
    // The program's texts under the language's name, then the dialog set-up.
    void Start(const std::string& language) {
        // The folder roots are pointed at the temporary directory first, because the texts, the
        // settings paths and the pictures used later are all looked up from there.
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        const std::string share = dir_.file("share");
        WriteProgramTexts(share, std::string(TORVEX_SOURCE_ROOT) + "/data");
        if (language != "English USA") {
            // The English text file is renamed, not translated. Under "French" the program reads
            // Strings_French.lng with the same English words, so titles such as "Units" stay the
            // same and the language's name is the one thing that changes.
            std::filesystem::rename(share + "/Strings/win/Strings_English USA.lng",
                                    share + "/Strings/win/Strings_" + language + ".lng");
            WriteFileBytes(share + "/Strings/Strings.ini", "[IString]\nLanguage_new=" + language + "\n");
        }
        // A fatal failure here leaves Start early, and because it happens during SetUp gtest does
        // not run the test body. The second check proves that the chosen language was found;
        // without it a quiet return to English would make the French test look at the wrong key.
        ASSERT_EQ(IString_Init(), 1);
        ASSERT_EQ(IString_GetCurrentLanguage(), language);
        DialogTest::SetUp();
        CountingPage::made = CountingPage::saves = CountingPage::reverts = CountingPage::factories = 0;
        prefsdlg_RegisterPages();
        // The order matters: the real pages are registered first and the General group's maker is
        // then replaced by the counting page. A test that wants the real General page sets its
        // maker again before it opens the dialog.
        PREFS_SetPageMaker(PREFS_GENERAL_GROUP_ID, CountingPage::Make);
        // This group exists just to be asked for its settings path. GetIniPath follows fileId, so
        // the first call gives the user's file and the call after the change to PREFS_FILE_FACTORY
        // gives the factory file.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath_ = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factoryPath_ = probe.GetIniPath();
        // Counts the announcements of a unit change in notices_. The hook holds a pointer to this
        // fixture, so TearDown has to remove it before the fixture goes away.
        UNIT_SetChangeHook(UnitChangeStep::StatusFields, [this] { ++notices_; });
    }
    // Undoes Start roughly in reverse. The hook goes first so that nothing later calls into the
    // fixture, the settings are flushed once the groups are shut down, and the folder roots are
    // released last because the steps before may still need the paths.
    void TearDown() override {
        UNIT_SetChangeHook(UnitChangeStep::StatusFields, nullptr);
        PREFS_Shutdown();
        PREFS_SetPageMaker(PREFS_GENERAL_GROUP_ID, nullptr);
        prefsdlg_UnregisterPages();
        IniFile_FlushAll();
        DialogTest::TearDown();
        IString_Term();
        roots_.reset();
    }
    // Writes the whole file, so a second Put on the same path replaces the first. A test that
    // needs several sections passes them in one text, as "[Units]...[General]..." does in the
    // General test. The flush keeps IniFile from answering out of what it read before the write.
    void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    // Gives the names of the entries in the user's [Units] section, without their values. The
    // flush brings pending writes to the file first. A set is returned so that a comparison shows
    // which keys were written and ignores their order in the file.
    std::set<std::string> Units() {
        IniFile_FlushAll();
        IniFile ini(userPath_, false);
        std::list<std::string> names;
        ini.GetEntryNames(PREFS_UNITS_SECTION, names);
        return {names.begin(), names.end()};
    }

    // Looks through the dialog list from its end for a preferences dialog that is open, passing
    // over other kinds of dialog and ones that are made but not open. It returns null when there
    // is none, which Next takes as a reason to wait.
    static kelPrefsDlgC* Open() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
            if (auto* d = dynamic_cast<kelPrefsDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
                return d;
        return nullptr;
    }
    // Steps run one after another while the dialog is open: each looks at
    // it or changes it, and may end with a click on a button (0: none).
    using Step = std::function<int32_t(kelPrefsDlgC*)>;
    // The first timer is armed before the modal call, since prefsdlg_Run does not return until the
    // dialog closes and the steps have to run inside its event loop. The last step must therefore
    // end with a button that closes the dialog. The result is 1 after OK and 0 after Cancel.
    int16_t Run(std::vector<Step> steps) {
        steps_ = std::move(steps);
        Next();
        return prefsdlg_Run(*gPrefsMgr);
    }
    // One link of the timer chain: it runs one step and arms the next link 5 ms later. With steps
    // A and B, the first tick runs A, the second runs B, and a third finds the list empty and ends
    // the chain. The timer is tied to timerOwner_, so Qt drops a pending tick when the fixture is
    // destroyed.
    void Next() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            kelPrefsDlgC* d = Open();
            if (d == nullptr || steps_.empty()) {
                // With steps left but no dialog open yet, the tick tries again after another 5 ms
                // and uses up no step. With no steps left it simply stops, so the chain does not
                // go on for ever.
                if (!steps_.empty())
                    Next();
                return;
            }
            // The step is copied out and erased before it runs. A reference to the front element
            // would dangle after the erase, and a step left in the list would be run again at the
            // next tick.
            const Step step = steps_.front();
            steps_.erase(steps_.begin());
            // A button is pressed as a click does it. A synthesized mouse
            // click soon after the last one can be taken for a double click
            // on a loaded machine, so buttons are clicked through Qt itself.
            if (const int32_t button = step(d); button != 0) {
                // The id a step returns must belong to a control of the dialog, as the control is
                // used without a test for null. A check box or radio button is also a
                // QAbstractButton in Qt, so such a click toggles it and sends the notices a user's
                // click would.
                QWidget* widget = qwin_Widget(d->FindControl(button)->GetHwnd());
                if (auto* push = qobject_cast<QAbstractButton*>(widget))
                    push->click();
                else
                    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            }
            // The next tick is armed after the click and not before it, so a click that opens
            // something modal of its own cannot have the following step run in the middle of it.
            Next();
        });
    }
    // The buffer starts zeroed, so a control that supplies no text gives an empty string. At most
    // 63 characters fit, which is enough for the number fields; the Pathes test reads folder names
    // through a larger buffer of its own.
    static std::string Text(kelDialog* d, int32_t id) {
        char text[64] = {};
        d->GetItemText(id, text, sizeof text);
        return text;
    }
    // Lists the titles in the page manager's own order, so a comparison with a fixed vector checks
    // the order as well as the names.
    static std::vector<std::string> Titles(kelPrefsDlgC* d) {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < d->PageList()->PageManager().GetPageCount(); ++i)
            titles.emplace_back(d->PageList()->PageManager().PageAt(i)->GetTitle());
        return titles;
    }
    // An empty string means that no page is current, which no page title in these tests equals.
    static std::string Current(kelPrefsDlgC* d) {
        const kelCtlPage* page = d->PageList()->PageManager().GetCurrentPage();
        return page != nullptr ? page->GetTitle() : "";
    }
    // Gives the position in the drop-down, counted from 0, and not the unit's code. In these tests
    // UnitType=4 shows as entry 3 and UnitType=5 as entry 4. The result is -1 when the control is
    // absent, is no drop-down or has no selection.
    static int32_t ChosenUnit(kelPrefsDlgC* d) {
        int32_t index = -1;
        auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(UNITPAGE_UNIT));
        return list != nullptr && list->GetCurSel(&index, nullptr, 0) ? index : -1;
    }

    // Members are destroyed in reverse order, so timerOwner_ goes first and takes any pending tick
    // with it while steps_ still exists. The temporary directory, declared first, outlasts
    // everything that points into it.
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::string userPath_, factoryPath_;
    int notices_ = 0;
    std::vector<Step> steps_;
    QObject timerOwner_;
};

// Follows one setting through Apply and Cancel. The digits start at 2, "12" is applied and held to
// 8, then "5" is typed and cancelled, so the live group has to end at 8: not 2, which would mean
// Cancel undid Apply, and not 5, which would mean Cancel stored.
TEST_F(PrefsDialog, ApplyStoresAndStaysOpenCancelKeepsItAndOkClosesWithOne) {
    Put(userPath_, "[Units]\nPrefsGroupVersion=1.0.0\nUnitType=4\nDisplayDecimalDigits=2\n");
    ASSERT_EQ(PREFS_Init(), 1);
    std::vector<std::string> titles;
    std::string shown, digitsShown;
    // It starts at -2 because ChosenUnit itself returns -1 for no selection. A failure thus tells
    // whether the step never ran or the list had nothing chosen.
    int32_t unitShown = -2;
    const int16_t cancelled = Run({
        [&](kelPrefsDlgC* d) {
            titles = Titles(d);
            shown = Current(d);
            EXPECT_TRUE(d->PageList()->SelectPageByTitle("Units"));
            unitShown = ChosenUnit(d);
            digitsShown = Text(d, UNITPAGE_DIGITS);
            d->SetItemText(UNITPAGE_DIGITS, "12");
            return PREFSDLG_APPLY;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_TRUE(d->IsOpen()) << "Apply closed the dialog";
            EXPECT_EQ(Text(d, UNITPAGE_DIGITS), "8") << "12 typed is shown held to 8";
            EXPECT_EQ(gPrefsMgr->units->DisplayDecimalDigits, 8);
            // One Apply that changed one value gives one announcement. The General page's count of
            // 1 on the next line shows that Apply saves the other pages too, though Units is the
            // page in view.
            EXPECT_EQ(notices_, 1);
            EXPECT_EQ(CountingPage::saves, 1);
            d->SetItemText(UNITPAGE_DIGITS, "5");
            return KEL_ID_CANCEL;
        },
    });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Colors", "DCM", "Display", "Drafting Assistant", "File Associations",
                                        "Filing", "General", "Grid", "Localization", "Copying", "Pathes",
                                        "Select", "Skins", "Space Mouse", "Units"}))
        << "the pages follow the groups' order";
    EXPECT_EQ(shown, "Colors") << "with nothing remembered the first page shows";
    EXPECT_EQ(unitShown, 3) << "millimetres, the fourth entry";
    EXPECT_EQ(digitsShown, "2");
    EXPECT_EQ(gPrefsMgr->units->DisplayDecimalDigits, 8) << "Cancel undid what Apply stored";
    EXPECT_EQ(CountingPage::reverts, 1) << "Cancel reverts every page";
    // DisplayDecimalAngles is not in the set: its value never changed, so Apply did not write it.
    // The names present are those the file started with.
    EXPECT_EQ(Units(), (std::set<std::string>{PREFS_VERSION_ENTRY, "UnitType", "DisplayDecimalDigits"}));

    // Opened again, the Units page shows first; OK with nothing changed writes nothing.
    notices_ = 0;
    std::string again;
    std::string pageKey, buttonKey;
    const int16_t accepted = Run({[&](kelPrefsDlgC* d) {
        again = Current(d);
        kelCtlPage* units = d->PageList()->PageManager().GetCurrentPage();
        // The counter starts at 4 to show which keys use it. The page's control at index 2 is
        // numbered within its page, 2 + 1, and gives "Units c3" without touching the counter. The
        // Apply button belongs to the dialog, takes 4 + 1 and gives "c5"; it would be "c6" if the
        // page's control had advanced the counter.
        uint32_t counter = 4;
        pageKey = d->NextControlKey(units->ControlAt(2), &counter, nullptr, 0);
        buttonKey = d->NextControlKey(d->FindControl(PREFSDLG_APPLY), &counter, nullptr, 0);
        return KEL_ID_OK;
    }});
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(again, "Units");
    EXPECT_EQ(pageKey, "Units c3");
    EXPECT_EQ(buttonKey, "c5");
    EXPECT_EQ(notices_, 0) << "an unchanged OK announced a change";
    EXPECT_EQ(Units(), (std::set<std::string>{PREFS_VERSION_ENTRY, "UnitType", "DisplayDecimalDigits"}));
}

// The user's file holds unit 4 with 2 digits and the factory file unit 5 with 1 digit, so the
// number on the page tells where it came from: 6 is typed, 2 is the user's and 1 is the factory's.
TEST_F(PrefsDialog, RevertsShowTheGroupsValuesAndTheFactoryButtonWritesEveryKey) {
    Put(userPath_, "[Units]\nUnitType=4\nDisplayDecimalDigits=2\n");
    Put(factoryPath_, "[Units]\nUnitType=5\nDisplayDecimalDigits=1\n");
    ASSERT_EQ(PREFS_Init(), 1);
    const int16_t result = Run({
        [&](kelPrefsDlgC* d) {
            d->PageList()->SelectPageByTitle("Units");
            d->SetItemText(UNITPAGE_DIGITS, "6");
            // Cleared just before the click, so that the count read in the next step belongs to
            // the page revert alone.
            CountingPage::reverts = 0;
            return PREFSDLG_REVERT_PAGE;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_EQ(Text(d, UNITPAGE_DIGITS), "2");
            EXPECT_EQ(CountingPage::reverts, 0) << "reverting the current page touched another";
            d->SetItemText(UNITPAGE_DIGITS, "6");
            return PREFSDLG_REVERT_ALL;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_EQ(Text(d, UNITPAGE_DIGITS), "2");
            // The same edit is made as before, but now all pages are reverted: the counting page
            // is reached once, although it is not the page in view.
            EXPECT_EQ(CountingPage::reverts, 1);
            return PREFSDLG_FACTORY;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_TRUE(d->IsOpen()) << "the factory button closed the dialog";
            EXPECT_EQ(Text(d, UNITPAGE_DIGITS), "1");
            EXPECT_EQ(ChosenUnit(d), 4) << "centimetres, the factory unit";
            // The factory button has changed the live group already, before OK. The Cancel that
            // follows does not bring the user's values back, as the reads after Run confirm.
            EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_CM);
            return KEL_ID_CANCEL;
        },
    });
    EXPECT_EQ(result, 0);
    // DisplayDecimalAngles stood in neither file, so its presence shows that the factory button
    // writes the group's whole set of keys and not just those that differ.
    EXPECT_EQ(Units(), (std::set<std::string>{PREFS_VERSION_ENTRY, "UnitType", "DisplayDecimalDigits",
                                              "DisplayDecimalAngles"}));
    IniFile ini(userPath_, false);
    EXPECT_EQ(ini.GetShort(PREFS_UNITS_SECTION, "UnitType", 0), UNIT_CM);
}

// No settings file is written here, so the group begins with its built-in values. One field gets
// text that is no number while two others get proper choices, and the proper ones must be stored
// in the same Apply.
TEST_F(PrefsDialog, DigitsThatAreNoNumberRefuseThatFieldOnly) {
    ASSERT_EQ(PREFS_Init(), 1);
    std::string left;
    const int16_t result = Run({
        [&](kelPrefsDlgC* d) {
            d->PageList()->SelectPageByTitle("Units");
            d->SetItemText(UNITPAGE_DIGITS, "many");
            auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(UNITPAGE_UNIT));
            // Entry 3 of the list is millimetres, which the group stores as UNIT_MM.
            list->SetCurSel(3);
            dynamic_cast<kelCheckBtnControl*>(d->FindControl(UNITPAGE_ANGLES))->SetCheck(1);
            return PREFSDLG_APPLY;
        },
        [&](kelPrefsDlgC* d) {
            left = Text(d, UNITPAGE_DIGITS);
            return KEL_ID_OK;
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(left, "many") << "the refused text stays for the user to mend";
    // 3 is the built-in number of digits, kept through both the Apply and the OK. The result of 1
    // shows that a refused field does not stop OK from closing the dialog.
    EXPECT_EQ(gPrefsMgr->units->DisplayDecimalDigits, 3);
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_MM);
    EXPECT_EQ(gPrefsMgr->units->DisplayDecimalAngles, 1);
}

TEST_F(PrefsDialog, ARememberedTitleNoPageHasShowsTheFirstPageAndAPageWithoutADialogMakesNothing) {
    ASSERT_EQ(PREFS_Init(), 1);
    {
        // A dialog object is built for the length of this expression just to ask for the name of
        // its settings file; it is never opened.
        IniFile dialogs(kelPrefsDlgC(*gPrefsMgr, 0, DLG_MODAL).GetIniFileName(nullptr, 0), true);
        dialogs.WriteString("Preferences", PREFSDLG_LAST_GROUP, "Lighting");
    }
    IniFile_FlushAll();
    std::string shown;
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  shown = Current(d);
                  return KEL_ID_CANCEL;
              }}),
              0);
    EXPECT_EQ(shown, "Colors");
    // With neither dialog nor list the page has nowhere to put controls, so it has none and its
    // list of unit codes is empty. The title and the id do not depend on controls and must still
    // be right.
    kelUnitPrefsPage alone(*gPrefsMgr->units, nullptr, nullptr);
    EXPECT_EQ(alone.GetControlCount(), 0);
    EXPECT_TRUE(alone.UnitCodes().empty());
    EXPECT_STREQ(alone.GetTitle(), "Units");
    // The id packs two numbers: a 1 in the upper 16 bits and the group's id in the lower ones,
    // which is 65536 plus the group id.
    EXPECT_EQ(alone.GetPageId(), (1 << 16) | PREFS_UNITS_GROUP_ID);
}

class PrefsDialogFrench : public PrefsDialog {
  protected:
    void SetUp() override { Start("French"); }
};

// The factory file holds both keys with different values, UnitTypeG=4 and UnitType=1. Reading
// UNIT_MM proves that the first was used, as the second would have given another unit.
TEST_F(PrefsDialogFrench, AnotherLanguageReadsAndWritesTheUnitUnderUnitTypeG) {
    Put(factoryPath_, "[Units]\nUnitTypeG=4\nUnitType=1\n");
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_EQ(gPrefsMgr->units->UnitType, UNIT_MM);
    gPrefsMgr->units->UnitType = UNIT_M;
    gPrefsMgr->units->Save();
    IniFile_FlushAll();
    IniFile ini(userPath_, false);
    EXPECT_EQ(ini.GetShort(PREFS_UNITS_SECTION, "UnitTypeG", 0), UNIT_M);
    // -9 is handed in as the default and comes back when the entry is absent, so it stands for
    // "not written" and cannot be confused with a stored unit.
    EXPECT_EQ(ini.GetShort(PREFS_UNITS_SECTION, "UnitType", -9), -9) << "the English entry was written";
}

// The pages of the Copying, constraint display and Colors groups.
template <class Page>
Page* PageOf(kelPrefsDlgC* d, const char* title) {
    // Brings the page to the front as a side effect, so some tests call it just for that and
    // ignore the result. Null means either that no page has the title or that the page is of
    // another class than the one asked for.
    if (!d->PageList()->SelectPageByTitle(title))
        return nullptr;
    return dynamic_cast<Page*>(d->PageList()->PageManager().GetCurrentPage());
}

// Looks at radio buttons alone. For a check box or an id without a control the answer is false,
// just as for a button that is off, so a false result alone does not show that the button exists.
bool Checked(kelDialog* d, int32_t id) {
    auto* radio = dynamic_cast<kelRadioBtnControl*>(d->FindControl(id));
    return radio != nullptr && radio->IsChecked();
}

// Sets the selection without relying on the page to hear of it, so tests follow it with the page's
// handler or a Notify where the page must react. The ASSERT leaves just this helper: after a
// failure the calling step carries on.
void Choose(kelDialog* d, int32_t id, int32_t index) {
    auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(id));
    ASSERT_NE(list, nullptr);
    list->SetCurSel(index);
}

TEST_F(PrefsDialog, TheCopyingPageKeepsModeOneEachTypesChoiceAndThePercentInForce) {
    // Solids start in mode 1 and surfaces in mode 0, so the radio shown also tells which type the
    // page is displaying. A MovePercent of 0 is not an entry of the list.
    Put(userPath_, "[Copying]\nSolidDragCopyMode=1\nSurfaceDragCopyMode=0\nMovePercent=0\n");
    ASSERT_EQ(PREFS_Init(), 1);
    std::string percentShown;
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  auto* page = PageOf<kelCopyingPrefsPage>(d, "Copying");
                  EXPECT_NE(page, nullptr);
                  if (page == nullptr)
                      return KEL_ID_CANCEL;
                  EXPECT_TRUE(Checked(d, COPYPAGE_MODE1)) << "mode 1 checks the hidden radio";
                  EXPECT_FALSE(Checked(d, COPYPAGE_MODE0));
                  EXPECT_FALSE(Checked(d, COPYPAGE_MODE2));
                  auto* percent = dynamic_cast<kelDropDownControl*>(d->FindControl(COPYPAGE_PERCENT));
                  char text[32] = {};
                  percent->GetSelText(text, sizeof text);
                  percentShown = text;
                  // Solids to linked instances, then surfaces, then back.
                  dynamic_cast<kelRadioBtnControl*>(d->FindControl(COPYPAGE_MODE1))->Uncheck();
                  // The radio that was on is unchecked by hand before the new one is checked, so
                  // exactly one is on when the page reads its buttons at the change of type.
                  dynamic_cast<kelRadioBtnControl*>(d->FindControl(COPYPAGE_MODE2))->SetCheck(true);
                  // Changing the type makes the page keep the radios for the type being left and
                  // show those of the new one. Solids were just set to 2 and surfaces still have
                  // 0, so mode 0 must show here, and going back must show 2.
                  Choose(d, COPYPAGE_OBJTYPE, 1);
                  page->evtDD_ObjType();
                  EXPECT_TRUE(Checked(d, COPYPAGE_MODE0)) << "surfaces show their own mode";
                  Choose(d, COPYPAGE_OBJTYPE, 0);
                  page->evtDD_ObjType();
                  EXPECT_TRUE(Checked(d, COPYPAGE_MODE2)) << "the solids' choice was kept";
                  Choose(d, COPYPAGE_OBJTYPE, 1);
                  page->evtDD_ObjType();
                  dynamic_cast<kelRadioBtnControl*>(d->FindControl(COPYPAGE_MODE0))->Uncheck();
                  dynamic_cast<kelRadioBtnControl*>(d->FindControl(COPYPAGE_MODE2))->SetCheck(true);
                  EXPECT_TRUE(Checked(d, COPYPAGE_MODE2));
                  EXPECT_FALSE(Checked(d, COPYPAGE_MODE0));
                  EXPECT_FALSE(Checked(d, COPYPAGE_MODE1));
                  // 300 % then 500 %.
                  Choose(d, COPYPAGE_PERCENT, 2);
                  // The list's entries are not evenly spaced: entry 2 gives 300 and entry 3 gives
                  // 500. The handler updates the page's MovePercent at once, while the group
                  // receives it with OK.
                  page->evtDD_MovePercent();
                  EXPECT_EQ(page->MovePercent, 300u);
                  Choose(d, COPYPAGE_PERCENT, 3);
                  page->evtDD_MovePercent();
                  return KEL_ID_OK;
              }}),
              1);
    EXPECT_EQ(percentShown, "0%") << "a stored value outside the list shows as itself";
    EXPECT_EQ(gPrefsMgr->copying->SolidDragCopyMode, 2);
    EXPECT_EQ(gPrefsMgr->copying->SurfaceDragCopyMode, 2);
    EXPECT_EQ(gPrefsMgr->copying->MovePercent, 500u);
    int32_t typeShown = -1;
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  if (auto* page = PageOf<kelCopyingPrefsPage>(d, "Copying"))
                      typeShown = page->ObjTypeIndex();
                  return KEL_ID_CANCEL;
              }}),
              0);
    EXPECT_EQ(typeShown, 1) << "\"PrefsCopyingLastObjType\" reopens surfaces";
    // A second group object gets its values from the stored settings, so these checks show that OK
    // reached the settings and not merely the group in memory.
    kelCopyingPrefsGroup reread;
    EXPECT_EQ(reread.MovePercent, 500u);
    EXPECT_EQ(reread.SurfaceDragCopyMode, 2);
}

// The Filing page: the built-in values shown, the autosave fields enabled
// only while the switch is checked (their numbers stored either way), and
// "ShowPath" enabled only while some recent files are listed.
TEST_F(PrefsDialog, TheFilingPageEnablesItsFieldsByTheirSwitchesAndStoresWhatTheyHold) {
    ASSERT_EQ(PREFS_Init(), 1);
    auto enabled = [](kelDialog* d, int32_t id) {
        return IsWindowEnabled(d->FindControl(id)->GetHwnd()) != 0;
    };
    auto checkedBox = [](kelDialog* d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d->FindControl(id));
        return box != nullptr && box->IsChecked();
    };
    // The autosave fields have consecutive ids, so the loop runs from the first to the last, both
    // included. A field added outside that range would not be checked.
    auto fields = [&](kelDialog* d, bool on) {
        for (int32_t id = FILEPAGE_FIRST_AUTOSAVE_FIELD; id <= FILEPAGE_LAST_AUTOSAVE_FIELD; ++id)
            EXPECT_EQ(enabled(d, id), on) << id;
    };
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                       EXPECT_NE(PageOf<kelFilePrefsPage>(d, "Filing"), nullptr);
                       for (int32_t id : {FILEPAGE_NATIVE_ONLY, FILEPAGE_CLEAR_UNDO, FILEPAGE_NET_SHARING,
                                          FILEPAGE_CHECK_ON_OPEN, FILEPAGE_SHOW_PATH, FILEPAGE_AUTOSAVE})
                           EXPECT_FALSE(checkedBox(d, id)) << id;
                       EXPECT_TRUE(checkedBox(d, FILEPAGE_COMPACT));
                       auto* count = dynamic_cast<kelDropDownControl*>(d->FindControl(FILEPAGE_MENU_MAX));
                       char shown[16] = {};
                       count->GetSelText(shown, sizeof shown);
                       EXPECT_STREQ(shown, "5");
                       EXPECT_EQ(Text(d, FILEPAGE_COMMANDS), "0");
                       EXPECT_EQ(Text(d, FILEPAGE_MINUTES), "0");
                       EXPECT_EQ(Text(d, FILEPAGE_MAX_TMP), "5");
                       fields(d, false);
                       // Returned as the button to click, this switches autosave on for the next
                       // step. The second step returns it again and so switches it off, which
                       // leaves AutoSave at 0 in the end.
                       return FILEPAGE_AUTOSAVE;
                   },
                   [&](kelPrefsDlgC* d) {
                       fields(d, true);
                       d->SetItemText(FILEPAGE_COMMANDS, "4");
                       // 25 is above the limit and is held to 10 when it is stored. The field is
                       // disabled again by the time of OK, so the test also shows that disabled
                       // fields are read.
                       d->SetItemText(FILEPAGE_MAX_TMP, "25");
                       return FILEPAGE_AUTOSAVE;
                   },
                   [&](kelPrefsDlgC* d) {
                       fields(d, false);
                       auto* page = PageOf<kelFilePrefsPage>(d, "Filing");
                       if (page == nullptr)
                           return KEL_ID_CANCEL;
                       // The notice is built by hand because Choose sets the entry without the
                       // event a user's choice would send. Entry 0 stands for no recent files and
                       // entry 3 for three, which is what MenuMaxFiles holds after OK.
                       kelEvent change(KEL_LIST_SELCHANGE, KEL_GROUP_POPBOX);
                       Choose(d, FILEPAGE_MENU_MAX, 0);
                       page->Notify(FILEPAGE_MENU_MAX, &change);
                       EXPECT_FALSE(enabled(d, FILEPAGE_SHOW_PATH)) << "no recent files: no folders to show";
                       Choose(d, FILEPAGE_MENU_MAX, 3);
                       page->Notify(FILEPAGE_MENU_MAX, &change);
                       EXPECT_TRUE(enabled(d, FILEPAGE_SHOW_PATH));
                       return KEL_ID_OK;
                   }}),
              1);
    const kelFilePrefsGroup* filing = gPrefsMgr->filing;
    ASSERT_NE(filing, nullptr);
    EXPECT_EQ(filing->AutoSave, 0);
    EXPECT_EQ(filing->AutoSaveCommands, 4u) << "a disabled field's number is stored all the same";
    EXPECT_EQ(filing->MaxTmpFiles, 10u) << "25 backup names are held to 10";
    EXPECT_EQ(filing->MenuMaxFiles, 3u);
    EXPECT_EQ(filing->SaveWithSATFile, 0);
}

TEST_F(PrefsDialog, TheConstraintPageChangesTheDriverOnlyOnOk) {
    ASSERT_EQ(PREFS_Init(), 1);
    kelDCMPrefsGroup& dcm = *gPrefsMgr->dcm;
    EXPECT_EQ(dcm.GetFullyDefinedColor(), (PrefsColor{0, 255, 0}));
    // Hides the layer first, so that the checked box in the next step is a real change which
    // Cancel has to discard.
    dcm.ShowConstraintLayer(0);
    // The layer box clicked, then Cancel: the layer stays hidden.
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  PageOf<kelDCMPrefsPage>(d, "DCM");
                  dynamic_cast<kelCheckBtnControl*>(d->FindControl(DCMPAGE_SHOW_LAYER))->SetCheck(1);
                  return KEL_ID_CANCEL;
              }}),
              0);
    EXPECT_EQ(dcm.IsConstraintLayerShown(), 0);
    // A colour chosen for fully defined curves, and OK.
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  auto* page = PageOf<kelDCMPrefsPage>(d, "DCM");
                  EXPECT_NE(page, nullptr);
                  // The answer to the colour dialog has to be arranged before OnChooseColor is
                  // called, since that call waits until the dialog closes.
                  UseColorDialog([](QColorDialog* c) {
                      c->setCurrentColor(QColor(10, 20, 30));
                      c->accept();
                  });
                  page->OnChooseColor(2);
                  // The colour with index 2 is shown on the control five ids after the first
                  // button, as text in the form "red,green,blue". The same form is written to the
                  // settings.
                  EXPECT_EQ(Text(d, DCMPAGE_FIRST_BUTTON + 5), "10,20,30");
                  // Drawn on an offscreen port: the swatch holds the colour, framed in black.
                  QImage image(600, 600, QImage::Format_RGB32);
                  image.fill(Qt::white);
                  Win2dImageDC dc(&image);
                  // The port that was current is kept and put back after drawing. The offscreen
                  // port is a local object, and leaving it current would let later drawing go to a
                  // destroyed one.
                  Win2dDC* before = win2d_SetCurrentDC(&dc);
                  page->Draw();
                  win2d_SetCurrentDC(before);
                  const kelRect& s = page->Swatch(2);
                  // Two points are read: the middle gives the fill and the left edge at half
                  // height gives the frame. The image began white, so neither colour can be left
                  // over from the background.
                  EXPECT_EQ(image.pixelColor((s.left + s.right) / 2, (s.top + s.bottom) / 2),
                            QColor(10, 20, 30));
                  EXPECT_EQ(image.pixelColor(s.left, (s.top + s.bottom) / 2), QColor(0, 0, 0));
                  EXPECT_EQ(dcm.GetFullyDefinedColor(), (PrefsColor{0, 255, 0})) << "the driver waits for OK";
                  return KEL_ID_OK;
              }}),
              1);
    EXPECT_EQ(dcm.GetFullyDefinedColor(), (PrefsColor{10, 20, 30}));
    IniFile_FlushAll();
    EXPECT_EQ(IniFile(userPath_, false).GetText(PREFS_DCM_SECTION, "FullyDefined", ""), "10,20,30");
    // The factory values, then OK: the layer is hidden again.
    dcm.ShowConstraintLayer(1);
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  // Factory is called on the page itself and not through the dialog's button, so
                  // its values reach the driver with the OK that follows.
                  if (auto* page = PageOf<kelDCMPrefsPage>(d, "DCM"))
                      page->Factory();
                  return KEL_ID_OK;
              }}),
              1);
    EXPECT_EQ(dcm.IsConstraintLayerShown(), 0);
    EXPECT_EQ(dcm.GetFullyDefinedColor(), (PrefsColor{0, 255, 0}));
}

// A picture that paints its rectangle in one colour.
class FlatPicture : public PrefsPicture {
  public:
    // The colour (1, 2, 3) is used by neither the backgrounds nor the white image in the test, so
    // finding it in the preview proves that the picture was drawn.
    void DrawInRect(int16_t left, int16_t top, int16_t right, int16_t bottom) const override {
        win2d_SetColor(Color8(1, 2, 3));
        win2d_FillRect(2, left, top, right, bottom, 0);
    }
};

TEST_F(PrefsDialog, TheColourPageDrawsTheGradientPlainOrPictureBackground) {
    // The gradient alone on an offscreen port.
    {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        Win2dImageDC dc(&image);
        Win2dDC* before = win2d_SetCurrentDC(&dc);
        // The rectangle covers rows 10 to 109, both included, which makes 100 steps. Row i gets
        // i/100 of the way from black to (200, 100, 0), that is (2i, i, 0): row 37 is (74, 37, 0)
        // and the last row is (198, 99, 0), just short of the end colour. Row 110 must stay white.
        PREFS_DrawGradient(kelRect(5, 10, 50, 109), Color8(0, 0, 0), Color8(200, 100, 0));
        win2d_SetCurrentDC(before);
        for (int i : {0, 1, 37, 98, 99})
            EXPECT_EQ(image.pixelColor(20, 10 + i), QColor(2 * i, i, 0)) << "row " << i;
        EXPECT_EQ(image.pixelColor(20, 110), QColor(Qt::white));
    }
    std::filesystem::create_directories(
        std::filesystem::path(FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, "x")).parent_path());
    WriteFileBytes(FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, "sky.png"), "PIC");
    WriteFileBytes(FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, "broken.png"), "bad");
    ColorPrefsHooks hooks;
    // A file counts as a picture when its content is "PIC"; anything else decodes to null, as
    // "bad" in broken.png does. The test thus needs no real image files.
    hooks.decodePicture = [](const std::string& path) -> std::unique_ptr<PrefsPicture> {
        if (ReadFileBytes(path) != "PIC")
            return nullptr;
        return std::make_unique<FlatPicture>();
    };
    std::vector<std::string> status;
    hooks.statusMessage = [&](const std::string& text) { status.push_back(text); };
    // The hooks are set before PREFS_Init so that they are in place when the groups load. They
    // hold a reference to the local status vector, so they are replaced by empty ones before the
    // test ends.
    PREFS_SetColorHooks(hooks);
    Put(userPath_, "[Colors]\nBackground=200,0,0\nBackground2=0,0,200\nEnable_Gradient=FALSE\n");
    ASSERT_EQ(PREFS_Init(), 1);
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  auto* page = PageOf<kelColorPrefsPage>(d, "Colors");
                  EXPECT_NE(page, nullptr);
                  if (page == nullptr)
                      return KEL_ID_CANCEL;
                  // Each call draws the page on a fresh white image, so a pixel that is white
                  // afterwards was not painted in that state of the page.
                  const auto draw = [&] {
                      QImage image(800, 800, QImage::Format_RGB32);
                      image.fill(Qt::white);
                      Win2dImageDC dc(&image);
                      Win2dDC* before = win2d_SetCurrentDC(&dc);
                      page->Draw();
                      win2d_SetCurrentDC(before);
                      return image;
                  };
                  const kelRect b = page->SwatchB(), p = page->Preview();
                  QImage plain = draw();
                  EXPECT_EQ(plain.pixelColor(b.left, (b.top + b.bottom) / 2), QColor(Qt::white))
                      << "swatch B unframed with the gradient off";
                  EXPECT_EQ(plain.pixelColor(p.left + 2, p.bottom - 2), QColor(200, 0, 0))
                      << "the plain background";
                  // The gradient box clicked on.
                  dynamic_cast<kelCheckBtnControl*>(d->FindControl(COLORPAGE_GRADIENT))->SetCheck(1);
                  kelEvent click(1536, KEL_GROUP_CHECKBTN);
                  page->Notify(COLORPAGE_GRADIENT, &click);
                  QImage gradient = draw();
                  EXPECT_EQ(gradient.pixelColor(b.left, (b.top + b.bottom) / 2), QColor(0, 0, 0));
                  // The gradient's top row is exactly the first background colour and its bottom
                  // row must differ from it, which a plain fill would not satisfy.
                  EXPECT_EQ(gradient.pixelColor(p.left + 2, p.top), QColor(200, 0, 0));
                  EXPECT_NE(gradient.pixelColor(p.left + 2, p.bottom), QColor(200, 0, 0));
                  // The picture chosen: the preview shows it.
                  dynamic_cast<kelCheckBtnControl*>(d->FindControl(COLORPAGE_PICTURE))->SetCheck(1);
                  auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(COLORPAGE_PICTURE_LIST));
                  EXPECT_TRUE(list->SelectString("sky.png"));
                  page->Notify(COLORPAGE_PICTURE, &click);
                  EXPECT_EQ(page->pictureName, "sky.png");
                  EXPECT_NE(page->PreviewPicture(), nullptr);
                  EXPECT_EQ(draw().pixelColor(p.left + 2, p.bottom - 2), QColor(1, 2, 3));
                  // A damaged file: no preview picture made, one message.
                  EXPECT_TRUE(list->SelectString("broken.png"));
                  kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
                  page->Notify(COLORPAGE_PICTURE_LIST, &changed);
                  // Choosing the damaged file gives the one message so far, and the good file
                  // chosen before gave none. The good file is then chosen again so that OK has a
                  // picture it can decode.
                  EXPECT_EQ(status.size(), 1u);
                  EXPECT_TRUE(list->SelectString("sky.png"));
                  page->Notify(COLORPAGE_PICTURE_LIST, &changed);
                  return KEL_ID_OK;
              }}),
              1);
    const kelColorPrefsGroup& colors = *gPrefsMgr->colors;
    // Choosing a picture does not switch the gradient off: both settings are stored side by side,
    // and the preview simply showed the picture first.
    EXPECT_EQ(colors.IsGradientEnabled(), 1);
    EXPECT_EQ(colors.GetBackgroundImage(), "sky.png");
    EXPECT_NE(colors.GetBackgroundPicture(), nullptr) << "OK decodes the window's picture";
    PREFS_SetColorHooks(ColorPrefsHooks{});
}

// Counts the beeps of refused input.
class CountingBeep : public BeepPort {
  public:
    // Replaces the sound by a count. The object lives on the test's stack, so a test that installs
    // it has to set the port back to null before it returns.
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

TEST_F(PrefsDialog, TheGeneralPageStoresItsSwitchesTheViewsConventionAndTheNudgeInTheDocumentUnit) {
    // Puts the real General page in place of the counting page that Start installed. It must
    // happen before the dialog is opened, because the pages are made with it.
    PREFS_SetPageMaker(PREFS_GENERAL_GROUP_ID, kelGeneralPrefsPage::Make);
    // The nudge distance is stored in inches whatever the document's unit is. With UnitType=4 the
    // page shows millimetres, so the stored 1 appears as 25.4.
    Put(userPath_, "[Units]\nUnitType=4\n[General]\nNudgeDistance=1\nAerospaceViewDefs=FALSE\n");
    ASSERT_EQ(PREFS_Init(), 1);
    kelGeneralPrefsGroup& general = *gPrefsMgr->general;
    int redefined = 0, layoutsSaved = 0;
    // These counters take the place of the real work, so the test can see how often the views are
    // defined again and the layout is saved without a drawing window.
    general.standardViewsChanged = [&](bool) { ++redefined; };
    general.layout.save = [&](const std::string&) { ++layoutsSaved; };
    int toolsClosed = 0;
    toolwin_Register(TOOLWIN_EDIT_OBJECT, nullptr, [&] { ++toolsClosed; });
    CountingBeep beeps;
    beep_SetPort(&beeps);
    auto check = [](kelDialog* d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d->FindControl(id));
        return box != nullptr && box->IsChecked();
    };
    std::string nudgeShown;
    bool tipsShown = false, standardShown = false;
    const int16_t result = Run({
        [&](kelPrefsDlgC* d) {
            EXPECT_NE(PageOf<kelGeneralPrefsPage>(d, "General"), nullptr);
            nudgeShown = Text(d, GENPAGE_NUDGE);
            tipsShown = check(d, GENPAGE_TOOLTIPS);
            standardShown = Checked(d, GENPAGE_STANDARD) && !Checked(d, GENPAGE_AEROSPACE);
            // Only the convention changes.
            dynamic_cast<kelRadioBtnControl*>(d->FindControl(GENPAGE_STANDARD))->Uncheck();
            dynamic_cast<kelRadioBtnControl*>(d->FindControl(GENPAGE_AEROSPACE))->SetCheck(true);
            return PREFSDLG_APPLY;
        },
        [&](kelPrefsDlgC*) {
            EXPECT_EQ(redefined, 1) << "the standard views are defined again once";
            EXPECT_EQ(general.current.aerospaceViewDefs, 1);
            IniFile_FlushAll();
            IniFile ini(userPath_, false);
            std::list<std::string> names;
            ini.GetEntryNames(PREFS_GENERAL_SECTION, names);
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                      (std::set<std::string>{PREFS_VERSION_ENTRY, "NudgeDistance", "AerospaceViewDefs"}))
                << "only the changed key is written";
            return GENPAGE_SAVE_LAYOUT;
        },
        [&](kelPrefsDlgC*) {
            EXPECT_EQ(layoutsSaved, 1);
            return GENPAGE_RESET_PALETTES;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_EQ(toolsClosed, 1) << "the reset closes the tool windows";
            dynamic_cast<kelCheckBtnControl*>(d->FindControl(GENPAGE_TOOLTIPS))->SetCheck(0);
            // 50.8 mm divided by 25.4 is 2 inches, the value the next step expects in the group.
            d->SetItemText(GENPAGE_NUDGE, "50.8");
            return PREFSDLG_APPLY;
        },
        [&](kelPrefsDlgC* d) {
            EXPECT_NEAR(general.current.nudgeDistance, 2.0, 1e-12) << "50.8 mm stored in inches";
            EXPECT_EQ(general.current.toolTips, 0);
            // The words are typed before OK, not before a further Apply, so the refusal happens
            // while the dialog closes. It still closes with 1, beeps once and leaves the 2 inches
            // alone.
            d->SetItemText(GENPAGE_NUDGE, "a little");
            return KEL_ID_OK;
        },
    });
    beep_SetPort(nullptr);
    toolwin_Clear();
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(std::stod(nudgeShown), 25.4, 1e-9) << "1 inch shown in millimetres";
    EXPECT_TRUE(tipsShown);
    EXPECT_TRUE(standardShown);
    EXPECT_EQ(beeps.beeps, 1) << "words typed as the distance beep";
    EXPECT_NEAR(general.current.nudgeDistance, 2.0, 1e-12) << "and keep the value stored";
    // Still 1 after two Applies and an OK: the convention changed in the first alone, so the later
    // saves must not define the views again.
    EXPECT_EQ(redefined, 1);
    kelGeneralPrefsGroup reread;
    EXPECT_EQ(reread.current.toolTips, 0);
    EXPECT_NEAR(reread.current.nudgeDistance, 2.0, 1e-12);
}

bool Shown(kelDialog* d, int32_t id) {
    kelControl* control = d->FindControl(id);
    // Asks isHidden and not isVisible, because Qt calls a widget visible only when its parents are
    // visible too. The question here is whether the page itself hid the control. An id without a
    // control counts as not shown.
    return control != nullptr && !qwin_Widget(control->GetHwnd())->isHidden();
}

// A drop-down's choice reaching the page, as the dialog passes it on.
void Selected(int32_t id, kelPrefsCtlPage* page) {
    // Needed after Choose, which sets the entry but sends the page no notice.
    kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
    page->Notify(id, &changed);
}

// The swatch as painted on an offscreen port: the colour at its middle.
template <class Page>
QColor SwatchMiddle(const Page& page) {
    // The image starts white, so a swatch that was not painted reads as white and differs from
    // each colour the Display test expects, the blank (240, 240, 240) included.
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    Win2dImageDC dc(&image);
    Win2dDC* before = win2d_SetCurrentDC(&dc);
    page.PaintSwatch();
    win2d_SetCurrentDC(before);
    const kelRect& s = page.Swatch();
    return image.pixelColor((s.left + s.right) / 2, (s.top + s.bottom) / 2);
}

TEST_F(PrefsDialog, TheDisplayPageShowsOneKindAtATimeAndKeepsEachKindsEdits) {
    Put(userPath_, "[Colors]\nForeground=10,20,30\n[Display]\nSolid_EdgeColor=1,2,3\nSolid_EdgeMode=3\n");
    ASSERT_EQ(PREFS_Init(), 1);
    {
        IniFile dialogs(kelPrefsDlgC(*gPrefsMgr, 0, DLG_MODAL).GetIniFileName(nullptr, 0), true);
        // "Courbes" is a kind text that the page does not know. It must fall back to the first
        // kind instead of showing none.
        dialogs.WriteString("Preferences", DISPPAGE_LAST_OBJTYPE, "Courbes");
    }
    IniFile_FlushAll();
    CountingBeep beep;
    beep_SetPort(&beep);
    EXPECT_EQ(
        Run({[&](kelPrefsDlgC* d) {
            auto* page = PageOf<kelDisplayPrefsPage>(d, "Display");
            EXPECT_NE(page, nullptr);
            if (page == nullptr)
                return KEL_ID_CANCEL;
            EXPECT_EQ(page->ObjTypeIndex(), 0) << "an unknown kind text shows curves";
            EXPECT_TRUE(Shown(d, DISPPAGE_RESOLUTION));
            for (int32_t id : {DISPPAGE_ISOU, DISPPAGE_SILHOUETTE, DISPPAGE_EDGE_MODE, DISPPAGE_EDGE_COLOR,
                               DISPPAGE_EDGE_NAME, DISPPAGE_TRANSPARENT, DISPPAGE_TRANSPARENCY})
                EXPECT_FALSE(Shown(d, id)) << "curves show control " << id;
            // Entry 2 is solids, whose stored edge mode 3 uses the custom colour 1,2,3. Going on
            // to mode 2 and then mode 0 takes the swatch through its three cases: custom, blank
            // and foreground.
            Choose(d, DISPPAGE_KIND, 2);
            Selected(DISPPAGE_KIND, page);
            EXPECT_EQ(page->ObjTypeIndex(), 2);
            EXPECT_TRUE(Shown(d, DISPPAGE_ISOU));
            EXPECT_TRUE(Shown(d, DISPPAGE_EDGE_COLOR)) << "the custom colour has its button";
            EXPECT_EQ(SwatchMiddle(*page), QColor(1, 2, 3));
            d->SetItemText(DISPPAGE_ISOU, "5");
            Choose(d, DISPPAGE_EDGE_MODE, 2);
            Selected(DISPPAGE_EDGE_MODE, page);
            EXPECT_FALSE(Shown(d, DISPPAGE_EDGE_COLOR));
            EXPECT_FALSE(Shown(d, DISPPAGE_EDGE_NAME));
            EXPECT_EQ(SwatchMiddle(*page), QColor(240, 240, 240)) << "edge mode 2 blanks the swatch";
            Choose(d, DISPPAGE_EDGE_MODE, 0);
            Selected(DISPPAGE_EDGE_MODE, page);
            EXPECT_FALSE(Shown(d, DISPPAGE_EDGE_COLOR));
            EXPECT_TRUE(Shown(d, DISPPAGE_EDGE_NAME));
            EXPECT_EQ(SwatchMiddle(*page), QColor(10, 20, 30)) << "edge mode 0 shows the foreground";
            // Surfaces and back: the solids' edits are kept.
            Choose(d, DISPPAGE_KIND, 1);
            Selected(DISPPAGE_KIND, page);
            // The words are typed for surfaces and the page then goes back to solids, so the
            // refused field is out of sight by the time OK stores all kinds. One beep in all is
            // expected for it.
            d->SetItemText(DISPPAGE_ISOV, "lots");
            Choose(d, DISPPAGE_KIND, 2);
            Selected(DISPPAGE_KIND, page);
            EXPECT_EQ(Text(d, DISPPAGE_ISOU), "5");
            return KEL_ID_OK;
        }}),
        1);
    const kelDisplayPrefsGroup& display = *gPrefsMgr->display;
    // The array index is the entry in the kind list: 1 for surfaces and 2 for solids.
    EXPECT_EQ(display.saved[2].IsoU, 5);
    EXPECT_EQ(display.saved[2].EdgeMode, 0);
    EXPECT_EQ(display.saved[1].IsoV, 0) << "words in a number field changed the value";
    EXPECT_EQ(beep.beeps, 1) << "the refused count beeps once";
    const std::string remembered =
        IniFile(kelPrefsDlgC(*gPrefsMgr, 0, DLG_MODAL).GetIniFileName(nullptr, 0), false)
            .GetText("Preferences", DISPPAGE_LAST_OBJTYPE, "");
    EXPECT_EQ(remembered, "Solids");
    // Cancel drops the edits of every kind.
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  auto* page = PageOf<kelDisplayPrefsPage>(d, "Display");
                  EXPECT_EQ(page != nullptr ? page->ObjTypeIndex() : -1, 2) << "the solids show again";
                  d->SetItemText(DISPPAGE_ISOU, "9");
                  return KEL_ID_CANCEL;
              }}),
              0);
    // The 9 typed before Cancel is gone and the 5 stored by the earlier OK remains.
    EXPECT_EQ(display.current[2].IsoU, 5);
    beep_SetPort(nullptr);
}

TEST_F(PrefsDialog, TheSelectPageOffersItsListsAndItsSliderShowsAtOnceUntilCancel) {
    // A pick box size of 5 is not among the sizes the list normally offers, so the list has to
    // show it in its place between 4 and 6, and OK must not replace it by a neighbour.
    Put(userPath_, "[Select]\nMaxPickSize=7\nMaxSelectSize=25\nPickBoxSize=5\nSelectTransparency=40\n");
    std::vector<double> levels;
    int redraws = 0;
    SelectPrefsHooks hooks;
    // Each percent handed to the drawing layer is recorded, so the last entry is the transparency
    // in force: 70 while the slider is dragged, and 40 again after Cancel.
    hooks.setSelectTransparencyPercent = [&](double percent) { levels.push_back(percent); };
    hooks.redrawView = [&] { ++redraws; };
    PREFS_SetSelectHooks(hooks);
    ASSERT_EQ(PREFS_Init(), 1);
    std::vector<std::string> picks;
    int32_t weights = 0;
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  auto* page = PageOf<kelSelectPrefsPage>(d, "Select");
                  EXPECT_NE(page, nullptr);
                  if (page == nullptr)
                      return KEL_ID_CANCEL;
                  auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(SELPAGE_PICK_SIZE));
                  for (int32_t i = 0; i < list->GetCount(); ++i) {
                      char text[16] = {};
                      list->GetItemText(i, text, sizeof text);
                      picks.emplace_back(text);
                  }
                  weights =
                      dynamic_cast<kelDropDownControl*>(d->FindControl(SELPAGE_SELECT_SIZE))->GetCount();
                  // The event imitates a drag of the slider and carries its value. 0 is shown as
                  // the word "Off" and 70 as a plain number, and each of the two drags redraws the
                  // view once, hence the count of 2.
                  kelEventSlider moved(KEL_SLIDER_VALDRAG);
                  moved.value = 0.0;
                  page->Notify(SELPAGE_TRANSPARENCY, &moved);
                  EXPECT_EQ(Text(d, SELPAGE_TRANSPARENCY_TEXT), "Off");
                  moved.value = 70.0;
                  page->Notify(SELPAGE_TRANSPARENCY, &moved);
                  EXPECT_EQ(Text(d, SELPAGE_TRANSPARENCY_TEXT), "70");
                  EXPECT_EQ(levels.back(), 70.0) << "the drawing layer takes the slider at once";
                  EXPECT_EQ(redraws, 2);
                  return KEL_ID_CANCEL;
              }}),
              0);
    EXPECT_EQ(picks, (std::vector<std::string>{"2", "4", "5", "6"}))
        << "the stored 5 is shown among the offered";
    EXPECT_EQ(weights, 11) << "0 to 10";
    EXPECT_EQ(levels.back(), 40.0) << "Cancel put the group's transparency back";
    EXPECT_EQ(gPrefsMgr->select->PickBoxSize, 5);
    EXPECT_EQ(Run({[&](kelPrefsDlgC*) { return KEL_ID_OK; }}), 1);
    EXPECT_EQ(gPrefsMgr->select->PickBoxSize, 5)
        << "OK without a choice keeps a size the list does not offer";
    PREFS_SetSelectHooks(SelectPrefsHooks{});
}

TEST_F(PrefsDialog, TheGridPageHoldsCountsAndDivisionsAndRefusesWordsUntilCancel) {
    // The page shows divisions and not the snap distance: a grid spacing of 2 with a snap of 0.5
    // gives 2 / 0.5 = 4.
    Put(userPath_, "[Grid]\nGridDX=2\nSnapDX=0.5\n");
    ASSERT_EQ(PREFS_Init(), 1);
    CountingBeep beep;
    beep_SetPort(&beep);
    std::string shownX, shownY;
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                       EXPECT_NE(PageOf<kelGridPrefsPage>(d, "Grid"), nullptr);
                       EXPECT_EQ(Text(d, GRIDPAGE_DIVISIONS_X), "4");
                       // Four values outside their ranges go in together. The sizes are held to
                       // 1..9999, so 12000 becomes 9999 and 0 becomes 1, and both division counts
                       // end with the snap equal to the grid spacing.
                       d->SetItemText(GRIDPAGE_SIZE_X, "12000");
                       d->SetItemText(GRIDPAGE_SIZE_Y, "0");
                       d->SetItemText(GRIDPAGE_DIVISIONS_X, "0");
                       d->SetItemText(GRIDPAGE_DIVISIONS_Y, "-1");
                       return PREFSDLG_APPLY;
                   },
                   [&](kelPrefsDlgC* d) {
                       shownX = Text(d, GRIDPAGE_SIZE_X);
                       shownY = Text(d, GRIDPAGE_SIZE_Y);
                       d->SetItemText(GRIDPAGE_GRID_DX, "wide");
                       d->SetItemText(GRIDPAGE_SIZE_X, "7");
                       return KEL_ID_CANCEL;
                   }}),
              0);
    // A reference to the live settings, so the checks after the second Run read the values as they
    // are by then.
    const kelGridPrefsGroup::Settings& s = gPrefsMgr->grid->current;
    EXPECT_EQ(shownX, "9999");
    EXPECT_EQ(shownY, "1");
    EXPECT_EQ(s.SizeX, 9999);
    EXPECT_EQ(s.SizeY, 1);
    EXPECT_DOUBLE_EQ(s.SnapDX, s.GridDX) << "0 divisions snap at the grid";
    EXPECT_DOUBLE_EQ(s.SnapDY, s.GridDY) << "-1 division is held to 1, not 65,535";
    EXPECT_DOUBLE_EQ(s.GridDX, 2.0);
    EXPECT_EQ(beep.beeps, 0) << "Cancel stored nothing, so nothing was refused";
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  // The same word as before, now followed by OK: this time the field is read,
                  // refused with one beep, and the spacing stays at 2.
                  d->SetItemText(GRIDPAGE_GRID_DX, "wide");
                  return KEL_ID_OK;
              }}),
              1);
    EXPECT_DOUBLE_EQ(s.GridDX, 2.0) << "words changed the spacing";
    EXPECT_EQ(beep.beeps, 1);
    beep_SetPort(nullptr);
}

// The Pathes page: the custom field and its browse button enabled only
// with the custom choice, the browse button filling the field from the
// folder chooser, a typed name that is no folder refused on OK with a
// message, and Cancel returning to the stored settings.
TEST_F(PrefsDialog, ThePathesPageEnablesTheCustomFolderByItsChoiceAndKeepsOnlyAFolder) {
    ASSERT_EQ(PREFS_Init(), 1);
    std::vector<std::string> messages;
    FileManagerServices services;
    // Messages are collected instead of shown, since a real message box would wait for a user. The
    // services that were set before are kept and put back at the end.
    services.messageBox = [&](const std::string& text, const std::string&, int) { messages.push_back(text); };
    const FileManagerServices previous = FILE_SetServices(services);
    const std::string chosen = dir_.file("cad");
    std::filesystem::create_directories(chosen);
    // The chooser answers with the folder at once and opens no window. It refers to the local
    // string, so it is removed before the test ends.
    PATHESPAGE_SetFolderChooser([&](kelDialog*) { return chosen; });
    auto enabled = [](kelDialog* d, int32_t id) {
        return IsWindowEnabled(d->FindControl(id)->GetHwnd()) != 0;
    };
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                       EXPECT_NE(PageOf<kelPathesPrefsPage>(d, "Pathes"), nullptr);
                       EXPECT_TRUE(Checked(d, PATHESPAGE_NETWORK_RADIO));
                       EXPECT_FALSE(Checked(d, PATHESPAGE_CUSTOM_RADIO));
                       EXPECT_FALSE(enabled(d, PATHESPAGE_CUSTOM));
                       EXPECT_FALSE(enabled(d, PATHESPAGE_BROWSE));
                       return PATHESPAGE_CUSTOM_RADIO;
                   },
                   [&](kelPrefsDlgC* d) {
                       EXPECT_TRUE(Checked(d, PATHESPAGE_CUSTOM_RADIO));
                       EXPECT_FALSE(Checked(d, PATHESPAGE_NETWORK_RADIO));
                       EXPECT_TRUE(enabled(d, PATHESPAGE_CUSTOM));
                       EXPECT_TRUE(enabled(d, PATHESPAGE_BROWSE));
                       return PATHESPAGE_BROWSE;
                   },
                   [&](kelPrefsDlgC* d) {
                       // Read through 512 bytes and not with Text, whose 64 could cut off the path
                       // of a temporary folder.
                       char text[512] = {};
                       d->GetItemText(PATHESPAGE_CUSTOM, text, sizeof text);
                       EXPECT_EQ(std::string(text), chosen + "/")
                           << "the chosen folder with its trailing '/'";
                       return KEL_ID_OK;
                   }}),
              1);
    kelPathesPrefsGroup* pathes = gPrefsMgr->pathes;
    ASSERT_NE(pathes, nullptr);
    EXPECT_EQ(pathes->Custom, chosen + "/");
    EXPECT_EQ(pathes->CustomIsChecked, 1);
    EXPECT_EQ(PATHES_CustomFolder(), chosen + "/");
    EXPECT_TRUE(messages.empty());

    // A file typed as the folder: a message on OK, the stored folder kept.
    const std::string file = dir_.file("notes.txt");
    WriteFileBytes(file, "x");
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                  PageOf<kelPathesPrefsPage>(d, "Pathes");
                  // notes.txt exists but is a file, so this shows that mere existence is not
                  // enough. OK still returns 1: the message is the one sign of the refusal.
                  d->SetItemText(PATHESPAGE_CUSTOM, file.c_str());
                  return KEL_ID_OK;
              }}),
              1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(pathes->Custom, chosen + "/");

    // The network choice and Cancel: the stored settings stay.
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                       PageOf<kelPathesPrefsPage>(d, "Pathes");
                       EXPECT_TRUE(Checked(d, PATHESPAGE_CUSTOM_RADIO));
                       EXPECT_TRUE(enabled(d, PATHESPAGE_NETWORK_RADIO));
                       // 0 clicks nothing, so this step just brings the page up and checks it, and
                       // the click on the network choice comes in a tick of its own.
                       return 0;
                   },
                   [&](kelPrefsDlgC*) { return PATHESPAGE_NETWORK_RADIO; },
                   [&](kelPrefsDlgC* d) {
                       EXPECT_TRUE(Checked(d, PATHESPAGE_NETWORK_RADIO));
                       EXPECT_FALSE(Checked(d, PATHESPAGE_CUSTOM_RADIO));
                       EXPECT_FALSE(enabled(d, PATHESPAGE_CUSTOM));
                       return KEL_ID_CANCEL;
                   }}),
              0);
    EXPECT_EQ(pathes->CustomIsChecked, 1);

    // A copy to the custom folder with the network choice on the page fails
    // its check: a message, nothing stored, the page back at the stored settings.
    messages.clear();
    EXPECT_EQ(Run({[&](kelPrefsDlgC* d) {
                       PageOf<kelPathesPrefsPage>(d, "Pathes");
                       return 0;
                   },
                   [&](kelPrefsDlgC*) { return PATHESPAGE_NETWORK_RADIO; },
                   [&](kelPrefsDlgC* d) {
                       // Entry 1 is the custom folder, while the radio in force on the page is now
                       // the network one. This is the mismatch that the copy button has to refuse.
                       Choose(d, PATHESPAGE_DESTINATION, 1);
                       EXPECT_TRUE(enabled(d, PATHESPAGE_COPY));
                       return 0;
                   },
                   [&](kelPrefsDlgC*) { return PATHESPAGE_COPY; },
                   [&](kelPrefsDlgC* d) {
                       // The list was emptied before this Run, so the one message comes from the
                       // refused copy.
                       EXPECT_EQ(messages.size(), 1u);
                       EXPECT_TRUE(Checked(d, PATHESPAGE_CUSTOM_RADIO)) << "the stored choice shows again";
                       EXPECT_TRUE(enabled(d, PATHESPAGE_COPY));
                       return KEL_ID_CANCEL;
                   }}),
              0);
    EXPECT_EQ(pathes->CustomIsChecked, 1);
    // The destination chosen on the page was not stored either: the group still holds entry 0.
    EXPECT_EQ(pathes->CurItemIndexSecondCB, 0);
    PATHESPAGE_SetFolderChooser(nullptr);
    FILE_SetServices(previous);
}

}  // namespace
}  // namespace torvex::test
