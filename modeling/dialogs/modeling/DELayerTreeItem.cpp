// A row of the Layer Manager's tree (see DELayerTreeItem.h).
#include "modeling/dialogs/modeling/DELayerTreeItem.h"

#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DELayerRows.h"
#include "modeling/dialogs/modeling/DETexts.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/tree/tree_draw.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// The system colour of lines inside the colour box.
constexpr int kShadowColor = 5;
// The walks of the "all" items: every kind, or only layers, from the top.
constexpr int kAllKinds = LAYER_ALL_KINDS;
constexpr int kLayersOnly = 2;

// The colour goes both ways: the caller puts in the colour to start from and reads the choice
// back. Any result other than 1 counts as no choice.
bool DefaultChooser(Color8* color, kelDialog* owner) {
    const intptr_t window = owner != nullptr ? reinterpret_cast<intptr_t>(owner->GetHwnd()) : 0;
    return win2d_ChooseColor(-1, color, window) == 1;
}

// Shared by all rows and never null, since SetColorChooser puts the default back for a null
// argument; RunColorItem therefore calls it without a test.
kelDELayerTreeItem::ColorChooser g_chooser = DefaultChooser;

// All four sides move inwards: 22 to 43 inset by 3 gives 25 to 40. There is no check for a
// rectangle too small for the inset.
kelRect Inset(const kelRect& r, int16_t by) {
    return kelRect(static_cast<int16_t>(r.left + by), static_cast<int16_t>(r.top + by),
                   static_cast<int16_t>(r.right - by), static_cast<int16_t>(r.bottom - by));
}

void Picture(const kelRect& r, int32_t id) {
    if (id > 0)
        win2d_DrawBitmap(16, r.left, r.top, r.right, r.bottom, id, 1);
}

void SystemColor(int code) {
    Color8 c;
    win2d_GetSystemColor(code, &c);
    win2d_SetColor(c);
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The flags word works both ways: it brings in the part of the row that was hit, and the handlers
// add their repaint requests to it. A null pointer gives 0, which matches no part.
uint32_t PartOf(const uint32_t* flags) {
    return flags != nullptr ? (*flags & KEL_TREE_ZONE_MASK) : 0;
}

void Add(uint32_t* flags, uint32_t bits) {
    if (flags != nullptr)
        *flags |= bits;
}

// The layer's entity counts (total, own in *own): those the page took at its
// last rebuild, or one walk of the model for a row outside the page.
int32_t EntityCounts(const LayerClass& table, int16_t id, int32_t* own) {
    if (const kelDELayerMgrCtlPgC* page = DesignExplorer_LayerPageObject()) {
        *own = page->Counts().Own(id);
        return page->Counts().Total(id);
    }
    return table.CountEntities(id, own);
}

// An unknown layer counts as one without a pen of its own.
bool OwnPen(const LayerClass& table, int16_t id) {
    const LayerItem* item = table.GetItem(id);
    return item != nullptr && item->penFlag != 0;
}

}  // namespace

void LayerTree_RefreshDrawing() {
    const int16_t window = globals != nullptr ? globals->CurDrawWindow : -1;
    if (window == -1)
        return;
    // The redraw call names no window, so the drawing window has to be made active first.
    win_ActivateWindow(window, 0);
    view_RedrawCurrentView();
}

// Either row may be null, which lets a caller restyle one row alone. The pen flag is read from the
// table here, so a change to it has to be made before the call.
void LayerTree_SetRowStyle(kelTreeItem* current, kelTreeItem* plain, uint32_t* repaintFlags) {
    // These are all the styles set below. They are cleared first so that an old state, such as
    // italics after the own pen is switched off, does not stay on the row.
    constexpr uint32_t kStyles =
        DELAYER_STYLE_CURRENT | KEL_TREEITEM_BOLD | KEL_TREEITEM_ITALIC | KEL_TREEITEM_WIDE_HIGHLIGHT;
    const auto ownPen = [](kelTreeItem* row) {
        return CurrentLayerTable != nullptr &&
               OwnPen(*CurrentLayerTable, static_cast<int16_t>(row->GetData()));
    };
    if (current != nullptr) {
        current->ClearItemFlags(kStyles);
        current->SetItemFlags(DELAYER_STYLE_CURRENT | KEL_TREEITEM_BOLD | KEL_TREEITEM_WIDE_HIGHLIGHT |
                              (ownPen(current) ? KEL_TREEITEM_ITALIC : 0));
    }
    if (plain != nullptr) {
        plain->ClearItemFlags(kStyles);
        if (ownPen(plain))
            plain->SetItemFlags(KEL_TREEITEM_WIDE_HIGHLIGHT | KEL_TREEITEM_ITALIC);
    }
    Add(repaintFlags, KEL_TREE_REQ_REDRAW_ALL);
}

