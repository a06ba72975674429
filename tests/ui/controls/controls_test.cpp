// Buttons, radio sets and sliders in a real dialog: native styles from the
// flags, bitmap buttons drawn through the dialog, a radio set tracking one
// value over several objects, and the slider's position and value mapping.
#include <QRadioButton>
#include <QtTest/QTest>

#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/win2d/win2d_services.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

// Counts the bevels drawn and keeps the last style.
class BevelCounter : public Win2dServices {
  public:
    // The edges arrive as int and are narrowed to the int16_t that kelRect takes, so only
    // coordinates from -32768 to 32767 are recorded unchanged.
    void DrawBevelButton(int left, int top, int right, int bottom, int style) override {
        ++count;
        lastStyle = style;
        lastRect = kelRect(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                           static_cast<int16_t>(bottom));
    }
    int count = 0;
    int lastStyle = 0;
    kelRect lastRect;
};

class ControlsTest : public DialogTest {
  protected:
    // DialogTest sets up the windows and services first, since the dialog needs them. DoModal
    // returns here with the dialog open, so the test body runs after it. A failed ASSERT in SetUp
    // makes the test framework skip the body, so tests may use dialog_ without checking it.
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 500, 400));
        ASSERT_TRUE(dialog_->GetHwnd());
        dialog_->DoModal();
    }
    void TearDown() override {
        dialog_.reset();
        // The pointer set by win2d_SetServices outlives the fixture, and the BevelCounter of a
        // test is a local of that test. Without this reset the next test would draw through a
        // dangling pointer.
        win2d_SetServices(nullptr);
        DialogTest::TearDown();
    }
    // Hands the new control to the dialog with AddControl. The tests never delete the returned
    // pointer and use it only while dialog_ exists.
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto* c = new T(dialog_.get(), std::forward<Args>(args)...);
        dialog_->AddControl(c);
        return c;
    }
    static uint32_t Style(HWND h) { return static_cast<uint32_t>(GetWindowLongPtr(h, GWL_STYLE)); }
    std::unique_ptr<LogDialog> dialog_;
};

