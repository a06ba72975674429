// Dialog placement on real windows: the placement memory in "txDialogs.ini"
// (round trip, the preference that stops it, a stored position without a
// size), placing beside the current drawing window, collapsing to the strip
// and back, the caption's collapse menu answered from a journal, and keeping
// an oversized dialog on the screen.
#include <gtest/gtest.h>

#include "modeling/base/iniutils.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/windows/journal.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dialog/dialog_fixture.h"

namespace torvex::test {
namespace {

class DialogPlaceTest : public DialogTest {
  protected:
    // Removes the settings file before each test, so no placement stored by an earlier test can be
    // restored. A file that does not exist is no problem, as the result of the removal is ignored.
    void SetUp() override {
        DialogTest::SetUp();
        path_ = kelDialog_IniPath();
        std::remove(path_.c_str());
    }
    // Asks a short-lived dialog for the path, so the tests read and write the very file that the
    // dialogs use.
    static std::string kelDialog_IniPath() {
        LogDialog probe(DLG_NO_OWNER);
        return probe.GetIniFileName(nullptr, 0);
    }
    std::string path_;
};

TEST_F(DialogPlaceTest, PositionAndSizeComeBackFromTheSettingsFile) {
    {
        // The dialog's name becomes the section of the settings file, which is how the second
        // dialog below finds what this one saved.
        LogDialog d(DLG_SIZABLE, kelRect(100, 100, 400, 300), "Render Options");
        ASSERT_EQ(d.Move(kelPoint{123, 77}, 0), 1);
        ASSERT_EQ(d.SetSize(kelSize{333, 222}), 1);
        d.SetCollapseEdges(DLG_EDGE_RIGHT, DLG_EDGE_NONE);
        d.SetAllowCollapse(false);
        d.SavePosition();
    }
    {
        // The file is read directly, so the stored form is checked apart from the code that loads
        // it: two numbers joined by a comma.
        IniFile file(path_, false);
        char text[32] = {0};
        file.GetString("Render Options", "UpperLeftPos", "", text, sizeof text);
        EXPECT_STREQ(text, "123,77");
        file.GetString("Render Options", "WidthHeight", "", text, sizeof text);
        EXPECT_STREQ(text, "333,222");
    }
    // Starts with another position and size, so the values checked below can only have come from
    // the file.
    LogDialog d(DLG_SIZABLE, kelRect(10, 10, 210, 110), "Render Options");
    Calls().clear();
    // The stored position takes precedence over the requested placement, and true reports that it
    // was restored.
    EXPECT_TRUE(d.LoadPosition(DLG_PLACE_ON_FRAME, nullptr));
    RECT r = WindowRect(d.GetHwnd());
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 77);
    EXPECT_EQ(r.right - r.left, 333);
    EXPECT_EQ(r.bottom - r.top, 222);
    EXPECT_EQ(d.GetLRCollapseEdge(), DLG_EDGE_RIGHT);
    EXPECT_FALSE(d.AllowsCollapse());
    EXPECT_TRUE(Saw("dialog 100 261"));
}

TEST_F(DialogPlaceTest, AStoredPositionWithoutASizeKeepsTheSizeAndSendsTheSizingEvents) {
    // The section holds a position but no size, so the dialog has to supply its own.
    torvex::test::WriteFileBytes(path_, "[Layers]\r\nUpperLeftPos=40,50\r\n");
    LogDialog d(DLG_SIZABLE, kelRect(10, 10, 210, 110), "Layers");
    const RECT before = WindowRect(d.GetHwnd());
    // Clears what was logged while the dialog was built, so the events checked below come from the
    // loading.
    Calls().clear();
    EXPECT_TRUE(d.LoadPosition(0, nullptr));
    RECT r = WindowRect(d.GetHwnd());
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, before.right - before.left);
    EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
    EXPECT_TRUE(Saw("dialog 100 261"));
    EXPECT_TRUE(Saw("dialog 100 262"));
}

