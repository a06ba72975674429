// EllipseClass: the curve entity of type code 13, a full ellipse or an elliptic
// arc in space.
//
// The curve is P(phi) = C + a cos(phi) X + b sin(phi) Y for the eccentric angle phi
// from startAngle to endAngle (degrees, increasing); the whole ellipse when they lie
// more than 359.9999 apart. X and Y are unit axes, a = xRadius along X, b = yRadius
// along Y, and the plane's normal is X x Y. Every angle an ellipse stores is such an
// eccentric angle, also those taken from points (ellipse_EccentricAngle).
//
// The subtype says what the def points are; Update derives the fields from them:
//   1  P0, P1 opposite corners of a rectangle along the axes (the "Diag" tool)
//   2  P0 the centre, P1 the middle of a side of the circumscribed parallelogram
//      (a point of the curve), P2 a corner of it (the "3-Pts" tool)
//   4  P0, P1, P2 three consecutive corners of that parallelogram ("Major")
//   5  P0 the centre, when there is a def point (field constructors, arcs)
//   6  P0 the centre, P1 a corner of the rectangle along the axes ("Center")
// Subtypes 2 and 4 are always the whole ellipse: half the parallelogram's sides are
// conjugate semi-diameters, from which the axes follow directly. The axes of 1 and 6
// stay as their creator set them.
//
// The normalised curve parameter runs linearly over the kernel edge: for an arc
// phi = startAngle + t (endAngle - startAngle); a whole ellipse starts at the end of
// its longer axis (phi = 360 t, or 90 + 360 t when b > a). Evaluation, lengths and
// closest points go to the kernel edge, which Update builds.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/curves/curve.h"

inline constexpr uint8_t ELLIPSE_DIAGONAL = 1;
inline constexpr uint8_t ELLIPSE_THREE_POINTS = 2;
inline constexpr uint8_t ELLIPSE_PARALLELOGRAM = 4;
inline constexpr uint8_t ELLIPSE_FIELDS = 5;
inline constexpr uint8_t ELLIPSE_CENTER_CORNER = 6;

// Radii below this make no kernel ellipse.
inline constexpr double ELLIPSE_MIN_RADIUS = 1e-6;

// An ellipse's own fields, copied whole by CopyDataFrom, SetData, Clone and undo.
struct EllipseData {
    double xRadius = 0.0;
    double yRadius = 0.0;
    double startAngle = 0.0;  // eccentric angles, degrees
    double endAngle = 360.0;
    Pt3D center;
    Pt3D xAxis{1, 0, 0};     // unit
    Pt3D yAxis{0, 1, 0};     // unit
    uint8_t flipNormal = 0;  // reverses the normal the curve-plane query reports

    bool operator==(const EllipseData&) const = default;
};

// The principal axes of the ellipse C + p cos(u) + q sin(u) given by two conjugate
// semi-diameters p and q: xAxis is the axis nearest p (unit, on p's side), yAxis
// the axis a quarter turn on towards q, with their radii. False when p and q are
// parallel or too short (no ellipse).
bool ellipse_AxesFromConjugates(const Pt3D& p, const Pt3D& q, Pt3D* xAxis, Pt3D* yAxis, double* xRadius,
                                double* yRadius);

class EllipseClass : public CurveClass {
  public:
    // Subtype 0, no def points, the active work plane's axes (world X and Y
    // without one), radii 0; not updated.
    EllipseClass();
    // Subtype 5 with the centre as its def point, updated: X along axisVector with
    // its length as xRadius, Y = normal x axisVector, yRadius = xRadius * ratio.
    EllipseClass(const Pt3D& center, const Pt3D& axisVector, const Pt3D& normal, double startAngle,
                 double endAngle, double ratio, uint8_t displayMode);
    // The same with the X radius given apart from the axis direction.
    EllipseClass(const Pt3D& center, const Pt3D& xAxis, const Pt3D& normal, double xRadius, double ratio,
                 double startAngle, double endAngle, uint8_t displayMode);
    ~EllipseClass() override;

