// The general dialogs run modally and answered as a user would, typing and
// clicking through the event getter while the dialog's own loop runs: the
// "Define Work Plane" dialog with and without its name row, its typed axes
// normalised, axes that span no plane refused; the number, short and point
// prompts, which evaluate what is typed; the stitching options' tolerances;
// the area and coordinates windows; and the eye-dropper filter boxes.
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/EyeDropperFilters.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/InputXYZ.h"
#include "modeling/dialogs/SelectFont.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/dialogs/VerifyArea.h"
#include "modeling/dialogs/VerifyXYZ.h"
#include "modeling/dialogs/WorkPlane.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/dialog_events.h"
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
    // Keeps the control's text as the dialog shows it.
    static std::function<void(kelDialog*)> ReadText(int32_t id, std::string* out) {
        return [id, out](kelDialog* d) {
            char text[64] = {};
            d->GetItemText(id, text, sizeof text);
            *out = text;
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

TEST_F(GeneralDialogs, WithoutANameRowTheAxesAreNormalised) {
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
    Key(dialog, WORKPLN_YAXIS_X + 4, "2");
    Key(dialog, WORKPLN_ORIGIN_X, "2*4");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_NEAR(dialog.xAxis.x, 0.6, 1e-12);
    EXPECT_NEAR(dialog.xAxis.y, 0.8, 1e-12);
    EXPECT_EQ(dialog.xAxis.z, 0.0);
    EXPECT_NEAR(dialog.yAxis.y, 1 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(dialog.yAxis.z, 2 / std::sqrt(5.0), 1e-12);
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
    locked.xAxis = Pt3D(0, 0, 1);
    locked.yAxis = Pt3D(1, 0, 0);
    locked.SetPlaneName("Current");
    Start(locked);
    EXPECT_FALSE(IsWindowEnabled(locked.FindControl(WORKPLN_NAME)->GetHwnd()));
    char text[64] = {};
    locked.GetItemText(WORKPLN_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Current");
    Push(locked, KEL_ID_OK);
    EXPECT_STREQ(locked.GetPlaneName(nullptr, 0), "Current");

    kelWorkPlnDlgC named(WORKPLN_HAS_NAME, DLG_MODAL);
    named.xAxis = Pt3D(1, 0, 0);
    named.yAxis = Pt3D(0, 1, 0);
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
    WhenOpen({ReadText(INPUTSTR_FIELD, &opened), Type(INPUTSTR_FIELD, "1/4"), Press(KEL_ID_OK)});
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

// The stitching options: the setters hold both tolerances to 0..5, OK is
// enabled only while both fields hold a number of 0..1 (whichever was edited
// last), the solid option's box hides for the surface stitch, and Cancel
// keeps what the opener set.
TEST_F(GeneralDialogs, StitchingOptionsAcceptBothTolerancesOnlyWithinTheirRange) {
    struct Clamp {
        double set;
        double held;
    };
    const Clamp clamps[] = {{-1.0, 0.0}, {0.3, 0.3}, {5.0, 5.0}, {7.5, 5.0}};
    for (const Clamp& c : clamps) {
        kelStitchOptsDlgC dialog(0, DLG_MODAL);
        dialog.SetStitchTol(c.set);
        dialog.SetHealTol(c.set);
        EXPECT_EQ(dialog.GetStitchTol(), c.held) << c.set;
        EXPECT_EQ(dialog.GetHealTol(), c.held) << c.set;
    }

    kelStitchOptsDlgC dialog(0, DLG_MODAL);
    dialog.SetStitchTol(0.1);
    dialog.SetHealTol(0.2);
    dialog.SetSimplify(7);
    dialog.SetMakeTolerant(0);
    dialog.SetSolidOption(1);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(STITCHOPTS_STITCH_TOL, &shown), 1);
    EXPECT_DOUBLE_EQ(shown, 0.1);
    const auto okEnabled = [&] { return IsWindowEnabled(dialog.FindControl(KEL_ID_OK)->GetHwnd()) != 0; };
    EXPECT_TRUE(okEnabled());
    // Each typed text, into the field named, and whether OK may be pushed after it.
    struct Edit {
        int32_t field;
        const char* text;
        bool ok;
    };
    const Edit edits[] = {
        {STITCHOPTS_STITCH_TOL, "1", true},     {STITCHOPTS_STITCH_TOL, "1.0001", false},
        {STITCHOPTS_STITCH_TOL, "-0.1", false}, {STITCHOPTS_STITCH_TOL, "words", false},
        {STITCHOPTS_HEAL_TOL, "0.5", false},  // the other field still holds words
        {STITCHOPTS_STITCH_TOL, "1/4", true},   {STITCHOPTS_HEAL_TOL, "2", false},
        {STITCHOPTS_STITCH_TOL, "0.3", false},  // the heal tolerance is still 2
        {STITCHOPTS_HEAL_TOL, "0.05", true},
    };
    for (const Edit& e : edits) {
        Key(dialog, e.field, e.text);
        EXPECT_EQ(okEnabled(), e.ok) << e.text;
    }
    ClickBox(dialog, STITCHOPTS_MAKE_TOLERANT);
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_DOUBLE_EQ(dialog.GetStitchTol(), 0.3);
    EXPECT_DOUBLE_EQ(dialog.GetHealTol(), 0.05);
    EXPECT_EQ(dialog.GetSimplify(), 1);
    EXPECT_EQ(dialog.GetMakeTolerant(), 1);
    EXPECT_EQ(dialog.GetSolidOption(), 1);

    // A value the setters let through but OK refuses: OK starts disabled and
    // a push by its key is refused with a message, the dialog kept open.
    {
        SaidMessages messages;
        kelStitchOptsDlgC surface(0, DLG_MODAL);
        surface.SetStitchTol(5.0);
        surface.SetHealTol(0.0);
        surface.SetSolidOption(STITCHOPTS_HIDE_SOLID_OPTION);
        EXPECT_EQ(surface.GetSolidOption(), 0);
        bool hidden = false, okDisabled = false, open = false;
        double kept = 0;
        WhenOpen({[&](kelDialog* d) {
                      hidden = !IsWindowVisible(d->FindControl(STITCHOPTS_SOLID_OPTION)->GetHwnd());
                      okDisabled = !IsWindowEnabled(d->FindControl(KEL_ID_OK)->GetHwnd());
                      Push(*d, KEL_ID_OK);
                  },
                  [&](kelDialog* d) {
                      open = d->IsOpen() && !d->IsFinished();
                      kept = surface.GetStitchTol();
                  },
                  Type(STITCHOPTS_STITCH_TOL, "0.5"), Press(KEL_ID_OK)});
        EXPECT_EQ(surface.DoModal(), 1);
        EXPECT_TRUE(hidden) << "the solid option shows for the surface stitch";
        EXPECT_TRUE(okDisabled) << "OK starts enabled for a tolerance of 5";
        EXPECT_TRUE(open) << "a tolerance of 5 was accepted";
        EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(kept, 5.0);
        EXPECT_DOUBLE_EQ(surface.GetStitchTol(), 0.5);
        EXPECT_EQ(surface.GetSolidOption(), 0);
    }

    kelStitchOptsDlgC cancelled(0, DLG_MODAL);
    cancelled.SetStitchTol(0.3);
    cancelled.SetHealTol(0.4);
    Start(cancelled);
    Key(cancelled, STITCHOPTS_STITCH_TOL, "0.9");
    Key(cancelled, STITCHOPTS_HEAL_TOL, "0.8");
    Push(cancelled, KEL_ID_CANCEL);
    EXPECT_EQ(cancelled.GetResult(), 0);
    EXPECT_DOUBLE_EQ(cancelled.GetStitchTol(), 0.3);
    EXPECT_DOUBLE_EQ(cancelled.GetHealTol(), 0.4);
}

// The font strips, text and dimension alike: modeless, made once; their lists
// hold the choices they were given; a click on a style box is sent at once, a
// row only when it differs from the current one; the marks they are told are
// shown (and become the current rows) without being sent back.
TEST_F(GeneralDialogs, TheFontStripsSendEachChangedChoiceOnceAndShowTheMarksTheyAreTold) {
    struct Strip {
        const char* name;
        std::function<void(bool, const FontStripChoices&, FontStripSend)> show;
        std::function<kelFontStripDlgC*()> open;
        std::function<void(int16_t, int32_t)> update;
        std::function<void()> free;
    };
    const Strip strips[] = {
        {"SelectFontDlg", fontdlg_Show, [] { return static_cast<kelFontStripDlgC*>(fontdlg_Open()); },
         fontdlg_Update, fontdlg_Free},
        {"SelectDimFontDlg", dimfontdlg_Show,
         [] { return static_cast<kelFontStripDlgC*>(dimfontdlg_Open()); }, dimfontdlg_Update,
         dimfontdlg_Free},
    };
    const FontStripChoices choices{{{"Sans", 3}, {"Serif", 7}}, {{"9", 2}, {"12", 4}, {"0.125 in", 11}}};
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.name);
        std::vector<std::pair<int16_t, int16_t>> sent;
        strip.show(true, choices, [&](int16_t kind, int16_t value) { sent.emplace_back(kind, value); });
        kelFontStripDlgC* dialog = strip.open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->GetName(nullptr, 0), strip.name);
        EXPECT_FALSE(dialog->IsModal());
        auto* fonts = static_cast<kelDropDownControl*>(dialog->FindControl(SELECTFONT_FONT));
        auto* sizes = static_cast<kelDropDownControl*>(dialog->FindControl(SELECTFONT_SIZE));
        ASSERT_NE(fonts, nullptr);
        ASSERT_NE(sizes, nullptr);
        EXPECT_EQ(fonts->GetCount(), 2);
        EXPECT_EQ(sizes->GetCount(), 3);

        // Marks: the font at position 7, the size of item 11, bold (the
        // underline bit is not shown).
        dialog->Update(SELECTFONT_KIND_FONT, 7);
        dialog->Update(SELECTFONT_KIND_SIZE, 11);
        dialog->Update(SELECTFONT_KIND_STYLE, 1 | 4);
        win_FlushInput();
        int32_t index = -1;
        EXPECT_TRUE(fonts->GetCurSel(&index, nullptr, 0));
        EXPECT_EQ(index, 1);
        EXPECT_TRUE(sizes->GetCurSel(&index, nullptr, 0));
        EXPECT_EQ(index, 2);
        auto box = [&](int32_t id) { return static_cast<kelCheckBtnControl*>(dialog->FindControl(id)); };
        EXPECT_TRUE(box(SELECTFONT_BOLD)->IsChecked());
        EXPECT_FALSE(box(SELECTFONT_ITALIC)->IsChecked());
        EXPECT_TRUE(sent.empty()) << "a mark was sent back as a choice";
        dialog->Update(SELECTFONT_KIND_STYLE, 2);
        EXPECT_FALSE(box(SELECTFONT_BOLD)->IsChecked());
        EXPECT_TRUE(box(SELECTFONT_ITALIC)->IsChecked());
        dialog->Update(SELECTFONT_KIND_STYLE, 1);

        // Choices: Italic clicked; the marked font picked again (nothing), the
        // other font twice (once), the marked size again (nothing).
        QWidget* italic = qwin_Widget(box(SELECTFONT_ITALIC)->GetHwnd());
        QTest::mouseClick(italic, Qt::LeftButton, Qt::NoModifier, QPoint(8, italic->height() / 2));
        win_FlushInput();
        auto pick = [&](kelDropDownControl* list, int32_t id, int32_t row) {
            list->SetCurSel(row);
            kelEventList picked(KEL_LIST_SELCHANGE);
            kelDialog::SendEvent(dialog, id, &picked);
        };
        pick(fonts, SELECTFONT_FONT, 1);
        pick(fonts, SELECTFONT_FONT, 0);
        pick(fonts, SELECTFONT_FONT, 0);
        pick(sizes, SELECTFONT_SIZE, 2);
        pick(sizes, SELECTFONT_SIZE, 0);
        const std::vector<std::pair<int16_t, int16_t>> expected{
            {SELECTFONT_KIND_STYLE, 3}, {SELECTFONT_KIND_FONT, 3}, {SELECTFONT_KIND_SIZE, 2}};
        EXPECT_EQ(sent, expected);
        // The click is also written to the strip's section; the marks are not.
        {
            IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), false);
            EXPECT_TRUE(settings.GetBool(strip.name, "Italics", false));
            EXPECT_FALSE(settings.GetBool(strip.name, "Bold", false));
        }
        // The layout's store: shown now, so the strip opens at the next start.
        strip.update(SELECTFONT_KIND_STORE, 0);
        EXPECT_TRUE(fontdlg_DisplayAtStartup(strip.name));

        // A size the list does not hold: nothing chosen, and any row then
        // chosen is a change.
        dialog->Update(SELECTFONT_KIND_SIZE, 17);
        EXPECT_FALSE(sizes->GetCurSel(&index, nullptr, 0));
        sent.clear();
        pick(sizes, SELECTFONT_SIZE, 0);
        EXPECT_EQ(sent.size(), 1u);

        // Shown again it is the same dialog; closed, marks go nowhere.
        strip.show(true, choices, nullptr);
        EXPECT_EQ(strip.open(), dialog);
        strip.show(false, choices, nullptr);
        EXPECT_EQ(strip.open(), nullptr);
        strip.update(SELECTFONT_KIND_STYLE, 0);
        strip.update(SELECTFONT_KIND_STORE, 0);
        EXPECT_FALSE(fontdlg_DisplayAtStartup(strip.name));
        strip.free();
    }
    // The two strips are two windows.
    fontdlg_Show(true, choices, nullptr);
    dimfontdlg_Show(true, choices, nullptr);
    EXPECT_NE(static_cast<kelDialog*>(fontdlg_Open()), static_cast<kelDialog*>(dimfontdlg_Open()));
    fontdlg_Free();
    dimfontdlg_Free();
}

}  // namespace

