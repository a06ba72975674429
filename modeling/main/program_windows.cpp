// The drawing-window table and the render settings behind the interfaces of
// the layers below them (see program_windows.h).
#include "modeling/main/program_windows.h"
#include "modeling/dialogs/render/envmap/EnvMapDlg.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_sketch.h"

#include <string>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/render/settings/ShadeOptions.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_records.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_text.h"
#include "modeling/palettes/popup_draw.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/penui/penui_services.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/beep_port.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/printing/dib.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/coord_readout.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The view command that fits the view to the model.
constexpr int16_t kViewFit = 25;
// The File menu's "Revert"-style item that follows whether the document has a file.
constexpr int16_t kFileItemRevert = 7;
// The palette slot of the trackball panel.
constexpr int kTrackballSlot = 12;

TableWindowRecord* CurrentRecord() {
    TableWindowRecord* record = nullptr;
    win_GetCurrentWindow(&record);
    return record;
}

void ActivateCurrentWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The base menu number of the window table's popup menus (their rows' ids are
// the table's own item ids).
constexpr int32_t kWindowPopupBase = 1;

// The window table's questions to the layers above it that exist: the
// shell's menu bar, message box and flags, the window layer's dialogs, and the
// kernel's ids.
class ProgramWindowServices : public WindowServices {
  public:
    bool ToolTipsOn() const override { return program_GeneralSettings().toolTips != 0; }
    // A drawing window closing leaves sketch mode first.
    // A drawing window closing leaves definition editing too, giving the
    // document its own undo list back.
    void LeaveSketchMode() override {
        program_symbols::LeaveEditing();
        program_sketch::LeaveBeforeCommand();
    }
    // Another document's window becoming current ends definition editing in
    // the outgoing one, whose undo list it gives back.
    void LeaveDocument() override { program_symbols::LeaveEditing(); }
    UndoList* DocumentUndoList(UndoList* own) override { return program_sketch::DocumentUndoList(own); }
    void RebuildFontMenus() override { program_text::RebuildFontMenus(); }
    // The changed mark set counts a change for autosave; cleared, the count restarts.
    void CountAutosaveCommand() override { program_AutoSaveChange(); }
    void ResetAutosave() override { program_AutoSaveReset(); }
    // Selection updates nest in the pen attributes' counter, whose outermost
    // end refreshes the pen menus and palettes.
    void EnableMenuItem(int16_t menu, int16_t item, bool enabled) override {
        shell_Services().MenuEnable(menu, item, enabled);
    }
    // The full bar while a drawing window is open, the short one when none is.
    void SetMainMenuBarActive(bool main) override {
        kelMenuBar* shown = main ? gMainMenuBar : gEmptyMenuBar;
        kelMenuBar* other = main ? gEmptyMenuBar : gMainMenuBar;
        if (shown == nullptr)
            return;
        if (other != nullptr)
            other->SetActive(false);
        shown->SetActive(true);
    }
    // The toolkit's popup menu: rows of id 0 are separators; the chosen row's id,
    // 0 when the menu was closed or the window is gone.
    int16_t TrackMenu(const std::vector<WindowMenuItem>& items, int16_t windowId, int16_t x,
                      int16_t y) override {
        PopupMenu menu(kWindowPopupBase);
        for (const WindowMenuItem& row : items) {
            if (row.id == 0) {
                menu.AddSeparator();
                continue;
            }
            if (!menu.AddItem(row.id, row.text.c_str()))
                continue;
            const int32_t position = menu.GetItemCount();
            menu.EnableItem(position, row.enabled);
            menu.CheckItem(position, row.checked);
        }
        int32_t menuNumber = 0;
        const int32_t chosen = windowId == 0 ? menu.Track(nullptr, x, y, 0, &menuNumber)
                                             : menu.TrackInWindow(windowId, x, y, 0, &menuNumber);
        return chosen > 0 && menuNumber == kWindowPopupBase ? static_cast<int16_t>(chosen) : 0;
    }
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menu, item, checked);
    }
    void LeaveCurrentTool() override { app_LeaveTool(); }
    void SetQuit(bool quit) override { gQuit = quit ? 1 : 0; }
    bool Quit() const override { return gQuit != 0; }
    void ResetKernelIds() override { GEI_ResetIdCounter(); }
    void CollapseAllDialogs() override { win_Services().CollapseAllDialogs(); }
    void ManagePopups(int operation) override {
        popup_ManageWindows(-1, -1, -1, static_cast<int16_t>(operation));
    }
    void HideToolTip() override { tip_Hide(1); }
    // The trackball panel: drawn (or only invalidated), its double clicks and
    // its window command (the face toggle).
    bool TrackballExists() const override { return gTrackball != nullptr; }
    void TrackballDraw(int mode) override { TBALL_Draw(mode != 0); }
    void TrackballClick(int16_t x, int16_t y) override { TBALL_OnDoubleClick(x, y); }
    void TrackballCommand() override { TBALL_ToggleFace(); }
    // The tool edit bar of the strip: emptied with the document, laid out
    // with the strip, and the presses beside its fields.
    bool EditBarExists() const override { return editbar_Get() != nullptr; }
    void EditBarReset() override { EditBar_Setup(nullptr, true); }
    void EditBarLayout() override { EditBar_Layout(); }
    int16_t EditBarClick(int16_t, int16_t x, int16_t y) override { return EditBar_OnClick(x, y) ? 1 : 0; }
    // The status window: its bar laid out and drawn, the prompt shown again,
    // the tooltips of its fields, and the coordinate readout.
    void DataEntryBarDraw() override {
        ui_LayoutStatusWindow();
        if (gDataEntryBar != nullptr)
            gDataEntryBar->Draw();
    }
    void DataEntryBarPointerOver(int16_t x, int16_t y) override {
        if (gDataEntryBar == nullptr)
            return;
        win_ClientToScreen(gStatusWindow, &x, &y);
        gDataEntryBar->OnMouseMove(x, y);
    }
    void RefreshCoordinates() override { ui_ShowCursorCoords(2, 0, 0); }
    void RefreshEquations() override { equations_Refresh(1); }
    void RefreshStatusText() override { ui_ShowStatus(5, 0, nullptr); }
    // The cursor state forgets the feedback of the document left.
    void ResetCursorState() override {
        if (gSCData != nullptr)
            gSCData->Reset(1);
    }
    void ClearTracking() override {
        if (gSCData != nullptr)
            gSCData->ClearSnapState();
    }
    // The colours added at run time leave the named colour table with the last document.
    void ClearDocumentColors() override {
        if (gColorTable != nullptr)
            gColorTable->ClearFree();
    }
};

