// Starting the window layer (see winapp.h).
#include "platform/win/winapp.h"

#include <QApplication>

#include "platform/win/wincontrols.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"

void qwin_Init() {
    static bool classesDone = false;
    if (!classesDone) {
        qwin_RegisterStandardControls();
        qwin_RegisterMdiClientClass();
        classesDone = true;
    }
    qwin_InstallInputFilter();
}

namespace {
unsigned long gBeeps = 0;
}

void MessageBeep(unsigned /*type*/) {
    ++gBeeps;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

unsigned long qwin_BeepCount() {
    return gBeeps;
}
