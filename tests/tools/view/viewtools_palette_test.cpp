// The "ViewTools:" palette on the real palette layer (Qt offscreen): the
// start-up build places ten skinned buttons in one row below the Tools
// palette with their pictures and key; a press on a mode item applies it at
// once and shows the mode items pressed by their values; a tool item runs
// through the tool dispatcher and returns to the palette loop that ran
// before; a double click reaches the loop through the select callback.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/display/view/view.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

class ViewToolsPalette : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        viewtool_Reset();
        viewtool_Register();
        view_ = std::make_unique<ViewClass>();
        keptCur_ = gCurView;
        keptWindow_ = gWindowView;
        gCurView = view_.get();
        gWindowView = view_.get();
        gToolPaletteBottom = 388;
    }
    void TearDown() override {
        viewtool_Unregister();
        gCurView = keptCur_;
        gWindowView = keptWindow_;
        view_.reset();
        PaletteTest::TearDown();
    }
    // A press in the middle of an item, as the window layer hands it over.
    static int16_t Press(PopUpClass* p, int16_t item) {
        int16_t x = 0, y = 0, selection = -1;
        p->GetItemPos(item, &x, &y);
        gLeaveTool = 0;
        return p->HandleClick(&selection, static_cast<int16_t>(x + 15), static_cast<int16_t>(y + 12));
    }
    static PopUpClass* Palette() {
        PopUpClass* p = nullptr;
        return popup_FindById(VIEWTOOL_TOOL_ID, &p) ? p : nullptr;
    }

    std::unique_ptr<ViewClass> view_;
    ViewClass* keptCur_ = nullptr;
    ViewClass* keptWindow_ = nullptr;
};

TEST_F(ViewToolsPalette, TheStartUpBuildPlacesTenButtonsInOneRowBelowTheToolsPalette) {
    palette_RunBuilder(PALETTE_STEP_VIEW_TOOLS);
    PopUpClass* p = Palette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(viewtool_BuildPalette(), p->GetWindowId()) << "built once";
    EXPECT_EQ(p->GetNumItems(), VIEWTOOL_ITEM_COUNT);
    EXPECT_EQ(p->GetNumRows(), 1);
    EXPECT_EQ(p->GetNumCols(), VIEWTOOL_ITEM_COUNT);
    EXPECT_EQ(p->GetOrientation(), POPUP_HORIZONTAL);
    EXPECT_EQ(p->GetKind(), POPUP_SKINNED);
    EXPECT_EQ(p->GetSkinSizeClass(), 3);
    EXPECT_TRUE(p->IsToolPalette());
    EXPECT_EQ(p->GetKey(), "ViewTools:");
    EXPECT_EQ(p->GetSelection(), -1);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(p->GetWindowId(), &left, &top, &right, &bottom);
    EXPECT_EQ(left, 90);
    EXPECT_EQ(top, 391);
    EXPECT_EQ(globals->GetPaletteId(5), p->GetWindowId());
    struct Item {
        int16_t index, picture;
        const char* key;
    };
    for (const Item& i :
         {Item{0, 192, "Zoom Up"}, Item{3, 194, "Dyn Rotate"}, Item{5, 280, "Hidden with Dimmed"},
          Item{8, 6148, "Use EnvMap"}, Item{9, 282, "Perspective"}}) {
        EXPECT_EQ(p->GetPicture(i.index), i.picture) << i.index;
        EXPECT_EQ(p->GetCommandKey(i.index), i.key) << i.index;
    }
}

