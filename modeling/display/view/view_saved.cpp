// Choosing and deleting views, the drawing-view context, and the views section
// of the native document.
#include "modeling/display/view/view_saved.h"

#include <algorithm>
#include <cmath>

#include <cstring>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/view/view_text.h"
#include "modeling/ports/message_port.h"

namespace {

// The drawing view suspended by operation 3, by entity id: a drawing view
// deleted meanwhile is simply not found again.
int32_t g_savedDrawingView = 0;

// How many characters of a name the selection by name compares.
constexpr int kNameCompareLength = 200;

// The largest view count a views section may give.
constexpr int16_t kMaxViews = 10000;

// The drawing modes a window's view record carries: wireframe to hidden with
// dimmed lines (the analysis and zebra passes and the photorender modes are
// no window's mode of its own).
constexpr int kFirstRecordedMode = 1;
constexpr int kLastRecordedMode = 8;

bool RecordedMode(int mode) {
    return mode >= kFirstRecordedMode && mode <= kLastRecordedMode;
}

// The window's view takes the render mode the window shows, with its copy, so
// that the document keeps it; a mode a record cannot carry leaves the view's
// record as it was.
void RecordRenderMode(ViewClass& view) {
    const int mode = view_Host().StaticMode();
    if (!RecordedMode(mode))
        return;
    ViewData& d = view.Data();
    d.displayMode = static_cast<int16_t>(mode);
    d.displayModeCopy = d.displayMode;
}

// A window record read from a document that carries a render mode (the mode
// and its copy agree) shows the window in that mode again.
void TakeRenderMode(const ViewData& record) {
    if (record.displayMode != record.displayModeCopy || !RecordedMode(record.displayMode))
        return;
    if (gWindowView != nullptr) {
        gWindowView->Data().displayMode = record.displayMode;
        gWindowView->Data().displayModeCopy = record.displayModeCopy;
    }
    view_Host().SetStaticMode(record.displayMode);
}

void AlignPlaneToView() {
    if (ActivePlane != nullptr)
        ActivePlane->UpdateDisplayAxes();
}

}  // namespace

// ---- choosing views -----------------------------------------------------------------------

void view_SelectViewByCode(int16_t code) {
    if (code < 0) {
        // The n-th named view itself, not the first view that shares its name.
        view_ApplyViewObject(view_NamedViewAt(-code), VIEW_APPLY_NAME);
    } else if (code >= 3 && code <= 15) {
        view_ApplyView(VIEW_APPLY_SUBTYPE, static_cast<uint8_t>(code - 2), "");
    }
    if (gWindowView != nullptr)
        gWindowView->DoCommand(VIEW_CMD_REDRAW_STATIC);
    entlist_SetExtentsStale(1);
    view_UpdateScrollBars();
    view_Host().RefreshViewPalette();
}

int16_t view_SelectViewByName(const char* name, int16_t redraw) {
    if (name == nullptr || ViewList == nullptr)
        return 0;
    ViewClass* found = nullptr;
    for (EntListElement* e = ViewList->GetHead(); e != nullptr && found == nullptr; e = e->Next())
        if (ViewClass* view = view_LiveViewAt(e);
            view != nullptr && STR_EqualNoCase(view->GetViewName(), name, kNameCompareLength))
            found = view;
    if (found == nullptr)
        return 0;
    view_SetCurrent(found);
    if (redraw != 0) {
        ViewHost& host = view_Host();
        if (gCurView != nullptr)
            gCurView->DoCommand(VIEW_CMD_REDRAW_STATIC);
        host.StoreDocumentState();
        host.UpdateTitle(host.CurrentWindow());
        entlist_SetExtentsStale(1);
        view_UpdateViewMenu();
        host.RefreshViewPalette();
        cp_UpdateMenu(nullptr);
    }
    return 1;
}

void view_DeleteNamedView(int16_t n) {
    ViewClass* view = view_NamedViewAt(n);
    if (view == nullptr || ViewList == nullptr)
        return;
    ViewHost& host = view_Host();
    if (view == gWindowView) {
        message_Port().MessageBox(1, view_Text(VIEW_STR_SHOWN_VIEW_KEPT),
                                  view_Text(VIEW_STR_DELETE_VIEW_TITLE));
        return;
    }
    ViewList->RemoveEntity(view);
    delete view;
    view_BuildViewMenu();
    host.SetDocumentChanged(true);
}

void view_PropertiesOfCurrentView() {
    if (gCurView == nullptr)
        return;
    ViewHost& host = view_Host();
    if (host.RunViewProperties(0, gCurView) != 0)
        host.SetDocumentChanged(true);
}

// ---- the drawing-view context -----------------------------------------------------------

