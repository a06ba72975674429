// One small model per dimension type and geometry pair, each in four
// variants: well-defined (solved places within 1e-9 of the closed form, free
// geometry 10, the dimension 2), under-defined (free geometry 11), redundant
// (the dimension twice: both 3, their geometry 3) and conflicting (a
// contradicting dimension: both 5, while an independent part of the same
// sketch still solves).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using dt = dimension_type;
constexpr double kTol = 1e-9;

// Slots and free list of one model. The pointers lead into the sketch, so it has to outlive this
// struct. The free list names the geometry the solver may move; any other filled slot is expected
// to be reported as fixed.
struct row_model {
    geo_record* g[6] = {};
    std::vector<geo_record*> free;
};

// setup runs first, then pin if there is one, then main, and check after the evaluation. A null
// pin means that the dimension alone places the geometry; a null contra means that main with a
// shift of 1 makes the contradiction. A null d_node returned by main or contra says that a radius
// node was made instead, to be found in the last entry of dims.
struct table_row {
    const char* name;
    std::function<void(test_sketch&, row_model&)> setup;
    std::function<void(test_sketch&, row_model&)> pin;
    // The dimension under test; `shift` moves its value for the contradicting variant.
    std::function<d_node(test_sketch&, row_model&, double shift)> main;
    // A contradicting dimension where shifting the value does not apply.
    std::function<d_node(test_sketch&, row_model&)> contra;
    std::function<void(const row_model&)> check;
};

// The direction of a line record, unit and pointing to positive x (or up).
void unit_dir(const geo_record& l, double out[2]) {
    const double n = std::hypot(l.d[0], l.d[1]);
    double x = l.d[0] / n, y = l.d[1] / n;
    // A line has no sense of direction, and the solver may leave either one. (-1, -2) scales to
    // (-0.447, -0.894) and is turned to (0.447, 0.894). Within 1e-12 of vertical the sign of x is
    // just noise, so y decides there.
    if (x < -1e-12 || (std::fabs(x) <= 1e-12 && y < 0)) {
        x = -x;
        y = -y;
    }
    out[0] = x;
    out[1] = y;
}

// The signed distance of a point from a line record.
double line_offset(const geo_record& l, double x, double y) {
    const double n = std::hypot(l.d[0], l.d[1]);
    // The cross product of the unit direction with the vector from the line's point, positive on
    // the left of the direction. For the line from (0, 0) along (1, 0) the point (5, 3) gives 3,
    // wherever along the line it lies.
    return (-(l.d[1]) * (x - l.p[0]) + l.d[0] * (y - l.p[1])) / n;
}

void expect_point(const geo_record& g, double x, double y) {
    EXPECT_NEAR(g.p[0], x, kTol);
    EXPECT_NEAR(g.p[1], y, kTol);
}

// The expected direction is scaled but not turned round, so it must be given pointing to positive
// x or straight up, as unit_dir returns it: (1, -1), not (-1, 1).
void expect_dir(const geo_record& l, double x, double y) {
    double d[2];
    unit_dir(l, d);
    const double n = std::hypot(x, y);
    EXPECT_NEAR(d[0], x / n, kTol);
    EXPECT_NEAR(d[1], y / n, kTol);
}

g_node N(row_model& r, int i) {
    return r.g[i]->node;
}

const double kPi = std::numbers::pi;

