// Presses on palettes driven by journals through the real getter and the
// input layer's event wait: a quick release selects, a held press opens the
// flyout, dragging over the flyout chooses its items, a drag into another
// window tears it off, an empty cell still leaves the tool, and the palette
// loop keeps running for picks on its own palette. Then the direct entries:
// text lines, the view-tools palette, the saved tool and double clicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

// Presses the event wait does not take itself go to the palettes.
class PaletteInput : public InputServices {
  public:
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return popup_HandleClickInWindow(window, h, v) != 0;
    }
    void ActivateWindow(int16_t window) override { win_ActivateWindow(window, 0); }
};

class PaletteClicks : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        input_SetServices(&input_);
        input_ResetWaitState();
        gWindowsReady = 1;
        // The Tools column with a flyout on every item, and the flyout of item 3.
        tools_ = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 13, 0, 72);
        for (int16_t i = 0; i < 13; ++i)
            tools_->SetFlyout(i, i);
        popup_ManageWindows(100, -1, -1, POPUP_OP_SHOW);
        flyout_ = new PopUpClass(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 500, 600);
        flyout_->SetButtonSize(1, 30, 24);
        for (int i = 0; i < 4; ++i)
            flyout_->AddCustomItem(PopupCustomItem{});
        flyout_->SetParent(100, 3, 3);
        ASSERT_EQ(flyout_->Open(0), 1);
        flyout_->highlightCallback = [this](PopUpClass* p, int on) {
            if (on == 1)
                chosen_.push_back(p->GetSelection());
        };
        flyout_->closeCallback = [this](PopUpClass* p) {
            closedWith_ = p->GetSelection();
            return static_cast<int16_t>(0);
        };
        // The shared flyout window exists from the first flyout on; made here
        // so that journals can name it.
        shared_ =
            popup_PlaceFlyoutWindow(tools_->GetWindowId(), 30, 72, flyout_->GetWidth(), flyout_->GetHeight());
        ASSERT_GT(shared_, 0);
        Journal::SetBackend(&script_);
    }
    void TearDown() override {
        script_.Stop();
        Journal::SetBackend(nullptr);
        input_SetServices(nullptr);
        input_ResetWaitState();
        gWindowsReady = 0;
        PaletteTest::TearDown();
    }

    // Plays the journal through the event wait until it runs out.
    void Play(const JournalBuilder& journal) {
        script_.Start(journal.Events());
        gLeaveTool = 0;
        for (int guard = 0; guard < 1000 && !script_.RanOut(); ++guard) {
            gLeaveTool = 0;
            input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
        }
    }

    // The running tool's wait: events until a choice tells it to leave.
    static void WaitUntilLeft() {
        while (gLeaveTool == 0)
            input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    }
    // A tool that is typed an Escape into its drawing and serves it: the
    // drawing window marks the request, the tool takes the key and goes on.
    static void ServeAnEscapeUntilLeft(int16_t) {
        globals->EscapePressed() = 1;
        WaitUntilLeft();
    }
    // A "Symbols:" palette (140) whose second button a journal click presses.
    void PressTheSymbolsPalette() {
        PopUpClass* symbols = OpenPalette(140, POPUP_VERTICAL, POPUP_PICTURES, 2, 600, 100);
        popup_ManageWindows(140, -1, -1, POPUP_OP_SHOW);
        JournalBuilder b(symbols->GetWindowId());
        b.Click(15, 24 + 10);
        script_.Start(b.Events());
    }
    // Passes of the main loop, each starting the current tool.
    static void MainLoopPasses(int passes) {
        for (int i = 0; i < passes; ++i) {
            gLeaveTool = 0;
            app_RunTool(globals->CurrentTool, globals->CurrentSubTool);
        }
    }

    // The point of item i of the Tools column, in its window.
    static int16_t ItemY(int16_t item) { return static_cast<int16_t>(item * 24 + 10); }

    PaletteInput input_;
    ScriptJournal script_;
    PopUpClass* tools_ = nullptr;
    PopUpClass* flyout_ = nullptr;
    int16_t shared_ = -1;
    std::vector<int16_t> chosen_;
    int16_t closedWith_ = -99;
};

TEST_F(PaletteClicks, AQuickReleaseSelectsTheItemOnly) {
    JournalBuilder b(tools_->GetWindowId());
    b.Press(15, ItemY(3)).Wait(100).Release(15, ItemY(3));
    Play(b);
    EXPECT_EQ(tools_->GetSelection(), 3);
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 3);
    EXPECT_TRUE(tools_->IsHighlighted());
    EXPECT_EQ(closedWith_, -99) << "no flyout opened";
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(shared_)));
}

