// The application event filter, key and button state, pointer position and
// dropped files (see wininput.h).
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>
#include <array>

#include "platform/win/win_internal.h"
#include "platform/win/winclock.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"

struct HDROP__ {
    std::vector<std::string> files;
};

namespace qwin {

int gDelivering = 0;

namespace {

struct KeyState {
    HWND cursorWindow = nullptr;
    std::array<uint8_t, 256> sync{};
    std::array<uint8_t, 256> async{};
    POINT cursor;
    bool swapped = false;
    UINT doubleClickMs = 500;
};

KeyState& K() {
    static KeyState k;
    return k;
}

void SetKey(std::array<uint8_t, 256>& state, int vk, bool down, bool toggle) {
    uint8_t& s = state[static_cast<size_t>(vk & 0xFF)];
    if (down) {
        if (toggle && !(s & 0x80))
            s ^= 0x01;
        s |= 0x80;
    } else {
        s &= static_cast<uint8_t>(~0x80);
    }
}

// The button a message names, as a virtual key of the logical button.
int ButtonVkOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return VK_LBUTTON;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return VK_RBUTTON;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return VK_MBUTTON;
        default:
            return 0;
    }
}

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

void ApplyMessage(std::array<uint8_t, 256>& state, const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            SetKey(state, static_cast<int>(msg.wParam), true, true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            SetKey(state, static_cast<int>(msg.wParam), false, false);
            break;
        default:
            if (int vk = ButtonVkOf(msg.message))
                SetKey(state, vk, IsButtonDown(msg.message), false);
            break;
    }
}

bool IsModifierKey(int qtKey) {
    return qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt ||
           qtKey == Qt::Key_AltGr || qtKey == Qt::Key_Meta;
}

