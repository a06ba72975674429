// The general dialogs run modally and answered as a user would, typing and
// clicking through the event getter while the dialog's own loop runs: the
// "Define Work Plane" dialog with and without its name row, its typed axes
// normalised (a zero axis kept), Cancel keeping what the opener set, a long
// name cut; and the number prompt, which evaluates what is typed.
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/dialogs/TextFont.h"
#include "modeling/dialogs/TextSize.h"
#include "modeling/dialogs/WorkPlane.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

constexpr int32_t kDialogId = 100;

class GeneralDialogs : public ControlsFixture {
  protected:
    static kelDialog* Open() {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
            kelDialog* d = gDialogList.GetAt(i);
            if (d != nullptr && d->GetId() == kDialogId && d->IsOpen())
                return d;
        }
        return nullptr;
    }
    // Once the dialog is open, acts on it, a step at a time.
    void WhenOpen(std::vector<std::function<void(kelDialog*)>> steps) {
        steps_ = std::move(steps);
        step_ = 0;
        Next();
    }
    void Next() {
        QTimer::singleShot(5, &timerOwner_, [this] {
            kelDialog* d = Open();
            if (d == nullptr || step_ >= steps_.size()) {
                if (step_ < steps_.size())
                    Next();
                return;
            }
            steps_[step_++](d);
            Next();
        });
    }
    static QWidget* Widget(kelDialog* d, int32_t id) { return qwin_Widget(d->FindControl(id)->GetHwnd()); }
    static std::function<void(kelDialog*)> Type(int32_t id, std::string text) {
        return [id, text](kelDialog* d) {
            QWidget* field = Widget(d, id);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromStdString(text));
        };
    }
    static std::function<void(kelDialog*)> Press(int32_t id) {
        return [id](kelDialog* d) {
            QTest::mouseClick(Widget(d, id), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        };
    }

    std::vector<std::function<void(kelDialog*)>> steps_;
    std::size_t step_ = 0;
    QObject timerOwner_;
};

// The work-plane dialog's own events, sent as its window procedure sends
// them: the start of the shown dialog, keys typed into a field, a button pushed.
// (Run modally, the dialog's active input set waits for points in a drawing
// window meanwhile; the program's journals drive that case.)
void Start(kelDialog& d) {
    ShowWindow(d.GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&d, d.GetId(), &start);
}
// A field's text replaced by typing, the typing's events served.
void Key(kelDialog& d, int32_t id, const std::string& text) {
    QWidget* field = qwin_Widget(d.FindControl(id)->GetHwnd());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromStdString(text));
    win_FlushInput();
}
void Push(kelDialog& d, int32_t id) {
    kelEventPushBtn pushed(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&d, id, &pushed);
}

TEST_F(GeneralDialogs, WithoutANameRowTheAxesAreNormalisedAndAZeroAxisStays) {
    kelWorkPlnDlgC dialog(0, DLG_MODAL);
    EXPECT_EQ(dialog.FindControl(WORKPLN_NAME), nullptr);
    // The rows start at the top: the buttons sit at 76 to 98 dialog units.
    kelRect ok;
    ASSERT_EQ(dialog.GetItemRect(KEL_ID_OK, &ok), 1);
    EXPECT_EQ(ok.top, dlg_UnitRect(74, 76, 149, 98).top);
    kelWorkPlnDlgC named(WORKPLN_HAS_NAME, DLG_MODAL);
    ASSERT_EQ(named.GetItemRect(KEL_ID_OK, &ok), 1);
    EXPECT_EQ(ok.top, dlg_UnitRect(74, 76 + 27, 149, 98 + 27).top);

    dialog.SetPlaneName("kept");
    dialog.origin = Pt3D(1, 2, 3);
    dialog.xAxis = Pt3D(1, 0, 0);
    dialog.yAxis = Pt3D(0, 1, 0);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(WORKPLN_ORIGIN_X + 2, &shown), 1);
    EXPECT_EQ(shown, 2.0) << "the fields start from the opener's values";
    Key(dialog, WORKPLN_XAXIS_X, "3");
    Key(dialog, WORKPLN_XAXIS_X + 2, "4");
    Key(dialog, WORKPLN_YAXIS_X + 2, "0");
    Key(dialog, WORKPLN_ORIGIN_X, "2*4");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_NEAR(dialog.xAxis.x, 0.6, 1e-12);
    EXPECT_NEAR(dialog.xAxis.y, 0.8, 1e-12);
    EXPECT_EQ(dialog.xAxis.z, 0.0);
    EXPECT_EQ(dialog.yAxis, Pt3D(0, 0, 0)) << "an axis without a direction stays as typed";
    EXPECT_EQ(dialog.origin, Pt3D(8, 2, 3));
    EXPECT_STREQ(dialog.GetPlaneName(nullptr, 0), "kept");
}

