// Data of the program's own formats on the system clipboard.
//
// The clipboard is shared by every program of the desktop: what one Torvex
// process puts there under its own type, another reads back. The bytes are
// the caller's; this layer only moves them, under a type name such as
// "application/x-torvex-entities".
#pragma once

#include <string>
#include <vector>

// Replaces the clipboard's contents by the bytes under the type; false
// without a clipboard (no application object).
bool win_SetClipboardData(const std::string& type, const std::vector<unsigned char>& bytes);
// The clipboard's bytes of the type into out; false when it holds none of that type.
bool win_GetClipboardData(const std::string& type, std::vector<unsigned char>* out);
// Whether the clipboard holds data of the type.
bool win_ClipboardHasData(const std::string& type);