TEST_F(PaletteClicks, HoldingOpensTheFlyoutAndDraggingOverItChoosesEachItem) {
    JournalBuilder b(tools_->GetWindowId());
    b.Press(15, ItemY(3)).Wait(300).Move(15, ItemY(3), 1);
    b.Window(shared_).Move(45, 10, 1).Move(75, 10, 1).Move(76, 11, 1).Release(76, 11);
    Play(b);
    EXPECT_EQ(chosen_, (std::vector<int16_t>{1, 2})) << "each newly touched item, once";
    EXPECT_EQ(closedWith_, 2) << "the close callback sees the last item";
    EXPECT_FALSE(flyout_->IsShown());
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(shared_)));
    TableWindowRecord* record = nullptr;
    ASSERT_TRUE(win_FindWindow(shared_, &record));
    EXPECT_EQ(record->owner, nullptr) << "the shared window is nobody's between flyouts";
    EXPECT_NE(flyout_->GetWindowId(), shared_) << "the flyout has its own window back";
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(tools_->GetSelection(), 3);
    EXPECT_TRUE(tools_->IsHighlighted());

    // Placed beside the item: right of the column (one button width), level with item 3.
    WinScreenRect rect;
    win_GetScreenRect(shared_, &rect);
    EXPECT_EQ(rect.left, 0 + 30);
    EXPECT_EQ(rect.top, 72 + 3 * 24);
}

// The pointer comes into the flyout from the parent's item beside it: that
// first point, outside the flyout, chooses nothing, and the item the pointer
// then reaches is chosen (shown highlighted) also when it already is the
// flyout's selection.
TEST_F(PaletteClicks, TheFlyoutsOwnSelectionIsChosenWhenThePointerReachesIt) {
    flyout_->SetSelection(2);
    JournalBuilder b(tools_->GetWindowId());
    b.Press(15, ItemY(3)).Wait(300).Move(15, ItemY(3), 1);
    b.Window(shared_).Move(-5, 10, 1).Move(75, 10, 1).Move(76, 11, 1).Release(76, 11);
    Play(b);
    EXPECT_EQ(chosen_, (std::vector<int16_t>{2})) << "the item under the pointer, once";
    EXPECT_EQ(closedWith_, 2);
}

TEST_F(PaletteClicks, AFlyoutDraggedIntoAnotherWindowIsTornOffWhereItIsDropped) {
    PopUpClass* far = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 3, 600, 100);
    popup_ManageWindows(130, -1, -1, POPUP_OP_SHOW);
    flyout_->SetSelection(1);
    JournalBuilder b(tools_->GetWindowId());
    b.Press(15, ItemY(3)).Wait(300).Move(15, ItemY(3), 1);
    b.Window(shared_).Move(75, 10, 1);
    b.Window(far->GetWindowId()).Move(10, 10, 1).Move(20, 300, 1).Move(30, 400, 1).Release(30, 400);
    b.Empty();
    Play(b);
    EXPECT_TRUE(flyout_->IsShown());
    EXPECT_TRUE(IsWindowVisible(win_TableWindow(flyout_->GetWindowId())));
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(shared_)));
    EXPECT_EQ(flyout_->GetSelection(), 1) << "the selection it had when the tracking began";
    EXPECT_EQ(closedWith_, -99) << "a torn-off flyout is not closed";
    WinScreenRect rect;
    win_GetScreenRect(flyout_->GetWindowId(), &rect);
    EXPECT_EQ(rect.left, 600 + 30);
    EXPECT_EQ(rect.top, 100 + 400);
    EXPECT_EQ(flyout_->GetX(), 630);
}

