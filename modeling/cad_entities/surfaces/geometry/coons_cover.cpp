// The Coons (tangent) cover over four sides (see coons_cover.h).
#include "modeling/cad_entities/surfaces/geometry/coons_cover.h"

#include <algorithm>
#include <cmath>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/math/matrix3d.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/face_ops.h"

namespace {

constexpr int32_t kSurfaceType = 15;
constexpr int32_t kCurveCategory = 1;
// Sorting the sides into a chain and orienting them use this one tolerance, so both steps agree on
// which ends meet.
constexpr double kChainTolerance = 0.001;
// How far on either side of a rail point the facets are asked which way the support lies.
constexpr double kSideProbe = 0.1;

double Length(const Pt3D& v) {
    return std::sqrt(v * v);
}

// A zero vector comes back unchanged instead of being divided by its length, so callers get a zero
// direction rather than NaN.
Pt3D Unit(const Pt3D& v) {
    const double l = Length(v);
    return l > 0.0 ? v * (1.0 / l) : v;
}

Pt3D ToPt(const tvk::Point3& p) {
    return {p.x, p.y, p.z};
}

// The nearest point of the triangle (a, b, c) to p.
Pt3D NearestOnTriangle(const Pt3D& p, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    // The tests go corner a, corner b, edge ab, corner c, edge ac, edge bc, and the first region
    // that holds p decides. The dot products are reused from test to test, so the order matters.
    const Pt3D ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab * ap, d2 = ac * ap;
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Pt3D bp = p - b;
    const double d3 = ab * bp, d4 = ac * bp;
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Pt3D cp = p - c;
    const double d5 = ab * cp, d6 = ac * cp;
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the triangle and va, vb, vc are its unscaled weights. For a (0,0,0),
    // b (1,0,0), c (0,1,0) and p (0.25,0.25,1) they are 0.5, 0.25 and 0.25, which gives the foot
    // (0.25,0.25,0).
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The surface point nearest to p with its first derivatives there.
bool DerivativesAt(EntData* support, const Pt3D& p, Pt3D* du, Pt3D* dv) {
    // Projects p onto the body's faces, then evaluates the face found at the foot's parameters.
    // The outputs are written only on success, so a caller can keep its fallback when this answers
    // false.
    ASurfClass* s = asurf_Of(support);
    if (s == nullptr || !s->body.IsBody())
        return false;
    tvk::ClosestPoint foot;
    if (!tvk::closestPointOnFaces(*s->body.body, {p.x, p.y, p.z}, -1, foot).ok() || foot.face < 0)
        return false;
    tvk::Point3 at, u, v;
    if (!tvk::faceDerivatives(*s->body.body, foot.face, foot.u, foot.v, at, u, v).ok())
        return false;
    *du = ToPt(u);
    *dv = ToPt(v);
    return true;
}

// The unit tangent of a side at its start (param 0) or end (1).
Pt3D EndTangent(CurveClass& curve, double at) {
    Pt3D p, tangent;
    // A side that cannot be evaluated yields a zero vector, which simply adds nothing to the
    // handle it would have helped to aim.
    if (curve.Evaluate(2, at, &p, &tangent) != 1)
        return {0, 0, 0};
    return Unit(tangent);
}

void DeleteAll(std::vector<CurveClass*>& curves) {
    for (CurveClass* c : curves)
        delete c;
    curves.clear();
}

}  // namespace

// Measures t along the curve's length instead of its parameter, so 0.5 is the midpoint by distance
// however unevenly the curve is parametrised. The tangent comes back with unit length, which
// COONS_CrossDirection relies on when it compares alignments.
bool curve_PointAtLengthFraction(CurveClass& curve, double t, Pt3D* point, Pt3D* tangent) {
    const double length = curve.Length(0.0, 1.0);
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(length > 0.0))
        return false;
    double param = 0;
    if (curve.ParamAtLength(length * t, point, tangent, &param) != 1)
        return false;
    *tangent = Unit(*tangent);
    return true;
}

