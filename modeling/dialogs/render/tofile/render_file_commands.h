// The engine's two questions before a render to a file and a save of the last
// render, answered by the Render to File and Save Last Image dialogs followed
// by the save request for the chosen type.
//
// Cancel in either dialog or in the save request answers false and changes
// nothing: not the choice, not "txDialogs.ini", not the model's sun record. A
// format that cannot be written here is refused before anything is rendered
// or saved, with a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class FileSpec;
struct RenderToFileChoice;

// The save request the commands run (the file dialog by default; tests set
// their own): fills the FileSpec with the chosen file, false on cancel.
using RenderFileChooser = std::function<bool(int16_t fileType, FileSpec* spec)>;
// Installs a chooser (an empty one restores the file dialog); the previous one.
RenderFileChooser renfile_SetChooser(RenderFileChooser chooser);

// The Render to File dialog on the choice (the movie kinds 28, 29, 39, 40, 41
// and 65 fix the format), then, for a picture, the save request for the
// chosen type (a movie's writer asks for its file itself when its frames
// start). True with every field read back and, for a picture, choice->path
// set; false on cancel or when the chosen type cannot be written.
bool RenderToFile_Run(RenderToFileChoice* choice);

// The Save Last Image dialog, then the save request for the chosen format.
// True with *path set to the chosen file, its name ending in the format's
// extension; false on cancel. The type chosen into *fileType when given.
bool SaveLastImage_Run(std::string* path, uint16_t* fileType = nullptr);

// The path with the type's extension: kept when its extension already names
// the same picture format (".jpg" for JPEG), else the extension appended.
std::string renfile_PathForType(const std::string& path, uint16_t fileType);