// The flyout's tracking reads the release itself, whether the flyout closes
// on an item or is torn off: the user's very next input, even a press on
// another palette with no move before it, still chooses the item under it.
TEST_F(PaletteClicks, TheFirstPressAfterAFlyoutClosesOrIsTornOffChoosesItsItem) {
    PopUpClass* far = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 3, 600, 100);
    popup_ManageWindows(130, -1, -1, POPUP_OP_SHOW);
    struct Case {
        const char* how;
        bool tearOff;
    };
    for (const Case& c : {Case{"closed on an item", false}, Case{"torn off", true}}) {
        SCOPED_TRACE(c.how);
        far->SetSelection(-1);
        globals->CurrentTool = 100;
        JournalBuilder b(tools_->GetWindowId());
        b.Press(15, ItemY(3)).Wait(300).Move(15, ItemY(3), 1);
        b.Window(shared_).Move(75, 10, 1);
        if (c.tearOff)
            b.Window(far->GetWindowId()).Move(10, 10, 1).Move(20, 300, 1).Release(20, 300);
        else
            b.Release(75, 10);
        b.Wait(500).Window(far->GetWindowId()).Press(15, ItemY(2)).Release(15, ItemY(2));
        Play(b);
        EXPECT_EQ(flyout_->IsShown(), c.tearOff);
        EXPECT_EQ(far->GetSelection(), 2) << "the press on the other palette was taken by the wait";
        EXPECT_EQ(globals->CurrentTool, 130);
        EXPECT_EQ(globals->CurrentSubTool, 2);
        if (c.tearOff)
            popup_ManageWindows(static_cast<int16_t>(flyout_->GetMenuId()), -1, -1, POPUP_OP_CLOSE);
    }
}

TEST_F(PaletteClicks, APressOnAnEmptyCellStillLeavesTheTool) {
    auto* grid = new PopUpClass(POPUP_FREE_GRID, POPUP_PICTURES, 0, 1, 400, 300);
    grid->SetGrid(2, 2, 30, 24);
    for (int i = 0; i < 3; ++i)
        grid->AddCustomItem(PopupCustomItem{});
    grid->SetMenuId(140);
    ASSERT_EQ(grid->Open(-1), 1);
    popup_ManageWindows(140, -1, -1, POPUP_OP_SHOW);
    std::vector<int> calls;
    grid->highlightCallback = [&](PopUpClass*, int on) { calls.push_back(on); };
    JournalBuilder b(grid->GetWindowId());
    b.Click(45, 35);
    Play(b);
    EXPECT_EQ(grid->GetSelection(), -1) << "nothing selected";
    EXPECT_EQ(globals->CurrentTool, 100) << "no tool taken";
    EXPECT_EQ(calls, std::vector<int>{1});
    // Run by hand, the flag shows (the wait above clears it between passes).
    gLeaveTool = 0;
    int16_t selection = 7;
    EXPECT_EQ(grid->HandleClick(&selection, 45, 35), 0);
    EXPECT_EQ(gLeaveTool, 1);
    EXPECT_EQ(selection, -1);
}

// A greyed button takes a press and does nothing with it: no selection, no tool
// taken, the running tool kept; enabled again, the same press chooses it.
TEST_F(PaletteClicks, APressOnAGreyedButtonLeavesTheRunningToolAlone) {
    auto* grid = new PopUpClass(POPUP_FREE_GRID, POPUP_PICTURES, 0, 1, 400, 300);
    grid->SetGrid(1, 3, 30, 24);
    for (int i = 0; i < 3; ++i)
        grid->AddCustomItem(PopupCustomItem{});
    grid->SetMenuId(150);
    grid->EnableItem(1, false);
    ASSERT_EQ(grid->Open(0), 1);
    EXPECT_TRUE(grid->IsItemEnabled(0));
    EXPECT_FALSE(grid->IsItemEnabled(1));
    EXPECT_FALSE(grid->IsItemEnabled(3)) << "no item past the count";
    std::vector<int> calls;
    grid->highlightCallback = [&](PopUpClass*, int on) { calls.push_back(on); };
    gLeaveTool = 0;
    int16_t selection = 7;
    EXPECT_EQ(grid->HandleClick(&selection, 15, 24 + 12), 0);
    EXPECT_EQ(gLeaveTool, 0) << "the running tool goes on";
    EXPECT_EQ(selection, 0) << "the choice stays";
    EXPECT_EQ(grid->GetSelection(), 0);
    EXPECT_TRUE(calls.empty());
    grid->EnableItem(1, true);
    grid->HandleClick(&selection, 15, 24 + 12);
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(gLeaveTool, 1);
}

