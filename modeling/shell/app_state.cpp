// The application shell's state (see app_state.h).
#include "modeling/shell/app_state.h"

#include "platform/win/winmessages.h"

// Holds the shell's shared flags and puts them back for each run; the start values stand both here
// and in app_ResetState, so a change to one must be made in both places.
uint8_t gQuit = 0;
uint8_t gLeaveTool = 0;
int16_t gPrevTool = APP_START_TOOL;
int16_t gPrevSubTool = 0;
int16_t gWindowsReady = 0;
int16_t gStartingUp = 1;
int32_t gProgramVersion = APP_PROGRAM_VERSION;
int16_t gCatalogPresent = 0;

void app_LeaveTool() {
    gLeaveTool = 1;
    PostMessage(nullptr, WM_NULL, 0, 0);
}

void app_ResetState() {
    gQuit = 0;
    gLeaveTool = 0;
    gPrevTool = APP_START_TOOL;
    gPrevSubTool = 0;
    gWindowsReady = 0;
    gStartingUp = 1;
    gProgramVersion = APP_PROGRAM_VERSION;
    gCatalogPresent = 0;
}
