// Residuals and analytic Jacobians of every dimension family.
//
// Lines are (angle th, distance c from the origin) with direction
// d = (cos, sin) and left normal n = (-sin, cos); dn/dth = -d, dd/dth = n.
// The rows are differentiated as if c were a slot of its own; eval_dimension
// then carries that to the line's slots. Curves are met at a tracked
// parameter t: a residual on a curve point P(t) and its unit tangent T writes
// its gradient with respect to P and T, and `emit_curve` carries that to the
// curve's slots and to t. Rows that compare directions (parallel, tangent
// contact and the like) are sines and cosines: they count as angle rows, which
// the solver scales by the size of the sketch.
#include "platform/solver2d/dimension_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/solver2d/geometry_views.h"

namespace solver2d::detail {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Zero counts as positive, so a branch sign is either 1 or -1. A sign of 0 would multiply a
// residual and its gradient away; geometry that starts exactly on the border between two branches
// takes the positive one.
double sign_of(double v) {
    return v < 0.0 ? -1.0 : 1.0;
}

// The unit vector of `v`, or (1, 0) for the zero vector (its derivative is
// then written as zero, never left out).
vec2 unit_or_x(vec2 v, double& length) {
    // For v = (3, 4) the length is 5 and the result (0.6, 0.8). For the zero vector the length
    // stays 0 while the direction is (1, 0), so callers that divide by the length must test it,
    // whereas callers that use just the direction still get a gradient that is not zero.
    length = norm(v);
    return length > 0.0 ? (1.0 / length) * v : vec2{1.0, 0.0};
}

// Writes residuals and Jacobian entries of one dimension.
struct rows {
    double* r;
    jac_sink* jac;
    // A null sink turns each Jacobian write into nothing, which lets one evaluator serve both
    // plain residual calls and full ones. The slot may be -1, as for a dimension value that is no
    // variable; carry_to_slots passes over such entries.
    void d(int k, int slot, double v) const {
        if (jac != nullptr)
            jac->add(k, slot, v);
    }
    void d2(int k, int sx, int sy, vec2 g) const {
        d(k, sx, g.x);
        d(k, sy, g.y);
    }
    void point(int k, const point_view& p, vec2 g) const { d2(k, p.sx, p.sy, g); }
};

// The unit tangent of a curve point and its length.
struct tangent {
    vec2 t;
    double len;
};
tangent tangent_of(const curve_point& c) {
    tangent t;
    t.t = unit_or_x(c.d1, t.len);
    return t;
}

// Carries the gradient of row k with respect to the curve point (gp) and its
// unit tangent (gt) to the curve's slots and to the parameter slot.
void emit_curve(const rows& out, int k, const curve_point& c, int tslot, vec2 gp, vec2 gt) {
    // A numeric curve gets no entries here because eval_dimension differentiates the whole
    // dimension by central differences when one of its sides is such a curve.
    if (out.jac == nullptr || c.numeric)
        return;
    // A unit vector cannot change along itself, so the part of gt along T is dropped and the rest
    // divided by the speed |D|. With D = (2, 0) and gt = (1, 1), T is (1, 0) and hp is (0, 0.5).
    // At zero speed the tangent is the fixed (1, 0), and its derivative is taken as zero.
    const tangent tn = tangent_of(c);
    // dT = (dD - (dD.T) T) / |D|, so gt . dT = hp . dD.
    const vec2 hp = tn.len > 0.0 ? (1.0 / tn.len) * (gt - dot(gt, tn.t) * tn.t) : vec2{};
    for (const curve_partial& q : c.partials)
        out.d(k, q.slot, dot(gp, q.dp) + dot(hp, q.dd1));
    // Moving the parameter moves the point by the first derivative and turns the tangent through
    // the second, so both terms are needed for a row that uses the tangent.
    out.d(k, tslot, dot(gp, c.d1) + dot(hp, c.d2));
}

// The foot of a line's base point on the line, and its derivatives.
struct foot {
    // f is the foot itself, dth its derivative by the line's angle with c held, and dc its
    // derivative by c.
    vec2 f, dth, dc;
};
foot foot_of(const line_view& l) {
    // h is how far the line lies from its base point along the normal. With th = 0, base (3, 5)
    // and c = 2, h is -3 and the foot is (3, 2). Its angle derivative there is (3, 3): the normal
    // turns by -d and h itself changes by d.base.
    const double h = l.c - dot(l.n, l.base);
    return {l.base + h * l.n, dot(l.d, l.base) * l.n - h * l.d, l.n};
}

// The shape rank by which a pair is put in family order.
int rank_of(shape s) {
    switch (s) {
        case shape::point:
            return 0;
        case shape::line:
            return 1;
        case shape::circle:
            return 2;
        // Ellipses and other curves share a rank, so a pair made of one of each keeps the order
        // the user gave.
        case shape::ellipse:
        case shape::curve:
            return 3;
        case shape::none:
            break;
    }
    return 4;
}

bool is_curve(shape s) {
    return s == shape::ellipse || s == shape::curve;
}

// A real ellipse (not an offset copy of one, which is no ellipse).
bool real_ellipse(const model_data& m, int g) {
    return m.geos[g].kind == geo_kind::ellipse;
}

// Whether a curve side of the dimension is differentiated numerically.
bool numeric_side(const model_data& m, int g) {
    return m.geos[g].kind == geo_kind::offset && shape_of(m, g) == shape::curve;
}

// Working buffers shared by the evaluators on a thread: the next evaluation overwrites them, so a
// reference into them must not be kept across a call to eval_analytic or place_dimension. Two are
// needed because the curve-to-curve families hold both points at once.
thread_local curve_point scratch[2];

// The value of the dimension: its variable's iterate, or the value read.
double value_of(const model_data& m, const dim_rec& d) {
    // When a variable drives the dimension, the value comes from the working vector and d.value is
    // ignored, so residuals follow the variable as the solver or a difference step moves it.
    return d.var >= 0 ? m.work[m.vars[d.var].slot] : d.value;
}
int value_slot(const model_data& m, const dim_rec& d) {
    return d.var >= 0 ? m.vars[d.var].slot : -1;
}

// Fills r[0] up to the family's row count and, with a sink, the matching partials. The row numbers
// used here must agree with family_rows and angle_row. A curve point marked bad gives false before
// r or the sink is written. Signs and modes are read from d and not chosen again, so
// place_dimension has to have run first.
bool eval_analytic(model_data& m, const dim_rec& d, double* r, jac_sink* jac) {
    const rows out{r, jac};
    const double v = value_of(m, d);
    const int vs = value_slot(m, d);
    const int g0 = d.g[0], g1 = d.g[1], g2 = d.g[2], g3 = d.g[3];
    switch (d.fam) {
        // The gradient is the unit vector between the points. With a = (0, 0), b = (3, 4) and v =
        // 4 the residual is 1 and b's gradient (0.6, 0.8). For coincident points the direction (1,
        // 0) from unit_or_x still gives a step that can pull them apart.
        case family::dist_pp: {
            const point_view a = point_of(m, g0), b = point_of(m, g1);
            double len;
            const vec2 u = unit_or_x(b.p - a.p, len);
            r[0] = len - v;
            out.point(0, a, -u);
            out.point(0, b, u);
            out.d(0, vs, -1.0);
            return true;
        }
        // A length has no gradient where it is zero, so a zero distance is written as two
        // coordinate differences, exactly like a coincidence. The dimension's value plays no part
        // in these rows.
        case family::dist_pp_zero:
        case family::coinc_pp: {
            const point_view a = point_of(m, g0), b = point_of(m, g1);
            r[0] = b.p.x - a.p.x;
            r[1] = b.p.y - a.p.y;
            out.d(0, b.sx, 1.0);
            out.d(0, a.sx, -1.0);
            out.d(1, b.sy, 1.0);
            out.d(1, a.sy, -1.0);
            return true;
        }
        // The sign makes the measured gap positive on the side b was placed on. With a at the
        // origin, b = (-3, 0) and dir = (1, 0) the sign is -1 and the gap 3; for v = 5 the
        // residual is -2, so b is pushed further left and does not cross over.
        case family::dist_pp_dir: {
            const point_view a = point_of(m, g0), b = point_of(m, g1);
            const double s = d.sigma[0];
            r[0] = s * dot(b.p - a.p, d.dir) - v;
            out.point(0, a, -s * d.dir);
            out.point(0, b, s * d.dir);
            out.d(0, vs, -1.0);
            return true;
        }
        // n.q - c is the signed distance of the point from the line. The distance family
        // multiplies it by the side chosen at placement, while for a coincidence the side makes no
        // difference, since zero is the same from both.
        case family::dist_pl:
        case family::coinc_pl: {
            const point_view q = point_of(m, g0);
            const line_view l = line_of(m, g1);
            const double s = d.fam == family::dist_pl ? d.sigma[0] : 1.0;
            r[0] = s * (dot(l.n, q.p) - l.c) - (d.fam == family::dist_pl ? v : 0.0);
            out.point(0, q, s * l.n);
            out.d(0, l.sth, -s * dot(l.d, q.p));
            out.d(0, l.sc, -s);
            if (d.fam == family::dist_pl)
                out.d(0, vs, -1.0);
            return true;
        }
        case family::dist_pl_dir: {
            // The distance t along w from the point to the line: n.(q + t w) = c.
            const point_view q = point_of(m, g0);
            const line_view l = line_of(m, g1);
            const double s = d.sigma[0];
            double g = dot(l.n, d.dir);
            if (g == 0.0)
                g = 1e-300;
            // With n = (0, 1), c = 2, q at the origin and w = (0.6, 0.8), h is 2 and n.w is 0.8,
            // so t is 2.5 and q + t w = (1.5, 2) lies on the line.
            const double h = l.c - dot(l.n, q.p);
            r[0] = s * h / g - v;
            out.point(0, q, (-s / g) * l.n);
            out.d(0, l.sc, s / g);
            // This is the quotient rule on h / g: turning the line changes h by d.q and g by -d.w,
            // and the minus sign of the rule makes the second term positive.
            out.d(0, l.sth, s * (dot(l.d, q.p) / g + h * dot(l.d, d.dir) / (g * g)));
            out.d(0, vs, -1.0);
            return true;
        }
        // Two rows: the sine of the angle between the lines, which is zero for equal and for
        // opposite directions, and the signed distance of b from a. The distance is taken at one
        // definite point of b, its foot, so it has a meaning even while the lines are not yet
        // parallel.
        case family::dist_ll:
        case family::coinc_ll: {
            const line_view a = line_of(m, g0), b = line_of(m, g1);
            const double delta = b.th - a.th;
            r[0] = std::sin(delta);
            out.d(0, b.sth, std::cos(delta));
            out.d(0, a.sth, -std::cos(delta));
            const foot f = foot_of(b);
            const double s = d.fam == family::dist_ll ? d.sigma[0] : 1.0;
            r[1] = s * (dot(a.n, f.f) - a.c) - (d.fam == family::dist_ll ? v : 0.0);
            out.d(1, b.sth, s * dot(a.n, f.dth));
            out.d(1, b.sc, s * dot(a.n, f.dc));
            out.d(1, a.sth, -s * dot(a.d, f.f));
            out.d(1, a.sc, -s);
            if (d.fam == family::dist_ll)
                out.d(1, vs, -1.0);
            return true;
        }
        // The sign tells outside from inside. For a radius of 5 and a point 3 from the centre it
        // is -1, so the measured distance is 2, the gap to the rim.
        case family::dist_pc:
        case family::coinc_pc: {
            const point_view q = point_of(m, g0);
            const circle_view c = circle_of(m, g1);
            double len;
            const vec2 u = unit_or_x(q.p - c.cc, len);
            const bool dist = d.fam == family::dist_pc;
            const double s = dist ? d.sigma[0] : 1.0;
            r[0] = s * (len - c.r) - (dist ? v : 0.0);
            out.point(0, q, s * u);
            out.d2(0, c.sx, c.sy, -s * u);
            out.d(0, c.sr, -s);
            if (dist)
                out.d(0, vs, -1.0);
            return true;
        }
        case family::dist_lc:
        case family::tangent_lc:
        case family::normal_lc: {
            const line_view l = line_of(m, g0);
            const circle_view c = circle_of(m, g1);
            // h is the signed distance of the centre from the line. The three families differ just
            // in the constants below: the normal case asks for h = 0, a line through the centre,
            // and leaves the radius out.
            const double h = dot(l.n, c.cc) - l.c;
            double sn = 1.0, sg = 1.0, radius = 0.0, val = 0.0;
            // sn makes the centre distance positive and sg the gap. For h = -7 and radius 2 they
            // are -1 and 1, and the gap is 5. For a line cutting the circle with h = 1 and radius
            // 2 they are 1 and -1, and the gap is 1, from the line to the rim on the near side.
            if (d.fam == family::dist_lc) {
                sn = d.sigma[0];
                sg = d.sigma[1];
                radius = 1.0;
                val = v;
            } else if (d.fam == family::tangent_lc) {
                sn = d.sigma[0];
                radius = 1.0;
            }
            // sg (sn h - radius r) - v: the gap between line and circle.
            r[0] = sg * (sn * h - radius * c.r) - val;
            out.d2(0, c.sx, c.sy, (sg * sn) * l.n);
            out.d(0, l.sth, -sg * sn * dot(l.d, c.cc));
            out.d(0, l.sc, -sg * sn);
            out.d(0, c.sr, -sg * radius);
            if (d.fam == family::dist_lc)
                out.d(0, vs, -1.0);
            return true;
        }
        case family::dist_cc:
        case family::tangent_cc:
        case family::normal_cc: {
            const circle_view a = circle_of(m, g0), b = circle_of(m, g1);
            double dist;
            const vec2 e = unit_or_x(a.cc - b.cc, dist);
            // The residual as k0 D + k1 r1 + k2 r2 + k3 - v.
            double k0 = 1.0, k1 = -1.0, k2 = -1.0, k3 = 0.0, val = 0.0;
            // Mode 0 is circles apart, D - r1 - r2. Mode 1 is circles that cross, with the overlap
            // r1 + r2 - D. Mode 2 is one circle inside the other, |r1 - r2| - D: radii 5 and 2
            // with centres 1 apart have the sign 1 and give a gap of 2.
            if (d.fam == family::dist_cc) {
                val = v;
                if (d.mode == 1) {
                    k0 = -1.0;
                    k1 = k2 = 1.0;
                } else if (d.mode == 2) {
                    k0 = -1.0;
                    k1 = d.sigma[0];
                    k2 = -d.sigma[0];
                }
            } else if (d.fam == family::tangent_cc) {
                // Mode 1 is contact from inside, D = |r1 - r2|, with the sign standing for the
                // absolute value so that the derivative by each radius is a constant. Otherwise
                // the defaults give contact from outside, D = r1 + r2.
                if (d.mode == 1) {
                    k1 = -d.sigma[0];
                    k2 = d.sigma[0];
                }
            } else {
                // Orthogonal circles: D = sqrt(r1^2 + r2^2).
                const double h = std::hypot(a.r, b.r);
                r[0] = dist - h;
                out.d2(0, a.sx, a.sy, e);
                out.d2(0, b.sx, b.sy, -e);
                // Both radii zero would divide by zero here, so the partials are then written as
                // zero and the entries stay in place.
                out.d(0, a.sr, h > 0.0 ? -a.r / h : 0.0);
                out.d(0, b.sr, h > 0.0 ? -b.r / h : 0.0);
                return true;
            }
            r[0] = k0 * dist + k1 * a.r + k2 * b.r + k3 - val;
            out.d2(0, a.sx, a.sy, k0 * e);
            out.d2(0, b.sx, b.sy, -k0 * e);
            out.d(0, a.sr, k1);
            out.d(0, b.sr, k2);
            if (d.fam == family::dist_cc)
                out.d(0, vs, -1.0);
            return true;
        }
        // The two coordinate rows fix both the distance and the foot: the point must lie on the
        // curve's normal at t, at the signed distance from it. One of the two rows is taken up by
        // the tracked parameter, so the geometry loses one degree of freedom. For the coincidence
        // sv is zero and the rows are plain q - P(t).
        case family::dist_pk:
        case family::coinc_pk: {
            // q - P(t) - s v N(t), N the left unit normal.
            const point_view q = point_of(m, g0);
            const int ts = d.param_slot[1];
            curve_point& c = scratch[0];
            eval_curve(m, g1, m.work[ts], c, jac != nullptr);
            if (c.bad)
                return false;
            const bool dist = d.fam == family::dist_pk;
            const double sv = dist ? d.sigma[0] * v : 0.0;
            const vec2 nrm = perp(tangent_of(c).t);
            const vec2 res = q.p - c.p - sv * nrm;
            r[0] = res.x;
            r[1] = res.y;
            for (int k = 0; k < 2; ++k) {
                const vec2 e = k == 0 ? vec2{1, 0} : vec2{0, 1};
                out.point(k, q, e);
                // gN = -sv e; N = perp(T), so gT = -perp(gN).
                emit_curve(out, k, c, ts, -e, -perp(-sv * e));
                // The normal moves with the value, so a variable value enters both rows, in
                // proportion to the components of the normal.
                if (dist)
                    out.d(k, vs, -d.sigma[0] * (k == 0 ? nrm.x : nrm.y));
            }
            return true;
        }
        case family::angle_ll:
        case family::parallel_ll:
        case family::perp_ll: {
            const line_view a = line_of(m, g0), b = line_of(m, g1);
            // Since the sine is zero at every multiple of pi, directions half a turn apart meet
            // the row equally well, and the solution nearest the start is the one the steps tend
            // to. The perpendicular family uses the cosine for the same reason, and so accepts a
            // quarter turn either way.
            double x = b.th - a.th;
            if (d.fam == family::angle_ll)
                x -= v;
            const bool perpendicular = d.fam == family::perp_ll;
            r[0] = perpendicular ? std::cos(x) : std::sin(x);
            const double slope = perpendicular ? -std::sin(x) : std::cos(x);
            out.d(0, b.sth, slope);
            out.d(0, a.sth, -slope);
            if (d.fam == family::angle_ll)
                out.d(0, vs, -slope);
            return true;
        }
        case family::concentric: {
            const point_view a = centre_of(m, g0), b = centre_of(m, g1);
            r[0] = a.p.x - b.p.x;
            r[1] = a.p.y - b.p.y;
            out.d(0, a.sx, 1.0);
            out.d(0, b.sx, -1.0);
            out.d(1, a.sy, 1.0);
            out.d(1, b.sy, -1.0);
            return true;
        }
        case family::radius_c: {
            const circle_view c = circle_of(m, g0);
            r[0] = c.r - v;
            out.d(0, c.sr, 1.0);
            out.d(0, vs, -1.0);
            return true;
        }
        case family::major_e:
        case family::minor_e: {
            const ellipse_view e = ellipse_of(m, g0);
            const bool major = d.fam == family::major_e;
            r[0] = (major ? e.a : e.b) - v;
            // Ellipse slots run centre x, centre y, angle, major radius, minor radius, as the
            // coincident ellipse rows further down show; hence 3 and 4 here.
            out.d(0, e.s[major ? 3 : 4], 1.0);
            out.d(0, vs, -1.0);
            return true;
        }
        case family::normal_lk:
        case family::tangent_lk: {
            // n.P - c; cross(d, T) (tangent) or d.T (normal).
            const line_view l = line_of(m, g0);
            const int ts = d.param_slot[1];
            curve_point& c = scratch[0];
            eval_curve(m, g1, m.work[ts], c, jac != nullptr);
            if (c.bad)
                return false;
            const vec2 t = tangent_of(c).t;
            // Row 0 puts the curve point on the line, and row 1 sets the direction of the curve
            // there. The parameter takes up one of the two rows. An empty gradient passed to
            // emit_curve means that the row does not depend on the point or on the tangent.
            r[0] = dot(l.n, c.p) - l.c;
            out.d(0, l.sth, -dot(l.d, c.p));
            out.d(0, l.sc, -1.0);
            emit_curve(out, 0, c, ts, l.n, {});
            if (d.fam == family::tangent_lk) {
                r[1] = cross(l.d, t);
                // Turning the line changes d by n, so each direction row has the same product with
                // n in place of d as its angle derivative. cross(d, T) equals n.T, which is why n
                // is the gradient by the tangent below.
                out.d(1, l.sth, cross(l.n, t));
                emit_curve(out, 1, c, ts, {}, l.n);
            } else {
                r[1] = dot(l.d, t);
                out.d(1, l.sth, dot(l.n, t));
                emit_curve(out, 1, c, ts, {}, l.d);
            }
            return true;
        }
        case family::normal_ck:
        case family::tangent_ck: {
            // |P - cc| - r; u.T (tangent) or cross(u, T) (normal), u = (P - cc) / |P - cc|.
            const circle_view cv = circle_of(m, g0);
            const int ts = d.param_slot[1];
            curve_point& c = scratch[0];
            eval_curve(m, g1, m.work[ts], c, jac != nullptr);
            if (c.bad)
                return false;
            const vec2 t = tangent_of(c).t;
            double rho;
            const vec2 u = unit_or_x(c.p - cv.cc, rho);
            // The curve point must lie on the circle. u is the radial direction there, so row 1
            // compares the curve's tangent with the radius: square to it for tangency, along it
            // for a normal crossing.
            r[0] = rho - cv.r;
            out.d2(0, cv.sx, cv.sy, -u);
            out.d(0, cv.sr, -1.0);
            emit_curve(out, 0, c, ts, u, {});
            // The gradient through u: (g - (g.u) u) / rho.
            const auto through_u = [&](vec2 g) {
                return rho > 0.0 ? (1.0 / rho) * (g - dot(g, u) * u) : vec2{};
            };
            vec2 gp, gt;
            if (d.fam == family::tangent_ck) {
                r[1] = dot(u, t);
                gp = through_u(t);
                gt = u;
            } else {
                r[1] = cross(u, t);
                // cross(u, T) is u.x T.y - u.y T.x, so its gradient by u is (T.y, -T.x) and by T
                // is perp(u). The first still has to pass through the normalisation of u before it
                // is a gradient by the curve point.
                gp = through_u({t.y, -t.x});
                gt = perp(u);
            }
            // u depends on the curve point minus the centre, so the centre takes the opposite of
            // the point's gradient.
            out.d2(1, cv.sx, cv.sy, -gp);
            emit_curve(out, 1, c, ts, gp, gt);
            return true;
        }
        case family::normal_kk:
        case family::tangent_kk: {
            const int ts0 = d.param_slot[0], ts1 = d.param_slot[1];
            curve_point& a = scratch[0];
            curve_point& b = scratch[1];
            eval_curve(m, g0, m.work[ts0], a, jac != nullptr);
            eval_curve(m, g1, m.work[ts1], b, jac != nullptr);
            if (a.bad || b.bad)
                return false;
            const vec2 ta = tangent_of(a).t, tb = tangent_of(b).t;
            // Rows 0 and 1 bring the two curve points together and row 2 compares their tangents.
            // Two of the three rows are taken up by the two parameters, leaving one condition on
            // the curves themselves.
            r[0] = a.p.x - b.p.x;
            r[1] = a.p.y - b.p.y;
            for (int k = 0; k < 2; ++k) {
                const vec2 e = k == 0 ? vec2{1, 0} : vec2{0, 1};
                emit_curve(out, k, a, ts0, e, {});
                emit_curve(out, k, b, ts1, -e, {});
            }
            if (d.fam == family::tangent_kk) {
                // cross(ta, tb) grows with ta along -perp(tb) and with tb along perp(ta). The sine
                // is zero for opposite tangents too, so the curves may run in either sense at the
                // contact.
                r[2] = cross(ta, tb);
                emit_curve(out, 2, a, ts0, {}, -perp(tb));
                emit_curve(out, 2, b, ts1, {}, perp(ta));
            } else {
                r[2] = dot(ta, tb);
                emit_curve(out, 2, a, ts0, {}, tb);
                emit_curve(out, 2, b, ts1, {}, ta);
            }
            return true;
        }
        case family::coinc_cc: {
            const circle_view a = circle_of(m, g0), b = circle_of(m, g1);
            r[0] = a.cc.x - b.cc.x;
            r[1] = a.cc.y - b.cc.y;
            r[2] = a.r - b.r;
            out.d(0, a.sx, 1.0);
            out.d(0, b.sx, -1.0);
            out.d(1, a.sy, 1.0);
            out.d(1, b.sy, -1.0);
            out.d(2, a.sr, 1.0);
            out.d(2, b.sr, -1.0);
            return true;
        }
        case family::coinc_ee: {
            const ellipse_view a = ellipse_of(m, g0), b = ellipse_of(m, g1);
            r[0] = a.cc.x - b.cc.x;
            r[1] = a.cc.y - b.cc.y;
            // An ellipse turned by half a turn is the same ellipse, which the sine respects. Radii
            // are compared major to major and minor to minor.
            r[2] = std::sin(b.th - a.th);
            r[3] = a.a - b.a;
            r[4] = a.b - b.b;
            out.d(0, a.s[0], 1.0);
            out.d(0, b.s[0], -1.0);
            out.d(1, a.s[1], 1.0);
            out.d(1, b.s[1], -1.0);
            out.d(2, b.s[2], std::cos(b.th - a.th));
            out.d(2, a.s[2], -std::cos(b.th - a.th));
            out.d(3, a.s[3], 1.0);
            out.d(3, b.s[3], -1.0);
            out.d(4, a.s[4], 1.0);
            out.d(4, b.s[4], -1.0);
            return true;
        }
        case family::sym_pp:
        case family::sym_cc:
        case family::sym_ee: {
            // Centres mirrored about the axis: their middle on it, their
            // difference along its normal.
            const point_view a = centre_of(m, g0), b = centre_of(m, g1);
            const line_view ax = line_of(m, g2);
            const vec2 mid = 0.5 * (a.p + b.p);
            r[0] = dot(ax.n, mid) - ax.c;
            out.point(0, a, 0.5 * ax.n);
            out.point(0, b, 0.5 * ax.n);
            out.d(0, ax.sth, -dot(ax.d, mid));
            out.d(0, ax.sc, -1.0);
            // Zero when the line joining the centres is square to the axis. With the axis along x
            // and centres (2, 3) and (2, -3) both rows are zero; moving the second centre to (4,
            // -3) keeps the middle on the axis but makes this row 2.
            r[1] = dot(ax.d, b.p - a.p);
            out.point(1, a, -ax.d);
            out.point(1, b, ax.d);
            out.d(1, ax.sth, dot(ax.n, b.p - a.p));
            if (d.fam == family::sym_cc) {
                const circle_view ca = circle_of(m, g0), cb = circle_of(m, g1);
                r[2] = ca.r - cb.r;
                out.d(2, ca.sr, 1.0);
                out.d(2, cb.sr, -1.0);
            } else if (d.fam == family::sym_ee) {
                const ellipse_view ea = ellipse_of(m, g0), eb = ellipse_of(m, g1);
                // Mirroring an ellipse at angle th2 gives the angle 2 th_axis - th2, which must
                // equal th1 up to half a turn. The axis angle counts twice, hence the factor -2 in
                // its partial.
                const double x = ea.th + eb.th - 2.0 * ax.th;
                r[2] = std::sin(x);
                out.d(2, ea.s[2], std::cos(x));
                out.d(2, eb.s[2], std::cos(x));
                out.d(2, ax.sth, -2.0 * std::cos(x));
                r[3] = ea.a - eb.a;
                out.d(3, ea.s[3], 1.0);
                out.d(3, eb.s[3], -1.0);
                r[4] = ea.b - eb.b;
                out.d(4, ea.s[4], 1.0);
                out.d(4, eb.s[4], -1.0);
            }
            return true;
        }
        case family::sym_ll: {
            // The mirror image of the second line is the first: angles th1 +
            // th2 = 2 th_axis (mod pi), and the mirrored foot of the second on
            // the first.
            const line_view a = line_of(m, g0), b = line_of(m, g1), ax = line_of(m, g2);
            const double x = a.th + b.th - 2.0 * ax.th;
            r[0] = std::sin(x);
            out.d(0, a.sth, std::cos(x));
            out.d(0, b.sth, std::cos(x));
            out.d(0, ax.sth, -2.0 * std::cos(x));
            const foot f = foot_of(b);
            // h is the foot's signed distance from the axis, and going back by twice that along
            // the normal reflects it: for an axis along x, (4, 3) has h = 3 and becomes (4, -3).
            const double h = dot(ax.n, f.f) - ax.c;
            const vec2 img = f.f - (2.0 * h) * ax.n;
            r[1] = dot(a.n, img) - a.c;
            // A reflection is its own transpose, so reflecting a's normal gives the gradient by
            // the unreflected foot. The chain rule to b's angle and offset then goes through the
            // foot's own derivatives.
            const vec2 gf = a.n - (2.0 * dot(a.n, ax.n)) * ax.n;
            out.d(1, b.sth, dot(gf, f.dth));
            out.d(1, b.sc, dot(gf, f.dc));
            // d img / d th_axis = 2 ((d.f) n + h d).
            out.d(1, ax.sth, dot(a.n, 2.0 * (dot(ax.d, f.f) * ax.n + h * ax.d)));
            out.d(1, ax.sc, 2.0 * dot(a.n, ax.n));
            out.d(1, a.sth, -dot(a.d, img));
            out.d(1, a.sc, -1.0);
            return true;
        }
        case family::eqrad_cc: {
            const circle_view a = circle_of(m, g0), b = circle_of(m, g1);
            r[0] = a.r - b.r;
            out.d(0, a.sr, 1.0);
            out.d(0, b.sr, -1.0);
            return true;
        }
        case family::eqrad_ee: {
            const ellipse_view a = ellipse_of(m, g0), b = ellipse_of(m, g1);
            r[0] = a.a - b.a;
            r[1] = a.b - b.b;
            out.d(0, a.s[3], 1.0);
            out.d(0, b.s[3], -1.0);
            out.d(1, a.s[4], 1.0);
            out.d(1, b.s[4], -1.0);
            return true;
        }
        case family::eqlen: {
            const point_view a = point_of(m, g0), b = point_of(m, g1), c = point_of(m, g2),
                             e = point_of(m, g3);
            double l1, l2;
            const vec2 u1 = unit_or_x(b.p - a.p, l1), u2 = unit_or_x(e.p - c.p, l2);
            // Just the difference of the two lengths is held, so both segments are free to grow or
            // shrink together. The first pair of points and the second get opposite signs.
            r[0] = l1 - l2;
            out.point(0, a, -u1);
            out.point(0, b, u1);
            out.point(0, c, u2);
            out.point(0, e, -u2);
            return true;
        }
        case family::midpoint: {
            // (m - (a + b) / 2) . e, e the unit vector from a to b.
            const point_view a = point_of(m, g0), b = point_of(m, g1), p = point_of(m, g2);
            double len;
            const vec2 e = unit_or_x(b.p - a.p, len);
            const vec2 g = p.p - 0.5 * (a.p + b.p);
            // The single row measures how far p is from the middle along the segment; a shift of p
            // across the segment leaves it unchanged. For a = (0, 0) and b = (4, 0), both (2, 0)
            // and (2, 7) give zero.
            r[0] = dot(g, e);
            // Moving an end also turns e. This is the gradient through that turn, added for b and
            // subtracted for a, beside the half share each end has in the middle point.
            const vec2 ge = len > 0.0 ? (1.0 / len) * (g - dot(g, e) * e) : vec2{};
            out.point(0, p, e);
            out.point(0, a, -0.5 * e - ge);
            out.point(0, b, -0.5 * e + ge);
            return true;
        }
        case family::tie_parametric: {
            // q = ref + R(phi) (anchor - ref) + (tx, ty).
            const point_view q = point_of(m, g0);
            const geo_rec& c = m.geos[g1];
            // The curve moves as a rigid body with three slots: shift x, shift y and rotation
            // about ref. anchor is the place of the tied point recorded by place_dimension, and
            // the rows keep the point on that place as it is carried along.
            const double phi = m.work[c.slot + 2];
            const vec2 arm = rotate(d.anchor - c.ref, phi);
            const vec2 at = c.ref + arm + vec2{m.work[c.slot], m.work[c.slot + 1]};
            r[0] = q.p.x - at.x;
            r[1] = q.p.y - at.y;
            out.d(0, q.sx, 1.0);
            out.d(1, q.sy, 1.0);
            out.d(0, c.slot, -1.0);
            out.d(1, c.slot + 1, -1.0);
            // Turning by phi moves the carried point along perp(arm) = (-arm.y, arm.x), and the
            // residual subtracts that point, so both signs flip. With arm = (2, 0), a turn of 0.01
            // lifts the carried point by about 0.02 and lowers row 1 by the same amount.
            out.d(0, c.slot + 2, arm.y);
            out.d(1, c.slot + 2, -arm.x);
            return true;
        }
        case family::tie_spline: {
            const point_view q = point_of(m, g0);
            // A spline's poles are points of the sketch in their own right, so the tie is a plain
            // coincidence with the pole picked in choose_family.
            const point_view p = point_of(m, m.splines[m.geos[g1].spline].poles[d.tie_index]);
            r[0] = q.p.x - p.p.x;
            r[1] = q.p.y - p.p.y;
            out.d(0, q.sx, 1.0);
            out.d(0, p.sx, -1.0);
            out.d(1, q.sy, 1.0);
            out.d(1, p.sy, -1.0);
            return true;
        }
    }
    return false;
}

bool uses_numeric(const model_data& m, const dim_rec& d) {
    // Only the first nnodes entries of d.g belong to the dimension, so the loop stops there.
    for (int i = 0; i < d.nnodes; ++i)
        if (numeric_side(m, d.g[i]))
            return true;
    return false;
}

}  // namespace

