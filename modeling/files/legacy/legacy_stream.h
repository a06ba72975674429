// LegacyStream: reads and writes the record stream of the family's legacy
// drawing and model files. One field interpreter (LegacyStream_Fields) reads
// or writes a sequence of fields described by a field-code string, depending
// on the stream's mode, so every record layout is coded once for both
// directions. Each field is bound to a typed slot (LegacyField): a code whose
// slot has another width is refused, so no width can be mistaken.
//
// Reading works on the whole file in memory: every count, length and offset is
// checked against the bytes that remain in the enclosing record, and a read
// past them fails the stream (LegacyStream::failed) instead of reading on.
// Writing collects each open record in a buffer, so that its length can
// precede it; a record over 32 512 bytes is split through the record-length
// table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modeling/files/legacy/legacy_codec.h"
#include "modeling/math/pt3d.h"

// Open-mode bits.
inline constexpr int32_t LEGACY_MODE_READ = 0x40;
inline constexpr int32_t LEGACY_MODE_WRITE = 0x80;
inline constexpr int32_t LEGACY_MODE_LAYER1 = 0x04;  // every object on the layer "Layer1"

inline constexpr uint32_t LEGACY_MAGIC = 0xABCDE0u;
inline constexpr int32_t LEGACY_HEADER_SIZE = 64;
inline constexpr int32_t LEGACY_READ_MAX_VERSION = 6;
inline constexpr int32_t LEGACY_PROBE_MAX_VERSION = 7;
inline constexpr int32_t LEGACY_WRITE_VERSION = 5;
inline constexpr int32_t LEGACY_BIG_RECORD = 0x100000;
inline constexpr size_t LEGACY_RECORD_CHUNK = 32512;
inline constexpr int32_t LEGACY_MAX_CLASSES = 2048;

// The class numbers the import and the writer use.
inline constexpr int16_t LEGACY_CLASS_GOBJECT = 25;
inline constexpr int16_t LEGACY_CLASS_LINE = 27;
inline constexpr int16_t LEGACY_CLASS_ARC = 28;
inline constexpr int16_t LEGACY_CLASS_ARC3PT = 29;
inline constexpr int16_t LEGACY_CLASS_ARCTAN = 30;
inline constexpr int16_t LEGACY_CLASS_ARCCTR = 31;
inline constexpr int16_t LEGACY_CLASS_POINT = 32;
inline constexpr int16_t LEGACY_CLASS_ELLIPSE = 33;
inline constexpr int16_t LEGACY_CLASS_CHAIN = 34;
inline constexpr int16_t LEGACY_CLASS_TEXT = 35;
inline constexpr int16_t LEGACY_CLASS_STYLE = 36;
inline constexpr int16_t LEGACY_CLASS_DIMEN = 37;
inline constexpr int16_t LEGACY_CLASS_LDIMEN = 38;
inline constexpr int16_t LEGACY_CLASS_RDIMEN = 39;
inline constexpr int16_t LEGACY_CLASS_RADDIMEN = 40;
inline constexpr int16_t LEGACY_CLASS_DIADIMEN = 41;
inline constexpr int16_t LEGACY_CLASS_ADIMEN = 42;
inline constexpr int16_t LEGACY_CLASS_CLUMP = 45;
inline constexpr int16_t LEGACY_CLASS_SYMBMAST = 47;
inline constexpr int16_t LEGACY_CLASS_INSTANCE = 48;
inline constexpr int16_t LEGACY_CLASS_WALL = 49;
inline constexpr int16_t LEGACY_CLASS_WPLANE = 58;
inline constexpr int16_t LEGACY_CLASS_FILE = 60;
inline constexpr int16_t LEGACY_CLASS_UNITS = 61;
inline constexpr int16_t LEGACY_CLASS_HATCH = 62;
inline constexpr int16_t LEGACY_CLASS_SPLINE = 69;
inline constexpr int16_t LEGACY_CLASS_NURBSURF = 72;
inline constexpr int16_t LEGACY_CLASS_LIGHT = 73;
inline constexpr int16_t LEGACY_CLASS_VOLUME = 74;
inline constexpr int16_t LEGACY_CLASS_OWNER = 95;
inline constexpr int LEGACY_CLASS_COUNT = 100;

// The class name of a class number ("" for the unused numbers).
const char* Legacy_ClassName(int classNumber);
// The class number of a dictionary name: its first eight characters compared
// with each name in order, 0 when none matches.
int16_t Legacy_ClassOfName(const std::string& name);

