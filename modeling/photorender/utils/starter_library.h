// The starter render library the program ships: materials of plain shaders
// (metals, chrome, painted metal, plastics, rubber, glass, wood and stone) and
// backgrounds (plain, graduated and sky), each written by the library's own
// writers as an item of the program (system-defined) in its library folder,
// with its 64 x 64 preview rendered by the preview port in force.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

// One item of the starter library: its category, its name and its file's
// name in its folder.
struct StarterItem {
    const char* category;
    const char* name;
    const char* file;
};
const std::vector<StarterItem>& renlib_StarterMaterials();
const std::vector<StarterItem>& renlib_StarterBackgrounds();

// Writes every starter item into the library folders (the materials' and the
// backgrounds' of the user's data root) and, with previews, renders each
// item's preview. The number of items written; a fault goes to the log.
int renlib_WriteStarterLibrary(bool previews);
