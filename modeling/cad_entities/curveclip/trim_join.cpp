// Joining two curves into one (see trim_join.h).
#include "modeling/cad_entities/curveclip/trim_join.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/lines.h"

namespace {

// Points closer than this in every coordinate are one point.
constexpr double kSamePoint = 1e-6;

bool SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint &&
           std::fabs(a.z - b.z) < kSamePoint;
}

int32_t PointCount(const EntData* e) {
    return std::min(e->NumDefPts(), e->AllocatedPts());
}

bool IsLine(const EntData* e) {
    return e != nullptr && e->Type() == ENT_LINE;
}

// The gap two curves may be joined across: the tolerance, and never less
// than what counts as one point.
double JoinGap(double tolerance) {
    return std::max(tolerance, kSamePoint);
}

// The distance between the nearest ends of two curves; -1 when either has none.
double NearestEnds(EntData* a, EntData* b) {
    CurveClass* ca = curve_Cast(a);
    CurveClass* cb = curve_Cast(b);
    if (ca == nullptr || cb == nullptr)
        return -1.0;
    Pt3D a0, a1, b0, b1;
    if (ca->Evaluate(1, 0.0, &a0, nullptr) == 0 || ca->Evaluate(1, 1.0, &a1, nullptr) == 0 ||
        cb->Evaluate(1, 0.0, &b0, nullptr) == 0 || cb->Evaluate(1, 1.0, &b1, nullptr) == 0)
        return -1.0;
    // All four pairings are compared because either curve may run in either direction. A distance
    // is never negative, so -1 cannot be mistaken for one.
    return std::min(
        {Pt3D_Distance(a0, b0), Pt3D_Distance(a0, b1), Pt3D_Distance(a1, b0), Pt3D_Distance(a1, b1)});
}

LineClass* NewLine(const std::vector<Pt3D>& points) {
    auto* line = new (std::nothrow) LineClass(points.data(), static_cast<int>(points.size()));
    if (line == nullptr)
        return nullptr;
    // A constructor has no return value to report a failed point allocation, so a count below the
    // one asked for shows it, and the short line is freed rather than handed out.
    if (line->AllocatedPts() < static_cast<int32_t>(points.size())) {
        delete line;
        return nullptr;
    }
    line->SetSubType(LINE_PLAIN);
    line->Update();
    return line;
}

}  // namespace

int16_t trim_MergeCollinearLines(EntData* a, EntData* b, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!IsLine(a) || !IsLine(b) || PointCount(a) != 2 || PointCount(b) != 2)
        return 0;
    const Pt3D a0 = a->RefPts(0), an = a->RefPts(1), b0 = b->RefPts(0), bn = b->RefPts(1);
    // Both ends of b must lie in line with a; testing one alone would let through a line that
    // branches off at an angle.
    if (!Pt3D_Collinear(a0, b0, an) || !Pt3D_Collinear(a0, bn, an))
        return 0;
    struct Pair {
        // The two ends tested for contact, then the two opposite ends that become the merged line.
        Pt3D touchA, touchB, from, to;
    };
    // For a from (0,0) to (5,0) and b from (5,0) to (9,0) only the first entry touches, and its
    // far ends give a line from (0,0) to (9,0).
    const Pair pairs[4] = {{an, b0, a0, bn}, {an, bn, a0, b0}, {a0, b0, an, bn}, {a0, bn, an, b0}};
    const Pair* match = nullptr;
    for (const Pair& pair : pairs)
        if (Pt3D_Distance(pair.touchA, pair.touchB) < TRIM_MERGE_GAP)
            match = &pair;  // a later match replaces an earlier one
    if (match == nullptr)
        return 0;
    LineClass* line = NewLine({match->from, match->to});
    if (line == nullptr)
        return 0;
    *out = line;
    return 1;
}

