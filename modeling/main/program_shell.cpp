// Wires the application shell, journals and menus (see program_shell.h).
#include "modeling/main/program_shell.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/session/services.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/mem.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/dialogs/LanguageSelect.h"
#include "modeling/dialogs/PerspectiveDist.h"
#include "modeling/dialogs/SelectFont.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/dialogs/Splash.h"
#include "modeling/dialogs/ViewProps.h"
#include "modeling/dialogs/WireframeGeometry.h"
#include "modeling/dialogs/drafting/ConstLine.h"
#include "modeling/dialogs/drafting/DraftAsstFilters.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/dialogs/iofiles/importexport.h"
#include "modeling/dialogs/render/SunLightCommands.h"
#include "modeling/dialogs/render/envmap/LwEnvMapSettings.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/dialogs/render/settings/RenderSettings.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/editbar/editbar.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/catalogue/c3d_insert.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_sections.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/help/help_menu.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_catalogue.h"
#include "modeling/main/program_dialogs.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawing.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_drawtools.h"
#include "modeling/main/program_filters.h"
#include "modeling/main/program_logs.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_menu_rows.h"
#include "modeling/main/program_output.h"
#include "modeling/main/program_pagelayout.h"
#include "modeling/main/program_photorender.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_redraw.h"
#include "modeling/main/program_selcmds.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_text.h"
#include "modeling/main/selftest.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_services.h"
#include "modeling/moviecapture/movie_capture.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_services.h"
#include "modeling/photorender/menu/render_menu.h"
#include "modeling/photorender/menu/render_movie.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/printing/print_commands.h"
#include "modeling/printing/print_setup.h"
#include "modeling/selcmds/eyedrop.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/winfiles/spacemouse.h"
#include "modeling/workplanecmds/cp_commands.h"

