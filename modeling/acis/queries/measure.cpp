// Measures of an entity's kernel body (see measure.h).
#include "modeling/acis/queries/measure.h"

#include <array>
#include <cmath>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/bbox.h"
#include "modeling/math/outline.h"
#include "platform/kernel/bodies/body_attrs.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"

namespace {

void Copy3(double* out, const tvk::Point3& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

}  // namespace

void GEI_GetBodyExtents(EntData* entity, int flags, Pt3D* min, Pt3D* max) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody() || min == nullptr || max == nullptr)
        return;
    const tvk::Box3 box = tvk::boundingBox(*object.body);
    if (box.empty)
        return;
    const Pt3D lo(box.min.x, box.min.y, box.min.z);
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    const Pt3D corners[8] = {
        lo,
        Pt3D(box.max.x, box.max.y, box.max.z),
        Pt3D(lo.x + dx, lo.y, lo.z),
        Pt3D(lo.x + dx, lo.y, lo.z + dz),
        Pt3D(lo.x, lo.y, lo.z + dz),
        Pt3D(lo.x + dx, lo.y + dy, lo.z),
        Pt3D(lo.x, lo.y + dy, lo.z + dz),
        Pt3D(lo.x, lo.y + dy, lo.z),
    };
    Pt3D_BoundingBox(corners, 8, 0, static_cast<short>(flags & GEOM_BOX_VIEW), min, max);
}

void GEI_GetBodyRoughExtents(EntData* entity, Pt3D* min, Pt3D* max) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody() || min == nullptr || max == nullptr)
        return;
    const tvk::Box3 box = tvk::roughBoundingBox(*object.body);
    if (box.empty)
        return;
    const Pt3D corners[2] = {Pt3D(box.min.x, box.min.y, box.min.z), Pt3D(box.max.x, box.max.y, box.max.z)};
    Pt3D_BoundingBox(corners, 2, 0, 0, min, max);
}

int16_t GEI_CountFaces(const EntData* entity, int32_t* count) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    if (count != nullptr)
        *count = object.body->faceCount();
    return 1;
}

int32_t GEI_CountTopology(const EntData* entity, int kind) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object || kind < 1 || kind > 11)
        return 0;
    return tvk::countTopology(*object.body, kind);
}

int16_t GEI_PointOffBoundary(const Pt3D& point, const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 1;
    return tvk::classifyPoint(*object.body, Pt3D_ToPosition(point)) == tvk::Containment::boundary ? 0 : 1;
}

int16_t GEI_EntityArea(const KernelObject& object, double* area) {
    if (area == nullptr)
        return 0;
    *area = 0.0;
    if (!object)
        return 0;
    if (object.kind == tvk::TopoKind::body) {
        double a = 0.0;
        if (!tvk::area(*object.body, a).ok())
            return 0;
        *area = a;
        return 1;
    }
    if (object.kind != tvk::TopoKind::face)
        return 0;
    double a = 0.0;
    if (!tvk::faceArea(*object.body, object.index, a).ok())
        return 0;
    *area = a;
    return 1;
}

int16_t GEI_BodyArea(const EntData* entity, double* area) {
    if (area != nullptr)
        *area = 0.0;
    const KernelObject object = GEI_GetBody(entity);
    return object ? GEI_EntityArea(object, area) : 0;
}

int16_t GEI_BodyVolume(const KernelObject& body, double* volume) {
    if (volume == nullptr)
        return 0;
    *volume = -1.0;
    if (!body.IsBody())
        return 0;
    double v = -1.0;
    if (!tvk::volume(*body.body, v).ok() || v == -1.0)
        return 0;
    *volume = v;
    return 1;
}

int16_t GEI_IsClosedBody(const KernelObject& body, bool draw) {
    if (!body.IsBody())
        return 0;
    if (draw) {
        for (int edge : tvk::tolerantEdges(*body.body))
            GEI_HighlightEdge(KernelObject::OfEdge(body.body, edge));
    }
    return tvk::isClosed(*body.body) ? 1 : 0;
}

int16_t GEI_IsClosedEntity(const EntData* entity, double* volume) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    const int16_t closed = GEI_IsClosedBody(object, false);
    if (volume != nullptr)
        GEI_BodyVolume(object, volume);
    return closed;
}

