// Geometric questions asked of an entity's kernel body (see body_query.h).
#include "modeling/acis/queries/body_query.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// The most hits asked of the kernel.
constexpr int kMaxRayHits = 40;

Pt3D ToPt(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The first face (kernel order) whose id equals the id exactly; -1 when none.
int FaceOfId(const tvk::Body& body, int32_t id) {
    // Where several faces carry the id the lowest position wins, whereas GEI_ClosestPointOnBody
    // gathers all of them.
    for (int f = 0; f < body.faceCount(); ++f) {
        if (body.faceId(f) == id)
            return f;
    }
    return -1;
}

// The ray tests of the bodies met lately, each loaded once: a small cache
// keyed by the body (an immutable body stands for one version of an entity's
// shape; the cache holds it, so its address is not reused while cached). The
// oldest entries go once it is full.
class RayCache {
  public:
    // Finds the body's entry by address or builds one. The intersector is held by pointer, so the
    // reference survives moves within the vector; it ends when the entry is dropped or the cache
    // is cleared.
    tvk::RayIntersector& Of(const tvk::BodyPtr& body) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->body().get() == body.get()) {
                // Moves the entry met to the end and the later ones down by one: with A B C D a
                // request for B leaves A C D B. The front is thus the entry unused for longest,
                // which is the one erased when the cache is full.
                if (i + 1 != entries_.size())
                    std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(i),
                                entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries_.end());
                return *entries_.back();
            }
        }
        if (entries_.size() >= kCapacity)
            entries_.erase(entries_.begin());
        entries_.push_back(std::make_unique<tvk::RayIntersector>(body));
        ++loads_;
        return *entries_.back();
    }
    // Letting the entries go also lets go of the bodies they hold. The load count starts again
    // from 0.
    void Clear() {
        entries_.clear();
        loads_ = 0;
    }
    int64_t Loads() const { return loads_; }

  private:
    static constexpr size_t kCapacity = 256;
    std::vector<std::unique_ptr<tvk::RayIntersector>> entries_;
    // Intersectors built since the last Clear; a request answered from the cache does not count.
    int64_t loads_ = 0;
};

RayCache& Rays() {
    static RayCache cache;
    return cache;
}

// The boxes of the bodies met lately, kept the same way.
class BoxCache {
  public:
    // Unlike in RayCache, a hit leaves the order as it is, so the entry added first goes first.
    // The reference points into the vector: adding another body can move or erase it, so use or
    // copy the box before asking for the next one.
    const tvk::Box3& Of(const tvk::BodyPtr& body) {
        for (auto& entry : entries_)
            if (entry.body.get() == body.get())
                return entry.box;
        if (entries_.size() >= kCapacity)
            entries_.erase(entries_.begin());
        entries_.push_back({body, tvk::boundingBox(*body)});
        return entries_.back().box;
    }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        // Held so that the address compared in Of cannot pass to another body while the entry
        // exists.
        tvk::BodyPtr body;
        tvk::Box3 box;
    };
    static constexpr size_t kCapacity = 1024;
    std::vector<Entry> entries_;
};

BoxCache& Boxes() {
    static BoxCache cache;
    return cache;
}

// Face hits along a ray: hits on a face itself (not on its boundary), nearest first,
// at most GEI_MAX_RAY_FACE_HITS.
std::vector<tvk::RayHit> FaceHits(const tvk::BodyPtr& body, const Pt3D& start, const Pt3D& direction) {
    std::vector<tvk::RayHit> hits;
    // The limit of 40 applies to the hits before the filter below, so boundary hits use up part of
    // it. Whatever a failed cast left in the list is dropped.
    if (!Rays().Of(body).cast(Pt3D_ToPosition(start), Pt3D_ToPosition(direction), kMaxRayHits, hits).ok())
        hits.clear();
    std::vector<tvk::RayHit> faces;
    for (const tvk::RayHit& h : hits) {
        // A ray that meets the body just on edges therefore gives no face hit here; in
        // GEI_RayPick, GEI_RAY_FACE_WITHIN then turns to NearestWithin.
        if (h.onBoundary || h.face < 0)
            continue;
        faces.push_back(h);
        if (static_cast<int>(faces.size()) == GEI_MAX_RAY_FACE_HITS)
            break;
    }
    return faces;
}

