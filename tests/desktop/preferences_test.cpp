// The preferences as a user meets them: File > Preferences opens the
// preferences dialog; with the Units entry of its list chosen, 1 typed over
// the decimal digits and OK, the status line's coordinate readout shows one
// decimal where it showed three: the values of the point under the resting
// pointer are drawn with two digits fewer each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kFileMenu = 0;
// File > Preferences... (New, Open, Close, Save, Save As, Revert, Import,
// Export, Batch, Parts, Preferences; separators are no rows).
constexpr size_t kPreferencesRow = 10;
// The dialog's client area in dialog units, and the places a user aims at
// in it: the first entry of the group list (Units is its last), and the decimal digits field
// of the Units page (the page area starts at 139, 19).
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kFirstEntryX = 40, kFirstEntryY = 25;
constexpr int kDigitsX = 139 + 154, kDigitsY = 19 + 36;
// Where the coordinate readout starts in the status line, from the frame's left.
constexpr int kReadoutLeft = 300;

class DesktopPreferences : public DesktopTest {
  protected:
    // A point of the dialog given in dialog units, on the screen.
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    // The ink of the readout: the dark pixels of the strip right of where
    // the status line's other fields end, where the X, Y and Z values stand.
    static int Ink(const QImage& strip) {
        int n = 0;
        for (int x = kReadoutLeft; x < strip.width(); ++x)
            for (int y = 0; y < strip.height(); ++y)
                n += qGray(strip.pixel(x, y)) < 100 ? 1 : 0;
        return n;
    }
};

TEST_F(DesktopPreferences, UnitsDecimalsSetInTheDialogShowInTheStatusReadout) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    // The readout of the point under the pointer, resting in the drawing.
    const int restX = frame.rect.x + frame.rect.w / 2 + 37, restY = frame.rect.y + frame.rect.h / 2 + 23;
    const Rect strip{frame.rect.x, frame.rect.y + frame.rect.h - 60, frame.rect.w / 2, 60};
    auto readout = [&] {
        desktop_->Move(restX - 20, restY - 20);
        desktop_->Settle(300);
        desktop_->Move(restX, restY);
        desktop_->Settle(1200);
        return desktop_->Capture(strip);
    };
    const QImage before = readout();
    KeepPicture(before, "preferences-readout-before.png");

    const WindowInfo menu = OpenMenu(kFileMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the File menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kPreferencesRow);
    ASSERT_TRUE(rows[kPreferencesRow].enabled) << "File > Preferences is greyed";
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(rows[kPreferencesRow].rect.x + 40, rows[kPreferencesRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "File > Preferences opened no dialog";
    EXPECT_EQ(dialog.name, "Preferences");
    desktop_->Settle(1500);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    KeepPicture(desktop_->Capture(dialog.rect), "preferences-dialog.png");

    const Rect& d = dialog.rect;
    // Units is the last entry of the list: the first one clicked, then End.
    desktop_->Click(At(d, kFirstEntryX, kDialogWidth, true), At(d, kFirstEntryY, kDialogHeight, false));
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Settle(800);
    desktop_->MultiClick(At(d, kDigitsX, kDialogWidth, true), At(d, kDigitsY, kDialogHeight, false), 3);
    desktop_->Settle(300);
    desktop_->Key("ctrl+a");
    desktop_->Type("1");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "preferences-units-typed.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);

    const QImage after = readout();
    KeepPicture(after, "preferences-readout-after.png");
    const int three = Ink(before), one = Ink(after);
    ASSERT_GT(one, 0) << "no readout after";
    // "0.500" and "-0.250" become "0.5" and "-0.2" (Z stays "0.0"): four of
    // about fourteen glyphs go.
    EXPECT_LT(one * 100, three * 85) << "the readout did not drop to one decimal";
    EXPECT_GT(one * 100, three * 50) << "the readout lost more than the decimals";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
