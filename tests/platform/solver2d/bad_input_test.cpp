// Bad input to the 2D constraint solver: every call that is given a value that
// is not finite, a handle of another system or of a removed node, one node
// twice, or a broken spline answers its failure, adds nothing, and the rest of
// the model still solves; a failed or refused evaluation moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A fixed point and a free one 10 apart, which every case below keeps solvable.
struct base_model {
    // Declaration order matters: the sketch must exist before a and b bind to records in it, and
    // both nodes before the distance is added.
    test_sketch s;
    geo_record& a = s.point(0, 0, true);
    // b starts about 5.41 from a, so a solve that really runs has to move it to reach 10.
    geo_record& b = s.point(3, 4.5);
    d_node dist = s.add(dimension_type::distance, 10, {a.node, b.node});

    void expect_solves_rest() {
        EXPECT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
        EXPECT_NEAR(test_sketch::dist(a.p, b.p), 10.0, 1e-9);
    }
};

// The call is a plain function pointer, which the captureless lambdas below convert to. Each does
// its setup first and the bad call last, because last_result is read after it returns.
struct bad_case {
    const char* name;
    call_result expected;
    // Makes the bad call on the model; answers whether it returned a null handle.
    bool (*call)(base_model& m);
};

const bad_case kBadCases[] = {
    {"point answering NaN", call_result::not_finite,
     [](base_model& m) {
         geo_record& g = m.s.record(int(geometry_type::point));
         g.answer_nan = true;
         return m.s.sys.add_g(&g).is_null();
     }},
    {"circle answering infinity", call_result::not_finite,
     [](base_model& m) {
         geo_record& g = m.s.record(int(geometry_type::circle));
         g.r = kInf;
         return m.s.sys.add_g(&g).is_null();
     }},
    {"line without direction", call_result::not_finite,
     [](base_model& m) {
         geo_record& g = m.s.record(int(geometry_type::line));
         // Zero components are finite numbers, but a direction of length zero cannot be
         // normalised, and the expected answer is the same as for NaN.
         g.d[0] = g.d[1] = 0;
         return m.s.sys.add_g(&g).is_null();
     }},
    {"unknown geometry type", call_result::unknown_type,
     [](base_model& m) {
         geo_record& g = m.s.record(42);
         return m.s.sys.add_g(&g).is_null();
     }},
    {"spline through add_g", call_result::unknown_type,
     [](base_model& m) {
         geo_record& g = m.s.record(int(geometry_type::spline));
         return m.s.sys.add_g(&g).is_null();
     }},
    {"distance of NaN", call_result::not_finite,
     [](base_model& m) {
         return m.s.add(dimension_type::distance, kNaN, {m.a.node, m.b.node}).is_null();
     }},
    {"angle of infinity", call_result::not_finite,
     [](base_model& m) {
         geo_record& l1 = m.s.line(0, 0, 1, 0);
         geo_record& l2 = m.s.line(0, 0, 0, 1);
         return m.s.add(dimension_type::angle, kInf, {l1.node, l2.node}).is_null();
     }},
    {"distance naming one point twice", call_result::same_node_twice,
     [](base_model& m) {
         return m.s.add(dimension_type::distance, 1, {m.b.node, m.b.node}).is_null();
     }},
    {"midpoint naming one point twice", call_result::same_node_twice,
     [](base_model& m) {
         // The third node is the middle one, so b would be both an end and the midpoint.
         return m.s.add(dimension_type::midpoint, 0, {m.a.node, m.b.node, m.b.node}).is_null();
     }},
    {"node of another system", call_result::foreign_handle,
     [](base_model& m) {
         // The other sketch lives until the lambda returns, so the handle is valid in its own
         // system and the refusal must come from ownership.
         test_sketch other;
         geo_record& o = other.point(1, 1);
         return m.s.add(dimension_type::distance, 1, {m.b.node, o.node}).is_null();
     }},
    {"node already removed", call_result::removed_handle,
     [](base_model& m) {
         geo_record& c = m.s.point(7, 7);
         EXPECT_EQ(m.s.sys.remove(c.node), call_result::ok);
         return m.s.add(dimension_type::distance, 1, {m.b.node, c.node}).is_null();
     }},
    {"null node", call_result::null_handle,
     [](base_model& m) {
         return m.s.add(dimension_type::distance, 1, {m.b.node, g_node()}).is_null();
     }},
    {"distance between three nodes", call_result::wrong_node_count,
     [](base_model& m) {
         geo_record& c = m.s.point(7, 7);
         return m.s.add(dimension_type::distance, 1, {m.a.node, m.b.node, c.node}).is_null();
     }},
    {"angle between points", call_result::unsupported_geometry,
     [](base_model& m) {
         return m.s.add(dimension_type::angle, 1, {m.a.node, m.b.node}).is_null();
     }},
    {"radius through add_d", call_result::wrong_node_count,
     [](base_model& m) {
         geo_record& c = m.s.circle(0, 0, 1);
         return m.s.add(dimension_type::radius, 1, {c.node, m.b.node}).is_null();
     }},
    {"spline with too few poles", call_result::bad_spline,
     [](base_model& m) {
         bs_data d;
         d.degree = 3;
         d.poles = {m.a.node, m.b.node, m.b.node};
         // Seven knots fit three poles of degree 3 (3 + 3 + 1), so the number of poles is what
         // breaks the rule: degree 3 needs at least four.
         d.knots = {0, 0, 0, 0, 1, 1, 1};
         // Starts at the opposite answer, so the check proves that the call wrote it.
         bs_status st = bs_status::accepted;
         const bool null = m.s.sys.add_spline_g(nullptr, d, &st).is_null();
         EXPECT_EQ(st, bs_status::refused);
         return null;
     }},
    {"spline with knots out of order", call_result::bad_spline,
     [](base_model& m) {
         geo_record& c = m.s.point(7, 7);
         bs_data d;
         d.degree = 2;
         d.poles = {m.a.node, m.b.node, c.node};
         // The count 3 + 2 + 1 = 6 is right; what is refused is the step down from 0.6 to 0.4.
         d.knots = {0, 0, 0.6, 0.4, 1, 1};
         return m.s.sys.add_spline_g(nullptr, d, nullptr).is_null();
     }},
    {"spline with a NaN weight", call_result::not_finite,
     [](base_model& m) {
         geo_record& c = m.s.point(7, 7);
         bs_data d;
         d.degree = 2;
         d.rational = true;
         d.poles = {m.a.node, m.b.node, c.node};
         d.knots = {0, 0, 0, 1, 1, 1};
         d.weights = {1, kNaN, 1};
         return m.s.sys.add_spline_g(nullptr, d, nullptr).is_null();
     }},
    {"spline on a line", call_result::unsupported_geometry,
     [](base_model& m) {
         // Degree 1 with two poles and four knots is well formed; the line is refused because a
         // pole has to be a point.
         geo_record& l = m.s.line(0, 0, 1, 0);
         bs_data d;
         d.degree = 1;
         d.poles = {m.b.node, l.node};
         d.knots = {0, 0, 1, 1};
         return m.s.sys.add_spline_g(nullptr, d, nullptr).is_null();
     }},
    {"linear equation with an infinite constant", call_result::not_finite,
     [](base_model& m) { return m.s.sys.add_e(nullptr, kInf).is_null(); }},
};

