// Corner features and single-face rounds: the corner chamfer, the corner round, the round
// of one face's edges and the round of one edge found again by its faces (see edge_blends.h).
#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/mesh/facet_body.h"

namespace {

tvk::Point3 Sub(const tvk::Point3& a, const tvk::Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

tvk::Point3 Cross(const tvk::Point3& a, const tvk::Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const tvk::Point3& a, const tvk::Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

tvk::Outcome Failed(uint32_t text, const char* fallback) {
    return GEI_TextRefusal(tvk::Code::failed, text, fallback);
}

void Report(const tvk::Outcome& outcome, EntData* entity) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, entity, nullptr);
}

// Rounds the edges with one radius and hands the result over; reports a failure with the
// feature.
int16_t RoundAndHandOver(EntData* feature, const tvk::BodyPtr& body, const EdgeSet& edges, double radius) {
    const tvk::OpResult r = tvk::filletEdges(*body, std::span<const int>(edges), radius);
    if (!r.ok()) {
        Report(r.outcome, feature);
        return 0;
    }
    return GEI_HandOver(feature, r.body);
}

// The cap points in turn around their centre, seen from the corner, so that the cap
// polygon does not cross itself.
void OrderAroundCentre(const tvk::Point3& corner, std::vector<tvk::Point3>* cap) {
    tvk::Point3 c;
    for (const tvk::Point3& p : *cap)
        c = {c.x + p.x, c.y + p.y, c.z + p.z};
    const double n = static_cast<double>(cap->size());
    c = {c.x / n, c.y / n, c.z / n};
    const tvk::Point3 axis = Sub(c, corner);
    const tvk::Point3 u = Sub(cap->front(), c);
    const tvk::Point3 v = Cross(axis, u);
    std::vector<std::pair<double, tvk::Point3>> byAngle;
    for (const tvk::Point3& p : *cap) {
        const tvk::Point3 d = Sub(p, c);
        byAngle.push_back({std::atan2(Dot(d, v), Dot(d, u)), p});
    }
    std::stable_sort(byAngle.begin(), byAngle.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byAngle.size(); ++i)
        (*cap)[i] = byAngle[i].second;
}

}  // namespace

bool GEI_PointAtEdgeLength(const tvk::Body& body, int edge, int vertex, double length, tvk::Point3* out) {
    tvk::Point3 p;
    if (!tvk::pointAlongEdge(body, edge, vertex, length, p).ok())
        return false;
    if (out != nullptr)
        *out = p;
    return true;
}

tvk::Outcome GEI_ApplyCornerCap(const tvk::Point3& corner, const std::vector<tvk::Point3>& cap,
                                tvk::BodyPtr* body) {
    if (cap.size() < 3)
        return Failed(6081, "The corner chamfer needs three edges meeting at the corner");
    std::vector<tvk::Point3> ring = cap;
    OrderAroundCentre(corner, &ring);
    // The corner piece: a pyramid with its apex at the corner over the cap polygon.
    std::vector<tvk::Point3> points = ring;
    points.push_back(corner);
    const int apex = static_cast<int>(ring.size());
    std::vector<std::array<int32_t, 3>> triangles;
    for (int i = 0; i < apex; ++i)
        triangles.push_back({apex, (i + 1) % apex, i});
    for (int i = 1; i + 1 < apex; ++i)
        triangles.push_back({0, i, i + 1});
    tvk::SewStats stats;
    tvk::OpResult piece = tvk::sewTriangles(points, triangles, &stats);
    if (!piece.ok())
        return piece.outcome;
    if (piece.body->kind() != tvk::BodyKind::solid)
        return Failed(6082, "The corner chamfer's cap does not close the corner");
    if (stats.volume < 0.0) {
        piece = tvk::reverseBody(*piece.body);
        if (!piece.ok())
            return piece.outcome;
    }
    // Where the material lies inside the pyramid the corner is convex and is cut off;
    // otherwise the corner is concave and the pyramid fills it.
    tvk::Point3 inside = corner;
    for (const tvk::Point3& p : ring)
        inside = {inside.x + p.x, inside.y + p.y, inside.z + p.z};
    const double n = static_cast<double>(ring.size() + 1);
    inside = {inside.x / n, inside.y / n, inside.z / n};
    const bool convex = tvk::classifyPoint(**body, inside) == tvk::Containment::inside;
    const tvk::OpResult r = convex ? tvk::subtract(**body, *piece.body) : tvk::unite(**body, *piece.body);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

int16_t GEI_ChamferCorner(EntData* feature, tvk::BodyPtr* body) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr || body == nullptr || !*body)
        return 0;
    const double distance = kf->FeatureFieldRefs().D1;
    EdgeSet edges;
    double unused = 0.0;
    if (GEI_CollectRecordEdges(feature, **body, &edges, &unused) == 0)
        return 0;
    const int corner = GEI_MarkSharedVertices(distance, **body, edges, 1.0, nullptr);
    if (corner < 0)
        return 0;
    if (!GEI_BlendParents(feature, nullptr, nullptr))
        return 0;
    const tvk::Point3 k = (*body)->vertexPoint(corner);
    // One cap point per edge that ends at the corner; an edge elsewhere adds none.
    std::vector<tvk::Point3> cap;
    for (int e : edges) {
        const std::array<int, 2> ends = (*body)->edgeVertices(e);
        if (ends[0] != corner && ends[1] != corner)
            continue;
        tvk::Point3 p;
        if (!GEI_PointAtEdgeLength(**body, e, corner, distance, &p)) {
            Report(Failed(6083, "The chamfer distance is longer than an edge at the corner"), nullptr);
            return 0;
        }
        cap.push_back(p);
    }
    tvk::BodyPtr result = *body;
    const tvk::Outcome o = GEI_ApplyCornerCap(k, cap, &result);
    if (!o) {
        Report(o, nullptr);
        return 0;
    }
    *body = result;
    return 1;
}

