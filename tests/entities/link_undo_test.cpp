// Link edits recorded in the real undo history: undo gives every list back
// exactly as it was (records, order, ids), and redo makes the edit again.
#include <gtest/gtest.h>

#include <map>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/core/entcopy.h"
#include "modeling/cad_entities/core/linkedit.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/undo/undolist.h"
#include "tests/entities/link_test_fixture.h"

namespace torvex::test {
namespace {

// Checks that link edits made between InitList and CloseList can be taken back as one step. The
// links are built before the step opens, so undo reverses only the edit under test. The fixture
// installs its own history as the current one, and Snapshot supplies the link records compared
// before and after. Only the first test goes on to redo.
class LinkUndo : public LinkWorld {
  protected:
    LinkUndo() {
        ScriptedEntity::applyUndoByDefault = false;
        undo_SetCurrent(&history);
    }
    ~LinkUndo() override {
        // Members are destroyed after this body, so the current pointer must let go of history
        // here or it would dangle.
        undo_SetCurrent(nullptr);
        ScriptedEntity::applyUndoByDefault = true;
    }

    // Every entity in the model list gets a key, linked or not, so comparing two maps also shows
    // an entity that joined or left the list.
    std::map<EntData*, std::vector<Rec>> Snapshot() {
        std::map<EntData*, std::vector<Rec>> out;
        for (EntListElement* el = model.GetHead(); el != nullptr; el = el->Next())
            out[el->GetEntity()] = Records(el->GetEntity());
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
    // c began with two links, to b and to d, and one is left: the removal reaches past a and takes
    // the b to c link, though a is at neither end.
    EXPECT_EQ(Records(c), (std::vector<Rec>{{LINK_GROUP, 1, 1, 2, d}})) << "c keeps only its own link";

    history.PerformUndo(0);
    EXPECT_EQ(Snapshot(), before);
    ExpectPairsWhole();
    history.PerformRedo();
    EXPECT_EQ(Snapshot(), after);
    ExpectPairsWhole();
}

TEST_F(LinkUndo, FeatureRemovalComesBackWhole) {
    auto* base = MakeSolid();
    auto* f1 = MakeSolid(190);
    auto* f2 = MakeSolid(191);
    link_Add(base, f1, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    link_Add(f1, f2, LINK_SOLID_CHAMFER, 0, LINK_STATE_HISTORY);
    base->Flags().hiddenState = 1;
    f1->Flags().hiddenState = 1;
    const auto before = Snapshot();

    ASSERT_EQ(history.InitList("Remove feature", 1), 1);
    EXPECT_EQ(link_RemoveFromHistory(f1), 1);
    EXPECT_EQ(history.CloseList(), 1);
    EXPECT_EQ(f1->Flags().deleteState, ENT_DELETED);

    history.PerformUndo(0);
    EXPECT_EQ(Snapshot(), before);
    // Snapshot holds link records only, so the delete state needs its own check.
    EXPECT_EQ(f1->Flags().deleteState, ENT_LIVE);
    ExpectPairsWhole();
}

TEST_F(LinkUndo, HolderMadeForACopyGoesWithUndo) {
    auto* solid = MakeSolid(180);
    ASSERT_EQ(history.InitList("Copy", 1), 1);
    kelPtrList<EntData> copies;
    EntData* out = nullptr;
    ASSERT_EQ(feat_CopyEntityWithHistory(solid, &copies, &out), 1);
    EXPECT_EQ(history.CloseList(), 1);
    // Fetched before the undo, which marks the holder deleted but must leave it allocated for the
    // check below.
    EntData* holder = model.TailEntity();
    ASSERT_EQ(holder->IsSubType(), SOLID_HISTORY_HOLDER);

    history.PerformUndo(0);
    EXPECT_EQ(holder->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(solid->LinkHead(), nullptr) << "the holder's link went with it";
    for (int32_t i = 0; i < copies.GetCount(); ++i)
        delete copies.GetAt(i);
}

}  // namespace
}  // namespace torvex::test
