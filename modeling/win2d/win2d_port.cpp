// The current port, its colour and its pen: the process-wide state of the 2D
// drawing layer and the rules that turn a requested colour into the colour drawn.
#include "modeling/win2d/win2d_port.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "modeling/win2d/win2d_services.h"

namespace {

// Windows system colour indices used by the layer.
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;

constexpr int kPaletteSize = 512;

// Two colours are kept: color is the reference handed to the pen, recorded is the colour last
// given to win2d_SetColor, before the display rule. The saved stack holds recorded colours, so a
// restore goes through the rule again.
struct LayerState {
    Win2dDC* port = nullptr;
    uint32_t color = WIN2D_PALETTE_RELATIVE;  // black
    Color8 recorded;
    int penStyle = PS_SOLID;
    int penWidth = 0;
    int16_t penX = 0;
    int16_t penY = 0;
    bool bandPenValid = false;
    std::vector<Color8> saved;
    uint32_t windowBackColor = WIN2D_PALETTE_RELATIVE;
    // The two first-use flags let each bar window take its background once; only win2d_ResetState
    // sets them again.
    bool statusFirstUse = true;
    bool editBarFirstUse = true;
    int16_t defaultFontIndex = 0;
};

// Built at the first call, so code that runs during static initialisation can use it too. Access
// to its members is not locked, which is why the layer belongs to one thread.
LayerState& State() {
    static LayerState state;
    return state;
}

bool GLDraws() {
    return win2d_GLServices().Drawing();
}

// Without an application state the answer is no, so win2d_SetPort works before that state exists.
bool Printing() {
    return app_State() != nullptr && app_State()->Printing != 0;
}

// Red is the low byte and the top byte, which carries the palette flag, is dropped: 0x02030201
// gives red 1, green 2, blue 3.
Color8 ColorOfRef(uint32_t ref) {
    return Color8(static_cast<uint8_t>(ref), static_cast<uint8_t>(ref >> 8), static_cast<uint8_t>(ref >> 16));
}

// Re-creates the pen in the current colour with the stored style and width.
void RecreatePen() {
    // win2d_SetPen ignores the request without a port or while OpenGL draws; the stored values
    // remain and are used at the next call that gets through.
    const LayerState& s = State();
    win2d_SetPen(s.penStyle, s.penWidth, s.color);
}

}  // namespace

// ---- the port ----------------------------------------------------------------------

Win2dDC* win2d_SetCurrentDC(Win2dDC* dc) {
    Win2dDC* previous = State().port;
    // The text painter stays open on the old port's pixels between calls, so it is ended before
    // the port changes. Setting the same port again keeps it open.
    if (dc != previous)
        win2d_raster::EndTextPainter();
    // Only the pointer changes: the new port keeps the pen and text colour it already has until
    // the next colour or pen request.
    State().port = dc;
    return previous;
}

Win2dDC* win2d_GetCurrentDC() {
    return State().port;
}

void win2d_SetPort(int16_t n) {
    if (Printing() || n == -1)
        return;
    win2d_Services().ActivateWindow(n, 0);
}

void win2d_SetOrigin(int16_t, int16_t) {}

win2d_PortGuard::win2d_PortGuard(Win2dDC* dc) {
    if (dc != nullptr) {
        previous_ = win2d_SetCurrentDC(dc);
        // A flag of its own is needed because previous_ may rightly be null: a guard made when
        // there was no port must restore no port.
        active_ = true;
    }
}

win2d_PortGuard::~win2d_PortGuard() {
    if (active_)
        win2d_SetCurrentDC(previous_);
}

// ---- colour ------------------------------------------------------------------------

void win2d_AdjustColor(Color8& c) {
    const Win2dServices& services = win2d_Services();
    if (!services.RenderSettingsExist()) {
        // One component of 255 is enough to keep a colour: (255, 10, 10) stays, while (254, 254,
        // 254) turns black.
        if (c.red != 255 && c.green != 255 && c.blue != 255)
            c = Color8(0, 0, 0);
    } else if (services.DisplayDepth() == 1) {
        // All three components must pass 120: (121, 121, 121) becomes white, (120, 200, 200)
        // black.
        c = c.red > 120 && c.green > 120 && c.blue > 120 ? Color8(255, 255, 255) : Color8(0, 0, 0);
    }
}

void win2d_SetColor(const Color8& color) {
    // Recorded before the OpenGL test, so that win2d_PushColor saves the right colour in either
    // mode.
    State().recorded = color;
    if (GLDraws()) {
        win2d_GLServices().gl_SetColor(color);
        return;
    }
    // The rule works on a copy, which leaves the recorded colour as requested.
    Color8 c = color;
    win2d_AdjustColor(c);
    win2d_SetColorRef(win2d_PaletteRGB(c.red, c.green, c.blue));
}

