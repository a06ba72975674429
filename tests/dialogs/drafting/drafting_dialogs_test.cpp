// The Arrow Sizes and Standards Settings dialogs, the Snap Filters window and
// the construction line's geometry, answered by typing and clicks as their
// user would (Qt offscreen, the program's English texts): the arrowhead shown
// five ways and kept consistent while typing, mixed values blank, Cancel
// giving the pen back field for field; standards saved, replaced, refused and
// deleted in a temporary "StdDimen.ini" with untouched values kept exactly;
// the filter boxes mirroring the snap state both ways and the window's modes;
// the line's place for angles, offsets and a moved work plane.
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/drafting/ArrowSize.h"
#include "modeling/dialogs/drafting/ConstLine.h"
#include "modeling/dialogs/drafting/DimensionStd.h"
#include "modeling/dialogs/drafting/DraftAsstFilters.h"
#include "modeling/snap/scdata.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winconst.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Answers dialogs as a user would and checks the pens, snap state and dimension standards behind
// them. A modal dialog blocks the test that runs it, so WithSteps() queues callbacks and a timer
// hands each one to the dialog of its name once OpenDialog() finds it open. Message boxes go to
// Answer(), which takes replies from g_answers and keeps what was said in g_said; both are cleared
// for each test. The snap filter window does not block, so its tests compare it with gSCData
// directly. The construction line test calls the geometry with no window.
kelDialog* OpenDialog(const char* name) {
    for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
        kelDialog* d = gDialogList.GetAt(i);
        char buffer[80] = {};
        // Dialogs that are closed but still in the list are passed over. As the search starts from
        // the end, the later entry wins when two open dialogs share a name.
        if (d != nullptr && d->IsOpen() && std::string(d->GetName(buffer, sizeof buffer)) == name)
            return d;
    }
    return nullptr;
}

std::string Text(kelDialog& d, int32_t id) {
    char text[128] = {};
    d.GetItemText(id, text, sizeof text);
    return text;
}

double Number(kelDialog& d, int32_t id) {
    // std::stod throws on a blank field, so this is for fields known to hold a number; fields that
    // may be blank are read with Text().
    return std::stod(Text(d, id));
}

// Message boxes answered from a queue of answers (Yes when it runs out), their
// texts and captions kept.
struct Said {
    std::string text;
    std::string caption;
};
// These are globals because the message box handler is a plain function, which has no access to
// the fixture.
std::vector<Said> g_said;
std::deque<int> g_answers;

int Answer(HWND, const char* text, const char* caption, UINT) {
    // A null text or caption is kept as an empty string, since a std::string must not be built
    // from a null pointer.
    g_said.push_back({text != nullptr ? text : "", caption != nullptr ? caption : ""});
    if (g_answers.empty())
        return IDYES;
    // Each box uses up one answer. A test that wants No has to queue IDNO before the push that
    // raises the box, because the box is answered inside that push.
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

class DraftingDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        IString_Term();
        WriteEnglishTexts(dir_.file("share"), NumberedLanguageFile(MasterTexts(TORVEX_SOURCE_DIR "/data")));
        ASSERT_EQ(IString_Init(), 1);
        // The lists outlive a test, so leftovers from an earlier one would upset the counts and
        // the answers.
        g_said.clear();
        g_answers.clear();
        win_SetMessageBoxHandler(&Answer);
    }
    void TearDown() override {
        win_SetMessageBoxHandler(nullptr);
        DialogUserFixture::TearDown();
    }
    // Runs `run` with the steps played once the named dialog is open; each
    // step runs on the dialog found open at its turn (so a step may answer a
    // dialog the previous one opened).
    template <typename Run>
    auto WithSteps(std::vector<std::pair<const char*, std::function<void(kelDialog&)>>> steps, Run run) {
        // The steps are stored and the first timer is armed before run() is called. run() does not
        // return until its dialog closes, and it is the dialog's event loop that fires the timer.
        steps_ = std::move(steps);
        Next();
        return run();
    }
    void Next() {
        // timerOwner_ is the timer's context object: when the fixture is destroyed Qt drops a
        // pending shot, so the lambda cannot run with a dead `this`.
        QTimer::singleShot(5, &timerOwner_, [this] {
            if (steps_.empty())
                return;
            kelDialog* d = OpenDialog(steps_.front().first);
            // The dialog is not open yet, so the same step is tried again 5 ms later. There is no
            // limit to this, so a step must name a dialog that does open.
            if (d == nullptr) {
                Next();
                return;
            }
            // The step is taken off the queue before it runs, because it may not return for a
            // while. A push of Save As, for example, opens "Input String" and waits there; the
            // next timer fires inside that wait and must find the "Input String" step at the
            // front.
            auto step = std::move(steps_.front().second);
            steps_.erase(steps_.begin());
            // The next step waits for its dialog while this one may open it.
            Next();
            step(*d);
        });
    }
    static void Tick(kelDialog& d, int32_t id) {
        QWidget* box = qwin_Widget(d.FindControl(id)->GetHwnd());
        // The click lands 6 pixels from the left edge at half height, on the box and not on the
        // blank space a wide control may have. The input is flushed so that the caller can check
        // the result at once.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        win_FlushInput();
    }
    static bool IsChecked(kelDialog& d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        // Also false when the id belongs to no check box, so false alone does not prove that the
        // box is there.
        return box != nullptr && box->IsChecked();
    }

    std::vector<std::pair<const char*, std::function<void(kelDialog&)>>> steps_;
    QObject timerOwner_;
};

