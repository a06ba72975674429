// Skinned solids, face lofts and shaves on real bodies: capped skins through circles and
// polylines, the no-twist retry kept in the feature, take-off angles decoded and built
// (refused with their message on a closed skin), open end sections refused silently, a face loft from a
// curved face refused in the program's words; shaves by curves (the side the sheet faces, or the other), by a
// plane far wider than the old fixed disk, by a kernel surface, and by a cutting solid keeping the nearest
// piece.
#include <cmath>
#include <numbers>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/features/body_routing.h"
#include "modeling/acis/features/shave.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/sweeps/skins.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

tvk::BodyPtr Box(tvk::Point3 lo, tvk::Point3 hi) {
    tvk::Frame f;
    f.origin = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    return tvk::makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

std::unique_ptr<LineClass> Square(double z, double half) {
    return Outline({{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}});
}

class Skins : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        acis_RegisterAnalyticCurves();
        skin_.SetSubType(GEI_SKIN_SOLID);
    }
    void TearDown() override {
        tvk::setSkinFaultHook(nullptr);
        acis_UnregisterAnalyticCurves();
        FeatureBuilderTest::TearDown();
    }
    FakeFeatureSolid skin_;
};

TEST_F(Skins, TwoCirclesMakeACappedSolid) {
    CircleClass low(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)), high(Pt3D(0, 0, 2), 1.0, Pt3D(0, 0, 1));
    link_Add(&low, &skin_, LINK_SOLID_SECTION, 0, 1);
    link_Add(&high, &skin_, LINK_SOLID_SECTION, 0, 1);
    ASSERT_EQ(GEI_BuildBodyFeature(&skin_), 1);
    EXPECT_TRUE(ValidBody(&skin_));
    EXPECT_NEAR(VolumeOf(&skin_), kPi * 2, 1e-3);
    EXPECT_EQ(BodyOf(&skin_)->faceCount(), 3);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Skins, ThroughSquaresOfGrowingSize) {
    auto a = Square(0, 1), b = Square(1, 1.5), c = Square(2, 1);
    ASSERT_EQ(GEI_BuildSkin({a.get(), b.get(), c.get()}, nullptr, &skin_), 1);
    EXPECT_TRUE(ValidBody(&skin_));
    EXPECT_GT(VolumeOf(&skin_), 8.0);
    EXPECT_EQ(GEI_IsClosedSection(a.get()), 1);
}

