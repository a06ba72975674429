// CircleClass: the curve entity of type code 10, a full circle or a circular arc
// in space.
//
// A circle is both parametric and analytic. Its def points say how it was drawn
// (the subtype picks the construction, see the table below) and are what the user
// drags and links to; its eight fields (CircleData) are the analytic circle that
// every query reads. Update derives the fields from the def points.
//
// The curve runs from its start point counterclockwise about Normal (clockwise
// for a negative sweep) through Angle degrees; t = 0 is the start, t = 1 the end,
// t linear in the angle. Every query (evaluation, closest point, lengths,
// faceting) is answered analytically from the fields, so a circle needs no kernel
// edge for its own work; its edge is made on demand for other subsystems.
//
// Subtypes (def points -> start, end):
//   0  none, read from a file             -> Center + Radius XAxis (start = end)
//   1  0 centre, radius kept              -> as 0
//   2  0 centre, 1 point on the circle    -> as 0
//   3  0, 1, 2 on the circle              -> point 0, point 2 (a full circle)
//   4  0 start, 1 passed, 2 end           -> point 0, point 2
//   5  0 centre, 1 start; sweep kept      -> point 1, start turned by EndAngle
//   6  0 centre, 1 start, 2 end           -> point 1, point 2
//   7  0 and 1 ends of a diameter         -> as 0
//   8  as 4 (second variant)              -> as 4
//   9  as 6, driven by the angles         -> XAxis turned by StartAngle, EndAngle
//   10 0 start, 1 tangent handle, 2 end   -> point 0, point 2
#pragma once

#include <cstdint>

#include "modeling/cad_entities/curves/curve.h"

inline constexpr uint8_t CIRCLE_NONE = 0;
inline constexpr uint8_t CIRCLE_CENTER_RADIUS = 1;
inline constexpr uint8_t CIRCLE_CENTER_POINT = 2;
inline constexpr uint8_t CIRCLE_THREE_POINTS = 3;
inline constexpr uint8_t CIRCLE_ARC_THREE_POINTS = 4;
inline constexpr uint8_t CIRCLE_ARC_CENTER_SWEEP = 5;
inline constexpr uint8_t CIRCLE_ARC_CENTER_ENDS = 6;
inline constexpr uint8_t CIRCLE_DIAMETER = 7;
inline constexpr uint8_t CIRCLE_ARC_THREE_POINTS_2 = 8;
inline constexpr uint8_t CIRCLE_ARC_ANGLES = 9;
inline constexpr uint8_t CIRCLE_ARC_TANGENT = 10;

// A sweep counts as a full circle within this many degrees of 360.
inline constexpr double CIRCLE_FULL_TOLERANCE = 0.000036;
// The smallest radius and arc length an update accepts (the kernel's resolution).
inline constexpr double CIRCLE_MIN_SIZE = 1e-7;

// The circle's own fields, copied whole by CopyDataFrom, SetData, Clone and undo.
struct CircleData {
    double angle = 360.0;  // sweep in degrees from the start point
    Pt3D xAxis{1, 0, 0};   // unit direction of angle 0 in the plane
    Pt3D normal{0, 0, 1};  // unit normal of the plane
    double radius = 1.0;
    Pt3D center;
    uint8_t reverseNormals = 0;  // kept for the curve utilities only
    double startAngle = 0.0;     // angle of the start point from XAxis, [0, 360)
    double endAngle = 360.0;     // angle of the end point; may be below startAngle

    bool operator==(const CircleData&) const = default;
};

// An arc given by its fields (kernel arcs, importers).
struct CircleArcRecord {
    Pt3D center;
    Pt3D normal{0, 0, 1};
    Pt3D xAxis{1, 0, 0};
    double radius = 1.0;
    double startAngle = 0.0;
    double endAngle = 360.0;
};

