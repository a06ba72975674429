// The fitting core and the curve entry points of curve fitting (see curve_fit.h).
#include "modeling/cad_entities/curveutils/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "modeling/acis/curves/spline_edges.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curveutils_internal.h"
#include "modeling/math/lines.h"

namespace {

// The refinement steps (t, dt) after the first fit, then (i / 15, 0.05).
constexpr double kRefineSteps[][2] = {{0.33, 0.16},   {0.66, 0.13},   {0.49, 0.01}, {0.51, 0.01},
                                      {0.499, 0.005}, {0.501, 0.005}, {0.05, 0.01}, {0.95, 0.01}};
// The first fit takes up to 11 samples (two ends and nine between). The count is doubled before
// each refit, giving 22, 44, 88, 176, 352, 704 and 1408; 704 is still under the limit, so 1408
// points is the largest set.
constexpr int kUniformStart = 11;
constexpr int kUniformLimit = 1000;
// The uniform fit's deviation check: 200 parameters rather than 50, so that the
// fit also holds between them (near a corner of a join a check at 50 passes while
// the curve strays between its parameters).
constexpr int kDeviationChecks = 200;
constexpr double kFitTolerance = 0.001;
constexpr double kProjectTolerance = 0.0025;
// The projection of a curve is a point when every sample lies this close to the last.
constexpr double kPointProjection = 0.001;
// A join's curves are oriented into a chain within this distance.
constexpr double kJoinChainTolerance = 0.1;
// A curve is a line when its ends lie farther apart than this and its samples on it.
constexpr double kLineEnds = 0.0001;

// The result's def points: every sample, then its two slope points as they were.
void RefillFromSamples(FitContext& ctx) {
    // The slope points sit right behind the through points, so they are saved before the array is
    // replaced and put back after the new samples: 5 samples give 7 def points with the slopes at
    // 5 and 6. They stay valid because new samples go strictly between the existing ones and the
    // end points never change.
    BSplClass& r = *ctx.result;
    const int32_t slope = r.SlopeStart();
    Pt3D slopes[2];
    for (int k = 0; k < 2; ++k)
        slopes[k] = slope + k < r.AllocatedPts() ? r.RefPts(slope + k) : Pt3D();
    std::vector<Pt3D> pts(ctx.points);
    pts.push_back(slopes[0]);
    pts.push_back(slopes[1]);
    r.SetPtsArray(std::move(pts));
    r.Record().slopeStart = static_cast<int16_t>(std::min<int32_t>(ctx.Count(), INT16_MAX));
    curve_Kernel().RebuildCurveBody(r);
}

// The end slopes fixed to the sampled end tangents, and the edge rebuilt.
void SetEndTangents(FitContext& ctx) {
    // A slope point is stored as a position, the end point plus its tangent, not as a bare vector.
    // Without room for both slope points, or with fewer than two samples, the result is left as it
    // was.
    BSplClass& r = *ctx.result;
    const int32_t slope = r.SlopeStart();
    if (slope + 1 >= r.AllocatedPts() || ctx.Count() < 2)
        return;
    r.SetSlopeStatus(0, 1);
    r.SetSlopeStatus(1, 1);
    const Pt3D start = ctx.points.front() + ctx.tangents.front();
    const Pt3D end = ctx.points.back() + ctx.tangents.back();
    r.SetPts(slope, start.x, start.y, start.z);
    r.SetPts(slope + 1, end.x, end.y, end.z);
    curve_Kernel().RebuildCurveBody(r);
}

// Distance from p to its foot on the result.
double OffResult(FitContext& ctx, const Pt3D& p) {
    Pt3D foot;
    double t = 0.0;
    ctx.result->ClosestPoint(0, p, &foot, nullptr, &t);
    return Pt3D_Distance(p, foot);
}

// A new sample refining the result; refused when its parameter is taken or its point
// lies within the tolerance of a sample.
bool InsertSample(FitContext& ctx, double t, const Pt3D& p, const Pt3D& tangent) {
    // The point test matters as well as the parameter test: two samples at nearly the same place
    // would give the B-spline almost coincident through points.
    const double tol = ctx.userData->tolerance;
    for (int32_t i = 0; i < ctx.Count(); ++i) {
        if (ctx.params[i] == t || Pt3D_Distance(ctx.points[i], p) <= tol)
            return false;
    }
    // fit_AddSample drops a parameter it cannot place without saying so; only the unchanged count
    // shows it, and then there is nothing to rebuild.
    const int32_t before = ctx.Count();
    fit_AddSample(ctx, t, p, tangent);
    if (ctx.Count() == before)
        return false;
    RefillFromSamples(ctx);
    return true;
}

// Adds a sample at t where the result strays from the map, then looks on both sides with half the
// step: (0.33, 0.16) leads to 0.17 and 0.49, each with step 0.08. A branch ends where the result
// is close enough, the sample is refused, the map fails or t leaves 0 to 1. The capacity also
// bounds it: with 40, samples are added only while there are 37 or fewer, so refinement stops at
// 38 and never reaches the count at which fit_AddSample enlarges the capacity.
bool Refine(FitContext& ctx, const FitMap& map, double t, double dt) {
    if (t < 0.0 || t > 1.0 || ctx.result == nullptr || ctx.Count() > ctx.capacity - 3)
        return false;
    Pt3D p, tangent;
    if (!map(t, *ctx.userData, &p, &tangent))
        return false;
    if (OffResult(ctx, p) > ctx.userData->tolerance && InsertSample(ctx, t, p, tangent)) {
        Refine(ctx, map, t - dt, dt / 2);
        Refine(ctx, map, t + dt, dt / 2);
        return true;
    }
    return false;
}

// Steps 1 and 2 of both fits: the first samples and the first B-spline, or the
// samples of the B-spline the context starts with.
bool FirstFit(FitContext& ctx, const FitMap& map) {
    // A context with neither result nor samples is sampled from the map; one with a result but no
    // samples takes them from that B-spline. A context that already has both passes through
    // untouched, and samples without a result fail.
    FitUserData& data = *ctx.userData;
    if (ctx.result == nullptr && ctx.Count() == 0) {
        Pt3D p0, t0, p1, t1;
        if (!fit_MapWithRetry(map, data, 0.0, &p0, &t0) || !fit_MapWithRetry(map, data, 1.0, &p1, &t1))
            return false;
        // Both ends go in before the inner samples, because fit_AddSample places later parameters
        // only between existing ones. They are filed under 0 and 1 even when the retry had to
        // evaluate slightly inside.
        fit_AddSample(ctx, 0.0, p0, t0);
        fit_AddSample(ctx, 1.0, p1, t1);
        // Inner parameters the map cannot answer are left out; the ends alone are enough for the
        // first B-spline.
        for (int i = 1; i <= 9; ++i) {
            Pt3D p, tangent;
            if (map(i / 10.0, data, &p, &tangent))
                fit_AddSample(ctx, i / 10.0, p, tangent);
        }
        BSplClass* made = nullptr;
        if (BSplClass::FromPoints(ctx.points.data(), ctx.Count(), BSPL_THROUGH_POINTS, &made) == 0 ||
            made == nullptr)
            return false;
        ctx.result = made;
        if (data.endTangents)
            SetEndTangents(ctx);
        return true;
    }
    if (ctx.result != nullptr && ctx.Count() == 0) {
        BSplClass& r = *ctx.result;
        Pt3D p, tangent;
        r.Evaluate(2, 0.0, &p, &tangent);
        fit_AddSample(ctx, 0.0, p, tangent);
        r.Evaluate(2, 1.0, &p, &tangent);
        fit_AddSample(ctx, 1.0, p, tangent);
        CurveClass* source = curve_Cast(data.entityA);
        // The last two def points are slopes and the first and last through points are already
        // sampled as ends, so the inner ones run from 1 to NumDefPts() - 4: with 7 def points, 1
        // to 3. Each is moved to its foot on the source and filed under the source's parameter;
        // feet with a parameter already present are dropped.
        for (int32_t i = 1; source != nullptr && i <= r.NumDefPts() - 4; ++i) {
            Pt3D foot, footTangent;
            double t = 0.0;
            source->ClosestPoint(0, r.RefPts(i), &foot, &footTangent, &t);
            fit_AddSample(ctx, t, foot, footTangent);
        }
    }
    return ctx.result != nullptr;
}

// The final update: a result that fails it is deleted and the fit fails.
int16_t FinalUpdate(FitContext& ctx) {
    if (ctx.result == nullptr)
        return 0;
    if (ctx.result->Update() != 0)
        return 1;
    // The pointer is cleared with the deletion, because RunFit deletes ctx.result again on failure
    // and must find null there.
    delete ctx.result;
    ctx.result = nullptr;
    return 0;
}

// Runs a fit in a fresh context of the capacity over the user data; the result or null.
BSplClass* RunFit(FitUserData& data, int32_t capacity, const FitMap& map, BSplClass* initial, bool uniform) {
    // Takes over the initial B-spline: it either becomes part of the returned result or is deleted
    // on failure, so the caller must not use or delete it afterwards.
    FitContext ctx;
    ctx.capacity = capacity;
    ctx.userData = &data;
    ctx.result = initial;
    const int16_t ok = uniform ? curve_FitBSplineUniform(ctx, map) : curve_FitBSpline(ctx, map);
    if (ok == 0) {
        delete ctx.result;  // the initial B-spline, or one whose fit failed
        return nullptr;
    }
    return ctx.result;
}

// The map of a curve's own points and tangents.
bool CurveMap(double t, FitUserData& data, Pt3D* point, Pt3D* tangent) {
    CurveClass* curve = curve_Cast(data.entityA);
    return curve != nullptr && curve->Evaluate(2, t, point, tangent) != 0;
}

}  // namespace