namespace {

using namespace program_wiring;

// The shell's entries that built subsystems answer; the others keep the
// shell's defaults until their subsystem lands.
class ProgramShellServices : public ShellServices {
  public:
    // The parts catalogue's link and palette.
    bool CadisInit(const std::string& programName) override { return program_CatalogueInit(programName); }
    void CadisShutdown() override { program_CatalogueShutdown(); }
    void CadisBuildPalette() override { program_CatalogueBuildPalette(); }
    void BatchConvertDialog() override { program_RunBatchConvert(); }
    // The Cross Hatch window goes at exit.
    void CrosshatchClose() override { (void)CrossHatch_Command(CROSSHATCH_EXIT, CROSSHATCH_EXIT); }
    // The Render Library window object goes at exit.
    void RenderLibraryClose() override { (void)renderlib_CloseOnExit(0); }
    // The main render world lives from start-up to exit.
    void PhotorenderStart(bool on) override { program_StartPhotorender(on); }
    // The File menu's new, open and quit leave sketch mode first.
    // They end definition editing too, before its document goes.
    void SketchLeave() override {
        program_symbols::LeaveEditing();
        program_sketch::LeaveBeforeCommand();
    }
    // View > Show Axis turns the world axes over; its check mark is set
    // from the live state once the menus exist.
    void ViewToggleDisplayState() override { program_ToggleAxes(); }
    // View > Render Now: the current view once in the render-now mode (a
    // photorender mode through the render pipeline), then the passes draw in
    // the static mode again.
    void ViewRedrawInRenderMode() override {
        if (gCurView == nullptr || gRenderOptions == nullptr)
            return;
        program_SetRenderNowRunning(true);
        view_Redraw(gCurView, gRenderOptions->nowMode, 0, 0, nullptr);
        program_SetRenderNowRunning(false);
        gRenderOptions->passMode = gRenderOptions->staticMode;
    }
    // "-unittest": the built-in self-check's result is the exit code.
    int SelfTest() override { return selftest_Run(); }
    // The File menu's recent files are the Filing group's list; the start-up
    // template's open takes back the entry it added.
    std::optional<std::string> RecentGet(int position) override {
        std::string path = program_RecentFile(position);
        return path.empty() ? std::nullopt : std::optional<std::string>(std::move(path));
    }
    void RecentRemove(int position) override { program_RemoveRecentFile(position); }
    void RecentKeepOut() override { program_RemoveRecentFile(0); }
    void InitPreferenceMenuStates() override {
        program_CheckPreferenceItems();
        program_CheckGridItem();
    }
    // ---- the menu bars ----
    void MenuBarBuild() override { menu_BuildMenuBars(); }
    // Movie item 1 of the menu without a movie library says that there is none.
    // The Movie menu's camera-path movies; without a movie writer the menu
    // offers only its first row, which says so.
    void RenderMenuItem(int16_t item) override {
        if (!movie_IsAvailable()) {
            if (item == 1)
                app_MessageBox(1, app_Text(MENUID_TEXT_NO_MOVIE_LIBRARY), app_Text(MENUID_TEXT_MOVIE));
            return;
        }
        ren2_MenuMovie(item);
    }
    void MenuBarAttach() override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->SetActive(true);
    }
    void MenuBarRedraw() override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->Redraw();
    }
    void MenuBarDelete() override {
        delete gMainMenuBar;
        delete gEmptyMenuBar;
        gMainMenuBar = nullptr;
        gEmptyMenuBar = nullptr;
    }
    void MenuCheck(int16_t menu, int16_t item, bool on) override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->CheckItem(menu, item, on);
    }
    void MenuEnable(int16_t menu, int16_t item, bool on) override {
        if (kelMenuBar* bar = ActiveMenuBar())
            bar->EnableItem(menu, item, on);
    }
    // ---- the drawing layer ----
    int16_t GLInitState() override { return program_StartGL(); }
    void GLReleaseContext() override {
        gl_ReleaseCurrent();
        gl_DropContextAhead();
    }
    void GLMakeContextAhead() override { gl_StartContextAhead(); }
    // ---- the preferences: the manager saves the tools' remembered options as it goes ----
    void PrefsCreateManager() override { program_CreatePrefs(); }
    void PrefsSaveOnClose() override { PREFS_CloseAll(); }
    void PrefsRestoreLayout() override { program_RestoreLayout(); }
    void PrefsDeleteManager() override { PREFS_Shutdown(); }
    void PrefsDialog() override { program_PrefsDialog(); }
    // ---- the kernel and the model ----
    void KernelEndRound() override { ACIS_EndRound(); }
    void RefreshExtents(bool force) override { entlist_RefreshExtents(force ? 1 : 0); }
    bool RegenerateDirty() override { return link_RegenerateDirty(1); }
    // ---- documents ----
    void OpenCommand() override {
        FileSpec spec;
        if (win_OpenFileRequest(&spec, FILETYPE_NATIVE) != 0)
            DOC_OpenCommand(spec);
    }
    void ReopenDocument() override { DOC_Reopen(); }
    void InsertCatalogPart() override { doc_InsertCatalogPart(); }
    void ImportExportDialog(int, int forImport, int, int) override { impexp_RunDialog(forImport != 0); }
    bool IgesExport(const FileSpec& target) override { return filter_IgesExportWithPrefs(target); }
    // The IGES translator is closed at shut-down, before the kernel stops.
    void IgesCloseTranslator() override { IGES_Close(); }
    void SaveDocument(int16_t mode) override {
        DOC_SaveCommand(FILETYPE_NATIVE, mode == 2 ? DOC_SAVE_AS : DOC_SAVE);
    }
    // ---- undo and layers ----
    void Undo() override { undo_Undo(0); }
    void Redo() override { undo_Redo(0); }
    // ---- the Edit menu's clipboard commands and states ----
    void ModelCommand(int16_t code, int16_t mode) override {
        switch (code) {
            case 901:
                del_DeleteSelection(mode);
                break;
            case 902:
                clip_Paste(mode);
                break;
            case 906:
                clip_Copy(mode);
                break;
            default:
                program_SelCmdsModelCommand(code);
                break;
        }
    }
    void RegenerateCommand() override { edit_RegenerateCommand(); }
    // Edit > Simplify and the Order menu.
    void ModelReport() override { program_SelCmdsReport(); }
    void Menu183Command(int16_t item) override { program_SelCmdsOrder(item); }
    // The Edit menu and the Information menu follow the model and the selection.
    void RefreshModelMenus(int16_t argument) override {
        menu_UpdateEditStates(argument);
        solinfo_UpdateMenu();
    }
    void DrawingSheetCommand() override { DrawingSheet_Command(); }
    void BomAttributesToggle() override { AttBom_Show(-2); }
    void SnapFiltersToggle() override { DraftAsstFilters_Show(SNAPFILTERS_TOGGLE); }
    void SnapFiltersClose() override { DraftAsstFilters_Show(SNAPFILTERS_DELETE); }
    void ConstructionLineDialog() override { ConstLine_Run(); }
    void EquationsToggle() override { equations_Show(-2); }
    void EquationsClose() override { equations_Show(0); }
    // Layout > Change Current Layer: the Change Layer dialog chooses the layer
    // made current.
    void LayerChooseCurrent() override {
        if (CurrentLayerTable != nullptr)
            CurrentLayerTable->ChangeCurrent(0, LAYER_MODE_FIT);
    }
    void LayerStep(bool next, int16_t mode) override {
        if (CurrentLayerTable == nullptr)
            return;
        if (next)
            layer_SelectNext(*CurrentLayerTable, mode);
        else
            layer_SelectPrevious(*CurrentLayerTable, mode);
    }
    // ---- the current view ----
    // The View menu's commands move the window over the sheet: while a drawing view's
    // camera is the current view (the view is active, or was left active by a click the
    // views did not take), the window gets its own view back first, so that they never
    // re-aim the view's camera. A redraw leaves the views as they are.
    void ViewCommand(int16_t code) override {
        const bool camera =
            gCurView != nullptr && gCurView != gWindowView && gCurView->Data().drawingViewFlag != 0;
        if (code != VIEW_CMD_REDRAW && code != VIEW_CMD_REDRAW_MENU && gWindowView != nullptr &&
            (camera || (globals != nullptr && globals->ActiveDrawingView != nullptr))) {
            auxview_DeactivateAll();
            view_SetViews(gWindowView, gWindowView);
            view_Redraw(gCurView, gRenderOptions != nullptr ? gRenderOptions->staticMode : 1, 1, 0, nullptr);
        }
        if (gCurView != nullptr)
            gCurView->DoCommand(code);
    }
    // The document's standard view of the code becomes the window's view (and
    // names the window), never a re-aimed copy of whatever view was shown.
    void ViewSelectStandard(int16_t code) override { view_SelectViewByCode(code); }
    // View item 20: the View Properties of the current view, the document marked
    // changed when the user confirms.
    void ViewCheckSettings() override { view_PropertiesOfCurrentView(); }
    void ViewZoom(double factor) override {
        if (gCurView != nullptr)
            gCurView->ZoomAboutPoint(-1, -1, factor);
    }
    void WorkPlaneMenuRefresh() override {
        cp_UpdateMenu(ActivePlane);
        cp_UpdateSwitchChecks();
    }
    // ---- the File menu's print items ----
    void PrintSetupDialog() override { print_SetupDialog(nullptr); }
    void PrinterMetricsInit() override { program_PrinterMetricsInit(); }
    void PrintLayoutDialog() override { program_PrintLayoutDialog(); }
    void PrintWindow() override { file_PrintWindow(); }
    void PrintToFit(int16_t mode) override { file_PrintToFit(mode); }
    // ---- the tool edit bar in the bottom strip ----
    void EditBarCreate() override { editbar_Create(gEditBarWindow); }
    void EditBarDelete() override { editbar_Delete(); }
    // ---- the keyboard shortcut set and its manager ----
    void KeyInit() override { KEY_Init(); }
    void KeyExit() override { KEY_Exit(); }
    void ShortcutManager() override { KEY_ShortcutManager(); }
    // ---- the first run's language and the splash window ----
    bool LanguageSelect() override { return LanguageSelect_Run(); }
    void SplashShow() override { Splash_Show(SPLASH_MODE_SPLASH); }
    void SplashUpdate() override { Splash_Redraw(); }
    void SplashClose() override { Splash_Close(); }
    // ---- the Help menu's entries and the 3D mouse ----
    void HelpRunEntry(const std::string& section) override { help_RunEntry(section); }
    std::string LastSessionNotice() override { return program_LastSessionNotice(); }
    bool SpaceMouseEnabled() override {
        return spacemouse_Manager() != nullptr && spacemouse_Manager()->IsEnabled();
    }
    bool SpaceMouseStart() override {
        SpaceMouseManager* m = spacemouse_Manager();
        if (m == nullptr)
            return false;
        m->Start();
        return m->IsOpen();
    }
    SpaceMouseInfo SpaceMouseDevice() override {
        SpaceMouseInfo info;
        if (const SpaceMouseManager* m = spacemouse_Manager()) {
            info.deviceType = m->DeviceType();
            info.buttons = m->ButtonCount();
            info.degrees = m->DegreesOfFreedom();
            info.canBeep = m->CanBeep() ? 1 : 0;
        }
        return info;
    }
    // ---- the drawing-window table and the render settings ----
    void DrawingTableClear() override { win_InitWindowTable(); }
    void DrawingTableFree() override { win_DeleteAllWindows(); }
    // The render options of the drawing windows and the render settings record.
    void RenderSettingsCreate() override {
        render_CreateOptions();
        rensettings_Load();
    }
    // The named colour table lives from start-up to exit.
    void ColourTableCreate() override { colortable_Create(); }
    void ColourTableDelete() override { colortable_Delete(); }
    void RenderSettingsDelete() override {
        rensettings_Free();
        render_DestroyOptions();
    }
    // View > Render Options.
    void RenderModeCommand() override { render_OptionsCommand(); }
    void StatusBarCreateLower() override { win_CreateEditBarWindow(); }
    // The status window with its data-entry bar, the busy cursor and the
    // cursor state's reset and end.
    void StatusBarCreateUpper() override { ui_CreateStatusWindow(); }
    void DataEntryBarCreate() override { ui_CreateDataEntryBar(); }
    void StatusWindowDelete() override { ui_DestroyDataEntryBar(); }
    void SpinBusy() override { ui_SpinBusy(3, nullptr, 0, 0, 0); }
    void SnapReset() override {
        if (gSCData != nullptr) {
            gSCData->SetTrackedPoints(nullptr, 0);
            gSCData->Reset(1);
        }
    }
    void SnapStateDelete() override { snap_DeleteState(); }
    int16_t CreateDrawingWindow(int16_t mode) override { return win_CreateDrawingWindow(mode); }
    void ActivateWindow(int16_t index, int16_t mode) override { win_ActivateWindow(index, mode); }
    bool CloseCurrentDrawingWindow() override {
        const bool closed = globals != nullptr && win_CloseDrawingWindow(globals->CurDrawWindow);
        eyedrop_NoteWindowClosed();
        return closed;
    }
    void CloseAllDrawingWindows() override {
        win_CloseAllDrawingWindows();
        eyedrop_NoteWindowClosed();
    }
    // Messages the user may silence: the program's message box with its check box.
    int RememberedMessage(const std::string& name, const std::string& text, const std::string& title,
                          int buttons) override {
        return msgbox_RunRemembered(text.c_str(), title.c_str(), static_cast<uint16_t>(buttons),
                                    name.c_str());
    }
    std::optional<std::string> CurrentWindowTitle() override {
        TableWindowRecord* record = nullptr;
        if (!win_GetCurrentWindow(&record))
            return std::nullopt;
        return win_WindowTitle(*record);
    }
    void RestoreWindowAfterTemplate(const std::string& title) override {
        win_SetDocumentChanged(0);
        if (globals != nullptr)
            win_System().SetTitle(globals->CurDrawWindow, title);
    }
    int16_t FindWindowOfDocument(const std::string& path) override {
        for (int16_t i = 0; i < gWindows.count; ++i) {
            const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            if (record->IsDrawingWindow() && record->document &&
                STR_EqualNoCase(record->document->spec.FullPath().c_str(), path.c_str(), -1))
                return record->Id();
        }
        return -1;
    }
    void BringWindowToFront(int16_t index) override {
        win_ActivateWindow(index, 2);
        win_WindowCommand(index, 1);
    }
    void RedrawAllWindows() override { win_RedrawAllWindows(1); }
    // ---- the capture timer, and the Movie menu's capture and journal commands ----
    void MovieTimerCreate() override { movie_CreateCaptureTimer(); }
    void MovieTimerDelete() override { movie_DeleteCaptureTimer(); }
    void MessageLogStart() override { program_StartMessageLog(); }
    void MessageLogStop() override { program_StopMessageLog(); }
    // ---- the input layer ----
    void SetCursorMode(int16_t kind) override {
        input_SetCursorMode(kind, 0, globals != nullptr ? globals->CurDrawWindow : -1);
    }
    AppSettings::KeyHook StrokeHook() override { return input_StrokeHook; }
    // ---- the palettes and the tool dispatcher ----
    // The palettes, then the current pen and fill (which builds the colour
    // and pattern palettes and sets the pen menus' marks and texts).
    void PaletteBuild() override {
        palette_BuildAll();
        penui_LoadDefaults();
    }
    void PopupDeleteAll() override { popup_DeleteAll(); }
    // ---- the drafting tables: the dash patterns after the start-up template ----
    void DashPatternsInit() override { pattern_InitTable(); }
    void DashPatternsFree() override { pattern_FreeTable(); }
    // The user pen styles with the global managers; saved back at exit.
    void PenStylesCreate() override { penstyle_Init(); }
    void PenStylesDelete() override { penstyle_Exit(); }
    void RunTool(int16_t tool, int16_t subTool) override { app_RunTool(tool, subTool); }
    AppSettings::WindowEventHook WindowEventHook() override { return popup_WindowEventHook; }
    void MainPaletteSelectFirst() override { popup_SelectById(TOOL_MAIN, 0); }
    void FontMenusRebuild() override { program_text::RebuildFontMenus(); }
    void SetCurrentTool(int16_t tool, int16_t subTool) override { popup_SetCurrentTool(tool, subTool); }
    void PaletteShow(int16_t paletteId, bool show) override {
        popup_ManageWindows(paletteId, -1, -1, show ? POPUP_OP_SHOW_WINDOW : POPUP_OP_HIDE_WINDOW);
    }
    void PopupsHideAll() override { popup_ManageWindows(-1, -1, -1, POPUP_OP_TEMP_HIDE); }
    // The open dialogs hide with the palettes and come back with them.
    void DialogsShowAll(bool show) override { DLG_ShowAllOpen(show); }
    // Window > Reset Window Positions: the selection mask window, when open,
    // comes back whole onto the work area.
    // Window > Reset Window Positions: the selection mask and the font strips
    // come back onto the screen.
    void ResetModelessPlacement() override {
        SelectMask_ResetWindow(1);
        fontdlg_ResetWindow(true);
        dimfontdlg_ResetWindow(true);
    }
    // ---- the trackball panel: made after the palettes, gone at exit; the
    // View menu's four rotations ----
    void TreeCreate() override { TBALL_Create(); }
    void TreeDelete() override { TBALL_Destroy(); }
    void TreeCommand(int16_t mode) override { TBALL_RotateCommand(mode); }
    // ---- the Movie menu's journal commands ----
    void JournalCommand(int16_t item) override {
        switch (item) {
            case MOVIE_ITEM_START:
                movie_StartCapture();
                break;
            case MOVIE_ITEM_STOP:
                movie_StopCapture();
                break;
            case MOVIE_ITEM_OPEN:
                movie_OpenMovie();
                break;
            case JOURNAL_ITEM_RECORD:
                journal_File().Record();
                break;
            case JOURNAL_ITEM_STOP:
                journal_File().Stop();
                break;
            case JOURNAL_ITEM_PLAY:
                journal_File().PlayCommand();
                break;
            default:
                break;
        }
    }
};

