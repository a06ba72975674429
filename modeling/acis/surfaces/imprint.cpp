// Imprints, splits, projections and section curves on entity bodies (see imprint.h).
#include "modeling/acis/surfaces/imprint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/shape_check.h"
#include "platform/kernel/booleans/body_sections.h"
#include "platform/kernel/booleans/parting.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "platform/kernel/sweeps/skins.h"
#include "platform/kernel/sweeps/surface_build.h"

namespace {

// Cuts curves, planes and other bodies into the faces of a body, and makes new curves from
// projections and sections. The imprint helpers share one pointer to the body being worked on and
// replace it only when a kernel step succeeds, so after a failed attempt the next way can start
// from the same body. Their outcomes keep a failure, a stop by the user and a tool of an
// unsuitable kind apart, because the entry points report these differently. Imprints meant for an
// entity reach it in a final step, through GEI_HandOver or GEI_ReplaceBody, once the work on the
// body is complete.
constexpr uint32_t kTextNotImprintable = 6330;
constexpr uint32_t kTextImprintTitle = 6331;
// A plane that is a tool reaches at least this far; one without a body meets another
// entity as a disk of the smaller radius.
constexpr double kImprintDiskRadius = 1000.0;
constexpr double kSectionDiskRadius = 20.0;
// Samples of a curve tested against the body, and taken for the closest-point spline.
constexpr int kOnBodySamples = 20;
constexpr int kClosestPointSamples = 50;
// Closest points nearer than this to the one before are the same point.
constexpr double kRepeatedPoint = 1e-9;

// A stop by the user is told apart from a failure here, so that callers can end quietly instead of
// reporting an error.
ImprintOutcome OutcomeOf(const tvk::Outcome& o) {
    if (o.ok())
        return ImprintOutcome::succeeded;
    return GEI_WasStopped(o) ? ImprintOutcome::cancelled : ImprintOutcome::failed;
}

// The result of one kernel imprint stored in *body on success.
ImprintOutcome Take(const tvk::OpResult& r, tvk::BodyPtr* body, tvk::Outcome* why = nullptr) {
    if (why != nullptr)
        *why = r.outcome;
    if (!r.ok())
        return OutcomeOf(r.outcome);
    *body = r.body;
    return ImprintOutcome::succeeded;
}

ImprintOutcome ImprintBodies(tvk::BodyPtr* body, const tvk::BodyPtr& tool) {
    if (!tool)
        return ImprintOutcome::failed;
    const tvk::BodyPtr tools[] = {tool};
    return Take(tvk::splitFacesByTools(**body, tools), body);
}

ImprintOutcome ImprintWire(tvk::BodyPtr* body, const tvk::BodyPtr& wire) {
    if (!wire)
        return ImprintOutcome::failed;
    const tvk::BodyPtr wires[] = {wire};
    return Take(tvk::imprintEdges(**body, wires), body);
}

tvk::BodyPtr BodyOf(const EntData* entity) {
    tvk::BodyPtr body;
    return GEI_WorkingBody(entity, &body) == 1 ? body : nullptr;
}

tvk::BodyPtr WireOf(EntData* curve) {
    tvk::BodyPtr wire;
    return curve != nullptr && GEI_MakeCurveWire(curve, &wire) == 1 ? wire : nullptr;
}

// A null entity gives a null parent, so lookups can be nested without a test in between: a missing
// first link simply makes the second lookup null too.
EntData* ParentOf(EntData* entity, uint8_t type, int n) {
    EntData* p = nullptr;
    return entity != nullptr && link_FindParent(entity->LinkHead(), type, n, &p) ? p : nullptr;
}

// A zero vector comes back unchanged rather than divided by zero. Callers that need a real
// direction therefore have to test the length themselves.
Pt3D Unit(const Pt3D& v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? Pt3D(v.x / n, v.y / n, v.z / n) : v;
}

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A curve projected onto a surface along a direction: its source projected again.
bool ImprintProjectionCurve(EntData* curve, tvk::BodyPtr* body) {
    EntData* p = ParentOf(curve, LINK_ISECT_CRVSURFPROJ, 1);
    EntData* source = ParentOf(p, LINK_ISECT_CRVSURFPROJ, 1);
    // The order of the tests matters: a null p makes source null, so the first test ends the
    // condition before p is dereferenced for its point count.
    if (source == nullptr || ParentOf(p, LINK_ISECT_CRVSURFPROJ, 2) == nullptr || p->NumDefPts() < 2)
        return false;
    const tvk::BodyPtr wire = WireOf(source);
    const Pt3D d = p->RefPts(1) - p->RefPts(0);
    if (!wire || Length(d) < 1e-12)
        return false;
    const tvk::OpResult projected = tvk::projectWireAlong(**body, *wire, Pt3D_ToPosition(Unit(d)));
    return projected.ok() && ImprintWire(body, projected.body) == ImprintOutcome::succeeded;
}

// The intersection of two surfaces: the other surface imprinted.
bool ImprintSurfaceIntersection(EntData* curve, const EntData* target, tvk::BodyPtr* body) {
    EntData* p = ParentOf(curve, LINK_ISECT_SURFSURF, 1);
    EntData* r = ParentOf(p, LINK_ISECT_SURFSURF, 1);
    EntData* s = ParentOf(p, LINK_ISECT_SURFSURF, 2);
    // The target must be one of the two surfaces that made the curve. Otherwise there is no
    // telling which of them is the other one to imprint, and the caller goes on to its next way.
    if (r == nullptr || s == nullptr || (target != r && target != s))
        return false;
    const tvk::BodyPtr tool = BodyOf(target == r ? s : r);
    return tool && ImprintBodies(body, tool) == ImprintOutcome::succeeded;
}

// The intersection of a plane and a surface: the plane imprinted.
bool ImprintPlaneIntersection(EntData* curve, tvk::BodyPtr* body) {
    EntData* p = ParentOf(curve, LINK_ISECT_PLNSURF, 1);
    EntData* plane = ParentOf(p, LINK_ISECT_PLNSURF, 1);
    EntData* surface = ParentOf(p, LINK_ISECT_PLNSURF, 2);
    if (plane == nullptr || surface == nullptr || !BodyOf(surface))
        return false;
    // The plane itself has no bounds, so a disk stands in for it; the surface only has to have a
    // body for this way to apply.
    const tvk::BodyPtr disk = GEI_MakePlaneDisk(plane, kImprintDiskRadius);
    return disk && ImprintBodies(body, disk) == ImprintOutcome::succeeded;
}

// The answer is 0 without a body, so the caller's minimum radius then decides.
double ExtentsDiagonal(const EntData* entity) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0.0;
    const tvk::Box3 box = tvk::boundingBox(*body);
    return Length(Pt3D(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z));
}

