// Profile solids on real bodies: extrusions of curves and of faces (by id, by index, up
// to a face), lathes, pipes and sweeps, cutouts and add-ons. Every result is a positive,
// valid solid; refusals are silent or reported as the builders promise, and a failed
// build leaves the feature's body as it was.
#include "modeling/acis/sweeps/extrude.h"

#include <cmath>
#include <numbers>
#include <set>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/features/cutouts.h"
#include "modeling/acis/sweeps/sweep_feature.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/math/expect_point.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The unit square in z = 0, counter-clockwise seen from +z (or clockwise).
std::unique_ptr<LineClass> Square(bool clockwise = false, double z = 0) {
    std::vector<Pt3D> p = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return Outline(p);
}

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

// Three separate unit squares side by side in z = 0: one sheet of three faces.
tvk::BodyPtr ThreeFaceSheet() {
    std::vector<tvk::BodyPtr> sheets;
    for (int i = 0; i < 3; ++i) {
        auto sq =
            Outline({{3.0 * i, 0, 0}, {3.0 * i + 1 + i, 0, 0}, {3.0 * i + 1 + i, 1, 0}, {3.0 * i, 1, 0}});
        tvk::BodyPtr wire;
        EXPECT_EQ(GEI_MakeCurveWire(sq.get(), &wire), 1);
        tvk::BodyPtr sheet;
        EXPECT_EQ(GEI_CoverWireFace(wire, Pt3D(0, 0, 1), &sheet), 1);
        sheets.push_back(sheet);
    }
    tvk::BodyPtr all = sheets[0];
    for (int i = 1; i < 3; ++i)
        all = tvk::combineBodies(*all, *sheets[i]).body;
    return all;
}

class ProfileSolids : public FeatureBuilderTest {};

