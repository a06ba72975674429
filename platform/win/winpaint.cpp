// Backing images, device contexts, update regions and the surface widget
// (see winpaint.h).
#include <algorithm>
#include <utility>

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/win/win_internal.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winsurface.h"

namespace qwin {
namespace {

// Counter behind NextInvalidSerial. InvalidateRect takes a new value when a window's update region
// was empty before the call, so later calls that only enlarge a pending region leave the window's
// serial alone.
int64_t gInvalidSerial = 0;

// A window without a class, or whose class sets no background, falls back to white.
QColor BackgroundOf(const Entry& e) {
    if (e.cls && e.cls->wc.hasBackground) {
        COLORREF c = e.cls->wc.background;
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    return QColor(255, 255, 255);
}

// RECT excludes its right and bottom edges while QRect's corner constructor includes them, hence
// the minus one. {10, 20, 30, 50} becomes corners (10, 20) and (29, 49), 20 wide and 30 high;
// ToRect adds the one back.
QRect ToQRect(const RECT& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT ToRect(const QRect& r) {
    RECT out;
    if (r.isEmpty())
        return out;
    out.left = r.left();
    out.top = r.top();
    out.right = r.right() + 1;
    out.bottom = r.bottom() + 1;
    return out;
}

// A window without a widget factory: it shows its backing image and nothing else.
class Surface : public QWidget {
  public:
    Surface(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
        // With these two attributes Qt clears nothing beforehand, so paintEvent has to cover every
        // pixel of the exposed rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::TabFocus);
    }

  protected:
    void paintEvent(QPaintEvent* ev) override {
        QPainter p(this);
        EntryPtr e = Find(qwin_WindowAt(this));
        // The image follows the client's size when it is next shown or drawn into.
        if (e && !e->image.isNull())
            EnsureImage(*e);
        if (e && e->overlay) {
            // A window nothing drew into yet shows the overlay over its background.
            const QRect shown = e->image.isNull() ? ev->rect() : ev->rect() & e->image.rect();
            QImage copy;
            if (e->image.isNull()) {
                copy = QImage(shown.size(), QImage::Format_ARGB32);
                copy.fill(BackgroundOf(*e));
            } else {
                copy = e->image.copy(shown);
            }
            // The copy starts at the exposed rectangle's corner, so the painter is given that
            // corner to translate client coordinates: client point (50, 30) lies at (10, 10) in a
            // copy whose origin is (40, 20).
            e->overlay(copy, shown.topLeft());
            p.drawImage(shown.topLeft(), copy);
            if (!e->image.isNull()) {
                QRegion outside = QRegion(ev->rect()).subtracted(QRegion(e->image.rect()));
                for (const QRect& r : outside)
                    p.fillRect(r, BackgroundOf(*e));
            }
        } else if (e && !e->image.isNull()) {
            p.drawImage(ev->rect(), e->image, ev->rect());
            QRegion outside = QRegion(ev->rect()).subtracted(QRegion(e->image.rect()));
            for (const QRect& r : outside)
                p.fillRect(r, BackgroundOf(*e));
        } else {
            p.fillRect(ev->rect(), e ? BackgroundOf(*e) : QColor(255, 255, 255));
        }
    }
};

// The outer widget of a window with a non-client margin (winsurface.h).
class Frame : public QWidget {
  public:
    explicit Frame(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (HWND h = qwin_HandleOf(this))
            LayoutClient(h);
    }
    void paintEvent(QPaintEvent* ev) override {
        // At least 1x1, because a QPainter cannot open on an empty image.
        QImage frame(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        frame.fill(QColor(0, 0, 0));
        if (HWND h = qwin_HandleOf(this)) {
            HDC dc = qwin_CreateImageDC(&frame);
            // The context names an image local to this event and is deleted right after the call,
            // so a WM_NCPAINT handler must not keep it. What the handler leaves undrawn stays
            // black.
            SendMessage(h, WM_NCPAINT, reinterpret_cast<WPARAM>(dc), 0);
            DeleteDC(dc);
        }
        QPainter p(this);
        p.drawImage(ev->rect(), frame, ev->rect());
    }
};

}  // namespace

// The frame widget of qwin_MakeFrame.
QWidget* MakeFrame(Qt::WindowFlags flags) {
    return new Frame(flags);
}

bool IsFrame(const QWidget* w) {
    return dynamic_cast<const Frame*>(w) != nullptr;
}

// Asks the window's procedure for the client rectangle: WM_NCCALCSIZE receives the whole frame in
// frame coordinates and shrinks it in place. Frame::resizeEvent calls this, so the client follows
// each resize of the frame. Windows without a separate Frame are left alone.
void LayoutClient(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e || !IsFrame(e->outer) || e->client == e->outer)
        return;
    RECT r{0, 0, e->outer->width(), e->outer->height()};
    SendMessage(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r));
    // Looked up again because the procedure may have destroyed the window during the message.
    e = Find(hwnd);
    if (!e)
        return;
    // Margins larger than the frame would give a negative size, so width and height stop at 0.
    e->client->setGeometry(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                           std::max(0, static_cast<int>(r.bottom - r.top)));
    GeometryChanged();
}

int64_t NextInvalidSerial() {
    return ++gInvalidSerial;
}

QWidget* MakeSurface(QWidget* parent, Qt::WindowFlags flags) {
    return new Surface(parent, flags);
}

bool IsSurface(const QWidget* w) {
    return dynamic_cast<const Surface*>(w) != nullptr;
}

// Brings the image to the client's size before use. A missing or empty client counts as 1x1, so
// there is an image to paint on even then.
void EnsureImage(Entry& e) {
    QSize size = e.client ? e.client->size() : QSize();
    if (size.width() < 1 || size.height() < 1)
        size = QSize(1, 1);
    if (e.image.isNull() || e.image.size() != size)
        ResizeImage(e, size);
}

void ResizeImage(Entry& e, const QSize& wanted) {
    QSize size(std::max(1, wanted.width()), std::max(1, wanted.height()));
    if (!e.image.isNull() && e.image.size() == size)
        return;
    QImage next(size, QImage::Format_ARGB32);
    next.fill(BackgroundOf(e));
    if (!e.image.isNull()) {
        QPainter p(&next);
        // Source mode copies the old pixels with their alpha instead of blending them over the
        // background. Going from 200x100 to 300x80 keeps the left 200 columns, fills the 100 new
        // ones with background and drops the bottom 20 rows.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, e.image);
    }
    e.image = std::move(next);
}

void FillBackground(Entry& e, const QRegion& region) {
    EnsureImage(e);
    QPainter p(&e.image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region)
        p.fillRect(r, BackgroundOf(e));
}

}  // namespace qwin

using namespace qwin;

QWidget* qwin_MakeFrame(Qt::WindowFlags flags) {
    return MakeFrame(flags);
}

// Only schedules a repaint; the WM_NCPAINT is sent later, from Frame::paintEvent.
void qwin_RedrawFrame(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (e && IsFrame(e->outer))
        e->outer->update();
}

HDC GetDC(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return nullptr;
    EnsureImage(*e);
    return &e->dc;
}

// Frees nothing, since the context belongs to the window's entry. Any context other than the
// window's own is ignored.
int ReleaseDC(HWND hwnd, HDC dc) {
    EntryPtr e = Find(hwnd);
    if (e && dc == &e->dc)
        e->client->update();
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return nullptr;
    EnsureImage(*e);
    PAINTSTRUCT local;
    PAINTSTRUCT* out = ps ? ps : &local;
    out->hdc = &e->dc;
    // Clipped to the image, which EnsureImage has just matched to the client, since the region may
    // date from when the window was larger.
    out->rcPaint = ToRect(e->update.boundingRect() & e->image.rect());
    out->fErase = e->erase;
    if (e->erase) {
        // Cleared before sending, so a nested BeginPaint from the erase handler does not send
        // WM_ERASEBKGND again. A zero answer leaves fErase true, telling the caller that the
        // background is still to be drawn.
        e->erase = false;
        if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&e->dc), 0))
            out->fErase = false;
    }
    e->update = QRegion();
    return &e->dc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    if (ps && ps->rcPaint.right > ps->rcPaint.left)
        e->client->update(ToQRect(ps->rcPaint));
    else
        e->client->update();
    return true;
}

bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    // The rectangle is clipped to the client area: in a 100x50 client, {80, 40, 120, 60} adds only
    // the 20x10 pixels from (80, 40).
    QRect all(QPoint(0, 0), e->client->size().expandedTo(QSize(1, 1)));
    QRect r = rect ? (ToQRect(*rect) & all) : all;
    if (e->update.isEmpty())
        e->invalidSerial = NextInvalidSerial();
    if (!r.isEmpty())
        e->update += r;
    else if (!rect)
        e->update += all;
    // An erase request sticks: a later call with erase false does not withdraw it. BeginPaint, or
    // a ValidateRect that empties the region, ends it.
    e->erase = e->erase || erase;
    WakeWaiter();
    return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    if (rect)
        e->update -= ToQRect(*rect);
    else
        e->update = QRegion();
    // A partial validation keeps the erase request for what remains. With all of a 100x50 client
    // invalid, validating {0, 0, 100, 20} leaves rows 20 to 49 still to be erased and painted.
    if (e->update.isEmpty())
        e->erase = false;
    return true;
}

bool GetUpdateRect(HWND hwnd, RECT* rect, bool /*erase*/) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    // Bounds can cover more than the region itself: two 10x10 patches in opposite corners of a
    // 100x100 client report the whole client.
    if (rect)
        *rect = ToRect(e->update.boundingRect());
    return !e->update.isEmpty();
}

