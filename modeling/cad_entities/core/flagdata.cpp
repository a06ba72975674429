// Color8, LineFont and FlagData: defaults, accessors and file records.
#include "modeling/cad_entities/core/flagdata.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/core/entservices.h"
#include "modeling/math/pt3d.h"

namespace {

// Holds the id the next header will get, not the last one given: Init and Duplicate store it and
// then increment. With the counter at 7, the new header becomes 7 and the counter 8. Reading a
// record stores the id found on file and leaves this counter alone.
int32_t g_nextEntityId = 1;

constexpr double kDegToRad = 0.017453292519943295;
// Smallest length, width, side or angle in degrees that the arrowhead setters take as real;
// anything at or below it leaves the arrowhead as it was.
constexpr double kTiny = 1e-6;

// A component outside [0, 1] is clamped; one that is not a number gives 0
// (converting NaN to an integer is undefined).
uint8_t ComponentToByte(double v) {
    // Values above 1 are caught before the conversion, since a product beyond 255 would not fit
    // the byte.
    if (v > 1.0)
        return 255;
    // The negated comparison is deliberate: NaN fails every ordered comparison, so it lands here
    // together with the negatives, while v < 0.0 would let it through.
    if (!(v >= 0.0))
        return 0;
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127; only 1.0 itself
    // reaches 255 here.
    return static_cast<uint8_t>(v * 255.0);
}

// The stream keeps its error once set, so a run of field calls can be checked once at the end
// instead of after each call.
bool StreamOk(FILE* stream) {
    return !FIO_Failed(stream);
}

// Both binary modes share one byte layout here, so the record code takes the same block path for
// either; other modes go field by field through the typed calls.
bool IsBinaryMode(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// Big-endian words from a buffer the binary stream filled in one read: a
// record's fixed fields are decoded from memory rather than one call each.
struct BigEndianCursor {
    // Next byte to decode. Each call moves it past what it took, so fields must be asked for in
    // file order, and the caller's buffer must hold all the bytes that are requested.
    const unsigned char* at;
    uint8_t Byte() { return *at++; }
    uint16_t Word16() {
        // The first byte is the high one: bytes 1 and 2 give 1 * 256 + 2 = 258.
        const uint16_t v = static_cast<uint16_t>(at[0] << 8 | at[1]);
        at += 2;
        return v;
    }
    uint32_t Word32() {
        // The bytes are widened to unsigned 32 bits before the shift; as a plain int, a top byte
        // of 0x80 or more would be shifted into the sign bit.
        const uint32_t v = static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
                           static_cast<uint32_t>(at[2]) << 8 | at[3];
        at += 4;
        return v;
    }
    // The bit pattern is reinterpreted, not converted, so a float comes back exactly as
    // BigEndianWriter::Float stored it.
    float Float() { return std::bit_cast<float>(Word32()); }
};

// The writing side: big-endian words into a buffer that is written in one call.
struct BigEndianWriter {
    // Next free byte. The distance from the start of the buffer is the size of the record so far,
    // which is how the callers work out how much to write.
    unsigned char* at;
    void Byte(uint8_t v) { *at++ = v; }
    void Word16(uint16_t v) {
        at[0] = static_cast<unsigned char>(v >> 8);
        at[1] = static_cast<unsigned char>(v);
        at += 2;
    }
    void Word32(uint32_t v) {
        at[0] = static_cast<unsigned char>(v >> 24);
        at[1] = static_cast<unsigned char>(v >> 16);
        at[2] = static_cast<unsigned char>(v >> 8);
        at[3] = static_cast<unsigned char>(v);
        at += 4;
    }
    void Float(float v) { Word32(std::bit_cast<uint32_t>(v)); }
};

// Reads exactly size bytes of a binary record into buffer; a short read leaves
// the stream's sticky truncation error, as a field-by-field read would. Callers
// check the sticky error themselves (a full read records no fault).
bool ReadFixed(FILE* stream, unsigned char* buffer, std::size_t size) {
    // The signed byte count is compared with the full size, so a partial read counts as failure
    // and the caller decodes nothing from the buffer.
    return FIO_BinRead(stream, buffer, size) == static_cast<long>(size);
}

}  // namespace

// ---- Color8 -----------------------------------------------------------------

void Color8::FromDoubles(double r, double g, double b) {
    red = ComponentToByte(r);
    green = ComponentToByte(g);
    blue = ComponentToByte(b);
}

void Color8::FromPt3D(const Pt3D& p) {
    FromDoubles(p.x, p.y, p.z);
}

bool Color8::Write(FILE* stream, signed char mode) const {
    if (stream == nullptr)
        return false;
    FIO_WriteRecordStart(stream, mode, "RGB8");
    FIO_WriteChar(stream, mode, red);
    FIO_WriteChar(stream, mode, green);
    FIO_WriteChar(stream, mode, blue);
    FIO_WriteRecordEnd(stream, mode);
    return StreamOk(stream);
}

bool Color8::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_ReadRecordStart(stream, mode);
    red = FIO_ReadChar(stream, mode);
    green = FIO_ReadChar(stream, mode);
    blue = FIO_ReadChar(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    return StreamOk(stream);
}

// ---- LineFont ---------------------------------------------------------------

void LineFont::SetColor(const Color8& color) {
    // Setting the same colour again must keep the pen-style index, because the pen still matches
    // its style. The other attribute setters follow the same rule.
    if (color.Equal(color_))
        return;
    color_ = color;
    penStyle_ = 0;
}

void LineFont::SetPattern(uint8_t pattern) {
    if (pattern == pattern_)
        return;
    pattern_ = pattern;
    penStyle_ = 0;
}

void LineFont::SetPatScale(float scale) {
    if (scale == patScale_)
        return;
    patScale_ = scale;
    penStyle_ = 0;
}

void LineFont::SetWeight(float weight) {
    if (weight == weight_)
        return;
    weight_ = weight;
    penStyle_ = 0;
}

void LineFont::ApplyPenStyle(uint8_t index) {
    // A local pen receives the style, so a failed lookup leaves this pen untouched. Arrowheads and
    // the work mask are not taken from the style.
    LineFont style;
    if (!ent_Services().GetPenStyle(index, &style))
        return;
    SetColor(style.GetColor());
    SetPattern(style.GetPattern());
    SetPatScale(style.GetPatScale());
    SetWeight(style.GetWeight());
    penStyle_ = index;  // last, so the setters' clearing does not remove it
}

void LineFont::SetArrowStartShow(bool show) {
    // Only the top bit changes, so hiding an arrowhead keeps its style for the next time it is
    // shown. Style 1 shown is 0x81, which reads as -127 in the signed byte; the getters therefore
    // mask the bits and don't compare the value.
    arrowStart_ = static_cast<int8_t>(show ? (arrowStart_ | 0x80) : (arrowStart_ & 0x7F));
}

void LineFont::SetArrowEndShow(bool show) {
    arrowEnd_ = static_cast<int8_t>(show ? (arrowEnd_ | 0x80) : (arrowEnd_ & 0x7F));
}

void LineFont::SetArrowLength(float length) {
    if (length > kTiny)
        arrowLength_ = length;
}

void LineFont::SetArrowWidth(float width) {
    if (width > kTiny)
        arrowWidth_ = width;
}

// Treats the arrowhead as an isosceles triangle: its length is the height and half its width is
// half the base. The defaults 0.25 and 0.1 give sqrt(0.0625 + 0.0025), about 0.255.
double LineFont::GetArrowSideLength() const {
    const double l = arrowLength_;
    const double h = arrowWidth_ / 2.0;
    return std::sqrt(l * l + h * h);
}

double LineFont::GetArrowAngle() const {
    // Half the width over the length gives half the opening angle, hence the doubling. The
    // defaults give 2 * atan(0.05 / 0.25), about 22.6 degrees.
    return 2.0 * std::atan2(arrowWidth_ / 2.0, static_cast<double>(arrowLength_)) / kDegToRad;
}

void LineFont::SetArrowSideLength(double side) {
    if (side <= kTiny)
        return;
    // The angle has to be taken before either member changes, since it is computed from both. For
    // the default arrowhead a side of 0.5 gives a length of about 0.490 and a width of about
    // 0.196, still at 22.6 degrees.
    const double half = GetArrowAngle() * kDegToRad / 2.0;
    arrowLength_ = static_cast<float>(side * std::cos(half));
    arrowWidth_ = static_cast<float>(2.0 * side * std::sin(half));
}

void LineFont::SetArrowAngle(double degrees) {
    // Written as a negated range test so that NaN is refused too. At 180 degrees the length would
    // shrink to zero, so that limit is excluded.
    if (!(degrees > kTiny && degrees < 180.0))
        return;
    // Read before the members are overwritten, so the old side length survives the change. From
    // the defaults, 60 degrees gives a length of about 0.221 and a width of about 0.255.
    const double side = GetArrowSideLength();
    const double half = degrees * kDegToRad / 2.0;
    arrowLength_ = static_cast<float>(side * std::cos(half));
    arrowWidth_ = static_cast<float>(2.0 * side * std::sin(half));
}

bool LineFont::Write(FILE* stream, signed char mode, int generation) const {
    if (stream == nullptr)
        return false;
    if (IsBinaryMode(mode)) {
        // Room for the longest form: 2 bytes for the short, 1 for the pen style, 3 for pattern and
        // arrows, 3 for the colour and 16 for four floats make 25. Without the first two fields it
        // is 22. Read relies on the same sizes and order, so a change here must be made there too.
        unsigned char data[25];
        BigEndianWriter out{data};
        if (generation > 5) {
            out.Word16(1);
            out.Byte(penStyle_);
        }
        out.Byte(pattern_);
        out.Byte(static_cast<unsigned char>(arrowStart_));
        out.Byte(static_cast<unsigned char>(arrowEnd_));
        out.Byte(color_.red);
        out.Byte(color_.green);
        out.Byte(color_.blue);
        out.Float(patScale_);
        out.Float(weight_);
        out.Float(arrowLength_);
        out.Float(arrowWidth_);
        FIO_BinWrite(stream, data, static_cast<std::size_t>(out.at - data));
        return StreamOk(stream);
    }
    FIO_WriteRecordStart(stream, mode, "tsLineFont");
    if (generation > 5) {
        FIO_WriteShort(stream, mode, 1);
        FIO_WriteChar(stream, mode, penStyle_);
    }
    FIO_WriteChar(stream, mode, pattern_);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(arrowStart_));
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(arrowEnd_));
    // In this mode the colour is a nested record of its own, whereas the binary form holds just
    // its three bytes.
    color_.Write(stream, mode);
    FIO_WriteFloat(stream, mode, patScale_);
    FIO_WriteFloat(stream, mode, weight_);
    FIO_WriteFloat(stream, mode, arrowLength_);
    FIO_WriteFloat(stream, mode, arrowWidth_);
    FIO_WriteRecordEnd(stream, mode);
    return StreamOk(stream);
}

