// The installed context-menu services and the shared helpers (see
// entmenu_services.h and entmenu_internal.h).
#include "modeling/entmenu/entmenu_services.h"

#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"

namespace {

// Answers while nothing is installed. It is a plain EntMenuServices, so its replies are the
// default bodies of the class's virtual methods.
EntMenuServices g_default;
// Borrowed from the caller of entmenu_SetServices and never deleted here, so it must outlive its
// installation.
EntMenuServices* g_installed = nullptr;

}  // namespace

int32_t EntMenuServices::TrackPopup(PopupMenu& menu, int16_t x, int16_t y, int32_t* base) {
    *base = 0;
    // Without globals the window becomes -1, which the test below treats as no window: no menu is
    // shown and the answer is 0 with base 0.
    const int16_t window = globals != nullptr ? globals->CurDrawWindow : -1;
    int32_t number = 0;
    const int32_t item = window >= 0 ? menu.TrackInWindow(window, x, y, 0, &number) : 0;
    // Item 255 counts as no choice, just like 0 or a negative number. *base was zeroed on entry
    // and is still 0 here, whatever the tracking left in number.
    if (item <= 0 || item == 255)
        return 0;
    *base = number;
    return item;
}

EntMenuServices& entmenu_Services() {
    return g_installed != nullptr ? *g_installed : g_default;
}

void entmenu_SetServices(EntMenuServices* services) {
    g_installed = services;
}

namespace entmenu_detail {

std::string Text(uint32_t id) {
    return app_Text(id);
}

// A null menu is tested before the item is allocated, so that case creates nothing and returns
// false.
bool AddItem(kelMenu* menu, int32_t base, int32_t number, const std::string& text) {
    return menu != nullptr && menu->AppendItem(new kelMenuItem(text.c_str(), kel_CommandId(base, number)));
}

// The new menu belongs to the caller until a parent takes it; the pen, weight and pattern builders
// delete it when AppendSubMenu refuses it.
kelMenu* NewSubMenu(int32_t base, uint32_t titleId) {
    return new kelMenu(Text(titleId).c_str(), base * 256);
}

// Positions count from 1. A position of 0 or less is ignored, so a failed lookup such as
// PositionOfItem's 0 can be passed straight in.
void CheckAt(kelMenu* menu, int32_t position, bool on) {
    if (menu == nullptr || position <= 0)
        return;
    if (kelMenuItem* item = menu->ItemAt(position))
        item->Check(on);
    else
        menu->CheckItem(position, on);
}

void EnableAt(kelMenu* menu, int32_t position, bool on) {
    if (menu == nullptr || position <= 0)
        return;
    if (kelMenuItem* item = menu->ItemAt(position))
        item->Enable(on);
    else
        menu->EnableItem(position, on);
}

// Brings every answer to one of two shapes: a positive item with its base, or 0 with base 0. An
// installed service that returns -1 and sets base 7 still yields 0 and 0 here.
int32_t Track(PopupMenu& menu, int16_t x, int16_t y, int32_t* base) {
    int32_t chosenBase = 0;
    const int32_t item = entmenu_Services().TrackPopup(menu, x, y, &chosenBase);
    *base = item > 0 ? chosenBase : 0;
    return item > 0 ? item : 0;
}

int16_t Record(EntData* entity, int32_t type, int32_t value) {
    return link_RecordUndo(entity, type, value);
}

// Starts an undo list named by the text; CloseCommand ends it, so the two calls belong in pairs.
// Without a current history both do nothing.
void OpenCommand(uint32_t nameId) {
    if (UndoList* history = undo_GetCurrent())
        history->InitList(Text(nameId).c_str(), 1);
}

void CloseCommand() {
    if (UndoList* history = undo_GetCurrent())
        history->CloseList();
}

void KeepServedSelected(const EntRefList& list) {
    if (gSelect == nullptr)
        return;
    gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    for (EntData* entity : list) {
        // Only entities flagged as selected but lacking a selection record need work; unselected
        // ones stay unselected.
        if (entity == nullptr || entity->Flags().selected == 0 || gSelect->HasRecord(entity, -1))
            continue;
        // A preview value (4 or 5) becomes an ordinary selection with its record.
        entity->Flags().selected = 0;
        gSelect->Select(entity, false, 1, false);
    }
    gSelect->BeginEndUpdate(SEL_UPDATE_END);
}

void DeselectEverything(bool bracket) {
    if (gSelect == nullptr)
        return;
    Selection& selection = *gSelect;
    // The entities are copied out first because deselecting can change the very records being
    // walked.
    std::vector<EntData*> held;
    for (const PickResult& record : selection.SelList())
        if (record.entity != nullptr)
            held.push_back(record.entity);
    for (int i = 0; i < selection.hitCount && i < SEL_HIT_SCRATCH; ++i)
        if (EntData* e = selection.HitScratch[static_cast<size_t>(i)].entity; e != nullptr)
            held.push_back(e);
    // An entity can appear in several records and in the hit scratch as well. Sorting by address
    // brings duplicates together, so that each is deselected once.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    if (bracket)
        selection.BeginEndUpdate(SEL_UPDATE_BEGIN);
    for (EntData* e : held)
        selection.DeselectEntity(e, 0, true, false);
    // Clears every slot, not just the first hitCount, so no stale entity pointer stays behind.
    for (PickResult& hit : selection.HitScratch)
        hit.Clear();
    selection.hitCount = 0;
    if (bracket)
        selection.BeginEndUpdate(SEL_UPDATE_END);
}

bool EditingSymbol() {
    return ent_Services().EditingSymbol();
}

void RedrawView() {
    if (gCurView != nullptr && globals != nullptr && globals->CurDrawWindow >= 0)
        gCurView->DoCommand(VIEW_CMD_REDRAW);
}

}  // namespace entmenu_detail
