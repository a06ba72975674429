// The point-placed spline tools in the running program (Qt offscreen), driven
// as a user drives them: the "Spline:" palette's items pressed, clicks at
// world points of a fixed view, the secondary button ending the point list,
// typed coordinates, Undo; the saved document read back and its splines
// compared.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/editbar/editbar.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splines/spline_helix.h"
#include "modeling/tools/splines/spline_palette.h"
#include "modeling/tools/splines/spline_place.h"
#include "modeling/tools/splines/spline_state.h"
#include "platform/win/winapp.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class SplineTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(spline_Palette(), nullptr);
    }
    // The live splines of the model, in list order.
    static std::vector<BSplClass*> Splines() {
        std::vector<BSplClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            auto* spline = dynamic_cast<BSplClass*>(e->GetEntity());
            if (spline != nullptr && spline->Flags().DeleteState() == ENT_LIVE)
                out.push_back(spline);
        }
        return out;
    }
};

// Typed coordinates committed as Enter commits them.
void TypePoint(const Pt3D& p) {
    EditBar* bar = editbar_Get();
    ASSERT_NE(bar, nullptr);
    SetWindowText(bar->EditWindow(0), std::to_string(p.x).c_str());
    SetWindowText(bar->EditWindow(1), std::to_string(p.y).c_str());
    SetWindowText(bar->EditWindow(2), std::to_string(p.z).c_str());
    bar->Commit(0);
}

std::vector<Pt3D> Head(const std::vector<Pt3D>& points, size_t n) {
    return {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(std::min(n, points.size()))};
}

const std::vector<Pt3D> kZigZag = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};

// Five clicked points make one through spline (subtype 1) with those points:
// one command for its creation at the second point and one per further
// point; four Undos leave nothing.
TEST_F(SplineTools, ABSplineRunsThroughItsPointsAndUndoesOnePointAtATime) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : kZigZag)
        s.Click(p);
    s.Move({6, 6, 0}).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_BSPL);
    EXPECT_EQ(rows[0].subType, BSPL_THROUGH_POINTS);
    ASSERT_EQ(rows[0].points.size(), 7u) << "five points and two slope points";
    EXPECT_EQ(Head(rows[0].points, 5), kZigZag);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{"New Spline", "Spline Point", "Spline Point", "Spline Point"}));
    // The curve passes its points.
    ASSERT_EQ(Splines().size(), 1u);
    for (const Pt3D& p : kZigZag) {
        Pt3D foot;
        Splines()[0]->ClosestPoint(0, p, &foot, nullptr, nullptr);
        EXPECT_LT(Pt3D_Distance(foot, p), 1e-9);
    }

    DrawingSession undo = Session();
    undo.Undo().Do([this] {
        ASSERT_EQ(Splines().size(), 1u);
        EXPECT_EQ(Splines()[0]->PointCount(), 4);
    });
    undo.Undo().Undo().Do([this] {
        ASSERT_EQ(Splines().size(), 1u);
        EXPECT_EQ(Splines()[0]->PointCount(), 2);
    });
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    EXPECT_TRUE(Saved().empty());
}

// However the point list ends, the first Undo after it takes back the last
// point and the next one the point before it.
TEST_F(SplineTools, TheFirstUndoAfterTheListEndsTakesBackTheLastPoint) {
    enum class End { Secondary, Escape };
    for (End end : {End::Secondary, End::Escape}) {
        SCOPED_TRACE(end == End::Secondary ? "secondary button" : "Escape");
        const size_t before = Splines().size();
        DrawingSession s = Session();
        s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
        for (const Pt3D& p : Head(kZigZag, 4))
            s.Click(p);
        if (end == End::Secondary)
            s.SecondaryClick({9, 9, 0});
        else
            s.Move({9, 9, 0}).Escape();
        s.Undo().Do([this, before] {
            ASSERT_EQ(Splines().size(), before + 1);
            EXPECT_EQ(Splines().back()->PointCount(), 3);
        });
        s.Undo().Do([this, before] {
            ASSERT_EQ(Splines().size(), before + 1);
            EXPECT_EQ(Splines().back()->PointCount(), 2);
        });
        s.Escape();
        ASSERT_TRUE(Run(s));
    }
}

