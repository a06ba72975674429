// Text and numeric fields, check boxes and the value prompt in a real dialog,
// driven through the event getter: values of several objects (single,
// common, mixed), the user's typing read as expressions or angles, the
// minimum height, the show and enable rules of empty fields, bound check
// boxes and the combined check box with its third state.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <cfloat>
#include <functional>

#include "modeling/base/txt_prefs.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class FieldsTest : public ControlsFixture {
  protected:
    // The angle test installs a provider for the display preferences that would otherwise stay in
    // force for later tests, so it is removed even when a test ends early.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        ControlsFixture::TearDown();
    }
    // The buffer is zeroed, so a control that writes nothing reads as an empty string. Longer
    // texts are limited by the 64 bytes.
    static std::string Text(kelUserObj* c) {
        char text[64] = {};
        c->GetText(text, sizeof text);
        return text;
    }
    // Replaces the field's text as the user does: select all, then type.
    void Type(kelControl* c, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(qwin_Widget(c->GetHwnd()));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its own checks fail after it.
        ASSERT_TRUE(line);
        SetFocus(c->GetHwnd());
        line->selectAll();
        // Typing an empty string would send no key at all and leave the old text selected, so an
        // empty text means pressing Delete.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
        Drain();
    }
};

TEST_F(FieldsTest, ValuesOfSeveralObjectsAreSingleCommonOrMixed) {
    struct Case {
        const char* name;
        bool asFloat;
        std::vector<double> values;
        bool mixed;
        const char* text;
    } cases[] = {
        {"one value", false, {10.0}, false, "10.0"},
        {"equal within 1e-8", false, {10.0, 10.000000001}, false, "10.0"},
        {"different", false, {10.0, 10.1}, true, ""},
        {"three, the last different", false, {2.5, 2.5, 3.0}, true, ""},
        {"floats within 1e-4", true, {1.0, 1.00001}, false, "1.0"},
        {"floats 1e-3 apart", true, {1.0, 1.001}, true, ""},
    };
    int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type of the third argument picks the constructor, and with it the tolerance for
        // equal values. The double field takes 10.0 and 10.000000001 as one value, 1e-9 apart; the
        // float field still does so for 1.0 and 1.00001, but not for 1.0 and 1.001.
        auto* field = c.asFloat ? Add<kelFloatControl>(id++, 0u, 0.0f, kelRect(10, 10, 100, 30))
                                : Add<kelFloatControl>(id++, 0u, 0.0, kelRect(10, 10, 100, 30));
        // Drops the value given to the constructor. Otherwise it would count as one more object
        // and make most of these cases mixed.
        field->ResetValue();
        for (double v : c.values)
            c.asFloat ? field->AddValueFloat(static_cast<float>(v)) : field->AddValue(v);
        EXPECT_EQ(field->IsMixed(), c.mixed);
        EXPECT_EQ(field->GetValueCount(), static_cast<int32_t>(c.values.size()));
        EXPECT_EQ(Text(field), c.text);
        double value = -1;
        EXPECT_FALSE(field->GetChangedValue(&value));
        // The output is written even though the call returns false: the given value for a common
        // one, DBL_MAX for a mixed field. Callers must therefore test the result before they use
        // the number.
        EXPECT_EQ(value, c.mixed ? DBL_MAX : field->GetGivenValue());
        if (!c.mixed) {
            EXPECT_DOUBLE_EQ(value, c.values[0]) << "the first value is shown";
        }
    }
}

