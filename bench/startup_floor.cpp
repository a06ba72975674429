// The floors of the start-up benchmark: an empty Qt main window (a QMainWindow
// holding a QMdiArea, with a menu bar) made and shown as plainly as Qt allows,
// and with the argument "gl" the same window that also makes the OpenGL
// context a drawing window uses (compatibility profile, RGBA8, depth 24,
// stencil 8, on an offscreen surface with a frame buffer of the window's
// size) and renders one cleared frame read back into an image, as a drawing
// window's first frame is. With "gl-draw" the frame also holds one shaded
// triangle and one line: the least picture a drawing window shows, which a
// software driver has to compile shaders for (a cleared frame needs none).
//
// It reports the same moment the program's probe reports: the first time
// nothing is left to do with the window exposed. The moment goes to the file
// named by TORVEX_STARTUP_PROBE (CLOCK_MONOTONIC ns on the first line) with
// the resident memory at that moment and the shared libraries it has loaded
// ("library", the kB each maps, its path), then the program ends; with
// TORVEX_STARTUP_PROBE_QUIT set to "user" it goes on until its File > Exit
// (Ctrl+Q) is chosen. The file is written under another name and renamed.
#include <GL/gl.h>
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// The process's resident memory in kB, from /proc/self/status.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The shared libraries mapped into the process and the kB each maps.
std::map<std::string, long> MappedLibraries() {
    std::map<std::string, long> libraries;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &pathAt) < 2 || pathAt <= 0)
            continue;
        const std::string path = line.substr(static_cast<size_t>(pathAt));
        const size_t so = path.rfind(".so");
        if (path.empty() || path[0] != '/' || so == std::string::npos ||
            (so + 3 != path.size() && path[so + 3] != '.'))
            continue;
        libraries[path] += static_cast<long>((to - from) / 1024);
    }
    return libraries;
}

// The OpenGL side of a drawing window: its context, offscreen surface and
// frame buffer, and one frame rendered and read back.
struct GLFloor {
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLFramebufferObject> frameBuffer;
    QImage frame;

    bool Make(const QSize& size, bool draw) {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setRedBufferSize(8);
        format.setGreenBufferSize(8);
        format.setBlueBufferSize(8);
        format.setAlphaBufferSize(8);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(format);
        if (!context->create())
            return false;
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(context->format());
        surface->create();
        if (!surface->isValid() || !context->makeCurrent(surface.get()))
            return false;
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fboFormat.setInternalTextureFormat(GL_RGBA8);
        frameBuffer = std::make_unique<QOpenGLFramebufferObject>(size.expandedTo(QSize(1, 1)), fboFormat);
        if (!frameBuffer->isValid() || !frameBuffer->bind())
            return false;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (draw) {
            glBegin(GL_TRIANGLES);
            glColor3f(1, 0, 0);
            glVertex2f(-0.5F, -0.5F);
            glColor3f(0, 1, 0);
            glVertex2f(0.5F, -0.5F);
            glColor3f(0, 0, 1);
            glVertex2f(0, 0.5F);
            glEnd();
            glBegin(GL_LINES);
            glColor3f(0, 0, 0);
            glVertex2f(-1, 0);
            glVertex2f(1, 0);
            glEnd();
        }
        frame = QImage(frameBuffer->size(), QImage::Format_RGB32);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, frame.width(), frame.height(), GL_BGRA, GL_UNSIGNED_BYTE, frame.bits());
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool draw = argc > 1 && std::strcmp(argv[1], "gl-draw") == 0;
    const bool withGL = draw || (argc > 1 && std::strcmp(argv[1], "gl") == 0);
    QApplication application(argc, argv);
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    QAction* exit = window.menuBar()->addMenu("File")->addAction("Exit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(exit, &QAction::triggered, &application, &QCoreApplication::quit);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.show();
    GLFloor gl;
    if (withGL && !gl.Make(area->size(), draw)) {
        std::fprintf(stderr, "startup_floor: no OpenGL context\n");
        return 1;
    }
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
    const long residentKb = ResidentKb();
    if (const char* probe = std::getenv("TORVEX_STARTUP_PROBE")) {
        const std::string part = std::string(probe) + ".part";
        if (std::FILE* f = std::fopen(part.c_str(), "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fprintf(f, "exposed %d\n", window.windowHandle()->isExposed() ? 1 : 0);
            std::fprintf(f, "interactive %.3f\n", ms);
            std::fprintf(f, "resident %ld\n", residentKb);
            for (const auto& [path, kb] : MappedLibraries())
                std::fprintf(f, "library %ld %s\n", kb, path.c_str());
            std::fclose(f);
            std::rename(part.c_str(), probe);
        }
    }
    const char* quit = std::getenv("TORVEX_STARTUP_PROBE_QUIT");
    if (quit && std::strcmp(quit, "user") == 0)
        return application.exec();
    return 0;
}
