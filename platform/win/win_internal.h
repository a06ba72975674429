// Inside the window layer: the registry records shared by its source files.
// Nothing outside platform/win includes this header.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/win/winwindow.h"

// A device context: an image to draw into, and the window it belongs to (null
// for a memory context).
struct HDC__ {
    QImage* image = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<QImage> owned;  // the image of a memory context made by the layer
};

// A font object: the Qt font and the Win32 request it came from.
struct HFONT__ {
    int kind = 6;  // the object type of a font
    QFont font;
    int height = 0;
};

namespace qwin {

struct ClassRec {
    WNDCLASS wc;
    std::string name;
    std::vector<intptr_t> classExtra;
};

struct Entry {
    uint32_t number = 0;
    std::string className;
    std::shared_ptr<ClassRec> cls;
    WNDPROC proc = nullptr;
    QPointer<QWidget> outer;
    QPointer<QWidget> client;
    HWND parent = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    intptr_t id = 0;
    intptr_t userData = 0;
    std::vector<intptr_t> extra;
    bool native = false;
    Qt::FocusPolicy nativeFocus = Qt::NoFocus;
    bool dead = false;
    bool acceptFiles = false;
    HFONT font = nullptr;
    int cursorShape = -1;  // the shape qwin_SetCursor set last (-1 none or a bitmap)
    std::string text;      // the title of a window whose widget keeps no text
    // Painting: the backing image, its context, the update region.
    HDC__ dc;
    QImage image;
    // Drawn over the shown part of the image each time the window is shown,
    // never into the image (qwin_SetOverlay).
    std::function<void(QImage&, const QPoint&)> overlay;
    QRegion update;
    bool erase = false;
    bool redraw = true;
    int64_t invalidSerial = 0;  // orders pending paints, earliest first
    // The client area's screen origin, valid while originEpoch is the
    // layer's geometry epoch.
    QPoint origin;
    uint64_t originEpoch = 0;
    // Where the pointer's own events put the client area, when that differs
    // from what Qt answers for a top-level window (a palette hidden and shown
    // again under a window manager can keep Qt's idea of its place from
    // before), and Qt's answer at that moment: while Qt still gives that
    // answer, the pointer's origin stands.
    QPoint pointerOrigin;
    QPoint qtOriginAtPointer;
    bool pointerOriginKnown = false;
    // The geometry last reported by WM_SIZE and WM_MOVE.
    QSize reportedSize{-1, -1};
    QPoint reportedPos{INT_MIN, INT_MIN};
    // A palette (a frameless tool window) shown on X that the server has not
    // mapped yet: the window manager is framing it (winplace.cpp), and a place
    // Qt learns for it meanwhile can be the new frame's, not the window's.
    bool awaitingMap = false;
};

using EntryPtr = std::shared_ptr<Entry>;

// The live entry of a handle, or null (dead handles and null included).
EntryPtr Find(HWND hwnd);
// The same without sharing ownership, for calls that do not call out (no
// procedure runs while the pointer is used).
Entry* FindRaw(HWND hwnd);
HWND HandleOf(const Entry& e);
// Every live entry, in creation order.
std::vector<EntryPtr> AllEntries();
// Forgets an entry (its widget is already gone or going).
void Forget(uint32_t number);

// Client-area helpers of winpaint.cpp.
void EnsureImage(Entry& e);
void ResizeImage(Entry& e, const QSize& size);
void FillBackground(Entry& e, const QRegion& region);
// Windows with a pending paint; serial orders them.
int64_t NextInvalidSerial();

// The surface widget of a window without a factory (winpaint.cpp).
QWidget* MakeSurface(QWidget* parent, Qt::WindowFlags flags);
bool IsSurface(const QWidget* w);
// Whether the widget is a frame (qwin_MakeFrame), and the layout of a frame
// window's client inside it from WM_NCCALCSIZE (nothing for other windows).
QWidget* MakeFrame(Qt::WindowFlags flags);
bool IsFrame(const QWidget* w);
void LayoutClient(HWND hwnd);

// Widgets moved, resized, shown or hidden somewhere: every cached client
// origin is stale (wingeometry.cpp).
void GeometryChanged();
// The screen position of the client area's top left.
QPoint ClientOrigin(Entry& e);
// A pointer event over the client area at its screen and client points:
// the client's origin is where the event puts it.
void NotePointerOrigin(Entry& e, const QPoint& global, const QPoint& local);

// Sends the size and move messages when the widgets' geometry changed since
// the last report (wingeometry.cpp); without the position, only the size.
void ReportGeometry(HWND hwnd, bool position = true);

// Whether the layer follows the X server's maps of its top-level windows
// (winplace.cpp): on X only, once the watch is installed.
bool WatchesMaps();

// The focus and active window the layer tracks (winregistry.cpp), brought in
// step when Qt moves them; the messages go out only for a real change.
void NoteQtFocus(HWND hwnd);
void NoteQtActive(HWND hwnd);

// The queue (winqueue.cpp): appends input that the event filter took; text is
// what the key press types, which TranslateMessage turns into WM_CHAR.
void QueueInput(const MSG& msg, const QString& text);
// The last queued message, when it is `from` for the window and still waits,
// becomes `to`; false when there is no such message.
bool ReplaceLastQueued(HWND hwnd, UINT from, UINT to);
// Ends a wait of GetMessage when something became due inside Qt's processing.
void WakeWaiter();
// Whether the queue holds anything to take: a message, a paint or a due timer.
bool QueueHoldsWork();
// Whether GetMessage waits in Qt's processing (the program takes from the
// queue next), and whether key or mouse input waits in the queue.
bool QueueWaiting();
bool InputQueued();
// Whether the window has timers (they die with it).
void DropTimersOf(HWND hwnd);

// Key and button state (wininput.cpp): the state as messages are retrieved or
// played, and as the event filter sees input arrive.
void NoteRetrieved(const MSG& msg);
// Above 0 while DefWindowProc hands held-back input to a native control: the
// event filter lets that input (and Qt's propagation of it to parents)
// through. The queue's waits lower it to 0 while they run, since what they
// read is the user's next input, even in a modal loop that a control's own
// handler started (a dialog opened by a push button's click).
extern int gDelivering;
// The character a key press types when no text came with it (US layout).
char16_t VkToChar(int vk, bool shift, bool ctrl, bool caps);
// Whether a virtual key types a character (letters, digits, punctuation,
// space, Return, Tab, Backspace, Escape, the number pad's).
bool VkTypes(int vk);

}  // namespace qwin
