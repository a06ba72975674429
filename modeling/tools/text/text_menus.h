// The text menus: the Text menu (135: case and justification), its Font
// (144), Style (146) and Size (156) sub-menus. A command changes every
// shown, selected text as one undo command, or, with nothing selected, the
// default text font that new texts take; the check marks follow the first
// selected text or the default.
#pragma once

#include <cstdint>

class TextClass;
class TextFontSpec;

inline constexpr int16_t TEXT_MENU = 135;
inline constexpr int16_t TEXT_FONT_MENU = 144;
inline constexpr int16_t TEXT_STYLE_MENU = 146;
inline constexpr int16_t TEXT_SIZE_MENU = 156;
// Items of the Text menu.
inline constexpr int16_t TEXT_ITEM_LOWER = 5;
inline constexpr int16_t TEXT_ITEM_UPPER = 6;
inline constexpr int16_t TEXT_ITEM_CAPITALIZE = 7;
inline constexpr int16_t TEXT_ITEM_LEFT = 9;
inline constexpr int16_t TEXT_ITEM_CENTRE = 10;
inline constexpr int16_t TEXT_ITEM_RIGHT = 11;
// Items of the Size menu: 1..9 point sizes, 11..15 fixed heights, 17 asked.
inline constexpr int16_t TEXT_SIZE_UNCHANGED = 10;
inline constexpr int16_t TEXT_SIZE_OTHER = 17;
// Undo command names.
inline constexpr uint32_t TEXT_TEXT_FONT = 711;
inline constexpr uint32_t TEXT_TEXT_STYLE = 712;
inline constexpr uint32_t TEXT_TEXT_SIZE = 713;
inline constexpr uint32_t TEXT_TEXT_CHANGE = 714;

// The dialogs the menus open, which come with the general dialogs: the text
// font dialog (item 255 of the Font menu) and the text-size dialog (item 17).
// The defaults leave every value as it is.
class TextMenuDialogs {
  public:
    virtual ~TextMenuDialogs() = default;
    virtual void OpenFontDialog() {}
    // The asked size: *value comes in as the negated height (inches) and goes
    // out as a point size (> 0) or a negated height; false when cancelled.
    virtual bool AskTextSize(double* /*value*/, const char* /*unitLabel*/) { return false; }
    // Whether the font dialog exists (its menu items are offered).
    virtual bool HasFontDialog() const { return false; }
    // The marks of the menus shown in the font dialog too: kind 1 the font's
    // table position, 2 the checked size item, 3 the style byte.
    virtual void MirrorMarks(int16_t /*kind*/, int32_t /*value*/) {}
};
TextMenuDialogs& text_MenuDialogs();
void text_SetMenuDialogs(TextMenuDialogs* dialogs);

// The handler of menus 135, 144, 146 and 156.
void text_MenuCommand(int16_t menu, int16_t item);
// The commands on the selected texts, one undo command each (dropped when it
// changed nothing). False when nothing was changed.
bool text_ApplyFont(int16_t item);
bool text_ApplyStyle(int16_t item);
bool text_ApplySize(int16_t item);
bool text_ApplyTextCommand(int16_t item);
// Item 1 clears the style byte; items 2..6 toggle bits 1, 2, 4, 8, 16.
uint8_t text_ToggleStyle(int16_t item, uint8_t style);
// The height of a Size item applied to *height (inches on the sheet); the
// pixel size when asked. False only when the size dialog was cancelled.
bool textsize_HeightOfItem(int16_t item, int16_t* pixels, double* height);
// The fixed item (11..15, else 17) and the point item (1..9, else 0) of a
// height in the document's unit system.
int16_t textsize_ItemOfHeight(double height, int16_t* pointItem);
// Items 11..15 labelled for the document's unit system (when it changed).
void textsize_UpdateLabels();
// The check marks of menus 144, 146 and 156 from one font record at a scale.
void text_CheckMenus(const TextFontSpec& font, int16_t flag, double scale);
void text_RefreshMenus();
// Mode 1 with a selected text: its marks, the selection items enabled;
// otherwise the default font's marks, the selection items disabled.
void text_UpdateMenusFromSelection(int16_t mode);
// The first shown, selected text of the model list, or null.
TextClass* text_FirstSelectedText();
// The case commands on one text (items 5, 6, 7).
void text_ChangeCase(int16_t item, char* text);
