// Small-caption palette windows (see caption.h).
#include "modeling/palettes/caption.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <algorithm>
#include <map>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/win2d/win2d_track.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winsurface.h"
#include "platform/win/winwindow.h"

namespace {

// Draws and runs the narrow captions of palette windows, at the top or the left side, together
// with a close box and an extra button. The window procedure takes the margin out of the client
// area, turns mouse positions into hit codes and paints the margin; a press on a hit code then
// drags the window or tracks a button and sends the resulting message. Painting, hit testing and
// tracking share the same rectangle functions, which work from the window style and the caption
// height held here. Those rectangles are in screen coordinates and are moved to window coordinates
// for painting.
int gCaptionHeight = IB_CAPTION_HEIGHT;

// The modal-frame style bit, and the system metrics of the sizing frame.
constexpr uint32_t kModalFrame = 0x80;
constexpr int kSizingFrameWidth = 32;
constexpr int kSizingFrameHeight = 33;

const Color8 kButtonFace(0xC0, 0xC0, 0xC0);
const Color8 kButtonLight(0xFF, 0xFF, 0xFF);
const Color8 kButtonDark(0x80, 0x80, 0x80);
const Color8 kMark(0, 0, 0);

// Which buttons of a window are drawn pressed while a press is tracked.
enum Pressed : int { kPressedClose = 1, kPressedExtra = 2 };
std::map<HWND, int>& PressedButtons() {
    static std::map<HWND, int> pressed;
    return pressed;
}

uint32_t Style(HWND hwnd) {
    return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

bool LeftCaption(uint32_t style) {
    return (style & WIN_STYLE_LEFT_CAPTION) != 0;
}

bool HasCaption(uint32_t style) {
    return (style & (WIN_STYLE_LEFT_CAPTION | WIN_STYLE_TOP_CAPTION)) != 0;
}

// The frame insets of the style: the sizing frame, the modal frame with the
// border, or the border alone.
POINT Insets(uint32_t style) {
    if (style & WS_THICKFRAME)
        return POINT{GetSystemMetrics(kSizingFrameWidth), GetSystemMetrics(kSizingFrameHeight)};
    if (style & kModalFrame)
        return POINT{GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER),
                     GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYBORDER)};
    if (style & WS_BORDER)
        return POINT{GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
    return POINT{0, 0};
}

// Right and bottom edges are outside, so a rectangle from 3 to 13 holds 3 to 12; the window
// procedure widens the button rectangles by one for this reason.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Offset(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Color8 SystemColour(QPalette::ColorRole role) {
    const QPalette palette = QGuiApplication::instance() != nullptr ? QGuiApplication::palette() : QPalette();
    const QColor c = palette.color(QPalette::Active, role);
    return Color8(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                  static_cast<uint8_t>(c.blue()));
}

// Paints into the current port, so a port guard must be in force. Empty or inverted rectangles are
// skipped, which lets callers pass sizes that came out small or negative.
void Fill(const Color8& colour, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    win2d_SetColor(colour);
    win2d_FillRect(2, static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                   static_cast<int16_t>(bottom), 0);
}

// A part's screen rectangle in the window's own coordinates.
RECT InWindow(HWND hwnd, RECT screen) {
    RECT w{0, 0, 0, 0};
    GetWindowRect(hwnd, &w);
    return Offset(screen, -w.left, -w.top);
}

// The window's pressed state changed: its margin is painted again.
void MarkPressed(HWND hwnd, int button, bool pressed) {
    // The reference points into the map and is dead after the erase, so nothing below it may use
    // flags. The redraw comes last because painting reads the map.
    int& flags = PressedButtons()[hwnd];
    flags = pressed ? (flags | button) : (flags & ~button);
    if (flags == 0)
        PressedButtons().erase(hwnd);
    qwin_RedrawFrame(hwnd);
}

bool IsPressed(HWND hwnd, int button) {
    const auto it = PressedButtons().find(hwnd);
    return it != PressedButtons().end() && (it->second & button) != 0;
}

// Input that came before the press took the capture is still the margin's:
// its moves and release count as the tracked ones.
bool IsMove(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
}

bool IsLeftRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
}

