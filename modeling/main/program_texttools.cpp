// Wires the text tools (see program_texttools.h).
#include "modeling/main/program_texttools.h"

#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/TextSize.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/pictures/pict_place.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/tools/text/text_tools.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

// The text palette's picture item.
class ProgramTextToolServices : public TextToolServices {
  public:
    void PlacePicture(int16_t mode, const FileSpec& spec) override { pict_PlacePicture(mode, spec); }
};

ProgramTextToolServices g_toolServices;

// The dialogs of the text menus: Text > Size > Other Size... asks through the
// text-size dialog.
class ProgramTextMenuDialogs : public TextMenuDialogs {
  public:
    bool AskTextSize(double* value, const char* unitLabel) override {
        return prompt_TextSizeStr(value, unitLabel, nullptr);
    }
};

ProgramTextMenuDialogs g_menuDialogs;

constexpr int16_t kTextMenus[] = {TEXT_MENU, TEXT_FONT_MENU, TEXT_STYLE_MENU, TEXT_SIZE_MENU};

void RunTextPalette(int16_t) {
    text_ToolLoop();
}

}  // namespace

namespace program_texttools {

bool EditTextInPlace(EntData& entity) {
    TextClass* text = text_Of(&entity);
    return text != nullptr && text_EditBox(*text);
}

void RefreshTextMenus(int16_t mode) {
    text_UpdateMenusFromSelection(mode);
}

}  // namespace program_texttools

void program_InstallTextTools() {
    text_ResetTools();
    text_SetToolServices(&g_toolServices);
    text_SetMenuDialogs(&g_menuDialogs);
    for (int16_t menu : kTextMenus)
        app_SetMenuHandler(menu, text_MenuCommand);
    palette_SetBuilder(PALETTE_STEP_TEXT_FLYOUT, PaletteBuilder{[] { text_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_MAIN, TEXT_PALETTE_ID, RunTextPalette);
}

void program_RemoveTextTools() {
    tool_SetEntry(TOOL_MAIN, TEXT_PALETTE_ID, {});
    palette_SetBuilder(PALETTE_STEP_TEXT_FLYOUT, PaletteBuilder{});
    for (int16_t menu : kTextMenus)
        app_SetMenuHandler(menu, nullptr);
    text_SetMenuDialogs(nullptr);
    text_SetToolServices(nullptr);
    text_ResetTools();
}
