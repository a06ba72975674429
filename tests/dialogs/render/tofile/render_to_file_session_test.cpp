// Render > Render to File in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: BMP chosen, the
// lock let go, 320 x 200 typed, the open-image box checked, OK; the file the
// save request named is a 320 x 200 picture the picture library reads, and
// "txDialogs.ini" holds the flag. A second journal cancels: no file, and the
// settings file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/render/tofile/RenderToFile.h"
#include "modeling/dialogs/render/tofile/render_file_commands.h"
#include "modeling/photorender/scene/render_output.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/windows/wintablewin.h"
#include "platform/render/image_files.h"
#include "tests/support/harness/dialog_sends.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// Plays menu picks and dialog input as a recorded session, then checks what the dialog left
// behind: the picture, the stored flag and the result code. Each test lists its steps first and
// Run plays them, so the steps write into the test's locals by reference and the expectations come
// after Run. The fixture's chooser answers the save request with a path in the test's folder and
// notes the type it was asked for.
constexpr int16_t kRenderMenu = 139;
constexpr int16_t kRenderToFile = 10;

class RenderToFileSession : public DrawingSessionTest {
  protected:
    // The base comes up first because target_ is made from its dir_. The chooser then stands in
    // for a person picking a file: it fills in the spec and returns true for a choice made.
    void SetUp() override {
        DrawingSessionTest::SetUp();
        target_ = dir_.file("render.bmp");
        renfile_SetChooser([this](int16_t type, FileSpec* spec) {
            chosenType_ = type;
            spec->SetPath(target_);
            return true;
        });
    }
    // The chooser captures this, so it has to be taken out before the fixture object goes away.
    void TearDown() override {
        ren2_Init(false);
        renfile_SetChooser(nullptr);
        DrawingSessionTest::TearDown();
    }
    // isDefault tells a stored value from the fallback false, which the return value alone cannot
    // do.
    static bool OpenFlag(bool* isDefault) {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 1), false);
        return ini.GetBool("Render to File", "OpenResultedImage", false, isDefault);
    }
    std::string target_;
    int16_t chosenType_ = -1;
};

TEST_F(RenderToFileSession, ABitmapOf320By200IsWrittenAndTheFlagKept) {
    bool opened = false;
    int16_t result = -1;
    DrawingSession s = Session();
    s.Do([] { ren2_Init(true); })
        .Menu(kRenderMenu, kRenderToFile)
        .Wait(200)
        .Do(session_InOpenDialog<kelRenFileDlgC>(&opened,
                                                 [&](kelRenFileDlgC* d) {
                                                     session_ChooseItem(*d, RENFILE_FORMAT, 0);
                                                     // The lock goes before the numbers are typed, so
                                                     // that 320 and 200 can stand together whatever the
                                                     // window's proportions are.
                                                     session_SetBox(*d, RENFILE_LOCK, false);
                                                     session_Enter(*d, RENFILE_WIDTH, "320");
                                                     session_Enter(*d, RENFILE_HEIGHT, "200");
                                                     session_SetBox(*d, RENFILE_OPEN_IMAGE, true);
                                                     session_Push(*d, KEL_ID_OK);
                                                     // Read in the same step as the push, while the
                                                     // dialog pointer is at hand. OK gives 1 here, and
                                                     // Cancel gives 0 in the last test.
                                                     result = d->GetResult();
                                                 }))
        .Move({0, 0, 0})
        .Wait(1500);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Render > Render to File opened no dialog";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(chosenType_, 19);
    ImgPixels written;
    std::string message;
    ASSERT_TRUE(img_Read(target_, img_FileFormat(target_), &written, &message)) << message;
    EXPECT_EQ(img_FileFormat(target_), IMG_BMP);
    EXPECT_EQ(written.width, 320);
    EXPECT_EQ(written.height, 200);
    bool isDefault = true;
    EXPECT_TRUE(OpenFlag(&isDefault));
    EXPECT_FALSE(isDefault);
}