// The number of residuals eval_analytic writes for a family. choose_family stores it in nrows, and
// the difference loop and misfit read that many values, so a change to the rows of a family has to
// be made here as well. Five is the largest count.
int family_rows(family f) {
    switch (f) {
        case family::dist_pp:
        case family::dist_pp_dir:
        case family::dist_pl:
        case family::dist_pl_dir:
        case family::dist_pc:
        case family::dist_lc:
        case family::dist_cc:
        case family::angle_ll:
        case family::radius_c:
        case family::major_e:
        case family::minor_e:
        case family::parallel_ll:
        case family::perp_ll:
        case family::normal_lc:
        case family::normal_cc:
        case family::coinc_pl:
        case family::coinc_pc:
        case family::tangent_lc:
        case family::tangent_cc:
        case family::eqrad_cc:
        case family::eqlen:
        case family::midpoint:
            return 1;
        case family::dist_pp_zero:
        case family::dist_ll:
        case family::dist_pk:
        case family::concentric:
        case family::normal_lk:
        case family::normal_ck:
        case family::coinc_pp:
        case family::coinc_pk:
        case family::coinc_ll:
        case family::tangent_lk:
        case family::tangent_ck:
        case family::sym_pp:
        case family::sym_ll:
        case family::eqrad_ee:
        case family::tie_parametric:
        case family::tie_spline:
            return 2;
        case family::normal_kk:
        case family::coinc_cc:
        case family::tangent_kk:
        case family::sym_cc:
            return 3;
        case family::coinc_ee:
        case family::sym_ee:
            return 5;
    }
    return 0;
}

