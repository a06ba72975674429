// The "Ellipse" record of the native document and the undo record of an
// ellipse's own fields.
//
// Record (one length-prefixed block): version 1, then record "Ellipse" with
// "Major/Minor Radius" (two doubles), "Start/End Angle" (two doubles), point
// records "Center", "X-Axis" and "Y-Axis", and the flip byte. A record of
// another version is stepped over by its length.
#include <cstdio>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entutils.h"

namespace {

constexpr int16_t kEllipseRecordVersion = 1;

bool KnownVersion(int16_t version) {
    return version == kEllipseRecordVersion;
}

}  // namespace

int EllipseClass::WriteData(FILE* s, signed char mode, int) {
    return curve_WriteRecordBlock(s, mode, kEllipseRecordVersion, "Ellipse", [&] {
        FIO_WriteRecordStart(s, mode, "Major/Minor Radius");
        FIO_WriteDouble(s, mode, data_.xRadius);
        FIO_WriteDouble(s, mode, data_.yRadius);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordStart(s, mode, "Start/End Angle");
        FIO_WriteDouble(s, mode, data_.startAngle);
        FIO_WriteDouble(s, mode, data_.endAngle);
        FIO_WriteRecordEnd(s, mode);
        data_.center.WriteRecord(s, mode, "Center");
        data_.xAxis.WriteRecord(s, mode, "X-Axis");
        data_.yAxis.WriteRecord(s, mode, "Y-Axis");
        FIO_WriteChar(s, mode, data_.flipNormal);
    });
}

bool EllipseClass::ModelValuesInRange() const {
    const EllipseData& d = data_;
    return EntData::ModelValuesInRange() && ent_InModelRange(d.center) && ent_InModelRange(d.xRadius) &&
           ent_InModelRange(d.yRadius) && ent_InModelRange(d.xAxis) && ent_InModelRange(d.yAxis);
}

int EllipseClass::ReadData(FILE* s, signed char mode) {
    auto fields = [&](int16_t, EllipseData* d) {
        FIO_ReadRecordStart(s, mode);
        d->xRadius = FIO_ReadDouble(s, mode);
        d->yRadius = FIO_ReadDouble(s, mode);
        FIO_ReadRecordEnd(s, mode);
        FIO_ReadRecordStart(s, mode);
        d->startAngle = FIO_ReadDouble(s, mode);
        d->endAngle = FIO_ReadDouble(s, mode);
        FIO_ReadRecordEnd(s, mode);
        d->center.ReadRecord(s, mode);
        d->xAxis.ReadRecord(s, mode);
        d->yAxis.ReadRecord(s, mode);
        d->flipNormal = FIO_ReadChar(s, mode);
    };
    return curve_ReadFieldsBlock(s, mode, KnownVersion, "an ellipse record of an unknown version", &data_,
                                 fields);
}

int16_t EllipseClass::Undo(int action, int32_t value) {
    return curve_UndoFields<EllipseClass, ellipse_RestoreData>(this, action, value, "ellips", 602);
}

int16_t ellipse_RestoreData(EntData* entity, const EllipseData* block) {
    return curve_RestoreFields<EllipseClass>(entity, block, ENT_ELLIPSE);
}
