// Journal lines (see journal_lines.h).
#include "modeling/journal/journal_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one integer the way the C library's "%ld" conversion does: white space
// skipped, an optional sign, then at least one digit. Advances pos past it.
// The value must fit 32 bits.
std::optional<int32_t> ReadInteger(std::string_view text, size_t* pos) {
    size_t p = *pos;
    while (p < text.size() && IsSpace(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !IsDigit(text[p]))
        return std::nullopt;
    // Digits past the 32-bit range are still consumed, so the item ends where
    // the C library's conversion would end it.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p)
        value = std::min(value * 10 + (text[p] - '0'), kLimit + 1);
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    *pos = p;
    return static_cast<int32_t>(value);
}

struct Keyword {
    const char* text;
    JournalCommand command;
};

// The search order decides: WINDOWNOTE before NOTE, NODELAY and RESTOREDELAY
// before DELAY.
constexpr std::array<Keyword, 13> kKeywords = {{
    {"CLEARFILE", JournalCommand::ClearFile},
    {"WINDOWNOTE", JournalCommand::WindowNote},
    {"FONTTYPE", JournalCommand::FontType},
    {"FONTSIZE", JournalCommand::FontSize},
    {"NOTE", JournalCommand::Note},
    {"NODELAY", JournalCommand::NoDelay},
    {"RESTOREDELAY", JournalCommand::RestoreDelay},
    {"TOOLTIP", JournalCommand::ToolTip},
    {"LOADJOURN", JournalCommand::LoadJourn},
    {"LOADTS", JournalCommand::LoadTs},
    {"DELAY", JournalCommand::Delay},
    {"DEFAULTSTART", JournalCommand::DefaultStart},
    {"REPAINT", JournalCommand::Repaint},
}};

}  // namespace

std::string journal_FormatEvent(const JournalEvent& e) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%ld %ld %ld %ld %ld  %ld %ld ", long(e.window), long(e.lParam),
                  long(e.message), long(e.time), long(e.wParam), long(e.x), long(e.y));
    std::string line = numbers;
    if (e.key != 0) {
        line += "Keyboard hit, char=";
        line += static_cast<char>(e.key);
    } else {
        line += ' ';
    }
    line += "\r\n";
    return line;
}

std::optional<JournalEvent> journal_ParseEvent(std::string_view line) {
    int32_t v[7];
    size_t pos = 0;
    for (int32_t& n : v) {
        std::optional<int32_t> read = ReadInteger(line, &pos);
        if (!read)
            return std::nullopt;
        n = *read;
    }
    // An eighth number makes it no event line; an eighth number too large
    // for 32 bits is a number all the same.
    size_t next = pos;
    while (next < line.size() && IsSpace(line[next]))
        ++next;
    if (next < line.size() && (line[next] == '+' || line[next] == '-'))
        ++next;
    if (next < line.size() && IsDigit(line[next]))
        return std::nullopt;
    JournalEvent e;
    e.window = v[0];
    e.lParam = v[1];
    e.message = v[2];
    e.time = v[3];
    e.wParam = v[4];
    e.x = v[5];
    e.y = v[6];
    return e;
}

JournalCommand journal_CommandOf(std::string_view line) {
    if (line.size() + 1 <= 6)
        return JournalCommand::None;
    for (const Keyword& k : kKeywords)
        if (line.find(k.text) != std::string_view::npos)
            return k.command;
    return JournalCommand::None;
}

std::vector<std::string> journal_Fields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = line.find_first_of(":\n", start);
        std::string_view piece = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (!piece.empty())
            fields.emplace_back(piece);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

std::vector<int32_t> journal_Numbers(std::string_view field) {
    std::vector<int32_t> numbers;
    size_t pos = 0;
    while (std::optional<int32_t> n = ReadInteger(field, &pos))
        numbers.push_back(*n);
    return numbers;
}
