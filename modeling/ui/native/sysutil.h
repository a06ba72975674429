// Small system services of the toolkit: a folder's files (with those of its
// subfolders) into a list of names, the items of a dialog read and written as
// numbers, texts and check states, a window centred over the frame, and the
// number of display monitors.
//
// Name lists are kelLists of 512-byte elements, each one zero-terminated name
// of at most 511 characters (longer names are left out). Folder paths end with
// '/'; a name found in a subfolder is given relative to the scanned folder
// ("sub/name.txt"). Hidden entries (dot-names) are never listed, and folder
// links are never followed, so a scan always ends.
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class kelList;

inline constexpr int32_t DIR_NAME_SIZE = 512;

// Appends the names of the folder's files whose names end in the suffix
// (letter case ignored; empty for every file; null lists no files) and, when
// recursive, of its subfolders' files first, depth first, in the order the
// system gives them. True when the folder itself holds a listed file.
bool dir_ScanFiles(const char* folder, const char* suffix, kelList* names, bool recursive);
// Appends the names of the folder's subfolders; true when one was appended.
// False for a null path or a folder that cannot be read.
bool dir_ListSubfolders(const char* folder, kelList* names);

// Reads item id of the dialog by kind: 1 the text as a decimal integer, 2 as a
// real number (C locale; 0 when the text does not start with a number), 3 the
// text itself (at most 255 characters into a buffer of at least 256 bytes), 4
// a button's check state. Null outputs are skipped.
void dlg_GetItemValue(HWND dialog, int16_t id, int16_t kind, int16_t* value, double* real, char* text);
// Writes item id by kind: 1 the integer, 2 the real with the display decimals
// and without trailing zeros of its fraction, 3 the text, 4 a button's check
// state, 5 the dialog's own title.
void dlg_SetItemValue(HWND dialog, int16_t id, int16_t kind, int32_t value, double real, const char* text);

// Centres the window over the frame, kept on the screen (a window larger than
// the screen goes to 0, 0).
int16_t win_CenterOnFrame(HWND window);
// The number of display monitors; false (and 1) when they cannot be counted.
bool sys_CountMonitors(int16_t* count);
