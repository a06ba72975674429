// The trim computation (see trim_compute.h).
#include "modeling/tools/trim/trim_compute.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveclip/trim_clip.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/math/lines.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/trim/trim_index.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Trimming a curve takes two steps that share arrays of crossing points and parameters:
// trim_CollectIntersections fills them from the boundaries, then trim_TrimCurve sorts them, splits
// the curve and keeps pieces according to the mode. Relimit may first lengthen a line or arc so
// that it reaches a boundary. trim_TrimSurface needs no arrays and leaves the splitting to the
// body port. The boundaries are the live, visible, selected entities other than the target, so
// edits to selected curves invalidate the boundary index. Undo data is recorded before an existing
// entity is altered, and passChanged notes that the model was changed.
constexpr uint8_t kSketchSolidSubtype = 237;

bool Ask(uint32_t text, uint32_t title) {
    return message_Port().MessageBox(2, IString_Text(text), IString_Text(title)) != 0;
}

void Tell(uint32_t text, uint32_t title) {
    message_Port().MessageBox(1, IString_Text(text), IString_Text(title));
}

// The target may itself be selected as a boundary for other curves, so it is ruled out here by
// pointer.
bool IsBoundary(EntData* e, EntData* target) {
    return e != nullptr && e != target && e->Flags().DeleteState() == ENT_LIVE && e->IsVisible() &&
           e->Flags().IsSelected() != 0;
}

// A line entity with more than two points is not stretched in Relimit.
bool IsTwoPointLine(EntData* e) {
    return e->Type() == ENT_LINE && std::min(e->NumDefPts(), e->AllocatedPts()) == 2;
}

// Appends the point with its parameter on the target while there is room.
void Append(CurveClass& target, const Pt3D& p, Pt3D* points, int16_t* count, double* parameters) {
    // Crossings past the limit are dropped. Points and parameters are written at the same index,
    // and later steps rely on that pairing.
    if (*count >= TRIM_MAX_POINTS)
        return;
    double t = 0.0;
    target.ClosestPoint(0, p, nullptr, nullptr, &t);
    points[*count] = p;
    parameters[*count] = t;
    ++*count;
}

// One boundary against the target; true when it reports that only the
// target arc's full circle meets it.
bool IntersectBoundary(CurveClass& target, EntData* boundary, int16_t mode, Pt3D* points, int16_t* count,
                       double* parameters) {
    Pt3D met[TRIM_MAX_POINTS];
    int n = 0;
    bool extension = false;
    // Earlier boundaries have used part of the arrays. Passing only what is left keeps one
    // boundary from overfilling them.
    const int room = TRIM_MAX_POINTS - *count;
    if (room <= 0)
        return false;
    if (curve_Cast(boundary) != nullptr) {
        curve_Intersect(&target, boundary, 0, met, &n, room);
        // An arc that already meets the boundary twice keeps those crossings; the full circle is
        // tried only for fewer.
        if (target.Type() == ENT_CIRCLE && mode == TRIM_RELIMIT && n < 2) {
            // The arc taken as its full circle; the boundary as it is.
            auto& arc = static_cast<CircleClass&>(target);
            CircleClass full(arc.GetCenter(), arc.GetRadius(), arc.Data().normal);
            Pt3D wide[TRIM_MAX_POINTS];
            int m = 0;
            curve_Intersect(&full, boundary, 0, wide, &m, room);
            double t = CURVE_UNCLAMPED;
            // A single circle crossing strictly inside the arc needs no lengthening. With an arc
            // met once and its circle met twice, m is 2, so this is false and both circle
            // crossings replace the one found.
            const bool inside =
                m == 1 && target.ClosestPoint(1, wide[0], nullptr, nullptr, &t) && t > 0.0 && t < 1.0;
            if (!inside && m > 0) {
                extension = true;
                std::copy(wide, wide + m, met);
                n = m;
            }
        }
    } else if (boundary->Type() == ENT_SOLID || boundary->Type() == ENT_ASURF) {
        n = trim_BodyPort().IntersectCurveBody(&target, boundary, met, room);
    }
    // The count comes from other code, so it is held to 0..room before it indexes met.
    n = std::clamp(n, 0, room);
    for (int i = 0; i < n; ++i)
        Append(target, met[i], points, count, parameters);
    return extension && n > 0;
}