ProgramShellServices g_shellServices;

// The journal's questions and messages are the message port's; its file
// choice keeps the interface's own.
class ProgramJournalServices : public JournalServices {};

ProgramJournalServices g_journalServices;

// A capture starts after the movie options dialog; opening a movie with the
// system's player hides the drawing windows and palettes meanwhile.
class ProgramMovieCaptureServices : public MovieCaptureServices {
  public:
    bool MovieOptions(int32_t* area) override { return program_MovieOptions(area); }
    void HideWindows() override { win_HideAllWindows(); }
    void ShowWindows() override { win_ShowAllWindows(); }
};

ProgramMovieCaptureServices g_movieCaptureServices;

// The menu bars' rows: ordinary rows go to the menu-command dispatcher; the
// conditional rows follow the CAM program and the parts catalogue.
class ProgramMenuServices : public MenuServices {
  public:
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    bool CamInstalled() override { return cam_IsInstalled(); }
    bool PartsCatalogueFound() override { return gCatalogPresent != 0; }
    int16_t Direct(MenuDirect function, int32_t value1, int32_t) override {
        switch (function) {
            case MenuDirect::AmbientLight:
                return lighttool_AmbientSettings();
            case MenuDirect::RenderView:
                return ren2_MenuRenderMode(value1, 0) ? 1 : 0;
            case MenuDirect::RenderToFile:
                return ren2_MenuRenderToFile(0, 0) ? 1 : 0;
            case MenuDirect::RenderDriverCommand:
                return ren2_MenuRedisplay();
            case MenuDirect::SaveLastImage:
                return ren2_MenuSaveLastImage() ? 1 : 0;
            case MenuDirect::RenderToggleSun:
                return ren2_MenuToggleSun();
            case MenuDirect::RenderToggleEnvironment:
                return ren2_MenuToggleEnvironment();
            case MenuDirect::RenderToggleWireframe:
                return ren2_MenuToggleWireframe();
            case MenuDirect::RenderShowProgress:
                return ren2_MenuToggleShowProgress();
            case MenuDirect::RenderEditForeground:
                return ren2_MenuEditForeground();
            case MenuDirect::RenderEditBackground:
                return ren2_MenuEditBackground();
            case MenuDirect::SunLight:
                return SunLight_Run();
            case MenuDirect::RenderSettings:
                return RenderSettings_Run();
            case MenuDirect::RenderLibraryWindow:
                return renderlib_Show(0, false);
            case MenuDirect::EnvironmentMap:
                return envmap_EditModelEnvironment();
            case MenuDirect::CrossHatch:
                // 0 opens the Cross Hatch window, 1 hatches the selection.
                if (value1 != 0 && value1 != 1)
                    return 0;
                penui_Services().CrosshatchSelection(value1);
                return 1;
            case MenuDirect::WireframeSettings:
                return WireframeGeometry_Run();
            default:
                return 0;
        }
    }
    bool RowAvailable(int16_t menu, int16_t item) override { return program_MenuRowAvailable(menu, item); }
    bool DirectAvailable(MenuDirect function, int32_t value1) override {
        return program_MenuDirectAvailable(function, value1);
    }
};