// The short prompt's reading: the leading integer of -32768..32767, blanks
// before it skipped and the rest ignored; anything else refused with the
// value kept.
TEST(ShortPrompt, ReadsTheLeadingIntegerWithinTheShortsRange) {
    struct Case {
        const char* text;
        bool accepted;
        int16_t value;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"-32768", true, -32768},
        {"32767", true, 32767},
        {"  7", true, 7},
        {"12abc", true, 12},
        {"+5", true, 5},
        {"99999", false, 0},
        {"32768", false, 0},
        {"-32769", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int16_t value = 41;
        EXPECT_EQ(prompt_ParseShort(c.text, &value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : 41) << c.text;
    }
}

TEST_F(GeneralDialogs, TheShortPromptAnswersOnlyAnIntegerWithinRange) {
    int16_t value = 3;
    std::string opened;
    WhenOpen({ReadText(INPUTSTR_FIELD, &opened), Type(INPUTSTR_FIELD, "12abc"), Press(KEL_ID_OK)});
    EXPECT_EQ(prompt_Short("Count", &value), 1);
    EXPECT_EQ(opened, "3");
    EXPECT_EQ(value, 12);
    for (const char* refused : {"abc", "99999"}) {
        WhenOpen({Type(INPUTSTR_FIELD, refused), Press(KEL_ID_OK)});
        EXPECT_EQ(prompt_Short("Count", &value), 0) << refused;
        EXPECT_EQ(value, 12) << refused;
    }
    WhenOpen({Type(INPUTSTR_FIELD, "8"), Press(KEL_ID_CANCEL)});
    EXPECT_EQ(prompt_Short("Count", &value), 0);
    EXPECT_EQ(value, 12);
}

// Zero or parallel axes span no plane: OK is refused with a message, the
// dialog stays open with what was typed and the opener's values untouched;
// axes that span a plane are then accepted.
TEST_F(GeneralDialogs, TheWorkPlaneDialogRefusesAxesThatSpanNoPlane) {
    struct Axes {
        Pt3D x, y;
        bool spans;
    };
    const Axes axes[] = {
        {{1, 0, 0}, {0, 1, 0}, true},      {{3, 4, 0}, {0, 0, 1}, true},    {{0, 0, 0}, {0, 1, 0}, false},
        {{1, 0, 0}, {0, 0, 0}, false},     {{1, 2, 3}, {2, 4, 6}, false},   {{1, 0, 0}, {-5, 0, 0}, false},
        {{1e-10, 0, 0}, {0, 1, 0}, false}, {{1, 0, 0}, {1, 1e-6, 0}, true},
    };
    for (const Axes& a : axes)
        EXPECT_EQ(workpln_AxesSpanPlane(a.x, a.y), a.spans) << a.x.x << " " << a.y.x;

    SaidMessages messages;
    kelWorkPlnDlgC dialog(WORKPLN_HAS_NAME, DLG_MODAL);
    dialog.SetPlaneName("Plane2");
    dialog.origin = Pt3D(1, 2, 3);
    dialog.xAxis = Pt3D(1, 0, 0);
    dialog.yAxis = Pt3D(0, 1, 0);
    // Driven through its own events: run modally, its input sets would wait
    // for points in a drawing window.
    Start(dialog);
    Key(dialog, WORKPLN_NAME, "Tilted");
    Key(dialog, WORKPLN_ORIGIN_X, "5");
    Key(dialog, WORKPLN_YAXIS_X, "3");
    Key(dialog, WORKPLN_YAXIS_X + 2, "0");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 0) << "parallel axes ended the dialog";
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_STREQ(dialog.GetPlaneName(nullptr, 0), "Plane2") << "a refused OK read the name back";
    EXPECT_EQ(dialog.origin, Pt3D(1, 2, 3));
    EXPECT_EQ(dialog.yAxis, Pt3D(0, 1, 0));
    char text[32] = {};
    dialog.GetItemText(WORKPLN_YAXIS_X, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(0, 1), "3") << "the typed text was lost";
    Key(dialog, WORKPLN_YAXIS_X + 2, "4");
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_STREQ(dialog.GetPlaneName(nullptr, 0), "Tilted");
    EXPECT_EQ(dialog.origin, Pt3D(5, 2, 3));
    EXPECT_NEAR(dialog.yAxis.x, 0.6, 1e-12);
    EXPECT_NEAR(dialog.yAxis.y, 0.8, 1e-12);
}

