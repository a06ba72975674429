// The surface Booleans and the joined surface (see surf_combine.h).
#include "modeling/cad_entities/surfaces/geometry/surf_combine.h"

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

// Positions count from 1. Null stands for a position without a parent, which the Boolean refuses
// and which ends the join's gathering loop.
EntData* Parent(ASurfClass& surface, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), link, n, &parent) ? parent : nullptr;
}

}  // namespace

int16_t SURF_BuildBoolean(ASurfClass& surface) {
    const int kind = surface.IsSubType();
    if (kind < SURF_BOOL_UNION || kind > SURF_BOOL_INTERSECT)
        return 0;
    EntData* first = Parent(surface, LINK_SURFACE_BOOLEAN, 1);
    EntData* second = Parent(surface, LINK_SURFACE_BOOLEAN, 2);
    // One entity linked at both positions is refused here too, before any kernel call.
    if (first == nullptr || second == nullptr || first == second)
        return 0;
    // The subtype becomes a zero-based operation code: 33 gives 0, 34 gives 1, 35 gives 2. The
    // range check above keeps it within 0 to 2, and parent order matters for 34.
    return GEI_SurfaceBoolean(first, second, static_cast<int16_t>(kind - SURF_BOOL_UNION), &surface);
}

int16_t SURF_JoinParents(ASurfClass& surface) {
    kelList parents;
    // The count of parents is not checked here, so even an empty list goes on to GEI_JoinSurfaces.
    for (int n = 1; EntData* p = Parent(surface, LINK_SURFACE_JOIN, n); ++n)
        parents.Add(p);
    const ASurfFields& f = surface.fields;
    JoinOptions options;
    options.stitchTolerance = f.Param[0];
    options.useGeometryTolerance = f.Param[1] != 0.0;
    options.geometryTolerance = f.Param[2];
    options.simplify = f.ShortParam1 != 0 ? 1 : 0;
    options.makeTolerant = f.Param[3] != 0.0 ? 1 : 0;
    return GEI_JoinSurfaces(&parents, &surface, options);
}

// Folds the closed (2) and open (1) verdicts into the builders' plain 1.
int16_t SURF_BuildJoin(ASurfClass& surface) {
    return SURF_JoinParents(surface) != 0 ? 1 : 0;
}