bool LineFont::Read(FILE* stream, signed char mode, int version) {
    if (stream == nullptr)
        return false;
    if (IsBinaryMode(mode)) {
        // Short, char (newer versions), three chars, the colour's three chars, four floats.
        unsigned char data[25];
        // The size must be known before reading, because the block is fetched whole. On a short
        // read nothing has been decoded yet, so the pen keeps its former values.
        const std::size_t size = version > 5 ? 25 : 22;
        if (!ReadFixed(stream, data, size))
            return false;
        BigEndianCursor in{data};
        if (version > 5) {
            (void)in.Word16();
            penStyle_ = in.Byte();
        }
        pattern_ = in.Byte();
        arrowStart_ = static_cast<int8_t>(in.Byte());
        arrowEnd_ = static_cast<int8_t>(in.Byte());
        color_.red = in.Byte();
        color_.green = in.Byte();
        color_.blue = in.Byte();
        patScale_ = in.Float();
        weight_ = in.Float();
        arrowLength_ = in.Float();
        arrowWidth_ = in.Float();
        return StreamOk(stream);  // false too when the stream had failed before
    }
    FIO_ReadRecordStart(stream, mode);
    if (version > 5) {
        (void)FIO_ReadShort(stream, mode);
        penStyle_ = FIO_ReadChar(stream, mode);
    }
    pattern_ = FIO_ReadChar(stream, mode);
    arrowStart_ = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    arrowEnd_ = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    color_.Read(stream, mode);
    patScale_ = FIO_ReadFloat(stream, mode);
    weight_ = FIO_ReadFloat(stream, mode);
    arrowLength_ = FIO_ReadFloat(stream, mode);
    arrowWidth_ = FIO_ReadFloat(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    return StreamOk(stream);
}

// Floats are compared exactly. The work mask is left out because it is scratch data, so pens that
// differ only there are equal.
bool LineFont::operator==(const LineFont& o) const {
    return penStyle_ == o.penStyle_ && pattern_ == o.pattern_ && arrowStart_ == o.arrowStart_ &&
           arrowEnd_ == o.arrowEnd_ && arrowLength_ == o.arrowLength_ && arrowWidth_ == o.arrowWidth_ &&
           color_ == o.color_ && patScale_ == o.patScale_ && weight_ == o.weight_;
}

// ---- entity ids ---------------------------------------------------------------

int32_t ent_GetNextEntityId() {
    return g_nextEntityId;
}
// The value is taken as given. It should lie above the ids in use, or later headers will repeat
// them.
void ent_SetNextEntityId(int32_t next) {
    g_nextEntityId = next;
}

// ---- FlagData -------------------------------------------------------------------

FlagData::FlagData() = default;

void FlagData::Init(FlagData* record) {
    if (record == nullptr)
        return;
    const EntServices& services = ent_Services();
    *record = FlagData();
    // The record has just been reset to a blank header, so its type code is 0 and the owner has to
    // set type and subtype after Init, not before.
    record->displayMode = 2;
    record->entityId = g_nextEntityId++;
    record->layer = services.CurrentLayer();
    record->shown = 1;
    record->redrawMark = 1;
    record->pen = services.DefaultPen();
    record->displayOptions = services.DefaultDisplayOptions();
}

void FlagData::Duplicate(FlagData* dst, const FlagData* src) {
    if (dst == nullptr)
        return;
    if (src == nullptr) {
        Init(dst);
        return;
    }
    // With dst equal to src there is nothing to copy; the header just gets a fresh id and loses
    // its selection.
    if (dst != src)
        *dst = *src;
    // The assignment above copied the source's id, so it is replaced here to keep ids distinct.
    // The delete state, flag word and pick mark stay as copied.
    dst->entityId = g_nextEntityId++;
    dst->selected = 0;
    const EntServices& services = ent_Services();
    if (services.EditingSymbol())
        dst->layer = services.symbol_GetConLayer();
}

void FlagData::ResetIdCounter() {
    g_nextEntityId = 1;
}

int FlagData::Write(FILE* stream, signed char mode, int generation) const {
    if (stream == nullptr)
        return 0;
    // Generation 1 gives version 3, generation 4 gives version 4 and generation 6 gives version 5.
    // Version 4 adds the flag word; version 5 differs only in the pen, which then carries its
    // style index.
    const int16_t version = generation <= 1 ? 3 : (generation <= 5 ? 4 : 5);
    if (IsBinaryMode(mode)) {
        // The version and the fields up to the pen in one write, the rest in another.
        unsigned char data[26];
        BigEndianWriter out{data};
        out.Word16(static_cast<uint16_t>(version));
        // The type code is an int in memory but one byte on file, read back as signed, so codes
        // must stay within -128 to 127.
        out.Byte(static_cast<unsigned char>(typeCode));
        out.Byte(subType);
        out.Byte(displayMode);
        out.Byte(static_cast<unsigned char>(ownerSubType));
        out.Word32(static_cast<uint32_t>(ownerViewId));
        out.Byte(needsRegen);
        out.Byte(auxIndex);
        out.Byte(hiddenState);
        out.Word32(static_cast<uint32_t>(entityId));
        out.Word16(static_cast<uint16_t>(currentPoint));
        out.Word16(static_cast<uint16_t>(layer));
        out.Byte(shown);
        out.Byte(deleteState);
        out.Byte(selected);
        out.Byte(redrawMark);
        out.Byte(spare);
        FIO_BinWrite(stream, data, static_cast<std::size_t>(out.at - data));
        // The pen writes itself between the two blocks, so the header bytes must already have gone
        // to the stream. Its result is not needed here, as the stream check at the end covers it.
        pen.Write(stream, mode, generation);
        // Starts again at the front of the same buffer; the tail is 1 byte for version 3 and 5
        // bytes from version 4 on.
        BigEndianWriter tail{data};
        tail.Byte(displayOptions);
        if (version >= 4)
            tail.Word32(flags);
        FIO_BinWrite(stream, data, static_cast<std::size_t>(tail.at - data));
        return StreamOk(stream) ? 1 : 0;
    }
    FIO_WriteRecordStart(stream, mode, "FlagData");
    FIO_WriteShort(stream, mode, version);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(typeCode));
    FIO_WriteChar(stream, mode, subType);
    FIO_WriteChar(stream, mode, displayMode);
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(ownerSubType));
    FIO_WriteLong(stream, mode, ownerViewId);
    FIO_WriteChar(stream, mode, needsRegen);
    FIO_WriteChar(stream, mode, auxIndex);
    FIO_WriteChar(stream, mode, hiddenState);
    FIO_WriteLong(stream, mode, entityId);
    FIO_WriteShort(stream, mode, currentPoint);
    FIO_WriteShort(stream, mode, layer);
    FIO_WriteChar(stream, mode, shown);
    FIO_WriteChar(stream, mode, deleteState);
    FIO_WriteChar(stream, mode, selected);
    FIO_WriteChar(stream, mode, redrawMark);
    FIO_WriteChar(stream, mode, spare);
    pen.Write(stream, mode, generation);
    FIO_WriteChar(stream, mode, displayOptions);
    if (version >= 4)
        FIO_WriteLong(stream, mode, static_cast<int32_t>(flags));
    FIO_WriteRecordEnd(stream, mode);
    return StreamOk(stream) ? 1 : 0;
}

