// The application shell's own state: the flags every tool loop and the main
// loop test, the last palette tool, and the few start-up values the other
// subsystems read.
//
// Everything here lives on the main thread. gQuit and gLeaveTool are plain
// bytes that window procedures, menu handlers and tools set and the loops test;
// app_LeaveTool also wakes a loop that waits in the event getter, since a flag
// set by a window procedure that Qt called directly (a close, say) brings no
// message of its own.
#pragma once

#include <cstdint>

// The quit flag: the main loop ends when it is non-zero. Closing all windows
// sets it and a cancelled save prompt clears it again.
extern uint8_t gQuit;
// The leave-current-tool flag: every tool and input loop ends at its next test;
// the main loop clears it before each pass.
extern uint8_t gLeaveTool;
// The tool id and sub-tool of the last palette loop entered (100 and 0 at start).
extern int16_t gPrevTool;
extern int16_t gPrevSubTool;
// Set late in start-up; the drawing windows do their full work only once it is.
extern int16_t gWindowsReady;
// 1 from the start of the application main until just before its main loop.
extern int16_t gStartingUp;
// 84.1 x 10, the program version the other subsystems compare with.
extern int32_t gProgramVersion;
// Whether the parts catalogue answered at start-up.
extern int16_t gCatalogPresent;

inline constexpr int32_t APP_PROGRAM_VERSION = 841;
inline constexpr int16_t APP_START_TOOL = 100;

// The product's texts of this build: the product name, the version text logged
// at start-up and the suffix of the frame's title.
inline constexpr const char* APP_PRODUCT_NAME = "Torvex";
inline constexpr const char* APP_VERSION_TEXT = "8.2.841";
inline constexpr const char* APP_TITLE_SUFFIX = " v8 SP1";
// The program's icon among the bitmap resources (48 x 48, made by
// scripts/make_icon_bitmaps.py; its top-left pixel's colour is transparent):
// the frame, the drawing windows and the dialogs carry it, the About box shows it.
inline constexpr int32_t APP_ICON_RESOURCE = 31000;

// Raises gLeaveTool and posts an empty message, so that a loop waiting in the
// event getter returns and sees the flag.
void app_LeaveTool();

// Every value back to its start value (each run of the application main).
void app_ResetState();
