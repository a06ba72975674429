// The Path tool (see dup_path.h).
#include "modeling/tools/duplicate/dup_path.h"

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/input/input_event.h"
#include "modeling/math/xform_build.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/tools/duplicate/dup_run.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

constexpr int32_t kNewEntityFlags = 18;
// Selected byte given to the picked path. It lets xform_PickPathCurve tell the curve from the
// targets, which stay selected during the pick.
constexpr uint8_t kPathValue = 2;
constexpr int kCurveFilter = 1;
constexpr uint8_t kLeave = 1;

// The normal of the plane the path lies in, from points along it; the work
// plane's for a straight path.
Pt3D PathNormal(CurveClass* path, double length) {
    // Nine samples at eighths of the arc length. A sample the curve can't give is left out, so the
    // list may be shorter or even empty.
    std::vector<Pt3D> points;
    for (int k = 0; k <= 8; ++k) {
        Pt3D p;
        Pt3D t;
        double u = 0.0;
        if (path->ParamAtLength(length * k / 8.0, &p, &t, &u) != 0)
            points.push_back(p);
    }
    Pt3D best(0, 0, 0);
    // Each inner sample spans a triangle with the first and last ones, and the longest cross
    // product wins, as the sample farthest from the chord fixes the plane best. For (0,0,0),
    // (1,1,0), (2,0,0) it is (1,1,0) ^ (2,0,0) = (0,0,-2). With fewer than three samples the loop
    // doesn't run.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Pt3D n = (points[i] - points[0]) ^ (points.back() - points[0]);
        if (n.Length() > best.Length())
            best = n;
    }
    // No triangle of any size was found: the samples lie on one line or there are too few of them,
    // and a zero vector could not be normalized.
    if (best.Length() < 1e-9)
        best = dup_PlaneNormal();
    best.Normalize();
    return best;
}

void ShowCount() {
    const double values[1] = {static_cast<double>(gXForm.pathCount)};
    EditBar_SetValues(1, {IString_Text(DUP_TEXT_PATH_COUNT)}, values, nullptr);
    EditBar_SetFieldKind(0, EDITBAR_WHOLE);
}

// True when the user gave at least count points and the tool is still to run. gLeaveTool is tested
// after the tracking because input may end the tool meanwhile.
bool ReadPoints(uint32_t prompt, int16_t count, InputEvent* record) {
    dup_Prompt(prompt);
    record->input_TrackPoints(INPUT_TRACK_MIN);
    return gLeaveTool == 0 && record->NumPts >= count;
}

}  // namespace

// The matrix is composed for row vectors, with the translation in row 3. On false *out is left
// untouched.
bool xform_PathMatrix(CurveClass* path, double arcLength, const Pt3D& base, const Pt3D& direction,
                      Matrix3D* out) {
    Pt3D p;
    Pt3D t;
    double u = 0.0;
    if (path == nullptr || path->ParamAtLength(arcLength, &p, &t, &u) == 0)
        return false;
    // With both vectors at unit length their dot product is the cosine of the angle between them,
    // which the test below relies on.
    t.Normalize();
    Pt3D d = direction;
    d.Normalize();
    Matrix3D turn;
    // Vectors this close to opposite (within about 1.4e-6 radians) have a cross product near zero,
    // so they define no turn axis of their own and one must be supplied.
    if (d * t < -1.0 + 1e-12) {
        // Opposite directions: the half turn about the plane of the path,
        // which keeps the copy in that plane.
        const Pt3D n = PathNormal(path, path->Length(0.0, 1.0));
        // A half turn reverses only what is perpendicular to its axis, so n serves only when it is
        // square to the tangent. It may not be, for example when a straight path runs along the
        // work-plane normal and that normal is the fallback.
        if (std::abs(n * t) < 1e-9)
            Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), n, 180.0, &turn);
        else
            turn.RotationBetween(d, t);
    } else {
        turn.RotationBetween(d, t);
    }
    // The base point goes to the origin first, so that the turn leaves it in place, and the path
    // point is added last. With base (1,0,0), direction +X, tangent +Y and path point (5,5,0), the
    // base lands on (5,5,0) and the point (2,0,0) goes by (1,0,0) and (0,1,0) to (5,6,0).
    Matrix3D m;
    m.Translate(-base.x, -base.y, -base.z);
    m = Matrix3D_Multiply(m, turn);
    m.m[3][0] += p.x;
    m.m[3][1] += p.y;
    m.m[3][2] += p.z;
    *out = m;
    return true;
}

