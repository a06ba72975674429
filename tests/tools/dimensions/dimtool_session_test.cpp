// The dimension tools as a user meets them in the running program (Qt
// offscreen): an item of the "Dimen:" palette pressed, clicks at world
// points of the fixed view, Escape and Undo, the document saved and read
// back. Each case compares the dimensions made (kind, points, links) and the
// undo history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/display/view/view.h"
#include "modeling/palettes/popup.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class DimenSessions : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(dimtool_Palette(), nullptr);
        // The data-entry bar of the start-up, which holds the option buttons.
        shell_Services().DataEntryBarCreate();
        // The grid would win over the curves.
        gSCData->SetSnapFilter(SNAP_GRID, 0, 0);
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(l));
        l->Update();
        return l;
    }
    void AddCurve(EntData* curve) {
        EXPECT_TRUE(ModelList->Append(curve));
        curve->Update();
    }
    static std::vector<EntityRow> Dimensions(const std::vector<EntityRow>& rows) {
        std::vector<EntityRow> out;
        for (const EntityRow& r : rows)
            if (r.type == ENT_DIMENSION)
                out.push_back(r);
        return out;
    }
    static DimenClass* LastDimension() {
        DimenClass* d = nullptr;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (DimenClass* x = dim_Of(e->GetEntity()); x != nullptr && x->Flags().deleteState == 0)
                d = x;
        return d;
    }
    // The dimension line (G4 to G7) passes through the point, and both
    // extension lines stand square to the measuring direction.
    static void ExpectLineThrough(const DimenClass& d, const Pt3D& point) {
        const Pt3D& g4 = d.LayoutPts[4];
        const Pt3D& g7 = d.LayoutPts[7];
        Pt3D along = g7 - g4;
        ASSERT_TRUE(along.Normalize()) << "no dimension line";
        const Pt3D off = point - g4;
        EXPECT_LT((off - along * (off * along)).Length(), 1e-6) << "the dimension line misses the point";
        EXPECT_LT(std::fabs((g4 - d.RefPts(0)) * along), 1e-6) << "extension line 1 is not square";
        EXPECT_LT(std::fabs((g7 - d.RefPts(1)) * along), 1e-6) << "extension line 2 is not square";
    }
    static bool HasLink(const EntityRow& row, uint8_t type) {
        const std::string prefix = std::to_string(type) + " ";
        return std::any_of(row.links.begin(), row.links.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST_F(DimenSessions, ThePaletteHasItsFourteenItemsUnderTheToolsPalette) {
    PopUpClass* palette = dimtool_Palette();
    EXPECT_EQ(palette->GetParentId(), POPUP_ID_MAIN_TOOLS);
    EXPECT_EQ(palette->GetNumItems(), DIMTOOL_ITEM_COUNT);
}

// One unsnapped pick on a line: the kind follows the cursor while placing.
TEST_F(DimenSessions, SmartToolOnALineTakesTheKindFromTheCursor) {
    AddLine({0, 0, 0}, {10, 10, 0});
    struct Case {
        Pt3D cursor;
        uint8_t kind;
    };
    const Case cases[] = {{{5, 30, 0}, 'M'}, {{30, 5, 0}, 'N'}, {{5, 5, 0}, 'O'}, {{40, 40, 0}, 'O'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({3, 3, 0}).Wait(100);
        s.Move({c.cursor.x - 1, c.cursor.y - 1, 0}).Move(c.cursor).Click(c.cursor).Wait(100).SaveAs().Undo();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0].subType, c.kind);
        ASSERT_GE(dims[0].points.size(), 2u);
        EXPECT_EQ(dims[0].points[0], Pt3D(0, 0, 0));
        EXPECT_EQ(dims[0].points[1], Pt3D(10, 10, 0));
        EXPECT_TRUE(HasLink(dims[0], LINK_DIM_TEXT));
    }
}

TEST_F(DimenSessions, SmartToolOnCirclesAndArcsMakesDiametersAndRadii) {
    struct Case {
        const char* name;
        EntData* curve;
        Pt3D pick;
        uint8_t kind;
    };
    CircleArcRecord arc;
    arc.center = Pt3D(0, 0, 0);
    arc.radius = 10;
    arc.startAngle = 0;
    arc.endAngle = 200;
    const double a = 30 * kPi / 180;
    const Case cases[] = {
        {"full circle",
         new CircleClass(Pt3D(0, 0, 0), 10),
         {10 * std::cos(a), 10 * std::sin(a), 0},
         DIMTOOL_DIAMETER_OUT},
        {"200 degree arc", new CircleClass(arc), {10 * std::cos(a), 10 * std::sin(a), 0}, DIMTOOL_RADIAL_IN},
        {"ellipse 10 to 370",
         new EllipseClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 1), 10, 370, 0.5, 0),
         {10 * std::cos(a), 5 * std::sin(a), 0},
         DIMTOOL_DIAMETER_OUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddCurve(c.curve);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click(c.pick).Wait(100);
        s.Move({20, 21, 0}).Move({20, 20, 0}).Click({20, 20, 0}).Wait(100).SaveAs().Undo();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0].subType, c.kind);
        EXPECT_TRUE(HasLink(dims[0], LINK_DIMENSION));
        c.curve->Flags().deleteState = 1;
    }
}