// New curves of a body's edges, each tagged with the id of the face of `faces` it
// lies on (as its first face id and its edge id) where the section names one.
int16_t TaggedCurves(const tvk::BodySection& section, const tvk::Body& faces, const EntData* source,
                     kelList* out) {
    int16_t made = 0;
    for (int e = 0; e < section.edges->edgeCount(); ++e) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*section.edges, e);
        if (!wire.ok())
            continue;
        CurveClass* curve = GEI_CurveFromEdgeBody(wire.body, source);
        if (curve == nullptr)
            continue;
        // The face list runs parallel to the section's edges, and a negative entry means that no
        // face is named; such a curve keeps the ids it was made with.
        const int face = section.firstFaces[static_cast<size_t>(e)];
        if (face >= 0) {
            const tvk::Id id = faces.faceId(face);
            // Only the first face id is replaced; the second is passed back in as it was.
            curve->SetFaceIds(id, curve->SecondFaceId());
            curve->SetEdgeId(id);
        }
        // A curve the list refuses still belongs to this function and has to be deleted.
        if (out->Add(curve))
            ++made;
        else
            delete curve;
    }
    return made;
}

// The largest distance of the curve's samples from the body, and the way from that
// sample to the body (a later sample replaces it only when strictly farther).
double FarthestFromBody(EntData* curve, const tvk::Body& body, Pt3D* away) {
    // The closest-point query wants a shared pointer, so the body passed in must already be owned
    // by one.
    const tvk::BodyPtr shared = body.shared_from_this();
    double farthest = 0.0;
    for (int i = 0; i < kOnBodySamples; ++i) {
        Pt3D at, foot;
        // Twenty samples divided by 19 run from 0 to 1 inclusive, so both ends of the curve are
        // tested. A sample that cannot be evaluated or has no closest point is passed over.
        if (GEI_EvalCurveAt(curve, static_cast<double>(i) / (kOnBodySamples - 1), &at, nullptr) == 0 ||
            GEI_ClosestPointOnBody(shared, at, &foot, nullptr, nullptr, nullptr) == 0)
            continue;
        const Pt3D v = foot - at;
        if (Length(v) > farthest) {
            farthest = Length(v);
            *away = v;
        }
    }
    return farthest;
}

// Whether every one of the curve's samples lies on the body (within
// GEI_ON_BODY_TOLERANCE): the curve can be imprinted as it is.
// The points at which a curve is tested for lying on a body.
std::vector<tvk::Point3> OnBodySamples(EntData* curve) {
    std::vector<tvk::Point3> samples;
    samples.reserve(kOnBodySamples);
    for (int i = 0; i < kOnBodySamples; ++i) {
        Pt3D at;
        if (GEI_EvalCurveAt(curve, static_cast<double>(i) / (kOnBodySamples - 1), &at, nullptr) != 0)
            samples.push_back(Pt3D_ToPosition(at));
    }
    return samples;
}

