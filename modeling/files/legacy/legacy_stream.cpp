// The legacy record stream: open and close, the field interpreter, record
// framing in both directions and the class dictionary.
#include "modeling/files/legacy/legacy_stream.h"

#include <cstdio>
#include <cstring>

#include "modeling/files/legacy/legacy_sections.h"
#include "platform/filesys/tempbeside.h"

namespace {

// The class names by class number; numbers 87-94 and 96-98 are unused and 95
// is the owner record of the writer, which the import skips.
const char* const kClassNames[LEGACY_CLASS_COUNT] = {"class",
                                                     "scrllbox",
                                                     "cmboctl",
                                                     "cursor",
                                                     "window",
                                                     "menu",
                                                     "dialog",
                                                     "btnctl",
                                                     "stxtctl",
                                                     "chkctl",
                                                     "etxtctl",
                                                     "lboxctl",
                                                     "rboxctl",
                                                     "gboxctl",
                                                     "sldctl",
                                                     "actctl",
                                                     "thrmctl",
                                                     "picctl",
                                                     "colorTable",
                                                     "cTabIterator",
                                                     "cTabIPointer",
                                                     "colortbl",
                                                     "colorent",
                                                     "layer",
                                                     "layrtbl",
                                                     "gobject",
                                                     "curve",
                                                     "line",
                                                     "arc",
                                                     "arc3pt",
                                                     "arctan",
                                                     "arcctr",
                                                     "point",
                                                     "ellipse",
                                                     "chain",
                                                     "textEd",
                                                     "style",
                                                     "dimen",
                                                     "ldimen",
                                                     "rdimen",
                                                     "raddimen",
                                                     "diadimen",
                                                     "adimen",
                                                     "arclendimen",
                                                     "contain",
                                                     "clump",
                                                     "symbcopy",
                                                     "symbmast",
                                                     "instanc2",
                                                     "wall",
                                                     "grid",
                                                     "sieve",
                                                     "group",
                                                     "viewobj",
                                                     "view",
                                                     "sheet",
                                                     "model",
                                                     "document",
                                                     "wplane",
                                                     "vdefs",
                                                     "file",
                                                     "units",
                                                     "hatch",
                                                     "fill",
                                                     "snap",
                                                     "win",
                                                     "meta",
                                                     "bitmap",
                                                     "myCurve",
                                                     "spline",
                                                     "surface",
                                                     "pcurve",
                                                     "nurbsurf",
                                                     "light",
                                                     "volume",
                                                     "pnode",
                                                     "ppoint",
                                                     "pline",
                                                     "pcircle",
                                                     "pcons",
                                                     "ballon",
                                                     "supGDT",
                                                     "gdt",
                                                     "label",
                                                     "getinfo",
                                                     "rect",
                                                     "poly",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "owner",
                                                     "",
                                                     "",
                                                     "",
                                                     "pict"};

// Copies the four bytes out, so the offset need not be aligned, and swaps them from the file's
// byte order. There is no bounds check: the caller must have made sure that the header is whole.
bool ReadHeaderWord(const uint8_t* header, int offset, uint32_t* value) {
    uint32_t raw;
    std::memcpy(&raw, header + offset, 4);
    *value = Legacy_SwapBytes(raw);
    return true;
}

// The counterpart of ReadHeaderWord; both must swap the same way for a written file to open again.
void PutWord(uint8_t* header, int offset, uint32_t value) {
    const uint32_t raw = Legacy_SwapBytes(value);
    std::memcpy(header + offset, &raw, 4);
}

// Header offsets of the six sections by section code 1..6.
int SectionHeaderOffset(int code) {
    // The first three words are the magic, the format version and the start of the records, so
    // section 1 has its offset at byte 12 and section 6 at byte 32.
    return 8 + 4 * code;
}

// Takes over the stream and hands it to the caller only when everything has been read. On a
// refusal it is destroyed on return, *out stays as the caller set it, and the short reason is all
// that is left.
int OpenReading(std::unique_ptr<LegacyStream>* out, std::unique_ptr<LegacyStream> s, std::string* reason,
                const std::function<void(LegacyStream&)>& prepare = {}) {
    auto refuse = [&](const char* why) {
        if (reason != nullptr)
            *reason = why;
        return 0;
    };
    LegacyStream& stream = *s;
    // The cursor points into the stream's own bytes, so those must not be resized while reading
    // goes on.
    stream.in = LegacyCursor{stream.bytes.data(), stream.bytes.size(), 0, false};
    if (stream.bytes.size() < static_cast<size_t>(LEGACY_HEADER_SIZE))
        return refuse("short header");
    const uint8_t* header = stream.bytes.data();
    uint32_t magic = 0;
    uint32_t version = 0;
    ReadHeaderWord(header, 0, &magic);
    // The low four bits are not part of the magic; they are kept as the flavour.
    if ((magic & ~0xFu) != LEGACY_MAGIC)
        return refuse("magic");
    stream.flavour = static_cast<uint8_t>(magic & 0xF);
    ReadHeaderWord(header, 4, &version);
    stream.formatVersion = static_cast<int32_t>(version);
    // The signed test also refuses words from 0x80000000 up, which turn negative in the cast.
    if (stream.formatVersion > LEGACY_READ_MAX_VERSION || stream.formatVersion < 0)
        return refuse("version");
    // Set before any section is read, because Legacy_ReadName and LegacyStream_ClassVersion choose
    // their direction by the mode.
    stream.mode = 'r';
    // Runs before the sections, which gives the caller the chance to register field codes and
    // callbacks that the symbol section needs.
    if (prepare)
        prepare(stream);
    LegacySection_RunAll(stream, LEGACY_SECTION_PREPARE_READ);
    // The dictionary and the record-length table first, so that every later
    // section and the object stream can rely on them.
    for (int code : {1, 5, 2, 3, 4, 6}) {
        uint32_t offset = 0;
        ReadHeaderWord(header, SectionHeaderOffset(code), &offset);
        // A zero offset means that the file does not have this section; it is passed over without
        // an error.
        if (offset == 0)
            continue;
        if (offset > stream.bytes.size())
            return refuse("truncated");
        // Each section starts at its own offset and is bounded by the end of the file, whatever
        // the section before it consumed.
        stream.in.limit = stream.bytes.size();
        stream.in.pos = offset;
        LegacySection_Run(stream, code, LEGACY_SECTION_READ);
        // An overrun is turned into a failure here. If the section already failed with a closer
        // reason, Fail keeps that one.
        if (stream.failed || stream.in.overrun) {
            stream.Fail("section " + std::to_string(code) + " is damaged");
            return refuse("damaged");
        }
    }
    uint32_t start = 0;
    ReadHeaderWord(header, 8, &start);
    // The records may not begin inside the header or past the end. Starting exactly at the end is
    // accepted, and the first LegacyStream_ReadRecord then reports the missing header.
    if (start < static_cast<uint32_t>(LEGACY_HEADER_SIZE) || start > stream.bytes.size())
        return refuse("truncated");
    stream.in.limit = stream.bytes.size();
    // Leaves the cursor on the first record header, ready for LegacyStream_ReadRecord.
    stream.in.pos = start;
    *out = std::move(s);
    return 1;
}

}  // namespace

