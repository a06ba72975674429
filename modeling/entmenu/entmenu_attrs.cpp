// The display-mode, colour and layer submenus of the entity menus: each
// builder appends its submenu and marks the value every entity of the list
// shares; each handler changes that attribute of every entity in one undo
// command.
#include <array>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/templates/templates.h"
#include "modeling/undo/hook/undo.h"

using namespace entmenu_detail;

namespace {

// These numbers are looked up through Text. The arrays run in item order, so entry i labels item i
// + 1.
constexpr uint32_t kTextDisplay = 2111;
constexpr uint32_t kDisplayTexts[5] = {2106, 2107, 2108, 2109, 2110};
constexpr uint32_t kTextDisplayUndo = 899;
constexpr uint32_t kTextColor = 1968;
constexpr uint32_t kColorTexts[8] = {1969, 1970, 1971, 1972, 1973, 1974, 1975, 1976};
constexpr uint32_t kTextOtherColor = 1977;
constexpr uint32_t kTextColorUndo = 937;
constexpr uint32_t kTextLayer = 2112;
constexpr uint32_t kTextNewLayer = 3466;
constexpr uint32_t kTextLayerUndo = 2121;
constexpr uint32_t kTextNewLayerPrompt = 3464;
constexpr int32_t kOtherColorItem = 9;
// The submenu ends at item 9, so 10 can stand for a colour that matches no fixed item.
constexpr int32_t kNoColorItem = 10;
// The selection-mask window's flags after a layer and a colour change.
constexpr int kMaskLayerChanged = 2;
constexpr int kMaskColorChanged = 4;

// The display mode each item sets, and the item each mode marks (0: none).
constexpr std::array<int, 6> kItemOfMode = {0, 5, 4, 3, 1, 2};

// Row i is the colour of item i + 1 and must stay in step with kColorTexts. The table is read both
// ways, from item to colour and from colour to item.
constexpr uint8_t kFixedColors[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0}, {255, 255, 0},
                                        {0, 255, 0}, {0, 255, 255},   {0, 0, 255}, {255, 0, 255}};

// The inverse of kItemOfMode, so the two must change together: item 1 sets mode 4, and mode 4
// marks item 1. Item 4 has no case of its own and shares mode 2 with any unexpected number.
int ModeOfItem(int32_t item) {
    switch (item) {
        case 1:
            return 4;
        case 2:
            return 5;
        case 3:
            return 3;
        case 5:
            return 1;
        default:
            return 2;
    }
}

// A layer item keeps the index of its layer for the handler.
class LayerMenuItem : public kelMenuItem {
  public:
    LayerMenuItem(const std::string& text, int32_t id, int16_t layer)
        : kelMenuItem(text.c_str(), id), layer_(layer) {}
    int16_t Layer() const { return layer_; }

  private:
    int16_t layer_;
};

// entlist_MoveToNewLayer: asks for a name; on OK the layer is made and every
// entity of the list moves onto it, in one undo command.
void MoveToNewLayer(const EntRefList& list) {
    if (EditingSymbol() || CurrentLayerTable == nullptr)
        return;
    char name[PROMPT_TEXT_MAX + 1] = {};
    // Cancelling or leaving the name empty returns before the undo command is opened, so neither
    // leaves an entry behind.
    if (prompt_String(Text(kTextNewLayerPrompt).c_str(), name, sizeof(name)) == 0 || name[0] == '\0')
        return;
    OpenCommand(kTextLayerUndo);
    const int16_t layer = CurrentLayerTable->AddLayer(name, 0, 1);
    // A negative index means that no layer was made; the entities then stay where they are, but
    // the command must still be closed.
    if (layer >= 0) {
        undo_SaveLayerRemove(layer);
        for (EntData* e : list) {
            if (e == nullptr)
                continue;
            // Recorded before SetLayer, while the entity still has its old layer.
            Record(e, UNDO_FLAGS, 0);
            e->SetLayer(layer, e);
        }
    }
    CloseCommand();
    selection_Port().SelectMask_Show(kMaskLayerChanged);
}

}  // namespace

// ---- display mode ----

bool entmenu_AddDisplayMenu(const EntRefList& list, kelMenu* menu) {
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_DISPLAY, kTextDisplay);
    for (int32_t i = 0; i < 5; ++i)
        AddItem(sub, ENTMENU_BASE_DISPLAY, i + 1, Text(kDisplayTexts[i]));
    if (!list.empty() && list.front() != nullptr) {
        const uint8_t mode = list.front()->Flags().displayMode;
        bool same = true;
        // A null entry counts as a difference, so such a list gets no check mark.
        for (EntData* e : list)
            same = same && e != nullptr && e->Flags().displayMode == mode;
        // Five entities all in mode 4 check item 1. Mode 0 and modes above 5 have no item; the
        // size test keeps the latter from reading past the table.
        if (same && mode < kItemOfMode.size() && kItemOfMode[mode] != 0)
            CheckAt(sub, kItemOfMode[mode], true);
    }
    // A successful append hands the submenu over to menu; otherwise it still belongs to this
    // function and is deleted. The result is true in both cases.
    if (menu == nullptr || !menu->AppendSubMenu(sub))
        delete sub;
    return true;
}

