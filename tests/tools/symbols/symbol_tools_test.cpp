// The symbol tools in the running program (Qt offscreen), driven as a user
// drives them: New definition from two selected lines, clicks on the exit
// button's transparent step and on its corner, placements from the
// "Symbols:" palette by one and two points, a placement refused while the
// definition is edited, Delete with and without instances, and Undo; the
// saved documents read back.
#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/drafting/SymManager.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// Records the messages and questions and answers them; the rest goes to the program's port.
class SpyPort : public SymbolToolPort {
  public:
    explicit SpyPort(SymbolToolPort* base) : base_(base) {}
    void Message(uint32_t text, uint32_t) override { messages.push_back(text); }
    bool Ask(uint32_t text, uint32_t) override {
        asked.push_back(text);
        return answer;
    }
    void Status(int16_t kind, const std::string& text) override { base_->Status(kind, text); }
    void EnableMenuItem(int16_t menu, int16_t item, bool on) override {
        base_->EnableMenuItem(menu, item, on);
        menuStates[item] = on;
    }
    void UndoListChanged() override { base_->UndoListChanged(); }
    void FitView(bool) override {}  // the session's fixed view stays
    void Redraw() override { base_->Redraw(); }
    bool ClientSize(int16_t* w, int16_t* h) override { return base_->ClientSize(w, h); }
    void DrawExitButton(int16_t l, int16_t t, int16_t r, int16_t b) override {
        base_->DrawExitButton(l, t, r, b);
    }
    void AfterExitClick() override { base_->AfterExitClick(); }

    std::vector<uint32_t> messages;
    std::vector<uint32_t> asked;
    bool answer = true;
    bool menuStates[5] = {true, true, true, true, true};

  private:
    SymbolToolPort* base_;
};

class SymbolTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        base_ = &symtool_Port();
        spy_ = std::make_unique<SpyPort>(base_);
        symtool_SetPort(spy_.get());
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
    }
    void TearDown() override {
        if (symbol_EditingOn())
            symbol_EndEdit();
        symtool_SetPort(base_);
        DrawingSessionTest::TearDown();
    }
    static std::vector<EntData*> Live(int32_t type, uint8_t subType = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->Type() == type &&
                (subType == 0 || entity->IsSubType() == subType))
                out.push_back(entity);
        }
        return out;
    }
    static int32_t Members(EntData* definition) {
        int32_t n = 0;
        for (LinkRecord* r = definition->LinkHead(); r != nullptr; r = r->next)
            if (r->type == LINK_SYMBOL && r->role == LINK_ROLE_CHILD && r->other != nullptr &&
                r->other->Flags().deleteState == ENT_LIVE)
                ++n;
        return n;
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().layer = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
        EXPECT_TRUE(ModelList->Append(line));
        line->Update();
        return line;
    }
    // The world point under a pixel of the drawing window, offset from the
    // exit button's upper left corner (x0, y0) = (w - 89, h - 89).
    Pt3D ButtonPoint(int dx, int dy) {
        int16_t w = 0, h = 0;
        EXPECT_TRUE(symtool_Port().ClientSize(&w, &h));
        return gCurView->ScreenToWorld(w - SYMBOL_EXIT_BUTTON_SIZE + dx, h - SYMBOL_EXIT_BUTTON_SIZE + dy);
    }
    // Two lines selected and New definition: the window is in definition editing.
    void NewDefinitionFromTwoLines() {
        LineClass* a = AddLine({0, 0, 0}, {2, 0, 0});
        LineClass* b = AddLine({2, 0, 0}, {2, 1, 0});
        selection_Port().Select(a, true, 1, true);
        selection_Port().Select(b, false, 1, true);
        symbol_Tool(SYMBOL_SUBTOOL_NEW);
        gLeaveTool = 0;
        ASSERT_TRUE(symbol_EditingOn());
    }

    std::unique_ptr<SpyPort> spy_;
    SymbolToolPort* base_ = nullptr;
};

TEST_F(SymbolTools, NewDefinitionWithNothingSelectedSaysSoAndChangesNothing) {
    AddLine({0, 0, 0}, {1, 0, 0});
    selection_Port().DeselectAll(true);
    const std::vector<std::string> before = UndoNames();
    const size_t entities = Live(ENT_LINE).size();
    symbol_Tool(SYMBOL_SUBTOOL_NEW);
    gLeaveTool = 0;
    EXPECT_EQ(spy_->messages, std::vector<uint32_t>{SYMBOL_STR_NOTHING_SELECTED});
    EXPECT_FALSE(symbol_EditingOn());
    EXPECT_TRUE(Live(ENT_SYMBOL).empty());
    EXPECT_EQ(Live(ENT_LINE).size(), entities);
    EXPECT_EQ(UndoNames(), before);
}

