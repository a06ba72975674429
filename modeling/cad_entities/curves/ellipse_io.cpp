// The "Ellipse" record of the native document and the undo record of an
// ellipse's own fields.
//
// Record (one length-prefixed block): version 1, then record "Ellipse" with
// "Major/Minor Radius" (two doubles), "Start/End Angle" (two doubles), point
// records "Center", "X-Axis" and "Y-Axis", and the flip byte. A record of
// another version is stepped over by its length.
#include <cstdio>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/undo/undo.h"

namespace {

constexpr int16_t kEllipseRecordVersion = 1;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

void RestoreEllipse(EntData* entity, void* block, int32_t size) {
    if (size == static_cast<int32_t>(sizeof(EllipseData)))
        ellipse_RestoreData(entity, static_cast<const EllipseData*>(block));
}

bool CaptureEllipse(EntData* entity, std::vector<unsigned char>* out) {
    const auto* ellipse = dynamic_cast<const EllipseClass*>(entity);
    if (ellipse == nullptr || out == nullptr || ellipse->Type() != ENT_ELLIPSE)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&ellipse->Data());
    out->assign(bytes, bytes + sizeof(EllipseData));
    return true;
}

}  // namespace

int EllipseClass::WriteData(FILE* s, signed char mode, int) {
    if (s == nullptr)
        return 0;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, kEllipseRecordVersion);
    FIO_WriteRecordStart(s, mode, "Ellipse");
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
    FIO_WriteRecordEnd(s, mode);
    FIO_EndBlock(s, mode, start);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int EllipseClass::ReadData(FILE* s, signed char mode) {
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
    if (version != kEllipseRecordVersion) {
        if (FIO_SkipBlockFrom(s, mode, blockStart, level))
            return ENT_READ_DECLINED;
        FIO_MarkFailed(s, FIO_ERR_MALFORMED, "an ellipse record of an unknown version");
        return ENT_READ_FAILED;
    }
    EllipseData d = data_;
    FIO_ReadRecordStart(s, mode);
    FIO_ReadRecordStart(s, mode);
    d.xRadius = FIO_ReadDouble(s, mode);
    d.yRadius = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordStart(s, mode);
    d.startAngle = FIO_ReadDouble(s, mode);
    d.endAngle = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    d.center.ReadRecord(s, mode);
    d.xAxis.ReadRecord(s, mode);
    d.yAxis.ReadRecord(s, mode);
    d.flipNormal = FIO_ReadChar(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    data_ = d;
    return ENT_READ_OK;
}

int16_t EllipseClass::Undo(int action, int32_t value) {
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreEllipse;
        callbacks.capture = CaptureEllipse;
        const EllipseData copy = data_;
        if (undo_SaveMiscData(this, &copy, static_cast<int32_t>(sizeof copy), callbacks) == 0)
            return 0;
    }
    return undo_RecordPointsEntity(this, action, value, "ellips", 602);
}

int16_t ellipse_RestoreData(EntData* entity, const EllipseData* block) {
    if (entity == nullptr || block == nullptr || entity->Type() != ENT_ELLIPSE)
        return 0;
    auto* ellipse = dynamic_cast<EllipseClass*>(entity);
    if (ellipse == nullptr)
        return 0;
    ellipse->SetData(*block);
    return 1;
}
