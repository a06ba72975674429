// Pt3D: the out-of-line operations of pt3d.h (null checks, lengths,
// distances, nearest point). The saved form lives in point_io.cpp.
#include "modeling/math/pt3d.h"

#include <cmath>

#include "modeling/base/msglog.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/num.h"

namespace {

constexpr const char* kSourceFile = "modeling/math/pt3d";
// Normalize holds the squared length against this value, while SetLength and Pt3D_WithLength hold
// the length itself against it, so changing it moves two different limits.
constexpr double kMinLength = 1e-14;
// Held against a squared length: a direction must be longer than about 3.2e-5 before
// Pt3D_ProjectOnDirection divides by it.
constexpr double kMinProjection = 1e-9;
constexpr double kFloatEqualTol = 0.0001;

}  // namespace

Pt3D::Pt3D(const Pt3D* p) : x(0.0), y(0.0), z(0.0) {
    if (p == nullptr) {
        LOGGER_Error("p", kSourceFile, __LINE__);
        return;
    }
    Copy(*p);
}

Pt3D::Pt3D(const DPt3D* p) : x(0.0), y(0.0), z(0.0) {
    if (p == nullptr) {
        LOGGER_Error("p", kSourceFile, __LINE__);
        return;
    }
    FromFloat(*p);
}

Pt3D& Pt3D::Assign(const Pt3D* p) {
    if (p == nullptr) {
        LOGGER_Error("p", kSourceFile, __LINE__);
        return *this;
    }
    return Copy(*p);
}

Pt3D& Pt3D::FromFloat(const DPt3D& f) {
    return Set(static_cast<double>(f.x), static_cast<double>(f.y), static_cast<double>(f.z));
}

Pt3D& Pt3D::Negated(Pt3D* out) const {
    // All three values are computed before Set stores the first, so out may be the point itself.
    // The same holds for the other functions here that pass their results through out->Set.
    out->Set(-x, -y, -z);
    return *out;
}

double Pt3D::Length() const {
    return NUM_Sqrt(x * x + y * y + z * z);
}

bool Pt3D::Normalize() {
    // The test is on the squared length: anything shorter than 1e-7 fails.
    const double s = x * x + y * y + z * z;
    if (s >= kMinLength) {
        const double len = std::sqrt(s);
        x /= len;
        y /= len;
        z /= len;
        return true;
    }
    Zero();
    return false;
}

Pt3D& Pt3D::Normalized(Pt3D* out) const {
    Pt3D copy(*this);
    // The answer of Normalize is dropped, so a caller recognises a vector too short to normalise
    // by the (0, 0, 0) in *out.
    copy.Normalize();
    return out->Copy(copy);
}

Pt3D& Pt3D::SetLength(Pt3D* out, double length) {
    const double len = Length();
    if (len >= kMinLength) {
        // The old x, y and z are read before Set overwrites them. For (3, 4, 0) and length 10, len
        // is 5 and the point becomes (6, 8, 0).
        Set(length * x / len, length * y / len, length * z / len);
    } else {
        Set(0.0, 0.0, 1.0);
    }
    return out->Copy(*this);
}

Pt3D& Pt3D_Sub(Pt3D* out, const Pt3D& a, const Pt3D& b) {
    return out->Set(a.x - b.x, a.y - b.y, a.z - b.z);
}

Pt3D& Pt3D_CrossOf(Pt3D* out, double a, double b, double c, double d, double e, double f) {
    // With (1, 0, 0) and (0, 1, 0) only e * a is nonzero, which gives (0, 0, 1): the right-handed
    // order, as in operator^.
    return out->Set(b * f - e * c, c * d - f * a, e * a - b * d);
}

double Pt3D_Dot(const Pt3D& p, const Pt3D& v, const Pt3D& o) {
    // A v that is not of unit length scales the result: p = (0, 0, 4), o = (0, 0, 1), v = (0, 0,
    // 2) gives 6 for a distance of 3.
    return (p - o) * v;
}

void Pt3D_Scale(double s, const Pt3D& v, Pt3D* out) {
    out->Set(s * v.x, s * v.y, s * v.z);
}

