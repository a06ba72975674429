// The surface matching driver: clamps a copy of the surface on the matched side,
// then alternates correction steps with continuity checks and refines the copy by
// knot insertion under the worst point until the check passes or the iteration
// limit is reached.
#include "modeling/math/nurbs/knot_insert.h"
#include "modeling/math/nurbs/surface_match.h"

#include <algorithm>
#include <cstdio>

// Stripping and restoring work as a pair through the six flags in ctx, so both calls need the same
// context and the same records. Stripping twice would find the vectors already reduced, set the
// flags to 0 and leave the later restore nothing to undo.
void Match_StripOrRestoreKnots(NurbsContext& ctx, int restore, NurbsSurface& s, NurbsCurve& cs,
                               NurbsSurface& r, NurbsCurve& cr) {
    int* f = ctx.stripFlags;
    if (!restore) {
        Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, f[0]);
        Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, f[1]);
        Knots_StripEnds(cs.degree, cs.count, cs.knotCount, cs.knots, cs.mult, f[2]);
        Knots_StripEnds(r.uDegree, r.uCount, r.uKnotCount, r.uKnots, r.uMult, f[3]);
        Knots_StripEnds(r.vDegree, r.vCount, r.vKnotCount, r.vKnots, r.vMult, f[4]);
        Knots_StripEnds(cr.degree, cr.count, cr.knotCount, cr.knots, cr.mult, f[5]);
    } else {
        Knots_RestoreEnds(s.uKnotCount, s.uKnots, s.uMult, f[0]);
        Knots_RestoreEnds(s.vKnotCount, s.vKnots, s.vMult, f[1]);
        Knots_RestoreEnds(cs.knotCount, cs.knots, cs.mult, f[2]);
        Knots_RestoreEnds(r.uKnotCount, r.uKnots, r.uMult, f[3]);
        Knots_RestoreEnds(r.vKnotCount, r.vKnots, r.vMult, f[4]);
        Knots_RestoreEnds(cr.knotCount, cr.knots, cr.mult, f[5]);
        // With the flags cleared, a second restore does nothing instead of doubling the end knots
        // again.
        std::fill(f, f + 6, 0);
    }
}

namespace {

void shiftNet(NurbsSurface& s, double dx, double dy, double dz) {
    for (auto& row : s.points)
        for (auto& p : row) {
            p.x += dx;
            p.y += dy;
            p.z += dz;
        }
}

}  // namespace

