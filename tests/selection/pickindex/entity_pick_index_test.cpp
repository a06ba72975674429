// The pick index over real entities: built from a list in list order, entities
// without a cache left out of clicks, appended and removed entities, a tight box
// read again after it replaced the loose one, and a view change that makes the
// index stale until it is rebuilt.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/selection/pickindex/entity_pick_index.h"

namespace torvex::test {
namespace {

// An entity with a cache holding the given screen rectangle and view box.
std::unique_ptr<EntData> Cached(ScreenRect r, ViewRect v) {
    auto e = std::make_unique<EntData>();
    e->SetType(ENT_LINE);
    e->ComputeExtents(17);
    ExtentsCache* c = e->Extents();
    if (c != nullptr) {
        c->left = r.left;
        c->top = r.top;
        c->right = r.right;
        c->bottom = r.bottom;
        c->viewMin = Pt3D(v.minX, v.minY, -1);
        c->viewMax = Pt3D(v.maxX, v.maxY, 1);
    }
    return e;
}

class EntityPickIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three overlapping entities in list order, and one without a cache.
        a = Cached({10, 10, 50, 50}, {1, 1, 5, 5});
        b = Cached({30, 30, 80, 80}, {3, 3, 8, 8});
        c = Cached({0, 45, 200, 45}, {0, 4.5, 20, 4.5});  // a horizontal line
        d = std::make_unique<EntData>();
        d->SetType(ENT_LINE);
        d->FreeExtents();
        for (EntData* e : {a.get(), b.get(), c.get(), d.get()})
            ASSERT_TRUE(list.Append(e));
        ASSERT_TRUE(index.Rebuild(&list, 1, 1));
    }
    std::unique_ptr<EntData> a, b, c, d;
    EntListClass list;  // borrowing
    EntityPickIndex index;
    std::vector<EntData*> got;
};

TEST_F(EntityPickIndexTest, CandidatesComeInListOrder) {
    ASSERT_NE(a->Extents(), nullptr);
    EXPECT_EQ(index.Size(), 4u);
    index.ClickCandidates(40, 40, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), b.get(), c.get()}));
    index.ClickCandidates(70, 70, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{b.get(), c.get()}));
    // With a reach the horizontal line is asked only near it.
    index.ClickCandidates(70, 70, 4, 5, got);
    EXPECT_EQ(got, (std::vector<EntData*>{b.get()}));
    index.ClickCandidates(40, 40, 4, 5, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), b.get(), c.get()}));
    // A box pick asks the entity without a cache too (its own test computes one).
    index.BoxCandidates({0, 0, 6, 6}, PickIndex::BoxMode::Inside, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), d.get()}));
    index.BoxCandidates({0, 0, 6, 6}, PickIndex::BoxMode::Overlapping, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), b.get(), c.get(), d.get()}));
}

TEST_F(EntityPickIndexTest, AppendedRemovedAndRefreshedEntitiesAreSeen) {
    auto e = Cached({35, 35, 45, 45}, {3.5, 3.5, 4.5, 4.5});
    ASSERT_TRUE(index.Append(e.get()));
    EXPECT_FALSE(index.Append(e.get()));
    index.ClickCandidates(36, 36, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), b.get(), c.get(), e.get()}));
    ASSERT_TRUE(index.Remove(b.get()));
    EXPECT_FALSE(index.Remove(b.get()));
    index.ClickCandidates(36, 36, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), c.get(), e.get()}));

    // The tight box replaces the loose one in the cache: only then does a's box
    // fit inside (2, 2)-(4, 4).
    index.BoxCandidates({2, 2, 4, 4}, PickIndex::BoxMode::Inside, got);
    EXPECT_EQ(got, (std::vector<EntData*>{d.get()}));
    a->Extents()->viewMin = Pt3D(2.5, 2.5, 0);
    a->Extents()->viewMax = Pt3D(3.5, 3.5, 0);
    ASSERT_TRUE(index.Refresh(a.get()));
    index.BoxCandidates({2, 2, 4, 4}, PickIndex::BoxMode::Inside, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), d.get()}));
    EXPECT_FALSE(index.Refresh(b.get()));
}

TEST_F(EntityPickIndexTest, AViewChangeMakesItStaleUntilRebuilt) {
    EXPECT_TRUE(index.IsCurrent(&list, 1, 1));
    EXPECT_FALSE(index.IsCurrent(&list, 2, 1));  // the view mapping changed
    EXPECT_FALSE(index.IsCurrent(&list, 1, 2));  // the model changed
    EntListClass other;
    EXPECT_FALSE(index.IsCurrent(&other, 1, 1));
    // The new view's caches: everything moved 500 pixels right.
    for (EntData* e : {a.get(), b.get(), c.get()}) {
        e->Extents()->left = static_cast<int16_t>(e->Extents()->left + 500);
        e->Extents()->right = static_cast<int16_t>(e->Extents()->right + 500);
    }
    ASSERT_TRUE(index.Rebuild(&list, 2, 1));
    EXPECT_TRUE(index.IsCurrent(&list, 2, 1));
    index.ClickCandidates(40, 40, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{c.get()}));  // only the line that is always asked
    index.ClickCandidates(540, 40, 4, got);
    EXPECT_EQ(got, (std::vector<EntData*>{a.get(), b.get(), c.get()}));
    // Model changes passed on one by one move the model generation on.
    ASSERT_TRUE(index.Remove(c.get()));
    index.SetModelGeneration(2);
    EXPECT_TRUE(index.IsCurrent(&list, 2, 2));
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

// The entity layer's extents epoch moves on with every change a pick index
// mirrors (so an index built at one generation answers as the walk while it
// stands), and stands for a refresh that changes nothing.
TEST(ExtentsEpoch, MovesOnWithEveryChangeAnIndexMirrorsAndOnlyThen) {
    EntListClass list;
    auto entity = std::make_unique<EntData>();
    entity->SetType(ENT_LINE);
    auto moved = [](const std::function<void()>& change) {
        const uint64_t before = ent_ExtentsEpoch();
        change();
        return ent_ExtentsEpoch() != before;
    };
    EXPECT_TRUE(moved([&] { entity->ComputeExtents(17); })) << "a cache made";
    EXPECT_FALSE(moved([&] { entity->ComputeExtents(17); })) << "a refresh that changes nothing";
    EXPECT_TRUE(moved([&] { ASSERT_TRUE(list.Append(entity.get())); })) << "an entity appended";
    EXPECT_TRUE(moved([&] {
        const Pt3D p(3, 4, 0);
        entity->AssignPts(&p, 1);
        entity->ComputeExtents(17);
    })) << "a cache refreshed with another box";
    EXPECT_TRUE(moved([&] { entity->FreeExtents(); })) << "a cache freed";
    EXPECT_FALSE(moved([&] { entity->FreeExtents(); })) << "no cache to free";
    EXPECT_TRUE(moved([&] { list.RemoveEntity(entity.get()); })) << "an entity taken out";
    EXPECT_TRUE(moved([&] { entity.reset(); })) << "an entity destroyed";
    EXPECT_TRUE(moved([&] { list.Clear(0); })) << "a list emptied";
}

}  // namespace
}  // namespace torvex::test