// Starting places are chosen near the wanted answer, because several of these equations have two
// solutions. In the first row the point could end at (10, 0) or (-10, 0), and its start at (9,
// 0.5) is on the side of the first. The starts are also off by enough that a solver that moves
// nothing fails the check.
const table_row kRows[] = {
    {"distance_point_point",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(0, 0, true);
         r.g[1] = &s.point(9, 0.5);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.directed(0, 0, 1, N(r, 0), N(r, 1)); },
     [](test_sketch& s, row_model& r, double k) {
         // k is 0 or 1, so the contradicting pair asks for 10 and 11 at once.
         return s.add(dt::distance, 10 + k, {N(r, 0), N(r, 1)});
     },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 10, 0); }},
    {"directed_distance_point_point",
     [](test_sketch& s, row_model& r) {
         // From (1, 1), 1 along y and 3 along x give (4, 2); each directed distance settles one
         // coordinate.
         r.g[0] = &s.point(1, 1, true);
         r.g[1] = &s.point(3.8, 2.2);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.directed(1, 0, 1, N(r, 0), N(r, 1)); },
     [](test_sketch& s, row_model& r, double k) { return s.directed(3 + k, 1, 0, N(r, 0), N(r, 1)); },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 4, 2); }},
    {"distance_point_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 0, true);
         r.g[1] = &s.point(1.1, 2.2);
         // The fixed point in the third slot is there for the pin, which measures x = 1 from it.
         // Distance 2 from the x axis allows y = 2 or y = -2, and the start above the axis leads
         // to 2.
         r.g[2] = &s.point(0, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.directed(1, 1, 0, N(r, 2), N(r, 1)); },
     [](test_sketch& s, row_model& r, double k) {
         return s.add(dt::distance, 2 + k, {N(r, 1), N(r, 0)});
     },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 1, 2); }},
    {"directed_distance_point_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 1, true);
         r.g[1] = &s.point(2.8, 1.1);
         r.g[2] = &s.point(0, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.directed(1, 0, 1, N(r, 2), N(r, 1)); },
     [](test_sketch& s, row_model& r, double k) {
         // The record is marked as directed before add_d takes it. The distance is then measured
         // along x: from (1, 1) on the line to (3, 1) is 2, while the perpendicular distance would
         // be about 1.414.
         dim_record& d = s.dim(dt::distance, 2 + k);
         d.directed = true;
         d.node = s.sys.add_d(&d, N(r, 1), N(r, 0));
         return d.node;
     },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 3, 1); }},
    {"distance_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 0, true);
         r.g[1] = &s.line(0, 3.1, 1, 0.05);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double k) {
         // One dimension settles both freedoms of the line, its direction and its offset, which is
         // why the row has no pin.
         return s.add(dt::distance, 3 + k, {N(r, 0), N(r, 1)});
     },
     nullptr,
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 0);
         EXPECT_NEAR(line_offset(*r.g[0], r.g[1]->p[0], r.g[1]->p[1]), 3, kTol);
     }},
    {"distance_point_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 2, true);
         r.g[1] = &s.point(3.8, 0.3);
         r.g[2] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double k) {
         // Measured to the circle, not to its centre: radius 2 and distance 2 put the point at x =
         // 4.
         return s.add(dt::distance, 2 + k, {N(r, 1), N(r, 0)});
     },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 4, 0); }},
    {"distance_line_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 5, 1, true);
         r.g[1] = &s.line(0, 2.1, 1, 0.02);
         r.g[2] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::parallel, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double k) {
         return s.add(dt::distance, 3 + k, {N(r, 1), N(r, 0)});
     },
     nullptr,
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 0);
         EXPECT_NEAR(r.g[1]->p[1], 1, kTol);
     }},
    {"distance_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 1, true);
         r.g[1] = &s.circle(4.2, 0.1, 1.1);
         // A helper point carries the centre: the circle is concentric with it and it lies on the
         // x axis. Both count as free, so three freedoms of the circle and two of the point are
         // taken by radius (1), concentric (2), coincident (1) and the distance (1). The gap of 2
         // between two circles of radius 1 puts the centre at 4.
         r.g[2] = &s.point(4.1, 0.2);
         r.g[3] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1], r.g[2]};
     },
     [](test_sketch& s, row_model& r) {
         s.radius(dt::radius, 1, N(r, 1));
         s.add(dt::concentric, 0, {N(r, 1), N(r, 2)});
         s.add(dt::coincident, 0, {N(r, 2), N(r, 3)});
     },
     [](test_sketch& s, row_model& r, double k) {
         return s.add(dt::distance, 2 + k, {N(r, 0), N(r, 1)});
     },
     nullptr,
     [](const row_model& r) {
         expect_point(*r.g[1], 4, 0);
         EXPECT_NEAR(r.g[1]->r, 1, kTol);
     }},
    {"angle_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 0, true);
         r.g[1] = &s.line(0, 0, 1, 0.6);
         r.g[2] = &s.point(0, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 2), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double k) {
         // The shift is scaled to a tenth of a radian, so the contradicting angles are about 30
         // and 35.7 degrees.
         return s.add(dt::angle, kPi / 6 + 0.1 * k, {N(r, 0), N(r, 1)});
     },
     nullptr,
     [](const row_model& r) {
         expect_dir(*r.g[1], std::cos(kPi / 6), std::sin(kPi / 6));
         EXPECT_NEAR(line_offset(*r.g[1], 0, 0), 0, kTol);
     }},
    {"concentric_circle_point",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(1, 1, true);
         r.g[1] = &s.circle(0.2, -0.1, 2.2);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.radius(dt::radius, 2, N(r, 1)); },
     [](test_sketch& s, row_model& r, double) {
         // A shift means nothing for a dimension without a value, so it is ignored here, and
         // contra instead supplies a directed distance of 0.5 between the point and the centre
         // that have to be one.
         return s.add(dt::concentric, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) { return s.directed(0.5, 1, 0, N(r, 0), N(r, 1)); },
     [](const row_model& r) {
         expect_point(*r.g[1], 1, 1);
         EXPECT_NEAR(r.g[1]->r, 2, kTol);
     }},
    {"radius_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(1, 1, true);
         r.g[1] = &s.circle(1.1, 0.9, 2.7);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::concentric, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r, double k) {
         // The record is appended by hand and becomes the last entry of dims, which is where the
         // tests look for its radius node when the returned d_node is null. Its fields are set
         // before add_r is handed the record.
         s.dims.emplace_back();
         dim_record& d = s.dims.back();
         d.owner = &s;
         d.type = int(dt::radius);
         d.value = 3 + k;
         d.rnode = s.sys.add_r(&d, N(r, 1));
         // The radius node stands in for a dimension node in the table.
         return d_node();
     },
     nullptr,
     [](const row_model& r) {
         expect_point(*r.g[1], 1, 1);
         EXPECT_NEAR(r.g[1]->r, 3, kTol);
     }},
    {"parallel_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 1, true);
         r.g[1] = &s.line(0, 2, 1, 0.7);
         r.g[2] = &s.point(0, 2, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 2), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::parallel, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::perpendicular, 0, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 1);
         EXPECT_NEAR(line_offset(*r.g[1], 0, 2), 0, kTol);
     }},
    {"perpendicular_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 0, true);
         r.g[1] = &s.line(2, 0, 0.2, 1);
         r.g[2] = &s.point(2, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 2), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::perpendicular, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::parallel, 0, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 0, 1);
         EXPECT_NEAR(line_offset(*r.g[1], 2, 0), 0, kTol);
     }},
    {"normal_line_circle",
     [](test_sketch& s, row_model& r) {
         // A line normal to a circle runs through its centre, here from the origin towards (3, 4).
         // The contradicting tangent would keep it 1 away from that centre.
         r.g[0] = &s.circle(3, 4, 1, true);
         r.g[1] = &s.line(0, 0, 1, 1.1);
         r.g[2] = &s.point(0, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 2), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::normal, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::tangent, 0, {N(r, 1), N(r, 0)});
     },
     [](const row_model& r) { expect_dir(*r.g[1], 3, 4); }},
    {"coincident_point_point",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(2, 3, true);
         r.g[1] = &s.point(2.3, 2.8);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) { return s.directed(1, 1, 0, N(r, 0), N(r, 1)); },
     [](const row_model& r) { expect_point(*r.g[1], 2, 3); }},
    {"coincident_point_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(0, 0, 1, 0, true);
         r.g[1] = &s.point(1.8, 0.3);
         r.g[2] = &s.point(0, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) { s.directed(2, 1, 0, N(r, 2), N(r, 1)); },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 1), N(r, 0)});
     },
     [](const row_model& r) { expect_point(*r.g[1], 2, 0); }},
    {"coincident_point_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 5, true);
         r.g[1] = &s.point(3.9, 3.1);
         // The line y = 3 meets the circle of radius 5 at x = 4 and x = -4; the start at 3.9 lies
         // by the first.
         r.g[2] = &s.line(0, 3, 1, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 1), N(r, 0)});
     },
     [](const row_model& r) { expect_point(*r.g[1], 4, 3); }},
    {"coincident_point_ellipse",
     [](test_sketch& s, row_model& r) {
         // The ellipse values are centre, angle, major radius and minor radius. With angle 0 the
         // minor radius 1 lies along y, so the curve meets the y axis at (0, 1).
         r.g[0] = &s.ellipse(0, 0, 0, 2, 1, true);
         r.g[1] = &s.point(0.1, 1.2);
         r.g[2] = &s.line(0, 0, 0, 1, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 0.5, {N(r, 1), N(r, 0)});
     },
     [](const row_model& r) { expect_point(*r.g[1], 0, 1); }},
    {"distance_point_ellipse",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.ellipse(0, 0, 0, 2, 1, true);
         r.g[1] = &s.point(0.1, 1.6);
         r.g[2] = &s.line(0, 0, 0, 1, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double k) {
         // Past the end of the minor axis the shortest way to the ellipse runs straight along y,
         // so 1 + 0.5 gives 1.5.
         return s.add(dt::distance, 0.5 + k, {N(r, 1), N(r, 0)});
     },
     nullptr, [](const row_model& r) { expect_point(*r.g[1], 0, 1.5); }},
    {"tangent_line_ellipse",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.ellipse(0, 0, 0, 2, 1, true);
         r.g[1] = &s.line(0, 1.2, 1, 0.05);
         r.g[2] = &s.line(0, 0, 1, 0, true);
         // Stands here for the contradiction alone: the horizontal tangent touches the ellipse at
         // y = 1, and this point would have the same line pass through y = 1.5.
         r.g[3] = &s.point(0, 1.5, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::parallel, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::tangent, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::coincident, 0, {N(r, 3), N(r, 1)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 0);
         EXPECT_NEAR(line_offset(*r.g[2], r.g[1]->p[0], r.g[1]->p[1]), 1, kTol);
     }},
    {"collinear_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(1, 1, 1, 2, true);
         r.g[1] = &s.line(1.5, 1.8, 1, 2.3);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 2);
         EXPECT_NEAR(line_offset(*r.g[0], r.g[1]->p[0], r.g[1]->p[1]), 0, kTol);
     }},
    {"coincident_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(1, 2, 3, true);
         r.g[1] = &s.circle(1.2, 1.9, 2.8);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::coincident, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         // Coincident circles share centre and radius, so the free one is held to 3, which a
         // radius of 2 denies. The null handle tells the caller to take the radius node from the
         // end of dims.
         s.radius(dt::radius, 2, N(r, 1));
         return d_node();
     },
     [](const row_model& r) {
         expect_point(*r.g[1], 1, 2);
         EXPECT_NEAR(r.g[1]->r, 3, kTol);
     }},
    {"tangent_line_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 2, true);
         r.g[1] = &s.line(0, 2.3, 1, 0.03);
         r.g[2] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::parallel, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::tangent, 0, {N(r, 1), N(r, 0)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 1), N(r, 0)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, 0);
         // The height of the line at x = 0, found from its point and slope, as the line's own
         // point may have moved along it. It must be the top of the circle, y = 2.
         EXPECT_NEAR(r.g[1]->p[1] + r.g[1]->d[1] / r.g[1]->d[0] * (0 - r.g[1]->p[0]), 2, kTol);
     }},
    {"tangent_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 2, true);
         // Tangent circles of radius 2 and 1 may have centres 3 apart, side by side, or 1 apart,
         // one inside the other. The start at 3.2 belongs to the first, which the check expects.
         r.g[1] = &s.circle(3.2, 0.1, 1.1);
         r.g[2] = &s.point(3.1, 0.1);
         r.g[3] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1], r.g[2]};
     },
     [](test_sketch& s, row_model& r) {
         s.radius(dt::radius, 1, N(r, 1));
         s.add(dt::concentric, 0, {N(r, 1), N(r, 2)});
         s.add(dt::coincident, 0, {N(r, 2), N(r, 3)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::tangent, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) { expect_point(*r.g[1], 3, 0); }},
    {"symmetric_point_point",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(1, 2, true);
         r.g[1] = &s.point(-0.9, 2.1);
         // The mirror is the y axis, so the two points share their y. That is what the
         // contradicting directed distance of 0.5 along y denies.
         r.g[2] = &s.line(0, 0, 0, 1, true);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::symmetric, 0, {N(r, 0), N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r) { return s.directed(0.5, 0, 1, N(r, 0), N(r, 1)); },
     [](const row_model& r) { expect_point(*r.g[1], -1, 2); }},
    {"symmetric_line_line",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.line(1, 0, 1, 1, true);
         r.g[1] = &s.line(-1.1, 0.1, -1, 1.1);
         r.g[2] = &s.line(0, 0, 0, 1, true);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::symmetric, 0, {N(r, 0), N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::parallel, 0, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_dir(*r.g[1], 1, -1);
         EXPECT_NEAR(line_offset(*r.g[1], -1, 0), 0, kTol);
     }},
    {"symmetric_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(2, 1, 0.5, true);
         r.g[1] = &s.circle(-1.9, 1.1, 0.6);
         r.g[2] = &s.line(0, 0, 0, 1, true);
         r.free = {r.g[1]};
     },
     nullptr,
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::symmetric, 0, {N(r, 0), N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::concentric, 0, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_point(*r.g[1], -2, 1);
         EXPECT_NEAR(r.g[1]->r, 0.5, kTol);
     }},
    {"equal_radius_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 2, true);
         r.g[1] = &s.circle(5, 5, 1.7);
         r.g[2] = &s.point(5, 5, true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::concentric, 0, {N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::equal_radius, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         s.radius(dt::radius, 1, N(r, 1));
         return d_node();
     },
     [](const row_model& r) { EXPECT_NEAR(r.g[1]->r, 2, kTol); }},
    {"major_radius_ellipse",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(0, 0, true);
         r.g[1] = &s.ellipse(0.05, -0.05, 0.03, 3.2, 1.1);
         // This point is on the wanted ellipse with radii 3 and 1, since x*x/9 + y*y is 0.5 + 0.5.
         // It settles the angle, the one freedom that centre and radii leave. An ellipse turned by
         // about 37 degrees passes through it too, but the start at 0.03 radians is near the
         // unturned one.
         r.g[2] = &s.point(3 / std::sqrt(2.0), 1 / std::sqrt(2.0), true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::concentric, 0, {N(r, 1), N(r, 0)});
         s.radius(dt::minor_radius, 1, N(r, 1));
         s.add(dt::coincident, 0, {N(r, 2), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double k) {
         s.radius(dt::major_radius, 3 + k, N(r, 1));
         return d_node();
     },
     nullptr,
     [](const row_model& r) {
         expect_point(*r.g[1], 0, 0);
         expect_dir(*r.g[1], 1, 0);
         EXPECT_NEAR(r.g[1]->a, 3, kTol);
         EXPECT_NEAR(r.g[1]->b, 1, kTol);
     }},
    {"equal_radius_ellipse_ellipse",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.ellipse(0, 0, 0, 3, 1, true);
         r.g[1] = &s.ellipse(10.05, -0.05, 0.03, 3.2, 1.1);
         r.g[2] = &s.point(10, 0, true);
         r.g[3] = &s.point(10 + 3 / std::sqrt(2.0), 1 / std::sqrt(2.0), true);
         r.free = {r.g[1]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::concentric, 0, {N(r, 1), N(r, 2)});
         s.add(dt::coincident, 0, {N(r, 3), N(r, 1)});
     },
     [](test_sketch& s, row_model& r, double) {
         // For ellipses it equates both radii, which together with the centre (2) and the point on
         // the curve (1) takes the five freedoms. The contradiction sets the minor radius to 2
         // against 1.
         return s.add(dt::equal_radius, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         s.radius(dt::minor_radius, 2, N(r, 1));
         return d_node();
     },
     [](const row_model& r) {
         expect_point(*r.g[1], 10, 0);
         expect_dir(*r.g[1], 1, 0);
         EXPECT_NEAR(r.g[1]->a, 3, kTol);
         EXPECT_NEAR(r.g[1]->b, 1, kTol);
     }},
    {"normal_circle_circle",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.circle(0, 0, 3, true);
         r.g[1] = &s.circle(5.3, 0.1, 4.2);
         r.g[2] = &s.point(5.2, 0.1);
         r.g[3] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[1], r.g[2]};
     },
     [](test_sketch& s, row_model& r) {
         s.radius(dt::radius, 4, N(r, 1));
         s.add(dt::concentric, 0, {N(r, 1), N(r, 2)});
         s.add(dt::coincident, 0, {N(r, 2), N(r, 3)});
     },
     [](test_sketch& s, row_model& r, double) {
         // Circles meet at right angles when the radii and the distance of the centres form a
         // right triangle: 3 and 4 give 5. Tangency would need 7 or 1.
         return s.add(dt::normal, 0, {N(r, 0), N(r, 1)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::tangent, 0, {N(r, 0), N(r, 1)});
     },
     [](const row_model& r) {
         expect_point(*r.g[1], 5, 0);
         EXPECT_NEAR(r.g[1]->r, 4, kTol);
     }},
    {"equal_length_points",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(0, 0, true);
         r.g[1] = &s.point(3, 4, true);
         r.g[2] = &s.point(10, 0, true);
         r.g[3] = &s.point(14.8, 0.2);
         r.g[4] = &s.line(0, 0, 1, 0, true);
         r.free = {r.g[3]};
     },
     [](test_sketch& s, row_model& r) {
         s.add(dt::coincident, 0, {N(r, 3), N(r, 4)});
     },
     [](test_sketch& s, row_model& r, double) {
         // The four nodes are read as two pairs: the first is 5 long, from (0, 0) to (3, 4), so
         // the second must be too, and 10 + 5 = 15.
         return s.add(dt::equal_length, 0, {N(r, 0), N(r, 1), N(r, 2), N(r, 3)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 4, {N(r, 2), N(r, 3)});
     },
     [](const row_model& r) { expect_point(*r.g[3], 15, 0); }},
    {"midpoint_points",
     [](test_sketch& s, row_model& r) {
         r.g[0] = &s.point(0, 0, true);
         r.g[1] = &s.point(4, 2, true);
         r.g[2] = &s.point(1.9, 1.2);
         r.g[3] = &s.line(0, 0, 2, 1, true);
         r.free = {r.g[2]};
     },
     [](test_sketch& s, row_model& r) {
         // The under-defined variant drops this pin and expects the point to be free, so the
         // midpoint dimension alone is not relied on to place it. The line through (0, 0) and (2,
         // 1) settles the rest. The contradiction asks for 1 where the distance is about 2.236.
         s.add(dt::coincident, 0, {N(r, 2), N(r, 3)});
     },
     [](test_sketch& s, row_model& r, double) {
         return s.add(dt::midpoint, 0, {N(r, 0), N(r, 1), N(r, 2)});
     },
     [](test_sketch& s, row_model& r) {
         return s.add(dt::distance, 1, {N(r, 0), N(r, 2)});
     },
     [](const row_model& r) { expect_point(*r.g[2], 2, 1); }},
};

