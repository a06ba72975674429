// The Advanced Blend Options as a user meets them, in the real program
// through the real event getter: a real block made, Window > Solids, the
// Features item of the "Solids:" palette torn off as its own palette, its
// Blend button chosen; a lone press and release of the Control key opens
// "Advanced Blend Options", whose tangent-chain box is clicked (or left as it
// is) before OK; an edge of the block picked with a click makes the blend and
// the document is saved. The blend read back from the saved document keeps the
// option its records were made with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/solids/solid_palette.h"
#include "platform/win/winconst.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"
#include "tests/support/harness/journal_suite.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;
// The centre of a button of the "Solids:" palette's one column of 30 x 24,
// and of the torn-off "SolFeat:" palette's one row of 30 x 24.
constexpr int kPaletteColumnX = 15;
constexpr int ColumnY(int item) {
    return item * 24 + 12;
}
constexpr int RowX(int item) {
    return item * 30 + 15;
}
constexpr int kPaletteRowY = 12;
// The first toolkit dialog made since the playback began, and points of
// "Advanced Blend Options" in client pixels with the program's dialog font
// (7 x 13 base units): the tangent-chain box (dialog units 12..248 x 18..32)
// and OK (44..124 x 76..100).
constexpr int kFirstDialog = -1;
constexpr int kChainBoxX = 70, kChainBoxY = 41;
constexpr int kOkX = 147, kOkY = 143;

// The edge blends of the saved document: each one's records.
std::vector<std::vector<BlendRecord>> BlendsOf(const std::string& path) {
    std::vector<std::vector<BlendRecord>> out;
    EXPECT_TRUE(ForEachEntityReadBack(path, [&](EntData* entity) {
        SolidClass* solid = solid_Of(entity);
        if (solid == nullptr || solid->IsSubType() != BLEND_SUB_EDGE)
            return;
        if (!solid->Body()) {
            EXPECT_EQ(solid->Update(), 1) << "the blend read back does not rebuild";
        }
        out.push_back(solid->BlendRecords());
    }));
    return out;
}

class BlendJournal : public ToolJournalTest {
  protected:
    BlendJournal() {
        // The click on the edge also touches the faces beside it: with the
        // user's "AmbPopup" off the pick takes the one under the pointer.
        run_.preferences = {{"Select", "AmbPopup", "FALSE"}};
    }
};

// The block 4 x 2 x 1 from the origin; its edge along y at x = 4 picked. The
// dialog's tangent-chain box clicked once switches the option off for the
// blend made after OK; left alone it stays on. Either way one "Blend"
// command after the block's, and the saved blend's records keep the choice.
TEST_F(BlendJournal, TheTangentChainOptionChosenInAdvancedBlendOptionsIsKeptByTheSavedBlend) {
    const PixelMap pixel = Pixels();
    int32_t ex = 0, ey = 0;
    pixel(4.0, 1.0, &ex, &ey);
    struct Case {
        const char* what;
        bool clickChain;
        int16_t chain;
    };
    const Case cases[] = {
        {"the chain box clicked off", true, 0},
        {"the chain box left on", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalBuilder j(HARNESS_DRAWING_WINDOW);
        j.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK)
            .Wait(50)
            .MenuCommand(MENU_WINDOW, SOLIDS_PALETTE_SLOT)
            .Wait(100);
        // A held press on the Features item, let go in the drawing: its
        // flyout comes off as the "SolFeat:" palette.
        TearOff(j, HARNESS_SOLIDS_PALETTE_WINDOW, kPaletteColumnX, ColumnY(SOLIDS_ITEM_FEATURES))
            .Window(HARNESS_SOLFEAT_PALETTE_WINDOW)
            .Click(RowX(0), kPaletteRowY)
            .Wait(100)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(400, 400)
            .Wait(500)
            // Control alone: down, a pause, up.
            .KeyDown(VK_CONTROL)
            .Wait(100)
            .KeyUp(VK_CONTROL)
            .Wait(300)
            .Window(kFirstDialog);
        if (c.clickChain)
            j.Click(kChainBoxX, kChainBoxY).Wait(100);
        j.Click(kOkX, kOkY)
            .Wait(300)
            .Window(HARNESS_DRAWING_WINDOW)
            .Move(ex, ey)
            .Wait(200)
            .Click(ex, ey)
            .Wait(500)
            .Escape()
            .Wait(300)
            .MenuCommand(kFileMenu, kSaveAsItem)
            .MenuCommand(kFileMenu, kExitItem);
        const HarnessResult r = Play(c.clickChain ? "chain_off.jrn" : "chain_on.jrn", j);
        ASSERT_TRUE(r.Ok()) << r.Describe();
        ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
        EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_SOLID_UNDO_NAME, "Blend"}))
            << r.Describe();
        ASSERT_FALSE(r.savedPath.empty()) << r.Describe();
        const std::vector<std::vector<BlendRecord>> blends = BlendsOf(r.savedPath);
        ASSERT_EQ(blends.size(), 1u) << r.Describe();
        ASSERT_EQ(blends[0].size(), 1u) << "one edge picked";
        EXPECT_EQ(blends[0][0].chain, c.chain);
    }
}

}  // namespace
}  // namespace torvex::test