class LegacyStream;

// One field of a field-code string, bound to the caller's typed slot.
struct LegacyField {
    enum class Slot : uint8_t {
        Int32,
        Int16,
        Int8,
        Double,
        Float,
        Point,
        Text,
        Bytes,
        Count,
        Bits,
        Extension
    };

    Slot slot;
    void* target = nullptr;
    int32_t capacity = 1;  // elements of an array slot; string capacity of "C"; the value of a count
    uint32_t mask = 0;     // the mask of a bit flag
    int width = 0;         // the width in bytes of a bit flag's integer

    LegacyField(int32_t& v) : slot(Slot::Int32), target(&v) {}
    LegacyField(int16_t& v) : slot(Slot::Int16), target(&v) {}
    LegacyField(uint8_t& v) : slot(Slot::Int8), target(&v) {}
    LegacyField(double& v) : slot(Slot::Double), target(&v) {}
    LegacyField(double* v, int32_t n) : slot(Slot::Double), target(v), capacity(n) {}
    template <size_t N>
    LegacyField(double (&v)[N]) : slot(Slot::Double), target(v), capacity(static_cast<int32_t>(N)) {}
    LegacyField(float& v) : slot(Slot::Float), target(&v) {}
    LegacyField(Pt3D& v) : slot(Slot::Point), target(&v) {}
    LegacyField(Pt3D* v, int32_t n) : slot(Slot::Point), target(v), capacity(n) {}
    // A dynamic string ("S"), or a counted string ("C") of at most capacity characters.
    LegacyField(std::string& v, int32_t textCapacity = 0)
        : slot(Slot::Text), target(&v), capacity(textCapacity) {}
    LegacyField(uint8_t* bytes, int32_t n) : slot(Slot::Bytes), target(bytes), capacity(n) {}

    // The repeat count of a following "*" or "A".
    static LegacyField Count(int32_t n) {
        LegacyField f(Slot::Count);
        f.capacity = n;
        return f;
    }
    // A bit flag ("." and a width letter): reading sets or clears the mask bits.
    static LegacyField Bit(uint32_t mask, uint32_t& flags) { return MakeBit(mask, &flags, 4); }
    static LegacyField Bit(uint32_t mask, uint16_t& flags) { return MakeBit(mask, &flags, 2); }
    static LegacyField Bit(uint32_t mask, uint8_t& flags) { return MakeBit(mask, &flags, 1); }
    // The argument of an extension code (its handler knows the type).
    static LegacyField Extension(void* target) {
        LegacyField f(Slot::Extension);
        f.target = target;
        return f;
    }

  private:
    explicit LegacyField(Slot s) : slot(s) {}
    static LegacyField MakeBit(uint32_t mask, void* flags, int width) {
        LegacyField f(Slot::Bits);
        f.target = flags;
        f.mask = mask;
        f.width = width;
        return f;
    }
};

// The handler of an extension field code: it reads or writes its block with
// the repeat count and answers a byte count (-1 on failure).
using LegacyFieldHandler = std::function<int32_t(LegacyStream&, int32_t repeat, const LegacyField&)>;
// The record dispatcher the reader hands each record to (class number).
using LegacyDispatch = std::function<void(LegacyStream&, int16_t classNumber)>;

struct LegacyClassEntry {
    int16_t classNumber = 0;
    int16_t version = 0;
    bool pinned = false;  // writing: set on purpose, kept even when 0
};

// An entry of the layer table (section 2).
struct LegacyLayerEntry {
    std::string name;
    int16_t flags = 0;  // bit 0 hidden, bit 1 current, bits 8-15 the colour code
    int16_t value = 0;  // the number of objects, as the writer stores it
};

// An entry of the named views (section 6).
struct LegacyViewEntry {
    std::string name;
    int32_t value = 0;
    Pt3D target;
    Pt3D eye;
    Pt3D up;
};

// An entry of the symbol library (section 3), numbered from the end of the
// section: the entry read first is the last.
struct LegacySymbolEntry {
    bool filled = false;
    std::string name;  // the last component of the path
    int32_t value = 0;
    Pt3D base;
    uint16_t flag = 0;
    int32_t made = -1;  // what the import made of it (its own numbering), -1 none
};

// The symbol-library entry the import makes a symbol of: its path, the group
// block's result (as the "G" handler reported it) and its table position.
using LegacySymbolMaker =
    std::function<void(LegacyStream&, const std::string& path, int32_t group, LegacySymbolEntry& entry)>;

