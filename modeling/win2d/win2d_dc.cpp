// Device contexts: the image a context draws into, its drawing state, and the
// contexts of the window layer's windows and memory contexts.
#include "modeling/win2d/win2d_dc.h"

#include <algorithm>
#include <map>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_raster_qt.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// Ties each drawing context to the image it draws into and reports changed areas to the window
// layer. A window or memory handle is looked up in a map that owns its context, made on first use.
// CanDraw must succeed before the pixels are used, since it finds the image that Width, Height and
// Row then work on. After drawing, Changed passes the rectangle on at once, or merges it into one
// shared record while a hold lasts.
std::map<HWND, std::unique_ptr<Win2dDC>>& WindowContexts() {
    static std::map<HWND, std::unique_ptr<Win2dDC>> contexts;
    return contexts;
}

std::map<HDC, std::unique_ptr<Win2dDC>>& MemoryContexts() {
    static std::map<HDC, std::unique_ptr<Win2dDC>> contexts;
    return contexts;
}

// The changes gathered while a hold lasts.
struct HeldChanges {
    int depth = 0;
    Win2dDC* dc = nullptr;
    RECT rect{0, 0, 0, 0};
};

HeldChanges& Held() {
    static HeldChanges held;
    return held;
}

void TellWindow(HWND window, const RECT& rect) {
    if (window != nullptr)
        if (HDC dc = GetDC(window))
            qwin_DCChanged(dc, win2d_QRect(rect));
}

// Clearing dc alone is enough: Changed overwrites the old rectangle whenever no context is held.
void FlushHeld() {
    HeldChanges& held = Held();
    if (held.dc != nullptr)
        TellWindow(held.dc->Window(), held.rect);
    held.dc = nullptr;
}

}  // namespace

Win2dDC::Win2dDC(Win2dImage* target) : surface_(std::make_unique<Surface>()) {
    surface_->handle = target;
}

Win2dDC::Win2dDC(HWND window) : surface_(std::make_unique<Surface>()), window_(window) {}

Win2dDC::Win2dDC(HDC memory) : surface_(std::make_unique<Surface>()), memory_(memory) {}

Win2dDC::~Win2dDC() {
    // Changes still held for this context are dropped unsent; otherwise a later flush would go
    // through a dangling pointer.
    if (Held().dc == this)
        Held().dc = nullptr;
    win2d_raster::EndTextPainter();
    if (win2d_GetCurrentDC() == this)
        win2d_SetCurrentDC(nullptr);
}

bool Win2dDC::CanDraw() {
    // A reference to the stored pointer, so the image found here is the one Width, Height and Row
    // use. It is looked up again at each call.
    QImage*& current_ = surface_->current;
    if (window_ != nullptr)
        current_ = qwin_WindowImage(window_);
    else if (memory_ != nullptr)
        current_ = qwin_DCImage(memory_);
    else if (surface_->handle != nullptr)
        current_ = &win2d_QImage(*surface_->handle);
    else
        current_ = surface_->image;
    if (current_ == nullptr || current_->isNull())
        return false;
    // Every operation of the layer works on 32-bit pixels; an image of another
    // format is converted once, in place, so that its owner keeps the same object.
    const QImage::Format f = current_->format();
    if (f != QImage::Format_ARGB32 && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied)
        *current_ = current_->convertToFormat(QImage::Format_ARGB32);
    return true;
}

int Win2dDC::Width() const {
    return surface_->current != nullptr ? surface_->current->width() : 0;
}

int Win2dDC::Height() const {
    return surface_->current != nullptr ? surface_->current->height() : 0;
}

// Needs an earlier CanDraw that returned true and a y from 0 to Height() - 1; neither is checked.
// The non-const scanLine also detaches the image if its pixels are shared with a copy.
uint32_t* Win2dDC::Row(int y) {
    return reinterpret_cast<uint32_t*>(surface_->current->scanLine(y));
}

Win2dChangeHold::Win2dChangeHold() {
    ++Held().depth;
}

// Holds may nest; only the end of the outermost one sends the gathered change.
Win2dChangeHold::~Win2dChangeHold() {
    if (--Held().depth == 0)
        FlushHeld();
}

void Win2dDC::Changed(const RECT& rect) {
    if (window_ == nullptr || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HeldChanges& held = Held();
    if (held.depth > 0) {
        // The record has room for one context, so a change in another sends the first one's area
        // early.
        if (held.dc != nullptr && held.dc != this)
            FlushHeld();
        if (held.dc == nullptr) {
            held.dc = this;
            held.rect = rect;
        } else {
            // Grows to the box around both areas: (10, 10, 20, 20) and (50, 5, 60, 15) give (10,
            // 5, 60, 20), including untouched pixels between them.
            held.rect.left = std::min(held.rect.left, rect.left);
            held.rect.top = std::min(held.rect.top, rect.top);
            held.rect.right = std::max(held.rect.right, rect.right);
            held.rect.bottom = std::max(held.rect.bottom, rect.bottom);
        }
        return;
    }
    TellWindow(window_, rect);
}

void Win2dDC::ChangedAll() {
    Changed(RECT{0, 0, Width(), Height()});
}

Win2dDC* win2d_WindowDC(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    auto& contexts = WindowContexts();
    const auto it = contexts.find(window);
    if (it != contexts.end())
        return it->second.get();
    // The contexts of windows that went are dropped as new ones are made.
    for (auto dead = contexts.begin(); dead != contexts.end();)
        dead = IsWindow(dead->first) ? std::next(dead) : contexts.erase(dead);
    return contexts.emplace(window, std::make_unique<Win2dDC>(window)).first->second.get();
}

Win2dDC* win2d_ContextOf(HDC dc) {
    if (dc == nullptr)
        return nullptr;
    // Different device contexts of one window lead to the same Win2dDC, and so share its state.
    if (HWND window = qwin_DCWindow(dc))
        return win2d_WindowDC(window);
    auto& contexts = MemoryContexts();
    const auto it = contexts.find(dc);
    if (it != contexts.end())
        return it->second.get();
    return contexts.emplace(dc, std::make_unique<Win2dDC>(dc)).first->second.get();
}

// Memory contexts are not swept as window ones are, so an entry stays until this call, which also
// destroys the Win2dDC that callers may still point to.
void win2d_ForgetDC(HDC dc) {
    MemoryContexts().erase(dc);
}

HDC win2d_HDCOf(const Win2dDC* dc) {
    if (dc == nullptr)
        return nullptr;
    if (dc->Window() != nullptr)
        return GetDC(dc->Window());
    return dc->MemoryDC();
}
