// The progress dialog (see progress.h).
#include "modeling/ui/msgbox/progress.h"

#include <cmath>

#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winops.h"

namespace {

// Runs a progress dialog that the caller drives from outside: the constructor sizes it and adds
// the controls its mode bits ask for, and the caller then feeds it texts and fractions while its
// work goes on. Texts go to child controls, but the bars are no controls: a setter stores a
// fraction and asks for a repaint of part of the window, and the fill is drawn later, when the
// paint event reaches HandleEvent. Cancel travels the other way, as a flag the caller has to poll.
// The mode is fixed at construction, because height, controls and painting all depend on it.
constexpr uint32_t kTextTitle = 4385;
constexpr uint32_t kTextCancel = 129;
constexpr std::size_t kMaxLine = 255;
constexpr uint32_t kEtchedFrame = 0x2;
// The frame around a bar is the bar area grown by this much.
constexpr int16_t kFrameMargin = 3;

std::string TitleText() {
    return ctl_Text(kTextTitle);
}

// A negative inset moves the edges outwards, so the etched frame lies around the bar and the fill
// does not paint over it.
kelRect Grown(kelRect r) {
    r.Inset(static_cast<int16_t>(-kFrameMargin), static_cast<int16_t>(-kFrameMargin), false);
    return r;
}

// Works from the parameter and a static method because it runs for the base class's constructor,
// before mode_ has a value.
kelRect DialogRect(uint32_t mode) {
    return kelRect(0, 0, PROGRESS_WIDTH,
                   static_cast<int16_t>(PROGRESS_HEIGHT - kelProgressDlgC::ShrinkOf(mode)));
}

// The pixels of a bar of width w filled to a fraction, truncated.
int32_t Pixels(int32_t width, double fraction) {
    // SetBar's change test and Paint both round through this function, so they agree on how far a
    // fill reaches. At a width of 200, 0.506 gives 101.2 and so 101 pixels.
    return static_cast<int32_t>(width * fraction);
}

}  // namespace

kelProgressDlgC::kelProgressDlgC(kelUserObj* parent, uint32_t mode, int32_t helpValue, uint32_t flags)
    : kelDialog(parent, 100, TitleText().c_str(), DialogRect(mode), flags, helpValue, "Progress"),
      mode_(mode) {
    // Build reads mode_, so it can run only after the initialiser list has set it.
    Build();
}

kelProgressDlgC::kelProgressDlgC(uint32_t mode, int32_t helpValue, uint32_t flags)
    : kelProgressDlgC(nullptr, mode, helpValue, flags) {}

kelProgressDlgC::~kelProgressDlgC() = default;

kelRect kelProgressDlgC::Bar1Area() {
    return kelRect(16, 28, 263, 50);
}

kelRect kelProgressDlgC::Bar2Area() {
    return kelRect(16, 84, 263, 105);
}

// The two savings add up: mode 0 loses 55 + 34 = 89 and is 152 - 89 = 63 high, while Cancel alone
// loses 55 and is 97 high. A second line without its bar still keeps the full 55.
int16_t kelProgressDlgC::ShrinkOf(uint32_t mode) {
    int16_t shrink = 0;
    if (!(mode & (PROGRESS_SECOND_BAR | PROGRESS_SECOND_LINE)))
        shrink = 55;
    if (!(mode & PROGRESS_CANCEL))
        shrink = static_cast<int16_t>(shrink + 34);
    return shrink;
}

void kelProgressDlgC::Build() {
    AddControl(new kelTextControl(this, PROGRESS_ID_LINE1, 0, "Label1", kelRect(16, 8, 263, 21)));
    AddControl(new kelBoxControl(this, PROGRESS_ID_FRAME1, kEtchedFrame, Grown(Bar1Area())));
    // The same two-bit test decides the height in ShrinkOf and the position of Cancel below; all
    // three have to change together, or the controls no longer fit the dialog.
    if (mode_ & (PROGRESS_SECOND_BAR | PROGRESS_SECOND_LINE))
        AddControl(new kelTextControl(this, PROGRESS_ID_LINE2, 0, "Label2", kelRect(16, 63, 263, 76)));
    if (mode_ & PROGRESS_SECOND_BAR)
        AddControl(new kelBoxControl(this, PROGRESS_ID_FRAME2, kEtchedFrame, Grown(Bar2Area())));
    if (mode_ & PROGRESS_CANCEL) {
        // Cancel moves up by what the missing second line leaves free.
        const int16_t s = static_cast<int16_t>(mode_ & (PROGRESS_SECOND_BAR | PROGRESS_SECOND_LINE) ? 0 : 55);
        // With s = 55 the button spans 64 to 87 in a dialog 97 high; with s = 0 it spans 119 to
        // 142 in one 152 high.
        AddControl(new kelPushBtnControl(
            this, KEL_ID_CANCEL, 0, ctl_Text(kTextCancel).c_str(),
            kelRect(201, static_cast<int16_t>(119 - s), 276, static_cast<int16_t>(142 - s))));
    }
    CenterOn(nullptr);
}

// The text is cut before it is compared, so two long texts that differ only after character 255
// count as the same and the control is not touched. A nonzero force sends the text even then.
void kelProgressDlgC::SetLabel(int32_t id, std::string* line, const char* text, int16_t force) {
    std::string next = text ? text : "";
    if (next.size() > kMaxLine)
        next.resize(kMaxLine);
    if (!force && next == *line)
        return;
    *line = next;
    SetItemText(id, line->c_str());
}

