// Sketch mode on a document of real entities: the frame of a new sketch on
// the principal planes and with an offset; the state's sketch number and the
// active sketch; the layers of new sketches beside gaps in the numbering,
// restored exactly on leaving and deleted with an emptied sketch; a session
// that is one document command (a new sketch and what was drawn in it undone
// at once, an existing sketch's points put back as they were at entry, a
// failed solve on leaving keeping the geometry); the badge's press table and
// its window; the palettes and settings put back; the hover tip leaving the
// selection alone; a drag whose regeneration fails taking back only itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "modeling/base/kellist.h"
#include "tests/sketch/sketch_mode_fixture.h"

namespace torvex::test {
namespace {

// Compares by distance, so rounding in a computed axis or origin does not fail a check. It serves
// directions as well as points.
bool Near(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length() < 1e-9;
}

using SketchFrames = SketchModeFixture;

// Opposite normals end on one shared direction: (0, 0, -1) becomes (0, 0, 1), and (0, 1, 0)
// becomes (0, -1, 0), while (0, -1, 0) stays. The x axis is (1, 0, 0) except for a normal along x,
// where it is (0, 1, 0). In the last row the offset moves the origin along the normal, from 0 to
// 2.5.
TEST_F(SketchFrames, ANewSketchTakesThePrincipalPlanesAxesAndItsOffset) {
    struct Case {
        Pt3D normal, origin;
        double offset;
        Pt3D wantNormal, wantX, wantOrigin;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 3}, 0.0, {0, 0, 1}, {1, 0, 0}, {0, 0, 3}},
        {{0, 0, -1}, {0, 0, 0}, 0.0, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
        {{0, 1, 0}, {0, 0, 0}, 0.0, {0, -1, 0}, {1, 0, 0}, {0, 0, 0}},
        {{0, -1, 0}, {0, 2, 0}, 0.0, {0, -1, 0}, {1, 0, 0}, {0, 2, 0}},
        {{-1, 0, 0}, {0, 0, 0}, 0.0, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {{0, 0, 1}, {0, 0, 0}, 2.5, {0, 0, 1}, {1, 0, 0}, {0, 0, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal " << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        // The reset comes before the offset is set, so that a row starts from a fresh state and
        // carries just its own offset.
        sketch_State().Reset();
        sketch_State().planeOffset = c.offset;
        Pt3D n = c.normal, x, y;
        // The normal is passed by address because the call may turn it round; the sketch is then
        // made from the turned one.
        sketch_AxesFromNormal(&n, &x, &y);
        EXPECT_TRUE(Near(n, c.wantNormal));
        EXPECT_TRUE(Near(x, c.wantX));
        EXPECT_TRUE(Near(y, n ^ x));
        EntData* sketch = sketch_Create(n, x, c.origin);
        ASSERT_NE(sketch, nullptr);
        SketchFrame f;
        ASSERT_TRUE(sketch_GetFrame(sketch, &f));
        EXPECT_TRUE(Near(f.origin, c.wantOrigin));
        EXPECT_TRUE(Near(f.normal, c.wantNormal));
        EXPECT_TRUE(Near(ActivePlane->Origin(), c.wantOrigin));
        EXPECT_EQ(sketch->Flags().hiddenState, 1);
        EXPECT_EQ(sketch_ModeOn(), 1);
        EntData* axis = nullptr;
        ASSERT_TRUE(link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, 2, &axis));
        // The second axis link leads to the y axis line, whose ends lie exactly one unit apart
        // along n ^ x.
        EXPECT_TRUE(Near(axis->RefPts(1) - axis->RefPts(0), n ^ x));
        // Leaving ends the mode before the next row creates its own sketch.
        sketch_Leave();
    }
}

// The number is the first one free among the layers: 1 on an empty table, 3 once "Sketch 1" and
// "Sketch 2" exist, and 1 again when there is no table to search.
TEST_F(SketchFrames, TheStateNumbersSketchesAndKeepsTheActiveOne) {
    sketch_State().Reset();
    EXPECT_EQ(sketch_State().sketchNumber, 1);
    table_->AddLayer("Sketch 1", 0, 0);
    table_->AddLayer("Sketch 2", 0, 0);
    sketch_State().Reset();
    EXPECT_EQ(sketch_State().sketchNumber, 3);
    CurrentLayerTable = nullptr;
    sketch_State().Reset();
    EXPECT_EQ(sketch_State().sketchNumber, 1);
    CurrentLayerTable = table_.get();

    SolidClass a, b;
    // The flag decides whether an active sketch may be replaced. With false, b does not displace
    // a; with true it does, and null with true clears the entry.
    sketch_SetActive(&a, false);
    sketch_SetActive(&b, false);
    EXPECT_EQ(sketch_GetActive(), &a);
    sketch_SetActive(&b, true);
    EXPECT_EQ(sketch_GetActive(), &b);
    // The two solids live on the stack, so the state must let go of them before the test returns.
    sketch_SetActive(nullptr, true);
    EXPECT_EQ(sketch_GetActive(), nullptr);
}

using SketchLayers = SketchModeFixture;

// Groups 1, 3 and 5 exist, so the new sketch takes number 2. Groups 1 and 3 are then hidden and 5
// stays visible, which shows that the hidden set is not simply the lower numbers.
TEST_F(SketchLayers, ANewSketchFillsTheFirstGapAndHidesOnlyTheGroupsBeforeIt) {
    const int16_t container = sketch_LayersContainer();
    for (int n : {1, 3, 5})
        table_->AddLayer(sketch_LayerName(SKETCH_STR_GROUP_LAYER, n).c_str(), container, 0);
    // Taken after the layers are added and before the sketch is made, since making it hides some
    // of them.
    const std::vector<int16_t> before = VisibleLayers();
    // The reset in SetUp ran before these layers existed and found number 1, so the number has to
    // be looked up again.
    sketch_State().Reset();
    ASSERT_EQ(sketch_State().sketchNumber, 2);
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    ASSERT_NE(sketch, nullptr);
    EXPECT_FALSE(Visible(Layer("Sketch 1")));
    EXPECT_FALSE(Visible(Layer("Sketch 3")));
    EXPECT_TRUE(Visible(Layer("Sketch 5")));
    const int16_t geometry = Layer("Sketch Geometry 2");
    ASSERT_GT(geometry, 0);
    EXPECT_EQ(table_->GetCurrentIndex(), geometry);
    EXPECT_EQ(sketch->GetLayer(), Layer("Sketch 2"));
    EXPECT_EQ(sketch_LayerId(sketch, SketchLayer::geometry), geometry);

    // One line is enough to keep the sketch; left empty, it would be deleted on leaving together
    // with its layers.
    DrawLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketch_Leave();
    // Every layer visible before is visible again, and the kept sketch's layers exist.
    for (int16_t id : before)
        EXPECT_TRUE(Visible(id)) << table_->GetName(id);
    EXPECT_GT(Layer("Sketch Geometry 2"), 0);
    EXPECT_TRUE(Live(sketch));
}

TEST_F(SketchLayers, EditingIsolatesTheSketchAndLeavingRestoresExactlyTheVisibleLayers) {
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    EXPECT_GT(port_.layerRefreshes, 0) << "the Layer Manager missed the new sketch's layers";
    DrawLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketch_Leave();
    // Both layers are made outside sketch mode, so that the edit below is what hides the first,
    // while the second is already off and must stay off.
    const int16_t mine = table_->AddLayer("Mine", 0, 0);
    const int16_t off = table_->AddLayer("Off", 0, 0);
    table_->SetVisible(off, 0);
    const std::vector<int16_t> before = VisibleLayers();

    // The counter goes back to zero before entering and again before leaving, so that each check
    // speaks for its own step.
    port_.layerRefreshes = 0;
    ASSERT_EQ(sketch_EditEntity(sketch), 1);
    EXPECT_FALSE(Visible(mine));
    EXPECT_TRUE(Visible(Layer("Sketch Geometry 1")));
    // Even the edited sketch's own construction layer is hidden, while its geometry layer is
    // shown.
    EXPECT_FALSE(Visible(Layer("Sketch Construction 1")));
    EXPECT_GT(port_.layerRefreshes, 0) << "the Layer Manager missed the isolation";
    port_.layerRefreshes = 0;
    sketch_Leave();
    EXPECT_GT(port_.layerRefreshes, 0) << "the Layer Manager missed the layers given back";
    std::vector<int16_t> after = VisibleLayers();
    for (int16_t id : before)
        EXPECT_TRUE(std::count(after.begin(), after.end(), id) == 1) << table_->GetName(id);
    EXPECT_FALSE(Visible(off));
}

TEST_F(SketchLayers, AnEmptiedSketchGoesWithItsFiveLayersAndComesBackWithOneUndo) {
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketch_Leave();
    const int16_t commands = history_.CountUndo();

    // The edit is started from the line, a member, and still opens the sketch that holds it.
    ASSERT_EQ(sketch_EditEntity(line), 1);
    UndoList* h = undo_GetCurrent();
    h->InitList("Delete", 1);
    // The header is saved before the delete state changes; saved afterwards, it would hold the
    // deleted state and undo could not revive the line.
    undo_SaveHeader(line);
    line->Flags().SetDeleteState(ENT_DELETED);
    h->CloseList();
    sketch_Leave();
    EXPECT_FALSE(Live(sketch));
    for (const char* name : {"Sketch 1", "Sketch Geometry 1", "Sketch Constraints 1", "Sketch Dimensions 1",
                             "Sketch Construction 1"})
        EXPECT_LT(Layer(name), 0) << name;
    // The whole session counts as one document command. It holds the deletion of the line and the
    // removal of the emptied sketch, so a single undo revives both.
    ASSERT_EQ(history_.CountUndo(), commands + 1);
    undo_Undo(0);
    EXPECT_TRUE(Live(sketch));
    EXPECT_TRUE(Live(line));
}

using SketchSession = SketchModeFixture;

TEST_F(SketchSession, OneDocumentUndoTakesANewSketchAndItsCurvesBack) {
    const int16_t before = history_.CountUndo();
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    // Inside the mode a separate list is current, so the two lines below become commands of the
    // session and leave the document's history alone.
    ASSERT_NE(undo_GetCurrent(), &history_);
    LineClass* a = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    LineClass* b = DrawLine(Pt3D(2, 0, 0), Pt3D(2, 1, 0));
    // Undo inside sketch mode takes back the sketch's own last command only.
    undo_Undo(0);
    EXPECT_FALSE(Live(b));
    EXPECT_TRUE(Live(a));
    // A window that binds its document again keeps the session's list;
    // another document keeps its own.
    UndoList other;
    // The document's history is exchanged for the session's list while the mode is on. A foreign
    // list and null come back unchanged, and after leaving so does the document's own.
    EXPECT_EQ(sketch_SessionUndoFor(&history_), sketch_UndoList());
    EXPECT_EQ(sketch_SessionUndoFor(&other), &other);
    EXPECT_EQ(sketch_SessionUndoFor(nullptr), nullptr);
    sketch_Leave();
    EXPECT_EQ(undo_GetCurrent(), &history_);
    EXPECT_EQ(sketch_SessionUndoFor(&history_), &history_);
    ASSERT_EQ(history_.CountUndo(), before + 1);
    // The creation of the sketch and the surviving line share this command. The second line was
    // already taken back inside the session.
    undo_Undo(0);
    EXPECT_FALSE(Live(sketch));
    EXPECT_FALSE(Live(a));
}

TEST_F(SketchSession, CurvesDrawnOnTheSketchLayersThatJoinedNoSketchKeepItAndGoWithOneUndo) {
    const int16_t before = history_.CountUndo();
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 2));
    // Curves drawn on the sketch's current layer without being linked to it.
    auto loose = [&](const Pt3D& a, const Pt3D& b) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Line", 1);
        LineClass* line = AddLine(a, b);
        // No sketch was passed to AddLine, so the line has no link to one. The layer is all that
        // ties it to the sketch.
        line->SetLayer(CurrentLayerTable->GetCurrentIndex(), nullptr);
        undo_SaveRemove(line, 0);
        h->CloseList();
        return line;
    };
    LineClass* a = loose(Pt3D(0, 0, 2), Pt3D(2, 0, 2));
    LineClass* b = loose(Pt3D(2, 0, 2), Pt3D(2, 1, 2));
    undo_Undo(0);
    EXPECT_FALSE(Live(b));
    // One unlinked line is still live at this point. It has to count as content, or the sketch
    // would be treated as empty and its layers deleted from under the line.
    sketch_Leave();
    // Leaving loses no drawn curve: the sketch and its layers stay.
    EXPECT_TRUE(Live(sketch));
    EXPECT_TRUE(Live(a));
    EXPECT_TRUE(CurrentLayerTable->HasLayer(a->GetLayer()));
    ASSERT_EQ(history_.CountUndo(), before + 1);
    undo_Undo(0);
    EXPECT_FALSE(Live(sketch));
    EXPECT_FALSE(Live(a));
}

