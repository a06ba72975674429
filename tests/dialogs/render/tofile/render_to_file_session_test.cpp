// Render > Render to File in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: BMP chosen, the
// lock let go, 320 x 200 typed, the open-image box checked, OK; the file the
// save request named is a 320 x 200 picture the picture library reads, and
// "txDialogs.ini" holds the flag. A second journal cancels: no file, and the
// settings file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/render/tofile/RenderToFile.h"
#include "modeling/dialogs/render/tofile/render_file_commands.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/render/image_files.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kRenderMenu = 139;
constexpr int16_t kRenderToFile = 10;

kelRenFileDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelRenFileDlgC*>(gDialogList.GetAt(i)); d && d->IsOpen())
            return d;
    return nullptr;
}

std::function<void()> InDialog(bool* opened, std::function<void(kelRenFileDlgC*)> user) {
    return [opened, user] {
        kelRenFileDlgC* d = OpenDialog();
        *opened = d != nullptr;
        if (d)
            user(d);
    };
}

void ChooseItem(kelDialog& d, int32_t id, int32_t item) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id)); list && list->SetCurSel(item)) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
void Enter(kelDialog& d, int32_t id, const char* text) {
    d.FindControl(id)->SetText(text);
    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    kelDialog::SendEvent(&d, id, &changed);
}
void SetBox(kelDialog& d, int32_t id, bool on) {
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id))) {
        box->SetCheck(on ? 1 : 0);
        kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
        kelDialog::SendEvent(&d, id, &clicked);
    }
}
void Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}

class RenderToFileSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        target_ = dir_.file("render.bmp");
        renfile_SetChooser([this](int16_t type, FileSpec* spec) {
            chosenType_ = type;
            spec->SetPath(target_);
            return true;
        });
    }
    void TearDown() override {
        ren2_Init(false);
        renfile_SetChooser(nullptr);
        DrawingSessionTest::TearDown();
    }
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
        .Do(InDialog(&opened,
                     [&](kelRenFileDlgC* d) {
                         ChooseItem(*d, RENFILE_FORMAT, 0);
                         SetBox(*d, RENFILE_LOCK, false);
                         Enter(*d, RENFILE_WIDTH, "320");
                         Enter(*d, RENFILE_HEIGHT, "200");
                         SetBox(*d, RENFILE_OPEN_IMAGE, true);
                         Push(*d, KEL_ID_OK);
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

TEST_F(RenderToFileSession, CancelWritesNoFileAndLeavesTheSettings) {
    bool opened = false;
    int16_t result = -1;
    std::string settingsBefore = "unread", settingsAfter;
    const std::string settings = FILE_GetFilePath(FOLDERID_ENVIRON, 1);
    DrawingSession s = Session();
    s.Do([&] {
         ren2_Init(true);
         settingsBefore = std::filesystem::exists(settings) ? ReadFileBytes(settings) : "";
     })
        .Menu(kRenderMenu, kRenderToFile)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelRenFileDlgC* d) {
                         Enter(*d, RENFILE_WIDTH, "320");
                         SetBox(*d, RENFILE_OPEN_IMAGE, true);
                         Push(*d, KEL_ID_CANCEL);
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
