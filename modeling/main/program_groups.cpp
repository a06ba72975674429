// Wires the group entity (see program_groups.h).
#include "modeling/main/program_groups.h"

#include <memory>

#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/groups/group_menu.h"
#include "modeling/files/doc_factory.h"
#include "modeling/shell/app_menu.h"

namespace {

DocEntityKind g_docBefore;

void RunGroupMenu(int16_t, int16_t item) {
    group_MenuCommand(item);
}

std::unique_ptr<EntData> MakeGroupForDocument(int) {
    return std::make_unique<GroupClass>();
}

}  // namespace

void program_InstallGroups() {
    g_docBefore = DOC_RegisterEntityKind(ENT_GROUP, {&MakeGroupForDocument, {}});
    app_SetMenuHandler(GROUP_MENU, RunGroupMenu);
}

void program_RemoveGroups() {
    app_SetMenuHandler(GROUP_MENU, nullptr);
    DOC_RegisterEntityKind(ENT_GROUP, g_docBefore);
}
