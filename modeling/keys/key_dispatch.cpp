// Shortcut key dispatch (key_dispatch.h).
#include "modeling/keys/key_dispatch.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/dialog/menu.h"

namespace {

// Offers the command to a bar; true when the bar ran it.
bool InvokeOn(kelMenuBar* bar, int16_t menu, int16_t item) {
    return bar != nullptr && bar->IsActive() && bar->Invoke(menu * 256 + item) != 0;
}

}  // namespace

bool KEY_IsBlocked(uint8_t key) {
    const KeySet* set = KEY_CurrentSet();
    return set != nullptr && set->IsBlocked(key);
}

bool KEY_HandleKey(uint8_t key) {
    const KeySet* set = KEY_CurrentSet();
    if (set == nullptr || !key_Services().ShortcutKeysOn())
        return false;
    for (int16_t i = 0; i < set->Count(); ++i) {
        if (set->Row(i)->key == key && !set->IsBlocked(key)) {
            KEY_RunRow(i);
            return true;
        }
    }
    return false;
}

void KEY_RunRow(int16_t index) {
    const KeySet* set = KEY_CurrentSet();
    const KeySetRow* found = set != nullptr ? set->Row(index) : nullptr;
    if (found == nullptr)
        return;
    // The row may go away while its command runs (a command that reloads the set).
    const KeySetRow row = *found;
    if (row.toolPalette != 0) {
        if (globals != nullptr) {
            globals->CurrentTool = row.menu;
            globals->CurrentSubTool = row.item;
        }
        gLeaveTool = 1;
        KeyServices& services = key_Services();
        if (row.option != -1)
            services.SelectInFlyout(row.menu, row.item, row.option);
        services.SelectById(row.menu, row.item);
        return;
    }
    // The main bar while it is active, else the bar of the no-document state;
    // the dispatcher only when neither ran the command, so it never runs twice.
    const bool ran = gMainMenuBar != nullptr && gMainMenuBar->IsActive()
                         ? InvokeOn(gMainMenuBar, row.menu, row.item)
                         : InvokeOn(gEmptyMenuBar, row.menu, row.item);
    if (!ran)
        app_DoMenuCommand(row.menu, row.item);
}

bool KEY_GetShortcutKey(int16_t menu, int16_t option, int16_t item, uint8_t* key) {
    const KeySet* set = KEY_CurrentSet();
    if (key == nullptr || set == nullptr || !key_Services().ShortcutKeysOn())
        return false;
    for (int16_t i = 0; i < set->Count(); ++i) {
        const KeySetRow* row = set->Row(i);
        if (row->menu == menu && row->item == item && row->option == option && row->key != 0) {
            *key = row->key;
            return true;
        }
    }
    return false;
}