// The point of the body nearest to the ray from start along the unit
// direction, when it lies within the radius of the ray: a segment of the ray
// that passes the whole body is measured against it. The face there gives
// its id, parameters and normal.
bool NearestWithin(const tvk::BodyPtr& body, const Pt3D& start, const Pt3D& direction, double radius,
                   Pt3D* point, Pt3D* normal, double* u, double* v, int32_t* id) {
    // Written this way round so that a radius that is not a number is refused as well as zero and
    // negative ones.
    if (!(radius > 0.0))
        return false;
    const tvk::Box3& box = Boxes().Of(body);
    if (box.empty)
        return false;
    // Far enough along the ray to pass every corner of the box.
    double reach = 0.0;
    // The three bits of c choose max or min for x, y and z: c = 5 takes max x, min y and max z.
    for (int c = 0; c < 8; ++c) {
        const Pt3D corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                          (c & 4) ? box.max.z : box.min.z);
        // The distance of the corner along the unit direction. From the origin along +z, a box
        // from z = 2 to z = 5 gives a reach of 5.
        reach = std::max(reach, (corner - start) * direction);
    }
    // No corner lies ahead of the start, so the whole body is behind the ray or level with its
    // start.
    if (reach <= 0.0)
        return false;
    // The radius is added so that the segment ends beyond the last corner: a reach of 5 and a
    // radius of 0.1 make it 5.1 long.
    const tvk::OpResult segment =
        tvk::geom::makeSegment(Pt3D_ToPosition(start), Pt3D_ToPosition(start + direction * (reach + radius)));
    if (!segment.ok())
        return false;
    tvk::DistanceResult d;
    if (!tvk::distance(*segment.body, *body, d).ok() || d.distance > radius)
        return false;
    Pt3D closest;
    double cu = 0.0, cv = 0.0;
    int32_t face = -1;
    // The distance query gives a point on the body but no face here, so that point is looked up
    // again. The face id goes in as -1, meaning any face, and comes back as the id of the face
    // found.
    if (GEI_ClosestPointOnBody(body, ToPt(d.onSecond), &closest, &cu, &cv, &face) == 0)
        return false;
    Pt3D at, n(0.0, 0.0, 1.0);
    // A face whose normal cannot be evaluated still counts as found; it gets the default normal.
    if (GEI_EvalFaceAtParams(body, face, cu, cv, &at, &n) == 0)
        n.Set(0.0, 0.0, 1.0);
    *point = closest;
    *normal = n;
    *u = cu;
    *v = cv;
    *id = face;
    return true;
}

}  // namespace

// Nearest point on the body, or on the faces with one id. *faceId is both input and output: -1 or
// a null pointer searches all faces, and success overwrites it with the id found. A caller that
// loops has to set it back to -1, or the next search is held to that face. The outputs are
// untouched when the answer is 0.
int16_t GEI_ClosestPointOnBody(const tvk::BodyPtr& body, const Pt3D& point, Pt3D* closest, double* u,
                               double* v, int32_t* faceId) {
    if (!body || body->faceCount() == 0)
        return 0;
    std::vector<int> faces;
    if (faceId != nullptr && *faceId != -1) {
        for (int f = 0; f < body->faceCount(); ++f) {
            if (body->faceId(f) == *faceId)
                faces.push_back(f);
        }
        // An empty list is what the search below gets when no id was asked for, so an id without
        // faces has to stop here instead of searching the whole body.
        if (faces.empty())
            return 0;
    }
    tvk::ClosestPoint best;
    if (!tvk::closestPointOnFaces(*body, Pt3D_ToPosition(point), faces, best).ok())
        return 0;
    if (closest != nullptr)
        *closest = ToPt(best.point);
    if (u != nullptr)
        *u = best.u;
    if (v != nullptr)
        *v = best.v;
    if (faceId != nullptr)
        *faceId = best.faceId;
    return 1;
}

bool GEI_BodyWithinReach(const tvk::BodyPtr& body, const Pt3D& point, double reach) {
    return body && tvk::facesWithinReach(*body, tvk::Point3{point.x, point.y, point.z}, reach);
}

