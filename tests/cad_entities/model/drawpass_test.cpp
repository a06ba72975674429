// The model drawing pass: unselected entities before selected ones, each group
// in list order; what is never drawn; the drawn marks; box redraws; printing;
// no drawing window; Escape and the redraw-done hook.
#include <vector>

#include <gtest/gtest.h>

#include "tests/cad_entities/model/model_fakes.h"

namespace torvex::test {
namespace {

// Sums the arguments handed to the hook, so a final value of 1 means one call with 1, provided it
// was zeroed first.
int gRedrawDone = 0;
int16_t CountRedrawDone(int16_t v) {
    gRedrawDone += v;
    return 0;
}

// Attaches the recording sink once the base fixture is up and detaches it before the base goes
// down, so the drawing code never keeps a pointer to a sink that is gone.
class DrawPassTest : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        entlist_SetDrawSink(&sink_);
    }
    void TearDown() override {
        entlist_SetDrawSink(nullptr);
        ModelFixture::TearDown();
    }
    // Two points one unit apart in x, starting at the given value on all three axes. Ent(5)
    // therefore spans x from 5 to 6.
    LayerReadEntity* Ent(double at = 0) {
        return Add<LayerReadEntity>({Pt3D(at, at, at), Pt3D(at + 1, at, at)});
    }
    RecordingSink sink_;
};

TEST_F(DrawPassTest, SelectedEntitiesComeOutOnTopInListOrder) {
    LayerReadEntity* a = Ent();
    LayerReadEntity* s1 = Ent();
    LayerReadEntity* b = Ent();
    LayerReadEntity* s2 = Ent();
    // The selected entities are interleaved with the others, so list order a, s1, b, s2 has to
    // come out as a, b, s1, s2.
    s1->Flags().SetSelected(1);
    s2->Flags().SetSelected(3);  // any non-zero selected byte
    entlist_DrawModel(DRAWMODEL_NORMAL);
    EXPECT_EQ(sink_.Ids(), (std::vector<int32_t>{a->GetId(), b->GetId(), s1->GetId(), s2->GetId()}));
    for (const RecordingSink::Draw& d : sink_.draws)
        EXPECT_EQ(d.mode, 1);
    // Each walk reads an entity's layer once, so the read counter doubles as a count of walks.
    EXPECT_EQ(a->layerReads, 2) << "a selected entity makes the pass walk twice";
}

TEST_F(DrawPassTest, WithoutDrawableSelectionTheModelIsWalkedOnce) {
    LayerReadEntity* a = Ent();
    LayerReadEntity* b = Ent();
    // Selected but not drawable: none of them triggers the second walk.
    LayerReadEntity* hidden = Ent();
    LayerReadEntity* deleted = Ent();
    LayerReadEntity* offLayer = Ent();
    LayerReadEntity* foreign = Ent();
    LayerReadEntity* unshown = Ent();
    LayerReadEntity* drawingView = Add<LayerReadEntity>({Pt3D(0, 0, 0)}, ENT_AUXVIEW);
    hidden->Flags().hiddenState = 1;
    deleted->Flags().SetDeleteState(ENT_DELETED);
    // Hiding the layer leaves the entity's own flags alone, so this case depends on the layer
    // table lookup.
    const int16_t off = table_->AddLayer("Off", 0, 0);
    table_->SetVisible(off, 0);
    offLayer->Flags().layer = off;
    foreign->Flags().ownerViewId = 9;
    unshown->Flags().shown = 0;
    std::vector<LayerReadEntity*> skipped{hidden, deleted, offLayer, foreign, unshown, drawingView};
    // Every skipped entity is selected and starts with a mark of 1. The 0 found at the end must
    // therefore have been written by the pass, not left over from creation.
    for (LayerReadEntity* e : skipped) {
        e->Flags().SetSelected(1);
        e->Flags().redrawMark = 1;
    }
    for (int16_t mode : {DRAWMODEL_NORMAL, DRAWMODEL_NORMAL_KIND12}) {
        // Draws and the read counter are reset for each mode, so the single walk is proved for
        // both modes separately.
        sink_.draws.clear();
        a->layerReads = 0;
        entlist_DrawModel(mode);
        EXPECT_EQ(sink_.Ids(), (std::vector<int32_t>{a->GetId(), b->GetId()})) << mode;
        EXPECT_EQ(a->layerReads, 1) << mode;
    }
    EXPECT_EQ(a->Flags().redrawMark, 1);
    for (LayerReadEntity* e : skipped)
        EXPECT_EQ(e->Flags().redrawMark, 0) << "skipped entities carry 0";
}

TEST_F(DrawPassTest, BoxRedrawDrawsWorldBoxesUnlessPrinting) {
    LayerReadEntity* a = Ent(0);
    LayerReadEntity* b = Ent(5);
    b->Flags().SetSelected(1);
    entlist_DrawModel(DRAWMODEL_BOXES);
    EXPECT_TRUE(sink_.draws.empty());
    ASSERT_EQ(sink_.boxes.size(), 2u);
    EXPECT_EQ(sink_.boxes[0].first.x, a->Extents()->worldMin.x);
    // Each recorded box is a pair of minimum and maximum corners; the second entity runs from 5 to
    // 6 in x.
    EXPECT_EQ(sink_.boxes[1].second.x, 6);
    EXPECT_EQ(b->Flags().redrawMark, 1);

    sink_.boxes.clear();
    // Printing overrides the box mode: the same call now draws the entities themselves, still with
    // the selected one last.
    globals->Printing = 1;
    entlist_DrawModel(DRAWMODEL_BOXES);
    EXPECT_TRUE(sink_.boxes.empty());
    EXPECT_EQ(sink_.Ids(), (std::vector<int32_t>{a->GetId(), b->GetId()}));
}

TEST_F(DrawPassTest, NoDrawingWindowNoDrawingAndNoMarks) {
    LayerReadEntity* a = Ent();
    // A mark of 7 is neither of the values the pass writes, so finding it afterwards proves that
    // the pass returned before touching any entity.
    a->Flags().redrawMark = 7;
    globals->CurDrawWindow = -1;
    globals->SetRedrawDoneHook(&CountRedrawDone);
    gRedrawDone = 0;
    entlist_DrawModel(DRAWMODEL_NORMAL);
    EXPECT_TRUE(sink_.draws.empty());
    EXPECT_EQ(a->Flags().redrawMark, 7);
    EXPECT_EQ(gRedrawDone, 0);

    globals->CurDrawWindow = 0;
    // EscapePressed returns a reference, so the test can plant a stale key press. The pass clears
    // it and still runs through to the hook.
    globals->EscapePressed() = 1;
    entlist_DrawModel(DRAWMODEL_NORMAL);
    EXPECT_EQ(globals->EscapePressed(), 0) << "an earlier Escape does not cut the redraw short";
    EXPECT_EQ(gRedrawDone, 1) << "the redraw-done hook hears 1";
    globals->SetRedrawDoneHook(nullptr);
}

}  // namespace
}  // namespace torvex::test
