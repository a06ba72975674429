// Feature chains: rebuilt in order from the first solid, failures told with the
// last solid's layer, a failed update marking the chain and a failed resolution
// not, lone history holders, list regeneration, borrowed bodies, which solid
// comes first, and the replay of a history.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/undo/hook/undo.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/features/feature_fakes.h"

namespace torvex::test {
namespace {

class FeatureChains : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        table_ = std::make_unique<LayerClass>(1, 0);
        saved_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        named_ = table_->AddLayer("Parts", 0, 0);
        unnamed_ = table_->AddLayer("Scratch", 0, 0);
        table_->Rename(unnamed_, nullptr);
        // A chain: first -> second -> third, joined by history links; each has a body.
        for (int i = 0; i < 3; ++i) {
            auto s = std::make_unique<FakeFeatureSolid>(i == 0 ? SOLID_PLAIN : FEAT_SUBTYPE_FACE_A);
            s->SetName(("solid" + std::to_string(i)).c_str());
            s->log = &updated;
            s->Flags().layer = named_;
            GiveBody(s.get(), Block({-1, -1, -1}, {1, 1, 1}));
            chain.push_back(std::move(s));
        }
        // Each feature acts on its parent's first face and keeps a reference to it.
        for (int i = 0; i + 1 < 3; ++i) {
            link_Add(chain[i].get(), chain[i + 1].get(), LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
            chain[i + 1]->data.faceId = chain[i]->object.body->faceId(0);
            ASSERT_EQ(feat_CaptureRefs(chain[i + 1].get()), 1);
            ASSERT_TRUE(chain[i + 1]->data.refs.has_value());
        }
    }
    void TearDown() override {
        for (auto& s : chain)
            link_RemoveAll(s.get(), 0, 0);
        CurrentLayerTable = saved_;
    }
    FakeFeatureSolid& S(int i) { return *chain[static_cast<std::size_t>(i)]; }
    void MarkAll() {
        for (auto& s : chain)
            s->Flags().SetNeedsRegen(1);
    }

