// The program's entry (see winmain.h).
#include "modeling/shell/winmain.h"

#include <algorithm>
#include <exception>
#include <string>

#include "modeling/base/msglog.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/instance.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

constexpr const char* kSource = "KEL-MAIN";
constexpr const char* kGuardName = "ExceptionAttacher - AfxWinMain";

CrashReportHandler gCrashReport = nullptr;

// Hands a failure of the application main to the crash report; true when it
// was handled there.
bool Report(const char* what) {
    LOGGER_Error((std::string(kGuardName) + ": " + what).c_str(), kSource, __LINE__);
    return gCrashReport && gCrashReport(what, kGuardName);
}

// The second start's part: the files go to the running instance, last first.
int HandOver(const InstanceNames& names, const CmdlineFileList& files) {
    std::vector<DdeOpenFileRecord> records(files.records.begin(), files.records.begin() + files.count);
    std::reverse(records.begin(), records.end());
    std::string answer;
    if (!handoff_Send(names.socketPath, records, &answer)) {
        LOGGER_Warning(("Hand-off: " + answer).c_str(), kSource, __LINE__);
        MessageBox(nullptr, "Could not connect to Server.", "Info", MB_OK);
        return 0;
    }
    if (answer != "ok")
        LOGGER_Warning(("Hand-off " + answer).c_str(), kSource, __LINE__);
    return 0;
}

// What the application main set up and did not take down itself.
void TearDown() {
    if (HWND client = win_MdiClient())
        DestroyWindow(client);
    if (HWND frame = win_FrameWindow())
        DestroyWindow(frame);
    win_SetTableWindow(WIN_MDICLIENT_INDEX, nullptr);
    win_SetTableWindow(WIN_FRAME_INDEX, nullptr);
    qwin_FlushDeletes();
}

}  // namespace

void app_SetCrashReportHandler(CrashReportHandler handler) {
    gCrashReport = handler;
}

int WinMain(const AppCommandLine& commandLine) {
    // A self-check never talks to a running copy.
    if (cmdline_IsUnitTest(commandLine))
        return shell_Services().SelfTest();
    CmdlineFileList files;
    if (!cmdline_HasSaveToIges(commandLine))
        files = cmdline_CollectFiles(cmdline_JoinArguments(cmdline_FileArguments(commandLine)));
    const bool hidden = cmdline_HasHide(commandLine);
    const InstanceNames names = instance_Names();
    InstanceLock lock(hidden ? std::string() : names.lockPath);
    if (!hidden && !lock.Acquire())
        return HandOver(names, files);

    sys_CheckPlatform();
    HandOffServer server;
    if (!hidden && !names.socketPath.empty()) {
        HandOffSink sink;
        sink.open = app_HandOffFile;
        sink.activate = app_ActivateFrame;
        // Without the socket the program runs without accepting hand-offs.
        server.Listen(names.socketPath, sink);
    }
    int code = 0;
    bool restart = false;
    if (win_RegisterWindowClasses()) {
        try {
            code = app_Main(commandLine, &files, hidden, &restart);
        } catch (const std::exception& e) {
            if (!Report(e.what()))
                throw;
        } catch (...) {
            if (!Report("unknown exception"))
                throw;
        }
        TearDown();
    }
    server.Close();
    lock.Release();
    // Only now may a new instance take the lock and listen.
    if (restart)
        shell_Services().StartProgram(commandLine.program, commandLine.args);
    return code;
}
