// Matrix3D: the program's one 4x4 transform, with a small descriptive record
// of what it is (kind, scale factor, angle, two axes, an origin).
//
// Convention: points are row vectors, transformed as (x, y, z, 1) x M; the
// translation is row 3; the product A x B applies A first, then B. The kind
// and the records are descriptive only: no operation reads them to compute
// elements. They travel with the matrix by copy, by the product rule of
// Matrix3D_Multiply, by inversion and in the saved form.
// The builders of rotations between directions, about axes, frame-to-frame
// transforms and mirrors are declared here as members where they fill the
// matrix itself, and in xform_build.h as free functions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

// Kind values.
inline constexpr int16_t MATRIX3D_GENERAL = 0;  // given element by element
inline constexpr int16_t MATRIX3D_TRANSLATION = 1;
inline constexpr int16_t MATRIX3D_ROTATION = 2;
inline constexpr int16_t MATRIX3D_SCALE = 4;
inline constexpr int16_t MATRIX3D_MIRROR = 8;
inline constexpr int16_t MATRIX3D_IDENTITY = 32;  // nothing set yet
inline constexpr int16_t MATRIX3D_COMBINED = 64;

class Matrix3D {
  public:
    // m[r][c], row r, column c.
    double m[4][4];

    // Reset: identity, kind 32, scalar 1, angle 0, zero axes and origin.
    Matrix3D();
    // Kind 0 with a, b, c as the first three columns (m[i][0] = a_i, ...), row 3
    // = (0, 0, 0, 1). With orthonormal a, b, c this carries world coordinates
    // into the frame whose axes they are.
    Matrix3D(const Pt3D& a, const Pt3D& b, const Pt3D& c);
    // Kind 0 with the sixteen elements from four rows of four doubles.
    Matrix3D(const double row0[4], const double row1[4], const double row2[4], const double row3[4]);
    // Kind 2: rotation about principal axis 1 (X), 2 (Y) or 3 (Z) by the angle
    // in degrees; any other code gives the identity. With row vectors these turn
    // points by -angle (clockwise seen from the positive axis).
    Matrix3D(int axisCode, double degrees);
    Matrix3D(const Matrix3D&) = default;
    Matrix3D& operator=(const Matrix3D&) = default;

    void Reset();

    int16_t GetType() const { return kind_; }
    void SetType(int16_t kind) { kind_ = kind; }
    double GetScalar() const { return scalar_; }
    void SetScalar(double s) { scalar_ = s; }
    double GetAngle() const { return angle_; }
    void SetAngle(double degrees) { angle_ = degrees; }
    Pt3D GetXAxis() const { return xAxis_; }
    void SetXAxis(const Pt3D& v) { xAxis_ = v; }
    Pt3D GetYAxis() const { return yAxis_; }
    void SetYAxis(const Pt3D& v) { yAxis_ = v; }
    Pt3D GetOriginPoint() const { return origin_; }
    void SetOriginPoint(const Pt3D& p) { origin_ = p; }

    // Element operations: each changes the matrix itself and returns a copy.
    // Identity elements and kind 32; the records stay.
    Matrix3D SetIdentity();
    // Adds to the translation row: the move happens after the existing transform.
    Matrix3D Translate(double x, double y, double z);
    // Scales columns 0, 1, 2 of all four rows (about the world origin, after the
    // existing transform); scalar record = sx. The kind stays.
    Matrix3D Scale(double sx, double sy, double sz);
    Matrix3D ScaleUniform(double s);
    Matrix3D Transpose();

    // Element setters of the rotation builders: each writes four elements,
    // leaves the rest and returns a copy. With a = cos t and b = sin t they are
    // the rotations by +t about X, Y and Z, and the inverses about X and Y.
    Matrix3D SetRotationX(double a, double b);
    Matrix3D SetRotationY(double a, double b);
    Matrix3D SetRotationZ(double a, double b);
    Matrix3D SetInverseRotationX(double a, double b);
    Matrix3D SetInverseRotationY(double a, double b);

    // Resets the matrix to the rotation (kind 2) carrying direction `from` onto
    // direction `to`. Opposite directions give the half turn about an axis
    // perpendicular to `from`: the X axis of Pt3D_MakeFrameAxes(from), that is
    // the horizontal (0, 0, 1) x from, or world X when `from` is vertical; the
    // axis is recorded as the X axis with angle 180. Equal directions, or a zero
    // direction (no rotation is defined), give the identity. Returns a copy.
    Matrix3D RotationBetween(Pt3D from, Pt3D to);
    // *out = the rotation by -angle about the line through point along axis
    // (clockwise seen from the axis tip), kind 2 with default records. The
    // matrix it is called on takes no part.
    static void AxisRotation(Matrix3D* out, const Pt3D& point, const Pt3D& axis, double degrees);