    // ---- fields (no setter calls Update) ----
    const EllipseData& Data() const { return data_; }
    double GetXRadius() const { return data_.xRadius; }
    double GetYRadius() const { return data_.yRadius; }
    double GetStartAngle() const { return data_.startAngle; }
    double GetEndAngle() const { return data_.endAngle; }
    Pt3D GetCenter() const { return data_.center; }
    Pt3D GetXAxis() const { return data_.xAxis; }
    Pt3D GetYAxis() const { return data_.yAxis; }
    void SetStartAngle(double a) { data_.startAngle = a; }
    void SetEndAngle(double a) { data_.endAngle = a; }
    void SetXAxis(const Pt3D& v) { data_.xAxis = v; }
    void SetYAxis(const Pt3D& v) { data_.yAxis = v; }
    // xAxis := values[0 .. 2], yAxis := values[3 .. 5]; nothing for null.
    void SetAxes(const double* values);
    // Store the radius and move the def points to match; |r| below 1e-8 is ignored.
    void SetXRadius(double r);
    void SetYRadius(double r);
    // Moves the centre and the def points with it.
    void SetCenter(const Pt3D& q);
    Pt3D GetXAxisEnd() const;
    Pt3D GetEndPoint();
    // Subtype 5 only: the angle of the point on the ellipse (eccentric).
    void SetStartAngleFromPoint(const Pt3D& p);
    void SetEndAngleFromPoint(const Pt3D& p);
    // xAxis x yAxis, not normalised.
    Pt3D GetNormal() const;
    // Each output that is not null gets its field; the normal is normalised. 1.
    int16_t GetGeometry(Pt3D* center, Pt3D* normal, Pt3D* xAxis, double* xRadius, double* yRadius) const;
    uint8_t GetFlipNormal() const { return data_.flipNormal; }
    void SetFlipNormal(uint8_t flag) { data_.flipNormal = flag; }
    void CopyDataFrom(const EllipseClass& other) { data_ = other.data_; }
    void SetData(const EllipseData& block) { data_ = block; }
    // The ends of both axes that lie on the curve (snapping): at most five.
    void GetQuadrantPoints(Pt3D* out, int16_t* count);

    // Whether the curve is the whole ellipse (subtypes 2 and 4 always are).
    bool IsFull() const;
    // The eccentric angle of the curve point nearest p, in [0, 360).
    double EccentricAngleOf(const Pt3D& p) const;
    // The parallelogram of subtypes 2 and 4: its centre and two conjugate
    // semi-diameters (half its sides). False for other subtypes or missing points.
    bool ParallelogramConjugates(Pt3D* center, Pt3D* p, Pt3D* q) const;

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    bool ModelValuesInRange() const override;
    int16_t Undo(int action, int32_t value) override;
    // Display points at equal steps of the eccentric angle, as many as the chord
    // tolerance of the display mode and a turn of at most 0.35 radians between
    // neighbouring segments need, within the display segment count (points at
    // equal arc lengths, when the curve asks for them, come from the kernel).
    void Tessellate(int kind, double a, double b) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    void BreakAt(int flag, double t, const Pt3D* at) override;
    // Ellipses do not move their ends: 0.
    int16_t MoveEndTo(const Pt3D* point, int16_t end) override;
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;
    CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) override;
    int16_t TangentPoints(Pt3D from, Pt3D* out, int16_t* count) override;
    void SplitAt(const Pt3D* points, int count, kelList* out) override;

  protected:
    bool FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) override;

  private:
    // The derived fields of the current def points by subtype; false for
    // degenerate input.
    bool Derive(EllipseData* d) const;
    // SetXRadius (x) or SetYRadius.
    void SetRadius(bool x, double r);
    static bool IsValid(const EllipseData& d);

    EllipseData data_;
};

// The eccentric angle of a point about an ellipse, in [0, 360): atan2(y / b, x / a)
// of the point in the ellipse's axes.
double ellipse_EccentricAngle(const EllipseClass& ellipse, const Pt3D& p);
// A subtype-5 arc of the ellipse from A to B (counterclockwise), updated and appended
// to list; null for points 0.0001 or less apart or when it cannot be made.
EllipseClass* ellipse_MakeArc(const EllipseClass& ellipse, const Pt3D& a, const Pt3D& b, kelList* list);
// Undo's restore of an ellipse's fields: 0 for a null entity or block or an entity
// that is not an ellipse; else the block is copied into it and 1.
int16_t ellipse_RestoreData(EntData* entity, const EllipseData* block);
