// Queries on a prepared curve edge (see geom.h): evaluation, curvature, closest points,
// lengths, tangent points and faceting.
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAbs_CurveType.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>

#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// The angle between neighbouring facet segments, radians; the chord height decides on
// all but the flattest curves.
constexpr double kFacetAngle = 0.35;
// Chord heights below this are raised to it, so that a request for 0 still ends.
constexpr double kSmallestChord = 0.001;
// Samples per curve span searched for tangent points, and their limit.
constexpr int kTangentSamplesPerSpan = 24;
// The limit bounds the work on curves with many spans: at 24 samples a span, 10 spans take 240
// samples, while 200 spans would ask for 4800 and get 4000.
constexpr int kMaxTangentSamples = 4000;
// Relative accuracy of arc lengths, and the accuracy of a point placed at an arc length.
constexpr double kLengthTolerance = 1e-10;
constexpr double kAbscissaTolerance = 1e-9;

// The kind follows how the curve is represented, not its shape: a circle written as a rational
// B-spline reports bspline.
CurveKind kindOf(const GeomAdaptor_Curve& a) {
    switch (a.GetType()) {
        case GeomAbs_Line:
            return CurveKind::line;
        case GeomAbs_Circle:
            return CurveKind::circle;
        case GeomAbs_Ellipse:
            return CurveKind::ellipse;
        case GeomAbs_BSplineCurve:
            return CurveKind::bspline;
        default:
            return CurveKind::other;
    }
}

}  // namespace

CurveEdge::CurveEdge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, because the unique_ptr has to be able to delete
// it.
CurveEdge::~CurveEdge() = default;

