// The "Show:" palette's operations on a small model in the real undo history:
// each item with undo and redo, Invert twice, Show Only, the parents walks
// over a link chain with a diamond, and Show's reveal drawn faded without
// touching the entities.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/model/drawpass.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

// Picks as a user would: a script of entities per pick (empty: nothing
// picked); a pick that takes the selection takes it when there is one.
class FakePicks : public ShowServices, public MessagePort, public RefreshPort {
  public:
    std::vector<std::vector<EntData*>> script;
    size_t next = 0;
    std::vector<ShowPickRequest> requests;
    int messages = 0;
    int redraws = 0;
    int shiftPicks = 0;  // Shift is held during this many first picks
    // What the test sees while a pick runs (the reveal's colours).
    std::function<void()> duringPick;

    bool PickEntities(const ShowPickRequest& request, std::vector<EntData*>* picked) override {
        requests.push_back(request);
        if (duringPick)
            duringPick();
        if (request.takeSelection && ShowServices::PickEntities(request, picked))
            return true;
        if (next >= script.size())
            return false;
        *picked = script[next++];
        for (EntData* e : *picked)
            e->Flags().selected = 1;
        return !picked->empty();
    }
    bool ShiftHeld() const override { return static_cast<int>(requests.size()) <= shiftPicks; }
    int MessageBox(int, const std::string&, const std::string&) override {
        ++messages;
        return 1;
    }
    void RedrawCurrentView() override { ++redraws; }
};

class ShowTest : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        table_ = std::make_unique<LayerClass>(1, 0);
        savedTable_ = CurrentLayerTable;
        CurrentLayerTable = table_.get();
        undo_SetCurrent(&history);
        show_SetServices(&picks);
        refresh_SetPort(&picks);
        message_SetPort(&picks);
        for (int i = 0; i < 6; ++i)
            e[i] = Add();
    }
    void TearDown() override {
        show_SetServices(nullptr);
        refresh_SetPort(nullptr);
        message_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history.Clear();
        CurrentLayerTable = savedTable_;
        CurveFixture::TearDown();
    }
    LineClass* Add() {
        const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
        auto* line = new LineClass(pts, 2);
        line->Flags().shown = 1;
        line->SetColor(Color8(255, 0, 0));
        model_.Append(line);
        return line;
    }
    // The flag records of the last command: an operation groups them in
    // compact actions, one entry per changed entity.
    size_t Recorded() const {
        size_t n = 0;
        const UndoCmd* cmd = history.TopUndoCmd();
        for (int32_t i = 0; cmd != nullptr && i < cmd->ActionCount(); ++i)
            n += cmd->Action(i)->grouped ? cmd->Action(i)->flagGroup.size() : 1;
        return n;
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const LineClass* l : e)
            out.push_back(l->Flags().shown);
        return out;
    }

    UndoList history;
    FakePicks picks;
    LineClass* e[6] = {};

  private:
    std::unique_ptr<LayerClass> table_;
    LayerClass* savedTable_ = nullptr;
};

TEST_F(ShowTest, HideTakesTheSelectionAndShowAllBringsBackOnlyWhatItMay) {
    e[1]->Flags().selected = 1;
    e[2]->Flags().selected = 1;
    show_Hide();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(e[1]->Flags().selected, 0);
    ASSERT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(Recorded(), 2u);
    EXPECT_EQ(history.TopUndoCmd()->ActionCount(), 1) << "one compact action";
    EXPECT_TRUE(picks.requests.at(0).takeSelection);

    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>(6, 1)));
    history.PerformRedo();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0, 1, 1, 1}));

    // Show ALL leaves entities on hidden layers, construction-hidden and
    // deleted ones as they are.
    e[3]->Flags().shown = 0;
    e[3]->Flags().layer = 5;
    draw.hiddenLayers = {5};
    e[4]->Flags().shown = 0;
    e[4]->Flags().hiddenState = 1;
    e[5]->Flags().shown = 0;
    e[5]->Flags().deleteState = ENT_DELETED;
    show_ShowAll();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Recorded(), 2u);
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
}

