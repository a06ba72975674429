// The open and save requests. Every command that asks the user for a file
// calls one of them with a file type code and a FileSpec: the request builds
// the type's filter, starts in the folder last used for that type (remembered
// in "FilePaths.ini"), runs the dialog through the file-dialog server, checks
// that an opened file exists and fills the FileSpec with the chosen folder and
// name.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/filedialogs/filedlg_services.h"

class FileSpec;

// String ids: the all-files entry's text, and the two texts of the alert for
// an opened file that does not exist.
inline constexpr uint32_t FILEDLG_STR_ALL_FILES = 3480;
inline constexpr uint32_t FILEDLG_STR_NOT_FOUND = 812;
inline constexpr uint32_t FILEDLG_STR_NOT_FOUND_HINT = 813;

// The open request: clears the FileSpec, then lets the user choose an existing
// file. 1 when one was chosen and exists as a plain file, 0 otherwise.
short win_OpenFileRequest(FileSpec* spec, short fileType);

// The save request: offers the FileSpec's name up to its first '.' and lets the
// user choose where to save. 1 when a path was chosen (the FileSpec then names
// it), 0 on cancel and at once while another save request runs.
short win_SaveFileRequest(short fileType, FileSpec* spec);

// Runs one dialog for either request with a built filter: 1 or 0 as above.
short win_RunFileRequest(bool open, FileSpec* spec, const std::string& filter, short fileType);

// The filter row of a file type ("description|patterns|..."); empty for the
// codes without one.
std::string win_FileTypeFilter(short fileType, bool open);
// The all-files entry: the text of string 3480 followed by " (*.*)|*.*|".
std::string win_AllFilesPair();
// The filter a request shows: the row, then the all-files entry except for
// opening code 66 and for saving the picture and movie codes 19 to 23, 67 to
// 72, 75, 76 and 81 to 84.
std::string win_RequestFilter(short fileType, bool open);

// The remembered folder of a file type for opening or saving into *folder and
// its filter index. Without a remembered folder (or for a type without a
// section) the user's documents folder and index 1.
uint32_t win_LoadFilePath(bool open, short fileType, std::string* folder);
// Remembers a folder and filter index for a file type; nothing for a type
// without a section (a type without extension).
void win_SaveFilePath(bool open, short fileType, const std::string& folder, uint32_t filterIndex);

// Runs the event getter without waiting until no message is pending, dropping
// the events it reports: what arrived while a dialog was open reaches its
// windows, but no tool takes it as its input.
void win_FlushEvents();

// The helper program: "filpick" beside the program file, unless a path was
// set (tests, and installations that keep it elsewhere). An empty path goes
// back to the default.
std::string win_GetFilePickerPath();
void win_SetFilePickerPath(const std::string& path);
