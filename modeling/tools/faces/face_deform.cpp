// The Deform tool (see facetools.h): a face of a solid pushed into a bump
// about its middle, towards a handle point that can then be dragged, or
// along curves. The body comes from the deform operation of the solid's
// rebuild; the tool makes, links and keeps the feature.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace facetool;

namespace {

// Lets the user pick a face and replaces its solid or surface by a deformed one. soltool_RunDeform
// repeats the chosen method; each method collects its picks, clears the selection and calls
// soltool_MakeDeform, which links the inputs, builds, and records an undo command only after the
// build succeeded. The handle method then goes on to soltool_DragDeformHandle, where every drop
// rebuilds the feature. Input callbacks get no context argument, so the picked face and the
// dragged handle reach them through g_trackParent, g_trackFace and g_drag, which are set just
// before the input and reset after it. The strength typed in the bar is kept in
// soltool_FaceToolValues, where the next feature reads it.
constexpr double kRayTolerance = 0.001;
// The deform values the build reads beside the method and the strength.
constexpr double kSpread = 2.0;
// Goes into S3 of a solid and into Param[5] of a surface.
constexpr int16_t kResolution = 20;
// How far back along the view a ray onto the face starts.
constexpr double kRayBack = 1.0e4;

// The parent and face the handle-point input casts its rays at.
EntData* g_trackParent = nullptr;
// Meaningful only while g_trackParent is set: DeformByPoint resets the parent after the input and
// leaves this value behind.
int32_t g_trackFace = 0;

// The picked face of a solid: solids only, one face.
bool PickFace(uint32_t prompt, EntData** parent, int32_t* face) {
    // True needs both a solid and a face id above 0. The outputs are written before that check, so
    // a caller may use them only after a true answer.
    PickRequest request = SolidRequest(kFaces, 1, false);
    request.keepAndCollect = 0;
    if (!Pick(request, prompt))
        return false;
    *parent = PickedSolid();
    *face = FirstPickedId();
    return *parent != nullptr && *face > 0;
}

// The point of the face under the cursor along the viewing direction.
bool OnFace(const Pt3D& at, Pt3D* hit) {
    // Without a parent or a current view there is nothing to cast at; DeformByPoint switches the
    // test off by setting the parent back to null.
    if (g_trackParent == nullptr || gCurView == nullptr)
        return false;
    Pt3D direction = gCurView->Data().normal;
    if (!direction.Normalize())
        return false;
    Pt3D points[2];
    Pt3D normal;
    double u = 0.0, v = 0.0;
    // A local copy is passed by address, so the call cannot overwrite the face id that later rays
    // still need.
    int32_t id = g_trackFace;
    // The ray starts well behind the cursor point, so that a face lying nearer to the start than
    // that point is met too: for a point at the origin and direction (0,0,1) it starts at
    // (0,0,-10000).
    if (GEI_RayPick(g_trackParent, 3, direction, at - direction * kRayBack, kRayTolerance, points, &normal,
                    &u, &v, &id) == 0)
        return false;
    *hit = points[0];
    return true;
}

// The handle-point input: the first point lands on the picked face, and a
// rubber band follows from it.
int16_t TrackDeformPoint(InputEvent* record, Pt3D, int16_t phase) {
    if (record == nullptr || record->Pts == nullptr)
        return 1;
    // One point in the record means that this is the first click; the second point, the handle's
    // place, is taken as it comes.
    if (record->NumPts == 1 && (phase == INPUT_PHASE_CLICK || phase == INPUT_PHASE_PRESS)) {
        Pt3D hit;
        if (OnFace(record->Pts[0], &hit)) {
            // The record and the tracker both get the point on the face, so that the band starts
            // where the deform will. On a miss the clicked point stays, and soltool_MakeDeform
            // still looks for the closest point of the parent.
            record->Pts[0] = hit;
            input_Services().SetTrackedPoints(record->Pts, 1);
        }
        drawtool_Status(1, FACETOOL_TEXT_DEFORM_TRACK);
    }
    return 1;
}

// Fills a new feature that the caller owns until it is appended to ModelList. D1 is the strength,
// which soltool_DeformBarHandler later rewrites, D2 and D3 take the same spread, and D4 and D5
// hold the place on the face. A value added here needs its counterpart in NewDeformSurface.
SolidClass* NewDeformSolid(int16_t method, int32_t faceId, double u, double v) {
    auto* feature = new SolidClass();
    feature->SetSubType(FACETOOL_SUBTYPE_DEFORM);
    feature->data.S1 = method;
    feature->data.S2 = 0;
    feature->data.S3 = kResolution;
    feature->data.Feature.faceId = faceId;
    feature->data.D1 = soltool_FaceToolValues().deformValue;
    feature->data.D2 = kSpread;
    feature->data.D3 = kSpread;
    feature->data.D4 = u;
    feature->data.D5 = v;
    return feature;
}

// A deform of a kernel surface keeps the same values in the surface's own fields: the
// face id, the method and the fixed flag (0), then the strength, the two stiffness
// values, (u, v) and the refinement.
ASurfClass* NewDeformSurface(int16_t method, int32_t faceId, double u, double v) {
    auto* surface = new ASurfClass();
    surface->SetSubType(ASURF_DEFORM);
    surface->fields.IntParam1 = faceId;
    surface->fields.ShortParam1 = method;
    surface->fields.ShortParam2 = 0;
    // The strength sits in Param[0], the slot that ChangeDeformSurface rewrites.
    surface->fields.Param[0] = soltool_FaceToolValues().deformValue;
    surface->fields.Param[1] = kSpread;
    surface->fields.Param[2] = kSpread;
    surface->fields.Param[3] = u;
    surface->fields.Param[4] = v;
    surface->fields.Param[5] = kResolution;
    return surface;
}

// Links, model list and selection let go of the entity before it is deleted, so that none of them
// is left with a pointer to freed memory. Null is accepted because two of the three methods have
// no handle.
void Forget(EntData* entity) {
    if (entity == nullptr)
        return;
    link_RemoveAll(entity, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(entity);
    selection_Port().ForgetEntity(*entity);
    delete entity;
}

// ---- dragging the handle ----

struct HandleDrag {
    // Borrowed, not owned; null outside a drag, which makes NearHandle answer false.
    EntData* handle = nullptr;
    // Whether the latest press hit the handle; it decides if drag events move the point and if the
    // drag loop goes on.
    bool onHandle = false;
};
HandleDrag g_drag;

// Compares in pixels, so the reach of the handle on the screen is the same at every zoom. The area
// is a square with strict limits: with an aperture of 5, an offset of 4 in both directions hits
// and 5 in one misses.
bool NearHandle(const Pt3D& at) {
    if (g_drag.handle == nullptr || g_drag.handle->NumDefPts() < 1)
        return false;
    int16_t hx = 0, hy = 0, px = 0, py = 0;
    input_ModelToPixel(g_drag.handle->RefPts(0), &hx, &hy);
    input_ModelToPixel(at, &px, &py);
    const int aperture = input_Services().PickAperture();
    return std::abs(hx - px) < aperture && std::abs(hy - py) < aperture;
}

// Needs g_drag.handle to be set, as there is no null check. The callers get here only with
// onHandle true, which NearHandle grants only when a handle exists.
void MoveHandleTo(const Pt3D& at) {
    EntData* handle = g_drag.handle;
    const Pt3D now = handle->RefPts(0);
    const Pt3D d = at - now;
    // A move of at most 0.0001 on all three axes is dropped, which spares the redraw and update
    // while the pointer rests.
    if (std::abs(d.x) <= 0.0001 && std::abs(d.y) <= 0.0001 && std::abs(d.z) <= 0.0001)
        return;
    handle->DrawAs(-2);
    handle->SetPts(0, at.x, at.y, at.z);
    handle->Update();
    handle->DrawAs(2);
}

// Hovering only changes the cursor, a press decides whether the handle is held, and dragging moves
// it. The feature itself is not rebuilt here but after the drop, in soltool_DragDeformHandle.
int16_t HandleFeedback(InputEvent* record, Pt3D point, int16_t phase) {
    switch (phase) {
        case INPUT_PHASE_HOVER:
            win_SetCursorShape(NearHandle(point) ? FACETOOL_HANDLE_CURSOR : input_StoredCursor());
            break;
        case INPUT_PHASE_PRESS:
            if (record != nullptr && record->NumPts == 1) {
                g_drag.onHandle = NearHandle(record->Pts[0]);
                if (g_drag.onHandle) {
                    // The handle's place before the drag, as one command of its own.
                    UndoList* history = undo_GetCurrent();
                    if (history != nullptr &&
                        history->InitList(IString_Text(FACETOOL_TEXT_DEFORM_HANDLE_UNDO).c_str(), 1) != 0) {
                        // Recorded at the press, before MoveHandleTo changes the point, and closed
                        // at once: one press gives one command, however many drag events follow.
                        g_drag.handle->Undo(UNDO_PTS, 0);
                        history->CloseList();
                    }
                }
            }
            break;
        case INPUT_PHASE_DRAG:
            if (g_drag.onHandle)
                MoveHandleTo(point);
            break;
        default:
            break;
    }
    return 1;
}

// The deform surface attached to the edit bar while it is live.
ASurfClass* AttachedDeformSurface() {
    EntData* entity = EditBar_GetEntity(true);
    // Type, live state and subtype are all tested before the cast; a solid feature on the bar
    // gives null and is handled by the other branch of soltool_DeformBarHandler.
    if (entity == nullptr || entity->Type() != ENT_ASURF || entity->Flags().DeleteState() != ENT_LIVE ||
        entity->IsSubType() != ASURF_DEFORM)
        return nullptr;
    return static_cast<ASurfClass*>(entity);
}

// A typed strength of a deform surface as one command, rolled back (strength and body as
// before, no command left) when the surface cannot be built with it.
bool ChangeDeformSurface(ASurfClass& surface, double value) {
    surface.DrawAs(4);
    UndoList* history = undo_GetCurrent();
    const bool open =
        history != nullptr && history->InitList(IString_Text(FACETOOL_TEXT_DEFORM_CHANGE).c_str(), 1) != 0;
    // The old values have to be recorded before Param[0] is overwritten, or AbortOpen would have
    // nothing to bring back.
    if (open)
        surface.Undo(UNDO_MISC_DATA, 0);
    surface.fields.Param[0] = value;
    // Three conditions count as built: Update answered non-zero, a body exists, and the surface is
    // not marked as failed.
    const bool built = surface.Update() != 0 && surface.body && surface.fields.FailureState != ASURF_FAILED;
    if (open) {
        if (built) {
            history->CloseList();
        } else {
            history->AbortOpen();
            // Strength and body have come back together, so no rebuild is due.
            surface.Flags().SetNeedsRegen(0);
        }
    }
    surface.DrawAs(1);
    return built;
}

}  // namespace

// Creates the feature, links it to its inputs, appends it and builds it, in that order; undo is
// touched only once a body exists. Returns null when a step fails, with the new entities removed.
// On success ModelList holds the feature and the parent is hidden behind it.
EntData* soltool_MakeDeform(int16_t method, EntData* parent, const std::vector<EntData*>* curves,
                            int32_t faceId, const Pt3D* points) {
    if (parent == nullptr || ModelList == nullptr)
        return nullptr;
    // A solid gets a deform solid, a kernel surface a deform surface.
    const bool surface = parent->Type() == ENT_ASURF;
    if (parent->Type() != ENT_SOLID && !surface)
        return nullptr;
    // The middle of the face in surface parameters; the middle and curves methods keep these
    // values.
    double u = 0.5, v = 0.5;
    if (method == FACETOOL_DEFORM_HANDLE && points != nullptr) {
        Pt3D closest;
        int32_t face = -1;
        // The first point gives the place of the bump and also the face it lies on, which may
        // differ from the picked one. faceId is replaced only by an id above 0.
        if (GEI_ClosestPoint(parent, points[0], &closest, &u, &v, &face) != 0 && face > 0)
            faceId = face;
    }
    EntData* feature = surface ? static_cast<EntData*>(NewDeformSurface(method, faceId, u, v))
                               : static_cast<EntData*>(NewDeformSolid(method, faceId, u, v));
    // The parent is linked first and with the history state, while handle and curves follow with
    // the normal state. soltool_DragDeformHandle asks for parent number 2 and so relies on the
    // handle coming after the solid.
    link_Add(parent, feature, LINK_SOLID_DEFORM, 0, LINK_STATE_HISTORY);
    if (!ModelList->Append(feature)) {
        Forget(feature);
        return nullptr;
    }
    PointClass* handle = nullptr;
    if (method == FACETOOL_DEFORM_HANDLE && points != nullptr) {
        handle = new PointClass(points[1]);
        handle->Flags().shown = 1;
        if (!ModelList->Append(handle)) {
            // The handle has no links and is in no list yet, so a plain delete is enough, whereas
            // the feature needs Forget.
            delete handle;
            Forget(feature);
            return nullptr;
        }
        handle->Update();
        link_Add(handle, feature, LINK_SOLID_DEFORM, 0, LINK_STATE_NORMAL);
    } else if (method == FACETOOL_DEFORM_CURVES && curves != nullptr) {
        for (EntData* curve : *curves)
            link_Add(curve, feature, LINK_SOLID_DEFORM, 0, LINK_STATE_NORMAL);
    }
    parent->DrawAs(0);
    // Update has to succeed and leave a real body; either one alone does not count as built.
    if (feature->Update() == 0 || !GEI_GetBody(feature).IsBody()) {
        // Nothing of it stays: the feature and the handle it brought go, the
        // parent is drawn again and nothing is recorded.
        Forget(feature);
        Forget(handle);
        parent->DrawAs(1);
        return nullptr;
    }
    UndoList* history = undo_GetCurrent();
    // Opened only now, so a deform that could not be built leaves no empty command behind.
    const bool open =
        history != nullptr && history->InitList(IString_Text(FACETOOL_TEXT_DEFORM_UNDO).c_str(), 1) != 0;
    Ent_CopyAttributes(parent, feature);
    if (open) {
        parent->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        // New entities are recorded as removals: undoing the command takes the feature, and the
        // handle if there is one, out of the model.
        feature->Undo(UNDO_REMOVE, 0);
        if (handle != nullptr)
            handle->Undo(UNDO_REMOVE, 0);
        history->CloseList();
    } else {
        // Without an open command the parent is hidden through its flag directly, or it would be
        // drawn over the result.
        parent->Flags().hiddenState = 1;
    }
    EditBar_AttachSelected(feature);
    feature->DrawAs(1);
    if (handle != nullptr)
        handle->DrawAs(1);
    return feature;
}

// Each round of the loop is one press, drag and release on the handle, followed by a rebuild. A
// press elsewhere, an input without points or leaving the tool ends it. A feature whose second
// parent is not a point is left alone.
void soltool_DragDeformHandle(EntData* feature) {
    if (feature == nullptr)
        return;
    EntData* handle = Solid_Parent(feature, LINK_SOLID_DEFORM, 2);
    if (handle == nullptr || handle->Type() != ENT_POINT)
        return;
    ClearSelection();
    EditBar_AttachSelected(handle);
    drawtool_Status(1, FACETOOL_TEXT_DEFORM_DRAG);
    g_drag.handle = handle;
    while (gLeaveTool == 0) {
        InputEvent record(1, 2);
        record.ShowMarkers = 0;
        record.Feedback = HandleFeedback;
        // Reset before each input, so that a hit from the previous round cannot keep the loop
        // running.
        g_drag.onHandle = false;
        record.input_TrackPoints(INPUT_TRACK_STEP);
        if (gLeaveTool != 0 || record.NumPts < 1 || !g_drag.onHandle)
            break;
        // Dropped (or clicked) on the handle: it goes where the pointer let go,
        // and the deform follows it.
        MoveHandleTo(record.RefPts(record.NumPts - 1));
        handle->DrawAs(1);
        // First the change is passed on from the handle to what depends on it, then the entities
        // marked by that are rebuilt.
        link_Propagate(0, handle);
        link_RegenerateDirty(1);
        drawtool_Status(1, FACETOOL_TEXT_DEFORM_DRAG);
    }
    // Drops the borrowed pointer, so that nothing refers to the handle once the drag is over.
    g_drag = HandleDrag();
    input_ApplyToolCursor();
}

// Stores the typed strength for later deforms in any case. While the entry is live it stops there,
// so the costly rebuild waits for the final call, which goes to the attached surface if there is
// one and otherwise to the attached solid feature.
int16_t soltool_DeformBarHandler(const EditBarTexts& texts, int16_t live) {
    FaceToolValues& values = soltool_FaceToolValues();
    ReadNumber(texts[0], &values.deformValue);
    const double value = values.deformValue;
    if (live != 0)
        return 0;
    if (ASurfClass* surface = AttachedDeformSurface()) {
        // The surface goes back on the bar only after a successful rebuild.
        if (ChangeDeformSurface(*surface, value))
            EditBar_AttachSelected(surface);
        return 0;
    }
    if (Change(FACETOOL_SUBTYPE_DEFORM, live, FACETOOL_TEXT_DEFORM_CHANGE,
               [value](SolidClass& feature) { feature.data.D1 = value; })) {
        if (SolidClass* feature = soltool_AttachedFeature())
            EditBar_AttachSelected(feature);
    }
    return 0;
}

namespace {

void SetupDeformBar() {
    SetupBar({IString_Text(FACETOOL_TEXT_DEFORM_VALUE)}, {EDITBAR_NUMBER},
             {soltool_FaceToolValues().deformValue},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_DeformBarHandler(texts, live);
             });
}

void DeformFace() {
    EntData* parent = nullptr;
    int32_t face = 0;
    if (!PickFace(FACETOOL_TEXT_DEFORM_FACE, &parent, &face)) {
        ClearSelection();
        return;
    }
    // Parent and face id were already copied out of the pick, so the selection can go before the
    // feature is built.
    ClearSelection();
    soltool_MakeDeform(FACETOOL_DEFORM_MIDDLE, parent, nullptr, face, nullptr);
}

void DeformByPoint() {
    EntData* parent = nullptr;
    int32_t face = 0;
    if (!PickFace(FACETOOL_TEXT_DEFORM_POINT_FACE, &parent, &face)) {
        ClearSelection();
        return;
    }
    drawtool_Status(1, FACETOOL_TEXT_DEFORM_POINTS);
    g_trackParent = parent;
    g_trackFace = face;
    InputEvent record(2, 2);
    record.Feedback = TrackDeformPoint;
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // Back to null as soon as the input ends, even when the user left it, because the solid may be
    // gone by the next use.
    g_trackParent = nullptr;
    ClearSelection();
    if (gLeaveTool != 0 || record.NumPts < 2)
        return;
    // The first point marks the spot on the face, the second the place of the handle, in the order
    // soltool_MakeDeform expects.
    const Pt3D points[2] = {record.RefPts(0), record.RefPts(1)};
    if (EntData* feature = soltool_MakeDeform(FACETOOL_DEFORM_HANDLE, parent, nullptr, face, points))
        soltool_DragDeformHandle(feature);
}

void DeformByCurves() {
    EntData* parent = nullptr;
    int32_t face = 0;
    if (!PickFace(FACETOOL_TEXT_DEFORM_CURVE_FACE, &parent, &face)) {
        ClearSelection();
        return;
    }
    PickRequest request = SolidRequest(32, 100, true);
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    request.keepAndCollect = 0;
    request.selectionValue = 2;
    const bool picked = Pick(request, FACETOOL_TEXT_DEFORM_CURVES);
    // Each curve is taken once however often it was picked, as soltool_MakeDeform adds one link
    // per entry of this list.
    std::vector<EntData*> curves;
    if (picked)
        for (const PickResult& record : gSelect->SelList())
            if (record.entity != nullptr && record.entity->Category() == 1 &&
                std::find(curves.begin(), curves.end(), record.entity) == curves.end())
                curves.push_back(record.entity);
    // Only after the loop above, which reads the picks from the selection.
    ClearSelection();
    if (!curves.empty() && gLeaveTool == 0)
        soltool_MakeDeform(FACETOOL_DEFORM_CURVES, parent, &curves, face, nullptr);
}

}  // namespace

