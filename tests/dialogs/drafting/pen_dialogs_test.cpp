// The Pen Style and Line Pattern dialogs as their user meets them (Qt
// offscreen), over the shipped dash patterns, the built-in weight table and
// a pen-style list in a temporary folder: a new style stored with its name
// cut to 63 characters; names, weights and scales refused with a message and
// the dialog left open; an edited style applied again to every pen holding
// it, in one undo step that Cancel keeps; a colour and a weight that no row
// shows kept as they were; the weight rows of metric and inch documents; the
// pattern rows, the scale field and its slider, and the unedited scale kept.
#include <QtTest/QTest>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/drafting/LinePattern.h"
#include "modeling/dialogs/drafting/PenStyles.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/undo/undolist.h"
#include "tests/support/program_texts.h"
#include "tests/support/said_messages.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Drives the pen style and line pattern dialogs through control events and compares what they
// show, store and refuse with the style list, the pens and the undo history. The fixture points
// the program's globals at its own model and history and loads colours, patterns, weights and
// styles before a dialog is built. A test then starts a dialog, types or chooses through the
// helpers, pushes a button and reads the result back. Teardown detaches those globals again, so
// the next test starts from its own state.
class PenDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // Texts held from before are dropped first, so that the init below loads the ones just
        // written to the temporary folder.
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DIR "/data");
        ASSERT_EQ(IString_Init(), 1);
        Unit(UNIT_INCH);
        colortable_Create();
        pattern_InitTableFrom(TORVEX_SOURCE_DIR "/data/Environ/voda.lin");
        // The tests choose patterns by index, up to 5, so a short or missing table must stop here.
        // A fatal failure in SetUp skips the test body but still runs TearDown.
        ASSERT_GT(pattern_GetCount(), 10);
        IniFile noPens(dir_.file("prefs.ini"), false);
        penui_LoadWeightTable(noPens);
        penstyle_InitFrom(dir_.file("PenStyles.ini"));
        ModelList = &model_;
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        // The history is detached before the entities go, and ModelList is cleared only after the
        // model has been emptied.
        undo_SetCurrent(nullptr);
        model_.Reset();
        ModelList = nullptr;
        penstyle_ExitTo(dir_.file("PenStyles.ini"));
        pattern_FreeTable();
        colortable_Delete();
        TXT_SetDisplayPrefsProvider({});
        DialogUserFixture::TearDown();
    }
    // Replaces the display preferences the dialogs read. The lambda holds its own copy of prefs,
    // because the local is gone by the time the provider is called. Call it before building the
    // dialog that should see the unit.
    static void Unit(int16_t unit) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = unit;
        prefs.DisplayDecimalDigits = 2;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    // Selects the row and then sends the selection event by hand, so that the dialog reacts as it
    // does to a user's choice. A failed assertion returns from this helper only; the calling test
    // runs on with the row not chosen.
    static void Choose(kelDialog& d, int32_t id, int32_t row) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(row));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    // Gives -1 both for a list without a selection and for a control that is missing or is no
    // list.
    static int32_t Row(kelDialog& d, int32_t id) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        int32_t row = -1;
        if (list == nullptr || !list->GetCurSel(&row, nullptr, 0))
            return -1;
        return row;
    }
    static std::string RowText(kelDialog& d, int32_t id) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        char text[128] = {};
        int32_t row = -1;
        if (list == nullptr || !list->GetCurSel(&row, text, sizeof text))
            return "";
        return text;
    }
    static std::string Field(kelDialog& d, int32_t id) {
        char text[128] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    // The index in the colour table serves as the row of the colour list, so the tests rely on
    // both having the same order. An unknown name gives -1.
    static int ColourRow(const char* name) { return gColorTable->FindName(name, -1); }
    static Color8 Named(const char* name) {
        Color8 c;
        int16_t valid = 0;
        gColorTable->GetRGBByName(&c, name, &valid);
        return c;
    }
    // The model owns the line, so the returned pointer is good only until TearDown resets the
    // model. Only the style's index is set on the pen here; colour, weight and pattern come from
    // penstyle_ApplyTo.
    LineClass* Line(uint8_t penStyle) {
        const Pt3D a{0, 0, 0}, b{1, 0, 0};
        auto* line = new LineClass(&a, &b);
        line->Pen().SetPenStyleIndex(penStyle);
        model_.Append(line);
        return line;
    }
    // User styles follow the built-in ones and count from 1: with 5 built-in styles, User(2) would
    // be list entry 7. The style must exist, since the result is dereferenced at once.
    static PenStyleList& Styles() { return *penstyle_List(); }
    static const PenStyle& User(int n) { return *Styles().Get(Styles().BuiltInCount() + n); }

    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    SaidMessages messages_;
    // Must stay below messages_: members are initialised in declaration order, and this reference
    // binds to a part of it.
    std::vector<std::string>& said_ = messages_.texts;
};

