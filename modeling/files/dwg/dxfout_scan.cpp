// The export scope rule and the scan for kernel bodies.
#include "modeling/files/dwg/dxfout_scan.h"

#include <unordered_set>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Decides which entities an export scope admits and notes in a flag bit whether an admitted one
// carries a kernel body. DXFOUT_ScanForBodies passes each entity of the model list to
// DXFOUT_IsExported and uses only the flags it gathers, not its answers. Groups are searched
// through their child links with the same body test.
bool IsBody(const EntData& entity) {
    const int32_t type = entity.Flags().typeCode;
    return type == ENT_SOLID || type == ENT_ASURF || type == ENT_ACURVE;
}

// A group's members are drawn through it (hidden in their own right), so the
// group carries their bodies into the export: its live members are searched,
// nested groups included.
bool GroupHoldsBody(const EntData& group) {
    // Starting with the group itself, the set ends cycles and keeps a member reached by two paths
    // from being searched twice. For a group holding a group with a solid, the inner group is
    // pushed, popped next, and its solid answers true.
    std::unordered_set<const EntData*> seen{&group};
    std::vector<const EntData*> stack{&group};
    while (!stack.empty()) {
        const EntData* g = stack.back();
        stack.pop_back();
        for (const LinkRecord* r = g->LinkHead(); r != nullptr; r = r->next) {
            const EntData* member = r->other;
            if (r->type != LINK_GROUP || r->role != LINK_ROLE_CHILD || member == nullptr ||
                member->Flags().deleteState != ENT_LIVE || !seen.insert(member).second)
                continue;
            if (IsBody(*member))
                return true;
            if (member->Flags().typeCode == ENT_GROUP)
                stack.push_back(member);
        }
    }
    return false;
}

}  // namespace

int16_t DXFOUT_IsExported(EntData* entity, int16_t scope, int16_t& flags) {
    if (entity == nullptr)
        return 0;
    const FlagData& f = entity->Flags();
    // Symbol definitions are settled before the scope test, so neither selection nor hiding
    // matters for them, and they never set the body bit.
    if (f.typeCode == ENT_SYMBOL && f.subType == 1)
        return f.deleteState == ENT_LIVE ? 1 : 0;
    const bool admitted =
        scope == 3 ? entity->IsVisible() && f.selected != 0 : f.deleteState == ENT_LIVE && f.hiddenState == 0;
    if (!admitted)
        return 0;
    if (IsBody(*entity) || (f.typeCode == ENT_GROUP && GroupHoldsBody(*entity)))
        flags = static_cast<int16_t>(flags | DXFOUT_HAS_BODIES);
    return 1;
}

int16_t DXFOUT_ScanForBodies(int16_t scope) {
    int16_t flags = 0;
    if (ModelList == nullptr)
        return flags;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            DXFOUT_IsExported(entity, scope, flags);
    return flags;
}
