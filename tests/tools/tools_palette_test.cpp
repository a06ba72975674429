// The Tools palette and the start-up palette build: the palette's place,
// size, items and texts, the order of the builders, and the reset to the
// selection tool from inside a running tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/palettes/popup_tip.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

// Runs the start-up palette build and the tool loop with lambdas put in as builders and tool
// entries, then checks the palette's state and the order in which the lambdas ran. Builders and
// entries are set through free functions and outlast a test body, while the lambdas hold
// references to its locals. TearDown therefore empties every build step and both tool entries that
// the cases set, before the base fixture takes down the rest.
class ToolsPalette : public PaletteTest {
  protected:
    void TearDown() override {
        for (int step = 0; step < PALETTE_STEP_COUNT; ++step)
            palette_SetBuilder(static_cast<PaletteBuildStep>(step), PaletteBuilder{});
        tool_SetEntry(TOOL_MAIN, 0, nullptr);
        tool_SetEntry(TOOL_MAIN, 1, nullptr);
        PaletteTest::TearDown();
    }
};

TEST_F(ToolsPalette, TheBuildMakesThirteenButtonsBelowTheMenuWithSelectCurrent) {
    int16_t viewToolsY = 0;
    // The bottom edge is read when the builder runs, not when it is registered. The value checked
    // below, 388 + 3 = 391, therefore shows that the Tools palette was already placed when the
    // view tools step came.
    palette_SetBuilder(PALETTE_STEP_VIEW_TOOLS,
                       {[&] { viewToolsY = static_cast<int16_t>(gToolPaletteBottom + 3); }, {}});
    // Start values that differ from the expected 100 and 0, so the checks after the build can pass
    // only if the build itself set the selection tool.
    globals->CurrentTool = 130;
    globals->CurrentSubTool = 4;
    palette_BuildAll();

    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetNumItems(), 13);
    EXPECT_EQ(tools->GetNumCols(), 1);
    EXPECT_EQ(tools->GetHeight(), 316);
    EXPECT_EQ(gToolPaletteBottom, 388);
    EXPECT_EQ(viewToolsY, 391);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    // The rectangle agrees with the height checked above: top 72 plus 316 gives the bottom 388.
    win_GetWindowRect(tools->GetWindowId(), &left, &top, &right, &bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 72);
    EXPECT_EQ(bottom, 388);
    EXPECT_EQ(tools->GetOrientation(), POPUP_VERTICAL);
    EXPECT_EQ(tools->GetKind(), POPUP_SKINNED);
    EXPECT_TRUE(tools->IsToolPalette());
    EXPECT_TRUE(tools->IsShown());
    EXPECT_TRUE(IsWindowVisible(win_TableWindow(tools->GetWindowId())));

    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 0);
    EXPECT_EQ(tools->GetSelection(), 0);
    EXPECT_EQ(tools->GetTitle(), "Tools");
    EXPECT_EQ(tools->GetKey(), "Tools:");
    EXPECT_EQ(globals->GetPaletteId(1), tools->GetWindowId());
    EXPECT_TRUE(globals->IsPaletteShown(1));

    struct Item {
        int16_t index, picture;
        const char *displayName, *tooltip, *key;
    };
    // Items 8 and 12 have an empty name and tooltip but still a command key, so the key has to be
    // checked apart from the texts.
    for (const Item& i :
         {Item{0, 129, "Select", "Select objects", "Select"}, Item{1, 400, "Line", "Draw lines", "Line"},
          Item{8, 224, "", "", "Dimension"}, Item{12, 1500, "", "", "Xforms"}}) {
        EXPECT_EQ(tools->GetPicture(i.index), i.picture) << i.index;
        EXPECT_EQ(tools->GetDisplayName(i.index), i.displayName) << i.index;
        EXPECT_EQ(tools->GetTooltip(i.index), i.tooltip) << "a text the language file lacks is empty";
        EXPECT_EQ(tools->GetCommandKey(i.index), i.key) << i.index;
    }
    for (int16_t i = 0; i < 13; ++i)
        EXPECT_EQ(tools->GetFlyout(i), i) << "item " << i << " opens the palette whose id it is";
    EXPECT_TRUE(tip_HasTimer()) << "the sub-palette build starts the tooltip timer";
}