// Relimit of an arc whose boundaries meet only its full circle: the nearer
// end moves onto the crossing nearest the pick; the record is emptied.
void StretchArc(CircleClass& arc, Pt3D* points, int16_t* count, const Pt3D& pick) {
    // A full circle has no end to move, and its record is left as it is.
    if (arc.IsFull() || *count == 0)
        return;
    int nearest = 0;
    for (int i = 1; i < *count; ++i)
        if (Pt3D_Distance(points[i], pick) < Pt3D_Distance(points[nearest], pick))
            nearest = i;
    // The crossing is copied out before the count drops to 0. With that count, trim_TrimCurve
    // makes no cut in Relimit, so the arc is only lengthened.
    const Pt3D P = points[nearest];
    *count = 0;
    double t = CURVE_UNCLAMPED;
    arc.ClosestPoint(1, P, nullptr, nullptr, &t);
    // A crossing already on the arc asks for no lengthening, so nothing is recorded or redrawn.
    if (t >= 0.0 && t <= 1.0)
        return;
    Pt3D start, end;
    arc.Evaluate(1, 0.0, &start, nullptr);
    arc.Evaluate(1, 1.0, &end, nullptr);
    arc.DrawAs(0);
    trim_OpenUndo();
    arc.Undo(UNDO_MISC_DATA, 0);
    arc.Undo(UNDO_PTS, 0);
    // Picks the end nearer the crossing: 3 from the start and 2 from the end gives 2, the end.
    // Equal distances give the start.
    const int16_t which = Pt3D_Distance(start, P) > Pt3D_Distance(end, P) ? 2 : 1;
    // A selected arc is a boundary too, and the box the index holds for it is about to go out of
    // date.
    if (arc.Flags().IsSelected() != 0)
        trim_BoundaryIndex().Invalidate();
    if (arc.MoveEndTo(&P, which) != 0)
        trim_State().passChanged = true;
    arc.DrawAs(1);
}

