// The "Set Text Size" dialog as its user meets it (Qt offscreen): the unit
// words and their search order; the remembered unit row; a typed unit moving
// the list, another unit converting without drift; a decimal comma; sizes of
// 0 and below refused with a message; prompt_TextSize on a float.
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/FontSize.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/support/program_texts.h"
#include "tests/support/said_messages.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Exercises the text size dialog through its controls, with program texts and settings kept in the
// test's own folder. SetUp gives each test the same start: texts loaded, inches with a decimal
// point, and no remembered unit row. A test then opens a dialog on its own size variable, types or
// picks a unit, pushes a button, and checks both that variable and the settings entry. The sign of
// a size carries its meaning: points come back positive, as 12.0, while lengths come back as
// negative inches, as -0.5.
class TextSizeDialog : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        Prefs(UNIT_INCH, false);
        Remember(-1);
    }
    void TearDown() override {
        TXT_SetDisplayPrefsProvider({});
        DialogUserFixture::TearDown();
    }
    static void Prefs(int16_t unit, bool comma) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = unit;
        prefs.CommaAsDecimal = comma ? 1 : 0;
        // The provider holds its own copy of the preferences, so it stays valid after this
        // function returns; TearDown replaces it with an empty one.
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    // The unit row remembered in the dialog settings (-1: none).
    static void Remember(int row) {
        // This dialog is never started; it exists only to tell which settings file the real one
        // uses, so the null size is not touched by a user action.
        kelFontSizeDlgC probe(nullptr, nullptr, 0, DLG_MODAL);
        const std::string path = probe.GetIniFileName(nullptr, 0);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        IniFile ini(path, true);
        // Deleting the entry differs from writing 0, which is the inches row: a negative row
        // restores the state in which nothing was ever stored.
        if (row < 0)
            ini.DeleteEntry("DefaultPenWeight", "CurPenWeight");
        else
            ini.WriteString("DefaultPenWeight", "CurPenWeight", std::to_string(row).c_str());
    }
    static std::string Remembered() {
        kelFontSizeDlgC probe(nullptr, nullptr, 0, DLG_MODAL);
        IniFile ini(probe.GetIniFileName(nullptr, 0), false);
        return ini.GetText("DefaultPenWeight", "CurPenWeight", "none");
    }
    static std::string Field(kelDialog& d) {
        char text[64] = {};
        d.GetItemText(FONTSIZE_FIELD, text, sizeof text);
        return text;
    }
    static int32_t Row(kelDialog& d) {
        // A result of -1 means that no row is selected, which is how a unit without a row, such as
        // the model unit, shows up.
        int32_t row = -1;
        if (!dynamic_cast<kelDropDownControl*>(d.FindControl(FONTSIZE_UNITS))->GetCurSel(&row, nullptr, 0))
            return -1;
        return row;
    }
    static void Choose(kelDialog& d, int32_t row) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(FONTSIZE_UNITS));
        ASSERT_TRUE(list->SetCurSel(row));
        // The event is sent by hand after the selection is set, so that the dialog's own handler
        // runs and converts the field.
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, FONTSIZE_UNITS, &chosen);
    }
    SaidMessages messages_;
    // Must stay declared after messages_, since members are initialised in declaration order and
    // this refers into it.
    std::vector<std::string>& said_ = messages_.texts;
};

TEST_F(TextSizeDialog, UnitWordsFindShortNamesFirstThenLongNamePrefixes) {
    struct Case {
        const char* word;
        int16_t code;
    };
    // "m" has to give metres although "mm" and "model" also begin with it, while "po" and "cent"
    // match only as beginnings of long names. "MM" shows that case is ignored.
    const Case cases[] = {{"pt", UNIT_POINT},
                          {"po", UNIT_POINT},
                          {"m", UNIT_M},
                          {"MM", UNIT_MM},
                          {"mod", FONTSIZE_MODEL_UNIT},
                          {"model", FONTSIZE_MODEL_UNIT},
                          {"ft/in", UNIT_FEET_INCH},
                          {"in", UNIT_INCH},
                          {"cent", UNIT_CM},
                          {"dm", UNIT_DM}};
    for (const Case& c : cases) {
        int16_t code = 0;
        EXPECT_TRUE(fontsize_FindUnit(c.word, &code)) << c.word;
        EXPECT_EQ(code, c.code) << c.word;
    }
    int16_t code = 0;
    EXPECT_FALSE(fontsize_FindUnit("parsec", &code));
    // An empty word begins every name, so it has to be refused explicitly rather than match the
    // first unit.
    EXPECT_FALSE(fontsize_FindUnit("", &code));
    EXPECT_EQ(fontsize_UnitRow(FONTSIZE_MODEL_UNIT), -1) << "the model unit has no row";
    EXPECT_EQ(fontsize_RowUnit(7), UNIT_POINT);
    double number = 0;
    std::string word;
    EXPECT_TRUE(fontsize_Scan("3 po", &number, &word));
    EXPECT_EQ(number, 3.0);
    EXPECT_EQ(word, "po");
    EXPECT_FALSE(fontsize_Scan("cm", &number, &word));
}

TEST_F(TextSizeDialog, TheRememberedUnitRowOpensTheDialog) {
    // Absent: inches, the height of 12 points shown in inches.
    double size = 12;
    {
        kelFontSizeDlgC d(&size, "inches", 0, DLG_MODAL);
        Start(d);
        EXPECT_EQ(Row(d), 0);
        EXPECT_EQ(Field(d), "0.167 \"");
        Push(d, KEL_ID_OK);
        // OK without any edit still changes the form of the size: 12 points become 12 / 72 =
        // 0.1667 inch, stored negative, and unrounded although the field shows 0.167.
        EXPECT_DOUBLE_EQ(size, -12.0 / 72.0);
        EXPECT_EQ(Remembered(), "0");
    }
    // Row 7: points.
    Remember(7);
    // The first dialog left a negative inch height here, so the start value is set again.
    size = 12;
    kelFontSizeDlgC d(&size, "inches", 0, DLG_MODAL);
    Start(d);
    EXPECT_EQ(Row(d), 7);
    EXPECT_EQ(Field(d), "12.0 pt");
    Push(d, KEL_ID_OK);
    EXPECT_EQ(size, 12.0);
}

