// Change propagation and regeneration: each dependent marked once, where
// propagation stops, parents rebuilt before children, cycles, and the results
// and marks of strict and lenient passes.
#include <gtest/gtest.h>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "tests/cad_entities/links/link_test_fixture.h"

namespace torvex::test {
namespace {

using Propagation = LinkWorld;
using Regeneration = LinkWorld;

// The graph is e -> c1 and c2, both -> g -> h -> e, so g can be reached by two paths and the start
// by a cycle. The number of sketch queries shows how often propagation looked at an entity, which
// the marks alone cannot tell.
TEST_F(Propagation, DiamondMarksEveryDependentOnce) {
    auto* e = Make();
    auto* c1 = Make();
    auto* c2 = Make();
    auto* g = Make();
    auto* h = Make();
    link_Add(e, c1, LINK_DATA, 0, 1);
    link_Add(e, c2, LINK_DATA, 0, 2);
    link_Add(c1, g, LINK_DATA, 0, 3);
    link_Add(c2, g, LINK_DATA, 0, 4);
    link_Add(g, h, LINK_DATA, 0, 1);
    link_Add(h, e, LINK_DATA, 0, 1);  // back to the start: a cycle

    // Setting up the links may have asked too, so the count starts again here.
    services.sketchQueries = 0;
    EXPECT_TRUE(link_Propagate(0, e));
    for (EntData* x : {c1, c2, g, h})
        EXPECT_TRUE(Marked(x));
    // e itself is reached again through the cycle, as h's dependent.
    EXPECT_TRUE(Marked(e));
    // One look per entity marked (c1, g, h, e, c2) and one for the menu step: g is not looked at twice.
    EXPECT_EQ(services.sketchQueries, 6);
    // Five entities were marked, but the Regenerate item was enabled by a single call.
    EXPECT_EQ(services.regenerateItem, (std::vector<bool>{true}));

    link_ClearAllMarks();
    // With the cycle cut, a mark on e can come from the option alone: 1 marks the start entity, 0
    // just its dependents.
    link_Unlink(h, e);
    EXPECT_TRUE(link_Propagate(1, e));
    EXPECT_TRUE(Marked(e)) << "opt 1 marks the entity too";
    link_ClearAllMarks();
    EXPECT_TRUE(link_Propagate(0, e));
    EXPECT_FALSE(Marked(e));
}

// Each row links a fresh source to one target and checks whether the mark arrives. Earlier rows'
// entities stay in the model but are not connected to the new pair.
TEST_F(Propagation, StopsWhereChangesDoNotPass) {
    struct Case {
        const char* what;
        int32_t type;
        uint8_t subType;
        bool sketch;
        bool withChild;
        bool marked;
    } cases[] = {
        {"render properties", ENT_RENDER_PROPS, 0, false, false, false},
        {"model render properties", ENT_MODEL_RENDER_PROPS, 0, false, false, false},
        {"sketch solid in sketch mode", ENT_SOLID, SOLID_SKETCH, true, false, false},
        {"sketch solid outside sketch mode", ENT_SOLID, SOLID_SKETCH, false, false, true},
        {"history holder without child", ENT_SOLID, SOLID_HISTORY_HOLDER, false, false, false},
        {"history holder with a child", ENT_SOLID, SOLID_HISTORY_HOLDER, false, true, true},
        {"plain line in sketch mode", ENT_LINE, 0, true, false, true},
    };
    for (const Case& c : cases) {
        auto* source = Make();
        auto* target = Make(c.type, c.subType);
        link_Add(source, target, LINK_DATA, 0, 1);
        // A history holder passes the test for marking once something depends on it; the two
        // holder rows differ in nothing but this link.
        if (c.withChild)
            link_Add(target, Make(), LINK_RENDER_DECAL, 0, 3);
        services.sketch = c.sketch;
        link_Propagate(0, source);
        EXPECT_EQ(Marked(target), c.marked) << c.what;
        services.sketch = false;
        link_ClearAllMarks();
    }
}

TEST_F(Propagation, OffDeadOrInvalidOption) {
    auto* e = Make();
    auto* child = Make();
    link_Add(e, child, LINK_DATA, 0, 1);

    // With link updates switched off even option 1 marks nothing, neither the entity nor its
    // child, and the call returns false.
    globals->LinkUpdateEnabled = 0;
    EXPECT_FALSE(link_Propagate(1, e));
    EXPECT_FALSE(Marked(e));
    EXPECT_FALSE(Marked(child));
    globals->LinkUpdateEnabled = 1;

    e->Flags().SetDeleteState(ENT_DELETED);
    EXPECT_FALSE(link_Propagate(0, e));
    e->Flags().SetDeleteState(ENT_LIVE);

    EXPECT_TRUE(link_Propagate(7, e)) << "logged and taken as 0";
    EXPECT_FALSE(Marked(e));
    EXPECT_TRUE(Marked(child));
}

// A walk that recursed once per link would go 199999 calls deep here and could exhaust the stack.
TEST_F(Propagation, LongChainNeedsNoDeepStack) {
    constexpr int kLength = 200000;
    EntData* first = Make();
    EntData* previous = first;
    for (int i = 1; i < kLength; ++i) {
        EntData* next = Make();
        link_Add(previous, next, LINK_DATA, 0, 1);
        previous = next;
    }
    EXPECT_TRUE(link_Propagate(0, first));
    int32_t count = 0;
    EXPECT_TRUE(entlist_CountNeedsRegen(&count));
    // Option 0 leaves the first entity unmarked, so 200000 entities give 199999 marks.
    EXPECT_EQ(count, kLength - 1);
}

TEST_F(Propagation, MenuIsTouchedOncePerRegenerationPhase) {
    auto* a = Make();
    auto* b = Make();
    link_Add(a, Make(), LINK_DATA, 0, 1);
    link_Add(b, Make(), LINK_DATA, 0, 1);
    // Phase 1 lets the first propagation touch the menu and moves on to phase 2, where the second
    // one leaves it alone. Hence one recorded call for two propagations.
    link_SetRegenPhase(1);
    link_Propagate(0, a);
    EXPECT_EQ(link_GetRegenPhase(), 2);
    link_Propagate(0, b);
    EXPECT_EQ(services.regenerateItem.size(), 1u);

    link_ClearAllMarks();
    services.regenerateItem.clear();
    // Back in phase 0, so that sketch mode, and not the phase, is what keeps the menu untouched.
    link_SetRegenPhase(0);
    services.sketch = true;
    link_Propagate(0, a);
    EXPECT_TRUE(services.regenerateItem.empty()) << "sketch mode leaves the menu alone";
}

TEST_F(Regeneration, ParentsBeforeChildrenEachOnce) {
    // Model order child-first, so only the link graph can put the parent first.
    auto* grandchild = Make();
    auto* child = Make();
    auto* parent = Make();
    link_Add(parent, child, LINK_DATA, 0, 1);
    link_Add(child, grandchild, LINK_DATA, 0, 1);
    // This shortcut gives the grandchild two marked parents, so it could be updated too early,
    // straight after the parent, or twice.
    link_Add(parent, grandchild, LINK_DATA, 0, 1);
    link_Propagate(1, parent);

    EXPECT_TRUE(link_RegenerateDirty(1));
    EXPECT_EQ(log.updates, (std::vector<int32_t>{parent->GetId(), child->GetId(), grandchild->GetId()}));
    // Returns whether any entity is marked; the count pointer may be null.
    EXPECT_FALSE(entlist_CountNeedsRegen(nullptr));
    EXPECT_EQ(services.regenerateItem.back(), false);
    EXPECT_EQ(link_GetRegenPhase(), 0);
}

// Entities are made from the end of the chain backwards, so the model lists chain[99999] first and
// chain[0] last. A walk in model order meets the deepest dependent first, with 99999 ancestors to
// rebuild before it, which must not take one nested call per ancestor.
TEST_F(Regeneration, LongChainListedChildFirstRegeneratesInOrder) {
    constexpr int kLength = 100000;
    std::vector<EntData*> chain(kLength);
    for (int i = kLength - 1; i >= 0; --i)
        chain[static_cast<size_t>(i)] = Make();
    for (int i = 1; i < kLength; ++i)
        link_Add(chain[static_cast<size_t>(i - 1)], chain[static_cast<size_t>(i)], LINK_DATA, 0, 1);
    link_Propagate(1, chain[0]);
    EXPECT_TRUE(link_RegenerateDirty(1));
    ASSERT_EQ(log.updates.size(), static_cast<size_t>(kLength)) << "each entity once";
    EXPECT_EQ(log.updates.front(), chain.front()->GetId());
    EXPECT_EQ(log.updates.back(), chain.back()->GetId());
}

// Each entity is the other's parent. Starting at a, its parent b comes first; b's parent a is
// already being handled and is not entered again, so the log reads b, a.
TEST_F(Regeneration, MutualParentsUpdateOnceWithoutLooping) {
    auto* a = Make();
    auto* b = Make();
    link_Add(a, b, LINK_DATA, 0, 1);
    link_Add(b, a, LINK_DATA, 0, 1);
    link_Propagate(1, a);
    ASSERT_TRUE(Marked(a) && Marked(b));
    EXPECT_TRUE(link_RegenerateOne(a, 2, nullptr, nullptr));
    EXPECT_EQ(log.updates, (std::vector<int32_t>{b->GetId(), a->GetId()}));
    // The guard flag must be down again once the call returns.
    EXPECT_FALSE(a->Flags().TestBits(FLAG_REGEN_GUARD, 1));

    log.updates.clear();
    link_Propagate(1, b);
    EXPECT_TRUE(link_RegenerateDirty(1));
    // Either order is accepted for a cycle in a full pass; what counts is one update each.
    EXPECT_EQ(log.updates.size(), 2u);
}

// A chain P -> F -> C where F's update fails, plus an unrelated marked X.
TEST_F(Regeneration, FailuresStayMarkedAndAreReportedInBothModes) {
    struct Case {
        int strict;
        bool deletedMarkKept;  // a mark on a deleted entity: kept by a strict pass only
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        model.Clear(1);
        log.updates.clear();
        services.regenerateItem.clear();
        auto* p = Make();
        auto* f = Make();
        auto* ch = Make();
        auto* x = Make();
        auto* dead = Make();
        f->failUpdate = true;
        link_Add(p, f, LINK_DATA, 0, 1);
        link_Add(f, ch, LINK_DATA, 0, 1);
        link_Propagate(1, p);
        link_Propagate(1, x);
        // Marked directly, because propagation refuses a deleted entity.
        dead->Flags().SetNeedsRegen(1);
        dead->Flags().SetDeleteState(ENT_DELETED);

        EXPECT_FALSE(link_RegenerateDirty(c.strict)) << "strict " << c.strict;
        EXPECT_FALSE(Marked(p));
        EXPECT_TRUE(Marked(f)) << "the failed entity keeps its mark";
        EXPECT_TRUE(Marked(ch)) << "so does its dependent, skipped this pass";
        // x has no link to the failing f, so it is rebuilt in both modes: one entity's failure
        // does not end the pass.
        EXPECT_FALSE(Marked(x));
        EXPECT_EQ(Marked(dead), c.deletedMarkKept);
        EXPECT_EQ(services.regenerateItem.back(), true) << "Regenerate stays available for a retry";

        f->failUpdate = false;
        EXPECT_TRUE(link_RegenerateDirty(c.strict));
        // Holds after the strict case too, where the deleted entity still had its mark before the
        // retry.
        EXPECT_FALSE(entlist_CountNeedsRegen(nullptr));
    }
}

TEST_F(Regeneration, TheMenuCommandTellsTheUserOfAFailure) {
    auto* e = Make();
    link_Propagate(1, e);
    e->failUpdate = true;
    EXPECT_FALSE(link_RegenerateCommand());
    // The fake GetText returns an id as its own text, so the recorded pair holds the ids of the
    // message and its title.
    EXPECT_EQ(services.messages,
              (std::vector<std::pair<int, int>>{{LINK_TEXT_REGEN_FAILED, LINK_TEXT_REGEN_FAILED_TITLE}}));
    e->failUpdate = false;
    EXPECT_TRUE(link_RegenerateCommand());
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(Regeneration, OneEntityReportsItsParentsFailure) {
    auto* parent = Make();
    auto* child = Make();
    link_Add(parent, child, LINK_DATA, 0, 1);
    link_Propagate(1, parent);
    parent->failUpdate = true;
    EXPECT_FALSE(link_RegenerateOne(child, 1, nullptr, nullptr));
    EXPECT_TRUE(Marked(child));
    // A scripted entity logs itself before it reports failure, so the parent appears. The child
    // would log itself only after its parents had succeeded.
    EXPECT_EQ(log.updates, (std::vector<int32_t>{parent->GetId()})) << "the child itself was not rebuilt";
}

TEST_F(Regeneration, NothingMarkedOnlyRefreshes) {
    Make();
    EXPECT_TRUE(link_RegenerateDirty(1));
    EXPECT_TRUE(log.updates.empty());
    EXPECT_EQ(services.regenerateItem, (std::vector<bool>{false}));
    EXPECT_EQ(services.progressEnds, 1);
    // The fake adds 1 for flag 1 and 100 for other flags, so a total of 1 means one refresh, made
    // with flag 1.
    EXPECT_EQ(services.explorerRefreshes, 1);
}

TEST_F(Regeneration, SketchModeHandsOverToTheSolver) {
    auto* e = Make();
    link_Propagate(1, e);
    services.sketch = true;
    // A false result can be told apart from an ordinary successful pass, so it shows that the
    // solver's answer is what the caller gets.
    services.sketchResult = false;
    EXPECT_FALSE(link_RegenerateDirty(0));
    EXPECT_EQ(services.sketchSolves, 1);
    EXPECT_TRUE(log.updates.empty());
}

// Solids with a kernel body are rebuilt through feat_RegenerateChain before the per-entity walk.
// Unlike a failed entity update, a failed chain ends the pass, even a lenient one, so the
// unrelated line keeps its mark.
TEST_F(Regeneration, FeatureChainsFirstAndAFailedChainStopsThePass) {
    auto* line = Make();
    auto* deadSolid = MakeSolid(180);
    auto* solid = MakeSolid(180);
    link_Propagate(1, line);
    link_Propagate(1, solid);
    deadSolid->Flags().SetNeedsRegen(1);
    deadSolid->Flags().SetDeleteState(ENT_DELETED);
    services.withBody = {solid, deadSolid};

    services.chainFails = {solid};
    EXPECT_FALSE(link_RegenerateDirty(0));
    EXPECT_EQ(services.chainRebuilds, (std::vector<EntData*>{solid}));
    EXPECT_FALSE(Marked(deadSolid)) << "a deleted solid's mark is dropped";
    EXPECT_TRUE(log.updates.empty()) << "the per-entity walk did not run";
    EXPECT_TRUE(Marked(line));

    services.chainFails.clear();
    EXPECT_TRUE(link_RegenerateDirty(1));
    // The solid is missing from the log because its chain rebuild already cleared its mark.
    EXPECT_EQ(log.updates, (std::vector<int32_t>{line->GetId()}));
}

TEST_F(Regeneration, ParentWithoutKernelBodyIsRebuiltFirst) {
    auto* solid = MakeSolid(180);
    auto* dim = Make(ENT_DIMENSION);
    link_Add(solid, dim, LINK_DIMENSION, 0, 1);
    // The solid itself is not marked. It counts as needing a rebuild because the services report
    // no kernel body for it.
    dim->Flags().SetNeedsRegen(1);
    EXPECT_TRUE(link_ParentNeedsRegen(solid, dim));
    EXPECT_TRUE(link_RegenerateOne(dim, 1, nullptr, nullptr));
    // (The fake solid never gets a body, so each parent check rebuilds it again.)
    ASSERT_GE(log.updates.size(), 2u);
    EXPECT_EQ(log.updates.front(), solid->GetId());
    EXPECT_EQ(log.updates.back(), dim->GetId());
    // Once a body is reported, nothing else asks for the solid to be rebuilt.
    services.withBody = {solid};
    EXPECT_FALSE(link_ParentNeedsRegen(solid, dim));
}

}  // namespace
}  // namespace torvex::test
