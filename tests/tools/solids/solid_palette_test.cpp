// The Solids palettes in the running program: the six palettes as start-up
// builds them, the group loops reached by pressing the palettes' items as a
// user does (which item runs, which groups keep the selection the user made),
// and an item without a tool waiting with its prompt.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/solids/solid_palette.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/tools/solids/prompt_recorder.h"

namespace torvex::test {
namespace {

// One palette as start-up must leave it.
struct PaletteCase {
    int16_t id;
    const char* key;
    uint32_t title;
    int16_t parent;      // parent menu id (-1: none)
    int16_t parentItem;  // item of the parent it hangs under
    int16_t count;
    int16_t initial;
    const char* firstKey;
    const char* lastKey;
};

constexpr PaletteCase kPalettes[] = {
    {130, "Solids:", 1335, -1, -1, 5, 0, "Primitives", "Face Opts"},
    {25, "SolPrim:", 1275, 130, 0, 9, 2, "Sphere", "Ellipsoid"},
    {26, "SolProf:", 1292, 130, 1, 8, 1, "Lathe", "Pipe"},
    {27, "SolFeat:", 1307, 130, 2, 7, 0, "Blend", "Twist"},
    {28, "SolMisc:", 1320, 130, 3, 10, 0, "Solid Union", "Lip"},
    {29, "SolLocal:", 4415, 130, 4, 9, 0, "Draft", "Stretch"},
};

// What the fake tools saw when they started: group, item and the number of
// selected entities.
struct Started {
    int16_t group;
    int16_t item;
    int32_t selected;
};
std::vector<Started> g_started;

template <int16_t Group, int16_t Item>
void FakeTool() {
    g_started.push_back({Group, Item, gSelect != nullptr ? gSelect->Count() : -1});
    input_WaitForClick();
}

class SolidPalettes : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        g_started.clear();
    }
    void TearDown() override {
        for (const auto& [group, item] : fakes_)
            soltool_SetGroupTool(group, item, nullptr);
        DrawingSessionTest::TearDown();
    }
    // A test's tool in place of an item's own, for this test only.
    void Fake(int16_t group, int16_t item, SolGroupTool tool) {
        soltool_SetGroupTool(group, item, tool);
        fakes_.emplace_back(group, item);
    }
    std::vector<std::pair<int16_t, int16_t>> fakes_;
};

TEST_F(SolidPalettes, StartUpBuildsTheSixPalettesWithTheirKeysItemsAndSelections) {
    for (const PaletteCase& c : kPalettes) {
        SCOPED_TRACE(c.key);
        PopUpClass* palette = c.id == SOLIDS_PALETTE_ID ? soltool_SolidsPalette()
                                                        : soltool_GroupPalette(c.id - SOLPRIM_PALETTE_ID);
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetMenuId(), c.id);
        EXPECT_EQ(palette->GetKey(), c.key);
        EXPECT_EQ(palette->GetTitle(), app_Text(c.title));
        EXPECT_FALSE(palette->GetTitle().empty());
        EXPECT_EQ(palette->GetParentId(), c.parent);
        ASSERT_EQ(palette->GetNumItems(), c.count);
        EXPECT_EQ(palette->GetSelection(), c.initial);
        EXPECT_EQ(palette->GetCommandKey(0), c.firstKey);
        EXPECT_EQ(palette->GetCommandKey(static_cast<int16_t>(c.count - 1)), c.lastKey);
        for (int16_t i = 0; i < c.count; ++i)
            EXPECT_FALSE(palette->GetTooltip(i).empty()) << "item " << i;
        if (c.parent >= 0) {
            PopUpClass* solids = soltool_SolidsPalette();
            EXPECT_EQ(solids->GetFlyout(c.parentItem), c.id);
            // The group item carries its sub-palette's menu id.
            EXPECT_EQ(solids->GetValue(c.parentItem), c.id);
        }
    }
}

