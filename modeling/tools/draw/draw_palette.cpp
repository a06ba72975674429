// The drawing-tool palettes' shared steps (see draw_palette.h).
#include "modeling/tools/draw/draw_palette.h"

#include <string>

#include "modeling/base/istring.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/tools/draw/draw_frame.h"

// Uses `id` in two roles: as an item index and flyout id when the Tools palette exists and is long
// enough, otherwise as the new palette's own menu id. The caller receives an unopened palette to
// fill and pass to drawtool_OpenPalette.
PopUpClass* drawtool_NewToolsFlyout(int16_t id, int16_t columns) {
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, columns, 1, 100, 100);
    palette->SetButtonSize(1, 30, 24);
    PopUpClass* tools = nullptr;
    if (popup_FindById(POPUP_ID_MAIN_TOOLS, &tools) && id < tools->GetNumItems()) {
        palette->SetParent(POPUP_ID_MAIN_TOOLS, id, id);
        tools->SetFlyout(id, id);
    } else {
        palette->SetMenuId(id);
    }
    return palette;
}

void drawtool_AddPaletteItems(PopUpClass* palette, const DrawPaletteItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = items[i].name != 0 ? IString_Text(items[i].name) : std::string(items[i].key);
        const std::string tip = IString_Text(items[i].tip);
        // `name` and `tip` are locals of this iteration, so the pointers passed here are valid
        // only until it ends.
        palette->AddCustomItem(PopupCustomItem{items[i].picture, name.c_str(), tip.c_str(), items[i].key});
    }
}

bool drawtool_OpenPalette(PopUpClass* palette) {
    // After a false answer the pointer is dangling, so the caller must not touch the palette
    // again.
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    return true;
}
