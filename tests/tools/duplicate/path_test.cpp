// Path copies on a straight path of length 10: three copies at arc lengths
// 0, 5 and 10, one at the start, a typed count that replaces the last copy
// only while it is the top command (never the user's command after Undo),
// the path never copied, and a tangent opposite the direction turning the
// copies about the path plane's normal.
#include <gtest/gtest.h>

#include "modeling/shell/app_state.h"
#include "modeling/tools/duplicate/dup_path.h"
#include "modeling/tools/xform/xform_step.h"
#include "tests/tools/duplicate/duplicate_fixture.h"

namespace torvex::test {
namespace {

class PathCopy : public DuplicateFixture {
  protected:
    void SetUp() override {
        DuplicateFixture::SetUp();
        path_ = ModelLine({0, 0, 0}, {10, 0, 0});
    }
    void TearDown() override {
        gLeaveTool = 0;
        DuplicateFixture::TearDown();
    }
    static void TypeCount(const std::string& text, int16_t live = 0) {
        EditBarTexts texts;
        texts[0] = text;
        xform_PathBarCallback(texts, nullptr, 0, live);
    }
    // A path copy as the tool makes it after its picks.
    int16_t CopyOnce(const Pt3D& base, const Pt3D& direction) {
        gXForm.pathCurve = path_;
        gXForm.lastPoint = base;
        gXForm.pathDirection = direction;
        return xform_PathCopyOnce(path_, base, direction);
    }
    LineClass* path_ = nullptr;
};

TEST_F(PathCopy, CopiesSitEvenlyAlongThePathAndATypedCountReplacesThem) {
    Target({-0.5, 3, 0}, {0.5, 3, 0});
    gXForm.pathCount = 3;
    ASSERT_EQ(CopyOnce({0, 3, 0}, {1, 0, 0}), 1);
    for (double x : {0.0, 5.0, 10.0})
        EXPECT_EQ(StartingAt({x - 0.5, 0, 0}), 1) << x;
    EXPECT_EQ(Lines().size(), 5u) << "the path, the target and three copies";
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(DUP_TEXT_PATH_UNDO)}));
    EXPECT_EQ(gXForm.lastOpKind, XFORM_LAST_OP_REDOABLE);

    TypeCount("5", 1);
    EXPECT_EQ(Lines().size(), 5u) << "a count handed over while typing is only stored";
    TypeCount("5");
    EXPECT_EQ(Lines().size(), 7u);
    for (double x : {0.0, 2.5, 5.0, 7.5, 10.0})
        EXPECT_EQ(StartingAt({x - 0.5, 0, 0}), 1) << x;
    EXPECT_EQ(history.CountUndo(), 1) << "the five replaced the three in one command";
    // Below one reads as one: a single copy at the start.
    TypeCount("0.5");
    EXPECT_EQ(gXForm.pathCount, 1);
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(StartingAt({-0.5, 0, 0}), 1);
    undo_Undo(0);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(PathCopy, ATypedCountAfterUndoAndAnotherCommandLeavesTheUsersCommand) {
    Target({-0.5, 3, 0}, {0.5, 3, 0});
    gXForm.pathCount = 3;
    ASSERT_EQ(CopyOnce({0, 3, 0}, {1, 0, 0}), 1);
    undo_Undo(0);
    UserCommand();
    TypeCount("4");
    EXPECT_EQ(gLeaveTool, 1) << "the tool ends";
    EXPECT_EQ(gSelect->CountSelected(true), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line"}));
    EXPECT_EQ(Lines().size(), 3u) << "the path, the target, the user's line";
}

TEST_F(PathCopy, ThePathIsNeverCopiedAndAReversedTangentTurnsInThePathsPlane) {
    Target({0, 3, 0}, {0, 3, 1});
    gSelect->Select(path_, false, 1, true);
    xform_CollectTargets();
    ASSERT_EQ(gXForm.targets.GetCount(), 2);
    gXForm.pathCount = 2;
    ASSERT_EQ(CopyOnce({0, 3, 0}, {-1, 0, 0}), 1);
    EXPECT_EQ(Lines().size(), 4u) << "two copies of the target, none of the path";
    for (double x : {0.0, 10.0}) {
        SCOPED_TRACE(x);
        ASSERT_EQ(StartingAt({x, 0, 0}), x == 0.0 ? 2 : 1) << "the copy (and the path at 0)";
        for (LineClass* line : Lines())
            if (line != path_ && (line->RefPts(0) - Pt3D(x, 0, 0)).Length() < 1e-9)
                ExpectNearPt(line->RefPts(1), {x, 0, 1});
    }
}

}  // namespace
}  // namespace torvex::test