TEST_F(PenDialogs, ANewStyleIsStoredWithItsNameCutTo63Characters) {
    const int before = Styles().UserCount();
    // A first argument of 0 opens the dialog for a new style; a positive number n edits the n-th
    // user style.
    kelPenStylesDlgC d(0, DLG_MODAL);
    Start(d);
    EXPECT_FALSE(d.FindControl(PENSTYLE_APPLY)) << "a new style has no Apply button";
    const std::string name(70, 'n');
    Type(d, PENSTYLE_NAME, name);
    Choose(d, PENSTYLE_COLOUR, ColourRow("Red"));
    Choose(d, PENSTYLE_WEIGHT, 3);
    Choose(d, PENSTYLE_PATTERN, 2);
    Type(d, PENSTYLE_SCALE, "2.5");
    Push(d, KEL_ID_OK);
    // Cutting the 70 typed characters to 63 is silent: no message is raised for it.
    EXPECT_TRUE(said_.empty());
    ASSERT_EQ(Styles().UserCount(), before + 1);
    const PenStyle& s = User(before + 1);
    EXPECT_EQ(s.name, name.substr(0, 63));
    EXPECT_EQ(s.color, Named("Red"));
    EXPECT_EQ(s.weight, -0.016f) << "inch row 3";
    EXPECT_EQ(s.pattern, 2);
    EXPECT_FLOAT_EQ(s.scale, 2.5f);
}

TEST_F(PenDialogs, AStyleThatCannotBeStoredIsRefusedWithAMessageAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        const char* scale;
        PenStyleRefusal refusal;
    };
    // Each case has one fault only, an empty name with a good scale or a good name with a bad
    // scale, so the expected refusal does not depend on which check comes first.
    const Case cases[] = {
        {"", "1", PenStyleRefusal::NoName},
        {"thin", "0", PenStyleRefusal::BadScale},
        {"thin", "-2", PenStyleRefusal::BadScale},
        {"thin", "words", PenStyleRefusal::BadScale},
    };
    const int before = Styles().UserCount();
    for (const Case& c : cases) {
        // Cleared for each case, because exactly one message is expected below.
        said_.clear();
        kelPenStylesDlgC d(0, DLG_MODAL);
        Start(d);
        Type(d, PENSTYLE_NAME, c.name);
        Type(d, PENSTYLE_SCALE, c.scale);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.LastRefusal(), c.refusal) << c.name << " / " << c.scale;
        EXPECT_FALSE(d.IsFinished()) << c.scale;
        ASSERT_EQ(said_.size(), 1u) << c.scale;
        EXPECT_EQ(said_[0], penstyles_RefusalText(c.refusal));
        EXPECT_FALSE(said_[0].empty());
        EXPECT_EQ(Styles().UserCount(), before) << "nothing stored for " << c.scale;
    }
}