ProgramMenuServices g_menuServices;

// The view module's questions that the shell answers: menu commands, the
// leave-current-tool flag, message boxes and the menu states.
class ProgramViewHost : public ViewHost {
  public:
    // The world axes count in the extents while they are shown.
    bool WorldAxesShown() const override { return program_AxesShown(); }
    bool AerospaceViewDefs() const override { return program_GeneralSettings().aerospaceViewDefs != 0; }
    // The grid counts in the extents while it is shown.
    bool GridBox(Pt3D* min, Pt3D* max) const override { return program_GridBox(min, max); }
    double ModelStartScale() const override { return program_ModelStartScale(); }
    // Every redraw goes through the redraw dispatcher.
    void Redraw(ViewClass& view, int mode) override {
        view_Redraw(&view, static_cast<int16_t>(mode), 1, 1, nullptr);
    }
    // View commands 51 to 54 are the view tools.
    void RunViewTool(int16_t command) override {
        switch (command) {
            case VIEW_CMD_DYN_PAN:
                viewtool_DynPan(VIEWTOOL_FROM_COMMAND, 0, 0, -1, WIN_KEY_NONE);
                break;
            case VIEW_CMD_DYN_ZOOM:
                viewtool_DynZoom(VIEWTOOL_FROM_COMMAND);
                break;
            case VIEW_CMD_ZOOM_UP_IN:
                viewtool_ZoomUp(1);
                break;
            case VIEW_CMD_ZOOM_UP_OUT:
                viewtool_ZoomUp(2);
                break;
            default:
                break;
        }
    }
    void RefreshViewPalette() override { viewtool_RefreshPalette(); }
    // The View Properties dialog on the view (mode 1 without a view: a new
    // named view from the window's view). A confirmed change is the
    // document's and shows at once.
    int RunViewProperties(int mode, ViewClass* view) override {
        ViewClass* edited = view != nullptr ? view : gWindowView;
        if (edited == nullptr || viewprops_Open(static_cast<int16_t>(mode), view) == 0)
            return 0;
        SetDocumentChanged(true);
        if (gCurView != nullptr)
            Redraw(*gCurView, StaticMode());
        return 1;
    }
    int RunPerspectiveDistance() override { return perspdist_Open(); }
    // Drawing views by id and the cameras they own (program_drawingviews.cpp).
    EntData* FindDrawingView(int32_t id) const override { return program_drawingviews::Find(id); }
    ViewClass* DrawingViewOwnView(EntData* drawingView) const override {
        return program_drawingviews::OwnView(drawingView);
    }
    void DeactivateDrawingView(EntData* drawingView) override {
        program_drawingviews::Deactivate(drawingView);
    }
    int16_t SetDrawingViewsDrawn(int16_t value) override {
        return program_drawingviews::SetViewsDrawn(value);
    }
    void DoMenuCommand(int16_t menu, int16_t item) override { app_DoMenuCommand(menu, item); }
    // The named-view lists on the main bar (built empty, so truncating from
    // the first position empties them).
    bool MenuExists(int16_t menu) const override { return MainBarSubMenu(menu) != nullptr; }
    void TruncateMenu(int16_t menu, int16_t keep) override { MainBarTruncate(menu, keep); }
    void AppendMenuItem(int16_t menu, const char* text, int32_t command) override {
        MainBarAppend(menu, text, command, true, false);
    }
    bool LeaveCurrentTool() const override { return gLeaveTool != 0; }
    // View command 13: the work plane laid on a picked entity.
    int DefineWorkPlane() override { return cp_DoCommand(CP_CMD_ENTITY_VIEW); }
    // The toolkit's value prompt (its prompt itself comes with the general dialogs).
    bool PromptValue(const char* prompt, double* value, double low, double high) override {
        return input_PromptValue(prompt, low, high, value) != 0;
    }
    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        shell_Services().MenuCheck(menu, item, checked);
    }
    void EnableMenuItem(int16_t menu, int16_t item, bool enabled) override {
        shell_Services().MenuEnable(menu, item, enabled);
    }

    // ---- the drawing-window table and the render settings ----
    bool GetWindowSize(int16_t window, int16_t* width, int16_t* height) const override {
        if (!win_FindWindow(window, nullptr))
            return false;
        view_GetWindowSize(window, nullptr, nullptr, width, height);
        return true;
    }
    void StoreDocumentState() override {
        TableWindowRecord* record = nullptr;
        if (win_GetCurrentWindow(&record))
            win_StoreDocumentState(record);
    }
    void SetDocumentChanged(bool changed) override { win_SetDocumentChanged(changed ? 1 : 0); }
    void UpdateTitle(int16_t window) override { win_UpdateTitle(window); }
    void SetScrollBar(int16_t bar, int16_t position) override {
        if (globals != nullptr)
            win_System().SetScrollBar(globals->CurDrawWindow, bar, position);
    }
    double ScreenPixelsPerInch() const override {
        return win_System().PixelsPerInch(globals != nullptr ? globals->CurDrawWindow : -1);
    }
    void DrawStatusArea() override { win_DrawStatusArea(); }
    void SetPort(int16_t window) override { win2d_SetPort(window); }
    int StaticMode() const override {
        return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : 1;
    }
    // A document opened in a render mode shows in it, as if the mode had been
    // chosen again (the redraw that ends the open draws it).
    void SetStaticMode(int mode) override {
        if (gRenderOptions == nullptr)
            return;
        const auto code = static_cast<uint8_t>(mode);
        gRenderOptions->staticMode = code;
        if (render_IsShadedMode(code))
            gRenderOptions->shadedStaticMode = code;
        else
            gRenderOptions->useEnvironmentMap = false;
        viewtool_RefreshPalette();
    }
    int EyeClip() const override {
        return gRenderOptions != nullptr ? (gRenderOptions->eyeClip ? 1 : 0) : -1;
    }
    // The zoom rectangle is the input layer's rubber band, begun once a held
    // button is released; the cursor it sets for the time is the tool cursor.
    bool TrackRectangle(int16_t* x0, int16_t* y0, int16_t* x1, int16_t* y1) override {
        int16_t isPoint = 0;
        return input_TrackRectangle(x0, y0, x1, y1, 1, &isPoint);
    }
    int16_t SetCursorMode(int16_t mode) override {
        const int16_t previous = globals != nullptr ? globals->CursorId : 0;
        input_SetCursorMode(INPUT_CURSOR_APPLY, mode, globals != nullptr ? globals->CurDrawWindow : -1);
        return previous;
    }
    void RepaintTrackball() override { TBALL_Draw(true); }
};

ProgramViewHost g_viewHost;

}  // namespace

void program_InstallShell() {
    // The application shell and the view module's host.
    shell_SetServices(&g_shellServices);
    view_SetHost(&g_viewHost);
    // Journals are recorded into and played from journal files.
    journal_SetServices(&g_journalServices);
    movie_SetServices(&g_movieCaptureServices);
    program_InstallRecordingMovieWriter();
    program_InstallMovieWriter();
    menu_SetServices(&g_menuServices);
    Journal::SetBackend(&journal_File());
    // Dialog and owner-drawn windows answer through the dialog toolkit.
    win_SetDialogProcedures(win_DialogWndProc, win_OwnerDrawWndProc);
}

void program_RemoveShell() {
    win_SetDialogProcedures(nullptr, nullptr);
    Journal::SetBackend(nullptr);
    menu_SetServices(nullptr);
    program_RemoveMovieWriter();
    program_RemoveRecordingMovieWriter();
    movie_SetServices(nullptr);
    journal_SetServices(nullptr);
    view_SetHost(nullptr);
    shell_SetServices(nullptr);
}
