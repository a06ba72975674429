// The table's window record: its construction, the release of a drawing
// window's document, and the window events the window procedures hand it.
#include "modeling/display/window/window_record.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_geometry.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winmsgrec.h"
#include "modeling/windows/wintable.h"

kelList* CalculationList = nullptr;

TableWindowRecord::TableWindowRecord() {
    // The window's environment map starts as the render options' one; only
    // without them is the default picture loaded (loading it first would be
    // thrown away at once, for every palette and bar as well).
    if (gRenderOptions != nullptr) {
        analysis = AnalysisDisplay();
        envmap_Assign(&analysis.envMap, gRenderOptions->envMap);
    } else {
        analysis_Init(&analysis);
    }
    // A new document follows the printer until the user sets a sheet size (the
    // printer is asked when the sheet is first read).
    pageSetup.FollowPrinter();
}

TableWindowRecord::~TableWindowRecord() {
    // A window that outlives its record (a bar destroyed with the frame after
    // the table was freed) must not reach it through its extra words.
    if (HWND window = win_TableWindow(index); window != nullptr && win_GetWindowRecord(window) == this)
        win_SetWindowRecord(window, nullptr);
    // Whatever program-wide pointer names a part of this document is cleared
    // before the part goes (at exit the last current window is deleted too).
    if (undo && undo_GetCurrent() == undo.get())
        undo_SetCurrent(nullptr);
    if (calculations && CalculationList == calculations.get())
        CalculationList = nullptr;
    const bool viewsCurrent = views && ViewList == views.get();
    if (viewsCurrent) {
        view_SetViews(nullptr, nullptr);
        ViewList = nullptr;
    }
    if (workPlane && ActivePlane == workPlane.get())
        ActivePlane = nullptr;
    if (document && DOC_CurrentDocument() == document.get())
        DOC_BindDocument(nullptr);
    if (globals != nullptr && globals->CurrentPageSetup == &pageSetup)
        globals->CurrentPageSetup = nullptr;

    // The history goes first: its commands name entities of the model. While
    // the entities go, the model and layer pointers name this document, so
    // that code their destructors run sees the lists they belong to.
    undo.reset();
    calculations.reset();
    if (document) {
        DocGlobalsScope scope(document->model.get(), document->layers.get());
        EntListClass* keptViews = ViewList;
        ViewList = views.get();
        views.reset();
        document->model.reset();
        document->layers.reset();
        ViewList = keptViews;
    }
    views.reset();
    document.reset();
    workPlane.reset();
    analysis_Destroy(&analysis);
}

bool TableWindowRecord::IsPalette() const {
    return kind == WIN_KIND_FLYOUT || kind == WIN_KIND_PALETTE || kind == WIN_KIND_POPUP ||
           kind == WIN_KIND_CUSTOM_POPUP;
}

void TableWindowRecord::Activate(int16_t refresh) {
    if (IsDrawingWindow())
        win_SelectWindow(this, refresh);
}

void TableWindowRecord::Close() {
    if (!IsDrawingWindow())
        win_CloseWindow(this);
}

void TableWindowRecord::Command() {
    win_WindowMenuCommand(this);
}

void TableWindowRecord::DoubleClick(int16_t flag, int16_t x, int16_t y) {
    win_WindowClicked(this, flag, x, y);
}

void TableWindowRecord::Hover(int32_t x, int32_t y) {
    if (!IsDrawingWindow()) {
        win_PointerOver(this, static_cast<int16_t>(x - left), static_cast<int16_t>(y - top));
        return;
    }
    // A move in a drawing means the pointer left the palette item or bar
    // field whose tooltip shows or waits its delay: nothing in the drawing
    // would take it away, so it goes now. Only a move says so: other
    // messages reach the drawing while the pointer rests on a palette above it.
    if (win_LastMessageWasMove() != 0)
        win_WindowServices().HideToolTip();
}

void TableWindowRecord::Moved() {
    win_WindowMoved(this);
}

void TableWindowRecord::Repaint() {
    win_RedrawWindow(this);
}

void TableWindowRecord::Resized() {
    win_WindowSized(this);
}
