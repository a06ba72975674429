// The file-type table: every file format the program names has a numeric code
// that travels through the open, save, import and export commands, the file
// filters and the file dialogs. The table gives each code its extension and its
// display name and finds a code from an extension. It is fixed and program-wide.
#pragma once

#include <cstddef>

// Codes that other modules rely on by number.
inline constexpr short FILETYPE_ALL = 0;              // "*": all files in the file dialogs
inline constexpr short FILETYPE_NATIVE = 1;           // "tx": native document, binary
inline constexpr short FILETYPE_NATIVE_TEXT = 2;      // "asc": native document, text
inline constexpr short FILETYPE_LEGACY_3D = 16;       // "trk": the product family's legacy 3D format
inline constexpr short FILETYPE_SOLIDS = 59;          // "ts": earlier solids format, written like 1
inline constexpr short FILETYPE_CATALOGUE_PART = 60;  // "c3d": outside parts catalogue

// The extension (without a point) of the first slot with that code. With a buffer
// of size > 0 the text is copied, cut to size - 1 characters and terminated, and
// the buffer is returned; without one the table's own text is returned. Null when
// no slot has the code.
const char* FILETYPE_ExtById(short code, char* buffer = nullptr, std::size_t size = 0);

// The display name, in the same way as FILETYPE_ExtById.
const char* FILETYPE_NameById(short code, char* buffer = nullptr, std::size_t size = 0);

// The code of the first slot whose extension equals the text, ignoring case;
// else the code of a format whose files also carry that extension ("step" for
// STEP, "iges" for IGES, "exp" and "dlv" for CATIA v4); -1 when none does or
// the text is null.
short FILETYPE_IdByExt(const char* extension);
