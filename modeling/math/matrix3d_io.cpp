// Saved form of Matrix3D on the typed field stream: four labelled row
// records, the kind/scalar/angle record, then the axis and origin point
// records. Bit 0x8000 of the stored kind says that the point records follow;
// older streams lack both the bit and the records.
#include <cstdint>
#include <cstdio>

#include "modeling/base/fio.h"
#include "modeling/math/matrix3d.h"

namespace {

constexpr uint16_t kRecordsFollow = 0x8000;

}  // namespace

bool Matrix3D::Write(FILE* file, signed char mode) const {
    if (file == nullptr)
        return false;
    for (int r = 0; r < 4; ++r) {
        char label[16];
        std::snprintf(label, sizeof label, "row %d", r + 1);
        FIO_WriteRecordStart(file, mode, label);
        for (int c = 0; c < 4; ++c)
            FIO_WriteDouble(file, mode, m[r][c]);
        FIO_WriteRecordEnd(file, mode);
    }
    FIO_WriteRecordStart(file, mode, "type, scalar, angle");
    FIO_WriteShort(file, mode, static_cast<int16_t>(static_cast<uint16_t>(kind_) | kRecordsFollow));
    FIO_WriteDouble(file, mode, scalar_);
    FIO_WriteDouble(file, mode, angle_);
    FIO_WriteRecordEnd(file, mode);
    xAxis_.WriteRecord(file, mode, "XAxis");
    yAxis_.WriteRecord(file, mode, "YAxis");
    origin_.WriteRecord(file, mode, "Origin");
    return !FIO_Failed(file);
}

bool Matrix3D::Read(FILE* file, signed char mode) {
    if (file == nullptr)
        return false;
    // Everything goes into a copy first: a stream that fails part-way leaves
    // this matrix as it was rather than half read.
    Matrix3D in(*this);
    for (int r = 0; r < 4; ++r) {
        FIO_ReadRecordStart(file, mode);
        for (int c = 0; c < 4; ++c)
            in.m[r][c] = FIO_ReadDouble(file, mode);
        FIO_ReadRecordEnd(file, mode);
    }
    FIO_ReadRecordStart(file, mode);
    const uint16_t kind = static_cast<uint16_t>(FIO_ReadShort(file, mode));
    in.scalar_ = FIO_ReadDouble(file, mode);
    in.angle_ = FIO_ReadDouble(file, mode);
    FIO_ReadRecordEnd(file, mode);
    in.kind_ = static_cast<int16_t>(kind & ~kRecordsFollow);
    if ((kind & kRecordsFollow) != 0) {
        in.xAxis_.ReadRecord(file, mode);
        in.yAxis_.ReadRecord(file, mode);
        in.origin_.ReadRecord(file, mode);
    }
    if (FIO_Failed(file))
        return false;
    *this = in;
    return true;
}

bool Matrix3D::WriteRecord(FILE* file, signed char mode, const char* label) const {
    if (file == nullptr)
        return false;
    FIO_WriteRecordStart(file, mode, label);
    Write(file, mode);
    FIO_WriteRecordEnd(file, mode);
    return !FIO_Failed(file);
}

bool Matrix3D::ReadRecord(FILE* file, signed char mode) {
    if (file == nullptr)
        return false;
    FIO_ReadRecordStart(file, mode);
    Matrix3D in(*this);
    in.Read(file, mode);
    FIO_ReadRecordEnd(file, mode);
    if (FIO_Failed(file))
        return false;
    *this = in;
    return true;
}
