// The Edit Object window in the program's wiring (Qt offscreen), with test
// pages registered in three rows of the page table: a kind page for lines
// with one field (the X of the start point), a kind page for circles, and a
// general page that takes everything. What a user relies on:
//   - kind pages show only for a selection they take whole, before the
//     general page; the status line names one object, a shared kind or
//     just the count; the tab the user chose stays chosen, also across an
//     empty selection;
//   - the window's modes: toggling with the menu's check mark, showing
//     again without reloading, nested disabling with one beep too many,
//     the start-up setting kept in the dialog settings file;
//   - Apply: every page that can apply in one undo command; a page over a
//     curve another entity drives is skipped and named in the status line;
//     a failed regeneration says so once and leaves the model and the undo
//     history as they were, also when the Apply itself recorded nothing;
//   - bad input: a field that does not read beeps once and writes nothing;
//     objects deleted under the window drop out; without a drawing window
//     the pages let go of their objects;
//   - a selection redistributed from inside a page's handler waits until
//     the handler returns;
//   - a picked face of a solid stands for the feature that made it, a curve
//     of a drawing view that no model edge stands behind for itself;
//   - the pick popup's Edit Object row is offered and opens the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/shell/shell_services.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tabs/tabs.h"
#include "modeling/undo/hook/undo.h"
#include "tests/dialogs/properties/entedit_fixture.h"
#include "tests/dialogs/properties/entedit_test_pages.h"

namespace torvex::test {
namespace {

// An entity whose regeneration always fails.
class Stubborn : public EntData {
  public:
    Stubborn() {
        FlagData::Init(&Flags());
        SetType(ENT_GENERIC);
    }
    int Update() override { return 0; }
};

class EntEditWindow : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTestPages(true);
    }
    void TearDown() override {
        EntEdit_Show(0);
        g_line = nullptr;
        g_general = nullptr;
        RegisterTestPages(false);
        EntEditFixture::TearDown();
    }

    static std::vector<std::string> Tabs() {
        std::vector<std::string> tabs;
        kelTabPgMgrControl* strip = Window()->Tabs();
        for (int32_t i = 0; i < strip->GetTabCount(); ++i) {
            char text[64] = {};
            strip->GetTabText(i, text, sizeof text);
            tabs.emplace_back(text);
        }
        return tabs;
    }
    static std::string CurrentTab() {
        kelCtlPage* page = Window()->Tabs()->GetPageMgr().GetCurrentPage();
        return page != nullptr ? page->GetTitle() : "(none)";
    }
    static bool ApplyEnabled() {
        return IsWindowEnabled(Window()->FindControl(ENTEDIT_APPLY)->GetHwnd()) != 0;
    }
    static void Press(int32_t id) {
        kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
        kelDialog::SendEvent(Window(), id, &pushed);
    }
    // The user chooses a tab by its title.
    static void ChooseTab(const char* title) {
        kelTabPgMgrControl* strip = Window()->Tabs();
        strip->SelectPageByTitle(title);
        kelEventTabSet changed(KEL_TAB_CHANGED);
        kelDialog::SendEvent(Window(), ENTEDIT_TABS, &changed);
    }
    static bool Checked(int16_t menu, int16_t item) {
        if (gMainMenuBar == nullptr)
            return false;
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
        return row != nullptr && row->IsChecked();
    }
    static void Undo() { undo_Undo(0); }
    static std::string Kind() { return IString_Text(3989); }
    static std::string General() { return IString_Text(3990); }
    static std::string LineName() {
        char name[64] = {};
        ent_GetTypeName(ENT_LINE, 0, name, sizeof name, 0);
        return name;
    }
    static std::string TopUndoName(UndoList* history) {
        const UndoCmd* top = history->UndoCmdAt(static_cast<int16_t>(history->CountUndo() - 1));
        return top != nullptr ? top->Name() : "(none)";
    }
};

TEST_F(EntEditWindow, KindPagesShowOnlyForASelectionTheyTakeWholeAndTheStatusLineNamesIt) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    CircleClass* c = AddCircle({5, 5, 0}, 1);

    ASSERT_EQ(EntEdit_Show(1), 1);
    EXPECT_TRUE(Tabs().empty()) << "nothing selected: no tabs";
    EXPECT_EQ(Window()->StatusText(), "0 " + IString_Text(2334));
    EXPECT_FALSE(ApplyEnabled());

    Select({a});
    EXPECT_EQ(Tabs(), (std::vector<std::string>{Kind(), General()}))
        << "the kind page before the general one";
    EXPECT_EQ(Window()->StatusText(), "1 " + LineName() + " " + IString_Text(2333));
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(g_line->Objects().size(), 1u);

    Select({a, b});
    EXPECT_EQ(Window()->StatusText(), "2 " + LineName() + " " + IString_Text(2334)) << "one kind, one name";

    Select({a, c});
    EXPECT_EQ(Tabs(), std::vector<std::string>{General()}) << "no kind page takes a line and a circle";
    EXPECT_FALSE(g_line->HasObjects());
    EXPECT_TRUE(g_line->Objects().empty()) << "the line page dropped its line at the circle";
    EXPECT_EQ(Window()->StatusText(), "2 " + IString_Text(2334)) << "two kinds: only the count";
}

