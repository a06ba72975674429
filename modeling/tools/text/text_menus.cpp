// The text menus (see text_menus.h).
#include "modeling/tools/text/text_menus.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/default_text.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// Carries out choices from the Text, Font, Style and Size menus and keeps their check marks in
// step. text_MenuCommand takes each choice. With a text selected it calls a text_Apply function,
// which works through RunOnSelection; otherwise it changes the default font held in globals.
// text_CheckMenus then sets the marks again, using textsize_ItemOfHeight to turn a height back
// into size items. The functions that write to the menu bar do nothing while gMainMenuBar is null,
// so commands still work without one.
constexpr double kPoints[9] = {6, 9, 10, 12, 14, 18, 24, 36, 48};
// These values, kMillimetres and the two label tables are parallel: index i belongs to Size item
// 11 + i in all four. An entry moved in one table must move in the others.
constexpr double kInches[5] = {0.125, 0.140, 0.156, 0.180, 0.250};
constexpr double kMillimetres[5] = {3.5, 5.0, 7.0, 10.0, 15.0};
constexpr const char* kInchLabels[5] = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
constexpr const char* kMetricLabels[5] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
constexpr int16_t kUnitMillimetres = 4;
// Upper bound for both loops over Font menu commands, the one that clears marks and the one that
// sets them, so a mark that was set can also be cleared.
constexpr int16_t kLastFontCommand = 255;

TextMenuDialogs g_defaultDialogs;
// Not null at any time: text_SetMenuDialogs puts the default object back when it is handed null,
// so callers use the reference without a test.
TextMenuDialogs* g_dialogs = &g_defaultDialogs;
// The unit system items 11..15 were labelled for: -1 none, 0 inch, 1 metric.
int g_labelled = -1;

bool Metric() {
    return UNIT_IsMetric(UNIT_GetDocumentUnit());
}

// Takes an index of 0 to 4 and does not check it; textsize_HeightOfItem passes item - 11 after
// testing the item's range.
double FixedHeight(int index) {
    return Metric() ? UNIT_FromDisplay(kMillimetres[index], kUnitMillimetres) : kInches[index];
}

bool Near(double a, double b, double within) {
    return std::fabs(a - b) < within;
}

// Every shown, selected text in model-list order.
void ForEachSelectedText(const std::function<void(TextClass&)>& change) {
    // The next element is read after the callback has run, so a change passed in here must not
    // take its text out of the model list.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        TextClass* text = text_Of(entity);
        // Being in the list is not enough: a text can be there in another delete state than
        // ENT_LIVE, or be hidden. text_FirstSelectedText uses the same test, so the marks and the
        // commands agree on what counts as selected.
        if (text != nullptr && text->Flags().DeleteState() == ENT_LIVE && text->IsVisible() &&
            text->Flags().IsSelected() != 0)
            change(*text);
    }
}

bool AnySelectedText() {
    return text_FirstSelectedText() != nullptr;
}

// Without a current undo list this gives 0 before and after a command, and RunOnSelection then
// reports that nothing was kept.
int32_t CountUndo() {
    const UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->CountUndo() : 0;
}

// One command over the selected texts: each recorded, erased, changed,
// updated and drawn. Whether the command was kept (something changed).
bool RunOnSelection(const std::string& name, const std::function<void(TextClass&)>& change,
                    bool eraseFirst = false) {
    // Counted before the command scope opens and again after the inner block has closed it. A
    // count taken inside the block would come before the scope has finished with the command.
    const int32_t before = CountUndo();
    {
        UndoCommandScope command(name.c_str());
        ForEachSelectedText([&](TextClass& text) {
            if (eraseFirst)
                text.DrawAs(0);
            // The old state must be recorded before change() runs, or undo would bring back the
            // new one. The erase, whichever side of the record it falls on, also comes before
            // change(), so it still draws the old shape.
            text.Undo(UNDO_MISC_DATA, 0);
            if (!eraseFirst)
                text.DrawAs(0);
            change(text);
            text.Update();
            text.DrawAs(1);
        });
    }
    return CountUndo() > before;
}

