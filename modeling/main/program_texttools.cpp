// Wires the text tools (see program_texttools.h).
#include "modeling/main/program_texttools.h"

#include "modeling/base/units.h"

#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/FontSize.h"
#include "modeling/dialogs/SelectFont.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/pictures/pict_place.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/tools/text/text_tools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/ui/dialog/menu.h"

namespace {

// The text palette's picture item.
class ProgramTextToolServices : public TextToolServices {
  public:
    void PlacePicture(int16_t mode, const FileSpec& spec) override { pict_PlacePicture(mode, spec); }
};

ProgramTextToolServices g_toolServices;

// The dialogs of the text menus: Text > Size > Other Size... asks through the
// text-size dialog; Text > Font's dialog item opens the text font strip,
// whose choices go through the menus' own commands.
class ProgramTextMenuDialogs : public TextMenuDialogs {
  public:
    bool AskTextSize(double* value, const char* unitLabel) override {
        return prompt_TextSizeStr(value, unitLabel, nullptr) == 1;
    }
    void OpenFontDialog() override {
        fontdlg_Show(true, program_texttools::FontStripChoicesOf(TEXT_FONT_MENU, TEXT_SIZE_MENU),
                     program_texttools::FontStripSender(TEXT_FONT_MENU, TEXT_SIZE_MENU, TEXT_STYLE_MENU,
                                                        text_MenuCommand));
        text_UpdateMenusFromSelection(1);
    }
    bool HasFontDialog() const override { return true; }
    void MirrorMarks(int16_t kind, int32_t value) override { fontdlg_Update(kind, value); }
};

ProgramTextMenuDialogs g_menuDialogs;

constexpr int16_t kTextMenus[] = {TEXT_MENU, TEXT_FONT_MENU, TEXT_STYLE_MENU, TEXT_SIZE_MENU};

void RunTextPalette(int16_t) {
    text_ToolLoop();
}

}  // namespace

namespace program_texttools {

FontStripChoices FontStripChoicesOf(int16_t fontMenu, int16_t sizeMenu) {
    FontStripChoices choices;
    // Every command of the font menu is a font item but the dialog item and
    // the separators (position 0).
    const std::vector<int>& positions = font_MenuPositions(fontMenu);
    for (size_t command = 1; command < positions.size(); ++command) {
        const int position = positions[command];
        if (position <= 0 || position == FONT_MENU_DIALOG_ITEM)
            continue;
        std::string name = font_MenuItemText(position);
        name = name.substr(0, name.find('\t'));
        choices.fonts.push_back({name, static_cast<int16_t>(position)});
    }
    if (gMainMenuBar != nullptr)
        for (int16_t item = 1; item < TEXT_SIZE_OTHER; ++item) {
            if (item == TEXT_SIZE_UNCHANGED || item == 16)
                continue;
            char label[64] = {};
            gMainMenuBar->GetItemText(sizeMenu, item, label, sizeof label);
            if (label[0] != '\0')
                choices.sizes.push_back({label, item});
        }
    return choices;
}

FontStripSend FontStripSender(int16_t fontMenu, int16_t sizeMenu, int16_t styleMenu,
                              void (*command)(int16_t menu, int16_t item)) {
    return [=](int16_t kind, int16_t value) {
        command(kind == SELECTFONT_KIND_FONT   ? fontMenu
                : kind == SELECTFONT_KIND_SIZE ? sizeMenu
                                               : styleMenu,
                value);
    };
}

bool EditTextInPlace(EntData& entity) {
    TextClass* text = text_Of(&entity);
    return text != nullptr && text_EditText(*text);
}

bool EditTextAt(int16_t x, int16_t y) {
    TextClass* text = text_TextAt(x, y);
    return text != nullptr && text_EditText(*text);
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
    // A change of the document's unit relabels the Size menu and moves a
    // default text height the user never chose to the new unit's.
    UNIT_SetChangeHook(UnitChangeStep::TextSizeMenu, text_RefreshMenus);
    // The window layout stores whether the strip shows and opens it at start-up.
    toolwin_Register(
        TOOLWIN_TEXT_FONT,
        [](int16_t code) {
            if (code == TOOLWIN_FONT_STORE)
                fontdlg_Update(SELECTFONT_KIND_STORE, 0);
            else if (code == TOOLWIN_FONT_STARTUP && fontdlg_DisplayAtStartup(SELECTFONT_TEXT_NAME))
                g_menuDialogs.OpenFontDialog();
        },
        [] { fontdlg_ResetWindow(false); }, TOOLWIN_FONT_STORE, TOOLWIN_FONT_STARTUP);
}

void program_RemoveTextTools() {
    toolwin_Unregister(TOOLWIN_TEXT_FONT);
    UNIT_SetChangeHook(UnitChangeStep::TextSizeMenu, nullptr);
    tool_SetEntry(TOOL_MAIN, TEXT_PALETTE_ID, {});
    palette_SetBuilder(PALETTE_STEP_TEXT_FLYOUT, PaletteBuilder{});
    for (int16_t menu : kTextMenus)
        app_SetMenuHandler(menu, nullptr);
    fontdlg_Free();
    text_SetMenuDialogs(nullptr);
    text_SetToolServices(nullptr);
    text_ResetTools();
}
