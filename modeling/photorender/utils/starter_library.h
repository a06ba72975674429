// The starter render library the program ships: materials (metals, chrome,
// painted metal, plastics, rubber and glass of plain shaders; wood and stone
// of pictures), backgrounds (plain, graduated and sky), environment maps
// (skies) and decals (a label), each written by the library's own writers as
// an item of the program (system-defined) in its library folder, with its
// 64 x 64 preview rendered by the preview port in force. The pictures they
// use are made here and written by the program's image writer into the
// textures folder.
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
const std::vector<StarterItem>& renlib_StarterEnvMaps();
const std::vector<StarterItem>& renlib_StarterDecals();
// The file names of the starter pictures in the textures folder.
std::vector<std::string> renlib_StarterPictures();
// The folder they are written into: the user's textures folder (made when
// missing).
std::string renlib_StarterPictureFolder();

// Writes the starter pictures into the textures folder and every starter item
// into the library folders (the materials', backgrounds', environment maps'
// and decals' of the user's data root) and, with previews, renders each
// item's preview. The number of items written (0 when a picture could not be
// written); a fault goes to the log.
int renlib_WriteStarterLibrary(bool previews);