std::string row_name(const ::testing::TestParamInfo<table_row>& p) {
    return p.param.name;
}

// An independent part of every sketch: a free point 5 from a fixed one.
struct bystander {
    geo_record* fixed;
    geo_record* free;
    d_node dist;
    // Built far from the rows' geometry. The point starts 4 across and 2.5 up; distance 5 with 3
    // up leaves 4 across, so it ends at (-46, -47), having moved by 0.5.
    explicit bystander(test_sketch& s) {
        fixed = &s.point(-50, -50, true);
        free = &s.point(-46, -47.5);
        dist = s.add(dt::distance, 5, {fixed->node, free->node});
        s.directed(3, 0, 1, fixed->node, free->node);
    }
    void expect_solved() const {
        EXPECT_NEAR(free->p[0], -46, kTol);
        EXPECT_NEAR(free->p[1], -47, kTol);
    }
};

class DimensionTable : public ::testing::TestWithParam<table_row> {
  protected:
    // Takes the status of a radius node when main returned a null handle. That works while main's
    // record is the last one in dims, so nothing may be added to the sketch's dimensions between
    // main and this call.
    d_status status_of(test_sketch& s, d_node d) {
        if (!d.is_null())
            return s.sys.status(d);
        return s.sys.status(s.dims.back().rnode);
    }
};

