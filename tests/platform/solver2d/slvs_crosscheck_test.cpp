// A cross-check of the 2D constraint solver against libslvs, used here only
// as an outside reference through its installed header: the same line and
// arc sketches, started at the same places, must solve to the same points
// within 1e-7.
#include <gtest/gtest.h>
#include <slvs.h>

#include <cmath>
#include <vector>

#include "tests/platform/solver2d/test_sketch.h"

namespace solver2d::testing {
namespace {

using dt = dimension_type;

// A libslvs sketch in the XY workplane: group 1 holds the plane and every
// fixed point, group 2 what is solved.
class slvs_sketch {
  public:
    // The literal handles below rely on this order. Parameters 1 to 3 are the origin's coordinates
    // and 4 to 7 the quaternion; entities 1, 2 and 3 are the origin point, the normal and the
    // workplane. Adding anything earlier would shift them and make the plane refer to the wrong
    // items.
    slvs_sketch() {
        param(1, 0);
        param(1, 0);
        param(1, 0);
        entity(Slvs_MakePoint3d(next_entity(), 1, 1, 2, 3));
        // The identity quaternion, w first: it leaves the plane's u and v along x and y, so 2D
        // coordinates compare directly with the other solver's.
        const double q[4] = {1, 0, 0, 0};
        for (double v : q)
            param(1, v);
        entity(Slvs_MakeNormal3d(next_entity(), 1, 4, 5, 6, 7));
        normal_ = 2;
        entity(Slvs_MakeWorkplane(next_entity(), 1, 1, 2));
        plane_ = 3;
    }

    // solve() solves group 2 only, so a fixed point's parameters in group 1 keep the values given
    // here.
    Slvs_hEntity point(double x, double y, bool fixed) {
        const Slvs_hGroup g = fixed ? 1 : 2;
        const Slvs_hParam u = param(g, x), v = param(g, y);
        return entity(Slvs_MakePoint2d(next_entity(), g, plane_, u, v));
    }
    Slvs_hEntity line(Slvs_hEntity a, Slvs_hEntity b) {
        return entity(Slvs_MakeLineSegment(next_entity(), 2, plane_, a, b));
    }
    // An arc carries no radius of its own; libslvs itself keeps start and end equally far from the
    // centre.
    Slvs_hEntity arc(Slvs_hEntity centre, Slvs_hEntity start, Slvs_hEntity end) {
        return entity(Slvs_MakeArcOfCircle(next_entity(), 2, plane_, normal_, centre, start, end));
    }
    // A handle of 0 means the constraint does not use that slot, which is why real handles start
    // at 1.
    void constrain(int type, double value, Slvs_hEntity pa, Slvs_hEntity pb, Slvs_hEntity ea = 0,
                   Slvs_hEntity eb = 0) {
        constraints_.push_back(Slvs_MakeConstraint(Slvs_hConstraint(constraints_.size() + 1), 2, type, plane_,
                                                   value, pa, pb, ea, eb));
    }
    // The system borrows the vectors' storage, so the pointers are taken only once everything has
    // been added. libslvs writes the solved values back into params_, where where() reads them.
    int solve() {
        Slvs_System sys{};
        sys.param = params_.data();
        sys.params = int(params_.size());
        sys.entity = entities_.data();
        sys.entities = int(entities_.size());
        sys.constraint = constraints_.data();
        sys.constraints = int(constraints_.size());
        // One more than the constraints, so the array is not empty even for a sketch without any.
        std::vector<Slvs_hConstraint> failed(constraints_.size() + 1);
        sys.failed = failed.data();
        sys.faileds = int(failed.size());
        Slvs_Solve(&sys, 2);
        return sys.result;
    }
    // The solved place of a 2D point.
    void where(Slvs_hEntity p, double out[2]) const {
        // Handles are positions plus one: entity 4 is entities_[3]. For a 2D point the first two
        // parameters are u and v.
        const Slvs_Entity& e = entities_[p - 1];
        out[0] = params_[e.param[0] - 1].val;
        out[1] = params_[e.param[1] - 1].val;
    }

