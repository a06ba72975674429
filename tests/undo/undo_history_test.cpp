// The history itself: one command per bracket, empty commands dropped without
// a trace, recording only inside a bracket, the menu texts, the redo stack's
// life, a tool abandoning its own command, and the 32-bit command counter.
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/log.h"
#include "modeling/undo/undo_layer_hooks.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

class UndoHistoryTest : public UndoFixture {
  protected:
    // One command that moves the entity's first point by dx.
    void Move(ScriptedEntity* e, double dx, const char* name = "Undo Move ") {
        ASSERT_EQ(history_.InitList(name, 1), 1);
        EXPECT_EQ(e->Undo(UNDO_PTS, 0), 1);
        const Pt3D p = e->RefPts(0);
        e->SetPts(0, p.x + dx, p.y, p.z);
        EXPECT_EQ(history_.CloseList(), 1);
    }
};

TEST_F(UndoHistoryTest, EachBracketIsOneCommandNamedInTheMenus) {
    ScriptedEntity* e = Add();
    EXPECT_EQ(services_.undoText, "");
    Move(e, 1);
    Move(e, 2, "Undo Stretch ");
    EXPECT_EQ(history_.CountUndo(), 2);
    EXPECT_EQ(services_.undoText, "Undo Stretch\tCtrl+Z");
    EXPECT_EQ(services_.redoText, "Can't Redo\tCtrl+Y");

    undo_Undo(0);
    EXPECT_DOUBLE_EQ(e->RefPts(0).x, 1.0);
    EXPECT_EQ(services_.undoText, "Undo Move\tCtrl+Z");
    EXPECT_EQ(services_.redoText, "Redo Stretch\tCtrl+Y") << "the word Undo becomes Redo";
    undo_Undo(0);
    EXPECT_EQ(services_.undoText, "Can't Undo\tCtrl+Z");
    EXPECT_EQ(services_.redoText, "Redo Move\tCtrl+Y");

    // Redo does not empty the redo stack; a new command does.
    undo_Redo(0);
    EXPECT_EQ(history_.CountRedo(), 1);
    Move(e, 5);
    EXPECT_EQ(history_.CountRedo(), 0);
    EXPECT_EQ(services_.undoText, "Undo Move\tCtrl+Z");
}

// The rows read as commands: a tool names its command by what it makes
// ("Circle"), and the row puts the Undo or Redo word in front of it; a name
// that starts with the Undo word already stands as it is, and no sequence
// number follows the name.
TEST_F(UndoHistoryTest, RowsReadUndoOrRedoAndTheCommandsName) {
    struct Case {
        const char* name;
        const char* undoRow;
        const char* redoRow;
    };
    const Case cases[] = {
        {"Circle", "Undo Circle\tCtrl+Z", "Redo Circle\tCtrl+Y"},
        {"Change Line ", "Undo Change Line\tCtrl+Z", "Redo Change Line\tCtrl+Y"},
        {"Undo Rib", "Undo Rib\tCtrl+Z", "Redo Rib\tCtrl+Y"},
        {"Undone Lines", "Undo Undone Lines\tCtrl+Z", "Redo Undone Lines\tCtrl+Y"},
    };
    ScriptedEntity* e = Add();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(e, 1, c.name);
        EXPECT_EQ(services_.undoText, c.undoRow);
        undo_Undo(0);
        EXPECT_EQ(services_.redoText, c.redoRow);
    }
}

TEST_F(UndoHistoryTest, LongNamesAreCutTo49Characters) {
    ScriptedEntity* e = Add();
    const std::string name(60, 'n');
    Move(e, 1, name.c_str());
    EXPECT_EQ(history_.TopUndoCmd()->Name(), std::string(49, 'n'));
    EXPECT_EQ(services_.undoText, "Undo " + std::string(49, 'n') + "\tCtrl+Z");
}

