// Constraints made on sketch geometry: the creators' fitted parameters and
// point selectors at the tolerance boundaries, the automatic rules for new
// lines and circles (through the undo recorder's adoption of new entities,
// as the drawing tools reach it), the rules on a picked set, and the upkeep
// after a fillet and a mirror. Each case ends in a solve of the sketch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/sketch/sketch_autocon.h"
#include "modeling/sketch/sketch_constrain.h"
#include "modeling/undo/undo_services.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

// The program's adoption of new entities: the open sketch takes them.
class AdoptingUndo : public UndoServices {
  public:
    void AdoptNewEntity(EntData& entity) override { sketch_AttachNewEntity(&entity); }
};

class SketchConstraints : public SketchModeFixture {
  protected:
    void SetUp() override {
        SketchModeFixture::SetUp();
        undo_SetServices(&undo_);
        sketch_ = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
        ASSERT_NE(sketch_, nullptr);
        globals->InPaletteLoop = 1;
    }
    void TearDown() override {
        globals->InPaletteLoop = 0;
        undo_SetServices(nullptr);
        SketchModeFixture::TearDown();
    }

    // A line drawn with a palette tool: one command, adopted by the sketch.
    LineClass* Draw(const Pt3D& a, const Pt3D& b) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Line", 1);
        LineClass* line = AddLine(a, b);
        undo_SaveRemove(line, 0);
        h->CloseList();
        return line;
    }
    CircleClass* DrawCircle(const Pt3D& c, double r) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Circle", 1);
        auto* circle = new CircleClass(c, r);
        circle->Update();
        model_.Append(circle);
        undo_SaveRemove(circle, 0);
        h->CloseList();
        return circle;
    }
    CircleClass* AddArc(const Pt3D& c, double r, double from, double to) {
        CircleArcRecord arc;
        arc.center = c;
        arc.radius = r;
        arc.startAngle = from;
        arc.endAngle = to;
        auto* circle = new CircleClass(arc);
        circle->Update();
        model_.Append(circle);
        return circle;
    }
    std::vector<DCMClass*> Of(EntData* e, int16_t kind) {
        kelList list;
        dcm_CollectConstraints(e, kind, &list, true, false);
        std::vector<DCMClass*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(dcm_Of(static_cast<EntData*>(list.GetAt(i))));
        return out;
    }
    void ExpectSolves() { EXPECT_EQ(sketch_SolveActive(false), 1); }

    AdoptingUndo undo_;
    EntData* sketch_ = nullptr;
};

TEST_F(SketchConstraints, FittingSnapsTouchingEndsAndNearEndsAndKeepsAFreeMiddle) {
    // Ends 0.0049 apart touch: exact end parameters and end selectors.
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), sketch_);
    LineClass* b = AddLine(Pt3D(1.0049, 0, 0), Pt3D(1.0049, 1, 0), sketch_);
    DCMClass* touch = constr_AddCoincident(a, b, nullptr, nullptr, CONSTR_FIT_TOLERANCE);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->HelpParam1, 1.0);
    EXPECT_EQ(touch->HelpParam2, 0.0);
    EXPECT_EQ(touch->PointSelectors[0], DCM_SEL_END);
    EXPECT_EQ(touch->PointSelectors[1], DCM_SEL_START);
    EXPECT_EQ(touch->Geometry(1), a);
    EXPECT_EQ(touch->Geometry(2), b);

    // Lines that do not touch fall back to their closest points.
    struct Row {
        double x;
        double help;
        int32_t selector;
    };
    for (const Row& row :
         {Row{0.99, 1.0, DCM_SEL_END}, Row{0.5, 0.5, DCM_SEL_FREE}, Row{0.01, 0.0, DCM_SEL_START}}) {
        LineClass* base = AddLine(Pt3D(0, 5, 0), Pt3D(1, 5, 0), sketch_);
        LineClass* upright = AddLine(Pt3D(row.x, 6, 0), Pt3D(row.x, 7, 0), sketch_);
        DCMClass* c = constr_AddPerpendicular(base, upright, 0, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Kind(), dcmkind::perpendicular);
        EXPECT_NEAR(c->HelpParam1, row.help, 1e-9) << row.x;
        EXPECT_EQ(c->PointSelectors[0], row.selector) << row.x;
    }
    ExpectSolves();
}

