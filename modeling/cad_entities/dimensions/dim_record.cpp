// The dimension's record in the native document: one length-prefixed block
// after the common header, in record versions 1 to 13. The writer picks the
// version from the save generation (2, 4, 5, 7, 8, 10 or 12); older records
// keep the tolerance mode (up to 8) and the units (up to 6) in an older
// numbering and the lower tolerance (up to 8) as a magnitude, converted both
// ways. In order: version; the five spacing lengths; tolerance mode;
// precisions; placement; the four zero flags; units; arrow type; leader,
// arrow height and length, tolerance text size, upper and lower tolerance;
// the three line flags; the plane; font id, style and height; from version 3
// the piece count (55; versions 1 and 2 have 7 slots without a count); per
// slot a hex mark and, when non-zero, the piece as a whole text entity;
// from 4 the standard's name; from 2 AutoText; from 5 DimFlags (and a
// frame's own block); from 6 layout points G0, G4, G1, G5, G2, G6, G3, G7,
// the edge ids and attachment codes (shorts in 6) and the curve parameters;
// from 8 the two edge references; from 10 the marker style (not in
// documents 8.0 to 8.09); from 12 whether a leader is shown.
//
// The reader works on locals and changes the dimension only when the whole
// record was read: a record it cannot take (an unknown version, a piece
// count above 55, a piece that does not read, data past its block, a
// frame, whose block only the frame itself can read) is reported, stepped
// over by its length and declined, so the document keeps it as it was.
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/fio_packed.h"
#include "modeling/base/fio_state.h"
#include "modeling/base/fio_text.h"
#include "modeling/base/msglog.h"
#include "modeling/base/nativetag.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"

