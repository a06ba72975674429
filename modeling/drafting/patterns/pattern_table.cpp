// The dash-pattern table and its line-pattern file (see pattern_table.h).
#include "modeling/drafting/patterns/pattern_table.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

// Holds the dash patterns in one table whose slot numbers are the pattern indices that pens store.
// pattern_InitTableFrom creates the table, fills slot 0 with the solid line and lets LoadFile
// parse the pattern file, which adds each pattern through pattern_Add. Entries are only appended,
// so an index keeps its meaning until the table is replaced or freed. Lookups work without a table
// too and then answer -1, 0, null or false.
struct Table {
    PatternEntry entries[PATTERN_TABLE_SIZE];
    int16_t count = 0;
    int16_t sketch = -1;
    int16_t viewTool = -1;
    int16_t hidden = -1;
};

std::unique_ptr<Table> gTable;

constexpr short kPatternFile = 28;  // "voda.lin"

// The buffer must have room for PATTERN_NAME_CHARS characters and the terminator.
void CopyCut(char* out, std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), PATTERN_NAME_CHARS);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The non-empty pieces of a line between any of the delimiters.
std::vector<std::string_view> Pieces(std::string_view line, std::string_view delimiters) {
    // The pieces are views into the line and must not be used after it changes. Splitting "A,,B"
    // at commas gives A and B.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The equal case occurs after a delimiter at the very end; substr at size() is valid and
    // yields an empty piece, which is dropped.
    while (start <= line.size()) {
        const std::size_t end = line.find_first_of(delimiters, start);
        const std::string_view piece =
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

// A decimal number in the C locale, the whole piece.
bool ParseNumber(std::string_view piece, double* value) {
    // from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    const char* end = piece.data() + piece.size();
    const auto result = std::from_chars(piece.data(), end, *value);
    // Requiring ptr == end refuses trailing characters, as in "0.5x".
    return result.ec == std::errc() && result.ptr == end;
}

bool ReadLine(std::ifstream& in, std::string* line) {
    if (!std::getline(in, *line))
        return false;
    // The file is opened in binary mode, so the carriage return of a CRLF line end is still there.
    while (!line->empty() && (line->back() == '\r' || line->back() == '\n'))
        line->pop_back();
    return true;
}

// Lines the file format passes over: short lines (four characters with the
// line end) and comments.
bool Skipped(const std::string& line) {
    // The 1 stands for the line end that getline removed, so up to three characters are skipped.
    // This also guarantees that line[1] exists below.
    if (line.size() + 1 <= 4)
        return true;
    return line[0] == ';' || line[1] == ';';
}

void LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string line;
    int lineNumber = 0;
    int firstBad = 0;
    int badCount = 0;
    // Keeps the first bad line for the message and counts the rest, giving one log line per file.
    auto bad = [&](int at) {
        if (firstBad == 0)
            firstBad = at;
        ++badCount;
    };
    while (ReadLine(in, &line)) {
        ++lineNumber;
        if (Skipped(line))
            continue;
        // A pattern takes two lines. The first gives the name and an optional description; further
        // pieces are ignored.
        const std::vector<std::string_view> header = Pieces(line, ",;");
        const std::string name(header.empty() ? std::string_view() : Trimmed(header[0]));
        const std::string description(header.size() < 2 ? std::string_view() : Trimmed(header[1]));
        const int headerLine = lineNumber;
        std::string definition;
        // A header on the last line has no definition and counts as a bad pattern.
        if (!ReadLine(in, &definition)) {
            bad(headerLine);
            break;
        }
        ++lineNumber;
        const std::vector<std::string_view> pieces = Pieces(definition, " \t,;");
        std::vector<double> values;
        // The first piece of the definition is not a value, so at least two are needed:
        // "A,0.5,-0.25" gives the values 0.5 and -0.25.
        bool parsed = !name.empty() && pieces.size() > 1;
        for (std::size_t i = 1; parsed && i < pieces.size(); ++i) {
            double value = 0;
            parsed = ParseNumber(pieces[i], &value);
            values.push_back(value);
        }
        // Both lines are already consumed, so reading goes on with the next header.
        if (!parsed) {
            bad(headerLine);
            continue;
        }
        // A duplicate name or a full table is the format's own rule, not damage.
        (void)pattern_Add(name.c_str(), description.c_str(), static_cast<int>(values.size()), values.data());
    }
    if (badCount > 0) {
        const std::string message =
            FILE_ShownPath(path) + ": the pattern at line " + std::to_string(firstBad) + " does not parse; " +
            std::to_string(badCount) + (badCount == 1 ? " pattern was" : " patterns were") + " skipped";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
    }
}

}  // namespace

