// The volume of an entity's kernel body, as the suites that move, copy and
// rebuild bodies compare it.
#pragma once

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"

namespace torvex::test {

// The volume of the entity's body; -1 for none.
inline double VolumeOf(const EntData* e) {
    const KernelObject o = GEI_GetBody(e);
    double v = -1;
    if (o.body)
        tvk::volume(*o.body, v);
    return v;
}

}  // namespace torvex::test
