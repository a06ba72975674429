// The feature steps of the solid tools in the running program, with a test
// feature tool on the Face Opts palette: the user picks a block, the tool
// makes a feature of it (a solid that takes its parent's body and is built
// only while its size is positive, or while the test lets it), and the edit
// bar's typed size changes the attached feature. The undo history, the model
// and the saved document are read after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// The feature's link to its parent, and the string ids of its two commands.
constexpr uint8_t kFeatureLink = 85;
constexpr uint32_t kMakeText = 3837;    // "Offset Face"
constexpr uint32_t kChangeText = 3836;  // "Move Face"

bool g_failBuild = false;
bool g_updateFirst = false;
double g_size = 1.0;
int g_made = 0;

// A feature whose build copies its parent's body; it fails while its size
// (D1) is not positive or the test says so, keeping the body it has.
class TestFeature : public SolidClass {
  public:
    TestFeature() { SetSubType(solidsub::plain); }
    int Update() override {
        if (g_failBuild || data.D1 <= 0)
            return 0;
        EntData* parent = nullptr;
        if (link_FindHistoryParent(this, 1, &parent) && parent != nullptr)
            GEI_CopyBodyTo(parent, this, false);
        return SolidClass::Update();
    }
};

int16_t OnBarValues(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double v = 0;
    if (std::sscanf(texts[0].c_str(), "%lf", &v) == 1)
        g_size = v;
    soltool_ChangeFeature(live, kChangeText, [](SolidClass& feature) { feature.data.D1 = g_size; });
    return 0;
}

// The test's feature tool: pick a solid, make the feature of it, again and
// again until the user leaves the tool.
void TestFeatureTool() {
    const std::vector<std::string> labels{"Size"};
    const uint8_t kinds[] = {EDITBAR_NUMBER};
    EditBar_SetValues(1, labels, &g_size, kinds);
    EditBar_Setup(OnBarValues, true);
    do {
        PickRequest request = gSelect->SelectionMask;
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
        request.minimumCount = 1;
        request.maximumCount = 1;
        if (pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 && gSelect->Count() > 0) {
            EntData* parent = gSelect->Record(0).entity;
            gSelect->DeselectAll(true);
            auto* feature = new TestFeature();
            feature->data.D1 = g_size;
            SolFeatureRequest made;
            made.feature = feature;
            made.parent = parent;
            made.parentLinkType = kFeatureLink;
            made.undoText = kMakeText;
            made.attachToBar = true;
            made.updateFirst = g_updateFirst;
            if (soltool_MakeFeature(made) != nullptr)
                ++g_made;
        }
        input_CheckCancel();
    } while (gLeaveTool == 0);
    EditBar_Setup(nullptr, true);
}

// The live solids of the model but the history holders the kept features get.
std::vector<SolidClass*> LiveSolids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Type() == ENT_SOLID && entity->Flags().DeleteState() == ENT_LIVE &&
            !entity->IsSubType(solidsub::historyHolder))
            out.push_back(static_cast<SolidClass*>(entity));
    }
    return out;
}

int32_t ModelCount() {
    return ModelList != nullptr ? ModelList->Count() : 0;
}

class FeatureSteps : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        g_failBuild = false;
        g_updateFirst = false;
        g_size = 1.0;
        g_made = 0;
        soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_DRAFT, TestFeatureTool);
    }
    void TearDown() override {
        soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_DRAFT, nullptr);
        DrawingSessionTest::TearDown();
    }
    // A block drawn with the block tool (the user's previous command), then
    // the test tool chosen on the Face Opts palette.
    static void BlockThenTool(DrawingSession& s) {
        s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES).Move({-40, -30, 0});
        s.Palette(SOLPRIM_PALETTE_ID, SOLPRIM_BLOCK).Move({-40, -30, 0});
        s.Click({0, 0, 0}).Move({2, 1, 0}).Click({4, 2, 0}).Wait(800).Click({4, 2, 0});
        s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FACE_OPTS).Move({-40, -30, 0});
        s.Palette(SOLLOCAL_PALETTE_ID, SOLLOCAL_DRAFT).Move({-40, -30, 0});
    }
    static int16_t RedoCount() { return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountRedo() : -1; }
};

// A feature that fails its update leaves nothing, whether it was appended
// before its update or was to be appended after it: no command (Undo then
// takes the user's block), nothing in the model or the saved document, the
// parent shown as before.
class FailedFeature : public FeatureSteps, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedFeature, LeavesTheHistoryTheModelAndTheFileAsTheyWere) {
    LastBlockSelect = 2;
    g_updateFirst = GetParam();
    int32_t before = -1;
    DrawingSession s = Session();
    BlockThenTool(s);
    s.Do([&] {
        before = ModelCount();
        g_failBuild = true;
    });
    s.Click({2, 1, 0}).Do([&] {
        EXPECT_EQ(g_made, 0);
        EXPECT_EQ(ModelCount(), before) << "the failed feature left the model list";
        ASSERT_EQ(LiveSolids().size(), 1u);
        EXPECT_EQ(LiveSolids()[0]->Flags().hiddenState, 0);
        EXPECT_EQ(LiveSolids()[0]->LinkHead(), nullptr) << "no link to the failed feature is left";
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Block"});
    });
    s.SaveAs().Undo().Do([] { EXPECT_TRUE(LiveSolids().empty()) << "Undo took the user's block"; });
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, solidsub::blockBox);
    EXPECT_TRUE(rows[0].links.empty());
}

