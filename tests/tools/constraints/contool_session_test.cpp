// The constraint palette as a user works it, in the running program (Qt
// offscreen) through the real event getter: Sketch Mode from the palette on
// the work plane, geometry drawn with the drawing palettes, the constraint
// tools clicked on it, values typed into the data-entry bar, Undo and Redo,
// the badge. Each session ends in a solve of the open sketch and a Save As;
// the saved document is read back with its constraint entities' kinds,
// values and parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/input/input_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/draw/circle_palette.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/program_texts.h"

namespace torvex::test {
namespace {

constexpr int32_t kLine = 9;
constexpr int32_t kCircle = 10;

// A constraint entity of a saved document: its kind, its value and the type
// codes of its geometries in link order.
struct ConstraintRow {
    int kind = 0;
    double value = 0.0;
    std::vector<int32_t> parents;
};

std::string Describe(const std::vector<ConstraintRow>& rows) {
    std::string out;
    for (const ConstraintRow& r : rows) {
        out += "(" + std::to_string(r.kind) + " " + std::to_string(r.value);
        for (int32_t p : r.parents)
            out += " " + std::to_string(p);
        out += ") ";
    }
    return out;
}

// The live constraint entities of a native document, in model-list order.
std::vector<ConstraintRow> SavedConstraints(const std::string& path) {
    std::vector<ConstraintRow> rows;
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            DCMClass* c = dcm_Of(e->GetEntity());
            if (c == nullptr || c->Flags().DeleteState() != ENT_LIVE)
                continue;
            ConstraintRow row;
            row.kind = c->Kind();
            row.value = c->Value;
            for (int n = 1; n <= 3; ++n)
                if (EntData* g = c->Geometry(n))
                    row.parents.push_back(g->Type());
            rows.push_back(row);
        }
    }
    DOC_BindDocument(previous);
    return rows;
}

std::vector<ConstraintRow> OfKind(const std::vector<ConstraintRow>& rows, int kind) {
    std::vector<ConstraintRow> out;
    for (const ConstraintRow& r : rows)
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

// The message boxes the program showed, by their text.
std::vector<std::string> g_messages;

int16_t Answer(const char* text, const char*, uint16_t) {
    g_messages.emplace_back(text != nullptr ? text : "");
    return 1;
}
bool AnswerApp(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

class ConstraintSessions : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        g_messages.clear();
        msgbox_SetAnswerHook(&Answer);
        // The program's own message boxes are answered here too, so they may show.
        app_SetMessageBoxHandler(&AnswerApp);
        quiet_ = globals->Quiet;
        globals->Quiet = 0;
        win_ToolTip(2, 0, 0, nullptr);
        ASSERT_NE(contool_Palette(), nullptr);
    }
    void TearDown() override {
        if (globals != nullptr) {
            globals->Quiet = quiet_;
            globals->SketchDimensionsDriving = 0;
        }
        app_SetMessageBoxHandler(nullptr);
        msgbox_SetAnswerHook(nullptr);
        DrawingSessionTest::TearDown();
    }

    // Sketch Mode from the constraint palette; a click on empty space takes the work plane.
    void StartSketch() {
        DrawingSession s = Session();
        s.Palette(CONTOOL_PALETTE_ID, CONTOOL_SKETCH_MODE).Wait(200).Move({40, 30, 0}).Click({40, 30, 0});
        s.Wait(200);
        ASSERT_TRUE(Run(s));
        ASSERT_EQ(sketch_ModeOn(), 1) << "Sketch Mode did not start a sketch";
        ASSERT_EQ(contool_Palette()->GetNumItems(), CONTOOL_ITEMS_ACTIVE);
    }

    uint8_t quiet_ = 1;

    // A tool chosen as its shortcut chooses it (the tool number with the
    // item as its sub-tool); a move follows, for the leaving tool to take.
    static void ChooseTool(DrawingSession& s, int16_t tool, int16_t item) {
        s.Do([tool, item] {
            globals->CurrentTool = tool;
            globals->CurrentSubTool = item;
            app_LeaveTool();
        });
        s.Move({45, 35, 0}).Wait(100).Move({45, 34, 0}).Wait(100);
    }

    // A constraint tool chosen inside sketch mode as its shortcut chooses it
    // (tool 206): in these offscreen sessions a press on a palette in a
    // session after the one that entered sketch mode does not reach it.
    static void Choose(DrawingSession& s, int16_t item) { ChooseTool(s, TOOL_SKETCH, item); }

    // Ends a session with a solve of the open sketch and a Save As.
    static void SolveAndSave(DrawingSession& s) {
        s.Do([] { EXPECT_EQ(sketch_SolveActive(false), 1) << "the sketch does not solve"; });
        s.SaveAs();
    }

    std::vector<ConstraintRow> SavedRows() const { return SavedConstraints(savedPath_); }

    // The live lines of the model, in list order, with their two points.
    static std::vector<std::pair<Pt3D, Pt3D>> Lines() {
        std::vector<std::pair<Pt3D, Pt3D>> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->Type() == kLine &&
                entity->Flags().hiddenState == 0)
                out.emplace_back(entity->RefPts(0), entity->RefPts(1));
        }
        return out;
    }

    static std::string Text(uint32_t id) {
        const std::vector<std::string> texts = MasterTexts(TORVEX_SOURCE_DATA_DIR);
        return id >= 1 && id <= texts.size() ? texts[id - 1] : std::string();
    }
};

