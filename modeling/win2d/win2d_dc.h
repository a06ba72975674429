// Win2dDC: a device context of the 2D drawing layer, the thing the layer's
// current port points at.
//
// A context draws into one 32-bit image: a bare image someone keeps (which must
// outlive the context), a window's backing image (found anew for every
// operation, as the window replaces it when it is resized) or the image of a
// memory device context of the window layer. Next to the image it
// keeps the per-context drawing state that Win32 keeps in a device context: the
// mix mode, the selected pen, the text and background colours, the background
// mix and the selected font. The layer (win2d_port.h) keeps the process-wide
// state (current colour, pen style and width, pen position) and writes it into
// the context it draws on.
//
// Operations that need a painter open it on the image for their own duration
// (opening one costs well under a microsecond), so an image can be replaced or
// destroyed between calls without a painter pointing into freed pixels. Text
// runs alone keep theirs, on a view of the image's buffer that is checked
// against the image before every use (win2d_raster_qt.h). The window system's
// side of a context (its image, its font) is reached through win2d_qt.h.
//
// Colours given to contexts are colour references: 0x00BBGGRR, optionally with
// the palette-relative marker 0x02000000, which a true-colour image ignores.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/wintypes.h"

class Win2dImage;

// Mix modes of SetROP2: the result for pen P and destination D is the truth
// table (mode - 1) indexed by (P << 1) | D, bit by bit.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Pen styles. Styled pens are drawn styled only one pixel wide; wider pens are solid.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

// Background mixes of SetBkMode: the gaps of styled lines and the cells of text
// are left alone (transparent) or painted in the background colour (opaque).
inline constexpr int BK_TRANSPARENT = 1;
inline constexpr int BK_OPAQUE = 2;

// Colour references.
inline constexpr uint32_t WIN2D_PALETTE_RELATIVE = 0x02000000u;
constexpr uint32_t win2d_RGB(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16;
}
constexpr uint32_t win2d_PaletteRGB(uint8_t r, uint8_t g, uint8_t b) {
    return WIN2D_PALETTE_RELATIVE | win2d_RGB(r, g, b);
}
// The opaque image pixel of a colour reference (the marker byte is dropped).
constexpr uint32_t win2d_ToPixel(uint32_t colorRef) {
    return 0xFF000000u | (colorRef & 0xFFu) << 16 | (colorRef & 0xFF00u) | (colorRef >> 16 & 0xFFu);
}
// The colour reference of an image pixel (plain RGB, alpha dropped).
constexpr uint32_t win2d_FromPixel(uint32_t pixel) {
    return (pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16;
}

// The pen selected into a context.
struct Win2dPen {
    int style = PS_SOLID;
    int width = 0;       // 0 and 1 are the one-pixel pen
    uint32_t color = 0;  // colour reference
};

class Win2dDC {
  public:
    // A context on an image owned by someone else, which must outlive the
    // context. A null or empty image gives a context that draws nothing.
    explicit Win2dDC(Win2dImage* target);
    // A context on a window of the window layer: its backing image is found
    // anew for every operation (the window replaces it when it is resized), and
    // the window is told which part was drawn. A dead window draws nothing.
    explicit Win2dDC(HWND window);
    // A context on a memory device context of the window layer, which must stay
    // alive as long as this context is used.
    explicit Win2dDC(HDC memory);
    // When this context is the layer's current port, the port becomes null.
    ~Win2dDC();
    Win2dDC(const Win2dDC&) = delete;
    Win2dDC& operator=(const Win2dDC&) = delete;

    // Finds the image for an operation and answers whether there are pixels to
    // draw into; every operation calls it before it draws. An image of another
    // format is converted to ARGB32 in place.
    bool CanDraw();
    // The window or memory context of the window layer behind this one (null for others).
    HWND Window() const { return window_; }
    HDC MemoryDC() const { return memory_; }

    // The size of the image found by the last CanDraw (0 when none).
    int Width() const;
    int Height() const;

    // Pixels of row y as 32-bit words (after CanDraw; row y must be inside the image).
    uint32_t* Row(int y);

    // Tells a window which part of its image was drawn so that it shows it
    // (gathered while a Win2dChangeHold lasts).
    void Changed(const RECT& rect);
    void ChangedAll();

    // ---- drawing state ----
    int rop2 = R2_COPYPEN;
    Win2dPen pen;
    uint32_t textColor = 0;          // black
    uint32_t bkColor = 0x00FFFFFFu;  // white
    int bkMode = BK_OPAQUE;
    bool hasFont = false;  // false: the context's default font (the font itself: win2d_qt.h)
    POINT penPosition;     // MoveToEx position

    // The window system's side of the context (win2d_qt.h).
    struct Surface;

  private:
    friend struct Win2dDCAccess;
    std::unique_ptr<Surface> surface_;
    HWND window_ = nullptr;
    HDC memory_ = nullptr;
};

// The drawing context of a window of the window layer, made on first use and
// kept for the window (window handles are never reused); null for a null or
// dead window.
Win2dDC* win2d_WindowDC(HWND window);
// The drawing context of a device context of the window layer: a window's own
// context gives the window's drawing context; a memory context gets one of its
// own, kept until win2d_ForgetDC.
Win2dDC* win2d_ContextOf(HDC dc);
// Drops the drawing context of a memory device context (before DeleteDC).
void win2d_ForgetDC(HDC dc);
// The window layer's device context behind a drawing context (null for contexts on bare images).
HDC win2d_HDCOf(const Win2dDC* dc);

// While a hold lasts, the parts of its image a window context tells its
// window of are gathered into one rectangle and told once, when the last hold
// ends: a run of small drawings (an echo's character and its caret) makes one
// repaint request instead of one each. A change of another context meanwhile
// tells the gathered one first.
class Win2dChangeHold {
  public:
    Win2dChangeHold();
    ~Win2dChangeHold();
    Win2dChangeHold(const Win2dChangeHold&) = delete;
    Win2dChangeHold& operator=(const Win2dChangeHold&) = delete;
};