// The tools the program has are behind their palette items: the nine
// primitives of "SolPrim:" and the three Booleans of "SolMisc:".
TEST_F(SolidPalettes, TheProgramsSolidToolsAreBehindTheirItems) {
    struct Wired {
        int16_t group, item;
        SolGroupTool tool;
    };
    const Wired kWired[] = {
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_SPHERE, spheretool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_SLAB, slabtool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_BLOCK, blocktool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_CYLINDER, cylindertool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_CONE, conetool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_TORUS, torustool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_PRISM, prismtool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_PYRAMID, pyramidtool_Run},
        {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_ELLIPSOID, ellipsoidtool_Run},
        {SOLIDS_ITEM_UTILS, SOLMISC_UNION, soltool_RunUnion},
        {SOLIDS_ITEM_UTILS, SOLMISC_SUBTRACT, soltool_RunSubtract},
        {SOLIDS_ITEM_UTILS, SOLMISC_INTERSECT, soltool_RunIntersect},
    };
    for (const Wired& w : kWired)
        EXPECT_EQ(soltool_GroupTool(w.group, w.item), w.tool) << "group " << w.group << " item " << w.item;
}

// Pressing the Solids palette's Primitives item with the selections as
// built runs the block tool: a box of three clicks becomes one block.
TEST_F(SolidPalettes, ThePrimitivesItemRunsTheBlockTool) {
    LastBlockSelect = 2;
    DrawingSession s = Session();
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_PRIMITIVES).Move({-40, -30, 0});
    s.Click({0, 0, 0}).Move({2, 1, 0}).Click({4, 2, 0}).Wait(800).Click({4, 2, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Block"});
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_SOLID);
    EXPECT_EQ(rows[0].subType, solidsub::blockBox);
}

// Which group loops keep what the user selected for the tool: the lathe,
// extrude and both sweeps do; Cutout, Add, Skinned Solid, Pipe, every
// primitive, and the Features, Utils and Face Opts tools start with nothing
// selected. Every item runs its own registered tool (Rib: Utils item 8).
struct SelectionCase {
    int16_t group;
    int16_t item;
    bool kept;
};

constexpr SelectionCase kSelectionCases[] = {
    {SOLIDS_ITEM_PROFILES, SOLPROF_LATHE, true},     {SOLIDS_ITEM_PROFILES, SOLPROF_EXTRUDE, true},
    {SOLIDS_ITEM_PROFILES, SOLPROF_SWEEP, true},     {SOLIDS_ITEM_PROFILES, SOLPROF_SWEEP_2_RAIL, true},
    {SOLIDS_ITEM_PROFILES, SOLPROF_CUTOUT, false},   {SOLIDS_ITEM_PROFILES, SOLPROF_ADD, false},
    {SOLIDS_ITEM_PROFILES, SOLPROF_SKINNED, false},  {SOLIDS_ITEM_PROFILES, SOLPROF_PIPE, false},
    {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_SPHERE, false}, {SOLIDS_ITEM_PRIMITIVES, SOLPRIM_ELLIPSOID, false},
    {SOLIDS_ITEM_FEATURES, SOLFEAT_BOSS, false},     {SOLIDS_ITEM_UTILS, SOLMISC_UNION, false},
    {SOLIDS_ITEM_UTILS, SOLMISC_RIB, false},         {SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_STRETCH, false},
};

template <size_t I>
void CaseTool() {
    FakeTool<kSelectionCases[I].group, kSelectionCases[I].item>();
}

template <size_t... I>
constexpr std::array<SolGroupTool, sizeof...(I)> CaseTools(std::index_sequence<I...>) {
    return {&CaseTool<I>...};
}