    // Element-wise sum and difference: new matrices of kind 32.
    Matrix3D operator+(const Matrix3D& b) const;
    Matrix3D operator-(const Matrix3D& b) const;
    Matrix3D& operator+=(const Matrix3D& b);
    Matrix3D& operator-=(const Matrix3D& b);

    // The 4x4 determinant (cofactor expansion along row 0).
    double Determinant() const;
    // Writes the inverse into the sixteen elements of *out and answers true;
    // a determinant of exactly 0 answers false and leaves *out untouched. The
    // records of *out are not touched.
    bool InvertInto(Matrix3D* out) const;
    // Inverts in place (Gauss-Jordan, partial pivoting) and returns a copy; *ok
    // is 1 on success. The result keeps the kind, negates the origin record and
    // resets scalar, angle and axes. A singular matrix sets *ok to 0 and leaves
    // the matrix exactly as it was (the copy returned is the unchanged matrix).
    Matrix3D Invert(int* ok);

    // Saved form on the typed field stream: four row records "row 1" .. "row 4"
    // of four doubles, a record "type, scalar, angle" (the kind with bit 0x8000
    // set, as a Short, then two doubles), then the point records "XAxis",
    // "YAxis" and "Origin". A kind read without bit 0x8000 comes from before the
    // point records existed: the axes and origin are then not read and keep
    // their values. The record forms wrap all that in one more labelled record.
    // Each answers false for a null stream, and false when the stream is in its
    // error state afterwards; a failed read leaves the matrix untouched.
    bool Write(FILE* file, signed char mode) const;
    bool Read(FILE* file, signed char mode);
    bool WriteRecord(FILE* file, signed char mode, const char* label) const;
    bool ReadRecord(FILE* file, signed char mode);

  private:
    friend Matrix3D Matrix3D_Multiply(const Matrix3D& a, const Matrix3D& b);
    void CopyRecords(const Matrix3D& from);

    int16_t kind_;
    double scalar_;
    double angle_;
    Pt3D xAxis_;
    Pt3D yAxis_;
    Pt3D origin_;
};

static_assert(std::is_trivially_copyable_v<Matrix3D>, "Matrix3D is a plain value");

// P = A x B (apply A, then B). P takes B's kind and records, except when B's
// kind is 32 or 1 and A's kind is 0, 2, 4 or 8: then A's. So appending a pure
// translation or an identity keeps the description of a rotation, scale or mirror.
Matrix3D Matrix3D_Multiply(const Matrix3D& a, const Matrix3D& b);
// Inverts a copy of src with Matrix3D::Invert and, on success, stores it (all
// fields) in *dst; answers the success flag (0 leaves *dst untouched).
int Matrix3D_Inverse(const Matrix3D& src, Matrix3D* dst);

// Solves n <= 8 equations sum_j a[i][j] x[j] + a[i][n] = 0; rows holds n
// pointers to rows of n + 1 doubles and is changed in place. 1 when solved; 0
// for n > 8, a row whose coefficients are all below 1e-10, or a pivot below 1e-10.
int NUM_SolveLinear(int n, double** rows, double* x);

// Point transforms with the row-vector convention (column 3 ignored). The
// output may be the input point. Float forms compute in double.
Pt3D& Matrix3D_TransformPoint(Pt3D* out, const Pt3D& p, const Matrix3D& M);
Pt3D& Matrix3D_TransformPoint2(Pt3D* out, const Matrix3D& M, const Pt3D& p);
DPt3D& DPt3D_TransformPoint(DPt3D* out, const Matrix3D& M, const DPt3D& p);
DPt3D& DPt3D_TransformPoint2(DPt3D* out, const DPt3D& p, const Matrix3D& M);
// With the homogeneous w = column 3: divides by w unless w is exactly 1 or
// |w| < 1e-7.
Pt3D& Matrix3D_TransformPointH(Pt3D* out, const Pt3D& p, const Matrix3D& M);
// In-place array forms; a null array does nothing. TransformArray answers the
// count (0 for a null array).
int Pt3D_TransformArray(int count, Pt3D* points, const Matrix3D& M);
void Pt3D_TransformArrayH(int count, Pt3D* points, const Matrix3D& M);
void DPt3D_TransformArray(int count, DPt3D* points, const Matrix3D& M);
// Directions through the upper-left 3x3 part only, then normalised (a vector
// too short to normalise becomes zero, as Normalize gives it).
void Pt3D_TransformDirections(int count, Pt3D* vectors, const Matrix3D& M);
void DPt3D_TransformDirections(int count, DPt3D* vectors, const Matrix3D& M);
