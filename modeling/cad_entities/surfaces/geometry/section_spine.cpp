// The sections between two boundary curves in the planes square to a spine
// (subtypes 15, 17, 26 and 65; see section_sampler.h): the plane at v passes
// through the spine's point at v, square to its tangent, and the section runs
// from where it cuts boundary curve 1 to where it cuts boundary curve 2, a conic
// shaped by the kind's further curves or a straight line.
#include <cmath>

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

constexpr double kSmallestTolerance = 1e-5;
// A rho law curve's z is the rho in hundredths.
constexpr double kRhoScale = 100.0;

CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

bool At(EntData* e, double v, Pt3D* p) {
    CurveClass* c = AsCurve(e);
    Pt3D t;
    return c != nullptr && c->Evaluate(2, v, p, &t) == 1;
}

// The plane of the spine at v.
struct SpinePlane {
    Pt3D point, normal;
};
bool PlaneAt(EntData* spine, double v, SpinePlane* plane) {
    CurveClass* c = AsCurve(spine);
    if (c == nullptr || c->Evaluate(2, v, &plane->point, &plane->normal) != 1)
        return false;
    return plane->normal.Normalize();
}

// Where the plane cuts the curve nearest to the spine's point.
bool Cut(EntData* curve, const SpinePlane& plane, Pt3D* out) {
    Pt3D points[CURVE_SLICE_CAPACITY];
    int16_t count = 0;
    if (curve == nullptr || curve_SliceByPlane(curve, plane.point, plane.normal, points, &count) == 0 ||
        count < 1)
        return false;
    return Pt3D_NearestOf(plane.point, points, count, out);
}

CurveClass* Straight(const Pt3D& a, const Pt3D& b) {
    return new LineClass(&a, &b);
}

CurveClass* ConicByRho(const Pt3D& q1, const Pt3D& q2, const Pt3D& k, double rho) {
    if (Pt3D_Collinear(q1, q2, k))
        return Straight(q1, q2);
    const Pt3D points[3] = {q1, q2, k};
    return conic_MakeFrom3Points(points, rho);
}

bool Lookup(ASurfClass& surface, int count, SectionContext* c) {
    for (int i = 0; i < count; ++i) {
        EntData* parent = nullptr;
        if (!link_FindParent(surface.LinkHead(), LINK_POLY_SURF, i + 1, &parent) || parent == nullptr)
            return false;
        c->inputs[i] = parent;
    }
    return true;
}

int16_t Run(ASurfClass& surface, SectionSet& set, int parents, SectionFn fn, int16_t mode) {
    SectionContext c;
    if (!Lookup(surface, parents, &c))
        return 0;
    c.tolerance = sect_SurfTolerance(surface);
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

double sect_SurfTolerance(const EntData& surface) {
    const auto* s = dynamic_cast<const ASurfClass*>(&surface);
    const double t = s != nullptr && surface.Type() == ENT_ASURF ? s->fields.Param[6] : SECT_TOLERANCE;
    return t < kSmallestTolerance ? SECT_TOLERANCE : t;
}

// Boundary 1, boundary 2, the rho law, the slope control, the spine.
CurveClass* sect_ApexConicSection(double v, const SectionContext& c) {
    SpinePlane plane;
    Pt3D law, q1, q2, k;
    if (!At(c.inputs[2], v, &law) || !PlaneAt(c.inputs[4], v, &plane) || !Cut(c.inputs[0], plane, &q1) ||
        !Cut(c.inputs[1], plane, &q2) || !Cut(c.inputs[3], plane, &k))
        return nullptr;
    if ((q1 - q2).Length() <= c.tolerance)
        return nullptr;
    return ConicByRho(q1, q2, k, law.z / kRhoScale);
}

// Boundary 1, boundary 2, the shoulder, the slope control, the spine.
CurveClass* sect_ShoulderConicSection(double v, const SectionContext& c) {
    SpinePlane plane;
    Pt3D q1, q2, h, k;
    if (!PlaneAt(c.inputs[4], v, &plane) || !Cut(c.inputs[0], plane, &q1) || !Cut(c.inputs[1], plane, &q2) ||
        !Cut(c.inputs[2], plane, &h) || !Cut(c.inputs[3], plane, &k))
        return nullptr;
    if ((q1 - q2).Length() <= c.tolerance)
        return nullptr;
    const Pt3D points[4] = {q1, q2, k, h};
    ConicClass* conic = conic_MakeFrom4Points(points);
    if (conic != nullptr && conic->Update() == 0) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// Boundary 1, boundary 2, the rho law, the spine: the ends leave along the spine
// frame's two axes.
CurveClass* sect_FrameConicSection(double v, const SectionContext& c) {
    SpinePlane plane;
    Pt3D law, q1, q2;
    if (!At(c.inputs[2], v, &law) || !PlaneAt(c.inputs[3], v, &plane) || !Cut(c.inputs[0], plane, &q1) ||
        !Cut(c.inputs[1], plane, &q2))
        return nullptr;
    Pt3D x, y;
    Pt3D_MakeFrameAxes(plane.normal, &x, &y);
    if ((q1 - q2).Length() < c.tolerance)
        return nullptr;
    Pt3D k;
    if (!GEOM_IntersectLines(q1, q1 + x, q2, q2 + y, &k, nullptr, 0, 1, 0.0001))
        return nullptr;
    return ConicByRho(q1, q2, k, law.z / kRhoScale);
}

// Boundary 1, boundary 2, a third curve that must exist, the spine.
CurveClass* sect_SpineLineSection(double v, const SectionContext& c) {
    SpinePlane plane;
    Pt3D q1, q2;
    if (!PlaneAt(c.inputs[3], v, &plane) || !Cut(c.inputs[0], plane, &q1) || !Cut(c.inputs[1], plane, &q2))
        return nullptr;
    if ((q1 - q2).Length() < c.tolerance)
        return nullptr;
    return Straight(q1, q2);
}

int16_t sect_ApexConic(ASurfClass& surface, SectionSet& set) {
    return Run(surface, set, 5, sect_ApexConicSection, SECT_FIXED);
}
int16_t sect_ShoulderConic(ASurfClass& surface, SectionSet& set) {
    return Run(surface, set, 5, sect_ShoulderConicSection, SECT_ADAPTIVE);
}
int16_t sect_FrameConic(ASurfClass& surface, SectionSet& set) {
    return Run(surface, set, 4, sect_FrameConicSection, SECT_FIXED);
}
int16_t sect_SpineLine(ASurfClass& surface, SectionSet& set) {
    return Run(surface, set, 4, sect_SpineLineSection, SECT_FIXED);
}
