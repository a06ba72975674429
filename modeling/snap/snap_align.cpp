// Alignment lines: the cursor aligned with recent and tracked points at the
// preferred angles, along the work plane's normal and along the guide of the
// last segment, the crossings of two such lines and of a line with the curve
// under the cursor, and the axis keys X, Y and Z (see scdata.h).
//
// Angles are degrees in the active work plane from its X axis. A line is its
// base (the point it comes from) and its point next to the cursor. The keys
// are read from the key state of the message last retrieved, so a journal
// that holds a key replays the same constraint.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/math/lines.h"
#include "modeling/snap/scdata.h"
#include "modeling/windows/winevents.h"

namespace {

// The angle value of a normal line, which no direction test matches.
constexpr double kNormalAngle = 3000.0;
// Two angles within this many degrees (or of 180 apart) are one direction.
constexpr double kSameDirection = 5.0;
// The view looks along the work plane's normal beyond this cosine.
constexpr double kAlongNormal = 0.9999;
constexpr double kFar = 1000000000.0;
constexpr double kFarAngle = 1000000000000.0;
constexpr int kMaxCandidates = 4;
// A guide line is offered only when the cursor is more than this many pixels
// (across plus down) from the guide's base.
constexpr int kGuideClearance = 5;
// Two alignment lines cross when their nearest points are closer than this (squared).
constexpr double kCrossing = 0.0001;
// A line is kept as the one nearest to the cursor only below this squared pixel distance.
constexpr int32_t kNearLine = 100000;

// The frame of the active work plane (the world's without one).
struct PlaneFrame {
    Pt3D x{1, 0, 0}, y{0, 1, 0}, n{0, 0, 1};
};

PlaneFrame Frame() {
    PlaneFrame f;
    if (ActivePlane != nullptr) {
        f.x = ActivePlane->GetXAxis();
        f.y = ActivePlane->GetYAxis();
        f.n = ActivePlane->GetNormal();
    }
    return f;
}

// The foot of p on the line through b along d (any length but zero).
Pt3D FootOnLine(const Pt3D& p, const Pt3D& b, Pt3D d) {
    if (!d.Normalize())
        return b;
    return b + d * ((p - b) * d);
}

// Where the line through `on` along the view direction meets the plane
// through b with the normal; `on` itself for a line parallel to the plane.
Pt3D AlongView(const Pt3D& on, const Pt3D& b, const Pt3D& normal) {
    Pt3D out = on;
    if (!GEOM_LinePlaneIntersect(&out, on, gCurView->ViewDirection(), normal, b))
        return on;
    return out;
}

// The cursor's point for a line through b along `along`, taken in the plane
// through b with the normal `plane`. When the view looks along that plane
// (a front view and the plane of the X axis), the plane through the line
// that faces the viewer stands in, so the line is still found under the
// cursor instead of at its base.
Pt3D OnLineAlongView(const Pt3D& on, const Pt3D& b, const Pt3D& plane, const Pt3D& along) {
    Pt3D out = on;
    if (GEOM_LinePlaneIntersect(&out, on, gCurView->ViewDirection(), plane, b))
        return out;
    Pt3D a = along;
    if (!a.Normalize())
        return on;
    const Pt3D view = gCurView->ViewDirection();
    const Pt3D facing = view - a * (view * a);
    if (!GEOM_LinePlaneIntersect(&out, on, view, facing, b))
        return on;
    return out;
}

bool SameDirection(double a, double b) {
    const double d = std::fabs(a - b);
    return d < kSameDirection || std::fabs(d - 180.0) < kSameDirection;
}

// Distance of p from the infinite line through a and b.
double DistanceFromLine(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    return (p - FootOnLine(p, a, b - a)).Length();
}

// The direction of an angle in the work plane: the axes and diagonals
// exactly, any other angle the X axis turned about the normal.
Pt3D AngleDirection(double angle, const PlaneFrame& f) {
    if (angle == 0.0 || angle == 180.0)
        return f.x;
    if (angle == 90.0 || angle == -90.0)
        return f.y;
    if (angle == 45.0 || angle == 225.0)
        return f.x + f.y;
    if (angle == -45.0 || angle == 135.0)
        return f.y - f.x;
    const double r = angle * M_PI / 180.0;
    return f.x * std::cos(r) + f.y * std::sin(r);
}

// The candidates of one call, and the reference point they are measured from.
struct Candidate {
    Pt3D base, point;
    double angle = 0.0;
    SnapKind kind = SNAP_NONE;
    double distance = 0.0;
};

class Candidates {
  public:
    Pt3D reference;

