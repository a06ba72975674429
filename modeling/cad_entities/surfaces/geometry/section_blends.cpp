// The sections between two surfaces (subtypes 56, 59 and 61; see
// section_sampler.h): conics that leave each surface tangentially, in the planes
// square to a spine between an edge curve of each (56, 59), or about a hold line
// between the faces of two bodies (61).
#include <cmath>

#include "modeling/acis/queries/body_query.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/math/lines.h"

namespace {

// The hold-line blend's own tolerance, and its conic's shape.
constexpr double kHoldlineTolerance = 0.001;
constexpr double kHoldlineRho = 0.707;
// The law curve carries rho as a percentage in its z coordinate: a z of 50 becomes a conic rho of
// 0.5.
constexpr double kRhoScale = 100.0;
constexpr int32_t kAnyFace = -1;

CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// False when e is null or no curve, or when the evaluation does not answer 1. Evaluate is handed a
// real tangent address even if the caller wants none.
bool At(EntData* e, int16_t mode, double v, Pt3D* p, Pt3D* tangent = nullptr) {
    CurveClass* c = AsCurve(e);
    Pt3D scratch;
    return c != nullptr && c->Evaluate(mode, v, p, tangent != nullptr ? tangent : &scratch) == 1;
}

// A curve may cross the plane several times; the crossing nearest to the plane's own point wins,
// which keeps the section on the branch beside the spine.
bool Cut(EntData* curve, const Pt3D& point, const Pt3D& normal, Pt3D* out) {
    Pt3D points[CURVE_SLICE_CAPACITY];
    int16_t count = 0;
    if (curve == nullptr || curve_SliceByPlane(curve, point, normal, points, &count) == 0 || count < 1)
        return false;
    return Pt3D_NearestOf(point, points, count, out);
}

// Truncates toward zero, so a stored -1.0 stays -1, the any-face id.
int32_t Whole(double value) {
    return static_cast<int32_t>(value);
}

// The nearest point of a body's face (kAnyFace: of every face; the face found is
// written back) and the face's normal there.
bool Foot(EntData* body, const Pt3D& p, int32_t* face, Pt3D* foot, Pt3D* normal) {
    Pt3D near;
    double u = 0, w = 0;
    if (GEI_ClosestPoint(body, p, &near, &u, &w, face) == 0)
        return false;
    return GEI_EvalFaceByIdAt(body, *face, u, w, foot, normal) != 0;
}

// k is where the two end tangents meet. With a, b and k on one line there is no conic to span, so
// the section becomes the straight line from a to b.
CurveClass* ConicOrLine(const Pt3D& a, const Pt3D& b, const Pt3D& k, double rho) {
    if (Pt3D_Collinear(a, b, k))
        return new LineClass(&a, &b);
    const Pt3D points[3] = {a, b, k};
    return conic_MakeFrom3Points(points, rho);
}

// The blend's steps for either input order.
CurveClass* BlendSection(double v, const SectionContext& c, EntData* e1, EntData* e2, EntData* s1,
                         EntData* s2, EntData* law, EntData* spine) {
    Pt3D p, t, l;
    // The spine gives the section plane: p is its origin and the unit tangent t its normal. The
    // law is read at the same v, for its position only.
    if (!At(spine, 2, v, &p, &t) || !t.Normalize() || !At(law, 1, v, &l))
        return nullptr;
    Pt3D q1, q2, n1, n2;
    if (!Cut(e1, p, t, &q1) || !Cut(e2, p, t, &q2))
        return nullptr;
    // Each edge point is moved onto its surface in place, q1 and q2 being both input and output.
    // This relies on Foot not reading its point again once it has begun writing the result.
    if (!sect_SurfaceClosestNormal(s1, q1, &q1, &n1) || !sect_SurfaceClosestNormal(s2, q2, &q2, &n2))
        return nullptr;
    // Square to both the surface normal and the spine tangent, so each direction touches its
    // surface and stays in the section plane. With n1 = (0,1,0) and t = (0,0,1), d1 is (1,0,0).
    const Pt3D d1 = n1 ^ t, d2 = n2 ^ t;
    Pt3D k;
    if (!GEOM_IntersectLines(q1, q1 + d1, q2, q2 + d2, &k, nullptr, 0, 1, 0.0001))
        return nullptr;
    // Where the two edges run together there is nothing to blend, and this v yields no section.
    if ((q1 - q2).Length() <= c.tolerance)
        return nullptr;
    return ConicOrLine(q1, q2, k, l.z / kRhoScale);
}

// Link positions count from 1, inputs from 0. One missing parent fails the whole lookup, with the
// earlier inputs already filled.
bool Lookup(ASurfClass& surface, uint8_t link, int count, SectionContext* c) {
    for (int i = 0; i < count; ++i) {
        EntData* parent = nullptr;
        if (!link_FindParent(surface.LinkHead(), link, i + 1, &parent) || parent == nullptr)
            return false;
        c->inputs[i] = parent;
    }
    return true;
}

// The fixed count is set only for SECT_FIXED and is 0 otherwise. The rails are dropped once
// sampling is over, and the answer is 1 whatever the sampling produced.
int16_t Run(SectionSet& set, const SectionContext& c, SectionFn fn, int16_t mode) {
    set.context = &c;
    set.sectionFn = fn;
    set.mode = mode;
    set.fixedCount = mode == SECT_FIXED ? SECT_DEFAULT_FIXED_COUNT : 0;
    sect_Sample(set);
    set.rail0.reset();
    set.rail1.reset();
    return 1;
}

}  // namespace

