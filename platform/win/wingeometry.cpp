// Window geometry over Qt widgets (see wingeometry.h).
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "platform/win/win_internal.h"
#include "platform/win/wingeometry.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"

namespace qwin {
namespace {

uint64_t gGeometryEpoch = 1;
bool gScreenOverride = false;
RECT gScreen;
RECT gWork;

RECT FromQRect(const QRect& r) {
    RECT out;
    out.left = r.left();
    out.top = r.top();
    out.right = r.left() + r.width();
    out.bottom = r.top() + r.height();
    return out;
}

// The outer widget's rectangle in screen coordinates.
QRect OuterOnScreen(const Entry& e) {
    QWidget* o = e.outer;
    if (o->isWindow())
        return o->frameGeometry();
    return QRect(o->mapToGlobal(QPoint(0, 0)), o->size());
}

QRect ClientOnScreen(const Entry& e) {
    return QRect(e.client->mapToGlobal(QPoint(0, 0)), e.client->size());
}

// Where the outer widget sits, in the coordinates SetWindowPos uses: the
// parent's client area for child windows, the screen for top-level ones.
QPoint OuterPosition(const Entry& e) {
    QWidget* o = e.outer;
    if (o->isWindow())
        return o->frameGeometry().topLeft();
    QWidget* pc = qwin_Widget(e.parent);
    if (pc)
        return pc->mapFromGlobal(o->mapToGlobal(QPoint(0, 0)));
    return o->pos();
}

int Depth(const Entry& e) {
    int d = 0;
    for (HWND h = e.parent; h; h = GetParent(h))
        ++d;
    return d;
}

// Whether a window lies above another that overlaps it at the same depth, as
// a click would find it: of two siblings the one later in their parent's
// stacking order (a control shown over a larger one, or raised); windows under
// different parents keep the order they were met in, the later above.
bool StackedAbove(const Entry& a, const Entry& b) {
    QWidget* wa = a.outer;
    QWidget* wb = b.outer;
    if (wa == nullptr || wb == nullptr || wa->parentWidget() == nullptr ||
        wa->parentWidget() != wb->parentWidget())
        return true;
    const QObjectList& stack = wa->parentWidget()->children();
    return stack.indexOf(wa) > stack.indexOf(wb);
}

}  // namespace

void GeometryChanged() {
    ++gGeometryEpoch;
}

QPoint ClientOrigin(Entry& e) {
    if (e.originEpoch != gGeometryEpoch) {
        const QPoint qt = e.client->mapToGlobal(QPoint(0, 0));
        // Qt has learnt where the window is once its answer changes.
        if (e.pointerOriginKnown && qt != e.qtOriginAtPointer)
            e.pointerOriginKnown = false;
        e.origin = e.pointerOriginKnown ? e.pointerOrigin : qt;
        e.originEpoch = gGeometryEpoch;
    }
    return e.origin;
}

void NotePointerOrigin(Entry& e, const QPoint& global, const QPoint& local) {
    const QPoint seen = global - local;
    const QPoint qt = e.client->mapToGlobal(QPoint(0, 0));
    e.pointerOriginKnown = seen != qt;
    e.pointerOrigin = seen;
    e.qtOriginAtPointer = qt;
    e.origin = seen;
    e.originEpoch = gGeometryEpoch;
}

void ReportGeometry(HWND hwnd, bool position) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return;
    QSize size = e->client->size();
    if (size != e->reportedSize) {
        QSize before = e->reportedSize;
        e->reportedSize = size;
        // The backing image is not resized here but when it is next drawn into or
        // shown (EnsureImage): a window laid out several times before it paints (the
        // frame and its client while they open) makes one image of its final size,
        // not one of every size on the way.
        // The uncovered part needs painting, or everything for classes that
        // redraw on every size change.
        bool all = before.width() < 0 || (e->cls && (e->cls->wc.style & (CS_HREDRAW | CS_VREDRAW)));
        if (all) {
            InvalidateRect(hwnd, nullptr, true);
        } else {
            QRegion fresh =
                QRegion(QRect(QPoint(0, 0), size)).subtracted(QRegion(QRect(QPoint(0, 0), before)));
            for (const QRect& q : fresh) {
                RECT r{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
                InvalidateRect(hwnd, &r, true);
            }
        }
        WPARAM kind = e->outer->isMinimized()   ? SIZE_MINIMIZED
                      : e->outer->isMaximized() ? SIZE_MAXIMIZED
                                                : SIZE_RESTORED;
        QSize reported = kind == SIZE_MINIMIZED ? QSize(0, 0) : size;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(reported.width(), reported.height()));
        e = Find(hwnd);
        if (!e)
            return;
    }
    if (!position)
        return;
    QPoint pos;
    if (e->client->isWindow()) {
        pos = e->client->mapToGlobal(QPoint(0, 0));
    } else if (QWidget* pc = qwin_Widget(e->parent)) {
        pos = pc->mapFromGlobal(e->client->mapToGlobal(QPoint(0, 0)));
    } else if (e->outer && e->outer->isWindow()) {
        // A top-level window whose client area sits inside its frame widget
        // (the main frame's): screen coordinates, as for any top-level window,
        // so a window manager moving the frame is reported.
        pos = e->client->mapToGlobal(QPoint(0, 0));
    } else {
        pos = e->client->pos();
    }
    if (pos != e->reportedPos) {
        e->reportedPos = pos;
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(pos.x(), pos.y()));
    }
}

}  // namespace qwin

