// The curve-utilities palette's tools in the running program (Qt offscreen),
// driven as a user drives them: the palette's item pressed, curves picked by
// clicks and boxes, points clicked, values typed into the edit bar, Control
// held, Undo, Save As; the saved document read back and the model's curves
// measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/curves/curvetool_offset.h"
#include "modeling/tools/curves/curvetool_palette.h"
#include "modeling/tools/curves/curvetool_project.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/curves/curvetool_sweep.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

class QuietMessages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

// Keeps the status texts shown and passes them on to the program's status line.
class StatusSpy : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        if (text != nullptr && text[0] != 0)
            shown.emplace_back(text);
        if (next != nullptr)
            next->ui_ShowStatus(kind, level, text);
    }
    bool Saw(uint32_t id) const {
        return std::find(shown.begin(), shown.end(), IString_Text(id)) != shown.end();
    }
    StatusPort* next = nullptr;
    std::vector<std::string> shown;
};

class CurveTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The data-entry bar of the start-up, which holds Offset Curve's method
        // buttons and Project Curve's plane choice.
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        status_.next = status_PortInstalled() ? &status_Port() : nullptr;
        status_SetPort(&status_);
        beep_SetPort(&beep_);
        message_SetPort(&messages_);
        crvutil_ResetState();
        LastOffsetSelect = 0;
        projectOption = 4.0;
        PopUpClass* palette = nullptr;
        ASSERT_TRUE(popup_FindById(CRVUTIL_PALETTE_ID, &palette));
    }
    void TearDown() override {
        message_SetPort(nullptr);
        beep_SetPort(nullptr);
        status_SetPort(status_.next);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // A fresh model: every entity gone, no history, nothing selected.
    void Fresh() {
        undo_GetCurrent()->Clear();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().SetDeleteState(ENT_DELETED);
        selection_Port().DeselectAll(true);
        beep_.beeps = 0;
        status_.shown.clear();
        crvutil_ResetState();
    }
    static EntData* Add(EntData* e) {
        EXPECT_TRUE(ModelList->Append(e));
        e->Update();
        return e;
    }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        return static_cast<LineClass*>(Add(new LineClass(&a, &b)));
    }
    static CircleClass* AddArc(const Pt3D& centre, double radius, double from, double to,
                               const Pt3D& normal = {0, 0, 1}) {
        CircleArcRecord record;
        record.center = centre;
        record.radius = radius;
        record.startAngle = from;
        record.endAngle = to;
        record.normal = normal;
        if (std::abs(normal.z) < 0.999) {
            Pt3D x = Pt3D(0, 0, 1) ^ normal;
            x.Normalize();
            record.xAxis = x;
        }
        return static_cast<CircleClass*>(Add(new CircleClass(record)));
    }
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().DeleteState() == ENT_LIVE &&
                (type == 0 || e->GetEntity()->Type() == type))
                out.push_back(e->GetEntity());
        return out;
    }
    static Pt3D At(EntData* e, double t) {
        Pt3D p;
        curve_Cast(e)->Evaluate(1, t, &p, nullptr);
        return p;
    }
    // The saved rows of a type.
    std::vector<EntityRow> SavedOf(int32_t type) const {
        std::vector<EntityRow> out;
        for (const EntityRow& row : Saved())
            if (row.type == type)
                out.push_back(row);
        return out;
    }
    // The largest distance from samples of the curve to the nearest of the others.
    static double FarthestFrom(EntData* curve, const std::vector<EntData*>& others) {
        double worst = 0.0;
        for (int i = 0; i <= 20; ++i) {
            const Pt3D p = At(curve, i / 20.0);
            worst = std::max(worst, crvutil_Nearest(others, p, nullptr));
        }
        return worst;
    }
    static void ExpectPoint(const Pt3D& got, const Pt3D& want, double tolerance = 1e-9) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }
    bool Shown(uint32_t id) const { return status_.Saw(id); }

    CountingBeep beep_;
    QuietMessages messages_;
    StatusSpy status_;
};