// The button's press until the left button comes up (read through the
// getter, so journals replay it); whether it came up inside.
bool TrackButton(HWND hwnd, const RECT& rect, int button) {
    // The rectangle is in screen coordinates, like the message points it is compared with. The
    // button is shown pressed before the first event is read, and drawnPressed follows what is on
    // screen, so that moves repaint the margin only when the pointer crosses the edge.
    MarkPressed(hwnd, button, true);
    bool drawnPressed = true;
    bool inside = false;
    SetCapture(hwnd);
    for (;;) {
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
        // The window may have been destroyed while events were read; its pressed state and the
        // capture are then left alone.
        if (!IsWindow(hwnd))
            return false;
        // A journal that ends during the press leaves it released outside.
        if (Journal::IsPlaying() && globals != nullptr && globals->EventReady != 0)
            break;
        const MSG& msg = win_EventState().LastMessage;
        if (IsMove(msg.message)) {
            const bool in = Inside(rect, msg.pt);
            if (in != drawnPressed) {
                drawnPressed = in;
                MarkPressed(hwnd, button, in);
            }
        } else if (IsLeftRelease(msg.message)) {
            inside = Inside(rect, msg.pt);
            break;
        }
    }
    MarkPressed(hwnd, button, false);
    ReleaseCapture();
    return inside;
}

// Paints a caption button into the context's image through a port, given
// its rectangle in window coordinates; with no context, marks its pressed
// state and has the margin painted again.
template <class Paint>
void PaintButton(HDC dc, HWND hwnd, int button, bool pressed, bool (*rectOf)(HWND, RECT*), Paint paint) {
    if (dc == nullptr) {
        MarkPressed(hwnd, button, pressed);
        return;
    }
    RECT screen;
    QImage* image = qwin_DCImage(dc);
    // The rectangle function lets one routine serve both buttons. It fails for a window without
    // the button, and then nothing is painted.
    if (!rectOf(hwnd, &screen) || image == nullptr)
        return;
    Win2dImageDC port(image);
    win2d_PortGuard guard(&port);
    paint(InWindow(hwnd, screen));
}

}  // namespace

void ib_SetCaptionHeight(int height) {
    gCaptionHeight = height > 0 ? height : IB_CAPTION_HEIGHT;
}

int ib_CaptionHeight() {
    return gCaptionHeight;
}

int ib_CaptionSize() {
    // Integer division: a height of 20 gives a strip 11 pixels thick, and 21 gives 11 too.
    return gCaptionHeight / 2 + 1;
}

int16_t ib_GetCaptionSize(HWND) {
    return static_cast<int16_t>(ib_CaptionSize() + 1);
}

// With insets of 3 and a strip of 11, a top caption gives margins 3, 14, 3, 3 and a left one 14,
// 3, 3, 3. When both caption bits are set the left one wins. A window without a caption gets no
// margins, whatever border its style has.
RECT ib_FrameMargins(HWND hwnd, int16_t) {
    const uint32_t style = Style(hwnd);
    if (!HasCaption(style))
        return RECT{0, 0, 0, 0};
    const POINT in = Insets(style);
    const int s = ib_CaptionSize();
    RECT m{in.x, in.y, in.x, in.y};
    if (LeftCaption(style))
        m.left += s;
    else
        m.top += s;
    return m;
}

// The reverse of what WM_NCCALCSIZE does in the window procedure: it adds the margins that are
// taken off there, so both have to use ib_FrameMargins.
void ib_ClientToWindowRect(HWND hwnd, RECT* rect) {
    if (rect == nullptr)
        return;
    const RECT m = ib_FrameMargins(hwnd, 0);
    rect->left -= m.left;
    rect->top -= m.top;
    rect->right += m.right;
    rect->bottom += m.bottom;
}

bool ib_GetCaptionRect(HWND hwnd, RECT* rect) {
    const uint32_t style = Style(hwnd);
    RECT r{0, 0, 0, 0};
    if (!HasCaption(style) || !GetWindowRect(hwnd, &r)) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return false;
    }
    // For a window from 100,200 to 300,400 with insets of 3 and a strip of 11, a top caption runs
    // from 103,203 to 297,214 in screen coordinates.
    const POINT in = Insets(style);
    r = RECT{r.left + in.x, r.top + in.y, r.right - in.x, r.bottom - in.y};
    if (LeftCaption(style))
        r.right = r.left + ib_CaptionSize();
    else
        r.bottom = r.top + ib_CaptionSize();
    if (rect != nullptr)
        *rect = r;
    return true;
}

