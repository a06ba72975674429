// The draft surface (see draft_surface.h).
#include "modeling/acis/sweeps/draft_surface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/swept_surfaces.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/sweeps/skins.h"

namespace {

using tvk::Point3;

// Adds b scaled by s to a, so s = -1 gives the difference a - b that Gap measures.
Point3 Add(const Point3& a, const Point3& b, double s = 1.0) {
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

double Dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 Cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back unchanged instead of being divided by its zero length.
Point3 Unit(const Point3& v) {
    const double l = std::sqrt(Dot(v, v));
    return l > 0.0 ? Point3{v.x / l, v.y / l, v.z / l} : v;
}

double Gap(const Point3& a, const Point3& b) {
    const Point3 d = Add(a, b, -1.0);
    return std::sqrt(Dot(d, d));
}

// The point of the edge at t moved along the carrier's normal there, turned about
// the edge's tangent by the angle.
bool Image(const tvk::geom::CurveEdge& edge, const tvk::Body& carrier, double t, double length, double angle,
           Point3* out) {
    Point3 p, d1;
    if (!edge.evaluate(t, &p, &d1))
        return false;
    tvk::ClosestPoint foot;
    // The nearest face point only supplies the normal. The displacement below starts from p
    // itself, so an edge slightly off the carrier keeps its own position.
    if (!tvk::closestPointOnFaces(carrier, p, -1, foot).ok() || foot.face < 0)
        return false;
    Point3 at, n;
    if (!tvk::evalFace(carrier, foot.face, foot.u, foot.v, at, n).ok())
        return false;
    const Point3 k = Unit(d1);
    n = Unit(n);
    const double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' turn of n about k.
    Point3 turned = Add(Point3{n.x * c, n.y * c, n.z * c}, Cross(k, n), s);
    // This term matters when the normal is not square to the tangent. For n (0,0,1), k (1,0,0) and
    // 90 degrees it is zero, and the cross product alone gives (0,-1,0).
    turned = Add(turned, k, Dot(k, n) * (1.0 - c));
    *out = Add(p, turned, length);
    return true;
}

}  // namespace

int16_t GEI_DraftSurface(EntData* carrier, EntData* curve, int32_t edgeId, double length, double angleDegrees,
                         EntData* surface, double tolerance) {
    const KernelObject object = GEI_GetBody(carrier);
    // Written as a negated comparison so that a NaN length is refused too. A negative length
    // passes and moves the image to the other side.
    if (!object.IsBody() || surface == nullptr || !(std::fabs(length) > 0.0) || !std::isfinite(length))
        return 0;
    tvk::BodyPtr source;
    if (curve != nullptr) {
        if (!GEI_MakeCurveWire(curve, &source) || !source)
            return 0;
    } else {
        const int edge = object.body->findEdge(static_cast<tvk::Id>(edgeId));
        if (edge < 0)
            return 0;
        const tvk::OpResult wire = tvk::geom::edgeWire(*object.body, edge);
        if (!wire.ok())
            return 0;
        source = wire.body;
    }
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(source, 0);
    if (!edge)
        return 0;
    const double angle = angleDegrees * 3.14159265358979323846 / 180.0;
    // A zero or negative tolerance selects 1e-6.
    const double fit = tolerance > 0.0 ? tolerance : 1e-6;
    tvk::BodyPtr image;
    // The counts run 9, 17, 33, 65, 129, 257. Taking 2n - 1 halves each interval and keeps the
    // earlier parameters among the new ones.
    for (int samples = 9; samples <= GEI_DRAFT_MAX_SAMPLES && !image; samples = 2 * samples - 1) {
        std::vector<Point3> points(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i)
            if (!Image(*edge, *object.body, static_cast<double>(i) / (samples - 1), length, angle,
                       &points[i]))
                return 0;
        const tvk::OpResult made = tvk::geom::interpolateCubic(points, nullptr, nullptr, 0.0);
        if (!made.ok())
            continue;
        const std::shared_ptr<tvk::geom::CurveEdge> fitted = tvk::geom::CurveEdge::make(made.body, 0);
        if (!fitted)
            continue;
        // The image between the samples must lie within the tolerance of the moved edge.
        double worst = 0.0;
        for (int i = 0; i + 1 < samples; ++i) {
            Point3 mid;
            tvk::geom::CurveFoot foot;
            if (Image(*edge, *object.body, (i + 0.5) / (samples - 1), length, angle, &mid) &&
                fitted->closestPoint(mid, foot))
                worst = std::max(worst, Gap(mid, foot.point));
        }
        // The last count is accepted whatever its deviation: 2 * 257 - 1 = 513 is over the limit,
        // so no denser fit could follow. Coarser counts must meet the tolerance.
        if (worst <= fit || 2 * samples - 1 > GEI_DRAFT_MAX_SAMPLES) {
            const tvk::OpResult wire = tvk::geom::edgeWire(*made.body, 0);
            image = wire.ok() ? wire.body : made.body;
        }
    }
    // Empty when no coarser fit met the tolerance and the densest one could not be made; rejected
    // coarser fits are not kept as a fallback.
    if (!image)
        return 0;
    tvk::SkinOptions options;
    // Ruled gives straight lines between the source and its image, and solid is off because the
    // result is a sheet.
    options.ruled = true;
    options.solid = false;
    const tvk::BodyPtr sections[2] = {source, image};
    const tvk::OpResult sheet = tvk::skinWires(sections, options);
    if (!sheet.ok()) {
        GEI_ReportError(sheet.outcome, nullptr, nullptr);
        return 0;
    }
    return GEI_FinishSurface(surface, sheet.body);
}
