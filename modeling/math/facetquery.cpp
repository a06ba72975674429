// Facet-mesh queries: ray casts, plane sections, segment piercing points and
// mesh-mesh crossings, with every facet index checked against its array.
#include "modeling/math/facetquery.h"

#include <cmath>
#include <new>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/bbox.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/lines.h"
#include "modeling/math/raytri.h"

namespace {

// Finds where rays, planes, segments and other meshes meet a mesh whose facet records index a
// shared vertex array. Ray and segment queries test triangles through HitTriangle, trying a
// quadrilateral's second half when the first is missed, and the mesh-mesh query runs the segment
// query for the edges of the first mesh. Facets with a corner index outside the vertex array are
// skipped. The plane and mesh-mesh queries allocate their point list and hand it to the caller.
Pt3D Widen(const Pt3D& p) {
    return p;
}
Pt3D Widen(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

bool InRange(int32_t k, int count) {
    return k >= 0 && k < count;
}

// Whether every corner index of the facet lies inside the vertex array.
bool CornersValid(const FacetRecord& f, int vertexCount) {
    if (!InRange(f.k1, vertexCount) || !InRange(f.k2, vertexCount) || !InRange(f.k3, vertexCount))
        return false;
    // A fourth index of -1 marks a triangle. Any other value must be a real vertex, or the whole
    // facet is rejected rather than treated as a triangle.
    return f.k4 == -1 || InRange(f.k4, vertexCount);
}

bool IsQuad(const FacetRecord& f) {
    return f.k4 != -1;
}

// The corners of one facet's edges, in order: three for a triangle, four for a quadrilateral.
int FacetCorners(const FacetRecord& f, int32_t corners[4]) {
    corners[0] = f.k1;
    corners[1] = f.k2;
    corners[2] = f.k3;
    corners[3] = f.k4;
    return IsQuad(f) ? 4 : 3;
}

// Tests one triangle and returns the ray parameter, or GEOM_NO_HIT. The vertex indices must have
// passed CornersValid, because they are used here unchecked; the normal indices are checked here.
template <class P>
double HitTriangle(const Pt3D& origin, const Pt3D& direction, const P* vertices, const P* normals,
                   int normalCount, int32_t a, int32_t b, int32_t c, int32_t na, int32_t nb, int32_t nc,
                   Pt3D* normal) {
    const Pt3D v[3] = {Widen(vertices[a]), Widen(vertices[b]), Widen(vertices[c])};
    Pt3D n[3];
    // Supplied normals are used only when all three indices are valid. Otherwise the triangle's
    // own normal stands at each corner, so one bad index never mixes the two kinds.
    if (normals != nullptr && InRange(na, normalCount) && InRange(nb, normalCount) &&
        InRange(nc, normalCount)) {
        n[0] = Widen(normals[na]);
        n[1] = Widen(normals[nb]);
        n[2] = Widen(normals[nc]);
    } else {
        Pt3D own;
        Pt3D_TriangleNormal(&own, v[0], v[1], v[2]);
        n[0] = n[1] = n[2] = own;
    }
    return GEOM_RayTriangleHit(origin, direction, v, n, nullptr, normal);
}

bool UnderPointer(const FacetRecord& f) {
    // A facet without a rectangle is not filtered out, whereas an unavailable pointer position
    // rejects each facet that has one.
    if (f.rect == nullptr)
        return true;
    int16_t x = 0, y = 0;
    if (!GEOM_Context().PointerPosition(&x, &y))
        return false;
    // The rectangle holds the x range first, then the y range, with both ends included.
    return x >= f.rect[0] && x <= f.rect[1] && y >= f.rect[2] && y <= f.rect[3];
}

template <class P>
bool RayFacets(const Pt3D& origin, const Pt3D& direction, int mode, const FacetRecord* facets,
               const P* vertices, int vertexCount, const P* normals, int normalCount, int facetCount,
               Pt3D* hit, Pt3D* normal) {
    if (facets == nullptr || vertices == nullptr || hit == nullptr || normal == nullptr)
        return false;
    // Hits at this parameter or beyond are ignored, because only a smaller one replaces it.
    double best = 1e12;
    bool found = false;
    for (int i = 0; i < facetCount; ++i) {
        const FacetRecord& f = facets[i];
        // This has to precede the hit test, which reads the vertices through these indices.
        if (!CornersValid(f, vertexCount))
            continue;
        if (mode == GEOM_RAY_UNDER_POINTER && !UnderPointer(f))
            continue;
        Pt3D n;
        double t = HitTriangle(origin, direction, vertices, normals, normalCount, f.k1, f.k2, f.k3, f.m1,
                               f.m2, f.m3, &n);
        // The second half runs from the third corner through the fourth to the first, so both
        // halves share the diagonal and keep the same winding. The normal indices follow the same
        // order.
        if (t < 0.0 && IsQuad(f))
            t = HitTriangle(origin, direction, vertices, normals, normalCount, f.k3, f.k4, f.k1, f.m3, f.m4,
                            f.m1, &n);
        // Hits at or behind the origin do not count. The outputs are written only for a nearer
        // hit, so without one they keep the caller's values.
        if (t > 0.0 && t < best) {
            best = t;
            Pt3D_AddScaled(t, direction, origin, hit);
            *normal = n;
            found = true;
            // A negative mode asks only whether something is hit: the first hit in array order is
            // returned, not necessarily the nearest.
            if (mode < 0)
                return true;
        }
    }
    return found;
}

// The first point where the segment pierces the mesh, for the mesh-mesh crossing.
bool FirstHit(const Pt3D& a, const Pt3D& b, const FacetRecord* facets, const DPt3D* vertices, int vertexCount,
              int facetCount, Pt3D* hit) {
    // The sentinel asks for a single hit and the capacity of 1 matches the one point behind hit.
    // The facet found is the first in array order, not the one nearest to a.
    const Pt3D seg[2] = {a, b};
    int count = GEOM_FIRST_HIT_ONLY;
    return GEOM_SegmentFacetHits(seg, facets, vertices, vertexCount, facetCount, &count, hit, 1);
}

}  // namespace

bool GEOM_RayFacets(const Pt3D& origin, const Pt3D& direction, int mode, const FacetRecord* facets,
                    const Pt3D* vertices, int vertexCount, const Pt3D* normals, int normalCount,
                    int facetCount, Pt3D* hit, Pt3D* normal) {
    return RayFacets(origin, direction, mode, facets, vertices, vertexCount, normals, normalCount, facetCount,
                     hit, normal);
}

bool GEOM_RayFacetsFloat(const Pt3D& origin, const Pt3D& direction, int mode, const FacetRecord* facets,
                         const DPt3D* vertices, int vertexCount, const DPt3D* normals, int normalCount,
                         int facetCount, Pt3D* hit, Pt3D* normal) {
    return RayFacets(origin, direction, mode, facets, vertices, vertexCount, normals, normalCount, facetCount,
                     hit, normal);
}

bool GEOM_PlaneSectionOfFacets(const FacetRecord* facets, const DPt3D* vertices, int vertexCount,
                               int facetCount, const Pt3D& planePoint, const Pt3D& planeNormal, Pt3D** out,
                               int* outCount) {
    if (out == nullptr || outCount == nullptr)
        return false;
    *out = nullptr;
    *outCount = 0;
    // Both outputs are already cleared here, so a zero normal or a failed allocation leaves a null
    // list and a count of 0.
    Pt3D unit = planeNormal;
    if (!unit.Normalize())
        return false;
    const int n = facets != nullptr && vertices != nullptr && facetCount > 0 ? facetCount : 0;
    // Two points for each facet is the most the loop stores. An empty mesh still gets room for one
    // pair, so success with no crossings is told by a count of 0, not by a null list. The caller
    // owns the buffer.
    auto* result = static_cast<Pt3D*>(MEM_Alloc(sizeof(Pt3D) * 2 * static_cast<std::size_t>(n > 0 ? n : 1)));
    if (result == nullptr)
        return false;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const FacetRecord& f = facets[i];
        if (!CornersValid(f, vertexCount))
            continue;
        int32_t k[4];
        const int corners = FacetCorners(f, k);
        Pt3D kept[4];
        int nKept = 0;
        bool lastKept = false;
        // Edge e joins corner e to the next, and the modulo closes the outline from the last
        // corner to the first.
        for (int e = 0; e < corners; ++e) {
            Pt3D x;
            if (!GEOM_SegmentPlaneIntersect(Widen(vertices[k[e]]), Widen(vertices[k[(e + 1) % corners]]),
                                            planePoint, unit, &x)) {
                lastKept = false;
                continue;
            }
            // The shared corner of two edges is one crossing, not two.
            if (lastKept && x == kept[nKept - 1]) {
                lastKept = false;
                continue;
            }
            kept[nKept++] = x;
            lastKept = true;
        }
        // The list is made of consecutive pairs, one section segment each; a facet with a single
        // crossing adds nothing.
        if (nKept >= 2) {
            result[count++] = kept[0];
            result[count++] = kept[1];
        }
    }
    *out = result;
    *outCount = count;
    return true;
}

