// The "Text Font" dialog (kelTextFontDlgC): a modeless window beside the
// drawing with the text fonts, the text sizes and the style switches of the
// Text menus. Each choice is sent on at once, as the menus would send it, and
// the dialog shows the marks the menus show (fontdlg_Update).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t TEXTFONT_FONT = 102;
inline constexpr int32_t TEXTFONT_SIZE = 104;
inline constexpr int32_t TEXTFONT_BOLD = 105;
inline constexpr int32_t TEXTFONT_ITALIC = 106;
inline constexpr int32_t TEXTFONT_UNDERLINE = 107;

// What a choice or a mark is about: a font (its table position), a size (its
// item of the Size menu) or the style (sent: the Style menu's item 2, 3 or 4
// that toggles bold, italic or underline; shown: the style byte).
inline constexpr int16_t TEXTFONT_KIND_FONT = 1;
inline constexpr int16_t TEXTFONT_KIND_SIZE = 2;
inline constexpr int16_t TEXTFONT_KIND_STYLE = 3;

struct TextFontChoice {
    std::string label;
    int16_t value = 0;
};
struct TextFontChoices {
    std::vector<TextFontChoice> fonts;  // value: the font's table position
    std::vector<TextFontChoice> sizes;  // value: the Size menu's item
};
using TextFontSend = std::function<void(int16_t kind, int16_t value)>;

class kelTextFontDlgC : public kelDialog {
  public:
    kelTextFontDlgC(const TextFontChoices& choices, TextFontSend send);

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Shows a mark of the menus: the font at a position, the size of an item
    // (nothing chosen for one the list does not hold) or the style byte.
    void Update(int16_t kind, int32_t value);

  private:
    void Send(int16_t kind, int16_t value);

    TextFontChoices choices_;
    TextFontSend send_;
    bool updating_ = false;
};

// Opens the dialog (made on first use, its lists from the choices) or, when
// it is open, brings it forward; with show false closes it.
void fontdlg_Show(bool show, const TextFontChoices& choices, TextFontSend send);
// Mirrors a mark of the menus into the open dialog; nothing when it is closed.
void fontdlg_Update(int16_t kind, int32_t value);
// The open dialog, or null.
kelTextFontDlgC* fontdlg_Open();
// Closes and deletes the dialog (the program's end).
void fontdlg_Free();