// Symmetric with a line as the axis, a line and a circle as the pair: the
// two geometries differ, so the tool says so (4846, titled 4847) and makes
// nothing; the sketch still solves.
TEST_F(ConstraintSessions, SymmetricWithALineAndACircleSaysTheyDifferAndMakesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, -10, 0}).Click({0, 10, 0}).Wait(300);
    draw.Click({4, -5, 0}).Click({9, 5, 0}).Wait(300).Escape();
    draw.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER)
        .Click({-6, 0, 0})
        .Click({-3, 0, 0})
        .Wait(300)
        .Escape();
    size_t commands = 0;
    draw.Do([&] { commands = UndoNames().size(); });
    DrawingSession& s = draw;
    Choose(s, CONTOOL_SYMMETRIC);
    s.Click({0, 5, 0}).Wait(100).Click({6.5, 0, 0}).Wait(100).Click({-3, 0, 0}).Wait(300).Escape();
    SolveAndSave(s);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], Text(CONTOOL_TEXT_SYMMETRY_MISMATCH));
    const std::vector<ConstraintRow> rows = SavedRows();
    EXPECT_TRUE(OfKind(rows, dcmkind::symmetric).empty()) << Describe(rows);
    EXPECT_EQ(UndoNames().size(), commands) << "the refusal opened no command";
}

// Perpendicular on two exactly parallel lines: the constraint is made and holds, the
// second line turned across the first; nothing is taken back.
TEST_F(ConstraintSessions, PerpendicularOnExactlyParallelLinesTurnsOneAcross) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({6, 3, 0}).Wait(300);
    draw.Click({0, 5, 0}).Click({6, 8, 0}).Wait(300).Escape();
    DrawingSession& s = draw;
    Choose(s, CONTOOL_PERPENDICULAR);
    s.Click({4, 2, 0}).Wait(100).Click({4, 7, 0}).Wait(300).Escape();
    SolveAndSave(s);
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    const std::vector<ConstraintRow> rows = SavedRows();
    EXPECT_EQ(OfKind(rows, dcmkind::perpendicular).size(), 1u) << Describe(rows);
    const std::vector<std::pair<Pt3D, Pt3D>> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const Pt3D a = lines[0].second - lines[0].first, b = lines[1].second - lines[1].first;
    EXPECT_NEAR((a * b) / std::sqrt((a * a) * (b * b)), 0.0, 1e-9) << "the lines are not perpendicular";
}

// Equal: a box around two lines picks both, a circle is the reference: one
// kind-31 object per line, each below the line and then the circle.
TEST_F(ConstraintSessions, EqualWithTwoLinesAndAReferenceCircleMakesTwoEqualLengths) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({1, 1, 0}).Click({6, 2, 0}).Wait(300);
    draw.Click({0, 4, 0}).Click({5, 6, 0}).Wait(300).Escape();
    draw.Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER)
        .Click({20, 3, 0})
        .Click({23, 3, 0})
        .Wait(300)
        .Escape();
    DrawingSession& s = draw;
    Choose(s, CONTOOL_EQUAL);
    s.Drag({-2, -2, 0}, {8, 8, 0}).Wait(200).Click({23, 3, 0}).Wait(300).Escape();
    SolveAndSave(s);
    ASSERT_TRUE(Run(s));
    const std::vector<ConstraintRow> rows = SavedRows();
    const std::vector<ConstraintRow> equal = OfKind(rows, dcmkind::equalLength);
    ASSERT_EQ(equal.size(), 2u) << Describe(rows);
    for (const ConstraintRow& r : equal)
        EXPECT_EQ(r.parents, (std::vector<int32_t>{kLine, kCircle})) << Describe(rows);
    EXPECT_TRUE(OfKind(rows, dcmkind::equalRadius).empty()) << Describe(rows);
}