// The first Render to File of a drawing proposes the picture the drawing
// window shows, its proportions locked; the next one proposes the width
// used last, its height in the window's proportions.
TEST_F(RenderToFileSession, TheDialogProposesTheWindowsSizeAndThenTheLastWidthUsed) {
    bool opened[2] = {false, false};
    std::string shown[2][2];
    bool locked = false;
    int16_t windowWidth = 0, windowHeight = 0;
    // Makes the step for one opening. The index is captured by value because it is a parameter
    // that is gone by the time the step runs; shown and locked live in the test and are taken by
    // reference.
    const auto read = [&](int at) {
        return [&, at](kelRenFileDlgC* d) {
            char text[32] = "";
            d->GetItemText(RENFILE_WIDTH, text, sizeof text);
            shown[at][0] = text;
            d->GetItemText(RENFILE_HEIGHT, text, sizeof text);
            shown[at][1] = text;
            if (at == 0) {
                locked = d->aspect > 0.0;
                // Accepting 640 makes it the width used last, which the second opening must
                // propose. That one is cancelled, since just its proposal matters.
                session_Enter(*d, RENFILE_WIDTH, "640");
                session_Push(*d, KEL_ID_OK);
            } else {
                session_Push(*d, KEL_ID_CANCEL);
            }
        };
    };
    DrawingSession s = Session();
    s.Do([&] {
         ren2_Init(true);
         win_GetWindowSize(ren_CurrentDrawingWindow(), &windowWidth, &windowHeight);
     })
        .Menu(kRenderMenu, kRenderToFile)
        .Wait(200)
        .Do(session_InOpenDialog<kelRenFileDlgC>(&opened[0], read(0)))
        .Move({0, 0, 0})
        .Wait(1500)
        .Menu(kRenderMenu, kRenderToFile)
        .Wait(200)
        .Do(session_InOpenDialog<kelRenFileDlgC>(&opened[1], read(1)))
        .Move({0, 0, 0})
        .Wait(300);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened[0] && opened[1]) << "Render > Render to File opened no dialog";
    ASSERT_GE(windowWidth, 320);
    ASSERT_GE(windowHeight, 200);
    EXPECT_EQ(shown[0][0], std::to_string(windowWidth));
    EXPECT_EQ(shown[0][1], std::to_string(windowHeight));
    EXPECT_TRUE(locked) << "the proportions are not kept";
    EXPECT_EQ(shown[1][0], "640");
    // The height is cut to a whole number, not rounded: a 1024 x 700 window gives 437.5 and so
    // 437. The small addend keeps a product that lands a hair under a whole number from losing
    // one. The check on windowWidth above also keeps the divisor from being zero.
    EXPECT_EQ(shown[1][1], std::to_string(static_cast<int>(640.0 * windowHeight / windowWidth + 1e-6)));
}

TEST_F(RenderToFileSession, CancelWritesNoFileAndLeavesTheSettings) {
    bool opened = false;
    int16_t result = -1;
    // The two texts start out different, so the comparison fails if the steps that read the file
    // did not run. A missing file counts as empty text both times.
    std::string settingsBefore = "unread", settingsAfter;
    const std::string settings = FILE_GetFilePath(FOLDERID_ENVIRON, 1);
    DrawingSession s = Session();
    s.Do([&] {
         ren2_Init(true);
         settingsBefore = std::filesystem::exists(settings) ? ReadFileBytes(settings) : "";
     })
        .Menu(kRenderMenu, kRenderToFile)
        .Wait(200)
        .Do(session_InOpenDialog<kelRenFileDlgC>(&opened,
                                                 [&](kelRenFileDlgC* d) {
                                                     session_Enter(*d, RENFILE_WIDTH, "320");
                                                     // Checked although the dialog is cancelled, so that
                                                     // a flag stored by mistake would show up as a value
                                                     // that is no longer the default.
                                                     session_SetBox(*d, RENFILE_OPEN_IMAGE, true);
                                                     session_Push(*d, KEL_ID_CANCEL);
                                                     result = d->GetResult();
                                                 }))
        .Move({0, 0, 0})
        .Wait(300)
        .Do([&] { settingsAfter = std::filesystem::exists(settings) ? ReadFileBytes(settings) : ""; });
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened);
    EXPECT_EQ(settingsAfter, settingsBefore) << "Cancel changed txDialogs.ini";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(chosenType_, -1) << "a cancelled dialog asked for a file";
    EXPECT_FALSE(std::filesystem::exists(target_));
    bool isDefault = false;
    EXPECT_FALSE(OpenFlag(&isDefault));
    EXPECT_TRUE(isDefault);
}

}  // namespace
}  // namespace torvex::test
