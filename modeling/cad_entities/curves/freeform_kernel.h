// What the free-form curves (splines, B-splines, kernel-backed curves) and the
// spline point files need of the kernel interface beyond the curve core's
// CurveKernel: B-spline data of edges, wires from control data, transforms and
// copies of kernel objects, the kernel block of a curve record, edge lookups on
// solids and surfaces, edge copies, space curves and law curves and surfaces.
//
// The kernel interface installs its implementation at start-up; without it every
// call answers as when the kernel fails (0, null, nothing), so the classes work
// in tests that need no kernel.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class NurbDataClass;

// The ends of an edge as GEI_GetEdgeEnds gives them and GEI_FindMatchingEdge
// compares them.
struct EdgeEnds {
    Pt3D start, end;
    Pt3D startTangent, endTangent;  // unit
    int32_t kind = 0;               // the kernel curve kind (1 line, 2 ellipse, 11 other)
    double length = 0.0;
};

class FreeformKernel {
  public:
    virtual ~FreeformKernel() = default;

    // GEI_MakeSplineFromControlPoints: a B-spline edge of the degree from the control
    // points, the weights (empty: not rational) and the knots (either knot
    // convention), given to the curve in place of its edge (ids carried over).
    virtual int16_t WireFromControlPoints(CurveClass& /*curve*/, int /*degree*/,
                                          const std::vector<Pt3D>& /*poles*/,
                                          const std::vector<double>& /*weights*/,
                                          const std::vector<double>& /*knots*/) {
        return 0;
    }
    // The display points of the curve's B-spline edge by flattening its Bezier
    // pieces (GEI_TessellateCurve's contract and budget); 1 when points were made.
    virtual int16_t FacetCurve(CurveClass& /*curve*/, double /*tolerance*/) { return 0; }
    // GEI_EdgeToSplineArray: fills the record from the curve's kernel edge
    // (converted to a B-spline when it is another kind); with reparameterise the
    // interval is the knots' range. 0 when the curve has no edge.
    virtual int16_t EdgeToSplineArray(CurveClass& /*curve*/, NurbDataClass* /*record*/,
                                      bool /*reparameterise*/) {
        return 0;
    }
    // GEI_ReverseCurve: the curve's kernel edge replaced by one run the other way.
    virtual int16_t ReverseCurve(CurveClass& /*curve*/) { return 0; }
    // GEI_TransformEntityBody: the curve's kernel object under a general matrix.
    virtual int16_t TransformEntityBody(CurveClass& /*curve*/, const Matrix3D& /*matrix*/) { return 0; }
    // The transform of a kernel-backed curve's object by the matrix's kind:
    // translation, rotation, uniform scaling and mirroring by their own calls,
    // non-uniform scaling by a new edge (GEI_TransformSplineControlPoints), any other
    // matrix generally. *newEdge is set when a new edge was made.
    virtual int16_t TransformByKind(CurveClass& /*curve*/, const Matrix3D& /*matrix*/, bool* newEdge) {
        if (newEdge != nullptr)
            *newEdge = false;
        return 0;
    }
    // GEI_CopyBodyTo: a kernel copy of the source's object given to the target
    // (fresh ids with renumber).
    virtual void CopyBodyTo(const EntData& /*from*/, EntData& /*to*/, bool /*renumber*/) {}
    // GEI_WriteKernelField: the flag 1 and the curve's kernel block at the
    // stream's position, or the flag 0 alone when there is nothing to write;
    // answers the flag written.
    virtual int16_t WriteKernelField(CurveClass& /*curve*/, FILE* stream, signed char mode);
    // GEI_RestoreEntityBodies (the flag before it read): reads a kernel block and
    // gives its first body to the curve; 1 when a body was restored. A block
    // that cannot be read is stepped over to `recordEnd` (an offset, -1 when not
    // known); kernel data of another form fails the stream with the document
    // read's message.
    virtual int16_t RestoreEntityBodies(CurveClass& /*curve*/, FILE* stream, signed char mode,
                                        long /*recordEnd*/);
    // GEI_GetSubEntityIds with kind 2: the ids of the edges of the entity's body.
    virtual void EdgeIds(EntData& /*entity*/, std::vector<int32_t>* out) {
        if (out != nullptr)
            out->clear();
    }
    // GEI_GetEdgeEnds: the ends of the entity's edge with the id (-1: its first
    // edge); answers the entity's edge count (0 without a body).
    virtual int32_t GetEdgeEnds(EntData& /*entity*/, int32_t /*edgeId*/, EdgeEnds* /*out*/) { return 0; }
    // GEI_FindMatchingEdge: the id of the entity's edge whose ends match strictly
    // within 0.005; 0 when none.
    virtual int32_t FindMatchingEdge(EntData& /*entity*/, const EdgeEnds& /*ends*/) { return 0; }
    // GEI_CurveFromEdgeId: a new program curve of the entity's edge with the id;
    // null when there is none. The caller owns it.
    virtual CurveClass* CurveFromEdgeId(EntData& /*entity*/, int32_t /*edgeId*/) { return nullptr; }
    // GEI_MakeSpaceCurve: the curve where the two curves swept along their
    // directions meet; null when they do not. The caller owns it.
    virtual CurveClass* MakeSpaceCurve(CurveClass& /*first*/, CurveClass& /*second*/,
                                       const Pt3D& /*firstDirection*/, const Pt3D& /*secondDirection*/) {
        return nullptr;
    }
    // GEI_SetErrorReporting: whether kernel failures are shown to the user;
    // answers the previous setting.
    virtual bool SetErrorReporting(bool on) {
        (void)on;
        return true;
    }
    // GEI_LawCurve and GEI_LawSurface: a new curve (or surface) entity of the
    // formula over the parameter range; 0 and null when none is made (the
    // failure is reported).
    virtual int16_t LawCurve(const char* /*formula*/, double /*start*/, double /*end*/, EntData** out) {
        if (out != nullptr)
            *out = nullptr;
        return 0;
    }
    virtual int16_t LawSurface(const char* /*formula*/, double /*uStart*/, double /*uEnd*/, double /*vStart*/,
                               double /*vEnd*/, EntData** out) {
        if (out != nullptr)
            *out = nullptr;
        return 0;
    }
};

// The installed interface (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
FreeformKernel& curve_FreeformKernel();
void curve_SetFreeformKernel(FreeformKernel* kernel);

// Installs an interface for the life of a scope and restores the previous one.
class FreeformKernelScope {
  public:
    explicit FreeformKernelScope(FreeformKernel* kernel);
    ~FreeformKernelScope();
    FreeformKernelScope(const FreeformKernelScope&) = delete;
    FreeformKernelScope& operator=(const FreeformKernelScope&) = delete;

  private:
    FreeformKernel* previous_;
};
