// Fairing of control points (see curve_convert.h).
//
// The crossing check asks the kernel where the curve meets each polygon segment,
// which costs a search of the whole curve per segment. Most segments are cleared
// first without it: a rational Bezier piece with positive weights lies inside the
// convex hull of its control points, so the curve's pieces (halved where they come
// near) can be shown to keep clear of a segment's inner part. Only a segment no
// such proof clears goes to the kernel, so the answer stays the kernel's own.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "platform/kernel/geometry/bezier_pieces.h"

namespace {

using tvk::geom::BezierPieces;
using tvk::geom::Homogeneous;

// A third, as the smoothing targets use it (ten decimal threes).
constexpr double kThird = 0.3333333333;
// A crossing of the control polygon lies farther than this from the segment's ends.
constexpr double kCrossing = 0.001;
// The gap a cleared segment keeps from the curve: well above the kernel's meeting
// tolerance (1e-6), so that any point the kernel reports as met lies nearer.
constexpr double kClearance = 1e-5;
// Halvings of one Bezier piece at most, and hull tests for one segment at most,
// before the kernel is asked after all (a curve lying along a segment would
// otherwise be halved to the full depth everywhere).
constexpr int kMaxHalvings = 12;
constexpr int kHullTestsPerSegment = 400;
// Higher degrees always go to the kernel.
constexpr int kMaxPieceDegree = tvk::geom::kBezierMaxDegree;

Pt3D Along(double t, const Pt3D& a, const Pt3D& b) {
    return a + (b - a) * t;
}

// The control points of a curve fairing works on; false for other curves.
bool ControlPointsOf(EntData* curve, std::vector<Pt3D>* points) {
    if (curve->Type() == ENT_BSPL && curve->IsSubType(BSPL_CONTROL_POINTS)) {
        points->assign(curve_ReadPts(*curve), curve_ReadPts(*curve) + curve->NumDefPts());
        return true;
    }
    if (curve->Type() == ENT_ACURVE && curve->IsSubType(ACURVE_NURBS)) {
        const NurbDataClass* record = static_cast<ACurveClass*>(curve)->NurbRecord();
        if (record == nullptr)
            return false;
        *points = record->controlPoints;
        return true;
    }
    return false;
}

// The points written back into the curve, which is then updated.
void WriteBack(EntData* curve, const std::vector<Pt3D>& points) {
    const int32_t n = static_cast<int32_t>(points.size());
    if (curve->Type() == ENT_ACURVE) {
        auto* acurve = static_cast<ACurveClass*>(curve);
        auto record = std::make_unique<NurbDataClass>(*acurve->NurbRecord());
        record->controlPoints = points;
        acurve->SetNurbRecord(std::move(record));
    }
    curve->AssignPts(points.data(), n);
    curve->Update();
}

Pt3D Projected(const Homogeneous& h) {
    return Pt3D(h.x / h.w, h.y / h.w, h.z / h.w);
}

// The Bezier pieces of a curve's kernel edge and the box of each piece's
// control points.
struct PieceBoxes {
    BezierPieces pieces;
    std::vector<Pt3D> low, high;
};

// False for an edge that is not a clamped B-spline of positive weights and
// moderate degree.
bool PiecesOf(EntData* entity, PieceBoxes* out) {
    CurveClass* curve = curveutil_AsCurve(entity);
    NurbDataClass record;
    if (curve == nullptr || curve_FreeformKernel().EdgeToSplineArray(*curve, &record, false) == 0)
        return false;
    const int p = record.degree;
    const int n = static_cast<int>(record.controlPoints.size());
    std::vector<double> u;
    if (p < 1 || p > kMaxPieceDegree || n < p + 1 || record.weights.size() != static_cast<size_t>(n) ||
        !curve_FullKnots(p, n, record.knots, &u))
        return false;
    const int m = n + p;  // the last knot's index
    for (int i = 0; i < m; ++i) {
        if (!(u[i] <= u[i + 1]))
            return false;
    }
    if (u[0] != u[p] || u[n] != u[m] || !(u[p] < u[p + 1]) || !(u[n - 1] < u[n]))
        return false;
    std::vector<Homogeneous> pw(n);
    for (int i = 0; i < n; ++i) {
        const double w = record.weights[i];
        if (!(w > 0.0))
            return false;
        const Pt3D& c = record.controlPoints[i];
        if (!std::isfinite(w) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
            return false;
        pw[i] = {c.x * w, c.y * w, c.z * w, w};
    }
    if (!tvk::geom::bezierPieces(p, u, pw, &out->pieces))
        return false;
    const size_t count = out->pieces.count();
    out->low.assign(count, Pt3D());
    out->high.assign(count, Pt3D());
    for (size_t k = 0; k < count; ++k) {
        const Homogeneous* h = out->pieces.at(k);
        Pt3D lo = Projected(h[0]), hi = lo;
        for (int i = 1; i <= p; ++i) {
            const Pt3D c = Projected(h[i]);
            lo = Pt3D(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
            hi = Pt3D(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
        }
        out->low[k] = lo;
        out->high[k] = hi;
    }
    return true;
}

// The inner part of a polygon segment: where a point the kernel reports as met
// would count as a crossing (farther than kCrossing from both ends), less the
// kernel's tolerance.
struct Inner {
    Pt3D from, along;  // start and unit direction
    double length = 0.0;
    Pt3D low, high;  // its box, grown by the clearance
};

// Whether the hull of the points keeps farther than the clearance from the inner
// segment: wholly before or beyond it along its direction, or wholly on one side
// of a plane through it (the one square to the way towards the points' centre).
bool HullClear(const Pt3D* c, int count, const Inner& s) {
    double first = std::numeric_limits<double>::infinity(), last = -first;
    Pt3D centre(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const double t = (c[i] - s.from) * s.along;
        first = std::min(first, t);
        last = std::max(last, t);
        centre = centre + c[i];
    }
    if (last < -kClearance || first > s.length + kClearance)
        return true;
    centre = centre * (1.0 / count) - s.from;
    const Pt3D side = centre - s.along * (centre * s.along);
    const double away = std::sqrt(side * side);
    if (!(away > kClearance))
        return false;
    const Pt3D normal = side * (1.0 / away);
    for (int i = 0; i < count; ++i) {
        if ((c[i] - s.from) * normal <= kClearance)
            return false;
    }
    return true;
}

// Whether the Bezier piece keeps clear of the inner segment, halving it (de
// Casteljau, homogeneous) where its hull does not.
bool PieceClear(const Homogeneous* q, int p, const Inner& s, int depth, int* tests) {
    if (--*tests < 0)
        return false;
    Pt3D c[kMaxPieceDegree + 1];
    for (int i = 0; i <= p; ++i)
        c[i] = Projected(q[i]);
    if (HullClear(c, p + 1, s))
        return true;
    if (depth >= kMaxHalvings)
        return false;
    Homogeneous left[kMaxPieceDegree + 1], right[kMaxPieceDegree + 1];
    tvk::geom::halvePiece(q, p, left, right);
    return PieceClear(left, p, s, depth + 1, tests) && PieceClear(right, p, s, depth + 1, tests);
}

// Whether the curve provably has no crossing of the segment from a to b.
bool SegmentClear(const PieceBoxes& boxes, const Pt3D& a, const Pt3D& b) {
    // A met point counts only when farther than kCrossing from both ends, so its
    // foot on the segment lies farther than kCrossing less the kernel's tolerance.
    const double trim = kCrossing - kClearance;
    const double length = Pt3D_Distance(a, b);
    if (!std::isfinite(length))
        return false;
    if (length <= 2.0 * trim)
        return true;
    Inner s;
    s.along = (b - a) * (1.0 / length);
    s.from = a + s.along * trim;
    s.length = length - 2.0 * trim;
    const Pt3D to = s.from + s.along * s.length;
    const Pt3D grow(kClearance, kClearance, kClearance);
    s.low = Pt3D(std::min(s.from.x, to.x), std::min(s.from.y, to.y), std::min(s.from.z, to.z)) - grow;
    s.high = Pt3D(std::max(s.from.x, to.x), std::max(s.from.y, to.y), std::max(s.from.z, to.z)) + grow;
    int tests = kHullTestsPerSegment;
    const BezierPieces& pieces = boxes.pieces;
    for (size_t k = 0; k < pieces.count(); ++k) {
        const Pt3D& lo = boxes.low[k];
        const Pt3D& hi = boxes.high[k];
        if (hi.x < s.low.x || lo.x > s.high.x || hi.y < s.low.y || lo.y > s.high.y || hi.z < s.low.z ||
            lo.z > s.high.z)
            continue;
        if (!PieceClear(pieces.at(k), pieces.p, s, 0, &tests))
            return false;
    }
    return true;
}

}  // namespace

int16_t curve_Fair(EntData* curve, double maxMove) {
    std::vector<Pt3D> points;
    if (curveutil_AsCurve(curve) == nullptr || !ControlPointsOf(curve, &points))
        return 0;
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return 0;
    std::vector<double> moved(points.size(), 0.0);
    int passes = 0;
    do {
        curve_FairPass(n, points.data(), moved.data(), maxMove);
        WriteBack(curve, points);
        ++passes;
    } while (passes < CURVE_FAIR_PASSES && curve_CrossesControlPolygon(curve, n, points.data()));
    return 1;
}

int16_t curve_FairPass(int n, Pt3D* p, double* moved, double maxMove) {
    if (n < 3 || p == nullptr || moved == nullptr)
        return 0;
    const double c = kThird;
    curve_MoveLimited(&p[1], (Along(c, p[0], p[1]) + Along(c, p[2], p[1])) * 0.5, 1, moved, maxMove);
    curve_MoveLimited(&p[n - 2], (Along(c, p[n - 1], p[n - 2]) + Along(c, p[n - 3], p[n - 2])) * 0.5, n - 2,
                      moved, maxMove);
    for (int i = 2; i <= n - 3; ++i) {
        const Pt3D target = (Along(1 + c, p[i - 2], p[i - 1]) + Along(1 + c, p[i + 2], p[i + 1])) * 0.5;
        curve_MoveLimited(&p[i], target, i, moved, maxMove);
    }
    return 1;
}

void curve_MoveLimited(Pt3D* point, const Pt3D& target, int index, double* moved, double maxMove) {
    if (point == nullptr || moved == nullptr || moved[index] >= maxMove)
        return;
    const double d = Pt3D_Distance(*point, target);
    if (d + moved[index] < maxMove) {
        *point = target;
        moved[index] += d;
        return;
    }
    const double left = maxMove - moved[index];
    *point = *point + (target - *point) * (left / d);
    moved[index] = maxMove;
}

int16_t curve_CrossesControlPolygon(EntData* curve, int n, const Pt3D* points) {
    if (curve == nullptr || points == nullptr)
        return 0;
    PieceBoxes pieces;
    const bool quick = PiecesOf(curve, &pieces);
    LineClass segment;
    for (int k = 0; k + 1 < n; ++k) {
        if (quick && SegmentClear(pieces, points[k], points[k + 1]))
            continue;
        const Pt3D ends[2] = {points[k], points[k + 1]};
        segment.AssignPts(ends, 2);
        segment.Update();
        Pt3D met[CURVE_INTERSECT_CAPACITY];
        int count = 0;
        curve_Intersect(curve, &segment, 0, met, &count);
        for (int i = 0; i < count; ++i) {
            if (Pt3D_Distance(met[i], points[k]) > kCrossing &&
                Pt3D_Distance(met[i], points[k + 1]) > kCrossing)
                return 1;
        }
    }
    return 0;
}
