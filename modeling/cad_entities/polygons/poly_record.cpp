// The polygon's record in the native document: the polygon block after the
// entity header (which carries the def points and the subtype). Version 2,
// written for generations above 8, adds the star mode. The outline is not
// stored: it is built again from the def points.
#include <cmath>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/polygons/poly.h"

namespace {

constexpr int kStarModeGeneration = 8;

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

int PolyClass::WriteData(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return 0;
    const PolyBlock& b = block_;
    const int16_t version = generation > kStarModeGeneration ? 2 : 1;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    FIO_WriteChar(stream, mode, b.outline);
    FIO_WriteChar(stream, mode, b.fillPattern);
    FIO_WriteChar(stream, mode, b.normalReversed);
    FIO_WriteDouble(stream, mode, b.cornerRadius);
    FIO_WriteDouble(stream, mode, b.countOrShape);
    b.xAxis.Write(stream, mode);
    b.yAxis.Write(stream, mode);
    b.fillColor.Write(stream, mode);
    b.secondColor.Write(stream, mode);
    b.thirdColor.Write(stream, mode);
    FIO_WriteDouble(stream, mode, b.width);
    FIO_WriteDouble(stream, mode, b.height);
    if (version >= 2)
        FIO_WriteLong(stream, mode, b.starMode);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int PolyClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    // A record of a version this reader does not know is kept as it stands.
    if (head.version < 1 || head.version > 2)
        return ENT_READ_DECLINED;
    PolyBlock b;
    b.outline = FIO_ReadChar(stream, mode);
    b.fillPattern = FIO_ReadChar(stream, mode);
    b.normalReversed = FIO_ReadChar(stream, mode);
    b.cornerRadius = FIO_ReadDouble(stream, mode);
    b.countOrShape = FIO_ReadDouble(stream, mode);
    b.xAxis.Read(stream, mode);
    b.yAxis.Read(stream, mode);
    b.fillColor.Read(stream, mode);
    b.secondColor.Read(stream, mode);
    b.thirdColor.Read(stream, mode);
    b.width = FIO_ReadDouble(stream, mode);
    b.height = FIO_ReadDouble(stream, mode);
    if (head.version >= 2)
        b.starMode = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    // Values no polygon can hold: the record is kept as a generic entity.
    if (!std::isfinite(b.cornerRadius) || !std::isfinite(b.countOrShape) || !std::isfinite(b.width) ||
        !std::isfinite(b.height) || !Finite(b.xAxis) || !Finite(b.yAxis) || IsSubType() > POLY_STAR)
        return ENT_READ_DECLINED;
    block_ = b;
    ClearDPoints();
    return ENT_READ_OK;
}
