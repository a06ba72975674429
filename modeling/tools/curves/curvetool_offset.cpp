// Offset Curve (see curvetool_offset.h).
#include "modeling/tools/curves/curvetool_offset.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "modeling/acis/curves/chain_offset.h"
#include "modeling/acis/session/report.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_event.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// Passed to SelectFilter::Set in RunMethod as the one kind the pick starts from; the calls after
// it add or clear further kinds.
constexpr int kFilterCurves = 1;
constexpr int16_t kPictureDistance = 1801;
constexpr int16_t kPictureThrough = 256;
constexpr double kChainTolerance = 0.0001;
// Compared with EntData::Category(): a surface goes to OffsetSurfaceEdges, a group is opened up
// into its curves by crvutil_CollectCurves.
constexpr int32_t kCategorySurface = 15;
constexpr int32_t kCategoryGroup = 22;

// Writes the stored distance into the single edit bar field. It runs when a method starts, after a
// through-point offset has measured a new distance and after Enter, but not for live typing, so
// the text is not rewritten under the user's hands.
void ShowDistance() {
    const double value = crvutil_State().offsetDistance;
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {IString_Text(CRVUTIL_TEXT_DISTANCE)}, &value, &kind);
}

// Appends a curve the offset made, records it as created into the open
// command, draws it and selects it (the first one attached to the edit bar).
bool Keep(CurveClass* made, bool first) {
    // On false the curve has not entered the model and still belongs to the caller, which deletes
    // it. On true the model holds it and the caller must not.
    if (made == nullptr || ModelList == nullptr || !ModelList->Append(made))
        return false;
    // Without an open command there is nothing to record into, so the curve is then added with no
    // undo record.
    UndoList* history = undo_GetCurrent();
    if (history != nullptr && history->IsOpen())
        made->Undo(UNDO_REMOVE, 0);
    made->DrawAs(1);
    // Only one curve can be attached to the edit bar, so the first goes there and the rest are
    // added to the selection.
    if (first)
        EditBar_SetEntity(made);
    else
        selection_Port().Select(made, false, 1, true);
    return true;
}

// The side point seen in the curve's plane: along the current view's
// direction (the plane's normal without a view).
Pt3D FootInPlane(const Pt3D& side, const Pt3D& planePoint, const Pt3D& normal) {
    // Intersects the line through the side point along the direction with the plane. With side
    // (2,3,5), the plane z = 0 and direction (0.6,0,0.8), along is 0.8, t is -5/0.8 = -6.25 and
    // the result is (-1.75,3,0). Along the normal alone it would be (2,3,0).
    Pt3D eye, reference;
    double depth = 0.0;
    Pt3D direction = normal;
    if (ent_Services().CurrentViewCamera(&eye, &reference, &depth)) {
        Pt3D view = eye - reference;
        // A view that looks along the plane would meet it nowhere or very far away. Such a
        // direction is dropped and the normal kept, which turns the result into a perpendicular
        // drop.
        if (view.Normalize() && std::abs(view * normal) > 1e-9)
            direction = view;
    }
    const double along = direction * normal;
    // A view direction accepted above has passed a stricter limit, so this catches a normal of
    // nearly zero length. The division below would otherwise blow up; the side point is returned
    // unmoved.
    if (std::abs(along) < 1e-12)
        return side;
    const double t = ((planePoint - side) * normal) / along;
    return side + direction * t;
}

// Whether the curve is a circle or arc and the side point lies inside it with the
// distance not below its radius: the circle's own offset would then be the circle
// of |radius - distance| on the far side of the centre, no offset at all.
bool InwardPastCentre(CurveClass* curve, const Pt3D& side, double distance) {
    // Other kinds of curve are not tested and count as fine.
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (circle == nullptr)
        return false;
    Pt3D foot;
    circle->ClosestPoint(0, side, &foot, nullptr, nullptr);
    // The product is negative when the side point lies towards the centre from its foot. For
    // centre (0,0,0), radius 5 and side (3,0,0) the foot is (5,0,0) and the product -2 * 5 = -10,
    // so distances 5 and 7 give true and 4 gives false. A side point on the circle gives 0, hence
    // false.
    return (side - foot) * (foot - circle->GetCenter()) < 0.0 && distance >= circle->GetRadius();
}