// Reads the number of curves per family from Param[5], drops the fraction, clamps it and writes
// the result back, so the surface stores the density that was really used. A value that is not
// finite becomes the minimum; NaN compares unequal to everything, so it too is overwritten.
int COONS_Density(ASurfClass& surface) {
    double& stored = surface.fields.Param[5];
    const double n = std::isfinite(stored) ? std::trunc(stored) : COONS_MinDensity;
    const int density = static_cast<int>(std::clamp(n, double(COONS_MinDensity), double(COONS_MaxDensity)));
    if (density != stored)
        stored = density;
    return density;
}

// Answers clones that the caller owns and must delete; the parents' own curves stay untouched when
// COONS_Build reverses sides. A parent that gives no curve is skipped without an error, and the
// shortfall shows up as a count other than four.
std::vector<CurveClass*> COONS_CollectSides(ASurfClass& surface, kelList* parents) {
    std::vector<CurveClass*> sides;
    double edgeId = 0;
    for (int32_t i = 0; parents != nullptr && i < parents->GetCount(); ++i) {
        auto* parent = static_cast<EntData*>(parents->GetAt(i));
        // Param[0] to Param[4] hold the edge id for the parent at the same index. Param[5] is the
        // density, so reading stops at 4 and later parents reuse the last id.
        if (i <= 4)
            edgeId = surface.fields.Param[i];
        if (parent == nullptr)
            continue;
        if (parent->Category() == kCurveCategory) {
            if (auto* curve = dynamic_cast<CurveClass*>(parent))
                if (auto* copy = dynamic_cast<CurveClass*>(curve->Clone(Matrix3D())))
                    sides.push_back(copy);
            continue;
        }
        ASurfClass* s = asurf_Of(parent);
        // The edge curves are searched only after the wireframe has been brought up, since the
        // side is found among them by its edge id.
        if (s == nullptr || s->EnsureWireframe() == 0)
            continue;
        for (const auto& c : s->EdgeCurves())
            if (c->EdgeId() == static_cast<int32_t>(edgeId)) {
                if (auto* copy = dynamic_cast<CurveClass*>(c->Clone(Matrix3D())))
                    sides.push_back(copy);
                break;
            }
    }
    return sides;
}

// Finds the surface that a side lies on by sampling the side at four length fractions, ends
// included. One measured gap above COONS_SupportGap rules a parent out, and the first parent left
// standing wins, so the parents' order decides between two that both fit.
EntData* COONS_FindSupport(CurveClass& curve, kelList* parents) {
    for (int32_t i = 0; parents != nullptr && i < parents->GetCount(); ++i) {
        auto* parent = static_cast<EntData*>(parents->GetAt(i));
        if (parent == nullptr || parent->Type() != kSurfaceType)
            continue;
        bool near = true;
        for (double t : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}) {
            Pt3D p, tangent, foot;
            double u = 0, v = 0;
            int32_t face = -1;
            if (!curve_PointAtLengthFraction(curve, t, &p, &tangent))
                continue;
            if (GEI_ClosestPoint(parent, p, &foot, &u, &v, &face) == 1 &&
                Pt3D_Distance(p, foot) > COONS_SupportGap) {
                near = false;
                break;
            }
        }
        if (near)
            return parent;
    }
    return nullptr;
}

