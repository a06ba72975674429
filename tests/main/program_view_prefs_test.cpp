// The Display, Select and Grid preferences behind the program's wiring (Qt
// offscreen, the real frame and menu bar): the preferences port answers the
// Select group; new curves and solids take the Display group's resolution
// (a coarser solid has fewer facets) and solids' edges its edge mode; the
// work plane draws and snaps with the Grid group's spacing; and the
// Work-plane menu's grid item, the work-plane state and the group are one
// grid state, started from "GridOnAtStart".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_draw.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/preferences/prefs_grid.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "platform/kernel/features/primitives.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

class ProgramViewPrefs : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override {
        ProgramWindowsFixture::WriteTexts();
        const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_PREFS);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path,
                       "[Colors]\nBackground=10,20,30\n"
                       "[Select]\nPickBoxSize=12\nSelectColor=0,0,255\nSelectSize=2\n"
                       "[Display]\nSolid_EdgeMode=1\nCurve_Resolution=4\nSolid_Resolution=5\n"
                       "[Grid]\nGridOnAtStart=TRUE\nGridDX=2\nSnapDX=0.5\n");
    }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        ASSERT_NE(gMainMenuBar, nullptr);
        app_InitMenuStates();
        ASSERT_NE(gPrefsMgr, nullptr);
        ASSERT_NE(gPrefsMgr->grid, nullptr);
    }
    void TearDown() override {
        shell_Services().MenuBarDelete();
        ProgramWindowsFixture::TearDown();
    }
    static bool GridChecked() {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(PREFS_GRID_MENU, PREFS_GRID_ITEM));
        return row != nullptr && row->IsChecked();
    }
    // The facets of a new solid sphere of radius 2, made now.
    static int32_t NewSphereFacets() {
        std::unique_ptr<EntData> made = Solid_MakeForDocument(0);
        auto* solid = dynamic_cast<SolidClass*>(made.get());
        if (solid == nullptr ||
            GEI_ReplaceBody(solid, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 2).body), false) != 1)
            return -1;
        solid->ComputeExtents(17);
        const SolidFacetParams params = solid_FacetParamsForState(*solid);
        return GEI_FacetEntity(solid, params.params, 1, 0, nullptr);
    }
};

TEST_F(ProgramViewPrefs, ThePortAndTheNewObjectsAnswerTheSelectAndDisplayGroups) {
    EXPECT_EQ(prefs_Port().PickBoxSize(), 12);
    EXPECT_EQ(prefs_Port().SelectColor(), Color8(0, 0, 255));
    EXPECT_EQ(prefs_Port().SelectSize(), 2);
    EXPECT_TRUE(prefs_Port().AmbPopup());
    EXPECT_TRUE(prefs_Port().EntireExtents());
    EXPECT_EQ(acis_Services().CurveDisplaySetting(), 4);
    EXPECT_EQ(curve_Services().CurveDisplayPreference(), 4);
    // Shaded, edge mode 1: a solid's edges in the background colour; a
    // surface's (and a mesh's) in its own colour, the shipped factory file's
    // edge mode 2. In wireframe every object draws in its own colour.
    ASSERT_NE(gRenderOptions, nullptr);
    const uint8_t pass = gRenderOptions->passMode;
    gRenderOptions->passMode = RENDER_GOURAUD;
    EXPECT_EQ(solid_DrawServices().EntityColor(Color8(200, 0, 0)), Color8(10, 20, 30));
    EXPECT_EQ(mesh_Services().EntityColor(Color8(200, 0, 0)), Color8(200, 0, 0));
    gRenderOptions->passMode = RENDER_WIREFRAME;
    EXPECT_EQ(solid_DrawServices().EntityColor(Color8(200, 0, 0)), Color8(200, 0, 0));
    gRenderOptions->passMode = pass;
    EXPECT_FALSE(mesh_Services().TransparentByDefault());

    const int32_t fine = NewSphereFacets();
    ASSERT_GT(fine, 0);
    kelDisplayPrefsGroup& display = *gPrefsMgr->display;
    display.current[2].Resolution = 1;
    display.Save();
    const int32_t coarse = NewSphereFacets();
    EXPECT_GT(coarse, 0);
    EXPECT_LT(coarse, fine) << "a solid made after the coarsest resolution was set";
}

TEST_F(ProgramViewPrefs, TheGridMenuTheWorkPlaneAndTheGroupShareOneGridState) {
    EXPECT_TRUE(cp_GridShown()) << "\"GridOnAtStart\"";
    EXPECT_TRUE(gPrefsMgr->grid->IsGridShown());
    EXPECT_TRUE(GridChecked()) << "the menus made after start-up show the grid state";
    CPClass workPlane(CP_SUBTYPE_NAMED);
    workPlane.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    workPlane.UpdateDisplayAxes();
    ActivePlane = &workPlane;
    app_DoMenuCommand(PREFS_GRID_MENU, PREFS_GRID_ITEM);
    EXPECT_FALSE(cp_GridShown());
    EXPECT_FALSE(gPrefsMgr->grid->IsGridShown());
    EXPECT_FALSE(GridChecked());
    EXPECT_TRUE(gPrefsMgr->grid->ToggleGridShown());
    EXPECT_TRUE(cp_GridShown());
    EXPECT_TRUE(GridChecked());
    // The work plane draws and snaps with the group's spacing.
    const CPGridPrefs prefs = cp_Services().GridPrefs();
    EXPECT_TRUE(prefs.gridShown);
    EXPECT_DOUBLE_EQ(prefs.gridDX, 2.0);
    EXPECT_DOUBLE_EQ(prefs.snapDX, 0.5);
    EXPECT_DOUBLE_EQ(prefs.snapDY, 0.25);
    EXPECT_EQ(prefs.sizeX, 10) << "the shipped factory file's cells";
    // The grid as last drawn widens the extents only while it is shown.
    cp_Services().SetGridStartCorners(Pt3D(-6, -3, 0), Pt3D(-6, -3, 0));
    Pt3D min, max;
    ASSERT_TRUE(view_Host().GridBox(&min, &max));
    EXPECT_EQ(min, Pt3D(-6, -3, 0));
    EXPECT_EQ(max, Pt3D(6, 3, 0));
    gPrefsMgr->grid->SetGridShown(false);
    EXPECT_FALSE(view_Host().GridBox(&min, &max));
    // A point snapped to the grid lands on the group's lattice.
    Pt3D p(0.6, 0.3, 0.0);
    EXPECT_TRUE(workPlane.SnapToGrid(&p));
    EXPECT_NEAR((p - Pt3D(0.5, 0.25, 0.0)).Length(), 0.0, 1e-12);
    gPrefsMgr->grid->current.SnapDX = 0.2;
    p = Pt3D(0.6, 0.3, 0.0);
    workPlane.SnapToGrid(&p);
    EXPECT_NEAR(p.x, 0.6, 1e-12) << "a new snap spacing is the lattice at once";
    ActivePlane = nullptr;
}

}  // namespace
}  // namespace torvex::test