TEST_F(Skins, AFailedFirstBuildIsRetriedWithNoTwistKeptInTheFeature) {
    auto a = Square(0, 1), b = Square(2, 1);
    link_Add(a.get(), &skin_, LINK_SOLID_SECTION, 0, 1);
    link_Add(b.get(), &skin_, LINK_SOLID_SECTION, 0, 1);
    std::vector<bool> asked;
    tvk::setSkinFaultHook([&](const tvk::SkinOptions& o) {
        asked.push_back(o.noTwist);
        return !o.noTwist;
    });
    ASSERT_EQ(GEI_BuildBodyFeature(&skin_), 1);
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_EQ(skin_.D2, 1.0);
    EXPECT_NEAR(VolumeOf(&skin_), 8.0, 1e-6);
    EXPECT_TRUE(services_.boxes.empty());

    // Failing both times: only the second is reported, and the body stays.
    tvk::setSkinFaultHook([](const tvk::SkinOptions&) { return true; });
    skin_.D2 = 0;
    const tvk::BodyPtr before = BodyOf(&skin_);
    EXPECT_EQ(GEI_BuildBodyFeature(&skin_), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(skin_.D2, 1.0);
    EXPECT_EQ(BodyOf(&skin_), before);
}

TEST_F(Skins, TakeOffAnglesAreDecodedAndBuiltOpenAndRefusedClosed) {
    struct Case {
        double d5, d6;
        bool requested;
        double start, end;
    } cases[] = {{370, 350, true, 10, -10}, {170, 370, false, 0, 0}, {-190, 190, true, -550, -170}};
    for (const Case& c : cases) {
        skin_.D5 = c.d5;
        skin_.D6 = c.d6;
        const GEI_SkinTakeOff t = GEI_SkinTakeOffOf(&skin_);
        EXPECT_EQ(t.requested, c.requested) << c.d5;
        if (c.requested) {
            EXPECT_DOUBLE_EQ(t.startDegrees, c.start);
            EXPECT_DOUBLE_EQ(t.endDegrees, c.end);
        }
    }
    skin_.YAxis = Pt3D(0.00005, 2.5, 0);
    EXPECT_EQ(GEI_SkinTakeOffOf(&skin_).startMagnitude, 1.0);
    EXPECT_EQ(GEI_SkinTakeOffOf(&skin_).endMagnitude, 2.5);

    auto a = Square(0, 1), b = Square(2, 1);
    skin_.D5 = 370;
    skin_.D6 = 350;
    skin_.D2 = 1;
    ASSERT_EQ(GEI_BuildSkin({a.get(), b.get()}, nullptr, &skin_), 1);
    EXPECT_TRUE(services_.boxes.empty());
    EXPECT_TRUE(ValidBody(&skin_));
    EXPECT_GT(VolumeOf(&skin_), 0.0);
    const tvk::BodyPtr drafted = BodyOf(&skin_);
    // A closed skin has no ends to take off from: refused with the message, the body kept.
    skin_.S2 = 2;
    EXPECT_EQ(GEI_BuildSkin({a.get(), b.get()}, nullptr, &skin_), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("take-off"), std::string::npos);
    EXPECT_EQ(BodyOf(&skin_), drafted);
    skin_.S2 = 0;
    // 170 and 370 take the plain route.
    skin_.D5 = 170;
    EXPECT_EQ(GEI_BuildSkin({a.get(), b.get()}, nullptr, &skin_), 1);
}

TEST_F(Skins, AnOpenEndSectionBuildsNothingWithoutAMessage) {
    auto closed = Square(0, 1);
    auto open = Polyline({{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}});
    skin_.D2 = 1;
    EXPECT_EQ(GEI_IsClosedSection(open.get()), 0);
    EXPECT_EQ(GEI_BuildSkin({closed.get(), open.get()}, nullptr, &skin_), 0);
    EXPECT_TRUE(services_.boxes.empty());
    EXPECT_FALSE(BodyOf(&skin_));
    // A single section is too few for the rebuild.
    link_Add(closed.get(), &skin_, LINK_SOLID_SECTION, 0, 1);
    EXPECT_EQ(GEI_BuildBodyFeature(&skin_), 0);
}

TEST_F(Skins, OneGuideOrSeveralSteerTheSkin) {
    CircleClass low(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    auto guide = Polyline({{0, 0, 0}, {0, 0, 3}});
    skin_.D2 = 1;
    std::vector<EntData*> guides{guide.get()};
    // A guided skin of one section swept along the guide.
    CircleClass high(Pt3D(0, 0, 3), 1.0, Pt3D(0, 0, 1));
    ASSERT_EQ(GEI_BuildSkin({&low, &high}, &guides, &skin_), 1);
    EXPECT_NEAR(VolumeOf(&skin_), kPi * 3, 1e-2);
    // Two guides on the sections: the net through sections and guides, capped.
    auto right = Polyline({{1, 0, 0}, {1, 0, 3}});
    auto left = Polyline({{-1, 0, 0}, {-1, 0, 3}});
    std::vector<EntData*> two{right.get(), left.get()};
    ASSERT_EQ(GEI_BuildSkin({&low, &high}, &two, &skin_), 1);
    EXPECT_NEAR(VolumeOf(&skin_), kPi * 3, 1e-2);
    EXPECT_TRUE(services_.boxes.empty());
    // A second guide that misses the sections is refused with one message.
    guides.push_back(right.get());
    EXPECT_EQ(GEI_BuildSkin({&low, &high}, &guides, &skin_), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(Skins, AFaceLoftJoinsTwoSolidsFacesStraightOrLeavingThemAlongTheirNormals) {
    FakeBodyEntity low(ENT_SOLID), high(ENT_SOLID);
    GiveBody(&low, Box({-1, -1, 0}, {1, 1, 1}));
    GiveBody(&high, Box({-1, -1, 4}, {1, 1, 5}));
    auto faceAt = [](const EntData* e, double z) {
        const tvk::BodyPtr b = BodyOf(e);
        for (int f = 0; f < b->faceCount(); ++f) {
            Pt3D n;
            double u0, u1, v0, v1;
            tvk::Point3 p, nn;
            if (GEI_PlanarFaceNormal(*b, f, &n) && tvk::faceParamRange(*b, f, u0, u1, v0, v1).ok() &&
                tvk::evalFace(*b, f, (u0 + u1) / 2, (v0 + v1) / 2, p, nn).ok() && std::abs(p.z - z) < 1e-9)
                return b->faceIds()[f];
        }
        return tvk::kNoId;
    };
    FakeFeatureSolid loft;
    loft.SetSubType(GEI_LOFT_SOLID);
    link_Add(&low, &loft, LINK_SOLID_LOFT, 0, 1);
    link_Add(&high, &loft, LINK_SOLID_LOFT, 0, 1);
    loft.RefFace1 = faceAt(&low, 1);
    loft.RefFace2 = faceAt(&high, 4);
    ASSERT_EQ(GEI_BuildBodyFeature(&loft), 1);
    EXPECT_NEAR(VolumeOf(&loft), 12.0, 1e-6);
    EXPECT_TRUE(ValidBody(&loft));

    // Take-off magnitudes carry the square out along the faces' normals: the
    // faces face each other, so the loft stays the same prism.
    loft.D1 = 0.5;
    loft.D2 = 1.0;
    ASSERT_EQ(GEI_BuildBodyFeature(&loft), 1);
    EXPECT_NEAR(VolumeOf(&loft), 12.0, 1e-3);
    EXPECT_TRUE(ValidBody(&loft));
    EXPECT_TRUE(services_.boxes.empty());

    loft.D1 = 0;
    loft.D2 = 0;
    loft.RefFace2 = 99999;
    EXPECT_EQ(GEI_BuildBodyFeature(&loft), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

// A curved face picked as one end of a face loft: nothing is built, and the
// user reads that the loft joins planar faces, not the kernel's own text.
TEST_F(Skins, AFaceLoftFromACurvedFaceSaysTheLoftTakesPlanarFaces) {
    FakeBodyEntity block(ENT_SOLID), cylinder(ENT_SOLID);
    GiveBody(&block, Box({-1, -1, 0}, {1, 1, 1}));
    GiveBody(&cylinder, tvk::makeCylinderCone({0, 0, 4}, {0, 0, 6}, 1, 1, 1, {1, 0, 0}).body);
    const tvk::BodyPtr round = BodyOf(&cylinder);
    ASSERT_TRUE(round);
    tvk::Id side = tvk::kNoId;
    for (int f = 0; f < round->faceCount(); ++f) {
        Pt3D n;
        if (!GEI_PlanarFaceNormal(*round, f, &n))
            side = round->faceIds()[f];
    }
    ASSERT_NE(side, tvk::kNoId);
    FakeFeatureSolid loft;
    loft.SetSubType(GEI_LOFT_SOLID);
    link_Add(&block, &loft, LINK_SOLID_LOFT, 0, 1);
    link_Add(&cylinder, &loft, LINK_SOLID_LOFT, 0, 1);
    loft.RefFace1 = BodyOf(&block)->faceIds()[0];  // every face of a block is planar
    loft.RefFace2 = side;
    EXPECT_EQ(GEI_BuildBodyFeature(&loft), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    const std::string& shown = services_.boxes[0].text;
    const std::string words = GEI_KernelMessage(
        tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::loftFaceNotPlanar, ""));
    EXPECT_EQ(shown.rfind(words, 0), 0u) << shown;
    EXPECT_EQ(shown.find("loft:"), std::string::npos) << shown;
    EXPECT_FALSE(ValidBody(&loft));
}

// ---- shaves --------------------------------------------------------------------------

class FakePlaneSurface : public FakeBodyEntity, public KernelPlaneSurface {
  public:
    FakePlaneSurface(Pt3D p, Pt3D n) : FakeBodyEntity(ENT_SURF), point(p), normal(n) {}
    uint8_t SurfaceSubtype() const override { return subtype; }
    bool SurfacePlane(Pt3D* p, Pt3D* n) const override {
        *p = point;
        *n = normal;
        return true;
    }
    Pt3D point, normal;
    uint8_t subtype = GEI_PLANE_SURFACE;
};

class Shaves : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&block_, Box({-1, -1, -1}, {1, 1, 1}));
        shave_.SetSubType(GEI_SHAVE_SOLID);
    }
    void Cut(EntData* cutter) {
        link_Add(&block_, &shave_, LINK_SOLID_SHAVE, 0, 1);
        link_Add(cutter, &shave_, LINK_SOLID_SHAVE, 0, 1);
    }
    FakeBodyEntity block_{ENT_SOLID};
    FakeFeatureSolid shave_;
};

TEST_F(Shaves, ALineCutterRemovesTheSideItsSheetFacesOrTheOther) {
    // Along +x swept along +z: the sheet faces (1, 0, 0) x (0, 0, 1) = -y.
    auto line = Polyline({{-3, 0.5, 0}, {3, 0.5, 0}});
    Cut(line.get());
    shave_.YAxis = Pt3D(0, 0, 1);
    struct Case {
        int16_t mode;
        double yMin, yMax;
    } cases[] = {{0, 0.5, 1.0}, {1, -1.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        shave_.S1 = c.mode;
        ASSERT_EQ(GEI_BuildBodyFeature(&shave_), 1);
        EXPECT_TRUE(ValidBody(&shave_));
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&shave_));
        EXPECT_NEAR(box.min.y, c.yMin, 1e-6);
        EXPECT_NEAR(box.max.y, c.yMax, 1e-6);
    }
    EXPECT_NEAR(VolumeOf(&block_), 8.0, 1e-9);
}

TEST_F(Shaves, APlaneCutterTrimsASolidAThousandWideAllAcross) {
    FakeBodyEntity wide(ENT_SOLID);
    GiveBody(&wide, Box({-500, -500, 0}, {500, 500, 2}));
    FakePlaneSurface plane(Pt3D(0, 0, 1), Pt3D(0, 0, 1));
    link_Add(&wide, &shave_, LINK_SOLID_SHAVE, 0, 1);
    link_Add(&plane, &shave_, LINK_SOLID_SHAVE, 0, 1);
    ASSERT_EQ(GEI_BuildBodyFeature(&shave_), 1);
    EXPECT_TRUE(ValidBody(&shave_));
    // The side the plane's normal points to is gone, across the whole width.
    EXPECT_NEAR(VolumeOf(&shave_), 1000.0 * 1000.0 * 1.0, 1e-3);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&shave_));
    EXPECT_NEAR(box.max.z, 1.0, 1e-6);
    EXPECT_NEAR(box.max.x, 500.0, 1e-6);

    plane.subtype = 11;  // no plane: nothing, no message
    EXPECT_EQ(GEI_BuildBodyFeature(&shave_), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Shaves, AKernelSurfaceCutterRemovesTheSideItFaces) {
    FakeSurfaceEntity sheet;
    tvk::BodyPtr slab = Box({-3, -3, 0.25}, {3, 3, 1.25});
    int bottom = -1;
    for (int f = 0; f < slab->faceCount(); ++f) {
        Pt3D n;
        if (GEI_PlanarFaceNormal(*slab, f, &n) && n.z < -0.5)
            bottom = f;
    }
    GiveBody(&sheet, tvk::sheetFromFace(*slab, bottom).body);  // faces down at z = 0.25
    Cut(&sheet);
    ASSERT_EQ(GEI_BuildBodyFeature(&shave_), 1);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&shave_));
    EXPECT_NEAR(box.min.z, 0.25, 1e-6);
    EXPECT_NEAR(box.max.z, 1.0, 1e-6);
}

