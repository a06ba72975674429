// What the curve entities need of the subsystems built above them, through two
// installable interfaces with harmless defaults:
//
// - CurveKernel: the kernel's curve services (the GEI_* curve calls). The kernel
//   interface installs its implementation at start-up; without it, every kind
//   but points and lines answers as when the kernel fails (0, null, nothing).
// - CurveServices: the rest: the solid trim tools' arrow drawer, the curve
//   utilities that find a curve's plane and project curves, the photorender
//   kit's primitives, the display preference for curves, the undo bracket of
//   curve commands and the language texts.
//
// Drawing itself goes through the entity base's services (entservices.h).
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class kelList;

class CurveKernel {
  public:
    virtual ~CurveKernel() = default;

    // GEI_EvalCurveAt: the point and first derivative (model space, not
    // normalised) of the curve's kernel edge at normalised t; 1 or 0.
    virtual int16_t EvalCurveAt(CurveClass& /*curve*/, double /*t*/, Pt3D* /*point*/, Pt3D* /*derivative*/) {
        return 0;
    }
    // GEI_CurveClosestPoint: foot, derivative and normalised t of the foot; *t of
    // -10 on entry asks for the foot on the curve extended past its ends. 0
    // without an edge.
    virtual int16_t CurveClosestPoint(CurveClass& /*curve*/, const Pt3D& /*point*/, Pt3D* /*foot*/,
                                      Pt3D* /*tangent*/, double* /*t*/) {
        return 0;
    }
    // GEI_CurveLength: the arc length between two normalised parameters.
    virtual int16_t CurveLength(CurveClass& /*curve*/, double /*accuracy*/, double* /*length*/, double /*t0*/,
                                double /*t1*/) {
        return 0;
    }
    // GEI_CurvePointAtLength: the normalised parameter, point and derivative at
    // an arc length from the start.
    virtual int16_t CurvePointAtLength(CurveClass& /*curve*/, double /*accuracy*/, double /*length*/,
                                       double* /*t*/, Pt3D* /*point*/, Pt3D* /*tangent*/) {
        return 0;
    }
    // GEI_EvalEdgeCurvature: the point and curvature vector at t.
    virtual int16_t CurveCurvatureAt(CurveClass& /*curve*/, double /*t*/, Pt3D* /*point*/,
                                     Pt3D* /*curvature*/) {
        return 0;
    }
    // GEI_TangentPointsFromPoint: at most 10 points where lines through `from`, in the
    // plane with `normal`, touch the curve; out has room for 10.
    virtual int16_t CurveTangentPoints(CurveClass& /*curve*/, const Pt3D& /*from*/, const Pt3D& /*normal*/,
                                       Pt3D* /*out*/, int16_t* count) {
        *count = 0;
        return 0;
    }
    // GEI_TessellateCurve: refills the curve's display points from its kernel edge
    // within a chord tolerance, at most its display segment count of them;
    // without an edge nothing changes. 1 when points were made.
    virtual int16_t FacetCurve(CurveClass& /*curve*/, double /*tolerance*/) { return 0; }
    // GEI_SplitCurveAtPoint: new curves of the pieces split at a point, appended to out
    // (entity pointers; the caller owns them).
    virtual void SplitCurve(CurveClass& /*curve*/, const Pt3D& /*at*/, kelList* /*out*/) {}
    // GEI_OffsetCurve: a new curve offset as a planar wire; 1 with *out set.
    virtual int16_t OffsetCurve(CurveClass& /*curve*/, const Pt3D& /*normal*/, double /*distance*/,
                                double /*tolerance*/, CurveClass** out) {
        *out = nullptr;
        return 0;
    }
    // GEI_ProjectCurveToPlane: a new curve projected onto the plane; null on failure.
    virtual CurveClass* ProjectCurveToPlane(CurveClass& /*curve*/, const Pt3D& /*normal*/,
                                            const Pt3D& /*point*/, int16_t /*flag*/) {
        return nullptr;
    }
    // GEI_UpdateCurveBody: builds the curve's kernel edge from its current
    // definition and gives it to the curve; 0 when none can be built (the old
    // one stays). A kernel-backed curve of subtype 0 keeps its own (1).
    virtual int16_t RebuildCurveBody(CurveClass& /*curve*/) { return 0; }
    // GEI_IntersectCurves: the points where the two curves' edges meet. *count
    // on entry: n or -n asks for at most n points, 0 for at most 50 (out has
    // room for them); on return the number stored.
    virtual int16_t IntersectCurves(CurveClass& /*a*/, CurveClass& /*b*/, Pt3D* /*out*/, int16_t* count) {
        *count = 0;
        return 0;
    }
    // GEI_CircleTangentTo3Curves: a new curve (an arc) touching the three
    // coplanar curves near the picks; null when the kernel finds none.
    virtual CurveClass* ArcTangentToThreeCurves(CurveClass* const /*curves*/[3], const Pt3D /*picks*/[3]) {
        return nullptr;
    }
    // Releases the curve's kernel edge (it is built again from the curve on demand).
    virtual void DropBody(CurveClass& curve);
};