TEST_F(PaletteClicks, APaletteLoopGoesOnForPicksOnItsOwnPalette) {
    PopUpClass* solids = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 5, 600, 100);
    popup_ManageWindows(130, -1, -1, POPUP_OP_SHOW);
    std::vector<std::string> ran;
    auto waitingTool = [&](int16_t item) {
        return [&ran, item](int16_t) {
            ran.push_back("item " + std::to_string(item));
            WaitUntilLeft();
        };
    };
    tool_SetEntry(100, 1, waitingTool(1));
    tool_SetEntry(100, 2, waitingTool(2));
    tools_->SetSelection(1);
    JournalBuilder b(tools_->GetWindowId());
    b.Click(15, ItemY(2));
    b.Window(solids->GetWindowId()).Click(15, 10);
    script_.Start(b.Events());
    app_RunTool(100, 1);
    tool_SetEntry(100, 1, nullptr);
    tool_SetEntry(100, 2, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"item 1", "item 2"}));
    EXPECT_EQ(globals->CurrentTool, 130);
    EXPECT_EQ(globals->CurrentSubTool, 0);
    EXPECT_EQ(gLeaveTool, 1);
    EXPECT_TRUE(solids->IsHighlighted());
    EXPECT_FALSE(tools_->IsHighlighted()) << "a choice on a tool palette clears the others' highlights";
}

// An Escape the running tool has served leaves the window layer's Escape
// request set (the Select tool's loop goes on without a new pass of the
// dispatcher). A press on another palette's button then chooses the next
// tool: the dispatcher starts that tool, and the spent Escape does not send
// it back to the selection tool. A pass with no press in between still
// honours the request.
TEST_F(PaletteClicks, APressAfterAServedEscapeStartsTheChosenToolOfAnotherPalette) {
    std::vector<std::string> ran;
    tool_SetEntry(100, 0, [&](int16_t item) {
        ran.push_back("select");
        ServeAnEscapeUntilLeft(item);
    });
    tool_SetEntry(140, TOOL_ANY_SUBTOOL,
                  [&](int16_t item) { ran.push_back("symbols " + std::to_string(item)); });
    tools_->SetSelection(0);
    PressTheSymbolsPalette();
    // Two passes of the main loop: the Select tool, left by the press, then
    // the tool the press chose.
    MainLoopPasses(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"select", "symbols 1"}));
    EXPECT_EQ(globals->CurrentTool, 140);
    EXPECT_EQ(globals->CurrentSubTool, 1);
    EXPECT_EQ(globals->EscapePressed(), 0);

    // Without a press in between, an Escape request still brings the
    // selection tool back.
    ran.clear();
    globals->EscapePressed() = 1;
    MainLoopPasses(1);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 0);
    tool_SetEntry(100, 0, nullptr);
    tool_SetEntry(140, TOOL_ANY_SUBTOOL, nullptr);
}

// The same press over a selection: the Escape typed before it still clears
// the selection, as the dispatcher's first pass after an Escape does, and
// the chosen tool starts with nothing selected.
TEST_F(PaletteClicks, APressAfterAServedEscapeClearsTheSelectionItWasTypedOver) {
    struct Selected : SelectionPort {
        int32_t count = 1;
        int cleared = 0;
        void DeselectAll(bool) override {
            count = 0;
            ++cleared;
        }
        int32_t CountSelected(bool) override { return count; }
    } selected;
    selection_SetPort(&selected);
    std::vector<int32_t> selectedAtStart;
    tool_SetEntry(100, 0, ServeAnEscapeUntilLeft);
    tool_SetEntry(140, TOOL_ANY_SUBTOOL, [&](int16_t) { selectedAtStart.push_back(selected.count); });
    tools_->SetSelection(0);
    PressTheSymbolsPalette();
    MainLoopPasses(2);
    EXPECT_EQ(selectedAtStart, (std::vector<int32_t>{0}));
    EXPECT_EQ(selected.cleared, 1);
    EXPECT_EQ(globals->CurrentTool, 140);
    // Spent once: the next pass leaves a new selection alone.
    selected.count = 2;
    MainLoopPasses(1);
    EXPECT_EQ(selectedAtStart, (std::vector<int32_t>{0, 2}));
    tool_SetEntry(100, 0, nullptr);
    tool_SetEntry(140, TOOL_ANY_SUBTOOL, nullptr);

    // A press on the running palette's own button: its loop starts the next
    // tool without a pass of the dispatcher, and that tool too starts with
    // the selection cleared.
    script_.Stop();
    selected.count = 3;
    selected.cleared = 0;
    selectedAtStart.clear();
    PopUpClass* solids = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 5, 800, 100);
    popup_ManageWindows(130, -1, -1, POPUP_OP_SHOW);
    tool_SetEntry(100, 1, ServeAnEscapeUntilLeft);
    tool_SetEntry(100, 2, [&](int16_t) {
        selectedAtStart.push_back(selected.count);
        WaitUntilLeft();
    });
    tools_->SetSelection(1);
    JournalBuilder own(tools_->GetWindowId());
    own.Click(15, ItemY(2));
    own.Window(solids->GetWindowId()).Click(15, 10);
    script_.Start(own.Events());
    gLeaveTool = 0;
    globals->EscapePressed() = 0;
    app_RunTool(100, 1);
    EXPECT_EQ(selectedAtStart, (std::vector<int32_t>{0}));
    EXPECT_EQ(selected.cleared, 1);
    selection_SetPort(nullptr);
    tool_SetEntry(100, 1, nullptr);
    tool_SetEntry(100, 2, nullptr);
}