ProgramWindowServices g_windowServices;

// The render commands reach the current window and redraw through the views.
class ProgramRenderServices : public RenderServices {
  public:
    EnvMapSettings* CurrentWindowEnvMap() override {
        TableWindowRecord* record = CurrentRecord();
        return record != nullptr ? &record->analysis.envMap : nullptr;
    }
    void MarkDocumentChanged() override { win_SetDocumentChanged(1); }
    // The environment-map and zebra dialog on the copy; the copy takes its
    // working record after OK.
    bool RunEnvMapDialog(EnvMapSettings* settings) override {
        if (settings == nullptr)
            return false;
        kelEnvMapDlg dialog(*settings, nullptr, 0, 0x8000001);
        if (dialog.DoModal() != 1)
            return false;
        envmap_Assign(settings, dialog.Working());
        return true;
    }
    void RefreshViewPalette() override { viewtool_RefreshPalette(); }
    // View > Render Options shows the Shade Options.
    bool RunOptionsDialog(RenderOptionsValues* values) override { return ShadeOptions_Run(values) != 0; }
    // The chosen preset becomes the main render world's.
    void ApplyPreset(const std::string& name) override {
        if (REN2_pRenderWorld != nullptr)
            REN2_pRenderWorld->LoadPreset(name);
    }
    void RedrawCurrentView(uint8_t mode) override {
        ActivateCurrentWindow();
        if (gWindowView != nullptr)
            view_Host().Redraw(*gWindowView, mode);
    }
    int16_t Culling() const override { return globals != nullptr ? globals->BackFaceCulling : 0; }
    void SetCulling(int16_t value) override {
        if (globals != nullptr)
            globals->BackFaceCulling = value;
    }
    void HidePopupPalettes() override { win_WindowServices().ManagePopups(7); }
    // The Design Explorer is a dialog, not a window of the palette table: its
    // window is hidden and kept open, so that it comes back with the other
    // open dialogs when the interface is shown again.
    void HideDesignExplorer() override {
        if (kelDesignExplorerDlgC* explorer = DesignExplorer_Dialog();
            explorer != nullptr && explorer->IsOpen())
            explorer->Show(0);
    }
    void HideTrackball() override {
        if (globals != nullptr)
            win_ActivateWindow(globals->GetPaletteId(kTrackballSlot), 4);
    }
    void ShowOpenDialogs(bool show) override { DLG_ShowAllOpen(show); }
    void RedrawAllWindows() override { win_RedrawAllWindows(0); }
};

