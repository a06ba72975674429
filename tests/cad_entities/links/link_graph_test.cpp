// The link graph: pair invariants and ids, query semantics and filters,
// transitive removal and deletion (cycles included), and the text map.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "modeling/base/filemgr.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/links/link_test_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using LinkGraph = LinkWorld;

// Passing id 0 asks for the next free id, which is counted in the parent's list alone: 0 for an
// empty list, otherwise the largest plus one. `parent` gives 0, then 1, keeps the explicit 7 and
// would go on with 8. `child` ends up with 0, 1, 0, so ids can repeat within a child's list.
TEST_F(LinkGraph, AddMakesOnePairWithSharedIdInCreationOrder) {
    auto* parent = Make();
    auto* child = Make();
    auto* other = Make();
    auto* fresh = Make();

    link_Add(parent, parent, LINK_GROUP, 0, LINK_STATE_NORMAL);
    EXPECT_EQ(parent->LinkHead(), nullptr) << "an entity is never linked to itself";

    link_Add(parent, child, LINK_PROFILE, 0, LINK_STATE_NORMAL);     // first id of the parent's list: 0
    link_Add(parent, child, LINK_PROFILE, 0, LINK_STATE_REFERENCE);  // same two, same kind: allowed, id 1
    link_Add(parent, other, LINK_HATCH, 7, LINK_STATE_ATTACHED);     // an explicit id is kept
    link_Add(fresh, child, LINK_GROUP, 0, LINK_STATE_HISTORY);       // ids are per parent list: 0 again

    using R = Rec;
    EXPECT_EQ(Records(parent), (std::vector<R>{{LINK_PROFILE, 1, 1, 0, child},
                                               {LINK_PROFILE, 1, 2, 1, child},
                                               {LINK_HATCH, 1, 3, 7, other}}));
    EXPECT_EQ(Records(child), (std::vector<R>{{LINK_PROFILE, 2, 1, 0, parent},
                                              {LINK_PROFILE, 2, 2, 1, parent},
                                              {LINK_GROUP, 2, 4, 0, fresh}}));
    EXPECT_EQ(parent->LinkHead()->otherId, child->GetId());
    EXPECT_EQ(link_NextFreeId(parent->LinkHead()), 8);
    EXPECT_EQ(link_Count(parent), 3);
    ExpectPairsWhole();
}

// Ids are 16-bit signed. The list holds 0 and 32767, so the largest plus one no longer fits, and
// the first gap, 1, is used instead.
TEST_F(LinkGraph, NextFreeIdDoesNotWrapPastTheTop) {
    auto* parent = Make();
    auto* child = Make();
    link_Add(parent, child, LINK_DATA, 0, 1);
    link_Add(parent, child, LINK_DATA, INT16_MAX, 1);
    EXPECT_EQ(link_NextFreeId(parent->LinkHead()), 1) << "smallest unused id, never a negative wrap";
}

// Positions count from 1. Both roles get the same pattern, a record with an entity, one without,
// then another with one. Asking for parent 2 fails and sets `found` to null, so `p3` can't be
// reached this way; child 2 is `c3`, because the empty record isn't counted.
TEST_F(LinkGraph, FindParentStopsAtUnresolvedRecordWhileFindChildSkipsIt) {
    auto* e = Make();
    auto* p1 = Make();
    auto* p3 = Make();
    link_Add(p1, e, LINK_DATA, 0, 1);
    link_AddRecord(e, nullptr, LINK_DATA, LINK_ROLE_CHILD, 1, 0, 0, nullptr);  // unresolved after a read
    link_Add(p3, e, LINK_DATA, 0, 1);

    EntData* found = nullptr;
    EXPECT_TRUE(link_FindParent(e->LinkHead(), LINK_ALL, 1, &found));
    EXPECT_EQ(found, p1);
    EXPECT_FALSE(link_FindParent(e->LinkHead(), LINK_ALL, 2, &found));
    EXPECT_EQ(found, nullptr);

    auto* c1 = Make();
    auto* c3 = Make();
    link_Add(e, c1, LINK_DATA, 0, 1);
    link_AddOneSided(e, nullptr, 5, LINK_DATA);
    link_Add(e, c3, LINK_DATA, 0, 1);
    EXPECT_TRUE(link_FindChild(e->LinkHead(), LINK_ALL, 2, &found));
    EXPECT_EQ(found, c3);
    EXPECT_FALSE(link_FindChild(e->LinkHead(), LINK_ALL, 3, &found));
}