TEST_F(DimenSessions, EscapeWhilePlacingLeavesNoDimensionAndNoUndo) {
    AddLine({0, 0, 0}, {10, 10, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({3, 3, 0}).Wait(100).Move({5, 29, 0});
    s.Move({5, 30, 0}).Escape().Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Dimensions(Saved()).empty());
    EXPECT_TRUE(UndoNames().empty());
}

// Two clicks give the measured points; the dimension then follows the
// cursor until the third click places it: its text stands there and its
// dimension line runs through that point, square to the measuring direction.
TEST_F(DimenSessions, HorizontalVerticalAndObliqueMakeOneDimensionEachWhereTheThirdClickPlacesIt) {
    struct Case {
        int16_t item;
        uint8_t kind;
        Pt3D place;
    };
    const Case cases[] = {{DIMTOOL_ITEM_HORIZONTAL, 'M', {4, -5, 0}},
                          {DIMTOOL_ITEM_VERTICAL, 'N', {12, 1.5, 0}},
                          {DIMTOOL_ITEM_OBLIQUE, 'O', {2, 6, 0}}};
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, c.item).Click({0, 0, 0}).Click({8, 3, 0}).Wait(100);
        s.Move({c.place.x + 0.5, c.place.y + 0.5, 0}).Move(c.place).Click(c.place).Wait(100).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), ++count);
        EXPECT_EQ(dims.back().subType, c.kind);
        ASSERT_GE(dims.back().points.size(), 3u);
        EXPECT_EQ(dims.back().points[0], Pt3D(0, 0, 0));
        EXPECT_EQ(dims.back().points[1], Pt3D(8, 3, 0));
        EXPECT_LT(Pt3D_Distance(dims.back().points[2], c.place), 1e-6)
            << "the text is not where it was placed";
        // Points on no geometry link the dimension to nothing.
        EXPECT_TRUE(dims.back().links.empty());
        DimenClass* d = LastDimension();
        ASSERT_NE(d, nullptr);
        ExpectLineThrough(*d, c.place);
    }
    const std::string linear = dimtool_Text(DIMTOOL_UNDO_LINEAR);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{linear, linear, linear}));
}

// Horizontal and Vertical from end to end of a line are linked to it (as
// the smart tool's dimensions are); with one point off the line, to nothing.
TEST_F(DimenSessions, HorizontalAndVerticalBetweenTheEndsOfALineAreLinkedToIt) {
    AddLine({0, 0, 0}, {8, 3, 0});
    struct Case {
        int16_t item;
        Pt3D second, place;
        bool linked;
    };
    const Case cases[] = {{DIMTOOL_ITEM_HORIZONTAL, {8, 3, 0}, {4, -5, 0}, true},
                          {DIMTOOL_ITEM_VERTICAL, {8, 3, 0}, {12, 1.5, 0}, true},
                          {DIMTOOL_ITEM_HORIZONTAL, {9, 5, 0}, {4, -6, 0}, false}};
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, c.item).Click({0, 0, 0}).Click(c.second).Wait(100);
        s.Move({c.place.x + 0.5, c.place.y + 0.5, 0}).Move(c.place).Click(c.place).Wait(100).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), ++count);
        EXPECT_EQ(HasLink(dims.back(), LINK_DIM_TEXT), c.linked);
    }
}

