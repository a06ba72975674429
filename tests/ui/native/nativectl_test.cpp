// The native control wrappers: styles made from the toolkit's flags, and the
// uniform rules of the list, drop-down, tab, slider, edit and button
// operations, with their edge cases (empty lists, indexes out of range).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winfont.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

class NativeCtlTest : public NativeTest {
  protected:
    // The base set-up comes first because it installs the window services and dialog procedures
    // that OpenDialog relies on.
    void SetUp() override {
        NativeTest::SetUp();
        OpenDialog();
    }
    static uint32_t Style(HWND h) { return static_cast<uint32_t>(GetWindowLongPtr(h, GWL_STYLE)); }
    // Corners, not a size: 140 wide and 30 high. Tests that do not care about position put several
    // controls on the same spot.
    kelRect r_{10, 10, 150, 40};
};

TEST_F(NativeCtlTest, CreatorsMakeTheStylesOfTheFlags) {
    // Each row vouches only for the style bits in its mask. Button and static types are numbers in
    // the low bits and not single flags, so they are compared through BS_TYPEMASK or SS_TYPEMASK.
    // The flags passed to the creators are the toolkit's own, and the same bit means different
    // things for different controls.
    const struct {
        const char* what;
        std::function<HWND(HWND)> make;
        uint32_t mask;
        uint32_t want;
    } cases[] = {
        {"owner-drawn replaces default",
         [&](HWND d) { return win_CreatePushButton(d, 1, r_, "x", 0x4 | 0x1); }, BS_TYPEMASK | WS_TABSTOP,
         BS_OWNERDRAW | WS_TABSTOP},
        {"default push button", [&](HWND d) { return win_CreatePushButton(d, 2, r_, "x", 0x1); }, BS_TYPEMASK,
         BS_DEFPUSHBUTTON},
        {"grey rectangle", [&](HWND d) { return win_CreateBox(d, 3, r_, 0x1 | 0x10); }, SS_TYPEMASK,
         SS_GRAYRECT},
        {"etched frame wins", [&](HWND d) { return win_CreateBox(d, 4, r_, 0x2 | 0x1 | 0x8); }, SS_TYPEMASK,
         SS_ETCHEDFRAME},
        {"white frame", [&](HWND d) { return win_CreateBox(d, 5, r_, 0x8); }, SS_TYPEMASK, SS_WHITEFRAME},
        {"three-state box, tab stop, group",
         [&](HWND d) { return win_CreateCheckBox(d, 6, r_, "c", 0x30000001); },
         BS_TYPEMASK | WS_TABSTOP | WS_GROUP, BS_AUTO3STATE | WS_TABSTOP | WS_GROUP},
        {"multi-line read-only edit", [&](HWND d) { return win_CreateEdit(d, 7, r_, "", 0x1 | 0x2); },
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP},
        {"right-aligned text", [&](HWND d) { return win_CreateStatic(d, 8, r_, "t", 0x4 | 0x8); },
         SS_TYPEMASK | SS_NOTIFY | SS_CENTERIMAGE, SS_RIGHT | SS_NOTIFY | SS_CENTERIMAGE},
        {"multiple-selection list", [&](HWND d) { return win_CreateListBox(d, 9, r_, 0x1, 0); },
         LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOTIFY,
         LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_NOTIFY},
        {"trackbar ticks both sides", [&](HWND d) { return win_CreateSlider(d, 10, r_, 0x4 | 0x8); },
         TBS_BOTH | TBS_AUTOTICKS | TBS_NOTICKS, TBS_BOTH | TBS_AUTOTICKS},
        {"trackbar without ticks", [&](HWND d) { return win_CreateSlider(d, 11, r_, 0x2); },
         TBS_NOTICKS | TBS_VERT, TBS_NOTICKS | TBS_VERT},
        {"vertical scroll bar", [&](HWND d) { return win_CreateSlider(d, 12, r_, 0x1 | 0x2); },
         SBS_VERT | SBS_BOTTOMALIGN, SBS_VERT | SBS_BOTTOMALIGN},
    };
    for (const auto& c : cases) {
        HWND h = c.make(hwnd_);
        ASSERT_TRUE(h) << c.what;
        EXPECT_EQ(Style(h) & c.mask, c.want) << c.what;
        // Every creator in the table adds these two, whatever flags it was given.
        EXPECT_EQ(Style(h) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << c.what;
    }
    // The low word is the id of the second row's button and the high word says that a default
    // button exists.
    EXPECT_EQ(SendMessage(hwnd_, DM_GETDEFID, 0, 0), MAKELPARAM(2, DC_HASDEFID))
        << "the default button's dialog knows";
    // Only dialogs hold controls; a radio button does not ask.
    HWND plain = CreateWindowEx(0, WIN_CLASS_MENU, "p", WS_POPUP, 0, 0, 50, 50, nullptr, 0, nullptr);
    extra_.push_back(plain);
    EXPECT_EQ(win_CreateStatic(plain, 1, r_, "t", 0), nullptr);
    EXPECT_EQ(win_CreateListBox(plain, 1, r_, 0, 0), nullptr);
    EXPECT_NE(win_CreateRadioButton(plain, 1, r_, "r", 0), nullptr);
    EXPECT_EQ(win_CreateEdit(plain, 1, r_, "", 0x1000000), nullptr) << "only an owner-drawn window as well";
}

TEST_F(NativeCtlTest, ListRules) {
    HWND list = win_CreateListBox(hwnd_, 40, kelRect(10, 10, 160, 150), 0, 0);
    ASSERT_TRUE(win_ListInsert(list, -1, "0123456789"));
    ASSERT_TRUE(win_ListInsert(list, -1, "two"));
    // -1 appends and 0 puts the text in front, so the order is now "zero", "0123456789", "two".
    // The indexes used below depend on it.
    ASSERT_TRUE(win_ListInsert(list, 0, "zero"));
    EXPECT_FALSE(win_ListInsert(list, -1, nullptr));
    int32_t count = 0;
    EXPECT_TRUE(win_ListCount(list, &count));
    EXPECT_EQ(count, 3);

    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    int16_t length = 0;
    // Ten characters need eleven bytes with the terminator. The text is refused and not cut short:
    // the buffer stays as it was, while length still reports 10 so that a caller can find the size
    // it needs.
    EXPECT_EQ(win_ListGetText(list, 1, buffer, 10, &length), 0) << "ten characters do not fit ten bytes";
    EXPECT_EQ(length, 10);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(win_ListGetText(list, 1, buffer, 10, nullptr), 0);
    EXPECT_EQ(win_ListGetText(list, 7, buffer, 10, &length), 0);
    // A bad index gives length -1, which tells it apart from a text that is merely too long.
    EXPECT_EQ(length, -1);
    EXPECT_EQ(win_ListGetText(list, 2, buffer, 10, &length), 1);
    EXPECT_STREQ(buffer, "two");

    int32_t index = -1;
    EXPECT_EQ(win_ListGetCurSel(list, &index, nullptr, 0, nullptr), 0) << "no selection";
    EXPECT_EQ(win_ListSelectText(list, "TWO"), 1) << "found regardless of case";
    EXPECT_EQ(win_ListGetCurSel(list, &index, buffer, 10, &length), 1);
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(buffer, "two");
    // LB_SETCURSEL answers LB_ERR both for a bad index and for a successful clear with -1. The
    // wrapper has to tell them apart, so -1 gives 1 here and index 9 gives 0 below.
    EXPECT_EQ(win_ListSetCurSel(list, -1), 1) << "clearing counts as success";
    EXPECT_EQ(win_ListGetCurSel(list, &index, nullptr, 0, nullptr), 0);
    EXPECT_EQ(win_ListSetCurSel(list, 9), 0);

    uint32_t value = 0;
    // LB_GETITEMDATA returns the value itself, and this value has the 32-bit pattern of LB_ERR.
    // Success is therefore reported apart from the value, and the bad index 5 below still fails.
    EXPECT_EQ(win_ListSetData(list, 0, 0xFFFFFFFFu), 1);
    EXPECT_EQ(win_ListGetData(list, 0, &value), 1);
    EXPECT_EQ(value, 0xFFFFFFFFu) << "every 32-bit value, the error value's pattern too";
    EXPECT_EQ(win_ListGetData(list, 5, &value), 0);

    // Starts at a value that is no answer, so the 0 below must have been written by the call.
    int16_t selected = 5;
    EXPECT_EQ(win_ListGetSel(list, 1, &selected), 1);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(win_ListSetSel(list, 1, true), 0) << "single-selection lists refuse";
    EXPECT_EQ(win_ListDelete(list, 0), 1);
    // Index 0 was "zero" and has just been deleted, so the search comes back empty.
    EXPECT_EQ(win_ListFind(list, "zero", &index), 0);
    EXPECT_EQ(win_ListReset(list), 1);
    win_ListCount(list, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(win_ListCount(nullptr, &count), 0);
}

TEST_F(NativeCtlTest, ListHitTestAndItemRectangles) {
    HWND list = win_CreateListBox(hwnd_, 40, kelRect(10, 10, 160, 150), 0, 0);
    win_ListInsert(list, -1, "first");
    win_ListInsert(list, -1, "second");
    kelRect item;
    ASSERT_EQ(win_ListItemRect(list, &item, 1), 1);
    int32_t index = 99;
    char text[16] = {};
    // The item rectangle is in the list's client coordinates, so a point a little inside its
    // corner can be passed on without conversion.
    WinPoint inside{static_cast<int16_t>(item.left + 3), static_cast<int16_t>(item.top + 2)};
    EXPECT_EQ(win_ListHitTest(list, inside, &index, false, text, sizeof text), 1);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(text, "second");
    WinPoint below{inside.x, static_cast<int16_t>(item.bottom + 20)};
    // The return value says that the test could be made, and index says what was hit. A miss is
    // therefore 1 with index -1, not a failed call.
    EXPECT_EQ(win_ListHitTest(list, below, &index, false, nullptr, 0), 1);
    EXPECT_EQ(index, -1) << "below the last item";
    POINT screen{inside.x, inside.y};
    ClientToScreen(list, &screen);
    // The same point in screen coordinates. The true argument marks it as such, and the answer
    // must again be item 1.
    EXPECT_EQ(win_ListHitTest(list, WinPoint{static_cast<int16_t>(screen.x), static_cast<int16_t>(screen.y)},
                              &index, true, nullptr, 0),
              1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(win_ListHitTest(list, WinPoint{-50, -50}, &index, false, nullptr, 0), 1);
    EXPECT_EQ(index, -1) << "outside the client area";
    int16_t height = 0;
    EXPECT_EQ(win_ListSetItemHeight(list, 30, 0), 1);
    EXPECT_EQ(win_ListGetItemHeight(list, &height, 0), 1);
    EXPECT_EQ(height, 30);
}

TEST_F(NativeCtlTest, DropDownRules) {
    HWND combo = win_CreateComboBox(hwnd_, 42, kelRect(10, 10, 160, 30), 0);
    win_ComboInsert(combo, -1, "alpha");
    win_ComboInsert(combo, -1, "beta");
    // Inserting leaves the selection empty, so a new drop-down matches no text until something is
    // selected.
    EXPECT_EQ(win_ComboIsCurText(combo, "alpha"), 0) << "nothing is selected by inserting";
    EXPECT_EQ(win_ComboSelectText(combo, "beta"), 1);
    EXPECT_EQ(win_ComboIsCurText(combo, "beta"), 1);
    // Only this comparison is exact. The list's search by text in ListRules finds "two" from
    // "TWO".
    EXPECT_EQ(win_ComboIsCurText(combo, "Beta"), 0) << "exact comparison";
    char text[16] = {};
    EXPECT_EQ(win_ComboGetCurText(combo, text, sizeof text), 1);
    EXPECT_STREQ(text, "beta");
    EXPECT_EQ(win_ComboSelectText(combo, nullptr), 1) << "no text clears";
    int32_t index = 5;
    EXPECT_EQ(win_ComboGetCurSel(combo, &index, nullptr, 0, nullptr), 0);
    EXPECT_EQ(win_ComboSetCurSel(combo, -1), 1);
    // A text that is not in the list fails, unlike the null text above, which is a request to
    // clear.
    EXPECT_EQ(win_ComboSelectText(combo, "gamma"), 0);
    EXPECT_EQ(win_ComboDelete(combo, 0), 1);
    int32_t count = 0;
    win_ComboCount(combo, &count);
    EXPECT_EQ(count, 1);
}

// A drop-down's list opens in the font its box was given, both before the
// list was first opened and after.
TEST_F(NativeCtlTest, DropDownListOpensInItsBoxFont) {
    HWND combo = win_CreateComboBox(hwnd_, 43, kelRect(10, 10, 160, 30), 0);
    win_ComboInsert(combo, -1, "alpha");
    auto* box = qobject_cast<QComboBox*>(qwin_Widget(combo));
    ASSERT_NE(box, nullptr);
    const QFont dialogFont = qwin_FontOf(win_DialogFont());
    const QFont fixedFont = qwin_FontOf(win_FixedFont());
    // If both fonts shared a family, the checks below would pass without the font having changed.
    ASSERT_NE(dialogFont.family(), fixedFont.family());
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(win_FixedFont()), 0);
    EXPECT_EQ(box->font().family(), fixedFont.family()) << "the box takes the font at once";
    box->showPopup();
    EXPECT_EQ(box->view()->font().family(), fixedFont.family()) << "the list opens in the box's font";
    box->hidePopup();
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(win_DialogFont()), 0);
    // The list was already opened once in the fixed font, so this opening shows that its view does
    // not hold on to the earlier font.
    box->showPopup();
    EXPECT_EQ(box->view()->font().family(), dialogFont.family()) << "a later change reaches the list";
    box->hidePopup();
}

TEST_F(NativeCtlTest, TabRules) {
    HWND tabs = win_CreateTabSet(hwnd_, 30, kelRect(10, 10, 300, 200), 0);
    EXPECT_EQ(win_TabInsert(tabs, -1, nullptr), 0);
    ASSERT_EQ(win_TabInsert(tabs, -1, "One"), 1);
    ASSERT_EQ(win_TabInsert(tabs, -1, "Three"), 1);
    // Inserted at index 1, between the other two, so the order is One, Two, Three.
    ASSERT_EQ(win_TabInsert(tabs, 1, "Two"), 1);
    int32_t index = -1;
    EXPECT_EQ(win_TabFind(tabs, "Two", &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(win_TabFind(tabs, "Four", &index), 0) << "every tab tried";
    EXPECT_EQ(win_TabSelectText(tabs, "Three"), 1);
    char text[16] = {};
    EXPECT_EQ(win_TabGetCurText(tabs, text, sizeof text), 1);
    EXPECT_STREQ(text, "Three");
    // One byte has room for the terminator alone, so the call is refused and does not return an
    // empty text as a success.
    EXPECT_EQ(win_TabGetText(tabs, 0, text, 1), 0) << "a size above 1 is needed";
    EXPECT_EQ(win_TabSetCurSel(tabs, 7), 0);
    // Starts empty, so the edges checked below must come from the call.
    kelRect display(0, 0, 0, 0);
    ASSERT_EQ(win_TabDisplayRect(tabs, &display), 1);
    // The set itself starts at 10 in the dialog, so a top beyond 10 shows that the strip's height
    // was taken off. The page area is given in the dialog's coordinates, where controls can be
    // placed directly.
    EXPECT_GT(display.top, 10) << "below the strip";
    EXPECT_LE(display.right, 300);
    EXPECT_EQ(win_TabDelete(tabs, 0), 1);
    int32_t count = 0;
    win_TabCount(tabs, &count);
    EXPECT_EQ(count, 2);
}

TEST_F(NativeCtlTest, SliderRules) {
    // Flag 0x1 makes a scroll bar, and without it the control is a trackbar. Both then go through
    // the same loop, because callers are meant to see the same rules from either.
    HWND bar = win_CreateSlider(hwnd_, 20, kelRect(10, 10, 210, 28), 0x1);
    HWND track = win_CreateSlider(hwnd_, 21, kelRect(10, 40, 210, 70), 0);
    EXPECT_TRUE(win_SliderIsScrollBar(bar));
    EXPECT_FALSE(win_SliderIsScrollBar(track));
    for (HWND h : {bar, track}) {
        EXPECT_EQ(win_SliderSetRange(h, 0, 10000), 1);
        // Both start at 1, so the lower bound of 0 is proved to have been written.
        uint16_t lo = 1, hi = 1;
        EXPECT_EQ(win_SliderGetRange(h, &lo, &hi), 1);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 10000);
        EXPECT_EQ(win_SliderSetSteps(h, 100, 1000), 1);
        // The parameter is an unsigned 16-bit number, so -1 arrives as 0xFFFF. The line size stays
        // 100 and only the page size changes, from 1000 to 500.
        EXPECT_EQ(win_SliderSetSteps(h, 0xFFFF, 500), 1) << "-1 keeps the line size";
        uint16_t line = 0, page = 0;
        EXPECT_EQ(win_SliderGetSteps(h, &line, &page), 1);
        EXPECT_EQ(line, 100);
        EXPECT_EQ(page, 500);
        // 65000 does not fit a signed 16-bit number, where it would read as -536 and end up at the
        // bottom of the range. It has to be taken as unsigned to be held at the top, 10000.
        EXPECT_EQ(win_SliderSetPos(h, 65000), 1);
        uint16_t pos = 0;
        EXPECT_EQ(win_SliderGetPos(h, &pos), 1);
        EXPECT_EQ(pos, 10000) << "the control keeps its range";
    }
    // The scroll bar keeps its steps in the window's user data, page size in the high word and
    // line size in the low one. That slot is therefore taken and cannot hold anything else for a
    // scroll bar.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtr(bar, GWLP_USERDATA)), (500u << 16) | 100u);
    uint16_t pos = 0;
    EXPECT_EQ(win_SliderGetPos(nullptr, &pos), 0);
}

TEST_F(NativeCtlTest, EditAndButtonRules) {
    HWND edit = win_CreateEdit(hwnd_, 7, r_, "hello", 0);
    EXPECT_EQ(win_EditSetLimit(edit, -1), 0);
    // The limit can be set below the five characters already there. An edit control applies it to
    // later typing and does not cut the present text, so the selection from 1 to 3 below is still
    // valid.
    EXPECT_EQ(win_EditSetLimit(edit, 3), 1);
    int32_t limit = 0;
    EXPECT_EQ(win_EditGetLimit(edit, &limit), 1);
    EXPECT_EQ(limit, 3);
    EXPECT_EQ(win_EditSetSel(edit, 1, 3), 1);
    int32_t start = 0, end = 0;
    EXPECT_EQ(win_EditGetSel(edit, &start, &end), 1);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(win_EditGetSel(edit, nullptr, nullptr), 0);

    HWND box = win_CreateCheckBox(hwnd_, 8, r_, "c", 0x1);
    EXPECT_EQ(win_CheckBoxSet(box, 2), 1);
    EXPECT_EQ(win_CheckBoxGet(box), 2);
    // 5 is no check state. It is taken as plain checked, so the box reads back 1.
    EXPECT_EQ(win_CheckBoxSet(box, 5), 1);
    EXPECT_EQ(win_CheckBoxGet(box), 1);
    // The user's clicks cycle unchecked, checked, indeterminate.
    auto* q = qobject_cast<QCheckBox*>(qwin_Widget(box));
    // Setting the state back to 0 gives the click cycle a known start: 1, then 2, then 0 again.
    win_CheckBoxSet(box, 0);
    q->click();
    EXPECT_EQ(win_CheckBoxGet(box), 1);
    q->click();
    EXPECT_EQ(win_CheckBoxGet(box), 2);
    q->click();
    EXPECT_EQ(win_CheckBoxGet(box), 0);

    // Automatic radio buttons uncheck the others of their group only.
    HWND a = win_CreateRadioButton(hwnd_, 20, r_, "a", 0x20000000);
    HWND b = win_CreateRadioButton(hwnd_, 21, r_, "b", 0);
    HWND c = win_CreateRadioButton(hwnd_, 22, r_, "c", 0x20000000);
    win_ButtonSetCheck(a, true);
    win_ButtonSetCheck(c, true);
    // A click runs the automatic unchecking, which setting the check state alone does not do. That
    // is why a and c could both be checked by the calls above, and why only a loses its mark now.
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(win_ButtonGetCheck(a), 0);
    EXPECT_EQ(win_ButtonGetCheck(b), 1);
    EXPECT_EQ(win_ButtonGetCheck(c), 1) << "another group";
}

TEST_F(NativeCtlTest, OwnerDrawnListItemsAreMeasuredDrawnAndDeletedByTheDialog) {
    std::vector<std::string> heard;
    // Has to be in place before the list is created, because a list with items of one height asks
    // for that height while it is being made. The events are matched by the id 45, since no
    // control object exists at that point.
    D().handler = [&](int32_t target, kelEvent* ev) {
        if (target != 45 || ev->group != KEL_GROUP_LIST)
            return;
        auto* l = static_cast<kelEventList*>(ev);
        // Each entry is event code, item index and item data, so "515 1 77" is code 515 for item 1
        // holding 77.
        heard.push_back(std::to_string(ev->code) + " " + std::to_string(l->itemIndex) + " " +
                        std::to_string(l->itemData));
        // The answer goes back inside the event: the height is written here, and result 1 below
        // marks the event as handled.
        if (ev->code == KEL_LIST_MEASURE)
            l->itemHeight = 24;
        // Only item 1 is painted, so the green pixel found later also proves that the rectangle
        // belonged to the right item.
        if (ev->code == KEL_LIST_DRAW && l->itemIndex == 1) {
            win2d_SetColorRef(win2d_RGB(0, 255, 0));
            win2d_FillRect(2, l->itemRect.left, l->itemRect.top, l->itemRect.right, l->itemRect.bottom, 0);
        }
        ev->result = 1;
    };
    HWND list = win_CreateListBox(hwnd_, 45, kelRect(10, 10, 160, 150), 0x2, 0);
    D().Add(KEL_KIND_LIST, 45, 0x2, list);
    int16_t height = 0;
    // Read before anything is inserted, so the 24 was already settled without any items.
    win_ListGetItemHeight(list, &height, 0);
    EXPECT_EQ(height, 24) << "the dialog's measure";
    win_ListInsert(list, -1, "a");
    win_ListInsert(list, -1, "b");
    win_ListSetData(list, 1, 77);
    heard.clear();
    // Grabbing the widget forces it to paint, which sends the draw events to the handler.
    QImage shot = qwin_Widget(list)->grab().toImage();
    kelRect item;
    ASSERT_EQ(win_ListItemRect(list, &item, 1), 1);
    EXPECT_EQ(QColor(shot.pixel(item.left + 5, item.top + 5)), QColor(0, 255, 0));
    // Searched for and not compared as a whole, because painting also reports the other item and
    // the number of draw events is not fixed.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "515 1 77"), heard.end());
    heard.clear();
    win_ListDelete(list, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"516 1 77"});
    heard.clear();
    DestroyWindow(list);
    // Item 0 is the only one left and never had data set, so its entry ends in 0.
    EXPECT_EQ(heard, std::vector<std::string>{"516 0 0"}) << "the items left go with the list";
    // The handler refers to the local list of entries. It is dropped before that list goes out of
    // scope, as the dialog itself lives on until TearDown.
    D().handler = nullptr;
}

TEST_F(NativeCtlTest, OwnerDrawnButtonIsDrawnByTheDialogThroughThePort) {
    HWND button = win_CreatePushButton(hwnd_, 50, kelRect(10, 10, 90, 40), "", 0x4);
    D().Add(KEL_KIND_PUSHBUTTON, 50, 0x4, button);
    kelRect seenRect;
    uint32_t seenState = 0;
    Win2dDC* before = win2d_GetCurrentDC();
    D().handler = [&](int32_t target, kelEvent* ev) {
        if (target != 50 || ev->code != KEL_BTN_DRAW)
            return;
        auto* b = static_cast<kelEventPushBtn*>(ev);
        // Copied out because the event belongs to the dispatch, while the checks run after the
        // drawing is over.
        seenRect = b->itemRect;
        seenState = b->itemState;
        // The handler selects no device context of its own. While it runs, the port's current one
        // is the button's, which is why the red ends up in the button's image.
        win2d_SetColorRef(win2d_RGB(255, 0, 0));
        win2d_FillRect(2, b->itemRect.left, b->itemRect.top, b->itemRect.right, b->itemRect.bottom, 0);
        // A pen left behind does not outlive the drawing.
        win2d_SetPen(PS_DASH, 3, win2d_RGB(0, 0, 255));
        ev->result = 1;
    };
    QImage shot = qwin_Widget(button)->grab().toImage();
    EXPECT_EQ(seenRect.left, 0);
    // The rectangle starts at the button's own corner and not at its place in the dialog: 90 - 10
    // gives a width of 80.
    EXPECT_EQ(seenRect.right, 80) << "the item rectangle as the system gives it";
    EXPECT_TRUE(seenState & KEL_ITEM_ENABLED);
    // The middle of the 80 by 30 button, away from any border.
    EXPECT_EQ(QColor(shot.pixel(40, 15)), QColor(255, 0, 0));
    EXPECT_EQ(win2d_GetCurrentDC(), before) << "the port is restored";
}

}  // namespace
}  // namespace torvex::test
