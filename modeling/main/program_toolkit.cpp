// Wires the window layer, dialogs and message boxes (see program_toolkit.h).
#include "modeling/main/program_toolkit.h"

#include "modeling/main/program_pictures.h"

#include "modeling/clipboard/clip_payload.h"
#include "modeling/win2d/win2d_clipdata.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/documents/kernel_section.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/light/light.h"
#include "modeling/display/material/material.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/filedialogs/filedlg_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/parafilter.h"
#include "modeling/input/input_cursor_files.h"
#include "modeling/input/input_services.h"
#include "modeling/journal/journal_services.h"
#include "modeling/main/program_drawing.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_preferences.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_services.h"
#include "modeling/printing/print_setup.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winservices.h"
#include "modeling/winfiles/spacemouse.h"

namespace {

using namespace program_wiring;

// The window layer's services: the shell's menu commands and flags, the
// dialogs of the dialog toolkit, the drawing windows' OpenGL contexts; the
// drawing port, the base system's fonts and labels and the clipboard picture
// from the 2D drawing layer.
class ProgramWinServices : public WinServices {
  public:
    // The application shell: menu commands, the start-up flag, leaving the
    // running tool, files handed over or dropped.
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    bool StartupFinished() override { return gWindowsReady != 0; }
    // The drawing window's scroll bars move the current view.
    void ScrollCurrentView(bool vertical, double value) override {
        if (gCurView != nullptr)
            gCurView->Scroll(vertical ? 1 : 0, value);
    }
    void LeaveCurrentTool() override { app_LeaveTool(); }
    void OpenNamedFile(const std::string& folder, const std::string& name, int mode) override {
        shell_Services().OpenDocumentByName(folder, name, mode);
    }
    // The Parasolid converter's reports.
    void ConverterProgress(const std::string& text) override { PARA_OnConverterBusy(text.c_str()); }
    void ConverterDone(const std::string& text) override { PARA_OnConverterDone(text.c_str()); }
    // ---- the menu bars and the dialogs of the dialog toolkit ----
    MenuInvokeResult InvokeMenuCommand(uint16_t commandId) override {
        kelMenuBar* bar = ActiveMenuBar();
        if (bar == nullptr)
            return MenuInvokeResult::NoActiveBar;
        if (bar->GetMenu()->FindItem(commandId) == nullptr)
            return MenuInvokeResult::NotFound;
        bar->Invoke(commandId);
        return bar == gMainMenuBar ? MenuInvokeResult::InvokedMain : MenuInvokeResult::InvokedEmpty;
    }
    bool HasMenuCommand(uint16_t commandId) override {
        kelMenuBar* bar = ActiveMenuBar();
        return bar != nullptr && bar->GetMenu()->FindItem(commandId) != nullptr;
    }
    bool MainMenuBarExists() override { return gMainMenuBar != nullptr; }
    void EnableMainMenuItem(int16_t menu, int16_t item, bool enable) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->EnableItem(menu, item, enable);
    }
    void CollapseAllDialogs() override { DLG_CollapseAllExcept(nullptr); }
    void KeepAllDialogsOnScreen() override { DLG_KeepAllOnScreen(); }
    // A dialog's active input set that keeps the owner enabled (a dialog
    // waiting for picks in the drawing windows).
    bool DialogHasModelessPage(void* dialog) override {
        auto* d = dynamic_cast<kelDialog*>(static_cast<kelUserObj*>(dialog));
        return d != nullptr && d->CurrentInputSet() != nullptr && d->CurrentInputSet()->keepOwnerEnabled != 0;
    }
    bool DialogHasFlags(void* dialog, uint32_t flags) override {
        return dialog != nullptr && static_cast<kelUserObj*>(dialog)->TestFlags(flags) != 0;
    }

    void Init3D(HWND hwnd) override { program_Init3D(hwnd); }
    void Release3D(HWND hwnd) override { program_Release3D(hwnd); }
    void SetGLWindow(HWND hwnd) override { program_SetGLWindow(hwnd); }