// Offset at a distance: the line (0, 0)-(10, 0), distance 1, side point (5, 3)
// gives the line (0, 1)-(10, 1), selected, in one "Offset Curve" step; Undo
// takes it away again.
TEST_F(CurveTools, OffsetOfALineLiesAtTheDistanceTowardsTheSidePoint) {
    LineClass* source = AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Click({5, 0, 0}).Click({5, 3, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[1].points[0], {0, 1, 0});
    ExpectPoint(lines[1].points[1], {10, 1, 0});
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
    const std::vector<EntData*> live = Live(ENT_LINE);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NE(live[1]->Flags().IsSelected(), 0);
    EXPECT_EQ(curve_Cast(live[1])->EdgeId(), 0);

    DrawingSession u = Session();
    u.Undo().SaveAs();
    ASSERT_TRUE(Run(u));
    EXPECT_EQ(SavedOf(ENT_LINE).size(), 1u);
    EXPECT_EQ(Live(ENT_LINE), std::vector<EntData*>{source});
}

// An open chain of three lines picked with a box is offset as one chain in one
// step: outside its convex corners the gaps close with arcs of radius d about
// the corners, or, with Control held, by extending the lines (status 2040);
// inside, the offset stays on the inside. Whichever side the kernel offsets
// to first, only the curves on the side point's side remain.
TEST_F(CurveTools, AChainIsOffsetAsOneWithItsCornersClosed) {
    struct Case {
        const char* name;
        Pt3D side;
        bool control;
        int lines;
        int arcs;
    };
    const Case cases[] = {
        {"outside, arcs", {5, -3, 0}, false, 3, 2},
        {"outside, extended", {5, -3, 0}, true, 3, 0},
        {"inside", {5, 5, 0}, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::vector<EntData*> chain = {AddLine({0, 0, 0}, {10, 0, 0}), AddLine({10, 0, 0}, {10, 10, 0}),
                                             AddLine({10, 10, 0}, {0, 10, 0})};
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Drag({-2, -2, 0}, {12, 12, 0});
        if (c.control)
            s.ControlDown();
        s.Click(c.side);
        bool naturalShown = false;
        s.Do([&] { naturalShown = Shown(CRVUTIL_TEXT_NATURAL_CORNERS); });
        if (c.control)
            s.ControlUp();
        s.SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
        std::vector<EntData*> made;
        for (EntData* e : Live(0))
            if (std::find(chain.begin(), chain.end(), e) == chain.end())
                made.push_back(e);
        int lines = 0, arcs = 0;
        for (EntData* e : made) {
            lines += e->Type() == ENT_LINE ? 1 : 0;
            if (auto* arc = dynamic_cast<CircleClass*>(e)) {
                ++arcs;
                EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-9);
                const Pt3D centre = arc->GetCenter();
                EXPECT_TRUE(Pt3D_Distance(centre, {10, 0, 0}) < 1e-9 ||
                            Pt3D_Distance(centre, {10, 10, 0}) < 1e-9);
            }
            // Every new curve lies at the distance from the chain, on the side point's side.
            for (int i = 0; i <= 10; ++i) {
                const Pt3D p = At(e, i / 10.0);
                const double d = crvutil_Nearest(chain, p, nullptr);
                if (!c.control || e->Type() != ENT_LINE)
                    EXPECT_NEAR(d, 1.0, 1e-9);
                const bool inside = p.x > -1e-9 && p.x < 10 && p.y > 0 && p.y < 10;
                EXPECT_EQ(inside, c.side.y > 0) << p.x << " " << p.y;
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(SavedOf(ENT_LINE).size(), static_cast<std::size_t>(3 + c.lines));
        if (c.control) {
            EXPECT_TRUE(naturalShown);
            // The extended lines meet at the corners' offsets.
            bool cornerMet = false;
            for (EntData* e : made)
                for (double t : {0.0, 1.0})
                    cornerMet = cornerMet || Pt3D_Distance(At(e, t), {11, -1, 0}) < 1e-9;
            EXPECT_TRUE(cornerMet);
        }
    }
}

// An L of two lines is offset into two lines, one along each: the kernel
// splits the open chain to offset it, and the last line does not come back in
// two collinear pieces. Outside, an arc closes the corner unless Control
// extends the lines.
TEST_F(CurveTools, EachLineOfAnOffsetChainGivesOneLine) {
    const struct {
        const char* name;
        Pt3D side;
        bool control;
        int arcs;
        double length;  // of each new line
    } cases[] = {
        {"outside, arcs", {5, -3, 0}, false, 1, 10.0},
        {"outside, extended", {5, -3, 0}, true, 0, 11.0},
        {"inside", {5, 5, 0}, false, 0, 9.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::vector<EntData*> chain = {AddLine({0, 0, 0}, {10, 0, 0}),
                                             AddLine({10, 0, 0}, {10, 10, 0})};
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Drag({-2, -2, 0}, {12, 12, 0});
        if (c.control)
            s.ControlDown();
        s.Click(c.side);
        if (c.control)
            s.ControlUp();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
        std::vector<double> lengths;
        int arcs = 0;
        for (EntData* e : Live(0)) {
            if (std::find(chain.begin(), chain.end(), e) != chain.end())
                continue;
            if (e->Type() == ENT_LINE)
                lengths.push_back(Pt3D_Distance(e->RefPts(0), e->RefPts(1)));
            arcs += dynamic_cast<CircleClass*>(e) != nullptr ? 1 : 0;
        }
        ASSERT_EQ(lengths.size(), 2u);
        EXPECT_NEAR(lengths[0], c.length, 1e-9);
        EXPECT_NEAR(lengths[1], c.length, 1e-9);
        EXPECT_EQ(arcs, c.arcs);
    }
}

// A typed distance redoes the last offset at that distance as the tool's own
// step (one Undo leaves neither offset); after another command it makes a
// fresh offset and that command stays; 0 beeps and changes nothing.
TEST_F(CurveTools, ATypedDistanceRedoesOnlyTheToolsOwnOffset) {
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET)
        .Click({5, 0, 0})
        .Click({5, 3, 0})
        .Type(0, "2.5")
        .SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[1].points[0], {0, 2.5, 0});
    ExpectPoint(lines[1].points[1], {10, 2.5, 0});
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
    EXPECT_EQ(undo_GetCurrent()->CountRedo(), 0);
    DrawingSession u = Session();
    u.Undo().SaveAs();
    ASSERT_TRUE(Run(u));
    EXPECT_EQ(SavedOf(ENT_LINE).size(), 1u);

    Fresh();
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession r = Session();
    r.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Click({5, 0, 0}).Click({5, 3, 0});
    r.Do([] {
        // Another command after the offset: a point added in a step of its own.
        DrawCommand other(CRVUTIL_TEXT_EXTRUDE_UNDO);
        Pt3D at(20, 20, 0);
        auto* point = new PointClass();
        point->AssignPts(&at, 1);
        EXPECT_TRUE(other.Add(point));
        EXPECT_TRUE(other.Keep());
    });
    r.Type(0, "2.5").Type(0, "0").SaveAs();
    ASSERT_TRUE(Run(r));
    lines = SavedOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[1].points[0], {0, 1, 0});
    ExpectPoint(lines[2].points[0], {0, 2.5, 0});
    EXPECT_EQ(SavedOf(ENT_POINT).size(), 1u);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Offset Curve", "Extrude Curve", "Offset Curve"}));
    EXPECT_EQ(beep_.beeps, 1);
    EXPECT_NEAR(crvutil_State().offsetDistance, 2.5, 1e-12);
}

// A circle offset inward by its radius or more has no offset: the tool says so with
// the offset's message and makes and records nothing. Less than the radius inward,
// and any distance outward, makes the concentric circle.
TEST_F(CurveTools, ACircleIsNotOffsetInwardBeyondItsCentre) {
    const struct {
        const char* name;
        const char* distance;
        Pt3D side;
        double radius;  // of the new circle; 0 for none
    } cases[] = {
        {"inward by twice the radius", "4", {0.5, 0, 0}, 0},
        {"inward by the radius", "2", {0.5, 0, 0}, 0},
        {"inward by less", "1.5", {0.5, 0, 0}, 0.5},
        {"outward", "4", {3, 0, 0}, 6},
    };
    const int16_t quiet = globals->Quiet;
    globals->Quiet = 0;  // the refusal is shown, to the message port
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        messages_.shown.clear();
        CircleClass* source = AddArc({0, 0, 0}, 2, 0, 360);
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Type(0, c.distance).Click({2, 0, 0}).Click(c.side);
        ASSERT_TRUE(Run(s));
        const std::vector<EntData*> circles = Live(ENT_CIRCLE);
        if (c.radius == 0) {
            EXPECT_EQ(circles, std::vector<EntData*>{source});
            EXPECT_TRUE(UndoNames().empty());
            EXPECT_EQ(std::count(messages_.shown.begin(), messages_.shown.end(),
                                 "The curves could not be offset. Try a smaller distance."),
                      1);
        } else {
            ASSERT_EQ(circles.size(), 2u);
            EXPECT_NEAR(static_cast<CircleClass*>(circles[1])->GetRadius(), c.radius, 1e-12);
            EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
            EXPECT_TRUE(messages_.shown.empty());
        }
    }
    globals->Quiet = quiet;
}