void kelProgressDlgC::SetLabel1(const char* text, int16_t force) {
    SetLabel(PROGRESS_ID_LINE1, &line1_, text, force);
}

void kelProgressDlgC::SetLabel2(const char* text, int16_t force) {
    SetLabel(PROGRESS_ID_LINE2, &line2_, text, force);
}

// Works on whole pixels, so fractions that differ but truncate to the same count answer false and
// leave *strip unwritten.
bool kelProgressDlgC::RepaintStrip(const kelRect& area, double stored, double fraction, kelRect* strip) {
    const int32_t width = area.Width();
    const int32_t before = Pixels(width, stored);
    const int32_t after = Pixels(width, fraction);
    if (before == after)
        return false;
    // The whole area is the answer for a shrinking bar, since pixels already filled have to be
    // cleared. For growth from 100 to 150 pixels in an area starting at 16, the strip runs from
    // 115 to 165.
    kelRect r = area;
    if (after > before) {
        r.left = static_cast<int16_t>(area.left + before - 1);
        r.right = static_cast<int16_t>(area.left + after - 1);
    }
    if (strip)
        *strip = r;
    return true;
}

void kelProgressDlgC::SetBar(const kelRect& area, double* stored, double fraction) {
    if (!(fraction >= 0.0))
        fraction = 0.0;  // below 0, or not a number
    else if (fraction > 1.0)
        fraction = 1.0;
    kelRect strip;
    // The stored fraction stays at the last one that moved a pixel, so small steps add up instead
    // of getting lost. At a width of 200 and 0.5 stored, 0.502 is still 100 pixels and is dropped;
    // 0.506 is 101 and goes through.
    if (!RepaintStrip(area, *stored, fraction, &strip))
        return;
    *stored = fraction;
    if (strip.right > strip.left)
        win_RedrawRect(GetHwnd(), strip, true);
}

void kelProgressDlgC::SetBar1(double fraction) {
    SetBar(Bar1Area(), &bar1_, fraction);
}

// Without PROGRESS_SECOND_BAR the fraction is still stored and can be read back, but Paint does
// not draw it.
void kelProgressDlgC::SetBar2(double fraction) {
    SetBar(Bar2Area(), &bar2_, fraction);
}

int16_t kelProgressDlgC::LabelWidth(int32_t id) {
    kelRect r;
    if (!GetItemRect(id, &r))
        return 0;
    return static_cast<int16_t>(r.Width());
}

void kelProgressDlgC::SetLabelWidth(int32_t id, int16_t width) {
    kelRect r;
    if (!GetItemRect(id, &r))
        return;
    // Hiding leaves the rectangle as it is; a later positive width sets a new right edge from the
    // same left edge and shows the line again.
    if (width <= 0) {
        HideItem(id);
        return;
    }
    r.right = static_cast<int16_t>(r.left + width);
    SetItemRect(id, r);
    ShowItem(id, true);
}

int16_t kelProgressDlgC::GetLabel1Width() {
    return LabelWidth(PROGRESS_ID_LINE1);
}

int16_t kelProgressDlgC::GetLabel2Width() {
    return LabelWidth(PROGRESS_ID_LINE2);
}

void kelProgressDlgC::SetLabel1Width(int16_t width) {
    SetLabelWidth(PROGRESS_ID_LINE1, width);
}

void kelProgressDlgC::SetLabel2Width(int16_t width) {
    SetLabelWidth(PROGRESS_ID_LINE2, width);
}

void kelProgressDlgC::Paint() {
    // The window procedure made the dialog's context the port for the paint.
    struct Bar {
        kelRect area;
        double fraction;
        Color8 color;
    } bars[] = {{Bar1Area(), bar1_, Color8(0, 0, 255)}, {Bar2Area(), bar2_, Color8(30, 144, 255)}};
    // The second entry is always built but drawn only if the mode has a second bar.
    const int count = (mode_ & PROGRESS_SECOND_BAR) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        const Bar& b = bars[i];
        win2d_SetColor(b.color);
        win2d_FillRect(2, b.area.left, b.area.top,
                       static_cast<int16_t>(b.area.left + Pixels(b.area.Width(), b.fraction)), b.area.bottom,
                       0);
    }
}

void kelProgressDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (!event)
        return;
    if (controlId == KEL_ID_CANCEL && event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED) {
        // Only the flag is set, so the operation goes on until the caller asks IsCancelled.
        cancelled_ = 1;
        event->result = 1;
        return;
    }
    // Events of other controls and groups leave here with their result untouched.
    if (controlId != GetId() || event->group != KEL_GROUP_DIALOG)
        return;
    switch (event->code) {
        case KEL_DLG_INIT:
            // With the buffers empty, the first non-empty text after the start differs from the
            // stored one and reaches the control even with force 0. The bar fractions are kept, so
            // a fill set before the start is painted.
            line1_.clear();
            line2_.clear();
            win_Redraw(GetHwnd(), true);
            event->result = 1;
            break;
        case KEL_DLG_CLOSED:
            win_Redraw(GetHwnd(), true);
            event->result = 1;
            break;
        case KEL_DLG_PAINT:
            // A paint after the run has ended hides the window instead.
            if (!IsOpen())
                Show(0);
            else
                Paint();
            event->result = 1;
            break;
        default:
            break;
    }
}
