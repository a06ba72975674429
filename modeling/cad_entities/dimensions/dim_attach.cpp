// Attachment codes: from a picked point to its code on an entity and back.
#include "modeling/cad_entities/dimensions/dim_attach.h"

#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

constexpr double kOnGeometry = 0.001;
constexpr double kOnDefPoint = 0.0005;
constexpr int32_t kCategoryCurve = 1;
constexpr int32_t kCategoryPoint = 8;

double Distance(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The centre of a circle or an ellipse; false for any other entity.
bool CenterOf(EntData& entity, Pt3D* center) {
    if (entity.Type(ENT_CIRCLE)) {
        if (const auto* circle = dynamic_cast<const CircleClass*>(&entity)) {
            *center = circle->GetCenter();
            return true;
        }
    } else if (entity.Type(ENT_ELLIPSE)) {
        if (const auto* ellipse = dynamic_cast<const EllipseClass*>(&entity)) {
            *center = ellipse->GetCenter();
            return true;
        }
    }
    return false;
}

// The angles are in degrees. On a full turn the start and end are the same place, so a curve code
// there would be ambiguous; dim_FindAttachmentCode goes straight to the definition points instead.
bool IsFullEllipse(EntData& entity) {
    const auto* ellipse = entity.Type(ENT_ELLIPSE) ? dynamic_cast<const EllipseClass*>(&entity) : nullptr;
    return ellipse != nullptr && ellipse->GetEndAngle() - ellipse->GetStartAngle() >= 360.0;
}

}  // namespace

// The order of the tests decides when a point fits several codes: centre first, then curve ends,
// then definition points. A line's start thus gives DIM_ATTACH_START even where a definition point
// lies at the same place.
int32_t dim_FindAttachmentCode(EntData* entity, const Pt3D& point) {
    if (entity == nullptr) {
        return DIM_ATTACH_NONE;
    }
    Pt3D center;
    if (CenterOf(*entity, &center) && Distance(center, point) < kOnGeometry) {
        return DIM_ATTACH_CENTER;
    }
    auto* curve = entity->Category() == kCategoryCurve ? dynamic_cast<CurveClass*>(entity) : nullptr;
    if (curve != nullptr && !IsFullEllipse(*entity)) {
        Pt3D foot;
        double t = 0.0;
        curve->ClosestPoint(0, point, &foot, nullptr, &t);
        if (Distance(foot, point) < kOnGeometry) {
            // The parameter is compared exactly, not within a tolerance. A point on the curve at t
            // = 0.25 gets no code here and goes on to the definition points.
            if (t == 0.0) {
                return DIM_ATTACH_START;
            }
            if (t == 0.5 && entity->Type(ENT_LINE)) {
                return DIM_ATTACH_MIDDLE;
            }
            if (t == 1.0) {
                return DIM_ATTACH_END;
            }
        }
    }
    const int32_t count = entity->HasPoints() ? entity->NumDefPts() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // When definition points coincide, the lowest index wins.
        if (Distance(entity->RefPts(i), point) < kOnDefPoint) {
            return i;
        }
    }
    return DIM_ATTACH_NONE;
}

// The output is reset to the origin first, so each early return below leaves a defined point. A
// null output is the only case that answers null.
Pt3D* dim_AttachmentPoint(Pt3D* out, EntData* entity, int32_t code) {
    if (out == nullptr) {
        return nullptr;
    }
    *out = Pt3D();
    if (entity == nullptr) {
        return out;
    }
    const int32_t count = entity->HasPoints() ? entity->NumDefPts() : 0;
    // Indices start at 0 and the named codes are negative, so the two cannot be confused. An index
    // past the last point falls through to the switch, whose default leaves the origin.
    if (code >= 0 && code < count) {
        *out = entity->RefPts(code);
        return out;
    }
    const int32_t category = entity->Category();
    if (category != kCategoryCurve && category != kCategoryPoint) {
        return out;
    }
    double t = -1.0;
    switch (code) {
        case DIM_ATTACH_START:
        case DIM_ATTACH_NONE:
            t = 0.0;
            break;
        // The middle is evaluated for any curve here, although dim_FindAttachmentCode gives this
        // code only for lines.
        case DIM_ATTACH_MIDDLE:
            t = 0.5;
            break;
        case DIM_ATTACH_END:
            t = 1.0;
            break;
        case DIM_ATTACH_CENTER: {
            Pt3D center;
            if (CenterOf(*entity, &center)) {
                *out = center;
            }
            return out;
        }
        default:
            return out;
    }
    // An entity that is not a CurveClass, or an Evaluate that returns 0, leaves the origin in the
    // output.
    if (auto* curve = dynamic_cast<CurveClass*>(entity)) {
        Pt3D p;
        if (curve->Evaluate(1, t, &p, nullptr) != 0) {
            *out = p;
        }
    }
    return out;
}