// Keeps the parameters strictly ascending and the three arrays in step. The first two samples are
// simply appended, so the caller must give them in order; after that t must fall strictly between
// two neighbours. With {0, 1}, t = 0.5 goes in at index 1; a second 0.5, or anything outside 0 to
// 1, is ignored.
void fit_AddSample(FitContext& ctx, double t, const Pt3D& point, const Pt3D& tangent) {
    int32_t at = ctx.Count();
    if (ctx.Count() >= 2) {
        at = -1;
        for (int32_t i = 0; i + 1 < ctx.Count(); ++i) {
            if (ctx.params[i] < t && t < ctx.params[i + 1]) {
                at = i + 1;
                break;
            }
        }
        if (at < 0)
            return;
    }
    ctx.params.insert(ctx.params.begin() + at, t);
    ctx.points.insert(ctx.points.begin() + at, point);
    ctx.tangents.insert(ctx.tangents.begin() + at, tangent);
    // Reached while the first samples are gathered, this raises the capacity so that Refine still
    // has room to add its own.
    if (ctx.Count() >= ctx.capacity - 1)
        ctx.capacity = 2 * ctx.Count();
}

// Some maps fail exactly at an end, so each further try steps inward by a tenth of the tolerance:
// with 0.001 the tries for t = 0 are 0, 0.0001, 0.0002 and so on, and for t = 1 they go down from
// 1. Any other t is tried again unchanged.
bool fit_MapWithRetry(const FitMap& map, FitUserData& data, double t, Pt3D* point, Pt3D* tangent) {
    for (int k = 0; k < FIT_END_TRIES; ++k) {
        double at = t;
        if (t == 0.0)
            at = k * data.tolerance / 10.0;
        else if (t == 1.0)
            at = 1.0 - k * data.tolerance / 10.0;
        if (map(at, data, point, tangent))
            return true;
    }
    return false;
}