TEST_F(TextSizeDialog, TypedUnitsMoveTheListAndAnotherUnitConvertsWithoutDrift) {
    double size = -0.5;
    kelFontSizeDlgC d(&size, "inches", 0, DLG_MODAL);
    Start(d);
    Type(d, FONTSIZE_FIELD, "10 mm");
    EXPECT_EQ(Row(d), fontsize_UnitRow(UNIT_MM));
    Choose(d, fontsize_UnitRow(UNIT_CM));
    EXPECT_EQ(Field(d), "1.0 cm");
    // Back and forth: the height, not the shown number, is converted.
    for (int i = 0; i < 5; ++i) {
        Choose(d, fontsize_UnitRow(UNIT_INCH));
        Choose(d, fontsize_UnitRow(UNIT_CM));
    }
    Push(d, KEL_ID_OK);
    // Ten millimetres are 0.3937 inch. Had the shown, rounded 0.394 been converted back, the
    // result would be 10.008 mm and this comparison would fail.
    EXPECT_DOUBLE_EQ(size, -10.0 / 25.4);
    EXPECT_EQ(Remembered(), std::to_string(fontsize_UnitRow(UNIT_CM)));

    struct Case {
        const char* typed;
        int32_t row;
        double size;
    };
    const Case cases[] = {
        {"3 po", 7, 3.0},
        {"2 m", fontsize_UnitRow(UNIT_M), -UNIT_FromDisplay(2, UNIT_M)},
        {"1 model", -1, -1.0},
    };
    for (const Case& c : cases) {
        double value = 12;
        kelFontSizeDlgC t(&value, "inches", 0, DLG_MODAL);
        Start(t);
        Type(t, FONTSIZE_FIELD, c.typed);
        EXPECT_EQ(Row(t), c.row) << c.typed;
        // Clears the row stored by the case before, after this dialog has opened and before its
        // OK. Otherwise "1 model", which stores no row, would find the metre row still there
        // instead of "none".
        Remember(-1);
        Push(t, KEL_ID_OK);
        EXPECT_DOUBLE_EQ(value, c.size) << c.typed;
        EXPECT_EQ(Remembered(), c.row < 0 ? "none" : std::to_string(c.row)) << c.typed;
    }
}

TEST_F(TextSizeDialog, ADecimalCommaIsReadAsThePoint) {
    Prefs(UNIT_MM, true);
    double size = 12;
    kelFontSizeDlgC d(&size, "millimeters", 0, DLG_MODAL);
    Start(d);
    Type(d, FONTSIZE_FIELD, "2,5 cm");
    Push(d, KEL_ID_OK);
    EXPECT_DOUBLE_EQ(size, -UNIT_FromDisplay(2.5, UNIT_CM));
}

TEST_F(TextSizeDialog, SizesOfZeroAndBelowAreRefusedWithTheDialogOpen) {
    for (const char* typed : {"0", "-2 pt", "-3 mm"}) {
        // The fixture's list outlives each pass, so it is emptied for the count of one to belong
        // to this input alone.
        said_.clear();
        double size = 12;
        kelFontSizeDlgC d(&size, "inches", 0, DLG_MODAL);
        Start(d);
        Type(d, FONTSIZE_FIELD, typed);
        Push(d, KEL_ID_OK);
        EXPECT_FALSE(d.IsFinished()) << typed;
        ASSERT_EQ(said_.size(), 1u) << typed;
        EXPECT_FALSE(said_[0].empty());
        // A typed minus must not pass for the negative form that marks inch heights; the caller's
        // 12 stays as it was.
        EXPECT_EQ(size, 12.0) << typed;
    }
}

TEST_F(TextSizeDialog, TheFloatPromptWritesBackOnlyAfterOk) {
    // No answer is armed for this call, so it has to return at once without waiting for a user.
    EXPECT_EQ(prompt_TextSize(nullptr, "inches", "t"), 0);
    // Call this before prompt_TextSize, which blocks until its dialog ends; the timer then fires
    // inside that wait. It fires once, so a dialog not yet open after 50 ms gets no answer. The
    // typed pointer is captured as it is, so the text must outlive the timer, as literals do.
    const auto answer = [](const char* typed, int32_t button) {
        QTimer::singleShot(50, [typed, button] {
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
                kelDialog* d = gDialogList.GetAt(i);
                if (d != nullptr && d->IsOpen() && dynamic_cast<kelFontSizeDlgC*>(d)) {
                    d->FindControl(FONTSIZE_FIELD)->SetText(typed);
                    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
                    kelDialog::SendEvent(d, FONTSIZE_FIELD, &changed);
                    Push(*d, button);
                    return;
                }
            }
        });
    };
    float size = 12;
    // Cancel comes first, while the size is still 12, so a wrongly written 18 would show.
    answer("18 pt", KEL_ID_CANCEL);
    EXPECT_EQ(prompt_TextSize(&size, "inches", "Weight"), 0);
    EXPECT_EQ(size, 12.0f);
    answer("18 pt", KEL_ID_OK);
    EXPECT_EQ(prompt_TextSize(&size, "inches", "Weight"), 1);
    EXPECT_EQ(size, 18.0f);
}

}  // namespace
}  // namespace torvex::test
