// Starting the window layer (see winapp.h).
#include "platform/win/winapp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

#include "platform/win/wincontrols.h"
#include "platform/win/winidle.h"
#include "platform/win/wininput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winplace.h"

// Brings the window layer up and holds two small services beside it: a counted beep and a check of
// the user's runtime folder. Class registration runs once behind a static flag, while the three
// installs run on every call. The beep and its count share one counter.
void qwin_Init() {
    static bool classesDone = false;
    if (!classesDone) {
        qwin_RegisterStandardControls();
        qwin_RegisterMdiClientClass();
        classesDone = true;
    }
    qwin_InstallInputFilter();
    qwin_InstallIdleAnswer();
    qwin_InstallMapWatch();
}

namespace {
unsigned long gBeeps = 0;
}

void MessageBeep(unsigned /*type*/) {
    ++gBeeps;
    // The count above rises even without a QApplication; only the sound needs one.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

unsigned long qwin_BeepCount() {
    return gBeeps;
}

std::string qwin_PrivateRuntimeFolder() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (location.isEmpty())
        return std::string();
    const std::string folder = QFile::encodeName(location).toStdString();
    struct stat st {};
    // Any group or other permission bit disqualifies the folder: mode 0700 passes, 0750 gives the
    // empty answer.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return std::string();
    return folder + "/";
}
