// Wires the group entity (see program_groups.h).
#include "modeling/main/program_groups.h"

#include <memory>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_facets.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/groups/group_menu.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/files/doc_factory.h"
#include "modeling/shell/app_menu.h"

namespace {

// A hot button's click steps through the document's layers and selects the
// standard views of the current drawing window.
class ProgramHotButtonActions : public HotButtonActions {
  public:
    // With no layer table the click does nothing; the same holds for the other layer actions.
    void NextLayer() override {
        if (CurrentLayerTable != nullptr)
            layer_SelectNext(*CurrentLayerTable, LAYER_MODE_REDRAW);
    }
    void PreviousLayer() override {
        if (CurrentLayerTable != nullptr)
            layer_SelectPrevious(*CurrentLayerTable, LAYER_MODE_REDRAW);
    }
    void NamedLayer(const std::string& name) override {
        if (CurrentLayerTable == nullptr)
            return;
        // A negative id means that no layer was found, and the current layer then stays as it is.
        // Zero counts as a valid id.
        const int16_t id = CurrentLayerTable->FindByName(name.c_str(), 1, -1);
        if (id >= 0)
            CurrentLayerTable->ChangeCurrent(id, LAYER_MODE_CURRENT_ONLY);
    }
    void StandardView(int16_t code) override { view_SelectViewByCode(code); }
    void ViewCommand(int16_t command) override {
        if (gCurView != nullptr)
            gCurView->DoCommand(command);
    }
};

// hotbutton_SetActions is handed the address of this object, so it has static lifetime.
ProgramHotButtonActions g_hotButtonActions;
// The values the registrations return are kept here so that removing can put them back.
DocEntityKind g_docBefore;
DocEntityKind g_hotButtonDocBefore;
DocEntityKind g_soundDocBefore;
FacetMeshSource g_facetsBefore = nullptr;
FacetCountSource g_countBefore = nullptr;

// The menu number can be dropped because the handler is registered for GROUP_MENU alone.
void RunGroupMenu(int16_t, int16_t item) {
    group_MenuCommand(item);
}

// Like the two makers below, ignores its argument and hands a new, default-constructed entity to
// the caller, who owns it.
std::unique_ptr<EntData> MakeGroupForDocument(int) {
    return std::make_unique<GroupClass>();
}

std::unique_ptr<EntData> MakeHotButtonForDocument(int) {
    return std::make_unique<HotButtonClass>();
}

std::unique_ptr<EntData> MakeSoundForDocument(int) {
    return std::make_unique<SoundClass>();
}

}  // namespace

// Run it once before each program_RemoveGroups: a second run would overwrite the saved values with
// what its own registrations return, and the first ones would be lost.
void program_InstallGroups() {
    g_docBefore = DOC_RegisterEntityKind(ENT_GROUP, {&MakeGroupForDocument, {}});
    g_hotButtonDocBefore = DOC_RegisterEntityKind(ENT_HOTBUTTON, {&MakeHotButtonForDocument, {}});
    g_soundDocBefore = DOC_RegisterEntityKind(ENT_SOUND, {&MakeSoundForDocument, {}});
    hotbutton_SetActions(&g_hotButtonActions);
    app_SetMenuHandler(GROUP_MENU, RunGroupMenu);
    g_facetsBefore = Ent_SetFacetMeshSource(ENT_GROUP, group_FacetMesh);
    g_countBefore = Ent_SetFacetCountSource(ENT_GROUP, group_CountFacets);
}

// Goes through the installing steps backwards. Entity kinds and facet sources return to their
// saved values, while the menu handler and the hot-button actions, for which nothing was saved,
// are set to null.
void program_RemoveGroups() {
    Ent_SetFacetCountSource(ENT_GROUP, g_countBefore);
    Ent_SetFacetMeshSource(ENT_GROUP, g_facetsBefore);
    app_SetMenuHandler(GROUP_MENU, nullptr);
    hotbutton_SetActions(nullptr);
    DOC_RegisterEntityKind(ENT_SOUND, g_soundDocBefore);
    DOC_RegisterEntityKind(ENT_HOTBUTTON, g_hotButtonDocBefore);
    DOC_RegisterEntityKind(ENT_GROUP, g_docBefore);
}