// Takes the box around both control nets and moves them by one shared vector, so their position
// relative to each other is kept. With x running from 2 to 10 the centre is 6, and the nets then
// run from -4 to 4. r needs at least one point, because that point seeds the box.
void Match_CentreNets(NurbsSurface& r, NurbsSurface& s, Pt3D& centre) {
    Pt3D lo = r.points[0][0], hi = lo;
    auto grow = [&](const NurbsSurface& x) {
        for (const auto& row : x.points)
            for (const auto& p : row) {
                lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
    };
    grow(r);
    grow(s);
    centre = Pt3D((lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5, (lo.z + hi.z) * 0.5);
    shiftNet(r, -centre.x, -centre.y, -centre.z);
    shiftNet(s, -centre.x, -centre.y, -centre.z);
}

void Match_UncentreNets(NurbsSurface& r, NurbsSurface& s, NurbsSurface& o, const Pt3D& centre) {
    shiftNet(r, centre.x, centre.y, centre.z);
    shiftNet(s, centre.x, centre.y, centre.z);
    shiftNet(o, centre.x, centre.y, centre.z);
}

namespace {

// One phase: steps, checks and insertions until converged or the limit is reached.
// Returns a result code, or -1 to carry on.
template <class Step, class Check>
int runPhase(NurbsContext& ctx, const char* label, int limit, int side, bool firstReuse, GrevilleSet& set,
             NurbsSurface& o, int& notConverged, Step step, Check check) {
    int direction = -1;
    for (int i = 1; notConverged && i <= limit; ++i) {
        if (ctx.progress) {
            char text[64];
            std::snprintf(text, sizeof text, "%s counter (%d / %d)\n", label, i, limit);
            ctx.progress(text);
        }
        direction = -direction;
        // Only the first step may reuse the caller's set; later steps find it cleared and have to
        // fill it again.
        const int r = step(i, firstReuse && i == 1);
        if (r != 0)
            return r == 4 ? MatchBadWeight : r;
        SurfParam knotPos;
        const int c = check(direction, notConverged, knotPos);
        if (c == 1)
            return MatchFailed;
        if (c == 2)
            return MatchNoSpan;
        // No knot goes in after the last permitted check, so o leaves as it was measured. A limit
        // of 5 allows at most 4 insertions.
        if (notConverged && i < limit) {
            // Sides 0 and 1 run along u, so a u knot adds control points along the matched edge;
            // the other two sides need a v knot.
            const bool alongU = side == 0 || side == 1;
            const int ins = NurbsSurface_InsertKnot(alongU ? 0 : 1, o, alongU ? knotPos.u : knotPos.v, &ctx);
            if (ins == 1)
                return MatchFailed;
        }
        // o may just have gained a knot, which makes a set taken from it stale.
        set = GrevilleSet{};
    }
    return -1;
}

}  // namespace

// Mode 0 stops after tangent matching; mode 1 goes on to second derivatives once the tangent phase
// has converged. After the mode test every exit passes through finish, which undoes the stripping
// and the centring.
int Match_Surfaces(NurbsContext& ctx, int mode, double tol, double cosTol, double curvTol, NurbsSurface& s,
                   NurbsCurve& cs, NurbsSurface& r, NurbsCurve& cr, NurbsSurface& o) {
    if (mode != 0 && mode != 1)
        return MatchBadMode;
    Match_StripOrRestoreKnots(ctx, 0, s, cs, r, cr);
    // Decided once, because a step may later make o rational and finish has to undo exactly what
    // was done here. The boundary curves are not moved, as they hold u and v rather than positions
    // in space.
    const bool centred = r.rational || s.rational;
    Pt3D centre;
    if (centred)
        Match_CentreNets(r, s, centre);
    GrevilleSet set;
    auto finish = [&](int code) {
        Match_StripOrRestoreKnots(ctx, 1, s, cs, r, cr);
        if (centred) {
            if (code == MatchReached || code == MatchLimit) {
                Match_UncentreNets(r, s, o, centre);
            } else {
                // Without a usable result only r and s move back; the empty surface has no points
                // to shift.
                NurbsSurface none;
                Match_UncentreNets(r, s, none, centre);
            }
        }
        set = GrevilleSet{};
        return code;
    };
    // A boundary curve without points leaves nothing to match along.
    if (cs.count < 2 || cr.count < 2 || static_cast<int>(cs.points.size()) < cs.count ||
        static_cast<int>(cr.points.size()) < cr.count)
        return finish(MatchFailed);
    int side = 0;
    Match_BoundarySide(cs, s, side);
    if (NurbsSurface_Copy(s, o)) {
        NurbsSurface_Free(o);
        return finish(MatchFailed);
    }
    // The row updates assume a repeated end knot, with the boundary row lying on the surface's
    // edge. On an unclamped side their knot distances would not fit the derivative.
    if (NurbsSurface_ClampSide(side, o, &ctx) != 0)
        return finish(MatchFailed);

    int notConverged = 1;
    // Mode 0 checks before it steps, so a surface that already fits gets no correction. Mode 1
    // takes at least one tangent step if the limit allows it.
    if (mode == 0) {
        if (GrevilleSet_FromSurface(side, o, set))
            return finish(MatchFailed);
        if (const int g = GrevilleSet_Compute(set))
            return finish(g);
        SurfParam knotPos;
        const int c = Match_CheckG1(ctx, tol, cosTol, side, set, o, r, cr, 1, notConverged, knotPos);
        if (c == 1)
            return finish(MatchFailed);
        if (c == 2)
            return finish(MatchNoSpan);
    }
    int code = runPhase(
        ctx, "g1", ctx.g1Limit, side, mode == 0, set, o, notConverged,
        [&](int, bool reuse) { return Match_StepG1(tol, side, reuse ? 1 : 0, set, o, r, cr); },
        [&](int direction, int& nc, SurfParam& kp) {
            return Match_CheckG1(ctx, tol, cosTol, side, set, o, r, cr, direction, nc, kp);
        });
    if (code >= 0)
        return finish(code);
    // A tangent phase that ran into its limit skips this part and ends as MatchLimit.
    if (mode == 1 && !notConverged) {
        // The tangent phase cleared the set, and its insertions may have changed the number of
        // points along the side.
        if (GrevilleSet_FromSurface(side, o, set))
            return finish(MatchFailed);
        if (const int g = GrevilleSet_Compute(set))
            return finish(g);
        SurfParam knotPos;
        notConverged = 0;
        const int c = Match_CheckG2(ctx, tol, cosTol, curvTol, side, set, o, r, cr, 1, notConverged, knotPos);
        if (c == 1)
            return finish(MatchFailed);
        if (c == 2)
            return finish(MatchNoSpan);
        code = runPhase(
            ctx, "g2", ctx.g2Limit, side, true, set, o, notConverged,
            [&](int i, bool) { return Match_StepG2(tol, side, i, set, o, r, cr); },
            [&](int direction, int& nc, SurfParam& kp) {
                return Match_CheckG2(ctx, tol, cosTol, curvTol, side, set, o, r, cr, direction, nc, kp);
            });
        if (code >= 0)
            return finish(code);
    }
    return finish(notConverged ? MatchLimit : MatchReached);
}
