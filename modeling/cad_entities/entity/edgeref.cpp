// The shared EdgeRef record (see edgeref.h).
#include "modeling/cad_entities/entity/edgeref.h"

#include "modeling/base/fio.h"

// The fields carry no tags, so their order here is the format itself. edgeref_Read must take them
// in the same order and widths, and a change to one function needs the same change in the other.
void edgeref_Write(FILE* stream, signed char mode, const EdgeRef& e) {
    FIO_WriteShort(stream, mode, 1);
    e.StartPoint.Write(stream, mode);
    e.EndPoint.Write(stream, mode);
    e.StartTangent.Write(stream, mode);
    e.EndTangent.Write(stream, mode);
    FIO_WriteLong(stream, mode, e.FaceId1);
    FIO_WriteLong(stream, mode, e.FaceId2);
    FIO_WriteDouble(stream, mode, e.Length);
    FIO_WriteLong(stream, mode, e.CurveType);
    FIO_WriteLong(stream, mode, e.EdgeId);
    FIO_WriteLong(stream, mode, e.EdgeCount);
}

void edgeref_Read(FILE* stream, signed char mode, EdgeRef* e) {
    // A null reference returns before anything is read, leaving the stream where it was. Otherwise
    // the leading short is consumed, and any positive value is accepted.
    if (e == nullptr || FIO_ReadShort(stream, mode) <= 0)
        return;
    e->StartPoint.Read(stream, mode);
    e->EndPoint.Read(stream, mode);
    e->StartTangent.Read(stream, mode);
    e->EndTangent.Read(stream, mode);
    e->FaceId1 = FIO_ReadLong(stream, mode);
    e->FaceId2 = FIO_ReadLong(stream, mode);
    e->Length = FIO_ReadDouble(stream, mode);
    e->CurveType = FIO_ReadLong(stream, mode);
    e->EdgeId = FIO_ReadLong(stream, mode);
    e->EdgeCount = FIO_ReadLong(stream, mode);
}
