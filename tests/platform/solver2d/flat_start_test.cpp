// Dimensions that can hold, added where their residual has no slope: the
// solve reaches them from that start as from any other (every node satisfied,
// the geometry where the dimension holds), and a real contradiction from the
// same start is still reported as inconsistent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using dt = dimension_type;
// One absolute bound serves both cosines and distances, which suits these cases because their
// coordinates stay within a few units.
constexpr double kTol = 1e-9;
const double kPi = std::numbers::pi;

// |cos| of the angle between two line records.
double abs_cos(const geo_record& a, const geo_record& b) {
    // Dividing by both lengths lets the directions have any nonzero length, and the absolute value
    // makes opposite directions count as parallel: (1, 0) against (-2, 0) gives 1.
    return std::fabs(a.d[0] * b.d[0] + a.d[1] * b.d[1]) /
           (std::hypot(a.d[0], a.d[1]) * std::hypot(b.d[0], b.d[1]));
}

// The distance of a point from a line record.
double line_distance(const geo_record& l, double x, double y) {
    // The cross product of the direction with the offset from the line's point, divided by the
    // direction's length. For a line through (0, 0) along (0, 2) and the point (5, 0) this is |-2
    // * 5| / 2 = 5.
    return std::fabs(-l.d[1] * (x - l.p[0]) + l.d[0] * (y - l.p[1])) / std::hypot(l.d[0], l.d[1]);
}

// The callbacks depend on the order of creation: check and contradict look up s.geos[0], so build
// must make the reference geometry first.
struct flat_case {
    // Becomes part of the test's name, so it must be unique and use letters, digits and
    // underscores.
    const char* name;
    // Builds the sketch with its dimension under test, answering the free line.
    std::function<geo_record*(test_sketch&, d_node*)> build;
    // What holds once solved.
    std::function<void(const test_sketch&, const geo_record&)> check;
    // A dimension that contradicts the one under test, from the same start.
    std::function<void(test_sketch&, geo_record&)> contradict;
};

