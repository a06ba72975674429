// Window classes, the toolkit's fonts, dialog windows, the modal stack and the
// message box (see winclasses.h).
#include "modeling/windows/winclasses.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <algorithm>
#include <cstring>
#include <vector>

#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winfont.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winsurface.h"
#include "platform/win/wintext.h"
#include "platform/win/winwindow.h"

namespace {

WNDPROC gDialogProc = nullptr;
WNDPROC gOwnerDrawProc = nullptr;
bool gDialogClassesRegistered = false;
HFONT gDialogFont = nullptr;
HFONT gFixedFont = nullptr;
std::vector<HWND> gModalStack;
WinMessageBoxHandler gMessageBoxHandler = nullptr;

// The class procedures forward to what the dialog toolkit installed, so the
// classes can be registered before the toolkit is.
LRESULT DialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return gDialogProc ? gDialogProc(h, m, w, l) : DefWindowProc(h, m, w, l);
}

LRESULT OwnerDrawClassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return gOwnerDrawProc ? gOwnerDrawProc(h, m, w, l) : DefWindowProc(h, m, w, l);
}

// The frame: a main window whose central surface is the frame's client area.
WinWidgets MakeFrame(const CREATESTRUCT&, HWND) {
    WinWidgets ww;
    auto* main = new QMainWindow;
    // Its hover tracking (for dock separators, which the frame has none of)
    // would cost every pointer move over a drawing window a hover event.
    main->setAttribute(Qt::WA_Hover, false);
    QWidget* central = qwin_MakeSurface(nullptr, Qt::Widget);
    main->setCentralWidget(central);
    ww.outer = main;
    ww.client = central;
    return ww;
}

// Palettes and bars: child surfaces inside the frame, or frameless tool
// windows that never take the activation. A palette with a caption style
// keeps its client inside a frame whose margin holds the small caption that
// the palette procedure draws and tracks.
WinWidgets MakeMenuWindow(const CREATESTRUCT& cs, HWND) {
    WinWidgets ww;
    if (cs.style & WS_CHILD) {
        QWidget* parent = qwin_Widget(cs.hwndParent);
        if (!parent)
            return ww;
        ww.outer = ww.client = qwin_MakeSurface(parent, Qt::Widget);
        return ww;
    }
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (cs.style & (WIN_STYLE_LEFT_CAPTION | WIN_STYLE_TOP_CAPTION)) {
        ww.outer = qwin_MakeFrame(flags);
        ww.client = qwin_MakeSurface(ww.outer, Qt::Widget);
    } else {
        // The shared flyout window: shown only while a press is held, moved
        // and shown again for every flyout, as a menu is. The window manager
        // neither frames nor places it; under one that does, the window's
        // position as Qt knows it could read (0, 0) after a show while it
        // stays where it was put, and every pointer point in it would be
        // taken for a point on the screen.
        ww.outer = ww.client = qwin_MakeSurface(nullptr, flags | Qt::BypassWindowManagerHint);
    }
    ww.outer->setAttribute(Qt::WA_ShowWithoutActivating);
    qwin_SetOwner(ww.outer, cs.hwndParent);
    return ww;
}

