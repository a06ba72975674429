// Text at the Qt boundary: the program keeps its texts as Windows-1252 bytes;
// Qt widgets hold Unicode. These two conversions are the only crossing.
#pragma once

#include <string>

class QString;

// Bytes 0x80 to 0x9F take Windows-1252's characters (the undefined five become
// U+FFFD); the rest are Latin-1.
QString qwin_FromCp1252(const char* text);
QString qwin_FromCp1252(const std::string& text);
// Characters without a Windows-1252 byte become '?'.
std::string qwin_ToCp1252(const QString& text);
// One character: the byte, or 0 when it has none.
unsigned char qwin_CharToCp1252(char16_t ch);
char16_t qwin_CharFromCp1252(unsigned char byte);
