// The light tools through the program's wiring (Qt offscreen): the shell's
// palette build makes the "Light:" palette with its seven items, tool 112 is
// registered, and the View menu's ambient light row reaches the command.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/light/light.h"
#include "modeling/main/program_services.h"
#include "modeling/menus/menu_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/journal.h"
#include "platform/kernel/bodies/query.h"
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
    // The ambient dialog cannot open without the window layer here: the
    // command answers as for Cancel and changes nothing.
    EXPECT_EQ(menu_Services().Direct(MenuDirect::AmbientLight, 0, 0), 1);
    EXPECT_EQ(lighttool_FindAmbient(), nullptr);
    program_RemoveServices();
    EXPECT_FALSE(static_cast<bool>(tool_FindEntry(TOOL_LIGHT, 0)));
    program_InstallServices();
}

TEST_F(ProgramLightTools, AnEmitterPipeIsAFinelyFacetedPipeAlongItsLight) {
    LightClass light(LIGHT_LINE, LIGHT_TOOL_INTENSITY);
    const Pt3D ends[2] = {{0, 0, 0}, {0, 0, 5}};
    LineClass path(ends, 2);
    path.Update();
    std::unique_ptr<EntData> made(lighttool_Services().MakeEmitterPipe(light, 0.2));
    SolidClass* pipe = solid_Of(made.get());
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->IsSubType(), 217);
    EXPECT_TRUE(pipe->UsesFineFacets());
    link_Add(&light, pipe, LINK_SOLID_PIPE, 0, LINK_STATE_NORMAL);
    // Before the light has its path the pipe waits; then it runs along it.
    EXPECT_EQ(pipe->Update(), 1);
    EXPECT_FALSE(pipe->Body());
    link_Add(&path, &light, LINK_LIGHT_CURVE, 0, LINK_STATE_REFERENCE);
    ASSERT_EQ(pipe->Update(), 1);
    ASSERT_TRUE(pipe->Body());
    double volume = 0;
    ASSERT_TRUE(tvk::preciseVolume(*pipe->Body(), volume).ok());
    EXPECT_NEAR(volume, std::numbers::pi * 0.1 * 0.1 * 5, 1e-6);
    link_RemoveAll(pipe, 0, 0);
    link_RemoveAll(&light, 0, 0);
}

}  // namespace
}  // namespace torvex::test
