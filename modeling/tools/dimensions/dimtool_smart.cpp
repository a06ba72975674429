// The smart dimension tool (see dimtool_smart.h).
#include "modeling/tools/dimensions/dimtool_smart.h"

#include <cmath>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/math/outline.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

namespace {

// Turns one or two picks into the dimension that suits them, then lets it follow the cursor until
// a click places it. dimtool_SmartDimension drives the loop: picks land in the shared DimPick
// variables, their kinds and snaps choose between an angle, a radial and a linear dimension, and
// the chosen function builds it and hands it to Place. Place tracks the mouse with FollowCursor as
// callback, and deletes the dimension if the tool is left. The undo step is recorded after
// placement, so an abandoned dimension leaves none. The placing functions are also open to other
// tools.
constexpr double kOnPoint = 1e-4;
constexpr double kSamePosition = 1e-6;
constexpr double kClosedCurve = 0.001;
// Reach of the bands in dimtool_LinearKindAt, counted to each side of the measured points, so a
// band is 100 wide in all.
constexpr double kBand = 50.0;

// What the placement moves: the dimension, and for a linear one the measured
// points and whether it is aligned (its kind then stays 'L').
struct Placement : public InputEvent {
    // Deriving from InputEvent lets FollowCursor get this state back by casting the record it is
    // handed; the callback must therefore be set on a Placement and on nothing else.
    Placement() : InputEvent(1, 1) { ShowMarkers = 0; }
    DimenClass* dimension = nullptr;
    // Cursor position of the previous step, on the dimension's plane; FollowCursor moves points by
    // the difference from it.
    Pt3D last;
    bool linear = false, aligned = false, angular = false;
    // Read when linear is set and aligned is not, to choose the kind again at each move.
    Pt3D p0, p1;
    // The measured lines, needed when angular is set; they are borrowed, not owned.
    EntData* line1 = nullptr;
    EntData* line2 = nullptr;
};

// Compares axis by axis, so a step of 1e-6 along one axis is enough to count as a move.
bool Moved(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= kSamePosition || std::fabs(a.y - b.y) >= kSamePosition ||
           std::fabs(a.z - b.z) >= kSamePosition;
}

// The point projected onto the dimension's plane along the view direction.
Pt3D OnPlane(const DimenClass& dimension, const Pt3D& point) {
    // Without a view or a first point there is no direction or plane to project with, and the
    // point is passed through. The same happens when the intersection fails.
    if (gCurView == nullptr || !dimension.HasPoints())
        return point;
    Pt3D out = point;
    if (!GEOM_LinePlaneIntersect(&out, point, gCurView->ViewDirection(), dimension.Style.PlaneNormal,
                                 dimension.RefPts(0)))
        return point;
    return out;
}

// The angular layout for the reference point: quadrant, text points and
// the six definition points. False when the lines give no quadrant.
bool LayOutAngle(DimenClass& dimension, EntData* first, EntData* second, const Pt3D& reference) {
    Pt3D points[6];
    // On failure the six definition points are not reassigned, so during tracking the last good
    // layout stays in place.
    if (angdim_ChooseQuadrant(dimension, first, second, reference, points, 1) == 0)
        return false;
    dimtool_SetTextPoints(points, reference);
    dimension.AssignPts(points, 6);
    dimension.SetFontStyle(dimension.GetFontStyle());
    return dimension.Update() != 0;
}

int16_t FollowCursor(InputEvent* record, Pt3D point, int16_t phase) {
    auto* place = static_cast<Placement*>(record);
    DimenClass* d = place->dimension;
    // Other phases are ignored, which is why Place passes the hover phase when it applies the
    // final click itself.
    if (d == nullptr || (phase != INPUT_PHASE_HOVER && phase != INPUT_PHASE_DRAG))
        return 1;
    const Pt3D at = OnPlane(*d, point);
    if (!Moved(at, place->last))
        return 1;
    // Mode 4 comes before the geometry changes and mode 1 after; Place likewise uses mode 4 just
    // before it removes a dimension.
    d->DrawAs(4);
    if (place->angular) {
        // The result is ignored on purpose of tracking: a position that gives no quadrant does not
        // end it, and the next move tries again.
        LayOutAngle(*d, place->line1, place->line2, at);
    } else {
        // The kind is settled before the point moves, because the offset below is derived for the
        // kind in force.
        if (place->linear)
            d->SetKind(place->aligned ? uint8_t{'L'} : dimtool_LinearKindAt(place->p0, place->p1, at));
        // Index 2 is the text point; a dimension with two points or fewer is moved by its first
        // point instead.
        const int32_t moved = d->NumDefPts() > 2 ? 2 : 0;
        if (Pt3D* p = d->AccessPts(moved))
            *p += at - place->last;
        // The dimension line goes through the moved text point: its
        // distance from the measured points follows the point.
        if (moved == 2 && dim_IsLinearKind(d->Kind()))
            hvpdim_DeriveFirstOffset(*d);
        d->Update();
    }
    d->DrawAs(1);
    place->last = at;
    return 1;
}

// Follows the cursor until the click that places the dimension; the
// dimension is removed and deleted when the tool is left instead.
DimenClass* Place(Placement& place, uint32_t prompt) {
    // A prompt of 0 keeps the current status text; PlaceAngle uses that.
    if (prompt != 0)
        dimtool_Status(1, prompt);
    Pt3D cursor;
    if (gSCData != nullptr)
        gSCData->GetCursorPoint(cursor);
    place.last = OnPlane(*place.dimension, cursor);
    // Starting from the text point itself makes the first move carry the text right to the cursor,
    // since the point plus (at - point) is at. An angle is left out because LayOutAngle works from
    // the absolute position.
    if (place.dimension->NumDefPts() > 2 && !place.angular)
        place.last = place.dimension->RefPts(2);
    place.Feedback = FollowCursor;
    place.input_TrackPoints(INPUT_TRACK_MIN);
    DimenClass* d = place.dimension;
    // The bar and the model list let go of the dimension before it is deleted. Callers must go on
    // with the returned pointer, as their own one is dangling after this branch.
    if (gLeaveTool != 0 || place.NumPts < 1) {
        if (gSelect != nullptr)
            gSelect->DeselectAll(true);
        EditBar_SetEntity(nullptr);
        d->DrawAs(4);
        if (ModelList != nullptr)
            ModelList->RemoveEntity(d);
        delete d;
        return nullptr;
    }
    // The click itself places the dimension where the last move left it.
    FollowCursor(&place, place.RefPts(0), INPUT_PHASE_HOVER);
    return d;
}

// Places an angle between the two lines as Place does; the quadrant the
// angle opens into follows the cursor.
DimenClass* PlaceAngle(DimenClass* dimension, EntData* first, EntData* second) {
    Placement place;
    place.dimension = dimension;
    place.angular = true;
    place.line1 = first;
    place.line2 = second;
    return Place(place, 0);
}

void DiscardMouseButtons() {
    // Empties the queue of button events, so that the click that made the pick does not place the
    // new dimension at once.
    while (win_PollMouseButton() != 0) {
    }
}

double DrawingViewScale() {
    // With no active drawing view the scale is 1, and the scaling done by the callers has no
    // effect.
    if (globals == nullptr || globals->ActiveDrawingView == nullptr)
        return 1.0;
    return ent_Services().auxview_GetScale(globals->ActiveDrawingView);
}

bool IsCurve(const EntData* e) {
    return e != nullptr && e->Category() == 1;
}

}  // namespace