// Numbers outside the table give an empty string instead of a null pointer, so the result can go
// straight into a std::string.
const char* Legacy_ClassName(int classNumber) {
    return classNumber >= 0 && classNumber < LEGACY_CLASS_COUNT ? kClassNames[classNumber] : "";
}

// Compares at most eight characters and returns the first match, so a name cut to "arclendi" still
// finds "arclendimen". Shorter names must match in full: "arc" does not match "arc3pt".
int16_t Legacy_ClassOfName(const std::string& name) {
    for (int i = 0; i < LEGACY_CLASS_COUNT; ++i) {
        // Unused numbers have empty names and are skipped, since an empty input would otherwise
        // match them.
        if (kClassNames[i][0] != '\0' && std::strncmp(name.c_str(), kClassNames[i], 8) == 0)
            return static_cast<int16_t>(i);
    }
    // Zero doubles as "unknown", and records of class 0 are not dispatched when reading.
    return 0;
}

// Only the first reason is kept, so callers may add a general message after a precise one without
// losing it.
void LegacyStream::Fail(const std::string& reason) {
    if (!failed) {
        failed = true;
        error = reason;
    }
}

// Bytes go straight to the output outside a record and into the buffer of the innermost open
// record otherwise. Nothing of a record reaches the output until LegacyStream_EndRecord knows the
// length of its first chunk.
void LegacyStream::Emit(const uint8_t* data, size_t size) {
    if (depth == 0) {
        out.insert(out.end(), data, data + size);
        return;
    }
    // A record's content is split into chunks of at most 32 512 bytes; each
    // chunk adds its length to the record's entry of the length table.
    while (size > 0) {
        std::vector<uint8_t>& buffer = levels[depth - 1].buffer;
        // A buffer may become exactly full here; it is flushed only when more bytes come.
        if (buffer.size() + size <= LEGACY_RECORD_CHUNK) {
            buffer.insert(buffer.end(), data, data + size);
            return;
        }
        // With 32 000 bytes buffered and 1 000 to add, 512 fill the chunk, the chunk is ended
        // without closing the record, and the loop puts the other 488 into the emptied buffer.
        const size_t room = LEGACY_RECORD_CHUNK - buffer.size();
        buffer.insert(buffer.end(), data, data + room);
        data += room;
        size -= room;
        LegacyStream_EndRecord(*this, false);
    }
}