bool ib_GetCloseBoxRect(HWND hwnd, RECT* rect) {
    RECT caption;
    if (!(Style(hwnd) & WS_SYSMENU) || !ib_GetCaptionRect(hwnd, &caption)) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return false;
    }
    const int s = ib_CaptionSize();
    // The box sits at the caption's top left corner in both layouts. Its right and bottom name the
    // last pixel, so a strip of 11 starting at 103,203 gives 113,213.
    if (rect != nullptr)
        *rect = RECT{caption.left, caption.top, caption.left + s - 1, caption.top + s - 1};
    return true;
}

bool ib_GetButtonRect(HWND hwnd, int n, RECT* rect) {
    RECT caption;
    // Buttons are counted from 1 at the far end: leftward from the right end of a top caption,
    // upward from the bottom of a left one. With a top caption ending at 297 and a strip of 11,
    // button 1 spans 287 to 297 and button 2 spans 276 to 286.
    if (n < 1 || !ib_GetCaptionRect(hwnd, &caption)) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return false;
    }
    const int s = ib_CaptionSize();
    RECT r = caption;
    if (LeftCaption(Style(hwnd))) {
        r.bottom = caption.bottom - (n - 1) * s;
        r.top = r.bottom - s + 1;
    } else {
        r.right = caption.right - (n - 1) * s;
        r.left = r.right - s + 1;
    }
    if (rect != nullptr)
        *rect = r;
    return true;
}

bool ib_GetExtraButtonRect(HWND hwnd, RECT* rect) {
    if (!(Style(hwnd) & WIN_STYLE_EXTRA_BUTTON)) {
        if (rect != nullptr)
            *rect = RECT{0, 0, 0, 0};
        return false;
    }
    return ib_GetButtonRect(hwnd, 1, rect);
}

void ib_PaintCloseBox(HDC dc, HWND hwnd, bool pressed) {
    PaintButton(dc, hwnd, kPressedClose, pressed, ib_GetCloseBoxRect, [&](const RECT& r) {
        // Three overlapping fills make the edges. For a rectangle from 0 to 10, the first covers
        // pixels 1 to 8, the second 2 to 8 and the face 2 to 7, which leaves the first colour on
        // the top row and left column and the second on the bottom row and right column.
        const int l = r.left + 1, t = r.top + 1, rt = r.right - 1, b = r.bottom - 1;
        // Edges: white top and left, dark grey bottom and right (the reverse pressed).
        Fill(pressed ? kButtonDark : kButtonLight, l, t, rt, b);
        Fill(pressed ? kButtonLight : kButtonDark, l + 1, t + 1, rt, b);
        Fill(kButtonFace, l + 1, t + 1, rt - 1, b - 1);
    });
}

void ib_PaintExtraButton(HDC dc, HWND hwnd, bool pressed) {
    PaintButton(dc, hwnd, kPressedExtra, pressed, ib_GetExtraButtonRect, [&](RECT r) {
        const int s = ib_CaptionSize();
        const int edge = s < 20 ? 1 : 2;
        ++r.right;  // the button's last column and row belong to it
        ++r.bottom;
        Fill(kButtonFace, r.left, r.top, r.right, r.bottom);
        RECT face;
        if (pressed) {
            Fill(kButtonDark, r.left, r.top, r.left + edge, r.bottom);
            Fill(kButtonDark, r.left, r.top, r.right, r.top + edge);
            // The pressed face starts further in and runs to the far edges. In a thin-edged button
            // 11 wide it spans 2 to 11 instead of 1 to 10, so the mark keeps its size and moves
            // one pixel right and down.
            face = RECT{r.left + 2 * edge, r.top + 2 * edge, r.right, r.bottom};
        } else {
            const int dark = s > 20 ? 2 : 1;
            Fill(kButtonLight, r.left, r.top, r.left + 1, r.bottom);
            Fill(kButtonLight, r.left, r.top, r.right, r.top + 1);
            Fill(kButtonDark, r.right - dark, r.top, r.right, r.bottom);
            Fill(kButtonDark, r.left, r.bottom - dark, r.right, r.bottom);
            face = RECT{r.left + 1, r.top + 1, r.right - edge, r.bottom - edge};
        }
        // The face is shrunk when it is at least half the caption height wide. At height 20 a top
        // caption's face is 9 wide, g is 1 and it stays; a left caption's is 10 wide, g is 0 and
        // it loses one pixel on each side.
        const int g = ib_CaptionHeight() / 2 + face.left - face.right;
        if (g <= 0) {
            const int shrink = 1 - g / 2;
            face = RECT{face.left + shrink, face.top + shrink, face.right - shrink, face.bottom - shrink};
        }
        // The mark: a solid triangle, apex up, one pixel row at a time.
        const int rows = (face.bottom - face.top) / 2;
        const int cx = face.left + (face.right - face.left + 1) / 2;
        const int y0 = face.top + (face.bottom - face.top + 3) / 4 - 1;
        for (int i = 1; i <= rows; ++i)
            Fill(kMark, cx - i, y0 + i, cx + i, y0 + i + 1);
    });
}

