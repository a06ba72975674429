// The views' answers to the layers below them (see view_services.h).
#include "modeling/display/view/view_services.h"

#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"

void view_CurrentWorldToView(Pt3D* points, int count) {
    if (gCurView != nullptr)
        gCurView->WorldToViewPoints(count, points);
}

Matrix3D view_CurrentMatrix() {
    return gCurView != nullptr ? gCurView->Data().matrix : Matrix3D();
}

int view_CurrentSubType() {
    return gCurView != nullptr ? gCurView->IsSubType() : 0;
}

// ViewToScreen fills 16-bit coordinates, so the call goes through two zeroed locals that are then
// widened into the caller's 32-bit values.
void view_CurrentViewToScreen(const Pt3D& view, int32_t* x, int32_t* y) {
    int16_t sx = 0;
    int16_t sy = 0;
    if (gCurView != nullptr)
        gCurView->ViewToScreen(view.x, view.y, view.z, &sx, &sy);
    *x = sx;
    *y = sy;
}

Pt3D view_CurrentNormal() {
    return gCurView != nullptr ? gCurView->Data().normal : Pt3D(0, 0, 1);
}

double view_CurrentWidth() {
    return gCurView != nullptr ? gCurView->Data().viewMax.x - gCurView->Data().viewMin.x : 0.0;
}

EntRect view_CurrentScreenRect() {
    return gCurView != nullptr ? gCurView->ScreenRect() : EntRect();
}

// Answers 0 and switches nothing when the entity has no owner, no view is current, the current
// view's drawingViewFlag is 1, or the host finds no drawing view or no own view for it. A caller
// can hand the result straight to view_RestoreViewToken, which ignores 0.
EntViewToken view_SelectViewForEntity(const EntData& entity) {
    const int32_t owner = entity.Flags().ownerViewId;
    if (owner == 0 || gCurView == nullptr || gCurView->Data().drawingViewFlag == 1)
        return 0;
    ViewHost& host = view_Host();
    EntData* drawingView = host.FindDrawingView(owner);
    ViewClass* own = drawingView != nullptr ? host.DrawingViewOwnView(drawingView) : nullptr;
    if (own == nullptr)
        return 0;
    // The token is the address of the current view, taken before the switch. That view must still
    // exist when the token is restored.
    const auto token = reinterpret_cast<EntViewToken>(gCurView);
    view_SetViews(gWindowView, own);
    return token;
}

void view_RestoreViewToken(EntViewToken token) {
    if (token != 0)
        view_SetViews(gWindowView, reinterpret_cast<ViewClass*>(token));
}

// Asks gWindowView rather than gCurView, so the camera of an active drawing view is not what is
// reported. On false both outputs stay untouched.
bool view_CurrentViewKind(EntData** view, int32_t* kind) {
    if (gWindowView == nullptr)
        return false;
    *view = gWindowView;
    *kind = gWindowView->IsSubType();
    return true;
}

// The kind is passed on as one byte, so values outside 0 to 255 are ignored; 256 would otherwise
// be cut to kind 0.
void view_ApplyViewKind(int32_t kind) {
    if (kind < 0 || kind > 255)
        return;
    view_ApplyView(VIEW_APPLY_SUBTYPE, static_cast<uint8_t>(kind), "");
    ViewHost& host = view_Host();
    host.RefreshViewPalette();
    entlist_SetExtentsStale(1);
    host.RepaintTrackball();
}

void view_RedrawCurrentView() {
    if (gCurView == nullptr)
        return;
    // While a drawing view is active the current view is its camera, which shows only
    // the view's frame; the window is redrawn through its own view, sheet and views.
    ViewClass* view =
        gCurView->Data().drawingViewFlag != 0 && gWindowView != nullptr ? gWindowView : gCurView;
    ViewHost& host = view_Host();
    host.Redraw(*view, host.StaticMode());
}