TEST_F(ControlsTest, PushAndDrawnButtonsKeepTheirFlagsApartFromTheWindows) {
    auto* drawn = Add<kelPushBtnControl>(60, 0x04 | 0x01, "x", kelRect(10, 10, 80, 34));
    // The button types are numbers in the low bits of the style, not separate flags, so they are
    // masked before the comparison. BS_BITMAP below is a bit of its own, so a plain AND is enough
    // for it.
    EXPECT_EQ(Style(drawn->GetHwnd()) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(drawn->TestFlags(0x06), 0u) << "neither 0x02 nor 0x04 in the control's flags";
    EXPECT_EQ(drawn->TestFlags(0x01), 1u);
    auto* bitmap = Add<kelPushBtnControl>(61, 0x02, "ignored", kelRect(10, 40, 80, 64));
    EXPECT_TRUE(Style(bitmap->GetHwnd()) & BS_BITMAP);
    // The buffer starts as "z", so an empty result shows that GetText wrote the terminator and did
    // not just leave the buffer alone.
    char text[16] = "z";
    bitmap->GetText(text, sizeof text);
    EXPECT_STREQ(text, "");
    auto* plain = Add<kelDrawnBtnControl>(62, 0x02, kelRect(10, 70, 80, 94));
    // Made with 0x02, this button reports 0x04 and not 0x02, unlike the push button above, which
    // reports neither bit.
    EXPECT_EQ(plain->TestFlags(0x06), 0x04u);
    EXPECT_EQ(Style(plain->GetHwnd()) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(plain->GetKind(), KEL_KIND_PUSHBUTTON);
    kelPushBtnControl orphan(nullptr, 63, 0, "o", kelRect(0, 0, 10, 10));
    EXPECT_EQ(orphan.GetHwnd(), nullptr);
}

TEST_F(ControlsTest, BitmapButtonsDrawTheirBevelAndRepaintOnANewBitmap) {
    BevelCounter bevels;
    win2d_SetServices(&bevels);
    auto* b = Add<kelBitmapBtnControl>(70, 5, 0, kelRect(10, 10, 60, 50));
    EXPECT_EQ(b->GetBitmap(), 5);
    Drain();  // the dialog is shown on the screen
    // repaint() paints at once, but only a visible widget, hence the Drain before it.
    qwin_Widget(b->GetHwnd())->repaint();
    ASSERT_GE(bevels.count, 1);
    EXPECT_EQ(bevels.lastStyle, 0x94) << "raised";
    // The control is 60 - 10 = 50 wide and 50 - 10 = 40 high, so its item rectangle is (0, 0, 50,
    // 40) and the bevel ends at 49 and 39.
    EXPECT_EQ(bevels.lastRect, kelRect(0, 0, 49, 39))
        << "the item rectangle less one on the right and bottom";

    // Zero, a negative number and the bitmap already shown must each leave both the bitmap and the
    // paint count as they are.
    int before = bevels.count;
    b->SetBitmap(0);
    b->SetBitmap(-5);
    b->SetBitmap(5);
    EXPECT_EQ(bevels.count, before) << "nothing to repaint";
    EXPECT_EQ(b->GetBitmap(), 5);
    b->SetBitmap(7);
    EXPECT_EQ(b->GetBitmap(), 7);
    EXPECT_GT(bevels.count, before) << "repainted at once";

    // Pressed: sunken.
    kelEventPushBtn press(KEL_BTN_DRAW);
    press.itemRect = kelRect(0, 0, 50, 40);
    press.itemState = KEL_ITEM_SELECTED;
    // The draw event is built by hand and given straight to the control, so the pressed state
    // needs no mouse. A result of 1 marks the event as handled; the KEL_BTN_PRESSED event below
    // keeps 0.
    b->HandleEvent(dialog_.get(), &press);
    EXPECT_EQ(press.result, 1);
    EXPECT_EQ(bevels.lastStyle, 0x8C);
    kelEventPushBtn other(KEL_BTN_PRESSED);
    b->HandleEvent(dialog_.get(), &other);
    EXPECT_EQ(other.result, 0);

    kelBitmapBtnControl orphan(nullptr, 71, 3, 0, kelRect(0, 0, 10, 10));
    orphan.SetBitmap(4);
    EXPECT_EQ(orphan.GetBitmap(), 4) << "stored without a window";
}

TEST_F(ControlsTest, RadioSetTracksOneValueOverSeveralObjects) {
    kelRadioBtnSet set;
    kelRadioBtnControl* buttons[3];
    int16_t top = 10;
    for (int32_t id : {3, 4, 5}) {
        // Ids 3 to 5 fill indexes 0 to 2. Only the first button gets the flag 0x20000000, and it
        // is also the only one whose ResetValue empties the set further down.
        buttons[id - 3] =
            Add<kelRadioBtnControl>(id, id == 3 ? 0x20000000u : 0u, "r", kelRect(10, top, 120, top + 20));
        top = static_cast<int16_t>(top + 25);
        EXPECT_TRUE(set.Add(buttons[id - 3]));
    }
    EXPECT_FALSE(set.Add(buttons[0])) << "already in the set";
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(buttons[1]->GetSet(), &set);
    auto redisplay = [&] {
        for (auto* b : buttons)
            b->Redisplay();
    };
    int32_t value = 0;

    // 3, 3: not mixed, no change.
    EXPECT_FALSE(set.AddValue(3));
    // AddValue returns whether the set is mixed after the addition, not whether the value was
    // accepted.
    EXPECT_FALSE(set.AddValue(3));
    EXPECT_EQ(set.GetCurrent(), 3);
    // GetChange returns false when the user changed nothing, yet it still writes the current
    // value: 3 here, and -1 once the set is mixed.
    EXPECT_FALSE(set.GetChange(&value));
    EXPECT_EQ(value, 3);
    redisplay();
    EXPECT_TRUE(buttons[0]->IsChecked());
    EXPECT_TRUE(buttons[2]->IsUnchecked());

    // Then 5: mixed, every button unchecked.
    EXPECT_TRUE(set.AddValue(5));
    EXPECT_EQ(set.GetCurrent(), -1);
    redisplay();
    for (auto* b : buttons)
        EXPECT_FALSE(b->IsChecked());
    EXPECT_FALSE(set.GetChange(&value));
    EXPECT_EQ(value, -1);

    // The user clicks the button with id 5.
    QTest::mouseClick(qwin_Widget(buttons[2]->GetHwnd()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    Drain();
    // The click replaces the mixed state with the id of the clicked button. It is no further
    // object, so the count stays at the three values added: 3, 3 and 5.
    EXPECT_FALSE(set.IsMixed());
    EXPECT_TRUE(set.GetChange(&value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(set.GetValueCount(), 3);

    // Only the first button resets the set.
    buttons[1]->ResetValue();
    EXPECT_EQ(set.GetValueCount(), 3);
    buttons[0]->ResetValue();
    EXPECT_EQ(set.GetValueCount(), 0);
    EXPECT_FALSE(set.IsMixed());

    buttons[1]->SetVisible(0);
    EXPECT_FALSE(IsWindowVisible(buttons[1]->GetHwnd()));
    kelRadioBtnControl orphan(nullptr, 9, 0, "o", kelRect(0, 0, 10, 10));
    EXPECT_FALSE(orphan.SetCheck(true));
    EXPECT_FALSE(orphan.IsChecked());
}

TEST_F(ControlsTest, SliderMapsPositionsOntoValues) {
    auto* s = Add<kelSliderControl>(80, 0, kelRect(10, 10, 210, 40));
    uint16_t lo = 1, hi = 1;
    EXPECT_TRUE(s->GetRange(&lo, &hi));
    EXPECT_EQ(hi, 10000);
    EXPECT_EQ(s->GetLineSize(), 100);
    EXPECT_EQ(s->GetPageSize(), 1000);
    double v = -1;
    const struct {
        uint16_t position;
        double value;
    } exact[] = {{0, 0.0}, {10000, 1.0}, {5000, 0.5}};
    for (const auto& e : exact) {
        EXPECT_TRUE(s->SetPos(e.position));
        EXPECT_TRUE(s->GetValue(&v));
        EXPECT_EQ(v, e.value) << e.position;
    }
    // 0.99999 * 10000 is 9999.9, which is cut to 9999, so only the full value 1.0 reaches the last
    // position.
    EXPECT_EQ(s->ValueToPos(0.99999), 9999) << "truncated, not rounded";
    EXPECT_EQ(s->ValueToPos(1.0), 10000);

    bool outside = false;
    uint16_t pos = 0;
    // With clamping on, a value outside the range still succeeds: the thumb goes to the nearest
    // end and the flag tells the caller.
    EXPECT_TRUE(s->SetValue(1.5, &outside));
    EXPECT_TRUE(outside);
    s->GetPos(&pos);
    EXPECT_EQ(pos, 10000);
    EXPECT_TRUE(s->SetValue(-0.2, &outside));
    s->GetPos(&pos);
    EXPECT_EQ(pos, 0);

    // The third argument is the highest position. Value 0 lies halfway between -1000 and 1000, so
    // it maps to 140 / 2 = 70.
    EXPECT_TRUE(s->SetValueRange(-1000, 1000, 140));
    EXPECT_TRUE(s->GetRange(&lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 140);
    EXPECT_TRUE(s->SetValue(0));
    s->GetPos(&pos);
    EXPECT_EQ(pos, 70);
    EXPECT_TRUE(s->SetLineSizeValue(100));
    EXPECT_EQ(s->GetLineSize(), 7);
    EXPECT_TRUE(s->GetLineSizeValue(&v));
    // The way back counts positions, and 0 to 140 are 141 of them: 2000 * 7 / 141 is about 99.3,
    // not the 100 that was set.
    EXPECT_DOUBLE_EQ(v, 2000.0 * 7 / 141);
    EXPECT_FALSE(s->SetPageSize(141)) << "not below the number of positions";
    EXPECT_FALSE(s->SetValueRange(5, 5, 100));

    EXPECT_FALSE(s->SetRange(10, 10));
    EXPECT_TRUE(s->SetRange(0, 65535));
    // SetRange changes only the positions. The value range from -1000 to 1000 stays in force, so
    // the new last position still means 1000.
    EXPECT_EQ(s->PosToValue(65535), 1000.0);

    // With clamping off an outside position is refused and the thumb stays.
    EXPECT_TRUE(s->SetRange(0, 100));
    s->SetPos(40);
    s->SliderRange()->clamping = false;
    EXPECT_FALSE(s->SetPos(200, &outside));
    EXPECT_TRUE(outside);
    s->GetPos(&pos);
    EXPECT_EQ(pos, 40);

    kelSliderControl orphan(nullptr, 81, 0, kelRect(0, 0, 10, 10));
    EXPECT_FALSE(orphan.GetPos(&pos));
    EXPECT_FALSE(orphan.GetValue(&v));
    EXPECT_EQ(orphan.GetLineSize(), 0);
    EXPECT_FALSE(orphan.GetLineSizeValue(&v));
    EXPECT_FALSE(orphan.SetRange(0, 10)) << "the native control takes no range";
}

TEST_F(ControlsTest, ScrollBarSliderStepsThroughTheDialogProcedure) {
    auto* s = Add<kelSliderControl>(81, 0x1, kelRect(10, 50, 210, 68));
    EXPECT_TRUE(s->SetLineSize(100));
    std::vector<std::pair<int16_t, uint16_t>> seen;
    dialog_->handler = [&](LogDialog*, int32_t id, kelEvent* e) {
        if (id == 81 && e->group == KEL_GROUP_SLIDER)
            seen.emplace_back(e->code, static_cast<kelEventSlider*>(e)->position);
    };
    uint16_t pos = 0;
    s->SetPos(30);
    // The message goes to the dialog with the control's handle in LPARAM, as the system sends it
    // for a scroll bar control. From 30 a step of 100 would give -70, and from 9950 it would give
    // 10050; both are clamped.
    SendMessage(dialog_->GetHwnd(), WM_HSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(s->GetHwnd()));
    s->GetPos(&pos);
    EXPECT_EQ(pos, 0) << "a step up stops at 0";
    s->SetPos(9950);
    SendMessage(dialog_->GetHwnd(), WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(s->GetHwnd()));
    s->GetPos(&pos);
    EXPECT_EQ(pos, 10000) << "clamped at the maximum";
    // Two events for two steps also show that SetPos notifies nobody. The positions in the events
    // are the clamped ones.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(KEL_SLIDER_STEP_LEFTUP, uint16_t{0}));
    EXPECT_EQ(seen[1], std::make_pair(KEL_SLIDER_STEP_RIGHTDN, uint16_t{10000}));
}

}  // namespace
}  // namespace torvex::test
