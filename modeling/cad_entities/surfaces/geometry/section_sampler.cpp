// The section sampler (see section_sampler.h): the start sections, the adaptive
// refinement against the rails through the held end points and the fixed count.
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/ports/status_port.h"
#include "platform/kernel/bodies/core.h"

// ---- the rails ------------------------------------------------------------------

namespace {

double Dist(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length();
}

Pt3D BezierAt(const Pt3D b[4], double t) {
    const double s = 1.0 - t;
    return b[0] * (s * s * s) + b[1] * (3 * s * s * t) + b[2] * (3 * s * t * t) + b[3] * (t * t * t);
}

// The point with its first and second derivatives.
Pt3D BezierAt(const Pt3D b[4], double t, Pt3D* d1, Pt3D* d2) {
    const double s = 1.0 - t;
    const Pt3D e0 = b[1] - b[0], e1 = b[2] - b[1], e2 = b[3] - b[2];
    *d1 = (e0 * (s * s) + e1 * (2 * s * t) + e2 * (t * t)) * 3.0;
    *d2 = ((e1 - e0) * s + (e2 - e1) * t) * 6.0;
    return BezierAt(b, t);
}

// The squared distance from p to the box of the four control points: no point of
// the piece lies nearer.
double BoxDistance2(const Pt3D b[4], const Pt3D& p) {
    // The curve stays inside the box of its control points, so the gap to the box is a lower bound
    // that DistanceTo uses to skip pieces. Per axis, a box from 0 to 4 and a coordinate of 6 give
    // a gap of 2, and a coordinate inside gives 0.
    double lo[3] = {b[0].x, b[0].y, b[0].z}, hi[3] = {b[0].x, b[0].y, b[0].z};
    for (int i = 1; i < 4; ++i) {
        const double c[3] = {b[i].x, b[i].y, b[i].z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    const double q[3] = {p.x, p.y, p.z};
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = q[k] < lo[k] ? lo[k] - q[k] : (q[k] > hi[k] ? q[k] - hi[k] : 0.0);
        d2 += d * d;
    }
    return d2;
}

}  // namespace

void SectionRail::Assign(const Pt3D* points, int count) {
    points_.assign(points, points + count);
}

// The index must be the one its section has in the set, so that point i of both rails belongs to
// section i.
void SectionRail::Insert(int index, const Pt3D& point) {
    points_.insert(points_.begin() + index, point);
}

void SectionRail::Erase(int index) {
    points_.erase(points_.begin() + index);
}

// Piece i runs from point i to point i + 1; its end tangents point along the
// chords of the neighbours, with handles a third of the piece's own chord long.
void SectionRail::Bezier(int i, Pt3D b[4]) const {
    const int n = Count();
    const Pt3D& p0 = points_[i];
    const Pt3D& p1 = points_[i + 1];
    const double len = Dist(p0, p1) / 3.0;
    // Two pieces that meet at a point take the same chord as their direction there, so the rail
    // has no kink; the first and last points use their own piece's chord. For (0,0), (3,0), (3,3)
    // the first piece has handles of length 1 and the inner control points (1,0) and about
    // (2.29,-0.71). Nothing is stored, so an inserted point needs no update beyond the point list.
    const Pt3D t0 = Pt3D_Unit(i > 0 ? p1 - points_[i - 1] : p1 - p0);
    const Pt3D t1 = Pt3D_Unit(i + 2 < n ? points_[i + 2] - p0 : p1 - p0);
    b[0] = p0;
    b[1] = p0 + t0 * len;
    b[2] = p1 - t1 * len;
    b[3] = p1;
}

// The whole part of u picks the piece and the rest is the position in it: u = 1.25 is a quarter of
// the way along piece 1. Values outside the rail give its end points, and an empty rail a default
// point.
Pt3D SectionRail::At(double u) const {
    const int n = Count();
    if (n == 0)
        return {};
    if (n == 1 || u <= 0)
        return points_.front();
    if (u >= n - 1)
        return points_.back();
    const int i = static_cast<int>(u);
    Pt3D b[4];
    Bezier(i, b);
    return BezierAt(b, u - i);
}

// Compares squared distances and takes the root once at the end. An empty rail answers the largest
// double, so any point counts as straying from it.
double SectionRail::DistanceTo(const Pt3D& p) const {
    const int n = Count();
    if (n == 0)
        return std::numeric_limits<double>::max();
    if (n == 1)
        return Dist(points_[0], p);
    double best2 = std::numeric_limits<double>::max();
    for (int i = 0; i + 1 < n; ++i) {
        Pt3D b[4];
        Bezier(i, b);
        if (BoxDistance2(b, p) >= best2)
            continue;
        // Coarse samples, then Newton steps on (B(t) - p) . B'(t) from the nearest.
        constexpr int kSamples = 6;
        double bestT = 0, pieceBest = std::numeric_limits<double>::max();
        for (int k = 0; k <= kSamples; ++k) {
            const double t = static_cast<double>(k) / kSamples;
            const Pt3D d = BezierAt(b, t) - p;
            const double d2 = d * d;
            if (d2 < pieceBest) {
                pieceBest = d2;
                bestT = t;
            }
        }
        if (pieceBest < best2) {
            double t = bestT;
            for (int k = 0; k < 6; ++k) {
                Pt3D d1, d2;
                const Pt3D d = BezierAt(b, t, &d1, &d2) - p;
                // These are half the first and second derivatives of the squared distance. Where
                // the second is not positive, a Newton step could head for a farthest point, so
                // the search stops there.
                const double f = d * d1, df = d1 * d1 + d * d2;
                if (df <= 0)
                    break;
                // The clamp keeps the step on this piece; what lies beyond its ends belongs to the
                // neighbours.
                const double next = std::clamp(t - f / df, 0.0, 1.0);
                if (std::fabs(next - t) < 1e-10) {
                    t = next;
                    break;
                }
                t = next;
            }
            const Pt3D d = BezierAt(b, t) - p;
            // The coarse sample stays the answer if the Newton steps ended farther away.
            pieceBest = std::min(pieceBest, d * d);
        }
        best2 = std::min(best2, pieceBest);
    }
    return std::sqrt(best2);
}

// ---- the sampler -----------------------------------------------------------------

namespace {

void Spin(const SectionSet& set) {
    status_Port().ui_SpinBusy(std::string(), SECT_MAX_ADAPTIVE, set.count);
}

bool Ends(CurveClass* s, Pt3D* start, Pt3D* end) {
    Pt3D tangent;
    return s != nullptr && s->Evaluate(2, 0.0, start, &tangent) == 1 &&
           s->Evaluate(2, 1.0, end, &tangent) == 1;
}

// Some kinds have no section at an exact parameter, such as a revolution whose profile starts on
// the axis. The retries move up from 0 and down from any other v by a tenth of the tolerance: with
// a tolerance of 0.01, v = 1 is followed by 0.999 and 0.998. sect_Sample still files the section
// under the v it asked for.
CurveClass* SectionAt(SectionSet& set, double v) {
    const double step = 0.1 * set.context->tolerance * (v == 0.0 ? 1.0 : -1.0);
    double at = v;
    for (int i = 0; i < SECT_START_ATTEMPTS; ++i, at += step)
        if (CurveClass* s = set.sectionFn(at, *set.context))
            return s;
    return nullptr;
}

int HeldIndex(const SectionSet& set, CurveClass* s) {
    for (int i = 0; i < set.count; ++i)
        if (set.sections[i] == s)
            return i;
    return -1;
}

void TakeOut(SectionSet& set, int i) {
    std::move(set.params + i + 1, set.params + set.count, set.params + i);
    std::move(set.sections + i + 1, set.sections + set.count, set.sections + i);
    --set.count;
    set.sections[set.count] = nullptr;
}

// Takes over s only when it answers true; otherwise the caller still owns it. All tests come
// before the insertion because sect_Insert deletes what it refuses, and sect_Refine would then
// delete the same section again.
bool AddAndRebuildRails(SectionSet& set, double v, CurveClass* s) {
    if (s == nullptr || set.count >= SECT_MAX_ADAPTIVE)
        return false;
    // The least spacing also ends the recursion of sect_Refine where the rails never come within
    // tolerance.
    for (int i = 0; i < set.count; ++i)
        if (std::fabs(v - set.params[i]) < SECT_MIN_SPACING)
            return false;
    bool gap = false;
    for (int i = 0; i + 1 < set.count && !gap; ++i)
        gap = set.params[i] < v && v < set.params[i + 1];
    Pt3D start, end;
    if (!gap || !Ends(s, &start, &end))
        return false;
    sect_Insert(set, v, s);
    // The section's new position is looked up so that both end points go in at the same index.
    const int i = HeldIndex(set, s);
    set.rail0->Insert(i, start);
    set.rail1->Insert(i, end);
    return true;
}

}  // namespace

bool sect_Interrupted() {
    return tvk::interruptRequested() || GEI_KernelStopped();
}

// Takes ownership of s in every case: it is stored, or deleted when its parameter is already held,
// lies outside the held range or finds the set full.
bool sect_Insert(SectionSet& set, double v, CurveClass* s) {
    if (s == nullptr)
        return false;
    // The first three sections must arrive in the order 0, 0.5, 1. They are appended, since there
    // is no gap to put them in yet; later ones need a held parameter on either side.
    const bool start =
        (set.count == 0 && v == 0.0) || (set.count == 1 && v == 0.5) || (set.count == 2 && v == 1.0);
    if (start) {
        set.params[set.count] = v;
        set.sections[set.count] = s;
        ++set.count;
        return true;
    }
    for (int i = 0; i + 1 < set.count; ++i) {
        if (set.params[i] < v && v < set.params[i + 1] && set.count < SECT_CAPACITY) {
            // The ranges overlap and shift upward, so they are moved from the back. Inserting 0.2
            // into 0, 0.5, 1 moves the last two up and gives 0, 0.2, 0.5, 1.
            std::move_backward(set.params + i + 1, set.params + set.count, set.params + set.count + 1);
            std::move_backward(set.sections + i + 1, set.sections + set.count, set.sections + set.count + 1);
            set.params[i + 1] = v;
            set.sections[i + 1] = s;
            ++set.count;
            return true;
        }
    }
    delete s;
    return false;
}

// Makes the section at v and keeps it only if one of its ends lies off the rail through the ends
// held so far; then it tries both sides with half the step. From v = 0.2 and h = 0.1 it goes on to
// 0.1 and 0.3 with h = 0.05. The answer tells whether the section at v was kept.
bool sect_Refine(SectionSet& set, double v, double h) {
    if (sect_Interrupted())
        return false;
    Spin(set);
    if (v < 0 || v > 1 || set.sectionFn == nullptr || !set.rail0 || !set.rail1)
        return false;
    CurveClass* s = set.sectionFn(v, *set.context);
    if (s == nullptr)
        return false;
    Pt3D start, end;
    if (sect_Interrupted() || !Ends(s, &start, &end)) {
        delete s;
        return false;
    }
    const double tol = set.context->tolerance;
    // Only the two ends are compared, so a change in the middle of a section alone does not add
    // one.
    const bool strays = set.rail0->DistanceTo(start) > tol || set.rail1->DistanceTo(end) > tol;
    if (strays && AddAndRebuildRails(set, v, s)) {
        // The rails already pass through the new ends here, so the neighbours are measured against
        // the improved curves. Their answers do not matter, as this section is kept either way.
        sect_Refine(set, v - h, h / 2);
        sect_Refine(set, v + h, h / 2);
        return true;
    }
    delete s;
    return false;
}

// Sets the count to zero without deleting, so the caller must free any sections from an earlier
// run first.
void sect_Sample(SectionSet& set) {
    set.count = 0;
    GEI_BeginKernelOperation();
    Spin(set);
    if (set.sectionFn == nullptr || set.context == nullptr)
        return;
    CurveClass* s0 = SectionAt(set, 0.0);
    CurveClass* s5 = SectionAt(set, 0.5);
    CurveClass* s1 = SectionAt(set, 1.0);
    Pt3D starts[3], ends[3];
    const bool made = s0 != nullptr && s5 != nullptr && s1 != nullptr && Ends(s0, &starts[0], &ends[0]) &&
                      Ends(s5, &starts[1], &ends[1]) && Ends(s1, &starts[2], &ends[2]);
    // All three start sections are needed for the rails. None is in the set yet, so they are
    // deleted here and the set stays empty.
    if (!made || sect_Interrupted()) {
        delete s0;
        delete s5;
        delete s1;
        return;
    }
    set.rail0 = std::make_unique<SectionRail>();
    set.rail1 = std::make_unique<SectionRail>();
    set.rail0->Assign(starts, 3);
    set.rail1->Assign(ends, 3);
    sect_Insert(set, 0.0, s0);
    sect_Insert(set, 0.5, s5);
    sect_Insert(set, 1.0, s1);
    // The first pass starts at 0.2, 0.4, 0.6 and 0.8, the second at 0.12, 0.24 and so on to 0.96,
    // to find bends that fall between the points of the first.
    if (set.mode == SECT_ADAPTIVE) {
        for (int u = 1; u <= 4 && !sect_Interrupted(); ++u)
            sect_Refine(set, 0.2 * u, 0.1);
        for (int w = 1; w <= 8 && !sect_Interrupted(); ++w)
            sect_Refine(set, 0.12 * w, 0.04);
        // An interrupted refinement leaves no sections at all, so a half refined set is not taken
        // for a finished one.
        if (sect_Interrupted())
            sect_FreeSections(set);
        return;
    }
    const int n = set.fixedCount;
    // A count of 4 asks for 0.25, 0.5 and 0.75; 0.5 is already held, so sect_Insert deletes the
    // duplicate and five sections remain. A count of 3 also gives five, because 0.5 stays beside
    // 1/3 and 2/3. A v without a section is left out.
    for (int k = 1; k < n; ++k) {
        const double v = static_cast<double>(k) / n;
        if (CurveClass* s = set.sectionFn(v, *set.context))
            sect_Insert(set, v, s);
    }
}

int16_t sect_FreeSections(SectionSet& set) {
    for (int i = 0; i < set.count; ++i) {
        delete set.sections[i];
        set.sections[i] = nullptr;
    }
    set.count = 0;
    return 1;
}

// Picks the kind by subtype; an unknown one answers 0 with an empty set. The sections belong to
// the set afterwards and are released with sect_FreeSections. Check the count as well as the
// answer, since a kind can answer 1 with no sections.
int16_t sect_BuildSections(ASurfClass& surface, SectionSet* set) {
    if (set == nullptr)
        return 0;
    set->count = 0;
    int16_t result = 0;
    switch (surface.IsSubType(255)) {
        case 31:
            result = sect_Sweep(surface, *set);
            break;
        case 24:
            result = sect_Revolution(surface, *set);
            break;
        case 23:
            result = sect_Rail2(surface, *set);
            break;
        case 15:
            result = sect_ApexConic(surface, *set);
            break;
        case 17:
            result = sect_ShoulderConic(surface, *set);
            break;
        case 26:
            result = sect_FrameConic(surface, *set);
            break;
        case 65:
            result = sect_SpineLine(surface, *set);
            break;
        case 56:
            result = sect_EdgeBlend(surface, *set);
            break;
        case 59:
            result = sect_SurfaceBlend(surface, *set);
            break;
        case 61:
            result = sect_Holdline(surface, *set);
            break;
        default:
            result = 0;
            break;
    }
    set->rail0.reset();
    set->rail1.reset();
    // The context was a local of the kind's function, as in sect_Sweep, and is gone by now, so the
    // pointer must not outlive this call.
    set->context = nullptr;
    // The sections are marked hidden because they only serve to build the surface.
    for (int i = 0; i < set->count; ++i)
        set->sections[i]->Flags().hiddenState = 1;
    return result;
}
