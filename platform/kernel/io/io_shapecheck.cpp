// The walk over OpenCASCADE's binary shape form (see io_shapecheck.h).
//
// The form, as the writer of topology format version 3 lays it out (numbers are
// little-endian; an index is a 32-bit integer counted from 1, a location index
// from 0 for "no location"):
//   "\nOpen CASCADE Topology V3 (c)\n"
//   "Locations n\n"                then n locations: 1 and a 3 x 4 matrix (12 doubles),
//                                  or 2 and pairs (elementary location, power) ending in 0
//   "Curve2ds n\n", "Curves n\n"   n curves: a kind byte and its data (below)
//   "Polygon3D n\n"                n x (node count, has-parameters byte, deflection,
//                                  nodes, parameters)
//   "PolygonOnTriangulations n\n"  n x (node count, node indices, deflection,
//                                  has-parameters byte, parameters)
//   "Surfaces n\n"                 n surfaces: a kind byte and its data
//   "Triangulations n\n"           n x (node count, triangle count, has-UV byte,
//                                  deflection, nodes, UV nodes, triangles)
//   "\nTShapes n\n"                n shapes, sub-shapes first: a kind byte, the kind's
//                                  geometry, seven flag bytes, then sub-shapes as
//                                  (orientation byte, index, location) ending in '*';
//                                  an index l names the shape read n - l + 1st
//   the root: orientation byte, index, location.
#include "platform/kernel/io/io_shapecheck.h"

#include <Precision.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/bodies/model_range.h"

namespace tvk {
namespace {

constexpr std::string_view kHeader = "\nOpen CASCADE Topology V3 (c)\n";

// Every coordinate, parameter, length and tolerance lies within the model's range
// (model_range.h). The one number beyond it the form may hold: OpenCASCADE's infinite bound,
// which its writer puts in a trimmed surface's bounds along a direction the trim
// leaves open (the V range of a cylinder or cone wall split by a Boolean).
const double kInfiniteBound = Precision::Infinite();
// OpenCASCADE's largest Bezier and B-spline degree.
constexpr int kMaxDegree = 25;
// Trimmed, offset, extrusion and revolution geometry nests its basis; the reader
// recurses once a level.
constexpr int kMaxNesting = 16;
// A location item raised to a power is composed once a unit of the power.
constexpr int32_t kMaxPower = 64;
// OpenCASCADE brings a parameter of a periodic B-spline into its first period one
// period at a time: a parameter may lie at most this many periods away.
constexpr double kMaxPeriods = 1e4;
// The shape expanded through its shared sub-shapes (what an explorer visits) may
// be this many times its records, and at least kMinExpansion.
constexpr uint64_t kExpansionPerRecord = 64;
constexpr uint64_t kMinExpansion = uint64_t{1} << 22;

// Smallest bytes of one record of each section, for checking counts against the
// bytes left before anything of that count is read.
constexpr size_t kMinLocation = 5;
constexpr size_t kMinCurve2d = 1 + 4 * 8;
constexpr size_t kMinCurve3d = 1 + 6 * 8;
constexpr size_t kMinPolygon3d = 4 + 1 + 8 + 2 * 24;
constexpr size_t kMinPolygonOnTriangulation = 4 + 2 * 4 + 8 + 1;
constexpr size_t kMinSurface = 1 + 3 * 8 + kMinCurve3d;
constexpr size_t kMinTriangulation = 4 + 4 + 1 + 8 + 3 * 24 + 3 * 4;
constexpr size_t kMinShape = 1 + 7 + 1;

enum ShapeKind : uint8_t { kCompound, kCompSolid, kSolid, kShell, kFace, kWire, kEdge, kVertex };

// Whether a shape of kind `owner` may hold one of kind `part` (edges and vertices
// in solids, and vertices in faces, only as internal or external parts).
bool mayHold(uint8_t owner, uint8_t part, uint8_t orientation) {
    const bool innerOrOuter = orientation >= 2;
    switch (owner) {
        case kCompound:
            return true;
        case kCompSolid:
            return part == kSolid;
        case kSolid:
            return part == kShell || ((part == kEdge || part == kVertex) && innerOrOuter);
        case kShell:
            return part == kFace;
        case kFace:
            return part == kWire || (part == kVertex && innerOrOuter);
        case kWire:
            return part == kEdge;
        case kEdge:
            return part == kVertex;
        default:
            return false;
    }
}

// Where the parameters of a curve may lie: anywhere, or for a periodic B-spline
// (and what trims or offsets one) within kMaxPeriods of its knots; and whether they
// run without end (a line, parabola or hyperbola, and what offsets one).
struct Span {
    bool periodic = false;
    double origin = 0;
    double period = 0;
    bool endless = false;
    bool Reaches(double t) const { return !periodic || std::fabs(t - origin) <= kMaxPeriods * period; }
};

// The parameter directions along which a surface runs without end: only there may a
// trim of it keep OpenCASCADE's infinite bound.
struct Endless {
    bool u = false;
    bool v = false;
};

class Walk {
  public:
    Walk(const uint8_t* data, size_t size) : begin_(data), p_(data), end_(data + size) {}

