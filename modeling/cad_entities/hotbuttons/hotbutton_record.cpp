// The hot button's record in documents (see hotbutton.h): version 1 holds the
// label (32 bytes), the width, the action flags, the view number and the
// layer name (32 bytes).
#include "modeling/base/fio.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"

namespace {

constexpr int16_t kRecordVersion = 1;

}  // namespace

int HotButtonClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    FIO_WriteBytes(stream, mode, fields_.label.data(), fields_.label.size());
    FIO_WriteShort(stream, mode, fields_.width);
    FIO_WriteLong(stream, mode, fields_.actions);
    FIO_WriteShort(stream, mode, fields_.view);
    FIO_WriteBytes(stream, mode, fields_.layer.data(), fields_.layer.size());
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int HotButtonClass::ReadData(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != kRecordVersion)
        return ENT_READ_DECLINED;
    // Read into a copy so that a failed read leaves the button as it was.
    Fields f;
    FIO_ReadBytes(stream, mode, f.label.data(), f.label.size());
    f.label.back() = 0;  // a full field from a file carries no terminator of its own
    f.width = FIO_ReadShort(stream, mode);
    f.actions = FIO_ReadLong(stream, mode);
    f.view = FIO_ReadShort(stream, mode);
    FIO_ReadBytes(stream, mode, f.layer.data(), f.layer.size());
    f.layer.back() = 0;
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    // Bytes the block holds beyond the fields are stepped over, so that the
    // next record is read from its own start.
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    fields_ = f;
    return ENT_READ_OK;
}
