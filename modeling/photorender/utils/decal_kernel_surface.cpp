// The kernel's answers to render decals (see decal_kernel_surface.h).
#include "modeling/photorender/utils/decal_kernel_surface.h"

#include <cmath>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/surfaces/face_query.h"

namespace {
// The edge test of the ray picks: the first edge within the radius.
constexpr int kRayEdge = 2;
}  // namespace

bool KernelDecalSurface::EvalFace(const EntData* solid, int32_t faceId, double u, double v, Pt3D* point,
                                  Pt3D* normal) {
    return GEI_EvalFaceByIdAt(solid, faceId, u, v, point, normal) != 0;
}

bool KernelDecalSurface::Curvatures(const EntData* solid, const Pt3D& point, double* k1, double* k2) {
    // Both slots start as NaN because the call reports no result that is used here: a slot the
    // kernel leaves unfilled stays NaN, and the test below turns that into false with k1 and k2
    // untouched.
    double curvatures[2] = {std::nan(""), std::nan("")};
    GEI_CurvatureAtPoints(solid, 1, curvatures, &point, nullptr, nullptr);
    if (std::isnan(curvatures[0]) || std::isnan(curvatures[1]))
        return false;
    *k1 = curvatures[0];
    *k2 = curvatures[1];
    return true;
}

// Only whether the pick found something counts; the points, normal, parameters and id it fills are
// locals that are dropped.
bool KernelDecalSurface::RayMeetsEdge(const EntData* solid, const Pt3D& start, const Pt3D& direction,
                                      double radius) {
    Pt3D points[2], normal;
    double u = 0.0, v = 0.0;
    int32_t id = -1;
    return GEI_RayPick(solid, kRayEdge, direction, start, radius, points, &normal, &u, &v, &id) != 0;
}

// The pick writes u, v and faceId directly, while point is set only after a hit, so the outputs
// are to be read only when this returns true.
bool KernelDecalSurface::RayFirstFace(const EntData* solid, const Pt3D& start, const Pt3D& direction,
                                      double radius, int32_t* faceId, double* u, double* v, Pt3D* point) {
    Pt3D points[2], normal;
    if (GEI_RayPick(solid, GEI_RAY_FIRST_FACE, direction, start, radius, points, &normal, u, v, faceId) == 0)
        return false;
    *point = points[0];
    return true;
}