// Refines a B-spline locally: samples are added only where it is off by more than the tolerance,
// first at the listed steps and then at fifteenths, which catch stretches the first steps did not
// reach. On 0 the context may still hold a result, which the caller must delete.
int16_t curve_FitBSpline(FitContext& ctx, const FitMap& map) {
    if (ctx.userData == nullptr || !FirstFit(ctx, map))
        return 0;
    for (const auto& step : kRefineSteps)
        Refine(ctx, map, step[0], step[1]);
    for (int i = 1; i <= 14; ++i)
        Refine(ctx, map, i / 15.0, 0.05);
    return FinalUpdate(ctx);
}

// Instead of adding single samples, this refits the whole curve through twice as many evenly
// spaced points while any checked parameter deviates. The samples in the context serve the first
// fit only; the refits do not update them.
int16_t curve_FitBSplineUniform(FitContext& ctx, const FitMap& map) {
    if (ctx.userData == nullptr || !FirstFit(ctx, map))
        return 0;
    FitUserData& data = *ctx.userData;
    auto deviates = [&] {
        // Dividing by the count less one makes the check include both ends. A parameter the map
        // cannot answer does not count as a deviation.
        for (int i = 0; i < kDeviationChecks; ++i) {
            Pt3D p, tangent;
            if (map(static_cast<double>(i) / (kDeviationChecks - 1), data, &p, &tangent) &&
                OffResult(ctx, p) > data.tolerance)
                return true;
        }
        return false;
    };
    for (int n = kUniformStart; n < kUniformLimit && deviates();) {
        n *= 2;
        std::vector<Pt3D> pts;
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            Pt3D p, tangent;
            if (map(static_cast<double>(i) / (n - 1), data, &p, &tangent))
                pts.push_back(p);
        }
        // With fewer than two mapped points the previous result is kept and the next round tries a
        // denser set.
        if (pts.size() >= 2)
            BSplClass::FromPoints(pts.data(), static_cast<int32_t>(pts.size()), BSPL_THROUGH_POINTS,
                                  &ctx.result);
    }
    return FinalUpdate(ctx);
}

