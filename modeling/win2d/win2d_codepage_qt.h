// Texts inside the program are single-byte Windows-1252; Qt takes QString.
// The drawing layer's names for the window layer's one crossing of that
// boundary (platform/win/wintext.h), for code of the layer and above that
// hands texts to Qt itself; the layer's public interface takes and answers
// Windows-1252 texts only.
#pragma once

#include <QString>
#include <string>

#include "platform/win/wintext.h"

// A Windows-1252 text (length -1: up to the terminating zero) as a QString.
inline QString win2d_FromWindows1252(const char* text, int length = -1) {
    if (text == nullptr)
        return QString();
    return length < 0 ? qwin_FromCp1252(text)
                      : qwin_FromCp1252(std::string(text, static_cast<std::size_t>(length)));
}
// A QString as Windows-1252; characters the code page lacks become '?'.
inline std::string win2d_ToWindows1252(const QString& text) {
    return qwin_ToCp1252(text);
}
