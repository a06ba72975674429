// A filter of the X server's events that the window layer installs once, on X
// only (the idle answer, the watch of the palettes' maps).
#pragma once

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <memory>

namespace qwin {

// Makes a `Filter` on the application's X connection and installs it as a
// native event filter; `installed` keeps it for the process's life. Nothing is
// made off X (the tests' offscreen platform has no server to hear), a second
// time, or when the filter finds it cannot work there (its Usable() is false).
// Answers the application when the filter was installed now, else null.
template <typename Filter>
QGuiApplication* InstallXFilter(Filter*& installed) {
    if (installed != nullptr)
        return nullptr;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    auto filter = std::make_unique<Filter>(x11->connection());
    if (!filter->Usable())
        return nullptr;
    installed = filter.release();
    application->installNativeEventFilter(installed);
    return application;
}

}  // namespace qwin
