// Pointer tooltips with the delay timer fired by hand: the first and the
// repeat delay, the preference, the 255-character cut, the key suffixes, the
// placement at the work area's edges, and the texts of palette items (with
// the flyout key found under the catalogue's row).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "modeling/palettes/popup_tip.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

// Keyboard shortcuts by catalogue row (menu, option, item).
class KeyedRows : public PaletteServices {
  public:
    // Each question is recorded before the lookup, so unanswered ones are kept too. A row without
    // an entry returns 0, the value for which tip_AppendShortcut leaves a text unchanged.
    int8_t ShortcutKey(int16_t menu, int16_t option, int16_t item) override {
        asked.emplace_back(menu, option, item);
        const auto it = keys.find({menu, option, item});
        return it == keys.end() ? 0 : it->second;
    }
    std::map<std::tuple<int16_t, int16_t, int16_t>, int8_t> keys;
    std::vector<std::tuple<int16_t, int16_t, int16_t>> asked;
};

class Tooltips : public PaletteTest {
  protected:
    void SetUp() override {
        // The base set-up must run first, as the tooltip window needs the registered window
        // classes and services. Command 2 here has its counterpart in command 3 in TearDown.
        PaletteTest::SetUp();
        win_ToolTip(2, 0, 0, nullptr);
        tip_CreateTimer();
        palette_SetServices(&keys_);
    }
    void TearDown() override {
        // The timer is removed before the tooltip window, so it cannot fire for a window that is
        // gone. The base class then clears the palette services.
        tip_DeleteTimer();
        win_ToolTip(3, 0, 0, nullptr);
        PaletteTest::TearDown();
    }
    // No tooltip window at all counts as not visible.
    static bool TipVisible() {
        return win_ToolTipWindow() != nullptr && IsWindowVisible(win_ToolTipWindow());
    }

    KeyedRows keys_;
};

TEST_F(Tooltips, AnItemShowsAfterTheFirstDelayAndTheNextOneAfterTheRepeatDelay) {
    // Showing a tooltip takes two requests. The first one for a new owner and item only notes
    // them; the next, one pixel further, stores the text and starts the timer. That is why nearly
    // every request in these tests comes in pairs.
    tip_Request(5, 1, 100, 100, "Line");
    EXPECT_EQ(tip_State().owner, 5);
    EXPECT_EQ(tip_State().text, "") << "a new item shows nothing at once";
    EXPECT_FALSE(tip_TimerRunning());
    tip_Request(5, 1, 101, 100, "Line");
    EXPECT_EQ(tip_State().text, "Line");
    EXPECT_TRUE(tip_TimerRunning());
    // The period is counted in sixtieths of a second: 48 / 60 = 0.8.
    EXPECT_EQ(tip_TimerPeriod(), 48u) << "8 tenths of a second";

    // Firing by hand replaces the wait, so the test does not depend on real time.
    tip_TimerFired(2);
    EXPECT_EQ(tip_State().shown, 1);
    EXPECT_TRUE(TipVisible());
    // Once a tooltip has been shown the period drops to 0, so that moving along neighbouring items
    // shows theirs without the long wait.
    EXPECT_EQ(tip_TimerPeriod(), 0u) << "the repeat delay";
    tip_Request(5, 1, 102, 100, "Line");
    EXPECT_FALSE(tip_TimerRunning()) << "moves while it shows leave it";

    // Another item of the same owner: the timer keeps the repeat delay.
    tip_Request(5, 2, 130, 100, "Circle");
    // The first request for another item already removes the old tooltip, before the new text is
    // even stored.
    EXPECT_FALSE(TipVisible());
    tip_Request(5, 2, 131, 100, "Circle");
    EXPECT_TRUE(tip_TimerRunning());
    EXPECT_EQ(tip_TimerPeriod(), 0u);
    tip_TimerFired(2);
    EXPECT_TRUE(TipVisible());
    EXPECT_EQ(tip_State().text, "Circle");

    // Another owner waits the first delay again.
    tip_Request(6, 0, 300, 100, "Arc");
    tip_Request(6, 0, 301, 100, "Arc");
    // A change of owner brings the period back from 0 to 48 and hides the tooltip of the previous
    // owner.
    EXPECT_EQ(tip_TimerPeriod(), 48u);
    EXPECT_FALSE(TipVisible());
    // Only the argument 2 makes the tooltip appear; a call with 3 returns 0 and leaves the pending
    // request as it was.
    EXPECT_EQ(tip_TimerFired(3), 0);
    EXPECT_EQ(tip_State().shown, 0) << "only a firing shows it";
}

