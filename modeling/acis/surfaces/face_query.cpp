// Curvature, neighbour, parameter-line and trim questions on faces (see face_query.h).
#include "modeling/acis/surfaces/face_query.h"

#include <utility>
#include <vector>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "platform/kernel/bodies/face_props.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Gives null both for an entity without a body and for one whose kernel object is not a body. The
// queries below test just this one result.
tvk::BodyPtr BodyOf(const EntData* entity) {
    const KernelObject object = GEI_GetBody(entity);
    return object.IsBody() ? object.body : nullptr;
}

Pt3D ToPt(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The position of the face of the id; -1 (when allowed) names the first face.
int FaceOf(const tvk::Body& body, int32_t id, bool firstForMinusOne) {
    // On a body without faces, -1 still answers -1, which callers treat as not found like any
    // other negative position.
    if (id == -1 && firstForMinusOne)
        return body.faceCount() > 0 ? 0 : -1;
    return body.findFace(id);
}

// The parameters at fractions of the face's parameter box.
bool FromFractions(const tvk::Body& body, int face, double& u, double& v) {
    double u0, u1, v0, v1;
    if (!tvk::faceParamRange(body, face, u0, u1, v0, v1).ok())
        return false;
    // u and v come in as fractions and leave as parameters: in a range from 2 to 6, the fraction
    // 0.25 becomes 3. Fractions are not clamped, so 1.5 would give 8, outside the box. When the
    // range cannot be had, both keep their fractions.
    u = u0 + (u1 - u0) * u;
    v = v0 + (v1 - v0) * v;
    return true;
}

}  // namespace

// The curvatures array needs room for 2n values and normals, when given, for n. If both point
// arrays are passed, points is used and floats is ignored.
void GEI_CurvatureAtPoints(const EntData* entity, int n, double* curvatures, const Pt3D* points,
                           const float* floats, Pt3D* normals) {
    if ((points == nullptr && floats == nullptr) || curvatures == nullptr || n <= 0)
        return;
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return;
    // Which points have been answered is kept apart from their values, so that a
    // real curvature never reads as "not yet done".
    std::vector<bool> done(static_cast<size_t>(n), false);
    // Faces form the outer loop, so the face order decides which face serves a point that several
    // could answer. Swapping the loops would give the same answers, but the done test must stay,
    // or later faces would overwrite earlier ones.
    for (int f = 0; f < body->faceCount(); ++f) {
        for (int i = 0; i < n; ++i) {
            if (done[i])
                continue;
            const tvk::Point3 p = points != nullptr
                                      ? tvk::Point3{points[i].x, points[i].y, points[i].z}
                                      : tvk::Point3{floats[3 * i], floats[3 * i + 1], floats[3 * i + 2]};
            tvk::SurfaceCurvature c;
            if (!tvk::surfaceFootCurvature(*body, f, p, c).ok())
                continue;
            done[i] = true;
            curvatures[2 * i] = GEI_CurvatureValue(c.c1);
            curvatures[2 * i + 1] = GEI_CurvatureValue(c.c2);
            // The order of the cross product matters: d1 x d2 would point the opposite way.
            if (normals != nullptr)
                normals[i] = ToPt(c.d2) ^ ToPt(c.d1);
        }
    }
}

