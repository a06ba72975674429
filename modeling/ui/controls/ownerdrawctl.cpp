// The owner-drawn control, its scroll bars, its in-place edit field and the
// edit's delay timer (see ownerdrawctl.h).
#include "modeling/ui/controls/ownerdrawctl.h"

#include <algorithm>
#include <string>

#include "modeling/base/msglog.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/dialog_services.h"
#include "modeling/ui/native/ownerdraw.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"

namespace {

constexpr const char* kSource = "ui\\OwnerDrawCC";
// The help text of the edit field.
constexpr uint32_t kEditHelpText = 4761;
// The text buffer of an edit whose owner names no size.
constexpr int32_t kDefaultTextSize = 512;
// Ids of bars and edit fields are taken from here upwards, far above the ids
// dialogs give their controls.
constexpr int32_t kSubIdBase = 0x7FFF0000;
// The edit field's flags: no border.
constexpr uint32_t kEditFlags = 0x4;
// The 0x2 bit is what kelODSliderControl::HandleEvent tests to tell a vertical bar from a
// horizontal one, so the two flag words must keep differing in it.
constexpr uint32_t kVerticalBarFlags = 0x3;
constexpr uint32_t kHorizontalBarFlags = 0x1;

}  // namespace

// ---- kelOwnerDrawControl ----

kelOwnerDrawControl::kelOwnerDrawControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                         const kelRect& rect)
    : kelControl(dialog, KEL_KIND_OWNERDRAW, id, flags),
      viewWidth_(static_cast<int16_t>(rect.Width())),
      viewHeight_(static_cast<int16_t>(rect.Height())) {
    // Without a dialog the control keeps its view size but gets no window, and the colour and
    // scroll state stay at their defaults.
    if (!dialog)
        return;
    // The window covers the whole view (the window layer makes windows
    // right - left wide) until bars take their room.
    kelRect window(rect.left, rect.top, static_cast<int16_t>(rect.right + 1),
                   static_cast<int16_t>(rect.bottom + 1));
    SetHwnd(win_CreateOwnerDrawWindow(dialog->GetHwnd(), id, window, text, flags));
    if (!GetHwnd())
        return;
    win2d_GetSystemColor(1, &backColor_);
    // Virtual calls made while this constructor runs reach this class's own GetContentSize, which
    // answers false, so no scroll state is computed here even when a subclass has content. A
    // subclass gets its bars from a later UpdateScrollBars(true) or a new size.
    SetViewSize(viewWidth_, viewHeight_);
}

kelOwnerDrawControl::~kelOwnerDrawControl() {
    // Has to precede the deletion of the timer, which EndInPlaceEdit still touches to cancel a
    // scheduled edit. The subclass part is already destroyed at this point, so OnEndEdit resolves
    // to the empty base version.
    EndInPlaceEdit(false);
    delete timer_;
    timer_ = nullptr;
    // The bars and the field stay with the dialog; they no longer scroll or edit this view.
    if (vBar_)
        vBar_->owner_ = nullptr;
    // The bar's destructor and event handler both test owner_, so clearing it keeps them from
    // reaching into this object after it is gone.
    if (hBar_)
        hBar_->owner_ = nullptr;
    if (edit_)
        edit_->owner_ = nullptr;
}

// ---- geometry hooks ----

int16_t kelOwnerDrawControl::OnGetRect(kelRect* rect, int16_t) {
    if (!rect)
        return 0;
    // One past the last pixel, as every rectangle GetRect reports.
    rect->right = static_cast<int16_t>(rect->left + viewWidth_);
    rect->bottom = static_cast<int16_t>(rect->top + viewHeight_);
    return 1;
}

// Works on edges as well as on sizes, because taking 16 off a right edge narrows the rectangle by
// 16. With both bars shown, a 100 by 100 view leaves 84 by 84 for the window.
int16_t kelOwnerDrawControl::ShrinkForBars(int16_t* width, int16_t* height) const {
    int16_t shrunk = 0;
    if (scrollState_ & KEL_OD_VBAR_SHOWN) {
        *width = static_cast<int16_t>(*width - KEL_OD_BAR_SIZE);
        shrunk = 1;
    }
    if (scrollState_ & KEL_OD_HBAR_SHOWN) {
        *height = static_cast<int16_t>(*height - KEL_OD_BAR_SIZE);
        shrunk = 1;
    }
    return shrunk;
}