class CircleClass : public CurveClass {
  public:
    // Subtype 0 with the default fields and no def points; not updated.
    CircleClass();
    // Subtype 2 about the centre in the XY plane (or the plane of a normal), updated.
    CircleClass(const Pt3D& center, double radius);
    CircleClass(const Pt3D& center, double radius, const Pt3D& normal);
    // Subtype 9 from an arc's fields, with the centre and both ends as def points; updated.
    explicit CircleClass(const CircleArcRecord& arc);
    // The importers' form: centre, radius |b - centre|, the normal and its frame,
    // a half circle until Update. The def points by subtype: 2 and 9 (centre, b,
    // c); 3, 4, 8 and 10 (b, a, c); 5 (centre, b); 6 (centre, b, c); 7 (b and the
    // point opposite b); 1 (centre); any other subtype none. Updated.
    CircleClass(uint8_t subType, const Pt3D& a, const Pt3D& center, const Pt3D& b, const Pt3D& c,
                const Pt3D& normal);
    ~CircleClass() override;

    // ---- fields (no setter calls Update) ----
    const CircleData& Data() const { return data_; }
    double GetSweepAngle() const { return data_.angle; }
    Pt3D GetXAxis() const { return data_.xAxis; }
    Pt3D GetNormal() const { return data_.normal; }
    double GetRadius() const { return data_.radius; }
    Pt3D GetCenter() const { return data_.center; }
    uint8_t GetReverseNormals() const { return data_.reverseNormals; }
    double GetStartAngle() const { return data_.startAngle; }
    double GetEndAngle() const { return data_.endAngle; }
    // Stores the sweep only when |a| >= 0.0001.
    void StoreSweepAngle(double a);
    void StoreRadius(double r) { Edit().radius = r; }
    void StoreStartAngle(double a) { Edit().startAngle = a; }
    void StoreEndAngle(double a) { Edit().endAngle = a; }
    void SetXAxis(const Pt3D& v) { Edit().xAxis = v; }
    void SetNormal(const Pt3D& v) { Edit().normal = v; }
    void SetCenter(const Pt3D& p) { Edit().center = p; }
    void SetReverseNormals(uint8_t flag) { Edit().reverseNormals = flag; }
    // pair[0] becomes XAxis and pair[1] Normal; nothing for null.
    void SetAxes(const Pt3D* pair);
    // Normal := n (normalised) and XAxis := the first frame axis of n.
    void SetNormalAndFrame(const Pt3D& n);
    void CopyDataFrom(const CircleClass& other) { Edit() = other.data_; }
    void SetData(const CircleData& block) { Edit() = block; }
    void GetArcData(Pt3D* center, Pt3D* normal, double* radius, double* startAngle, double* endAngle) const;

    // The start and end points by the subtype table.
    Pt3D GetStartPoint() const;
    Pt3D GetEndPoint() const;
    void GetEndPoints(Pt3D* start, Pt3D* end) const;
    // |Angle - 360| within CIRCLE_FULL_TOLERANCE.
    bool IsFull() const;
    // The angle of a point about the centre, from XAxis counterclockwise about
    // Normal, in [0, 360).
    double AngleOf(const Pt3D& p) const;

    // ---- editing the def points (none calls Update) ----
    // Adds p - Center to every def point, then Center := p.
    void MoveCenterTo(const Pt3D& p);
    // The editing form: three-point arcs keep their ends (refused, old radius
    // kept, when 2r is below the chord).
    void SetRadius(double r);
    // The offset form: every def point on the circle moves along its ray from the
    // centre; then Update.
    void SetRadiusConcentric(double r);
    void SetStartAngle(double a);
    void SetEndAngle(double a);
    void SetStartPoint(const Pt3D& p);
    void SetEndPoint(const Pt3D& p);

