// EllipseClass: construction, the fields and their setters, the update from the
// def points, and the geometry of the parallelogram subtypes.
#include "modeling/cad_entities/curves/ellipse.h"

#include <cmath>

#include "modeling/cad_entities/curves/circle_geom.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// The foot of q on the line through a along d.
Pt3D Foot(const Pt3D& q, const Pt3D& a, const Pt3D& d) {
    Pt3D f = a;
    Pt3D_ProjectOnSegment(q, a, a + d, &f);
    return f;
}

// v rescaled to length L (v itself when it has no direction).
Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    return Pt3D_WithLength(&out, v, length);
}

// q moved square to the line through a along d until it lies `length` from it.
Pt3D AtDistanceFromLine(const Pt3D& q, const Pt3D& a, const Pt3D& d, double length) {
    const Pt3D f = Foot(q, a, d);
    return f + WithLength(q - f, length);
}

}  // namespace

bool ellipse_AxesFromConjugates(const Pt3D& p, const Pt3D& q, Pt3D* xAxis, Pt3D* yAxis, double* xRadius,
                                double* yRadius) {
    const double pp = p * p, qq = q * q, pq = p * q;
    const double scale = std::max(pp, qq);
    if (!(scale > 0.0) || (p ^ q).Length() <= 1e-12 * scale)
        return false;
    // |P(u) - C|^2 is largest at u0 = atan2(2 p.q, p.p - q.q) / 2; the axes lie at u0
    // plus quarter turns, and x takes the one nearest u = 0 (the direction of p).
    double u = 0.5 * std::atan2(2.0 * pq, pp - qq);
    const double quarter = 0.5 * std::acos(-1.0);
    while (u > 0.5 * quarter)
        u -= quarter;
    while (u <= -0.5 * quarter)
        u += quarter;
    const Pt3D x = p * std::cos(u) + q * std::sin(u);
    const Pt3D y = q * std::cos(u) - p * std::sin(u);
    const double a = std::sqrt(x * x), b = std::sqrt(y * y);
    if (!(a > 0.0) || !(b > 0.0))
        return false;
    *xAxis = x * (1.0 / a);
    *yAxis = y * (1.0 / b);
    *xRadius = a;
    *yRadius = b;
    return true;
}

// ---- construction -------------------------------------------------------------

EllipseClass::EllipseClass() {
    SetType(ENT_ELLIPSE);
    if (ActivePlane != nullptr) {
        data_.xAxis = ActivePlane->GetXAxis();
        data_.yAxis = ActivePlane->GetYAxis();
    }
}

EllipseClass::EllipseClass(const Pt3D& center, const Pt3D& axisVector, const Pt3D& normal, double startAngle,
                           double endAngle, double ratio, uint8_t displayMode)
    : EllipseClass(center, axisVector, normal, axisVector.Length(), ratio, startAngle, endAngle,
                   displayMode) {}

EllipseClass::EllipseClass(const Pt3D& center, const Pt3D& xAxis, const Pt3D& normal, double xRadius,
                           double ratio, double startAngle, double endAngle, uint8_t displayMode)
    : EllipseClass() {
    SetSubType(ELLIPSE_FIELDS);
    Flags().displayMode = displayMode;
    data_.center = center;
    data_.xAxis = Pt3D_Unit(xAxis);
    data_.yAxis = Pt3D_Unit(Pt3D_Unit(normal) ^ xAxis);
    data_.startAngle = startAngle;
    data_.endAngle = endAngle;
    SetXRadius(xRadius);
    SetYRadius(data_.xRadius * ratio);
    AssignPts(&center, 1);
    Update();
}

EllipseClass::~EllipseClass() = default;

// ---- fields -------------------------------------------------------------------

void EllipseClass::SetAxes(const double* values) {
    if (values == nullptr)
        return;
    data_.xAxis.Set(values[0], values[1], values[2]);
    data_.yAxis.Set(values[3], values[4], values[5]);
}

void EllipseClass::SetXRadius(double r) {
    SetRadius(true, r);
}

void EllipseClass::SetYRadius(double r) {
    SetRadius(false, r);
}