// SetViewSize comes first because it recomputes the shown bits that ShrinkForBars reads. The whole
// requested rectangle becomes the view size, and the caller's rectangle is then cut down to the
// window's share.
int16_t kelOwnerDrawControl::OnBeforeSetRect(kelRect* rect, int16_t, int16_t) {
    if (!rect || !SetViewSize(static_cast<int16_t>(rect->Width()), static_cast<int16_t>(rect->Height())))
        return 0;
    return ShrinkForBars(&rect->right, &rect->bottom);
}

int16_t kelOwnerDrawControl::OnBeforeSetSize(kelSize* size) {
    if (!size || !SetViewSize(size->width, size->height))
        return 0;
    return ShrinkForBars(&size->width, &size->height);
}

void kelOwnerDrawControl::OnSetRect(const kelRect&, int16_t, int16_t) {
    // The edit is closed before the bars are placed, since applying its text may change the
    // content size that placement depends on.
    EndInPlaceEdit(true);
    // No recompute is asked for, as OnBeforeSetRect has already worked out the scroll state from
    // the new size.
    UpdateScrollBars(false);
}

void kelOwnerDrawControl::OnSetSize(const kelSize&) {
    EndInPlaceEdit(true);
    UpdateScrollBars(false);
}

int16_t kelOwnerDrawControl::OnBeforeMove(kelPoint*, int16_t) {
    return 0;
}

void kelOwnerDrawControl::OnMove(const kelPoint&, int16_t) {}

void kelOwnerDrawControl::OnShow(int16_t shown) {
    struct Bar {
        kelODSliderControl* bar;
        uint32_t shownBit;
        uint16_t position;
    } bars[] = {{vBar_, KEL_OD_VBAR_SHOWN, vScale_.ToBar(vPos_)},
                {hBar_, KEL_OD_HBAR_SHOWN, hScale_.ToBar(hPos_)}};
    for (const Bar& b : bars) {
        if (!b.bar)
            continue;
        const bool barShown = (scrollState_ & b.shownBit) != 0;
        // A bar about to reappear gets its position before it is shown, mapped from the stored
        // content position.
        if (shown && barShown && !b.bar->IsVisible())
            b.bar->SetPos(b.position);
        b.bar->Show(shown && barShown ? 1 : 0);
    }
    if (edit_)
        edit_->Show(shown && editing_ ? 1 : 0);
    // Runs for showing and hiding alike, so an open edit does not survive either change. Its text
    // is applied, not dropped.
    EndInPlaceEdit(true);
}

void kelOwnerDrawControl::OnEnable(int16_t enabled) {
    struct Bar {
        kelODSliderControl* bar;
        uint32_t placeBit;
        uint32_t neededBit;
        uint16_t position;
    } bars[] = {{vBar_, KEL_OD_VSCROLL_NEEDED, KEL_OD_VSCROLL_NEEDED, vScale_.ToBar(vPos_)},
                {hBar_, KEL_OD_HBAR_SHOWN, KEL_OD_HSCROLL_NEEDED, hScale_.ToBar(hPos_)}};
    for (const Bar& b : bars) {
        if (!b.bar)
            continue;
        if (enabled && b.bar->IsVisible() && (scrollState_ & b.placeBit))
            b.bar->SetPos(b.position);
        // A bar that is shown although the content fits stays disabled even when the control
        // itself is enabled.
        b.bar->Enable(enabled && (scrollState_ & b.neededBit) ? 1 : 0);
    }
    if (edit_)
        edit_->Enable(enabled && editing_ ? 1 : 0);
    EndInPlaceEdit(true);
}

// ---- events ----

void kelOwnerDrawControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    if (!event)
        return;
    switch (event->code) {
        case KEL_RAW_MOUSEMOVE:
            OnMouseMove(dialog, event);
            break;
        case KEL_RAW_MOUSEBTN:
            OnMouseButton(dialog, event);
            break;
        case KEL_RAW_KEYDOWN:
            OnKey(dialog, event);
            // Matters for overrides of OnKey that leave the result at 0, since the base version
            // sets it to 1. Codes from KEL_KEY_LEFT through KEL_KEY_DOWN are then marked as taken,
            // while other keys remain untaken.
            if (!event->result && event->key >= KEL_KEY_LEFT && event->key <= KEL_KEY_DOWN)
                event->result = 1;
            break;
        case KEL_RAW_WHEEL:
            OnWheel(dialog, event);
            break;
        case KEL_OWNERDRAW_PAINT:
            OnPaint(dialog, event);
            break;
        default:
            break;
    }
}

void kelOwnerDrawControl::OnPaint(kelDialog*, kelEvent* event) {
    event->result = 1;
}

void kelOwnerDrawControl::OnMouseMove(kelDialog*, kelEvent* event) {
    event->result = 1;
}

void kelOwnerDrawControl::OnMouseButton(kelDialog*, kelEvent* event) {
    event->result = 1;
}

void kelOwnerDrawControl::OnKey(kelDialog*, kelEvent* event) {
    event->result = 1;
}

// Unlike the base mouse and key operations, this leaves the result untouched, so a wheel event is
// not marked as taken unless a subclass does so.
void kelOwnerDrawControl::OnWheel(kelDialog*, kelEvent*) {}

bool kelOwnerDrawControl::GetEditRect(kelRect*) {
    return false;
}

int32_t kelOwnerDrawControl::GetEditTextSize() {
    return 256;
}

// An empty string still counts as text to edit; BeginInPlaceEdit gives up on a null answer only.
// In the base no edit opens anyway, because GetEditRect answers false first.
const char* kelOwnerDrawControl::GetEditText(char* buffer, int32_t size) {
    if (buffer && size > 0)
        buffer[0] = 0;
    return buffer;
}

void kelOwnerDrawControl::OnBeginEdit() {}

int16_t kelOwnerDrawControl::ApplyEditText(const char*) {
    win_Beep(0);
    return 0;
}

void kelOwnerDrawControl::OnEndEdit() {}

bool kelOwnerDrawControl::GetContentSize(kelContentSize*) {
    return false;
}

// ---- view and scrolling ----

bool kelOwnerDrawControl::SetViewSize(int16_t width, int16_t height) {
    // An empty size is ignored but still reported as success, so the size hooks go on and shrink
    // by the bars of the previous state.
    if (width <= 0 || height <= 0)
        return true;
    viewWidth_ = width;
    viewHeight_ = height;
    ComputeScrollNeeds();
    return true;
}

bool kelOwnerDrawControl::ComputeScrollNeeds() {
    kelContentSize content;
    if (!GetContentSize(&content))
        return false;
    // Only the four computed bits are cleared. The mode bits set by subclasses share this word and
    // must survive, and they are read again below.
    scrollState_ &= ~(KEL_OD_VBAR_SHOWN | KEL_OD_VSCROLL_NEEDED | KEL_OD_HBAR_SHOWN | KEL_OD_HSCROLL_NEEDED);
    int32_t w = viewWidth_;
    int32_t h = viewHeight_;
    bool vNeeded = false;
    bool hNeeded = false;
    // One bar can make the other necessary. In a 100 by 100 view, content 90 wide and 110 high
    // needs the vertical bar, which leaves 84 pixels of width, so the horizontal bar is needed
    // too.
    if (content.height > h) {
        vNeeded = true;
        w -= KEL_OD_BAR_SIZE;
    }
    if (content.width > w) {
        hNeeded = true;
        h -= KEL_OD_BAR_SIZE;
        // The reverse case: content 110 wide and 90 high fits in height at first, but the
        // horizontal bar leaves 84 pixels, and 90 no longer fits.
        if (!vNeeded)
            vNeeded = content.height > h;
    }
    if (!(scrollState_ & KEL_OD_NO_VBAR)) {
        if (vNeeded)
            scrollState_ |= KEL_OD_VSCROLL_NEEDED;
        // Needed and shown are separate: without the when-needed mode bit a bar is shown even if
        // nothing scrolls, and UpdateScrollBars then disables it.
        if (vNeeded || !(scrollState_ & KEL_OD_VBAR_WHEN_NEEDED))
            scrollState_ |= KEL_OD_VBAR_SHOWN;
    }
    if (!(scrollState_ & KEL_OD_NO_HBAR)) {
        if (hNeeded)
            scrollState_ |= KEL_OD_HSCROLL_NEEDED;
        if (hNeeded || !(scrollState_ & KEL_OD_HBAR_WHEN_NEEDED))
            scrollState_ |= KEL_OD_HBAR_SHOWN;
    }
    return true;
}

