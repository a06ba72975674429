// The circle and arc tools in the running program (Qt offscreen), driven as
// a user drives them: the circle and arc palettes' items pressed, clicks at
// world points of a fixed view, typed values, Control held, Undo and Redo,
// Save As; the saved document read back and its circles compared.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_bar.h"
#include "modeling/tools/draw/circle_palette.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/circle_tools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winapp.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// The message boxes the tools show, by text.
class MessageSpy : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

// The cursor snaps onto a face of the given normal wherever it is.
class FaceSnap : public CurveSnap {
  public:
    explicit FaceSnap(const Pt3D& normal) : normal_(normal) {}
    void Track(int16_t h, int16_t v, int16_t button, uint8_t key) override {
        CurveSnap::Track(h, v, button, key);
        if (gSCData == nullptr)
            return;
        gSCData->snap.kind = SNAP_ON_FACE;
        gSCData->snap.normal = normal_;
    }

  private:
    Pt3D normal_;
};

class CircleTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        previous_ = message_PortInstalled() ? &message_Port() : nullptr;
        message_SetPort(&messages_);
        ASSERT_NE(circle_Palette(), nullptr);
        ASSERT_NE(arc_Palette(), nullptr);
        // Points land where the user clicks: no grid, alignment lines or
        // point snaps move them (curves snap through CurveSnap where asked).
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
    }
    void TearDown() override {
        message_SetPort(previous_);
        DrawingSessionTest::TearDown();
    }
    // The live circles of the model, in list order.
    static std::vector<CircleClass*> Circles() {
        std::vector<CircleClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
                entity->Type() == ENT_CIRCLE)
                out.push_back(dynamic_cast<CircleClass*>(entity));
        }
        return out;
    }
    // Each curve added to the model, updated, and offered to curve snaps.
    static void AddSnapped(CurveSnap& snap, std::initializer_list<CurveClass*> curves) {
        for (CurveClass* c : curves) {
            ASSERT_TRUE(ModelList->Append(c));
            c->Update();
            snap.Add(c);
        }
    }
    // A three-point circle whose first point, placed with Control held,
    // marks the line y = -1 (x from -8 to 8), then the second and the third
    // point: one circle drawn.
    void DrawMarkingTheLine(const Pt3D& second, const Pt3D& third) {
        const Pt3D a(-8, -1, 0), b(8, -1, 0);
        CurveSnap snap;
        ASSERT_NO_FATAL_FAILURE(AddSnapped(snap, {new LineClass(&a, &b)}));
        DrawingSession s = Session();
        s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_THREE)
            .Move({0, -1, 0})
            .ControlDown()
            .Click({0, -1, 0})
            .ControlUp();
        s.Click(second).Click(third).SaveAs();
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(Circles().size(), 1u);
    }
    // The bar texts of values, the rest empty.
    static EditBarTexts Texts(std::initializer_list<const char*> values) {
        EditBarTexts texts;
        size_t i = 0;
        for (const char* v : values)
            texts[i++] = v;
        return texts;
    }
    MessageSpy messages_;
    MessagePort* previous_ = nullptr;
};