void CheckFontItem(int16_t fontId) {
    if (gMainMenuBar == nullptr)
        return;
    const int position = font_IndexOfId(fontId);
    const std::vector<int>& positions = font_MenuPositions(TEXT_FONT_MENU);
    // The table maps a menu command to a font's table position and is searched from command 1. The
    // loop does not stop at a match, so a font offered by several commands is marked at each of
    // them.
    for (int command = 1; command < static_cast<int>(positions.size()) && command <= kLastFontCommand;
         ++command)
        if (positions[static_cast<std::size_t>(command)] == position && position != FONT_MENU_DIALOG_ITEM)
            gMainMenuBar->CheckItem(TEXT_FONT_MENU, command, true);
}

// The case and justification items act on selected texts alone; text_MenuCommand has no
// default-font counterpart for them, so they are disabled when nothing is selected.
void EnableSelectionItems(bool on) {
    if (gMainMenuBar == nullptr)
        return;
    for (int16_t item : {TEXT_ITEM_LOWER, TEXT_ITEM_UPPER, TEXT_ITEM_CAPITALIZE, TEXT_ITEM_LEFT,
                         TEXT_ITEM_CENTRE, TEXT_ITEM_RIGHT})
        gMainMenuBar->EnableItem(TEXT_MENU, item, on);
}

}  // namespace

TextMenuDialogs& text_MenuDialogs() {
    return *g_dialogs;
}

// The pointer is kept and the object is not copied, so the caller's dialogs must outlive their use
// here. Null returns to the built-in defaults.
void text_SetMenuDialogs(TextMenuDialogs* dialogs) {
    g_dialogs = dialogs != nullptr ? dialogs : &g_defaultDialogs;
}

uint8_t text_ToggleStyle(int16_t item, uint8_t style) {
    if (item == 1)
        return 0;
    // The other bits stay as they are. Item 3 on style 1 gives 1 ^ 2 = 3, and the same item again
    // gives 1.
    if (item >= 2 && item <= 6)
        return static_cast<uint8_t>(style ^ (1u << (item - 2)));
    return style;
}

// *height is input as well as output: the size dialog starts from it, and items that set no height
// leave it alone. A null height gives false.
bool textsize_HeightOfItem(int16_t item, int16_t* pixels, double* height) {
    if (height == nullptr)
        return false;
    // Item 4 reads kPoints[3], 12 points, and gives 12 / 72 = 0.1667 inches. Items below 1 fall to
    // the next branch and get the same 12 points.
    if (item >= 1 && item <= 9) {
        *height = kPoints[item - 1] / 72.0;
    } else if (item < 10) {
        *height = 12.0 / 72.0;
    } else if (item >= 11 && item <= 15) {
        *height = FixedHeight(item - 11);
    } else if (item == TEXT_SIZE_OTHER) {
        // The sign tells the two kinds of answer apart. A height of 0.25 goes in as -0.25; an
        // answer of 18 means 18 / 72 = 0.25, and an answer of -0.5 means a height of 0.5.
        double value = -*height;
        const std::string unit = UNIT_GetName(UNIT_GetDocumentUnit(), 2);
        if (!text_MenuDialogs().AskTextSize(&value, unit.c_str()))
            return false;
        // A positive value is a point size, any other a negated height; a
        // height that is no finite number above 0 leaves the height as it is.
        const double asked = value > 0.0 ? value / 72.0 : -value;
        // Counts as success, though *pixels is not written on this path.
        if (!std::isfinite(asked) || asked <= 0.0)
            return true;
        *height = asked;
    } else if (item != TEXT_SIZE_UNCHANGED) {
        return true;
    }
    // TEXT_SIZE_UNCHANGED also gets here, so a caller can ask for the pixel size of the height it
    // already has.
    if (pixels != nullptr)
        *pixels = text_HeightToPixels(*height);
    return true;
}