// The families whose residual contains a value. place_dimension asks the caller for a fresh value
// for these alone; the zero distance is left out because its rows do not read one.
bool family_valued(family f) {
    switch (f) {
        case family::dist_pp:
        case family::dist_pp_dir:
        case family::dist_pl:
        case family::dist_pl_dir:
        case family::dist_ll:
        case family::dist_pc:
        case family::dist_lc:
        case family::dist_cc:
        case family::dist_pk:
        case family::angle_ll:
        case family::radius_c:
        case family::major_e:
        case family::minor_e:
            return true;
        default:
            return false;
    }
}

// Tells which sides need a tracked curve parameter. In the mixed families the curve is side 1,
// because choose_family has put the point, line or circle first; eval_analytic relies on that when
// it reads param_slot[1].
bool family_param_side(family f, int side) {
    switch (f) {
        case family::dist_pk:
        case family::coinc_pk:
        case family::normal_lk:
        case family::normal_ck:
        case family::tangent_lk:
        case family::tangent_ck:
            return side == 1;
        case family::normal_kk:
        case family::tangent_kk:
            return true;
        default:
            return false;
    }
}

// Marks the rows that are sines or cosines, by the row numbers eval_analytic uses. For example row
// 0 of two mirrored lines is an angle and row 1 a length, while for a line against a curve it is
// the other way round. Renumbering rows there must be matched here.
bool angle_row(const dim_rec& d, int k) {
    switch (d.fam) {
        case family::angle_ll:
        case family::parallel_ll:
        case family::perp_ll:
            return true;
        case family::dist_ll:
        case family::coinc_ll:
        case family::sym_ll:
            return k == 0;
        case family::normal_lk:
        case family::normal_ck:
        case family::tangent_lk:
        case family::tangent_ck:
            return k == 1;
        case family::normal_kk:
        case family::tangent_kk:
        case family::coinc_ee:
        case family::sym_ee:
            return k == 2;
        default:
            return false;
    }
}

