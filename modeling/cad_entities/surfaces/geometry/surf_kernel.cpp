// The kernel constructions of the surface builders (see surf_kernel.h): the
// entries the kernel interface offers, each handed the surface's construction
// fields as the kernel interface reads them.
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"

#include "modeling/acis/blends/face_blends.h"
#include "modeling/acis/features/deformable_faces.h"
#include "modeling/acis/features/warp.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/sweeps/draft_surface.h"
#include "modeling/acis/sweeps/net_surfaces.h"
#include "modeling/acis/sweeps/skinned_surfaces.h"
#include "modeling/acis/sweeps/swept_surfaces.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/ring_net.h"

namespace {

GEI_SurfaceBuild FieldsOf(const ASurfClass& surface) {
    const ASurfFields& f = surface.fields;
    GEI_SurfaceBuild b;
    b.IntParam1 = f.IntParam1;
    b.IntParam2 = f.IntParam2;
    b.ShortParam1 = f.ShortParam1;
    b.ShortParam2 = f.ShortParam2;
    b.IsoU = f.IsoU;
    b.IsoV = f.IsoV;
    b.FirstAxis = f.FirstAxis;
    b.SecondAxis = f.SecondAxis;
    for (int i = 0; i < 7; ++i)
        b.Param[i] = f.Param[i];
    for (int32_t i = 0; i < surface.NumDefPts(); ++i)
        b.points.push_back(surface.RefPts(i));
    return b;
}

int16_t Ruled(kelList* curves, ASurfClass& s) {
    return GEI_SkinRuled(curves, &s, FieldsOf(s));
}

int16_t Revolve(EntData* profile, ASurfClass& s) {
    return GEI_RevolveCurve(profile, &s, FieldsOf(s));
}

int16_t Skin(kelList* sections, kelList* guides, ASurfClass& s) {
    return GEI_SkinSections(sections, guides != nullptr && guides->GetCount() > 0 ? guides : nullptr, &s,
                            FieldsOf(s), 1);
}

int16_t Cover(kelList* curves, ASurfClass& s) {
    return GEI_CoverCurvesInto(curves, &s);
}

int16_t Tube(EntData* path, ASurfClass& s) {
    return GEI_TubeAlongPath(path, &s, FieldsOf(s));
}

int16_t SmoothTube(EntData* path, double radius, ASurfClass& s) {
    return GEI_TubeAlongSmoothPath(path, radius, &s);
}

int16_t Sweep(EntData* profile, EntData* path, ASurfClass& s, const Pt3D* origin, EntData* rail) {
    return GEI_SweepProfileSurface(profile, path, &s, FieldsOf(s), origin, rail);
}

// The draft within the surface's own tolerance (Param7); the option is not read by
// this form of the draft.
int16_t Draft(EntData* carrier, EntData* curve, int32_t edgeId, double length, double angle,
              double /*option*/, ASurfClass& s) {
    return GEI_DraftSurface(carrier, curve, edgeId, length, angle, &s, s.fields.Param[6]);
}

int16_t Extrude(kelList* curves, ASurfClass& s) {
    return GEI_ExtrudeCurves(curves, &s, FieldsOf(s));
}

int16_t Fillet(EntData* first, EntData* second, ASurfClass& s) {
    return GEI_BuildSurfaceFillet(first, second, &s);
}

// The bend values a bent surface keeps: the axis line's first point as the root
// (def point 0), PointParam1 the neutral axis, PointParam2 the bend direction,
// Param1 the radius, Param2 the angle in degrees, Option1 the method.
int16_t BendAboutAxis(EntData* bent, ASurfClass& s) {
    GEI_BendValues v;
    if (s.NumDefPts() > 0)
        v.root = s.RefPts(0);
    v.neutralAxis = s.fields.FirstAxis;
    v.bendDirection = s.fields.SecondAxis;
    v.radius = s.fields.Param[0];
    v.angleDegrees = s.fields.Param[1];
    v.mode = s.fields.ShortParam1;
    return GEI_BendAboutAxis(bent, &s, v);
}

// The bend onto a curve lays the line of def points 0 and 1 onto the curve, def
// points 2 to 3 its up direction.
int16_t BendToCurve(EntData* bent, EntData* curve, ASurfClass& s) {
    return GEI_BuildBendToCurve(bent, curve, &s);
}

int16_t Offset(EntData* parent, ASurfClass& s) {
    return GEI_OffsetSurface(parent, &s, FieldsOf(s));
}

// A blend of curves lofts through every parent in order; a blend of edges lofts
// between exactly two. Param1 / Param2 are the tangent factors at the first / last
// section, Param3 / Param4 the edge ids, Param5 / Param6 the face ids of a solid's
// edges, Option1 / Option2 0 to leave (reach) the end section's face tangentially.
int16_t BlendCurves(kelList* curves, ASurfClass& s) {
    return GEI_LoftSections(curves, &s, FieldsOf(s));
}

int16_t BlendEdges(EntData* first, EntData* second, ASurfClass& s) {
    return GEI_LoftTwoSections(first, second, &s, FieldsOf(s));
}

// The law cover lofts its boundary of edges to the apex at def point 0; the boundary
// entities' edge ids are IntParam2, IntParam1, Param3 .. Param6, Option1, Option2
// and the two isoline counts.
int16_t LawCover(ASurfClass& s, kelList* boundary) {
    return GEI_LoftToApex(&s, boundary, FieldsOf(s));
}

int16_t Branched(kelList* curves, ASurfClass& s) {
    return GEI_SkinBranched(curves, &s, FieldsOf(s));
}

int16_t Net(kelList* first, kelList* second, ASurfClass& s, int16_t report) {
    return GEI_NetSurface(first, second, &s, FieldsOf(s), report);
}

int16_t Deform(EntData* base, ASurfClass& s, kelList* loads) {
    return GEI_DeformFace(base, &s, loads, 1);
}

SurfBuildKernel& Current() {
    static SurfBuildKernel kernel = surfgeom_LandedKernel();
    return kernel;
}

}  // namespace

SurfBuildKernel surfgeom_LandedKernel() {
    SurfBuildKernel k;
    k.ruled = Ruled;
    k.revolve = Revolve;
    k.skin = Skin;
    k.ringNet = Srf_NetThroughRing;
    k.cover = Cover;
    k.tube = Tube;
    k.smoothTube = SmoothTube;
    k.sweep = Sweep;
    k.blendCurves = BlendCurves;
    k.blendEdges = BlendEdges;
    k.draft = Draft;
    k.extrude = Extrude;
    k.fillet = Fillet;
    k.lawCover = LawCover;
    k.bendAboutAxis = BendAboutAxis;
    k.bendToCurve = BendToCurve;
    k.offset = Offset;
    k.branched = Branched;
    k.net = Net;
    k.deform = Deform;
    return k;
}

const SurfBuildKernel& surfgeom_Kernel() {
    return Current();
}

SurfBuildKernel surfgeom_SetKernel(const SurfBuildKernel& kernel) {
    const SurfBuildKernel old = Current();
    Current() = kernel;
    return old;
}