// The last point snapped onto the first closes the spline: both slopes set,
// the same tangent at the start and the end.
TEST_F(SplineTools, ALastPointOnTheFirstClosesTheSplineWithOneTangent) {
    const std::vector<Pt3D> ring = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}};
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : ring)
        s.Click(p);
    s.SecondaryClick({8, 8, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Splines().size(), 1u);
    BSplClass* spline = Splines()[0];
    EXPECT_EQ(spline->SlopeStatus(0), 1);
    EXPECT_EQ(spline->SlopeStatus(1), 1);
    Pt3D a, ta, b, tb;
    ASSERT_EQ(spline->Evaluate(2, 0.0, &a, &ta), 1);
    ASSERT_EQ(spline->Evaluate(2, 1.0, &b, &tb), 1);
    EXPECT_LT(Pt3D_Distance(a, b), 1e-9);
    ASSERT_TRUE(ta.Normalize());
    ASSERT_TRUE(tb.Normalize());
    EXPECT_LT(Pt3D_Distance(ta, tb), 1e-9);
    // Read back, the slope points still give one tangent.
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].points.size(), 7u);
    const Pt3D start = rows[0].points[5] - rows[0].points[0];
    const Pt3D end = rows[0].points[6] - rows[0].points[4];
    EXPECT_LT(Pt3D_Distance(start, end), 1e-9);
    EXPECT_GT(start.Length(), 1e-3);
}

// Vector: three clicks give the control points (p0, p1, p1, p2); a fourth
// gives the four clicked points. Two clicks make nothing.
TEST_F(SplineTools, VectorDoublesTheMiddleOfThreePointsAndTakesFourAsThey) {
    const Pt3D p[4] = {{0, 0, 0}, {2, 3, 0}, {5, 3, 0}, {7, 0, 0}};
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_VECTOR).Click(p[0]).Click(p[1]);
    s.Do([this] { EXPECT_TRUE(Splines().empty()); });
    s.Click(p[2]).Do([this, &p] {
        ASSERT_EQ(Splines().size(), 1u);
        const BSplClass* v = Splines()[0];
        ASSERT_EQ(v->AllocatedPts(), 4);
        EXPECT_EQ(v->RefPts(0), p[0]);
        EXPECT_EQ(v->RefPts(1), p[1]);
        EXPECT_EQ(v->RefPts(2), p[1]);
        EXPECT_EQ(v->RefPts(3), p[2]);
    });
    s.Click(p[3]).SecondaryClick({9, 9, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, BSPL_CONTROL_POINTS);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{p[0], p[1], p[2], p[3]}));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"New Spline", "Spline Point"}));
}

// Bezier shows and records its spline from the second point although its
// input asks for four; the secondary button after two or three points keeps
// it: anchors then one handle each.
TEST_F(SplineTools, ABezierSplineIsKeptFromItsSecondPoint) {
    for (int clicks : {2, 3}) {
        SCOPED_TRACE(std::to_string(clicks) + " points");
        const size_t before = Splines().size();
        DrawingSession s = Session();
        s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BEZIER);
        std::vector<Pt3D> anchors;
        for (int i = 0; i < clicks; ++i) {
            anchors.push_back(Pt3D(2.0 * i, (i % 2) * 2.0, 0) + Pt3D(0, 10.0 * clicks, 0));
            s.Click(anchors.back());
        }
        s.SecondaryClick({-20, -20, 0}).SaveAs();
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(Splines().size(), before + 1);
        const std::vector<EntityRow> rows = Saved();
        ASSERT_EQ(rows.size(), before + 1);
        const EntityRow& row = rows.back();
        EXPECT_EQ(row.subType, BSPL_HANDLES);
        ASSERT_EQ(row.points.size(), 2u * clicks);
        EXPECT_EQ(Head(row.points, anchors.size()), anchors);
        for (int i = 0; i < clicks; ++i)
            EXPECT_GT(Pt3D_Distance(row.points[clicks + i], anchors[i]), 1e-3) << "handle " << i;
    }
}

