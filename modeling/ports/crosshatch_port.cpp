// The installed crosshatch dialog port and its stand-in.
#include "modeling/ports/crosshatch_port.h"

namespace {
CrossHatchDialogPort g_standIn;
CrossHatchDialogPort* g_installed = nullptr;
}  // namespace

CrossHatchDialogPort& crosshatch_DialogPort() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

void crosshatch_SetDialogPort(CrossHatchDialogPort* port) {
    g_installed = port;
}

bool crosshatch_DialogPortInstalled() {
    return g_installed != nullptr;
}
