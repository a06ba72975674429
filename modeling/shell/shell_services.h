// What the application shell asks of the subsystems it starts, runs and stops.
//
// The shell brings every subsystem up in a fixed order, runs the current tool
// once per pass of its main loop, routes every menu command and takes it all
// down again. Many of those subsystems sit above it (tools, palettes,
// preferences, dialogs) or are built by later work, so the shell reaches them
// through this one installable interface. Each member is named after the
// entry it stands for; its default is what the shell does while that
// subsystem is absent: nothing, false, no window, no file. A few defaults do
// real work that must happen either way (the idle tool, one document while
// there are no drawing windows, the kernel start); they say so.
//
// The program installs its implementation at start-up (program_services);
// each subsystem overrides its entries there when it lands. Tests install
// spies.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"

class FileSpec;

class ShellServices {
  public:
    virtual ~ShellServices() = default;

    // ---- start-up and shut-down of the subsystems, in start-up order ----
    // ui_SpinBusy(3): the busy indicator, advanced after the steps that tick.
    virtual void SpinBusy() {}
    // The parts catalogue: cadis_Init (answers whether it is present),
    // cadis_Shutdown, and its palette (2 rows, 6 columns, tool 205).
    virtual bool CadisInit(const std::string& /*programName*/) { return false; }
    virtual void CadisShutdown() {}
    virtual void CadisBuildPalette() {}
    // menubar_Build (both bars), the first bar attached to the frame, the
    // frame's menu bar redrawn, both bars deleted.
    virtual void MenuBarBuild() {}
    virtual void MenuBarAttach() {}
    virtual void MenuBarRedraw() {}
    virtual void MenuBarDelete() {}
    // The image library, started without plug-ins and stopped.
    virtual void ImageLibraryStart() {}
    virtual void ImageLibraryStop() {}
    // The drawing-window table: emptied at start-up, every record freed at
    // the end (without drawing windows: the one document the shell keeps).
    virtual void DrawingTableClear() {}
    virtual void DrawingTableFree();
    // The render-mode settings.
    virtual void RenderSettingsCreate() {}
    virtual void RenderSettingsDelete() {}
    // statusbar_CreateUpper, the lower bar (the bottom strip), and at the end
    // the data-entry bar with the status window.
    virtual void StatusBarCreateUpper() {}
    virtual void StatusBarCreateLower() {}
    virtual void StatusWindowDelete() {}
    // The preferences manager: created and loaded, the on-close layout saved,
    // the window layout restored, the manager deleted (after saving the
    // remembered tool options), and the preferences dialog.
    virtual void PrefsCreateManager() {}
    virtual void PrefsSaveOnClose() {}
    virtual void PrefsRestoreLayout() {}
    virtual void PrefsDeleteManager() {}
    // The tools' remembered options saved at exit, while the shut-down steps run.
    virtual void ToolOptionsSave() {}
    virtual void PrefsDialog() {}
    // The dialog settings file of the general preferences page ("Monitor"/
    // "CountMonitors" lives there); by default "txDialogs.ini".
    virtual std::string DialogSettingsFile();
    // The language selection dialog above all windows, run modally; false
    // when no choice was made. istring_ApplyLanguage applies the choice.
    virtual bool LanguageSelect() { return false; }
    virtual void ApplyLanguage() {}
    // msgbox_RunRemembered(name, text, title, button code): the answer, 0 when
    // nothing was shown. help_RunEntry(section) of "help.ini".
    virtual int RememberedMessage(const std::string& /*name*/, const std::string& /*text*/,
                                  const std::string& /*title*/, int /*buttons*/) {
        return 0;
    }
    virtual void HelpRunEntry(const std::string& /*section*/) {}
    // What the user is told at start-up about how the last session ended (the
    // crash handler's note, taken so that it is told once); empty when it
    // ended normally or a problem-report program took the report over.
    virtual std::string LastSessionNotice() { return std::string(); }
    // The splash window (none in a hidden instance).
    virtual void SplashShow() {}
    virtual void SplashUpdate() {}
    virtual void SplashClose() {}
    // The global managers.
    virtual void ColourTableCreate() {}
    virtual void ColourTableDelete() {}
    virtual void PenStylesCreate() {}
    virtual void PenStylesDelete() {}
    // The default printer's page metrics and the page layouts of the drawing windows.
    virtual void PrinterMetricsInit() {}
    // The tool edit bar: created, its controls destroyed and deleted.
    virtual void EditBarCreate() {}
    virtual void EditBarDelete() {}
    // Photorendering started (on) or stopped.
    virtual void PhotorenderStart(bool /*on*/) {}
    // win_CreateDrawingWindow(mode): opens a drawing window and makes it
    // current; its index, -1 when none. Without drawing windows the program
    // keeps one document, made and bound here (see the default).
    virtual int16_t CreateDrawingWindow(int16_t mode);
    // The dash-pattern table.
    virtual void DashPatternsInit() {}
    virtual void DashPatternsFree() {}
    // palette_Build: the tool palettes. The modelling kernel is started by the
    // shell after it, whether palettes exist or not.
    virtual void PaletteBuild() {}
    // The data-entry bar.
    virtual void DataEntryBarCreate() {}
    // The movie frame timer of journal playback.
    virtual void MovieTimerCreate() {}
    virtual void MovieTimerDelete() {}
    // The live message-log window's appender: added to the log manager once
    // the frame exists, taken back and deleted before the windows go.
    virtual void MessageLogStart() {}
    virtual void MessageLogStop() {}
    // KEY_Init / KEY_Exit: the current keyboard shortcut set.
    virtual void KeyInit() {}
    virtual void KeyExit() {}
    // The drawing layer's checkerboard texture, its state (answers the flag
    // stored in the application state) and its rendering context's release.
    virtual void CheckerTextureBuild() {}
    virtual int16_t GLInitState() { return 1; }
    virtual void GLReleaseContext() {}
    // Starts making the first drawing window's OpenGL context in the background,
    // so that its first frame finds it (nothing without OpenGL).
    virtual void GLMakeContextAhead() {}
    // win_ActivateWindow(index, mode) of a table window (mode 4 hides it).
    virtual void ActivateWindow(int16_t /*index*/, int16_t /*mode*/) {}
    // entlist_RefreshMenuStates(argument): the menu states that depend on the model.
    virtual void RefreshModelMenus(int16_t /*argument*/) {}
    // The hooks the interaction layer installs in the application state:
    // Control with Shift (input_StrokeHook) and window events (popup_WindowEventHook).
    virtual AppSettings::KeyHook StrokeHook() { return nullptr; }
    virtual AppSettings::WindowEventHook WindowEventHook() { return nullptr; }
    // The tree object of the window layer.
    virtual void TreeCreate() {}
    virtual void TreeDelete() {}
    // input_SetCursorMode(kind).
    virtual void SetCursorMode(int16_t /*kind*/) {}
    // Marks the fonts in use and rebuilds the font menus 144 and 178; prepares
    // the view-tools palette; selects item 0 of the main palette.
    virtual void FontMenusRebuild() {}
    virtual void ViewToolsPrepare() {}
    virtual void MainPaletteSelectFirst() {}
    // The 3D mouse: whether it is enabled, its start and what it reports.
    virtual bool SpaceMouseEnabled() { return false; }
    virtual bool SpaceMouseStart() { return false; }
    struct SpaceMouseInfo {
        int deviceType = 0;
        int buttons = 0;
        int degrees = 0;
        int canBeep = 0;
    };
    virtual SpaceMouseInfo SpaceMouseDevice() { return {}; }
    // The modeless windows closed at shut-down, each in its own call.
    virtual void TextFontClose() {}
    virtual void DimensionFontClose() {}
    virtual void CrosshatchClose() {}
    virtual void SnapFiltersClose() {}
    virtual void EquationsClose() {}
    virtual void RenderLibraryClose() {}
    // The kernel's IGES translator.
    virtual void IgesCloseTranslator() {}
    // The popup palettes and their timer (popup_DeleteAll).
    virtual void PopupDeleteAll() {}
    // The cursor and snap state.
    virtual void SnapStateDelete() {}
    // The built-in self-check of "-unittest"; its result is the exit code.
    virtual int SelfTest();