TEST_F(GeneralDialogs, CancelKeepsWhatTheOpenerSet) {
    kelWorkPlnDlgC dialog(WORKPLN_HAS_NAME, DLG_MODAL);
    dialog.SetPlaneName("Plane07");
    dialog.origin = Pt3D(1, 2, 3);
    dialog.xAxis = Pt3D(0, 0, 2);
    dialog.yAxis = Pt3D(0, 3, 0);
    Start(dialog);
    Key(dialog, WORKPLN_NAME, "Other");
    Key(dialog, WORKPLN_ORIGIN_X, "9");
    Key(dialog, WORKPLN_XAXIS_X, "5");
    Push(dialog, KEL_ID_CANCEL);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_STREQ(dialog.GetPlaneName(nullptr, 0), "Plane07");
    EXPECT_EQ(dialog.origin, Pt3D(1, 2, 3));
    EXPECT_EQ(dialog.xAxis, Pt3D(0, 0, 2));
    EXPECT_EQ(dialog.yAxis, Pt3D(0, 3, 0));
}

TEST_F(GeneralDialogs, ALockedNameIsShownButNotEditedAndLongNamesAreCut) {
    kelWorkPlnDlgC locked(WORKPLN_HAS_NAME | WORKPLN_NAME_LOCKED | WORKPLN_EDIT, DLG_MODAL);
    locked.SetPlaneName("Current");
    Start(locked);
    EXPECT_FALSE(IsWindowEnabled(locked.FindControl(WORKPLN_NAME)->GetHwnd()));
    char text[64] = {};
    locked.GetItemText(WORKPLN_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Current");
    Push(locked, KEL_ID_OK);
    EXPECT_STREQ(locked.GetPlaneName(nullptr, 0), "Current");

    kelWorkPlnDlgC named(WORKPLN_HAS_NAME, DLG_MODAL);
    named.SetPlaneName(std::string(200, 'n').c_str());
    EXPECT_EQ(std::string(named.GetPlaneName(nullptr, 0)), std::string(127, 'n'));
    Start(named);
    Key(named, WORKPLN_NAME, std::string(150, 't'));
    Push(named, KEL_ID_OK);
    EXPECT_EQ(std::string(named.GetPlaneName(nullptr, 0)), std::string(127, 't'));
    char one[1] = {'x'};
    EXPECT_STREQ(named.GetPlaneName(one, 1), "");
    char five[5] = {};
    EXPECT_STREQ(named.GetPlaneName(five, sizeof five), "tttt");
}

TEST_F(GeneralDialogs, TheNumberPromptEvaluatesWhatIsTyped) {
    double value = 2.5;
    std::string opened;
    WhenOpen({[&](kelDialog* d) {
                  char text[32] = {};
                  d->GetItemText(INPUTSTR_FIELD, text, sizeof text);
                  opened = text;
              },
              Type(INPUTSTR_FIELD, "1/4"), Press(KEL_ID_OK)});
    EXPECT_EQ(prompt_Value("Offset", &value), 1);
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_EQ(opened.substr(0, 3), "2.5");
    // Text that does not evaluate: 0, the value unchanged; Cancel the same.
    WhenOpen({Type(INPUTSTR_FIELD, "abc("), Press(KEL_ID_OK)});
    EXPECT_EQ(prompt_Value("Offset", &value), 0);
    EXPECT_DOUBLE_EQ(value, 0.25);
    WhenOpen({Type(INPUTSTR_FIELD, "7"), Press(KEL_ID_CANCEL)});
    EXPECT_EQ(prompt_Value(nullptr, &value), 0);
    EXPECT_DOUBLE_EQ(value, 0.25);
}

// The stitching options: the fields start from the opener's values, typed
// tolerances come back held to 0 to 5, the switches follow their boxes, and
// Cancel keeps what the opener set.
TEST_F(GeneralDialogs, StitchingOptionsHoldTheTolerancesToTheirRange) {
    kelStitchOptsDlgC dialog(0, DLG_MODAL);
    dialog.SetTolerance(9.0);
    EXPECT_EQ(dialog.GetTolerance(), 5.0);
    dialog.SetTolerance(0.1);
    dialog.SetSecondTolerance(-1.0);
    EXPECT_EQ(dialog.GetSecondTolerance(), 0.0);
    dialog.SetSecondTolerance(0.2);
    dialog.SetOptions(0, 1, 1);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(STITCHOPTS_TOLERANCE, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 0.1);
    Key(dialog, STITCHOPTS_TOLERANCE, "12");
    Key(dialog, STITCHOPTS_SECOND, "0.5");
    QTest::mouseClick(qwin_Widget(dialog.FindControl(STITCHOPTS_OPTION_A)->GetHwnd()), Qt::LeftButton,
                      Qt::NoModifier, QPoint(4, 4));
    win_FlushInput();
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.GetTolerance(), 5.0);
    EXPECT_DOUBLE_EQ(dialog.GetSecondTolerance(), 0.5);
    EXPECT_EQ(dialog.GetOptionA(), 1);
    EXPECT_EQ(dialog.GetOptionB(), 1);
    EXPECT_EQ(dialog.GetOptionC(), 1);

    kelStitchOptsDlgC cancelled(0, DLG_MODAL);
    cancelled.SetTolerance(0.3);
    Start(cancelled);
    Key(cancelled, STITCHOPTS_TOLERANCE, "2");
    Push(cancelled, KEL_ID_CANCEL);
    EXPECT_EQ(cancelled.GetResult(), 0);
    EXPECT_DOUBLE_EQ(cancelled.GetTolerance(), 0.3);
}