bool GEOM_SegmentFacetHits(const Pt3D segment[2], const FacetRecord* facets, const DPt3D* vertices,
                           int vertexCount, int facetCount, int* hitCount, Pt3D* hits, int hitCapacity) {
    if (segment == nullptr || facets == nullptr || vertices == nullptr || hitCount == nullptr ||
        hits == nullptr || vertexCount <= 0)
        return false;
    // On entry *hitCount is the number of points already in hits, to which new ones are appended,
    // or the sentinel, which starts from 0 and stops after one.
    const bool firstOnly = *hitCount == GEOM_FIRST_HIT_ONLY;
    int count = firstOnly ? 0 : *hitCount;
    if (count < 0)
        return false;
    const Pt3D& S0 = segment[0];
    const Pt3D& S1 = segment[1];

    Pt3D lo, hi;
    DPt3D_BoundingBox(vertices, vertexCount, 1, 0, &lo, &hi);
    // When both ends lie beyond the same side of the box, no facet can be met. The early returns
    // leave *hitCount untouched and report whether earlier hits exist.
    if ((S0.x < lo.x && S1.x < lo.x) || (S0.y < lo.y && S1.y < lo.y) || (S0.z < lo.z && S1.z < lo.z) ||
        (S0.x > hi.x && S1.x > hi.x) || (S0.y > hi.y && S1.y > hi.y) || (S0.z > hi.z && S1.z > hi.z))
        return count >= 1;

    Pt3D d = S1 - S0;
    // The length must be taken before Normalize makes d a unit vector, because it is the upper
    // limit for t below.
    const double L = d.Length();
    if (!d.Normalize())
        return count >= 1;

    for (int i = 0; i < facetCount && count < hitCapacity; ++i) {
        const FacetRecord& f = facets[i];
        if (!CornersValid(f, vertexCount))
            continue;
        // The type is spelled out because the null normals give the template nothing to deduce it
        // from.
        double t = HitTriangle<DPt3D>(S0, d, vertices, nullptr, 0, f.k1, f.k2, f.k3, 0, 0, 0, nullptr);
        if (t == GEOM_NO_HIT && IsQuad(f))
            t = HitTriangle<DPt3D>(S0, d, vertices, nullptr, 0, f.k3, f.k4, f.k1, 0, 0, 0, nullptr);
        // With d of unit length, t is the distance from S0. A hit at S0 is left out and one at S1
        // counts, so a corner shared by two successive edges belongs to the edge that ends there.
        if (t == GEOM_NO_HIT || !(t > 0.0 && t <= L))
            continue;
        Pt3D_AddScaled(t, d, S0, &hits[count]);
        ++count;
        if (firstOnly)
            break;
    }
    *hitCount = (firstOnly && count == 0) ? GEOM_FIRST_HIT_ONLY : count;
    return count >= 1;
}

