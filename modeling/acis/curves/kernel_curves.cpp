// Kernel-backed curves on the kernel: the edge of each subtype, the ends of edges
// and the search for a matching one, program curves of an entity's edge by id,
// and space curves (see kernel_curves.h).
#include "modeling/acis/curves/kernel_curves.h"

#include <cmath>
#include <new>
#include <vector>

#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/lines.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace {

// The tolerance of the cubic through a subtype-2 curve's points.
constexpr double kThroughTolerance = 0.001;
// Ends of edges that differ by no more than this match.
constexpr double kMatchTolerance = 0.005;

// Hands a made wire out by the builder contract; a kernel refusal is reported.
int16_t Hand(const tvk::OpResult& made, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    return acis_HandBuilt(made, makeWire, edge, body);
}

// The edge of a subtype-1 copy: its parent's edge with the id, as a wire of its own.
// A parent that no longer has that edge gives none, silently.
int16_t EdgeCopy(const ACurveClass& curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    EntData* parent = nullptr;
    if (!link_FindParent(curve.LinkHead(), LINK_EDGE_SURF, 1, &parent) || parent == nullptr)
        return 0;
    const KernelObject object = GEI_GetBody(parent);
    if (!object)
        return 0;
    const KernelObject found = GEI_FindEdgeById(object.body, curve.Data().pId, false);
    if (!found)
        return 0;
    return acis_HandBuilt(tvk::geom::edgeWire(*found.body, found.index), makeWire, edge, body);
}

int16_t ThroughPoints(const ACurveClass& curve, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    const int32_t count = curve.AllocatedPts();
    const int32_t n = count - 2;
    if (n < 2)
        return 0;
    std::vector<tvk::Point3> points(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = Pt3D_ToPosition(curve.RefPts(i));
    tvk::Point3 start, end;
    Pt3D_ToUnitVector(&start, curve.RefPts(n) - curve.RefPts(0));
    Pt3D_ToUnitVector(&end, curve.RefPts(n + 1) - curve.RefPts(n - 1));
    const ACurveData& d = curve.Data();
    return Hand(tvk::geom::interpolateCubic(points, d.s1 != 0 ? &start : nullptr, d.s2 != 0 ? &end : nullptr,
                                            kThroughTolerance),
                makeWire, edge, body);
}

// The edge the curve already has, by a wire of its own: the body itself when it
// holds that one edge alone (bodies never change), else a wire of its first edge.
int16_t OwnEdge(const EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object || object.body->edgeCount() == 0)
        return 0;
    const int index = object.kind == tvk::TopoKind::edge ? object.index : 0;
    if (object.body->edgeCount() == 1)
        return acis_HandBuilt({{}, object.body, {}}, makeWire, edge, body);
    return acis_HandBuilt(tvk::geom::edgeWire(*object.body, index), makeWire, edge, body);
}

}  // namespace

int16_t GEI_MakeHelixEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* curve = dynamic_cast<const ACurveClass*>(entity);
    if (curve == nullptr || edge == nullptr || body == nullptr || curve->AllocatedPts() < 2)
        return 0;
    const Pt3D p0 = curve->RefPts(0), p1 = curve->RefPts(1);
    if (Pt3D_Distance(p0, p1) < GEI_HELIX_AXIS_TOLERANCE)
        return 0;
    const ACurveData& d = curve->Data();
    const double pitch = d.r[0], diameter = d.r[1], taper = d.r[2], height = d.r[3];
    if (!(pitch > 0.0))
        return 0;
    Pt3D axis = p1 - p0;
    axis.Normalize();
    // The start direction: towards the third point, else square to the axis.
    Pt3D direction;
    if (curve->AllocatedPts() >= 3) {
        direction = curve->RefPts(2) - p0;
    } else {
        Pt3D second;
        Pt3D_MakeFrameAxes(p0 - (p0 + axis), &direction, &second);
    }
    tvk::geom::HelixRecord h;
    h.axisStart = Pt3D_ToPosition(p0);
    h.startPoint = Pt3D_ToPosition(p0 + direction);
    h.pitch = pitch;
    h.diameter = diameter;
    h.rightHanded = d.s1 != 0;
    if (height > 0.0) {
        // A helix, or with a taper a spring, rising by the pitch per turn to the height.
        h.height = height;
        h.taperDegrees = taper;
        h.axisEnd = Pt3D_ToPosition(p0 + axis * height);
    } else if (height == 0.0) {
        // A flat spiral needs more than one turn within its diameter.
        if (!(2.0 * pitch < diameter))
            return 0;
        h.height = 0.0;
        h.axisEnd = Pt3D_ToPosition(p1);
    } else {
        // A negative height: a spring along the whole axis turning the other way.
        const double length = Pt3D_Distance(p0, p1);
        h.height = length;
        h.taperDegrees = taper;
        h.axisEnd = Pt3D_ToPosition(p0 + axis * length);
        h.rightHanded = !h.rightHanded;
    }
    tvk::OpResult made;
    {
        acis_QuietKernel quiet;
        made = tvk::geom::makeHelix(h);
    }
    // A helix the user stopped is discarded; other refusals give no edge, silently.
    if (GEI_KernelStopped() || !made.ok())
        return 0;
    return acis_HandBuilt(made, makeWire, edge, body);
}

