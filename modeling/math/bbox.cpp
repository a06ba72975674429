// Bounding boxes of point arrays and packed runs, box corners, extents centre.
#include "modeling/math/bbox.h"

#include <cmath>

#include "modeling/math/geom_context.h"
#include "modeling/math/geom_entity.h"

namespace {

// Grows axis-aligned boxes point by point and derives corners and centres from them. The array
// routines pass each point through ExtendMeasured, which may carry it into view coordinates before
// Extend widens the box. The packed-run routine feeds its runs to the float array routine without
// resetting, so one box gathers them all.
void Extend(const Pt3D& p, Pt3D* min, Pt3D* max) {
    if (p.x < min->x)
        min->x = p.x;
    if (p.y < min->y)
        min->y = p.y;
    if (p.z < min->z)
        min->z = p.z;
    // Separate tests rather than an else: the first point put into an empty box has to set both
    // the minimum and the maximum.
    if (p.x > max->x)
        max->x = p.x;
    if (p.y > max->y)
        max->y = p.y;
    if (p.z > max->z)
        max->z = p.z;
}

// The inverted box makes any point nearer than the far limit replace both ends.
void ResetBox(Pt3D* min, Pt3D* max) {
    min->Set(GEOM_FAR, GEOM_FAR, GEOM_FAR);
    max->Set(-GEOM_FAR, -GEOM_FAR, -GEOM_FAR);
}

// One point at a time through the view, so no scratch array is needed.
void ExtendMeasured(Pt3D p, short flags, Pt3D* min, Pt3D* max) {
    // p is a by-value copy, so the caller's array keeps its world coordinates.
    if ((flags & GEOM_BOX_VIEW) != 0)
        GEOM_Context().WorldToViewPoints(&p, 1);
    Extend(p, min, max);
}

// A count stored in a float, truncated toward zero; NaN and negative give 0.
int RunCount(float f) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught too.
    if (!(f > 0.0f))
        return 0;
    // Converting a float beyond the int range is undefined, so large counts saturate first.
    if (f >= 2147483647.0f)
        return 2147483647;
    return static_cast<int>(f);
}

}  // namespace

void Pt3D_BoundingBox(const Pt3D* points, int count, short reset, short flags, Pt3D* min, Pt3D* max) {
    if (points == nullptr || count <= 0 || min == nullptr || max == nullptr)
        return;
    if (reset != 0)
        ResetBox(min, max);
    for (int i = 0; i < count; ++i)
        ExtendMeasured(points[i], flags, min, max);
}

void DPt3D_BoundingBox(const DPt3D* points, int count, short reset, short flags, Pt3D* min, Pt3D* max) {
    if (points == nullptr || count <= 0 || min == nullptr || max == nullptr)
        return;
    if (reset != 0)
        ResetBox(min, max);
    for (int i = 0; i < count; ++i)
        ExtendMeasured(Pt3D(points[i].x, points[i].y, points[i].z), flags, min, max);
}

void DPt3D_RunsBoundingBox(const DPt3D* runs, int length, short flags, Pt3D* min, Pt3D* max) {
    if (runs == nullptr || length <= 0)
        return;
    const int nRuns = RunCount(runs[0].x);
    int at = 1;
    for (int r = 0; r < nRuns && at < length; ++r) {
        // Elements left after this run's count element. With length 7 and at 4, two remain, so a
        // stated count of 5 is cut to 2 and at becomes 7, ending the loop.
        const int available = length - at - 1;
        int n = RunCount(runs[at].x);
        if (n > available)
            n = available;
        DPt3D_BoundingBox(runs + at + 1, n, 0, flags, min, max);
        at += 1 + n;
    }
}

bool GEOM_BoxOfEightPoints(const Pt3D* points, Pt3D* min, Pt3D* max) {
    if (points == nullptr || min == nullptr || max == nullptr)
        return false;
    Pt3D_BoundingBox(points, 8, 1, 0, min, max);
    return true;
}

bool GEOM_BoxCorners(const Pt3D& min, const Pt3D& max, Pt3D* out) {
    if (out == nullptr)
        return false;
    // Copies first: min or max may be one of the outputs.
    const Pt3D a = min, b = max;
    // Corners i and i + 4 differ only in y. For the box (0, 0, 0) to (1, 2, 3), out[2] is (1, 0,
    // 3) and out[6] is (1, 2, 3).
    out[0].Set(a.x, a.y, a.z);
    out[1].Set(b.x, a.y, a.z);
    out[2].Set(b.x, a.y, b.z);
    out[3].Set(a.x, a.y, b.z);
    out[4].Set(a.x, b.y, a.z);
    out[5].Set(b.x, b.y, a.z);
    out[6].Set(b.x, b.y, b.z);
    out[7].Set(a.x, b.y, b.z);
    return true;
}

bool GEOM_ExtentsCentre(const GeomEntity* entity, Pt3D* out) {
    if (entity == nullptr || out == nullptr)
        return false;
    Pt3D min, max;
    if (!entity->WorldExtents(&min, &max))
        return false;
    // Reached only when extents exist; on failure *out keeps its old value.
    Pt3D_Lerp(0.5, min, max, out);
    return true;
}
