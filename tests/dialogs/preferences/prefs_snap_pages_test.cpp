// The Drafting Assistant, Localization and Space Mouse pages in the
// preferences dialog, run modally on the event getter and answered by clicks
// (Qt offscreen), over settings files and the program's texts in a temporary
// folder: typed angle lists and an out-of-range percentage with its message,
// the snap data made again once per OK, an unreadable field kept with a
// beep; the language of the next start chosen on the page and read by the
// string table when it starts again (a second language file as the
// fixture), an unknown one reported and passed over; the decimal comma in
// force at once; a typed sensitivity above the slider's end kept as typed,
// the slider moving the field, and Save handing on only what changed; the
// Skins page listing the skin files, Cancel leaving the skin and its
// pictures alone, OK changing the skin, the pictures and the saved keys.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/dialogs/preferences/prefs_dialog.h"
#include "modeling/dialogs/preferences/prefs_draftasstpage.h"
#include "modeling/dialogs/preferences/prefs_localpage.h"
#include "modeling/dialogs/preferences/prefs_skinspage.h"
#include "modeling/dialogs/preferences/prefs_spacemousepage.h"
#include "modeling/dialogs/preferences/prefs_unitspage.h"
#include "modeling/ports/beep_port.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winwindow.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

// Stands in for the program's beep and counts the calls, so a test can check how many beeps an
// action caused. The fixture's TearDown takes it out of the port again, as the port is given a
// pointer to a fixture member.
class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// Writes each call down as text in the order it came. The three sensitivities carry their value in
// std::to_string form, six decimals, so 1.5 becomes "orbit 1.500000"; the invert switches leave
// just a name, without the value passed.
class RecordingInput : public SpaceMousePrefsTarget {
  public:
    void SetEnabled(bool on) override { calls.push_back(std::string("enabled ") + (on ? "1" : "0")); }
    void SetInvertRotation(bool) override { calls.push_back("rotation"); }
    void SetInvertZoom(bool) override { calls.push_back("zoom"); }
    void SetInvertXPan(bool) override { calls.push_back("xpan"); }
    void SetInvertYPan(bool) override { calls.push_back("ypan"); }
    void SetOrbitalSensitivity(double v) override { calls.push_back("orbit " + std::to_string(v)); }
    void SetPanSensitivity(double v) override { calls.push_back("pan " + std::to_string(v)); }
    void SetZoomSensitivity(double v) override { calls.push_back("zoomspeed " + std::to_string(v)); }
    void Open() override { calls.push_back("open"); }
    void Close() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// Gives each test its own folder tree, string table and preferences, and drives the modal dialog
// from a chain of timer shots. A test hands its steps to Run and then checks the members the pages
// wrote to, or the settings file read back.
class SnapPages : public DialogTest {
  protected:
    // The order matters: the folder roots and text files are in place before IString_Init reads
    // them, and the driver, input source and beep port are set before PREFS_Init starts the
    // preferences.
    void SetUp() override {
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        share_ = dir_.file("share");
        WriteProgramTexts(share_, std::string(TORVEX_SOURCE_ROOT) + "/data");
        ASSERT_EQ(IString_Init(), 1);
        DialogTest::SetUp();
        prefsdlg_RegisterPages();
        // Built just to ask where the preference groups keep their settings file; the tests read
        // and write that file through userPath_.
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        userPath_ = probe.GetIniPath();
        DraftAsstDriver driver;
        // The page works on state_ instead of a real drafting assistant: get hands out a copy, set
        // overwrites it, and each request to refresh the snap data is counted.
        driver.get = [this] { return state_; };
        driver.set = [this](const DraftAsstValues& v) { state_ = v; };
        driver.refreshAllSnapData = [this] { ++refreshes_; };
        PREFS_SetDraftAsstDriver(driver);
        PREFS_SetSpaceMouseSource([this] { return &input_; });
        beep_SetPort(&beep_);
        ASSERT_EQ(PREFS_Init(), 1);
    }
    // Ends the preferences while the port, input and driver are still installed, then removes
    // them, since they point into this fixture. The settings files are flushed before the folder
    // roots go.
    void TearDown() override {
        PREFS_Shutdown();
        beep_SetPort(nullptr);
        PREFS_SetSpaceMouseSource(nullptr);
        PREFS_SetDraftAsstDriver(DraftAsstDriver{});
        prefsdlg_UnregisterPages();
        IniFile_FlushAll();
        DialogTest::TearDown();
        IString_Term();
        roots_.reset();
    }

