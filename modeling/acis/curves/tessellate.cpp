// Display tessellation of kernel edges (see tessellate.h).
#include "modeling/acis/curves/tessellate.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/session/points.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "platform/kernel/geometry/geom.h"

namespace {

using Prepared = std::shared_ptr<tvk::geom::CurveEdge>;

Prepared PreparedOf(const KernelObject& object) {
    if (!object)
        return nullptr;
    // An edge object names its own index, a body with edges stands for its edge 0, and anything
    // else gets -1 and so no curve.
    const int index = object.kind == tvk::TopoKind::edge                                   ? object.index
                      : object.kind == tvk::TopoKind::body && object.body->edgeCount() > 0 ? 0
                                                                                           : -1;
    return index < 0 ? nullptr : tvk::geom::CurveEdge::make(object.body, index);
}

// The floor of 2 keeps the bounds of the clamp in SampleCount in order, as std::clamp needs a low
// bound not above the high one, and leaves GEI_FacetEdge a limit of at least one point.
int32_t Capacity() {
    return std::max(2, ent_Services().PointBufferSize());
}

void Clear(std::vector<Pt3D>* out, int32_t* count) {
    if (out != nullptr)
        out->clear();
    if (count != nullptr)
        *count = 0;
}

void Sample(const tvk::geom::CurveEdge& edge, int32_t count, bool byLength, std::vector<Pt3D>* out) {
    out->clear();
    // At least two points are made, which also keeps the divisor count - 1 above zero.
    count = std::max(count, 2);
    out->reserve(static_cast<std::size_t>(count));
    const double total = byLength ? edge.totalLength() : 0.0;
    for (int32_t i = 0; i < count; ++i) {
        // Both ends are included: a count of 5 gives 0, 0.25, 0.5, 0.75 and 1.
        double t = static_cast<double>(i) / (count - 1);
        // The two ends skip the length lookup, so they stay exactly at 0 and 1. When a lookup
        // fails the equal parameter step is worked out again, since the call was given t to write
        // to.
        if (byLength && i > 0 && i < count - 1 && !edge.parameterAtLength(t * total, &t))
            t = static_cast<double>(i) / (count - 1);
        tvk::Point3 p;
        Pt3D q(0, 0, 0);
        // A point that cannot be evaluated goes in as the origin, so the list still has exactly
        // count entries.
        if (edge.evaluate(t, &p, nullptr))
            Pt3D_FromPosition(&q, p);
        out->push_back(q);
    }
}

// NaN and infinity also become the least tolerance, so the divisions and comparisons that follow
// work on a finite positive number.
double Tolerance(double tolerance) {
    return std::isfinite(tolerance) ? std::max(tolerance, GEI_SAMPLE_LEAST_TOLERANCE)
                                    : GEI_SAMPLE_LEAST_TOLERANCE;
}

// The distance of b from the line through a and c (from a when they coincide).
double Sag(const tvk::Point3& a, const tvk::Point3& b, const tvk::Point3& c) {
    const double ux = c.x - a.x, uy = c.y - a.y, uz = c.z - a.z;
    const double vx = b.x - a.x, vy = b.y - a.y, vz = b.z - a.z;
    const double uu = ux * ux + uy * uy + uz * uz;
    // The share of a-c at which b's foot lies. With a = (0,0,0), b = (1,1,0) and c = (2,0,0) it is
    // 2 / 4 = 0.5, which leaves the offset (0,1,0) and a sag of 1. When a and c coincide it is 0,
    // and the plain distance from a remains.
    const double f = uu > 0.0 ? (ux * vx + uy * vy + uz * vz) / uu : 0.0;
    const double dx = vx - f * ux, dy = vy - f * uy, dz = vz - f * uz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The sample count of the rules in the header.
int32_t SampleCount(const tvk::geom::CurveEdge& edge, int32_t requested, double tolerance) {
    const int32_t capacity = Capacity();
    // The clamp is done in double before the cast, so no value outside the int32_t range is ever
    // converted.
    auto within = [capacity](double n) {
        return static_cast<int32_t>(std::clamp(n, 2.0, static_cast<double>(capacity)));
    };
    // A negative request fixes the count whatever the length or tolerance: -12 gives 12 points. It
    // is negated as a double because the lowest int32_t has no positive counterpart.
    if (requested < 0)
        return within(-static_cast<double>(requested));
    const double length = edge.totalLength();
    const int k = tolerance < 0.002 ? 3 : tolerance < 0.006 ? 2 : 1;
    if (!(length > 0.0))
        return within(requested);
    // A length of 0.3 at a tolerance of 0.004 has k = 2 and gives 60 points. The bounds are
    // strict, so lengths of exactly 0.1 or 0.25 pass through all three tests to the chord test, as
    // do those of 0.5 and more.
    if (length > 0.25 && length < 0.5)
        return 30 * k;
    if (length > 0.1 && length < 0.25)
        return 20 * k;
    if (length < 0.1)
        return 10 * k;
    // The chord test on the first three samples of the request.
    const double n = std::max(2.0, static_cast<double>(requested));
    const double step = 1.0 / (n - 1.0);
    tvk::Point3 p0, p1, p2;
    if (!edge.evaluate(0.0, &p0, nullptr) || !edge.evaluate(step, &p1, nullptr) ||
        !edge.evaluate(2.0 * step, &p2, nullptr))
        return within(n);
    const double sag = Sag(p0, p1, p2);
    // The request stands when the sag is within the tolerance. The negated comparisons also send a
    // NaN sag this way.
    if (!(sag > tolerance) || !(sag < 1e12))
        return within(n);
    // For n = 10, a tolerance of 0.01 and a sag of 0.034 the ratio 3.4 rounds to 3, giving 30
    // points. The upper limit here is GEI_SAMPLE_MOST, not the point-buffer capacity.
    const double grown = n * std::floor(sag / tolerance + 0.5);
    return static_cast<int32_t>(std::clamp(grown, 2.0, static_cast<double>(GEI_SAMPLE_MOST)));
}

}  // namespace

void GEI_SampleEdgeByLength(const KernelObject& edge, int32_t count, std::vector<Pt3D>* out) {
    if (out == nullptr)
        return;
    out->clear();
    if (const Prepared prepared = PreparedOf(edge))
        Sample(*prepared, count, true, out);
}

void GEI_SampleEdgeByParam(const KernelObject& edge, int32_t count, std::vector<Pt3D>* out) {
    if (out == nullptr)
        return;
    out->clear();
    if (const Prepared prepared = PreparedOf(edge))
        Sample(*prepared, count, false, out);
}

int16_t GEI_SampleEdge(const KernelObject& edge, std::vector<Pt3D>* out, int32_t* count, double tolerance,
                       int16_t, int16_t byLength) {
    const Prepared prepared = PreparedOf(edge);
    if (!prepared || out == nullptr || count == nullptr) {
        Clear(out, count);
        return 0;
    }
    // Sampling never stops at Escape; the guard gives the flag back as it was.
    const acis_QuietKernel quiet;
    // The count is read as the request here and overwritten with the number of points only after
    // the sampling.
    const int32_t n = SampleCount(*prepared, *count, Tolerance(tolerance));
    Sample(*prepared, n, byLength != 0, out);
    *count = static_cast<int32_t>(out->size());
    return 1;
}

int16_t GEI_FacetEdge(const KernelObject& edge, std::vector<Pt3D>* out, int32_t* count, double tolerance,
                      int16_t approximate, int16_t byLength) {
    const Prepared prepared = PreparedOf(edge);
    if (!prepared || out == nullptr || count == nullptr) {
        Clear(out, count);
        return 0;
    }
    if (byLength != 0)
        return GEI_SampleEdge(edge, out, count, tolerance, approximate, byLength);
    const double chord = Tolerance(tolerance);
    const std::size_t capacity = static_cast<std::size_t>(Capacity());
    std::vector<tvk::Point3> points;
    bool made = prepared->facetOnce(chord, points);
    // With a capacity of 4000, 3999 points are accepted at once while 4000 cause one retry at
    // twice the chord. The result of that retry may fill the capacity exactly.
    if (made && points.size() > capacity - 1)
        made = prepared->facetOnce(2.0 * chord, points);
    // The count has not been written yet, so the sampling still finds the caller's request in it;
    // it also gets the original tolerance, not the doubled one.
    if (!made || points.empty() || points.size() > capacity)
        return GEI_SampleEdge(edge, out, count, tolerance, approximate, byLength);
    out->resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        Pt3D_FromPosition(&(*out)[i], points[i]);
    *count = static_cast<int32_t>(points.size());
    return 1;
}

int16_t GEI_TessellateCurve(EntData* entity, double tolerance) {
    const KernelObject edge = GEI_GetCurveEdge(entity);
    if (!edge)
        return 0;
    int32_t count = std::min(entity->DisplaySegments(), Capacity());
    std::vector<Pt3D> points;
    const int16_t byLength = entity->Flags().TestBits(CURVE_FACET_OPTION, 1) ? 1 : 0;
    const int16_t approximate = entity->Flags().displayMode != 4 ? 1 : 0;
    // An edge that yields no points counts as handled: the answer is 1 and the entity's present
    // display points are not replaced.
    if (GEI_FacetEdge(edge, &points, &count, tolerance, approximate, byLength) == 0 || points.empty())
        return 1;
    entity->AssignDPoints(points.data(), 1, static_cast<int32_t>(points.size()));
    return entity->NumDPoints() > 0 ? 1 : 0;
}
