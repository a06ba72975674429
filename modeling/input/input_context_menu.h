// The context menu of the secondary button: what the event wait opens when
// the user presses the secondary button in the current drawing window (the
// wait then swallows the press, so the running tool never sees it).
//
// The menus themselves belong to a later subsystem; it installs its port at
// start-up. Until then the default opens nothing.
#pragma once

#include <cstdint>

class ContextMenuPort {
  public:
    virtual ~ContextMenuPort() = default;
    // The menu for what lies under the pixel (h, v) of the current drawing
    // window, shown there, its choice carried out before it returns.
    virtual void Open(int16_t /*h*/, int16_t /*v*/) {}
};

ContextMenuPort& input_ContextMenuPort();
// The caller keeps ownership; null restores the default.
void input_SetContextMenuPort(ContextMenuPort* port);
bool input_ContextMenuPortInstalled();
