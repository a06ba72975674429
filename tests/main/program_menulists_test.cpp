// The program's wiring of the menu bars behind the layers that change them
// (Qt offscreen, the real frame): the bar follows the drawing windows, the
// named views and the work planes are listed on the main bar and their rows
// run the views' and the work plane's commands (a deleted plane is undone), the undo history names its
// commands in the Edit menu, the link code enables Regenerate, and the window
// table's popup menus are the toolkit's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/window/window_services.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/nativemenu.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/journal.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

// Drives the real menu bars: a test opens drawing windows and changes views, work planes or the
// undo history, then reads the rows of gMainMenuBar or invokes them by the command id that
// kel_CommandId makes from a menu and an item number. The fixture builds and attaches the bars
// before each test and deletes them after it. Rows are looked up afresh on each helper call, so a
// rebuilt menu is seen as it stands. This list collects the commands that HearCommand is told of.
std::vector<std::string> gHeard;

// Notes a call only when flag is 1, so calls with another flag leave no entry. Menu 14, item 2 is
// stored as "14 2".
int16_t HearCommand(int16_t menu, int16_t item, int16_t flag) {
    if (flag == 1)
        gHeard.push_back(std::to_string(menu) + " " + std::to_string(item));
    return 0;
}

// Answers the question without a user and ignores its text.
bool AnswerYes(int, const std::string&, const std::string&) {
    return true;
}

class ProgramMenuLists : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        shell_Services().MenuBarBuild();
        shell_Services().MenuBarAttach();
        // The helpers dereference gMainMenuBar without a test of their own, so a failed build has
        // to stop here.
        ASSERT_NE(gMainMenuBar, nullptr);
        // The list is global and would otherwise carry commands over from an earlier test.
        gHeard.clear();
    }
    void TearDown() override {
        // The hook goes first, so no command sent while the bars and windows are taken down
        // reaches HearCommand.
        globals->SetMenuCommandHook(nullptr);
        shell_Services().MenuBarDelete();
        ProgramWindowsFixture::TearDown();
    }
    // The texts of the rows of a main-bar sub-menu.
    static std::vector<std::string> Rows(int16_t menu) {
        std::vector<std::string> rows;
        // When no sub-menu is found the loop ends at once, so a missing menu and an empty one both
        // give an empty result.
        kelMenu* list = gMainMenuBar->GetMenu()->FindSubMenu(menu);
        // Positions count from 1, so the last one equals the entry count. A position without an
        // item is skipped, which can make the result shorter than that count.
        for (int32_t p = 1; list != nullptr && p <= list->GetEntryCount(); ++p)
            if (kelMenuItem* row = list->ItemAt(p))
                rows.push_back(row->GetText());
        return rows;
    }
    // Compares addresses and never dereferences entity, so a caller can ask whether it is still
    // listed before reading its flags.
    static bool InModel(const EntData* entity) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() == entity)
                return true;
        return false;
    }
    static kelMenuItem* Row(int16_t menu, int16_t item) {
        return gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
    }
};

TEST_F(ProgramMenuLists, TheBarFollowsTheDrawingWindowsAndTheRunTimeColoursGoWithTheLast) {
    colortable_Create();
    win_CreateDrawingWindow(0);
    EXPECT_TRUE(gMainMenuBar->IsActive());
    // The entry gets a name here so that the empty name after the last window closes shows it was
    // cleared.
    ASSERT_EQ(gColorTable->SetEntry(300, 1, 2, 3, "Run-time"), 1);

    ASSERT_TRUE(shell_Services().CloseCurrentDrawingWindow());
    EXPECT_TRUE(gEmptyMenuBar->IsActive()) << "no document: the short bar";
    EXPECT_FALSE(gMainMenuBar->IsActive());
    // Compares the installed handle as well, so a bar that is only marked active does not pass.
    EXPECT_EQ(win_InstalledMenuBar(), gEmptyMenuBar->GetMenu()->GetHandle());
    EXPECT_STREQ(gColorTable->EntryName(300), "");

    win_CreateDrawingWindow(0);
    EXPECT_TRUE(gMainMenuBar->IsActive());
    EXPECT_EQ(win_InstalledMenuBar(), gMainMenuBar->GetMenu()->GetHandle());
    colortable_Delete();
}

TEST_F(ProgramMenuLists, NamedViewsAreListedAndTheirRowsShowAndDeleteThem) {
    win_CreateDrawingWindow(0);
    ASSERT_NE(ViewList, nullptr);
    for (const char* name : {"Bench", "Door"}) {
        auto* view = new ViewClass();
        view->SetSubType(VIEW_SUBTYPE_NAMED);
        view->SetViewName(name);
        view->SetScreenExtents(0, 0, 400, 400);
        view->SetViewWindow(0, 0, 0, 100, 100, 0);
        ASSERT_TRUE(ViewList->Append(view));
    }
    view_BuildViewMenu();
    EXPECT_EQ(Rows(VIEW_MENU_SHOW_NAMED), (std::vector<std::string>{"Bench", "Door"}));
    EXPECT_EQ(Rows(VIEW_MENU_DELETE_NAMED), (std::vector<std::string>{"Bench", "Door"}));
    view_BuildViewMenu();
    EXPECT_EQ(Rows(VIEW_MENU_SHOW_NAMED).size(), 2u) << "rebuilt, not appended twice";

    // Items count from 1, so 2 shows "Door" and the 1 below deletes "Bench". The test does not
    // rebuild the menu after the delete; the command itself must have done so for "Door" to be the
    // only row left.
    gMainMenuBar->Invoke(kel_CommandId(VIEW_MENU_SHOW_NAMED, 2));
    EXPECT_EQ(gCurView, view_NamedViewAt(2));
    gMainMenuBar->Invoke(kel_CommandId(VIEW_MENU_DELETE_NAMED, 1));
    EXPECT_EQ(view_CountNamedViews(), 1);
    EXPECT_EQ(Rows(VIEW_MENU_SHOW_NAMED), (std::vector<std::string>{"Door"}));
}

