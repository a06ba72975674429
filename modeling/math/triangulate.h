// Triangulation of a flat polygon into facet records that index its points,
// for drawing and filling polygon entities, and the facet record that facet
// meshes share with the facet queries.
//
// The polygon may run either way around and may repeat its first point at the
// end (that closing point is not a vertex of its own). Outlines joined to
// their holes by a bridge, which visit the bridge's two ends twice, are
// triangulated too. The work is done in the principal plane that best holds the
// polygon's normal, by clipping ears. Only vertices that can block an ear are
// tested, through a spatial grid, so the cost stays well below n^2 for ordinary
// outlines; it reaches n^2 for long fans (many vertices in a row facing one
// far corner), where every triangulation has n long triangles.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// One facet of a facet mesh: corner indices k1..k4 into the vertex array (k4
// is -1 for a triangle; otherwise a quadrilateral k1 k2 k3 k4), normal indices
// m1..m4 into the normal array (m4 -1 for a triangle), a word not used here,
// and the facet's screen rectangle (x min, x max, y min, y max) or null.
struct FacetRecord {
    int32_t k1;
    int32_t k2;
    int32_t k3;
    int32_t k4;
    int32_t m1;
    int32_t m2;
    int32_t m3;
    int32_t m4;
    int32_t unused;
    int16_t* rect;
};

// Answers of GEOM_TriangulatePolygon.
inline constexpr int GEOM_TRI_FAILED = 0;      // no memory or no input: outputs null and 0
inline constexpr int GEOM_TRI_COMPLETE = 1;    // every vertex used, the whole area covered
inline constexpr int GEOM_TRI_INCOMPLETE = 2;  // the facets that could be made (maybe none)

// Triangulates the polygon points[0 .. count-1] with the given normal (a zero
// normal is replaced by the points' own). Facets are (k1, k2, k3) with
// m1 = m2 = m3 = 0, k4 = m4 = -1 and no screen rectangle, wound the same way as
// the polygon. Repeated consecutive points and the closing point are left out.
// The array comes from MEM_Alloc (never null unless the answer is
// GEOM_TRI_FAILED); the caller frees it with MEM_Free. A polygon with fewer
// than three distinct points, no area, or that crosses itself so that no ear
// remains, or with coordinates that are not finite, gives GEOM_TRI_INCOMPLETE
// with the facets made so far.
int GEOM_TriangulatePolygon(const Pt3D* points, int count, const Pt3D& normal, FacetRecord** facets,
                            int* facetCount);
