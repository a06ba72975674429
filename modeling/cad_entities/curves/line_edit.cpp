// Editing lines: breaking, splitting, moving an end, offsetting and projecting,
// and the helpers that make line pieces.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/line_index.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/math/lines.h"

namespace {

// A new subtype-1 line on the points, updated; null when it cannot be made.
LineClass* NewLine(const Pt3D* points, int32_t count) {
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    line->AssignPts(points, count);
    // A point array shorter than asked for is the sign that the points were not taken, so the
    // unfinished line is deleted rather than handed on.
    if (line->AllocatedPts() < count) {
        delete line;
        return nullptr;
    }
    line->Update();
    return line;
}

// Takes a line back out of the model list and deletes it.
void Discard(LineClass* line) {
    // Null is accepted so that BreakAt can discard both pieces when only one was made. The line
    // leaves its owning list before the delete, or the list would keep a dangling pointer.
    if (line == nullptr)
        return;
    if (line->OwningList() != nullptr)
        line->OwningList()->RemoveEntity(line);
    delete line;
}

}  // namespace

// The list holds the new line once Add succeeds; a line that Add refuses is deleted here. False
// also covers a pair no longer than LINE_MIN_SEGMENT. SplitAt ignores the answer, so splitting a
// two-point line at one of its ends just yields fewer pieces.
bool line_AddSegment(const Pt3D pair[2], kelList* out) {
    if (out == nullptr || Pt3D_Distance(pair[0], pair[1]) <= LINE_MIN_SEGMENT)
        return false;
    LineClass* line = NewLine(pair, 2);
    if (line == nullptr)
        return false;
    if (!out->Add(line)) {
        delete line;
        return false;
    }
    return true;
}

// Cuts the segment nearest to the point. Both pieces take the given point itself, not its foot, as
// their shared end, so a point off the polyline bends them towards it. With four points and
// nearest segment 1 the pieces are p0, p1, at and at, p2, p3. Nothing is added when the point
// projects inside no segment.
void line_SplitPolyline(const Pt3D* at, const Pt3D* points, int count, kelList* out) {
    if (at == nullptr || points == nullptr || out == nullptr || count < 2)
        return;
    const LineSegmentIndex index(points, count, LINE_PLAIN, 0);
    const LineSegmentIndex::Nearest near = index.FindNearest(*at, true, false, 1000000.0);
    if (near.segment < 0)
        return;
    const int32_t s = near.segment;
    std::vector<Pt3D> first(points, points + s + 2);
    first.back() = *at;
    std::vector<Pt3D> second(points + s, points + count);
    second.front() = *at;
    for (const std::vector<Pt3D>* piece : {&first, &second}) {
        LineClass* line = NewLine(piece->data(), static_cast<int32_t>(piece->size()));
        if (line != nullptr && !out->Add(line))
            delete line;
    }
}

// Each segment moves along the normal crossed with its direction. With normal +z, distance 1 and
// the points (0,0), (10,0), (10,10), the first segment moves by (0,1) and the second by (-1,0),
// which gives (0,1), (9,1), (9,10). A negative distance moves to the other side.
std::vector<Pt3D> line_OffsetPoints(const Pt3D* points, int count, const Pt3D& normal, double distance,
                                    bool pairsOnly) {
    std::vector<Pt3D> moved(points, points + std::max(count, 0));
    if (count < 2)
        return moved;
    auto shift = [&](int32_t i) { return Pt3D_Unit(normal ^ (points[i + 1] - points[i])) * distance; };
    if (pairsOnly) {
        // Separate segments move one by one: the gaps between them are no segments.
        for (int32_t k = 0; 2 * k + 1 < count; ++k) {
            const Pt3D v = shift(2 * k);
            moved[2 * k] = points[2 * k] + v;
            moved[2 * k + 1] = points[2 * k + 1] + v;
        }
        // With an odd count the last point has no partner and is returned where it was.
        return moved;
    }
    // An end point belongs to one segment and moves straight with it; only inner points need a
    // corner worked out from two shifted segments.
    moved[0] = points[0] + shift(0);
    moved[count - 1] = points[count - 1] + shift(count - 2);
    for (int32_t i = 1; i + 1 < count; ++i) {
        const Pt3D before = shift(i - 1);
        const Pt3D after = shift(i);
        Pt3D corner;
        if (!GEOM_IntersectLines(points[i - 1] + before, points[i] + before, points[i] + after,
                                 points[i + 1] + after, &corner, nullptr, GEOM_PLANE_CHOOSE, 1, 1e-4)) {
            // Segments that run on in one direction meet at the moved point itself.
            corner = points[i] + before;
        }
        moved[i] = corner;
    }
    return moved;
}

