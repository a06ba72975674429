// Entry point of the program torvex: the Qt application, the program's
// wiring, and the entry that runs the single instance and the application
// main. No Qt event loop is run by exec(): the program's own loops pull every
// message through the event getter.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <iostream>

#include "modeling/base/iniutils.h"
#include "modeling/base/log.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/winmain.h"
#include "platform/win/winapp.h"

namespace {

// The end of the process once the program has shut down and the Qt
// application is gone (its clipboard handed over, its X connection closed):
// what the process's own exit would still do for the user is done here (the
// settings files written, the logs closed, the streams flushed), and the
// process then ends without running the destructors and exit handlers of
// the some four hundred libraries it has loaded, which free memory and
// threads the system takes back anyway and made the quit wait on the
// OpenGL driver's low-priority cache thread. Under the sanitizers the exit
// stays the usual one, so the leak check still runs.
[[noreturn]] void EndProcess(int code) {
    IniFile_FlushAll();
    Log::Manager::Instance().Close();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    int code = 0;
    {
        QApplication application(argc, argv);
        qwin_Init();
        // Qt has taken its own options out of the argument list.
        AppCommandLine commandLine;
        commandLine.program = QCoreApplication::applicationFilePath().toStdString();
        for (int i = 1; i < argc; ++i)
            commandLine.args.emplace_back(argv[i]);
        program_InstallServices();
        code = WinMain(commandLine);
        program_RemoveServices();
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return code;
#else
    EndProcess(code);
#endif
}
