// The status line and progress port: how any layer shows a prompt or a
// message on the status line and reports the progress of long work. The
// status window (modeling/status) answers it in the program; until it is
// installed nothing is shown.
#pragma once

#include <cstdint>
#include <string>

class StatusPort {
  public:
    virtual ~StatusPort() = default;

    // ui_ShowStatus: kind 1 a tool prompt, 4 a warning or hint, 5 with an
    // empty or null text clears the line; level is the status line's
    // sub-kind (0 for the ordinary line).
    virtual void ui_ShowStatus(int16_t /*kind*/, int16_t /*level*/, const char* /*text*/) {}
    // ui_SpinBusy(1, text, total, 1, position): the progress of long work.
    virtual void ui_SpinBusy(const std::string& /*text*/, int32_t /*total*/, int32_t /*position*/) {}
    // ui_EndProgress(1): the progress display goes away.
    virtual void ui_EndProgress() {}
};

// The installed port, or the stand-in that shows nothing.
StatusPort& status_Port();
// Installs a port (null restores the stand-in).
void status_SetPort(StatusPort* port);
// Whether a port other than the stand-in is installed.
bool status_PortInstalled();
