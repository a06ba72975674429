// The default material file: the material library item that entities and
// the render world take when they have none of their own.
//
// The default material file is named by "DefaultTSMFile" of section
// "PhotoRealRenderSettings" in "Render.ini": a name with a folder part is a
// full path taken as it is; a bare name is looked up in the materials folder.
// Without the key the file is "None.tsm" of the materials folder.
//
// Messages go to the log with the source name photorender/renderutils.
#pragma once

#include <cstdint>
#include <string>

// The full name of the default material file, "" when a bare name is not in
// the materials folder (logged). At most size - 1 characters of it are copied
// into buffer, which is terminated; without a buffer or with a size of 0 or
// less nothing is copied (logged) and the name is still answered.
std::string RENU_DefaultMaterialFile(char* buffer, int32_t size);