// Here t only rules out a break at an end; the place comes from `at`. The pieces are handed back
// through gBreakFirst and gBreakSecond, cleared first so that both are null after every early
// return. This line's own points stay as they are.
void LineClass::BreakAt(int, double t, const Pt3D* at) {
    gBreakFirst = nullptr;
    gBreakSecond = nullptr;
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (at == nullptr || n < 2 || t < 1e-4 || t > 0.9999)
        return;
    const Pt3D* pts = curve_ReadPts(*this);
    LineClass* first = nullptr;
    LineClass* second = nullptr;
    if (n == 2) {
        Pt3D foot;
        Pt3D_ProjectOnSegment(*at, pts[0], pts[1], &foot);
        const Pt3D a[2] = {pts[0], foot};
        const Pt3D b[2] = {foot, pts[1]};
        first = line_New(a, 2);
        second = line_New(b, 2);
    } else {
        const LineSegmentIndex::Nearest near = Segments().FindNearest(*at, true, false, 1e12);
        if (near.segment < 0)
            return;  // the point is on no segment: nothing to break
        const int32_t s = near.segment;
        std::vector<Pt3D> a(pts, pts + s + 1);
        a.push_back(near.foot);
        std::vector<Pt3D> b{near.foot};
        b.insert(b.end(), pts + s + 1, pts + n);
        first = line_New(a.data(), static_cast<int16_t>(std::min<std::size_t>(a.size(), INT16_MAX)));
        second = line_New(b.data(), static_cast<int16_t>(std::min<std::size_t>(b.size(), INT16_MAX)));
        // A break on a vertex ties between two segments and goes to the lower one. With the foot
        // on p2 the second piece would start p2, p2, p3, so repeated points are taken out.
        if (first != nullptr)
            first->RemoveDuplicatePoints();
        if (second != nullptr)
            second->RemoveDuplicatePoints();
    }
    if (first == nullptr || second == nullptr) {
        Discard(first);
        Discard(second);
        return;
    }
    for (LineClass* piece : {first, second}) {
        piece->Pen() = Pen();
        piece->Update();
    }
    gBreakFirst = first;
    gBreakSecond = second;
}

// On a two-point line the points are used in the order given, so points[0] has to be the one
// nearer the start, or the pieces overlap.
void LineClass::SplitAt(const Pt3D* points, int count, kelList* out) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (points == nullptr || out == nullptr || n < 2 || (count != 1 && count != 2))
        return;
    const Pt3D* pts = curve_ReadPts(*this);
    if (n < 3) {
        const Pt3D& P = points[0];
        if (count == 1) {
            const Pt3D a[2] = {pts[0], P};
            const Pt3D b[2] = {P, pts[1]};
            line_AddSegment(a, out);
            line_AddSegment(b, out);
        } else {
            const Pt3D& Q = points[1];
            const Pt3D a[2] = {pts[0], P};
            const Pt3D b[2] = {P, Q};
            const Pt3D c[2] = {Q, pts[1]};
            line_AddSegment(a, out);
            line_AddSegment(b, out);
            line_AddSegment(c, out);
        }
        return;
    }
    if (count == 1) {
        line_SplitPolyline(&points[0], pts, n, out);
        return;
    }
    kelList halves;
    line_SplitPolyline(&points[0], pts, n, &halves);
    // The lines are tracked here as plain pointers, since each half ends in one of two ways:
    // handed on to `out` whole, or deleted once its parts have replaced it.
    std::vector<LineClass*> pieces;
    for (int32_t i = 0; i < halves.GetCount(); ++i)
        pieces.push_back(static_cast<LineClass*>(halves.GetAt(i)));
    if (pieces.size() == 2) {
        for (LineClass* half : pieces) {
            kelList parts;
            line_SplitPolyline(&points[1], curve_ReadPts(*half), half->AllocatedPts(), &parts);
            if (parts.GetCount() == 0) {
                out->Add(half);  // the second point is not on this half: it stays whole
                continue;
            }
            for (int32_t i = 0; i < parts.GetCount(); ++i)
                out->Add(parts.GetAt(i));
            delete half;
        }
        return;
    }
    // Without exactly two halves the split is given up, and nothing has reached `out`.
    for (LineClass* piece : pieces)
        delete piece;
}