int LegacyStream_OpenBuffer(std::unique_ptr<LegacyStream>* out, const uint8_t* data, size_t size,
                            int32_t modeWord, std::string* reason,
                            const std::function<void(LegacyStream&)>& prepare) {
    *out = nullptr;
    // The two top bits of the mode's low byte give the direction, and a buffer can only be read.
    // Null data is accepted with size 0 and then refused as a short header.
    if ((modeWord & 0xC0) != LEGACY_MODE_READ || (data == nullptr && size != 0))
        return 0;
    auto s = std::make_unique<LegacyStream>();
    s->modeWord = modeWord;
    s->mode = static_cast<char>(modeWord & 0xFF);
    // The bytes are copied, so the caller may release its buffer after the call.
    if (size != 0)
        s->bytes.assign(data, data + size);
    return OpenReading(out, std::move(s), reason, prepare);
}

// Reading loads the whole file into memory and goes on as for a buffer, without a prepare hook.
// Writing touches no file here: all output collects in memory until LegacyStream_Close.
int LegacyStream_Open(std::unique_ptr<LegacyStream>* out, const std::string& path, int32_t modeWord,
                      std::string* reason) {
    *out = nullptr;
    if (path.empty())
        return 0;
    auto s = std::make_unique<LegacyStream>();
    s->modeWord = modeWord;
    s->mode = static_cast<char>(modeWord & 0xFF);
    s->path = path;
    if ((modeWord & 0xC0) == LEGACY_MODE_WRITE) {
        s->formatVersion = LEGACY_WRITE_VERSION;
        // Room for the header is reserved at once, so the size of out is at any time the true file
        // offset of the next byte. LegacyStream_Finish fills it in.
        s->out.assign(LEGACY_HEADER_SIZE, 0);
        s->mode = 'w';
        LegacySection_RunAll(*s, LEGACY_SECTION_PREPARE_WRITE);
        *out = std::move(s);
        return 1;
    }
    if ((modeWord & 0xC0) != LEGACY_MODE_READ)
        return 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (reason != nullptr)
            *reason = "open";
        return 0;
    }
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        s->bytes.insert(s->bytes.end(), chunk, chunk + got);
    // fread returns 0 at the end of the file and on an error alike, and the difference must be
    // asked for before the file is closed.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        if (reason != nullptr)
            *reason = "open";
        return 0;
    }
    return OpenReading(out, std::move(s), reason);
}