TEST_F(FieldsTest, TypedTextIsEvaluatedAndUnreadableTextIsMixed) {
    auto* field = Add<kelFloatControl>(20, 0u, 10.0, kelRect(10, 10, 120, 30));
    std::vector<int16_t> codes;
    dialog_->handler = [&](LogDialog*, int32_t id, kelEvent* e) {
        if (id == 20 && e->group == KEL_GROUP_EDIT)
            codes.push_back(e->code);
    };
    field->SetValue(10.0);
    EXPECT_FALSE(field->IsMixed()) << "the program's own text is not the user's";

    struct Step {
        const char* typed;
        bool changed;
        bool mixed;
        double value;  // GetChangedValue's output
    } steps[] = {
        {"2*3", true, false, 6.0},      {"10", false, false, 10.0},  // the value the program set
        {"", false, true, 10.0},                                     // deleted: mixed, the given value
        {"abc", false, true, 10.0},                                  // not a number
        {"(1+2)/4", true, false, 0.75},
    };
    // The steps share one field, and the given value stays 10 throughout. That is why typing "10"
    // after "2*3" counts as no change: the comparison is with the given value, not with the
    // previous text.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        Type(field, s.typed);
        double value = -1;
        EXPECT_EQ(field->GetChangedValue(&value), s.changed);
        EXPECT_EQ(field->IsMixed(), s.mixed);
        EXPECT_DOUBLE_EQ(value, s.value);
        // For a mixed field the two getters differ: GetCurrentValue returns DBL_MAX, while
        // GetChangedValue falls back to the given value, 10.
        EXPECT_EQ(field->GetCurrentValue(), s.mixed ? DBL_MAX : s.value);
        double always = -1;
        // GetValue succeeds even for a mixed field and then yields the given value, so its result
        // does not tell whether the text could be read.
        EXPECT_TRUE(field->GetValue(&always));
        EXPECT_DOUBLE_EQ(always, s.value);
    }
    // Only the presence of the event is checked, because the number of change events depends on
    // how many keys each step needs.
    EXPECT_NE(std::count(codes.begin(), codes.end(), KEL_EDIT_TEXTCHANGE), 0);

    // The dialog's start shows a mixed field empty and a single one with its value.
    field->AddValue(11.0);
    ASSERT_TRUE(field->IsMixed());
    // Puts a text into the window that does not fit the mixed state, so that the empty text
    // afterwards can only come from the start event.
    field->SetText("stale");
    kelEventDlg init(KEL_DLG_INIT);
    field->HandleEvent(dialog_.get(), &init);
    EXPECT_EQ(Text(field), "");
}

