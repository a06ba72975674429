// DPt3D: the single-precision 3D point and vector (three floats).
//
// Used where memory matters more than precision: display points, facet and
// mesh vertices, light and material frames. Exactly three floats, so arrays
// are contiguous x, y, z triples and the saved form is three floats. Unlike
// Pt3D, the default constructor leaves the coordinates unset.
// Lengths and dot products are formed in double from the float coordinates and
// rounded to float where stored; tolerances are compared after that rounding.
#pragma once

#include <cstdio>
#include <type_traits>

struct Pt3D;

struct DPt3D {
    float x;
    float y;
    float z;

    // Leaves the coordinates unset; callers set the value before use.
    DPt3D() = default;
    DPt3D(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    DPt3D(const DPt3D&) = default;
    DPt3D& operator=(const DPt3D&) = default;
    // Copies *p; a null p is reported and leaves (0, 0, 0).
    explicit DPt3D(const DPt3D* p);

    DPt3D& Set(float ax, float ay, float az) {
        x = ax;
        y = ay;
        z = az;
        return *this;
    }
    DPt3D& Copy(const DPt3D& p) {
        x = p.x;
        y = p.y;
        z = p.z;
        return *this;
    }
    // Copies *p; a null p is reported and leaves the point unchanged.
    DPt3D& Assign(const DPt3D* p);
    // Narrows each double to the nearest float.
    DPt3D& FromPt3D(const Pt3D& p);

    DPt3D& Negate() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    DPt3D& Negated(DPt3D* out) const;

    // The length, 0 when the squared length is below 1e-14.
    float Length() const;
    // Unit length and true; a squared length below 1e-14 gives (0, 0, 0) and false.
    bool Normalize();
    DPt3D& Normalized(DPt3D* out) const;
    // Rescales the point itself to the length (below 1e-14 it becomes (0, 0, 1)),
    // then copies it to *out; returns *out.
    DPt3D& SetLength(DPt3D* out, float length);

    // Saved form: x, y, z as floats; the record forms add record marks under a
    // label (not compared on reading). False without touching anything for a
    // null stream, and false when the stream is in its error state afterwards.
    bool Write(FILE* stream, signed char mode) const;
    bool WriteRecord(FILE* stream, signed char mode, const char* label) const;
    bool Read(FILE* stream, signed char mode);
    bool ReadRecord(FILE* stream, signed char mode);
};

static_assert(sizeof(DPt3D) == 3 * sizeof(float), "DPt3D must be exactly three floats");
static_assert(std::is_trivially_copyable_v<DPt3D>, "DPt3D arrays are copied as bytes");
static_assert(std::is_standard_layout_v<DPt3D>);

// *out = x^2 + y^2 + z^2 (formed in double, rounded to float).
void DPt3D_LengthSquared(const DPt3D& v, float* out);
// *out = v scaled to the length, or v unchanged when its length is below 1e-14.
DPt3D& DPt3D_WithLength(DPt3D* out, const DPt3D& v, float length);

// Each coordinate differs by less than 0.0001 (Pt3D_EqualsFloat).
bool DPt3D_EqualsPt3D(const DPt3D& f, const Pt3D& p);
bool DPt3D_DiffersPt3D(const DPt3D& f, const Pt3D& p);

// *out = the normalised (b - a) x (c - a); (0, 0, 0) for a degenerate triangle.
DPt3D& DPt3D_TriangleNormal(DPt3D* out, const DPt3D& a, const DPt3D& b, const DPt3D& c);
// Parameter t of the foot of p on the line through a and b (not clamped), the
// foot to *out. p within 0.0001 of a (every coordinate) gives exactly 0 and a;
// within 0.0001 of b, exactly 1 and b; a segment whose squared length is at
// most 1e-8 gives 0 and a.
float DPt3D_ProjectOnSegment(const DPt3D& p, const DPt3D& a, const DPt3D& b, DPt3D* out);
// Whether b lies within 1e-6 of the line through a and c; a repeated point
// (b within 1e-6 of a or of c) makes any three points collinear.
bool DPt3D_Collinear(const DPt3D& a, const DPt3D& b, const DPt3D& c);