// Deletes the entities themselves and then empties the list, so that no stale pointers stay in it.
// Use it only on lists whose entities the tool still owns: the working clones and a rejected chain
// result, never curves already appended to the model.
void DestroyAll(kelList* list) {
    for (int32_t i = 0; i < list->GetCount(); ++i)
        delete static_cast<EntData*>(list->GetAt(i));
    list->RemoveAll();
}

// The nearest point of a list of curves (kelList of entities).
Pt3D NearestOf(kelList* list, const Pt3D& point) {
    // Repacks the list for crvutil_Nearest. An empty list gives back the point itself.
    std::vector<EntData*> curves;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        curves.push_back(static_cast<EntData*>(list->GetAt(i)));
    Pt3D closest = point;
    crvutil_Nearest(curves, point, &closest);
    return closest;
}

// Shared body of both Control hooks. A stamp of 0, or -1 with down at 0, goes back to arcs; a
// stamp not seen last time switches to extended corners. Stamps 7, 7, 0 thus switch to extend, do
// nothing, then restore arcs.
int16_t CtrlHook(int16_t down, uint32_t text) {
    CurveToolState& s = crvutil_State();
    const int32_t state = drawtool_ControlStamp();
    if ((down == 0 && state == -1) || state == 0) {
        drawtool_Status(5, 0);
        s.cornerMode = CRVUTIL_CORNER_ARCS;
    } else if (state != s.offsetLastControl) {
        // Remembering the stamp keeps repeated calls during one press from setting the status line
        // again.
        s.offsetLastControl = state;
        s.cornerMode = CRVUTIL_CORNER_EXTEND;
        drawtool_Status(4, text);
    }
    return 0;
}

// Asks about surface edges among the picks and offsets them along their
// surfaces in one command: true when curves were made (the method then
// starts over).
bool OffsetSurfaceEdges() {
    if (gSelect == nullptr)
        return false;
    // The selection is scanned first so that the question appears only when a surface is among the
    // picks.
    bool anySurface = false;
    for (int32_t i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).entity;
        anySurface = anySurface || (e != nullptr && e->Category() == kCategorySurface);
    }
    if (!anySurface)
        return false;
    // Any answer but 1 returns false, and RunMethod goes on with the same selection as an ordinary
    // curve offset.
    if (message_Port().MessageBox(2, IString_Text(CRVUTIL_TEXT_SURFACE_EDGES),
                                  IString_Text(CRVUTIL_TEXT_DISTANCE)) != 1)
        return false;
    // Results are gathered before the command is opened, so a pass in which no edge could be
    // offset opens no command and leaves the selection to the ordinary route.
    std::vector<CurveClass*> made;
    for (int32_t i = 0; i < gSelect->Count(); ++i) {
        const PickResult& record = gSelect->Record(i);
        if (record.entity == nullptr || record.entity->Category() != kCategorySurface)
            continue;
        CurveClass* edge = crvutil_Bodies().SurfaceEdgeCurve(record.entity, record.FirstId());
        CurveClass* result = nullptr;
        if (edge != nullptr &&
            curve_OffsetOnBody(record.entity, edge, crvutil_State().offsetDistance, &result) &&
            result != nullptr)
            made.push_back(result);
    }
    if (made.empty())
        return false;
    DrawCommand command(CRVUTIL_TEXT_OFFSET_UNDO);
    bool first = true;
    for (CurveClass* c : made) {
        // A curve the command does not take is still owned here and has to be deleted.
        if (!command.Append(c)) {
            delete c;
            continue;
        }
        c->DrawAs(1);
        if (first)
            EditBar_SetEntity(c);
        first = false;
    }
    command.Keep();
    return true;
}

