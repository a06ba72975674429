// The "BSpline" record of the native document and the undo record of a
// B-spline's own record.
//
// Record (one length-prefixed block, after the header with the def points):
// the version (3 for generations up to 5, else 4), record "BSpline" with the
// shorts S1 .. S4 and SlopeStart, the doubles R1 .. R7, the bytes
// ReverseNormals and DisplayMethod, the two slope statuses, and (version 4) the
// degree with the counted knots and weights. Version 3 carries no knots, so it
// writes S4 = 0 in place of 10: a reader then builds the uniform cubic instead of
// expecting knots that are not there.
//
// Versions 1 to 4 are read: version 1 kept one byte per point in place of the
// statuses and 2n def points for a through-points curve (now n + 2); versions
// below 3 have no fit tolerance of their own (0.001). A record of another version
// is stepped over by its length.
#include <cstdio>
#include <cstring>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/links/linkregen.h"

namespace {

bool KnownVersion(int16_t version) {
    return version >= 1 && version <= 4;
}

// The newest generation written with version 3 records.
constexpr int kLastVersion3Generation = 5;

// Reads a counted array of doubles; false for a count the file cannot hold.
bool ReadDoubles(FILE* s, signed char mode, std::vector<double>* out) {
    const int32_t count = FIO_ReadLong(s, mode);
    if (FIO_Failed(s) || !curve_Fits(s, count, 1))
        return false;
    out->resize(static_cast<std::size_t>(count));
    for (double& value : *out)
        value = FIO_ReadDouble(s, mode);
    return !FIO_Failed(s);
}

// ---- the record as bytes for the undo list ----

template <typename T>
void Put(std::vector<unsigned char>* out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out->insert(out->end(), bytes, bytes + sizeof(T));
}

template <typename T>
bool Get(const unsigned char*& at, const unsigned char* end, T* value) {
    if (static_cast<std::size_t>(end - at) < sizeof(T))
        return false;
    std::memcpy(value, at, sizeof(T));
    at += sizeof(T);
    return true;
}

std::vector<unsigned char> Pack(const BSplRecord& r) {
    std::vector<unsigned char> out;
    Put(&out, r.slopeStart);
    Put(&out, r.s1);
    Put(&out, r.s2);
    Put(&out, r.s3);
    Put(&out, r.s4);
    for (double v : r.r)
        Put(&out, v);
    Put(&out, r.reverseNormals);
    Put(&out, r.displayMethod);
    Put(&out, r.degree);
    Put(&out, static_cast<uint32_t>(r.slopeStatus.size()));
    out.insert(out.end(), r.slopeStatus.begin(), r.slopeStatus.end());
    Put(&out, static_cast<uint32_t>(r.knots.size()));
    for (double k : r.knots)
        Put(&out, k);
    Put(&out, static_cast<uint32_t>(r.weights.size()));
    for (double w : r.weights)
        Put(&out, w);
    return out;
}

bool Unpack(const unsigned char* at, std::size_t size, BSplRecord* r) {
    const unsigned char* end = at + size;
    uint32_t count = 0;
    bool ok = Get(at, end, &r->slopeStart) && Get(at, end, &r->s1) && Get(at, end, &r->s2) &&
              Get(at, end, &r->s3) && Get(at, end, &r->s4);
    for (double& v : r->r)
        ok = ok && Get(at, end, &v);
    ok = ok && Get(at, end, &r->reverseNormals) && Get(at, end, &r->displayMethod) &&
         Get(at, end, &r->degree) && Get(at, end, &count) && count <= static_cast<std::size_t>(end - at);
    if (!ok)
        return false;
    r->slopeStatus.assign(at, at + count);
    at += count;
    for (std::vector<double>* list : {&r->knots, &r->weights}) {
        if (!Get(at, end, &count) || count > static_cast<std::size_t>(end - at) / sizeof(double))
            return false;
        list->resize(count);
        for (double& v : *list)
            Get(at, end, &v);
    }
    return true;
}

}  // namespace

int BSplClass::WriteData(FILE* s, signed char mode, int generation) {
    const int16_t version = generation <= kLastVersion3Generation ? 3 : 4;
    return curve_WriteRecordBlock(s, mode, version, "BSpline", [&] {
        FIO_WriteRecordStart(s, mode, "S1..S4,SlopeStart");
        FIO_WriteShort(s, mode, record_.s1);
        FIO_WriteShort(s, mode, record_.s2);
        FIO_WriteShort(s, mode, record_.s3);
        // Without its knots the record cannot ask for them.
        FIO_WriteShort(s, mode, version == 3 && record_.s4 == BSPL_EXPLICIT_KNOTS ? int16_t{0} : record_.s4);
        // A slope start beyond 16 bits goes out as 0: the reader's update derives it again.
        FIO_WriteShort(
            s, mode, record_.slopeStart <= INT16_MAX ? static_cast<int16_t>(record_.slopeStart) : int16_t{0});
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordStart(s, mode, "R1..R7");
        for (double v : record_.r)
            FIO_WriteDouble(s, mode, v);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordStart(s, mode, "ReverseNormals, DisplayMethod, Surfaces Ptr");
        FIO_WriteChar(s, mode, record_.reverseNormals);
        FIO_WriteChar(s, mode, record_.displayMethod);
        FIO_WriteRecordEnd(s, mode);
        FIO_WriteRecordStart(s, mode, "Slope Status");
        FIO_WriteChar(s, mode, SlopeStatus(0));
        FIO_WriteChar(s, mode, SlopeStatus(1));
        FIO_WriteRecordEnd(s, mode);
        if (version == 4) {
            FIO_WriteRecordStart(s, mode, "More nurb data...");
            FIO_WriteShort(s, mode, record_.degree);
            FIO_WriteLong(s, mode, static_cast<int32_t>(record_.knots.size()));
            for (double k : record_.knots)
                FIO_WriteDouble(s, mode, k);
            FIO_WriteLong(s, mode, static_cast<int32_t>(record_.weights.size()));
            for (double w : record_.weights)
                FIO_WriteDouble(s, mode, w);
            FIO_WriteRecordEnd(s, mode);
        }
    });
}

