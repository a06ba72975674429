// The net surface of subtype 16 (see net_surface.h).
#include "modeling/cad_entities/surfaces/geometry/net_surface.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"

namespace {

// A position without a parent gives null, which the builder below uses both to skip a parent and
// to end its search.
EntData* Parent(ASurfClass& surface, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), LINK_POLY_SURF, n, &parent) ? parent : nullptr;
}

}  // namespace

int16_t Surf_UpdateNetSurface(ASurfClass& surface) {
    if (surface.IsSubType() != SURF_POLY_NET)
        return 1;
    return Surf_BuildNetSurface(surface);
}

int16_t Surf_BuildNetSurface(ASurfClass& surface) {
    kelList first, second;
    // A gap is allowed here: with only parent 2 linked, the first family still has one curve.
    for (int n = 1; n <= 2; ++n)
        if (EntData* p = Parent(surface, n))
            first.Add(p);
    // This search stops at the first gap. With ShortParam1 other than 2 and parents 6, 7 and 9
    // linked, the family holds 6 and 7, and 9 is not reached.
    for (int n = surface.fields.ShortParam1 == 2 ? 3 : 6; EntData* p = Parent(surface, n); ++n)
        second.Add(p);
    const SurfBuildKernel& kernel = surfgeom_Kernel();
    if (first.GetCount() == 0 || second.GetCount() == 0 || kernel.net == nullptr)
        return 0;
    return kernel.net(&first, &second, surface, 1) != 0 ? 1 : 0;
}