bool LiesOnBody(EntData* curve, const tvk::Body& body) {
    const std::vector<tvk::Point3> samples = OnBodySamples(curve);
    // A curve without a single usable sample has shown nothing about its position and does not
    // count as lying on the body.
    return !samples.empty() && tvk::pointsOnBody(body, samples, GEI_ON_BODY_TOLERANCE);
}

// A curve of no construction that the chain would try first (a projection, or a
// section of surfaces or of a plane).
bool MadeOnItsOwn(EntData* curve) {
    return ParentOf(curve, LINK_ISECT_CRVSURFPROJ, 1) == nullptr &&
           ParentOf(curve, LINK_ISECT_SURFSURF, 1) == nullptr &&
           ParentOf(curve, LINK_ISECT_PLNSURF, 1) == nullptr;
}

// The curve's wire projected along the direction and imprinted on *body: on every face
// it lands on, or (GEI_IMPRINT_TO_FACE) only on the face of the id.
ImprintOutcome ImprintAlong(tvk::BodyPtr* body, const tvk::BodyPtr& wire, const Pt3D& direction,
                            int32_t faceId, int method) {
    // The method is checked before the wire and the direction, so an unknown method answers
    // unsupported even when the other arguments are unusable too.
    if (method != GEI_IMPRINT_PROJECT && method != GEI_IMPRINT_OUTSIDE_SWEEP && method != GEI_IMPRINT_TO_FACE)
        return ImprintOutcome::unsupported;
    if (!wire || Length(direction) < 1e-12)
        return ImprintOutcome::failed;
    // The body projected onto and the body imprinted can differ. For a single face, the wire is
    // projected onto a sheet made from that face alone, which keeps it from landing on others, and
    // the resulting edges are then imprinted on the whole body.
    tvk::BodyPtr onto = *body;
    if (method == GEI_IMPRINT_TO_FACE) {
        const auto& ids = (*body)->faceIds();
        const auto at = std::find(ids.begin(), ids.end(), faceId);
        if (at == ids.end())
            return ImprintOutcome::failed;
        // The position of the id in the list serves as the position of the face in the body.
        const tvk::OpResult face = tvk::sheetFromFace(**body, static_cast<int>(at - ids.begin()));
        if (!face.ok())
            return OutcomeOf(face.outcome);
        onto = face.body;
    }
    const tvk::OpResult projected = tvk::projectWireAlong(*onto, *wire, Pt3D_ToPosition(Unit(direction)));
    if (!projected.ok())
        return OutcomeOf(projected.outcome);
    return ImprintWire(body, projected.body);
}

}  // namespace

ImprintOutcome GEI_ImprintCurve(EntData* curve, tvk::BodyPtr* body, const EntData* target) {
    // This test comes first: without a target the call succeeds with nothing imprinted, even when
    // the curve or the body is missing.
    if (target == nullptr)
        return ImprintOutcome::succeeded;
    if (curve == nullptr || body == nullptr || !*body)
        return ImprintOutcome::failed;
    const tvk::BodyPtr wire = WireOf(curve);
    if (!wire)
        return ImprintOutcome::failed;
    Pt3D away;
    // The distance is measured only when the quicker yes-or-no test fails. Going past this line
    // means that some sample was at least the tolerance away, so away has been set and gives a
    // usable direction further down.
    if (LiesOnBody(curve, **body) || FarthestFromBody(curve, **body, &away) < GEI_ON_BODY_TOLERANCE)
        return ImprintWire(body, wire);
    // Off the body: onto its first face along the face's normals, else along the way
    // from the farthest sample to the body.
    const tvk::OpResult onFace = tvk::projectWireOnFace(**body, 0, *wire);
    if (onFace.ok() && ImprintWire(body, onFace.body) == ImprintOutcome::succeeded)
        return ImprintOutcome::succeeded;
    // A stop makes the attempt above look like an ordinary failure. It has to be recognised here,
    // or the next projection would start after the user had asked to end.
    if (GEI_KernelStopped())
        return ImprintOutcome::cancelled;
    const tvk::OpResult along = tvk::projectWireAlong(**body, *wire, Pt3D_ToPosition(Unit(away)));
    if (!along.ok())
        return OutcomeOf(along.outcome);
    return ImprintWire(body, along.body);
}

