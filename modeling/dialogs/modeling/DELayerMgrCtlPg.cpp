// The Layer Manager page (see DELayerMgrCtlPg.h).
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/modeling/DELayerRows.h"
#include "modeling/dialogs/modeling/DELayerTreeItem.h"
#include "modeling/dialogs/modeling/DETexts.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/display/window/window_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/treectl/treectl.h"

namespace {

kelDELayerMgrCtlPgC* g_page = nullptr;

// The strip under the tree that holds the buttons, and a button's side.
constexpr int16_t kStripHeight = 27;
constexpr int16_t kButtonSide = 24;
constexpr uint32_t kTreeStyle = 0x10000000;
constexpr uint32_t kTreeOption = 16;
// The character of Backspace.
constexpr uint8_t kBackspace = 8;

// The buttons right-aligned in the strip: new layer, new sub-layer, delete.
kelRect ButtonRect(const kelRect& page, int slot) {
    const int16_t right = static_cast<int16_t>(page.right - (2 - slot) * (kButtonSide + 2));
    const int16_t top = static_cast<int16_t>(page.bottom - kStripHeight + 2);
    return kelRect(static_cast<int16_t>(right - kButtonSide + 1), top, right,
                   static_cast<int16_t>(top + kButtonSide - 1));
}

kelRect TreeRect(const kelRect& page) {
    return kelRect(page.left, page.top, page.right, static_cast<int16_t>(page.bottom - kStripHeight));
}

int16_t RowLayer(const kelTreeItem* row) {
    return row != nullptr ? static_cast<int16_t>(row->GetData()) : -1;
}

// Stores each row's expanded state into its layer's item flag.
class SaveTreeIter : public kelTreeIter {
  public:
    explicit SaveTreeIter(LayerClass* table) : table_(table) {}
    bool Begin(int32_t, void*) override { return table_ != nullptr; }
    bool Visit(void* element, void*) override {
        auto* row = static_cast<kelTreeItem*>(element);
        const int16_t id = RowLayer(row);
        if (row != nullptr && table_->HasLayer(id) != 0)
            table_->SetFlags(id, row->IsExpanded() != 0 ? 1 : 0, LAYERTREE_EXPANDED_FLAG);
        return true;
    }

  private:
    LayerClass* table_;
};

void StyleRow(LayerClass& table, kelTreeItem* row) {
    if (RowLayer(row) == table.GetCurrentIndex())
        LayerTree_SetRowStyle(row, nullptr, nullptr);
    else
        LayerTree_SetRowStyle(nullptr, row, nullptr);
}

}  // namespace

kelDELayerMgrCtlPgC* DesignExplorer_LayerPageObject() {
    return g_page;
}

kelDELayerMgrCtlPgC::kelDELayerMgrCtlPgC(kelDialog* dialog, const kelRect& rect, uint32_t flags)
    : kelDesignExplCtlPg(dialog, DELAYER_PAGE_ID, DE_TEXT_LAYER_MANAGER, flags) {
    g_page = this;
    Layout(rect);
}

kelDELayerMgrCtlPgC::~kelDELayerMgrCtlPgC() {
    if (g_page == this)
        g_page = nullptr;
}

void kelDELayerMgrCtlPgC::Layout(const kelRect& rect) {
    kelDialog* dialog = GetDialog();
    if (dialog == nullptr || !rect.IsValid())
        return;
    if (tree_ == nullptr) {
        tree_ = new kelTreeControl(dialog, DELAYER_TREE, kTreeStyle, TreeRect(rect), 0, 0);
        tree_->SetTreeFlags(kTreeOption);
        tree_->SetCheckWidth(DELAYER_MARGIN_WIDTH);
        tree_->SetTrailerWidth(DELAYER_COLUMNS_WIDTH);
        new_ = new kelBitmapBtnControl(dialog, DELAYER_NEW, DELAYER_BMP_NEW, 0, ButtonRect(rect, 0));
        newSub_ =
            new kelBitmapBtnControl(dialog, DELAYER_NEW_SUB, DELAYER_BMP_NEW_SUB, 0, ButtonRect(rect, 1));
        delete_ = new kelBitmapBtnControl(dialog, DELAYER_DELETE, DELAYER_BMP_DELETE, 0, ButtonRect(rect, 2));
        new_->SetHelpText(IString_Text(DE_TEXT_NEW).c_str(), 0);
        newSub_->SetHelpText(IString_Text(DE_TEXT_NEW_SUB).c_str(), 0);
        delete_->SetHelpText(IString_Text(DE_TEXT_DELETE).c_str(), 0);
        for (kelControl* control : {static_cast<kelControl*>(tree_), static_cast<kelControl*>(new_),
                                    static_cast<kelControl*>(newSub_), static_cast<kelControl*>(delete_)})
            AddControl(control, IsActive());
        return;
    }
    tree_->SetRect(TreeRect(rect), 0, 1);
    new_->SetRect(ButtonRect(rect, 0), 0, 1);
    newSub_->SetRect(ButtonRect(rect, 1), 0, 1);
    delete_->SetRect(ButtonRect(rect, 2), 0, 1);
}

