// Sheets from single faces and spline conversion: the new body has the right shape
// and kind, and every face and edge it keeps carries the id it had.
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/geometry/spline_convert.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>

#include <algorithm>
#include <numbers>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

TEST(SheetFromFace, OneFaceWithItsIds) {
    IdCounter counter;
    // A cylinder of radius 1 and height 2: its curved face has two circular edges (the
    // seam is hidden); its planar ends have one each.
    const BodyPtr cylinder =
        test::numbered(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}), counter);
    ASSERT_TRUE(cylinder);
    for (int face = 0; face < cylinder->faceCount(); ++face) {
        SCOPED_TRACE(face);
        const OpResult r = sheetFromFace(*cylinder, face);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        const Body& sheet = *r.body;
        EXPECT_EQ(sheet.kind(), BodyKind::sheet);
        ASSERT_EQ(sheet.faceCount(), 1);
        EXPECT_EQ(sheet.faceId(0), cylinder->faceId(face));
        double sheetArea = 0, faceArea = 0;
        ASSERT_TRUE(area(sheet, sheetArea));
        ASSERT_TRUE(tvk::faceArea(*cylinder, face, faceArea));
        EXPECT_NEAR(sheetArea, faceArea, 1e-6);
        // The sheet's edges are the face's edges, with their ids.
        std::vector<Id> expected;
        for (int e : cylinder->faceEdges(face))
            expected.push_back(cylinder->edgeId(e));
        std::vector<Id> got = sheet.edgeIds();
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

TEST(SheetFromFace, PositionOutOfRangeIsRefused) {
    IdCounter counter;
    const BodyPtr block = test::numbered(makeBlock(Frame{}, 1, 1, 1), counter);
    for (int face : {-1, 6}) {
        const OpResult r = sheetFromFace(*block, face);
        EXPECT_EQ(r.body, nullptr);
        EXPECT_EQ(r.outcome.code, Code::invalidArgument);
    }
}

TEST(SplineConversion, EverySurfaceAndCurveBecomesNurbsWithItsId) {
    IdCounter counter;
    const BodyPtr cylinder =
        test::numbered(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}), counter);
    ASSERT_TRUE(cylinder);
    const OpResult r = convertToSplines(*cylinder);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    const Body& nurbs = *r.body;
    EXPECT_TRUE(test::isValid(nurbs));
    EXPECT_NEAR(test::volumeOf(nurbs), 2 * std::numbers::pi, 1e-6);
    for (int f = 0; f < nurbs.faceCount(); ++f)
        EXPECT_EQ(BRepAdaptor_Surface(faceAt(nurbs, f)).GetType(), GeomAbs_BSplineSurface);
    for (int e = 0; e < nurbs.edgeCount(); ++e)
        EXPECT_EQ(BRepAdaptor_Curve(edgeAt(nurbs, e)).GetType(), GeomAbs_BSplineCurve);
    // Same faces and edges in the same places (centres to the accuracy of the integration
    // over the converted surfaces), with the same ids.
    EXPECT_EQ(nurbs.faceIds(), cylinder->faceIds());
    EXPECT_EQ(nurbs.edgeIds(), cylinder->edgeIds());
    for (int f = 0; f < nurbs.faceCount(); ++f)
        EXPECT_TRUE(test::near(test::faceCentre(nurbs, f), test::faceCentre(*cylinder, f), 1e-2));

    const OpResult empty = convertToSplines(*makeBody(TopoDS_Shape()));
    EXPECT_EQ(empty.outcome.code, Code::invalidArgument);
}

}  // namespace
}  // namespace tvk
