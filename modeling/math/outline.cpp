// Flat outlines: triangle tests, point in polygon, area and centroid,
// orientation about a reference normal, and the bridge of an outline and a hole.
#include "modeling/math/outline.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"

namespace {

constexpr double kTri3D = 0.0001;
constexpr double kTriXY = 1e-6;
constexpr double kMinArea = 0.001;
constexpr double kClosingGap = 0.001;
// Below this, an outline's plane is taken to hold the reference direction.
constexpr double kSideless = 1e-9;

// R turning `normal` onto +z; false for a zero normal, which defines no plane.
bool ToXY(const Pt3D& normal, Matrix3D* R) {
    Pt3D n = normal;
    if (!n.Normalize())
        return false;
    R->RotationBetween(n, Pt3D(0.0, 0.0, 1.0));
    return true;
}

// The outline's own normal, turned to the side of the reference. When the
// outline's plane holds the reference direction, the positive side of the
// normal's dominant axis decides instead.
bool OwnNormal(const Pt3D* points, int count, const Pt3D& reference, Pt3D* n) {
    if (!GEOM_PolylineNormal(points, count, n))
        return false;
    double side = *n * reference;
    if (std::fabs(side) < kSideless) {
        const int axis = GEOM_DominantAxis(*n);
        side = axis == 1 ? n->x : (axis == 2 ? n->y : n->z);
    }
    if (side < 0.0)
        n->Negate();
    return true;
}

// The points carried by R, in an array of their own; false when memory for
// it cannot be had.
bool TransformedCopy(const Pt3D* points, int count, const Matrix3D& R, std::vector<Pt3D>* out) {
    try {
        out->assign(points, points + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Pt3D_TransformArray(count, out->data(), R);
    return true;
}

// The signed area and centroid about a known unit-able normal.
bool AreaAbout(const Pt3D* points, int count, const Pt3D& normal, double* area, Pt3D* centroid) {
    Matrix3D R;
    if (!ToXY(normal, &R))
        return false;
    std::vector<Pt3D> q;
    if (!TransformedCopy(points, count, R, &q))
        return false;

    double A = 0.0, Mx = 0.0, My = 0.0;
    auto strip = [&](const Pt3D& p0, const Pt3D& p1) {
        const double dx = p1.x - p0.x;
        const double r = dx * p0.y;
        const double t = dx * (p1.y - p0.y) / 2.0;
        A += r + t;
        Mx += r * (p0.x + dx / 2.0) + t * (p0.x + 2.0 * dx / 3.0);
        My += r * (p0.y / 2.0) + t * (p0.y + (p1.y - p0.y) / 3.0);
    };
    for (int i = 0; i + 1 < count; ++i)
        strip(q[static_cast<std::size_t>(i)], q[static_cast<std::size_t>(i + 1)]);
    if (count > 1 && Pt3D_Distance(q.back(), q.front()) > kClosingGap)
        strip(q.back(), q.front());

    if (std::fabs(A) <= kMinArea) {
        *centroid = points[0];
    } else {
        Pt3D c(Mx / A, My / A, q.front().z);
        Matrix3D back = R;
        back.Transpose();
        Matrix3D_TransformPoint(centroid, c, back);
    }
    *area = A;
    return true;
}

double AreaWithReference(const Pt3D* points, int count, const Pt3D& reference, Pt3D* centroid) {
    Pt3D n;
    if (!OwnNormal(points, count, reference, &n))
        return 0.0;
    double A = 0.0;
    if (!AreaAbout(points, count, n, &A, centroid))
        return 0.0;
    return A;
}

int OnEdge3D(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    const double t = Pt3D_ProjectOnSegment(p, a, b, &foot);
    return (t > 0.0 && t < 1.0) ? GEOM_ON_EDGE : GEOM_OUTSIDE;
}

int OnEdgeXY(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    const double t =
        Pt3D_ProjectOnSegment(Pt3D(p.x, p.y, 0.0), Pt3D(a.x, a.y, 0.0), Pt3D(b.x, b.y, 0.0), &foot);
    return (t > -kTriXY && t < 1.0 + kTriXY) ? GEOM_ON_EDGE : GEOM_OUTSIDE;
}

}  // namespace

double GEOM_TriangleArea(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    return ((c - b) ^ (a - b)).Length() / 2.0;
}

double GEOM_TriangleAreaXY(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    return ((a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x)) / 2.0;
}

int GEOM_PointInTriangle(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const double S = GEOM_TriangleArea(a, b, c);
    if (S < kTri3D)
        return GEOM_OUTSIDE;
    const double Sa = GEOM_TriangleArea(a, b, p);
    const double Sb = GEOM_TriangleArea(b, c, p);
    const double Sc = GEOM_TriangleArea(c, a, p);
    if (Sa < kTri3D)
        return OnEdge3D(p, a, b);
    if (Sb < kTri3D)
        return OnEdge3D(p, b, c);
    if (Sc < kTri3D)
        return OnEdge3D(p, c, a);
    return (Sa + Sb + Sc - S < kTri3D) ? GEOM_INSIDE : GEOM_OUTSIDE;
}

int GEOM_PointInTriangleXY(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const double e = kTriXY;
    const double xmin = std::fmin(a.x, std::fmin(b.x, c.x)) - e;
    const double xmax = std::fmax(a.x, std::fmax(b.x, c.x)) + e;
    const double ymin = std::fmin(a.y, std::fmin(b.y, c.y)) - e;
    const double ymax = std::fmax(a.y, std::fmax(b.y, c.y)) + e;
    if (p.x < xmin || p.x > xmax || p.y < ymin || p.y > ymax)
        return GEOM_OUTSIDE;
    const double S = std::fabs(GEOM_TriangleAreaXY(a, b, c));
    if (S < 1e-8)
        return GEOM_OUTSIDE;
    const double Sa = std::fabs(GEOM_TriangleAreaXY(a, b, p));
    const double Sb = std::fabs(GEOM_TriangleAreaXY(b, c, p));
    const double Sc = std::fabs(GEOM_TriangleAreaXY(c, a, p));
    if (Sa < e)
        return OnEdgeXY(p, a, b);
    if (Sb < e)
        return OnEdgeXY(p, b, c);
    if (Sc < e)
        return OnEdgeXY(p, c, a);
    return (Sa + Sb + Sc - S < e) ? GEOM_INSIDE : GEOM_OUTSIDE;
}

bool GEOM_PointInPolygon(Pt3D p, const Pt3D* normal, const Pt3D* points, int count) {
    if (points == nullptr || count < 3)
        return false;
    Matrix3D R;
    if (normal != nullptr) {
        if (!ToXY(*normal, &R))
            return false;
        Matrix3D_TransformPoint(&p, p, R);
    } else {
        R = GEOM_Context().ViewMatrix();
    }
    std::vector<Pt3D> q;
    if (!TransformedCopy(points, count, R, &q))
        return false;

    double xmin = 1e12, xmax = -1e12, ymin = 1e12, ymax = -1e12;
    for (const Pt3D& v : q) {
        xmin = std::fmin(xmin, v.x);
        xmax = std::fmax(xmax, v.x);
        ymin = std::fmin(ymin, v.y);
        ymax = std::fmax(ymax, v.y);
    }
    if (p.x < xmin || p.x > xmax || p.y < ymin || p.y > ymax)
        return false;

    // A ray from p towards +x. Each edge is half-open: an end exactly on the
    // ray's line counts as above it, so a vertex the polygon only touches adds
    // 0 or 2 crossings and a vertex it passes through adds exactly 1.
    int crossings = 0;
    const std::size_t n = q.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt3D& a = q[i];
        const Pt3D& b = q[(i + 1) % n];
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x)
            ++crossings;
    }
    return (crossings % 2) == 1;
}