TEST_F(LinkGraph, FiltersSelectByKindAndHistoryState) {
    auto* base = MakeSolid();
    auto* feature = MakeSolid();
    auto* dim = Make(ENT_DIMENSION);
    auto* gone = Make();
    link_Add(base, feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    link_Add(base, dim, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    link_Add(base, gone, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
    gone->Flags().SetDeleteState(ENT_DELETED);

    EntData* found = nullptr;
    EXPECT_TRUE(link_FindChild(base->LinkHead(), LINK_ALL, 1, &found));
    EXPECT_EQ(found, feature);
    EXPECT_TRUE(link_FindChild(base->LinkHead(), LINK_ALL_BUT_HISTORY, 1, &found));
    EXPECT_EQ(found, dim) << "254 skips the history record that 255 returns";

    // `base` holds three parent records: the history link to `feature` and the dimension links to
    // `dim` and `gone`. The deleted `gone` is left out, so the dimension filter gives 1, not 2,
    // and the all filter 2, not 3.
    struct Case {
        uint8_t filter;
        int32_t count;  // live others only
    } cases[] = {{LINK_ALL, 2},
                 {LINK_ALL_BUT_HISTORY, 1},
                 {LINK_HISTORY_ONLY, 1},
                 {LINK_DIMENSION, 1},
                 {LINK_GROUP, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(link_CountOfType(base, LINK_ROLE_PARENT, c.filter), c.count) << int(c.filter);

    kelPtrList<EntData> collected;
    EXPECT_EQ(link_CollectOfType(&collected, base, LINK_ROLE_PARENT, LINK_ALL), 2);
    EXPECT_EQ(collected.GetAt(0), feature);
    EXPECT_EQ(collected.GetAt(1), dim);

    EXPECT_TRUE(link_FindHistoryParent(feature, 1, &found));
    EXPECT_EQ(found, base);
    EXPECT_EQ(link_FirstHistoryChild(base, &found), base->LinkHead());
    EXPECT_EQ(found, feature);
    // The search begins after the record passed in: starting from the head, which is `feature`'s
    // record, it finds `dim`. The returned record is the starting point for the next step, and the
    // entity argument may be null, as the next call shows.
    LinkRecord* second = link_NextMatch(base, base->LinkHead(), LINK_ROLE_PARENT, LINK_ALL, &found);
    EXPECT_EQ(found, dim);
    EXPECT_EQ(link_NextMatch(nullptr, second, LINK_ROLE_PARENT, LINK_ALL, &found), nullptr)
        << "gone is deleted";
}

// With the last argument true, the position counts the pieces behind the split; with false, the
// split itself is the first child. Position 2 returns true and still leaves `found` null, so a
// caller has to test the pointer as well as the result.
TEST_F(LinkGraph, HistoryChildPassesThroughSplit) {
    auto* solid = MakeSolid();
    auto* split = MakeSolid(SOLID_SPLIT);
    auto* piece1 = MakeSolid(SOLID_SPLIT_PIECE);
    auto* piece2 = MakeSolid(SOLID_SPLIT_PIECE);
    link_Add(solid, split, LINK_SOLID_SPLIT, 0, LINK_STATE_HISTORY);
    link_Add(split, piece1, LINK_SOLID_SPLIT, 0, LINK_STATE_HISTORY);
    link_Add(split, piece2, LINK_SOLID_SPLIT, 0, LINK_STATE_HISTORY);
    piece2->Flags().SetDeleteState(ENT_DELETED);

    EntData* found = nullptr;
    EXPECT_TRUE(link_FindHistoryChild(solid, 1, &found, true));
    EXPECT_EQ(found, piece1);
    EXPECT_TRUE(link_FindHistoryChild(solid, 2, &found, true)) << "the piece exists";
    EXPECT_EQ(found, nullptr) << "but is stored only when live";
    EXPECT_TRUE(link_FindHistoryChild(solid, 1, &found, false));
    EXPECT_EQ(found, split);
}

// The list holds one record without a partner in each role. The child walk gives exactly `a` and
// `b` in list order, and the parent walk makes no call, since its only candidate has no partner.
TEST_F(LinkGraph, CallbacksNeverReceiveNullPartnersAndStopOnZero) {
    auto* e = Make();
    auto* a = Make();
    auto* b = Make();
    link_Add(e, a, LINK_DATA, 0, 1);
    link_AddOneSided(e, nullptr, 9, LINK_DATA);
    link_Add(e, b, LINK_DATA, 0, 1);
    link_AddRecord(e, nullptr, LINK_DATA, LINK_ROLE_CHILD, 1, 0, 0, nullptr);

    std::vector<EntData*> seen;
    auto collect = [](EntData* other, void* arg) {
        static_cast<std::vector<EntData*>*>(arg)->push_back(other);
        return 1;
    };
    link_ForEachChild(e->LinkHead(), LINK_DATA, collect, &seen);
    EXPECT_EQ(seen, (std::vector<EntData*>{a, b}));
    seen.clear();
    link_ForEachParent(e, LINK_ALL, collect, &seen);
    EXPECT_TRUE(seen.empty());

    // The first call raises the counter to 1, and 1 < 1 is false, so the callback returns 0 and
    // the walk ends. Going on to `b` would have made it 2.
    int calls = 0;
    link_ForEachChild(
        e->LinkHead(), LINK_ALL, [](EntData*, void* arg) { return ++*static_cast<int*>(arg) < 1 ? 1 : 0; },
        &calls);
    EXPECT_EQ(calls, 1);
}

// link_RemoveAll on a solid with a normal child whose own child is linked by
// state 2: the child loses every link; the grandchild only the link to the child.
TEST_F(LinkGraph, RemoveAllStripsFollowersTransitivelyAndReferencesOnce) {
    auto* solid = MakeSolid();
    auto* child = Make();
    auto* grandchild = Make();
    auto* elsewhere = Make();
    auto* attached = Make();
    auto* input = Make();
    link_Add(solid, child, LINK_PROFILE, 0, LINK_STATE_NORMAL);
    link_Add(child, grandchild, LINK_DIM_TEXT, 0, LINK_STATE_REFERENCE);
    link_Add(elsewhere, grandchild, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(solid, attached, LINK_RENDER_DECAL, 0, LINK_STATE_ATTACHED);
    link_Add(attached, elsewhere, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(input, solid, LINK_DATA, 0, LINK_STATE_NORMAL);

    // The link state decides how far removal spreads. `child` hangs on a normal link and loses
    // everything, which also takes its record out of `grandchild`. `attached` loses only the decal
    // link and keeps its own child. `input` is a parent, so only its record of `solid` goes.
    link_RemoveAll(solid, 0, 0);

    EXPECT_EQ(solid->LinkHead(), nullptr);
    EXPECT_EQ(child->LinkHead(), nullptr);
    EXPECT_EQ(input->LinkHead(), nullptr);
    EXPECT_EQ(Records(grandchild), (std::vector<Rec>{{LINK_DATA, 2, 1, 0, elsewhere}}));
    // attached's list held id 1 (its record of the decal link): its next id is 2.
    EXPECT_EQ(Records(attached), (std::vector<Rec>{{LINK_DATA, 1, 1, 2, elsewhere}}));
    ExpectPairsWhole();
}

TEST_F(LinkGraph, RemoveAllEndsOnCyclesAndRecordsEachListOnce) {
    auto* a = Make();
    auto* b = Make();
    auto* c = Make();
    link_Add(a, b, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(b, c, LINK_DATA, 0, LINK_STATE_HISTORY);
    link_Add(c, a, LINK_DATA, 0, LINK_STATE_NORMAL);  // the cycle
    link_Add(a, c, LINK_DATA, 0, LINK_STATE_NORMAL);  // and a second way to c
    // The walk must also get past records that lead nowhere: one without an entity, and one that
    // names its own holder. link_AddRecord refuses the latter, so it is built by hand and appended
    // below.
    link_AddRecord(a, nullptr, LINK_DATA, LINK_ROLE_PARENT, 1, 0, 0, nullptr);
    link_AddRecord(a, a, LINK_DATA, LINK_ROLE_PARENT, 1, 0, 0, nullptr);  // refused: holder == other
    LinkRecord* self = link_NewRecord();
    self->other = a;
    self->role = LINK_ROLE_PARENT;
    link_AppendRecord(a, self);

    link_RemoveAll(a, 1, 0);

    for (EntData* e : {a, b, c})
        EXPECT_EQ(e->LinkHead(), nullptr);
    EXPECT_EQ(services.beeps, 1) << "the self-pointing record is reported";
    // The set shows which lists were saved, in whatever order, and the size check rules out
    // repeats. `c` can be reached from both `a` and `b`, so it is the likeliest to be saved twice.
    std::set<EntData*> recorded(services.savedLinks.begin(), services.savedLinks.end());
    EXPECT_EQ(recorded, (std::set<EntData*>{a, b, c}));
    EXPECT_EQ(services.savedLinks.size(), 3u) << "each list recorded once, before it changed";
}

// The third argument of link_RemoveAll asks for the subtype reset, which takes `solid` from 180 to
// plain. `surface` is another child of the same profile, and removal doesn't spread to it through
// the shared parent.
TEST_F(LinkGraph, RemoveAllResetsChildrenToPlainSubtypes) {
    auto* profile = Make();
    auto* solid = MakeSolid(180);
    auto* surface = Make(ENT_ASURF, 40);
    link_Add(profile, solid, LINK_PROFILE, 0, LINK_STATE_NORMAL);
    link_Add(profile, surface, LINK_PROFILE, 0, LINK_STATE_REFERENCE);
    link_RemoveAll(solid, 0, 1);
    EXPECT_EQ(solid->IsSubType(), SOLID_PLAIN);
    EXPECT_EQ(surface->IsSubType(), 40) << "a surface that keeps its input keeps its subtype";
}

TEST_F(LinkGraph, DestroyedEntityLeavesNoRecordNamingIt) {
    auto* a = Make();
    auto* b = Make();
    link_Add(a, b, LINK_DATA, 0, LINK_STATE_REFERENCE);
    model.RemoveEntity(b);
    delete b;
    EXPECT_EQ(a->LinkHead(), nullptr);
}

// From `e` the walk reaches `normal` and `history` directly and `deep` through `normal`; `deep`
// leads back to both `e` and `normal`. With history parents included, `hiddenParent` joins them,
// which makes four undo calls. Without undo the count is 0, although three entities are deleted.
TEST_F(LinkGraph, DeleteLinkedFollowsStatesOneAndFourOnceEvenInCycles) {
    auto* e = Make();
    auto* normal = Make();
    auto* history = MakeSolid();
    auto* reference = Make();
    auto* attached = Make();
    auto* deep = Make();
    auto* hiddenParent = MakeSolid();
    hiddenParent->Flags().hiddenState = 1;
    link_Add(e, normal, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(e, history, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    link_Add(e, reference, LINK_DATA, 0, LINK_STATE_REFERENCE);
    link_Add(e, attached, LINK_DATA, 0, LINK_STATE_ATTACHED);
    link_Add(normal, deep, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(deep, e, LINK_DATA, 0, LINK_STATE_NORMAL);  // a cycle back to the start
    link_Add(deep, normal, LINK_DATA, 0, LINK_STATE_NORMAL);
    link_Add(hiddenParent, history, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    const auto before = Records(e);

    struct Case {
        int viaUndo;
        int alsoHistoryParents;
        size_t undoCalls;
        uint8_t hiddenParentState;
    } cases[] = {{0, 0, 0, ENT_LIVE}, {1, 1, 4, ENT_DELETED}};
    for (const Case& c : cases) {
        // Both cases use one graph. Since link_DeleteLinked leaves the lists in place, setting the
        // states back to live is enough to start over.
        for (ScriptedEntity* x : {normal, history, deep, reference, attached, hiddenParent})
            x->Flags().SetDeleteState(ENT_LIVE);
        log.undoCalls.clear();
        link_DeleteLinked(e, c.viaUndo, c.alsoHistoryParents);
        EXPECT_EQ(e->Flags().deleteState, ENT_LIVE) << "the entity itself is the caller's";
        for (ScriptedEntity* x : {normal, history, deep})
            EXPECT_EQ(x->Flags().deleteState, ENT_DELETED);
        EXPECT_EQ(reference->Flags().deleteState, ENT_LIVE);
        EXPECT_EQ(attached->Flags().deleteState, ENT_LIVE);
        EXPECT_EQ(hiddenParent->Flags().deleteState, c.hiddenParentState);
        EXPECT_EQ(log.undoCalls.size(), c.undoCalls) << "one recorded deletion per entity";
        EXPECT_EQ(Records(e), before) << "lists stay for undo";
    }
}

// `a` and `b` are related through a shared input, `fromA` and `a` because one is made from the
// other. The last check also passes a parent and its child, but `profile` isn't a solid, so the
// answer is false.
TEST_F(LinkGraph, SolidsRelatedThroughTheirFirstParents) {
    auto* profile = Make();
    auto* a = MakeSolid(180);
    auto* b = MakeSolid(181);
    auto* loner = MakeSolid(182);
    auto* other = Make();
    link_Add(profile, a, LINK_PROFILE, 0, 1);
    link_Add(profile, b, LINK_PROFILE, 0, 1);
    link_Add(other, loner, LINK_PROFILE, 0, 1);
    EXPECT_TRUE(link_SolidsRelated(a, b)) << "one input shared";
    EXPECT_FALSE(link_SolidsRelated(a, loner));
    auto* fromA = MakeSolid(183);
    link_Add(a, fromA, LINK_SOLID_UNION, 0, 1);
    EXPECT_TRUE(link_SolidsRelated(fromA, a)) << "one is the other's input";
    EXPECT_FALSE(link_SolidsRelated(profile, a)) << "only solids relate";
}

// The parents form a ring, `b` above `a`, `c` above `b` and `a` above `c`, so the walk must stop
// at an entity it has already met. The starting entity is selected too.
TEST_F(LinkGraph, SelectAncestorsEndsOnCycles) {
    auto* a = Make();
    auto* b = Make();
    auto* c = Make();
    link_Add(b, a, LINK_DATA, 0, 1);
    link_Add(c, b, LINK_DATA, 0, 1);
    link_Add(a, c, LINK_DATA, 0, 1);
    auto* unrelated = Make();
    link_SelectAncestors(a);
    for (EntData* e : {a, b, c})
        EXPECT_EQ(e->Flags().selected, 1);
    EXPECT_EQ(unrelated->Flags().selected, 0);
}

TEST_F(LinkGraph, CopyTransformGivesTheInstanceKind) {
    auto* source = MakeSolid();
    auto* instance = MakeSolid(SOLID_INSTANCE);
    // -1 stands for two situations: no copy link at all, and a copy link that has no transform
    // yet.
    EXPECT_EQ(Instance_GetTransformKind(instance), -1);
    link_Add(source, instance, LINK_COPY, 0, LINK_STATE_REFERENCE);
    EXPECT_EQ(Instance_GetTransformKind(instance), -1) << "no transform stored";
    Matrix3D m;
    m.Translate(1, 2, 3);
    m.SetType(MATRIX3D_MIRROR);
    // The transform lives in the record's extra data, so the copy made below carries it along. The
    // offsets 1, 2, 3 sit in row 3 of the matrix, which is why z is read back from m[3][2].
    link_SetCopyTransform(link_FindRecordTo(source, instance), m);
    EXPECT_EQ(link_FindRecordTo(source, instance)->ExtraLen(), LINK_COPY_EXTRA_SIZE);
    EXPECT_EQ(Instance_GetTransformKind(instance), MATRIX3D_MIRROR);

    LinkRecord copy;
    link_CopyRecord(link_FindRecordTo(source, instance), &copy);
    Matrix3D back;
    ASSERT_TRUE(link_GetCopyTransform(&copy, &back));
    EXPECT_EQ(back.m[3][2], 3.0);
}

TEST_F(LinkGraph, MapNamesUnnamedKindsByNumber) {
    auto* a = Make();
    auto* b = Make();
    a->SetName("Alpha");
    b->SetName("Beta");
    link_Add(a, b, 0, 0, LINK_STATE_NORMAL);
    link_Add(a, b, 124, 0, LINK_STATE_HISTORY);
    b->Flags().SetDeleteState(ENT_DELETED);
    const std::string map = link_FormatMap();
    EXPECT_NE(map.find("Name: Alpha ("), std::string::npos);
    EXPECT_NE(map.find("]   DELETED\tName: Beta ("), std::string::npos);
    // DELETED on a link line refers to the entity named there, not to the holder: Alpha's lines to
    // Beta have it, Beta's line to Alpha doesn't. The history sign depends on the side as well, -h
    // on the parent's record and -H on the child's.
    EXPECT_NE(map.find("   DELETED Link: Parent->Child => Beta (0 other)\n"), std::string::npos) << map;
    EXPECT_NE(map.find("-h DELETED Link: Parent->Child => Beta (124 other)\n"), std::string::npos) << map;
    EXPECT_NE(map.find("-H Link: Child->Parent => Alpha (124 other)\n"), std::string::npos) << map;
    EXPECT_NE(map.find("CURID:  "), std::string::npos);
    EXPECT_FALSE(link_DumpMap("/../escape"));
    // The umask belongs to the whole process, so the old value is kept to be put back. Fixing it
    // at 022 makes the expected mode independent of the environment: 0666 without the bits of 022
    // is 0644.
    const mode_t umaskBefore = ::umask(022);
    ASSERT_TRUE(link_DumpMap(".test"));
    ::umask(umaskBefore);
    const std::string folder = _QueryDataFolderPath(_QueryUserRootFor(FOLDERID_ENVIRON), FOLDERID_ENVIRON);
    EXPECT_EQ(ReadFileBytes(folder + "Link.Map.test"), map);
    // A new map gets the usual permissions; a replaced one keeps those it had.
    EXPECT_EQ(std::filesystem::status(folder + "Link.Map.test").permissions(), std::filesystem::perms(0644));
    std::filesystem::permissions(folder + "Link.Map.test", std::filesystem::perms(0600));
    ASSERT_TRUE(link_DumpMap(".test"));
    EXPECT_EQ(std::filesystem::status(folder + "Link.Map.test").permissions(), std::filesystem::perms(0600));
}

}  // namespace
}  // namespace torvex::test
