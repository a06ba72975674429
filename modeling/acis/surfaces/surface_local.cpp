// Knot lines into a surface entity's faces over the kernel's refinement (see
// surface_local.h).
#include "modeling/acis/surfaces/surface_local.h"

#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "platform/kernel/geometry/surface_knots.h"

// No limit on count is tested here: insertKnotLines decides, and its failed result ends the call.
// The entity is written in the last statement alone, so each earlier return leaves its body as it
// was.
int16_t GEI_SplitDomainAt(EntData* entity, int16_t count, double u, double v) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object || !object.IsBody())
        return 0;
    tvk::KnotLines lines;
    lines.spans = count;
    lines.u = u;
    lines.v = v;
    const tvk::OpResult refined = tvk::insertKnotLines(*object.body, lines);
    if (!refined.ok())
        return 0;
    return GEI_ReplaceBody(entity, acis_Follow(object, refined), false);
}