// The text size read from its field: points as typed, lengths in the
// document's unit turned into negated inches; words, 0, negative, infinite
// and oversized values are refused.
TEST_F(GeneralDialogs, TheTextSizeFieldReadsPointsAndLengthsAndRefusesTheRest) {
    struct Case {
        int16_t unit;
        const char* text;
        bool points;
        bool accepted;
        double size;
    };
    const Case cases[] = {
        {UNIT_INCH, "24", true, true, 24.0},          {UNIT_INCH, "0.25", false, true, -0.25},
        {UNIT_INCH, "6mm", false, true, -6.0 / 25.4}, {UNIT_MM, "5.05", false, true, -5.05 / 25.4},
        {UNIT_INCH, "3*4", true, true, 12.0},         {UNIT_INCH, "big", true, false, 0.0},
        {UNIT_INCH, "", false, false, 0.0},           {UNIT_INCH, "0", true, false, 0.0},
        {UNIT_INCH, "-3", false, false, 0.0},         {UNIT_INCH, "7201", true, false, 0.0},
        {UNIT_INCH, "101", false, false, 0.0},        {UNIT_INCH, "1e400", true, false, 0.0},
    };
    for (const Case& c : cases) {
        TXT_SetDisplayPrefsProvider([unit = c.unit] {
            TXT_DisplayPrefs prefs;
            prefs.UnitType = unit;
            return prefs;
        });
        double size = 99.0;
        EXPECT_EQ(textsize_Parse(c.text, c.points, &size), c.accepted) << c.text;
        EXPECT_NEAR(size, c.accepted ? c.size : 99.0, 1e-12) << c.text;
    }
    TXT_SetDisplayPrefsProvider(nullptr);
    // Each refusal has its reason.
    struct Reason {
        const char* text;
        bool points;
        TextSizeVerdict verdict;
    };
    const Reason reasons[] = {
        {"big", true, TextSizeVerdict::NotANumber},   {"", false, TextSizeVerdict::NotANumber},
        {"0", true, TextSizeVerdict::NotAboveZero},   {"0", false, TextSizeVerdict::NotAboveZero},
        {"-3", false, TextSizeVerdict::NotAboveZero}, {"-12", true, TextSizeVerdict::NotAboveZero},
        {"7201", true, TextSizeVerdict::TooLarge},    {"101", false, TextSizeVerdict::TooLarge},
        {"18", true, TextSizeVerdict::Size},
    };
    for (const Reason& r : reasons) {
        double size = 99.0;
        EXPECT_EQ(textsize_Check(r.text, r.points, &size), r.verdict) << r.text;
        EXPECT_EQ(textsize_RefusalText(r.verdict).empty(), r.verdict == TextSizeVerdict::Size) << r.text;
    }
    EXPECT_NE(textsize_RefusalText(TextSizeVerdict::NotAboveZero),
              textsize_RefusalText(TextSizeVerdict::NotANumber));
    TXT_SetDisplayPrefsProvider(nullptr);
    // In the document's number format.
    EXPECT_EQ(textsize_Format(-0.25), "0.250");
    EXPECT_EQ(textsize_Format(18.0), "18.0");
}

