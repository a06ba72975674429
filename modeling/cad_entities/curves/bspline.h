// BSplClass: the curve entity of type code 17, a free-form curve held by the
// kernel as a B-spline edge and defined by the entity in one of four forms (the
// subtype):
//   1  through points: P0 .. Pn-1, then the start and the end slope point (n + 2
//      def points). A slope point is an absolute position; the slope at that end
//      runs from the end point to it. A slope whose status is 1 was set by the
//      user and is used; 0 leaves the curve its own end tangent, and the update
//      moves the slope point onto it.
//   2  Bezier polygon: def points 3j .. 3j + 3 are cubic Bezier segment j.
//   3  control points: a B-spline of the record's degree, knots and weights when
//      S4 is 10, else a uniform cubic over the control points.
//   4  points with handles: P0 .. Pn-1, then H0 .. Hn-1; the curve passes every
//      point with the tangent of its handle, as a quintic with continuous
//      curvature (spline_fit.h).
// Every change ends with Update, which has the kernel edge built from that data
// and tessellates it.
//
// Knots in the record follow the records' convention (n + degree - 1 knots;
// see nurbdata.h); the kernel builder takes either count.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"

inline constexpr uint8_t BSPL_THROUGH_POINTS = 1;
inline constexpr uint8_t BSPL_BEZIER = 2;
inline constexpr uint8_t BSPL_CONTROL_POINTS = 3;
inline constexpr uint8_t BSPL_HANDLES = 4;

// S4 values: the record holds an explicit degree, knots and weights; the update
// runs from Draw (it propagates nothing along links).
inline constexpr int16_t BSPL_EXPLICIT_KNOTS = 10;
inline constexpr int16_t BSPL_DRAW_UPDATE = 12;

// DisplayMethod bit 0: the last kernel build failed (Draw does not retry it).
inline constexpr uint8_t BSPL_BUILD_FAILED = 0x01;

// The default fit tolerance of through-points curves, and that of records older
// than version 3.
inline constexpr double BSPL_FIT_TOLERANCE = 0.0005;
inline constexpr double BSPL_OLD_FIT_TOLERANCE = 0.001;

// A B-spline's own record, copied whole by clones and undo.
struct BSplRecord {
    int32_t reserved = 0;              // never written; a clone starts it at 0, undo keeps the entity's own
    int32_t slopeStart = 0;            // 16-bit on file; 0 there when it does not fit
    std::vector<uint8_t> slopeStatus;  // [0] start, [1] end; empty for control points
    int16_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    double r[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, BSPL_FIT_TOLERANCE};  // R1 .. R7
    uint8_t reverseNormals = 0;
    uint8_t displayMethod = 0;
    int16_t degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;

    bool operator==(const BSplRecord&) const = default;
};

class BSplClass : public CurveClass {
  public:
    // Subtype 1, the record's defaults, no points.
    BSplClass();
    // Subtype 3: the points are the control points. Other subtypes: count + 2 def
    // points, the points in the first count (the slope entries are set by the
    // first update). Not updated.
    BSplClass(const Pt3D* points, int32_t count, uint8_t subType);
    // Subtype 3 from kernel data: the control points, the degree, the knots and
    // the weights (null or empty: none), S4 = 10. Not updated.
    BSplClass(int degree, const std::vector<Pt3D>& controlPoints, const std::vector<double>* weights,
              const std::vector<double>& knots);
    ~BSplClass() override;

    // Builds (or refills) a B-spline from points by kind (the subtypes above):
    // kind 1 takes the points the curve runs through, kind 2 its points followed
    // by two spare slope entries, kind 3 the control points, kind 4 the points
    // (handles are made). A new spline whose update fails is deleted (*spline
    // null). Answers 1 when *spline is set for kinds 1 to 3; kind 4 answers 0 and
    // leaves the spline in *spline.
    static int16_t FromPoints(const Pt3D* points, int32_t count, uint8_t kind, BSplClass** spline);

    // ---- the record ----
    const BSplRecord& Record() const { return record_; }
    BSplRecord& Record() { return record_; }
    int32_t SlopeStart() const { return record_.slopeStart; }
    // A slope's status (0 start, 1 end); 0 without a status array.
    uint8_t SlopeStatus(int end) const;
    void SetSlopeStatus(int end, uint8_t status);
    // The number of points a curve of this subtype runs through (or controls).
    int32_t PointCount() const;

    // ---- slopes and handles ----
    // SlopeStart := count - 2 (subtype 1) or count / 2, the status array resized
    // to count - SlopeStart entries, all 0.
    void InitSlopes();
    // Subtype 1: a free slope point is put on the curve's end tangent, a third of
    // the end chord away.
    void SetEndSlopeDefaults();
    // Frees the start (index SlopeStart) or end (SlopeStart + 1) slope; updates
    // when asked.
    void FreeSlope(int32_t index, bool update);
    // The shorter chord from def point i to its neighbours (one neighbour at the ends).
    double MinChordAt(int32_t i) const;
    // Handles for the def points from a through-points curve through them:
    // Hi = Pi + unit(tangent, L / 2), L the shorter neighbouring chord. With store
    // the def points become the points and the handles. 0 when no curve is made.
    int16_t MakeHandles(int store);
    // The slope angles against the work plane's X axis about its normal, and
    // setting them (the slope keeps its length and becomes set).
    double StartSlopeAngle() const;
    double EndSlopeAngle() const;
    void SetStartSlopeAngle(double degrees);
    void SetEndSlopeAngle(double degrees);
    // The slope entry that moves with a stretched def point d of a subtype-1
    // spline (SlopeStart for the first point, the end slope for the last); -1
    // when there is none or that entry is itself marked.
    int32_t SlopeEntryOf(int32_t d) const;

    // ---- point editing ----
    void AddPoint(const Pt3D& point);
    void RemovePoint(const Pt3D& point);

    // ---- EntData operations ----
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    int DisplaySegments() const override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;

    // ---- curve operations ----
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;

    // Undo's restore of the record: 0 for a null entity or an entity that is not
    // a B-spline; else the record is copied over the entity's, which keeps its
    // own `reserved`, and the change propagates.
    static int16_t RestoreRecord(EntData* entity, const BSplRecord& record);

  protected:
    // The kernel edge is a B-spline: its Bezier pieces are flattened.
    void FacetEdge(double tolerance) override;

  private:
    void AddThroughPoint(const Pt3D& point);
    void AddControlPoint(const Pt3D& point);
    void AddHandlePoint(const Pt3D& point);
    bool IsMarked(int32_t index) const;

    BSplRecord record_;
};

// The display segment count of a B-spline in a display mode with the given
// number of def points (16-bit, 4000 or more and overflows give 3998).
int bspl_DisplaySegments(int displayMode, int32_t defPoints);