int16_t GEI_ClosestPoint(const EntData* entity, const Pt3D& point, Pt3D* closest, double* u, double* v,
                         int32_t* faceId) {
    const KernelObject object = GEI_GetBody(entity);
    // A single face or edge as the entity's kernel object answers 0; a whole body is needed.
    if (!object.IsBody())
        return 0;
    return GEI_ClosestPointOnBody(object.body, point, closest, u, v, faceId);
}

// Answers 0 for no hit, 1 for a hit and 2 for a hit on a straight edge. The normal is set to (0,
// 0, 1) before anything can fail, while the other outputs are written on a hit. `id` is an output
// in the first three modes but names the face to test in mode 3 and GEI_RAY_FIRST_ON_FACE.
int16_t GEI_RayPick(const EntData* entity, int mode, const Pt3D& direction, const Pt3D& start,
                    double edgeTolerance, Pt3D points[2], Pt3D* normal, double* u, double* v, int32_t* id) {
    if (normal != nullptr)
        normal->Set(0.0, 0.0, 1.0);
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return 0;
    const tvk::Body& body = *object.body;
    Pt3D dir = direction;
    // A direction of no length cannot be picked along. The unit length matters to NearestWithin,
    // which measures its reach with it.
    if (!dir.Normalize())
        return 0;
    switch (mode) {
        case GEI_RAY_FIRST_FACE:
        case GEI_RAY_FACE_WITHIN: {
            const std::vector<tvk::RayHit> hits = FaceHits(object.body, start, dir);
            if (hits.empty()) {
                // The tolerance serves as the radius around the ray, and just when the ray itself
                // met no face.
                if (mode != GEI_RAY_FACE_WITHIN)
                    return 0;
                Pt3D point, n(0.0, 0.0, 1.0);
                double hu = 0.0, hv = 0.0;
                int32_t face = -1;
                if (!NearestWithin(object.body, start, dir, edgeTolerance, &point, &n, &hu, &hv, &face))
                    return 0;
                if (points != nullptr)
                    points[0] = point;
                if (normal != nullptr)
                    *normal = n;
                if (u != nullptr)
                    *u = hu;
                if (v != nullptr)
                    *v = hv;
                if (id != nullptr)
                    *id = face;
                return 1;
            }
            const tvk::RayHit& h = hits.front();
            if (points != nullptr)
                points[0] = ToPt(h.point);
            if (normal != nullptr)
                *normal = ToPt(h.normal);
            if (u != nullptr)
                *u = h.u;
            if (v != nullptr)
                *v = h.v;
            if (id != nullptr)
                *id = h.faceId;
            return 1;
        }
        // Edges near the ray. `normal`, `u` and `v` are not set from the hit, so the normal keeps
        // its default.
        case 2: {
            std::vector<tvk::EdgeRayHit> hits;
            if (!tvk::edgesNearRay(body, Pt3D_ToPosition(start), Pt3D_ToPosition(dir), edgeTolerance, hits)
                     .ok() ||
                hits.empty())
                return 0;
            const tvk::EdgeRayHit& h = hits.front();
            if (points != nullptr)
                points[0] = ToPt(h.onEdge);
            if (id != nullptr)
                *id = h.edgeId;
            // An edge that is not straight answers 1 and fills points[0] alone.
            if (tvk::edgeCurveKind(body, h.edge) != tvk::EdgeCurveKind::straight)
                return 1;
            // The middle one of three samples goes into points[1], so `points` needs room for two.
            std::vector<tvk::Point3> samples;
            if (points != nullptr && tvk::sampleEdge(body, h.edge, 3, samples).ok())
                points[1] = ToPt(samples[1]);
            return 2;
        }
        case 3:
        case GEI_RAY_FIRST_ON_FACE: {
            if (id == nullptr)
                return 0;
            const int face = FaceOfId(body, *id);
            if (face < 0)
                return 0;
            std::vector<tvk::RayHit> hits;
            // Boundary hits stay in this list, unlike in FaceHits, so a ray through an edge of the
            // face still finds it.
            if (!tvk::rayTest(body, Pt3D_ToPosition(start), Pt3D_ToPosition(dir), kMaxRayHits, hits).ok())
                return 0;
            // The hits come nearest first.
            const tvk::RayHit* last = nullptr;
            // Mode 3 runs on to the farthest hit on the face, the other mode stops at the nearest:
            // a cylinder face met at distances 2 and 6 gives 6 in mode 3 and 2 in
            // GEI_RAY_FIRST_ON_FACE.
            for (const tvk::RayHit& h : hits) {
                if (h.face != face)
                    continue;
                last = &h;
                if (mode == GEI_RAY_FIRST_ON_FACE)
                    break;
            }
            if (last == nullptr)
                return 0;
            if (points != nullptr)
                points[0] = ToPt(last->point);
            // A hit on the boundary was listed with this face's own parameters and normal.
            if (normal != nullptr)
                *normal = ToPt(last->normal);
            if (u != nullptr)
                *u = last->u;
            if (v != nullptr)
                *v = last->v;
            return 1;
        }
        default:
            return 0;
    }
}

