// The dimension player's model on a real in-memory sketch: a new value of the
// driving dimension moves the geometry, and the player's snapshot puts every
// point back exactly while the document's undo history stays as it was.
#include <gtest/gtest.h>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/dialogs/modeling/player/DcmVcr.h"
#include "modeling/undo/undolist.h"
#include "tests/constraints/sketch_fixture.h"

namespace torvex::test {
namespace {

class PlayerSketch : public SketchFixture {};

TEST_F(PlayerSketch, AValueMovesTheSketchAndTheSnapshotPutsItBackWithoutTouchingTheHistory) {
    MakeSketch();
    LineClass* line = Line(0.2, 0.1, 3.7, 0.3);
    Constrain(dcmkind::horizontal, line);
    Coincident(line, DCM_SEL_START, axisX_, DCM_SEL_START);
    DimenClass* d = Keep(DrivingDimension(DIM_KIND_LINEAR, "4"));
    Constrain(dcmkind::linearDimension, line, d);
    EntUniqueList members = Members();
    ASSERT_EQ(dcm_Solve(sketch_, members), 1);
    const Pt3D start = line->RefPts(0), end = line->RefPts(1);
    ASSERT_LT(Pt3D_Distance(end, At(4, 0)), 1e-9);

    // The user's own command before the animation.
    UndoList history;
    undo_SetCurrent(&history);
    history.InitList("Earlier", 1);
    line->Undo(UNDO_PTS, 0);
    history.CloseList();
    const UndoCmd* top = history.TopUndoCmd();
    const uint32_t counter = history.Counter();

    DcmVcrModel& model = dcmvcr_SketchModel();
    TextClass* piece = model.ValuePiece(d);
    ASSERT_NE(piece, nullptr);
    const std::string text = piece->Text();
    model.Capture(d, sketch_);
    piece->SetText("6.500000");
    model.SolveSketch(d, sketch_);
    EXPECT_LT(Pt3D_Distance(line->RefPts(1), At(6.5, 0)), 1e-9) << "the geometry takes the played value";

    piece->SetText(text);
    ASSERT_TRUE(model.Restore());
    EXPECT_EQ(line->RefPts(0), start);
    EXPECT_EQ(line->RefPts(1), end) << "the snapshot's points, exactly";
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(history.CountRedo(), 0);
    EXPECT_EQ(history.TopUndoCmd(), top);
    EXPECT_EQ(history.Counter(), counter);
    EXPECT_FALSE(history.IsOpen());
    EXPECT_FALSE(model.Restore()) << "a snapshot is played once";
    undo_SetCurrent(nullptr);
}

}  // namespace
}  // namespace torvex::test