void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(Pt3D_Distance(a, b), 0.0, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Center Point (0, 0)-(3, 4) and Opposite Point (0, 0)-(4, 0): one circle
// each, one command each; Undo takes the last away in the saved document,
// Redo gives it back.
TEST_F(CircleTools, TwoPointCirclesAreOneCommandEachThatUndoAndRedoTakeAndGiveBack) {
    struct Case {
        int16_t item;
        Pt3D a, b;
        uint8_t subType;
        Pt3D centre;
        double radius;
    };
    const Case cases[] = {
        {CIRCLE_ITEM_CENTER, {0, 0, 0}, {3, 4, 0}, CIRCLE_CENTER_POINT, {0, 0, 0}, 5.0},
        {CIRCLE_ITEM_OPPOSITE, {0, 0, 0}, {4, 0, 0}, CIRCLE_DIAMETER, {2, 0, 0}, 2.0},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        DrawingSession s = Session();
        s.Palette(CIRCLE_PALETTE_ID, c.item).Click(c.a).Click(c.b).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> rows = Saved();
        ASSERT_EQ(rows.size(), ++count);
        EXPECT_EQ(rows.back().type, ENT_CIRCLE);
        EXPECT_EQ(rows.back().subType, c.subType);
        EXPECT_EQ(rows.back().points, (std::vector<Pt3D>{c.a, c.b}));
        CircleClass* circle = Circles().back();
        ExpectNear(circle->GetCenter(), c.centre);
        EXPECT_NEAR(circle->GetRadius(), c.radius, 1e-9);
        ExpectNear(circle->GetNormal(), {0, 0, 1});
    }
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle", "Circle"}));
    EXPECT_TRUE(messages_.texts.empty());

    DrawingSession undo = Session();
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    ASSERT_EQ(Saved().size(), 1u);
    EXPECT_EQ(Saved()[0].subType, CIRCLE_CENTER_POINT);

    DrawingSession redo = Session();
    redo.Redo().SaveAs();
    ASSERT_TRUE(Run(redo));
    ASSERT_EQ(Saved().size(), 2u);
    EXPECT_EQ(Saved()[1].subType, CIRCLE_DIAMETER);
}

// A second point on the first makes no circle: the tool says so, opens no
// command, and the next Undo takes the circle before it.
TEST_F(CircleTools, ASecondPointOnTheFirstMakesNothingAndUndoTakesThePreviousCircle) {
    DrawingSession s = Session();
    s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER).Click({0, 0, 0}).Click({3, 4, 0});
    s.Click({5, 5, 0}).Wait(700).Click({5, 5, 0}).Do([this] {
        EXPECT_EQ(Circles().size(), 1u);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
        ASSERT_EQ(messages_.texts.size(), 1u);
        EXPECT_EQ(messages_.texts[0], IString_Text(CIRCLE_TEXT_CENTER_NONE));
    });
    s.Undo().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Saved().empty());
}

// Control held before the first point: each click drops a copy of the last
// circle, centred (Center Point) or started (Opposite Point) at the click,
// each its own command; Control after the first point starts nothing.
TEST_F(CircleTools, ControlStampsCopiesOfTheLastCircle) {
    const Pt3D at[3] = {{5, 5, 0}, {-2, 3, 0}, {8, -1, 0}};
    struct Case {
        int16_t item;
        Pt3D second;
    };
    size_t before = 0;
    for (const Case& c : {Case{CIRCLE_ITEM_CENTER, {1, 0, 0}}, Case{CIRCLE_ITEM_OPPOSITE, {0, 2, 0}}}) {
        SCOPED_TRACE(c.item);
        DrawingSession s = Session();
        s.Palette(CIRCLE_PALETTE_ID, c.item).Click({0, 0, 0}).Click(c.second);
        s.ControlDown().Click(at[0]).Click(at[1]).Click(at[2]).ControlUp().SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> rows = Saved();
        ASSERT_EQ(rows.size(), before + 4);
        for (size_t i = 0; i < 3; ++i) {
            const EntityRow& copy = rows[before + 1 + i];
            ASSERT_EQ(copy.points.size(), 2u);
            EXPECT_EQ(copy.points[0], at[i]);
            EXPECT_EQ(copy.points[1], at[i] + c.second) << "a copy of the first circle";
        }
        before = rows.size();
    }
    EXPECT_EQ(UndoNames().size(), 8u);
    for (size_t left = 7; left >= 5; --left) {
        DrawingSession undo = Session();
        undo.Undo().SaveAs();
        ASSERT_TRUE(Run(undo));
        EXPECT_EQ(Saved().size(), left);
    }

    DrawingSession late = Session();
    late.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER).Click({0, 10, 0}).ControlDown().Click({2, 10, 0});
    late.Click({4, 4, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(late));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].points, (std::vector<Pt3D>{{0, 10, 0}, {2, 10, 0}}));
}