ImprintOutcome GEI_ImprintTool(EntData* tool, tvk::BodyPtr* body, const EntData* target) {
    if (tool == nullptr || body == nullptr || !*body)
        return ImprintOutcome::failed;
    // The cases mix a general category for curves with entity types for planes, solids and
    // surfaces. Kinds that match none of them are answered as unsupported, which callers treat
    // differently from a failure.
    switch (tool->Category()) {
        case 1:
            // The ways for a curve run from the most specific to the most general, each starting
            // from the body as it was because a failed one does not replace it. They answer only
            // yes or no, so a stop has to be asked for after each of them.
            if (ImprintProjectionCurve(tool, body))
                return ImprintOutcome::succeeded;
            if (GEI_KernelStopped())
                return ImprintOutcome::cancelled;
            if (ImprintSurfaceIntersection(tool, target, body))
                return ImprintOutcome::succeeded;
            if (GEI_KernelStopped())
                return ImprintOutcome::cancelled;
            if (ImprintPlaneIntersection(tool, body))
                return ImprintOutcome::succeeded;
            if (GEI_KernelStopped())
                return ImprintOutcome::cancelled;
            // A curve with no usable construction behind it is imprinted by its own shape.
            return GEI_ImprintCurve(tool, body, target);
        case ENT_SURF: {
            // The disk has to grow with the target to cut all the way across it: extents of 3000
            // by 4000 by 0 have a diagonal of 5000, which replaces the minimum of 1000.
            const double radius = std::max(kImprintDiskRadius, ExtentsDiagonal(target));
            const tvk::BodyPtr disk = GEI_MakePlaneDisk(tool, radius);
            return disk ? ImprintBodies(body, disk) : ImprintOutcome::unsupported;
        }
        case ENT_SOLID:
        case ENT_ASURF: {
            const tvk::BodyPtr own = BodyOf(tool);
            return own ? ImprintBodies(body, own) : ImprintOutcome::failed;
        }
        default:
            return ImprintOutcome::unsupported;
    }
}

int16_t GEI_SplitByTools(const EntData* target, const std::vector<EntData*>& tools,
                         std::vector<tvk::BodyPtr>* sheets) {
    tvk::BodyPtr body = BodyOf(target);
    if (tools.empty() || !body || sheets == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    // Curves that lie on the body go in together, in one imprint; the others take the
    // chain of their kind one by one.
    // The candidates are tested against the body together, so that each face's
    // boundary is prepared once for all of them.
    std::vector<EntData*> candidates;
    std::vector<std::vector<tvk::Point3>> samples;
    std::vector<tvk::BodyPtr> lying;
    std::vector<EntData*> rest;
    for (EntData* tool : tools) {
        // Curves made by a projection or a section stay out of the common test, since their chain
        // imprints the construction rather than the curve. Null tools are left out as well and
        // reach the second loop below.
        if (tool != nullptr && tool->Category() == 1 && MadeOnItsOwn(tool)) {
            candidates.push_back(tool);
            samples.push_back(OnBodySamples(tool));
        }
    }
    // The answers come in the order of the candidates, which is why a tool's position among them
    // is used as the index below.
    const std::vector<bool> on = tvk::pointSetsOnBody(*body, samples, GEI_ON_BODY_TOLERANCE);
    for (EntData* tool : tools) {
        const auto at = std::find(candidates.begin(), candidates.end(), tool);
        tvk::BodyPtr wire;
        // The wire is made only for a curve found to lie on the body. When that fails, the tool is
        // not lost but joins the rest, as do planes, bodies and null entries.
        if (at != candidates.end() && on[static_cast<size_t>(at - candidates.begin())] &&
            (wire = WireOf(tool)))
            lying.push_back(wire);
        else
            rest.push_back(tool);
    }
    if (!lying.empty()) {
        tvk::Outcome why;
        // The body is replaced here before the remaining tools are tried, so those cut faces that
        // the common imprint has already divided. The kernel's reason is kept for the report.
        const ImprintOutcome o = Take(tvk::splitFacesAlongEdges(*body, lying), &body, &why);
        if (o == ImprintOutcome::cancelled || GEI_KernelStopped())
            return 0;
        if (o != ImprintOutcome::succeeded) {
            GEI_ReportError(why, nullptr, nullptr);
            return 0;
        }
    }
    for (EntData* tool : rest) {
        // Each tool works on the result of the ones before it, while target still names the
        // original entity, which is needed to recognise its constructions and to size a plane's
        // disk.
        const ImprintOutcome o = GEI_ImprintTool(tool, &body, target);
        if (o == ImprintOutcome::cancelled || GEI_KernelStopped())
            return 0;
        // One unsuitable tool ends the whole split with a message, whereas GEI_ImprintEntities
        // passes over such a tool and continues.
        if (o == ImprintOutcome::unsupported) {
            message_Port().MessageBox(3, acis_Text(kTextNotImprintable, "This object cannot be imprinted."),
                                      acis_Text(kTextImprintTitle, "Imprint"));
            return 0;
        }
        if (o == ImprintOutcome::failed) {
            GEI_ReportError(tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::imprint, "imprint failed"),
                            nullptr, nullptr);
            return 0;
        }
    }
    tvk::FaceSheets made = tvk::faceSheets(*body);
    if (GEI_WasStopped(made.outcome))
        return 0;
    if (!made.ok()) {
        GEI_ReportError(made.outcome, nullptr, nullptr);
        return 0;
    }
    // The new sheets get their ids before they are handed out. The caller's list is extended only
    // after all steps have succeeded, so an answer of 0 leaves it as it was.
    for (tvk::BodyPtr& sheet : made.sheets)
        GEI_AssignIds(&sheet, true);
    sheets->insert(sheets->end(), made.sheets.begin(), made.sheets.end());
    return 1;
}

