// The named colour table: construction, search, names and "RGB.txt".
#include "modeling/display/colortable/colortable.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/txt.h"
#include "platform/filesys/tempbeside.h"

ColorTable* gColorTable = nullptr;

namespace {

// File id of "RGB.txt" in the table of known files.
constexpr short kFileRgb = 3;

// The names of the built-in colours, entries 0 to 8.
struct BuiltIn {
    uint8_t red, green, blue;
    uint32_t textId;
};
constexpr BuiltIn kBuiltIns[COLORTABLE_FIRST_FILE_ENTRY] = {
    {0, 0, 0, 546},     {255, 255, 255, 547}, {255, 0, 0, 548},   {0, 0, 255, 550},   {0, 255, 0, 549},
    {0, 255, 255, 551}, {128, 128, 128, 552}, {255, 0, 255, 553}, {255, 255, 0, 554},
};

std::string RgbPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, kFileRgb);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A colour value of the file: the decimal number at the start of the token
// (0 when none), held to 0..255.
// A colour level: a whole number 0..255 and nothing else. False otherwise
// (the line is refused rather than held to the range).
bool ParseValue(const std::string& token, uint8_t* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || end == nullptr || *end != '\0' || errno != 0 || v < 0 || v > 255)
        return false;
    *out = static_cast<uint8_t>(v);
    return true;
}

// One line of "RGB.txt": the three values and the name, the text after the
// third value (without its surrounding white space). False for a comment or a
// line of fewer than three values or with a level that is not 0..255.
bool ParseLine(const std::string& line, uint8_t rgb[3], std::string* name) {
    if (line.find('!') != std::string::npos)
        return false;
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        while (pos < line.size() && IsSpace(line[pos]))
            ++pos;
        if (pos == line.size())
            return false;
        const std::size_t start = pos;
        while (pos < line.size() && !IsSpace(line[pos]))
            ++pos;
        if (!ParseValue(line.substr(start, pos - start), &rgb[k])) {
            const std::string note = "RGB.txt: line refused, a level is not a number from 0 to 255: " + line;
            LOGGER_Warning(note.c_str(), __FILE__, __LINE__);
            return false;
        }
    }
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    std::size_t end = line.size();
    while (end > pos && IsSpace(line[end - 1]))
        --end;
    *name = line.substr(pos, end - pos);
    return true;
}

}  // namespace

char* colour_FormatName(int16_t red, int16_t green, int16_t blue, char* destination, std::size_t length,
                        const char* prefix, const char* suffix) {
    if (destination == nullptr || length == 0)
        return destination;
    if (!STR_CopyN(destination, prefix != nullptr ? prefix : "", length)) {
        destination[0] = '\0';
        return destination;
    }
    char values[32];
    std::snprintf(values, sizeof values, "%hd,%hd,%hd", red, green, blue);
    STR_AppendN(destination, values, length);
    if (suffix != nullptr)
        STR_AppendN(destination, suffix, length);
    return destination;
}

char* colour_FormatNameOf(Color8 color, char* destination, std::size_t length, const char* prefix,
                          const char* suffix) {
    return colour_FormatName(color.red, color.green, color.blue, destination, length, prefix, suffix);
}

ColorTable::ColorTable() {
    for (int i = 0; i < COLORTABLE_FILE_END; ++i) {
        const auto v = static_cast<uint8_t>(std::lround(i / 256.0 * 255.0));
        SetEntry(i, v, v, v, nullptr);
    }
    for (int i = 0; i < COLORTABLE_FIRST_FILE_ENTRY; ++i) {
        const BuiltIn& b = kBuiltIns[i];
        // Without a string table the colour text names the entry, so the entry
        // stays in use and searches do not stop at it.
        SetEntry(i, b.red, b.green, b.blue, IString_GetString(b.textId));
    }
    ReadFile(COLORTABLE_FIRST_FILE_ENTRY);
    last = -1;
    count = 256;
}

void ColorTable::Clear(int index) {
    red_[index] = green_[index] = blue_[index] = 0;
    std::memset(names_[index], 0, COLORTABLE_NAME_SIZE);
}

void ColorTable::UpdateUsed() {
    used_ = 0;
    while (used_ < COLORTABLE_ENTRIES && names_[used_][0] != '\0')
        ++used_;
}

