// Windows-1252 conversions. Bytes 0x80 to 0x9F are the code page's own
// characters; bytes it leaves undefined map to the control characters of the
// same value, and every other byte is the Latin-1 character of that value.
#include "modeling/win2d/win2d_codepage.h"

#include <cstring>

namespace {

constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString win2d_FromWindows1252(const char* text, int length) {
    if (text == nullptr)
        return QString();
    const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    QString out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t{b});
    }
    return out;
}

std::string win2d_ToWindows1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kHigh[i] == u) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        out.push_back(byte);
    }
    return out;
}