TEST_F(PenDialogs, ApplyOnAnEditedStyleReappliesItToEveryPenHoldingItInOneUndoStep) {
    ASSERT_TRUE(Styles().AddStyle("first", Named("Blue"), -0.01f, 0, 1.0f));
    ASSERT_TRUE(Styles().AddStyle("second", Named("Blue"), -0.01f, 0, 1.0f));
    // The list position of "second", the same entry that User(2) returns. The pens store this
    // position, not the name.
    const uint8_t index = static_cast<uint8_t>(Styles().BuiltInCount() + 2);
    std::vector<LineClass*> holding{Line(index), Line(index), Line(index)};
    for (LineClass* l : holding)
        penstyle_ApplyTo(l->Pen(), User(2), index);
    // This line holds "first", which starts with the same blue as "second", so a pen changed by
    // mistake would show in its colour.
    LineClass* other = Line(static_cast<uint8_t>(index - 1));
    penstyle_ApplyTo(other->Pen(), User(1), index - 1);

    kelPenStylesDlgC d(2, DLG_MODAL);
    Start(d);
    ASSERT_TRUE(d.FindControl(PENSTYLE_APPLY));
    EXPECT_EQ(Field(d, PENSTYLE_NAME), "second");
    Choose(d, PENSTYLE_COLOUR, ColourRow("Red"));
    Choose(d, PENSTYLE_PATTERN, 3);
    Push(d, PENSTYLE_APPLY);
    EXPECT_FALSE(d.IsFinished()) << "Apply keeps the dialog open";
    for (LineClass* l : holding) {
        EXPECT_EQ(l->Pen().GetColor(), Named("Red"));
        EXPECT_EQ(l->Pen().GetPattern(), 3);
        EXPECT_EQ(l->Pen().GetPenStyle(), index) << "the pen still names the style";
    }
    EXPECT_EQ(other->Pen().GetColor(), Named("Blue")) << "a pen of another style is left alone";
    // Cancel keeps what Apply did, in one step of the history.
    Push(d, KEL_ID_CANCEL);
    EXPECT_EQ(User(2).color, Named("Red"));
    // One step for three pens also shows that neither the setup nor Cancel added a step of its
    // own.
    ASSERT_EQ(history_.CountUndo(), 1);
    history_.PerformUndo(0);
    for (LineClass* l : holding)
        EXPECT_EQ(l->Pen().GetColor(), Named("Blue")) << "undo gives the pens back";
}

TEST_F(PenDialogs, AColourAndAWeightThatNoRowShowsAreKeptByAnUneditedOk) {
    // A metric weight in an inch document matches no weight row.
    const Color8 unnamed(1, 2, 3);
    const float metricWeight = penstyles_RowWeight(2, true);
    ASSERT_TRUE(Styles().AddStyle("odd", unnamed, metricWeight, 1, 1.2345f));
    kelPenStylesDlgC d(1, DLG_MODAL);
    Start(d);
    EXPECT_EQ(RowText(d, PENSTYLE_COLOUR), "1,2,3") << "the colour has a row of its own";
    // Inch rows match exactly, so the metric weight selects nothing. OK must then leave the stored
    // weight alone instead of reading it from a row.
    EXPECT_EQ(Row(d, PENSTYLE_WEIGHT), -1);
    Push(d, KEL_ID_OK);
    EXPECT_TRUE(said_.empty());
    EXPECT_EQ(User(1).color, unnamed);
    EXPECT_EQ(User(1).weight, metricWeight);
    EXPECT_EQ(User(1).scale, 1.2345f) << "the scale as stored, not as shown";
    // A weight row chosen then replaces it.
    kelPenStylesDlgC again(1, DLG_MODAL);
    Start(again);
    Choose(again, PENSTYLE_WEIGHT, 0);
    Push(again, KEL_ID_OK);
    EXPECT_EQ(User(1).weight, -0.002f);
}

TEST_F(PenDialogs, WeightRowsOfMetricAndInchDocuments) {
    // Metric rows are millimetre widths turned into inches and stored negative: 0.18 / 25.4 gives
    // about -0.00709.
    EXPECT_FLOAT_EQ(penstyles_RowWeight(0, true), static_cast<float>(-(0.18 / 25.4)));
    EXPECT_FLOAT_EQ(penstyles_RowWeight(7, true), static_cast<float>(-(2.0 / 25.4)));
    EXPECT_EQ(penstyles_RowWeight(0, false), -0.002f);
    EXPECT_EQ(penstyles_RowWeight(7, false), -0.05f);
    // Row 8 lies past the last weight row and gives 0 rather than a weight.
    EXPECT_EQ(penstyles_RowWeight(8, false), 0.0f);
    EXPECT_EQ(penstyles_FindWeightRow(penstyles_RowWeight(3, true) + 0.00009f, true), 3) << "within 1e-4";
    EXPECT_EQ(penstyles_FindWeightRow(penstyles_RowWeight(3, true) + 0.0002f, true), -1);
    EXPECT_EQ(penstyles_FindWeightRow(-0.016f, false), 3);
    EXPECT_EQ(penstyles_FindWeightRow(penstyles_RowWeight(0, true), false), -1) << "exact in inches";

    // In a metric document OK on an untouched row stores the metric width.
    Unit(UNIT_MM);
    kelPenStylesDlgC d(0, DLG_MODAL);
    Start(d);
    Type(d, PENSTYLE_NAME, "metric");
    Choose(d, PENSTYLE_WEIGHT, 0);
    Push(d, KEL_ID_OK);
    EXPECT_FLOAT_EQ(User(Styles().UserCount()).weight, static_cast<float>(-(0.18 / 25.4)));
}