// The click 10 pixels into the button's transparent step does nothing; the
// click on its lower right corner ends the editing: the two lines are the
// definition's members, hidden, and the document's history holds one command.
TEST_F(SymbolTools, NewDefinitionEndsByTheExitButtonWithItsMembers) {
    const std::vector<std::string> before = UndoNames();
    NewDefinitionFromTwoLines();
    EXPECT_FALSE(spy_->menuStates[1]);
    EXPECT_FALSE(spy_->menuStates[4]);
    EXPECT_NE(undo_GetCurrent(), nullptr);
    EXPECT_EQ(undo_GetCurrent(), symbol_EditingUndoList());
    DrawingSession s = Session();
    s.Click(ButtonPoint(10, 10));
    s.Do([] { EXPECT_TRUE(symbol_EditingOn()) << "the transparent step takes no click"; });
    s.Click(ButtonPoint(SYMBOL_EXIT_BUTTON_SIZE - 1, SYMBOL_EXIT_BUTTON_SIZE - 1));
    s.Do([] { EXPECT_FALSE(symbol_EditingOn()); });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_FALSE(symbol_EditingOn());
    EXPECT_TRUE(spy_->menuStates[1]);
    std::vector<EntData*> defs = Live(ENT_SYMBOL, SYMBOL_DEFINITION);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(Members(defs[0]), 2);
    for (EntData* line : Live(ENT_LINE)) {
        EXPECT_EQ(line->Flags().hiddenState, 1);
        EXPECT_EQ(line->GetLayer(), SYMBOL_MEMBER_LAYER);
    }
    std::vector<std::string> names = before;
    names.push_back(app_Text(SYMBOL_STR_NEW_UNDO));
    EXPECT_EQ(UndoNames(), names) << "Undo does not reach into the editing";
    int rows = 0;
    for (const EntityRow& r : Saved())
        rows += r.type == ENT_SYMBOL ? 1 : 0;
    EXPECT_EQ(rows, 1);

    // One Undo takes the definition back and gives the lines back as they were.
    DrawingSession undo = Session();
    undo.Undo();
    ASSERT_TRUE(Run(undo));
    EXPECT_TRUE(Live(ENT_SYMBOL).empty());
    for (EntData* line : Live(ENT_LINE))
        EXPECT_EQ(line->Flags().hiddenState, 0);
}

// The place tool with no definition: with entities selected it offers to make one of
// them (yes starts the editing, no changes nothing); with nothing selected it asks
// nothing, and the placement says how to make one.
TEST_F(SymbolTools, PlacingWithNoDefinitionOffersToMakeOneFromTheSelection) {
    EXPECT_FALSE(symbol_OfferDefinition()) << "nothing selected: nothing to offer";
    EXPECT_TRUE(spy_->asked.empty());
    const Pt3D p(5, 5, 0);
    EXPECT_FALSE(symbol_PlaceAt(1, &p));
    EXPECT_EQ(spy_->messages, std::vector<uint32_t>{SYMBOL_STR_NO_DEFINITION});
    EXPECT_EQ(app_Text(SYMBOL_STR_NO_DEFINITION).find("Symbol Manager"), std::string::npos)
        << "the message names a manager that does not exist";

    LineClass* a = AddLine({0, 0, 0}, {2, 0, 0});
    selection_Port().Select(a, true, 1, true);
    spy_->answer = false;
    EXPECT_TRUE(symbol_OfferDefinition());
    gLeaveTool = 0;
    EXPECT_EQ(spy_->asked, std::vector<uint32_t>{SYMBOL_STR_MAKE_FROM_SELECTION});
    EXPECT_FALSE(symbol_EditingOn()) << "no changed nothing";
    spy_->answer = true;
    EXPECT_TRUE(symbol_OfferDefinition());
    gLeaveTool = 0;
    EXPECT_TRUE(symbol_EditingOn()) << "yes starts the new definition";
    EXPECT_EQ(Live(ENT_SYMBOL, SYMBOL_DEFINITION).size(), 1u);
}

TEST_F(SymbolTools, PlacingTheDefinitionUnderEditingIsRefused) {
    NewDefinitionFromTwoLines();
    const Pt3D p(5, 5, 0);
    symbol_SetCurrentIndex(0);
    EXPECT_FALSE(symbol_PlaceAt(1, &p));
    EXPECT_EQ(spy_->messages, std::vector<uint32_t>{SYMBOL_STR_SELF});
    EXPECT_TRUE(Live(ENT_SYMBOL, SYMBOL_INSTANCE).empty());
}

