// The installable services of the window layer (see winservices.h).
#include "modeling/windows/winservices.h"

#include "platform/win/winmessages.h"

namespace {
// Holds the installed services and edit bar as borrowed pointers, with a built-in fallback for the
// services only, and switches the drawing port for a scope through whichever services are
// installed.
WinServices* gServices = nullptr;
WinEditBar* gEditBar = nullptr;
}  // namespace

RECT WinServices::PlaceNearPoint(int32_t width, int32_t height, int32_t x, int32_t y) {
    // At (100, 50) an 80 by 20 box becomes 106, 66, 186, 86.
    return RECT{x + 6, y + 16, x + 6 + width, y + 16 + height};
}

LRESULT WinServices::PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

WinServices& win_Services() {
    static WinServices defaults;
    return gServices ? *gServices : defaults;
}

void win_SetServices(WinServices* services) {
    gServices = services;
}

WinEditBar* win_EditBar() {
    return gEditBar;
}

void win_SetEditBar(WinEditBar* bar) {
    gEditBar = bar;
}

// The old port is read before the new one is set, so nested scopes unwind in order.
WinPortScope::WinPortScope(HDC dc) : previous_(win_Services().CurrentPort()) {
    win_Services().SetCurrentPort(dc);
}

WinPortScope::~WinPortScope() {
    win_Services().SetCurrentPort(previous_);
}