TEST_F(SketchConstraints, NoneOfKindSeesOnlyLiveConstraintsAndNoLineGetsASecondHorizontal) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), sketch_);
    LineClass* b = AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0), sketch_);
    EXPECT_EQ(constr_NoneOfKind(a, b, dcmkind::coincident), 1);
    DCMClass* c = constr_AddCoincident(a, b, nullptr, nullptr, CONSTR_FIT_TOLERANCE);
    EXPECT_EQ(constr_NoneOfKind(a, b, dcmkind::coincident), 0);
    EXPECT_EQ(constr_NoneOfKind(a, nullptr, dcmkind::any), 0);
    c->Flags().SetDeleteState(ENT_DELETED);
    EXPECT_EQ(constr_NoneOfKind(a, b, dcmkind::coincident), 1);

    EXPECT_NE(constr_AddHorizontal(a), nullptr);
    EXPECT_EQ(constr_AddHorizontal(a), nullptr);
    EXPECT_EQ(Of(a, dcmkind::horizontal).size(), 1u);
    EXPECT_EQ(Of(a, dcmkind::horizontal)[0]->RefPoint, ActivePlane->GetXAxis());
    // A symmetric object is not recorded by its creator.
    const int16_t before = undo_GetCurrent()->CountUndo();
    LineClass* axis = AddLine(Pt3D(0, -1, 0), Pt3D(0, 1, 0), sketch_);
    EXPECT_NE(constr_AddSymmetric(axis, a, b, 0, 0), nullptr);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), before);
}

TEST_F(SketchConstraints, ANewLineFromALineEndGetsOneCoincidenceAndLevelLinesTheirAxisConstraint) {
    LineClass* first = Draw(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    EXPECT_EQ(sketch_OwnerSolid(first), sketch_);
    EXPECT_EQ(first->GetLayer(), sketch_State().geometryLayer);
    ASSERT_EQ(Of(first, dcmkind::horizontal).size(), 1u);
    EXPECT_EQ(Of(first, dcmkind::horizontal)[0]->GetLayer(), sketch_State().constraintLayer);

    LineClass* second = Draw(Pt3D(2, 0, 0), Pt3D(2, 1.5, 0));
    const std::vector<DCMClass*> joined = Of(second, dcmkind::coincident);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->Geometry(2), first);
    EXPECT_EQ(joined[0]->PointSelectors[0], DCM_SEL_START);
    EXPECT_EQ(joined[0]->PointSelectors[1], DCM_SEL_END);
    EXPECT_EQ(Of(second, dcmkind::vertical).size(), 1u);
    EXPECT_EQ(Of(second, dcmkind::perpendicular).size(), 0u) << "a vertical line needs no perpendicular";

    // Tilted by 0.00001 rad the line is still level; by 0.001 rad it is not.
    for (double angle : {0.00001, 0.001}) {
        LineClass* tilted = Draw(Pt3D(0, 5, 0), Pt3D(3 * std::cos(angle), 5 + 3 * std::sin(angle), 0));
        EXPECT_EQ(Of(tilted, dcmkind::horizontal).size(), angle < 0.0001 ? 1u : 0u) << angle;
    }
    // Undo takes the line away with the constraints it was given.
    undo_Undo(0);
    undo_Undo(0);
    undo_Undo(0);
    EXPECT_FALSE(Live(second));
    EXPECT_FALSE(Live(joined[0]));
    EXPECT_TRUE(Live(first));
    ExpectSolves();
}

