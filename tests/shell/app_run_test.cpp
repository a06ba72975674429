// The real entry with the program's wiring, offscreen, in folders of its own:
// it starts, shows its frame, runs its main loop until the frame is closed as
// a user closes it, and shuts down. The session log shows the order of the
// start-up and shut-down steps, what a hidden instance skips, that a
// conversion leaves before the first pass, and that a cancelled save prompt
// keeps the program running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/crash/crash_report.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/instance.h"
#include "modeling/shell/shell_services.h"
#include "modeling/shell/winmain.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winwindow.h"
#include "tests/support/folder_roots.h"
#include "tests/support/installed_marker.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::FolderRoots;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;

// The numbers of the "<phase> N" lines of a log, in order.
std::vector<int> Steps(const std::string& log, const std::string& phase) {
    std::vector<int> steps;
    const std::regex line(phase + " ([0-9]+) ");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        steps.push_back(std::stoi((*it)[1]));
    return steps;
}

const std::vector<int> kAllStartup = {2,  3,  4,  6,  7,  8,  9,  10, 12, 13, 15, 17, 18,
                                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
const std::vector<int> kShutdown = {1, 2, 3, 4, 5, 7};

int gBoxCalls = 0;
std::vector<int> gBoxAnswers;

int ScriptedBox(HWND, const char*, const char*, UINT) {
    const int answer = static_cast<size_t>(gBoxCalls) < gBoxAnswers.size() ? gBoxAnswers[gBoxCalls] : IDNO;
    ++gBoxCalls;
    return answer;
}

// The program's own message boxes: what they said, answered with the first button.
std::vector<std::string> gProgramBoxes;

int16_t RecordProgramBox(const char* text, const char* title, uint16_t) {
    gProgramBoxes.push_back(std::string(title ? title : "") + " | " + (text ? text : ""));
    return 1;
}

class AppRun : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        qwin_Init();
        base_ = dir_.path().string();
        std::filesystem::create_directories(base_ + "/run");
        chmod((base_ + "/run").c_str(), 0700);
        torvex::test::WriteInstalledMarker(base_ + "/all");
        roots_ = std::make_unique<FolderRoots>(
            std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR},
                                              {"XDG_CONFIG_HOME", base_ + "/config"},
                                              {"XDG_DATA_HOME", base_ + "/data"},
                                              {"XDG_STATE_HOME", base_ + "/state"},
                                              {"XDG_CACHE_HOME", base_ + "/cache"},
                                              {"TORVEX_ALLUSERS_DIR", base_ + "/all"},
                                              {"XDG_RUNTIME_DIR", base_ + "/run"}});
        program_InstallServices();
        win_SetMessageBoxHandler(ScriptedBox);
        msgbox_SetAnswerHook(RecordProgramBox);
        gBoxCalls = 0;
        gBoxAnswers.clear();
        gProgramBoxes.clear();
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        win_SetMessageBoxHandler(nullptr);
        program_RemoveServices();
        roots_.reset();
    }

    // Runs the entry; once start-up is done, the frame is closed as a user
    // closes it every 50 ms until the entry returns.
    int RunAndClose(std::vector<std::string> args, std::function<void()> close = CloseFrame) {
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [close] {
            if (!gStartingUp && win_FrameWindow())
                close();
        });
        closer.start();
        return WinMain(AppCommandLine{"/usr/bin/torvex", std::move(args)});
    }

    static void CloseFrame() { qwin_OuterWidget(win_FrameWindow())->close(); }

    std::string Log(const std::string& name = "AppLog.log") const {
        return ReadFileBytes(base_ + "/state/torvex/" + name);
    }

    // An empty native document at the path.
    // A native document at the path; with `block`, holding a 1 x 1 x 1 block.
    void MakeDocument(const std::string& path, bool block = false) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        DocModel document;
        DOC_BindDocument(&document);
        if (block) {
            auto* solid = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
            solid->Flags().layer = document.layers->GetCurrentIndex();
            solid->Flags().shown = 1;
            solid->Update();
            document.model->Append(solid);
        }
        FileSpec spec;
        spec.SetPath(path);
        ASSERT_EQ(DOC_Save(spec, FILETYPE_NATIVE, DOC_SAVE), 1);
        DOC_BindDocument(nullptr);
    }

    TempDir dir_;
    std::string base_;
    std::unique_ptr<FolderRoots> roots_;
};