// Placements from the palette by one and two points, each one command; the
// document read back holds both instances.
TEST_F(SymbolTools, PlacementsByOneAndTwoPoints) {
    NewDefinitionFromTwoLines();
    symbol_EndEdit();
    gLeaveTool = 0;
    symbol_SetCurrentIndex(0);
    const size_t commands = UndoNames().size();
    DrawingSession s = Session();
    s.Palette(SYMBOL_PALETTE_ID, 0).Click({5, 5, 0});
    s.Palette(SYMBOL_PALETTE_ID, 1).Click({10, 0, 0}).Click({10, 4, 0});
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntData*> placed = Live(ENT_SYMBOL, SYMBOL_INSTANCE);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->NumDefPts(), 1);
    EXPECT_EQ(placed[1]->NumDefPts(), 2);
    Pt3D end;
    Matrix3D_TransformPoint(&end, Pt3D(2, 0, 0), symbol_Of(placed[1])->Data().instanceMatrix);
    EXPECT_NEAR(Pt3D_Distance(end, Pt3D(10, 2, 0)), 0.0, 1e-9) << "turned along the picked direction";
    EXPECT_EQ(UndoNames().size(), commands + 2);
    EXPECT_EQ(UndoNames().back(), app_Text(SYMBOL_STR_PLACE_UNDO));
    int instances = 0;
    for (const EntityRow& r : Saved())
        instances += r.type == ENT_SYMBOL && r.subType == SYMBOL_INSTANCE ? 1 : 0;
    EXPECT_EQ(instances, 2);
}

// Delete asks only when the definition has instances; one Undo brings the
// definition, its members and its instances back.
TEST_F(SymbolTools, DeleteAsksOnlyWithInstancesAndOneUndoBringsItBack) {
    NewDefinitionFromTwoLines();
    symbol_EndEdit();
    gLeaveTool = 0;
    symbol_SetCurrentIndex(0);
    symbol_Tool(SYMBOL_SUBTOOL_DELETE);
    EXPECT_TRUE(spy_->asked.empty());
    EXPECT_TRUE(Live(ENT_SYMBOL).empty());
    DrawingSession undo = Session();
    undo.Undo();
    ASSERT_TRUE(Run(undo));
    ASSERT_EQ(Live(ENT_SYMBOL, SYMBOL_DEFINITION).size(), 1u);

    const Pt3D p(3, 3, 0);
    ASSERT_TRUE(symbol_PlaceAt(1, &p));
    spy_->answer = false;
    symbol_Tool(SYMBOL_SUBTOOL_DELETE);
    EXPECT_EQ(spy_->asked, std::vector<uint32_t>{SYMBOL_STR_DELETE_ASK});
    EXPECT_EQ(Live(ENT_SYMBOL).size(), 2u) << "refused: nothing deleted";
    spy_->answer = true;
    const size_t commands = UndoNames().size();
    symbol_Tool(SYMBOL_SUBTOOL_DELETE);
    EXPECT_TRUE(Live(ENT_SYMBOL).empty());
    EXPECT_EQ(Live(ENT_LINE).size(), 0u);
    EXPECT_EQ(UndoNames().size(), commands + 1);
    DrawingSession again = Session();
    again.Undo();
    ASSERT_TRUE(Run(again));
    EXPECT_EQ(Live(ENT_SYMBOL, SYMBOL_DEFINITION).size(), 1u);
    EXPECT_EQ(Live(ENT_SYMBOL, SYMBOL_INSTANCE).size(), 1u);
    EXPECT_EQ(Members(Live(ENT_SYMBOL, SYMBOL_DEFINITION)[0]), 2);
}