// A command that changes nothing leaves the history exactly as it was: the
// redo stack, the counter and the menu texts.
TEST_F(UndoHistoryTest, AnEmptyCommandLeavesNoTrace) {
    ScriptedEntity* e = Add();
    Move(e, 1);
    Move(e, 2);
    undo_Undo(0);
    const std::string undoText = services_.undoText, redoText = services_.redoText;
    const uint32_t counter = history_.Counter();

    ASSERT_EQ(history_.InitList("Undo Nothing ", 1), 1);
    EXPECT_EQ(history_.CloseList(), 0);

    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.CountRedo(), 1) << "the redo entry survives";
    EXPECT_EQ(history_.Counter(), counter);
    EXPECT_EQ(services_.undoText, undoText);
    EXPECT_EQ(services_.redoText, redoText);
    undo_Redo(0);
    EXPECT_DOUBLE_EQ(e->RefPts(0).x, 3.0);
}

// A save's clean-up while the history can still bring a deleted entity back:
// a hidden solid without links that a command deleted (an emptied sketch) is
// kept, so that Undo finds it instead of a freed entity.
TEST_F(UndoHistoryTest, TheSaveCleanUpKeepsAHiddenDeletedSolidThatUndoBringsBack) {
    ScriptedEntity* sketch = Add(ENT_SOLID);
    sketch->Flags().hiddenState = 1;
    ScriptedEntity* leftover = Add(ENT_SOLID);
    leftover->Flags().hiddenState = 1;
    ASSERT_EQ(history_.InitList("Undo Leave ", 1), 1);
    EXPECT_EQ(sketch->Undo(UNDO_FLAGS, 0), 1);
    sketch->Flags().SetDeleteState(ENT_DELETED);
    ASSERT_EQ(history_.CloseList(), 1);

    entlist_CleanUp(1, nullptr);
    std::vector<EntData*> kept;
    for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
        kept.push_back(e->GetEntity());
    // The live hidden solid without links is a leftover and goes.
    EXPECT_EQ(kept, std::vector<EntData*>{sketch});
    undo_Undo(0);
    EXPECT_EQ(sketch->Flags().DeleteState(), ENT_LIVE);
}

// A recording call outside a bracket must not land in the previous, closed command.
TEST_F(UndoHistoryTest, RecordingOutsideABracketRecordsNothing) {
    ScriptedEntity* e = Add();
    EXPECT_EQ(e->Undo(UNDO_PTS, 0), 0) << "a fresh history has no command";
    Move(e, 1);
    EXPECT_FALSE(history_.IsOpen());
    EXPECT_EQ(e->Undo(UNDO_PTS, 0), 0);
    EXPECT_EQ(undo_SaveFlag(e, UNDO_FLAG_DELETE), 0);
    EXPECT_EQ(e->Flags().deleteState, ENT_LIVE) << "nothing recorded, nothing applied";
    EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), 1);
}

// Each refused recording leaves a line in the application log naming the call.
TEST_F(UndoHistoryTest, RecordingOutsideABracketIsLogged) {
    TempDir dir;
    const std::string path = dir.file("AppLog.log");
    auto entry = std::make_unique<Log::AppenderEntry>(
        std::make_unique<Log::FileAppender>(path, Log::kWarning), std::make_unique<Log::LineLayout>());
    Log::AppenderEntry* attached = entry.get();
    Log::Manager::Instance().AddAppender(std::move(entry));
    ScriptedEntity* e = Add();
    Move(e, 1);
    EXPECT_EQ(e->Undo(UNDO_PTS, 0), 0);
    EXPECT_EQ(undo_SaveLinks(e), 0);
    Log::Manager::Instance().RemoveAppender(attached);

    const std::string log = ReadFileBytes(path);
    EXPECT_NE(log.find("undo_SavePoints: no undo command is open; nothing recorded"), std::string::npos)
        << log;
    EXPECT_NE(log.find("undo_SaveLinks: no undo command is open; nothing recorded"), std::string::npos)
        << log;
    EXPECT_EQ(history_.TopUndoCmd()->ActionCount(), 1);
}