// ---- Arrow Sizes ----

TEST_F(DraftingDialogs, ArrowSizesShowOneTriangleFiveWaysAndFollowEveryField) {
    LineFont pen;  // length 0.25, width 0.1
    std::vector<double> shown;
    std::string title;
    double angle = 0, length = 0, width = 0, side = 0, dot = 0;
    bool okWhileWord = true, okAgain = false;
    const bool ok =
        WithSteps({{"Arrow Sizes",
                    [&](kelDialog& d) {
                        // The order of the ids fixes the order of `shown`: dot, length, width,
                        // side.
                        for (int32_t id : {ARROWSIZE_DOT, ARROWSIZE_LENGTH, ARROWSIZE_WIDTH, ARROWSIZE_SIDE})
                            shown.push_back(Number(d, id));
                        char text[80] = {};
                        GetWindowText(d.GetHwnd(), text, sizeof text);
                        title = text;
                        // Taken before the angle is typed, so that the difference of the two side
                        // lengths can show that the side stayed the same.
                        const double sideBefore = pen.GetArrowSideLength();
                        // The pen is changed while the dialog is still open, so it can be read
                        // straight after typing. With the side kept at about 0.25495, an angle of
                        // 90 gives a length of about 0.18028 and a width of about 0.36056.
                        Type(d, ARROWSIZE_ANGLE, "90");
                        angle = pen.GetArrowAngle();
                        length = pen.GetArrowLength();
                        width = pen.GetArrowWidth();
                        side = sideBefore - pen.GetArrowSideLength();
                        dot = Number(d, ARROWSIZE_DOT);
                        // A word in a field keeps OK off until it is a number again.
                        Type(d, ARROWSIZE_WIDTH, "wide");
                        okWhileWord = Enabled(d, KEL_ID_OK);
                        Type(d, ARROWSIZE_WIDTH, "0.3");
                        okAgain = Enabled(d, KEL_ID_OK);
                        Push(d, KEL_ID_OK);
                    }}},
                  [&] { return ArrowSize_Run(&pen, "Pen"); });
    ASSERT_TRUE(ok);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_DOUBLE_EQ(shown[0], 0.25);
    EXPECT_DOUBLE_EQ(shown[1], 0.25);
    EXPECT_DOUBLE_EQ(shown[2], 0.1);
    // The side is the long edge of half the arrowhead, whose legs are the length 0.25 and half the
    // width, 0.05: about 0.25495. The tolerance allows for the digits the field leaves out.
    EXPECT_NEAR(shown[3], std::sqrt(0.25 * 0.25 + 0.05 * 0.05), 5e-4);
    EXPECT_EQ(title, "Pen Arrow Sizes");
    EXPECT_NEAR(angle, 90.0, 1e-4);
    EXPECT_NEAR(width, 2 * length, 1e-5) << "a right angle makes the width twice the length";
    EXPECT_NEAR(side, 0.0, 1e-6) << "the angle keeps the side length";
    EXPECT_NEAR(dot, length, 1e-3) << "the dot size follows the new length";
    EXPECT_FALSE(okWhileWord);
    EXPECT_TRUE(okAgain);
    EXPECT_NEAR(pen.GetArrowWidth(), 0.3, 1e-6);
}