TEST_F(DialogPlaceTest, WithThePreferenceOffNothingIsWritten) {
    torvex::test::WriteFileBytes(path_, "[Layers]\r\nUpperLeftPos=40,50\r\n");
    dialogServices_.savePositions = false;
    {
        LogDialog d(0, kelRect(10, 10, 210, 110), "Layers");
        d.SavePosition();
    }
    // The file is compared byte for byte: the existing entry must be neither updated nor removed.
    EXPECT_EQ(torvex::test::ReadFileBytes(path_), "[Layers]\r\nUpperLeftPos=40,50\r\n");
    // Without a stored position and with no placement asked for, nothing moves.
    LogDialog d(0, kelRect(10, 10, 210, 110), "Other");
    const RECT before = WindowRect(d.GetHwnd());
    EXPECT_FALSE(d.LoadPosition(0, nullptr));
    EXPECT_EQ(WindowRect(d.GetHwnd()).left, before.left);
}

TEST_F(DialogPlaceTest, PlacedBesideTheCurrentDrawingWindow) {
    HWND drawing = AddDrawingWindow(4, 20, 30, 300, 200);
    globals->CurDrawWindow = 4;
    LogDialog d(0, kelRect(0, 0, 200, 100), "Beside");
    // The height is measured on the window, since it need not equal that of the rectangle passed
    // to the constructor.
    const int height = WindowRect(d.GetHwnd()).bottom - WindowRect(d.GetHwnd()).top;
    // The dialog does move here, yet the result is false, because true is kept for a position read
    // from the file.
    EXPECT_FALSE(d.LoadPosition(0x20000082, nullptr)) << "placed, not restored";
    RECT ref = WindowRect(drawing);
    RECT r = WindowRect(d.GetHwnd());
    EXPECT_EQ(r.left, ref.right) << "one pixel right of the drawing window's last column";
    // The dialog is centred vertically on the drawing window: with heights of 200 and 100 it would
    // start 50 pixels below the top.
    EXPECT_EQ(r.top, ref.top + ((ref.bottom - ref.top) - height) / 2);
    globals->CurDrawWindow = -1;
    EXPECT_FALSE(d.PlaceRelative(0x20000082, nullptr)) << "no drawing window: nothing to place against";
}

TEST_F(DialogPlaceTest, CollapseToTheStripAndBack) {
    LogDialog d(0, kelRect(200, 150, 500, 350), "Strip");
    // The chosen edges decide which corner stays in place. With left and top, the strip keeps the
    // dialog's upper left corner.
    d.SetCollapseEdges(DLG_EDGE_LEFT, DLG_EDGE_TOP);
    EXPECT_FALSE(d.Collapse()) << "not open";
    // Without the modal flag this call returns at once and leaves the dialog open, which
    // collapsing requires.
    d.DoModal();
    RECT full = WindowRect(d.GetHwnd());
    ASSERT_TRUE(d.Collapse());
    RECT strip = WindowRect(d.GetHwnd());
    EXPECT_EQ(strip.left, full.left);
    EXPECT_EQ(strip.top, full.top);
    EXPECT_EQ(strip.right - strip.left, 30);
    EXPECT_EQ(strip.bottom - strip.top, 20);
    EXPECT_FALSE(d.Collapse()) << "already collapsed";

    // Saving while collapsed stores the full rectangle.
    d.SavePosition();
    {
        IniFile file(path_, false);
        char text[32] = {0};
        file.GetString("Strip", "UpperLeftPos", "", text, sizeof text);
        EXPECT_EQ(std::string(text), std::to_string(full.left) + "," + std::to_string(full.top));
        file.GetString("Strip", "LRCollapseMode", "", text, sizeof text);
        EXPECT_STREQ(text, "LEFT");
    }

    // The pointer over the dialog expands it.
    kelEvent move(KEL_RAW_MOUSEMOVE, KEL_GROUP_RAW);
    // The event must name the dialog's own window as its source, as a real mouse move over it
    // would.
    move.source = d.GetHwnd();
    d.DispatchEvent(d.GetId(), &move);
    RECT back = WindowRect(d.GetHwnd());
    EXPECT_EQ(back.left, full.left);
    EXPECT_EQ(back.right, full.right);
    EXPECT_EQ(back.bottom, full.bottom);
    EXPECT_FALSE(d.IsCollapsed());
    // The full rectangle is held only while the dialog is collapsed; expanding makes it invalid
    // again.
    EXPECT_FALSE(d.GetFullRect().IsValid());

    // Another dialog collapses the others, never itself; modal dialogs never.
    LogDialog other(0, kelRect(600, 150, 700, 250), "Other");
    other.SetCollapseEdges(DLG_EDGE_RIGHT, DLG_EDGE_NONE);
    other.DoModal();
    DLG_CollapseAllExcept(&d);
    EXPECT_TRUE(other.IsCollapsed());
    EXPECT_FALSE(d.IsCollapsed());
    // Now the roles are reversed: the dialog spared by the previous call is the one that
    // collapses.
    DLG_CollapseOthers(&other);
    EXPECT_TRUE(d.IsCollapsed());
}

