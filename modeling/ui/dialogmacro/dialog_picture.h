// The dialog picture: a running dialog saved as a bitmap file named after it,
// so that a translator sees the dialog as the user sees it. The dialog's
// localization menu offers it (item 6) while the dialog dump is switched on.
//
// The file is "<name>.bmp" in the user's backup data folder; a name with a
// path separator or ".." names no file there, and nothing is written.
#pragma once

#include <cstdint>
#include <string>

class kelDialog;

// The picture's path for the dialog; empty when its name cannot name a file.
std::string kelDialog_PicturePath(kelDialog* dialog);
// Saves the dialog's picture: with force an existing file is replaced, without
// it an existing file is kept. The dialog is run first (a running dialog
// returns at once) and pending messages are handled, so the picture shows it
// drawn; with close the dialog then ends with 0. True when a picture was
// written; a failure shows no message.
bool kelDialog_SavePicture(kelDialog* dialog, int16_t force, int16_t close);
