// The "Change Layer" dialog (see ChangeLayer.h).
#include "modeling/dialogs/drafting/ChangeLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/ui/treectl/treectl.h"
#include "platform/win/wincontrols.h"

namespace {

// Lets the user choose one layer from an indented drop-down and hands its index back through the
// caller's variable. ChangeLayer_Run runs the dialog; its init event fills the rows from the list
// changelayer_List answers, the new-layer button extends the table and the drop-down together, and
// OK reads the index stored with the chosen row. The installed list is one pointer shared by the
// whole program and looked up anew at each use, so a list has to outlive its installation.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kNewLayer = 2157;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr int32_t kGroupBox = 103;
constexpr std::size_t kMaxRowText = 255;

ChangeLayerList g_defaultList;
ChangeLayerList* g_list = nullptr;

class GroupBox : public kelControl {
  public:
    GroupBox(kelDialog* dialog, int32_t id, HWND window) : kelControl(dialog, KEL_KIND_GROUP, id, 0) {
        SetHwnd(window);
    }
};

kelRect Placed(kelRect box) {
    // The dialog's own place before a saved placement applies.
    const kelRect origin = dlg_UnitRect(300, 131, 300, 131);
    box.Offset(origin.left, origin.top);
    return box;
}

// Lists the items under parent, each followed by its own children one level
// deeper: the rows' texts and their layer indexes, appended to the list in
// one step by the caller.
void AddLayerTree(const LayerClass& table, int16_t parent, int filter, int level,
                  std::vector<std::string>* rows, std::vector<intptr_t>* ids) {
    // Walks depth first, so a parent's row comes directly before its children's. A layer the
    // filter leaves out is not entered, and its children stay unlisted too; -1 ends each level.
    for (int16_t id = table.GetFirst(filter, 0, parent); id != -1;
         id = table.GetNext(id, filter, 0, parent)) {
        std::string text(static_cast<std::size_t>(level) * 3, ' ');
        text += table.GetName(id);
        // The indent counts towards the limit: at level 2 a name of 252 characters makes 6 + 252 =
        // 258 and loses its last 3.
        if (text.size() > kMaxRowText)
            text.resize(kMaxRowText);
        rows->push_back(std::move(text));
        ids->push_back(id);
        AddLayerTree(table, id, filter, level + 1, rows, ids);
    }
}

// The Design Explorer's layer page; the explorer is made hidden when it does
// not exist yet. The page is taken as it is when there is one: asking the
// explorer again costs a look at its saved settings each time.
kelDELayerMgrCtlPgC* LayerPage() {
    kelDELayerMgrCtlPgC* page = DesignExplorer_LayerPageObject();
    return page != nullptr ? page : DesignExplorer_ShowLayerManager(0);
}

}  // namespace

LayerClass* ChangeLayerList::Table() {
    return CurrentLayerTable;
}

int ChangeLayerList::Filter() {
    return static_cast<int>(LAYER_KIND_LAYER | LAYER_KIND_SYSTEM);
}

int16_t ChangeLayerList::NewLayer() {
    LayerClass* table = Table();
    return table != nullptr ? table->AddLayer(nullptr, RootItem(), 1) : -1;
}

// Asking for the table is the step that makes the explorer; RootItem and Filter only look for an
// existing page and fall back to 0 and the default kinds. The table therefore has to be asked for
// first, as FillLayers does.
LayerClass* ChangeLayerExplorerList::Table() {
    return LayerPage() != nullptr ? CurrentLayerTable : nullptr;
}

int16_t ChangeLayerExplorerList::RootItem() {
    const kelDELayerMgrCtlPgC* page = DesignExplorer_LayerPageObject();
    return page != nullptr ? page->GetRoot() : 0;
}

int ChangeLayerExplorerList::Filter() {
    const kelDELayerMgrCtlPgC* page = DesignExplorer_LayerPageObject();
    return page != nullptr ? page->GetMask() : ChangeLayerList::Filter();
}

int16_t ChangeLayerExplorerList::NewLayer() {
    kelDELayerMgrCtlPgC* page = LayerPage();
    kelTreeControl* tree = page != nullptr ? page->GetTreeControl() : nullptr;
    int16_t id = -1;
    // The null test on the tree comes first: a tree implies a page, so page may be used after it.
    if (tree == nullptr || !LayerTree_NewLayer(tree, page->GetRoot(), nullptr, false, &id))
        return -1;
    tree->Redraw(true);
    tree->UpdateScrollBars(true);
    return id;
}

