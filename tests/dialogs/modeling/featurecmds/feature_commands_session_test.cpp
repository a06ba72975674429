// The Feature Tree's commands as a user gives them in the running program,
// through the real event getter:
//   - a plate with holes, a blend and a shell selected; Window > Design
//     Explorer; the blend's row right-clicked and Suppress chosen from its
//     popup; the hole's row right-clicked, Move Feature chosen and the shell's
//     row clicked; File > Save As. The document read back holds the hole after
//     the shell and the blend suppressed; two Undo give back the order and
//     the volume the plate had;
//   - Move Hole chosen from the hole's popup and a click on the plate's top:
//     the hole goes where the click met the face, placed by one point there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/undo/undolist.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/modeling/explorer_session.h"
#include "tests/dialogs/modeling/featurecmds/feature_chain_model.h"

namespace torvex::test {
namespace {

// Window > Design Explorer.
constexpr int16_t kExplorerItem = 16;

class FeatureCommandsSession : public ExplorerSessionTest {
  protected:
    // The chain built, its result shown and selected.
    void MakeChain(bool blend, bool shell) {
        ASSERT_TRUE(chain_Make(blend, shell, false, &chain_));
        EntData* result = Solid_FindFeatureOwner(chain_.hole, false, false);
        ASSERT_NE(result, nullptr);
        gSelect->DeselectAll(false);
        gSelect->Select(result, false, 1, false);
    }

    // Window > Design Explorer chosen and the Feature Tree's tab clicked.
    void OpenExplorer() {
        DrawingSession open = Session();
        open.Menu(MENU_WINDOW, kExplorerItem).Wait(500);
        ASSERT_TRUE(Run(open));
        kelDesignExplorerDlgC* explorer = DesignExplorer_Dialog();
        ASSERT_NE(explorer, nullptr) << "Window > Design Explorer made no window";
        number_ = session_DialogJournalNumber(explorer->GetHwnd());
        ASSERT_GT(number_, 0);
        const std::pair<int, int> tab =
            session_InDialogCoordinates(explorer->Tabs()->GetHwnd(), explorer->GetHwnd(), 30, 10);
        DrawingSession click = Session();
        click.InDialog(number_, [&](JournalBuilder& j) {
            j.Move(tab.first, tab.second).Wait(50).Click(tab.first, tab.second).Wait(300);
        });
        ASSERT_TRUE(Run(click));
        ASSERT_EQ(explorer->CurrentPageId(), DE_FEATURE_PAGE_ID) << "the Feature Tree is not in front";
    }

    // The middle of the label of the entity's first row, in the explorer's
    // client coordinates; (-1, -1) when the entity shows no row.
    static std::pair<int, int> RowOf(EntData* entity) {
        kelDesignExplorerDlgC* explorer = DesignExplorer_Dialog();
        kelDEObjectsCtlPgC* page = FeatureTree_Page();
        const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(entity);
        if (explorer == nullptr || page == nullptr || rows == nullptr || rows->empty())
            return {-1, -1};
        kelTreeControl* tree = page->GetTreeControl();
        kelRect zones[KEL_TREE_ZONE_COUNT];
        if (!tree->GetItemZoneRects(rows->front(), zones))
            return {-1, -1};
        const kelRect& label = zones[KEL_TREE_ZONE_INDEX_LABEL];
        return session_InDialogCoordinates(tree->GetHwnd(), explorer->GetHwnd(), label.left + 12,
                                           (label.top + label.bottom) / 2);
    }

    // A right click on the entity's row with the popup's choice of the command.
    bool Choose(DrawingSession& s, EntData* entity, int16_t command) {
        const std::pair<int, int> at = RowOf(entity);
        if (at.first < 0)
            return false;
        s.InDialog(number_, [&](JournalBuilder& j) {
            j.Move(at.first, at.second)
                .Wait(50)
                .Press(at.first, at.second, 3)
                .MenuCommand(FEATURETREE_MENU_BASE, command)
                .Release(at.first, at.second, 3)
                .Wait(500);
        });
        return true;
    }

