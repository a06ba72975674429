// Facet outlines, normal arrows and the facet pick ray (see facelist_display.h).
#include "modeling/cad_entities/entity/facelist_display.h"

#include <algorithm>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/math/raytri.h"

namespace {

// The facet test answers at most this many faces.
constexpr size_t kFacetFaces = 98;

Pt3D ToPt(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

}  // namespace

void facelist_DrawOutlines(const FaceListClass* faces, const LineFont& pen) {
    if (faces == nullptr)
        return;
    EntServices& s = ent_Services();
    // Faces are walked by position, since two faces may share an id and a lookup by id would reach
    // only the first of them.
    for (int32_t f = 0; f < faces->GetCount(); ++f) {
        const DPt3D* v = faces->GetVerticesAt(f);
        const FacetRec* facets = faces->GetFacetsAt(f);
        const int32_t n = faces->GetVertexCountAt(f);
        if (v == nullptr || facets == nullptr)
            continue;
        for (int32_t k = 0; k < faces->GetFacetCountAt(f); ++k) {
            const FacetRec& r = facets[k];
            const int32_t corners[4] = {r.point0, r.point1, r.point2, r.point3};
            // Only -1 marks a triangle. Any other negative fourth corner, say -2, counts as a
            // quadrilateral and then fails the range test below, so the facet is dropped.
            const int count = r.point3 == -1 ? 3 : 4;
            Pt3D outline[5];
            bool fits = true;
            // AddFacet stores indices as given, so they are checked here before use; one bad
            // corner drops the whole outline.
            for (int c = 0; c < count; ++c) {
                if (corners[c] < 0 || corners[c] >= n) {
                    fits = false;
                    break;
                }
                outline[c] = ToPt(v[corners[c]]);
            }
            if (!fits)
                continue;
            // Repeating the first corner closes the line: a triangle sends 4 points, a
            // quadrilateral 5, which fills the array.
            outline[count] = outline[0];
            s.draw_PolyLine3D(outline, count + 1, pen);
        }
    }
}

void facelist_DrawNormals(const FaceListClass* faces, double length) {
    if (faces == nullptr)
        return;
    EntServices& s = ent_Services();
    s.gl_SetLineWidth(1);
    for (int32_t f = 0; f < faces->GetCount(); ++f) {
        const DPt3D* v = faces->GetVerticesAt(f);
        const DPt3D* normals = faces->GetNormalsAt(f);
        const FacetRec* facets = faces->GetFacetsAt(f);
        const int32_t nv = faces->GetVertexCountAt(f), nn = faces->GetNormalCountAt(f);
        // A face without normals has no arrows, though its outlines can still be drawn.
        if (v == nullptr || normals == nullptr || facets == nullptr)
            continue;
        for (int32_t k = 0; k < faces->GetFacetCountAt(f); ++k) {
            const FacetRec& r = facets[k];
            const int32_t p[4] = {r.point0, r.point1, r.point2, r.point3};
            const int32_t q[4] = {r.normal0, r.normal1, r.normal2, r.normal3};
            for (int c = 0; c < (r.point3 == -1 ? 3 : 4); ++c) {
                // Each corner is tested alone, so a bad point or normal index costs one arrow and
                // the facet's other corners keep theirs.
                if (p[c] >= 0 && p[c] < nv && q[c] >= 0 && q[c] < nn)
                    s.draw_Vector3D(ToPt(v[p[c]]), ToPt(normals[q[c]]), length);
            }
        }
    }
}

// Finds the nearest hit of each face, sorts these by distance along the ray and stores them as
// parallel arrays of points and ids. The result is left untouched whenever this answers false.
bool facelist_PickByRay(EntData& owner, const FaceListClass* faces, PickResult* hit, void* box) {
    if (faces == nullptr || faces->GetCount() == 0)
        return false;
    Pt3D origin, direction;
    bool fromEye = false;
    if (!hittest_Port().PickRay(box, &origin, &direction, &fromEye))
        return false;
    const double length = direction.Length();
    // The direction need not have length 1, but the shift below divides by its length.
    if (length == 0.0)
        return false;
    if (!fromEye) {
        // A parallel view sees what lies in front of the view plane too: the
        // ray starts behind everything the facets hold.
        Pt3D min, max;
        bool any = false;
        for (int32_t f = 0; f < faces->GetCount(); ++f) {
            const DPt3D* v = faces->GetVerticesAt(f);
            for (int32_t k = 0; v != nullptr && k < faces->GetVertexCountAt(f); ++k) {
                const Pt3D p = ToPt(v[k]);
                // The first point sets both corners of the box, so no starting value of min or max
                // can widen it.
                if (!any) {
                    min = max = p;
                    any = true;
                }
                min.Set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
                max.Set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
            }
        }
        if (!any)
            return false;
        const Pt3D centre = (min + max) * 0.5;
        // The reach is the box's whole diagonal, and the added 1 keeps it above zero when all
        // points coincide.
        const double reach = Pt3D_Distance(min, max) + 1.0;
        const double along = ((centre - origin) * direction) / (length * length);
        // Moves the origin along the ray to the point level with the box's centre, then back by
        // the reach. With origin (0,0,0), direction (0,0,2) and a box from (0,0,-3) to (0,0,5),
        // along is 0.5 and reach 9, so the factor is 0.5 - 4.5 = -4 and the ray starts at z = -8.
        origin = origin + direction * (along - reach / length);
    }
    // Here t counts multiples of the direction vector, not model units; all faces are tested with
    // the same ray, so their values compare directly.
    struct FaceHit {
        int32_t id;
        double t;
    };
    std::vector<FaceHit> found;
    for (int32_t f = 0; f < faces->GetCount(); ++f) {
        const DPt3D* v = faces->GetVerticesAt(f);
        const DPt3D* n = faces->GetNormalsAt(f);
        const FacetRec* facets = faces->GetFacetsAt(f);
        const int32_t nv = faces->GetVertexCountAt(f), nn = faces->GetNormalCountAt(f);
        if (v == nullptr || facets == nullptr)
            continue;
        // Negative means no hit so far.
        double best = -1.0;
        auto valid = [nv](int32_t i) { return i >= 0 && i < nv; };
        auto normalAt = [&](int32_t i) {
            return n != nullptr && i >= 0 && i < nn ? ToPt(n[i]) : Pt3D(0, 0, 1);
        };
        for (int32_t k = 0; k < faces->GetFacetCountAt(f); ++k) {
            const FacetRec& r = facets[k];
            if (!valid(r.point0) || !valid(r.point1) || !valid(r.point2))
                continue;
            // A quadrilateral whose fourth corner is out of range is still tested by its first
            // triangle.
            const bool quad = r.point3 != -1 && valid(r.point3);
            // A quadrilateral is split along the diagonal from corner 0 to corner 2, both halves
            // keeping its winding. For a triangle the second row is filler that the loop below
            // does not reach.
            const Pt3D tri[2][3] = {
                {ToPt(v[r.point0]), ToPt(v[r.point1]), ToPt(v[r.point2])},
                {ToPt(v[r.point2]), quad ? ToPt(v[r.point3]) : Pt3D(), ToPt(v[r.point0])}};
            const Pt3D nor[2][3] = {{normalAt(r.normal0), normalAt(r.normal1), normalAt(r.normal2)},
                                    {normalAt(r.normal2), normalAt(r.normal3), normalAt(r.normal0)}};
            for (int piece = 0; piece < (quad ? 2 : 1); ++piece) {
                const double t =
                    GEOM_RayTriangleHit(origin, direction, tri[piece], nor[piece], nullptr, nullptr);
                if (t != GEOM_NO_HIT && (best < 0.0 || t < best))
                    best = t;
            }
        }
        // Faces sharing an id each add their own entry.
        if (best >= 0.0)
            found.push_back({faces->GetFaceId(f), best});
    }
    if (found.empty())
        return false;
    // Sorting has to come before the cut, so that the farthest faces are the ones dropped.
    std::sort(found.begin(), found.end(), [](const FaceHit& a, const FaceHit& b) { return a.t < b.t; });
    if (found.size() > kFacetFaces)
        found.resize(kFacetFaces);
    std::vector<Pt3D> points;
    std::vector<int32_t> ids;
    for (const FaceHit& h : found) {
        // Uses the origin as shifted above, the one t was measured from: z = -8 with direction
        // (0,0,2) and t = 2.5 gives z = -3.
        points.push_back(origin + direction * h.t);
        ids.push_back(h.id);
    }
    hittest_Port().Selection_StoreFaceHits(hit, owner, 0.5, 0.5, points.data(),
                                           static_cast<int>(points.size()), ids.data(),
                                           static_cast<int>(ids.size()));
    return true;
}