TEST_F(Shaves, ACuttingSolidKeepsThePieceNearestThePoint) {
    FakeBodyEntity walls(ENT_SOLID);
    // Two slabs across the block cut it into three pieces.
    GiveBody(&walls, tvk::booleanOp(tvk::BooleanKind::unite, *Box({-0.5, -2, -2}, {-0.3, 2, 2}),
                                    {Box({0.3, -2, -2}, {0.5, 2, 2}).get()})
                         .body);
    Cut(&walls);
    struct Case {
        double x;
        double xMin, xMax;
    } cases[] = {{-0.9, -1, -0.5}, {0.0, -0.3, 0.3}, {5.0, 0.5, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        shave_.D3 = c.x;
        shave_.D4 = 0;
        shave_.D5 = 0;
        ASSERT_EQ(GEI_BuildBodyFeature(&shave_), 1);
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&shave_));
        EXPECT_NEAR(box.min.x, c.xMin, 1e-6);
        EXPECT_NEAR(box.max.x, c.xMax, 1e-6);
        EXPECT_TRUE(ValidBody(&shave_));
    }
}

TEST_F(Shaves, CuttersOfOtherKindsAndMissingParentsBuildNothing) {
    FakeBodyEntity other(ENT_POINT);
    Cut(&other);
    EXPECT_EQ(GEI_BuildBodyFeature(&shave_), 0);
    FakeFeatureSolid lonely;
    lonely.SetSubType(GEI_SHAVE_SOLID);
    EXPECT_EQ(GEI_BuildBodyFeature(&lonely), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
