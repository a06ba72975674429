// The dash-pattern section of the native document (see pattern_document.h).
#include "modeling/drafting/patterns/pattern_document.h"

#include <cmath>
#include <cstring>
#include <map>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/drafting/patterns/pattern_table.h"

namespace {

// Stores the dash patterns used by a set of entities and, on reading, maps their stored indices to
// this run's table. The writer marks the used indices, writes their number and then one record
// each; the reader takes the fields in the same order, checks them all, and only then adds
// patterns and changes pens. The two functions must change together, since the records carry no
// field tags.
constexpr int kNameBytes = PATTERN_NAME_CHARS + 1;

void WriteChars(FILE* stream, signed char mode, const char* text) {
    // The whole fixed-size buffer goes out, bytes after the terminator included, so text must
    // point to at least kNameBytes characters.
    for (int i = 0; i < kNameBytes; ++i)
        FIO_WriteChar(stream, mode, static_cast<unsigned char>(text[i]));
}

void ReadChars(FILE* stream, signed char mode, char* text) {
    for (int i = 0; i < kNameBytes; ++i)
        text[i] = static_cast<char>(FIO_ReadChar(stream, mode));
    // Ends the string even when the stored bytes hold no terminator, as later comparisons by name
    // rely on one.
    text[kNameBytes - 1] = '\0';
}

// Keeps a reason that is already there and returns 0, so callers can return its result directly.
int Fail(std::string* error, const char* reason) {
    if (error != nullptr && error->empty())
        *error = reason;
    return 0;
}

}  // namespace

bool pattern_WriteDocument(FILE* stream, signed char mode, const std::vector<EntData*>& entities) {
    bool used[PATTERN_TABLE_SIZE] = {};
    int16_t count = 0;
    for (const EntData* entity : entities) {
        const int p = entity != nullptr ? entity->Pen().GetPattern() : 0;
        if (p <= 0 || p >= PATTERN_TABLE_SIZE || used[p])
            continue;
        const PatternEntry* entry = pattern_Entry(p);
        // An entry without dash values gets no record.
        if (entry == nullptr || entry->count < 1)
            continue;
        used[p] = true;
        ++count;
    }
    // The number precedes the records because the reader loops on it; hence the separate counting
    // pass above.
    FIO_WriteShort(stream, mode, count);
    for (int p = 1; p < PATTERN_TABLE_SIZE && count > 0; ++p) {
        if (!used[p])
            continue;
        const PatternEntry& entry = *pattern_Entry(p);
        FIO_WriteDouble(stream, mode, entry.count);
        for (double value : entry.values)
            FIO_WriteDouble(stream, mode, value);
        WriteChars(stream, mode, entry.name);
        WriteChars(stream, mode, entry.preview);
        FIO_WriteChar(stream, mode, static_cast<unsigned char>(p));
    }
    return !FIO_Failed(stream);
}

int pattern_ReadDocument(FILE* stream, signed char mode, EntListClass* entities, std::string* error) {
    if (mode == FIO_MODE_PLAIN)
        return 100;
    const int16_t n = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return Fail(error, "Line patterns: the section is missing");
    if (n <= 0)
        return 1;
    struct Stored {
        PatternEntry entry;
        int index = 0;
    };
    std::vector<Stored> records;
    for (int16_t i = 0; i < n; ++i) {
        Stored s;
        s.entry.count = FIO_ReadDouble(stream, mode);
        for (double& value : s.entry.values)
            value = FIO_ReadDouble(stream, mode);
        ReadChars(stream, mode, s.entry.name);
        ReadChars(stream, mode, s.entry.preview);
        s.index = FIO_ReadChar(stream, mode);
        if (FIO_Failed(stream))
            return Fail(error, "Line patterns: the section is cut short");
        const double c = s.entry.count;
        bool finite = std::isfinite(c);
        for (double value : s.entry.values)
            finite = finite && std::isfinite(value);
        // Checked before the count is cast to int below. A fraction such as 2.5 fails the floor
        // test, and NaN, which would pass the comparisons, is caught by isfinite.
        if (!finite || c < 0 || c > PATTERN_MAX_VALUES || c != std::floor(c))
            return Fail(error, "Line patterns: a pattern record is damaged");
        records.push_back(s);
    }
    // Before the table exists (the start-up template is read first) the pens
    // keep their indices: nothing is known to renumber them to.
    if (!pattern_HasTable())
        return 1;
    // Stored index -> index in this run's table.
    std::map<int, uint8_t> renumber;
    for (const Stored& s : records) {
        int16_t found = pattern_FindExact(s.entry.name);
        if (found < 0) {
            // pattern_Add appends, so the count before the call is the index the new entry gets:
            // with 12 entries, 0 to 11, it becomes 12. A refused pattern maps to 0.
            const int16_t before = pattern_GetCount();
            found =
                pattern_Add(s.entry.name, s.entry.preview, static_cast<int>(s.entry.count), s.entry.values)
                    ? before
                    : 0;
        }
        renumber[s.index] = static_cast<uint8_t>(found);
    }
    // Each pen is looked up once, with the map complete. If 3 maps to 5 and 5 to 3, the two swap;
    // changing pens record by record would merge them.
    for (EntListElement* e = EntListClass::GetHead(entities); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        const int p = entity->Pen().GetPattern();
        if (p == 0)
            continue;
        const auto it = renumber.find(p);
        entity->Pen().SetPattern(it != renumber.end() ? it->second : 0);
    }
    return 1;
}