// Method 1's feedback with several curves: the edit bar shows the distance
// from the cursor to the first picked curve.
int16_t ThroughFeedback(InputEvent* record, Pt3D point, int16_t) {
    // RunMethod lends the picked curve through HiliteEnt for the time of the tracking; without one
    // the field is left as it is.
    CurveClass* curve = record != nullptr ? curve_Cast(record->HiliteEnt) : nullptr;
    if (curve == nullptr)
        return 1;
    Pt3D foot;
    curve->ClosestPoint(0, point, &foot, nullptr, nullptr);
    // Only the displayed field changes here. The stored offsetDistance is set in crvutil_Offset,
    // once the point is given.
    EditBar_SetFieldValue(0, Pt3D_Distance(point, foot));
    return 1;
}

// Runs one method until the tool is left: pick, flatten the picks into curves, ask for the point,
// then offset inside one command. The sources, the point and the command are kept in the shared
// state so that a distance typed later can repeat the offset. A surface edge offset returns early,
// and crvutil_OffsetTool starts the method again.
void RunMethod(bool throughPoint) {
    CurveToolState& s = crvutil_State();
    // Corner mode and last stamp outlive a run in the shared state, so each run resets them before
    // its hook is installed.
    s.cornerMode = CRVUTIL_CORNER_ARCS;
    s.offsetLastControl = -1;
    ShowDistance();
    // The bar has a single field, so only the first text is passed on.
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) -> int16_t {
            crvutil_OffsetBarApply(texts[0], live);
            return 0;
        },
        false);
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_CLEAR);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    // Surfaces are pickable only in distance mode, as only that mode calls OffsetSurfaceEdges.
    if (!throughPoint)
        SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_GROUP, SELFILTER_SET);
    request.subElements = 2;
    request.minimumCount = 1;
    drawtool_SetControlHook(throughPoint ? crvutil_OffsetThroughCtrlHook : crvutil_OffsetCtrlHook);
    while (gLeaveTool == 0) {
        drawtool_Status(1, throughPoint ? CRVUTIL_TEXT_OFFSET_PICK_THROUGH : CRVUTIL_TEXT_OFFSET_PICK);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
            gSelect->Count() == 0)
            continue;
        // Copied by value: the selection is cleared before crvutil_Offset uses the entity and its
        // id for the distance constraint.
        const PickResult firstRecord = gSelect->Record(0);
        EntData* picked = firstRecord.entity;
        // A negative id becomes 0, so -1 is passed on as 0 while 4 stays 4.
        const int32_t pickedId = firstRecord.FirstId() < 0 ? 0 : firstRecord.FirstId();
        if (!throughPoint && OffsetSurfaceEdges()) {
            selection_Port().DeselectAll(true);
            return;
        }
        // Groups are expanded and other categories ignored, so this list can end up empty although
        // something was picked; that case is handled after the point has been asked for.
        std::vector<EntData*> curves;
        for (int32_t i = 0; i < gSelect->Count(); ++i) {
            EntData* e = gSelect->Record(i).entity;
            if (e != nullptr && (e->Category() == 1 || e->Category() == kCategoryGroup))
                crvutil_CollectCurves(e, &curves);
        }
        drawtool_Status(1, throughPoint ? CRVUTIL_TEXT_OFFSET_THROUGH : CRVUTIL_TEXT_OFFSET_SIDE);
        InputEvent record(1, 1);
        record.HiliteEnt = nullptr;
        // With one curve, or a first pick that is not itself a curve, the tracking runs without
        // the distance readout.
        if (throughPoint && curves.size() > 1 && curve_Cast(picked) != nullptr) {
            record.HiliteEnt = picked;
            record.Feedback = ThroughFeedback;
        }
        record.input_TrackPoints(INPUT_TRACK_MIN);
        record.HiliteEnt = nullptr;
        // No point or no curve drops the selection and asks for a new pick. When the tool is being
        // left, the loop condition then ends the run.
        if (gLeaveTool != 0 || record.NumPts < 1 || curves.empty()) {
            selection_Port().DeselectAll(true);
            continue;
        }
        // Point and sources are stored for crvutil_OffsetBarApply, which offsets the same curves
        // towards the same side.
        s.sidePoint = record.RefPts(0);
        s.offsetList = curves;
        UndoList* history = undo_GetCurrent();
        // Read before the command opens, so that Remember receives the count as it stood without
        // this offset.
        const uint32_t before = history != nullptr ? history->Counter() : 0;
        {
            // The block ends the command object's life before Remember is called, so the history
            // is handed over with the command already finished.
            DrawCommand command(CRVUTIL_TEXT_OFFSET_UNDO);
            selection_Port().DeselectAll(true);
            crvutil_Offset(curves, s.sidePoint, !throughPoint, picked, pickedId);
            command.Keep();
        }
        s.offsetCommand.Remember(history, before);
    }
}

}  // namespace