// Changes the table first and the rows afterwards. False means that the layer was current already,
// is unknown or was not taken by the table; no repaint is requested then.
bool LayerTree_MakeCurrent(kelDELayerTreeItem* row, uint32_t* repaintFlags) {
    LayerClass* table = CurrentLayerTable;
    if (row == nullptr || table == nullptr)
        return false;
    const int16_t id = row->LayerId();
    // Read before SetCurrent, because afterwards the table no longer tells which row has to lose
    // the current style.
    const int16_t previous = table->GetCurrentIndex();
    if (id == previous || table->HasLayer(id) == 0)
        return false;
    table->SetCurrent(id);
    // SetCurrent's outcome is read back from the table, so a refused change leaves the rows as
    // they are.
    if (table->GetCurrentIndex() != id)
        return false;
    table->SetVisible(id, 1);
    LayerTree_RefreshDrawing();
    table->Refresh(LAYER_REFRESH_VISIBILITY, 0);
    // Stays null when the row has no tree or the previous layer has no row in it;
    // LayerTree_SetRowStyle accepts that and styles only the new row.
    kelTreeItem* old = nullptr;
    if (kelTree* list = row->GetParentTree())
        old = list->FindItemByData(static_cast<uintptr_t>(previous), true, true, true);
    LayerTree_SetRowStyle(row, old, repaintFlags);
    return true;
}

// The item's data value is the layer id. LayerTree_MakeCurrent finds the previous row by it and
// LayerTree_SetRowStyle reads it back, so it must stay the id for the row's whole life.
kelDELayerTreeItem::kelDELayerTreeItem(int16_t layerId)
    : kelDETreeItem(nullptr, static_cast<uintptr_t>(layerId)) {}

void kelDELayerTreeItem::SetColorChooser(ColorChooser chooser) {
    g_chooser = chooser != nullptr ? chooser : DefaultChooser;
}

// Rows below show what they take from a parent (hidden, locked or coloured through it), so a layer
// with sub-layers needs the whole tree redrawn, while one without needs only its own row.
uint32_t kelDELayerTreeItem::RepaintByRule() const {
    LayerClass* table = CurrentLayerTable;
    return table != nullptr && table->Count(kAllKinds, 1, LayerId()) != 0 ? KEL_TREE_REQ_REDRAW_ALL
                                                                          : KEL_TREE_REQ_REDRAW_ROW;
}

// ---- clicks ----

void kelDELayerTreeItem::ToggleLock(uint32_t* flags) {
    LayerClass* table = CurrentLayerTable;
    // Taken before the toggle, since it decides which refresh code is sent. It is the layer's own
    // lock flag, not a lock through a parent. The callers have already checked that there is a
    // table.
    const bool wasLocked = table->TestFlags(LayerId(), LAYER_LOCKED) != 0;
    table->ToggleLocked(LayerId());
    table->Refresh(wasLocked ? LAYER_REFRESH_UNLOCKED : LAYER_REFRESH_LOCKED, 0);
    Add(flags, KEL_TREE_REQ_REDRAW_ALL);
}

// The rectangle is that of the part that was hit, not of the whole row, which is what the row
// zones expect. A click on the label or the entity count matches no branch and changes nothing
// here.
int16_t kelDELayerTreeItem::OnLeftButtonDown(uint32_t* flags, const kelPoint& point, bool, bool,
                                             const kelRect& zone) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return 0;
    const uint32_t part = PartOf(flags);
    const int hit = kelDELayerRowZones(zone).HitTest(part, point);
    const int16_t id = LayerId();
    if (part == KEL_TREE_ZONE_CHECK && hit == 1) {
        LayerTree_MakeCurrent(this, flags);
    } else if (part == KEL_TREE_ZONE_CHECK && hit == 3) {
        // The current layer cannot be hidden by a click on its visibility box.
        if (id == table->GetCurrentIndex())
            return 0;
        table->ToggleVisible(id);
        Add(flags, RepaintByRule());
        LayerTree_RefreshDrawing();
    } else if (part == KEL_TREE_ZONE_TRAILER && hit == 4) {
        ToggleLock(flags);
    } else if (part == KEL_TREE_ZONE_TRAILER && hit == 5) {
        const int16_t code = LayerTree_ColorStep(*table, id);
        // Code 0 means that the colour step changed nothing, for instance under a coloured parent,
        // so the refresh and both redraws are skipped.
        if (code != 0) {
            table->Refresh(code, 0);
            Add(flags, RepaintByRule());
            LayerTree_RefreshDrawing();
        }
    }
    return 0;
}

