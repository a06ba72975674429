// Deformable faces: the shared steps of a deform pass, the deform features of solids and
// surfaces, the refinement of a surface's faces, the bridge faired against two curves,
// and the check of a body's faces.
//
// A pass works on a deformable model (GEI_DeformModel) of one face of a body copy: it is
// prepared, refined, given its stiffness, its boundary and its loads, then solved and
// committed in one step (tvk::deformFace), which gives a new body with the same face and
// edge ids; the model is owned by the pass and never outlives it, also on failure. The
// copy is handed to the deform entity only when everything succeeded; a failure is
// reported once and leaves the entity with the body it had.
//
// The deform entity is a solid (its feature fields: RefFace1 the face id, S1 the kind,
// S2 the fixed-boundary flag, S3 the refinement, S4 the multi-face mode, D1 the gain, D2
// and D3 the stretch and bend stiffness) or a kernel surface (its deform fields, read
// through KernelSurface::SurfaceDeformFields; the stiffness is 100 and 100).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/deform/face_deform.h"

class EntData;
class kelList;

// The deform kinds.
inline constexpr int16_t GEI_DEFORM_PRESSURE = 0;
inline constexpr int16_t GEI_DEFORM_POINT = 1;
inline constexpr int16_t GEI_DEFORM_CURVES = 2;
inline constexpr int16_t GEI_DEFORM_MULTI_FACE = 10;
// Refinement spans: at most this many, and no splitting of a model this fine already.
inline constexpr int GEI_DEFORM_MAX_SPANS = 60;
inline constexpr int GEI_DEFORM_FINE_SPANS = 12;
// The stiffness of a deform surface.
inline constexpr double GEI_DEFORM_SURFACE_STIFFNESS = 100.0;
// The chord tolerance of the samples along a load curve.
inline constexpr double GEI_DEFORM_CURVE_CHORD = 0.01;

// Text ids of the refusals and failures.
inline constexpr uint32_t GEI_TEXT_DEFORM_KIND = 6237;
inline constexpr uint32_t GEI_TEXT_DEFORM_NO_FACE = 6238;
inline constexpr uint32_t GEI_TEXT_DEFORM_HOLE = 6239;
inline constexpr uint32_t GEI_TEXT_DEFORM_TARGET = 6240;
inline constexpr uint32_t GEI_TEXT_DEFORM_FAILED = 6241;
inline constexpr uint32_t GEI_TEXT_DEFORM_BRIDGE = 6242;
inline constexpr uint32_t GEI_TEXT_DEFORM_INVALID_FACES = 6243;

// The deformable model of one face during a pass.
struct GEI_DeformModel {
    tvk::BodyPtr body;
    int face = -1;
    std::array<int, 2> spans{0, 0};  // the model's elements along u and v before its splits
    tvk::FaceDeform deform;
    std::vector<int> neighbours;  // faces added to a multi-face model
};

// The deform parameters of the owning entity.
struct GEI_DeformParams {
    double gain = 0.0;
    int refinement = 0;
    int16_t fixed = 0;
};

// Starts the deformable component once per run. 1 when it is ready.
int16_t GEI_InitDeformable();
// Whether it has been started.
bool GEI_DeformableStarted();

// The model of face `face` of the body: 1 with *model set, 0 when the face is not in the
// body or has no spline form (*outcome says why).
int16_t GEI_PrepareDeformFace(const tvk::BodyPtr& body, int face, std::unique_ptr<GEI_DeformModel>* model,
                              tvk::Outcome* outcome);
// The gain, refinement and fixed flag of the deform entity (a solid, else a surface).
int16_t GEI_GetDeformParams(EntData* entity, GEI_DeformParams* params);
// The span count of a refinement: round(13 r / 100 + 2), at most GEI_DEFORM_MAX_SPANS.
int GEI_DeformSpans(int refinement);
// Splits the model into GEI_DeformSpans(r) spans along both directions, unless it has
// GEI_DEFORM_FINE_SPANS elements along u already.
void GEI_RefineDeformable(GEI_DeformModel* model, int tag, int refinement);
// Splits at (k / n, k / n) for k = 1 .. n - 1 when n > 0, else once at (u, v).
void GEI_SplitDeformable(GEI_DeformModel* model, int tag, int n, double u, double v);
// The stiffness of the owning entity: a solid's D2 and D3, 100 and 100 otherwise.
void GEI_SetDeformStiffness(GEI_DeformModel* model, int tag, EntData* entity);
// Holds the face's boundary. 1.
int16_t GEI_FixDeformBoundary(GEI_DeformModel* model, int face, int behaviour);

// Splits the spline form of every face of the surface's body (n and (u, v) as
// GEI_SplitDeformable, (u, v) in each face's own parameters) and gives the refined body
// to the surface: GEI_SplitDomainAt (surfaces/surface_local.h). 1; 0 when a face cannot be
// refined, the body unchanged.
int16_t GEI_RefineSurfaceEntity(EntData* surface, int16_t n, double u, double v);

// Reshapes the bridge spline between the ends of curves A and B so that it meets both
// with their end tangents and curvature vectors, and answers it as a new curve entity
// (*out, owned by the caller). 1, or 0 (reported) with *out null.
int16_t GEI_DeformBridgeCurve(EntData* curveA, EntData* curveB, EntData* bridge, EntData** out);

// Checks the faces of the entity's body: 0 without a body or when they are not valid
// (reported), else 1.
int16_t GEI_TrimBodyFaces(EntData* entity);

// The deform feature: the deform entity gets a deformed copy of the base's body. 1, or 0
// with the entity's body kept (a failure reported once).
int16_t GEI_DeformFace(EntData* base, EntData* deform, kelList* inputs, int16_t option);
int16_t GEI_DeformPressure(const tvk::BodyPtr& copy, int face, EntData* deform);
int16_t GEI_DeformPoint(const tvk::BodyPtr& copy, int32_t faceId, EntData* base, EntData* deform,
                        kelList* inputs);
int16_t GEI_DeformCurveLoads(const tvk::BodyPtr& copy, int face, EntData* deform, kelList* inputs);
int16_t GEI_DeformMultiFace(const tvk::BodyPtr& copy, int face, EntData* deform, int16_t mode);

// Adds the curve's load to the model: 1, or 0 when the curve has no edge or no spline
// form (the pass goes on without it).
int16_t GEI_AddCurveLoad(EntData* deform, GEI_DeformModel* model, int face, EntData* curve, double gain);
// The curve's points on the face: samples along its edge; empty (with *outcome) when the
// curve has none.
std::vector<Pt3D> GEI_CurveToFacePcurve(const tvk::BodyPtr& body, int face, EntData* curve,
                                        tvk::Outcome* outcome);
// The parameters of the face's point nearest p, in the unit square of its spline form.
int16_t GEI_FacePointParam(const tvk::BodyPtr& body, int face, const Pt3D& p, double* u, double* v);
// Adds the face's neighbours across its one loop to the model: in modes 1 and 2 refined
// like the face and solved with it, the edges they share moving as one (mode 2 also keeps
// the slopes across them); in the other modes held completely (mode 4 also keeps the face's
// slopes across the edges). 0 when the face has more than one loop.
int16_t GEI_AddNeighbourFaces(GEI_DeformModel* model, int face, int16_t mode, int refinement);
// The face on the other side of the edge, or -1.
int GEI_OtherFaceOfEdge(const tvk::Body& body, int face, int edge);
