// The "Change Layer" dialog (kelChangeLayerDlgC): one drop-down of the
// document's layer tree, indented three spaces per level, and a button that
// makes a new layer and chooses it. It only chooses: the caller decides what
// the chosen layer is for, and its variable is written only on OK.
//
// The list comes through ChangeLayerList, a narrow interface over the layer
// tree: the default lists the current document's layer table from its root
// and makes new layers under the root; the program installs the one the
// layer page of the Design Explorer answers (ChangeLayerExplorerList), so the
// dialog lists what the page lists and makes layers as the page does.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class LayerClass;

// Control ids.
inline constexpr int32_t CHANGELAYER_LIST = 101;
inline constexpr int32_t CHANGELAYER_NEW = 102;

class ChangeLayerList {
  public:
    virtual ~ChangeLayerList() = default;
    // The layer table listed (null: the list stays empty and OK does nothing).
    virtual LayerClass* Table();
    // The item under which the list starts, and the kinds it lists.
    virtual int16_t RootItem() { return 0; }
    virtual int Filter();
    // Makes a new layer under the root item: its index, or -1.
    virtual int16_t NewLayer();
};

// The list of the Design Explorer's layer page: the page's root and filter,
// new layers made under its root by the page's own new-layer step with its
// tree redrawn. The explorer is made hidden when it does not exist; without
// a page the list is empty.
class ChangeLayerExplorerList : public ChangeLayerList {
  public:
    LayerClass* Table() override;
    int16_t RootItem() override;
    int Filter() override;
    int16_t NewLayer() override;
};

// The installed list (the default when none is installed); the caller keeps
// ownership; null restores the default.
ChangeLayerList& changelayer_List();
void changelayer_SetList(ChangeLayerList* list);

class kelChangeLayerDlgC : public kelDialog {
  public:
    // The title (null: "<null>") and the caller's layer variable.
    kelChangeLayerDlgC(const char* title, int16_t* layer);
    ~kelChangeLayerDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The drop-down filled from the layer tree, the dimension layer chosen.
    void FillLayers();
    // Button 102: a new layer under the root, added at the end and chosen.
    void NewLayer();

  private:
    int16_t* layer_;
};

// Runs the dialog: 1 after OK (the chosen index in *layer), 0 after Cancel or
// for a null layer pointer (nothing shown).
int16_t ChangeLayer_Run(const char* title, int16_t* layer);