// Answers 1 where the row has an action of its own, the label and the lock, even when the label's
// layer was current already and nothing changed.
int16_t kelDELayerTreeItem::OnDoubleClick(uint32_t* flags, const kelPoint& point, const kelRect& zone) {
    if (CurrentLayerTable == nullptr)
        return 0;
    const uint32_t part = PartOf(flags);
    if (part == KEL_TREE_ZONE_LABEL) {
        LayerTree_MakeCurrent(this, flags);
        return 1;
    }
    if (part == KEL_TREE_ZONE_TRAILER && kelDELayerRowZones(zone).HitTest(part, point) == 4) {
        ToggleLock(flags);
        return 1;
    }
    return 0;
}

int16_t kelDELayerTreeItem::OnRightButtonDown(uint32_t* flags, const kelPoint&, bool, bool, const kelRect&) {
    return PartOf(flags) == KEL_TREE_ZONE_LABEL ? 1 : 0;
}

// Only the label answers 1, the same test as in OnRightButtonDown. The zones of the other two
// parts are served by OnLeftButtonDown and HitTest instead.
int16_t kelDELayerTreeItem::CanSelectAt(uint32_t* flags, const kelPoint&, const kelRect&) {
    return PartOf(flags) == KEL_TREE_ZONE_LABEL ? 1 : 0;
}

// More than a test: on the visibility, lock or colour zone it opens that zone's menu and carries
// out the chosen item before it returns. On the label it opens nothing and answers 1.
int16_t kelDELayerTreeItem::HitTest(uint32_t* flags, const kelPoint& point, const kelRect& zone) {
    if (CurrentLayerTable == nullptr)
        return 0;
    const uint32_t part = PartOf(flags);
    if (part == KEL_TREE_ZONE_LABEL)
        return 1;
    const int hit = kelDELayerRowZones(zone).HitTest(part, point);
    // The menus open at the pointer's place on the screen.
    kelPoint screen = point;
    if (kelTreeControl* tree = GetTreeControl())
        tree->PointToScreen(&screen);
    if (part == KEL_TREE_ZONE_CHECK && hit == 3)
        VisibilityMenu(flags, screen.x, screen.y);
    else if (part == KEL_TREE_ZONE_TRAILER && hit == 4)
        LockMenu(flags, screen.x, screen.y);
    else if (part == KEL_TREE_ZONE_TRAILER && hit == 5)
        LayerColorPopup(flags, screen.x, screen.y);
    return 0;
}

// The coordinates are screen coordinates already, so unlike in HitTest nothing is converted.
int16_t kelDELayerTreeItem::OnContextMenu(uint32_t* flags, int16_t screenX, int16_t screenY) {
    if (CurrentLayerTable != nullptr)
        ContextMenu(flags, screenX, screenY);
    return 0;
}

// ---- menus ----

int32_t kelDELayerTreeItem::Track(PopupMenu& menu, int16_t x, int16_t y) {
    int32_t number = 0;
    kelDialog* dialog = GetDialog();
    const int32_t item = dialog != nullptr ? menu.TrackAt(dialog, x, y, 0, &number) : 0;
    // No dialog, no choice and 255 all become 0. The Run methods do nothing for 0, so the menu
    // methods hand the result on without a check.
    return item > 0 && item != 255 ? item : 0;
}

void kelDELayerTreeItem::VisibilityMenu(uint32_t* flags, int16_t x, int16_t y) {
    LayerClass& table = *CurrentLayerTable;
    const int16_t id = LayerId();
    const bool current = table.IsCurrentBranch(id) != 0;
    const bool visible = table.TestFlags(id, LAYER_VISIBLE) != 0;
    const bool children = GetChildren(nullptr) != nullptr;
    // The separators take up numbers too: 4 and 8 are missing from the items. RunVisibilityItem
    // switches on the same numbers, so both have to change together.
    PopupMenu menu(DELAYER_MENU_VISIBILITY);
    menu.AddItem(1, Text(DE_TEXT_SHOW).c_str());
    menu.AddItem(2, Text(DE_TEXT_HIDE).c_str());
    menu.AddItem(3, Text(DE_TEXT_CHANGE_CURRENT).c_str());
    menu.AddSeparator();
    menu.AddItem(5, Text(DE_TEXT_SHOW_BRANCH).c_str());
    menu.AddItem(6, Text(DE_TEXT_HIDE_BRANCH).c_str());
    menu.AddItem(7, Text(DE_TEXT_CURRENT_SHOW_BRANCH).c_str());
    menu.AddSeparator();
    menu.AddItem(9, Text(DE_TEXT_SHOW_ALL).c_str());
    menu.AddItem(10, Text(DE_TEXT_HIDE_ALL).c_str());
    // A layer that is current or holds the current one is ticked as shown whatever its own flag
    // says, and the two items are disabled for it.
    menu.CheckItem(1, visible || current);
    menu.CheckItem(2, !visible && !current);
    menu.EnableItem(1, !current);
    menu.EnableItem(2, !current);
    for (int32_t item : {5, 6, 7})
        menu.EnableItem(item, children);
    RunVisibilityItem(Track(menu, x, y), flags);
}

