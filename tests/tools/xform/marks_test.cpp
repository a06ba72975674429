// Marked def points: an entity with marks is stretched at its marked points,
// collected as a target without being selected and skipped by the entity
// loop; a rotation turns the marked points only, a translation moves them, a
// subtype-7 entity keeps its third point at the midpoint, a mark past the
// points does nothing, and a copy is stretched by the whole matrix.
#include <gtest/gtest.h>

#include "modeling/math/xform_build.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/xform/xform_apply.h"
#include "modeling/xform/xform_marks.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

class Marks : public XFormFixture {
  protected:
    // A polyline of four points in the model list.
    LineClass* Polyline(std::initializer_list<Pt3D> points) {
        std::vector<Pt3D> p(points);
        auto* line = new LineClass(p.data(), static_cast<int>(p.size()));
        line->SetSubType(1);
        model_.Append(line);
        line->Update();
        return line;
    }
    static Matrix3D QuarterTurn() {
        Matrix3D m;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &m);
        return m;
    }
};

TEST_F(Marks, MarkedPointsMoveAndTheOthersStay) {
    const struct {
        const char* what;
        Matrix3D matrix;
        Pt3D marked1, marked3;
    } cases[] = {
        {"a quarter turn about the origin", QuarterTurn(), {-1, 1, 0}, {-3, 3, 0}},
        {"a translation", Translation(0, 0, 2), {1, 1, 2}, {3, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* line = Polyline({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
        line->AddPointMark(1, 1);
        line->AddPointMark(3, 1);
        xform_TransformMarkedPoints(line, c.matrix);
        ExpectNearPt(line->RefPts(0), {0, 0, 0});
        ExpectNearPt(line->RefPts(1), c.marked1);
        ExpectNearPt(line->RefPts(2), {2, 2, 0});
        ExpectNearPt(line->RefPts(3), c.marked3);
    }
}

// Subtype 7 (a line keeping its midpoint as a third point): the third point
// stays at the midpoint of the first two, and
// only the first valid mark counts.
TEST_F(Marks, TheMidpointRuleOfSubtypeSeven) {
    const Matrix3D move = QuarterTurn();
    const struct {
        const char* what;
        std::vector<int32_t> marks;
        Pt3D p0, p1, p2;
    } cases[] = {
        {"point 1 then point 0", {1, 0}, {4, -3, 0}, {0, 3, 0}, {2, 0, 0}},
        {"point 0", {0}, {0, 1, 0}, {4, -1, 0}, {2, 0, 0}},
        {"point 2: all three", {2}, {0, 1, 0}, {0, 3, 0}, {0, 2, 0}},
        {"a mark past the points, then point 0", {7, 0}, {0, 1, 0}, {4, -1, 0}, {2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineClass* entity = Polyline({{1, 0, 0}, {3, 0, 0}, {2, 0, 0}});
        entity->SetSubType(7);
        for (int32_t mark : c.marks)
            entity->AddPointMark(mark, 1);
        xform_TransformMarkedPoints(entity, move);
        ExpectNearPt(entity->RefPts(0), c.p0);
        ExpectNearPt(entity->RefPts(1), c.p1);
        ExpectNearPt(entity->RefPts(2), c.p2);
    }
}

TEST_F(Marks, AMarkPastThePointsDoesNothing) {
    LineClass* line = Polyline({{0, 0, 0}, {1, 0, 0}});
    line->AddPointMark(2, 1);
    line->AddPointMark(-1, 1);
    xform_TransformMarkedPoints(line, QuarterTurn());
    ExpectNearPt(line->RefPts(0), {0, 0, 0});
    ExpectNearPt(line->RefPts(1), {1, 0, 0});
}

// Through the step: the marked entity is a target without being selected,
// the loop leaves it to the marks, and undo gives its points back.
TEST_F(Marks, AMarkedEntityIsStretchedByTheStepAndUndone) {
    LineClass* marked = Polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    marked->AddPointMark(3, 1);
    LineClass* selected = ModelLine({0, 5, 0}, {1, 5, 0});
    selected->Flags().SetSelected(1);
    LineClass* other = ModelLine({0, 9, 0}, {1, 9, 0});
    xform_CollectTargets();
    ASSERT_EQ(gXForm.targets.GetCount(), 2);
    ASSERT_EQ(
        InCommand("Move", [&] { return xform_Apply(&gXForm.targets, Translation(0, 1, 0), 0, 0, nullptr); }),
        1);
    ExpectNearPt(marked->RefPts(0), {0, 0, 0});
    ExpectNearPt(marked->RefPts(3), {3, 1, 0});
    ExpectNearPt(selected->RefPts(0), {0, 6, 0});
    ExpectNearPt(other->RefPts(0), {0, 9, 0});
    history.PerformUndo(0);
    ExpectNearPt(marked->RefPts(3), {3, 0, 0});
}

// A copy of a marked entity under a rotation: the copy's marked points turn
// (the whole matrix), the entity itself stays.
TEST_F(Marks, ACopyIsStretchedByTheWholeMatrix) {
    LineClass* marked = Polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    marked->AddPointMark(3, 1);
    xform_CollectTargets();
    ASSERT_EQ(InCommand("Copy", [&] { return xform_Apply(&gXForm.targets, QuarterTurn(), 1, 0, nullptr); }),
              1);
    ExpectNearPt(marked->RefPts(3), {3, 0, 0});
    LineClass* copy = nullptr;
    for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
        if (e->GetEntity() != marked && e->GetEntity()->Type() == ENT_LINE)
            copy = static_cast<LineClass*>(e->GetEntity());
    ASSERT_NE(copy, nullptr);
    ExpectNearPt(copy->RefPts(0), {0, 0, 0});
    ExpectNearPt(copy->RefPts(3), {0, 3, 0});
    EXPECT_TRUE(xform_HasPointMarks(copy));
}

}  // namespace
}  // namespace torvex::test