namespace {

constexpr int16_t kOldestVersion = 1;
constexpr int16_t kNewestVersion = 13;
// Records of versions 1 and 2 hold seven piece slots and no count.
constexpr int kOldPieceCount = 7;

int16_t RecordVersionFor(int generation) {
    if (generation <= 1)
        return 2;
    if (generation <= 3)
        return 4;
    if (generation == 4)
        return 5;
    if (generation == 5)
        return 7;
    if (generation <= 7)
        return 8;
    if (generation == 8)
        return 10;
    return 12;
}

int16_t ToleranceModeFromOld(int16_t old) {
    switch (old) {
        case 1:
        case 2:
        case 11:
        case 12:
            return old;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return static_cast<int16_t>(old + 1);
        default:
            return 1;
    }
}

int16_t ToleranceModeToOld(int16_t mode) {
    switch (mode) {
        case 2:
        case 11:
        case 12:
            return mode;
        case 13:
            return 3;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            return static_cast<int16_t>(mode - 1);
        default:
            return 1;
    }
}

int16_t UnitsFromOld(int16_t old) {
    switch (old) {
        case -9:
            return 6;
        case -8:
            return 5;
        case -7:
            return 4;
        case -5:
            return 2;
        case -2:
            return 3;
        default:
            return old < 0 ? 1 : -1;
    }
}

int16_t UnitsToOld(int16_t units) {
    switch (units) {
        case 1:
            return -4;
        case 2:
            return -5;
        case 3:
            return -2;
        case 4:
            return -7;
        case 5:
            return -8;
        case 6:
            return -9;
        default:
            return 0;
    }
}

// Old records keep the lower deviation as a magnitude.
double LowerToleranceToOld(const DimStyleRecord& r) {
    const int16_t mode = r.ToleranceMode;
    if (mode >= 1 && mode <= 13 && mode != 4 && r.UpperTolerance >= 0.0 && r.LowerTolerance <= 0.0)
        return -r.LowerTolerance;
    return r.LowerTolerance;
}

void LowerToleranceFromOld(DimStyleRecord* r) {
    const int16_t mode = r->ToleranceMode;
    const bool signedMode = mode == 1 || mode == 2 || (mode >= 5 && mode <= 12);
    if (signedMode && r->UpperTolerance >= 0.0 && r->LowerTolerance >= 0.0)
        r->LowerTolerance = -r->LowerTolerance;
}

// The name the record carries for its standard: its own for a standard the
// list does not hold, else the list's entry of the code. Without a list (a
// program that has not built one), a built-in code still goes by its name.
std::string StandardNameOf(const DimStyleRecord& r) {
    if (r.StandardCode == DIM_STD_UNLISTED)
        return r.Name;
    if (const DimStdDefs* list = dim_Standards()) {
        const DimStdEntry* entry = list->FindByCode(r.StandardCode, nullptr);
        return entry != nullptr ? entry->Record.Name : "";
    }
    const char* builtin = dim_BuiltinStandardSection(r.StandardCode);
    return builtin != nullptr ? builtin : r.Name;
}

uint16_t StandardCodeOf(const char* name) {
    if (name[0] == '\0')
        return DIM_STD_NONE;
    if (const DimStdDefs* list = dim_Standards()) {
        const DimStdEntry* entry = list->FindByName(name, nullptr);
        return entry != nullptr ? entry->Record.StandardCode : DIM_STD_UNLISTED;
    }
    for (uint16_t code = 1; code <= DIM_STD_BUILTIN_LAST; ++code)
        if (STR_EqualNoCase(dim_BuiltinStandardSection(code), name, -1))
            return code;
    return DIM_STD_UNLISTED;
}

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

// Documents of 8.0 to 8.09 carry records of versions 10 and 12 without the
// marker style.
bool RecordHasMarkerStyle(int16_t version, double document) {
    if (document < 1.0 || document > 1000.0)
        return true;
    return version >= 10 && document > 6.140001 && !(document >= 8.0 && document <= 8.090001);
}

// The record's fixed-width fields go to the stream one by one in the text
// encoding and, in binary, are laid out in runs and written at once
// (fio_packed.h); each run's field order is written once, below, over either.
struct StreamFields {
    FILE* stream;
    signed char mode;
    void Char(unsigned char v) { FIO_WriteChar(stream, mode, v); }
    void Short(int16_t v) { FIO_WriteShort(stream, mode, v); }
    void Long(int32_t v) { FIO_WriteLong(stream, mode, v); }
    void Hex(uint32_t v) { FIO_WriteHex(stream, mode, v); }
    void Double(double v) { FIO_WriteDouble(stream, mode, v); }
};

struct StreamSource {
    FILE* stream;
    signed char mode;
    unsigned char Char() { return FIO_ReadChar(stream, mode); }
    int16_t Short() { return FIO_ReadShort(stream, mode); }
    int32_t Long() { return FIO_ReadLong(stream, mode); }
    uint32_t Hex() { return FIO_ReadHex(stream, mode); }
    double Double() { return FIO_ReadDouble(stream, mode); }
};

bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

template <typename Out>
void PutPoint(Out& out, const Pt3D& p) {
    out.Double(p.x);
    out.Double(p.y);
    out.Double(p.z);
}

template <typename In>
Pt3D TakePoint(In& in) {
    const double x = in.Double();
    const double y = in.Double();
    const double z = in.Double();
    return Pt3D(x, y, z);
}

// The style, from the spacing lengths to the font height, in version v's
// numbering.
template <typename Out>
void PutStyle(Out& out, const DimStyleRecord& r, int16_t v) {
    out.Double(r.ExtensionOver);
    out.Double(r.ExtensionGap);
    out.Double(r.TextOffset);
    out.Double(r.NextOffset);
    out.Double(r.FirstOffset);
    out.Short(v <= 8 ? ToleranceModeToOld(r.ToleranceMode) : r.ToleranceMode);
    out.Short(r.Precision);
    out.Short(r.TolPrecision);
    out.Char(r.TextPlacement);
    out.Char(static_cast<unsigned char>(r.DimLeadingZeros));
    out.Char(static_cast<unsigned char>(r.DimTrailingZeros));
    out.Char(static_cast<unsigned char>(r.TolLeadingZeros));
    out.Char(static_cast<unsigned char>(r.TolTrailingZeros));
    out.Short(v <= 6 ? UnitsToOld(r.Units) : r.Units);
    out.Short(static_cast<int16_t>(r.ArrowType));
    out.Double(r.ArrowLeader);
    out.Double(r.ArrowHeight);
    out.Double(r.ArrowLength);
    out.Double(r.TolTextSizePct);
    out.Double(r.UpperTolerance);
    out.Double(v <= 8 ? LowerToleranceToOld(r) : r.LowerTolerance);
    out.Char(static_cast<unsigned char>(r.DimLineInside));
    out.Char(static_cast<unsigned char>(r.WitnessStart));
    out.Char(static_cast<unsigned char>(r.WitnessEnd));
    PutPoint(out, r.PlaneX);
    PutPoint(out, r.PlaneY);
    PutPoint(out, r.PlaneNormal);
    out.Short(r.FontIndex);
    out.Char(r.FontStyle);
    out.Double(r.FontHeight);
}

// The version, the style and (from version 3) the piece count.
template <typename Out>
void PutRecordHead(Out& out, const DimStyleRecord& r, int16_t v) {
    out.Short(v);
    PutStyle(out, r, v);
    if (v >= 3)
        out.Short(DIM_PIECE_COUNT);
}

// The style as PutStyle wrote it, converted from version v's numbering.
template <typename In>
void TakeStyle(In& in, DimStyleRecord* r, int16_t v) {
    r->ExtensionOver = in.Double();
    r->ExtensionGap = in.Double();
    r->TextOffset = in.Double();
    r->NextOffset = in.Double();
    r->FirstOffset = in.Double();
    const int16_t toleranceMode = in.Short();
    r->ToleranceMode = v <= 8 ? ToleranceModeFromOld(toleranceMode) : toleranceMode;
    r->Precision = in.Short();
    r->TolPrecision = in.Short();
    r->TextPlacement = in.Char();
    r->DimLeadingZeros = in.Char();
    r->DimTrailingZeros = in.Char();
    r->TolLeadingZeros = in.Char();
    r->TolTrailingZeros = in.Char();
    const int16_t units = in.Short();
    r->Units = v <= 6 ? UnitsFromOld(units) : units;
    r->ArrowType = static_cast<uint16_t>(in.Short());
    r->ArrowLeader = in.Double();
    r->ArrowHeight = in.Double();
    r->ArrowLength = in.Double();
    r->TolTextSizePct = in.Double();
    r->UpperTolerance = in.Double();
    r->LowerTolerance = in.Double();
    r->DimLineInside = in.Char();
    r->WitnessStart = in.Char();
    r->WitnessEnd = in.Char();
    r->PlaneX = TakePoint(in);
    r->PlaneY = TakePoint(in);
    r->PlaneNormal = TakePoint(in);
    r->FontIndex = in.Short();
    r->FontStyle = in.Char();
    r->FontHeight = in.Double();
}

// Where the dimension stands (from version 6): G0, G4, G1, G5, G2, G6, G3,
// G7, the edge ids and attachment codes (shorts in version 6), the curve
// parameters; from version 8 whether each edge reference follows.
struct Placement {
    std::array<Pt3D, 10> layout{};
    std::array<int32_t, 2> edgeIds{}, curveIndex{};
    std::array<double, 2> curveParam{};
    bool edgeRefs[2] = {false, false};
};

constexpr int kSavedLayoutOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};

