// The Render menu's commands over a fake shell and fake render dialogs: the
// renders lock the menus, the last picture is saved in the format its name
// asks for (a LightWorks image otherwise) or not at all, the switches flip
// the model's records with their check marks and mark the document, and
// the backdrop edits open the material dialog's shader face.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/menu/render_menu.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/render_dialog_port.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// Menu, bracket and tree calls go into one list, so a test can check their order against each
// other. Document marks and redraws are only counted and never show up in that list.
struct FakeShell : RenderMenuHost {
    int16_t MenuCount() override { return menus; }
    void EnableTopMenus(bool on) override { events.push_back(on ? "menus on" : "menus off"); }
    void CheckItem(int16_t menu, int16_t item, bool on) override {
        events.push_back("check " + std::to_string(menu) + "/" + std::to_string(item) + (on ? " on" : " off"));
    }
    void EnableItem(int16_t menu, int16_t item, bool on) override {
        events.push_back("enable " + std::to_string(menu) + "/" + std::to_string(item) + (on ? " on" : " off"));
    }
    bool HasDrawingWindow() override { return window; }
    void MarkDocumentChanged() override { ++changed; }
    void RedrawCurrentView() override { ++redrawn; }
    void ViewRenderBracket(bool begin) override { events.push_back(begin ? "bracket begin" : "bracket end"); }
    void RefreshDesignTree() override { events.push_back("tree"); }

    int16_t menus = 12;
    bool window = true;
    int changed = 0;
    int redrawn = 0;
    std::vector<std::string> events;
};

struct FakeDialogs : RenderDialogPort {
    // Answers as a cancelled dialog, after noting which kind of render was asked for.
    bool RunRenderToFile(RenderToFileChoice* choice) override {
        kinds.push_back(choice->kind);
        return false;
    }
    bool RunSaveLastImage(std::string* path) override {
        ++saveAsked;
        // An empty savePath plays the user's cancel, and the caller's string is then left alone.
        if (savePath.empty())
            return false;
        *path = savePath;
        return true;
    }
    int16_t RunShaderFace(kelShader* shader, uint32_t help, uint32_t flags) override {
        // The pointer itself is kept, so a test can check that the dialog got the model's own
        // shader and not a copy.
        shaders.push_back(shader);
        this->help = help;
        this->flags = flags;
        return answer;
    }
    std::vector<int32_t> kinds;
    int saveAsked = 0;
    std::string savePath;
    std::vector<kelShader*> shaders;
    // Help starts at 99 because the expected value is 0, which an untouched field would otherwise
    // match.
    uint32_t help = 99, flags = 0;
    int16_t answer = 1;
};

class RenderMenuTest : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        world_ = std::make_unique<RenderWorld>();
        // The program reaches the render world through a global pointer. This test's world takes
        // its place and the previous one is remembered for TearDown.
        previousWorld_ = std::exchange(REN2_pRenderWorld, world_.get());
        renmenu_SetHost(&shell);
        renderdialog_SetPort(&dialogs);
    }
    void TearDown() override {
        // The program holds bare pointers to the fakes, which die with the fixture, so both are
        // taken back here. The global world pointer is likewise restored before the world it
        // points to is destroyed.
        renderdialog_SetPort(nullptr);
        renmenu_SetHost(nullptr);
        REN2_pRenderWorld = previousWorld_;
        world_.reset();
        ProgramDocFixture::TearDown();
    }

    FakeShell shell;
    FakeDialogs dialogs;
    std::unique_ptr<RenderWorld> world_;
    RenderWorld* previousWorld_ = nullptr;
};

TEST_F(RenderMenuTest, RenderToFileLocksTheMenusAroundTheDialogAndACancelRendersNothing) {
    EXPECT_FALSE(ren2_MenuRenderToFile(0, 0));
    // Without a drawing window the pipeline stops before its dialog; the
    // menus are locked and unlocked all the same.
    EXPECT_EQ(shell.events, (std::vector<std::string>{"menus off", "menus on"}));
    // The world is new in each test, so a null picture here means that the command stored none.
    EXPECT_TRUE(world_->LastPicture() == nullptr);
}

