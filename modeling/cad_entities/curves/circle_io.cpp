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
#include "modeling/undo/undo.h"

namespace {

constexpr int16_t kCircleRecordVersion = 2;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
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

void RestoreCircle(EntData* entity, void* block, int32_t size) {
    if (size == static_cast<int32_t>(sizeof(CircleData)))
        circle_RestoreUndoData(entity, static_cast<const CircleData*>(block));
}

bool CaptureCircle(EntData* entity, std::vector<unsigned char>* out) {
    const auto* circle = dynamic_cast<const CircleClass*>(entity);
    if (circle == nullptr || out == nullptr || circle->Type() != ENT_CIRCLE)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&circle->Data());
    out->assign(bytes, bytes + sizeof(CircleData));
    return true;
}

}  // namespace

int CircleClass::WriteData(FILE* s, signed char mode, int) {
    if (s == nullptr)
        return 0;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, kCircleRecordVersion);
    FIO_WriteRecordStart(s, mode, "Circle");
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
    FIO_WriteRecordEnd(s, mode);
    FIO_EndBlock(s, mode, start);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int CircleClass::ReadData(FILE* s, signed char mode) {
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
    if (version != 1 && version != 2) {
        // Stepped over by its length, so that the next record is read where it
        // starts; without a length the stream cannot go on.
        if (FIO_SkipBlockFrom(s, mode, blockStart, level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(s, FIO_ERR_MALFORMED, "a circle record of an unknown version");
        return ENT_READ_FAILED;
    }
    CircleData d = data_;
    FIO_ReadRecordStart(s, mode);
    d.angle = ReadDoubleRecord(s, mode);
    d.xAxis.ReadRecord(s, mode);
    d.normal.ReadRecord(s, mode);
    d.radius = ReadDoubleRecord(s, mode);
    d.center.ReadRecord(s, mode);
    FIO_ReadRecordStart(s, mode);
    d.reverseNormals = FIO_ReadChar(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (version == 2) {
        d.startAngle = ReadDoubleRecord(s, mode);
        d.endAngle = ReadDoubleRecord(s, mode);
    }
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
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
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreCircle;
        callbacks.capture = CaptureCircle;
        const CircleData copy = data_;
        if (undo_SaveMiscData(this, &copy, static_cast<int32_t>(sizeof copy), callbacks) == 0)
            return 0;
    }
    return undo_RecordPointsEntity(this, action, value, "circle", 780);
}

int16_t circle_RestoreUndoData(EntData* entity, const CircleData* block) {
    if (entity == nullptr || block == nullptr || entity->Type() != ENT_CIRCLE)
        return 0;
    auto* circle = dynamic_cast<CircleClass*>(entity);
    if (circle == nullptr)
        return 0;
    circle->SetData(*block);
    return 1;
}