int16_t xform_CopyAlongPath(kelList* entities, int16_t count, EntData* path, const Pt3D& base,
                            const Pt3D& direction) {
    auto* curve = dynamic_cast<CurveClass*>(path);
    // Nothing to copy, or a path that is no curve, counts as success: the caller closes its
    // command instead of aborting it.
    if (entities == nullptr || curve == nullptr || count < 1)
        return 1;
    // Both ends of the path get a copy, so 5 copies have 4 gaps: a length of 8 gives steps of 2
    // and copies at 0, 2, 4, 6 and 8. For a single copy the 2.0 only avoids a division by zero, as
    // the loop stops after s = 0.
    const double denominator = count >= 2 ? count - 1.0 : 2.0;
    const double length = curve->Length(0.0, 1.0);
    const double step = length / denominator;
    double s = 0.0;
    bool first = true;
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    int16_t status = 1;
    for (int16_t i = 0; i < count && status != 0; ++i, s += step) {
        Matrix3D m;
        // The running sum can pass the end by rounding, so it is held to the length. A position
        // the curve can't give is skipped, and the loop header still advances s, so the later
        // copies keep their places.
        if (!xform_PathMatrix(curve, std::min(s, length), base, direction, &m))
            continue;
        for (int32_t k = 0; k < entities->GetCount(); ++k) {
            auto* e = static_cast<EntData*>(entities->GetAt(k));
            // The path may itself be among the targets, and it is not copied along itself.
            if (e == nullptr || e == path)
                continue;
            EntData* copy = nullptr;
            // A transformed instance is tried first. Getting the original back does not count as a
            // copy, and the entity is then cloned. The append to the model and the undo record
            // below are made here for clones only.
            const bool instance = inst_MakeTransformed(e, &copy, m, false, false, 0) != 0 && copy != e;
            if (!instance) {
                copy = e->Clone(m);
                if (copy == nullptr)
                    continue;
                if (ModelList == nullptr || !ModelList->Append(copy)) {
                    // The model did not take the clone, so it is still owned here and must be
                    // deleted. The break leaves the inner loop and the zero status ends the outer
                    // one.
                    delete copy;
                    status = 0;
                    break;
                }
                copy->Undo(UNDO_REMOVE, kNewEntityFlags);
            }
            if (InstanceCarrier* carrier = inst_Carrier(e))
                carrier->PassRenderProps(*copy, 15);
            xform_Services().CopyBomAttributes(*e, *copy);
            // The first copy is selected with the flag set and the later ones without it, so one
            // run leaves all its copies selected together.
            if (gSelect != nullptr)
                gSelect->Select(copy, first, 1, false);
            first = false;
            copy->DrawAs(1);
        }
    }
    // In faces mode the copies are only the means: the feature built from them decides the result,
    // and a failure here makes the caller abort the whole command.
    if (status != 0 && gXForm.facesActive)
        status = xform_Services().MakeFaceMoveFeature(gXForm.copyToggle != 0 ? gXForm.faceCarrier : nullptr);
    // Reached on failure too, so the update begun above is always ended. The early return at the
    // top comes before the begin.
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    return status;
}

int16_t xform_PathCopyOnce(EntData* path, const Pt3D& base, const Pt3D& direction) {
    UndoList* history = undo_GetCurrent();
    // Read before the command is opened, so that xform_RememberOperation gets the state of the
    // history from before this copy.
    const uint32_t before = xform_HistoryCounter();
    if (history != nullptr)
        history->InitList(IString_Text(DUP_TEXT_PATH_UNDO).c_str(), 1);
    int16_t status = 1;
    // The face carrier is made inside the open command, so a failure to make it skips the copying
    // and goes through the same abort as a failed copy.
    if (gXForm.facesActive) {
        gXForm.faceCarrier = xform_Services().MakeFaceCarrier();
        status = gXForm.faceCarrier != nullptr ? 1 : 0;
    } else {
        xform_CollectTargets();
    }
    if (status != 0)
        status = xform_CopyAlongPath(&gXForm.targets, gXForm.pathCount, path, base, direction);
    if (history != nullptr && history->IsOpen()) {
        if (status != 0)
            history->CloseList();
        else
            history->AbortOpen();
    }
    xform_RememberOperation(history, before, status != 0);
    return status;
}

bool xform_PickPathCurve(EntData** curve) {
    if (curve == nullptr || gSelect == nullptr)
        return false;
    // Works on a copy of the selection mask, so the limits and the curve filter set here don't
    // change the mask itself.
    PickRequest request = gSelect->SelectionMask;
    request.selectionValue = kPathValue;
    request.shiftHint = 0;
    // The targets stay selected meanwhile: the pick asks for a new entity.
    request.startFromSelection = 0;
    request.minimumCount = 1;
    request.maximumCount = 1;
    SelectFilter::Set(request, kCurveFilter, SELFILTER_ONLY);
    dup_Prompt(DUP_TEXT_PATH_CURVE);
    if (!pick_PickEntities(*gSelect, request, false))
        return false;
    EntData* found = nullptr;
    const std::vector<PickResult>& records = gSelect->SelList();
    // Searched from the back, so the latest record with the path's byte is taken. Targets selected
    // with another byte are passed over.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->entity != nullptr && it->entity->Flags().IsSelected() == kPathValue) {
            found = it->entity;
            break;
        }
    if (found == nullptr)
        return false;
    // The path must not stay in the selection, or it would count as one of the selected entities
    // from here on.
    gSelect->DeselectEntity(found, 1, true, true);
    *curve = found;
    return true;
}

