// The shared hit tests (see hittest.h).
#include "modeling/selection/hittest/hittest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/pick_result.h"

namespace {

// The tolerance of the point-in-triangle test in the view plane.
constexpr double kInTriangleTolerance = 1e-6;
// The face parameters of a facet hit.
constexpr double kFaceHitParameters[2] = {0.5, 0.5};

Pt3D ToPt(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The entity's definition points that exist (the count the entity reports,
// bounded by the array it holds).
int32_t DefPointCount(const EntData& entity) {
    return std::max(0, std::min(entity.NumDefPts(), entity.AllocatedPts()));
}

// Clips the segment a-b to the rectangle [x0, x1] x [y0, y1] (Liang-Barsky);
// the parameters of the piece inside go to t0 and t1.
bool ClipToRect(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1,
                double* t0, double* t1) {
    double lo = 0.0, hi = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            lo = std::max(lo, r);
        else
            hi = std::min(hi, r);
        if (lo > hi)
            return false;
    }
    *t0 = lo;
    *t1 = hi;
    return true;
}

// 2D point-in-triangle by the signs of the three edge functions, with a
// tolerance scaled to the triangle so that points on an edge count.
bool InTriangle(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0)
        return false;
    const double s = area > 0.0 ? 1.0 : -1.0;
    const double tol = -kInTriangleTolerance * std::fabs(area);
    const double e0 = s * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
    const double e1 = s * ((c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x));
    const double e2 = s * ((a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x));
    return e0 >= tol && e1 >= tol && e2 >= tol;
}

// The faces a facet test runs over: a solid's or kernel surface's own list.
const FaceListClass* FacesOf(EntData& entity) {
    const int32_t type = entity.Flags().typeCode;
    if (type == ENT_SOLID || type == ENT_ASURF)
        return static_cast<const FaceListClass*>(entity.GetFaceList());
    return nullptr;
}

}  // namespace

bool pickresult_AddHit(PickResult& result, EntData* entity, int32_t id, const Pt3D& point,
                       const double* params, uint8_t kind) {
    result.entity = entity;
    if (result.Count() < PICK_POINTS)
        result.SetPoint(result.Count(), point);
    result.kind = kind;
    result.parameters[0] = params != nullptr ? params[0] : 0.0;
    result.parameters[1] = params != nullptr ? params[1] : 0.0;
    return result.AddId(id);
}

Pt3D HitTests::ToViewPlane(const Pt3D& world) const {
    Pt3D p = world;
    view_.WorldToViewPoints(1, &p);
    return p;
}

bool HitTests::HitTestPoints(EntData& entity, const Pt3D* points, int32_t count, uint8_t kind,
                             bool keepAndCollect, const PickBox& box, PickResult& result) const {
    if (points == nullptr)
        return false;
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        const Pt3D v = ToViewPlane(points[i]);
        // Strictly inside: a point on the box's edge is not a hit.
        if (!(box.left < v.x && v.x < box.right && box.bottom < v.y && v.y < box.top))
            continue;
        if (!pickresult_AddHit(result, &entity, i, points[i], nullptr, kind))
            continue;
        any = true;
        if (!keepAndCollect)
            return true;
    }
    return any;
}

bool HitTests::HitTestEntity(EntData& entity, bool keepAndCollect, const PickBox& box,
                             PickResult& result) const {
    const int32_t n = DefPointCount(entity);
    if (n == 0)
        return false;
    return HitTestPoints(entity, entity.AccessPts(ENT_PTS_START), n, PICK_KIND_VERTEX, keepAndCollect, box,
                         result);
}

bool HitTests::HitTestDisplayPoints(EntData& entity, bool keepAndCollect, const PickBox& box,
                                    PickResult& result) const {
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(entity.NumDPoints()));
    for (int32_t i = 0; i < entity.NumDPoints(); ++i)
        points.push_back(ToPt(entity.DPoints()[i]));
    const uint8_t kind = entity.Flags().typeCode == ENT_MESH ? PICK_KIND_VERTEX : PICK_KIND_SEGMENT;
    return HitTestPoints(entity, points.data(), static_cast<int32_t>(points.size()), kind, keepAndCollect,
                         box, result);
}

bool HitTests::SegmentInBox(const Pt3D& a, const Pt3D& b, const PickBox& box, double* t) const {
    double ax = 0, ay = 0, bx = 0, by = 0;
    view_.WorldToScreenD(a.x, a.y, a.z, &ax, &ay);
    view_.WorldToScreenD(b.x, b.y, b.z, &bx, &by);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view_.ViewToScreenD(box.left, box.bottom, 0.0, &x0, &y0);
    view_.ViewToScreenD(box.right, box.top, 0.0, &x1, &y1);
    double t0 = 0, t1 = 0;
    if (!ClipToRect(ax, ay, bx, by, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                    &t0, &t1))
        return false;
    // The middle of the piece inside, as a fraction of the whole segment.
    const bool coincide = ax == bx && ay == by;
    if (t != nullptr)
        *t = coincide ? 0.0 : 0.5 * (t0 + t1);
    return true;
}

