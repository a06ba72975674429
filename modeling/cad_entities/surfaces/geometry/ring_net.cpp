// The adaptive net through a ring of curves (see ring_net.h).
#include "modeling/cad_entities/surfaces/geometry/ring_net.h"

#include <cmath>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"

namespace {

// The limit on builder calls for one end section, counting the first call: at most 199 retries
// follow it.
constexpr int kMaxBuilderCalls = 200;
// Neighbouring points of a cross curve closer than this count as one point.
constexpr double kPoleGap = 0.00001;

double Gap(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A point of a cross curve at t: a curve evaluated there, a point entity its position.
bool PointOf(EntData* curve, double t, Pt3D* out) {
    // The second cast keeps a point entity out of Evaluate even if its class is also a curve; its
    // position is read from its first definition point instead. Cross curves at a pole are such
    // points.
    if (auto* c = dynamic_cast<CurveClass*>(curve)) {
        if (dynamic_cast<PointClass*>(curve) == nullptr) {
            Pt3D tangent;
            return c->Evaluate(1, t, out, &tangent) == 1;
        }
    }
    if (curve == nullptr || curve->NumDefPts() < 1)
        return false;
    curve->GetPts(out, 0);
    return true;
}

}  // namespace

int16_t AdaptNet_DistanceToSurface(ASurfClass* surface, const Pt3D& point, double* distance) {
    // On every failure *distance is left as it was, so the return value must be checked before it
    // is read.
    if (surface == nullptr || !surface->body.IsBody())
        return 0;
    Pt3D nearest;
    double u = 0, v = 0;
    int32_t face = -1;
    if (GEI_ClosestPointOnBody(surface->body.body, point, &nearest, &u, &v, &face) != 1)
        return 0;
    *distance = Gap(point, nearest);
    return 1;
}

EntData* AdaptNet_SectionWithRetry(double t, AdaptNetContext& context) {
    if (context.builder == nullptr)
        return nullptr;
    EntData* curve = context.builder(t, context.data);
    // Only the two ends are retried, as the net cannot be built without them; a section missing in
    // between is simply left out.
    if (curve != nullptr || (t != 0.0 && t != 1.0))
        return curve;
    // The retries move inwards from the end. With tolerance 0.01 the step at t = 0 is 0.001, so
    // the tries run 0.001, 0.002 and so on up to 0.199; at t = 1 they run downwards.
    // AdaptNet_Build still files the section found under exactly 0 or 1.
    const double step = (t == 0.0 ? 0.1 : -0.1) * context.tolerance;
    for (int call = 1; call < kMaxBuilderCalls && curve == nullptr; ++call)
        curve = context.builder(t + call * step, context.data);
    return curve;
}

// Keeps params and sections the same length, paired by index and strictly ascending in t. The
// first two may come in either order; after that only a value strictly between two held neighbours
// is taken, so duplicates and values outside the held range return 0. The context owns the curve
// only when 1 is returned.
int16_t AdaptNet_InsertSection(double t, EntData* curve, AdaptNetContext& context) {
    auto& p = context.params;
    if (p.size() < 2) {
        if (p.size() == 1 && t == p[0])
            return 0;
        const bool before = p.size() == 1 && t < p[0];
        p.insert(before ? p.begin() : p.end(), t);
        context.sections.insert(before ? context.sections.begin() : context.sections.end(), curve);
        return 1;
    }
    for (size_t j = 0; j + 1 < p.size(); ++j)
        if (p[j] < t && t < p[j + 1]) {
            // With params 0 and 1, the value 1/3 is found at j = 0 and goes in at index 1. Both
            // vectors take the same index, which keeps the pairs together.
            p.insert(p.begin() + static_cast<long>(j + 1), t);
            context.sections.insert(context.sections.begin() + static_cast<long>(j + 1), curve);
            return 1;
        }
    return 0;
}

int16_t AdaptNet_Rebuild(AdaptNetContext& context) {
    const SurfBuildKernel& kernel = surfgeom_Kernel();
    if (context.surface == nullptr || context.ring == nullptr || kernel.net == nullptr) {
        context.lastRebuild = 0;
        return 0;
    }
    // The net is built anew from all sections held, in ascending t, and not extended by the newest
    // one.
    kelList cross;
    for (EntData* c : context.sections)
        cross.Add(c);
    ++context.rebuilds;
    // The outcome is kept in the context because the recursion in AdaptNet_Refine drops its return
    // values; AdaptNet_Build reads it at the end.
    context.lastRebuild = kernel.net(context.ring, &cross, *context.surface, 1) != 0 ? 1 : 0;
    return context.lastRebuild;
}

// Who owns the curve afterwards depends on the way out. A duplicate t deletes it and returns 1; a
// refusal at the limit or by the insertion returns 0 and leaves it with the caller; once inserted
// it is the context's, even when the rebuild then fails and 0 is returned.
int16_t AdaptNet_AddAndRebuild(double t, EntData* curve, AdaptNetContext& context) {
    if (curve == nullptr || static_cast<int>(context.params.size()) >= AdaptNet_MaxSections)
        return 0;
    for (double held : context.params)
        if (held == t) {
            delete curve;
            return 1;
        }
    if (AdaptNet_InsertSection(t, curve, context) == 0)
        return 0;
    return AdaptNet_Rebuild(context);
}

// Tests the net at one t and splits the interval where it misses. The 0 returned for a curve that
// fits is no failure: it means that nothing was added.
int16_t AdaptNet_Refine(double t, double h, AdaptNetContext& context) {
    curveutil_Services().SpinBusy();
    if (t < 0.0 || t > 1.0 || context.builder == nullptr || context.marker1 == nullptr ||
        context.marker2 == nullptr)
        return 0;
    EntData* curve = context.builder(t, context.data);
    if (curve == nullptr)
        return 0;
    AdaptNetDistance distance = context.distance != nullptr ? context.distance : AdaptNet_DistanceToSurface;
    Pt3D p1, p2;
    double d1 = 0, d2 = 0;
    // Two inner samples stand for the whole cross curve. Its ends are not tested.
    const bool points = PointOf(curve, 0.33, &p1) && PointOf(curve, 0.66, &p2);
    // A point of the net found near enough settles that the curve fits there without
    // the full nearest-point search (which samples the whole net finely): the nearest
    // point is nearer still.
    auto fits = [&](const Pt3D& p, double* d) {
        // The shortcut holds only for the built-in measure; a distance function given by the
        // caller is always asked. It reports the tolerance itself, which passes below because only
        // a greater distance is a misfit.
        if (context.distance == nullptr && context.surface != nullptr &&
            GEI_BodyWithinReach(context.surface->body.body, p, context.tolerance)) {
            *d = context.tolerance;
            return true;
        }
        return distance(context.surface, p, d) == 1;
    };
    const bool measured = points && fits(p1, &d1) && fits(p2, &d2);
    // A cross curve that cannot be measured against the net counts as a misfit.
    if (!measured || d1 > context.tolerance || d2 > context.tolerance) {
        if (AdaptNet_AddAndRebuild(t, curve, context) == 0) {
            // A curve taken in before its rebuild failed is the context's; one
            // refused at the limit is not.
            bool kept = false;
            // AdaptNet_AddAndRebuild returns 0 both before and after taking the curve in, so the
            // list is searched for the pointer. Deleting a curve that was taken in would leave
            // AdaptNet_Release to delete it a second time.
            for (EntData* c : context.sections)
                kept = kept || c == curve;
            if (!kept)
                delete curve;
            return 0;
        }
        // From t = 0.5 and h = 0.25 this tests 0.25 and 0.75 with h = 0.125, then 0.125 and 0.375,
        // and so on. The lower side is finished first, so the upper side is measured against the
        // net as already rebuilt. A branch ends when its curve fits or cannot be built, when a
        // rebuild fails, or at the section limit.
        AdaptNet_Refine(t - h, h / 2, context);
        AdaptNet_Refine(t + h, h / 2, context);
        return 1;
    }
    // A curve that fits served only as a probe and does not join the net.
    delete curve;
    return 0;
}

int16_t AdaptNet_Build(AdaptNetContext& context) {
    // Clearing only forgets the sections and does not delete them, so a context that still holds
    // some must go through AdaptNet_Release before it is built again.
    context.params.clear();
    context.sections.clear();
    context.lastRebuild = 0;
    curveutil_Services().SpinBusy();
    EntData* c0 = AdaptNet_SectionWithRetry(0.0, context);
    EntData* c1 = AdaptNet_SectionWithRetry(1.0, context);
    EntData* c13 = context.builder != nullptr ? context.builder(1.0 / 3.0, context.data) : nullptr;
    EntData* c23 = context.builder != nullptr ? context.builder(2.0 / 3.0, context.data) : nullptr;
    // Both ends are required, while the curves at the thirds are optional. None of the four has
    // joined the context yet, so all are deleted here; deleting a null pointer does nothing.
    if (c0 == nullptr || c1 == nullptr) {
        delete c0;
        delete c1;
        delete c13;
        delete c23;
        return 0;
    }
    // The ends go in first, because once two sections are held only values between them are
    // accepted.
    AdaptNet_InsertSection(0.0, c0, context);
    AdaptNet_InsertSection(1.0, c1, context);
    if (c13 != nullptr)
        AdaptNet_InsertSection(1.0 / 3.0, c13, context);
    if (c23 != nullptr)
        AdaptNet_InsertSection(2.0 / 3.0, c23, context);
    // Refinement needs a first net to measure against. Its own result is ignored, and the last
    // rebuild decides what is returned.
    if (AdaptNet_Rebuild(context) != 0)
        AdaptNet_Refine(0.5, 0.25, context);
    return context.lastRebuild;
}

EntData* AdaptNet_RingCrossCurve(double t, void* data) {
    auto* ring = static_cast<AdaptNetRing*>(data);
    if (ring == nullptr || ring->ring == nullptr || ring->ring->GetCount() < 2)
        return nullptr;
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(ring->ring->GetCount()));
    for (int32_t i = 0; i < ring->ring->GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(ring->ring->GetAt(i)));
        Pt3D p, tangent;
        // All ring curves are evaluated at the same t, and the points keep the ring's order. One
        // curve that cannot be evaluated gives up the whole section.
        if (curve == nullptr || curve->Evaluate(1, t, &p, &tangent) != 1)
            return nullptr;
        points.push_back(p);
    }
    // Every ring curve through one point (a pole): the cross curve is that point.
    bool pole = true;
    // Only neighbours are compared, and the first gap that is too wide ends the loop.
    for (size_t i = 1; i < points.size() && pole; ++i)
        pole = Gap(points[i - 1], points[i]) < kPoleGap;
    if (pole)
        return new PointClass(points[0]);
    BSplClass* spline = nullptr;
    if (BSplClass::FromPoints(points.data(), static_cast<int32_t>(points.size()), BSPL_THROUGH_POINTS,
                              &spline) != 1 ||
        spline == nullptr)
        return nullptr;
    const int32_t n = spline->NumDefPts();
    // The last two definition points are taken as the slope handles, so the last point on the
    // curve is n - 3 and the one before it n - 4. With n = 7 the curve passes through points 0 to
    // 4, and the chord runs from point 3 to point 1.
    if (n >= 5 && spline->SlopeStart() + 1 < n) {
        // Both ends leave along the chord from the second-to-last point to the
        // second, so that the curve through a closed ring is smooth at its seam.
        const Pt3D second = spline->RefPts(1), beforeLast = spline->RefPts(n - 4);
        const Pt3D d(second.x - beforeLast.x, second.y - beforeLast.y, second.z - beforeLast.z);
        const Pt3D start = spline->RefPts(0), end = spline->RefPts(n - 3);
        spline->SetSlopeStatus(0, 1);
        spline->SetSlopeStatus(1, 1);
        // Each handle is its end point plus the same vector d, which gives both ends one direction
        // and one length.
        spline->SetPts(spline->SlopeStart(), start.x + d.x, start.y + d.y, start.z + d.z);
        spline->SetPts(spline->SlopeStart() + 1, end.x + d.x, end.y + d.y, end.z + d.z);
        spline->Update();
    }
    return spline;
}

// Deletes the sections the context owns, both the first ones and those added by refinement. The
// ring and its curves are not touched.
void AdaptNet_Release(AdaptNetContext& context) {
    for (EntData* c : context.sections)
        delete c;
    context.sections.clear();
    context.params.clear();
}

int16_t Srf_NetThroughRing(kelList* ring, ASurfClass& surface) {
    if (ring == nullptr || ring->GetCount() < 2)
        return 0;
    AdaptNetRing data;
    data.ring = ring;
    data.tolerance = AdaptNet_Tolerance;
    AdaptNetContext context;
    context.surface = &surface;
    // AdaptNet_Refine demands both markers but only tests them for null, so the first ring curve
    // serves as both.
    context.marker1 = context.marker2 = static_cast<EntData*>(ring->GetAt(0));
    context.data = &data;
    context.builder = AdaptNet_RingCrossCurve;
    context.ring = ring;
    context.tolerance = data.tolerance;
    // The release follows whatever the result is, since a failed build can still leave sections in
    // the context.
    const int16_t result = AdaptNet_Build(context);
    AdaptNet_Release(context);
    return result;
}