class CurveServices {
  public:
    virtual ~CurveServices() = default;

    // solid_DrawTrimArrows: ten arrows along the curve square to its tangent
    // and the trim direction.
    // curve_GetPlane: the plane of a curve (a point of it and its unit normal): 1
    // when the curve defines it, 2 when the active work plane's normal stands in,
    // 0 when there is none.
    virtual int16_t curve_GetPlane(CurveClass& /*curve*/, Pt3D* /*point*/, Pt3D* /*normal*/) { return 0; }
    // curve_ProjectToPlane: the curve utilities' projection; null when they make nothing.
    virtual CurveClass* curve_ProjectToPlane(CurveClass& /*curve*/, const Pt3D& /*point*/,
                                             const Pt3D& /*normal*/) {
        return nullptr;
    }
    // curve_Intersect: the points where two curves meet, at most `capacity` of
    // them into out; answers the number. By default the kernel's intersection of
    // the two curves' edges; the program answers with the curve utilities.
    virtual int curve_Intersect(CurveClass& a, CurveClass& b, Pt3D* out, int capacity);
    // ren_DestroyPrimitive: frees a photorender primitive handle.
    virtual void ren_DestroyPrimitive(std::intptr_t /*handle*/) {}
    // The display preference for curves (kelDisplayPrefsGroup::GetTypeSetting,
    // kind 1); -1 when there are no preferences.
    virtual int CurveDisplayPreference() const { return -1; }
    // The undo bracket of a curve command: 1 when a command was opened (0
    // without a history); CloseList drops a command that recorded nothing.
    virtual int16_t undo_InitList(const char* /*name*/) { return 0; }
    virtual int16_t undo_CloseList() { return 0; }
    // The language text of a string id ("" when unknown).
    virtual std::string GetText(int textId);
};

// The installed interfaces (defaults when none is installed). The caller keeps
// ownership; null restores the default.
CurveKernel& curve_Kernel();
void curve_SetKernel(CurveKernel* kernel);
CurveServices& curve_Services();
void curve_SetServices(CurveServices* services);

// Installs an interface for the life of a scope and restores the previous one.
class CurveKernelScope {
  public:
    explicit CurveKernelScope(CurveKernel* kernel);
    ~CurveKernelScope();
    CurveKernelScope(const CurveKernelScope&) = delete;
    CurveKernelScope& operator=(const CurveKernelScope&) = delete;

  private:
    CurveKernel* previous_;
};

class CurveServicesScope {
  public:
    explicit CurveServicesScope(CurveServices* services);
    ~CurveServicesScope();
    CurveServicesScope(const CurveServicesScope&) = delete;
    CurveServicesScope& operator=(const CurveServicesScope&) = delete;

  private:
    CurveServices* previous_;
};
