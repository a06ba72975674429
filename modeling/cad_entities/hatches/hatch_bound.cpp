// The test of what can bound a hatch (see hatch.h).
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/hatches/hatch.h"

// Decides whether an entity can bound a hatch. Curves and polygons qualify directly, and a group
// qualifies through its first suitable member. Members that are groups themselves are passed over,
// so the recursion goes one level deep.
bool hatch_IsHatchable(EntData* entity) {
    if (entity == nullptr)
        return false;
    if (entity->Category() == 1 || entity->Type() == ENT_POLY)
        return true;
    if (entity->Type() != ENT_GROUP)
        return false;
    kelList members;
    if (!group_CollectMembers(entity, &members, 1, nullptr))
        return false;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* m = static_cast<EntData*>(members.GetAt(i));
        if (m != nullptr && m != entity && m->Type() != ENT_GROUP && hatch_IsHatchable(m))
            return true;
    }
    return false;
}
