// DefWindowProc: the default processing of every message, including the
// hand-over of held-back input to native Qt controls (see winmessages.h).
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <cstring>

#include "platform/win/win_internal.h"
#include "platform/win/winfont.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

// The text a window shows: a control's own text, else its title.
QString TextOf(const Entry& e) {
    // The widget is asked first because typing changes its text without touching e.text.
    // qobject_cast gives null for a widget of another class, so a window that is none of these
    // controls falls through to the stored text.
    QWidget* w = e.client;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return qwin_FromCp1252(e.text);
}

// Keeps the Cp1252 bytes in e.text and gives the widget the Unicode form; a null pointer counts as
// an empty text. QAbstractButton covers push buttons, check boxes and radio buttons alike. The
// title branch is limited to top-level and MDI windows, so for any other child window the text
// lives in e.text alone, where TextOf finds it.
void SetTextOf(Entry& e, const char* text) {
    e.text = text ? text : "";
    QString t = qwin_FromCp1252(e.text);
    QWidget* w = e.client;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(t);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setPlainText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (e.outer->isWindow() || qobject_cast<QMdiSubWindow*>(e.outer.data()))
        e.outer->setWindowTitle(t);
}

// Mouse messages carry the Shift and Control state in their flags, which describe the moment of
// the click; key messages carry none, so GetKeyState is asked, whose 0x8000 bit means "down". Alt
// has no mouse flag and is asked for in both cases.
Qt::KeyboardModifiers ModifiersNow(WPARAM mouseFlags, bool fromMouse) {
    Qt::KeyboardModifiers m;
    bool shift = fromMouse ? (mouseFlags & MK_SHIFT) : (GetKeyState(VK_SHIFT) & 0x8000);
    bool ctrl = fromMouse ? (mouseFlags & MK_CONTROL) : (GetKeyState(VK_CONTROL) & 0x8000);
    if (shift)
        m |= Qt::ShiftModifier;
    if (ctrl)
        m |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) & 0x8000)
        m |= Qt::AltModifier;
    return m;
}

Qt::MouseButtons ButtonsOf(WPARAM flags) {
    Qt::MouseButtons b;
    if (flags & MK_LBUTTON)
        b |= Qt::LeftButton;
    if (flags & MK_RBUTTON)
        b |= Qt::RightButton;
    if (flags & MK_MBUTTON)
        b |= Qt::MiddleButton;
    return b;
}

// Hands an event to Qt with gDelivering raised, so that code running inside can tell it from fresh
// input. It is a counter rather than a flag because a handler may cause another delivery; it
// returns to its earlier value only as each call ends. sendEvent works synchronously, which is why
// callers may pass events from their stack.
void Deliver(QWidget* target, QEvent* ev) {
    ++gDelivering;
    QCoreApplication::sendEvent(target, ev);
    --gDelivering;
}

