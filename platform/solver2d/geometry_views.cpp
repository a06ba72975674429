// Reading geometry through the callbacks, and the views and curve points the
// residuals are written against.
#include "platform/solver2d/geometry_views.h"

#include <cmath>
#include <limits>

#include "platform/solver2d/nurbs_eval.h"

namespace solver2d::detail {

namespace {

// Outputs are set to this before a callback is asked, so a slot the callback leaves unwritten
// fails the finite checks below instead of passing as a plausible 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool finite(double v) {
    return std::isfinite(v);
}
bool finite(vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

vec2 ask_pair(void (*f)(double[2], void*), void* app) {
    double out[2] = {kNaN, kNaN};
    f(out, app);
    return {out[0], out[1]};
}

// Stores a geometry's values in both slot arrays.
void store(model_data& m, const geo_rec& g, std::initializer_list<double> values) {
    // The order of the list is the slot layout that the views below index by hand: a circle is x,
    // y, radius and an ellipse is x, y, angle, major, minor. Changing an order here means changing
    // the matching view and its partials too.
    int s = g.slot;
    for (double v : values) {
        m.value[s] = v;
        m.work[s] = v;
        ++s;
    }
}

}  // namespace

// Each case checks its answers before it calls store, so a failed read leaves the value and work
// slots as they were. The reference point and offset distance are likewise replaced only after the
// checks.
bool read_geometry(model_data& m, int geo) {
    geo_rec& g = m.geos[geo];
    void* app = g.app;
    switch (g.kind) {
        case geo_kind::point: {
            const vec2 p = ask_pair(m.fn.point_position, app);
            if (!finite(p))
                return false;
            store(m, g, {p.x, p.y});
            return true;
        }
        case geo_kind::line: {
            const vec2 p = ask_pair(m.fn.line_point, app);
            const vec2 d = ask_pair(m.fn.line_direction, app);
            if (!finite(p) || !finite(d) || norm(d) == 0.0)
                return false;
            // The line's own point becomes its reference, so the second slot starts at 0 and
            // afterwards holds only the shift along the normal. The direction's length is dropped
            // by atan2: (0, 5) and (0, 1) both store a quarter turn.
            g.ref = p;
            store(m, g, {std::atan2(d.y, d.x), 0.0});
            return true;
        }
        case geo_kind::circle: {
            const vec2 c = ask_pair(m.fn.circle_centre, app);
            const double r = m.fn.circle_radius(app);
            if (!finite(c) || !finite(r))
                return false;
            store(m, g, {c.x, c.y, r});
            return true;
        }
        case geo_kind::ellipse: {
            const vec2 c = ask_pair(m.fn.ellipse_centre, app);
            const vec2 u = ask_pair(m.fn.ellipse_axis, app);
            const double a = m.fn.ellipse_major_radius(app);
            const double b = m.fn.ellipse_minor_radius(app);
            if (!finite(c) || !finite(u) || norm(u) == 0.0 || !finite(a) || !finite(b))
                return false;
            store(m, g, {c.x, c.y, std::atan2(u.y, u.x), a, b});
            return true;
        }
        case geo_kind::parametric: {
            double a = kNaN, b = kNaN;
            // An unbounded curve leaves lo and hi untouched, so they may be used only while
            // bounded is set.
            g.bounded = m.fn.curve_parameter_range(&a, &b, app) != 0;
            if (g.bounded) {
                if (!finite(a) || !finite(b) || a == b)
                    return false;
                // The ends may come in either order: answers 5 and 1 give lo = 1, hi = 5 and a
                // middle of 3. Equal ends were refused above, so the range has positive length.
                g.lo = std::min(a, b);
                g.hi = std::max(a, b);
            }
            // The curve turns about its middle, so that the least change keeps
            // it near where it was.
            const double mid = g.bounded ? 0.5 * (g.lo + g.hi) : 0.0;
            // Only the point is wanted here, so both derivative pointers are null.
            double p[2] = {kNaN, kNaN};
            m.fn.curve_evaluate(p, nullptr, nullptr, app, mid);
            if (!finite(p[0]) || !finite(p[1]))
                return false;
            // This point is the pivot eval_curve turns the curve about. With all three slots at 0
            // the curve lies exactly where the callback puts it.
            g.ref = {p[0], p[1]};
            store(m, g, {0.0, 0.0, 0.0});
            return true;
        }
        case geo_kind::offset: {
            const double d = m.fn.dimension_value(app);
            if (!finite(d))
                return false;
            // An offset copy stores nothing in slots here: its distance is a constant on the
            // record, and its position follows from the base.
            g.offset = d;
            return true;
        }
        // Nothing to ask: a spline's shape comes from its poles, which are geometries with slots
        // of their own.
        case geo_kind::spline:
            return true;
    }
    return false;
}

shape shape_of(const model_data& m, int geo) {
    const geo_rec& g = m.geos[geo];
    switch (g.kind) {
        case geo_kind::point:
            return shape::point;
        case geo_kind::line:
            return shape::line;
        case geo_kind::circle:
            return shape::circle;
        case geo_kind::ellipse:
            return shape::ellipse;
        case geo_kind::parametric:
        case geo_kind::spline:
            return shape::curve;
        // A line or circle keeps its shape at an offset, but an offset ellipse is no longer an
        // ellipse, so it is handled as a general curve.
        case geo_kind::offset: {
            const shape base = shape_of(m, g.base);
            if (base == shape::line || base == shape::circle)
                return base;
            return base == shape::point ? shape::none : shape::curve;
        }
    }
    return shape::none;
}

// Goes by shape and not by kind, so an offset circle has a centre while an offset ellipse, being a
// curve, has none.
bool has_centre(const model_data& m, int geo) {
    const shape s = shape_of(m, geo);
    return s == shape::point || s == shape::circle || s == shape::ellipse;
}

point_view point_of(const model_data& m, int geo) {
    const geo_rec& g = m.geos[geo];
    return {{m.work[g.slot], m.work[g.slot + 1]}, g.slot, g.slot + 1};
}

point_view centre_of(const model_data& m, int geo) {
    const geo_rec& g = m.geos[geo];
    // Offsetting a circle leaves its centre in place, so the view names the base's slots and
    // derivatives land on the geometry that really moves.
    if (g.kind == geo_kind::offset)
        return centre_of(m, g.base);
    return point_of(m, geo);  // points, circles and ellipses start with the centre's slots
}

line_view line_of(const model_data& m, int geo) {
    const geo_rec* g = &m.geos[geo];
    double offset = 0.0;
    // Distances add up along a chain of copies: a copy at 2 of a copy at -0.5 lies at 1.5. The
    // loop needs the chain to end in a geometry that is not an offset.
    while (g->kind == geo_kind::offset) {
        offset += g->offset;
        g = &m.geos[g->base];
    }
    line_view v;
    v.th = m.work[g->slot];
    v.sth = g->slot;
    v.sc = g->slot + 1;
    v.d = unit(v.th);
    v.n = perp(v.d);
    // The slot is relative to the reference point, so its distance along the normal is added. A
    // line along x through (3, 2) has normal (0, 1); with slot 0 and offset 1, c = 0 + 2 + 1 = 3.
    v.c = m.work[g->slot + 1] + dot(v.n, g->ref) + offset;
    // Where the line is measured: residuals use the foot of this point.
    v.base = g->ref;
    return v;
}

circle_view circle_of(const model_data& m, int geo) {
    const geo_rec* g = &m.geos[geo];
    double offset = 0.0;
    while (g->kind == geo_kind::offset) {
        offset += g->offset;
        g = &m.geos[g->base];
    }
    circle_view v;
    v.cc = {m.work[g->slot], m.work[g->slot + 1]};
    // A circle is the same circle whatever the sign of its radius slot: the
    // solver may step through a negative value, the caller never sees one.
    v.r = std::fabs(m.work[g->slot + 2]) + offset;
    v.sx = g->slot;
    v.sy = g->slot + 1;
    v.sr = g->slot + 2;
    return v;
}

ellipse_view ellipse_of(const model_data& m, int geo) {
    const geo_rec& g = m.geos[geo];
    ellipse_view v;
    v.cc = {m.work[g.slot], m.work[g.slot + 1]};
    v.th = m.work[g.slot + 2];
    v.a = m.work[g.slot + 3];
    v.b = m.work[g.slot + 4];
    for (int i = 0; i < 5; ++i)
        v.s[i] = g.slot + i;
    return v;
}

bool curve_range(const model_data& m, int geo, double& lo, double& hi) {
    const geo_rec& g = m.geos[geo];
    switch (g.kind) {
        case geo_kind::spline: {
            const spline_rec& s = m.splines[g.spline];
            // The usable range excludes the outer knots, where fewer than degree + 1 basis
            // functions are present. With degree 3, four poles and knots 0 0 0 0 1 1 1 1 it runs
            // from knots[3] = 0 to knots[4] = 1.
            lo = s.knots[s.degree];
            hi = s.knots[s.poles.size()];
            return true;
        }
        case geo_kind::parametric:
            lo = g.lo;
            hi = g.hi;
            return g.bounded;
        case geo_kind::offset:
            return curve_range(m, g.base, lo, hi);
        default:
            return false;
    }
}

// The result is reset first, so one curve_point can be reused between calls. A caller must look at
// bad before using the point, and at numeric before relying on partials, which stay empty for an
// offset copy even when asked for.
void eval_curve(const model_data& m, int geo, double t, curve_point& out, bool partials) {
    const geo_rec& g = m.geos[geo];
    out.partials.clear();
    out.numeric = false;
    out.bad = false;
    switch (g.kind) {
        case geo_kind::ellipse: {
            const ellipse_view e = ellipse_of(m, geo);
            const vec2 u = unit(e.th), v = perp(u);
            // The parameter is the ellipse's eccentric angle, not the direction from its centre;
            // the two agree only on the axes or when both radii are equal.
            const double ct = std::cos(t), st = std::sin(t);
            out.p = e.cc + (e.a * ct) * u + (e.b * st) * v;
            out.d1 = (-e.a * st) * u + (e.b * ct) * v;
            out.d2 = (-e.a * ct) * u - (e.b * st) * v;
            if (partials) {
                // du/dth = v, dv/dth = -u.
                out.partials.push_back({e.s[0], {1, 0}, {0, 0}});
                out.partials.push_back({e.s[1], {0, 1}, {0, 0}});
                out.partials.push_back(
                    {e.s[2], (e.a * ct) * v - (e.b * st) * u, (-e.a * st) * v - (e.b * ct) * u});
                out.partials.push_back({e.s[3], ct * u, -st * u});
                out.partials.push_back({e.s[4], st * v, ct * v});
            }
            return;
        }
        case geo_kind::spline: {
            const spline_rec& s = m.splines[g.spline];
            span_basis basis;
            const int n = int(s.poles.size());
            // Null weights select the plain B-spline form. The basis covers degree + 1 consecutive
            // poles starting at basis.first; the others have no influence at t.
            rational_basis(n, s.degree, s.knots.data(), s.rational ? s.weights.data() : nullptr, t, 0, basis);
            out.p = out.d1 = out.d2 = {};
            for (int k = 0; k < basis.count; ++k) {
                const point_view q = point_of(m, s.poles[basis.first + k]);
                out.p = out.p + basis.r[k] * q.p;
                out.d1 = out.d1 + basis.r1[k] * q.p;
                out.d2 = out.d2 + basis.r2[k] * q.p;
            }
            if (partials) {
                // Every pole is named, with zeros outside the span, so that the
                // slots a residual depends on never change with the parameter.
                const size_t first = out.partials.size();
                for (int i = 0; i < n; ++i) {
                    const geo_rec& q = m.geos[s.poles[i]];
                    out.partials.push_back({q.slot, {0, 0}, {0, 0}});
                    out.partials.push_back({q.slot + 1, {0, 0}, {0, 0}});
                }
                for (int k = 0; k < basis.count; ++k) {
                    // Two entries per pole, x then y: with basis.first = 2 and k = 1, pole 3 has
                    // its x entry at first + 6 and its y entry at first + 7. A pole listed twice
                    // in the spline yields two pairs with the same slots, whose contributions add.
                    const size_t i = first + 2 * size_t(basis.first + k);
                    out.partials[i].dp.x += basis.r[k];
                    out.partials[i].dd1.x += basis.r1[k];
                    out.partials[i + 1].dp.y += basis.r[k];
                    out.partials[i + 1].dd1.y += basis.r1[k];
                }
            }
            return;
        }
        case geo_kind::parametric: {
            double p[2] = {kNaN, kNaN}, d1[2] = {kNaN, kNaN}, d2[2] = {kNaN, kNaN};
            m.fn.curve_evaluate(p, d1, d2, g.app, t);
            const vec2 cp{p[0], p[1]}, c1{d1[0], d1[1]}, c2{d2[0], d2[1]};
            if (!finite(cp) || !finite(c1) || !finite(c2)) {
                // The outputs are zeroed along with the flag so that no NaN travels on into later
                // arithmetic.
                out.bad = true;
                out.p = out.d1 = out.d2 = {};
                return;
            }
            const double tx = m.work[g.slot], ty = m.work[g.slot + 1], phi = m.work[g.slot + 2];
            // Turn about the pivot first, then translate. Translation therefore drops out of the
            // derivatives along t, and the partial for the angle is just the arm turned a quarter.
            const vec2 arm = rotate(cp - g.ref, phi);
            out.p = g.ref + arm + vec2{tx, ty};
            out.d1 = rotate(c1, phi);
            out.d2 = rotate(c2, phi);
            if (partials) {
                out.partials.push_back({g.slot, {1, 0}, {0, 0}});
                out.partials.push_back({g.slot + 1, {0, 1}, {0, 0}});
                out.partials.push_back({g.slot + 2, perp(arm), perp(out.d1)});
            }
            return;
        }
        case geo_kind::offset: {
            // P + o N and P' + o N', N the left unit normal of the base.
            curve_point base;
            // The base is evaluated without partials, since an offset result is marked numeric and
            // would not pass them on.
            eval_curve(m, g.base, t, base, false);
            out.bad = base.bad;
            const double len = norm(base.d1);
            // Without a tangent there is no normal to offset along, so the base point is answered
            // unshifted rather than dividing by zero.
            if (len == 0.0) {
                out.p = base.p;
                out.d1 = base.d1;
                out.d2 = {};
            } else {
                const vec2 tan = (1.0 / len) * base.d1;
                // Derivative of the unit tangent: the part of d2 along the tangent only changes
                // speed and is removed. For an ellipse with both radii 2 at t = 0, offset 0.5
                // moves (2, 0) to (1.5, 0), left of travel, and d1 from (0, 2) to (0, 1.5).
                const vec2 dtan = (1.0 / len) * (base.d2 - dot(base.d2, tan) * tan);
                out.p = base.p + g.offset * perp(tan);
                out.d1 = base.d1 + g.offset * perp(dtan);
                out.d2 = {};
            }
            out.numeric = true;
            return;
        }
        case geo_kind::point:
        case geo_kind::line:
        case geo_kind::circle:
            break;
    }
    // Points, lines and circles have no curve parameter here, so asking for one is reported like a
    // failed callback.
    out.bad = true;
}

// Own slots come first, then those of the poles or base. Duplicates are kept, for example when a
// spline names the same pole twice.
void geometry_slots(const model_data& m, int geo, std::vector<int>& out) {
    const geo_rec& g = m.geos[geo];
    for (int i = 0; i < g.nslots; ++i)
        out.push_back(g.slot + i);
    if (g.kind == geo_kind::spline) {
        for (int p : m.splines[g.spline].poles)
            geometry_slots(m, p, out);
    } else if (g.kind == geo_kind::offset) {
        geometry_slots(m, g.base, out);
    }
}

void geometry_owners(const model_data& m, int geo, std::vector<int>& out) {
    const geo_rec& g = m.geos[geo];
    out.push_back(geo);
    if (g.kind == geo_kind::spline) {
        // Poles are listed directly, whereas an offset recurses: an offset copy of a spline yields
        // the copy, the spline, then its poles.
        for (int p : m.splines[g.spline].poles)
            out.push_back(p);
    } else if (g.kind == geo_kind::offset) {
        geometry_owners(m, g.base, out);
    }
}

}  // namespace solver2d::detail
