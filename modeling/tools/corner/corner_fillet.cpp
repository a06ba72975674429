// The fillet and corner constructions (see corner.h): the arc between two
// curves, the corner where they meet, and the cutting of the curves back to
// either, each change recorded into the caller's open command.
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/tangent.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_fillet.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/corner/corner_pieces.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr double kOffPlane = 0.001;
constexpr double kSnapParameter = 1e-8;

Pt3D Foot(CurveClass* curve, const Pt3D& p, double* t = nullptr) {
    Pt3D foot = p;
    double local = 0.0;
    curve->ClosestPoint(0, p, &foot, nullptr, &local);
    if (t != nullptr)
        *t = local;
    return foot;
}

int NearestOf(const Pt3D* points, int count, const Pt3D& to) {
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < count; ++i) {
        const double d = Pt3D_Distance(points[i], to);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Whether the foot of p lies strictly inside the piece.
bool FootInside(EntData* piece, const Pt3D& p, double* distance) {
    CurveClass* c = curve_Cast(piece);
    double t = 0.0;
    const Pt3D foot = Foot(c, p, &t);
    if (std::abs(t) < kSnapParameter)
        t = 0.0;
    if (std::abs(1.0 - t) < kSnapParameter)
        t = 1.0;
    *distance = Pt3D_Distance(p, foot);
    return t > 0.0 && t < 1.0;
}

// The piece that stays of a curve split at a point: when one piece holds the
// foot of `covered` inside it, the other; else the one farther from it.
int PieceAwayFrom(const std::vector<EntData*>& pieces, const Pt3D& covered) {
    double d0 = 0.0, d1 = 0.0;
    const bool in0 = FootInside(pieces[0], covered, &d0);
    const bool in1 = FootInside(pieces[1], covered, &d1);
    if (in0 != in1)
        return in0 ? 1 : 0;
    return d0 < d1 ? 1 : 0;
}

// The piece that stays of a curve split at its corner: the one the user
// clicked on (the foot of the pick inside it), else the nearer to the pick.
int PieceAtPick(const std::vector<EntData*>& pieces, const Pt3D& pick) {
    double d0 = 0.0, d1 = 0.0;
    const bool in0 = FootInside(pieces[0], pick, &d0);
    const bool in1 = FootInside(pieces[1], pick, &d1);
    if (in0 != in1)
        return in0 ? 0 : 1;
    return d0 <= d1 ? 0 : 1;
}

// Cuts both curves at their points, keeping on each the piece `choose`
// names; a curve that does not come apart in two stays as it is.
template <typename Choose>
void CutBoth(EntData* first, EntData* second, const Pt3D& at1, const Pt3D& at2, Choose choose,
             EntData** kept1, EntData** kept2) {
    EntData* curves[2] = {first, second};
    const Pt3D at[2] = {at1, at2};
    EntData** kept[2] = {kept1, kept2};
    for (int i = 0; i < 2; ++i) {
        *kept[i] = nullptr;
        std::vector<EntData*> pieces = corner_SplitAt(curves[i], at[i]);
        if (pieces.size() != 2) {
            corner_DeletePieces(&pieces);
            curves[i]->DrawAs(1);
            continue;
        }
        const int keep = choose(i, pieces);
        *kept[i] = pieces[static_cast<std::size_t>(keep)];
        delete pieces[static_cast<std::size_t>(1 - keep)];
        corner_DeleteRecorded(curves[i]);
        if (!corner_AddPiece(curves[i], *kept[i])) {
            delete *kept[i];
            *kept[i] = nullptr;
        }
    }
}

}  // namespace

std::vector<EntData*> corner_SplitAt(EntData* curve, const Pt3D& at) {
    std::vector<EntData*> out;
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr)
        return out;
    kelList list;
    c->SplitAt(&at, 1, &list);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list.GetAt(i)))
            out.push_back(e);
    return out;
}

void corner_DeletePieces(std::vector<EntData*>* pieces) {
    for (EntData* p : *pieces)
        delete p;
    pieces->clear();
}

void corner_DeleteRecorded(EntData* curve) {
    curve->DrawAs(0);
    curve->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    curve->Flags().SetDeleteState(ENT_DELETED);
    curve->Flags().SetSelected(0);
}

