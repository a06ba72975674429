// The tool dispatcher with recording stub tools: which entry each tool id
// runs, the palette loops and the previous palette tool, the idle tool's
// messages, and Esc.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/tools/tool_dispatch.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

// The selection and the status line as the dispatcher sees them.
class FakeInput : public InputServices, public StatusPort, public SelectionPort {
  public:
    // Keeps the kind and the text as one string, so a test can compare whole messages: kind 1 with
    // "Choose a tool." is stored as "1 Choose a tool." A null text is stored as empty, and the
    // middle argument is dropped.
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        statuses.push_back(std::to_string(kind) + " " + (text ? text : ""));
    }
    int32_t CountSelected(bool) override { return selected ? 1 : 0; }
    // Clearing the flag makes the next CountSelected report 0, which is how a second Esc pass
    // finds nothing left to deselect.
    void DeselectAll(bool) override {
        selected = false;
        ++deselects;
    }
    std::vector<std::string> statuses;
    bool selected = false;
    int deselects = 0;
};

// Fixture that puts one FakeInput behind the input, selection and status ports and opens two
// palettes, so a test can run app_RunTool and then look at ran_, the globals and the palettes'
// selections.
class Dispatcher : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        input_SetServices(&input_);
        selection_SetPort(&input_);
        status_SetPort(&input_);
        app_ResetState();
        main_ = OpenPalette(TOOL_MAIN, POPUP_VERTICAL, POPUP_PICTURES, 13, 0, 72);
        solids_ = OpenPalette(TOOL_SOLIDS, POPUP_VERTICAL, POPUP_PICTURES, 6, 40, 72);
    }
    void TearDown() override {
        // The registered stubs capture this fixture, so their entries have to be cleared before it
        // is destroyed.
        for (const auto& [tool, subTool] : registered_)
            tool_SetEntry(tool, subTool, nullptr);
        // A test's refresh callback may hold references to that test's locals, which are gone by
        // now.
        tool_SetViewToolsRefresh(nullptr);
        input_SetServices(nullptr);
        selection_SetPort(nullptr);
        status_SetPort(nullptr);
        app_ResetState();
        PaletteTest::TearDown();
    }

    // A stub tool that records its turn and leaves as a pick of no tool does
    // (or runs `then` instead).
    void Stub(int16_t tool, int16_t subTool, std::function<void(int16_t)> then = nullptr) {
        registered_.emplace_back(tool, subTool);
        tool_SetEntry(tool, subTool, [this, tool, then](int16_t sub) {
            // Records the sub-tool handed over at run time, not the one registered: a stub for
            // TOOL_ANY_SUBTOOL run with 3 on tool 245 gives "245:3".
            ran_.push_back(std::to_string(tool) + ":" + std::to_string(sub));
            if (then) {
                // With `then`, neither global below is set, so the callback itself has to bring a
                // palette loop to its end.
                then(sub);
            } else {
                globals->CurrentTool = 0;
                gLeaveTool = 1;
            }
        });
    }

    FakeInput input_;
    PopUpClass* main_ = nullptr;
    PopUpClass* solids_ = nullptr;
    std::vector<std::string> ran_;
    std::vector<std::pair<int16_t, int16_t>> registered_;
};

TEST_F(Dispatcher, TheColourPaletteIdsRunTheMainPaletteLoop) {
    // All items get a stub, so ran_ shows whichever one the loop picks.
    for (int16_t item = 0; item < 13; ++item)
        Stub(TOOL_MAIN, item);
    main_->SetSelection(3);
    for (int16_t tool : {TOOL_MAIN, TOOL_FILL_COLOUR, TOOL_PEN_COLOUR}) {
        ran_.clear();
        // The stub of the previous round left this at 1.
        gLeaveTool = 0;
        gPrevTool = 0;
        app_RunTool(tool, 7);
        // The palette's selection, 3, decides what runs. The sub-tool passed in, 7, shows up in
        // gPrevSubTool instead.
        EXPECT_EQ(ran_, std::vector<std::string>{"100:3"})
            << "tool " << tool << ": the palette's selection runs";
        EXPECT_EQ(gPrevTool, TOOL_MAIN) << tool;
        EXPECT_EQ(gPrevSubTool, 7) << tool;
    }
}

TEST_F(Dispatcher, ToolIdsRunTheirFamiliesWithTheSubTool) {
    for (int16_t tool : {TOOL_MESH, TOOL_LIGHT, TOOL_SHOW, TOOL_SYMBOLS, TOOL_DRAWING_VIEWS, TOOL_ASSEMBLY,
                         TOOL_CATALOGUE, TOOL_SKETCH})
        Stub(tool, TOOL_ANY_SUBTOOL);
    struct Case {
        int16_t tool;
        int16_t prevTool;  // what the turn leaves as the previous palette tool (0: unchanged)
    };
    for (const Case c : {Case{TOOL_MESH, TOOL_MESH}, Case{TOOL_LIGHT, 0}, Case{TOOL_SHOW, 0},
                         Case{TOOL_SYMBOLS, TOOL_SYMBOLS}, Case{TOOL_DRAWING_VIEWS, 0},
                         Case{TOOL_ASSEMBLY, 0}, Case{TOOL_CATALOGUE, 0}, Case{TOOL_SKETCH, 0}}) {
        ran_.clear();
        gLeaveTool = 0;
        // Zeroed before each run, so that 0 afterwards means the turn did not touch it.
        gPrevTool = 0;
        app_RunTool(c.tool, 5);
        EXPECT_EQ(ran_, std::vector<std::string>{std::to_string(c.tool) + ":5"});
        EXPECT_EQ(gPrevTool, c.prevTool) << c.tool;
    }
}