TEST_F(SketchConstraints, CirclesOnOneCentreAreConcentricAndALineFromTheCentreIsTiedToIt) {
    CircleClass* big = DrawCircle(Pt3D(0, 0, 0), 2.0);
    CircleClass* near = DrawCircle(Pt3D(0.0005, 0, 0), 1.0);
    CircleClass* far = DrawCircle(Pt3D(0.002, 5, 0), 1.0);
    CircleClass* farOther = DrawCircle(Pt3D(0, 5, 0), 0.5);
    EXPECT_EQ(Of(near, dcmkind::concentric).size(), 1u);
    EXPECT_EQ(constr_NoneOfKind(far, farOther, dcmkind::concentric), 1);
    (void)big;

    LineClass* spoke = Draw(Pt3D(0, 10, 0), Pt3D(4, 13, 0));
    CircleClass* hub = DrawCircle(Pt3D(20, 20, 0), 0.3);
    LineClass* fromHub = Draw(Pt3D(20, 20, 0), Pt3D(24, 23, 0));
    (void)spoke;
    const std::vector<DCMClass*> at = Of(fromHub, dcmkind::coincident);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0]->Geometry(2), hub);
    EXPECT_EQ(at[0]->PointSelectors[1], DCM_SEL_CENTRE);
    ExpectSolves();
}

TEST_F(SketchConstraints, AutoOnTwoMeetingLinesMakesExactlyOneCoincidence) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(10, 0, 0), sketch_);
    LineClass* b = AddLine(Pt3D(10.05, 0.02, 0), Pt3D(10, 10, 0), sketch_);
    kelList list;
    list.Add(a);
    list.Add(b);
    // The box diagonal is about 14.2: a tolerance of 0.142 takes the gap.
    const double tolerance = autocon_SetTolerance(list);
    EXPECT_NEAR(tolerance, 0.01 * std::sqrt(10.05 * 10.05 + 10 * 10), 1e-3);
    constr_CoincidentAmong(list, false, tolerance);
    EXPECT_EQ(Of(a, dcmkind::coincident).size(), 1u);
    EXPECT_EQ(Of(b, dcmkind::coincident).size(), 1u);
    ExpectSolves();
}