// The smart tool's dimension of a line: the click that places it puts the
// dimension line through the click, whichever side of the line it is on.
TEST_F(DimenSessions, TheSmartToolsLinearDimensionRunsThroughThePlacingClick) {
    AddLine({0, 0, 0}, {10, 0, 0});
    const Pt3D places[] = {{6, 7, 0}, {3, -4, 0}, {8, -9, 0}};
    for (const Pt3D& place : places) {
        SCOPED_TRACE(place.y);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({3, 0, 0}).Wait(100);
        s.Move({place.x - 0.5, place.y - 0.5, 0}).Move(place).Click(place).Wait(100);
        ASSERT_TRUE(Run(s));
        DimenClass* d = LastDimension();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind(), 'M');
        EXPECT_LT(Pt3D_Distance(d->RefPts(2), place), 1e-6);
        ExpectLineThrough(*d, place);
        d->Flags().deleteState = 1;
    }
}

// Escape while the third click is awaited leaves nothing and no undo step.
TEST_F(DimenSessions, EscapeWhileAHorizontalDimensionIsPlacedLeavesNothing) {
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).Click({0, 0, 0}).Click({8, 3, 0}).Wait(100);
    s.Move({4, -4, 0}).Move({4, -5, 0}).Escape().Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Dimensions(Saved()).empty());
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(DimenSessions, AChainContinuesWhereThePreviousDimensionEnded) {
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).EntryButton(2).Wait(100);
    s.Click({0, 0, 0}).Click({5, 0, 0}).Click({12, 0, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(dims[1].points[0], Pt3D(5, 0, 0));
    EXPECT_EQ(dims[1].points[1], Pt3D(12, 0, 0));
    ASSERT_GE(dims[0].points.size(), 3u);
    ASSERT_GE(dims[1].points.size(), 3u);
    // The second dimension line continues the first.
    EXPECT_NEAR(dims[1].points[2].y, dims[0].points[2].y, 1e-6);
}

TEST_F(DimenSessions, OrdinatesAreMeasuredFromTheFirstClick) {
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_ORDINATES).Wait(100);
    s.Click({0, 0, 0}).Click({4, 2, 0}).Click({9, 3, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_FALSE(HasLink(dims[0], LINK_DIM_ORD_BASE) && dims[0].links.size() == 0);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(HasLink(dims[i], LINK_DIM_ORD_BASE)) << i;
        EXPECT_EQ(dims[i].points[0], Pt3D(0, 0, 0)) << i;
    }
    EXPECT_EQ(dims[2].points[1], Pt3D(9, 3, 0));
}

TEST_F(DimenSessions, RadialToolsTakeCirclesAndRefuseAnythingElse) {
    AddLine({20, 0, 0}, {30, 0, 0});
    struct Case {
        int16_t item;
        uint8_t kind;
        uint32_t undo;
    };
    const Case cases[] = {{DIMTOOL_ITEM_RADIAL_IN, DIMTOOL_RADIAL_IN, DIMTOOL_UNDO_RADIUS},
                          {DIMTOOL_ITEM_RADIAL_OUT, DIMTOOL_RADIAL_OUT, DIMTOOL_UNDO_RADIUS},
                          {DIMTOOL_ITEM_DIAMETER_OUT, DIMTOOL_DIAMETER_OUT, DIMTOOL_UNDO_DIAMETER},
                          {DIMTOOL_ITEM_DIAMETER_IN, DIMTOOL_DIAMETER_IN, DIMTOOL_UNDO_DIAMETER}};
    const double a = 30 * kPi / 180;
    double y = 0;
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        y += 30;
        auto* circle = new CircleClass(Pt3D(0, y, 0), 10);
        AddCurve(circle);
        const Pt3D onCircle(10 * std::cos(a), y + 10 * std::sin(a), 0);
        DrawingSession s = Session();
        // A click on the line is refused: the tool waits for a circle.
        s.Palette(DIMTOOL_PALETTE_ID, c.item).Click({23, 0, 0}).Wait(100).Click(onCircle).Wait(100).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), ++count);
        EXPECT_EQ(dims.back().subType, c.kind);
        EXPECT_TRUE(HasLink(dims.back(), LINK_DIMENSION));
        EXPECT_EQ(UndoNames().back(), dimtool_Text(c.undo));
    }
    EXPECT_EQ(UndoNames().size(), count);
}

