// Face questions and planar regions of entities (see face_services.h).
#include "modeling/acis/surfaces/face_services.h"

#include <algorithm>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Answers questions about the faces of an entity's kernel body and builds new bodies from them by
// covering, Booleans and trimming. The queries fetch the body through BodyOf, ask the kernel, and
// fill the caller's outputs only after the kernel has succeeded. The building functions compute a
// complete result first and pass it to Give as their last step, so a failure before that leaves
// the receiving entity with the body it had. Where one face is meant it is face 0, and curves made
// from edges belong to the list that accepts them.
Pt3D ToPt(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The whole body an entity keeps; null for none.
tvk::BodyPtr BodyOf(const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    return object.IsBody() ? object.body : nullptr;
}

// A body's face parameters from fractions of its parameter box, or back.
bool FaceBox(const tvk::Body& body, int face, double box[4]) {
    return tvk::faceParamRange(body, face, box[0], box[1], box[2], box[3]).ok();
}

// Every edge of a body as a new program curve appended to out; the count made.
int CurvesOfEdges(const tvk::BodyPtr& body, kelList* out) {
    int made = 0;
    for (int i = 0; i < body->edgeCount(); ++i) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*body, i);
        if (!wire.ok())
            continue;
        if (CurveClass* curve = GEI_CurveFromEdgeBody(wire.body, nullptr)) {
            // The list takes over the curve only when Add accepts it; a refused curve is still
            // owned here and is deleted, and it is not counted.
            if (out->Add(curve))
                ++made;
            else
                delete curve;
        }
    }
    return made;
}

// The result given to the target in place of its body (ids carried when it had one).
int16_t Give(EntData* target, const tvk::BodyPtr& body) {
    return GEI_ReplaceBody(target, KernelObject::OfBody(body), false);
}

}  // namespace

int16_t GEI_GetFaceSplineData(const EntData* entity, tvk::geom::SurfaceSplineRecord* out) {
    const KernelObject object = GEI_GetBody(entity);
    if (out == nullptr || !object.IsBody() || object.body->faceCount() == 0)
        return 0;
    return tvk::geom::faceSplineData(*object.body, 0, *out).ok() ? 1 : 0;
}

int16_t GEI_EvalFaceAt(const EntData* entity, double u, double v, Pt3D* point, Pt3D* normal, bool fractions) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || body->faceCount() == 0)
        return 0;
    if (fractions) {
        double box[4];
        if (!FaceBox(*body, 0, box))
            return 0;
        // A fraction is mapped linearly into the face's range: with u running from 2 to 6, a
        // fraction of 0.25 becomes 2 + 0.25 * 4 = 3. Fractions are not clamped, so 1.5 would give
        // 8, beyond the box.
        u = box[0] + u * (box[1] - box[0]);
        v = box[2] + v * (box[3] - box[2]);
    }
    tvk::Point3 p, n;
    if (!tvk::evalFace(*body, 0, u, v, p, n).ok())
        return 0;
    if (point != nullptr)
        *point = ToPt(p);
    if (normal != nullptr)
        *normal = ToPt(n);
    return 1;
}

int16_t GEI_SurfaceDerivsAt(const EntData* entity, const Pt3D& point, Pt3D* foot, Pt3D* du, Pt3D* dv) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    tvk::ClosestPoint near;
    if (!tvk::closestPointOnFaces(*body, Pt3D_ToPosition(point), -1, near).ok() || near.face < 0)
        return 0;
    tvk::Point3 p, a, b;
    // The derivatives are taken on the face the search found, at the parameters it returned, so
    // foot, du and dv all describe one spot on one surface.
    if (!tvk::faceDerivatives(*body, near.face, near.u, near.v, p, a, b).ok())
        return 0;
    if (foot != nullptr)
        *foot = ToPt(p);
    if (du != nullptr)
        *du = ToPt(a);
    if (dv != nullptr)
        *dv = ToPt(b);
    return 1;
}

