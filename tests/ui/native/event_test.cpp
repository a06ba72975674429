// Event records: the live state at construction, the list selection fields
// and the one-line traces.
#include <cstring>

#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

class EventTest : public NativeTest {
  protected:
    // Both settings are changed through free functions and outlive the test object. Putting them
    // back here, which runs even after a failed assertion, keeps a swapped mouse or a silenced
    // trace out of the next test.
    void TearDown() override {
        qwin_SetButtonsSwapped(false);
        kelEvent_SetDescribeAll(true);
        NativeTest::TearDown();
    }
};

TEST_F(EventTest, FlagsHoldTheLiveButtonsThroughTheSwap) {
    qwin_SetButtonsSwapped(true);
    qwin_SetKeyDown(VK_RBUTTON, true);  // the physical right button
    kelEvent ev(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW);
    // With the buttons swapped, the physical right one counts as primary. The mask holds the down
    // and the up bit together, so the comparison also proves that the opposite bit is clear.
    EXPECT_EQ(ev.flags & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_PRIMARY_UP), KEL_FLAG_PRIMARY_DOWN);
    EXPECT_EQ(ev.flags & (KEL_FLAG_SECONDARY_DOWN | KEL_FLAG_SECONDARY_UP), KEL_FLAG_SECONDARY_UP);
    qwin_SetKeyDown(VK_RBUTTON, false);
    SetCursorPos(123, 45);
    kelEvent at(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW);
    EXPECT_EQ(at.x, 123);
    EXPECT_EQ(at.y, 45);
    EXPECT_EQ(at.result, 0);
    EXPECT_EQ(at.source, nullptr);
}

TEST_F(EventTest, ListEventsReadTheSelection) {
    // Without a control there is nothing to query: both valid flags stay 0 and both values stay
    // -1.
    kelEventBaseList bare(KEL_LIST_SELCHANGE, nullptr);
    EXPECT_EQ(bare.selValid, 0);
    EXPECT_EQ(bare.selIndex, -1);
    EXPECT_EQ(bare.dataValid, 0);
    EXPECT_EQ(bare.selData, -1);

    OpenDialog();
    HWND list = win_CreateListBox(hwnd_, 40, kelRect(10, 10, 160, 150), 0, 0);
    win_ListInsert(list, -1, "a");
    win_ListInsert(list, -1, "b");
    win_ListSetData(list, 1, 77);
    win_ListSetCurSel(list, 1);
    TestControl* plain = D().Add(KEL_KIND_LIST, 40, 0, list);
    kelEventList noValues(KEL_LIST_SELCHANGE, plain);
    EXPECT_EQ(noValues.selValid, 1);
    EXPECT_EQ(noValues.selIndex, 1);
    EXPECT_EQ(noValues.dataValid, 0) << "the list keeps no values";
    // The same list window gets a second control object that differs in its id and its flags. Item
    // 1 holds 77 in both cases, but only an object with KEL_OBJ_ITEM_DATA has it read into
    // selData.
    TestControl* valued = D().Add(KEL_KIND_LIST, 41, KEL_OBJ_ITEM_DATA, list);
    kelEventList withValues(KEL_LIST_SELCHANGE, valued);
    EXPECT_EQ(withValues.dataValid, 1);
    EXPECT_EQ(withValues.selData, 77);

    HWND combo = win_CreateComboBox(hwnd_, 42, kelRect(10, 160, 160, 180), 0);
    win_ComboInsert(combo, -1, "x");
    TestControl* drop = D().Add(KEL_KIND_DROPDOWN, 42, 0, combo);
    kelEventDropDown none(KEL_LIST_SELCHANGE, drop);
    EXPECT_EQ(none.selValid, 0) << "nothing selected yet";
    win_ComboSetCurSel(combo, 0);
    // The selection is read when the event is built, so the choice made above needs a new event to
    // show up.
    kelEventDropDown one(KEL_LIST_SELCHANGE, drop);
    EXPECT_EQ(one.selIndex, 0);
}

TEST_F(EventTest, Describe) {
    char buffer[100];
    // The buffer starts as 99 '#' and a terminator. A null answer becomes "(null) " plus the first
    // byte, so "(null) #" means that nothing was returned and that the first byte was left alone.
    auto describe = [&](const kelEvent& ev, int16_t enabled = 1) {
        std::memset(buffer, '#', sizeof buffer);
        buffer[sizeof buffer - 1] = 0;
        const char* r = ev.Describe(buffer, sizeof buffer, enabled);
        return r ? std::string(r) : std::string("(null) ") + buffer[0];
    };
    kelEvent wheel(KEL_RAW_WHEEL, KEL_GROUP_RAW);
    EXPECT_EQ(describe(wheel), "(null) #") << "codes above 3 write nothing";
    kelEvent move(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW);
    move.flags |= KEL_FLAG_SETCURSOR;
    move.source = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(describe(move), "kelEvent:MOUSEMOVE(SETCURSOR) FromSysObj=0x00001234 CtrlSysObj=0x00000000");
    EXPECT_EQ(describe(move, 0), "(null) #");
    kelEventTabSet tab(KEL_TAB_CHANGING);
    EXPECT_EQ(describe(tab), "Group=0x0003 Reason=0x0300  FromSysObj=0x00000000 CtrlSysObj=0x00000000");
    // This switch silences the general line with group and reason. The edit and slider events
    // below still give their own texts while it is off.
    kelEvent_SetDescribeAll(false);
    EXPECT_EQ(describe(tab), "(null) #");
    kelEventEdit edit(KEL_EDIT_KILLFOCUS);
    EXPECT_EQ(describe(edit), "kelEventEdit:KILLFOCUS");
    kelEventSlider slider(KEL_SLIDER_VAL_MIN);
    EXPECT_EQ(describe(slider), "kelEventSlider:VAL_MIN");
    kelEventSlider odd(2400);
    EXPECT_EQ(describe(odd), std::string(sizeof buffer - 1, '#')) << "an unknown code leaves the buffer";
    EXPECT_EQ(odd.Describe(nullptr, 0), nullptr);
}

TEST_F(EventTest, KeyCodesAndCommandIds) {
    const struct {
        int vk;
        uint8_t key;
    } keys[] = {{VK_TAB, 9},        {VK_RETURN, 7},   {VK_ESCAPE, 5},   {VK_DELETE, 8},
                {VK_LEFT, 0x80},    {VK_DOWN, 0x83},  {VK_PRIOR, 0x84}, {VK_INSERT, 0x89},
                {VK_MULTIPLY, '*'}, {VK_DIVIDE, '/'}, {'A', 0},         {VK_F5, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(kel_KeyCodeOfVirtualKey(k.vk), k.key) << k.vk;
    // 1 and 9 come out as 99 minus the id. Their neighbours 10 and 0 come back unchanged, which
    // pins both ends of the mapped range.
    EXPECT_EQ(kel_MapCommandId(1), 98);
    EXPECT_EQ(kel_MapCommandId(9), 90);
    EXPECT_EQ(kel_MapCommandId(10), 10);
    EXPECT_EQ(kel_MapCommandId(0), 0);
}

}  // namespace
}  // namespace torvex::test
