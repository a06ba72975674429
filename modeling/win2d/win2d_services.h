// What the 2D drawing layer needs of the subsystems built above it, as two
// installable interfaces whose defaults are harmless stand-ins.
//
// Win2dGLServices belongs to the OpenGL drawing layer: while it says that
// drawing goes through OpenGL, the layer's colour calls are handed to
// gl_SetColor and its pen calls do nothing, so entity drawing code calls the
// same colour operations in both modes.
//
// Win2dServices gathers the rest: the display settings and the named colour
// table, the window table (activating a window makes its context the port),
// the status and edit bars, printing, and the small pieces of the popup layer
// that the feedback drawing uses. The program installs one object that answers
// for all of them; tests install fakes. The window-table questions default to
// the window layer's own answers.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/win2d/win2d_image.h"
#include "platform/win/wintypes.h"

class Win2dDC;

class Win2dGLServices {
  public:
    virtual ~Win2dGLServices() = default;
    // The OpenGL-drawing flag: true while drawing goes through OpenGL.
    virtual bool Drawing() const { return false; }
    // Sets the OpenGL colour (with the layer's current alpha) and remembers it.
    virtual void gl_SetColor(const Color8& /*color*/) {}
};

class Win2dServices {
  public:
    virtual ~Win2dServices() = default;

    // ---- display settings and the named colour table ----
    // Whether the render-mode settings exist (they do not during early start-up
    // and late shut-down); the stand-in answers as the settings would.
    virtual bool RenderSettingsExist() const { return true; }
    // The display depth in bits a pixel; 1 is a monochrome display.
    virtual int DisplayDepth() const { return 8; }
    // Entry n (0..511) of the named colour table; the stand-in answers black.
    virtual Color8 PaletteEntry(int /*n*/) const { return Color8(); }

    // ---- the window table ----
    // win_ActivateWindow: shows and activates table window n; for a drawing
    // window it makes the window's context the current port. The stand-in only
    // makes the context of a valid window the port.
    virtual void ActivateWindow(int16_t n, int16_t mode);
    // win_IsValidWindow: 0 <= n <= 101 and the table holds a window for n.
    virtual bool IsValidWindow(int16_t n) const;
    // The drawing context of table window n; null when there is none.
    virtual Win2dDC* WindowDC(int16_t n);
    // The window indices of the status window (which holds the data-entry bar)
    // and of the edit bar; -1 when they do not exist.
    virtual int16_t StatusWindowIndex() const;
    virtual int16_t EditBarWindowIndex() const;
    // Stores the shared background colour of the bars.
    virtual void SetBarBackgroundColor(const Color8& /*color*/) {}

    // ---- popups ----
    // popup_SnapOutline: moves the top-left corner of a dragged popup outline so
    // that its edges align with the other shown palettes (the dragged one is
    // skipped). The stand-in leaves the point.
    virtual void SnapOutline(int16_t /*popupId*/, int32_t* /*left*/, int32_t* /*top*/, int32_t /*width*/,
                             int32_t /*height*/) {}
    // win2d_DrawBevelButton: a bevelled button box of the style into the
    // rectangle of the current port. The stand-in draws nothing.
    virtual void DrawBevelButton(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int /*style*/) {}

    // ---- printing ----
    // print_DrawBitmap: draws the bitmap stretched into the rectangle of the
    // printer's context. The stand-in draws nothing.
    virtual void PrintDrawBitmap(Win2dDC& /*dc*/, const RECT& /*dest*/, const Win2dImage& /*bitmap*/) {}
};

// The installed services (defaults when none is installed). The caller keeps
// ownership of what it installs; null restores the default.
Win2dGLServices& win2d_GLServices();
void win2d_SetGLServices(Win2dGLServices* services);
Win2dServices& win2d_Services();
void win2d_SetServices(Win2dServices* services);