int16_t GEI_BuildCornerRound(EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    EntData* input = nullptr;
    if (kf == nullptr || !GEI_BlendParents(feature, &input, nullptr))
        return 0;
    GEI_BeginKernelOperation();
    tvk::BodyPtr body;
    if (!GEI_WorkingBody(input, &body))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    EdgeSet edges;
    double unused = 0.0;
    // The kernel rounds the corner where the edges meet by itself; the bulge (value2) has
    // no form there.
    if (GEI_CollectRecordEdges(feature, *body, &edges, &unused) == 0 ||
        GEI_MarkSharedVertices(f.D1, *body, edges, f.D2, nullptr) < 0) {
        Report(Failed(6084, "The rounded edges do not meet at a corner"), feature);
        return 0;
    }
    return RoundAndHandOver(feature, body, edges, f.D1);
}

int16_t GEI_RoundFaceEdges(EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    EntData* input = nullptr;
    if (kf == nullptr || !GEI_BlendParents(feature, &input, nullptr))
        return 0;
    GEI_BeginKernelOperation();
    tvk::BodyPtr body;
    if (!GEI_WorkingBody(input, &body))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const int face = body->findFace(f.RefFace1);
    if (face < 0)
        return 0;
    EdgeSet edges;
    for (int e : body->faceEdges(face))
        if (GEI_IsTangentEdge(KernelObject::OfEdge(body, e)) == 0)
            edges.push_back(e);
    if (edges.empty())
        return 0;
    return RoundAndHandOver(feature, body, edges, f.D1);
}

int GEI_ResolveEdgeByFaces(EntData* feature, EntData* input, const tvk::Body& body, int edge) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    if (kf == nullptr)
        return -1;
    const FeatureFields f = kf->FeatureFieldRefs();
    const int32_t want1 = static_cast<int32_t>(f.D6);
    const int32_t want2 = static_cast<int32_t>(f.D7);
    const tvk::BodyPtr shared = body.shared_from_this();
    auto joins = [&](int e) {
        int32_t a = -1, b = -1;
        return GEI_GetFaceIdsOfEdge(KernelObject::OfEdge(shared, e), &a, &b) == 1 && a == want1 && b == want2;
    };
    if (edge >= 0 && edge < body.edgeCount() && joins(edge))
        return edge;
    int kept = -1;
    int matches = 0;
    for (int e = 0; e < body.edgeCount(); ++e) {
        if (joins(e)) {
            kept = e;
            ++matches;
        }
    }
    if (input != nullptr && kept >= 0) {
        GEI_HighlightSubEntity(body.edgeId(kept), input, 1);
        GEI_HighlightSubEntity(want1, input, 1);
        GEI_HighlightSubEntity(want2, input, 1);
    }
    return matches == 1 ? kept : -1;
}

int16_t GEI_BuildSingleEdgeRound(EntData* feature) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    EntData* input = nullptr;
    if (kf == nullptr || !GEI_BlendParents(feature, &input, nullptr))
        return 0;
    GEI_BeginKernelOperation();
    tvk::BodyPtr body;
    if (!GEI_WorkingBody(input, &body))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const int stored = body->findEdge(static_cast<tvk::Id>(f.D5));
    const int edge = GEI_ResolveEdgeByFaces(feature, input, *body, stored);
    if (edge < 0)
        return 0;
    EdgeSet edges;
    GEI_AddEdgeOrChain(*body, edge, f.S1 != 0, &edges);
    return RoundAndHandOver(feature, body, edges, f.D1);
}