int32_t kelOwnerDrawControl::AllocateSubId() const {
    kelDialog* dialog = GetDialog();
    int32_t id = kSubIdBase;
    // The id is not reserved, merely free at this moment. The new control must be added to the
    // dialog before another id is asked for, or both would get the same one.
    while (dialog && dialog->FindControl(id))
        ++id;
    return id;
}

kelODSliderControl* kelOwnerDrawControl::MakeBar(bool vertical) {
    kelDialog* dialog = GetDialog();
    // The 16 by 16 rectangle is a placeholder; PlaceBar gives the real place. Resetting the
    // placement record afterwards makes PlaceBar treat the bar as fresh and send it everything.
    auto* bar =
        new kelODSliderControl(dialog, AllocateSubId(), vertical ? kVerticalBarFlags : kHorizontalBarFlags,
                               kelRect(0, 0, KEL_OD_BAR_SIZE, KEL_OD_BAR_SIZE), this);
    // Once added, the bar belongs to the dialog. If adding fails it is deleted here; vBar_ and
    // hBar_ do not point at it yet, so its destructor leaves the owner's pointers alone.
    if (!dialog->AddControl(bar)) {
        delete bar;
        return nullptr;
    }
    (vertical ? vPlaced_ : hPlaced_) = BarPlacement{};
    return bar;
}

void kelOwnerDrawControl::PlaceBar(kelODSliderControl* bar, bool vertical, const kelRect& content,
                                   const kelContentSize& size) {
    // The content rectangle's right and bottom are its last pixels, hence the + 1. With content
    // ending at 83, the vertical bar covers 84 to 99, which is 16 pixels.
    kelRect place = vertical ? kelRect(static_cast<int16_t>(content.right + 1), content.top,
                                       static_cast<int16_t>(content.right + KEL_OD_BAR_SIZE), content.bottom)
                             : kelRect(content.left, static_cast<int16_t>(content.bottom + 1), content.right,
                                       static_cast<int16_t>(content.bottom + KEL_OD_BAR_SIZE));
    BarPlacement& placed = vertical ? vPlaced_ : hPlaced_;
    const bool fresh = !placed.valid;
    if (fresh || !(placed.place == place)) {
        bar->SetRect(place, 1, 0);
        placed.place = place;
        placed.valid = true;
    }
    const int32_t extent = vertical ? size.height : size.width;
    const int32_t visible = vertical ? content.Height() : content.Width();
    const int32_t end = extent - visible;
    BarScale& scale = vertical ? vScale_ : hScale_;
    // The last scroll position, not the content's length: content 500 high in an 84 pixel view
    // scrolls to 416. Content that fits gives 0.
    scale.end = std::max<int32_t>(end, 0);
    scale.line = std::max<int32_t>(vertical ? size.vLineStep : size.hLineStep, 0);
    scale.page = vertical ? visible : viewWidth_;
    // A range whose end is not above its start is refused; the old one stays.
    if (end > 0) {
        const auto rangeEnd = static_cast<uint16_t>(std::min<int32_t>(end, KEL_OD_BAR_LIMIT));
        // The remembered value changes only when the bar accepts the range, so a refused range is
        // sent again at the next placement. The line and page steps below work the same way.
        if ((fresh || placed.rangeEnd != rangeEnd) && bar->SetRange(0, rangeEnd))
            placed.rangeEnd = rangeEnd;
    }
    // Steps in bar positions: a mapped bar moves at least one position per step.
    const auto steps = [&scale](int32_t pixels) {
        if (scale.end <= KEL_OD_BAR_LIMIT || pixels <= 0)
            return static_cast<uint32_t>(std::max<int32_t>(pixels, 0));
        // With an end of 100000, a line of 16 pixels becomes 16 * 32767 / 100000 = 5 bar
        // positions, while a line of 2 would come out as 0 and is raised to 1. The 64-bit product
        // avoids overflow for long content.
        return static_cast<uint32_t>(std::max<int64_t>(int64_t{pixels} * KEL_OD_BAR_LIMIT / scale.end, 1));
    };
    const uint32_t line = steps(scale.line);
    const uint32_t page = steps(scale.page);
    if ((fresh || placed.line != line) && bar->SetLineSize(line))
        placed.line = line;
    if ((fresh || placed.page != page) && bar->SetPageSize(page))
        placed.page = page;
    // A reference to the stored position, so pulling it back here changes vPos_ or hPos_ directly.
    // It bypasses SetPosition and therefore neither ends an edit nor repaints.
    int32_t& position = vertical ? vPos_ : hPos_;
    // Content that fits leaves nothing to scroll: the position never goes below 0.
    if (scale.end < position) {
        position = scale.end;
        bar->SetPos(scale.ToBar(position));
    }
}

