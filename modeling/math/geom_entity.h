// What the geometry routines read of an entity, as a small interface the
// entity model implements over its entities (EntData and the curve, polygon,
// text, surface, solid and group classes). The foundation sits below the entity
// model, so it cannot include it; tests implement this with small fakes.
//
// Every method has a neutral default, so an adapter implements only what its
// entity kind has.
#pragma once

#include <vector>

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

// Entity type codes the geometry routines dispatch on.
inline constexpr int GEOM_ENT_SOLID = 4;
inline constexpr int GEOM_ENT_TEXT = 5;
inline constexpr int GEOM_ENT_POLYGON = 7;
inline constexpr int GEOM_ENT_POINT = 8;
inline constexpr int GEOM_ENT_LINE = 9;
inline constexpr int GEOM_ENT_CIRCLE = 10;
inline constexpr int GEOM_ENT_SURFACE = 15;
inline constexpr int GEOM_ENT_GROUP = 22;
// The category every curve type answers.
inline constexpr int GEOM_CATEGORY_CURVE = 1;
// The subtype of a sketch solid, and of a line made of separate segments.
inline constexpr int GEOM_SUBTYPE_SKETCH = 237;
inline constexpr int GEOM_SUBTYPE_LINE_SEGMENTS = 2;

class GeomEntity {
  public:
    virtual ~GeomEntity() = default;

    // The flag record's type code and subtype byte; EntData::Category.
    virtual int Type() const = 0;
    virtual int SubType() const { return 0; }
    virtual int Category() const { return Type(); }

    // The world minimum and maximum of the extents cache; false when the
    // entity has no extents cache.
    virtual bool WorldExtents(Pt3D* /*min*/, Pt3D* /*max*/) const { return false; }

    // The drawn shape: the float points of the tessellation and how many
    // DPt3D elements the array holds. For solids and surfaces the array holds
    // packed runs (Pt3D_RunsBoundingBox describes them). Null (count 0) when
    // the entity has not been tessellated.
    virtual const DPt3D* DrawnPoints(int* count) const {
        *count = 0;
        return nullptr;
    }

    // Definition points (EntData::NumDefPts, EntData::GetPts).
    virtual int NumDefPts() const { return 0; }
    virtual Pt3D DefPt(int /*index*/) const { return Pt3D(); }

    // ---- curves ----
    // The point at parameter t in [0, 1] (the Evaluate slot, mode 1).
    virtual bool Evaluate(double /*t*/, Pt3D* /*out*/) const { return false; }
    // The point of the curve nearest to p (the ClosestPoint slot, mode 1).
    virtual bool ClosestPoint(const Pt3D& /*p*/, Pt3D* /*out*/) const { return false; }
    // A circle's centre, radius and sweep angle in degrees; false for other entities.
    virtual bool CircleData(Pt3D* /*centre*/, double* /*radius*/, double* /*sweep*/) const { return false; }
    // curve_GetPlane: the normal of the curve's plane; 1, or 2 when the active
    // work plane's normal stood in, 0 when there is none.
    virtual int curve_GetPlane(Pt3D* /*normal*/) const { return 0; }

    // ---- normals of flat entities ----
    // A polygon's normal (PolyClass::GetNormal), a text's stored normal, a
    // sketch solid's stored sketch normal, a surface's stored normal.
    virtual bool StoredNormal(Pt3D* /*normal*/) const { return false; }
    // A kernel surface's first face evaluated at the middle of its parameter box.
    virtual bool FaceNormalAtMiddle(Pt3D* /*normal*/) const { return false; }
    // A group's curve members chained end to end (GroupClass::CollectChainedCurves).
    virtual std::vector<const GeomEntity*> ChainedCurves() const { return {}; }
};