void soltool_RunDeform() {
    const std::vector<std::string> labels = {IString_Text(FACETOOL_TEXT_DEFORM_BUTTON_MIDDLE),
                                             IString_Text(FACETOOL_TEXT_DEFORM_BUTTON_HANDLE),
                                             IString_Text(FACETOOL_TEXT_DEFORM_BUTTON_CURVES)};
    // The last method is remembered between uses; a value above the known range falls back to the
    // handle method. Values below are not tested here because the default case of the switch takes
    // them.
    if (LastDeformSelect > FACETOOL_DEFORM_CURVES)
        LastDeformSelect = FACETOOL_DEFORM_HANDLE;
    ShowPictures(FACETOOL_DEFORM_PICTURE, labels, LastDeformSelect);
    while (gLeaveTool == 0) {
        SetupDeformBar();
        // Repeats the same method, one deform after another, until gLeaveTool is set.
        while (gLeaveTool == 0) {
            switch (LastDeformSelect) {
                case FACETOOL_DEFORM_MIDDLE:
                    DeformFace();
                    break;
                case FACETOOL_DEFORM_CURVES:
                    DeformByCurves();
                    break;
                default:
                    DeformByPoint();
                    break;
            }
        }
        RemoveBar();
        // Leaving the inner loop may mean a click on another picture. A number outside the three
        // methods keeps the current one.
        const int16_t chosen = BarPicture(LastDeformSelect);
        if (chosen >= FACETOOL_DEFORM_MIDDLE && chosen <= FACETOOL_DEFORM_CURVES)
            LastDeformSelect = static_cast<uint8_t>(chosen);
        // The inner loop ends only with gLeaveTool set, so the outer loop goes round again only if
        // this call has cleared it; otherwise the tool closes.
        input_CheckCancel();
    }
    CloseEntryBar();
}
