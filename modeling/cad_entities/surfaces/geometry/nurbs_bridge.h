// The bridge between entities and the B-spline work records: a surface entity's
// first face loaded as a NurbsSurface, a curve entity's control data as a
// NurbsCurve, and new entities made from records. Entities keep knot vectors in
// the full form (points + degree + 1) for surfaces and in the records'
// convention (points + degree - 1) for curves; the work layer strips and
// restores them only through these entries.
#pragma once

#include <cstdint>

#include "modeling/math/nurbs/nurbs_records.h"

class EntData;
class ASurfClass;
class ACurveClass;
class NurbDataClass;
struct TrimData;

// The form words of a surface record, handed back unchanged when an entity is
// made from an edited copy.
struct SurfaceForms {
    int16_t formU = 0;
    int16_t formV = 0;
    int16_t poleU = 0;
    int16_t poleV = 0;
};

// Fills surface from the record: a surface rational in u or in v loads as
// rational. Knots stay in the form the record holds; multiplicities are built
// with the loading tolerance 0.001.
void NurbsSurface_FromTrimData(const TrimData& record, NurbsSurface& surface);

// The surface of the entity's first face. edgeId -1 loads the surface only; a
// boundary curve in parameter space cannot be supplied yet, so any other edge id
// fails before loading. 1 on success, 0 on failure.
int Srf_LoadFromEntity(const EntData* entity, int edgeId, NurbsSurface& surface, NurbsCurve* curve,
                       SurfaceForms* forms);

// The control data of a curve entity's edge. 1 on success, 0 on failure.
int NurbsCurve_LoadFromEntity(EntData* curveEntity, NurbsCurve& curve);

// A new surface entity whose face is built from surface (knots in the full
// form). 1 with *result set, 0 with *result null.
int Srf_MakeEntity(const NurbsSurface& surface, const SurfaceForms& forms, ASurfClass** result);

// Fills a cleared curve record from curve (knots in the records' convention).
void NurbsCurve_ToNurbData(const NurbsCurve& curve, NurbDataClass& nurbData);