TEST_F(ShowTest, HideWithShiftPicksAgainAndANoPickOpensNoCommand) {
    picks.script = {{e[0]}, {}};
    picks.shiftPicks = 1;
    show_Hide();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    ASSERT_EQ(picks.requests.size(), 2u);
    EXPECT_TRUE(picks.requests[1].oneClick);
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(ShowTest, InvertTwiceRestoresAndSkipsOtherDrawingViews) {
    e[0]->Flags().shown = 0;
    e[1]->Flags().shown = 0;
    show_Invert();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    show_Invert();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1, 1, 1, 1}));
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    history.PerformRedo();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1, 1, 1, 1}));

    // With a drawing view active only its own entities change (none here).
    LineClass view;
    globals->ActiveDrawingView = &view;
    show_Invert();
    globals->ActiveDrawingView = nullptr;
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1, 1, 1, 1}));
}

TEST_F(ShowTest, ShowOnlyHidesEverythingElseOnceAndNothingWithoutAPick) {
    show_ShowOnly();
    EXPECT_EQ(Shown(), (std::vector<int>(6, 1)));
    EXPECT_EQ(history.CountUndo(), 0);
    EXPECT_EQ(picks.redraws, 0);

    e[2]->Flags().selected = 1;
    e[4]->Flags().ownerViewId = 77;  // belongs to a drawing view: untouched in model space
    show_ShowOnly();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(e[2]->Flags().selected, 1) << "the picked entity stays selected";
    EXPECT_EQ(picks.redraws, 1);
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>(6, 1)));
}

// e0 <- e1 <- e2 <- e3 and e0 <- e4 <- e3: e0 is reachable twice from e3.
TEST_F(ShowTest, ParentsWalksHandleEachAncestorOnce) {
    link_Add(e[0], e[1], 1, 0, 1);
    link_Add(e[1], e[2], 1, 0, 1);
    link_Add(e[2], e[3], 1, 0, 1);
    link_Add(e[0], e[4], 1, 0, 1);
    link_Add(e[4], e[3], 1, 0, 1);
    e[1]->Flags().hiddenState = 1;  // a construction entity: walked through, never changed
    // e2 is picked too, though e3's walk hides it; a mark left by someone else
    // does not stop the walk.
    e[2]->Flags().selected = 1;
    e[3]->Flags().selected = 1;
    e[0]->Flags().pickMark = 1;
    show_HideParents();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Recorded(), 3u) << "each ancestor once";
    EXPECT_EQ(e[3]->Flags().selected, 0);
    EXPECT_EQ(e[2]->Flags().selected, 0);
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>(6, 1)));
    history.PerformRedo();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0, 1, 0, 1}));

    // Show Parents records a show for every ancestor, shown already or not.
    e[1]->Flags().hiddenState = 0;
    picks.script = {{e[3]}};
    show_ShowParents();
    EXPECT_EQ(Shown(), (std::vector<int>(6, 1)));
    EXPECT_EQ(Recorded(), 4u);
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0, 1, 0, 1}));

    // A cycle in the links ends.
    link_Add(e[3], e[0], 1, 0, 1);
    show_ClearMarks();
    show_HideParentsOf(e[3]);
    EXPECT_EQ(e[3]->Flags().shown, 0);
}