INSTANTIATE_TEST_SUITE_P(AppendFirstOrUpdateFirst, FailedFeature, ::testing::Bool());

// A built feature is one command: the parent hidden, the feature linked to
// it as its history parent, saved; Undo shows the parent again, Redo gives
// the feature back. Typed sizes then change the attached feature, one
// command each; a size it cannot build leaves feature, body and both lists
// (the redo entry included) as they were.
TEST_F(FeatureSteps, AKeptFeatureAndItsTypedChangesAreOneCommandEach) {
    LastBlockSelect = 2;
    SolidClass* feature = nullptr;
    std::vector<int32_t> faces;
    std::vector<std::string> names;
    int16_t redo = -1;
    DrawingSession s = Session();
    BlockThenTool(s);
    s.Click({2, 1, 0}).Do([&] {
        ASSERT_EQ(g_made, 1);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Block", "Offset Face"}));
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_EQ(solids[0]->Flags().hiddenState, 1);
        feature = solids[1];
        EXPECT_TRUE(feature->Body());
        EntData* parent = nullptr;
        EXPECT_TRUE(link_FindHistoryParent(feature, 1, &parent));
        EXPECT_EQ(parent, solids[0]);
        EXPECT_EQ(soltool_AttachedFeature(), feature);
    });
    s.Undo().Do([&] {
        const std::vector<SolidClass*> solids = LiveSolids();
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0]->Flags().hiddenState, 0);
    });
    s.Redo().Do([&] {
        ASSERT_EQ(LiveSolids().size(), 2u);
        EXPECT_EQ(LiveSolids()[0]->Flags().hiddenState, 1);
        EditBar_AttachSelected(feature);
    });
    s.Type(0, "3").Do([&] {
        ASSERT_NE(feature, nullptr);
        EXPECT_DOUBLE_EQ(feature->data.D1, 3.0);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Block", "Offset Face", "Move Face"}));
    });
    // Undo the change (a redo entry now waits), then a size that cannot be built.
    s.Undo().Do([&] {
        ASSERT_NE(feature, nullptr);
        EXPECT_DOUBLE_EQ(feature->data.D1, 1.0);
        EditBar_AttachSelected(feature);
        faces = feature->FaceIds();
        ASSERT_FALSE(faces.empty());
        names = UndoNames();
        redo = RedoCount();
    });
    s.Type(0, "-2").Do([&] {
        ASSERT_NE(feature, nullptr);
        EXPECT_DOUBLE_EQ(feature->data.D1, 1.0);
        EXPECT_TRUE(feature->Body());
        EXPECT_EQ(feature->FaceIds(), faces) << "the body and its face ids stay";
        EXPECT_EQ(feature->SuppressState(), SOLID_ACTIVE);
        EXPECT_EQ(UndoNames(), names);
        EXPECT_EQ(RedoCount(), redo);
    });
    s.Redo().Do([&] {
        ASSERT_NE(feature, nullptr);
        EXPECT_DOUBLE_EQ(feature->data.D1, 3.0) << "the redo entry survived";
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(redo, 1);
    // The block, the feature linked to it as its history parent, and the
    // history's holder.
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].subType, solidsub::blockBox);
    EXPECT_EQ(rows[1].subType, solidsub::plain);
    const std::string historyLink = std::to_string(kFeatureLink) + " 2 0";
    EXPECT_NE(std::find(rows[1].links.begin(), rows[1].links.end(), historyLink), rows[1].links.end());
    EXPECT_EQ(rows[2].subType, solidsub::historyHolder);
}

// Once the attached feature is hidden (a later feature was built on it), a
// typed size only changes the remembered size.
TEST_F(FeatureSteps, AHiddenAttachedFeatureOnlyChangesTheRememberedValue) {
    LastBlockSelect = 2;
    SolidClass* feature = nullptr;
    std::vector<std::string> names;
    DrawingSession s = Session();
    BlockThenTool(s);
    s.Click({2, 1, 0}).Do([&] {
        ASSERT_EQ(LiveSolids().size(), 2u);
        feature = LiveSolids()[1];
        feature->Flags().hiddenState = 1;
        names = UndoNames();
    });
    s.Type(0, "5").Do([&] {
        EXPECT_DOUBLE_EQ(g_size, 5.0);
        EXPECT_DOUBLE_EQ(feature->data.D1, 1.0);
        EXPECT_EQ(UndoNames(), names);
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