bool GEOM_FacetMeshIntersections(const FacetRecord* facetsA, const DPt3D* verticesA, int vertexCountA,
                                 int facetCountA, const FacetRecord* facetsB, const DPt3D* verticesB,
                                 int vertexCountB, int facetCountB, Pt3D** out, int* outCount) {
    if (out == nullptr || outCount == nullptr)
        return false;
    *out = nullptr;
    *outCount = 0;
    // Only the first mesh is checked here. A null second mesh makes each edge query fail, which
    // gives success with a count of 0.
    const int n = facetsA != nullptr && verticesA != nullptr && facetCountA > 0 ? facetCountA : 0;
    auto* result = static_cast<Pt3D*>(MEM_Alloc(sizeof(Pt3D) * 2 * static_cast<std::size_t>(n > 0 ? n : 1)));
    if (result == nullptr)
        return false;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const FacetRecord& f = facetsA[i];
        if (!CornersValid(f, vertexCountA))
            continue;
        int32_t k[4];
        const int corners = FacetCorners(f, k);
        Pt3D hit[2];
        int nHits = 0;
        // Stops at two hits, which also keeps the index into hit in bounds. Only the edges of A
        // are tested against the facets of B; where only an edge of B pierces A, nothing is
        // recorded.
        for (int e = 0; e < corners && nHits < 2; ++e) {
            if (FirstHit(Widen(verticesA[k[e]]), Widen(verticesA[k[(e + 1) % corners]]), facetsB, verticesB,
                         vertexCountB, facetCountB, &hit[nHits]))
                ++nHits;
        }
        // A lone hit gives no segment and is dropped, so the list stays in pairs.
        if (nHits == 2) {
            result[count++] = hit[0];
            result[count++] = hit[1];
            // Each pair also goes to the context's polyline drawing, so calling this query has an
            // effect beyond its outputs.
            GEOM_Context().draw_PolyLine3D(hit, 2, 2);
        }
    }
    *out = result;
    *outCount = count;
    return true;
}