    bool ClipboardHasPicture() override { return win_ClipboardHasBitmap(); }
    bool ClipboardHasCopies() override { return win_ClipboardHasData(CLIP_MIME_TYPE); }
    // A window's or memory device context becomes the port through its drawing context.
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
    // The fill patterns are compiled in: there is nothing to load or free.
    void LoadPatterns() override {}
    void FreePatterns() override {}
    void LoadFonts() override { font_LoadFonts(); }
    // The default printer is read when first needed after start-up (a print, a
    // preview, a dialog) and forgotten at the end.
    void DefaultPrinter(bool on) override { print_InitDefaultPrinter(on); }
    void DeferDefaultPrinter() override { print_DeferDefaultPrinter(); }
    // The 3D mouse sees every message first and follows the drawing windows.
    bool SpaceMouseHandleMessage(const MSG& msg) override {
        return spacemouse_Manager() != nullptr && spacemouse_Manager()->HandleMessage(msg);
    }
    void SpaceMouseSetFocusWindow(HWND hwnd) override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->NoteCursorWindow(hwnd);
    }
    void SpaceMouseFollowWindow(HWND hwnd) override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->RebindIfNeeded(hwnd);
    }
    void SpaceMouseClose() override {
        if (SpaceMouseManager* m = spacemouse_Manager())
            m->Stop();
    }
    void FreeLabels() override { win2d_FreeLabels(); }

    // The program's accelerator table, the dialog toolkit's keyboard filter and
    // the list of dialog windows it serves.
    bool TranslateAccelerator(HWND frame, MSG* msg) override {
        return win_TranslateAccelerator(frame, msg) != 0;
    }
    bool DialogKeyFilter(MSG* msg) override { return win_DialogKeyFilter(msg) != 0; }
    void DialogWindowCreated(HWND hwnd) override { win_RegisterDialogWindow(hwnd); }
    void DialogWindowDestroyed(HWND hwnd) override { win_UnregisterDialogWindow(hwnd); }

    // ---- the drawing-window table ----
    int16_t CreateDrawingWindow() override { return win_CreateDrawingWindow(0); }
    void RememberWindowName(int16_t index) override {
        TableWindowRecord* record = nullptr;
        if (win_FindWindow(index, &record) && record->document)
            keptName_ = record->document->spec;
    }
    void RestoreWindowName(int16_t index) override {
        TableWindowRecord* record = nullptr;
        if (!win_FindWindow(index, &record) || !record->document)
            return;
        record->document->spec.CopyFrom(keptName_);
        win_UpdateTitle(index);
    }
    void FrameMoved() override { tool_KeepToolsPaletteBelowBars(); }
    int16_t StatusBarIndex() override { return gStatusWindow; }
    int16_t EditBarWindowIndex() override { return gEditBarWindow; }
    void HoverWindow(int16_t index) override { win_ExpandOnlyWindow(index); }
    void CaptionClick(int16_t index, int32_t x, int32_t y) override {
        win_WindowOptionsMenu(index, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    int RenderMode() override {
        return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : 1;
    }

    // Palette windows carry the small caption.
    LRESULT PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        return ib_WndProc(hwnd, message, wParam, lParam);
    }
    // The tooltip stands beside the pointer, inside the work area.
    RECT PlaceNearPoint(int32_t width, int32_t height, int32_t x, int32_t y) override {
        TipRect rect{0, 0, width, height};
        tip_PlaceAtCursor(&rect, x, y);
        return RECT{rect.left, rect.top, rect.right, rect.bottom};
    }
    // The cursor table's pictures and shapes come from the program's cursor files.
    bool CursorResource(int resourceId, QCursor* out) override {
        return input_CursorResource(resourceId, out);
    }

  private:
    FileSpec keptName_;
};

ProgramWinServices g_winServices;

// What dialogs ask of the shell: its leave-current-tool flag. Raising it
// also wakes a loop that waits in the event getter. Dialogs apply their macro
// files at their start and offer the dump menu when the dump is on.
class ProgramDialogServices : public DialogServices {
  public:
    bool SaveDialogPositions() override { return program_GeneralSettings().saveDlgPos != 0; }
    int16_t LeaveToolFlag() override { return gLeaveTool; }
    void SetLeaveToolFlag(int16_t value) override {
        if (value == 1)
            app_LeaveTool();
        else
            gLeaveTool = static_cast<uint8_t>(value);
    }
    bool DialogDumpIsOn() override { return dlgmacro_DumpIsOn(); }
    void ShowDumpMenu(kelDialog* dialog, int16_t x, int16_t y) override { dlgmacro_ShowMenu(dialog, x, y); }
    void ApplyMacro(kelDialog* dialog) override { dlgmacro_Apply(dialog); }
    void DumpDialog(kelDialog* dialog) override { dlgmacro_Dump(dialog); }
    void PlaceToolWindow(kelDialog* dialog) override { popup_PlaceToolWindow(dialog); }
};

