// The background menu: what a secondary click on empty space opens. It
// returns to the select tool, runs view commands and the dynamic view tools,
// shows standard and named views, moves the work plane, selects, shows and
// hides by entity category, deselects everything and leaves the tool, and in
// sketch mode switches whether new sketch dimensions are driving. While a
// drawing view is active the click is that view's, and its own popup opens.
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/viewmanip/viewmanip.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/workplanecmds/cp_commands.h"

using namespace entmenu_detail;

namespace {

constexpr uint32_t kTextSelectTool = 1586;
constexpr uint32_t kTextViews = 1610;
constexpr uint32_t kTextPlanes = 1771;
constexpr uint32_t kTextSelect = 4198;
constexpr uint32_t kTextDeselect = 4929;
constexpr uint32_t kTextShow = 4729;
constexpr uint32_t kTextHide = 4736;
constexpr uint32_t kTextDriving = 4686;
constexpr uint32_t kCategoryTexts[6] = {4730, 4731, 4732, 4733, 4734, 4735};
constexpr uint32_t kTextShowUndo = 517;
constexpr uint32_t kTextHideUndo = 515;
// Item 10 is the first named view, so named view n sits at item n + 9; items 1 to 9 belong to the
// fixed entries.
constexpr int32_t kFirstNamedView = 10;
// Numbers below this go to cp_DoCommand as plane commands, and numbers from here on index the list
// of named planes, so item 18 is entry 0.
constexpr int32_t kFirstNamedPlane = 18;
constexpr int32_t kCategories = 6;

// Items 2 to 7 with their texts and view commands, then the three dynamic tools.
struct ViewItem {
    int32_t item;
    uint32_t text;
    int16_t command;
};
constexpr ViewItem kViewItems[] = {
    {2, 4452, VIEW_CMD_FIT_SELECTION}, {3, 1765, VIEW_CMD_FIT},      {4, 1766, VIEW_CMD_ZOOM_RECTANGLE},
    {5, 1762, VIEW_CMD_ZOOM_IN},       {6, 1763, VIEW_CMD_ZOOM_OUT}, {7, 1764, VIEW_CMD_PREVIOUS},
};
constexpr ViewItem kDynamicItems[] = {
    {8, 2122, VIEW_CMD_DYN_PAN}, {9, 2123, VIEW_CMD_DYN_ZOOM}, {10, 2124, 0}};

// The views submenu's fixed items: the codes of view_SelectViewByCode (item
// 1: view command 13), which show standard view code - 2.
constexpr uint32_t kTextNormalToPlane = 5312;
// Indexed by item - 1. The first entry is only a filler, as item 1 runs a view command instead of
// using a code. Item 2 has code 3, which is standard view 1.
constexpr int16_t kViewCodes[9] = {0, 3, 5, 4, 6, 8, 7, 9, 10};
constexpr uint32_t kPlaneTexts[9] = {4618, 1772, 1773, 1774, 1775, 1776, 1777, 1778, 1779};

// The categories of the select, show and hide items 1 to 6 (0: every category).
constexpr int32_t kCategoryOfItem[kCategories] = {0, 1, 15, 4, 33, 39};

// Without a current view the command is dropped, so callers need no check of their own.
void RunViewCommand(int16_t command) {
    if (gCurView != nullptr)
        gCurView->DoCommand(command);
}

// Builds the same six rows for select, show and hide; only the base tells the three submenus apart
// after tracking, so each call needs a base of its own. Row i gets item i + 1, the order that
// kCategoryOfItem relies on.
kelMenu* CategoryMenu(int32_t base, uint32_t title) {
    kelMenu* sub = NewSubMenu(base, title);
    for (int32_t i = 0; i < kCategories; ++i)
        AddItem(sub, base, i + 1, Text(kCategoryTexts[i]));
    return sub;
}

// Whether the entity belongs to the item's category; the dimensions of the
// show and hide items take text with them.
bool InCategory(const EntData& entity, int32_t item, bool withText) {
    // Numbers outside 1 to 6 belong to no category; the test also keeps the table index below in
    // range.
    if (item < 1 || item > kCategories)
        return false;
    const int32_t category = kCategoryOfItem[item - 1];
    if (category == 0)
        return true;
    const int32_t own = entity.Category();
    return own == category || (withText && category == ENT_DIMENSION && own == ENT_TEXT);
}

// A deleted entity can stay in the model list so that undo can bring it back, as detaching an
// instance does. Scans of the list must therefore test the delete state and not take presence as
// proof of life.
bool Live(const EntData& entity) {
    return entity.Flags().deleteState == ENT_LIVE;
}

void AddViewsMenu(PopupMenu& popup) {
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_VIEWS, kTextViews);
    AddItem(sub, ENTMENU_BASE_VIEWS, 1, Text(kTextNormalToPlane));
    // The standard views by the names the view list gives them.
    for (int32_t i = 1; i < 9; ++i)
        AddItem(sub, ENTMENU_BASE_VIEWS, i + 1,
                Text(view_StandardViewNameId(static_cast<uint8_t>(kViewCodes[i] - 2))));
    // The named views, counted as view_SelectViewByCode counts them.
    for (int n = 1; n + kFirstNamedView - 1 <= 255; ++n) {
        // Named views are taken until the first null. The loop's bound keeps the item number at
        // 255 or less, which leaves room for 246 of them: n = 246 gives item 255.
        ViewClass* view = view_NamedViewAt(n);
        if (view == nullptr)
            break;
        AddItem(sub, ENTMENU_BASE_VIEWS, kFirstNamedView + n - 1, view->GetViewName());
    }
    popup.AddSubMenu(sub);
}

