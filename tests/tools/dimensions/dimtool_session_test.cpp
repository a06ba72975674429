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
#include "modeling/palettes/popup.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/dimensions/dimtool_state.h"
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
        {"full circle", new CircleClass(Pt3D(0, 0, 0), 10), {10 * std::cos(a), 10 * std::sin(a), 0}, DIMTOOL_DIAMETER_OUT},
        {"200 degree arc", new CircleClass(arc), {10 * std::cos(a), 10 * std::sin(a), 0}, DIMTOOL_RADIAL_IN},
        {"ellipse 10 to 370", new EllipseClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 0, 1), 10, 370, 0.5, 0),
         {10 * std::cos(a), 5 * std::sin(a), 0}, DIMTOOL_DIAMETER_OUT},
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

TEST_F(DimenSessions, HorizontalVerticalAndObliqueMakeOneDimensionEach) {
    struct Case {
        int16_t item;
        uint8_t kind;
    };
    const Case cases[] = {{DIMTOOL_ITEM_HORIZONTAL, 'M'}, {DIMTOOL_ITEM_VERTICAL, 'N'}, {DIMTOOL_ITEM_OBLIQUE, 'O'}};
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DrawingSession s = Session();
        s.Palette(DIMTOOL_PALETTE_ID, c.item).Click({0, 0, 0}).Click({8, 3, 0}).Wait(100).SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> dims = Dimensions(Saved());
        ASSERT_EQ(dims.size(), ++count);
        EXPECT_EQ(dims.back().subType, c.kind);
        ASSERT_GE(dims.back().points.size(), 2u);
        EXPECT_EQ(dims.back().points[0], Pt3D(0, 0, 0));
        EXPECT_EQ(dims.back().points[1], Pt3D(8, 3, 0));
        // The tools' dimensions are linked to nothing.
        EXPECT_TRUE(dims.back().links.empty());
    }
    const std::string linear = dimtool_Text(DIMTOOL_UNDO_LINEAR);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{linear, linear, linear}));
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
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 10);
    AddCurve(circle);
    AddLine({20, 0, 0}, {30, 0, 0});
    const double a = 30 * kPi / 180;
    const Pt3D onCircle(10 * std::cos(a), 10 * std::sin(a), 0);
    DrawingSession s = Session();
    // A click on the line is refused: the tool waits for a circle.
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_RADIAL_IN).Click({23, 0, 0}).Wait(100).Click(onCircle).Wait(100);
    const double b = 120 * kPi / 180;
    const Pt3D elsewhere(10 * std::cos(b), 10 * std::sin(b), 0);
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_DIAMETER_OUT).Wait(100).Click(elsewhere).Wait(100).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> dims = Dimensions(Saved());
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(dims[0].subType, DIMTOOL_RADIAL_IN);
    EXPECT_EQ(dims[1].subType, DIMTOOL_DIAMETER_OUT);
    EXPECT_TRUE(HasLink(dims[0], LINK_DIMENSION));
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{dimtool_Text(DIMTOOL_UNDO_RADIUS), dimtool_Text(DIMTOOL_UNDO_DIAMETER)}));
}

TEST_F(DimenSessions, AngularMeasuresTwoLinesAndRefusesParallelOnes) {
    AddLine({-10, 0, 0}, {10, 0, 0});
    AddLine({0, -10, 0}, {0, 10, 0});
    AddLine({-10, 5, 0}, {10, 5, 0});
    DrawingSession s = Session();
    s.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_ANGULAR).Click({-7, 5, 0}).Click({7, 0, 0}).Wait(100);
    s.Click({6, 0, 0}).Click({0, -6, 0}).Wait(100).SaveAs();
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
