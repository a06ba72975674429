// Palette drawing: the small marks palettes use, the skinned pictures of
// their items, and two button routines of the 2D layer that owner-drawn
// controls, the status and data-entry bars and some dialogs share: the
// bevelled button and the framed button with state flags.
//
// PopUpClass::Draw, DrawItem and RedrawItem (popup.h) are in popup_draw.cpp.
// Everything draws through the current-port layer (win2d) into the palette
// window's backing image; each routine makes the palette's window the port
// first and gives the port back to the current drawing window at the end.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

// Bevel styles: 0 plain, 1 with a small right-pointing mark (an item with a
// flyout), 2 a small down-pointing mark, 3 a left-pointing and 4 a
// right-pointing glyph, 10 and 11 pressed (plain and with the mark), 15 a
// grey face.
inline constexpr int POPUP_BEVEL_PLAIN = 0;
inline constexpr int POPUP_BEVEL_FLYOUT = 1;
inline constexpr int POPUP_BEVEL_PRESSED = 10;
inline constexpr int POPUP_BEVEL_PRESSED_FLYOUT = 11;

// Flags of win2d_DrawButtonFrame.
inline constexpr uint32_t BUTTON_FRAME_NO_BORDER = 0x1;
inline constexpr uint32_t BUTTON_FRAME_THIN = 0x2;
inline constexpr uint32_t BUTTON_FRAME_PRESSED = 0x8;
inline constexpr uint32_t BUTTON_FRAME_BAR_FACE = 0x20;
inline constexpr uint32_t BUTTON_FRAME_GREY_FACE = 0x40;
inline constexpr uint32_t BUTTON_FRAME_OUTLINE = 0x100;
inline constexpr uint32_t BUTTON_FRAME_RIGHT_GLYPH = 0x200;
inline constexpr uint32_t BUTTON_FRAME_LEFT_GLYPH = 0x400;
inline constexpr uint32_t BUTTON_FRAME_DOWN_GLYPH = 0x800;
inline constexpr uint32_t BUTTON_FRAME_SMALL_GLYPH = 0x2000;
inline constexpr uint32_t BUTTON_FRAME_NO_DARK_EDGES = 0x4000;

// The filled triangle that tells that an item carries a flyout, in the cell
// from left to right ending at bottom.
void popup_DrawFlyoutMark(int16_t left, int16_t right, int16_t bottom, const Color8& colour);

// A bevelled button into the rectangle of the current port (corners in any order).
void win2d_DrawBevelButton(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);

struct ButtonFrameRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};
// A framed button with the state flags above into the current port; nothing
// for a rectangle whose right or bottom lies before its left or top.
void win2d_DrawButtonFrame(const ButtonFrameRect& rect, uint32_t flags);
