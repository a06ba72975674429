// The registry of window classes and window handles, and the window operations
// that are not geometry, painting or messages (see winwindow.h).
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QWindow>

#include "platform/win/win_internal.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winscroll.h"
#include "platform/win/winsurface.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<ClassRec>> classes;
    // Ordered by number, which is creation order.
    std::map<uint32_t, EntryPtr> windows;
    QHash<const QWidget*, uint32_t> byWidget;
    uint32_t nextNumber = 0x100;  // kFirstNumber
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    // Entries by number - kFirstNumber, for the lookups on every message
    // (numbers are never reused, so the slot of a dead window stays empty).
    std::vector<Entry*> byNumber;
};

constexpr uint32_t kFirstNumber = 0x100;

// Lives for the process: widgets may outlive static destruction.
Registry* const gRegistry = new Registry;

Registry& R() {
    return *gRegistry;
}

HWND ToHandle(uint32_t number) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(number));
}

uint32_t ToNumber(HWND hwnd) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
    return v <= UINT32_MAX ? static_cast<uint32_t>(v) : 0;
}

void MapWidget(const QWidget* w, uint32_t number) {
    if (!w)
        return;
    R().byWidget.insert(w, number);
    QObject::connect(w, &QObject::destroyed, [w, number]() {
        auto it = R().byWidget.find(w);
        if (it != R().byWidget.end() && it.value() == number)
            R().byWidget.erase(it);
        // A widget that went away under the layer takes its window with it.
        Forget(number);
    });
}

// Mouse input of our windows is held back and re-delivered at dispatch, so Qt
// must not move the focus on its own when a press arrives: that would happen
// when the press is queued, not when the program handles it. Click and wheel
// focus are given by DefWindowProc instead.
Qt::FocusPolicy WithoutClickFocus(Qt::FocusPolicy p) {
    return static_cast<Qt::FocusPolicy>(p & ~(Qt::ClickFocus | Qt::WheelFocus) & 0xF);
}

void PrepareClient(Entry& e) {
    QWidget* c = e.client;
    c->setMouseTracking(true);
    Qt::FocusPolicy p = c->focusPolicy();
    e.nativeFocus = p;
    c->setFocusPolicy(WithoutClickFocus(p));
    // Qt gives a click's focus to the nearest ancestor that takes it (an MDI
    // child's frame), so the outer widget must not take it either.
    if (e.outer != e.client)
        e.outer->setFocusPolicy(WithoutClickFocus(e.outer->focusPolicy()));
    if (e.exStyle & WS_EX_ACCEPTFILES) {
        e.acceptFiles = true;
        c->setAcceptDrops(true);
    }
}

// A window with an owner is a dialog to the window system: it is kept above
// its owner (WM_TRANSIENT_FOR under X11, which Qt writes only for transient
// window types), so a click on the owner never buries it.
Qt::WindowFlags TopLevelFlags(uint32_t style, uint32_t exStyle, bool owned) {
    Qt::WindowFlags f = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : owned ? Qt::Dialog : Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION)
        f |= Qt::FramelessWindowHint;
    else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (exStyle & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    if (exStyle & WS_EX_NOACTIVATE)
        f |= Qt::WindowDoesNotAcceptFocus;
    return f;
}

}  // namespace
}  // namespace qwin

