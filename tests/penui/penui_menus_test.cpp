// The Pen and Fill menu commands through the dispatcher: the default path
// (value and key, no undo command), the selection path (one undo command that
// undo takes back), the check marks and the pen-style menu rebuild.
#include "modeling/menus/menu_rows.h"
#include "modeling/shell/app_menu.h"
#include "tests/penui/penui_fixture.h"

namespace torvex::test {
namespace {

// Adds the registered pen menus and freshly loaded defaults to PenTest. The tests send a command
// with app_DoMenuCommand and then look at up to four places: the entities' pens, the default pen
// in globals, the undo history and the preferences text. Which of them changed shows whether the
// command took the selection path or the default path.
class PenMenus : public PenTest {
  protected:
    void SetUp() override {
        PenTest::SetUp();
        penui_RegisterMenus();
        // Emptied before the defaults are loaded, so no stored value shapes them, and a key found
        // later in the file must have been written by the test's own command.
        WritePrefs("");
        penui_LoadDefaults();
    }
    void TearDown() override {
        // The menus are taken off while the menu bars, services and ports of PenTest still stand,
        // the reverse of the order in SetUp.
        penui_UnregisterMenus();
        PenTest::TearDown();
    }
};

// The colour menus' rows are named by the texts from kColorRowNames on (the
// menu bars' golden walk holds them to those texts): each names the colour its
// row gives.
TEST_F(PenMenus, EachColourRowIsNamedAfterTheColourItGives) {
    // These texts come from the source tree's data and not from the short list PenTest writes to
    // its temporary folder, since that list holds no colour names.
    const std::vector<std::string> texts = MasterTexts(TORVEX_SOURCE_DATA_DIR);
    const std::map<std::string, Color8> named = {
        {"Black", Color8(0, 0, 0)},      {"White", Color8(255, 255, 255)}, {"Red", Color8(255, 0, 0)},
        {"Yellow", Color8(255, 255, 0)}, {"Green", Color8(0, 255, 0)},     {"Cyan", Color8(0, 255, 255)},
        {"Blue", Color8(0, 0, 255)},     {"Magenta", Color8(255, 0, 255)}};
    for (int16_t row = 1; row <= 8; ++row) {
        // Rows and text ids both count from 1: row 1 has the id kColorRowNames itself and row 8
        // the id seven above it. The vector starts at 0, hence text - 1 below.
        const size_t text = menu_rows::kColorRowNames + static_cast<size_t>(row) - 1;
        ASSERT_LE(text, texts.size());
        const std::string& name = texts[text - 1];
        SCOPED_TRACE(std::to_string(row) + " " + name);
        // Stops on an unknown name before named.at would throw, so the failure is reported with
        // the row and the name from the trace.
        ASSERT_EQ(named.count(name), 1u);
        EXPECT_EQ(penui_MenuColor(row), named.at(name));
    }
}

TEST_F(PenMenus, WithNothingSelectedAColourBecomesTheDefault) {
    app_DoMenuCommand(PENUI_MENU_COLOR, 3);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(255, 0, 0));
    EXPECT_EQ(CheckedItems(PENUI_MENU_COLOR), std::vector<int>{3});
    EXPECT_NE(PrefsText().find("PenColor=255,0,0"), std::string::npos);
    EXPECT_EQ(history_.CountUndo(), 0);
}

// Item 11 stands for weight 2. The selection mixes two lines and a polygon, which take the weight,
// with a text, which does not; the default pen has to stay at 1 because something in the selection
// accepted the change.
TEST_F(PenMenus, AWeightOnTheSelectionIsOneUndoableCommand) {
    EntData* a = Add(ENT_LINE, true);
    EntData* b = Add(ENT_LINE, true);
    EntData* polygon = Add(ENT_POLY, true);
    EntData* text = Add(ENT_TEXT, true);
    app_DoMenuCommand(PENUI_MENU_WEIGHT, 11);
    for (EntData* e : {a, b, polygon})
        EXPECT_FLOAT_EQ(e->Pen().GetWeight(), 2.0f);
    EXPECT_FLOAT_EQ(text->Pen().GetWeight(), 1.0f) << "a text takes no weight";
    EXPECT_FLOAT_EQ(globals->DefaultPen.GetWeight(), 1.0f);
    ASSERT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "Pen Weight");
    // The text's other weight counts as a mixed value: no weight is checked.
    EXPECT_TRUE(CheckedItems(PENUI_MENU_WEIGHT).empty());
    // A single undo step must bring back all three entities, which shows that the command recorded
    // them together and not one by one.
    history_.PerformUndo(0);
    for (EntData* e : {a, b, polygon})
        EXPECT_FLOAT_EQ(e->Pen().GetWeight(), 1.0f);
    // The selection path must leave the preferences alone: only a change of the default writes a
    // key.
    EXPECT_EQ(PrefsText().find("PenWeight"), std::string::npos);
}