bool corner_AddPiece(EntData* source, EntData* piece) {
    if (ModelList == nullptr || piece == nullptr)
        return false;
    EntData::CopyAttributes(source, piece);
    piece->Flags().SetSelected(0);
    if (!ModelList->Append(piece))
        return false;
    piece->Update();
    piece->Undo(UNDO_REMOVE, 0);
    piece->DrawAs(1);
    return true;
}

namespace {

bool Extendable(const EntData* curve) {
    return curve != nullptr && (curve->Type() == ENT_LINE || curve->Type() == ENT_CIRCLE);
}

// The end of a line or arc to move onto a point beyond its ends (1 start, 2
// end), or 0 when the point's foot lies on the curve already.
int16_t EndToExtend(EntData* curve, const Pt3D& point) {
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr || !Extendable(curve))
        return 0;
    double t = CURVE_UNCLAMPED;
    c->ClosestPoint(1, point, nullptr, nullptr, &t);
    if (t >= 0.0 && t <= 1.0)
        return 0;
    Pt3D s, e;
    c->Evaluate(1, 0.0, &s, nullptr);
    c->Evaluate(1, 1.0, &e, nullptr);
    return Pt3D_Distance(point, s) <= Pt3D_Distance(point, e) ? 1 : 2;
}

}  // namespace

void corner_ExtendToPoint(EntData* curve, const Pt3D& point) {
    const int16_t end = EndToExtend(curve, point);
    if (end == 0)
        return;
    curve->Undo(UNDO_PTS, 0);
    curve->DrawAs(0);
    curve_Cast(curve)->MoveEndTo(&point, end);
    curve->Update();
}

int16_t corner_CornerPoint(EntData* first, EntData* second, const Pt3D& guide, Pt3D* out) {
    Pt3D points[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(first, second, 0, points, &count);
    if (count > 0) {
        *out = points[NearestOf(points, count, guide)];
        return 1;
    }
    curve_IntersectExtended(first, second, points, &count);
    if (count <= 0)
        return 0;
    *out = points[NearestOf(points, count, guide)];
    corner_ExtendToPoint(first, *out);
    corner_ExtendToPoint(second, *out);
    return 1;
}

int16_t corner_FlattenPair(EntData* first, EntData* second, std::unique_ptr<CurveClass>* firstCopy,
                           std::unique_ptr<CurveClass>* secondCopy) {
    CurveClass* a = curve_Cast(first);
    CurveClass* b = curve_Cast(second);
    if (a == nullptr || b == nullptr)
        return 0;
    Pt3D n;
    if (curve_GetPlane(first, &n, nullptr) != 1 && curve_GetPlane(second, &n, nullptr) != 1)
        return 0;
    const double length = std::sqrt(n * n);
    if (length < 1e-12)
        return 0;
    n = n * (1.0 / length);
    Pt3D origin;
    a->Evaluate(1, 0.0, &origin, nullptr);
    bool off = false;
    for (CurveClass* c : {a, b})
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            c->Evaluate(1, t, &p, nullptr);
            if (std::abs((p - origin) * n) > kOffPlane)
                off = true;
        }
    if (!off)
        return 0;
    firstCopy->reset(a->ProjectToPlane(&origin, &n, 0));
    secondCopy->reset(b->ProjectToPlane(&origin, &n, 0));
    return *firstCopy != nullptr && *secondCopy != nullptr ? 1 : 0;
}

namespace {

// The kernel's arc between curves that stop short of their corner can run
// the long way round its circle: the same circle's other arc between the
// same ends then takes its place.
EntData* ShortWay(EntData* made) {
    auto* circle = dynamic_cast<CircleClass*>(made);
    if (circle == nullptr)
        return made;
    Pt3D s, e, m;
    circle->Evaluate(1, 0.0, &s, nullptr);
    circle->Evaluate(1, 1.0, &e, nullptr);
    circle->Evaluate(1, 0.5, &m, nullptr);
    const Pt3D c = circle->GetCenter();
    Pt3D chord;
    Pt3D_Lerp(0.5, s, e, &chord);
    const Pt3D toChord = chord - c;
    const Pt3D toMiddle = m - c;
    const double length = std::sqrt(toChord * toChord);
    if (length < 1e-9 || toChord * toMiddle >= 0.0)
        return made;
    const Pt3D points[3] = {s, c + toChord * (circle->GetRadius() / length), e};
    CircleClass* other = circle_FromThreePoints(points, CIRCLE_MAKE_ARC, nullptr, nullptr);
    if (other == nullptr)
        return made;
    EntData::CopyAttributes(made, other);
    delete made;
    return other;
}

}  // namespace

