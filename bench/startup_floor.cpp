// The floor of the start-up benchmark: an empty Qt main window (a QMainWindow
// holding a QMdiArea, with a menu bar) made and shown as plainly as Qt allows.
// It reports the same moment the program's probe reports: the first time
// nothing is left to do with the window exposed. The moment goes to the file
// named by TORVEX_STARTUP_PROBE (CLOCK_MONOTONIC ns on the first line), then
// the program ends.
#include <time.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea);
    window.menuBar()->addMenu("File")->addAction("Exit");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.show();
    // A tick wakes the wait now and then, so the loop also ends without events.
    QTimer tick;
    tick.start(20);
    const auto limit = start + std::chrono::seconds(30);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           std::chrono::steady_clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (const char* probe = std::getenv("TORVEX_STARTUP_PROBE")) {
        if (std::FILE* f = std::fopen(probe, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fprintf(f, "exposed %d\n", window.windowHandle()->isExposed() ? 1 : 0);
            std::fprintf(f, "interactive %.3f\n", ms);
            std::fclose(f);
        }
    }
    return 0;
}