TEST_F(DraftingDialogs, ArrowSizesBlankMixedValuesAndCancelGivesThePenBack) {
    struct Case {
        uint32_t mixed;
        std::vector<int32_t> blank;
        std::vector<int32_t> filled;
    };
    // Bit 1 marks the length as mixed and bit 2 the width. A field is blank when anything it is
    // worked out from is mixed: side and angle need both values, while the dot size needs only the
    // length and so stays filled when the width is mixed.
    const Case cases[] = {
        {1, {ARROWSIZE_DOT, ARROWSIZE_LENGTH, ARROWSIZE_SIDE, ARROWSIZE_ANGLE}, {ARROWSIZE_WIDTH}},
        {2, {ARROWSIZE_WIDTH, ARROWSIZE_SIDE, ARROWSIZE_ANGLE}, {ARROWSIZE_DOT, ARROWSIZE_LENGTH}},
    };
    for (const Case& c : cases) {
        LineFont pen;
        // A length other than the default 0.25, so that a pen merely reset to its defaults would
        // not pass for one given back.
        pen.SetArrowLength(0.3f);
        pen.SetWorkMask(c.mixed);
        // Copied after the length and the mask are set, so that this is exactly the pen the dialog
        // receives.
        const LineFont before = pen;
        std::vector<std::string> blank, filled;
        const bool ok = WithSteps({{"Arrow Sizes",
                                    [&](kelDialog& d) {
                                        for (int32_t id : c.blank)
                                            blank.push_back(Text(d, id));
                                        for (int32_t id : c.filled)
                                            filled.push_back(Text(d, id));
                                        // The first two entries are valid numbers and the last two
                                        // are not accepted, so Cancel has real changes to take
                                        // back.
                                        Type(d, ARROWSIZE_LENGTH, "0.5");
                                        Type(d, ARROWSIZE_WIDTH, "0.4");
                                        Type(d, ARROWSIZE_ANGLE, "200");  // refused: the pen keeps its angle
                                        Type(d, ARROWSIZE_SIDE, "none");  // no number: nothing changes
                                        Push(d, KEL_ID_CANCEL);
                                    }}},
                                  [&] { return ArrowSize_Run(&pen, nullptr); });
        EXPECT_FALSE(ok);
        // The expected value is a list of as many empty strings as there are blank fields.
        EXPECT_EQ(blank, std::vector<std::string>(c.blank.size())) << "mixed bits " << c.mixed;
        for (const std::string& t : filled)
            EXPECT_FALSE(t.empty()) << "mixed bits " << c.mixed;
        EXPECT_TRUE(pen == before) << "Cancel gives the pen back";
        // The mask is compared on its own, so that the check does not hang on whether == looks at
        // it.
        EXPECT_EQ(pen.GetWorkMask(), c.mixed);
    }
}

// ---- Snap Filters ----