int16_t trim_ConcatenateLines(EntData* a, EntData* b, double tolerance, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!IsLine(a) || !IsLine(b))
        return 0;
    const int32_t na = PointCount(a), nb = PointCount(b);
    // The limit applies to the sum before shared points are dropped, so 2001 and 2000 points are
    // refused even if the result would have had 4000.
    if (na < 2 || nb < 2 || na + nb > TRIM_CONCAT_CAPACITY)
        return 0;
    const Pt3D a0 = a->RefPts(0), an = a->RefPts(na - 1), b0 = b->RefPts(0), bn = b->RefPts(nb - 1);
    // The first order whose gap is not greater than any other's.
    const double gaps[4] = {Pt3D_Distance(an, b0), Pt3D_Distance(an, bn), Pt3D_Distance(a0, b0),
                            Pt3D_Distance(a0, bn)};
    // The strict comparison lets the earlier order win a tie. With a = (0,0),(4,0) and b =
    // (4,3),(4,0) the gaps are 3, 0, 5 and 4, so order 1 is taken: a forward, then b backward,
    // giving (0,0),(4,0),(4,3).
    int order = 0;
    for (int i = 1; i < 4; ++i)
        if (gaps[i] < gaps[order])
            order = i;
    // Ends farther apart than the tolerance are not bridged.
    if (gaps[order] > JoinGap(tolerance))
        return 0;
    std::vector<Pt3D> points;
    points.reserve(static_cast<std::size_t>(na + nb));
    // Skips a point equal to the last one kept, which removes the shared end and also repeats
    // within either line. Ends farther apart than kSamePoint both stay, so the segment between
    // them bridges the gap.
    auto add = [&points](const Pt3D& p) {
        if (points.empty() || !SamePoint(points.back(), p))
            points.push_back(p);
    };
    auto forward = [&add](EntData* e, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            add(e->RefPts(i));
    };
    auto backward = [&add](EntData* e, int32_t n) {
        for (int32_t i = n - 1; i >= 0; --i)
            add(e->RefPts(i));
    };
    switch (order) {
        case 0:
            forward(a, na);
            forward(b, nb);
            break;
        case 1:
            forward(a, na);
            backward(b, nb);
            break;
        case 2:
            backward(a, na);
            forward(b, nb);
            break;
        default:
            // The start of a meets the end of b, so putting b first lets both keep their
            // direction.
            forward(b, nb);
            forward(a, na);
            break;
    }
    // Inputs whose points all coincide shrink to one point, which makes no line.
    if (points.size() < 2)
        return 0;
    LineClass* line = NewLine(points);
    if (line == nullptr)
        return 0;
    *out = line;
    return 1;
}

int16_t trim_JoinCurves(EntData* a, EntData* b, double tolerance, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (!IsLine(a) || !IsLine(b))
        return 0;
    // Tried first because it drops the touching ends, where concatenation would keep a middle
    // point. It goes by TRIM_MERGE_GAP and not by the tolerance, so collinear ends 0.00005 apart
    // merge even at tolerance 0.
    if (trim_MergeCollinearLines(a, b, out) != 0)
        return 1;
    return trim_ConcatenateLines(a, b, tolerance, out);
}

int16_t join_JoinPair(EntData* a, EntData* b, double tolerance, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (a == nullptr || b == nullptr || a == b)
        return 0;
    if (trim_JoinCurves(a, b, tolerance, out) != 0)
        return 1;
    CurveClass* ca = curve_Cast(a);
    CurveClass* cb = curve_Cast(b);
    if (ca == nullptr || cb == nullptr)
        return 0;
    // The general join fits across any gap: only curves that meet within the
    // tolerance are joined.
    const double gap = NearestEnds(a, b);
    // A negative gap means that an end could not be evaluated, so there is nothing to measure
    // against the tolerance.
    if (gap < 0.0 || gap > JoinGap(tolerance))
        return 0;
    CurveClass* joined = nullptr;
    if (!curve_JoinCurves(ca, cb, JoinGap(tolerance), &joined, 0) || joined == nullptr)
        return 0;
    *out = joined;
    return 1;
}