    Outcome run() {
        if (!header() || !locations() || !curves(2) || !curves(3) || !polygons3d() ||
            !polygonsOnTriangulations() || !surfaces() || !triangulations() || !shapes() || !root())
            return Outcome::failure(Code::badData, Fault::blockDamaged,
                                    "kernel block: the shape data is damaged (" + error_ + ")");
        return Outcome::success();
    }

  private:
    size_t left() const { return static_cast<size_t>(end_ - p_); }

    // Kept out of line so that the checks on the way stay small enough to inline.
    [[gnu::cold, gnu::noinline]] bool fail(const std::string& what) {
        if (error_.empty())
            error_ = what + " at byte " + std::to_string(p_ - begin_);
        return false;
    }
    [[gnu::cold, gnu::noinline]] bool fail(const char* what) { return fail(std::string(what)); }

    // ------------------------------------------------------------ plain fields
    bool byte(uint8_t& v) {
        if (left() < 1)
            return fail("the data ends early");
        v = *p_++;
        return true;
    }
    bool flag(uint8_t& v) { return byte(v) && (v <= 1 || fail("a flag is neither 0 nor 1")); }
    bool flag() {
        uint8_t v = 0;
        return flag(v);
    }
    bool int32(int32_t& v) {
        if (left() < 4)
            return fail("the data ends early");
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | p_[i];
        p_ += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool uint16(int& v) {
        if (left() < 2)
            return fail("the data ends early");
        v = p_[0] | (p_[1] << 8);
        p_ += 2;
        return true;
    }
    // Finite, within the modelling range, and zero or a normal number (kernelNumber).
    static bool inRange(double v) { return kernelNumber(v); }
    bool real(double& v) {
        if (left() < 8)
            return fail("the data ends early");
        std::memcpy(&v, p_, 8);
        p_ += 8;
        return inRange(v) || fail("a number is not finite or out of range");
    }
    bool real() {
        double v = 0;
        return real(v);
    }
    // A parameter bound: a number within the modelling range, or OpenCASCADE's
    // infinite bound, which the caller accepts only where the geometry is endless.
    static bool infinite(double v) { return std::fabs(v) == kInfiniteBound; }
    bool bound(double& v) {
        if (left() < 8)
            return fail("the data ends early");
        std::memcpy(&v, p_, 8);
        p_ += 8;
        return inRange(v) || infinite(v) || fail("a number is not finite or out of range");
    }
    bool reals(size_t n) {
        if (n > left() / 8)
            return fail("the data ends early");
        // Every number tested without stopping at the first bad one, so the loop has
        // no branch to take and runs at the speed of the loads.
        bool all = true;
        for (size_t i = 0; i < n; ++i) {
            double v = 0;
            std::memcpy(&v, p_ + 8 * i, 8);
            all &= inRange(v);
        }
        if (!all)
            return fail("a number is not finite or out of range");
        p_ += 8 * n;
        return true;
    }
    bool nonNegative() {
        double v = 0;
        return real(v) && (v >= 0 || fail("a length or tolerance is negative"));
    }
    bool direction(int dim) {
        double c[3] = {0, 0, 0};
        for (int i = 0; i < dim; ++i) {
            if (!real(c[i]))
                return false;
        }
        return c[0] * c[0] + c[1] * c[1] + c[2] * c[2] > 1e-20 || fail("a direction has no length");
    }
    // A position and `axes` directions.
    bool axes(int dim, int axes) {
        if (!reals(static_cast<size_t>(dim)))
            return false;
        for (int i = 0; i < axes; ++i) {
            if (!direction(dim))
                return false;
        }
        return true;
    }
    // A count of records of at least `minBytes` each that the bytes left can hold.
    bool count(int32_t& n, size_t minBytes) {
        if (!int32(n))
            return false;
        return (n >= 0 && static_cast<uint64_t>(n) * minBytes <= left()) ||
               fail("a count is larger than the data can hold");
    }
    // An index of one of `available` items, or 0 where `zero` allows.
    bool index(int32_t& v, int32_t available, bool zero, const char* what) {
        if (!int32(v))
            return false;
        return ((zero && v == 0) || (v >= 1 && v <= available)) ||
               fail(std::string("a reference to a ") + what + " is out of range");
    }
    bool index(int32_t available, bool zero, const char* what) {
        int32_t v = 0;
        return index(v, available, zero, what);
    }
    bool location() { return index(nLocations_, true, "location"); }

    // "name n\n": the section's name and its record count, written plainly.
    bool section(std::string_view name, int32_t& n, size_t minBytes) {
        if (left() < name.size() + 1 || std::memcmp(p_, name.data(), name.size()) != 0 ||
            p_[name.size()] != ' ')
            return fail("the section " + std::string(name) + " is missing");
        p_ += name.size() + 1;
        int64_t value = 0;
        size_t digits = 0;
        while (left() > 0 && *p_ >= '0' && *p_ <= '9' && digits < 11) {
            value = value * 10 + (*p_ - '0');
            ++p_;
            ++digits;
        }
        const bool plain =
            digits > 0 && digits <= 10 && (digits == 1 || p_[-static_cast<ptrdiff_t>(digits)] != '0');
        if (!plain || value > INT32_MAX || left() < 1 || *p_ != '\n')
            return fail("the count of " + std::string(name) + " is malformed");
        ++p_;
        n = static_cast<int32_t>(value);
        return (static_cast<uint64_t>(n) * minBytes <= left()) ||
               fail("the count of " + std::string(name) + " is larger than the data can hold");
    }

    // ------------------------------------------------------------------ header
    bool header() {
        if (left() < kHeader.size() || std::memcmp(p_, kHeader.data(), kHeader.size()) != 0)
            return fail("not OpenCASCADE's binary shape form, version 3");
        p_ += kHeader.size();
        return true;
    }

    // --------------------------------------------------------------- locations
    bool locations() {
        if (!section("Locations", nLocations_, kMinLocation))
            return false;
        elementary_.assign(static_cast<size_t>(nLocations_) + 1, 0);
        for (int32_t i = 1; i <= nLocations_; ++i) {
            uint8_t kind = 0;
            if (!byte(kind))
                return false;
            if (kind == 1) {
                if (!transform())
                    return false;
                elementary_[static_cast<size_t>(i)] = 1;
            } else if (kind == 2) {
                // Items name elementary locations read before; the list ends in 0.
                for (;;) {
                    int32_t item = 0;
                    if (!int32(item))
                        return false;
                    if (item == 0)
                        break;
                    if (item < 1 || item >= i || !elementary_[static_cast<size_t>(item)])
                        return fail("a location item does not name an elementary location read before it");
                    int32_t power = 0;
                    if (!int32(power))
                        return false;
                    if (power < -kMaxPower || power > kMaxPower)
                        return fail("a location power is out of range");
                }
            } else {
                return fail("unknown location kind");
            }
        }
        return true;
    }

    // A 3 x 4 matrix: a rotation (or reflection) times a uniform scale, and a move.
    bool transform() {
        double m[12];
        for (double& v : m) {
            if (!real(v))
                return false;
        }
        const double* r[3] = {m, m + 4, m + 8};
        auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        const double s2 = dot(r[0], r[0]);
        if (!(s2 > 1e-12 && s2 < 1e12))
            return fail("a location's scale is out of range");
        const double tol = 1e-6 * s2;
        for (int i = 0; i < 3; ++i) {
            for (int j = i; j < 3; ++j) {
                const double want = i == j ? s2 : 0.0;
                if (std::fabs(dot(r[i], r[j]) - want) > tol)
                    return fail("a location is not a rotation with a uniform scale");
            }
        }
        return true;
    }

    // ---------------------------------------------------------------- geometry
    bool weightedPoles(uint64_t poles, int dim, bool rational) {
        const uint64_t perPole = static_cast<uint64_t>(dim) + (rational ? 1 : 0);
        if (poles > left() / (8 * perPole))
            return fail("a pole count is larger than the data can hold");
        if (!rational)
            return reals(static_cast<size_t>(poles * perPole));
        for (uint64_t i = 0; i < poles; ++i) {
            if (!reals(static_cast<size_t>(dim)))
                return false;
            double w = 0;
            if (rational && !(real(w) && (w > 1e-12 || fail("a weight is not positive"))))
                return false;
        }
        return true;
    }
    bool degree(int& d) {
        return uint16(d) && ((d >= 1 && d <= kMaxDegree) || fail("a degree is out of range"));
    }
    // Knots strictly increasing with their multiplicities, consistent with the poles;
    // the first and the last knot go to `low` and `high`.
    bool knots(int32_t nKnots, int32_t nPoles, int deg, bool periodic, double& low, double& high) {
        if (static_cast<uint64_t>(nKnots) > left() / 12)
            return fail("a knot count is larger than the data can hold");
        int64_t sum = 0;
        int32_t firstMult = 0;
        int32_t mult = 0;
        double previous = 0;
        for (int32_t k = 0; k < nKnots; ++k) {
            double u = 0;
            if (!real(u) || !int32(mult))
                return false;
            if (k > 0 && !(u > previous))
                return fail("knots do not increase");
            if (mult < 1 || mult > deg + 1)
                return fail("a knot multiplicity is out of range");
            if (k == 0) {
                firstMult = mult;
                low = u;
            }
            previous = u;
            sum += mult;
        }
        high = previous;
        const bool fits =
            periodic ? firstMult == mult && sum - mult == nPoles : sum == int64_t{nPoles} + deg + 1;
        return fits || fail("knot multiplicities do not match the poles");
    }

    bool curve(int dim, int depth, Span& span) {
        if (depth > kMaxNesting)
            return fail("curves nest too deep");
        span = Span();
        uint8_t kind = 0;
        if (!byte(kind))
            return false;
        switch (kind) {
            case 1:  // line: position, direction
                span.endless = true;
                return axes(dim, 1);
            case 2:  // circle: axes, radius
                return axes(dim, dim == 3 ? 3 : 2) && nonNegative();
            case 3:  // ellipse: axes, major and minor radii
                return axes(dim, dim == 3 ? 3 : 2) && nonNegative() && nonNegative();
            case 5:  // hyperbola
                span.endless = true;
                return axes(dim, dim == 3 ? 3 : 2) && nonNegative() && nonNegative();
            case 4:  // parabola: axes, focal length
                span.endless = true;
                return axes(dim, dim == 3 ? 3 : 2) && nonNegative();
            case 6: {  // Bezier: rational flag, degree, poles
                uint8_t rational = 0;
                int deg = 0;
                return flag(rational) && degree(deg) &&
                       weightedPoles(static_cast<uint64_t>(deg) + 1, dim, rational);
            }
            case 7: {  // B-spline: rational and periodic flags, degree, counts, poles, knots
                uint8_t rational = 0, periodic = 0;
                int deg = 0;
                int32_t nPoles = 0, nKnots = 0;
                if (!flag(rational) || !flag(periodic) || !degree(deg) || !int32(nPoles) || !int32(nKnots))
                    return false;
                if (nPoles < 2 || nKnots < 2)
                    return fail("a B-spline has too few poles or knots");
                double low = 0, high = 0;
                if (!weightedPoles(static_cast<uint64_t>(nPoles), dim, rational) ||
                    !knots(nKnots, nPoles, deg, periodic, low, high))
                    return false;
                if (periodic)
                    span = Span{true, low, high - low};
                return true;
            }
            case 8: {  // trimmed: first and last parameter, basis
                double first = 0, last = 0;
                if (!real(first) || !real(last) || !(first < last || fail("a trimmed curve is empty")) ||
                    !curve(dim, depth + 1, span) || !reaches(span, first) || !reaches(span, last))
                    return false;
                span.endless = false;
                return true;
            }
            case 9:  // offset: distance (and a direction in 3D), basis
                return real() && (dim == 2 || direction(3)) && curve(dim, depth + 1, span);
            default:
                return fail("unknown curve kind");
        }
    }

    bool curves(int dim) {
        int32_t& n = dim == 2 ? nCurves2d_ : nCurves3d_;
        if (!section(dim == 2 ? "Curve2ds" : "Curves", n, dim == 2 ? kMinCurve2d : kMinCurve3d))
            return false;
        std::vector<Span>& spans = dim == 2 ? spans2d_ : spans3d_;
        spans.assign(static_cast<size_t>(n) + 1, Span());
        for (int32_t i = 1; i <= n; ++i) {
            if (!curve(dim, 0, spans[static_cast<size_t>(i)]))
                return false;
        }
        return true;
    }
    bool reaches(const Span& span, double t) {
        return span.Reaches(t) || fail("a parameter lies too many periods away from its periodic curve");
    }
    // A curve and a parameter on it (a vertex's place).
    bool curveAndParameter(double t, int32_t available, const std::vector<Span>& spans, const char* what) {
        int32_t c = 0;
        return index(c, available, false, what) && reaches(spans[static_cast<size_t>(c)], t);
    }
    // A range on a curve (an edge's).
    bool rangeOn(const Span& span) {
        double first = 0, last = 0;
        return range(first, last) && reaches(span, first) && reaches(span, last);
    }

    bool surface(int depth, Endless& endless) {
        if (depth > kMaxNesting)
            return fail("surfaces nest too deep");
        endless = Endless();
        uint8_t kind = 0;
        if (!byte(kind))
            return false;
        switch (kind) {
            case 1:  // plane: position and three axes
                endless = {true, true};
                return axes(3, 3);
            case 2:  // cylinder: axes, radius
                endless.v = true;
                return axes(3, 3) && nonNegative();
            case 4:  // sphere
                return axes(3, 3) && nonNegative();
            case 3:  // cone: axes, radius, half-angle
                endless.v = true;
                return axes(3, 3) && nonNegative() && real();
            case 5:  // torus: axes, major and minor radii
                return axes(3, 3) && nonNegative() && nonNegative();
            case 6: {  // extrusion: direction, basis curve (u along the curve, v along the direction)
                Span span;
                if (!direction(3) || !curve(3, depth + 1, span))
                    return false;
                endless = {span.endless, true};
                return true;
            }
            case 7: {  // revolution: axis position and direction, basis curve (v along the curve)
                Span span;
                if (!axes(3, 1) || !curve(3, depth + 1, span))
                    return false;
                endless.v = span.endless;
                return true;
            }
            case 8: {  // Bezier: u and v rational flags, degrees, poles
                uint8_t ur = 0, vr = 0;
                int ud = 0, vd = 0;
                return flag(ur) && flag(vr) && degree(ud) && degree(vd) &&
                       weightedPoles(static_cast<uint64_t>(ud + 1) * static_cast<uint64_t>(vd + 1), 3,
                                     ur || vr);
            }
            case 9: {  // B-spline: flags, degrees, counts, poles, u and v knots
                uint8_t ur = 0, vr = 0, up = 0, vp = 0;
                int ud = 0, vd = 0;
                int32_t nu = 0, nv = 0, nuk = 0, nvk = 0;
                if (!flag(ur) || !flag(vr) || !flag(up) || !flag(vp) || !degree(ud) || !degree(vd) ||
                    !int32(nu) || !int32(nv) || !int32(nuk) || !int32(nvk))
                    return false;
                if (nu < 2 || nv < 2 || nuk < 2 || nvk < 2)
                    return fail("a B-spline surface has too few poles or knots");
                double low = 0, high = 0;
                return weightedPoles(static_cast<uint64_t>(nu) * static_cast<uint64_t>(nv), 3, ur || vr) &&
                       knots(nuk, nu, ud, up, low, high) && knots(nvk, nv, vd, vp, low, high);
            }
            case 10: {  // rectangular trimmed: u1, u2, v1, v2, basis
                double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
                Endless basis;
                if (!bound(u1) || !bound(u2) || !bound(v1) || !bound(v2) ||
                    !((u1 < u2 && v1 < v2) || fail("a trimmed surface is empty")) ||
                    !surface(depth + 1, basis))
                    return false;
                // The infinite bound only along a direction its basis leaves endless: anywhere
                // else it is no bound OpenCASCADE writes, and would be taken as a real one.
                endless.u = infinite(u1) || infinite(u2);
                endless.v = infinite(v1) || infinite(v2);
                return ((!endless.u || basis.u) && (!endless.v || basis.v)) ||
                       fail("a trimmed surface keeps an infinite bound where its basis ends");
            }
            case 11:  // offset: distance, basis
                return real() && surface(depth + 1, endless);
            default:
                return fail("unknown surface kind");
        }
    }

    bool surfaces() {
        if (!section("Surfaces", nSurfaces_, kMinSurface))
            return false;
        for (int32_t i = 0; i < nSurfaces_; ++i) {
            Endless endless;
            if (!surface(0, endless))
                return false;
        }
        return true;
    }

    // ------------------------------------------------------ polygons and meshes
    bool polygons3d() {
        if (!section("Polygon3D", nPolygons3d_, kMinPolygon3d))
            return false;
        for (int32_t i = 0; i < nPolygons3d_; ++i) {
            int32_t nodes = 0;
            uint8_t hasParameters = 0;
            if (!count(nodes, 24) || !flag(hasParameters) || !nonNegative())
                return false;
            if (nodes < 2)
                return fail("a polygon has fewer than two nodes");
            if (!reals(3 * static_cast<size_t>(nodes)) ||
                (hasParameters && !reals(static_cast<size_t>(nodes))))
                return false;
        }
        return true;
    }

    bool polygonsOnTriangulations() {
        if (!section("PolygonOnTriangulations", nPolygonsOnTri_, kMinPolygonOnTriangulation))
            return false;
        largestNode_.assign(static_cast<size_t>(nPolygonsOnTri_) + 1, 0);
        for (int32_t i = 1; i <= nPolygonsOnTri_; ++i) {
            int32_t nodes = 0;
            if (!count(nodes, 4))
                return false;
            if (nodes < 2)
                return fail("a polygon has fewer than two nodes");
            int32_t largest = 0;
            for (int32_t k = 0; k < nodes; ++k) {
                int32_t node = 0;
                if (!int32(node))
                    return false;
                if (node < 1)
                    return fail("a polygon node index is out of range");
                largest = std::max(largest, node);
            }
            largestNode_[static_cast<size_t>(i)] = largest;
            uint8_t hasParameters = 0;
            if (!nonNegative() || !flag(hasParameters) ||
                (hasParameters && !reals(static_cast<size_t>(nodes))))
                return false;
        }
        return true;
    }

    bool triangulations() {
        if (!section("Triangulations", nTriangulations_, kMinTriangulation))
            return false;
        triangulationNodes_.assign(static_cast<size_t>(nTriangulations_) + 1, 0);
        for (int32_t i = 1; i <= nTriangulations_; ++i) {
            int32_t nodes = 0, triangles = 0;
            uint8_t hasUV = 0;
            if (!count(nodes, 24) || !count(triangles, 12) || !flag(hasUV) || !nonNegative())
                return false;
            if (nodes < 3 || triangles < 1)
                return fail("a triangulation has too few nodes or triangles");
            if (!reals(3 * static_cast<size_t>(nodes)) || (hasUV && !reals(2 * static_cast<size_t>(nodes))))
                return false;
            if (static_cast<uint64_t>(triangles) * 12 > left())
                return fail("a triangle count is larger than the data can hold");
            for (int64_t k = 0; k < int64_t{3} * triangles; ++k) {
                if (!index(nodes, false, "triangulation node"))
                    return false;
            }
            triangulationNodes_[static_cast<size_t>(i)] = nodes;
        }
        return true;
    }

    // A polygon on a triangulation names only nodes the triangulation has.
    bool polygonOnTriangulation(int32_t polygon, int32_t triangulation) {
        return largestNode_[static_cast<size_t>(polygon)] <=
                   triangulationNodes_[static_cast<size_t>(triangulation)] ||
               fail("a polygon names a node its triangulation does not have");
    }

    // ------------------------------------------------------------------ shapes
    bool vertexGeometry() {
        if (!nonNegative() || !reals(3))
            return false;
        for (;;) {
            uint8_t kind = 0;
            double t = 0;
            if (!byte(kind))
                return false;
            switch (kind) {
                case 0:
                    return true;
                case 1:  // on a curve: parameter, curve, location
                    if (!real(t) || !curveAndParameter(t, nCurves3d_, spans3d_, "curve") || !location())
                        return false;
                    break;
                case 2:  // on a curve on a surface: parameter, 2D curve, surface, location
                    if (!real(t) || !curveAndParameter(t, nCurves2d_, spans2d_, "2D curve") ||
                        !index(nSurfaces_, false, "surface") || !location())
                        return false;
                    break;
                case 3:  // on a surface: u, v, surface, location
                    if (!reals(2) || !index(nSurfaces_, false, "surface") || !location())
                        return false;
                    break;
                default:
                    return fail("unknown vertex representation");
            }
        }
    }

    bool range(double& first, double& last) {
        return real(first) && real(last) && (first <= last || fail("an edge's range is reversed"));
    }
    bool continuity() {
        uint8_t c = 0;
        return byte(c) && (c <= 6 || fail("unknown continuity"));
    }

    bool edgeGeometry() {
        if (!nonNegative() || !flag() || !flag() || !flag())  // same parameter, same range, degenerate
            return false;
        for (;;) {
            uint8_t kind = 0;
            if (!byte(kind))
                return false;
            int32_t polygon = 0, other = 0, triangulation = 0, c = 0, c2 = 0;
            switch (kind) {
                case 0:
                    return true;
                case 1:  // 3D curve: curve, location, range
                    if (!index(c, nCurves3d_, false, "curve") || !location() ||
                        !rangeOn(spans3d_[static_cast<size_t>(c)]))
                        return false;
                    break;
                case 2:  // curve on a surface: 2D curve, surface, location, range, end points
                    if (!index(c, nCurves2d_, false, "2D curve") || !index(nSurfaces_, false, "surface") ||
                        !location() || !rangeOn(spans2d_[static_cast<size_t>(c)]) || !reals(4))
                        return false;
                    break;
                case 3: {  // on a closed surface: two 2D curves, continuity, surface, location, range, end
                           // points
                    double first = 0, last = 0;
                    if (!index(c, nCurves2d_, false, "2D curve") ||
                        !index(c2, nCurves2d_, false, "2D curve") || !continuity() ||
                        !index(nSurfaces_, false, "surface") || !location() || !range(first, last) ||
                        !reals(4))
                        return false;
                    for (const int32_t k : {c, c2}) {
                        if (!reaches(spans2d_[static_cast<size_t>(k)], first) ||
                            !reaches(spans2d_[static_cast<size_t>(k)], last))
                            return false;
                    }
                    break;
                }
                case 4:  // regularity between two surfaces
                    if (!continuity() || !index(nSurfaces_, false, "surface") || !location() ||
                        !index(nSurfaces_, false, "surface") || !location())
                        return false;
                    break;
                case 5:  // 3D polygon, location
                    if (!index(nPolygons3d_, false, "polygon") || !location())
                        return false;
                    break;
                case 6:  // polygon on a triangulation, triangulation, location
                    if (!index(polygon, nPolygonsOnTri_, false, "polygon") ||
                        !index(triangulation, nTriangulations_, false, "triangulation") || !location() ||
                        !polygonOnTriangulation(polygon, triangulation))
                        return false;
                    break;
                case 7:  // two polygons on a triangulation, triangulation, location
                    if (!index(polygon, nPolygonsOnTri_, false, "polygon") ||
                        !index(other, nPolygonsOnTri_, false, "polygon") ||
                        !index(triangulation, nTriangulations_, false, "triangulation") || !location() ||
                        !polygonOnTriangulation(polygon, triangulation) ||
                        !polygonOnTriangulation(other, triangulation))
                        return false;
                    break;
                default:
                    return fail("unknown edge representation");
            }
        }
    }

    bool faceGeometry() {
        uint8_t marker = 0;
        if (!flag() || !nonNegative() || !index(nSurfaces_, false, "surface") || !location() || !byte(marker))
            return false;
        if (marker == 2)
            return index(nTriangulations_, false, "triangulation");
        return marker == 0 || fail("unknown face triangulation marker");
    }

    // A reference to a shape read before the one at `current` (0 for the root).
    bool shapeReference(int32_t current, uint8_t& orientation, size_t& shape) {
        int32_t l = 0;
        if (!byte(orientation) || !int32(l) || !location())
            return false;
        if (orientation > 3)
            return fail("unknown orientation");
        const int64_t k = int64_t{nShapes_} - l + 1;
        const int64_t limit = current == 0 ? nShapes_ : current - 1;
        if (l < 1 || k < 1 || k > limit)
            return fail("a sub-shape reference is out of range");
        shape = static_cast<size_t>(k);
        return true;
    }

    bool shapes() {
        if (left() < 1 || *p_ != '\n')
            return fail("the section TShapes is missing");
        ++p_;
        if (!section("TShapes", nShapes_, kMinShape))
            return false;
        if (nShapes_ < 1)
            return fail("there is no shape");
        kinds_.assign(static_cast<size_t>(nShapes_) + 1, 0);
        expanded_.assign(static_cast<size_t>(nShapes_) + 1, 0);
        const uint64_t cap = std::max(kMinExpansion, kExpansionPerRecord * static_cast<uint64_t>(nShapes_));
        for (int32_t i = 1; i <= nShapes_; ++i) {
            uint8_t kind = 0;
            if (!byte(kind))
                return false;
            bool ok = true;
            if (kind == kVertex)
                ok = vertexGeometry();
            else if (kind == kEdge)
                ok = edgeGeometry();
            else if (kind == kFace)
                ok = faceGeometry();
            else if (kind > kVertex)
                return fail("unknown shape kind");
            for (int f = 0; ok && f < 7; ++f)
                ok = flag();
            if (!ok)
                return false;
            uint64_t total = 1;
            for (;;) {
                if (left() < 1)
                    return fail("the data ends early");
                if (*p_ == '*') {
                    ++p_;
                    break;
                }
                uint8_t orientation = 0;
                size_t part = 0;
                if (!shapeReference(i, orientation, part))
                    return false;
                if (!mayHold(kind, kinds_[part], orientation))
                    return fail("a shape holds a sub-shape of a kind it may not hold");
                total = std::min(total + expanded_[part], cap + 1);
                if (total > cap)
                    return fail("the shape expands beyond the records that describe it");
            }
            kinds_[static_cast<size_t>(i)] = kind;
            expanded_[static_cast<size_t>(i)] = total;
        }
        return true;
    }

    bool root() {
        uint8_t orientation = 0;
        size_t shape = 0;
        if (!shapeReference(0, orientation, shape))
            return false;
        return left() == 0 || fail("data follows the shape");
    }

    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    std::string error_;
    int32_t nLocations_ = 0;
    int32_t nCurves2d_ = 0;
    int32_t nCurves3d_ = 0;
    int32_t nPolygons3d_ = 0;
    int32_t nPolygonsOnTri_ = 0;
    int32_t nSurfaces_ = 0;
    int32_t nTriangulations_ = 0;
    int32_t nShapes_ = 0;
    std::vector<uint8_t> elementary_;          // by location index
    std::vector<Span> spans2d_, spans3d_;      // by curve index
    std::vector<int32_t> largestNode_;         // by polygon-on-triangulation index
    std::vector<int32_t> triangulationNodes_;  // by triangulation index
    std::vector<uint8_t> kinds_;               // by shape position, from 1
    std::vector<uint64_t> expanded_;           // by shape position, from 1
};

}  // namespace

Outcome checkShapeBytes(const uint8_t* data, size_t size) {
    if (data == nullptr)
        return Outcome::failure(Code::badData, Fault::blockDamaged, "kernel block: no shape data");
    return Walk(data, size).run();
}

}  // namespace tvk