void ib_PaintCaption(HDC dc, HWND hwnd, const RECT& caption) {
    QImage* image = qwin_DCImage(dc);
    const uint32_t style = Style(hwnd);
    if (image == nullptr || !HasCaption(style))
        return;
    const int s = ib_CaptionSize();
    RECT strip = caption;
    if (style & WIN_STYLE_EXTRA_BUTTON) {
        if (LeftCaption(style))
            strip.bottom -= s;
        else
            strip.right -= s;
    }
    const int width = strip.right - strip.left;
    const int height = strip.bottom - strip.top;
    if (width > 0 && height > 0) {
        // The strip is drawn apart and copied in, which clips a long title at its end.
        QImage picture(width, height, QImage::Format_ARGB32);
        {
            Win2dImageDC port(&picture);
            port.bkMode = BK_TRANSPARENT;  // the title's letters only, on the strip
            win2d_PortGuard guard(&port);
            Fill(SystemColour(QPalette::Highlight), 0, 0, width, height);
            char title[256] = {0};
            GetWindowText(hwnd, title, sizeof title);
            if (title[0] != 0) {
                // The three leading blanks count in the width; when a long title starts at 0, they
                // lie where the close box is painted later.
                const std::string text = std::string("   ") + title;
                // A sans-serif face s pixels high, bold from s = 20.
                QFont font(QStringLiteral("Sans Serif"));
                font.setStyleHint(QFont::SansSerif);
                font.setPixelSize(s);
                font.setBold(s >= 20);
                font.setStyleStrategy(QFont::NoAntialias);
                win2d_DCFont(port) = font;
                port.hasFont = true;
                int16_t ascent = 0, descent = 0;
                win2d_GetFontMetrics(&ascent, &descent);
                const int textWidth = win2d_TextWidth(text.c_str(), nullptr);
                // A strip 100 wide with a text of 60 starts it at 20; a text of 130 would give
                // -15, so it starts at 0 and loses its end.
                const int x = std::max(0, (width - textWidth) / 2);
                const int y = (height - (ascent + descent)) / 2;
                win2d_SetColor(SystemColour(QPalette::HighlightedText));
                win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y + ascent), text.c_str());
            }
        }
        Win2dImageDC port(image);
        win2d_PortGuard guard(&port);
        const Win2dImage stripPicture = win2d_MakeImage(picture);
        win2d_DrawBitmap(2, static_cast<int16_t>(strip.left), static_cast<int16_t>(strip.top),
                         static_cast<int16_t>(strip.right), static_cast<int16_t>(strip.bottom), &stripPicture,
                         0);
    }
    // The buttons go on after the strip, which would otherwise cover them. They are drawn with the
    // state that MarkPressed stored, which is how a tracked press becomes visible.
    ib_PaintCloseBox(dc, hwnd, IsPressed(hwnd, kPressedClose));
    if (style & WIN_STYLE_EXTRA_BUTTON)
        ib_PaintExtraButton(dc, hwnd, IsPressed(hwnd, kPressedExtra));
}

bool ib_TrackCloseBox(HWND hwnd, const RECT& rect) {
    return TrackButton(hwnd, rect, kPressedClose);
}

bool ib_TrackExtraButton(HWND hwnd, const RECT& rect) {
    return TrackButton(hwnd, rect, kPressedExtra);
}

void ib_DragWindow(HWND hwnd, RECT* rect, int grabX, int grabY) {
    if (rect == nullptr)
        return;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    int16_t left = static_cast<int16_t>(rect->left);
    int16_t top = static_cast<int16_t>(rect->top);
    // The window holds the capture, so the drag's input is recorded as its own.
    SetCapture(hwnd);
    win2d_DragOutline(win_GetWindowIndex(hwnd), &left, &top, static_cast<int16_t>(width),
                      static_cast<int16_t>(height), static_cast<int16_t>(grabX), static_cast<int16_t>(grabY));
    // The drag may have given up the capture already, so it is released only if this window still
    // holds it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (!IsWindow(hwnd))
        return;
    *rect = RECT{left, top, left + width, top + height};
    MoveWindow(hwnd, left, top, width, height, true);
}