// Tests the menu's conditions again, so an item run without the menu keeps to the same limits.
// Cases that refuse return early; the others share the drawing refresh at the end.
void kelDELayerTreeItem::RunVisibilityItem(int32_t item, uint32_t* flags) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr || item == 0)
        return;
    const int16_t id = LayerId();
    const bool current = table->IsCurrentBranch(id) != 0;
    const bool visible = table->TestFlags(id, LAYER_VISIBLE) != 0;
    switch (item) {
        case 1:
        case 2:
            // Leaves when the layer already has the wanted state: item 1 on a visible layer
            // compares true with true and returns, item 2 on it compares true with false and goes
            // on.
            if (current || visible == (item == 1))
                return;
            table->SetVisible(id, item == 1 ? 1 : 0);
            Add(flags, RepaintByRule());
            break;
        case 3:
            table->ChangeCurrent(id, 20);
            table->Refresh(LAYER_REFRESH_VISIBILITY, 0);
            Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            break;
        case 5:
        case 6:
        case 7:
            if (GetChildren(nullptr) == nullptr)
                return;
            if (item == 7)
                table->ChangeCurrent(id, 20);
            table->ShowAll(item == 6 ? 0 : 1, kAllKinds, 1, id);
            // The walk is for the layers below, so the layer's own flag is set apart. Item 6 hides
            // it too, unless it was current or held the current layer; item 7 leaves the flag to
            // ChangeCurrent.
            if (item != 7)
                table->SetVisible(id, item == 5 || current ? 1 : 0);
            Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            break;
        case 9:
        case 10:
            // Hiding everything keeps the current layer visible (ShowAll does).
            table->ShowAll(item == 9 ? 1 : 0, kAllKinds, 1, 0);
            Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            break;
        default:
            return;
    }
    LayerTree_RefreshDrawing();
}

void kelDELayerTreeItem::LockMenu(uint32_t* flags, int16_t x, int16_t y) {
    // The tick also counts a lock through a parent, while RunLockItem compares with the layer's
    // own flag. Under a locked parent, Lock is therefore ticked and can still be chosen to give
    // the layer its own lock.
    const bool locked = CurrentLayerTable->IsLocked(LayerId()) != 0;
    PopupMenu menu(DELAYER_MENU_LOCK);
    menu.AddItem(1, Text(DE_TEXT_LOCK).c_str());
    menu.AddItem(2, Text(DE_TEXT_UNLOCK).c_str());
    menu.AddSeparator();
    menu.AddItem(4, Text(DE_TEXT_LOCK_ALL).c_str());
    menu.AddItem(5, Text(DE_TEXT_UNLOCK_ALL).c_str());
    menu.CheckItem(1, locked);
    menu.CheckItem(2, !locked);
    RunLockItem(Track(menu, x, y), flags);
}

void kelDELayerTreeItem::RunLockItem(int32_t item, uint32_t* flags) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return;
    const int16_t id = LayerId();
    // Items 1 and 2 act on this layer alone and 4 and 5 on the whole table; 3 is the separator. 0,
    // for no choice, falls through both branches.
    if (item == 1 || item == 2) {
        const bool on = item == 1;
        if ((table->TestFlags(id, LAYER_LOCKED) != 0) == on)
            return;
        table->SetLocked(id, on ? 1 : 0);
        // SetLocked is followed by an explicit refresh here, with the code that fits the new
        // state.
        table->Refresh(on ? LAYER_REFRESH_LOCKED : LAYER_REFRESH_UNLOCKED, 0);
        Add(flags, RepaintByRule());
    } else if ((item == 4 || item == 5) && table->Count(kLayersOnly, 1, 0) != 0) {
        // SetLockedOnAll sends its own refresh.
        table->SetLockedOnAll(item == 4 ? 1 : 0, kLayersOnly, 1, 0);
        Add(flags, KEL_TREE_REQ_REDRAW_ALL);
    }
}