DimenClass* dimtool_PlaceLinear(DimenClass* dimension) {
    if (dimension == nullptr)
        return nullptr;
    DiscardMouseButtons();
    // The linear flag stays off here, so the dimension keeps the kind it came with wherever the
    // cursor goes.
    Placement place;
    place.dimension = dimension;
    return Place(place, DIMTOOL_TEXT_PLACE_LINEAR);
}

DimenClass* dimtool_PlaceAngular(DimenClass* dimension, EntData* first, EntData* second) {
    if (dimension == nullptr)
        return nullptr;
    DiscardMouseButtons();
    DimenClass* placed = PlaceAngle(dimension, first, second);
    // While placing, the quadrant follows the cursor; it is pinned once the click has settled it.
    if (placed != nullptr)
        angdim_PinQuadrant(*placed);
    return placed;
}

void dimtool_RecordPlaced(DimenClass* dimension, uint32_t undoName) {
    if (dimension == nullptr)
        return;
    if (UndoList* history = undo_GetCurrent();
        history != nullptr && history->InitList(dimtool_Text(undoName).c_str(), 1)) {
        // The dimension is in the model already, so the step is recorded as one whose undo removes
        // it. Joining the sketch happens before the list closes and so belongs to the same step.
        dimension->Undo(UNDO_REMOVE, 0);
        dimtool_JoinSketch(dimension);
        history->CloseList();
    }
}

