// The transform tools in the program (Qt offscreen): the start-up build hangs
// the "XForm:" palette under the Tools palette's item 12 with its ten items,
// the dispatcher's entry of that item runs the palette's tool loop, the
// objects/faces buttons go on the data-entry bar with the current mode
// pressed, and the mode is the remembered tool option gCopyType. A
// linked instance of a real solid is named by its transform's kind, and a
// solid before an instance in its chain shows its body where the instance
// puts it.
#include <gtest/gtest.h>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/main/program_xform.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/tools/xform/xform_translate.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/main/program_palette_fixture.h"

namespace torvex::test {
namespace {

class ProgramXForm : public ProgramPaletteFixture {
  protected:
    ProgramXForm() : ProgramPaletteFixture(true) {}
};

TEST_F(ProgramXForm, ThePaletteHangsUnderToolsItemTwelveAndTheItemRunsItsLoop) {
    PopUpClass* palette = xform_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetParentId(), TOOL_MAIN);
    EXPECT_EQ(palette->GetMenuId(), XFORM_PALETTE_ID);
    EXPECT_EQ(palette->GetKey(), XFORM_PALETTE_KEY);
    EXPECT_EQ(palette->GetTitle(), IString_Text(XFORM_TEXT_PALETTE_TITLE));
    ASSERT_EQ(palette->GetNumItems(), XFORM_ITEM_COUNT);
    EXPECT_EQ(palette->GetButtonWidth(), 30);
    EXPECT_EQ(palette->GetButtonHeight(), 24);
    const XFormPaletteItem* items = xform_PaletteItems();
    for (int16_t i = 0; i < XFORM_ITEM_COUNT; ++i) {
        EXPECT_EQ(palette->GetCommandKey(i), items[i].key);
        EXPECT_EQ(palette->GetPicture(i), items[i].picture);
    }
    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetChildId(XFORM_TOOLS_ITEM), XFORM_PALETTE_ID);
    EXPECT_TRUE(static_cast<bool>(tool_FindEntry(TOOL_MAIN, XFORM_TOOLS_ITEM)));
}

TEST_F(ProgramXForm, TheObjectsAndFacesButtonsShowTheModeAndAClickSwitchesIt) {
    ASSERT_NE(gDataEntryBar, nullptr);
    gXForm.facesMode = 1;
    xform_ShowObjectsFacesBar();
    EXPECT_EQ(gDataEntryBar->clickedField, XFORM_BAR_FACES);
    EXPECT_EQ(gDataEntryBar->fieldKind[XFORM_BAR_OBJECTS], ENTRYBAR_PICTURE);
    EXPECT_EQ(gDataEntryBar->fieldKind[XFORM_BAR_FACES], ENTRYBAR_PICTURE);
    double picture = 0;
    gDataEntryBar->GetField(XFORM_BAR_OBJECTS, &picture, nullptr);
    EXPECT_EQ(picture, XFORM_PICTURE_OBJECTS);
    EXPECT_EQ(gDataEntryBar->fieldEndsTool[XFORM_BAR_FACES], 1);
    // A click on the objects button leaves its index: the mode follows.
    gDataEntryBar->clickedField = XFORM_BAR_OBJECTS;
    xform_ReadObjectsFacesBar();
    EXPECT_EQ(gXForm.facesMode, 0);
}

// The tool loop: a preselection decides the mode (the Design Explorer's
// feature faces give faces, anything else objects, nothing keeps the
// remembered mode); a click on the faces button ends the tool, sets faces
// mode and clears the selection; the objects button keeps it.
TEST_F(ProgramXForm, TheToolLoopTakesTheModeFromThePreselectionAndTheBarsButtons) {
    ASSERT_NE(gSelect, nullptr);
    ASSERT_NE(gDataEntryBar, nullptr);
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList != nullptr && ModelList->Append(line));
    line->Update();
    int runs = 0;
    uint8_t click = XFORM_BAR_OBJECTS;
    xform_SetItemTool(XFORM_ITEM_TRANSLATE, [&] {
        ++runs;
        // The user clicks a tool-ending button of the bar.
        gDataEntryBar->clickedField = click;
        gLeaveTool = 2;
    });
    const struct {
        const char* what;
        bool select;
        bool featureFaces;
        int32_t remembered;
        uint8_t click;
        int32_t mode;
        bool stillSelected;
    } cases[] = {
        {"nothing selected, faces remembered, objects clicked", false, false, 1, XFORM_BAR_OBJECTS, 0, false},
        {"a preselection, faces clicked", true, false, 0, XFORM_BAR_FACES, 1, false},
        {"a preselection, objects clicked", true, false, 1, XFORM_BAR_OBJECTS, 0, true},
        {"the feature's faces, faces kept", true, true, 0, XFORM_BAR_FACES, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeselectAll(false);
        if (c.select)
            gSelect->Select(line, false, 1, true);
        gSelect->deFeatureFacesInUse = c.featureFaces ? 1 : 0;
        gXForm.facesMode = c.remembered;
        click = c.click;
        const int before = runs;
        xform_ToolLoop();
        EXPECT_EQ(runs, before + 1);
        EXPECT_EQ(gLeaveTool, 0) << "the bar's ending leaves the palette running";
        EXPECT_EQ(gXForm.facesMode, c.mode);
        EXPECT_EQ(gCopyType, c.mode) << "the remembered option follows the mode";
        EXPECT_EQ(gSelect->Count() != 0, c.stillSelected);
    }
    gSelect->deFeatureFacesInUse = 0;
    xform_SetItemTool(XFORM_ITEM_TRANSLATE, xform_TranslateTool);
}