int16_t ColorTable::SetEntry(int index, uint8_t red, uint8_t green, uint8_t blue, const char* name) {
    if (index < 0 || index >= COLORTABLE_ENTRIES)
        return 0;
    red_[index] = red;
    green_[index] = green;
    blue_[index] = blue;
    if (name != nullptr && name[0] != '\0')
        STR_CopyN(names_[index], name, COLORTABLE_NAME_SIZE);
    else
        colour_FormatName(red, green, blue, names_[index], COLORTABLE_NAME_SIZE, nullptr, nullptr);
    if (index == used_)
        UpdateUsed();
    return 1;
}

int16_t ColorTable::SetEntryRGB(int index, const Color8& color, const char* name) {
    return SetEntry(index, color.red, color.green, color.blue, name);
}

void ColorTable::ClearFree() {
    for (int i = COLORTABLE_FILE_END; i < COLORTABLE_ENTRIES; ++i)
        Clear(i);
    if (used_ > COLORTABLE_FILE_END)
        used_ = COLORTABLE_FILE_END;
}

const char* ColorTable::EntryName(int index) const {
    return index >= 0 && index < COLORTABLE_ENTRIES ? names_[index] : "";
}

int ColorTable::Find(uint8_t red, uint8_t green, uint8_t blue, int notFound, uint8_t tolerance) {
    const int limit = used_;
    int i = 0;
#if defined(__SSE2__)
    // Sixteen entries to a vector, two vectors a step: an entry value e lies
    // within the tolerance of v when it is unchanged by clamping to
    // [v - tolerance, v + tolerance] (bounds saturated to 0..255).
    const __m128i tol = _mm_set1_epi8(static_cast<char>(tolerance));
    auto bounds = [&](uint8_t v, __m128i* lo, __m128i* hi) {
        const __m128i value = _mm_set1_epi8(static_cast<char>(v));
        *lo = _mm_subs_epu8(value, tol);
        *hi = _mm_adds_epu8(value, tol);
    };
    __m128i rlo, rhi, glo, ghi, blo, bhi;
    bounds(red, &rlo, &rhi);
    bounds(green, &glo, &ghi);
    bounds(blue, &blo, &bhi);
    auto hits = [&](int at) {
        auto within = [at](const uint8_t* plane, __m128i lo, __m128i hi) {
            const __m128i e = _mm_load_si128(reinterpret_cast<const __m128i*>(plane + at));
            return _mm_cmpeq_epi8(_mm_max_epu8(_mm_min_epu8(e, hi), lo), e);
        };
        return _mm_and_si128(_mm_and_si128(within(red_, rlo, rhi), within(green_, glo, ghi)),
                             within(blue_, blo, bhi));
    };
    for (; i + 32 <= limit; i += 32) {
        const __m128i a = hits(i);
        const __m128i b = hits(i + 16);
        if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) {
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(a)) |
                                  (static_cast<unsigned>(_mm_movemask_epi8(b)) << 16);
            return i + __builtin_ctz(mask);
        }
    }
    for (; i + 16 <= limit; i += 16) {
        const int mask = _mm_movemask_epi8(hits(i));
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; i < limit; ++i) {
        if (std::abs(red_[i] - red) <= tolerance && std::abs(green_[i] - green) <= tolerance &&
            std::abs(blue_[i] - blue) <= tolerance)
            return i;
    }
    if (notFound != COLORTABLE_ADD)
        return notFound;
    if (limit >= COLORTABLE_ENTRIES)
        return -1;
    SetEntry(limit, red, green, blue, nullptr);
    return limit;
}

int ColorTable::FindRGB(const Color8& color, int notFound, uint8_t tolerance) {
    return Find(color.red, color.green, color.blue, notFound, tolerance);
}

int ColorTable::FindName(const char* name, int notFound) const {
    if (name == nullptr || name[0] == '\0')
        return notFound;
    for (int i = 0; i < COLORTABLE_ENTRIES; ++i) {
        if (names_[i][0] != '\0' && STR_EqualNoCase(names_[i], name, -1))
            return i;
    }
    return notFound;
}

int ColorTable::FindNameBelow(const char* name, int limit) const {
    for (int i = 0; i < limit && i < COLORTABLE_ENTRIES; ++i) {
        if (names_[i][0] != '\0' && STR_EqualNoCase(names_[i], name, -1))
            return i;
    }
    return -1;
}

