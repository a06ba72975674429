// The Layer Manager page of the Design Explorer (kelDELayerMgrCtlPgC): the
// current layer table as a tree of kelDELayerTreeItem rows, with buttons for
// a new layer, a new layer inside the selected one, and deleting the selected
// layer. The page keeps the tree in step with the table: refresh requests
// that arrive while the window is hidden or another tab is in front are only
// counted, and the page rebuilds once when it is next activated or managed.
// A rebuild keeps the selected layer and the top row, and the expanded state
// of every row travels in its layer's item flag 0x01000000, so it survives
// rebuilds and is saved with the document.
#pragma once

#include <cstdint>

#include "modeling/dialogs/modeling/DELayerRows.h"
#include "modeling/dialogs/modeling/DesignExplCtlPg.h"

class kelBitmapBtnControl;
class kelControl;
class kelTreeControl;
class kelTreeItem;

inline constexpr int32_t DELAYER_PAGE_ID = 2;
inline constexpr int32_t DELAYER_TREE = 0x20001;
inline constexpr int32_t DELAYER_NEW = 0x20002;
inline constexpr int32_t DELAYER_NEW_SUB = 0x20003;
inline constexpr int32_t DELAYER_DELETE = 0x20004;
inline constexpr int32_t DELAYER_BMP_NEW = 3071;
inline constexpr int32_t DELAYER_BMP_NEW_SUB = 3070;
inline constexpr int32_t DELAYER_BMP_DELETE = 3072;
// The kinds the page shows at first: system layers and layers.
inline constexpr int DELAYER_DEFAULT_MASK = 6;

class kelDELayerMgrCtlPgC : public kelDesignExplCtlPg {
  public:
    kelDELayerMgrCtlPgC(kelDialog* dialog, const kelRect& rect, uint32_t flags);
    ~kelDELayerMgrCtlPgC() override;

    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Notify(int32_t controlId, kelEvent* event) override;
    // The first call makes the tree and the buttons; later calls move them.
    void Layout(const kelRect& rect) override;

    int GetMask() const { return mask_; }
    int16_t GetRoot() const { return root_; }
    kelTreeControl* GetTreeControl() const { return tree_; }
    kelBitmapBtnControl* GetDeleteButton() const { return delete_; }
    // The previous mask; with rebuild the tree is rebuilt at once (forced).
    int SetMask(int mask, bool rebuild);
    // -1 (nothing changed) without a table or for an unknown layer; else the
    // previous root.
    int16_t SetRoot(int16_t id, bool rebuild);
    // The tree built again from the table, or only counted while it cannot be
    // seen (the window hidden, or another page in front without force).
    void RebuildTree(int force);
    int32_t PendingRebuilds() const { return pending_; }
    // The number of rebuilds carried out (the count of one page's life).
    int32_t RebuildCount() const { return rebuilds_; }
    // The entity counts the rows show, taken at the last rebuild.
    const LayerTree_Counts& Counts() const { return counts_; }

  private:
    // The expanded state of every row stored in its layer.
    void SaveExpandState();
    void AddChildren(kelTreeItem* row, int16_t parent);

    kelTreeControl* tree_ = nullptr;
    kelBitmapBtnControl* new_ = nullptr;
    kelBitmapBtnControl* newSub_ = nullptr;
    kelBitmapBtnControl* delete_ = nullptr;
    int mask_ = DELAYER_DEFAULT_MASK;
    int16_t root_ = 0;
    int32_t pending_ = 1;
    int32_t rebuilds_ = 0;
    LayerTree_Counts counts_;
};

// The page while a Design Explorer exists; null otherwise.
kelDELayerMgrCtlPgC* DesignExplorer_LayerPageObject();
// The tree rebuilt (force: even while another page is in front) and the
// drawing window given the focus back; nothing without the page or without a
// current drawing window.
void DesignExplorer_RefreshLayers(int force);
// SetMask of the page; the previous mask, 0 without the page.
int DesignExplorer_UpdateLayer(int mask, bool rebuild);
// The page's mask, 0 without the page.
int DesignExplorer_GetLayerMask();
// A new layer (kind of its parent, 2 at the top) with a generated name under
// the parent item's layer or else the parent id, and its row: appended under
// the parent row (expanded when asked) or as a selected top-level row. The
// new id in *newId when given. False, with the table unchanged, when the
// table refuses or the row cannot be made. Not recorded for undo.
bool LayerTree_NewLayer(kelTreeControl* tree, int16_t parentId, kelTreeItem* parentItem, bool expand,
                        int16_t* newId);
// Deletes the selected row's layer when the delete rule allows it (else a
// beep), asking first when the layer holds entities, and selects its
// neighbour afterwards.
void LayerTree_DeleteSelected(kelDialog* dialog, kelTreeControl* tree, int mask);
// The delete button enabled exactly when the item's layer may be deleted.
void LayerTree_UpdateDeleteButton(kelTreeItem* item, kelControl* button);