TEST_F(PenDialogs, LinePatternRowsPadTheNamesToTheLongest) {
    // The name is padded to the given width and one space follows: "ab" in width 4 gets two spaces
    // of padding plus the separator, three in all.
    EXPECT_EQ(linepattern_Row("ab", 4, "--"), "ab   --");
    EXPECT_EQ(linepattern_Row("abcd", 4, "- -"), "abcd - -");
    kelLinePatternDlgC d(3, 1.0, 0, DLG_MODAL);
    Start(d);
    auto* list = dynamic_cast<kelListControl*>(d.FindControl(LINEPATTERN_LIST));
    ASSERT_NE(list, nullptr);
    int32_t count = 0;
    ASSERT_TRUE(list->GetCount(&count));
    EXPECT_EQ(count, pattern_GetCount());
    EXPECT_EQ(Row(d, LINEPATTERN_LIST), 3);
    std::size_t longest = 0;
    std::string name, preview;
    // The padding width comes from the whole table, not from the row under test. The loop ends at
    // the first index without a name.
    for (int p = 0; pattern_GetName(p, &name, nullptr); ++p)
        longest = std::max(longest, name.size());
    ASSERT_TRUE(pattern_GetName(3, &name, &preview));
    // The row shows at most the first 18 characters of the preview.
    EXPECT_EQ(RowText(d, LINEPATTERN_LIST),
              linepattern_Row(name, static_cast<int>(longest), preview.substr(0, 18)));
    Choose(d, LINEPATTERN_LIST, 5);
    // The choice is readable at once, without OK.
    EXPECT_EQ(d.Pattern(), 5);
}

TEST_F(PenDialogs, TheScaleFieldAndItsSlider) {
    const auto position = [](kelDialog& d) {
        uint16_t pos = 0;
        dynamic_cast<kelSliderControl*>(d.FindControl(LINEPATTERN_SLIDER))->GetPos(&pos);
        return pos;
    };
    // Unedited, the starting scale comes back exactly, though shown rounded.
    {
        kelLinePatternDlgC d(0, 1.2345, 0, DLG_MODAL);
        Start(d);
        EXPECT_EQ(Field(d, LINEPATTERN_SCALE), "1.23");
        EXPECT_EQ(d.Scale(), 1.2345);
    }
    struct Case {
        const char* typed;
        double scale;
        uint16_t position;
    };
    // The positions fit scale * 10 - 1, held to 0..99: 1.0 gives 9 and 10 gives 99. A scale of 25
    // is kept although the slider stops at 99, while 0.05 is raised to 0.1. Text that is no number
    // counts as 1.0 here, where the pen style dialog refuses it.
    const Case cases[] = {{"0.05", 0.1, 0}, {"25", 25.0, 99}, {"10", 10.0, 99}, {"words", 1.0, 9}};
    for (const Case& c : cases) {
        kelLinePatternDlgC d(0, 1.0, 0, DLG_MODAL);
        Start(d);
        Type(d, LINEPATTERN_SCALE, c.typed);
        EXPECT_DOUBLE_EQ(d.Scale(), c.scale) << c.typed;
        EXPECT_EQ(position(d), c.position) << c.typed;
        EXPECT_EQ(Field(d, LINEPATTERN_SCALE), c.typed) << "the field keeps what was typed";
    }
    // The slider writes its value into the field, not read back as typing.
    kelLinePatternDlgC d(0, 1.0, 0, DLG_MODAL);
    Start(d);
    auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(LINEPATTERN_SLIDER));
    ASSERT_TRUE(slider->SetPos(99));
    kelEventSlider moved(KEL_SLIDER_VALCHANGE);
    moved.position = 99;
    // The value comes from the slider's own conversion, so the event agrees with the position set
    // above.
    moved.value = slider->PosToValue(99);
    kelDialog::SendEvent(&d, LINEPATTERN_SLIDER, &moved);
    EXPECT_DOUBLE_EQ(d.Scale(), 10.0);
    // A slider value is written with one decimal, unlike the starting scale, which was shown as
    // "1.23".
    EXPECT_EQ(Field(d, LINEPATTERN_SCALE), "10.0");
}

}  // namespace
}  // namespace torvex::test