// The user data is taken by value, so the tolerance and end tangents set here replace the caller's
// settings without changing the caller's copy.
bool curve_FitByFunction(FitUserData userData, const FitMap& map, BSplClass** result) {
    if (result == nullptr)
        return false;
    userData.tolerance = kFitTolerance;
    userData.endTangents = 1;
    *result = RunFit(userData, FIT_DEFAULT_CAPACITY, map, nullptr, false);
    return *result != nullptr;
}

bool curve_ToBSpline(CurveClass* curve, CurveClass** result, bool tryLine) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (curve == nullptr)
        return false;
    FitUserData data;
    data.entityA = curve;
    data.tolerance = kFitTolerance;
    data.endTangents = 1;
    BSplClass* initial = nullptr;
    // For spline-like curves the fit starts from a B-spline through the feet of the kernel's
    // control points, since control points in general lie off the curve. Without a spline record
    // or with fewer than two feet, initial stays null and the fit samples the curve itself.
    if (curve->Type() == ENT_ACURVE || (curve->Type() == ENT_BSPL && curve->IsSubType(BSPL_CONTROL_POINTS))) {
        NurbDataClass record;
        if (curve_FreeformKernel().EdgeToSplineArray(*curve, &record, false) != 0) {
            std::vector<Pt3D> feet;
            for (size_t i = 0; i < record.controlPoints.size(); ++i) {
                Pt3D foot;
                double t = 0.0;
                curve->ClosestPoint(0, record.controlPoints[i], &foot, nullptr, &t);
                feet.push_back(foot);
            }
            if (feet.size() >= 2)
                BSplClass::FromPoints(feet.data(), static_cast<int32_t>(feet.size()), BSPL_THROUGH_POINTS,
                                      &initial);
        }
    }
    if (tryLine) {
        Pt3D s, e;
        curve->Evaluate(1, 0.0, &s, nullptr);
        curve->Evaluate(1, 1.0, &e, nullptr);
        // A closed curve has coincident ends and fails here, before the collinearity test, which
        // needs two distinct points to define the line.
        bool straight = Pt3D_Distance(s, e) > kLineEnds;
        for (int i = 1; straight && i <= 9; ++i) {
            Pt3D p;
            curve->Evaluate(1, i / 10.0, &p, nullptr);
            straight = Pt3D_Collinear(s, p, e);
        }
        if (straight) {
            // The starting B-spline is not handed to RunFit on this path, so it has to be deleted
            // here.
            delete initial;
            auto* line = new LineClass(&s, &e);
            line->Update();
            *result = line;
            return true;
        }
    }
    *result = RunFit(data, FIT_TO_BSPLINE_CAPACITY, CurveMap, initial, false);
    return *result != nullptr;
}

