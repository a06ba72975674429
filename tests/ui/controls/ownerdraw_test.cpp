// The owner-drawn view in a real dialog: which scroll bars its content needs,
// the bars placed outside its window and scrolling it, unique ids for the
// bars of several views, in-place editing at once and after its delay (a
// resize cancels it), Escape against Enter, and its painting compared with
// the same drawing made straight into an image.
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <QtTest/QTest>

#include "modeling/base/txt.h"
#include "modeling/ui/controls/ownerdrawctl.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winclock.h"
#include "platform/win/wincontrols.h"
#include "tests/support/log_capture.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Draws a grid of 20-pixel cells on the current port.
void DrawGrid(int16_t width, int16_t height) {
    // The white fill comes first and covers the whole area, so no earlier pixels remain under the
    // lines and two drawings of the same size can be compared pixel by pixel.
    win2d_SetColor(Color8(255, 255, 255));
    win2d_FillRect(2, 0, 0, width, height, 0);
    win2d_SetPenStyle(1, 1, 1);
    win2d_SetColor(Color8(0, 0, 255));
    // For a width of 160 the lines fall at x = 0, 20, ... 140. The cast is needed because adding
    // 20 to an int16_t yields an int.
    for (int16_t x = 0; x < width; x = static_cast<int16_t>(x + 20))
        win2d_DrawLine(x, 0, x, static_cast<int16_t>(height - 1));
    // The red lines are drawn after the blue ones, so a crossing such as (40, 40) ends up red.
    // Swapping the two loops would change those pixels.
    win2d_SetColor(Color8(255, 0, 0));
    for (int16_t y = 0; y < height; y = static_cast<int16_t>(y + 20))
        win2d_DrawLine(0, y, static_cast<int16_t>(width - 1), y);
}

// A view with a content size set by the test, painting a grid and editing
// one cell.
class GridView : public kelOwnerDrawControl {
  public:
    // The dialog may be null: the first test builds views without one and checks only their scroll
    // bar arithmetic.
    GridView(kelDialog* dialog, int32_t id, const kelRect& rect)
        : kelOwnerDrawControl(dialog, id, 0, "", rect) {}
    // Returning false means that the view has no content to scroll, and the caller's size is left
    // untouched.
    bool GetContentSize(kelContentSize* size) override {
        if (!hasContent)
            return false;
        *size = content;
        return true;
    }
    void OnPaint(kelDialog*, kelEvent* event) override {
        // Counted so that tests can tell whether a call led to a repaint.
        ++paints;
        kelRect client;
        GetClientRect(&client);
        // The client rectangle's right and bottom are passed as width and height. The painting
        // test relies on this when it draws the 160 by 100 view with DrawGrid(160, 100).
        DrawGrid(client.right, client.bottom);
        event->result = 1;
    }
    bool GetEditRect(kelRect* rect) override {
        *rect = kelRect(20, 20, 99, 39);
        return true;
    }
    // The copy is bounded by the caller's buffer size, and the text comes from the cell as it
    // stands when the edit begins.
    const char* GetEditText(char* buffer, int32_t size) override {
        STR_CopyN(buffer, cell.c_str(), static_cast<std::size_t>(size));
        return buffer;
    }
    // The text is only recorded and the cell is not changed, so the next edit starts with the old
    // cell text again. The focus test below depends on that.
    int16_t ApplyEditText(const char* text) override {
        applied.emplace_back(text);
        return 1;
    }
    bool hasContent = true;
    kelContentSize content;
    int paints = 0;
    std::string cell = "abc";
    std::vector<std::string> applied;
};

class OwnerDrawTest : public ControlsFixture {
  protected:
    void TearDown() override {
        // PollAt leaves the clock at a fixed time, so it is set live again before the base class
        // tears down and before another test runs.
        qwin_ClockLive();
        ControlsFixture::TearDown();
    }
    // Gives null when the view has no edit field yet, or when the field's widget is not a
    // QLineEdit, so callers assert the result before using it.
    static QLineEdit* EditWidget(GridView* view) {
        kelIPEditControl* field = view->GetEditField(nullptr);
        return field ? qobject_cast<QLineEdit*>(qwin_Widget(field->GetHwnd())) : nullptr;
    }
    static bool Open(GridView* view) {
        // Starts as false, so a view that leaves the flag alone counts as not open.
        bool open = false;
        view->GetEditField(&open);
        return open;
    }
    // Sets the clock to a chosen time and then polls the timers once, so delays can be tested to
    // the millisecond without waiting. The order matters: polling first would still see the old
    // time.
    void PollAt(int64_t ms) {
        qwin_ClockFollow(ms);
        gTimerMgr.Poll();
    }
};