void kelDELayerMgrCtlPgC::Activate(bool active, bool setFocus) {
    kelCtlPage::Activate(active, setFocus);
    if (active)
        RebuildTree(0);
}

void kelDELayerMgrCtlPgC::Manage() {
    kelCtlPage::Manage();
    if (IsActive() && pending_ != 0)
        RebuildTree(0);
}

void kelDELayerMgrCtlPgC::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    kelDialog* dialog = GetDialog();
    switch (controlId) {
        case DELAYER_TREE:
            if (event->group == KEL_GROUP_TREE && event->code == KEL_TREE_SELCHANGE) {
                LayerTree_UpdateDeleteButton(tree_ != nullptr ? tree_->GetSelection() : nullptr, delete_);
            } else if (event->group == KEL_GROUP_RAW && event->code == KEL_RAW_KEYDOWN) {
                if (event->key == kBackspace)
                    LayerTree_DeleteSelected(dialog, tree_, mask_);
                event->result = 1;
            }
            return;
        case DELAYER_NEW:
        case DELAYER_NEW_SUB:
            if (kel_ButtonPushed(event, controlId, controlId)) {
                kelTreeItem* parent =
                    controlId == DELAYER_NEW_SUB && tree_ != nullptr ? tree_->GetSelection() : nullptr;
                if (LayerTree_NewLayer(tree_, root_, parent, true, nullptr)) {
                    tree_->UpdateScrollBars(true);
                    tree_->Redraw(true);
                    tree_->SetFocus(1);
                }
                event->result = 1;
            }
            return;
        case DELAYER_DELETE:
            if (kel_ButtonPushed(event, controlId, controlId)) {
                LayerTree_DeleteSelected(dialog, tree_, mask_);
                event->result = 1;
            }
            return;
        default:
            kelCtlPage::Notify(controlId, event);
            return;
    }
}

int kelDELayerMgrCtlPgC::SetMask(int mask, bool rebuild) {
    const int previous = mask_;
    mask_ = mask;
    if (rebuild)
        RebuildTree(1);
    return previous;
}

int16_t kelDELayerMgrCtlPgC::SetRoot(int16_t id, bool rebuild) {
    if (CurrentLayerTable == nullptr || CurrentLayerTable->HasLayer(id) == 0)
        return -1;
    const int16_t previous = root_;
    root_ = id;
    if (rebuild)
        RebuildTree(1);
    return previous;
}

void kelDELayerMgrCtlPgC::SaveExpandState() {
    SaveTreeIter iter(CurrentLayerTable);
    tree_->GetTreeData()->ForEach(iter, nullptr, true, true);
}

void kelDELayerMgrCtlPgC::AddChildren(kelTreeItem* row, int16_t parent) {
    LayerClass& table = *CurrentLayerTable;
    for (int16_t id = table.GetFirst(mask_, 0, parent); id != -1; id = table.GetNext(id, mask_, 0, parent)) {
        kelTreeItem* child = row->AddChild(new kelDELayerTreeItem(id), true);
        if (child == nullptr)
            continue;
        StyleRow(table, child);
        AddChildren(child, id);
    }
    if (row->GetChildren(nullptr) != nullptr && table.TestFlags(parent, LAYERTREE_EXPANDED_FLAG) != 0)
        row->SetExpanded(1, false, nullptr);
}

