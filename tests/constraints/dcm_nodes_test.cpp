// The solver nodes of the constraint kinds as a spy over the solver sees
// them: a line's geometry with its two end points, a normal between lines
// reaching the solver as a perpendicular, a fixed start point from a
// fractional value, a horizontal point pair as a distance of 0 along the
// first axis, a constraint on a missing solid edge adding nothing, the
// callbacks' type and value answers, status colours and the angle quadrants.
#include <gtest/gtest.h>

#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_nodes.h"
#include "modeling/constraints/dcm_solve.h"
#include "tests/constraints/sketch_fixture.h"

namespace torvex::test {
namespace {

// Each test creates its entities, calls Build and then inspects either the node records hung on
// the entities or the calls the spy logged.
class DriverNodes : public SketchFixture {
  protected:
    // The factory must be in place before Build asks for a solver system. The system it makes
    // writes into log_ through a plain pointer.
    void SetUp() override {
        SketchFixture::SetUp();
        dcm_SetSystemFactory([this] { return std::make_unique<SpySystem>(&log_); });
        MakeSketch();
    }
    // The node records go first, while members_ still names their entities; then the system, which
    // points at log_; and the base fixture last.
    void TearDown() override {
        dcm_FreeNodeRecords(members_);
        dcm_ReleaseSystem();
        SketchFixture::TearDown();
    }
    // The member list is taken at this moment, so entities created afterwards have no nodes until
    // the next Build. It is kept because freeing the records needs the same list.
    void Build() {
        members_ = Members();
        dcm_BuildModel(sketch_, members_);
    }
    // The add_d calls whose record is the constraint's own.
    std::vector<const SpyLog::Call*> NodesOf(DCMClass* c) {
        // The returned pointers refer to entries of log_ and are no longer valid once the log is
        // cleared.
        std::vector<const SpyLog::Call*> out;
        // Building also logs nodes that belong to no constraint, such as the end point ties, so
        // calls are matched by their record.
        for (const SpyLog::Call* call : log_.Named("add_d"))
            if (call->record == dcm_NodeRecOf(c))
                out.push_back(call);
        return out;
    }
    SpyLog log_;
    EntUniqueList members_;
};

TEST_F(DriverNodes, ALineGetsItsNodeAndTwoEndPointsTiedAtZeroAndOne) {
    LineClass* line = Line(0, 0, 3, 4);
    Build();
    SolverNodeRec* r = dcm_NodeRecOf(line);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, ENT_LINE);
    // The direction is end minus start and is not normalised; its length here is 5.
    EXPECT_EQ(r->direction, Pt3D(3, 4, 0));
    ASSERT_EQ(r->children.size(), 2u);
    EXPECT_EQ(r->children[1]->point, Pt3D(3, 4, 0));
    // DCM_LAST_CHILD selects the end point whatever the number of children, while index 2, one
    // past the end, gives an empty node.
    EXPECT_EQ(r->ChildNode(DCM_LAST_CHILD, line), r->children[1]->gnode);
    EXPECT_FALSE(r->ChildNode(2, line));
    Pt3D untouched(9, 9, 9);
    // An index of -1 is reported with 0 and leaves the caller's point unchanged.
    EXPECT_EQ(r->ChildPoint(-1, &untouched), 0);
    EXPECT_EQ(untouched, Pt3D(9, 9, 9));
    int ties = 0;
    // One tie per end point is expected. Some logged calls have no record, hence the null test
    // before the kind is read.
    for (const SpyLog::Call* call : log_.Named("add_d"))
        if (call->record != nullptr && call->record->kind == DCM_REC_ON_CURVE_TIE &&
            call->record->entity == line)
            ++ties;
    EXPECT_EQ(ties, 2);
    // The axes the fake adds are fixed, with their points.
    EXPECT_GE(log_.Named("fix").size(), 6u);
}

TEST_F(DriverNodes, ANormalBetweenLinesArrivesAsAPerpendicular) {
    LineClass* a = Line(0, 0, 3, 0);
    LineClass* b = Line(0, 0, 0.2, 3);
    DCMClass* normal = Constrain(dcmkind::normal, a, b);
    Build();
    const auto nodes = NodesOf(normal);
    ASSERT_EQ(nodes.size(), 1u);
    // The record's kind differs from the constraint's own: the constraint stays a normal, and only
    // the solver is told perpendicular. The operands keep their order, a before b.
    EXPECT_EQ(nodes[0]->record->kind, dcmkind::perpendicular);
    EXPECT_EQ(nodes[0]->nodes[0], dcm_NodeRecOf(a));
    EXPECT_EQ(nodes[0]->nodes[1], dcm_NodeRecOf(b));
    EXPECT_TRUE(dcm_IsBuilt(normal));
}

TEST_F(DriverNodes, AFixedValueIsTruncatedToThePointItFixes) {
    struct Case {
        double value;
        int child;  // -1: the whole line and both ends
    };
    // 0.7 is cut to 0 and fixes the start point, where rounding would have picked the end. 1.0
    // fixes the end point, and -1.0 the line with both ends.
    for (const Case& c : {Case{0.7, 0}, Case{1.0, 1}, Case{-1.0, -1}}) {
        SCOPED_TRACE(c.value);
        // The passes share one log, so calls from the previous value would otherwise be counted
        // again.
        log_.calls.clear();
        LineClass* line = Line(0, 0, 3, 0);
        DCMClass* fixed = Constrain(dcmkind::fixed, line);
        fixed->Value = c.value;
        Build();
        SolverNodeRec* r = dcm_NodeRecOf(line);
        std::vector<const void*> fixedNodes;
        // The axes are fixed as well, so the test looks for particular nodes instead of counting
        // calls.
        for (const SpyLog::Call* call : log_.Named("fix"))
            fixedNodes.push_back(call->nodes[0]);
        const auto has = [&](const void* p) {
            return std::find(fixedNodes.begin(), fixedNodes.end(), p) != fixedNodes.end();
        };
        if (c.child >= 0) {
            EXPECT_TRUE(has(r->children[static_cast<size_t>(c.child)].get()));
            // With two children, 1 - child is the other end, which must stay free, as must the
            // line itself.
            EXPECT_FALSE(has(r->children[static_cast<size_t>(1 - c.child)].get()));
            EXPECT_FALSE(has(r));
        } else {
            EXPECT_TRUE(has(r));
            EXPECT_TRUE(has(r->children[0].get()));
            EXPECT_TRUE(has(r->children[1].get()));
        }
        // The records are freed while members_ still lists the line. The constraint is then
        // unlinked before the line it refers to, so the next pass starts with neither.
        dcm_FreeNodeRecords(members_);
        link_RemoveAll(fixed, 0, 0);
        link_RemoveAll(line, 0, 0);
    }
}

TEST_F(DriverNodes, AHorizontalPointPairIsADistanceOfZeroAlongTheSecondAxis) {
    LineClass* a = Line(0, 0, 3, 0.5);
    LineClass* b = Line(4, 1, 6, 2);
    DCMClass* pair = Constrain(dcmkind::horizontalPoints, a, b);
    // The selectors pair the end of a, at height 0.5, with the start of b, at height 1.
    pair->PointSelectors = {DCM_SEL_END, DCM_SEL_START};
    Build();
    const auto nodes = NodesOf(pair);
    ASSERT_EQ(nodes.size(), 1u);
    const SolverNodeRec* r = nodes[0]->record;
    EXPECT_EQ(r->kind, dcmkind::linearDimension);
    EXPECT_EQ(r->letter, 'N');
    // A distance of 0 measured along (0, 10, 0) asks for equal heights and leaves the horizontal
    // gap open.
    EXPECT_EQ(r->value, 0.0);
    EXPECT_EQ(r->point, Pt3D(0, 10, 0));
    // An end selector leads to child 1 and a start selector to child 0, so the points are tied and
    // not the lines.
    EXPECT_EQ(nodes[0]->nodes[0], dcm_NodeRecOf(a)->children[1].get());
    EXPECT_EQ(nodes[0]->nodes[1], dcm_NodeRecOf(b)->children[0].get());
}

TEST_F(DriverNodes, AConstraintOnAMissingSolidEdgeAddsNothingAndStaysUnbuilt) {
    LineClass* line = Line(0, 0, 3, 0);
    auto* solid = Keep(std::make_unique<SolidClass>());
    DCMClass* onEdge = Constrain(dcmkind::parallel, solid, line);
    // The solid was created without any edges, so no edge can match this id.
    onEdge->EdgeIds[0] = 4711;
    Build();
    EXPECT_TRUE(NodesOf(onEdge).empty());
    // The constraint is passed over without stopping the build, and the unbuilt state is how a
    // caller can tell.
    EXPECT_FALSE(dcm_IsBuilt(onEdge));
}

TEST_F(DriverNodes, DrivingDistancesTieTheLineEndsWithTheTypedValue) {
    LineClass* line = Line(0, 0, 3, 0);
    DCMClass* distance = Distance(line, "2.5");
    Build();
    const auto nodes = NodesOf(distance);
    ASSERT_EQ(nodes.size(), 1u);
    // The line is 3 long, so 2.5 can only come from the typed text and not from measuring.
    EXPECT_DOUBLE_EQ(nodes[0]->record->value, 2.5);
    EXPECT_EQ(nodes[0]->record->letter, DIM_KIND_LINEAR);
    // With a single line as operand, the distance runs between its own two end points.
    EXPECT_EQ(nodes[0]->nodes[0], dcm_NodeRecOf(line)->children[0].get());
    EXPECT_EQ(nodes[0]->nodes[1], dcm_NodeRecOf(line)->children[1].get());
}

TEST(DriverAngles, TheQuadrantBitsTurnTheAngle) {
    struct Case {
        uint32_t flags;
        double expected;
    };
    // 0x2000 and 0x4000 each turn the angle into 180 minus itself, so together they cancel: 30,
    // 150, then 30 again. 0x1000 then takes the result from 360, which makes 0x3000 give 360 - 150
    // = 210.
    const Case cases[] = {
        {0x0000, 30},  {0x2000, 150}, {0x4000, 150}, {0x6000, 30},
        {0x1000, 330}, {0x3000, 210}, {0x5000, 210}, {0x7000, 330},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dcm_DimensionAngle(30.0, c.flags), c.expected) << std::hex << c.flags;
}

TEST(DriverColours, ColoursHaveTheirDefaultsAndOnlyFourIndicesStore) {
    const Color8 full = dcmprefs_GetColour(DCM_COLOUR_FULL);
    EXPECT_EQ(full.green, 255);
    EXPECT_EQ(dcmprefs_GetColour(DCM_COLOUR_FIXED).red, 125);
    EXPECT_EQ(dcmprefs_GetColour(0).red, 0);
    // Setting a colour returns the one it replaces. Colours outlast the test, so the old value is
    // kept and put back below.
    const Color8 before = dcmprefs_SetColour(DCM_COLOUR_OVER, Color8(1, 2, 3));
    EXPECT_EQ(before.red, 200);
    EXPECT_EQ(dcmprefs_GetColour(DCM_COLOUR_OVER).blue, 3);
    dcmprefs_SetColour(DCM_COLOUR_OVER, before);
    // Index 5 has no storage: setting it returns a colour with red 0, and reading it afterwards
    // does not give the 9.
    EXPECT_EQ(dcmprefs_SetColour(5, Color8(9, 9, 9)).red, 0);
    EXPECT_EQ(dcmprefs_GetColour(5).red, 0);
    // Without an active sketch only the switch changes.
    EXPECT_EQ(dcmprefs_SetShowConstraintLayer(1), 0);
    EXPECT_EQ(dcmprefs_GetShowConstraintLayer(), 1);
    // The switch is shared state as well and goes back to the 0 it had before.
    dcmprefs_SetShowConstraintLayer(0);
}

}  // namespace
}  // namespace torvex::test