ProgramDialogServices g_dialogServices;

// Pasting pictures: the picture entity is made from the bitmap, the current
// view places it and the model list takes it.
class ProgramPasteServices : public PasteServices {
  public:
    EntData* MakePicture(const Win2dImage& bitmap, int* width, int* height) override {
        return program_PictureFromBitmap(bitmap, width, height).release();
    }
    bool ScreenToWorld(int x, int y, Pt3D* world) override {
        if (gCurView == nullptr)
            return false;
        *world = gCurView->ScreenToWorld(x, y);
        return true;
    }
    bool WorldToScreen(const Pt3D& world, int* x, int* y) override {
        if (gCurView == nullptr)
            return false;
        int16_t sx = 0, sy = 0;
        gCurView->PointToScreen(world, &sx, &sy);
        *x = sx;
        *y = sy;
        return true;
    }
    bool AddToModel(EntData* picture) override {
        std::unique_ptr<EntData> owned(picture);
        if (ModelList == nullptr || !ModelList->Append(owned.get()))
            return false;
        owned.release()->Draw(1);
        return true;
    }
    void PlacePicture(EntData* picture, const Pt3D* corners, int count) override {
        picture->AssignPts(corners, count);
    }
};

ProgramPasteServices g_pasteServices;

// The program's message box behind the shell's: kind 2 asks yes or no, every
// other kind informs.
bool ProgramMessageBox(int kind, const std::string& text, const std::string& title) {
    return msgbox_Show(static_cast<int16_t>(kind == 2 ? 2 : 1), text.c_str(), title.c_str());
}

// The file dialogs' alerts (1 information, 2 OK and Cancel, 4 Yes and No) in
// the program's message box, answered as the system's box answers.
short FileDialogMessageBox(short kind, const std::string& first, const std::string& second) {
    const std::string text = second.empty() ? first : first + "\n\n" + second;
    if (kind == 2)
        return msgbox_Run(text.c_str(), nullptr, 0x102) ? IDOK : IDCANCEL;
    if (kind == 4)
        return msgbox_Show(4, text.c_str(), nullptr) ? IDYES : IDNO;
    msgbox_Show(kind, text.c_str(), nullptr);
    return IDOK;
}

// The known-files layer's message box, kept to be given back at removal.
std::function<void(const std::string&, const std::string&, int)> g_previousFileMessageBox;

}  // namespace

void program_InstallToolkit() {
    win_SetServices(&g_winServices);
    // The pointer over a dialog collapses the other dialogs set to collapse.
    win_SetCollapseOthersHook(DLG_CollapseOthers);
    dlg_SetServices(&g_dialogServices);
    win_SetPasteServices(&g_pasteServices);
    // Every message box of the program is the toolkit's: the shell's, the file
    // dialogs' alerts and the known-files layer's.
    app_SetMessageBoxHandler(ProgramMessageBox);
    FILEDLG_SetServices(FileDialogServices{FileDialogMessageBox});
    FileManagerServices files;
    files.messageBox = [](const std::string& text, const std::string& title, int code) {
        msgbox_Run(text.c_str(), title.c_str(), static_cast<uint16_t>(code));
    };
    g_previousFileMessageBox = FILE_SetServices(files).messageBox;
}

void program_RemoveToolkit() {
    win_SetPasteServices(nullptr);
    if (g_previousFileMessageBox) {
        FileManagerServices files;
        files.messageBox = g_previousFileMessageBox;
        FILE_SetServices(files);
    }
    FILEDLG_SetServices(FileDialogServices{});
    app_SetMessageBoxHandler(nullptr);
    dlg_SetServices(nullptr);
    win_SetCollapseOthersHook(nullptr);
    win_SetServices(nullptr);
}
