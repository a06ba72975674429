// Texts inside the program are single-byte Windows-1252; Qt takes QString.
// These convert at the drawing layer's boundary.
#pragma once

#include <QString>
#include <string>

// A Windows-1252 text (length -1: up to the terminating zero) as a QString.
QString win2d_FromWindows1252(const char* text, int length = -1);
// A QString as Windows-1252; characters the code page lacks become '?'.
std::string win2d_ToWindows1252(const QString& text);
