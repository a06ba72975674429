// The tab strip ("SysTabControl32", a QTabBar), the scroll bar ("ScrollBar",
// a QScrollBar) and the trackbar ("msctls_trackbar32", a QSlider) with the
// messages that drive them (see wincontrols.h).
//
// Qt changes a tab strip's tab and a slider's position before it tells
// anyone; the program expects a tab strip to ask first and a scroll bar to
// leave the move to its parent. So a tab change the user makes is reverted, offered
// to the parent as TCN_SELCHANGING and made again only when the parent does
// not refuse it; a scroll bar's line and page requests are undone before the
// parent hears them and sets the position itself.
#include <QAbstractSlider>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <cstring>

#include "platform/win/win_internal.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wincontrols_internal.h"
#include "platform/win/winmessages.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

// Counts a change the program makes, during which no notification goes out.
class QuietScope {
  public:
    // Scopes may nest: each adds one, and notifications resume only when the outermost ends and
    // the count is back at 0. The counter is held by reference, so it must outlive the scope.
    explicit QuietScope(int& counter) : counter_(counter) { ++counter_; }
    ~QuietScope() { --counter_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

  private:
    int& counter_;
};

// ---- tab strip ----

class TabBar : public QTabBar {
  public:
    TabBar(QWidget* parent, HWND hwnd) : QTabBar(parent), hwnd_(hwnd) {
        setDrawBase(true);
        setExpanding(false);
        // The bar is the sender itself, so the connection ends with it and the captured this is
        // not called afterwards.
        QObject::connect(this, &QTabBar::currentChanged, [this](int index) { Changed(index); });
    }

    // Above 0 while TabProc or Changed sets the tab; Changed then tells the parent nothing.
    int quiet = 0;

  private:
    // Runs after Qt has already switched. If tab 0 is shown and the user picks tab 2, the bar goes
    // back to 0 and the parent is asked while TCM_GETCURSEL still answers 0. A nonzero answer
    // leaves it there; otherwise the bar goes to 2 and TCN_SELCHANGE follows, with TCM_GETCURSEL
    // now answering 2.
    void Changed(int index) {
        // The two setCurrentIndex calls below come back through here. The second one is what moves
        // shown_ to the accepted tab, so the next change reverts to the right place.
        if (quiet) {
            shown_ = index;
            return;
        }
        int wanted = index;
        int before = shown_;
        {
            QuietScope q(quiet);
            setCurrentIndex(before);
        }
        NMHDR changing;
        changing.code = TCN_SELCHANGING;
        if (qwin_NotifyParentOf(hwnd_, &changing))
            return;  // refused: the old tab stays
        // The parent's handler may have deleted tabs meanwhile: a wanted index of 2 is dropped
        // when only two tabs are left.
        if (!IsWindow(hwnd_) || wanted >= count())
            return;
        {
            QuietScope q(quiet);
            setCurrentIndex(wanted);
        }
        NMHDR changed;
        changed.code = TCN_SELCHANGE;
        qwin_NotifyParentOf(hwnd_, &changed);
    }

    HWND hwnd_;
    int shown_ = -1;
};

WinWidgets MakeTabBar(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    ww.outer = ww.client = new TabBar(ControlParentWidget(cs), hwnd);
    ww.native = true;
    return ww;
}

// The height of the strip of tabs at the top of the control.
int StripHeight(TabBar* t) {
    // Without a tab, tabRect(0) is an empty rectangle of height 0, so the size hint stands in.
    return t->count() > 0 ? t->tabRect(0).height() : t->sizeHint().height();
}

// Messages that insert, delete or select a tab hold the quiet count, so the parent hears only of
// the user's changes. A window whose widget is not a TabBar gets the default handling for
// everything.
LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* t = dynamic_cast<TabBar*>(qwin_Widget(hwnd));
    if (!t)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Read as a signed 32-bit number, so 0xFFFFFFFF becomes -1 and fails the range check. It is
    // worked out for every message but means a tab only in the TCM_ cases that use it.
    int index = static_cast<int>(static_cast<int32_t>(wParam));
    bool inRange = index >= 0 && index < t->count();
    switch (message) {
        case WM_KEYDOWN: {
            NMTCKEYDOWN k;
            k.hdr.code = TCN_KEYDOWN;
            k.wVKey = static_cast<uint16_t>(wParam);
            qwin_NotifyParentOf(hwnd, &k.hdr);
            // The parent's answer is not used: the key goes on to DefWindowProc either way.
            break;
        }
        case TCM_GETITEMCOUNT:
            return t->count();
        case TCM_GETITEMA: {
            auto* item = reinterpret_cast<TCITEM*>(lParam);
            if (!inRange || !item)
                return 0;
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::string text = qwin_ToCp1252(t->tabText(index));
                // cchTextMax counts the closing null: a buffer of 8 receives "Propert" from
                // "Properties".
                size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::memcpy(item->pszText, text.data(), n);
                item->pszText[n] = 0;
            }
            return 1;
        }
        case TCM_INSERTITEMA: {
            const auto* item = reinterpret_cast<const TCITEM*>(lParam);
            if (!item || index < 0)
                return -1;
            QString text = (item->mask & TCIF_TEXT) ? qwin_FromCp1252(item->pszText) : QString();
            // Qt makes the first tab inserted the current one, which would otherwise reach the
            // parent as a user's choice.
            QuietScope q(t->quiet);
            // An index past the end appends: with 3 tabs, index 10 inserts at 3, and 3 is the
            // answer.
            return t->insertTab(std::min(index, t->count()), text);
        }
        case TCM_DELETEITEM: {
            if (!inRange)
                return 0;
            // Removing the current tab makes Qt select another one; the parent is not asked about
            // that.
            QuietScope q(t->quiet);
            t->removeTab(index);
            return 1;
        }
        case TCM_GETCURSEL:
            return t->currentIndex();
        case TCM_SETCURSEL: {
            if (!inRange)
                return -1;
            // Read before the change, since the answer is the tab that was current, or -1 when
            // there was none.
            int before = t->currentIndex();
            QuietScope q(t->quiet);
            t->setCurrentIndex(index);
            return before;
        }
        case TCM_ADJUSTRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r)
                return 0;
            // The display area lies under the strip inside a two-pixel border.
            int strip = StripHeight(t);
            // A wParam of 0 turns a window rectangle into its display area, anything else does the
            // reverse. With a strip of 24, (0, 0, 200, 100) becomes (2, 24, 198, 98), and the
            // reverse call gives the first rectangle back.
            int sign = wParam ? -1 : 1;
            r->left += sign * 2;
            r->right -= sign * 2;
            r->top += sign * strip;
            r->bottom -= sign * 2;
            return 0;
        }
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- scroll bar and trackbar ----