// Entities that take no arrowheads count as no selection for this command, so the default pen
// changes even though a text is selected. The item number is the style, and one command sets both
// ends.
TEST_F(PenMenus, ATextOnlySelectionChangesTheDefaultArrowheads) {
    EntData* text = Add(ENT_TEXT, true);
    app_DoMenuCommand(PENUI_MENU_ARROWHEAD, 4);
    EXPECT_EQ(globals->DefaultPen.GetArrowStartStyle(), 4);
    EXPECT_EQ(globals->DefaultPen.GetArrowEndStyle(), 4);
    EXPECT_EQ(text->Pen().GetArrowStartStyle(), 1);
    EXPECT_EQ(history_.CountUndo(), 0);
    EXPECT_NE(PrefsText().find("PenArrowEndStyle=4"), std::string::npos);
    // Out-of-range items change nothing.
    app_DoMenuCommand(PENUI_MENU_ARROWHEAD, 12);
    app_DoMenuCommand(PENUI_MENU_PATTERN, 12);
    EXPECT_EQ(globals->DefaultPen.GetArrowStartStyle(), 4);
    // Pattern items are one ahead of the pattern, item 2 giving pattern 1, so the default's 0 here
    // is still its starting value.
    EXPECT_EQ(globals->DefaultPen.GetPattern(), 0);
}

TEST_F(PenMenus, ArrowheadShowAndHide) {
    struct Case {
        bool first, second, expected;
    };
    // The command turns the arrowheads on unless every selected curve already shows them. One of
    // two showing gives on for both, both showing gives off, and none showing gives on.
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, false},
                         Case{false, false, true}}) {
        // Empties the model for each case, so the curves of the previous case are no longer part
        // of the selection.
        model_->Clear(1);
        EntData* a = Add(ENT_LINE, true);
        EntData* b = Add(ENT_CIRCLE, true);
        a->Pen().SetArrowStartShow(c.first);
        b->Pen().SetArrowStartShow(c.second);
        app_DoMenuCommand(PENUI_MENU_ATTRIBUTES, 6);
        EXPECT_EQ(a->Pen().GetArrowStartShow(), c.expected);
        EXPECT_EQ(b->Pen().GetArrowStartShow(), c.expected);
        EXPECT_EQ(Checked(PENUI_MENU_ATTRIBUTES, 6), c.expected);
    }
    // No curve selected: the default's bit turns over and is written.
    model_->Clear(1);
    const bool before = globals->DefaultPen.GetArrowEndShow();
    app_DoMenuCommand(PENUI_MENU_ATTRIBUTES, 7);
    EXPECT_NE(globals->DefaultPen.GetArrowEndShow(), before);
    EXPECT_NE(PrefsText().find("PenArrowEndShow"), std::string::npos);
}