// The edge's orientation plays no part: normalised 0 is the low end of the curve's range even on a
// reversed edge, unlike the start that edgeEnds reports. A null body, a bad position, an edge
// without a curve and a kernel exception all give null.
std::shared_ptr<CurveEdge> CurveEdge::make(BodyPtr body, int edge) {
    if (!body || edge < 0 || edge >= body->edgeCount())
        return nullptr;
    try {
        auto impl = std::make_unique<Impl>();
        impl->edgeIndex = edge;
        impl->edge = edgeAt(*body, edge);
        TopLoc_Location location;
        double a = 0.0, b = 0.0;
        // This overload hands back the curve without the edge's placement, which comes separately
        // in location. The placement is applied to a copy below, so later queries work in model
        // space and the body's own curve stays unchanged.
        Handle(Geom_Curve) curve = BRep_Tool::Curve(impl->edge, location, a, b);
        if (curve.IsNull())
            return nullptr;
        if (!location.IsIdentity())
            curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
        impl->curve = curve;
        impl->first = a;
        impl->last = b;
        impl->adaptor.Load(curve, a, b);
        impl->kind = kindOf(impl->adaptor);
        // Needs both a periodic curve and a range of one whole period, within a relative 1e-9. A
        // circle over 0 to 2 pi qualifies, a half circle over 0 to pi does not. IsPeriodic must be
        // tested first because Period raises an exception on other curves.
        impl->periodic = curve->IsPeriodic() && std::abs((b - a) - curve->Period()) <= 1e-9 * curve->Period();
        impl->startPoint = curve->Value(a);
        impl->endPoint = curve->Value(b);
        // Moved last, since the edge is read through body above.
        impl->body = std::move(body);
        // The constructor is private, so make_shared could not call it.
        return std::shared_ptr<CurveEdge>(new CurveEdge(std::move(impl)));
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

const BodyPtr& CurveEdge::body() const {
    return impl_->body;
}
int CurveEdge::edgeIndex() const {
    return impl_->edgeIndex;
}
CurveKind CurveEdge::kind() const {
    return impl_->kind;
}
double CurveEdge::first() const {
    return impl_->first;
}
double CurveEdge::last() const {
    return impl_->last;
}
bool CurveEdge::periodic() const {
    return impl_->periodic;
}
double CurveEdge::toCurve(double t) const {
    return impl_->first + t * (impl_->last - impl_->first);
}
double CurveEdge::toNormalised(double u) const {
    const double span = impl_->last - impl_->first;
    // A range of no width maps every u to 0 instead of dividing by zero.
    return span != 0.0 ? (u - impl_->first) / span : 0.0;
}

bool CurveEdge::evaluate(double t, Point3* point, Point3* derivative) const {
    // The most asked form (a point and its tangent along a path) on its own: no
    // second derivative to branch over.
    const Impl& m = *impl_;
    const double u = m.first + t * (m.last - m.first);
    try {
        gp_Pnt p;
        gp_Vec v;
        // The adaptor is loaded with the edge's range only; for t below 0 or above 1 the
        // underlying curve is asked instead, so callers can evaluate past the ends.
        if (u >= m.first && u <= m.last)
            m.adaptor.D1(u, p, v);
        else
            m.curve->D1(u, p, v);
        if (point != nullptr)
            *point = toPoint3(p);
        if (derivative != nullptr)
            *derivative = toPoint3(v);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool CurveEdge::derivatives(double t, Point3* point, Point3* d1, Point3* d2) const {
    const Impl& m = *impl_;
    const double u = toCurve(t);
    try {
        gp_Pnt p;
        gp_Vec v1, v2;
        // Inside the range the adaptor's span cache answers; outside it the curve itself
        // extrapolates (a B-spline along its end span).
        const bool inside = u >= m.first && u <= m.last;
        // The highest derivative asked for picks the kernel call, and each call also yields the
        // lower ones. A caller that wants d2 alone therefore still gets the right branch.
        if (d2 != nullptr) {
            inside ? m.adaptor.D2(u, p, v1, v2) : m.curve->D2(u, p, v1, v2);
        } else if (d1 != nullptr) {
            inside ? m.adaptor.D1(u, p, v1) : m.curve->D1(u, p, v1);
        } else {
            p = inside ? m.adaptor.Value(u) : m.curve->Value(u);
        }
        if (point != nullptr)
            *point = toPoint3(p);
        if (d1 != nullptr)
            *d1 = toPoint3(v1);
        if (d2 != nullptr)
            *d2 = toPoint3(v2);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Works from the first two derivatives, so the result does not depend on the speed of the
// parameterisation. On a circle of radius 2 run by angle, d1 has length 2 and d2 has length 2
// towards the centre; dividing by the squared speed 4 gives 0.5, which is 1 / radius.
bool CurveEdge::curvature(double t, Point3* point, Point3* curvatureVector) const {
    Point3 p, a, b;
    if (!derivatives(t, &p, &a, &b))
        return false;
    const gp_Vec d1(a.x, a.y, a.z);
    const gp_Vec d2(b.x, b.y, b.z);
    const double speed2 = d1.SquareMagnitude();
    gp_Vec k(0.0, 0.0, 0.0);
    // Where the speed is practically zero the division has no meaning, so the vector stays zero
    // and the call still succeeds.
    if (speed2 > 1e-24) {
        // The component of d2 square to d1, over the squared speed: the curvature vector.
        k = (d2 - d1 * (d2.Dot(d1) / speed2)) / speed2;
    }
    if (point != nullptr)
        *point = p;
    if (curvatureVector != nullptr)
        *curvatureVector = toPoint3(k);
    return true;
}

bool CurveEdge::closestPoint(const Point3& where, CurveFoot& out) const {
    const Impl& m = *impl_;
    const gp_Pnt p = toPnt(where);
    try {
        // The projector is set up by the first query and kept, so later queries on the same edge
        // pay only for Perform. It is bound to the adaptor and range fixed in make; changing
        // either afterwards would require a new set-up.
        if (!m.projectorReady) {
            m.projector.Initialize(m.adaptor, m.first, m.last);
            m.projectorReady = true;
        }
        double best = -1.0;
        double bestDistance = 0.0;
        m.projector.Perform(p);
        if (m.projector.IsDone()) {
            for (int i = 1; i <= m.projector.NbExt(); ++i) {
                if (!m.projector.IsMin(i))
                    continue;
                const double d = m.projector.SquareDistance(i);
                if (best < 0.0 || d < bestDistance) {
                    bestDistance = d;
                    best = m.projector.Point(i).Parameter();
                }
            }
        }
        // The ends compete with the perpendicular feet.
        enum { none, atFirst, atLast } end = none;
        const double toFirst = p.SquareDistance(m.startPoint);
        const double toLast = p.SquareDistance(m.endPoint);
        if (best < 0.0 || toFirst < bestDistance) {
            best = m.first;
            bestDistance = toFirst;
            end = atFirst;
        }
        if (toLast < bestDistance) {
            best = m.last;
            bestDistance = toLast;
            end = atLast;
        }
        out.onExtension = false;
        if (end != none && !m.periodic) {
            // Beyond an end: look for the foot on the curve extended past it.
            gp_Pnt c;
            gp_Vec d;
            m.curve->D1(best, c, d);
            // Positive when p lies ahead of the end in the direction of increasing parameter. Only
            // a point past the last end (positive) or before the first end (negative) can have its
            // foot on that extension.
            const double ahead = gp_Vec(c, p).Dot(d);
            if ((end == atLast && ahead > 0.0) || (end == atFirst && ahead < 0.0)) {
                const double span = m.last - m.first;
                double u = best;
                bool converged = false;
                // Newton's method on f(u) = (C(u) - p) . C'(u), which is zero at a perpendicular
                // foot. For a unit-speed line from 0 to 10 along x and p = (13, 4), it starts at u
                // = 10 with f = -3 and fp = 1, steps by 3 to u = 13, and the next step is 0.
                for (int i = 0; i < 60 && !converged; ++i) {
                    gp_Pnt q;
                    gp_Vec v1, v2;
                    m.curve->D2(u, q, v1, v2);
                    const gp_Vec r(p, q);
                    const double f = r.Dot(v1);
                    const double fp = v1.SquareMagnitude() + r.Dot(v2);
                    // A slope that is not positive would send the step away from a minimum of the
                    // distance. Writing the test as a negation also stops on NaN.
                    if (!(fp > 1e-300))
                        break;
                    // Limiting a step to one range length keeps a nearly flat slope from throwing
                    // u far away.
                    const double step = std::clamp(-f / fp, -span, span);
                    u += step;
                    converged = std::abs(step) <= 1e-13 * std::max(1.0, std::abs(u));
                }
                // The iteration may wander back inside the range or settle on a farther foot, so
                // the result must lie strictly past the chosen end and be no farther from p than
                // that end. In the line example the squared distance is 16 against 25 for the end,
                // so u = 13 is accepted.
                const bool beyond = end == atLast ? u > m.last : u < m.first;
                if (converged && beyond && m.curve->Value(u).SquareDistance(p) <= bestDistance) {
                    best = u;
                    out.onExtension = true;
                }
            }
        }
        gp_Pnt foot;
        gp_Vec d1;
        // An accepted extension lies outside the adaptor's range and has to be evaluated on the
        // curve itself.
        if (best >= m.first && best <= m.last) {
            m.adaptor.D1(best, foot, d1);
        } else {
            m.curve->D1(best, foot, d1);
        }
        out.point = toPoint3(foot);
        out.derivative = toPoint3(d1);
        out.parameter = best;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

double CurveEdge::length(double t0, double t1) const {
    const Impl& m = *impl_;
    try {
        // The exact comparison sends whole-curve requests to the cached total and spares them an
        // integration.
        if (t0 == 0.0 && t1 == 1.0)
            return totalLength();
        return GCPnts_AbscissaPoint::Length(m.adaptor, toCurve(t0), toCurve(t1), kLengthTolerance);
    } catch (const Standard_Failure&) {
        return 0.0;
    }
}

double CurveEdge::totalLength() const {
    const Impl& m = *impl_;
    // A negative value marks a length not measured yet. When the kernel throws, the mark stays, so
    // 0 is returned for this call and the next call tries again.
    if (m.totalLength < 0.0) {
        try {
            m.totalLength = GCPnts_AbscissaPoint::Length(m.adaptor, m.first, m.last, kLengthTolerance);
        } catch (const Standard_Failure&) {
            return 0.0;
        }
    }
    return m.totalLength;
}

bool CurveEdge::parameterAtLength(double length, double* t) const {
    const Impl& m = *impl_;
    if (t == nullptr)
        return false;
    // Lengths at or beyond either end are answered without the solver. The test for 0 comes first,
    // so on a curve of zero length a request for 0 gives t = 0 and a positive one gives t = 1.
    const double total = totalLength();
    if (length <= 0.0) {
        *t = 0.0;
        return true;
    }
    if (length >= total) {
        *t = 1.0;
        return true;
    }
    try {
        // The solver walks the length from the low end of the range and answers a curve parameter,
        // which is then converted to normalised form.
        GCPnts_AbscissaPoint at(kAbscissaTolerance, m.adaptor, length, m.first);
        if (!at.IsDone())
            return false;
        *t = toNormalised(at.Parameter());
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Samples g along the range and refines each sign change by bisection. For a unit circle about the
// origin, from = (2, 0, 0) and a z normal, g(u) = 1 - 2 cos u, which vanishes at 60 and 300
// degrees: the touch points are (0.5, 0.866) and (0.5, -0.866).
int CurveEdge::tangentPoints(const Point3& from, const Point3& normal, std::vector<Point3>& out) const {
    const Impl& m = *impl_;
    out.clear();
    const gp_Pnt f = toPnt(from);
    gp_Vec n(normal.x, normal.y, normal.z);
    // A normal of no length defines no plane, so the answer is no points.
    if (n.SquareMagnitude() < 1e-24)
        return 0;
    n.Normalize();
    try {
        // g(u) = n . ((C(u) - f) x C'(u)) vanishes where the line from f touches the curve.
        auto g = [&](double u, bool* atFrom) {
            gp_Pnt c;
            gp_Vec d;
            m.adaptor.D1(u, c, d);
            // When the curve passes through the given point, r is zero and g vanishes without any
            // tangency. The flag, raised within 1e-9 of the point, lets add drop such roots.
            const gp_Vec r(f, c);
            if (atFrom != nullptr)
                *atFrom = r.SquareMagnitude() < 1e-18;
            return n.Dot(r.Crossed(d));
        };
        // Counting the stretches with continuous second derivatives makes the sampling follow the
        // curve's complexity, with 64 samples as the floor for a simple line or circle.
        const int spans = std::max(1, m.adaptor.NbIntervals(GeomAbs_C2));
        const int samples = std::min(kMaxTangentSamples, std::max(64, spans * kTangentSamplesPerSpan));
        const double span = m.last - m.first;
        double u0 = m.first;
        double g0 = g(u0, nullptr);
        auto add = [&](double u) {
            bool atFrom = false;
            g(u, &atFrom);
            if (atFrom || static_cast<int>(out.size()) >= kMaxTangentPoints)
                return;
            out.push_back(toPoint3(m.adaptor.Value(u)));
        };
        if (g0 == 0.0)
            add(u0);
        // In the unit circle example 64 samples are 5.625 degrees apart; g is about -0.11 at 56.25
        // and 0.06 at 61.875, so that step brackets the root at 60.
        for (int i = 1; i <= samples && static_cast<int>(out.size()) < kMaxTangentPoints; ++i) {
            const double u1 = m.first + span * i / samples;
            const double g1 = g(u1, nullptr);
            // An exact zero at a sample is added directly. The next step then starts with g0 equal
            // to 0 and is barred from bisection, so the same root is not added again from its
            // other side.
            if (g1 == 0.0) {
                add(u1);
            } else if (g0 != 0.0 && (g0 < 0.0) != (g1 < 0.0)) {
                // Bisection keeps the bracket; 60 halvings reach the parameter's precision.
                double a = u0, b = u1, ga = g0;
                for (int k = 0; k < 60; ++k) {
                    const double mid = 0.5 * (a + b);
                    const double gm = g(mid, nullptr);
                    // The half whose ends differ in sign is kept: a midpoint with the sign of the
                    // a end replaces a, otherwise it replaces b.
                    if ((gm < 0.0) == (ga < 0.0)) {
                        a = mid;
                        ga = gm;
                    } else {
                        b = mid;
                    }
                }
                add(0.5 * (a + b));
            }
            u0 = u1;
            g0 = g1;
        }
        return static_cast<int>(out.size());
    } catch (const Standard_Failure&) {
        // Points found before the exception are dropped, so the returned count and the list agree.
        out.clear();
        return 0;
    }
}

bool CurveEdge::facet(const FacetRequest& request, std::vector<Point3>& out) const {
    const Impl& m = *impl_;
    out.clear();
    // At least two points are needed: the counted sampling divides by budget - 1.
    const int budget = std::max(2, request.budget);
    double chord = std::max(request.chord, kSmallestChord);
    try {
        if (!request.byLength) {
            // A request of 0.05 is tried at 0.05, 0.1, 0.2 and 0.4. Points are written only by an
            // attempt that fits, so the counted sampling below starts with an empty list.
            for (int attempt = 0; attempt < 4; ++attempt, chord *= 2.0) {
                GCPnts_TangentialDeflection points(m.adaptor, m.first, m.last, kFacetAngle, chord, 2);
                const int n = points.NbPoints();
                if (n < 2)
                    break;
                if (n > budget)
                    continue;
                out.reserve(static_cast<std::size_t>(n));
                for (int i = 1; i <= n; ++i)
                    out.push_back(toPoint3(points.Value(i)));
                return true;
            }
        }
        // Counted sampling: `budget` points at equal parameter or arc-length steps.
        out.reserve(static_cast<std::size_t>(budget));
        const double total = request.byLength ? totalLength() : 0.0;
        for (int i = 0; i < budget; ++i) {
            // Runs from 0 to 1 inclusive: a budget of 5 gives 0, 0.25, 0.5, 0.75 and 1.
            const double f = static_cast<double>(i) / (budget - 1);
            double u = toCurve(f);
            // The two ends are known without solving for a length, so the result starts and
            // finishes at the range's own ends. An inner point whose solve does not finish keeps
            // its equal-parameter position, which preserves the count.
            if (request.byLength && i > 0 && i < budget - 1) {
                GCPnts_AbscissaPoint at(kAbscissaTolerance, m.adaptor, f * total, m.first);
                if (at.IsDone())
                    u = at.Parameter();
            }
            out.push_back(toPoint3(m.adaptor.Value(u)));
        }
        return true;
    } catch (const Standard_Failure&) {
        out.clear();
        return false;
    }
}

bool CurveEdge::facetOnce(double chord, std::vector<Point3>& out) const {
    const Impl& m = *impl_;
    out.clear();
    // Unlike facet, a chord of zero is refused here instead of being raised to the minimum; the
    // negated test rejects NaN as well.
    if (!(chord > 0.0) || !std::isfinite(chord))
        return false;
    try {
        GCPnts_TangentialDeflection points(m.adaptor, m.first, m.last, kFacetAngle, chord, 2);
        const int n = points.NbPoints();
        if (n < 2)
            return false;
        out.reserve(static_cast<std::size_t>(n));
        // The kernel numbers its points from 1.
        for (int i = 1; i <= n; ++i)
            out.push_back(toPoint3(points.Value(i)));
        return true;
    } catch (const Standard_Failure&) {
        out.clear();
        return false;
    }
}

bool CurveEdge::bsplineData(BSplineRecord& out, double* first, double* last) const {
    const Impl& m = *impl_;
    // The conversion gets the range as well as the curve, so the record covers just the edge's
    // part. A null result reports false before anything is written to out.
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(toBSpline(m.curve, m.first, m.last));
    if (b.IsNull())
        return false;
    toRecord(b, out);
    // Read from the converted spline, so the range matches the knots in the record.
    if (first != nullptr)
        *first = b->FirstParameter();
    if (last != nullptr)
        *last = b->LastParameter();
    return true;
}

bool CurveEdge::wholeBSplineData(BSplineRecord& out) const {
    const Impl& m = *impl_;
    // The stored curve is not cut to the edge's range, so a B-spline comes back with all its poles
    // and knots. The cast gives null for any other curve type, which then takes the restricted
    // conversion.
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(m.curve);
    if (b.IsNull())
        return bsplineData(out, nullptr, nullptr);
    toRecord(b, out);
    return true;
}

}  // namespace tvk::geom
