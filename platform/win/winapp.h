// Starting the window layer and the few application-wide services that sit
// beside it: the beep and the flush of deferred deletions.
#pragma once

#include <string>

// Installs the event filter and the answer to an idle question on X
// (winidle.h), and registers the standard control and MDI client classes.
// Needs the QApplication; safe to call again.
void qwin_Init();
// The system's default beep.
void MessageBeep(unsigned type);
// How many beeps sounded in this run (tests observe the beep through it).
unsigned long qwin_BeepCount();

// The user's runtime folder (XDG_RUNTIME_DIR, or Qt's user-only fallback)
// with its closing '/', when it is a folder of this user that nobody else may
// enter; empty otherwise. Local sockets and locks that only this user may
// reach are made there.
std::string qwin_PrivateRuntimeFolder();