// Typed right after a click the coordinates move that point; typed again
// they add points; a typed point on the last one is refused with a beep.
TEST_F(SplineTools, TypedCoordinatesMoveTheClickedPointThenAddPoints) {
    const unsigned long beeps = qwin_BeepCount();
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE).Click({0, 0, 0}).Click({1, 1, 0});
    s.Do([] { TypePoint({1, 2, 0}); });
    s.Do([] { TypePoint({3, 0, 0}); });
    s.Do([] { TypePoint({3, 0, 0}); });
    s.Do([] { TypePoint({4, 1, 0.5}); });
    s.SecondaryClick({9, 9, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Head(rows[0].points, 4), (std::vector<Pt3D>{{0, 0, 0}, {1, 2, 0}, {3, 0, 0}, {4, 1, 0.5}}));
    EXPECT_EQ(rows[0].points.size(), 6u);
    EXPECT_EQ(qwin_BeepCount(), beeps + 1);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{"New Spline", "Spline Point", "Spline Point", "Spline Point"}));
}

// Typed points fill the input up to its 200 points; one more is refused
// with a beep and nothing is written beyond the maximum.
TEST_F(SplineTools, ATypedPointBeyondTwoHundredIsRefused) {
    unsigned long beeps = 0;
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    s.Do([&beeps] {
        for (int i = 0; i < SPLINE_MAX_POINTS; ++i)
            TypePoint({0.1 * i, std::sin(0.1 * i), 0});
        beeps = qwin_BeepCount();
        TypePoint({100, 100, 0});
        EXPECT_EQ(qwin_BeepCount(), beeps + 1);
        ASSERT_NE(spline_State().activeInput, nullptr);
        EXPECT_EQ(spline_State().activeInput->NumPts, SPLINE_MAX_POINTS);
    });
    s.SecondaryClick({90, 90, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].points.size(), static_cast<size_t>(SPLINE_MAX_POINTS) + 2);
    EXPECT_EQ(rows[0].points[SPLINE_MAX_POINTS - 1], Pt3D(0.1 * 199, std::sin(0.1 * 199), 0));
}

// A repeated click makes no point and no command.
TEST_F(SplineTools, ARepeatedClickAddsNothing) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE).Click({0, 0, 0}).Click({2, 1, 0});
    // Long enough after the first click for the window layer to see no double click.
    s.Wait(1500).Click({2, 1, 0}).Click({4, 0, 0}).SecondaryClick({9, 9, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Head(rows[0].points, 3), (std::vector<Pt3D>{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}));
    EXPECT_EQ(rows[0].points.size(), 5u);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"New Spline", "Spline Point"}));
}

// The palette hangs under the Tools palette's Spline button with its ten
// buttons; the Helix values start at 0.1, 0.25 and 1 inch, and at 2, 10 and
// 20 mm in millimetre and centimetre documents.
TEST_F(SplineTools, ThePaletteHasTenButtonsAndMetricHelixValues) {
    PopUpClass* palette = spline_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetNumItems(), SPLINE_ITEM_COUNT);
    EXPECT_EQ(palette->GetParentId(), POPUP_ID_MAIN_TOOLS);
    struct Case {
        int16_t unit;
        double pitch, diameter, length;
    };
    const double mm = 1.0 / 25.4;
    for (const Case& c : {Case{1, 0.1, 0.25, 1.0}, Case{DRAWTOOL_UNIT_MM, 2 * mm, 10 * mm, 20 * mm},
                          Case{DRAWTOOL_UNIT_CM, 2 * mm, 10 * mm, 20 * mm}}) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        spline_ResetState();
        spline_MetricHelixDefaults(c.unit);
        EXPECT_NEAR(spline_State().helixPitch, c.pitch, 1e-9);
        EXPECT_NEAR(spline_State().helixDiameter, c.diameter, 1e-9);
        EXPECT_NEAR(spline_State().helixLength, c.length, 1e-9);
    }
}

// The live helices of the model, in list order.
std::vector<ACurveClass*> Helices() {
    std::vector<ACurveClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        auto* curve = dynamic_cast<ACurveClass*>(e->GetEntity());
        if (curve != nullptr && curve->Flags().DeleteState() == ENT_LIVE &&
            curve->IsSubType(ACURVE_HELIX) != 0)
            out.push_back(curve);
    }
    return out;
}

EditBarTexts HelixTexts(const std::string& pitch, const std::string& diameter, const std::string& length,
                        const std::string& taper) {
    EditBarTexts texts;
    texts[0] = pitch;
    texts[1] = diameter;
    texts[2] = length;
    texts[3] = taper;
    return texts;
}

