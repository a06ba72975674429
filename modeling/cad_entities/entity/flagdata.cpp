// FlagData: defaults, accessors and file records; the entity id counter.
#include "modeling/cad_entities/entity/flagdata.h"

#include <cstddef>

#include "modeling/appstate/record_words.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entservices.h"

namespace {

// Creates, copies, saves and loads the header that entities carry, and numbers new headers from
// this one counter. Init and Duplicate each take an id from it, whereas Read restores the id found
// in the file and leaves the counter as it was. Write turns the save generation into a record
// version, and Read uses that version to decide which fields are present and how wide they are.
// The binary and text paths must keep the same field order.
int32_t g_nextEntityId = 1;

}  // namespace

using namespace record_words;

// ---- entity ids ---------------------------------------------------------------

int32_t ent_GetNextEntityId() {
    return g_nextEntityId;
}
void ent_SetNextEntityId(int32_t next) {
    // The value is stored unchecked. A number at or below an id still in use makes later headers
    // repeat that id.
    g_nextEntityId = next;
}

// ---- FlagData -------------------------------------------------------------------

FlagData::FlagData() = default;

// Resets the whole record before setting the defaults, so the type code, flags, pick mark and pick
// lock end up 0. Anything that must survive, such as the type code, has to be set after this call.
void FlagData::Init(FlagData* record) {
    if (record == nullptr)
        return;
    const EntServices& services = ent_Services();
    *record = FlagData();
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
    // This path returns early, so the record stays on the current layer even while a symbol is
    // being edited.
    if (src == nullptr) {
        Init(dst);
        return;
    }
    // Passing the same record twice skips the copy but still gives it a new id and clears its
    // selection and pick lock.
    if (dst != src)
        *dst = *src;
    dst->entityId = g_nextEntityId++;
    dst->selected = 0;
    dst->pickLock = 0;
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
    // Generation 1 gives version 3, generation 5 gives 4 and generation 6 gives 5. Versions 1 and
    // 2 can be read but are not written.
    const int16_t version = generation <= 1 ? 3 : (generation <= 5 ? 4 : 5);
    if (IsBinaryMode(mode)) {
        // The version and the fields up to the pen in one write, the rest in another.
        unsigned char data[26];
        // The buffer is filled exactly: 2 bytes of version plus the 24 bytes of fields that
        // ReadBinaryFields expects. A field added here needs a larger array and a matching change
        // there.
        BigEndianWriter out{data};
        out.Word16(static_cast<uint16_t>(version));
        // Only the low byte of the type code is stored and it is read back as signed, so codes
        // from -128 to 127 survive a save.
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
        // Must go out before the pen, which writes itself straight to the stream between the two
        // blocks.
        FIO_BinWrite(stream, data, static_cast<std::size_t>(out.at - data));
        pen.Write(stream, mode, generation);
        BigEndianWriter tail{data};
        tail.Byte(displayOptions);
        // A version 3 record has no room for the flag word, so its bits are lost in such a save.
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

// Fields are stored straight into this record as they arrive, so a failure partway leaves it
// partly overwritten. A refused version returns before any field has changed.
int FlagData::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return 0;
    FIO_ReadRecordStart(stream, mode);
    const int16_t version = FIO_ReadShort(stream, mode);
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
        // The sign must be kept when widening: a stored byte of 0xFF becomes -1, not 255.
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
    // The pen is told 6 for version 5 and 5 for older records, matching Write, where version 5
    // begins at generation 6.
    pen.Read(stream, mode, version == 5 ? 6 : 5);
    // A version 1 record leaves the display options at whatever the header held before the call.
    if (version >= 2)
        displayOptions = FIO_ReadChar(stream, mode);
    if (version >= 4) {
        flags = static_cast<uint32_t>(FIO_ReadLong(stream, mode));
    } else {
        // Records without a flag word get this bit added to the flags already in the header, so
        // the other bits stay as they were.
        flags |= FLAG_PEN_UNSCALED;
    }
    FIO_ReadRecordEnd(stream, mode);
    // The stored byte had to be read to keep the position right, but a loaded entity starts out
    // unselected.
    selected = 0;
    return StreamOk(stream) ? 1 : 0;
}

int FlagData::ReadBinaryFields(FILE* stream, int version) {
    // The fields from the type code to the spare byte in one read.
    unsigned char data[24];
    // Before version 3 the owner view id took one byte instead of four, hence 21 bytes rather than
    // 24.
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
    // The pen lies between the two fixed blocks, so it has to be read before the tail. A failure
    // here ends the read at once, while the text path checks the stream only at its end.
    if (!pen.Read(stream, FIO_MODE_BINARY, version == 5 ? 6 : 5))
        return 0;
    // The display options (version 2 on) and the flag bits (version 4 on).
    const std::size_t tail = (version >= 2 ? 1 : 0) + (version >= 4 ? 4 : 0);
    // The tail is 0 bytes for version 1, 1 byte for versions 2 and 3, and 5 bytes for versions 4
    // and 5.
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

// The entity id takes part, so a copy with a fresh id differs from its source. The pick mark and
// pick lock, which are not saved either, are left out of the comparison.
bool FlagData::operator==(const FlagData& o) const {
    return typeCode == o.typeCode && subType == o.subType && displayMode == o.displayMode &&
           ownerSubType == o.ownerSubType && ownerViewId == o.ownerViewId && needsRegen == o.needsRegen &&
           auxIndex == o.auxIndex && hiddenState == o.hiddenState && entityId == o.entityId &&
           currentPoint == o.currentPoint && layer == o.layer && shown == o.shown &&
           deleteState == o.deleteState && selected == o.selected && redrawMark == o.redrawMark &&
           spare == o.spare && pen == o.pen && displayOptions == o.displayOptions && flags == o.flags;
}