    // Runs the dialog on the page; each step sees the open dialog and may end
    // with a click on a button (0: none). A message box that opens meanwhile
    // is read and closed with OK.
    using Step = std::function<int32_t(kelPrefsDlgC*)>;
    // The first tick is queued before prefsdlg_Run, because that call returns after the dialog has
    // closed. Returns 1 after OK and 0 after Cancel. The last step has to name a button that
    // closes the dialog, since no step is left to do it afterwards.
    int16_t Run(const char* page, std::vector<Step> steps) {
        steps_ = std::move(steps);
        page_ = page;
        Tick();
        return prefsdlg_Run(*gPrefsMgr);
    }
    // One shot handles one thing, a message box, a wait or a step, and queues the next shot
    // itself. The chain ends at the first shot that finds no message box and no steps left.
    void Tick() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            // Looked for before the dialog, because a box lies modally over it: the next step has
            // to wait until the box is answered. The text is kept before accept closes it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages_.push_back(box->text().toStdString());
                box->accept();
                Tick();
                return;
            }
            kelPrefsDlgC* d = OpenDialog();
            // While the dialog is not open yet, the shots go on as long as steps remain.
            if (d == nullptr || steps_.empty()) {
                if (!steps_.empty())
                    Tick();
                return;
            }
            // Done once per Run: the name is cleared, so later steps stay on the page the first
            // one opened.
            if (!page_.empty()) {
                EXPECT_TRUE(d->PageList()->SelectPageByTitle(page_.c_str())) << page_;
                page_.clear();
            }
            // Copied before the erase, which would destroy the function a reference pointed to.
            const Step step = steps_.front();
            steps_.erase(steps_.begin());
            const int32_t button = step(d);
            // The next tick first: a click may open a message box and wait in it.
            Tick();
            if (button != 0)
                QTest::mouseClick(qwin_Widget(d->FindControl(button)->GetHwnd()), Qt::LeftButton,
                                  Qt::NoModifier, QPoint(4, 4));
        });
    }
    // Searches from the end of the list, so the entry added last wins if two preference dialogs
    // are in it.
    static kelPrefsDlgC* OpenDialog() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
            if (auto* d = dynamic_cast<kelPrefsDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
                return d;
        return nullptr;
    }
    static std::string Text(kelDialog* d, int32_t id) {
        char text[128] = {};
        d->GetItemText(id, text, sizeof text);
        return text;
    }
    static std::string Entry(const std::string& path, const char* section, const char* key) {
        IniFile_FlushAll();
        return IniFile(path, false).GetText(section, key, "<none>");
    }
    // Takes the first count entries; what lies behind them in the fixed array is not part of the
    // list.
    static std::vector<double> Angles(const PrefsAngleList& list) {
        return {list.angles.begin(), list.angles.begin() + list.count};
    }

    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::string share_, userPath_, page_;
    DraftAsstValues state_;
    int refreshes_ = 0;
    RecordingInput input_;
    CountingBeep beep_;
    std::vector<Step> steps_;
    // Run adds to this list without emptying it, so a test that runs the dialog in a loop clears
    // it itself.
    std::vector<std::string> messages_;
    // Context object of the timer shots: Qt drops a pending shot when it is destroyed. Declared
    // last, it goes first, before the members the shots use.
    QObject timerOwner_;
};