// A face snapped at the first point gives the circle its plane; otherwise
// the work plane's.
TEST_F(CircleTools, ASnappedFaceGivesTheCircleItsPlane) {
    const Pt3D tilted(0, 0.6, 0.8);
    {
        FaceSnap face(tilted);
        DrawingSession s = Session();
        s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER).Click({0, 0, 0}).Click({3, 0, 0});
        ASSERT_TRUE(Run(s));
    }
    DrawingSession plain = Session();
    plain.Click({10, 0, 0}).Click({13, 0, 0});
    ASSERT_TRUE(Run(plain));
    ASSERT_EQ(Circles().size(), 2u);
    ExpectNear(Circles()[0]->GetNormal(), tilted);
    ExpectNear(Circles()[1]->GetNormal(), {0, 0, 1});
}

// The default radius: 10 mm in a millimetre document, 1 inch otherwise; the
// centre bar's typed diameter sets it; 2 typed with nothing attached makes a
// circle of radius 1 at the typed centre.
TEST_F(CircleTools, TheDefaultRadiusAndACircleTypedInTheCentreBar) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    circle_State().defaultRadius = 1.0;
    circle_InitDefaults();
    TXT_SetDisplayPrefsProvider({});
    EXPECT_NEAR(circle_State().defaultRadius, 0.393700787, 1e-9);
    circle_FillCenterBar(nullptr);
    EXPECT_NEAR(circle_State().shownDiameter, 2 * 0.393700787, 1e-9);

    // A typed centre with the diameter offered: the metric default circle.
    DrawingSession s = Session();
    s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER).Move({1, 1, 0}).Type(0, "1").SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Circles().size(), 1u);
    EXPECT_NEAR(Circles()[0]->GetRadius(), 0.393700787, 1e-9);
    ExpectNear(Circles()[0]->GetCenter(), {1, 0, 0});

    // "2" in the diameter: radius 1 at the typed centre, one command.
    EditBar_ReleaseEntity(false);
    ASSERT_EQ(circle_CenterBarApply(Texts({"4", "5", "0", "2"}), nullptr, 3, 0), 1);
    ASSERT_EQ(Circles().size(), 2u);
    EXPECT_NEAR(Circles()[1]->GetRadius(), 1.0, 1e-12);
    ExpectNear(Circles()[1]->GetCenter(), {4, 5, 0});
    EXPECT_EQ(circle_State().defaultRadius, 1.0);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle", "Circle"}));
}