// The mode is the remembered tool option gCopyType: read at start-up, given
// back after each tool, and through the options file into the next run.
TEST_F(ProgramXForm, TheModeIsTheRememberedToolOption) {
    const int32_t saved = gCopyType;
    gCopyType = 1;
    program_InstallXForm();
    EXPECT_EQ(gXForm.facesMode, 1);
    gXForm.facesMode = 0;
    program_RemoveXForm();
    EXPECT_EQ(gCopyType, 0);
    gCopyType = 1;
    const std::string path = dir_.file("txDialogs.ini");
    toolopt_Save(path);
    gCopyType = 0;
    toolopt_Load(path);
    program_InstallXForm();
    EXPECT_EQ(gXForm.facesMode, 1);
    gCopyType = saved;
    gXForm.facesMode = 0;
}

TEST_F(ProgramXForm, AnInstanceSolidIsNamedByItsTransformAndPlacesTheChainBeforeIt) {
    auto* solid = new SolidClass();
    std::unique_ptr<EntData> ownedSolid(solid);
    solid->SetSubType(solidsub::plain);
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 2, 2, 2);
    ASSERT_TRUE(block.ok());
    GEI_ReplaceBody(solid, KernelObject::OfBody(block.body), true);
    Matrix3D move;
    move.Translate(10, 0, 0);
    move.SetOriginPoint(Pt3D(10, 0, 0));
    move.SetType(MATRIX3D_TRANSLATION);
    EntData* made = nullptr;
    ASSERT_EQ(inst_Create(solid, &made, move, LINK_STATE_NORMAL, false), 1);
    std::unique_ptr<EntData> ownedInstance(made);
    SolidClass* instance = solid_Of(made);
    ASSERT_NE(instance, nullptr);
    EXPECT_STREQ(instance->DefaultName(nullptr, 0, 0), "Translation");
    ASSERT_EQ(instance->Update(), 1);
    const tvk::Box3 placed = tvk::boundingBox(*GEI_GetBody(instance).body);
    EXPECT_NEAR(placed.min.x, 9.0, 1e-6);

    // The solid, selected, shows its body moved by the instance after it.
    Solid_SwapInPlacedBody(*solid);
    const tvk::Box3 shown = tvk::boundingBox(*GEI_GetBody(solid).body);
    EXPECT_NEAR(shown.min.x, 9.0, 1e-6);
    Solid_RestoreOwnBody(*solid);
    EXPECT_NEAR(tvk::boundingBox(*GEI_GetBody(solid).body).min.x, -1.0, 1e-6);
    link_RemoveAll(made, 0, 0);
}

// The context menu's Instance command makes a linked instance of a solid in
// place, selected; the instance's Select Source selects what it was made from.
TEST_F(ProgramXForm, TheContextMenuMakesAnInstanceOfASolidAndFindsItsSource) {
    ASSERT_NE(gSelect, nullptr);
    ASSERT_TRUE(entmenu_Services().CanMakeInstances());
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 2, 2, 2);
    ASSERT_TRUE(block.ok());
    GEI_ReplaceBody(solid, KernelObject::OfBody(block.body), true);
    ASSERT_TRUE(ModelList != nullptr && ModelList->Append(solid));
    gSelect->DeselectAll(false);
    entmenu_InstanceSolid(solid);
    EntData* instance = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (inst_IsInstance(e->GetEntity()))
            instance = e->GetEntity();
    ASSERT_NE(instance, nullptr) << "no instance in the model";
    EXPECT_EQ(instance->Flags().selected, 1);
    EntData* source = entmenu_Services().InstanceSource(*instance);
    EXPECT_EQ(source, Solid_GetRootSolid(solid, false));
    EXPECT_EQ(entmenu_Services().InstanceSource(*solid), nullptr);
    ASSERT_EQ(instance->Update(), 1);
    EXPECT_NEAR(tvk::boundingBox(*GEI_GetBody(instance).body).min.x, -1.0, 1e-6);
    gSelect->DeselectAll(false);
    entmenu_SelectInstanceSource(instance);
    EXPECT_TRUE(source != nullptr && source->Flags().selected == 1);
    gSelect->DeselectAll(false);
}

}  // namespace
}  // namespace torvex::test