TEST_F(SolidPalettes, GroupLoopsKeepOrClearTheSelectionAsTheirItemsNeed) {
    constexpr size_t kCases = std::size(kSelectionCases);
    const auto tools = CaseTools(std::make_index_sequence<kCases>());
    for (size_t i = 0; i < kCases; ++i)
        Fake(kSelectionCases[i].group, kSelectionCases[i].item, tools[i]);
    BlockClass* block = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        block = new BlockClass(Pt3D(0, 0, 0), Pt3D(4, 2, 0), 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        block->Flags().shown = 1;
        block->Update();
        ASSERT_TRUE(ModelList->Append(block));
        block->ComputeExtents(17);
        block->DrawAs(1);
    });
    for (const SelectionCase& c : kSelectionCases) {
        // The user opens the group, selects the block, then chooses the tool.
        s.Palette(SOLIDS_PALETTE_ID, c.group).Move({-40, -30, 0});
        s.Do([&] { gSelect->Select(block, true, 1, true); });
        s.Palette(static_cast<int16_t>(SOLPRIM_PALETTE_ID + c.group), c.item).Move({-40, -30, 0});
        s.Do([c] {
            ASSERT_FALSE(g_started.empty());
            const Started& last = g_started.back();
            EXPECT_EQ(last.group, c.group);
            EXPECT_EQ(last.item, c.item);
            EXPECT_EQ(last.selected, c.kept ? 1 : 0) << "group " << c.group << " item " << c.item;
        });
    }
    ASSERT_TRUE(Run(s));
    EXPECT_GE(g_started.size(), kCases);
}

// An item without a tool shows prompt 1583 and waits for a click; nothing
// else runs and nothing enters the model.
TEST_F(SolidPalettes, AnItemWithoutAToolPromptsAndWaits) {
    // The item's own tool is taken away for the case, and given back after.
    const SolGroupTool registered = soltool_GroupTool(SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_MATCH);
    soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_MATCH, nullptr);
    PromptRecorder prompts;
    DrawingSession s = Session();
    s.Palette(SOLIDS_PALETTE_ID, SOLIDS_ITEM_FACE_OPTS).Move({-40, -30, 0});
    s.Palette(SOLLOCAL_PALETTE_ID, SOLLOCAL_MATCH).Move({-40, -30, 0}).Click({1, 1, 0});
    s.Do([&] {
        ASSERT_FALSE(prompts.prompts.empty());
        EXPECT_EQ(prompts.prompts.back(), app_Text(SOLIDS_TEXT_NO_ITEM));
        EXPECT_EQ(soltool_GroupPalette(SOLIDS_ITEM_FACE_OPTS)->GetSelection(), SOLLOCAL_MATCH);
    });
    const bool ran = Run(s);
    soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, SOLLOCAL_MATCH, registered);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(UndoNames().empty());
    EXPECT_EQ(EntListClass::GetHead(ModelList), nullptr);
}

// The eight remembered options of the feature tools read from the settings
// file: a missing key keeps its default, a stored choice is taken (the trim
// tool's direction choice 0 too), a choice no tool offers is held to the range.
TEST(SolidToolOptions, TheEightFeatureToolKeysLoadWithDefaultsAndRanges) {
    struct KeyCase {
        const char* key;
        const char* stored;  // null: not in the file
        double loaded;
    };
    constexpr KeyCase kKeys[] = {
        {"gBossDirType", "3", 3},          {"gKeepCore", nullptr, 0},       {"LastBendSelect", "9", 2},
        {"LastTwistSelected", nullptr, 1}, {"gTrimSweepOption", "0", 0},    {"LastMoveSelect", nullptr, 2},
        {"LastDeformSelect", nullptr, 1},  {"LastStretchSelected", "0", 1},
    };
    const std::string path = ::testing::TempDir() + "/soltools-options.ini";
    {
        std::ofstream file(path, std::ios::trunc);
        file << "[" << TOOLOPT_SECTION << "]\n";
        for (const KeyCase& k : kKeys)
            if (k.stored != nullptr)
                file << k.key << "=" << k.stored << "\n";
    }
    toolopt_SetDefaults();
    toolopt_Load(path);
    for (const KeyCase& k : kKeys) {
        double value = -100;
        ASSERT_TRUE(toolopt_Value(k.key, &value)) << k.key;
        EXPECT_EQ(value, k.loaded) << k.key;
    }
    toolopt_SetDefaults();
    std::remove(path.c_str());
}

}  // namespace
}  // namespace torvex::test
