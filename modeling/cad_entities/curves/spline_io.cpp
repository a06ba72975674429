// The "Spline" record of the native document and the undo record of a spline's
// slope records.
//
// Record (one length-prefixed block, after the header with all 2n def points):
// version 1, record "Spline" holding record "Slopes": for each point its kind as
// a character and its magnitude as a double. A record of another version is
// stepped over by its length; reading a record ends at its block's end.
//
// Undo keeps the slope records as bytes in the undo list's own block; a restore
// gives the spline its own copy, so nothing is owned twice.
#include <cstdio>
#include <cstring>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/curves/spline.h"

namespace {

constexpr int16_t kSplineRecordVersion = 1;
// One record in the undo block: the kind byte and the magnitude.
constexpr std::size_t kRecordBytes = 1 + sizeof(double);

bool KnownVersion(int16_t version) {
    return version == kSplineRecordVersion;
}

std::vector<unsigned char> Pack(const std::vector<SplineSlope>& slopes) {
    std::vector<unsigned char> bytes(slopes.size() * kRecordBytes);
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        bytes[i * kRecordBytes] = slopes[i].kind;
        std::memcpy(&bytes[i * kRecordBytes + 1], &slopes[i].magnitude, sizeof(double));
    }
    return bytes;
}

std::vector<SplineSlope> Unpack(const unsigned char* bytes, std::size_t size) {
    std::vector<SplineSlope> slopes(size / kRecordBytes);
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        slopes[i].kind = bytes[i * kRecordBytes];
        std::memcpy(&slopes[i].magnitude, &bytes[i * kRecordBytes + 1], sizeof(double));
    }
    return slopes;
}

}  // namespace

int SplineClass::WriteData(FILE* s, signed char mode, int) {
    return curve_WriteRecordBlock(s, mode, kSplineRecordVersion, "Spline", [&] {
        FIO_WriteRecordStart(s, mode, "Slopes");
        const int32_t n = PointCount();
        for (int32_t i = 0; i < n; ++i) {
            const SplineSlope record = i < static_cast<int32_t>(slopes_.size())
                                           ? slopes_[static_cast<std::size_t>(i)]
                                           : SplineSlope{};
            FIO_WriteChar(s, mode, record.kind);
            FIO_WriteDouble(s, mode, record.magnitude);
        }
        FIO_WriteRecordEnd(s, mode);
    });
}

int SplineClass::ReadData(FILE* s, signed char mode) {
    CurveRecordHead head;
    const int read =
        curve_ReadRecordHead(s, mode, KnownVersion, "a spline record of an unknown version", &head);
    if (read != ENT_READ_OK)
        return read;
    const int32_t n = PointCount();
    std::vector<SplineSlope> records(static_cast<std::size_t>(n));
    FIO_ReadRecordStart(s, mode);
    FIO_ReadRecordStart(s, mode);
    for (SplineSlope& record : records) {
        record.kind = FIO_ReadChar(s, mode);
        record.magnitude = FIO_ReadDouble(s, mode);
        if (FIO_Failed(s))
            return ENT_READ_FAILED;
    }
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordEnd(s, mode);
    // Whatever the block holds beyond what this version reads is stepped over.
    if (FIO_Failed(s) || !curve_ToRecordEnd(s, mode, head))
        return ENT_READ_FAILED;
    slopes_ = std::move(records);
    return ENT_READ_OK;
}

namespace {

void RestorePacked(EntData* entity, const unsigned char* bytes, std::size_t size) {
    const std::vector<SplineSlope> records = Unpack(bytes, size);
    SplineClass::RestoreSlopes(entity, records.data(), static_cast<int32_t>(records.size()));
}

std::vector<unsigned char> PackOf(const SplineClass& spline) {
    return Pack(spline.Slopes());
}

}  // namespace

int16_t SplineClass::Undo(int action, int32_t value) {
    return curve_UndoPacked<SplineClass, PackOf, RestorePacked>(this, action, value, "spline", 214);
}

int16_t SplineClass::RestoreSlopes(EntData* entity, const SplineSlope* records, int32_t count) {
    if (entity == nullptr || entity->Type() != ENT_SPLINE || (records == nullptr && count > 0))
        return 0;
    auto* spline = dynamic_cast<SplineClass*>(entity);
    if (spline == nullptr)
        return 0;
    spline->slopes_.assign(records, records + count);
    return 1;
}