// Completes the bytes in memory: open records, end mark, sections, and last the header that points
// to them.
void LegacyStream_Finish(LegacyStream& stream) {
    if (stream.mode != 'w')
        return;
    // Records still open are closed from the inside out. At depth 0 all further output goes
    // directly to out, which the offsets taken below rely on.
    while (stream.depth > 0)
        LegacyStream_EndRecord(stream, true);
    // A negative type in place of a record header ends the object stream; LegacyStream_ReadRecord
    // stops on it without failing.
    int32_t end = -1;
    LegacyStream_Fields(stream, "ii", {end, end});
    uint32_t offsets[7] = {};
    // The dictionary goes last, since writing the other sections can add classes to it. The reader
    // finds sections by offset, so it is free to take them in a different order.
    for (int code : {6, 4, 3, 2, 5, 1}) {
        offsets[code] = static_cast<uint32_t>(stream.out.size());
        LegacySection_Run(stream, code, LEGACY_SECTION_WRITE);
    }
    // Taken only after the last section is out, because appending to out may move its storage.
    uint8_t* header = stream.out.data();
    std::memset(header, 0, LEGACY_HEADER_SIZE);
    // Format versions below 3 are marked with all four flavour bits set.
    PutWord(header, 0, stream.formatVersion < 3 ? (LEGACY_MAGIC | 0xF) : LEGACY_MAGIC);
    // The version is stored this late because a record split into chunks may have raised it to 2
    // on the way.
    PutWord(header, 4, static_cast<uint32_t>(stream.formatVersion));
    PutWord(header, 8, LEGACY_HEADER_SIZE);
    for (int code = 1; code <= 6; ++code)
        PutWord(header, SectionHeaderOffset(code), offsets[code]);
    LegacySection_RunAll(stream, LEGACY_SECTION_RELEASE_WRITE);
    // Makes a second call return at once, and LegacyStream_Close then no longer writes the file.
    stream.mode = 0;
}

// The stream is released in every case, also when writing fails, and the pointer is null
// afterwards. A null stream gives 0.
int LegacyStream_Close(std::unique_ptr<LegacyStream>& stream) {
    if (!stream)
        return 0;
    int result = 1;
    if (stream->mode == 'w') {
        LegacyStream_Finish(*stream);
        // Written beside the target and renamed over it, so a failed write
        // never leaves a partial file under the name.
        if (!FILE_WriteReplacing(stream->path, stream->out.data(), stream->out.size()))
            result = 0;
    } else {
        // Streams that were read get their release calls here; for written ones
        // LegacyStream_Finish has made them already.
        LegacySection_RunAll(*stream, LEGACY_SECTION_RELEASE_READ);
    }
    stream.reset();
    return result;
}

// Opens a level and writes nothing yet, as the header needs a length that is not known. Until the
// matching LegacyStream_EndRecord, every field goes into this level's buffer, and records may be
// nested.
int32_t LegacyStream_BeginRecord(LegacyStream& stream, int16_t classNumber) {
    // The type number is the class's place in the dictionary, which gets a new entry on first use.
    const int32_t type = LegacyStream_ClassIndex(stream, classNumber, true);
    // Levels are never removed, only reused, so a buffer keeps its allocation for later records of
    // the same depth.
    if (static_cast<size_t>(stream.depth) == stream.levels.size())
        stream.levels.emplace_back();
    LegacyStream::Level& level = stream.levels[stream.depth];
    level.buffer.clear();
    level.type = type;
    // Zero means that no chunk of this record has been flushed yet.
    level.tableIndex = 0;
    ++stream.depth;
    return 0;
}