// A top-level window owned by another stays above it without being its Qt
// child: a Qt child would be disabled with its owner, and the modal owner
// disabling must leave the owned dialog working.
namespace {

// Makes the owner the window's transient parent, making both native.
void ApplyOwner(QWidget* w, QWidget* owner) {
    owner->winId();
    w->winId();
    if (w->windowHandle() && owner->windowHandle())
        w->windowHandle()->setTransientParent(owner->windowHandle());
}

// The owner of a window that has no native window yet, applied when the
// window is first shown: then it is native and not yet mapped, so the window
// manager sees the owner from the start. A hidden window (a palette built at
// start-up and shown later, if ever) costs no native window meanwhile.
class OwnerOnShow : public QObject {
  public:
    OwnerOnShow(QWidget* w, QWidget* owner) : QObject(w), owner_(owner) { w->installEventFilter(this); }
    void SetOwner(QWidget* owner) { owner_ = owner; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* w = static_cast<QWidget*>(watched);
            w->removeEventFilter(this);
            if (owner_)
                ApplyOwner(w, owner_);
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<QWidget> owner_;
};

}  // namespace

void qwin_SetOwner(QWidget* w, HWND owner) {
    QWidget* o = qwin_OuterWidget(owner);
    if (!o)
        return;
    o = o->window();
    if (w->windowHandle() != nullptr || w->isVisible()) {
        ApplyOwner(w, o);
        return;
    }
    for (QObject* child : w->children()) {
        if (auto* pending = dynamic_cast<OwnerOnShow*>(child)) {
            pending->SetOwner(o);
            return;
        }
    }
    new OwnerOnShow(w, o);
}

QWidget* qwin_MakeSurface(QWidget* parent, Qt::WindowFlags flags) {
    return qwin::MakeSurface(parent, flags);
}

namespace qwin {
namespace {

// An MDI child's frame. Its caption and border take no click focus (the
// program gives focus itself), and Qt activates a sub-window only when focus
// enters it: a press on them activates the child here instead, as a click on
// an inactive child's caption does.
class MdiChildFrame : public QMdiSubWindow {
  protected:
    void mousePressEvent(QMouseEvent* event) override {
        QMdiArea* area = mdiArea();
        if (area && area->activeSubWindow() != this)
            area->setActiveSubWindow(this);
        QMdiSubWindow::mousePressEvent(event);
    }
};

WinWidgets DefaultWidgets(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    if (cs.style & WS_CHILD) {
        QWidget* pw = qwin_Widget(cs.hwndParent);
        if (!pw)
            return ww;
        if (auto* area = qobject_cast<QMdiArea*>(pw)) {
            auto* sub = new MdiChildFrame;
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            // Its menu's key shortcuts (Control+F4 closes) would act behind
            // the program's back; the program matches its own keys.
            sub->setSystemMenu(nullptr);
            // Hover highlights of its frame would cost every pointer move
            // inside the child a hover event.
            sub->setAttribute(Qt::WA_Hover, false);
            QWidget* surface = MakeSurface(nullptr, Qt::Widget);
            // Scroll bars the style asks for sit beside the surface.
            sub->setWidget(qwin_ScrollFrame(surface, hwnd, cs.style));
            area->addSubWindow(sub);
            ww.outer = sub;
            ww.client = surface;
        } else {
            ww.outer = ww.client = MakeSurface(pw, Qt::Widget);
        }
        return ww;
    }
    ww.outer = ww.client = MakeSurface(
        nullptr, TopLevelFlags(cs.style, cs.dwExStyle, qwin_OuterWidget(cs.hwndParent) != nullptr));
    if (cs.hwndParent)
        qwin_SetOwner(ww.outer, cs.hwndParent);
    return ww;
}

constexpr int kUseDefault = CW_USEDEFAULT;

// Where a top-level window the caller gave no place opens: centred on its owner's frame,
// or on the work area without one, and inside the work area. Left to the window manager
// it opened at the screen's corner, over the main window's title and menu bars, or
// wherever the manager's own rule put it.
QPoint CentredOnOwner(const QWidget& window, HWND owner) {
    const RECT w = qwin_WorkArea();
    const QRect work(QPoint(w.left, w.top), QSize(w.right - w.left, w.bottom - w.top));
    QRect around = work;
    if (QWidget* o = qwin_OuterWidget(owner);
        o != nullptr && o->window() != nullptr && o->window()->isVisible())
        around = o->window()->frameGeometry();
    const QSize size = window.size();
    const int x = around.x() + (around.width() - size.width()) / 2;
    const int y = around.y() + (around.height() - size.height()) / 2;
    return QPoint(std::clamp(x, work.x(), std::max(work.x(), work.x() + work.width() - size.width())),
                  std::clamp(y, work.y(), std::max(work.y(), work.y() + work.height() - size.height())));
}

void PlaceNew(Entry& e, const CREATESTRUCT& cs) {
    if (cs.x == kUseDefault || cs.cx == kUseDefault) {
        if (cs.cx != kUseDefault && cs.cx > 0 && cs.cy > 0)
            e.outer->resize(cs.cx, cs.cy);
        // A move places the frame's corner (the window manager adds the title bar
        // below it, not above).
        if (cs.x == kUseDefault && e.outer->isWindow())
            e.outer->move(CentredOnOwner(*e.outer, cs.hwndParent));
        return;
    }
    e.outer->setGeometry(cs.x, cs.y, std::max(0, cs.cx), std::max(0, cs.cy));
}

}  // namespace

EntryPtr Find(HWND hwnd) {
    uint32_t n = ToNumber(hwnd);
    if (!n)
        return nullptr;
    auto it = R().windows.find(n);
    if (it == R().windows.end() || it->second->dead)
        return nullptr;
    if (it->second->outer.isNull() || it->second->client.isNull())
        return nullptr;
    return it->second;
}

Entry* FindRaw(HWND hwnd) {
    uintptr_t n = reinterpret_cast<uintptr_t>(hwnd);
    const std::vector<Entry*>& table = R().byNumber;
    if (n < kFirstNumber || n - kFirstNumber >= table.size())
        return nullptr;
    // A window whose widget is destroyed is forgotten at once (MapWidget), so
    // a live slot always has its widgets.
    Entry* e = table[n - kFirstNumber];
    return e && !e->dead ? e : nullptr;
}

HWND HandleOf(const Entry& e) {
    return ToHandle(e.number);
}

std::vector<EntryPtr> AllEntries() {
    std::vector<EntryPtr> out;
    out.reserve(R().windows.size());
    for (auto& [n, e] : R().windows)
        if (!e->dead && !e->outer.isNull() && !e->client.isNull())
            out.push_back(e);
    return out;
}

void Forget(uint32_t number) {
    auto it = R().windows.find(number);
    if (it == R().windows.end())
        return;
    EntryPtr e = it->second;
    e->dead = true;
    if (number >= kFirstNumber && number - kFirstNumber < R().byNumber.size())
        R().byNumber[number - kFirstNumber] = nullptr;
    R().windows.erase(it);
    for (auto w = R().byWidget.begin(); w != R().byWidget.end();) {
        if (w.value() == number)
            w = R().byWidget.erase(w);
        else
            ++w;
    }
    HWND h = ToHandle(number);
    if (R().focus == h)
        R().focus = nullptr;
    if (R().capture == h)
        R().capture = nullptr;
    if (R().active == h)
        R().active = nullptr;
}

void NoteQtFocus(HWND hwnd) {
    if (!hwnd || hwnd == R().focus || !Find(hwnd))
        return;
    HWND old = R().focus;
    R().focus = hwnd;
    if (old && Find(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

void NoteQtActive(HWND hwnd) {
    if (hwnd == R().active)
        return;
    HWND old = R().active;
    R().active = hwnd;
    if (old && Find(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    if (hwnd)
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

}  // namespace qwin

using namespace qwin;

// ---- classes ----

bool RegisterClass(const WNDCLASS& wc) {
    if (!wc.lpszClassName || !*wc.lpszClassName)
        return false;
    std::string name = wc.lpszClassName;
    if (R().classes.count(name))
        return false;
    auto rec = std::make_shared<ClassRec>();
    rec->wc = wc;
    rec->name = name;
    rec->wc.lpszClassName = nullptr;  // the name lives in rec->name
    rec->classExtra.assign(static_cast<size_t>(std::max(0, (wc.cbClsExtra + 3) / 4)), 0);
    R().classes[name] = rec;
    return true;
}

bool UnregisterClass(const char* className) {
    if (!className)
        return false;
    return R().classes.erase(className) > 0;
}

bool GetClassInfo(const char* className, WNDCLASS* out) {
    if (!className)
        return false;
    auto it = R().classes.find(className);
    if (it == R().classes.end())
        return false;
    if (out) {
        *out = it->second->wc;
        out->lpszClassName = it->second->name.c_str();
    }
    return true;
}

std::string qwin_ClassName(HWND hwnd) {
    Entry* e = FindRaw(hwnd);
    return e ? e->className : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    EntryPtr e = Find(hwnd);
    if (!e || !buffer || size <= 0)
        return 0;
    int n = std::min(static_cast<int>(e->className.size()), size - 1);
    std::memcpy(buffer, e->className.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

uint32_t qwin_ClassStyle(HWND hwnd) {
    Entry* e = FindRaw(hwnd);
    return e && e->cls ? e->cls->wc.style : 0;
}

// ---- creation and destruction ----

HWND CreateWindowEx(uint32_t exStyle, const char* className, const char* title, uint32_t style, int x, int y,
                    int width, int height, HWND parent, intptr_t id, void* param) {
    if (!className)
        return nullptr;
    auto cit = R().classes.find(className);
    if (cit == R().classes.end())
        return nullptr;
    if (parent && !Find(parent))
        return nullptr;
    std::shared_ptr<ClassRec> cls = cit->second;

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.id = id;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.lpszName = title;
    cs.lpszClass = cls->name.c_str();
    cs.dwExStyle = exStyle;

    uint32_t number = R().nextNumber++;
    HWND hwnd = ToHandle(number);
    WinWidgets ww = cls->wc.makeWidgets ? cls->wc.makeWidgets(cs, hwnd) : DefaultWidgets(cs, hwnd);
    if (!ww.outer)
        return nullptr;
    if (!ww.client)
        ww.client = ww.outer;

    auto e = std::make_shared<Entry>();
    e->number = number;
    e->className = cls->name;
    e->cls = cls;
    e->proc = cls->wc.lpfnWndProc;
    e->outer = ww.outer;
    e->client = ww.client;
    e->native = ww.native;
    e->parent = parent;
    e->style = style & ~WS_VISIBLE;
    e->exStyle = exStyle;
    e->id = id;
    e->text = title ? title : "";
    e->extra.assign(static_cast<size_t>(std::max(0, (cls->wc.cbWndExtra + 3) / 4)), 0);
    e->dc.hwnd = hwnd;
    e->dc.image = &e->image;
    R().windows[number] = e;
    if (R().byNumber.size() <= number - kFirstNumber)
        R().byNumber.resize(number - kFirstNumber + 1, nullptr);
    R().byNumber[number - kFirstNumber] = e.get();
    MapWidget(ww.outer, number);
    if (ww.client != ww.outer)
        MapWidget(ww.client, number);
    PrepareClient(*e);
    if (title && !e->native && (ww.outer->isWindow() || qobject_cast<QMdiSubWindow*>(ww.outer)))
        ww.outer->setWindowTitle(qwin_FromCp1252(title));
    if (!qobject_cast<QMdiSubWindow*>(ww.outer) || x != kUseDefault)
        PlaceNew(*e, cs);
    if (style & WS_DISABLED)
        ww.outer->setEnabled(false);
    if (!ww.outer->isWindow() && !qobject_cast<QMdiSubWindow*>(ww.outer))
        ww.outer->hide();
    if (e->native && title) {
        // A control made with a text announces no change of it.
        QSignalBlocker quiet(ww.client);
        SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title));
    }
    // No backing image yet: it is made when something first draws into the
    // window (GetDC, BeginPaint); until then the window shows its background.
    InvalidateRect(hwnd, nullptr, true);
    GeometryChanged();

    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd))
        return nullptr;
    LayoutClient(hwnd);
    ReportGeometry(hwnd);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    else if (auto* sub = qobject_cast<QMdiSubWindow*>(ww.outer))
        sub->hide();
    return hwnd;
}

bool DestroyWindow(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    if (R().capture == hwnd)
        ReleaseCapture();
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Children and owned windows go with their parent, after it heard of it.
    for (EntryPtr& c : AllEntries())
        if (c->parent == hwnd)
            DestroyWindow(HandleOf(*c));
    e = Find(hwnd);
    if (!e)
        return true;
    QPointer<QWidget> outer = e->outer;
    QPointer<QWidget> client = e->client;
    Forget(e->number);
    if (outer) {
        outer->hide();
        outer->deleteLater();
    }
    if (client && client != outer && !(outer && outer->isAncestorOf(client)))
        client->deleteLater();
    return true;
}

bool IsWindow(HWND hwnd) {
    return FindRaw(hwnd) != nullptr;
}

// ---- relations and words ----

HWND GetParent(HWND hwnd) {
    Entry* e = FindRaw(hwnd);
    return e && FindRaw(e->parent) ? e->parent : nullptr;
}

bool IsChild(HWND parent, HWND child) {
    if (!parent)
        return false;
    for (HWND h = GetParent(child); h; h = GetParent(h))
        if (h == parent)
            return true;
    return false;
}

HWND GetDlgItem(HWND parent, int id) {
    if (!Find(parent))
        return nullptr;
    for (EntryPtr& c : AllEntries())
        if (c->parent == parent && (c->style & WS_CHILD) && c->id == id)
            return HandleOf(*c);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    return e && (e->style & WS_CHILD) ? static_cast<int>(e->id) : 0;
}

intptr_t GetWindowLongPtr(HWND hwnd, int index) {
    Entry* e = FindRaw(hwnd);
    if (!e)
        return 0;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<intptr_t>(e->proc);
        case GWLP_ID:
            return e->id;
        case GWL_STYLE:
            return static_cast<intptr_t>(e->style | (IsWindowVisible(hwnd) ? WS_VISIBLE : 0) |
                                         (e->outer->isEnabled() ? 0 : WS_DISABLED));
        case GWL_EXSTYLE:
            return static_cast<intptr_t>(e->exStyle);
        case GWLP_USERDATA:
            return e->userData;
        default:
            break;
    }
    if (index < 0 || index / 4 >= static_cast<int>(e->extra.size()))
        return 0;
    return e->extra[static_cast<size_t>(index / 4)];
}

intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return 0;
    intptr_t old = GetWindowLongPtr(hwnd, index);
    switch (index) {
        case GWLP_WNDPROC:
            if (value)
                e->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWLP_ID:
            e->id = value;
            return old;
        case GWL_STYLE:
            e->style = static_cast<uint32_t>(value) & ~(WS_VISIBLE | WS_DISABLED);
            return old;
        case GWL_EXSTYLE:
            e->exStyle = static_cast<uint32_t>(value);
            return old;
        case GWLP_USERDATA:
            e->userData = value;
            return old;
        default:
            break;
    }
    if (index < 0 || index / 4 >= static_cast<int>(e->extra.size()))
        return 0;
    e->extra[static_cast<size_t>(index / 4)] = value;
    return old;
}

HWND FindWindow(const char* className, const char* title) {
    for (EntryPtr& e : AllEntries()) {
        if (e->style & WS_CHILD)
            continue;
        if (className && e->className != className)
            continue;
        if (title && e->text != title)
            continue;
        return HandleOf(*e);
    }
    return nullptr;
}

// ---- text, visibility, enabling ----

bool SetWindowText(HWND hwnd, const char* text) {
    if (!Find(hwnd))
        return false;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!Find(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

bool ShowWindow(HWND hwnd, int command) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    QWidget* w = e->outer;
    bool wasVisible = !w->isHidden();
    bool show = command != SW_HIDE;
    if (show != wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!Find(hwnd))
        return wasVisible;
    // A palette shown on X (a frameless tool window the window manager
    // manages: the program alone places and moves it) waits for the window
    // manager to frame and map it.
    const Qt::WindowFlags flags = w->windowFlags();
    if (show && !wasVisible && w->isWindow() && w->windowType() == Qt::Tool &&
        (flags & Qt::FramelessWindowHint) && !(flags & Qt::BypassWindowManagerHint) && WatchesMaps())
        e->awaitingMap = true;
    GeometryChanged();
    switch (command) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        case SW_SHOWMINNOACTIVE:
            w->setAttribute(Qt::WA_ShowWithoutActivating, true);
            if (command == SW_SHOWMINNOACTIVE)
                w->showMinimized();
            else
                w->show();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            w->showMinimized();
            break;
        case SW_MAXIMIZE:
            w->showMaximized();
            break;
        case SW_RESTORE:
            // A minimised window comes back as it was before, maximised
            // included; otherwise it leaves the maximised state.
            if (w->isMinimized() && (w->windowState() & Qt::WindowMaximized)) {
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->show();
            } else {
                w->showNormal();
            }
            break;
        default:
            w->show();
            if (w->isWindow() && !(e->exStyle & WS_EX_NOACTIVATE) &&
                !w->testAttribute(Qt::WA_ShowWithoutActivating))
                SetActiveWindow(hwnd);
            break;
    }
    GeometryChanged();
    ReportGeometry(hwnd);
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    return e && e->outer->isVisible();
}

bool IsIconic(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    return e && e->outer->isMinimized();
}

bool EnableWindow(HWND hwnd, bool enable) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    bool wasDisabled = !e->outer->isEnabled();
    if (wasDisabled == enable) {
        e->outer->setEnabled(enable);
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    return e && e->outer->isEnabled();
}

// ---- focus, capture, activation ----

HWND SetFocus(HWND hwnd) {
    HWND old = Find(R().focus) ? R().focus : nullptr;
    if (hwnd && !Find(hwnd))
        return nullptr;
    if (hwnd == old)
        return old;
    R().focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (EntryPtr e = Find(hwnd)) {
        e->client->setFocus(Qt::OtherFocusReason);
        // The focus in an MDI child activates that child, whether or not Qt
        // delivers the focus (it does not while the frame is inactive).
        for (QWidget* w = e->client; w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                if (QMdiArea* area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
                break;
            }
            if (w->isWindow())
                break;
        }
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    } else if (QWidget* fw = QApplication::focusWidget()) {
        fw->clearFocus();
    }
    return old;
}

HWND GetFocus() {
    return FindRaw(R().focus) ? R().focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    EntryPtr e = Find(hwnd);
    if (!e)
        return old;
    R().capture = hwnd;
    return old;
}

bool ReleaseCapture() {
    R().capture = nullptr;
    return true;
}

HWND GetCapture() {
    return FindRaw(R().capture) ? R().capture : nullptr;
}

HWND GetActiveWindow() {
    return FindRaw(R().active) ? R().active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    EntryPtr e = Find(hwnd);
    if (!e || !e->outer->isWindow())
        return old;
    // A disabled window (the owner of a modal dialog) is never brought
    // forward: the window manager would raise it over the dialog.
    if (e->outer->isVisible() && e->outer->isEnabled())
        e->outer->activateWindow();
    NoteQtActive(hwnd);
    return old;
}

// ---- the Qt side ----

QWidget* qwin_Widget(HWND hwnd) {
    Entry* e = FindRaw(hwnd);
    return e ? e->client.data() : nullptr;
}

QWidget* qwin_OuterWidget(HWND hwnd) {
    Entry* e = FindRaw(hwnd);
    return e ? e->outer.data() : nullptr;
}

HWND qwin_HandleOf(const QWidget* widget) {
    if (!widget)
        return nullptr;
    auto it = R().byWidget.constFind(widget);
    if (it == R().byWidget.constEnd())
        return nullptr;
    HWND h = ToHandle(it.value());
    return FindRaw(h) ? h : nullptr;
}

HWND qwin_WindowAt(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (HWND h = qwin_HandleOf(w))
            return h;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

HWND qwin_AttachWidget(QWidget* widget, const char* className, HWND parent, uint32_t style, intptr_t id,
                       bool native) {
    if (!widget || !className || (parent && !Find(parent)))
        return nullptr;
    uint32_t number = R().nextNumber++;
    auto e = std::make_shared<Entry>();
    e->number = number;
    e->className = className;
    auto cit = R().classes.find(className);
    if (cit != R().classes.end()) {
        e->cls = cit->second;
        e->proc = cit->second->wc.lpfnWndProc;
        e->extra.assign(static_cast<size_t>(std::max(0, (cit->second->wc.cbWndExtra + 3) / 4)), 0);
    }
    if (!e->proc)
        e->proc = DefWindowProc;
    e->outer = widget;
    e->client = widget;
    e->native = native;
    e->parent = parent;
    e->style = style & ~WS_VISIBLE;
    e->id = id;
    e->dc.hwnd = ToHandle(number);
    e->dc.image = &e->image;
    R().windows[number] = e;
    if (R().byNumber.size() <= number - kFirstNumber)
        R().byNumber.resize(number - kFirstNumber + 1, nullptr);
    R().byNumber[number - kFirstNumber] = e.get();
    MapWidget(widget, number);
    PrepareClient(*e);
    e->reportedSize = widget->size();
    e->reportedPos = widget->pos();
    return ToHandle(number);
}

const intptr_t* qwin_ExtraWords(HWND hwnd, int* count) {
    Entry* e = FindRaw(hwnd);
    if (count)
        *count = e ? static_cast<int>(e->extra.size()) : 0;
    return e && !e->extra.empty() ? e->extra.data() : nullptr;
}

void qwin_ForEachWindow(void (*visit)(HWND hwnd, void* arg), void* arg) {
    for (EntryPtr& e : AllEntries())
        visit(HandleOf(*e), arg);
}
