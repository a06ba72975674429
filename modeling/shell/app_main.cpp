// The application main: start-up, main loop and shut-down (see app_main.h).
#include "modeling/shell/app_main.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/calc.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/istring_files.h"
#include "modeling/base/log.h"
#include "modeling/base/mem.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/files/doc_layout.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

constexpr const char* kSource = "KEL-MAIN";

bool gHidden = false;
// The session log's entry, while the log manager holds it.
Log::AppenderEntry* gSessionLog = nullptr;
std::string gSessionLogPath;
// The start-up probe's file, once the probe has written it: the session
// log's end is added to it.
std::string gProbePath;
// Files handed over before the frame existed.
std::vector<DdeOpenFileRecord> gPendingHandOffs;

// ---- start-up steps and their times ----

using Clock = std::chrono::steady_clock;
Clock::time_point gStart;

struct StepTime {
    std::string label;
    double ms;
};
std::vector<StepTime> gStepTimes;

double Elapsed() {
    return std::chrono::duration<double, std::milli>(Clock::now() - gStart).count();
}

// One step of the start-up or shut-down: a trace line with the time since
// the application main began.
void Step(const char* phase, int number, const char* what) {
    const double ms = Elapsed();
    char text[256];
    std::snprintf(text, sizeof text, "%s %d %s (%.1f ms)", phase, number, what, ms);
    LOGGER_Trace(phase, text, kSource, -1);
    gStepTimes.push_back({std::string(phase) + " " + std::to_string(number) + " " + what, ms});
}

// The busy indicator of the start-up and shut-down (none in a hidden instance).
void Tick() {
    if (!gHidden)
        shell_Services().SpinBusy();
}

// ---- the benchmark's start-up probe: the clock and the memory ----

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The process's resident memory in kB, from /proc/self/status (0 when unknown).
long ResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::atol(line + 6);
            break;
        }
    std::fclose(status);
    return kb;
}

// The shared libraries mapped into the process, each with the kB it maps,
// from /proc/self/maps: what the start has loaded by the first idle moment.
std::map<std::string, long> MappedLibraries() {
    std::map<std::string, long> libraries;
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return libraries;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &pathAt) < 2 || pathAt <= 0)
            continue;
        std::string path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.pop_back();
        // A shared object: "name.so" or "name.so.<version>", not the program itself.
        const size_t so = path.rfind(".so");
        if (path.empty() || path[0] != '/' || so == std::string::npos ||
            (so + 3 != path.size() && path[so + 3] != '.'))
            continue;
        libraries[path] += static_cast<long>((to - from) / 1024);
    }
    std::fclose(maps);
    return libraries;
}

// The moment the session log was closed, added to the probe's file: what
// the process does after it is the quit's tail.
void ProbeSessionEnded() {
    if (gProbePath.empty())
        return;
    if (std::FILE* f = std::fopen(gProbePath.c_str(), "a")) {
        std::fprintf(f, "session_ended %lld\n", MonotonicNs());
        std::fclose(f);
    }
    gProbePath.clear();
}

// ---- the session log ----

bool OpenSessionLog() {
    gSessionLogPath = app_SessionLogPath();
    auto appender = std::make_unique<Log::FileAppender>(gSessionLogPath, Log::kTrace);
    if (!appender->IsOpen()) {
        const int error = errno;
        app_StartupAlert(std::string("Can't open file 'AppLog.log'. System error: ") + std::strerror(error),
                         "DidArudoda.");
        return false;
    }
    auto entry =
        std::make_unique<Log::AppenderEntry>(std::move(appender), std::make_unique<Log::LineLayout>());
    gSessionLog = entry.get();
    Log::Manager::Instance().AddAppender(std::move(entry));
    return true;
}

// The end of the session log: its last line, then the file closed.
void CloseSessionLog() {
    if (!gSessionLog)
        return;
    LOGGER_Info("Session ended", kSource, -1);
    std::unique_ptr<Log::AppenderEntry> entry = Log::Manager::Instance().RemoveAppender(gSessionLog);
    gSessionLog = nullptr;
    if (entry)
        static_cast<Log::FileAppender&>(entry->Appender()).Close();
    ProbeSessionEnded();
}

// ---- the benchmark's start-up probe ----

