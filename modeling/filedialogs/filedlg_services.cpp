// The file dialogs' service defaults: Qt's own event processing with user
// input dropped, messages to the log.
#include "modeling/filedialogs/filedlg_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            return false;
    }
}

// Swallows user input for every object of the process while it is installed.
class InputDropper : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

// One round of Qt's event processing that waits at most maxWaitMs; the timer
// wakes the wait when nothing else arrives.
void ProcessEventsFor(int maxWaitMs) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs > 0 ? maxWaitMs : 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

FileDialogServices Defaults() {
    FileDialogServices s;
    s.waitServingPaints = [](int maxWaitMs) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            return;
        }
        InputDropper dropper;
        app->installEventFilter(&dropper);
        ProcessEventsFor(maxWaitMs);
        app->removeEventFilter(&dropper);
    };
    s.modalStep = ProcessEventsFor;
    s.messageBox = [](short, const std::string& first, const std::string& second) -> short {
        LOGGER_Warning((first + " " + second).c_str(), __FILE__, __LINE__);
        return 1;
    };
    s.ownerWindow = [] { return int32_t{0}; };
    s.beep = [] {};
    s.flushEvents = [] {};
    s.applyCursor = [](short) {};
    return s;
}

FileDialogServices& Installed() {
    static FileDialogServices services = Defaults();
    return services;
}

template <typename F>
void Take(F& target, const F& source, const F& fallback) {
    target = source ? source : fallback;
}

}  // namespace

FileDialogServices FILEDLG_SetServices(const FileDialogServices& services) {
    FileDialogServices previous = Installed();
    const FileDialogServices d = Defaults();
    FileDialogServices& s = Installed();
    Take(s.waitServingPaints, services.waitServingPaints, d.waitServingPaints);
    Take(s.modalStep, services.modalStep, d.modalStep);
    Take(s.messageBox, services.messageBox, d.messageBox);
    Take(s.ownerWindow, services.ownerWindow, d.ownerWindow);
    Take(s.beep, services.beep, d.beep);
    Take(s.flushEvents, services.flushEvents, d.flushEvents);
    Take(s.applyCursor, services.applyCursor, d.applyCursor);
    return previous;
}

const FileDialogServices& FILEDLG_Services() {
    return Installed();
}

std::string FILEDLG_Text(uint32_t id, const char* fallback) {
    const char* text = IString_GetString(id);
    std::string result = text != nullptr && *text != '\0' ? std::string(text) : std::string(fallback);
    IString_ReleaseString(id);
    return result;
}
