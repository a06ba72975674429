// Drawing windows and their documents in the real frame's MDI area (Qt
// offscreen): what making a window current swaps, the undo histories of two
// documents, untitled names, the no-document state, quitting and titles.
#include <gtest/gtest.h>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "platform/win/winwindow.h"
#include "tests/display/window_fixture.h"

namespace torvex::test {
namespace {

// Passing true to the base makes SetUp start Qt and create the real frame instead of installing
// ScriptedWindowSystem, so window titles can be read back with GetWindowText. The system_ member
// still exists here but is not connected; these tests read services_ and the platform calls
// instead.
class DrawingWindowTest : public WindowTableTest {
  protected:
    DrawingWindowTest() : WindowTableTest(true) {}
};

// The document globals as one comparable record.
struct DocumentGlobals {
    const EntListClass* model;
    const EntListClass* views;
    const ViewClass* view;
    const LayerClass* layers;
    const CPClass* plane;
    const UndoList* undo;
    const kelList* calculations;
    const DocModel* document;
    const PageSetup* page;
    uint8_t changed;
    int16_t window;
    // The pointers compare by address, so two records are equal when the globals refer to the very
    // same objects, not when two documents merely have like contents. Another global that is
    // swapped per window needs a field here and a value in both Now() and Of().
    bool operator==(const DocumentGlobals&) const = default;
};

DocumentGlobals Now() {
    // The values fill the fields by position, in the order DocumentGlobals declares them. The
    // first two have the same type, so exchanging them would still compile and would pair the
    // wrong lists.
    return {ModelList,
            ViewList,
            gWindowView,
            CurrentLayerTable,
            ActivePlane,
            undo_GetCurrent(),
            CalculationList,
            DOC_CurrentDocument(),
            globals->CurrentPageSetup,
            globals->DocumentChanged,
            globals->CurDrawWindow};
}

DocumentGlobals Of(const TableWindowRecord& r) {
    // Takes the same fields from a window's record, in the same order as Now(). get() leaves
    // ownership with the record, so a saved DocumentGlobals can be compared after a switch but
    // keeps nothing alive.
    return {r.document->model.get(),
            r.views.get(),
            r.currentView,
            r.document->layers.get(),
            r.workPlane.get(),
            r.undo.get(),
            r.calculations.get(),
            r.document.get(),
            &r.pageSetup,
            r.changed,
            r.Id()};
}

// An entity added to the current model by one recorded command.
EntData* AddEntityWithUndo() {
    auto* entity = new EntData();
    entity->SetType(ENT_POINT);
    EXPECT_TRUE(ModelList->Append(entity));
    UndoList* history = undo_GetCurrent();
    // The command is opened before the entity is recorded and closed after it, so that one
    // undo_Undo() takes back one entity.
    EXPECT_EQ(history->InitList("Add ", 1), 1);
    // UNDO_REMOVE names what undoing does: afterwards the entity is marked ENT_DELETED, and the
    // tests still read its flags through the returned pointer.
    EXPECT_EQ(undo_RecordEntity(entity, UNDO_REMOVE, 0), 1);
    EXPECT_EQ(history->CloseList(), 1);
    return entity;
}

TEST_F(DrawingWindowTest, NewSwitchAndCloseSwapExactlyTheDocumentGlobals) {
    TableWindowRecord* a = NewWindow(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Now(), Of(*a));
    EXPECT_NE(a->Id(), 0) << "slot 0 is the status window's";
    EXPECT_NE(gWindowView, nullptr) << "the new window shows a standard view";
    EXPECT_EQ(ViewList->Count(), 8) << "the eight standard views";
    EXPECT_EQ(CurrentLayerTable->GetDimensionLayer(), CurrentLayerTable->FindByName("Dimension", 1, -1));

    TableWindowRecord* b = NewWindow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Now(), Of(*b));
    const DocumentGlobals docA = Of(*a);
    // Both records are taken before b is marked changed. docB is therefore out of date after the
    // mark, which is why the later check calls Of(*b) again, while docA shows that b's 1 does not
    // follow into a.
    const DocumentGlobals docB = Of(*b);
    EXPECT_NE(docA.model, docB.model);
    EXPECT_NE(docA.views, docB.views);
    EXPECT_NE(docA.layers, docB.layers);
    EXPECT_NE(docA.plane, docB.plane);
    EXPECT_NE(docA.undo, docB.undo);
    EXPECT_NE(docA.calculations, docB.calculations);

