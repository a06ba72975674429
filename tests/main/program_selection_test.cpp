// The program's wiring of the selection: once the start-up has made the
// selection set, the selection port is answered by it (records kept in step
// with the selected bytes, an entity deleted leaves its records), the Edit
// menu's Select All and vertex mode reach it, and the end of an update ends
// a running pick loop's wait through the leave-current-tool flag.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/main/program_services.h"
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

}  // namespace
}  // namespace torvex::test
