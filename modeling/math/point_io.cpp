// Saved forms of Pt3D and DPt3D on the typed field stream: three doubles or
// three floats, optionally framed as a labelled record. A read goes into
// temporaries and reaches the point only when the stream shows no error, so a
// truncated or malformed file never leaves plausible zeros in a point.
#include "modeling/base/fio.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

bool Pt3D::Write(FILE* stream, signed char mode) const {
    if (stream == nullptr)
        return false;
    FIO_WriteDouble(stream, mode, x);
    FIO_WriteDouble(stream, mode, y);
    FIO_WriteDouble(stream, mode, z);
    return !FIO_Failed(stream);
}

bool Pt3D::WriteRecord(FILE* stream, signed char mode, const char* label) const {
    if (stream == nullptr)
        return false;
    FIO_WriteRecordStart(stream, mode, label);
    Write(stream, mode);
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

bool Pt3D::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    const double rx = FIO_ReadDouble(stream, mode);
    const double ry = FIO_ReadDouble(stream, mode);
    const double rz = FIO_ReadDouble(stream, mode);
    if (FIO_Failed(stream))
        return false;
    Set(rx, ry, rz);
    return true;
}

bool Pt3D::ReadRecord(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_ReadRecordStart(stream, mode);
    Pt3D p;
    p.Read(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return false;
    Copy(p);
    return true;
}

bool DPt3D::Write(FILE* stream, signed char mode) const {
    if (stream == nullptr)
        return false;
    FIO_WriteFloat(stream, mode, x);
    FIO_WriteFloat(stream, mode, y);
    FIO_WriteFloat(stream, mode, z);
    return !FIO_Failed(stream);
}

bool DPt3D::WriteRecord(FILE* stream, signed char mode, const char* label) const {
    if (stream == nullptr)
        return false;
    FIO_WriteRecordStart(stream, mode, label);
    Write(stream, mode);
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

bool DPt3D::Read(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    const float rx = FIO_ReadFloat(stream, mode);
    const float ry = FIO_ReadFloat(stream, mode);
    const float rz = FIO_ReadFloat(stream, mode);
    if (FIO_Failed(stream))
        return false;
    Set(rx, ry, rz);
    return true;
}

bool DPt3D::ReadRecord(FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_ReadRecordStart(stream, mode);
    DPt3D p(0.0f, 0.0f, 0.0f);
    p.Read(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return false;
    Copy(p);
    return true;
}