    win_SetDocumentChanged(1);
    win_SelectWindow(a, 1);
    EXPECT_EQ(Now(), docA) << "a's globals come back, changed mark included";
    EXPECT_EQ(b->changed, 1);
    win_SelectWindow(b, 1);
    EXPECT_EQ(globals->DocumentChanged, 1);
    EXPECT_EQ(Now(), Of(*b));

    // Closing the current window makes the other one current.
    ASSERT_TRUE(win_CloseDrawingWindow(b->Id()));
    EXPECT_EQ(Now(), docA);
    EXPECT_EQ(win_CountDrawingWindows(), 1);
}

TEST_F(DrawingWindowTest, TwoDocumentsEditedAlternatelyKeepTheirOwnHistories) {
    TableWindowRecord* a = NewWindow(1);
    // The edits go a, b, a, b, so each history ends with two commands. One shared history would
    // hold four.
    EntData* inA = AddEntityWithUndo();
    TableWindowRecord* b = NewWindow();
    EntData* inB1 = AddEntityWithUndo();
    win_SelectWindow(a, 1);
    EntData* inA2 = AddEntityWithUndo();
    win_SelectWindow(b, 1);
    EntData* inB2 = AddEntityWithUndo();

    EXPECT_EQ(a->undo->CountUndo(), 2);
    EXPECT_EQ(b->undo->CountUndo(), 2);
    // With b current, two undos use up b's two commands, inB2 first and then inB1.
    undo_Undo(0);
    undo_Undo(0);
    EXPECT_EQ(inB2->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(inB1->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(inA->Flags().deleteState, ENT_LIVE) << "a's entities are not b's history";
    EXPECT_EQ(inA2->Flags().deleteState, ENT_LIVE);
    win_SelectWindow(a, 1);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);
    // Back in a both commands are still there; one undo takes back the newer, inA2, and leaves inA
    // alone.
    undo_Undo(0);
    EXPECT_EQ(inA2->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(inA->Flags().deleteState, ENT_LIVE);
}

TEST_F(DrawingWindowTest, UntitledNumbersFillGapsAndFollowTheNamesInUse) {
    TableWindowRecord* one = NewWindow(1);
    TableWindowRecord* two = NewWindow();
    TableWindowRecord* three = NewWindow();
    EXPECT_EQ(one->document->spec.name, "Untitled 1");
    EXPECT_EQ(two->document->spec.name, "Untitled 2");
    EXPECT_EQ(three->document->spec.name, "Untitled 3");
    ASSERT_TRUE(win_CloseDrawingWindow(two->Id()));
    // Numbers 1 and 3 are in use, so the gap at 2 is filled instead of going on to 4.
    EXPECT_EQ(win_UntitledName(), "Untitled 2");
    // A document saved under another name frees its number; names are compared exactly.
    one->document->spec.name = "untitled 1";
    // The small u makes the names differ, so 1 counts as free. Both 1 and 2 are free now, and the
    // lower one is given.
    EXPECT_EQ(win_UntitledName(), "Untitled 1");
}

TEST_F(DrawingWindowTest, TheLastCloseEntersTheNoDocumentStateAndNewLeavesIt) {
    // Neither value may be 0: the no-document state is checked by the changed sign, 120 to -120
    // and 4 to -4, and the next window turns both back.
    globals->CurrentTool = 120;
    globals->CurrentSubTool = 4;
    TableWindowRecord* only = NewWindow(1);
    ASSERT_TRUE(win_CloseDrawingWindow(only->Id()));
    EXPECT_EQ(globals->CurDrawWindow, -1);
    EXPECT_EQ(ModelList, nullptr);
    EXPECT_EQ(ViewList, nullptr);
    EXPECT_EQ(gWindowView, nullptr);
    EXPECT_EQ(CurrentLayerTable, nullptr);
    EXPECT_EQ(ActivePlane, nullptr);
    EXPECT_EQ(undo_GetCurrent(), nullptr);
    EXPECT_EQ(DOC_CurrentDocument(), nullptr);
    EXPECT_EQ(globals->CurrentPageSetup, nullptr);
    EXPECT_EQ(globals->CurrentTool, -120);
    EXPECT_EQ(globals->CurrentSubTool, -4);
    // The recorder starts with mainBarActive true, so false here shows that the bar really was
    // switched.
    EXPECT_FALSE(services_.mainBarActive);

    NewWindow();
    EXPECT_EQ(globals->CurrentTool, 120);
    EXPECT_EQ(globals->CurrentSubTool, 4);
    EXPECT_TRUE(services_.mainBarActive);
    EXPECT_NE(ModelList, nullptr);
}

TEST_F(DrawingWindowTest, QuitCancelledAtTheSecondQuestionKeepsTheRestOpen) {
    TableWindowRecord* a = NewWindow(1);
    win_SetDocumentChanged(1);
    TableWindowRecord* b = NewWindow();
    win_SetDocumentChanged(1);
    // Copied now, because a's window is closed before the names are compared.
    const std::vector<std::string> names = {a->document->spec.name, b->document->spec.name};
    std::vector<std::string> asked;
    DocServices doc;
    // Reads the global mark, so the answer is for the window that is current when the question
    // comes up.
    doc.documentChanged = [] { return globals->DocumentChanged != 0; };
    doc.askSaveChanges = [&](const FileSpec& spec) {
        // The name is stored before the count is tested: a's question makes the size 1 and gets
        // No, b's makes it 2 and gets Cancel.
        asked.push_back(spec.name);
        return asked.size() == 1 ? DocSaveAnswer::No : DocSaveAnswer::Cancel;
    };
    DOC_SetServices(doc);

    win_CloseAllDrawingWindows();
    EXPECT_EQ(asked, names) << "the first window closes after its question";
    EXPECT_FALSE(services_.Quit()) << "the cancel clears the quit flag";
    ASSERT_EQ(win_CountDrawingWindows(), 1);
    EXPECT_EQ(Current(), b) << "the window whose question was cancelled stays open and current";
    EXPECT_EQ(b->closing, 0);

    // Without a cancel every window goes and the quit flag stays set.
    doc.askSaveChanges = [](const FileSpec&) { return DocSaveAnswer::No; };
    DOC_SetServices(doc);
    win_CloseAllDrawingWindows();
    EXPECT_EQ(win_CountDrawingWindows(), 0);
    EXPECT_TRUE(services_.Quit());
}

TEST_F(DrawingWindowTest, TitleShowsTheChangedMarkTheViewAndTheReadOnlyAndOutOfDateSuffixes) {
    TableWindowRecord* w = NewWindow(1);
    const std::string view = gWindowView->GetViewName();
    auto title = [&] {
        // The text is read from the real window, not built with win_WindowTitle(), so a title that
        // was built but not set would be noticed.
        char text[300] = {};
        GetWindowText(win_TableWindow(w->Id()), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(title(), "Untitled 1--" + view);
    win_SetDocumentChanged(1);
    EXPECT_EQ(title(), "Untitled 1*--" + view);
    EXPECT_TRUE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_SAVE));
    win_SetDocumentChanged(0);
    EXPECT_EQ(title(), "Untitled 1--" + view);
    EXPECT_FALSE(services_.Enabled(WIN_FILE_MENU, WIN_FILE_SAVE));
    // Writing the field directly tells the window nothing, hence the explicit win_UpdateTitle().
    // win_SetDocumentChanged() above needs no such call.
    w->document->spec.openedReadOnly = 1;
    win_UpdateTitle(w->Id());
    EXPECT_EQ(title(), "Untitled 1--" + view + DOC_Text(WIN_STR_READ_ONLY, ""));
    // Entities waiting for Edit > Regenerate mark the title, once.
    EXPECT_TRUE(win_SetDocumentOutOfDate(true));
    // The result says whether the state changed: true the first time, false for the repeat, which
    // leaves a single suffix.
    EXPECT_FALSE(win_SetDocumentOutOfDate(true));
    EXPECT_EQ(title(), "Untitled 1--" + view + DOC_Text(WIN_STR_READ_ONLY, "") +
                           DOC_Text(WIN_STR_OUT_OF_DATE, " [Regenerate]"));
    EXPECT_TRUE(win_SetDocumentOutOfDate(false));
    EXPECT_EQ(title(), "Untitled 1--" + view + DOC_Text(WIN_STR_READ_ONLY, ""));
    // 400 characters are more than a title may have, so the result is cut to exactly
    // WIN_TITLE_MAX. Asking win_WindowTitle() directly keeps the 300-byte buffer above out of the
    // check.
    w->document->spec.name = std::string(400, 'n');
    EXPECT_EQ(win_WindowTitle(*w).size(), WIN_TITLE_MAX);
}

TEST_F(DrawingWindowTest, ARepaintOfAnotherWindowLeavesTheCurrentDocument) {
    TableWindowRecord* a = NewWindow(1);
    TableWindowRecord* b = NewWindow();
    const DocumentGlobals before = Now();
    // b was made last and is current, so a is repainted from the background. Comparing the whole
    // record catches a repaint that leaves even one of a's globals behind.
    win_RedrawWindow(a);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Current(), b);
}

}  // namespace
}  // namespace torvex::test
