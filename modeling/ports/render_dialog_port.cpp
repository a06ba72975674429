// The installed render dialogs and their stand-in.
#include "modeling/ports/render_dialog_port.h"

namespace {
RenderDialogPort g_standIn;
RenderDialogPort* g_installed = nullptr;
}  // namespace

RenderDialogPort& renderdialog_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void renderdialog_SetPort(RenderDialogPort* port) {
    g_installed = port;
}