void win2d_SetPaletteColor(int16_t n) {
    if (n < 0 || n >= kPaletteSize)
        return;  // the table has 512 entries; an index outside it names no colour
    const Win2dServices& services = win2d_Services();
    if (GLDraws()) {
        win2d_GLServices().gl_SetColor(services.PaletteEntry(n));
        return;
    }
    int index = n;
    // In both restricted cases the drawn colour is entry 0 or 1 of the table. Before the settings
    // exist only n = 1 gets entry 1; on a one-bit display the brightness of entry n decides, by
    // the threshold of win2d_AdjustColor.
    if (!services.RenderSettingsExist()) {
        index = n == 1 ? 1 : 0;
    } else if (services.DisplayDepth() == 1) {
        const Color8 e = services.PaletteEntry(n);
        index = e.red > 120 && e.green > 120 && e.blue > 120 ? 1 : 0;
    }
    const Color8 c = services.PaletteEntry(index);
    win2d_SetColorRef(win2d_PaletteRGB(c.red, c.green, c.blue));
}

void win2d_SetColorRef(uint32_t colorRef) {
    // Stored before the pen is made, because RecreatePen reads the colour from the state.
    State().color = colorRef;
    RecreatePen();
}

void win2d_PushColor(Color8* color) {
    // Saved even when color is null, so every push needs its pop.
    State().saved.push_back(State().recorded);
    if (color != nullptr) {
        // win2d_SetColor applies the rule again, which changes nothing the second time; the
        // recorded colour is then the adjusted one.
        win2d_AdjustColor(*color);
        win2d_SetColor(*color);
    }
}

// Last in, first out, so that nested pushes restore in order; a caller that
// pushes once and pops once gets its colour back either way.
void win2d_PopColor() {
    std::vector<Color8>& saved = State().saved;
    if (saved.empty())
        return;
    // Copied, not referenced, since pop_back destroys the element.
    const Color8 c = saved.back();
    saved.pop_back();
    win2d_SetColor(c);
}

uint32_t win2d_SysColorRef(int index) {
    // QGuiApplication::palette needs an application object; without one a default palette serves.
    const QPalette palette = QGuiApplication::instance() != nullptr ? QGuiApplication::palette() : QPalette();
    QPalette::ColorRole role = QPalette::WindowText;
    switch (index) {
        case COLOR_MENU:
            role = QPalette::Window;
            break;
        case COLOR_WINDOW:
            role = QPalette::Base;
            break;
        case COLOR_WINDOWFRAME:
        case COLOR_3DDKSHADOW:
            role = QPalette::Shadow;
            break;
        case COLOR_BTNFACE:
            role = QPalette::Button;
            break;
        case COLOR_BTNSHADOW:
            role = QPalette::Dark;
            break;
        case COLOR_BTNHIGHLIGHT:
            role = QPalette::Light;
            break;
        case COLOR_3DLIGHT:
            role = QPalette::Midlight;
            break;
        default:
            role = QPalette::WindowText;
            break;
    }
    // The Active group is named so that the answer does not vary with the window's focus.
    const QColor c = palette.color(QPalette::Active, role);
    return win2d_RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                     static_cast<uint8_t>(c.blue()));
}

Color8 win2d_GetSystemColor(int code, Color8* dest) {
    static Color8 record;
    int index = COLOR_WINDOWTEXT;
    // Higher bits of the code are ignored: 0x105 is read as 5, the button shadow.
    switch (code & 0xFF) {
        case 0:
        case 5:
            index = COLOR_BTNSHADOW;
            break;
        case 1:
            index = COLOR_WINDOW;
            break;
        case 2:
            index = COLOR_WINDOWFRAME;
            break;
        case 4:
            index = COLOR_3DDKSHADOW;
            break;
        case 6:
            index = COLOR_3DLIGHT;
            break;
        case 7:
            index = COLOR_BTNHIGHLIGHT;
            break;
        case 8:
            index = COLOR_BTNFACE;
            break;
        default:
            break;
    }
    // Without dest the colour goes into the static record, overwritten by the next such call; the
    // caller gets a copy either way.
    Color8& out = dest != nullptr ? *dest : record;
    out = ColorOfRef(win2d_SysColorRef(index));
    return out;
}

Color8 win2d_SetBackColor(Color8* previous, const Color8& color) {
    Win2dDC* dc = State().port;
    if (dc == nullptr)
        return Color8();
    const Color8 old = ColorOfRef(dc->bkColor);
    dc->bkMode = BK_TRANSPARENT;
    dc->bkColor = win2d_RGB(color.red, color.green, color.blue);
    // Written after color has been read, so previous and color may be the same object.
    if (previous != nullptr)
        *previous = old;
    return old;
}

