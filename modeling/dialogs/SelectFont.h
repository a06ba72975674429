// The font strips: small modeless windows beside the drawing with the fonts,
// the sizes and the style switches of a font menu, one for text
// (kelSelectFontDlgC, "SelectFontDlg") and one for dimensions
// (kelSelectDimFontDlgC, "SelectDimFontDlg"). A strip changes nothing by
// itself: each change of a row or a switch is sent on as the menu's command,
// and the owner of the menus shows its marks in the strip through Update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t SELECTFONT_FONT = 102;
inline constexpr int32_t SELECTFONT_SIZE = 104;
inline constexpr int32_t SELECTFONT_BOLD = 105;
inline constexpr int32_t SELECTFONT_ITALIC = 106;

// What a choice or a mark is about: a font (its menu position), a size (its
// item of the Size menu) or the style (sent: the Style menu's item 2 or 3
// that toggles bold or italic; shown: the style byte, bit 1 bold, bit 2
// italic). The window layout stores whether a strip shows with kind 5
// ("DisplayAtStartup" in the strip's section of the dialogs' settings file).
inline constexpr int16_t SELECTFONT_KIND_FONT = 1;
inline constexpr int16_t SELECTFONT_KIND_SIZE = 2;
inline constexpr int16_t SELECTFONT_KIND_STYLE = 3;
inline constexpr int16_t SELECTFONT_KIND_STORE = 5;

// The strips' names, which are also their sections of the settings file.
inline constexpr const char* SELECTFONT_TEXT_NAME = "SelectFontDlg";
inline constexpr const char* SELECTFONT_DIM_NAME = "SelectDimFontDlg";

struct FontStripChoice {
    std::string label;
    int16_t value = 0;
};
struct FontStripChoices {
    std::vector<FontStripChoice> fonts;  // value: the font's menu position
    std::vector<FontStripChoice> sizes;  // value: the Size menu's item
};
using FontStripSend = std::function<void(int16_t kind, int16_t value)>;

// What tells the two strips apart.
struct FontStripKind {
    uint32_t title;    // string id of the window title
    const char* name;  // the window's name, under which its placement is kept
};

// The pattern both strips share.
class kelFontStripDlgC : public kelDialog {
  public:
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Shows a mark of the menus: the font at a position, the size of an item
    // (nothing chosen for one the list does not hold) or the style byte. The
    // row shown becomes the current one, so choosing it again sends nothing.
    void Update(int16_t kind, int32_t value);
    // Moves a strip that is off the desktop back onto it (onScreen), or hides it.
    void ResetWindow(bool onScreen);

  protected:
    kelFontStripDlgC(const FontStripKind& kind, const FontStripChoices& choices, FontStripSend send);

  private:
    void Send(int16_t kind, int16_t value);

    const char* name_;
    FontStripChoices choices_;
    FontStripSend send_;
    int32_t currentFont_ = -1;
    int32_t currentSize_ = -1;
    bool updating_ = false;
};

class kelSelectFontDlgC : public kelFontStripDlgC {
  public:
    kelSelectFontDlgC(const FontStripChoices& choices, FontStripSend send);
};

class kelSelectDimFontDlgC : public kelFontStripDlgC {
  public:
    kelSelectDimFontDlgC(const FontStripChoices& choices, FontStripSend send);
};

// The text strip. fontdlg_Show opens it (made on first use, its lists from
// the choices) or, when it is open, brings it forward; with show false it
// closes it. fontdlg_Update mirrors a mark of the Text menus into the open
// strip (nothing when it is closed); fontdlg_Open gives the open strip or
// null; fontdlg_Free deletes it (the program's end).
void fontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send);
void fontdlg_Update(int16_t kind, int32_t value);
// Moves the strip back onto the desktop (onScreen) or hides it; nothing when
// it was never made.
void fontdlg_ResetWindow(bool onScreen);
kelSelectFontDlgC* fontdlg_Open();
void fontdlg_Free();

// Whether the strip named so is to show at start-up (false when unset).
bool fontdlg_DisplayAtStartup(const char* name);

// The dimension strip, the same for the Dimension menu's font, size and
// style menus.
void dimfontdlg_Show(bool show, const FontStripChoices& choices, FontStripSend send);
void dimfontdlg_Update(int16_t kind, int32_t value);
void dimfontdlg_ResetWindow(bool onScreen);
kelSelectDimFontDlgC* dimfontdlg_Open();
void dimfontdlg_Free();
