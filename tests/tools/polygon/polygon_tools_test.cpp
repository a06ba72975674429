// The polygon tools in the running program (Qt offscreen), driven as a user
// drives them: the "Polygon:" palette's items pressed, clicks at world points
// of a fixed view, typed values, Control and Shift held, Undo and Redo,
// Escape, Save As; the saved document read back and its polygons compared.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/polygon/polytool.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class MessageSpy : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;
};

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

class PolygonTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        previousMessages_ = message_PortInstalled() ? &message_Port() : nullptr;
        message_SetPort(&messages_);
        previousBeep_ = beep_PortInstalled() ? &beep_Port() : nullptr;
        beep_SetPort(&beep_);
        // Points land where the user clicks.
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
        gPolySmartType = POLYTOOL_ONE_POLYGON;
        LastPolygonSelect = 1;
    }
    void TearDown() override {
        beep_SetPort(previousBeep_);
        message_SetPort(previousMessages_);
        gPolySmartType = POLYTOOL_SMART_LINES;
        DrawingSessionTest::TearDown();
    }
    // The live entities of a type, in list order.
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->Type() == type)
                out.push_back(entity);
        }
        return out;
    }
    static std::vector<PolyClass*> Polygons() {
        std::vector<PolyClass*> out;
        for (EntData* e : Live(ENT_POLY))
            out.push_back(poly_Of(e));
        return out;
    }
    static std::vector<EntityRow> Rows(const std::vector<EntityRow>& rows, int32_t type) {
        std::vector<EntityRow> out;
        for (const EntityRow& r : rows)
            if (r.type == type)
                out.push_back(r);
        return out;
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().layer = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
        EXPECT_TRUE(ModelList->Append(line));
        line->Update();
        return line;
    }
    MessageSpy messages_;
    MessagePort* previousMessages_ = nullptr;
    CountingBeep beep_;
    BeepPort* previousBeep_ = nullptr;
};

void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(Pt3D_Distance(a, b), 0.0, tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Method 1 by two clicks: a rectangle by its corners, the bar showing its
// corner and sizes; a typed width of -4 turns it to -X in its own command;
// Undo takes the change back and Redo gives it again.
TEST_F(PolygonTools, ARectangleByTwoCornersAndATypedWidthThatFlipsIt) {
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_RECTANGLE).Click({0, 0, 0}).Click({4, 2, 0});
    s.Do([] {
        EXPECT_DOUBLE_EQ(EditBar_GetFieldValue(0), 0);
        EXPECT_DOUBLE_EQ(EditBar_GetFieldValue(3), 4);
        EXPECT_DOUBLE_EQ(EditBar_GetFieldValue(4), 2);
    });
    s.Do([this] {
        ASSERT_EQ(Polygons().size(), 1u);
        EXPECT_EQ(Polygons()[0]->IsSubType(), POLY_RECT_CORNERS);
        EXPECT_DOUBLE_EQ(Polygons()[0]->Block().width, 4);
        EXPECT_DOUBLE_EQ(Polygons()[0]->Block().height, 2);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{IString_Text(POLYTOOL_TEXT_UNDO)});
    });
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "-4"}, {4, "2"}}).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, POLY_RECT_CORNERS);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {-4, 2, 0}}));
    EXPECT_DOUBLE_EQ(Polygons()[0]->Block().width, -4);
    EXPECT_EQ(UndoNames().size(), 2u);

    DrawingSession undo = Session();
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    EXPECT_EQ(Rows(Saved(), ENT_POLY)[0].points, (std::vector<Pt3D>{{0, 0, 0}, {4, 2, 0}}));
    EXPECT_DOUBLE_EQ(Polygons()[0]->Block().width, 4);
    DrawingSession redo = Session();
    redo.Redo().SaveAs();
    ASSERT_TRUE(Run(redo));
    EXPECT_EQ(Rows(Saved(), ENT_POLY)[0].points, (std::vector<Pt3D>{{0, 0, 0}, {-4, 2, 0}}));
    EXPECT_TRUE(messages_.texts.empty());
}

// Smart lines: the rectangle is four selected lines and no polygon; one Undo
// takes all four away.
TEST_F(PolygonTools, SmartLinesMakeFourSelectedLinesThatOneUndoRemoves) {
    gPolySmartType = POLYTOOL_SMART_LINES;
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_RECTANGLE).Click({0, 0, 0}).Click({4, 2, 0});
    s.Do([] {
        const std::vector<EntData*> lines = Live(ENT_LINE);
        ASSERT_EQ(lines.size(), 4u);
        for (EntData* line : lines)
            EXPECT_NE(line->Flags().IsSelected(), 0);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    EXPECT_EQ(Rows(rows, ENT_POLY).size(), 0u);
    const std::vector<EntityRow> lines = Rows(rows, ENT_LINE);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].points[1], lines[(i + 1) % 4].points[0]);
    EXPECT_EQ(UndoNames().size(), 1u);
    DrawingSession undo = Session();
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    EXPECT_TRUE(Saved().empty());
}

