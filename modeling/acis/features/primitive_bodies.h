// The primitive solids' kernel operations: each makes the body from the sizes it
// is given (over the kernel layer's primitives) and hands it to the entity through
// GEI_ReplaceBody, so the faces and edges of a rebuilt primitive keep the ids of
// the body they replace, position by position.
//
// Each answers 1 when the entity has its new body; on failure the kernel's
// message is reported (GEI_ReportError, with the entity), the answer is 0 and
// the entity keeps the body it had. Lengths are model units, angles degrees;
// frames are given by their X and Y axes (the third is X x Y).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

int16_t ACIS_MakeSphere(EntData* entity, const Pt3D& centre, double radius);
// A cuboid of |sizeX| x |sizeY| x |sizeZ| centred on `centre`.
int16_t ACIS_MakeBlock(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double sizeX, double sizeY, double sizeZ);
// A cylinder or cone frustum from base to top; the base ellipse has radiusX towards
// `majorPoint` (a point off the axis) and radiusY across; the top radius scales it.
int16_t ACIS_MakeCylinderCone(EntData* entity, const Pt3D& base, const Pt3D& top, double radiusX,
                              double radiusY, double topRadius, const Pt3D& majorPoint);
int16_t ACIS_MakePrism(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double height, double radiusX, double radiusY, int sides);
int16_t ACIS_MakePyramid(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                         double height, double radiusX, double radiusY, double topRadius, int sides);
int16_t ACIS_MakeTorus(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                       double major, double minor);
int16_t ACIS_MakeEllipsoid(EntData* entity, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                           double radiusX, double radiusY, double radiusZ);
// The planar face bounded by the closed outline swept along `sweep` with a draft angle.
int16_t ACIS_MakeSlab(EntData* entity, const std::vector<Pt3D>& outline, const Pt3D& sweep,
                      double draftDegrees);