// The point prompt: OK stores each field that evaluates and keeps the
// coordinate of one that does not; Cancel keeps all three.
TEST_F(GeneralDialogs, ThePointPromptStoresTheFieldsThatEvaluate) {
    double x = 1, y = 2, z = 3;
    std::string prompt;
    WhenOpen({ReadText(INPUTXYZ_PROMPT, &prompt), Type(INPUTXYZ_X, "2*3"), Type(INPUTXYZ_Y, "letters"),
              Type(INPUTXYZ_Z, "-0.5"), Press(KEL_ID_OK)});
    EXPECT_EQ(prompt_XYZ("Type the point (mm)", &x, &y, &z), 1);
    EXPECT_EQ(prompt, "Type the point (mm)");
    EXPECT_DOUBLE_EQ(x, 6.0);
    EXPECT_DOUBLE_EQ(y, 2.0) << "a field that does not evaluate changed its coordinate";
    EXPECT_DOUBLE_EQ(z, -0.5);
    WhenOpen({Type(INPUTXYZ_X, "9"), Type(INPUTXYZ_Y, "9"), Press(KEL_ID_CANCEL)});
    EXPECT_EQ(prompt_XYZ(nullptr, &x, &y, &z), 0);
    EXPECT_EQ(Pt3D(x, y, z), Pt3D(6, 2, -0.5));
}