TEST_P(DimensionTable, WellDefinedSolvesToTheClosedForm) {
    const table_row& row = GetParam();
    test_sketch s;
    row_model r;
    row.setup(s, r);
    if (row.pin)
        row.pin(s, r);
    const d_node d = row.main(s, r, 0);
    ASSERT_EQ(s.sys.last_result(), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    row.check(r);
    for (geo_record* g : r.free)
        EXPECT_EQ(s.sys.status(g->node), g_status::well_defined);
    EXPECT_EQ(status_of(s, d), d_status::satisfied);
    // Filled slots outside the free list must come back as fixed, not as well_defined, even though
    // dimensions refer to them. Empty slots are skipped.
    for (int i = 0; i < 6; ++i) {
        if (r.g[i] != nullptr && std::find(r.free.begin(), r.free.end(), r.g[i]) == r.free.end()) {
            EXPECT_EQ(s.sys.status(r.g[i]->node), g_status::fixed);
        }
    }
}

TEST_P(DimensionTable, UnderDefinedWithoutItsPin) {
    const table_row& row = GetParam();
    // Without a pin this variant would be the same model as the well-defined one.
    if (!row.pin)
        GTEST_SKIP() << "the dimension alone defines its geometry";
    test_sketch s;
    row_model r;
    row.setup(s, r);
    const d_node d = row.main(s, r, 0);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    bool any_under = false;
    for (geo_record* g : r.free)
        any_under = any_under || s.sys.status(g->node) == g_status::under_defined;
    EXPECT_TRUE(any_under);
    const d_status ds = status_of(s, d);
    // Both answers are accepted. In the radius row, for example, the radius is held although the
    // centre is still free.
    EXPECT_TRUE(ds == d_status::under_defined || ds == d_status::satisfied) << int(ds);
}

TEST_P(DimensionTable, TwiceIsRedundant) {
    const table_row& row = GetParam();
    test_sketch s;
    row_model r;
    row.setup(s, r);
    if (row.pin)
        row.pin(s, r);
    const d_node d1 = row.main(s, r, 0);
    const d_node d2 = row.main(s, r, 0);
    // Counted right after the two mains, when a radius row's two records are the last two entries,
    // at ndims - 2 and ndims - 1. Nothing else may add to dims before this.
    const size_t ndims = s.dims.size();
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    row.check(r);
    if (d1.is_null()) {
        EXPECT_EQ(s.sys.status(s.dims[ndims - 2].rnode), d_status::redundant);
        EXPECT_EQ(s.sys.status(s.dims[ndims - 1].rnode), d_status::redundant);
    } else {
        EXPECT_EQ(s.sys.status(d1), d_status::redundant);
        EXPECT_EQ(s.sys.status(d2), d_status::redundant);
    }
    bool any_over = false;
    for (geo_record* g : r.free)
        any_over = any_over || s.sys.status(g->node) == g_status::over_defined;
    EXPECT_TRUE(any_over);
}

TEST_P(DimensionTable, ContradictionIsInconsistentAndTheRestSolves) {
    const table_row& row = GetParam();
    test_sketch s;
    // Added before the row, so that its dimensions come earlier in dims and the row's radius
    // record can still be found at the end.
    bystander other(s);
    row_model r;
    row.setup(s, r);
    if (row.pin)
        row.pin(s, r);
    const d_node d1 = row.main(s, r, 0);
    // Taken before contra runs, because that may add its own record and dims.back() would then be
    // another one.
    const r_node r1 = d1.is_null() ? s.dims.back().rnode : r_node();
    const d_node d2 = row.contra ? row.contra(s, r) : row.main(s, r, 1);
    const r_node r2 = d2.is_null() ? s.dims.back().rnode : r_node();
    // An added contradiction is not an error at the call; it shows when the system is evaluated.
    ASSERT_EQ(s.sys.last_result(), call_result::ok);
    EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved_with_conflicts);
    // Neither side of the contradiction is preferred: both are reported as inconsistent.
    EXPECT_EQ(d1.is_null() ? s.sys.status(r1) : s.sys.status(d1), d_status::inconsistent);
    EXPECT_EQ(d2.is_null() ? s.sys.status(r2) : s.sys.status(d2), d_status::inconsistent);
    bool any_bad = false;
    for (geo_record* g : r.free)
        any_bad = any_bad || s.sys.status(g->node) == g_status::inconsistent;
    EXPECT_TRUE(any_bad);
    // The conflict must stay in its own part of the sketch: the bystander shares no geometry or
    // dimension with the row.
    other.expect_solved();
    EXPECT_EQ(s.sys.status(other.free->node), g_status::well_defined);
}

INSTANTIATE_TEST_SUITE_P(Rows, DimensionTable, ::testing::ValuesIn(kRows), row_name);

}  // namespace
}  // namespace solver2d::testing