TEST_F(ToolsPalette, BuildersRunInTheirOrderAroundTheToolsPalette) {
    std::vector<std::string> order;
    // Each builder logs its name, with a suffix if the Tools palette does not exist at that
    // moment. The expected names carry no suffix, so the list checks two things at once: the
    // order, and that the palette was there before each of these steps.
    auto step = [&](PaletteBuildStep s, const char* name) {
        // The name is captured by value because the parameter is gone once this helper returns,
        // long before the builder runs; the list is captured by reference and lives until the end
        // of the test.
        palette_SetBuilder(
            s, {[&order, name] {
                    order.push_back(std::string(name) + (tool_ToolsPalette() ? "" : " (no Tools)"));
                },
                {}});
    };
    // Registered in another order than the expected one: view tools goes in first and runs last,
    // so the order comes from the build and not from the calls here.
    step(PALETTE_STEP_VIEW_TOOLS, "view tools");
    step(PALETTE_STEP_CONSTRAINTS, "constraints");
    step(PALETTE_STEP_SELECT_FLYOUT, "select");
    step(PALETTE_STEP_PEN_DEFAULTS, "pens");
    step(PALETTE_STEP_SOLIDS, "solids");
    step(PALETTE_STEP_SURFACES, "surfaces");
    step(PALETTE_STEP_DIMEN_FLYOUT, "dimen");
    step(PALETTE_STEP_TEXT_FLYOUT, "text");
    palette_BuildAll();
    EXPECT_EQ(order, (std::vector<std::string>{"surfaces", "solids", "pens", "select", "text", "dimen",
                                               "constraints", "view tools"}));

    // Shut-down: the light, text and dimension units free what they made.
    order.clear();
    // Only the second callable of the pair is given, the one that popup_DeleteAll runs. For text
    // and dimension this replaces the pair set above, whose second callable was empty.
    palette_SetBuilder(PALETTE_STEP_LIGHT, {{}, [&] { order.push_back("light freed"); }});
    palette_SetBuilder(PALETTE_STEP_TEXT_FLYOUT, {{}, [&] { order.push_back("text freed"); }});
    palette_SetBuilder(PALETTE_STEP_DIMEN_FLYOUT, {{}, [&] { order.push_back("dimen freed"); }});
    popup_DeleteAll();
    EXPECT_EQ(tool_ToolsPalette(), nullptr);
    EXPECT_FALSE(tip_HasTimer());
    EXPECT_EQ(order, (std::vector<std::string>{"light freed", "text freed", "dimen freed"}));
}

TEST_F(ToolsPalette, ResetToSelectEndsTheRunningToolAndHighlightsSelect) {
    palette_BuildAll();
    PopUpClass* tools = tool_ToolsPalette();
    ASSERT_NE(tools, nullptr);
    popup_SetCurrentTool(TOOL_MAIN, 1);
    // Cleared first, so that the 1 seen inside the line entry can come only from
    // tool_ResetToSelect.
    gLeaveTool = 0;
    std::vector<std::string> turns;
    tool_SetEntry(TOOL_MAIN, 1, [&](int16_t) {
        turns.push_back("line");
        tool_ResetToSelect();
        EXPECT_EQ(gLeaveTool, 1) << "the line tool's loop ends at its next test";
    });
    tool_SetEntry(TOOL_MAIN, 0, [&](int16_t) {
        turns.push_back("select");
        globals->CurrentTool = 0;  // the user picks no tool: the palette loop ends
        gLeaveTool = 1;
    });
    // One call covers both turns: the line entry resets to select and returns, the loop then runs
    // entry 0, and that entry sets the tool to 0 to let the call return.
    app_RunTool(TOOL_MAIN, 1);
    EXPECT_EQ(turns, (std::vector<std::string>{"line", "select"}))
        << "the palette loop goes on with selection";
    EXPECT_EQ(globals->CurrentSubTool, 0);
    EXPECT_EQ(tools->GetSelection(), 0);
    EXPECT_TRUE(tools->IsHighlighted());

    // Without the palette the drawing window only becomes the port again.
    popup_DeleteAll();
    // The select entry left CurrentTool at 0, so the 100 expected next shows that the reset sets
    // the tool even when there is no palette to highlight.
    tool_ResetToSelect();
    EXPECT_EQ(globals->CurrentTool, 100);
}

}  // namespace
}  // namespace torvex::test
