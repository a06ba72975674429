// The Feature Tree's history commands over real bodies in the program's wiring:
//   - one row per command on a plate with a hole, a blend and a shell: the
//     chain's order, the feature states and the result's volume against the
//     closed form; Undo gives back every entity's record, header and link list
//     byte for byte, Redo the state the command left; every link stays a
//     pair of matching records;
//   - refusals and failures change nothing and record nothing, and the user's
//     earlier command stays on the history, not undone;
//   - suppressing a feature suppresses the features that work on what it made;
//   - a delete that makes later features fail takes exactly those with it and
//     names them in one message;
//   - Regenerate records nothing; render properties and drawing views are
//     deleted as one step, other entities are left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/features/feature_solid.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureCmdTexts.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "tests/dialogs/modeling/featurecmds/feature_commands_fixture.h"

namespace torvex::test {
namespace {

using Names = std::vector<std::string>;

// The pointer from feat_DataOf is used without a null check, so pass only entities that carry
// feature data, such as the hole, the blend or the shell.
uint8_t StateOf(EntData* e) {
    return feat_DataOf(e)->featureState;
}

// Adds one undoable command of the user's that later checks can look for. The members are public
// because the rows below are plain lambdas that reach the entities and helpers through a
// FeatureHistory reference.
class FeatureHistory : public FeatureCommandsTest {
  public:
    // An earlier command of the user's: a line hidden.
    void EarlierCommand() {
        LineClass* line = AddLine(Pt3D(20, 0, 0), Pt3D(21, 0, 0));
        ASSERT_EQ(history_->InitList("Earlier", 1), 1);
        // The flags are recorded before the next line changes them: an undo entry has to hold the
        // old value, here a line that is not hidden.
        line->Undo(UNDO_FLAGS, 0);
        line->Flags().hiddenState = 1;
        ASSERT_EQ(history_->CloseList(), 1);
        earlier_ = line;
    }
    // The earlier command is still the top of the history and still done.
    void ExpectEarlierKept() {
        // A hard stop, since the next check reads the top command and needs one to be there. The
        // count of 1 also relies on MakeChain leaving the history empty.
        ASSERT_EQ(UndoCount(), 1);
        EXPECT_EQ(history_->TopUndoCmd()->Name(), "Earlier");
        // The flag tells a kept command from one rolled back too far: a refusal that undid one
        // step too many would have put it back to 0.
        EXPECT_EQ(earlier_->Flags().hiddenState, 1);
    }
    LineClass* earlier_ = nullptr;
};

// One command with what it must leave behind. An empty volume or check is skipped; the chain, the
// links, Undo and Redo are tested for every row.
struct HistoryRow {
    const char* what;
    bool blend, shell;
    // Takes the fixture instead of capturing entities, because the chain is built anew for each
    // row, after the table itself was made.
    std::function<int16_t(FeatureHistory&)> run;
    // The names from the block to the last feature. A suppressed feature keeps its place in the
    // list: suppressing the blend still gives Block, Hole, Blend, while deleting it gives Block,
    // Hole.
    Names chain;
    std::function<double()> volume;  // of the chain's result
    std::function<void(FeatureHistory&)> check;
};

TEST_F(FeatureHistory, EachCommandIsOneStepThatUndoesAndRedoesExactly) {
    const double plate = kPlate;
    // The rows with a shell give no volume, so they rest on order, states, links and the
    // snapshots. The others subtract from the plate what the features still active remove.
    const HistoryRow rows[] = {
        {"suppress the blend",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_ToggleSuppress(t.blend_); },
         {"Block", "Hole", "Blend"},
         [&] { return plate - HolesVolume(); },
         [](FeatureHistory& t) { EXPECT_EQ(StateOf(t.blend_), FEAT_STATE_SUPPRESSED); }},
        {"suppress the hole, the blend of a plate edge stays",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_ToggleSuppress(t.hole_); },
         {"Block", "Hole", "Blend"},
         [&] { return plate - BlendVolume(); },
         [](FeatureHistory& t) {
             EXPECT_EQ(StateOf(t.hole_), FEAT_STATE_SUPPRESSED);
             // This blend lies on a plate edge and needs nothing the hole made, so it stays
             // active. A blend on the hole's rim would be suppressed along with the hole, as a
             // later test shows.
             EXPECT_EQ(StateOf(t.blend_), FEAT_STATE_ACTIVE);
         }},
        {"delete the last feature",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_Delete(t.blend_); },
         {"Block", "Hole"},
         [&] { return plate - HolesVolume(); },
         [](FeatureHistory& t) {
             // A deleted entity is only marked and stays in memory, which is why the pointer can
             // still be read here and Undo can bring the same entity back.
             EXPECT_EQ(t.blend_->Flags().deleteState, ENT_DELETED);
             // Each feature hides the one before it, so deleting the last one must also show its
             // predecessor, or no result would be visible.
             EXPECT_EQ(t.hole_->Flags().hiddenState, 0) << "the previous feature is the result again";
         }},
        {"delete a middle feature",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_Delete(t.hole_); },
         {"Block", "Blend"},
         [&] { return plate - BlendVolume(); },
         [](FeatureHistory& t) { EXPECT_EQ(t.hole_->Flags().deleteState, ENT_DELETED); }},
        {"move the last feature back",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.blend_, t.block_); },
         {"Block", "Blend", "Hole"},
         [&] { return plate - HolesVolume() - BlendVolume(); },
         [](FeatureHistory& t) { EXPECT_EQ(t.hole_->Flags().hiddenState, 0); }},
        {"move a feature after the last one",
         true,
         false,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.hole_, t.blend_); },
         {"Block", "Blend", "Hole"},
         [&] { return plate - HolesVolume() - BlendVolume(); },
         nullptr},
        {"move a feature forward past a middle one",
         true,
         true,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.hole_, t.blend_); },
         {"Block", "Blend", "Hole", "Shell"},
         nullptr,
         [](FeatureHistory& t) { EXPECT_EQ(t.shell_->Flags().hiddenState, 0); }},
        {"move the hole after the shell",
         true,
         true,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.hole_, t.shell_); },
         {"Block", "Blend", "Shell", "Hole"},
         nullptr,
         nullptr},
        {"suppress before a shell",
         true,
         true,
         [](FeatureHistory& t) { return FeatureTree_ToggleSuppress(t.blend_); },
         {"Block", "Hole", "Blend", "Shell"},
         nullptr,
         [](FeatureHistory& t) { EXPECT_EQ(StateOf(t.shell_), FEAT_STATE_ACTIVE); }},
    };
    for (const HistoryRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp before the body and runs TearDown after it. Tearing
        // down first keeps the calls paired and gives each row a new model and history.
        TearDown();
        SetUp();
        // A failed ASSERT inside a helper leaves only that helper. The wrapper stops the test
        // here, before a half-built chain is used.
        ASSERT_NO_FATAL_FAILURE(MakeChain(row.blend, row.shell));
        const ModelSnapshot start = TakeSnapshot();
        const int16_t before = UndoCount();
        ASSERT_EQ(row.run(*this), 1);
        EXPECT_EQ(UndoCount(), before + 1) << "one undo step";
        EXPECT_EQ(ChainNames(block_), row.chain);
        EXPECT_EQ(BrokenLinkPairs(), "") << "every link a pair of matching records";
        // Calling an empty std::function throws, so rows without a volume must be passed over.
        if (row.volume)
            EXPECT_NEAR(ResultVolume(block_), row.volume(), 1e-3);
        if (row.check)
            row.check(*this);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
        // Must be taken before the Undo below, as it is what the Redo is measured against.
        const ModelSnapshot done = TakeSnapshot();
        undo_Undo(0);
        EXPECT_EQ(SnapshotDifference(TakeSnapshot(), start), "") << "Undo gives back the model exactly";
        undo_Redo(0);
        EXPECT_EQ(SnapshotDifference(TakeSnapshot(), done), "") << "Redo gives back the command's result";
        EXPECT_EQ(ChainNames(block_), row.chain);
        EXPECT_EQ(BrokenLinkPairs(), "");
    }
}