// Typed values of an attached circle: a new centre for a subtype-2 circle
// keeps the direction of its point; an arc's start and sweep give its ends;
// each accepted edit is one command that undo takes back; a subtype-4 circle
// attaches no bar; values the bar applies on its own change nothing.
TEST_F(CircleTools, TypedValuesChangeTheAttachedCircleOneCommandEach) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    const Pt3D points[2] = {{0, 0, 0}, {0, 2, 0}};
    circle->AssignPts(points, 2);
    ASSERT_TRUE(ModelList->Append(circle));
    circle->Update();
    ASSERT_TRUE(circle_AttachToBar(circle));
    ASSERT_EQ(EditBar_GetEntity(false), circle);
    const size_t commands = UndoNames().size();
    EXPECT_EQ(circle_CenterBarApply(Texts({"5", "5", "0", "6"}), nullptr, 0, 1), 1) << "mode 1: nothing";
    EXPECT_EQ(UndoNames().size(), commands);
    ASSERT_EQ(circle_CenterBarApply(Texts({"5", "5", "0", "6"}), nullptr, 0, 0), 1);
    ExpectNear(circle->RefPts(0), {5, 5, 0});
    // The point keeps its direction, at the new radius.
    ExpectNear(circle->RefPts(1), {5, 8, 0});
    EXPECT_NEAR(circle->GetRadius(), 3.0, 1e-12);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    undo_GetCurrent()->PerformUndo(0);
    ExpectNear(circle->RefPts(0), {0, 0, 0});
    ExpectNear(circle->RefPts(1), {0, 2, 0});
    EXPECT_NEAR(circle->GetRadius(), 2.0, 1e-12);

    // Start 30, sweep 90 (arc centre bar, nothing attached): 30 to 120 degrees.
    EditBar_ReleaseEntity(false);
    ASSERT_EQ(arc_CenterBarApply(Texts({"1", "1", "0", "2", "30", "90"}), nullptr, 5, 0), 1);
    CircleClass* arc = Circles().back();
    ASSERT_NE(arc, circle);
    EXPECT_EQ(arc->Flags().subType, CIRCLE_ARC_ANGLES);
    auto polar = [](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return Pt3D(1 + 2 * std::cos(a), 1 + 2 * std::sin(a), 0);
    };
    Pt3D start, end;
    arc->GetEndPoints(&start, &end);
    ExpectNear(start, polar(30));
    ExpectNear(end, polar(120));
    EXPECT_NEAR(arc->GetSweepAngle(), 90.0, 1e-9);
    // The attached arc, changed: sweep 180 from 0.
    ASSERT_TRUE(circle_AttachToBar(arc));
    ASSERT_EQ(arc_CenterBarApply(Texts({"1", "1", "0", "2", "0", "180"}), nullptr, 5, 0), 1);
    arc->GetEndPoints(&start, &end);
    ExpectNear(start, polar(0));
    ExpectNear(end, polar(180));

    auto* tangent = new CircleClass();
    tangent->SetSubType(CIRCLE_ARC_THREE_POINTS);
    EXPECT_FALSE(circle_AttachToBar(tangent)) << "subtype 4 has no bar";
    delete tangent;
}

// A zero diameter is refused with a beep, in the centre bar and in the
// diameter bar (which kept any value before); the default radius stays.
TEST_F(CircleTools, AZeroDiameterIsRefusedWithABeep) {
    circle_State().defaultRadius = 1.5;
    const unsigned long beeps = qwin_BeepCount();
    EditBar_ReleaseEntity(false);
    EXPECT_EQ(circle_CenterBarApply(Texts({"0", "0", "0", "0"}), nullptr, 3, 0), 0);
    EXPECT_EQ(circle_DiameterBarApply(Texts({"1e-7"}), nullptr, 0, 0), 0);
    EXPECT_EQ(qwin_BeepCount(), beeps + 2);
    EXPECT_EQ(circle_State().defaultRadius, 1.5);
    EXPECT_TRUE(Circles().empty());
    // A diameter without a circle or curves to touch only sets the radius.
    EXPECT_EQ(circle_DiameterBarApply(Texts({"5"}), nullptr, 0, 0), 0);
    EXPECT_EQ(circle_State().defaultRadius, 2.5);
    EXPECT_EQ(qwin_BeepCount(), beeps + 3);
}

