// Faceting B-spline edges by flattening their Bezier pieces (see geom_fit.h).
//
// A (rational) Bezier piece lies inside the convex hull of its control points,
// so when every inner control point lies within the chord height of the line
// from its first to its last, and its end legs turn by no more than the facet
// angle, the chord from end to end is close enough; otherwise the piece is split
// in two (de Casteljau, in homogeneous coordinates) and each half is tried
// again. The B-spline is first cut into its Bezier pieces at its knots.
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kernel/geometry/bezier_pieces.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

constexpr double kFacetAngle = 0.35;
constexpr double kSmallestChord = 0.001;
// Halvings of one piece at most (4096 parts).
constexpr int kMaxDepth = 12;
// Higher degrees go to the general faceting.
constexpr int kMaxDegree = 7;

// A point of a scratch array: no initialisers, as the arrays are filled before use.
struct Plain {
    double x, y, z;
};

// The point of a homogeneous control point. A weight of one (every control point
// of a non-rational curve) divides nothing: x / 1 is x exactly.
Plain projectPlain(const Homogeneous& h) {
    if (h.w == 1.0)
        return {h.x, h.y, h.z};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

Point3 project(const Homogeneous& h) {
    const Plain c = projectPlain(h);
    return {c.x, c.y, c.z};
}

// Whether the turn from u to v is no more than the facet angle (a zero vector
// does not turn).
bool turnsLittle(const Point3& u, const Point3& v) {
    static const double cosLimit = std::cos(kFacetAngle);
    const double nu = u.x * u.x + u.y * u.y + u.z * u.z;
    const double nv = v.x * v.x + v.y * v.y + v.z * v.z;
    if (nu <= 1e-300 || nv <= 1e-300)
        return true;
    return (u.x * v.x + u.y * v.y + u.z * v.z) >= cosLimit * std::sqrt(nu * nv);
}

struct Flattener {
    int p;
    double chord;
    std::size_t limit;  // stop once more points than this are made
    std::vector<Point3>* out;

    bool flat(const Homogeneous* q) const {
        // Each control point projected once; the chord test on squared
        // distances, so no square root is taken per point.
        Plain c[kMaxDegree + 1];
        for (int i = 0; i <= p; ++i)
            c[i] = projectPlain(q[i]);
        const Plain a = c[0], e = c[p];
        const double dx = e.x - a.x, dy = e.y - a.y, dz = e.z - a.z;
        const double len2 = dx * dx + dy * dy + dz * dz;
        const double chord2 = chord * chord;
        for (int i = 1; i < p; ++i) {
            const double px = c[i].x - a.x, py = c[i].y - a.y, pz = c[i].z - a.z;
            if (len2 <= 1e-300) {
                if (px * px + py * py + pz * pz > chord2)
                    return false;
                continue;
            }
            const double cx = py * dz - pz * dy, cy = pz * dx - px * dz, cz = px * dy - py * dx;
            if (cx * cx + cy * cy + cz * cz > chord2 * len2)
                return false;
        }
        // The legs from the ends; a leg of no length takes the next control point.
        Point3 first{}, last{};
        for (int i = 1; i <= p; ++i) {
            first = {c[i].x - a.x, c[i].y - a.y, c[i].z - a.z};
            if (first.x != 0 || first.y != 0 || first.z != 0)
                break;
        }
        for (int i = p - 1; i >= 0; --i) {
            last = {e.x - c[i].x, e.y - c[i].y, e.z - c[i].z};
            if (last.x != 0 || last.y != 0 || last.z != 0)
                break;
        }
        return turnsLittle(first, last);
    }

    // Emits the piece's start point and those inside it; false when the limit is passed.
    bool piece(const Homogeneous* q, int depth) {
        if (out->size() > limit)
            return false;
        if (depth >= kMaxDepth || flat(q)) {
            out->push_back(project(q[0]));
            return true;
        }
        Homogeneous left[kMaxDegree + 1], right[kMaxDegree + 1];
        halvePiece(q, p, left, right);
        return piece(left, depth + 1) && piece(right, depth + 1);
    }
};

// A point of a piece at its local parameter t (de Casteljau).
Point3 pointOf(const Homogeneous* q, int p, double t) {
    Homogeneous work[kMaxDegree + 1];
    std::copy(q, q + p + 1, work);
    for (int r = 1; r <= p; ++r) {
        for (int i = 0; i + r <= p; ++i)
            work[i] = mix(work[i], work[i + 1], t);
    }
    return project(work[0]);
}

// The curve's Bezier pieces; false when it cannot be cut into them.
bool piecesOf(const Handle(Geom_BSplineCurve) & curve, BezierPieces* out) {
    const int n = curve->NbPoles();
    TColStd_Array1OfReal flat(1, n + curve->Degree() + 1);
    curve->KnotSequence(flat);
    std::vector<Homogeneous> poles(static_cast<std::size_t>(n));
    const bool rational = curve->IsRational();
    for (int i = 0; i < n; ++i) {
        const gp_Pnt c = curve->Pole(i + 1);
        const double w = rational ? curve->Weight(i + 1) : 1.0;
        poles[static_cast<std::size_t>(i)] = {c.X() * w, c.Y() * w, c.Z() * w, w};
    }
    return bezierPieces(curve->Degree(), std::vector<double>(flat.begin(), flat.end()), poles, out);
}

}  // namespace

