// Pictures brought into one of the program's data folders (the textures
// folder, the folders of the files drop-downs): the user picks a file, a file
// of a picture type the folder takes is copied in, replacing one of the same
// name, and the user is told what was copied where.
//
// The picture types are one table, tested on the real extension (the text
// after the name's last point) without regard to letter case: the short list
// is what the picture lists show; file type 66 takes the long list. The copy
// goes to a temporary name in the folder and is renamed over the target only
// once it is whole, and the target is left writable. A name that holds a
// folder mark or ".." is refused.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The extensions (lower case, without the point) of file type 66 when long,
// else of every other type: the first entries are the short list.
const std::vector<std::string>& imageimport_Extensions(bool longList);
// Whether the name's extension is one of the list's, letter case ignored.
bool imageimport_HasPictureExtension(const std::string& name, bool longList);

// Why an import did not happen.
enum class ImageImportResult { copied, cancelled, badType, badName, copyFailed };

// Copies the picture at source into the folder as a file of the same name;
// the message boxes tell the user the outcome. name: the copied file's name
// (left alone on failure).
ImageImportResult imageimport_CopyIntoFolder(const std::string& source, int32_t folderId, int16_t fileType,
                                             std::string* name);

// The open request of the import: true with the chosen file's path. The
// default is the program's open request of the file type.
using ImageImportAsk = std::function<bool(int16_t fileType, std::string* path)>;
// Installs the request (empty: the default again).
void imageimport_SetAsk(ImageImportAsk ask);

// Asks for a picture and copies it into the folder; 1 with its name, else 0.
int16_t ImportImageFile(std::string* name, int32_t folderId, int16_t fileType);