// The text-size dialog: it opens on the length or the points the value
// stands for; words, 0 and negative sizes keep it open with the field's old
// text and a message that says why; OK answers the size, Cancel leaves the
// value.
TEST_F(GeneralDialogs, TheTextSizeDialogKeepsItsValueOnWordsAndAnswersTheChosenKind) {
    auto checked = [](kelDialog* d, int32_t id) {
        return static_cast<kelRadioBtnControl*>(d->FindControl(id))->IsChecked();
    };
    auto field = [](kelDialog* d) {
        char text[64] = {};
        d->GetItemText(TEXTSIZE_FIELD, text, sizeof text);
        return std::string(text);
    };
    auto message = [](kelDialog* d) {
        char text[256] = {};
        d->GetItemText(TEXTSIZE_MESSAGE, text, sizeof text);
        return std::string(text);
    };
    double value = -0.25;
    std::string opened, afterWords, wordsMessage, zeroMessage, negativeMessage;
    bool lengthChosen = false, stillOpen = false, zeroOpen = false, negativeOpen = false;
    WhenOpen({[&](kelDialog* d) {
                  opened = field(d);
                  lengthChosen = checked(d, TEXTSIZE_LENGTH) && !checked(d, TEXTSIZE_POINTS);
              },
              Type(TEXTSIZE_FIELD, "big"), Press(KEL_ID_OK),
              [&](kelDialog* d) {
                  afterWords = field(d);
                  stillOpen = d->IsOpen();
                  wordsMessage = message(d);
              },
              Type(TEXTSIZE_FIELD, "0"), Press(KEL_ID_OK),
              [&](kelDialog* d) {
                  zeroOpen = d->IsOpen();
                  zeroMessage = message(d);
              },
              Type(TEXTSIZE_FIELD, "-2"), Press(KEL_ID_OK),
              [&](kelDialog* d) {
                  negativeOpen = d->IsOpen();
                  negativeMessage = message(d);
              },
              Type(TEXTSIZE_FIELD, "0.5"), Press(KEL_ID_OK)});
    EXPECT_TRUE(prompt_TextSizeStr(&value, "in", nullptr));
    EXPECT_EQ(opened, "0.250");
    EXPECT_TRUE(lengthChosen);
    EXPECT_TRUE(stillOpen) << "words closed the dialog";
    EXPECT_EQ(afterWords, "0.250") << "the field did not show its old value again";
    EXPECT_EQ(wordsMessage, textsize_RefusalText(TextSizeVerdict::NotANumber));
    // 0 and a negative size are refused with a message, not taken as another size.
    EXPECT_TRUE(zeroOpen) << "0 closed the dialog";
    EXPECT_EQ(zeroMessage, textsize_RefusalText(TextSizeVerdict::NotAboveZero));
    EXPECT_TRUE(negativeOpen) << "a negative size closed the dialog";
    EXPECT_EQ(negativeMessage, textsize_RefusalText(TextSizeVerdict::NotAboveZero));
    EXPECT_EQ(zeroMessage, "A text size must be above 0.");
    EXPECT_DOUBLE_EQ(value, -0.5);

    // Points chosen: a positive size.
    const auto choosePoints = [](kelDialog* d) {
        QWidget* button = Widget(d, TEXTSIZE_POINTS);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    };
    WhenOpen({Type(TEXTSIZE_FIELD, "36"), choosePoints, Press(KEL_ID_OK)});
    EXPECT_TRUE(prompt_TextSizeStr(&value, "in", nullptr));
    EXPECT_DOUBLE_EQ(value, 36.0);
    // Opened on points, with an initial text of the caller's; Cancel keeps the value.
    bool pointsChosen = false;
    WhenOpen({[&](kelDialog* d) {
                  opened = field(d);
                  pointsChosen = checked(d, TEXTSIZE_POINTS);
              },
              Type(TEXTSIZE_FIELD, "12"), Press(KEL_ID_CANCEL)});
    EXPECT_FALSE(prompt_TextSizeStr(&value, "in", "36 pt"));
    EXPECT_EQ(opened, "36 pt");
    EXPECT_TRUE(pointsChosen);
    EXPECT_DOUBLE_EQ(value, 36.0);
    EXPECT_FALSE(prompt_TextSizeStr(nullptr, "in", nullptr));
}