int16_t xform_PathBarCallback(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                              int16_t flag) {
    double value = 0.0;
    // Limited before the cast, since converting a double outside the int16_t range is undefined:
    // 0.4 becomes 1, 7.9 becomes 7 and 40000 becomes 32767. Infinities and NaN are ignored like
    // text that is no number.
    if (txt::ScanDouble(texts[0].c_str(), &value) && std::isfinite(value))
        gXForm.pathCount = static_cast<int16_t>(value < 1.0 ? 1.0 : std::min(value, 32767.0));
    // With flag set the count is only stored. The field isn't rewritten and no copy is replaced.
    if (flag != 0)
        return 0;
    if (gXForm.lastOpKind == XFORM_LAST_OP_REDOABLE) {
        if (!xform_LastOperationOnTop()) {
            // The path copy is no longer the last command: nothing to replace.
            gXForm.lastOpKind = 0;
            if (gSelect != nullptr)
                gSelect->DeselectAll(true);
            gLeaveTool = kLeave;
        } else if (gXForm.pathCurve != nullptr && gXForm.targets.GetCount() > 0) {
            // The targets of the last copy stay as they were collected for it.
            undo_Undo(0);
            // The undo took the remembered copy away, so the mark is cleared before the new one is
            // made. xform_RememberOperation then gets the outcome of the new run.
            gXForm.lastOpKind = 0;
            UndoList* history = undo_GetCurrent();
            const uint32_t before = xform_HistoryCounter();
            if (history != nullptr)
                history->InitList(IString_Text(DUP_TEXT_PATH_UNDO).c_str(), 1);
            // Base point, direction and curve come from gXForm, where xform_PathTool left them, so
            // the user isn't asked for them again.
            const int16_t status = xform_CopyAlongPath(&gXForm.targets, gXForm.pathCount, gXForm.pathCurve,
                                                       gXForm.lastPoint, gXForm.pathDirection);
            if (history != nullptr && history->IsOpen()) {
                if (status != 0)
                    history->CloseList();
                else
                    history->AbortOpen();
            }
            xform_RememberOperation(history, before, status != 0);
        }
    }
    // Writes the stored count back, so the field shows the limited value, or the old count when
    // the text was no number.
    ShowCount();
    return 0;
}

void xform_PathTool() {
    gXForm.pathCurve = nullptr;
    ShowCount();
    EditBar_Setup(&xform_PathBarCallback, true);
    // Forgets any earlier operation, so a count typed before the first path copy is stored without
    // undoing anything.
    gXForm.lastOpKind = 0;
    if (xform_PrepareTargets(IString_Text(DUP_TEXT_PATH_PICK))) {
        // Each pass takes a curve, a base point and two direction points and makes one copy run. A
        // pick or point entry that fails ends the tool.
        while (gLeaveTool == 0) {
            EntData* curve = nullptr;
            if (!xform_PickPathCurve(&curve))
                break;
            gXForm.pathCurve = curve;
            InputEvent baseInput(1, 1);
            if (!ReadPoints(DUP_TEXT_PATH_BASE, 1, &baseInput))
                break;
            InputEvent directionInput(2, 2);
            if (!ReadPoints(DUP_TEXT_PATH_DIRECTION, 2, &directionInput))
                break;
            Pt3D direction = directionInput.Pts[1] - directionInput.Pts[0];
            direction.Normalize();
            // Kept in gXForm together with the base point, as xform_PathBarCallback repeats the
            // copy from them when a new count is typed.
            gXForm.pathDirection = direction;
            gXForm.lastPoint = baseInput.Pts[0];
            // Two direction points on the same spot give no direction. Nothing is copied then and
            // the loop asks for a curve again.
            if (gXForm.pathCount > 0 && direction.Length() > 0.0001) {
                const int16_t made = xform_PathCopyOnce(curve, gXForm.lastPoint, direction);
                if (gXForm.facesActive)
                    break;
                (void)made;
            }
        }
    }
    // Every way out of the loop comes through here, so the bar doesn't keep calling
    // xform_PathBarCallback after the tool has ended.
    EditBar_Setup(nullptr, true);
}