class LegacyStream {
  public:
    char mode = 0;  // 'r' or 'w'
    int32_t modeWord = 0;
    std::string path;
    int32_t formatVersion = 0;
    uint8_t flavour = 0;
    std::vector<LegacyClassEntry> classes;
    std::vector<int32_t> lengths{0};  // the record-length table; entry 0 unused
    std::vector<LegacyLayerEntry> layers;
    std::vector<LegacyViewEntry> views;
    // When writing: the drawing's units are millimetres (the settings' pen weights).
    bool metric = false;

    // Reading: the bytes and the cursor over them.
    std::vector<uint8_t> bytes;
    LegacyCursor in;
    // Writing: the file image, written out by close.
    std::vector<uint8_t> out;

    // A failure of the stream: the first reason, for the log. Nothing is read
    // or trusted once it is set.
    bool failed = false;
    std::string error;
    // Notes for the import log (records skipped and why).
    std::vector<std::string>* log = nullptr;

    LegacyDispatch dispatch;
    std::vector<std::pair<char, LegacyFieldHandler>> extensions;
    // The symbol library as read, and who makes its symbols (with "G").
    std::vector<LegacySymbolEntry> symbols;
    LegacySymbolMaker makeSymbol;

    // Writing: the open records, reused from record to record.
    struct Level {
        std::vector<uint8_t> buffer;
        int32_t type = 0;
        int32_t tableIndex = 0;
    };
    std::vector<Level> levels;
    int depth = 0;

    void Fail(const std::string& reason);
    void Note(const std::string& text) {
        if (log != nullptr)
            log->push_back(text);
    }
    void Emit(const uint8_t* data, size_t size);
};

// Opens a file for reading (mode word with LEGACY_MODE_READ) or writing
// (LEGACY_MODE_WRITE). 1 with *out set, or 0 with *out null and, when
// reason is given, why (for the message).
int LegacyStream_Open(std::unique_ptr<LegacyStream>* out, const std::string& path, int32_t modeWord,
                      std::string* reason = nullptr);
// Opens bytes in memory for reading (no file is involved). prepare runs
// before the sections are read, so that the dispatcher and the extension
// codes it installs serve the symbol library too.
int LegacyStream_OpenBuffer(std::unique_ptr<LegacyStream>* out, const uint8_t* data, size_t size,
                            int32_t modeWord, std::string* reason = nullptr,
                            const std::function<void(LegacyStream&)>& prepare = {});
// Writing: the end marker, the sections and the header, then the file (1 when
// every byte was written; a failure leaves no partial file behind). Reading:
// releases the stream. 0 for no stream.
int LegacyStream_Close(std::unique_ptr<LegacyStream>& stream);
// Writing without a file: the same end as close, into stream.out.
void LegacyStream_Finish(LegacyStream& stream);

// Reads or writes the fields; see the file comment. Writing: the bytes
// produced; reading: what extension handlers report. -1 once the stream failed.
int32_t LegacyStream_Fields(LegacyStream& stream, std::string_view codes,
                            std::initializer_list<LegacyField> fields);
int32_t LegacyStream_BeginRecord(LegacyStream& stream, int16_t classNumber);
int32_t LegacyStream_EndRecord(LegacyStream& stream, bool final);
// Reads one record and hands it to the dispatcher: the class number (0 when
// none was read or the class has no number). *status becomes -1 at the end
// marker or when the stream failed.
int16_t LegacyStream_ReadRecord(LegacyStream& stream, int32_t* status);
int32_t LegacyStream_RecordLength(const LegacyStream& stream, int32_t lengthValue);
// The class's version; a class met for the first time is entered (with the
// default when writing, version 0 when reading).
int16_t LegacyStream_ClassVersion(LegacyStream& stream, int16_t classNumber, int16_t defaultVersion);
// Writing: enters the class with this version (a lowered version for old files).
void LegacyStream_SetClassVersion(LegacyStream& stream, int16_t classNumber, int16_t version);
// The dictionary index of a class, appended when add is set; -1 when absent.
int32_t LegacyStream_ClassIndex(LegacyStream& stream, int16_t classNumber, bool add);
void Legacy_RegisterFieldCode(LegacyStream& stream, char code, LegacyFieldHandler handler);
// The document-name string: 64 raw bytes below file version 10, else a dynamic string.
void Legacy_ReadName(std::string* name, LegacyStream& stream);
// The file version: the dictionary version of class "file" (default 12).
int16_t Legacy_FileVersion(LegacyStream& stream);