template <typename Out>
void PutPlacement(Out& out, const Placement& p, int16_t v) {
    for (int g : kSavedLayoutOrder)
        PutPoint(out, p.layout[static_cast<std::size_t>(g)]);
    for (int32_t value : {p.edgeIds[0], p.edgeIds[1], p.curveIndex[0], p.curveIndex[1]}) {
        if (v == 6)
            out.Short(static_cast<int16_t>(value));
        else
            out.Long(value);
    }
    out.Double(p.curveParam[0]);
    out.Double(p.curveParam[1]);
    if (v >= 8) {
        out.Hex(p.edgeRefs[0] ? 1u : 0u);
        out.Hex(p.edgeRefs[1] ? 1u : 0u);
    }
}

template <typename In>
void TakePlacement(In& in, Placement* p, int16_t v) {
    for (int g : kSavedLayoutOrder)
        p->layout[static_cast<std::size_t>(g)] = TakePoint(in);
    for (int32_t* value : {&p->edgeIds[0], &p->edgeIds[1], &p->curveIndex[0], &p->curveIndex[1]})
        *value = v == 6 ? in.Short() : in.Long();
    p->curveParam[0] = in.Double();
    p->curveParam[1] = in.Double();
    if (v >= 8) {
        p->edgeRefs[0] = in.Hex() != 0;
        p->edgeRefs[1] = in.Hex() != 0;
    }
}