DirectedImprint GEI_Imprint(const EntData* target, EntData* curve, const Pt3D& direction, int32_t faceId,
                            int method) {
    DirectedImprint out;
    out.body = BodyOf(target);
    if (!out.body)
        return out;
    GEI_BeginKernelOperation();
    // The work is done through a second pointer, so on failure the caller still receives the
    // target's body without the imprint, together with the outcome that explains it.
    tvk::BodyPtr body = out.body;
    out.outcome = ImprintAlong(&body, WireOf(curve), direction, faceId, method);
    if (out.outcome == ImprintOutcome::succeeded)
        out.body = body;
    return out;
}

int16_t GEI_ImprintEntities(const EntData* source, EntData* target, const Pt3D& direction, int method,
                            int32_t faceId, kelList* entities) {
    tvk::BodyPtr body = BodyOf(source);
    if (!body || target == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    // A direction shorter than this counts as none given, and curves then take the same chain as
    // in GEI_SplitByTools. With a direction, only curves follow it; planes and bodies are
    // imprinted where they are.
    const bool directed = Length(direction) >= 1e-7;
    // A null or empty list runs no step, and the source's body is handed to the target without an
    // imprint.
    for (int32_t i = 0; entities != nullptr && i < entities->GetCount(); ++i) {
        auto* tool = static_cast<EntData*>(entities->GetAt(i));
        ImprintOutcome o;
        if (directed && tool != nullptr && tool->Category() == 1)
            o = ImprintAlong(&body, WireOf(tool), direction, faceId, method);  // on the body imprinted so far
        else
            o = GEI_ImprintTool(tool, &body, source);
        // Leaving here discards what has been imprinted so far: the intermediate bodies were held
        // only in the local pointer and the target has not been touched yet.
        if (o == ImprintOutcome::cancelled || GEI_KernelStopped())
            return 0;
        if (o == ImprintOutcome::unsupported)
            continue;  // a text or a dimension among the tools imprints nothing
        if (o == ImprintOutcome::failed) {
            GEI_ReportError(tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::imprint, "imprint failed"),
                            target, nullptr);
            return 0;
        }
    }
    return GEI_HandOver(target, body);
}

int16_t GEI_ProjectCurveToFace(EntData* curve, const EntData* entity, int32_t faceId, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const tvk::BodyPtr body = BodyOf(entity);
    const tvk::BodyPtr wire = WireOf(curve);
    if (!body || !wire || body->faceCount() == 0)
        return 0;
    int face = 0;
    // An id of -1 means the first face. Any other id must be found in the body, and an unknown one
    // fails rather than falling back to that face.
    if (faceId != -1) {
        const auto& ids = body->faceIds();
        const auto at = std::find(ids.begin(), ids.end(), faceId);
        if (at == ids.end())
            return 0;
        face = static_cast<int>(at - ids.begin());
    }
    const tvk::OpResult projected = tvk::projectWireOnFace(*body, face, *wire);
    if (!projected.ok() || projected.body->edgeCount() == 0)
        return 0;
    // Only the first edge of the projection becomes a curve, even when the projection consists of
    // several.
    const tvk::OpResult first = tvk::geom::edgeWire(*projected.body, 0);
    if (!first.ok())
        return 0;
    *out = GEI_CurveFromEdgeBody(first.body, curve);
    return *out != nullptr ? 1 : 0;
}

int16_t GEI_ProjectCurveByPoints(EntData* curve, const EntData* target, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const tvk::BodyPtr body = BodyOf(target);
    if (curve == nullptr || !body)
        return 0;
    std::vector<Pt3D> points;
    // Fifty samples divided by 49 cover the curve from 0 to 1 with both ends included, and their
    // closest points are collected in curve order, which the spline follows.
    for (int i = 0; i < kClosestPointSamples; ++i) {
        Pt3D at, foot;
        // Samples off the body's edges share a closest point: one of each run is kept,
        // since a spline cannot pass through one point twice in a row.
        if (GEI_EvalCurveAt(curve, static_cast<double>(i) / (kClosestPointSamples - 1), &at, nullptr) != 0 &&
            GEI_ClosestPointOnBody(body, at, &foot, nullptr, nullptr, nullptr) != 0 &&
            (points.empty() || Length(foot - points.back()) > kRepeatedPoint))
            points.push_back(foot);
    }
    // When the whole curve is nearest to a single spot, just one point is left, and that makes no
    // spline.
    if (points.size() < 2)
        return 0;
    BSplClass* spline = nullptr;
    if (BSplClass::FromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &spline) == 0 ||
        spline == nullptr)
        return 0;
    *out = spline;
    return 1;
}

