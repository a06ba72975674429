// The spline editing tools (see spline_edit.h).
#include "modeling/tools/splines/spline_edit.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "modeling/acis/features/deformable_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/hook/undo.h"

namespace {

constexpr int kFilterCurves = 1;
// Serves as a threshold: spline_RemovePicked refuses a curve with fewer def points than its
// minimum, so kinds that give up no point need no test of their own there.
constexpr int32_t kNeverRemoves = 10000;
// A through spline's def points beyond its through points (its two slopes).
constexpr int32_t kSlopeEntries = 2;

// Borrowed, not owned: curve_DegreePort hands out a reference to it, so the installed port must
// outlive its use or be reset to null first.
CurveDegreePort* g_degree = nullptr;

void Show(uint32_t message, uint32_t title) {
    const std::string text = IString_Text(message);
    const std::string head = IString_Text(title);
    msgbox_Show(1, text.c_str(), head.c_str());
}

bool Ask(uint32_t message, uint32_t title) {
    const std::string text = IString_Text(message);
    const std::string head = IString_Text(title);
    return msgbox_Show(2, text.c_str(), head.c_str());
}

// Starts from a copy of the selection's mask, so the filters a tool sets afterwards stay in its
// own request. Without a selection it starts from a default request.
PickRequest CurveRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    request.minimumCount = 1;
    request.shiftHint = 0;
    return request;
}

// The curves whose defining points the point tools edit.
void EditableCurves(PickRequest& request) {
    // The order matters: the first call narrows the filter to one kind, and the next two add
    // theirs to it.
    SelectFilter::Set(request, ENT_SPLINE, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ACURVE, SELFILTER_SET);
    SelectFilter::Set(request, ENT_BSPL, SELFILTER_SET);
}

// One pick: the newest record of the selection, or false.
bool PickOne(PickRequest& request, uint32_t prompt, PickResult* out) {
    drawtool_Status(1, prompt);
    const int32_t before = gSelect != nullptr ? gSelect->Count() : 0;
    // gLeaveTool is read after the pick because the user can leave the tool while the pick loop is
    // running.
    if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return false;
    const int32_t count = gSelect->Count();
    // Only a selection that shrank is refused. With two records before, a count of 2 or 3 goes on
    // and a count of 1 does not.
    if (count <= 0 || count <= before - 1)
        return false;
    const PickResult& record = gSelect->Record(count - 1);
    if (record.entity == nullptr)
        return false;
    // Copied out because the tools clear the selection at the end of a turn, and the bridge tool
    // picks again while it still needs the first result.
    record.CopyTo(*out);
    return true;
}

// The old curve's place in the model given to the new one, within the
// caller's command: the old one deleted and recorded, the links moved.
void ReplaceRecorded(EntData* old, EntData* made) {
    // The new curve must already be in the model list; both callers append it first. The deletion
    // is recorded before the delete flag is set, and the old curve is only marked deleted, not
    // freed, because the undo records and the link move still refer to it.
    EntData::CopyAttributes(old, made);
    old->DrawAs(0);
    old->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    old->Flags().SetDeleteState(ENT_DELETED);
    old->Flags().SetSelected(0);
    made->Undo(UNDO_REMOVE, 0);
    undo_SaveReplace(old, made);
    link_ReplaceEntity(old, made);
}

// Makes no undo record itself: ReplaceRecorded does that afterwards. On false the curve is not in
// the list and still belongs to the caller, who deletes it.
bool AppendRecorded(EntData* made) {
    if (ModelList == nullptr || !ModelList->Append(made))
        return false;
    made->Update();
    return true;
}

