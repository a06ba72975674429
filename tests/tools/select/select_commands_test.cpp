// The select tool's commands on real lines and fake entities in a fixed view:
// Select Connected walks a closed chain of four lines one link after another
// and stops at a gap of 1e-5, each curve adding one neighbour; the list pick
// lists every one of twelve overlapping entities with its hit's id and leaves
// the selection alone; the curve pick orders two crossing lines by the
// distance of their nearest points, lists more curves than the selection set
// holds at first, and stops when Shift is let go; the drag pick takes only
// bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/tools/select/select_commands.h"
#include "tests/selection/pick/pick_fakes.h"

namespace torvex::test {
namespace {

// The fixed view's pixels (a pixel a tenth of a unit, y down from 1000), the
// leave flag of the selection's hooks, the key table's Shift value, and the
// points the point input delivers (an empty script delivers none and leaves).
struct FixedViewInput : PickLoopInput {
    explicit FixedViewInput(RecordingHooks& hooks) : hooks_(hooks) { pick_SetLoopInput(this); }
    ~FixedViewInput() override { pick_SetLoopInput(nullptr); }
    FixedViewInput(const FixedViewInput&) = delete;
    FixedViewInput& operator=(const FixedViewInput&) = delete;

    void ScreenToView(int16_t h, int16_t v, double* x, double* y) const override {
        *x = h / 10.0;
        *y = (1000 - v) / 10.0;
    }
    uint8_t LeaveTool() const override { return static_cast<uint8_t>(hooks_.leaveTool); }
    void SetLeaveTool(uint8_t value) override { hooks_.leaveTool = value; }
    int32_t ShiftValue() const override { return shift; }
    void SetShiftHook(KeyHook h) override { hook = h; }
    bool PickPoint(Pt3D* point) override {
        ++reads;
        if (beforePoint)
            beforePoint();
        if (points.empty()) {
            hooks_.leaveTool = 1;
            return false;
        }
        const std::optional<Pt3D> next = points.front();
        points.pop_front();
        if (!next)
            return false;
        *point = *next;
        return true;
    }
    void WaitForButtonsUp() override { ++buttonWaits; }

    std::deque<std::optional<Pt3D>> points;
    std::function<void()> beforePoint;
    int32_t shift = 0;
    KeyHook hook = nullptr;
    int reads = 0;
    int buttonWaits = 0;

  private:
    RecordingHooks& hooks_;
};

class SelectCommands : public ::testing::Test {
  protected:
    ~SelectCommands() override { lines_.Clear(1); }

    // A shown line of the model list with its extents cache (world = view plane).
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        line->ComputeExtents(17);
        lines_.Append(line);
        return line;
    }
    static void Pick(Selection& selection, EntData* entity) {
        PickResult record;
        record.entity = entity;
        selection.AddRecord(record, 1, false);
    }
    static std::vector<EntData*> Picked(Selection& selection) {
        std::vector<EntData*> out;
        for (const PickResult& r : selection.SelList())
            out.push_back(r.entity);
        return out;
    }

    RecordingHooks hooks;
    FakeSelectPrefs prefs;
    FakePickHost host;
    FixedViewInput input{hooks};
    Selection sel;
    PickRequest request;

  private:
    struct ModelScope {
        ModelScope(EntListClass* list) : previous(ModelList) { ModelList = list; }
        ~ModelScope() { ModelList = previous; }
        EntListClass* previous;
    };
    EntListClass lines_{EntListOwnership::Owning};
    ModelScope scope_{&lines_};
};

TEST_F(SelectCommands, SelectConnectedWalksAClosedChainOfFourLinesOneLinkAfterAnother) {
    // Model order a, c, b, d; the chain runs a - b - c - d - a.
    const Pt3D p0(0, 0, 0), p1(10, 0, 0), p2(10, 10, 0), p3(0, 10, 0);
    LineClass* a = Line(p0, p1);
    LineClass* c = Line(p2, p3);
    LineClass* b = Line(p1, p2);
    LineClass* d = Line(p3, p0);
    Pick(sel, a);
    EXPECT_TRUE(select_SelectConnected(sel));
    // a meets b and d and adds b, the earlier in the model; b adds c, c adds
    // d, and d finds both its neighbours selected.
    EXPECT_EQ(Picked(sel), (std::vector<EntData*>{a, b, c, d}));
    EXPECT_TRUE(SelListAgrees(sel));
    for (EntData* e : {a, b, c, d})
        EXPECT_EQ(e->Flags().selected, 1);
    EXPECT_EQ(sel.UpdateDepth(), 0);
    EXPECT_FALSE(hooks.refreshes.empty()) << "the walk's update bracket refreshed nothing";
}

TEST_F(SelectCommands, SelectConnectedStopsAtAGapOfOneHundredThousandth) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* b = Line(Pt3D(10, 0, 0), Pt3D(10, 10, 0));
    LineClass* gap = Line(Pt3D(10, 10 + 1e-5, 0), Pt3D(0, 10, 0));
    LineClass* touching = Line(Pt3D(10, 10, 5e-7), Pt3D(20, 20, 0));
    Pick(sel, a);
    select_SelectConnected(sel);
    EXPECT_EQ(Picked(sel), (std::vector<EntData*>{a, b, touching}));
    EXPECT_EQ(gap->Flags().selected, 0);
}