// Make Symbol from the context menu of two selected lines makes a definition
// of copies of them and opens the Symbol Manager on it, whose Edit opens it
// for editing: the copies show on the display layer with the lines hidden,
// and the exit button's corner ends the editing, leaving the lines as they
// were and the copies hidden as the members.
TEST_F(SymbolTools, MakeSymbolOpensTheNewDefinitionForEditing) {
    LineClass* a = AddLine({0, 0, 0}, {2, 0, 0});
    LineClass* b = AddLine({2, 0, 0}, {2, 1, 0});
    const int16_t layer = a->GetLayer();
    // The Layer Manager lists no layers while a definition is edited and
    // its own kinds again afterwards.
    DesignExplorerPort& explorer = designexplorer_Port();
    int kinds = 0;
    ASSERT_TRUE(explorer.LayerPage(nullptr, &kinds, nullptr));
    ASSERT_NE(kinds, 0);
    selection_Port().Select(a, true, 1, true);
    selection_Port().Select(b, false, 1, true);
    std::vector<std::string> rows;
    QTimer::singleShot(50, [&rows] {
        for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
            if (auto* manager = dynamic_cast<kelSymManagerDlgC*>(gDialogList.GetAt(i));
                manager != nullptr && manager->IsOpen()) {
                rows = symmgr_Rows();
                kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
                kelDialog::SendEvent(manager, SYMMGR_EDIT, &pushed);
                return;
            }
    });
    ASSERT_TRUE(entmenu_MakeSymbol());
    EXPECT_EQ(rows.size(), 1u) << "the Symbol Manager did not open on the new definition";
    gLeaveTool = 0;
    ASSERT_TRUE(symbol_EditingOn()) << "the definition just made is not being edited";
    int editing = -1;
    ASSERT_TRUE(explorer.LayerPage(nullptr, &editing, nullptr));
    EXPECT_EQ(editing, 0) << "the Layer Manager lists layers during editing";
    std::vector<EntData*> defs = Live(ENT_SYMBOL, SYMBOL_DEFINITION);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(symbol_EditedDefinition(), defs[0]);
    EXPECT_EQ(Members(defs[0]), 2);
    EXPECT_EQ(undo_GetCurrent(), symbol_EditingUndoList());
    EXPECT_FALSE(CurrentLayerTable->IsVisible(layer)) << "the drawing's own layer shows during editing";
    int shown = 0;
    for (EntData* line : Live(ENT_LINE))
        shown += line->GetLayer() == symbol_GetDisLayer() && line->Flags().hiddenState == 0 ? 1 : 0;
    EXPECT_EQ(shown, 2) << "the definition's copies do not show";

    DrawingSession s = Session();
    s.Click(ButtonPoint(SYMBOL_EXIT_BUTTON_SIZE - 1, SYMBOL_EXIT_BUTTON_SIZE - 1));
    ASSERT_TRUE(Run(s));
    EXPECT_FALSE(symbol_EditingOn());
    EXPECT_EQ(Members(defs[0]), 2);
    EXPECT_TRUE(CurrentLayerTable->IsVisible(layer));
    int after = 0;
    ASSERT_TRUE(explorer.LayerPage(nullptr, &after, nullptr));
    EXPECT_EQ(after, kinds) << "the Layer Manager did not get its kinds back";
    for (LineClass* line : {a, b}) {
        EXPECT_EQ(line->GetLayer(), layer);
        EXPECT_EQ(line->Flags().hiddenState, 0);
    }
    EXPECT_EQ(Live(ENT_LINE).size(), 4u);
}

// Another document's window becoming current ends the editing in the first
// one: its own history comes back with the editing as one command, the
// definition keeps its members, and the other document works in its own.
TEST_F(SymbolTools, SwitchingToAnotherDocumentEndsTheEditingFirst) {
    TableWindowRecord* first = nullptr;
    ASSERT_TRUE(win_GetCurrentWindow(&first));
    const int16_t second = win_CreateDrawingWindow(0);
    ASSERT_GE(second, 0);
    TableWindowRecord* other = nullptr;
    ASSERT_TRUE(win_FindWindow(second, &other));
    gLeaveTool = 0;
    win_SelectWindow(first, 1);
    gLeaveTool = 0;
    const std::vector<std::string> before = UndoNames();
    NewDefinitionFromTwoLines();
    EXPECT_EQ(undo_GetCurrent(), symbol_EditingUndoList());
    win_SelectWindow(other, 1);
    gLeaveTool = 0;
    EXPECT_FALSE(symbol_EditingOn()) << "the editing outlived its document's window";
    EXPECT_EQ(symbol_EditingUndoList(), nullptr);
    EXPECT_EQ(undo_GetCurrent(), other->undo.get());
    EXPECT_TRUE(Live(ENT_SYMBOL).empty()) << "the other document has no symbols";

    win_SelectWindow(first, 1);
    gLeaveTool = 0;
    EXPECT_EQ(undo_GetCurrent(), first->undo.get());
    std::vector<std::string> names = before;
    names.push_back(app_Text(SYMBOL_STR_NEW_UNDO));
    EXPECT_EQ(UndoNames(), names);
    std::vector<EntData*> defs = Live(ENT_SYMBOL, SYMBOL_DEFINITION);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(Members(defs[0]), 2);
    for (EntData* line : Live(ENT_LINE))
        EXPECT_EQ(line->Flags().hiddenState, 1);
    EXPECT_TRUE(CurrentLayerTable->IsVisible(CurrentLayerTable->GetCurrentIndex()));
    win_CloseDrawingWindow(second);
    win_SelectWindow(first, 1);
    gLeaveTool = 0;
}

}  // namespace
}  // namespace torvex::test
