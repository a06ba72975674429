// The application main: start-up in a fixed order, the main loop in which the
// current tool runs turn by turn, and the shut-down in a fixed order.
//
// There is no message pump of its own: input is taken by the event getter
// from inside the running tool. Each start-up and shut-down step writes a
// trace line with the time since the application main began ("Startup 8 menu
// bars and frame (41.2 ms)"), so the session log shows the order and where
// the time goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/shell/cmdline.h"

// Runs the program for the command line; the hidden flag says it runs beside
// another instance. Answers the process's exit code: 0 after a normal end or
// a failed start-up (the alert has told the user), 1 after a conversion that
// failed. *restart is set when the first run changed the language: the
// caller starts the program again once it has let go of its lock, without the
// rest of the shut-down.
int app_Main(const AppCommandLine& commandLine, CmdlineFileList* files, bool hidden, bool* restart);

// Whether this instance runs hidden beside another one.
bool app_IsHidden();

// Imports the start-up template "StartUP.dat" into the current drawing window
// (also File > New), then sets the template check marks of menu 139.
void app_ImportStartupTemplate();
// What the user is told when the language chosen in "Strings.ini" has no
// language file (the table then runs in the default language); empty when
// the chosen language was found, or none was chosen.
std::string app_MissingLanguageNotice();
// The first-run language choice: 0 go on, 1 the language changed (restart),
// 2 the settings cannot be reached.
int16_t app_FirstRunLanguage();
// Whether the version counts as too old on the given month: more than
// APP_VERSION_AGE_MONTHS after the month the program was built.
inline constexpr int APP_VERSION_AGE_MONTHS = 24;
bool app_VersionTooOld(int year, int month, int buildYear, int buildMonth);
// The build's year and month (from the compiler's date).
void app_BuildMonth(int* year, int* month);
// The number of screens.
int app_MonitorCount();
// Compares the screens with the count the settings file keeps and resets the
// window positions when there are fewer now; writes the present count.
void app_CheckMonitorCount(const std::string& settingsFile);
void app_ResetWindowPositions();
// The bare interface of a conversion: palettes, dialogs and the special
// windows hidden, the palette items of menu 138 disabled (off: back).
void app_SetBareMode(bool on);
// Handles a pending window request: 1 closes the current drawing window,
// 2 closes all and quits; both with the save prompt.
void app_HandleWindowRequest();
// The free-memory check of a main-loop pass (not while a request is pending).
void app_CheckMemory();
void app_InitMenuStates();
// Brings the model up to date along its links; true (a save may go on).
bool app_SaveCheck();
// Closes the session log and copies it to the target (for the crash report);
// nothing is logged to it afterwards. False when there is no open log.
bool app_CopySessionLog(const std::string& target);
// The path of this run's session log ("AppLog.log" in the user's log folder;
// per process when hidden).
std::string app_SessionLogPath();

// What the user is told of a file named on the command line that does not
// exist: string 812, the name, string 813, each after a blank line.
std::string app_MissingFileText(const std::string& name);

// A file handed over by another instance: posted to the frame, or kept until
// start-up has opened the command line's own files.
void app_HandOffFile(const DdeOpenFileRecord& record);
// Brings the frame forward (a second start without files).
void app_ActivateFrame();

// The start-up probe of the benchmark: when the environment names a probe
// file (TORVEX_STARTUP_PROBE), the first idle moment after start-up with the
// frame exposed is written there (CLOCK_MONOTONIC ns; "exposed" 1 or 0;
// "interactive" and the ms since the application main began; "resident" and
// the kB in memory; one line per start-up step with its time; then
// "library", the kB it maps and its path, for every shared library loaded)
// and the program quits by window request 2. The file is written whole
// under another name and renamed into place.
inline constexpr const char* APP_PROBE_VARIABLE = "TORVEX_STARTUP_PROBE";
// With this variable "user", the probe writes its file and the program goes
// on until the user quits it.
inline constexpr const char* APP_PROBE_QUIT_VARIABLE = "TORVEX_STARTUP_PROBE_QUIT";