// Turns one mouse message back into a Qt event and sends it to the innermost child under the
// point, since a control may be built of several widgets, such as the viewport of a multi-line
// edit.
void DeliverMouse(Entry& e, UINT m, WPARAM w, LPARAM l) {
    QWidget* c = e.client;
    QPoint local(GET_X_LPARAM(l), GET_Y_LPARAM(l));
    // Wheel messages carry screen coordinates, the other mouse messages client coordinates; from
    // here on the point is in client coordinates.
    if (m == WM_MOUSEWHEEL)
        local = c->mapFromGlobal(local);
    QWidget* target = c->childAt(local);
    if (!target)
        target = c;
    QPoint tlocal = target->mapFrom(c, local);
    QPoint global = c->mapToGlobal(local);
    // A wheel message packs the key flags into the low word of wParam and the signed rotation into
    // the high word; for the others wParam is the flags alone.
    WPARAM flags = m == WM_MOUSEWHEEL ? LOWORD(w) : w;
    Qt::KeyboardModifiers mods = ModifiersNow(flags, true);
    if (m == WM_MOUSEWHEEL) {
        QWheelEvent ev(tlocal, global, QPoint(), QPoint(0, GET_WHEEL_DELTA_WPARAM(w)), ButtonsOf(flags), mods,
                       Qt::NoScrollPhase, false);
        Deliver(target, &ev);
        return;
    }
    // A move keeps these two values: Qt expects NoButton there, and the held buttons come from the
    // flags.
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (m) {
        case WM_LBUTTONDOWN:
            type = QEvent::MouseButtonPress;
            button = Qt::LeftButton;
            break;
        case WM_RBUTTONDOWN:
            type = QEvent::MouseButtonPress;
            button = Qt::RightButton;
            break;
        case WM_MBUTTONDOWN:
            type = QEvent::MouseButtonPress;
            button = Qt::MiddleButton;
            break;
        case WM_LBUTTONDBLCLK:
            type = QEvent::MouseButtonDblClick;
            button = Qt::LeftButton;
            break;
        case WM_RBUTTONDBLCLK:
            type = QEvent::MouseButtonDblClick;
            button = Qt::RightButton;
            break;
        case WM_MBUTTONDBLCLK:
            type = QEvent::MouseButtonDblClick;
            button = Qt::MiddleButton;
            break;
        case WM_LBUTTONUP:
            type = QEvent::MouseButtonRelease;
            button = Qt::LeftButton;
            break;
        case WM_RBUTTONUP:
            type = QEvent::MouseButtonRelease;
            button = Qt::RightButton;
            break;
        case WM_MBUTTONUP:
            type = QEvent::MouseButtonRelease;
            button = Qt::MiddleButton;
            break;
        default:
            break;
    }
    // A control takes the focus on its own press, when the program handles it.
    if (type == QEvent::MouseButtonPress && (e.nativeFocus & Qt::ClickFocus) && c->isEnabled())
        SetFocus(HandleOf(e));
    QMouseEvent ev(type, tlocal, global, button, ButtonsOf(flags), mods);
    Deliver(target, &ev);
}

// Keys go to the widget inside the control that has the focus. If the focus is elsewhere, as when
// a program sends a key message to an unfocused control, the child the control remembers as its
// focus widget is taken, and the control itself failing that.
QWidget* KeyTarget(Entry& e) {
    QWidget* c = e.client;
    QWidget* f = QApplication::focusWidget();
    if (f && (f == c || c->isAncestorOf(f)))
        return f;
    if (QWidget* cf = c->focusWidget(); cf && (cf == c || c->isAncestorOf(cf)))
        return cf;
    return c;
}

// A printable key is delivered once, with its WM_CHAR, so a program that changes or swallows that
// message decides what is typed. Typing "a": the WM_KEYDOWN for 'A' is dropped below, then WM_CHAR
// 0x61 becomes a press of Key_A with the text "a". Releases pass through with no text.
void DeliverKey(Entry& e, UINT m, WPARAM w, LPARAM l) {
    QWidget* target = KeyTarget(e);
    Qt::KeyboardModifiers mods = ModifiersNow(0, false);
    if (m == WM_CHAR || m == WM_SYSCHAR) {
        unsigned char ch = static_cast<unsigned char>(w & 0xFF);
        if (ch < 32)
            return;  // control characters came with their key press
        QChar qc(qwin_CharFromCp1252(ch));
        int key = qc.toUpper().unicode();
        if (key >= 'A' && key <= 'Z')
            key = Qt::Key_A + (key - 'A');
        // Control is masked out so that the widget takes the character as typed text and not as a
        // shortcut.
        QKeyEvent ev(QEvent::KeyPress, key, mods & ~Qt::ControlModifier, QString(qc));
        Deliver(target, &ev);
        return;
    }
    int vk = static_cast<int>(w & 0xFF);
    int key = qwin_QtKeyOf(vk);
    if (!key)
        return;
    bool release = m == WM_KEYUP || m == WM_SYSKEYUP;
    bool ctrl = mods & Qt::ControlModifier;
    bool alt = mods & Qt::AltModifier;
    QString text;
    if (!release) {
        // Keys that type a printable character arrive with their WM_CHAR.
        bool printable = VkTypes(vk) && vk != VK_RETURN && vk != VK_TAB && vk != VK_BACK && vk != VK_ESCAPE;
        // With Control or Alt held the press goes on, since shortcuts depend on it. Enter, Tab,
        // Backspace and Escape are not counted as printable: their characters are below 32 and are
        // dropped in the WM_CHAR branch, so this press is their only delivery.
        if (printable && !ctrl && !alt)
            return;
        // Control with a letter gives the matching control character: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (ctrl && vk >= 'A' && vk <= 'Z')
            text = QString(QChar(vk - 'A' + 1));
        else if (!ctrl && !alt)
            if (char16_t c = VkToChar(vk, false, false, false); c && c < 32)
                text = QString(QChar(c));
        // Qt has a key of its own for Shift+Tab, which moves the focus backwards.
        if (vk == VK_TAB && (mods & Qt::ShiftModifier))
            key = Qt::Key_Backtab;
    }
    QKeyEvent ev(release ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, text,
                 (l & KF_REPEAT_BIT) && !release);
    Deliver(target, &ev);
}

}  // namespace
}  // namespace qwin

