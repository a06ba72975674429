// Skin picture paths. The program's own controls draw buttons, frames, icons and
// cursors from picture files of the current skin, kept under the skins folder
// (folder 27, "Environ/Skins/"). This finds the file for a picture: in the
// current skin, then in the fallback skin, then in the fallback skin's "DE"
// sub-folder.
#pragma once

#include <string>

// Picture kinds, each a sub-folder of a skin; 5 and 6 are shared by all skins.
inline constexpr int SKIN_KIND_NORMAL = 1;
inline constexpr int SKIN_KIND_HILITE = 2;
inline constexpr int SKIN_KIND_OTHER = 3;
inline constexpr int SKIN_KIND_DE = 4;
inline constexpr int SKIN_KIND_BMP = 5;
inline constexpr int SKIN_KIND_CURSORS = 6;

// The sub-folder of a kind ("Normal", "Hilite", "Other", "DE", "bmp", "cursors"),
// "" for any other kind.
const char* FILE_GetSkinSubFolder(int kind);

// The full path of a skin picture (callers pass the picture number and ".bmp").
// The path of the last try is returned even when no file exists.
std::string FILE_GetSkinFilePath(int kind, const std::string& name);

// The skin picture cache folder (the temp folder + "Cache/Skins/").
std::string FILE_GetSkinCacheFolder();
// Deletes the skin cache folder with everything in it, silently.
void FILE_ClearSkinCache();
