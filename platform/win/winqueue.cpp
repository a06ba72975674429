// The message queue, the waits on Qt's event processing, translation,
// dispatch and timers (see winmessages.h).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <deque>
#include <memory>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/winclock.h"
#include "platform/win/winidle.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

// The text is what the key press typed, and it travels beside the MSG because a MSG has no room
// for it. QueueInput sets it, and other messages carry an empty one.
struct Queued {
    MSG msg;
    QString text;
};

// Kept behind a unique_ptr in QueueState::timers, so its address stays the same when the vector
// grows; the timeout handler made in SetTimer captures that address. Destroying a Timer destroys
// its QTimer, which ends the connection too.
struct Timer {
    HWND hwnd = nullptr;
    uintptr_t id = 0;
    TIMERPROC proc = nullptr;
    std::unique_ptr<QTimer> qt;
    // A flag, not a count: a 10 ms timer left unread for 50 ms yields a single WM_TIMER.
    bool due = false;
};

struct QueueState {
    std::deque<Queued> queue;
    std::vector<std::unique_ptr<Timer>> timers;
    uintptr_t nextThreadTimer = 0x7F00;
    bool waiting = false;
    MSG last;
    QString lastText;  // the text of the last key press retrieved
};

// Allocated once and not freed, so no destructor runs at exit to tear down QTimers after the
// application object is gone.
QueueState& Q() {
    static QueueState* q = new QueueState;
    return *q;
}

// Both bounds zero means no filter. Otherwise the range includes its ends, so passing the same
// message twice asks for that message alone.
bool InRange(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0)
        return true;
    return message >= min && message <= max;
}

// A null filter accepts everything. A window filter also takes its descendants at any depth, since
// IsChild climbs the whole parent chain, but it rejects messages that have no window.
bool ForWindow(HWND msgWindow, HWND filter) {
    return !filter || msgWindow == filter || IsChild(filter, msgWindow);
}

POINT CursorNow() {
    POINT p;
    GetCursorPos(&p);
    return p;
}

void NoteLast(const Queued& q) {
    Q().last = q.msg;
    Q().lastText = q.text;
    NoteRetrieved(q.msg);
}

// The window that should get the next WM_PAINT: a visible window with an
// update region, the one invalidated earliest first.
EntryPtr PaintCandidate(HWND filter) {
    EntryPtr best;
    for (EntryPtr& e : AllEntries()) {
        // Hidden windows keep their update region, so their paint becomes due once they are
        // visible.
        if (e->update.isEmpty() || !e->redraw || !e->outer->isVisible())
            continue;
        if (!ForWindow(HandleOf(*e), filter))
            continue;
        if (!best || e->invalidSerial < best->invalidSerial)
            best = e;
    }
    return best;
}

Timer* DueTimer(HWND filter) {
    for (auto& t : Q().timers) {
        if (!t->due)
            continue;
        if (t->hwnd && !IsWindow(t->hwnd))
            continue;
        if (filter && !ForWindow(t->hwnd, filter))
            continue;
        return t.get();
    }
    return nullptr;
}

// Looks for the next message in a fixed order: the queue from its front, then a paint, then a due
// timer. Paints and timers are not stored in the queue but made up here, so posted messages and
// input go ahead of them. With remove false nothing changes, and a null out just asks whether
// there is a message.
bool Take(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    auto& q = Q().queue;
    for (auto it = q.begin(); it != q.end(); ++it) {
        // WM_QUIT passes any window filter, so a loop reading for one window still ends, but the
        // message range below applies to it as well.
        if (!ForWindow(it->msg.hwnd, filter) && it->msg.message != WM_QUIT)
            continue;
        if (!InRange(it->msg.message, min, max))
            continue;
        if (out)
            *out = it->msg;
        if (remove) {
            // Moved out before the erase, which invalidates the iterator; NoteLast still needs the
            // message and its text.
            Queued taken = std::move(*it);
            q.erase(it);
            NoteLast(taken);
        }
        return true;
    }
    if (InRange(WM_PAINT, min, max)) {
        if (EntryPtr e = PaintCandidate(filter)) {
            MSG m;
            m.hwnd = HandleOf(*e);
            m.message = WM_PAINT;
            m.time = qwin_ClockNow();
            m.pt = CursorNow();
            if (out)
                *out = m;
            // Retrieving a paint does not clear the update region, so the same window is offered
            // again until something empties it.
            if (remove)
                NoteLast(Queued{m, {}});
            return true;
        }
    }
    if (InRange(WM_TIMER, min, max)) {
        if (Timer* t = DueTimer(filter)) {
            MSG m;
            m.hwnd = t->hwnd;
            m.message = WM_TIMER;
            m.wParam = t->id;
            m.lParam = reinterpret_cast<LPARAM>(t->proc);
            m.time = qwin_ClockNow();
            m.pt = CursorNow();
            if (out)
                *out = m;
            if (remove) {
                // Rearms the timer: the QTimer keeps repeating and sets the flag again at its next
                // timeout.
                t->due = false;
                NoteLast(Queued{m, {}});
            }
            return true;
        }
    }
    return false;
}