// The two searches are independent, so one height can match both. With inches, 0.25 is 18 points,
// item 6, and also fixed item 15. With metric units it is 6.35 mm, which matches no fixed height
// and returns TEXT_SIZE_OTHER.
int16_t textsize_ItemOfHeight(double height, int16_t* pointItem) {
    int16_t point = 0;
    for (int i = 0; i < 9 && point == 0; ++i)
        if (Near(height * 72.0, kPoints[i], 0.001))
            point = static_cast<int16_t>(i + 1);
    if (pointItem != nullptr)
        *pointItem = point;
    const bool metric = Metric();
    const double shown = metric ? UNIT_ToDisplay(height, kUnitMillimetres) : height;
    // The tolerance is in the unit compared, 0.1 mm or 0.001 inch. Both are far below the gaps
    // between neighbouring entries, so at most one can match.
    for (int i = 0; i < 5; ++i)
        if (Near(shown, metric ? kMillimetres[i] : kInches[i], metric ? 0.1 : 0.001))
            return static_cast<int16_t>(11 + i);
    return TEXT_SIZE_OTHER;
}

void textsize_UpdateLabels() {
    const int system = Metric() ? 1 : 0;
    // Leaves g_labelled alone when there is no menu bar, so the labels are still written by the
    // first call that finds one.
    if (gMainMenuBar == nullptr || system == g_labelled)
        return;
    for (int i = 0; i < 5; ++i)
        gMainMenuBar->SetItemText(TEXT_SIZE_MENU, static_cast<int16_t>(11 + i),
                                  system == 1 ? kMetricLabels[i] : kInchLabels[i]);
    g_labelled = system;
}

void text_CheckMenus(const TextFontSpec& font, int16_t, double scale) {
    if (gMainMenuBar == nullptr)
        return;
    // Nothing remembers which items were marked before, so all marks are cleared first and then
    // set afresh from the font.
    for (int command = 1; command <= kLastFontCommand; ++command)
        gMainMenuBar->CheckItem(TEXT_FONT_MENU, command, false);
    for (int item = 1; item <= 6; ++item)
        gMainMenuBar->CheckItem(TEXT_STYLE_MENU, item, false);
    for (int item = 1; item <= TEXT_SIZE_OTHER; ++item)
        gMainMenuBar->CheckItem(TEXT_SIZE_MENU, item, false);
    CheckFontItem(font.GetFontId());
    int16_t point = 0;
    // The scale brings the stored height to the size the menu speaks of: callers pass the text's
    // view scale for a selected text and 1.0 for the default font.
    const int16_t fixed = textsize_ItemOfHeight(font.GetHeight() * scale, &point);
    // TEXT_SIZE_OTHER is marked only when neither search matched. At 0.3 inches, 21.6 points,
    // nothing fits and item 17 gets the mark; at 0.25 inches items 6 and 15 are both marked.
    if (point != 0) {
        gMainMenuBar->CheckItem(TEXT_SIZE_MENU, point, true);
        if (fixed != TEXT_SIZE_OTHER)
            gMainMenuBar->CheckItem(TEXT_SIZE_MENU, fixed, true);
    } else {
        gMainMenuBar->CheckItem(TEXT_SIZE_MENU, fixed, true);
    }
    const uint8_t style = font.GetStyle();
    if (style == 0)
        gMainMenuBar->CheckItem(TEXT_STYLE_MENU, 1, true);
    // Bit 0 belongs to item 2, as in text_ToggleStyle, so style 5 marks items 2 and 4.
    for (int bit = 0; bit < 3; ++bit)
        if ((style & (1u << bit)) != 0)
            gMainMenuBar->CheckItem(TEXT_STYLE_MENU, 2 + bit, true);
    text_MenuDialogs().MirrorMarks(1, font_IndexOfId(font.GetFontId()));
    text_MenuDialogs().MirrorMarks(2, point != 0 ? point : fixed);
    text_MenuDialogs().MirrorMarks(3, style);
}