// Counts the ray tests built since the last clearing; picking a cached body again leaves it
// unchanged.
int64_t GEI_RayLoads() {
    return Rays().Loads();
}

// Empties both caches, which also releases the bodies they keep alive.
void GEI_ClearRayCache() {
    Rays().Clear();
    Boxes().Clear();
}

int16_t GEI_BodyBox(const EntData* entity, Pt3D* min, Pt3D* max) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody() || min == nullptr || max == nullptr)
        return 0;
    // Shares the box cache with NearestWithin. The corners are copied out, so the caller keeps
    // nothing that a later request could move.
    const tvk::Box3& box = Boxes().Of(object.body);
    if (box.empty)
        return 0;
    *min = ToPt(box.min);
    *max = ToPt(box.max);
    return 1;
}

int16_t GEI_EvalFaceAtParams(const tvk::BodyPtr& body, int32_t faceId, double u, double v, Pt3D* point,
                             Pt3D* normal) {
    if (!body)
        return 0;
    const int face = FaceOfId(*body, faceId);
    if (face < 0)
        return 0;
    if (u > 1000.0 && v > 1000.0) {
        double umin, umax, vmin, vmax;
        // Without the face's parameter box the values are used as they stand.
        if (tvk::faceParamRange(*body, face, umin, umax, vmin, vmax).ok()) {
            // What lies above 1000 is a fraction of the face's range: with a range of 2 to 6, u =
            // 1000.25 becomes 2 + 0.25 * 4 = 3.
            u = umin + (u - 1000.0) * (umax - umin);
            v = vmin + (v - 1000.0) * (vmax - vmin);
        }
    }
    tvk::Point3 p, n;
    if (!tvk::evalFace(*body, face, u, v, p, n).ok())
        return 0;
    if (point != nullptr)
        *point = ToPt(p);
    if (normal != nullptr)
        *normal = ToPt(n);
    return 1;
}

int16_t GEI_EvalFaceByIdAt(const EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                           Pt3D* normal) {
    const KernelObject object = GEI_GetBody(entity);
    // Any kernel object will do here, not just a whole body: the id is looked for among all faces
    // of the body it belongs to.
    return object ? GEI_EvalFaceAtParams(object.body, faceId, u, v, point, normal) : 0;
}

int16_t GEI_EvalFaceByIdRelative(const EntData* entity, int32_t faceId, double u, double v, Pt3D* point,
                                 Pt3D* normal) {
    // Fractions outside the box (or not numbers) would evaluate the surface
    // beyond the face's trim.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0))
        return 0;
    return GEI_EvalFaceByIdAt(entity, faceId, 1000.0 + u, 1000.0 + v, point, normal);
}

int16_t GEI_FaceParamsAtPoint(EntData* entity, int32_t faceId, const Pt3D& point, double* u, double* v) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    const int face = FaceOfId(*object.body, faceId);
    if (face < 0)
        return 0;
    tvk::ClosestPoint best;
    // Searches this one face, given by its position and not its id. The point need not lie on the
    // face; the parameters are those of the nearest point on it.
    const tvk::Outcome outcome = tvk::closestPointOnFaces(*object.body, Pt3D_ToPosition(point), face, best);
    if (!outcome.ok()) {
        // Other queries here answer a failed kernel call with a plain 0; this one also reports it.
        // An unknown face id, above, is not reported.
        GEI_ReportError(outcome, nullptr, nullptr);
        return 0;
    }
    if (u != nullptr)
        *u = best.u;
    if (v != nullptr)
        *v = best.v;
    return 1;
}

