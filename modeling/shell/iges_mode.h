// The IGES conversion mode and the hand-off to the outside CAM program.
//
// Another program can start this one with "-SAVETOIGESAS source target" to
// convert a native document into an IGES file; "-SETIGESEXPORTPREFS file"
// first copies the IGES options of an INI file into the program's settings.
// The instance opens the source, writes the target and quits; a conversion
// that fails is logged and ends the process with a non-zero code.
//
// The CAM program (SprutCAM) is found through the section "SprutCAM" of
// "SprutCAM.ini" (the user's copy first, then the all-users one): the
// program to start ("ExecuteCommand") and the folder that receives the
// exchange file ("ExecutablePath"). Without both the CAM program counts as not
// installed. The hand-off writes the model as "Torvex.igs" into that folder
// and starts the program on it with its argument list.
#pragma once

#include <string>
#include <vector>

#include "modeling/shell/cmdline.h"

inline constexpr const char* CAM_SECTION = "SprutCAM";
inline constexpr const char* CAM_EXCHANGE_NAME = "Torvex.igs";
inline constexpr const char* CAM_DOCUMENT_TITLE = "TorvexExport";

// Runs the conversion the command line asks for; true when the target file
// was written. Failures are logged.
bool cmdline_RunIgesConversion(const AppCommandLine& commandLine);

// Copies the IGES options of section [IGES] of the INI file into "txDialogs.ini",
// both into its section [IGES] and into the IGES filter's section, which the
// CAM hand-off and the conversion mode read, and the CAM-link flag
// "EnableSprut" into "SprutCAM.ini".
void iges_LoadExportPrefs(const std::string& path);

// The CAM program's settings; empty texts when not found.
struct CamSettings {
    std::string command;  // "ExecuteCommand"
    std::string folder;   // "ExecutablePath", ending in '/'
};
CamSettings cam_ReadSettings();
bool cam_IsInstalled();
// The arguments the CAM program is started with for the exchange file.
std::vector<std::string> cam_Arguments(const std::string& exchangePath);
// Writes the model as IGES to folder + name, or with an empty name to the CAM
// program's folder as "Torvex.igs"; with start set, starts the CAM program
// on it (also when the write failed, as the CAM program then reports the
// missing file itself). True when the IGES file was written.
bool cam_ExportIges(const std::string& folder, const std::string& name, bool start);
