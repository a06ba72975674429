// Small geometry questions the constraint creators and the automatic
// constraints both ask of sketch entities: distances, the curve or point
// behind an entity, the foot of a point on it, its ends and its centre.
#pragma once

#include <cmath>
#include <cstdint>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace sketch_geom {

// Entity categories.
inline constexpr int32_t kCurve = 1;
inline constexpr int32_t kSurface = 2;
inline constexpr int32_t kSolid = 4;
inline constexpr int32_t kPoint = 8;

inline double Dist(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The curve behind a curve or point entity; null for anything else.
inline CurveClass* AsCurve(EntData* e) {
    if (e == nullptr || (e->Category() != kCurve && e->Category() != kPoint))
        return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

// The foot of p on e with its parameter (a point entity is its own foot, at 0),
// and the tangent there when asked; mode as CurveClass::ClosestPoint takes it.
// False when e is no curve or point.
inline bool Foot(EntData* e, const Pt3D& p, Pt3D* foot, double* t, Pt3D* tangent = nullptr,
                 int16_t mode = 0) {
    if (e != nullptr && e->Category() == kPoint && e->HasPoints()) {
        *foot = e->RefPts(0);
        *t = 0.0;
        return true;
    }
    CurveClass* c = AsCurve(e);
    if (c == nullptr)
        return false;
    double param = 0.0;
    c->ClosestPoint(mode, p, foot, tangent, &param);
    *t = param;
    return true;
}

// The centre of a circle or ellipse; false for anything else.
inline bool Centre(EntData* e, Pt3D* out) {
    if (e == nullptr)
        return false;
    if (e->Type() == ENT_CIRCLE) {
        *out = static_cast<CircleClass*>(e)->GetCenter();
        return true;
    }
    if (e->Type() == ENT_ELLIPSE) {
        *out = static_cast<EllipseClass*>(e)->GetCenter();
        return true;
    }
    return false;
}

}  // namespace sketch_geom