int16_t GEI_GetArcEdgeById(const EntData* entity, int32_t edgeId, Pt3D* centre, double* radius, double* sweep,
                           Pt3D* normal) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    const KernelObject edge = GEI_FindEdgeById(object.body, edgeId, false);
    if (!edge)
        return 0;
    // The body's placement is part of its geometry: the circle comes out in world space.
    return GEI_GetCircleData(edge, nullptr, centre, radius, sweep, normal);
}

int16_t GEI_GetVertexPositions(const EntData* entity, Pt3D* out, int capacity, int* count) {
    if (count != nullptr)
        *count = 0;
    const KernelObject object = GEI_GetBody(entity);
    if (!object)
        return 0;
    // A negative capacity counts as 0. With 8 vertices and room for 5, five are written and the
    // answer is still 1, so size the array by vertexCount() first, as GEI_PickBody does.
    const int n = std::min(object.body->vertexCount(), std::max(capacity, 0));
    for (int i = 0; i < n && out != nullptr; ++i)
        out[i] = ToPt(object.body->vertexPoint(i));
    // Without an array the count is 0, not the number of vertices.
    if (count != nullptr)
        *count = out != nullptr ? n : 0;
    return 1;
}

// Tries the vertices first and then the faces, as the request's kinds allow; a vertex hit ends the
// pick, so a face under it is not reported. Kind 0x20 takes part in both steps, 0x01 in the first
// alone, 0x04 and 0x08 in the second.
int16_t GEI_PickBody(EntData* entity, PickRequest* request, const double rect[4], PickResult* hit, double) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody() || entity == nullptr)
        return 0;
    HitTestPort& picks = hittest_Port();
    const uint32_t kinds = picks.PickRequestKinds(request);
    if ((kinds & (0x01 | 0x20)) != 0) {
        // The vertices go through the selection's point hit test in storage of their
        // own; the entity's definition points are not touched.
        std::vector<Pt3D> vertices(static_cast<size_t>(object.body->vertexCount()));
        int count = 0;
        GEI_GetVertexPositions(entity, vertices.data(), static_cast<int>(vertices.size()), &count);
        if (count > 0 && picks.Selection_HitTestPoints(*entity, vertices.data(), count, request, hit,
                                                       const_cast<double*>(rect)) != 0) {
            picks.Selection_SetHitKind(hit, 4);
            return 1;
        }
    }
    // The face step needs the rectangle for its ray, so without one the pick ends here.
    if ((kinds & (0x04 | 0x08 | 0x20)) == 0 || rect == nullptr)
        return 0;
    Pt3D eye, reference, centre;
    double depth = 0.0;
    // Faces are tested with one ray through the middle of the rectangle, not over its area:
    // corners (10, 20) and (14, 26) give (12, 23).
    const Pt3D viewCentre(0.5 * (rect[0] + rect[2]), 0.5 * (rect[1] + rect[3]), 0.0);
    EntServices& services = ent_Services();
    if (!services.CurrentViewCamera(&eye, &reference, &depth) || !services.ViewToWorld(viewCentre, &centre))
        return 0;
    Pt3D direction = reference - eye;
    if (!direction.Normalize())
        return 0;
    // The start is set back by 100 depths against the viewing direction, so that nearest first
    // means nearest to the viewer; a depth of 2 puts it 200 units back.
    const Pt3D start = centre - direction * (100.0 * depth);
    const std::vector<tvk::RayHit> hits = FaceHits(object.body, start, direction);
    if (hits.empty())
        return 0;
    std::vector<Pt3D> points;
    std::vector<int32_t> ids;
    // Every hit gives an id, but the points stop at GEI_MAX_PICK_POINTS. Point i belongs to id i,
    // and there may be more ids than points, which is why both counts are passed.
    for (const tvk::RayHit& h : hits) {
        ids.push_back(h.faceId);
        if (static_cast<int>(points.size()) < GEI_MAX_PICK_POINTS)
            points.push_back(ToPt(h.point));
    }
    // The parameters are those of the nearest hit. Both arrays are locals and end with this call.
    picks.Selection_StoreFaceHits(hit, *entity, hits.front().u, hits.front().v, points.data(),
                                  static_cast<int>(points.size()), ids.data(), static_cast<int>(ids.size()));
    return 1;
}
