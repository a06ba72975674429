// Where a linear dimension's text and arrowheads finally go: the text inside
// with the dimension line broken around it, the arrowheads turned outside
// with leaders when the line is too short for them, or the text moved beyond
// an extension line with the dimension line extended to it. Rewrites G4 ... G9
// and moves the pieces; no def point or style field changes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/math/lines.h"

namespace {

// The slack is a fraction of the segment's length at either end, so rounding does not lose a
// crossing at a box corner. A line through a corner can therefore give the same point twice, once
// for each side.
constexpr double kParamSlack = 1e-6;

// The parameter is 0 at a and 1 at b and is expected to run beyond both, since a value below 0 or
// above 1 is how the callers see that a point lies past an end.
double Param(const Pt3D& p, const Pt3D& a, const Pt3D& b, Pt3D* foot = nullptr) {
    Pt3D f;
    const double t = Pt3D_ProjectOnSegment(p, a, b, &f);
    if (foot != nullptr)
        *foot = f;
    return t;
}

// The working state of one fitting run, filled by hvpdim_FitText before any method is called. E1
// and E2 are copies of the unbroken line's ends, because G4 ... G9 are overwritten in the
// dimension itself while the later steps still measure from them.
struct Fit {
    DimenClass& d;
    Pt3D E1, E2, dir, F, P2;
    // The parameter of P2's foot F on E1 E2, the length of that line, and the text's extent along
    // and across it. Without a text box w and h stay 0.
    double t = 0, b = 0, w = 0, h = 0;
    bool hasBox = false;
    Pt3D R[5];
    std::vector<Pt3D> crossings;  // on G4 G5, in side order
    uint8_t placement = DIM_PLACE_HORIZONTAL;

    explicit Fit(DimenClass& dim) : d(dim) {}

    Pt3D& G(int i) { return d.LayoutPts[static_cast<std::size_t>(i)]; }

    // 2D coordinates in the dimension plane.
    void Flat(const Pt3D& p, double* x, double* y) const {
        const Pt3D rel = p - E1;
        *x = rel * d.Style.PlaneX;
        *y = rel * d.Style.PlaneY;
    }

    // The crossings of the segment a b with the sides of R, in side order.
    std::vector<Pt3D> CrossingsWith(const Pt3D& a, const Pt3D& bEnd) const {
        std::vector<Pt3D> out;
        double ax, ay, bx, by;
        Flat(a, &ax, &ay);
        Flat(bEnd, &bx, &by);
        for (int side = 0; side < 4; ++side) {
            double cx, cy, ex, ey;
            Flat(R[side], &cx, &cy);
            Flat(R[side + 1], &ex, &ey);
            const double rx = bx - ax, ry = by - ay, sx = ex - cx, sy = ey - cy;
            // Solves a + s * r = c + u * side with 2D cross products; a parallel side has no
            // determinant and is skipped. For the segment (0,0) to (10,0) and the side (4,-1) to
            // (4,1), den is 20, s is 8 / 20 = 0.4 and u is 10 / 20 = 0.5, giving (4,0). The point
            // is taken on the 3D segment, so it keeps that segment's height.
            const double den = rx * sy - ry * sx;
            if (std::fabs(den) < 1e-12)
                continue;
            const double qx = cx - ax, qy = cy - ay;
            const double s = (qx * sy - qy * sx) / den;
            const double u = (qx * ry - qy * rx) / den;
            if (s < -kParamSlack || s > 1 + kParamSlack || u < -kParamSlack || u > 1 + kParamSlack)
                continue;
            out.push_back(a + (bEnd - a) * s);
        }
        return out;
    }

    // The first two crossings ordered from E1.
    void OrderedPair(Pt3D* nearer, Pt3D* farther) const {
        // Needs at least two crossings, which the callers check. They come in the order of the
        // box's sides, so their parameters on E1 E2 decide which is met first.
        Pt3D f0, f1;
        const double t0 = Param(crossings[0], E1, E2, &f0);
        const double t1 = Param(crossings[1], E1, E2, &f1);
        *nearer = t1 < t0 ? f1 : f0;
        *farther = t1 < t0 ? f0 : f1;
    }

