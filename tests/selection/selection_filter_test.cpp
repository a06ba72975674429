// The type filter's edits and the entity filter: the curve group, colours
// looked up in the named-colour table (an unnamed colour tests the entry after
// the named ones), the subtype filter that skips colours and layers, locked
// and unselectable layers, and the filter cursor.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "modeling/cad_entities/layers/layer.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "tests/selection/selection_fakes.h"

namespace torvex::test {
namespace {

// Turns the filter's bytes into the set of entry numbers whose byte is not 0, so that filters
// compare as sets and a failed check prints the entries.
std::set<int> SetEntries(const PickRequest& r) {
    std::set<int> out;
    for (int i = 0; i < PICK_TYPE_ENTRIES; ++i) {
        if (r.typeFilter[static_cast<size_t>(i)] != 0)
            out.insert(i);
    }
    return out;
}

// A new request lets every type through, so a case that has to show entries being set first
// empties the filter with mode 0. The lone step {1, 2} works on the full filter and leaves
// everything but the curves.
TEST(SelectFilterTest, EditsOfTheTypeFilter) {
    // An edit at index 1 reaches all nine of these entries, an edit at 9 only itself: {0, 0}, {1,
    // 1}, {9, 2} empties the filter, sets nine entries, then drops 9 and leaves eight.
    const std::set<int> curves{1, 8, 9, 10, 11, 12, 13, 16, 17};
    std::set<int> all;
    for (int i = 0; i < PICK_TYPE_ENTRIES; ++i)
        all.insert(i);
    std::set<int> curvesButLines = curves;
    curvesButLines.erase(9);
    std::set<int> allButCurves = all;
    for (int c : curves)
        allButCurves.erase(c);
    struct Step {
        int index;
        int mode;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::set<int> expected;
    };
    const std::vector<Case> cases = {
        {"only the curve group", {{1, 3}}, curves},
        {"lines cleared after the group", {{0, 0}, {1, 1}, {9, 2}}, curvesButLines},
        {"the curve group cleared", {{1, 2}}, allButCurves},
        {"clear all", {{5, 0}}, {}},
        {"only solids", {{4, 3}}, {4}},
        {"set one after clearing", {{0, 0}, {22, 1}}, {22}},
        {"an unknown mode does nothing", {{0, 0}, {4, 7}}, {}},
        {"an index out of range changes nothing", {{0, 0}, {41, 1}, {-1, 1}}, {}},
    };
    for (const Case& c : cases) {
        PickRequest r;
        for (const Step& s : c.steps)
            SelectFilter::Set(r, s.index, s.mode);
        EXPECT_EQ(SetEntries(r), c.expected) << c.name;
    }
}

TEST(PickRequestTest, DefaultsOfTheSelectionMask) {
    const PickRequest r;
    EXPECT_TRUE(r.AllTypesAllowed());
    for (uint8_t c : r.colorFilter)
        ASSERT_EQ(c, 1);
    EXPECT_EQ(r.selectionValue, 1);
    EXPECT_EQ(r.subElements, 32u);
    EXPECT_EQ(r.minimumCount, 1);
    EXPECT_EQ(r.maximumCount, 32000);
    EXPECT_EQ(r.pickOutline, 1);
    EXPECT_EQ(r.shiftHint, 1);
    EXPECT_EQ(r.filterIndicator, 1);
    EXPECT_EQ(r.includeLocked, 0);
}

struct FilterTest : ::testing::Test {
    RecordingHooks hooks;
    FakeModel model;
    Selection sel;
    // Read while the fixture is constructed, before SetUp replaces the global. TearDown must put
    // it back, because layers dies with the fixture and the global would be left pointing at it.
    LayerClass* previousTable = CurrentLayerTable;
    LayerClass layers{0, 0};
    int16_t layer = 0;
    void SetUp() override {
        CurrentLayerTable = &layers;
        layer = layers.AddLayer("Parts", 0, 0);
        // A failure here keeps the test body from running with an unusable layer index; TearDown
        // still runs.
        ASSERT_GT(layer, 0);
    }
    void TearDown() override { CurrentLayerTable = previousTable; }
};

TEST_F(FilterTest, ColoursOfTheNamedTable) {
    // Named colours 0 (black) and 1 (red); an unnamed colour tests entry 2.
    FakeEntity black(ENT_LINE, Color8(0, 0, 0));
    FakeEntity red(ENT_LINE, Color8(255, 0, 0));
    FakeEntity unnamed(ENT_LINE, Color8(1, 2, 3));
    const PickRequest request;
    EXPECT_TRUE(sel.PassesFilter(&unnamed, request, false));
    // The colour switches are taken from the set's own SelectionMask. Entry 2 stays off for the
    // rest of the test, so the checks on black and red also show that it touches unnamed colours
    // only.
    sel.SelectionMask.colorFilter[2] = 0;
    EXPECT_FALSE(sel.PassesFilter(&unnamed, request, false));
    EXPECT_TRUE(sel.PassesFilter(&black, request, false));
    EXPECT_TRUE(sel.PassesFilter(&red, request, false));
    sel.SelectionMask.colorFilter[1] = 0;
    EXPECT_FALSE(sel.PassesFilter(&red, request, false));
    // The request's own colour filter is not read.
    PickRequest own;
    own.colorFilter.fill(0);
    EXPECT_TRUE(sel.PassesFilter(&black, own, false));
}

// A type has to pass both filters. The request first holds only 4 and refuses the line; setting
// group 1 adds entry 9 and lets it through; clearing 9 in the mask refuses it again although the
// request still has it.
TEST_F(FilterTest, TypesOfTheRequestAndTheMask) {
    FakeEntity line(ENT_LINE);
    PickRequest request;
    SelectFilter::Set(request, 4, SELFILTER_ONLY);
    EXPECT_FALSE(sel.PassesFilter(&line, request, false));
    SelectFilter::Set(request, 1, SELFILTER_SET);
    EXPECT_TRUE(sel.PassesFilter(&line, request, false));
    SelectFilter::Set(sel.SelectionMask, 9, SELFILTER_CLEAR);
    EXPECT_FALSE(sel.PassesFilter(&line, request, false));
    EXPECT_FALSE(sel.PassesFilter(nullptr, request, false));
}

TEST_F(FilterTest, LayersLockedAndSelectable) {
    FakeEntity line(ENT_LINE);
    line.Flags().layer = layer;
    line.SetSubType(2);
    const PickRequest request;
    PickRequest bySubtype;
    bySubtype.subtypeFilter = 2;
    layers.SetSelectable(layer, 0);
    EXPECT_FALSE(sel.PassesFilter(&line, request, false));
    // A subtype filter skips colours and the selectable switch.
    EXPECT_TRUE(sel.PassesFilter(&line, bySubtype, false));
    sel.SelectionMask.colorFilter.fill(0);
    EXPECT_TRUE(sel.PassesFilter(&line, bySubtype, false));
    bySubtype.subtypeFilter = 3;
    EXPECT_FALSE(sel.PassesFilter(&line, bySubtype, false));
    bySubtype.subtypeFilter = 2;
    // The type filter still counts when a subtype is asked for: the subtype matches here, and the
    // cleared entry 9 alone refuses the line.
    SelectFilter::Set(bySubtype, 9, SELFILTER_CLEAR);
    EXPECT_FALSE(sel.PassesFilter(&line, bySubtype, false));

    // The mask's colours were all switched off above. Without this reset the plain request would
    // refuse the line for its colour, and the lock checks below would prove nothing.
    sel.SelectionMask = PickRequest();
    layers.SetSelectable(layer, 1);
    EXPECT_TRUE(sel.PassesFilter(&line, request, false));
    layers.SetLocked(layer, 1);
    EXPECT_FALSE(sel.PassesFilter(&line, request, false));
    EXPECT_TRUE(sel.PassesFilter(&line, request, true));  // ignoreLock
}

TEST_F(FilterTest, SelectAllPassesOverFilteredAndLockedEntities) {
    FakeEntity* line = model.Add(ENT_LINE);
    FakeEntity* locked = model.Add(ENT_LINE);
    FakeEntity* solid = model.Add(ENT_SOLID);
    locked->Flags().layer = layer;
    layers.SetLocked(layer, 1);
    locked->Flags().SetSelected(1);  // selected before: Select All takes it out
    SelectFilter::Set(CurrentRequest, 1, SELFILTER_ONLY);
    ASSERT_TRUE(sel.SelectAll(1, 0));
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, line);
    EXPECT_EQ(locked->Flags().selected, 0);
    EXPECT_EQ(solid->Flags().selected, 0);
    // Mode 2 first puts the mask back in force.
    ASSERT_TRUE(sel.SelectAll(2, 0));
    // The solid joins the line now that the curves-only request no longer applies; the entity on
    // the locked layer still stays out.
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_TRUE(SelListAgrees(sel));
    // CurrentRequest is a global that outlives the fixture, so the edited filter must not reach
    // the next test.
    CurrentRequest = PickRequest();
}

TEST_F(FilterTest, FilterCursor) {
    PickRequest r;
    Selection::ShowFilterCursor(r);
    EXPECT_EQ(hooks.cursors, (std::vector<std::pair<int, int>>{{1, 0}}));
    hooks.cursors.clear();
    SelectFilter::Set(r, 9, SELFILTER_CLEAR);
    Selection::ShowFilterCursor(r);
    // A full filter gives one cursor call; a single cleared entry is enough to add the second.
    EXPECT_EQ(hooks.cursors, (std::vector<std::pair<int, int>>{{1, 0}, {1, 11}}));
    hooks.cursors.clear();
    // Entry 9 is still cleared, so the empty list below comes from the indicator switch and not
    // from a full filter.
    r.filterIndicator = 0;
    Selection::ShowFilterCursor(r);
    EXPECT_TRUE(hooks.cursors.empty());
}

}  // namespace
}  // namespace torvex::test