void EllipseClass::SetRadius(bool x, double r) {
    if (std::abs(r) < 1e-8)
        return;
    (x ? data_.xRadius : data_.yRadius) = r;
    // The other axis.
    const Pt3D across = x ? data_.yAxis : data_.xAxis;
    const int32_t n = AllocatedPts();
    const Pt3D c = data_.center;
    switch (Flags().subType) {
        case ELLIPSE_DIAGONAL:
            // The far corner moves square to the other axis: the rectangle's side
            // along this axis becomes 2r.
            if (n >= 2) {
                const Pt3D p0 = RefPts(0);
                const Pt3D p1 = AtDistanceFromLine(RefPts(1), p0, across, 2.0 * r);
                SetPts(1, p1.x, p1.y, p1.z);
                data_.center = (p0 + p1) * 0.5;
            }
            break;
        case ELLIPSE_THREE_POINTS:
        case ELLIPSE_PARALLELOGRAM: {
            // Neither subtype's def points are axis ends in general (a side of a
            // parallelogram that is not a rectangle is no diameter). A stretch along
            // the axis maps the ellipse onto the one with this radius and the same
            // axes and other radius, and its parallelogram onto one of the new
            // ellipse, so the points follow it. The three-point ellipse stretches
            // about its centre, which stays; the parallelogram about its first
            // corner, which stays while the centre slides along the axis. The axes
            // are those the update derives from the points.
            Pt3D centre, p, q, xAxis, yAxis;
            double xr = 0.0, yr = 0.0;
            if (!ParallelogramConjugates(&centre, &p, &q) ||
                !ellipse_AxesFromConjugates(p, q, &xAxis, &yAxis, &xr, &yr))
                break;
            const Pt3D axis = x ? xAxis : yAxis;
            const double stretch = std::abs(r) / (x ? xr : yr) - 1.0;
            const Pt3D pivot = Flags().subType == ELLIPSE_PARALLELOGRAM ? RefPts(0) : centre;
            const auto stretched = [&](const Pt3D& v) { return v + axis * (stretch * ((v - pivot) * axis)); };
            for (int32_t i = 1; i <= 2; ++i) {
                const Pt3D moved = stretched(RefPts(i));
                SetPts(i, moved.x, moved.y, moved.z);
            }
            data_.center = stretched(centre);
            break;
        }
        case ELLIPSE_CENTER_CORNER:
            if (n < 2)
                break;
            if (x) {
                const Pt3D f = Foot(RefPts(1), c, data_.xAxis);
                const Pt3D p1 = RefPts(1) - (f - c) + WithLength(f - c, r);
                SetPts(1, p1.x, p1.y, p1.z);
            } else {
                const Pt3D p1 = AtDistanceFromLine(RefPts(1), c, data_.xAxis, r);
                SetPts(1, p1.x, p1.y, p1.z);
            }
            break;
        default:
            break;
    }
}

void EllipseClass::SetCenter(const Pt3D& q) {
    const Pt3D d = q - data_.center;
    const int32_t n = AllocatedPts();
    Pt3D* pts = n > 0 ? AccessPts(ENT_PTS_START) : nullptr;
    switch (Flags().subType) {
        case ELLIPSE_DIAGONAL:
            for (int32_t i = 0; i < std::min<int32_t>(n, 2); ++i)
                pts[i] += d;
            break;
        case ELLIPSE_THREE_POINTS:
            for (int32_t i = 1; i < std::min<int32_t>(n, 3); ++i)
                pts[i] += d;
            if (n >= 1)
                pts[0] = q;
            break;
        case ELLIPSE_PARALLELOGRAM:
            for (int32_t i = 0; i < std::min<int32_t>(n, 3); ++i)
                pts[i] += d;
            break;
        case ELLIPSE_FIELDS:
        case ELLIPSE_CENTER_CORNER:
            if (n >= 1)
                pts[0] = q;
            if (Flags().subType == ELLIPSE_CENTER_CORNER && n >= 2)
                pts[1] += d;
            break;
        default:
            break;
    }
    data_.center = q;
}

Pt3D EllipseClass::GetXAxisEnd() const {
    return data_.center + WithLength(data_.xAxis, data_.xRadius);
}

Pt3D EllipseClass::GetEndPoint() {
    Pt3D p;
    Evaluate(1, 1.0, &p, nullptr);
    return p;
}

void EllipseClass::SetStartAngleFromPoint(const Pt3D& p) {
    if (Flags().subType == ELLIPSE_FIELDS)
        data_.startAngle = ellipse_EccentricAngle(*this, p);
}

void EllipseClass::SetEndAngleFromPoint(const Pt3D& p) {
    if (Flags().subType == ELLIPSE_FIELDS)
        data_.endAngle = ellipse_EccentricAngle(*this, p);
}

Pt3D EllipseClass::GetNormal() const {
    return data_.xAxis ^ data_.yAxis;
}

