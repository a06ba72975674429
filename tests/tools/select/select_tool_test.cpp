// The "Select:" palette and the select tool in real palette windows (Qt
// offscreen): the palette hangs under the Tools palette's Select item with its
// three items; the deep select is on while both show their items; the tool
// runs the pass of the current item until it is left; a press on the current
// item while the tool runs chooses it again, and the next pass selects every
// entity the request in force lets a pick take and clears the flag; the
// default passes wait for a click, and the Select pass runs one pick loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/selection/selection_fakes.h"

namespace torvex::test {
namespace {

// The selection's host and the loop's input share the shell's leave flag, as
// in the program.
struct SharedLeaveHooks : RecordingHooks {
    void SetLeaveTool(uint8_t value) override { gLeaveTool = value; }
};

struct LeaveFlagInput : PickLoopInput {
    LeaveFlagInput() { pick_SetLoopInput(this); }
    ~LeaveFlagInput() override { pick_SetLoopInput(nullptr); }
    LeaveFlagInput(const LeaveFlagInput&) = delete;
    LeaveFlagInput& operator=(const LeaveFlagInput&) = delete;
    uint8_t LeaveTool() const override { return gLeaveTool; }
    void SetLeaveTool(uint8_t value) override { gLeaveTool = value; }
    int16_t NextEvent(int16_t) override {
        ++events;
        gLeaveTool = 1;
        return PICK_EVENT_NONE;
    }
    void WaitForClick() override {
        ++waits;
        gLeaveTool = 1;
    }
    int events = 0;
    int waits = 0;
};

// Passes that record what ran, each leaving the tool after a set number of
// passes, with an action run inside the pass (a press on the palette, say).
struct RecordingPasses : SelectToolPasses {
    RecordingPasses() { select_SetPasses(this); }
    ~RecordingPasses() override { select_SetPasses(nullptr); }
    RecordingPasses(const RecordingPasses&) = delete;
    RecordingPasses& operator=(const RecordingPasses&) = delete;
    void Select(PopUpClass*) override { Ran("select"); }
    void EyeDrop(int16_t mode, int16_t option) override {
        Ran("eyedrop " + std::to_string(mode) + " " + std::to_string(option));
    }
    void SelectDeep(PopUpClass*) override { Ran("deep"); }
    void Ran(const std::string& what) {
        ran.push_back(what);
        if (during)
            during();
        if (static_cast<int>(ran.size()) >= passesBeforeLeaving)
            gLeaveTool = 1;
    }
    std::vector<std::string> ran;
    std::function<void()> during;
    int passesBeforeLeaving = 1;
};

class SelectTool : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        tools_ = OpenPalette(TOOL_MAIN, POPUP_VERTICAL, POPUP_PICTURES, 13, 0, 72);
        for (int16_t i = 0; i < 13; ++i)
            tools_->SetFlyout(i, i);
        tools_->SetSelection(0);
        ASSERT_TRUE(select_BuildPalette());
        palette_ = select_Palette();
        ASSERT_NE(palette_, nullptr);
        palette_->SetSelection(SELECT_ITEM_SELECT);
        selection_Create();
        for (int i = 0; i < 3; ++i)
            lines_.push_back(model_.Add(ENT_LINE));
        text_ = model_.Add(ENT_TEXT);
        savedRequest_ = CurrentRequest;
    }
    void TearDown() override {
        CurrentRequest = savedRequest_;
        selection_Delete();
        PaletteTest::TearDown();
    }

    // A press on an item of the palette, as the user gives it.
    void Press(int16_t item) {
        int16_t x = 0, y = 0, chosen = 0;
        palette_->GetItemPos(item, &x, &y);
        palette_->HandleClick(&chosen, static_cast<int16_t>(x + 15), static_cast<int16_t>(y + 12));
    }

    SharedLeaveHooks hooks_;
    LeaveFlagInput input_;
    FakeModel model_;
    std::vector<FakeEntity*> lines_;
    FakeEntity* text_ = nullptr;
    PopUpClass* tools_ = nullptr;
    PopUpClass* palette_ = nullptr;
    PickRequest savedRequest_;
};

TEST_F(SelectTool, ThePaletteHangsUnderTheToolsPalettesSelectItemWithItsThreeItems) {
    EXPECT_EQ(palette_->GetParentId(), TOOL_MAIN);
    EXPECT_EQ(palette_->GetMenuId(), SELECT_PALETTE_ID);
    EXPECT_EQ(tools_->GetFlyout(0), SELECT_PALETTE_ID);
    EXPECT_EQ(tools_->GetChildId(0), SELECT_PALETTE_ID);
    EXPECT_EQ(palette_->GetKey(), "Select:");
    EXPECT_EQ(palette_->GetTitle(), IString_Text(SELECT_TEXT_TITLE));
    EXPECT_TRUE(palette_->IsToolPalette());
    EXPECT_EQ(palette_->GetButtonWidth(), 30);
    EXPECT_EQ(palette_->GetButtonHeight(), 24);
    ASSERT_EQ(palette_->GetNumItems(), SELECT_ITEM_COUNT);
    const struct {
        int16_t picture;
        const char* key;
        std::string text;
    } items[] = {{129, "Select", "Select"}, {11023, "EyeDrop", ""}, {126, "SelectDeep", "Select"}};
    for (int16_t i = 0; i < SELECT_ITEM_COUNT; ++i) {
        EXPECT_EQ(palette_->GetPicture(i), items[i].picture) << i;
        EXPECT_EQ(palette_->GetCommandKey(i), items[i].key) << i;
        EXPECT_EQ(palette_->GetDisplayName(i), IString_Text(i == 1 ? 2674 : 1586)) << i;
    }
    // Built once: a second build keeps the palette.
    EXPECT_TRUE(select_BuildPalette());
    EXPECT_EQ(select_Palette(), palette_);
}