// Fills `planes` in step with the rows: entry k belongs to item 18 + k.
// entmenu_ApplyWorkPlaneChoice turns the number back into an entry by that rule, so the vector
// must start empty and stay unchanged until the choice is handled.
void AddWorkPlaneMenu(PopupMenu& popup, std::vector<EntData*>* planes) {
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_PLANES, kTextPlanes);
    for (int32_t i = 0; i < 9; ++i)
        AddItem(sub, ENTMENU_BASE_PLANES, i + 1, Text(kPlaneTexts[i]));
    // With no current view the kind is 0, which greys nothing.
    const uint8_t viewKind = gCurView != nullptr ? gCurView->IsSubType() : 0;
    // Each of the kinds 1 to 3 leaves one of the rows 2, 3 and 4 enabled and greys the other two:
    // kind 1 leaves row 3, kind 2 row 2 and kind 3 row 4. These fixed rows come first in the
    // submenu, so row and item number agree here.
    if (viewKind == 1) {
        EnableAt(sub, 2, false);
        EnableAt(sub, 4, false);
    } else if (viewKind == 2) {
        EnableAt(sub, 3, false);
        EnableAt(sub, 4, false);
    } else if (viewKind == 3) {
        EnableAt(sub, 2, false);
        EnableAt(sub, 3, false);
    }
    if (ActivePlane != nullptr) {
        // The kind number of the active plane is compared with the rows 1 to 5; a kind outside
        // that range ticks none of them.
        const int kind = ActivePlane->GetKindName(nullptr, 0);
        for (int32_t i = 1; i <= 5; ++i)
            CheckAt(sub, i, kind == i);
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        // The cast gives null for entities that are not planes and for an empty list element
        // alike, so one test covers both.
        auto* plane = dynamic_cast<CPClass*>(e->GetEntity());
        if (plane == nullptr || plane->IsSubType() != CP_SUBTYPE_NAMED || !Live(*plane))
            continue;
        // Added only ahead of the first named plane, so a model without any gets no trailing
        // separator.
        if (planes->empty())
            sub->AppendSeparator();
        // Items 18 to 255 hold at most 238 named planes; later ones in the model list are left out
        // of the menu.
        const int32_t item = kFirstNamedPlane + static_cast<int32_t>(planes->size());
        if (item > 255)
            break;
        planes->push_back(plane);
        const char* name = plane->Name();
        AddItem(sub, ENTMENU_BASE_PLANES, item, name != nullptr ? name : "");
        // The match is by id, not by pointer. The tick goes to the last row, because the separator
        // means that row position and item number no longer agree.
        if (ActivePlane != nullptr && plane->GetId() == ActivePlane->GetId())
            CheckAt(sub, sub->GetEntryCount(), true);
    }
    popup.AddSubMenu(sub);
}