TEST_F(EntEditWindow, TheChosenTabStaysChosenAlsoAcrossAnEmptySelection) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({a});
    EXPECT_EQ(CurrentTab(), Kind()) << "the first tab at first";
    ChooseTab(General().c_str());
    EXPECT_EQ(Window()->RememberedTitle(), General());
    Select({b});
    EXPECT_EQ(CurrentTab(), General()) << "another line: the general tab stays";
    Select({});
    EXPECT_EQ(Window()->RememberedTitle(), General()) << "an empty selection keeps the title";
    Select({a});
    EXPECT_EQ(CurrentTab(), General());
}

TEST_F(EntEditWindow, TheModesShowToggleDisableAndKeepTheStartUpSetting) {
    auto checked = [] { return Checked(ENTEDIT_MENU, ENTEDIT_MENU_ITEM); };
    EXPECT_EQ(EntEdit_Show(-1), -1) << "nothing to hide before the window exists";
    // The folder-list cache is on while the window is made, then as it was.
    const bool cached = FILE_SetFolderListCaching(true);
    EXPECT_EQ(EntEdit_Show(-2), 1);
    EXPECT_TRUE(FILE_SetFolderListCaching(cached)) << "the cache the caller had on was forced off";
    EXPECT_TRUE(checked());
    EXPECT_EQ(EntEdit_Show(-2), -1);
    EXPECT_FALSE(checked());
    EXPECT_NE(Window(), nullptr) << "closing only hides it";
    EXPECT_EQ(EntEdit_Show(1), 1);
    const int resets = g_general->resets;
    EXPECT_EQ(EntEdit_Show(1), 1);
    EXPECT_EQ(g_general->resets, resets) << "showing it again does not reload it";
    EXPECT_EQ(EntEdit_Show(7), 1) << "an unknown mode changes nothing";

    // Nested disabling: enabled only after the last -4; one more -4 beeps.
    HWND hwnd = Window()->GetHwnd();
    EntEdit_Show(-5);
    EntEdit_Show(-5);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EntEdit_Show(-4);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EntEdit_Show(-4);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(beeps_.beeps, 0);
    EntEdit_Show(-4);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(beeps_.beeps, 1);

    // The start-up setting: stored as the window stands, read at start-up.
    const std::string settings = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
    EntEdit_Show(100);
    EXPECT_EQ(IniFile(settings, false).GetText("Edit Object", "DisplayAtStartup"), "TRUE");
    EXPECT_EQ(EntEdit_Show(0), -1);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(checked());
    EXPECT_EQ(EntEdit_Show(99), 1) << "the window comes back at start-up";
    EXPECT_TRUE(checked());
    EntEdit_Show(-1);
    EntEdit_Show(100);
    EXPECT_EQ(IniFile(settings, false).GetText("Edit Object", "DisplayAtStartup"), "FALSE");
    EntEdit_Show(0);
    EXPECT_EQ(EntEdit_Show(99), -1);
}

TEST_F(EntEditWindow, ApplyWritesEveryPageInOneUndoCommandAndUndoTakesItBack) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    LineClass* b = AddLine({0, 1, 0}, {1, 1, 0});
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({a, b});
    EXPECT_EQ(g_line->field->IsVisible(), 1);
    g_line->field->SetText("0.5");
    const int16_t before = UndoCount();
    globals->ExplorerRefreshEnabled = 0;  // a caller holds the Explorer's refreshes back
    Press(ENTEDIT_APPLY);
    EXPECT_EQ(globals->ExplorerRefreshEnabled, 0) << "the Explorer's flag is put back, not forced on";
    globals->ExplorerRefreshEnabled = 1;
    EXPECT_DOUBLE_EQ(a->RefPts(0).x, 0.5);
    EXPECT_DOUBLE_EQ(b->RefPts(0).x, 0.5);
    EXPECT_EQ(g_general->applies, 1);
    ASSERT_EQ(UndoCount(), before + 1) << "one command for both pages";
    EXPECT_EQ(TopUndoName(history_), IString_Text(2335));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(ApplyEnabled());
    Undo();
    EXPECT_DOUBLE_EQ(a->RefPts(0).x, 0.0);
    EXPECT_DOUBLE_EQ(b->RefPts(0).x, 0.0);

    // Nothing changed: nothing is recorded.
    const int16_t now = UndoCount();
    Press(ENTEDIT_APPLY);
    EXPECT_EQ(UndoCount(), now);
}

