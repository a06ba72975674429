// SplineClass: the curve entity of type code 12, a smooth curve through an
// ordered list of points where every point carries a slope (a tangent handle).
//
// Def points: a spline of n points holds 2n of them, P0 .. Pn-1 and then the
// handle points H0 .. Hn-1. Hi is the end of point i's outgoing handle (an
// absolute position). Each point also has a slope record: its kind (fixed: Hi is
// used as stored; automatic: Hi is recomputed from the neighbours by every update
// of a subtype-3 spline) and the length of its incoming handle, which runs the
// other way along the same line: Ii = Pi - unit(Hi - Pi, magnitude_i).
//
// Between Ps and Ps+1 the curve is the cubic Bezier Ps, Hs, Is+1, Ps+1. The
// normalised parameter is shared evenly by the segments: segment s covers
// [s / (n - 1), (s + 1) / (n - 1)] whatever its length. The kernel edge is the
// chain of these segments as one cubic B-spline with knots 0 .. n - 1, so its
// normalised parameter is the spline's own.
//
// Splines made by the program get subtype 3; subtype 5 marks splines whose fixed
// handles follow their points when the points are stretched.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"

inline constexpr uint8_t SPLINE_SUBTYPE = 3;
inline constexpr uint8_t SPLINE_SUBTYPE_HANDLES = 5;

inline constexpr uint8_t SPLINE_SLOPE_FIXED = 1;
inline constexpr uint8_t SPLINE_SLOPE_AUTO = 2;

// One point's slope record.
struct SplineSlope {
    uint8_t kind = SPLINE_SLOPE_AUTO;
    double magnitude = 1.0;  // the length of the incoming handle

    bool operator==(const SplineSlope&) const = default;
};

// unit(v, L): v scaled to length L; a vector shorter than 1e-14 stays as it is.
Pt3D spline_Unit(const Pt3D& v, double length);
// The incoming handle of a point: point - unit(handle - point, magnitude).
Pt3D spline_IncomingHandle(const Pt3D& point, const Pt3D& handle, double magnitude);
// The tangent of the circle through A, B and C at A (kind 1), B (kind 2) or C
// (kind 3), in the direction of travel A, B, C and as long as the circle's
// radius; B - A for collinear or coincident points; (0, 0, 0) for other kinds.
Pt3D spline_ThreePointTangent(int kind, const Pt3D& a, const Pt3D& b, const Pt3D& c);
// de Casteljau's split of the Bezier control[0 .. 3] at u: out = Q01, Q012, Q123,
// Q23 (the split point itself lies between Q012 and Q123).
void spline_SplitSegment(double u, const Pt3D control[4], Pt3D out[4]);
// The point and the derivative (by the local parameter u) of a cubic Bezier.
Pt3D spline_BezierPoint(const Pt3D control[4], double u);
Pt3D spline_BezierDerivative(const Pt3D control[4], double u);

// A piece of a spline cut at a parameter: its points, handles and records, the
// records all fixed.
struct SplinePiece {
    std::vector<Pt3D> points;
    std::vector<Pt3D> handles;
    std::vector<SplineSlope> slopes;
};

class SplineClass : public CurveClass {
  public:
    // An empty spline (for readers and conversions): no points, no records.
    SplineClass();
    // A subtype-3 spline through the points, every slope automatic, updated.
    SplineClass(const Pt3D* points, int32_t count);
    ~SplineClass() override;

    // ---- points, handles and slope records ----
    int32_t PointCount() const { return AllocatedPts() / 2; }
    const std::vector<SplineSlope>& Slopes() const { return slopes_; }
    // Makes the def points 2 count long with the points in the first half (the
    // handles are left to the update or the caller) and the records from
    // `slopes`, or all automatic with magnitude 1 without them. Nothing for a
    // count below 1 or without points.
    void SetPoints(int32_t count, const Pt3D* points, const SplineSlope* slopes);
    // The points with Hi = Pi + slopeVectors[i] rescaled from the chords (25/64
    // of the shorter neighbouring chord), every slope fixed.
    void SetPointsWithSlopes(int32_t count, const Pt3D* points, const Pt3D* slopeVectors);
    // Mode 1 recomputes the automatic handles; mode 2 copies n records from
    // `slopes`; other modes (and a spline without records) do nothing.
    void UpdateSlopes(int mode, const SplineSlope* slopes);
    void SetAllSlopesAuto();
    // Hi (def point n + i); (0, 0, 0) out of range.
    Pt3D GetHandle(int32_t i) const;
    // The incoming handle of point i.
    Pt3D IncomingHandle(int32_t i) const;
    // The unit normal (H0 - P0) x (P1 - P0) and 1; the active work plane's normal
    // and 0 when that is shorter than 0.0001.
    int16_t PlaneNormal(Pt3D* normal) const;

    // ---- geometry ----
    // The four control points of segment s (0 .. n - 2); false out of range.
    bool SegmentControls(int32_t s, Pt3D out[4]) const;
    // The point and derivative (by the normalised parameter) at t from the
    // Bezier segments; false for a spline of fewer than two points.
    bool PointAt(double t, Pt3D* point, Pt3D* derivative) const;
    // The control points of the whole chain: P0, H0, I1, P1, H1, ..., Pn-1.
    bool BezierChain(std::vector<Pt3D>* poles) const;
    // The segment holding t and the exact local parameter there (no snapping).
    void ExactSegment(double t, double* u, int32_t* segment) const;
    // The parts before and after t: the cut segment is split exactly, so each
    // part keeps the shape of its stretch of the curve. False when the part
    // would have fewer than two points.
    bool StartPart(double t, SplinePiece* out) const;
    bool EndPart(double t, SplinePiece* out) const;
    // Takes the piece's points, handles and records (subtype 3).
    void TakePiece(const SplinePiece& piece);

    // ---- editing ----
    // Inserts a point on the curve at the place nearest to `point` (nothing
    // when that is a segment end); the shape stays as it was.
    void InsertPointNear(const Pt3D& point);
    // Removes the first point equal to (x, y, z) within 1e-6 in each coordinate,
    // with its handle and record, and updates; two-point splines stay.
    void RemovePoint(double x, double y, double z);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    void BreakAt(int flag, double t, const Pt3D* at) override;
    int16_t MoveEndTo(const Pt3D* point, int16_t end) override;
    void ParamToSegment(double t, double* localT, int16_t* segment) override;
    CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) override;

    // Undo's restore of the slope records: 0 for a null entity or block, or an
    // entity that is not a spline; else the spline takes its own copy of them.
    static int16_t RestoreSlopes(EntData* entity, const SplineSlope* records, int32_t count);

  protected:
    // The kernel edge is a B-spline: its Bezier pieces are flattened.
    void FacetEdge(double tolerance) override;

  private:
    // The point of segment s at u, and the segment split there (spline_SplitSegment).
    Pt3D CutSegment(int32_t s, double u, Pt3D split[4]) const;
    // Appends points from .. to - 1 with their own handles and records.
    void KeepPoints(int32_t from, int32_t to, SplinePiece* out) const;
    // How StartPart and EndPart begin: false when the spline makes no parts
    // (fewer than two points, or records missing); else *out is emptied and
    // *segment and *u are ExactSegment's at t.
    bool BeginPart(double t, SplinePiece* out, double* u, int32_t* segment) const;
    // Directions of the automatic slopes into the handle slots.
    void AutoSlopeDirections();
    // Whether every point and handle lies in one plane (the curve then does: a
    // Bezier segment lies in the plane of its control points).
    bool IsPlanar(Pt3D* normal) const;

    std::vector<SplineSlope> slopes_;
};
