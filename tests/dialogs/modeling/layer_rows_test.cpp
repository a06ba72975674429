// The Layer Manager's row rules on a bare layer table: which layers may be
// deleted and which row is selected afterwards, the colour box's click step,
// a rename's checks, the zones of a row with their gaps, and the count text.
#include <gtest/gtest.h>

#include <string>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/modeling/DELayerRows.h"
#include "modeling/ui/tree/tree.h"

namespace {

// Ten named colours: entry i is (i, i, i).
class NamedColours : public LayerServices {
  public:
    bool NamedColor(int index, Color8* out) const override {
        // An index outside 0 to 9 returns false before anything is written, so the caller's colour
        // keeps its old value.
        if (index < 0 || index > 9)
            return false;
        *out = Color8(static_cast<uint8_t>(index), static_cast<uint8_t>(index), static_cast<uint8_t>(index));
        return true;
    }
    // The reverse of NamedColor: three equal channels up to 9 give the index, so (4, 4, 4) is 4.
    // Anything else gives 255, which here means no named colour.
    int NamedColorIndex(const Color8& c) const override {
        return c.red == c.green && c.green == c.blue && c.red <= 9 ? c.red : 255;
    }
};

// A table with the defaults (1 Construction, 2 Dimension, 3 a layer) and a
// group "G" holding "A" and "B", "B" holding "C".
class LayerRows : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table's colour steps need these services. Only a pointer to the fixture's member is
        // handed over, so TearDown has to clear it before the fixture goes.
        layer_SetServices(&colours_);
        // Parent 0 is the root. Each later call takes the id of an earlier one as its parent, so
        // the order of these four lines matters.
        group = table.AddLayer("G", 0, 0);
        a = table.AddLayer("A", group, 0);
        b = table.AddLayer("B", group, 0);
        c = table.AddLayer("C", b, 0);
        ASSERT_GT(c, 0);
        // Layer 3 lies outside G, so at the start no refusal to delete G or its layers can come
        // from the current layer.
        table.SetCurrent(3);
        ASSERT_EQ(table.GetCurrentIndex(), 3);
    }
    void TearDown() override { layer_SetServices(nullptr); }

  public:
    // These fields are public because the case tables name them as &LayerRows::a. With protected
    // access, a test body, which belongs to a derived class, could not form that pointer.
    NamedColours colours_;
    LayerClass table{1, 0};
    int16_t group = -1, a = -1, b = -1, c = -1;
};

