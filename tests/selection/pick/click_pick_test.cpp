// Click picks on fake entities in a fixed view, each run with the candidates
// from the view's pick index and from a walk of the model list: toggling and
// keep-and-collect, faces of a solid as records of their own, the first of
// overlapping entities, the nearest to the eye, the always-asked degenerate
// rectangle, preview marks, the half-aperture offset, the pick-object
// dialog's choice and Cancel, and the choice without the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/selection/pick/pick_fakes.h"

namespace torvex::test {
namespace {

class ClickPickTest : public ::testing::TestWithParam<bool> {
  protected:
    ClickPickTest() { host.useIndex = GetParam(); }

    // A click at the pixel of a view-plane point.
    void Click(double x, double y, int mode = 1) { ClickPixel(PixelX(x), PixelY(y), mode); }
    void ClickPixel(int16_t px, int16_t py, int mode = 1) {
        picker.ClickPick(px, py, ClickSquare(px, py), request, mode, false, "");
    }

    RecordingHooks hooks;
    FakeSelectPrefs prefs;
    FakePickHost host;
    ScriptedChooser chooser;
    PickModel model;
    Selection sel;
    Picker picker{sel};
    PickRequest request;
};

TEST_P(ClickPickTest, SecondClickDeselectsUnlessKeepAndCollect) {
    PickEntity* line = model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    Click(20, 10);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, line);
    EXPECT_EQ(line->Flags().selected, 1);
    Click(20, 10);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(line->Flags().selected, 0);

    request.keepAndCollect = 1;
    Click(20, 10);
    Click(20, 10);
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(line->Flags().selected, 1);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_P(ClickPickTest, EmptySpaceChangesNothing) {
    model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    Click(60, 60);
    EXPECT_EQ(sel.hitCount, 0);
    EXPECT_EQ(sel.Count(), 0);
}

TEST_P(ClickPickTest, SecondFaceOfASolidIsItsOwnRecord) {
    request.subElements |= PICK_SUB_FACES;
    PickEntity* solid = model.Add(ENT_SOLID, Segment(10, 10, 30, 10));
    solid->kind = PICK_KIND_FACE;
    solid->ids = {1};
    Click(20, 10);
    solid->ids = {2};
    Click(20, 10);
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{1}));
    EXPECT_EQ(sel.Record(1).ids, (std::vector<int32_t>{2}));

    // Clicking the second face again takes out that face only.
    Click(20, 10);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).FirstId(), 1);
    EXPECT_EQ(solid->Flags().selected, 1);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_P(ClickPickTest, AFaceOfAnotherSolidWithTheSameIdIsNotSubSelected) {
    request.subElements |= PICK_SUB_FACES;
    PickEntity* a = model.Add(ENT_SOLID, Segment(10, 10, 30, 10));
    PickEntity* b = model.Add(ENT_SOLID, Segment(10, 40, 30, 40));
    for (PickEntity* s : {a, b}) {
        s->kind = PICK_KIND_FACE;
        s->ids = {3};
    }
    Click(20, 10);
    Click(20, 40);
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_EQ(picker.IsSubSelected(b, 3, request), 2);
    EXPECT_EQ(picker.IsSubSelected(b, 4, request), 0);
    Click(20, 40);  // b's face goes, a's stays
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, a);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_P(ClickPickTest, OnlyTheFirstFaceOfAHitStaysMarked) {
    request.subElements |= PICK_SUB_FACES;
    PickEntity* solid = model.Add(ENT_SOLID, Segment(10, 10, 30, 10));
    // Marks made earlier, more of them than the hit has ids.
    for (int32_t id : {7, 8, 9, 11})
        solid->AddPointMark(id, PICK_KIND_FACE);
    solid->kind = PICK_KIND_FACE;
    solid->ids = {1, 2};
    Click(20, 10);
    std::vector<int32_t> marked;
    for (const PointMark& m : solid->PointMarks())
        marked.push_back(m.index);
    EXPECT_EQ(marked, (std::vector<int32_t>{7, 8, 9, 11, 1}));
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{1}));
}

TEST_P(ClickPickTest, WithoutTheDialogTheEarlierEntityWins) {
    PickEntity* first = model.Add(ENT_LINE, Segment(20, 0, 20, 20));
    PickEntity* second = model.Add(ENT_LINE, Segment(10, 10, 30, 10, 5.0));  // nearer the eye
    Click(20, 10);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, first);
    EXPECT_EQ(second->Flags().selected, 0);
    EXPECT_EQ(chooser.asked, 0);
}

