// Wires the render dialogs (see program_renderdialogs.h).
#include "modeling/main/program_renderdialogs.h"

void program_InstallRenderDialogs() {}

void program_RemoveRenderDialogs() {}