TEST_F(LayerRows, OneDeleteRuleKeepsTheCurrentTheDimensionAndLockedLayers) {
    // current 0 is a marker for layer A, not the root; other values are real ids. locked 0 locks
    // C, 1 locks B and -1 locks neither.
    struct Case {
        const char* what;
        int16_t current;
        int16_t locked;  // -1 none
        int16_t LayerRows::*id;
        bool mayDelete;
    };
    const Case cases[] = {
        {"a plain layer", 3, -1, &LayerRows::a, true},
        {"the current layer", 0, -1, &LayerRows::a, false},
        {"the group holding the current layer", 0, -1, &LayerRows::group, false},
        {"a layer locked itself", 3, 0, &LayerRows::c, false},
        {"a layer locked through its parent", 3, 1, &LayerRows::c, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        table.SetCurrent(k.current == 0 ? a : k.current);
        // Both locks are written in each round, so no case inherits one from the case before. With
        // locked 1, C itself is unlocked and its refusal can only come from B.
        table.SetLocked(c, k.locked == 0 ? 1 : 0);
        table.SetLocked(b, k.locked == 1 ? 1 : 0);
        EXPECT_EQ(LayerTree_MayDelete(table, this->*k.id), k.mayDelete);
    }
    // Back to layer 3 with both locks off, so the refusals below have only their own reason.
    table.SetCurrent(3);
    table.SetLocked(b, 0);
    table.SetLocked(c, 0);
    EXPECT_FALSE(LayerTree_MayDelete(table, table.GetDimensionLayer())) << "the dimension layer";
    // C sits two levels below G, so the rule has to look through the whole subtree and not just at
    // G's direct children.
    table.SetDimensionLayer(c);
    EXPECT_FALSE(LayerTree_MayDelete(table, group)) << "the group holding the dimension layer";
    EXPECT_FALSE(LayerTree_MayDelete(table, 0)) << "the root";
    EXPECT_FALSE(LayerTree_MayDelete(table, 999)) << "an unknown id";
}

TEST_F(LayerRows, TheNeighbourAfterADeleteIsTheNextSiblingElseThePreviousElseTheParent) {
    // A has B after it. B is the last in G and falls back to A. C is an only child, so its parent
    // B is chosen.
    EXPECT_EQ(LayerTree_NeighbourAfterDelete(table, a, 6), b);
    EXPECT_EQ(LayerTree_NeighbourAfterDelete(table, b, 6), a);
    EXPECT_EQ(LayerTree_NeighbourAfterDelete(table, c, 6), b);
    // A top-level layer's siblings are the other top-level layers.
    EXPECT_EQ(LayerTree_NeighbourAfterDelete(table, group, 6), 3);
    EXPECT_EQ(LayerTree_NeighbourAfterDelete(table, 999, 6), -1);
}

TEST_F(LayerRows, TheColourBoxStepsThroughTheNamedColoursAndBackToNone) {
    int index = -1;
    // Layer A starts without a colour of its own, so the first click sets one instead of
    // advancing.
    EXPECT_EQ(LayerTree_ColorStep(table, a), LAYERTREE_REFRESH_COLOR_SET);
    table.GetColorIndex(a, &index);
    EXPECT_EQ(index, 1) << "no colour gives colour 1";
    for (int expected = 2; expected <= 9; ++expected) {
        EXPECT_EQ(LayerTree_ColorStep(table, a), LAYERTREE_REFRESH_COLOR_SET);
        table.GetColorIndex(a, &index);
        EXPECT_EQ(index, expected);
    }
    // One click to colour 1, eight more to reach 9, and this tenth one wraps to no colour. Colour
    // 0 is not part of the cycle.
    EXPECT_EQ(LayerTree_ColorStep(table, a), LAYERTREE_REFRESH_COLOR_CLEARED);
    EXPECT_EQ(table.HasColorOverride(a), 0) << "the tenth click removes the colour";

    // The channels differ, so NamedColorIndex answers 255. The step then has no place in the cycle
    // to go on from and clears the colour.
    table.SetColor(b, Color8(200, 10, 10));
    EXPECT_EQ(LayerTree_ColorStep(table, b), LAYERTREE_REFRESH_COLOR_CLEARED)
        << "a colour that is none of the ten";
    EXPECT_EQ(table.HasColorOverride(b), 0);

    table.SetColorIndex(group, 4);
    EXPECT_EQ(LayerTree_ColorStep(table, c), 0) << "inside a coloured group nothing changes";
    // Starts at 1, so the 0 expected below proves that the call wrote it and that C got no colour
    // of its own.
    int16_t own = 1;
    table.HasColorOverride(c, &own);
    EXPECT_EQ(own, 0);
}

TEST_F(LayerRows, ARenameRefusesEmptyAndSiblingNamesOnly) {
    // Only layers under the same parent compete for a name. A may become "C" because C lies under
    // B, while G may not become "Dimension" because that default layer is also top-level.
    struct Case {
        int16_t LayerRows::*id;
        const char* name;
        LayerRename expected;
    };
    const Case cases[] = {
        {&LayerRows::a, "B", LayerRename::SiblingHasName},
        {&LayerRows::a, "", LayerRename::EmptyName},
        {&LayerRows::a, "A", LayerRename::Unchanged},
        {&LayerRows::a, "C", LayerRename::Accept},  // a layer elsewhere in the tree
        {&LayerRows::a, "New", LayerRename::Accept},
        {&LayerRows::group, "New", LayerRename::Accept},  // a top-level layer can be renamed
        {&LayerRows::group, "Dimension", LayerRename::SiblingHasName},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(LayerTree_CheckRename(table, this->*k.id, k.name), k.expected);
    }
    // A null name is treated like an empty one.
    EXPECT_EQ(LayerTree_CheckRename(table, a, nullptr), LayerRename::EmptyName);
    EXPECT_EQ(LayerTree_CheckRename(table, 0, "x"), LayerRename::NoLayer) << "the root";
}

// The counts the rows show come from one walk: each live, shown entity counts
// for its layer and every layer above it; hidden and deleted ones not at all.
TEST_F(LayerRows, TheCountsOfOneWalkClimbToEveryLayerAbove) {
    // The list owns its entities, so those allocated by put are not deleted in this test.
    EntListClass model(EntListOwnership::Owning);
    const auto put = [&](int16_t layer, uint8_t hidden, uint8_t deleted) {
        auto* e = new EntData();
        FlagData::Init(&e->Flags());
        e->SetType(ENT_LINE);
        e->SetLayer(layer, nullptr);
        e->Flags().hiddenState = hidden;
        e->Flags().SetDeleteState(deleted);
        // A failed ASSERT here leaves only the lambda, not the test; the counts below would then
        // fail as well.
        ASSERT_TRUE(model.Append(e));
    };
    for (int16_t layer : {c, c, b, a, int16_t{3}})
        put(layer, 0, ENT_LIVE);
    // Neither of these two may count, so A stays at the one live, shown entity placed above.
    put(a, 1, ENT_LIVE);
    put(a, 0, ENT_DELETED);
    LayerTree_Counts counts;
    counts.Compute(table, &model);
    struct Case {
        const char* what;
        int16_t id;
        int32_t own, total;
    };
    // Own counts are C 2, B 1, A 1 and G 0. Totals add up from below: B has 1 + 2 = 3, and G has 0
    // + 1 + 3 = 4.
    const Case cases[] = {
        {"a leaf", c, 2, 2},        {"a layer holding the leaf", b, 1, 3}, {"a sibling", a, 1, 1},
        {"the group", group, 0, 4}, {"a top-level layer", 3, 1, 1},        {"an empty system layer", 1, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(counts.Own(k.id), k.own) << k.what;
        EXPECT_EQ(counts.Total(k.id), k.total) << k.what;
    }
    // Ids that are not in the table, negative or too large, read as 0.
    EXPECT_EQ(counts.Total(-1), 0);
    EXPECT_EQ(counts.Total(30000), 0);
}

TEST(LayerRowZones, EachPartNamesItsZonesAndTheGapsNone) {
    // The edges are inclusive: x 227 still hits a zone, and y 31 is the last line of the row.
    const kelRect part(100, 10, 227, 31);
    const kelDELayerRowZones zones(part);
    struct Case {
        // The part decides which zones are looked at, so one x can give different answers: 122 is
        // a gap in the check part but zone 5 in the trailer.
        uint32_t part;
        int16_t x;
        int zone;
    };
    const Case cases[] = {
        {KEL_TREE_ZONE_CHECK, 100, 1},   {KEL_TREE_ZONE_CHECK, 121, 1},   {KEL_TREE_ZONE_CHECK, 122, 0},
        {KEL_TREE_ZONE_CHECK, 123, 3},   {KEL_TREE_ZONE_CHECK, 143, 3},   {KEL_TREE_ZONE_CHECK, 144, 0},
        {KEL_TREE_ZONE_LABEL, 227, 2},   {KEL_TREE_ZONE_TRAILER, 121, 4}, {KEL_TREE_ZONE_TRAILER, 122, 5},
        {KEL_TREE_ZONE_TRAILER, 143, 5}, {KEL_TREE_ZONE_TRAILER, 144, 6}, {KEL_TREE_ZONE_TRAILER, 227, 6},
        {KEL_TREE_ZONE_ICON, 110, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.part << " x " << std::dec << k.x);
        EXPECT_EQ(zones.HitTest(k.part, kelPoint{k.x, 20}), k.zone);
    }
    EXPECT_EQ(zones.HitTest(KEL_TREE_ZONE_LABEL, kelPoint{110, 32}), 0) << "below the row";
    // With inclusive edges a right and bottom of -1 make the rectangle empty, so even its own
    // corner (0, 0) hits nothing.
    const kelDELayerRowZones empty(kelRect(0, 0, -1, -1));
    EXPECT_EQ(empty.HitTest(KEL_TREE_ZONE_CHECK, kelPoint{0, 0}), 0);
}

TEST(LayerRowCounts, PlusOnlyOnACollapsedRowWithChildrenWhoseTotalDiffers) {
    // An expanded row shows its own count, since its children show theirs. A collapsed one shows
    // the total, with a plus only if the children add something: 7 against 2 gives "7+", 4 against
    // 4 gives "4".
    struct Case {
        int32_t total, own;
        bool children, expanded;
        const char* text;
    };
    const Case cases[] = {
        {5, 5, false, false, "5"}, {7, 2, true, false, "7+"}, {7, 2, true, true, "2"},
        {4, 4, true, false, "4"},  {0, 0, false, true, "0"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LayerTree_CountText(k.total, k.own, k.children, k.expanded), k.text);
}

}  // namespace