TEST_F(OwnerDrawTest, ContentDecidesWhichBarsAreNeededAndShown) {
    constexpr uint32_t kBoth = KEL_OD_VBAR_WHEN_NEEDED | KEL_OD_HBAR_WHEN_NEEDED;
    constexpr uint32_t kV = KEL_OD_VSCROLL_NEEDED | KEL_OD_VBAR_SHOWN;
    constexpr uint32_t kH = KEL_OD_HSCROLL_NEEDED | KEL_OD_HBAR_SHOWN;
    // Each case is measured against a view of 200 by 400 pixels, and a bar takes 16 of them. With
    // 190 by 500, the height needs a vertical bar, which leaves 184 columns, too few for 190, so
    // the horizontal bar is needed as well. With 300 by 300 the horizontal bar leaves 384 rows,
    // which is enough.
    struct Case {
        const char* name;
        int16_t width, height;
        uint32_t mode;
        uint32_t computed;
    } cases[] = {
        {"both needed", 300, 500, kBoth, kV | kH},
        {"fits, bars always shown", 190, 390, 0, KEL_OD_VBAR_SHOWN | KEL_OD_HBAR_SHOWN},
        {"fits, bars when needed", 195, 395, kBoth, 0},
        {"the vertical bar makes the width too small", 190, 500, kBoth, kV | kH},
        {"the horizontal bar makes the height too small", 300, 390, kBoth, kV | kH},
        {"only horizontal", 300, 300, kBoth, kH},
        {"never vertical", 300, 500, kBoth | KEL_OD_NO_VBAR, kH},
        {"never horizontal", 300, 500, kBoth | KEL_OD_NO_HBAR, kV},
    };
    // These four bits are the result of the computation. The remaining bits are the caller's mode
    // and must come through unchanged, which the two masked comparisons check separately.
    constexpr uint32_t kComputed =
        KEL_OD_VBAR_SHOWN | KEL_OD_VSCROLL_NEEDED | KEL_OD_HBAR_SHOWN | KEL_OD_HSCROLL_NEEDED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridView view(nullptr, 1, kelRect(0, 0, 199, 399));
        view.GetScrollState() = c.mode;
        view.content = kelContentSize{c.width, c.height, 10, 10};
        EXPECT_TRUE(view.ComputeScrollNeeds());
        EXPECT_EQ(view.GetScrollState() & kComputed, c.computed);
        EXPECT_EQ(view.GetScrollState() & ~kComputed, c.mode) << "the mode bits stay";
    }
    GridView empty(nullptr, 1, kelRect(0, 0, 199, 399));
    empty.hasContent = false;
    // One result bit is set beforehand, so that a computation which cleared the state despite
    // having no content would be noticed.
    empty.GetScrollState() = KEL_OD_VBAR_SHOWN;
    EXPECT_FALSE(empty.ComputeScrollNeeds());
    EXPECT_EQ(empty.GetScrollState(), KEL_OD_VBAR_SHOWN) << "kept without content";
    EXPECT_TRUE(empty.SetViewSize(0, 50));
    // The rectangle's edges are inclusive, so 0 to 199 gives 200.
    EXPECT_EQ(empty.GetViewWidth(), 200) << "a size of 0 changes nothing";
}

