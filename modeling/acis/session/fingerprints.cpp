// Edge and face fingerprints of an entity's body (see fingerprints.h).
#include "modeling/acis/session/fingerprints.h"

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

// The entity's whole body, or null.
tvk::BodyPtr BodyOf(const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    // An entity that keeps just an edge counts as having no body here, so the questions below
    // answer 0 for it.
    return object.IsBody() ? object.body : nullptr;
}

Pt3D ToPt(const tvk::Point3& p) {
    Pt3D out;
    return Pt3D_FromPosition(&out, p);
}

// The position of the edge (face) of the id; -1 (as an id) gives the first.
int EdgeOf(const tvk::Body& body, int32_t id) {
    // The result goes unchecked into tvk::edgeEnds, whose failure is what turns an unknown id, or
    // -1 on a body without edges, into the answer 0.
    return id == -1 ? (body.edgeCount() > 0 ? 0 : -1) : body.findEdge(id);
}

int FaceOf(const tvk::Body& body, int32_t id) {
    return id == -1 ? (body.faceCount() > 0 ? 0 : -1) : body.findFace(id);
}

// A null output means the caller does not want that answer. T is deduced from both arguments, so a
// value of another type does not compile; hence the casts at the calls.
template <typename T>
void Put(T* out, const T& value) {
    if (out != nullptr)
        *out = value;
}

}  // namespace

int16_t GEI_GetEdgeEnds(const EntData* entity, int32_t edgeId, int32_t* curveType, Pt3D* start, Pt3D* end,
                        Pt3D* startDerivative, Pt3D* endDerivative, double* length, int32_t* edgeCount) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    // Written before the edge is looked up, so a caller with an outdated id still learns the
    // count; the other outputs stay untouched on 0.
    Put(edgeCount, static_cast<int32_t>(body->edgeCount()));
    tvk::EdgeEnds ends;
    if (!tvk::edgeEnds(*body, EdgeOf(*body, edgeId), ends))
        return 0;
    Put(curveType, static_cast<int32_t>(ends.kind));
    Put(start, ToPt(ends.start));
    Put(end, ToPt(ends.end));
    Put(startDerivative, ToPt(ends.startDerivative));
    Put(endDerivative, ToPt(ends.endDerivative));
    Put(length, ends.length);
    return 1;
}

int16_t GEI_GetEdgeFaceIds(const EntData* entity, int32_t edgeId, int32_t* faceId1, int32_t* faceId2) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    // Unlike GEI_GetEdgeEnds, -1 is looked up like any other id here and does not stand for the
    // first edge.
    const int edge = body->findEdge(edgeId);
    if (edge < 0)
        return 0;
    const std::vector<int> faces = body->edgeFaces(edge);
    if (faces.size() < 2)
        return 0;
    Put(faceId1, static_cast<int32_t>(body->faceId(faces[0])));
    Put(faceId2, static_cast<int32_t>(body->faceId(faces[1])));
    return 1;
}

int16_t GEI_GetFaceCenterAndAxis(const EntData* entity, int32_t faceId, Pt3D* point, Pt3D* direction,
                                 double* number1, double* number2, int32_t* faceCount) {
    // Cleared ahead of the body check so that they are 0 on failure too.
    Put(number1, 0.0);
    Put(number2, 0.0);
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    Put(faceCount, static_cast<int32_t>(body->faceCount()));
    tvk::FaceFrame frame;
    if (!tvk::faceFrame(*body, FaceOf(*body, faceId), frame))
        return 0;
    Put(point, ToPt(frame.point));
    Put(direction, ToPt(frame.direction));
    return static_cast<int16_t>(frame.kind);
}

int16_t GEI_FaceEdgeSignature(const EntData* entity, int32_t faceId, int32_t* firstEdgeId,
                              int32_t* neighbourFaceId) {
    Put(firstEdgeId, 0);
    Put(neighbourFaceId, 0);
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    const int face = body->findFace(faceId);
    if (face < 0)
        return 0;
    const std::vector<int> edges = body->faceEdges(face);
    if (edges.empty())
        return 0;
    Put(firstEdgeId, static_cast<int32_t>(body->edgeId(edges.front())));
    // The list also holds the face itself: for face 4 and the list 4, 7 the neighbour is 7. With
    // no other face the output keeps its 0 and the answer is still 1.
    for (int other : body->edgeFaces(edges.front())) {
        if (other != face) {
            Put(neighbourFaceId, static_cast<int32_t>(body->faceId(other)));
            break;
        }
    }
    return 1;
}

namespace {

// The fingerprints of the body searched last; an edge without one has kind none.
struct Fingerprints {
    // Weak, so that remembering the last search does not keep a released body alive.
    std::weak_ptr<const tvk::Body> body;
    const tvk::Body* raw = nullptr;
    std::vector<tvk::EdgeEnds> ends;
};

// The reference points into the one kept set, which a call with another body overwrites. A
// `matches` function must therefore not search another body while GEI_FindEdgeByFingerprint is
// walking the list.
const std::vector<tvk::EdgeEnds>& FingerprintsOf(const tvk::BodyPtr& body) {
    static Fingerprints kept;
    // The address alone is not enough: a new body can be allocated where a released one stood. The
    // expired weak pointer then locks to null, which differs from the new body, and the edges are
    // measured again.
    if (kept.raw != body.get() || kept.body.lock() != body) {
        kept.body = body;
        kept.raw = body.get();
        kept.ends.assign(static_cast<std::size_t>(body->edgeCount()), tvk::EdgeEnds{});
        // An entry sits at its edge's position, so an edge that fails keeps its place and is reset
        // to kind none, whatever the attempt wrote into it.
        for (int e = 0; e < body->edgeCount(); ++e)
            if (!tvk::edgeEnds(*body, e, kept.ends[static_cast<std::size_t>(e)]))
                kept.ends[static_cast<std::size_t>(e)] = tvk::EdgeEnds{};
    }
    return kept.ends;
}

}  // namespace

int32_t GEI_FindEdgeByFingerprint(const EntData* entity,
                                  const std::function<bool(const tvk::EdgeEnds&)>& matches) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    const std::vector<tvk::EdgeEnds>& all = FingerprintsOf(body);
    for (std::size_t e = 0; e < all.size(); ++e) {
        if (all[e].kind == tvk::EdgeCurveKind::none || !matches(all[e]))
            continue;
        const tvk::Id id = body->edgeId(static_cast<int>(e));
        // The first match ends the search even without a usable id; -1 keeps that case apart from
        // 0, no match.
        return id == tvk::kNoId || id <= 0 ? -1 : static_cast<int32_t>(id);
    }
    return 0;
}

int32_t GEI_FindMatchingEdge(const EntData* entity, int32_t curveType, const Pt3D& start, const Pt3D& end,
                             const Pt3D& startDerivative, const Pt3D& endDerivative, double length) {
    auto near = [](const tvk::Point3& a, const Pt3D& b) {
        return Pt3D_Distance(ToPt(a), b) < GEI_EDGE_MATCH_TOLERANCE;
    };
    return GEI_FindEdgeByFingerprint(entity, [&](const tvk::EdgeEnds& ends) {
        // With a length of 10, an edge of 10.004 passes and one of 10.006 does not. Direction
        // counts: a straight edge from 0 to 10 does not match its own reverse, whose start lies 10
        // away.
        return static_cast<int32_t>(ends.kind) == curveType &&
               std::fabs(ends.length - length) < GEI_EDGE_MATCH_TOLERANCE && near(ends.start, start) &&
               near(ends.end, end) && near(ends.startDerivative, startDerivative) &&
               near(ends.endDerivative, endDerivative);
    });
}