    // ---- the main loop ----
    // link_UpdateAll over the model list.
    virtual void LinkUpdateAll() {}
    // app_RunTool(tool, sub-tool): runs one tool turn. Without the tool
    // dispatcher a tool registered with app_SetToolHandler runs, and every
    // other tool is the idle tool: it reads events through the event getter
    // until gLeaveTool is set (see the default).
    virtual void RunTool(int16_t tool, int16_t subTool);
    // win_CloseDrawingWindow of the current window: false when the user cancelled.
    // Without drawing windows: the current document's save prompt.
    virtual bool CloseCurrentDrawingWindow();
    // win_CloseAllDrawingWindows: sets gQuit and gLeaveTool, closes every
    // drawing window with its save prompt, and clears gQuit when one is
    // cancelled. Without drawing windows: the current document's save prompt.
    virtual void CloseAllDrawingWindows();
    // The kernel's noted state of the pass (acis_DeleteDeltaState).
    virtual void KernelEndRound() {}
    // entlist_RefreshExtents(force).
    virtual void RefreshExtents(bool /*force*/) {}
    // The cursor and snap state reset of a menu command: tracked points
    // cleared, reset with mode 1.
    virtual void SnapReset() {}

    // ---- documents ----
    // doc_OpenByName(folder, name, flag): opens the file as a document.
    virtual void OpenDocumentByName(const std::string& /*folder*/, const std::string& /*name*/, int /*flag*/);
    // DOC_OpenByType(spec, type, mode): non-zero when the file was opened.
    virtual bool OpenByType(const FileSpec& spec, short fileType, int mode);
    // The title of the current drawing window's record (none without one),
    // and after the start-up template was imported into it: the modified mark
    // cleared, the title put back and shown.
    virtual std::optional<std::string> CurrentWindowTitle() { return std::nullopt; }
    virtual void RestoreWindowAfterTemplate(const std::string& /*title*/) {}
    // recent_Remove(0): keeps the last imported file off the recent-files list.
    virtual void RecentKeepOut() {}
    // The check marks of menu 139 items 14, 15 and 16 from the first value of
    // three preference groups.
    virtual void TemplateMenuChecks() {}
    // The recent-files list: the path at a position, and its removal.
    virtual std::optional<std::string> RecentGet(int /*position*/) { return std::nullopt; }
    virtual void RecentRemove(int /*position*/) {}
    // The index of the drawing window (kind 1) whose document's full path
    // equals the path ignoring case; -1 when none.
    virtual int16_t FindWindowOfDocument(const std::string& /*path*/) { return -1; }
    virtual void BringWindowToFront(int16_t /*index*/) {}
    virtual void RedrawAllWindows() {}