TEST_F(AppRun, StartsShowsItsFrameAndEndsInOrderWhenClosed) {
    ASSERT_EQ(RunAndClose({}), 0);
    const std::string log = Log();
    EXPECT_EQ(Steps(log, "Startup"), kAllStartup);
    EXPECT_EQ(Steps(log, "Shutdown"), kShutdown);
    const size_t first = log.find("Main loop: first pass");
    const size_t request = log.find("Window request 2");
    const size_t ended = log.find("Main loop ended");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(log.find("Startup 31"), first);
    EXPECT_LT(first, request);
    EXPECT_LT(request, ended);
    EXPECT_LT(ended, log.find("Shutdown 1"));
    EXPECT_NE(log.find("Product: Torvex (8.2.841)"), std::string::npos);
    EXPECT_NE(log.find("Session ended"), std::string::npos);
    // The log lies in the state folder, the built language file in the cache;
    // neither in the data or settings folders.
    EXPECT_FALSE(std::filesystem::exists(base_ + "/data/torvex/temp/AppLog.log"));
    EXPECT_TRUE(std::filesystem::exists(base_ + "/cache/torvex/Strings/win/Strings_English USA.lng"));
    EXPECT_FALSE(std::filesystem::exists(base_ + "/config/torvex/Strings/win/Strings_English USA.lng"));
    // Everything the run made is gone again.
    EXPECT_EQ(globals, nullptr);
    EXPECT_EQ(win_FrameWindow(), nullptr);
    // A second run in the same process works the same way.
    ASSERT_EQ(RunAndClose({}), 0);
    EXPECT_EQ(Steps(Log(), "Shutdown"), kShutdown);
}

TEST_F(AppRun, TheStartupProbeReportsTheIdleMomentItsMemoryAndTheEndOfTheLog) {
    // The start-up benchmark's probe: the program quits by itself once idle
    // and writes the moment, its resident memory then and the moment its
    // session log closed (both on the monotonic clock).
    const std::string probe = base_ + "/probe.txt";
    FolderRoots withProbe({{"TORVEX_STARTUP_PROBE", probe}});
    ASSERT_EQ(WinMain(AppCommandLine{"/usr/bin/torvex", {}}), 0);
    std::istringstream in(ReadFileBytes(probe));
    long long idleAt = 0, endedAt = 0, residentKb = 0;
    bool exposed = false, ended = false, resident = false;
    in >> idleAt;
    std::string word;
    while (in >> word) {
        if (word == "exposed") {
            int value = 0;
            in >> value;
            exposed = value == 1;
        } else if (word == "resident") {
            resident = static_cast<bool>(in >> residentKb);
        } else if (word == "session_ended") {
            ended = static_cast<bool>(in >> endedAt);
        }
    }
    EXPECT_GT(idleAt, 0);
    EXPECT_TRUE(exposed);
    ASSERT_TRUE(resident);
    EXPECT_GT(residentKb, 1024) << "the resident memory in kB";
    ASSERT_TRUE(ended);
    EXPECT_GE(endedAt, idleAt) << "the log closes after the idle moment";
    const std::string log = Log();
    EXPECT_NE(log.find("Window request 2"), std::string::npos);
    EXPECT_EQ(Steps(log, "Shutdown"), kShutdown);
}

TEST_F(AppRun, FileExitEndsTheProgramAsTheCloseDoes) {
    // The command as the menu bar, a shortcut or a journal delivers it.
    ASSERT_EQ(RunAndClose({}, [] { win_Services().DoMenuCommand(129, 22); }), 0);
    const std::string log = Log();
    EXPECT_LT(log.find("Main loop: first pass"), log.find("Window request 2"));
    EXPECT_EQ(Steps(log, "Shutdown"), kShutdown);
}