// The area window: the caption and unit texts as given, "* unknown *" and
// "???" for those missing; no values, no window.
TEST_F(GeneralDialogs, TheAreaWindowShowsItsValuesWithTheirUnitsOrMarksWhatIsMissing) {
    const auto text = [](kelDialog* d, int32_t id) {
        char buffer[64] = {};
        d->GetItemText(id, buffer, sizeof buffer);
        return std::string(buffer);
    };
    struct Case {
        const char* caption;
        const char* unit;
        std::string shownCaption;
        std::string shownUnit;
    };
    const Case cases[] = {
        {"Surface area: Solid_12", "mm2", "Surface area: Solid_12", "mm2"},
        {nullptr, nullptr, "* unknown *", "???"},
    };
    const double values[3] = {645.16, 6.4516, 0.00064516};
    for (const Case& c : cases) {
        std::string caption, unit1, unit3;
        double first = 0;
        WhenOpen({[&](kelDialog* d) {
                      caption = text(d, VERIFYAREA_GROUP);
                      unit1 = text(d, VERIFYAREA_UNIT1);
                      unit3 = text(d, VERIFYAREA_UNIT1 + 2);
                      d->GetItemDouble(VERIFYAREA_VALUE1, &first);
                  },
                  Press(KEL_ID_OK)});
        EXPECT_EQ(VerifyArea_Run(c.caption, c.unit, c.unit, c.unit, values), 1);
        EXPECT_EQ(caption, c.shownCaption);
        EXPECT_EQ(unit1, c.shownUnit);
        EXPECT_EQ(unit3, c.shownUnit);
        EXPECT_NEAR(first, 645.16, 1e-3);
    }
    EXPECT_EQ(VerifyArea_Run("Area", "in2", "ft2", "yd2", nullptr), 0);
}