ProgramRenderServices g_renderServices;

// The 2D drawing layer activates windows through the table and asks it for the bars.
class ProgramWin2dServices : public Win2dServices {
  public:
    bool RenderSettingsExist() const override { return gRenderOptions != nullptr; }
    int DisplayDepth() const override { return gRenderOptions != nullptr ? gRenderOptions->colorDepth : 8; }
    void ActivateWindow(int16_t n, int16_t mode) override { win_ActivateWindow(n, mode); }
    // The drawing layer's palette colours are the named colour table's entries.
    Color8 PaletteEntry(int n) const override {
        if (gColorTable == nullptr)
            return Win2dServices::PaletteEntry(n);
        Color8 color;
        int16_t valid = 0;
        return gColorTable->GetRGB(&color, n, &valid);
    }
    int16_t StatusWindowIndex() const override { return gStatusWindow; }
    int16_t EditBarWindowIndex() const override { return gEditBarWindow; }
    // Bitmaps go to paper stretched through a device-independent bitmap.
    void PrintDrawBitmap(Win2dDC& dc, const RECT& dest, const Win2dImage& bitmap) override {
        dib_DrawBitmap(&dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                       win2d_QImage(bitmap));
    }
    // The palettes' bevelled button and the snapping of a dragged outline.
    void DrawBevelButton(int left, int top, int right, int bottom, int style) override {
        win2d_DrawBevelButton(static_cast<int16_t>(left), static_cast<int16_t>(top),
                              static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                              static_cast<int16_t>(style));
    }
    void SnapOutline(int16_t popupId, int32_t* left, int32_t* top, int32_t width, int32_t height) override {
        if (left == nullptr || top == nullptr)
            return;
        int16_t x = static_cast<int16_t>(*left);
        int16_t y = static_cast<int16_t>(*top);
        popup_SnapWindow(popupId, &x, &y, static_cast<int16_t>(width), static_cast<int16_t>(height));
        *left = x;
        *top = y;
    }
};

ProgramWin2dServices g_win2dServices;

// The layer commands show the current layer in the status area and mark the document.
class ProgramLayerCommandServices : public LayerCommandServices {
  public:
    void ViewCommand(int command) override {
        if (gWindowView != nullptr)
            gWindowView->DoCommand(static_cast<int16_t>(command));
    }
    void ShowLayerStatus(const std::string&) override { win_DrawStatusArea(); }
    // The shown entities' screen boxes after a layer's visibility changed.
    void RefreshScreenExtents(bool forced) override { entlist_RefreshExtents(forced ? 1 : 0); }
    void MarkDocumentChanged() override { win_SetDocumentChanged(1); }
    // The Change Layer dialog chooses; the caller decides what for.
    bool ChangeLayerDialog(const std::string& title, int16_t /*preselected*/, int16_t* chosen) override {
        return ChangeLayer_Run(title.c_str(), chosen) == 1;
    }
};

ProgramLayerCommandServices g_layerCommandServices;