TEST_F(AppRun, HiddenInstanceSkipsSplashAndLayoutAndKeepsItsOwnLog) {
    // A running instance holds the lock; its log must not be touched.
    std::filesystem::create_directories(base_ + "/state/torvex");
    torvex::test::WriteFileBytes(base_ + "/state/torvex/AppLog.log", "the running instance's log\n");
    ASSERT_EQ(instance_Names().lockPath.rfind(base_ + "/run/", 0), 0u);
    InstanceLock running(instance_Names().lockPath);
    ASSERT_TRUE(running.Acquire());

    ASSERT_EQ(RunAndClose({"hide"}), 0);
    EXPECT_EQ(Log(), "the running instance's log\n");
    const std::string log = Log("AppLog-" + std::to_string(getpid()) + ".log");
    std::vector<int> expected;
    for (int step : kAllStartup)
        if (step != 15 && step != 27)
            expected.push_back(step);
    EXPECT_EQ(Steps(log, "Startup"), expected);
    EXPECT_EQ(Steps(log, "Shutdown"), kShutdown);
}

TEST_F(AppRun, ConversionLeavesBeforeTheFirstPass) {
    // The document holds a block: an export of nothing is refused.
    const std::string source = base_ + "/Mixed Case/Source.TX";
    MakeDocument(source, true);
    const std::string target = base_ + "/out/Target.igs";
    std::filesystem::create_directories(base_ + "/out");

    // The program's own IGES writer writes the file: its first line is the
    // start section's.
    EXPECT_EQ(RunAndClose({"-SAVETOIGESAS", source, target}), 0);
    std::string log = Log();
    EXPECT_NE(log.find("Startup 28 conversion"), std::string::npos);
    EXPECT_EQ(log.find("Main loop: first pass"), std::string::npos);
    const std::string written = ReadFileBytes(target);
    ASSERT_GT(written.size(), 80u);
    EXPECT_EQ(written[72], 'S');
    EXPECT_EQ(Steps(log, "Shutdown"), kShutdown);

    // A target that cannot be written fails the conversion: logged, exit code 1.
    torvex::test::WriteFileBytes(base_ + "/plain", "x");
    EXPECT_EQ(RunAndClose({"-SAVETOIGESAS", source, base_ + "/plain/Target.igs"}), 1);
    EXPECT_NE(Log().find("Conversion failed"), std::string::npos);

    // With a writer the source is opened as spelled and the target written,
    // with the IGES options the same command line set.
    struct Writer : ForeignFormatPort {
        int16_t IGES_Export(const FileSpec& spec, int16_t scope, kelIGSFilterC* filter) override {
            torvex::test::WriteFileBytes(spec.FullPath(), "IGES");
            handed = "scope " + std::to_string(scope) + " units " + std::to_string(filter->Units);
            return 1;
        }
        std::string handed;
    } writer;
    const std::string prefs = base_ + "/iges options.ini";
    torvex::test::WriteFileBytes(prefs, "[IGES]\nUnits=2\n");
    foreign_SetPort(&writer);
    EXPECT_EQ(RunAndClose({"-SETIGESEXPORTPREFS", prefs, "-savetoigesas", source, target}), 0);
    foreign_SetPort(nullptr);
    EXPECT_EQ(ReadFileBytes(target), "IGES");
    EXPECT_EQ(writer.handed, "scope 2 units 2");
    log = Log();
    EXPECT_NE(log.find("Conversion: wrote " + target), std::string::npos);
    EXPECT_EQ(log.find("Main loop: first pass"), std::string::npos);
}

TEST_F(AppRun, CancelledSavePromptKeepsTheProgramRunning) {
    DocServices doc = DOC_Services();
    doc.documentChanged = [] { return true; };
    DOC_SetServices(doc);
    // The first close is cancelled at the save prompt, the second answers No.
    gBoxAnswers = {IDCANCEL, IDNO};
    ASSERT_EQ(RunAndClose({}), 0);
    doc.documentChanged = nullptr;
    DOC_SetServices(doc);
    EXPECT_EQ(gBoxCalls, 2);
    const std::string log = Log();
    const size_t cancelled = log.find("Quit cancelled at a save prompt");
    ASSERT_NE(cancelled, std::string::npos);
    const size_t secondRequest = log.find("Window request 2", log.find("Window request 2") + 1);
    EXPECT_LT(cancelled, secondRequest);
    EXPECT_LT(secondRequest, log.find("Main loop ended"));
}