void text_RefreshMenus() {
    // A default height the user never chose follows the document's unit.
    if (globals != nullptr)
        app_FollowDocumentTextHeight(*globals);
    // Comes after the default height has been adjusted, and the marks come last, so they are
    // worked out from the new height.
    textsize_UpdateLabels();
    text_UpdateMenusFromSelection(1);
}

TextClass* text_FirstSelectedText() {
    TextClass* first = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && first == nullptr;
         e = e->Next()) {
        TextClass* text = text_Of(e->GetEntity());
        if (text != nullptr && text->Flags().DeleteState() == ENT_LIVE && text->IsVisible() &&
            text->Flags().IsSelected() != 0)
            first = text;
    }
    return first;
}

void text_UpdateMenusFromSelection(int16_t mode) {
    // Any mode but 1 ignores the selection and shows the default font.
    TextClass* text = mode == 1 ? text_FirstSelectedText() : nullptr;
    if (text != nullptr)
        text_CheckMenus(text->Font(), 0, text->ViewScale());
    else if (globals != nullptr)
        text_CheckMenus(globals->DefaultTextFont, 0, 1.0);
    EnableSelectionItems(text != nullptr);
}

// Works in place and byte by byte, so the length never changes and the buffer needs no spare room.
void text_ChangeCase(int16_t item, char* text) {
    if (text == nullptr)
        return;
    bool wordStart = true;
    for (char* c = text; *c != '\0'; ++c) {
        // The cast matters because toupper and tolower are undefined for negative values, which a
        // plain char above 127 can be.
        const auto u = static_cast<unsigned char>(*c);
        if (item == TEXT_ITEM_LOWER)
            *c = static_cast<char>(std::tolower(u));
        else if (item == TEXT_ITEM_UPPER)
            *c = static_cast<char>(std::toupper(u));
        else if (item == TEXT_ITEM_CAPITALIZE && wordStart)
            *c = static_cast<char>(std::toupper(u));
        // Only a space starts a new word; a tab or line break does not. Capitalizing leaves the
        // other letters alone, so "aBC de" becomes "ABC De".
        wordStart = *c == ' ';
    }
}

bool text_ApplyFont(int16_t item) {
    const int16_t id = font_IdOfIndex(item);
    // Kept apart from the count inside RunOnSelection, because the undo further down may only run
    // if this command really added an entry.
    const int32_t before = CountUndo();
    const bool changed = RunOnSelection(IString_Text(TEXT_TEXT_FONT), [id](TextClass& text) {
        text.FreeGlyphs();
        text.SetFontId(id);
        // Texts along a curve and boxes keep their kind. Others become angled texts in the stroke
        // font, and go back to horizontal in another font only if their angle is 0, so a turned
        // text stays turned.
        if (text.Kind() != TEXT_ALONG_CURVE && text.Kind() != TEXT_BOX) {
            if (id == TEXT_STROKE_FONT)
                text.SetSubType(TEXT_AT_ANGLE);
            else if (text.GetAngle() == 0.0)
                text.SetSubType(TEXT_HORIZONTAL);
        }
    });
    // The dependents follow; when they cannot, the font change is taken back.
    if (changed && selcmd_Services().AutoRegen() && !link_RegenerateDirty(0)) {
        UndoList* history = undo_GetCurrent();
        if (history != nullptr && history->CountUndo() > before)
            history->PerformUndo(0);
        return false;
    }
    return changed;
}

bool text_ApplyStyle(int16_t item) {
    // Each text toggles its own style, so a mixed selection stays mixed: item 2 turns styles 0 and
    // 1 into 1 and 0.
    return RunOnSelection(IString_Text(TEXT_TEXT_STYLE), [item](TextClass& text) {
        text.FreeGlyphs();
        text.SetStyle(text_ToggleStyle(item, text.GetStyle()));
    });
}

