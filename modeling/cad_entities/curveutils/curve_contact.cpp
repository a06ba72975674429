// Contact, duplicates and meeting points of curves (see curve_contact.h).
#include "modeling/cad_entities/curveutils/curve_contact.h"

#include <vector>

#include "modeling/acis/curves/curve_ops.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"

namespace {

// The duplicate samples; t = 1 is sampled too, so a copy whose last stretch leaves
// the curve is no duplicate.
constexpr double kDuplicateSamples[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// An open curve's ends lie farther apart than this; a parameter within the second
// of 0 or 1 lies at an end.
constexpr double kOpen = 0.001;
constexpr double kAtEnd = 1e-4;
// Applies to c1, while kOpen applies to c2. An end gap of 0.0005 is too small for a curve to count
// as open in the role of c2, yet as c1 its ends are still tried.
constexpr double kClosed = 1e-4;

// Whether the world boxes of two entities lie apart by more than the tolerance.
bool BoxesApart(EntData* a, EntData* b, double tolerance) {
    // When extents are unavailable or empty the answer is "not apart", so that the caller goes on
    // to the exact test instead of rejecting the pair on missing data.
    if (!EntData::EnsureExtents(a) || !EntData::EnsureExtents(b))
        return false;
    const ExtentsCache& ea = *a->Extents();
    const ExtentsCache& eb = *b->Extents();
    if (ExtentsCache::IsEmpty(ea.worldMin) || ExtentsCache::IsEmpty(eb.worldMin))
        return false;
    // One separated axis is enough. With a tolerance of 0.1, a box ending at x = 5 and one
    // starting at x = 5.05 are not apart on x, since 5.1 is not below 5.05.
    return ea.worldMax.x + tolerance < eb.worldMin.x || eb.worldMax.x + tolerance < ea.worldMin.x ||
           ea.worldMax.y + tolerance < eb.worldMin.y || eb.worldMax.y + tolerance < ea.worldMin.y ||
           ea.worldMax.z + tolerance < eb.worldMin.z || eb.worldMax.z + tolerance < ea.worldMin.z;
}

// The foot of p on a curve and its parameter (clamped to the curve).
Pt3D FootOn(CurveClass& curve, const Pt3D& p, double* t = nullptr) {
    Pt3D foot;
    double u = 0.0;
    curve.ClosestPoint(0, p, &foot, nullptr, &u);
    if (t != nullptr)
        *t = u;
    return foot;
}

}  // namespace

int16_t curve_Touches(EntData* a, EntData* b) {
    if (curveutil_AsCurve(a) == nullptr || curveutil_AsCurve(b) == nullptr)
        return 0;
    // Boxes that lie apart settle the matter before the costlier curve test is called.
    if (BoxesApart(a, b, CURVE_CONTACT_TOLERANCE))
        return 0;
    return GEI_CurveTouches(a, b);
}

int16_t curve_ListHasCrossing(kelList* list, int16_t highlight) {
    const std::vector<EntData*> entries = curveutil_Entries(list);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (curveutil_AsCurve(entries[i]) == nullptr)
            continue;
        // Starts at 0 rather than i + 1, so a pair can be tried in both orders. Only positions are
        // compared, so an entity listed twice is also tested against itself.
        for (size_t j = 0; j < entries.size(); ++j) {
            if (j == i || curveutil_AsCurve(entries[j]) == nullptr)
                continue;
            // The search stops at the first touching pair, and only the second curve of that pair
            // is highlighted.
            if (curve_Touches(entries[i], entries[j])) {
                if (highlight)
                    curve_Highlight(entries[j]);
                return 1;
            }
        }
    }
    return 0;
}

void curve_Highlight(EntData* curve) {
    if (curve == nullptr)
        return;
    const float weight = curve->Pen().GetWeight();
    // The doubled weight lasts just for this one draw; the stored weight is put back afterwards,
    // so the highlight does not alter the entity's pen.
    curve->Pen().SetWeight(2.0f * weight);
    curve->DrawAs(1);
    curve->Pen().SetWeight(weight);
}

int16_t curve_IsDuplicate(EntData* a, EntData* b) {
    CurveClass* ca = curveutil_AsCurveOrPoint(a);
    CurveClass* cb = curveutil_AsCurveOrPoint(b);
    if (ca == nullptr || cb == nullptr || a == b)
        return 0;
    // Curves of different type or line pattern are never duplicates, even when their geometry
    // coincides.
    if (a->Type() != b->Type() || a->Pen().GetPattern() != b->Pen().GetPattern())
        return 0;
    if (BoxesApart(a, b, CURVE_DUPLICATE_TOLERANCE))
        return 0;
    // Points of b are measured against a, not the other way round, so the order of the arguments
    // matters. One failed evaluation or one sample at or beyond the tolerance rules the pair out.
    for (double t : kDuplicateSamples) {
        Pt3D p;
        if (cb->Evaluate(1, t, &p, nullptr) == 0)
            return 0;
        if (Pt3D_Distance(p, FootOn(*ca, p)) >= CURVE_DUPLICATE_TOLERANCE)
            return 0;
    }
    return 1;
}

int16_t curve_ListHasDuplicate(kelList* list, EntData* entity) {
    for (EntData* e : curveutil_Entries(list)) {
        if (curve_IsDuplicate(e, entity))
            return 1;
    }
    return 0;
}