void kelDELayerTreeItem::LayerColorPopup(uint32_t* flags, int16_t x, int16_t y) {
    PopupMenu menu(DELAYER_MENU_COLOR);
    // Item numbers are one above the colour index because 0 stands for no choice. Colour 3 becomes
    // item 4, and RunColorItem takes the 1 off again.
    for (int entry = 0; entry < 10; ++entry) {
        const char* name = gColorTable != nullptr ? gColorTable->EntryName(entry) : nullptr;
        // The temporary number text lives until the end of this statement, so its pointer holds
        // for the AddItem call but must not be kept in a variable.
        menu.AddItem(entry + 1, name != nullptr ? name : std::to_string(entry).c_str());
    }
    menu.AddSeparator();
    menu.AddItem(12, Text(DE_TEXT_OTHER_COLOR).c_str());
    menu.AddSeparator();
    menu.AddItem(14, Text(DE_TEXT_NO_COLOR).c_str());
    menu.AddItem(15, Text(DE_TEXT_NO_COLOR_ALL).c_str());
    RunColorItem(Track(menu, x, y), flags);
}

// The two setting branches, a named colour and a chosen one, share the tail with the "colour set"
// code. The clearing branches send their own code and return before it.
void kelDELayerTreeItem::RunColorItem(int32_t item, uint32_t* flags) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return;
    const int16_t id = LayerId();
    if (item >= 1 && item <= 10) {
        table->SetUseLayerColor(id, 1);
        table->SetColorIndex(id, item - 1);
    } else if (item == 12) {
        Color8 chosen;
        // The chooser opens with the colour the layer shows now. The table is not touched until a
        // choice is made, so cancelling leaves both the colour and its use flag alone.
        table->GetColor(id, &chosen);
        if (!g_chooser(&chosen, GetDialog()))
            return;
        table->SetUseLayerColor(id, 1);
        table->SetColor(id, chosen);
    } else if (item == 14) {
        // A layer that has no colour of its own has nothing to clear, even if it shows a parent's
        // colour.
        if (table->TestFlags(id, LAYER_USE_COLOR) == 0)
            return;
        table->SetUseLayerColor(id, 0);
        table->Refresh(LAYERTREE_REFRESH_COLOR_CLEARED, 0);
        Add(flags, RepaintByRule());
        LayerTree_RefreshDrawing();
        return;
    } else if (item == 15) {
        if (table->Count(kAllKinds, 1, 0) == 0)
            return;
        table->SetUseLayerColorOnAll(0, kAllKinds, 1, 0);
        table->Refresh(LAYERTREE_REFRESH_COLOR_CLEARED, 0);
        Add(flags, KEL_TREE_REQ_REDRAW_ALL);
        LayerTree_RefreshDrawing();
        return;
    } else {
        return;
    }
    table->Refresh(LAYERTREE_REFRESH_COLOR_SET, 0);
    Add(flags, RepaintByRule());
    LayerTree_RefreshDrawing();
}

void kelDELayerTreeItem::ContextMenu(uint32_t* flags, int16_t x, int16_t y) {
    LayerClass& table = *CurrentLayerTable;
    const int16_t id = LayerId();
    PopupMenu menu(DELAYER_MENU_CONTEXT);
    menu.AddItem(1, Text(DE_TEXT_MOVE_UP).c_str());
    menu.AddItem(2, Text(DE_TEXT_MOVE_DOWN).c_str());
    menu.AddSeparator();
    menu.AddItem(4, Text(DE_TEXT_NEW).c_str());
    menu.AddItem(5, Text(DE_TEXT_NEW_SUB).c_str());
    menu.AddItem(6, Text(DE_TEXT_DELETE).c_str());
    menu.AddSeparator();
    menu.AddItem(8, Text(DE_TEXT_RENAME).c_str());
    menu.AddSeparator();
    menu.AddItem(10, Text(DE_TEXT_SHOW_ALL).c_str());
    menu.AddItem(11, Text(DE_TEXT_HIDE_ALL).c_str());
    menu.AddSeparator();
    menu.AddItem(13, Text(DE_TEXT_LOCK_ALL).c_str());
    menu.AddItem(14, Text(DE_TEXT_UNLOCK_ALL).c_str());
    // Moving goes by the row's siblings in the tree, so the first row of a branch cannot go up and
    // the last cannot go down.
    menu.EnableItem(1, PrevSibling() != nullptr);
    menu.EnableItem(2, NextSibling() != nullptr);
    // One rule for every way of deleting: the dimension layer is kept too.
    menu.EnableItem(6, LayerTree_MayDelete(table, id));
    // The item for moving the selection exists only while something is selected, and it names this
    // layer as the target.
    if (gSelect != nullptr && gSelect->CountSelected(false) > 0) {
        menu.AddSeparator();
        menu.AddItem(16, (Text(DE_TEXT_MOVE_SELECTION) + " '" + table.GetName(id) + "'").c_str());
    }
    // The system layers (1 and 2) have no pen of their own.
    if (id > 2) {
        menu.AddSeparator();
        menu.AddItem(17, Text(DE_TEXT_OWN_PEN).c_str());
        menu.CheckItem(17, OwnPen(table, id));
        if (OwnPen(table, id)) {
            // OwnPen is true only when the table has an item for the layer, so the pointer can be
            // used without a test. Item 18 merely shows the style: RunContextItem has no case for
            // it.
            std::string style = penui_Services().PenStyleName(table.GetItem(id)->pen.GetPenStyle());
            if (style.empty())
                style = Text(DE_TEXT_UNNAMED_PEN);
            menu.AddItem(18, ("(" + style + ")").c_str());
        }
    }
    RunContextItem(Track(menu, x, y), flags);
}