TEST_F(UndoHistoryTest, DiscardAndRedoFlagDecideWhatStaysForRedo) {
    ScriptedEntity* e = Add();
    Move(e, 1);
    Move(e, 2);
    undo_Undo(0);
    ASSERT_EQ(history_.CountRedo(), 1);
    undo_Undo(UNDO_DISCARD);
    EXPECT_EQ(history_.CountRedo(), 0) << "discarding empties the redo stack";
    EXPECT_DOUBLE_EQ(e->RefPts(0).x, 0.0);

    Move(e, 1);
    Move(e, 2);
    undo_Undo(0);
    ASSERT_EQ(history_.InitList("Undo Once ", 0), 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(0, 9, 0, 0);
    history_.CloseList();
    undo_Undo(0);
    EXPECT_EQ(history_.CountRedo(), 0) << "a command without redo leaves nothing to redo";
    EXPECT_DOUBLE_EQ(e->RefPts(0).x, 1.0);

    undo_ClearHistory();
    EXPECT_EQ(history_.IsUndoEmpty(), 1);
    EXPECT_EQ(services_.undoText, "Can't Undo\tCtrl+Z");
}

// A tool that fails takes back its own open command, never the user's previous one.
TEST_F(UndoHistoryTest, AToolAbandoningItsCommandKeepsTheHistoryAsItWas) {
    ScriptedEntity* e = Add();
    Move(e, 1);
    Move(e, 2);
    undo_Undo(0);
    const std::string before = Snapshot();
    const uint32_t counter = history_.Counter();

    ASSERT_EQ(history_.InitList("Undo Fail ", 1), 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(1, 7, 7, 7);
    undo_Undo(UNDO_DISCARD);

    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(history_.IsOpen());
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(history_.CountRedo(), 1);
    EXPECT_EQ(history_.Counter(), counter);
    EXPECT_EQ(history_.CloseList(), 1) << "the tool's late CloseList changes nothing";
    EXPECT_EQ(history_.CountUndo(), 1);
}

TEST_F(UndoHistoryTest, CommandNumbersGoPast16Bits) {
    ScriptedEntity* e = Add();
    for (int i = 0; i < 33000; ++i) {
        history_.InitList("Undo Step ", 1);
        e->Undo(UNDO_FLAGS, 0);
        history_.CloseList();
    }
    EXPECT_EQ(history_.TopUndoCmd()->Sequence(), 33000u);
    EXPECT_EQ(history_.Invariant(), 1);
    EXPECT_EQ(services_.undoText, "Undo Step\tCtrl+Z");
    undo_Undo(0);
    EXPECT_EQ(services_.redoText, "Redo Step\tCtrl+Y");
}

TEST_F(UndoHistoryTest, LinksAndTransformsAreRecordedOncePerEntityAndCommand) {
    ScriptedEntity* e = Add(ENT_ASURF);
    history_.InitList("Undo Twice ", 1);
    EXPECT_EQ(history_.SaveLinks(e), 1);
    EXPECT_EQ(history_.SaveLinks(e), 1);
    EXPECT_EQ(history_.SaveXform(e), 1);
    EXPECT_EQ(history_.SaveXform(e), 1);
    EXPECT_EQ(history_.OpenCmd()->ActionCount(), 2);
    history_.CloseList();
}

// A bracket opened while another is open closes the first: two commands, each undone alone.
TEST_F(UndoHistoryTest, AnInitListInsideAnOpenCommandClosesItFirst) {
    ScriptedEntity* e = Add();
    history_.InitList("Undo First ", 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(0, 1, 0, 0);
    history_.InitList("Undo Second ", 1);
    e->Undo(UNDO_PTS, 0);
    e->SetPts(0, 2, 0, 0);
    history_.CloseList();
    EXPECT_EQ(history_.CountUndo(), 2);
    undo_Undo(0);
    EXPECT_DOUBLE_EQ(e->RefPts(0).x, 1.0);
}

// The layer table's records: entities a layer deletion removes come back on undo.
TEST_F(UndoHistoryTest, EntitiesOfADeletedLayerAreRecorded) {
    UndoLayerHooks hooks;
    layer_SetServices(&hooks);
    ScriptedEntity* e = Add();
    e->Flags().layer = 1;
    history_.InitList("Undo Delete Layer ", 1);
    EXPECT_EQ(table_->DeleteLayer(1, 0, 0), 1);
    history_.CloseList();
    layer_SetServices(nullptr);
    EXPECT_EQ(e->Flags().deleteState, ENT_DELETED);
    undo_Undo(0);
    EXPECT_EQ(e->Flags().deleteState, ENT_LIVE);
}

}  // namespace
}  // namespace torvex::test