Pt3D COONS_ClosestOnFacets(EntData* support, const Pt3D& point) {
    ASurfClass* s = asurf_Of(support);
    if (s == nullptr)
        return point;
    // Stale facets are refreshed before the list is fetched, because the list would otherwise
    // describe an earlier shape.
    if (s->FacetsStale())
        s->UpdateFacets();
    const FaceListClass* faces = s->FacetList(false);
    if (faces == nullptr)
        return point;
    Pt3D best = point;
    // This is also the search radius: a facet 1000 or more away is not taken, and the point itself
    // is returned, which a caller measures as a gap of 0.
    double bestGap = 1000.0;
    bool found = false;
    for (int32_t f = 0; f < faces->GetCount(); ++f) {
        const FacetRec* facets = faces->GetFacetsAt(f);
        const DPt3D* v = faces->GetVerticesAt(f);
        const int32_t vertices = faces->GetVertexCountAt(f);
        for (int32_t k = 0; facets != nullptr && v != nullptr && k < faces->GetFacetCountAt(f); ++k) {
            const FacetRec& r = facets[k];
            if (r.point0 < 0 || r.point1 < 0 || r.point2 < 0 || r.point0 >= vertices ||
                r.point1 >= vertices || r.point2 >= vertices)
                continue;
            const DPt3D &fa = v[r.point0], &fb = v[r.point1], &fc = v[r.point2];
            // A facet whose box lies farther than the best gap on some axis cannot be nearer.
            if (point.x + bestGap < std::min({fa.x, fb.x, fc.x}) ||
                point.x - bestGap > std::max({fa.x, fb.x, fc.x}) ||
                point.y + bestGap < std::min({fa.y, fb.y, fc.y}) ||
                point.y - bestGap > std::max({fa.y, fb.y, fc.y}) ||
                point.z + bestGap < std::min({fa.z, fb.z, fc.z}) ||
                point.z - bestGap > std::max({fa.z, fb.z, fc.z}))
                continue;
            const Pt3D a(fa.x, fa.y, fa.z), b(fb.x, fb.y, fb.z), c(fc.x, fc.y, fc.z);
            const Pt3D foot = NearestOnTriangle(point, a, b, c);
            const double gap = Pt3D_Distance(point, foot);
            if (gap < bestGap) {
                bestGap = gap;
                best = foot;
                found = true;
                // A gap this small counts as lying on the facets, so the remaining ones are not
                // searched.
                if (gap < 1e-5)
                    return best;
            }
        }
    }
    return found ? best : point;
}

Pt3D COONS_CrossDirection(const Pt3D& point, const Pt3D& du, const Pt3D& dv, const Pt3D& tangent,
                          EntData* support) {
    // The derivative less aligned with the rail is the one that crosses it. With tangent (1,0,0),
    // du (2,0,0) and dv (0,3,0) the alignments are 1 and 0, so dv is taken. Its full length is
    // kept in the result; only the probes use the unit vector.
    const double alongU = std::fabs(Unit(du) * tangent), alongV = std::fabs(Unit(dv) * tangent);
    Pt3D d = alongU < alongV ? du : dv;
    const Pt3D s = Unit(d);
    const Pt3D ahead = point + s * kSideProbe, behind = point - s * kSideProbe;
    const double gapAhead = Pt3D_Distance(ahead, COONS_ClosestOnFacets(support, ahead));
    const double gapBehind = Pt3D_Distance(behind, COONS_ClosestOnFacets(support, behind));
    // The cross curve carries the support on past the rail: the direction that
    // leaves the support's facets.
    if (gapAhead < gapBehind)
        d = -d;
    return d;
}

// A handle farther from its end than the chord is pulled back to half the chord, not to the chord
// itself: with a chord of 10, a handle at 14 moves to 5 while one at 8 stays.
void COONS_ClampHandles(const Pt3D& a, const Pt3D& b, Pt3D* handleA, Pt3D* handleB) {
    const double chord = Pt3D_Distance(a, b);
    if (Pt3D_Distance(a, *handleA) > chord)
        *handleA = a + Unit(*handleA - a) * (chord / 2.0);
    if (Pt3D_Distance(b, *handleB) > chord)
        *handleB = b + Unit(*handleB - b) * (chord / 2.0);
}

