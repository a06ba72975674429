// NurbDataClass and the knot conventions (see nurbdata.h).
#include "modeling/cad_entities/curves/nurbdata.h"

#include <new>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

constexpr int16_t kNurbRecordVersion = 1;

}  // namespace

// Degree 3 with 4 control points needs 8 full knots, so the 6 knots 0,0,0,1,1,1 become
// 0,0,0,0,1,1,1,1. `full` must not be the same vector as `knots`, because it is cleared before
// they are copied. On a false return it is unchanged.
bool curve_FullKnots(int degree, int poleCount, const std::vector<double>& knots, std::vector<double>* full) {
    if (full == nullptr || degree < 1 || poleCount < 1)
        return false;
    const std::size_t n = static_cast<std::size_t>(poleCount);
    const std::size_t p = static_cast<std::size_t>(degree);
    if (knots.size() == n + p + 1) {
        *full = knots;
        return true;
    }
    if (knots.size() != n + p - 1 || knots.empty())
        return false;
    full->clear();
    full->reserve(n + p + 1);
    full->push_back(knots.front());
    full->insert(full->end(), knots.begin(), knots.end());
    full->push_back(knots.back());
    return true;
}

// Undoes curve_FullKnots: for degree 2 and 3 control points, 0,0,0,1,1,1 becomes 0,0,1,1. The
// dropped values can be restored only if each equals its neighbour, as repeated end knots do.
bool curve_RecordKnots(int degree, int poleCount, const std::vector<double>& full,
                       std::vector<double>* knots) {
    if (knots == nullptr || degree < 1 || poleCount < 1)
        return false;
    if (full.size() != static_cast<std::size_t>(poleCount + degree + 1))
        return false;
    knots->assign(full.begin() + 1, full.end() - 1);
    return true;
}

// Swapping with an empty temporary gives the memory back, which clear() need not do. Degree,
// interval and the other plain fields keep their values.
void NurbDataClass::Free() {
    std::vector<Pt3D>().swap(controlPoints);
    std::vector<double>().swap(weights);
    std::vector<double>().swap(knots);
}

// The caller owns the copy; null means it could not be allocated.
NurbDataClass* NurbDataClass::Copy() const {
    auto* copy = new (std::nothrow) NurbDataClass();
    if (copy == nullptr)
        return nullptr;
    *copy = *this;
    return copy;
}

int16_t NurbDataClass::Write(FILE* s, signed char mode) const {
    // Checked before the first write, so an oversized record leaves nothing in the stream. The
    // counts are cast to 16 bits: 40000 points would be written as -25536, which Read refuses.
    if (s == nullptr || controlPoints.size() > INT16_MAX || knots.size() > INT16_MAX)
        return 0;
    FIO_WriteShort(s, mode, kNurbRecordVersion);
    FIO_WriteRecordStart(s, mode, "NurbDataClass");
    FIO_WriteShort(s, mode, reserved0);
    FIO_WriteShort(s, mode, reserved1);
    FIO_WriteShort(s, mode, degree);
    FIO_WriteShort(s, mode, rational);
    FIO_WriteShort(s, mode, NumControlPoints());
    FIO_WriteShort(s, mode, NumKnots());
    FIO_WriteDouble(s, mode, paramStart);
    FIO_WriteDouble(s, mode, paramEnd);
    for (std::size_t i = 0; i < controlPoints.size(); ++i) {
        controlPoints[i].Write(s, mode);
        // Read expects a weight after every point, so a missing one is written as 1.0 to keep the
        // layout.
        FIO_WriteDouble(s, mode, i < weights.size() ? weights[i] : 1.0);
    }
    for (double k : knots)
        FIO_WriteDouble(s, mode, k);
    FIO_WriteRecordEnd(s, mode);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int16_t NurbDataClass::Read(FILE* s, signed char mode) {
    if (s == nullptr)
        return ENT_READ_FAILED;
    const int16_t version = FIO_ReadShort(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    if (version != kNurbRecordVersion)
        return ENT_READ_DECLINED;
    // Everything is read into a local record and moved into this one only at the end, which is how
    // a failure leaves the old data intact.
    NurbDataClass r;
    FIO_ReadRecordStart(s, mode);
    r.reserved0 = FIO_ReadShort(s, mode);
    r.reserved1 = FIO_ReadShort(s, mode);
    r.degree = FIO_ReadShort(s, mode);
    r.rational = FIO_ReadShort(s, mode);
    const int16_t points = FIO_ReadShort(s, mode);
    const int16_t knotCount = FIO_ReadShort(s, mode);
    r.paramStart = FIO_ReadDouble(s, mode);
    r.paramEnd = FIO_ReadDouble(s, mode);
    // A negative count must stop here, since the casts to size_t below would turn it into a huge
    // size.
    if (FIO_Failed(s) || points < 0 || knotCount < 0)
        return ENT_READ_FAILED;
    // Every value takes at least one byte (binary: eight), so counts the rest of
    // the file cannot hold are refused before anything is allocated.
    if (!curve_Fits(s, static_cast<long long>(points) * 4 + knotCount, 1))
        return ENT_READ_FAILED;
    // The size check counted three coordinates and a weight for each point plus the knots: 10
    // points and 12 knots make 52 values.
    r.controlPoints.resize(static_cast<std::size_t>(points));
    r.weights.resize(static_cast<std::size_t>(points));
    r.knots.resize(static_cast<std::size_t>(knotCount));
    for (int16_t i = 0; i < points; ++i) {
        r.controlPoints[static_cast<std::size_t>(i)].Read(s, mode);
        r.weights[static_cast<std::size_t>(i)] = FIO_ReadDouble(s, mode);
        if (FIO_Failed(s))
            return ENT_READ_FAILED;
    }
    for (double& k : r.knots)
        k = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    *this = std::move(r);
    return ENT_READ_OK;
}