class SnapFiltersWindow : public DraftingDialogs {
  protected:
    void SetUp() override {
        DraftingDialogs::SetUp();
        // The snap state comes first, as the tests and the window work on it through gSCData. The
        // hook then passes changes of the state on to the window, and counts them so that a test
        // can also see that no refresh happened.
        ASSERT_NE(snap_CreateState(), nullptr);
        snap_SetFilterDialogRefresh([this] {
            ++refreshes_;
            DraftAsstFilters_Refresh();
        });
    }
    void TearDown() override {
        // The window is deleted while the state it mirrors still exists. The hook is removed
        // before the state and the fixture go, because it holds `this`.
        DraftAsstFilters_Show(SNAPFILTERS_DELETE);
        snap_SetFilterDialogRefresh(nullptr);
        snap_DeleteState();
        DraftingDialogs::TearDown();
    }
    static bool StartupSetting() {
        IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        // The default is true, so a missing entry reads as shown. A false result therefore proves
        // that the setting was really written.
        return settings.GetBool("SnapFiltersDlg", "DisplayAtStartup", true);
    }
    int refreshes_ = 0;
};

TEST_F(SnapFiltersWindow, TheBoxesMirrorTheSnapStateBothWays) {
    // Fixes the starting point before the window is made: filter 18 off and snapping, which is
    // option 1, on.
    gSCData->SetSnapFilter(18, 0, 0);
    gSCData->SetOption(1, 1);
    DraftAsstFilters_Show(SNAPFILTERS_SHOW);
    kelDialog* d = DraftAsstFilters_Window();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->IsOpen());
    EXPECT_TRUE(IsChecked(*d, SNAPFILTERS_SWITCH));
    // In the boxes tested here the control id is the filter number plus 101: filter 1 is box 102,
    // filter 2 is box 103, filter 4 is box 105 and filter 18 is box 119.
    EXPECT_EQ(IsChecked(*d, 102), gSCData->GetSnapFilter(1) != 0);
    EXPECT_FALSE(IsChecked(*d, 119));

    Tick(*d, 119);
    EXPECT_EQ(gSCData->GetSnapFilter(18), 1) << "the XYZ alignment box writes snap filter 18";
    EXPECT_TRUE(IsChecked(*d, 119));
    const int after = refreshes_;
    gSCData->SetSnapFilter(18, 1, 1);
    EXPECT_EQ(refreshes_, after) << "the same value again changes nothing and refreshes nothing";

    gSCData->SetSnapFilter(2, 0, 1);
    EXPECT_FALSE(IsChecked(*d, 103)) << "a change made elsewhere reaches the box";

    // Snapping off: every box unchecked and disabled, the filters kept.
    Tick(*d, SNAPFILTERS_SWITCH);
    EXPECT_EQ(gSCData->GetOption(1), 0);
    for (int32_t id :
         {102, 103, 104, 105, 106, 110, 112, 119, 121, SNAPFILTERS_PROJECT, SNAPFILTERS_WORKPLANE_ONLY}) {
        EXPECT_FALSE(IsChecked(*d, id)) << id;
        EXPECT_FALSE(Enabled(*d, id)) << id;
    }
    // The boxes are cleared only on screen. Filter 18 itself stays 1, which is what lets box 119
    // come back checked when snapping is switched on.
    EXPECT_EQ(gSCData->GetSnapFilter(18), 1);
    Tick(*d, SNAPFILTERS_SWITCH);
    EXPECT_TRUE(IsChecked(*d, 119)) << "switching snapping on shows the kept values again";
    EXPECT_TRUE(Enabled(*d, 119));

    // The work-plane boxes write their flags.
    const int16_t project = gSCData->ProjectToPlaneOption(-1);
    Tick(*d, SNAPFILTERS_PROJECT);
    EXPECT_NE(gSCData->ProjectToPlaneOption(-1), project);
}