// The question concerns the face colours only. Whatever the answer, the solid's own pen takes the
// new colour: blue with answer 0, where the face colours stay, and red with answer 1, where they
// go.
TEST_F(PenMenus, ASolidWithFaceColoursKeepsThemWhenTheUserSaysNo) {
    EntData* solid = Add(ENT_SOLID, true);
    fake_.faceColors[solid][7] = Color8(1, 1, 1);
    BoxAnswer() = 0;
    app_DoMenuCommand(PENUI_MENU_COLOR, 7);
    EXPECT_EQ(solid->Pen().GetColor(), Color8(0, 0, 255));
    EXPECT_TRUE(fake_.HasFaceColors(*solid));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Remove face colors? / Face Colors");
    BoxAnswer() = 1;
    app_DoMenuCommand(PENUI_MENU_COLOR, 3);
    EXPECT_FALSE(fake_.HasFaceColors(*solid));
    // Still black after two colour commands, because both found a solid to change and so never
    // reached the default.
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(0, 0, 0));
}

// Layer 3 overrides its entities' colours.
class OverridingLayer : public EntServices {
  public:
    // The only service this test needs to change; the others are inherited from EntServices.
    bool LayerHasColorOverride(int16_t layer) const override { return layer == 3; }
};

// Two lines lie on the overriding layer, yet only one box may appear: the warning belongs to the
// command and not to each entity.
TEST_F(PenMenus, ALayerOverrideWarnsOnceAndTheColourStillChanges) {
    OverridingLayer layers;
    ent_SetServices(&layers);
    EntData* a = Add(ENT_LINE, true);
    EntData* b = Add(ENT_LINE, true);
    a->Flags().layer = 3;
    b->Flags().layer = 3;
    app_DoMenuCommand(PENUI_MENU_COLOR, 5);
    // The services object is a local of this test, so its pointer is withdrawn before the checks
    // below. A failing ASSERT returns at once and would otherwise leave the pointer behind.
    ent_SetServices(nullptr);
    EXPECT_EQ(a->Pen().GetColor(), Color8(0, 255, 0));
    EXPECT_EQ(b->Pen().GetColor(), Color8(0, 255, 0));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Layer overrides / Layer Color");
}

// A negative weight is a thickness in inches, so -0.35 / 25.4 is 0.35 mm and has its own item only
// when the unit is millimetres. Weights without an item of their own, such as 5 or 0.010 inch
// under millimetres, check item 15, the one that asks for a weight. 2.00001 still checks item 11,
// so the comparison allows a small difference.
TEST_F(PenMenus, WeightCheckMarks) {
    struct Case {
        int16_t unit;
        float weight;
        int item;
    };
    for (const Case c :
         {Case{UNIT_INCH, -0.010f, 3}, Case{UNIT_MM, -0.010f, 15}, Case{UNIT_INCH, 2.00001f, 11},
          Case{UNIT_INCH, 5.0f, 15}, Case{UNIT_INCH, 1.0f, 10}, Case{UNIT_MM, -0.35f / 25.4f, 3}}) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.weight));
        SetUnit(c.unit);
        // SetUnit only replaces the provider; the menu's weights follow the new unit after this
        // reload.
        penui_ReloadWeights();
        LineFont pen;
        pen.SetWeight(c.weight);
        penui_ShowPenInMenus(pen);
        EXPECT_EQ(CheckedItems(PENUI_MENU_WEIGHT), std::vector<int>{c.item});
    }
}

// The prompt opens with the selected line's weight, 3, and not with the default pen's 1. The first
// round cancels and must leave no undo command; the second enters -0.03, which reaches the line
// with its sign.
TEST_F(PenMenus, OtherWeightAsksFromTheSelectionAndCancelChangesNothing) {
    EntData* line = Add(ENT_LINE, true);
    line->Pen().SetWeight(3.0f);
    app_DoMenuCommand(PENUI_MENU_WEIGHT, 15);
    EXPECT_EQ(fake_.weightPrompt, "Weight of selection");
    EXPECT_DOUBLE_EQ(fake_.askedWeight, 3.0);
    EXPECT_EQ(history_.CountUndo(), 0);
    fake_.askWeightAnswer = true;
    fake_.typedWeight = -0.03;
    app_DoMenuCommand(PENUI_MENU_WEIGHT, 15);
    EXPECT_FLOAT_EQ(line->Pen().GetWeight(), -0.03f);
    EXPECT_EQ(history_.CountUndo(), 1);
}