// Entries that are not curves are skipped. The search starts at 1e9 and takes only smaller
// distances, so a curve as far away as that counts as none. Distances 4, 2, 2 give 2 with the foot
// on the second curve. The closest pointer may be null when only the distance is wanted, as in
// crvutil_Offset.
double crvutil_Nearest(const std::vector<EntData*>& curves, const Pt3D& point, Pt3D* closest) {
    double best = 1e9;
    Pt3D bestPoint = point;
    for (EntData* e : curves) {
        CurveClass* c = curve_Cast(e);
        if (c == nullptr)
            continue;
        Pt3D foot;
        c->ClosestPoint(0, point, &foot, nullptr, nullptr);
        const double d = Pt3D_Distance(foot, point);
        if (d < best) {
            best = d;
            bestPoint = foot;
        }
    }
    if (closest != nullptr)
        *closest = bestPoint;
    return best;
}

// Sorts clones of the curves into a chain, lets the kernel offset it, checks the side and, if
// needed, offsets again the other way. The results are then tied to their sources and added
// through Keep. A return of 0 makes crvutil_Offset try the curves one by one.
int16_t crvutil_OffsetChain(const std::vector<EntData*>& curves, double d, const Pt3D& side) {
    kelList work;
    const Matrix3D identity;
    for (EntData* e : curves) {
        // Sorting and offsetting work on clones, so the picked curves in the model are not the
        // ones handed to the kernel.
        EntData* copy = e != nullptr ? e->Clone(identity) : nullptr;
        if (copy != nullptr && !work.Add(copy))
            delete copy;
    }
    kelList ordered;
    curve_SortChain(&work, &ordered, kChainTolerance, 1);
    // Read once, so that a second attempt closes the corners the same way even if Control changes
    // in between.
    const int16_t corner = crvutil_State().cornerMode;
    kelList result;
    int16_t ok = GEI_OffsetCurveChain(&ordered, d, corner, &result);
    if (ok != 0) {
        // The side is judged at the chain point nearest to the side point. With c0 (0,0), c1 (0,2)
        // and the side at (1,-5), the unit vectors are (0,1) and about (0.2,-0.98); their product
        // is about -0.98, so the result lies on the wrong side and the chain is offset by -d.
        const Pt3D c0 = NearestOf(&ordered, side);
        const Pt3D c1 = NearestOf(&result, c0);
        Pt3D towardsResult = c1 - c0, towardsSide = side - c0;
        towardsResult.Normalize();
        towardsSide.Normalize();
        if (towardsResult * towardsSide < 0.0) {
            // The rejected curves must go before the list is filled again, or they would leak or
            // be added along with the new ones.
            DestroyAll(&result);
            ok = GEI_OffsetCurveChain(&ordered, -d, corner, &result);
        }
    }
    if (ok != 0) {
        // The copies of the ordered list stand for their sources in order.
        std::unordered_map<const void*, EntData*> sourceOf;
        for (int32_t k = 0; k < work.GetCount() && static_cast<std::size_t>(k) < curves.size(); ++k)
            sourceOf[work.GetAt(k)] = curves[static_cast<std::size_t>(k)];
        // Sources are put in chain order by looking up each clone's address: picks A, B, C sorted
        // as B, A, C give the sources B, A, C.
        std::vector<EntData*> sources;
        for (int32_t i = 0; i < ordered.GetCount(); ++i) {
            auto it = sourceOf.find(ordered.GetAt(i));
            if (it != sourceOf.end())
                sources.push_back(it->second);
        }
        for (int32_t i = 0; i < result.GetCount(); ++i) {
            auto* made = curve_Cast(static_cast<EntData*>(result.GetAt(i)));
            if (made == nullptr)
                continue;
            made->SetEdgeId(0);
            // Results beyond the number of sources get no distance constraint; the test also keeps
            // the index within the vector.
            if (static_cast<std::size_t>(i) < sources.size())
                sketch_AddDistanceConstraint(sources[static_cast<std::size_t>(i)], 0, made, d);
            if (!Keep(made, i == 0))
                delete made;
        }
    }
    // The ordered list points at these same clones, so it must not be destroyed as well. The
    // result's curves are by now either in the model or deleted.
    DestroyAll(&work);
    return ok != 0 ? 1 : 0;
}