TEST_F(SnapFiltersWindow, ModesShowCloseDeleteAndKeepTheStartupSetting) {
    DraftAsstFilters_Show(SNAPFILTERS_STORE);
    EXPECT_FALSE(StartupSetting()) << "no window: not shown at the next start";
    // The store above wrote false, so the start-up mode makes no window at all.
    DraftAsstFilters_Show(SNAPFILTERS_STARTUP);
    EXPECT_EQ(DraftAsstFilters_Window(), nullptr);

    struct Step {
        int16_t mode;
        bool exists;
        bool shown;
    };
    // The steps run in order on one window and each builds on the one before, so a row cannot be
    // moved or removed alone.
    const Step steps[] = {
        {SNAPFILTERS_TOGGLE, true, true},   // none: made and shown
        {SNAPFILTERS_TOGGLE, true, false},  // shown: closed, kept
        {SNAPFILTERS_TOGGLE, true, true},   // hidden: shown again
        {SNAPFILTERS_CLOSE, true, false},
        {SNAPFILTERS_SHOW, true, true},
        {7, true, true},  // any other mode does nothing
    };
    for (const Step& s : steps) {
        DraftAsstFilters_Show(s.mode);
        kelDialog* d = DraftAsstFilters_Window();
        // Fatal, because the next line uses the window.
        ASSERT_EQ(d != nullptr, s.exists) << s.mode;
        EXPECT_EQ(d->IsOpen(), s.shown) << s.mode;
    }
    DraftAsstFilters_Show(SNAPFILTERS_STORE);
    EXPECT_TRUE(StartupSetting());

    // A hidden window still follows the state.
    DraftAsstFilters_Show(SNAPFILTERS_CLOSE);
    // The boxes are checked only while snapping is on, so it is switched on before filter 4 is
    // compared with box 105.
    gSCData->SetOption(1, 1);
    gSCData->SetSnapFilter(4, 0, 1);
    EXPECT_FALSE(IsChecked(*DraftAsstFilters_Window(), 105));
    gSCData->SetSnapFilter(4, 1, 1);
    EXPECT_TRUE(IsChecked(*DraftAsstFilters_Window(), 105));

    DraftAsstFilters_Show(SNAPFILTERS_DELETE);
    EXPECT_EQ(DraftAsstFilters_Window(), nullptr);
    gSCData->SetSnapFilter(4, 0, 1);  // no window: nothing to refresh
    // The window was closed and deleted after the last store, yet it comes back: closing and
    // deleting leave the setting alone, and only the store mode recorded it.
    DraftAsstFilters_Show(SNAPFILTERS_STARTUP);
    ASSERT_NE(DraftAsstFilters_Window(), nullptr) << "it was shown at the last store";
    EXPECT_TRUE(DraftAsstFilters_Window()->IsOpen());
}

// ---- Standards Settings ----

class StandardsDialog : public DraftingDialogs {
  protected:
    void SetUp() override {
        DraftingDialogs::SetUp();
        // The Empty tag starts a list with no entries, so the positions are known: "ISO" at 0 and
        // "Mine" at 1. The tests below rely on those indexes.
        auto list = std::make_unique<DimStdDefs>(DimStdDefs::Empty{});
        DimStdEntry iso;
        iso.Clear();
        dim_InitStyleRecord(&iso.Record, DIM_STD_ISO);
        iso.Record.SetName("ISO");
        ASSERT_TRUE(list->Add(iso));
        // Copied from the ISO entry, then made editable and given its own code and name, so that
        // the two differ in just what the tests look at.
        DimStdEntry mine = iso;
        mine.Editable = 1;
        mine.Record.StandardCode = 10;
        mine.Record.SetName("Mine");
        mine.Record.TextOffset = 0.123456789;  // more digits than the field shows
        mine.Record.FirstOffset = 0.5;
        ASSERT_TRUE(list->Add(mine));
        dim_SetStandards(std::move(list));
        // Only "Mine" goes into the user's file, so that the deletion test has an entry there to
        // remove. The list must be handed over first, as the save goes through dim_Standards().
        ASSERT_TRUE(dim_Standards()->Save(*dim_Standards()->GetAt(1)));
    }
    void TearDown() override {
        dim_SetStandards(nullptr);
        DraftingDialogs::TearDown();
    }
    static std::string UserFile() { return FILE_GetFilePath(FOLDERID_ENVIRON, 21); }
    static void Choose(kelDialog& d, int32_t item) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(DIMSTD_LIST));
        ASSERT_NE(list, nullptr);
        // Moving the list's selection is followed by the event a user's choice would send, which
        // makes the dialog load the values of that standard.
        list->SetCurSel(item);
        kelEventList chosen(KEL_LIST_SELCHANGE);
        kelDialog::SendEvent(&d, DIMSTD_LIST, &chosen);
    }
    static int32_t Selected(kelDialog& d) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(DIMSTD_LIST));
        int32_t index = -1;
        // Gives -1 both for a missing list and for no selection, so neither can pass for the first
        // entry.
        if (list == nullptr || !list->GetCurSel(&index, nullptr, 0))
            return -1;
        return index;
    }
    // Save As answered with the typed name.
    static std::function<void(kelDialog&)> Name(const char* typed) {
        // Only the pointer is captured and the step runs later, so the name must outlive the call,
        // as a string literal does.
        return [typed](kelDialog& d) {
            d.SetItemText(INPUTSTR_FIELD, typed);
            Push(d, KEL_ID_OK);
        };
    }
    DimStyleRecord Style(uint16_t code) {
        DimStyleRecord r;
        dim_InitStyleRecord(&r, code);
        return r;
    }
};

