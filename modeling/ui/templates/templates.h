// Three small modal dialogs with a fixed layout: the one-line text prompt,
// the point-style chooser and the value-out-of-range alert.
//
// Each is built in code on the dialog toolkit from its layout table, keeping
// the layout's control ids, with positions and sizes given in dialog units
// and converted to pixels by the dialog font ("MS Sans Serif" 8). Each
// function copies its arguments into the dialog's own fields, runs the dialog
// modally over the frame window and copies the fields back when the user
// confirmed.
#pragma once

#include <cstddef>
#include <cstdint>

// Control ids of the layouts.
inline constexpr int32_t TEMPLATE_ID_TEXT = 4301;
inline constexpr int32_t TEMPLATE_ID_STYLE_PLUS = 1009;
inline constexpr int32_t TEMPLATE_ID_STYLE_CROSS = 1010;
inline constexpr int32_t TEMPLATE_ID_STYLE_RING = 1011;
inline constexpr int32_t TEMPLATE_ID_STYLE_SQUARE = 1012;
inline constexpr int32_t TEMPLATE_ID_STYLE_GROUP = 1013;
inline constexpr int32_t TEMPLATE_ID_MINIMUM = 3701;
inline constexpr int32_t TEMPLATE_ID_MAXIMUM = 3702;

// Point style codes.
inline constexpr int16_t POINT_STYLE_PLUS = 10;
inline constexpr int16_t POINT_STYLE_CROSS = 11;
inline constexpr int16_t POINT_STYLE_RING = 12;
inline constexpr int16_t POINT_STYLE_SQUARE = 13;

// The text field keeps at most this many characters.
inline constexpr std::size_t PROMPT_TEXT_MAX = 63;

// Asks for one line of text, starting from the buffer's first 63 characters
// (empty without a buffer). 1 for OK, 0 for Cancel. On OK with a buffer the
// text is copied back, at most size - 1 characters and a terminating zero; a
// size of 0 leaves the buffer untouched.
int16_t prompt_String(const char* title, char* buffer, std::size_t size);
// Chooses a point style; 1 for OK (the chosen code written back), 0 for Cancel
// (the code unchanged). A code outside 10..13 shows the plus checked and comes
// back unchanged unless another button is picked.
int16_t dlg_PointStyle(int16_t* style);
// Tells the user the limits of a value and waits for OK (Esc does not close
// it). The two further values are ignored. Always true.
bool dlg_ValueOutOfRange(double minimum, double maximum, double ignored1, double ignored2);

// Dialog units to pixels by the dialog font.
int16_t dlg_UnitsToPixelsX(int16_t units);
int16_t dlg_UnitsToPixelsY(int16_t units);