// Answers 0 with the line untouched, or 1 after moving an end. On longer lines `end` matters only
// when the point falls alongside the line; beyond the start or the finish, the nearer end is the
// one that moves.
int16_t LineClass::MoveEndTo(const Pt3D* point, int16_t end) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (point == nullptr || n < 2)
        return 0;
    // Copied because the caller may pass one of this line's own points, which are rewritten below.
    const Pt3D P = *point;
    if (n == 2) {
        Pt3D foot;
        Pt3D_ProjectOnSegment(P, RefPts(0), RefPts(1), &foot);
        Pt3D* pts = AccessPts(ENT_PTS_START);
        pts[end == 2 ? 1 : 0] = foot;
        Update();
        return 1;
    }
    // Feet are clamped into their segments, so a distance equal to that of the first or last point
    // means the point lies beyond that end.
    const LineSegmentIndex::Nearest near = Segments().FindNearest(P, false, false, 1e12);
    std::vector<Pt3D> pts(curve_ReadPts(*this), curve_ReadPts(*this) + n);
    const int32_t s = std::max(near.segment, 0);
    if (s == 0 && std::abs(near.distance - Pt3D_Distance(P, pts[0])) <= 1e-4) {
        // Beyond the start: the first segment's line is extended or shortened.
        Pt3D_ProjectOnSegment(P, pts[0], pts[1], &pts[0]);
    } else if (s == n - 2 && std::abs(near.distance - Pt3D_Distance(P, pts[n - 1])) <= 1e-4) {
        Pt3D_ProjectOnSegment(P, pts[n - 2], pts[n - 1], &pts[n - 1]);
    } else if (end == 2) {
        // Cuts the line back to the foot. With five points and s = 2, end 2 keeps p0, p1, p2,
        // foot; any other value keeps foot, p3, p4.
        pts.resize(static_cast<std::size_t>(s) + 1);
        pts.push_back(near.foot);
    } else {
        std::vector<Pt3D> rest{near.foot};
        rest.insert(rest.end(), pts.begin() + s + 1, pts.end());
        pts = std::move(rest);
    }
    SetPtsArray(std::move(pts));
    Update();
    return 1;
}

CurveClass* LineClass::Offset(int16_t mode, double distance, const Pt3D* normal, const Pt3D* side) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (normal == nullptr || n < 2)
        return nullptr;
    // In these modes the side point picks the side. Modes 1 and 4 also measure the distance from
    // it, while mode 3 keeps the distance given.
    if ((mode == 1 || mode == 3 || mode == 4) && side != nullptr) {
        Pt3D foot, tangent;
        ClosestPoint(mode == 4 ? 1 : 0, *side, &foot, &tangent, nullptr);
        if (mode != 3)
            distance = Pt3D_Distance(*side, foot);
        // The cross product is the way a positive distance moves. With normal +z, tangent +x and
        // the side point 2 below the line, the dot product is -2 and the distance changes sign.
        if ((*normal ^ tangent) * (*side - foot) < 0.0)
            distance = -distance;
    }
    const std::vector<Pt3D> moved =
        line_OffsetPoints(curve_ReadPts(*this), n, *normal, distance, Flags().subType == LINE_SEGMENTS);
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    line->SetSubType(Flags().subType);
    line->AssignPts(moved.data(), static_cast<int32_t>(moved.size()));
    if (line->AllocatedPts() < n) {
        delete line;
        return nullptr;
    }
    line->Update();
    return line;
}

CurveClass* LineClass::ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t) {
    const int32_t n = std::min(NumDefPts(), AllocatedPts());
    if (planePoint == nullptr || planeNormal == nullptr || n < 1)
        return nullptr;
    const Pt3D normal = Pt3D_Unit(*planeNormal);
    const Pt3D* pts = curve_ReadPts(*this);
    // The limit on the cosine allows about 0.0026 degrees off the normal. Only two-point lines
    // turn into a point; longer ones stay lines.
    if (n == 2 && std::abs(Pt3D_Unit(pts[1] - pts[0]) * normal) > 0.999999999) {
        // Seen along the normal the line is a point.
        Pt3D at;
        Pt3D_ProjectOnPlane(&at, pts[0], normal, *planePoint);
        return new (std::nothrow) PointClass(at);
    }
    std::vector<Pt3D> projected(pts, pts + n);
    for (Pt3D& p : projected)
        Pt3D_ProjectOnPlane(&p, p, normal, *planePoint);
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    line->SetSubType(Flags().subType);
    EntData::CopyAttributes(this, line);
    line->AssignPts(projected.data(), n);
    line->Update();
    return line;
}
