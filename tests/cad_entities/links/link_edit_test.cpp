// Link replacement and feature-history edits: links move whole (both records
// of each pair), generations of children are swapped in order, features leave
// or move within a history chain with every record in its former place.
#include <gtest/gtest.h>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/links/link_test_fixture.h"

namespace torvex::test {
namespace {

using LinkEdit = LinkWorld;

// What counts here is whether another list names `oldE`. Its one-sided record points at `partner`,
// but no list holds a record of `oldE`, so link_ReplaceEntity moves nothing. Even the
// replacement's own link stays, and the status text that the next test expects isn't shown.
TEST_F(LinkEdit, ReplaceEntityWithNothingNamingOldChangesNothing) {
    auto* oldE = Make();
    auto* newE = Make();
    auto* partner = Make();
    link_Add(partner, newE, LINK_DATA, 0, 1);
    link_AddOneSided(oldE, partner, 3, LINK_DATA);  // old names partner, nobody names old
    const auto oldBefore = Records(oldE);
    const auto newBefore = Records(newE);
    link_ReplaceEntity(oldE, newE);
    EXPECT_EQ(Records(oldE), oldBefore);
    EXPECT_EQ(Records(newE), newBefore);
    EXPECT_TRUE(services.statusTexts.empty());
}

// Moved links keep their ids and order. `input` started with an empty list, so its link got id 0;
// `oldE` then held 0, so the dimension link got 1. `newE` ends with just those two, and its own
// earlier links are gone from both ends.
TEST_F(LinkEdit, ReplaceEntityReleasesBothSidesOfTheReplacementsLinks) {
    auto* input = Make();
    auto* oldE = Make();
    auto* dependent = Make();
    auto* newE = Make();
    auto* stale = Make();
    link_Add(input, oldE, LINK_PROFILE, 0, 1);
    link_Add(oldE, dependent, LINK_DIMENSION, 0, 1);
    link_Add(stale, newE, LINK_DATA, 0, 1);  // the replacement's own link
    // Moved over like the others, this link would become one from `newE` to itself, so it has to
    // go together with the replacement's other links.
    link_Add(newE, oldE, LINK_DATA, 0, 2);   // and one with old itself

    link_ReplaceEntity(oldE, newE);

    EXPECT_EQ(oldE->LinkHead(), nullptr);
    EXPECT_EQ(Records(newE),
              (std::vector<Rec>{{LINK_PROFILE, 2, 1, 0, input}, {LINK_DIMENSION, 1, 1, 1, dependent}}));
    EXPECT_EQ(stale->LinkHead(), nullptr) << "no record is left naming the replacement";
    EXPECT_EQ(services.statusTexts, (std::vector<int>{LINK_TEXT_REPLACED_HAS_LINKS}));
    EXPECT_TRUE(Marked(dependent));
    ExpectPairsWhole();
}

TEST_F(LinkEdit, RetargetMakesNewTheHoldersParent) {
    auto* oldE = Make();
    auto* newE = Make();
    auto* holder = Make();
    link_Add(oldE, holder, LINK_PROFILE, 4, LINK_STATE_REFERENCE);
    link_Retarget(oldE, newE, holder);
    EXPECT_EQ(oldE->LinkHead(), nullptr);
    EXPECT_EQ(Records(holder), (std::vector<Rec>{{LINK_PROFILE, 2, 2, 4, newE}}));
    EXPECT_TRUE(Marked(holder));
    ExpectPairsWhole();
}

// Old and new children are matched by position: first to first, second to second. The third old
// child has no successor and ends differently: temporary instead of deleted, with an empty list,
// its normal dependent deleted and its reference dependent merely released.
TEST_F(LinkEdit, ReplaceChildrenThreeOldByTwoNew) {
    auto* parent = Make();
    std::vector<ScriptedEntity*> old{Make(), Make(), Make()};
    for (auto* o : old)
        link_Add(parent, o, LINK_POLYGON, 0, 1);
    auto* dimOnFirst = Make(ENT_DIMENSION);
    link_Add(old[0], dimOnFirst, LINK_DIMENSION, 0, 1);
    auto* normalOnThird = Make();
    auto* referenceOnThird = Make();
    link_Add(old[2], normalOnThird, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(old[2], referenceOnThird, LINK_DATA, 0, LINK_STATE_REFERENCE);
    old[1]->Flags().hiddenState = 1;

    // These come from `new` rather than Make(), so putting them into the model is left to
    // link_ReplaceChildren, as the owning-list checks confirm.
    auto* n1 = new ScriptedEntity(&log, ENT_LINE, 0);
    auto* n2 = new ScriptedEntity(&log, ENT_LINE, 0);
    kelPtrList<EntData> fresh;
    fresh.Add(n1);
    fresh.Add(n2);
    link_ReplaceChildren(parent, &fresh, LINK_POLYGON);

    EXPECT_EQ(n1->OwningList(), &model);
    EXPECT_EQ(n2->OwningList(), &model);
    EntData* child = nullptr;
    EXPECT_TRUE(link_FindChild(parent->LinkHead(), LINK_POLYGON, 1, &child));
    EXPECT_EQ(child, n1);
    EXPECT_TRUE(link_FindChild(parent->LinkHead(), LINK_POLYGON, 2, &child));
    EXPECT_EQ(child, n2);
    EXPECT_FALSE(link_FindChild(parent->LinkHead(), LINK_POLYGON, 3, &child));
    EXPECT_EQ(Records(dimOnFirst), (std::vector<Rec>{{LINK_DIMENSION, 2, 1, 1, n1}}));
    EXPECT_EQ(n2->Flags().hiddenState, 1) << "the replacement takes the old child's states";
    EXPECT_EQ(old[0]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(old[1]->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(old[2]->Flags().deleteState, ENT_TEMPORARY);
    EXPECT_EQ(old[2]->LinkHead(), nullptr);
    EXPECT_EQ(normalOnThird->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(referenceOnThird->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(referenceOnThird->LinkHead(), nullptr);
    ExpectPairsWhole();
}

// Matching follows the services' `counterparts` table, not list position: `matched` has an entry,
// `unmatched` has none, and `added` replaces nothing. The case flag changes only what becomes of
// `unmatched`; the other results are the same in both passes.
TEST_F(LinkEdit, ReplaceCurvesMatchesAndKeepsUnmatchedUnderAView) {
    struct Case {
        bool keeps;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        // Both passes share the model and the services object, so the model is emptied here,
        // `counterparts` is assigned anew and `keepsUnmatched` is cleared before use.
        model.Clear(1);
        auto* view = Make(ENT_AUXVIEW);
        auto* matched = Make();
        auto* unmatched = Make();
        unmatched->Flags().layer = 4;
        link_Add(view, matched, LINK_AUXVIEW_CHILD, 0, 1);
        link_Add(view, unmatched, LINK_AUXVIEW_CHILD, 0, 1);
        auto* dim = Make(ENT_DIMENSION);
        link_Add(matched, dim, LINK_DIMENSION, 0, 1);
        auto* replacement = new ScriptedEntity(&log, ENT_LINE, 0);
        auto* added = new ScriptedEntity(&log, ENT_LINE, 0);
        services.counterparts = {{matched, replacement}};
        services.keepsUnmatched.clear();
        if (c.keeps)
            services.keepsUnmatched.insert(view);
        kelPtrList<EntData> oldList;
        oldList.Add(matched);
        oldList.Add(unmatched);
        kelPtrList<EntData> newList;
        newList.Add(replacement);
        newList.Add(added);

        link_ReplaceCurves(&oldList, &newList, view, 0, LINK_AUXVIEW_CHILD);

        EXPECT_EQ(Records(dim), (std::vector<Rec>{{LINK_DIMENSION, 2, 1, 1, replacement}}));
        EXPECT_EQ(matched->Flags().deleteState, ENT_TEMPORARY);
        EXPECT_EQ(unmatched->Flags().deleteState, c.keeps ? ENT_LIVE : ENT_TEMPORARY);
        EXPECT_EQ(unmatched->LinkHead() != nullptr, c.keeps);
        EXPECT_NE(link_FindRecordTo(view, added), nullptr);
        EXPECT_EQ(added->Flags().layer, 4) << "the layer of the last old curve";
        EXPECT_EQ(added->OwningList(), &model);
        EXPECT_EQ(link_GetRegenPhase(), 0);
        ExpectPairsWhole();
    }
}

// A feature chain base -> f1 -> f2 (history links), f1 and base hidden.
class HistoryChain : public LinkWorld {
  protected:
    // The three members are declared further down but already exist when this body runs, since
    // their initializers come first, in declaration order. `base` has an empty list, so the fillet
    // link gets id 0; `f1` then holds 0, so the chamfer link gets 1. The tests below rely on these
    // ids.
    HistoryChain() {
        link_Add(base, f1, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        link_Add(f1, f2, LINK_SOLID_CHAMFER, 0, LINK_STATE_HISTORY);
        base->Flags().hiddenState = 1;
        f1->Flags().hiddenState = 1;
    }
    ScriptedEntity* base = MakeSolid();
    ScriptedEntity* f1 = MakeSolid(190);
    ScriptedEntity* f2 = MakeSolid(191);
};

// The joined link takes its kind and id from the link to the child, chamfer and 1, not from the
// fillet link with 0. The return value tells the outcomes apart: 1 here, 2 for the end of the
// chain, 0 when the chain is refused.
TEST_F(HistoryChain, RemovingAMiddleFeatureJoinsItsParentToItsChild) {
    EXPECT_EQ(link_RemoveFromHistory(f1), 1);
    EXPECT_EQ(f1->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(f1->LinkHead(), nullptr);
    EXPECT_EQ(Records(base), (std::vector<Rec>{{LINK_SOLID_CHAMFER, 1, 4, 1, f2}}));
    EXPECT_EQ(Records(f2), (std::vector<Rec>{{LINK_SOLID_CHAMFER, 2, 4, 1, base}}));
    EXPECT_TRUE(Marked(f2));
    std::set<EntData*> recorded(services.savedLinks.begin(), services.savedLinks.end());
    EXPECT_EQ(recorded, (std::set<EntData*>{base, f1, f2}));
    ExpectPairsWhole();
}

TEST_F(HistoryChain, RemovingTheLastFeatureShowsItsParent) {
    EXPECT_EQ(link_RemoveFromHistory(f2), 2);
    EXPECT_EQ(f1->Flags().hiddenState, 0);
    EXPECT_EQ(f2->LinkHead(), nullptr);
    EXPECT_EQ(Records(f1), (std::vector<Rec>{{LINK_SOLID_FILLET, 2, 4, 0, base}}));
    EXPECT_EQ(base->Flags().hiddenState, 1);
}

TEST_F(HistoryChain, AnInconsistentChainIsLeftAlone) {
    // f2's record back to f1 is gone: f1 still names f2 as its history child.
    link_RemoveRecord(f2, link_FindRecordTo(f2, f1));
    const auto before = Records(f1);
    EXPECT_EQ(link_RemoveFromHistory(f1), 0);
    EXPECT_EQ(f1->Flags().deleteState, ENT_LIVE) << "nothing is deleted when the chain cannot be joined";
    EXPECT_EQ(Records(f1), before);
    EXPECT_TRUE(services.savedLinks.empty());
}

// A link's kind and id stay with the feature at its child end. Before the swap fillet 0 leads to
// `f1`, chamfer 1 to `f2` and shell 2 to `c`; afterwards each child record still has that kind and
// id, and only the parent it names is different.
TEST_F(HistoryChain, SwapMovesAFeatureBehindTheNextKeepingPlacesKindsAndIds) {
    auto* c = MakeSolid(192);
    link_Add(f2, c, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
    auto* dim = Make(ENT_DIMENSION);
    link_Add(f1, dim, LINK_DIMENSION, 0, 1);  // an unrelated record that must keep its place

    // base -> f1 -> f2 -> c  becomes  base -> f2 -> f1 -> c.
    link_SwapHistory(f1, f2);

    EXPECT_EQ(Records(base), (std::vector<Rec>{{LINK_SOLID_CHAMFER, 1, 4, 1, f2}}));
    // The shell link takes over the place where the chamfer link stood, ahead of the dimension. Id
    // 2 now occurs twice: the shell link brought it from `f2`'s list, and the dimension link had
    // already got it in this one.
    EXPECT_EQ(Records(f1), (std::vector<Rec>{{LINK_SOLID_FILLET, 2, 4, 0, f2},
                                             {LINK_SOLID_SHELL, 1, 4, 2, c},
                                             {LINK_DIMENSION, 1, 1, 2, dim}}));
    EXPECT_EQ(Records(f2),
              (std::vector<Rec>{{LINK_SOLID_CHAMFER, 2, 4, 1, base}, {LINK_SOLID_FILLET, 1, 4, 0, f1}}));
    EXPECT_EQ(Records(c), (std::vector<Rec>{{LINK_SOLID_SHELL, 2, 4, 2, f1}}));
    EXPECT_TRUE(Marked(base) && Marked(f2) && Marked(c));
    ExpectPairsWhole();
}

TEST_F(LinkEdit, MakeIndependentAsksFirstAndClearsHistory) {
    auto* a = Make();
    auto* b = Make();
    link_Add(a, b, LINK_DATA, 0, 1);

    link_MakeIndependent();
    EXPECT_EQ(services.statusTexts, (std::vector<int>{LINK_TEXT_SELECT_FIRST}));
    EXPECT_EQ(services.asked, 0);

    b->Flags().SetSelected(1);
    link_MakeIndependent();
    EXPECT_EQ(services.asked, 1);
    EXPECT_NE(b->LinkHead(), nullptr) << "answered no: nothing changes";
    EXPECT_EQ(services.undoCleared, 0);

    services.answerYes = true;
    // Command 5 reaches the same action, with `b` still selected from before. `a` was never
    // selected, yet its list empties too, because a link goes with both its records.
    link_EditCommand(5);
    EXPECT_EQ(b->LinkHead(), nullptr);
    EXPECT_EQ(a->LinkHead(), nullptr);
    EXPECT_EQ(services.undoCleared, 1);
}

}  // namespace
}  // namespace torvex::test
