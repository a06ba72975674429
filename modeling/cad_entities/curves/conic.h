// ConicClass: the curve entity of type code 11, a conic arc (a piece of an ellipse,
// parabola or hyperbola) from P0 to P1.
//
// The curve is the rational quadratic Bezier with the control points P0, A, P1 (A
// the slope control point where the end tangents meet) and the weights 1, w, 1,
// w = (rho - 0.5) / (1 - rho): rho 0.75 is a parabola, below it an ellipse arc,
// above it a hyperbola arc. The shoulder S = M + (2 rho - 1)(A - M), M the chord's
// middle, is the curve's point on the line from M to A. The normalised parameter t
// is the Bezier parameter.
//
// The subtype says what the def points are; Update derives the rest:
//   1  P0, P1; the start tangent runs along xAxis, the end tangent square to it
//      ("Conic-2:Pts"): A from the two tangents, S from rho
//   2  P0, P1, P2 = A ("Conic-3:Pts"): S from rho
//   3  P0, P1, P2 = A, P3 = S ("Conic-4:Pts"): rho from S
// Evaluation, lengths and closest points go to the kernel edge, which Update builds.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/curves/curve.h"

inline constexpr uint8_t CONIC_TWO_POINTS = 1;
inline constexpr uint8_t CONIC_THREE_POINTS = 2;
inline constexpr uint8_t CONIC_FOUR_POINTS = 3;

// A conic's own fields, copied whole by CopyDataFrom, SetData, Clone and undo.
struct ConicData {
    double rho = 0.0;
    Pt3D slopeControl;    // A
    Pt3D shoulder;        // S
    Pt3D xAxis{1, 0, 0};  // the start direction of subtype 1

    bool operator==(const ConicData&) const = default;
};

// With clamp set, rho <= 0.5 becomes 0.501 and rho >= 1 becomes 0.999. 1 when
// 0.5 <= rho <= 1 (after clamping), else 0.
int16_t conic_CheckRho(double* rho, bool clamp);
// The shoulder of a conic: W + rho (A - W) with W = P0 + P1 - A.
Pt3D conic_ShoulderPoint(double rho, const Pt3D& p0, const Pt3D& p1, const Pt3D& a);
// The middle weight of the rational Bezier form of a shape value: the kernel's
// shape value k = 2 rho - 1, kept within (0, 1) (k <= 0 becomes 0.001, k at or
// above 0.99999999 becomes 0.999), then w = k / (1 - k).
double conic_WeightOfRho(double rho);

class ConicClass : public CurveClass {
  public:
    // Subtype 0, rho 0, the active work plane's X axis (world X without one).
    ConicClass();
    ~ConicClass() override;

    // ---- fields (no setter calls Update) ----
    const ConicData& Data() const { return data_; }
    double GetRho() const { return data_.rho; }
    void SetRhoValue(double rho) { data_.rho = rho; }
    Pt3D GetSlopeControl() const { return data_.slopeControl; }
    void SetSlopeControl(const Pt3D& p) { data_.slopeControl = p; }
    Pt3D GetShoulder() const { return data_.shoulder; }
    void SetShoulder(const Pt3D& p) { data_.shoulder = p; }
    Pt3D GetXAxis() const { return data_.xAxis; }
    void SetXAxis(const Pt3D& v) { data_.xAxis = v; }
    void CopyDataFrom(const ConicClass& other) { data_ = other.data_; }
    void SetData(const ConicData& block) { data_ = block; }
    // The checked setter: a clamped valid value goes to rho (subtypes 1 and 2) or
    // moves the shoulder point P3 (subtype 3). Answers conic_CheckRho's result.
    int16_t SetRho(double rho);
    Pt3D ShoulderFromRho(double rho) const;
    // The rho that makes the curve pass through the shoulder: from the shoulder's
    // weights in the triangle P0, A, P1; 1.0 when they cannot be formed.
    double RhoFromShoulder() const;

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    bool ModelValuesInRange() const override;
    int16_t Undo(int action, int32_t value) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    // Two new conics of the model list, split exactly at t: P0 to P(t) and P(t) to P1.
    void BreakAt(int flag, double t, const Pt3D* at) override;
    // Cuts the conic at the foot of the point, in place and exactly: the start
    // (end 1) or the end moves there. 0 when the foot lies at an end.
    int16_t MoveEndTo(const Pt3D* point, int16_t end) override;
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;
    CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) override;

    // The two exact pieces of the curve split at t: for each, its start, end,
    // slope control point and rho. False when t is not strictly inside or the conic
    // has no definition.
    struct Piece {
        Pt3D start, end, slopeControl;
        double rho = 0.75;
    };
    bool SplitExactly(double t, Piece* first, Piece* second) const;

  private:
    // The derived fields of the current def points by subtype; false for
    // degenerate input.
    bool Derive(ConicData* d) const;

    ConicData data_;
};

// A subtype-3 conic from P0, P1, A and S (updated whatever the update gives);
// null only when it cannot be allocated.
ConicClass* conic_MakeFrom4Points(const Pt3D points[4]);
// A subtype-2 conic from P0, P1, A with rho; null when it cannot be updated.
ConicClass* conic_MakeFrom3Points(const Pt3D points[3], double rho);
// The conic a curve traces, when it traces one: its ends, its shoulder (its
// point farthest from the chord) and the slope control point on the line
// from the chord's middle through the shoulder that fits the curve best.
// True with *out a new subtype-3 conic (the caller's, in no list) when that
// conic stays within `tolerance` of the curve at 50 of its parameters; false,
// *out null, otherwise (also for a straight or closed curve).
bool conic_FromCurve(CurveClass& curve, double tolerance, ConicClass** out);
// Undo's restore of a conic's fields: 0 for a null entity or block or an entity
// that is not a conic; else the block is copied into it and 1.
int16_t conic_RestoreData(EntData* entity, const ConicData* block);