// Control held after a rectangle: each click drops a translated copy whose
// def point 0 lies on the click, each its own command.
TEST_F(PolygonTools, ControlHeldDropsTranslatedCopiesAtTheClicks) {
    const Pt3D at[2] = {{10, 10, 0}, {-8, 5, 0}};
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_RECTANGLE).Click({0, 0, 0}).Click({4, 2, 0});
    s.ControlDown().Click(at[0]).Click(at[1]).ControlUp().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(rows[i + 1].points.size(), 2u);
        EXPECT_EQ(rows[i + 1].points[0], at[i]);
        EXPECT_EQ(rows[i + 1].points[1], at[i] + Pt3D(4, 2, 0));
        EXPECT_EQ(rows[i + 1].subType, POLY_RECT_CORNERS);
    }
    EXPECT_EQ(UndoNames().size(), 3u);
}

// A free polygon closes when its first point is picked again, with a beep;
// its def points end on that point.
TEST_F(PolygonTools, AFreePolygonClosesOnItsFirstPointWithABeep) {
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_FREE).Click({0, 0, 0}).Click({5, 0, 0}).Click({5, 4, 0});
    s.Click({0, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, POLY_FREE);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 0, 0}}));
    EXPECT_GE(beep_.beeps, 1);
    EXPECT_TRUE(messages_.texts.empty());
}

// From Curves on the three lines of a triangle, picked by a box, makes one
// polygon linked to them, selected alone, in one command.
TEST_F(PolygonTools, FromCurvesOnTheThreeLinesOfATriangleMakesOnePolygonLinkedToThem) {
    AddLine({20, 0, 0}, {26, 0, 0});
    AddLine({20, 5, 0}, {20, 0, 0});
    AddLine({20, 5, 0}, {26, 0, 0});
    DrawingSession curves = Session();
    curves.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_CURVES).Drag({18, -2, 0}, {28, 7, 0}).SaveAs();
    ASSERT_TRUE(Run(curves));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, POLY_CURVES);
    EXPECT_EQ(rows[0].links.size(), 3u);
    EXPECT_EQ(rows[0].points.size(), 4u);
    ASSERT_EQ(Polygons().size(), 1u);
    EXPECT_NE(Polygons()[0]->Flags().IsSelected(), 0);
    EXPECT_EQ(UndoNames().back(), IString_Text(POLYTOOL_TEXT_CURVES_UNDO));
    EXPECT_TRUE(messages_.texts.empty());
}

// From Curves on two lines that do not close an outline says so and makes
// nothing, with no undo command.
TEST_F(PolygonTools, FromCurvesOnAnOpenChainSaysSoAndMakesNothing) {
    AddLine({20, 0, 0}, {26, 0, 0});
    AddLine({26, 0, 0}, {26, 5, 0});
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_CURVES).Drag({18, -2, 0}, {28, 7, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Rows(Saved(), ENT_POLY).empty());
    EXPECT_TRUE(UndoNames().empty());
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts[0], IString_Text(POLYTOOL_TEXT_NOT_CLOSED));
}

// Typed sides 2 and 101 beep and change nothing; 100 is taken. A star whose
// inner vertex is placed with Shift held keeps that vertex's angle.
TEST_F(PolygonTools, TypedSidesOutOfRangeBeepAndAStarWithShiftKeepsItsInnerAngle) {
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_INSCRIBED).Click({0, 0, 0}).Click({2, 0, 0});
    s.Do([this] {
        ASSERT_EQ(Polygons().size(), 1u);
        EXPECT_DOUBLE_EQ(Polygons()[0]->Block().countOrShape, 6);
        EXPECT_NEAR(EditBar_GetFieldValue(3), 4, 1e-9);
        EXPECT_EQ(beep_.beeps, 0);
    });
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "4"}, {4, "2"}});
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "4"}, {4, "101"}});
    s.Do([this] {
        EXPECT_EQ(beep_.beeps, 2);
        EXPECT_DOUBLE_EQ(Polygons()[0]->Block().countOrShape, 6);
    });
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "4"}, {4, "100"}});
    s.Do([this] {
        EXPECT_EQ(beep_.beeps, 2);
        EXPECT_DOUBLE_EQ(Polygons()[0]->Block().countOrShape, 100);
        EXPECT_EQ(Polygons()[0]->NumDPoints(), 101);
    });
    // The star: centre, outer vertex, then the inner vertex with Shift held.
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_STAR).Click({20, 0, 0}).Click({24, 0, 0});
    s.ShiftDown().Click({20, 2, 0}).ShiftUp().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].subType, POLY_STAR);
    ASSERT_EQ(rows[1].points.size(), 3u);
    ExpectNear(rows[1].points[2], {20, 2, 0});
    EXPECT_NE(Polygons()[1]->Block().starMode, 0);
    EXPECT_DOUBLE_EQ(Polygons()[1]->Block().countOrShape, 100) << "the count typed last is the default";
}