// The Text Font dialog: modeless, made once; its lists hold the choices it
// was given; a click on a style box or a choice in a list is sent at once;
// the marks it is told are shown without being sent back.
TEST_F(GeneralDialogs, TheTextFontDialogSendsEachChoiceAndShowsTheMarksItIsTold) {
    std::vector<std::pair<int16_t, int16_t>> sent;
    const TextFontChoices choices{{{"Sans", 3}, {"Serif", 7}}, {{"9", 2}, {"12", 4}, {"0.125 in", 11}}};
    fontdlg_Show(true, choices, [&](int16_t kind, int16_t value) { sent.emplace_back(kind, value); });
    kelTextFontDlgC* dialog = fontdlg_Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsModal());
    auto* fonts = static_cast<kelDropDownControl*>(dialog->FindControl(TEXTFONT_FONT));
    auto* sizes = static_cast<kelDropDownControl*>(dialog->FindControl(TEXTFONT_SIZE));
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(fonts->GetCount(), 2);
    EXPECT_EQ(sizes->GetCount(), 3);

    // Marks: the font at position 7, the size of item 11, bold and underline.
    dialog->Update(TEXTFONT_KIND_FONT, 7);
    dialog->Update(TEXTFONT_KIND_SIZE, 11);
    dialog->Update(TEXTFONT_KIND_STYLE, 1 | 4);
    win_FlushInput();
    int32_t index = -1;
    EXPECT_TRUE(fonts->GetCurSel(&index, nullptr, 0));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(sizes->GetCurSel(&index, nullptr, 0));
    EXPECT_EQ(index, 2);
    auto box = [&](int32_t id) { return static_cast<kelCheckBtnControl*>(dialog->FindControl(id)); };
    EXPECT_TRUE(box(TEXTFONT_BOLD)->IsChecked());
    EXPECT_FALSE(box(TEXTFONT_ITALIC)->IsChecked());
    EXPECT_TRUE(box(TEXTFONT_UNDERLINE)->IsChecked());
    EXPECT_TRUE(sent.empty()) << "a mark was sent back as a choice";
    // A size the list does not hold: nothing chosen.
    dialog->Update(TEXTFONT_KIND_SIZE, 17);
    EXPECT_FALSE(sizes->GetCurSel(&index, nullptr, 0));

    // Choices: Italic clicked; the first font picked.
    QWidget* italic = qwin_Widget(box(TEXTFONT_ITALIC)->GetHwnd());
    QTest::mouseClick(italic, Qt::LeftButton, Qt::NoModifier, QPoint(8, italic->height() / 2));
    win_FlushInput();
    fonts->SetCurSel(0);
    kelEventList picked(KEL_LIST_SELCHANGE);
    kelDialog::SendEvent(dialog, TEXTFONT_FONT, &picked);
    const std::vector<std::pair<int16_t, int16_t>> expected{{TEXTFONT_KIND_STYLE, 3},
                                                            {TEXTFONT_KIND_FONT, 3}};
    EXPECT_EQ(sent, expected);

    // Shown again it is the same dialog; closed, marks go nowhere.
    fontdlg_Show(true, choices, nullptr);
    EXPECT_EQ(fontdlg_Open(), dialog);
    fontdlg_Show(false, choices, nullptr);
    EXPECT_EQ(fontdlg_Open(), nullptr);
    fontdlg_Update(TEXTFONT_KIND_STYLE, 0);
    fontdlg_Free();
}

}  // namespace
}  // namespace torvex::test
