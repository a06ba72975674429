/*
 * Builds a surface like B but reshaped to meet a reference surface A along one of B's edges,
 * either once on request or again as the rebuild of a linked matched surface. Both ways share one
 * path: A's nearest edge curve is found by sampling, both entities are loaded as NURBS, each edge
 * becomes a line in parameter space, the changed surface is raised to cubic, and the matcher's
 * output becomes a new entity. Edges are looked up among the entities' edge curves, so these must
 * exist beforehand; the rebuild tessellates a parent that has none, the direct entry does not.
 */
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "modeling/acis/session/link.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_bridge.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_texts.h"
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/degree_elevate.h"
#include "modeling/math/nurbs/surface_match.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"

namespace {

// Null entries are skipped and the scan runs to the end, so of several curves with the same id the
// last one is answered; null when none has it. The surface keeps ownership.
const CurveClass* EdgeCurveOf(const ASurfClass* s, int edgeId) {
    const CurveClass* found = nullptr;
    for (const auto& c : s->EdgeCurves())
        if (c && c->EdgeId() == edgeId)
            found = c.get();
    return found;
}

// Evaluate is not const, hence the cast. t runs from 0 at one end of the curve to 1 at the other.
Pt3D CurvePointAt(const CurveClass& c, double t) {
    Pt3D p;
    const_cast<CurveClass&>(c).Evaluate(1, t, &p, nullptr);
    return p;
}

}  // namespace

int Srf_FindMatchingEdgeCurve(const ASurfClass* a, const ASurfClass* b, int edgeId) {
    return Srf_FindMatchingEdgeCurve(a, b, edgeId, nullptr);
}

// Scores each edge curve of A by the summed distances from the ten points to their closest points
// on it; on a tie the earlier curve stays. *meanGap is written only once B's edge was found, so a
// caller must test the id first.
int Srf_FindMatchingEdgeCurve(const ASurfClass* a, const ASurfClass* b, int edgeId, double* meanGap) {
    if (a == nullptr || b == nullptr)
        return 0;
    const CurveClass* edge = EdgeCurveOf(b, edgeId);
    if (edge == nullptr)
        return 0;
    Pt3D samples[10];
    for (int k = 0; k < 10; ++k)
        samples[k] = CurvePointAt(*edge, k / 9.0);
    // The start value is also a cutoff: a curve with a sum of 10000 or more, a mean distance of
    // 1000, is not taken. With no winner the id stays 0 and *meanGap becomes 1000.
    double best = 10000.0;
    int id = 0;
    for (const auto& x : a->EdgeCurves()) {
        if (!x)
            continue;
        double sum = 0.0;
        for (const Pt3D& p : samples) {
            Pt3D foot;
            x->ClosestPoint(0, p, &foot, nullptr, nullptr);
            sum += Vec3_Distance(foot, p);
        }
        if (sum < best) {
            best = sum;
            id = x->EdgeId();
        }
    }
    if (meanGap != nullptr)
        *meanGap = best / 10.0;
    return id;
}