// Qt's processing for a wait of the queue. Input that arrives meanwhile is
// the user's next input, never the input a native control is being handed:
// a modal loop started by a control's own handler (a dialog opened when a
// push button's click was delivered) waits here with that delivery still
// under way, and its clicks and keys must reach the event filter as they do
// in any other wait, or they would go straight to Qt's focus widget.
void ProcessEvents(QEventLoop::ProcessEventsFlags flags) {
    const int delivering = gDelivering;
    gDelivering = 0;
    QCoreApplication::processEvents(flags);
    gDelivering = delivering;
}

// Erasing the entry also stops its QTimer, so a timer whose window is gone wakes no more waits.
void PruneTimers() {
    auto& ts = Q().timers;
    for (auto it = ts.begin(); it != ts.end();) {
        if ((*it)->hwnd && !IsWindow((*it)->hwnd))
            it = ts.erase(it);
        else
            ++it;
    }
}

}  // namespace

// A trial retrieval without filters: besides queued messages, a pending paint or a due timer
// counts as work.
bool QueueHoldsWork() {
    PruneTimers();
    return Take(nullptr, nullptr, 0, 0, false);
}

bool QueueWaiting() {
    return Q().waiting;
}

// Posted messages, paints and timers do not count. Characters queued by TranslateMessage do, as
// they lie in the key range.
bool InputQueued() {
    for (const Queued& q : Q().queue) {
        const UINT m = q.msg.message;
        if ((m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
            (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK))
            return true;
    }
    return false;
}

void QueueInput(const MSG& msg, const QString& text) {
    Q().queue.push_back(Queued{msg, text});
    WakeWaiter();
}

// Changes just the message number, and only if the newest queued message is the expected one for
// that window; the time, position and parameters stay. Once anything else is queued behind it,
// nothing is replaced and the result is false.
bool ReplaceLastQueued(HWND hwnd, UINT from, UINT to) {
    auto& queue = Q().queue;
    if (queue.empty() || queue.back().msg.hwnd != hwnd || queue.back().msg.message != from)
        return false;
    queue.back().msg.message = to;
    return true;
}

// Without this, a message queued while GetMessage sleeps inside Qt could lie there until some
// unrelated event ended the wait.
void WakeWaiter() {
    if (!Q().waiting)
        return;
    if (auto* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

// Matches the exact handle, so timers of child windows stay. Due timers that were not retrieved go
// too.
void DropTimersOf(HWND hwnd) {
    auto& ts = Q().timers;
    for (auto it = ts.begin(); it != ts.end();) {
        if ((*it)->hwnd == hwnd)
            it = ts.erase(it);
        else
            ++it;
    }
}

}  // namespace qwin

using namespace qwin;

// A null window is allowed and posts a message that belongs to no window. The time and cursor
// position are those of posting, not of retrieval. If the window dies before dispatch, the message
// stays queued and SendMessage then drops it.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !IsWindow(hwnd))
        return false;
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = qwin_ClockNow();
    m.pt = CursorNow();
    Q().queue.push_back(Queued{m, {}});
    WakeWaiter();
    return true;
}

void PostQuitMessage(int exitCode) {
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Calls the procedure directly, past the queue. The procedure may destroy the window, so the entry
// must not be used after the call.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Entry* e = FindRaw(hwnd);
    if (!e)
        return 0;
    WNDPROC p = e->proc ? e->proc : DefWindowProc;
    return p(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

int GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max) {
    MSG local;
    // The message is needed for the WM_QUIT test even when the caller passes no buffer.
    MSG* out = msg ? msg : &local;
    for (;;) {
        PruneTimers();
        // Looked at again after every wait, because Qt may have handled events that queued nothing
        // matching the filter.
        if (Take(out, hwnd, min, max, true))
            return out->message == WM_QUIT ? 0 : 1;
        if (!QCoreApplication::instance())
            return -1;
        Q().waiting = true;
        ProcessEvents(QEventLoop::WaitForMoreEvents);
        Q().waiting = false;
    }
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags) {
    // Qt's pending events run first, so input that has already arrived is in the queue before the
    // search.
    if (QCoreApplication::instance())
        ProcessEvents(QEventLoop::AllEvents);
    PruneTimers();
    if (Take(msg, hwnd, min, max, (removeFlags & PM_REMOVE) != 0))
        return true;
    // A poll that finds nothing while no input waits is a moment of idleness
    // too: a loop that polls (a drag's, a long job's) never lets Qt wait, and
    // one that polls for some messages only never takes the rest.
    if (!InputQueued())
        qwin_AnswerIdle();
    return false;
}

uint32_t GetQueueStatus(UINT flags) {
    if (QCoreApplication::instance())
        ProcessEvents(QEventLoop::AllEvents);
    uint32_t bits = 0;
    for (const Queued& q : Q().queue) {
        UINT m = q.msg.message;
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST)
            bits |= QS_KEY;
        else if (m == WM_MOUSEMOVE)
            bits |= QS_MOUSEMOVE;
        else if (m > WM_MOUSEMOVE && m <= WM_MOUSELAST)
            bits |= QS_MOUSEBUTTON;
        else
            bits |= QS_POSTMESSAGE;
    }
    if (PaintCandidate(nullptr))
        bits |= QS_PAINT;
    if (DueTimer(nullptr))
        bits |= QS_TIMER;
    return bits & flags;
}

// Must run before another message is retrieved: the typed text is kept for the last retrieved
// message only.
bool TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    if (!VkTypes(vk))
        return false;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool alt = (msg->lParam & KF_ALTDOWN_BIT) != 0;
    std::vector<unsigned char> chars;
    if (ctrl && !alt) {
        // Control with a letter types the control character 1..26.
        if (vk >= 'A' && vk <= 'Z')
            chars.push_back(static_cast<unsigned char>(vk - 'A' + 1));
    } else {
        const MSG& last = Q().last;
        // The stored text is used only if this is the very key press last retrieved; a message the
        // program built or altered falls back to the key code with the Shift and Caps Lock states.
        bool sameKey = last.hwnd == msg->hwnd && last.message == msg->message && last.wParam == msg->wParam &&
                       last.lParam == msg->lParam && last.time == msg->time;
        if (sameKey && !Q().lastText.isEmpty()) {
            for (QChar c : Q().lastText)
                if (unsigned char b = qwin_CharToCp1252(c.unicode()); b && (b >= 32 || VkTypes(vk)))
                    chars.push_back(b);
        } else {
            bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
            if (char16_t c = VkToChar(vk, shift, false, caps))
                if (unsigned char b = qwin_CharToCp1252(c))
                    chars.push_back(b);
        }
    }
    if (chars.empty())
        return false;
    auto& q = Q().queue;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Pushed to the front from last to first, so they come out in typing order and before anything
    // already waiting: for "ab", b goes in first and then a ahead of it.
    for (size_t i = chars.size(); i-- > 0;) {
        MSG m = *msg;
        m.message = charMessage;
        m.wParam = chars[i];
        q.push_front(Queued{m, {}});
    }
    return true;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    // A timer with a procedure bypasses the window procedure, and so works without a window.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Setting a window's timer again under the same id restarts it with the new period and procedure
// and drops a tick not yet retrieved. Without a window the given id is ignored and a fresh one is
// made, so the caller must keep the result for KillTimer.
uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT periodMs, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd))
        return 0;
    Timer* t = nullptr;
    if (hwnd) {
        for (auto& x : Q().timers)
            if (x->hwnd == hwnd && x->id == id)
                t = x.get();
    } else {
        id = Q().nextThreadTimer++;
    }
    if (!t) {
        Q().timers.push_back(std::make_unique<Timer>());
        t = Q().timers.back().get();
        t->hwnd = hwnd;
        t->id = id;
        t->qt = std::make_unique<QTimer>();
        t->qt->setTimerType(Qt::PreciseTimer);
        // The timeout only marks the timer; its procedure runs later from DispatchMessage, so it
        // may kill its own timer without destroying a QTimer that is still emitting.
        QObject::connect(t->qt.get(), &QTimer::timeout, [t]() {
            t->due = true;
            WakeWaiter();
        });
    }
    t->proc = proc;
    t->due = false;
    t->qt->start(static_cast<int>(periodMs < 1 ? 1 : periodMs));
    return id;
}

// A tick that is due but not retrieved vanishes with the timer, since it was never in the queue.
bool KillTimer(HWND hwnd, uintptr_t id) {
    auto& ts = Q().timers;
    for (auto it = ts.begin(); it != ts.end(); ++it) {
        if ((*it)->hwnd == hwnd && (*it)->id == id) {
            ts.erase(it);
            return true;
        }
    }
    return false;
}

// Follows the last message removed from the queue; a peek that leaves its message there does not
// change it.
int64_t GetMessageTime() {
    return Q().last.time;
}

POINT GetMessagePos() {
    return Q().last.pt;
}

size_t qwin_QueueLength() {
    return Q().queue.size();
}

// Timers keep running and fall due again at their next timeout; only ticks already pending are
// dropped. Emptying the update regions withdraws the pending paints.
void qwin_ClearQueue() {
    Q().queue.clear();
    for (auto& t : Q().timers)
        t->due = false;
    for (EntryPtr& e : AllEntries())
        e->update = QRegion();
}

// DestroyWindow leaves its widgets to deleteLater; this carries out those deletions now, for every
// object waiting for one.
void qwin_FlushDeletes() {
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
