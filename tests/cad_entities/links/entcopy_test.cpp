// Copying an entity with its inputs: shared inputs copied once, cycles closed,
// deleted inputs and dependents left out, instances substituted by transform
// kind, a missing history holder made, and a failed copy abandoned whole.
#include <gtest/gtest.h>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/entcopy.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/links/link_test_fixture.h"

namespace torvex::test {
namespace {

class EntCopy : public LinkWorld {
  protected:
    ~EntCopy() override { DeleteCopies(); }

    // Copies are not in the model: the test owns them.
    void DeleteCopies() {
        for (int32_t i = 0; i < copies.GetCount(); ++i)
            delete copies.GetAt(i);
        copies.RemoveAll();
    }
    std::vector<EntData*> Copies() const {
        std::vector<EntData*> made;
        for (int32_t i = 0; i < copies.GetCount(); ++i)
            made.push_back(copies.GetAt(i));
        return made;
    }
    // The record of one copy naming another, or null.
    static const LinkRecord* Between(EntData* holder, EntData* other) {
        return link_FindRecordTo(holder, other);
    }

    kelPtrList<EntData> copies;
    EntData* out = nullptr;
};

TEST_F(EntCopy, SharedInputIsCopiedOnceAndLinkedToBoth) {
    auto* top = Make(ENT_GROUP);
    auto* f1 = Make(ENT_ASURF, 61);
    auto* f2 = Make(ENT_ASURF, 62);
    auto* profile = Make();
    link_Add(f1, top, LINK_DATA, 0, 1);
    link_Add(f2, top, LINK_DATA, 0, 1);
    link_Add(profile, f1, LINK_PROFILE, 0, 1);
    link_Add(profile, f2, LINK_PROFILE, 0, 1);
    auto* dependent = Make(ENT_DIMENSION);
    link_Add(top, dependent, LINK_DIMENSION, 0, 1);

    ASSERT_EQ(feat_CopyEntityWithHistory(top, &copies, &out), 1);
    const auto made = Copies();
    ASSERT_EQ(made.size(), 4u) << "the dependent is not copied, the profile once";
    EXPECT_EQ(made[0], out);
    EXPECT_EQ(made[1]->IsSubType(), 61);
    EXPECT_EQ(made[2]->Type(), ENT_LINE) << "an entity comes before its inputs";
    EXPECT_EQ(made[3]->IsSubType(), 62);
    EntData* profileCopy = made[2];
    for (EntData* feature : {made[1], made[3]}) {
        const LinkRecord* r = Between(feature, profileCopy);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, LINK_PROFILE);
        EXPECT_EQ(r->role, LINK_ROLE_CHILD);
        ASSERT_NE(link_FindCounterpart(feature, r), nullptr);
        EXPECT_EQ(link_FindCounterpart(feature, r)->id, r->id);
    }
    EXPECT_EQ(link_Count(out), 2);
    EXPECT_EQ(Records(top).size(), 3u) << "the source is untouched";
}

TEST_F(EntCopy, CycleEndsAtTheEntityMetAgain) {
    auto* a = Make();
    auto* b = Make();
    link_Add(b, a, LINK_DATA, 0, 1);
    link_Add(a, b, LINK_DATA, 0, 1);
    ASSERT_EQ(feat_CopyEntityWithHistory(a, &copies, &out), 1);
    const auto made = Copies();
    ASSERT_EQ(made.size(), 2u);
    // The first record in each direction is reproduced, once.
    EXPECT_EQ(link_Count(made[0]), 1);
    EXPECT_EQ(link_Count(made[1]), 1);
    EXPECT_EQ(Between(made[1], made[0])->role, LINK_ROLE_PARENT);
}

TEST_F(EntCopy, DeletedInputsAreLeftOut) {
    auto* top = Make();
    auto* live = Make();
    auto* gone = Make();
    link_Add(live, top, LINK_DATA, 0, 1);
    link_Add(gone, top, LINK_DATA, 0, 1);
    gone->Flags().SetDeleteState(ENT_DELETED);
    ASSERT_EQ(feat_CopyEntityWithHistory(top, &copies, &out), 1);
    EXPECT_EQ(copies.GetCount(), 2);
    EXPECT_EQ(link_Count(out), 1);
}

TEST_F(EntCopy, PlainCurveGivesOneCopy) {
    auto* line = Make();
    ASSERT_EQ(feat_CopyEntityWithHistory(line, &copies, &out), 1);
    EXPECT_EQ(Copies(), (std::vector<EntData*>{out}));
    EXPECT_NE(out->GetId(), line->GetId());
}

// A dimension on an instance. The instance (solid 220) is a LINK_COPY child of
// a carrier whose LINK_SOLID_HISTORY parent starts the instanced history
// source -> last.
TEST_F(EntCopy, InstancesAreSubstitutedByTransformKind) {
    struct Case {
        int16_t kind;  // -1: no transform stored
        bool keepsInstance;
    } cases[] = {{1, true},  {2, true},   {4, true},   {8, true},  {16, true},
                 {0, false}, {32, false}, {64, false}, {-1, false}};
    for (const Case& c : cases) {
        model.Clear(1);
        DeleteCopies();
        log.undoCalls.clear();
        auto* source = MakeSolid(180);
        auto* last = MakeSolid(190);
        auto* carrier = MakeSolid(SOLID_HISTORY_HOLDER);
        auto* instance = MakeSolid(SOLID_INSTANCE);
        auto* dim = Make(ENT_DIMENSION);
        link_Add(source, last, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        link_Add(source, carrier, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
        link_Add(carrier, instance, LINK_COPY, 0, LINK_STATE_REFERENCE);
        if (c.kind >= 0) {
            Matrix3D m;
            m.SetType(c.kind);
            link_SetCopyTransform(link_FindRecordTo(carrier, instance), m);
        }
        link_Add(instance, dim, LINK_DIMENSION, 0, LINK_STATE_NORMAL);

        ASSERT_EQ(feat_CopyEntityWithHistory(dim, &copies, &out), 1) << c.kind;
        const auto made = Copies();
        ASSERT_GE(made.size(), 2u);
        EntData* inputCopy = made[1];
        const LinkRecord* r = Between(out, inputCopy);
        ASSERT_NE(r, nullptr) << c.kind;
        EXPECT_EQ(r->type, LINK_DIMENSION) << "the dimension keeps its link, now to the substitute";
        if (c.keepsInstance) {
            EXPECT_EQ(inputCopy->IsSubType(), SOLID_INSTANCE) << c.kind;
            EXPECT_EQ(inputCopy->Flags().hiddenState, 0);
            EXPECT_TRUE(log.undoCalls.empty());
        } else {
            EXPECT_EQ(inputCopy->IsSubType(), 190) << c.kind;
            EXPECT_EQ(inputCopy->Flags().hiddenState, 1) << "the substitute copy is hidden";
            EXPECT_EQ(log.undoCalls,
                      (std::vector<std::pair<int32_t, int>>{{inputCopy->GetId(), UNDO_FLAG * 100 + 2}}));
            EXPECT_EQ(made.size(), 3u) << "the substitute and its history source";
        }
    }
}

TEST_F(EntCopy, SolidWithoutHolderGetsOneMadeAndRecorded) {
    auto* solid = MakeSolid(180);
    const int32_t before = model.Count();
    ASSERT_EQ(feat_CopyEntityWithHistory(solid, &copies, &out), 1);
    ASSERT_EQ(model.Count(), before + 1);
    EntData* holder = model.TailEntity();
    EXPECT_EQ(holder->IsSubType(), SOLID_HISTORY_HOLDER);
    EXPECT_EQ(services.savedLinks, (std::vector<EntData*>{solid, holder})) << "both lists, before the link";
    EXPECT_EQ(log.undoCalls, (std::vector<std::pair<int32_t, int>>{{holder->GetId(), UNDO_REMOVE * 100}}));

    const auto made = Copies();
    ASSERT_EQ(made.size(), 2u) << "the holder is copied as well";
    EXPECT_EQ(made[0]->IsSubType(), SOLID_HISTORY_HOLDER);
    EXPECT_EQ(made[1], out);
    const LinkRecord* r = Between(made[0], out);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, LINK_SOLID_HISTORY);
    EXPECT_EQ(r->role, LINK_ROLE_PARENT);
}

TEST_F(EntCopy, FeatureChainCopiesFromItsLastSolid) {
    auto* holder = MakeSolid(SOLID_HISTORY_HOLDER);
    auto* first = MakeSolid(180);
    auto* second = MakeSolid(190);
    link_Add(holder, first, LINK_SOLID_HISTORY, 0, 1);
    link_Add(first, second, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(feat_CopyEntityWithHistory(first, &copies, &out), 1);
    const auto made = Copies();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(out->IsSubType(), 190) << "the copy the user sees is the last feature";
    EXPECT_EQ(Between(made[2], made[0])->type, LINK_SOLID_HISTORY);
    EXPECT_EQ(Between(made[2], out)->state, LINK_STATE_HISTORY);
    EXPECT_TRUE(log.undoCalls.empty()) << "an existing holder is used, nothing recorded";
}

TEST_F(EntCopy, AFailedInputAbandonsTheWholeCopy) {
    auto* top = Make();
    auto* good = Make();
    auto* bad = Make();
    auto* afterBad = Make();
    link_Add(good, top, LINK_DATA, 0, 1);
    link_Add(bad, top, LINK_DATA, 0, 1);
    link_Add(afterBad, top, LINK_DATA, 0, 1);
    bad->failClone = true;
    const int liveBefore = log.live;

    EXPECT_EQ(feat_CopyEntityWithHistory(top, &copies, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(copies.GetCount(), 0) << "no null entries and no partial copies handed back";
    EXPECT_EQ(log.live, liveBefore) << "every copy made so far was deleted";
    EXPECT_EQ(link_Count(top), 3);
    EXPECT_EQ(link_Count(good), 1);
}

TEST_F(EntCopy, AbandonedInstanceCopyRecordsNothingForIt) {
    auto* source = MakeSolid(180);
    auto* carrier = MakeSolid(SOLID_HISTORY_HOLDER);
    auto* instance = MakeSolid(SOLID_INSTANCE);
    auto* dim = Make(ENT_DIMENSION);
    auto* broken = Make();
    link_Add(source, carrier, LINK_SOLID_HISTORY, 0, 1);
    link_Add(carrier, instance, LINK_COPY, 0, LINK_STATE_REFERENCE);
    link_Add(instance, dim, LINK_DIMENSION, 0, 1);
    link_Add(broken, dim, LINK_DATA, 0, 1);
    broken->failClone = true;
    const int liveBefore = log.live;
    EXPECT_EQ(feat_CopyEntityWithHistory(dim, &copies, &out), 0);
    EXPECT_TRUE(log.undoCalls.empty()) << "the undo history never names a deleted copy";
    EXPECT_EQ(log.live, liveBefore);
}

TEST_F(EntCopy, InstanceSource) {
    auto* source = MakeSolid(180);
    auto* last = MakeSolid(190);
    auto* carrier = MakeSolid(SOLID_HISTORY_HOLDER);
    auto* instance = MakeSolid(SOLID_INSTANCE);
    link_Add(source, last, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    link_Add(source, carrier, LINK_SOLID_HISTORY, 0, 1);
    link_Add(carrier, instance, LINK_COPY, 0, LINK_STATE_REFERENCE);
    int16_t isInstance = -1;
    EXPECT_EQ(feat_GetInstanceSource(instance, &isInstance), last);
    EXPECT_EQ(isInstance, 1);
    auto* line = Make();
    auto* parent = Make();
    link_Add(parent, line, LINK_DATA, 0, 1);
    EXPECT_EQ(feat_GetInstanceSource(line, &isInstance), parent);
    EXPECT_EQ(isInstance, 0);
}

}  // namespace
}  // namespace torvex::test