WinWidgets MakeToolTip(const CREATESTRUCT& cs, HWND) {
    WinWidgets ww;
    QWidget* w = qwin_MakeSurface(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    qwin_SetOwner(w, cs.hwndParent);
    ww.outer = ww.client = w;
    return ww;
}

bool Register(const char* name, uint32_t style, WNDPROC proc, int extra, int cursor, bool hasBackground,
              COLORREF background, WinWidgetFactory factory) {
    if (GetClassInfo(name, nullptr))
        return true;
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.cursor = cursor;
    wc.hasBackground = hasBackground;
    wc.background = background;
    wc.lpszClassName = name;
    wc.makeWidgets = factory;
    return RegisterClass(wc);
}

HFONT MakeFont(const char* face, uint8_t family) {
    LOGFONT lf;
    lf.lfHeight = -(8 * qwin_LogPixelsY() + 36) / 72;
    lf.lfPitchAndFamily = family;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

bool HasClass(HWND hwnd, const char* name) {
    return IsWindow(hwnd) && qwin_ClassName(hwnd) == name;
}

}  // namespace

bool win_RegisterWindowClasses() {
    bool ok =
        Register(WIN_CLASS_FRAME, 0, win_FrameProc, 0, Qt::ArrowCursor, true, RGB(128, 128, 128), MakeFrame);
    ok = Register(WIN_CLASS_CHILD, CS_OWNDC, win_ChildProc, WIN_CHILD_EXTRA, -1, false, 0, nullptr) && ok;
    ok = Register(WIN_CLASS_MENU, CS_OWNDC, win_MenuProc, WIN_MENU_EXTRA, Qt::ArrowCursor, true,
                  RGB(192, 192, 192), MakeMenuWindow) &&
         ok;
    ok = Register(WIN_CLASS_TOOLTIP, CS_SAVEBITS, win_ToolTipProc, 4, -1, true, RGB(255, 255, 225),
                  MakeToolTip) &&
         ok;
    return ok;
}

bool win_RegisterDialogClasses(bool backingStore) {
    if (!gDialogClassesRegistered) {
        uint32_t style = CS_OWNDC | (backingStore ? CS_SAVEBITS : 0);
        if (Register(WIN_CLASS_DIALOG, style, DialogClassProc, WIN_DIALOG_EXTRA, -1, true, RGB(212, 208, 200),
                     nullptr) &&
            Register(WIN_CLASS_OWNERDRAW, CS_DBLCLKS, OwnerDrawClassProc, 0, -1, false, 0, nullptr))
            gDialogClassesRegistered = true;
    }
    if (!gDialogFont)
        gDialogFont = MakeFont("MS Sans Serif", 0x20);
    if (!gFixedFont)
        gFixedFont = MakeFont("Courier New", 0x30);
    return gDialogClassesRegistered;
}

int16_t win_UnregisterDialogClasses() {
    DeleteFont(gDialogFont);
    DeleteFont(gFixedFont);
    gDialogFont = nullptr;
    gFixedFont = nullptr;
    if (!gDialogClassesRegistered)
        return 1;
    gDialogClassesRegistered = false;
    return UnregisterClass(WIN_CLASS_DIALOG) ? 1 : 0;
}

void win_SetDialogProcedures(WNDPROC dialogProc, WNDPROC ownerDrawProc) {
    gDialogProc = dialogProc;
    gOwnerDrawProc = ownerDrawProc;
}

HFONT win_DialogFont() {
    return gDialogFont;
}

HFONT win_FixedFont() {
    return gFixedFont;
}

bool win_IsDialogWindow(HWND hwnd) {
    return HasClass(hwnd, WIN_CLASS_DIALOG);
}

bool win_IsOwnerDrawWindow(HWND hwnd) {
    return HasClass(hwnd, WIN_CLASS_OWNERDRAW);
}

void win_DialogStyles(uint32_t flags, uint32_t* style, uint32_t* exStyle) {
    uint32_t s = WS_POPUP;
    uint32_t x = WS_EX_CONTROLPARENT;
    if (flags & DLG_BORDER) {
        s |= WS_BORDER;
        x |= WS_EX_CLIENTEDGE;
    } else {
        s |= WS_CAPTION;
    }
    if (flags & DLG_SIZABLE)
        s |= WS_THICKFRAME;
    x |= (flags & DLG_TOOLWINDOW) ? WS_EX_TOOLWINDOW : WS_EX_DLGMODALFRAME;
    if (flags & DLG_SYSMENU)
        s |= WS_SYSMENU;
    if (flags & DLG_VISIBLE)
        s |= WS_VISIBLE;
    if (flags & DLG_DISABLED)
        s |= WS_DISABLED;
    if (style)
        *style = s;
    if (exStyle)
        *exStyle = x;
}

HWND win_CreateDialogWindow(HWND owner, const char* title, const RECT& rect, uint32_t flags) {
    HWND o = nullptr;
    if (!(flags & DLG_NO_OWNER)) {
        o = win_IsDialogWindow(owner) ? owner : FindWindow(WIN_CLASS_FRAME, nullptr);
        if (!o)
            return nullptr;
    }
    uint32_t style = 0;
    uint32_t exStyle = 0;
    win_DialogStyles(flags, &style, &exStyle);
    RECT wr = rect;
    AdjustWindowRectEx(&wr, style, false, exStyle);
    // A dialog's box at the origin gives its size only: the window opens where the window
    // layer puts a window without a place (centred on its owner) until the dialog moves it.
    const bool placed = rect.left != 0 || rect.top != 0;
    HWND h = CreateWindowEx(exStyle, WIN_CLASS_DIALOG, title ? title : "", style,
                            placed ? wr.left : CW_USEDEFAULT, placed ? wr.top : CW_USEDEFAULT,
                            wr.right - wr.left, wr.bottom - wr.top, o, 0, nullptr);
    if (h)
        win_Services().DialogWindowCreated(h);
    return h;
}

int16_t win_DestroyDialogWindow(HWND hwnd) {
    if (!win_IsDialogWindow(hwnd))
        return 0;
    win_Services().DialogWindowDestroyed(hwnd);
    for (auto it = gModalStack.begin(); it != gModalStack.end();)
        it = *it == hwnd ? gModalStack.erase(it) : it + 1;
    return DestroyWindow(hwnd) ? 1 : 0;
}

int16_t win_SetDialogObject(HWND hwnd, void* dialog) {
    if (!win_IsDialogWindow(hwnd))
        return 0;
    SetWindowLongPtr(hwnd, WIN_DIALOG_OBJECT_OFFSET, reinterpret_cast<intptr_t>(dialog));
    return 1;
}

int16_t win_GetDialogObject(HWND hwnd, void** dialog) {
    if (!win_IsDialogWindow(hwnd))
        return 0;
    if (dialog)
        *dialog = reinterpret_cast<void*>(GetWindowLongPtr(hwnd, WIN_DIALOG_OBJECT_OFFSET));
    return 1;
}

HWND win_GetParentDialog(HWND hwnd) {
    HWND p = GetParent(hwnd);
    return win_IsDialogWindow(p) ? p : nullptr;
}

int16_t win_GetDialogDC(HWND hwnd) {
    if (!win_IsDialogWindow(hwnd))
        return 0;
    win_Services().SetCurrentPort(GetDC(hwnd));
    return 1;
}

void win_BeginModal(HWND dialog) {
    void* object = nullptr;
    if (!win_GetDialogObject(dialog, &object) || !object)
        return;
    HWND parent = GetParent(dialog);
    if (!parent)
        return;
    WinServices& s = win_Services();
    if (!s.DialogHasModelessPage(object) && !s.DialogHasFlags(object, DLG_NO_DISABLE_OWNER))
        EnableWindow(parent, false);
    gModalStack.push_back(dialog);
}

int16_t win_EndModal(HWND dialog) {
    if (!win_IsDialogWindow(dialog))
        return 0;
    HWND parent = GetParent(dialog);
    if (IsWindowEnabled(dialog) && parent && !gModalStack.empty() && gModalStack.back() == dialog) {
        EnableWindow(parent, true);
        gModalStack.pop_back();
    }
    return 1;
}

size_t win_ModalDepth() {
    return gModalStack.size();
}

HWND win_ModalTop() {
    return gModalStack.empty() ? nullptr : gModalStack.back();
}

void win_SetMessageBoxHandler(WinMessageBoxHandler handler) {
    gMessageBoxHandler = handler;
}

int win_MessageBoxTitleRoom(const QString& title, const QFont& font) {
    // The window manager writes the title in a bold face and cuts what does
    // not fit with "..."; its icon and buttons take about 110 pixels.
    QFont bold = font;
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(title) * 11 / 10 + 110;
    return std::min(wanted, 800);
}

// The default message box: a Qt message box answered while the caller waits
// on the event getter, so timers and other windows go on being served.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (gMessageBoxHandler)
        return gMessageBoxHandler(owner, text, caption, type);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (type & 0xF) {
        case MB_OKCANCEL:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MB_YESNO:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case MB_YESNOCANCEL:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        default:
            break;
    }
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (type & 0xF0) {
        case MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONHAND:
            icon = QMessageBox::Critical;
            break;
        default:
            break;
    }
    QPointer<QMessageBox> box = new QMessageBox(icon, qwin_FromCp1252(caption), qwin_FromCp1252(text),
                                                buttons, qwin_OuterWidget(owner));
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    // A box sized for a short text would have its title cut, and a title
    // ends in the name that matters (the document's): the box is widened
    // until the title fits (a spacer in the box's own grid, the one width a
    // message box keeps).
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(win_MessageBoxTitleRoom(box->windowTitle(), box->font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A box without an owner widget belongs to the dialog on top of the modal
    // stack, else to the frame: the window manager keeps it above that window.
    if (!box->parentWidget()) {
        HWND keeper = win_ModalTop() ? win_ModalTop() : win_FrameWindow();
        if (keeper && keeper != owner)
            qwin_SetOwner(box, keeper);
    }
    if (type & MB_TASKMODAL)
        box->setWindowModality(Qt::ApplicationModal);
    if (type & MB_TOPMOST)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    bool done = false;
    QObject::connect(box, &QMessageBox::finished, [&done]() {
        done = true;
        PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the getter below
    });
    box->show();
    while (!done && box)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    int answer = IDOK;
    if (box) {
        switch (box->standardButton(box->clickedButton())) {
            case QMessageBox::Cancel:
                answer = IDCANCEL;
                break;
            case QMessageBox::Yes:
                answer = IDYES;
                break;
            case QMessageBox::No:
                answer = IDNO;
                break;
            default:
                answer = (buttons & QMessageBox::Cancel) && !box->clickedButton() ? IDCANCEL : IDOK;
                break;
        }
        box->deleteLater();
    }
    qwin_FlushDeletes();
    return answer;
}

int16_t win_DialogMessageBox(HWND dialog, int16_t kind, const char* text, const char* caption) {
    if (!win_IsDialogWindow(dialog) || !text)
        return 0;
    switch (kind) {
        case 1:
            MessageBox(dialog, text, caption, MB_ICONINFORMATION);
            return 98;
        case 2:
            return MessageBox(dialog, text, caption, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? 98 : 99;
        case 4:
            return MessageBox(dialog, text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES ? 93 : 92;
        default:
            return static_cast<int16_t>(MessageBox(dialog, text, caption, MB_ICONEXCLAMATION));
    }
}
