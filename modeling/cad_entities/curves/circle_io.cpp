// The "Circle" record of the native document and the undo record of a circle's
// own fields.
//
// Record (one length-prefixed block): the version (2 when written), then record
// "Circle" with "Angle", point records "XAxis" and "Normal", "Radius", point
// record "Center", "ReverseNormals" (a byte) and, from version 2, "StartAngle"
// and "EndAngle". A record of another version is stepped over by its length.
#include <cstdio>
#include <cstring>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/entity/entutils.h"

namespace {

constexpr int16_t kCircleRecordVersion = 2;

bool KnownVersion(int16_t version) {
    return version == 1 || version == 2;
}

void WriteDoubleRecord(FILE* s, signed char mode, const char* label, double value) {
    FIO_WriteRecordStart(s, mode, label);
    FIO_WriteDouble(s, mode, value);
    FIO_WriteRecordEnd(s, mode);
}

double ReadDoubleRecord(FILE* s, signed char mode) {
    FIO_ReadRecordStart(s, mode);
    const double value = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    return value;
}

}  // namespace

int CircleClass::WriteData(FILE* s, signed char mode, int) {
    return curve_WriteRecordBlock(s, mode, kCircleRecordVersion, "Circle", [&] {
        WriteDoubleRecord(s, mode, "Angle", data_.angle);
        data_.xAxis.WriteRecord(s, mode, "XAxis");
        data_.normal.WriteRecord(s, mode, "Normal");
        WriteDoubleRecord(s, mode, "Radius", data_.radius);
        data_.center.WriteRecord(s, mode, "Center");
        FIO_WriteRecordStart(s, mode, "ReverseNormals");
        FIO_WriteChar(s, mode, data_.reverseNormals);
        FIO_WriteRecordEnd(s, mode);
        WriteDoubleRecord(s, mode, "StartAngle", data_.startAngle);
        WriteDoubleRecord(s, mode, "EndAngle", data_.endAngle);
    });
}

bool CircleClass::ModelValuesInRange() const {
    const CircleData& d = data_;
    return EntData::ModelValuesInRange() && ent_InModelRange(d.center) && ent_InModelRange(d.radius) &&
           ent_InModelRange(d.xAxis) && ent_InModelRange(d.normal);
}

int CircleClass::ReadData(FILE* s, signed char mode) {
    auto fields = [&](int16_t version, CircleData* d) {
        d->angle = ReadDoubleRecord(s, mode);
        d->xAxis.ReadRecord(s, mode);
        d->normal.ReadRecord(s, mode);
        d->radius = ReadDoubleRecord(s, mode);
        d->center.ReadRecord(s, mode);
        FIO_ReadRecordStart(s, mode);
        d->reverseNormals = FIO_ReadChar(s, mode);
        FIO_ReadRecordEnd(s, mode);
        if (version == 2) {
            d->startAngle = ReadDoubleRecord(s, mode);
            d->endAngle = ReadDoubleRecord(s, mode);
        }
    };
    CircleData d = data_;
    int16_t version = 0;
    const int read = curve_ReadFieldsBlock(s, mode, KnownVersion, "a circle record of an unknown version", &d,
                                           fields, &version);
    if (read != ENT_READ_OK)
        return read;
    Edit() = d;
    if (version == 1) {
        // The first version kept no angles: arcs whose angles come from their def
        // points derive them again (the header brought the points).
        const uint8_t subType = Flags().subType;
        if (subType == CIRCLE_ARC_THREE_POINTS)
            SetNormalAndFrame(data_.normal);
        if (subType == CIRCLE_ARC_THREE_POINTS || subType == CIRCLE_ARC_CENTER_SWEEP ||
            subType == CIRCLE_ARC_CENTER_ENDS || subType == CIRCLE_ARC_THREE_POINTS_2 ||
            subType == CIRCLE_ARC_ANGLES || subType == CIRCLE_ARC_TANGENT) {
            Update();
            FreeExtents();
        }
    }
    return ENT_READ_OK;
}

int16_t CircleClass::Undo(int action, int32_t value) {
    return curve_UndoFields<CircleClass, circle_RestoreUndoData>(this, action, value, "circle", 780);
}

int16_t circle_RestoreUndoData(EntData* entity, const CircleData* block) {
    return curve_RestoreFields<CircleClass>(entity, block, ENT_CIRCLE);
}