void kelDELayerTreeItem::RunContextItem(int32_t item, uint32_t* flags) {
    LayerClass* table = CurrentLayerTable;
    kelTreeControl* tree = GetTreeControl();
    if (table == nullptr || tree == nullptr)
        return;
    const int16_t id = LayerId();
    kelTree* list = GetParentTree();
    switch (item) {
        case 1:
            // The row moves only after the table has moved the layer, which keeps both in the same
            // order when the table refuses.
            if (PrevSibling() != nullptr && table->MoveUp(id) != 0) {
                list->MoveItemUp(this);
                Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            }
            break;
        case 2:
            if (NextSibling() != nullptr && table->MoveDown(id) != 0) {
                list->MoveItemDown(this);
                Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            }
            break;
        case 4:
        case 5:
            // Item 4 passes no parent row and parent id 0, which makes a top-level layer; item 5
            // passes this row, which is then expanded. A new row changes the tree's height, hence
            // the layout request beside the redraw.
            if (LayerTree_NewLayer(tree, 0, item == 5 ? this : nullptr, true, nullptr))
                Add(flags, KEL_TREE_REQ_REDRAW_ALL | KEL_TREE_REQ_LAYOUT);
            break;
        case 6: {
            // The selected row is this one (the tree selected it first); the
            // call may delete this row, so nothing of it is touched afterwards.
            kelDELayerMgrCtlPgC* page = DesignExplorer_LayerPageObject();
            // The page's mask goes along so that the row selected afterwards comes from the kinds
            // the page shows.
            LayerTree_DeleteSelected(GetDialog(), tree,
                                     page != nullptr ? page->GetMask() : DELAYER_DEFAULT_MASK);
            return;
        }
        case 8:
            tree->BeginInPlaceEdit(false);
            break;
        case 10:
        case 11:
            // Here only layers are walked, whereas the "all" items of the visibility menu take
            // every kind.
            table->ShowAll(item == 10 ? 1 : 0, kLayersOnly, 1, 0);
            Add(flags, KEL_TREE_REQ_REDRAW_ALL);
            LayerTree_RefreshDrawing();
            break;
        case 13:
        case 14:
            // Translated into the numbers of the lock menu, so both menus share one
            // implementation.
            RunLockItem(item == 13 ? 4 : 5, flags);
            break;
        case 16:
            // One undoable command; nothing when every selected entity is there already.
            if (layer_MoveSelectionToLayer(id) > 0) {
                Add(flags, KEL_TREE_REQ_REDRAW_ALL);
                LayerTree_RefreshDrawing();
            }
            break;
        case 17: {
            // The menu's limit to ids above 2 is tested again, so the system layers keep their
            // state however the item is run.
            LayerItem* layer = id > 2 ? table->GetItem(id) : nullptr;
            if (layer == nullptr || globals == nullptr)
                break;
            // The flag is flipped before the row is styled below, because the style reads it to
            // decide on italics. The default pen is set in both directions, on and off.
            layer->penFlag = layer->penFlag != 0 ? 0 : 1;
            table->SetPen(id, globals->DefaultPen);
            table->SetCurrentPen(globals->DefaultPen);
            // The current row goes in as the first argument; passed as the second it would lose
            // its bold current style.
            if (id == table->GetCurrentIndex())
                LayerTree_SetRowStyle(this, nullptr, flags);
            else
                LayerTree_SetRowStyle(nullptr, this, flags);
            break;
        }
        default:
            break;
    }
}

