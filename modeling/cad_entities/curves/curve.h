// CurveClass: the base of every curve entity (points 8, lines 9, circles and arcs
// 10, conics 11, splines 12, ellipses 13, kernel-backed curves 16, B-splines 17).
//
// It adds to EntData the sixteen curve operations through which the rest of the
// program queries and changes a curve without knowing its kind, and the ties of a
// curve to the kernel (an edge body made on demand) and to the photorender kit
// (a primitive handle). Parameters are normalised everywhere: t = 0 is a curve's
// start, t = 1 its end.
//
// The base operations answer points and lines from their definition points and
// hand every other kind to the kernel's curve services (curve_services.h), which
// work on the kernel edge built from the curve. A kind overrides what its own
// geometry answers better. A kind that keeps more than its definition points
// overrides Undo to record them too; conics and splines override Reverse(mode)
// to reverse their own definitions in mode 0.
//
// The kernel edge: the body link (modeling/acis) keeps it in the curve's kernel
// field (KernelBodyHolder), a wire body whose first edge stands for the curve, or
// one edge of a body; null until a kernel service needs it.
//
// Ownership: a curve made by Offset, ProjectToPlane, SplitAt, Clone or a curve
// utility belongs to the caller; BreakAt alone adds its two pieces to the model
// list and leaves them in gBreakFirst and gBreakSecond.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/kernel_holder.h"

class kelList;
namespace tvk::geom {
class CurveEdge;
}

// Curves are closed when their ends are closer than this.
inline constexpr double CURVE_CLOSED_TOLERANCE = 1e-5;
// The kernel accuracy of arc lengths and of tangent-point checks.
inline constexpr double CURVE_KERNEL_ACCURACY = 0.01;
// The tolerance of a kernel planar-wire offset.
inline constexpr double CURVE_OFFSET_TOLERANCE = 0.1;
// The entry value of ClosestPoint's t that switches clamping off.
inline constexpr double CURVE_UNCLAMPED = -10.0;
// Flag-word bit of the curve's facet option (points at equal arc length).
inline constexpr uint32_t CURVE_FACET_OPTION = 0x8000u;
// Display-option bits: curvature plot, direction arrows.
inline constexpr uint8_t CURVE_SHOW_CURVATURE = 0x02;
inline constexpr uint8_t CURVE_SHOW_DIRECTION = 0x04;
// The most samples of a curvature comb.
inline constexpr int CURVE_MAX_COMB_SAMPLES = 4000;

// The pieces of the last BreakAt of any curve (null when it made none); every
// break clears both before it stores new pieces.
extern EntData* gBreakFirst;
extern EntData* gBreakSecond;

class CurveClass : public EntData, public KernelBodyHolder {
  public:
    CurveClass();
    ~CurveClass() override;

    // ---- EntData operations every curve shares ----
    // Records the curve's state for one undo action: 1 and 6 the def points, 2
    // the header, 3 a removal, 5 a flag change (value: its code); 4 and 7 to 15
    // nothing; any other action is logged and records nothing.
    int16_t Undo(int action, int32_t value) override;
    // The EntData mode, then a new faceting (Tessellate(0)).
    void SetDisplayMode(int mode) override;
    // Every kind but points and lines refills its display points from its kernel
    // edge; kind 2 also refreshes the extents and the snap data.
    void Tessellate(int kind, double a, double b) override;
    void Transform(int kind, Matrix3D matrix) override;
    int Assign(const EntData* from) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Update() override;
    void Reverse() override { Reverse(int16_t{0}); }
    // The "CURVE" record with the edge id (header versions 3 and later).
    int16_t WriteEdgeId(FILE* stream, signed char mode) override;
    int16_t ReadEdgeId(FILE* stream, signed char mode) override;