int16_t GEI_ClosestPointFractions(const EntData* entity, const Pt3D& point, Pt3D* foot, double* u, double* v,
                                  int* face) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    tvk::ClosestPoint near;
    double box[4];
    if (!tvk::closestPointOnFaces(*body, Pt3D_ToPosition(point), -1, near).ok() || near.face < 0 ||
        !FaceBox(*body, near.face, box))
        return 0;
    if (foot != nullptr)
        *foot = ToPt(near.point);
    // This reverses the mapping in GEI_EvalFaceAt: 3 in a range from 2 to 6 gives 0.25. An empty
    // range gives 0 rather than a division by zero. The fractions belong to near.face, while
    // GEI_EvalFaceAt reads face 0, so they convert back there only when that is the same face.
    if (u != nullptr)
        *u = box[1] > box[0] ? (near.u - box[0]) / (box[1] - box[0]) : 0.0;
    if (v != nullptr)
        *v = box[3] > box[2] ? (near.v - box[2]) / (box[3] - box[2]) : 0.0;
    if (face != nullptr)
        *face = near.face;
    return 1;
}

int16_t GEI_PlanarSlice(const EntData* entity, const Pt3D& point, const Pt3D& normal, kelList* out) {
    // Each section curve carries the id of the face it was cut from.
    return GEI_PlanarSliceCurves(entity, point, normal, out) > 0 ? 1 : 0;
}

int16_t acis_FaceIsoCurves(const EntData* entity, int face, int direction, double fraction, kelList* out) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || out == nullptr)
        return 0;
    int made = 0;
    // A negative position selects the whole range: -1 on a body of three faces runs from 0 to 2.
    // Position 5 on that body never enters the loop, because the loop also stops at the face
    // count, and the answer is 0.
    const int first = face < 0 ? 0 : face;
    const int last = face < 0 ? body->faceCount() - 1 : face;
    for (int f = first; f <= last && f < body->faceCount(); ++f) {
        const tvk::OpResult iso = tvk::faceIsoCurve(*body, f, direction == 1, fraction);
        if (iso.ok())
            made += CurvesOfEdges(iso.body, out);
    }
    return made > 0 ? 1 : 0;
}

int16_t acis_PointBodyRelation(const EntData* entity, const Pt3D& point) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return -1;
    return static_cast<int16_t>(
        tvk::pointFaceRelation(*body, {point.x, point.y, point.z}, GEI_FACE_TOLERANCE));
}

int16_t GEI_CoverCurves(kelList* chain, EntData* surface) {
    const std::vector<tvk::BodyPtr> wires = acis_WireBodiesOf(chain);
    if (wires.empty() || surface == nullptr)
        return 0;
    const tvk::OpResult sheet = tvk::coverPlanarEdges(wires, {0.0, 0.0, 0.0}, GEI_COVER_TOLERANCE);
    // One face is required, so a chain that encloses two separate regions is refused and the
    // surface keeps its body.
    if (!sheet.ok() || sheet.body->faceCount() != 1)
        return 0;
    const int edges = sheet.body->edgeCount();
    if (!Give(surface, sheet.body))
        return 0;
    // The edge count doubles as the success flag. The lower limit keeps it from reading as
    // failure, and the upper one keeps it within int16_t: 40000 edges are answered as 32767.
    return static_cast<int16_t>(std::clamp(edges, 1, 32767));
}

// The return value says only whether the question could be put. A relation of -1 is still an
// answer, delivered in *code with a return of 1.
int16_t GEI_RegionRelation(const EntData* a, const EntData* b, int16_t* code) {
    const tvk::BodyPtr ba = BodyOf(a);
    const tvk::BodyPtr bb = BodyOf(b);
    if (!ba || !bb || code == nullptr)
        return 0;
    *code = static_cast<int16_t>(tvk::planarFaceRelation(*ba, *bb, GEI_FACE_TOLERANCE));
    return 1;
}

namespace {

// a unite b (0), a - b (1) or a and b (2); any other operation is refused.
tvk::OpResult BooleanOf(const tvk::Body& a, const tvk::Body& b, int16_t operation) {
    // Without this test the choice below would treat any number other than 0 and 1 as an
    // intersection, so 7 would intersect.
    if (operation < 0 || operation > 2) {
        tvk::OpResult refused;
        refused.outcome = tvk::Outcome::failure(tvk::Code::invalidArgument, "Boolean: no such operation");
        return refused;
    }
    const tvk::BooleanKind kind = operation == 0   ? tvk::BooleanKind::unite
                                  : operation == 1 ? tvk::BooleanKind::subtract
                                                   : tvk::BooleanKind::intersect;
    return tvk::booleanOp(kind, a, {&b});
}

// The body an entity takes part in a Boolean with: a solid's or a kernel surface's own,
// a polygon's wire; none for anything else.
tvk::BodyPtr OperandOf(EntData* entity, bool anySolid) {
    if (entity == nullptr)
        return nullptr;
    // Once a solid takes part, both operands must have bodies of their own. A polygon is then no
    // longer turned into a wire, and one without a body makes the operand missing.
    if (anySolid || entity->Type() == ENT_ASURF || entity->Type() == ENT_SOLID)
        return BodyOf(entity);
    tvk::BodyPtr wire;
    if (entity->Type() == ENT_POLY && GEI_MakeCurveWire(entity, &wire) == 1)
        return wire;
    return nullptr;
}

}  // namespace

