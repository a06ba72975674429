// Deformable faces (see deformable_faces.h).
#include "modeling/acis/features/deformable_faces.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/surface_local.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_props.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/deform/dm_solver.h"
#include "platform/kernel/geometry/face_trims.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Set by the first GEI_InitDeformable and not cleared in this code, so it tells that deforming was
// started at some time, not that a solve is running.
bool g_started = false;

tvk::Point3 ToPoint3(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// False when a coordinate is NaN or infinite, so that such a point is turned away before it
// reaches the kernel's solver or projection.
bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Reports one refusal or failure with the deform entity and answers 0.
int16_t Fail(const tvk::Outcome& outcome, EntData* deform) {
    // A stopped operation gives no message. The 0 is returned in both cases so that callers can
    // write the failure as their own return value.
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, deform, nullptr);
    return 0;
}

int16_t Refuse(uint32_t text, const char* fallback, EntData* deform) {
    return Fail(GEI_TextRefusal(tvk::Code::invalidArgument, text, fallback), deform);
}

// Decides where the deform settings are read: a solid keeps them in its feature fields, any other
// entity in its surface deform fields. Null counts as not a solid.
bool IsSolid(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOLID;
}

// The deform kind of the entity: a solid's multi-face mode makes it 10.
int16_t KindOf(EntData* deform, int16_t* mode) {
    *mode = 0;
    if (IsSolid(deform)) {
        if (KernelFeatureSolid* kf = GEI_FeatureOf(deform)) {
            const FeatureFields f = kf->FeatureFieldRefs();
            *mode = f.S4;
            // A non-zero S4 wins over the kind in S1: with S4 at 2 the entity is a multi-face
            // deform in mode 2 whatever S1 says. With S4 at 0 the kind is S1 itself.
            return f.S4 != 0 ? GEI_DEFORM_MULTI_FACE : f.S1;
        }
        // The entity has no feature record, so there is no kind to read; GEI_DeformFace refuses
        // what is not one of its four kinds.
        return -1;
    }
    KernelSurfaceDeformFields fields;
    const KernelSurface* s = GEI_SurfaceOf(deform);
    if (s != nullptr && s->SurfaceDeformFields(&fields))
        return fields.kind;
    return -1;
}

// The pass common to every kind: the model's solve and commit, the hand-over.
int16_t Commit(std::unique_ptr<GEI_DeformModel> model, EntData* deform) {
    // Up to here the loads, splits and holds were only collected in the model; this call solves
    // them all at once. Anything added to the model must therefore be set before Commit, which
    // takes the model over.
    const tvk::FaceDeformResult r = tvk::deformFace(*model->body, model->deform);
    // The result is a body of its own, so the model and its hold on the working body can go before
    // the hand-over.
    model.reset();
    if (!r.ok()) {
        // Non-convergence is recognised only by the word in the kernel's message. Should that
        // wording change, the failure is still reported, but with the kernel's text instead of the
        // advice on stiffness and load.
        if (r.outcome.code == tvk::Code::failed && r.outcome.message.find("converge") != std::string::npos)
            return Fail(
                GEI_TextRefusal(tvk::Code::failed, GEI_TEXT_DEFORM_FAILED,
                                "The deformation does not converge: change its stiffness or its load."),
                deform);
        return Fail(r.outcome, deform);
    }
    return GEI_HandOver(deform, r.body);
}

// Prepares the face, refines it and sets its stiffness: the opening of every kind.
std::unique_ptr<GEI_DeformModel> Open(const tvk::BodyPtr& copy, int face, EntData* deform, int refineTag,
                                      int stiffnessTag, GEI_DeformParams* params) {
    std::unique_ptr<GEI_DeformModel> model;
    tvk::Outcome why;
    // The face must be prepared first, because refining needs its span counts. A null answer means
    // the failure has been reported, so callers return 0 without a second message.
    if (!GEI_PrepareDeformFace(copy, face, &model, &why)) {
        Fail(why, deform);
        return nullptr;
    }
    // The answer can be ignored: the parameters are reset to their defaults first, so an entity
    // without a record still gives usable values.
    GEI_GetDeformParams(deform, params);
    GEI_RefineDeformable(model.get(), refineTag, params->refinement);
    GEI_SetDeformStiffness(model.get(), stiffnessTag, deform);
    return model;
}

}  // namespace

