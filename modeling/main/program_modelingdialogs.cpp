// Wires the Design Explorer and Change Type ports (see program_modelingdialogs.h).
#include "modeling/main/program_modelingdialogs.h"

#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/dialogs/modeling/changetype/changetype_dialog.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/ports/changetype_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/ui/treectl/treectl.h"

namespace {

class ProgramDesignExplorerPort : public DesignExplorerPort {
  public:
    int16_t Show(int16_t mode, int32_t page) override { return DesignExplorer_Show(mode, page); }
    void Hide(int keepOpen) override { DesignExplorer_Hide(keepOpen); }
    bool ShowLayerManager(bool show) override {
        return DesignExplorer_ShowLayerManager(show ? 1 : 0) != nullptr;
    }
    void RefreshAll() override {
        DesignExplorer_RefreshAll();
        DesignExplorer_RefreshTree(FEATURETREE_REBUILD);
    }
    void RefreshTree(int flag) override { DesignExplorer_RefreshTree(flag); }
    void UpdateTree(int flag) override { DesignExplorer_UpdateTree(flag); }
    void RefreshLayers(int force) override { DesignExplorer_RefreshLayers(force); }
    int UpdateLayer(int mask, bool rebuild) override { return DesignExplorer_UpdateLayer(mask, rebuild); }
    bool LayerPage(int16_t* root, int* mask, int16_t* selected) override {
        const kelDELayerMgrCtlPgC* page = DesignExplorer_ShowLayerManager(0);
        if (page == nullptr)
            return false;
        if (root != nullptr)
            *root = page->GetRoot();
        if (mask != nullptr)
            *mask = page->GetMask();
        if (selected != nullptr) {
            kelTreeControl* tree = page->GetTreeControl();
            const kelTreeItem* row = tree != nullptr ? tree->GetSelection() : nullptr;
            *selected = row != nullptr ? static_cast<int16_t>(row->GetData()) : 0;
        }
        return true;
    }
    int16_t NewLayer(int16_t parent) override {
        kelDELayerMgrCtlPgC* page = DesignExplorer_ShowLayerManager(0);
        int16_t id = -1;
        if (page == nullptr || !LayerTree_NewLayer(page->GetTreeControl(), parent, nullptr, true, &id))
            return -1;
        return id;
    }
    bool Exists() const override { return true; }
};

ProgramDesignExplorerPort g_port;

class ProgramChangeTypePort : public ChangeTypePort {
  public:
    bool Has() const override { return true; }
    void Run() override { ChangeType_Run(); }
    int16_t ExplodeToLineList(EntData* entity, EntListClass* list) override {
        return ChangeType_ExplodeToLineList(entity, list);
    }
    int16_t TextOutline(EntData* text, int16_t lines, kelList* list) override {
        return ChangeType_TextOutline(text, lines, list);
    }
};

ProgramChangeTypePort g_changeType;
// Change Layer lists what the explorer's layer page lists.
ChangeLayerExplorerList g_changeLayerList;

}  // namespace

void program_InstallModelingDialogs() {
    designexplorer_SetPort(&g_port);
    DesignExplorer_SetFeaturePageFactory(FeatureTree_MakePage);
    changetype_SetPort(&g_changeType);
    changelayer_SetList(&g_changeLayerList);
    toolwin_Register(
        TOOLWIN_DESIGN_EXPLORER, [](int16_t code) { DesignExplorer_Show(code, 0); },
        [] { DesignExplorer_Hide(0); });
}

void program_RemoveModelingDialogs() {
    // A window made hidden by an entity popup's layer submenu goes with the
    // wiring, not after the toolkit it lives in.
    DesignExplorer_Show(0, 0);
    toolwin_Unregister(TOOLWIN_DESIGN_EXPLORER);
    DesignExplorer_SetFeaturePageFactory(nullptr);
    designexplorer_SetPort(nullptr);
    changetype_SetPort(nullptr);
    changelayer_SetList(nullptr);
}