TEST_F(RenderMenuTest, RenderModeBracketsTheRenderAndAnswersWhetherTheBarHasMenus) {
    EXPECT_TRUE(ren2_MenuRenderMode(3, 0));
    // The bracket encloses the menu lock, and the tree is refreshed while the menus are still
    // locked. The list is compared before the second call, which would add to it.
    EXPECT_EQ(shell.events,
              (std::vector<std::string>{"bracket begin", "menus off", "tree", "menus on", "bracket end"}));
    shell.menus = 0;
    // Only the menu count has changed since the first call, so the answer follows the bar and not
    // the outcome of the render.
    EXPECT_FALSE(ren2_MenuRenderMode(3, 0));
}

TEST_F(RenderMenuTest, SaveLastImageWithoutAPictureDisablesItsRowAndAsksNothing) {
    EXPECT_FALSE(ren2_MenuSaveLastImage());
    EXPECT_EQ(dialogs.saveAsked, 0);
    // The text reads menu/item, so this is item 12 of menu 139 being disabled. Nothing else may be
    // sent to the shell.
    EXPECT_EQ(shell.events, (std::vector<std::string>{"enable 139/12 off"}));
    EXPECT_EQ(ren2_MenuRedisplay(), 0);
}

TEST_F(RenderMenuTest, SaveLastImageWritesTheFormatOfTheNameOrALightWorksImageOrNothingOnCancel) {
    // The three numbers are red, green and blue. The PNG check further down looks for the 200 and
    // the 40 again.
    auto picture = std::make_shared<PictClass>(200, 40, 10);
    world_->SetLastPicture(picture);
    // Cancel: nothing written.
    EXPECT_FALSE(ren2_MenuSaveLastImage());
    // savePath is still empty, so the fake cancels. The count of 1 shows that, unlike in the test
    // without a picture, the user was asked.
    EXPECT_EQ(dialogs.saveAsked, 1);

    struct Row {
        const char* name;
        bool written;
    };
    for (const Row& r : {Row{"last.png", true}, Row{"last.bmp", true}, Row{"last.lwi", true},
                         Row{"last", true}}) {
        dialogs.savePath = dir.file(r.name);
        EXPECT_EQ(ren2_MenuSaveLastImage(), r.written) << r.name;
        // The file must lie at exactly the path the dialog gave. The name without an extension is
        // written as it stands, with none added.
        EXPECT_TRUE(std::filesystem::exists(dialogs.savePath)) << r.name;
        EXPECT_GT(std::filesystem::file_size(dialogs.savePath), 0u) << r.name;
    }
    // The PNG reads back with the picture's colour.
    PictClass back;
    ASSERT_EQ(back.ReadImageFile(dir.file("last.png")), 1);
    const ImgPixels pixels = back.GetPixels();
    ASSERT_FALSE(pixels.rgba.empty());
    // PNG loses nothing, so the first pixel's bytes can be compared exactly: red at index 0, green
    // at index 1.
    EXPECT_EQ(pixels.rgba[0], 200);
    EXPECT_EQ(pixels.rgba[1], 40);
    // A folder that does not exist: false, nothing made.
    dialogs.savePath = dir.file("missing/last.png");
    EXPECT_FALSE(ren2_MenuSaveLastImage());
    EXPECT_FALSE(std::filesystem::exists(dialogs.savePath));
}

