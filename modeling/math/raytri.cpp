// Ray and triangle intersection through the inverse of the triangle's edge frame.
#include "modeling/math/raytri.h"

#include <algorithm>
#include <cmath>

namespace {

// The tolerances are relative, so that the tests mean the same for a facet of
// a hundredth of a millimetre as for one of a metre, and for a direction of any
// length: the frame is degenerate when the sine of the angle between its two
// edges is below kDegenerateDet, the ray parallel when the cosine of its angle
// to the plane's normal is below kParallel, and a hit too near the origin when
// it lies within kNearOrigin of the triangle's longest edge from it.
constexpr double kDegenerateNormal = 0.0001;
constexpr double kDegenerateDet = 0.00001;
constexpr double kParallel = 0.0001;
constexpr double kNearOrigin = 0.0001;
// Edges shorter than this (relative to the longest) make the triangle degenerate.
constexpr double kShortEdge = 1e-9;
// Rounding slack on the barycentric weights, so that a ray through a corner or
// along an edge counts as a hit, as the weights 0 and u + v = 1 say it should.
constexpr double kWeightSlack = 1e-12;

}  // namespace

bool GEOM_TriangleInverseFrame(const Pt3D vertices[3], Pt3D rows[3]) {
    const Pt3D E1 = vertices[1] - vertices[0];
    const Pt3D E2 = vertices[2] - vertices[0];
    const double l1 = E1.Length();
    const double l2 = E2.Length();
    const double longest = std::max({l1, l2, (vertices[2] - vertices[1]).Length()});
    if (longest == 0.0 || l1 <= kShortEdge * longest || l2 <= kShortEdge * longest)
        return true;
    Pt3D N = E1 ^ E2;
    N.Normalize();
    if (std::fabs(N.x) < kDegenerateNormal && std::fabs(N.y) < kDegenerateNormal &&
        std::fabs(N.z) < kDegenerateNormal)
        return true;
    const double det = E1 * (E2 ^ N);
    if (std::fabs(det) < kDegenerateDet * l1 * l2)
        return true;
    // The inverse of the matrix with columns E1, E2, N: its rows are the
    // cross products of the other two columns over the determinant.
    rows[0] = (E2 ^ N) * (1.0 / det);
    rows[1] = (N ^ E1) * (1.0 / det);
    rows[2] = (E1 ^ E2) * (1.0 / det);
    return true;
}

void GEOM_InterpolateNormal(const Pt3D normals[3], double u, double v, Pt3D* out) {
    Pt3D n = normals[0] * (1.0 - u - v) + normals[1] * u + normals[2] * v;
    n.Normalize();
    *out = n;
}

double GEOM_RayTriangleHit(const Pt3D& origin, const Pt3D& direction, const Pt3D vertices[3],
                           const Pt3D normals[3], Pt3D* hitOffset, Pt3D* normal) {
    Pt3D rows[3];
    GEOM_TriangleInverseFrame(vertices, rows);
    const double length = direction.Length();
    const double b = direction * rows[2];
    // Degenerate triangles leave zero rows, so b is 0 for them as for a parallel ray.
    if (length == 0.0 || std::fabs(b) < kParallel * length)
        return GEOM_NO_HIT;
    const double t = ((vertices[0] - origin) * rows[2]) / b;
    const double size = std::max({(vertices[1] - vertices[0]).Length(), (vertices[2] - vertices[0]).Length(),
                                  (vertices[2] - vertices[1]).Length()});
    if (t * length <= kNearOrigin * std::min(1.0, size))
        return GEOM_NO_HIT;
    const Pt3D Q = origin + direction * t - vertices[0];
    const double u = Q * rows[0];
    const double v = Q * rows[1];
    if (u < -kWeightSlack || v < -kWeightSlack || u + v > 1.0 + kWeightSlack)
        return GEOM_NO_HIT;
    if (hitOffset != nullptr)
        *hitOffset = Q;
    if (normal != nullptr)
        GEOM_InterpolateNormal(normals, u, v, normal);
    return t;
}

double solid_RayTriangle(const Pt3D& origin, const Pt3D& direction, const Pt3D& a, const Pt3D& b,
                         const Pt3D& c, const Pt3D& na, const Pt3D& nb, const Pt3D& nc, Pt3D* normal) {
    const Pt3D v[3] = {a, b, c};
    const Pt3D n[3] = {na, nb, nc};
    return GEOM_RayTriangleHit(origin, direction, v, n, nullptr, normal);
}