TEST_F(ProgramMenuLists, WorkPlanesAreListedAndTheirRowsRunAsCommands) {
    win_CreateDrawingWindow(0);
    // The current plane has to exist before the menus are built, because it is expected as row 1
    // with "Bench" as row 2.
    ASSERT_NE(cp_GetCurrentPlane(true), nullptr);
    CPClass* bench = cp_FindNamedPlane("Bench", true);
    ASSERT_NE(bench, nullptr);
    cp_BuildPlaneMenus();
    const std::vector<std::string> planes = Rows(CP_LIST_ACTIVATE);
    ASSERT_EQ(planes.size(), 2u) << "the current plane, then the named one";
    EXPECT_EQ(planes[1], "Bench");
    EXPECT_EQ(Rows(CP_LIST_EDIT), planes);
    EXPECT_EQ(Rows(CP_LIST_DELETE), planes);
    EXPECT_FALSE(Row(CP_LIST_DELETE, 1)->IsEnabled()) << "the current plane cannot be deleted";
    EXPECT_TRUE(Row(CP_LIST_DELETE, 2)->IsEnabled());

    // The work plane's check marks reach the main bar.
    cp_Services().CheckItem(CP_MENU, 1, true);
    ASSERT_NE(Row(CP_MENU, 1), nullptr);
    EXPECT_TRUE(Row(CP_MENU, 1)->IsChecked());

    // The delete row asks, then deletes the plane as one command of the history.
    app_SetMessageBoxHandler(AnswerYes);
    globals->Quiet = 0;
    // Set only now, so commands run while the window and planes were prepared are not heard and
    // one entry is expected.
    globals->SetMenuCommandHook(HearCommand);
    gMainMenuBar->Invoke(kel_CommandId(CP_LIST_DELETE, 2));
    EXPECT_EQ(gHeard, (std::vector<std::string>{"14 2"}));
    // Fatal because bench is dereferenced next, and its pointer is only usable if the entity is
    // still held by the list.
    ASSERT_TRUE(InModel(bench)) << "kept in the model list for undo";
    EXPECT_EQ(bench->Flags().DeleteState(), ENT_DELETED);
    shell_Services().Undo();
    EXPECT_EQ(bench->Flags().DeleteState(), ENT_LIVE) << "undone";
}

TEST_F(ProgramMenuLists, TheEditMenuFollowsTheHistoryAndTheRegeneration) {
    win_CreateDrawingWindow(0);
    kelMenuItem* undo = Row(UNDO_EDIT_MENU, UNDO_MENU_ITEM_UNDO);
    ASSERT_NE(undo, nullptr);
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    // A wrong text is planted first, since a row that already had the right one would pass even if
    // SetMenuText did nothing.
    undo->SetText("stale");
    history->SetMenuText(1);
    EXPECT_EQ(std::string(undo->GetText()), history->MenuText(true));
    EXPECT_NE(std::string(undo->GetText()), "stale");

    // Switched off and then on, because a row that merely started out enabled would pass a single
    // check.
    undo_Services().EnableMenuCommand(UNDO_FILE_SAVE_COMMAND, false);
    EXPECT_FALSE(Row(129, 7)->IsEnabled());
    undo_Services().EnableMenuCommand(UNDO_FILE_SAVE_COMMAND, true);
    EXPECT_TRUE(Row(129, 7)->IsEnabled());

    // The same two-way check, this time through the link services.
    link_Services().EnableRegenerate(false);
    EXPECT_FALSE(Row(130, 21)->IsEnabled());
    link_Services().EnableRegenerate(true);
    EXPECT_TRUE(Row(130, 21)->IsEnabled());
}

TEST_F(ProgramMenuLists, TheWindowTablesPopupMenusAreTheToolkits) {
    Journal::SetBackend(nullptr);  // the recorder in memory plays the choice back
    std::vector<WindowMenuItem> rows = {
        {1, "Flyout", true, true}, {0, "", false, true}, {4, "Top", false, false}};
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    // The sum is 260; TrackMenu is expected to give back 4, the remainder after division by 256
    // and the number of the "Top" row.
    choice.message = 1 * 256 + 4;
    // Playback has to be running before TrackMenu is called, as no user is there to choose a row.
    journal_MemoryRecorder().StartPlayback({choice});
    EXPECT_EQ(win_WindowServices().TrackMenu(rows, 0, 20, 20), 4);
    // Stopped before the second call, so that its 0 comes from the window entry 77 and not from
    // the recorded choice.
    journal_MemoryRecorder().Stop();
    EXPECT_EQ(win_WindowServices().TrackMenu(rows, 77, 20, 20), 0) << "no window at that entry";
}

}  // namespace
}  // namespace torvex::test