TEST_F(ProfileSolids, CurveProfilesExtrudeToPositiveVolumes) {
    struct Case {
        const char* name;
        bool clockwise;
        int16_t option;
        double length, draft;
        double volume;
    } cases[] = {
        {"along the normal", false, 0, 2.0, 0.0, 2.0},  {"a clockwise profile", true, 0, 2.0, 0.0, 2.0},
        {"option 2 reverses", false, 2, 2.0, 0.0, 2.0}, {"a negative length", false, 0, -2.0, 0.0, 2.0},
        {"with a draft", false, 0, 1.0, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Square(c.clockwise);
        FakeFeatureSolid solid;
        solid.D1 = c.length;
        solid.D2 = c.draft;
        solid.S2 = c.option;
        ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
        const double v = VolumeOf(&solid);
        if (c.draft == 0.0) {
            EXPECT_NEAR(v, c.volume, 1e-9);
        } else {
            // A frustum of square sections: 1 at the base, (1 + 2 t)^2 at the top.
            const double top = 1.0 + 2.0 * std::tan(c.draft * kPi / 180.0) * c.length;
            const double expected = c.length / 3.0 * (1.0 + top * top + top);
            EXPECT_NEAR(v, expected, 1e-6);
        }
        EXPECT_GT(v, 0.0);
        EXPECT_TRUE(ValidBody(&solid));
        EXPECT_EQ(BodyOf(&solid)->faceCount(), 6);
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
        // Option 2 extrudes against the normal the other cases extrude along (which way
        // the normal of a clockwise profile points is the profile's own).
        if (c.option == 2)
            EXPECT_LT(std::min(box.min.z, -box.max.z), -1.0);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(ProfileSolids, FacesOfSurfacesBySelectorAndById) {
    FakeSurfaceEntity surface;
    GiveBody(&surface, ThreeFaceSheet());
    // Face widths 1, 2, 3: the area tells which face was extruded.
    struct Case {
        int32_t selector;
        int16_t made;
        double volume;
    } cases[] = {{0, 1, 1.0}, {1, 1, 2.0}, {2, 1, 3.0}, {3, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        surface.selector = c.selector;
        FakeFeatureSolid solid;
        solid.RefFace1 = 0;
        solid.D1 = 1.0;
        solid.D5 = 0;
        solid.D6 = 0;
        solid.D7 = 1;
        EXPECT_EQ(GEI_BuildExtrude(&surface, nullptr, &solid), c.made);
        if (c.made)
            EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-9);
    }
    EXPECT_TRUE(services_.boxes.empty());
    // By the face's id.
    surface.selector = 0;
    FakeFeatureSolid byId;
    byId.RefFace1 = BodyOf(&surface)->faceId(1);
    byId.D1 = 2.0;
    byId.D5 = 0;
    byId.D6 = 0;
    byId.D7 = -1;
    ASSERT_EQ(GEI_BuildExtrude(&surface, nullptr, &byId), 1);
    EXPECT_NEAR(VolumeOf(&byId), 4.0, 1e-9);
    EXPECT_TRUE(ValidBody(&byId));
}

TEST_F(ProfileSolids, ExtrusionUpToAFace) {
    FakeSurfaceEntity surface;
    GiveBody(&surface, ThreeFaceSheet());
    FakeBodyEntity wall(ENT_SOLID);
    GiveBody(&wall, Block(0, 0, 4, 20, 20, 2));  // its bottom face at z = 3
    int bottom = -1;
    for (int f = 0; f < BodyOf(&wall)->faceCount(); ++f) {
        Pt3D n;
        if (GEI_PlanarFaceNormal(*BodyOf(&wall), f, &n) && n.z < -0.5)
            bottom = f;
    }
    ASSERT_GE(bottom, 0);
    FakeFeatureSolid solid;
    solid.RefFace1 = 0;
    solid.D1 = 1.0;
    solid.D5 = 0;
    solid.D6 = 0;
    solid.D7 = 1;
    solid.D3 = BodyOf(&wall)->faceId(bottom);
    ASSERT_EQ(GEI_BuildExtrude(&surface, &wall, &solid), 1);
    EXPECT_NEAR(VolumeOf(&solid), 3.0, 1e-6);
    EXPECT_TRUE(ValidBody(&solid));

    // The entity to stop at has no body: the extrusion fails with a message and the
    // solid keeps the body it had.
    FakeBodyEntity gone(ENT_SOLID);
    const tvk::BodyPtr before = BodyOf(&solid);
    EXPECT_EQ(GEI_BuildExtrude(&surface, &gone, &solid), 0);
    EXPECT_EQ(BodyOf(&solid), before);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(ProfileSolids, ExtrusionByOptionsAndIdsAfterAProfileEdit) {
    auto profile = Square();
    FakeFeatureSolid solid;
    solid.S1 = 1;
    solid.S2 = 2;
    solid.D1 = 3.0;
    solid.D5 = 0;
    solid.D6 = 0;
    solid.D7 = 1;
    // The profile is the solid's first extrusion parent.
    link_Add(profile.get(), &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
    EXPECT_NEAR(VolumeOf(&solid), 3.0, 1e-9);
    const std::vector<tvk::Id> first = BodyOf(&solid)->faceIds();

    // Half each way.
    solid.S2 = 4;
    ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
    EXPECT_NEAR(box.min.z, -1.5, 1e-9);
    EXPECT_NEAR(box.max.z, 1.5, 1e-9);
    EXPECT_NEAR(VolumeOf(&solid), 3.0, 1e-6);

    // The profile edited (a corner moved): the same faces keep the same ids.
    solid.S2 = 2;
    ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
    const std::vector<tvk::Id> before = BodyOf(&solid)->faceIds();
    Pt3D p(1.5, 1.2, 0);
    profile->SetPts(2, p.x, p.y, p.z);
    ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
    EXPECT_EQ(BodyOf(&solid)->faceIds(), before);
    // A fifth corner: one new face with a fresh id, the others keep theirs.
    auto pentagon = Outline({{0, 0, 0}, {1, 0, 0}, {1.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_EQ(GEI_Extrude(&solid, pentagon.get()), 1);
    const std::vector<tvk::Id> after = BodyOf(&solid)->faceIds();
    ASSERT_EQ(after.size(), 7u);
    std::set<tvk::Id> old(before.begin(), before.end()), now(after.begin(), after.end());
    EXPECT_EQ(now.size(), 7u);
    int fresh = 0;
    for (tvk::Id id : after)
        fresh += old.count(id) ? 0 : 1;
    EXPECT_EQ(fresh, 1);
    // Back to four corners: the fifth face's id is gone for good.
    tvk::Id dropped = tvk::kNoId;
    for (tvk::Id id : after)
        if (!old.count(id))
            dropped = id;
    ASSERT_EQ(GEI_Extrude(&solid, profile.get()), 1);
    const std::vector<tvk::Id> last = BodyOf(&solid)->faceIds();
    EXPECT_EQ(std::count(last.begin(), last.end(), dropped), 0);
    link_RemoveAll(&solid, 0, 0);
    (void)first;
}

// Along the direction (method 2) the unit square goes by the length times the
// direction as stored; a direction within the near-normal test of the square's normal
// extrudes straight along the normal by the length.
TEST_F(ProfileSolids, ExtrusionAlongTheDirectionTakesItAsStored) {
    const struct {
        const char* name;
        Pt3D direction;
        Pt3D low, high;  // of the result's box
    } cases[] = {
        {"oblique, as stored", {1, 0, 1}, {0, 0, 0}, {11, 1, 10}},
        {"along the normal, not unit", {0, 0, 2}, {0, 0, 0}, {1, 1, 10}},
        {"within the near-normal test", {1e-7, 0, 1}, {0, 0, 0}, {1, 1, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Square();
        FakeFeatureSolid solid;
        solid.S1 = 1;
        solid.S2 = 2;
        solid.D1 = 10.0;
        solid.D5 = c.direction.x;
        solid.D6 = c.direction.y;
        solid.D7 = c.direction.z;
        link_Add(profile.get(), &solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
        ASSERT_EQ(GEI_BuildExtrude(profile.get(), nullptr, &solid), 1);
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
        ExpectPt(Pt3D(box.min.x, box.min.y, box.min.z), c.low, "low", 1e-9);
        ExpectPt(Pt3D(box.max.x, box.max.y, box.max.z), c.high, "high", 1e-9);
        EXPECT_NEAR(VolumeOf(&solid), 10.0, 1e-6);
        EXPECT_TRUE(ValidBody(&solid));
        link_RemoveAll(&solid, 0, 0);
    }
}

// A surface profile of several separate faces, none chosen, is extruded whole: one
// lump per face and their total volume, along the normal, along the direction, and
// both ways. A face the surface's selector names is extruded alone.
TEST_F(ProfileSolids, EveryFaceOfASeveralFaceProfileIsExtruded) {
    const struct {
        const char* name;
        int16_t method;
        int32_t selector;
        int lumps;
        double volume;
    } cases[] = {
        {"along the normal", 1, 0, 3, 6.0},
        {"along the direction", 2, 0, 3, 6.0},
        {"both ways", 4, 0, 3, 6.0},
        {"the selected face", 2, 2, 1, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSurfaceEntity holder;
        GiveBody(&holder, ThreeFaceSheet());
        holder.selector = c.selector;
        FakeFeatureSolid solid;
        solid.S1 = 1;
        solid.S2 = c.method;
        solid.D1 = 1.0;
        solid.D5 = 0;
        solid.D6 = 0;
        solid.D7 = 1;
        ASSERT_EQ(GEI_Extrude(&solid, &holder), 1);
        EXPECT_EQ(tvk::countTopology(*BodyOf(&solid), static_cast<int>(tvk::TopoCount::lumps)), c.lumps);
        EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-6);
        EXPECT_TRUE(ValidBody(&solid));
    }
}

TEST_F(ProfileSolids, LathesAndTheirRefusedDrafts) {
    // The square [1, 2] x [0, 1] in the x-z plane turned about z: a ring.
    auto profile = Outline({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}});
    struct Case {
        double angle, draft;
        int16_t made;
        size_t boxes;
    } cases[] = {
        {360, 0, 1, 0}, {90, 0, 1, 0}, {360, 90, 0, 0}, {360, 270, 0, 0}, {360, -90, 0, 0}, {360, 10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.draft);
        services_.boxes.clear();
        FakeFeatureSolid solid;
        solid.D1 = c.angle;
        solid.D2 = c.draft;
        EXPECT_EQ(GEI_BuildLathe(profile.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 0), &solid), c.made);
        EXPECT_EQ(services_.boxes.size(), c.boxes);
        if (c.made) {
            EXPECT_NEAR(VolumeOf(&solid), kPi * (4 - 1) * c.angle / 360.0, 1e-6);
            EXPECT_TRUE(ValidBody(&solid));
        } else {
            EXPECT_FALSE(BodyOf(&solid));
        }
    }
}

TEST_F(ProfileSolids, PipesWithAndWithoutABore) {
    auto path = Polyline({{0, 0, 0}, {0, 0, 5}});
    kelList list;
    Fill(&list, {path.get()});
    struct Case {
        double outer, inner;
        int16_t made;
        double volume;
        size_t boxes;
    } cases[] = {
        {1.0, 0.0, 1, kPi * 5, 0},
        {1.0, 0.5, 1, kPi * 0.75 * 5, 0},
        {1.0, 1.5, 0, 0, 1},  // the bore cannot be made: the pipe fails and says so
        {0.0, 0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << " " << c.inner);
        services_.boxes.clear();
        FakeFeatureSolid solid;
        solid.D1 = c.outer;
        solid.D2 = c.inner;
        EXPECT_EQ(GEI_BuildPipe(&list, &solid), c.made);
        EXPECT_EQ(services_.boxes.size(), c.boxes);
        if (c.made) {
            EXPECT_NEAR(VolumeOf(&solid), c.volume, 1e-4);
            EXPECT_TRUE(ValidBody(&solid));
        }
    }
    // Along a bent path of two curves.
    auto leg = Polyline({{0, 0, 5}, {5, 0, 5}});
    kelList bent;
    Fill(&bent, {path.get(), leg.get()});
    FakeFeatureSolid solid;
    solid.D1 = 0.5;
    ASSERT_EQ(GEI_BuildPipe(&bent, &solid), 1);
    EXPECT_GT(VolumeOf(&solid), 0.0);
}

TEST_F(ProfileSolids, SweepsAlongAPath) {
    auto path = Polyline({{0, 0, 0}, {0, 0, 4}});
    kelList list;
    Fill(&list, {path.get()});
    // A square profile elsewhere, moved to the path's start.
    auto profile = Outline({{10, 10, 3}, {11, 10, 3}, {11, 11, 3}, {10, 11, 3}});
    FakeFeatureSolid solid;
    ASSERT_EQ(GEI_BuildSweep(profile.get(), &list, &solid, nullptr, nullptr), 1);
    EXPECT_NEAR(VolumeOf(&solid), 4.0, 1e-6);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
    EXPECT_NEAR(box.min.z, 0.0, 1e-6);
    EXPECT_NEAR(box.min.x, -0.5, 1e-6);
    EXPECT_TRUE(ValidBody(&solid));
    // Kept where it lies (mode 1): swept from z = 3.
    FakeFeatureSolid kept;
    kept.S1 = 1;
    ASSERT_EQ(GEI_BuildSweep(profile.get(), &list, &kept, nullptr, nullptr), 1);
    EXPECT_NEAR(tvk::boundingBox(*BodyOf(&kept)).min.x, 10.0, 1e-6);
    // A twist goes to the options-driven sweep: the square turns, its volume stays.
    FakeFeatureSolid twisted;
    twisted.D1 = 30;
    ASSERT_EQ(GEI_BuildSweep(profile.get(), &list, &twisted, nullptr, nullptr), 1);
    EXPECT_NEAR(VolumeOf(&twisted), 4.0, 1e-3);
    EXPECT_TRUE(ValidBody(&twisted));
    EXPECT_TRUE(services_.boxes.empty());
    // A draft along a bent path has no form for a square: refused with a message.
    auto bent = Polyline({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    kelList bentList;
    Fill(&bentList, {bent.get()});
    FakeFeatureSolid drafted;
    drafted.D2 = 5;
    EXPECT_EQ(GEI_BuildSweep(profile.get(), &bentList, &drafted, nullptr, nullptr), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_FALSE(BodyOf(&drafted));
}

// A surface profile of several separate faces, none chosen, is swept whole along the
// path: one lump per face, their total volume; with a twist too.
TEST_F(ProfileSolids, EveryFaceOfASeveralFaceProfileIsSwept) {
    auto path = Polyline({{0, 0, 0}, {0, 0, 2}});
    kelList list;
    Fill(&list, {path.get()});
    for (double twist : {0.0, 10.0}) {
        SCOPED_TRACE(twist);
        FakeSurfaceEntity holder;
        GiveBody(&holder, ThreeFaceSheet());
        FakeFeatureSolid solid;
        solid.D1 = twist;
        ASSERT_EQ(GEI_BuildSweep(&holder, &list, &solid, nullptr, nullptr), 1);
        EXPECT_EQ(tvk::countTopology(*BodyOf(&solid), static_cast<int>(tvk::TopoCount::lumps)), 3);
        EXPECT_NEAR(VolumeOf(&solid), 12.0, 1e-3);
        EXPECT_TRUE(ValidBody(&solid));
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(ProfileSolids, CutoutsAndAddOnsRewriteTheirMode) {
    FakeBodyEntity target(ENT_SOLID);
    GiveBody(&target, Block(0.5, 0.5, -1, 4, 4, 2));  // its top at z = 0, volume 32
    auto profile = Square();
    // Mode 2: cut against the profile's normal (down into the block), stored as mode 0.
    FakeFeatureSolid cut;
    cut.S1 = 2;
    cut.D1 = 1.0;
    ASSERT_EQ(GEI_BuildCutout(&target, profile.get(), &cut), 1);
    EXPECT_EQ(cut.S1, 0);
    const Pt3D stored = cut.FeatureFieldRefs().Direction();
    EXPECT_NEAR(std::fabs(stored.z), 1.0, 1e-12);
    EXPECT_NEAR(VolumeOf(&cut), 31.0, 1e-6);
    EXPECT_TRUE(ValidBody(&cut));
    // Turning the profile later changes nothing: the stored direction holds.
    profile->SetPts(1, 1, 0, 0.0);
    ASSERT_EQ(GEI_BuildCutout(&target, profile.get(), &cut), 1);
    EXPECT_EQ(cut.S1, 0);
    EXPECT_NEAR(cut.FeatureFieldRefs().Direction().z, stored.z, 1e-12);

    // Mode 3 becomes 4: the profile starts behind its plane and is swept forward through it.
    FakeFeatureSolid behind;
    behind.S1 = 3;
    behind.D1 = 0.5;
    auto raised = Square(false, 0.25);
    ASSERT_EQ(GEI_BuildCutout(&target, raised.get(), &behind), 1);
    EXPECT_EQ(behind.S1, 4);

    // An add-on on top, by distance.
    FakeFeatureSolid addon;
    addon.S1 = 1;
    addon.D1 = 2.0;
    ASSERT_EQ(GEI_BuildAddon(&target, profile.get(), &addon), 1);
    EXPECT_EQ(addon.S1, 0);
    EXPECT_TRUE(ValidBody(&addon));
    EXPECT_NEAR(std::fabs(VolumeOf(&addon) - 32.0), 2.0, 1e-6);

    // Up to a face the target no longer has: nothing, and no message.
    FakeFeatureSolid upTo;
    upTo.S1 = 1;
    upTo.D1 = 1.0;
    upTo.RefFace1 = 999999;
    EXPECT_EQ(GEI_BuildAddon(&target, profile.get(), &upTo), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