// The box diagonal of the selection together with the line.
double SelectionDiagonal(EntData* line) {
    // The box starts inside out, so the first real extents replace both corners; if it is still
    // inside out at the end, the diagonal is 0.
    Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT), hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    auto grow = [&lo, &hi](EntData* e) {
        Pt3D a(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            b(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        e->GetExtents(0, &a, &b);
        // Extents left inside out mean that the entity gave none, and it must not grow the box.
        if (a.x > b.x)
            return;
        lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
        hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
    };
    grow(line);
    Pt3D a, b;
    if (trim_UseBoundaryIndex()) {
        TrimBoundaryIndex& index = trim_BoundaryIndex();
        index.Refresh();
        if (index.Box(&a, &b)) {
            lo = Pt3D(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
            hi = Pt3D(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
        }
    } else {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (IsBoundary(e->GetEntity(), line))
                grow(e->GetEntity());
    }
    // The line lies inside this box, so lengthening each end by the diagonal carries it past the
    // box's far side in either direction.
    return lo.x > hi.x ? 0.0 : Pt3D_Distance(lo, hi);
}

// Whether piece lies on the pick point (the piece of the target that holds it).
double DistanceToPick(EntData* piece, const Pt3D& pick) {
    CurveClass* c = curve_Cast(piece);
    // The huge distance keeps an entity that is not a curve from ever counting as the piece at the
    // pick.
    if (c == nullptr)
        return 1e300;
    Pt3D foot;
    double t = 0.0;
    c->ClosestPoint(0, pick, &foot, nullptr, &t);
    return Pt3D_Distance(foot, pick);
}

// The one piece that holds the pick, or -1: of pieces meeting at a cut the
// nearest, the first of equals.
int PieceAtPick(const std::vector<EntData*>& pieces, const Pt3D& pick) {
    int best = -1;
    // Starting from TRIM_AT_PICK means that a piece farther from the pick than this is never
    // chosen, however near it is compared with the others.
    double bestDistance = TRIM_AT_PICK;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double d = DistanceToPick(pieces[i], pick);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// For pieces that have not joined the model: nothing else owns them, so they are freed here.
void DeletePieces(std::vector<EntData*>& pieces) {
    for (EntData* piece : pieces)
        delete piece;
    pieces.clear();
}

}  // namespace

// The entity is marked, not freed, and callers go on reading its attributes and links afterwards.
// The selected flag is tested before it is cleared, and the flags are recorded before they change.
void trim_DeleteRecorded(EntData* entity) {
    entity->DrawAs(0);
    if (entity->Flags().IsSelected() != 0)
        trim_BoundaryIndex().Invalidate();
    entity->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    entity->Flags().SetDeleteState(ENT_DELETED);
    entity->Flags().SetSelected(0);
    trim_State().passChanged = true;
}

// True means that the model list has taken the entity. After false the caller still owns it and
// must delete it.
bool trim_AddRecorded(EntData* entity) {
    if (entity == nullptr || ModelList == nullptr || !ModelList->Append(entity))
        return false;
    entity->Update();
    if (entity->Flags().IsSelected() != 0)
        trim_BoundaryIndex().Invalidate();
    entity->Undo(UNDO_REMOVE, 0);
    entity->DrawAs(1);
    trim_State().passChanged = true;
    return true;
}

// True lets the trim go on. With ask false no question is shown, and true simply means that no
// live link was found.
bool trim_LinkCheck(EntData* target, bool ask, int16_t mode) {
    bool linked = false;
    EntData* other = nullptr;
    if (link_FindChild(target->LinkHead(), LINK_ALL, 1, &other) && other != nullptr &&
        other->Flags().DeleteState() == ENT_LIVE) {
        // These children need no question: a trim that may ask goes on, while the silent check
        // still reports the link.
        if (other->Type() == ENT_DCM ||
            (other->Type() == ENT_SOLID && other->IsSubType() == kSketchSolidSubtype))
            return ask;
        linked = true;
    }
    other = nullptr;
    if (!linked && link_FindParent(target->LinkHead(), LINK_ALL, 1, &other) && other != nullptr &&
        other->Flags().DeleteState() == ENT_LIVE)
        linked = true;
    if (!linked)
        return true;
    if (!ask)
        return false;
    if (mode == TRIM_SEGMENT) {
        if (!Ask(TRIM_TEXT_ASK_SEGMENT_LINKS, TRIM_TEXT_TITLE))
            return false;
        // Relinking the drawing views is already a change, so the command opens here, ahead of the
        // cut.
        trim_OpenUndo();
        target->RelinkDrawingViews(1, 0);
        trim_State().passChanged = true;
        return true;
    }
    return Ask(TRIM_TEXT_ASK_LINKS, TRIM_TEXT_TITLE);
}

void trim_HandOverLinks(EntData* target, EntData* piece) {
    // The silent form of the check is used because this runs in the middle of a command; true from
    // it means there is nothing to hand over.
    if (target->LinkHead() == nullptr || trim_LinkCheck(target, false, trim_State().mode))
        return;
    sketch_ConstraintPort().DeleteConstraints(target);
    // The replacement is saved for undo before the links are moved to the piece.
    undo_SaveReplace(target, piece);
    link_ReplaceEntity(target, piece);
}

void trim_CollectIntersections(EntData* entity, int16_t mode, Pt3D* points, int16_t* count,
                               double* parameters, const Pt3D& pick) {
    *count = 0;
    CurveClass* target = curve_Cast(entity);
    if (target == nullptr)
        return;
    const bool stretchLine = mode == TRIM_RELIMIT && IsTwoPointLine(entity);
    Pt3D keptStart, keptEnd;
    if (stretchLine) {
        // The true ends are kept because the line is stretched in place and each end may have to
        // go back.
        keptStart = entity->RefPts(0);
        keptEnd = entity->RefPts(1);
        trim_OpenUndo();
        entity->Undo(UNDO_PTS, 0);
        const double d = SelectionDiagonal(entity);
        const Pt3D dir = curve_Cast(entity) != nullptr ? (keptEnd - keptStart) : Pt3D();
        const double length = dir.Length();
        // A line of no length has no direction to stretch along and keeps its points.
        if (length > DRAWTOOL_ZERO_VECTOR) {
            const Pt3D unit = dir * (1.0 / length);
            Pt3D* pts = entity->AccessPts(ENT_PTS_START);
            // Only the crossings see the stretched line (they read its
            // points): it is updated once its ends are settled below, so
            // that a stretch taken back leaves its caches and dependents alone.
            pts[0] = keptStart - unit * d;
            // With d = 10, a line from x = 0 to x = 1 runs from -10 to 11 while the crossings are
            // sought.
            pts[1] = keptEnd + unit * d;
            if (entity->Flags().IsSelected() != 0)
                trim_BoundaryIndex().Invalidate();
        }
    }
    bool extension = false;
    // An arc in Relimit meets boundaries on its full circle, beyond its box:
    // it walks them all; every other target asks the index for the
    // boundaries whose boxes meet its own.
    const bool walk = !trim_UseBoundaryIndex() || (mode == TRIM_RELIMIT && entity->Type() == ENT_CIRCLE);
    std::vector<EntData*> boundaries;
    if (walk) {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (IsBoundary(e->GetEntity(), entity))
                boundaries.push_back(e->GetEntity());
    } else {
        TrimBoundaryIndex& index = trim_BoundaryIndex();
        index.Refresh();
        Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        entity->GetExtents(0, &lo, &hi);
        // Without extents there is no box to compare, so every indexed boundary is a candidate.
        if (lo.x > hi.x)
            index.All(entity, &boundaries);
        else
            index.Candidates(lo, hi, entity, &boundaries);
    }
    for (EntData* boundary : boundaries) {
        if (*count >= TRIM_MAX_POINTS)
            break;
        if (IntersectBoundary(*target, boundary, mode, points, count, parameters))
            extension = true;
    }
    if (mode == TRIM_RELIMIT && entity->Type() == ENT_CIRCLE && extension) {
        if (auto* arc = dynamic_cast<CircleClass*>(entity))
            StretchArc(*arc, points, count, pick);
        return;
    }
    if (!stretchLine)
        return;
    // The ends go back where no crossing lies beyond them.
    bool needStart = false, needEnd = false;
    for (int i = 0; i < *count; ++i) {
        Pt3D foot;
        // Measured on the original line: t below 0 needs the longer start and t above 1 the longer
        // end. On the line from 0 to 1, a crossing at x = 5 gives t = 5, so the end stays at 11
        // and the start returns to 0.
        const double t = Pt3D_ProjectOnSegment(points[i], keptStart, keptEnd, &foot);
        needStart = needStart || t < 0.0;
        needEnd = needEnd || t > 1.0;
    }
    Pt3D* pts = entity->AccessPts(ENT_PTS_START);
    if (!needStart)
        pts[0] = keptStart;
    if (!needEnd)
        pts[1] = keptEnd;
    if (needStart || needEnd)
        trim_State().passChanged = true;
    if (entity->Flags().IsSelected() != 0)
        trim_BoundaryIndex().Invalidate();
    if (needStart || needEnd)
        entity->Update();
    // With both ends still stretched the parameters remain right. Otherwise the line has changed
    // since they were found: the crossing at x = 5 was 15/21 on -10..11 and is 5/11 on 0..11.
    if (needStart && needEnd)
        return;
    const Pt3D a = entity->RefPts(0), b = entity->RefPts(1);
    for (int i = 0; i < *count; ++i) {
        Pt3D foot;
        parameters[i] = Pt3D_ProjectOnSegment(points[i], a, b, &foot);
    }
}

// Sorts the caller's points and parameters in place, so their order differs afterwards.
void trim_TrimCurve(EntData* entity, const Pt3D& pick, Pt3D* points, int16_t count, double* parameters) {
    CurveClass* target = curve_Cast(entity);
    TrimState& state = trim_State();
    if (target == nullptr)
        return;
    // Without crossings only Simple has something to offer, which is deleting the whole curve once
    // the user agrees.
    if (count <= 0) {
        if (state.mode != TRIM_SIMPLE || !Ask(TRIM_TEXT_ASK_DELETE, TRIM_TEXT_ASK_DELETE_TITLE))
            return;
        trim_OpenUndo();
        sketch_ConstraintPort().DeleteConstraints(entity);
        trim_DeleteRecorded(entity);
        return;
    }
    double tp = 0.0;
    target->ClosestPoint(0, pick, nullptr, nullptr, &tp);
    Pt3D s, e;
    target->Evaluate(1, 0.0, &s, nullptr);
    target->Evaluate(1, 1.0, &e, nullptr);
    const bool closed = Pt3D_Distance(s, e) < TRIM_AT_PICK;

    // The search for the cuts on either side of the pick needs ascending parameters.
    trim_SortByParameter(parameters, points, count);
    std::vector<Pt3D> cuts;
    if (count == 1 || state.mode == TRIM_SEGMENT) {
        cuts.assign(points, points + count);
    } else {
        int c = 0;
        // Finds the cuts next to the pick. With crossings at 0.2, 0.5 and 0.9, a pick at 0.6 cuts
        // at 0.5 and 0.9. A pick at 0.95 cuts an open curve at 0.9 alone, but a closed one at 0.2
        // and 0.9, as its picked part runs through the seam.
        while (c < count && parameters[c] < tp)
            ++c;
        if (c > 0 && c < count)
            cuts = {points[c - 1], points[c]};
        else if (closed)
            cuts = {points[0], points[count - 1]};
        else
            cuts = {c == count ? points[count - 1] : points[0]};
    }
    kelList list;
    target->SplitAt(cuts.data(), static_cast<int>(cuts.size()), &list);
    std::vector<EntData*> pieces;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* piece = static_cast<EntData*>(list.GetAt(i)))
            pieces.push_back(piece);
    if (pieces.empty()) {
        Tell(TRIM_TEXT_NO_PIECE, TRIM_TEXT_TITLE);
        return;
    }
    for (EntData* piece : pieces) {
        EntData::CopyAttributes(entity, piece);
        // Pieces of a selected curve go on serving as boundaries. This must come before
        // trim_DeleteRecorded, which clears the flag on the source.
        piece->Flags().SetSelected(entity->Flags().IsSelected());
        if (state.segmentColouring != 0 && globals != nullptr)
            piece->Pen().SetColor(globals->DefaultPen.GetColor());
    }
    const int picked = PieceAtPick(pieces, pick);
    // Refusals come before trim_OpenUndo, so they leave neither a command nor a changed curve.
    if (state.mode != TRIM_SEGMENT && picked < 0) {
        // No piece holds the pick: nothing changes.
        DeletePieces(pieces);
        return;
    }
    bool wholeCurve = false;
    // A single piece is the whole curve, and removing it would leave nothing, so the user is asked
    // as when there are no crossings.
    if (state.mode == TRIM_SIMPLE && pieces.size() == 1) {
        if (!Ask(TRIM_TEXT_ASK_DELETE, TRIM_TEXT_ASK_DELETE_TITLE)) {
            DeletePieces(pieces);
            return;
        }
        wholeCurve = true;
    }
    trim_OpenUndo();
    trim_DeleteRecorded(entity);
    if (wholeCurve)
        sketch_ConstraintPort().DeleteConstraints(entity);
    bool handedOver = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EntData* piece = pieces[i];
        const bool atPick = static_cast<int>(i) == picked;
        // With three pieces and the middle one picked, Segment keeps all three, Relimit the middle
        // one and Simple the two outer ones.
        const bool keep = state.mode == TRIM_SEGMENT || (state.mode == TRIM_RELIMIT ? atPick : !atPick);
        if (!keep || !trim_AddRecorded(piece)) {
            delete piece;
            continue;
        }
        // Links can go to one piece only, so the first that joins the model takes them.
        if (state.mode != TRIM_SEGMENT && !handedOver) {
            handedOver = true;
            trim_HandOverLinks(entity, piece);
        }
        if (state.mode == TRIM_SIMPLE)
            sketch_ConstraintPort().RevisitConstraints(entity, piece);
    }
}

// Goes by the mode passed in, not the one in TrimState, and walks the model list without the
// index.
void trim_TrimSurface(EntData* surface, const Pt3D& pick, int16_t mode) {
    std::vector<EntData*> curves;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (IsBoundary(e->GetEntity(), surface))
            curves.push_back(e->GetEntity());
    std::vector<EntData*> pieces;
    const bool split = trim_BodyPort().SplitSurface(surface, curves, &pieces);
    std::vector<bool> atPick(pieces.size(), false);
    bool anyAtPick = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A piece takes the source's attributes first: a piece that is not shown yet
        // would not answer the pick.
        EntData::CopyAttributes(surface, pieces[i]);
        // Each piece is tested by itself, so several may count as picked, unlike the single index
        // used for curves.
        atPick[i] = trim_BodyPort().PieceAtPick(pieces[i], pick);
        anyAtPick = anyAtPick || atPick[i];
    }
    // The pieces are in no list yet: those not kept are deleted, the kept ones
    // join the model inside the trim's command.
    auto discard = [](EntData* piece) { delete piece; };
    // Every refusal is settled here, before the surface is touched, and all pieces are freed.
    if (!split || pieces.empty() || !anyAtPick) {
        Tell(split && !pieces.empty() ? TRIM_TEXT_NO_FACE_AT_PICK : TRIM_TEXT_NO_PIECE, TRIM_TEXT_TITLE);
        for (EntData* piece : pieces)
            discard(piece);
        return;
    }
    surface->DrawAs(0);
    trim_OpenUndo();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EntData* piece = pieces[i];
        const bool keep = mode == TRIM_SEGMENT || (mode == TRIM_RELIMIT ? atPick[i] : !atPick[i]);
        // Append hands the piece to the model; a piece refused by it is still ours to delete.
        if (!keep || ModelList == nullptr || !ModelList->Append(piece)) {
            discard(piece);
            continue;
        }
        // Unlike the pieces of a curve, these do not stay selected as boundaries.
        piece->Flags().SetSelected(0);
        piece->Undo(UNDO_REMOVE, 0);
        piece->DrawAs(1);
    }
    // The source surface is hidden, not deleted, and its flags are recorded before hiddenState
    // changes.
    surface->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    surface->Flags().hiddenState = 1;
    trim_State().passChanged = true;
}