TEST_F(StandardsDialog, ASystemStandardIsReadOnlyWhateverTheCaseOfItsName) {
    const DimStyleRecord iso = Style(DIM_STD_ISO);
    bool deleteOn = true, redefineOn = true;
    int32_t selected = -1;
    std::string cancelText;
    WithSteps({{"Standards Settings",
                [&](kelDialog& d) {
                    selected = Selected(d);
                    deleteOn = Enabled(d, DIMSTD_DELETE);
                    redefineOn = Enabled(d, DIMSTD_REDEFINE);
                    // This push waits until the next step has answered "Input String". The name
                    // "iso" differs from "ISO" only in case, and is still taken as the system
                    // standard.
                    Push(d, DIMSTD_SAVE_AS);
                }},
               {"Input String", Name("iso")},
               {"Standards Settings",
                [&](kelDialog& d) {
                    cancelText = Text(d, KEL_ID_CANCEL);
                    Push(d, KEL_ID_CANCEL);
                }}},
              [&] {
                  DimensionStd_Run(&iso);
                  return 0;
              });
    EXPECT_EQ(selected, 0) << "the standard matching the style is chosen";
    EXPECT_FALSE(deleteOn);
    EXPECT_FALSE(redefineOn);
    ASSERT_EQ(g_said.size(), 1u);
    EXPECT_EQ(g_said[0].text, IString_Text(2965));
    EXPECT_EQ(g_said[0].caption, IString_Text(2966));
    EXPECT_EQ(dim_Standards()->GetCount(), 2) << "nothing added";
    EXPECT_EQ(cancelText, IString_Text(129)) << "nothing changed, so the button still cancels";
}

