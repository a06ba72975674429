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
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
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

}  // namespace

int DimenClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    if (!SavedInGeneration(generation))
        return ENT_READ_DECLINED;
    const int16_t v = RecordVersionFor(generation);
    const DimStyleRecord& r = Style;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, v);
    FIO_WriteDouble(stream, mode, r.ExtensionOver);
    FIO_WriteDouble(stream, mode, r.ExtensionGap);
    FIO_WriteDouble(stream, mode, r.TextOffset);
    FIO_WriteDouble(stream, mode, r.NextOffset);
    FIO_WriteDouble(stream, mode, r.FirstOffset);
    FIO_WriteShort(stream, mode, v <= 8 ? ToleranceModeToOld(r.ToleranceMode) : r.ToleranceMode);
    FIO_WriteShort(stream, mode, r.Precision);
    FIO_WriteShort(stream, mode, r.TolPrecision);
    FIO_WriteChar(stream, mode, r.TextPlacement);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.DimLeadingZeros));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.DimTrailingZeros));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.TolLeadingZeros));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.TolTrailingZeros));
    FIO_WriteShort(stream, mode, v <= 6 ? UnitsToOld(r.Units) : r.Units);
    FIO_WriteShort(stream, mode, static_cast<int16_t>(r.ArrowType));
    FIO_WriteDouble(stream, mode, r.ArrowLeader);
    FIO_WriteDouble(stream, mode, r.ArrowHeight);
    FIO_WriteDouble(stream, mode, r.ArrowLength);
    FIO_WriteDouble(stream, mode, r.TolTextSizePct);
    FIO_WriteDouble(stream, mode, r.UpperTolerance);
    FIO_WriteDouble(stream, mode, v <= 8 ? LowerToleranceToOld(r) : r.LowerTolerance);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.DimLineInside));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.WitnessStart));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(r.WitnessEnd));
    r.PlaneX.Write(stream, mode);
    r.PlaneY.Write(stream, mode);
    r.PlaneNormal.Write(stream, mode);
    FIO_WriteShort(stream, mode, r.FontIndex);
    FIO_WriteChar(stream, mode, r.FontStyle);
    FIO_WriteDouble(stream, mode, r.FontHeight);

    const int slots = v >= 3 ? DIM_PIECE_COUNT : kOldPieceCount;
    if (v >= 3)
        FIO_WriteShort(stream, mode, DIM_PIECE_COUNT);
    // Most slots are empty, and a run of empty marks goes out as one write of
    // the same bytes: in binary four zero bytes a mark, in text the mark's
    // eight zero digits and the separator after a value (a blank inside a
    // record, a line end outside one).
    static constexpr unsigned char kEmptyMarks[4 * DIM_PIECE_COUNT] = {};
    const auto marksWith = [](const char* separator) {
        std::string marks;
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            marks.append("00000000").append(separator);
        return marks;
    };
    static const std::string kEmptyMarksInRecord = marksWith(" ");
    static const std::string kEmptyMarksOnLines = marksWith("\r\n");
    const bool binary = mode == FIO_MODE_BINARY_DOC;
    const bool text = mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT;
    const std::string& textMarks = FIO_GetRecordLevel(stream) > 0 ? kEmptyMarksInRecord : kEmptyMarksOnLines;
    const std::size_t textMarkSize = textMarks.size() / DIM_PIECE_COUNT;
    int emptyRun = 0;
    const auto writeEmptyRun = [&] {
        if (emptyRun == 0)
            return;
        if (binary)
            FIO_BinWrite(stream, kEmptyMarks, 4 * static_cast<std::size_t>(emptyRun));
        else
            FIO_TextPut(stream, textMarks.data(), textMarkSize * static_cast<std::size_t>(emptyRun));
        emptyRun = 0;
    };
    for (int i = 0; i < slots; ++i) {
        TextClass* piece = GetPiece(i);
        if (piece == nullptr && (binary || text)) {
            ++emptyRun;
            continue;
        }
        writeEmptyRun();
        FIO_WriteHex(stream, mode, piece != nullptr ? 1u : 0u);
        if (piece != nullptr && piece->Write(stream, mode, generation) == 0)
            return 0;
    }
    writeEmptyRun();
    if (v >= 4)
        FIO_WriteStdString(stream, mode, StandardNameOf(r));
    if (v >= 2)
        FIO_WriteChar(stream, mode, r.AutoText);
    if (v >= 5)
        FIO_WriteShort(stream, mode, static_cast<int16_t>(r.DimFlags));
    if (v >= 5 && Kind() == DIM_KIND_GDT && gdt_WriteFrame(*this, stream, mode) != ENT_READ_OK)
        return 0;
    if (v >= 6) {
        for (int g : {0, 4, 1, 5, 2, 6, 3, 7})
            LayoutPts[static_cast<std::size_t>(g)].Write(stream, mode);
        for (int32_t value : {EdgeIds[0], EdgeIds[1], CurveIndex[0], CurveIndex[1]}) {
            if (v == 6)
                FIO_WriteShort(stream, mode, static_cast<int16_t>(value));
            else
                FIO_WriteLong(stream, mode, value);
        }
        FIO_WriteDouble(stream, mode, CurveParam[0]);
        FIO_WriteDouble(stream, mode, CurveParam[1]);
    }
    if (v >= 8) {
        FIO_WriteHex(stream, mode, EdgeRefs[0] ? 1u : 0u);
        FIO_WriteHex(stream, mode, EdgeRefs[1] ? 1u : 0u);
        for (const std::unique_ptr<EdgeRef>& edge : EdgeRefs)
            if (edge)
                edgeref_Write(stream, mode, *edge);
    }
    if (v >= 10)
        FIO_WriteShort(stream, mode, r.MarkerStyle);
    if (v >= 12)
        FIO_WriteBool(stream, mode, r.LeaderPresent != 0);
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
    r.ExtensionOver = FIO_ReadDouble(stream, mode);
    r.ExtensionGap = FIO_ReadDouble(stream, mode);
    r.TextOffset = FIO_ReadDouble(stream, mode);
    r.NextOffset = FIO_ReadDouble(stream, mode);
    r.FirstOffset = FIO_ReadDouble(stream, mode);
    const int16_t toleranceMode = FIO_ReadShort(stream, mode);
    r.ToleranceMode = v <= 8 ? ToleranceModeFromOld(toleranceMode) : toleranceMode;
    r.Precision = FIO_ReadShort(stream, mode);
    r.TolPrecision = FIO_ReadShort(stream, mode);
    r.TextPlacement = FIO_ReadChar(stream, mode);
    r.DimLeadingZeros = FIO_ReadChar(stream, mode);
    r.DimTrailingZeros = FIO_ReadChar(stream, mode);
    r.TolLeadingZeros = FIO_ReadChar(stream, mode);
    r.TolTrailingZeros = FIO_ReadChar(stream, mode);
    const int16_t units = FIO_ReadShort(stream, mode);
    r.Units = v <= 6 ? UnitsFromOld(units) : units;
    r.ArrowType = static_cast<uint16_t>(FIO_ReadShort(stream, mode));
    r.ArrowLeader = FIO_ReadDouble(stream, mode);
    r.ArrowHeight = FIO_ReadDouble(stream, mode);
    r.ArrowLength = FIO_ReadDouble(stream, mode);
    r.TolTextSizePct = FIO_ReadDouble(stream, mode);
    r.UpperTolerance = FIO_ReadDouble(stream, mode);
    r.LowerTolerance = FIO_ReadDouble(stream, mode);
    r.DimLineInside = FIO_ReadChar(stream, mode);
    r.WitnessStart = FIO_ReadChar(stream, mode);
    r.WitnessEnd = FIO_ReadChar(stream, mode);
    r.PlaneX.Read(stream, mode);
    r.PlaneY.Read(stream, mode);
    r.PlaneNormal.Read(stream, mode);
    r.FontIndex = FIO_ReadShort(stream, mode);
    r.FontStyle = FIO_ReadChar(stream, mode);
    r.FontHeight = FIO_ReadDouble(stream, mode);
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
    std::array<std::unique_ptr<TextClass>, DIM_PIECE_COUNT> pieces;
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
        pieces[static_cast<std::size_t>(i)] = std::move(piece);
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
            for (std::unique_ptr<TextClass>& piece : pieces)
                if (piece)
                    piece->SetSubType(TEXT_HORIZONTAL);
    }
    // A frame's own block: a damaged one (fields that do not read, texts
    // running past the record) refuses the record.
    std::unique_ptr<GdtFrameRecord> frame;
    if (v >= 5 && Kind() == DIM_KIND_GDT) {
        frame = std::make_unique<GdtFrameRecord>();
        if (frame->Read(stream, mode) != ENT_READ_OK || pastEnd())
            return decline("its feature-control frame block is damaged");
    }
    std::array<Pt3D, 10> layout{};
    std::array<int32_t, 2> edgeIds{}, curveIndex{};
    std::array<double, 2> curveParam{};
    if (v >= 6) {
        for (int g : {0, 4, 1, 5, 2, 6, 3, 7})
            layout[static_cast<std::size_t>(g)].Read(stream, mode);
        for (int32_t* value : {&edgeIds[0], &edgeIds[1], &curveIndex[0], &curveIndex[1]})
            *value = v == 6 ? FIO_ReadShort(stream, mode) : FIO_ReadLong(stream, mode);
        curveParam[0] = FIO_ReadDouble(stream, mode);
        curveParam[1] = FIO_ReadDouble(stream, mode);
    }
    std::array<std::unique_ptr<EdgeRef>, 2> edges;
    if (v >= 8) {
        const bool present[2] = {FIO_ReadHex(stream, mode) != 0, FIO_ReadHex(stream, mode) != 0};
        for (std::size_t e = 0; e < 2; ++e)
            if (present[e]) {
                edges[e] = std::make_unique<EdgeRef>();
                edgeref_Read(stream, mode, edges[e].get());
            }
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
    LayoutPts = layout;
    EdgeIds = edgeIds;
    CurveIndex = curveIndex;
    CurveParam = curveParam;
    EdgeRefs = std::move(edges);
    if (Kind() == DIM_KIND_GDT)
        GdtFrame = std::move(frame);
    NeedsLayout = 1;
    return ENT_READ_OK;
}