using namespace qwin;

bool GetWindowRect(HWND hwnd, RECT* rect) {
    EntryPtr e = Find(hwnd);
    if (!e || !rect)
        return false;
    *rect = FromQRect(OuterOnScreen(*e));
    return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
    EntryPtr e = Find(hwnd);
    if (!e || !rect)
        return false;
    *rect = RECT{0, 0, e->client->width(), e->client->height()};
    return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
    Entry* e = FindRaw(hwnd);
    if (!e || !point)
        return false;
    QPoint o = ClientOrigin(*e);
    point->x += o.x();
    point->y += o.y();
    return true;
}

bool ScreenToClient(HWND hwnd, POINT* point) {
    Entry* e = FindRaw(hwnd);
    if (!e || !point)
        return false;
    QPoint o = ClientOrigin(*e);
    point->x -= o.x();
    point->y -= o.y();
    return true;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, int count) {
    if ((from && !IsWindow(from)) || (to && !IsWindow(to)) || !points)
        return 0;
    POINT origin{0, 0};
    if (from)
        ClientToScreen(from, &origin);
    POINT target{0, 0};
    if (to)
        ClientToScreen(to, &target);
    int dx = origin.x - target.x;
    int dy = origin.y - target.y;
    for (int i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>((static_cast<uint32_t>(dy & 0xFFFF) << 16) | static_cast<uint32_t>(dx & 0xFFFF));
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    GeometryChanged();
    QPoint pos = OuterPosition(*e);
    QSize size = e->outer->isWindow() ? e->outer->frameGeometry().size() : e->outer->size();
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    wp.x = (flags & SWP_NOMOVE) ? pos.x() : x;
    wp.y = (flags & SWP_NOMOVE) ? pos.y() : y;
    wp.cx = (flags & SWP_NOSIZE) ? size.width() : cx;
    wp.cy = (flags & SWP_NOSIZE) ? size.height() : cy;
    wp.flags = flags;
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    e = Find(hwnd);
    if (!e)
        return false;
    QWidget* o = e->outer;
    if (!(wp.flags & SWP_NOMOVE) && QPoint(wp.x, wp.y) != pos) {
        if (o->isWindow() || !e->parent)
            o->move(wp.x, wp.y);
        else if (QWidget* pc = qwin_Widget(e->parent); pc && o->parentWidget())
            o->move(o->parentWidget()->mapFromGlobal(pc->mapToGlobal(QPoint(wp.x, wp.y))));
        else
            o->move(wp.x, wp.y);
    }
    if (!(wp.flags & SWP_NOSIZE)) {
        QSize frameExtra = o->isWindow() ? o->frameGeometry().size() - o->size() : QSize(0, 0);
        o->resize(std::max(0, wp.cx - frameExtra.width()), std::max(0, wp.cy - frameExtra.height()));
        // A hidden frame hears of its resize only when shown: its client goes in place now.
        LayoutClient(hwnd);
    }
    if (!(wp.flags & SWP_NOZORDER)) {
        if (wp.hwndInsertAfter == HWND_BOTTOM)
            o->lower();
        else if (wp.hwndInsertAfter == HWND_TOP)
            o->raise();
    }
    GeometryChanged();
    if (wp.flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (wp.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (wp.flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    ReportGeometry(hwnd);
    return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    if (!SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return false;
    if (repaint)
        InvalidateRect(hwnd, nullptr, true);
    return true;
}

bool BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND WindowFromPoint(POINT point) {
    QPoint g(point.x, point.y);
    EntryPtr best;
    int bestDepth = -1;
    for (EntryPtr& e : AllEntries()) {
        if (!e->client->isVisible() || !ClientOnScreen(*e).contains(g))
            continue;
        int d = Depth(*e);
        if (d >= bestDepth) {
            best = e;
            bestDepth = d;
        }
    }
    return best ? HandleOf(*best) : nullptr;
}

HWND qwin_ChildFromPoint(HWND parent, POINT point) {
    EntryPtr p = Find(parent);
    if (!p)
        return nullptr;
    if (!QRect(QPoint(0, 0), p->client->size()).contains(QPoint(point.x, point.y)))
        return nullptr;
    QPoint g = p->client->mapToGlobal(QPoint(point.x, point.y));
    EntryPtr best;
    int bestDepth = -1;
    for (EntryPtr& e : AllEntries()) {
        if (!IsChild(parent, HandleOf(*e)) || !e->client->isVisible() || !ClientOnScreen(*e).contains(g))
            continue;
        int d = Depth(*e);
        if (d > bestDepth || (d == bestDepth && StackedAbove(*e, *best))) {
            best = e;
            bestDepth = d;
        }
    }
    return best ? HandleOf(*best) : parent;
}

bool AdjustWindowRectEx(RECT* rect, uint32_t /*style*/, bool /*menu*/, uint32_t /*exStyle*/) {
    return rect != nullptr;
}

void qwin_SetScreenOverride(const RECT* screen, const RECT* work) {
    gScreenOverride = screen && work;
    if (gScreenOverride) {
        gScreen = *screen;
        gWork = *work;
    }
}

static RECT ScreenRect() {
    if (gScreenOverride)
        return gScreen;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return FromQRect(s->geometry());
    return RECT{0, 0, 1024, 768};
}

RECT qwin_WorkArea() {
    if (gScreenOverride)
        return gWork;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return FromQRect(s->availableGeometry());
    return RECT{0, 0, 1024, 768 - 32};
}

int qwin_LogPixelsY() {
    return 96;
}

int GetSystemMetrics(int index) {
    RECT s = ScreenRect();
    RECT w = qwin_WorkArea();
    switch (index) {
        case SM_CXSCREEN:
            return s.right - s.left;
        case SM_CYSCREEN:
            return s.bottom - s.top;
        case SM_CXFULLSCREEN:
            return w.right - w.left;
        case SM_CYFULLSCREEN:
            return w.bottom - w.top - 19;
        case SM_CYCAPTION:
            return 19;
        case SM_CYSMCAPTION:
            return 15;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_SWAPBUTTON:
            return qwin_ButtonsSwapped() ? 1 : 0;
        default:
            return 0;
    }
}