// A chain of a line and an arc is offset into a line and an arc: exact lines and
// circles, not curves fitted to them.
TEST_F(CurveTools, OffsetLinesAndArcsStayLinesAndArcs) {
    const struct {
        const char* name;
        Pt3D side;
        double radius;  // of the offset arc
    } cases[] = {{"outside", {5, -3, 0}, 7}, {"inside", {5, 1, 0}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The line (0, 0)-(10, 0) and the quarter arc about (10, 6) of radius 6 on from it.
        const std::vector<EntData*> chain = {AddLine({0, 0, 0}, {10, 0, 0}), AddArc({10, 6, 0}, 6, -90, 0)};
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET).Drag({-2, -2, 0}, {18, 8, 0}).Click(c.side);
        ASSERT_TRUE(Run(s));
        int lines = 0, arcs = 0, others = 0;
        for (EntData* e : Live(0)) {
            if (std::find(chain.begin(), chain.end(), e) != chain.end())
                continue;
            if (e->Type() == ENT_LINE) {
                ++lines;
                EXPECT_NEAR(std::abs(e->RefPts(0).y), 1.0, 1e-9);
                EXPECT_NEAR(e->RefPts(0).y, e->RefPts(1).y, 1e-12);
            } else if (auto* arc = dynamic_cast<CircleClass*>(e)) {
                ++arcs;
                EXPECT_NEAR(arc->GetRadius(), c.radius, 1e-12);
                ExpectPoint(arc->GetCenter(), {10, 6, 0}, 1e-12);
                EXPECT_NEAR(curve_Cast(e)->Length(0, 1), c.radius * M_PI / 2, 1e-9)
                    << arc->GetStartAngle() << " " << arc->GetEndAngle() << " " << arc->GetSweepAngle();
            } else {
                ++others;
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(arcs, 1);
        EXPECT_EQ(others, 0);
    }
}

// Through a point: the copy of one curve passes through the point and the bar
// then shows its distance; a chain lies at the distance from the point to its
// nearest curve. The method button chosen is the remembered method.
TEST_F(CurveTools, OffsetThroughAPointAndTheRememberedMethod) {
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET)
        .EntryButton(1)
        .Click({5, 0, 0})
        .Click({3, 4, 0})
        .SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[1].points[0], {0, 4, 0});
    ExpectPoint(lines[1].points[1], {10, 4, 0});
    EXPECT_NEAR(crvutil_State().offsetDistance, 4.0, 1e-9);
    EXPECT_EQ(LastOffsetSelect, 1);

    Fresh();
    const std::vector<EntData*> chain = {AddLine({0, 0, 0}, {10, 0, 0}), AddLine({10, 0, 0}, {10, 10, 0})};
    DrawingSession c = Session();
    c.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_OFFSET)
        .Drag({-2, -2, 0}, {12, 12, 0})
        .Click({5, -2, 0})
        .SaveAs();
    ASSERT_TRUE(Run(c));
    EXPECT_EQ(LastOffsetSelect, 1);
    int made = 0;
    for (EntData* e : Live(0)) {
        if (std::find(chain.begin(), chain.end(), e) != chain.end())
            continue;
        ++made;
        EXPECT_NEAR(FarthestFrom(e, chain), 2.0, 1e-9);
    }
    EXPECT_GE(made, 2);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Offset Curve"});
}