// An end of the curve by the parameter of the point nearest the pick: the
// start when it is at most 0.5. The tangent points away from the curve.
bool EndNearest(CurveClass* curve, const Pt3D& pick, Pt3D* end, Pt3D* outward) {
    double t = 0.0;
    Pt3D foot;
    curve->ClosestPoint(0, pick, &foot, nullptr, &t);
    // The tangent follows the curve's direction, so at the start it points into the curve and is
    // turned round. On a line running along +X, a pick at t = 0.2 gives the start with outward
    // direction -X, and one at t = 0.8 gives the end with +X. A tangent of almost no length fails,
    // as it gives the bridge no direction.
    const double at = t <= 0.5 ? 0.0 : 1.0;
    Pt3D tangent;
    if (curve->Evaluate(2, at, end, &tangent) == 0)
        return false;
    *outward = at == 0.0 ? tangent * -1.0 : tangent;
    return outward->Length() > DRAWTOOL_ZERO_VECTOR;
}

// A copy by value, so that the points before and after an edit can be compared once the curve
// itself has changed.
std::vector<Pt3D> DefPoints(const EntData* curve) {
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < curve->NumDefPts(); ++i)
        points.push_back(curve->RefPts(i));
    return points;
}

// A control-point spline gives up the control point at the location while
// three points stay (three become p0, p1, p1, p2, as three clicks make them).
bool RemoveControlPoint(BSplClass* spline, const Pt3D& location) {
    // Each control point that matches the location goes, not just the first, so a doubled point
    // disappears as a pair. From p0, p1, p2, p3, removing p3 keeps three points, which become p0,
    // p1, p1, p2. When nothing matches or fewer than three would stay, the spline is left
    // untouched.
    std::vector<Pt3D> kept;
    const int32_t count = spline->NumDefPts();
    for (int32_t i = 0; i < count; ++i)
        if (!drawtool_SamePoint(spline->RefPts(i), location))
            kept.push_back(spline->RefPts(i));
    if (static_cast<int32_t>(kept.size()) == count || kept.size() < 3)
        return false;
    if (kept.size() == 3)
        kept = {kept[0], kept[1], kept[1], kept[2]};
    spline->AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
    spline->Update();
    return true;
}

}  // namespace

// One value shared through the reference: the bar handler writes it and spline_FairTool reads it
// again at each pick, so a newly typed tolerance holds from the next curve on.
double& spline_FairTolerance() {
    static double tolerance = 0.1;
    return tolerance;
}

CurveDegreePort& curve_DegreePort() {
    static CurveDegreePort defaults;
    return g_degree != nullptr ? *g_degree : defaults;
}

void curve_SetDegreePort(CurveDegreePort* port) {
    g_degree = port;
}

int32_t spline_RemoveMinimum(const EntData* curve) {
    if (curve == nullptr)
        return kNeverRemoves;
    switch (curve->Type()) {
        case ENT_SPLINE:
            return 4;
        case ENT_ACURVE:
            return 2;
        case ENT_BSPL: {
            auto* s = const_cast<EntData*>(curve);
            // The def points include the two slopes, so 5 means three through points, and two are
            // left after a removal.
            if (s->IsSubType(BSPL_THROUGH_POINTS) != 0)
                return 5;
            if (s->IsSubType(BSPL_CONTROL_POINTS) != 0)
                return s->NumDefPts() > 2 && drawtool_SamePoint(s->RefPts(1), s->RefPts(2)) ? 5 : 4;
            // The form with a doubled second point, p0, p1, p1, p2, has four def points but only
            // three distinct ones, so its minimum of 5 refuses it. Four distinct points meet the
            // minimum of 4 and may drop to three.
            if (s->IsSubType(BSPL_HANDLES) != 0)
                return 6;
            return kNeverRemoves;
        }
        default:
            return kNeverRemoves;
    }
}

// True says that the kind was handled, not that the curve gained a point. It neither records nor
// redraws; spline_AddPicked does both around it.
bool spline_InsertPointAt(EntData* curve, const Pt3D& location) {
    if (curve == nullptr)
        return false;
    switch (curve->Type()) {
        case ENT_SPLINE:
            static_cast<SplineClass*>(curve)->InsertPointNear(location);
            return true;
        case ENT_ACURVE:
            static_cast<ACurveClass*>(curve)->AddPoint(location);
            return true;
        case ENT_BSPL:
            static_cast<BSplClass*>(curve)->AddPoint(location);
            return true;
        default:
            return false;
    }
}

