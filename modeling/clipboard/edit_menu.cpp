// The Edit menu's states and its Regenerate command (see edit_menu.h).
#include "modeling/clipboard/edit_menu.h"

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/selection/selection.h"

namespace {

// Derives menu item states from the current selection and runs the regenerate command, reaching
// menus, texts and message boxes through clip_Services. The selection is gathered afresh for each
// question, so nothing is cached between calls. menu_UpdateEditStates runs the whole refresh: the
// other subsystems' menus first, then the selection items, and last the items of menu 134, which
// depend on a flag of the selected entities.
constexpr uint32_t kPenBlockingBit = 0x8000000u;
constexpr uint32_t kTextRegenerateFailed = 868;
constexpr uint32_t kTextRegenerate = 869;
constexpr uint32_t kTextNotRebuilt = 3789;

// The selected entities: from the selection set's records when it holds any
// (what is selected, without a walk of the whole model), else from the
// entities' selected bytes in model order. With firstOnly the walk stops at
// the first.
std::vector<EntData*> Selected(bool firstOnly) {
    std::vector<EntData*> out;
    // firstOnly does not shorten this path, so a caller passing true may get several entities and
    // should only test for emptiness.
    if (gSelect != nullptr && gSelect->Count() > 0) {
        kelList list;
        gSelect->CollectSelected(true, &list);
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (auto* entity = static_cast<EntData*>(list.GetAt(i));
                entity != nullptr && entity->Flags().selected != 0)
                out.push_back(entity);
        // If none of the collected entities still has its selected byte set, the walk of the model
        // below decides instead.
        if (!out.empty())
            return out;
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().selected == 0)
            continue;
        out.push_back(entity);
        if (firstOnly)
            break;
    }
    return out;
}

// One visible entity with the bit is enough; hidden ones do not count, and an empty selection
// blocks nothing.
bool BlocksPen(const std::vector<EntData*>& selected) {
    for (const EntData* entity : selected)
        if (entity->IsVisible() && entity->Flags().TestBits(kPenBlockingBit, 0))
            return true;
    return false;
}

}  // namespace

void edit_RegenerateCommand() {
    ClipServices& s = clip_Services();
    if (!s.RegenerateDirty(1)) {
        // What could not be rebuilt stays marked: the message names it.
        std::string names;
        for (EntData* e : link_MarkedEntities()) {
            char name[256] = {0};
            const char* shown = e->GetName(name, static_cast<int>(sizeof name));
            names += (names.empty() ? "" : ", ") + std::string(shown != nullptr ? shown : "");
        }
        std::string text = s.Text(names.empty() ? kTextRegenerateFailed : kTextNotRebuilt);
        // Only the first "%s" is filled: with A and B marked, "Failed: %s" becomes "Failed: A, B".
        // A text without it gets the names appended after a space, so they are shown either way.
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, names);
        else if (!names.empty())
            text += (text.empty() ? "" : " ") + names;
        s.MessageBox(1, text, s.Text(kTextRegenerate));
    }
    // Runs after a failed regeneration too, once the message box has returned.
    entlist_ClampFarPoints();
}

void menu_EnableItems(int16_t menu, std::vector<int16_t> items, bool on) {
    ClipServices& s = clip_Services();
    for (int16_t item : items)
        s.MenuEnable(menu, item, on);
}

bool menu_SelectionBlocksPen() {
    return BlocksPen(Selected(false));
}

void menu_UpdateSelectionItems(int16_t mode) {
    // Any mode but 1 disables the items without looking at the selection.
    const bool on = mode == 1 && !Selected(true).empty();
    menu_EnableItems(141, {1, 2, 3}, on);
    menu_EnableItems(131, {7, 8}, on);
    menu_EnableItems(EDIT_MENU, {13, 14, 15, 16, 23, 17}, on);
    // The two lists differ on purpose of effect: items 8 and 4 are disabled here but not enabled
    // again, so a selection alone does not bring them back.
    if (on)
        menu_EnableItems(137, {6, 7, 9, 10, 12, 13}, true);
    else
        menu_EnableItems(137, {6, 7, 8, 9, 10, 12, 13, 4}, false);
}

void menu_UpdateEditStates(int16_t fromSelection) {
    if (ModelList == nullptr)
        return;
    ClipServices& s = clip_Services();
    s.DimensionMenu();
    s.SolidMenus();
    if (fromSelection == 1) {
        s.TextMenus(1);
        s.DefPointsCheck(1);
        menu_UpdateSelectionItems(1);
        s.DraftingMenus(1);
    } else {
        menu_UpdateSelectionItems(2);
        s.DefPointsCheck(2);
        s.TextMenus(2);
        s.DraftingMenus(2);
        // Paste is only ever switched on here; when nothing can be pasted, the item keeps its
        // state.
        if (clip_CanPaste())
            s.MenuEnable(EDIT_MENU, 7, true);
        s.MenuEnable(138, 4, true);
    }
    // Needs the full selection, since a later entity may be the one that blocks. It is read in
    // both modes, so menu 134 follows the real selection even when the other items were just
    // disabled.
    const std::vector<EntData*> selected = Selected(false);
    const bool penFree = selected.empty() || !BlocksPen(selected);
    menu_EnableItems(134, {1, 2, 3, 4}, penFree);
}