TEST_F(SketchSession, UndoAfterEditingPutsThePointsBackAsTheyWereAtEntry) {
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    sketch_Leave();
    const int16_t before = history_.CountUndo();

    ASSERT_EQ(sketch_EditEntity(sketch), 1);
    // Two separate commands move the end from 2 to 3 and then to 4, so that the state at entry
    // differs from the state before the last command.
    for (double x : {3.0, 4.0}) {
        UndoList* h = undo_GetCurrent();
        h->InitList("Move", 1);
        // The points are saved before they change, because undo gives back what was saved.
        line->Undo(UNDO_PTS, 0);
        line->SetPts(1, x, 0, 0);
        h->CloseList();
    }
    sketch_Leave();
    EXPECT_TRUE(Near(line->RefPts(1), Pt3D(4, 0, 0)));
    ASSERT_EQ(history_.CountUndo(), before + 1);
    undo_Undo(0);
    // The end returns to 2, where it was at entry, and not to 3, where the last move began.
    EXPECT_TRUE(Near(line->RefPts(1), Pt3D(2, 0, 0)));
    EXPECT_TRUE(Live(sketch));
    EXPECT_TRUE(Live(line));
}

// The line climbs from y 0 to y 1 although a horizontal constraint is linked to it, so a solve
// that was applied would move it. Its points staying put shows that the failed solve wrote nothing
// back.
TEST_F(SketchSession, LeavingWithAFailedSolveKeepsTheGeometryAndSaysSo) {
    EntData* sketch = sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    auto* horizontal = new DCMClass(dcmkind::horizontal);
    model_.Append(horizontal);
    link_Add(line, horizontal, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    // A plane the solver cannot take: nothing is read back.
    sketch_SetFrame(sketch, Pt3D(), Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // The zero normal set above describes no plane, so the solve reports 0.
    EXPECT_EQ(sketch_SolveActive(false), 0);
    const int16_t before = history_.CountUndo();
    sketch_Leave();
    EXPECT_TRUE(Near(line->RefPts(1), Pt3D(2, 1, 0)));
    // The user is told exactly once, so the earlier failed solve, called with false, adds no
    // message of its own.
    EXPECT_EQ(std::count(port_.messages.begin(), port_.messages.end(), SKETCH_STR_UNSOLVED), 1);
    EXPECT_TRUE(Live(sketch));
    EXPECT_EQ(history_.CountUndo(), before);  // the creation's command was already counted open
}

TEST_F(SketchSession, TheActiveSketchSolvesToItsConstraints) {
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    auto* horizontal = new DCMClass(dcmkind::horizontal);
    model_.Append(horizontal);
    link_Add(line, horizontal, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(sketch_SolveActive(true), 1);
    // The solver may move either end, so the two heights are compared with each other and not with
    // a fixed value. The tolerance is wider than that of Near because the result comes from a
    // solve.
    EXPECT_NEAR(line->RefPts(0).y, line->RefPts(1).y, 1e-6);
    EXPECT_EQ(sketch_AxisStandInCount(), 0);  // the sketch has axis lines of its own
    sketch_SetActive(nullptr, true);
    // With no active sketch there is nothing to solve, and that counts as success.
    EXPECT_EQ(sketch_SolveActive(true), 1);
}

using SketchBadge = SketchModeFixture;

TEST_F(SketchBadge, PressesOnTheBadgeFollowItsTable) {
    // These must be constants: the sums in the table are of type int, and braces accept them for
    // int16_t without a narrowing error just because their values are known when compiling.
    const int16_t w = 800, h = 600;
    struct Case {
        int16_t x, y;
        bool hit;
    };
    // The badge's upper left corner is at (711, 511), and most rows are offsets from it. An x
    // offset of 36 misses while 37 hits at nearly the same height. The window's corner (800, 600)
    // still counts as a hit, but y 601 is outside, and so is x 710, one pixel left of the badge.
    const Case cases[] = {
        {w - 89 + 10, h - 89 + 10, false},  // the band along the upper and left edges
        {w - 89 + 36, h - 89 + 70, false},
        {w - 89 + 70, h - 89 + 36, false},
        {w - 89 + 37, h - 89 + 71, true},
        {w - 5, h - 5, true},
        {w - 89 + 50, h - 89 + 50, true},
        {w, h, true},
        {w - 90, h - 5, false},
        {w - 5, h + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sketch_BadgeHit(c.x, c.y, w, h), c.hit) << c.x << ", " << c.y;
}

TEST_F(SketchBadge, OnlyTheSketchWindowShowsTheBadgeAndLeavesOnIt) {
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    DrawLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    sketch_DrawBadge();
    ASSERT_EQ(port_.badges.size(), 1u);
    EXPECT_EQ(port_.badges[0], (std::vector<int16_t>{800 - 89, 600 - 89, 800, 600}));
    // Sketch mode belongs to window 1. In window 2 no second badge is drawn, and a press on the
    // same spot neither counts nor ends the mode.
    globals->CurDrawWindow = 2;
    sketch_DrawBadge();
    EXPECT_EQ(port_.badges.size(), 1u);
    EXPECT_EQ(sketch_BadgeClick(795, 595), 0);
    EXPECT_EQ(sketch_ModeOn(), 1);
    globals->CurDrawWindow = 1;
    // This point lies left of and above the badge, which starts at (711, 511), so the press is
    // left to others.
    EXPECT_EQ(sketch_BadgeClick(700, 500), 0);
    EXPECT_EQ(sketch_BadgeClick(795, 595), 1);
    EXPECT_EQ(sketch_ModeOn(), 0);
    // The same press does nothing now, because the mode has already ended.
    EXPECT_EQ(sketch_BadgeClick(795, 595), 0);
}

TEST_F(SketchBadge, PalettesAndSettingsComeBackAsTheyWere) {
    // Of these six slots 3 and 8 start shown. Slot 5 is shown as well but lies outside the set, so
    // it must come through untouched.
    for (int slot : {2, 3, 4, 6, 8, 9})
        globals->SetPaletteShown(slot, slot == 3 || slot == 8);
    globals->SetPaletteShown(5, true);
    // The two options start with different values, so a restore that wrote one fixed value to both
    // would be noticed.
    port_.assist[0] = 0;
    port_.assist[1] = 1;
    port_.axisDisplay = 1;
    port_.renderMode = 4;
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    EXPECT_EQ(port_.paletteItems, 15);
    EXPECT_EQ(port_.renderMode, 1);
    EXPECT_EQ(port_.axisDisplay, 0);
    EXPECT_FALSE((port_.menuItems[{SKETCH_PALETTE_MENU, 3}]));
    EXPECT_FALSE((port_.menuItems[{SKETCH_TOOLS_MENU, 1}]));
    for (int slot : {2, 3, 4, 6, 8, 9})
        EXPECT_FALSE(globals->IsPaletteShown(slot)) << slot;
    // Palettes that were already hidden get no call, so there are two calls and not six. The same
    // holds for showing them again on leaving.
    EXPECT_EQ(port_.paletteCalls, (std::vector<std::pair<int, bool>>{{3, false}, {8, false}}));
    // Emptied so that the calls made on leaving are compared on their own.
    port_.paletteCalls.clear();
    sketch_Leave();
    for (int slot : {2, 3, 4, 6, 8, 9})
        EXPECT_EQ(globals->IsPaletteShown(slot), slot == 3 || slot == 8) << slot;
    EXPECT_TRUE(globals->IsPaletteShown(5));
    EXPECT_EQ(port_.paletteCalls, (std::vector<std::pair<int, bool>>{{3, true}, {8, true}}));
    EXPECT_EQ(port_.paletteItems, 2);
    EXPECT_EQ(port_.assist[0], 0);
    EXPECT_EQ(port_.assist[1], 1);
    EXPECT_EQ(port_.axisDisplay, 1);
    EXPECT_EQ(port_.renderMode, 4);
    EXPECT_TRUE((port_.menuItems[{SKETCH_PALETTE_MENU, 3}]));
    EXPECT_TRUE((port_.menuItems[{SKETCH_TOOLS_MENU, 14}]));
    // Asked with count because the index operator would create the missing entry. No call at all
    // may have been made for this item.
    EXPECT_EQ(port_.menuItems.count({SKETCH_TOOLS_MENU, 10}), 0u);
}

using SketchHover = SketchModeFixture;

TEST_F(SketchHover, ARestingPointerNamesTheConstraintWithoutSelectingItsGeometry) {
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* horizontal = new DCMClass(dcmkind::horizontal);
    model_.Append(horizontal);
    link_Add(line, horizontal, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    // The update gives the constraint its points, and the first of them is where the pointer has
    // to rest.
    horizontal->Update();
    ASSERT_TRUE(horizontal->HasPoints());
    int16_t x = 0, y = 0;
    port_.WorldToScreen(horizontal->RefPts(0), &x, &y);
    line->Flags().SetSelected(0);

    // The rest begins at tick 100. At 190 exactly 90 ticks have passed and nothing shows; at 191
    // it is 91 and the tip appears. The one-pixel moves in between do not start the wait again.
    port_.ticks = 100;
    EXPECT_EQ(sketch_WatchHover(x, y), 0);
    EXPECT_EQ(sketch_WatchHover(x + 1, y), 0);  // starts the rest
    port_.ticks = 190;
    EXPECT_EQ(sketch_WatchHover(x + 1, y + 1), 0);  // 90 ticks: not yet
    port_.ticks = 191;
    EXPECT_EQ(sketch_WatchHover(x, y + 1), 1);
    EXPECT_EQ(sketch_HoverConstraint(), horizontal);
    EXPECT_FALSE(port_.tip.empty());
    // The tip is placed from where the rest began, x + 1 and y, and not from the pointer's last
    // position, x and y + 1.
    EXPECT_EQ(port_.tipAt, (std::pair<int16_t, int16_t>(x + 1 + 6, y - 6)));
    EXPECT_TRUE(port_.highlighted[line]);
    // The geometry is highlighted through the port, so the user's selection stays as it was.
    EXPECT_EQ(line->Flags().IsSelected(), 0);
    // Twenty pixels away the rest is over, and both the tip and the highlight are taken back.
    EXPECT_EQ(sketch_WatchHover(x + 20, y), 0);
    EXPECT_TRUE(port_.tip.empty());
    EXPECT_FALSE(port_.highlighted[line]);
    EXPECT_EQ(line->Flags().IsSelected(), 0);
}

using SketchDrag = SketchModeFixture;

TEST_F(SketchDrag, ADragIsOneCommandOfTheSketchAndSmallMovesAreNotSolved) {
    sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D());
    LineClass* line = DrawLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    line->SetPointMarks(0, nullptr, 0);
    line->Flags().SetSelected(1);
    UndoList* h = undo_GetCurrent();
    const int16_t before = h->CountUndo();
    // The first point is 0.0005 from the start, too short a move to solve; the second makes the
    // real move.
    port_.dragPoints = {Pt3D(0.0005, 0, 0), Pt3D(1, 1, 0)};
    kelList list;
    list.Add(line);
    EXPECT_EQ(sketch_DragEntities(list, Pt3D()), 1);
    EXPECT_EQ(h->CountUndo(), before + 1);
    // The start point lands exactly on the last drag point, so the skipped small step is neither
    // lost nor added twice.
    EXPECT_TRUE(Near(line->RefPts(0), Pt3D(1, 1, 0)));
    undo_Undo(0);
    EXPECT_TRUE(Near(line->RefPts(0), Pt3D(0, 0, 0)));
    // The drag added a single command however many points it took, and undoing it leaves the
    // command that drew the line in place.
    EXPECT_EQ(h->CountUndo(), before);
}

}  // namespace
}  // namespace torvex::test