ChangeLayerList& changelayer_List() {
    return g_list != nullptr ? *g_list : g_defaultList;
}

void changelayer_SetList(ChangeLayerList* list) {
    g_list = list;
}

kelChangeLayerDlgC::kelChangeLayerDlgC(const char* title, int16_t* layer)
    : kelDialog(nullptr, kDialogId, title != nullptr ? title : "<null>", Placed(dlg_UnitBox(270, 76)),
                DLG_MODAL, 0, "Change Layer"),
      layer_(layer) {
    // Each row carries its layer index as item data; the first selection and OK go by that index,
    // not by the row's position.
    AddControl(
        new kelDropDownControl(this, CHANGELAYER_LIST, KEL_OBJ_ITEM_DATA, dlg_UnitRect(12, 14, 180, 110)));
    AddControl(new kelPushBtnControl(this, CHANGELAYER_NEW, 0, IString_Text(kNewLayer).c_str(),
                                     dlg_UnitRect(188, 12, 258, 30)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, IString_Text(kOk).c_str(), dlg_UnitRect(120, 50, 186, 68)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(194, 50, 260, 68)));
    // The group box is a native child window and needs the dialog's window as its parent, so
    // without one it is left out.
    if (HWND window = GetHwnd())
        AddControl(new GroupBox(this, kGroupBox,
                                win_CreateGroupBox(window, kGroupBox, dlg_UnitRect(4, 2, 264, 40), "", 0)));
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelChangeLayerDlgC::~kelChangeLayerDlgC() {
    SavePosition();
}

void kelChangeLayerDlgC::FillLayers() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(CHANGELAYER_LIST));
    ChangeLayerList& source = changelayer_List();
    LayerClass* table = source.Table();
    if (list == nullptr || table == nullptr)
        return;
    // At most one row a slot of the table: the rows never move while listed.
    std::vector<std::string> rows;
    std::vector<intptr_t> ids;
    // The clamp matters: a negative count cast to size_t would become a huge number and the
    // reserve would throw.
    rows.reserve(static_cast<std::size_t>(std::max(table->SlotCount(), 0)));
    ids.reserve(rows.capacity());
    AddLayerTree(*table, source.RootItem(), source.Filter(), 0, &rows, &ids);
    list->AppendItems(&rows, ids);
    int32_t index = -1;
    // When the dimension layer has no row, the first row is chosen so that OK has an answer; an
    // empty list gets no selection.
    if (!list->SelectByData(table->GetDimensionLayer(), &index) && list->GetCount() > 0)
        list->SetCurSel(0);
}

void kelChangeLayerDlgC::NewLayer() {
    auto* list = dynamic_cast<kelDropDownControl*>(FindControl(CHANGELAYER_LIST));
    ChangeLayerList& source = changelayer_List();
    LayerClass* table = source.Table();
    if (list == nullptr || table == nullptr)
        return;
    // The layer is made now, not on OK, and Cancel does not remove it. Its row needs no indent
    // because its parent is the root, level 0.
    const int16_t id = source.NewLayer();
    if (id == -1)
        return;
    list->AddItem(table->GetName(id).c_str(), id);
    list->SetCurSel(list->GetCount() - 1);
}

void kelChangeLayerDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (layer_ == nullptr || FindControl(CHANGELAYER_LIST) == nullptr) {
            EndDialog(0);
            return;
        }
        FillLayers();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        auto* list = dynamic_cast<kelDropDownControl*>(FindControl(CHANGELAYER_LIST));
        intptr_t data = 0;
        int32_t index = -1;
        // The variable is written only when a row is chosen; otherwise the dialog stays open. The
        // narrowing loses nothing, since the item data began as int16_t layer indexes.
        if (list != nullptr && layer_ != nullptr && list->GetSelData(&data, &index)) {
            *layer_ = static_cast<int16_t>(data);
            EndDialog(1);
        }
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        EndDialog(0);
        event->result = 1;
        return;
    } else if (kel_ButtonPushed(event, controlId, CHANGELAYER_NEW)) {
        NewLayer();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

int16_t ChangeLayer_Run(const char* title, int16_t* layer) {
    if (layer == nullptr)
        return 0;
    kelChangeLayerDlgC dialog(title, layer);
    // DoModal answers the value given to EndDialog; anything but 1 counts as cancelled.
    return dialog.DoModal() == 1 ? 1 : 0;
}