// Up to the bar's limit positions map one to one. Beyond it they are scaled with rounding: with an
// end of 100000, position 50000 becomes (50000 * 32767 + 50000) / 100000 = 16384.
uint16_t kelOwnerDrawControl::BarScale::ToBar(int32_t position) const {
    position = std::clamp<int32_t>(position, 0, std::max<int32_t>(end, 0));
    if (end <= KEL_OD_BAR_LIMIT)
        return static_cast<uint16_t>(position);
    return static_cast<uint16_t>((int64_t{position} * KEL_OD_BAR_LIMIT + end / 2) / end);
}

// Steps of mapped content start from the stored position because the bar's own is too coarse. With
// an end of 100000, position 50000 shows as 16384 on the bar, which maps back to 50002. The result
// may lie outside the range, as in a line up at 0; SetPosition clamps it.
int32_t kelOwnerDrawControl::PositionOfBarEvent(bool vertical, int16_t code, uint16_t barPosition) const {
    const BarScale& scale = vertical ? vScale_ : hScale_;
    if (scale.end <= KEL_OD_BAR_LIMIT)
        return barPosition;
    const int32_t current = vertical ? vPos_ : hPos_;
    switch (code) {
        case KEL_SLIDER_STEP_LEFTUP:
            return current - scale.line;
        case KEL_SLIDER_STEP_RIGHTDN:
            return current + scale.line;
        case KEL_SLIDER_PAGE_LEFTUP:
            return current - scale.page;
        case KEL_SLIDER_PAGE_RIGHTDN:
            return current + scale.page;
        default:
            return static_cast<int32_t>((int64_t{barPosition} * scale.end + KEL_OD_BAR_LIMIT / 2) /
                                        KEL_OD_BAR_LIMIT);
    }
}