TEST_F(SelectTool, DeepSelectIsOnWhileTheSelectToolAndTheDeepItemAreCurrent) {
    struct Case {
        int16_t tools, select;
        bool deep;
    };
    for (const Case& c : {Case{0, 2, true}, Case{0, 0, false}, Case{0, 1, false}, Case{1, 2, false}}) {
        tools_->SetSelection(c.tools);
        palette_->SetSelection(c.select);
        EXPECT_EQ(select_IsDeepSelect(), c.deep) << c.tools << " " << c.select;
    }
}

TEST_F(SelectTool, TheToolRunsThePassOfTheCurrentItemUntilItIsLeft) {
    RecordingPasses passes;
    passes.passesBeforeLeaving = 3;
    EXPECT_EQ(select_SelectTool(), 1);
    EXPECT_EQ(passes.ran, (std::vector<std::string>{"select", "select", "select"}));

    const struct {
        int16_t item;
        const char* pass;
    } cases[] = {{SELECT_ITEM_EYEDROP, "eyedrop 0 1"}, {SELECT_ITEM_DEEP, "deep"}};
    for (const auto& c : cases) {
        passes.ran.clear();
        passes.passesBeforeLeaving = 1;
        gLeaveTool = 0;
        palette_->SetSelection(c.item);
        select_SelectTool();
        EXPECT_EQ(passes.ran, (std::vector<std::string>{c.pass}));
    }
    // No item: the wait for a click.
    passes.ran.clear();
    gLeaveTool = 0;
    palette_->SetSelection(-1);
    select_SelectTool();
    EXPECT_TRUE(passes.ran.empty());
    EXPECT_EQ(input_.waits, 1);
}

TEST_F(SelectTool, ChoosingSelectAgainSelectsEverythingTheRequestInForceLetsAPickTake) {
    RecordingPasses passes;
    // During the Select pass the user presses "Select" again on the palette.
    passes.during = [this] { Press(SELECT_ITEM_SELECT); };
    select_SelectTool();
    EXPECT_EQ(passes.ran.size(), 1u);
    EXPECT_EQ(gLeaveTool, 1) << "a press on a tool palette leaves the running tool";
    EXPECT_NE(palette_->GetSelectionValue(), 0) << "the press did not choose the item again";

    // The next run: Select All with the request in force (curves only), the
    // pass itself not run, the flag cleared, and 101 left.
    passes.during = nullptr;
    passes.ran.clear();
    CurrentRequest = PickRequest();
    SelectFilter::Set(CurrentRequest, ENT_LINE, SELFILTER_ONLY);
    gLeaveTool = 0;
    EXPECT_EQ(select_SelectTool(), SEL_LEAVE_SELECT_ALL);
    EXPECT_TRUE(passes.ran.empty());
    EXPECT_EQ(palette_->GetSelectionValue(), 0);
    EXPECT_EQ(palette_->GetSelection(), SELECT_ITEM_SELECT);
    EXPECT_EQ(gSelect->Count(), 3);
    for (FakeEntity* line : lines_)
        EXPECT_EQ(line->Flags().selected, 1);
    EXPECT_EQ(text_->Flags().selected, 0);

    // Afterwards the pass runs again.
    gLeaveTool = 0;
    select_SelectTool();
    EXPECT_EQ(passes.ran, (std::vector<std::string>{"select"}));
}

TEST_F(SelectTool, OnlyAPressOnTheCurrentItemWhileTheToolRunsChoosesItAgain) {
    RecordingPasses passes;
    // Another item pressed during the pass: chosen, not chosen again.
    passes.during = [this] { Press(SELECT_ITEM_DEEP); };
    select_SelectTool();
    EXPECT_EQ(palette_->GetSelection(), SELECT_ITEM_DEEP);
    EXPECT_EQ(palette_->GetSelectionValue(), 0);
    // A press while the tool does not run.
    Press(SELECT_ITEM_DEEP);
    EXPECT_EQ(palette_->GetSelectionValue(), 0);
    EXPECT_EQ(globals->CurrentTool, TOOL_MAIN);
    EXPECT_EQ(globals->CurrentSubTool, 0);
}

TEST_F(SelectTool, TheDefaultPassesPickOnceOrWaitForAClick) {
    // Select: one pick loop on the selection mask, which reads an event.
    EXPECT_EQ(select_SelectTool(), 1);
    EXPECT_EQ(input_.events, 1);
    EXPECT_EQ(input_.waits, 0);
    for (int16_t item : {SELECT_ITEM_EYEDROP, SELECT_ITEM_DEEP}) {
        gLeaveTool = 0;
        palette_->SetSelection(item);
        select_SelectTool();
    }
    EXPECT_EQ(input_.waits, 2);
    EXPECT_EQ(input_.events, 1);
}

TEST_F(SelectTool, RegisteringPutsTheToolBehindTheToolsPalettesFirstItem) {
    select_Register();
    EXPECT_TRUE(static_cast<bool>(tool_FindEntry(TOOL_MAIN, SELECT_PARENT_ITEM)));
    select_Unregister();
    EXPECT_FALSE(static_cast<bool>(tool_FindEntry(TOOL_MAIN, SELECT_PARENT_ITEM)));
}

}  // namespace
}  // namespace torvex::test