TEST_F(SelectCommands, SelectConnectedAddsOneNeighbourPerCurveTheFirstOfTheModelThatQualifies) {
    // Around a hub at the end of a: a line the request refuses (subtype), a
    // hidden one and one that qualifies; a further line meets a's start.
    LineClass* a = Line(Pt3D(-10, 0, 0), Pt3D(0, 0, 0));
    LineClass* refused = Line(Pt3D(0, 0, 0), Pt3D(0, 10, 0));
    LineClass* hidden = Line(Pt3D(0, 0, 0), Pt3D(0, -10, 0));
    LineClass* taken = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* behind = Line(Pt3D(-20, 0, 0), Pt3D(-10, 0, 0));
    for (LineClass* line : {a, hidden, taken, behind})
        line->SetSubType(7);
    hidden->Flags().hiddenState = 3;
    const PickRequest saved = CurrentRequest;
    CurrentRequest = PickRequest();
    CurrentRequest.subtypeFilter = 7;
    Pick(sel, a);
    select_SelectConnected(sel);
    CurrentRequest = saved;
    // a adds taken only; taken meets nothing unselected that qualifies, so
    // the line behind a's start stays out.
    EXPECT_EQ(Picked(sel), (std::vector<EntData*>{a, taken}));
    EXPECT_EQ(refused->Flags().selected, 0);
    EXPECT_EQ(behind->Flags().selected, 0);
}

TEST_F(SelectCommands, ListPickListsTwelveOverlappingEntitiesAndLeavesTheSelectionAlone) {
    PickModel model;
    PickEntity* selected = model.Add(ENT_LINE, Segment(50, 80, 60, 80));
    selected->ids = {7};
    std::vector<PickEntity*> stack;
    for (int i = 0; i < 12; ++i) {
        stack.push_back(model.Add(ENT_LINE, Segment(10, 10, 30, 10)));
        stack.back()->ids = {100 + i};
    }
    PickResult record;
    record.entity = selected;
    record.AddId(7);
    ASSERT_TRUE(sel.AddRecord(record, 1, false));

    // A pick square of 8 pixels about the pixel of (20, 10): its first corner
    // is 4 pixels up and left, where the quick test looks.
    const int16_t x = PixelX(20), y = PixelY(10);
    std::vector<PickedEntity> list;
    EXPECT_TRUE(select_PickIntoList(sel, request, x - 4, y - 4, x + 4, y + 4, &list));
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list[static_cast<size_t>(i)].entity, stack[static_cast<size_t>(i)]);
        EXPECT_EQ(list[static_cast<size_t>(i)].id, 100 + i);
        EXPECT_EQ(stack[static_cast<size_t>(i)]->Flags().selected, 0);
    }
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, selected);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{7}));
    EXPECT_EQ(sel.hitCount, 0);

    // The same answers through the view's pick index.
    host.useIndex = true;
    std::vector<PickedEntity> indexed;
    select_PickIntoList(sel, request, x - 4, y - 4, x + 4, y + 4, &indexed);
    ASSERT_EQ(indexed.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(indexed[i].entity, list[i].entity);
}

TEST_F(SelectCommands, CurvePickOrdersTwoCrossingLinesByTheDistanceOfTheirNearestPoints) {
    LineClass* rising = Line(Pt3D(0, 0, 0), Pt3D(10, 10, 0));
    LineClass* falling = Line(Pt3D(0, 10, 0), Pt3D(10, 0, 0));
    Line(Pt3D(100, 100, 0), Pt3D(110, 100, 0))->Flags().shown = 0;  // not shown: never listed
    struct Case {
        Pt3D at;
        EntData* nearer;
        EntData* farther;
        double nearDistance;
        Pt3D foot;  // the nearer line's point nearest the picked point
    };
    // (6, 4.5) lies 0.5 / sqrt 2 off the falling line and 1.5 / sqrt 2 off the
    // rising one; (6, 7) 1 / sqrt 2 off the rising one and 3 / sqrt 2 off the other.
    const Case cases[] = {
        {Pt3D(6, 4.5, 0), falling, rising, 0.5 / std::sqrt(2.0), Pt3D(5.75, 4.25, 0)},
        {Pt3D(6, 7, 0), rising, falling, 1.0 / std::sqrt(2.0), Pt3D(6.5, 6.5, 0)},
    };
    for (const Case& c : cases) {
        input.points = {c.at};
        hooks.leaveTool = 0;
        std::vector<CurveAtPoint> curves;
        EXPECT_TRUE(select_PickCurvesAtPoint(sel, request, &curves));
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0].curve, c.nearer);
        EXPECT_EQ(curves[1].curve, c.farther);
        EXPECT_NEAR(curves[0].distance, c.nearDistance, 1e-9);
        EXPECT_LT(curves[0].distance, curves[1].distance);
        EXPECT_NEAR(Pt3D_Distance(curves[0].point, c.foot), 0.0, 1e-9);
    }
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(input.hook, nullptr) << "the curve pick's Shift handler stays installed";
}

