// Wires the Design Explorer, Change Type, Animate and New decal ports and the tool option dialogs
// (see program_modelingdialogs.h).
#include "modeling/main/program_modelingdialogs.h"

#include <memory>

#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/dialogs/modeling/changetype/changetype_dialog.h"
#include "modeling/dialogs/modeling/decal/DecalDlg.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/options/AdvBlendOpts.h"
#include "modeling/dialogs/modeling/options/AdvSkinOpts.h"
#include "modeling/dialogs/modeling/player/DcmVcr.h"
#include "modeling/photorender/new_decal_port.h"
#include "modeling/ports/changetype_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/splits/skin_tool.h"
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

// The Blend and Chamfer tools' Advanced Blend Options: the tool's values in,
// and back after OK (the Chamfer form has no extra edge).
class ProgramBlendOptionsDialog : public BlendOptionsDialog {
  public:
    bool Run(bool chamfer, BlendOptionValues* values) override {
        if (values == nullptr)
            return false;
        kelAdvBlendOptsDlgC dialog(chamfer ? 1 : 0, 0, DLG_MODAL);
        dialog.tangentChain = values->chain;
        dialog.remoteInts = values->remoteInts;
        if (!chamfer)
            dialog.extraEdge = values->reference;
        if (dialog.DoModal() != 1)
            return false;
        values->chain = dialog.tangentChain;
        values->remoteInts = dialog.remoteInts;
        if (!chamfer)
            values->reference = dialog.extraEdge;
        return true;
    }
};

// The skin tools' Advanced Skin Options: the second method's form has no
// Closed box and hands back the closed value it was given.
class ProgramSkinOptionsDialog : public SkinOptionsDialog {
  public:
    bool Run(int16_t guideMode, SkinOptions* options) override {
        if (options == nullptr)
            return false;
        kelAdvSkinOptsDlgC dialog(guideMode != 0 ? 1 : 0, 0, DLG_MODAL);
        dialog.arcLength = options->arcLength;
        dialog.noTwist = options->noTwist;
        dialog.align = options->align;
        dialog.simplify = options->simplify;
        dialog.normals = options->optionsSwitch;
        dialog.closed = guideMode != 0 ? 0 : options->closed;
        dialog.draft = options->takeOffAngles;
        dialog.startAngle = options->startAngle;
        dialog.endAngle = options->endAngle;
        if (dialog.DoModal() != 1)
            return false;
        options->arcLength = dialog.arcLength;
        options->noTwist = dialog.noTwist;
        options->align = dialog.align;
        options->simplify = dialog.simplify;
        options->optionsSwitch = dialog.normals;
        if (guideMode == 0)
            options->closed = dialog.closed;
        options->takeOffAngles = dialog.draft;
        options->startAngle = dialog.startAngle;
        options->endAngle = dialog.endAngle;
        return true;
    }
};

// The Animate tool's dimension player: made modeless when the tool starts,
// handed every picked dimension, closed and destroyed when the tool ends
// (which stops a running animation and puts the model back).
class ProgramContoolAnimation : public ContoolAnimation {
  public:
    bool Open() override {
        if (player_ == nullptr) {
            player_ = std::make_unique<kelDcmVcrDlgC>(nullptr, 0, 0);
            player_->DoModal();
        }
        return true;
    }
    void Animate(EntData* dimension) override {
        if (player_ == nullptr)
            return;
        // A player the user closed while the tool runs comes back for the next pick.
        if (!player_->IsOpen())
            player_->DoModal();
        player_->SetDimension(dimension, true);
    }
    void Close() override {
        if (player_ == nullptr)
            return;
        player_->Close();
        player_.reset();
    }

  private:
    std::unique_ptr<kelDcmVcrDlgC> player_;
};

// The render library's New decal: the Decal dialog for the library the window shows.
class ProgramNewDecal : public NewDecalPort {
  public:
    kelRenderSpec* NewDecal(kelRenderSpecDB* library) override { return DecalDlg_NewDecal(library); }
};

ProgramBlendOptionsDialog g_blendOptions;
ProgramNewDecal g_newDecal;
ProgramSkinOptionsDialog g_skinOptions;
ProgramContoolAnimation g_animation;
// Change Layer lists what the explorer's layer page lists.
ChangeLayerExplorerList g_changeLayerList;

}  // namespace

void program_InstallModelingDialogs() {
    designexplorer_SetPort(&g_port);
    DesignExplorer_SetFeaturePageFactory(FeatureTree_MakePage);
    changetype_SetPort(&g_changeType);
    changelayer_SetList(&g_changeLayerList);
    soltool_SetBlendOptionsDialog(&g_blendOptions);
    soltool_SetSkinOptionsDialog(&g_skinOptions);
    contool_SetAnimation(&g_animation);
    renderlib_SetNewDecalPort(&g_newDecal);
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
    soltool_SetBlendOptionsDialog(nullptr);
    soltool_SetSkinOptionsDialog(nullptr);
    g_animation.Close();
    contool_SetAnimation(nullptr);
    renderlib_SetNewDecalPort(nullptr);
}
