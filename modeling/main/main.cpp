// Entry point of the program torvex: the Qt application, the program's
// wiring, and the entry that runs the single instance and the application
// main. No Qt event loop is run by exec(): the program's own loops pull every
// message through the event getter.
#include <QApplication>

#include "modeling/main/program_services.h"
#include "modeling/shell/winmain.h"
#include "platform/win/winapp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qwin_Init();
    // Qt has taken its own options out of the argument list.
    AppCommandLine commandLine;
    commandLine.program = QCoreApplication::applicationFilePath().toStdString();
    for (int i = 1; i < argc; ++i)
        commandLine.args.emplace_back(argv[i]);
    program_InstallServices();
    const int code = WinMain(commandLine);
    program_RemoveServices();
    return code;
}
