// What the file dialogs and the file utilities need of the window layer and
// the dialog toolkit above them: the wait that keeps the program's windows
// painted while the helper's dialog is open, the program's message box, the
// owner window, the beep, the event flush after a dialog and the cursor.
//
// Each member has a default that works without the program's windows: the
// wait serves Qt's events and drops user input, the message box and the beep
// go to the log, the owner is 0, the flush and the cursor do nothing. The
// program installs the real ones at start-up; tests install their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FileDialogServices {
    // Serves the program's pending events for at most maxWaitMs, returning
    // early once something was served: paints are served, user input meant
    // for the program's windows is dropped, posted messages and timers are
    // kept (not dropped). Called again and again while a file dialog is open.
    std::function<void(int maxWaitMs)> waitServingPaints;
    // Serves every event for at most maxWaitMs, as a modal dialog's loop does:
    // the folder picker's own window gets its input this way.
    std::function<void(int maxWaitMs)> modalStep;
    // The program's message box of the given kind with two texts; its answer.
    std::function<short(short kind, const std::string& first, const std::string& second)> messageBox;
    // The window that owns the file dialogs (the main frame); 0 for none.
    std::function<int32_t()> ownerWindow;
    std::function<void()> beep;
    // Drops the input events pending once a file dialog has closed.
    std::function<void()> flushEvents;
    // Shows the cursor of the given id (0: the arrow).
    std::function<void(short cursorId)> applyCursor;
};

// Installs the services (empty members keep their defaults) and returns the
// previous set.
FileDialogServices FILEDLG_SetServices(const FileDialogServices& services);
// The installed services, every member callable.
const FileDialogServices& FILEDLG_Services();

// The text of a string id, or the fallback when the string table has none.
std::string FILEDLG_Text(uint32_t id, const char* fallback);