TEST_F(EntEditWindow, APageOverADrivenCurveIsSkippedAndNamedWhileTheOthersApply) {
    LineClass* driver = AddLine({0, 5, 0}, {1, 5, 0});
    LineClass* driven = AddLine({0, 0, 0}, {1, 0, 0});
    link_Add(driver, driven, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({driven});
    EXPECT_EQ(CurrentTab(), Kind());
    EXPECT_FALSE(ApplyEnabled()) << "the line page cannot apply to a driven line";
    ChooseTab(General().c_str());
    EXPECT_TRUE(ApplyEnabled());
    g_line->field->SetText("0.5");
    Press(ENTEDIT_APPLY);
    EXPECT_DOUBLE_EQ(driven->RefPts(0).x, 0.0) << "the driven line keeps its geometry";
    EXPECT_EQ(g_general->applies, 1) << "the general page applies";
    char note[128];
    std::snprintf(note, sizeof note, IString_Text(6522).c_str(), Kind().c_str());
    EXPECT_NE(Window()->StatusText().find(note), std::string::npos)
        << "the status line names the page left unchanged: " << Window()->StatusText();
    link_RemoveAll(driven, 0, 0);
}

TEST_F(EntEditWindow, AFailedRegenerationSaysSoOnceAndLeavesTheModelAndTheHistoryAsTheyWere) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    auto* stubborn = new Stubborn();
    ASSERT_TRUE(ModelList->Append(stubborn));
    // The user's earlier command: the line's end moved.
    {
        UndoCommandScope earlier("Earlier");
        a->Undo(UNDO_PTS, 0);
        a->SetPts(1, 2, 0, 0);
    }
    const int16_t before = UndoCount();
    ASSERT_EQ(TopUndoName(history_), "Earlier");
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({a});
    g_general->mark = stubborn;

    // An Apply that changes the line and fails to regenerate.
    g_line->field->SetText("0.5");
    Press(ENTEDIT_APPLY);
    ASSERT_EQ(Boxes(), std::vector<std::string>{IString_Text(1627)});
    EXPECT_DOUBLE_EQ(a->RefPts(0).x, 0.0) << "the change is taken back";
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(TopUndoName(history_), "Earlier");

    // An Apply that recorded nothing: the earlier command stays.
    Boxes().clear();
    stubborn->Flags().SetNeedsRegen(0);
    Press(ENTEDIT_APPLY);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(TopUndoName(history_), "Earlier");
    EXPECT_DOUBLE_EQ(a->RefPts(1).x, 2.0) << "the earlier command's change stays";
    stubborn->Flags().SetNeedsRegen(0);
}

TEST_F(EntEditWindow, BadInputDeletedObjectsAndAClosedDocumentWriteNothing) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({a});
    const int16_t before = UndoCount();
    for (const char* text : {"2*", "letters"}) {
        beeps_.beeps = 0;
        g_line->field->SetText(text);
        Press(ENTEDIT_APPLY);
        EXPECT_EQ(beeps_.beeps, 1) << text;
        EXPECT_DOUBLE_EQ(a->RefPts(0).x, 0.0) << text;
        EXPECT_EQ(UndoCount(), before) << text;
    }

    // Deleted under the window: Apply writes nothing to it, the next refresh drops it.
    g_line->field->SetText("0.5");
    a->Flags().SetDeleteState(ENT_DELETED);
    Press(ENTEDIT_APPLY);
    EXPECT_DOUBLE_EQ(a->RefPts(0).x, 0.0);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(Tabs().empty()) << "the reload dropped the deleted line";
    EXPECT_FALSE(ApplyEnabled()) << "with nothing left Apply stays off after the reload";
    a->Flags().SetDeleteState(ENT_LIVE);

    // No drawing window: the pages let go, the tabs go, Apply is off.
    Select({a});
    ASSERT_FALSE(Tabs().empty());
    const int16_t window = globals->CurDrawWindow;
    globals->CurDrawWindow = -1;
    EntEdit_Refresh(0);
    globals->CurDrawWindow = window;
    EXPECT_TRUE(Tabs().empty());
    EXPECT_FALSE(g_line->HasObjects());
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(EntEditWindow, ASelectionRedistributedInsideAPageHandlerWaitsUntilItReturns) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(EntEdit_Show(1), 1);
    Select({a});
    ASSERT_EQ(Tabs().size(), 2u);
    ASSERT_EQ(CurrentTab(), Kind());
    Press(kNotifyButton);
    EXPECT_EQ(g_line->tabsDuringHandler, 2) << "the tabs stayed while the handler ran";
    EXPECT_EQ(Tabs().size(), 2u) << "and were rebuilt once it returned";
    EXPECT_TRUE(g_line->HasObjects());
}