    // ---- menu items of the shell's menus, by the entry each one calls ----
    // File (129).
    virtual void SketchLeave() {}
    virtual void OpenCommand() {}                   // doc_OpenCommand(101)
    virtual void SaveDocument(int16_t /*mode*/) {}  // doc_Save: 1 save, 2 save under a new name
    virtual void ReopenDocument() {}                // doc_Reopen of the current document
    virtual bool ConfirmReopen();                   // OK on message 3482
    virtual void ImportExportDialog(int, int, int, int) {}
    virtual void InsertCatalogPart() {}
    virtual void ShortcutManager() {}             // KEY_ShortcutManager
    virtual void PrintLayoutDialog() {}           // and its page setting applied (option 1)
    virtual void PrintSetupDialog() {}            // print_SetupDialog without owner
    virtual void PrintWindow() {}                 // file_PrintWindow
    virtual void PrintToFit(int16_t /*mode*/) {}  // file_PrintToFit
    virtual void BatchConvertDialog() {}
    virtual void ClearNewDocumentFlag() {}  // the application state's flag byte of File > New
    virtual void SetCurrentTool(int16_t tool, int16_t subTool);  // popup_SetCurrentTool
    // Edit (130).
    virtual void Undo() {}
    virtual void Redo() {}
    virtual void ModelCommand(int16_t /*code*/, int16_t /*mode*/) {}  // entlist_CmdN (N = code)
    virtual void ModelReport() {}                                     // entlist_CmdReport
    virtual void Menu183Command(int16_t /*item*/) {}                  // entlist_Cmd183(item)
    virtual bool RegenerateDirty() { return true; }                   // link_RegenerateDirty
    // edit_RegenerateCommand: regenerates what is dirty, says so when that
    // failed (868, 869). The default does exactly that over RegenerateDirty.
    virtual void RegenerateCommand();
    virtual void RefreshSubObjects() {}
    virtual void RegenCommand(int16_t /*code*/) {}
    // Layer (131).
    virtual void LayerChooseCurrent() {}
    virtual void LayerStep(bool /*next*/, int16_t /*mode*/) {}
    virtual void ConstructionLineDialog() {}
    virtual void LineSelectionCommand() {}
    virtual void TitleBlockCreate() {}
    // The drawing sheet of the selection from a title-block template (item 12).
    virtual void DrawingSheetCommand() {}
    // View (132), on the current view.
    virtual void ViewCommand(int16_t /*code*/) {}
    // view_SelectViewByCode: View items 3 to 10 pass their item number, which
    // shows the document's standard view of subtype item - 2.
    virtual void ViewSelectStandard(int16_t /*code*/) {}
    virtual void ViewCheckSettings() {}  // and window option 1 after a change
    virtual void ViewToggleDisplayState() {}
    virtual void ViewRedrawInRenderMode() {}
    virtual void RenderModeCommand() {}
    virtual void TreeCommand(int16_t /*mode*/) {}
    virtual void ViewZoom(double /*factor*/) {}
    virtual void WorkPlaneMenuRefresh() {}  // cp_UpdateMenu
    // Window (138).
    virtual void PaletteShow(int16_t /*paletteId*/, bool /*show*/) {}  // popup_ManageWindows 8 / 4
    virtual void SnapFiltersToggle() {}
    virtual void EquationsToggle() {}
    virtual void BomAttributesToggle() {}
    virtual void PopupsHideAll() {}                // popup_ManageWindows 7
    virtual void DialogsShowAll(bool /*show*/) {}  // dlg_ShowAll
    virtual void ResetModelessPlacement() {}       // each open modeless window placed again
    // The palette records of kinds 9 and linked kinds placed again at their
    // origins (drawing windows stay).
    virtual void ResetWindowRecordPlacements() {}
    // Render (202).
    virtual void RenderMenuItem(int16_t /*item*/) {}
    virtual void PhotorenderCommand(int16_t /*code*/) {}
    virtual void JournalCommand(int16_t /*item*/) {}
    // kelMenuBar::CheckItem and EnableItem on the active menu bar.
    virtual void MenuCheck(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    virtual void MenuEnable(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    // The general preferences' stored states, the work-plane display state and
    // the render-mode settings' current mode, for the menu states after start-up.
    virtual void InitPreferenceMenuStates() {}

    // ---- the IGES writer and outside programs ----
    // IGES_Export(spec, filter options): true when the file was written. The
    // default writes through the document's exporter table, which refuses with
    // its message until an IGES writer is registered.
    virtual bool IgesExport(const FileSpec& target);
    // Starts a program apart from this one (the CAM program, the program
    // itself again), with an argument list; true when it started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
ShellServices& shell_Services();
void shell_SetServices(ShellServices* services);

// A tool's entry: one turn of the tool with its sub-tool, until gLeaveTool is set.
using ToolHandler = std::function<void(int16_t subTool)>;
// Registers (an empty handler removes) the entry of a tool id, which the
// shell's RunTool runs for that id.
void app_SetToolHandler(int16_t tool, ToolHandler handler);
// The entry of a tool id; empty when none is registered.
ToolHandler app_ToolHandler(int16_t tool);
