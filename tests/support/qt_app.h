// One QApplication per test program, made on first use. Window tests run on
// Qt's offscreen platform (the gui label sets QT_QPA_PLATFORM).
#pragma once

#include <QApplication>

namespace torvex::test {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "torvex-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace torvex::test