// A helix on two clicked axis points: subtype 10 with the axis and its start
// point at half the diameter, the state's pitch and diameter, as long as its
// axis. Control held makes it left-handed, the next one, Control up, is
// right-handed again. Saved and read back with its points.
TEST_F(SplineTools, AHelixLiesOnItsAxisAndControlMakesItLeftHanded) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_HELIX)
        .ControlDown()
        .Click({0, 0, 0})
        .Click({0, 4, 0})
        .ControlUp();
    s.Click({10, 0, 0}).Click({10, 3, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<ACurveClass*> helices = Helices();
    ASSERT_EQ(helices.size(), 2u);
    EXPECT_EQ(helices[0]->Data().s1, 0) << "Control held: left-handed";
    EXPECT_EQ(helices[1]->Data().s1, 1);
    for (ACurveClass* h : helices) {
        EXPECT_NEAR(h->Data().r[0], 0.1, 1e-12);
        EXPECT_NEAR(h->Data().r[1], 0.25, 1e-12);
        EXPECT_NEAR(h->Data().r[3], Pt3D_Distance(h->RefPts(0), h->RefPts(1)), 1e-9);
        const Pt3D radial = h->RefPts(2) - h->RefPts(0);
        EXPECT_NEAR(radial.Length(), 0.125, 1e-9);
        EXPECT_NEAR(radial * (h->RefPts(1) - h->RefPts(0)), 0.0, 1e-9);
    }
    EXPECT_NEAR(spline_State().helixLength, 3.0, 1e-9) << "the length follows the last axis";
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, ENT_ACURVE);
    EXPECT_EQ(rows[0].subType, ACURVE_HELIX);
    EXPECT_EQ(Head(rows[1].points, 2), (std::vector<Pt3D>{{10, 0, 0}, {10, 3, 0}}));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"New Helix", "New Helix"}));
}

// Typed values change the helix attached to the bar as one undo command;
// Undo gives its values back. A flat spiral (length 0) whose diameter is not
// above twice its pitch gets three times the pitch; values with no pitch,
// no diameter or a taper of 90 degrees are ignored.
TEST_F(SplineTools, TypedHelixValuesAreOneUndoStep) {
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_HELIX).Click({0, 0, 0}).Click({0, 2, 0});
    s.Do([] { spline_HelixBarApply(HelixTexts("0.2", "1", "2", "0"), nullptr, 0, 0); });
    s.Do([this] {
        ASSERT_EQ(Helices().size(), 1u);
        EXPECT_NEAR(Helices()[0]->Data().r[0], 0.2, 1e-12);
        EXPECT_NEAR(Helices()[0]->Data().r[1], 1.0, 1e-12);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{"New Helix", "Helix Values"}));
    });
    s.Undo().Do([this] {
        ASSERT_EQ(Helices().size(), 1u);
        EXPECT_NEAR(Helices()[0]->Data().r[0], 0.1, 1e-12);
        EXPECT_NEAR(Helices()[0]->Data().r[1], 0.25, 1e-12);
    });
    ASSERT_TRUE(Run(s));

    struct Case {
        const char* pitch;
        const char* diameter;
        const char* length;
        const char* taper;
        double pitchAfter, diameterAfter;
    };
    for (const Case& c : {Case{"0.5", "0.8", "0", "0", 0.5, 1.5}, Case{"0.5", "1.2", "0", "0", 0.5, 1.2},
                          Case{"0", "1", "1", "0", 0.3, 0.4}, Case{"0.3", "-1", "1", "0", 0.3, 0.4},
                          Case{"0.3", "1", "1", "90", 0.3, 0.4}}) {
        SCOPED_TRACE(std::string(c.pitch) + " " + c.diameter + " " + c.length + " " + c.taper);
        spline_State().helixPitch = 0.3;
        spline_State().helixDiameter = 0.4;
        spline_HelixBarApply(HelixTexts(c.pitch, c.diameter, c.length, c.taper), nullptr, 0, 1);
        EXPECT_NEAR(spline_State().helixPitch, c.pitchAfter, 1e-12);
        EXPECT_NEAR(spline_State().helixDiameter, c.diameterAfter, 1e-12);
    }
}

}  // namespace
}  // namespace torvex::test