EntData* curve_FindMatch(EntData* curve, kelList* list) {
    CurveClass* given = curveutil_AsCurve(curve);
    if (given == nullptr)
        return nullptr;
    const std::vector<EntData*> entries = curveutil_Entries(list);
    // Entities with a non-zero mark are passed over in both searches below.
    auto candidate = [](EntData* e, int32_t id) {
        CurveClass* c = curveutil_AsCurve(e);
        return c != nullptr && curveutil_Mark(*e) == 0 && c->EdgeId() == id;
    };
    // Id 0 does not tell curves apart, so a geometric duplicate is looked for first. If there is
    // none, the id search below still runs and takes the first unmarked curve whose id is 0 too.
    if (given->EdgeId() == 0) {
        for (EntData* e : entries) {
            if (candidate(e, 0) && curve_IsDuplicate(e, curve))
                return e;
        }
    }
    for (EntData* e : entries) {
        if (candidate(e, given->EdgeId()))
            return e;
    }
    return nullptr;
}

int16_t curve_MeetingPoint(EntData* c1, EntData* c2, const Pt3D* pick, double* t, Pt3D* point,
                           double tolerance) {
    // An end-to-end match takes precedence, and the pick influences only this step. The fallback
    // also accepts an end that lands on the interior of c2.
    if (curve_EndToEnd(c1, c2, pick, t, point, tolerance))
        return 1;
    return curve_EndOnCurve(c1, c2, t, point, tolerance);
}

int16_t curve_EndToEnd(EntData* c1, EntData* c2, const Pt3D* pick, double* t, Pt3D* point, double tolerance) {
    auto endsOf = [](EntData* e, CurveEnds* out) {
        if (e == nullptr)
            return false;
        // A surface stands in with its first reference point as both start and end; without points
        // there is no meeting.
        if (e->Type() == ENT_SURF) {
            if (!e->HasPoints())
                return false;
            out->start = out->end = e->RefPts(0);
            return true;
        }
        CurveClass* c = curveutil_AsCurveOrPoint(e);
        if (c == nullptr)
            return false;
        *out = curveutil_Ends(*c);
        return true;
    };
    CurveEnds e1, e2;
    if (!endsOf(c1, &e1) || !endsOf(c2, &e2))
        return 0;
    struct Candidate {
        double gap;
        double t;
        Pt3D point;
    };
    // Parameter and point belong to c1 in all four cases, so the caller learns which end of c1
    // meets c2, not which end of c2.
    const Candidate all[4] = {{Pt3D_Distance(e1.start, e2.start), 0.0, e1.start},
                              {Pt3D_Distance(e1.start, e2.end), 0.0, e1.start},
                              {Pt3D_Distance(e1.end, e2.start), 1.0, e1.end},
                              {Pt3D_Distance(e1.end, e2.end), 1.0, e1.end}};
    double best = 100000.0;
    const Candidate* chosen = nullptr;
    for (const Candidate& c : all) {
        if (!(c.gap < tolerance))
            continue;
        // The tolerance decides who qualifies, the measure who wins. If c1 runs from (0,0,0) to
        // (10,0,0), both ends meet c2 and the pick is (9,0,0), the measures are 9 and 1, so t is
        // 1.0. Without a pick the smallest gap wins; on a tie the earlier candidate stays.
        const double measure = pick != nullptr ? Pt3D_Distance(c.point, *pick) : c.gap;
        if (measure < best) {
            best = measure;
            chosen = &c;
        }
    }
    // A candidate farther than the starting best from the pick still counts.
    for (const Candidate& c : all) {
        if (chosen == nullptr && c.gap < tolerance)
            chosen = &c;
    }
    if (chosen == nullptr)
        return 0;
    if (t != nullptr)
        *t = chosen->t;
    if (point != nullptr)
        *point = chosen->point;
    return 1;
}

int16_t curve_EndOnCurve(EntData* c1, EntData* c2, double* t, Pt3D* point, double tolerance) {
    CurveClass* a = curveutil_AsCurve(c1);
    CurveClass* b = curveutil_AsCurve(c2);
    if (a == nullptr || b == nullptr)
        return 0;
    const CurveEnds e1 = curveutil_Ends(*a);
    const CurveEnds e2 = curveutil_Ends(*b);
    auto answer = [&](double u, const Pt3D& p) {
        if (t != nullptr)
            *t = u;
        if (point != nullptr)
            *point = p;
        return int16_t{1};
    };
    // First case: an end of c2 lies at an end of c1. It is skipped when the ends of c2 nearly
    // coincide.
    if (Pt3D_Distance(e2.start, e2.end) > kOpen) {
        double u1 = 0.0, u2 = 0.0;
        const Pt3D f1 = FootOn(*a, e2.start, &u1);
        const Pt3D f2 = FootOn(*a, e2.end, &u2);
        auto atEnd = [](double u) { return u < kAtEnd || u > 1.0 - kAtEnd; };
        // The foot must also fall at an end of c1: u1 = 0.00005 passes, whereas 0.5 fails however
        // close the point is.
        if (atEnd(u1) && Pt3D_Distance(e2.start, f1) < tolerance)
            return answer(u1, f1);
        if (atEnd(u2) && Pt3D_Distance(e2.end, f2) < tolerance)
            return answer(u2, f2);
    }
    if (Pt3D_Distance(e1.start, e1.end) <= kClosed)
        return 0;
    // Second case: an end of c1 lies anywhere along c2. The reported parameter is still that of
    // c1, 0.0 or 1.0, but the point is the foot on c2. The start is tried first and wins if both
    // ends touch.
    const Pt3D g1 = FootOn(*b, e1.start);
    if (Pt3D_Distance(e1.start, g1) < tolerance)
        return answer(0.0, g1);
    const Pt3D g2 = FootOn(*b, e1.end);
    if (Pt3D_Distance(e1.end, g2) < tolerance)
        return answer(1.0, g2);
    return 0;
}