int FlagData::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return 0;
    FIO_ReadRecordStart(stream, mode);
    const int16_t version = FIO_ReadShort(stream, mode);
    // Checked before any field is assigned, so a refused version or a failed stream leaves the
    // header as it was.
    if (version < 1 || version > 5 || !StreamOk(stream))
        return 0;
    if (IsBinaryMode(mode))
        return ReadBinaryFields(stream, version);
    // The type code (and the old byte-wide owner view id) are signed bytes on file.
    typeCode = static_cast<signed char>(FIO_ReadChar(stream, mode));
    subType = FIO_ReadChar(stream, mode);
    displayMode = FIO_ReadChar(stream, mode);
    ownerSubType = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    if (version >= 3) {
        ownerViewId = FIO_ReadLong(stream, mode);
    } else {
        // Versions 1 and 2 hold the view id in one signed byte: 0xFF on file becomes -1.
        ownerViewId = static_cast<signed char>(FIO_ReadChar(stream, mode));
    }
    needsRegen = FIO_ReadChar(stream, mode);
    auxIndex = FIO_ReadChar(stream, mode);
    hiddenState = FIO_ReadChar(stream, mode);
    entityId = FIO_ReadLong(stream, mode);
    currentPoint = FIO_ReadShort(stream, mode);
    layer = FIO_ReadShort(stream, mode);
    shown = FIO_ReadChar(stream, mode);
    deleteState = FIO_ReadChar(stream, mode);
    selected = FIO_ReadChar(stream, mode);
    redrawMark = FIO_ReadChar(stream, mode);
    spare = FIO_ReadChar(stream, mode);
    // Translates the header's version into the pen's: the style index is on file only for version
    // 5, and the pen expects it above 5. Passing the wrong number would shift every field that
    // follows.
    pen.Read(stream, mode, version == 5 ? 6 : 5);
    if (version >= 2)
        displayOptions = FIO_ReadChar(stream, mode);
    if (version >= 4) {
        flags = static_cast<uint32_t>(FIO_ReadLong(stream, mode));
    } else {
        // Older records have no flag word, so the pen is marked as unscaled. The bit is added to
        // whatever flags the header already holds; the others are not cleared.
        flags |= FLAG_PEN_UNSCALED;
    }
    FIO_ReadRecordEnd(stream, mode);
    // The byte has to be read to keep the position in the record, but a selection is not carried
    // over from file.
    selected = 0;
    return StreamOk(stream) ? 1 : 0;
}

