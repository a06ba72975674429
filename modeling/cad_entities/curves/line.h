// LineClass: the straight curve entity, type code 9, in four kinds told apart by
// the subtype:
//   1  a line or polyline: consecutive points bound the segments (the default);
//   2  separate segments: points 2k and 2k + 1 bound segment k, the gaps between
//      pairs are not part of the line;
//   3  a construction line of two points, drawn as a dashed guide line;
//   7  a two-point line that keeps its midpoint as a third point, recomputed by
//      every Update; it counts as two points for everything else.
//
// Lines answer every curve query from their definition points; they have no
// display points and reach the kernel only when another subsystem asks for their
// edge. A line is stored entirely by the entity header (points, pen, name and the
// "CURVE" record).
//
// Queries on long polylines read a segment index built from the points on first
// use and rebuilt whenever the points change (EntData::PointsVersion): a pointer
// taken with AccessPts is good for one change, so take it again after a query.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"

class LineSegmentIndex;

inline constexpr uint8_t LINE_PLAIN = 1;
inline constexpr uint8_t LINE_SEGMENTS = 2;
inline constexpr uint8_t LINE_CONSTRUCTION = 3;
inline constexpr uint8_t LINE_MIDPOINT = 7;

// The undo command name of line_DeleteConstructionLines.
inline constexpr int LINE_TEXT_DELETE_CONSTRUCTION = 317;
// Line pieces shorter than this are not made.
inline constexpr double LINE_MIN_SEGMENT = 1e-4;

class LineClass : public CurveClass {
  public:
    LineClass();
    LineClass(const Pt3D* a, const Pt3D* b);
    LineClass(const Pt3D* points, int count);
    ~LineClass() override;

    // ---- EntData operations ----
    int32_t NumDefPts() const override;
    int16_t Undo(int action, int32_t value) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    using CurveClass::Reverse;
    int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) override;
    void BreakAt(int flag, double t, const Pt3D* at) override;
    double Length(double t0, double t1) override;
    CurveClass* Offset(int16_t mode, double distance, const Pt3D* normal, const Pt3D* side) override;
    int16_t MoveEndTo(const Pt3D* point, int16_t end) override;
    CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) override;
    void SplitAt(const Pt3D* points, int count, kelList* out) override;

    // ---- lines ----
    // Subtype 1: all segments; 2: the pairs; any other: point 0 to point 1.
    double TotalLength() const;
    // The direction from point 0 to point 1 in the active work plane, degrees.
    double GetAngle() const;
    // Turns the line to an angle in the work plane, keeping its length; a
    // subtype-7 line turns about its midpoint. Does not call Update.
    void SetAngle(double angle);
    // Keeps the direction; subtype 7 keeps the midpoint, others point 0. Does not
    // call Update.
    void SetLength(double length);
    // Subtype 3, magenta, on the "Construction" layer when that is visible.
    void MakeConstruction();
    // Drops every point that repeats the point kept before it, then Update.
    void RemoveDuplicatePoints();

    // The closest-point rule of lines (CurveClass::ClosestPoint uses it): mode 0
    // clamps. Outputs must not be null.
    bool ClosestPointRule(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) const;

    // The segment index of the current points (built on demand).
    const LineSegmentIndex& Segments() const;

  private:
    // The midpoint a subtype-7 line keeps (the middle of its ends when it has none).
    Pt3D KeptMidpoint() const;

    mutable std::unique_ptr<LineSegmentIndex> segments_;
};

// A line appended to the model list (when there is one), given the points and
// updated; null when it cannot be made.
LineClass* line_New(const Pt3D* points, int16_t count);
// A new subtype-1 line on the two points, updated and appended to out, when they
// are farther apart than LINE_MIN_SEGMENT; otherwise nothing and false.
bool line_AddSegment(const Pt3D pair[2], kelList* out);
// Splits a polyline at a point on it into two new lines appended to out.
void line_SplitPolyline(const Pt3D* at, const Pt3D* points, int count, kelList* out);
// The points of a polyline (or, with pairsOnly, of separate segments) moved by a
// distance square to each segment in the plane of `normal`.
std::vector<Pt3D> line_OffsetPoints(const Pt3D* points, int count, const Pt3D& normal, double distance,
                                    bool pairsOnly);
// Deletes every visible construction line of the model list as one undoable command.
void line_DeleteConstructionLines();