CurveClass* COONS_CrossCurve(CurveClass& a, CurveClass& b, CurveClass& c, CurveClass& d, double t,
                             kelList* parents) {
    Pt3D pa, ta, pb, tb;
    if (!curve_PointAtLengthFraction(a, t, &pa, &ta) || !curve_PointAtLengthFraction(b, t, &pb, &tb))
        return nullptr;
    // One support is enough for a cross curve; with none there is nothing to be tangent to, and
    // the caller leaves this curve out of its family.
    EntData* sa = COONS_FindSupport(a, parents);
    EntData* sb = COONS_FindSupport(b, parents);
    if (sa == nullptr && sb == nullptr)
        return nullptr;
    Pt3D du, dv;
    Pt3D ha = pa + EndTangent(c, 0.0) * t + EndTangent(d, 0.0) * (1.0 - t);
    if (sa != nullptr && DerivativesAt(sa, pa, &du, &dv))
        ha = pa + COONS_CrossDirection(pa, du, dv, ta, sa);
    // Both handles are the tips of tangents pointing the way the curve travels, from a to b. At b
    // the curve runs into the support, so the direction that leaves the support is subtracted
    // here, where it was added at a.
    Pt3D hb = pb + EndTangent(c, 1.0) * t + EndTangent(d, 1.0) * (1.0 - t);
    if (sb != nullptr && DerivativesAt(sb, pb, &du, &dv))
        hb = pb - COONS_CrossDirection(pb, du, dv, tb, sb);
    COONS_ClampHandles(pa, pb, &ha, &hb);
    auto* spline = new BSplClass();
    spline->SetSubType(BSPL_HANDLES);
    // The two points passed through come first and their handles follow in the same order, so
    // slopeStart is 2, the index of the first handle.
    const Pt3D points[4] = {pa, pb, ha, hb};
    spline->AssignPts(points, 4);
    spline->Record().slopeStart = 2;
    if (spline->Update() == 0) {
        delete spline;
        return nullptr;
    }
    return spline;
}

// Rebuilds the inner curves of v so that they pass through points of the inner curves of u, which
// stay as they are. The first and last of each family are sides and are not changed; with no inner
// curve in either family there is nothing to do.
void COONS_ThreadFamily(std::vector<CurveClass*>& u, std::vector<CurveClass*>& v) {
    const size_t s = u.size();
    if (s < 3 || v.size() < 3)
        return;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        auto* k = dynamic_cast<BSplClass*>(v[i]);
        if (k == nullptr || k->NumDefPts() < 4)
            continue;
        const double at = static_cast<double>(i) / static_cast<double>(v.size() - 1);
        // The old ends and handles are copied out before SetPtsArray replaces the array they come
        // from.
        const Pt3D start = k->RefPts(0), end = k->RefPts(1), oldA = k->RefPts(2), oldB = k->RefPts(3);
        std::vector<Pt3D> points{start};
        for (size_t j = 1; j + 1 < s; ++j) {
            Pt3D p, tangent;
            if (curve_PointAtLengthFraction(*u[j], at, &p, &tangent))
                points.push_back(p);
        }
        points.push_back(end);
        const int32_t n = static_cast<int32_t>(points.size());
        std::vector<Pt3D> all(points);
        all.resize(2 * points.size());
        for (int32_t j = 0; j < n; ++j) {
            const Pt3D before = points[static_cast<size_t>(std::max(j - 1, 0))];
            const Pt3D after = points[static_cast<size_t>(std::min(j + 1, n - 1))];
            // Each handle reaches half the distance to the nearer neighbour, along the line
            // joining both neighbours. The 1e300 stands for the neighbour an end point lacks, so
            // that the other one decides.
            const double half = 0.5 * std::min(j > 0 ? Pt3D_Distance(points[j], before) : 1e300,
                                               j + 1 < n ? Pt3D_Distance(points[j], after) : 1e300);
            all[static_cast<size_t>(n + j)] = points[static_cast<size_t>(j)] + Unit(after - before) * half;
        }
        // The ends keep the directions the cross curve was made with.
        all[static_cast<size_t>(n)] = start + Unit(oldA - start) * (0.5 * Pt3D_Distance(start, points[1]));
        all[static_cast<size_t>(2 * n - 1)] =
            end + Unit(oldB - end) * (0.5 * Pt3D_Distance(end, points[n - 2]));
        k->SetPtsArray(std::move(all));
        // All points come first and then as many handles: five points make an array of ten with
        // the handles from index 5.
        k->Record().slopeStart = n;
        k->Update();
    }
}