// Hands the buffered content to the enclosing level, or to the output at depth 0. With final false
// it flushes one full chunk and leaves the record open. It returns the bytes written, header
// included.
int32_t LegacyStream_EndRecord(LegacyStream& stream, bool final) {
    if (stream.depth == 0) {
        stream.Fail("a record ended that was not begun");
        return -1;
    }
    const int index = stream.depth - 1;
    --stream.depth;  // the header and the content go to the enclosing level
    std::vector<uint8_t> content;
    // The content is taken out of the level before anything is emitted, which leaves the level's
    // own buffer empty.
    content.swap(stream.levels[index].buffer);
    int32_t written = 0;
    LegacyStream::Level& level = stream.levels[index];
    const int32_t length = static_cast<int32_t>(content.size());
    // The header is written once, with the first chunk. A record of 70 000 bytes goes out as one
    // header and chunks of 32 512, 32 512 and 4 976 bytes.
    if (level.tableIndex == 0) {
        int32_t lengthValue = length;
        if (!final) {
            // The full length is still unknown when the first chunk leaves, so the header gets an
            // index into stream.lengths instead, marked with LEGACY_BIG_RECORD. The entry starts
            // at 0 and grows with each chunk.
            level.tableIndex = static_cast<int32_t>(stream.lengths.size());
            stream.lengths.push_back(0);
            // Split records raise the format version to at least 2.
            if (stream.formatVersion < 2)
                stream.formatVersion = 2;
            lengthValue = level.tableIndex | LEGACY_BIG_RECORD;
        }
        int32_t type = level.type;
        written += LegacyStream_Fields(stream, "il", {type, lengthValue});
    }
    // The last chunk is counted here too, so the entry ends as the sum of all chunks, 70 000 in
    // the example above.
    if (stream.levels[index].tableIndex != 0)
        stream.lengths[stream.levels[index].tableIndex] += length;
    stream.Emit(content.data(), content.size());
    written += length;
    content.clear();
    stream.levels[index].buffer.swap(content);  // keeps the allocation for the next record
    // Closing resets the index for the next record at this level. After a mere flush the depth is
    // restored, so further fields land in the same record.
    if (final)
        stream.levels[index].tableIndex = 0;
    else
        ++stream.depth;
    return written;
}

// Resolves the length word of a record header: a plain value is the length itself, a marked one
// names an entry of the length table. Negative words come back unchanged, and
// LegacyStream_ReadRecord refuses them.
int32_t LegacyStream_RecordLength(const LegacyStream& stream, int32_t lengthValue) {
    if ((lengthValue & LEGACY_BIG_RECORD) == 0 || lengthValue < 0)
        return lengthValue;
    const int32_t index = lengthValue & ~LEGACY_BIG_RECORD;
    // Index 0 is reserved and an index past the table has no entry; both fall back to the low 16
    // bits of the word.
    if (index > 0 && static_cast<size_t>(index) < stream.lengths.size())
        return stream.lengths[index];
    return lengthValue & 0xFFFF;
}

// Reads one header, lets the dispatch callback read the content, and leaves the cursor behind the
// record. It writes *status only at the end mark or on failure, so the caller must set it
// beforehand. A result of 0 with the status untouched is a record that was stepped over.
int16_t LegacyStream_ReadRecord(LegacyStream& stream, int32_t* status) {
    int32_t type = 0;
    int32_t lengthValue = 0;
    if (stream.failed) {
        *status = -1;
        return 0;
    }
    LegacyStream_Fields(stream, "il", {type, lengthValue});
    if (stream.failed || stream.in.overrun) {
        stream.Fail("a record header runs past the end of its record or file");
        *status = -1;
        return 0;
    }
    // The end mark gives status -1 but does not set failed, which is how a caller tells the end
    // from damage.
    if (type < 0) {
        *status = -1;
        return 0;
    }
    const int32_t length = LegacyStream_RecordLength(stream, lengthValue);
    // Remaining() counts up to the current limit, so a nested record is checked against the record
    // around it and not against the whole file.
    if (length < 0 || static_cast<size_t>(length) > stream.in.Remaining()) {
        stream.Fail("a record is longer than the bytes that hold it");
        *status = -1;
        return 0;
    }
    // The type was found not to be negative above, so the cast is exact and the index below stays
    // inside the dictionary.
    if (static_cast<size_t>(type) >= stream.classes.size()) {
        stream.Fail("a record names a class beyond the class dictionary");
        *status = -1;
        return 0;
    }
    const size_t end = stream.in.pos + static_cast<size_t>(length);
    // Kept in a local variable, so handlers may call this function again for nested records and
    // each call restores its own limit.
    const size_t outer = stream.in.limit;
    const int16_t classNumber = stream.classes[type].classNumber;
    // With the limit at the record's end, a handler that asks for too much raises an overrun
    // instead of reading the next record.
    stream.in.limit = end;
    if (classNumber != 0 && stream.dispatch)
        stream.dispatch(stream, classNumber);
    if (stream.in.overrun)
        stream.Fail(std::string("a record of class \"") + Legacy_ClassName(classNumber) +
                    "\" holds more than its length");
    stream.in.limit = outer;
    // The position is set from the length and not from what the handler consumed, so unread
    // trailing fields and records of unknown classes are skipped.
    stream.in.pos = end;
    if (stream.failed) {
        *status = -1;
        return 0;
    }
    return classNumber;
}

