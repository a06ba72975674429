// The Feature Tree as a user renames a feature in the running program, through
// the real event getter: a drilled plate selected; Window > Design Explorer;
// the Feature Tree tab clicked; the hole's row clicked, clicked again once
// selected so that its label opens for editing, a new name typed and Enter;
// File > Save As. The hole carries the new name at once, and the saved
// document, read back, carries it too. An empty name is refused in place with
// a message and leaves the hole's name as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/features/holes.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/ui/treectl/treectl.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/modeling/explorer_session.h"

namespace torvex::test {
namespace {

// Window > Design Explorer.
constexpr int16_t kExplorerItem = 16;

class FeatureTreeSession : public ExplorerSessionTest {
  protected:
    // A 10 x 10 x 2 plate drilled through at two places, the hole feature
    // shown and selected.
    void MakeDrilledPlate() {
        auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 2);
        block->Flags().shown = 1;
        block->SetName("Plate");
        ASSERT_TRUE(ModelList->Append(block));
        ASSERT_EQ(block->Update(), 1);
        hole_ = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole_->SetDiameter(1.0, false);
        link_Add(block, hole_, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        for (const Pt3D& p : {Pt3D(-3, -3, 0), Pt3D(2, 1, 0)}) {
            auto* placement = new PointClass(p);
            link_Add(placement, hole_, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
            ASSERT_TRUE(ModelList->Append(placement));
        }
        ASSERT_EQ(hole_->Update(), 1);
        hole_->Flags().shown = 1;
        hole_->SetName("Hole");
        ASSERT_TRUE(ModelList->Append(hole_));
        block->Flags().hiddenState = 1;
        gSelect->DeselectAll(false);
        gSelect->Select(hole_, false, 1, false);
    }

    // Window > Design Explorer chosen; the window, its journal number and the
    // points of its first tab and of the hole row's label.
    void OpenExplorer() {
        DrawingSession open = Session();
        open.Menu(MENU_WINDOW, kExplorerItem).Wait(500);
        ASSERT_TRUE(Run(open));
        kelDesignExplorerDlgC* explorer = DesignExplorer_Dialog();
        ASSERT_NE(explorer, nullptr) << "Window > Design Explorer made no window";
        ASSERT_EQ(DesignExplorer_Show(-3, 0), 1) << "the window is not shown";
        number_ = session_DialogJournalNumber(explorer->GetHwnd());
        ASSERT_GT(number_, 0);
        tab_ = session_InDialogCoordinates(explorer->Tabs()->GetHwnd(), explorer->GetHwnd(), 30, 10);
    }
    void FindHoleRow() {
        kelDesignExplorerDlgC* explorer = DesignExplorer_Dialog();
        ASSERT_NE(explorer, nullptr);
        ASSERT_EQ(explorer->CurrentPageId(), DE_FEATURE_PAGE_ID) << "the Feature Tree is not in front";
        kelDEObjectsCtlPgC* page = FeatureTree_Page();
        ASSERT_NE(page, nullptr);
        const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(hole_);
        ASSERT_TRUE(rows != nullptr && !rows->empty()) << "the hole has no row";
        kelTreeControl* tree = page->GetTreeControl();
        kelRect zones[KEL_TREE_ZONE_COUNT];
        ASSERT_TRUE(tree->GetItemZoneRects(rows->front(), zones)) << "the hole's row is not shown";
        const kelRect& label = zones[KEL_TREE_ZONE_INDEX_LABEL];
        label_ = session_InDialogCoordinates(tree->GetHwnd(), explorer->GetHwnd(), label.left + 12,
                                             (label.top + label.bottom) / 2);
    }
    static void Click(JournalBuilder& j, std::pair<int, int> at) {
        // The pointer rests after the click: the move's time is the clock's
        // when the edit's delay is polled.
        j.Move(at.first, at.second).Wait(50).Click(at.first, at.second).Wait(300).Move(at.first, at.second);
    }
    // The row clicked (selecting it) and clicked again, which opens its label
    // for editing once the edit's delay has passed: the window layer's timer
    // thread polls the dialogs' timers in real time, which a played journal
    // does not spend, so the poll is made here once the journal's clock has
    // moved on past the delay. Then the name typed and Enter.
    void RenameInPlace(DrawingSession& s, const std::string& name, bool erase = false) {
        s.InDialog(number_, [&](JournalBuilder& j) {
            Click(j, tab_);
            Click(j, label_);
            j.Wait(600);
            Click(j, label_);
            j.Wait(1200).Move(label_.first, label_.second);
        });
        s.Do([] { gTimerMgr.Poll(); });
        s.Do([this] {
            kelTreeControl* tree = FeatureTree_Page()->GetTreeControl();
            bool open = false;
            tree->GetEditField(&open);
            EXPECT_TRUE(open) << "the second click on the selected row opened no editor";
            const std::vector<kelDEObjsTreeItem*>* rows = FeatureTree_ItemsOf(hole_);
            EXPECT_TRUE(rows != nullptr && tree->GetSelection() == rows->front())
                << "the hole's row is not selected";
        });
        s.InDialog(number_, [&](JournalBuilder& j) {
            if (erase)
                j.VirtualKey(VK_BACK);
            for (char c : name)
                j.Key(c);
            j.Enter().Wait(300);
        });
    }

    HoleClass* hole_ = nullptr;
    int32_t number_ = 0;
    std::pair<int, int> tab_{0, 0};
    std::pair<int, int> label_{0, 0};
};

TEST_F(FeatureTreeSession, AHoleRenamedInPlaceKeepsItsNameInTheSavedDocument) {
    ASSERT_NO_FATAL_FAILURE(MakeDrilledPlate());
    ASSERT_NO_FATAL_FAILURE(OpenExplorer());
    ASSERT_NO_FATAL_FAILURE(FindHoleRow());

    DrawingSession rename = Session();
    RenameInPlace(rename, "Bolt Holes");
    rename.Do(
        [this] { EXPECT_STREQ(hole_->Name(), "Bolt Holes") << "the typed name did not reach the hole"; });
    rename.SaveAs();
    ASSERT_TRUE(Run(rename));
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote nothing";
    int holes = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (e->Type() == ENT_SOLID && e->IsSubType() == solidsub::holePlain) {
                ++holes;
                char name[80] = {};
                EXPECT_STREQ(e->GetName(name, sizeof name), "Bolt Holes");
            }
    }));
    EXPECT_EQ(holes, 1);
}

TEST_F(FeatureTreeSession, AnEmptyNameIsRefusedInPlaceWithAMessageAndTheOldNameKept) {
    ASSERT_NO_FATAL_FAILURE(MakeDrilledPlate());
    ASSERT_NO_FATAL_FAILURE(OpenExplorer());
    ASSERT_NO_FATAL_FAILURE(FindHoleRow());

    DrawingSession rename = Session();
    // The label's text, selected whole as the editor opens, erased.
    RenameInPlace(rename, "", true);
    ASSERT_TRUE(Run(rename));
    EXPECT_STREQ(hole_->Name(), "Hole");
    EXPECT_EQ(Messages().size(), 1u) << "an empty name is refused with one message";
}

}  // namespace
}  // namespace torvex::test