// Each row runs with one earlier command on the history and must return 0. A row with a message
// expects exactly one box; for a row with 0 the boxes are not looked at.
TEST_F(FeatureHistory, RefusalsAndFailuresChangeNothingAndKeepTheEarlierCommand) {
    struct Refusal {
        const char* what;
        bool rim;
        std::function<int16_t(FeatureHistory&)> run;
        uint32_t message;  // 0: none
    };
    const Refusal refusals[] = {
        {"move behind the feature it follows", false,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.blend_, t.hole_); },
         FEATCMD_TEXT_ALREADY_THERE},
        {"move onto itself", false,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.hole_, t.hole_); },
         FEATCMD_TEXT_ALREADY_THERE},
        {"move behind a point", false,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.hole_, t.points_[0]); },
         FEATCMD_TEXT_NOT_A_FEATURE},
        {"move a blend of the hole's rim before the hole", true,
         [](FeatureHistory& t) { return FeatureTree_MoveFeatureAfter(t.blend_, t.block_); },
         FEATCMD_TEXT_REFERENCE_MOVED},
        {"a cancelled move", false,
         [](FeatureHistory& t) {
             // With the flag set, the interactive move ends without a target. It is put back to 0
             // before returning so that it does not cancel anything in later rows.
             gLeaveTool = 1;
             const int16_t result = FeatureTree_MoveFeature(t.blend_);
             gLeaveTool = 0;
             return result;
         },
         0},
        {"unsuppress of a blend whose hole is suppressed", true,
         [](FeatureHistory& t) {
             // The states are written directly, not through the command, so that the setup adds no
             // undo step and the earlier command remains the only one.
             feat_DataOf(t.hole_)->featureState = FEAT_STATE_SUPPRESSED;
             feat_DataOf(t.blend_)->featureState = FEAT_STATE_SUPPRESSED;
             return FeatureTree_ToggleSuppress(t.blend_);
         },
         FEATCMD_TEXT_REFERENCE_SUPPRESSED},
        {"an unsuppress whose rebuild fails", false,
         [](FeatureHistory& t) {
             feat_DataOf(t.hole_)->featureState = FEAT_STATE_SUPPRESSED;
             // The size is changed while the hole is suppressed, so the failure comes from the
             // rebuild that the unsuppress starts. The command must then return 0 and leave no
             // step behind.
             t.hole_->SetDiameter(40.0, false);
             return FeatureTree_ToggleSuppress(t.hole_);
         },
         0},
        {"a feature instance without the feature it places", false,
         [](FeatureHistory& t) {
             // The instance is put in the model with no link to any feature, so the command finds
             // nothing to work on.
             auto* instance = t.Put(new SolidClass(), "Instance");
             instance->SetSubType(solidsub::instanceVariant);
             instance->data.BuildState = 1;
             return FeatureTree_ToggleSuppress(instance);
         },
         0},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeChain(true, false, r.rim));
        ASSERT_NO_FATAL_FAILURE(EarlierCommand());
        const ModelSnapshot start = TakeSnapshot();
        EXPECT_EQ(r.run(*this), 0);
        if (r.message != 0) {
            ASSERT_EQ(Boxes().size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the box may go on after the message text.
            EXPECT_EQ(Boxes()[0].rfind(Text(r.message), 0), 0u) << Boxes()[0];
        }
        ExpectEarlierKept();
        EXPECT_EQ(ChainNames(block_), (Names{"Block", "Hole", "Blend"}));
        // Three rows alter the model themselves after the snapshot was taken, so comparing would
        // report their own setup. They are picked by words in their names: renaming a row can
        // switch this check on or off.
        if (std::string(r.what).find("unsuppress") == std::string::npos &&
            std::string(r.what).find("instance") == std::string::npos)
            EXPECT_EQ(SnapshotDifference(TakeSnapshot(), start), "") << "the model is as it was";
    }
}