// May be called before every deform; calls after the first change nothing.
int16_t GEI_InitDeformable() {
    // The solver needs no session of its own; the kernel's must be running.
    if (!g_started)
        g_started = true;
    return 1;
}

bool GEI_DeformableStarted() {
    return g_started;
}

int16_t GEI_PrepareDeformFace(const tvk::BodyPtr& body, int face, std::unique_ptr<GEI_DeformModel>* model,
                              tvk::Outcome* outcome) {
    // Emptied first, so after a failure the caller holds no model from an earlier call. The
    // outcome is written only on failure.
    model->reset();
    if (!body || face < 0 || face >= body->faceCount()) {
        *outcome = GEI_TextRefusal(tvk::Code::invalidArgument, GEI_TEXT_DEFORM_NO_FACE,
                                   "The face to deform is not on the body.");
        return 0;
    }
    // The span counts serve two ends: none in the first direction means the face cannot be
    // deformed, and GEI_RefineDeformable later reads the same number to decide whether splits are
    // needed.
    const std::array<int, 2> spans = tvk::faceSplineSpans(*body, face);
    if (spans[0] <= 0) {
        *outcome = tvk::Outcome::failure(tvk::Code::failed, "deform: the face has no spline form");
        return 0;
    }
    auto m = std::make_unique<GEI_DeformModel>();
    m->body = body;
    m->face = face;
    m->spans = spans;
    // The kernel's request carries the face index as well; it must stay equal to the model's own.
    m->deform.face = face;
    *model = std::move(m);
    return 1;
}

int16_t GEI_GetDeformParams(EntData* entity, GEI_DeformParams* params) {
    *params = GEI_DeformParams();
    if (IsSolid(entity)) {
        KernelFeatureSolid* kf = GEI_FeatureOf(entity);
        if (kf == nullptr)
            return 0;
        const FeatureFields f = kf->FeatureFieldRefs();
        // In a solid's feature fields D1 is the gain, S3 the refinement and S2 the switch that
        // holds the boundary.
        params->gain = f.D1;
        params->refinement = f.S3;
        params->fixed = f.S2;
        return 1;
    }
    KernelSurfaceDeformFields fields;
    const KernelSurface* s = GEI_SurfaceOf(entity);
    if (s == nullptr || !s->SurfaceDeformFields(&fields))
        return 0;
    params->gain = fields.gain;
    // The surface record keeps the refinement as a floating number. Converting NaN or infinity to
    // int is undefined in C++, so these become 0; other values lose their fraction, 12.9 giving
    // 12.
    params->refinement = std::isfinite(fields.refinement) ? static_cast<int>(fields.refinement) : 0;
    params->fixed = fields.fixed;
    return 1;
}

// Maps a refinement in percent to spans per direction, from 2 at 0 up to 15 at 100, rounded to the
// nearest whole number. For 50 it is 6.5 + 2 + 0.5 = 9. Negative input counts as 0, larger input
// runs on to the cap, and working in double keeps the product from overflowing an int.
int GEI_DeformSpans(int refinement) {
    const double r = std::max(0, refinement);
    const int n = static_cast<int>(std::floor(r * 13.0 / 100.0 + 2.0 + 0.5));
    return std::min(n, GEI_DEFORM_MAX_SPANS);
}

void GEI_RefineDeformable(GEI_DeformModel* model, int tag, int refinement) {
    // A face that already has enough spans in its first direction is left as it is, since further
    // splits would only enlarge the system to solve.
    if (model == nullptr || model->spans[0] >= GEI_DEFORM_FINE_SPANS)
        return;
    // The middle point passed here matters only for a span count of 0 or less; otherwise the
    // splits are spread evenly.
    GEI_SplitDeformable(model, tag, GEI_DeformSpans(refinement), 0.5, 0.5);
}

void GEI_SplitDeformable(GEI_DeformModel* model, int /*tag*/, int n, double u, double v) {
    if (model == nullptr)
        return;
    if (n > 0) {
        // Splits are given as pairs on the diagonal, one value for each direction: n = 4 adds
        // 0.25, 0.5 and 0.75 in both u and v. n = 1 adds none.
        for (int k = 1; k < n; ++k)
            model->deform.splits.push_back({static_cast<double>(k) / n, static_cast<double>(k) / n});
    } else {
        // Without a span count there is one split, at the given parameters. Splits are appended,
        // so repeated calls add up.
        model->deform.splits.push_back({u, v});
    }
}

