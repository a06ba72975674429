// The Scale tool's scales and typed factors on real lines, a fake solid and
// the real history: a scale by 3 about the origin replaced by a typed 2 in
// one command; 2 typed while the reference point is awaited scales at once
// about the clicked centre; factors of 0 or less change nothing; factors
// (2, 1, 1) stretch along world X; a scale that did nothing is not redone,
// and a typed factor never undoes the user's own command.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/tools/xform/xform_scale.h"
#include "modeling/tools/xform/xform_step.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {
namespace {

class Scale : public XFormTextsFixture {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int16_t i = 0; i < history.CountUndo(); ++i)
            names.push_back(history.UndoCmdAt(i)->Name());
        return names;
    }
    static void Type(std::vector<std::string> values, int16_t live = 0) {
        EditBarTexts texts;
        for (size_t i = 0; i < values.size(); ++i)
            texts[i] = values[i];
        xform_ScaleBarCallback(texts, nullptr, 0, live);
    }
    LineClass* SelectedLine() {
        LineClass* line = ModelLine({1, 0, 0}, {2, 0, 0});
        gSelect->Select(line, false, 1, true);
        return line;
    }
};

TEST_F(Scale, ByThreeThenATypedTwoReplacesTheScaleAboutTheSameCentre) {
    LineClass* line = SelectedLine();
    ASSERT_EQ(xform_ScaleOnce({0, 0, 0}, 3, 3, 3), 1);
    ExpectNearPt(line->RefPts(0), {3, 0, 0});
    ExpectNearPt(line->RefPts(1), {6, 0, 0});
    EXPECT_EQ(gXForm.lastOpKind, XFORM_LAST_OP_REDOABLE);
    Type({"2"});
    EXPECT_EQ(gXForm.scaleFactor, 2.0);
    EXPECT_EQ(gXForm.scaleZ, 2.0);
    ExpectNearPt(line->RefPts(0), {2, 0, 0});
    ExpectNearPt(line->RefPts(1), {4, 0, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_SCALE_UNDO)}));
}

TEST_F(Scale, ATypedFactorWhileTheReferenceIsAwaitedScalesAtOnce) {
    LineClass* line = SelectedLine();
    gXForm.scaleCentrePicked = 1;
    gXForm.lastPoint = Pt3D(1, 0, 0);
    Type({"2"});
    ExpectNearPt(line->RefPts(0), {1, 0, 0});
    ExpectNearPt(line->RefPts(1), {3, 0, 0});
    EXPECT_EQ(history.CountUndo(), 1);
    // Without a clicked centre a typed factor is only stored.
    gXForm.scaleCentrePicked = 0;
    gXForm.lastOpKind = 0;
    Type({"5"});
    EXPECT_EQ(gXForm.scaleFactor, 5.0);
    ExpectNearPt(line->RefPts(1), {3, 0, 0});
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(Scale, FactorsOfZeroOrLessChangeNothing) {
    LineClass* line = SelectedLine();
    ASSERT_EQ(xform_ScaleOnce({0, 0, 0}, 3, 3, 3), 1);
    for (const char* bad : {"-1", "0", "abc"}) {
        Type({bad});
        EXPECT_EQ(gXForm.scaleFactor, 1.0) << bad;
        ExpectNearPt(line->RefPts(1), {6, 0, 0});
    }
    gXForm.scaleMode = 2.0;
    Type({"2", "0", "1"});
    EXPECT_EQ(gXForm.scaleY, 1.0) << "one bad factor of three keeps all three";
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(Scale, ThreeFactorsStretchAlongTheWorldAxes) {
    LineClass* line = ModelLine({1, 1, 1}, {2, 2, 2});
    gSelect->Select(line, false, 1, true);
    gXForm.scaleMode = 2.0;
    ASSERT_EQ(xform_ScaleOnce({0, 0, 0}, 2, 1, 1), 1);
    ExpectNearPt(line->RefPts(0), {2, 1, 1});
    ExpectNearPt(line->RefPts(1), {4, 2, 2});
    // The typed factors redo it about the same centre.
    Type({"1", "3", "1"});
    ExpectNearPt(line->RefPts(1), {2, 6, 2});
    EXPECT_EQ(history.CountUndo(), 1);
    const Matrix3D m = xform_ScaleMatrix({1, 2, 3}, 2, 1, 1);
    EXPECT_EQ(m.GetType(), MATRIX3D_SCALE);
    ExpectNearPt(m.GetOriginPoint(), {1, 2, 3});
    Pt3D p;
    Matrix3D_TransformPoint(&p, Pt3D(2, 5, 7), m);
    ExpectNearPt(p, {3, 5, 7});
}

// A scale that changed nothing leaves nothing to redo, and a typed factor
// after Edit > Undo and another command scales without undoing that command.
TEST_F(Scale, ATypedFactorNeverUndoesAnotherCommand) {
    ASSERT_EQ(xform_ScaleOnce({0, 0, 0}, 3, 3, 3), 1) << "nothing selected";
    EXPECT_EQ(gXForm.lastOpKind, 0);
    EXPECT_EQ(history.CountUndo(), 0);
    LineClass* line = SelectedLine();
    ASSERT_EQ(xform_ScaleOnce({0, 0, 0}, 3, 3, 3), 1);
    undo_Undo(0);
    InCommand("User's line", [&] {
        LineClass* l = ModelLine({5, 5, 0}, {6, 5, 0});
        l->Undo(UNDO_REMOVE, 0);
        return 0;
    });
    Type({"2"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line", Text(XFORM_TEXT_SCALE_UNDO)}));
    ExpectNearPt(line->RefPts(1), {4, 0, 0});
}

}  // namespace
}  // namespace torvex::test