// Three points: the 3-Point circle through them, the 3-Point arc from the
// first through the second to the third, the centre arc from its centre and
// start to its end, one command each; a third point on the second makes
// nothing and says so.
TEST_F(CircleTools, ThreePointCirclesAndArcs) {
    DrawingSession s = Session();
    s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_THREE).Click({0, 0, 0}).Click({2, 0, 0}).Click({1, 1, 0});
    s.Click({10, 0, 0}).Click({12, 0, 0}).Wait(700).Click({12, 0, 0});
    s.Palette(ARC_PALETTE_ID, ARC_ITEM_THREE).Click({0, 5, 0}).Click({1, 6, 0}).Click({2, 5, 0});
    s.Palette(ARC_PALETTE_ID, ARC_ITEM_CENTER).Click({0, 10, 0}).Click({2, 10, 0}).Click({0, 12, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subType, CIRCLE_THREE_POINTS);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(rows[1].subType, CIRCLE_ARC_THREE_POINTS_2);
    EXPECT_EQ(rows[2].subType, CIRCLE_ARC_ANGLES);
    const std::vector<CircleClass*> circles = Circles();
    ExpectNear(circles[0]->GetCenter(), {1, 0, 0});
    EXPECT_NEAR(circles[0]->GetRadius(), 1.0, 1e-9);
    EXPECT_TRUE(circles[0]->IsFull());
    ExpectNear(circles[1]->GetCenter(), {1, 5, 0});
    EXPECT_NEAR(std::fabs(circles[1]->GetSweepAngle()), 180.0, 1e-9);
    Pt3D start, end;
    circles[1]->GetEndPoints(&start, &end);
    ExpectNear(start, {0, 5, 0});
    ExpectNear(end, {2, 5, 0});
    ExpectNear(circles[2]->GetCenter(), {0, 10, 0});
    EXPECT_NEAR(circles[2]->GetSweepAngle(), 90.0, 1e-9);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Circle", "Circle", "Circle"}));
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], IString_Text(CIRCLE_TEXT_THREE_NONE));
}