void GEI_SetDeformStiffness(GEI_DeformModel* model, int /*tag*/, EntData* entity) {
    if (model == nullptr)
        return;
    // Surfaces use this fixed stiffness for both terms. A solid replaces them with its D2 and D3,
    // and keeps them if it has no feature record.
    double alpha = GEI_DEFORM_SURFACE_STIFFNESS, beta = GEI_DEFORM_SURFACE_STIFFNESS;
    if (IsSolid(entity))
        if (KernelFeatureSolid* kf = GEI_FeatureOf(entity)) {
            const FeatureFields f = kf->FeatureFieldRefs();
            alpha = f.D2;
            beta = f.D3;
        }
    model->deform.alpha = alpha;
    model->deform.beta = beta;
}

int16_t GEI_FixDeformBoundary(GEI_DeformModel* model, int /*face*/, int /*behaviour*/) {
    if (model == nullptr)
        return 0;
    // Only a flag for the coming solve, so setting it again for every load curve does no harm.
    model->deform.holdBoundary = true;
    return 1;
}

int16_t GEI_RefineSurfaceEntity(EntData* surface, int16_t n, double u, double v) {
    // The Surface Local tools' knot lines are the one refinement of a surface entity.
    return GEI_SplitDomainAt(surface, n, u, v);
}

int16_t GEI_DeformBridgeCurve(EntData* curveA, EntData* curveB, EntData* bridge, EntData** out) {
    *out = nullptr;
    // The two curves must already have edges, while the bridge may get its body made here. These
    // early exits give no message; only a failed fairing or conversion is reported.
    if (curveA == nullptr || curveB == nullptr || bridge == nullptr || !GEI_GetCurveEdge(curveA) ||
        !GEI_GetCurveEdge(curveB) || !GEI_GetOrMakeCurveBody(bridge))
        return 0;
    Pt3D c0, c1, d0, d1;
    // The bridge itself supplies the end points and the end derivatives, at its parameters 0 and
    // 1. Only the curvatures come from the neighbouring curves.
    if (!GEI_EvalEdgeDerivs(bridge, 0.0, &c0, &d0, nullptr) ||
        !GEI_EvalEdgeDerivs(bridge, 1.0, &c1, &d1, nullptr))
        return 0;
    // Each end of the bridge takes the curvature of the curve's end it meets (the bridge
    // starts on A and ends on B, at whichever of their ends lies there).
    auto endCurvature = [](EntData* curve, const Pt3D& at, Pt3D* k) {
        // Both ends of the curve are evaluated because its direction is unknown. If A runs from
        // (0,0,0) to (10,0,0) and the bridge starts at (10,0,0), the distances are 10 and 0 and
        // the curvature at parameter 1 is taken. Equal distances, as on a closed curve, also take
        // parameter 1.
        Pt3D p0, k0, p1, k1;
        if (!GEI_EvalEdgeCurvature(curve, 0.0, &p0, &k0) || !GEI_EvalEdgeCurvature(curve, 1.0, &p1, &k1))
            return false;
        *k = (p0 - at).Length() < (p1 - at).Length() ? k0 : k1;
        return true;
    };
    Pt3D aK, bK;
    if (!endCurvature(curveA, c0, &aK) || !endCurvature(curveB, c1, &bK))
        return 0;
    const std::vector<tvk::Point3> poles = tvk::dm::fairBridgeG2(ToPoint3(c0), ToPoint3(d0), ToPoint3(aK),
                                                                 ToPoint3(c1), ToPoint3(d1), ToPoint3(bK));
    tvk::OpResult edge;
    // With no poles the edge stays as default-made, and the test below must read that as a
    // failure; both cases then share one message.
    if (!poles.empty()) {
        tvk::geom::BSplineRecord record;
        record.degree = 5;
        record.poles = poles;
        // Six zeros and six ones make a single clamped span of degree 5. The 12 knots fit exactly
        // 6 poles (poles + degree + 1), so a fairing that gave another number of poles would need
        // other knots.
        record.knots = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
        edge = tvk::geom::makeBSplineEdge(record);
    }
    if (!edge.ok()) {
        GEI_ReportError(GEI_TextRefusal(tvk::Code::failed, GEI_TEXT_DEFORM_BRIDGE,
                                        "The bridge cannot be faired to the two curves."),
                        bridge, nullptr);
        return 0;
    }
    EntData* made = nullptr;
    if (!GEI_EdgeToCurve(KernelObject::OfBody(edge.body), nullptr, 6, 2, &made) || made == nullptr) {
        GEI_ReportError(GEI_TextRefusal(tvk::Code::failed, GEI_TEXT_DEFORM_BRIDGE,
                                        "The bridge cannot be faired to the two curves."),
                        bridge, nullptr);
        return 0;
    }
    *out = made;
    return 1;
}