bool text_ApplySize(int16_t item) {
    TextClass* first = text_FirstSelectedText();
    if (first == nullptr)
        return false;
    // The height is settled once, from the first text, so the dialog opens once and all selected
    // texts get the same result. TEXT_SIZE_UNCHANGED therefore gives them the first text's height.
    double height = first->GetFontScale(false);
    if (!textsize_HeightOfItem(item, nullptr, &height))
        return false;
    return RunOnSelection(IString_Text(TEXT_TEXT_SIZE),
                          [height](TextClass& text) { text.SetHeight(height, false); });
}

bool text_ApplyTextCommand(int16_t item) {
    // Other items are turned away before an undo command is opened or a text is erased.
    if (item != TEXT_ITEM_LOWER && item != TEXT_ITEM_UPPER && item != TEXT_ITEM_CAPITALIZE &&
        item != TEXT_ITEM_LEFT && item != TEXT_ITEM_CENTRE && item != TEXT_ITEM_RIGHT)
        return false;
    return RunOnSelection(
        IString_Text(TEXT_TEXT_CHANGE),
        [item](TextClass& text) {
            // Enough to tell justification from case here, since only 5 to 7 and 9 to 11 pass the
            // test above. Items 9, 10 and 11 become justification 0, 1 and 2.
            if (item >= TEXT_ITEM_LEFT) {
                text.SetJustification(static_cast<uint8_t>(item - TEXT_ITEM_LEFT));
                return;
            }
            text_ChangeCase(item, text.TextField());
            // A text may hold a long text beside its short field. Both are changed, or the two
            // would differ in case.
            if (text.LongText()) {
                std::string longText = *text.LongText();
                text_ChangeCase(item, longText.data());
                text.SetLongText(longText);
            }
            text.FreeGlyphs();
        },
        true);
}

void text_MenuCommand(int16_t menu, int16_t item) {
    if (app_State() != nullptr && app_State()->CurDrawWindow >= 0)
        win_ActivateWindow(app_State()->CurDrawWindow, 0);
    if (menu == TEXT_FONT_MENU && item == FONT_MENU_DIALOG_ITEM) {
        // Returns at once: nothing has changed yet, so neither the marks nor the view need work.
        text_MenuDialogs().OpenFontDialog();
        return;
    }
    if (AnySelectedText()) {
        if (menu == TEXT_MENU)
            text_ApplyTextCommand(item);
        else if (menu == TEXT_FONT_MENU)
            text_ApplyFont(item);
        else if (menu == TEXT_STYLE_MENU)
            text_ApplyStyle(item);
        else if (menu == TEXT_SIZE_MENU)
            text_ApplySize(item);
        text_UpdateMenusFromSelection(1);
    } else if (globals != nullptr) {
        // A reference, so the text_CheckMenus call below reads the font as it stands after the
        // setters have run.
        TextFontSpec& font = globals->DefaultTextFont;
        if (menu == TEXT_FONT_MENU && item > 0 && item < font_Table().GetCount()) {
            globals->SetDefaultTextFontId(font_IdOfIndex(item));
        } else if (menu == TEXT_STYLE_MENU) {
            globals->SetDefaultTextStyle(text_ToggleStyle(item, font.GetStyle()));
        } else if (menu == TEXT_SIZE_MENU) {
            // Starts from the current height, which the dialog shows and which stays when the item
            // sets none. A cancelled dialog skips the setter altogether.
            double height = font.GetHeight();
            if (textsize_HeightOfItem(item, nullptr, &height))
                globals->SetDefaultTextHeight(height, 1.0);
        }
        text_CheckMenus(font, 0, 1.0);
        EnableSelectionItems(false);
    }
    if (menu == TEXT_FONT_MENU) {
        // The marks are set a second time after the rebuild, because CheckFontItem finds its
        // commands through the menu positions as they are then.
        font_RebuildMenus();
        text_UpdateMenusFromSelection(1);
    }
    if (gCurView != nullptr)
        gCurView->DoCommand(1);
}
