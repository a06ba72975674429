// The kernel's answers to what a render decal asks of its solid's body: the
// point and normal of a face at surface parameters, the principal curvatures
// there, and the rays of a re-targeting drag (edge test, first face hit).
// The program installs it with decal_SetSurfacePort.
//
// Main thread only.
#pragma once

#include "modeling/cad_entities/render/kelrenderdecal.h"

class KernelDecalSurface : public DecalSurfacePort {
  public:
    bool EvalFace(const EntData* solid, int32_t faceId, double u, double v, Pt3D* point,
                  Pt3D* normal) override;
    bool Curvatures(const EntData* solid, const Pt3D& point, double* k1, double* k2) override;
    bool RayMeetsEdge(const EntData* solid, const Pt3D& start, const Pt3D& direction, double radius) override;
    bool RayFirstFace(const EntData* solid, const Pt3D& start, const Pt3D& direction, double radius,
                      int32_t* faceId, double* u, double* v, Pt3D* point) override;
};