TEST_F(ViewToolsPalette, PressesOnModeItemsApplyAtOnceAndShowThemPressed) {
    // The Perspective button's picture and its pressed picture.
    WritePicture(282, QColor(200, 0, 0));
    WritePicture(282 + POPUP_PRESSED_PICTURE, QColor(0, 0, 200));
    palette_RunBuilder(PALETTE_STEP_VIEW_TOOLS);
    PopUpClass* p = Palette();
    ASSERT_NE(p, nullptr);
    p->SetShown(true);
    p->Draw(0, -1, -1);
    gRenderOptions->staticMode = RENDER_WIREFRAME;
    gRenderOptions->shadedStaticMode = RENDER_GOURAUD;
    struct Step {
        int16_t item;
        uint8_t mode;
    } steps[] = {
        {VIEWTOOL_HIDDEN, RENDER_HIDDEN},
        {VIEWTOOL_SHADED, RENDER_GOURAUD},
        {VIEWTOOL_HIDDEN_DIMMED, RENDER_HIDDEN_DIMMED},
        {VIEWTOOL_WIREFRAME, RENDER_WIREFRAME},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        EXPECT_EQ(Press(p, s.item), 1);
        EXPECT_EQ(gRenderOptions->staticMode, s.mode);
        EXPECT_EQ(globals->CurrentTool, TOOL_MAIN) << "a mode item is no tool";
        for (int16_t item = VIEWTOOL_WIREFRAME; item <= VIEWTOOL_SHADED; ++item)
            EXPECT_EQ(p->GetValue(item), item == s.item ? 1.0 : 0.0) << item;
    }
    // Perspective shows pressed while the view is in perspective.
    gLeaveTool = 0;
    Press(p, VIEWTOOL_PERSPECTIVE);
    EXPECT_TRUE(view_->IsPerspective());
    EXPECT_EQ(p->GetValue(VIEWTOOL_PERSPECTIVE), 1.0);
    // Without a skin a pressed button shows its pressed picture.
    int16_t x = 0, y = 0;
    p->GetItemPos(VIEWTOOL_PERSPECTIVE, &x, &y);
    viewtool_DrawPaletteItems();
    EXPECT_EQ(Pixel(p, x + 12, y + 12), QColor(0, 0, 200));
    gLeaveTool = 0;
    Press(p, VIEWTOOL_PERSPECTIVE);
    EXPECT_FALSE(view_->IsPerspective());
    EXPECT_EQ(p->GetValue(VIEWTOOL_PERSPECTIVE), 0.0);
    viewtool_DrawPaletteItems();
    EXPECT_EQ(Pixel(p, x + 12, y + 12), QColor(200, 0, 0));
}

TEST_F(ViewToolsPalette, AToolItemRunsThroughTheDispatcherAndReturnsToThePreviousLoop) {
    palette_RunBuilder(PALETTE_STEP_VIEW_TOOLS);
    PopUpClass* p = Palette();
    ASSERT_NE(p, nullptr);
    gPrevTool = TOOL_SOLIDS;
    gPrevSubTool = 2;
    int rotations = 0;
    struct Rotation : ViewToolServices {
        explicit Rotation(int* counter) : count(counter) {}
        // Two drags, then the user picks another tool.
        bool DynRotate(int16_t mode) override {
            if (++*count == 2)
                gLeaveTool = 1;
            return mode == VIEWTOOL_FROM_COMMAND;
        }
        int* count;
    } rotation(&rotations);
    viewtool_SetServices(&rotation);
    Press(p, VIEWTOOL_DYN_ROTATE);
    EXPECT_EQ(rotations, 0) << "the press only chooses the tool";
    ASSERT_EQ(globals->CurrentTool, VIEWTOOL_TOOL_ID);
    EXPECT_EQ(globals->CurrentSubTool, VIEWTOOL_DYN_ROTATE);
    app_RunTool(globals->CurrentTool, globals->CurrentSubTool);
    viewtool_SetServices(nullptr);
    EXPECT_EQ(rotations, 2) << "the tool repeats until it is left";
    EXPECT_EQ(globals->CurrentTool, TOOL_SOLIDS);
    EXPECT_EQ(globals->CurrentSubTool, 2);
    EXPECT_EQ(viewtool_RunningItem(), -1);
}

TEST_F(ViewToolsPalette, ADoubleClickRunsTheLastChoiceThroughTheSelectCallback) {
    palette_RunBuilder(PALETTE_STEP_VIEW_TOOLS);
    PopUpClass* p = Palette();
    ASSERT_NE(p, nullptr);
    gRenderOptions->staticMode = RENDER_GOURAUD;
    gRenderOptions->useEnvironmentMap = true;
    Press(p, VIEWTOOL_ENVMAP);
    EXPECT_FALSE(gRenderOptions->useEnvironmentMap);
    // The second press of a double click: the window hook raises the
    // palette's flag and calls its select callback, which runs the last item
    // as a double click (no second switch) and clears the flag.
    EXPECT_EQ(popup_WindowEventHook(p->GetWindowId()), 1);
    EXPECT_FALSE(gRenderOptions->useEnvironmentMap);
    EXPECT_EQ(p->GetSelectionValue(), 0);
}

}  // namespace
}  // namespace torvex::test