bool HitTests::HitTestSegments(EntData& entity, const Pt3D* points, int32_t count, int32_t step,
                               bool keepAndCollect, const PickBox& box, PickResult& result) const {
    if (points == nullptr || count < 2)
        return false;
    step = std::max(step, 1);
    bool any = false;
    for (int32_t i = 0; i < count - 1; i += step) {
        double t = 0.0;
        if (!SegmentInBox(points[i], points[i + 1], box, &t))
            continue;
        const Pt3D at = points[i] + (points[i + 1] - points[i]) * t;
        if (!pickresult_AddHit(result, &entity, -1, at, nullptr, PICK_KIND_SEGMENT))
            continue;
        any = true;
        if (!keepAndCollect)
            return true;
    }
    return any;
}

bool HitTests::HitTestCurve(EntData& entity, bool keepAndCollect, const PickBox& box,
                            PickResult& result) const {
    const int32_t n = DefPointCount(entity);
    if (n == 0)
        return false;
    const bool separate = entity.Flags().typeCode == ENT_LINE && entity.Flags().subType == LINE_SEGMENTS;
    return HitTestSegments(entity, entity.AccessPts(ENT_PTS_START), n, separate ? 2 : 1, keepAndCollect, box,
                           result);
}

bool HitTests::HitTestPolyline(EntData& entity, bool keepAndCollect, const PickBox& box,
                               PickResult& result) const {
    const int32_t n = entity.NumDPoints();
    const DPt3D* d = entity.DPoints();
    if (d == nullptr || n == 0)
        return false;
    std::vector<Pt3D> points;
    const int16_t layout = entity.DisplayKind();
    if (layout == DISPLAY_LAYOUT_RUNS) {
        // The counts are floats read from display data: every one is checked
        // against what is left of the array before a run is tested.
        const double runs = d[0].x;
        int32_t at = 1;
        for (int32_t r = 0; r < runs && at < n; ++r) {
            const double size = d[at].x;
            if (!(size >= 0.0) || size > n - at - 1)
                break;
            const int32_t m = static_cast<int32_t>(size);
            points.clear();
            for (int32_t i = 0; i < m; ++i)
                points.push_back(ToPt(d[at + 1 + i]));
            if (HitTestSegments(entity, points.data(), m, 1, keepAndCollect, box, result))
                return true;
            at += m + 1;
        }
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        points.push_back(ToPt(d[i]));
    return HitTestSegments(entity, points.data(), n, layout == DISPLAY_LAYOUT_PAIRS ? 2 : 1, keepAndCollect,
                           box, result);
}

bool HitTests::ProjectBoxCentre(const PickBox& box, const Pt3D& linePoint, const Pt3D& direction,
                                Pt3D* out) const {
    const Pt3D centre(0.5 * (box.left + box.right), 0.5 * (box.bottom + box.top), 0.0);
    const Pt3D world = view_.IsPerspective() ? view_.PerspectiveToWorld(centre) : view_.ViewToWorld(centre);
    const double len2 = direction * direction;
    if (out != nullptr)
        *out = len2 > 0.0 ? linePoint + direction * (((world - linePoint) * direction) / len2) : world;
    return true;
}

bool HitTests::HitTestFacets(EntData& entity, const PickBox& box, PickResult& result) const {
    // A mesh is tested as two faces of its own facets: the front (id 0) as they
    // are and the back (id 1) turned over, so that it is hit from either side.
    // They are walked in place, each vertex taken into the view plane once for
    // both, rather than through a face list copied for the test.
    auto* mesh = entity.Flags().typeCode == ENT_MESH ? dynamic_cast<MeshClass*>(&entity) : nullptr;
    const FaceListClass* faces = mesh == nullptr ? FacesOf(entity) : nullptr;
    if (mesh == nullptr && faces == nullptr)
        return false;
    const Pt3D pick(0.5 * (box.left + box.right), 0.5 * (box.bottom + box.top), 0.0);
    // The ray under the pick point: along the viewing direction, or from the
    // eye through the point in a perspective view.
    const ViewData& vd = view_.Data();
    Pt3D origin, direction;
    if (view_.IsPerspective()) {
        origin = vd.eye;
        direction = view_.PerspectiveToWorld(pick) - vd.eye;
    } else {
        origin = view_.ViewToWorld(pick);
        direction = vd.normal;
    }
    bool anyHit = false;
    auto testTriangle = [&](int32_t faceId, const Pt3D& w0, const Pt3D& w1, const Pt3D& w2, const Pt3D& v0,
                            const Pt3D& v1, const Pt3D& v2) {
        if (!InTriangle(pick, v0, v1, v2))
            return;
        const Pt3D normal = (w1 - w0) ^ (w2 - w0);
        const double n2 = normal * normal;
        if (n2 == 0.0)
            return;
        // The point of the facet's plane under the pick point. A facet seen
        // edge-on has none: its plane's point nearest the ray's origin stands in.
        Pt3D hit;
        const double along = normal * direction;
        if (std::fabs(along) > 1e-12 * std::sqrt(n2 * (direction * direction)))
            hit = origin + direction * ((normal * (w0 - origin)) / along);
        else
            hit = origin - normal * ((normal * (origin - w0)) / n2);
        anyHit = true;
        const int32_t kept = std::min(result.Count(), PICK_POINTS);
        for (int32_t i = 0; i < kept; ++i) {
            if (result.ids[static_cast<size_t>(i)] != faceId)
                continue;
            if (Pt3D_Distance(hit, vd.eye) < Pt3D_Distance(result.Point(i), vd.eye))
                result.SetPoint(i, hit);
            return;
        }
        pickresult_AddHit(result, &entity, faceId, hit, kFaceHitParameters, PICK_KIND_FACE);
    };
    // One face's facets; viewOf holds the vertices in the view plane when they
    // were taken there beforehand, else each corner is taken as it is met.
    auto walkFace = [&](int32_t faceId, const DPt3D* vertices, int32_t vertexCount, const FacetRec* facets,
                        int32_t facetCount, const Pt3D* viewOf, bool turnOver) {
        auto valid = [vertexCount](int32_t i) { return i >= 0 && i < vertexCount; };
        auto inView = [&](int32_t i, const Pt3D& world) {
            return viewOf != nullptr ? viewOf[i] : ToViewPlane(world);
        };
        for (int32_t k = 0; k < facetCount && result.Count() < FACET_HIT_LIMIT + 1; ++k) {
            FacetRec r = facets[k];
            if (turnOver)
                facet_TurnOver(r);
            // Indices come from stored facets: a facet that names a missing
            // vertex is stepped over.
            if (!valid(r.point0) || !valid(r.point1) || !valid(r.point2))
                continue;
            const Pt3D w[3] = {ToPt(vertices[r.point0]), ToPt(vertices[r.point1]), ToPt(vertices[r.point2])};
            const Pt3D v[3] = {inView(r.point0, w[0]), inView(r.point1, w[1]), inView(r.point2, w[2])};
            const bool quad = r.point3 != -1 && valid(r.point3);
            // The quick rejection tests the first three corners only, so a
            // quad's fourth corner is tested with its second triangle below.
            const Pt3D w3 = quad ? ToPt(vertices[r.point3]) : Pt3D();
            const Pt3D v3 = quad ? inView(r.point3, w3) : Pt3D();
            auto allBelow = [&](auto get) {
                return get(v[0]) < get(pick) && get(v[1]) < get(pick) && get(v[2]) < get(pick);
            };
            auto allAbove = [&](auto get) {
                return get(v[0]) > get(pick) && get(v[1]) > get(pick) && get(v[2]) > get(pick);
            };
            auto x = [](const Pt3D& p) { return p.x; };
            auto y = [](const Pt3D& p) { return p.y; };
            const bool rejected = allBelow(x) || allAbove(x) || allBelow(y) || allAbove(y);
            if (!rejected)
                testTriangle(faceId, w[0], w[1], w[2], v[0], v[1], v[2]);
            if (quad && result.Count() < FACET_HIT_LIMIT + 1)
                testTriangle(faceId, w[2], w3, w[0], v[2], v3, v[0]);
        }
    };
    if (mesh != nullptr) {
        const std::vector<DPt3D>& vertices = mesh->Vertices();
        const std::vector<FacetRec>& facets = mesh->Facets();
        std::vector<Pt3D> viewOf(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i)
            viewOf[i] = ToViewPlane(ToPt(vertices[i]));
        const auto vertexCount = static_cast<int32_t>(vertices.size());
        const auto facetCount = static_cast<int32_t>(facets.size());
        for (int32_t id = 0; id < 2 && result.Count() <= FACET_HIT_LIMIT; ++id)
            walkFace(id, vertices.data(), vertexCount, facets.data(), facetCount, viewOf.data(), id == 1);
    } else {
        for (int32_t f = 0; f < faces->GetCount() && result.Count() <= FACET_HIT_LIMIT; ++f) {
            const DPt3D* vertices = faces->GetVerticesAt(f);
            const FacetRec* facets = faces->GetFacetsAt(f);
            if (vertices == nullptr || facets == nullptr)
                continue;
            walkFace(faces->GetFaceId(f), vertices, faces->GetVertexCountAt(f), facets,
                     faces->GetFacetCountAt(f), nullptr, false);
        }
    }
    if (!anyHit)
        return false;
    // Nearest the eye first, among the hits that keep their points.
    const int32_t kept = std::min(result.Count(), PICK_POINTS);
    for (int32_t i = 0; i < kept; ++i) {
        int32_t nearest = i;
        for (int32_t j = i + 1; j < kept; ++j)
            if (Pt3D_Distance(result.Point(j), vd.eye) < Pt3D_Distance(result.Point(nearest), vd.eye))
                nearest = j;
        if (nearest == i)
            continue;
        const Pt3D swapped = result.Point(i);
        result.SetPoint(i, result.Point(nearest));
        result.SetPoint(nearest, swapped);
        std::swap(result.ids[static_cast<size_t>(i)], result.ids[static_cast<size_t>(nearest)]);
    }
    return true;
}