// A centre arc swung across the line through its centre and start keeps its
// normal: it grows past 180 degrees instead of flipping over.
TEST_F(CircleTools, ACentreArcSwungAcrossKeepsItsNormal) {
    DrawingSession s = Session();
    s.Palette(ARC_PALETTE_ID, ARC_ITEM_CENTER).Click({0, 0, 0}).Click({2, 0, 0});
    s.Move({1, 1, 0}).Move({0, 2, 0}).Move({-2, 1, 0}).Move({-2, -1, 0}).Click({0, -2, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Circles().size(), 1u);
    CircleClass* arc = Circles()[0];
    ExpectNear(arc->GetNormal(), {0, 0, 1});
    EXPECT_NEAR(arc->GetSweepAngle(), 270.0, 1e-9);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
}

// Control held while the first point is placed on a line marks the line:
// the circle through the other two points touches it.
TEST_F(CircleTools, AMarkedLineMakesTheCircleTangentToIt) {
    ASSERT_NO_FATAL_FAILURE(DrawMarkingTheLine({3, 2, 0}, {-3, 2, 0}));
    CircleClass* circle = Circles()[0];
    // Through (3, 2) and (-3, 2) touching y = -1: centre (0, 2), radius 3.
    EXPECT_NEAR(circle->GetCenter().y + 1.0, circle->GetRadius(), 1e-9) << "its distance to the line";
    ExpectNear(circle->GetCenter(), {0, 2, 0}, 1e-6);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
}

// Marks beyond the third are ignored; a first point starts the marks again.
TEST_F(CircleTools, OnlyThreeCurvesAreMarked) {
    LineClass* lines[4];
    for (int i = 0; i < 4; ++i) {
        const Pt3D a(0, i, 0), b(1, i, 0);
        lines[i] = new LineClass(&a, &b);
        ASSERT_TRUE(ModelList->Append(lines[i]));
    }
    CircleToolState& state = circle_State();
    state.tangentMark = 1;
    for (int n = 1; n <= 4; ++n) {
        gSCData->snapCurve = lines[n - 1];
        circle_PointPrompt(n, 1);
    }
    EXPECT_EQ(state.tangentCurves[0], lines[0]);
    EXPECT_EQ(state.tangentCurves[1], lines[1]);
    EXPECT_EQ(state.tangentCurves[2], lines[2]);
    gSCData->snapCurve = lines[3];
    circle_PointPrompt(1, 1);
    EXPECT_EQ(state.tangentCurves[0], lines[3]);
    EXPECT_EQ(state.tangentCurves[1], nullptr);
    state.tangentMark = 0;
    gSCData->snapCurve = nullptr;
}

// Tangent Point on two circles: candidates of the default radius touching
// both; Control pressed and let go three times shows candidate 2, 1, 2; the
// next pair commits the shown one (one command) and Undo then takes that
// one, not the new preview; a pair without candidates says so.
TEST_F(CircleTools, TangentPointCandidatesCycleAndTheShownOneIsCommitted) {
    auto* left = new CircleClass(Pt3D(0, 0, 0), 2);
    auto* right = new CircleClass(Pt3D(5, 0, 0), 2);
    CurveSnap snap;
    ASSERT_NO_FATAL_FAILURE(AddSnapped(snap, {left, right}));
    circle_State().defaultRadius = 1.0;
    auto shown = [] {
        const CircleToolState& state = circle_State();
        return state.shown >= 1 && static_cast<size_t>(state.shown) <= state.solutions.size()
                   ? state.solutions[static_cast<size_t>(state.shown) - 1]
                   : nullptr;
    };
    std::vector<int32_t> seen;
    DrawingSession s = Session();
    s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_TANGENT).Click({0, 2, 0}).Click({5, 2, 0});
    s.Do([&] {
        ASSERT_EQ(circle_State().solutions.size(), 2u);
        EXPECT_EQ(circle_State().shown, 1);
        for (CircleClass* c : circle_State().solutions) {
            EXPECT_NEAR(c->GetRadius(), 1.0, 1e-9);
            EXPECT_NEAR(Pt3D_Distance(c->GetCenter(), left->GetCenter()), 3.0, 1e-9);
            EXPECT_NEAR(Pt3D_Distance(c->GetCenter(), right->GetCenter()), 3.0, 1e-9);
        }
        EXPECT_EQ(Circles().size(), 3u) << "the shown candidate is previewed in the model";
    });
    for (int i = 0; i < 3; ++i)
        s.ControlDown().ControlUp().Do([&] { seen.push_back(circle_State().shown); });
    CircleClass* committed = nullptr;
    s.Do([&] { committed = shown(); });
    // The next pair: the shown candidate is committed.
    s.Click({0, -2, 0}).Click({5, -2, 0}).Do([&] {
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
        EXPECT_EQ(Circles().size(), 4u) << "two curves, the committed circle, the new preview";
    });
    s.Undo().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 2}));
    ASSERT_NE(committed, nullptr);
    const std::vector<EntityRow> rows = Saved();
    // The two curves and the new preview (saved as the model holds it).
    ASSERT_EQ(rows.size(), 3u);
    for (CircleClass* c : Circles())
        EXPECT_NE(c, committed) << "undo took the committed circle";
    EXPECT_TRUE(messages_.texts.empty());

    // Radius 0.1 touches nothing here: the message, nothing previewed.
    circle_State().defaultRadius = 0.1;
    DrawingSession none = Session();
    none.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_TANGENT).Click({0, 2, 0}).Click({5, 2, 0}).Do([this] {
        ASSERT_EQ(messages_.texts.size(), 1u);
        EXPECT_EQ(messages_.texts[0], IString_Text(CIRCLE_TEXT_NO_CANDIDATE));
        EXPECT_TRUE(circle_State().solutions.empty());
        // The candidate shown when the tool was chosen again stays committed.
        EXPECT_EQ(Circles().size(), 3u);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
    });
    ASSERT_TRUE(Run(none));
}

// A typed diameter before the pair sets the candidates' radius; with a
// candidate shown it replaces it by one of the new diameter, one command.
TEST_F(CircleTools, ATypedDiameterSetsTheTangentRadius) {
    auto* left = new CircleClass(Pt3D(0, 0, 0), 2);
    auto* right = new CircleClass(Pt3D(5, 0, 0), 2);
    CurveSnap snap;
    ASSERT_NO_FATAL_FAILURE(AddSnapped(snap, {left, right}));
    DrawingSession s = Session();
    s.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_TANGENT).Move({2, 2, 0}).Type(0, "4");
    s.Click({0, 2, 0}).Click({5, 2, 0}).Do([] {
        ASSERT_FALSE(circle_State().solutions.empty());
        for (CircleClass* c : circle_State().solutions)
            EXPECT_NEAR(c->GetRadius(), 2.0, 1e-9);
    });
    s.Type(0, "6").Do([this] {
        EXPECT_EQ(circle_State().shown, 0) << "the replaced candidate left the list";
        EXPECT_EQ(Circles().size(), 3u);
        EXPECT_NEAR(Circles().back()->GetRadius(), 3.0, 1e-9);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
    });
    s.Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Saved().size(), 3u);
}