  private:
    Slvs_hParam param(Slvs_hGroup g, double v) {
        params_.push_back(Slvs_MakeParam(Slvs_hParam(params_.size() + 1), g, v));
        return Slvs_hParam(params_.size());
    }
    // Reserves nothing: the handle holds only if the new entity is stored through entity() before
    // the next one is made.
    Slvs_hEntity next_entity() const { return Slvs_hEntity(entities_.size() + 1); }
    Slvs_hEntity entity(const Slvs_Entity& e) {
        entities_.push_back(e);
        return e.h;
    }
    // Handles index these vectors, so elements may be appended but not removed or reordered.
    std::vector<Slvs_Param> params_;
    std::vector<Slvs_Entity> entities_;
    std::vector<Slvs_Constraint> constraints_;
    Slvs_hEntity normal_ = 0, plane_ = 0;
};

void expect_same(const geo_record& ours, const slvs_sketch& ref, Slvs_hEntity p) {
    double r[2];
    ref.where(p, r);
    EXPECT_NEAR(ours.p[0], r[0], 1e-7);
    EXPECT_NEAR(ours.p[1], r[1], 1e-7);
}

// A triangle on a horizontal base with two side lengths, and a point at a
// distance from one side and from a corner.
TEST(SlvsCrossCheck, LineSketchSolvesToTheSamePoints) {
    // Each start lies near the wanted solution. The distances also allow mirrored ones, so the
    // starts put point 2 above the base and point 3 left of the side in both solvers.
    const double start[4][2] = {{0, 0}, {4.7, 0.3}, {3.0, 2.7}, {0.6, 1.7}};
    test_sketch s;
    geo_record& xaxis = s.line(0, 0, 1, 0, true);
    geo_record* p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = &s.point(start[i][0], start[i][1], i == 0);
    geo_record& base = s.line(start[0][0], start[0][1], start[1][0] - start[0][0], start[1][1] - start[0][1]);
    geo_record& side = s.line(start[0][0], start[0][1], start[2][0] - start[0][0], start[2][1] - start[0][1]);
    s.add(dt::coincident, 0, {p[0]->node, base.node});
    s.add(dt::coincident, 0, {p[1]->node, base.node});
    s.add(dt::coincident, 0, {p[0]->node, side.node});
    s.add(dt::coincident, 0, {p[2]->node, side.node});
    // Horizontal is stated here as parallel to a fixed axis, and in the reference as a constraint
    // on the segment itself.
    s.add(dt::parallel, 0, {base.node, xaxis.node});
    s.add(dt::distance, 5, {p[0]->node, p[1]->node});
    s.add(dt::distance, 4, {p[0]->node, p[2]->node});
    s.add(dt::distance, 3, {p[1]->node, p[2]->node});
    s.add(dt::distance, 1.5, {p[3]->node, side.node});
    s.add(dt::distance, 2, {p[0]->node, p[3]->node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);

    slvs_sketch ref;
    Slvs_hEntity q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = ref.point(start[i][0], start[i][1], i == 0);
    // These segments are defined by their end points, so they need no counterpart to the
    // coincident rows above.
    const Slvs_hEntity rbase = ref.line(q[0], q[1]);
    const Slvs_hEntity rside = ref.line(q[0], q[2]);
    ref.constrain(SLVS_C_HORIZONTAL, 0, 0, 0, rbase);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 5, q[0], q[1]);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 4, q[0], q[2]);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 3, q[1], q[2]);
    // libslvs signs a point-line distance by the side of the line.
    ref.constrain(SLVS_C_PT_LINE_DISTANCE, -1.5, q[3], 0, rside);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 2, q[0], q[3]);
    ASSERT_EQ(ref.solve(), SLVS_RESULT_OKAY);
    for (int i = 1; i < 4; ++i)
        expect_same(*p[i], ref, q[i]);
    // By hand, with sides 5, 4 and 3: x = (25 + 16 - 9) / 10 = 3.2 and y = sqrt(16 - 10.24) = 2.4.
    EXPECT_NEAR(p[2]->p[0], 3.2, 1e-9);
    EXPECT_NEAR(p[2]->p[1], 2.4, 1e-9);
}

// An arc about a fixed centre: its start level with the centre at radius 5
// and its end 6 from the start.
TEST(SlvsCrossCheck, ArcSketchSolvesToTheSamePoints) {
    const double start[3][2] = {{0, 0}, {5.3, 0.2}, {1.2, 4.5}};
    test_sketch s;
    geo_record* p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = &s.point(start[i][0], start[i][1], i == 0);
    // The radius starts at 5.1 and has no dimension; it follows from the start point lying on the
    // circle 5 from the centre.
    geo_record& arc = s.circle(start[0][0], start[0][1], 5.1);
    s.add(dt::concentric, 0, {arc.node, p[0]->node});
    s.add(dt::coincident, 0, {p[1]->node, arc.node});
    s.add(dt::coincident, 0, {p[2]->node, arc.node});
    // A distance of 0 measured along (0, 1) keeps the two points level.
    s.directed(0, 0, 1, p[0]->node, p[1]->node);
    s.add(dt::distance, 5, {p[0]->node, p[1]->node});
    s.add(dt::distance, 6, {p[1]->node, p[2]->node});
    ASSERT_EQ(s.sys.evaluate(0, nullptr, 1), evaluation_type::solved);

    slvs_sketch ref;
    Slvs_hEntity q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = ref.point(start[i][0], start[i][1], i == 0);
    ref.arc(q[0], q[1], q[2]);
    ref.constrain(SLVS_C_HORIZONTAL, 0, q[0], q[1]);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 5, q[0], q[1]);
    ref.constrain(SLVS_C_PT_PT_DISTANCE, 6, q[1], q[2]);
    ASSERT_EQ(ref.solve(), SLVS_RESULT_OKAY);
    for (int i = 1; i < 3; ++i)
        expect_same(*p[i], ref, q[i]);
    // With both points 5 from the centre and 6 apart, x = (25 + 25 - 36) / 10 = 1.4 and y =
    // sqrt(25 - 1.96) = 4.8.
    EXPECT_NEAR(p[2]->p[0], 1.4, 1e-9);
    EXPECT_NEAR(p[2]->p[1], 4.8, 1e-9);
    EXPECT_NEAR(arc.r, 5, 1e-9);
}

}  // namespace
}  // namespace solver2d::testing