TEST_P(ClickPickTest, NearestHitTakesTheCandidateNearestTheEyeWithoutAsking) {
    prefs.ambPopup = true;
    request.nearestHit = 1;
    model.Add(ENT_LINE, Segment(10, 10, 30, 10, 1.0));
    PickEntity* nearer = model.Add(ENT_LINE, Segment(10, 10, 30, 10, 50.0));
    model.Add(ENT_LINE, Segment(10, 10, 30, 10, 50.0));  // as near: the first stays
    Click(20, 10);
    EXPECT_EQ(chooser.asked, 0);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, nearer);
}

TEST_P(ClickPickTest, ADegenerateScreenRectangleIsAlwaysAsked) {
    PickEntity* horizontal = model.Add(ENT_LINE, Segment(10, 50, 30, 50));
    PickEntity* boxed = model.Add(ENT_CIRCLE, Segment(10, 60, 30, 62));
    ASSERT_EQ(horizontal->Extents()->top, horizontal->Extents()->bottom);
    Click(80, 5);  // far from both
    EXPECT_EQ(horizontal->picks, 1);
    EXPECT_EQ(boxed->picks, 0);
    EXPECT_EQ(sel.Count(), 0);
}

TEST_P(ClickPickTest, PreviewMarksFourAndFiveAndLeavesSelList) {
    PickEntity* a = model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity* b = model.Add(ENT_LINE, Segment(10, 40, 30, 40));
    Click(20, 10);
    ASSERT_EQ(sel.Count(), 1);
    Click(20, 10, PICK_MODE_PREVIEW);
    Click(20, 40, PICK_MODE_PREVIEW);
    EXPECT_EQ(a->Flags().selected, PICK_PREVIEW_SELECTED);
    EXPECT_EQ(b->Flags().selected, PICK_PREVIEW_UNSELECTED);
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, a);
    EXPECT_EQ(sel.Record(0).kind, PICK_KIND_SEGMENT);
}

TEST_P(ClickPickTest, TheClickReachesHalfTheApertureBeyondEveryEdgeOfTheBox) {
    // A box from pixel 100 to 200 in x and y whose own test takes any click.
    PickEntity* e = model.Add(ENT_CIRCLE, {Pt3D(10, 90, 0), Pt3D(20, 80, 0)});
    ASSERT_EQ(e->Extents()->left, 100);
    ASSERT_EQ(e->Extents()->top, 100);
    ASSERT_EQ(e->Extents()->right, 200);
    ASSERT_EQ(e->Extents()->bottom, 200);
    e->alwaysHit = true;
    struct Case {
        int16_t x, y;
        bool asked;
    };
    // Half the aperture is 4: the entity is asked from 4 pixels out on every
    // side, edges included, the right and bottom as the left and top.
    const Case cases[] = {
        {96, 150, true},  {95, 150, false},  {150, 96, true},   {150, 95, false},
        {200, 150, true}, {204, 150, true},  {205, 150, false}, {150, 200, true},
        {150, 204, true}, {150, 205, false}, {204, 204, true},  {205, 204, false},
    };
    for (const Case& c : cases) {
        e->picks = 0;
        ClickPixel(c.x, c.y);
        EXPECT_EQ(e->picks == 1, c.asked) << c.x << "," << c.y;
        sel.DeselectAll(false);
    }
}

TEST_P(ClickPickTest, DialogChoiceAndCancel) {
    prefs.ambPopup = true;
    PickEntity* a = model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity* b = model.Add(ENT_LINE, Segment(20, 0, 20, 20));
    chooser.answer = 1;
    Click(20, 10);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.lastCount, 2);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, b);
    EXPECT_EQ(a->Flags().selected, 0);

    chooser.answer = -1;  // Cancel changes nothing
    Click(20, 10);
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(b->Flags().selected, 1);
    EXPECT_EQ(a->Flags().selected, 0);

    // Choosing the selected one takes it out, as a plain click does.
    chooser.answer = 1;
    Click(20, 10);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(b->Flags().selected, 0);
    EXPECT_TRUE(SelListAgrees(sel));

    // One candidate is not asked about.
    Click(25, 10);
    EXPECT_EQ(chooser.asked, 3);
    EXPECT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, a);
}