// Extrude: an open arc gives a copy and two lines, two lines sharing an end
// give three lines, a circle one line, each in one "Extrude Curve" step.
TEST_F(CurveTools, ExtrudeMakesACopyAndTheDistinctJoiningLines) {
    struct Case {
        const char* name;
        std::function<void()> make;
        Pt3D pick;
        int copies;
        int lines;
    };
    const Case cases[] = {
        {"open arc",
         [] {
             AddArc({0, 0, 0}, 5, 0, 180);
         },
         {0, 5, 0},
         1,
         2},
        {"two lines sharing an end",
         [] {
             AddLine({0, 0, 0}, {10, 0, 0});
             AddLine({10, 0, 0}, {10, 10, 0});
         },
         {0, 0, 0},
         2,
         3},
        {"circle", [] { Add(new CircleClass(Pt3D(0, 0, 0), 5)); }, {5, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.make();
        const std::vector<EntData*> sources = Live(0);
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_EXTRUDE).Drag({-8, -8, 0}, {12, 12, 0});
        s.Click({0, 0, 0}).Click({0, 20, 0}).SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Extrude Curve"});
        int copies = 0, lines = 0;
        for (EntData* e : Live(0)) {
            if (std::find(sources.begin(), sources.end(), e) != sources.end())
                continue;
            const bool joining = e->Type() == ENT_LINE &&
                                 std::abs(At(e, 1.0).y - At(e, 0.0).y - 20.0) < 1e-9 &&
                                 std::abs(At(e, 1.0).x - At(e, 0.0).x) < 1e-9;
            lines += joining ? 1 : 0;
            copies += joining ? 0 : 1;
            EXPECT_NE(e->Flags().IsSelected(), 0);
        }
        EXPECT_EQ(copies, c.copies);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(Saved().size(), sources.size() + static_cast<std::size_t>(c.copies + c.lines));
    }
}

// A typed length redoes the extrusion at that length in the same direction as
// one new step (string 235) that replaces the first; a zero vector beeps.
TEST_F(CurveTools, ATypedLengthRedoesTheExtrusion) {
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_EXTRUDE).Click({5, 0, 0}).Click({0, 0, 0}).Click({0, 1, 0});
    s.Type(3, "2").TypeAll({{0, "0"}, {1, "0"}, {2, "0"}}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Extrude Curve Again"});
    EXPECT_EQ(undo_GetCurrent()->CountRedo(), 0);
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    ASSERT_EQ(lines.size(), 4u);
    ExpectPoint(lines[1].points[0], {0, 2, 0});
    ExpectPoint(lines[1].points[1], {10, 2, 0});
    EXPECT_EQ(beep_.beeps, 1);
}

// Revolve: count 8 and angle 180 give 7 copies at 180/7 degree steps and two
// 180 degree arcs in one step; count 1 only the arcs; an end on the axis no
// arc there; axis points that coincide no step.
TEST_F(CurveTools, RevolveMakesCopiesAndArcsAboutTheAxis) {
    struct Case {
        const char* name;
        std::string count;
        Pt3D a, b;  // the line
        int copies;
        int arcs;
    };
    const Case cases[] = {
        {"count 8", "8", {5, 0, 0}, {5, 10, 0}, 7, 0},
        {"count 1", "1", {5, 0, 0}, {5, 10, 0}, 0, 0},
        {"an end on the axis", "8", {0, 2, 0}, {5, 10, 0}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        crvutil_State().revolveCount = 8;
        LineClass* line = AddLine(c.a, c.b);
        // The axis is the Y axis: points (0, 0) and (0, 10) clicked.
        DrawingSession s = Session();
        s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_REVOLVE).TypeAll({{0, c.count}, {1, "180"}});
        s.Click((c.a + c.b) * 0.5).Click({0, 0, 0}).Click({0, 10, 0}).SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Revolve Curve"});
        std::vector<EntData*> copies, arcs;
        for (EntData* e : Live(0))
            if (e != line)
                (e->Type() == ENT_LINE ? copies : arcs).push_back(e);
        EXPECT_EQ(copies.size(), static_cast<std::size_t>(c.copies));
        const int wantArcs = Pt3D_Distance(c.a, {0, c.a.y, 0}) < 1e-9 ? 1 : 2;
        ASSERT_EQ(arcs.size(), static_cast<std::size_t>(wantArcs));
        for (EntData* e : arcs) {
            auto* arc = static_cast<CircleClass*>(e);
            EXPECT_NEAR(arc->GetSweepAngle(), 180.0, 1e-9);
            // Each arc carries an end point half way round the Y axis.
            const Pt3D start = At(e, 0.0), end = At(e, 1.0);
            ExpectPoint(end, {-start.x, start.y, -start.z});
        }
        for (std::size_t k = 0; k < copies.size(); ++k) {
            const double turn = (k + 1) * M_PI / 7.0;
            const Pt3D p = At(copies[k], 0.0);
            ExpectPoint(p, {c.a.x * std::cos(turn), c.a.y, -c.a.x * std::sin(turn)});
        }
        EXPECT_EQ(Saved().size(), 1u + copies.size() + arcs.size());
    }
    Fresh();
    AddLine({5, 0, 0}, {5, 10, 0});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_REVOLVE)
        .Click({5, 5, 0})
        .Click({0, 0, 0})
        .Click({0, 0, 0})
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    EXPECT_EQ(Saved().size(), 1u);
}

