// The "Conic" record of the native document and the undo record of a conic's
// own fields.
//
// Record (one length-prefixed block): version 1, then record "Conic" with "Rho"
// and the point records "Slope Control", "Should" (the shoulder) and "X-Axis". A
// record of another version is stepped over by its length. Reading does not
// update: the stored fields stand until the next Update derives them again.
#include <cstdio>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/undo/undo.h"

namespace {

constexpr int16_t kConicRecordVersion = 1;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

void RestoreConic(EntData* entity, void* block, int32_t size) {
    if (size == static_cast<int32_t>(sizeof(ConicData)))
        conic_RestoreData(entity, static_cast<const ConicData*>(block));
}

bool CaptureConic(EntData* entity, std::vector<unsigned char>* out) {
    const auto* conic = dynamic_cast<const ConicClass*>(entity);
    if (conic == nullptr || out == nullptr || conic->Type() != ENT_CONIC)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&conic->Data());
    out->assign(bytes, bytes + sizeof(ConicData));
    return true;
}

}  // namespace

int ConicClass::WriteData(FILE* s, signed char mode, int) {
    if (s == nullptr)
        return 0;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, kConicRecordVersion);
    FIO_WriteRecordStart(s, mode, "Conic");
    FIO_WriteRecordStart(s, mode, "Rho");
    FIO_WriteDouble(s, mode, data_.rho);
    FIO_WriteRecordEnd(s, mode);
    data_.slopeControl.WriteRecord(s, mode, "Slope Control");
    data_.shoulder.WriteRecord(s, mode, "Should");
    data_.xAxis.WriteRecord(s, mode, "X-Axis");
    FIO_WriteRecordEnd(s, mode);
    FIO_EndBlock(s, mode, start);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int ConicClass::ReadData(FILE* s, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr)
        return ENT_READ_FAILED;
    const long blockStart = std::ftell(s);
    const int level = FIO_GetRecordLevel(s);
    if (HasBlocks(mode))
        (void)FIO_ReadBlockLength(s, mode);
    const int16_t version = FIO_ReadShort(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    if (version != kConicRecordVersion) {
        if (FIO_SkipBlockFrom(s, mode, blockStart, level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(s, FIO_ERR_MALFORMED, "a conic record of an unknown version");
        return ENT_READ_FAILED;
    }
    ConicData d = data_;
    FIO_ReadRecordStart(s, mode);
    FIO_ReadRecordStart(s, mode);
    d.rho = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    d.slopeControl.ReadRecord(s, mode);
    d.shoulder.ReadRecord(s, mode);
    d.xAxis.ReadRecord(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    data_ = d;
    return ENT_READ_OK;
}

int16_t ConicClass::Undo(int action, int32_t value) {
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreConic;
        callbacks.capture = CaptureConic;
        const ConicData copy = data_;
        if (undo_SaveMiscData(this, &copy, static_cast<int32_t>(sizeof copy), callbacks) == 0)
            return 0;
    }
    return undo_RecordPointsEntity(this, action, value, "conutls", 234);
}

int16_t conic_RestoreData(EntData* entity, const ConicData* block) {
    if (entity == nullptr || block == nullptr || entity->Type() != ENT_CONIC)
        return 0;
    auto* conic = dynamic_cast<ConicClass*>(entity);
    if (conic == nullptr)
        return 0;
    conic->SetData(*block);
    return 1;
}