void Pt3D_AddScaled(double s, const Pt3D& v, const Pt3D& w, Pt3D* out) {
    out->Set(s * v.x + w.x, s * v.y + w.y, s * v.z + w.z);
}

void Pt3D_Combine(double s, const Pt3D& v, double t, const Pt3D& w, Pt3D* out) {
    out->Set(s * v.x + t * w.x, s * v.y + t * w.y, s * v.z + t * w.z);
}

void Pt3D_ScaledProduct(double s, const Pt3D& v, const Pt3D& w, Pt3D* out) {
    out->Set(s * v.x * w.x, s * v.y * w.y, s * v.z * w.z);
}

void Pt3D_Lerp(double t, const Pt3D& a, const Pt3D& b, Pt3D* out) {
    // t is not clamped, so values outside 0 to 1 extrapolate along the line. From x = 2 to x = 6,
    // t = 0.25 gives 3 and t = 1.5 gives 8.
    out->Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

Pt3D& Pt3D_PointAt(Pt3D* out, double t, const Pt3D& a, const Pt3D& b) {
    Pt3D_Lerp(t, a, b, out);
    return *out;
}

void Pt3D_LengthSquared(const Pt3D& v, double* out) {
    *out = v.x * v.x + v.y * v.y + v.z * v.z;
}

Pt3D& Pt3D_WithLength(Pt3D* out, const Pt3D& v, double length) {
    // The copy leaves v as it was and carries it through unscaled when it is too short, where
    // SetLength would substitute (0, 0, 1).
    Pt3D copy(v);
    const double len = copy.Length();
    if (len >= kMinLength)
        copy *= length / len;
    return out->Copy(copy);
}

Pt3D& Pt3D_ScaledToLength(Pt3D* out, double length, const Pt3D& v) {
    return Pt3D_WithLength(out, v, length);
}

double Pt3D_ProjectOnDirection(const Pt3D& v, const Pt3D& d, Pt3D* out) {
    const double q = d * d;
    // t counts in units of d, not in distance. For v = (3, 4, 0) and d = (2, 0, 0), q is 4, t is 6
    // / 4 = 1.5 and *out is (3, 0, 0).
    const double t = q > kMinProjection ? (v * d) / q : 0.0;
    out->Set(t * d.x, t * d.y, t * d.z);
    return t;
}

double Pt3D_Distance(const Pt3D& a, const Pt3D& b) {
    return (a - b).Length();
}

double Pt3D_DistanceOut(const Pt3D& a, const Pt3D& b, double* out) {
    *out = Pt3D_Distance(a, b);
    return *out;
}

double Pt3D_DistanceSquared(const Pt3D& a, const Pt3D& b, double* out) {
    const Pt3D d = a - b;
    *out = d * d;
    return *out;
}

int Pt3D_NearestIndex(const Pt3D& p, const Pt3D* points, int count) {
    // An empty set has no nearest point: reading points[0] would be past the array.
    if (points == nullptr || count <= 0)
        return -1;
    int index = 0;
    double best = Pt3D_Distance(p, points[0]);
    for (int i = 1; i < count; ++i) {
        const double d = Pt3D_Distance(p, points[i]);
        if (d < best) {  // strictly: the first of equally near points wins
            best = d;
            index = i;
        }
    }
    return index;
}

bool Pt3D_NearestOf(const Pt3D& p, const Pt3D* points, int count, Pt3D* out) {
    const int index = Pt3D_NearestIndex(p, points, count);
    if (index < 0)
        return false;
    // The copy comes after the whole search, so out may point into the array itself.
    out->Copy(points[index]);
    return true;
}

bool Pt3D_EqualsFloat(const Pt3D& p, const DPt3D& f) {
    // This is wider than the 1e-6 of operator== to leave room for float rounding: near 100 a float
    // can be off by up to 3.8e-6. A NaN coordinate fails its comparison, so such points count as
    // different.
    return std::fabs(p.x - static_cast<double>(f.x)) < kFloatEqualTol &&
           std::fabs(p.y - static_cast<double>(f.y)) < kFloatEqualTol &&
           std::fabs(p.z - static_cast<double>(f.z)) < kFloatEqualTol;
}

bool Pt3D_DiffersFloat(const Pt3D& p, const DPt3D& f) {
    return !Pt3D_EqualsFloat(p, f);
}
