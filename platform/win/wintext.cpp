// Windows-1252 <-> Unicode for the Qt boundary (see wintext.h).
#include "platform/win/wintext.h"

#include <QString>
#include <cstring>

namespace {
// Unicode of bytes 0x80..0x9F; 0xFFFD where Windows-1252 defines nothing.
constexpr char16_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
}  // namespace

char16_t qwin_CharFromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

unsigned char qwin_CharToCp1252(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch && ch != 0xFFFD)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

QString qwin_FromCp1252(const char* text) {
    QString out;
    if (!text)
        return out;
    // Sized once and filled in place: texts reach here once per line of a
    // list or log, and growing the string a character at a time dominated.
    const std::size_t length = std::strlen(text);
    out.resize(static_cast<qsizetype>(length));
    QChar* to = out.data();
    for (std::size_t i = 0; i < length; ++i)
        to[i] = QChar(qwin_CharFromCp1252(static_cast<unsigned char>(text[i])));
    return out;
}

QString qwin_FromCp1252(const std::string& text) {
    return qwin_FromCp1252(text.c_str());
}

std::string qwin_ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        unsigned char b = qwin_CharToCp1252(c.unicode());
        out.push_back(b || c.unicode() == 0 ? static_cast<char>(b) : '?');
    }
    return out;
}