// Items 2 to 7 are looked up in the table, the others in the switch. An unknown number does
// nothing.
void RunMainItem(int32_t item) {
    for (const ViewItem& v : kViewItems)
        if (v.item == item) {
            RunViewCommand(v.command);
            return;
        }
    switch (item) {
        case 1:
            tool_ResetToSelect();
            break;
        case 8:
            RunViewCommand(VIEW_CMD_DYN_PAN);
            break;
        case 9:
            RunViewCommand(VIEW_CMD_DYN_ZOOM);
            break;
        case 10:
            // Rotation is not run through DoCommand, which is why its entry in kDynamicItems
            // carries command 0.
            view_DynamicRotate(2);
            break;
        case 11:
            entmenu_DeselectAllAndLeave();
            break;
        case 12:
            entmenu_ToggleDrivingDimensions();
            break;
        default:
            break;
    }
}

}  // namespace

void entmenu_RunAtEmptySpot(int16_t x, int16_t y) {
    // An active drawing view takes the click wherever it falls, so this test comes before the
    // search by position.
    if (globals != nullptr && globals->ActiveDrawingView != nullptr) {
        entmenu_Services().RunDrawingViewPopup(*globals->ActiveDrawingView, x, y);
        return;
    }
    // Inside a view's frame on the sheet the view's own menu opens, active or not.
    if (EntData* view = entmenu_Services().DrawingViewAt(x, y)) {
        entmenu_Services().RunDrawingViewPopup(*view, x, y);
        return;
    }
    entmenu_RunBackground(x, y);
}

// Builds the popup, tracks it and runs the choice. Item numbers are unique only within one base:
// item 2 is a view command in the main menu but a plane command in the planes submenu. The pair of
// base and item is what identifies a command.
void entmenu_RunBackground(int16_t x, int16_t y) {
    PopupMenu popup(ENTMENU_BASE_BACKGROUND);
    kelMenu* menu = popup.GetMenu();
    popup.AddItem(1, Text(kTextSelectTool).c_str());
    popup.AddSeparator();
    for (const ViewItem& v : kViewItems)
        popup.AddItem(v.item, Text(v.text).c_str());
    popup.AddSeparator();
    for (const ViewItem& v : kDynamicItems)
        popup.AddItem(v.item, Text(v.text).c_str());
    popup.AddSeparator();
    AddViewsMenu(popup);
    // Must outlive the tracking, since the chosen plane number is an index into it.
    std::vector<EntData*> planes;
    AddWorkPlaneMenu(popup, &planes);
    popup.AddSeparator();
    popup.AddSubMenu(CategoryMenu(ENTMENU_BASE_SELECT, kTextSelect));
    popup.AddItem(11, Text(kTextDeselect).c_str());
    popup.AddSeparator();
    popup.AddSubMenu(CategoryMenu(ENTMENU_BASE_SHOW, kTextShow));
    popup.AddSubMenu(CategoryMenu(ENTMENU_BASE_HIDE, kTextHide));
    if (link_Services().SketchIsActive()) {
        popup.AddItem(12, Text(kTextDriving).c_str());
        // The tick belongs to the row just added, so it is set before anything else is appended.
        CheckAt(menu, menu->GetEntryCount(), globals != nullptr && globals->SketchDimensionsDriving != 0);
    }

    // Starts at 0, and a base that matches no case below runs no command.
    int32_t base = 0;
    const int32_t item = Track(popup, x, y, &base);
    switch (base) {
        case ENTMENU_BASE_BACKGROUND:
            RunMainItem(item);
            break;
        case ENTMENU_BASE_VIEWS:
            entmenu_ShowChosenView(item);
            break;
        case ENTMENU_BASE_PLANES:
            entmenu_ApplyWorkPlaneChoice(item, planes);
            break;
        case ENTMENU_BASE_SHOW:
            entmenu_ShowByCategory(item);
            break;
        case ENTMENU_BASE_HIDE:
            entmenu_HideByCategory(item);
            break;
        case ENTMENU_BASE_SELECT:
            entmenu_SelectByCategory(item);
            break;
        default:
            break;
    }
    // Runs after every popup, also when nothing was chosen.
    cp_UpdateMenu(nullptr);
}

// Turns a row of the views submenu into a view code. Items 2 to 9 use the table: item 4 gives code
// 5. Named views become negative codes: item 10 gives 9 - 10 = -1, the first named view, and item
// 12 gives -3. Zero and negative items do nothing.
void entmenu_ShowChosenView(int32_t item) {
    if (item == 1) {
        RunViewCommand(VIEW_CMD_DEFINE_PLANE_AND_LOOK);
    } else if (item >= 2 && item <= 9) {
        view_SelectViewByCode(kViewCodes[item - 1]);
    } else if (item >= kFirstNamedView) {
        view_SelectViewByCode(static_cast<int16_t>(kFirstNamedView - 1 - item));
    }
}