    // The edge of the text box that is to come to the target point.
    bool TextEdge(Pt3D* edge) const {
        if (!hasBox)
            return false;
        const bool aligned = d.Kind() == DIM_KIND_LINEAR || d.Kind() == DIM_KIND_PARALLEL;
        if (aligned && placement == DIM_PLACE_HORIZONTAL) {
            // Horizontal text on an oblique line: where the line through P2 enters the text.
            const Pt3D far = dir * 10000.0;
            const std::vector<Pt3D> c = CrossingsWith(P2 - far, P2 + far);
            if (c.empty())
                return false;
            const Pt3D ref = t <= 1 ? E1 : E2;
            *edge = *std::min_element(c.begin(), c.end(), [&](const Pt3D& a, const Pt3D& b2) {
                return (a - ref).Length() < (b2 - ref).Length();
            });
            return true;
        }
        // The text begins where the line ends (1, 2), or stands over its last part (3, 4).
        const bool nearest = placement == DIM_PLACE_HORIZONTAL || placement == DIM_PLACE_BREAK_IN;
        const bool before = t < 0;
        // Past E1 the text lies on the other side of the line's end, so the choice is reversed.
        // With corner parameters 1.2, 1.2, 1.6 and 1.6, t not below 0 and horizontal placement,
        // the low end is wanted and the first corner at 1.2 is taken; over or under the line it is
        // 1.6.
        const bool wantLow = nearest != before;
        int best = 0;
        double bestT = Param(R[0], E1, E2);
        for (int i = 1; i < 4; ++i) {
            const double ti = Param(R[i], E1, E2);
            if (wantLow ? ti < bestT : ti > bestT) {
                best = i;
                bestT = ti;
            }
        }
        *edge = R[best];
        return true;
    }

    void MoveTextTo(const Pt3D& X) {
        Pt3D edge;
        // Placement codes without an edge rule keep the text where it is.
        if (!TextEdge(&edge))
            return;
        Pt3D q;
        Param(edge, E1, E2, &q);
        // The edge's foot ends up a tenth of the text height from X: on the E1 side for t up to 1,
        // on the E2 side beyond that. A height of 2 gives 0.2.
        q = q + dir * (t <= 1 ? 0.1 * h : -0.1 * h);
        const Pt3D by = X - q;
        d.MovePiece(-1, by.x, by.y, by.z);
    }

    double Leader() const { return d.GetArrowLeader(); }
    double ArrowLen() const { return d.GetArrowLength(); }

    // Applies when P2's foot lies past an end or the text is wider than the line; otherwise
    // nothing is changed. Here a is the length the two arrowheads need: if the line is longer they
    // stay inside and only the line is extended, else they turn outside. With a line of 10, a text
    // of 12, leader 2 and arrow length 1, a is 4, so G5 goes 2 beyond E2 and the text is moved
    // there.
    bool PlaceOutside() {
        double a = 2 * Leader();
        if (d.Style.ArrowType != 4 && 2 * ArrowLen() > a)
            a = 2 * ArrowLen();
        if (!(t > 1 || t < 0 || w > b))
            return false;
        const bool linearAlong = d.Kind() == DIM_KIND_LINEAR || d.Kind() == DIM_KIND_PARALLEL;
        const bool lp = d.Style.LeaderPresent != 0;
        Pt3D X;
        if (a < b) {
            if (t >= 0 && t <= 1) {
                G(4) = E1;
                G(5) = E2 + dir * Leader();
                G(6) = E1;
                G(7) = E2;
                if (linearAlong) {
                    G(8) = lp ? G(6) : G(4);
                    G(9) = lp ? G(4) : G(6);
                }
                X = G(5);
            } else if (t < 0) {
                G(4) = E2;
                G(5) = F;
                G(6) = E2;
                G(7) = E1;
                X = F;
            } else {
                G(4) = E1;
                G(5) = F;
                G(6) = E1;
                G(7) = E2;
                X = F;
            }
        } else {
            double L = Leader();
            // A horizontal dimension without a leader length takes three arrow lengths, so G5 and
            // G6 still stand clear of E1 and E2.
            if (d.Kind() == DIM_KIND_HORIZONTAL && L <= 0)
                L = 3 * ArrowLen();
            if (t >= 0 && t <= 1) {
                G(4) = E1;
                G(5) = E1 - dir * L;
                G(6) = E2 + dir * L;
                G(7) = E2;
                // With LeaderPresent set both pairs span from E1 to G6, which draws the line
                // between the extension lines; without it both are empty.
                G(8) = lp ? G(6) : E1;
                G(9) = lp ? E1 : G(6);
                X = G(6);
            } else if (t < 0) {
                // G8 and G9 keep E1 from hvpdim_LayoutLines in this case and the next, so G6-G9
                // draws the inner line whatever LeaderPresent says.
                G(4) = E1;
                G(5) = F;
                G(6) = E2 + dir * L;
                G(7) = E2;
                X = P2;
            } else {
                G(4) = E1;
                G(5) = E1 - dir * L;
                G(6) = F;
                G(7) = E2;
                X = P2;
            }
        }
        MoveTextTo(X);
        return true;
    }

    // The text fits between the extension lines but not together with the arrowheads. With b = 10,
    // w = 8 and a = 4, 8 < 10 < 12 holds and they turn outside, while the text stays where it is.
    bool ArrowsOutside() {
        double a = 2 * Leader();
        if (d.Style.ArrowType != 4 && a <= 0)
            a = 2 * ArrowLen();
        const double L = Leader() > 0 ? Leader() : 3 * ArrowLen();
        if (!(w < b && b < w + a))
            return false;
        G(7) = E2;
        G(6) = E2 + dir * L;
        G(5) = E1 - dir * L;
        if (d.Style.LeaderPresent == 0) {
            G(8) = E1;
            G(9) = G(6);
        } else if (crossings.size() > 1) {
            OrderedPair(&G(8), &G(9));
        }
        return true;
    }

