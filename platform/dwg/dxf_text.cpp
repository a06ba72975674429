/*
 * Converts text between UTF-8 and Windows-1252 one character at a time, keeping no state between
 * calls. A single table of 32 code points serves both directions: Cp1252ToUtf8 indexes it by byte,
 * and ToCp1252 searches it by code point. Neither conversion reports failure to its caller: a
 * character without a counterpart becomes "?" and the work goes on, with a count of such places
 * kept on the way to Windows-1252.
 */
#include "platform/dwg/dxf_text.h"

#include <cstdint>

namespace dwg {
namespace {

// The code points of the bytes 0x80..0x9F; 0 where Windows-1252 has none.
constexpr uint32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0x00..0x7F and 0xA0..0xFF are the same number in both sets, so the table is searched for the
// rest: 0x20AC sits at index 0 and gives 0x80, while 0x81 is found nowhere and gives -1.
int ToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return 0x80 + i;
    return -1;
}

}  // namespace

int CodePointToCp1252(uint32_t codePoint) {
    return ToCp1252(codePoint);
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without this cast 0xE9 would widen to a huge code point.
        const auto byte = static_cast<unsigned char>(c);
        uint32_t codePoint = byte;
        if (byte >= 0x80 && byte <= 0x9F)
            codePoint = kHighControls[byte - 0x80] != 0 ? kHighControls[byte - 0x80] : '?';
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            // 0xE9 becomes 0xC3 0xA9: the top bits 3 go into the lead byte, the low six bits 0x29
            // into the second.
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            // Three bytes are enough, as the table's largest value is 0x2122.
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8, int& unmappable) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        uint32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // This bound is checked before the loop reads on, so a sequence cut off by the end of the
        // text counts as invalid.
        bool valid = length != 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const int mapped = valid ? ToCp1252(codePoint) : -1;
        if (mapped < 0) {
            out += '?';
            ++unmappable;
        } else {
            out += static_cast<char>(mapped);
        }
        i += valid ? length : 1;
    }
    return out;
}

}  // namespace dwg