int16_t GEI_IntersectEntities(EntData* a, EntData* b, kelList* out) {
    if (a == nullptr || b == nullptr || a == b || out == nullptr)
        return 0;
    auto bodyOrDisk = [](EntData* e) {
        // An entity with a body is used as it is; only one without is tried as a plane. A null
        // disk means it is neither, and the call answers 0.
        tvk::BodyPtr body = BodyOf(e);
        return body ? body : GEI_MakePlaneDisk(e, kSectionDiskRadius);
    };
    const tvk::BodyPtr first = bodyOrDisk(a);
    const tvk::BodyPtr second = bodyOrDisk(b);
    if (!first || !second)
        return 0;
    GEI_BeginKernelOperation();
    const tvk::BodySection section = tvk::sectionBodies(*first, *second);
    if (!section.ok()) {
        GEI_ReportError(section.outcome, a, nullptr);
        return 0;
    }
    // The tags come from the faces of a alone, so swapping the two entities changes the ids on the
    // curves.
    return TaggedCurves(section, *first, a, out);
}

int16_t GEI_IntersectExtrudedCurves(EntData* first, EntData* second, const Pt3D& firstVector,
                                    const Pt3D& secondVector, double /*tolerance*/, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const tvk::BodyPtr a = WireOf(first), b = WireOf(second);
    if (!a || !b)
        return 0;
    // The curves need not meet themselves: each is swept along its own vector into a temporary
    // sheet, and the sought curve is where the two sheets cut each other.
    const tvk::OpResult sheetA = tvk::extrudeWire(*a, Pt3D_ToPosition(firstVector));
    const tvk::OpResult sheetB = tvk::extrudeWire(*b, Pt3D_ToPosition(secondVector));
    if (!sheetA.ok() || !sheetB.ok())
        return 0;
    const tvk::BodySection section = tvk::sectionBodies(*sheetA.body, *sheetB.body);
    if (!section.ok())
        return 0;
    // The loop ends with the first edge that gives a curve, so further branches of the
    // intersection are not returned.
    for (int e = 0; e < section.edges->edgeCount() && *out == nullptr; ++e) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*section.edges, e);
        if (wire.ok())
            *out = GEI_CurveFromEdgeBody(wire.body, first);
    }
    return *out != nullptr ? 1 : 0;
}

int16_t GEI_PlanarSliceCurves(const EntData* entity, const Pt3D& point, const Pt3D& normal, kelList* out) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || out == nullptr)
        return 0;
    const tvk::BodySection section =
        tvk::planeSectionFaces(*body, Pt3D_ToPosition(point), Pt3D_ToPosition(Unit(normal)));
    if (!section.ok())
        return 0;
    return TaggedCurves(section, *body, entity, out);
}

int16_t GEI_ImprintCurves(const EntData* source, EntData* target, const Pt3D& direction, int16_t skip,
                          kelList* curves) {
    if (skip != 0)
        return 0;
    // No particular face is meant; the projecting method does not read the face id.
    return GEI_ImprintEntities(source, target, direction, GEI_IMPRINT_PROJECT, -1, curves);
}

int16_t GEI_ImprintCurveSkin(EntData* target, EntData* first, EntData* second) {
    tvk::BodyPtr body = BodyOf(target);
    const tvk::BodyPtr a = WireOf(first), b = WireOf(second);
    if (!body || !a || !b)
        return 0;
    GEI_BeginKernelOperation();
    tvk::SkinOptions open;
    open.solid = false;
    const tvk::BodyPtr sections[] = {a, b};
    const tvk::OpResult skin = tvk::skinWires(sections, open);
    // The skin between the two curves is itself the tool: it is built as an open sheet, and the
    // faces of the target's body are split where it passes through them.
    if (!skin.ok() || ImprintBodies(&body, skin.body) != ImprintOutcome::succeeded)
        return 0;
    // The imprinted copy reaches the target through the body link, its ids carried over.
    return GEI_ReplaceBody(target, KernelObject::OfBody(body), false) != 0 ? 1 : 0;
}