// ---- the direct entries ----

TEST_F(PaletteClicks, TextLinesToggleAndAPressOutsideOnlyReportsTheSelection) {
    Journal::SetBackend(nullptr);
    auto* list = new PopUpClass(POPUP_VERTICAL, POPUP_STRS, 0, 0, 700, 100);
    list->SetButtonSize(0, 130, 16);
    for (double v : {0.0, 0.5, 1.0})
        list->AddStringItem(PopupStringItem{"Grid", v, "", "", ""});
    for (int16_t i = 0; i < 3; ++i)
        list->SetPicture(i, POPUP_LINE_TOGGLE);
    list->SetMenuId(114);
    ASSERT_EQ(list->Open(-1), 1);
    int16_t selection = 0;
    struct Case {
        int16_t line;
        double after;
    };
    for (const Case c : {Case{0, 1.0}, Case{1, 0.5}, Case{2, 0.0}, Case{0, 0.0}}) {
        list->HandleClick(&selection, 20, static_cast<int16_t>(c.line * 16 + 8));
        EXPECT_EQ(list->GetValue(c.line), c.after) << "line " << c.line;
        EXPECT_EQ(selection, c.line);
    }
    EXPECT_EQ(list->LineText(2), "Grid off");
    EXPECT_EQ(gLeaveTool, 0) << "not a tool palette";

    list->SetSelection(1);
    selection = 9;
    EXPECT_EQ(list->HandleClick(&selection, 0, 8), 0) << "x = 0 is outside";
    EXPECT_EQ(list->HandleClick(&selection, 130, 8), 0) << "x = the width is outside";
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(list->GetValue(0), 0.0);
}

TEST_F(PaletteClicks, OnlyTheFirstFourViewToolsBecomeTheCurrentTool) {
    PopUpClass* view = OpenPalette(115, POPUP_HORIZONTAL, POPUP_PICTURES, 6, 700, 50);
    int16_t selection = 0;
    view->HandleClick(&selection, 1 + 2 * 30 + 5, 5);
    EXPECT_EQ(globals->CurrentTool, 115);
    EXPECT_EQ(globals->CurrentSubTool, 2);
    tools_->SetSelection(4);
    tools_->SetHighlighted(true);
    gLeaveTool = 0;
    view->HandleClick(&selection, 1 + 4 * 30 + 5, 5);
    EXPECT_EQ(selection, 4);
    EXPECT_EQ(globals->CurrentTool, 115);
    EXPECT_EQ(globals->CurrentSubTool, 2) << "item 4 is selected without becoming the tool";
    EXPECT_TRUE(tools_->IsHighlighted()) << "and clears no other palette's highlight";
}

TEST_F(PaletteClicks, SetCurrentToolSavesAndRestoresTheTool) {
    PopUpClass* solids = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 5, 600, 100);
    globals->CurrentTool = 100;
    globals->CurrentSubTool = 5;
    gLeaveTool = 0;
    popup_SetCurrentTool(130, 2);
    EXPECT_EQ(globals->CurrentTool, 130);
    EXPECT_EQ(solids->GetSelection(), 2);
    EXPECT_EQ(gLeaveTool, 1);
    popup_SetCurrentTool(0, 0);
    EXPECT_EQ(globals->CurrentTool, 100);
    EXPECT_EQ(globals->CurrentSubTool, 5);
    EXPECT_EQ(tools_->GetSelection(), 5);
}

TEST_F(PaletteClicks, ADoubleClickInAPaletteWindowReachesThePalette) {
    std::vector<int> calls;
    tools_->highlightCallback = [&](PopUpClass*, int on) { calls.push_back(on); };
    EXPECT_EQ(popup_WindowEventHook(tools_->GetWindowId()), 1);
    EXPECT_EQ(tools_->GetSelectionValue(), 1);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(popup_WindowEventHook(77), 0);
    EXPECT_EQ(popup_ForwardFixedClick(40, 7), 0);
}

}  // namespace
}  // namespace torvex::test