TEST_F(SketchConstraints, AFilletReplacesTheNeighboursCoincidencesWithUndoAndTiesTheArcTangent) {
    LineClass* a = Draw(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Draw(Pt3D(10, 0, 0), Pt3D(10, 10, 0));
    const std::vector<DCMClass*> corner = Of(b, dcmkind::coincident);
    ASSERT_EQ(corner.size(), 1u);
    // The fillet tool has trimmed the two lines back to the arc's ends.
    UndoList* h = undo_GetCurrent();
    h->InitList("Fillet", 1);
    a->Undo(UNDO_PTS, 0);
    b->Undo(UNDO_PTS, 0);
    a->SetPts(1, 9, 0, 0);
    a->Update();
    b->SetPts(0, 10, 1, 0);
    b->Update();
    CircleClass* arc = AddArc(Pt3D(9, 1, 0), 1.0, 270.0, 360.0);
    autocon_AfterFillet(arc, 0);
    arc->Undo(UNDO_REMOVE, 0);
    h->CloseList();
    EXPECT_EQ(corner[0]->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(Of(arc, dcmkind::tangent).size(), 2u);
    EXPECT_GE(Of(arc, dcmkind::coincident).size(), 2u);
    // The sketch axes keep their state: the search skips them instead.
    EntData* axis = nullptr;
    ASSERT_TRUE(link_FindParent(sketch_->LinkHead(), LINK_SKETCH_AXIS, 1, &axis));
    const uint8_t hidden = axis->Flags().hiddenState;
    autocon_AfterFillet(arc, 0);
    EXPECT_EQ(axis->Flags().hiddenState, hidden);
    ExpectSolves();
    undo_Undo(0);
    EXPECT_EQ(corner[0]->Flags().DeleteState(), ENT_LIVE);
}

TEST_F(SketchConstraints, AMirrorTiesCopiesByARecordedAxisAndNothingWithTheSwitchOff) {
    LineClass* a = AddLine(Pt3D(1, 0, 0), Pt3D(2, 1, 0), sketch_);
    LineClass* copy = AddLine(Pt3D(-1, 0, 0), Pt3D(-2, 1, 0), sketch_);
    kelList originals, copies;
    originals.Add(a);
    copies.Add(copy);
    const int32_t count = model_.Count();
    globals->SketchMode = 0;
    autocon_Mirror(Pt3D(0, 0, 0), Pt3D(1, 0, 0), originals, copies);
    EXPECT_EQ(model_.Count(), count) << "no axis line with the switch off";
    globals->SketchMode = 1;
    UndoList* h = undo_GetCurrent();
    h->InitList("Mirror", 1);
    autocon_Mirror(Pt3D(0, 0, 0), Pt3D(1, 0, 0), originals, copies);
    h->CloseList();
    const std::vector<DCMClass*> tied = Of(copy, dcmkind::symmetric);
    ASSERT_EQ(tied.size(), 1u);
    EntData* axis = tied[0]->Geometry(1);
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(Of(axis, dcmkind::fixed).size(), 1u);
    DCMClass* fixed = Of(axis, dcmkind::fixed)[0];
    EXPECT_EQ(fixed->Value, -1.0);
    ExpectSolves();
    // One undo takes the axis, its fixed constraint and the tie away.
    undo_Undo(0);
    EXPECT_FALSE(Live(axis));
    EXPECT_FALSE(Live(fixed));
    EXPECT_FALSE(Live(tied[0]));
}

TEST_F(SketchConstraints, AnOffsetConstraintIsRecordedAndReusedForTheSamePair) {
    LineClass* source = AddLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0), sketch_);
    LineClass* made = AddLine(Pt3D(0, 1.5, 0), Pt3D(4, 1.5, 0), sketch_);
    UndoList* h = undo_GetCurrent();
    h->InitList("Offset", 1);
    DCMClass* c = autocon_Offset(source, 0, made, 0.0);
    h->CloseList();
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->Value, 1.5, 1e-9);
    h->InitList("Offset", 1);
    EXPECT_EQ(autocon_Offset(source, 0, made, 2.0), c);
    h->CloseList();
    EXPECT_EQ(c->Value, 2.0);
    // Undoing the reuse gives the first distance back; redo the second.
    undo_Undo(0);
    EXPECT_TRUE(Live(c));
    EXPECT_NEAR(c->Value, 1.5, 1e-9);
    undo_Redo(0);
    EXPECT_EQ(c->Value, 2.0);
    undo_Undo(0);
    EXPECT_NEAR(c->Value, 1.5, 1e-9);
    undo_Undo(0);
    EXPECT_FALSE(Live(c)) << "the offset constraint is part of its command";
    // Outside a palette loop nothing is made.
    globals->InPaletteLoop = 0;
    EXPECT_EQ(autocon_Offset(source, 0, made, 1.0), nullptr);
}