    FeatureChain chain_;
    int32_t number_ = 0;
};

TEST_F(FeatureCommandsSession, ASuppressAndAMoveFromTheTreeAreSavedAndTwoUndoGiveThePlateBack) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(true, true));
    const double volume = ResultVolume(chain_.hole);
    const std::vector<std::string> order = ChainNames(chain_.hole);
    ASSERT_EQ(order, (std::vector<std::string>{"Block", "Hole", "Blend", "Shell"}));
    ASSERT_NO_FATAL_FAILURE(OpenExplorer());

    DrawingSession suppress = Session();
    ASSERT_TRUE(Choose(suppress, chain_.blend, FT_CMD_SUPPRESS)) << "the blend shows no row";
    ASSERT_TRUE(Run(suppress));
    EXPECT_EQ(chain_.blend->SuppressState(), 1) << "the popup's Suppress did not suppress the blend";

    // The target is the shell's row, clicked while the move waits for it.
    const std::pair<int, int> shellRow = RowOf(chain_.shell);
    ASSERT_GE(shellRow.first, 0) << "the shell shows no row";
    DrawingSession move = Session();
    ASSERT_TRUE(Choose(move, chain_.hole, FT_CMD_MOVE_FEATURE)) << "the hole shows no row";
    move.InDialog(number_, [&](JournalBuilder& j) {
        j.Move(shellRow.first, shellRow.second).Wait(50).Click(shellRow.first, shellRow.second).Wait(800);
    });
    move.SaveAs();
    ASSERT_TRUE(Run(move));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(ChainNames(chain_.hole), (std::vector<std::string>{"Block", "Blend", "Shell", "Hole"}));

    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote nothing";
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        EntData* hole = nullptr;
        EntData* blend = nullptr;
        for (EntData* e : entities) {
            if (e->Type() == ENT_SOLID && e->IsSubType() == solidsub::holePlain)
                hole = e;
            if (e->Type() == ENT_SOLID && e->HasName() && std::string(e->Name()) == "Blend")
                blend = e;
        }
        ASSERT_NE(hole, nullptr);
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(ChainNames(hole), (std::vector<std::string>{"Block", "Blend", "Shell", "Hole"}));
        auto* solid = dynamic_cast<SolidClass*>(blend);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->SuppressState(), 1) << "the saved blend is not suppressed";
    }));

    DrawingSession undo = Session();
    undo.Undo().Wait(500).Undo().Wait(500);
    ASSERT_TRUE(Run(undo));
    EXPECT_EQ(ChainNames(chain_.hole), order);
    EXPECT_EQ(chain_.blend->SuppressState(), 0);
    EXPECT_NEAR(ResultVolume(chain_.hole), volume, 1e-6);
}

TEST_F(FeatureCommandsSession, MoveHoleTakesTheHoleWhereTheClickMetTheFace) {
    ASSERT_NO_FATAL_FAILURE(MakeChain(false, false));
    ASSERT_NO_FATAL_FAILURE(OpenExplorer());
    const int16_t before = undo_GetCurrent()->CountUndo();

    DrawingSession move = Session();
    ASSERT_TRUE(Choose(move, chain_.hole, FT_CMD_MOVE_HOLE)) << "the hole shows no row";
    move.Move(Pt3D(2, 3, 0)).Wait(100).Click(Pt3D(2, 3, 0)).Wait(800);
    ASSERT_TRUE(Run(move));
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    ASSERT_EQ(chain_.hole->NumDefPts(), 1) << "the hole was not moved";
    // The click's pixel is within a unit of the world point it names.
    EXPECT_LT(Pt3D_Distance(chain_.hole->RefPts(0), Pt3D(2, 3, 0)), 0.5);
    EXPECT_NEAR(chain_.hole->RefPts(0).z, 0.0, 1e-6) << "the hole is not on the plate's top";
    EXPECT_NEAR(ResultVolume(chain_.hole), FeatureChain::kPlate - M_PI * 0.25 * 2.0, 1e-3);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), before + 1);
}

}  // namespace
}  // namespace torvex::test
