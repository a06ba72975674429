// The "CURVE" record of every curve: a length-prefixed block holding the record
// version and the edge id. In the binary encoding the labels are not written, so
// the block holds its length, the version and the id only.
#include <cstdio>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve.h"

namespace {

constexpr int16_t kCurveRecordVersion = 1;

bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

}  // namespace

int16_t CurveClass::WriteEdgeId(FILE* stream, signed char mode) {
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kCurveRecordVersion);
    FIO_WriteRecordStart(stream, mode, "CURVE");
    FIO_WriteRecordStart(stream, mode, "Edge Id");
    FIO_WriteLong(stream, mode, edgeId_);
    FIO_WriteRecordEnd(stream, mode);
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return ENT_READ_OK;
}

int16_t CurveClass::ReadEdgeId(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return ENT_READ_DECLINED;
    const bool blocks = HasBlocks(mode);
    const long start = std::ftell(stream);
    if (blocks)
        (void)FIO_ReadBlockLength(stream, mode);
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_DECLINED;
    if (version != kCurveRecordVersion) {
        // A record of another version: step over the whole block, so that the
        // header's next field is read where it starts. Without a block length the
        // next field cannot be found, and the stream is marked failed.
        if (!blocks || start < 0 || FIO_Seek(stream, start) != 0 || !FIO_SkipBlock(stream, mode))
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a curve record of an unknown version");
        return ENT_READ_DECLINED;
    }
    FIO_ReadRecordStart(stream, mode);
    FIO_ReadRecordStart(stream, mode);
    const int32_t id = FIO_ReadLong(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_DECLINED;
    edgeId_ = id;
    return ENT_READ_OK;
}
