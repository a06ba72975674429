// The rows of the file dialogs' format lists: every filter once under its
// file pattern ("*.STL") and once under the program that uses it ("3dMAX").
#pragma once

#include "modeling/files/filters/iofilesdlg.h"

class kelCtlPage;

// Appends, through the dialog's AddFilter, one new filter per row of the
// by-pattern table to byPattern and of the by-program table to byProgram,
// in table order; each made with the dialog as owner and, when it has
// options, the list's page. Rows of formats this platform has no class for
// are the base filter of their type code, refused by the document layer.
// The PDF rows only withPdf. False when a list is null.
bool iofiles_BuildFileTypes(kelIOFilesDlgC* dialog, kelFilterList* byPattern, kelCtlPage* patternPage,
                            kelFilterList* byProgram, kelCtlPage* programPage, bool withPdf);