// Judges each side by its worst case, the largest distance from an edge point to the nearest side
// sample, so a side that only touches the edge at a corner scores badly. The end knots are
// stripped from a copy because the caller goes on using the full form.
int NurbsSurface_BoundaryOfEdge(const NurbsSurface& full, const CurveClass& edge, NurbsCurve& boundary) {
    NurbsSurface s = full;
    int a = 0, b = 0;
    Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, a);
    Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, b);
    // The parameter range read from stripped knots: for a cubic with knots 0 0 0 1 1 1 these are
    // entries 2 and 3, so 0 and 1.
    const double u0 = s.uKnots[s.uDegree - 1], u1 = s.uKnots[s.uKnotCount - s.uDegree];
    const double v0 = s.vKnots[s.vDegree - 1], v1 = s.vKnots[s.vKnotCount - s.vDegree];
    // Sides 0 and 1 run along u at the lowest and highest v, sides 2 and 3 along v at the lowest
    // and highest u.
    const SurfParam ends[4][2] = {
        {{u0, v0}, {u1, v0}}, {{u0, v1}, {u1, v1}}, {{u0, v0}, {u0, v1}}, {{u1, v0}, {u1, v1}}};
    constexpr int kSide = 41;
    Pt3D edgePts[9];
    for (int k = 0; k < 9; ++k)
        edgePts[k] = CurvePointAt(edge, k / 8.0);
    double size = 0.0;
    for (int k = 1; k < 9; ++k)
        size += Vec3_Distance(edgePts[k], edgePts[k - 1]);
    int bestSide = -1;
    double best = 1e300;
    for (int side = 0; side < 4; ++side) {
        Pt3D pts[kSide];
        for (int k = 0; k < kSide; ++k) {
            const double t = static_cast<double>(k) / (kSide - 1);
            const SurfParam uv{ends[side][0].u + t * (ends[side][1].u - ends[side][0].u),
                               ends[side][0].v + t * (ends[side][1].v - ends[side][0].v)};
            double w = 1.0;
            NurbsSurface_PointAt(s, uv.u, uv.v, pts[k], w);
        }
        double worst = 0.0;
        for (const Pt3D& p : edgePts) {
            double d = 1e300;
            for (const Pt3D& q : pts)
                d = std::min(d, Vec3_Distance(p, q));
            worst = std::max(worst, d);
        }
        if (worst < best) {
            best = worst;
            bestSide = side;
        }
    }
    // The edge must run along the side: within a twentieth of its length (the
    // side samples are 1/40 of the side apart).
    if (bestSide < 0 || !(best <= std::max(0.05 * size, 1e-6)))
        return 0;
    // The line follows the side towards growing u or v, whichever way the edge itself runs. x and
    // y hold u and v, and z is unused.
    boundary = NurbsCurve{};
    boundary.degree = 1;
    boundary.count = 2;
    boundary.points = {Pt3D(ends[bestSide][0].u, ends[bestSide][0].v, 0),
                       Pt3D(ends[bestSide][1].u, ends[bestSide][1].v, 0)};
    boundary.weights = {1.0, 1.0};
    boundary.knots = {0.0, 1.0};
    boundary.knotCount = 2;
    Knots_Multiplicities(boundary.knots, NURBS_KNOT_TOL, boundary.mult);
    return 1;
}

// Each elevation works on stripped knots, so the end knots come off before a step and go back on
// after it. Degrees 1 by 2 take two steps in u and one in v. On a failure the surface is left
// stripped in the failing direction.
int NurbsSurface_RaiseToCubic(NurbsSurface& s) {
    for (int direction = 0; direction < 2; ++direction) {
        for (;;) {
            int& degree = direction == 0 ? s.uDegree : s.vDegree;
            if (degree >= 3)
                break;
            int stripped = 0;
            if (direction == 0)
                Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, stripped);
            else
                Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, stripped);
            NurbsSurface up;
            // A failed elevation fails the raise instead of being tried again.
            if (NurbsSurface_ElevateDegree(direction, s, up) != 0)
                return 1;
            s = std::move(up);
            NurbsSurface_ReserveEndKnots(s);
            if (direction == 0)
                Knots_RestoreEnds(s.uKnotCount, s.uKnots, s.uMult, stripped);
            else
                Knots_RestoreEnds(s.vKnotCount, s.vKnots, s.vMult, stripped);
        }
    }
    return 0;
}

// Twelve by eight control points give 60; from 14 in either direction the cap of 70 holds.
int Srf_MatchLimit(const NurbsSurface& s) {
    return std::min(SRF_MATCH_MAX_LIMIT, 5 * std::max(s.uCount, s.vCount));
}

namespace {

// The surface of the entity and the boundary along its edge, both checked.
bool LoadWithBoundary(ASurfClass* e, int edgeId, NurbsSurface& s, NurbsCurve& boundary, SurfaceForms* forms) {
    // Looked up first, so that an unknown id fails before the surface is loaded.
    const CurveClass* edge = EdgeCurveOf(e, edgeId);
    if (edge == nullptr)
        return false;
    if (Srf_LoadFromEntity(e, -1, s, nullptr, forms) == 0)
        return false;
    if (NurbsSurface_Fault(s) != NurbsFaultNone)
        return false;
    return NurbsSurface_BoundaryOfEdge(s, *edge, boundary) == 1;
}

}  // namespace

