// Starting the window layer and the few application-wide services that sit
// beside it: the beep and the flush of deferred deletions.
#pragma once

// Installs the event filter and registers the standard control and MDI client
// classes. Needs the QApplication; safe to call again.
void qwin_Init();
// The system's default beep.
void MessageBeep(unsigned type);
// How many beeps sounded in this run (tests observe the beep through it).
unsigned long qwin_BeepCount();