void dimtool_TakePick(int which) {
    // References to the shared pick variables, so the assignments below change the globals
    // themselves. Any value other than 2 means the first pick.
    EntData*& entity = which == 2 ? DimPickEntity2 : DimPickEntity1;
    EntData*& curve = which == 2 ? DimPickCurve2 : DimPickCurve1;
    dimtool_ResolvePick(&entity, &curve, which == 2 ? &DimPickPoint2 : &DimPickPoint1);
    // A linkable entity stands in for its curve, so the later type tests look at the entity that
    // will be linked.
    if (dimtool_Linkable(entity))
        curve = entity;
}

// These snaps mean that a definite point was picked; with other snaps the pick counts as the curve
// as a whole.
bool dimtool_SnappedKind(int16_t snapKind) {
    return snapKind == SNAP_ENDPOINT || snapKind == SNAP_CENTER || snapKind == SNAP_KEY_POINT;
}

CurveClass* dimtool_EdgeCurveAt(SolidClass* solid, const Pt3D& point) {
    if (solid == nullptr)
        return nullptr;
    // Returns the first edge within 1e-4 of the point, not the nearest. The solid keeps ownership,
    // so the pointer is good no longer than its edge curves.
    for (const std::unique_ptr<CurveClass>& curve : solid->EdgeCurves()) {
        if (!curve)
            continue;
        Pt3D foot;
        double t = 0.0;
        if (curve->ClosestPoint(0, point, &foot, nullptr, &t) && Pt3D_Distance(foot, point) < kOnPoint)
            return curve.get();
    }
    return nullptr;
}

void dimtool_ResolvePick(EntData** entity, EntData** curve, Pt3D* point) {
    EntData* e = nullptr;
    EntData* c = nullptr;
    Pt3D p;
    if (gSCData != nullptr) {
        e = gSCData->GetSnapEntity();
        gSCData->GetCursorPoint(p);
        c = gSCData->GetSnapCurve();
    }
    if (e != nullptr && e->Type() == ENT_SOLID && ModelList != nullptr) {
        // A point entity lying on the solid is what the user aimed at.
        for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
            EntData* candidate = el->GetEntity();
            if (candidate != nullptr && candidate->Type() == ENT_POINT && candidate->IsVisible() &&
                candidate->HasPoints() && Pt3D_Distance(candidate->RefPts(0), p) < kOnPoint)
                e = c = candidate;
        }
    }
    // Reached with a solid still in e when the scan found no point; a point held as second snap
    // entity then takes the place of both solid and curve.
    if (e != nullptr && c != nullptr && e->Type() == ENT_SOLID && gSCData != nullptr &&
        gSCData->snapEntity2 != nullptr && gSCData->snapEntity2->Type() == ENT_POINT)
        e = c = gSCData->snapEntity2;
    // Last resort for a solid snapped without a curve: look for the edge under the pick. The curve
    // may still be null afterwards.
    if (c == nullptr && e != nullptr && e->Type() == ENT_SOLID)
        c = dimtool_EdgeCurveAt(dynamic_cast<SolidClass*>(e), p);
    if (entity != nullptr)
        *entity = e;
    if (curve != nullptr)
        *curve = c;
    if (point != nullptr)
        *point = p;
}