bool kelOwnerDrawControl::UpdateScrollBars(bool recompute) {
    if (recompute && !ComputeScrollNeeds())
        return false;
    kelContentSize size;
    if (!GetContentSize(&size))
        return false;
    kelRect view;
    // GetRect reports edges one past the last pixel, and the two lines below turn them into
    // last-pixel edges. A view 100 wide at left 0 goes from 100 to 99, and a vertical bar then
    // leaves the content ending at 83.
    if (!GetRect(&view, 1))
        return false;
    view.right = static_cast<int16_t>(view.right - 1);
    view.bottom = static_cast<int16_t>(view.bottom - 1);
    // Taken before bars are made or shown, so that a bar created below counts as newly visible and
    // causes the window to be resized.
    const bool vWasVisible = vBar_ && vBar_->IsVisible();
    const bool hWasVisible = hBar_ && hBar_->IsVisible();
    const bool visible = IsVisible() != 0;
    const bool vShown = (scrollState_ & KEL_OD_VBAR_SHOWN) != 0;
    const bool hShown = (scrollState_ & KEL_OD_HBAR_SHOWN) != 0;
    if (GetDialog()) {
        // Bars are made the first time they are to be shown. Later they are hidden and shown
        // again, not deleted. If making one fails the pointer stays null, and the next update
        // tries again.
        if (!vBar_ && vShown)
            vBar_ = MakeBar(true);
        if (!hBar_ && hShown)
            hBar_ = MakeBar(false);
    }
    kelRect content = view;
    if (vShown)
        content.right = static_cast<int16_t>(content.right - KEL_OD_BAR_SIZE);
    if (hShown)
        content.bottom = static_cast<int16_t>(content.bottom - KEL_OD_BAR_SIZE);

    struct Bar {
        kelODSliderControl* bar;
        bool vertical;
        bool shown;
        bool needed;
        int32_t* position;
    } bars[] = {{vBar_, true, vShown, (scrollState_ & KEL_OD_VSCROLL_NEEDED) != 0, &vPos_},
                {hBar_, false, hShown, (scrollState_ & KEL_OD_HSCROLL_NEEDED) != 0, &hPos_}};
    for (const Bar& b : bars) {
        if (!b.bar)
            continue;
        b.bar->Enable(b.needed ? 1 : 0);
        b.bar->Show(b.shown && visible ? 1 : 0);
        // A view without this bar must start at its origin, or content scrolled away earlier could
        // no longer be reached with it.
        if (!b.shown) {
            *b.position = 0;
            b.bar->SetPos(0);
        } else {
            PlaceBar(b.bar, b.vertical, content, size);
        }
    }
    // The window's room changes here when a bar comes or goes. For a plain resize the size hooks
    // have already taken the bars off the window's size.
    if (vShown != vWasVisible || hShown != hWasVisible) {
        win_SetWindowRect(GetHwnd(), content, false);
        Redraw(true);
    }
    return true;
}

int32_t kelOwnerDrawControl::SetPosition(kelODSliderControl* bar, const BarScale& scale, int32_t* stored,
                                         int32_t position) {
    const int32_t previous = *stored;
    // Scrolling is refused while the bar is missing or hidden, so on a hidden control the stored
    // position stays as it is.
    if (!bar || !bar->IsVisible())
        return previous;
    uint16_t low = 0;
    uint16_t high = 0;
    // The content's own end is preferred because the bar's range stops at 32767. The range of the
    // bar serves when no end above 0 is known.
    if (scale.end > 0)
        position = std::clamp<int32_t>(position, 0, scale.end);
    else if (bar->GetRange(&low, &high))
        position = std::clamp<int32_t>(position, low, high);
    *stored = position;
    bar->SetPos(scale.ToBar(position));
    // Closes the edit after the new position is stored, since the field was placed over an item at
    // the old position.
    EndInPlaceEdit(true);
    if (position != previous)
        Redraw(true);
    return previous;
}

int32_t kelOwnerDrawControl::SetVScrollPos(int32_t position) {
    return SetPosition(vBar_, vScale_, &vPos_, position);
}

int32_t kelOwnerDrawControl::SetHScrollPos(int32_t position) {
    return SetPosition(hBar_, hScale_, &hPos_, position);
}

void kelOwnerDrawControl::Redraw(bool erase) {
    win_Redraw(GetHwnd(), erase);
}

void kelOwnerDrawControl::InvalidateRect(const kelRect& rect, bool erase) {
    win_RedrawRect(GetHwnd(), rect, erase);
}

bool kelOwnerDrawControl::GetClientRect(kelRect* rect) const {
    return win_GetClientRect16(GetHwnd(), rect) != 0;
}

// Stores the colour without repainting; it is up to the caller to call Redraw.
Color8 kelOwnerDrawControl::SetBackColor(const Color8& color) {
    Color8 previous = backColor_;
    backColor_ = color;
    return previous;
}

// ---- in-place editing ----

kelIPEditControl* kelOwnerDrawControl::GetEditField(bool* open) const {
    if (open)
        *open = editing_ && edit_;
    return edit_;
}

