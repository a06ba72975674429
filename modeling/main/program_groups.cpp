// Wires the group entity (see program_groups.h).
#include "modeling/main/program_groups.h"

#include <memory>

#include "modeling/acis/acismesh.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_facets.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/groups/group_menu.h"
#include "modeling/files/doc_factory.h"
#include "modeling/shell/app_menu.h"

namespace {

class ProgramEntApiMakers : public EntApiMakers {
  public:
    EntData* MakeGroup() override {
        kelList none;
        return group_CreateFromList(&none);
    }
};

ProgramEntApiMakers g_makers;
DocEntityKind g_docBefore;
FacetMeshSource g_facetsBefore = nullptr;
FacetCountSource g_countBefore = nullptr;

void RunGroupMenu(int16_t, int16_t item) {
    group_MenuCommand(item);
}

std::unique_ptr<EntData> MakeGroupForDocument(int) {
    return std::make_unique<GroupClass>();
}

}  // namespace

void program_InstallGroups() {
    g_docBefore = DOC_RegisterEntityKind(ENT_GROUP, {&MakeGroupForDocument, {}});
    entapi_SetMakers(&g_makers);
    app_SetMenuHandler(GROUP_MENU, RunGroupMenu);
    g_facetsBefore = Ent_SetFacetMeshSource(ENT_GROUP, group_FacetMesh);
    g_countBefore = Ent_SetFacetCountSource(ENT_GROUP, group_CountFacets);
}

void program_RemoveGroups() {
    Ent_SetFacetCountSource(ENT_GROUP, g_countBefore);
    Ent_SetFacetMeshSource(ENT_GROUP, g_facetsBefore);
    app_SetMenuHandler(GROUP_MENU, nullptr);
    entapi_SetMakers(nullptr);
    DOC_RegisterEntityKind(ENT_GROUP, g_docBefore);
}