bool UpdateWindow(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return false;
    // While redraw is off nothing is sent and the region stays pending. The procedure runs on the
    // caller's stack, so the window may be gone on return.
    if (!e->update.isEmpty() && e->redraw)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

QImage* qwin_DCImage(HDC dc) {
    return dc ? dc->image : nullptr;
}

HWND qwin_DCWindow(HDC dc) {
    return dc ? dc->hwnd : nullptr;
}

HDC qwin_CreateImageDC(QImage* image) {
    if (!image)
        return nullptr;
    auto* dc = new HDC__;
    dc->image = image;
    return dc;
}

HDC qwin_CreateOwnedImageDC(int width, int height) {
    if (width < 1 || height < 1)
        return nullptr;
    auto* dc = new HDC__;
    // The context holds the image through a unique_ptr, so DeleteDC frees both, whereas an image
    // passed to qwin_CreateImageDC stays the caller's. The fill is needed because a new QImage has
    // undefined pixels.
    dc->owned = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
    dc->owned->fill(Qt::white);
    dc->image = dc->owned.get();
    return dc;
}

bool DeleteDC(HDC dc) {
    if (!dc || dc->hwnd)
        return false;  // a window's own context is never deleted
    delete dc;
    return true;
}

// Memory contexts have no window and so nothing to refresh.
void qwin_DCChanged(HDC dc, const QRect& rect) {
    if (!dc || !dc->hwnd)
        return;
    if (EntryPtr e = Find(dc->hwnd))
        e->client->update(rect);
}

QImage* qwin_WindowImage(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return nullptr;
    EnsureImage(*e);
    return &e->image;
}

void qwin_SetOverlay(HWND hwnd, std::function<void(QImage& shown, const QPoint& origin)> painter) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return;
    e->overlay = std::move(painter);
    if (e->client)
        e->client->update();
}

void qwin_OverlayChanged(HWND hwnd, const QRect& rect) {
    EntryPtr e = Find(hwnd);
    if (e && e->client && !rect.isEmpty())
        e->client->update(rect);
}

QImage qwin_ShownImage(HWND hwnd) {
    EntryPtr e = Find(hwnd);
    if (!e)
        return QImage();
    EnsureImage(*e);
    // A deep copy, so the overlay cannot reach the backing image. It covers the whole client,
    // hence the origin (0, 0).
    QImage shown = e->image.copy();
    if (e->overlay)
        e->overlay(shown, QPoint(0, 0));
    return shown;
}