class BadInput : public ::testing::TestWithParam<bad_case> {};

TEST_P(BadInput, FailsAddsNothingAndTheRestSolves) {
    base_model m;
    ASSERT_FALSE(m.dist.is_null());
    EXPECT_TRUE(GetParam().call(m)) << GetParam().name;
    // Read before anything else is called on the system, since a later call may replace the
    // result.
    EXPECT_EQ(m.s.sys.last_result(), GetParam().expected) << GetParam().name;
    m.expect_solves_rest();
    // b can still circle round a at distance 10, so the status stays under_defined; a dimension
    // left behind by the bad call could change it.
    EXPECT_EQ(m.s.sys.status(m.dist), d_status::under_defined);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<bad_case>& p) {
                             // Test names may hold letters, digits and underscores, so "spline on
                             // a line" becomes spline_on_a_line. The results must stay distinct,
                             // or registration fails.
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// A callback that answers NaN during an evaluation fails it, and nothing moves.
TEST(BadInputEvaluation, NaNWhileEvaluatingMovesNothing) {
    base_model m;
    // Set after the model is built, so that adding b succeeds and the evaluation is the first to
    // meet the NaN.
    m.b.answer_nan = true;
    EXPECT_EQ(m.s.sys.evaluate(0, nullptr, 1), evaluation_type::failed_bad_value);
    EXPECT_TRUE(m.s.writes.empty());
    // A failed evaluation leaves no step to undo.
    EXPECT_EQ(m.s.sys.undo_evaluation(1), 0);
    m.b.answer_nan = false;
    // Once the record answers finite values again, the same system solves, so the failure leaves
    // no lasting state.
    m.expect_solves_rest();
}

// Handles of another system and removed handles are refused everywhere.
TEST(BadInputHandles, StatusValueAndFixRefuseForeignAndRemovedNodes) {
    base_model m;
    test_sketch other;
    geo_record& o = other.point(1, 1);
    EXPECT_EQ(m.s.sys.fix(o.node), call_result::foreign_handle);
    // A status query answers with a status, not a call_result, so a foreign or removed node reads
    // as not_evaluated; a null value handle likewise reads as NaN.
    EXPECT_EQ(m.s.sys.status(o.node), g_status::not_evaluated);
    EXPECT_EQ(m.s.sys.remove(m.dist), call_result::ok);
    EXPECT_EQ(m.s.sys.remove(m.dist), call_result::removed_handle);
    EXPECT_EQ(m.s.sys.status(m.dist), d_status::not_evaluated);
    EXPECT_TRUE(std::isnan(m.s.sys.value(v_node())));
    EXPECT_EQ(m.s.sys.fix(g_node()), call_result::null_handle);
}

// A drag with a transform that is not finite or not rigid is refused unmoved.
TEST(BadInputDrag, BrokenTransformsAreRefused) {
    base_model m;
    ASSERT_EQ(m.s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);
    // Drops the writes of the first solve, so the later check for emptiness speaks of the drags
    // alone.
    m.s.writes.clear();
    const double nan_move[9] = {1, 0, kNaN, 0, 1, 0, 0, 0, 1};
    // The shear keeps the area, but its rows (1, 0.5) and (0, 1) have a dot product of 0.5, so it
    // is no rotation.
    const double shear[9] = {1, 0.5, 0, 0, 1, 0, 0, 0, 1};
    dragging_result r = dragging_result::dragged;
    for (const double* t : {nan_move, shear}) {
        EXPECT_EQ(m.s.sys.dynamic_evaluate(1, &m.b.node, t, nullptr, nullptr, &r),
                  evaluation_type::failed_refused);
        EXPECT_NE(r, dragging_result::dragged);
    }
    EXPECT_TRUE(m.s.writes.empty());
}

}  // namespace
}  // namespace solver2d::testing
