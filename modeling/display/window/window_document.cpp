// Drawing windows and their documents (see window_document.h).
#include "modeling/display/window/window_document.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/undo/undolist.h"

namespace {

// The palette menu (138) and its items that follow the document state.
constexpr int16_t kPaletteMenu = 138;
constexpr int16_t kLastDocumentPaletteItem = 21;
constexpr int kJournalNoteSlot = 24;
// The render menu's switches of the model's sun, environment and foreground.
constexpr int16_t kRenderMenu = 139;
constexpr int16_t kSunItem = 14;
// Palette slots of the trackball and of the Design Explorer.
constexpr int kTrackballSlot = 12;
constexpr int kExplorerSlot = 16;
// The popup manager's operation that shows every palette marked shown again.
constexpr int kPopupsRestore = 5;
// What a new window's rectangle keeps inside the MDI client area, and where it
// goes when the current window sits far down or right.
constexpr int16_t kNewLeftInset = 31;
constexpr int16_t kNewVerticalInset = 3;
constexpr int16_t kFarEdge = 370;
constexpr int16_t kRestartLeft = 50;
constexpr int16_t kRestartTop = 84;

// A language text, with the English text when the table has none.
std::string Text(uint32_t id, const char* english) {
    return DOC_Text(id, english);
}

// Answers null for an index outside the filled part of the table, so callers need only one check.
TableWindowRecord* RecordAt(int16_t index) {
    if (index < 0 || index >= gWindows.count)
        return nullptr;
    return gWindows.records[static_cast<std::size_t>(index)];
}

// The view the title names: the current view for the current window, else the
// one the record keeps.
ViewClass* ShownView(const TableWindowRecord& record) {
    // The record's currentView is brought up to date only by win_StoreDocumentState, so for the
    // current window it can lag behind gWindowView.
    const bool current = globals != nullptr && globals->CurDrawWindow == record.Id();
    return current ? gWindowView : record.currentView;
}

// The parts of a new document, made before any of them becomes current.
struct NewDocumentParts {
    std::unique_ptr<CPClass> plane;
    std::unique_ptr<DocModel> document;
    std::unique_ptr<UndoList> undo;
    std::unique_ptr<kelList> calculations;
    std::unique_ptr<EntListClass> views;
};

// Each part goes into its unique_ptr at once. If memory runs out halfway, the parts made so far
// are freed with the caller's NewDocumentParts, and no program-wide pointer has seen them.
bool MakeParts(NewDocumentParts* parts) {
    try {
        parts->plane = std::make_unique<CPClass>(CP_SUBTYPE_WORLD);
        parts->document = std::make_unique<DocModel>();
        parts->undo = std::make_unique<UndoList>();
        parts->calculations = std::make_unique<kelList>();
        parts->views = std::make_unique<EntListClass>(EntListOwnership::Owning);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The window system has the last word on the size, so the record takes the real client rectangle.
// If it cannot be had, the record keeps its old one.
void ReadRectBack(TableWindowRecord* record) {
    WinScreenRect rect;
    if (win_System().GetClientRect(record->Id(), &rect))
        win_StoreWindowRect(record, rect.left, rect.top, rect.right, rect.bottom);
}

// The program-wide pointers of the current document point at the record's parts.
void BindDocument(TableWindowRecord* record) {
    ActivePlane = record->workPlane.get();
    DOC_BindDocument(record->document.get());
    ViewList = record->views.get();
    view_SetCurrent(record->currentView);
    CalculationList = record->calculations.get();
    undo_SetCurrent(win_WindowServices().DocumentUndoList(record->undo.get()));
}

}  // namespace

// Answers the new window's id, or -1 when the window or its document could not be made. The steps
// up to win_NewDocument can still be taken back; after it the new document is current and the rest
// brings views, menus, bars and palettes into line.
int16_t win_CreateDrawingWindow(int16_t atStartUp) {
    WindowServices& s = win_WindowServices();
    if (globals == nullptr)
        return -1;
    // The selection is dropped while the old model is still the current one.
    if (ModelList != nullptr)
        selection_Port().DeselectAll(false);
    TableWindowRecord* previous = nullptr;
    const bool hadCurrent = globals->CurDrawWindow != -1 && win_GetCurrentWindow(&previous);
    view_DrawingViewContext(VIEW_CONTEXT_DEACTIVATE);
    // Negative tool numbers are tools parked by win_AfterDrawingWindowClosed when the last window
    // went. The sign is turned back here: tool -12 becomes 12.
    if (globals->CurrentTool < 0) {
        globals->CurrentTool = static_cast<int16_t>(-globals->CurrentTool);
        globals->CurrentSubTool = static_cast<int16_t>(std::abs(globals->CurrentSubTool));
    }

    int16_t left, top, right, bottom;
    // Without a window to copy from, the rectangle comes from the desktop area: an area from 0, 0
    // to 1200, 800 gives left 31, top 3, right 1200 and bottom 797.
    if (atStartUp != 0 || !hadCurrent) {
        const WinScreenRect area = win_System().DesktopRect(false);
        left = static_cast<int16_t>(area.left + kNewLeftInset);
        top = static_cast<int16_t>(area.top + kNewVerticalInset);
        right = area.right;
        bottom = static_cast<int16_t>(area.bottom - kNewVerticalInset);
    } else {
        left = previous->left;
        top = previous->top;
        right = previous->right;
        bottom = previous->bottom;
        // Only the upper left corner is moved back. A previous window at left 400, right 1000
        // gives a new one from 50 to 1000, with its top at 84.
        if (left > kFarEdge || top > kFarEdge) {
            left = kRestartLeft;
            top = kRestartTop;
        }
        win_UnfocusDrawingWindow(previous);
    }

    int16_t id = -1;
    // At this point only the previous window's focus has been given up, so giving it back undoes
    // everything that concerns that window.
    if (win_CreateWindow(left, top, right, bottom, WIN_KIND_DRAWING, nullptr, &id) == 0) {
        if (previous != nullptr)
            win_FocusDrawingWindow(previous);
        return -1;
    }
    TableWindowRecord* record = nullptr;
    win_FindWindow(id, &record);
    win_System().SetBackground(id, prefs_Port().GetBackgroundColor());
    // While the current id is -1, win_SelectWindow and win_StoreDocumentState change nothing, so
    // activating the half-made window cannot switch or store a document. The old id is kept for
    // the failure path.
    const int16_t previousId = globals->CurDrawWindow;
    globals->CurDrawWindow = -1;
    // The index relies on the new window's record being the last one in gWindows.
    if (!win_NewDocument(static_cast<int16_t>(gWindows.count - 1), id)) {
        // Nothing of the current document was replaced: the new window goes and
        // the previous one is current again.
        win_RemoveWindow(id);
        delete record;
        globals->CurDrawWindow = previousId;
        if (previous != nullptr) {
            win_ActivateWindow(previousId, 0);
            win_FocusDrawingWindow(previous);
        }
        return -1;
    }
    // Only a window opened after start-up with no other one current takes the saved position;
    // otherwise the rectangle chosen above stands.
    if (atStartUp == 0 && !hadCurrent)
        s.PlaceAtSavedPosition(*record);

    ReadRectBack(record);
    view_RefitAllViews();
    view_SelectViewByCode(5);
    // win_NewDocument stored the state before this view was selected, so the record has to take
    // gWindowView once more.
    win_StoreDocumentState(record);
    win_ActivateWindow(id, 2);
    win_FocusDrawingWindow(record);
    // Focusing enables the scroll bars, which can change the client area, so the rectangle is read
    // a second time.
    ReadRectBack(record);

    // The new window is already counted, so 1 means that it is the only drawing window.
    const bool firstAfterNone = atStartUp == 0 && win_CountDrawingWindows() == 1;
    if (atStartUp == 0) {
        s.LeaveCurrentTool();
        if (firstAfterNone)
            s.SetMainMenuBarActive(true);
    } else {
        win_DrawStatusArea();
    }
    globals->SetPaletteShown(kJournalNoteSlot, false);
    s.CheckMenuItem(kPaletteMenu, kJournalNoteSlot, false);
    for (int16_t item = 1; item <= kLastDocumentPaletteItem; ++item)
        s.EnableMenuItem(kPaletteMenu, item, true);
    s.EditBarReset();
    win_UpdateTitle(id);
    s.ShowDocumentDialogs(true);
    win_RebuildDocumentMenus();
    win_ActivateWindow(gStatusWindow, 2);
    win_ActivateWindow(gEditBarWindow, 2);
    if (firstAfterNone) {
        // The palettes went into hiding with the last window and kept their
        // shown marks: what the Window menu shows ticked comes back with the
        // first window.
        s.ManagePopups(kPopupsRestore);
        // ManagePopups is followed by an explicit activation of these two, because the last close
        // hid them by separate calls as well.
        for (int slot : {kTrackballSlot, kExplorerSlot})
            if (globals->IsPaletteShown(slot))
                win_ActivateWindow(globals->GetPaletteId(slot), 2);
    }
    // The status area, the edit bar and perhaps palettes were activated since, so the drawing
    // window is activated again as the last one.
    win_ActivateWindow(id, 2);
    win_RedrawAllWindows(0);
    return id;
}

// Works in two phases. Everything that can fail comes first and touches neither the record nor the
// globals, so win_CreateDrawingWindow can go back to the previous document on false. From the
// first move on there is no way back and no failure.
bool win_NewDocument(int16_t index, int16_t id) {
    TableWindowRecord* record = RecordAt(index);
    if (record == nullptr || globals == nullptr)
        return false;
    NewDocumentParts parts;
    if (!MakeParts(&parts))
        return false;
    LayerClass& layers = *parts.document->layers;
    layers.SetDimensionLayer(layers.FindByName("Dimension", 1, -1));
    FileSpec& spec = parts.document->spec;
    // The name is chosen while the document is still held by the local parts, so the search for a
    // free number does not meet it.
    spec.name = win_UntitledName();
    spec.volume = static_cast<short>(0xFF01);
    spec.directory = -255;

    // Everything is made: the record takes the parts and the document becomes current.
    record->workPlane = std::move(parts.plane);
    record->document = std::move(parts.document);
    record->undo = std::move(parts.undo);
    record->calculations = std::move(parts.calculations);
    record->views = std::move(parts.views);
    // Cleared so that BindDocument cannot make a view from outside the new list current.
    // win_StoreDocumentState below fills it from gWindowView.
    record->currentView = nullptr;
    globals->ActiveDrawingView = nullptr;
    view_ClearSavedDrawingView();
    globals->CurDrawWindow = id;
    globals->DocumentChanged = 0;
    globals->CurrentPageSetup = &record->pageSetup;
    // Must follow the moves above, since it copies the raw pointers out of the record. The
    // standard views are defined only afterwards, when ViewList is the new document's list.
    BindDocument(record);
    win_ActivateWindow(id, 0);
    view_RedefineStandardViews(view_Host().AerospaceViewDefs() ? 1 : 0);
    record->changed = 0;
    win_StoreDocumentState(record);
    cp_SetActive(nullptr, true);
    WindowServices& s = win_WindowServices();
    designexplorer_Port().RefreshLayers(0);
    s.RefreshEquations();
    return true;
}

// Gives the lowest number that no open document uses: with "Untitled 1" and "Untitled 3" open the
// answer is "Untitled 2". Names of files on disk are not looked at.
std::string win_UntitledName() {
    const std::string base = Text(WIN_STR_UNTITLED, "Untitled");
    for (int n = 1;; ++n) {
        char name[300];
        std::snprintf(name, sizeof name, "%s %d", base.c_str(), n);
        bool taken = false;
        for (int16_t i = 0; i < gWindows.count && !taken; ++i) {
            const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            // Records without a document, such as those of palettes, take no name.
            taken = record->document && record->document->spec.name == name;
        }
        if (!taken)
            return name;
    }
}

// Makes a window's document the current one. With full 0 the focus, the selection and the running
// tool are left alone, which is enough for win_CloseDrawingWindow; any other value moves them too.
// Selecting the window that is already current skips the storing and the menu work.
void win_SelectWindow(TableWindowRecord* record, int16_t full) {
    if (record == nullptr || !record->IsDrawingWindow() || !record->document || globals == nullptr ||
        globals->CurDrawWindow == -1)
        return;
    WindowServices& s = win_WindowServices();
    // Kept in a variable because CurDrawWindow changes halfway through, while the last block still
    // has to know whether this was a real switch.
    const bool notCurrent = record->Id() != globals->CurDrawWindow;
    if (notCurrent)
        s.LeaveDocument();
    if (notCurrent && full != 0) {
        // Selection, tool and drawing view are let go before BindDocument, while the pointers
        // still name the document they belong to.
        selection_Port().DeselectAll(false);
        s.ResetCursorState();
        s.LeaveCurrentTool();
        TableWindowRecord* current = nullptr;
        if (win_GetCurrentWindow(&current))
            win_UnfocusDrawingWindow(current);
        view_DrawingViewContext(VIEW_CONTEXT_DEACTIVATE);
    }

    // The outgoing document's record is brought up to date before another's is loaded.
    if (notCurrent) {
        TableWindowRecord* current = nullptr;
        if (win_GetCurrentWindow(&current))
            win_StoreDocumentState(current);
    }
    // Must come after the outgoing record was stored, or that record would receive this document's
    // changed mark. For the window already current the value is the same, since
    // win_SetDocumentChanged writes both copies.
    globals->DocumentChanged = record->changed;
    globals->CurrentPageSetup = &record->pageSetup;
    // The printer's orientation is program-wide, so it has to follow the page setup of the window
    // shown.
    if (record->pageSetup.IsLandscape() != page_PrinterLandscape())
        page_SetPrinterLandscape(record->pageSetup.IsLandscape());
    // Remembered so that the layer list and the equations are refreshed only if BindDocument
    // really exchanged them.
    const LayerClass* layersBefore = CurrentLayerTable;
    const kelList* calculationsBefore = CalculationList;
    BindDocument(record);
    // The window is current from here on: focusing it below may activate it
    // again through the window layer, which then finds nothing to switch.
    globals->CurDrawWindow = record->Id();
    if (CurrentLayerTable != layersBefore)
        designexplorer_Port().RefreshLayers(0);
    if (CalculationList != calculationsBefore)
        s.RefreshEquations();
    // The Edit menu names the steps Undo and Redo take: in sketch mode the
    // sketch's own history stands for the document's.
    if (record->undo) {
        UndoList* shown = win_WindowServices().DocumentUndoList(record->undo.get());
        shown->SetMenuText(0);
        shown->SetRedoMenuText(0);
    }

    if (full != 0) {
        win_FocusDrawingWindow(record);
        s.RefreshExplorerTree();
        if (s.TrackballExists())
            s.TrackballDraw(1);
        // The three switches are neighbouring menu items: which 0, 1 and 2 mark items 14, 15 and
        // 16.
        for (int which = 0; which < 3; ++which)
            s.CheckMenuItem(kRenderMenu, static_cast<int16_t>(kSunItem + which), s.RenderRecordOn(which));
    }

    if (notCurrent) {
        // The update opened with 1 is closed with 2 at the end of this block, so no early return
        // may be put between them.
        selection_Port().BeginEndUpdate(1);
        s.ResetCursorState();
        // The flag is program-wide, and a box worked out for the previous model does not hold for
        // this one.
        globals->ModelBoxValid = 0;
        s.DataEntryBarDraw();
        win_DrawStatusArea();
        s.RefreshCoordinates();
        s.RefreshStatusText();
        s.ClearTracking();
        // The View menu's marks; the scroll bars follow at the window's next
        // redraw, so that the switch itself reads no model data.
        view_MarkViewMenu();
        cp_UpdateMenu(nullptr);
        win_RebuildDocumentMenus();
        s.EnableMenuItem(WIN_FILE_MENU, WIN_FILE_SAVE, record->changed != 0);
        selection_Port().BeginEndUpdate(2);
    }
}

// Copies the program-wide state into the record it is given, without checking whose state that is.
// The record should therefore be the current window's; another one would receive the wrong view
// and changed mark.
void win_StoreDocumentState(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    if (globals == nullptr || globals->CurDrawWindow == -1) {
        status_Port().ui_ShowStatus(1, 0, Text(WIN_STR_NO_WINDOW, "No drawing window is open.").c_str());
        return;
    }
    if (!record->IsDrawingWindow())
        return;
    // The record owns the document's parts and the program-wide pointers name
    // them, so only the view shown and the changed mark can have moved on.
    record->currentView = gWindowView;
    record->changed = globals->DocumentChanged;
}

// Command 1 selects the window in full, 2 stores its state; other commands and unknown ids do
// nothing.
void win_WindowCommand(int16_t id, int16_t command) {
    TableWindowRecord* record = nullptr;
    if (!win_FindWindow(id, &record))
        return;
    if (command == 1)
        win_SelectWindow(record, 1);
    else if (command == 2)
        win_StoreDocumentState(record);
}

// The mark lives in the record and in globals, and both are set together. The title is built from
// the record, so it is updated only after that. A change counts towards the autosave; clearing the
// mark starts the count again.
void win_SetDocumentChanged(uint8_t changed) {
    TableWindowRecord* record = nullptr;
    if (!win_GetCurrentWindow(&record))
        return;
    WindowServices& s = win_WindowServices();
    record->changed = changed;
    globals->DocumentChanged = changed;
    s.EnableMenuItem(WIN_FILE_MENU, WIN_FILE_SAVE, changed != 0);
    win_UpdateTitle(globals->CurDrawWindow);
    if (changed != 0)
        s.CountAutosaveCommand();
    else
        s.ResetAutosave();
}

// True only when the state really flipped. A repeated call with the same value answers false and
// leaves the title alone.
bool win_SetDocumentOutOfDate(bool outOfDate) {
    TableWindowRecord* record = nullptr;
    if (!win_GetCurrentWindow(&record) || !record->IsDrawingWindow() || (record->outOfDate != 0) == outOfDate)
        return false;
    record->outOfDate = outOfDate ? 1 : 0;
    win_UpdateTitle(record->Id());
    return true;
}

// Builds a title such as "Untitled 1*--Front [Read-Only]", where the star marks unsaved changes. A
// title that is too long is cut at the end, so the bracketed notes are lost first.
std::string win_WindowTitle(const TableWindowRecord& record) {
    std::string name;
    bool readOnly = false;
    if (record.document) {
        name = record.document->spec.name;
        readOnly = record.document->spec.openedReadOnly != 0;
    }
    const ViewClass* view = ShownView(record);
    std::string title = name + (record.changed != 0 ? "*" : "") + "--" +
                        (view != nullptr ? view->GetViewName() : "") +
                        (readOnly ? Text(WIN_STR_READ_ONLY, " [Read-Only]") : std::string()) +
                        (record.outOfDate != 0 ? Text(WIN_STR_OUT_OF_DATE, " [Regenerate]") : std::string());
    if (title.size() > WIN_TITLE_MAX)
        title.resize(WIN_TITLE_MAX);
    return title;
}

void win_UpdateTitle(int16_t id) {
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(id, &record) && record->IsDrawingWindow())
        win_System().SetTitle(id, win_WindowTitle(*record));
}

void win_FocusDrawingWindow(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    WindowServices& s = win_WindowServices();
    win_ActivateWindow(record->Id(), 2);
    win_System().EnableScrollBars(record->Id(), true);
    s.RefreshCoordinates();
    win_RefreshExplorerTree();
    if (record->IsDrawingWindow())
        selection_Port().SelectMask_Show(15);
}

// Takes only activation and scroll bars away. The window's document stays current until
// win_SelectWindow or win_NewDocument binds another.
void win_UnfocusDrawingWindow(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    win_ActivateWindow(record->Id(), 0);
    win_System().EnableScrollBars(record->Id(), false);
}

// A drawing window leaves the table here but its record is not freed; win_CloseDrawingWindow
// closes the document before this call and deletes the record after it. Flyouts, palettes and
// popups are only hidden and keep their records. Window kinds outside both groups only get the
// closing mark.
void win_CloseWindow(TableWindowRecord* record) {
    if (record == nullptr)
        return;
    WindowServices& s = win_WindowServices();
    record->closing = 1;
    if (record->IsDrawingWindow()) {
        selection_Port().BeginEndUpdate(1);
        s.LeaveSketchMode();
        selection_Port().ResetPickResult();
        // The feature tree names entities of the model that goes with the window.
        designexplorer_Port().UpdateTree(2);
        const int16_t id = record->Id();
        // Removed first, so that win_AfterDrawingWindowClosed looks for a successor among the
        // remaining windows.
        win_RemoveWindow(id);
        win_AfterDrawingWindowClosed(id);
        win_RebuildDocumentMenus();
        // A current id of -1 says that no drawing window took over. While the program quits, this
        // reset for an empty program is skipped.
        if (globals != nullptr && globals->CurDrawWindow == -1 && !s.Quit()) {
            s.SetMainMenuBarActive(false);
            // It pointed into the record that win_CloseDrawingWindow deletes next.
            globals->CurrentPageSetup = nullptr;
            s.ResetKernelIds();
            s.ClearDocumentColors();
        }
        // A shared file was locked by its read-only attribute while open.
        if (record->document && record->document->spec.openedReadOnly == 0 &&
            record->document->spec.untitled == 0)
            FileSpec_SetReadOnly(record->document->spec, false);
        selection_Port().BeginEndUpdate(2);
        return;
    }
    if (record->kind == WIN_KIND_FLYOUT || record->kind == WIN_KIND_PALETTE ||
        record->kind == WIN_KIND_POPUP || record->kind == WIN_KIND_CUSTOM_POPUP ||
        record->kind == WIN_KIND_TRACKBALL) {
        win_ActivateWindow(record->Id(), 4);
        if (record->owner != nullptr)
            record->owner->SetShown(false);
        // Slot 0 means that the window belongs to no palette slot, so there is no shown mark to
        // clear.
        if (globals != nullptr)
            if (const int16_t slot = globals->FindPaletteSlot(record->Id()); slot != 0)
                globals->ClearPaletteShown(slot);
    }
}

void win_CloseWindowById(int16_t id) {
    TableWindowRecord* record = nullptr;
    if (win_FindWindow(id, &record))
        win_CloseWindow(record);
}

// Answers false when the id names no drawing window or when the document was not closed. In the
// second case the window stays open and is now the current one.
bool win_CloseDrawingWindow(int16_t id) {
    TableWindowRecord* record = nullptr;
    if (!win_FindWindow(id, &record) || !record->IsDrawingWindow())
        return false;
    WindowServices& s = win_WindowServices();
    // DOC_CloseDocument takes no argument and works on the current document, so this window's
    // document must be made current first.
    win_SelectWindow(record, 0);
    if (ModelList != nullptr && ModelList->GetHead() != nullptr)
        s.CheckLinks();
    // Sketch mode and definition editing end while their entities still exist:
    // closing the document frees the model they point into.
    s.LeaveSketchMode();
    if (DOC_CloseDocument() == 0) {
        record->closing = 0;
        return false;
    }
    selection_Port().SelectMask_Show(15);
    win_CloseWindow(record);
    // Comes last because win_CloseWindow still reads the record's document after taking the window
    // out of the table.
    delete record;
    return true;
}

void win_CloseAllDrawingWindows() {
    WindowServices& s = win_WindowServices();
    // Set before the first close, since win_CloseWindow asks it. If one document refuses to close,
    // the mark is taken back; windows closed up to then stay closed.
    s.SetQuit(true);
    s.LeaveCurrentTool();
    // Each close changes gWindows and can make another window current, so the search starts again
    // from the first record every time.
    for (;;) {
        int16_t id = -1;
        for (int16_t i = 0; i < gWindows.count && id == -1; ++i)
            if (gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow())
                id = gWindows.records[static_cast<std::size_t>(i)]->Id();
        if (id == -1)
            return;
        if (!win_CloseDrawingWindow(id)) {
            s.SetQuit(false);
            return;
        }
    }
}

// Makes the first remaining drawing window current and answers true. When none is left, it unbinds
// the document, hides the bars and palettes, parks the tool and answers false.
bool win_AfterDrawingWindowClosed(int16_t closedId) {
    WindowServices& s = win_WindowServices();
    for (int16_t i = 0; i < gWindows.count; ++i) {
        TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (!record->IsDrawingWindow() || record->Id() == closedId)
            continue;
        win_ActivateWindow(record->Id(), 0);
        // CurDrawWindow still names the closed window here, so win_SelectWindow sees a different
        // one and runs the whole switch.
        win_SelectWindow(record, 1);
        designexplorer_Port().RefreshLayers(0);
        s.RefreshEquations();
        win_RefreshExplorerTree();
        return true;
    }
    selection_Port().DeselectAll(false);
    editobject_Port().Refresh(0);
    s.ManagePopups(7);
    s.ShowDocumentDialogs(false);
    if (globals != nullptr) {
        // From here on -1 tells the other functions that there is no document to select or store.
        globals->CurDrawWindow = -1;
        globals->ActiveDrawingView = nullptr;
    }
    // These pointers lead into the closed window's record, which its caller deletes soon after, so
    // each one is cleared.
    DOC_BindDocument(nullptr);
    view_SetViews(nullptr, nullptr);
    ViewList = nullptr;
    CalculationList = nullptr;
    ActivePlane = nullptr;
    view_ClearSavedDrawingView();
    // The menu texts are reset through the history, so this must happen before the current history
    // is set to null.
    if (UndoList* history = undo_GetCurrent()) {
        history->SetMenuText(1);
        history->SetRedoMenuText(1);
        undo_SetCurrent(nullptr);
    }
    if (globals != nullptr) {
        win_ActivateWindow(globals->GetPaletteId(kExplorerSlot), 4);
        win_ActivateWindow(globals->GetPaletteId(kTrackballSlot), 4);
    }
    win_ActivateWindow(gStatusWindow, 4);
    win_ActivateWindow(gEditBarWindow, 4);
    s.EditBarReset();
    s.LeaveCurrentTool();
    s.RebuildFontMenus();
    if (globals != nullptr) {
        // Taking the magnitude first keeps a parked tool parked: both 12 and -12 give -12.
        // win_CreateDrawingWindow turns the sign back.
        globals->CurrentTool = static_cast<int16_t>(-std::abs(globals->CurrentTool));
        globals->CurrentSubTool = static_cast<int16_t>(-std::abs(globals->CurrentSubTool));
        globals->DocumentChanged = 0;
    }
    return false;
}

// The bar takes the lowest 42 units of the frame at full width: a frame 800 high puts it from 758
// to 800. If the frame or the window cannot be had, gEditBarWindow keeps its value.
void win_CreateEditBarWindow() {
    WinScreenRect frame;
    if (!win_System().GetFrameRect(&frame))
        return;
    const int16_t width = static_cast<int16_t>(frame.right - frame.left);
    const int16_t height = static_cast<int16_t>(frame.bottom - frame.top);
    int16_t id = -1;
    if (win_CreateWindow(0, static_cast<int16_t>(height - 42), width, height, WIN_KIND_EDITBAR, nullptr,
                         &id) == 0)
        return;
    gEditBarWindow = id;
    win_ActivateWindow(id, 2);
    win_System().SetBackground(id, Color8(192, 192, 192));
}

// A hidden explorer is left alone, which spares rebuilding a tree that nobody sees.
void win_RefreshExplorerTree() {
    if (globals != nullptr && globals->IsPaletteShown(kExplorerSlot))
        win_WindowServices().RefreshExplorerTree();
}

void win_RebuildDocumentMenus() {
    view_BuildViewMenu();
    win_WindowServices().RebuildFontMenus();
}
