// The frame of the context menus: what a secondary press applies to, the
// choice between the background menu, the menu of one entity and the list
// menu, and the list menu with its dispatch.
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/pickindex/pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

using namespace entmenu_detail;

namespace {

// Texts of the list menu.
constexpr uint32_t kTextHide = 522;
constexpr uint32_t kTextHideOthers = 526;
constexpr uint32_t kTextDisplay = 2111;
constexpr uint32_t kTextEditObject = 1731;
constexpr uint32_t kTextMakeSymbol = 5770;
constexpr uint32_t kTextApplyToSelection = 5709;
constexpr uint32_t kTextSymbolFailed = 5767;
constexpr uint32_t kTextSymbolTitle = 4131;

// Button polls after a menu closed: the release of the button that opened
// it is read, so that it reaches no tool; a release that never comes (the
// popup took it) does not hold the program.
constexpr int kButtonPollLimit = 10000;

EntRefList Entities(Selection& selection) {
    EntRefList out;
    for (const PickResult& record : selection.SelList())
        if (record.entity != nullptr)
            out.push_back(record.entity);
    return out;
}

EntRefList Hits(const Selection& selection) {
    EntRefList out;
    for (int i = 0; i < selection.hitCount; ++i)
        if (EntData* e = selection.HitScratch[static_cast<size_t>(i)].entity; e != nullptr)
            out.push_back(e);
    return out;
}

void WaitForButtonsUp() {
    for (int polls = 0; polls < kButtonPollLimit && gLeaveTool == 0 && win_PollMouseButton() != 0; ++polls) {
    }
}

// The click pick over the candidates only, asking always with the prompt
// (text 5709): the entities of the candidate list under the pick box become
// hits, the ambiguity choice keeps one or declines (no hit), and the hits are
// marked as previewed (selected bytes 4 and 5). The selection set keeps no
// record of them.
void CandidateClickPick(Selection& selection, const EntRefList& candidates, int16_t left, int16_t top,
                        int16_t right, int16_t bottom) {
    PickRequest request = selection.SelectionMask;
    PickLoopInput& in = pick_LoopInput();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    in.ScreenToView(left, top, &x0, &y0);
    in.ScreenToView(right, bottom, &x1, &y1);
    double box[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    const int x = (left + right) / 2;
    const int y = (top + bottom) / 2;
    const int half = prefs_Port().PickBoxSize() / 2;
    selection_Host().ActivateDrawingWindow();
    selection.hitCount = 0;
    Picker picker(selection);
    EntRefList tried;
    for (EntData* entity : candidates) {
        if (selection.hitCount >= SEL_HIT_SCRATCH)
            break;
        if (entity == nullptr || std::find(tried.begin(), tried.end(), entity) != tried.end())
            continue;
        tried.push_back(entity);
        if (entity->Extents() == nullptr || !picker.Qualifies(*entity, request) ||
            !PickIndex_ClickQuickTest(EntityPickIndex::EntryOf(0, *entity), x, y, half))
            continue;
        PickResult& record = selection.HitScratch[static_cast<size_t>(selection.hitCount)];
        record.Clear();
        record.pointPick = 1;
        if (entity->Pick(&request, &record, box) != 0) {
            if (record.entity == nullptr)
                record.entity = entity;
            ++selection.hitCount;
        }
    }
    picker.ResolveAmbiguity(request, true, Text(kTextApplyToSelection));
    picker.ChooseFromDialog(request);
    for (int i = 0; i < selection.hitCount; ++i) {
        EntData* entity = selection.HitScratch[static_cast<size_t>(i)].entity;
        if (entity != nullptr)
            entity->Flags().selected =
                entity->Flags().selected != 0 ? PICK_PREVIEW_SELECTED : PICK_PREVIEW_UNSELECTED;
    }
}

// The list menu's main items and submenus; the layer submenu is returned for
// its handler.
kelMenu* BuildListMenu(const EntRefList& list, PopupMenu& popup) {
    kelMenu* menu = popup.GetMenu();
    EntMenuServices& s = entmenu_Services();
    AddItem(menu, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_HIDE, Text(kTextHide));
    AddItem(menu, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_HIDE_OTHERS, Text(kTextHideOthers));
    popup.AddSeparator();
    entmenu_AddDisplayMenu(list, menu);
    entmenu_AddPenMenu(list, menu);
    entmenu_AddColorMenu(list, menu);
    entmenu_AddWeightMenu(list, menu);
    entmenu_AddPatternMenu(list, menu);
    kelMenu* layers = entmenu_AddLayerMenu(list, menu);
    AddItem(menu, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_EDIT_OBJECT, Text(kTextEditObject));
    if (!editobject_Port().Exists())
        if (kelMenuItem* item = menu->ItemAt(menu->GetEntryCount()))
            item->SetUnavailable();
    if (s.HasSymbols())
        AddItem(menu, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_LIST_SYMBOL, Text(kTextMakeSymbol));
    popup.AddSeparator();
    int32_t counter = 7;
    entmenu_AddSummaryLine(list, &counter, menu);
    return layers;
}

void ShowSymbolFailure() {
    msgbox_Show(1, Text(kTextSymbolFailed).c_str(), Text(kTextSymbolTitle).c_str());
}

void RunListMenu(const EntRefList& list, int16_t x, int16_t y) {
    PopupMenu popup(ENTMENU_BASE_ENTITY);
    kelMenu* layers = BuildListMenu(list, popup);
    int32_t base = 0;
    const int32_t item = Track(popup, x, y, &base);
    switch (base) {
        case ENTMENU_BASE_ENTITY:
            if (item == ENTMENU_ITEM_HIDE) {
                entmenu_HideList(list);
            } else if (item == ENTMENU_ITEM_HIDE_OTHERS) {
                entmenu_HideOthers(list);
            } else if (item == ENTMENU_ITEM_EDIT_OBJECT) {
                for (EntData* e : list)
                    if (e != nullptr)
                        e->Flags().selected = 1;
                KeepServedSelected(list);
                editobject_Port().Show(1);
                editobject_Port().Refresh(0);
            } else if (item == ENTMENU_ITEM_LIST_SYMBOL) {
                KeepServedSelected(list);
                if (!EditingSymbol() && !entmenu_MakeSymbol())
                    ShowSymbolFailure();
            }
            break;
        case ENTMENU_BASE_DISPLAY:
            entmenu_SetDisplayMode(list, item);
            break;
        case ENTMENU_BASE_LAYER:
            entmenu_MoveToLayer(list, item, layers);
            break;
        case ENTMENU_BASE_COLOR:
            entmenu_ApplyColor(list, item);
            break;
        default:
            entmenu_RunPenBase(base, item);
            break;
    }
    if (base != 0)
        editobject_Port().Refresh(0);
    KeepServedSelected(list);
}

}  // namespace

void entmenu_Open(int16_t x, int16_t y) {
    if (globals != nullptr && globals->ModelLocked != 0) {
        // Work that pumps events over the model is running: no menu may change it.
        LOGGER_Info("Context menu refused while the model is in use.", __FILE__, __LINE__);
        return;
    }
    if (gSelect == nullptr)
        return;
    Selection& selection = *gSelect;
    const EntRefList before = Entities(selection);

    const int aperture = gSCData != nullptr ? gSCData->hitRadius : 12;
    const auto left = static_cast<int16_t>(x - aperture / 2);
    const auto top = static_cast<int16_t>(y - aperture / 2);
    const auto right = static_cast<int16_t>(left + aperture);
    const auto bottom = static_cast<int16_t>(top + aperture);
    int16_t screenX = x, screenY = y;
    if (globals != nullptr && globals->CurDrawWindow >= 0)
        win_ClientToScreen(globals->CurDrawWindow, &screenX, &screenY);
    if (gSCData != nullptr)
        gSCData->Reset(0);

    // The entities near the cursor: a box pick with the aperture's tolerance,
    // without an update bracket (the preview mode brackets nothing).
    PickRequest gather = selection.SelectionMask;
    gather.boxTolerance = 1;
    DeselectEverything(false);
    const bool gathered =
        pick_PickInRect(selection, gather, left, top, right, bottom, false, PICK_MODE_PREVIEW, false, "");
    const EntRefList near = Entities(selection);
    if (near.empty() || !gathered) {
        entmenu_RunAtEmptySpot(screenX, screenY);
        WaitForButtonsUp();
        return;
    }

    DeselectEverything(false);
    int32_t common = 0;
    for (EntData* p : before)
        common += static_cast<int32_t>(std::count(near.begin(), near.end(), p));
    EntRefList list;
    bool picked = true;
    if (before.empty() || common == 0 || (common == 1 && before.size() == 1)) {
        PickRequest mask = selection.SelectionMask;
        picked =
            pick_PickInRect(selection, mask, left, top, right, bottom, true, PICK_MODE_PREVIEW, false, "");
        list = Hits(selection);
    } else {
        // The click is on the existing selection: the pick chooses among it,
        // and declining (or no hit) keeps the whole selection.
        CandidateClickPick(selection, before, left, top, right, bottom);
        picked = gLeaveTool == 0;
        list = Hits(selection);
        if (picked && list.empty()) {
            DeselectEverything(true);
            for (EntData* p : before)
                selection.Select(p, false, 1, false);
            list = before;
        }
    }
    if (!picked) {
        entmenu_RunAtEmptySpot(screenX, screenY);
    } else if (list.empty()) {
        LOGGER_Warning("NEVER", nullptr, -1);
        entmenu_RunAtEmptySpot(screenX, screenY);
    } else {
        entmenu_RunForList(list, nullptr, 0, screenX, screenY);
    }
    WaitForButtonsUp();
}

void entmenu_RunForList(const EntRefList& list, EntData* described, int32_t extra, int16_t x, int16_t y) {
    if (list.empty())
        return;
    if (list.size() == 1) {
        EntData* entity = list.front();
        entmenu_RunForEntity(entity, described != nullptr ? described : entmenu_FindPickedEdgeCurve(entity),
                             extra, x, y);
        return;
    }
    RunListMenu(list, x, y);
}

EntData* entmenu_FindPickedEdgeCurve(EntData* entity) {
    if (entity == nullptr || gSelect == nullptr)
        return nullptr;
    if (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF)
        return nullptr;
    // The click that found the entity left its hit in the scratch list and
    // no record (it previews); a record of the selection speaks first.
    const PickResult& first = gSelect->Count() > 0 ? gSelect->Record(0) : gSelect->HitScratch[0];
    if (gSelect->Count() == 0 && (gSelect->hitCount <= 0 || first.entity != entity))
        return nullptr;
    if (first.kind != PICK_KIND_EDGE || first.Count() == 0)
        return nullptr;
    std::vector<EntData*> edges;
    entmenu_Services().EdgeCurves(*entity, &edges);
    for (EntData* edge : edges)
        if (auto* curve = dynamic_cast<CurveClass*>(edge);
            curve != nullptr && curve->EdgeId() == first.FirstId())
            return edge;
    return nullptr;
}