void pattern_InitTable() {
    pattern_InitTableFrom(FILE_GetFilePath(FOLDERID_ENVIRON, kPatternFile));
}

void pattern_InitTableFrom(const std::string& path) {
    // The table must exist before LoadFile, because pattern_Add refuses without one. Replacing it
    // frees the old entries, and pointers from pattern_Entry end with them.
    gTable = std::make_unique<Table>();
    PatternEntry& solid = gTable->entries[0];
    CopyCut(solid.name, IString_Text(4152));
    CopyCut(solid.preview, "_________________________");
    // Slot 0 is filled by hand, as pattern_Add refuses a pattern without values.
    gTable->count = 1;
    if (!path.empty())
        LoadFile(path);
    // Looked up after loading, since the names may come from the file; one that is not found
    // leaves -1.
    gTable->sketch = pattern_FindByName(IString_Text(4153).c_str());
    gTable->viewTool = pattern_FindByName(IString_Text(4154).c_str());
    gTable->hidden = pattern_FindByName(IString_Text(4155).c_str());
}

void pattern_FreeTable() {
    gTable.reset();
}

bool pattern_HasTable() {
    return gTable != nullptr;
}

int16_t pattern_GetCount() {
    return gTable ? gTable->count : 0;
}

const PatternEntry* pattern_Entry(int index) {
    if (!gTable || index < 0 || index >= gTable->count)
        return nullptr;
    return &gTable->entries[index];
}

bool pattern_GetName(int index, std::string* name, std::string* preview) {
    const PatternEntry* entry = pattern_Entry(index);
    if (entry == nullptr)
        return false;
    if (name != nullptr)
        *name = entry->name;
    if (preview != nullptr)
        *preview = entry->preview;
    return true;
}

void pattern_Scale(int index, double factor, double out[PATTERN_MAX_VALUES + 1]) {
    // Clears the whole array, so the places after the last value are zero.
    std::fill_n(out, PATTERN_MAX_VALUES + 1, 0.0);
    const PatternEntry* entry = pattern_Entry(index);
    // An unknown index is drawn as entry 0; without a table the output stays all zero.
    if (entry == nullptr)
        entry = pattern_Entry(0);
    if (entry == nullptr)
        return;
    const int count = std::clamp(static_cast<int>(entry->count), 0, PATTERN_MAX_VALUES);
    // The number of values goes first: 0.5 and -0.25 with factor 2 give 2, 1.0, -0.5 and then
    // zeros.
    out[0] = count;
    for (int i = 0; i < count; ++i)
        out[i + 1] = factor * entry->values[i];
}

int16_t pattern_FindByName(const char* text) {
    if (!gTable || text == nullptr || *text == '\0')
        return -1;
    const std::size_t n = std::strlen(text);
    for (int16_t i = 0; i < gTable->count; ++i)
        if (std::strncmp(gTable->entries[i].name, text, n) == 0)
            return i;
    return -1;
}

int16_t pattern_FindExact(const char* text) {
    if (!gTable || text == nullptr || *text == '\0')
        return -1;
    for (int16_t i = 0; i < gTable->count; ++i)
        if (strcasecmp(gTable->entries[i].name, text) == 0)
            return i;
    return -1;
}

bool pattern_Add(const char* name, const char* description, int valueCount, const double* values) {
    if (!gTable || gTable->count >= PATTERN_TABLE_SIZE || valueCount <= 0 || values == nullptr)
        return false;
    PatternEntry entry;
    CopyCut(entry.name, name != nullptr ? name : "");
    CopyCut(entry.preview, description != nullptr ? description : "");
    // Tests the name as cut for storage, so two long names that agree in the first
    // PATTERN_NAME_CHARS characters, ignoring case, are duplicates.
    if (pattern_FindExact(entry.name) >= 0)
        return false;
    // Values beyond PATTERN_MAX_VALUES are dropped and the pattern is still added.
    const int kept = std::min(valueCount, PATTERN_MAX_VALUES);
    std::copy_n(values, kept, entry.values);
    entry.count = kept;
    gTable->entries[gTable->count++] = entry;
    return true;
}

// Returns the index cached by pattern_InitTableFrom without a new search; -1 means no table or no
// such name, so check it before using it as an index.
int16_t pattern_SketchPattern() {
    return gTable ? gTable->sketch : -1;
}

int16_t pattern_ViewToolPattern() {
    return gTable ? gTable->viewTool : -1;
}

int16_t pattern_HiddenPattern() {
    return gTable ? gTable->hidden : -1;
}
