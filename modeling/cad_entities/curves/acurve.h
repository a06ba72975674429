// ACurveClass: the curve entity of type code 16, a curve whose geometry lives in
// the kernel (an edge, held through the curve's kernel field) rather than in
// analytic fields of its own. The subtype says what it is and how Update
// rebuilds its edge from its own data:
//    0  a kernel curve as it came in (imported, converted, joined): Update keeps
//       the edge it has
//    1  a hidden copy of one edge of a solid or surface (the parent, its first
//       LINK_EDGE_SURF parent) that follows it: PId is the edge's persistent id.
//       With S4 = 1 it has no edge of its own and drives a separate visible
//       curve (curve_ExtractEdge)
//    2  a cubic through P0 .. Pn-3 with the end handles Pn-2 and Pn-1 (S1, S2:
//       the start and end tangent fixed by the user; R1 the handle length)
//    5  a 3D curve made from two curves seen along two directions (R1 .. R3 and
//       R4 .. R6), driving a separate result curve (S4 = 1)
//   10  a helix, flat spiral or tapered spring: P0 and P1 the axis, P2 on the
//       start circle; R1 pitch, R2 diameter, R3 taper (degrees), R4 height
//       (0 for a flat spiral), S1 right-handed
//   20  a free-form NURBS curve: the def points are the control points of its
//       NURBS record
// Other subtypes keep their edge as subtype 0 does.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/nurbdata.h"

inline constexpr uint8_t ACURVE_KERNEL = 0;
inline constexpr uint8_t ACURVE_EDGE_COPY = 1;
inline constexpr uint8_t ACURVE_THROUGH_POINTS = 2;
inline constexpr uint8_t ACURVE_SPACE_CURVE = 5;
inline constexpr uint8_t ACURVE_HELIX = 10;
inline constexpr uint8_t ACURVE_NURBS = 20;

// DisplayMethod bit 0: the last update failed.
inline constexpr uint8_t ACURVE_UPDATE_FAILED = 0x01;
// KernelState after a kernel block that could not be read.
inline constexpr uint8_t ACURVE_KERNEL_LOST = 3;

// A kernel-backed curve's own fields, copied whole by Assign, Clone and undo.
struct ACurveData {
    int32_t pId = 0;
    int16_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    double r[7] = {0, 0, 0, 0, 0, 0, 0};  // R1 .. R7
    uint8_t reverseNormals = 0;
    uint8_t displayMethod = 0;
    uint8_t kernelState = 0;

    bool operator==(const ACurveData&) const = default;
};

class ACurveClass : public CurveClass {
  public:
    // Subtype 0, every own field zero, no NURBS record.
    ACurveClass();
    // The points as def points, the subtype, then Update.
    ACurveClass(const Pt3D* points, int32_t count, uint8_t subType);
    // Subtype 20 with a copy of the record; the def points are filled from its
    // control points when first needed (MakeNurbData). Not updated.
    explicit ACurveClass(const NurbDataClass& record);
    ~ACurveClass() override;

    const ACurveData& Data() const { return data_; }
    ACurveData& Data() { return data_; }
    const NurbDataClass* NurbRecord() const { return nurb_.get(); }
    void SetNurbRecord(std::unique_ptr<NurbDataClass> record) { nurb_ = std::move(record); }
    // Subtypes 1, 2, 10 and 20 build their edge from their parent, points or
    // NURBS record.
    bool RebuildsOwnBody() const override;

    // ---- NURBS data (subtype 20) ----
    // Without a record: one is filled from the kernel edge and the def points
    // become its control points; with a record and no def points: the def points
    // are taken from it. 1 when something was done.
    int16_t MakeNurbData();
    // The def points copied over the record's control points (same count); 1.
    int16_t SyncNurbData();
    // A new record from a clamped cubic over the first (def-point count) points.
    void RebuildNurbData(const Pt3D* points);

    // ---- editing (subtypes 2 and 20) ----
    void AddPoint(const Pt3D& point);
    void RemovePoint(const Pt3D& point);

    // ---- edge copies ----
    // A copy whose parent edge is gone looks for the parent's edge that matches
    // its own ends and follows that one.
    void MatchParentEdge();
    void DrawControlPolygon();

    // ---- EntData operations ----
    int Write(FILE* stream, signed char mode, int generation) override;
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    int DisplaySegments() const override;
    void Transform(int kind, Matrix3D matrix) override;
    int Assign(const EntData* from) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    const char* DefaultName(char* buffer, int size, int withId) override;
    int RelinkDrawingViews(int recordUndo, int resetChildren) override;

    // ---- curve operations ----
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;

  protected:
    // The kernel edge is a B-spline: its Bezier pieces are flattened.
    void FacetEdge(double tolerance) override;

  private:
    // Step 6 of Update: the space curve, the extracted edge, or the edge of the
    // subtype; the result before failure marking.
    int RebuildFromDefinition();
    // Replaces the driven child (LINK_SPACE_SPLINE or LINK_EDGE_SURF) by `made`.
    void ReplaceChild(EntData* child, CurveClass* made, bool copyAttributes);
    // The helix's def points made consistent with its axis and diameter.
    void FixHelixPoints();
    // The height of a helix after its points moved: a flat spiral keeps 0.
    void RefreshHelixHeight();

    ACurveData data_;
    std::unique_ptr<NurbDataClass> nurb_;
};

// A hidden edge copy (subtype 1) of the edge with the id of a solid (its root
// solid) or surface, linked to it and updated; null for other entities. The
// curve is in no list yet.
ACurveClass* curve_NewEdgeCurve(EntData* entity, int32_t edgeId);
// A program curve of the edge with the id of a solid or surface, driven by a
// hidden edge copy (S4 = 1) that follows the entity: both go into the model
// list, the copy out through `copy`. Null for other entities or when the edge
// makes no curve.
EntData* curve_ExtractEdge(EntData* entity, ACurveClass** copy, int32_t edgeId);
