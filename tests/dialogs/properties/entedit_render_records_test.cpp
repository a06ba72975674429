// The material page and the entity menu's material items in the program's
// wiring over real render properties (Qt offscreen): the page shows the
// material's numbers and an applied number changes the material in one undo
// step; the menu finds the material's name and renames it, and undo gives
// the old name back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/dialogs/properties/render/entedit_material.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/main/program_entmenu.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/dialogs/properties/entedit_user.h"

namespace torvex::test {
namespace {

constexpr int32_t kMaterialPage = 69;

class RenderRecords : public EntEditFixture {
  protected:
    // A line dressed with render properties of a library material.
    LineClass* AddDressed(kelRenderProps** made) {
        FILE_ClearFolderListCache();
        const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder + "chrome.tsm", "[Material]\nCategory=Metal\nName=Chrome\n");
        LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
        auto* props = new kelRenderProps(new kelRenderMaterial((folder + "chrome.tsm").c_str()));
        EXPECT_TRUE(ModelList->Append(props));
        link_Add(line, props, LINK_RENDER_PROPS, 0, 1);
        *made = props;
        return line;
    }
    static std::string FieldText(int number) {
        char text[64] = {};
        WindowControl(MatPage_Field(number))->GetText(text, sizeof text);
        return text;
    }
};

TEST_F(RenderRecords, TheMaterialPageChangesTheMaterialInOneUndoStep) {
    ASSERT_TRUE(entedit_RenderDataInstalled());
    kelRenderProps* props = nullptr;
    LineClass* line = AddDressed(&props);
    ASSERT_EQ(EntEdit_Show(1), 1);
    kelMaterialEditPage* page = ShowPage<kelMaterialEditPage>(kMaterialPage, {line});
    ASSERT_TRUE(page->HasObjects());
    EXPECT_EQ(std::stod(FieldText(4)), 1.0) << "a material without texture space has scale 1";
    TypeInto(MatPage_Field(4), "3");
    PressApply();
    double scale = 0;
    EXPECT_EQ(props->GetMaterial()->GetScale(&scale), 1);
    EXPECT_DOUBLE_EQ(scale, 3.0);
    history_->PerformUndo(0);
    EXPECT_EQ(props->GetMaterial()->GetScale(&scale), 1);
    EXPECT_DOUBLE_EQ(scale, 1.0);
}

TEST_F(RenderRecords, TheEntityMenuRenamesTheMaterialAndUndoGivesTheNameBack) {
    kelRenderProps* props = nullptr;
    LineClass* line = AddDressed(&props);
    program_InstallEntMenu();  // the program's menu services in place of the suite's
    EntMenuServices& menus = entmenu_Services();
    std::string name;
    ASSERT_TRUE(menus.FindMaterial(*line, &name));
    EXPECT_EQ(name, app_Text(RENDPROPS_STR_NAME) + "_Chrome");
    menus.RenameMaterial(*line, "Shiny");
    ASSERT_TRUE(menus.FindMaterial(*line, &name));
    EXPECT_EQ(name, "Shiny");
    history_->PerformUndo(0);
    ASSERT_TRUE(menus.FindMaterial(*line, &name));
    EXPECT_EQ(name, app_Text(RENDPROPS_STR_NAME) + "_Chrome");
    // An entity without render properties offers no material.
    LineClass* bare = AddLine({5, 0, 0}, {6, 0, 0});
    EXPECT_FALSE(menus.FindMaterial(*bare, &name));
}

}  // namespace
}  // namespace torvex::test