TEST_F(SnapPages, TheDraftingAssistantPageStoresTypedListsAndHoldsThePercentageToItsBounds) {
    struct Case {
        const char* percent;
        double stored;
        uint32_t detail;  // the message's second text, 0 for none
    };
    // The field takes per cent, the state holds a fraction: "25" becomes 0.25, while "-5" is held
    // at 0.0 and "150" at 1.0, each of these two with a message.
    const Case cases[] = {{"-5", 0.0, 7236}, {"150", 1.0, 7237}, {"25", 0.25, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        messages_.clear();
        refreshes_ = 0;
        std::vector<std::string> shown;
        const int16_t result = Run(
            "Drafting Assistant", {[&](kelPrefsDlgC* d) {
                // Read before anything is typed, so these are the texts the page itself put into
                // the fields.
                shown = {Text(d, DRAFTPAGE_HITRADIUS), Text(d, DRAFTPAGE_ALIGN), Text(d, DRAFTPAGE_CREATION)};
                // Typed without degree marks, although the page shows them; both forms have to be
                // readable.
                d->SetItemText(DRAFTPAGE_ALIGN, "30;60");
                d->SetItemText(DRAFTPAGE_HITRADIUS, "5");
                d->SetItemText(DRAFTPAGE_PERCENT, c.percent);
                return KEL_ID_OK;
            }});
        // A percentage out of range does not keep the dialog open: it is corrected, the message is
        // answered, and the same click on OK still ends with 1.
        EXPECT_EQ(result, 1);
        // \xB0 is the degree sign as a single byte, as in Latin-1, not its two-byte UTF-8 form.
        EXPECT_EQ(shown, (std::vector<std::string>{"12", "0\xB0;90\xB0", "45\xB0;-45\xB0"}))
            << "degrees marked";
        EXPECT_EQ(Angles(state_.align), (std::vector<double>{30.0, 60.0}));
        EXPECT_EQ(state_.hitRadius, 5);
        EXPECT_DOUBLE_EQ(state_.percentPoint, c.stored);
        // Three fields were changed, yet one refresh is expected, not one per field.
        EXPECT_EQ(refreshes_, 1) << "the snap data is made again once per OK";
        if (c.detail != 0) {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_NE(messages_[0].find(IString_Text(c.detail)), std::string::npos) << messages_[0];
            EXPECT_NE(messages_[0].find(IString_Text(7235)), std::string::npos) << messages_[0];
        } else {
            EXPECT_TRUE(messages_.empty());
        }
        IniFile_FlushAll();
        // The file keeps per cent, not the fraction: 0.25 in the state is written as 25.
        EXPECT_DOUBLE_EQ(IniFile(userPath_, false).GetDFLOAT(PREFS_DRAFTASST_SECTION, "PercentPoint", 0),
                         c.stored * 100.0);
        // Shown back at its start for the next case.
        state_ = DraftAsstValues{};
        // The group keeps its own copy beside the driver's state, so both go back to the defaults;
        // the next case then expects the same texts in the fields.
        gPrefsMgr->draftAsst->saved = DraftAsstValues{};
    }
}

// Takes two steps: Apply leaves the dialog open, so the second step can read what the field shows
// afterwards. Cancel then gives 0, but what Apply stored stays.
TEST_F(SnapPages, AFieldThatDoesNotReadKeepsItsValueAndBeepsAndElevenAnglesKeepTen) {
    state_.percentPoint = 0.4;
    std::string percentAfter;
    const int16_t result =
        Run("Drafting Assistant", {
                                      [&](kelPrefsDlgC* d) {
                                          d->SetItemText(DRAFTPAGE_PERCENT, "lots");
                                          d->SetItemText(DRAFTPAGE_CREATION, "1;2;3;4;5;6;7;8;9;10;11");
                                          // The first angle is readable and the second is not. The
                                          // whole list is refused, so the state keeps 0 and 90
                                          // rather than taking 15 alone.
                                          d->SetItemText(DRAFTPAGE_ALIGN, "15;(");
                                          return PREFSDLG_APPLY;
                                      },
                                      [&](kelPrefsDlgC* d) {
                                          percentAfter = Text(d, DRAFTPAGE_PERCENT);
                                          return KEL_ID_CANCEL;
                                      },
                                  });
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(state_.percentPoint, 0.4);
    // One beep for the whole Apply, though both the percentage and the align list failed to read.
    EXPECT_EQ(beep_.beeps, 1);
    EXPECT_EQ(Angles(state_.align), (std::vector<double>{0.0, 90.0})) << "an unreadable list is kept";
    EXPECT_EQ(Angles(state_.creation), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], IString_Text(7238));
    // The unreadable word is replaced by the value kept: 0.4 is shown as 40.0, with one decimal.
    EXPECT_EQ(percentAfter, "40.0");
}

