// Interactive hidden lines: the visible and hidden pieces of the edges of bodies as seen
// from an eye point.
//
// Views in hidden-line modes, drawing views and page output draw solids with their hidden
// edges removed or dimmed. This module works on facets, as an interactive picture must:
// each body is meshed with the picture's faceting parameters (on a private copy, so the
// body itself is never changed) and OpenCASCADE's polygonal hidden-line algorithm
// (HLRBRep_PolyAlgo) cuts every edge into visible and hidden pieces. Each piece comes back
// as a straight segment in world coordinates with the body it belongs to, the position and
// persistent id of its model edge, its visibility and the colour the edge shows. Outlines
// of curved faces (a cylinder's silhouette) have no model edge.
//
// The meshed copies are kept in a bounded cache keyed by the body's shape and the faceting
// parameters, so that redrawing the same bodies from another eye point meshes nothing
// again; entries go when their shape no longer exists or the cache is over its budget.
//
// This header carries no OpenCASCADE types.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/mesh/faceting.h"

namespace tvk {

// Where the picture is seen from: the projection looks from the eye towards the target.
//
// Visibility is decided in the parallel projection along that line, for perspective views
// too. The polygonal algorithm has a focal projector, but with it only the outlines of
// curved faces follow the perspective eye while hiding stays parallel, and the mix leaves
// spurious gaps in edges that nothing covers; the parallel projection is consistent. The
// segments' points are world points either way, so a perspective view draws them in place.
struct HlrCamera {
    Point3 eye;
    Point3 target;
};

// One body of the picture and the parameters it is meshed with.
struct HlrBody {
    BodyPtr body;
    FacetParams params;
};

// One visible or hidden piece of an edge or an outline.
struct HlrSegment {
    Point3 start;
    Point3 end;
    int body = -1;  // index into the picture's bodies
    int edge = -1;  // position of the model edge; -1 for an outline of a curved face
    int face = -1;  // for an outline, the position of its face; -1 otherwise
    Id edgeId = kNoId;
    bool visible = true;
    // The colour the edge shows (its own, else its body's); an outline takes its face's.
    std::optional<Color> color;
};

// Computes the segments of every edge and outline of the bodies, piece by piece along
// each edge. A body given twice counts once (at its first place). Seams of periodic faces
// and degenerate edges, which the program does not see, give no segment. Fails for an
// empty list, a body without faces among none with faces, an eye on the target, or when
// the algorithm fails; never throws.
Outcome computeHiddenLines(std::span<const HlrBody> bodies, const HlrCamera& camera,
                           std::vector<HlrSegment>& out);

// The cache of meshed copies: its budget in bytes (0 keeps nothing; answers the previous
// budget), what it holds now, and emptying it.
size_t setHlrCacheBudget(size_t bytes);
size_t hlrCacheBytes();
int hlrCacheEntries();
void clearHlrCache();

}  // namespace tvk