// The coordinates window in a millimetre document: a point at 1 inch shows
// 25.4; a typed 50.8 is stored as 2 inches; untouched coordinates keep their
// exact values; words disable OK; Cancel leaves the point.
TEST_F(GeneralDialogs, TheCoordinatesWindowStoresOnlyTheChangedFieldsInInches) {
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        return prefs;
    });
    const double exactY = 1.0 / 3.0;
    Pt3D point(1.0, exactY, 0.123456789);
    kelVerifyXYZDlgC dialog(&point, "Line_4 start", 0, DLG_MODAL);
    Start(dialog);
    double shown = 0;
    ASSERT_EQ(dialog.GetItemDouble(VERIFYXYZ_X, &shown), 1);
    EXPECT_NEAR(shown, 25.4, 1e-9);
    char caption[64] = {};
    dialog.GetItemText(VERIFYXYZ_GROUP, caption, sizeof caption);
    EXPECT_EQ(std::string(caption).substr(0, 12), "Line_4 start");
    const auto okEnabled = [&] { return IsWindowEnabled(dialog.FindControl(KEL_ID_OK)->GetHwnd()) != 0; };
    Key(dialog, VERIFYXYZ_X, "words");
    EXPECT_FALSE(okEnabled());
    Key(dialog, VERIFYXYZ_X, "50.8");
    EXPECT_TRUE(okEnabled());
    Push(dialog, KEL_ID_OK);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.WasChanged(), 1);
    EXPECT_NEAR(point.x, 2.0, 1e-12);
    EXPECT_EQ(point.y, exactY) << "an untouched coordinate was rounded";
    EXPECT_EQ(point.z, 0.123456789);

    Pt3D kept(1, 2, 3);
    kelVerifyXYZDlgC cancelled(&kept, nullptr, 0, DLG_MODAL);
    Start(cancelled);
    Key(cancelled, VERIFYXYZ_Y, "7");
    Push(cancelled, KEL_ID_CANCEL);
    EXPECT_EQ(cancelled.GetResult(), 0);
    EXPECT_EQ(cancelled.WasChanged(), 0);
    EXPECT_EQ(kept, Pt3D(1, 2, 3));
    TXT_SetDisplayPrefsProvider(nullptr);
}

