// The link to the parts catalogue: started at program start, ended at exit.
#pragma once

#include <string>

class CInterJetLibrary;

// The settings file entry that names the shared files folder; the catalogue
// folder is that folder + "/CAdis".
inline constexpr const char* CADIS_SETTINGS_SECTION = "Catalogue";
inline constexpr const char* CADIS_SETTINGS_ENTRY = "CommonFilesDir";

// The catalogue folder named by the settings file; empty when it names none.
std::string cadis_Folder(const std::string& settingsFile);

// 1 when the catalogue in `folder` loaded and accepted the login of
// `programName`, else 0 (nothing kept, no message shown).
int cadis_InitFrom(const std::string& folder, const std::string& programName);
// cadis_InitFrom with the folder of the shell's dialog settings file.
int cadis_Init(const std::string& programName);
// Logs out and frees the library; harmless when no link exists.
void cadis_Shutdown();
// The live library; null while no link exists.
CInterJetLibrary* cadis_Library();