namespace {

// The second curve of a strip as a wire: the base curve's points moved along the
// strip's direction there, followed within the tolerance by a cubic through samples
// doubled until the points halfway between them lie within it (at most the cap).
constexpr double kStripTolerance = 0.005;
// Each round halves the spacing of the samples, giving 17, 33, 65 and 129 points; the next would
// be 257 and is cut to 250.
constexpr int kStripFirstSamples = 17;
constexpr int kStripMostSamples = 250;
constexpr double kStripCrossing = 1e-6;
constexpr uint32_t kTextStripCrosses = 6126;

tvk::BodyPtr StripEdgeWire(const EntData* surface, EntData* base, double width, double angleDegrees,
                           bool otherSide) {
    const double angle = angleDegrees * M_PI / 180.0;
    // The angle divides the width between the direction across the curve and the surface normal.
    // At 0 degrees the strip starts along the surface, at 90 it stands upright; a width of 10 at
    // 30 degrees goes 8.66 across and 5 up.
    const double along = std::cos(angle), up = std::sin(angle);
    auto moved = [&](double t, Pt3D* out) {
        Pt3D at, tangent, foot, du, dv;
        if (GEI_EvalCurveAt(base, t, &at, &tangent) == 0 ||
            GEI_SurfaceDerivsAt(surface, at, &foot, &du, &dv) == 0)
            return false;
        const Pt3D normal = Unit(du ^ dv);
        Pt3D across = Unit(tangent) ^ normal;
        // Unit leaves a zero vector at length zero, so a length below one half reveals a spot
        // where the two derivatives give no normal. A tangent that is zero or parallel to the
        // normal leaves no direction across. Either one ends the whole strip, not just this point.
        if (Length(normal) < 0.5 || Length(across) < 1e-9)
            return false;
        // The tangent need not be exactly at right angles to the normal, so the product can be
        // shorter than one; without this step the strip would become too narrow there.
        across = Unit(across);
        // Only the part across is reversed. The part along the normal keeps its sign, so both
        // sides of the curve rise the same way.
        if (otherSide)
            across = across * -1.0;
        *out = at + (across * along + normal * up) * width;
        return true;
    };
    std::vector<tvk::Point3> points;
    for (int count = kStripFirstSamples;; count = std::min(2 * count - 1, kStripMostSamples)) {
        points.clear();
        for (int i = 0; i < count; ++i) {
            Pt3D p;
            if (!moved(static_cast<double>(i) / (count - 1), &p))
                return nullptr;
            points.push_back(Pt3D_ToPosition(p));
        }
        const tvk::OpResult wire = tvk::geom::interpolateCubic(points, nullptr, nullptr, 1e-9);
        if (!wire.ok())
            return nullptr;
        bool close = true;
        // The check is made between the samples, because the cubic passes through the samples
        // themselves. With 17 points the first test lies at 0.5 / 16 = 0.03125. The first point
        // farther off than the tolerance ends this round.
        for (int i = 0; i + 1 < count && close; ++i) {
            Pt3D halfway;
            tvk::Point3 onCurve;
            double off = 0.0;
            if (!moved((i + 0.5) / (count - 1), &halfway) ||
                !tvk::nearestPoint(*wire.body, 0, Pt3D_ToPosition(halfway), onCurve, off).ok())
                return nullptr;
            close = off <= kStripTolerance;
        }
        // The largest count ends the refinement in any case, so the loop cannot run on for a curve
        // that stays outside the tolerance.
        if (close || count == kStripMostSamples)
            return wire.body;
    }
}

}  // namespace

int16_t GEI_SkinStripAlongCurve(const EntData* surface, EntData* baseCurve, int32_t edgeId, double width,
                                double angleDegrees, double side, EntData* target) {
    const tvk::BodyPtr body = BodyOf(surface);
    // The width test is written as a negation so that a width that is not a number is refused
    // along with zero and negative ones.
    if (!body || target == nullptr || !(width > 0.0) || !std::isfinite(width) ||
        !std::isfinite(angleDegrees) || !std::isfinite(side))
        return 0;
    GEI_BeginKernelOperation();
    // A curve made from an edge is temporary and is deleted on every way out of the function. A
    // base curve passed in is used through the plain pointer and stays with its owner.
    std::unique_ptr<EntData> fromEdge;
    EntData* base = baseCurve;
    if (base == nullptr) {
        const KernelObject edge = GEI_FindEdgeById(body, edgeId, false);
        EntData* made = nullptr;
        if (!edge || GEI_EdgeToCurve(edge, nullptr, 4, surface->Flags().displayMode, &made) == 0 ||
            made == nullptr)
            return 0;
        fromEdge.reset(made);
        base = made;
    }
    const tvk::BodyPtr first = WireOf(base);
    // The side is cut to a whole number first, so 0.7 counts as 0 and keeps the first side, while
    // 1 and -1 both select the other one.
    const tvk::BodyPtr second = StripEdgeWire(surface, base, width, angleDegrees, std::trunc(side) != 0.0);
    if (!first || !second)
        return 0;
    int16_t warnings = 0;
    // The computed edge is checked before the skin is built, since moving points sideways can
    // spoil a curve that was sound itself.
    if (GEI_CheckEntity(KernelObject::OfBody(second), &warnings, nullptr) == 0)
        return 0;
    bool crosses = false;
    const tvk::Outcome crossing = tvk::wireSelfIntersects(*second, kStripCrossing, crosses);
    if (!crossing.ok() || crosses) {
        // Two cases meet here: the test itself may have failed, and then its own outcome is
        // reported, or it found a crossing, for which an outcome is made up.
        GEI_ReportError(
            crossing.ok() ? tvk::Outcome::failure(tvk::Code::failed, "the strip crosses itself") : crossing,
            nullptr, acis_Text(kTextStripCrosses, "The edge of the strip crosses itself.").c_str());
        return 0;
    }
    tvk::SkinOptions open;
    open.solid = false;
    const tvk::BodyPtr sections[] = {first, second};
    const tvk::OpResult skin = tvk::skinWires(sections, open);
    if (!skin.ok()) {
        GEI_ReportError(skin.outcome, nullptr, nullptr);
        return 0;
    }
    return GEI_ReplaceBody(target, KernelObject::OfBody(skin.body), false) != 0 ? 1 : 0;
}