bool spline_RemovePointAt(EntData* curve, const Pt3D& location) {
    if (curve == nullptr)
        return false;
    switch (curve->Type()) {
        case ENT_SPLINE:
            static_cast<SplineClass*>(curve)->RemovePoint(location.x, location.y, location.z);
            return true;
        case ENT_ACURVE:
            static_cast<ACurveClass*>(curve)->RemovePoint(location);
            return true;
        case ENT_BSPL:
            // Control points take their own path, which keeps the doubled form for three points.
            // Unlike the other kinds, this one answers false when nothing was removed.
            if (curve->IsSubType(BSPL_CONTROL_POINTS) != 0)
                return RemoveControlPoint(static_cast<BSplClass*>(curve), location);
            static_cast<BSplClass*>(curve)->RemovePoint(location);
            return true;
        default:
            return false;
    }
}

bool spline_RemovePicked(EntData* curve, const Pt3D& location) {
    if (curve == nullptr)
        return false;
    // A curve at its minimum still gives up one point; one below it is refused.
    if (curve->NumDefPts() < spline_RemoveMinimum(curve)) {
        Show(SPLINE_TEXT_REMOVE_REFUSED, SPLINE_TEXT_REMOVE_TITLE);
        return false;
    }
    // Taken off the screen while it still has its old shape; it is drawn again after the edit.
    curve->DrawAs(0);
    DrawCommand command(SPLINE_TEXT_UNDO_REMOVE_POINT);
    // The points must be recorded before the edit, since undo brings back what was recorded here.
    if (!command.RecordPoints(curve))
        return false;
    const std::vector<Pt3D> before = DefPoints(curve);
    spline_RemovePointAt(curve, location);
    curve->DrawAs(1);
    // The def points decide whether anything happened, because the removal's own answer does not
    // say so for most kinds. Returning without Keep drops the command, so a pick that matched no
    // point leaves no empty undo step.
    if (DefPoints(curve) == before)
        return false;
    return command.Keep();
}

// Runs in the same order as spline_RemovePicked but without a minimum, since adding a point cannot
// leave the curve with too few.
bool spline_AddPicked(EntData* curve, const Pt3D& location) {
    if (curve == nullptr)
        return false;
    curve->DrawAs(0);
    DrawCommand command(SPLINE_TEXT_UNDO_ADD_POINT);
    if (!command.RecordPoints(curve))
        return false;
    const std::vector<Pt3D> before = DefPoints(curve);
    spline_InsertPointAt(curve, location);
    curve->DrawAs(1);
    if (DefPoints(curve) == before)
        return false;
    return command.Keep();
}

// Ownership depends on the answer. The same pointer is the model's own curve; a different one is a
// new curve outside the model, which the caller must append or delete.
EntData* spline_FairableCurve(EntData* curve) {
    if (curve == nullptr)
        return nullptr;
    if ((curve->Type() == ENT_BSPL && curve->IsSubType(BSPL_CONTROL_POINTS) != 0) ||
        (curve->Type() == ENT_ACURVE && curve->IsSubType(ACURVE_NURBS) != 0))
        return curve;
    CurveClass* c = curve_Cast(curve);
    // The cast is tested first, so the user is not asked about an entity that is no curve.
    if (c == nullptr || !Ask(SPLINE_TEXT_FAIR_CONVERT, SPLINE_TEXT_FAIR_TITLE))
        return nullptr;
    NurbDataClass record;
    if (curve_FreeformKernel().EdgeToSplineArray(*c, &record, true) == 0)
        return nullptr;
    auto* made = new (std::nothrow) ACurveClass(record);
    if (made == nullptr)
        return nullptr;
    made->MakeNurbData();
    // Nothing else holds the new curve yet, so it is freed here when it cannot be built.
    if (made->Update() == 0) {
        delete made;
        return nullptr;
    }
    return made;
}

