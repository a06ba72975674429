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
#include "modeling/cad_entities/entity/entutils.h"

namespace {

constexpr int16_t kConicRecordVersion = 1;

bool KnownVersion(int16_t version) {
    return version == kConicRecordVersion;
}

}  // namespace

int ConicClass::WriteData(FILE* s, signed char mode, int) {
    return curve_WriteRecordBlock(s, mode, kConicRecordVersion, "Conic", [&] {
        FIO_WriteRecordStart(s, mode, "Rho");
        FIO_WriteDouble(s, mode, data_.rho);
        FIO_WriteRecordEnd(s, mode);
        data_.slopeControl.WriteRecord(s, mode, "Slope Control");
        data_.shoulder.WriteRecord(s, mode, "Should");
        data_.xAxis.WriteRecord(s, mode, "X-Axis");
    });
}

bool ConicClass::ModelValuesInRange() const {
    const ConicData& d = data_;
    return EntData::ModelValuesInRange() && ent_InModelRange(d.slopeControl) &&
           ent_InModelRange(d.shoulder) && ent_InModelRange(d.xAxis) && ent_InModelRange(d.rho);
}

int ConicClass::ReadData(FILE* s, signed char mode) {
    auto fields = [&](int16_t, ConicData* d) {
        FIO_ReadRecordStart(s, mode);
        d->rho = FIO_ReadDouble(s, mode);
        FIO_ReadRecordEnd(s, mode);
        d->slopeControl.ReadRecord(s, mode);
        d->shoulder.ReadRecord(s, mode);
        d->xAxis.ReadRecord(s, mode);
    };
    return curve_ReadFieldsBlock(s, mode, KnownVersion, "a conic record of an unknown version", &data_,
                                 fields);
}

int16_t ConicClass::Undo(int action, int32_t value) {
    return curve_UndoFields<ConicClass, conic_RestoreData>(this, action, value, "conutls", 234);
}

int16_t conic_RestoreData(EntData* entity, const ConicData* block) {
    return curve_RestoreFields<ConicClass>(entity, block, ENT_CONIC);
}