TEST_F(StandardsDialog, SaveAsAddsReplacesOnYesAndKeepsUntouchedValuesExactly) {
    // A copy, not a reference: the list is changed while the dialog runs, and the old NextOffset
    // is needed for comparison.
    const DimStyleRecord mine = dim_Standards()->GetAt(1)->Record;
    std::string cancelText;
    WithSteps({{"Standards Settings",
                [&](kelDialog& d) {
                    Choose(d, 1);
                    Type(d, DIMSTD_FIRST_OFFSET, "0.75");
                    Type(d, DIMSTD_TOL_PERCENT, "-5");
                    Push(d, DIMSTD_SAVE_AS);
                }},
               {"Input String", Name("  Second  ")},
               {"Standards Settings",
                [&](kelDialog& d) {
                    // Over the user standard "Mine": No changes nothing, Yes stores.
                    Choose(d, 1);
                    Type(d, DIMSTD_NEXT_OFFSET, "0.625");
                    g_answers = {IDNO};
                    Push(d, DIMSTD_SAVE_AS);
                }},
               {"Input String", Name("MINE")},
               {"Standards Settings",
                [&](kelDialog& d) {
                    EXPECT_DOUBLE_EQ(dim_Standards()->GetAt(1)->Record.NextOffset, mine.NextOffset);
                    // Nothing is typed again before this second try. The 0.625 stored in the end
                    // shows that answering No left the typed value in its field.
                    g_answers = {IDYES};
                    Push(d, DIMSTD_SAVE_AS);
                }},
               {"Input String", Name("mine")},
               {"Standards Settings",
                [&](kelDialog& d) {
                    cancelText = Text(d, KEL_ID_CANCEL);
                    Push(d, KEL_ID_CANCEL);
                }}},
              [&] {
                  DimensionStd_Run(&mine);
                  return 0;
              });
    DimStdDefs& list = *dim_Standards();
    // "ISO", "Mine" and "Second": saving over "Mine" replaced an entry and added none.
    ASSERT_EQ(list.GetCount(), 3);
    int index = -1;
    const DimStdEntry* second = list.FindByName("Second", &index);
    ASSERT_NE(second, nullptr) << "the name is trimmed";
    EXPECT_EQ(second->Editable, 1);
    // The new standard gets a code that neither existing entry has, so the three can be told apart
    // by code.
    EXPECT_NE(second->Record.GetStandardCode(), DIM_STD_ISO);
    EXPECT_NE(second->Record.GetStandardCode(), 10);
    EXPECT_DOUBLE_EQ(second->Record.FirstOffset, 0.75);
    EXPECT_DOUBLE_EQ(second->Record.TolTextSizePct, 1.0) << "a negative size is stored as 100 %";
    EXPECT_DOUBLE_EQ(second->Record.TextOffset, 0.123456789) << "an untouched field keeps every digit";
    const DimStdEntry* replaced = list.FindByName("Mine", &index);
    ASSERT_NE(replaced, nullptr);
    // A replaced standard keeps its place in the list, its code 10 and the spelling "Mine",
    // although "mine" was typed.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(replaced->Record.GetStandardCode(), 10);
    EXPECT_STREQ(replaced->Record.Name, "Mine");
    EXPECT_DOUBLE_EQ(replaced->Record.NextOffset, 0.625);
    EXPECT_DOUBLE_EQ(replaced->Record.TextOffset, 0.123456789);
    EXPECT_EQ(cancelText, IString_Text(2221));

    // Both are in the user's file.
    IniFile file(UserFile(), true);
    // The file lists each user standard as a key under "Index" and keeps its values in a section
    // of the same name.
    EXPECT_EQ(file.GetText("Index", "Second", ""), "dbg");
    EXPECT_NEAR(file.GetDFLOAT("Mine", "NextOffset", 0.0), 0.625, 1e-9);
}

TEST_F(StandardsDialog, NamesThatCannotBeSectionsAreRefusedInThePrompt) {
    struct Case {
        const char* typed;
        bool usable;
    };
    // A name becomes both a key and a section header in the ini file. A bracket would break the
    // header, an equals sign would split the key, and a semicolon in front would make the line a
    // comment; further in, as in "B ; c", it does no harm. Two spaces are trimmed to nothing.
    const Case cases[] = {
        {"A[1]", false}, {"a=b", false}, {";note", false}, {"tab\there", false},
        {"  ", false},   {" ok ", true}, {"B ; c", true},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(DimStd_CleanName(c.typed, &name), c.usable) << c.typed;
    }

    // A refused name keeps the prompt open with its message; a mended one is saved.
    const DimStyleRecord iso = Style(DIM_STD_ISO);
    bool stillOpen = false;
    WithSteps({{"Standards Settings", [](kelDialog& d) { Push(d, DIMSTD_SAVE_AS); }},
               {"Input String",
                [&](kelDialog& d) {
                    d.SetItemText(INPUTSTR_FIELD, "Bad[name]");
                    Push(d, KEL_ID_OK);
                    // Read between the two pushes, while the refused name is still in the prompt.
                    stillOpen = d.IsOpen() && !d.IsFinished();
                    d.SetItemText(INPUTSTR_FIELD, "Good name");
                    Push(d, KEL_ID_OK);
                }},
               {"Standards Settings", [](kelDialog& d) { Push(d, KEL_ID_CANCEL); }}},
              [&] {
                  DimensionStd_Run(&iso);
                  return 0;
              });
    EXPECT_TRUE(stillOpen);
    // One message for two pushes of OK, so the mended name was accepted without a word.
    ASSERT_EQ(g_said.size(), 1u);
    EXPECT_EQ(g_said[0].text, IString_Text(11100));
    EXPECT_NE(dim_Standards()->FindByName("Good name", nullptr), nullptr);
    EXPECT_EQ(dim_Standards()->FindByName("Bad[name]", nullptr), nullptr);
}