// A radius picked on a circle whose rim touches an edge of the window: its
// text stands inside the window, whichever edge it is.
TEST_F(DimenSessions, ARadiusPickedAtTheWindowsEdgeKeepsItsTextInTheWindow) {
    ASSERT_NE(gCurView, nullptr);
    const EntRect r = gCurView->ScreenRect();
    auto inView = [&](DimenClass& d) {
        Pt3D box[5];
        if (d.GetTextBox(0, box) == 0)
            return false;
        for (int i = 0; i < 4; ++i) {
            int16_t x = 0, y = 0;
            gCurView->PointToScreen(box[i], &x, &y);
            if (x < r.left || x > r.right || y < r.top || y > r.bottom)
                return false;
        }
        return true;
    };
    struct Case {
        const char* edge;
        int16_t x, y;   // a screen point just inside the edge
        double dx, dy;  // from there towards the circle's centre
    };
    const int16_t midX = static_cast<int16_t>((r.left + r.right) / 2);
    const int16_t midY = static_cast<int16_t>((r.top + r.bottom) / 2);
    const Case cases[] = {{"right", static_cast<int16_t>(r.right - 3), midY, -1, 0},
                          {"top", midX, static_cast<int16_t>(r.top + 3), 0, -1},
                          {"left", static_cast<int16_t>(r.left + 3), midY, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const Pt3D edge = gCurView->ScreenToWorld(c.x, c.y);
        const Pt3D rim(edge.x, edge.y, 0);
        const Pt3D centre(rim.x + 6 * c.dx, rim.y + 6 * c.dy, 0);
        auto* circle = new CircleClass(centre, 6);
        AddCurve(circle);
        // The pick on the rim next to the edge, off its key points.
        const double a = std::atan2(-c.dy, -c.dx) + 0.3;
        const Pt3D pick(centre.x + 6 * std::cos(a), centre.y + 6 * std::sin(a), 0);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_RADIAL_IN).Click(pick).Wait(100).Escape();
        ASSERT_TRUE(Run(s));
        DimenClass* d = LastDimension();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(inView(*d)) << "the radius text stands outside the window";
        d->Flags().deleteState = 1;
        circle->Flags().deleteState = 1;
    }
}

TEST_F(DimenSessions, AngularMeasuresTwoLinesAndRefusesParallelOnes) {
    AddLine({-10, 0, 0}, {10, 0, 0});
    AddLine({0, -10, 0}, {0, 10, 0});
    AddLine({-10, 5, 0}, {10, 5, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_ANGULAR).Click({-7, 5, 0}).Click({7, 0, 0}).Wait(100);
    // The angle follows the cursor until the click that places it.
    s.Click({6, 0, 0}).Click({0, -6, 0}).Wait(100).Move({3, -3, 0}).Move({4, -4, 0}).Click({4, -4, 0});
    s.Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].subType, DIM_KIND_ANGULAR);
    EXPECT_EQ(std::count_if(dims[0].links.begin(), dims[0].links.end(),
                            [](const std::string& l) { return l.rfind("11 ", 0) == 0; }),
              2);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{dimtool_Text(455)});
}

TEST_F(DimenSessions, ThreeCirclesPickedAtOnceGetThreeMarksAndThreeUndoSteps) {
    for (double x : {0.0, 10.0, 20.0})
        AddCurve(new CircleClass(Pt3D(x, 0, 0), 2));
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_CENTER_MARK).Wait(100).Drag({-5, -5, 0}, {25, 5, 0}).Wait(200);
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 3u);
    for (const EntityRow& d : dims)
        EXPECT_EQ(d.subType, DIM_KIND_CENTER_MARK);
    EXPECT_EQ(UndoNames().size(), 3u);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

class DimenSeries : public DimenSessions {};

// The first baseline dimension keeps the style's offset; each next point
// gets a dimension from the common first point, stepped out by NextOffset.
TEST_F(DimenSeries, ABaselineSeriesStepsOutFromTheFirstPoint) {
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).EntryButton(1).Wait(100);
    s.Click({0, 0, 0}).Click({5, 0, 0}).Click({12, 0, 0}).Click({17, 0, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 3u);
    for (const EntityRow& d : dims) {
        EXPECT_EQ(d.subType, 'M');
        EXPECT_EQ(d.points[0], Pt3D(0, 0, 0));
    }
    EXPECT_EQ(dims[2].points[1], Pt3D(17, 0, 0));
    ASSERT_GE(dims[1].points.size(), 3u);
    ASSERT_GE(dims[2].points.size(), 3u);
    // Each dimension line lies farther out than the one before, by the same step.
    const double step1 = std::fabs(dims[1].points[2].y) - std::fabs(dims[0].points[2].y);
    const double step2 = std::fabs(dims[2].points[2].y) - std::fabs(dims[1].points[2].y);
    EXPECT_GT(step1, 1e-3);
    EXPECT_NEAR(step2, step1, 1e-6);
}