WPARAM MouseKeyFlags() {
    // Logical buttons: the physical state seen through the swap.
    bool physLeft = K().async[VK_LBUTTON] & 0x80;
    bool physRight = K().async[VK_RBUTTON] & 0x80;
    bool left = K().swapped ? physRight : physLeft;
    bool right = K().swapped ? physLeft : physRight;
    WPARAM f = 0;
    if (left)
        f |= MK_LBUTTON;
    if (right)
        f |= MK_RBUTTON;
    if (K().async[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (K().async[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (K().async[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

MSG MakeMessage(HWND h, UINT message, WPARAM w, LPARAM l, const QPoint& global) {
    MSG m;
    m.hwnd = h;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = qwin_ClockNow();
    m.pt = POINT{global.x(), global.y()};
    return m;
}

// Input without key presses of its own may carry modifiers that the key state
// does not know (a click made with Shift held in a test, or a press that came
// while another window had the keyboard). The key messages a keyboard would
// have produced are queued first, so the state, the journal and playback agree.
void SyncModifiers(HWND h, Qt::KeyboardModifiers mods, const QPoint& global) {
    const struct {
        Qt::KeyboardModifier mod;
        int vk;
    } table[] = {
        {Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}, {Qt::AltModifier, VK_MENU}};
    for (const auto& t : table) {
        bool want = mods.testFlag(t.mod);
        bool have = K().async[static_cast<size_t>(t.vk)] & 0x80;
        if (want == have)
            continue;
        SetKey(K().async, t.vk, want, want);
        LPARAM l = 1 | (want ? 0 : (KF_UP_BIT | KF_REPEAT_BIT));
        UINT m = want ? (t.vk == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN)
                      : (t.vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
        QueueInput(MakeMessage(h, m, static_cast<WPARAM>(t.vk), l, global), {});
    }
}

// The registered window whose client area holds the widget; null for widgets
// Qt draws around a window (an MDI child's frame) and unregistered windows.
HWND ClientWindowOf(QWidget* w) {
    HWND h = qwin_WindowAt(w);
    Entry* e = FindRaw(h);
    if (!e)
        return nullptr;
    if (w != e->client && !e->client->isAncestorOf(w))
        return nullptr;
    return h;
}

// The frame window (winsurface.h) whose non-client margin the widget is; null otherwise.
HWND FrameWindowOf(QWidget* w) {
    if (!IsFrame(w))
        return nullptr;
    HWND h = qwin_HandleOf(w);
    Entry* e = FindRaw(h);
    return e && e->outer == w && e->client != e->outer ? h : nullptr;
}

// The logical button of a physical one, through the swap (0 left, 1 right,
// 2 middle, -1 none), and the physical button's key when asked for.
int LogicalButton(Qt::MouseButton b, int* physVk = nullptr) {
    int logical = b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1;
    if (K().swapped && logical >= 0 && logical < 2)
        logical = 1 - logical;
    if (physVk != nullptr)
        *physVk = b == Qt::LeftButton ? VK_LBUTTON : b == Qt::RightButton ? VK_RBUTTON : VK_MBUTTON;
    return logical;
}

// Pointer input on a frame's margin: the non-client message of the
// procedure's hit-test answer, with the screen point.
bool HandleFrameMouse(HWND h, QMouseEvent* me) {
    QPoint global = me->globalPosition().toPoint();
    K().cursor = POINT{global.x(), global.y()};
    SyncModifiers(h, me->modifiers(), global);
    const int logical = LogicalButton(me->button());
    const UINT downs[3] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    const UINT ups[3] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCMBUTTONUP};
    const UINT dbls[3] = {WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDBLCLK};
    UINT message = 0;
    switch (me->type()) {
        case QEvent::MouseMove:
            message = WM_NCMOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (logical < 0)
                return true;
            message = me->type() == QEvent::MouseButtonPress ? downs[logical] : dbls[logical];
            break;
        case QEvent::MouseButtonRelease:
            if (logical < 0)
                return true;
            message = ups[logical];
            break;
        default:
            return false;
    }
    const LPARAM point = MAKELPARAM(global.x(), global.y());
    const auto hit = static_cast<WPARAM>(SendMessage(h, WM_NCHITTEST, 0, point));
    if (!IsWindow(h))
        return true;
    QueueInput(MakeMessage(h, message, hit, point, global), {});
    return true;
}

// The last press on a native control. Qt reports a second quick press as a
// double click only when the first reached the widget at once; the layer
// holds every press back until the program dispatches it, so Qt never sees a
// double click on a control, and a line edit would never select a word (or,
// with a third press, its whole text). The layer applies Qt's own test
// (the style hints' interval and distance) to the presses it holds back.
struct ControlPress {
    HWND hwnd = nullptr;
    int logical = -1;
    QPoint global;
    quint64 time = 0;
    bool doubled = false;  // it was the second press of a double click
};

ControlPress& LastControlPress() {
    static ControlPress press;
    return press;
}

// Whether the press on the native control is the second of a double click;
// notes it as the control's last press either way.
bool SecondPressOnControl(HWND h, int logical, const QMouseEvent& me) {
    ControlPress& last = LastControlPress();
    const QPoint global = me.globalPosition().toPoint();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool doubled =
        !last.doubled && last.hwnd == h && last.logical == logical && me.timestamp() >= last.time &&
        me.timestamp() - last.time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        (global - last.global).manhattanLength() < hints->mouseDoubleClickDistance();
    last = {h, logical, global, me.timestamp(), doubled};
    return doubled;
}

// The device's buttons go down and up whichever widget takes the press or the
// release: one of the program's windows, a frame's margin, or a widget of Qt's
// own (a popup menu's loop, a file dialog), so the asynchronous state follows
// every one. A right button released over the popup menu its press opened
// would otherwise stay down for the program.
void NoteDeviceButton(const QMouseEvent& me) {
    int physVk = 0;
    if (LogicalButton(me.button(), &physVk) < 0)
        return;
    if (me.type() == QEvent::MouseButtonPress || me.type() == QEvent::MouseButtonDblClick)
        SetKey(K().async, physVk, true, false);
    else if (me.type() == QEvent::MouseButtonRelease)
        SetKey(K().async, physVk, false, false);
}

bool HandleMouse(QWidget* w, QMouseEvent* me) {
    HWND h = ClientWindowOf(w);
    HWND frame = h ? nullptr : FrameWindowOf(w);
    NoteDeviceButton(*me);
    if (!h && !frame)
        return false;
    if (HWND cap = GetCapture())
        h = cap;
    else if (frame)
        return HandleFrameMouse(frame, me);
    Entry* e = FindRaw(h);
    QPoint global = me->globalPosition().toPoint();
    QPoint local = w == e->client ? me->position().toPoint() : global - ClientOrigin(*e);
    // The event's two points are the X server's own: where they put the
    // client is where it is, whatever Qt last heard of its place. The
    // program converts this event's screen point back through that origin,
    // and places flyouts beside the window by it.
    if (w == e->client)
        NotePointerOrigin(*e, global, local);
    K().cursor = POINT{global.x(), global.y()};
    SyncModifiers(h, me->modifiers(), global);

    UINT message = 0;
    const int logical = LogicalButton(me->button());
    const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    const UINT ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    const UINT dbls[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    switch (me->type()) {
        case QEvent::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
            if (logical < 0)
                return true;
            message = downs[logical];
            if (e->native && (qwin_ClassStyle(h) & CS_DBLCLKS) && SecondPressOnControl(h, logical, *me))
                message = dbls[logical];
            break;
        case QEvent::MouseButtonDblClick:
            if (logical < 0)
                return true;
            if (e->native && (qwin_ClassStyle(h) & CS_DBLCLKS)) {
                const ControlPress& last = LastControlPress();
                // The double click of a press the layer has seen: that press
                // was made the double click already, or becomes it now.
                if (last.hwnd == h && last.logical == logical && last.time == me->timestamp()) {
                    if (!last.doubled && ReplaceLastQueued(h, downs[logical], dbls[logical]))
                        LastControlPress().doubled = true;
                    return true;
                }
                // Qt reports a press it takes for a double click in place
                // of that press; the layer's own test decides what it is.
                message = SecondPressOnControl(h, logical, *me) ? dbls[logical] : downs[logical];
                break;
            }
            message = (qwin_ClassStyle(h) & CS_DBLCLKS) ? dbls[logical] : downs[logical];
            // Qt delivers the second press of a double click and then the
            // double click; the program expects the double click in place of
            // that press. The press is still queued: it becomes the
            // double click.
            if (message == dbls[logical] && ReplaceLastQueued(h, downs[logical], message))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (logical < 0)
                return true;
            message = ups[logical];
            break;
        default:
            return false;
    }
    if (message == WM_MOUSEMOVE || IsButtonDown(message)) {
        K().cursorWindow = h;
        SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                    MAKELPARAM(HTCLIENT, static_cast<int>(message)));
        if (!IsWindow(h))
            return true;
    }
    QueueInput(MakeMessage(h, message, MouseKeyFlags(), MAKELPARAM(local.x(), local.y()), global), {});
    return true;
}

bool HandleWheel(QWidget* w, QWheelEvent* we) {
    HWND h = ClientWindowOf(w);
    if (!h)
        return false;
    QPoint global = we->globalPosition().toPoint();
    K().cursor = POINT{global.x(), global.y()};
    SyncModifiers(h, we->modifiers(), global);
    int delta = we->angleDelta().y();
    if (delta == 0)
        return true;
    WPARAM wp = MAKEWPARAM(static_cast<int>(MouseKeyFlags()), delta);
    QueueInput(MakeMessage(h, WM_MOUSEWHEEL, wp, MAKELPARAM(global.x(), global.y()), global), {});
    return true;
}

// The window whose outer widget is the widget itself (a top-level window
// holding its client inside); null otherwise.
HWND OuterWindowOf(QWidget* w) {
    HWND h = qwin_HandleOf(w);
    Entry* e = FindRaw(h);
    return e && e->outer == w ? h : nullptr;
}

bool HandleKey(QWidget* w, QKeyEvent* ke) {
    HWND h = ClientWindowOf(w);
    // With nothing inside it holding the focus (the frame after its last
    // drawing window has closed), a top-level window gets the keys itself:
    // they are its window's keys, so the frame's shortcuts still work.
    if (!h)
        h = OuterWindowOf(w);
    if (!h)
        return false;
    int vk = qwin_VirtualKeyOf(ke->key());
    if (vk && (ke->modifiers() & Qt::KeypadModifier)) {
        // The number pad's keys are keys of their own.
        if (ke->key() >= Qt::Key_0 && ke->key() <= Qt::Key_9)
            vk = VK_NUMPAD0 + (ke->key() - Qt::Key_0);
        else if (ke->key() == Qt::Key_Plus)
            vk = VK_ADD;
        else if (ke->key() == Qt::Key_Minus)
            vk = VK_SUBTRACT;
        else if (ke->key() == Qt::Key_Asterisk)
            vk = VK_MULTIPLY;
        else if (ke->key() == Qt::Key_Slash)
            vk = VK_DIVIDE;
        else if (ke->key() == Qt::Key_Period)
            vk = VK_DECIMAL;
    }
    if (!vk)
        return false;
    bool release = ke->type() == QEvent::KeyRelease;
    if (release && ke->isAutoRepeat())
        return true;  // auto-repeat brings presses only
    QPoint global(K().cursor.x, K().cursor.y);
    if (!IsModifierKey(ke->key()))
        SyncModifiers(h, ke->modifiers(), global);
    SetKey(K().async, vk, !release, true);
    bool alt = K().async[VK_MENU] & 0x80;
    bool ctrl = K().async[VK_CONTROL] & 0x80;
    bool sys = (alt && !ctrl) || vk == VK_F10;
    UINT message = release ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    QueueInput(MakeMessage(h, message, static_cast<WPARAM>(vk), qwin_KeyLParam(*ke, release), global),
               release ? QString() : ke->text());
    return true;
}

bool HandleDrop(QWidget* w, QEvent* ev) {
    HWND h = ClientWindowOf(w);
    EntryPtr e = Find(h);
    if (!e || !e->acceptFiles)
        return false;
    auto* de = static_cast<QDropEvent*>(ev);
    if (!de->mimeData() || !de->mimeData()->hasUrls())
        return false;
    if (ev->type() != QEvent::Drop) {
        de->acceptProposedAction();
        return true;
    }
    auto* drop = new HDROP__;
    for (const QUrl& u : de->mimeData()->urls())
        if (u.isLocalFile())
            drop->files.push_back(QFile::encodeName(u.toLocalFile()).toStdString());
    QPoint global = e->client->mapToGlobal(de->position().toPoint());
    SyncModifiers(h, de->modifiers(), global);
    de->acceptProposedAction();
    QueueInput(MakeMessage(h, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, global), {});
    return true;
}

bool gAppActive = false;

class InputFilter : public QObject {
  public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                if (gDelivering || !obj->isWidgetType())
                    return false;
                return HandleMouse(static_cast<QWidget*>(obj), static_cast<QMouseEvent*>(ev));
            case QEvent::Wheel:
                if (gDelivering || !obj->isWidgetType())
                    return false;
                return HandleWheel(static_cast<QWidget*>(obj), static_cast<QWheelEvent*>(ev));
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (gDelivering || !obj->isWidgetType())
                    return false;
                return HandleKey(static_cast<QWidget*>(obj), static_cast<QKeyEvent*>(ev));
            case QEvent::ShortcutOverride:
                // Our accelerators are matched by the program, never by Qt.
                return false;
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                if (!obj->isWidgetType())
                    return false;
                return HandleDrop(static_cast<QWidget*>(obj), ev);
            case QEvent::Close: {
                if (!obj->isWidgetType())
                    return false;
                HWND h = qwin_HandleOf(static_cast<QWidget*>(obj));
                EntryPtr e = Find(h);
                if (!e || e->outer != obj)
                    return false;
                ev->ignore();
                SendMessage(h, WM_CLOSE, 0, 0);
                return true;
            }
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ParentChange:
                GeometryChanged();
                return false;
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::WindowStateChange:
                GeometryChanged();
                if (obj->isWidgetType())
                    if (HWND h = qwin_HandleOf(static_cast<QWidget*>(obj))) {
                        // The window system's word on the place of a palette
                        // the server has not mapped yet is the window
                        // manager's framing at work (the frame it is made in
                        // starts at the screen's corner): the place is reported
                        // once the palette is mapped, where the server then
                        // has it (winplace.cpp).
                        const Entry* e = FindRaw(h);
                        ReportGeometry(h, !(ev->spontaneous() && e != nullptr && e->awaitingMap));
                    }
                return false;
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate: {
                if (!obj->isWidgetType() || !static_cast<QWidget*>(obj)->isWindow())
                    return false;
                HWND h = qwin_HandleOf(static_cast<QWidget*>(obj));
                EntryPtr e = Find(h);
                if (!e || e->outer != obj)
                    return false;
                if (ev->type() == QEvent::WindowActivate)
                    NoteQtActive(h);
                else if (GetActiveWindow() == h)
                    NoteQtActive(nullptr);
                return false;
            }
            case QEvent::ApplicationStateChange: {
                // The program's windows hear when it is switched to or away from.
                bool active = static_cast<QApplicationStateChangeEvent*>(ev)->applicationState() ==
                              Qt::ApplicationActive;
                if (active != gAppActive) {
                    gAppActive = active;
                    for (EntryPtr& e : AllEntries())
                        if (e->outer->isWindow())
                            SendMessage(HandleOf(*e), WM_ACTIVATEAPP, active ? 1 : 0, 0);
                }
                return false;
            }
            case QEvent::FocusIn:
                if (obj->isWidgetType())
                    if (HWND h = ClientWindowOf(static_cast<QWidget*>(obj)))
                        NoteQtFocus(h);
                return false;
            default:
                return false;
        }
    }
};

InputFilter* gFilter = nullptr;

}  // namespace

void NoteRetrieved(const MSG& msg) {
    ApplyMessage(K().sync, msg);
}

bool VkTypes(int vk) {
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN ||
           vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE || (vk >= 0xBA && vk <= 0xC0) ||
           (vk >= 0xDB && vk <= 0xDE) || (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE && vk != 0x6C);
}

char16_t VkToChar(int vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return static_cast<char16_t>(vk - 'A' + 1);
        bool upper = shift != caps;
        return static_cast<char16_t>(upper ? vk : vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    if (vk >= '0' && vk <= '9') {
        static const char kShifted[] = ")!@#$%^&*(";
        return static_cast<char16_t>(shift ? kShifted[vk - '0'] : vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return static_cast<char16_t>('0' + vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE:
            return u' ';
        case VK_RETURN:
            return 13;
        case VK_TAB:
            return 9;
        case VK_BACK:
            return 8;
        case VK_ESCAPE:
            return 27;
        case VK_MULTIPLY:
            return u'*';
        case VK_ADD:
            return u'+';
        case VK_SUBTRACT:
            return u'-';
        case VK_DECIMAL:
            return u'.';
        case VK_DIVIDE:
            return u'/';
        case VK_OEM_1:
            return shift ? u':' : u';';
        case VK_OEM_PLUS:
            return shift ? u'+' : u'=';
        case VK_OEM_COMMA:
            return shift ? u'<' : u',';
        case VK_OEM_MINUS:
            return shift ? u'_' : u'-';
        case VK_OEM_PERIOD:
            return shift ? u'>' : u'.';
        case VK_OEM_2:
            return shift ? u'?' : u'/';
        case VK_OEM_3:
            return shift ? u'~' : u'`';
        case VK_OEM_4:
            return shift ? u'{' : u'[';
        case VK_OEM_5:
            return shift ? u'|' : u'\\';
        case VK_OEM_6:
            return shift ? u'}' : u']';
        case VK_OEM_7:
            return shift ? u'"' : u'\'';
        default:
            return 0;
    }
}

}  // namespace qwin

using namespace qwin;

void qwin_InstallInputFilter() {
    if (gFilter || !QCoreApplication::instance())
        return;
    gFilter = new InputFilter;
    gFilter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gFilter);
}

int16_t GetKeyState(int vk) {
    uint8_t s = K().sync[static_cast<size_t>(vk & 0xFF)];
    return static_cast<int16_t>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

int16_t GetAsyncKeyState(int vk) {
    uint8_t s = K().async[static_cast<size_t>(vk & 0xFF)];
    return static_cast<int16_t>((s & 0x80) ? 0x8000 : 0);
}

void qwin_SetKeyDown(int vk, bool down) {
    SetKey(K().sync, vk, down, true);
    SetKey(K().async, vk, down, true);
}

void qwin_NoteInputMessage(const MSG& msg) {
    ApplyMessage(K().sync, msg);
    // The asynchronous state knows physical buttons; a played message names
    // logical ones, so it goes through the swap back.
    MSG physical = msg;
    if (K().swapped) {
        if (ButtonVkOf(msg.message) == VK_LBUTTON)
            physical.message = msg.message + (WM_RBUTTONDOWN - WM_LBUTTONDOWN);
        else if (ButtonVkOf(msg.message) == VK_RBUTTON)
            physical.message = msg.message - (WM_RBUTTONDOWN - WM_LBUTTONDOWN);
    }
    ApplyMessage(K().async, physical);
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
        K().cursor = msg.pt;
}

void qwin_ResetKeyState() {
    K().sync.fill(0);
    K().async.fill(0);
}

bool GetCursorPos(POINT* point) {
    if (!point)
        return false;
    *point = K().cursor;
    return true;
}

bool SetCursorPos(int x, int y) {
    K().cursor = POINT{x, y};
    if (QGuiApplication::instance() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QCursor::setPos(x, y);
    return true;
}

void qwin_SetCursor(const QCursor& cursor) {
    HWND h = GetCapture();
    if (!h)
        h = qwin_CursorWindow();
    Entry* e = FindRaw(h);
    if (!e)
        return;
    // Setting the same shape again costs Qt a round of events: skip it.
    int shape = cursor.shape() == Qt::BitmapCursor ? -1 : static_cast<int>(cursor.shape());
    if (shape >= 0 && shape == e->cursorShape)
        return;
    e->cursorShape = shape;
    e->client->setCursor(cursor);
}

HWND qwin_CursorWindow() {
    return IsWindow(K().cursorWindow) ? K().cursorWindow : nullptr;
}

bool qwin_ButtonsSwapped() {
    return K().swapped;
}

void qwin_SetButtonsSwapped(bool swapped) {
    K().swapped = swapped;
}

UINT GetDoubleClickTime() {
    return K().doubleClickMs;
}

void qwin_SetDoubleClickTime(UINT ms) {
    K().doubleClickMs = ms;
}

int qwin_VirtualKeyOf(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VK_MENU;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Menu:
            return 0x5D;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return VK_OEM_1;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return VK_OEM_PLUS;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return VK_OEM_COMMA;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return VK_OEM_MINUS;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return VK_OEM_PERIOD;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return VK_OEM_2;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return VK_OEM_3;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return VK_OEM_4;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return VK_OEM_5;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return VK_OEM_6;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return VK_OEM_7;
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        default:
            return 0;
    }
}

int qwin_QtKeyOf(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
        case VK_ESCAPE:
            return Qt::Key_Escape;
        case VK_TAB:
            return Qt::Key_Tab;
        case VK_BACK:
            return Qt::Key_Backspace;
        case VK_RETURN:
            return Qt::Key_Return;
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_DELETE:
            return Qt::Key_Delete;
        case VK_PAUSE:
            return Qt::Key_Pause;
        case VK_HOME:
            return Qt::Key_Home;
        case VK_END:
            return Qt::Key_End;
        case VK_LEFT:
            return Qt::Key_Left;
        case VK_UP:
            return Qt::Key_Up;
        case VK_RIGHT:
            return Qt::Key_Right;
        case VK_DOWN:
            return Qt::Key_Down;
        case VK_PRIOR:
            return Qt::Key_PageUp;
        case VK_NEXT:
            return Qt::Key_PageDown;
        case VK_SHIFT:
            return Qt::Key_Shift;
        case VK_CONTROL:
            return Qt::Key_Control;
        case VK_MENU:
            return Qt::Key_Alt;
        case VK_CAPITAL:
            return Qt::Key_CapsLock;
        case VK_SPACE:
            return Qt::Key_Space;
        case VK_MULTIPLY:
            return Qt::Key_Asterisk;
        case VK_ADD:
            return Qt::Key_Plus;
        case VK_SUBTRACT:
            return Qt::Key_Minus;
        case VK_DECIMAL:
            return Qt::Key_Period;
        case VK_DIVIDE:
            return Qt::Key_Slash;
        case VK_OEM_1:
            return Qt::Key_Semicolon;
        case VK_OEM_PLUS:
            return Qt::Key_Equal;
        case VK_OEM_COMMA:
            return Qt::Key_Comma;
        case VK_OEM_MINUS:
            return Qt::Key_Minus;
        case VK_OEM_PERIOD:
            return Qt::Key_Period;
        case VK_OEM_2:
            return Qt::Key_Slash;
        case VK_OEM_3:
            return Qt::Key_QuoteLeft;
        case VK_OEM_4:
            return Qt::Key_BracketLeft;
        case VK_OEM_5:
            return Qt::Key_Backslash;
        case VK_OEM_6:
            return Qt::Key_BracketRight;
        case VK_OEM_7:
            return Qt::Key_Apostrophe;
        default:
            return 0;
    }
}

LPARAM qwin_KeyLParam(const QKeyEvent& event, bool release) {
    LPARAM l = 1 | (static_cast<LPARAM>(event.nativeScanCode() & 0xFF) << 16);
    if (event.modifiers() & Qt::AltModifier)
        l |= KF_ALTDOWN_BIT;
    if (release)
        l |= KF_UP_BIT | KF_REPEAT_BIT;
    else if (event.isAutoRepeat())
        l |= KF_REPEAT_BIT;
    return l;
}

void DragAcceptFiles(HWND hwnd, bool accept) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return;
    e->acceptFiles = accept;
    e->client->setAcceptDrops(accept);
    if (accept)
        e->exStyle |= WS_EX_ACCEPTFILES;
    else
        e->exStyle &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
    if (!drop)
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string& f = drop->files[index];
    if (!buffer || size == 0)
        return static_cast<UINT>(f.size());
    UINT n = std::min<UINT>(static_cast<UINT>(f.size()), size - 1);
    std::memcpy(buffer, f.data(), n);
    buffer[n] = 0;
    return n;
}

void DragFinish(HDROP drop) {
    delete drop;
}

HDROP qwin_MakeDrop(const char* const* paths, int count) {
    auto* d = new HDROP__;
    for (int i = 0; i < count; ++i)
        if (paths && paths[i])
            d->files.emplace_back(paths[i]);
    return d;
}