bool FrameExposed() {
    QWidget* outer = qwin_OuterWidget(win_FrameWindow());
    return outer && outer->isVisible() && outer->windowHandle() && outer->windowHandle()->isExposed();
}

// What counts as work waiting: input, posted messages and paints (the thread
// timer's ticks do not).
constexpr UINT kWork = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_PAINT;

void ProbeInteractive() {
    const char* probe = std::getenv(APP_PROBE_VARIABLE);
    if (!probe || !*probe)
        return;
    // The first call of the getter that finds nothing to do, with the frame on screen.
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        uint8_t key = WIN_KEY_NONE;
        const bool idle = (GetQueueStatus(kWork) & 0xFFFF) == 0;
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_IDLE);
        if ((idle && FrameExposed()) || Clock::now() > limit)
            break;
    }
    const long long now = MonotonicNs();
    const long residentKb = ResidentKb();
    // Written beside and renamed, so that a reader watching for the file
    // never sees part of it.
    const std::string part = std::string(probe) + ".part";
    if (std::FILE* f = std::fopen(part.c_str(), "w")) {
        std::fprintf(f, "%lld\n", now);
        std::fprintf(f, "exposed %d\n", FrameExposed() ? 1 : 0);
        std::fprintf(f, "interactive %.3f\n", Elapsed());
        std::fprintf(f, "resident %ld\n", residentKb);
        for (const StepTime& t : gStepTimes)
            std::fprintf(f, "%.3f %s\n", t.ms, t.label.c_str());
        for (const auto& [path, kb] : MappedLibraries())
            std::fprintf(f, "library %ld %s\n", kb, path.c_str());
        std::fclose(f);
        if (std::rename(part.c_str(), probe) == 0)
            gProbePath = probe;
    }
    // Asked to wait for the user's own quit (Ctrl+Q, the close box), the
    // program goes on into its main loop.
    const char* quit = std::getenv(APP_PROBE_QUIT_VARIABLE);
    if (quit && std::strcmp(quit, "user") == 0)
        return;
    if (globals)
        globals->WindowRequest = APP_REQUEST_QUIT;
    app_HandleWindowRequest();
}

// ---- start-up and shut-down ----

// A file named on the command line that is not there: the user is told, and
// the log keeps it.
void ReportMissingFile(const std::string& name) {
    LOGGER_Warning(("Command line: no such file: " + name).c_str(), kSource, __LINE__);
    app_MessageBox(1, app_MissingFileText(name), APP_PRODUCT_NAME);
}

// The version-age notice: a remembered message box that can run the updater.
void VersionAgeNotice() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int buildYear = 0, buildMonth = 0;
    app_BuildMonth(&buildYear, &buildMonth);
    if (!app_VersionTooOld(local.tm_year + 1900, local.tm_mon + 1, buildYear, buildMonth))
        return;
    ShellServices& s = shell_Services();
    if (s.RememberedMessage("DlgVersionToOld", app_Text(5952), app_Text(5953), 1) == 0)
        return;
    IniFile help(FILE_GetFilePath(FOLDERID_HELP, 24), false);
    if (help.HasSection("Updater"))
        s.HelpRunEntry("Updater");
    else
        LOGGER_Error("No 'Updater' section in the help.ini file", kSource, __LINE__);
}

