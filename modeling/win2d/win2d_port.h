// The current port of the 2D drawing layer, its colour and its pen.
//
// All 2D drawing outside OpenGL (views' 2D fallback, dialogs, palettes, bars,
// owner-drawn controls, feedback) goes through one current port with one
// current colour, one pen (style, width, mix mode) and one pen position, kept
// here as process-wide state of the main thread. Callers make a context the
// port (a window's backing image, a memory bitmap), set colour and pen, and
// draw with the operations of win2d_shapes.h, win2d_bitmap.h and win2d_text.h.
//
// A requested colour becomes the colour drawn through the display rule: before
// the display settings exist only colours with a component of 255 survive (all
// others draw black), and on a one-bit display colours become black or white.
// While OpenGL draws (Win2dGLServices::Drawing), colour requests go to
// gl_SetColor instead and pen requests do nothing.
//
// Colours handed to a context are colour references (win2d_dc.h), in the
// palette-relative form 0x02000000 | blue << 16 | green << 8 | red unless an
// operation says otherwise. Without a port every drawing operation does nothing
// and operations that answer a value answer 0.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/win2d/win2d_dc.h"

// ---- the port ----

// Makes dc (may be null) the current port; returns the previous port.
Win2dDC* win2d_SetCurrentDC(Win2dDC* dc);
Win2dDC* win2d_GetCurrentDC();
// Activates table window n with mode 0, which makes its context the port;
// nothing while printing or for n = -1.
void win2d_SetPort(int16_t n);
// Accepted and ignored: coordinates are always relative to the port's image.
void win2d_SetOrigin(int16_t h, int16_t v);

// Makes a context the port for the life of a scope and restores the previous
// port after; a null context leaves the port alone.
class win2d_PortGuard {
  public:
    explicit win2d_PortGuard(Win2dDC* dc);
    ~win2d_PortGuard();
    win2d_PortGuard(const win2d_PortGuard&) = delete;
    win2d_PortGuard& operator=(const win2d_PortGuard&) = delete;

  private:
    bool active_ = false;
    Win2dDC* previous_ = nullptr;
};

// ---- colour ----

// Records the colour; while OpenGL draws hands it to gl_SetColor, else sets it
// through the display rule as the current colour.
void win2d_SetColor(const Color8& color);
// Named colour n (0..511; others are ignored): to gl_SetColor while OpenGL
// draws, else through the palette rule as the current colour. The recorded
// colour is not changed.
void win2d_SetPaletteColor(int16_t n);
// Sets the current colour and re-creates the pen with the stored style and width.
void win2d_SetColorRef(uint32_t colorRef);
// Applies the display rule to the colour in place.
void win2d_AdjustColor(Color8& color);
// Saves the recorded colour; with a colour, adjusts the caller's record in
// place and sets it. Saved colours are restored last in, first out.
void win2d_PushColor(Color8* color);
// Sets the colour saved last and forgets it; nothing when none is saved.
void win2d_PopColor();
// The system colour of a code (low byte used: 0 and 5 button shadow, 1 window,
// 2 window frame, 4 dark 3D shadow, 6 3D light, 7 button highlight, 8 button
// face, any other window text), written into dest when given.
Color8 win2d_GetSystemColor(int code, Color8* dest);
// The Windows system colour of a GetSysColor index (COLOR_WINDOW 5, COLOR_BTNFACE
// 15, ...) as a plain colour reference, taken from the application's palette.
uint32_t win2d_SysColorRef(int index);
// Sets the port's background mix to transparent and its background colour;
// answers the previous background colour, also written into previous when given.
Color8 win2d_SetBackColor(Color8* previous, const Color8& color);
// Sets a table window's background colour (the two bar windows take the menu
// colour once, at their first call).
void win2d_SetWindowBackColor(int16_t n, const Color8& color);

// ---- pen ----

// Pen style from the line type (0 none, 1 solid, 26 and 1000..1003 dotted,
// others dashed) and the width, mix mode from the draw mode (2 and -2 not-xor,
// 10 merge, others copy); stores |draw mode| as the draw mode of `globals`.
// Nothing while OpenGL draws or without a port.
void win2d_SetPenStyle(int16_t drawMode, int16_t width, int16_t lineType);
// Sets the pen width and re-creates the pen; answers the previous width.
int16_t win2d_SetPenWidth(int16_t width);
// Selects a pen of the style, width and colour into the port and makes the
// port's text colour the same colour; the stored style and width are not
// changed. Clears the band-pen-valid flag. Nothing while OpenGL draws or
// without a port.
void win2d_SetPen(int style, int width, uint32_t colorRef);
// The mix mode of a draw mode (the table above).
int win2d_MixModeOfDrawMode(int drawMode);

// ---- state read by the rest of the layer and by tests ----
uint32_t win2d_GetColorRef();
Color8 win2d_GetRecordedColor();
int win2d_GetPenStyle();
int win2d_GetPenWidth();
// The pen position: the last point of win2d_MoveTo, win2d_LineTo or win2d_DrawLine.
int16_t win2d_GetPenX();
int16_t win2d_GetPenY();
void win2d_SetPenPosition(int16_t x, int16_t y);
// Set by the rubber band when it selects its own pen; cleared whenever the
// layer creates a pen, which tells the band that its pen was replaced.
bool win2d_BandPenValid();
void win2d_SetBandPenValid(bool valid);
// The index in the font table of the default interface font (0 once the table is loaded).
int16_t win2d_GetDefaultFontIndex();
void win2d_SetDefaultFontIndex(int16_t index);

// Back to the start-up state (no port, black, solid one-pixel pen, nothing
// saved); for the program's start and for tests.
void win2d_ResetState();
