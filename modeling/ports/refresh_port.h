// The view refresh port: how a lower layer asks for the current view to be
// drawn again or for a part of the current drawing window to be invalidated.
// The redraw pipeline and the window table answer it in the program; the
// stand-in does nothing (nothing is on screen without them).
#pragma once

struct EntRect;

class RefreshPort {
  public:
    virtual ~RefreshPort() = default;

    // The current view drawn again (ViewClass::DoCommand of the current view, 1).
    virtual void RedrawCurrentView() {}
    // win_InvalidateRect of the current drawing window: a rectangle in window
    // pixels, or the whole window for null.
    virtual void win_InvalidateRect(const EntRect* /*rect*/) {}
};

RefreshPort& refresh_Port();
void refresh_SetPort(RefreshPort* port);
bool refresh_PortInstalled();