TEST_F(RenderMenuTest, TheSwitchesFlipTheModelsRecordsWithTheirMarksAndMarkTheDocumentEachTime) {
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    ASSERT_NE(sun, nullptr);
    // A copy, not a pointer: the toggles change the model's record, and the checks need the state
    // from before them.
    const SunSkyRecord before = *sun;
    EXPECT_EQ(ren2_MenuToggleSun(), 1);
    EXPECT_TRUE(rend_GetModelSunSky(false)->IsOn() != before.IsOn());
    EXPECT_EQ(ren2_MenuToggleSun(), 1);
    EXPECT_EQ(rend_GetModelSunSky(false)->isOn, before.isOn);
    // Two toggles bring the sun back to where it was, yet each one counts as a change and a
    // redraw.
    EXPECT_EQ(shell.changed, 2);
    EXPECT_EQ(shell.redrawn, 2);

    EnvironmentMapRecord map;
    ASSERT_TRUE(rend_GetModelEnvironment(true, &map));
    const int16_t use = map.use;
    EXPECT_EQ(ren2_MenuToggleEnvironment(), 1);
    // The environment record is copied out into the caller's variable, so it has to be fetched
    // again to see the toggle. The sun and wireframe getters give pointers instead.
    ASSERT_TRUE(rend_GetModelEnvironment(false, &map));
    EXPECT_NE(map.use, use);

    const int16_t wire = rend_GetModelWireframe(true)->on;
    EXPECT_EQ(ren2_MenuToggleWireframe(), 1);
    EXPECT_NE(rend_GetModelWireframe(false)->on, wire);
    // Two for the sun, one for the environment and one for the wireframe.
    EXPECT_EQ(shell.changed, 4);

    // The expected marks are built from the starting state, so the test holds whatever the model
    // starts with. The first string is the mark after the first toggle: a sun that was on is
    // unchecked first and checked again by the second.
    const std::string on = before.IsOn() ? " off" : " on";
    const std::string off = before.IsOn() ? " on" : " off";
    EXPECT_EQ(shell.events, (std::vector<std::string>{"check 139/14" + on, "check 139/14" + off,
                                                      std::string("check 139/15") + (use ? " off" : " on"),
                                                      std::string("check 139/16") + (wire ? " off" : " on")}));
}

TEST_F(RenderMenuTest, WithoutADrawingWindowTheSwitchesAndEditsDoNothing) {
    shell.window = false;
    const SunSkyRecord* sun = rend_GetModelSunSky(true);
    const int16_t was = sun->isOn;
    // The switches answer 1 even when they do nothing, while the two edits answer 0, so the return
    // value of a switch does not tell whether anything changed.
    EXPECT_EQ(ren2_MenuToggleSun(), 1);
    EXPECT_EQ(ren2_MenuToggleEnvironment(), 1);
    EXPECT_EQ(ren2_MenuToggleWireframe(), 1);
    EXPECT_EQ(ren2_MenuEditForeground(), 0);
    EXPECT_EQ(ren2_MenuEditBackground(), 0);
    EXPECT_EQ(rend_GetModelSunSky(false)->isOn, was);
    EXPECT_EQ(shell.changed, 0);
    EXPECT_TRUE(shell.events.empty());
    EXPECT_TRUE(dialogs.shaders.empty());
}

TEST_F(RenderMenuTest, TheBackdropEditsOpenTheShaderFaceOnTheModelsShaders) {
    EXPECT_EQ(ren2_MenuEditForeground(), 1);
    EXPECT_EQ(ren2_MenuEditBackground(), 1);
    ASSERT_EQ(dialogs.shaders.size(), 2u);
    EXPECT_EQ(dialogs.shaders[0], rend_GetModelForegroundShader());
    EXPECT_EQ(dialogs.shaders[1], rend_GetModelBackgroundShader(false));
    // The fake overwrites help and flags on each call, so these are the values of the background
    // edit, the last one made.
    EXPECT_EQ(dialogs.help, 0u);
    EXPECT_EQ(dialogs.flags, 0x8000001u);
    dialogs.answer = 0;
    // The edit passes on the dialog's own answer: 1 before, 0 now.
    EXPECT_EQ(ren2_MenuEditBackground(), 0);
}

TEST_F(RenderMenuTest, ShowProgressFlipsTheSettingWithItsMarkAndStoresIt) {
    const bool was = ren_ShowProgress();
    EXPECT_EQ(ren2_MenuToggleShowProgress(), 1);
    EXPECT_EQ(ren_ShowProgress(), !was);
    // The setting is read back through a new IniFile, so pending writes are flushed first.
    IniFile_FlushAll();
    {
        IniFile dialogsIni(FILE_GetFilePath(FOLDERID_ENVIRON, 1), false);
        // The fallback is the old value, the opposite of the expected one, so a key that was never
        // written fails the check.
        EXPECT_EQ(dialogsIni.GetBool("Photorender", "ShowProgress", was), !was);
    }
    EXPECT_EQ(shell.events, (std::vector<std::string>{std::string("check 139/27") + (was ? " off" : " on")}));
    // The setting belongs to the program and outlives this test, so it is flipped back. The event
    // list was compared beforehand because this call adds another mark.
    ren2_MenuToggleShowProgress();
    EXPECT_EQ(ren_ShowProgress(), was);
}

}  // namespace
}  // namespace torvex::test