void win2d_SetWindowBackColor(int16_t n, const Color8& color) {
    LayerState& s = State();
    Win2dServices& services = win2d_Services();
    bool bar = false;
    // The status bar also passes its colour on through SetBarBackgroundColor; the edit bar only
    // changes its window's context.
    if (n == services.StatusWindowIndex()) {
        if (!s.statusFirstUse)
            return;
        s.statusFirstUse = false;
        s.windowBackColor = win2d_SysColorRef(COLOR_MENU);
        services.SetBarBackgroundColor(ColorOfRef(s.windowBackColor));
        bar = true;
    } else if (n == services.EditBarWindowIndex()) {
        if (!s.editBarFirstUse)
            return;
        s.editBarFirstUse = false;
        bar = true;
    }
    if (!services.IsValidWindow(n))
        return;
    Win2dDC* dc = services.WindowDC(n);
    if (dc == nullptr)
        return;
    dc->bkMode = BK_TRANSPARENT;
    // For a bar the color argument is ignored in favour of the menu colour.
    s.windowBackColor =
        bar ? win2d_SysColorRef(COLOR_MENU) : win2d_PaletteRGB(color.red, color.green, color.blue);
    dc->bkColor = s.windowBackColor;
}

// ---- pen ---------------------------------------------------------------------------

int win2d_MixModeOfDrawMode(int drawMode) {
    switch (drawMode) {
        case 2:
        case -2:
            return R2_NOTXORPEN;
        case 10:
            return R2_MERGEPEN;
        default:
            return R2_COPYPEN;
    }
}

void win2d_SetPenStyle(int16_t drawMode, int16_t width, int16_t lineType) {
    LayerState& s = State();
    // Returning here stores nothing, so style and width keep their old values; win2d_SetPenWidth,
    // by contrast, stores the width even without a port.
    if (GLDraws() || s.port == nullptr)
        return;
    switch (lineType) {
        case 0:
            s.penStyle = PS_NULL;
            break;
        case 1:
            s.penStyle = PS_SOLID;
            break;
        case 26:
        case 1000:
        case 1001:
        case 1002:
        case 1003:
            s.penStyle = PS_DOT;
            break;
        default:
            s.penStyle = PS_DASH;
            break;
    }
    s.penWidth = width;
    RecreatePen();
    // The mix mode lives in the port, not in the layer's state, so it does not follow to the next
    // port.
    s.port->rop2 = win2d_MixModeOfDrawMode(drawMode);
    // The sign is dropped: draw modes 2 and -2 are both stored as 2.
    if (app_State() != nullptr)
        app_State()->PenStyle2D = static_cast<uint8_t>(std::abs(drawMode));
}

int16_t win2d_SetPenWidth(int16_t width) {
    LayerState& s = State();
    const int16_t previous = static_cast<int16_t>(s.penWidth);
    s.penWidth = width;
    RecreatePen();
    return previous;
}

void win2d_SetPen(int style, int width, uint32_t colorRef) {
    LayerState& s = State();
    if (GLDraws() || s.port == nullptr)
        return;
    // This pen lasts until the next RecreatePen, which puts back the stored style and width in the
    // current colour.
    s.port->pen = Win2dPen{style, width, colorRef};
    s.port->textColor = colorRef;
    s.bandPenValid = false;
}

// ---- state -------------------------------------------------------------------------

uint32_t win2d_GetColorRef() {
    return State().color;
}

Color8 win2d_GetRecordedColor() {
    return State().recorded;
}

int win2d_GetPenStyle() {
    return State().penStyle;
}

int win2d_GetPenWidth() {
    return State().penWidth;
}

int16_t win2d_GetPenX() {
    return State().penX;
}

int16_t win2d_GetPenY() {
    return State().penY;
}

// Changes only the layer's own position; the port's context is not touched.
void win2d_SetPenPosition(int16_t x, int16_t y) {
    State().penX = x;
    State().penY = y;
}

bool win2d_BandPenValid() {
    return State().bandPenValid;
}

void win2d_SetBandPenValid(bool valid) {
    State().bandPenValid = valid;
}

int16_t win2d_GetDefaultFontIndex() {
    return State().defaultFontIndex;
}

void win2d_SetDefaultFontIndex(int16_t index) {
    State().defaultFontIndex = index;
}

// Replaces the whole record, so saved colours are dropped and each bar window may take the menu
// colour once more.
void win2d_ResetState() {
    State() = LayerState();
}