    void Offer(const Pt3D& base, const Pt3D& point, double angle, SnapKind kind) {
        const double distance = DistanceFromLine(reference, base, point);
        for (int i = 0; i < count_; ++i) {
            Candidate& c = list_[static_cast<size_t>(i)];
            if (SameDirection(c.angle, angle) || c.base == base) {
                if (distance < c.distance)
                    c = {base, point, angle, kind, distance};
                return;
            }
        }
        if (count_ < kMaxCandidates)
            list_[static_cast<size_t>(count_++)] = {base, point, angle, kind, distance};
    }
    int Count() const { return count_; }
    const Candidate& operator[](int i) const { return list_[static_cast<size_t>(i)]; }

  private:
    std::array<Candidate, kMaxCandidates> list_{};
    int count_ = 0;
};

// The pixel of a world point in the current view.
void Pixel(const Pt3D& p, int16_t* px, int16_t* py) {
    gCurView->PointToScreen(p, px, py);
}

// The cursor is on b: b's pixel lies within r of (x, y) both ways, the bound included.
bool OnPoint(int16_t x, int16_t y, const Pt3D& b, int r) {
    int16_t px = 0, py = 0;
    Pixel(b, &px, &py);
    return std::abs(px - x) <= r && std::abs(py - y) <= r;
}

// The nearest points of two infinite lines a0-a1 and b0-b1 and their
// parameters; false for parallel lines.
bool NearestOfLines(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1, double* ta, double* tb) {
    const Pt3D u = a1 - a0, v = b1 - b0, w = a0 - b0;
    const double a = u * u, b = u * v, c = v * v, d = u * w, e = v * w;
    const double den = a * c - b * b;
    if (a <= 0.0 || c <= 0.0 || std::fabs(den) <= 1e-12 * a * c)
        return false;
    *ta = (b * e - c * d) / den;
    *tb = (a * e - b * d) / den;
    return true;
}

}  // namespace

int16_t SCData::AddAlignmentLine(const Pt3D& base, const Pt3D& point, SnapKind kind, double angle) {
    const int held = std::clamp<int>(lineCount, 0, SNAP_LINE_SLOTS - 1);
    for (int i = 0; i < held; ++i)
        if (lineAngle[static_cast<size_t>(i)] == angle)
            return 0;
    const auto at = static_cast<size_t>(held);
    lineBase[at] = base;
    linePoint[at] = point;
    lineKind[at] = kind;
    lineAngle[at] = angle;
    if (held <= 8) {
        lineCount = static_cast<int16_t>(held + 1);
        return 1;
    }
    return 0;
}

void SCData::SetGuide(const Pt3D& point, const Pt3D& tangent, const Pt3D& normal) {
    guideBase = point;
    guideTangentPoint = point + tangent;
    guideNormalPoint = point + normal;
    guideCount = 1;
}

int16_t SCData::SetGuideFromSnap() {
    if (snap.kind == SNAP_CENTER || effectiveFilters[11] == 0)
        return 0;
    if (CurveClass* curve = curve_Cast(snapCurve)) {
        Pt3D foot, tangent, normal, planePoint;
        double t = 0.0;
        curve->ClosestPoint(0, snap.point, &foot, &tangent, &t);
        if (!tangent.Normalize())
            return 0;
        if (curve_GetPlane(curve, &normal, &planePoint) == 0)
            normal = Frame().n;
        SetGuide(snap.point, tangent, tangent ^ normal);
        return 1;
    }
    if (snapEntity != nullptr && (snapEntity->Type() == ENT_SOLID || snapEntity->Type() == ENT_ASURF) &&
        snap.kind == SNAP_ON_FACE) {
        SetGuide(snap.point, Pt3D(), snap.normal);
        return 1;
    }
    return 0;
}