TEST_F(Tooltips, ThePreferenceOffHidesAndATextIsCutTo255) {
    tip_Request(5, 1, 100, 100, "Line");
    tip_Request(5, 1, 101, 100, "Line");
    tip_TimerFired(2);
    ASSERT_TRUE(TipVisible());
    windowServices_.tooltips = false;
    // The preference is read at the request, so a visible tooltip goes with the next pointer move,
    // and the owner is reset to -1.
    tip_Request(5, 1, 102, 100, "Line");
    EXPECT_FALSE(TipVisible());
    EXPECT_EQ(tip_State().owner, -1);
    windowServices_.tooltips = true;

    const std::string longText(300, 'x');
    tip_Request(7, 1, 10, 10, longText.c_str());
    tip_Request(7, 1, 11, 10, longText.c_str());
    // The 300 characters are cut when the text is stored, not when it is drawn.
    EXPECT_EQ(tip_State().text.size(), 255u);
    tip_Request(7, 1, 12, 10, "");
    EXPECT_EQ(tip_State().owner, -1) << "an empty text hides";

    // Without a timer nothing happens.
    tip_DeleteTimer();
    tip_Request(7, 1, 10, 10, "Line");
    // The owner was already -1 after the empty text. Without a timer even the first request is not
    // noted, or it would be 7 now.
    EXPECT_EQ(tip_State().owner, -1);
}

TEST_F(Tooltips, KeysAreAppendedInBrackets) {
    struct Case {
        int8_t key;
        const char* text;
    };
    // Codes from 33 up are printed as characters; a space (32) adds nothing. Function keys are
    // negative, with the key number being the code plus 17: -16 gives F1, -8 gives F9 and -2 gives
    // F15. The codes -1 and -17 lie just outside that range and leave the text alone.
    for (const Case c : {Case{76, "Line[L]"}, Case{33, "Line[!]"}, Case{-16, "Line[F1]"},
                         Case{-8, "Line[F9]"}, Case{-7, "Line[F10]"}, Case{-2, "Line[F15]"}, Case{0, "Line"},
                         Case{32, "Line"}, Case{-1, "Line"}, Case{-17, "Line"}})
        EXPECT_EQ(tip_AppendShortcut("Line", c.key), c.text) << static_cast<int>(c.key);
}

TEST_F(Tooltips, TheTooltipFlipsAtTheWorkAreasEdges) {
    // The work area is 1280 x 1000: right edge 1279, bottom 999.
    struct Case {
        int x, y, left, top;
        const char* what;
    };
    // The tooltip is 100 x 20 and normally sits 6 right of and 16 below the pointer. At x = 1259
    // it would reach 1365, beyond 1279, so it ends one pixel left of the pointer: 1259 - 100 - 1 =
    // 1158. At y = 990 it would reach 1026, beyond 999, so it goes above at 969.
    const Case cases[] = {
        {400, 300, 406, 316, "right of and below the pointer"},
        {1279 - 20, 300, 1279 - 20 - 100 - 1, 316, "20 from the right edge: to the left"},
        {400, 990, 406, 990 - 20 - 1, "at the bottom: above"},
    };
    for (const Case& c : cases) {
        TipRect rect{0, 0, 100, 20};
        tip_PlaceAtCursor(&rect, c.x, c.y);
        EXPECT_EQ(rect.left, c.left) << c.what;
        EXPECT_EQ(rect.top, c.top) << c.what;
        // Placing may only move the rectangle, never resize it.
        EXPECT_EQ(rect.right - rect.left, 100);
        EXPECT_EQ(rect.bottom - rect.top, 20);
    }
    TipRect rect{0, 0, 50, 10};
    // Left of the anchor would be 10 - 50 = -40 and above it 5 - 10 = -5, both off the screen. The
    // rectangle therefore goes to the anchor's right edge, 16, and its bottom edge, 21.
    tip_PlaceRect(&rect, TipRect{10, 5, 16, 21}, TipRect{0, 0, 500, 500}, false, false);
    EXPECT_EQ(rect.left, 16) << "left of the anchor would leave the screen";
    EXPECT_EQ(rect.top, 21);
}

