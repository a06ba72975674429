// Curves on the bodies of entities: tools imprinted on a body by their kind, a body
// split into one sheet per face after imprinting, curves imprinted along a direction,
// curves projected onto a face or onto a body by closest points, and the curves where
// two entities meet, tagged with the faces they lie on.
//
// Bodies are never changed in place: an imprint answers a new body, and only the
// caller hands it to an entity. Every imprint tells a success apart from a failure and
// from a stop by the user (Escape), so that a stopped or failed imprint never passes
// for an unchanged success.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"

class EntData;
class kelList;

// How one imprint ended.
enum class ImprintOutcome : int {
    succeeded = 0,  // the body holds the imprint (or the tool met nothing to split)
    failed,         // the kernel could not imprint; the body is as it was
    cancelled,      // the user stopped the kernel; the body is as it was
    unsupported,    // the tool is of a kind that cannot be imprinted (a text, a dimension)
};

// The directional imprint methods: project the curve along the direction onto the
// body; the part of the curve's sweep outside the body (the curve's trace on the
// faces the sweep first meets); the trace on the one face of the given id.
inline constexpr int GEI_IMPRINT_PROJECT = 1;
inline constexpr int GEI_IMPRINT_OUTSIDE_SWEEP = 2;
inline constexpr int GEI_IMPRINT_TO_FACE = 3;

// Within this distance every sample of a curve lies on the body and is imprinted as it is.
inline constexpr double GEI_ON_BODY_TOLERANCE = 0.001;

// Imprints the tool on *body (a working copy of the target entity's body) by the tool's
// kind: a curve by its chain (its projection source, the surfaces or the plane it was
// cut from, then the curve itself: on the body, projected onto the first face, or
// projected along the direction to the body); a plane surface by a disk reaching past
// the target; a solid or a kernel surface by its own body. *body changes only on
// success.
ImprintOutcome GEI_ImprintTool(EntData* tool, tvk::BodyPtr* body, const EntData* target);

// The last step of a curve's chain: a curve whose twenty samples lie within
// GEI_ON_BODY_TOLERANCE of the body is imprinted directly; any other is projected onto
// the body's first face, else along the way from its farthest sample to the body.
ImprintOutcome GEI_ImprintCurve(EntData* curve, tvk::BodyPtr* body, const EntData* target);

// The target's body with every tool imprinted, as one new sheet per face (fresh ids),
// appended to *sheets. 1 on success; 0 for no tools, no body, a failed tool (reported
// once) or a stop by the user (silent); *sheets then gains nothing.
int16_t GEI_SplitByTools(const EntData* target, const std::vector<EntData*>& tools,
                         std::vector<tvk::BodyPtr>* sheets);

// A copy of the target's body with the curve imprinted by the method along the
// direction (method GEI_IMPRINT_TO_FACE keeps only the part on the face of the id).
struct DirectedImprint {
    ImprintOutcome outcome = ImprintOutcome::failed;
    tvk::BodyPtr body;  // on success the imprinted body, else the target's body unchanged
};
DirectedImprint GEI_Imprint(const EntData* target, EntData* curve, const Pt3D& direction, int32_t faceId,
                            int method);

// The target given the source's body with every entity of the list imprinted: curves
// along the direction (when it is not zero) by the method, other tools by their kind.
// 1 when the target holds the imprinted body; 0 (its body as it was) when the source
// has no body, an imprint failed (reported) or the user stopped it (silent).
int16_t GEI_ImprintEntities(const EntData* source, EntData* target, const Pt3D& direction, int method,
                            int32_t faceId, kelList* entities);

// The curves of a projected-curve feature: the curve imprinted on a copy of the target's
// body by the method along the direction, and each new edge of the imprint (one without
// an id; with GEI_IMPRINT_TO_FACE only those on the face of the id) made a new curve
// appended to *out. A direction shorter than 1e-7 gives instead the B-spline through the
// body's points closest to the curve. 1 when curves were looked for (none may be made);
// 0 when the target has no body, the curve no wire, or the imprint failed or was stopped.
int16_t GEI_ProjectCurveOnEntity(EntData* curve, const EntData* target, const Pt3D& direction, int32_t faceId,
                                 int method, std::vector<EntData*>* out);

