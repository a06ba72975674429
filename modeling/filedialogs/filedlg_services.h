// What the file dialogs need of the dialog toolkit above them: the program's
// message box, through which the open request tells the user that a chosen
// file does not exist and the converter start says that it is not set up.
//
// The default is the window layer's message box; the program installs the
// toolkit's own (msgbox_Show) once it exists, and tests install a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FileDialogServices {
    // The program's message box of the given kind (1 information, 2 OK and
    // Cancel, 4 Yes and No) with two texts; its answer.
    std::function<short(short kind, const std::string& first, const std::string& second)> messageBox;
};

// Installs the services (empty members keep their defaults) and returns the
// previous set.
FileDialogServices FILEDLG_SetServices(const FileDialogServices& services);
// The installed services, every member callable.
const FileDialogServices& FILEDLG_Services();

// The text of a string id, or the fallback when the string table has none.
std::string FILEDLG_Text(uint32_t id, const char* fallback);

// The file dialogs' wait: serves the program's pending events for at most
// maxWaitMs, returning early once something came. Paints of the program's
// windows are served; user input, to any window of the program, is dropped;
// posted messages and timers stay queued for after the dialog.
void FILEDLG_WaitServingPaints(int maxWaitMs);