int16_t COONS_Build(ASurfClass& surface, kelList* parents) {
    const int n = COONS_Density(surface);
    std::vector<CurveClass*> sides = COONS_CollectSides(surface, parents);
    if (sides.size() != 4) {
        DeleteAll(sides);
        return 0;
    }
    kelList in, chain;
    // Entries go in as EntData pointers and are cast back to EntData before the dynamic cast. The
    // lists only borrow the curves; the sides vector still owns them, so every early return
    // deletes through it.
    for (CurveClass* c : sides)
        in.Add(static_cast<EntData*>(c));
    curve_SortChain(&in, &chain, kChainTolerance, 1);
    if (chain.GetCount() != 4) {
        DeleteAll(sides);
        return 0;
    }
    curve_OrientChain(&chain, kChainTolerance);
    CurveClass* c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = dynamic_cast<CurveClass*>(static_cast<EntData*>(chain.GetAt(i)));
    if (c[0] == nullptr || c[1] == nullptr || c[2] == nullptr || c[3] == nullptr) {
        DeleteAll(sides);
        return 0;
    }
    // The oriented sides run head to tail round the loop, so opposite sides run against each
    // other. Reversing two makes each pair parallel: on a unit square c[2] then runs from (0,1) to
    // (1,1) like c[0], and c[3] from (0,0) to (0,1) like c[1]. Equal fractions on opposite sides
    // now face each other.
    c[2]->Reverse();
    c[3]->Reverse();
    std::vector<CurveClass*> crosses;
    std::vector<CurveClass*> u{c[0]}, v{c[3]};
    // The sides stand for the fractions 0 and 1, so only the inner ones are made: a density of 5
    // gives 0.25, 0.5 and 0.75.
    for (int m = 1; m <= n - 2; ++m) {
        const double t = static_cast<double>(m) / (n - 1);
        if (CurveClass* k = COONS_CrossCurve(*c[3], *c[1], *c[0], *c[2], t, parents)) {
            u.push_back(k);
            crosses.push_back(k);
        }
    }
    u.push_back(c[2]);
    for (int m = 1; m <= n - 2; ++m) {
        const double t = static_cast<double>(m) / (n - 1);
        if (CurveClass* k = COONS_CrossCurve(*c[0], *c[2], *c[1], *c[3], t, parents)) {
            v.push_back(k);
            crosses.push_back(k);
        }
    }
    v.push_back(c[1]);
    COONS_ThreadFamily(u, v);
    kelList first, second;
    for (CurveClass* k : u)
        first.Add(static_cast<EntData*>(k));
    for (CurveClass* k : v)
        second.Add(static_cast<EntData*>(k));
    const SurfBuildKernel& kernel = surfgeom_Kernel();
    const int16_t built = kernel.net != nullptr && kernel.net(&first, &second, surface, 1) != 0 ? 1 : 0;
    // The families mix sides and cross curves, so deletion goes through the two owning vectors,
    // which share no curve. It must follow the net call, which reads the curves.
    DeleteAll(crosses);
    DeleteAll(sides);
    return built;
}

// Gathers the parents in link order, counting from 1 up to the first miss. That order is
// significant: the parent found at n is matched with Param[n - 1] when the sides are collected.
int16_t SURF_BuildTangentCover(ASurfClass& surface) {
    kelList parents;
    for (int n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!link_FindParent(surface.LinkHead(), LINK_COONS_SURF, n, &parent) || parent == nullptr)
            break;
        parents.Add(parent);
    }
    return COONS_Build(surface, &parents);
}