// Returns the first entry with this class number. Entries are appended at the end, so an index
// already written into a record header stays right.
int32_t LegacyStream_ClassIndex(LegacyStream& stream, int16_t classNumber, bool add) {
    for (size_t i = 0; i < stream.classes.size(); ++i)
        if (stream.classes[i].classNumber == classNumber)
            return static_cast<int32_t>(i);
    if (!add)
        return -1;
    stream.classes.push_back({classNumber, 0, false});
    return static_cast<int32_t>(stream.classes.size() - 1);
}

// When writing, asking for a version can also fix it: an entry still at 0 takes the caller's
// default, and a missing class is added with it. When reading, the file's value is returned and
// the dictionary is not changed.
int16_t LegacyStream_ClassVersion(LegacyStream& stream, int16_t classNumber, int16_t defaultVersion) {
    const int32_t found = LegacyStream_ClassIndex(stream, classNumber, false);
    if (found >= 0) {
        LegacyClassEntry& entry = stream.classes[found];
        // A class entered by its first record gets its default from the
        // layout that writes it.
        if (stream.mode == 'w' && entry.version == 0 && !entry.pinned)
            entry.version = defaultVersion;
        return entry.version;
    }
    if (stream.mode != 'w')
        return 0;  // a class the file does not name: version 0
    stream.classes.push_back({classNumber, defaultVersion, false});
    return defaultVersion;
}

// Pinning makes the choice final: even a version set to 0 is then not replaced by the default in
// LegacyStream_ClassVersion.
void LegacyStream_SetClassVersion(LegacyStream& stream, int16_t classNumber, int16_t version) {
    const int32_t index = LegacyStream_ClassIndex(stream, classNumber, true);
    stream.classes[index].version = version;
    stream.classes[index].pinned = true;
}

// Handlers are kept per stream; one for "G" must be in place before the symbol section is read, or
// the library is skipped.
void Legacy_RegisterFieldCode(LegacyStream& stream, char code, LegacyFieldHandler handler) {
    stream.extensions.emplace_back(code, std::move(handler));
}

// A file that does not name the file class counts as version 0; a stream being written gets 12
// unless another version was set.
int16_t Legacy_FileVersion(LegacyStream& stream) {
    return LegacyStream_ClassVersion(stream, LEGACY_CLASS_FILE, 12);
}

// Works in both directions, by the stream's mode. From file version 10 on a name is a string
// field; before that it is a fixed block of 64 bytes.
void Legacy_ReadName(std::string* name, LegacyStream& stream) {
    if (Legacy_FileVersion(stream) >= 10) {
        LegacyStream_Fields(stream, "S", {*name});
        return;
    }
    // Zeroed first, so that a shorter name is padded with zeros when written. A longer one is cut
    // to 64 bytes.
    uint8_t field[64] = {};
    if (stream.mode == 'w')
        std::memcpy(field, name->data(), name->size() < 64 ? name->size() : 64);
    LegacyStream_Fields(stream, "64c", {LegacyField(field, 64)});
    if (stream.mode == 'r') {
        // A name that fills all 64 bytes has no terminator, so the search is bounded by the block
        // as well as by the first zero.
        size_t n = 0;
        while (n < 64 && field[n] != 0)
            ++n;
        name->assign(reinterpret_cast<const char*>(field), n);
    }
}