// Start-up; false when the program cannot go on (the user has been told).
// A first run that changed the language sets *restart: the program is
// started again once this one has let go of its lock.
bool StartUp(const AppCommandLine& commandLine, CmdlineFileList* files, int* exitCode, bool* restart) {
    ShellServices& s = shell_Services();
    // Step 1: the drawing windows do only part of their work until start-up is done.
    gWindowsReady = 0;
    // Step 2: the session log, so every later step can report.
    if (!OpenSessionLog())
        return false;
    Step("Startup", 2, "session log");
    Tick();
    // Step 3: the program version and the base window system.
    gProgramVersion = APP_PROGRAM_VERSION;
    win_StartBaseSystem();
    // The first drawing window's OpenGL context is made meanwhile, on a thread
    // of its own, for the window's first frame (a hidden or converting run shows
    // no window). Started once the base system has loaded its plug-ins (the
    // printer's, the pictures'): loading them would otherwise wait while the
    // thread loads the OpenGL driver.
    if (!gHidden && !cmdline_HasSaveToIges(commandLine))
        s.GLMakeContextAhead();
    Step("Startup", 3, "base system");
    // Step 4: the string table; without it no message can be shown, so the program stops.
    if (!IString_Init()) {
        app_StartupAlert("Unable to load 'strings' file.", "Installation problem!");
        win_StopBaseSystem();
        return false;
    }
    Step("Startup", 4, "string table");
    // A language chosen for this start whose file is missing: the table went
    // on in the default language; the user is told so.
    if (const std::string notice = app_MissingLanguageNotice(); !notice.empty())
        app_MessageBox(1, notice, APP_PRODUCT_NAME);
    // Step 5: the product and version line in the log.
    char product[128];
    std::snprintf(product, sizeof product, "Product: %s (%s)", APP_PRODUCT_NAME, APP_VERSION_TEXT);
    LOGGER_Info(product, kSource, __LINE__);
    // Step 6: the window classes of the dialogs.
    win_RegisterDialogClasses();
    Step("Startup", 6, "dialog classes");
    Tick();
    // Step 7: the parts catalogue, when one answers.
    gCatalogPresent = s.CadisInit(std::string(APP_PRODUCT_NAME) + ".exe") ? 1 : 0;
    Step("Startup", 7, "parts catalogue");
    // Step 8: the menu bars, the frame window, the image library and an empty drawing table.
    s.MenuBarBuild();
    if (!win_CreateFrame()) {
        app_StartupAlert("The main window could not be made.", "Installation problem!");
        win_StopBaseSystem();
        return false;
    }
    s.ImageLibraryStart();
    s.DrawingTableClear();
    Step("Startup", 8, "menu bars and frame");
    Tick();
    // Step 9: the render settings.
    s.RenderSettingsCreate();
    Step("Startup", 9, "render settings");
    Tick();
    // Step 10: the two status bars, the menu bar in the frame and the preference manager.
    s.StatusBarCreateUpper();
    s.StatusBarCreateLower();
    s.MenuBarAttach();
    s.PrefsCreateManager();
    Step("Startup", 10, "status bars and preferences");
    Tick();
    // Step 11: the frame's title.
    char title[128];
    std::snprintf(title, sizeof title, "%s%s", APP_PRODUCT_NAME, APP_TITLE_SUFFIX);
    SetWindowText(win_FrameWindow(), title);
    // Step 12: the quit and leave-tool flags cleared and the application state made.
    gQuit = 0;
    gLeaveTool = 0;
    if (!AppSettings::CreateGlobals()) {
        app_StartupAlert("The program state could not be made.", "Installation problem!");
        win_StopBaseSystem();
        return false;
    }
    Step("Startup", 12, "application state");
    Tick();
    // Step 13: the first run's language choice, which may ask for a restart.
    switch (app_FirstRunLanguage()) {
        case 2:
            app_MessageBox(1, app_Text(5578), "Error");
            LOGGER_Error("no access to All users path", kSource, __LINE__);
            return false;
        case 1:
            LOGGER_Info("The language changed: starting again", kSource, __LINE__);
            *restart = true;
            return false;
        default:
            break;
    }
    Step("Startup", 13, "first-run language");
    // Step 14: the notice that this version is getting old.
    VersionAgeNotice();
    // Step 15: the splash window, unless the program runs hidden.
    if (!gHidden) {
        s.SplashShow();
        Step("Startup", 15, "splash window");
        Tick();
    }
    // Step 16: input that arrived during start-up is dropped.
    win_FlushInput();
    // Step 17: the selection manager, the colour table and the pen styles.
    selection_Port().Create();
    Tick();
    s.ColourTableCreate();
    Tick();
    s.PenStylesCreate();
    Tick();
    Step("Startup", 17, "selection, colours and pen styles");
    // Step 18: the printer metrics and the edit bar.
    s.PrinterMetricsInit();
    s.EditBarCreate();
    Step("Startup", 18, "printer metrics and edit bar");
    // Step 19: photorendering and the first drawing window.
    s.PhotorenderStart(true);
    s.CreateDrawingWindow(1);
    Step("Startup", 19, "photorendering and first drawing window");
    Tick();
    // Step 20: the start-up template and the dash patterns.
    app_ImportStartupTemplate();
    s.DashPatternsInit();
    Step("Startup", 20, "start-up template and dash patterns");
    Tick();
    // Step 21: the palettes; the kernel starts with them and in any case here.
    s.PaletteBuild();
    ACIS_ModellerStart();
    Step("Startup", 21, "palettes and modelling kernel");
    Tick();
    // Step 22: the menus' enabled and checked states.
    app_InitMenuStates();
    Step("Startup", 22, "menu states");
    Tick();
    // Step 23: the data-entry bar, the movie timer and the keyboard shortcuts.
    s.DataEntryBarCreate();
    Tick();
    Tick();
    s.MovieTimerCreate();
    Tick();
    s.MessageLogStart();
    s.KeyInit();
    Tick();
    Step("Startup", 23, "data-entry bar, movie timer and shortcuts");
    // Step 24: the drawing layer: the checker texture, the first window active, OpenGL state.
    s.CheckerTextureBuild();
    s.ActivateWindow(globals->CurDrawWindow, 6);
    s.GLInitState();
    Step("Startup", 24, "drawing layer");
    Tick();
    // Step 25: the windows are ready: menus, key and window hooks, the tree, tooltips, the cursor.
    gWindowsReady = 1;
    s.RefreshModelMenus(0);
    globals->SetControlShiftKeyHook(s.StrokeHook());
    globals->SetWindowEventHook(s.WindowEventHook());
    s.TreeCreate();
    win_ToolTip(2, 0, 0, nullptr);
    s.SetCursorMode(2);
    Step("Startup", 25, "windows ready");
    // Step 26: the splash window closes and the menu bar is drawn.
    s.SplashUpdate();
    win_FlushInput();
    s.SplashClose();
    s.RefreshModelMenus(0);
    s.MenuBarRedraw();
    Step("Startup", 26, "splash closed");
    // Step 27: the parts-catalogue palette, the saved window layout and the monitor check.
    if (!gHidden) {
        win_FlushInput();
        s.CadisBuildPalette();
        s.PrefsRestoreLayout();
        app_CheckMonitorCount(s.DialogSettingsFile());
        Step("Startup", 27, "layout restored");
    }
    // The last session ended abnormally and nothing took the report over:
    // the user hears where the report and the recovery copy are.
    if (!gHidden && !cmdline_HasSaveToIges(commandLine)) {
        const std::string notice = s.LastSessionNotice();
        if (!notice.empty()) {
            LOGGER_Warning("The last session ended abnormally", kSource, __LINE__);
            app_MessageBox(1, notice, APP_PRODUCT_NAME);
        }
    }
    // Step 28: the command line's work: an IGES conversion, or the files it names.
    if (cmdline_HasSaveToIges(commandLine)) {
        app_SetBareMode(true);
        // Nothing may wait for a user who is not there.
        globals->Quiet = 1;
        const bool converted = cmdline_RunIgesConversion(commandLine);
        globals->Quiet = 0;
        gQuit = 1;
        if (!converted) {
            LOGGER_Error("Conversion failed", kSource, __LINE__);
            *exitCode = 1;
        }
        Step("Startup", 28, "conversion");
    } else {
        for (int16_t i = 0; i < files->count; ++i) {
            const DdeOpenFileRecord& r = files->records[static_cast<size_t>(i)];
            // A quoted name is taken without a look at the disk: it may name nothing.
            const std::string path = std::string(r.folder) + r.name;
            if (FILE_Exists(path))
                s.OpenDocumentByName(r.folder, r.name, 0);
            else
                ReportMissingFile(path);
        }
        if (!files->unread.empty())
            ReportMissingFile(files->unread);
        *files = CmdlineFileList();
        // Files handed over while the program was starting come after its own.
        for (const DdeOpenFileRecord& record : gPendingHandOffs)
            win_PostHandOff(record.folder, record.name, WIN_HANDOFF_FROM_INSTANCE);
        gPendingHandOffs.clear();
        s.ActivateWindow(globals->CurDrawWindow, 2);
        win_SetPortWindow(globals->CurDrawWindow, 2);
        Step("Startup", 28, "command-line files");
    }
    // Step 29: the font menus, the view tools and the first main-palette tool.
    s.FontMenusRebuild();
    s.ViewToolsPrepare();
    s.MainPaletteSelectFirst();
    Step("Startup", 29, "fonts and palettes");
    // Step 30: the 3D mouse, when enabled, with its device logged.
    if (s.SpaceMouseEnabled() && s.SpaceMouseStart()) {
        const ShellServices::SpaceMouseInfo info = s.SpaceMouseDevice();
        char line[80];
        std::snprintf(line, sizeof line, "SpaceMouse Device type <%d>", info.deviceType);
        LOGGER_Trace("SpaceMouse", line, kSource, -1);
        std::snprintf(line, sizeof line, "SpaceMouse Button count <%d>", info.buttons);
        LOGGER_Trace("SpaceMouse", line, kSource, -1);
        std::snprintf(line, sizeof line, "SpaceMouse Degrees Of Freedom <%d>", info.degrees);
        LOGGER_Trace("SpaceMouse", line, kSource, -1);
        std::snprintf(line, sizeof line, "SpaceMouse Can Beep <%d>", info.canBeep);
        LOGGER_Trace("SpaceMouse", line, kSource, -1);
    }
    // Step 31: start-up done.
    gStartingUp = 0;
    Step("Startup", 31, "start-up done");
    return true;
}