// The request codes (SB_ and TB_) of Qt's slider actions.
int RequestOf(int action) {
    // Horizontal bars use the same codes, since SB_LINELEFT equals SB_LINEUP and so on. An action
    // without a request gives -1, which Action drops.
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

// The message goes to the parent, with the bar's own handle in lParam so that the parent can tell
// its bars apart. Without a parent nothing is sent.
void SendScroll(HWND hwnd, Qt::Orientation o, int request, int position) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessage(parent, o == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, position),
                reinterpret_cast<LPARAM>(hwnd));
}

// Turns Qt's slider signals into WM_HSCROLL and WM_VSCROLL for both controls. A thumb drag ends
// with SB_THUMBPOSITION and SB_ENDSCROLL from the release signal; any other press ends with
// SB_ENDSCROLL from mouseReleaseEvent.
template <typename Base>
class NativeSlider : public Base {
  public:
    NativeSlider(Qt::Orientation o, QWidget* parent, HWND hwnd, bool movesItself)
        : Base(o, parent), hwnd_(hwnd), movesItself_(movesItself) {
        QObject::connect(this, &QAbstractSlider::actionTriggered, [this](int action) { Action(action); });
        QObject::connect(this, &QAbstractSlider::sliderReleased, [this]() {
            if (quiet)
                return;
            SendScroll(hwnd_, this->orientation(), SB_THUMBPOSITION, this->sliderPosition());
            // This signal comes from within the base class's mouse release, so the flag keeps
            // mouseReleaseEvent from sending a second SB_ENDSCROLL.
            ended_ = true;
            SendScroll(hwnd_, this->orientation(), SB_ENDSCROLL, 0);
        });
    }

    // Above 0 while a message or Action adjusts the slider; the handlers then send no scroll
    // request.
    int quiet = 0;

  protected:
    void mouseReleaseEvent(QMouseEvent* ev) override {
        // Must be cleared before the base call, during which the release signal may set it.
        ended_ = false;
        Base::mouseReleaseEvent(ev);
        // A press on an arrow or beside the thumb ends when the button comes up.
        if (!ended_ && !quiet && IsWindow(hwnd_))
            SendScroll(hwnd_, this->orientation(), SB_ENDSCROLL, 0);
    }

  private:
    // Qt raises this signal when sliderPosition has moved but value has not, and afterwards takes
    // sliderPosition as the value. With value 10 and a page of 10, a page down arrives as position
    // 20, value 10. A trackbar takes 20 at once; a scroll bar goes back to 10 and stays there
    // unless the parent sends SBM_SETPOS.
    void Action(int action) {
        int request = RequestOf(action);
        if (quiet || request < 0)
            return;
        // Kept now, because the scroll bar's branch overwrites the position.
        int wanted = this->sliderPosition();
        if (movesItself_) {
            // A trackbar has moved when its parent hears of it.
            QuietScope q(quiet);
            this->setValue(wanted);
        } else if (action != QAbstractSlider::SliderMove) {
            // A scroll bar leaves line and page moves to its parent.
            QuietScope q(quiet);
            this->setSliderPosition(this->value());
        }
        // Only a thumb drag carries its position. Other requests carry 0, so a trackbar's parent
        // has to ask for the place with TBM_GETPOS.
        bool named = action == QAbstractSlider::SliderMove;
        SendScroll(hwnd_, this->orientation(), request, named ? wanted : 0);
    }

