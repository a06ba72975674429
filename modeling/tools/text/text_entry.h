// The one-line text entry typed straight into the drawing window: the text
// tools place a text where the user clicked and read it here, echoed
// character by character at the click in the default text font with an XOR
// caret behind it, following the point when the view is zoomed or panned.
// The echo and the caret stand on the drawing window's overlay, over its
// picture, which they never draw into.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/appsettings_textfont.h"

// Starting modes: the default text font at its pixel size; mode 4 also
// erases the typed text's area afterwards. Any other mode is a pixel size.
inline constexpr int16_t TEXT_ENTRY_DEFAULT_FONT = 2;
inline constexpr int16_t TEXT_ENTRY_ERASE = 4;
// The keys that end the entry.
inline constexpr uint8_t TEXT_KEY_ESCAPE = 27;
inline constexpr uint8_t TEXT_KEY_RETURN = 13;
inline constexpr uint8_t TEXT_KEY_BACKSPACE = 8;
inline constexpr uint8_t TEXT_KEY_TAB = 9;
// The results of a click: in the drawing window, on another window.
inline constexpr uint8_t TEXT_END_CLICK = 126;
inline constexpr uint8_t TEXT_END_CLICK_ELSEWHERE = 1;
// The most characters a typed text holds.
inline constexpr std::size_t TEXT_ENTRY_MAX = 255;

// Reads a text typed at the anchor (x, y) of the current drawing window (its
// baseline start). Ends on Escape, on 13, 3, 7 or 5 when endKeys is 1, on a
// primary click in the drawing window (126), on a primary click on another
// window (1: the click reaches that window's palette first) or when the tool
// is left (the last key read). Backspace drops the last character, a tab is
// ignored, "~" is typed like any character; keys past 255 characters beep
// and are refused. Answers the ending key with the text in *out; 0 without a
// current view (nothing else happens, *out untouched).
uint8_t text_EditAtPoint(int16_t x, int16_t y, int16_t mode, std::string* out, int16_t endKeys);
// Edits a one-line text where it stands: the echo at the anchor (x, y) in
// the text's font at its height (inches on the screen's scale) starts with
// the text and the caret after it; typing adds, Backspace drops the last
// character. Ends as text_EditAtPoint with endKeys 1 and answers the ending
// key (Escape: the caller keeps the text as it was) with the edited text in
// *out; 0 without a current view.
uint8_t text_EditExisting(int16_t x, int16_t y, const TextFontSpec& font, double height,
                          const std::string& text, std::string* out);
// The caret: an XOR line one pixel right of the text's width in the port's
// font (of "|" for an empty text), as high as the font; drawing it again
// removes it.
void text_DrawCaret(int16_t x, int16_t y, const std::string& text);

// What the entry tells its observers (tests and the benchmark): how many
// times the echo changed (a key, or the anchor moving with the view) and the
// caret was put up during the last entry.
struct TextEntryCounts {
    int echoes = 0;
    int carets = 0;
};
const TextEntryCounts& text_LastEntryCounts();