// The user's very first change to a field is the user's: neither the text the
// field was made with nor the dialog's start (which sets the same text again,
// so no change event follows) may leave the field taking it for the program's.
TEST_F(FieldsTest, TheFirstChangeAfterTheDialogOpensIsTheUsers) {
    enum class Act { Type, Delete, Paste };
    struct Case {
        const char* name;
        Act act;
        const char* text;
        bool changed;
        bool mixed;
        double value;  // GetChangedValue's output
    } cases[] = {
        {"one keystroke", Act::Type, "5", true, false, 5.0},
        {"delete", Act::Delete, "", false, true, 10.0},
        {"paste", Act::Paste, "7.5", true, false, 7.5},
    };
    int32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = Add<kelFloatControl>(id++, 0u, 10.0, kelRect(10, 10, 120, 30));
        // The dialog was started in SetUp, before this field was added, so the start event is
        // delivered to the field by hand.
        kelEventDlg init(KEL_DLG_INIT);
        field->HandleEvent(dialog_.get(), &init);
        ASSERT_EQ(Text(field), "10.0");
        // The mark for a text set by the program must be back at 0 here, or the next change event
        // would be ignored as the program's own.
        EXPECT_EQ(field->IsSettingText(), 0);

        auto* line = qobject_cast<QLineEdit*>(qwin_Widget(field->GetHwnd()));
        ASSERT_TRUE(line);
        SetFocus(field->GetHwnd());
        // The whole text is selected so that each action replaces "10.0"; a typed "5" would
        // otherwise be inserted into it.
        line->selectAll();
        switch (c.act) {
            case Act::Type:
                QTest::keyClicks(line, c.text);
                break;
            case Act::Delete:
                QTest::keyClick(line, Qt::Key_Delete);
                break;
            case Act::Paste:
                // Goes through the real clipboard and the paste shortcut, so the text arrives in
                // one change and not key by key.
                QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
                QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                break;
        }
        Drain();
        ASSERT_EQ(Text(field), c.text);
        double value = -1;
        // Deleting the text is no changed value but a mixed field, so the call returns false and
        // writes the given 10.0.
        EXPECT_EQ(field->GetChangedValue(&value), c.changed);
        EXPECT_EQ(field->IsMixed(), c.mixed);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST_F(FieldsTest, AnglesShowDegreesAndMinutesAndReadThemBack) {
    auto* field = Add<kelFloatControl>(30, 0u, 0.0, kelRect(10, 10, 140, 30));
    field->SetIsAngle(true);
    // Half a degree is 30 minutes. The program's string holds the degree sign as the single byte
    // 0xB0, while the widget holds Unicode, so the text is checked on both sides of the
    // conversion.
    field->SetValue(30.5);
    EXPECT_EQ(Text(field), "30\xB0 30'") << "Windows-1252 inside the program";
    auto* line = qobject_cast<QLineEdit*>(qwin_Widget(field->GetHwnd()));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QString::fromUtf8("30\u00B0 30'")) << "the degree sign on screen";

    Type(field, "45d 15m");
    double value = 0;
    EXPECT_TRUE(field->GetChangedValue(&value));
    // 15 minutes are a quarter of a degree, so 45d 15m reads as 45 + 15 / 60 = 45.25.
    EXPECT_DOUBLE_EQ(value, 45.25);

    // With decimal angles in the unit preferences the number is shown as it is.
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.DisplayDecimalAngles = 1;
        return p;
    });
    // The value is set again because the text is formatted when a value is set; the field still
    // shows what was typed under the earlier preferences.
    field->SetValue(30.5);
    EXPECT_EQ(Text(field), "30.50");

    // A float field's angles stop at the minutes.
    auto* coarse = Add<kelFloatControl>(31, 0u, 0.0f, kelRect(10, 40, 140, 60));
    EXPECT_EQ(coarse->GetAngleFormat(), 5u);
    EXPECT_EQ(field->GetAngleFormat(), 6u);
}

TEST_F(FieldsTest, FieldsAreAtLeast21PixelsHighAndKeepTheirFormat) {
    auto* low = Add<kelEditControl>(40, 0u, "x", kelRect(10, 10, 100, 24));
    RECT r = ClientRectOf(low->GetHwnd());
    // The rectangle asks for 24 - 10 = 14 pixels, which is below the minimum, so the window gets
    // KEL_EDIT_MIN_HEIGHT instead.
    EXPECT_EQ(r.bottom - r.top, KEL_EDIT_MIN_HEIGHT);
    auto* high = Add<kelEditControl>(41, 0u, "y", kelRect(10, 40, 100, 79));
    r = ClientRectOf(high->GetHwnd());
    EXPECT_EQ(r.bottom - r.top, 39) << "higher fields keep their rectangle";

    auto* number = Add<kelFloatControl>(42, 0u, 1.0, kelRect(10, 90, 100, 110));
    number->SetFormat(3, 255);
    EXPECT_EQ(number->GetDecimals(), 3);
    EXPECT_EQ(number->GetWidth(), 16) << "255 keeps the width";
    // 255 again means keeping the setting, here for decimals and width alike. The three decimals
    // limit only the text: "2.123" is shown, while GetCurrentValue still returns 2.123456.
    number->SetDisplayValue(2.123456, 255, 255);
    EXPECT_EQ(number->GetDecimals(), 3);
    EXPECT_EQ(Text(number), "2.123");
    EXPECT_DOUBLE_EQ(number->GetCurrentValue(), 2.123456);
    EXPECT_DOUBLE_EQ(number->GetGivenValue(), 1.0) << "displaying changes no given value";

    low->SetTextLimit(3);
    EXPECT_EQ(low->GetTextLimit(), 3);
    low->SetTextLimit(-1);
    EXPECT_EQ(low->GetTextLimit(), 3) << "a negative limit is ignored";
    // The cast gives the null pointer the type kelDialog*, which selects the constructor that
    // takes a dialog. Without a dialog no window is made, and the text limit reads as -1.
    kelEditControl orphan(static_cast<kelDialog*>(nullptr), 43, 0, "", kelRect(0, 0, 10, 10));
    EXPECT_EQ(orphan.GetHwnd(), nullptr);
    EXPECT_EQ(orphan.GetTextLimit(), -1);
}

