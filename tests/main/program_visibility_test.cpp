// The "Show:" palette through the program's wiring (Qt offscreen): the shell's
// palette build makes it with its seven items, and tool 114 runs the item
// selected in it, undoably, then returns to the selection tool.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/main/program_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/journal.h"
#include "tests/palettes/palette_fixture.h"

namespace torvex::test {
namespace {

// Runs the palette tests on a private entity list and undo history, put in place of the global
// ones for the length of each test.
class ProgramVisibility : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        globals->Quiet = 1;
        program_InstallServices();
        Journal::SetBackend(nullptr);
        app_ResetState();
        // The global list pointer is kept for TearDown, since model_ dies with the fixture and
        // must not stay behind as ModelList.
        saved_ = ModelList;
        ModelList = &model_;
        undo_SetCurrent(&history_);
    }
    void TearDown() override {
        // The history is detached and emptied before the model, because its records can refer to
        // entities that the model is about to drop.
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = saved_;
        popup_DeleteAll();
        program_RemoveServices();
        app_ResetState();
        PaletteTest::TearDown();
    }

    // An owning list, so a test appends a line made with new and never deletes it itself.
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* saved_ = nullptr;
    UndoList history_;
};

TEST_F(ProgramVisibility, TheBuiltPaletteRunsItsSelectedItemAsTool114) {
    ShellServices& shell = shell_Services();
    shell.PaletteBuild();
    PopUpClass* palette = show_Palette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetNumItems(), SHOW_ITEM_COUNT);
    EXPECT_EQ(palette->GetKey(), "Show:");
    EXPECT_EQ(palette->GetCommandKey(SHOW_ITEM_INVERT), "Invert");
    EXPECT_EQ(palette->GetCommandKey(SHOW_ITEM_SHOW_PARENTS), "Show Parents");

    const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
    auto* line = new LineClass(pts, 2);
    // Hidden before it is appended, so that Show All has something to change and undo has a state
    // to return to.
    line->Flags().shown = 0;
    model_.Append(line);

    palette->SetSelection(SHOW_ITEM_SHOW_ALL);
    // Starting from the show tool makes the later return to TOOL_MAIN observable.
    globals->CurrentTool = TOOL_SHOW;
    shell.RunTool(TOOL_SHOW, SHOW_ITEM_SHOW_ALL);
    EXPECT_EQ(line->Flags().shown, 1);
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(globals->CurrentTool, TOOL_MAIN) << "back to the selection tool";
    // The run recorded a single step, so one undo is enough to hide the line again.
    history_.PerformUndo(0);
    EXPECT_EQ(line->Flags().shown, 0);
    shell.PopupDeleteAll();
    // Asks for the palette anew, as the earlier pointer must not be used after the deletion.
    EXPECT_EQ(show_Palette(), nullptr);
}

}  // namespace
}  // namespace torvex::test