LRESULT ib_WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const uint32_t style = Style(hwnd);
    const bool caption = HasCaption(style);
    switch (message) {
        case WM_NCCALCSIZE: {
            // lParam can be read as a RECT in both forms of the message, because NCCALCSIZE_PARAMS
            // begins with the window rectangle. Without a caption the rectangle stays as it is and
            // the client area fills the window.
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (caption && r != nullptr) {
                const RECT m = ib_FrameMargins(hwnd, 0);
                *r = RECT{r->left + m.left, r->top + m.top, r->right - m.right, r->bottom - m.bottom};
            }
            return 0;
        }
        case WM_NCHITTEST: {
            const LRESULT h = DefWindowProc(hwnd, message, wParam, lParam);
            if (!caption)
                return h;
            if (h == HTNOWHERE) {
                const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Later tests override earlier ones, as the buttons lie on the caption: the strip
                // first, then the close box, then the extra button.
                LRESULT hit = HTNOWHERE;
                RECT r;
                if (ib_GetCaptionRect(hwnd, &r) && Inside(r, p))
                    hit = HTCAPTION;
                // The buttons' rectangles end one pixel short: their last
                // column and row are theirs too.
                if (ib_GetCloseBoxRect(hwnd, &r) && Inside(RECT{r.left, r.top, r.right + 1, r.bottom + 1}, p))
                    hit = HTSYSMENU;
                if (ib_GetExtraButtonRect(hwnd, &r) &&
                    Inside(RECT{r.left, r.top, r.right + 1, r.bottom + 1}, p))
                    hit = HTMAXBUTTON;
                return hit;
            }
            // The codes from HTMINBUTTON to 17 are the size buttons and the sizing edges and
            // corners; answering HTNOWHERE keeps the frame from being used to resize the window.
            if (h == HTGROWBOX || (h >= HTMINBUTTON && h <= 17))
                return HTNOWHERE;
            return h;
        }
        case WM_NCPAINT: {
            RECT r;
            if (caption && wParam != 0 && ib_GetCaptionRect(hwnd, &r))
                ib_PaintCaption(reinterpret_cast<HDC>(wParam), hwnd, InWindow(hwnd, r));
            return 0;
        }
        case WM_SETTEXT: {
            // Default processing stores the new title first, since repainting the margin reads it
            // back with GetWindowText.
            const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
            if (caption)
                qwin_RedrawFrame(hwnd);
            return result;
        }
        case WM_NCLBUTTONDOWN: {
            if (!caption)
                return DefWindowProc(hwnd, message, wParam, lParam);
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT r;
            switch (wParam) {
                case HTCAPTION:
                    if (GetWindowRect(hwnd, &r))
                        ib_DragWindow(hwnd, &r, p.x - r.left, p.y - r.top);
                    return 0;
                case HTSYSMENU:
                    // The rectangle is widened as in the hit test, so a press on the last column
                    // or row starts out inside. WM_CLOSE is sent only if the button came up inside
                    // and the window still existed then.
                    if (ib_GetCloseBoxRect(hwnd, &r) &&
                        ib_TrackCloseBox(hwnd, RECT{r.left, r.top, r.right + 1, r.bottom + 1}))
                        SendMessage(hwnd, WM_CLOSE, 0, 0);
                    return 0;
                case HTMAXBUTTON:
                    if (ib_GetExtraButtonRect(hwnd, &r) &&
                        ib_TrackExtraButton(hwnd, RECT{r.left, r.top, r.right + 1, r.bottom + 1}))
                        SendMessage(hwnd, WM_COMMAND, IB_EXTRA_COMMAND, lParam);
                    return 0;
                default:
                    return DefWindowProc(hwnd, message, wParam, lParam);
            }
        }
        // On a window without a caption the double click is swallowed too; with a caption, one on
        // the close box closes the window.
        case WM_NCLBUTTONDBLCLK:
            // Double clicks on the margin never reach default processing.
            if (caption && wParam == HTSYSMENU)
                SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