// Works in three passes: the facets assign each vertex to a face, the vertices of each face are
// evaluated in one kernel call, and the vertices left without a face go through the point form
// above. The curvatures array needs room for two values per vertex.
void GEI_CurvatureAtPoints(const EntData* entity, int32_t vertexCount, const DPt3D* vertices,
                           int32_t facetCount, const FacetRec* facets, double* curvatures) {
    if (vertexCount <= 0 || vertices == nullptr || curvatures == nullptr ||
        (facetCount > 0 && facets == nullptr))
        return;
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return;
    // Each vertex belongs to the face of the first facet that uses it.
    std::vector<int> faceOf(static_cast<size_t>(vertexCount), -1);
    std::vector<int32_t> knownIds;
    std::vector<int> knownFaces;
    // Remembers each id already looked up, so the body is searched once per distinct face and not
    // once per facet. The two vectors run in parallel, and an id that is not found is remembered
    // too, with its negative position.
    const auto lookup = [&](int32_t id) {
        for (size_t k = 0; k < knownIds.size(); ++k)
            if (knownIds[k] == id)
                return knownFaces[k];
        knownIds.push_back(id);
        knownFaces.push_back(body->findFace(id));
        return knownFaces.back();
    };
    for (int32_t f = 0; f < facetCount; ++f) {
        const FacetRec& r = facets[f];
        const int face = lookup(r.faceId);
        // Corner indices outside the vertex array are passed over. A vertex shared by facets of
        // two faces keeps the first face found. A facet whose face id is unknown writes a negative
        // value, which leaves the vertex open to a later facet.
        for (const int32_t v : {r.point0, r.point1, r.point2, r.point3})
            if (v >= 0 && v < vertexCount && faceOf[v] < 0)
                faceOf[v] = face;
    }
    // The vertices of one face go to the kernel together.
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(body->faceCount()));
    std::vector<Pt3D> strays;
    std::vector<int32_t> strayIndex;
    for (int32_t i = 0; i < vertexCount; ++i) {
        // Both values start at 0, so a vertex that nothing below can evaluate reads as 0 and not
        // as leftover memory.
        curvatures[2 * i] = 0.0;
        curvatures[2 * i + 1] = 0.0;
        if (faceOf[i] >= 0 && faceOf[i] < body->faceCount()) {
            members[faceOf[i]].push_back(i);
        } else {
            strays.emplace_back(vertices[i].x, vertices[i].y, vertices[i].z);
            strayIndex.push_back(i);
        }
    }
    std::vector<tvk::Point3> points;
    std::vector<double> values;
    for (size_t face = 0; face < members.size(); ++face) {
        if (members[face].empty())
            continue;
        points.clear();
        for (const int32_t i : members[face])
            points.push_back({vertices[i].x, vertices[i].y, vertices[i].z});
        values.assign(points.size() * 2, 0.0);
        // When the kernel refuses a whole face, its vertices stay at 0; they are not passed on to
        // the strays.
        if (!tvk::facePointCurvatures(*body, static_cast<int>(face), points, values.data()).ok())
            continue;
        // k counts within the face's batch while members gives the vertex's own index. If the
        // third vertex of the batch is vertex 7, values[4] and values[5] go to curvatures[14] and
        // curvatures[15].
        for (size_t k = 0; k < members[face].size(); ++k) {
            curvatures[2 * members[face][k]] = values[2 * k];
            curvatures[2 * members[face][k] + 1] = values[2 * k + 1];
        }
    }
    if (!strays.empty()) {
        // The point form leaves unanswered points as they were, so the zeros set here are what
        // such a vertex ends up with.
        values.assign(strays.size() * 2, 0.0);
        GEI_CurvatureAtPoints(entity, static_cast<int>(strays.size()), values.data(), strays.data(), nullptr,
                              nullptr);
        for (size_t k = 0; k < strays.size(); ++k) {
            double k1 = values[2 * k], k2 = values[2 * k + 1];
            // The point form keeps the order in which the kernel gives the two curvatures, so they
            // are sorted here. The comparison is signed: -2 and 5 become 5 and -2.
            if (k2 > k1)
                std::swap(k1, k2);
            curvatures[2 * strayIndex[k]] = k1;
            curvatures[2 * strayIndex[k] + 1] = k2;
        }
    }
}

int16_t GEI_FaceCurvatureAt(const EntData* entity, int32_t faceId, double uFraction, double vFraction,
                            double* first, double* second) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    // The id goes straight to findFace, so -1 does not stand for the first face as it does in
    // GEI_MakeFaceIsoline.
    const int face = body->findFace(faceId);
    if (face < 0)
        return 0;
    // The fractions are copied because FromFractions overwrites its arguments with parameters.
    double u = uFraction, v = vFraction;
    tvk::SurfaceCurvature c;
    // A face whose box or curvature the kernel cannot give still answers 1 with
    // the outputs as they were, as every evaluation inside one kernel block does.
    if (FromFractions(*body, face, u, v) && tvk::faceCurvature(*body, face, u, v, c).ok()) {
        if (first != nullptr)
            *first = GEI_CurvatureValue(c.c1);
        if (second != nullptr)
            *second = GEI_CurvatureValue(c.c2);
    }
    return 1;
}

