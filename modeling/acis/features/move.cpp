// Moving faces, edges and vertices on the kernel (see move.h).
#include "modeling/acis/features/move.h"

#include <cmath>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/features/move_topology.h"

namespace {

// Applied to each coordinate separately, so the reach is a small box and not a sphere: a vertex
// off by 9e-7 in x, y and z is still accepted, though it is about 1.56e-6 away.
constexpr double kVertexReach = 1e-6;

tvk::Outcome Missing(uint32_t text, const char* fallback) {
    return GEI_TextRefusal(tvk::Code::failed, text, fallback);
}

// The displacement is the feature's point 1 minus its point 0: (1, 2, 0) and (1, 2, 5) give (0, 0,
// 5). Both points must be set before any move is run.
Pt3D MoveVector(const EntData* feature) {
    Pt3D from, to;
    feature->GetPts(&from, 0);
    feature->GetPts(&to, 1);
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

// The common end of all three kinds of move. A kernel failure is passed on unchanged; a body the
// feature does not accept becomes a failure of its own, so success means that the feature has
// received the body.
tvk::Outcome Finish(const tvk::OpResult& r, EntData* feature) {
    if (!r.ok())
        return r.outcome;
    if (GEI_HandOver(feature, r.body) != 1)
        return Missing(6099, "The moved solid is not valid and was not kept: try a shorter move.");
    return r.outcome;
}

}  // namespace

// Each call takes its own working body from the parent, so a second attempt does not build on what
// the first one did.
tvk::Outcome GEI_MoveFaces(EntData* parent, EntData* feature, int16_t retry) {
    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(parent, &copy))
        return Missing(6100, "The solid has no body to move");
    std::vector<int> faces;
    // Ids no longer on the body are skipped and do not count towards the limit, because the test
    // looks at the faces found so far. The move goes ahead with those that remain and is refused
    // only when none is left.
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        if (faces.size() >= GEI_MOVE_MAX_FACES)
            break;
        const KernelObject f = GEI_FindFaceById(copy, r.key, false);
        if (f)
            faces.push_back(f.index);
    }
    if (faces.empty())
        return Missing(6101, "The faces to move are no longer on the solid");
    tvk::LocalOptions options;
    // The second attempt asks the kernel to repair self-intersections and drops the check for
    // inverted results, so it can accept moves that the first attempt turned down.
    if (retry != 0) {
        options.repairSelfIntersections = true;
        options.checkInverted = false;
    }
    const Pt3D v = MoveVector(feature);
    return Finish(tvk::moveFaces(*copy, faces, {v.x, v.y, v.z}, options), feature);
}

tvk::Outcome GEI_MoveEdge(EntData* parent, int32_t edgeId, const Pt3D& vector, EntData* feature) {
    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(parent, &copy))
        return Missing(6100, "The solid has no body to move");
    const KernelObject edge = GEI_FindEdgeById(copy, edgeId, false);
    if (!edge)
        return Missing(6102, "The edge to move is no longer on the solid");
    // Each rebuilt face counts on its own: the move fails as soon as one face around the
    // edge cannot be rebuilt, wherever it comes in the body.
    return Finish(tvk::moveEdge(*copy, edge.index, {vector.x, vector.y, vector.z}), feature);
}

tvk::Outcome GEI_MoveVertex(EntData* parent, const Pt3D& at, const Pt3D& vector, EntData* feature) {
    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(parent, &copy))
        return Missing(6100, "The solid has no body to move");
    // The vertex is found by position, not by id, and the first match in index order wins. The
    // loop stops there because `vertex` is no longer negative.
    int vertex = -1;
    for (int v = 0; v < copy->vertexCount() && vertex < 0; ++v) {
        const tvk::Point3 p = copy->vertexPoint(v);
        if (std::abs(p.x - at.x) <= kVertexReach && std::abs(p.y - at.y) <= kVertexReach &&
            std::abs(p.z - at.z) <= kVertexReach)
            vertex = v;
    }
    if (vertex < 0)
        return Missing(6103, "The vertex to move is no longer on the solid");
    const tvk::OpResult r = tvk::moveVertex(*copy, vertex, {vector.x, vector.y, vector.z});
    if (!r.ok() && !GEI_WasStopped(r.outcome))
        GEI_ReportError(r.outcome, nullptr, nullptr);
    return Finish(r, feature);
}

tvk::Outcome GEI_MoveEdgeSolid(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return Missing(6104, "The move has no parameters");
    // For an edge move, RefFace1 holds the id of the edge, despite its name.
    return GEI_MoveEdge(parent, kf->FeatureFieldRefs().RefFace1, MoveVector(feature), feature);
}

// Point 0 does double duty: it locates the vertex on the parent and is the start of the move
// vector. It therefore has to match the vertex's position before the move.
tvk::Outcome GEI_MoveVertexSolid(EntData* parent, EntData* feature) {
    Pt3D at;
    feature->GetPts(&at, 0);
    return GEI_MoveVertex(parent, at, MoveVector(feature), feature);
}

int16_t GEI_MoveFeatureSolid(EntData* parent, EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr || parent == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    tvk::Outcome o;
    // The builders return outcomes, and this method turns them into 1 or 0. An unknown kind gives
    // 0 without any message.
    switch (kf->FeatureFieldRefs().S4) {
        case GEI_MOVE_VERTEX:
            o = GEI_MoveVertexSolid(parent, feature);
            break;
        case GEI_MOVE_EDGE:
            o = GEI_MoveEdgeSolid(parent, feature);
            break;
        case GEI_MOVE_FACES:
            o = GEI_MoveFaces(parent, feature, 0);
            // A stop by the user must not start a second attempt. After any other failure the
            // retry's outcome replaces the first one, so a message shown below describes the
            // retry.
            if (!o && !GEI_WasStopped(o))
                o = GEI_MoveFaces(parent, feature, 1);
            break;
        default:
            return 0;
    }
    if (o)
        return 1;
    if (GEI_WasStopped(o))
        return 0;
    // The highlight goes to the parent, whose body the move worked from, while the message is
    // reported against the feature.
    GEI_HighlightErrorEntity(o, parent);
    GEI_ReportError(o, feature, nullptr);
    return 0;
}