bool dimtool_LinesCross(EntData* first, EntData* second) {
    if (first == nullptr || second == nullptr || first->Type() != ENT_LINE || second->Type() != ENT_LINE ||
        first->NumDefPts() < 2 || second->NumDefPts() < 2)
        return false;
    Pt3D u = first->RefPts(1) - first->RefPts(0);
    Pt3D v = second->RefPts(1) - second->RefPts(0);
    if (!u.Normalize() || !v.Normalize())
        return false;
    // Compares directions alone and does not look for a meeting point. The absolute value treats
    // opposite directions as parallel too, and the limit of 0.999999 rejects lines within about
    // 0.08 degrees of each other.
    return std::fabs(u * v) < 0.999999;
}

uint8_t dimtool_LinearKindAt(const Pt3D& p0, const Pt3D& p1, const Pt3D& c) {
    Pt3D x = dimtool_PlaneX(), y = dimtool_PlaneY();
    x.Normalize();
    y.Normalize();
    const Pt3D up(0, 0, 1);
    auto inside = [&](const Pt3D& a, const Pt3D& b, const Pt3D& e, const Pt3D& f) {
        const Pt3D polygon[5] = {a, b, e, f, a};
        // World XY: the tests ignore z.
        Pt3D flat[5];
        for (int i = 0; i < 5; ++i)
            flat[i] = Pt3D(polygon[i].x, polygon[i].y, 0.0);
        return GEOM_PointInPolygon(Pt3D(c.x, c.y, 0.0), &up, flat, 5);
    };
    // The box of the two ends along the plane's X axis.
    const Pt3D foot1 = p0 + x * ((p1 - p0) * x);
    const Pt3D foot0 = p1 + x * ((p0 - p1) * x);
    if (inside(p0, foot1, p1, foot0))
        return 'O';
    // The box is tested first, then the Y band, then the X band, so the earlier test wins where
    // they overlap. With the same ends, (15, 40) gives 'M', (60, 5) gives 'N', and (60, 40) lies
    // in neither and falls through to 'O'.
    const Pt3D y50 = y * kBand, x50 = x * kBand;
    if (inside(p0 + y50, p1 + y50, p1 - y50, p0 - y50))
        return 'M';
    if (inside(p0 - x50, p1 - x50, p1 + x50, p0 + x50))
        return 'N';
    return 'O';
}

DimenClass* dimtool_SmartRadial(EntData* curve, const Pt3D& point) {
    DiscardMouseButtons();
    double sweep = 0.0;
    if (auto* circle = dynamic_cast<CircleClass*>(curve))
        sweep = circle->GetSweepAngle();
    else if (auto* ellipse = dynamic_cast<EllipseClass*>(curve))
        sweep = std::fabs(ellipse->GetEndAngle() - ellipse->GetStartAngle());
    else
        return nullptr;
    DimenClass* d = nullptr;
    // A sweep above 359 counts as a full turn and gets a diameter; an arc of 270 gets a radius.
    // The margin of one degree takes in closed curves whose sweep falls slightly short of 360.
    if (sweep > 359.0) {
        d = dimtool_NewDiameterDim(curve, point, false);
        if (d != nullptr) {
            d->SetKind(DIMTOOL_DIAMETER_OUT);
            d->Update();
        }
    } else {
        d = dimtool_NewRadiusDim(curve, point, false);
    }
    if (d == nullptr)
        return nullptr;
    const double s = DrawingViewScale();
    // Skipped when the view scale is practically 1. At a scale of 0.5 an offset of 4 becomes 2.
    if (std::fabs(1.0 / s - 1.0) > 1e-8) {
        d->SetFirstOffset(d->GetFirstOffset(1) * s, 1);
        d->SetNextOffset(d->GetNextOffset(1) * s, 1);
    }
    // The line width is scaled for the time of placing; the call with swapped arguments after
    // Place reverses it. After a null from Place there is no dimension left to restore.
    d->ScaleLineWidth(s, 1.0);
    d->Update();
    Placement place;
    place.dimension = d;
    d = Place(place, DIMTOOL_TEXT_PLACE_RADIAL);
    if (d != nullptr)
        d->ScaleLineWidth(1.0, s);
    return d;
}