bool GEOM_ViewRectangle(const Pt3D& a, const Pt3D& b, Pt3D* out) {
    if (out == nullptr)
        return false;
    Pt3D corners[2] = {a, b};
    GEOM_Context().WorldToViewPoints(corners, 2);
    out[0] = corners[0];
    out[2] = corners[1];
    out[1].Set(out[0].x, out[2].y, out[2].z);
    out[3].Set(out[2].x, out[0].y, out[2].z);
    out[4] = out[0];
    return true;
}

double GEOM_OutlineAreaCentroid(const Pt3D* points, const Pt3D* normal, int count, Pt3D* centroid) {
    if (points == nullptr || centroid == nullptr || count < 1)
        return 0.0;
    if (normal == nullptr)
        return AreaWithReference(points, count, Pt3D(0.0, 0.0, 1.0), centroid);
    double A = 0.0;
    if (!AreaAbout(points, count, *normal, &A, centroid))
        return 0.0;
    return A;
}

bool GEOM_OrientOutline(int count, Pt3D* points, short positive, const Pt3D* reference) {
    if (points == nullptr || count < 1)
        return false;
    Pt3D centroid;
    const double A =
        AreaWithReference(points, count, reference != nullptr ? *reference : Pt3D(0.0, 0.0, 1.0), &centroid);
    const bool reverse = positive != 0 ? (A <= 0.0) : (A >= 0.0);
    if (reverse) {
        for (int i = 0, j = count - 1; i < j; ++i, --j) {
            const Pt3D t = points[i];
            points[i] = points[j];
            points[j] = t;
        }
    }
    return reverse;
}

bool GEOM_BridgeOutlines(int nOuter, Pt3D* outer, int nHole, Pt3D* hole, int* outCount, Pt3D** out,
                         const Pt3D* reference) {
    if (outCount == nullptr || out == nullptr)
        return false;
    *outCount = 0;
    *out = nullptr;
    if (outer == nullptr || hole == nullptr || nOuter < 2 || nHole < 2)
        return false;
    GEOM_OrientOutline(nOuter, outer, 1, reference);
    GEOM_OrientOutline(nHole, hole, 0, reference);

    // The bridge: the nearest foot of a hole point on an outer segment.
    double best = 0.0;
    int bi = -1, bj = -1;
    Pt3D F;
    for (int j = 0; j < nHole - 1; ++j) {
        for (int i = 0; i < nOuter - 1; ++i) {
            Pt3D foot;
            const double t = Pt3D_ProjectOnSegment(hole[j], outer[i], outer[i + 1], &foot);
            if (t < 0.0 || t > 1.0)
                continue;
            const double d = Pt3D_Distance(hole[j], foot);
            if (bi < 0 || d < best) {
                best = d;
                bi = i;
                bj = j;
                F = foot;
            }
        }
    }
    if (bi < 0)
        return false;

    const int total = nOuter + nHole + 2;
    auto* r = static_cast<Pt3D*>(MEM_Alloc(sizeof(Pt3D) * static_cast<std::size_t>(total)));
    if (r == nullptr)
        return false;
    int k = 0;
    r[k++] = F;
    for (int i = bi + 1; i < nOuter; ++i)
        r[k++] = outer[i];
    for (int i = 1; i <= bi; ++i)
        r[k++] = outer[i];
    r[k++] = F;
    // Once around the hole from Hj back to Hj; its closing point is H0 itself.
    for (int s = 0; s < nHole - 1; ++s)
        r[k++] = hole[(bj + s) % (nHole - 1)];
    r[k++] = hole[bj];
    r[k++] = F;
    *out = r;
    *outCount = k;
    return true;
}
