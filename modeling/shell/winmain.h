// The program's entry: one running instance per user, the hand-off of files
// to it, and the application main inside the exception guard.
//
// main creates the QApplication, installs the program's services and calls
// WinMain; no Qt event loop is ever run by exec(). WinMain reads the command
// line, and then:
//   "-unittest" alone runs the built-in self-check and answers its result;
//   a start while another instance runs (and without "HIDE") hands the files
//   of its command line to that instance, last file first, at most 20, or
//   with none asks it to bring its frame forward, and ends with 0;
//   otherwise the instance keeps the lock, listens for hand-offs, registers
//   the window classes and runs the application main.
// A hidden instance ("HIDE") runs beside a running one: it takes no lock,
// does not listen and keeps its own session log.
#pragma once

#include "modeling/shell/cmdline.h"

// The process's exit code.
int WinMain(const AppCommandLine& commandLine);

// The exception guard's hand-over to the crash report; answers whether the
// report handled the failure (then the tear-down goes on). Until the crash
// handler is installed the failure is logged and passed on.
using CrashReportHandler = bool (*)(const char* what, const char* where);
void app_SetCrashReportHandler(CrashReportHandler handler);

// The platform check: every platform this program builds for is supported.
inline void sys_CheckPlatform() {}
inline bool sys_IsNTBefore6() {
    return false;
}
