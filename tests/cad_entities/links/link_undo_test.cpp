// Link edits recorded in the real undo history: undo gives every list back
// exactly as it was (records, order, ids), and redo makes the edit again.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/entcopy.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/links/link_test_fixture.h"

namespace torvex::test {
namespace {

// Runs link edits against a real UndoList. A test snapshots the model, edits between InitList and
// CloseList, snapshots again, then expects undo and redo to reproduce those two snapshots.
class LinkUndo : public LinkWorld {
  protected:
    LinkUndo() {
        // Entities copy this switch when constructed, so it is cleared before a test makes one.
        // Their Undo then returns 0, which leaves the flag changes to the history.
        ScriptedEntity::applyUndoByDefault = false;
        undo_SetCurrent(&history);
    }
    ~LinkUndo() override {
        // Runs before history is destroyed and before LinkWorld clears the model, so the entities
        // are torn down with no history current. The switch is static and must be set back for
        // later tests.
        undo_SetCurrent(nullptr);
        ScriptedEntity::applyUndoByDefault = true;
    }

    // Keyed by entity address, with records in list order. An entity without links still gets an
    // empty entry, so one that joins the model also makes two snapshots differ.
    std::map<EntData*, std::vector<Rec>> Snapshot() {
        std::map<EntData*, std::vector<Rec>> out;
        for (EntListElement* el = model.GetHead(); el != nullptr; el = el->Next())
            out[el->GetEntity()] = Records(el->GetEntity());
        return out;
    }

    // Delete and hidden states of every entity of the model, in model order.
    std::vector<std::pair<int, int>> LiveStates() {
        std::vector<std::pair<int, int>> out;
        for (EntListElement* el = model.GetHead(); el != nullptr; el = el->Next())
            out.emplace_back(el->GetEntity()->Flags().deleteState, el->GetEntity()->Flags().hiddenState);
        return out;
    }

    UndoList history;
};

TEST_F(LinkUndo, RemoveAllComesBackWhole) {
    auto* a = Make();
    auto* b = Make();
    auto* c = Make();
    auto* d = Make();
    link_Add(a, b, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(b, c, LINK_DIM_TEXT, 0, LINK_STATE_REFERENCE);
    link_Add(d, a, LINK_PROFILE, 0, LINK_STATE_NORMAL);
    link_Add(c, d, LINK_GROUP, 0, LINK_STATE_NORMAL);
    const auto before = Snapshot();

    ASSERT_EQ(history.InitList("Unlink", 1), 1);
    link_RemoveAll(a, 1, 0);
    EXPECT_EQ(history.CloseList(), 1);
    const auto after = Snapshot();
    // a is at neither end of b -> c, yet that reference link goes too. What is left is c -> d seen
    // from c: role 1 for link_Add's first argument, state 1, id 2.
    EXPECT_EQ(Records(c), (std::vector<Rec>{{LINK_GROUP, 1, 1, 2, d}})) << "c keeps only its own link";

    history.PerformUndo(0);
    EXPECT_EQ(Snapshot(), before);
    ExpectPairsWhole();
    history.PerformRedo();
    EXPECT_EQ(Snapshot(), after);
    ExpectPairsWhole();
}

// Each history edit on base -> f1 -> f2 -> f3: undo gives back the chain
// before it, redo the chain after it, and again.
TEST_F(LinkUndo, HistoryEditsComeBackWholeAndRedoAgain) {
    struct Case {
        const char* name;
        void (*edit)(EntData* f1, EntData* f2, EntData* f3);
    } cases[] = {
        {"remove a middle feature", [](EntData* f1, EntData*, EntData*) { link_RemoveFromHistory(f1); }},
        {"remove the last feature", [](EntData*, EntData*, EntData* f3) { link_RemoveFromHistory(f3); }},
        {"swap two features", [](EntData* f1, EntData* f2, EntData*) { link_SwapHistory(f1, f2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is emptied first, so no record of the previous case remains when the model
        // drops the entities it refers to.
        history.Clear();
        model.Clear(1);
        auto* base = MakeSolid();
        auto* f1 = MakeSolid(190);
        auto* f2 = MakeSolid(191);
        auto* f3 = MakeSolid(192);
        link_Add(base, f1, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        link_Add(f1, f2, LINK_SOLID_CHAMFER, 0, LINK_STATE_HISTORY);
        link_Add(f2, f3, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
        // Just f3, the end of the chain, stays shown. Link snapshots do not cover these flags,
        // which is why LiveStates is compared as well.
        base->Flags().hiddenState = 1;
        f1->Flags().hiddenState = 1;
        f2->Flags().hiddenState = 1;
        const auto before = Snapshot();
        const auto liveBefore = LiveStates();

        ASSERT_EQ(history.InitList("History edit", 1), 1);
        c.edit(f1, f2, f3);
        EXPECT_EQ(history.CloseList(), 1);
        const auto after = Snapshot();
        const auto liveAfter = LiveStates();
        // An edit that changed nothing would pass every comparison below.
        ASSERT_NE(after, before);

        // The second round shows that a redo leaves the history able to undo the same edit again.
        for (int round = 0; round < 2; ++round) {
            history.PerformUndo(0);
            EXPECT_EQ(Snapshot(), before) << "undo, round " << round;
            EXPECT_EQ(LiveStates(), liveBefore) << "undo, round " << round;
            ExpectPairsWhole();
            ASSERT_FALSE(history.IsRedoEmpty());
            history.PerformRedo();
            EXPECT_EQ(Snapshot(), after) << "redo, round " << round;
            EXPECT_EQ(LiveStates(), liveAfter) << "redo, round " << round;
            ExpectPairsWhole();
        }
    }
}

TEST_F(LinkUndo, HolderMadeForACopyGoesWithUndo) {
    auto* solid = MakeSolid(180);
    ASSERT_EQ(history.InitList("Copy", 1), 1);
    kelPtrList<EntData> copies;
    EntData* out = nullptr;
    ASSERT_EQ(feat_CopyEntityWithHistory(solid, &copies, &out), 1);
    EXPECT_EQ(history.CloseList(), 1);
    // The solid was the model's sole entity, so the holder added by the copy is now at the tail.
    // Undo marks it deleted without freeing it, so the pointer can still be read afterwards.
    EntData* holder = model.TailEntity();
    ASSERT_EQ(holder->IsSubType(), SOLID_HISTORY_HOLDER);

    history.PerformUndo(0);
    EXPECT_EQ(holder->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(solid->LinkHead(), nullptr) << "the holder's link went with it";
    // The copies are the caller's to free; clearing the model does not do it.
    for (int32_t i = 0; i < copies.GetCount(); ++i)
        delete copies.GetAt(i);
}

}  // namespace
}  // namespace torvex::test