TEST_F(FieldsTest, EmptyFieldsAreHiddenOrDisabledAsTheirFlagsSay) {
    struct Case {
        bool hideWhenEmpty;
        bool disableWhenEmpty;
        bool visible;
        bool enabled;
    } cases[] = {{true, false, false, true}, {false, false, true, true}, {false, true, true, false}};
    int32_t id = 50;
    for (const Case& c : cases) {
        auto* field = Add<kelFloatControl>(id++, 0u, 1.0, kelRect(10, 10, 100, 30));
        // A field is empty when it holds no values, whatever it was made with, so the
        // constructor's 1.0 has to be dropped first.
        field->ResetValue();
        field->SetHideWhenEmpty(c.hideWhenEmpty);
        field->SetDisableWhenEmpty(c.disableWhenEmpty);
        // The flags take effect in SetVisible, so they are set before it. Asking to show an empty
        // field leaves it hidden under the first flag and visible but disabled under the second.
        field->SetVisible(1);
        EXPECT_EQ(IsWindowVisible(field->GetHwnd()) != 0, c.visible);
        EXPECT_EQ(IsWindowEnabled(field->GetHwnd()) != 0, c.enabled);
        // With a value the flags do not matter.
        field->AddValue(2.0);
        // The same call now shows and enables the field, so a state left from the empty field must
        // be undone and not only skipped.
        field->SetVisible(1);
        EXPECT_TRUE(IsWindowVisible(field->GetHwnd()));
        EXPECT_TRUE(IsWindowEnabled(field->GetHwnd()));
        field->SetVisible(0);
        EXPECT_FALSE(IsWindowVisible(field->GetHwnd()));
    }
}

TEST_F(FieldsTest, BoundCheckBoxWritesItsVariable) {
    int16_t option = 1;
    auto* box = Add<kelCheckBtnControl>(60, 0u, "Option", kelRect(10, 10, 150, 30), &option);
    kelEventDlg init(KEL_DLG_INIT);
    // Sent through the dialog and not straight to the box, so this also covers the way the start
    // event takes to the dialog's controls.
    kelDialog::SendEvent(dialog_.get(), dialog_->GetId(), &init);
    EXPECT_TRUE(box->IsChecked()) << "the dialog's start shows the variable";

    // Any value but 0 and the third state's -1 need not be 1 to count as checked: 5 checks the box
    // and is stored unchanged. Only the user's clicks write plain 0 and 1.
    box->SetCheck(5);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(option, 5) << "the value as passed";
    auto* widget = qobject_cast<QCheckBox*>(qwin_Widget(box->GetHwnd()));
    ASSERT_TRUE(widget);
    // Clicks near the left edge, on the box itself, because a QCheckBox ignores clicks beyond its
    // mark and label.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    Drain();
    EXPECT_EQ(option, 0);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    Drain();
    EXPECT_EQ(option, 1);

    box->SetIndeterminate();
    EXPECT_EQ(option, -1);
    // After unbinding, the box still changes its own state, but the variable keeps the -1 written
    // before.
    box->Bind(nullptr);
    box->Uncheck();
    EXPECT_EQ(option, -1) << "unbound";
    EXPECT_TRUE(box->IsUnchecked());
}