// A file named on the command line that is not there is reported by name;
// the files that are there open, and the program runs on.
TEST_F(AppRun, AMissingFileOnTheCommandLineIsReported) {
    const std::string there = base_ + "/docs/Plate.tx";
    MakeDocument(there);
    const std::string missing = base_ + "/docs/Bracket.tx";
    ASSERT_EQ(RunAndClose({there, missing}), 0);
    ASSERT_EQ(gProgramBoxes.size(), 1u);
    EXPECT_NE(gProgramBoxes[0].find(missing), std::string::npos) << gProgramBoxes[0];
    EXPECT_NE(Log().find("no such file: " + missing), std::string::npos);
    EXPECT_NE(Log().find("Open document: " + there), std::string::npos);
    // A quoted name is taken without a look at the disk: it is reported too.
    gProgramBoxes.clear();
    ASSERT_EQ(RunAndClose({base_ + "/docs/with blank.tx"}), 0);
    ASSERT_EQ(gProgramBoxes.size(), 1u);
    EXPECT_NE(gProgramBoxes[0].find(base_ + "/docs/with blank.tx"), std::string::npos) << gProgramBoxes[0];
    // Nothing to report for a start without files.
    gProgramBoxes.clear();
    ASSERT_EQ(RunAndClose({}), 0);
    EXPECT_TRUE(gProgramBoxes.empty());
}

// The note the crash handler leaves when no problem-report program took its
// report is told at the next start, once.
TEST_F(AppRun, AfterACrashTheNextStartSaysWhereTheReportAndTheRecoveryCopyAre) {
    const std::string temp = base_ + "/data/torvex/temp/";
    std::filesystem::create_directories(temp);
    const std::string report = temp + CRASH_REPORT_NAME;
    const std::string recovery = base_ + "/Documents/CrashRecovery_1117172522126.tx";
    torvex::test::WriteFileBytes(temp + CRASH_NOTE_NAME, report + "\n" + recovery + "\n");
    ASSERT_EQ(RunAndClose({}), 0);
    ASSERT_EQ(gProgramBoxes.size(), 1u);
    const std::string& told = gProgramBoxes[0];
    EXPECT_NE(told.find("ended abnormally"), std::string::npos) << told;
    EXPECT_NE(told.find(report), std::string::npos) << told;
    EXPECT_NE(told.find(recovery), std::string::npos) << told;
    EXPECT_FALSE(std::filesystem::exists(temp + CRASH_NOTE_NAME)) << "told once";
    gProgramBoxes.clear();
    ASSERT_EQ(RunAndClose({}), 0);
    EXPECT_TRUE(gProgramBoxes.empty());
}

// The lock file and the socket carry the program's name.
TEST_F(AppRun, TheLockAndTheSocketAreNamedAfterTheProgram) {
    const InstanceNames names = instance_Names();
    const std::string uid = std::to_string(geteuid());
    EXPECT_EQ(names.lockPath, base_ + "/run/Torvex-" + uid + ".lock");
    EXPECT_EQ(names.socketPath, base_ + "/run/Torvex-" + uid + ".socket");
}

class SelfTestSpy : public ShellServices {
  public:
    int SelfTest() override { return 7; }
};

TEST_F(AppRun, UnitTestOnlyAsTheWholeArgumentList) {
    SelfTestSpy spy;
    shell_SetServices(&spy);
    EXPECT_EQ(WinMain(AppCommandLine{"/usr/bin/torvex", {"-unittest"}}), 7);
    EXPECT_TRUE(Log().empty());
    shell_SetServices(nullptr);
    program_InstallServices();
    // Followed by anything else, or spelled otherwise, it starts the program.
    EXPECT_EQ(RunAndClose({"-unittest", "x"}), 0);
    EXPECT_EQ(Steps(Log(), "Shutdown"), kShutdown);
    EXPECT_EQ(RunAndClose({"-UNITTEST"}), 0);
    EXPECT_EQ(Steps(Log(), "Startup"), kAllStartup);
}

}  // namespace
