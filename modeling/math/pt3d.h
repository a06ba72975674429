// Pt3D: the double-precision 3D point and vector of the whole system.
//
// Exactly three doubles x, y, z with no base class and no virtual functions, so
// arrays of Pt3D are contiguous x, y, z triples that file records and shared
// point buffers may rely on. The same type is a position or a direction; the
// operation says which. Tolerances are absolute:
//   - two points are equal when every coordinate differs by less than 1e-6;
//   - a vector whose squared length is below 1e-14 cannot be normalised;
//   - a length below 1e-14 is not rescaled (and reads as 0).
// Operations write results through caller-supplied outputs; they allocate
// nothing, never throw and never log, except the null-pointer checks of the
// pointer constructors and Assign, which report through LOGGER_Error and go on.
#pragma once

#include <cstdio>
#include <type_traits>

struct DPt3D;

struct Pt3D {
    double x;
    double y;
    double z;

    // (0, 0, 0).
    Pt3D() : x(0.0), y(0.0), z(0.0) {}
    Pt3D(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    Pt3D(const Pt3D&) = default;
    Pt3D& operator=(const Pt3D&) = default;
    // Copies *p; a null p is reported and leaves (0, 0, 0).
    explicit Pt3D(const Pt3D* p);
    // Widens *p; a null p is reported and leaves (0, 0, 0).
    explicit Pt3D(const DPt3D* p);

    Pt3D& Zero() {
        x = y = z = 0.0;
        return *this;
    }
    Pt3D& Set(double ax, double ay, double az) {
        x = ax;
        y = ay;
        z = az;
        return *this;
    }
    Pt3D& Copy(const Pt3D& p) {
        x = p.x;
        y = p.y;
        z = p.z;
        return *this;
    }
    // Copies *p; a null p is reported and leaves the point unchanged.
    Pt3D& Assign(const Pt3D* p);
    // Widens the three floats.
    Pt3D& FromFloat(const DPt3D& f);

    Pt3D& Negate() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    // *out = -point; the point is unchanged. Returns *out.
    Pt3D& Negated(Pt3D* out) const;

    // NUM_Sqrt of the squared length: 0 when the squared length is below 1e-14.
    double Length() const;
    // Makes the vector unit length and answers true; a squared length below
    // 1e-14 sets (0, 0, 0) and answers false.
    bool Normalize();
    // *out = normalised copy by the same rule; returns *out.
    Pt3D& Normalized(Pt3D* out) const;
    // Rescales the point itself to the given length (a negative length reverses
    // it); a length below 1e-14 makes it (0, 0, 1) instead. Then copies it to
    // *out and returns *out.
    Pt3D& SetLength(Pt3D* out, double length);

    // Saved form on the typed field stream: x, y, z as doubles. The record forms
    // frame them with record marks under a label (not compared on reading).
    // Each answers false without touching anything when stream is null, and
    // false when the stream is in its error state after the operation.
    bool Write(FILE* stream, signed char mode) const;
    bool WriteRecord(FILE* stream, signed char mode, const char* label) const;
    bool Read(FILE* stream, signed char mode);
    bool ReadRecord(FILE* stream, signed char mode);

    Pt3D& operator+=(const Pt3D& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Pt3D& operator-=(const Pt3D& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Pt3D& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

static_assert(sizeof(Pt3D) == 3 * sizeof(double), "Pt3D must be exactly three doubles");
static_assert(std::is_trivially_copyable_v<Pt3D>, "Pt3D arrays are copied as bytes");
static_assert(std::is_standard_layout_v<Pt3D>);

// Inline arithmetic, component by component in x, y, z order.
inline Pt3D operator+(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Pt3D operator-(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Pt3D operator-(const Pt3D& a) {
    return Pt3D(-a.x, -a.y, -a.z);
}
inline Pt3D operator*(const Pt3D& a, double s) {
    return Pt3D(a.x * s, a.y * s, a.z * s);
}
inline Pt3D operator*(double s, const Pt3D& a) {
    return Pt3D(a.x * s, a.y * s, a.z * s);
}
// Dot product.
inline double operator*(const Pt3D& a, const Pt3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross product a x b.
inline Pt3D operator^(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// In place: *a = *a x b. Returns *a.
inline Pt3D& Pt3D_Cross(Pt3D* a, const Pt3D& b) {
    *a = *a ^ b;
    return *a;
}

// Tolerant equality: every coordinate differs by strictly less than 1e-6.
inline bool operator==(const Pt3D& a, const Pt3D& b) {
    auto close = [](double u, double v) { return (u - v < 1e-6) && (v - u < 1e-6); };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}
inline bool operator!=(const Pt3D& a, const Pt3D& b) {
    return !(a == b);
}

// *out = a - b; returns *out.
Pt3D& Pt3D_Sub(Pt3D* out, const Pt3D& a, const Pt3D& b);
// *out = (a, b, c) x (d, e, f); returns *out.
Pt3D& Pt3D_CrossOf(Pt3D* out, double a, double b, double c, double d, double e, double f);
// (p - o) . v: the signed distance of p from the plane through o with unit normal v.
double Pt3D_Dot(const Pt3D& p, const Pt3D& v, const Pt3D& o);
// *out = s * v.
void Pt3D_Scale(double s, const Pt3D& v, Pt3D* out);
// *out = s * v + w.
void Pt3D_AddScaled(double s, const Pt3D& v, const Pt3D& w, Pt3D* out);
// *out = s * v + t * w.
void Pt3D_Combine(double s, const Pt3D& v, double t, const Pt3D& w, Pt3D* out);
// *out = (s * v.x * w.x, s * v.y * w.y, s * v.z * w.z).
void Pt3D_ScaledProduct(double s, const Pt3D& v, const Pt3D& w, Pt3D* out);
// *out = a + (b - a) * t.
void Pt3D_Lerp(double t, const Pt3D& a, const Pt3D& b, Pt3D* out);
// The same value as Pt3D_Lerp; returns *out.
Pt3D& Pt3D_PointAt(Pt3D* out, double t, const Pt3D& a, const Pt3D& b);

// The unit vector along v by Normalize's rule: (0, 0, 0) for a vector too
// short to have a direction.
inline Pt3D Pt3D_Unit(const Pt3D& v) {
    Pt3D u;
    v.Normalized(&u);
    return u;
}

// *out = x^2 + y^2 + z^2.
void Pt3D_LengthSquared(const Pt3D& v, double* out);
// *out = v rescaled to length L (negative L reverses it), or v unchanged when
// its length is below 1e-14 (no substitute direction). Returns *out.
Pt3D& Pt3D_WithLength(Pt3D* out, const Pt3D& v, double length);
// Pt3D_WithLength with the arguments in this order.
Pt3D& Pt3D_ScaledToLength(Pt3D* out, double length, const Pt3D& v);
// t = (v . d) / |d|^2 (0 when |d|^2 <= 1e-9); *out = t * d; returns t.
double Pt3D_ProjectOnDirection(const Pt3D& v, const Pt3D& d, Pt3D* out);

// |a - b| through NUM_Sqrt: 0 below a squared distance of 1e-14.
double Pt3D_Distance(const Pt3D& a, const Pt3D& b);
// Writes |a - b| to *out and returns it.
double Pt3D_DistanceOut(const Pt3D& a, const Pt3D& b, double* out);
// Writes |a - b|^2 to *out and returns it.
double Pt3D_DistanceSquared(const Pt3D& a, const Pt3D& b, double* out);
// Copies to *out the point of points[0 .. count-1] nearest to p; the first of
// equally near points wins. Answers false and leaves *out untouched when there
// are no points (count <= 0 or a null array).
bool Pt3D_NearestOf(const Pt3D& p, const Pt3D* points, int count, Pt3D* out);
// The index of the point of points[0 .. count-1] nearest to p, the first of
// equally near points; -1 when there are none (count <= 0 or a null array).
int Pt3D_NearestIndex(const Pt3D& p, const Pt3D* points, int count);

// Every coordinate of p minus the widened coordinate of f is below 0.0001 in magnitude.
bool Pt3D_EqualsFloat(const Pt3D& p, const DPt3D& f);
bool Pt3D_DiffersFloat(const Pt3D& p, const DPt3D& f);