int16_t view_DrawingViewContext(int16_t operation) {
    if (gCurView == nullptr || globals == nullptr)
        return 0;
    ViewHost& host = view_Host();
    EntData* active = globals->ActiveDrawingView;
    if (active == nullptr && operation != VIEW_CONTEXT_MODEL && operation != VIEW_CONTEXT_SUSPEND &&
        operation != VIEW_CONTEXT_RESUME)
        return 0;
    switch (operation) {
        case VIEW_CONTEXT_ENTER: {
            ViewClass* own = host.DrawingViewOwnView(active);
            if (own == nullptr)
                return 0;
            ViewClass* window = gCurView->Data().drawingViewFlag != 1 ? gCurView : gWindowView;
            view_SetViews(window, own);
            if (ActivePlane != nullptr)
                ActivePlane->SetDisplayToScreen();
            break;
        }
        case VIEW_CONTEXT_MODEL:
            view_SetViews(gWindowView, gWindowView);
            AlignPlaneToView();
            break;
        case VIEW_CONTEXT_SUSPEND:
            g_savedDrawingView = active != nullptr ? active->GetId() : 0;
            globals->ActiveDrawingView = nullptr;
            view_SetViews(gWindowView, gWindowView);
            break;
        case VIEW_CONTEXT_RESUME:
            if (g_savedDrawingView != 0) {
                if (EntData* saved = host.FindDrawingView(g_savedDrawingView); saved != nullptr) {
                    if (ViewClass* own = host.DrawingViewOwnView(saved); own != nullptr) {
                        globals->ActiveDrawingView = saved;
                        view_SetViews(gWindowView, own);
                    }
                }
            }
            break;
        case VIEW_CONTEXT_DEACTIVATE:
            host.DeactivateDrawingView(active);
            globals->ActiveDrawingView = nullptr;
            view_SetViews(gWindowView, gWindowView);
            AlignPlaneToView();
            break;
        default:
            break;
    }
    if (globals->ActiveDrawingView != nullptr && gWindowView != nullptr)
        gWindowView->DoCommand(VIEW_CMD_REDRAW);
    return 1;
}

void view_ClearSavedDrawingView() {
    g_savedDrawingView = 0;
}

int32_t view_SavedDrawingViewId() {
    return g_savedDrawingView;
}

// ---- counting and names -------------------------------------------------------------------

int16_t view_CountNamedViews() {
    int16_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next())
        if (const ViewClass* v = view_LiveViewAt(e); v != nullptr && v->Flags().subType == VIEW_SUBTYPE_NAMED)
            ++n;
    return n;
}

int16_t view_NameIsFree(const char* name) {
    if (name == nullptr)
        return 1;
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next()) {
        const auto* view = dynamic_cast<const ViewClass*>(e->GetEntity());
        if (view != nullptr && view->Flags().deleteState == ENT_LIVE &&
            std::strcmp(view->GetViewName(), name) == 0)
            return 0;
    }
    return 1;
}

// ---- the views section --------------------------------------------------------------------

bool view_WriteViews(FILE* stream, signed char mode, int generation) {
    if (stream == nullptr)
        return false;
    FIO_WriteShort(stream, mode, static_cast<int16_t>(view_CountNamedViews() + 1));
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next())
        if (ViewClass* v = view_LiveViewAt(e); v != nullptr && v->Flags().subType == VIEW_SUBTYPE_NAMED)
            if (v->Write(stream, mode, generation) == 0)
                return false;
    if (gWindowView != nullptr) {
        RecordRenderMode(*gWindowView);
        return gWindowView->Write(stream, mode, generation) != 0 && !FIO_Failed(stream);
    }
    // Without a window the section still ends with a view record; the stand-in
    // takes no id from the counter, so that saving twice gives the same bytes.
    const int32_t next = ent_GetNextEntityId();
    ViewClass standIn;
    ent_SetNextEntityId(next);
    standIn.Flags().entityId = 0;
    return standIn.Write(stream, mode, generation) != 0 && !FIO_Failed(stream);
}

ViewSectionRead::ViewSectionRead() = default;
ViewSectionRead::~ViewSectionRead() = default;
ViewSectionRead::ViewSectionRead(ViewSectionRead&&) noexcept = default;
ViewSectionRead& ViewSectionRead::operator=(ViewSectionRead&&) noexcept = default;

namespace {

// Reads one view record: the view, or null for a record refused by its
// version or name (stepped over). False when the record is damaged.
bool ReadViewRecord(FILE* stream, signed char mode, std::unique_ptr<ViewClass>* out) {
    const int32_t next = ent_GetNextEntityId();
    std::unique_ptr<ViewClass> view(new (std::nothrow) ViewClass());
    if (!view)
        return false;
    ent_SetNextEntityId(next);  // the record brings its own id
    const int result = view->Read(stream, mode);
    if (result == ENT_READ_OK)
        *out = std::move(view);
    else
        out->reset();
    return result == ENT_READ_OK || (result == ENT_READ_DECLINED && !FIO_Failed(stream));
}

}  // namespace