TEST_F(SnapPages, TheLanguageChosenIsReadAtTheNextStartAndTheCommaAppliesAtOnce) {
    // A second language: the program's texts under another name.
    std::vector<std::string> texts = MasterTexts(std::string(TORVEX_SOURCE_ROOT) + "/data");
    // Text numbers start at 1 and the vector at 0, hence the minus one. This single altered text
    // later proves which file was read.
    texts[PREFS_DRAFTASST_TITLE_TEXT - 1] = "Zeichenhilfe";
    WriteFileBytes(share_ + "/Strings/win/Strings_German.lng", NumberedLanguageFile(texts));
    PREFS_Init();  // the language list is made again with German in it
    std::vector<std::string> listed;
    const int16_t result =
        Run("Localization", {[&](kelPrefsDlgC* d) {
                auto* list = dynamic_cast<kelDropDownControl*>(d->FindControl(LOCALPAGE_LANGUAGE));
                char entry[64];
                for (int32_t i = 0; i < list->GetCount(); ++i)
                    if (list->GetItemText(i, entry, sizeof entry))
                        listed.emplace_back(entry);
                EXPECT_TRUE(list->SelectString("German"));
                dynamic_cast<kelCheckBtnControl*>(d->FindControl(LOCALPAGE_COMMA))->SetCheck(1);
                return KEL_ID_OK;
            }});
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0], "Auto");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "German"), listed.end());
    char shown[32];
    EXPECT_STREQ(TXT_FormatNumber(1.5, shown, sizeof shown, true, 1), "1,5")
        << "the comma is in force at once";
    EXPECT_EQ(IString_GetCurrentLanguage(), "English USA") << "the language waits for the next start";
    // The choice waits under its own key in the string table's settings file, not in the user's
    // preferences file.
    EXPECT_EQ(Entry(kelLocalPrefsGroup::StringsFilePath(), "IString", "Language_new"), "German");

    // Plays a program restart within one process. The preferences are not started again here, so
    // PREFS_Shutdown has to bear the second call made by TearDown.
    PREFS_Shutdown();
    IString_Term();
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(IString_GetCurrentLanguage(), "German");
    EXPECT_EQ(IString_Text(PREFS_DRAFTASST_TITLE_TEXT), "Zeichenhilfe");

    // A name no language file has keeps the default language and says why.
    {
        IniFile strings(kelLocalPrefsGroup::StringsFilePath(), true);
        strings.WriteString("IString", "Language_new", "Klingon");
    }
    IniFile_FlushAll();
    IString_Term();
    // Set up before the string table starts, since the complaint is written during IString_Init.
    LogCapture log;
    ASSERT_EQ(IString_Init(), 1);
    EXPECT_EQ(IString_GetCurrentLanguage(), "English USA");
    EXPECT_TRUE(log.Contains("Klingon")) << log.Text();
}

TEST_F(SnapPages, ASensitivityTypedAboveTheSliderIsKeptAndTheSliderMovesItsField) {
    // Drops whatever the start of the preferences recorded, so the list compared below holds just
    // this dialog's calls.
    input_.calls.clear();
    double sliderAfterTyping = -1, orbitSlider = -1;
    std::string fieldAfterTyping, panField;
    const int16_t result = Run(
        "Space Mouse",
        {
            [&](kelPrefsDlgC* d) {
                // The slider ends at 1.0 and moves there. If that movement were written back, the
                // field would lose the typed 1.5.
                d->SetItemText(SMPAGE_ORBIT_FIELD, "1.5");
                dynamic_cast<kelSliderControl*>(d->FindControl(SMPAGE_ORBIT_SLIDER))
                    ->GetValue(&sliderAfterTyping);
                fieldAfterTyping = Text(d, SMPAGE_ORBIT_FIELD);
                // The event is made by hand and given to the dialog as if the pan slider had sent
                // it. The field then shows 0.35 with three decimals.
                kelEventSlider moved(KEL_SLIDER_VALCHANGE);
                moved.value = 0.35;
                d->HandleEvent(SMPAGE_PAN_SLIDER, &moved);
                panField = Text(d, SMPAGE_PAN_FIELD);
                dynamic_cast<kelSliderControl*>(d->FindControl(SMPAGE_ORBIT_SLIDER))->GetValue(&orbitSlider);
                return KEL_ID_OK;
            },
        });
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(sliderAfterTyping, 1.0) << "the slider stops at its end";
    EXPECT_EQ(fieldAfterTyping, "1.5") << "the slider's echo rewrote the field";
    EXPECT_EQ(panField, "0.350");
    EXPECT_DOUBLE_EQ(gPrefsMgr->spaceMouse->current.OrbitalSensitivity, 1.5);
    EXPECT_DOUBLE_EQ(gPrefsMgr->spaceMouse->current.PanSensitivity, 0.35);
    EXPECT_EQ(input_.calls, (std::vector<std::string>{"orbit 1.500000", "pan 0.350000"}))
        << "only what changed is handed on, and nothing is opened";
    IniFile_FlushAll();
    EXPECT_DOUBLE_EQ(IniFile(userPath_, false).GetDFLOAT(PREFS_SPACEMOUSE_SECTION, "OrbitalSensitivity", 0),
                     1.5);
}