    // ---- geometry the slots and other subsystems share ----
    // Whether p lies on the arc (with checkRadius, also within 1e-5 of the
    // circle); *t its parameter (untouched for full circles).
    bool IsOnArc(const Pt3D& p, double* t, bool checkRadius) const;
    // The ends of the axes of the normal's frame that lie on the arc (snapping):
    // at most five into points[], *count of them.
    void QuadrantPoints(Pt3D* points, int16_t* count) const;
    // A new subtype-6 arc from `from` to `to` (a clone with the centre and the
    // two points), updated and appended to out; nothing when they lie within
    // 0.0001 of each other. Answers the new arc or null.
    CircleClass* MakeSubArc(const Pt3D& from, const Pt3D& to, kelList* out) const;
    // Radius + d when p lies outside the circle, else |Radius - d|, through
    // SetRadiusConcentric.
    void OffsetToward(const Pt3D& p, double d);
    // n points along the arc from its start to its end in double precision, without
    // drift (circle_ForEachAngle); a full circle's last point repeats its first exactly.
    void ArcPoints(int n, Pt3D* out) const;
    // n points around a full circle starting at center + radius unit(normal x
    // unit(1, 2, 3)) (a start for any circle without a frame), every 360 / (n - 1)
    // degrees counterclockwise about the normal; the last repeats the first exactly.
    static void PolarPoints(const Pt3D& center, const Pt3D& normal, double radius, int n, Pt3D* out);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    bool ModelValuesInRange() const override;
    int16_t Undo(int action, int32_t value) override;
    void Tessellate(int kind, double a, double b) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    bool PickScreenBox(int x, int y, int aperture) override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) override;
    void BreakAt(int flag, double t, const Pt3D* at) override;
    double Length(double t0, double t1) override;
    int16_t ParamAtLength(double length, Pt3D* point, Pt3D* tangent, double* t) override;
    CurveClass* Offset(int16_t mode, double distance, const Pt3D* normal, const Pt3D* side) override;
    int16_t MoveEndTo(const Pt3D* point, int16_t end) override;
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;
    CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option) override;
    int16_t TangentPoints(Pt3D from, Pt3D* out, int16_t* count) override;
    void SplitAt(const Pt3D* points, int count, kelList* out) override;

    // The curve's frame: the unit start direction in the plane, its quarter turn in
    // the direction of travel, and the sweep in radians (negative sweeps run
    // clockwise). The curve is Center + Radius (u cos(|sweep| t) + v sin(|sweep| t)).
    // cosEnd and sinEnd are the cosine and sine of |sweep|; the centre and radius
    // are the fields'.
    struct Frame {
        Pt3D center;
        double radius = 0.0;
        Pt3D u, v;
        double sweep = 0.0;
        double cosEnd = 1.0, sinEnd = 0.0;
    };
    // Kept until the fields, the subtype or the def points change.
    const Frame& CurveFrame() const {
        if (frame_.valid && frame_.pointsVersion == PointsVersion() && frame_.subType == Flags().subType &&
            frame_.dataVersion == dataVersion_)
            return frame_.frame;
        return MakeFrame();
    }

  protected:
    bool FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t) override;

  private:
    // The fields for writing: every change of them goes through here, so that the
    // kept frame knows when it is out of date.
    CircleData& Edit() {
        ++dataVersion_;
        return data_;
    }
    // Makes the frame of the current fields and keeps it.
    const Frame& MakeFrame() const;
    // The point at a parameter on the frame.
    Pt3D PointAt(const Frame& f, double t) const;
    // The derived fields of the current def points by subtype; false (nothing
    // derived) for degenerate input.
    bool Derive(CircleData* d);
    // The fields describe a circle the kernel could build.
    static bool IsValid(const CircleData& d);
    // The point turned about the centre from XAxis by an angle.
    Pt3D PointAtAngle(double degrees) const;

    CircleData data_;
    uint32_t dataVersion_ = 0;
    // The frame of the fields, subtype and def points it was made from.
    struct FrameCache {
        bool valid = false;
        uint32_t pointsVersion = 0;
        uint32_t dataVersion = 0;
        uint8_t subType = 0;
        Frame frame;
    };
    mutable FrameCache frame_;
};

// Undo's restore of a circle's fields: 0 for a null entity or block or an entity
// that is not a circle; else the block is copied into it and 1.
int16_t circle_RestoreUndoData(EntData* entity, const CircleData* block);
