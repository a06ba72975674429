// Scroll bars of windows (see winscroll.h).
#include "platform/win/winscroll.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QWidget>

#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// Puts Qt scroll bars around a window's surface and turns what the user does with them into posted
// scroll messages. qwin_ScrollFrame names the bars it makes, and the other functions find them
// again by those names under the window's outer widget, so no separate table of bars is kept.
// Range, position and enabled state live in the QScrollBar itself.
constexpr const char* kHorizontal = "qwin_hscroll";
constexpr const char* kVertical = "qwin_vscroll";

QScrollBar* Bar(HWND hwnd, int bar) {
    QWidget* outer = qwin_OuterWidget(hwnd);
    if (!outer)
        return nullptr;
    // Any value but SB_HORZ selects the vertical bar, so SB_BOTH must be split up before calling
    // this.
    return outer->findChild<QScrollBar*>(bar == SB_HORZ ? kHorizontal : kVertical);
}

// What the user did with a bar, as the window hears it.
void Connect(QScrollBar* bar, HWND hwnd, UINT message) {
    // Qt emits actionTriggered after moving sliderPosition but before value follows. With value 10
    // and a single step of 1, sliderPosition is 11 here; setting it back to 10 leaves value
    // unchanged.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, hwnd, message](int action) {
        int code = -1;
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = SB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = SB_BOTTOM;
                break;
            case QAbstractSlider::SliderMove:
                // Returns without the reset below, so the thumb follows the drag.
                PostMessage(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, bar->sliderPosition()), 0);
                return;
            default:
                return;
        }
        // The thumb stays until the program moves it.
        bar->setSliderPosition(bar->value());
        PostMessage(hwnd, message, MAKEWPARAM(code, 0), 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, hwnd, message] {
        // Read before the reset, so the message carries the position at release.
        const int position = bar->sliderPosition();
        bar->setSliderPosition(bar->value());
        PostMessage(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
        PostMessage(hwnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
}

}  // namespace

QWidget* qwin_ScrollFrame(QWidget* surface, HWND hwnd, uint32_t style) {
    if (!(style & (WS_HSCROLL | WS_VSCROLL)))
        return surface;
    auto* frame = new QWidget;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The layout makes the surface a child of frame, so deleting the frame deletes surface and
    // bars.
    grid->addWidget(surface, 0, 0);
    if (style & WS_VSCROLL) {
        auto* bar = new QScrollBar(Qt::Vertical, frame);
        bar->setObjectName(kVertical);
        // Clicking the bar must not take keyboard focus from the window.
        bar->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(bar, 0, 1);
        Connect(bar, hwnd, WM_VSCROLL);
    }
    if (style & WS_HSCROLL) {
        auto* bar = new QScrollBar(Qt::Horizontal, frame);
        bar->setObjectName(kHorizontal);
        bar->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(bar, 1, 0);
        Connect(bar, hwnd, WM_HSCROLL);
    }
    return frame;
}

bool SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool) {
    QScrollBar* b = Bar(hwnd, bar);
    if (!b)
        return false;
    // Qt clamps the current value into the new range: 80 becomes 50 under 0 to 50.
    b->setRange(minimum, maximum);
    return true;
}

int SetScrollPos(HWND hwnd, int bar, int position, bool) {
    QScrollBar* b = Bar(hwnd, bar);
    if (!b)
        return 0;
    const int previous = b->value();
    // setValue clamps to the range and does not emit actionTriggered, so the program's own moves
    // post no message.
    b->setValue(position);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    QScrollBar* b = Bar(hwnd, bar);
    return b ? b->value() : 0;
}

bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    bool any = false;
    for (int which : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && static_cast<int>(bar) != which)
            continue;
        if (QScrollBar* b = Bar(hwnd, which)) {
            b->setEnabled(arrows == ESB_ENABLE_BOTH);
            // One bar found is enough: SB_BOTH on a window with only a vertical bar answers true.
            any = true;
        }
    }
    return any;
}

bool qwin_ScrollBarEnabled(HWND hwnd, int bar) {
    QScrollBar* b = Bar(hwnd, bar);
    // Also false while a parent widget is disabled, whatever EnableScrollBar set.
    return b && b->isEnabled();
}