int16_t GEI_MassProperties(EntData* entity, MassProperties* out) {
    // A solid showing a placed body for display is measured by its own.
    const KernelObject object = GEI_GetOwnBody(entity);
    if (!object || out == nullptr)
        return 0;
    tvk::MassProperties props;
    const tvk::Outcome outcome = tvk::massProperties(*object.body, props);
    if (!outcome.ok()) {
        GEI_ReportError(outcome, nullptr, nullptr);
        return 0;
    }
    *out = MassProperties{};
    out->volume = props.volume;
    Copy3(out->centroid, props.centroid);
    for (int i = 0; i < 6; ++i)
        out->inertia[i] = props.inertia[static_cast<size_t>(i)];
    for (int i = 0; i < 3; ++i)
        out->principalMoments[i] = props.principalMoments[static_cast<size_t>(i)];
    Copy3(out->axis1, props.principalAxes[0]);
    Copy3(out->axis2, props.principalAxes[1]);
    Copy3(out->axis3, props.principalAxes[2]);
    out->accuracy = props.accuracy;
    return 1;
}

int16_t GEI_PlanarProperties(EntData* entity, const Pt3D* normal, PlanarProperties* out) {
    if (out == nullptr)
        return 0;
    KernelObject face;
    const KernelObject object = GEI_GetBody(entity);
    if (object && object.body->faceCount() > 0) {
        face = KernelObject::OfFace(object.body, 0);
    } else {
        // A closed planar curve: its wire covered by a face along the normal.
        if (entity == nullptr || entity->Category() != 1)
            return 0;
        Pt3D n;
        if (normal != nullptr) {
            n = *normal;
        } else {
            auto* curve = dynamic_cast<CurveClass*>(entity);
            if (curve == nullptr)
                return 0;
            const CurveGeomEntity geometry(*curve);
            if (CURVE_GetPlaneNormal(&geometry, &n) == 0)
                return 0;
        }
        tvk::BodyPtr wire;
        if (!GEI_MakeWireBody(entity, &wire))
            return 0;
        if (!GEI_CoverPlanarWire(wire, n, &face))
            return 0;
    }
    *out = PlanarProperties{};
    tvk::PlanarProperties props;
    if (!tvk::planarProperties(*face.body, face.index, props).ok()) {
        return 0;
    }
    out->area = props.area;
    if (props.planar) {
        Copy3(out->centroid, props.centroid);
        out->moment1 = props.moments[0];
        out->moment2 = props.moments[1];
        Copy3(out->axis1, props.axes[0]);
        Copy3(out->axis2, props.axes[1]);
    }
    out->perimeter = GEI_TotalEdgeLength(face);
    return 1;
}

double GEI_TotalEdgeLength(const KernelObject& object) {
    double total = 0.0;
    for (int edge : acis_EdgesOf(object))
        total += tvk::edgeLength(*object.body, edge);
    return total;
}

void GEI_SetKernelColor(const Color8& color, KernelObject* object) {
    if (object == nullptr || !*object)
        return;
    tvk::EntityAttrs attrs;
    const tvk::Body& body = *object->body;
    switch (object->kind) {
        case tvk::TopoKind::body:
            attrs = body.attributes().body;
            attrs.color = tvk::fromRgb8({color.red, color.green, color.blue});
            object->body = tvk::withBodyAttrs(body, attrs);
            break;
        case tvk::TopoKind::face:
            attrs = tvk::faceAttrs(body, object->index);
            attrs.color = tvk::fromRgb8({color.red, color.green, color.blue});
            object->body = tvk::withFaceAttrs(body, object->index, attrs);
            break;
        case tvk::TopoKind::edge:
            attrs = tvk::edgeAttrs(body, object->index);
            attrs.color = tvk::fromRgb8({color.red, color.green, color.blue});
            object->body = tvk::withEdgeAttrs(body, object->index, attrs);
            break;
        default:
            break;
    }
}

void GEI_PushColor(EntData* entity, KernelObject* object) {
    if (entity == nullptr)
        return;
    Color8 color;
    entity->GetColor(&color);
    if (object != nullptr) {
        GEI_SetKernelColor(color, object);
        return;
    }
    KernelObject own = GEI_GetBody(entity);
    if (!own)
        return;
    GEI_SetKernelColor(color, &own);
    GEI_SetBody(entity, own);
}

void GEI_PullColor(const KernelObject& object, EntData* entity) {
    if (!object || entity == nullptr)
        return;
    std::optional<tvk::Color> color;
    switch (object.kind) {
        case tvk::TopoKind::body:
            color = object.body->attributes().body.color;
            break;
        case tvk::TopoKind::face:
            color = tvk::faceColor(*object.body, object.index);
            break;
        case tvk::TopoKind::edge:
            color = tvk::edgeColor(*object.body, object.index);
            break;
        default:
            break;
    }
    if (!color)
        return;
    const tvk::Rgb8 rgb = tvk::toRgb8(*color);
    entity->SetColor(Color8(rgb.r, rgb.g, rgb.b));
}
