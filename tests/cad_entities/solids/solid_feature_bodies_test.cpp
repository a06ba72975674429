// The primitive bodies under the kernel interface's names: each is the solid's own
// builder (sizes from its points, the kernel's primitive maker), so a rebuild through
// either gives the same body; the rows the closed forms pin down; the feature
// parameters as the kernel builders see them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {
namespace {

using PrimitiveBodies = SolidFixture;
constexpr double kPi = std::numbers::pi;

double Volume(const SolidClass& s) {
    double v = 0;
    EXPECT_TRUE(s.Body());
    if (s.Body())
        EXPECT_TRUE(tvk::preciseVolume(*s.Body(), v).ok());
    return v;
}

TEST_F(PrimitiveBodies, TheKernelNamesRebuildTheSameBodies) {
    EllipsoidClass ellipsoid(Pt3D(), 2, 3, 4);
    ASSERT_EQ(GEI_BuildEllipsoid(&ellipsoid), 1);
    EXPECT_NEAR(Volume(ellipsoid), 32 * kPi, 32 * kPi * 1e-8);
    const tvk::Box3 box = tvk::boundingBox(*ellipsoid.Body());
    EXPECT_NEAR(box.max.x - box.min.x, 4.0, 1e-6);  // 2 either way along the first axis

    BlockClass block(Pt3D(), 1, 2, 3);
    const double blockVolume = Volume(block);
    block.data.D1 = -block.data.D1;
    ASSERT_EQ(GEI_BuildBlock(&block), 1);
    EXPECT_NEAR(Volume(block), blockVolume, 1e-9);
    EXPECT_TRUE(tvk::isValid(*block.Body()));

    CylinderClass cylinder(Pt3D(), 1, 1, 2);
    const double round = Volume(cylinder);
    cylinder.data.D2 = 0.5;  // the minor radius is half the major one
    ASSERT_EQ(GEI_BuildCylinderCone(&cylinder), 1);
    EXPECT_NEAR(Volume(cylinder), round * 0.5, 1e-6);

    ConeClass cone(Pt3D(), 1, 3);
    ASSERT_EQ(GEI_BuildCylinderCone(&cone), 1);
    EXPECT_NEAR(Volume(cone), kPi, 1e-8);  // a pointed cone: top radius 0

    SphereClass sphere(Pt3D(1, 2, 3), 2);
    ASSERT_EQ(GEI_BuildSphere(&sphere), 1);
    EXPECT_NEAR(Volume(sphere), 4.0 / 3 * kPi * 8, 1e-8);
    TorusClass torus(Pt3D(), 2, 0.5);
    ASSERT_EQ(GEI_BuildTorus(&torus), 1);
    PyramidClass pyramid(Pt3D(), 1, 2, 4);
    ASSERT_EQ(GEI_BuildPyramid(&pyramid), 1);
    PrismClass prism(Pt3D(), 1, 2, 6);
    ASSERT_EQ(GEI_BuildPrism(&prism), 1);
    SlabClass slab({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)}, 1, 0);
    ASSERT_EQ(GEI_BuildSlab(&slab), 1);
    EXPECT_NEAR(Volume(slab), 4.0, 1e-9);
    EXPECT_TRUE(acis_.boxes.empty());

    // Another kind of entity has no primitive body.
    EntData other;
    EXPECT_EQ(GEI_BuildSphere(&other), 0);
}

TEST_F(PrimitiveBodies, ASlabAgainstItsDirectionStillHasAPositiveVolume) {
    // The outline runs clockwise seen from its sweep direction.
    SlabClass slab({Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2, 2, 0), Pt3D(2, 0, 0)}, 1, 10);
    ASSERT_TRUE(slab.Body());
    EXPECT_GT(Volume(slab), 0.0);
    EXPECT_TRUE(tvk::isValid(*slab.Body()));
}

TEST_F(PrimitiveBodies, TheKernelSeesTheSolidsFieldsByTheirNames) {
    SolidClass solid;
    FeatureFields f = solid.FeatureFieldRefs();
    f.S1 = 4;
    f.S3 = 1;
    f.D1 = 2.5;
    f.SetDirection(Pt3D(0, 0, -1));
    f.RefFace1 = 17;
    EXPECT_EQ(solid.data.S1, 4);
    EXPECT_EQ(solid.data.S3, 1);
    EXPECT_EQ(solid.data.D1, 2.5);
    EXPECT_EQ(solid.data.D7, -1);
    EXPECT_EQ(solid.RefFace1(), 17);
}

}  // namespace
}  // namespace torvex::test