    void BreakAroundText() {
        if (crossings.size() >= 2) {
            G(7) = E2;
            OrderedPair(&G(5), &G(6));
            G(8) = G(4);
            G(9) = G(6);
            return;
        }
        // Without a gap the line is two halves meeting at the middle, which draw as one. The cases
        // below then adjust G5 or G6 for a text that reaches past an end.
        const Pt3D M = (E1 + E2) * 0.5;
        G(5) = M;
        G(6) = M;
        G(7) = E2;
        if (!hasBox) {
            G(8) = G(4);
            G(9) = G(6);
            return;
        }
        Pt3D C;
        const double tc = Param((R[0] + R[3]) * 0.5, E1, E2, &C);
        const double c1 = (C - E1).Length(), c2 = (C - E2).Length();
        switch (placement) {
            case DIM_PLACE_HORIZONTAL: {
                // The probe starts at the end farther from the text and runs past the nearer one
                // by twice the text's distance. With E1 (0,0), E2 (10,0) and C at (1,0), it goes
                // from (10,0) to (-2,0).
                const Pt3D from = c1 <= c2 ? E2 : E1;
                const Pt3D to = c1 <= c2 ? E1 - dir * (2 * c1) : E2 + dir * (2 * c2);
                const std::vector<Pt3D> c = CrossingsWith(from, to);
                double bestDistance = 1e6;
                const Pt3D* best = nullptr;
                for (const Pt3D& p : c)
                    if ((p - E1).Length() < bestDistance) {
                        bestDistance = (p - E1).Length();
                        best = &p;
                    }
                if (best != nullptr)
                    (c1 < c2 ? G(6) : G(5)) = *best;
                break;
            }
            case DIM_PLACE_BREAK_IN:
                // G5 or G6 is both input and output here; Param writes the foot only after the
                // projection is done.
                if (c2 <= c1)
                    Param(G(5), R[0], R[1], &G(5));
                else
                    Param(G(6), R[2], R[3], &G(6));
                break;
            case DIM_PLACE_OVER:
            case DIM_PLACE_UNDER:
                // Text standing over or under the line itself needs no gap, so the two halves stay
                // as they are. Beyond an end, the line is carried on to the foot of a box corner
                // instead.
                if (tc > 0 && tc < 1)
                    return;
                if (c2 <= c1)
                    Param(R[3], E1, E2, &G(5));
                else
                    Param(R[0], E1, E2, &G(6));
                break;
            default:
                break;
        }
        G(8) = G(4);
        G(9) = G(6);
    }
};

}  // namespace

// The steps are tried in turn and the first that applies ends the run. G4 and G5 must still be the
// unbroken line from hvpdim_LayoutLines: a second run without a new layout would take a split
// segment for the whole line.
int hvpdim_FitText(DimenClass& d) {
    Fit f(d);
    const uint8_t stored = d.Style.TextPlacement;
    f.placement =
        stored >= DIM_PLACE_HORIZONTAL && stored <= DIM_PLACE_SCREEN ? stored : DIM_PLACE_HORIZONTAL;
    f.E1 = d.LayoutPts[4];
    f.E2 = d.LayoutPts[5];
    f.dir = Pt3D_Unit(f.E2 - f.E1);
    f.b = (f.E2 - f.E1).Length();
    f.P2 = d.NumDefPts() >= 3 ? d.AccessPts(0)[2] : (f.E1 + f.E2) * 0.5;
    f.t = Param(f.P2, f.E1, f.E2, &f.F);
    const int mask = f.placement == DIM_PLACE_OVER || f.placement == DIM_PLACE_UNDER ? 0 : DIM_BOX_MARGIN;
    f.hasBox = d.GetTextBox(mask, f.R) != 0;
    if (f.hasBox) {
        const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal);
        for (Pt3D& corner : f.R)
            Pt3D_ProjectOnPlane(&corner, corner, N, f.E1);
        f.h = (f.R[0] - f.R[1]).Length();
        // On a vertical dimension horizontal text stands across the line, so its height is the
        // length it takes up there.
        f.w = d.Kind() == DIM_KIND_VERTICAL && f.placement == DIM_PLACE_HORIZONTAL
                  ? f.h
                  : (f.R[0] - f.R[3]).Length();
        // Screen placement gets no crossings, so the line is not broken around such a text.
        if (f.placement != DIM_PLACE_SCREEN)
            f.crossings = f.CrossingsWith(f.E1, f.E2);
    }
    if (f.PlaceOutside())
        return 1;
    if (f.ArrowsOutside())
        return 1;
    f.BreakAroundText();
    return 1;
}