    // ---- the curve operations ----
    // Point (and, for mode 2, tangent) at t; 1 on success.
    virtual int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent);
    // The foot of p on the curve. Mode 0 clamps a foot beyond an end onto the
    // end; *t of exactly CURVE_UNCLAMPED on entry switches clamping off, any other
    // entry value is replaced by 0. True when the foot lies on the curve (t in
    // [0, 1]). Null outputs are allowed; a kind answers through FootOf.
    bool ClosestPoint(int16_t mode, Pt3D p, Pt3D* foot, Pt3D* tangent, double* t);
    // Breaks the curve at a point into two new curves of the model list, left in
    // gBreakFirst and gBreakSecond. The curve itself is unchanged.
    virtual void BreakAt(int flag, double t, const Pt3D* at);
    virtual double Length(double t0, double t1);
    // Point, tangent and t at an arc length from the start; 1.
    virtual int16_t ParamAtLength(double length, Pt3D* point, Pt3D* tangent, double* t);
    // A new curve at a distance in the plane of `normal`. Mode 1 takes the
    // distance and the side from the side point, mode 3 only the side; other modes
    // use the distance as given. Null on failure; the caller owns the curve.
    virtual CurveClass* Offset(int16_t mode, double distance, const Pt3D* normal, const Pt3D* side);
    // Moves the start (end != 2) or the end onto the curve's foot of a point; 0
    // when the kind cannot.
    virtual int16_t MoveEndTo(const Pt3D* point, int16_t end);
    virtual void ParamToSegment(double t, double* localT, int16_t* segment);
    // Mode 0 reverses the curve's direction in place, mode 1 draws the direction.
    virtual void Reverse(int16_t mode);
    // A new curve (or point) projected onto a plane; null when none is made.
    virtual CurveClass* ProjectToPlane(const Pt3D* planePoint, const Pt3D* planeNormal, int16_t option);
    // The points where lines from `from` in the work plane touch the curve; out
    // has room for 10. Answers the count.
    virtual int16_t TangentPoints(Pt3D from, Pt3D* out, int16_t* count);
    // New curves of the curve split at one or two points, appended to out.
    virtual void SplitAt(const Pt3D* points, int count, kelList* out);
    virtual void DrawCurvaturePlot();
    virtual void DrawDirection(int16_t mode);

    // ---- shared members ----
    bool IsClosed();
    void SetFacetOption(bool on);
    bool HasFacetOption() const;
    // Trim arrows of a solid trim tool: on with a direction (null: the current
    // view's viewing direction), or off.
    void SetTrimArrows(int16_t on, const Pt3D* direction);
    int16_t TrimArrows() const { return trimArrows_; }
    const Pt3D* TrimDirection() const { return trimDirection_.get(); }
    void DrawTrimArrows();

    int32_t EdgeId() const { return edgeId_; }
    void SetEdgeId(int32_t id) { edgeId_ = id; }
    // The faces that meet at the edge the curve was made from (0: none), kept
    // with the edge id by the curves a body's edges become.
    int32_t FirstFaceId() const { return faceId1_; }
    int32_t SecondFaceId() const { return faceId2_; }
    void SetFaceIds(int32_t first, int32_t second) {
        faceId1_ = first;
        faceId2_ = second;
    }
    std::intptr_t RenderPrimitive() const { return renderPrimitive_; }
    void SetRenderPrimitive(std::intptr_t handle) { renderPrimitive_ = handle; }
    // Frees the render primitive through the photorender kit and clears it.
    void DestroyRenderPrimitive();

    // ---- the kernel edge ----
    KernelObject& KernelField() override { return kernelObject_; }
    // The kernel services' prepared view of the kernel edge; they check that it
    // still belongs to the field's object before they use it.
    const std::shared_ptr<tvk::geom::CurveEdge>& PreparedEdge() const { return preparedEdge_; }
    void SetPreparedEdge(std::shared_ptr<tvk::geom::CurveEdge> edge) { preparedEdge_ = std::move(edge); }

  protected:
    // ClosestPoint of the kind, with every output given (the caller's, or a
    // scratch slot for a null one); *t holds what the caller passed in.
    virtual bool FootOf(int16_t mode, const Pt3D& p, Pt3D* foot, Pt3D* tangent, double* t);
    // Appends a piece that BreakAt made to the model list with this curve's pen
    // and leaves it in *slot (gBreakFirst or gBreakSecond). A piece that did not
    // update, or that the model cannot take, is deleted and leaves the slot null.
    void KeepBreakPiece(EntData* piece, bool updated, EntData** slot);
    // Refills the display points from the kernel edge within the chord tolerance
    // (the kernel's faceting of curves); the free-form kinds facet their B-spline
    // edges their own faster way.
    virtual void FacetEdge(double tolerance);
    // The drawing aids that follow a curve's own drawing: the curvature plot and
    // the direction marks when the display options ask for them, and the trim
    // arrows when they are on.
    void DrawAids(int mode);
    // The direction marks of the analytic kinds' Reverse(1): ten arrows along the
    // tangent at equal steps of t, 0.04 of the view wide, then the normal at the
    // start, normalScale times as long. Stops at the first point the curve cannot
    // evaluate.
    void DrawTravelArrows(const Pt3D& normal, double normalScale);
    // How Transform moves the def points of a kind with fields of their own; answers
    // the kind in effect. The render primitive goes first. Without marks or def
    // points the whole curve moves (kind 2). Kind 1 moves each marked def point by
    // the matrix's translation; kinds 2 and 3 transform every def point, and the
    // caller then transforms its fields. FinishTransform ends such a Transform:
    // Update, then the dependents follow (not for kind 3).
    int TransformDefPoints(int kind, const Matrix3D& matrix);
    void FinishTransform(int kind);
    // The Update of a kind whose fields derive from its def points and whose
    // kernel edge is built from the fields (defined in curve_util.h): once the
    // parents regenerate, derive(&copy) fills a copy of *fields, which the fields
    // take only when derive accepts it and the kernel builds the edge from it;
    // otherwise the last good fields and edge stay, and 0. Then the display
    // points, the extents and the snap data are made anew; 1.
    template <typename Data, typename Derive>
    int UpdateKernelFields(Data* fields, Derive derive);
    // What the Update of a kind ends with: the extents and the snap data are
    // refreshed, the dependents marked, and the curve needs no regeneration.
    void RefreshAfterUpdate();

  private:
    KernelObject kernelObject_;
    std::shared_ptr<tvk::geom::CurveEdge> preparedEdge_;
    int32_t edgeId_ = 0;
    int32_t faceId1_ = 0;
    int32_t faceId2_ = 0;
    std::intptr_t renderPrimitive_ = 0;
    int16_t trimArrows_ = 0;
    std::unique_ptr<Pt3D> trimDirection_;
};

// The chord tolerance of kernel faceting for a display mode (0 outside 1 to 5).
double curve_FacetTolerance(int displayMode);
// The curve of an entity, or null when it is not a curve (points included).
CurveClass* curve_Cast(EntData* entity);