// A typed value on the bar the smart tool attached: one "Modify Value" step.
TEST_F(DimenSeries, AValueTypedAfterTheSmartToolIsOneModifyValueStep) {
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({3, 0, 0}).Wait(100).Move({5, 9, 0});
    s.Move({5, 10, 0}).Click({5, 10, 0}).Wait(100).Type(0, "12.5").Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(Dimensions(Saved()).size(), 1u);
    const std::vector<std::string> names = UndoNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], dimtool_Text(DIMTOOL_UNDO_LINEAR));
    EXPECT_EQ(names[1], "Modify Value");
    DimenClass* d = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (DimenClass* x = dim_Of(e->GetEntity()); x != nullptr && x->Flags().deleteState == 0)
            d = x;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetText(), "12.5");
}

// Pressing on the text of the dimension just made, while the tool waits
// for the next first point, drags the text: the press makes no point, the
// drag is its own undo step and Undo puts the text back.
TEST_F(DimenSeries, PressingOnTheNewDimensionsTextDragsIt) {
    // Where the text of the dimension the clicks make will stand: the same
    // dimension made beforehand and taken away again.
    const Pt3D ends[2] = {{0, 0, 0}, {10, 0, 0}};
    DimenClass* probe = dimtool_NewLinearDim('M', false, ends, 2, 0.0);
    ASSERT_NE(probe, nullptr);
    Pt3D box[5];
    ASSERT_EQ(probe->GetTextBox(0, box), 1);
    const Pt3D text = (box[0] + box[2]) * 0.5;
    const Pt3D before = probe->RefPts(2);
    ModelList->RemoveEntity(probe);
    delete probe;
    auto live = [] {
        DimenClass* d = nullptr;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (DimenClass* x = dim_Of(e->GetEntity()); x != nullptr && x->Flags().deleteState == 0)
                d = x;
        return d;
    };
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).Click(ends[0]).Click(ends[1]).Wait(100);
    // Placed where the two-point layout puts it.
    s.Move({before.x + 0.3, before.y, 0}).Move(before).Click(before).Wait(100);
    s.Move({text.x + 0.2, text.y, 0}).Move(text).Wait(100).Drag(text, {text.x + 4, text.y + 3, 0}).Wait(200);
    s.Do([&] {
        DimenClass* d = live();
        ASSERT_NE(d, nullptr);
        EXPECT_GT(Pt3D_Distance(d->RefPts(2), before), 1.0) << "the text did not move";
        EXPECT_EQ(UndoNames().back(), dimtool_Text(DIMTOOL_UNDO_DRAG));
    });
    s.Undo().Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 1u) << "the press became a point";
    ASSERT_GE(dims[0].points.size(), 3u);
    EXPECT_EQ(dims[0].points[2], before);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

class DimenSmartPairs : public DimenSessions {};

// Shift held for a second pick: two crossing lines picked off their snap
// points make an angle.
TEST_F(DimenSmartPairs, TwoCrossingLinesWithShiftMakeAnAngle) {
    AddLine({-10, 0, 0}, {10, 0, 0});
    AddLine({0, -10, 0}, {0, 10, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).ShiftDown().Click({6, 0, 0}).Click({0, 7, 0}).ShiftUp();
    s.Wait(100).Move({4, 4.5, 0}).Move({4, 4, 0}).Click({4, 4, 0}).Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].subType, DIM_KIND_ANGULAR);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_LINEAR)});
}

// A snapped first pick (an end point) asks for a second; the second on
// another curve, not snapped, makes an aligned dimension wherever the cursor goes.
TEST_F(DimenSmartPairs, ASnappedAndAnUnsnappedPickOnTwoCurvesMakeAnAlignedDimension) {
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 5, 0}, {10, 8, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({10, 0, 0}).Wait(100).Click({4, 6.2, 0});
    s.Wait(100).Move({30, 1, 0}).Move({30, 2, 0}).Click({30, 2, 0}).Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].subType, DIM_KIND_LINEAR);
    EXPECT_EQ(dims[0].points[0], Pt3D(10, 0, 0));
    EXPECT_EQ(std::count_if(dims[0].links.begin(), dims[0].links.end(),
                            [](const std::string& l) { return l.rfind("78 ", 0) == 0; }),
              2);
}

}  // namespace
}  // namespace torvex::test
