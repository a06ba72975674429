// Dialog dumps and dialog macro files: how a translator adapts a dialog laid
// out in code to longer texts without a rebuild.
//
// Every dialog applies its macro file "Dialogs/<name>.ini" (the name is the
// dialog's GetName) each time it starts: the file may resize the dialog,
// retitle it, and give each control a new text and rectangle, numbers being
// expressions that may use the file's parameters and macros and the
// variables $cliWd and $cliHt, the client area's width and height. The dump
// writes "Dialogs/<name>_Dump.ini" from the dialog's current layout as the
// translator's starting point; a fresh dump says "IgnoreThisDlg" = "TRUE", so
// copying it over the macro name changes nothing until the translator turns
// that off. The dump and a manual application are offered in a popup menu of
// the dialog when "DialogDumpIsOn" of the "Localization" section of the
// dialog settings file is true.
//
// File names come from dialog names, so a name is used only when it holds no
// path separator and no "..", and fits 255 characters with its suffixes; the
// files stay in the "Dialogs" folder. A dump over an existing file asks
// first; files are written through a temporary file beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class kelDialog;

// The path of the dialog's macro file (suffix "") or dump file ("_Dump");
// empty when the dialog's name cannot name a file.
std::string dlgmacro_FilePath(kelDialog* dialog, const char* suffix);
// Writes the dump file; false when nothing was written (no usable name, or
// the user kept an existing file).
bool dlgmacro_Dump(kelDialog* dialog);
// Applies the macro file when there is one; true when it was applied.
bool dlgmacro_Apply(kelDialog* dialog);
// "Localization" / "DialogDumpIsOn" of the dialog settings file (false by default).
bool dlgmacro_DumpIsOn();
// Whether a dialog's name can name a file of its own folder with a suffix of
// that length: not empty, no path separator, no "..", at most 255 characters.
bool dlgmacro_UsableName(const std::string& name, std::size_t suffixLength);
// The dump menu at a screen point: item 3 dumps, item 4 applies (the dialog
// is disabled meanwhile), item 6 saves the dialog's picture.
void dlgmacro_ShowMenu(kelDialog* dialog, int16_t x, int16_t y);