// Horizontal with Control: the press runs the point-pair interaction, and the
// handler hearing the press again with the same time stamp neither runs it a
// second time nor ends it; its two picks make one directed horizontal pair
// (kind 42) between the two lines, in one command.
TEST_F(ConstraintSessions, ControlPressedTwiceWithOneStampRunsThePointPairOnce) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({1, 1, 0}).Click({5, 8, 0}).Wait(300);
    draw.Click({10, 2, 0}).Click({16, 9, 0}).Wait(300).Escape();
    DrawingSession& s = draw;
    Choose(s, CONTOOL_HORIZONTAL);
    // Control goes down while the tool waits for a pick; the handler hears
    // the same press again (the modifier tracking calls it once more with the
    // same stamp) while the interaction runs.
    s.ControlDown().Do([] { contool_HorizontalCtrlHook(0); }).ControlUp();
    s.Wait(100).Click({3, 4.5, 0}).Wait(100).Click({5, 8, 0}).Wait(100);
    s.Click({13, 5.5, 0}).Wait(100).Click({16, 9, 0}).Wait(300);
    SolveAndSave(s);
    ASSERT_TRUE(Run(s));
    const std::vector<ConstraintRow> rows = SavedRows();
    const std::vector<ConstraintRow> pairs = OfKind(rows, dcmkind::horizontalPoints);
    ASSERT_EQ(pairs.size(), 1u) << Describe(rows);
    EXPECT_EQ(pairs[0].parents, (std::vector<int32_t>{kLine, kLine}));
    EXPECT_TRUE(OfKind(rows, dcmkind::horizontal).empty()) << Describe(rows);
    const std::vector<std::string> names = UndoNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Horizontal Points Constraint"), 1);
}

// Offset between two level lines, then 2.5 typed into the bar's offset
// field: the constraint takes the distance and the sketch moves the pair
// 2.5 apart.
TEST_F(ConstraintSessions, OffsetTypedOnTheBarMovesThePairToTheTypedDistance) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({1, 1, 0}).Click({10, 1, 0}).Wait(300);
    draw.Click({0, 4, 0}).Click({10, 4, 0}).Wait(300).Escape();
    DrawingSession& s = draw;
    Choose(s, CONTOOL_OFFSET);
    s.Click({5, 1, 0}).Wait(100).Click({5, 4, 0}).Wait(300).Type(0, "2.5").Wait(300).Escape();
    SolveAndSave(s);
    ASSERT_TRUE(Run(s));
    const std::vector<ConstraintRow> rows = SavedRows();
    const std::vector<ConstraintRow> offsets = OfKind(rows, dcmkind::offset);
    ASSERT_EQ(offsets.size(), 1u) << Describe(rows);
    EXPECT_EQ(offsets[0].value, 2.5);
    EXPECT_EQ(offsets[0].parents, (std::vector<int32_t>{kLine, kLine}));
    const std::vector<std::pair<Pt3D, Pt3D>> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NEAR(std::fabs(lines[1].first.y - lines[0].first.y), 2.5, 1e-6);
    EXPECT_NEAR(std::fabs(lines[1].second.y - lines[0].second.y), 2.5, 1e-6);
}