namespace {

// The kernel's fillet, else the offset construction; null when neither fits.
EntData* ArcBetween(EntData* first, EntData* second, const Pt3D& guide, double radius, const Pt3D picks[2]) {
    EntData* arc = nullptr;
    if (GEI_FilletCurves(first, second, radius, picks[0], picks[1], &arc) == 1 && arc != nullptr)
        return ShortWay(arc);
    return curve_FilletArcByOffsets(radius, first, second, guide);
}

// Working copies of a line or arc (else the curve itself), run on to the
// corner when they stop short of it: the fillet of lines that end farther
// from their corner than its tangent points is found on these, and the trim
// extends the curves themselves before it cuts them.
struct ReachingCorner {
    EntData* curve[2] = {nullptr, nullptr};
    std::unique_ptr<EntData> copy[2];
};

bool CopiesToCorner(EntData* first, EntData* second, const Pt3D& guide, ReachingCorner* out) {
    Pt3D points[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(first, second, 0, points, &count);
    if (count > 0)
        return false;
    curve_IntersectExtended(first, second, points, &count);
    if (count <= 0)
        return false;
    const Pt3D corner = points[NearestOf(points, count, guide)];
    EntData* const curves[2] = {first, second};
    bool extended = false;
    for (int i = 0; i < 2; ++i) {
        out->curve[i] = curves[i];
        const int16_t end = EndToExtend(curves[i], corner);
        if (end == 0)
            continue;
        out->copy[i].reset(curves[i]->Clone(Matrix3D()));
        CurveClass* c = curve_Cast(out->copy[i].get());
        if (c == nullptr)
            return false;
        c->MoveEndTo(&corner, end);
        out->copy[i]->Update();
        out->curve[i] = out->copy[i].get();
        extended = true;
    }
    return extended;
}

}  // namespace

EntData* corner_FilletArc(EntData* first, EntData* second, const Pt3D& guide, double radius,
                          const Pt3D picks[2]) {
    EntData* arc = ArcBetween(first, second, guide, radius, picks);
    ReachingCorner reaching;
    if (arc == nullptr && CopiesToCorner(first, second, guide, &reaching))
        arc = ArcBetween(reaching.curve[0], reaching.curve[1], guide, radius, picks);
    if (arc == nullptr)
        message_Port().MessageBox(1, IString_Text(CORNER_TEXT_NO_ARC),
                                  IString_Text(CORNER_TEXT_FILLET_TITLE));
    return arc;
}

// Where the arc's end nearest the curve lies on it; for flattened curves the
// cut of the curve by the plane through the end across the arc.
Pt3D corner_FilletEndOn(EntData* curve, CurveClass* arc, bool atStart, bool flattened) {
    Pt3D end, tangent;
    arc->Evaluate(2, atStart ? 0.0 : 1.0, &end, &tangent);
    if (flattened) {
        Pt3D cuts[CURVE_SLICE_CAPACITY];
        int16_t count = 0;
        if (curve_SliceByPlane(curve, end, tangent, cuts, &count) == 1 && count > 0)
            end = cuts[NearestOf(cuts, count, end)];
    }
    return Foot(curve_Cast(curve), end);
}

int16_t corner_TrimToFillet(EntData* arc, EntData* first, EntData* second, const Pt3D& guide,
                            bool flattened) {
    CurveClass* a = curve_Cast(arc);
    if (a == nullptr)
        return 0;
    Pt3D ignored;
    corner_CornerPoint(first, second, guide, &ignored);
    Pt3D s, e, m;
    a->Evaluate(1, 0.0, &s, nullptr);
    a->Evaluate(1, 1.0, &e, nullptr);
    a->Evaluate(1, 0.5, &m, nullptr);
    // Whichever way the arc runs, its start is the end nearer the first curve.
    const bool startOnFirst =
        Pt3D_Distance(s, Foot(curve_Cast(first), s)) <= Pt3D_Distance(e, Foot(curve_Cast(first), e));
    const Pt3D at1 = corner_FilletEndOn(first, a, startOnFirst, flattened);
    const Pt3D at2 = corner_FilletEndOn(second, a, !startOnFirst, flattened);
    EntData *kept1 = nullptr, *kept2 = nullptr;
    CutBoth(
        first, second, at1, at2,
        [&](int, const std::vector<EntData*>& pieces) { return PieceAwayFrom(pieces, m); }, &kept1, &kept2);
    corner_HandOverLinks(first, second, arc, kept1, kept2);
    return 1;
}

int16_t corner_TrimToCorner(EntData* first, EntData* second, const Pt3D& guide, const Pt3D picks[2]) {
    Pt3D x;
    if (corner_CornerPoint(first, second, guide, &x) == 0)
        return 0;
    const Pt3D at1 = Foot(curve_Cast(first), x);
    const Pt3D at2 = Foot(curve_Cast(second), x);
    EntData *kept1 = nullptr, *kept2 = nullptr;
    CutBoth(
        first, second, at1, at2,
        [&](int i, const std::vector<EntData*>& pieces) { return PieceAtPick(pieces, picks[i]); }, &kept1,
        &kept2);
    if (kept1 != nullptr && kept2 != nullptr)
        corner_HandOverLinks(first, second, nullptr, kept1, kept2);
    return 1;
}

namespace {

constexpr uint8_t kLinkNormal = 1;

EntData* FirstProjection(EntData* curve) {
    EntData* holder = nullptr;
    if (curve == nullptr || curve->LinkHead() == nullptr ||
        !link_FindChild(curve->LinkHead(), LINK_ISECT_CRVSURFPROJ, 1, &holder))
        return nullptr;
    return holder;
}

}  // namespace

int16_t corner_CopyProjectionSurface(EntData* piece, EntData* arc) {
    auto* source = dynamic_cast<ASurfClass*>(FirstProjection(piece));
    if (source == nullptr || arc == nullptr || ModelList == nullptr)
        return 0;
    EntData* target = nullptr;
    if (!link_FindParent(source->LinkHead(), LINK_ISECT_CRVSURFPROJ, 2, &target) || target == nullptr)
        return 0;
    auto* copy = new ASurfClass();
    copy->SetSubType(SURF_HOLDER_PROJECTION);
    copy->Flags().hiddenState = 1;
    std::vector<Pt3D> points(static_cast<std::size_t>(source->NumDefPts()));
    for (int32_t i = 0; i < source->NumDefPts(); ++i)
        source->GetPts(&points[static_cast<std::size_t>(i)], i);
    copy->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    // The same face and method: the arc is projected as its curve was.
    copy->fields.IntParam2 = source->fields.IntParam2;
    copy->fields.Param[0] = source->fields.Param[0];
    link_Add(arc, copy, LINK_ISECT_CRVSURFPROJ, 0, kLinkNormal);
    link_Add(target, copy, LINK_ISECT_CRVSURFPROJ, 0, kLinkNormal);
    if (!ModelList->Append(copy)) {
        link_RemoveAll(copy, 0, 0);
        delete copy;
        return 0;
    }
    copy->Undo(UNDO_REMOVE, 0);
    copy->Update();
    return 1;
}

int16_t corner_HandOverLinks(EntData* first, EntData* second, EntData* arc, EntData* kept1, EntData* kept2) {
    const std::pair<EntData*, EntData*> pairs[2] = {{first, kept1}, {second, kept2}};
    for (const auto& [curve, kept] : pairs)
        if (curve->LinkHead() != nullptr && kept != nullptr) {
            undo_SaveReplace(curve, kept);
            link_ReplaceEntity(curve, kept);
        }
    EntData* d = kept1 != nullptr ? kept1 : kept2;
    if (d == nullptr || arc == nullptr)
        return 0;
    // The projections the kept pieces feed are made again from the pieces.
    if (corner_CopyProjectionSurface(d, arc) == 1)
        for (EntData* kept : {kept1, kept2})
            if (EntData* holder = FirstProjection(kept))
                holder->Update();
    return 1;
}

EntData* corner_MakeFillet(EntData* first, EntData* second, double radius, const Pt3D& guide,
                           const Pt3D picks[2], int16_t mode, bool* changed) {
    if (changed != nullptr)
        *changed = false;
    if (curve_Cast(first) == nullptr || curve_Cast(second) == nullptr || first == second)
        return nullptr;
    if (radius == 0.0)
        mode = CORNER_SHARP;
    if (mode == CORNER_SHARP) {
        first->DrawAs(0);
        second->DrawAs(0);
        const bool done = corner_TrimToCorner(first, second, guide, picks) != 0;
        if (!done) {
            first->DrawAs(1);
            second->DrawAs(1);
        }
        if (changed != nullptr)
            *changed = done;
        return nullptr;
    }
    std::unique_ptr<CurveClass> copy1, copy2;
    const bool flattened = corner_FlattenPair(first, second, &copy1, &copy2) == 1;
    EntData* arc = flattened ? corner_FilletArc(copy1.get(), copy2.get(), guide, radius, picks)
                             : corner_FilletArc(first, second, guide, radius, picks);
    if (arc == nullptr)
        return nullptr;
    if (mode == CORNER_TRIM) {
        first->DrawAs(0);
        second->DrawAs(0);
        corner_TrimToFillet(arc, first, second, guide, flattened);
    }
    arc->DrawAs(1);
    if (changed != nullptr)
        *changed = true;
    return arc;
}

EntData* corner_MakeChamfer(EntData* first, EntData* second, double distance, double angle, const Pt3D& guide,
                            int16_t mode) {
    CurveClass* c1 = curve_Cast(first);
    CurveClass* c2 = curve_Cast(second);
    if (c1 == nullptr || c2 == nullptr || first == second || !(distance > 0))
        return nullptr;
    Pt3D x;
    if (corner_CornerPoint(first, second, guide, &x) == 0)
        return nullptr;
    CurveClass* curves[2] = {c1, c2};
    Pt3D p[2];
    for (int i = 0; i < 2; ++i) {
        double tX = 0.0, tG = 0.0;
        Foot(curves[i], x, &tX);
        Foot(curves[i], guide, &tG);
        const double at = curves[i]->Length(0.0, tX) + (tG < tX ? -distance : distance);
        // A chamfer longer than the curve's side of the corner does not fit.
        if (at < 0.0 || at > curves[i]->Length(0.0, 1.0))
            return nullptr;
        double t = 0.0;
        curves[i]->ParamAtLength(at, &p[i], nullptr, &t);
    }
    if (angle != 0.0)
        corner_ChamferPointByAngle(second, angle, x, p[0], &p[1]);
    auto* line = new LineClass(&p[0], &p[1]);
    line->Update();
    if (mode == CORNER_TRIM) {
        EntData *kept1 = nullptr, *kept2 = nullptr;
        CutBoth(
            first, second, p[0], p[1],
            [&](int, const std::vector<EntData*>& pieces) {
                double d0 = 0.0, d1 = 0.0;
                FootInside(pieces[0], x, &d0);
                FootInside(pieces[1], x, &d1);
                return d1 > d0 ? 1 : 0;
            },
            &kept1, &kept2);
    }
    line->DrawAs(1);
    return line;
}

int16_t corner_ChamferPointByAngle(EntData* curve, double angle, const Pt3D& corner, const Pt3D& first,
                                   Pt3D* second) {
    const Pt3D u = *second - first;
    const Pt3D v = corner - first;
    Pt3D n = v ^ u;
    const double nl = std::sqrt(n * n);
    // Collinear points give no plane to turn in: the equal-distance point stays.
    if (nl < 1e-12)
        return 0;
    n = n * (1.0 / nl);
    const double turn = (90.0 - angle) * M_PI / 180.0;
    // Rodrigues' rotation of v about n.
    const Pt3D r =
        first + v * std::cos(turn) + (n ^ v) * std::sin(turn) + n * ((n * v) * (1 - std::cos(turn)));
    LineClass probe(&first, &r);
    probe.Update();
    Pt3D points[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(&probe, curve, 1, points, &count);
    if (count > 0)
        *second = points[0];
    return static_cast<int16_t>(count);
}

namespace {

// A point beside the tangent point t on piece a, toward the middle tangent
// point m, a tenth of the shorter piece away: the piece nearer it runs
// toward the middle curve.
Pt3D Fillet3SidePoint(EntData* a, EntData* b, const Pt3D& m, const Pt3D& t) {
    CurveClass* ca = curve_Cast(a);
    double u = 0.0;
    Foot(ca, t, &u);
    Pt3D at, d;
    ca->Evaluate(2, u, &at, &d);
    const double dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const Pt3D w(m.x - t.x, m.y - t.y, m.z - t.z);
    const double s = dl > 0.0 ? (w.x * d.x + w.y * d.y + w.z * d.z) / dl : 0.0;
    const double la = ca->Length(0.0, 1.0);
    const double lb = curve_Cast(b)->Length(0.0, 1.0);
    const double step = dl > 0.0 ? 0.1 * std::min(la, lb) / dl : 0.0;
    const double sign = s > 0.0 ? 1.0 : -1.0;
    return Pt3D(t.x + sign * step * d.x, t.y + sign * step * d.y, t.z + sign * step * d.z);
}

}  // namespace

int16_t corner_TrimToFillet3(const Pt3D tangents[3], EntData* const curves[3]) {
    constexpr double kOnCurve = 0.0001;
    int middle = -1;
    for (int i = 0; i < 3; ++i) {
        CurveClass* c = curve_Cast(curves[i]);
        if (c == nullptr)
            return 0;
        if (Pt3D_Distance(Foot(c, tangents[1]), tangents[1]) < kOnCurve)
            middle = i;
    }
    // Without a curve under the middle tangent point nothing is replaced.
    if (middle < 0)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if (i == middle)
            continue;
        std::vector<EntData*> pieces = corner_SplitAt(curves[i], tangents[i]);
        if (pieces.empty()) {
            curves[i]->DrawAs(1);
            continue;
        }
        EntData* kept = pieces[0];
        if (pieces.size() >= 2) {
            const Pt3D r = Fillet3SidePoint(pieces[0], pieces[1], tangents[1], tangents[i]);
            const double da = Pt3D_Distance(r, Foot(curve_Cast(pieces[0]), r));
            const double db = Pt3D_Distance(r, Foot(curve_Cast(pieces[1]), r));
            kept = db > da ? pieces[1] : pieces[0];
        }
        for (EntData* p : pieces)
            if (p != kept)
                delete p;
        corner_DeleteRecorded(curves[i]);
        if (!corner_AddPiece(curves[i], kept))
            delete kept;
    }
    corner_DeleteRecorded(curves[middle]);
    return 1;
}

EntData* corner_MakeFillet3(EntData* const curves[3], const Pt3D picks[3], Pt3D tangents[3]) {
    CurveClass* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = curve_Cast(curves[i]);
        if (c[i] == nullptr)
            return nullptr;
    }
    if (curves[0] == curves[1] || curves[1] == curves[2] || curves[0] == curves[2])
        return nullptr;
    CurveClass* made = nullptr;
    if (GEI_CircleTangentTo3Curves(c, picks, &made) == 0 || made == nullptr)
        return nullptr;
    // The kernel answers the whole touching circle; the fillet is its arc from
    // the first tangent point through the middle one to the last, the part
    // that runs along the middle curve between the other two.
    std::unique_ptr<CurveClass> circle(made);
    if (circle->NumDefPts() < 3)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        tangents[i] = circle->RefPts(i);
    auto arc = std::make_unique<CircleClass>();
    arc->Flags().displayMode = circle->Flags().displayMode;
    arc->SetSubType(CIRCLE_ARC_THREE_POINTS);
    arc->AssignPts(tangents, 3);
    if (arc->Update() == 0)
        return nullptr;
    return arc.release();
}