bool spline_FairPicked(EntData* curve, double tolerance) {
    EntData* target = spline_FairableCurve(curve);
    if (target == nullptr)
        return false;
    // Opened only after the conversion question, so declining it never starts a command.
    DrawCommand command(SPLINE_TEXT_UNDO_CHANGE_CURVE);
    curve->DrawAs(0);
    // The same pointer means the curve is faired in place, and its points have to be recorded
    // before curve_Fair moves them.
    if (target == curve) {
        if (!command.RecordPoints(curve))
            return false;
        curve_Fair(curve, tolerance);
        curve->DrawAs(1);
        return command.Keep();
    }
    // The converted curve is faired before it enters the model, so its points need no record. The
    // picked curve is replaced only once the append has succeeded.
    curve_Fair(target, tolerance);
    if (!AppendRecorded(target)) {
        delete target;
        return false;
    }
    ReplaceRecorded(curve, target);
    target->DrawAs(1);
    return command.Keep();
}

void spline_FillFairBar(double tolerance) {
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {IString_Text(SPLINE_TEXT_TOLERANCE)}, &tolerance, &kind);
}

int16_t spline_FairBarApply(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                            int16_t /*live*/) {
    double value = 0.0;
    // Text that is no number, zero or a negative value leaves the tolerance as it was: "0.05" is
    // taken, "-1" is not.
    if (!texts.empty() && std::sscanf(texts[0].c_str(), "%lf", &value) == 1 && value > 0.0)
        spline_FairTolerance() = value;
    return 0;
}

// The caller must hold a command open, because ReplaceRecorded writes its undo records into it,
// and must keep that command only on an answer of 1.
int16_t spline_ElevateReplace(EntData* curve) {
    ACurveClass* made = nullptr;
    const int16_t answer = curve_DegreePort().ElevateDegree(curve, &made);
    if (answer == -1) {
        Show(SPLINE_TEXT_ELEVATE_REFUSED, SPLINE_TEXT_ELEVATE_TITLE);
        return -1;
    }
    // An answer of 1 without a curve counts as nothing done.
    if (answer != 1 || made == nullptr)
        return 0;
    if (!AppendRecorded(made)) {
        delete made;
        return 0;
    }
    ReplaceRecorded(curve, made);
    made->DrawAs(1);
    return 1;
}

bool spline_BridgePoints(CurveClass* a, const Pt3D& pa, CurveClass* b, const Pt3D& pb, Pt3D out[4]) {
    if (a == nullptr || b == nullptr)
        return false;
    Pt3D p0, t0, p3, t3;
    if (!EndNearest(a, pa, &p0, &t0) || !EndNearest(b, pb, &p3, &t3))
        return false;
    // Written only when both ends were found. If a ends at (1,0,0) heading along +X with a unit
    // tangent, and b starts at (4,0,0) heading the same way, the points are (1,0,0), (2,0,0),
    // (3,0,0) and (4,0,0). The tangents are not normalised, so their lengths set how far the inner
    // points lie from the ends.
    out[0] = p0;
    out[1] = p0 + t0;
    out[2] = p3 + t3;
    out[3] = p3;
    return true;
}

EntData* spline_BridgePicked(CurveClass* a, const Pt3D& pa, CurveClass* b, const Pt3D& pb) {
    Pt3D points[4];
    if (!spline_BridgePoints(a, pa, b, pb, points))
        return nullptr;
    // The cubic bridge is the start: it is faired to meet both curves with their
    // curvature, and the faired curve is what the command adds.
    std::unique_ptr<BSplClass> cubic(new (std::nothrow) BSplClass(points, 4, BSPL_CONTROL_POINTS));
    if (!cubic || cubic->Update() == 0)
        return nullptr;
    EntData* faired = nullptr;
    if (!GEI_DeformBridgeCurve(a, b, cubic.get(), &faired) || faired == nullptr)
        return nullptr;
    // Holds the faired curve until the command has added it. The release after Add matters:
    // without it the curve would be freed while the model still uses it.
    std::unique_ptr<EntData> bridge(faired);
    DrawCommand command(SPLINE_TEXT_UNDO_SLOPE);
    if (!command.Add(bridge.get()))
        return nullptr;
    EntData* kept = bridge.release();
    kept->DrawAs(1);
    command.Keep();
    return kept;
}