int16_t GEI_TrimBodyFaces(EntData* entity) {
    const KernelObject body = GEI_GetBody(entity);
    // An entity without a body answers 0 without a message; an invalid body is reported. The body
    // is not changed in either case.
    if (!body)
        return 0;
    // The kernel's faces carry their trims already: what remains is to say whether they
    // are sound.
    if (!tvk::isValid(*body.body)) {
        GEI_ReportError(GEI_TextRefusal(tvk::Code::invalidResult, GEI_TEXT_DEFORM_INVALID_FACES,
                                        "The faces of the body are not valid."),
                        entity, nullptr);
        return 0;
    }
    return 1;
}

int16_t GEI_DeformFace(EntData* base, EntData* deform, kelList* inputs, int16_t /*option*/) {
    if (base == nullptr || deform == nullptr)
        return 0;
    // The kind is checked before any work.
    int16_t mode = 0;
    // KindOf also fills the mode, which only the multi-face branch uses.
    const int16_t kind = KindOf(deform, &mode);
    if (kind != GEI_DEFORM_PRESSURE && kind != GEI_DEFORM_POINT && kind != GEI_DEFORM_CURVES &&
        kind != GEI_DEFORM_MULTI_FACE)
        return Refuse(GEI_TEXT_DEFORM_KIND, "The deform kind is not one of pressure, point, curves or faces.",
                      deform);
    if (!GEI_InitDeformable())
        return 0;
    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(base, &copy))
        return 0;
    GEI_BeginKernelOperation();
    // The index addresses a face in the working copy, the id names it across bodies. Both stay at
    // -1 when a point deform names no face.
    int32_t faceId = -1;
    int face = -1;
    if (IsSolid(deform)) {
        KernelFeatureSolid* kf = GEI_FeatureOf(deform);
        if (kf == nullptr)
            return 0;
        faceId = kf->FeatureFieldRefs().RefFace1;
        // Only a point deform may leave its face open: with RefFace1 at -1 the lookup is skipped
        // and GEI_DeformPoint takes the face nearest to its target. Every other kind needs a face
        // that is found on the copy.
        if (kind != GEI_DEFORM_POINT || faceId != -1) {
            const KernelObject f = GEI_FindFaceById(copy, faceId, false);
            if (!f)
                return Refuse(GEI_TEXT_DEFORM_NO_FACE, "The face to deform is not on the body.", deform);
            face = f.index;
        }
    } else {
        if (copy->faceCount() == 0)
            return Refuse(GEI_TEXT_DEFORM_NO_FACE, "The face to deform is not on the body.", deform);
        // A surface entity names no face, so its first one is deformed; the test above makes sure
        // that it exists.
        face = 0;
        faceId = copy->faceId(0);
    }
    switch (kind) {
        case GEI_DEFORM_PRESSURE:
            return GEI_DeformPressure(copy, face, deform);
        // The point deform gets the face id instead of the index, because it settles the face
        // itself, and the base entity, because it projects the target onto that.
        case GEI_DEFORM_POINT:
            return GEI_DeformPoint(copy, faceId, base, deform, inputs);
        case GEI_DEFORM_CURVES:
            return GEI_DeformCurveLoads(copy, face, deform, inputs);
        default:
            // Multi-face needs the mode from S4, which only a solid has, so a surface record
            // carrying this kind is refused.
            if (!IsSolid(deform))
                return Refuse(GEI_TEXT_DEFORM_KIND,
                              "The deform kind is not one of pressure, point, curves or faces.", deform);
            return GEI_DeformMultiFace(copy, face, deform, mode);
    }
}

int16_t GEI_DeformPressure(const tvk::BodyPtr& copy, int face, EntData* deform) {
    GEI_DeformParams params;
    std::unique_ptr<GEI_DeformModel> model = Open(copy, face, deform, 2, 1, &params);
    if (!model)
        return 0;
    // Must come before Commit. Without it the edges of the face are free to move under the
    // pressure.
    if (params.fixed != 0)
        GEI_FixDeformBoundary(model.get(), face, 32);
    model->deform.pressure = params.gain;
    return Commit(std::move(model), deform);
}

