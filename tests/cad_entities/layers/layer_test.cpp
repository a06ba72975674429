// The layer table: the fresh table, slots and names, inheritance of
// visibility, lock and colour, the walk, and the rules for deleting layers
// together with what happens to the entities on them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/istring.h"
#include "modeling/ports/beep_port.h"
#include "tests/cad_entities/model/model_fakes.h"

namespace torvex::test {
namespace {

std::string NameBase() {
    return IString_GetString(LAYER_STR_NAME_BASE);
}

// Services that answer the question box as told and record the undo hooks,
// together with the entity's state at the moment each hook ran.
class ScriptedLayerServices : public LayerServices, public BeepPort {
  public:
    bool answer = true;
    int questions = 0;
    int beeps = 0;
    int deactivations = 0;
    std::vector<LineFont> shownPens;
    std::vector<int32_t> recordedDeletes;
    std::vector<uint8_t> deleteStateAtRecord;
    std::vector<int32_t> recordedLayerMoves;
    std::vector<int16_t> layerAtRecord;
    std::vector<int16_t> removedItems;

    void win_Beep() override { ++beeps; }
    bool AskOkCancel(const std::string&, const std::string&) override {
        ++questions;
        return answer;
    }
    void auxview_DeactivateAll() override { ++deactivations; }
    void ShowDefaultPen(const LineFont& pen) override { shownPens.push_back(pen); }
    bool NamedColor(int index, Color8* out) const override {
        *out = Color8(static_cast<uint8_t>(index * 10), 0, 0);
        return true;
    }
    int NamedColorIndex(const Color8& c) const override {
        return c.green == 0 && c.blue == 0 && c.red % 10 == 0 && c.red <= 90 ? c.red / 10 : 255;
    }
    void RecordEntityDelete(EntData& e) override {
        recordedDeletes.push_back(e.GetId());
        deleteStateAtRecord.push_back(e.Flags().deleteState);
    }
    void RecordEntityLayer(EntData& e) override {
        recordedLayerMoves.push_back(e.GetId());
        layerAtRecord.push_back(e.GetLayer());
    }
    void RecordLayerRemove(const LayerClass& table, int16_t id) override {
        EXPECT_NE(table.GetItem(id), nullptr) << "recorded after the item was gone";
        removedItems.push_back(id);
    }
};

class LayerTest : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        layer_SetServices(&ls_);
        beep_SetPort(&ls_);
    }
    void TearDown() override {
        layer_SetServices(nullptr);
        beep_SetPort(nullptr);
        ModelFixture::TearDown();
    }
    LayerClass& T() { return *table_; }
    CountedEntity* OnLayer(int16_t layer, uint8_t hidden = 0) {
        CountedEntity* e = Add({Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
        e->Flags().layer = layer;
        e->Flags().hiddenState = hidden;
        return e;
    }
    ScriptedLayerServices ls_;
};

TEST_F(LayerTest, FreshTableHasRootAndTheThreeDefaultLayers) {
    const LayerItem* root = T().GetItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "ROOT");
    EXPECT_EQ(root->Kind(), LAYER_KIND_ROOT);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(T().GetName(1), "Construction");
    EXPECT_EQ(T().GetName(2), "Dimension");
    EXPECT_EQ(T().GetName(3), NameBase() + "1");
    EXPECT_EQ(T().GetCurrentIndex(), 3);
    EXPECT_EQ(T().GetDimensionLayer(), 2);
    EXPECT_EQ(T().CollectIds(LAYER_KIND_LAYER, 1, -1), (std::vector<int16_t>{1, 2, 3}));
    for (int16_t id = 1; id <= 3; ++id) {
        EXPECT_EQ(T().IsVisible(id), 1) << id;
        EXPECT_EQ(T().GetParent(id), 0) << id;
        EXPECT_EQ(T().TestFlags(id, LAYER_CURRENT), id == 3 ? 1 : 0) << "exactly one current bit";
    }
    // Init without defaults leaves only the root.
    EXPECT_EQ(T().Init(0, 0), 1);
    EXPECT_EQ(T().Count(LAYER_ALL_KINDS, 1, -1), 0);
    EXPECT_EQ(T().GetCurrentIndex(), -1);
    EXPECT_NE(T().GetItem(0), nullptr);
}

TEST_F(LayerTest, SlotsAreReusedAndNamesAreUniquePerParentAndKind) {
    const int16_t a = T().AddLayer("A", 0, 0);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(T().AddLayer("A", 0, 0), a) << "same name, same parent, same kind";
    const int16_t sys = T().AddSystemLayer("A", 0, 0);
    EXPECT_NE(sys, a) << "another kind makes a second item";
    const int16_t nested = T().AddLayer("A", a, 0);
    EXPECT_NE(nested, a) << "another parent makes a second item";
    EXPECT_EQ(T().AddLayer("a", 0, 0), nested + 1) << "case counts";

    EXPECT_EQ(T().DeleteLayer(a, 0, 0), 1);  // deletes its child too
    EXPECT_EQ(T().GetItem(a), nullptr);
    EXPECT_EQ(T().GetItem(nested), nullptr);
    EXPECT_EQ(T().AddLayer("B", 0, 0), a) << "the first empty slot is taken";
    EXPECT_EQ(T().AddLayer("C", 0, 0), nested);

    // Bad kinds and parents are refused.
    EXPECT_EQ(T().AddItem(LAYER_KIND_ROOT, "R", 0, 0, 0, nullptr, 0), -1);
    EXPECT_EQ(T().AddItem(3, "X", 0, 0, 0, nullptr, 0), -1);
    EXPECT_EQ(T().AddLayer("X", 999, 0), -1);
    EXPECT_EQ(T().AddLayer("X", -1, 0), -1);
}

// The readers of a file add each item as the file names it: a name already in
// use makes a second item, no name stays no name, and kinds and parents are
// checked as for any new item.
TEST_F(LayerTest, ItemsAddedAsReadAreAlwaysNewAndNamedAsGiven) {
    const int16_t a = T().AddLayer("A", 0, 0);
    const int16_t again = T().AddItemAsRead(LAYER_KIND_LAYER, "A", 0, 0, nullptr, 0);
    EXPECT_NE(again, a);
    EXPECT_EQ(T().GetName(again), "A");
    const int16_t unnamed = T().AddItemAsRead(LAYER_KIND_LAYER, nullptr, 2, 0, nullptr, 0);
    ASSERT_NE(T().GetItem(unnamed), nullptr);
    EXPECT_FALSE(T().GetItem(unnamed)->HasName());
    EXPECT_EQ(T().GetParent(unnamed), 2);
    EXPECT_EQ(T().AddItemAsRead(LAYER_KIND_ROOT, "R", 0, 0, nullptr, 0), -1);
    EXPECT_EQ(T().AddItemAsRead(LAYER_KIND_LAYER, "X", 999, 0, nullptr, 0), -1);
}

TEST_F(LayerTest, GeneratedNamesFollowTheParentAndSkipNamesInUse) {
    const int16_t group = T().AddLayer("Parts", 0, 0);
    const int16_t first = T().AddLayer(nullptr, group, 0);
    T().AddLayer("Parts-2", group, 0);
    const int16_t third = T().AddLayer(nullptr, group, 0);
    EXPECT_EQ(T().GetName(first), "Parts-1");
    EXPECT_EQ(T().GetName(third), "Parts-3") << "a name in use is skipped";
    EXPECT_EQ(T().GetName(T().AddLayer(nullptr, 0, 0)), NameBase() + "2");
    EXPECT_EQ(T().GetPath(first), "Parts\\Parts-1");
    EXPECT_EQ(T().GetPath(first, '/'), "Parts/Parts-1");

    int32_t next = 0;
    EXPECT_EQ(T().MakeUniqueName(-1, "Parts", LAYER_KIND_LAYER, 0, 0, &next), "Parts0")
        << "-1 is the base alone, which is taken";
    EXPECT_EQ(next, 1);

    // Unnamed items read as their default names.
    EXPECT_EQ(T().Rename(1, ""), 1);
    EXPECT_EQ(T().GetName(1), "Construction");
    EXPECT_EQ(T().Rename(3, nullptr), 1);
    EXPECT_EQ(T().GetName(3), NameBase() + "1");
    char small[5];
    EXPECT_STREQ(T().GetName(group, small, sizeof small), "Part");
    EXPECT_EQ(T().GetName(999), "");
}

TEST_F(LayerTest, VisibilityIsInheritedButTheCurrentLayerAlwaysCounts) {
    const int16_t group = T().AddLayer("G", 0, 0);
    const int16_t child = T().AddLayer("C", group, 0);
    const int16_t grandchild = T().AddLayer("GC", child, 0);
    T().SetVisible(group, 0);
    int16_t own = -1, byParent = -1;
    EXPECT_EQ(T().IsVisible(grandchild, &own, &byParent), 0);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(byParent, 1);
    EXPECT_GE(ls_.deactivations, 1) << "visibility changes deactivate the drawing views";

    T().SetCurrent(grandchild);
    EXPECT_EQ(T().IsVisible(grandchild), 1) << "the current layer is always visible";
    EXPECT_EQ(T().IsVisible(child), 0);
    int16_t mine = -1, below = -1;
    EXPECT_EQ(T().IsCurrentBranch(group, &mine, &below), 1);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(below, 1);

    T().ShowAll(0, LAYER_ALL_KINDS, 1, 0);
    EXPECT_EQ(T().TestFlags(1, LAYER_VISIBLE), 0);
    EXPECT_EQ(T().TestFlags(grandchild, LAYER_VISIBLE), 1) << "ShowAll off keeps the current one shown";
    T().ShowAll(1, LAYER_ALL_KINDS, 1, 0);
    EXPECT_EQ(T().IsVisible(child), 1);

    // The switches take only the high bits; the kind and the current bit stay.
    EXPECT_EQ(T().SetFlags(child, 1, 0xFF), 0);
    EXPECT_EQ(T().SetFlags(child, -1, 0xFFFFFFFFu), 1);
    EXPECT_EQ(T().GetItem(child)->Kind(), LAYER_KIND_LAYER);
    EXPECT_EQ(T().TestFlags(child, LAYER_CURRENT), 0);
    EXPECT_EQ(T().TestFlags(grandchild, LAYER_CURRENT), 1);
}

TEST_F(LayerTest, LockAndColourComeFromAboveAndTheTopmostColourWins) {
    const int16_t grand = T().AddLayer("Top", 0, 0);
    const int16_t parent = T().AddLayer("Mid", grand, 0);
    const int16_t layer = T().AddLayer("Low", parent, 0);
    T().SetColor(layer, Color8(1, 1, 1));
    T().SetColor(parent, Color8(2, 2, 2));
    T().SetColor(grand, Color8(3, 3, 3));
    Color8 c, copy;
    int16_t inherited = 0;
    EXPECT_EQ(T().GetColor(layer, &c, &copy, &inherited), 1);
    EXPECT_EQ(c, Color8(3, 3, 3));
    EXPECT_EQ(copy, Color8(3, 3, 3));
    EXPECT_EQ(inherited, 1);
    T().SetUseLayerColor(grand, 0);
    T().GetColor(layer, &c);
    EXPECT_EQ(c, Color8(2, 2, 2));
    T().SetColorIndex(parent, 255);
    T().GetColor(layer, &c, nullptr, &inherited);
    EXPECT_EQ(c, Color8(1, 1, 1));
    EXPECT_EQ(inherited, 0);

    int16_t own = -1, through = -1;
    EXPECT_EQ(T().HasColorOverride(layer, &own, &through), 1);
    EXPECT_EQ(through, 0);
    T().SetColorIndex(grand, 7);
    int index = -1;
    EXPECT_EQ(T().GetColorIndex(layer, &index), 1);
    EXPECT_EQ(index, 7);
    T().SetColorIndex(grand, 10);  // out of range: nothing
    T().GetColorIndex(layer, &index);
    EXPECT_EQ(index, 7);

    T().SetLocked(parent, 1);
    EXPECT_EQ(T().IsLocked(layer, &own, &through), 1);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(through, 1);
    EXPECT_EQ(T().IsLocked(grand), 0);
    T().SetLockedOnAll(0, LAYER_ALL_KINDS, 1, 0);
    EXPECT_EQ(T().IsLocked(layer), 0);
}

TEST_F(LayerTest, WalksSelectKindsAndStayWithinTheirRoot) {
    // 1 Construction, 2 Dimension, 3, then: 4 G (layer), 5 S (system under G),
    // 6 L (layer under G), 7 O (fourth kind under G), 8 D (layer under L), 9 T (system at top).
    const int16_t g = T().AddLayer("G", 0, 0);
    const int16_t s = T().AddSystemLayer("S", g, 0);
    const int16_t l = T().AddLayer("L", g, 0);
    const int16_t o = T().AddItem(LAYER_KIND_OTHER, "O", g, 0, 0, nullptr, 0);
    const int16_t d = T().AddLayer("D", l, 0);
    const int16_t t = T().AddSystemLayer("T", 0, 0);
    struct Case {
        int mask;
        int16_t descend;
        int16_t root;
        std::vector<int16_t> ids;
    } cases[] = {
        {LAYER_KIND_LAYER, 1, -1, {1, 2, 3, g, l, d}},
        {LAYER_KIND_LAYER, 0, 0, {1, 2, 3, g}},
        {LAYER_KIND_SYSTEM, 1, 0, {s, t}},
        {LAYER_KIND_OTHER, 1, 0, {o}},
        {LAYER_ALL_KINDS, 1, g, {s, l, d, o}},
        {LAYER_ALL_KINDS, 0, g, {s, l, o}},
        {LAYER_KIND_LAYER | LAYER_KIND_SYSTEM, 1, l, {d}},
        {LAYER_ALL_KINDS, 1, d, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T().CollectIds(c.mask, c.descend, c.root), c.ids)
            << "mask " << c.mask << " descend " << c.descend << " root " << c.root;
        EXPECT_EQ(T().Count(c.mask, c.descend, c.root), static_cast<int32_t>(c.ids.size()));
    }
    kelValueList<int16_t> list;
    EXPECT_EQ(T().CollectIds(&list, LAYER_KIND_SYSTEM, 1, -1), 2);
    EXPECT_EQ(*list.GetAt(1), t);
    EXPECT_EQ(T().GetNext(3, LAYER_KIND_LAYER, 0, 0), g) << "descend off stays among siblings";
    EXPECT_EQ(T().GetNext(g, LAYER_KIND_LAYER, 0, 0), -1);
    EXPECT_EQ(T().FindByName("D", 1, 0), d);
    EXPECT_EQ(T().FindByName("D", 0, 0), -1) << "without descend only direct children";
    EXPECT_EQ(T().FindSystemByName("S", 1, -1), s);

    int16_t depth = 0;
    EXPECT_EQ(T().IsInSubtree(d, g, 0, &depth), 1);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(T().IsInSubtree(d, g, 1), 0) << "beyond the depth limit";
    EXPECT_EQ(T().IsInSubtree(d, -1, 0), 1);
    EXPECT_EQ(T().IsAncestorOrSelf(d, d), 1);

    // Moving changes the walk order.
    EXPECT_EQ(T().MoveUp(o), 1);
    EXPECT_EQ(T().CollectIds(LAYER_ALL_KINDS, 0, g), (std::vector<int16_t>{s, o, l}));
    EXPECT_EQ(T().MoveDown(s), 1);
    EXPECT_EQ(T().CollectIds(LAYER_ALL_KINDS, 0, g), (std::vector<int16_t>{o, s, l}));
    EXPECT_EQ(T().MoveUp(o), 0) << "already first";
    EXPECT_EQ(T().MoveDown(l), 0) << "already last";
}

TEST_F(LayerTest, DeleteRefusesTheCurrentLayerAndPassesCurrentUp) {
    EXPECT_EQ(T().DeleteLayer(3, 1, 0), 0) << "the current layer";
    EXPECT_EQ(T().DeleteLayer(0, 1, 0), 0) << "the root";
    EXPECT_EQ(T().DeleteLayer(77, 1, 0), 0);
    EXPECT_EQ(T().DeleteLayer(-1, 1, 0), 0);

    const int16_t group = T().AddLayer("G", 0, 0);
    const int16_t sub = T().AddLayer("Sub", group, 0);
    const int16_t leaf = T().AddLayer("Leaf", sub, 0);
    T().SetCurrent(leaf);
    EXPECT_EQ(T().DeleteLayer(sub, 1, 0), 1);
    EXPECT_EQ(T().GetCurrentIndex(), group) << "the deleted layer's parent becomes current";
    EXPECT_EQ(T().TestFlags(group, LAYER_CURRENT | LAYER_VISIBLE), 1);
    EXPECT_EQ(T().GetItem(leaf), nullptr);
    EXPECT_EQ(ls_.removedItems, (std::vector<int16_t>{leaf, sub})) << "children first";

    // Below the root nothing can be current: deleting a top-level branch holding
    // the current layer leaves no current layer rather than making the root current.
    const int16_t inner = T().AddLayer("Inner", group, 0);
    T().SetCurrent(inner);
    EXPECT_EQ(T().DeleteLayer(group, 1, 0), 1);
    EXPECT_EQ(T().GetCurrentIndex(), -1);
    EXPECT_EQ(T().TestFlags(0, LAYER_CURRENT), 0);
    EXPECT_EQ(T().DeleteLayer(3, 0, 0), 1) << "no longer current";
}

TEST_F(LayerTest, DeleteRecordsEveryEntityChangeBeforeMakingIt) {
    const int16_t group = T().AddLayer("G", 0, 0);
    const int16_t layer = T().AddLayer("L", group, 0);
    CountedEntity* shown = OnLayer(layer);
    CountedEntity* onGroup = OnLayer(group);
    CountedEntity* hiddenLinked = OnLayer(layer, 1);
    CountedEntity* hiddenPlain = OnLayer(layer, 2);
    CountedEntity* elsewhere = OnLayer(1);
    shown->Flags().SetSelected(1);
    // Stands in for a link record; cleared again before the entity goes.
    LinkRecord* fakeLink = reinterpret_cast<LinkRecord*>(&ls_);
    hiddenLinked->LinkHead() = fakeLink;

    int32_t deleted = -1;
    EXPECT_EQ(T().DeleteLayer(group, 1, 0, &deleted), 1);
    hiddenLinked->LinkHead() = nullptr;

    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(shown->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(shown->Flags().selected, 0) << "a deleted entity leaves the selection";
    EXPECT_EQ(onGroup->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(hiddenPlain->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(hiddenLinked->Flags().deleteState, ENT_LIVE) << "entities others depend on are kept";
    EXPECT_EQ(hiddenLinked->GetLayer(), T().GetCurrentIndex());
    EXPECT_EQ(elsewhere->Flags().deleteState, ENT_LIVE);

    EXPECT_EQ(ls_.recordedDeletes.size(), 3u);
    for (uint8_t state : ls_.deleteStateAtRecord)
        EXPECT_EQ(state, ENT_LIVE) << "recorded before the change";
    EXPECT_EQ(ls_.recordedLayerMoves, (std::vector<int32_t>{hiddenLinked->GetId()}));
    EXPECT_EQ(ls_.layerAtRecord, (std::vector<int16_t>{layer}));
    EXPECT_EQ(model_.Count(), 5) << "nothing leaves the model: undo can bring it back";
}

TEST_F(LayerTest, DeletingAUsedLayerAsksFirst) {
    const int16_t layer = T().AddLayer("L", 0, 0);
    CountedEntity* e = OnLayer(layer);
    int16_t direct = 0;
    EXPECT_EQ(T().IsUsed(layer, &direct), 1);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(T().IsUsed(0, &direct), 1);
    EXPECT_EQ(direct, 0);
    int32_t onIt = 0;
    EXPECT_EQ(T().CountEntities(0, &onIt), 1);

    ls_.answer = false;
    EXPECT_EQ(T().DeleteLayer(layer, 1, 1), 0);
    EXPECT_EQ(ls_.questions, 1);
    EXPECT_NE(T().GetItem(layer), nullptr);
    EXPECT_EQ(e->Flags().deleteState, ENT_LIVE);

    e->Flags().hiddenState = 1;  // hidden entities do not make a layer used
    EXPECT_EQ(T().IsUsed(layer), 0);
    EXPECT_EQ(T().DeleteLayer(layer, 1, 1), 1);
    EXPECT_EQ(ls_.questions, 1) << "an unused layer goes without asking";
}

TEST_F(LayerTest, ALayerWithItsOwnPenHandsItToTheApplicationWhileCurrent) {
    LineFont red;
    red.SetColor(Color8(255, 0, 0));
    const int16_t penLayer = T().AddItem(LAYER_KIND_LAYER, "Red", 0, 0, 1, &red, 0);
    const int16_t plain = T().AddLayer("Plain", 0, 0);
    EXPECT_EQ(T().GetItem(plain)->pen, globals->DefaultPen) << "new layers take the application pen";

    T().SetCurrent(penLayer);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(255, 0, 0));
    ASSERT_EQ(ls_.shownPens.size(), 1u);

    LineFont blue;
    blue.SetColor(Color8(0, 0, 255));
    T().SetCurrentPen(blue);
    T().SetCurrent(plain);  // leaving a pen layer for one without gives the old layer's pen
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(0, 0, 255));

    T().SetCurrent(999);
    T().SetCurrent(0);
    EXPECT_EQ(T().GetCurrentIndex(), plain) << "unknown ids and the root are refused";
}

// What an undo record of a removed item needs is there when the hook runs, and
// the items go back into their slots and places in reverse order.
class CapturingServices : public LayerServices {
  public:
    struct Removed {
        int16_t id, parent, prev;
        std::unique_ptr<LayerItem> fields;
    };
    std::vector<Removed> removed;
    void RecordLayerRemove(const LayerClass& table, int16_t id) override {
        const LayerItem* item = table.GetItem(id);
        auto copy = std::make_unique<LayerItem>();
        copy->CopyFieldsFrom(*item);
        removed.push_back(
            {id, item->parent->id, item->prev != nullptr ? item->prev->id : int16_t{-1}, std::move(copy)});
    }
};

TEST_F(LayerTest, RemovedItemsCanBePutBackInTheirSlotsAndPlaces) {
    const int16_t group = T().AddLayer("G", 0, 0);
    const int16_t a = T().AddLayer("A", group, 0);
    const int16_t b = T().AddLayer("B", group, 0);
    T().AddLayer("After", 0, 0);
    T().SetColor(b, Color8(4, 5, 6));
    const std::vector<int16_t> before = T().CollectIds(LAYER_ALL_KINDS, 1, -1);

    CapturingServices capture;
    layer_SetServices(&capture);
    ASSERT_EQ(T().DeleteLayer(group, 0, 0), 1);
    layer_SetServices(&ls_);
    ASSERT_EQ(capture.removed.size(), 3u);

    for (auto it = capture.removed.rbegin(); it != capture.removed.rend(); ++it)
        EXPECT_EQ(T().RestoreItem(std::move(it->fields), it->id, it->parent, it->prev), it->id);
    EXPECT_EQ(T().CollectIds(LAYER_ALL_KINDS, 1, -1), before);
    EXPECT_EQ(T().GetPath(b), "G\\B");
    Color8 c;
    T().GetColor(b, &c);
    EXPECT_EQ(c, Color8(4, 5, 6));
    EXPECT_EQ(T().GetParent(a), group);

    auto extra = std::make_unique<LayerItem>();
    extra->flags = LAYER_KIND_LAYER;
    EXPECT_EQ(T().RestoreItem(std::move(extra), a, 0, -1), -1) << "an occupied slot";
}

TEST_F(LayerTest, NewEntitiesTakeTheCurrentLayerAndFollowItsVisibility) {
    const int16_t layer = T().AddLayer("Work", 0, 0);
    T().SetCurrent(layer);
    globals->DefaultPen.SetColor(Color8(0, 128, 0));
    CountedEntity* e = Add({Pt3D(0, 0, 0)});
    EXPECT_EQ(e->GetLayer(), layer);
    EXPECT_EQ(e->Pen().GetColor(), Color8(0, 128, 0));
    T().SetCurrent(3);
    EXPECT_TRUE(e->IsVisible());
    T().SetVisible(layer, 0);
    EXPECT_FALSE(e->IsVisible());
    T().SetUseLayerColor(layer, 1);
    EXPECT_TRUE(ent_Services().LayerHasColorOverride(layer));
}

TEST_F(LayerTest, DefaultsBeepWhenAskedAndInheritedBytesCombine) {
    T().Init(1, 1);
    EXPECT_EQ(ls_.beeps, 1);
    const int16_t group = T().AddItem(LAYER_KIND_LAYER, "G", 0, 0, 0, nullptr, 0x01);
    const int16_t child = T().AddItem(LAYER_KIND_LAYER, "C", group, 0, 0, nullptr, 0x04);
    EXPECT_EQ(T().GetItem(child)->inherited, 0x05);
}

}  // namespace
}  // namespace torvex::test
