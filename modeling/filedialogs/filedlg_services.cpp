// The file dialogs' message box default and the wait that serves only paints.
#include "modeling/filedialogs/filedlg_services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include "modeling/base/istring.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"

namespace {

// How many paints one round of the wait serves at most; a window that keeps
// invalidating itself cannot hold the wait in one round.
constexpr int kPaintsPerRound = 256;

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

// Swallows user input for every object of the process while it is installed,
// before the window layer's own filter can queue it.
class InputDropper : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

short DefaultMessageBox(short kind, const std::string& first, const std::string& second) {
    UINT type = MB_OK | MB_ICONINFORMATION;
    if (kind == 2) {
        type = MB_OKCANCEL | MB_ICONQUESTION;
    } else if (kind == 4) {
        type = MB_YESNO | MB_ICONQUESTION;
    }
    const std::string text = second.empty() ? first : first + "\n\n" + second;
    return static_cast<short>(MessageBox(win_FrameWindow(), text.c_str(), "", type));
}

FileDialogServices& Installed() {
    static FileDialogServices services{DefaultMessageBox};
    return services;
}

}  // namespace

FileDialogServices FILEDLG_SetServices(const FileDialogServices& services) {
    FileDialogServices previous = Installed();
    Installed().messageBox = services.messageBox ? services.messageBox : DefaultMessageBox;
    return previous;
}

const FileDialogServices& FILEDLG_Services() {
    return Installed();
}

std::string FILEDLG_Text(uint32_t id, const char* fallback) {
    return IString_Text(id, fallback);
}

void FILEDLG_WaitServingPaints(int maxWaitMs) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    InputDropper dropper;
    app->installEventFilter(&dropper);
    {
        // The timer wakes the wait when nothing else comes.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(maxWaitMs > 0 ? maxWaitMs : 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    MSG msg;
    // Input that reached the queue some other way is dropped as well.
    while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessage(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {
    }
    for (int served = 0;
         served < kPaintsPerRound && PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++served) {
        DispatchMessage(&msg);
    }
    app->removeEventFilter(&dropper);
}