TEST_P(ClickPickTest, WithNoOneToAskTheEdgeUnderTheCursorWinsOverTheFacesBehindIt) {
    prefs.ambPopup = true;
    request.subElements = PICK_SUB_EDGES | PICK_SUB_FACES;
    pick_SetChooser(nullptr);
    // The kinds of the hits, in model-list order, and the one a click takes.
    struct Case {
        std::vector<uint8_t> kinds;
        size_t chosen;
    };
    const Case cases[] = {
        {{PICK_KIND_FACE, PICK_KIND_SEGMENT, PICK_KIND_EDGE}, 2},
        {{PICK_KIND_FACE, PICK_KIND_FACE, PICK_KIND_EDGE}, 2},
        {{PICK_KIND_FACE, PICK_KIND_SEGMENT, PICK_KIND_FACE}, 1},
        {{PICK_KIND_EDGE, PICK_KIND_EDGE}, 0},
        {{PICK_KIND_FACE, PICK_KIND_FACE}, 0},
    };
    for (const Case& c : cases) {
        PickModel local;
        std::vector<PickEntity*> entities;
        int32_t id = 1;
        for (uint8_t kind : c.kinds) {
            PickEntity* e =
                local.Add(kind == PICK_KIND_SEGMENT ? ENT_LINE : ENT_SOLID, Segment(10, 10, 30, 10));
            e->kind = kind;
            if (kind != PICK_KIND_SEGMENT)
                e->ids = {id++};
            entities.push_back(e);
        }
        Selection own;
        Picker click{own};
        click.ClickPick(PixelX(20), PixelY(10), ClickSquare(PixelX(20), PixelY(10)), request, 1, false, "");
        ASSERT_EQ(own.Count(), 1) << c.chosen;
        EXPECT_EQ(own.Record(0).entity, entities[c.chosen]) << c.chosen;
        EXPECT_EQ(own.Record(0).kind, c.kinds[c.chosen]) << c.chosen;
    }
    EXPECT_EQ(chooser.asked, 0);
    pick_SetChooser(&chooser);
}

TEST_P(ClickPickTest, ACurveOffersItsSketchWhichStaysHiddenAfterCancel) {
    prefs.ambPopup = true;
    request.addSketches = 1;
    model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity sketch(ENT_SOLID, Segment(10, 10, 30, 10));
    sketch.SetSubType(237);
    sketch.Flags().hiddenState = 1;
    host.sketch = &sketch;

    chooser.answer = -1;
    Click(20, 10);
    EXPECT_EQ(chooser.lastCount, 2);
    EXPECT_EQ(sketch.Flags().hiddenState, 1);
    EXPECT_EQ(sel.Count(), 0);

    chooser.answer = 1;
    Click(20, 10);
    EXPECT_EQ(sketch.Flags().hiddenState, 1);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, &sketch);
    EXPECT_EQ(sel.Record(0).kind, PICK_KIND_FACE);
    sel.DeselectAll(false);
}

// A sketch still shown (no extrusion hides it yet) is hit for itself: the
// choice over it and a line on it leaves it shown, chosen or cancelled.
TEST_P(ClickPickTest, AShownSketchHitWithALineStaysShownAfterTheChoice) {
    prefs.ambPopup = true;
    model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity* sketch = model.Add(ENT_SOLID, Segment(10, 10, 30, 10));
    sketch->SetSubType(237);
    for (int answer : {-1, 0, 1}) {
        chooser.answer = answer;
        Click(20, 10);
        EXPECT_EQ(chooser.lastCount, 2) << answer;
        EXPECT_EQ(sketch->Flags().hiddenState, 0) << "the choice answered " << answer << " hid the sketch";
        sel.DeselectAll(false);
    }
}

TEST_P(ClickPickTest, VertexHitsToggleMarksInVertexMode) {
    request.pickVertices = 1;
    PickEntity* spline = model.Add(ENT_SPLINE, Segment(10, 10, 30, 10), {Pt3D(10, 10, 0), Pt3D(30, 10, 0)});
    spline->Flags().displayOptions |= 1;
    sel.SetVertexMode(true);
    Click(10, 10);
    ASSERT_EQ(spline->PointMarks().size(), 1u);
    EXPECT_EQ(spline->PointMarks()[0].index, 0);
    EXPECT_EQ(spline->Flags().selected, 0);  // marked, not selected as a whole
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(picker.TogglePointMarks(spline, 1, std::vector<int32_t>{0}.data(), false), false);
    EXPECT_TRUE(spline->PointMarks().empty());
    EXPECT_EQ(sel.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Candidates, ClickPickTest, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "FromIndex" : "FromModelList"; });

}  // namespace
}  // namespace torvex::test