int16_t GEI_DeformPoint(const tvk::BodyPtr& copy, int32_t faceId, EntData* base, EntData* deform,
                        kelList* inputs) {
    // The first input entity wins; the link's parent 2 is read only when no inputs are given, as
    // when a stored deform is rebuilt without a list. A null first input does not fall back to the
    // link.
    EntData* handle = nullptr;
    if (inputs != nullptr && inputs->GetCount() > 0)
        handle = static_cast<EntData*>(inputs->GetAt(0));
    else if (!link_FindParent(deform->LinkHead(), LINK_SOLID_DEFORM, 2, &handle))
        handle = nullptr;
    if (handle == nullptr || handle->NumDefPts() < 1)
        return 0;
    // The first definition point of the handle is where the face is pulled to.
    const Pt3D target = handle->RefPts(0);
    if (!Finite(target))
        return Refuse(GEI_TEXT_DEFORM_TARGET, "The point to pull the face to is not a finite point.", deform);
    Pt3D closest;
    double u = 0, v = 0;
    // Goes in as the requested face, or -1 for none, and is read back as the face the closest
    // point lies on.
    int32_t found = faceId;
    if (!GEI_ClosestPoint(base, target, &closest, &u, &v, &found))
        return 0;
    // The projection ran on the base but the solve runs on the copy, so the face is carried over
    // by its id and its index looked up again.
    const KernelObject f = GEI_FindFaceById(copy, found, false);
    if (!f)
        return 0;
    GEI_DeformParams params;
    std::unique_ptr<GEI_DeformModel> model = Open(copy, f.index, deform, 2, 1, &params);
    if (!model)
        return 0;
    if (params.fixed != 0)
        GEI_FixDeformBoundary(model.get(), f.index, 32);
    // The pull moves the closest point onto the target, so their distance sets the size of the
    // deformation and the gain is not used.
    model->deform.pulls.push_back({ToPoint3(closest), ToPoint3(target)});
    return Commit(std::move(model), deform);
}

int16_t GEI_DeformCurveLoads(const tvk::BodyPtr& copy, int face, EntData* deform, kelList* inputs) {
    GEI_DeformParams params;
    std::unique_ptr<GEI_DeformModel> model = Open(copy, face, deform, 2, 1, &params);
    if (!model)
        return 0;
    // The answers are not checked: a curve that gives no points adds no load, and the solve goes
    // on with the others. The boundary switch is handled in GEI_AddCurveLoad, not here.
    if (inputs != nullptr)
        for (int32_t i = 0; i < inputs->GetCount(); ++i)
            GEI_AddCurveLoad(deform, model.get(), face, static_cast<EntData*>(inputs->GetAt(i)), params.gain);
    return Commit(std::move(model), deform);
}

int16_t GEI_AddCurveLoad(EntData* deform, GEI_DeformModel* model, int face, EntData* curve, double gain) {
    if (model == nullptr || curve == nullptr)
        return 0;
    tvk::Outcome why;
    const std::vector<Pt3D> points = GEI_CurveToFacePcurve(model->body, face, curve, &why);
    // The model is still untouched at this point, so a curve that cannot be sampled leaves neither
    // a load nor a held boundary behind.
    if (points.empty())
        return 0;
    GEI_DeformParams params;
    if (IsSolid(deform) && GEI_GetDeformParams(deform, &params) && params.fixed != 0)
        GEI_FixDeformBoundary(model, face, 32);
    tvk::FaceCurveLoad load;
    // Each load has its own gain, though GEI_DeformCurveLoads gives all its curves the same one.
    load.gain = gain;
    for (const Pt3D& p : points)
        load.points.push_back(ToPoint3(p));
    model->deform.curveLoads.push_back(std::move(load));
    return 1;
}

