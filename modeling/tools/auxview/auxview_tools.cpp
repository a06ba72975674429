// The drawing-view tools' operations (see auxview_tools.h).
#include "modeling/tools/auxview/auxview_tools.h"

#include <cmath>
#include <memory>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kFrontText = 566;
constexpr uint32_t kNewViewText = 6304;
constexpr double kFrontEyeDistance = 500;
// Stale tests for strictly more than this, so a view whose regenHold is exactly 1.0 counts as
// held, not stale; 1.5 would be stale.
constexpr double kHeld = 1.0;

// A deleted view is never stale, whatever its other flags say. Otherwise either sign is enough: a
// hold above kHeld or a pending needsRegen.
bool Stale(const AuxViewClass& v) {
    return v.Flags().deleteState == 0 && (v.Settings().regenHold > kHeld || v.Flags().needsRegen != 0);
}

}  // namespace

// The view comes back outside the model list, with no parents linked and no undo record; the
// caller owns it. Null when there is no window to measure the corners in.
AuxViewClass* auxview_NewDrawingView(const Pt3D& corner0, const Pt3D& corner1) {
    ViewClass* window = gWindowView;
    if (window == nullptr)
        return nullptr;
    // The frame's size as the window shows it, about the front camera's target.
    Pt3D c[2] = {corner0, corner1};
    window->WorldToViewPoints(2, c);
    // Half sizes, made positive so the corners may be dragged in any order: view x of 10 and 2
    // give hw = 4 and a frame from -4 to 4.
    const double hw = std::abs(c[1].x - c[0].x) / 2, hh = std::abs(c[1].y - c[0].y) / 2;
    ViewClass front;
    front.SetSubType(2);
    // The eye sits on the negative y axis looking along +y with z up, so world x runs to the right
    // in the view.
    front.SetEyeAndTarget(Pt3D(0, -kFrontEyeDistance, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const std::string name = IString_Text(kFrontText, "Front");
    front.SetViewName(name.c_str());
    auto* view = new AuxViewClass(front, corner0, corner1);
    AuxViewSettings& s = view->Settings();
    s.frameMinX = -hw, s.frameMaxX = hw, s.frameMinY = -hh, s.frameMaxY = hh;
    s.sheetNormal = window->Data().normal;
    s.active = 0;
    s.hiddenLineOption = 1;
    s.shadeMode = 7;
    s.hiddenLineMode = 0;
    s.edgePens = {255, 255, 0, 0, 0};
    view->SetSubType(AUXVIEW_MODEL);
    view->SetName(name.c_str());
    view->SyncCamera();
    return view;
}

// Any active view is deactivated first, even if creation then fails. Until Append succeeds the
// unique_ptr still owns the view and deletes it on the early return.
AuxViewClass* auxview_CreateDrawingView(const Pt3D& corner0, const Pt3D& corner1) {
    auxview_Activate(nullptr);
    std::unique_ptr<AuxViewClass> made(auxview_NewDrawingView(corner0, corner1));
    if (made == nullptr || ModelList == nullptr || !ModelList->Append(made.get()))
        return nullptr;
    AuxViewClass* view = made.release();
    // What the sheet shows is the whole model: its solids and surfaces become the parents.
    for (EntListElement* el = ModelList->GetHead(); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        // Entities owned by a view are drawing content, not model, so they must not become
        // parents.
        if (e != nullptr && e->Flags().deleteState == 0 && e->Flags().ownerViewId == 0 &&
            (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF))
            link_Add(e, view, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    }
    // The parents have to be linked before this update. If it returns 0 the view keeps its
    // unfitted frame but still stays in the model and is recorded for undo.
    if (view->Update() != 0) {
        view->Settings().showFrame = 1;
        view->FitFrame(false);
        auxview_Input().SetViewsDrawn();
    }
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(kNewViewText).c_str(), 1);
    view->Undo(UNDO_REMOVE, 0);
    if (history != nullptr)
        history->CloseList();
    auxview_Input().RedrawWindow();
    return view;
}

// Uses the same test as auxview_RegenerateStale, so the count matches what that pass would start
// with.
int auxview_CountStale() {
    int n = 0;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        const AuxViewClass* v = auxview_Of(el->GetEntity());
        if (v != nullptr && Stale(*v))
            ++n;
    }
    return n;
}

int auxview_RegenerateStale() {
    int n = 0;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        AuxViewClass* v = auxview_Of(el->GetEntity());
        if (v == nullptr || !Stale(*v))
            continue;
        // The hold is lifted for the update and then set to kHeld: a regenHold of 2 goes to 0,
        // then 1, and no longer reads as stale.
        v->Settings().regenHold = 0;
        v->Update();
        v->Settings().regenHold = kHeld;
        kelList dependents;
        v->CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &dependents);
        for (int32_t i = 0; i < dependents.GetCount(); ++i) {
            auto* d = static_cast<EntData*>(dependents.GetAt(i));
            // Checked after the view's own update, so flags raised by it are seen. Dependents are
            // not added to n here.
            if (d->Flags().needsRegen != 0)
                d->Update();
        }
        ++n;
    }
    if (n > 0)
        auxview_Input().RedrawWindow();
    return n;
}
