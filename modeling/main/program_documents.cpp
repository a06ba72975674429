// Wires the documents, the application state and the layer table (see program_documents.h).
#include "modeling/main/program_documents.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/attrpalettes/attrpalettes.h"
#include "modeling/base/calc.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_services.h"
#include "modeling/editbar/editbar.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "modeling/journal/journal_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/undo/undo_layer_hooks.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/winfiles/spacemouse.h"
#include "platform/win/wingeometry.h"

namespace {

using namespace program_wiring;

// The layer table's user interface: the window layer's beep. The undo history
// answers the table's undo records around it.
class ProgramLayerServices : public LayerServices {
  public:
    // A layer's own pen that became the default shows in the pen menus.
    void ShowDefaultPen(const LineFont& pen) override { penui_ShowPenInMenus(pen); }
    // Layer changes end the active drawing view (program_drawingviews.cpp).
    void auxview_DeactivateAll() override { program_drawingviews::DeactivateAll(); }
    // The named colours of a layer colour index are the colour table's first entries.
    bool NamedColor(int index, Color8* out) const override {
        int16_t valid = 0;
        if (gColorTable == nullptr || out == nullptr)
            return false;
        gColorTable->GetRGB(out, index, &valid);
        return valid != 0;
    }
    int NamedColorIndex(const Color8& color) const override {
        const int found = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
        return found >= 0 && found <= 9 ? found : 255;
    }
};

ProgramLayerServices g_layerUi;
UndoLayerHooks g_layerServices(&g_layerUi);

// The application state's services: the font questions go to the font table.
class ProgramAppSettingsServices : public AppSettingsServices {
  public:
    // The palette menu's check marks go to the menu bar through the shell.
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menu, item, checked);
    }
    // The open palettes answer for themselves.
    bool PaletteIsShown(int16_t paletteId) const override {
        PopUpClass* palette = nullptr;
        return popup_FindById(paletteId, &palette) && palette->IsShown();
    }
    int PaletteCurrentItem(int16_t paletteId) const override {
        PopUpClass* palette = nullptr;
        return popup_FindById(paletteId, &palette) ? palette->GetSelection() : -1;
    }
    void PaletteSetCurrentItem(int16_t paletteId, int item) override {
        PopUpClass* palette = nullptr;
        if (popup_FindById(paletteId, &palette))
            palette->SetSelection(static_cast<int16_t>(item));
    }
    void PaletteRedraw(int16_t paletteId) override {
        PopUpClass* palette = nullptr;
        if (popup_FindById(paletteId, &palette))
            palette->Draw(2, -1, -1);
    }
    // The palettes show a colour by its entry of the named colour table.
    int ColorTable_FindRGB(const Color8& color) const override {
        return gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    }
    int ColorTable_FindNear(const Color8& color, uint8_t tolerance) const override {
        return gColorTable != nullptr ? gColorTable->FindRGB(color, -1, tolerance) : -1;
    }
    std::string font_GetName(int16_t id) const override { return ::font_GetName(id); }
    int16_t font_Find(const std::string& name) const override { return ::font_Find(name.c_str()); }
    int16_t font_DefaultIndex() const override { return ::font_DefaultIndex(); }
    bool CurrentViewWidth(double* width) const override {
        if (gCurView == nullptr || width == nullptr)
            return false;
        *width = view_CurrentWidth();
        return true;
    }
};

ProgramAppSettingsServices g_appSettingsServices;

// The document's "save as" dialog: the save request, offering the document's
// name; the chosen file only when the user chose one.
bool SaveDialog(const std::string& defaultName, short fileType, FileSpec* chosen) {
    FileSpec spec;
    spec.name = defaultName;
    if (chosen == nullptr || win_SaveFileRequest(fileType, &spec) == 0) {
        return false;
    }
    *chosen = spec;
    return true;
}

}  // namespace

void program_InstallDocuments() {
    // The font table is filled from the system's families once a GUI
    // application exists (the families come from its font database).
    if (QGuiApplication::instance() != nullptr && font_Table().GetCount() == 0)
        font_LoadFonts();
    app_SetServices(&g_appSettingsServices);
    DocServices doc = DOC_Services();
    doc.saveDialog = SaveDialog;
    doc.beep = []() { win_Beep(0); };
    // The shell's message boxes and save prompt. A document that cannot be
    // read is reported in the application log too, as the default reports it.
    doc.errorBox = [](const std::string& text) {
        LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
        app_MessageBox(1, text, app_Text(810));
    };
    doc.messageBox = [](const std::string& text, const std::string& title) {
        app_MessageBox(1, text, title);
    };
    doc.askYesNo = [](const std::string& text, const std::string& title) {
        return app_MessageBox(2, text, title);
    };
    doc.confirm = app_Confirm;
    doc.askSaveChanges = app_AskSaveChanges;
    // A model read in place of another: the edit bar lets go of the entity it
    // held and empties its fields, which showed the old model's values, and the
    // tool running leaves for the Select tool, as after File > New (a drawing
    // tool started again would show its last entity's values).
    doc.modelReplaced = [] {
        EditBar_Setup(nullptr, false);
        shell_Services().SetCurrentTool(APP_START_TOOL, 0);
    };
    // A merge is one command of the current drawing's history: Edit > Undo
    // takes every entity it read away again; a merge that read nothing
    // leaves the history as it was.
    doc.beginUndoCommand = [](const std::string& name) {
        if (UndoList* history = undo_GetCurrent())
            history->InitList(name.c_str(), 1);
    };
    doc.endUndoCommand = [] {
        if (UndoList* history = undo_GetCurrent())
            history->CloseList();
    };
    DOC_SetServices(doc);
    MEM_SetLowMemoryWarning([](const char* text) { app_MessageBox(1, text, app_Text(3986)); });
    layer_SetServices(&g_layerServices);
    // The desktop work area's size, for the evaluator's screen constants.
    RECT work = qwin_WorkArea();
    calc_SetScreenSize(work.right - work.left - 1, work.bottom - work.top - 1);
}

void program_RemoveDocuments() {
    layer_SetServices(nullptr);
    MEM_SetLowMemoryWarning(nullptr);
    DocServices doc = DOC_Services();
    doc.saveDialog = nullptr;
    doc.beep = nullptr;
    doc.errorBox = nullptr;
    doc.messageBox = nullptr;
    doc.askYesNo = nullptr;
    doc.confirm = nullptr;
    doc.askSaveChanges = nullptr;
    doc.modelReplaced = nullptr;
    doc.beginUndoCommand = nullptr;
    doc.endUndoCommand = nullptr;
    DOC_SetServices(doc);
    app_SetServices(nullptr);
}