// GEI_ImprintEntities of the curves by projection along the direction, unless `skip`
// is set (then 0 and nothing changes).
int16_t GEI_ImprintCurves(const EntData* source, EntData* target, const Pt3D& direction, int16_t skip,
                          kelList* curves);

// The open skin between the two curves imprinted on a copy of the target's body, which
// the target then holds (ids carried over). 1 on success; 0, the target as it was,
// when a curve makes no wire, the skin fails or it cannot be imprinted. Nothing is
// reported.
int16_t GEI_ImprintCurveSkin(EntData* target, EntData* first, EntData* second);

// A strip of the given width running along a curve on a surface: the open skin from the
// base curve to a second curve beside it, given to the target. The base curve is
// `baseCurve`, or when it is null the edge of the surface entity's body with the id
// `edgeId`. The second curve is the base curve moved, at each point, by `width` along
// the direction that leaves the surface's tangent plane at `angleDegrees` towards the
// surface's normal, starting square to the curve within that plane: on the side of the
// curve's tangent crossed with the normal, or the other side when the integer part of
// `side` is not 0. It follows those points within 0.005 (up to 250 samples).
// 1 when the target holds the strip; 0, the target as it was, when the surface has no
// body, the edge is not found, the width is not above 0, the second curve cannot be
// made or is not a sound wire, it crosses itself (reported), or the skin fails
// (reported).
int16_t GEI_SkinStripAlongCurve(const EntData* surface, EntData* baseCurve, int32_t edgeId, double width,
                                double angleDegrees, double side, EntData* target);

// A new curve: the curve projected onto the face of the entity's body with the id (-1:
// the first face) along the face's normals. 1 with *out set; 0 when nothing lands.
int16_t GEI_ProjectCurveToFace(EntData* curve, const EntData* entity, int32_t faceId, EntData** out);

// A new B-spline through the closest points of the body to fifty samples of the curve.
int16_t GEI_ProjectCurveByPoints(EntData* curve, const EntData* target, EntData** out);

// The curves where the bodies of a and b meet (a plane surface without a body taking a
// disk of radius 20), as new curves appended to out, each with the id of the face of a
// it lies on as its first face id and its edge id. The number of curves; 0 for one
// entity twice, a missing body or a failed section (reported).
int16_t GEI_IntersectEntities(EntData* a, EntData* b, kelList* out);

// The curve where the two curves' extrusions meet: each curve swept straight along its
// own vector into a sheet, the first sheet cut by the second, and the first curve of
// the cut handed out in *out (the caller's, with the first curve's display attributes).
// 1 with the curve; 0, *out null, when a curve makes no wire or sheet, a vector is zero
// or the sheets do not meet. The tolerance is not used.
int16_t GEI_IntersectExtrudedCurves(EntData* first, EntData* second, const Pt3D& firstVector,
                                    const Pt3D& secondVector, double tolerance, EntData** out);

// The planar section of the entity's body as tagged curves (see GEI_IntersectEntities).
// The number of curves; 0 without a body or when the plane misses it.
int16_t GEI_PlanarSliceCurves(const EntData* entity, const Pt3D& point, const Pt3D& normal, kelList* out);

// The faces of the entity's body (its placement applied), one sheet each with fresh ids,
// appended to *sheets. A torus solid takes the path of GEI_ExplodeTorusSheets. 1, or 0
// without a body; faces the kernel cannot copy are passed over.
int16_t GEI_ExplodeToSheets(const EntData* entity, std::vector<tvk::BodyPtr>* sheets);

// A torus's sheets through spline data: its closed faces divided into four, each of
// them read as a spline record and made again as a spline face (fresh ids),
// appended to *sheets. 0 when the divided body has not exactly four faces.
int16_t GEI_ExplodeTorusSheets(const tvk::BodyPtr& body, std::vector<tvk::BodyPtr>* sheets);

// Torus solids are solids of these subtypes.
inline constexpr uint8_t GEI_TORUS_FIRST = 150;
inline constexpr uint8_t GEI_TORUS_LAST = 152;