// Item numbers and style numbers differ by a fixed step in each group. Built-in styles are four
// apart, item 7 being style 3, and user styles fourteen apart, so styles 10 and 11 are items 24
// and 25.
TEST_F(PenMenus, ThePenStyleMenuListsTheUserStyles) {
    fake_.MakeStyles({"Mine", "Yours"});
    EntData* line = Add(ENT_LINE, true);
    // Sets the reference alone and leaves the line's colour and weight as they were; the check
    // mark is expected to follow the reference.
    line->Pen().SetPenStyleIndex(10);
    penui_Refresh(true);
    kelMenu* styles = gMainMenuBar->GetMenu()->FindSubMenu(PENUI_MENU_STYLE);
    ASSERT_NE(styles, nullptr);
    HMENU h = styles->GetHandle();
    EXPECT_EQ(win_GetMenuItemId(h, 15), kel_CommandId(PENUI_MENU_STYLE, 24));
    EXPECT_EQ(win_GetMenuItemId(h, 16), kel_CommandId(PENUI_MENU_STYLE, 25));
    char text[64];
    win_GetMenuItemText(h, 16, text, sizeof text);
    EXPECT_STREQ(text, "Yours");
    EXPECT_EQ(CheckedItems(PENUI_MENU_STYLE), std::vector<int>{24});
    // The delete and edit submenus number the user styles from 1, so "Yours", style 11, is item 2
    // in each. With user styles present, neither submenu may be greyed.
    for (int16_t sub : {PENUI_MENU_DELETE_STYLE, PENUI_MENU_EDIT_STYLE}) {
        kelMenu* list = styles->FindSubMenu(sub);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetEntryCount(), 2);
        EXPECT_NE(list->FindItem(kel_CommandId(sub, 2)), nullptr);
        EXPECT_FALSE(win_GetMenuItemState(h, styles->IndexOfSubMenu(list)) & MFS_GRAYED);
    }
    // Choosing item 25 (through the item's own handler) applies style 11.
    gMainMenuBar->Invoke(kel_CommandId(PENUI_MENU_STYLE, 25));
    EXPECT_EQ(line->Pen().GetPenStyle(), 11);
    EXPECT_EQ(line->Pen().GetColor(), fake_.styles[10].pen.GetColor());
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "Pen Style");
    // Built-in style 3 on the default pen writes its keys.
    model_->Clear(1);
    app_DoMenuCommand(PENUI_MENU_STYLE, 7);
    EXPECT_EQ(globals->DefaultPen.GetPenStyle(), 3);
    // MakeStyles gave built-in style 3 the weight 3, so this key shows that the style's attributes
    // were stored and not only its number.
    EXPECT_NE(PrefsText().find("PenWeight=3"), std::string::npos);
    EXPECT_EQ(CheckedItems(PENUI_MENU_STYLE), std::vector<int>{7});
}