TEST_F(SelectCommands, CurvePickListsMoreCurvesThanTheSelectionSetHoldsAtFirst) {
    // Parallel lines one unit apart: 1,200 of them, beyond the 998 records a
    // fresh selection set takes before it grows. Nearest first, all of them.
    constexpr int kCurves = 1200;
    for (int i = 0; i < kCurves; ++i)
        Line(Pt3D(0, i, 0), Pt3D(10, i, 0));
    input.points = {Pt3D(5, -1, 0)};
    std::vector<CurveAtPoint> curves;
    EXPECT_TRUE(select_PickCurvesAtPoint(sel, request, &curves));
    ASSERT_EQ(curves.size(), static_cast<size_t>(kCurves));
    for (int i = 0; i < kCurves; ++i)
        EXPECT_NEAR(curves[static_cast<size_t>(i)].distance, i + 1.0, 1e-9) << i;
    EXPECT_EQ(sel.Count(), 0);
}

TEST_F(SelectCommands, CurvePickWaitsForAPointAndStopsWhenShiftIsLetGoOrTheToolIsLeft) {
    Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    // An event without a point reads on; the point then counts.
    input.points = {std::nullopt, Pt3D(5, 1, 0)};
    std::vector<CurveAtPoint> curves;
    EXPECT_TRUE(select_PickCurvesAtPoint(sel, request, &curves));
    EXPECT_EQ(input.reads, 2);
    EXPECT_EQ(curves.size(), 1u);
    EXPECT_GE(input.buttonWaits, 1);

    // Shift pressed and let go before a point: the pick stops, false.
    input.reads = 0;
    input.points = {std::nullopt, Pt3D(5, 1, 0)};
    input.beforePoint = [this] {
        input.shift = input.reads == 1 ? 500 : -1;
        input.hook(0);
    };
    EXPECT_FALSE(select_PickCurvesAtPoint(sel, request, &curves));
    EXPECT_EQ(input.reads, 2);
    EXPECT_TRUE(curves.empty());
    input.beforePoint = nullptr;

    // Select All meanwhile (leave flag 101): no point, the flag cleared, false.
    input.points = {std::nullopt};
    input.beforePoint = [this] { hooks.leaveTool = SEL_LEAVE_SELECT_ALL; };
    EXPECT_FALSE(select_PickCurvesAtPoint(sel, request, &curves));
    EXPECT_EQ(hooks.leaveTool, 0);
}

// A render decal is met by its own pick: inside its outline, not beside it.
TEST_F(SelectCommands, DragPickMeetsARenderDecalInsideItsOutline) {
    AppSettingsScope state;
    ASSERT_TRUE(state.Ok());
    PickModel model;
    model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    kelRenderDecal decal;
    decal.Flags().shown = 1;
    decal.SetAutoWrap(false);
    decal.SetWrapMode(DECAL_WRAP_PLANAR);
    decal.SetWidth(4.0);
    decal.SetHeight(2.0);
    ASSERT_TRUE(decal.PlaceAt(Pt3D(50, 50, 0), Pt3D(0, 0, 1), 0.0, 0.0, 1.0));
    decal.Tessellate(0, 0.0, 0.0);
    decal.ComputeExtents(17);
    ExtentsCache* box = decal.Extents();
    ASSERT_NE(box, nullptr);
    box->viewMin = Pt3D(48, 49, 0);
    box->viewMax = Pt3D(52, 51, 0);
    box->left = PixelX(48);
    box->right = PixelX(52);
    box->top = PixelY(51);
    box->bottom = PixelY(49);
    model.List().Append(&decal);
    EXPECT_EQ(select_DragPickAt(sel, PixelX(51.2), PixelY(50.6), 8), &decal);
    // Near enough for its box, but the pointer is beside the outline.
    EXPECT_EQ(select_DragPickAt(sel, PixelX(52.3), PixelY(50), 8), nullptr);
    EXPECT_EQ(decal.Flags().selected, 0) << "the drag pick selects nothing itself";
    model.List().RemoveEntity(&decal);
}

TEST_F(SelectCommands, DragPickTakesTheFirstBodyUnderThePointerAndNothingElse) {
    PickModel model;
    model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity* solid = model.Add(ENT_SOLID, Segment(10, 10, 30, 10));
    PickEntity* mesh = model.Add(ENT_MESH, Segment(10, 10, 30, 10));
    model.Add(ENT_TEXT, Segment(60, 60, 70, 60));
    EXPECT_EQ(select_DragPickAt(sel, PixelX(20), PixelY(10), 8), solid);
    solid->Flags().hiddenState = 3;
    EXPECT_EQ(select_DragPickAt(sel, PixelX(20), PixelY(10), 8), mesh);
    EXPECT_EQ(select_DragPickAt(sel, PixelX(65), PixelY(60), 8), nullptr);
    EXPECT_EQ(select_DragPickAt(sel, PixelX(80), PixelY(80), 8), nullptr);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(mesh->Flags().selected, 0);
}

}  // namespace
}  // namespace torvex::test
