// Printing, help, the crash handler and the 3D mouse in the program (see
// program_output.h).
#include "modeling/main/program_output.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/crash/crash_report.h"
#include "modeling/dialogs/Splash.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/help/help_menu.h"
#include "modeling/main/program_pagelayout.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/printing/print_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/winmain.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/winfiles/spacemouse.h"

namespace {

// Palette slots of the trackball panel and of the Design Explorer, hidden
// with the popup palettes while a window's picture is printed.
constexpr int kTrackballSlot = 12;
constexpr int kExplorerSlot = 16;
// The outside programs' section of the preferences and the problem-report key.
constexpr const char* kProgramsSection = "ExternalPrograms";
constexpr const char* kProblemReportKey = "ProblemReportCommand";

// A sheet printed whole keeps a little paper around its border.
constexpr double kSheetMargin = 0.02;

class ProgramPrintServices : public PrintServices {
  public:
    bool PageLayout(PrintPageLayout* layout) override { return program_PrintPageLayout(layout); }
    void RefreshLayouts() override { DrawSize_RefreshAllWindows(); }
    // A drawing holds a drawing sheet when it shows a live model-to-sheet view; the sheet
    // is everything it shows in model space (the views' frames, the title block), as the
    // window's own view sees it with no view active. A view left active by a tool (a new
    // detail, a section) keeps its camera as the current view: the window gets its own
    // view back first, so that the sheet is measured and printed as the window shows it
    // and not through that view's camera.
    bool SheetBox(double box[4]) override {
        if (gWindowView == nullptr)
            return false;
        auxview_DeactivateAll();
        view_SetViews(gWindowView, gWindowView);
        double b[4];
        if (!auxview_SheetBox(*gWindowView, b))
            return false;
        const double m = kSheetMargin * std::max(b[2] - b[0], b[3] - b[1]);
        box[0] = b[0] - m, box[1] = b[1] - m, box[2] = b[2] + m, box[3] = b[3] + m;
        return true;
    }
    void HidePopups() override {
        win_WindowServices().ManagePopups(7);
        if (globals != nullptr) {
            win_ActivateWindow(globals->GetPaletteId(kExplorerSlot), 4);
            win_ActivateWindow(globals->GetPaletteId(kTrackballSlot), 4);
        }
    }
    // Every palette that was shown is shown again where it was.
    void ShowPopups() override {
        win_WindowServices().ManagePopups(5);
        if (globals != nullptr)
            for (int slot : {kExplorerSlot, kTrackballSlot})
                if (globals->IsPaletteShown(slot))
                    win_ActivateWindow(globals->GetPaletteId(slot), 8);
    }
    void ShowDialogs(bool show) override { DLG_ShowAllOpen(show); }
};

ProgramPrintServices g_printServices;

// Help > About is the about window; the rest keeps its defaults.
class ProgramHelpServices : public HelpServices {
  public:
    void ShowAbout() override { Splash_Show(SPLASH_MODE_ABOUT); }
};

ProgramHelpServices g_helpServices;

// The 3D mouse's view changes reach the OpenGL frame, the work-plane menu and
// the program's texts and message box.
class ProgramSpaceMouseServices : public SpaceMouseServices {
  public:
    void FrameControl(int code) override { gl_Frame(static_cast<int16_t>(code), nullptr, 0); }
    // The trackball panel's fixed centre is the pivot when the panel uses it.
    bool TrackballOrigin(Pt3D* origin) override { return TBALL_GetModelOrigin(origin); }
    void AfterViewChange(bool full) override {
        if (full) {
            cp_UpdateMenu(ActivePlane);
            TBALL_Draw(true);
        }
    }
    void Message(const std::string& text) override { app_MessageBox(1, text, ""); }
    std::string Text(uint32_t id) override { return app_Text(id); }
};

ProgramSpaceMouseServices g_spaceMouseServices;
std::unique_ptr<SpaceMouseManager> g_spaceMouse;

bool CrashReportOfGuard(const char* what, const char* where) {
    return crash_Report(what, where) != 0;
}

// The crash handler's settings: the temporary folder, this program, the
// configured problem-report command line and the user's documents folder.
CrashSettings CrashSettingsOfProgram() {
    CrashSettings settings;
    settings.reportFolder = FILE_GetTempFolder();
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        settings.programPath.assign(self, static_cast<std::size_t>(length));
    IniFile preferences(app_Services().PreferencesPath(), false);
    const std::string command = preferences.GetText(kProgramsSection, kProblemReportKey, "");
    for (const QString& argument : QProcess::splitCommand(QString::fromLocal8Bit(command.c_str())))
        settings.problemReport.push_back(argument.toLocal8Bit().toStdString());
    std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (documents.empty())
        documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    settings.documentsFolder = documents;
    return settings;
}

void RunHelpMenu(int16_t, int16_t item) {
    help_RunMenuItem(item);
}

void RunTutorialMenu(int16_t menu, int16_t item) {
    help_RunTutorialItem(menu, item);
}

}  // namespace

SpaceMouseManager* program_SpaceMouse() {
    if (g_spaceMouse == nullptr) {
        g_spaceMouse = std::make_unique<SpaceMouseManager>(mouse3d_NewSpnavClient());
        spacemouse_SetManager(g_spaceMouse.get());
    }
    return g_spaceMouse.get();
}

std::string program_LastSessionNotice() {
    CrashNote note;
    if (!crash_TakeNote(FILE_GetTempFolder(), &note))
        return std::string();
    return crash_NoteText(note, APP_PRODUCT_NAME);
}

void program_InstallOutput() {
    print_SetServices(&g_printServices);

    help_SetServices(&g_helpServices);
    app_SetMenuHandler(HELP_MENU, RunHelpMenu);
    for (int16_t menu = HELP_FIRST_TUTORIAL_MENU; menu <= HELP_LAST_TUTORIAL_MENU; ++menu)
        app_SetMenuHandler(menu, RunTutorialMenu);

    crash_Install(CrashSettingsOfProgram());
    app_SetCrashReportHandler(CrashReportOfGuard);

    spacemouse_SetServices(&g_spaceMouseServices);
    // The Space Mouse group made the input when it loaded and handed it its
    // settings; without the group it is made here with the built-in ones.
    program_SpaceMouse();
}

void program_RemoveOutput() {
    spacemouse_SetManager(nullptr);
    g_spaceMouse.reset();
    spacemouse_SetServices(nullptr);

    app_SetCrashReportHandler(nullptr);
    crash_Remove();

    for (int16_t menu = HELP_FIRST_TUTORIAL_MENU; menu <= HELP_LAST_TUTORIAL_MENU; ++menu)
        app_SetMenuHandler(menu, nullptr);
    app_SetMenuHandler(HELP_MENU, nullptr);
    help_SetServices(nullptr);

    print_SetServices(nullptr);
}