using namespace qwin;

// Window procedures pass on what they do not handle, so a control sees its input only if the
// program let the message come this far. An unknown handle answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // The answer 1 means that the background is taken care of, 0 that the class has none.
            // An empty update region stands for the whole image.
            if (e->cls && e->cls->wc.hasBackground) {
                // A window without an image shows its class background already.
                if (!e->image.isNull())
                    FillBackground(*e, e->update.isEmpty() ? QRegion(e->image.rect()) : e->update);
                return 1;
            }
            return 0;
        case WM_PAINT: {
            // The default paint only erases. A window nothing has drawn into
            // yet needs no image for that, since it shows its background
            // without one: the frame and the MDI client, covered by their
            // children, would otherwise each keep a screen-sized image of one
            // colour.
            if (e->image.isNull() && !e->native) {
                // BeginPaint is not reached on this path, so the pending region and the erase flag
                // are cleared by hand; otherwise the window would still count as needing paint.
                e->update = QRegion();
                e->erase = false;
                if (e->client)
                    e->client->update();
                return 0;
            }
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            // A native control paints itself, at once as the platform's controls do.
            if (e->native && e->client->isVisible())
                e->client->repaint();
            return 0;
        }
        case WM_SETTEXT:
            SetTextOf(*e, reinterpret_cast<const char*>(lParam));
            return 1;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char*>(lParam);
            int size = static_cast<int>(wParam);
            // The size includes the closing zero. With "Hello" and a size of 5, n is min(5, 4) =
            // 4: the buffer gets "Hell" and a zero, and the answer is 4. A size of 1 yields just
            // the zero.
            if (!buffer || size <= 0)
                return 0;
            std::string t = qwin_ToCp1252(TextOf(*e));
            int n = std::min(static_cast<int>(t.size()), size - 1);
            std::memcpy(buffer, t.data(), static_cast<size_t>(n));
            buffer[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            // Counted in Cp1252 bytes without the closing zero, so a buffer for WM_GETTEXT needs
            // one more.
            return static_cast<LRESULT>(qwin_ToCp1252(TextOf(*e)).size());
        case WM_SETREDRAW:
            e->redraw = wParam != 0;
            return 0;
        case WM_SETCURSOR:
            // A child asks its parent first: the parent's answer decides the cursor.
            if ((e->style & WS_CHILD) && e->parent && SendMessage(e->parent, WM_SETCURSOR, wParam, lParam))
                return 1;
            // The low word is the hit-test code, read as signed because some codes are negative. A
            // negative class cursor means none is set, and the answer is then 0.
            if (static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))) == HTCLIENT && e->cls &&
                e->cls->wc.cursor >= 0) {
                e->client->setCursor(QCursor(static_cast<Qt::CursorShape>(e->cls->wc.cursor)));
                return 1;
            }
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are not part of its code and are masked off.
            // WM_CLOSE is sent rather than the window destroyed, so that its procedure can still
            // refuse.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SETFONT:
            // The handle is remembered for WM_GETFONT even when it is null; a null font leaves the
            // widget with the one it has.
            e->font = reinterpret_cast<HFONT>(wParam);
            if (e->native && e->font)
                e->client->setFont(qwin_FontOf(e->font));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(e->font);
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
            // A wheel turn over a window that is not native climbs from parent to parent until
            // some procedure handles it. Its coordinates are screen ones, so lParam stays valid on
            // the way.
            if (e->native)
                DeliverMouse(*e, message, wParam, lParam);
            else if (message == WM_MOUSEWHEEL && (e->style & WS_CHILD) && e->parent)
                return SendMessage(e->parent, message, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            if (e->native)
                DeliverKey(*e, message, wParam, lParam);
            return 0;
        default:
            return 0;
    }
}