int16_t GEI_MakeNurbACurveEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* curve = dynamic_cast<const ACurveClass*>(entity);
    const NurbDataClass* record = curve != nullptr ? curve->NurbRecord() : nullptr;
    if (record == nullptr)
        return 0;
    tvk::geom::BSplineRecord r;
    r.degree = record->degree;
    r.rational = record->rational != 0;
    for (const Pt3D& p : record->controlPoints)
        r.poles.push_back(Pt3D_ToPosition(p));
    if (r.rational)
        r.weights = record->weights;
    if (!curve_FullKnots(r.degree, static_cast<int>(r.poles.size()), record->knots, &r.knots))
        return 0;
    return Hand(tvk::geom::makeBSplineEdge(r), makeWire, edge, body);
}

namespace {

// An edge's fingerprint in the form of the kernel-backed curves: unit tangents.
EdgeEnds EndsOf(const tvk::EdgeEnds& ends) {
    EdgeEnds out;
    Pt3D_FromPosition(&out.start, ends.start);
    Pt3D_FromPosition(&out.end, ends.end);
    Pt3D_FromPosition(&out.startTangent, ends.startDerivative);
    Pt3D_FromPosition(&out.endTangent, ends.endDerivative);
    out.startTangent.Normalize();
    out.endTangent.Normalize();
    out.kind = static_cast<int32_t>(ends.kind);
    out.length = ends.length;
    return out;
}

bool Matches(const EdgeEnds& a, const EdgeEnds& b) {
    return a.kind == b.kind && Pt3D_Distance(a.start, b.start) < kMatchTolerance &&
           Pt3D_Distance(a.end, b.end) < kMatchTolerance &&
           Pt3D_Distance(a.startTangent, b.startTangent) < kMatchTolerance &&
           Pt3D_Distance(a.endTangent, b.endTangent) < kMatchTolerance &&
           std::abs(a.length - b.length) < kMatchTolerance;
}

}  // namespace

int16_t GEI_MakeACurveEdge(EntData* entity, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    const auto* curve = dynamic_cast<const ACurveClass*>(entity);
    if (curve == nullptr)
        return 0;
    switch (curve->Flags().subType) {
        case ACURVE_EDGE_COPY:
            return curve->Data().s4 == 1 ? 0 : EdgeCopy(*curve, makeWire, edge, body);
        case ACURVE_THROUGH_POINTS:
            return ThroughPoints(*curve, makeWire, edge, body);
        case ACURVE_HELIX:
            return GEI_MakeHelixEdge(entity, makeWire, edge, body);
        case ACURVE_NURBS:
            return GEI_MakeNurbACurveEdge(entity, makeWire, edge, body);
        default:
            return OwnEdge(entity, makeWire, edge, body);
    }
}

// ---- edges of solids and surfaces -----------------------------------------------------------------

int32_t GEI_GetEdgeEnds(EntData* entity, int32_t edgeId, EdgeEnds* out) {
    KernelObject edge;
    if (edgeId == -1) {
        edge = GEI_GetCurveEdge(entity);
    } else {
        const KernelObject object = GEI_GetBody(entity);
        if (object)
            edge = GEI_FindEdgeById(object.body, edgeId, false);
    }
    tvk::EdgeEnds ends;
    if (!edge || out == nullptr || !tvk::edgeEnds(*edge.body, edge.index, ends))
        return 0;
    *out = EndsOf(ends);
    return edge.body->edgeCount();
}

int32_t GEI_FindMatchingEdge(EntData* entity, const EdgeEnds& ends) {
    const int32_t id = GEI_FindEdgeByFingerprint(
        entity, [&](const tvk::EdgeEnds& candidate) { return Matches(EndsOf(candidate), ends); });
    return id > 0 ? id : 0;
}

CurveClass* GEI_CurveFromEdgeId(EntData* entity, int32_t edgeId) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return nullptr;
    const KernelObject edge = GEI_FindEdgeById(object.body, edgeId, false);
    EntData* made = nullptr;
    if (!edge || GEI_EdgeToCurve(edge, nullptr, 6, entity->Flags().displayMode, &made) == 0)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    if (curve == nullptr)
        delete made;
    return curve;
}

CurveClass* GEI_MakeSpaceCurve(EntData* first, EntData* second, const Pt3D& firstDirection,
                               const Pt3D& secondDirection) {
    tvk::BodyPtr a, b;
    if (GEI_MakeCurveWire(first, &a) == 0 || GEI_MakeCurveWire(second, &b) == 0)
        return nullptr;
    const tvk::OpResult met =
        tvk::geom::spaceCurve(*a, Pt3D_ToPosition(firstDirection), *b, Pt3D_ToPosition(secondDirection));
    if (!met.ok() || met.body->edgeCount() == 0)
        return nullptr;
    EntData* made = nullptr;
    if (GEI_EdgeToCurve(KernelObject::OfEdge(met.body, 0), nullptr, 6, 2, &made) == 0)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(made);
    if (curve == nullptr)
        delete made;
    return curve;
}