// A size that is no number is refused with the bar's message and changes
// nothing: the rubber band goes on and the next click completes the
// rectangle from the first point.
TEST_F(PolygonTools, AnUnreadableSizeChangesNothingAndTheRubberBandGoesOn) {
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_RECTANGLE).Click({0, 0, 0}).Move({3, 3, 0});
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "four"}, {4, "2"}});
    s.Do([this] {
        EXPECT_TRUE(Polygons().empty());
        EXPECT_TRUE(UndoNames().empty());
    });
    s.Click({4, 4, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {4, 4, 0}}));
}

// A typed size of 0 makes no polygon: each tool refuses it with its message,
// nothing is made and no command recorded; a polygon already made keeps its
// size.
TEST_F(PolygonTools, ATypedSizeOfZeroIsRefusedWithTheToolsMessage) {
    struct ZeroCase {
        const char* name;
        int16_t item;
        std::vector<std::pair<int16_t, std::string>> fields;
    };
    const ZeroCase cases[] = {
        {"inscribed", POLYGON_ITEM_INSCRIBED, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "6"}}},
        {"circumscribed", POLYGON_ITEM_CIRCUMSCRIBED, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "6"}}},
        {"star outer", POLYGON_ITEM_STAR, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "2"}, {5, "5"}}},
        {"star inner", POLYGON_ITEM_STAR, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "4"}, {4, "0"}, {5, "5"}}},
        {"rectangle width", POLYGON_ITEM_RECTANGLE, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "2"}}},
        {"rectangle height", POLYGON_ITEM_RECTANGLE, {{0, "0"}, {1, "0"}, {2, "0"}, {3, "4"}, {4, "0"}}},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.texts.clear();
        DrawingSession s = Session();
        s.Palette(POLYGON_PALETTE_ID, c.item);
        s.TypeAll(c.fields).SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_TRUE(Rows(Saved(), ENT_POLY).empty());
        EXPECT_TRUE(Polygons().empty());
        EXPECT_TRUE(UndoNames().empty());
        ASSERT_EQ(messages_.texts.size(), 1u);
        EXPECT_EQ(messages_.texts[0], IString_Text(POLYTOOL_TEXT_NONE));
    }
    // A hexagon made by clicks keeps its size of 4 when 0 is typed for it.
    messages_.texts.clear();
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_INSCRIBED).Click({0, 0, 0}).Click({2, 0, 0});
    s.TypeAll({{0, "0"}, {1, "0"}, {2, "0"}, {3, "0"}, {4, "6"}}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_GE(rows[0].points.size(), 2u);
    ExpectNear(rows[0].points[1], {2, 0, 0});
    EXPECT_EQ(messages_.texts.size(), 1u);
}

// Escape during a rubber band leaves no polygon and no undo command.
TEST_F(PolygonTools, EscapeDuringTheRubberBandLeavesNothing) {
    for (int16_t item : {POLYGON_ITEM_RECTANGLE, POLYGON_ITEM_STAR, POLYGON_ITEM_FREE}) {
        SCOPED_TRACE(item);
        DrawingSession s = Session();
        s.Palette(POLYGON_PALETTE_ID, item).Click({0, 0, 0}).Move({3, 3, 0});
        if (item != POLYGON_ITEM_RECTANGLE)
            s.Click({3, 3, 0}).Move({1, 4, 0});
        s.Escape().SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_TRUE(Saved().empty());
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_TRUE(Polygons().empty());
    }
}

// A remembered method no rectangle tool knows runs the corner method, and
// the tool waits for its clicks instead of looping.
TEST_F(PolygonTools, AnUnknownRememberedMethodRunsTheCornerMethod) {
    LastPolygonSelect = 7;
    DrawingSession s = Session();
    s.Palette(POLYGON_PALETTE_ID, POLYGON_ITEM_RECTANGLE).Click({1, 1, 0}).Click({3, 2, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Rows(Saved(), ENT_POLY);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, POLY_RECT_CORNERS);
    EXPECT_EQ(LastPolygonSelect, 1);
}

// In a millimetre document the size defaults are 10 mm; in inches they stay.
TEST_F(PolygonTools, AMillimetreDocumentStartsTheSizesAtTenMillimetres) {
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    polytool_ResetState();
    polytool_InitDefaults();
    TXT_SetDisplayPrefsProvider({});
    EXPECT_NEAR(polytool_State().rectWidth, 10 / 25.4, 1e-12);
    EXPECT_NEAR(polytool_State().starInner, 10 / 25.4, 1e-12);
    // The rectangle bar shows them while there is no rectangle.
    polytool_ShowRectangle(nullptr);
    EXPECT_NEAR(EditBar_GetFieldValue(3), 10 / 25.4, 1e-9);
    polytool_ResetState();
    polytool_InitDefaults();
    EXPECT_DOUBLE_EQ(polytool_State().rectWidth, 3.0);
    EXPECT_DOUBLE_EQ(polytool_State().regularRadius, 5.0);
}

}  // namespace
}  // namespace torvex::test