// Picks the family from the dimension type and the shapes of its geometry, filling fam, g and
// nrows. The user's own order stays in user_g. nrows is set on success only, whereas g and fam may
// already have changed when an error is returned, so the result has to be checked before d is
// used.
call_result choose_family(model_data& m, dim_rec& d) {
    shape s[4];
    for (int i = 0; i < d.nnodes; ++i) {
        s[i] = shape_of(m, d.user_g[i]);
        if (s[i] == shape::none)
            return call_result::unsupported_geometry;
        d.g[i] = d.user_g[i];
    }
    // Shapes are read for nnodes entries only, so each case checks its count before it looks at s
    // or reorders the pair; otherwise it would read entries that were not set.
    const auto need = [&](int n) { return d.nnodes == n; };
    // Puts the pair in family order: point, line, circle, then curves.
    const auto order_pair = [&]() {
        // The geometry and its shape are swapped together so they stay matched. The comparison is
        // strict, so equal shapes keep the user's order, on which the signs of a directed distance
        // or an angle depend.
        if (rank_of(s[1]) < rank_of(s[0])) {
            std::swap(d.g[0], d.g[1]);
            std::swap(s[0], s[1]);
        }
    };
    const auto pair_is = [&](shape a, shape b) { return s[0] == a && s[1] == b; };
    bool ok = true;
    switch (d.type) {
        case dimension_type::distance:
            if (!need(2))
                return call_result::wrong_node_count;
            order_pair();
            // A directed distance stays directed even at value 0; the test for zero applies to
            // undirected pairs of points. The direction matters for point to point and point to
            // line, and the other pairs take the same family with or without it. Line to curve,
            // circle to curve and curve to curve distances are refused.
            if (pair_is(shape::point, shape::point))
                d.fam = d.directed       ? family::dist_pp_dir
                        : d.value == 0.0 ? family::dist_pp_zero
                                         : family::dist_pp;
            else if (pair_is(shape::point, shape::line))
                d.fam = d.directed ? family::dist_pl_dir : family::dist_pl;
            else if (pair_is(shape::line, shape::line))
                d.fam = family::dist_ll;
            else if (pair_is(shape::point, shape::circle))
                d.fam = family::dist_pc;
            else if (pair_is(shape::line, shape::circle))
                d.fam = family::dist_lc;
            else if (pair_is(shape::circle, shape::circle))
                d.fam = family::dist_cc;
            else if (s[0] == shape::point && is_curve(s[1]))
                d.fam = family::dist_pk;
            else
                ok = false;
            break;
        case dimension_type::angle:
            if (!need(2))
                return call_result::wrong_node_count;
            ok = pair_is(shape::line, shape::line);
            d.fam = family::angle_ll;
            break;
        case dimension_type::concentric:
            if (!need(2))
                return call_result::wrong_node_count;
            ok = has_centre(m, d.g[0]) && has_centre(m, d.g[1]);
            d.fam = family::concentric;
            break;
        case dimension_type::parallel:
            if (!need(2))
                return call_result::wrong_node_count;
            ok = pair_is(shape::line, shape::line);
            d.fam = family::parallel_ll;
            break;
        case dimension_type::perpendicular:
        case dimension_type::normal:
            if (!need(2))
                return call_result::wrong_node_count;
            order_pair();
            // Perpendicular and normal share this table, so two lines give the same cosine row
            // under either type. A point in the pair matches nothing and is refused.
            if (pair_is(shape::line, shape::line))
                d.fam = family::perp_ll;
            else if (pair_is(shape::line, shape::circle))
                d.fam = family::normal_lc;
            else if (pair_is(shape::circle, shape::circle))
                d.fam = family::normal_cc;
            else if (s[0] == shape::line && is_curve(s[1]))
                d.fam = family::normal_lk;
            else if (s[0] == shape::circle && is_curve(s[1]))
                d.fam = family::normal_ck;
            else if (is_curve(s[0]) && is_curve(s[1]))
                d.fam = family::normal_kk;
            else
                ok = false;
            break;
        case dimension_type::coincident:
            if (!need(2))
                return call_result::wrong_node_count;
            order_pair();
            if (pair_is(shape::point, shape::point))
                d.fam = family::coinc_pp;
            else if (pair_is(shape::point, shape::line))
                d.fam = family::coinc_pl;
            else if (pair_is(shape::point, shape::circle))
                d.fam = family::coinc_pc;
            else if (s[0] == shape::point && is_curve(s[1]))
                d.fam = family::coinc_pk;
            else if (pair_is(shape::line, shape::line))
                d.fam = family::coinc_ll;
            else if (pair_is(shape::circle, shape::circle))
                d.fam = family::coinc_cc;
            else if (real_ellipse(m, d.g[0]) && real_ellipse(m, d.g[1]))
                d.fam = family::coinc_ee;
            else
                ok = false;
            break;
        case dimension_type::tangent:
            if (!need(2))
                return call_result::wrong_node_count;
            order_pair();
            // Two lines have no tangent family and end as unsupported, and so does a pair that
            // contains a point.
            if (pair_is(shape::line, shape::circle))
                d.fam = family::tangent_lc;
            else if (pair_is(shape::circle, shape::circle))
                d.fam = family::tangent_cc;
            else if (s[0] == shape::line && is_curve(s[1]))
                d.fam = family::tangent_lk;
            else if (s[0] == shape::circle && is_curve(s[1]))
                d.fam = family::tangent_ck;
            else if (is_curve(s[0]) && is_curve(s[1]))
                d.fam = family::tangent_kk;
            else
                ok = false;
            break;
        case dimension_type::symmetric:
            if (!need(3))
                return call_result::wrong_node_count;
            // The third geometry is the axis and must be a line. The pair is not reordered because
            // both members must be of one shape, circles with circles and ellipses with ellipses.
            if (s[2] != shape::line)
                ok = false;
            else if (pair_is(shape::point, shape::point))
                d.fam = family::sym_pp;
            else if (pair_is(shape::line, shape::line))
                d.fam = family::sym_ll;
            else if (pair_is(shape::circle, shape::circle))
                d.fam = family::sym_cc;
            else if (real_ellipse(m, d.g[0]) && real_ellipse(m, d.g[1]))
                d.fam = family::sym_ee;
            else
                ok = false;
            break;
        case dimension_type::radius:
            if (!need(1))
                return call_result::wrong_node_count;
            ok = s[0] == shape::circle;
            d.fam = family::radius_c;
            break;
        case dimension_type::major_radius:
        case dimension_type::minor_radius:
            if (!need(1))
                return call_result::wrong_node_count;
            ok = real_ellipse(m, d.g[0]);
            d.fam = d.type == dimension_type::major_radius ? family::major_e : family::minor_e;
            break;
        case dimension_type::equal_radius:
            if (!need(2))
                return call_result::wrong_node_count;
            if (pair_is(shape::circle, shape::circle))
                d.fam = family::eqrad_cc;
            else if (real_ellipse(m, d.g[0]) && real_ellipse(m, d.g[1]))
                d.fam = family::eqrad_ee;
            else
                ok = false;
            break;
        case dimension_type::equal_length:
            if (!need(4))
                return call_result::wrong_node_count;
            for (int i = 0; i < 4; ++i)
                ok = ok && s[i] == shape::point;
            d.fam = family::eqlen;
            break;
        case dimension_type::midpoint:
            if (!need(3))
                return call_result::wrong_node_count;
            ok = s[0] == shape::point && s[1] == shape::point && s[2] == shape::point;
            d.fam = family::midpoint;
            break;
        case dimension_type::control_point: {
            if (!need(2))
                return call_result::wrong_node_count;
            const geo_rec& c = m.geos[d.g[1]];
            // The point has to be given first and the curve second, since this type does not
            // reorder its pair.
            ok = s[0] == shape::point && (c.kind == geo_kind::parametric || c.kind == geo_kind::spline);
            // ties is used as the index of the next pole, so it must stay below the number of
            // poles: with 4 poles, 0 to 3 are accepted and 4 is refused. A parametric curve has no
            // such limit.
            if (ok && c.kind == geo_kind::spline)
                ok = c.ties < int(m.splines[c.spline].poles.size());
            d.fam = c.kind == geo_kind::spline ? family::tie_spline : family::tie_parametric;
            d.tie_index = c.ties;
            break;
        }
        default:
            return call_result::unknown_type;
    }
    if (!ok)
        return call_result::unsupported_geometry;
    d.nrows = family_rows(d.fam);
    return call_result::ok;
}