int16_t crvutil_Offset(const std::vector<EntData*>& curves, const Pt3D& side, bool distanceMode,
                       EntData* picked, int32_t pickedId) {
    CurveToolState& s = crvutil_State();
    double d = s.offsetDistance;
    if (curves.size() >= 2) {
        // A chain has one distance throughout, so the through point fixes it by the nearest curve.
        // For curves 3 and 8 away from the point the whole chain is offset by 3.
        if (!distanceMode)
            d = crvutil_Nearest(curves, side, nullptr);
        if (crvutil_OffsetChain(curves, d, side) != 0)
            return 1;
    }
    // Reached for a single curve or when the chain failed. Each curve is handled in its own plane,
    // and in through-point mode each gets its own distance.
    bool first = true;
    for (EntData* e : curves) {
        CurveClass* c = curve_Cast(e);
        if (c == nullptr)
            continue;
        Pt3D normal, planePoint;
        // Normal and plane point feed every step below, so a curve that yields no plane is left
        // out.
        if (curve_GetPlane(e, &normal, &planePoint) == 0)
            continue;
        // The side point is moved for each curve, because the curves may lie in different planes.
        const Pt3D p = FootInPlane(side, planePoint, normal);
        if (distanceMode && InwardPastCentre(c, p, d)) {
            // No circle lies that far inside: the offset's refusal, and nothing made.
            GEI_ReportError(tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::wireOffset,
                                                  "offset: the distance is not below the circle's radius"),
                            nullptr, nullptr);
            continue;
        }
        // Through-point mode hands over a distance of 0.0 and leaves the size to the point p;
        // distance mode uses p only to tell the side.
        CurveClass* made = distanceMode ? c->Offset(3, d, &normal, &p) : c->Offset(1, 0.0, &normal, &p);
        if (made != nullptr) {
            made->SetEdgeId(0);
            // The constraint goes to the entity and id the user picked. The repeat from the edit
            // bar passes no pick, so the source curve and its own edge id are used instead.
            if (picked != nullptr)
                sketch_AddDistanceConstraint(picked, pickedId, made, d);
            else
                sketch_AddDistanceConstraint(e, c->EdgeId(), made, d);
            // The flag drops only after a curve was really kept, so the edit bar gets the first
            // one that made it into the model, even when earlier ones failed.
            if (Keep(made, first))
                first = false;
            else
                delete made;
        }
        // The distance reached becomes the stored one and shows in the edit bar. A circle of
        // radius 5 with the point 8 from its centre, in its plane, gives 3. With several curves
        // the last one's distance remains.
        if (!distanceMode) {
            Pt3D foot;
            c->ClosestPoint(0, side, &foot, nullptr, nullptr);
            s.offsetDistance = Pt3D_Distance(side, foot);
            ShowDistance();
        }
    }
    return static_cast<int16_t>(curves.size());
}

