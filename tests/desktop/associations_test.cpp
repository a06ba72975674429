// The registration of the document types as a user does it: File >
// Preferences, the File Associations page, every type but ".tx" cleared, the
// register button; the desktop entry and the MIME package then lie in the
// account's data folder, and the MIME database built over them holds its
// cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/screen_reading.h"
#include "tests/support/temp_dir.h"

namespace torvex::desktop {
namespace {

// The preferences dialog's client area in dialog units, its first list
// entry, and on the page area (it starts at 139, 19) the check boxes of
// ".pm", ".os", ".ts" and ".tk6" and the register button.
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kFirstEntryX = 40, kFirstEntryY = 25;
constexpr int kBoxX = 139 + 10;
constexpr int kBoxY[] = {19 + 40, 19 + 56, 19 + 72, 19 + 88};
constexpr int kRegisterX = 139 + 171, kRegisterY = 19 + 57;

class Associations : public DesktopTest {
  protected:
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    std::string Data(const std::string& name) const { return home_.path().string() + "/data/" + name; }
};

TEST_F(Associations, TheRegisterButtonWritesTheDesktopEntryAndTheMimePackageForTheCheckedType) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> before = WindowIds();
    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    const Rect& d = dialog.rect;
    desktop_->Click(At(d, kFirstEntryX, kDialogWidth, true), At(d, kFirstEntryY, kDialogHeight, false));
    desktop_->Settle(500);
    desktop_->Type("File ");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(d), "associations-page.png");
    for (int y : kBoxY) {
        desktop_->Click(At(d, kBoxX, kDialogWidth, true), At(d, y, kDialogHeight, false));
        desktop_->Settle(300);
    }
    KeepPicture(desktop_->Capture(d), "associations-tx-only.png");
    desktop_->Click(At(d, kRegisterX, kDialogWidth, true), At(d, kRegisterY, kDialogHeight, false));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(Data("mime/mime.cache")); }, 15000))
        << "update-mime-database did not run over the account's MIME folder";
    const std::string entry = test::ReadFileBytes(Data("applications/torvex.desktop"));
    const std::string package = test::ReadFileBytes(Data("mime/packages/torvex.xml"));
    EXPECT_NE(entry.find("MimeType=application/x-torvex-tx;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find(" %f\n"), std::string::npos) << entry;
    EXPECT_NE(package.find("<glob pattern=\"*.tx\"/>"), std::string::npos) << package;
    EXPECT_EQ(package.find("*.pm"), std::string::npos) << package;
    EXPECT_EQ(package.find("*.tk6"), std::string::npos) << package;

    // The register button keeps the focus: Escape closes the dialog (the page was saved already).
    desktop_->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
        << "Escape did not close the dialog";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
