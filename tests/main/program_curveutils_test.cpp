// The program's wiring answers the curve entities' plane, intersection and
// projection questions with the curve utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/main/program_services.h"

namespace torvex::test {
namespace {

// The same two questions are put before and after program_InstallServices, so the changed answers
// can only come from the wiring. The inputs are chosen so that the results can be worked out by
// hand.
TEST(ProgramServices, CurvePlanesAndIntersectionsAreTheCurveUtilities) {
    AppSettingsScope app;
    const Pt3D pts[3] = {{0, 0, 2}, {1, 1, 2}, {2, 0, 2}};
    BSplClass spline(pts, 3, BSPL_THROUGH_POINTS);
    const Pt3D a(0, -1, 0), b(0, 1, 0);
    LineClass line(&a, &b);
    CircleClass circle(Pt3D(0, 0, 0), 0.5);
    Pt3D point, normal, out[4];
    // The stand-ins: no plane; intersections only through a kernel edge.
    EXPECT_EQ(curve_Services().curve_GetPlane(spline, &point, &normal), 0);
    EXPECT_EQ(curve_Services().curve_Intersect(line, circle, out, 4), 0);
    program_InstallServices();
    ASSERT_EQ(spline.Update(), 1);
    EXPECT_EQ(curve_Services().curve_GetPlane(spline, &point, &normal), 1);
    // All three spline points have z = 2, so the plane is z = 2 and its normal runs along z.
    // Either sign is accepted, hence the absolute value.
    EXPECT_NEAR(std::abs(normal.z), 1.0, 1e-9);
    EXPECT_NEAR(point.z, 2.0, 1e-12);
    // A two-point line: the work plane stands in.
    EXPECT_EQ(curve_Services().curve_GetPlane(line, &point, &normal), 2);
    ASSERT_EQ(curve_Services().curve_Intersect(line, circle, out, 4), 2);
    // The line runs along x = 0 and the circle has radius 0.5 about the origin, so they meet at
    // (0, 0.5) and (0, -0.5). Taking the absolute value leaves the order of the two hits open.
    EXPECT_NEAR(std::abs(out[0].y), 0.5, 1e-12);
    EXPECT_NEAR(out[0].x, 0.0, 1e-12);
    // A B-spline projected onto a plane it is not parallel to: the fitted projection.
    const Pt3D planePoint(0, 0, 0), planeNormal(0, 1, 0);
    std::unique_ptr<CurveClass> flat(spline.ProjectToPlane(&planePoint, &planeNormal, 0));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Type(), ENT_BSPL);
    Pt3D end;
    flat->Evaluate(1, 1.0, &end, nullptr);
    // Dropping the last point (2, 0, 2) onto the plane y = 0 leaves x = 2 and y = 0.
    EXPECT_NEAR(end.x, 2.0, 1e-9);
    EXPECT_NEAR(end.y, 0.0, 1e-9);
    program_RemoveServices();
}

// Two lines stand in the model but only one is flagged as selected, so a count of one shows that
// the flag is honoured.
TEST(ProgramServices, CurveUtilitiesCollectTheSelectedEntities) {
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    // ModelList is global and model is local to this test, so the saved pointer has to go back
    // before the test returns.
    ModelList = &model;
    const Pt3D a(0, 0, 0), b(1, 0, 0), c(2, 0, 0);
    auto* picked = new LineClass(&a, &b);
    auto* other = new LineClass(&b, &c);
    picked->Flags().SetSelected(1);
    model.Append(picked);
    model.Append(other);
    kelList selected;
    selection_Port().CollectSelected(true, &selected);
    EXPECT_EQ(selected.GetCount(), 0);
    program_InstallServices();
    // The same list is used again: the first call left it empty, so its single entry comes from
    // this call.
    selection_Port().CollectSelected(true, &selected);
    ASSERT_EQ(selected.GetCount(), 1);
    EXPECT_EQ(selected.GetAt(0), picked);
    program_RemoveServices();
    model.Clear(1);
    ModelList = saved;
}

}  // namespace
}  // namespace torvex::test