bool kelOwnerDrawControl::BeginInPlaceEdit(bool delayed) {
    kelDialog* dialog = GetDialog();
    // The field is made at the first request, hidden, and then reused for later edits. As with the
    // bars, the dialog owns it once it is added.
    if (!edit_ && dialog && GetHwnd()) {
        auto* field = new kelIPEditControl(this, AllocateSubId(), kEditFlags, "", kelRect(0, 0, 20, 20));
        if (dialog->AddControl(field)) {
            edit_ = field;
            edit_->SetHelpText(ctl_Text(kEditHelpText).c_str(), 0);
            edit_->Show(0);
        } else {
            delete field;
        }
    }
    if (!edit_)
        return false;
    // True here means scheduled, not opened: rectangle and text are not asked for until the timer
    // calls back with delayed false. A delay of 0 falls through and opens the edit at once.
    if (delayed && editDelay_ != 0) {
        if (!timer_)
            timer_ = new kelIPETimer();
        timer_->SetPeriodTenths(editDelay_);
        timer_->Start(this);
        return true;
    }
    if (editing_) {
        LOGGER_Warning("DUPLICATE BeginInPlaceEdit()", kSource, 886);
        return false;
    }
    int32_t size = GetEditTextSize();
    if (size < 1)
        size = kDefaultTextSize;
    kelRect rect;
    // The checks that can fail come before the editing state or the dialog is touched, so a
    // failure needs no undoing.
    if (!GetEditRect(&rect))
        return false;
    // One byte more than the size passed on leaves room for a terminating zero even if the
    // subclass fills the whole size.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    if (!GetEditText(text.data(), size))
        return false;
    // Set before the field is shown and focused, because EndInPlaceEdit does nothing while it is
    // 0, and a loss of focus could then not close the edit.
    editing_ = 1;
    edit_->Show(1);
    edit_->SetRect(rect, 0, 0);
    edit_->SetZOrder(0);
    edit_->SetTextLimit(size);
    edit_->SetText(text.c_str());
    edit_->SetFocus(1);
    edit_->SelectAll();
    if (dialog) {
        // Remembers the dialog's setting for EndInPlaceEdit to restore; -1 stands for nothing
        // saved.
        savedAllowCollapse_ = dialog->AllowsCollapse() ? 1 : 0;
        dialog->SetAllowCollapse(false);
        LOGGER_Info("SetAllowCollapse (FALSE)", kSource, 920);
    }
    // Called last, so an override finds the field already placed, filled and focused.
    OnBeginEdit();
    return true;
}

int16_t kelOwnerDrawControl::EndInPlaceEdit(bool apply) {
    // Done before the test for an open edit, so that a merely scheduled one is cancelled too.
    if (timer_ && timer_->IsEnabled())
        timer_->Disable();
    if (!edit_ || !editing_)
        return 0;
    // Cleared before anything else happens. Hiding the field below can take its focus away, and
    // the resulting call of EndInPlaceEdit(true) must return at once; otherwise text dropped with
    // Escape would be applied after all.
    editing_ = 0;
    kelDialog* dialog = GetDialog();
    if (savedAllowCollapse_ == -1) {
        LOGGER_Warning("-1 == _SaveDlgAllowCollapse in EndInPlaceEdit()", kSource, 959);
    } else if (dialog) {
        dialog->SetAllowCollapse(savedAllowCollapse_ != 0);
        savedAllowCollapse_ = -1;
        LOGGER_Info("SetAllowCollapse (_SaveDlgAllowCollapse)", kSource, 965);
    } else {
        LOGGER_Warning("NIL == GetParentDlg()", kSource, 969);
    }
    int16_t result = 0;
    if (apply) {
        int32_t size = GetEditTextSize();
        if (size <= 0)
            size = kDefaultTextSize;
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        if (edit_->GetHwnd()) {
            // The length parameter is 16 bits wide, so a size of 40000 is cut to 32767 instead of
            // turning negative in the cast.
            edit_->GetText(text.data(), static_cast<int16_t>(std::min<int32_t>(size + 1, 0x7FFF)));
            // Cuts the string at its first zero, dropping the unused rest of the buffer.
            text.resize(std::char_traits<char>::length(text.c_str()));
            result = ApplyEditText(text.c_str());
            // New text may change the content's size, hence the full recompute. Bars are moved
            // directly on this path, not through SetPosition, so it does not come back here.
            UpdateScrollBars(true);
        }
    }
    edit_->Show(0);
    OnEndEdit();
    Redraw(true);
    return result;
}

// ---- kelODSliderControl ----

kelODSliderControl::kelODSliderControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                                       kelOwnerDrawControl* owner)
    : kelSliderControl(dialog, id, flags, rect), owner_(owner) {}

