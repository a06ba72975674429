// Selecting the render links of selected bodies for an export.
#include "modeling/selection/sel_renderlinks.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

bool CarriesRenderLinks(const EntData& entity) {
    const int32_t type = entity.Type();
    return type == ENT_SOLID || type == ENT_ASURF || type == ENT_SURF;
}

// Selects one linked entity unless it is selected already; the visit goes on.
int SelectLinked(EntData* other, void* argument) {
    auto* added = static_cast<std::vector<EntData*>*>(argument);
    if (other != nullptr && !other->Flags().IsSelected()) {
        selection_Port().SetEntitySelected(*other, true);
        added->push_back(other);
    }
    return 1;
}

}  // namespace

int sel_SelectRenderLinks(std::vector<EntData*>* added) {
    std::vector<EntData*> selected;
    if (ModelList == nullptr)
        return 0;
    // The bodies are taken first, so that a linked entity selected here is
    // never taken for a body whose links are visited.
    std::vector<EntData*> bodies;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            entity != nullptr && entity->Flags().IsSelected() && CarriesRenderLinks(*entity))
            bodies.push_back(entity);
    for (EntData* body : bodies) {
        for (const uint8_t type : {LINK_RENDER_PROPS, LINK_RENDER_DECAL}) {
            link_ForEachChild(body->LinkHead(), type, SelectLinked, &selected);
            link_ForEachParent(body, type, SelectLinked, &selected);
        }
    }
    if (added != nullptr)
        added->insert(added->end(), selected.begin(), selected.end());
    return static_cast<int>(selected.size());
}

void sel_UnselectAll(const std::vector<EntData*>& entities) {
    for (EntData* entity : entities)
        if (entity != nullptr)
            selection_Port().SetEntitySelected(*entity, false);
}