TEST_F(Dispatcher, ToolIdPreviousRightAfterStartUpIsTheSelectionTool) {
    globals->CurrentTool = TOOL_PREVIOUS;
    // Not 0, so the 0 expected below shows that the sub-tool was really replaced.
    globals->CurrentSubTool = 9;
    app_RunTool(TOOL_PREVIOUS, 9);
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 0);
}

TEST_F(Dispatcher, AViewToolReturnsToThePaletteLoopWithItsEntrySubTool) {
    Stub(TOOL_SOLIDS, 4);
    Stub(TOOL_VIEW, TOOL_ANY_SUBTOOL);
    int refreshed = 0;
    tool_SetViewToolsRefresh([&] { ++refreshed; });
    // Selected item 4 differs from entry sub-tool 2, so the checks can tell which of the two is
    // remembered.
    solids_->SetSelection(4);
    app_RunTool(TOOL_SOLIDS, 2);
    EXPECT_EQ(gPrevTool, TOOL_SOLIDS);
    EXPECT_EQ(gPrevSubTool, 2);

    // The Solids stub left with gLeaveTool 1 and no current tool; both are set here as if a view
    // tool had just been picked.
    gLeaveTool = 0;
    globals->CurrentTool = TOOL_VIEW;
    app_RunTool(TOOL_VIEW, 1);
    EXPECT_EQ(ran_, (std::vector<std::string>{"130:4", "115:1"}));
    EXPECT_EQ(refreshed, 1);
    // The view stub zeroes CurrentTool, so this value was put back after it ran.
    EXPECT_EQ(globals->CurrentTool, TOOL_SOLIDS);
    EXPECT_EQ(globals->CurrentSubTool, 2) << "the sub-tool the loop was entered with, not its last item";
    EXPECT_EQ(gPrevTool, TOOL_SOLIDS) << "view tools leave the previous tool";
}

TEST_F(Dispatcher, AToolIdWithoutToolShowsItsMessageAndWaits) {
    ScriptJournal script;
    Journal::SetBackend(&script);
    // An empty script has no input to give, so it runs out as soon as the idle tool asks for some.
    script.Start({});
    app_RunTool(233, 0);
    EXPECT_TRUE(script.RanOut()) << "the idle tool waited for input until it was left";
    EXPECT_EQ(input_.statuses, (std::vector<std::string>{"1 No tool is chosen.", "1 Choose a tool."}));

    // So do the Solids palette's items beyond its five sub-palette loops.
    input_.statuses.clear();
    gLeaveTool = 0;
    solids_->SetSelection(5);
    script.Start({});
    app_RunTool(TOOL_SOLIDS, 5);
    EXPECT_EQ(input_.statuses.front(), "1 No tool is chosen.");
}

TEST_F(Dispatcher, EscFirstClearsTheSelectionThenMakesSelectionCurrent) {
    Stub(TOOL_SOLIDS, 1);
    solids_->SetSelection(1);
    globals->CurrentTool = TOOL_SOLIDS;
    input_.selected = true;
    // One Esc request serves both passes: the first finds a selection and clears it, the second
    // finds none and drops the current tool.
    globals->EscapePressed() = 1;
    app_RunTool(TOOL_SOLIDS, 1);
    EXPECT_EQ(input_.deselects, 1);
    EXPECT_EQ(ran_, std::vector<std::string>{"130:1"}) << "the current tool still runs";
    EXPECT_EQ(globals->EscapePressed(), 1) << "the request stays for the next pass";

    gLeaveTool = 0;
    // Starts away from 0, so the check below proves that the Main palette was moved back to its
    // first item.
    main_->SetSelection(6);
    app_RunTool(TOOL_SOLIDS, 1);
    // Still the one entry from the first pass.
    EXPECT_EQ(ran_.size(), 1u) << "no tool ran";
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 0);
    EXPECT_EQ(main_->GetSelection(), 0);
    EXPECT_EQ(globals->EscapePressed(), 0);
}

TEST_F(Dispatcher, APickOnTheSamePaletteKeepsItsLoopRunning) {
    // Item 1 picks item 2 of the same palette, item 2 a tool of another palette.
    Stub(TOOL_MAIN, 1, [](int16_t) { popup_SetCurrentTool(TOOL_MAIN, 2); });
    Stub(TOOL_MAIN, 2, [](int16_t) { popup_SetCurrentTool(TOOL_SOLIDS, 0); });
    main_->SetSelection(1);
    app_RunTool(TOOL_MAIN, 1);
    // One app_RunTool call runs both items: the pick of item 2 keeps the loop going, and the pick
    // on the Solids palette ends it.
    EXPECT_EQ(ran_, (std::vector<std::string>{"100:1", "100:2"}));
    EXPECT_EQ(gLeaveTool, 1);
    EXPECT_EQ(globals->CurrentTool, TOOL_SOLIDS);
    EXPECT_EQ(solids_->GetSelection(), 0);
}

TEST_F(Dispatcher, RegisteredToolsOutsideTheTableRun) {
    Stub(245, TOOL_ANY_SUBTOOL);
    app_RunTool(245, 3);
    EXPECT_EQ(ran_, std::vector<std::string>{"245:3"});
    EXPECT_TRUE(static_cast<bool>(app_ToolHandler(245))) << "whole-tool entries are the shell's";
}

}  // namespace
}  // namespace torvex::test