DimenClass* dimtool_SmartLinear(EntData* first, EntData* second, bool firstSnapped, bool secondSnapped,
                                const Pt3D& p0in, const Pt3D& p1in) {
    DiscardMouseButtons();
    if (first != nullptr && first->Type() == ENT_SURF && second == nullptr)
        return nullptr;
    // Two picks give an aligned dimension unless both snapped to definite points; in that case, as
    // with a single pick, the kind follows the cursor.
    const bool aligned = second != nullptr && (!firstSnapped || !secondSnapped);
    // A drawing view's line that stands for a circular model edge gets a
    // diameter where it was picked, as its own undo step; it is not placed.
    if (first != nullptr && first->Type() == ENT_LINE && first->IsSubType() == 2) {
        Pt3D centre;
        if (auxview_GetEdgeCircle(*first, &centre)) {
            // Null is returned although a dimension may have been made, which keeps
            // dimtool_SmartDimension from recording a second step for it.
            dimtool_NewDiameterDim(first, p1in, true);
            return nullptr;
        }
    }
    Pt3D p0 = p0in, p1 = p1in;
    // One curve picked alone is measured from end to end, so its points at parameters 0 and 1
    // replace the pick points.
    if (second == nullptr && IsCurve(first)) {
        auto* curve = dynamic_cast<CurveClass*>(first);
        if (curve == nullptr || curve->Evaluate(0, 0.0, &p0, nullptr) == 0 ||
            curve->Evaluate(0, 1.0, &p1, nullptr) == 0)
            return nullptr;
        // A closed curve has no length to dimension.
        if (Pt3D_Distance(p0, p1) < kClosedCurve)
            return nullptr;
    }
    // A starting value judged at the second pick point; FollowCursor chooses again as the cursor
    // moves, unless the dimension is aligned.
    const uint8_t kind = aligned ? uint8_t{'L'} : dimtool_LinearKindAt(p0, p1, p1in);
    const Pt3D points[2] = {p0, p1};
    DimenClass* d = dimtool_NewLinearDim(kind, false, points, 2, 0.0);
    if (d == nullptr)
        return nullptr;
    const double s = DrawingViewScale();
    if (std::fabs(1.0 / s - 1.0) > 1e-8)
        d->SetFirstOffset(d->GetFirstOffset(1) * s, 1);
    d->ScaleLineWidth(s, 1.0);
    d->Update();
    Placement place;
    place.dimension = d;
    place.linear = true;
    place.aligned = aligned;
    place.p0 = p0;
    place.p1 = p1;
    d->Style.AutoText = 1;
    d = Place(place, DIMTOOL_TEXT_PLACE_LINEAR);
    if (d != nullptr)
        d->ScaleLineWidth(1.0, s);
    return d;
}

DimenClass* dimtool_SmartAngular(EntData* first, EntData* second, const Pt3D& p0, const Pt3D& p1) {
    DiscardMouseButtons();
    auto* d = new (std::nothrow) AngularDimen(DefaultDimStyle);
    if (d == nullptr)
        return nullptr;
    const double s = DrawingViewScale();
    d->ScaleLineWidth(s, 1.0);
    d->SetPrecision(DefaultAngularPrecision);
    d->SetText(dimtool_Options().AngularText.c_str());
    d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*d);
    // The midpoint of the picks chooses the first quadrant: picks at (0, 4) and (6, 0) give (3,
    // 2).
    const Pt3D reference = (p0 + p1) * 0.5;
    dimtool_LinkToPicks(*d, LINK_DIMENSION);
    // The tests run in order, so the dimension enters the model list only after a successful
    // layout, and deleting it here never leaves a stale list entry.
    if (!LayOutAngle(*d, first, second, reference) || ModelList == nullptr || !ModelList->Append(d)) {
        delete d;
        return nullptr;
    }
    d->DrawAs(1);
    EditBar_SetEntity(d);
    DimenClass* placed = PlaceAngle(d, first, second);
    if (placed != nullptr) {
        placed->ScaleLineWidth(1.0, s);
        angdim_PinQuadrant(*placed);
    }
    return placed;
}