void MainLoop() {
    ShellServices& s = shell_Services();
    bool first = true;
    while (!gQuit) {
        if (first) {
            LOGGER_Trace("MainLoop", "Main loop: first pass", kSource, -1);
            first = false;
        }
        s.LinkUpdateAll();
        if (globals->CurDrawWindow >= 0)
            selection_Port().SelectMask_Refresh();
        gLeaveTool = 0;
        app_CheckMemory();
        s.RunTool(globals->CurrentTool, globals->CurrentSubTool);
        app_HandleWindowRequest();
        s.KernelEndRound();
        globals->Quitting = gQuit;
        // Widgets whose windows were destroyed in the pass go now.
        qwin_FlushDeletes();
    }
    LOGGER_Trace("MainLoop", "Main loop ended", kSource, -1);
}

void ShutDown() {
    ShellServices& s = shell_Services();
    // Step 1: the parts catalogue ends, the frame hides and the evaluator lets go.
    s.CadisShutdown();
    win_SetPortWindow(WIN_FRAME_INDEX, 4);
    calc_Evaluate(nullptr, nullptr, nullptr, false);
    Step("Shutdown", 1, "catalogue, frame hidden, evaluator");
    Tick();
    // Step 2: the modeless windows and the managers behind them close.
    selection_Port().SelectMask_Close();
    Tick();
    s.TextFontClose();
    Tick();
    s.DimensionFontClose();
    Tick();
    s.CrosshatchClose();
    Tick();
    editobject_Port().Show(0);
    Tick();
    s.SnapFiltersClose();
    Tick();
    win_ToolTip(3, 0, 0, nullptr);
    Tick();
    s.PenStylesDelete();
    Tick();
    designexplorer_Port().Show(0, 0);
    Tick();
    s.EquationsClose();
    Tick();
    s.MovieTimerDelete();
    Tick();
    s.MessageLogStop();
    Step("Shutdown", 2, "modeless windows");
    // Step 3: the tree and the IGES translator.
    s.TreeDelete();
    s.IgesCloseTranslator();
    Step("Shutdown", 3, "tree and IGES translator");
    Tick();
    // Step 4: rendering, images, the edit bar, the dialog classes and the string table.
    s.RenderLibraryClose();
    s.PhotorenderStart(false);
    s.ImageLibraryStop();
    s.EditBarDelete();
    win_UnregisterDialogClasses();
    Tick();
    IString_Term();
    s.RenderSettingsDelete();
    Step("Shutdown", 4, "render, edit bar, dialog classes, string table");
    Tick();
    // Step 5: the tools' remembered options, then the preference manager. The
    // options are saved here, inside the logged steps, not after the session
    // log has ended.
    s.ToolOptionsSave();
    s.PrefsDeleteManager();
    Step("Shutdown", 5, "preferences");
    Tick();
    // Step 6: an early end on old systems does not happen here.
    // Step 7: the popups, drawings, status window, shortcuts, managers, kernel and base system.
    s.PopupDeleteAll();
    Tick();
    s.DrawingTableFree();
    Tick();
    s.StatusWindowDelete();
    Tick();
    s.KeyExit();
    Tick();
    s.DashPatternsFree();
    Tick();
    selection_Port().Delete();
    Tick();
    s.SnapStateDelete();
    Tick();
    s.ColourTableDelete();
    Tick();
    AppSettings::DeleteGlobals();
    Tick();
    s.MenuBarDelete();
    Tick();
    ACIS_ModellerStop();
    Tick();
    s.GLReleaseContext();
    Tick();
    win_StopBaseSystem();
    Step("Shutdown", 7, "managers, kernel, base system");
}

}  // namespace