// The user's road: Sketch Mode on the work plane from the palette; a
// rectangle drawn with Connected Line, which joins its corners by
// coincidences and levels and plumbs its sides; a distance dimension on the
// bottom side made driving; the top side dragged; Undo and Redo
// of the drag; the badge leaves. The saved document holds the rectangle with
// its constraints, still a rectangle of the dimension's width.
TEST_F(ConstraintSessions, TheUsersRoadFromThePaletteToTheBadgeKeepsAConstrainedRectangle) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED).Click({2, 1, 0}).Click({12, 1, 0});
    draw.Click({12, 7, 0}).Click({2, 7, 0}).Click({2, 1, 0}).Move({5, 4, 0}).Escape().Wait(200);
    draw.Do([] { ASSERT_EQ(Lines().size(), 4u); });

    // The bottom side's length, placed below it, drives the sketch: new
    // dimensions in sketch mode drive from the start (the Driving row of the
    // drawing's own menu is on).
    draw.Do([] { ASSERT_EQ(globals->SketchDimensionsDriving, 1); });
    draw.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({7, 1, 0}).Wait(100);
    draw.Move({7, -2.5, 0}).Move({7, -3, 0}).Click({7, -3, 0}).Wait(200).Escape();
    draw.Do([] { EXPECT_EQ(sketch_SolveActive(false), 1); });

    // The top side picked and dragged up with the select tool (at a corner the
    // pick would take the coincidence's symbol).
    using Sides = std::vector<std::pair<Pt3D, Pt3D>>;
    auto drawn = std::make_shared<Sides>();
    auto dragged = std::make_shared<Sides>();
    draw.Do([] { tool_ResetToSelect(); }).Move({45, 35, 0}).Wait(100).Move({45, 34, 0}).Wait(100);
    draw.Do([drawn] { *drawn = Lines(); });
    draw.Click({4, 7, 0}).Wait(1000).Drag({4, 7, 0}, {4, 10, 0}, 600, 6).Wait(200);
    draw.Do([dragged, drawn] {
        *dragged = Lines();
        EXPECT_NE(*dragged, *drawn) << "the drag did not move the rectangle";
    });
    draw.Undo().Do([drawn] { EXPECT_EQ(Lines(), *drawn) << "the Undo did not put it back"; });
    draw.Redo().Do([dragged] { EXPECT_EQ(Lines(), *dragged) << "the Redo did not drag it again"; });
    draw.Do([] { EXPECT_EQ(sketch_SolveActive(false), 1) << "the sketch does not solve"; });

    // The badge in the window's lower right corner leaves sketch mode.
    Pt3D badge;
    {
        int16_t w = 0, h = 0;
        ASSERT_TRUE(sketch_Port().ClientSize(globals->CurDrawWindow, &w, &h));
        badge = input_PointerToModel(static_cast<int16_t>(w - 28), static_cast<int16_t>(h - 28));
    }
    draw.Move(badge).Click(badge).Wait(200).SaveAs();
    ASSERT_TRUE(Run(draw));
    EXPECT_EQ(sketch_ModeOn(), 0) << "the badge did not leave sketch mode";
    const std::vector<ConstraintRow> rows = SavedRows();
    EXPECT_EQ(OfKind(rows, dcmkind::coincident).size(), 4u) << Describe(rows);
    EXPECT_EQ(OfKind(rows, dcmkind::horizontal).size(), 2u) << Describe(rows);
    EXPECT_EQ(OfKind(rows, dcmkind::vertical).size(), 2u) << Describe(rows);
    EXPECT_EQ(OfKind(rows, dcmkind::linearDimension).size(), 1u) << Describe(rows);
    // Still a closed rectangle 10 wide, as the drag left it after the Redo.
    const std::vector<std::pair<Pt3D, Pt3D>> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].first.x == lines[i].second.x || lines[i].first.y == lines[i].second.y);
        EXPECT_LT(Pt3D_Distance(lines[i].second, lines[(i + 1) % 4].first), 1e-9);
    }
    EXPECT_NEAR(std::fabs(lines[0].second.x - lines[0].first.x), 10.0, 1e-6);
}

