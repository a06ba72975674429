// How the solid operations make their kernel calls, and what they read of the solid.
//
// Every builder works on copies: it copies the inputs' bodies (GEI_CopyBody), chains its
// kernel operations and stops at the first failure, reports that failure once
// (GEI_ReportError, with the solid), and only when every step succeeded hands the result
// to the solid with GEI_ReplaceBody as its last step. A solid whose build fails keeps its
// body and ids. A result that is only measured (a trial) is never handed to anything.
//
// When the user stops a long kernel operation with Escape, the operation fails with the
// kernel's "interrupted" code, the application's last-error code reads 333, and the
// builders neither report nor retry.
//
// The solid entity lives above this library: builders reach its feature parameters
// through KernelFeatureSolid, surfaces their flip flag and face choice through
// KernelSurface, plane surfaces their plane through KernelPlaneSurface, and polygons
// their corners through KernelPolygonProfile, which the entity classes implement (tests
// use fakes).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// The last-error code of a kernel operation the user stopped.
inline constexpr int16_t GEI_KERNEL_STOPPED = 333;
// The kernel interrupt reads the Escape key on every this-many-th poll.
inline constexpr int GEI_INTERRUPT_POLL_STEP = 75;
// A swept or stitched body whose volume is below this is turned inside out.
inline constexpr double GEI_ZERO_VOLUME = 1e-14;
// Degrees to radians, as every feature angle is converted.
inline constexpr double GEI_DEG_TO_RAD = 0.017453292519943295;

// The feature parameters of a solid, by the names the solid keeps them under: RefFace1
// (faceId), RefFace2 (faceId2), S1 (mode), S2 (option), S3 (option3), S4 (option2),
// XAxis (axis1), YAxis (axis2), D1..D7 (value1..value7; D5..D7 read together are the
// direction).
struct FeatureFields {
    int32_t& RefFace1;
    int32_t& RefFace2;
    int16_t& S1;
    int16_t& S2;
    int16_t& S3;
    int16_t& S4;
    Pt3D& XAxis;
    Pt3D& YAxis;
    double& D1;
    double& D2;
    double& D3;
    double& D4;
    double& D5;
    double& D6;
    double& D7;

    Pt3D Direction() const { return {D5, D6, D7}; }
    void SetDirection(const Pt3D& d) {
        D5 = d.x;
        D6 = d.y;
        D7 = d.z;
    }
};

// Implemented by the solid entity.
class KernelFeatureSolid {
  public:
    virtual ~KernelFeatureSolid() = default;
    virtual FeatureFields FeatureFieldRefs() = 0;
};

// The deform fields of a deform surface: its kind (0 pressure, 1 point, 2 curves), its
// fixed-boundary flag, its gain and its refinement.
struct KernelSurfaceDeformFields {
    int16_t kind = 0;
    int16_t fixed = 0;
    double gain = 0.0;
    double refinement = 0.0;
};

// Implemented by the surface entity: its sheet is used with its faces reversed when the
// flip flag is set; its face selector picks one face of a sheet of several (0: none).
class KernelSurface {
  public:
    virtual ~KernelSurface() = default;
    virtual bool SurfaceFlipped() const = 0;
    virtual int32_t SurfaceFaceSelector() const = 0;
    // The deform fields; false for a surface that keeps none.
    virtual bool SurfaceDeformFields(KernelSurfaceDeformFields* /*out*/) const { return false; }
};

// The subtype of a polygon whose outline is its member curves: the curves are the
// polygon's LINK_POLYGON parents, in link order.
inline constexpr int16_t GEI_POLYGON_OF_CURVES = 6;

// Implemented by the polygon entity: its subtype and its corner points in order (the
// first point may be repeated at the end). A polygon of GEI_POLYGON_OF_CURVES is
// outlined by its member curves instead of its points.
class KernelPolygonProfile {
  public:
    virtual ~KernelPolygonProfile() = default;
    virtual int16_t PolygonSubtype() const = 0;
    // False when the polygon cannot give its points.
    virtual bool PolygonPoints(std::vector<Pt3D>* points) const = 0;
    // A polygon of subtype 2, 3 or 4 supplies its sides as new curve entities, which
    // the caller owns; false (nothing added) for one that does not.
    virtual bool PolygonSideCurves(std::vector<std::unique_ptr<EntData>>* /*out*/) const { return false; }
};

// The subtype of a plane surface.
inline constexpr uint8_t GEI_PLANE_SURFACE = 10;

// Implemented by the surface entity of category 2: its subtype and, for a plane, a
// point of it (its first definition point) and its normal.
class KernelPlaneSurface {
  public:
    virtual ~KernelPlaneSurface() = default;
    virtual uint8_t SurfaceSubtype() const = 0;
    // False when the surface is no plane or has no points.
    virtual bool SurfacePlane(Pt3D* point, Pt3D* normal) const = 0;
};
// The entity's plane answers, or null when it is not a surface of category 2.
const KernelPlaneSurface* GEI_PlaneSurfaceOf(const EntData* entity);

// The entity's feature parameters, or null when it keeps none.
KernelFeatureSolid* GEI_FeatureOf(EntData* entity);
// The entity's surface answers, or null when it is no surface.
const KernelSurface* GEI_SurfaceOf(const EntData* entity);
// The entity's polygon answers, or null when it is no polygon.
const KernelPolygonProfile* GEI_PolygonOf(const EntData* entity);

// Installs the kernel interrupt: every GEI_INTERRUPT_POLL_STEP-th poll of a long kernel
// operation asks `escapeDown` (the input layer's key state, never the event getter);
// once it answers true the last-error code becomes 333 and every later poll answers true
// for as long as the key stays down. An empty function removes the interrupt.
void GEI_InstallInterrupt(std::function<bool()> escapeDown);
// Starts a kernel operation: forgets an earlier stop (a last-error code of 333).
void GEI_BeginKernelOperation();
// True when the user stopped the kernel (the last-error code reads 333).
bool GEI_KernelStopped();
// True for an outcome of an operation the user stopped.
bool GEI_WasStopped(const tvk::Outcome& outcome);

// The zero-volume test: a body whose volume is below GEI_ZERO_VOLUME is turned inside
// out. A body whose volume cannot be measured stays as it is.
void GEI_ZeroVolumeTest(tvk::BodyPtr* body);

// The entity's body to work on: bodies never change once made, so the operation shares
// the entity's own body instead of copying it (an operation's result is always a new
// body). 1 with *out set; 0 when the entity has no whole body.
int16_t GEI_WorkingBody(const EntData* entity, tvk::BodyPtr* out);

// Hands a finished body to the solid (the last step of every builder): 1, or 0 when the
// entity cannot keep a body.
int16_t GEI_HandOver(EntData* solid, const tvk::BodyPtr& body);

// The number of faces of a body seen as one list, and a planar face's normal.
bool GEI_PlanarFaceNormal(const tvk::Body& body, int face, Pt3D* normal);

// Kernel faces have no side of their own: a single-sided face is a flag its body keeps,
// set on the sheets the surface builders and stitches make.
inline constexpr uint32_t GEI_FACE_SINGLE_SIDED = 0x1000;
// Flags every face of the body single-sided.
void GEI_MakeFacesSingleSided(tvk::BodyPtr* body);
