// Circle clipping, section-line filtering and the parameter sort (see trim_clip.h).
#include "modeling/cad_entities/curveclip/trim_clip.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

double PlanarDistance(const Pt3D& a, const Pt3D& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The two-point lines of a segment-pair line, one per pair (the caller owns them).
std::vector<LineClass*> PairLines(EntData* line) {
    std::vector<LineClass*> out;
    // The smaller count keeps the reads within the points the line holds, and the step of two with
    // i + 1 < n drops an unpaired last point: five points give the pairs (0,1) and (2,3).
    const int32_t n = std::min(line->NumDefPts(), line->AllocatedPts());
    for (int32_t i = 0; i + 1 < n; i += 2) {
        const Pt3D a = line->RefPts(i), b = line->RefPts(i + 1);
        auto* pair = new (std::nothrow) LineClass(&a, &b);
        if (pair == nullptr)
            continue;
        EntData::CopyAttributes(line, pair);
        pair->SetSubType(LINE_PLAIN);
        pair->Update();
        out.push_back(pair);
    }
    return out;
}

bool IsSegmentPairLine(const EntData* e) {
    return e->Type() == ENT_LINE && e->IsSubType() == LINE_SEGMENTS;
}

}  // namespace

int16_t trim_ClassifyToCircle(EntData* curve, const CircleClass& circle) {
    const Pt3D centre = circle.GetCenter();
    const double r = circle.GetRadius();
    // The box starts inside out, so an entity that adds nothing to it has hi far below lo and
    // comes out of the overlap test as outside.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    curve->GetExtents(0, &lo, &hi);
    if (centre.x - r > hi.x || centre.x + r < lo.x || centre.y - r > hi.y || centre.y + r < lo.y)
        return TRIM_OUTSIDE;
    // A disc is convex, so four corners strictly inside put the whole box, and the curve in it,
    // inside. With centre (0,0) and radius 5, a box from (0,0) to (3,4) has only three such
    // corners, the far one being at exactly 5, and goes on to the samples.
    const Pt3D corners[4] = {lo, {lo.x, hi.y, 0}, hi, {hi.x, lo.y, 0}};
    int inside = 0;
    for (const Pt3D& c : corners)
        if (PlanarDistance(c, centre) < r)
            ++inside;
    if (inside == 4)
        return TRIM_INSIDE;
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr)
        return TRIM_OUTSIDE;
    int in = 0, out = 0;
    // Samples run from 0 to 1 in ninths, both ends included. One that cannot be evaluated counts
    // for neither side, and if none can, the answer is outside.
    for (int s = 0; s <= 9; ++s) {
        Pt3D p;
        if (c->Evaluate(1, s / 9.0, &p, nullptr) == 0)
            continue;
        const double d = PlanarDistance(p, centre);
        if (d == r)
            return TRIM_CROSSING;
        if (d < r)
            ++in;
        else
            ++out;
    }
    if (out == 0 && in > 0)
        return TRIM_INSIDE;
    if (in > 0)
        return TRIM_CROSSING;
    return TRIM_OUTSIDE;
}

void trim_SortByParameter(double* parameters, Pt3D* points, int n) {
    for (int i = 1; i < n; ++i) {
        const double key = parameters[i];
        const Pt3D point = points[i];
        int j = i - 1;
        // The strict comparison keeps equal parameters in order, and each point moves with its
        // parameter: 0.7, 0.2, 0.5 becomes 0.2, 0.7, 0.5 and then 0.2, 0.5, 0.7.
        while (j >= 0 && parameters[j] > key) {
            parameters[j + 1] = parameters[j];
            points[j + 1] = points[j];
            --j;
        }
        parameters[j + 1] = key;
        points[j + 1] = point;
    }
}

