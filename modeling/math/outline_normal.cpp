// Normals of point sequences, of chains of curves and of flat entities.
#include "modeling/math/geom_entity.h"
#include "modeling/math/outline.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kShortEdge = 1e-7;
// A normal this close to +z or -z takes its sign from the winding.
constexpr double kAlongZ = 0.999999;

double MagnitudeSum(const Pt3D& v) {
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

}  // namespace

bool GEOM_PolylineNormal(const Pt3D* points, int count, Pt3D* out) {
    if (points == nullptr || out == nullptr || count < 3)
        return false;
    int first = -1;
    Pt3D f;
    for (int i = 0; i + 1 < count; ++i) {
        const Pt3D e = points[i + 1] - points[i];
        if (MagnitudeSum(e) <= kShortEdge)
            continue;
        if (first < 0) {
            first = i;
            f = e;
            f.Normalize();
            continue;
        }
        Pt3D c = f ^ e;
        *out = c;
        if (c.Length() > kShortEdge) {
            c.Normalize();
            *out = c;
            return true;
        }
    }
    return false;
}

bool GEOM_CurvesPlaneNormal(const GeomEntity* const* entities, int count, Pt3D* out) {
    if (entities == nullptr || out == nullptr || count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const GeomEntity* e = entities[i];
        if (e == nullptr)
            continue;
        if (e->Category() == GEOM_ENT_POLYGON || e->Type() == GEOM_ENT_TEXT) {
            Pt3D n(0.0, 0.0, 1.0);
            e->StoredNormal(&n);
            *out = n;
            return true;
        }
    }
    std::vector<Pt3D> samples;
    for (int i = 0; i < count; ++i) {
        const GeomEntity* e = entities[i];
        if (e == nullptr || e->Category() != GEOM_CATEGORY_CURVE)
            continue;
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D s;
            if (!e->Evaluate(t, &s))
                continue;
            if (samples.empty() || samples.back() != s) {
                try {
                    samples.push_back(s);
                } catch (const std::bad_alloc&) {
                    return false;
                }
            }
        }
    }
    Pt3D n;
    if (!GEOM_PolylineNormal(samples.data(), static_cast<int>(samples.size()), &n))
        return false;
    if (std::fabs(n.z) > kAlongZ) {
        // Measured about +z, so the sign follows the winding whichever way the
        // samples' own normal happened to point.
        const Pt3D up(0.0, 0.0, 1.0);
        Pt3D centroid;
        const double A =
            GEOM_OutlineAreaCentroid(samples.data(), &up, static_cast<int>(samples.size()), &centroid);
        if (A < 0.0)
            n.z = 1.0;
        else if (A > 0.0)
            n.z = -1.0;
    }
    *out = n;
    return true;
}

int CURVE_GetPlaneNormal(const GeomEntity* entity, Pt3D* out) {
    if (entity == nullptr || out == nullptr)
        return 0;
    int answer = 1;
    Pt3D n(0.0, 0.0, 1.0);
    const int type = entity->Type();
    if (entity->Category() == GEOM_CATEGORY_CURVE) {
        n = *out;
        answer = entity->curve_GetPlane(&n);
    } else if (type == GEOM_ENT_POLYGON || type == GEOM_ENT_TEXT) {
        entity->StoredNormal(&n);
    } else if (type == GEOM_ENT_SURFACE) {
        if (!entity->FaceNormalAtMiddle(&n))
            entity->StoredNormal(&n);
    } else if (type == GEOM_ENT_SOLID && entity->SubType() == GEOM_SUBTYPE_SKETCH) {
        entity->StoredNormal(&n);
    } else if (type == GEOM_ENT_GROUP) {
        // The group's own answer is not used: a group without a plane keeps (0, 0, 1).
        const std::vector<const GeomEntity*> chain = entity->ChainedCurves();
        GEOM_CurvesPlaneNormal(chain.data(), static_cast<int>(chain.size()), &n);
    }
    n.Normalize();
    *out = n;
    return answer;
}