bool app_IsHidden() {
    return gHidden;
}

std::string app_SessionLogPath() {
    if (gHidden)
        return FILE_GetLogFilePath("AppLog-" + std::to_string(getpid()) + ".log");
    return FILE_GetLogFilePath("AppLog.log");
}

int app_Main(const AppCommandLine& commandLine, CmdlineFileList* files, bool hidden, bool* restart) {
    gStart = Clock::now();
    gStepTimes.clear();
    gHidden = hidden;
    app_ResetState();
    int exitCode = 0;
    *restart = false;
    if (!StartUp(commandLine, files, &exitCode, restart)) {
        CloseSessionLog();
        return 0;
    }
    ProbeInteractive();
    MainLoop();
    ShutDown();
    CloseSessionLog();
    return exitCode;
}

void app_HandOffFile(const DdeOpenFileRecord& record) {
    LOGGER_Info((std::string("Hand-off: ") + record.folder + record.name).c_str(), kSource, __LINE__);
    if (gStartingUp || !win_PostHandOff(record.folder, record.name, WIN_HANDOFF_FROM_INSTANCE))
        gPendingHandOffs.push_back(record);
}

void app_ActivateFrame() {
    LOGGER_Info("Hand-off: bring the frame forward", kSource, __LINE__);
    HWND frame = win_FrameWindow();
    if (!frame)
        return;
    if (IsIconic(frame))
        ShowWindow(frame, SW_RESTORE);
    else
        SetActiveWindow(frame);
    BringWindowToTop(frame);
}