char* ColorTable::GetName(const Color8& color, char* destination, std::size_t length, uint8_t tolerance) {
    static char shared[COLORTABLE_NAME_SIZE];
    if (destination == nullptr || length == 0) {
        destination = shared;
        length = sizeof shared;
    }
    const int i = FindRGB(color, -1, tolerance);
    if (i < 0)
        return colour_FormatNameOf(color, destination, length, nullptr, nullptr);
    STR_CopyN(destination, names_[i], length);
    return destination;
}

Color8& ColorTable::GetRGB(Color8* out, int index, int16_t* valid) const {
    const bool ok = index >= 0 && index < COLORTABLE_ENTRIES;
    *out = ok ? Color8(red_[index], green_[index], blue_[index]) : Color8();
    if (valid != nullptr)
        *valid = ok ? 1 : 0;
    return *out;
}

Color8& ColorTable::GetRGBByName(Color8* out, const char* name, int16_t* valid) const {
    const int i = FindName(name, -1);
    if (i < 0) {
        *out = Color8();
        if (valid != nullptr)
            *valid = 0;
        return *out;
    }
    return GetRGB(out, i, valid);
}

int16_t ColorTable::ReadFile(int first) {
    if (first >= COLORTABLE_FILE_END || first < 0)
        return 1;
    std::FILE* file = std::fopen(RgbPath().c_str(), "rb");
    if (file == nullptr)
        return 1;
    firstFileIndex_ = first;
    std::string line;
    for (int i = first; i < COLORTABLE_FILE_END && TXT_ReadLine(file, &line);) {
        uint8_t rgb[3];
        std::string name;
        if (!ParseLine(line, rgb, &name))
            continue;
        if (name.size() >= COLORTABLE_NAME_SIZE)
            name.resize(COLORTABLE_NAME_SIZE - 1);
        // An unnamed colour is written back under its colour text: either way it
        // is an entry of its own, however often the same colour comes.
        char own[COLORTABLE_NAME_SIZE];
        colour_FormatName(rgb[0], rgb[1], rgb[2], own, sizeof own, nullptr, nullptr);
        if (!name.empty() && name != own) {
            // A line naming an entry that already has this colour adds nothing; a
            // name taken by another colour is told apart by its colour text. Only
            // the entries settled so far count (the built-in colours and the lines
            // read before), not the grey ramp that the file's lines replace.
            // The name told apart may be taken by this colour already (a line
            // repeated, or the table's own written form read back): nothing then.
            auto sameColour = [&](int m) {
                return red_[m] == rgb[0] && green_[m] == rgb[1] && blue_[m] == rgb[2];
            };
            int m = FindNameBelow(name.c_str(), i);
            if (m >= 0) {
                if (sameColour(m))
                    continue;
                char values[COLORTABLE_NAME_SIZE];
                colour_FormatName(rgb[0], rgb[1], rgb[2], values, sizeof values, " (", ")");
                name += values;
                if (name.size() >= COLORTABLE_NAME_SIZE)
                    name.resize(COLORTABLE_NAME_SIZE - 1);
                m = FindNameBelow(name.c_str(), i);
                if (m >= 0 && sameColour(m))
                    continue;
            }
        }
        SetEntry(i, rgb[0], rgb[1], rgb[2], name.c_str());
        ++i;
    }
    std::fclose(file);
    return 1;
}

int16_t ColorTable::WriteFile() {
    const std::string path = RgbPath();
    if (path.empty())
        return 0;
    std::string text;
    for (int i = firstFileIndex_; i < COLORTABLE_FILE_END; ++i) {
        char line[COLORTABLE_NAME_SIZE + 32];
        std::snprintf(line, sizeof line, "%03hd %03hd %03hd %s\n", static_cast<int16_t>(red_[i]),
                      static_cast<int16_t>(green_[i]), static_cast<int16_t>(blue_[i]), names_[i]);
        text += line;
    }
    return FILE_WriteReplacing(path, text) ? 1 : 0;
}

void colortable_Create() {
    if (gColorTable == nullptr)
        gColorTable = new ColorTable();
}

void colortable_Delete() {
    delete gColorTable;
    gColorTable = nullptr;
}
