// The standard native control classes and their notifications (see wincontrols.h).
#include "platform/win/wincontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/win/win_internal.h"
#include "platform/win/winmessages.h"

namespace {

QWidget* ParentWidget(const CREATESTRUCT& cs) {
    return (cs.style & WS_CHILD) ? qwin_Widget(cs.hwndParent) : nullptr;
}

WinWidgets MakeEdit(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    QWidget* parent = ParentWidget(cs);
    if (cs.style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(cs.style & ES_READONLY);
        QObject::connect(e, &QPlainTextEdit::textChanged, [hwnd]() {
            qwin_NotifyParent(hwnd, EN_UPDATE);
            qwin_NotifyParent(hwnd, EN_CHANGE);
        });
        ww.outer = e;
    } else {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(cs.style & ES_READONLY);
        if (cs.style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        QObject::connect(e, &QLineEdit::textChanged, [hwnd]() {
            qwin_NotifyParent(hwnd, EN_UPDATE);
            qwin_NotifyParent(hwnd, EN_CHANGE);
        });
        ww.outer = e;
    }
    ww.client = ww.outer;
    ww.native = true;
    return ww;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS)
        qwin_NotifyParent(hwnd, EN_SETFOCUS);
    else if (message == WM_KILLFOCUS)
        qwin_NotifyParent(hwnd, EN_KILLFOCUS);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

WinWidgets MakeButton(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    QWidget* parent = ParentWidget(cs);
    QAbstractButton* b = nullptr;
    switch (cs.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: b = new QCheckBox(parent); break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: b = new QRadioButton(parent); break;
        default: {
            auto* p = new QPushButton(parent);
            p->setAutoDefault(false);
            p->setDefault((cs.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            b = p;
            break;
        }
    }
    QObject::connect(b, &QAbstractButton::clicked, [hwnd]() { qwin_NotifyParent(hwnd, BN_CLICKED); });
    ww.outer = ww.client = b;
    ww.native = true;
    return ww;
}

WinWidgets MakeStatic(const CREATESTRUCT& cs, HWND) {
    WinWidgets ww;
    ww.outer = ww.client = new QLabel(ParentWidget(cs));
    ww.native = true;
    return ww;
}

void Register(const char* name, WNDPROC proc, WinWidgetFactory factory) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.makeWidgets = factory;
    RegisterClass(wc);
}

}  // namespace

void qwin_RegisterStandardControls() {
    Register("Edit", EditProc, MakeEdit);
    Register("Button", DefWindowProc, MakeButton);
    Register("Static", DefWindowProc, MakeStatic);
}

void qwin_NotifyParent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}