void kelDELayerMgrCtlPgC::RebuildTree(int force) {
    if (tree_ == nullptr)
        return;
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr) {
        tree_->DeleteAllItems();
        return;
    }
    if (DesignExplorer_Show(-3, 0) != 1 || (!IsActive() && force == 0)) {
        ++pending_;
        return;
    }
    const int16_t first = table->GetFirst(mask_, 0, root_);
    const int16_t selected = RowLayer(tree_->GetSelection());
    const int16_t top = RowLayer(tree_->GetTopItem(false));
    SaveExpandState();
    counts_.Compute(*table, ModelList);
    tree_->DeleteAllItems();
    if (mask_ != 0) {
        for (int16_t id = first; id != -1; id = table->GetNext(id, mask_, 0, root_)) {
            kelTreeItem* row = tree_->AddItem(new kelDELayerTreeItem(id), true);
            if (row == nullptr)
                continue;
            StyleRow(*table, row);
            AddChildren(row, id);
        }
    }
    if (selected == -1 || !tree_->SelectItemByData(static_cast<uintptr_t>(selected), true))
        if (first != -1)
            tree_->SelectItemByData(static_cast<uintptr_t>(first), true);
    if (top == -1 || !tree_->ScrollItemToTopByData(static_cast<uintptr_t>(top)))
        if (kelTreeItem* now = tree_->GetSelection())
            tree_->ScrollItemToTop(now);
    LayerTree_UpdateDeleteButton(tree_->GetSelection(), delete_);
    tree_->UpdateScrollBars(true);
    tree_->Redraw(true);
    pending_ = 0;
    ++rebuilds_;
}

// ---- free functions ----

void DesignExplorer_RefreshLayers(int force) {
    const int16_t window = globals != nullptr ? globals->CurDrawWindow : -1;
    if (g_page == nullptr || window == -1)
        return;
    g_page->RebuildTree(force);
    win_ActivateWindow(window, 0);
}

int DesignExplorer_UpdateLayer(int mask, bool rebuild) {
    return g_page != nullptr ? g_page->SetMask(mask, rebuild) : 0;
}

int DesignExplorer_GetLayerMask() {
    return g_page != nullptr ? g_page->GetMask() : 0;
}

bool LayerTree_NewLayer(kelTreeControl* tree, int16_t parentId, kelTreeItem* parentItem, bool expand,
                        int16_t* newId) {
    LayerClass* table = CurrentLayerTable;
    if (tree == nullptr || table == nullptr)
        return false;
    const int16_t parent = parentItem != nullptr ? RowLayer(parentItem) : parentId;
    const LayerItem* parentLayer = table->GetItem(parent);
    if (parentLayer == nullptr)
        return false;
    const uint32_t kind = parent == 0 ? LAYER_KIND_LAYER : parentLayer->Kind();
    // A layer with a generated name, so never an existing one.
    const std::string name = table->MakeUniqueName(1, nullptr, kind, 0, parent, nullptr);
    const int16_t id = table->AddItem(kind, name.c_str(), parent, 1, 0, nullptr, 0);
    if (newId != nullptr)
        *newId = id;
    if (id == -1)
        return false;
    kelTreeItem* row = nullptr;
    if (parentItem != nullptr) {
        row = parentItem->AddChild(new kelDELayerTreeItem(id), true);
        if (row != nullptr && expand)
            parentItem->SetExpanded(1, false, nullptr);
    } else {
        row = tree->AddItem(new kelDELayerTreeItem(id), true);
        if (row != nullptr)
            tree->SelectItem(row, true);
    }
    if (row == nullptr) {
        table->DeleteLayer(id, 0, 1);
        if (newId != nullptr)
            *newId = -1;
        return false;
    }
    StyleRow(*table, row);
    return true;
}

void LayerTree_DeleteSelected(kelDialog* dialog, kelTreeControl* tree, int mask) {
    LayerClass* table = CurrentLayerTable;
    kelTreeItem* row = tree != nullptr ? tree->GetSelection() : nullptr;
    if (table == nullptr || row == nullptr)
        return;
    const int16_t id = RowLayer(row);
    const int16_t neighbour = LayerTree_NeighbourAfterDelete(*table, id, mask);
    if (!LayerTree_MayDelete(*table, id)) {
        beep_Port().win_Beep();
        return;
    }
    if (dialog != nullptr)
        dialog->Disable();
    const bool deleted = table->DeleteLayer(id, 1, 1) != 0;
    if (deleted) {
        tree->RemoveItem(row);
        delete row;
        tree->UpdateScrollBars(true);
        tree->Redraw(true);
        LayerTree_RefreshDrawing();
    }
    if (dialog != nullptr)
        dialog->Enable(1);
    if (deleted && neighbour != -1 && neighbour != 0)
        tree->SelectItemByData(static_cast<uintptr_t>(neighbour), true);
    if (g_page != nullptr)
        LayerTree_UpdateDeleteButton(tree->GetSelection(), g_page->GetDeleteButton());
}

void LayerTree_UpdateDeleteButton(kelTreeItem* item, kelControl* button) {
    if (CurrentLayerTable == nullptr || item == nullptr || button == nullptr)
        return;
    button->Enable(LayerTree_MayDelete(*CurrentLayerTable, RowLayer(item)) ? 1 : 0);
}
