// The font menus (see font_menu.h).
#include "modeling/cad_entities/text/font_menu.h"

#include <algorithm>
#include <map>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr int kDialogText = 3160;
// Command numbers 1..250 are font items; the two dialog items take the last two.
constexpr int kFirstDialogCommand = 254;
constexpr int kLastDialogCommand = 255;

struct MenuState {
    std::vector<int> positions;  // command number -> table position
    int budget = 0;
};

FontMenuPort& Port() {
    static FontMenuPort port;
    return port;
}

std::map<int16_t, MenuState>& Menus() {
    static std::map<int16_t, MenuState> menus;
    return menus;
}

void AddItem(kelMenu* menu, int16_t number, MenuState& state, int position, const std::string& text) {
    const int command = static_cast<int>(state.positions.size());
    if (command >= kFirstDialogCommand)
        return;
    state.positions.push_back(position);
    auto* item = new kelMenuItem(text.c_str(), kel_CommandId(number, command), 0, 0, &font_MenuItemHandler,
                                 number, position);
    // A command that reaches no handler would do nothing: its item is not offered.
    if (menu->AppendItem(item) && Port().available && !Port().available(number))
        item->SetUnavailable();
}

void AddDialogItem(kelMenu* menu, int16_t number, int command) {
    auto* item = new kelMenuItem(IString_Text(kDialogText).c_str(), kel_CommandId(number, command), 0, 0,
                                 &font_MenuItemHandler, number, FONT_MENU_DIALOG_ITEM);
    if (menu->AppendItem(item) && ((Port().dialogAvailable && !Port().dialogAvailable(number)) ||
                                   (Port().available && !Port().available(number))))
        item->SetUnavailable();
}

}  // namespace

void font_SetMenuPort(FontMenuPort port) {
    Port() = std::move(port);
}

std::string font_MenuItemText(int position) {
    const FontEntry& e = font_Table().GetItem(position);
    return std::string(e.name) + (e.trueType != 0 ? "\tTT" : "");
}

int16_t font_MenuItemHandler(int32_t menu, int32_t item) {
    if (Port().dispatch)
        Port().dispatch(static_cast<int16_t>(menu), static_cast<int16_t>(item));
    return 1;
}

const std::vector<int>& font_MenuPositions(int16_t menu) {
    return Menus()[menu].positions;
}

int font_MenuBudget(int16_t menu) {
    return Menus()[menu].budget;
}

int font_BuildMenu(int16_t number) {
    if (gMainMenuBar == nullptr || gMainMenuBar->GetMenu() == nullptr)
        return 0;
    kelMenu* menu = gMainMenuBar->GetMenu()->FindSubMenu(number);
    if (menu == nullptr)
        return 0;
    gMainMenuBar->TruncateMenu(number, 1);

    IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS), false);
    int budget = prefs.GetUShort("Fonts", "NumFontItemsInMenu", FONT_MENU_MAX_ITEMS);
    const bool onlyTrueType = prefs.GetBool("Fonts", "OnlyShowTTFonts", false);
    const FontTable& table = font_Table();
    budget = std::clamp(budget, 1, FONT_MENU_MAX_ITEMS);
    budget = std::min(budget, std::max(table.GetCount(), 1));

    MenuState& state = Menus()[number];
    state = MenuState();
    state.positions.push_back(0);  // command number 0 is no item
    state.budget = budget;
    AddDialogItem(menu, number, kFirstDialogCommand);
    menu->AppendSeparator();

    const auto skipped = [&](const FontEntry& e) { return onlyTrueType && e.trueType == 0 && e.inUse == 0; };
    int added = 0;
    for (int i = 1; i < table.GetCount() && budget > 0; ++i) {
        const FontEntry& e = table.GetItem(i);
        if (skipped(e) || e.inUse == 0)
            continue;
        AddItem(menu, number, state, i, font_MenuItemText(i));
        ++added;
        --budget;
    }
    if (added > 0 && budget > 0) {
        menu->AppendSeparator();
        --budget;
    }
    // The remaining budget bounds the table position, not the number of items.
    for (int i = 1; i < budget && i < table.GetCount(); ++i) {
        const FontEntry& e = table.GetItem(i);
        if (skipped(e) || e.inUse != 0)
            continue;
        AddItem(menu, number, state, i, font_MenuItemText(i));
        ++added;
    }
    menu->AppendSeparator();
    AddDialogItem(menu, number, kLastDialogCommand);
    state.positions.resize(kLastDialogCommand + 1, 0);
    state.positions[kFirstDialogCommand] = FONT_MENU_DIALOG_ITEM;
    state.positions[kLastDialogCommand] = FONT_MENU_DIALOG_ITEM;

    // The current font's item is checked.
    if (Port().currentFont) {
        const int current = font_IndexOfId(Port().currentFont(number));
        for (int command = 1; command < kFirstDialogCommand; ++command)
            if (state.positions[static_cast<std::size_t>(command)] == current && current != 0)
                if (kelMenuItem* item = menu->FindItem(kel_CommandId(number, command)))
                    item->Check(true);
    }
    if (ModelList != nullptr) {
        const int16_t parent = number == FONT_MENU_TEXT ? FONT_MENU_TEXT_PARENT : FONT_MENU_DIMENSION_PARENT;
        gMainMenuBar->EnableItem(parent, number, added > 0);
    }
    return added;
}

void font_RebuildMenus() {
    font_MarkUsedFonts();
    font_BuildMenu(FONT_MENU_TEXT);
    font_BuildMenu(FONT_MENU_DIMENSION);
}