int16_t GEI_ExplodeTorusSheets(const tvk::BodyPtr& body, std::vector<tvk::BodyPtr>* sheets) {
    if (!body || sheets == nullptr)
        return 0;
    const tvk::OpResult divided = tvk::divideClosedFaces(*body);
    // Anything but four faces after the division is refused before the list is touched.
    if (!divided.ok() || divided.body->faceCount() != 4)
        return 0;
    // Each of the four faces becomes a sheet: the whole torus, not half of it.
    for (int f = 0; f < 4; ++f) {
        tvk::geom::SurfaceSplineRecord record;
        if (!tvk::geom::faceSplineData(*divided.body, f, record).ok())
            continue;
        // The sheet is built from the face's spline data rather than cut from the divided body, so
        // it is a spline surface whatever kind the face had.
        tvk::OpResult sheet = tvk::geom::makeSplineSheet(record);
        if (!sheet.ok())
            continue;
        GEI_AssignIds(&sheet.body, true);
        sheets->push_back(sheet.body);
    }
    return 1;
}

int16_t GEI_ExplodeToSheets(const EntData* entity, std::vector<tvk::BodyPtr>* sheets) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || sheets == nullptr)
        return 0;
    // A torus is recognised by the entity's subtype, not by its body. Its closed faces are divided
    // first, while other bodies give one sheet for each face as they stand.
    if (entity->Type() == ENT_SOLID && entity->IsSubType() >= GEI_TORUS_FIRST &&
        entity->IsSubType() <= GEI_TORUS_LAST)
        return GEI_ExplodeTorusSheets(body, sheets);
    tvk::FaceSheets made = tvk::faceSheets(*body);
    for (tvk::BodyPtr& sheet : made.sheets) {
        GEI_AssignIds(&sheet, true);
        sheets->push_back(sheet);
    }
    return 1;
}

int16_t GEI_ProjectCurveOnEntity(EntData* curve, const EntData* target, const Pt3D& direction, int32_t faceId,
                                 int method, std::vector<EntData*>* out) {
    if (out == nullptr || !BodyOf(target) || !WireOf(curve))
        return 0;
    if (Length(direction) < 1e-7) {
        EntData* spline = nullptr;
        if (GEI_ProjectCurveByPoints(curve, target, &spline) == 1)
            out->push_back(spline);
        // The answer is 1 even when no spline could be made, so callers have to look at the list
        // to learn whether anything was added.
        return 1;
    }
    // The imprint works on a body of its own and is not given back to the target; it serves only
    // to find the edges the projection creates.
    const DirectedImprint imprint = GEI_Imprint(target, curve, direction, faceId, method);
    if (imprint.outcome != ImprintOutcome::succeeded)
        return 0;
    const tvk::Body& body = *imprint.body;
    for (int e = 0; e < body.edgeCount(); ++e) {
        // New edges are recognised by having no id yet. This works because GEI_Imprint returns the
        // body before ids are assigned to it; assigning them earlier would hide every new edge.
        if (body.edgeId(e) != tvk::kNoId)
            continue;  // an edge the target had
        if (method == GEI_IMPRINT_TO_FACE) {
            bool onFace = false;
            // The imprint may have divided the face, so the ids of its pieces are reduced to their
            // base id before the comparison. An edge counts when at least one of the faces beside
            // it belongs to the requested one.
            for (int f : body.edgeFaces(e))
                onFace = onFace || GEI_BaseId(body.faceId(f)) == faceId;
            if (!onFace)
                continue;
        }
        const tvk::OpResult wire = tvk::geom::edgeWire(body, e);
        if (!wire.ok())
            continue;
        if (CurveClass* made = GEI_CurveFromEdgeBody(wire.body, curve))
            out->push_back(made);
    }
    return 1;
}