TEST_F(Tooltips, PaletteItemsNameTheirKeysUnderTheCatalogueRow) {
    PopUpClass* tools = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 6, 0, 72);
    auto* circles = new PopUpClass(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 400, 400);
    circles->SetButtonSize(1, 30, 24);
    for (const char* tip : {"Centre", "Two points", "Three points"})
        circles->AddCustomItem(PopupCustomItem{POPUP_NO_PICTURE, "", tip, ""});
    // Item 5 of the Tools column opens the flyout whose id is 9.
    tools->SetFlyout(5, 9);
    circles->SetParent(100, 5, 9);
    ASSERT_EQ(circles->Open(2), 1);
    popup_ManageWindows(9, -1, -1, POPUP_OP_SHOW);
    // The row is looked up through the parent: its id 100, option 1 for a flyout item, and the
    // parent's item 5. The flyout's own id 9 does not appear in it.
    keys_.keys[{100, 1, 5}] = 'C';

    // Past the palette's left edge at 400, 1 pixel and the first button's 30, another 10 lands in
    // item 1. The palette was opened with item 2 selected, so the result comes from the pointer
    // and not from the selection.
    int16_t x = 400 + 1 + 30 + 10, y = 410;
    circles->ShowItemTip(x, y);
    EXPECT_EQ(tip_State().owner, circles->GetWindowId());
    EXPECT_EQ(tip_State().item, 1);
    circles->ShowItemTip(static_cast<int16_t>(x + 1), y);
    EXPECT_EQ(tip_State().text, "Two points[C]") << "found under (parent, flyout item, parent's item)";

    // Item 5 has no tooltip of its own: nothing changes.
    tools->ShowItemTip(15, static_cast<int16_t>(72 + 5 * 24 + 10));
    EXPECT_EQ(tip_State().owner, circles->GetWindowId()) << "an item without a tooltip leaves the request";

    // Beyond the palette without a selection there is no item: the tooltip goes.
    circles->SetSelection(-1);
    circles->ShowItemTip(400 + 200, 410);
    EXPECT_EQ(tip_State().owner, -1);
}

TEST_F(Tooltips, ABarItemWithAnOpenFlyoutShowsTheFlyoutsChoice) {
    auto* bar = new PopUpClass(POPUP_VERTICAL, POPUP_PICTURES, 0, 1, 0, 72);
    bar->SetButtonSize(0, 30, 24);
    bar->AddCustomItem(PopupCustomItem{POPUP_NO_PICTURE, "", "Arcs", ""});
    // The flyout id 0 is a valid one; it links item 0 to the palette created below.
    bar->SetFlyout(0, 0);
    bar->SetMenuId(100);
    ASSERT_EQ(bar->Open(0), 1);
    popup_ManageWindows(100, -1, -1, POPUP_OP_SHOW);
    auto* arcs = new PopUpClass(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 400, 400);
    arcs->SetButtonSize(1, 30, 24);
    arcs->AddCustomItem(PopupCustomItem{POPUP_NO_PICTURE, "", "Three-point arc", ""});
    arcs->AddCustomItem(PopupCustomItem{POPUP_NO_PICTURE, "", "Tangent arc", ""});
    arcs->SetParent(100, 0, 0);
    // Opening with item 1 selects "Tangent arc". The flyout is never shown: being open is enough
    // for the bar to find its choice.
    ASSERT_EQ(arcs->Open(1), 1);

    bar->ShowItemTip(15, 82);
    bar->ShowItemTip(16, 82);
    EXPECT_EQ(tip_State().text, "Tangent arc") << "without a key: the flyout's selected tooltip";
    keys_.keys[{100, 1, 0}] = 'T';
    // Drops the noted request, so the two calls that follow go through the whole sequence again
    // and build the text with the new key.
    tip_Hide(1);
    bar->ShowItemTip(15, 82);
    bar->ShowItemTip(16, 82);
    EXPECT_EQ(tip_State().text, "Arcs[T]") << "with one: the item's tooltip and the key";
}

}  // namespace
}  // namespace torvex::test