TEST_F(StandardsDialog, DeletingTheLastStandardChoosesTheOneBeforeIt) {
    // A copy, because the entry it comes from is deleted while the dialog is still running.
    const DimStyleRecord style = dim_Standards()->GetAt(1)->Record;
    int32_t selected = -1;
    bool redefined = false;
    WithSteps({{"Standards Settings",
                [&](kelDialog& d) {
                    Choose(d, 1);
                    Type(d, DIMSTD_ARROW_LEADER, "0.2");
                    g_answers = {IDYES};
                    Push(d, DIMSTD_REDEFINE);
                    // Read from the list before the deletion below removes the entry. Redefine has
                    // to store the typed value there at once, without waiting for the dialog to
                    // close.
                    redefined = std::fabs(dim_Standards()->GetAt(1)->Record.ArrowLeader - 0.2) < 1e-12;
                    g_answers = {IDNO};
                    Push(d, DIMSTD_DELETE);  // No: kept
                    g_answers = {IDYES};
                    Push(d, DIMSTD_DELETE);
                    // The entry at 1 was the last one, so its old index is no longer valid and the
                    // choice has to move to 0.
                    selected = Selected(d);
                    Push(d, KEL_ID_CANCEL);
                }}},
              [&] {
                  DimensionStd_Run(&style);
                  return 0;
              });
    EXPECT_TRUE(redefined);
    EXPECT_EQ(dim_Standards()->GetCount(), 1);
    EXPECT_EQ(selected, 0);
    IniFile file(UserFile(), true);
    // The default "gone" comes back only when the key is missing. SetUp() had saved "Mine" to this
    // file, so the key was there to remove.
    EXPECT_EQ(file.GetText("Index", "Mine", "gone"), "gone") << "removed from the user's file too";
}

// ---- Construction line ----

TEST(ConstructionLinePoints, TheOffsetMovesTheLineToTheLeftOfItsDirection) {
    struct Case {
        double angle, distance, x, y;
        Pt3D through;  // a point the line passes
        Pt3D along;    // its direction
    };
    // The offset runs along the direction turned 90 degrees to the left, (-sin, cos). For angle 90
    // that is (-1, 0), so a distance of -5 from the point (1, 2) moves it by (5, 0) and the line
    // passes (6, 2).
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 0}, {1, 0, 0}},   {0, 5, 0, 0, {0, 5, 0}, {1, 0, 0}},
        {90, 5, 0, 0, {-5, 0, 0}, {0, 1, 0}}, {0, -5, 0, 0, {0, -5, 0}, {1, 0, 0}},
        {90, -5, 1, 2, {6, 2, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Pt3D a, b;
        // No work plane is passed, so the points come back in the same coordinates as the typed
        // values.
        ConstLine_Points(nullptr, c.angle, c.distance, c.x, c.y, &a, &b);
        // Compared with a direction of length 1, so this also checks that the two points lie one
        // unit apart.
        const Pt3D d = b - a;
        EXPECT_NEAR(d.x, c.along.x, 1e-12) << c.angle << " " << c.distance;
        EXPECT_NEAR(d.y, c.along.y, 1e-12) << c.angle << " " << c.distance;
        // a lies on the line through c.through along c.along.
        const Pt3D off = a - c.through;
        // The cross product is zero when `off` is parallel to the line. The point may therefore
        // lie anywhere along it: for a vertical line through (6, 2), both (6, 2) and (6, 7) pass.
        EXPECT_NEAR(off.x * c.along.y - off.y * c.along.x, 0.0, 1e-12) << c.angle << " " << c.distance;
        EXPECT_NEAR(a.z, 0.0, 1e-12);
    }
}

}  // namespace
}  // namespace torvex::test