// Collects the slots the dimension reads: its geometry, its tracked parameters and its value
// variable. New slots are appended, but the sort and the removal of duplicates run over the whole
// vector, including what the caller had in it. Two sides may share a slot, and eval_dimension
// would otherwise differentiate it twice and add its entry twice.
void dimension_slots(const model_data& m, const dim_rec& d, std::vector<int>& out) {
    for (int i = 0; i < d.nnodes; ++i)
        geometry_slots(m, d.g[i], out);
    for (int side = 0; side < 2; ++side)
        if (d.param_slot[side] >= 0)
            out.push_back(d.param_slot[side]);
    if (d.var >= 0)
        out.push_back(m.vars[d.var].slot);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {

// A line's c is its offset slot plus n(angle) . base, so an entry on the
// offset slot also stands for one on the angle slot; a circle's radius is the
// size of its radius slot.
void carry_to_slots(const model_data& m, jac_sink& jac, size_t first) {
    // The end is fixed before the loop because add appends to the same vector; entries written
    // here must not be carried a second time. first keeps entries of earlier dimensions out, which
    // have been carried already.
    const size_t end = jac.entries.size();
    for (size_t i = first; i < end; ++i) {
        // A copy, since add may move the vector's storage and leave a reference dangling.
        const jac_entry e = jac.entries[i];
        if (e.slot < 0)
            continue;
        const int g = m.slot_geo[e.slot];
        if (g < 0)
            continue;
        // For a line at angle 0 with base (3, 5), c is the offset plus 5 and changes by -3 per
        // unit of angle, so an entry 1 on the offset slot adds -3 on the angle slot. For a circle
        // whose radius slot holds -2 the radius is 2 and shrinks as the slot grows, so the entry
        // changes sign.
        const geo_rec& gr = m.geos[g];
        if (gr.kind == geo_kind::line && e.slot == gr.slot + 1)
            jac.add(e.row, gr.slot, -e.v * dot(unit(m.work[gr.slot]), gr.ref));
        else if (gr.kind == geo_kind::circle && e.slot == gr.slot + 2 && m.work[e.slot] < 0.0)
            jac.entries[i].v = -e.v;
    }
}

}  // namespace

// Writes the residuals of one dimension and, with a sink, its partials by the solver's slots. It
// takes the analytic path with the carry step where every side allows it, and central differences
// otherwise. On false, r and the entries added so far are not to be used.
bool eval_dimension(model_data& m, int dim, double* r, jac_sink* jac) {
    const dim_rec& d = m.dims[dim];
    if (jac == nullptr)
        return eval_analytic(m, d, r, nullptr);
    if (!uses_numeric(m, d)) {
        const size_t first = jac->entries.size();
        if (!eval_analytic(m, d, r, jac))
            return false;
        carry_to_slots(m, *jac, first);
        return true;
    }
    // An offset copy of a curve has no analytic partials: central differences
    // over every slot the dimension depends on.
    if (!eval_analytic(m, d, r, nullptr))
        return false;
    // Kept between calls on the same thread to reuse its storage, so it has to be emptied before
    // dimension_slots appends to it.
    thread_local std::vector<int> slots;
    slots.clear();
    dimension_slots(m, d, slots);
    double hi[kMaxRows], lo[kMaxRows];
    // The steps are taken on the raw slots, so the dependence of a line's c on its angle and the
    // sign of a circle's radius are already in the differences, and carry_to_slots must not be run
    // on them.
    for (int s : slots) {
        const double x = m.work[s];
        // The step is relative for large values and absolute for small ones: 5e-4 at x = 500, and
        // 1e-6 at x = 0.2 or at zero, where a purely relative step would vanish.
        const double h = 1e-6 * std::max(1.0, std::fabs(x));
        m.work[s] = x + h;
        const bool a = eval_analytic(m, d, hi, nullptr);
        m.work[s] = x - h;
        const bool b = eval_analytic(m, d, lo, nullptr);
        // The saved value goes back before the failure test, so that an early return does not
        // leave the working vector shifted. Assigning x restores it exactly, where subtracting the
        // step again could leave a rounding error.
        m.work[s] = x;
        if (!a || !b)
            return false;
        for (int k = 0; k < d.nrows; ++k)
            jac->add(k, s, (hi[k] - lo[k]) / (2.0 * h));
    }
    return true;
}

// An equation has one row. A linear one is summed from its terms with exact partials; any other is
// asked of the caller's callback and differentiated numerically. False means that the callback
// failed or gave a value that is not finite.
bool eval_equation(model_data& m, int eq, double* r, jac_sink* jac) {
    const eq_rec& e = m.eqs[eq];
    if (e.linear) {
        double sum = e.constant;
        // A variable that occurs in several terms adds one entry per term, each with its own
        // coefficient, just as it adds to the sum each time.
        for (const term_rec& t : e.terms) {
            const int s = m.vars[t.var].slot;
            sum += t.coefficient * m.work[s];
            if (jac != nullptr)
                jac->add(0, s, t.coefficient);
        }
        r[0] = sum;
        return true;
    }
    const auto residual = [&](double& out) {
        // Preset to NaN so that a callback which reports success without writing a value still
        // counts as failed. The callback is handed no variable values; a step is made by changing
        // m.work before the call.
        out = kNaN;
        return m.fn.equation_residual(e.app, &out) == 0 && std::isfinite(out);
    };
    if (!residual(r[0]))
        return false;
    if (jac == nullptr)
        return true;
    for (size_t i = 0; i < e.terms.size(); ++i) {
        const int s = m.vars[e.terms[i].var].slot;
        // Different terms can lead to the same slot. One central difference already holds the
        // whole effect of that slot, so a second entry would double it.
        bool seen = false;
        for (size_t j = 0; j < i; ++j)
            seen = seen || m.vars[e.terms[j].var].slot == s;
        if (seen)
            continue;
        const double x = m.work[s];
        const double h = 1e-6 * std::max(1.0, std::fabs(x));
        double a, b;
        m.work[s] = x + h;
        const bool ok_a = residual(a);
        m.work[s] = x - h;
        const bool ok_b = residual(b);
        m.work[s] = x;
        if (!ok_a || !ok_b)
            return false;
        jac->add(0, s, (a - b) / (2.0 * h));
    }
    return true;
}

namespace {

// The squared size of a dimension's residual, angle rows weighed by `scale`:
// what the first placement of tracked parameters minimises.
double misfit(model_data& m, int dim, double scale, bool& ok) {
    double r[kMaxRows];
    ok = eval_analytic(m, m.dims[dim], r, nullptr);
    double sum = 0.0;
    for (int k = 0; k < m.dims[dim].nrows; ++k) {
        // Puts sines and lengths in one unit before they are added: at scale 100, a sine of 0.02
        // weighs as much as a length of 2 and adds 4 to the sum.
        const double w = angle_row(m.dims[dim], k) ? scale : 1.0;
        sum += w * w * r[k] * r[k];
    }
    return sum;
}

// The range over which a tracked parameter on curve g is first looked for.
void search_range(const model_data& m, int g, double& lo, double& hi) {
    if (curve_range(m, g, lo, hi))
        return;
    // An offset is searched over the range of the curve it copies, so the copy of an ellipse gets
    // a full turn. Other curves without a range of their own are searched from -1 to 1.
    const geo_kind k = m.geos[g].kind == geo_kind::offset ? m.geos[m.geos[g].base].kind : m.geos[g].kind;
    if (k == geo_kind::ellipse) {
        lo = -std::numbers::pi;
        hi = std::numbers::pi;
    } else {
        lo = -1.0;
        hi = 1.0;
    }
}

// Places the tracked parameters the first time: the caller's help parameter
// when it gives one within the curve's range, else the best of samples over
// the range (a grid for two curves).
bool place_parameters(model_data& m, int dim, double scale) {
    dim_rec& d = m.dims[dim];
    int sides[2], count = 0;
    for (int side = 0; side < 2; ++side) {
        if (d.param_slot[side] < 0)
            continue;
        const int g = d.g[side];
        const int slot = d.param_slot[side];
        double lo, hi;
        const bool bounded = curve_range(m, g, lo, hi);
        const geo_kind k = m.geos[g].kind;
        // Starts as NaN so that a curve kind for which the caller is not asked, such as an
        // ellipse, goes on to the sampling, as does a callback answer that is not finite or lies
        // outside the range.
        double t = kNaN;
        if (k == geo_kind::spline || k == geo_kind::parametric ||
            (k == geo_kind::offset && shape_of(m, g) == shape::curve))
            t = m.fn.help_parameter(d.app, m.geos[g].app);
        if (std::isfinite(t) && (!bounded || (t >= lo && t <= hi))) {
            m.value[slot] = m.work[slot] = t;
        } else {
            sides[count++] = side;
        }
    }
    // Sides not in the list already have their parameter in the working vector, and the sampling
    // below runs with it held there.
    if (count == 0)
        return true;
    // A distance to a curve is placed at the nearest point; its side is chosen after.
    const family saved = d.fam;
    // The distance rows need a sign that place_dimension has not chosen yet. The coincidence rows
    // do without it, have the same count of two, and their misfit is the squared distance from the
    // point to the curve.
    if (d.fam == family::dist_pk)
        d.fam = family::coinc_pk;
    // One curve takes 64 samples, two take a grid of 24 by 24, that is 576 evaluations.
    const int n = count == 1 ? 64 : 24;
    double lo[2], hi[2];
    for (int i = 0; i < count; ++i)
        search_range(m, d.g[sides[i]], lo[i], hi[i]);
    double best = std::numeric_limits<double>::infinity();
    double best_t[2] = {lo[0], count > 1 ? lo[1] : 0.0};
    bool ok = true;
    const int n2 = count > 1 ? n : 1;
    for (int i = 0; i < n && ok; ++i) {
        // Samples lie in the middle of equal cells, so the ends of the range are not tried: over 0
        // to 64 with 64 samples they are 0.5, 1.5 and so on up to 63.5.
        m.work[d.param_slot[sides[0]]] = lo[0] + (hi[0] - lo[0]) * (i + 0.5) / n;
        for (int j = 0; j < n2 && ok; ++j) {
            if (count > 1)
                m.work[d.param_slot[sides[1]]] = lo[1] + (hi[1] - lo[1]) * (j + 0.5) / n;
            const double f = misfit(m, dim, scale, ok);
            if (ok && f < best) {
                best = f;
                best_t[0] = m.work[d.param_slot[sides[0]]];
                if (count > 1)
                    best_t[1] = m.work[d.param_slot[sides[1]]];
            }
        }
    }
    // The loops end through ok and not by a return, so the family is put back after a failed
    // evaluation too.
    d.fam = saved;
    // The sampling leaves the working vector at the last sample tried, so the best one has to be
    // written back, to the stored value as well as to the iterate.
    for (int i = 0; i < count; ++i) {
        const int slot = d.param_slot[sides[i]];
        m.value[slot] = m.work[slot] = best_t[i];
    }
    return ok;
}

}  // namespace

// Prepares a dimension for solving from the geometry as it stands in the working vector: value,
// direction, curve parameters, then signs and modes. The order matters, because some signs need
// the direction and others the curve point at its parameter. The residuals use these choices
// unchanged until the next call, which keeps a solve on one branch.
bool place_dimension(model_data& m, int dim, double scale) {
    dim_rec& d = m.dims[dim];
    if (family_valued(d.fam)) {
        const double v = m.fn.dimension_value(d.app);
        if (!std::isfinite(v))
            return false;
        d.value = v;
    }
    if (d.fam == family::dist_pp_dir || d.fam == family::dist_pl_dir) {
        double w[2] = {kNaN, kNaN};
        // A callback answer other than 0 leaves the stored direction as it was. A new one is
        // brought to unit length, since the residuals take it as a unit vector: (0, 5) becomes (0,
        // 1). A zero or non-finite vector has no direction and fails the placement.
        if (m.fn.measure_direction(d.app, w) != 0) {
            const vec2 dir{w[0], w[1]};
            const double len = norm(dir);
            if (!std::isfinite(len) || len == 0.0)
                return false;
            d.dir = (1.0 / len) * dir;
        }
    }
    // The search runs until it has succeeded once. After that the parameters are followed by the
    // solver, so a contact stays near its place on the curve and does not jump to another one that
    // happens to fit better.
    if (!d.params_known) {
        if (!place_parameters(m, dim, scale))
            return false;
        d.params_known = true;
    }
    // Branches as the geometry lies now.
    const int g0 = d.g[0], g1 = d.g[1];
    switch (d.fam) {
        case family::dist_pp_dir:
            d.sigma[0] = sign_of(dot(point_of(m, g1).p - point_of(m, g0).p, d.dir));
            break;
        case family::dist_pl: {
            const line_view l = line_of(m, g1);
            d.sigma[0] = sign_of(dot(l.n, point_of(m, g0).p) - l.c);
            break;
        }
        case family::dist_pl_dir: {
            const line_view l = line_of(m, g1);
            // The product has the same sign as the quotient h / (n.w) that the residual uses, and
            // it needs no division; a direction parallel to the line gives zero and so the
            // positive sign.
            d.sigma[0] = sign_of((l.c - dot(l.n, point_of(m, g0).p)) * dot(l.n, d.dir));
            break;
        }
        case family::dist_ll: {
            const line_view a = line_of(m, g0), b = line_of(m, g1);
            d.sigma[0] = sign_of(dot(a.n, foot_of(b).f) - a.c);
            break;
        }
        case family::dist_pc: {
            const circle_view c = circle_of(m, g1);
            d.sigma[0] = sign_of(norm(point_of(m, g0).p - c.cc) - c.r);
            break;
        }
        case family::dist_lc:
        case family::tangent_lc: {
            const line_view l = line_of(m, g0);
            const circle_view c = circle_of(m, g1);
            const double h = dot(l.n, c.cc) - l.c;
            d.sigma[0] = sign_of(h);
            // Uses the sign set just before, so the first argument is the centre's distance
            // without sign: positive for a line that misses the circle, negative for one that cuts
            // it.
            d.sigma[1] = sign_of(d.sigma[0] * h - c.r);
            break;
        }
        case family::dist_cc: {
            const circle_view a = circle_of(m, g0), b = circle_of(m, g1);
            const double dist = norm(a.cc - b.cc);
            d.sigma[0] = sign_of(a.r - b.r);
            // For radii 5 and 2, centres 8 apart give mode 0, 4 apart mode 1 and 3 apart mode 2.
            // The borders belong to the modes for circles apart and nested, so touching circles
            // start with a gap of zero there.
            d.mode = dist >= a.r + b.r ? 0 : dist <= std::fabs(a.r - b.r) ? 2 : 1;
            break;
        }
        case family::tangent_cc: {
            const circle_view a = circle_of(m, g0), b = circle_of(m, g1);
            const double dist = norm(a.cc - b.cc);
            d.sigma[0] = sign_of(a.r - b.r);
            // Takes the kind of contact that is nearer now. For radii 5 and 2 outer contact is at
            // 7 and inner at 3: centres 4 apart miss them by 3 and 1 and become inner contact,
            // while 5 apart is a tie and stays outer.
            d.mode = std::fabs(dist - (a.r + b.r)) <= std::fabs(dist - std::fabs(a.r - b.r)) ? 0 : 1;
            break;
        }
        case family::dist_pk: {
            curve_point& c = scratch[0];
            // Reads the parameter placed above, so the side of the curve is judged at the tracked
            // point, with the tangent's left normal as the positive side.
            eval_curve(m, g1, m.work[d.param_slot[1]], c, false);
            if (c.bad)
                return false;
            d.sigma[0] = sign_of(dot(point_of(m, g0).p - c.p, perp(tangent_of(c).t)));
            break;
        }
        case family::tie_parametric:
            // Records where the tied point is now; the residual carries this place along with the
            // curve's shift and rotation.
            d.anchor = point_of(m, g0).p;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace solver2d::detail