TEST_F(FeatureHistory, SuppressingAFeatureSuppressesWhatWorksOnItsFacesAndUndoBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(true, false, true));
    // Measured on the built chain, so the comparison after Undo can be much tighter than the ones
    // against a closed form.
    const double whole = ResultVolume(block_);
    const ModelSnapshot start = TakeSnapshot();
    ASSERT_EQ(FeatureTree_ToggleSuppress(hole_), 1);
    EXPECT_EQ(StateOf(hole_), FEAT_STATE_SUPPRESSED);
    EXPECT_EQ(StateOf(blend_), FEAT_STATE_SUPPRESSED) << "the blend rounds the hole's rim";
    EXPECT_NEAR(ResultVolume(block_), kPlate, 1e-3);
    undo_Undo(0);
    EXPECT_EQ(SnapshotDifference(TakeSnapshot(), start), "");
    EXPECT_NEAR(ResultVolume(block_), whole, 1e-6);

    // Unsuppressing the hole alone leaves the blend suppressed, and two Undo
    // give back the whole result.
    ASSERT_EQ(FeatureTree_ToggleSuppress(hole_), 1);
    // The same call now unsuppresses. Hole and blend go from active, active to suppressed,
    // suppressed and then to active, suppressed; the two Undo walk back through the same states.
    ASSERT_EQ(FeatureTree_ToggleSuppress(hole_), 1);
    EXPECT_EQ(StateOf(hole_), FEAT_STATE_ACTIVE);
    EXPECT_EQ(StateOf(blend_), FEAT_STATE_SUPPRESSED);
    EXPECT_NEAR(ResultVolume(block_), kPlate - HolesVolume(), 1e-3);
    undo_Undo(0);
    undo_Undo(0);
    EXPECT_EQ(SnapshotDifference(TakeSnapshot(), start), "");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FeatureHistory, ADeleteTakesTheLaterFeaturesThatFailWithoutItAndNamesThemOnce) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(true, false, true));
    const ModelSnapshot start = TakeSnapshot();
    // The blend rounds a rim of the hole: without the hole it cannot be made.
    ASSERT_EQ(FeatureTree_Delete(hole_), 1);
    EXPECT_EQ(hole_->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(blend_->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(ChainNames(block_), (Names{"Block"}));
    EXPECT_EQ(block_->Flags().hiddenState, 0) << "the plate is the result again";
    EXPECT_NEAR(ResultVolume(block_), kPlate, 1e-6);
    ASSERT_EQ(Boxes().size(), 1u);
    // The names follow the message text after a space, so this looks for the text and the blend's
    // name together.
    EXPECT_NE(Boxes()[0].find(Text(FEATCMD_TEXT_PURGED) + " Blend"), std::string::npos) << Boxes()[0];
    // A single Undo must bring back both features, so the purge of the blend has to be recorded in
    // the same step as the delete of the hole.
    undo_Undo(0);
    EXPECT_EQ(SnapshotDifference(TakeSnapshot(), start), "");
}

TEST_F(FeatureHistory, RegenerateRecordsNothingAndRenderPropertiesAndViewsGoInOneStep) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(true, false));
    const double whole = ResultVolume(block_);
    EXPECT_EQ(FeatureTree_Regenerate(hole_), 1);
    EXPECT_EQ(UndoCount(), 0) << "Regenerate is no undo step";
    EXPECT_NEAR(ResultVolume(block_), whole, 1e-6);
    // A history holder with no link to a solid has nothing to rebuild, so Regenerate must report
    // 0.
    SolidClass* holder = Put(new SolidClass(), "Holder");
    holder->SetSubType(solidsub::historyHolder);
    holder->data.BuildState = 1;
    EXPECT_EQ(FeatureTree_Regenerate(holder), 0) << "a holder without its solid";

    for (const int32_t type : {ENT_RENDER_PROPS, ENT_AUXVIEW}) {
        SCOPED_TRACE(type);
        EntData* e = AddOfType(type);
        // Gives the entity a link, so that the delete has one to remove and Undo one to restore.
        link_Add(blend_, e, LINK_DATA, 0, LINK_STATE_NORMAL);
        const int16_t before = UndoCount();
        EXPECT_EQ(FeatureTree_Delete(e), 1);
        EXPECT_EQ(e->Flags().deleteState, ENT_DELETED);
        EXPECT_EQ(e->LinkHead(), nullptr);
        EXPECT_EQ(UndoCount(), before + 1);
        EXPECT_EQ(history_->TopUndoCmd()->Name(),
                  Text(type == ENT_RENDER_PROPS ? FEATCMD_TEXT_DELETE_RENDER : FEATCMD_TEXT_DELETE_VIEW));
        undo_Undo(0);
        EXPECT_EQ(e->Flags().deleteState, ENT_LIVE);
        EXPECT_NE(link_FindRecordTo(e, blend_), nullptr);
    }
    // Any other entity is left alone, with nothing recorded.
    const int16_t before = UndoCount();
    // The result is 1 although nothing is deleted, so a caller cannot take 1 as proof of a
    // deletion; the delete state and the undo count tell.
    EXPECT_EQ(FeatureTree_Delete(points_[0]), 1);
    EXPECT_EQ(points_[0]->Flags().deleteState, ENT_LIVE);
    EXPECT_EQ(UndoCount(), before);
}

}  // namespace
}  // namespace torvex::test
