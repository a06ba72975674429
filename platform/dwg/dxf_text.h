// Text conversion for drawings from AutoCAD 2007 on, which hold UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace dwg {

// UTF-8 to Windows-1252; a character without a Windows-1252 form, or a byte
// that is not valid UTF-8, becomes "?" and is counted in `unmappable`.
std::string Utf8ToCp1252(const std::string& utf8, int& unmappable);

// The Windows-1252 byte of a Unicode code point; -1 when it has none.
int CodePointToCp1252(uint32_t codePoint);

// Windows-1252 to UTF-8; the five bytes Windows-1252 leaves undefined become "?".
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace dwg