// The dialog may delete the bar before the control. Clearing the owner's pointer lets the owner
// skip the bar afterwards, or make a new one at the next UpdateScrollBars.
kelODSliderControl::~kelODSliderControl() {
    if (!owner_)
        return;
    if (owner_->vBar_ == this)
        owner_->vBar_ = nullptr;
    if (owner_->hBar_ == this)
        owner_->hBar_ = nullptr;
}

void kelODSliderControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event)
        return;
    // A bar whose owner is gone no longer scrolls anything, but its events are still marked as
    // taken below.
    if (owner_ && event->group == KEL_GROUP_SLIDER && event->code >= KEL_SLIDER_VALCHANGE &&
        event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        const bool vertical = TestFlags(0x2) != 0;
        const int32_t position =
            owner_->PositionOfBarEvent(vertical, event->code, static_cast<kelEventSlider*>(event)->position);
        // The position passes through SetPosition, which clamps it, moves the bar, ends an open
        // edit and repaints.
        if (vertical)
            owner_->SetVScrollPos(position);
        else
            owner_->SetHScrollPos(position);
    }
    event->result = 1;
}

// ---- kelIPEditControl ----

kelIPEditControl::kelIPEditControl(kelOwnerDrawControl* owner, int32_t id, uint32_t flags, const char* text,
                                   const kelRect& rect)
    : kelEditControl(static_cast<kelControl*>(owner), id, flags, text, rect), owner_(owner) {}

// Resetting editing_ as well keeps the owner from believing an edit is open without a field. The
// text is not applied and OnEndEdit is not called on this path.
kelIPEditControl::~kelIPEditControl() {
    if (owner_ && owner_->edit_ == this) {
        owner_->edit_ = nullptr;
        owner_->editing_ = 0;
    }
}

void kelIPEditControl::HandleEvent(kelDialog* dialog, kelEvent* event) {
    if (!event)
        return;
    DialogServices& services = dlg_Services();
    switch (event->code) {
        case KEL_RAW_MOUSEBTN:
            services.HideToolTip(false);
            event->result = 1;
            break;
        case KEL_EDIT_SETFOCUS:
            event->result = 1;
            break;
        case KEL_RAW_KEYDOWN:
            services.HideToolTip(false);
            // Keys pressed, not characters typed: the character 5 (Control+E)
            // is no Escape.
            if (event->flags & KEL_FLAG_CHARACTER)
                break;
            if (event->key == KEL_KEY_ESCAPE) {
                if (owner_)
                    owner_->EndInPlaceEdit(false);
                event->result = 1;
            } else if (event->key == KEL_KEY_RETURN) {
                if (owner_)
                    owner_->EndInPlaceEdit(true);
                event->result = 1;
            }
            break;
        case KEL_EDIT_KILLFOCUS:
            // Also arrives when Escape or Enter has just closed the edit and hidden the field;
            // editing_ is 0 by then, so nothing is applied a second time.
            if (owner_)
                owner_->EndInPlaceEdit(true);
            event->result = 1;
            break;
        case KEL_DLG_INIT:
            services.HideToolTip(false);
            event->result = 1;
            break;
        case KEL_EDIT_TEXTCHANGE:
            services.HideToolTip(false);
            // The result is left for the owner to decide. The base HandleEvent ignores this code,
            // so a subclass that wants to follow the typing must override it.
            if (owner_)
                owner_->HandleEvent(dialog, event);
            break;
        default:
            break;
    }
}

// ---- kelIPETimer ----

kelIPETimer::kelIPETimer() : kelTimer(nullptr, 0) {
    // One firing opens one edit; a repeating timer would keep calling BeginInPlaceEdit while the
    // edit is open.
    SetOneShot(true);
}

int32_t kelIPETimer::Notify(int32_t mode) {
    // Calls with delayed false, so the edit opens now and is not scheduled again.
    if (mode == kFired && owner_)
        owner_->BeginInPlaceEdit(false);
    return 0;
}

void kelIPETimer::Start(kelOwnerDrawControl* control) {
    if (!control)
        return;
    // Set before enabling, since Notify does nothing without an owner. The pointer stays valid
    // because the control deletes this timer in its destructor.
    owner_ = control;
    Enable(true);
}