// Tangent Point arcs leave their start along the direction to the second
// point: (0, 0) along +X to (2, 2) is the quarter of the circle of radius 2
// about (0, 2).
TEST_F(CircleTools, ATangentArcLeavesItsStartAlongTheGivenDirection) {
    DrawingSession s = Session();
    s.Palette(ARC_PALETTE_ID, ARC_ITEM_TANGENT).Click({0, 0, 0}).Click({1, 0, 0}).Click({2, 2, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, CIRCLE_ARC_TANGENT);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}, {2, 2, 0}}));
    CircleClass* arc = Circles()[0];
    ExpectNear(arc->GetCenter(), {0, 2, 0});
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    EXPECT_NEAR(arc->GetSweepAngle(), 90.0, 1e-9);
}

// A marked line that no circle through the other two points can touch (they
// lie on both sides of it): the plain circle through the three points.
TEST_F(CircleTools, AMarkedLineWithoutATangentCircleGivesThePlainCircle) {
    ASSERT_NO_FATAL_FAILURE(DrawMarkingTheLine({3, 2, 0}, {-2, -4, 0}));
    CircleClass* circle = Circles()[0];
    for (const Pt3D& p : {Pt3D(0, -1, 0), Pt3D(3, 2, 0), Pt3D(-2, -4, 0)})
        EXPECT_NEAR(Pt3D_Distance(p, circle->GetCenter()), circle->GetRadius(), 1e-9);
}

// A circle the select tool picks alone shows in its bar: a typed centre
// moves it in one command.
TEST_F(CircleTools, ACircleSelectedAloneShowsInTheBarForTypedValues) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    const Pt3D points[2] = {{0, 0, 0}, {2, 0, 0}};
    circle->AssignPts(points, 2);
    ASSERT_TRUE(ModelList->Append(circle));
    circle->Update();
    ASSERT_EQ(globals->CurrentTool, APP_TOOL_SELECT);
    DrawingSession s = Session();
    s.Click({0, 2, 0}).Move({5, 5, 0}).Do([circle] {
        EXPECT_NE(circle->Flags().selected, 0);
        EXPECT_EQ(EditBar_GetEntity(false), circle);
        EXPECT_NEAR(editbar_Get()->StoredValue(3), 4.0, 1e-9) << "the bar shows its diameter";
    });
    s.Type(0, "1").SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{1, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Circle"});
}

// Three points typed while the 3-Point arc tool runs make a full circle;
// collinear ones are refused with a beep.
TEST_F(CircleTools, ThreeTypedPointsMakeAFullCircle) {
    DrawingSession s = Session();
    s.Palette(ARC_PALETTE_ID, ARC_ITEM_THREE).Move({1, 1, 0}).Do([this] {
        EditBar_ReleaseEntity(false);
        const unsigned long beeps = qwin_BeepCount();
        EXPECT_EQ(
            circle_ThreePointBarApply(Texts({"0", "0", "0", "1", "0", "0", "2", "0", "0"}), nullptr, 0, 0),
            0);
        EXPECT_EQ(qwin_BeepCount(), beeps + 1);
        ASSERT_EQ(
            circle_ThreePointBarApply(Texts({"0", "0", "0", "2", "0", "0", "1", "1", "0"}), nullptr, 0, 0),
            1);
        ASSERT_EQ(Circles().size(), 1u);
        EXPECT_EQ(Circles()[0]->Flags().subType, CIRCLE_THREE_POINTS);
        EXPECT_TRUE(Circles()[0]->IsFull());
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