TEST_F(OwnerDrawTest, BarsSitOutsideTheWindowAndScrollIt) {
    auto* view = Add<GridView>(1, kelRect(10, 10, 209, 409));
    view->GetScrollState() = KEL_OD_VBAR_WHEN_NEEDED | KEL_OD_HBAR_WHEN_NEEDED;
    // The last two numbers are the line steps: 10 for the vertical bar and 12 for the horizontal
    // one, as the single steps further down show.
    view->content = kelContentSize{300, 484, 10, 12};
    ASSERT_TRUE(view->UpdateScrollBars(true));
    kelODSliderControl* vBar = view->GetVScrollBar();
    kelODSliderControl* hBar = view->GetHScrollBar();
    ASSERT_TRUE(vBar && hBar);
    // Content of 300 by 484 exceeds the 200 by 400 view both ways, so both bars appear and the
    // window shrinks by 16 each way, to 184 by 384.
    RECT window = ClientRectOf(view->GetHwnd());
    EXPECT_EQ(window.right - window.left, 184);
    EXPECT_EQ(window.bottom - window.top, 384);
    // The bar begins where the shrunken window ends, 10 + 184 = 194, and stops at 394, where the
    // horizontal bar starts, so the two do not overlap.
    RECT v = ClientRectOf(vBar->GetHwnd());
    EXPECT_EQ(v.left, 194);
    EXPECT_EQ(v.right, 210);
    EXPECT_EQ(v.top, 10);
    EXPECT_EQ(v.bottom, 394);
    RECT h = ClientRectOf(hBar->GetHwnd());
    EXPECT_EQ(h.top, 394);
    EXPECT_EQ(h.bottom, 410);
    kelRect whole;
    ASSERT_TRUE(dialog_->GetItemRect(1, &whole));
    EXPECT_EQ(whole, kelRect(10, 10, 209, 409)) << "the control's rectangle is the whole view";
    uint16_t low = 0, high = 0;
    ASSERT_TRUE(vBar->GetRange(&low, &high));
    EXPECT_EQ(high, 100) << "484 - 384";
    ASSERT_TRUE(hBar->GetRange(&low, &high));
    EXPECT_EQ(high, 116) << "300 - 184";

    // The position is clamped into the range; an unchanged one does not repaint.
    int paints = view->paints;
    // The setter returns the previous position, not the new one, so the clamped value has to be
    // read back separately.
    EXPECT_EQ(view->SetVScrollPos(10000), 0);
    EXPECT_EQ(view->GetVScrollPos(), 100);
    EXPECT_GT(view->paints, paints);
    paints = view->paints;
    EXPECT_EQ(view->SetVScrollPos(100), 100);
    EXPECT_EQ(view->paints, paints);
    EXPECT_EQ(view->SetVScrollPos(-5), 100);
    EXPECT_EQ(view->GetVScrollPos(), 0);

    // The user steps the bar.
    SendMessage(dialog_->GetHwnd(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(vBar->GetHwnd()));
    EXPECT_EQ(view->GetVScrollPos(), 10);
    SendMessage(dialog_->GetHwnd(), WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hBar->GetHwnd()));
    EXPECT_EQ(view->GetHScrollPos(), 12);

    // Content that shrinks pulls the position back into the new range.
    view->content = kelContentSize{300, 434, 10, 12};
    // The position is moved to 100 before the update so that there is something to pull back. The
    // new range ends at 434 - 384 = 50.
    view->SetVScrollPos(100);
    view->UpdateScrollBars(true);
    EXPECT_EQ(view->GetVScrollPos(), 50);
    // Once the content fits, no position stays.
    view->content = kelContentSize{100, 100, 10, 12};
    view->UpdateScrollBars(true);
    EXPECT_EQ(view->GetVScrollPos(), 0);
    // The bar is hidden but its window still exists, so the pointer taken earlier can still be
    // used here.
    EXPECT_FALSE(IsWindowVisible(vBar->GetHwnd()));
    window = ClientRectOf(view->GetHwnd());
    EXPECT_EQ(window.right - window.left, 200) << "the window takes the bars' room back";
    EXPECT_EQ(window.bottom - window.top, 400);
}

TEST_F(OwnerDrawTest, BarsOfTwoViewsHaveIdsOfTheirOwn) {
    auto* first = Add<GridView>(1, kelRect(10, 10, 109, 109));
    auto* second = Add<GridView>(2, kelRect(120, 10, 219, 109));
    for (GridView* v : {first, second}) {
        // Content of 500 by 500 in views of 100 by 100 makes each view need both of its bars.
        v->content = kelContentSize{500, 500, 10, 10};
        ASSERT_TRUE(v->UpdateScrollBars(true));
        ASSERT_TRUE(v->GetVScrollBar() && v->GetHScrollBar());
    }
    std::set<int32_t> ids;
    for (GridView* v : {first, second}) {
        for (kelODSliderControl* bar : {v->GetVScrollBar(), v->GetHScrollBar()}) {
            ids.insert(bar->GetId());
            // Controls are looked up in the dialog by id. If two bars shared one, the lookup could
            // return the other view's bar and the owner check would fail.
            auto* found = dynamic_cast<kelODSliderControl*>(dialog_->FindControl(bar->GetId()));
            ASSERT_TRUE(found);
            EXPECT_EQ(found->GetOwner(), v) << "the id finds this view's bar";
        }
    }
    EXPECT_EQ(ids.size(), 4u);
    first->BeginInPlaceEdit(false);
    second->BeginInPlaceEdit(false);
    EXPECT_NE(first->GetEditField(nullptr)->GetId(), second->GetEditField(nullptr)->GetId());
    EXPECT_EQ(ids.count(first->GetEditField(nullptr)->GetId()), 0u);
}

