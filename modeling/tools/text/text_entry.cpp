// The one-line text entry (see text_entry.h).
#include "modeling/tools/text/text_entry.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_services.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/winpaint.h"

namespace {

TextEntryCounts g_counts;
// Whether the event the getter just reported was a typed character. Only
// character messages count (a key press of F15 or an arrow reports a code
// of its own), and the getter's no-key code is also the code of "~": a
// character message of that code, new since the last event, is a typed "~"
// (an event without a message of its own leaves the last message as it was).
MSG g_lastSeen{};

bool TypedCharacter(uint8_t key) {
    const MSG& last = win_EventState().LastMessage;
    const bool fresh = last.message != g_lastSeen.message || last.wParam != g_lastSeen.wParam ||
                       last.time != g_lastSeen.time || last.hwnd != g_lastSeen.hwnd;
    g_lastSeen = last;
    if (last.message != WM_CHAR)
        return false;
    return key != WIN_KEY_NONE || fresh;
}

bool EndKey(uint8_t key, int16_t endKeys) {
    return key == TEXT_KEY_ESCAPE || (endKeys == 1 && (key == 13 || key == 3 || key == 7 || key == 5));
}

// The caret's colour: palette colour 0 as the port gives it (the port's
// current colour is kept).
uint32_t CaretColour() {
    const uint32_t kept = win2d_GetColorRef();
    win2d_SetPaletteColor(0);
    const uint32_t caret = win2d_GetColorRef();
    win2d_SetColorRef(kept);
    return caret;
}

// The XOR caret at a column, as high as the font; every pixel is mixed, so
// drawing it again leaves the picture as it was.
void CaretLine(int16_t column, int16_t y, int16_t height, uint32_t colour) {
    win2d_MixColumn(column, static_cast<int16_t>(y - 1), static_cast<int16_t>(y - height + 1), colour, 2);
}

// The caret's column right of the first count characters of the text.
int16_t CaretColumn(int16_t x, const std::string& text, std::size_t count, int16_t* height) {
    const int16_t w = count == 0 ? win2d_CachedTextWidth("|", 1, height)
                                 : win2d_CachedTextWidth(text.c_str(), count, height);
    return static_cast<int16_t>(x + w + 1);
}

// The echo and its caret live on the drawing window's overlay: the window
// shows them over its picture each time it is shown, and the picture itself
// is never drawn into. A typed key only changes the text and tells the
// window which part to show again; the glyphs are drawn (from the glyph cache
// of the 2D layer) when the window is shown, as often as the screen shows
// it, however fast the keys come. The XOR caret is mixed into the shown
// copy, so nothing is left behind when it goes. A zoom or a pan moves the
// echo with its anchor, and a redraw of the view under it leaves it whole.
class Entry {
  public:
    // The echo in the font at the height (inches on the screen's scale);
    // the text starts as `initial`, the caret after it.
    Entry(int16_t window, int16_t x, int16_t y, int16_t pixels, const TextFontSpec& font, double height,
          const std::string& initial)
        : window_(window),
          hwnd_(win_TableWindow(window)),
          x_(x),
          y_(y),
          pixels_(pixels),
          caretColour_(CaretColour()),
          font_(font),
          height_(height),
          text_(initial) {
        anchor_ = gCurView->ScreenToWorld(x, y);
        if (hwnd_ != nullptr)
            qwin_SetOverlay(hwnd_, [this](QImage& shown, const QPoint& origin) { Paint(shown, origin); });
    }
    ~Entry() {
        if (hwnd_ != nullptr)
            qwin_SetOverlay(hwnd_, {});
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    void SelectFont() const {
        Port();
        win2d_SetFont(font_.GetFontId(), pixels_, font_.GetStyle());
    }
    void ShowCaret() {
        if (caretShown_)
            return;
        caretShown_ = true;
        ++g_counts.carets;
        Changed();
    }
    void HideCaret() {
        if (!caretShown_)
            return;
        caretShown_ = false;
        Changed();
    }
    // The view moved or was drawn again: the echo follows its anchor at the
    // pixel size of its height now.
    void Follow() {
        int16_t x = x_, y = y_;
        gCurView->PointToScreen(anchor_, &x, &y);
        const int16_t pixels = text_HeightToPixels(height_);
        // A redraw of the view under the echo shows the overlay again by itself.
        if (x == x_ && y == y_ && pixels == pixels_)
            return;
        x_ = x;
        y_ = y;
        pixels_ = pixels;
        ++g_counts.echoes;
        Changed();
    }
    void Type(uint8_t key) {
        if (key == TEXT_KEY_BACKSPACE) {
            if (text_.empty())
                return;
            text_.pop_back();
            ++g_counts.echoes;
            Changed();
            return;
        }
        // Control codes are not text; the field holds 255 characters.
        if (key < 32)
            return;
        if (text_.size() >= TEXT_ENTRY_MAX) {
            beep_Port().win_Beep();
            return;
        }
        text_.push_back(static_cast<char>(key));
        ++g_counts.echoes;
        Changed();
    }
    // The erase of mode 4: the typed text's area at the anchor, background
    // filled and handed to the window to draw again.
    void EraseArea() {
        if (text_.empty())
            return;
        SelectFont();
        int16_t h = 0;
        const int16_t w = win2d_CachedTextWidth(text_.c_str(), text_.size(), &h);
        if (w <= 0)
            return;
        const int left = std::max(1, x_ - 3);
        const int top = std::max(1, y_ - h + 3);
        const int right = x_ + static_cast<int>(1.1 * w);
        const int bottom = y_ + 3;
        Port();
        win2d_FillRect(1, static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                       static_cast<int16_t>(bottom), 0);
        win_InvalidateRect(window_, static_cast<int16_t>(left), static_cast<int16_t>(top),
                           static_cast<int16_t>(right), static_cast<int16_t>(bottom));
    }

    const std::string& Text() const { return text_; }

  private:
    void Port() const {
        if (Win2dDC* dc = win2d_Services().WindowDC(window_))
            win2d_SetCurrentDC(dc);
    }

    // Where the echo and its caret stand now, with room for glyphs that reach
    // past their cells (italics, descenders, kerned pairs).
    QRect Area() {
        SelectFont();
        int16_t h = 0;
        const int w = text_.empty() ? 0 : win2d_CachedTextWidth(text_.c_str(), text_.size(), &h);
        if (h <= 0)
            win2d_CachedTextWidth("|", 1, &h);
        const int margin = std::max<int>(h, 4);
        return QRect(x_ - margin, y_ - h - margin, w + 2 * margin + 2, h + 2 * margin);
    }
    // The part of the window that showed the echo before and shows it now.
    void Changed() {
        if (hwnd_ == nullptr)
            return;
        const QRect now = Area();
        qwin_OverlayChanged(hwnd_, shownArea_.united(now));
        shownArea_ = now;
    }

    // Draws the echo and the caret over the shown copy of the window's
    // picture, whose top left is the client point origin, in the window's
    // own text mode (opaque cells in its background colour, or none).
    void Paint(QImage& shown, const QPoint& origin) {
        if (globals == nullptr)
            return;
        Win2dImageDC dc(&shown);
        if (Win2dDC* window = win2d_Services().WindowDC(window_)) {
            dc.bkMode = window->bkMode;
            dc.bkColor = window->bkColor;
        }
        const win2d_PortGuard guard(&dc);
        win2d_SetFont(font_.GetFontId(), pixels_, font_.GetStyle());
        const auto x = static_cast<int16_t>(x_ - origin.x());
        const auto y = static_cast<int16_t>(y_ - origin.y());
        if (!text_.empty()) {
            win2d_SetColor(globals->GetPenColor());
            win2d_DrawCachedText(x, y, text_.c_str(), 0);
        }
        if (caretShown_) {
            int16_t height = 0;
            const int16_t column = CaretColumn(x, text_, text_.size(), &height);
            CaretLine(column, y, height, caretColour_);
        }
    }

    int16_t window_;
    HWND hwnd_;
    int16_t x_;
    int16_t y_;
    int16_t pixels_;
    uint32_t caretColour_;
    TextFontSpec font_;
    double height_;
    Pt3D anchor_;
    std::string text_;
    bool caretShown_ = false;
    QRect shownArea_;
};

}  // namespace

const TextEntryCounts& text_LastEntryCounts() {
    return g_counts;
}

void text_DrawCaret(int16_t x, int16_t y, const std::string& text) {
    int16_t h = 0;
    const int16_t column = CaretColumn(x, text, text.size(), &h);
    CaretLine(column, y, h, CaretColour());
}

namespace {

// The entry loop over an echo made by the caller.
uint8_t RunEntry(Entry& entry, int16_t window, int16_t endKeys) {
    entry.SelectFont();
    // The click that placed the anchor ends before the first key counts.
    while (win_PollMouseButton() != 0) {
    }
    entry.ShowCaret();
    g_lastSeen = win_EventState().LastMessage;

    uint8_t key = 0;
    bool done = false;
    bool elsewhere = false;
    while (!done && gLeaveTool == 0) {
        int16_t h = 0, v = 0, button = 0, from = -1;
        key = WIN_KEY_NONE;
        win_GetNextEvent(&h, &v, &key, &button, &from, WIN_WAIT);
        const bool typed = TypedCharacter(key);
        if (button == 1 && from >= 0 && from != window) {
            input_Services().PaletteHandleClick(from, h, v);
            while (win_PollMouseButton() != 0) {
            }
            elsewhere = true;
            done = true;
        } else if ((button == 1 && from == window) || (typed && EndKey(key, endKeys))) {
            if (button == 1)
                key = TEXT_END_CLICK;
            done = true;
        } else if (!typed) {
            entry.Follow();
        } else if (button == 0 && gLeaveTool == 0 && key != TEXT_KEY_TAB) {
            entry.Follow();
            entry.Type(key);
        }
        if (button != 0) {
            while (win_PollMouseButton() != 0) {
            }
        }
        if (elsewhere)
            key = TEXT_END_CLICK_ELSEWHERE;
    }
    entry.HideCaret();
    if (window >= 0)
        win_ActivateWindow(window, 0);
    return key;
}

}  // namespace

uint8_t text_EditAtPoint(int16_t x, int16_t y, int16_t mode, std::string* out, int16_t endKeys) {
    if (gCurView == nullptr || globals == nullptr || out == nullptr)
        return 0;
    g_counts = TextEntryCounts();
    const int16_t window = app_State()->CurDrawWindow;
    const double height = globals->DefaultTextFont.GetHeight();
    const int16_t pixels =
        mode == TEXT_ENTRY_DEFAULT_FONT || mode == TEXT_ENTRY_ERASE ? text_HeightToPixels(height) : mode;
    Entry entry(window, x, y, pixels, globals->DefaultTextFont, height, std::string());
    const uint8_t key = RunEntry(entry, window, endKeys);
    *out = entry.Text();
    if (mode == TEXT_ENTRY_ERASE)
        entry.EraseArea();
    return key;
}

uint8_t text_EditExisting(int16_t x, int16_t y, const TextFontSpec& font, double height,
                          const std::string& text, std::string* out) {
    if (gCurView == nullptr || globals == nullptr || out == nullptr)
        return 0;
    g_counts = TextEntryCounts();
    const int16_t window = app_State()->CurDrawWindow;
    const std::string start = text.size() > TEXT_ENTRY_MAX ? text.substr(0, TEXT_ENTRY_MAX) : text;
    Entry entry(window, x, y, text_HeightToPixels(height), font, height, start);
    const uint8_t key = RunEntry(entry, window, 1);
    *out = entry.Text();
    return key;
}
