// The Text menu and its Font, Style and Size sub-menus in the running
// program, chosen as menu commands while two texts are selected (each
// change one undo command) or while nothing is (the default font of new
// texts changes); the check marks read from the menu bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/tools/text/text_support.h"

namespace torvex::test {
namespace {

class TextMenus : public TextToolsTest {
  protected:
    TextClass* AddText(const std::string& words, uint8_t kind = TEXT_HORIZONTAL) {
        auto* text = new TextClass(Pt3D(0, 5.0 * static_cast<double>(LiveTexts().size()), 0));
        text->SetSubType(kind);
        if (kind == TEXT_BOX) {
            const Pt3D corners[2] = {Pt3D(0, 10, 0), Pt3D(20, 0, 0)};
            text->AssignPts(corners, 2);
            text->SetLongText(words);
        }
        text->SetText(words);
        EXPECT_TRUE(ModelList->Append(text));
        text->Update();
        selection_Port().SetEntitySelected(*text, true);
        return text;
    }
    static bool Checked(int16_t menu, int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr && row->IsChecked();
    }
    static bool Enabled(int16_t menu, int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr && row->IsEnabled();
    }
    void Choose(int16_t menu, int16_t item) {
        DrawingSession s = Session();
        s.Menu(menu, item);
        ASSERT_TRUE(Run(s));
    }
};

// On a selection of two texts each command is one undo command that changes
// both: the case items, the justification, the style toggle (twice gives
// the byte back) and a point size.
TEST_F(TextMenus, EachCommandOnTwoSelectedTextsIsOneUndoStep) {
    TextClass* a = AddText("two words");
    TextClass* b = AddText("two words");
    struct Case {
        int16_t menu, item;
        const char* text;
        uint8_t style, justification;
        double points;
    };
    const Case cases[] = {
        {TEXT_MENU, TEXT_ITEM_CAPITALIZE, "Two Words", 0, 0, 0},
        {TEXT_MENU, TEXT_ITEM_UPPER, "TWO WORDS", 0, 0, 0},
        {TEXT_MENU, TEXT_ITEM_LOWER, "two words", 0, 0, 0},
        {TEXT_MENU, TEXT_ITEM_RIGHT, "two words", 0, 2, 0},
        {TEXT_STYLE_MENU, 2, "two words", 1, 2, 0},
        {TEXT_STYLE_MENU, 2, "two words", 0, 2, 0},
        {TEXT_SIZE_MENU, 7, "two words", 0, 2, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + " item " + std::to_string(c.item));
        const int before = UndoCount();
        Choose(c.menu, c.item);
        EXPECT_EQ(UndoCount(), before + 1);
        for (TextClass* t : {a, b}) {
            EXPECT_EQ(t->Text(), c.text);
            EXPECT_EQ(t->GetStyle(), c.style);
            EXPECT_EQ(t->GetJustification(), c.justification);
            if (c.points > 0)
                EXPECT_NEAR(t->GetPointSize(false), c.points, 1e-4);
        }
    }
    // Undo takes back the last command on both texts at once.
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_NEAR(a->GetPointSize(false), b->GetPointSize(false), 1e-9);
    EXPECT_GT(std::fabs(a->GetPointSize(false) - 24), 1e-3);
}

// With nothing selected the menus change the default font of new texts: 24
// points sets 24/72 inch and checks item 7; the items that only change
// selected texts are greyed.
TEST_F(TextMenus, WithNothingSelectedTheDefaultChangesAndSelectionItemsAreGreyed) {
    Choose(TEXT_SIZE_MENU, 7);
    EXPECT_NEAR(globals->DefaultTextFont.GetHeight(), 24.0 / 72.0, 1e-6);
    EXPECT_TRUE(Checked(TEXT_SIZE_MENU, 7));
    for (int16_t item : {TEXT_ITEM_LOWER, TEXT_ITEM_UPPER, TEXT_ITEM_CAPITALIZE, TEXT_ITEM_LEFT})
        EXPECT_FALSE(Enabled(TEXT_MENU, item)) << item;
    const int before = UndoCount();
    Choose(TEXT_MENU, TEXT_ITEM_UPPER);
    EXPECT_EQ(UndoCount(), before) << "a command with nothing to change leaves no undo step";
    // A text selected enables them again.
    AddText("x");
    text_UpdateMenusFromSelection(1);
    EXPECT_TRUE(Enabled(TEXT_MENU, TEXT_ITEM_UPPER));
}

// The Size menu's marks from a height: 0.125 inch checks items 2 (9 points)
// and 11; 0.2 inch only item 17; in a metric document 5.05 mm checks item 12.
TEST_F(TextMenus, TheSizeMarksFollowTheHeightInTheDocumentsUnits) {
    struct Case {
        int16_t unit;
        double height;
        std::vector<int16_t> checked;
    };
    const TXT_DisplayPrefs inches = TXT_GetDisplayPrefs();
    for (const Case& c : {Case{UNIT_INCH, 0.125, {2, 11}}, Case{UNIT_INCH, 0.2, {17}},
                          Case{UNIT_INCH, 0.1405, {12}}, Case{UNIT_MM, 5.05 / 25.4, {12}}}) {
        SCOPED_TRACE(c.height);
        TXT_DisplayPrefs prefs = inches;
        prefs.UnitType = c.unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        text_CheckMenus(TextFontSpec(12, 0, 0, static_cast<float>(c.height)), 0, 1.0);
        for (int16_t item = 1; item <= TEXT_SIZE_OTHER; ++item) {
            const bool expected = std::find(c.checked.begin(), c.checked.end(), item) != c.checked.end();
            EXPECT_EQ(Checked(TEXT_SIZE_MENU, item), expected) << "item " << item;
        }
    }
    TXT_SetDisplayPrefsProvider([inches] { return inches; });
}

// The stroke font given to a text box leaves it a box; to a horizontal text
// it makes it kind 2, and a TrueType font at angle 0 makes it kind 1 again.
TEST_F(TextMenus, TheFontMenuKeepsBoxesAndTurnsStrokeTextsToKind2) {
    TextClass* box = AddText("boxed", TEXT_BOX);
    TextClass* plain = AddText("plain");
    Choose(TEXT_FONT_MENU, static_cast<int16_t>(font_IndexOfId(TEXT_STROKE_FONT)));
    EXPECT_EQ(box->Kind(), TEXT_BOX);
    EXPECT_EQ(plain->Kind(), TEXT_AT_ANGLE);
    EXPECT_EQ(plain->Font().GetFontId(), TEXT_STROKE_FONT);
    // The table's first system family.
    ASSERT_GT(font_Table().GetCount(), 2);
    Choose(TEXT_FONT_MENU, 2);
    EXPECT_EQ(plain->Font().GetFontId(), font_IdOfIndex(2));
    EXPECT_EQ(plain->Kind(), TEXT_HORIZONTAL);
    EXPECT_EQ(box->Kind(), TEXT_BOX);
    // The angle rule keeps the box too.
    EXPECT_TRUE(box->SetAngle(-30));
    EXPECT_EQ(box->Kind(), TEXT_BOX);
    EXPECT_NEAR(box->GetAngle(), 330, 1e-6);
}

// The style item toggled twice gives the byte back; item 1 clears it.
TEST(TextStyle, ToggleTwiceGivesTheByteBack) {
    for (int16_t item = 2; item <= 6; ++item)
        EXPECT_EQ(text_ToggleStyle(item, text_ToggleStyle(item, 0x5)), 0x5) << item;
    EXPECT_EQ(text_ToggleStyle(1, 0x1f), 0);
    EXPECT_EQ(text_ToggleStyle(3, 0), 2);
}

}  // namespace
}  // namespace torvex::test