// Items 1 to 17 are passed on as plane commands. From 18 the number picks a listed plane: item 20
// gives k = 2, the third one. A number past the end of the list is ignored, and so is a named
// plane when there is no active plane to take the flag from.
void entmenu_ApplyWorkPlaneChoice(int32_t item, const std::vector<EntData*>& planes) {
    if (item <= 0)
        return;
    if (item < kFirstNamedPlane) {
        cp_DoCommand(static_cast<int16_t>(item));
        return;
    }
    const size_t k = static_cast<size_t>(item - kFirstNamedPlane);
    auto* plane = k < planes.size() ? dynamic_cast<CPClass*>(planes[k]) : nullptr;
    if (plane == nullptr || ActivePlane == nullptr)
        return;
    // The active plane keeps its own axes-icon flag; it redraws when the icon shows.
    const uint8_t flag = ActivePlane->GetFlag();
    cp_SetActive(plane, flag != 0 && gCurView != nullptr);
    // The saved value is written back after the switch, so that the flag in force before the
    // choice also holds for the plane now active.
    ActivePlane->SetShowAxes(flag);
}

// Passes the category straight to SelectAll. InCategory is not used here, so the rule that
// dimensions bring text along applies to show and hide only.
void entmenu_SelectByCategory(int32_t item) {
    if (gSelect == nullptr || item < 1 || item > kCategories)
        return;
    gSelect->SelectAll(2, kCategoryOfItem[item - 1]);
    RunViewCommand(VIEW_CMD_REDRAW);
}

void entmenu_ShowByCategory(int32_t item) {
    if (item < 1 || item > kCategories)
        return;
    {
        // The inner block ends the life of this scope object before the redraw below, and all flag
        // records of the loop belong to the one command.
        UndoCommandScope command(Text(kTextShowUndo).c_str());
        command.GroupFlagRecords();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            // Only live entities whose own shown flag is off qualify. Those held back by another
            // hidden state, by an invisible layer or by lying outside the active drawing view are
            // skipped, so the command does not change flags whose effect could not be seen.
            if (entity == nullptr || entity->Flags().shown != 0 || !Live(*entity) ||
                entity->Flags().hiddenState != 0 || !ent_Services().LayerIsVisible(entity->GetLayer()) ||
                !selection_Model().InActiveDrawingView(*entity) || !InCategory(*entity, item, true))
                continue;
            // The flag changes only when Record returns 0, so that undo has an entry for it.
            if (Record(entity, UNDO_FLAG, UNDO_FLAG_SHOWN_ON) == 0)
                entity->Flags().shown = 1;
        }
    }
    RunViewCommand(VIEW_CMD_REDRAW);
}

// The counterpart of entmenu_ShowByCategory, for entities that are visible now. Those already
// hidden are passed over and get no undo record.
void entmenu_HideByCategory(int32_t item) {
    if (item < 1 || item > kCategories)
        return;
    {
        UndoCommandScope command(Text(kTextHideUndo).c_str());
        command.GroupFlagRecords();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || !entity->IsVisible() ||
                !selection_Model().InActiveDrawingView(*entity) || !InCategory(*entity, item, true))
                continue;
            if (Record(entity, UNDO_FLAG, UNDO_FLAG_SHOWN_OFF) == 0)
                entity->Flags().shown = 0;
            // A selected entity also leaves the selection, so that it does not stay selected while
            // out of sight.
            if (entity->Flags().selected != 0 && gSelect != nullptr)
                gSelect->DeselectEntity(entity, 0, true, false);
        }
    }
    RunViewCommand(VIEW_CMD_REDRAW);
}

void entmenu_DeselectAllAndLeave() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    // Only raises the flag; the running tool is not ended here.
    gLeaveTool = 1;
}

void entmenu_ToggleDrivingDimensions() {
    // Any nonzero value counts as on and becomes 0; 0 becomes 1.
    if (globals != nullptr)
        globals->SketchDimensionsDriving = globals->SketchDimensionsDriving != 0 ? 0 : 1;
}