namespace {

// The match; with `update` the new entity is regenerated as a surface of its own
// (the rebuild of a matched surface skips that: only its body is taken).
int16_t MatchSurface(ASurfClass* a, ASurfClass* b, int edgeId, int mode, ASurfClass** result, bool update) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    if (mode != 0 && mode != 1)
        return 0;
    double gap = 0.0;
    const int e = Srf_FindMatchingEdgeCurve(a, b, edgeId, &gap);
    if (e == 0)
        return 0;
    // The nearest edge of A must run along B's edge: an edge the two surfaces do
    // not share is refused before anything is loaded.
    if (!(gap <= SRF_MATCH_TOLERANCE)) {
        message_Port().MessageBox(
            1, IString_Text(NURBS_TEXT_NOT_SHARED, "The edge is not shared by the two surfaces."),
            IString_Text(NURBS_TEXT_MATCH_CAPTION, "Match Surface"));
        return 0;
    }
    NurbsSurface s, r, o;
    NurbsCurve cs, cr;
    // Only B's forms are kept, because the new entity is made with them; s and cs belong to B, r
    // and cr to A.
    SurfaceForms forms;
    if (!LoadWithBoundary(b, edgeId, s, cs, &forms) || !LoadWithBoundary(a, e, r, cr, nullptr))
        return 0;
    NurbsContext ctx;
    // Taken before the raise to cubic, which adds control points and could lift the limit.
    ctx.g1Limit = ctx.g2Limit = static_cast<short>(Srf_MatchLimit(s));
    if ((s.uDegree < 3 || s.vDegree < 3) && NurbsSurface_RaiseToCubic(s) != 0)
        return 0;
    ctx.knotLogActive = true;
    ctx.knotLog.reserve(static_cast<size_t>(ctx.g1Limit));
    ctx.progress = [](const char* text) { status_Port().ui_ShowStatus(4, 0, text); };
    // One degree is handed over as its cosine. A run that stops at the iteration limit still
    // counts as a result; other codes end without an entity.
    const int code = Match_Surfaces(ctx, mode, SRF_MATCH_TOLERANCE, std::cos(std::numbers::pi / 180.0),
                                    SRF_MATCH_CURVATURE, s, cs, r, cr, o);
    if (code != MatchReached && code != MatchLimit)
        return 0;
    NurbsSurface_ReserveEndKnots(o);
    Knots_RestoreEnds(o.uKnotCount, o.uKnots, o.uMult, 1);
    Knots_RestoreEnds(o.vKnotCount, o.vKnots, o.vMult, 1);
    ASurfClass* made = nullptr;
    if (Srf_MakeEntity(o, forms, &made) == 0 || made == nullptr)
        return 0;
    made->SetSubType(ASURF_FREE);
    if (update)
        made->Update();
    *result = made;
    return 1;
}

}  // namespace

int16_t Srf_MatchSurface(ASurfClass* a, ASurfClass* b, int edgeId, int mode, ASurfClass** result) {
    return MatchSurface(a, b, edgeId, mode, result, true);
}

// The match makes a temporary entity whose body goes to the surface before the temporary is
// deleted. The returns before that leave the surface's body alone.
int16_t SURF_BuildMatch(ASurfClass& surface) {
    EntData* reference = nullptr;
    EntData* changed = nullptr;
    if (!link_FindParent(surface.LinkHead(), LINK_SURFACE_MATCH, 1, &reference) || reference == nullptr ||
        !link_FindParent(surface.LinkHead(), LINK_SURFACE_MATCH, 2, &changed) || changed == nullptr)
        return 0;
    ASurfClass* a = asurf_Of(reference);
    ASurfClass* b = asurf_Of(changed);
    if (a == nullptr || b == nullptr)
        return 0;
    // The match finds its edges by id among the edge curves, so a parent without them would make
    // it answer 0.
    if (b->EdgeCurves().empty())
        b->Tessellate(1, 0, 0);
    if (a->EdgeCurves().empty())
        a->Tessellate(1, 0, 0);
    ASurfClass* made = nullptr;
    // Param1 is a floating-point field, so the edge id is cast back to an integer.
    if (Srf_MatchSurface(a, b, static_cast<int>(surface.fields.Param[0]), surface.fields.ShortParam1,
                         &made) == 0 ||
        made == nullptr)
        return 0;
    GEI_CopyBodyTo(made, &surface, false);
    delete made;
    return 1;
}
