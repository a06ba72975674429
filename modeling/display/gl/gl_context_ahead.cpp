// The drawing windows' context format, and the one context made ahead of the
// first window that needs it, on a thread of its own while the start-up goes
// on: making a context loads the OpenGL driver and readies it, which under a
// software driver takes as long as much of the rest of the start-up.
#include <QAccessible>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <QVariantAnimation>
#include <memory>
#include <mutex>
#include <thread>

#include "modeling/display/gl/gl_internal.h"
#include "modeling/display/gl/gl_layer.h"

namespace {

struct ContextAhead {
    std::mutex mutex;
    std::thread maker;
    // The context the thread made, living in the application's thread once
    // the thread is done; null when it could not be made or was taken.
    std::unique_ptr<QOpenGLContext> context;

    // A thread still running when the process ends is waited for; a context
    // nobody took is left to the process's end once Qt is gone, since
    // destroying it needs the application.
    ~ContextAhead() {
        if (maker.joinable())
            maker.join();
        if (QGuiApplication::instance() == nullptr)
            (void)context.release();
    }
};

ContextAhead& Ahead() {
    static ContextAhead ahead;
    return ahead;
}

// Loading the driver holds the dynamic loader's lock for as long as the
// driver's libraries take to load (under a software driver some 30 ms), and
// while it is held the application thread cannot start a thread or make a
// thread-local object with a destructor: both take the same lock. The two
// the frame meets as it first shows are made here, before the thread starts:
// the accessibility bridge, whose bus connection starts a thread of its own,
// and the animation timer a main window's first layout makes.
void ReadyLoaderLockUsers() {
    (void)QAccessible::isActive();
    QVariantAnimation animation;
    animation.setDuration(1);
    animation.start();
    animation.stop();
}

}  // namespace

QSurfaceFormat gl_detail::WindowFormat() {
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
    return format;
}

bool gl_StartContextAhead() {
    ContextAhead& a = Ahead();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (a.maker.joinable() || a.context != nullptr)
        return true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QThread* application = QCoreApplication::instance()->thread();
    ReadyLoaderLockUsers();
    // Until the thread is done nothing else in the program asks the platform
    // about OpenGL (every context is made through TakeContextAhead, which
    // waits for it), so the platform's OpenGL side is readied here alone.
    a.maker = std::thread([application] {
        // Only a platform that makes contexts on any thread can make one here
        // (asking loads the driver); elsewhere the first window makes its own.
        if (!QOpenGLContext::supportsThreadedOpenGL())
            return;
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(gl_detail::WindowFormat());
        // A context that cannot be made, or only as OpenGL ES, is let go here,
        // in its own thread; the first window then asks again and reports why.
        if (!context->create() || context->isOpenGLES())
            return;
        context->moveToThread(application);
        ContextAhead& ahead = Ahead();
        std::lock_guard<std::mutex> made(ahead.mutex);
        ahead.context = std::move(context);
    });
    return true;
}

std::unique_ptr<QOpenGLContext> gl_detail::TakeContextAhead() {
    ContextAhead& a = Ahead();
    if (a.maker.joinable())
        a.maker.join();
    std::lock_guard<std::mutex> lock(a.mutex);
    return std::move(a.context);
}

void gl_DropContextAhead() {
    gl_detail::TakeContextAhead().reset();
}