TEST_F(EntEditWindow, APickedFaceStandsForItsFeatureAndALooseViewCurveForItself) {
    BlockClass* block = new BlockClass(Pt3D(), 1, 1, 1);
    block->Flags().shown = 1;
    ASSERT_TRUE(ModelList->Append(block));
    auto* feature = new SolidClass();
    feature->Flags().shown = 1;
    feature->SetSubType(211);
    ASSERT_TRUE(ModelList->Append(feature));
    GEI_CopyBodyTo(block, feature, false);
    link_Add(block, feature, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);

    PickResult face;
    face.entity = feature;
    face.kind = PICK_KIND_FACE;
    face.AddId(block->Body()->faceId(0));
    EXPECT_EQ(EntEdit_ResolvePick(face), block) << "the face stands for the feature that made it";
    PickResult whole;
    whole.entity = feature;
    EXPECT_EQ(EntEdit_ResolvePick(whole), feature) << "a whole pick is the solid itself";

    LineClass* sheetLine = AddLine({0, 0, 0}, {1, 0, 0});
    sheetLine->Flags().ownerViewId = 7;
    PickResult curve;
    curve.entity = sheetLine;
    EXPECT_EQ(EntEdit_ResolvePick(curve), sheetLine) << "a curve drawn on the sheet is itself";

    // Curves a drawing view of the block generated: one showing a block edge
    // stands for the block, one whose edge no solid of the view holds for
    // itself (not for the last solid the view looked at).
    auto* view = new AuxViewClass();
    view->SetSubType(AUXVIEW_MODEL);
    ASSERT_TRUE(ModelList->Append(view));
    link_Add(block, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    auto generated = [&](int32_t edgeId) {
        LineClass* line = AddLine({0, 0, 0}, {1, 0, 0});
        line->Flags().ownerViewId = view->GetId();
        line->SetEdgeId(edgeId);
        link_Add(view, line, LINK_AUXVIEW_CHILD, 0, LINK_STATE_NORMAL);
        return line;
    };
    LineClass* edge = generated(block->Body()->edgeId(0));
    LineClass* stray = generated(987654);
    PickResult onEdge;
    onEdge.entity = edge;
    EXPECT_EQ(EntEdit_ResolvePick(onEdge), block);
    PickResult onStray;
    onStray.entity = stray;
    EXPECT_EQ(EntEdit_ResolvePick(onStray), stray);
    for (EntData* e : std::initializer_list<EntData*>{edge, stray, view, feature})
        link_RemoveAll(e, 0, 0);
}

// The control dump keys a page's control by the page's kind name and its
// place on the page; a control on no page keeps the toolkit's key.
TEST_F(EntEditWindow, TheDumpKeysPageControlsByTheirPage) {
    ASSERT_EQ(EntEdit_Show(1), 1);
    uint32_t counter = 0;
    char key[64] = {};
    EXPECT_STREQ(Window()->NextControlKey(g_line->field, &counter, key, sizeof key), "LINE c1");
    EXPECT_STREQ(Window()->NextControlKey(g_line->button, &counter, nullptr, 0), "LINE c2");
    EXPECT_STREQ(Window()->NextControlKey(g_general->patterns, &counter, key, sizeof key), "ENTDATA c1");
    counter = 4;
    EXPECT_STREQ(Window()->NextControlKey(Window()->FindControl(ENTEDIT_APPLY), &counter, key, sizeof key),
                 "c5");
}

TEST_F(EntEditWindow, ThePickPopupOffersEditObjectAndOpensTheWindow) {
    LineClass* a = AddLine({0, 0, 0}, {1, 0, 0});
    menus_.Answer(ENTMENU_BASE_ENTITY, ENTMENU_ITEM_EDIT_OBJECT);
    entmenu_RunForList({a}, nullptr, 0, 10, 10);
    ASSERT_FALSE(menus_.Last().main.empty());
    EXPECT_EQ(menus_.Last().main[9], Row(10, ENTMENU_BASE_ENTITY, ENTMENU_ITEM_EDIT_OBJECT, 1731))
        << "offered, not greyed";
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsOpen());
    EXPECT_EQ(Tabs(), (std::vector<std::string>{Kind(), General()})) << "on the line the menu was for";
    EXPECT_EQ(EntEdit_AddLinePattern("Dashes"), 1);
    ASSERT_TRUE(g_general->patterns->SetCurSel(0));
    char pattern[32] = {};
    g_general->patterns->GetSelText(pattern, sizeof pattern);
    EXPECT_STREQ(pattern, "Dashes");
}

}  // namespace
}  // namespace torvex::test