    HWND hwnd_;
    // True for a trackbar, which takes the new value before its parent hears; false for a scroll
    // bar.
    bool movesItself_;
    // Whether the mouse release being handled has already sent SB_ENDSCROLL.
    bool ended_ = false;
};

using ScrollBar = NativeSlider<QScrollBar>;
using Trackbar = NativeSlider<QSlider>;

WinWidgets MakeScrollBar(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    Qt::Orientation o = (cs.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal;
    auto* s = new ScrollBar(o, ControlParentWidget(cs), hwnd, false);
    // Qt's own default maximum is 99; this range holds until SBM_SETRANGE.
    s->setRange(0, 100);
    ww.outer = ww.client = s;
    ww.native = true;
    return ww;
}

WinWidgets MakeTrackbar(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    Qt::Orientation o = (cs.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal;
    auto* s = new Trackbar(o, ControlParentWidget(cs), hwnd, true);
    s->setRange(0, 100);
    if (o == Qt::Vertical) {
        // A vertical trackbar has its minimum at the top.
        s->setInvertedAppearance(true);
        // Keys must follow the turned picture: Up and Page Up now lower the value, which still
        // moves the thumb upward.
        s->setInvertedControls(true);
    }
    // The first match wins, so TBS_NOTICKS overrides the others. On a vertical trackbar Qt reads
    // TicksAbove as left and TicksBelow as right.
    if (cs.style & TBS_NOTICKS)
        s->setTickPosition(QSlider::NoTicks);
    else if (cs.style & TBS_BOTH)
        s->setTickPosition(QSlider::TicksBothSides);
    else if (cs.style & TBS_TOP)
        s->setTickPosition(QSlider::TicksAbove);
    else
        s->setTickPosition(QSlider::TicksBelow);
    ww.outer = ww.client = s;
    ww.native = true;
    return ww;
}

// The setters answer the position from before the change and stay quiet, so a parent can send them
// while handling a scroll message without being sent another.
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = dynamic_cast<ScrollBar*>(qwin_Widget(hwnd));
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case SBM_SETPOS: {
            int before = s->value();
            QuietScope q(s->quiet);
            // Qt clamps to the range: 150 in a range of 0 to 100 becomes 100.
            s->setValue(static_cast<int>(static_cast<int32_t>(wParam)));
            return before;
        }
        case SBM_GETPOS:
            return s->value();
        case SBM_SETRANGE: {
            int before = s->value();
            QuietScope q(s->quiet);
            // A narrower range can move the value too: 80 becomes 50 under 0 to 50, while the
            // answer is still 80.
            s->setRange(static_cast<int>(static_cast<int32_t>(wParam)),
                        static_cast<int>(static_cast<int32_t>(lParam)));
            return before;
        }
        case SBM_GETRANGE:
            // Either pointer may be null, and that end is then left out.
            if (auto* p = reinterpret_cast<int32_t*>(wParam))
                *p = s->minimum();
            if (auto* p = reinterpret_cast<int32_t*>(lParam))
                *p = s->maximum();
            return 1;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = dynamic_cast<Trackbar*>(qwin_Widget(hwnd));
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The signed 32-bit reading keeps negative positions and limits intact.
    int value = static_cast<int>(static_cast<int32_t>(lParam));
    switch (message) {
        case TBM_GETPOS:
            return s->value();
        case TBM_GETRANGEMIN:
            return s->minimum();
        case TBM_GETRANGEMAX:
            return s->maximum();
        case TBM_SETPOS: {
            QuietScope q(s->quiet);
            s->setValue(value);
            return 0;
        }
        case TBM_SETRANGEMIN: {
            QuietScope q(s->quiet);
            // A minimum above the maximum pulls the maximum up with it: 120 on a range of 0 to 100
            // gives 120 to 120, and the value follows.
            s->setMinimum(value);
            return 0;
        }
        case TBM_SETRANGEMAX: {
            QuietScope q(s->quiet);
            // Likewise, a maximum below the minimum pulls the minimum down.
            s->setMaximum(value);
            return 0;
        }
        case TBM_SETPAGESIZE: {
            int before = s->pageStep();
            // No quiet scope here or for the line size: a step changes later moves, not the
            // present value.
            s->setPageStep(value);
            return before;
        }
        case TBM_GETPAGESIZE:
            return s->pageStep();
        case TBM_SETLINESIZE: {
            int before = s->singleStep();
            s->setSingleStep(value);
            return before;
        }
        case TBM_GETLINESIZE:
            return s->singleStep();
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Each procedure casts the widget to the type its maker builds, so the two must stay paired; with
// a mismatch the cast fails and every message falls to DefWindowProc.
void RegisterBarControls() {
    RegisterControlClass("SysTabControl32", TabProc, MakeTabBar);
    RegisterControlClass("ScrollBar", ScrollBarProc, MakeScrollBar);
    RegisterControlClass("msctls_trackbar32", TrackbarProc, MakeTrackbar);
}

}  // namespace qwin