bool curve_ProjectToPlane(CurveClass* curve, const Pt3D& planePoint, const Pt3D& planeNormal,
                          CurveClass** result) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    // The unit normal of a zero vector has length 0, which the next test refuses.
    const Pt3D n = Pt3D_Unit(planeNormal);
    if (curve == nullptr || n.Length() == 0.0)
        return false;
    // A curve along the normal projects to a point: nothing to fit.
    bool point = true;
    Pt3D previous;
    // Each projected sample is compared with the one before it, so a single step longer than 0.001
    // is enough to show that the projection has extent.
    for (int i = 0; i < 20; ++i) {
        Pt3D p, q;
        curve->Evaluate(1, i / 19.0, &p, nullptr);
        Pt3D_ProjectOnPlane(&q, p, n, planePoint);
        if (i > 0 && Pt3D_Distance(q, previous) > kPointProjection)
            point = false;
        previous = q;
    }
    if (point)
        return false;
    FitUserData data;
    data.entityA = curve;
    data.tolerance = kProjectTolerance;
    data.pointA = planePoint;
    data.pointB = n;
    data.endTangents = 1;
    // The tangent is projected as the difference of two projected points, which removes its part
    // along the normal. On the plane z = 0, the point (1, 2, 5) with tangent (1, 0, 3) gives (1,
    // 2, 0) and (2, 2, 0), so the tangent becomes (1, 0, 0).
    auto map = [](double t, FitUserData& d, Pt3D* out, Pt3D* tangent) {
        CurveClass* c = curve_Cast(d.entityA);
        Pt3D p, tan;
        if (c == nullptr || c->Evaluate(2, t, &p, &tan) == 0)
            return false;
        Pt3D q, r;
        Pt3D_ProjectOnPlane(&q, p, d.pointB, d.pointA);
        Pt3D_ProjectOnPlane(&r, p + tan, d.pointB, d.pointA);
        *out = q;
        *tangent = r - q;
        return true;
    };
    *result = RunFit(data, FIT_DEFAULT_CAPACITY, map, nullptr, false);
    return *result != nullptr;
}

