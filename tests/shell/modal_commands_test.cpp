// Menu commands while a command's modal box is open, in the program as the
// start-up leaves it (under xvfb-run), played by journal through the real
// getter: the Delete key on a line that another entity depends on asks
// whether to delete the dependants too; an Edit > Undo that arrives while
// that question is open (Control+Z, as recording writes it) is not taken, so
// the command before it stays done and the deletion, answered yes, is recorded
// as one command of its own.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/undo/undolist.h"
#include "tests/main/program_session_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

class ModalCommands : public ProgramSessionFixture {
  protected:
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    static bool Live(const EntData* e) { return e->Flags().deleteState == ENT_LIVE; }
    bool DeleteKey() {
        JournalBuilder j(window_);
        j.At(clock_ += 1000).VirtualKey(VK_DELETE).Wait(100).Empty();
        return Play(j);
    }

    int32_t clock_ = 1000;
};

TEST_F(ModalCommands, UndoIsNotTakenWhileTheQuestionOfADeletionIsOpen) {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    LineClass* first = AddLine({-40, -30, 0}, {-10, -30, 0});
    LineClass* base = AddLine({-40, 0, 0}, {-10, 0, 0});
    LineClass* dependant = AddLine({10, 0, 0}, {40, 0, 0});
    link_Add(base, dependant, LINK_COPY, 0, LINK_STATE_REFERENCE);

    // The command before: the first line deleted.
    gSelect->Select(first, false, 1, true);
    ASSERT_TRUE(DeleteKey());
    ASSERT_FALSE(Live(first));
    ASSERT_EQ(history->CountUndo(), 1);

    // The line with a dependant: the question opens, Undo is chosen while it
    // is open, then the question is answered yes with Enter.
    gSelect->Select(base, false, 1, true);
    LogCapture log;
    bool asked = false;
    script_.observe = [&] { asked = asked || win_ModalDepth() > 0; };
    JournalBuilder j(window_);
    j.At(clock_ += 1000)
        .VirtualKey(VK_DELETE)
        .Wait(300)
        .MenuCommand(MENUID_EDIT, 1)
        .Wait(300)
        .Enter()
        .Wait(100)
        .Empty();
    ASSERT_TRUE(Play(j));
    script_.observe = nullptr;
    EXPECT_TRUE(asked) << "the question was open while the records played";

    EXPECT_FALSE(Live(first)) << "the command before stays done";
    EXPECT_FALSE(Live(base));
    EXPECT_EQ(history->CountUndo(), 2);
    EXPECT_FALSE(log.Contains("no undo command is open"));

    // One Undo takes back the deletion alone.
    JournalBuilder undo(window_);
    undo.At(clock_ += 1000).MenuCommand(MENUID_EDIT, 1).Wait(100).Empty();
    ASSERT_TRUE(Play(undo));
    EXPECT_TRUE(Live(base));
    EXPECT_FALSE(Live(first));
    EXPECT_EQ(history->CountUndo(), 1);
}

}  // namespace
}  // namespace torvex::test