void trim_SplitAtCircle(kelList* out, EntData* curve, const CircleClass& circle) {
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr || out == nullptr)
        return;
    Pt3D met[TRIM_CIRCLE_CROSSINGS];
    int count = 0;
    curve_Intersect(curve, const_cast<CircleClass*>(&circle), 0, met, &count, TRIM_CIRCLE_CROSSINGS);
    // The count bounds the loops over the fixed arrays, so it is held to their size.
    count = std::clamp(count, 0, TRIM_CIRCLE_CROSSINGS);
    if (count == 0) {
        out->Add(curve);
        return;
    }
    if (count > 1) {
        double t[TRIM_CIRCLE_CROSSINGS];
        for (int i = 0; i < count; ++i) {
            t[i] = 0.0;
            c->ClosestPoint(0, met[i], nullptr, nullptr, &t[i]);
        }
        trim_SortByParameter(t, met, count);
    }
    kelList pieces;
    c->SplitAt(met, count, &pieces);
    if (pieces.GetCount() == 0)
        return;
    // Marked only once pieces exist: trim_ClipToCircle reads this mark to tell a split pair line
    // from one that went into the output itself. The object must stay alive here, because its
    // attributes and edge id are still copied to the pieces.
    curve->Flags().SetDeleteState(ENT_DELETED);
    const Pt3D centre = circle.GetCenter();
    for (int32_t i = 0; i < pieces.GetCount(); ++i) {
        auto* piece = static_cast<EntData*>(pieces.GetAt(i));
        CurveClass* pc = curve_Cast(piece);
        if (pc == nullptr) {
            delete piece;
            continue;
        }
        EntData::CopyAttributes(curve, piece);
        pc->SetEdgeId(c->EdgeId());
        Pt3D mid;
        // With every crossing cut, a piece stays on one side, so its midpoint decides for all of
        // it. A line from (-10,0) to (10,0) against radius 5 at the origin is cut at x = -5 and 5;
        // of the midpoints -7.5, 0 and 7.5 only the middle one is inside.
        pc->Evaluate(1, 0.5, &mid, nullptr);
        if (circle.GetRadius() > Pt3D_Distance(mid, centre))
            out->Add(piece);
        else
            delete piece;
    }
}

int32_t trim_ClipToCircle(kelList* in, kelList* out, const CircleClass& circle) {
    if (in == nullptr || out == nullptr)
        return 0;
    const int32_t n = in->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(in->GetAt(i));
        if (e == nullptr)
            continue;
        if (IsSegmentPairLine(e)) {
            for (LineClass* pair : PairLines(e)) {
                switch (trim_ClassifyToCircle(pair, circle)) {
                    case TRIM_INSIDE:
                        out->Add(pair);
                        break;
                    case TRIM_CROSSING:
                        trim_SplitAtCircle(out, pair, circle);
                        // A split pair stands for its pieces; one without
                        // crossings went through itself.
                        if (pair->Flags().DeleteState() == ENT_DELETED)
                            delete pair;
                        break;
                    default:
                        // The pair was made for this loop and is in no list, so it is freed at
                        // once, while an input entity is only marked for the caller.
                        delete pair;
                        break;
                }
            }
            e->Flags().SetDeleteState(ENT_TEMPORARY);
            continue;
        }
        switch (trim_ClassifyToCircle(e, circle)) {
            case TRIM_INSIDE:
                out->Add(e);
                break;
            case TRIM_CROSSING:
                trim_SplitAtCircle(out, e, circle);
                break;
            default:
                e->Flags().SetDeleteState(ENT_TEMPORARY);
                break;
        }
    }
    return n;
}

void trim_FilterCurveBesideLine(kelList* out, EntData* curve, LineClass* line, const Pt3D& direction) {
    CurveClass* c = curve_Cast(curve);
    if (c == nullptr || line == nullptr || out == nullptr)
        return;
    Pt3D met[CURVE_INTERSECT_CAPACITY];
    int count = 0;
    curve_Intersect(curve, line, 0, met, &count, CURVE_INTERSECT_CAPACITY);
    // A crossing curve is neither added nor marked, so the caller can still tell it from a
    // rejected one.
    if (count > 0)
        return;
    // Wholly on one side: the side of its start, which does not lie on the
    // line (it would have met it there).
    Pt3D start;
    if (c->Evaluate(1, 0.0, &start, nullptr) == 0)
        return;
    // The sign of the dot product gives the side, which takes a direction at right angles to the
    // line. With the first point at (0,0) and direction (0,1), a start at (2,3) gives 3 and is
    // kept; (2,-3) gives -3 and is marked deleted.
    if ((start - line->RefPts(0)) * direction >= 0.0)
        out->Add(curve);
    else
        curve->Flags().SetDeleteState(ENT_DELETED);
}

int32_t trim_KeepBesideLine(kelList* in, kelList* out, LineClass* line, const Pt3D& direction) {
    if (in == nullptr || out == nullptr)
        return 0;
    const int32_t n = in->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(in->GetAt(i));
        if (e == nullptr)
            continue;
        if (IsSegmentPairLine(e)) {
            for (LineClass* pair : PairLines(e))
                out->Add(pair);
            e->Flags().SetDeleteState(ENT_TEMPORARY);
            continue;
        }
        // With a null line, or an entity that is no curve, this returns early: the entry is
        // neither added nor marked, though n still counts it.
        trim_FilterCurveBesideLine(out, e, line, direction);
    }
    return n;
}
