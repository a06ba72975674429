// MDI over QMdiArea (see winmdi.h).
#include "platform/win/winmdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/win/win_internal.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"

namespace {

// The child each MDI client last reported active.
std::unordered_map<HWND, HWND>& ActiveChildren() {
    static auto* m = new std::unordered_map<HWND, HWND>;
    return *m;
}

QMdiArea* AreaOf(HWND client) {
    return qobject_cast<QMdiArea*>(qwin_Widget(client));
}

QMdiSubWindow* SubOf(HWND child) {
    return qobject_cast<QMdiSubWindow*>(qwin_OuterWidget(child));
}

void ReportActivation(HWND client, QMdiSubWindow* sub) {
    HWND now = sub ? qwin_HandleOf(sub) : nullptr;
    HWND& before = ActiveChildren()[client];
    if (now == before)
        return;
    HWND old = IsWindow(before) ? before : nullptr;
    before = now;
    if (old)
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now));
    if (now)
        SendMessage(now, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(now));
}

WinWidgets MakeArea(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    QWidget* parent = qwin_Widget(cs.hwndParent);
    if (!parent)
        return ww;
    auto* area = new QMdiArea(parent);
    QObject::connect(area, &QMdiArea::subWindowActivated,
                     [hwnd](QMdiSubWindow* sub) { ReportActivation(hwnd, sub); });
    ww.outer = ww.client = area;
    return ww;
}

constexpr int kUseDefault = static_cast<int>(0x80000000u);
// The step between cascaded children: a caption and a frame.
constexpr int kCascadeStep = 24;
// The narrowest strip a tiled child is given before the strips are split.
constexpr int kNarrowestTile = 160;

// The children that take part in tiling and cascading: shown, not minimised.
QList<QMdiSubWindow*> Arranged(QMdiArea* area) {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() && !sub->isMinimized())
            out.push_back(sub);
    return out;
}

// A new child without a rectangle of its own: three quarters of the client
// area, one cascade step below and right of the previous child (so a first
// child placed clear of whatever stands over the area's edge leads the
// cascade clear of it too), starting over at the top left where the step
// would leave the area.
QRect DefaultChildRect(QMdiArea* area, const MDICREATESTRUCT& mc) {
    const QRect client = area->viewport()->rect();
    QSize size(client.width() * 3 / 4, client.height() * 3 / 4);
    if (mc.cx != kUseDefault && mc.cx > 0 && mc.cy > 0)
        size = QSize(mc.cx, mc.cy);
    size = size.expandedTo(QSize(160, 120));
    const QList<QMdiSubWindow*> shown = Arranged(area);
    QPoint at(0, 0);
    if (!shown.isEmpty() && !shown.back()->isMaximized()) {
        at = shown.back()->geometry().topLeft() + QPoint(kCascadeStep, kCascadeStep);
        if (at.x() < 0 || at.y() < 0 || at.x() + size.width() > client.width() ||
            at.y() + size.height() > client.height())
            at = QPoint(0, 0);
    }
    return QRect(at, size);
}

// Tiling: vertically the children stand side by side in columns as tall as
// the area, horizontally they lie one above another in rows as wide as it.
// Strips that would be too narrow hold several children each.
void Tile(QMdiArea* area, bool vertical) {
    const QList<QMdiSubWindow*> subs = Arranged(area);
    const int n = static_cast<int>(subs.size());
    if (n == 0)
        return;
    const QRect client = area->viewport()->rect();
    const int across = vertical ? client.width() : client.height();
    int strips = n;
    while (strips > 1 && across / strips < kNarrowestTile)
        --strips;
    int index = 0;
    for (int strip = 0; strip < strips; ++strip) {
        // The first strips take the children that do not divide evenly.
        const int inStrip = n / strips + (strip < n % strips ? 1 : 0);
        const int a0 = across * strip / strips;
        const int a1 = across * (strip + 1) / strips;
        const int along = vertical ? client.height() : client.width();
        for (int k = 0; k < inStrip && index < n; ++k, ++index) {
            const int b0 = along * k / inStrip;
            const int b1 = along * (k + 1) / inStrip;
            QMdiSubWindow* sub = subs[index];
            if (sub->isMaximized())
                sub->showNormal();
            sub->setGeometry(vertical ? QRect(a0, b0, a1 - a0, b1 - b0) : QRect(b0, a0, b1 - b0, a1 - a0));
        }
    }
}

}  // namespace

void qwin_RegisterMdiClientClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = qwin_MdiClientProc;
    wc.lpszClassName = "mdiclient";
    wc.makeWidgets = MakeArea;
    RegisterClass(wc);
}

LRESULT qwin_MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QMdiArea* area = AreaOf(hwnd);
    if (!area)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_MDICREATE: {
            auto* mc = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
            if (!mc)
                return 0;
            int x = mc->x, y = mc->y, cx = mc->cx, cy = mc->cy;
            if (x == kUseDefault || cx == kUseDefault) {
                const QRect r = DefaultChildRect(area, *mc);
                x = r.x();
                y = r.y();
                cx = r.width();
                cy = r.height();
            }
            HWND child = CreateWindowEx(0, mc->szClass, mc->szTitle, WS_CHILD | (mc->style & ~WS_POPUP), x, y,
                                        cx, cy, hwnd, 0, const_cast<MDICREATESTRUCT*>(mc));
            if (!child)
                return 0;
            ShowWindow(child, SW_SHOW);
            if (QMdiSubWindow* sub = SubOf(child))
                area->setActiveSubWindow(sub);
            return reinterpret_cast<LRESULT>(child);
        }
        case WM_MDIDESTROY:
            DestroyWindow(reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_MDIACTIVATE:
            if (QMdiSubWindow* sub = SubOf(reinterpret_cast<HWND>(wParam)))
                area->setActiveSubWindow(sub);
            return 0;
        case WM_MDIGETACTIVE: {
            QMdiSubWindow* sub = area->activeSubWindow();
            if (lParam)
                *reinterpret_cast<bool*>(lParam) = sub && sub->isMaximized();
            return reinterpret_cast<LRESULT>(sub ? qwin_HandleOf(sub) : nullptr);
        }
        case WM_MDINEXT:
            if (lParam)
                area->activatePreviousSubWindow();
            else
                area->activateNextSubWindow();
            return 0;
        case WM_MDITILE:
            Tile(area, (wParam & MDITILE_HORIZONTAL) == 0);
            return 0;
        case WM_MDIICONARRANGE:
            area->tileSubWindows();
            return 0;
        case WM_MDICASCADE:
            area->cascadeSubWindows();
            return 0;
        case WM_MDIMAXIMIZE:
            if (QMdiSubWindow* sub = SubOf(reinterpret_cast<HWND>(wParam)))
                sub->showMaximized();
            return 0;
        case WM_MDIRESTORE:
            if (QMdiSubWindow* sub = SubOf(reinterpret_cast<HWND>(wParam)))
                sub->showNormal();
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && IsWindow(mdiClient)) {
        MoveWindow(mdiClient, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                   HIWORD(static_cast<uintptr_t>(lParam)), true);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool TranslateMDISysAccel(HWND mdiClient, const MSG* msg) {
    if (!msg || !IsWindow(mdiClient))
        return false;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return false;
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000))
        return false;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    if (vk == VK_F6) {
        bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        SendMessage(mdiClient, WM_MDINEXT, 0, back ? 1 : 0);
        return true;
    }
    if (vk == VK_F4) {
        auto child = reinterpret_cast<HWND>(SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0));
        if (child)
            SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
        return child != nullptr;
    }
    return false;
}
