// Kernel geometry services (see kernel_geometry.h).
#include "modeling/acis/curves/kernel_geometry.h"

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

// Reads circle data off kernel edges and turns curve entities into wire bodies and planar faces.
// Wires pass from GEI_MakeWireBody through acis_WireBodiesOf into GEI_CoverPlanarEdges, which
// gives the finished sheet to a target entity; GEI_CoverPlanarWire covers one ready wire instead.
// Nothing is kept between calls, and failure is answered with 0 or false.
int16_t GEI_GetCircleData(const KernelObject& edge, const Matrix3D* transform, Pt3D* centre, double* radius,
                          double* sweep, Pt3D* normal) {
    const int index = edge.EdgePosition();
    tvk::geom::ArcData arc;
    if (index < 0 || !tvk::geom::arcData(*edge.body, index, arc))
        return 0;
    Pt3D c(arc.centre.x, arc.centre.y, arc.centre.z);
    Pt3D n(arc.normal.x, arc.normal.y, arc.normal.z);
    if (transform != nullptr) {
        // The centre moves as a point and the normal as a direction, so a translation does not
        // shift the normal. Radius and sweep stay as the kernel gave them, even under a scaling
        // transform.
        Matrix3D_TransformPoint(&c, c, *transform);
        Pt3D_TransformDirections(1, &n, *transform);
    }
    if (centre != nullptr)
        *centre = c;
    if (normal != nullptr)
        *normal = n;
    if (radius != nullptr)
        *radius = arc.radius;
    if (sweep != nullptr)
        *sweep = arc.sweep;
    return 1;
}

int16_t GEI_MakeWireBody(EntData* entity, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (entity == nullptr || entity->Category() != 1)
        return 0;
    return GEI_MakeCurveWire(entity, out);
}

int16_t GEI_CoverPlanarWire(const tvk::BodyPtr& wire, const Pt3D& normal, KernelObject* face) {
    if (face == nullptr || !wire)
        return 0;
    const tvk::OpResult sheet = tvk::geom::coverPlanarWire(*wire, Pt3D_ToPosition(normal));
    // A refused cover returns before the face is written, so the caller's object keeps its old
    // value.
    if (!sheet.ok())
        return 0;
    *face = KernelObject::OfFace(sheet.body, 0);
    return 1;
}

std::vector<tvk::BodyPtr> acis_WireBodiesOf(kelList* list) {
    std::vector<tvk::BodyPtr> wires;
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list->GetAt(i));
        tvk::BodyPtr wire;
        // Members without a wire are skipped, so the result can be shorter than the list and its
        // indices need not match.
        if (entity != nullptr && GEI_MakeWireBody(entity, &wire) != 0 && wire)
            wires.push_back(wire);
    }
    return wires;
}

bool GEI_CoverPlanarEdges(kelList* curves, EntData* target) {
    const std::vector<tvk::BodyPtr> wires = acis_WireBodiesOf(curves);
    if (wires.empty() || target == nullptr)
        return false;
    const tvk::OpResult sheet = tvk::coverPlanarEdges(wires, {0.0, 0.0, 0.0}, GEI_COVER_TOLERANCE);
    // The target's body is replaced only after the cover succeeded; a refusal leaves the target as
    // it was.
    return sheet.ok() && GEI_ReplaceBody(target, KernelObject::OfBody(sheet.body), false) != 0;
}