TEST_F(OwnerDrawTest, EscapeDropsTheEditAndEnterAppliesItOnce) {
    auto* view = Add<GridView>(1, kelRect(10, 10, 209, 209));
    ASSERT_TRUE(view->BeginInPlaceEdit(false));
    QLineEdit* line = EditWidget(view);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "abc");
    // All the text is selected, so typing replaces it; the Enter part below relies on this.
    EXPECT_EQ(line->selectedText(), "abc");
    EXPECT_FALSE(dialog_->AllowsCollapse()) << "no collapsing while editing";
    {
        LogCapture log;
        EXPECT_FALSE(view->BeginInPlaceEdit(false));
        EXPECT_TRUE(log.Contains("DUPLICATE BeginInPlaceEdit()"));
    }
    // Pending messages are handled before the key is sent, so that the field has settled by then.
    Drain();
    QTest::keyClick(line, Qt::Key_Escape);
    Drain();
    EXPECT_FALSE(Open(view));
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(view->applied.empty());
    EXPECT_TRUE(dialog_->AllowsCollapse());
    EXPECT_FALSE(dialog_->IsFinished()) << "Escape went to the field, not to the dialog";

    view->cell = "old";
    ASSERT_TRUE(view->BeginInPlaceEdit(false));
    Drain();
    // The widget from the first edit is used again without asking for it anew: closing an edit
    // hides the field and the next edit shows the same one.
    QTest::keyClicks(line, "new");
    QTest::keyClick(line, Qt::Key_Return);
    Drain();
    // Comparing the whole list also proves that closing the field after Enter does not apply the
    // text a second time.
    EXPECT_EQ(view->applied, std::vector<std::string>{"new"});
    EXPECT_FALSE(Open(view));

    // A lost focus applies too.
    ASSERT_TRUE(view->BeginInPlaceEdit(false));
    Drain();
    auto* other = Add<kelEditControl>(5, 0u, "", kelRect(300, 10, 380, 30));
    other->SetFocus(1);
    Drain();
    // The second entry is "old" because the view did not store "new", and the untouched text is
    // still applied when the focus leaves.
    EXPECT_EQ(view->applied, (std::vector<std::string>{"new", "old"}));
}

TEST_F(OwnerDrawTest, DelayedEditOpensAfterItsDelayUnlessAResizeCancelsIt) {
    auto* view = Add<GridView>(1, kelRect(10, 10, 209, 209));
    // The delay is in tenths of a second: 8 is 800 ms, so an edit begun at 1000 opens at 1800.
    view->SetEditDelay(8);
    // The clock must be set before the edit begins, because the delay counts from that moment.
    PollAt(1000);
    ASSERT_TRUE(view->BeginInPlaceEdit(true));
    EXPECT_FALSE(Open(view));
    PollAt(1799);
    EXPECT_FALSE(Open(view));
    PollAt(1800);
    EXPECT_TRUE(Open(view)) << "0.8 s later";
    // Passing false closes the field without applying its text; the empty list checked below
    // confirms it.
    view->EndInPlaceEdit(false);

    // The clock still stands at 1800, so this edit would open at 2600. Polling at 3000 is well
    // past that, and a field that is still closed can only mean a cancelled edit.
    ASSERT_TRUE(view->BeginInPlaceEdit(true));
    view->SetRect(kelRect(10, 10, 259, 209), 0, 0);
    PollAt(3000);
    EXPECT_FALSE(Open(view)) << "the resize cancelled it";
    EXPECT_TRUE(view->applied.empty());

    view->SetEditDelay(0);
    EXPECT_TRUE(view->BeginInPlaceEdit(true));
    EXPECT_TRUE(Open(view)) << "no delay: at once";
}

TEST_F(OwnerDrawTest, PaintingMatchesTheSameDrawingInAnImage) {
    auto* view = Add<GridView>(1, kelRect(20, 20, 179, 119));
    // Without content no bars take room, so the window keeps the full 160 by 100 pixels.
    view->hasContent = false;
    Drain();
    view->Redraw(true);
    ASSERT_GT(view->paints, 0);
    QWidget* widget = qwin_Widget(view->GetHwnd());
    ASSERT_TRUE(widget);
    // Both images need the same pixel format for the comparison to be about the drawing alone.
    QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(160, 100));

    QImage expected(160, 100, QImage::Format_ARGB32);
    expected.fill(Qt::black);
    {
        Win2dImageDC dc(&expected);
        // Makes the image the current port for this block, so DrawGrid draws there instead of in a
        // window.
        win2d_PortGuard port(&dc);
        DrawGrid(160, 100);
    }
    EXPECT_EQ(shot, expected);
    // The single pixels guard against both drawings being wrong in the same way, for example both
    // blank. Column 40 is a multiple of 20 and row 5 is not, so only a blue line passes there.
    EXPECT_EQ(shot.pixel(40, 5), qRgb(0, 0, 255)) << "a vertical line";
    EXPECT_EQ(shot.pixel(5, 40), qRgb(255, 0, 0)) << "a horizontal line";
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace torvex::test