void app_ImportStartupTemplate() {
    ShellServices& s = shell_Services();
    const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_STARTUP);
    if (FILE_Exists(path)) {
        std::optional<std::string> title = s.CurrentWindowTitle();
        if (title && FILE_Exists(path)) {
            FileSpec spec;
            spec.SetPath(path);
            s.OpenByType(spec, FILETYPE_NATIVE, DOC_READ_OPEN_PATH);
            s.RestoreWindowAfterTemplate(*title);
            s.RecentKeepOut();
        }
    }
    s.TemplateMenuChecks();
}

std::string app_MissingLanguageNotice() {
    std::string chosen;
    {
        IniFile strings(istr_StringsIniPath(), false);
        chosen = strings.GetText("IString", IString_GetLanguageKey(), "");
    }
    if (chosen.empty() || chosen == "Auto" || chosen == IString_GetCurrentLanguage())
        return std::string();
    for (const std::string& path : istr_LanguageFileCandidates(chosen))
        if (istr_FileExists(path))
            return std::string();
    return app_Text(10665) + " " + chosen + ".\n" + app_Text(10666) + " " + IString_GetCurrentLanguage() +
           ".";
}

int16_t app_FirstRunLanguage() {
    const std::string installPath = FILE_GetInstallIniPath();
    const std::string stringsPath = istr_StringsIniPath();
    std::string before;
    {
        IniFile strings(stringsPath, false);
        before = strings.GetText("IString", IString_GetLanguageKey(), "");
    }
    bool firstTime = false;
    {
        IniFile install(installPath, true);
        firstTime = install.GetBool("IString", "FirstTime", true);
        if (firstTime) {
            shell_Services().LanguageSelect();
            install.WriteBool("IString", "FirstTime", false);
        }
    }
    if (firstTime) {
        shell_Services().ApplyLanguage();
        IniFile strings(stringsPath, false);
        return strings.GetText("IString", IString_GetLanguageKey(), "") != before ? 1 : 0;
    }
    IniFile again(installPath, false);
    return again.GetBool("IString", "FirstTime", true) ? 2 : 0;
}

