// The drawing database: a DXF drawing as plain records. Every entity and
// table record keeps all of its groups in file order (handles, owners,
// extended data), so a reader above this layer can take what it needs.
// Angles stay in degrees as the drawing holds them; text stays in
// Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

// One group: its code and its value. String values are in `text`; numeric
// values (reals, integers, booleans) in `number`, `text` then empty.
struct Group {
    int code = 0;
    std::string text;
    double number = 0.0;

    bool operator==(const Group&) const = default;
};

// One record: an entity, a table record, or a block's head or end.
struct Record {
    std::string type;
    std::vector<Group> groups;

    // The first group of a code, or null.
    const Group* Find(int code) const;
    std::string Text(int code, const std::string& fallback = {}) const;
    double Real(int code, double fallback = 0.0) const;
    int64_t Int(int code, int64_t fallback = 0) const;
    std::string Handle() const { return Text(type == "DIMSTYLE" ? 105 : 5); }
    std::string Layer() const { return Text(8, "0"); }
    // Entities of the ENTITIES section flagged with group 67 lie in paper space.
    bool InPaperSpace() const { return Int(67) != 0; }

    bool operator==(const Record&) const = default;
};

struct Table {
    std::string name;  // "LTYPE", "LAYER", ...
    Record head;
    std::vector<Record> records;

    bool operator==(const Table&) const = default;
};

struct Block {
    Record head;  // the BLOCK record
    std::vector<Record> entities;
    Record end;  // the ENDBLK record

    std::string Name() const { return head.Text(2); }
    // Model space and every paper space are layouts.
    bool IsLayout() const;
    bool IsPaperSpace() const;

    bool operator==(const Block&) const = default;
};

struct HeaderVariable {
    std::string name;  // with its "$"
    std::vector<Group> groups;

    bool operator==(const HeaderVariable&) const = default;
};

struct Database {
    std::vector<HeaderVariable> header;
    std::vector<Table> tables;
    std::vector<Block> blocks;
    std::vector<Record> entities;

    // The header values the import asks for.
    std::string acadVersion;  // $ACADVER, e.g. "AC1015"
    std::string codePage;     // $DWGCODEPAGE, e.g. "ANSI_1252"
    int insUnits = 0;         // $INSUNITS
    double extMin[3] = {0, 0, 0};
    double extMax[3] = {0, 0, 0};

    const HeaderVariable* FindHeader(const std::string& name) const;
    const Table* FindTable(const std::string& name) const;
    // The records of a table, empty when the drawing has none.
    const std::vector<Record>& Records(const std::string& table) const;

    bool operator==(const Database&) const = default;
};

// What a read reports: an error stops it; notes do not.
struct Diagnostics {
    std::string error;  // empty when the read succeeded
    std::vector<std::string> notes;
    int unmappableCharacters = 0;  // UTF-8 text with no Windows-1252 character
};

// Reads a DXF drawing (ASCII with any of the four line ends, or binary) from
// memory. On success fills `database` and answers true; on failure leaves
// `database` as it was, puts a message naming the line (the byte offset of a
// binary drawing) into `diagnostics.error` and answers false.
bool ReadDxf(const char* data, size_t size, Database& database, Diagnostics& diagnostics);

// Reads a drawing file; a file that cannot be read is reported like a bad drawing.
bool ReadDxfFile(const std::string& path, Database& database, Diagnostics& diagnostics);

// Whether the bytes start like a DWG drawing ("AC10", "AC1015", ...).
bool LooksLikeDwg(const char* data, size_t size);

}  // namespace dwg