void spline_AddPointTool() {
    PickRequest request = CurveRequest();
    while (gLeaveTool == 0) {
        // Set again on each turn because PickOne takes the request by reference, and the same
        // request serves the whole loop.
        EditableCurves(request);
        PickResult picked;
        if (PickOne(request, SPLINE_TEXT_ADD_POINT_PICK, &picked)) {
            drawtool_Status(1, SPLINE_TEXT_ADD_POINT_PLACE);
            int32_t count = 1;
            std::vector<Pt3D> points;
            int16_t button = 0;
            // The count goes in as the number of points wanted and is read afterwards as the
            // number given, so a turn without a point leaves the curve alone.
            input_PickPoints(&count, points, 1, &button, 0, nullptr);
            if (gLeaveTool == 0 && count > 0 && !points.empty())
                spline_AddPicked(picked.entity, points[0]);
        }
        selection_Port().DeselectAll(true);
    }
}

void spline_RemovePointTool() {
    while (gLeaveTool == 0) {
        PickRequest request = CurveRequest();
        // Removal finds the point by its location, so the pick has to land on a defining point and
        // not just anywhere along the curve.
        request.pickVertices = 1;
        request.pickOutline = 0;
        EditableCurves(request);
        PickResult picked;
        if (PickOne(request, SPLINE_TEXT_REMOVE_POINT_PICK, &picked))
            spline_RemovePicked(picked.entity, picked.Point(0));
        selection_Port().DeselectAll(true);
    }
}

// With no port installed the default elevates nothing, so a pick then changes and records nothing.
void spline_ElevateTool() {
    selection_Port().DeselectAll(true);
    while (gLeaveTool == 0) {
        PickRequest request = CurveRequest();
        SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
        PickResult picked;
        if (PickOne(request, SPLINE_TEXT_ELEVATE_PICK, &picked)) {
            // A refused or failed elevation records nothing: the command is dropped.
            DrawCommand command(SPLINE_TEXT_UNDO_CHANGE_CURVE);
            if (spline_ElevateReplace(picked.entity) == 1)
                command.Keep();
        }
        selection_Port().DeselectAll(true);
    }
}

void spline_FairTool() {
    spline_FillFairBar(spline_FairTolerance());
    EditBar_Setup(spline_FairBarApply, true);
    selection_Port().DeselectAll(true);
    while (gLeaveTool == 0) {
        PickRequest request = CurveRequest();
        SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
        PickResult picked;
        if (PickOne(request, SPLINE_TEXT_FAIR_PICK, &picked))
            spline_FairPicked(picked.entity, spline_FairTolerance());
        selection_Port().DeselectAll(true);
    }
    // Takes the handler off the bar, which would otherwise go on changing the fairing tolerance
    // after the tool has ended.
    EditBar_Setup(nullptr, true);
}

void spline_BridgeTool() {
    PickRequest request = CurveRequest();
    request.pickOutline = 1;
    while (gLeaveTool == 0) {
        SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
        PickResult first, second;
        // The second curve is asked for only after the first was picked. The first stays selected
        // meanwhile, so the second pick is the newest record, and a failed pick starts the pair
        // over. The picked points go along because they decide which ends are joined.
        if (PickOne(request, SPLINE_TEXT_BRIDGE_FIRST, &first) &&
            PickOne(request, SPLINE_TEXT_BRIDGE_SECOND, &second))
            spline_BridgePicked(curve_Cast(first.entity), first.Point(0), curve_Cast(second.entity),
                                second.Point(0));
        selection_Port().DeselectAll(true);
    }
}
