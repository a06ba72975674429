// The "Conic" record of the native document and the undo record of a conic's
// own fields.
//
// Record (one length-prefixed block): version 1, then record "Conic" with "Rho"
// and the point records "Slope Control", "Should" (the shoulder) and "X-Axis". A
// record of another version is stepped over by its length. Reading does not
// update: the stored fields stand until the next Update derives them again.
#include <cstdio>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve_record.h"

namespace {

constexpr int16_t kConicRecordVersion = 1;

bool KnownVersion(int16_t version) {
    return version == kConicRecordVersion;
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
    int16_t version = 0;
    const int head =
        curve_ReadRecordVersion(s, mode, KnownVersion, "a conic record of an unknown version", &version);
    if (head != ENT_READ_OK)
        return head;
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
    return curve_UndoFields<ConicClass, conic_RestoreData>(this, action, value, "conutls", 234);
}

int16_t conic_RestoreData(EntData* entity, const ConicData* block) {
    return curve_RestoreFields<ConicClass>(entity, block, ENT_CONIC);
}