// ---- drawing ----

int16_t kelDELayerTreeItem::DrawCheck(int16_t phase, const kelRect& rect) {
    LayerClass* table = CurrentLayerTable;
    // Drawing happens in phase -1 alone; any other phase returns the same 2 with nothing drawn.
    if (phase != -1 || table == nullptr)
        return 2;
    const int16_t id = LayerId();
    const kelDELayerRowZones zones(rect);
    TREE_DrawBevel(rect, KEL_BEVEL_RAISED);
    TREE_DrawBevel(Inset(zones.zone[1], 2), KEL_BEVEL_SUNKEN);
    TREE_DrawBevel(Inset(zones.zone[3], 2), KEL_BEVEL_SUNKEN);
    int16_t own = 0, below = 0;
    table->IsCurrentBranch(id, &own, &below);
    // A collapsed row shows the "below" picture when it holds the current layer. Once expanded it
    // drops the picture, since a row further down carries a mark then.
    if (own != 0)
        Picture(Inset(zones.zone[1], 3), DELAYER_BMP_CURRENT);
    else if (below != 0 && IsExpanded() == 0)
        Picture(Inset(zones.zone[1], 3), DELAYER_BMP_CURRENT_BELOW);
    int16_t visible = 0, hiddenByParent = 0;
    table->IsVisible(id, &visible, &hiddenByParent);
    // An empty box means that the layer's own flag is off. With the flag on, the picture tells a
    // layer that shows from one hidden through its parent.
    if (visible != 0)
        Picture(Inset(zones.zone[3], 3),
                hiddenByParent != 0 ? DELAYER_BMP_PARENT_HIDDEN : DELAYER_BMP_VISIBLE);
    return 2;
}

int16_t kelDELayerTreeItem::DrawTrailer(int16_t phase, const kelRect& rect) {
    LayerClass* table = CurrentLayerTable;
    if (phase != -1 || table == nullptr)
        return 2;
    const int16_t id = LayerId();
    const kelDELayerRowZones zones(rect);
    TREE_DrawBevel(rect, KEL_BEVEL_RAISED);
    const kelRect lock = Inset(zones.zone[4], 3);
    TREE_DrawBevel(lock, KEL_BEVEL_SUNKEN);
    int16_t ownLock = 0, parentLock = 0;
    table->IsLocked(id, &ownLock, &parentLock);
    // The layer's own lock wins over a parent's when both are set.
    if (ownLock != 0 || parentLock != 0)
        Picture(Inset(lock, 1), ownLock != 0 ? DELAYER_BMP_LOCKED : DELAYER_BMP_PARENT_LOCKED);
    const kelRect frame = Inset(zones.zone[5], 3);
    TREE_DrawBevel(frame, KEL_BEVEL_SUNKEN);
    const kelRect box = Inset(frame, 2);
    int16_t ownColor = 0, parentColor = 0;
    // Three states: a filled box for a colour, a filled box with a corner when the layer and a
    // parent both have one, and a crossed box for none.
    if (table->HasColorOverride(id, &ownColor, &parentColor) != 0) {
        Color8 effective;
        table->GetColor(id, &effective);
        win2d_SetColor(effective);
        win2d_FillRect(2, box.left, box.top, static_cast<int16_t>(box.right + 1),
                       static_cast<int16_t>(box.bottom + 1), 0);
        // The box already shows the colour in effect, so the layer's own goes into a 5 by 5 corner
        // at the bottom right. With the part's left at 0 the box runs from 27 to 38 and the corner
        // from 34 to 38.
        if (ownColor != 0 && parentColor != 0) {
            const LayerItem* item = table->GetItem(id);
            const kelRect corner(static_cast<int16_t>(box.right - 4), static_cast<int16_t>(box.bottom - 4),
                                 box.right, box.bottom);
            win2d_SetColor(item->color);
            win2d_FillRect(2, corner.left, corner.top, static_cast<int16_t>(corner.right + 1),
                           static_cast<int16_t>(corner.bottom + 1), 0);
            SystemColor(kShadowColor);
            win2d_DrawLine(corner.left, corner.top, corner.right, corner.top);
            win2d_DrawLine(corner.left, corner.top, corner.left, corner.bottom);
        }
    } else {
        SystemColor(kShadowColor);
        win2d_DrawLine(box.left, box.top, box.right, box.bottom);
        win2d_DrawLine(box.left, box.bottom, box.right, box.top);
    }
    int32_t own = 0;
    const int32_t total = EntityCounts(*table, id, &own);
    // Both the children and the expanded state are read at drawing time, so the text follows a row
    // being opened or closed although the counts stay as they were taken.
    const std::string count =
        LayerTree_CountText(total, own, GetChildren(nullptr) != nullptr, IsExpanded() != 0);
    win2d_SetColor(GetTextColor());
    win2d_DrawText(static_cast<int16_t>(zones.zone[6].left + 3),
                   static_cast<int16_t>(zones.zone[6].bottom - 6), count.c_str());
    return 2;
}

