// The program's wiring of the selection: once the start-up has made the
// selection set, the selection port is answered by it (records kept in step
// with the selected bytes, an entity deleted leaves its records), the Edit
// menu's Select All and vertex mode reach it, and the end of an update ends
// a running pick loop's wait through the leave-current-tool flag; Edit >
// Select Connected walks a chain; the picks' host hands out a pick index of
// the model list that answers as a walk and is kept while nothing changes.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/main/program_services.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/pickindex/pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"

namespace torvex::test {
namespace {

TEST(ProgramSelection, ThePortIsAnsweredByTheSelectionSet) {
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    program_InstallServices();
    selection_Port().Create();
    ASSERT_NE(gSelect, nullptr);
    const Pt3D a(0, 0, 0), b(1, 0, 0), c(2, 0, 0);
    auto* first = new LineClass(&a, &b);
    auto* second = new LineClass(&b, &c);
    first->Flags().shown = 1;
    second->Flags().shown = 1;
    model.Append(first);
    model.Append(second);

    selection_Port().SetEntitySelected(*first, true);
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(selection_Port().PickCount(), 1);
    EXPECT_EQ(selection_Port().FirstPicked(), first);
    EXPECT_EQ(selection_Port().CountSelected(true), 1);

    // Edit > Select All (menu 130, item 9): both lines, and the leave flag 101.
    gLeaveTool = 0;
    app_DoMenuCommand(MENU_EDIT, 9);
    EXPECT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(second->Flags().selected, 1);
    EXPECT_EQ(gLeaveTool, SEL_LEAVE_SELECT_ALL);
    gLeaveTool = 0;

    // Edit > vertex mode (item 11) flips the set's mode.
    const bool vertex = selection_Port().GetVertexMode();
    app_DoMenuCommand(MENU_EDIT, 11);
    EXPECT_NE(selection_Port().GetVertexMode(), vertex);

    // A deleted entity leaves the set.
    model.RemoveEntity(second);
    delete second;
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_EQ(gSelect->Record(0).entity, first);

    selection_Port().DeselectAll(true);
    EXPECT_EQ(gSelect->Count(), 0);
    EXPECT_EQ(first->Flags().selected, 0);
    selection_Port().Delete();
    EXPECT_EQ(gSelect, nullptr);
    program_RemoveServices();
    model.Clear(1);
    ModelList = saved;
}

// A model of lines in the program's wiring, with the selection set made.
class ProgramPicking : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ModelList;
        ModelList = &model_;
        program_InstallServices();
        selection_Port().Create();
        ASSERT_NE(gSelect, nullptr);
    }
    void TearDown() override {
        selection_Port().Delete();
        program_RemoveServices();
        model_.Clear(1);
        ModelList = saved_;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        line->ComputeExtents(17);
        model_.Append(line);
        return line;
    }
    // The entities whose cache passes the click's quick test, walking the model.
    static std::vector<EntData*> Walk(int x, int y, int half) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (PickIndex_ClickQuickTest(EntityPickIndex::EntryOf(0, *e->GetEntity()), x, y, half))
                out.push_back(e->GetEntity());
        return out;
    }

    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* saved_ = nullptr;
};

TEST_F(ProgramPicking, SelectConnectedOnTheEditMenuWalksAChainOfLines) {
    LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    LineClass* apart = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    selection_Port().SetEntitySelected(*a, true);
    app_DoMenuCommand(MENU_EDIT, 10);
    EXPECT_EQ(gSelect->Count(), 2);
    EXPECT_EQ(b->Flags().selected, 1);
    EXPECT_EQ(apart->Flags().selected, 0);
}

TEST_F(ProgramPicking, TheDragPickShowsTheEntityUnderThePointerSelectedAndTakesItBack) {
    LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    selection_Port().ShowPicked(line, true);
    EXPECT_EQ(line->Flags().selected, 1);
    EXPECT_EQ(gSelect->Count(), 1);
    selection_Port().ShowPicked(line, false);
    EXPECT_EQ(line->Flags().selected, 0);
    EXPECT_EQ(gSelect->Count(), 0);
    // A line is no body: the drag pick passes over it.
    EXPECT_EQ(selection_Port().DragPickAt(0, 0, 12), nullptr);
}

TEST_F(ProgramPicking, ThePicksGetAPickIndexOfTheModelThatAnswersAsTheWalk) {
    for (int i = 0; i < 40; ++i)
        Line(Pt3D(i * 0.5, 0, 0), Pt3D(i * 0.5 + 3, i % 7, 0));
    const EntityPickIndex* index = pick_Host().Index();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->Size(), 40u);
    std::vector<EntData*> got;
    size_t found = 0;
    for (int x = -20; x <= 60; x += 3)
        for (int y = -20; y <= 60; y += 3) {
            index->ClickCandidates(x, y, 4, got);
            EXPECT_EQ(got, Walk(x, y, 4)) << x << " " << y;
            found += got.size();
        }
    EXPECT_GT(found, 0u) << "no click found a line: the comparison shows nothing";
    // Kept while nothing changes; a line appended is in the next one.
    EXPECT_EQ(pick_Host().Index(), index);
    const uint64_t generation = ent_ExtentsEpoch();
    EXPECT_TRUE(pick_Host().Index()->IsCurrent(ModelList, 1, generation));
    LineClass* added = Line(Pt3D(100, 100, 0), Pt3D(101, 101, 0));
    const EntityPickIndex* again = pick_Host().Index();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Contains(added));
    EXPECT_EQ(again->Size(), 41u);
}

}  // namespace
}  // namespace torvex::test
