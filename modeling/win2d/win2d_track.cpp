// Rubber band, whole-screen drag outline and snap marks.
#include "modeling/win2d/win2d_track.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "modeling/appstate/appstate.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/winwindow.h"

namespace R = win2d_raster;

namespace {

constexpr UINT kFirstMouseMessage = 0x200;
constexpr UINT kLastMouseMessage = 0x20A;
constexpr int kOutlineWidth = 3;

bool IsMouseMessage(UINT message) {
    return message >= kFirstMouseMessage && message <= kLastMouseMessage;
}

// Takes the next message through the central getter; the message it took, and
// the pointer in client coordinates of that message's window.
MSG NextMessage(int16_t* x, int16_t* y) {
    int16_t buttons = 0, window = -1;
    uint8_t key = 0;
    win_GetNextEvent(x, y, &key, &buttons, &window, WIN_WAIT);
    return win_EventState().LastMessage;
}

// The band's pen: dashed, one pixel, black, not-xor.
void SelectBandPen(Win2dDC& dc) {
    dc.pen = Win2dPen{PS_DASH, 0, WIN2D_PALETTE_RELATIVE};
    dc.rop2 = R2_NOTXORPEN;
    win2d_SetBandPenValid(true);
}

void DrawBand(Win2dDC& dc, const Win2dRect& r) {
    // The empty rectangle at the anchor draws nothing.
    if (r.left == r.right && r.top == r.bottom)
        return;
    win2d_FrameRectOnDC(&dc, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                        static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom));
}

// The frameless window that shows the drag outline: its mask keeps only the
// border, so what lies inside stays visible.
class OutlineWindow : public QWidget {
  public:
    OutlineWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                               Qt::BypassWindowManagerHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    void Place(int x, int y, int w, int h) {
        setGeometry(x, y, std::max(w, 1), std::max(h, 1));
        const QRect outer(0, 0, std::max(w, 1), std::max(h, 1));
        setMask(QRegion(outer).subtracted(
            QRegion(outer.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth))));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QPen pen(QColor(112, 112, 112), kOutlineWidth, Qt::DashDotDotLine);
        p.setPen(pen);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

}  // namespace

void win2d_NormalizeRect(Win2dRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (rect == nullptr)
        return;
    rect->left = std::min(x1, x2);
    rect->right = std::max(x1, x2);
    rect->top = std::min(y1, y2);
    rect->bottom = std::max(y1, y2);
}

void win2d_TrackRubberBand(int16_t anchorX, int16_t anchorY, int16_t* outX, int16_t* outY) {
    Win2dDC* start = win2d_GetCurrentDC();
    if (start == nullptr)
        return;
    // The band stays on the context it started on, found again after every
    // message by its window (a window's context can go while messages run).
    const HWND window = start->Window();
    auto band = [&]() -> Win2dDC* { return window != nullptr ? win2d_WindowDC(window) : start; };

    const int keptRop = start->rop2;
    Win2dPen keptPen = start->pen;
    if (outX != nullptr)
        *outX = anchorX;
    if (outY != nullptr)
        *outY = anchorY;
    SelectBandPen(*start);
    Win2dRect last{anchorX, anchorY, anchorX, anchorY};

    while (win_EventState().ButtonState != 0) {
        int16_t x = anchorX, y = anchorY;
        MSG msg;
        do {
            msg = NextMessage(&x, &y);
        } while (!IsMouseMessage(msg.message));
        if (outX != nullptr)
            *outX = x;
        if (outY != nullptr)
            *outY = y;
        Win2dRect next;
        win2d_NormalizeRect(&next, anchorX, anchorY, x, y);
        Win2dDC* dc = band();
        if (dc == nullptr)
            continue;
        // A paint or other drawing while the message ran made a pen of its
        // own: the band's pen and mix mode go back before it draws again.
        if (!win2d_BandPenValid()) {
            keptPen = dc->pen;
            SelectBandPen(*dc);
        }
        DrawBand(*dc, last);
        DrawBand(*dc, next);
        last = next;
    }

    win2d_SetBandPenValid(false);
    if (Win2dDC* dc = band()) {
        DrawBand(*dc, last);
        dc->pen = keptPen;
        dc->rop2 = keptRop;
    }
}

void win2d_DragOutline(int16_t popupId, int16_t* left, int16_t* top, int16_t width, int16_t height,
                       int16_t grabX, int16_t grabY) {
    if (left == nullptr || top == nullptr)
        return;
    int32_t x = *left, y = *top;
    OutlineWindow outline;
    outline.Place(x, y, width, height);
    outline.show();
    // A window that took the capture for the drag keeps it (its input is
    // recorded under it); otherwise the frame window holds it.
    const HWND frame = GetCapture() == nullptr ? win_FrameWindow() : nullptr;
    if (frame != nullptr)
        SetCapture(frame);
    for (;;) {
        int16_t cx = 0, cy = 0;
        const MSG msg = NextMessage(&cx, &cy);
        // Input queued before the capture was taken still reaches a window's
        // margin: its moves and release are the drag's too.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE)
            continue;
        // The outline's corner follows the cursor, then the palettes snap it.
        x = msg.pt.x - grabX;
        y = msg.pt.y - grabY;
        win2d_Services().SnapOutline(popupId, &x, &y, width, height);
        *left = static_cast<int16_t>(x);
        *top = static_cast<int16_t>(y);
        outline.Place(x, y, width, height);
    }
    win_EventState().ButtonState = 0;
    outline.hide();
    if (frame != nullptr)
        ReleaseCapture();
    if (app_State() != nullptr)
        win2d_SetPort(app_State()->CurDrawWindow);
}

void win2d_DrawSnapMark(int16_t x, int16_t y, bool diamond) {
    Win2dDC* dc = win2d_GetCurrentDC();
    if (dc == nullptr)
        return;
    win2d_SetPen(PS_SOLID, 1, win2d_GetColorRef());
    dc->rop2 = R2_NOT;
    if (diamond) {
        if (dc->CanDraw()) {
            R::Shown shown(dc);
            dc->penPosition = POINT{x, y - 4};
            R::PenLineTo(*dc, x - 4, y);
            R::PenLineTo(*dc, x, y + 4);
            R::PenLineTo(*dc, x + 4, y);
            R::PenLineTo(*dc, x, y - 4);
        }
    } else {
        win2d_DrawLine(x - 3, y - 3, x + 3, y + 3);
        win2d_DrawLine(x - 3, y + 3, x + 3, y - 3);
    }
    win2d_SetPen(win2d_GetPenStyle(), win2d_GetPenWidth(), win2d_GetColorRef());
    dc->rop2 = win2d_MixModeOfDrawMode(app_State() != nullptr ? app_State()->PenStyle2D : 0);
}