int16_t dimtool_SmartDimension(int16_t) {
    if (sketch_IsActive())
        dimtool_AttachValueBar(nullptr);
    LastToolDim.Clear();
    // Kept so the user's selection filter can be put back at the end; the loop has no return
    // inside it, so each way out passes that line.
    const PickRequest saved = CurrentRequest;
    PickRequest request = saved;
    SelectFilter::Set(request, 0, SELFILTER_CLEAR_ALL);
    SelectFilter::Set(request, 1, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
    Selection::SetCurrentRequest(request);
    while (gLeaveTool == 0) {
        dimtool_ClearPicks();
        bool snapped1 = false, snapped2 = false;
        dimtool_Status(1, DIMTOOL_TEXT_SMART_FIRST);
        if (gSCData != nullptr) {
            gSCData->SelectOnlySnapFilter(-3, 0);
            for (int16_t f : {-2, -8, -13, -1})
                gSCData->SetSnapFilter(f, 1, 0);
        }
        InputEvent first(1, 1);
        first.ShowMarkers = 0;
        first.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool == 0 && first.NumPts >= 1) {
            dimtool_TakePick(1);
            snapped1 = dimtool_SnappedKind(first.LastHit.SnapKind);
            const bool shift = globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) != 0;
            // A second pick is asked for when the first hit a definite point or Shift is down. A
            // plain click on a curve goes straight to measuring that curve alone.
            if (shift || snapped1) {
                dimtool_Status(1, DIMTOOL_TEXT_SMART_SECOND);
                InputEvent second(1, 1);
                second.ShowMarkers = 0;
                second.input_TrackPoints(INPUT_TRACK_STEP);
                if (gLeaveTool == 0 && second.NumPts >= 1) {
                    dimtool_TakePick(2);
                    snapped2 = dimtool_SnappedKind(second.LastHit.SnapKind);
                }
            }
        }
        if (gSCData != nullptr)
            gSCData->SaveState();
        // Leaves before the selection update below is opened, so each BeginEndUpdate(1) is matched
        // by its (2). A first pick without a point also ends the tool.
        if (gLeaveTool != 0 || first.NumPts < 1)
            break;
        if (gSelect != nullptr)
            gSelect->BeginEndUpdate(1);
        DimenClass* made = nullptr;
        if (EntData* c1 = DimPickCurve1) {
            EntData* c2 = DimPickCurve2;
            // Order decides: two unsnapped lines that are not parallel give an angle, a circle or
            // ellipse picked alone a radial dimension, and the remaining accepted categories a
            // linear one. Two parallel lines therefore fall through to the linear case.
            if (!snapped1 && !snapped2 && dimtool_LinesCross(c1, c2))
                made = dimtool_SmartAngular(c1, c2, DimPickPoint1, DimPickPoint2);
            else if ((c1->Type() == ENT_CIRCLE || c1->Type() == ENT_ELLIPSE) && c2 == nullptr)
                made = dimtool_SmartRadial(c1, DimPickPoint1);
            else if (c1->Category() == 1 || c1->Category() == 2 || c1->Category() == 8)
                made = dimtool_SmartLinear(c1, c2, snapped1, snapped2, DimPickPoint1,
                                           c2 != nullptr ? DimPickPoint2 : DimPickPoint1);
        }
        // made may be null here, after a cancelled placement or an unsuitable pick; the last
        // dimension is then replaced by null and dimtool_RecordPlaced does nothing.
        LastToolDim.Set(made);
        dimtool_RecordPlaced(made, DIMTOOL_UNDO_LINEAR);
        dimtool_AttachValueBar(made);
        if (gSelect != nullptr)
            gSelect->BeginEndUpdate(2);
    }
    if (gSCData != nullptr)
        gSCData->SaveState();
    dimtool_ClearPicks();
    win_SetCursorShape(38);
    EditBar_Setup(nullptr, true);
    Selection::SetCurrentRequest(saved);
    return 0;
}
