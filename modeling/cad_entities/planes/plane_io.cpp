// The plane surface's record in the native document, and its document kind.
//
// One length-prefixed block: its version (1 for documents before version 9,
// else 5), then the groups of fields each version added: the normal, four
// reserved shorts, the spare numbers and the size tolerance, the clipping
// switch (1); the current handle, clip slot and size style (2); the cap colour
// mode and colour (3); the two angles and the five frame vectors (4); the
// caps-on-selected switch as 'T' or 'F' (5). A record of another version, or
// one whose numbers are not finite, is declined with a message: the document
// keeps it as a generic entity and reads on.
#include <cmath>
#include <memory>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/files/doc_factory.h"

namespace {

void WritePoint(FILE* stream, signed char mode, const Pt3D& p) {
    FIO_WriteDouble(stream, mode, p.x);
    FIO_WriteDouble(stream, mode, p.y);
    FIO_WriteDouble(stream, mode, p.z);
}

Pt3D ReadPoint(FILE* stream, signed char mode) {
    Pt3D p;
    p.x = FIO_ReadDouble(stream, mode);
    p.y = FIO_ReadDouble(stream, mode);
    p.z = FIO_ReadDouble(stream, mode);
    return p;
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool AllFinite(const PlaneFields& f) {
    for (const Pt3D& p : {f.normal, f.xAxis, f.yAxis, f.refNormal, f.refXAxis, f.refYAxis})
        if (!Finite(p))
            return false;
    return std::isfinite(f.firstAngle) && std::isfinite(f.secondAngle) && std::isfinite(f.spare[0]) &&
           std::isfinite(f.spare[1]) && std::isfinite(f.sizeTolerance);
}

int Declined(FILE* stream, signed char mode, const FIO_BlockHead& head, const char* why) {
    LOGGER_Error(why, "surf", __LINE__);
    FIO_SkipBlockFrom(stream, mode, head.start, head.level);
    return ENT_READ_DECLINED;
}

}  // namespace

int SurfClass::WriteData(FILE* stream, signed char mode, int generation) {
    const int16_t version = generation < 9 ? 1 : PLANE_RECORD_VERSION;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, version);
    WritePoint(stream, mode, fields.normal);
    for (int i = 0; i < 4; ++i)
        FIO_WriteShort(stream, mode, 0);
    FIO_WriteDouble(stream, mode, fields.spare[0]);
    FIO_WriteDouble(stream, mode, fields.spare[1]);
    FIO_WriteDouble(stream, mode, fields.sizeTolerance);
    FIO_WriteChar(stream, mode, fields.clipping);
    if (version >= 2) {
        FIO_WriteInt(stream, mode, fields.currentHandle);
        FIO_WriteInt(stream, mode, fields.clipSlot);
        FIO_WriteInt(stream, mode, fields.sizeStyle);
    }
    if (version >= 3) {
        FIO_WriteInt(stream, mode, fields.capMode);
        fields.capColor.Write(stream, mode);
    }
    if (version >= 4) {
        FIO_WriteDouble(stream, mode, fields.firstAngle);
        FIO_WriteDouble(stream, mode, fields.secondAngle);
        for (const Pt3D& p : {fields.xAxis, fields.yAxis, fields.refNormal, fields.refXAxis, fields.refYAxis})
            WritePoint(stream, mode, p);
    }
    if (version >= 5)
        FIO_WriteChar(stream, mode, fields.capsSelectedOnly != 0 ? 'T' : 'F');
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int SurfClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head)) {
        DOC_SetEntityReadError("A plane's record is damaged (its head cannot be read).");
        return ENT_READ_FAILED;
    }
    const int v = head.version;
    if (v < 1 || v > PLANE_RECORD_VERSION)
        return Declined(stream, mode, head, "Unsupported plane surface version!");
    PlaneFields f;
    f.normal = ReadPoint(stream, mode);
    for (int i = 0; i < 4; ++i)
        (void)FIO_ReadShort(stream, mode);
    f.spare[0] = FIO_ReadDouble(stream, mode);
    f.spare[1] = FIO_ReadDouble(stream, mode);
    f.sizeTolerance = FIO_ReadDouble(stream, mode);
    f.clipping = FIO_ReadChar(stream, mode);
    if (v >= 2) {
        f.currentHandle = FIO_ReadInt(stream, mode);
        f.clipSlot = FIO_ReadInt(stream, mode);
        f.sizeStyle = FIO_ReadInt(stream, mode);
    }
    if (v >= 3) {
        f.capMode = FIO_ReadInt(stream, mode);
        if (!f.capColor.Read(stream, mode) && !FIO_Failed(stream))
            return Declined(stream, mode, head, "A plane surface's cap colour is damaged!");
    }
    if (v >= 4) {
        f.firstAngle = FIO_ReadDouble(stream, mode);
        f.secondAngle = FIO_ReadDouble(stream, mode);
        for (Pt3D* p : {&f.xAxis, &f.yAxis, &f.refNormal, &f.refXAxis, &f.refYAxis})
            *p = ReadPoint(stream, mode);
    }
    if (v >= 5)
        f.capsSelectedOnly = FIO_ReadChar(stream, mode) == 'T' ? 1 : 0;
    if (FIO_Failed(stream)) {
        DOC_SetEntityReadError("A plane's record is damaged (its fields cannot be read).");
        return ENT_READ_FAILED;
    }
    if (!AllFinite(f) || f.sizeStyle < 0 || f.sizeStyle > 5)
        return Declined(stream, mode, head, "A plane surface's record holds numbers out of range!");
    if (head.length > 0)
        FIO_Seek(stream, mode, head.start + head.length);
    fields = f;
    EnsureAxes();
    SetTransparent(1);
    return FIO_Failed(stream) ? ENT_READ_FAILED : ENT_READ_OK;
}

void plane_RegisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_SURF, {[](int subType) {
                                          auto plane = std::make_unique<SurfClass>();
                                          if (subType >= 0)
                                              plane->SetSubType(static_cast<uint8_t>(subType));
                                          return plane;
                                      },
                                      {}});
}

void plane_UnregisterDocumentKind() {
    DOC_RegisterEntityKind(ENT_SURF, {});
}
