// The recent files and the automatic backup as a user meets them: two
// drawings saved with File > Save As put two rows at the end of the File
// menu, newest first, and the second row opens the older drawing again; on
// the Filing page of File > Preferences, a backup after every change is
// switched on, and the next line drawn leaves a backup file in the account.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/screen_reading.h"

namespace torvex::desktop {
namespace {

constexpr size_t kFileMenu = 0;
constexpr size_t kLineButton = 1;
// File > Preferences... (separators are no rows).
constexpr size_t kPreferencesRow = 10;
// The preferences dialog's client area in dialog units, its first list
// entry, and on the Filing page (its area starts at 139, 19) the autosave
// switch and the field of the number of changes.
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kFirstEntryX = 40, kFirstEntryY = 25;
constexpr int kAutoSaveX = 139 + 24, kAutoSaveY = 19 + 149;
constexpr int kCommandsX = 139 + 122, kCommandsY = 19 + 169;

class RecentFiles : public DesktopTest {
  protected:
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    // A line drawn with the Tools palette's Line button and two clicks.
    void DrawLine(int y) {
        WindowInfo tools;
        const std::vector<Rect> buttons = ToolsButtons(&tools);
        ASSERT_GT(buttons.size(), kLineButton) << "the Tools palette shows too few buttons";
        desktop_->Click(tools.rect.x + buttons[kLineButton].CentreX(),
                        tools.rect.y + buttons[kLineButton].CentreY());
        desktop_->Settle(1500);
        const WindowInfo frame = Frame();
        const int cx = frame.rect.CentreX() + 150;
        desktop_->Click(cx - 120, y);
        desktop_->Settle(700);
        desktop_->Click(cx + 120, y);
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(800);
    }
    // The rows of the File menu, opened by a click on its title, then closed.
    std::vector<MenuRow> FileRows() {
        const WindowInfo menu = OpenMenu(kFileMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return {};
        std::vector<MenuRow> rows = RowsOf(menu);
        KeepPicture(desktop_->Capture(menu.rect), "recent-file-menu-" + std::to_string(rows.size()) + ".png");
        CloseMenus();
        return rows;
    }
    static int Lines(const std::vector<SavedEntity>& saved) {
        int n = 0;
        for (const SavedEntity& e : saved)
            n += e.type == kSavedLine && !e.hidden ? 1 : 0;
        return n;
    }
    // The backup files anywhere in the account.
    std::vector<std::string> Backups() const {
        std::vector<std::string> found;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(home_.path(), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() > 7 && name.find(".bk") != std::string::npos && name.ends_with(".tx"))
                found.push_back(it->path().string());
        }
        return found;
    }
};

TEST_F(RecentFiles, SavedDrawingsAreListedOnTheFileMenuAndAnAutosaveAfterOneChangeWritesABackup) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const std::vector<MenuRow> fixed = FileRows();
    ASSERT_GT(fixed.size(), kPreferencesRow) << "the File menu did not open";

    const std::string first = Scratch() + "/first.tx", second = Scratch() + "/second.tx";
    ASSERT_NO_FATAL_FAILURE(DrawLine(frame.rect.CentreY() + 40));
    ASSERT_TRUE(SaveAs(first)) << "File > Save As saved nothing";
    ASSERT_NO_FATAL_FAILURE(DrawLine(frame.rect.CentreY() - 40));
    ASSERT_TRUE(SaveAs(second)) << "File > Save As saved nothing";

    // The title bar of the drawing window, which names the document shown.
    auto titleBar = [&] {
        const QImage screen = Still();
        const Rect bar = DrawingTitleBar(screen, frame.rect);
        return bar.y < 0 || bar.h <= 0 ? QImage() : screen.copy(frame.rect.x, bar.y, frame.rect.w, bar.h);
    };
    const QImage secondTitle = titleBar();
    ASSERT_FALSE(secondTitle.isNull()) << "no title bar of the drawing window";
    KeepPicture(secondTitle, "recent-title-second.png");

    // Both documents end the File menu, newest first: the second row is the first drawing.
    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(kFileMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE);
    const std::vector<MenuRow> rows = RowsOf(menu);
    KeepPicture(desktop_->Capture(menu.rect), "recent-file-menu-two.png");
    ASSERT_EQ(rows.size(), fixed.size() + 2) << "not one row for each saved document";
    EXPECT_TRUE(rows[fixed.size()].enabled);
    EXPECT_TRUE(rows[fixed.size() + 1].enabled);
    desktop_->Click(rows[fixed.size() + 1].rect.x + 40, rows[fixed.size() + 1].rect.CentreY());
    desktop_->Settle(2000);
    // The question whether the file takes the drawing's place: the offered answer.
    WindowInfo box;
    if (WaitForDialog(ids, &box, 4000)) {
        desktop_->Key("Return");
        desktop_->Settle(2000);
    }
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    QImage firstTitle;
    EXPECT_TRUE(WaitUntil(
        [&] {
            firstTitle = titleBar();
            return !firstTitle.isNull() && firstTitle != secondTitle;
        },
        15000))
        << "the drawing window's title still names the second drawing";
    KeepPicture(firstTitle, "recent-title-first.png");
    const std::string reopened = Scratch() + "/reopened.tx";
    ASSERT_TRUE(SaveAs(reopened));
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(reopened, Scratch(), &saved, &why)) << why;
    EXPECT_EQ(Lines(saved), 1) << "the first drawing held one line: " << Describe(saved);

    // File > Preferences, the Filing entry (typed into the group list, past
    // "File Associations"), autosave after 1 change.
    const std::set<xcb_window_t> before = WindowIds();
    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    const Rect& d = dialog.rect;
    desktop_->Click(At(d, kFirstEntryX, kDialogWidth, true), At(d, kFirstEntryY, kDialogHeight, false));
    desktop_->Settle(500);
    desktop_->Type("Fili");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(d), "recent-filing-page.png");
    desktop_->Click(At(d, kAutoSaveX, kDialogWidth, true), At(d, kAutoSaveY, kDialogHeight, false));
    desktop_->Settle(500);
    desktop_->MultiClick(At(d, kCommandsX, kDialogWidth, true), At(d, kCommandsY, kDialogHeight, false), 3);
    desktop_->Settle(300);
    desktop_->Key("ctrl+a");
    desktop_->Type("1");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(d), "recent-filing-autosave.png");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
        << "OK did not close the dialog";
    desktop_->Settle(1000);

    EXPECT_TRUE(Backups().empty());
    ASSERT_NO_FATAL_FAILURE(DrawLine(frame.rect.CentreY() + 100));
    EXPECT_TRUE(WaitUntil([&] { return !Backups().empty(); }, 10000)) << "one change wrote no backup";
    for (const std::string& path : Backups())
        EXPECT_NE(path.find("reopened.bk"), std::string::npos) << path;
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