// The kernel is asked first, and its result carries the attributes of a. Only when it gives
// nothing are both curves fitted as one by the uniform fit. Neither a nor b is changed or deleted;
// the result is the caller's.
bool curve_JoinCurves(CurveClass* a, CurveClass* b, double tolerance, CurveClass** result, int16_t mode) {
    if (result == nullptr)
        return false;
    *result = nullptr;
    if (a == nullptr || b == nullptr)
        return false;
    {
        auto joined = std::make_unique<ACurveClass>();
        EntData::CopyAttributes(a, joined.get());
        kelList pair;
        pair.Add(a);
        pair.Add(b);
        if (GEI_JoinCurvesToSpline(&pair, joined.get(), mode) != 0) {
            *result = joined.release();
            return true;
        }
    }
    // The fit over both. Two through-points B-splines start from one through both
    // sets of points, gathered from copies oriented into a chain.
    BSplClass* initial = nullptr;
    int32_t capacity = FIT_DEFAULT_CAPACITY;
    if (a->Type() == ENT_BSPL && a->IsSubType(BSPL_THROUGH_POINTS) && b->Type() == ENT_BSPL &&
        b->IsSubType(BSPL_THROUGH_POINTS)) {
        std::unique_ptr<EntData> ca(a->Clone(Matrix3D()));
        std::unique_ptr<EntData> cb(b->Clone(Matrix3D()));
        if (ca != nullptr && cb != nullptr) {
            kelList chain;
            chain.Add(ca.get());
            chain.Add(cb.get());
            curve_OrientChain(&chain, kJoinChainTolerance);
            std::vector<Pt3D> pts;
            // Stopping at NumDefPts() - 3 leaves out the two slope points, and b starts at 1
            // because its first point repeats the joint. With 7 and 6 def points, a gives 5 points
            // and b gives 3.
            for (int32_t i = 0; i <= ca->NumDefPts() - 3; ++i)
                pts.push_back(ca->RefPts(i));
            for (int32_t i = 1; i <= cb->NumDefPts() - 3; ++i)
                pts.push_back(cb->RefPts(i));
            if (pts.size() >= 2 &&
                BSplClass::FromPoints(pts.data(), static_cast<int32_t>(pts.size()), BSPL_THROUGH_POINTS,
                                      &initial) != 0 &&
                initial != nullptr)
                capacity = initial->NumDefPts();
        }
    }
    // The end configuration: 0 end(a)-start(b), 1 end(a)-end(b), 2 start(a)-start(b),
    // 3 start(a)-end(b), which exchanges the curves and counts as 0.
    const CurveEnds ea = curveutil_Ends(*a), eb = curveutil_Ends(*b);
    // The index into d is the configuration number, so the order of these four distances must
    // match it.
    const double d[4] = {Pt3D_Distance(ea.end, eb.start), Pt3D_Distance(ea.end, eb.end),
                         Pt3D_Distance(ea.start, eb.start), Pt3D_Distance(ea.start, eb.end)};
    int config = 0;
    for (int k = 0; k < 4; ++k) {
        // A distance wins only when strictly smaller than the other three. On a tie for the
        // smallest, as when the two curves close a loop and d is {0, 5, 5, 0}, none wins and
        // configuration 0 stands.
        bool smallest = true;
        for (int m = 0; m < 4; ++m)
            smallest = smallest && (m == k || d[k] < d[m]);
        if (smallest) {
            config = k;
            break;
        }
    }
    FitUserData data;
    data.entityA = a;
    data.entityB = b;
    // When a starts where b ends, running b first and then a is the plain end-to-start case, so
    // the map needs no fourth branch.
    if (config == 3) {
        std::swap(data.entityA, data.entityB);
        config = 0;
    }
    // The map receives nothing but t and the user data, so the configuration travels in lastT.
    data.lastT = config;
    data.tolerance = tolerance;
    data.endTangents = 1;
    // The first curve fills t from 0 up to 0.5 and the second the rest, each over its full range.
    // A curve met at the wrong end is walked backwards with its tangent negated. In configuration
    // 1, t = 0.5 gives the second curve at 1, the end that meets the first, and t = 0.75 gives it
    // at 0.5; in configuration 2, t = 0 gives the first curve at 1.
    auto map = [](double t, FitUserData& u, Pt3D* point, Pt3D* tangent) {
        const int c = static_cast<int>(u.lastT);
        CurveClass* first = curve_Cast(u.entityA);
        CurveClass* second = curve_Cast(u.entityB);
        if (first == nullptr || second == nullptr)
            return false;
        if (t < 0.5) {
            const bool back = c == 2;
            if (first->Evaluate(2, back ? 1.0 - t / 0.5 : t / 0.5, point, tangent) == 0)
                return false;
            if (back)
                *tangent = -*tangent;
            return true;
        }
        const bool back = c == 1;
        const double s = (t - 0.5) / 0.5;
        if (second->Evaluate(2, back ? 1.0 - s : s, point, tangent) == 0)
            return false;
        if (back)
            *tangent = -*tangent;
        return true;
    };
    BSplClass* fitted = RunFit(data, capacity, map, initial, true);
    *result = fitted;
    return fitted != nullptr;
}
