// The primitives, one row per subtype: the body's volume against its closed
// form, its face count, its validity and where it stands; then the fallbacks
// and setters of the builders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/solids/solid_fixture.h"

namespace torvex::test {
namespace {

using SolidPrimitives = SolidFixture;
constexpr double kPi = std::numbers::pi;
const Pt3D X(1, 0, 0), Y(0, 1, 0);

// Each row is made through its own constructor or factory, then measured by the kernel, so a wrong
// size, position or frame shows up as a wrong volume or centroid. An ASSERT that fails returns
// from the whole test, so the rows after it do not run.
TEST_F(SolidPrimitives, EverySubtypeBuildsItsClosedForm) {
    // Six equilateral triangles of side 1, each sqrt(3)/4 in area, make about 2.598; a prism 2
    // high has twice that as its volume.
    const double hexArea = 3 * std::sqrt(3.0) / 2;  // unit circumradius
    const struct {
        const char* name;
        // The subtype expected back from the solid, not an input: it shows which construction form
        // the arguments in `make` selected.
        uint8_t sub;
        // Hands over a newly allocated solid; the loop takes ownership.
        std::function<SolidClass*()> make;
        // The closed form in the row's own numbers. The centre-form pyramid has a square base of
        // circumradius 1, so area 2, and height 2: 2 * 2 / 3 = 4/3.
        double volume;
        // A value of -1 skips the face count, as the ellipsoid rows do.
        int faces;
        // The centre of mass rather than the base point: a cone or pyramid has it a quarter of the
        // height up, a block or cylinder half way.
        Pt3D centroid;
    } rows[] = {
        {"sphere", 100, [] { return new SphereClass(Pt3D(1, 2, 3), 2); }, 4.0 / 3 * kPi * 8, 1, {1, 2, 3}},
        {"sphere axis",
         101,
         [] { return SphereClass::FromOffset(Pt3D(), Pt3D(3, 4, 0)); },
         4.0 / 3 * kPi * 125,
         1,
         {}},
        {"sphere box",
         102,
         [] { return SphereClass::FromCorners(Pt3D(), Pt3D(4, 2, 0)); },
         4.0 / 3 * kPi,
         1,
         {2, 1, 1}},
        {"slab",
         110,
         [] {
             // A 2 x 2 square one unit thick gives 4. The expected centroid at z = -0.5 fixes the
             // side: this thickness goes below the plane of the points.
             return new SlabClass({Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0)}, 1, 0);
         },
         4,
         6,
         {1, 1, -0.5}},
        {"block", 120, [] { return new BlockClass(Pt3D(), 1, 2, 3); }, 6, 6, {0, 0, 1.5}},
        {"block axis", 121, [] { return new BlockClass(Pt3D(), Pt3D(0, 0, 4), 1, 2); }, 8, 6, {0, 0, 2}},
        {"block box", 122, [] { return new BlockClass(Pt3D(), Pt3D(2, 3, 0), 4, X, Y); }, 24, 6, {1, 1.5, 2}},
        {"pyramid", 130, [] { return new PyramidClass(Pt3D(), 1, 2, 4); }, 4.0 / 3, 5, {0, 0, 0.5}},
        {"pyramid axis",
         131,
         [] { return new PyramidClass(Pt3D(), Pt3D(0, 0, 3), 1, 4); },
         2,
         5,
         {0, 0, 0.75}},
        {"pyramid box",
         132,
         [] { return new PyramidClass(Pt3D(), Pt3D(2, 2, 0), 3, X, Y, 4); },
         2,
         5,
         {1, 1, 0.75}},
        {"prism", 135, [] { return new PrismClass(Pt3D(), 1, 2, 6); }, hexArea * 2, 8, {0, 0, 1}},
        {"prism axis",
         136,
         [] { return new PrismClass(Pt3D(), Pt3D(0, 0, 2), 1, 6); },
         hexArea * 2,
         8,
         {0, 0, 1}},
        {"prism box",
         137,
         [] { return new PrismClass(Pt3D(), Pt3D(2, 2, 0), 2, X, Y, 6); },
         hexArea * 2,
         8,
         {1, 1, 1}},
        {"cylinder", 140, [] { return new CylinderClass(Pt3D(), 1, 1, 2); }, 2 * kPi, 3, {0, 0, 1}},
        {"cylinder axis",
         141,
         [] { return new CylinderClass(Pt3D(), Pt3D(0, 0, 3), 1, 1); },
         3 * kPi,
         3,
         {0, 0, 1.5}},
        {"cylinder box",
         142,
         [] { return new CylinderClass(Pt3D(), Pt3D(2, 2, 0), 2, X, Y); },
         2 * kPi,
         3,
         {1, 1, 1}},
        {"torus", 150, [] { return new TorusClass(Pt3D(), 2, 0.5); }, 2 * kPi * kPi * 2 * 0.25, 1, {}},
        {"torus of a negative tube radius",
         150,
         [] { return new TorusClass(Pt3D(), 2, -0.5); },
         2 * kPi * kPi * 2 * 0.25,
         1,
         {}},
        {"torus axis",
         151,
         [] { return new TorusClass(Pt3D(), Pt3D(3, 4, 0)); },
         2 * kPi * kPi * 5 * 1.5625,
         1,
         {}},
        {"torus box",
         152,
         [] { return new TorusClass(Pt3D(), Pt3D(10, 10, 0), 2, X, Y); },
         2 * kPi * kPi * 4 * 1,
         1,
         {5, 5, 1}},
        {"cone", 160, [] { return new ConeClass(Pt3D(), 1, 3); }, kPi, 2, {0, 0, 0.75}},
        {"cone axis", 161, [] { return new ConeClass(Pt3D(), Pt3D(0, 0, 3), 1); }, kPi, 2, {0, 0, 0.75}},
        {"cone box", 162, [] { return new ConeClass(Pt3D(), Pt3D(2, 2, 0), 3, X, Y); }, kPi, 2, {1, 1, 0.75}},
        {"ellipsoid",
         163,
         [] { return new EllipsoidClass(Pt3D(1, 1, 1), 1, 2, 3); },
         4.0 / 3 * kPi * 6,
         -1,
         {1, 1, 1}},
        {"ellipsoid axis",
         164,
         [] { return new EllipsoidClass(Pt3D(2, 0, 0), Pt3D(), 1, 1); },
         4.0 / 3 * kPi * 2,
         -1,
         {}},
        {"ellipsoid box",
         165,
         [] {
             const Pt3D frame[3] = {X, Y, Pt3D(0, 0, 1)};
             // The corners span 2 x 4 x 6, so the semi-axes are 1, 2 and 3 and the centre is (1,
             // 2, 3).
             return new EllipsoidClass(Pt3D(), Pt3D(2, 4, 0), Pt3D(2, 4, 6), frame);
         },
         4.0 / 3 * kPi * 6,
         -1,
         {1, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<SolidClass> s(row.make());
        EXPECT_EQ(s->IsSubType(), row.sub);
        // The body is dereferenced next, so a solid without one has to end the test here.
        ASSERT_TRUE(s->Body());
        const tvk::Body& body = *s->Body();
        double volume = 0;
        ASSERT_TRUE(tvk::preciseVolume(body, volume).ok());
        // The ellipsoid's faces are the kernel's approximation of the quadric.
        const double tolerance = row.sub >= 163 && row.sub <= 165 ? 1e-8 : 1e-9;
        // The tolerance is relative, so a volume of 0.5 and one of 500 are held to the same
        // precision.
        EXPECT_NEAR(volume, row.volume, row.volume * tolerance);
        if (row.faces > 0)
            EXPECT_EQ(body.faceCount(), row.faces);
        EXPECT_TRUE(tvk::isValid(body));
        tvk::MassProperties mass;
        ASSERT_TRUE(tvk::massProperties(body, mass).ok());
        EXPECT_NEAR(mass.centroid.x, row.centroid.x, 1e-6);
        EXPECT_NEAR(mass.centroid.y, row.centroid.y, 1e-6);
        EXPECT_NEAR(mass.centroid.z, row.centroid.z, 1e-6);
        // The solid keeps its own list of face ids, which must have one entry for each face of the
        // body.
        EXPECT_EQ(s->FaceIds().size(), static_cast<std::size_t>(body.faceCount()));
    }
}

TEST_F(SolidPrimitives, BuildersFallBackOnDegeneratePoints) {
    // A box-form block whose top corner lies in the base plane takes its Y size as height.
    BlockClass flat(Pt3D(), Pt3D(2, 3, 0), 0, X, Y);
    // The corners are 2 apart in X and 3 in Y with no height given, so the height becomes 3.
    EXPECT_EQ(flat.data.D3, 3);
    // The fallback height goes into D3 alone; the top point stays on the base corner, so the
    // points by themselves still describe a flat block.
    EXPECT_EQ(flat.RefPts(2), flat.RefPts(1));
    Pt3D centre;
    Solid_GetBlockParams(flat, nullptr, &centre);
    // The centre reported is that of the base rectangle, in the base plane, not half way up the
    // fallback height of 3.
    EXPECT_EQ(centre, Pt3D(1, 1.5, 0));
    // With both corners on one point there is no Y size to borrow either, and each of the three
    // sizes becomes 1.
    BlockClass point(Pt3D(), Pt3D(), 0, X, Y);
    EXPECT_EQ(point.data.D1, 1);
    EXPECT_EQ(point.data.D2, 1);
    EXPECT_EQ(point.data.D3, 1);
    // An axis-form block made by subtype: 0.5 x 0.5 across, 0.5 along world X.
    BlockClass axis(solidsub::blockAxis);
    EXPECT_EQ(axis.data.D3, 0.5);
    EXPECT_EQ(Solid_Normal(axis), Pt3D(1, 0, 0));

    // A two-point sphere on one point has radius 0: the kernel refuses it and says so.
    std::unique_ptr<SphereClass> zero(SphereClass::FromOffset(Pt3D(1, 1, 1), Pt3D()));
    EXPECT_FALSE(zero->Body());
    EXPECT_EQ(zero->SuppressState(), SOLID_FAILED);
    // Exactly one message box has been recorded by now, so the fallbacks above raised none and the
    // refused sphere raised one.
    EXPECT_EQ(acis_.boxes.size(), 1u);
    std::unique_ptr<SphereClass> box(SphereClass::FromCorners(Pt3D(), Pt3D(4, 2, 0)));
    // The radius is half the shorter side of the 4 x 2 rectangle, min(4, 2) / 2 = 1, so the sphere
    // fits inside it.
    EXPECT_EQ(box->data.D1, 1);

    // Tori over a 10 x 10 square: the tube follows the height up to half the outer radius.
    TorusClass low(Pt3D(), Pt3D(10, 10, 0), 2, X, Y);
    // The outer radius is 5 and the height 2, so the tube radius is 1 and the ring radius 5 - 1 =
    // 4.
    EXPECT_DOUBLE_EQ(low.data.D2, 1);
    EXPECT_DOUBLE_EQ(low.data.D1, 4);
    TorusClass high(Pt3D(), Pt3D(10, 10, 0), 8, X, Y);
    // A height of 8 is past the limit of 5 / 2 = 2.5, so the tube radius stops at 1.25 and the
    // ring radius is 5 - 1.25 = 3.75.
    EXPECT_DOUBLE_EQ(high.data.D2, 1.25);
    EXPECT_DOUBLE_EQ(high.data.D1, 3.75);
    TorusClass up(Pt3D(), Pt3D(0, 0, 2));
    EXPECT_EQ(up.data.YAxis, Pt3D(0, 1, 0) ^ Pt3D(0, 0, 1));
    TorusClass ring(Pt3D(), Pt3D(3, 4, 0));
    // The ring radius is the distance between the points, sqrt(9 + 16) = 5, and the tube takes a
    // quarter of it.
    EXPECT_DOUBLE_EQ(ring.data.D1, 5);
    EXPECT_DOUBLE_EQ(ring.data.D2, 1.25);

    // A box-form cylinder with its top corner on the base plane stands D1 high.
    CylinderClass flatCylinder(Pt3D(), Pt3D(2, 2, 0), 0, X, Y);
    ASSERT_TRUE(flatCylinder.Body());
    // The 2 x 2 base gives a radius of 1, and the height takes that same value.
    EXPECT_EQ(flatCylinder.data.D4, 1);
    // An axis-form prism along the old Y axis takes its X axis from the old X axis.
    PrismClass alongY(Pt3D(), Pt3D(0, 3, 0), 1, 6);
    EXPECT_EQ(Solid_Normal(alongY), Pt3D(0, 1, 0));
    // A centre-form prism with a negative height lies below its base point.
    PrismClass below(Pt3D(), 1, -2, 6);
    Pt3D c;
    Solid_GetPrismParams(below, &c, nullptr, nullptr);
    // The centre lies half the signed height from the base point: -2 / 2 = -1.
    EXPECT_EQ(c, Pt3D(0, 0, -1));
}

// Setters change the record, Update makes the body from it, and the getters read the result back.
// A setter that left the defining points behind would have the old shape return at the rebuild.
TEST_F(SolidPrimitives, SettersMoveThePointsToMatch) {
    CylinderClass cylinder(Pt3D(), Pt3D(2, 2, 0), 2, X, Y);
    // The first value arrives as the height (D4 = 3) and the second as the radius (D1 = 2), as the
    // checks below show.
    Solid_SetCylinderParams(cylinder, {3, 2, 1, 2});
    ASSERT_EQ(cylinder.Update(), 1);
    Pt3D base;
    Solid_GetCylinderParams(cylinder, &base, nullptr, nullptr);
    EXPECT_EQ(base, Pt3D(1, 1, 0));  // the base stays centred where it was
    EXPECT_DOUBLE_EQ(cylinder.data.D1, 2);
    EXPECT_DOUBLE_EQ(cylinder.data.D4, 3);

    ConeClass cone(Pt3D(), Pt3D(2, 2, 0), 3, X, Y);
    Solid_SetConeParams(cone, {3, 2, 1, 0});
    // There is no Update before these checks: the setter itself moves the points. Radius 2 needs a
    // 4 x 4 base square, measured from the corner at the origin, whereas the cylinder above grows
    // about its centre.
    EXPECT_EQ(cone.RefPts(0), Pt3D());  // the old corner stays; the base grows from it
    EXPECT_EQ(cone.RefPts(1), Pt3D(4, 4, 0));

    SphereClass sphere(Pt3D(), 1);
    Solid_SetSphereParams(sphere, Pt3D(1, 0, 0), 3);
    ASSERT_EQ(sphere.Update(), 1);
    double r;
    Pt3D c;
    Solid_GetSphereParams(sphere, &r, &c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, Pt3D(1, 0, 0));

    TorusClass torus(Pt3D(), Pt3D(10, 10, 0), 2, X, Y);
    // The torus was made from a box with its centre at (5, 5, 1); the setter takes a centre, so
    // the box points have to be moved to suit it.
    Solid_SetTorusParams(torus, Pt3D(0, 0, 5), 3, 1);
    ASSERT_EQ(torus.Update(), 1);
    Solid_GetTorusParams(torus, &c, &r, nullptr);
    EXPECT_EQ(c, Pt3D(0, 0, 5));
    EXPECT_DOUBLE_EQ(r, 3);

    const Pt3D frame[3] = {X, Y, Pt3D(0, 0, 1)};
    EllipsoidClass ellipsoid(Pt3D(), Pt3D(2, 4, 0), Pt3D(2, 4, 6), frame);
    // The box already gives radii 1, 2 and 3, so this changes the centre alone, from (1, 2, 3) to
    // (5, 5, 5), and the radii must survive the move.
    Solid_SetEllipsoidParams(ellipsoid, Pt3D(5, 5, 5), 1, 2, 3);
    ASSERT_EQ(ellipsoid.Update(), 1);
    SolidSizes3 radii;
    Solid_GetEllipsoidParams(ellipsoid, &radii, &c);
    EXPECT_EQ(c, Pt3D(5, 5, 5));
    EXPECT_DOUBLE_EQ(radii.x, 1);
    EXPECT_DOUBLE_EQ(radii.y, 2);
    EXPECT_DOUBLE_EQ(radii.z, 3);
}

TEST_F(SolidPrimitives, TheAxisFormEllipsoidKeepsItsFrameWhateverThePlane) {
    // The semi-axes are 2, 1 and 3, all different, so a body turned onto other axes would show in
    // its moments even though its volume stayed the same.
    EllipsoidClass e(Pt3D(0, 0, 2), Pt3D(), 1, 3);
    // Copies taken before the rebuild, since Update works on the same record.
    const Pt3D x = e.data.XAxis, y = e.data.YAxis;
    tvk::MassProperties made;
    ASSERT_TRUE(tvk::massProperties(*e.Body(), made).ok());
    // A work plane standing up (normal along -Y) is current at the rebuild.
    CPClass standing(CP_SUBTYPE_WORLD);
    // The axes are right-handed: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), the normal passed third.
    standing.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D());
    standing.UpdateDisplayAxes();
    CPClass* const current = ActivePlane;
    ActivePlane = &standing;
    const int updated = e.Update();
    // Put back before the result is asserted: a failing ASSERT returns at once and would leave
    // ActivePlane pointing at a local that no longer exists.
    ActivePlane = current;
    ASSERT_EQ(updated, 1);
    EXPECT_EQ(e.data.XAxis, x);
    EXPECT_EQ(e.data.YAxis, y);
    EXPECT_EQ(EllipsoidClass::GetCenter(e), Pt3D());
    // The body lies as it did: its moments about the world axes are unchanged.
    tvk::MassProperties rebuilt;
    ASSERT_TRUE(tvk::massProperties(*e.Body(), rebuilt).ok());
    EXPECT_NEAR(rebuilt.volume, made.volume, 1e-9 * made.volume);
    // With semi-axes 1, 3 and 2 along X, Y and Z the moments stand as 13 : 5 : 10, so a swap of
    // two axes is far outside this tolerance.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rebuilt.inertia[i], made.inertia[i], 1e-6 * made.inertia[i]) << i;
}

}  // namespace
}  // namespace torvex::test
