// A block exploded into free surfaces: six of them in the model, IntParam2 0 to 5, each
// selected, on the current layer when asked, a face's kept colour on its surface, and
// one Undo taking all six out; a source without a body changes nothing.
#include "modeling/cad_entities/surfaces/asurf_explode.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

// Fixture that points the global model list, layer table and undo history at its own members for
// the length of one test, so whatever the explosion adds lands in objects the test can inspect and
// throw away.
class Explode : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ModelList;
        ModelList = &model_;
        table_ = std::make_unique<LayerClass>(1, 0);
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history_);
        ASSERT_EQ(
            GEI_ReplaceBody(&block_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 4, 3, 2).body), true),
            1);
        // Layer 7 marks the source, so a surface that takes its layer from the block can be told
        // from one put on the table's current layer.
        block_.Flags().layer = 7;
    }
    // The history is detached and emptied before the model is cleared, and the globals get their
    // saved pointers back before the members they pointed at are destroyed.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        CurrentLayerTable = savedTable_;
        ModelList = saved_;
    }
    std::vector<ASurfClass*> Surfaces() const {
        std::vector<ASurfClass*> out;
        // Only live surfaces count: an entity still in the list but in another delete state is
        // skipped, which lets the same call check the result of an Undo.
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (auto* s = asurf_Of(e->GetEntity()); s != nullptr && s->Flags().DeleteState() == ENT_LIVE)
                out.push_back(s);
        return out;
    }

    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    FakeBodyEntity block_{ENT_SOLID};

  private:
    EntListClass* saved_ = nullptr;
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

TEST_F(Explode, ABlockBecomesSixSelectedFreeSurfacesThatOneUndoTakesBack) {
    // The face at index 2 gets the colour, so the surface whose IntParam2 is 2 must come out red
    // below.
    const tvk::Id coloured = GEI_GetBody(&block_).body->faceId(2);
    // A copy of the ids taken before exploding, to compare with the block's ids after both rounds.
    const std::vector<tvk::Id> sourceIds = GEI_GetBody(&block_).body->faceIds();
    const Color8 red(255, 0, 0);
    // Answers false and leaves the colour untouched for every face but the chosen one.
    auto colours = [&](int32_t id, Color8* c) {
        if (id != coloured)
            return false;
        *c = red;
        return true;
    };
    // With 0 the surfaces must keep the block's layer 7; with 1 they take the table's current
    // index.
    for (int16_t current : {0, 1}) {
        SCOPED_TRACE(current);
        ASSERT_EQ(GEI_ExplodeToSurfaces(&block_, current, colours), 1);
        const std::vector<ASurfClass*> made = Surfaces();
        ASSERT_EQ(made.size(), 6u);
        std::set<int32_t> indices;
        for (ASurfClass* s : made) {
            indices.insert(s->fields.IntParam2);
            EXPECT_EQ(s->IsSubType(), ASURF_FREE);
            EXPECT_EQ(s->body.body->faceCount(), 1);
            EXPECT_NE(s->Flags().IsSelected(), 0);
            EXPECT_EQ(s->GetLayer(), current != 0 ? CurrentLayerTable->GetCurrentIndex() : 7);
            Color8 c;
            s->GetColor(&c);
            if (s->fields.IntParam2 == 2) {
                EXPECT_EQ(c, red);
            }
        }
        EXPECT_EQ(indices, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
        // Six new surfaces, yet a single undo step.
        EXPECT_EQ(history_.CountUndo(), 1);
        history_.PerformUndo(0);
        EXPECT_TRUE(Surfaces().empty());
        // Emptied so the next round counts its own step from zero, and so the bodiless case below
        // can expect none.
        history_.Clear();
    }
    // The sheets are made from the source's own body: it keeps its faces and their ids.
    EXPECT_EQ(GEI_GetBody(&block_).body->faceIds(), sourceIds);

    FakeBodyEntity bare(ENT_SOLID);
    EXPECT_EQ(GEI_ExplodeToSurfaces(&bare, 0), 0);
    EXPECT_EQ(history_.CountUndo(), 0);
    EXPECT_TRUE(Surfaces().empty());
}

}  // namespace
}  // namespace torvex::test
