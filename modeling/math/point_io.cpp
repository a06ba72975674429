// Saved forms of Pt3D and DPt3D on the typed field stream: three doubles or
// three floats, optionally framed as a labelled record. A read goes into
// temporaries and reaches the point only when the stream shows no error, so a
// truncated or malformed file never leaves plausible zeros in a point.
#include <bit>
#include <cstdint>

#include "modeling/base/fio.h"
#include "modeling/base/fio_packed.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

namespace {

void WriteCoordinate(FILE* stream, signed char mode, double v) {
    FIO_WriteDouble(stream, mode, v);
}

void WriteCoordinate(FILE* stream, signed char mode, float v) {
    FIO_WriteFloat(stream, mode, v);
}

void ReadCoordinate(FILE* stream, signed char mode, double* v) {
    *v = FIO_ReadDouble(stream, mode);
}

void ReadCoordinate(FILE* stream, signed char mode, float* v) {
    *v = FIO_ReadFloat(stream, mode);
}

void PutCoordinate(FIO_PackedWriter& out, double v) {
    out.Double(v);
}

void PutCoordinate(FIO_PackedWriter& out, float v) {
    out.Long(static_cast<int32_t>(std::bit_cast<uint32_t>(v)));
}

void TakeCoordinate(FIO_PackedReader& in, double* v) {
    *v = in.Double();
}

void TakeCoordinate(FIO_PackedReader& in, float* v) {
    *v = std::bit_cast<float>(static_cast<uint32_t>(in.Long()));
}

bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// The coordinates in the point's own precision. In binary the three go out
// as one run: records write many points, and a call per coordinate cost more
// than its bytes.
template <typename Point>
bool WritePoint(const Point& p, FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    if (IsBinary(mode)) {
        FIO_PackedWriter out(stream);
        for (auto v : {p.x, p.y, p.z})
            PutCoordinate(out, v);
        out.Flush();
        return !FIO_Failed(stream);
    }
    WriteCoordinate(stream, mode, p.x);
    WriteCoordinate(stream, mode, p.y);
    WriteCoordinate(stream, mode, p.z);
    return !FIO_Failed(stream);
}

template <typename Point>
bool WritePointRecord(const Point& p, FILE* stream, signed char mode, const char* label) {
    if (stream == nullptr)
        return false;
    FIO_WriteRecordStart(stream, mode, label);
    p.Write(stream, mode);
    FIO_WriteRecordEnd(stream, mode);
    return !FIO_Failed(stream);
}

template <typename Point>
bool ReadPoint(Point* p, FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    decltype(p->x) r[3];
    if (IsBinary(mode)) {
        FIO_PackedReader in(stream, 3 * sizeof r[0]);
        for (auto& v : r)
            TakeCoordinate(in, &v);
    } else {
        for (auto& v : r)
            ReadCoordinate(stream, mode, &v);
    }
    if (FIO_Failed(stream))
        return false;
    p->Set(r[0], r[1], r[2]);
    return true;
}

template <typename Point>
bool ReadPointRecord(Point* p, FILE* stream, signed char mode) {
    if (stream == nullptr)
        return false;
    FIO_ReadRecordStart(stream, mode);
    Point read = *p;
    read.Read(stream, mode);
    FIO_ReadRecordEnd(stream, mode);
    if (FIO_Failed(stream))
        return false;
    p->Copy(read);
    return true;
}

}  // namespace

bool Pt3D::Write(FILE* stream, signed char mode) const {
    return WritePoint(*this, stream, mode);
}

bool Pt3D::WriteRecord(FILE* stream, signed char mode, const char* label) const {
    return WritePointRecord(*this, stream, mode, label);
}

bool Pt3D::Read(FILE* stream, signed char mode) {
    return ReadPoint(this, stream, mode);
}

bool Pt3D::ReadRecord(FILE* stream, signed char mode) {
    return ReadPointRecord(this, stream, mode);
}

bool DPt3D::Write(FILE* stream, signed char mode) const {
    return WritePoint(*this, stream, mode);
}

bool DPt3D::WriteRecord(FILE* stream, signed char mode, const char* label) const {
    return WritePointRecord(*this, stream, mode, label);
}

bool DPt3D::Read(FILE* stream, signed char mode) {
    return ReadPoint(this, stream, mode);
}

bool DPt3D::ReadRecord(FILE* stream, signed char mode) {
    return ReadPointRecord(this, stream, mode);
}
