// Drafts and parting lines on the kernel (see drafts.h).
#include "modeling/acis/features/drafts.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/parting.h"
#include "platform/kernel/features/draft.h"
#include "platform/kernel/geometry/geom.h"

namespace {

tvk::Outcome Failed(uint32_t text, const char* fallback) {
    return GEI_TextRefusal(tvk::Code::failed, text, fallback);
}

tvk::Point3 ToPoint(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// The pull direction is the feature's XAxis field scaled to length 1. Both the draft and the two
// parting-line paths take it from here, so they read the axis the same way.
Pt3D UnitPull(KernelFeatureSolid* kf) {
    Pt3D pull = kf->FeatureFieldRefs().XAxis;
    Pt3D unit;
    pull.Normalized(&unit);
    return unit;
}

// Takes the point at the middle of the face's parameter range, which is not its centroid. False
// when the face gives no range or cannot be evaluated there, and *out must not be used then.
bool FaceMid(const tvk::Body& body, int face, tvk::Point3* out) {
    double u0, u1, v0, v1;
    tvk::Point3 n;
    return tvk::faceParamRange(body, face, u0, u1, v0, v1) &&
           tvk::evalFace(body, face, (u0 + u1) / 2.0, (v0 + v1) / 2.0, *out, n);
}

// The imprinted copy with ids: the new edges numbered, the pieces of split faces given
// derived ids, so that every face and edge can be found again by id.
tvk::BodyPtr WithIds(tvk::BodyPtr body) {
    GEI_AssignIds(&body, false);
    GEI_UniquifyIds(&body);
    return body;
}

// The faces beside the parting edges, each side's ids in the order first met.
struct Sides {
    // Ids rather than face indices, because the second tilt works on the body the first one
    // returned, where an index may mean another face.
    std::vector<tvk::Id> first, second;
};

// A face that borders several parting edges is met once per edge but must be tilted only once.
// Faces without an id are left out, since they could not be found again.
void AddOnce(std::vector<tvk::Id>* list, tvk::Id id) {
    if (id != tvk::kNoId && std::find(list->begin(), list->end(), id) == list->end())
        list->push_back(id);
}

// The two tilts about the parting plane; the result replaces *body only when both worked.
tvk::Outcome TiltSides(tvk::BodyPtr* body, const Sides& sides, const std::vector<int>& edges,
                       const Pt3D& pull, double first, double second) {
    // The plane is taken before any tilt, while the edge indices still belong to this body. Both
    // tilts then turn about the same point.
    tvk::Point3 at, normal;
    if (!tvk::edgesPlane(**body, edges, at, normal))
        return Failed(6092, "The parting line does not lie in one plane");
    tvk::OpResult r = tvk::taperFaces(**body, sides.first, at, ToPoint(pull), first);
    // The second tilt builds on the result of the first. With a zero angle or no faces on the
    // second side, the first result stands alone.
    if (r.ok() && second != 0.0 && !sides.second.empty())
        r = tvk::taperFaces(*r.body, sides.second, at, ToPoint(pull), second);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

void ShowNoPartingLine() {
    message_Port().MessageBox(
        3, acis_Text(GEI_TEXT_PARTING_NONE, "No curve of the parting line lies on the solid"),
        acis_Text(GEI_TEXT_PARTING_CAPTION, "Parting line"));
}

}  // namespace

int16_t GEI_FaceLowerAlong(const tvk::Body& body, int face1, int face2, const Pt3D& direction) {
    tvk::Point3 a, b;
    if (!FaceMid(body, face1, &a) || !FaceMid(body, face2, &b))
        return 0;
    // Dividing by the squared length measures positions in multiples of the direction: for (0, 0,
    // 2) a point at z = 6 gives 12 / 4 = 3. A direction of almost no length puts both faces at 0,
    // which counts as a tie.
    const double len2 = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    auto along = [&](const tvk::Point3& p) {
        return len2 <= 1e-9 ? 0.0 : (p.x * direction.x + p.y * direction.y + p.z * direction.z) / len2;
    };
    // A tie answers 0, as does a face without a middle point, so callers keep their order in both
    // cases.
    return along(a) < along(b) ? 1 : 0;
}

tvk::Outcome GEI_DraftFaces(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return Failed(6093, "The solid has no body to draft");
    Pt3D root;
    feature->GetPts(&root, 0);
    const Pt3D pull = UnitPull(kf);
    std::vector<tvk::Id> faces;
    double angle = 0.0;
    // The angle is read before the face is looked up, so the last record decides it even when its
    // own face is gone. Missing faces are skipped and the others are still drafted.
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        angle = r.value1;
        if (GEI_FindFaceById(copy, r.key, false))
            faces.push_back(r.key);
    }
    // This test comes before the one for missing faces: a feature without records keeps the angle
    // 0 and succeeds here. The absolute value lets negative angles through to the tilt.
    if (std::abs(angle) < GEI_SMALLEST_DRAFT) {
        if (!GEI_GetBody(feature).IsBody())
            GEI_HandOver(feature, copy);
        return tvk::Outcome::success();
    }
    if (faces.empty())
        return Failed(6094, "The faces to draft are no longer on the solid");
    // The ids come through the kernel's history, face by face, whatever order the kernel
    // gives the drafted body's faces and edges.
    const tvk::OpResult r = tvk::taperFaces(*copy, faces, ToPoint(root), ToPoint(pull), angle);
    if (!r.ok())
        return r.outcome;
    if (GEI_HandOver(feature, r.body) != 1)
        return Failed(6095, "The drafted solid is not valid and was not kept: try a smaller angle.");
    return r.outcome;
}

int16_t GEI_DraftSolid(EntData* parent, EntData* feature) {
    if (parent == nullptr || feature == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    const tvk::Outcome o = GEI_DraftFaces(parent, feature);
    if (o)
        return 1;
    // A stopped operation also answers 0, but without a report.
    if (GEI_WasStopped(o))
        return 0;
    GEI_HighlightErrorEntity(o, parent);
    GEI_ReportError(o, feature, nullptr);
    return 0;
}

int16_t GEI_PartingLineBySurface(EntData* parent, EntData* surface, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy, sheet;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy) || !GEI_WorkingBody(surface, &sheet))
        return 0;
    GEI_BeginKernelOperation();
    const tvk::OpResult imprint = tvk::imprintSection(*copy, *sheet);
    if (!imprint.ok()) {
        if (!GEI_WasStopped(imprint.outcome))
            GEI_ReportError(imprint.outcome, nullptr, nullptr);
        return 0;
    }
    // The edge indices come from the imprint and are used on this body, so giving out ids must
    // leave the edge order as it is.
    tvk::BodyPtr body = WithIds(imprint.body);
    const std::vector<int> edges = tvk::imprintedEdges(imprint);
    Sides sides;
    for (int e : edges) {
        const std::vector<int> faces = body->edgeFaces(e);
        if (faces.empty())
            continue;
        // The first side comes from the order of the edge's faces, not from the pull direction. An
        // edge with a single face adds to the first side only.
        AddOnce(&sides.first, body->faceId(faces.front()));
        if (faces.size() > 1)
            AddOnce(&sides.second, body->faceId(faces.back()));
    }
    if (sides.first.empty())
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    // The signs are opposite to those of the curve path: with D1 = 3 and D2 = 5 the sides tilt by
    // 3 and -5 here, by -3 and 5 there.
    const tvk::Outcome o = TiltSides(&body, sides, edges, UnitPull(kf), f.D1, -f.D2);
    if (!o) {
        if (!GEI_WasStopped(o))
            GEI_ReportError(o, feature, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, body);
}

int16_t GEI_PartingLineByCurves(EntData* parent, const std::vector<EntData*>& curves, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    tvk::BodyPtr copy;
    if (kf == nullptr || !GEI_WorkingBody(parent, &copy))
        return 0;
    GEI_BeginKernelOperation();
    std::vector<tvk::BodyPtr> wires;
    for (EntData* c : curves) {
        tvk::BodyPtr wire;
        // One curve that gives no wire ends the whole feature, before the solid's copy is
        // imprinted.
        if (c == nullptr || GEI_MakeCurveWire(c, &wire) != 1 || !wire)
            return 0;
        wires.push_back(wire);
    }
    const tvk::OpResult imprint = tvk::imprintEdges(*copy, wires);
    if (!imprint.ok()) {
        if (!GEI_WasStopped(imprint.outcome))
            GEI_ReportError(imprint.outcome, nullptr, nullptr);
        return 0;
    }
    tvk::BodyPtr body = WithIds(imprint.body);
    const Pt3D pull = UnitPull(kf);
    std::vector<int> edges;
    Sides sides;
    for (int e : tvk::imprintedEdges(imprint)) {
        const std::vector<int> faces = body->edgeFaces(e);
        // Only edges between two faces have two sides to compare. The others are also kept out of
        // the plane test in TiltSides.
        if (faces.size() != 2)
            continue;
        edges.push_back(e);
        int first = faces[0], second = faces[1];
        // Puts the face further along the pull first: with middles at 2 and 8 and the face at 2
        // listed first, the two are swapped.
        if (GEI_FaceLowerAlong(*body, first, second, pull) == 1)
            std::swap(first, second);
        AddOnce(&sides.first, body->faceId(first));
        AddOnce(&sides.second, body->faceId(second));
    }
    if (edges.empty()) {
        ShowNoPartingLine();
        return 0;
    }
    const FeatureFields f = kf->FeatureFieldRefs();
    const tvk::Outcome o = TiltSides(&body, sides, edges, pull, -f.D1, f.D2);
    if (!o) {
        if (!GEI_WasStopped(o))
            GEI_ReportError(o, nullptr, nullptr);
        return 0;
    }
    return GEI_HandOver(feature, body);
}

int16_t GEI_PartingLineSolid(EntData* parent, const std::vector<EntData*>& curves, EntData* surface,
                             EntData* feature) {
    if (parent == nullptr || feature == nullptr)
        return 0;
    // A given surface takes precedence, and the curves are then ignored.
    if (surface != nullptr)
        return GEI_PartingLineBySurface(parent, surface, feature);
    return GEI_PartingLineByCurves(parent, curves, feature);
}
