// The dialog picture: chosen from the localization menu by a journal, written
// into the backup folder as a bitmap the program's reader takes back with the
// dialog's pixels, replaced by a second save (also of another dialog of the
// same name) and kept without force, the dialog ended on request, and names
// that would leave the folder refused.
#include <filesystem>

#include "modeling/base/bmpread.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialogmacro/dialog_macro.h"
#include "modeling/ui/dialogmacro/dialog_picture.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_snapshot.h"
#include "modeling/windows/journal.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class DialogPictureTest : public ControlsFixture {
  protected:
    void TearDown() override {
        journal_MemoryRecorder().Stop();
        ControlsFixture::TearDown();
    }
    // A running modeless dialog with a label and a button.
    std::unique_ptr<LogDialog> Running(const char* name, int16_t width = 240) {
        auto d = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(200, 200, 200 + width, 330),
                                             name);
        d->AddControl(new kelTextControl(d.get(), -1, 0, "Width", kelRect(10, 10, 60, 30)));
        d->AddControl(new kelPushBtnControl(d.get(), KEL_ID_OK, 1, "OK", kelRect(100, 60, 175, 83)));
        d->DoModal();
        Drain();
        return d;
    }
    static std::string Backup(const std::string& name) { return FILE_GetBackupFilePath(name); }
};

TEST_F(DialogPictureTest, TheMenusPictureItemWritesTheDialogAsABitmapTheReaderTakesBack) {
    auto d = Running("Shot");
    {
        IniFile settings(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        settings.WriteBool("Localization", "DialogDumpIsOn", true);
    }
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    choice.message = 6 + 61 * 256;
    journal_MemoryRecorder().StartPlayback({choice});
    dlgmacro_ShowMenu(d.get(), 250, 250);
    journal_MemoryRecorder().Stop();

    const std::string path = Backup("Shot.bmp");
    ASSERT_EQ(kelDialog_PicturePath(d.get()), path);
    BmpImage picture(path.c_str());
    ASSERT_TRUE(picture.IsValid()) << path;
    const QImage screen = win2d_QImage(win_CaptureWindow(d->GetHwnd()));
    ASSERT_EQ(picture.Width(), screen.width());
    ASSERT_EQ(picture.Height(), screen.height());
    // The button's face and the dialog's ground, pixel for pixel.
    for (const QPoint& p : {QPoint(5, 5), QPoint(120, 70), QPoint(screen.width() - 1, screen.height() - 1)}) {
        uint8_t r = 0, g = 0, b = 0;
        ASSERT_TRUE(picture.GetRGB(p.x(), p.y(), &r, &g, &b));
        const QRgb want = screen.pixel(p);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{qRed(want), qGreen(want), qBlue(want)}))
            << p.x() << "," << p.y();
    }
    EXPECT_TRUE(d->IsOpen()) << "the dialog goes on";
}

TEST_F(DialogPictureTest, ASecondSaveReplacesThePictureAndWithoutForceTheFileIsKept) {
    const std::string path = Backup("Same.bmp");
    auto narrow = Running("Same", 200);
    ASSERT_TRUE(kelDialog_SavePicture(narrow.get(), 1, 0));
    const int32_t first = BmpImage(path.c_str()).Width();
    // Another dialog of the same name writes the same file.
    auto wide = Running("Same", 300);
    ASSERT_TRUE(kelDialog_SavePicture(wide.get(), 1, 0));
    const int32_t second = BmpImage(path.c_str()).Width();
    EXPECT_GT(second, first);
    EXPECT_FALSE(kelDialog_SavePicture(narrow.get(), 0, 0)) << "without force an existing picture stays";
    EXPECT_EQ(BmpImage(path.c_str()).Width(), second);
    // Closing ends the dialog with 0, also when nothing was written.
    EXPECT_FALSE(kelDialog_SavePicture(narrow.get(), 0, 1));
    EXPECT_TRUE(narrow->IsFinished());
    EXPECT_EQ(narrow->GetResult(), 0);
}

TEST_F(DialogPictureTest, NamesThatWouldLeaveTheBackupFolderWriteNothing) {
    const std::filesystem::path folder = std::filesystem::path(Backup("x")).parent_path();
    for (const char* name : {"../Escape", "sub/Name", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        auto d = Running(name);
        EXPECT_EQ(kelDialog_PicturePath(d.get()), "");
        EXPECT_FALSE(kelDialog_SavePicture(d.get(), 1, 0));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Escape.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
    EXPECT_FALSE(kelDialog_SavePicture(nullptr, 1, 1));
}

}  // namespace
}  // namespace torvex::test