int16_t SCData::AlignmentSnap(int16_t x, int16_t y, int32_t) {
    if (gCurView == nullptr)
        return 0;
    const PlaneFrame f = Frame();
    const int recent = std::clamp<int>(recentCount, 0, SNAP_RECENT_SLOTS);
    const int tracked = std::clamp<int32_t>(trackedCount, 0, SNAP_TRACKED_SLOTS);
    const int r = hitRadius;

    // The axis keys constrain the cursor to the axis line through the nearest
    // base, wherever the cursor is.
    const int axis = win_IsKeyDown('X') ? 1 : win_IsKeyDown('Y') ? 2 : win_IsKeyDown('Z') ? 3 : 0;
    if (axis != 0 && recent + tracked > 0) {
        const Pt3D planeNormal = axis == 3 ? f.x : f.n;
        const Pt3D along = axis == 1 ? f.x : axis == 2 ? f.y : f.n;
        double nearest = kFar;
        Pt3D winner, moved;
        for (int i = 0; i < recent + tracked; ++i) {
            const Pt3D& b = i < recent ? recentPoints[static_cast<size_t>(i)]
                                       : trackedPoints[static_cast<size_t>(i - recent)];
            const Pt3D q = OnLineAlongView(snap.point, b, planeNormal, along);
            const Pt3D m = FootOnLine(q, b, along);
            const double d = (m - q).Length();
            if (d < nearest) {
                nearest = d;
                winner = b;
                moved = m;
            }
        }
        snap.point = moved;
        snap.kind = SNAP_ALIGNMENT;
        if (axis == 3)
            AddAlignmentLine(winner, moved, ALIGN_NORMAL, 0.0);
        else
            AddAlignmentLine(winner, moved, ALIGN_ANGLE, axis == 1 ? 0.0 : 90.0);
        return 1;
    }

    const bool normalAllowed =
        workPlaneFilter == 0 && std::fabs(gCurView->ViewDirection() * f.n) <= kAlongNormal;
    Candidates candidates;

    // The nearest angle of a list from base b for the cursor's point p at b.
    auto nearestAngle = [&](const std::array<double, SNAP_ANGLE_SLOTS>& angles, int count, const Pt3D& b,
                            const Pt3D& p) {
        count = std::clamp(count, 0, SNAP_ANGLE_SLOTS);
        if (count == 0)
            return;
        double best = kFarAngle;
        Pt3D foot;
        double angle = 0.0;
        for (int i = 0; i < count; ++i) {
            const double a = angles[static_cast<size_t>(i)];
            const Pt3D onLine = FootOnLine(p, b, AngleDirection(a, f));
            const double d = (onLine - p).Length();
            if (d < best) {
                best = d;
                foot = onLine;
                angle = a;
            }
        }
        if (InAperture(x, y, foot) != 0)
            candidates.Offer(b, foot, angle, ALIGN_ANGLE);
    };
    // The cursor's point at b, and the normal line through b when allowed.
    auto atBase = [&](const Pt3D& b) {
        const Pt3D p = AlongView(snap.point, b, f.n);
        candidates.reference = p;
        if (normalAllowed) {
            const Pt3D q = OnLineAlongView(snap.point, b, f.x, f.n);
            candidates.reference = q;
            const Pt3D onNormal = FootOnLine(q, b, f.n);
            if (InAperture(x, y, onNormal) != 0)
                candidates.Offer(b, onNormal, kNormalAngle, ALIGN_NORMAL);
        }
        return p;
    };

    // The guide's tangent and perpendicular lines.
    if (effectiveFilters[11] != 0 && guideCount > 0) {
        const Pt3D g = guideBase;
        const Pt3D ends[2] = {guideTangentPoint, guideNormalPoint};
        const SnapKind kinds[2] = {ALIGN_TANGENT, ALIGN_PERPENDICULAR};
        const Matrix3D& inverse = gCurView->Data().inverse;
        const Pt3D viewX(inverse.m[0][0], inverse.m[0][1], inverse.m[0][2]);
        const Pt3D viewY(inverse.m[1][0], inverse.m[1][1], inverse.m[1][2]);
        int16_t gx = 0, gy = 0;
        Pixel(g, &gx, &gy);
        for (int k = 0; k < 2; ++k) {
            Pt3D d = ends[k] - g;
            if (!d.Normalize())
                continue;
            Pt3D across = d ^ viewX;
            if (across.Length() < 0.0001)
                across = d ^ viewY;
            const Pt3D onLine = FootOnLine(AlongView(snap.point, g, across), g, d);
            candidates.reference = AlongView(snap.point, g, f.n);
            if (InAperture(x, y, onLine) != 0 && std::abs(gx - x) + std::abs(gy - y) > kGuideClearance)
                candidates.Offer(g, onLine, d * f.x, kinds[k]);
        }
    }

    // Lines through the recent points, then through the tracked points.
    if (effectiveFilters[18] != 0) {
        if (alignAngleCount > 0) {
            for (int i = 0; i < recent; ++i) {
                const Pt3D& b = recentPoints[static_cast<size_t>(i)];
                if (OnPoint(x, y, b, r))
                    continue;
                const Pt3D p = atBase(b);
                nearestAngle(alignAngles, alignAngleCount, b, p);
            }
        }
        for (int i = 0; i < tracked; ++i) {
            const Pt3D& b = trackedPoints[static_cast<size_t>(i)];
            if (OnPoint(x, y, b, r)) {
                snap.point = b;
                continue;
            }
            const Pt3D p = atBase(b);
            if (i == tracked - 1 && creationAngleCount > 0)
                nearestAngle(creationAngles, creationAngleCount, b, p);
            if (alignAngleCount > 0)
                nearestAngle(alignAngles, alignAngleCount, b, p);
        }
    }
    if (candidates.Count() == 0)
        return 0;

    // The accepted candidates become the lines; the last one gives the cursor point.
    int collected = 0;
    std::array<Pt3D, kMaxCandidates> collectedBase{}, collectedPoint{};
    for (int i = 0; i < candidates.Count(); ++i) {
        const Candidate& c = candidates[i];
        if (AddAlignmentLine(c.base, c.point, c.kind, c.angle) == 0)
            continue;
        snap.point = c.point;
        snap.kind = SNAP_ALIGNMENT;
        collectedBase[static_cast<size_t>(collected)] = c.base;
        collectedPoint[static_cast<size_t>(collected)] = c.point;
        ++collected;
    }
    if (collected == 0)
        return 0;

    const int lines = lineCount;
    if (collected >= 2) {
        double ta = 0.0, tb = 0.0;
        bool crossed = false;
        if (NearestOfLines(lineBase[0], linePoint[0], lineBase[1], linePoint[1], &ta, &tb) &&
            !(ta == 0.0 && tb == 0.0)) {
            const Pt3D pa = lineBase[0] + (linePoint[0] - lineBase[0]) * ta;
            const Pt3D pb = lineBase[1] + (linePoint[1] - lineBase[1]) * tb;
            // Two lines from one base meet at the base: that is no crossing.
            crossed = (pa - pb) * (pa - pb) < kCrossing && !(lineBase[0] == lineBase[1]) &&
                      InAperture(x, y, pa) != 0;
            if (crossed) {
                lineCrossing = 1;
                snap.point = pa;
            }
        }
        if (!crossed) {
            int keep = 0;
            int32_t nearest = kNearLine;
            for (int i = 0; i < lines; ++i) {
                int16_t px = 0, py = 0;
                Pixel(linePoint[static_cast<size_t>(i)], &px, &py);
                const int64_t dx = px - x, dy = py - y;
                const int32_t d2 = static_cast<int32_t>(std::min<int64_t>(dx * dx + dy * dy, INT32_MAX));
                if (d2 < nearest) {
                    nearest = d2;
                    keep = i;
                }
            }
            const auto k = static_cast<size_t>(keep);
            lineBase[0] = lineBase[k];
            linePoint[0] = linePoint[k];
            lineKind[0] = lineKind[k];
            lineAngle[0] = lineAngle[k];
            lineCount = 1;
            // The cursor point lies on the line that stays.
            snap.point = linePoint[0];
        }
    }

    // A line crossing the curve under the cursor.
    if (lineCrossing == 0 && snapCurve != nullptr) {
        if (!tempLine_) {
            const Pt3D a, b(1, 0, 0);
            tempLine_.reset(new (std::nothrow) LineClass(&a, &b));
        }
        auto* line = static_cast<LineClass*>(tempLine_.get());
        const double width = gCurView->Data().viewMax.x - gCurView->Data().viewMin.x;
        for (int i = 0; line != nullptr && i < collected && lineCrossing == 0; ++i) {
            const Pt3D& b = collectedBase[static_cast<size_t>(i)];
            Pt3D u = collectedPoint[static_cast<size_t>(i)] - b;
            if (!u.Normalize())
                continue;
            const Pt3D from = b - u * width, to = b + u * width;
            line->SetPts(0, from.x, from.y, from.z);
            line->SetPts(1, to.x, to.y, to.z);
            // The kernel edge of the line is made again from its new points.
            line->KernelField() = KernelObject{};
            line->SetPreparedEdge(nullptr);
            Pt3D crossings[CURVE_INTERSECT_CAPACITY];
            int count = 0;
            curve_Intersect(line, snapCurve, 0, crossings, &count, CURVE_INTERSECT_CAPACITY);
            for (int k = 0; k < std::min(count, CURVE_INTERSECT_CAPACITY); ++k) {
                if (InAperture(x, y, crossings[k]) != 0) {
                    snap.point = crossings[k];
                    lineCrossing = 1;
                    break;
                }
            }
        }
    }
    return SNAP_ALIGNMENT;
}