bool facetByFlattening(const CurveEdge& edge, const FacetRequest& request, std::vector<Point3>& out) {
    const CurveEdge::Impl& m = edge.impl();
    const Handle(Geom_BSplineCurve) curve = Handle(Geom_BSplineCurve)::DownCast(m.curve);
    // Only whole, non-periodic B-splines are cut into pieces here.
    if (request.byLength || curve.IsNull() || curve->IsPeriodic() || curve->Degree() > kMaxDegree ||
        std::abs(m.first - curve->FirstParameter()) > 1e-12 ||
        std::abs(m.last - curve->LastParameter()) > 1e-12)
        return edge.facet(request, out);
    const std::size_t budget = static_cast<std::size_t>(std::max(2, request.budget));
    BezierPieces pieces;
    try {
        if (!piecesOf(curve, &pieces))
            return edge.facet(request, out);
    } catch (const Standard_Failure&) {
        return edge.facet(request, out);
    }
    const std::size_t count = pieces.count();
    if (count == 0)
        return edge.facet(request, out);
    // Every piece gives a point at least: more pieces than the budget go straight
    // to the counted sampling.
    if (count < budget) {
        double chord = std::max(request.chord, kSmallestChord);
        out.reserve(std::min(budget, 2 * count) + 1);
        for (int attempt = 0; attempt < 4; ++attempt, chord *= 2.0) {
            out.clear();
            Flattener f{pieces.p, chord, budget, &out};
            bool within = true;
            for (std::size_t k = 0; k < count && within; ++k)
                within = f.piece(pieces.at(k), 0);
            if (!within)
                continue;
            out.push_back(project(pieces.at(count - 1)[pieces.p]));
            if (out.size() <= budget)
                return true;
        }
    }
    // Too fine for the budget: `budget` points at equal parameter steps.
    out.clear();
    out.reserve(budget);
    std::size_t at = 0;
    for (std::size_t i = 0; i < budget; ++i) {
        const double t =
            m.first + (m.last - m.first) * static_cast<double>(i) / static_cast<double>(budget - 1);
        while (at + 1 < count && t >= pieces.breaks[at + 1])
            ++at;
        const double width = pieces.breaks[at + 1] - pieces.breaks[at];
        const double local = width > 0.0 ? std::clamp((t - pieces.breaks[at]) / width, 0.0, 1.0) : 0.0;
        out.push_back(pointOf(pieces.at(at), pieces.p, local));
    }
    return true;
}

}  // namespace tvk::geom
