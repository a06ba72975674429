// MDI over QMdiArea (see winmdi.h).
#include "platform/win/winmdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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
            HWND child = CreateWindowEx(0, mc->szClass, mc->szTitle, WS_CHILD | (mc->style & ~WS_POPUP), mc->x,
                                        mc->y, mc->cx, mc->cy, hwnd, 0, const_cast<MDICREATESTRUCT*>(mc));
            if (!child)
                return 0;
            ShowWindow(child, SW_SHOW);
            if (QMdiSubWindow* sub = SubOf(child))
                area->setActiveSubWindow(sub);
            return reinterpret_cast<LRESULT>(child);
        }
        case WM_MDIDESTROY: DestroyWindow(reinterpret_cast<HWND>(wParam)); return 0;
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
        case WM_MDIICONARRANGE: area->tileSubWindows(); return 0;
        case WM_MDICASCADE: area->cascadeSubWindows(); return 0;
        case WM_MDIMAXIMIZE:
            if (QMdiSubWindow* sub = SubOf(reinterpret_cast<HWND>(wParam)))
                sub->showMaximized();
            return 0;
        case WM_MDIRESTORE:
            if (QMdiSubWindow* sub = SubOf(reinterpret_cast<HWND>(wParam)))
                sub->showNormal();
            return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && IsWindow(mdiClient)) {
        MoveWindow(mdiClient, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)),
                   true);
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