TEST_F(ShowTest, ShowRevealsHiddenEntitiesFadedWithoutChangingThem) {
    // Nothing hidden: the message, nothing else.
    show_Show();
    EXPECT_EQ(picks.messages, 1);
    EXPECT_TRUE(picks.requests.empty());

    e[1]->Flags().shown = 0;
    e[2]->Flags().shown = 0;
    Color8 seen[2];
    int drawnDuringPick = 0;
    picks.duringPick = [&] {
        // The drawing pass draws the hidden ones, in the faded colour.
        drawnDuringPick = 0;
        for (LineClass* l : {e[1], e[2]}) {
            draw.colors.clear();
            EntData::SetupPen(l, 1, nullptr);
            seen[l == e[1] ? 0 : 1] = draw.colors.back();
            EXPECT_EQ(l->Flags().shown, 0);
            Color8 own;
            l->GetColor(&own);
            EXPECT_EQ(own, Color8(255, 0, 0)) << "the entity's colour is untouched";
        }
        ASSERT_NE(entlist_Reveal(), nullptr);
        for (LineClass* l : e)
            drawnDuringPick += entlist_Reveal()->Reveals(*l) || l->Flags().shown ? 1 : 0;
    };
    picks.script = {{e[1]}};
    show_Show();
    EXPECT_EQ(seen[0], Color8(255, 204, 204));
    EXPECT_EQ(seen[1], Color8(255, 204, 204));
    EXPECT_EQ(drawnDuringPick, 6);
    EXPECT_TRUE(picks.requests.at(0).pickNotShown);
    // After the restore: the picked one is shown, the other hidden again, no reveal.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(entlist_Reveal(), nullptr);
    draw.colors.clear();
    EntData::SetupPen(e[2], 1, nullptr);
    EXPECT_EQ(draw.colors.back(), Color8(255, 0, 0));
    ASSERT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(Recorded(), 1u) << "the reveal records nothing";
    history.PerformUndo(0);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0, 1, 1, 1}));
}

TEST_F(ShowTest, ShowWithShiftPickingTheSameEntityTwiceKeepsTheReveal) {
    e[1]->Flags().shown = 0;
    e[2]->Flags().shown = 0;
    std::vector<size_t> revealed;
    picks.duringPick = [&] { revealed.push_back(show_Reveal().Count()); };
    picks.script = {{e[1]}, {e[1]}, {}};
    picks.shiftPicks = 2;
    show_Show();
    // The second pass reveals the one left; picking the same entity again
    // changes nothing and keeps that reveal for the third pass.
    EXPECT_EQ(revealed, (std::vector<size_t>{2, 1, 1}));
    EXPECT_EQ(history.CountUndo(), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 1, 1, 1}));
    EXPECT_FALSE(show_Reveal().Active());
}

// The default pick takes the selection in model-list order, for lists of even
// and odd length (the list is read from both ends at once).
TEST_F(ShowTest, TheDefaultPickListsTheSelectionInListOrder) {
    ShowServices defaults;
    ShowPickRequest request;
    request.takeSelection = true;
    std::vector<EntData*> all(e, e + 6);
    for (int extra = 0; extra < 2; ++extra) {
        if (extra == 1)
            all.push_back(Add());
        for (EntData* x : all)
            x->Flags().selected = 1;
        std::vector<EntData*> picked;
        ASSERT_TRUE(defaults.PickEntities(request, &picked));
        EXPECT_EQ(picked, all);
        e[1]->Flags().selected = 0;
        all.back()->Flags().selected = 0;
        std::vector<EntData*> expected(all.begin(), all.end() - 1);
        expected.erase(expected.begin() + 1);
        picked.clear();
        ASSERT_TRUE(defaults.PickEntities(request, &picked));
        EXPECT_EQ(picked, expected);
        SelectionPort().DeselectAll(false);
        picked.clear();
        EXPECT_FALSE(defaults.PickEntities(request, &picked));
    }
    e[0]->Flags().shown = 0;
    all.back()->Flags().shown = 0;
    EXPECT_EQ(show_CountHidden(), 2);
}

TEST(ShowFade, FadesTowardsTheBackground) {
    EXPECT_EQ(show_FadeColor(Color8(255, 0, 0), Color8(255, 255, 255)), Color8(255, 204, 204));
    EXPECT_EQ(show_FadeColor(Color8(255, 255, 255), Color8(0, 0, 0)), Color8(51, 51, 51));
    EXPECT_EQ(show_FadeColor(Color8(10, 20, 30), Color8(10, 20, 30)), Color8(10, 20, 30));
}

}  // namespace
}  // namespace torvex::test