// The opening sections of a read document: its background colour and the fit;
// then the window shows the document read (the fit draws it; without one it is
// redrawn). Nothing is drawn while a document is read, so without this the window
// keeps the picture it had before (the model the open replaced, or a new window's
// empty grid) until something redraws it.
void ApplyOpeningSections(const DocHeaderRecord& header) {
    if (header.backgroundSet != 0 && globals != nullptr)
        win_System().SetBackground(globals->CurDrawWindow, Color8(header.red, header.green, header.blue));
    if (header.zoomExtents != 0 && gWindowView != nullptr)
        gWindowView->DoCommand(kViewFit);
    else if (gWindowView != nullptr)
        gWindowView->DoCommand(VIEW_CMD_REDRAW);
    // A document that asks for it turns on its own after it is shown.
    if (header.autoSpin == 1 && gWindowView != nullptr)
        viewtool_Spin();
}

// The document took a file: the window's title and changed mark follow.
void DocumentAdopted(const FileSpec& spec) {
    if (gPrefsMgr != nullptr)
        gPrefsMgr->DocFile = spec;
    win_SetDocumentChanged(0);
    win_WindowServices().EnableMenuItem(WIN_FILE_MENU, kFileItemRevert, false);
}

void RefreshAfterImport() {
    if (globals == nullptr)
        return;
    win_StoreDocumentState(CurrentRecord());
    win_UpdateTitle(globals->CurDrawWindow);
    view_BuildViewMenu();
    win_RefreshExplorerTree();
}

}  // namespace

namespace {

// The beep of every layer is the window layer's.
class ProgramBeepPort : public BeepPort {
  public:
    void win_Beep() override { ::win_Beep(0); }
};

ProgramBeepPort g_beepPort;

// A document's model replaced by a file (Open over it, Revert) or emptied: its
// window's history named the entities that are gone, so it goes.
void ClearDocumentHistory() {
    TableWindowRecord* window = nullptr;
    if (!win_GetCurrentWindow(&window) || window == nullptr || window->undo == nullptr)
        return;
    window->undo->Clear();
    window->undo->SetMenuText(0);
    window->undo->SetRedoMenuText(0);
}

}  // namespace

void program_InstallWindows() {
    beep_SetPort(&g_beepPort);
    win_SetWindowServices(&g_windowServices);
    render_SetServices(&g_renderServices);
    win2d_SetServices(&g_win2dServices);
    layer_SetCommandServices(&g_layerCommandServices);
    MEM_SetMemoryStatusDisplay([] { win_ShowMemoryStatus(); });

    DocServices doc = DOC_Services();
    doc.newWindowForImport = [] { return win_CreateDrawingWindow(0) != -1; };
    doc.applyOpeningSections = ApplyOpeningSections;
    doc.documentAdopted = DocumentAdopted;
    doc.refreshAfterImport = RefreshAfterImport;
    doc.documentChanged = [] { return globals != nullptr && globals->DocumentChanged != 0; };
    doc.clearUndoHistory = ClearDocumentHistory;
    DOC_SetServices(doc);

    DOC_SetSectionHandler(DOC_SECTION_PDF_OPTIONS, win_PdfOptionsSection());
    DOC_SetSectionHandler(DOC_SECTION_RENDER_SETTINGS, win_AnalysisDisplaySection());
    DOC_SetSectionHandler(DOC_SECTION_WINDOW_SETTINGS, win_PageSetupSection());
}

void program_RemoveWindows() {
    beep_SetPort(nullptr);
    for (DocSectionId id :
         {DOC_SECTION_WINDOW_SETTINGS, DOC_SECTION_RENDER_SETTINGS, DOC_SECTION_PDF_OPTIONS})
        DOC_SetSectionHandler(id, DOC_DefaultSectionHandler(id));
    DocServices doc = DOC_Services();
    doc.newWindowForImport = nullptr;
    doc.applyOpeningSections = nullptr;
    doc.documentAdopted = nullptr;
    doc.refreshAfterImport = nullptr;
    doc.documentChanged = nullptr;
    doc.clearUndoHistory = nullptr;
    DOC_SetServices(doc);
    MEM_SetMemoryStatusDisplay(nullptr);
    layer_SetCommandServices(nullptr);
    win2d_SetServices(nullptr);
    render_SetServices(nullptr);
    win_SetWindowServices(nullptr);
}