// The Horizontal and Vertical tools of the dimension palette in sketch mode,
// from corner to corner of a rectangle: the dimension is linked to the
// sides it was snapped to and drives the sketch as the smart tool's does, so
// a value typed on the bar right after placing it moves the geometry, in one
// "Modify Value" step. The second dimension keeps the first one's width.
TEST_F(ConstraintSessions, HorizontalAndVerticalToolsInASketchMakeDimensionsThatTakeATypedValue) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    // The grid would win over the corners.
    draw.Do([] { gSCData->SetSnapFilter(SNAP_GRID, 0, 0); });
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED).Click({2, 1, 0}).Click({12, 1, 0});
    draw.Click({12, 7, 0}).Click({2, 7, 0}).Click({2, 1, 0}).Move({5, 4, 0}).Escape().Wait(200);
    draw.Do([] { ASSERT_EQ(Lines().size(), 4u); });
    draw.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_HORIZONTAL).Wait(200).Move({2.2, 1.2, 0}).Move({2, 1, 0});
    draw.Click({2, 1, 0}).Wait(100);
    draw.Move({11.8, 1.2, 0})
        .Move({12, 1, 0})
        .Click({12, 1, 0})
        .Wait(100)
        .Move({7, -2.5, 0})
        .Move({7, -3, 0})
        .Click({7, -3, 0})
        .Wait(200);
    draw.Type(0, "5").Wait(300).Escape().Wait(100);
    ASSERT_TRUE(Run(draw));
    std::vector<std::pair<Pt3D, Pt3D>> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    const auto width = [](const std::vector<std::pair<Pt3D, Pt3D>>& l) {
        return std::fabs(l[0].second.x - l[0].first.x);
    };
    const auto height = [](const std::vector<std::pair<Pt3D, Pt3D>>& l) {
        return std::fabs(l[1].second.y - l[1].first.y);
    };
    EXPECT_NEAR(width(lines), 5.0, 1e-6) << "the typed width did not move the rectangle";
    EXPECT_EQ(UndoNames().back(), "Modify Value");

    // The right side, where the first value left it.
    const Pt3D low = lines[1].first, high = lines[1].second;
    const Pt3D place{low.x + 4, (low.y + high.y) / 2, 0};
    DrawingSession vertical = Session();
    vertical.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_VERTICAL).Click(low).Wait(100).Click(high).Wait(100);
    vertical.Move({place.x + 0.5, place.y, 0}).Move(place).Click(place).Wait(200);
    vertical.Type(0, "3").Wait(300).Escape().Wait(100);
    SolveAndSave(vertical);
    ASSERT_TRUE(Run(vertical));
    lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(height(lines), 3.0, 1e-6) << "the typed height did not move the rectangle";
    EXPECT_NEAR(width(lines), 5.0, 1e-6) << "the first dimension no longer holds the width";
    const std::vector<ConstraintRow> rows = SavedRows();
    const std::vector<ConstraintRow> dimensions = OfKind(rows, dcmkind::linearDimension);
    ASSERT_EQ(dimensions.size(), 2u) << Describe(rows);
    // Each measures a side of the rectangle: a line, then the dimension.
    for (const ConstraintRow& r : dimensions)
        EXPECT_EQ(r.parents, (std::vector<int32_t>{kLine, ENT_DIMENSION})) << Describe(rows);
    const std::vector<std::string> names = UndoNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Modify Value"), 2);
}

// A pointer resting for more than 90 ticks on a constraint's anchor shows
// its name in a tip and marks its geometry; moving away hides it.
TEST_F(ConstraintSessions, APointerRestingOnAConstraintShowsItsTipAndMovingAwayHidesIt) {
    ASSERT_NO_FATAL_FAILURE(StartSketch());
    DrawingSession draw = Session();
    draw.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({1, 1, 0}).Click({10, 1, 0}).Wait(300).Escape();
    ASSERT_TRUE(Run(draw));
    DCMClass* horizontal = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (DCMClass* c = dcm_Of(e->GetEntity()); c != nullptr && c->Kind() == dcmkind::horizontal)
            horizontal = c;
    ASSERT_NE(horizontal, nullptr) << "the level line got no horizontal constraint";
    ASSERT_TRUE(horizontal->HasPoints());
    const Pt3D anchor = *horizontal->AccessPts(0);

    DrawingSession hover = Session();
    hover.Move(anchor).Wait(50).Move(anchor).Wait(1700).Move(anchor);
    hover.Do([horizontal] {
        EXPECT_EQ(sketch_HoverConstraint(), horizontal);
        HWND tip = win_ToolTipWindow();
        EXPECT_TRUE(tip != nullptr && IsWindowVisible(tip)) << "no tip shows";
    });
    hover.Move({anchor.x + 15, anchor.y + 15, 0}).Wait(50).Do([] {
        EXPECT_EQ(sketch_HoverConstraint(), nullptr);
        HWND tip = win_ToolTipWindow();
        EXPECT_TRUE(tip == nullptr || !IsWindowVisible(tip)) << "the tip stays";
    });
    SolveAndSave(hover);
    ASSERT_TRUE(Run(hover));
}

}  // namespace
}  // namespace torvex::test