int16_t EllipseClass::GetGeometry(Pt3D* center, Pt3D* normal, Pt3D* xAxis, double* xRadius,
                                  double* yRadius) const {
    if (center != nullptr)
        *center = data_.center;
    if (normal != nullptr)
        *normal = Pt3D_Unit(GetNormal());
    if (xAxis != nullptr)
        *xAxis = data_.xAxis;
    if (xRadius != nullptr)
        *xRadius = data_.xRadius;
    if (yRadius != nullptr)
        *yRadius = data_.yRadius;
    return 1;
}

bool EllipseClass::IsFull() const {
    const uint8_t subType = Flags().subType;
    return subType == ELLIPSE_THREE_POINTS || subType == ELLIPSE_PARALLELOGRAM ||
           std::abs(data_.endAngle - data_.startAngle) > 359.9999;
}

double EllipseClass::EccentricAngleOf(const Pt3D& p) const {
    const Pt3D w = p - data_.center;
    const double x = data_.xRadius != 0.0 ? (w * Pt3D_Unit(data_.xAxis)) / data_.xRadius : 0.0;
    const double y = data_.yRadius != 0.0 ? (w * Pt3D_Unit(data_.yAxis)) / data_.yRadius : 0.0;
    double a = std::atan2(y, x) * GEOM_RAD_TO_DEG;
    if (a < 0.0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double ellipse_EccentricAngle(const EllipseClass& ellipse, const Pt3D& p) {
    return ellipse.EccentricAngleOf(p);
}

bool EllipseClass::ParallelogramConjugates(Pt3D* center, Pt3D* p, Pt3D* q) const {
    if (AllocatedPts() < 3)
        return false;
    const Pt3D p0 = RefPts(0), p1 = RefPts(1), p2 = RefPts(2);
    switch (Flags().subType) {
        case ELLIPSE_PARALLELOGRAM:
            // Corners A, B, C: the curve touches the sides at their middles.
            *center = (p0 + p2) * 0.5;
            *p = (p1 - p0) * 0.5;
            *q = (p2 - p1) * 0.5;
            return true;
        case ELLIPSE_THREE_POINTS:
            // The centre, the middle of a side, and a corner.
            *center = p0;
            *p = p1 - p0;
            *q = p2 - p1;
            return true;
        default:
            return false;
    }
}

// ---- update ---------------------------------------------------------------------

bool EllipseClass::Derive(EllipseData* d) const {
    const int32_t n = AllocatedPts();
    switch (Flags().subType) {
        case ELLIPSE_DIAGONAL: {
            if (n < 2)
                return false;
            const Pt3D p0 = RefPts(0), p1 = RefPts(1);
            d->center = (p0 + p1) * 0.5;
            d->yRadius = Pt3D_Distance(Foot(d->center, p0, d->xAxis), d->center);
            d->xRadius = Pt3D_Distance(Foot(d->center, p1, d->yAxis), d->center);
            return true;
        }
        case ELLIPSE_THREE_POINTS:
        case ELLIPSE_PARALLELOGRAM: {
            Pt3D c, p, q;
            if (!ParallelogramConjugates(&c, &p, &q))
                return false;
            d->center = c;
            return ellipse_AxesFromConjugates(p, q, &d->xAxis, &d->yAxis, &d->xRadius, &d->yRadius);
        }
        case ELLIPSE_FIELDS:
            if (n >= 1)
                d->center = RefPts(0);
            return true;
        case ELLIPSE_CENTER_CORNER: {
            if (n < 2)
                return false;
            const Pt3D c = RefPts(0), p1 = RefPts(1);
            d->center = c;
            d->yRadius = Pt3D_Distance(Foot(p1, c, d->yAxis), c);
            d->xRadius = Pt3D_Distance(Foot(p1, c, d->xAxis), c);
            return true;
        }
        default:
            return true;
    }
}

bool EllipseClass::IsValid(const EllipseData& d) {
    if (!std::isfinite(d.xRadius) || !std::isfinite(d.yRadius) || !std::isfinite(d.startAngle) ||
        !std::isfinite(d.endAngle) || !curve_IsFinite(d.center) || !curve_IsFinite(d.xAxis) ||
        !curve_IsFinite(d.yAxis))
        return false;
    if (!(std::abs(d.xRadius) >= ELLIPSE_MIN_RADIUS) || !(std::abs(d.yRadius) >= ELLIPSE_MIN_RADIUS))
        return false;
    return (Pt3D_Unit(d.xAxis) ^ Pt3D_Unit(d.yAxis)).Length() > 1e-7;
}

int EllipseClass::Update() {
    // The fields change only when the def points give an ellipse the kernel
    // builds; otherwise the last good fields and edge stay.
    return UpdateKernelFields(&data_, [this](EllipseData* d) { return Derive(d) && IsValid(*d); });
}
