// The analytic Jacobian of every dimension family of the 2D constraint solver
// agrees with central differences of its residuals, at a generic place of
// every geometry kind: a wrong derivative slows or breaks every solve that
// uses it, and the solve alone may hide it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/solver2d/dimension_rows.h"
#include "platform/solver2d/geometry_views.h"
#include "platform/solver2d/solver_model.h"
#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using namespace solver2d::detail;
using dt = dimension_type;

// A model built straight on the solver's records, read through the test
// sketch's callbacks.
struct raw_model {
    // Owns the records that the app pointers in the model refer to. Declared before the model, it
    // is destroyed after it.
    test_sketch s;
    model_data m;

    // Has to come before any geometry is added, because add_geo reads each record back at once.
    raw_model() { s.sys.enquire_frustum_functions(&m.fn); }

    // The record must be filled in before the call. The order of kinds fixes the slot layout that
    // callers index later: for a line, the angle is at slot and the offset at slot + 1.
    int add_geo(geo_record& g, geo_kind kind, std::initializer_list<slot_kind> kinds) {
        geo_rec r;
        r.app = &g;
        r.kind = kind;
        // Taken before the slots are added, so it names the first of them. After four points,
        // which use slots 0 to 7, a line starts at slot 8 and its offset is slot 9.
        r.slot = int(m.value.size());
        r.nslots = int(kinds.size());
        const int index = int(m.geos.size());
        for (slot_kind k : kinds)
            m.add_slots(1, k, index);
        m.geos.push_back(r);
        // The geometry is read by index, so it must already be in the list.
        EXPECT_TRUE(read_geometry(m, index));
        return index;
    }
    int point(double x, double y) {
        geo_record& g = s.record(int(geometry_type::point));
        g.p[0] = x;
        g.p[1] = y;
        return add_geo(g, geo_kind::point, {slot_kind::length, slot_kind::length});
    }
    // The record holds a point and a direction, while the model has two unknowns, an angle and an
    // offset. The direction need not have unit length.
    int line(double x, double y, double dx, double dy) {
        geo_record& g = s.record(int(geometry_type::line));
        g.p[0] = x;
        g.p[1] = y;
        g.d[0] = dx;
        g.d[1] = dy;
        const int i = add_geo(g, geo_kind::line, {slot_kind::angle, slot_kind::length});
        // Away from the caller's point, so the offset slot is not zero.
        m.work[m.geos[i].slot + 1] = 0.37;
        return i;
    }
    int circle(double x, double y, double r) {
        geo_record& g = s.record(int(geometry_type::circle));
        g.p[0] = x;
        g.p[1] = y;
        g.r = r;
        return add_geo(g, geo_kind::circle, {slot_kind::length, slot_kind::length, slot_kind::length});
    }
    int ellipse(double x, double y, double angle, double a, double b) {
        geo_record& g = s.record(int(geometry_type::ellipse));
        g.p[0] = x;
        g.p[1] = y;
        g.d[0] = std::cos(angle);
        g.d[1] = std::sin(angle);
        g.a = a;
        g.b = b;
        return add_geo(
            g, geo_kind::ellipse,
            {slot_kind::length, slot_kind::length, slot_kind::angle, slot_kind::length, slot_kind::length});
    }
    int parabola(double x, double y) {
        geo_record& g = s.record(int(geometry_type::parametric));
        g.p[0] = x;
        g.p[1] = y;
        g.d[0] = 1;
        g.d[1] = 0.3;
        g.q[0] = 0.1;
        g.q[1] = 0.8;
        g.lo = -1;
        g.hi = 1;
        const int i =
            add_geo(g, geo_kind::parametric, {slot_kind::length, slot_kind::length, slot_kind::angle});
        // Set after the read, so that the derivatives are compared with the first length and the
        // angle moved to values of their own.
        m.work[m.geos[i].slot] = 0.2;
        m.work[m.geos[i].slot + 2] = 0.15;
        return i;
    }
    // Adds no slots of its own and reads no record: the poles are indices of points already in the
    // model, and moving those points is what changes the curve. Exactly four poles must be given,
    // to match the knots and weights below.
    int spline(std::initializer_list<int> poles) {
        spline_rec sp;
        sp.degree = 2;
        sp.poles = poles;
        // Four poles of degree 2 need 4 + 2 + 1 = 7 knots. The triple knots make the curve start
        // and end at its outer poles, and 0.5 splits it into two spans.
        sp.knots = {0, 0, 0, 0.5, 1, 1, 1};
        sp.rational = true;
        sp.weights = {1, 0.7, 1.3, 1};
        geo_rec r;
        r.kind = geo_kind::spline;
        r.spline = int(m.splines.size());
        r.slot = int(m.value.size());
        m.splines.push_back(sp);
        m.geos.push_back(r);
        return int(m.geos.size()) - 1;
    }
    // The app record here is a distance dimension, not a geometry. No slots are added, and the
    // base must already be in the model.
    int offset(int base, double distance) {
        dim_record& d = s.dim(dt::distance, distance);
        geo_rec r;
        r.app = &d;
        r.kind = geo_kind::offset;
        r.base = base;
        r.slot = int(m.value.size());
        m.geos.push_back(r);
        EXPECT_TRUE(read_geometry(m, int(m.geos.size()) - 1));
        return int(m.geos.size()) - 1;
    }
    // Adds a dimension; answers its index or -1 when its family was refused.
    int dim(dt type, double value, std::initializer_list<int> geos, bool directed = false) {
        dim_record& rec = s.dim(type, value);
        rec.directed = directed;
        // A unit vector, as 0.36 + 0.64 = 1. It is filled in for undirected dimensions too.
        rec.dir[0] = 0.6;
        rec.dir[1] = 0.8;
        dim_rec d;
        d.app = &rec;
        d.type = type;
        d.value = value;
        d.directed = directed;
        d.nnodes = int(geos.size());
        int k = 0;
        for (int g : geos)
            d.user_g[k++] = g;
        // A refusal leaves before any slot or dimension is added, so the indices of the others are
        // not disturbed.
        if (choose_family(m, d) != call_result::ok)
            return -1;
        // Some families carry an unknown curve parameter for one side or both. Such a slot belongs
        // to no geometry, hence the owner -1.
        for (int side = 0; side < 2; ++side)
            if (family_param_side(d.fam, side))
                d.param_slot[side] = m.add_slots(1, slot_kind::parameter, -1);
        m.dims.push_back(d);
        const int i = int(m.dims.size()) - 1;
        // Placement works on the stored dimension, and needs its parameter slots to exist already.
        EXPECT_TRUE(place_dimension(m, i, 1.0));
        // Off the placed parameter, so curve derivatives along it count too.
        for (int side = 0; side < 2; ++side)
            if (m.dims[i].param_slot[side] >= 0)
                m.work[m.dims[i].param_slot[side]] += 0.05;
        // A tie is also counted on the geometry it is tied to, once the dimension has been placed.
        if (m.dims[i].fam == family::tie_parametric || m.dims[i].fam == family::tie_spline)
            ++m.geos[m.dims[i].g[1]].ties;
        return i;
    }
};