// Despite the name the result is a row of points in model space along the curve, not face
// parameters. The face is only checked to exist. An empty result means failure, with the reason in
// the outcome.
std::vector<Pt3D> GEI_CurveToFacePcurve(const tvk::BodyPtr& body, int face, EntData* curve,
                                        tvk::Outcome* outcome) {
    std::vector<Pt3D> out;
    const KernelObject edge = GEI_GetCurveEdge(curve);
    if (!edge || !body || face < 0 || face >= body->faceCount()) {
        *outcome = tvk::Outcome::failure(tvk::Code::invalidArgument, "deform: the load curve has no edge");
        return out;
    }
    tvk::BodyPtr one = edge.body;
    // The curve's edge may be one of several in its body. It is taken out as a wire of its own, so
    // that only this edge is sampled; any other kind of object is sampled as the whole body.
    if (edge.kind == tvk::TopoKind::edge) {
        const tvk::OpResult piece = tvk::geom::edgeWire(*edge.body, edge.index);
        if (!piece.ok()) {
            *outcome = piece.outcome;
            return out;
        }
        one = piece.body;
    }
    std::vector<tvk::Point3> points;
    *outcome = tvk::sampleCurveForLoad(*one, GEI_DEFORM_CURVE_CHORD, &points);
    if (!outcome->ok())
        return out;
    for (const tvk::Point3& p : points)
        out.emplace_back(p.x, p.y, p.z);
    return out;
}

int16_t GEI_FacePointParam(const tvk::BodyPtr& body, int face, const Pt3D& p, double* u, double* v) {
    // A missing body or a point that is not finite answers 0 before the kernel is asked. The face
    // index is not checked here, so the caller must pass a valid one.
    if (!body || !Finite(p))
        return 0;
    return tvk::faceUnitParams(*body, face, ToPoint3(p), u, v) ? 1 : 0;
}

int GEI_OtherFaceOfEdge(const tvk::Body& body, int face, int edge) {
    // Gives the first listed face that is not the given one. An edge with no other face, such as a
    // free edge or a seam of the face with itself, gives -1, which GEI_AddNeighbourFaces skips.
    for (int f : body.edgeFaces(edge))
        if (f != face)
            return f;
    return -1;
}

int16_t GEI_AddNeighbourFaces(GEI_DeformModel* model, int face, int16_t mode, int refinement) {
    // Exactly one loop is required, so a face with a hole is refused, and so is one without any
    // loop, such as a closed sphere can be.
    if (model == nullptr || tvk::faceLoopCount(*model->body, face) != 1)
        return 0;
    // A neighbour that shares two edges with the face is met twice but must be listed once, hence
    // the search before adding.
    for (int edge : model->body->faceEdges(face)) {
        const int other = GEI_OtherFaceOfEdge(*model->body, face, edge);
        if (other >= 0 &&
            std::find(model->neighbours.begin(), model->neighbours.end(), other) == model->neighbours.end())
            model->neighbours.push_back(other);
    }
    if (mode == 1 || mode == 2) {
        // The neighbours are refined and solved with the face: the edges it shares with them
        // move on both sides as one, in mode 2 with the slopes across them kept.
        model->deform.linkedFaces = model->neighbours;
        model->deform.linkedSplits.clear();
        // The neighbours get the same even spacing as GEI_SplitDeformable gives the face: n = 4
        // puts splits at 0.25, 0.5 and 0.75. The list is cleared first, so a second call does not
        // double it.
        const int n = GEI_DeformSpans(refinement);
        for (int k = 1; k < n; ++k)
            model->deform.linkedSplits.push_back({static_cast<double>(k) / n, static_cast<double>(k) / n});
        model->deform.linkTangents = mode == 2;
        return 1;
    }
    // Otherwise the neighbours are held completely: the edges the face shares with them
    // stay where they are, so only the face moves; in mode 4 it also keeps its slopes
    // across them.
    model->deform.holdBoundary = true;
    // Any mode other than 1 and 2 ends here, so mode 3, for example, holds the edges but leaves
    // the slopes across them free.
    model->deform.holdSlopes = mode == 4;
    return 1;
}

int16_t GEI_DeformMultiFace(const tvk::BodyPtr& copy, int face, EntData* deform, int16_t mode) {
    GEI_DeformParams params;
    std::unique_ptr<GEI_DeformModel> model = Open(copy, face, deform, 2, 2, &params);
    if (!model)
        return 0;
    // Runs after Open and before Commit, since it adds the neighbours' conditions to the model.
    // The mode alone decides here whether the boundary is held; the fixed parameter is not read.
    if (!GEI_AddNeighbourFaces(model.get(), face, mode, params.refinement))
        return Refuse(GEI_TEXT_DEFORM_HOLE, "A face with a hole cannot be deformed with its neighbours.",
                      deform);
    // A gain of 0 leaves the model's pressure at its initial value.
    if (params.gain != 0.0)
        model->deform.pressure = params.gain;
    return Commit(std::move(model), deform);
}