int16_t GEI_BooleanBodies(EntData* a, const EntData* b, int16_t operation) {
    const tvk::BodyPtr ba = BodyOf(a);
    const tvk::BodyPtr bb = BodyOf(b);
    if (!ba || !bb)
        return 0;
    const tvk::OpResult r = BooleanOf(*ba, *bb, operation);
    return r.ok() ? Give(a, r.body) : 0;
}

int16_t GEI_BooleanEntities(EntData* blank, EntData* tool, int16_t operation, EntData* result) {
    if (operation < 0 || operation > 2 || result == nullptr)
        return 0;
    const bool anySolid =
        (blank != nullptr && blank->Type() == ENT_SOLID) || (tool != nullptr && tool->Type() == ENT_SOLID);
    const tvk::BodyPtr a = OperandOf(blank, anySolid);
    const tvk::BodyPtr b = OperandOf(tool, anySolid);
    if (!a || !b)
        return 0;
    GEI_BeginKernelOperation();
    const tvk::OpResult r = BooleanOf(*a, *b, operation);
    if (!r.ok()) {
        // A stop by the user gives the same 0 as a failure but brings up no error report.
        if (!GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, result, nullptr);
        return 0;
    }
    // A result without faces (solids apart, intersected) leaves the result entity as it is.
    return r.body->faceCount() > 0 ? Give(result, r.body) : 0;
}

int16_t GEI_SubtractInnerFaces(EntData* a, kelList* holes) {
    const tvk::BodyPtr ba = BodyOf(a);
    if (!ba || holes == nullptr)
        return 0;
    // The kernel takes plain pointers, so this vector shares ownership of the hole bodies until
    // both attempts below are over. The pointer is taken before the move, which empties hole.
    std::vector<tvk::BodyPtr> kept;
    std::vector<const tvk::Body*> tools;
    for (int32_t i = 0; i < holes->GetCount(); ++i) {
        tvk::BodyPtr hole = BodyOf(static_cast<const EntData*>(holes->GetAt(i)));
        // One hole without a body refuses the whole call before anything is subtracted; an empty
        // list, in contrast, succeeds with nothing to do.
        if (!hole)
            return 0;
        tools.push_back(hole.get());
        kept.push_back(std::move(hole));
    }
    if (tools.empty())
        return 1;
    tvk::OpResult r = tvk::subtractInnerFaces(*ba, tools);
    // The direct way accepts only holes that suit it. When it fails, the same tools go through a
    // general Boolean, starting again from the unchanged body.
    if (!r.ok())
        r = tvk::booleanOp(tvk::BooleanKind::subtract, *ba, tools);
    return r.ok() ? Give(a, r.body) : 0;
}

int16_t GEI_TrimSurfaceByCurves(kelList* /*curves*/, kelList* projected, EntData* surface, EntData* target) {
    const tvk::BodyPtr body = BodyOf(surface);
    if (!body || body->faceCount() == 0 || target == nullptr)
        return 0;
    const std::vector<tvk::BodyPtr> wires = acis_WireBodiesOf(projected);
    if (wires.empty())
        return 0;
    std::vector<tvk::BodyPtr> all(wires.begin(), wires.end());
    // The trim takes a single wire body, so the projected curves are joined first. The result goes
    // to target, and surface is only read unless both are the same entity.
    const tvk::OpResult joined = tvk::geom::combineWires(all);
    if (!joined.ok())
        return 0;
    const tvk::OpResult trimmed = tvk::trimFaceByWire(*body, 0, *joined.body, GEI_COVER_TOLERANCE);
    return trimmed.ok() ? Give(target, trimmed.body) : 0;
}