TEST(DimensionJacobian, EveryFamilyAgreesWithCentralDifferences) {
    // One model serves all the dimensions. They could not all hold together, but nothing is solved
    // here: residuals are evaluated one dimension at a time.
    raw_model r;
    const int p1 = r.point(0.3, 0.2), p2 = r.point(4.1, 1.7), p3 = r.point(-1.2, 3.3),
              p4 = r.point(2.2, -2.9);
    const int l1 = r.line(0.5, 0.5, 1, 0.3), l2 = r.line(-2, 1, 0.4, 1), l3 = r.line(1, -3, 1, -0.7);
    const int c1 = r.circle(6, 1, 1.5), c2 = r.circle(1, 7, 2.2), c3 = r.circle(6.3, 1.2, 0.5);
    // The circles cover the three ways two can lie. Centres c1 and c2 are 7.81 apart, more than
    // the radius sum 3.7; c1 and c3 are 0.36 apart, less than the radius difference 1; c1 and c4
    // are 1.49 apart, between 0.1 and 2.9, so they overlap.
    const int c4 = r.circle(7.4, 1.5, 1.4);
    const int e1 = r.ellipse(-4, -4, 0.4, 2.5, 1.2), e2 = r.ellipse(-8, 2, -0.3, 1.8, 0.9);
    const int k1 = r.parabola(3, 5);
    const int q0 = r.point(10, 0), q1 = r.point(11, 2), q2 = r.point(13, 1.5), q3 = r.point(14, -1);
    const int sp = r.spline({q0, q1, q2, q3});
    const int ol = r.offset(l1, 0.8), oc = r.offset(c2, 0.4);

    struct named {
        const char* name;
        // May be -1; the loop below checks it, so that a refusal is reported with the name.
        int dim;
    };
    std::vector<named> dims = {
        {"dist_pp", r.dim(dt::distance, 3, {p1, p2})},
        {"dist_pp_dir", r.dim(dt::distance, 3, {p1, p2}, true)},
        {"dist_pl", r.dim(dt::distance, 1, {p3, l1})},
        {"dist_pl_dir", r.dim(dt::distance, 1, {p3, l1}, true)},
        {"dist_ll", r.dim(dt::distance, 2, {l1, l2})},
        {"dist_pc", r.dim(dt::distance, 1, {p2, c1})},
        {"dist_lc", r.dim(dt::distance, 1, {l1, c2})},
        {"dist_cc_apart", r.dim(dt::distance, 1, {c1, c2})},
        {"dist_cc_inside", r.dim(dt::distance, 0.2, {c1, c3})},
        {"dist_cc_overlap", r.dim(dt::distance, 0.2, {c1, c4})},
        {"dist_pk_ellipse", r.dim(dt::distance, 0.5, {p4, e1})},
        {"dist_pk_spline", r.dim(dt::distance, 0.5, {p2, sp})},
        {"angle_ll", r.dim(dt::angle, 0.7, {l1, l2})},
        {"concentric_ce", r.dim(dt::concentric, 0, {c1, e1})},
        {"radius_c", r.dim(dt::radius, 2, {c1})},
        {"major_e", r.dim(dt::major_radius, 2, {e1})},
        {"minor_e", r.dim(dt::minor_radius, 1, {e1})},
        {"parallel_ll", r.dim(dt::parallel, 0, {l2, l3})},
        {"perp_ll", r.dim(dt::perpendicular, 0, {l1, l3})},
        {"normal_lc", r.dim(dt::normal, 0, {l2, c1})},
        {"normal_cc", r.dim(dt::normal, 0, {c1, c2})},
        {"normal_lk", r.dim(dt::normal, 0, {l3, e1})},
        {"normal_ck", r.dim(dt::normal, 0, {c2, e2})},
        {"normal_kk", r.dim(dt::normal, 0, {e1, sp})},
        {"coinc_pp", r.dim(dt::coincident, 0, {p1, p3})},
        {"coinc_pl", r.dim(dt::coincident, 0, {p4, l2})},
        {"coinc_pc", r.dim(dt::coincident, 0, {p3, c2})},
        {"coinc_pk", r.dim(dt::coincident, 0, {p1, k1})},
        {"coinc_ll", r.dim(dt::coincident, 0, {l2, l3})},
        {"coinc_cc", r.dim(dt::coincident, 0, {c2, c3})},
        {"coinc_ee", r.dim(dt::coincident, 0, {e1, e2})},
        {"tangent_lc", r.dim(dt::tangent, 0, {l3, c2})},
        {"tangent_cc", r.dim(dt::tangent, 0, {c1, c2})},
        {"tangent_lk", r.dim(dt::tangent, 0, {l1, sp})},
        {"tangent_ck", r.dim(dt::tangent, 0, {c1, k1})},
        {"tangent_kk", r.dim(dt::tangent, 0, {e1, e2})},
        {"sym_pp", r.dim(dt::symmetric, 0, {p1, p2, l3})},
        {"sym_ll", r.dim(dt::symmetric, 0, {l1, l2, l3})},
        {"sym_cc", r.dim(dt::symmetric, 0, {c1, c2, l2})},
        {"sym_ee", r.dim(dt::symmetric, 0, {e1, e2, l1})},
        {"eqrad_cc", r.dim(dt::equal_radius, 0, {c1, c4})},
        {"eqrad_ee", r.dim(dt::equal_radius, 0, {e1, e2})},
        {"eqlen", r.dim(dt::equal_length, 0, {p1, p2, p3, p4})},
        {"midpoint", r.dim(dt::midpoint, 0, {p1, p2, p4})},
        {"tie_parametric", r.dim(dt::control_point, 0, {p3, k1})},
        {"tie_spline", r.dim(dt::control_point, 0, {p4, sp})},
        {"offset_line", r.dim(dt::distance, 1, {p2, ol})},
        {"offset_circle", r.dim(dt::coincident, 0, {p4, oc})},
    };
    double r0[kMaxRows], hi[kMaxRows], lo[kMaxRows];
    for (const named& n : dims) {
        ASSERT_GE(n.dim, 0) << n.name << " was refused";
        // Fresh for each dimension, so that entries of the previous one do not leak in.
        jac_sink jac;
        ASSERT_TRUE(eval_dimension(r.m, n.dim, r0, &jac)) << n.name;
        std::map<std::pair<int, int>, double> analytic;
        // Entries for the same row and slot add up, as when a slot reaches a residual by two
        // routes. A negative slot stands for no unknown and is left out.
        for (const jac_entry& e : jac.entries)
            if (e.slot >= 0)
                analytic[{e.row, e.slot}] += e.v;
        // The slots come from the model and not from the Jacobian's entries, so one that the
        // Jacobian leaves out is still moved and compared, as 0.
        std::vector<int> slots;
        dimension_slots(r.m, r.m.dims[n.dim], slots);
        const int rows = r.m.dims[n.dim].nrows;
        for (int s : slots) {
            const double x = r.m.work[s];
            // Small enough that the error of the difference, of order h squared, is negligible,
            // yet large enough that rounding in the residuals stays well below the tolerance.
            const double h = 1e-6;
            r.m.work[s] = x + h;
            ASSERT_TRUE(eval_dimension(r.m, n.dim, hi, nullptr));
            r.m.work[s] = x - h;
            ASSERT_TRUE(eval_dimension(r.m, n.dim, lo, nullptr));
            // Put back from the saved value, because adding and subtracting h may not round back
            // exactly, and later slots and dimensions share this state.
            r.m.work[s] = x;
            for (int k = 0; k < rows; ++k) {
                const double numeric = (hi[k] - lo[k]) / (2 * h);
                const auto it = analytic.find({k, s});
                const double given = it == analytic.end() ? 0.0 : it->second;
                // The tolerance is relative for slopes above 1 and absolute below: 4e-4 for a
                // slope of 40, 1e-5 for one of 0.02.
                EXPECT_NEAR(given, numeric, 1e-5 * std::max(1.0, std::fabs(numeric)))
                    << n.name << " row " << k << " slot " << s;
                // A slot the row depends on is always named, even where its
                // derivative is zero, so the row's pattern never changes.
                if (std::fabs(numeric) > 1e-7) {
                    // Catches what the comparison above lets through: a slope of 5e-6 with no
                    // entry is within 1e-5 of 0, but fails here.
                    EXPECT_TRUE(it != analytic.end()) << n.name << " row " << k << " slot " << s;
                }
            }
        }
    }
}

}  // namespace
}  // namespace solver2d::testing