TEST_F(FieldsTest, CombinedCheckBoxShowsTheThirdStateUntilTheUserChooses) {
    auto* box = Add<kelBoolChkBtnControl>(70, KEL_CHECK_THREE_STATE, "Shared", kelRect(10, 10, 150, 30));
    box->SetVisible(1);
    EXPECT_FALSE(IsWindowVisible(box->GetHwnd())) << "no values: hidden";

    EXPECT_FALSE(box->AddValue(1));
    EXPECT_FALSE(box->AddValue(1));
    box->Redisplay();
    EXPECT_TRUE(box->IsChecked());
    int16_t value = 0;
    EXPECT_FALSE(box->GetChangedValue(&value));
    EXPECT_EQ(value, 1);

    box->ResetValue();
    box->AddValue(1);
    EXPECT_TRUE(box->AddValue(0));
    // Mixed is kept until a reset. A further 1 after 1 and 0 cannot bring a common value back,
    // though it is counted.
    EXPECT_TRUE(box->AddValue(1)) << "stays mixed";
    EXPECT_EQ(box->GetCount(), 3);
    kelEventDlg init(KEL_DLG_INIT);
    box->HandleEvent(dialog_.get(), &init);
    EXPECT_TRUE(box->IsIndeterminate());
    box->SetVisible(1);
    // The box was hidden while it had no values; it must be visible again before the mouse can be
    // used on it.
    ASSERT_TRUE(IsWindowVisible(box->GetHwnd()));

    // The user's click clears the third state.
    auto* widget = qobject_cast<QCheckBox*>(qwin_Widget(box->GetHwnd()));
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    Drain();
    EXPECT_FALSE(box->IsMixed());
    // The first click leads from the third state to clear, so the value is 0. A three-state
    // QCheckBox left to itself would go on to checked.
    EXPECT_TRUE(box->IsUnchecked());
    EXPECT_TRUE(box->GetChangedValue(&value));
    EXPECT_EQ(value, 0);
    // A later click checks it, and another one goes back to clear, never to the third state.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    Drain();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->GetCurrent(), 1);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
    Drain();
    EXPECT_TRUE(box->IsUnchecked());
    EXPECT_EQ(box->GetCurrent(), 0);
}

// A value prompt that answers as told and counts the mouse polls.
class PromptServices : public ControlServices {
  public:
    // Records the prompt before it decides on the answer, so a refused prompt is seen too. On
    // refusal the value is left untouched.
    bool PromptValue(const char* prompt, double* value) override {
        asked = prompt ? prompt : "";
        if (!answer)
            return false;
        *value = 42.0;
        return true;
    }
    // Reports a held button for the first two polls and a released one from the third on, so a
    // caller that waits for the release polls exactly three times.
    bool MouseStillDown() override { return ++polls < 3; }
    bool answer = true;
    std::string asked;
    int polls = 0;
};

TEST_F(FieldsTest, ValuePromptAnswersAndWaitsForTheButtonsToBeReleased) {
    PromptServices services;
    ctl_SetServices(&services);
    double value = 1.0;
    EXPECT_EQ(input_PromptValue("Scale", 0, 10, &value), 1);
    EXPECT_EQ(value, 42.0) << "the range is not enforced";
    EXPECT_EQ(services.asked, "Scale");
    EXPECT_EQ(services.polls, 3) << "polled until no button was held";

    services.answer = false;
    // The count starts again so that this call, too, sees a held button at first.
    services.polls = 0;
    value = 1.0;
    EXPECT_EQ(input_PromptValue("Scale", 0, 10, &value), 0);
    EXPECT_EQ(value, 1.0);
    // Cleared so that an empty string afterwards proves that the prompt was never reached.
    services.asked.clear();
    EXPECT_EQ(input_PromptValue("Other", 0, 10, nullptr), 0);
    EXPECT_EQ(services.asked, "") << "without a value nothing is asked";
    // The services object is a local of this test, so it is taken out before it goes away. The
    // checks above are all EXPECT, which lets the test reach this line even when one fails.
    ctl_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test
