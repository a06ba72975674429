// DPt3D: the out-of-line operations of dpt3d.h. Sums of squares and dot
// products are formed in double from the float coordinates and rounded to
// float where they are stored, so the tolerances compare the rounded values.
#include "modeling/math/dpt3d.h"

#include <cmath>

#include "modeling/base/msglog.h"
#include "modeling/math/num.h"
#include "modeling/math/pt3d.h"

namespace {

// Carries out the float point's length, normal and projection work in double and narrows the
// results to float for storage. SquaredLength feeds both Length and Normalize, and the
// collinearity test rests on DPt3D_ProjectOnSegment. Results meant for an output pointer are
// formed in locals or arguments first, so the output may be the same object as an input.
constexpr const char* kSourceFile = "modeling/math/dpt3d";
// Normalize compares this with a squared length, so its cut-off is a length of 1e-7; the rescaling
// routines compare it with the length itself.
constexpr double kMinLength = 1e-14;
constexpr float kCollinearTol = 1e-6f;
constexpr double kEndTol = 0.0001;
// A squared length, matching a segment 0.0001 long.
constexpr double kMinSegment = 1e-8;

// Widening before multiplying keeps the products exact to double precision; only the finished sum
// is rounded to float.
float SquaredLength(const DPt3D& v) {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    return static_cast<float>(x * x + y * y + z * z);
}

// Tests each coordinate by itself, so points this near may be slightly more than kEndTol apart in
// distance.
bool Near(const DPt3D& a, const DPt3D& b) {
    return std::fabs(static_cast<double>(a.x) - b.x) < kEndTol &&
           std::fabs(static_cast<double>(a.y) - b.y) < kEndTol &&
           std::fabs(static_cast<double>(a.z) - b.z) < kEndTol;
}

DPt3D Minus(const DPt3D& a, const DPt3D& b) {
    return DPt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

}  // namespace

// The zeros in the initialiser list are what a null p leaves behind, since the default constructor
// sets nothing.
DPt3D::DPt3D(const DPt3D* p) : x(0.0f), y(0.0f), z(0.0f) {
    if (p == nullptr) {
        LOGGER_Error("p", kSourceFile, __LINE__);
        return;
    }
    Copy(*p);
}

DPt3D& DPt3D::Assign(const DPt3D* p) {
    if (p == nullptr) {
        LOGGER_Error("p", kSourceFile, __LINE__);
        return *this;
    }
    return Copy(*p);
}

DPt3D& DPt3D::FromPt3D(const Pt3D& p) {
    return Set(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

DPt3D& DPt3D::Negated(DPt3D* out) const {
    return out->Set(-x, -y, -z);
}

float DPt3D::Length() const {
    return static_cast<float>(NUM_Sqrt(static_cast<double>(SquaredLength(*this))));
}

bool DPt3D::Normalize() {
    const float s = SquaredLength(*this);
    if (static_cast<double>(s) >= kMinLength) {
        const double len = std::sqrt(static_cast<double>(s));
        Set(static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len));
        return true;
    }
    Set(0.0f, 0.0f, 0.0f);
    return false;
}

DPt3D& DPt3D::Normalized(DPt3D* out) const {
    // Works on a copy, so this point changes only when out points to it.
    DPt3D copy(*this);
    copy.Normalize();
    return out->Copy(copy);
}

// Unlike DPt3D_WithLength, this changes the point itself as well as *out, and replaces a vanishing
// vector by +z instead of keeping it.
DPt3D& DPt3D::SetLength(DPt3D* out, float length) {
    const double len = Length();
    if (len >= kMinLength) {
        const double t = length;
        Set(static_cast<float>(t * x / len), static_cast<float>(t * y / len),
            static_cast<float>(t * z / len));
    } else {
        Set(0.0f, 0.0f, 1.0f);
    }
    return out->Copy(*this);
}

void DPt3D_LengthSquared(const DPt3D& v, float* out) {
    *out = SquaredLength(v);
}

DPt3D& DPt3D_WithLength(DPt3D* out, const DPt3D& v, float length) {
    DPt3D copy(v);
    const double len = copy.Length();
    if (len >= kMinLength) {
        const double f = length / len;
        copy.Set(static_cast<float>(copy.x * f), static_cast<float>(copy.y * f),
                 static_cast<float>(copy.z * f));
    }
    return out->Copy(copy);
}

bool DPt3D_EqualsPt3D(const DPt3D& f, const Pt3D& p) {
    return Pt3D_EqualsFloat(p, f);
}
bool DPt3D_DiffersPt3D(const DPt3D& f, const Pt3D& p) {
    return !Pt3D_EqualsFloat(p, f);
}

DPt3D& DPt3D_TriangleNormal(DPt3D* out, const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    // The corner order fixes the sign: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1), and
    // swapping b and c reverses it.
    const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y,
                 uz = static_cast<double>(b.z) - a.z;
    const double vx = static_cast<double>(c.x) - a.x, vy = static_cast<double>(c.y) - a.y,
                 vz = static_cast<double>(c.z) - a.z;
    DPt3D n(static_cast<float>(uy * vz - uz * vy), static_cast<float>(uz * vx - ux * vz),
            static_cast<float>(ux * vy - uy * vx));
    // The cross product's length is twice the triangle's area, so tiny triangles count as
    // degenerate: legs of 0.0001 at a right angle give 1e-8, squared 1e-16, and the normal becomes
    // zero.
    n.Normalize();
    return out->Copy(n);
}

float DPt3D_ProjectOnSegment(const DPt3D& p, const DPt3D& a, const DPt3D& b, DPt3D* out) {
    // Snapping to the ends returns their exact coordinates and parameter, free of rounding. When
    // both ends are near p, a wins.
    if (Near(p, a)) {
        out->Copy(a);
        return 0.0f;
    }
    if (Near(p, b)) {
        out->Copy(b);
        return 1.0f;
    }
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y,
                 dz = static_cast<double>(b.z) - a.z;
    const double q = static_cast<float>(dx * dx + dy * dy + dz * dz);
    float t = 0.0f;
    if (q > kMinSegment) {
        const double dot = (static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy +
                           (static_cast<double>(p.z) - a.z) * dz;
        // The parameter may leave 0 to 1. For a = (0, 0, 0), b = (10, 0, 0) and p = (15, 3, 0),
        // dot is 150, q is 100, t is 1.5 and the foot is (15, 0, 0).
        t = static_cast<float>(static_cast<double>(static_cast<float>(dot)) / q);
    }
    out->Set(static_cast<float>(a.x + t * dx), static_cast<float>(a.y + t * dy),
             static_cast<float>(a.z + t * dz));
    return t;
}

bool DPt3D_Collinear(const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    if (Minus(a, b).Length() < kCollinearTol || Minus(c, b).Length() < kCollinearTol)
        return true;
    DPt3D foot;
    DPt3D_ProjectOnSegment(b, a, c, &foot);
    Pt3D wb(&b);
    Pt3D wf(&foot);
    return Pt3D_Distance(wb, wf) < static_cast<double>(kCollinearTol);
}
