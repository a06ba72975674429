// The program's wiring hands the Pen and Fill menus to the pen attributes,
// reloads the weight table when the drawing unit changes, and builds the
// colour and pattern palettes with the other palettes, where the default
// colours re-select.
#include <gtest/gtest.h>

#include <filesystem>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/drafting/patterns/pattern_command.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/input/input_services.h"
#include "modeling/main/program_services.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/menu.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/penui/test_entities.h"

namespace torvex::test {
namespace {

class ProgramPenUi : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        std::filesystem::create_directories(dir_.file("config") + "/torvex");
        globals->Quiet = 1;
        program_InstallServices();
        Journal::SetBackend(nullptr);
    }
    void TearDown() override {
        popup_DeleteAll();
        shell_Services().ColourTableDelete();
        program_RemoveServices();
        PaletteTest::TearDown();
    }
};

TEST_F(ProgramPenUi, TheMenusAndTheUnitChangeReachThePenAttributes) {
    app_DoMenuCommand(PENUI_MENU_WEIGHT, 12);
    EXPECT_FLOAT_EQ(globals->DefaultPen.GetWeight(), 3.0f);
    app_DoMenuCommand(PENUI_MENU_COLOR, 7);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(0, 0, 255));
    UNIT_AfterUnitChange();
    EXPECT_STREQ(penui_GetWeightLabel(1, nullptr, 0), "0.002\"");
    // A layer's pen shown as the default checks its colour in the menu bar.
    shell_Services().ColourTableCreate();
    shell_Services().MenuBarBuild();
    LineFont pen;
    pen.SetColor(Color8(255, 0, 0));
    layer_Services().ShowDefaultPen(pen);
    kelMenuItem* red = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(PENUI_MENU_COLOR, 3));
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->IsChecked());
    // The outermost end of a selection update shows the selection's pen.
    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    selection_Port().BeginEndUpdate(1);
    selection_Port().BeginEndUpdate(1);
    EntData* line = AddTestEntity(&model, ENT_LINE, true);
    line->Pen().SetColor(Color8(0, 255, 0));
    selection_Port().BeginEndUpdate(2);
    EXPECT_TRUE(red->IsChecked()) << "not before the outermost end";
    selection_Port().BeginEndUpdate(2);
    EXPECT_FALSE(red->IsChecked());
    EXPECT_TRUE(gMainMenuBar->GetMenu()->FindItem(kel_CommandId(PENUI_MENU_COLOR, 5))->IsChecked());
    ModelList = nullptr;
    shell_Services().MenuBarDelete();
}

TEST_F(ProgramPenUi, ThePaletteBuildMakesTheColourAndPatternPalettes) {
    shell_Services().ColourTableCreate();
    shell_Services().PaletteBuild();
    for (int16_t id : {PENUI_PALETTE_FILL_COLOR, PENUI_PALETTE_PEN_COLOR, PENUI_PALETTE_FILL_PATTERN}) {
        PopUpClass* palette = nullptr;
        EXPECT_TRUE(popup_FindById(id, &palette)) << id;
    }
    // The menu's "other colour" item shows the pen-colour palette; a new
    // default colour re-selects there.
    app_DoMenuCommand(PENUI_MENU_COLOR, 10);
    PopUpClass* pen = nullptr;
    ASSERT_TRUE(popup_FindById(PENUI_PALETTE_PEN_COLOR, &pen));
    EXPECT_TRUE(pen->IsShown());
    globals->SetPenColor(Color8(255, 0, 0));
    EXPECT_EQ(pen->GetSelection(), 2);
}

// The shipped "voda.lin" fills the dash-pattern table at the shell's step; the
// drawing layer, the importers and the pen menu read it, and the menu's Line
// Pattern item gives the prompt's answer to the selection, else to the
// default pen.
TEST_F(ProgramPenUi, TheShippedPatternsReachTheDrawingTheImportersAndTheLinePatternItem) {
    std::filesystem::create_directories(dir_.file("share") + "/Environ");
    std::filesystem::copy_file(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/voda.lin",
                               dir_.file("share") + "/Environ/voda.lin");
    shell_Services().DashPatternsInit();
    EXPECT_GE(pattern_GetCount(), 11);
    double out[DRAW_PATTERN_SIZE];
    draw_Services().pattern_Scale(3, 2.0, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 2.5);
    EXPECT_EQ(entapi_Makers().PatternIndex("CENTER"), 3);
    std::string name;
    EXPECT_TRUE(entapi_Makers().PatternName(4, &name));
    EXPECT_EQ(name, "PHANTOM");

    static int16_t answer;
    answer = 3;
    pattern_SetPrompt([](int16_t* index, double* scale, const char*) {
        *index = answer;
        *scale = 0.5;
        return answer >= 0;
    });
    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    EntData* line = AddTestEntity(&model, ENT_LINE, true);
    app_DoMenuCommand(PENUI_MENU_PATTERN, 13);
    EXPECT_EQ(line->Pen().GetPattern(), 3);
    EXPECT_FLOAT_EQ(line->Pen().GetPatScale(), 0.5f);
    EXPECT_EQ(globals->DefaultPen.GetPattern(), 0) << "the default pen is kept";
    line->Flags().SetSelected(0);
    answer = 5;
    app_DoMenuCommand(PENUI_MENU_PATTERN, 13);
    EXPECT_EQ(globals->DefaultPen.GetPattern(), 5);
    EXPECT_EQ(line->Pen().GetPattern(), 3);
    answer = -1;
    app_DoMenuCommand(PENUI_MENU_PATTERN, 13);
    EXPECT_EQ(globals->DefaultPen.GetPattern(), 5) << "a cancelled prompt changes nothing";
    ModelList = nullptr;
    shell_Services().DashPatternsFree();
    EXPECT_EQ(pattern_GetCount(), 0);
}

// A change of the document unit gives the built-in pen styles the weights of
// the new unit system (style 2: 0.02 in against 0.7 mm).
TEST_F(ProgramPenUi, TheUnitChangeResetsTheBuiltInPenStyleWeights) {
    penstyle_InitFrom("");
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = UNIT_MM;
        return p;
    });
    UNIT_AfterUnitChange();
    EXPECT_FLOAT_EQ(penstyle_List()->Get(2)->weight, static_cast<float>(-0.7 / 25.4));
    TXT_SetDisplayPrefsProvider({});
    UNIT_AfterUnitChange();
    EXPECT_FLOAT_EQ(penstyle_List()->Get(2)->weight, -0.02f);
    penstyle_ExitTo("");
}

}  // namespace
}  // namespace torvex::test