void entmenu_SetDisplayMode(const EntRefList& list, int32_t item) {
    const int mode = ModeOfItem(item);
    OpenCommand(kTextDisplayUndo);
    for (EntData* e : list) {
        if (e == nullptr)
            continue;
        // The header is recorded without the selection, so that undoing it
        // never leaves a selected byte without its record.
        const uint8_t selected = e->Flags().selected;
        e->Flags().selected = 0;
        Record(e, UNDO_FLAGS, 0);
        e->Flags().selected = selected;
        // This call must come before the mode changes, so that it still works with the old mode;
        // DrawAs(1) then follows with the new one. The selected byte is already restored for both.
        e->DrawAs(0);
        e->SetDisplayMode(mode);
        e->DrawAs(1);
    }
    CloseCommand();
}

// ---- colour ----

void entmenu_FixedColor(int32_t item, uint8_t* red, uint8_t* green, uint8_t* blue) {
    // An item outside 1 to 8 gives black, the same as item 1. Item 3 reads row 2 and gives 255, 0,
    // 0.
    const bool fixed = item >= 1 && item <= 8;
    *red = fixed ? kFixedColors[item - 1][0] : 0;
    *green = fixed ? kFixedColors[item - 1][1] : 0;
    *blue = fixed ? kFixedColors[item - 1][2] : 0;
}

// Only an exact match counts: 255, 0, 0 gives item 3, but 254, 0, 0 gives 10.
int32_t entmenu_ColorItemOf(uint8_t red, uint8_t green, uint8_t blue) {
    for (int32_t i = 0; i < 8; ++i)
        if (kFixedColors[i][0] == red && kFixedColors[i][1] == green && kFixedColors[i][2] == blue)
            return i + 1;
    return kNoColorItem;
}

void entmenu_AddColorMenu(const EntRefList& list, kelMenu* menu) {
    // Tested before the submenu is allocated, so an early return has nothing to free.
    if (list.empty() || list.front() == nullptr || menu == nullptr)
        return;
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_COLOR, kTextColor);
    for (int32_t i = 0; i < 8; ++i)
        AddItem(sub, ENTMENU_BASE_COLOR, i + 1, Text(kColorTexts[i]));
    AddItem(sub, ENTMENU_BASE_COLOR, kOtherColorItem, Text(kTextOtherColor));
    const Color8 color = list.front()->Pen().GetColor();
    bool same = true;
    for (EntData* e : list)
        same = same && e != nullptr && e->Pen().GetColor() == color;
    if (same) {
        const int32_t item = entmenu_ColorItemOf(color.red, color.green, color.blue);
        // A shared colour outside the fixed eight leaves the whole submenu unchecked, the
        // other-colour item included.
        if (item != kNoColorItem)
            CheckAt(sub, item, true);
    }
    if (!menu->AppendSubMenu(sub))
        delete sub;
}

void entmenu_ApplyColor(const EntRefList& list, int32_t item) {
    if (list.empty() || list.front() == nullptr)
        return;
    Color8 color;
    if (item == kOtherColorItem) {
        // The first entity's colour is what the chooser starts from, whatever the rest of the list
        // has.
        list.front()->GetColor(&color);
        const intptr_t owner = globals != nullptr ? globals->CurDrawWindow : -1;
        // -1: the chooser starts from the entity's colour, not a palette entry.
        if (win2d_ChooseColor(-1, &color, owner) == 0)
            return;
    } else {
        entmenu_FixedColor(item, &color.red, &color.green, &color.blue);
    }
    // Null entries also get a place here, so that selected[i] belongs to list[i] in the last loop.
    std::vector<uint8_t> selected;
    selected.reserve(list.size());
    for (EntData* e : list) {
        selected.push_back(e != nullptr ? e->Flags().selected : 0);
        if (e == nullptr)
            continue;
        // Called while the entity still has its old colour and selected byte, which the following
        // steps change.
        e->DrawAs(0);
        e->Flags().selected = 0;
    }
    OpenCommand(kTextColorUndo);
    // The records are taken between clearing the selected bytes and setting the colour, so they
    // hold the old colour with no selection. Moving this loop would change what undo brings back.
    for (EntData* e : list)
        if (e != nullptr)
            Record(e, UNDO_FLAGS, 0);
    for (size_t i = 0; i < list.size(); ++i) {
        EntData* e = list[i];
        if (e == nullptr)
            continue;
        e->Flags().selected = selected[i];
        e->SetColor(color);
        e->DrawAs(1);
    }
    CloseCommand();
    selection_Port().SelectMask_Show(kMaskColorChanged);
    penui_Refresh(true);
}