int FlagData::ReadBinaryFields(FILE* stream, int version) {
    // The fields from the type code to the spare byte in one read.
    unsigned char data[24];
    // The version is already consumed, so this is the writer's 26 bytes less 2. Before version 3
    // the view id takes 1 byte instead of 4, which gives 21.
    const std::size_t size = version >= 3 ? 24 : 21;
    if (!ReadFixed(stream, data, size))
        return 0;
    BigEndianCursor in{data};
    typeCode = static_cast<signed char>(in.Byte());
    subType = in.Byte();
    displayMode = in.Byte();
    ownerSubType = static_cast<int8_t>(in.Byte());
    ownerViewId = version >= 3 ? static_cast<int32_t>(in.Word32()) : static_cast<signed char>(in.Byte());
    needsRegen = in.Byte();
    auxIndex = in.Byte();
    hiddenState = in.Byte();
    entityId = static_cast<int32_t>(in.Word32());
    currentPoint = static_cast<int16_t>(in.Word16());
    layer = static_cast<int16_t>(in.Word16());
    shown = in.Byte();
    deleteState = in.Byte();
    selected = in.Byte();
    redrawMark = in.Byte();
    spare = in.Byte();
    // Either binary mode leads to the same branch in the pen, so a fixed one is passed. A failure
    // stops here, before the tail is read from the wrong place.
    if (!pen.Read(stream, FIO_MODE_BINARY, version == 5 ? 6 : 5))
        return 0;
    // The display options (version 2 on) and the flag bits (version 4 on).
    const std::size_t tail = (version >= 2 ? 1 : 0) + (version >= 4 ? 4 : 0);
    if (tail > 0) {
        if (!ReadFixed(stream, data, tail))
            return 0;
        BigEndianCursor rest{data};
        if (version >= 2)
            displayOptions = rest.Byte();
        if (version >= 4)
            flags = rest.Word32();
    }
    if (version < 4)
        flags |= FLAG_PEN_UNSCALED;
    selected = 0;
    return 1;
}

// Ids and state bytes count, so a header and its duplicate normally differ by their ids. The pick
// mark is left out, as it is not part of the stored record.
bool FlagData::operator==(const FlagData& o) const {
    return typeCode == o.typeCode && subType == o.subType && displayMode == o.displayMode &&
           ownerSubType == o.ownerSubType && ownerViewId == o.ownerViewId && needsRegen == o.needsRegen &&
           auxIndex == o.auxIndex && hiddenState == o.hiddenState && entityId == o.entityId &&
           currentPoint == o.currentPoint && layer == o.layer && shown == o.shown &&
           deleteState == o.deleteState && selected == o.selected && redrawMark == o.redrawMark &&
           spare == o.spare && pen == o.pen && displayOptions == o.displayOptions && flags == o.flags;
}