bool app_VersionTooOld(int year, int month, int buildYear, int buildMonth) {
    return year * 12 + month > buildYear * 12 + buildMonth + APP_VERSION_AGE_MONTHS;
}

void app_BuildMonth(int* year, int* month) {
    // __DATE__ reads "Mmm dd yyyy".
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    const char* found = std::strstr(kMonths, std::string(date, 3).c_str());
    *month = found ? static_cast<int>(found - kMonths) / 3 + 1 : 1;
    *year = std::atoi(date + 7);
}

int app_MonitorCount() {
    return QGuiApplication::instance() ? static_cast<int>(QGuiApplication::screens().size()) : 1;
}

void app_CheckMonitorCount(const std::string& settingsFile) {
    IniFile settings(settingsFile, true);
    const int16_t stored = settings.GetShort("Monitor", "CountMonitors", 0);
    const int16_t present = static_cast<int16_t>(app_MonitorCount());
    if (present < stored)
        app_ResetWindowPositions();
    settings.WriteShort("Monitor", "CountMonitors", present);
}

void app_ResetWindowPositions() {
    ShellServices& s = shell_Services();
    s.ResetWindowRecordPlacements();
    s.ResetModelessPlacement();
}

void app_SetBareMode(bool on) {
    ShellServices& s = shell_Services();
    if (on) {
        s.PopupsHideAll();
        s.DialogsShowAll(false);
        if (globals) {
            s.ActivateWindow(globals->GetPaletteId(16), 4);
            s.ActivateWindow(globals->GetPaletteId(12), 4);
        }
    } else {
        s.RedrawAllWindows();
        s.DialogsShowAll(true);
    }
    static const int16_t kItems[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12,
                                     13, 14, 15, 16, 17, 18, 19, 21, 22, 123};
    for (int16_t item : kItems) {
        if (item == 10 && !gCatalogPresent)
            continue;
        s.MenuEnable(138, item, !on);
    }
}

void app_HandleWindowRequest() {
    ShellServices& s = shell_Services();
    if (globals) {
        switch (globals->WindowRequest) {
            case APP_REQUEST_CLOSE_WINDOW:
                LOGGER_Trace("MainLoop", "Window request 1: close the current drawing window", kSource, -1);
                s.CloseCurrentDrawingWindow();
                globals->WindowRequest = APP_REQUEST_HANDLED;
                selection_Port().RaisePickRestart();
                break;
            case APP_REQUEST_QUIT:
                LOGGER_Trace("MainLoop", "Window request 2: close all and quit", kSource, -1);
                s.PrefsSaveOnClose();
                s.CloseAllDrawingWindows();
                if (!gQuit)
                    LOGGER_Info("Quit cancelled at a save prompt", kSource, __LINE__);
                globals->WindowRequest = APP_REQUEST_HANDLED;
                selection_Port().RaisePickRestart();
                break;
            default:
                break;
        }
    }
    win_ApplyCursor(0);
}

void app_CheckMemory() {
    // Also after a handled request (-1): only a pending one skips the check.
    if (globals &&
        (globals->WindowRequest == APP_REQUEST_NONE || globals->WindowRequest == APP_REQUEST_HANDLED))
        MEM_CheckLow(1);
}

void app_InitMenuStates() {
    ShellServices& s = shell_Services();
    s.MenuCheck(130, 11, selection_Port().GetVertexMode());
    s.InitPreferenceMenuStates();
    s.MenuEnable(130, 1, true);
    s.MenuEnable(130, 6, true);
    s.MenuEnable(129, 7, false);
    s.MenuEnable(129, 5, false);
    s.MenuEnable(129, 6, true);
}

bool app_SaveCheck() {
    shell_Services().LinkUpdateAll();
    return true;
}

bool app_CopySessionLog(const std::string& target) {
    if (!gSessionLog)
        return false;
    auto& appender = static_cast<Log::FileAppender&>(gSessionLog->Appender());
    if (!appender.IsOpen())
        return false;
    std::unique_ptr<Log::AppenderEntry> entry = Log::Manager::Instance().RemoveAppender(gSessionLog);
    gSessionLog = nullptr;
    appender.Close();
    return FILE_CopyFile(gSessionLogPath, target, true);
}

std::string app_MissingFileText(const std::string& name) {
    return app_Text(812) + "\n\n" + name + "\n\n" + app_Text(813);
}