int16_t view_ParseViews(FILE* stream, signed char mode, ViewSectionRead* out) {
    if (mode == FIO_MODE_PLAIN)
        return VIEW_READ_REFUSED;
    if (stream == nullptr || out == nullptr)
        return VIEW_READ_FAILED;
    const int16_t count = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream)) {
        out->error = "View list: the section ends early";
        return VIEW_READ_FAILED;
    }
    if (count < 0 || count > kMaxViews) {
        out->error = "View list: the number of views is out of range";
        return VIEW_READ_FAILED;
    }
    for (int16_t i = 0; i < count; ++i) {
        std::unique_ptr<ViewClass> view;
        if (!ReadViewRecord(stream, mode, &view)) {
            out->error = "View list: a view record is damaged";
            return VIEW_READ_FAILED;
        }
        if (i == count - 1)
            out->window = std::move(view);
        else if (view)
            out->named.push_back(std::move(view));
    }
    return VIEW_READ_OK;
}

void view_CommitViews(ViewSectionRead& read, int16_t apply) {
    for (std::unique_ptr<ViewClass>& view : read.named) {
        // A named view whose name the list already has (a standard view, or a
        // named view read earlier) is dropped.
        if (ViewList == nullptr || view_NameIsFree(view->GetViewName()) == 0)
            continue;
        // Every record before the window's is a live named view (the writer
        // writes no other): state fields out of range are brought back, so the
        // view is listed, selected and written again like any other, rather
        // than kept unseen for one save and lost on the next.
        FlagData& flags = view->Flags();
        flags.subType = VIEW_SUBTYPE_NAMED;
        flags.deleteState = ENT_LIVE;
        if (flags.shown == 0)
            flags.shown = 1;
        if (gWindowView != nullptr) {
            const ViewData& w = gWindowView->Data();
            view->SetScreenExtents(w.sMinX, w.sMinY, w.sMaxX, w.sMaxY);
        }
        if (ViewList->Append(view.get()))
            view.release();
    }
    read.named.clear();
    if (apply != 0 && read.window) {
        const ViewClass& record = *read.window;
        view_SelectViewByName(record.GetViewName(), 0);
        if (gWindowView != nullptr) {
            const ViewData& d = record.Data();
            gWindowView->SetViewWindow(d.viewMin.x, d.viewMin.y, d.viewMin.z, d.viewMax.x, d.viewMax.y,
                                       d.viewMax.z);
            // The record is the window as it was saved: its old-view ring and
            // requested depth come back as stored (whether or not its window
            // could be shown), so that a document saved after opening holds
            // what it was opened with, round after round.
            ViewData& shown = gWindowView->Data();
            // A window saved with the screen's shape is fitted to the corners
            // it already has: it keeps them (and its scales) as stored, since a
            // refit moves them by a rounding step on every save and reopen.
            const double size =
                std::max(std::fabs(d.viewMax.x - d.viewMin.x), std::fabs(d.viewMax.y - d.viewMin.y));
            const auto near = [size](double a, double b) { return std::fabs(a - b) <= 1e-9 * size; };
            const auto nearScale = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); };
            if (near(shown.viewMin.x, d.viewMin.x) && near(shown.viewMax.x, d.viewMax.x) &&
                near(shown.viewMin.y, d.viewMin.y) && near(shown.viewMax.y, d.viewMax.y) &&
                nearScale(d.xScale, shown.xScale) && nearScale(d.yScale, shown.yScale)) {
                shown.viewMin.x = d.viewMin.x;
                shown.viewMax.x = d.viewMax.x;
                shown.viewMin.y = d.viewMin.y;
                shown.viewMax.y = d.viewMax.y;
                shown.xScale = d.xScale;
                shown.yScale = d.yScale;
            }
            shown.ring = d.ring;
            shown.ringIndex = d.ringIndex;
            shown.requestedDepthLow = d.requestedDepthLow;
            shown.requestedDepthHigh = d.requestedDepthHigh;
        }
        TakeRenderMode(record.Data());
    }
    read.window.reset();
}

int16_t view_ReadViews(FILE* stream, signed char mode, int16_t apply) {
    ViewSectionRead read;
    const int16_t result = view_ParseViews(stream, mode, &read);
    if (result == VIEW_READ_OK)
        view_CommitViews(read, apply);
    else if (result == VIEW_READ_FAILED)
        view_BuildViewMenu();
    return result;
}