// ---- texts ----

const char* kelDELayerTreeItem::GetDisplayText() {
    if (CurrentLayerTable == nullptr)
        return nullptr;
    // The name is read afresh on each call and kept in the member, so the returned pointer
    // outlives the call but changes with the next one.
    name_ = CurrentLayerTable->GetName(LayerId());
    return name_.c_str();
}

const char* kelDELayerTreeItem::GetToolTip(uint32_t* flags, const kelRect& zone, const kelPoint& point) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return nullptr;
    const uint32_t part = PartOf(flags);
    const int16_t id = LayerId();
    switch (kelDELayerRowZones(zone).HitTest(part, point)) {
        case 1:
            tip_ = Text(id == table->GetCurrentIndex() ? DE_TEXT_CURRENT : DE_TEXT_MAKE_CURRENT);
            break;
        case 2:
            // Built from up to three hints. The double-click hint is left out for the current
            // layer, where a double click would change nothing, and the rename hint appears only
            // on a selected row.
            tip_.clear();
            if (id != table->GetCurrentIndex())
                tip_ = Text(DE_TEXT_DOUBLE_CLICK) + " / ";
            if (IsSelected() != 0)
                tip_ += Text(DE_TEXT_CLICK_RENAME) + " / ";
            tip_ += Text(DE_TEXT_RIGHT_CLICK);
            break;
        case 3:
            // Names what a click will do, so it goes by the layer's own flag, which the click
            // toggles, even when a parent hides the layer.
            tip_ = Text(table->TestFlags(id, LAYER_VISIBLE) != 0 ? DE_TEXT_HIDE : DE_TEXT_SHOW);
            break;
        case 4:
            tip_ = Text(table->TestFlags(id, LAYER_LOCKED) != 0 ? DE_TEXT_UNLOCK : DE_TEXT_LOCK);
            break;
        case 5:
            tip_ = Text(DE_TEXT_COLOR_TIP);
            break;
        case 6: {
            int32_t own = 0;
            const int32_t total = EntityCounts(*table, id, &own);
            tip_ = LayerTree_CountTip(total, own, GetChildren(nullptr) != nullptr, IsExpanded() != 0);
            break;
        }
        default:
            return nullptr;
    }
    // The text lives in the member, so the pointer is good until the next tooltip of this row is
    // made.
    return tip_.c_str();
}

void kelDELayerTreeItem::SetText(const char* text) {
    LayerClass* table = CurrentLayerTable;
    // Checks nothing about the name itself; RenameLabel does that before calling. When the table
    // refuses, neither the layout nor the refresh is touched.
    if (table == nullptr || table->Rename(LayerId(), text) == 0)
        return;
    kelTree_TouchLayout();
    table->Refresh(LAYERTREE_REFRESH_NAME, 1);
}

int16_t kelDELayerTreeItem::RenameLabel(const char* text) {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return 0;
    // An unchanged name counts as success without touching the table, and a missing layer fails
    // silently. Only an empty or taken name goes on to the message below.
    switch (LayerTree_CheckRename(*table, LayerId(), text)) {
        case LayerRename::Accept:
            SetText(text);
            return 1;
        case LayerRename::Unchanged:
            return 1;
        case LayerRename::NoLayer:
            return 0;
        case LayerRename::EmptyName:
        case LayerRename::SiblingHasName:
            break;
    }
    // Both refusals arrive here, and the name itself tells which text to show: null or empty gives
    // the first, anything else means that a sibling has it.
    const bool empty = text == nullptr || text[0] == '\0';
    // Without a dialog there is no message box, only a beep; the answer is 0 either way.
    if (GetDialog() != nullptr)
        msgbox_Show(1, Text(empty ? DE_TEXT_NAME_EMPTY : DE_TEXT_NAME_TAKEN).c_str(),
                    Text(DE_TEXT_RENAME_CAPTION).c_str());
    else
        beep_Port().win_Beep();
    return 0;
}