int16_t GEI_GetFaceEdgeNeighbour(const EntData* entity, int32_t faceId, int32_t* edgeId,
                                 int32_t* neighbourFaceId) {
    if (edgeId != nullptr)
        *edgeId = 0;
    if (neighbourFaceId != nullptr)
        *neighbourFaceId = 0;
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body)
        return 0;
    const int face = body->findFace(faceId);
    if (face < 0)
        return 0;
    // The body's edge lists already leave out seams and degenerate edges.
    const std::vector<int> edges = body->faceEdges(face);
    if (edges.empty())
        return 0;
    // The edge id is written before the neighbour is looked for. On an open border the answer is
    // therefore 0 with the edge id set and the neighbour id still 0.
    if (edgeId != nullptr)
        *edgeId = static_cast<int32_t>(body->edgeId(edges.front()));
    const std::vector<int> faces = body->edgeFaces(edges.front());
    if (faces.size() < 2)
        return 0;
    // Only the first two faces of the edge are considered. When both differ from the given face,
    // the second overwrites the first. When both are the given face, the neighbour id stays 0
    // although the answer is 1.
    for (size_t k = 0; k < 2; ++k) {
        if (faces[k] != face && neighbourFaceId != nullptr)
            *neighbourFaceId = static_cast<int32_t>(body->faceId(faces[k]));
    }
    return 1;
}

int16_t GEI_MakeFaceIsoline(const EntData* entity, int32_t faceId, int16_t direction, double fraction,
                            kelList* out) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || out == nullptr)
        return 0;
    const int face = FaceOf(*body, faceId, true);
    if (face < 0)
        return 0;
    // The negation is done in int, so even the smallest int16_t value, -32768, becomes 32768
    // without overflow and is then refused. A direction of -2 is treated as 2.
    const int along = direction < 0 ? -direction : direction;
    if (along != 1 && along != 2)
        return 0;
    // Direction 1 runs along u at a fixed v; direction 2 along v at a fixed u.
    const tvk::OpResult iso = tvk::faceIsoCurve(*body, face, along == 2, fraction);
    if (!iso.ok())
        return 0;
    // A line broken by a hole comes back as several edges, and each becomes its own curve. An edge
    // that cannot be converted is skipped, so an answer of 1 does not promise that a curve was
    // added.
    for (int e = 0; e < iso.body->edgeCount(); ++e) {
        const tvk::OpResult wire = tvk::geom::edgeWire(*iso.body, e);
        EntData* curve = nullptr;
        if (!wire.ok() ||
            GEI_EdgeToCurve(KernelObject::OfBody(wire.body), nullptr, GEI_CURVE_BSPLINE, 2, &curve) == 0 ||
            curve == nullptr)
            continue;
        // A curve the list did not take has no other holder and is deleted here to avoid a leak.
        if (!out->Add(curve))
            delete curve;
    }
    return 1;
}

// The face is given by its position in the body, not by its persistent id. A null body answers 0.
int16_t GEI_PointOnFaceEdge(const tvk::BodyPtr& body, int face, double u, double v) {
    return body && tvk::pointOnFaceEdge(*body, face, u, v, GEI_ON_EDGE_TOLERANCE) ? 1 : 0;
}

int16_t GEI_IsSurfaceTrimmed(const EntData* entity, int32_t* loopCount) {
    const tvk::BodyPtr body = BodyOf(entity);
    if (!body || body->faceCount() == 0)
        return 0;
    // The loops of the first face alone: a sheet of several untrimmed faces has one
    // loop per face and is not trimmed for that.
    const int loops = tvk::faceLoopCount(*body, 0);
    // The count is written before the trim decision, so a caller gets it even when the parameter
    // range below fails and the answer is 0. Without a body or face it is left untouched.
    if (loopCount != nullptr)
        *loopCount = loops;
    if (loops > 1)
        return 1;
    double u0, u1, v0, v1;
    if (!tvk::faceParamRange(*body, 0, u0, u1, v0, v1).ok())
        return 0;
    // An untrimmed face fills its parameter box, so all four corners lie on its edges. Take a disk
    // of radius 1 on a plane, with a box from 0 to 2 both ways: it has one loop, but corner (0, 0)
    // lies about 0.414 from the circle, far beyond 0.001, so the face counts as trimmed.
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (const auto& c : corners) {
        if (GEI_PointOnFaceEdge(body, 0, c[0], c[1]) == 0)
            return 1;
    }
    return 0;
}
