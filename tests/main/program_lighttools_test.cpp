// The light tools through the program's wiring (Qt offscreen): the shell's
// palette build makes the "Light:" palette with its seven items, tool 112 is
// registered, and the View menu's ambient light row reaches the command.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/lighttools/lighttools.h"
#include "modeling/main/program_services.h"
#include "modeling/menus/menu_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/journal.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

class ProgramLightTools : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        globals->Quiet = 1;
        program_InstallServices();
        Journal::SetBackend(nullptr);
        app_ResetState();
    }
    void TearDown() override {
        popup_DeleteAll();
        program_RemoveServices();
        app_ResetState();
        PaletteTest::TearDown();
    }
};

TEST_F(ProgramLightTools, ThePaletteIsBuiltAndToolAndMenuRowAnswer) {
    shell_Services().PaletteBuild();
    PopUpClass* palette = lighttool_Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetNumItems(), LIGHT_ITEM_COUNT);
    EXPECT_EQ(palette->GetKey(), "Light:");
    EXPECT_EQ(palette->GetCommandKey(LIGHT_ITEM_SPOT), "Spot");
    EXPECT_EQ(palette->GetCommandKey(LIGHT_ITEM_AREA_SURFACE), "Area");
    EXPECT_TRUE(static_cast<bool>(tool_FindEntry(TOOL_LIGHT, 0)));
    // Without the ambient dialog the command answers and changes nothing.
    EXPECT_EQ(menu_Services().Direct(MenuDirect::AmbientLight, 0, 0), 1);
    EXPECT_EQ(lighttool_FindAmbient(), nullptr);
    program_RemoveServices();
    EXPECT_FALSE(static_cast<bool>(tool_FindEntry(TOOL_LIGHT, 0)));
    program_InstallServices();
}

}  // namespace
}  // namespace torvex::test
