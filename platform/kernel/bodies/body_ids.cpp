// Persistent ids applied to bodies.
#include "platform/kernel/bodies/body_ids.h"

#include <cmath>

namespace tvk {

BodyPtr assignIds(const Body& body, bool renumber, IdCounter& counter) {
    // These are copies because the body's own lists are const; the overload that takes an id list
    // edits them in place, and comparing them with the originals shows whether anything changed.
    std::vector<Id> faces = body.faceIds();
    std::vector<Id> edges = body.edgeIds();
    // Faces and edges draw on the same counter, so swapping these two calls would hand out
    // different numbers.
    assignIds(faces, renumber, counter);
    assignIds(edges, renumber, counter);
    Id bodyId = body.bodyId();
    if (faces.empty() && edges.empty() && (renumber || bodyId == kNoId))
        bodyId = counter.take();
    // A body whose ids were all in place already is handed back rather than copied.
    if (bodyId == body.bodyId() && edges == body.edgeIds() && faces == body.faceIds()) {
        // The lock yields null when no shared_ptr owns the body (one on the stack, say); control
        // then falls through to making a new body.
        if (BodyPtr same = body.weak_from_this().lock())
            return same;
    }
    return body.withIds(std::move(faces), std::move(edges), bodyId);
}

BodyPtr uniquifyIds(const Body& body) {
    std::vector<Id> faces = body.faceIds();
    std::vector<Id> edges = body.edgeIds();
    uniquifyIds(edges);
    uniquifyIds(faces);
    // Ids that were unique already leave the body as it is: a shared body is handed
    // back rather than copied.
    if (edges == body.edgeIds() && faces == body.faceIds()) {
        if (BodyPtr same = body.weak_from_this().lock())
            return same;
    }
    return body.withIds(std::move(faces), std::move(edges), body.bodyId());
}

BodyPtr transferIds(const Body& old, const Body& fresh, TransferMode mode, IdCounter& counter) {
    std::vector<Id> faces = fresh.faceIds();
    std::vector<Id> edges = fresh.edgeIds();
    // Both calls share the counter, so their order decides which list draws from it first. The
    // body's own id comes from `fresh`, never from `old`.
    transferIds(old.edgeIds(), edges, mode, counter);
    transferIds(old.faceIds(), faces, mode, counter);
    return fresh.withIds(std::move(faces), std::move(edges), fresh.bodyId());
}

BodyPtr replaceIds(const Body* old, const Body& fresh, bool renumber, IdCounter& counter) {
    // `renumber` has no effect when there is an old body. `carried` keeps the intermediate body
    // alive while the next call works on a reference to it.
    BodyPtr carried =
        old ? transferIds(*old, fresh, TransferMode::fill, counter) : assignIds(fresh, renumber, counter);
    return uniquifyIds(*carried);
}

BodyPtr adoptReadIds(const Body& body, IdCounter& counter) {
    BodyPtr unique = uniquifyIds(body);
    BodyPtr assigned = assignIds(*unique, false, counter);
    syncIdCounter(*assigned, counter);
    return assigned;
}

void syncIdCounter(const Body& body, IdCounter& counter) {
    raiseCounterAbove(body.edgeIds(), counter);
    raiseCounterAbove(body.faceIds(), counter);
    // A body without faces and edges may carry its only id here, so the two lists alone would miss
    // it.
    if (body.bodyId() != kNoId)
        counter.raiseAbove(body.bodyId());
}

BodyPtr clearIds(const Body& body) {
    return body.withIds({}, {}, kNoId);
}

std::vector<Id> subEntityIds(const Body& body, TopoKind kind) {
    std::vector<Id> out;
    // Pointing at the body's list avoids a copy; any other kind gives an empty result.
    const std::vector<Id>* ids = kind == TopoKind::face   ? &body.faceIds()
                                 : kind == TopoKind::edge ? &body.edgeIds()
                                                          : nullptr;
    if (!ids)
        return out;
    out.reserve(ids->size());
    for (Id id : *ids) {
        // Skipping entries shifts the rest: ids 7, none, 9 give {7, 9}, so an index in the result
        // is not a position in the body.
        if (id != kNoId)
            out.push_back(id);
    }
    return out;
}

BodyPtr applyIdsByPosition(const Body& body, TopoKind kind, const std::vector<Id>& values) {
    std::vector<Id> faces = body.faceIds();
    std::vector<Id> edges = body.edgeIds();
    // A kind that is neither face nor edge leaves both lists as they were, yet a new body is still
    // requested.
    if (kind == TopoKind::face)
        applyIdsByPosition(faces, values);
    if (kind == TopoKind::edge)
        applyIdsByPosition(edges, values);
    return body.withIds(std::move(faces), std::move(edges), body.bodyId());
}

std::vector<Id> edgeIdsAtPoint(const Body& body, const Point3& point, double tolerance) {
    std::vector<Id> out;
    for (int v = 0; v < body.vertexCount(); ++v) {
        const Point3 p = body.vertexPoint(v);
        // This tests a box, not a distance: with tolerance 1e-6, a vertex off by 0.9e-6 on all
        // three axes still matches.
        if (std::abs(p.x - point.x) > tolerance || std::abs(p.y - point.y) > tolerance ||
            std::abs(p.z - point.z) > tolerance)
            continue;
        // An edge whose two different end vertices both match is added once for each, so the
        // result may hold repeats.
        for (int e : body.vertexEdges(v)) {
            if (body.edgeId(e) != kNoId)
                out.push_back(body.edgeId(e));
        }
    }
    return out;
}

std::vector<EdgeRecordIds> edgeRecordIds(const Body& body) {
    std::vector<EdgeRecordIds> out(body.edgeCount());
    for (int e = 0; e < body.edgeCount(); ++e) {
        // Faces come in list order, so an edge on faces 2, 5 and 8 records the ids of 2 and 5 and
        // leaves out 8.
        const std::vector<int> faces = body.edgeFaces(e);
        out[e].edge = body.edgeId(e);
        if (faces.size() > 0)
            out[e].face1 = body.faceId(faces[0]);
        if (faces.size() > 1)
            out[e].face2 = body.faceId(faces[1]);
    }
    return out;
}

}  // namespace tvk