// The revolve bar refuses count 0 and angle 0 with a beep and keeps the
// values; a count beyond the range is held at 1000 rather than wrapped.
TEST_F(CurveTools, TheRevolveBarKeepsItsValuesInRange) {
    struct Case {
        std::string count, angle;
        int16_t wantCount;
        double wantAngle;
        int beeps;
    };
    const Case cases[] = {{"0", "90", 8, 180.0, 1},
                          {"5", "0", 8, 180.0, 1},
                          {"70000", "90", 1000, 90.0, 0},
                          {"3", "-45", 3, -45.0, 0}};
    for (const Case& c : cases) {
        crvutil_ResetState();
        beep_.beeps = 0;
        EditBarTexts texts;
        texts[0] = c.count;
        texts[1] = c.angle;
        crvutil_RevolveBarApply(texts, nullptr, 0, 0);
        EXPECT_EQ(crvutil_State().revolveCount, c.wantCount) << c.count;
        EXPECT_EQ(crvutil_State().revolveAngle, c.wantAngle) << c.angle;
        EXPECT_EQ(beep_.beeps, c.beeps);
    }
}

// Project onto a plane square to Y through a clicked point: a tilted arc lies
// in the plane and replaces the source in one step, Undo restores it; with
// Control held the source stays; a line in the plane stays a line; a point is
// projected like a curve.
TEST_F(CurveTools, ProjectFlattensOntoTheChosenPlane) {
    projectOption = 2.0;
    CircleClass* arc = AddArc({0, 0, 0}, 5, 0, 180, {0, 1, 1});
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_PROJECT).Click(At(arc, 0.5)).Click({0, 6, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Project Curve"});
    EXPECT_EQ(arc->Flags().DeleteState(), ENT_DELETED);
    std::vector<EntData*> live = Live(0);
    ASSERT_EQ(live.size(), 1u);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(At(live[0], i / 10.0).y, 6.0, 1e-9);
    EXPECT_EQ(Saved().size(), 1u);
    DrawingSession u = Session();
    u.Undo().SaveAs();
    ASSERT_TRUE(Run(u));
    EXPECT_EQ(arc->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(Live(0), std::vector<EntData*>{arc});

    Fresh();
    LineClass* inPlane = AddLine({0, 6, 0}, {10, 6, 0});
    auto* point = new PointClass();
    const Pt3D at(3, 2, 0);
    point->AssignPts(&at, 1);
    Add(point);
    DrawingSession k = Session();
    k.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_PROJECT).Drag({-2, -2, 0}, {12, 8, 0}).ControlDown();
    bool keepShown = false;
    k.Do([&] { keepShown = Shown(CRVUTIL_TEXT_KEEP_SOURCE); });
    k.Click({0, 6, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(k));
    EXPECT_EQ(inPlane->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(point->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(SavedOf(ENT_LINE).size(), 2u);
    const std::vector<EntityRow> points = SavedOf(ENT_POINT);
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[1].points[0], {3, 6, 0});
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Project Curve"});
    EXPECT_TRUE(keepShown);
}

// The projection planes of the choices: XY, XZ, YZ and the work plane.
TEST_F(CurveTools, TheProjectionChoicesGiveTheirNormals) {
    ExpectPoint(crvutil_ProjectNormal(1), {0, 0, 1});
    ExpectPoint(crvutil_ProjectNormal(2), {0, 1, 0});
    ExpectPoint(crvutil_ProjectNormal(3), {1, 0, 0});
    ExpectPoint(crvutil_ProjectNormal(4), {0, 0, 1});
    ExpectPoint(crvutil_ProjectNormal(7), {0, 0, 1});
}

// The distance, extrude dZ and length start at 10 mm in a millimetre
// document and at 1 inch otherwise when the palette is built.
TEST_F(CurveTools, TheStartLengthsFollowTheDocumentUnit) {
    struct Case {
        int16_t unit;
        double inches;
    };
    for (const Case& c : {Case{UNIT_MM, 10.0 / 25.4}, Case{UNIT_CM, 1.0 / 2.54}, Case{UNIT_INCH, 1.0}}) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = c.unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        crvutil_ResetState();
        crvutil_SetUnitDefaults();
        EXPECT_NEAR(crvutil_State().offsetDistance, c.inches, 1e-12) << c.unit;
        EXPECT_NEAR(crvutil_State().extrudeDz, c.inches, 1e-12) << c.unit;
        EXPECT_NEAR(crvutil_State().extrudeLength, c.inches, 1e-12) << c.unit;
    }
    TXT_SetDisplayPrefsProvider(nullptr);
}

// The hashed duplicate-pair test keeps exactly the pairs the full scan keeps.
TEST_F(CurveTools, TheHashedPairTestKeepsWhatTheScanKeeps) {
    std::vector<PointPair> pairs;
    for (int i = 0; i < 300; ++i) {
        const Pt3D p(i % 17, (i * 7) % 13, 0);
        pairs.emplace_back(p, p + Pt3D(0, 0, 1));
        // Within 1e-6 of an earlier pair, and just beyond it.
        pairs.emplace_back(p + Pt3D(4e-7, 0, 0), p + Pt3D(0, 0, 1));
        pairs.emplace_back(p + Pt3D(0, 3e-6, 0), p + Pt3D(0, 0, 1));
    }
    EXPECT_EQ(crvutil_DistinctPairs(pairs), crvutil_DistinctPairsByScan(pairs));
    EXPECT_LT(crvutil_DistinctPairs(pairs).size(), pairs.size());
}

// Explode on a kernel edge of a block: one free line along the edge, on the
// current layer with the current pen, selected, in one "Explode Curve" step
// that Undo takes back.
TEST_F(CurveTools, ExplodeMakesAFreeCurveOfABlockEdge) {
    auto* block = new BlockClass(Pt3D(2, 1, 0), 4, 2, 1);
    block->Flags().shown = 1;
    ASSERT_TRUE(ModelList->Append(block));
    block->Update();
    const KernelObject body = GEI_GetBody(block);
    ASSERT_TRUE(body.body != nullptr);
    ASSERT_GT(body.body->edgeCount(), 0);
    const Color8 red(200, 10, 10);
    const LineFont pen = globals->DefaultPen;
    globals->DefaultPen.SetColor(red);
    PickResult record;
    record.entity = block;
    record.kind = PICK_KIND_EDGE;
    record.AddId(body.body->edgeId(0));
    std::vector<EntData*> made;
    DrawingSession s = Session();
    s.Do([&] { made = crvutil_Explode({record}); }).SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(made.size(), 1u);
    EntData* line = made[0];
    EXPECT_EQ(line->Type(), ENT_LINE);
    EXPECT_EQ(line->GetLayer(), ent_Services().CurrentLayer());
    EXPECT_EQ(line->Flags().pen.GetColor(), red);
    globals->DefaultPen = pen;
    EXPECT_NE(line->Flags().IsSelected(), 0);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Explode Curve"});
    // The line runs along one of the block's edges: 4, 2 or 1 long, along an axis.
    const Pt3D d = At(line, 1) - At(line, 0);
    const double length = d.Length();
    EXPECT_TRUE(std::abs(length - 4) < 1e-9 || std::abs(length - 2) < 1e-9 || std::abs(length - 1) < 1e-9)
        << length;
    EXPECT_NEAR(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), length, 1e-9);
    DrawingSession u = Session();
    u.Undo().SaveAs();
    ASSERT_TRUE(Run(u));
    EXPECT_EQ(line->Flags().DeleteState(), ENT_DELETED);
}

// In sketch mode Explode curve runs sketch mode's own tool instead.
TEST_F(CurveTools, ExplodeInSketchModeRunsTheSketchTool) {
    struct SketchSpy : CurveToolBodies {
        bool RunSketchExplode() override {
            ++runs;
            input_WaitForClick();
            return true;
        }
        int runs = 0;
    } spy;
    crvutil_SetBodies(&spy);
    globals->SketchMode = 1;
    DrawingSession s = Session();
    s.Palette(CRVUTIL_PALETTE_ID, CRVUTIL_ITEM_EXPLODE).Click({5, 5, 0}).SaveAs();
    const bool ran = Run(s);
    globals->SketchMode = 0;
    crvutil_SetBodies(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_GE(spy.runs, 1);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

// Curve to spline adds a spline within 0.005 of each curve, the source kept,
// in one "Curve to Spline" step per pick.
TEST_F(CurveTools, CurveToSplineAddsSplinesWithinTheTolerance) {
    std::vector<EntData*> sources = {AddArc({0, 0, 0}, 5, 10, 250), AddLine({0, 0, 0}, {7, 3, 0})};
    std::vector<EntData*> made;
    DrawingSession s = Session();
    s.Do([&] { made = crvutil_CurveToSpline(sources); }).SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(made.size(), 2u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->Type(), ENT_SPLINE);
        EXPECT_LE(FarthestFrom(made[i], {sources[i]}), 0.005);
        EXPECT_EQ(sources[i]->Flags().DeleteState(), ENT_LIVE);
    }
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Curve to Spline"});
    EXPECT_EQ(SavedOf(ENT_SPLINE).size(), 2u);
}

// A real group of two lines sharing an end, picked by a click on one of its
// lines, is offset, extruded and revolved as the same two lines picked with a
// box are: the tools take the group's live curves, each in its one undo step,
// and the group stays as it was.
TEST_F(CurveTools, OffsetExtrudeAndRevolveTakeAPickedGroupsLines) {
    struct Case {
        const char* name;
        int16_t item;
        // The steps after the lines are picked.
        std::function<void(DrawingSession&)> steps;
        const char* undo;
    };
    const Case cases[] = {
        {"offset", CRVUTIL_ITEM_OFFSET,
         [](DrawingSession& s) {
             s.Click({15, -3, 0});
         },
         "Offset Curve"},
        {"extrude", CRVUTIL_ITEM_EXTRUDE,
         [](DrawingSession& s) {
             s.Click({0, 0, 0}).Click({0, 20, 0});
         },
         "Extrude Curve"},
        {"revolve", CRVUTIL_ITEM_REVOLVE,
         [](DrawingSession& s) {
             s.Click({0, 0, 0}).Click({0, 10, 0});
         },
         "Revolve Curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new lines and arcs, for the lines on their own and grouped.
        std::pair<int, int> made[2];
        for (const bool grouped : {false, true}) {
            Fresh();
            crvutil_State().revolveCount = 8;
            LineClass* first = AddLine({0, 0, 0}, {10, 0, 0});
            LineClass* second = AddLine({10, 0, 0}, {10, 10, 0});
            GroupClass* group = nullptr;
            if (grouped) {
                group = new GroupClass();
                group->SetSubType(GROUP_SUBTYPE_LIVE);
                group->AddMember(first);
                group->AddMember(second);
                Add(group);
            }
            DrawingSession s = Session();
            s.Palette(CRVUTIL_PALETTE_ID, c.item);
            if (grouped)
                s.Click({5, 0, 0});
            else
                s.Drag({-2, -2, 0}, {12, 12, 0});
            c.steps(s);
            ASSERT_TRUE(Run(s));
            EXPECT_EQ(UndoNames(), std::vector<std::string>{c.undo});
            auto& [lines, arcs] = made[grouped ? 1 : 0];
            lines = arcs = 0;
            for (EntData* e : Live(0)) {
                if (e == group || e == first || e == second)
                    continue;
                lines += e->Type() == ENT_LINE ? 1 : 0;
                arcs += e->Type() == ENT_CIRCLE ? 1 : 0;
            }
            if (grouped) {
                EXPECT_EQ(group->Members(), (std::vector<EntData*>{first, second}));
                EXPECT_EQ(group->Flags().DeleteState(), ENT_LIVE);
            }
        }
        EXPECT_GE(made[0].first, 2);
        EXPECT_EQ(made[1], made[0]);
    }
}

// An entity of a kind the tools only see from outside: a group or a text.
class PlainEntity : public EntData {
  public:
    explicit PlainEntity(int32_t type) { SetType(type); }
};

// A group of members that the group entities would give.
class FakeGroups : public CurveUtilServices {
  public:
    bool group_CollectSortedMembers(EntData* group, kelList* out) override {
        if (group != groupEntity)
            return false;
        for (EntData* m : members)
            out->Add(m);
        return true;
    }
    EntData* groupEntity = nullptr;
    std::vector<EntData*> members;
};

// A group's curves and points are projected and its text is left; the
// projection of a linked curve takes over its links, and Undo gives them back.
TEST_F(CurveTools, ProjectTakesGroupMembersAndHandsTheLinksOn) {
    projectOption = 2.0;
    FakeGroups groups;
    CurveUtilServicesScope scope(&groups);
    auto* group = new PlainEntity(ENT_GROUP);
    group->Flags().shown = 1;
    Add(group);
    CircleClass* arc = AddArc({0, 0, 0}, 3, 0, 90, {0, 1, 1});
    auto* point = new PointClass();
    const Pt3D at(4, 1, 0);
    point->AssignPts(&at, 1);
    Add(point);
    auto* text = new PlainEntity(ENT_TEXT);
    Add(text);
    groups.groupEntity = group;
    groups.members = {arc, point, text};
    std::vector<EntData*> curves;
    crvutil_CollectCurves(group, &curves);
    EXPECT_EQ(curves, std::vector<EntData*>{arc});
    LineClass* dependent = AddLine({0, 20, 0}, {1, 20, 0});
    link_Add(arc, dependent, LINK_DATA, 0, LINK_STATE_NORMAL);
    int made = 0;
    DrawingSession s = Session();
    s.Do([&] { made = crvutil_Project({group}, Pt3D(0, 6, 0), crvutil_ProjectNormal(projectOption)); });
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Project Curve"});
    EXPECT_EQ(arc->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(point->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(text->Flags().DeleteState(), ENT_LIVE);
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dependent->LinkHead(), LINK_ALL, 1, &parent));
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent, arc);
    EXPECT_NEAR(At(parent, 0.5).y, 6.0, 1e-9);
    // The fake group and text are not saved: the projected point is read from the model.
    const std::vector<EntData*> points = Live(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    ExpectPoint(points[0]->RefPts(0), {4, 6, 0});

    DrawingSession u = Session();
    u.Undo();
    ASSERT_TRUE(Run(u));
    EXPECT_EQ(arc->Flags().DeleteState(), ENT_LIVE);
    ASSERT_TRUE(link_FindParent(dependent->LinkHead(), LINK_ALL, 1, &parent));
    EXPECT_EQ(parent, arc);
}

// Projected onto a sketch's axis marker (a plane surface of subtype 73), a
// curve joins the marker's sketch; onto a plain plane surface it joins nothing.
TEST_F(CurveTools, AProjectionOntoASketchAxisMarkerJoinsItsSketch) {
    SurfClass* marker = plane_New(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0);
    marker->SetSubType(PLANE_AXIS_MARKER);
    const Pt3D axes[3] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
    marker->AssignPts(axes, 3);
    Add(marker);
    SurfClass* plain = plane_New(Pt3D(0, 0, 7), Pt3D(0, 0, 1), 0);
    Add(plain);
    auto* sketch = new SolidClass();
    sketch->SetSubType(solidsub::sketch);
    ASSERT_TRUE(ModelList->Append(sketch));
    link_Add(marker, sketch, LINK_SKETCH, 0, LINK_STATE_REFERENCE);
    LineClass* first = AddLine({0, 0, 0}, {3, 1, 0});
    LineClass* second = AddLine({0, 2, 0}, {3, 3, 0});
    Pt3D point, normal;
    ASSERT_TRUE(plane_PointAndNormal(*marker, &point, &normal));
    int made = 0;
    DrawingSession s = Session();
    s.Do([&] {
        made = crvutil_Project({first}, point, normal, marker);
        made += crvutil_Project({second}, Pt3D(0, 0, 7), normal, plain);
    });
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(made, 2);
    std::vector<EntData*> members;
    for (int n = 1;; ++n) {
        EntData* member = nullptr;
        if (!link_FindParent(sketch->LinkHead(), LINK_SKETCH, n, &member))
            break;
        if (member != marker)
            members.push_back(member);
    }
    ASSERT_EQ(members.size(), 1u);
    EXPECT_NEAR(members[0]->RefPts(0).z, 5.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