// The eye-dropper filter window: the boxes stand pen style, colour, layer,
// render properties from the top (ids 101, 102, 104, 103), show the switches
// when shown, and a click sets its switch at once.
TEST_F(GeneralDialogs, TheEyeDropperFilterBoxesEditTheirSwitchesInPlace) {
    int16_t switches[4] = {1, 1, 0, 1};
    kelEyeDropperFiltersDlgC dialog(switches, 0, EYEDROPDLG_FLAGS);
    EXPECT_FALSE(dialog.IsModal());
    const int32_t onScreen[4] = {EYEDROPDLG_PEN, EYEDROPDLG_COLOR, EYEDROPDLG_LAYER, EYEDROPDLG_RENDER};
    int16_t lastTop = -1;
    for (int32_t id : onScreen) {
        kelRect rect;
        ASSERT_EQ(dialog.GetItemRect(id, &rect), 1) << id;
        EXPECT_GT(rect.top, lastTop) << id;
        lastTop = rect.top;
    }
    Start(dialog);
    auto box = [&](int32_t id) { return static_cast<kelCheckBtnControl*>(dialog.FindControl(id)); };
    EXPECT_TRUE(box(EYEDROPDLG_PEN)->IsChecked());
    EXPECT_FALSE(box(EYEDROPDLG_RENDER)->IsChecked());
    EXPECT_TRUE(box(EYEDROPDLG_LAYER)->IsChecked());
    EXPECT_TRUE(IsWindowEnabled(box(EYEDROPDLG_RENDER)->GetHwnd()));
    // Colour cleared, render properties set, by the user's clicks.
    for (int32_t id : {EYEDROPDLG_COLOR, EYEDROPDLG_RENDER})
        ClickBox(dialog, id);
    EXPECT_EQ(switches[0], 1);
    EXPECT_EQ(switches[1], 0);
    EXPECT_EQ(switches[2], 1);
    EXPECT_EQ(switches[3], 1);
    // Shown again after the switches changed elsewhere: the boxes follow them.
    switches[3] = 0;
    Start(dialog);
    EXPECT_FALSE(box(EYEDROPDLG_LAYER)->IsChecked());
}

}  // namespace torvex::test
