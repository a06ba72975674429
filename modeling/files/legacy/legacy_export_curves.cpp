// The legacy export of curves: lines with their arrowheads, circles as the
// arc class of their construction, ellipses, and every other curve as a
// spline record in the Bezier breakpoint form; and the drafting form, which
// projects curves across the current view into its 2D coordinates.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "modeling/acis/curves/control_data.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/files/legacy/legacy_export_state.h"

namespace {

// The ellipse class gives its angles in degrees, while the ellipse record takes radians.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr int16_t kVersionSpline = 0;

// The record's arrowhead size for a pen's arrowhead length: the inverse of
// the sizes the import gives each style.
float ArrowSize(int style, float length) {
    // Styles 1 and 3 shrink the length and 7 and 8 enlarge it: a length of 0.5 becomes 0.4 for
    // style 1 and 1.125 for style 7, and stays 0.5 for style 2.
    switch (style) {
        case 1:
        case 3:
            return length / 1.25f;
        case 7:
        case 8:
            return length * 2.25f;
        default:
            return length;
    }
}

// Styles 1 to 8 become codes 0 to 7. A style outside that range gets code 0, the same as style 1.
uint8_t ArrowCode(int style) {
    return style >= 1 && style <= 8 ? static_cast<uint8_t>(style - 1) : 0;
}

// Returns the number of records written, here 1 or 0, which the callers add up into the count
// stored ahead of the objects. A path that returns 0 must therefore not have begun a record.
int32_t WriteArc(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                 const CircleClass& circle) {
    const uint8_t subtype = circle.IsSubType();
    int16_t classNumber = 0;
    uint8_t clockwise = 0;
    // The construction kind picks both the record class and the direction flag, so the two have to
    // be changed together. Kind 3, for example, is a clockwise three-point arc, while 4 and 8 use
    // the same class with the flag at 0.
    switch (subtype) {
        case 3:
        case 4:
        case 8:
            classNumber = LEGACY_CLASS_ARC3PT;
            clockwise = subtype == 3 ? 1 : 0;
            break;
        case 1:
        case 2:
        case 5:
        case 6:
        case 7:
        case 9:
            classNumber = LEGACY_CLASS_ARCCTR;
            clockwise = (subtype == 1 || subtype == 2 || subtype == 7) ? 1 : 0;
            break;
        case 10:
            classNumber = LEGACY_CLASS_ARCTAN;
            break;
        default:
            context.Note("a circle of construction kind " + std::to_string(subtype) + " was left out");
            return 0;
    }
    LegacyArcRec arc;
    arc.header = LegacyExport_FillHeader(context, source);
    arc.center = circle.GetCenter();
    circle.GetEndPoints(&arc.start, &arc.end);
    // The cross product with the start radius gives the in-plane direction a quarter turn on from
    // the start. With centre (0,0,0), start (1,0,0) and normal (0,0,1) it is (0,1,0), and a
    // clockwise arc stores (0,-1,0) instead.
    const Pt3D normal = circle.GetNormal();
    // A clockwise arc is read about the other normal: its in-plane vector is
    // turned so that the arc comes back the same.
    arc.inPlane = normal ^ (arc.start - arc.center);
    if (clockwise != 0)
        arc.inPlane = -arc.inPlane;
    arc.fifth = normal;
    arc.clockwise = clockwise;
    LegacyStream_BeginRecord(s, classNumber);
    LegacyRec_ArcFields(s, arc);
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t WriteEllipseRecord(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                           const EllipseClass& ellipse) {
    LegacyEllipseRec rec;
    rec.header = LegacyExport_FillHeader(context, source);
    Pt3D X;
    Pt3D Y;
    Pt3D_WithLength(&X, ellipse.GetXAxis(), ellipse.GetXRadius());
    Pt3D_WithLength(&Y, ellipse.GetYAxis(), ellipse.GetYRadius());
    const Pt3D C = ellipse.GetCenter();
    // Three rows of three whose columns are the X axis, the Y axis and the centre, each axis
    // scaled to its radius. Radii 2 and 1 along world X and Y about (5,6,0) give 2 0 5, 0 1 6, 0 0
    // 0.
    const double m[9] = {X.x, Y.x, C.x, X.y, Y.y, C.y, X.z, Y.z, C.z};
    std::copy(m, m + 9, rec.matrix);
    rec.angles[0] = ellipse.GetStartAngle() * kRadiansPerDegree;
    rec.angles[1] = ellipse.GetEndAngle() * kRadiansPerDegree;
    rec.values[0] = 1;
    rec.values[1] = 0;
    LegacyStream_BeginRecord(s, LEGACY_CLASS_ELLIPSE);
    LegacyRec_EllipseFields(s, rec);
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t WriteEllipse(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                     EllipseClass& ellipse) {
    // A full ellipse goes out as an ellipse record in whatever plane it lies. A partial one does
    // so only when its normal is exactly +Z; otherwise the spline form is tried first and the
    // ellipse record is the fallback when no spline was written.
    const bool partial = ellipse.GetStartAngle() != 0.0 || ellipse.GetEndAngle() != 360.0;
    Pt3D normal = ellipse.GetXAxis() ^ ellipse.GetYAxis();
    normal.Normalize();
    if (partial && !(normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0)) {
        const int32_t written = LegacyExport_WriteSpline(context, s, source, ellipse);
        if (written > 0)
            return written;
    }
    return WriteEllipseRecord(context, s, source, ellipse);
}

// The curve's NURBS data: its own record, else its kernel edge's, else that
// of a B-spline made from it.
bool NurbsOf(CurveClass& curve, NurbDataClass* out) {
    // The sources are tried in order, and one that yields no control points counts as a failure,
    // so a true result means that out holds at least one point.
    if (auto* a = dynamic_cast<ACurveClass*>(&curve);
        a != nullptr && a->NurbRecord() != nullptr && !a->NurbRecord()->controlPoints.empty()) {
        *out = *a->NurbRecord();
        return true;
    }
    if (GEI_EdgeToSplineArray(&curve, out, 1) != 0 && !out->controlPoints.empty())
        return true;
    CurveClass* converted = nullptr;
    if (!curve_ToBSpline(&curve, &converted, false) || converted == nullptr)
        return false;
    // The converted curve belongs to this function and is freed on return, after its data has been
    // read into out.
    std::unique_ptr<CurveClass> owned(converted);
    return GEI_EdgeToSplineArray(owned.get(), out, 1) != 0 && !out->controlPoints.empty();
}

// Homogeneous control points (x w, y w, z w, w) and the full knot vector.
struct Homogeneous {
    // The functions below keep U.size() == P.size() + p + 1 and U in ascending order. Code that
    // adds or drops a knot has to add or drop a point with it.
    int p = 0;
    std::vector<std::array<double, 4>> P;
    std::vector<double> U;
};

// The span r with U[r] <= t < U[r + 1] inside p .. n - 1 (the last span for t
// at the end).
size_t Span(const Homogeneous& h, double t) {
    const size_t n = h.P.size();
    size_t r = static_cast<size_t>(h.p);
    // The bound r + 1 < n keeps the result at n - 1 or less. With p = 2, four points and knots 0 0
    // 0 0.5 1 1 1, both t = 0.5 and t = 1 give r = 3.
    while (r + 1 < n && h.U[r + 1] <= t)
        ++r;
    return r;
}

// Boehm's insertion of one knot t.
void Insert(Homogeneous& h, double t) {
    const size_t r = Span(h, t);
    const size_t p = static_cast<size_t>(h.p);
    std::vector<std::array<double, 4>> Q(h.P.size() + 1);
    // Only the p points around span r change: those up to r - p are copied, those from r on move
    // up one place. With p = 2, knots 0 0 0 1 1 1 and t = 0.25, r is 2 and the new points are P0,
    // 0.75 P0 + 0.25 P1, 0.75 P1 + 0.25 P2 and P2.
    for (size_t i = 0; i + p <= r; ++i)
        Q[i] = h.P[i];
    for (size_t i = r - p + 1; i <= r; ++i) {
        const double d = h.U[i + p] - h.U[i];
        const double a = std::fabs(t - h.U[i]) >= 1e60 * std::fabs(d) ? h.U[i] : (t - h.U[i]) / d;
        for (int c = 0; c < 4; ++c)
            Q[i][c] = a * h.P[i][c] + (1.0 - a) * h.P[i - 1][c];
    }
    for (size_t i = r; i < h.P.size(); ++i)
        Q[i + 1] = h.P[i];
    h.P = std::move(Q);
    // The knot goes in right after U[r], which keeps U sorted. It comes last because the blend
    // above reads the old knots.
    h.U.insert(h.U.begin() + static_cast<std::ptrdiff_t>(r) + 1, t);
}

size_t Multiplicity(const Homogeneous& h, double t) {
    // Knots are compared exactly, so two that differ in the last bit count as different. The loops
    // that insert until a multiplicity is reached end because they insert the very value they
    // count.
    return static_cast<size_t>(std::count(h.U.begin(), h.U.end(), t));
}

// Clamps both ends at the ends of the curve's domain, which keeps the curve.
void Clamp(Homogeneous& h) {
    // With p = 2, three points and knots 0 1 2 3 4 5, the domain is 2 to 3. The start step gives 2
    // 2 2 3 4 5 and the end step 2 2 2 3 3 3, again with three points. The knots must be sorted
    // and p at least 1.
    const size_t p = static_cast<size_t>(h.p);
    const double a = h.U[p];
    // Inserting to multiplicity p is enough for the curve to pass through a control point there.
    // The last of the p + 1 equal knots is made below by overwriting the knot in front of them.
    while (Multiplicity(h, a) < p)
        Insert(h, a);
    // When first is 0 the start already has its p + 1 equal knots and nothing is cut. Otherwise
    // one knot before the first a is kept to be overwritten, and as many points as knots are
    // dropped.
    size_t first = static_cast<size_t>(std::find(h.U.begin(), h.U.end(), a) - h.U.begin());
    if (first > 0) {
        h.U.erase(h.U.begin(), h.U.begin() + static_cast<std::ptrdiff_t>(first - 1));
        h.P.erase(h.P.begin(), h.P.begin() + static_cast<std::ptrdiff_t>(first - 1));
        h.U[0] = a;
    }
    // Indexed from the back, so that the knots and points cut at the front do not shift it.
    const double b = h.U[h.U.size() - p - 1];
    while (Multiplicity(h, b) < p)
        Insert(h, b);
    const size_t last = static_cast<size_t>(h.U.rend() - std::find(h.U.rbegin(), h.U.rend(), b)) - 1;
    // The knot after the last b is b too: dropped past it, or set when it is
    // the last knot already (a knot vector that ran past the domain's end).
    if (last + 1 < h.U.size()) {
        h.U.resize(last + 2);
        h.U[last + 1] = b;
        h.P.resize(h.U.size() - p - 1);
    }
}

}  // namespace

bool LegacyExport_ClampNet(int degreeU, int degreeV, int32_t* countU, int32_t* countV,
                           std::vector<Pt3D>* poles, std::vector<double>* weights,
                           std::vector<double>* knotsU, std::vector<double>* knotsV) {
    // Works in place on the counts, poles, weights and knots. The sizes are checked before
    // anything is changed, so a false result leaves all of them as they were.
    const size_t nu = static_cast<size_t>(*countU), nv = static_cast<size_t>(*countV);
    if (degreeU < 1 || degreeV < 1 || poles->size() != nu * nv || weights->size() != nu * nv ||
        knotsU->size() != nu + static_cast<size_t>(degreeU) + 1 ||
        knotsV->size() != nv + static_cast<size_t>(degreeV) + 1)
        return false;
    // The net in homogeneous form, u-major.
    std::vector<std::array<double, 4>> net(nu * nv);
    // Knot insertion blends points linearly, which keeps a rational surface only when the weight
    // is multiplied in first. The division at the end undoes this.
    for (size_t i = 0; i < net.size(); ++i) {
        const double w = (*weights)[i];
        net[i] = {(*poles)[i].x * w, (*poles)[i].y * w, (*poles)[i].z * w, w};
    }
    // Each row along one direction clamped alike: the same knots give the
    // same insertions, so every row ends with the same count and knots.
    auto clampRows = [](int degree, size_t along, size_t across, bool rowsAlongU,
                        std::vector<std::array<double, 4>>& points, std::vector<double>& knots) {
        // A row holds the points with one index fixed, across being the number of rows and along
        // the points in each. Every row starts from the same unclamped knots, so these may be
        // replaced only after the loop.
        std::vector<std::vector<std::array<double, 4>>> rows(across);
        std::vector<double> clamped;
        for (size_t j = 0; j < across; ++j) {
            Homogeneous h;
            h.p = degree;
            h.U = knots;
            for (size_t i = 0; i < along; ++i)
                h.P.push_back(points[rowsAlongU ? i * across + j : j * along + i]);
            Clamp(h);
            rows[j] = std::move(h.P);
            clamped = std::move(h.U);
        }
        const size_t count = rows.empty() ? 0 : rows[0].size();
        points.assign(count * across, {});
        for (size_t j = 0; j < across; ++j)
            for (size_t i = 0; i < count; ++i)
                points[rowsAlongU ? i * across + j : j * count + i] = rows[j][i];
        knots = std::move(clamped);
        return count;
    };
    // U is clamped first. The V pass must then take cu, not nu, as its number of rows, since the
    // first pass may have changed the number of points along U.
    const size_t cu = clampRows(degreeU, nu, nv, true, net, *knotsU);
    const size_t cv = clampRows(degreeV, nv, cu, false, net, *knotsV);
    *countU = static_cast<int32_t>(cu);
    *countV = static_cast<int32_t>(cv);
    poles->resize(net.size());
    weights->resize(net.size());
    // Back to plain poles. A zero weight cannot be divided out, so that pole becomes a default
    // point and keeps its weight of 0.
    for (size_t i = 0; i < net.size(); ++i) {
        const double w = net[i][3];
        (*weights)[i] = w;
        (*poles)[i] = w != 0.0 ? Pt3D(net[i][0] / w, net[i][1] / w, net[i][2] / w) : Pt3D();
    }
    return true;
}

bool LegacyExport_BezierForm(int degree, const std::vector<Pt3D>& points, const std::vector<double>* weights,
                             const std::vector<double>& fullKnots, LegacySplineData* out) {
    // Turns a curve with a full knot vector into Bezier segments over 0 to 1: clamp, rescale, then
    // raise the interior knots. Nothing is stored in out until every check has passed, so a false
    // result leaves it untouched.
    const size_t n = points.size();
    if (degree < 1 || n < static_cast<size_t>(degree) + 1 || fullKnots.size() != n + degree + 1)
        return false;
    // Weights whose number differs from that of the points are ignored and the curve is taken as
    // non-rational.
    const bool rational = weights != nullptr && weights->size() == n;
    Homogeneous h;
    h.p = degree;
    h.U = fullKnots;
    for (size_t i = 0; i < n; ++i) {
        const double w = rational ? (*weights)[i] : 1.0;
        h.P.push_back({points[i].x * w, points[i].y * w, points[i].z * w, w});
    }
    // Span and Clamp rely on ascending knots, so this has to come before them. The negated
    // comparison also turns away NaN, which a plain less-than test would let through.
    for (size_t i = 1; i < h.U.size(); ++i)
        if (!(h.U[i] >= h.U[i - 1]) || !std::isfinite(h.U[i]))
            return false;
    Clamp(h);
    const double u0 = h.U.front();
    const double span = h.U.back() - u0;
    // A domain of no length would make the scaling below divide by zero.
    if (!(span > 0.0))
        return false;
    for (double& u : h.U)
        u = (u - u0) / span;
    // Rounding in the scaling could leave an end knot slightly off. Exactly p + 1 zeros and p + 1
    // ones are set, so that the strict test for interior knots below does not pick up an end.
    h.U.front() = 0.0;
    h.U.back() = 1.0;
    for (size_t i = h.U.size() - static_cast<size_t>(degree) - 1; i < h.U.size(); ++i)
        h.U[i] = 1.0;
    for (size_t i = 0; i <= static_cast<size_t>(degree); ++i)
        h.U[i] = 0.0;
    // Every interior knot raised to the multiplicity of the degree.
    std::vector<double> interior;
    for (double u : h.U)
        if (u > 0.0 && u < 1.0 && (interior.empty() || interior.back() != u))
            interior.push_back(u);
    // With degree 2, four points and knots 0 0 0 0.5 1 1 1, one insertion gives 0 0 0 0.5 0.5 1 1
    // 1 and five points: two segments that share the middle point.
    for (double u : interior)
        while (Multiplicity(h, u) < static_cast<size_t>(degree))
            Insert(h, u);
    out->order = static_cast<int16_t>(degree + 1);
    out->rational = rational;
    out->x.clear();
    out->y.clear();
    out->z.clear();
    out->w.clear();
    // The coordinates stay multiplied by their weights; in a non-rational curve every weight is 1.
    for (const auto& q : h.P) {
        out->x.push_back(q[0]);
        out->y.push_back(q[1]);
        out->z.push_back(q[2]);
        out->w.push_back(q[3]);
    }
    const size_t count = h.P.size();
    out->segments = static_cast<int16_t>((count - 1) / static_cast<size_t>(degree));
    // The array has the length of a full knot vector but holds each breakpoint once, the rest
    // being filled with 1. The two segments of degree 2 above give 0 0.5 1 1 1 1 1 1.
    out->knots.assign(count + static_cast<size_t>(degree) + 1, 1.0);
    out->knots[0] = 0.0;
    for (size_t j = 1; j < static_cast<size_t>(out->segments); ++j)
        out->knots[j] = h.U[j * static_cast<size_t>(degree) + 1];
    return true;
}

int32_t LegacyExport_WriteSpline(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                                 CurveClass& curve) {
    NurbDataClass record;
    std::vector<double> full;
    LegacySplineData data;
    // All conversions run before the record is begun, so a curve that fails in any of them leaves
    // nothing in the stream, only a note and a count of 0.
    if (!NurbsOf(curve, &record) ||
        !curve_FullKnots(record.degree, record.NumControlPoints(), record.knots, &full) ||
        !LegacyExport_BezierForm(record.degree, record.controlPoints,
                                 record.rational != 0 ? &record.weights : nullptr, full, &data)) {
        context.Note("a curve without spline data was left out");
        return 0;
    }
    // The header comes from source, which need not be the curve: an ellipse passes through here as
    // both.
    LegacyHeaderRec header = LegacyExport_FillHeader(context, source);
    LegacyStream_BeginRecord(s, LEGACY_CLASS_SPLINE);
    LegacyStream_ClassVersion(s, LEGACY_CLASS_SPLINE, kVersionSpline);
    LegacyRec_HeaderFields(s, header);
    int16_t order = data.order;
    int16_t dimension = 3;
    int32_t count = static_cast<int32_t>(data.x.size());
    int32_t capacity = count;
    int16_t lastKnot = data.segments;
    // Bit 0x1 tells that weights follow, so it must agree with the test that writes them below:
    // the flags are 7 for a rational curve and 6 otherwise.
    int16_t flags = static_cast<int16_t>(0x4 | 0x2 | (data.rational ? 0x1 : 0));
    int32_t second = 0;
    LegacyStream_Fields(s, "ssi iss l", {order, dimension, count, capacity, lastKnot, flags, second});
    for (std::vector<double>* v : {&data.x, &data.y, &data.z})
        LegacyStream_Fields(s, "*d", {LegacyField::Count(count), LegacyField(v->data(), count)});
    if (data.rational)
        LegacyStream_Fields(s, "*d", {LegacyField::Count(count), LegacyField(data.w.data(), count)});
    const int32_t knots = static_cast<int32_t>(data.knots.size());
    LegacyStream_Fields(s, "*d", {LegacyField::Count(knots), LegacyField(data.knots.data(), knots)});
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t LegacyExport_WriteLine(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                               const Pt3D& a, const Pt3D& b) {
    // The end points are given apart from source, which supplies only the header and the
    // arrowheads. This lets points, polygon sides and mesh edges be written as lines of their own
    // entity.
    LegacyLineRec line;
    line.header = LegacyExport_FillHeader(context, source);
    line.start = a;
    line.end = b;
    const LineFont& pen = source.Pen();
    // Only a line entity carries arrowheads; for other sources the arrow fields keep their
    // defaults.
    if (source.Type() == ENT_LINE) {
        const bool start = pen.GetArrowStartShow();
        const bool end = pen.GetArrowEndShow();
        if (start || end) {
            // The record has one style and one size for both ends. When both arrowheads show, the
            // start's style is used and the flags are 0xC000.
            const int style = start ? pen.GetArrowStartStyle() : pen.GetArrowEndStyle();
            line.arrow.style = ArrowCode(style);
            line.arrow.size = ArrowSize(style, pen.GetArrowLength());
        }
        line.arrow.flags = (start ? 0x4000u : 0u) | (end ? 0x8000u : 0u);
    }
    LegacyStream_BeginRecord(s, LEGACY_CLASS_LINE);
    LegacyRec_LineFields(s, line);
    LegacyStream_EndRecord(s, true);
    return 1;
}

int32_t LegacyExport_WriteCurve(LegacyExportContext& context, LegacyStream& s, EntData& curve) {
    // Dispatches on the type and returns the number of records written. A type without a case, or
    // an object that is not of the class its type promises, gives 0 without a note.
    switch (curve.Type()) {
        case ENT_LINE:
            if (curve.NumDefPts() < 2)
                return 0;
            return LegacyExport_WriteLine(context, s, curve, curve.RefPts(0), curve.RefPts(1));
        // A point has no record of its own here and becomes a line of zero length.
        case ENT_POINT:
            return LegacyExport_WriteLine(context, s, curve, curve.RefPts(0), curve.RefPts(0));
        case ENT_CIRCLE:
            if (auto* circle = dynamic_cast<CircleClass*>(&curve))
                return WriteArc(context, s, curve, *circle);
            return 0;
        case ENT_ELLIPSE:
            if (auto* ellipse = dynamic_cast<EllipseClass*>(&curve))
                return WriteEllipse(context, s, curve, *ellipse);
            return 0;
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ACURVE:
        case ENT_BSPL:
            if (auto* c = dynamic_cast<CurveClass*>(&curve))
                return LegacyExport_WriteSpline(context, s, curve, *c);
            return 0;
        default:
            return 0;
    }
}

int32_t LegacyExport_WriteTrimCurve(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                                    EntData& curve) {
    auto* c = dynamic_cast<CurveClass*>(&curve);
    NurbDataClass record;
    // A non-rational curve of degree 1 is a polyline, written as one line per pair of neighbouring
    // control points: four points give three lines. Anything else takes the usual route with the
    // curve itself, not source, as the origin of its header. The type test stands before NurbsOf
    // to spare lines and circles the conversion.
    if (c == nullptr || curve.Type() == ENT_LINE || curve.Type() == ENT_CIRCLE || !NurbsOf(*c, &record) ||
        record.degree != 1 || record.rational != 0)
        return LegacyExport_WriteCurve(context, s, curve);
    int32_t written = 0;
    for (size_t i = 0; i + 1 < record.controlPoints.size(); ++i)
        written +=
            LegacyExport_WriteLine(context, s, source, record.controlPoints[i], record.controlPoints[i + 1]);
    return written;
}

namespace {

// World coordinates carried into the view's frame.
Matrix3D ToView(const LegacyExportContext& context) {
    const Pt3D& o = context.viewOrigin;
    const Pt3D& x = context.viewX;
    const Pt3D& y = context.viewY;
    // The axes are the columns and the translation is the last row, so a point maps to its
    // distances from the view origin along x, y and n. With origin (10,0,0), x (0,1,0) and y
    // (0,0,1), the point (10,3,4) becomes (3,4,0). The axes must be perpendicular unit vectors for
    // lengths to be kept.
    const Pt3D n = x ^ y;
    const double r0[4] = {x.x, y.x, n.x, 0};
    const double r1[4] = {x.y, y.y, n.y, 0};
    const double r2[4] = {x.z, y.z, n.z, 0};
    const double r3[4] = {-(o * x), -(o * y), -(o * n), 1};
    return Matrix3D(r0, r1, r2, r3);
}

// Whether a circle or an ellipse lies in a plane that holds the view
// direction: it is seen edge-on. The kernel projects such a curve onto a
// flat curve without spline data, which would be lost without a word.
bool EdgeOn(const CurveClass& curve, const Pt3D& direction) {
    Pt3D n;
    if (const auto* circle = dynamic_cast<const CircleClass*>(&curve))
        n = circle->GetNormal();
    else if (const auto* ellipse = dynamic_cast<const EllipseClass*>(&curve))
        n = ellipse->GetXAxis() ^ ellipse->GetYAxis();
    else
        return false;
    // Edge-on means that the normal is perpendicular to the view direction. A normal of no length
    // fails Normalize and gives false, which leaves the curve to the projection.
    return n.Normalize() && std::fabs(n * direction) <= 1e-9;
}

}  // namespace

EntData* LegacyExport_CloneInView(const LegacyExportContext& context, const EntData& entity) {
    EntData* copy = entity.Clone(ToView(context));
    if (copy == nullptr)
        return nullptr;
    // After the transform z is the depth in the view, so setting it to 0 flattens the copy. Update
    // follows once all points are set. The caller owns the result, which is null when the clone
    // failed.
    for (int32_t i = 0; i < copy->NumDefPts(); ++i) {
        const Pt3D p = copy->RefPts(i);
        copy->SetPts(i, p.x, p.y, 0.0);
    }
    copy->Update();
    return copy;
}

int32_t LegacyExport_WriteInView(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                                 EntData& copy) {
    // Only carries the curve into the view's frame; WriteProjected has flattened it across the
    // view before the call. The carried clone is temporary and freed on return.
    std::unique_ptr<EntData> carried(copy.Clone(ToView(context)));
    if (carried == nullptr)
        return 0;
    // The clone comes from a projected curve, so the attributes are taken from source before the
    // header is filled from the clone.
    EntData::CopyAttributes(&source, carried.get());
    return LegacyExport_WriteCurve(context, s, *carried);
}

int32_t LegacyExport_WriteProjected(LegacyExportContext& context, LegacyStream& s, const EntData& source,
                                    const std::vector<EntData*>& curves) {
    int32_t written = 0;
    const Pt3D origin;
    const Pt3D normal = context.viewDirection;
    for (EntData* e : curves) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (curve == nullptr)
            continue;
        std::unique_ptr<EntData> projected;
        if (curve->Type() == ENT_LINE && curve->NumDefPts() >= 2) {
            // A line projects by its ends; seen end-on they meet.
            const Pt3D a = curve->RefPts(0);
            const Pt3D b = curve->RefPts(1);
            // Takes away the part along the view direction: with normal (0,0,-1) the end (1,2,5)
            // becomes (1,2,0). The sign of the normal makes no difference.
            const Pt3D pa = a - normal * ((a - origin) * normal);
            const Pt3D pb = b - normal * ((b - origin) * normal);
            if ((pb - pa).Length() > 1e-9) {
                // A copy is moved, never the curve itself, which may belong to an entity of the
                // model.
                std::unique_ptr<EntData> copy(curve->Clone(Matrix3D()));
                if (copy != nullptr) {
                    copy->SetPts(0, pa.x, pa.y, pa.z);
                    copy->SetPts(1, pb.x, pb.y, pb.z);
                    copy->Update();
                    projected = std::move(copy);
                }
            }
        } else if (!EdgeOn(*curve, normal)) {
            projected.reset(curve->ProjectToPlane(&origin, &normal, 0));
            // A curve that shrinks to a point in the view is dropped like a line seen end-on.
            if (projected != nullptr && projected->Type() == ENT_POINT)
                projected.reset();
        }
        // Whatever left projected empty above ends here. The curve is noted and adds nothing to
        // the count, and the remaining curves are still written.
        if (projected == nullptr) {
            context.Note("a curve seen edge-on in the view was left out");
            continue;
        }
        written += LegacyExport_WriteInView(context, s, source, *projected);
    }
    return written;
}
