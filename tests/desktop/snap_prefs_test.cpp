// The Drafting Assistant preferences as a user meets them: File >
// Preferences opened by clicks, the Drafting Assistant entry of the list
// chosen by typing its name, "30;60" typed as the alignment angles and OK:
// the account's preferences file holds the two angles. Started again (with
// the user's shortcut that switches grid snapping off, since the grid wins
// over an alignment line within the hit radius), a line drawn with the Line
// button by two clicks whose second lies about five pixels off the 30-degree
// line through the first is saved along that line (the saved document read
// back).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLineButton = 1;
// The dialog's client area in dialog units, the first entry of its list and
// the alignment angles field of the page (the page area starts at 139, 19).
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kFirstEntryX = 40, kFirstEntryY = 25;
constexpr int kAlignX = 139 + 160, kAlignY = 19 + 36;

class DesktopSnapPrefs : public DesktopTest {
  protected:
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    void ClickAt(int x, int y, int settle = 800) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
};

TEST_F(DesktopSnapPrefs, AlignmentAnglesTypedOnThePageGuideTheNextLine) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();

    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    ASSERT_EQ(dialog.name, "Preferences");
    const Rect& d = dialog.rect;
    desktop_->Click(At(d, kFirstEntryX, kDialogWidth, true), At(d, kFirstEntryY, kDialogHeight, false));
    desktop_->Settle(500);
    // The list finds an entry by the first letters of its name.
    desktop_->Type("Dr");
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(dialog.rect), "snap-prefs-page.png");
    desktop_->MultiClick(At(d, kAlignX, kDialogWidth, true), At(d, kAlignY, kDialogHeight, false), 3);
    desktop_->Settle(300);
    desktop_->Key("ctrl+a");
    desktop_->Type("30;60");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(dialog.rect), "snap-prefs-typed.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);

    // The account's preferences hold the typed angles, written by OK.
    std::string written, prefsFolder;
    for (const auto& f : std::filesystem::recursive_directory_iterator(home_.path()))
        if (f.path().filename() == "txPrefs.ini") {
            written = test::ReadFileBytes(f.path().string());
            prefsFolder = f.path().parent_path().string();
        }
    EXPECT_NE(written.find("AlignAngle00=30.0"), std::string::npos) << written;
    EXPECT_NE(written.find("AlignAngle01=60.0"), std::string::npos) << written;
    EXPECT_EQ(written.find("AlignAngle02"), std::string::npos) << written;

    // Started again with the user's shortcut for switching grid snapping,
    // which would otherwise win over the alignment line: the angles come back
    // from the file.
    ASSERT_FALSE(prefsFolder.empty());
    test::WriteFileBytes(prefsFolder + "/Shortcuts.ini", "[Shortcuts]\r\nTo Grid=g\r\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo again = Frame();
    const std::set<xcb_window_t> started = WindowIds();
    desktop_->Click(again.rect.CentreX(), again.rect.CentreY() + 200);
    desktop_->Settle(500);
    desktop_->Key("g");
    desktop_->Settle(500);

    // The second click lies 200 pixels right of the first and 110 up: 28.8
    // degrees, about five pixels off the 30-degree line.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kLineButton);
    ClickAt(tools.rect.x + cells[kLineButton].CentreX(), tools.rect.y + cells[kLineButton].CentreY(), 1500);
    const int x0 = again.rect.CentreX() - 150, y0 = again.rect.CentreY() + 120;
    ClickAt(x0, y0);
    desktop_->Move(x0 + 150, y0 - 80);
    desktop_->Settle(400);
    desktop_->Move(x0 + 200, y0 - 110);
    desktop_->Settle(800);
    ClickAt(x0 + 200, y0 - 110);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const std::string path = Scratch() + "/snapped.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    std::vector<SavedEntity> lines;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedLine && !e.hidden && e.points.size() >= 2)
            lines.push_back(e);
    ASSERT_EQ(lines.size(), 1u) << Describe(saved);
    const SavedPoint& a = lines[0].points[0];
    const SavedPoint& b = lines[0].points[1];
    const double degrees = std::atan2(std::abs(b.y - a.y), std::abs(b.x - a.x)) * 180.0 / M_PI;
    EXPECT_NEAR(degrees, 30.0, 0.01) << "the line was not snapped to 30 degrees: " << Describe(lines[0]);
    for (const std::string& stuck : AnswerNewWindows(started))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