TEST_F(DialogPlaceTest, TheCaptionsMenuChoosesTheCollapseEdges) {
    LogDialog d(0, kelRect(200, 150, 500, 350), "Edges");
    d.DoModal();
    // A secondary press on the caption of a modeless dialog; each press shows
    // the menu, whose choice comes from the journal: top, then bottom (which
    // replaces it), then bottom again (which clears it), then left.
    const int32_t choices[] = {60 * 256 + 4, 60 * 256 + 6, 60 * 256 + 6, 60 * 256 + 7};
    // The expected edges after each of the four presses. The two directions are independent, and 0
    // means that no edge is chosen.
    const char tb[] = {'T', 'B', 0, 0};
    const char lr[] = {0, 0, 0, 'L'};
    for (int i = 0; i < 4; ++i) {
        JournalEvent choice;
        choice.lParam = JOURNAL_MENU_COMMAND;
        choice.message = choices[i];
        // The playback has to run before the press is dispatched, because the menu takes its
        // choice during that call.
        journal_MemoryRecorder().StartPlayback({choice});
        kelEvent press(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
        // Both flags are needed: the secondary button going down, and outside the client area,
        // where the caption is.
        press.flags = KEL_FLAG_SECONDARY_DOWN | KEL_FLAG_NONCLIENT;
        press.source = d.GetHwnd();
        EXPECT_EQ(d.DispatchEvent(d.GetId(), &press), 1);
        journal_MemoryRecorder().Stop();
        EXPECT_EQ(d.GetTBCollapseEdge(), tb[i]) << i;
        EXPECT_EQ(d.GetLRCollapseEdge(), lr[i]) << i;
    }
    // Not for a dialog that may not collapse.
    d.SetAllowCollapse(false);
    kelEvent press(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
    press.flags = KEL_FLAG_SECONDARY_DOWN | KEL_FLAG_NONCLIENT;
    press.source = d.GetHwnd();
    // No choice is queued this time, and 0 shows that the press was not taken.
    EXPECT_EQ(d.DispatchEvent(d.GetId(), &press), 0);
}

TEST_F(DialogPlaceTest, AnOversizedDialogIsKeptOnTheScreen) {
    RECT screen{0, 0, 1600, 1200};
    RECT work{0, 0, 1600, 1160};
    // Set before the dialogs are created, so the result does not depend on the real screen. The
    // fixture's TearDown removes it.
    qwin_SetScreenOverride(&screen, &work);
    LogDialog wide(0, kelRect(200, 100, 3200, 400));
    LogDialog beyond(0, kelRect(1300, 100, 1610, 400));
    const RECT wideBefore = WindowRect(wide.GetHwnd());
    ASSERT_GE(wideBefore.right - wideBefore.left, 3000);
    // The second dialog's right edge 10 pixels beyond the work area.
    const RECT b0 = WindowRect(beyond.GetHwnd());
    // The left edge is worked out from the measured width, so the right edge lands on 1610
    // whatever the frame adds.
    beyond.Move(kelPoint{static_cast<int16_t>(1610 - (b0.right - b0.left)), 100}, 0);
    DLG_KeepAllOnScreen();
    RECT w = WindowRect(wide.GetHwnd());
    // A dialog wider than the work area is moved to its left edge and cut to its width of 1600,
    // while the height, which fits, stays.
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.right - w.left, 1600);
    EXPECT_EQ(w.bottom - w.top, wideBefore.bottom - wideBefore.top);
    RECT b = WindowRect(beyond.GetHwnd());
    // The work area ends at 1600, so the overhang is 10. The extra pixel puts the right edge at
    // 1599, just inside.
    EXPECT_EQ(b.right, 1610 - 11) << "10 pixels beyond: moved 11 left";
}

}  // namespace
}  // namespace torvex::test
