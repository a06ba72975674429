// The primitive solids' bodies and parameters.
//
// Each builder derives the fields its subtype takes from the defining points
// (radius, sizes, frame), then asks the kernel for the body (modeling/acis/features/primitive_bodies.h). The
// getters answer what the kernel and the property pages need without changing
// anything; the setters write typed sizes and move the defining points to
// match, leaving the update to the caller.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Builder stage of the primitives: -1 for any other subtype, else the kernel's 1 or 0.
int16_t Solid_BuildPrimitive(SolidClass& solid);

int16_t Solid_BuildSphere(SolidClass& solid);
int16_t Solid_BuildSlab(SolidClass& solid);
int16_t Solid_BuildBlock(SolidClass& solid);
int16_t Solid_BuildPyramid(SolidClass& solid);
int16_t Solid_BuildPrism(SolidClass& solid);
int16_t Solid_BuildCylinderCone(SolidClass& solid);
int16_t Solid_BuildTorus(SolidClass& solid);
int16_t Solid_BuildEllipsoid(SolidClass& solid);

// The primitive bodies by subtype, as the kernel interface names them: each derives the
// primitive's sizes from the solid's points (the Solid_Build* of its kind) and makes the
// body with the kernel's primitive maker (modeling/acis/features/primitive_bodies.h). 0 for another kind of
// entity.
int16_t GEI_BuildSphere(EntData* solid);
int16_t GEI_BuildEllipsoid(EntData* solid);
int16_t GEI_BuildBlock(EntData* solid);
int16_t GEI_BuildCylinderCone(EntData* solid);
int16_t GEI_BuildPyramid(EntData* solid);
int16_t GEI_BuildPrism(EntData* solid);
int16_t GEI_BuildTorus(EntData* solid);
int16_t GEI_BuildSlab(EntData* solid);

struct SolidSizes3 {
    double x = 0, y = 0, z = 0;
};
struct PyramidParams {
    double height = 0, radiusX = 0, radiusY = 0, topRadius = 0;
};
struct CylinderParams {
    double radiusX = 0, radiusY = 0, topRadius = 0, height = 0;
};
// What the setters of cylinders, cones, pyramids and prisms take.
struct ProfileSizes {
    double height = 0, radius = 0, ratio = 1, topRadius = 0;
};

void Solid_GetSphereParams(const SolidClass& solid, double* radius, Pt3D* centre);
void Solid_GetBlockParams(const SolidClass& solid, SolidSizes3* sizes, Pt3D* centre);
void Solid_GetPyramidParams(const SolidClass& solid, Pt3D* centre, PyramidParams* params, int* sides);
void Solid_GetPrismParams(const SolidClass& solid, Pt3D* centre, PyramidParams* params, int* sides);
void Solid_GetCylinderParams(const SolidClass& solid, Pt3D* base, Pt3D* top, CylinderParams* params);
void Solid_GetTorusParams(const SolidClass& solid, Pt3D* centre, double* major, double* minor);
void Solid_GetEllipsoidParams(const SolidClass& solid, SolidSizes3* radii, Pt3D* centre);

void Solid_SetSphereParams(SolidClass& solid, const Pt3D& centre, double radius);
void Solid_SetBlockParams(SolidClass& solid, const SolidSizes3& sizes);
void Solid_SetCylinderParams(SolidClass& solid, const ProfileSizes& sizes);
void Solid_SetConeParams(SolidClass& solid, const ProfileSizes& sizes);
void Solid_SetPyramidParams(SolidClass& solid, const ProfileSizes& sizes);
void Solid_SetPrismParams(SolidClass& solid, const ProfileSizes& sizes);
void Solid_SetTorusParams(SolidClass& solid, const Pt3D& centre, double major, double minor);
void Solid_SetEllipsoidParams(SolidClass& solid, const Pt3D& centre, double radiusX, double radiusY,
                              double radiusN);

// The solid's normal: unit(X x Y) of its frame.
Pt3D Solid_Normal(const SolidClass& solid);
