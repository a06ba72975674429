// The show modes that the program's single modeless windows (the Edit Object
// window, the Design Explorer) answer alike: -2 toggles, -1 closes (hides,
// keeping the object), 99 shows the window when its start-up switch is on,
// after beforeStartupShow (which leaves the current tool), and 100 stores
// whether it is shown. A window's other modes stay with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class kelDialog;

struct DlgModelessWindow {
    kelDialog* window = nullptr;  // null while none exists
    std::function<void()> show;   // makes the window when needed and shows it
    std::function<void()> beforeStartupShow;
    std::string settingsPath;  // the INI file that holds the start-up switch
    const char* section = "";
    const char* startupKey = "";
};

// True when the mode was one of the shared ones (and was carried out).
bool DLG_RunModelessMode(int16_t mode, const DlgModelessWindow& modeless);