    AppSettingsScope app_;
    RecordingAcisServices acisServices_;
    AcisServicesScope acisScope_{&acisServices_};
    RecordingLinkServices links;
    LinkServicesScope linkScope_{&links};
    RecordingFeatureServices features;
    FeatureServicesScope featureScope_{&features};
    std::vector<std::unique_ptr<FakeFeatureSolid>> chain;
    std::vector<EntData*> updated;
    int16_t named_ = 0, unnamed_ = 0;

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* saved_ = nullptr;
};

TEST_F(FeatureChains, RebuildInOrderFromTheFirstSolid) {
    MarkAll();
    S(1).Flags().SetNeedsRegen(0);  // clean and with a body: passed over
    EXPECT_EQ(feat_RegenerateChain(&S(2), true), 1);
    EXPECT_EQ(updated, (std::vector<EntData*>{&S(0), &S(2)}));
    EXPECT_EQ(links.progress,
              (std::vector<std::string>{"T931solid0 0/3", "T931solid1 1/3", "T931solid2 2/3"}));
    EXPECT_EQ(links.progressEnded, 1);
    EXPECT_TRUE(features.boxes.empty());
    // A solid without references has them captured when the chain is collected.
    S(2).data.refs.reset();
    MarkAll();
    EXPECT_EQ(feat_RegenerateChain(&S(0), false), 1);
    EXPECT_TRUE(S(2).data.refs.has_value());

    // Without a body a solid is rebuilt; a split solid is not, for that alone.
    updated.clear();
    GEI_DropBody(&S(1));
    GEI_DropBody(&S(2));
    S(2).SetSubType(SOLID_SPLIT);
    EXPECT_EQ(feat_RegenerateChain(&S(0), false), 1);
    EXPECT_EQ(updated, (std::vector<EntData*>{&S(1)}));
}

TEST_F(FeatureChains, FailuresAreToldWithTheLastSolidsLayer) {
    struct Case {
        const char* name;
        bool failUpdate;  // else the middle solid's references cannot be found
        int16_t lastLayer;
        std::string text;
        uint8_t marked;  // feature state of the dirty solids after the failure
    };
    const int32_t faceOfFirst = S(1).data.faceId;
    const Case cases[] = {
        {"update", true, 0, "T5177: solid1 (on layer Parts)", FEAT_STATE_FAILED},
        {"references", false, 0, "T5175: solid1 (on layer Parts)", FEAT_STATE_ACTIVE},
        {"unnamed layer of the last solid", true, 1,
         "T5177: solid1 (on layer " + std::string(FEAT_UNNAMED_LAYER) + ")", FEAT_STATE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features.boxes.clear();
        updated.clear();
        for (auto& s : chain) {
            s->data.featureState = FEAT_STATE_ACTIVE;
            s->updateResult = 1;
        }
        S(1).data.faceId = faceOfFirst;
        feat_CaptureRefs(&S(1));
        MarkAll();
        S(0).Flags().layer = named_;  // the failing solid's and the first's layers do not count
        S(1).Flags().layer = unnamed_;
        S(2).Flags().layer = c.lastLayer == 0 ? named_ : unnamed_;
        if (c.failUpdate) {
            S(1).updateResult = 0;
        } else {
            // A face the parent does not have.
            S(1).data.faceId = 99999;
            S(1).data.refs.emplace(1);
            S(1).data.refs->front().id = 99999;
            S(1).data.refs->front().kind = 1;
        }
        EXPECT_EQ(feat_RegenerateChain(&S(2), false), 0);
        ASSERT_EQ(features.boxes.size(), 1u);
        EXPECT_EQ(features.boxes[0].text, c.text);
        EXPECT_EQ(features.boxes[0].caption, "T4633");
        // The solid before the failure stays rebuilt; the loop stops at the failure.
        EXPECT_EQ(updated.front(), &S(0));
        EXPECT_EQ(updated.size(), c.failUpdate ? 2u : 1u);
        EXPECT_EQ(S(0).data.featureState, FEAT_STATE_ACTIVE);
        for (int i : {1, 2}) {
            EXPECT_EQ(S(i).data.featureState, c.marked) << i;
            EXPECT_EQ(S(i).Flags().needsRegen, c.failUpdate ? 0 : 1) << i;
        }
    }
}

TEST_F(FeatureChains, TheRootsNameAndLongNamesAreShownWhole) {
    FakeFeatureSolid holder(SOLID_HISTORY_HOLDER);
    holder.SetName("History");
    link_Add(&holder, &S(0), LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    const std::string longName(300, 'n');
    S(1).SetName(longName.c_str());
    S(1).updateResult = 0;
    MarkAll();
    EXPECT_EQ(feat_RegenerateChain(&S(0), false), 0);
    ASSERT_EQ(features.boxes.size(), 1u);
    EXPECT_EQ(features.boxes[0].text, "T5177: " + longName + " (History, on layer Parts)");
    link_RemoveAll(&holder, 0, 0);
}

// Solids without names of their own are told by their kinds' names, never
// by the numbers the entities carry inside.
TEST_F(FeatureChains, UnnamedSolidsAreToldWithoutTheirNumbers) {
    FakeFeatureSolid holder(SOLID_HISTORY_HOLDER);
    link_Add(&holder, &S(0), LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    S(1).SetName(nullptr);
    S(1).Flags().entityId = 4321;
    holder.SetName("History");
    char buffer[256] = {0};
    const std::string failing = S(1).DefaultName(buffer, static_cast<int>(sizeof buffer), 0);
    S(1).updateResult = 0;
    MarkAll();
    EXPECT_EQ(feat_RegenerateChain(&S(0), false), 0);
    ASSERT_EQ(features.boxes.size(), 1u);
    EXPECT_EQ(features.boxes[0].text, "T5177: " + failing + " (History, on layer Parts)");
    EXPECT_EQ(features.boxes[0].text.find("4321"), std::string::npos) << features.boxes[0].text;
    link_RemoveAll(&holder, 0, 0);
}

TEST_F(FeatureChains, ALoneHistoryHolderIsOnlyCleared) {
    FakeFeatureSolid holder(SOLID_HISTORY_HOLDER);
    holder.log = &updated;
    holder.Flags().SetNeedsRegen(1);
    EXPECT_EQ(feat_RegenerateChain(&holder, true), 1);
    EXPECT_EQ(holder.Flags().needsRegen, 0);
    EXPECT_TRUE(updated.empty());
    // Nothing that is not a solid has a chain.
    ShownEntity line;
    EXPECT_EQ(feat_RegenerateChain(&line, false), 0);
}

TEST_F(FeatureChains, ListsRegenerateLoudOrQuiet) {
    kelList list;
    for (auto& s : chain)
        list.Add(s.get());
    S(1).updateResult = 0;
    EXPECT_EQ(feat_RegenerateList(&list), 0);
    ASSERT_EQ(features.boxes.size(), 1u);
    EXPECT_EQ(features.boxes[0].text, "T5174: solid1");
    EXPECT_EQ(updated.size(), 2u);

    // Quiet: a solid that already failed is passed over without a message ...
    features.boxes.clear();
    updated.clear();
    S(1).data.featureState = FEAT_STATE_FAILED;
    EXPECT_EQ(feat_RegenerateListQuiet(&list), 1);
    EXPECT_TRUE(features.boxes.empty());
    EXPECT_EQ(updated.size(), 3u);
    // ... and any other failure shows the restore text.
    S(1).data.featureState = FEAT_STATE_ACTIVE;
    EXPECT_EQ(feat_RegenerateListQuiet(&list), 0);
    EXPECT_EQ(features.boxes.back().text, "T5176: solid1");

    // With AutoRegen the other dirty entities of the model follow, and their
    // failure is the list's.
    S(1).updateResult = 1;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* savedModel = ModelList;
    ModelList = &model;
    auto* other = new FakeFeatureSolid(SOLID_PLAIN);
    other->updateResult = 0;
    other->Flags().SetNeedsRegen(1);
    model.Append(other);
    EXPECT_EQ(feat_RegenerateList(&list), 1);
    features.autoRegen = true;
    EXPECT_EQ(feat_RegenerateList(&list), 0);
    EXPECT_GT(other->updates, 0);
    ModelList = savedModel;
}

TEST_F(FeatureChains, BodiesBorrowedFromTheChainOrItsRoot) {
    GEI_DropBody(&S(1));
    EXPECT_EQ(feat_EnsureBody(&S(1)), 1);  // from the chain's last solid
    EXPECT_TRUE(GEI_GetBody(&S(1)).IsBody());
    // The last solid itself borrows from its root, the history holder.
    FakeFeatureSolid holder(SOLID_HISTORY_HOLDER);
    GiveBody(&holder, Block({0, 0, 0}, {1, 1, 1}));
    link_Add(&holder, &S(0), LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    GEI_DropBody(&S(2));
    EXPECT_EQ(feat_EnsureBody(&S(2)), 1);
    EXPECT_EQ(GEI_GetBody(&S(2)).body->faceCount(), 6);
    GEI_DropBody(&S(2));
    GEI_DropBody(&holder);
    EXPECT_EQ(feat_EnsureBody(&S(2)), 0);
    link_RemoveAll(&holder, 0, 0);
}

TEST_F(FeatureChains, WhichComesFirstAndTheReplay) {
    EXPECT_EQ(feat_FirstInChain(&S(2), &S(1)), &S(1));
    EXPECT_EQ(feat_FirstInChain(&S(1), &S(0)), &S(0));
    FakeFeatureSolid stranger;
    EXPECT_EQ(feat_FirstInChain(&S(2), &stranger), &S(2));
    EXPECT_EQ(feat_FirstInChain(&stranger, &S(2)), &stranger);

    GiveBody(&S(1), Block({0, 0, 0}, {5, 5, 5}));
    feat_ReplayChain(&S(1));
    ASSERT_EQ(features.boxes.size(), 3u);
    EXPECT_EQ(features.boxes[0].text, "T5018 solid0");
    EXPECT_EQ(features.boxes[0].caption, "T5017");
    EXPECT_EQ(features.waits, 3);
    EXPECT_EQ(links.redraws, 3);
    // The last solid shows again, carrying a copy of the body of the step before it.
    EXPECT_EQ(S(2).Flags().hiddenState, 0);
    EXPECT_EQ(S(0).Flags().hiddenState, 1);
    EXPECT_EQ(S(1).Flags().hiddenState, 1);
    EXPECT_DOUBLE_EQ(tvk::boundingBox(*GEI_GetBody(&S(2)).body).max.x, 5.0);
}

// The blocks an open command is given, and the command taken back: each
// block restored, the last first.
class BlockRecorder : public UndoRecorder {
  public:
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData*) override { return 0; }
    int16_t SaveMiscData(EntData* entity, const void* block, int32_t size,
                         const UndoMiscCallbacks& callbacks) override {
        const auto* bytes = static_cast<const unsigned char*>(block);
        saved.push_back({entity, std::vector<unsigned char>(bytes, bytes + size), callbacks});
        return 1;
    }
    void TakeBack() {
        std::reverse(saved.begin(), saved.end());
        for (Saved& s : saved)
            s.callbacks.restore(s.entity, s.block.data(), static_cast<int32_t>(s.block.size()));
        saved.clear();
    }
    struct Saved {
        EntData* entity;
        std::vector<unsigned char> block;
        UndoMiscCallbacks callbacks;
    };
    std::vector<Saved> saved;
};

// A change whose rebuild fails is taken back with its command: the solids the
// failure marked are marked as they were before it.
TEST_F(FeatureChains, AFailureTakenBackLeavesTheMarksAsTheyWere) {
    BlockRecorder recorder;
    UndoRecorder* old = undo_GetRecorder();
    undo_SetRecorder(&recorder);
    MarkAll();
    S(2).data.featureState = FEAT_STATE_SUPPRESSED;
    S(1).updateResult = 0;
    EXPECT_EQ(feat_RegenerateChain(&S(0), false), 0);
    EXPECT_EQ(S(1).data.featureState, FEAT_STATE_FAILED);
    EXPECT_EQ(S(2).data.featureState, FEAT_STATE_FAILED);
    EXPECT_FALSE(recorder.saved.empty());
    recorder.TakeBack();
    undo_SetRecorder(old);
    EXPECT_EQ(S(1).data.featureState, FEAT_STATE_ACTIVE);
    EXPECT_EQ(S(2).data.featureState, FEAT_STATE_SUPPRESSED);
    for (int i : {1, 2})
        EXPECT_EQ(S(i).Flags().needsRegen, 1) << i;
}

}  // namespace
}  // namespace torvex::test