// ---- layer ----

kelMenu* entmenu_AddLayerMenu(const EntRefList& list, kelMenu* menu) {
    if (list.empty() || list.front() == nullptr || menu == nullptr || CurrentLayerTable == nullptr)
        return nullptr;
    int16_t root = 0;
    int mask = 0;
    // The layer page supplies the root and the mask that decide which layers are listed; without
    // it no submenu is made.
    if (!designexplorer_Port().LayerPage(&root, &mask, nullptr))
        return nullptr;
    kelMenu* sub = NewSubMenu(ENTMENU_BASE_LAYER, kTextLayer);
    const int16_t first = list.front()->GetLayer();
    bool same = true;
    for (EntData* e : list)
        same = same && e != nullptr && e->GetLayer() == first;
    // One counter runs through the whole recursion, so the items are numbered from 1 in the order
    // shown, whatever their depth.
    int32_t counter = 0;
    entmenu_AddLayerItems(sub, 0, &counter, root, mask, same ? first : -1, same);
    if (counter > 0)
        sub->AppendSeparator();
    // Number 254 lies above the 250 that layers may use, so it cannot meet a layer's number, and
    // it stays below 256, where the next base's ids begin.
    AddItem(sub, ENTMENU_BASE_LAYER, ENTMENU_ITEM_NEW_LAYER, Text(kTextNewLayer));
    if (!menu->AppendSubMenu(sub)) {
        delete sub;
        // The submenu has just been deleted, so the caller must not receive its pointer.
        return nullptr;
    }
    return sub;
}

// Walks the layer tree depth first: each layer is followed by its own children before the next
// sibling. The caller sets *counter to 0 and depth to 0 for the top level.
void entmenu_AddLayerItems(kelMenu* submenu, int depth, int32_t* counter, int16_t parent, int mask,
                           int16_t commonLayer, bool allSame) {
    const LayerClass* table = CurrentLayerTable;
    if (table == nullptr || submenu == nullptr || counter == nullptr)
        return;
    // The limit is tested at every level against the shared counter, so once 250 is reached deep
    // in the tree the outer loops end too.
    for (int16_t child = table->GetFirst(mask, 0, parent); child != -1 && *counter < ENTMENU_LAYER_ITEMS_MAX;
         child = table->GetNext(child, mask, 0, parent)) {
        // Three spaces for each level show the nesting; a layer at depth 2 is indented by six.
        const std::string label = std::string(static_cast<size_t>(3 * depth), ' ') + table->GetName(child);
        ++*counter;
        // The item carries the layer index because its number only tells its place in the list. A
        // failed append ends this level, while the levels above go on.
        if (!submenu->AppendItem(
                new LayerMenuItem(label, kel_CommandId(ENTMENU_BASE_LAYER, *counter), child)))
            return;
        if (allSame && child == commonLayer)
            CheckAt(submenu, *counter, true);
        entmenu_AddLayerItems(submenu, depth + 1, counter, child, mask, commonLayer, allSame);
    }
}

void entmenu_MoveToLayer(const EntRefList& list, int32_t item, kelMenu* layerMenu) {
    // Handled first because this item is a plain one without a layer index, which the cast below
    // would turn away.
    if (item == ENTMENU_ITEM_NEW_LAYER) {
        MoveToNewLayer(list);
        return;
    }
    // The row belongs to layerMenu, so the menu has to stay alive until the loop below is done. A
    // null menu or an item of another kind gives null, and nothing is changed.
    const auto* row =
        layerMenu != nullptr ? dynamic_cast<const LayerMenuItem*>(layerMenu->ItemAt(item)) : nullptr;
    // The index was stored when the menu was built, so the table is asked again whether it still
    // has that layer.
    if (row == nullptr || CurrentLayerTable == nullptr || CurrentLayerTable->HasLayer(row->Layer()) == 0)
        return;
    OpenCommand(kTextLayerUndo);
    for (EntData* e : list) {
        if (e == nullptr)
            continue;
        Record(e, UNDO_FLAGS, 0);
        e->SetLayer(row->Layer(), e);
    }
    CloseCommand();
    selection_Port().SelectMask_Show(kMaskLayerChanged);
}