void crvutil_OffsetBarApply(const std::string& text, int16_t live) {
    CurveToolState& s = crvutil_State();
    double value = 0.0;
    // The sscanf call takes a leading number, so "12mm" reads as 12 and "abc" as nothing. It also
    // accepts "inf" and "nan", which the finite test turns away before they can reach the state.
    if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value) || value == 0.0) {
        // Half-typed text is normal while typing, so only Enter beeps.
        if (live == 0)
            beep_Port().win_Beep();
        return;
    }
    s.offsetDistance = value;
    // Live typing only stores the value; no geometry is made until Enter.
    if (live != 0)
        return;
    // The list holds plain pointers from an earlier pass, and its curves may have been deleted
    // since. Each is checked for being alive before it is used.
    std::vector<EntData*> curves;
    for (EntData* e : s.offsetList)
        if (crvutil_IsLive(e))
            curves.push_back(e);
    // One lost source drops the whole repeat: with three remembered and two alive, the list is
    // cleared and the typed value merely becomes the next distance.
    if (curves.size() != s.offsetList.size())
        s.offsetList.clear();
    if (!s.offsetList.empty()) {
        UndoList* history = undo_GetCurrent();
        // Only the tool's own offset is taken back, and only while nothing
        // came after it; otherwise the typed distance makes a fresh offset.
        if (s.offsetCommand.OnTop())
            history->PerformUndo(1);
        // Read after the undo above, so the remembered command covers just the new offset.
        const uint32_t before = history != nullptr ? history->Counter() : 0;
        {
            DrawCommand command(CRVUTIL_TEXT_OFFSET_UNDO);
            selection_Port().DeselectAll(true);
            // Always in distance mode, so an offset first made through a point is repeated at the
            // typed distance, with the stored point telling only the side.
            crvutil_Offset(curves, s.sidePoint, true, nullptr, 0);
            command.Keep();
        }
        // Remembering the repeat lets the next value replace it in turn: typing 5 and then 7 takes
        // back the offset at 5 before making the one at 7.
        s.offsetCommand.Remember(history, before);
    }
    ShowDistance();
}

// The two hooks differ only in the status text; a hook receives just the down flag, so the text
// has to be fixed in a function of its own.
int16_t crvutil_OffsetCtrlHook(int16_t down) {
    return CtrlHook(down, CRVUTIL_TEXT_NATURAL_CORNERS);
}

int16_t crvutil_OffsetThroughCtrlHook(int16_t down) {
    return CtrlHook(down, CRVUTIL_TEXT_NATURAL_CORNERS_THROUGH);
}

// Shows the two method buttons and runs the chosen method again and again until the tool is left.
// Hook and edit bar are taken down after each run, as RunMethod installs its own.
void crvutil_OffsetTool() {
    DataEntryBar* bar = gDataEntryBar;
    // There are just two buttons, so a remembered value above 1 falls back to the distance method.
    if (LastOffsetSelect > 1)
        LastOffsetSelect = 0;
    if (bar != nullptr) {
        bar->Reset();
        const std::string distanceHelp = IString_Text(CRVUTIL_TEXT_OFFSET_DISTANCE_HELP);
        const std::string throughHelp = IString_Text(CRVUTIL_TEXT_OFFSET_THROUGH_HELP);
        bar->SetField(ENTRYBAR_PICTURE, 0, 1, kPictureDistance, 0, "", distanceHelp.c_str());
        bar->SetField(ENTRYBAR_PICTURE, 1, 1, kPictureThrough, 0, "", throughHelp.c_str());
        bar->clickedField = LastOffsetSelect;
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        RunMethod(LastOffsetSelect == 1);
        drawtool_SetControlHook(nullptr);
        EditBar_Setup(nullptr, true);
        // The clicked button is read between runs, so a switch takes effect when RunMethod has
        // returned. Values above 1 are ignored and the last method stays.
        if (bar != nullptr && bar->clickedField <= 1)
            LastOffsetSelect = bar->clickedField;
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
}