// Twelve styles exist and the command removes number 10. A pen that used it falls back to 0 and
// keeps its look, a pen on 12 must move to 11 to stay on "Three", and a pen on built-in style 2
// lies below the gap and is unchanged.
TEST_F(PenMenus, DeletingAUserStyleKeepsLaterReferencesOnTheirStyle) {
    fake_.MakeStyles({"One", "Two", "Three"});
    EntData* first = Add(ENT_LINE, false);
    EntData* second = Add(ENT_LINE, false);
    EntData* builtIn = Add(ENT_LINE, false);
    penui_ApplyStyleTo(first->Pen(), 10);
    penui_ApplyStyleTo(second->Pen(), 12);
    penui_ApplyStyleTo(builtIn->Pen(), 2);
    // Taken before the deletion, since afterwards the style can no longer be asked for its colour.
    const Color8 colour = first->Pen().GetColor();
    app_DoMenuCommand(PENUI_MENU_DELETE_STYLE, 1);
    EXPECT_EQ(fake_.styles.size(), 11u);
    EXPECT_EQ(first->Pen().GetPenStyle(), 0);
    EXPECT_EQ(first->Pen().GetColor(), colour) << "attributes are kept";
    EXPECT_EQ(second->Pen().GetPenStyle(), 11);
    EXPECT_EQ(fake_.styles[10].name, "Three");
    EXPECT_EQ(builtIn->Pen().GetPenStyle(), 2);
    kelMenu* styles = gMainMenuBar->GetMenu()->FindSubMenu(PENUI_MENU_STYLE);
    EXPECT_EQ(styles->FindSubMenu(PENUI_MENU_DELETE_STYLE)->GetEntryCount(), 2);
}

TEST_F(PenMenus, ThePatternMenuNamesTheLinePatternsAndDisablesTheRest) {
    fake_.patternNames = {{"Solid", "______"}, {"Dashed", "_ _ _"}};
    penui_SetPatternMenuTexts(PENUI_MENU_PATTERN, 1);
    char text[64];
    gMainMenuBar->GetItemText(PENUI_MENU_PATTERN, 2, text, sizeof text);
    EXPECT_STREQ(text, "Dashed _ _ _");
    // Items 3 and 11 stand for patterns 2 and 10. The fake names only patterns 0 and 1, so
    // PatternName refuses both.
    for (int16_t item : {3, 11}) {
        gMainMenuBar->GetItemText(PENUI_MENU_PATTERN, item, text, sizeof text);
        EXPECT_STREQ(text, "unused");
        EXPECT_FALSE(gMainMenuBar->GetMenu()->FindItem(kel_CommandId(PENUI_MENU_PATTERN, item))->IsEnabled());
    }
    EXPECT_TRUE(gMainMenuBar->GetMenu()->FindItem(kel_CommandId(PENUI_MENU_PATTERN, 2))->IsEnabled());
    // Pattern 1 on the default pen checks item 2.
    app_DoMenuCommand(PENUI_MENU_PATTERN, 2);
    EXPECT_EQ(globals->DefaultPen.GetPattern(), 1);
    EXPECT_EQ(CheckedItems(PENUI_MENU_PATTERN), std::vector<int>{2});
    EXPECT_NE(PrefsText().find("PenPattern=1"), std::string::npos);
}

// A line has no fill, so with only the line selected the pattern goes to the default: item 5 gives
// pattern 27. Once a polygon is selected as well, the colour goes to the polygon and the default
// fill colour stays black.
TEST_F(PenMenus, FillColourAndPatternGoToPolygonsOrTheDefaults) {
    EntData* line = Add(ENT_LINE, true);
    app_DoMenuCommand(PENUI_MENU_FILL_PATTERN, 5);
    EXPECT_EQ(fake_.DefaultFillPattern(), 27);
    EXPECT_NE(PrefsText().find("FillPattern=27"), std::string::npos);
    EXPECT_EQ(CheckedItems(PENUI_MENU_FILL_PATTERN), std::vector<int>{5});
    EntData* polygon = Add(ENT_POLY, true);
    app_DoMenuCommand(PENUI_MENU_FILL_COLOR, 5);
    EXPECT_EQ(fake_.fills[polygon].color, Color8(0, 255, 0));
    EXPECT_EQ(history_.TopUndoCmd()->Name(), "Fill Color");
    // The line is still selected, yet the menu checks the polygon's colour: entities without a
    // fill do not make the value mixed.
    EXPECT_EQ(CheckedItems(PENUI_MENU_FILL_COLOR), std::vector<int>{5});
    EXPECT_EQ(globals->FillColor, Color8(0, 0, 0));
    (void)line;
}

}  // namespace
}  // namespace torvex::test