// What the record writes besides the fixed-width fields: runs of empty piece
// marks, the standard's name, a flag; and Sync, after which the stream is
// where the fields given so far end.
//
// In the text encoding every field goes to the stream as it comes. Most piece
// slots are empty, and a run of empty marks is one write of the same bytes:
// each mark's eight zero digits and the separator after a value (a blank
// inside a record, a line end outside one); the other field modes write
// mark by mark.
class RecordFields : public StreamFields {
  public:
    RecordFields(FILE* file, signed char fieldMode) : StreamFields{file, fieldMode} {
        text_ = mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT;
        if (text_) {
            const auto marksWith = [](const char* separator) {
                std::string marks;
                for (int i = 0; i < DIM_PIECE_COUNT; ++i)
                    marks.append("00000000").append(separator);
                return marks;
            };
            static const std::string kInRecord = marksWith(" ");
            static const std::string kOnLines = marksWith("\r\n");
            marks_ = FIO_GetRecordLevel(stream) > 0 ? &kInRecord : &kOnLines;
        }
    }
    void EmptyMarks(int count) {
        if (count <= 0)
            return;
        if (text_) {
            const std::size_t each = marks_->size() / DIM_PIECE_COUNT;
            FIO_TextPut(stream, marks_->data(), each * static_cast<std::size_t>(count));
        } else {
            for (int k = 0; k < count; ++k)
                FIO_WriteHex(stream, mode, 0u);
        }
    }
    void String(const std::string& text) { FIO_WriteStdString(stream, mode, text); }
    void Bool(bool value) { FIO_WriteBool(stream, mode, value); }
    void Sync() {}

  private:
    bool text_ = false;
    const std::string* marks_ = nullptr;
};

// In binary the fields are laid out in runs (fio_packed.h) and go to the
// stream at each Sync: a record is a handful of writes, not one a field. The
// bytes are those of the field calls: an empty mark is four zero bytes, a
// name its length as a Short, its bytes and a zero, a flag 'T' or 'F'.
class RecordRuns {
  public:
    RecordRuns(FILE* file, signed char fieldMode) : stream_(file), mode_(fieldMode), out_(file) {}
    void Char(unsigned char value) { out_.Char(value); }
    void Short(int16_t value) { out_.Short(value); }
    void Long(int32_t value) { out_.Long(value); }
    void Hex(uint32_t value) { out_.Hex(value); }
    void Double(double value) { out_.Double(value); }
    void EmptyMarks(int count) {
        if (count > 0)
            out_.Zeros(4 * static_cast<std::size_t>(count));
    }
    void String(const std::string& text) {
        if (text.size() > FIO_MAX_STRING) {
            // Refused by the stream, which records why.
            out_.Flush();
            FIO_WriteStdString(stream_, mode_, text);
            return;
        }
        out_.Short(static_cast<int16_t>(text.size()));
        if (!text.empty()) {
            out_.Bytes(text.data(), text.size());
            out_.Char(0);
        }
    }
    void Bool(bool value) { out_.Char(value ? 'T' : 'F'); }
    void Sync() { out_.Flush(); }

  private:
    FILE* stream_;
    signed char mode_;
    FIO_PackedWriter out_;
};

// The bytes a run takes in the binary encoding.
template <typename Run>
std::size_t BinarySize(Run run) {
    FIO_PackedSize size;
    run(size);
    return size.Size();
}

// The memory from first to first + bytes is asked for ahead of its use.
void PrefetchBytes(const void* first, std::size_t bytes) {
    const char* at = static_cast<const char*>(first);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(at + offset);
    __builtin_prefetch(at + bytes - 1);
}

}  // namespace

int DimenClass::Write(FILE* stream, signed char mode, int generation) {
    // A save walks the model once, so the record's fields come from memory
    // the caches no longer hold. They are first read after the common header
    // is out: asked for now, they arrive while the header is being written.
    PrefetchBytes(&Style, sizeof Style);
    PrefetchBytes(&LayoutPts,
                  reinterpret_cast<const char*>(&EdgeRefs) - reinterpret_cast<const char*>(&LayoutPts));
    for (const DimPieceStore::Entry& e : pieces_.Slots())
        __builtin_prefetch(e.piece);
    // What the reader would refuse is not written, not even its header: the
    // save fails, naming the dimension, and the document on disk stays as it was.
    if (!ModelValuesInRange()) {
        const std::string message = "The dimension " + std::to_string(GetId()) +
                                    " is not saved: it holds a length or point that is not a number "
                                    "within the model's range.";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return 0;
    }
    return EntData::Write(stream, mode, generation);
}

int DimenClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    if (!SavedInGeneration(generation))
        return ENT_READ_DECLINED;
    const int16_t v = RecordVersionFor(generation);
    const DimStyleRecord& r = Style;
    const long start = FIO_BeginBlock(stream, mode);
    const int slots = v >= 3 ? DIM_PIECE_COUNT : kOldPieceCount;

    // The record in the order it is read, over either sink. out.Sync() comes
    // before anything that writes to the stream itself (the pieces, a frame's
    // block, the edge references).
    const auto record = [&](auto& out) -> bool {
        PutRecordHead(out, r, v);
        // The store holds only the slots in use, in slot order: the empty
        // slots between them are the runs of empty marks.
        int next = 0;
        for (const DimPieceStore::Entry& e : pieces_.Slots()) {
            if (e.slot >= slots)
                break;
            out.EmptyMarks(e.slot - next);
            out.Hex(1u);
            out.Sync();
            if (e.piece->Write(stream, mode, generation) == 0)
                return false;
            next = e.slot + 1;
        }
        out.EmptyMarks(slots - next);
        if (v >= 4)
            out.String(StandardNameOf(r));
        if (v >= 2)
            out.Char(r.AutoText);
        if (v >= 5)
            out.Short(static_cast<int16_t>(r.DimFlags));
        if (v >= 5 && Kind() == DIM_KIND_GDT) {
            out.Sync();
            if (gdt_WriteFrame(*this, stream, mode) != ENT_READ_OK)
                return false;
        }
        if (v >= 6) {
            Placement p;
            p.layout = LayoutPts;
            p.edgeIds = EdgeIds;
            p.curveIndex = CurveIndex;
            p.curveParam = CurveParam;
            p.edgeRefs[0] = EdgeRefs[0] != nullptr;
            p.edgeRefs[1] = EdgeRefs[1] != nullptr;
            PutPlacement(out, p, v);
        }
        if (v >= 8 && (EdgeRefs[0] || EdgeRefs[1])) {
            out.Sync();
            for (const std::unique_ptr<EdgeRef>& edge : EdgeRefs)
                if (edge)
                    edgeref_Write(stream, mode, *edge);
        }
        if (v >= 10)
            out.Short(r.MarkerStyle);
        if (v >= 12)
            out.Bool(r.LeaderPresent != 0);
        out.Sync();
        return true;
    };
    bool written = false;
    if (IsBinary(mode)) {
        RecordRuns out(stream, mode);
        written = record(out);
    } else {
        RecordFields out(stream, mode);
        written = record(out);
    }
    if (!written)
        return 0;
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int DimenClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    const long end = FIO_BlockEnd(stream, head);
    // A record this reader cannot take is named, stepped over by its length
    // and kept by the document as it was.
    const auto decline = [&](const char* why) {
        const std::string message = "The dimension record of entity " + std::to_string(GetId()) +
                                    " (version " + std::to_string(head.version) +
                                    ") is kept as it was: " + why + ".";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        FIO_ClearError(stream);
        if (HasBlocks(mode) && FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, message.c_str());
        return ENT_READ_FAILED;
    };
    const int16_t v = head.version;
    if (v < kOldestVersion || v > kNewestVersion)
        return decline("its version is unknown");
    const auto pastEnd = [&] {
        const long here = std::ftell(stream);
        return here < 0 || (end >= 0 && here > end);
    };

    DimStyleRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    // The applied scale is not saved: a dimension read has none applied.
    r.AppliedScale = 1.0;
    if (IsBinary(mode)) {
        FIO_PackedReader in(stream, BinarySize([&](auto& out) { PutStyle(out, r, v); }));
        TakeStyle(in, &r, v);
    } else {
        StreamSource in{stream, mode};
        TakeStyle(in, &r, v);
    }
    if (FIO_Failed(stream))
        return decline("its style runs past its block");
    // Old records kept no zero flags of their own.
    if (v <= 5)
        r.DimLeadingZeros = r.DimTrailingZeros = r.TolLeadingZeros = r.TolTrailingZeros = 1;
    if (v <= 8)
        LowerToleranceFromOld(&r);

    const int count = v < 3 ? kOldPieceCount : FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream) || count < 0 || count > DIM_PIECE_COUNT)
        return decline(("its piece count " + std::to_string(count) + " is not 0 to 55").c_str());
    DimPieceStore pieces;
    // A mark that does not read gives 0 and leaves the stream failed: the
    // marks after it read as 0 as well, so the check waits for the next piece
    // or the end of the marks.
    for (int i = 0; i < count; ++i) {
        // Most slots are empty: their marks are stepped over as a run.
        if (const int empty = FIO_SkipZeroHexes(stream, mode, count - i); empty > 0) {
            i += empty - 1;
            continue;
        }
        const uint32_t present = FIO_ReadHex(stream, mode);
        if (present == 0)
            continue;
        if (FIO_Failed(stream))
            return decline("its pieces run past its block");
        std::unique_ptr<TextClass> piece(new (std::nothrow) TextClass());
        if (!piece)
            return decline("a piece cannot be made");
        if (piece->Read(stream, mode) != ENT_READ_OK || FIO_Failed(stream))
            return decline(("piece " + std::to_string(i) + " does not read").c_str());
        if (!pieces.Put(i, piece.release()))
            return decline("a piece cannot be made");
    }
    if (FIO_Failed(stream))
        return decline("its pieces run past its block");
    // Pieces that ran into what follows the block are found here, once: the
    // record is then stepped over from its start.
    if (pastEnd())
        return decline("its pieces run past its block");
    if (v >= 4) {
        char name[DIM_STD_NAME_LENGTH + 1] = {};
        FIO_ReadString(stream, mode, name, sizeof name);
        r.SetName(name);
        r.SetStandardCode(StandardCodeOf(name));
    }
    if (v >= 2)
        r.AutoText = FIO_ReadChar(stream, mode);
    if (v >= 5) {
        r.DimFlags = static_cast<uint16_t>(FIO_ReadShort(stream, mode));
        if (r.TextPlacement == DIM_PLACE_HORIZONTAL && (r.DimFlags & DIMFLAG_PIECES_IN_PLANE) == 0)
            for (TextClass* piece : pieces)
                piece->SetSubType(TEXT_HORIZONTAL);
    } else if (r.TextPlacement == DIM_PLACE_HORIZONTAL) {
        // Older records keep no DimFlags: pieces saved in the plane under
        // Horizontal placement set the flag that keeps them there, so that the
        // next save's record does not turn them to face the screen.
        for (const TextClass* piece : pieces)
            if (piece->IsSubType() != TEXT_HORIZONTAL)
                r.DimFlags |= DIMFLAG_PIECES_IN_PLANE;
    }
    // A frame's own block: a damaged one (fields that do not read, texts
    // running past the record) refuses the record.
    std::unique_ptr<GdtFrameRecord> frame;
    if (v >= 5 && Kind() == DIM_KIND_GDT) {
        frame = std::make_unique<GdtFrameRecord>();
        if (frame->Read(stream, mode) != ENT_READ_OK || pastEnd())
            return decline("its feature-control frame block is damaged");
    }
    Placement placement;
    if (v >= 6) {
        if (IsBinary(mode)) {
            FIO_PackedReader in(stream, BinarySize([&](auto& out) { PutPlacement(out, placement, v); }));
            TakePlacement(in, &placement, v);
        } else {
            StreamSource in{stream, mode};
            TakePlacement(in, &placement, v);
        }
    }
    std::array<std::unique_ptr<EdgeRef>, 2> edges;
    if (v >= 8)
        for (std::size_t e = 0; e < 2; ++e)
            if (placement.edgeRefs[e]) {
                edges[e] = std::make_unique<EdgeRef>();
                edgeref_Read(stream, mode, edges[e].get());
            }
    if (RecordHasMarkerStyle(v, FILE_GetReadVersion()))
        r.MarkerStyle = FIO_ReadShort(stream, mode);
    else
        r.MarkerStyle = v < 9 ? 1 : 0;
    if (v >= 12)
        r.LeaderPresent = FIO_ReadBool(stream, mode) ? 1 : 0;
    const long here = FIO_Failed(stream) ? -1 : std::ftell(stream);
    if (here < 0 || (end >= 0 && here > end))
        return decline("its fields run past its block");
    // Whatever a later version adds behind these fields is stepped over.
    if (HasBlocks(mode) && end >= 0 && here < end && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;

    // A kind that cannot be built from so few points is named and kept out;
    // the block has been read through, so the document reads on.
    if (const int needed = dim_KindRoutines(Kind()).minDefPoints; NumDefPts() < needed) {
        const std::string message =
            "The " + dim_GetKindName(Kind()) + " record (kind '" + std::string(1, static_cast<char>(Kind())) +
            "') of entity " + std::to_string(GetId()) + " is kept as it was: it has " +
            std::to_string(NumDefPts()) + " def points, fewer than " + std::to_string(needed) + ".";
        LOGGER_Error(message.c_str(), __FILE__, __LINE__);
        return ENT_READ_DECLINED;
    }
    Style = r;
    pieces_ = std::move(pieces);
    LayoutPts = placement.layout;
    EdgeIds = placement.edgeIds;
    CurveIndex = placement.curveIndex;
    CurveParam = placement.curveParam;
    EdgeRefs = std::move(edges);
    if (Kind() == DIM_KIND_GDT)
        GdtFrame = std::move(frame);
    NeedsLayout = 1;
    return ENT_READ_OK;
}