// The curve found still belongs to the surface, so callers must not delete it. Null when the
// entity is no ENT_ASURF or no edge curve has the id.
EntData* sect_FindEdgeCurve(EntData* surface, int32_t edgeId) {
    auto* s = dynamic_cast<ASurfClass*>(surface);
    if (s == nullptr || surface->Type() != ENT_ASURF)
        return nullptr;
    for (const auto& curve : s->EdgeCurves())
        if (curve && curve->EdgeId() == edgeId)
            return curve.get();
    return nullptr;
}

bool sect_SurfaceClosestNormal(EntData* entity, const Pt3D& point, Pt3D* closest, Pt3D* normal) {
    if (entity == nullptr || entity->Type() != ENT_ASURF)
        return false;
    int32_t face = kAnyFace;
    return Foot(entity, point, &face, closest, normal);
}

// S1, S2, the rho law, the spine, then the edge curves E1 and E2.
CurveClass* sect_EdgeBlendSection(double v, const SectionContext& c) {
    return BlendSection(v, c, c.inputs[4], c.inputs[5], c.inputs[0], c.inputs[1], c.inputs[2], c.inputs[3]);
}

// E1, E2, S1, S2, the rho law, the spine.
CurveClass* sect_SurfaceBlendSection(double v, const SectionContext& c) {
    return BlendSection(v, c, c.inputs[0], c.inputs[1], c.inputs[2], c.inputs[3], c.inputs[4], c.inputs[5]);
}

// The hold line, body 1, body 2; value1 the blend distance, value2 and value3
// the face ids (-1 any face).
CurveClass* sect_HoldlineSection(double v, const SectionContext& c) {
    Pt3D p;
    if (!At(c.inputs[0], 1, v, &p))
        return nullptr;
    // A local copy, because Foot writes the face it found back into it; the next v must start from
    // the requested id again.
    int32_t f1 = Whole(c.value2);
    Pt3D p1, n1;
    if (!Foot(c.inputs[1], p, &f1, &p1, &n1))
        return nullptr;
    Pt3D along;
    // x stands off body 1 by the blend distance along its normal, and its foot on body 2 gives the
    // other end of the section.
    const Pt3D x = p1 + Pt3D_WithLength(&along, n1, c.value1);
    int32_t f2 = Whole(c.value3);
    Pt3D p2, n2;
    if (!Foot(c.inputs[2], x, &f2, &p2, &n2))
        return nullptr;
    Pt3D n;
    Pt3D_TriangleNormal(&n, p1, x, p2);
    // Square to the lines from each foot to x, within the plane of p1, x and p2. With p1 =
    // (0,0,0), x = (0,0,5) and p2 = (5,0,5), the lines run along x through p1 and along z through
    // p2, meeting at k = (5,0,0).
    const Pt3D e1 = (x - p1) ^ n, e2 = (x - p2) ^ n;
    Pt3D k;
    if (!GEOM_IntersectLines(p1, p1 + e1, p2, p2 + e2, &k, nullptr, 0, 1, 0.0001))
        return nullptr;
    return ConicOrLine(p1, p2, k, kHoldlineRho);
}

int16_t sect_EdgeBlend(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_POLY_SURF, 4, &c))
        return 0;
    // Only four inputs are linked; the edge curves are found by the ids in Param[2] and Param[3],
    // each on its own surface, so the lookup has to come first.
    c.inputs[4] = sect_FindEdgeCurve(c.inputs[0], Whole(surface.fields.Param[2]));
    c.inputs[5] = sect_FindEdgeCurve(c.inputs[1], Whole(surface.fields.Param[3]));
    if (c.inputs[4] == nullptr || c.inputs[5] == nullptr)
        return 0;
    c.value1 = surface.fields.Param[2];
    c.value2 = surface.fields.Param[3];
    c.tolerance = sect_SurfTolerance(surface);
    return Run(set, c, sect_EdgeBlendSection, SECT_FIXED);
}

int16_t sect_SurfaceBlend(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_POLY_SURF, 6, &c))
        return 0;
    c.tolerance = sect_SurfTolerance(surface);
    return Run(set, c, sect_SurfaceBlendSection, SECT_FIXED);
}

int16_t sect_Holdline(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_SURFACE_HOLDLINE, 3, &c))
        return 0;
    // Param[0] is the blend distance; Param[2] and Param[3] are the face ids on body 1 and body 2.
    c.value1 = surface.fields.Param[0];
    c.value2 = surface.fields.Param[2];
    c.value3 = surface.fields.Param[3];
    c.tolerance = kHoldlineTolerance;
    return Run(set, c, sect_HoldlineSection, SECT_ADAPTIVE);
}