int BSplClass::ReadData(FILE* s, signed char mode) {
    CurveRecordHead head;
    const int read =
        curve_ReadRecordHead(s, mode, KnownVersion, "a B-spline record of an unknown version", &head);
    if (read != ENT_READ_OK)
        return read;
    const int16_t version = head.version;
    BSplRecord r = record_;
    FIO_ReadRecordStart(s, mode);
    FIO_ReadRecordStart(s, mode);
    r.s1 = FIO_ReadShort(s, mode);
    r.s2 = FIO_ReadShort(s, mode);
    r.s3 = FIO_ReadShort(s, mode);
    r.s4 = FIO_ReadShort(s, mode);
    r.slopeStart = FIO_ReadShort(s, mode);
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordStart(s, mode);
    for (double& v : r.r)
        v = FIO_ReadDouble(s, mode);
    if (version < 3)
        r.r[6] = BSPL_OLD_FIT_TOLERANCE;
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordStart(s, mode);
    r.reverseNormals = FIO_ReadChar(s, mode);
    r.displayMethod = FIO_ReadChar(s, mode);
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordStart(s, mode);
    const bool hasStatus = IsSubType(BSPL_CONTROL_POINTS) == 0;
    r.slopeStatus.assign(hasStatus ? 2 : 0, 0);
    bool shrinkOldPoints = false;
    if (version >= 2) {
        const uint8_t first = FIO_ReadChar(s, mode);
        const uint8_t second = FIO_ReadChar(s, mode);
        if (hasStatus) {
            r.slopeStatus[0] = first;
            r.slopeStatus[1] = second;
        }
    } else {
        // One byte per point of the old form; none of them is kept.
        const int32_t old = NumDefPts() / 2;
        for (int32_t i = 0; i < old && !FIO_Failed(s); ++i)
            FIO_ReadChar(s, mode);
        shrinkOldPoints = true;
    }
    FIO_ReadRecordEnd(s, mode);
    if (version == 4) {
        FIO_ReadRecordStart(s, mode);
        r.degree = FIO_ReadShort(s, mode);
        if (!ReadDoubles(s, mode, &r.knots) || !ReadDoubles(s, mode, &r.weights))
            return ENT_READ_FAILED;
        FIO_ReadRecordEnd(s, mode);
    }
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s) || !curve_ToRecordEnd(s, mode, head))
        return ENT_READ_FAILED;
    // A slope start that does not fit the def points (a damaged or clipped record)
    // counts as unset: the next update derives it from the points.
    const int32_t derived = IsSubType(BSPL_THROUGH_POINTS) != 0 ? NumDefPts() - 2 : NumDefPts() / 2;
    if (r.slopeStart != derived)
        r.slopeStart = 0;
    record_ = std::move(r);
    if (shrinkOldPoints) {
        // A through-points curve of the old form kept 2n def points; now n + 2.
        const int32_t n = NumDefPts() / 2;
        std::vector<Pt3D> pts(AccessPts(ENT_PTS_START),
                              AccessPts(ENT_PTS_START) + std::min(AllocatedPts(), n + 2));
        pts.resize(static_cast<std::size_t>(n + 2));
        SetPtsArray(std::move(pts));
        Update();
    }
    return ENT_READ_OK;
}

namespace {

void RestorePacked(EntData* entity, const unsigned char* bytes, std::size_t size) {
    BSplRecord r;
    if (Unpack(bytes, size, &r))
        BSplClass::RestoreRecord(entity, r);
}

std::vector<unsigned char> PackOf(const BSplClass& spline) {
    return Pack(spline.Record());
}

}  // namespace

int16_t BSplClass::Undo(int action, int32_t value) {
    return curve_UndoPacked<BSplClass, PackOf, RestorePacked>(this, action, value, "bspline", 635);
}

int16_t BSplClass::RestoreRecord(EntData* entity, const BSplRecord& record) {
    if (entity == nullptr || entity->Type() != ENT_BSPL)
        return 0;
    auto* spline = dynamic_cast<BSplClass*>(entity);
    if (spline == nullptr)
        return 0;
    const int32_t reserved = spline->record_.reserved;
    spline->record_ = record;
    spline->record_.reserved = reserved;
    link_Propagate(1, spline);
    return 1;
}