const flat_case kCases[] = {
    {"perpendicular_from_parallel",
     [](test_sketch& s, d_node* d) {
         geo_record& fixed = s.line(0, 0, 1, 0, true);
         // At angle 0 the cosine between the lines is at its peak of 1, so a small turn either way
         // hardly changes it: cos(0.01) is 0.99995.
         geo_record& free = s.line(0, 2, 1, 0);
         // Ties the line to (0, 2), so that turning about this point is what remains to reach the
         // right angle.
         s.add(dt::coincident, 0, {s.point(0, 2, true).node, free.node});
         *d = s.add(dt::perpendicular, 0, {fixed.node, free.node});
         return &free;
     },
     [](const test_sketch& s, const geo_record& l) {
         EXPECT_NEAR(abs_cos(s.geos[0], l), 0, kTol);
         EXPECT_NEAR(line_distance(l, 0, 2), 0, kTol);
     },
     [](test_sketch& s, geo_record& l) {
         // The start direction already meets this one, so the two dimensions pull apart from a
         // place where one of them holds.
         s.add(dt::parallel, 0, {s.geos[0].node, l.node});
     }},
    {"parallel_from_perpendicular",
     [](test_sketch& s, d_node* d) {
         geo_record& fixed = s.line(0, 0, 1, 0, true);
         // Here it is the sine of the angle that peaks, at 1, a quarter turn away from the
         // parallel position.
         geo_record& free = s.line(2, 0, 0, 1);
         s.add(dt::coincident, 0, {s.point(2, 0, true).node, free.node});
         *d = s.add(dt::parallel, 0, {fixed.node, free.node});
         return &free;
     },
     [](const test_sketch& s, const geo_record& l) {
         EXPECT_NEAR(abs_cos(s.geos[0], l), 1, kTol);
         EXPECT_NEAR(line_distance(l, 2, 0), 0, kTol);
     },
     [](test_sketch& s, geo_record& l) {
         s.add(dt::perpendicular, 0, {s.geos[0].node, l.node});
     }},
    {"right_angle_from_parallel",
     [](test_sketch& s, d_node* d) {
         geo_record& fixed = s.line(0, 0, 1, 0, true);
         geo_record& free = s.line(0, 0, 1, 0);
         s.add(dt::coincident, 0, {s.point(0, 0, true).node, free.node});
         *d = s.add(dt::angle, kPi / 2, {fixed.node, free.node});
         return &free;
     },
     [](const test_sketch& s, const geo_record& l) {
         // A quarter turn in either sense passes, since abs_cos drops the sign.
         EXPECT_NEAR(abs_cos(s.geos[0], l), 0, kTol);
         EXPECT_NEAR(line_distance(l, 0, 0), 0, kTol);
     },
     [](test_sketch& s, geo_record& l) {
         s.add(dt::parallel, 0, {s.geos[0].node, l.node});
     }},
    {"symmetric_lines_a_quarter_turn_off",
     [](test_sketch& s, d_node* d) {
         geo_record& mirrored = s.line(1, 0, 1, 1, true);
         // The line already passes through the mirrored point (-1, 0); its direction alone is
         // wrong. For a direction at angle t the product checked below is sin(2t) / 2: 0.5 at this
         // start, and -0.5 just along (-1, 1) or its opposite.
         geo_record& free = s.line(-1, 0, 1, 1);
         geo_record& axis = s.line(0, 0, 0, 1, true);
         *d = s.add(dt::symmetric, 0, {mirrored.node, free.node, axis.node});
         return &free;
     },
     [](const test_sketch&, const geo_record& l) {
         // The mirror image of the line through (1, 0) along (1, 1).
         EXPECT_NEAR(l.d[0] * l.d[1] / (l.d[0] * l.d[0] + l.d[1] * l.d[1]), -0.5, kTol);
         EXPECT_NEAR(line_distance(l, -1, 0), 0, kTol);
     },
     [](test_sketch& s, geo_record& l) {
         s.add(dt::parallel, 0, {s.geos[0].node, l.node});
     }},
    {"tangent_through_a_point_from_the_farthest_angle",
     [](test_sketch& s, d_node* d) {
         geo_record& circle = s.circle(0, 0, 2, true);
         // A line through (5, 0) at angle t lies 5 * |sin t| from the centre, which peaks at 5 for
         // this vertical start. Touching the circle needs |sin t| = 0.4, about 23.6 degrees, and
         // either of the two tangents passes.
         geo_record& free = s.line(5, 0, 0, 1);
         s.add(dt::coincident, 0, {s.point(5, 0, true).node, free.node});
         *d = s.add(dt::tangent, 0, {free.node, circle.node});
         return &free;
     },
     [](const test_sketch&, const geo_record& l) {
         EXPECT_NEAR(line_distance(l, 0, 0), 2, kTol);
         EXPECT_NEAR(line_distance(l, 5, 0), 0, kTol);
     },
     [](test_sketch& s, geo_record& l) {
         // A line that touches the circle has no gap to it, so a distance of 1 cannot hold as
         // well.
         s.add(dt::distance, 1, {l.node, s.geos[0].node});
     }},
};

std::string case_name(const ::testing::TestParamInfo<flat_case>& p) {
    return p.param.name;
}

class FlatStart : public ::testing::TestWithParam<flat_case> {};

TEST_P(FlatStart, TheDimensionIsReachedAndSatisfied) {
    test_sketch s;
    d_node d;
    geo_record* free = GetParam().build(s, &d);
    ASSERT_EQ(s.sys.last_result(), call_result::ok);
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    EXPECT_EQ(s.sys.status(d), d_status::satisfied);
    EXPECT_NE(s.sys.status(free->node), g_status::inconsistent);
    // The check reads the caller's own record, so the solved line must have been written back to
    // it by now.
    GetParam().check(s, *free);
}

TEST_P(FlatStart, AContradictionFromTheSameStartStaysInconsistent) {
    test_sketch s;
    d_node d;
    geo_record* free = GetParam().build(s, &d);
    // Added before the first evaluation, so that the solver meets both dimensions at the flat
    // start and not at an already solved place.
    GetParam().contradict(s, *free);
    ASSERT_EQ(s.sys.last_result(), call_result::ok);
    EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved_with_conflicts);
    EXPECT_EQ(s.sys.status(d), d_status::inconsistent);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatStart, ::testing::ValuesIn(kCases), case_name);

}  // namespace
}  // namespace solver2d::testing