TEST_F(SnapPages, TheSkinsPageListsTheSkinFilesAndOnlyOkChangesTheSkinAndItsPictures) {
    // SetUp has already started the preferences. They are ended and flushed before the user file
    // is written by hand, so that no earlier value overwrites it and the next PREFS_Init reads the
    // new content.
    PREFS_Shutdown();
    IniFile_FlushAll();
    // All three files get the same content, so the name alone can keep Notes.txt off the list.
    // Green is written before Blue to show that the list is sorted.
    for (const char* name : {"Green.ini", "Blue.ini", "Notes.txt"}) {
        const std::filesystem::path path = FILE_GetFolderPathEx(FOLDERID_SKINS, name);
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path.string(),
                       "[Main options]\nTLB_ITEM_HORZ.Enable=TRUE\n[TLB_ITEM_HORZ]\nSkinType=1\n");
    }
    WriteFileBytes(userPath_, "[Skins]\nSkinName=Blue\nIconsName=Modern\n");
    int clears = 0, redraws = 0;
    SkinPrefsHooks hooks;
    // The hooks count in local variables held by reference, which is why they are replaced by
    // empty ones at the end of the test.
    hooks.clearPictureCache = [&] { ++clears; };
    hooks.redrawAll = [&] { ++redraws; };
    PREFS_SetSkinHooks(hooks);
    ASSERT_EQ(PREFS_Init(), 1);
    kelSkinPrefsGroup& skins = *gPrefsMgr->skins;
    ASSERT_EQ(skins.SkinName(), "Blue");
    const auto list = [](kelPrefsDlgC* d, int32_t id) {
        return dynamic_cast<kelDropDownControl*>(d->FindControl(id));
    };
    std::vector<std::string> entries;
    std::string shownSkin, shownIcons;
    EXPECT_EQ(Run("Skins", {[&](kelPrefsDlgC* d) {
                      kelDropDownControl* names = list(d, SKINPAGE_SKINS);
                      char text[64] = {};
                      for (int32_t i = 0; names != nullptr && i < names->GetCount(); ++i)
                          if (names->GetItemText(i, text, sizeof text))
                              entries.emplace_back(text);
                      names->GetSelText(text, sizeof text);
                      shownSkin = text;
                      list(d, SKINPAGE_ICONS)->GetSelText(text, sizeof text);
                      shownIcons = text;
                      names->SelectString("Green");
                      list(d, SKINPAGE_ICONS)->SelectString("Classic");
                      dynamic_cast<kelCheckBtnControl*>(d->FindControl(SKINPAGE_PRESS_EFFECT))->SetCheck(1);
                      return KEL_ID_CANCEL;
                  }}),
              0);
    EXPECT_EQ(entries, (std::vector<std::string>{"None", "Blue", "Green"})) << "only the skin files, sorted";
    EXPECT_EQ(shownSkin, "Blue");
    EXPECT_EQ(shownIcons, "Modern");
    EXPECT_EQ(skins.SkinName(), "Blue") << "Cancel changed the skin";
    EXPECT_EQ(skins.IconsName(), "Modern");
    EXPECT_EQ(skins.PressEffect, 0);
    EXPECT_EQ(clears, 0) << "Cancel emptied the pictures";
    EXPECT_EQ(Entry(userPath_, "Skins", "SkinName"), "Blue");

    // OK: the other skin, its pictures made afresh, the choice saved.
    EXPECT_EQ(Run("Skins", {[&](kelPrefsDlgC* d) {
                      list(d, SKINPAGE_SKINS)->SelectString("Green");
                      return KEL_ID_OK;
                  }}),
              1);
    EXPECT_EQ(skins.SkinName(), "Green");
    EXPECT_EQ(clears, 1);
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(Entry(userPath_, "Skins", "SkinName"), "Green");
    // Still Modern: the Classic picked in the cancelled run has left no trace, and this run did
    // not touch the icons.
    EXPECT_EQ(Entry(userPath_, "Skins", "IconsName"), "Modern");

    // "None" and the press effect: plain pictures again, the switch saved.
    clears = redraws = 0;
    EXPECT_EQ(Run("Skins", {[&](kelPrefsDlgC* d) {
                      list(d, SKINPAGE_SKINS)->SelectString("None");
                      dynamic_cast<kelCheckBtnControl*>(d->FindControl(SKINPAGE_PRESS_EFFECT))->SetCheck(1);
                      return KEL_ID_OK;
                  }}),
              1);
    EXPECT_EQ(skins.SkinName(), "None");
    // Both skin files switch this element on, so 0 shows that "None" takes back what the skin
    // before it had enabled.
    EXPECT_EQ(skins.IsElementEnabled(SKIN_TLB_ITEM_HORZ), 0);
    EXPECT_EQ(skins.PressEffect, 1);
    EXPECT_GE(clears, 1);
    EXPECT_EQ(Entry(userPath_, "Skins", "SkinName"), "None");
    EXPECT_EQ(Entry(userPath_, "Skins", "PressEffect"), "TRUE");
    PREFS_SetSkinHooks(SkinPrefsHooks{});
}

}  // namespace
}  // namespace torvex::test