// A constraint the others contradict: a line fixed where it lies, slanted,
// cannot also be horizontal. The check of the re-solve fails, the user is
// told, and the command that made the constraint is taken back whole, so the
// history is as it was before it and the line stays where it was.
TEST_F(SketchConstraints, AHorizontalOnAFixedSlantedLineIsToldAndItsCommandTakenBack) {
    static int told = 0;
    told = 0;
    DcmDrivingServices services;
    services.activeSketch = &sketch_GetActive;
    services.tellUndone = [] { ++told; };
    sketch_SetDrivingServices(services);
    LineClass* line = Draw(Pt3D(0, 0, 0), Pt3D(4, 3, 0));
    UndoList* h = undo_GetCurrent();
    h->InitList("Fixed", 1);
    auto* fixed = new DCMClass(dcmkind::fixed);
    fixed->Value = -1.0;
    EntData* g[1] = {line};
    constr_Commit(fixed, g, 1, true, false);
    h->CloseList();
    EXPECT_EQ(sketch_ApplyDimensionChange(line), 1) << "a fixed line alone solves";
    const int16_t commands = h->CountUndo();

    h->InitList("Horizontal", 1);
    DCMClass* horizontal = constr_AddHorizontal(line);
    sketch_RecordForUndo(line);
    const UndoCmd* own = h->OpenCmd();
    h->CloseList();
    ASSERT_NE(horizontal, nullptr);
    EntUniqueList members;
    sketch_CollectEntities(sketch_, &members, true);
    EXPECT_EQ(dcm_SolveAndCheck(sketch_, members), 0) << "the contradiction passed the check";
    // Without its own command named, the finish takes back no closed command.
    EXPECT_EQ(sketch_ApplyClosedChange(line, nullptr), 0);
    EXPECT_EQ(h->CountUndo(), commands + 1);
    EXPECT_EQ(sketch_ApplyClosedChange(line, own), 0);
    EXPECT_EQ(told, 2);
    EXPECT_NE(horizontal->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(h->CountUndo(), commands) << "the Horizontal command is gone";
    EXPECT_EQ(h->CountRedo(), 0) << "and cannot be redone";
    EXPECT_TRUE(Live(fixed));
    EXPECT_EQ(line->RefPts(1).y, 3.0);
    // The earlier command is not the finish's to take back.
    EXPECT_EQ(sketch_ApplyClosedChange(line, own), 1);
    EXPECT_EQ(h->CountUndo(), commands);
    sketch_SetDrivingServices({});
}

// A constraint that only repeats what the others hold: two level lines, each
// horizontal, kept 2 apart by an offset (which makes them parallel as well).
// The sketch solves, over-defined: the offset stays, the lines show the
// over-defined colour, the user hears of it, and one Undo takes it back.
TEST_F(SketchConstraints, AnOffsetBetweenTwoHorizontalLinesOverDefinesTheSketchAndStaysUntilUndone) {
    static int overDefined = 0, told = 0;
    overDefined = told = 0;
    DcmDrivingServices services;
    services.activeSketch = &sketch_GetActive;
    services.tellUndone = [] { ++told; };
    services.tellOverDefined = [] { ++overDefined; };
    sketch_SetDrivingServices(services);
    LineClass* a = Draw(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* b = Draw(Pt3D(0, 2, 0), Pt3D(4, 2, 0));
    ASSERT_EQ(Of(a, dcmkind::horizontal).size(), 1u);
    ASSERT_EQ(Of(b, dcmkind::horizontal).size(), 1u);
    UndoList* h = undo_GetCurrent();
    const int16_t commands = h->CountUndo();
    h->InitList("Offset", 1);
    auto* offset = new DCMClass(dcmkind::offset);
    offset->Value = 2.0;
    EntData* g[2] = {a, b};
    constr_Commit(offset, g, 2, true, false);
    sketch_RecordForUndo(a);
    const UndoCmd* own = h->OpenCmd();
    h->CloseList();
    EntUniqueList members;
    sketch_CollectEntities(sketch_, &members, true);
    DcmCheckFindings findings;
    EXPECT_EQ(dcm_SolveAndCheck(sketch_, members, &findings), 0);
    EXPECT_TRUE(findings.overDefined);
    EXPECT_FALSE(findings.failed);
    EXPECT_EQ(sketch_ApplyClosedChange(a, own), 1);
    EXPECT_EQ(overDefined, 1);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(Live(offset));
    EXPECT_EQ(h->CountUndo(), commands + 1);
    EXPECT_EQ(a->Pen().GetColor(), dcmprefs_GetColour(DCM_COLOUR_OVER));
    undo_Undo(0);
    EXPECT_FALSE(Live(offset));
    EXPECT_EQ(h->CountUndo(), commands);
    sketch_SetDrivingServices({});
}

}  // namespace
}  // namespace torvex::test
