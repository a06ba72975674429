// The symbol's record in documents (see symbol.h): version 1 holds the scale,
// rotation, both axes, both matrices, the 80-byte name and the flip mode.
#include "modeling/base/fio.h"
#include "modeling/cad_entities/symbols/symbol.h"

namespace {

constexpr int16_t kRecordVersion = 1;

}  // namespace

int SymbolClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    data_.scale.Write(stream, mode);
    data_.rotation.Write(stream, mode);
    data_.xAxis.Write(stream, mode);
    data_.yAxis.Write(stream, mode);
    data_.instanceMatrix.Write(stream, mode);
    data_.inverseMatrix.Write(stream, mode);
    FIO_WriteBytes(stream, mode, data_.name.data(), data_.name.size());
    FIO_WriteChar(stream, mode, static_cast<unsigned char>(data_.flipMode));
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int SymbolClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != kRecordVersion) {
        // Stepped over by its length, so that the next record reads from its start.
        if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            return ENT_READ_FAILED;
        return ENT_READ_DECLINED;
    }
    // Read into a copy so that a failed record leaves the symbol as it was.
    SymbolData d = data_;
    d.scale.Read(stream, mode);
    d.rotation.Read(stream, mode);
    d.xAxis.Read(stream, mode);
    d.yAxis.Read(stream, mode);
    if (!d.instanceMatrix.Read(stream, mode) || !d.inverseMatrix.Read(stream, mode))
        return ENT_READ_FAILED;
    FIO_ReadBytes(stream, mode, d.name.data(), d.name.size());
    d.name.back() = 0;  // a full field from a file carries no terminator of its own
    d.flipMode = static_cast<int8_t>(FIO_ReadChar(stream, mode));
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    data_ = d;
    if (IsDefinition()) {
        data_.instanceMatrix.SetIdentity();
        data_.inverseMatrix.SetIdentity();
        Flags().hiddenState = 1;
    }
    return ENT_READ_OK;
}
