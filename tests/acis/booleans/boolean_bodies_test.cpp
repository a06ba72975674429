// Boolean feature bodies on real solids: volumes, validity and face counts of unions,
// subtractions and intersections; surfaces as half-space tools; the retry ladder driven
// by injected failures; ids carried through; failures reported once, a stop by the user
// not at all, and the result solid keeping its body whenever a build fails.
#include "modeling/acis/booleans/boolean_bodies.h"

#include <algorithm>
#include <numbers>
#include <set>

#include "modeling/base/lasterror.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

tvk::BodyPtr Cylinder(double x, double y, double z0, double z1, double r) {
    return tvk::makeCylinderCone({x, y, z0}, {x, y, z1}, r, r, r, {1, 0, 0}).body;
}

// A square sheet in the plane z = h, its normal up.
tvk::BodyPtr SheetAt(double h) {
    tvk::BodyPtr block = Block(0, 0, h - 0.5, 4, 4, 1);
    for (int f = 0; f < block->faceCount(); ++f) {
        Pt3D n;
        if (GEI_PlanarFaceNormal(*block, f, &n) && n.z > 0.5)
            return tvk::sheetFromFace(*block, f).body;
    }
    return nullptr;
}

class BooleanBodies : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&blank_, Block(0, 0, 0, 2, 2, 2));  // [-1, 1]^3
    }
    void TearDown() override {
        tvk::setBooleanFaultHook(nullptr);
        FeatureBuilderTest::TearDown();
    }
    FakeBodyEntity blank_{ENT_SOLID};
    FakeFeatureSolid result_;
};

TEST_F(BooleanBodies, UnionsSubtractionsAndIntersectionsByVolume) {
    FakeBodyEntity shifted(ENT_SOLID), hole(ENT_SOLID);
    GiveBody(&shifted, Block(1, 0, 0, 2, 2, 2));  // overlaps half of the blank
    GiveBody(&hole, Cylinder(0, 0, -2, 2, 0.5));  // through the blank
    struct Case {
        const char* name;
        int kind;  // 0 union, 1 subtraction, 2 intersection
        EntData* tool;
        double volume;
        int faces;
    } cases[] = {
        {"union of two overlapping blocks", 0, &shifted, 12.0, 6},
        {"subtraction of a block", 1, &shifted, 4.0, 6},
        {"subtraction of a through cylinder", 1, &hole, 8.0 - kPi * 0.25 * 2.0, 7},
        {"intersection of two blocks", 2, &shifted, 4.0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFeatureSolid result;
        kelList tools;
        Fill(&tools, {c.tool});
        int16_t made = 0;
        if (c.kind == 0)
            made = GEI_BuildUnion(&blank_, &tools, &result);
        else if (c.kind == 1)
            made = GEI_BuildSubtract(&blank_, &tools, &result);
        else
            made = GEI_BuildIntersect(c.tool, &blank_, &result, 1);
        ASSERT_EQ(made, 1);
        EXPECT_NEAR(VolumeOf(&result), c.volume, 1e-6);
        EXPECT_EQ(BodyOf(&result)->faceCount(), c.faces);
        EXPECT_TRUE(ValidBody(&result));
        EXPECT_EQ(result.S1, 1);
        // The inputs are as they were.
        EXPECT_NEAR(VolumeOf(&blank_), 8.0, 1e-9);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(BooleanBodies, AllToolsGoIntoOneSubtraction) {
    std::vector<std::unique_ptr<FakeBodyEntity>> holes;
    kelList tools;
    for (int i = 0; i < 4; ++i) {
        holes.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        GiveBody(holes.back().get(), Cylinder(-0.5 + (i % 2), -0.5 + (i / 2), -2, 2, 0.2));
        tools.Add(holes.back().get());
    }
    int calls = 0;
    tvk::setBooleanFaultHook([&](tvk::BooleanKind, const tvk::BooleanOptions&) {
        ++calls;
        return false;
    });
    ASSERT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(VolumeOf(&result_), 8.0 - 4 * kPi * 0.04 * 2.0, 1e-6);
    EXPECT_EQ(BodyOf(&result_)->faceCount(), 10);
}

TEST_F(BooleanBodies, ASurfaceToolRemovesTheHalfSpaceBehindIt) {
    FakeSurfaceEntity cut;
    GiveBody(&cut, SheetAt(0.5));
    struct Case {
        bool flipped;
        double zMin, zMax;
    } cases[] = {{false, 0.5, 1.0}, {true, -1.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flipped ? "flipped" : "as it is");
        cut.flipped = c.flipped;
        FakeFeatureSolid result;
        kelList tools;
        Fill(&tools, {&cut});
        ASSERT_EQ(GEI_BuildSubtract(&blank_, &tools, &result), 1);
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&result));
        EXPECT_NEAR(box.min.z, c.zMin, 1e-6);
        EXPECT_NEAR(box.max.z, c.zMax, 1e-6);
        EXPECT_NEAR(VolumeOf(&result), 4.0 * (c.zMax - c.zMin), 1e-6);
        EXPECT_TRUE(ValidBody(&result));
    }
    // The surface's own body was never turned.
    EXPECT_EQ(BodyOf(&cut), BodyOf(&cut));
    Pt3D n;
    ASSERT_TRUE(GEI_PlanarFaceNormal(*BodyOf(&cut), 0, &n));
    EXPECT_GT(n.z, 0.5);

    // A union refuses a surface tool with one message, and keeps its body.
    FakeFeatureSolid result;
    kelList tools;
    Fill(&tools, {&cut});
    EXPECT_EQ(GEI_BuildUnion(&blank_, &tools, &result), 0);
    EXPECT_FALSE(BodyOf(&result));
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(BooleanBodies, ApartSolidsDoNotIntersect) {
    FakeBodyEntity far(ENT_SOLID);
    GiveBody(&far, Block(10, 0, 0, 1, 1, 1));
    FakeFeatureSolid probe;
    probe.S1 = 7;
    EXPECT_EQ(GEI_BuildIntersect(&far, &blank_, &probe, 0), -1);
    EXPECT_EQ(probe.S1, 0);
    EXPECT_FALSE(BodyOf(&probe));
    EXPECT_TRUE(services_.boxes.empty());
    // Reported when asked, once, with the result solid.
    EXPECT_EQ(GEI_BuildIntersect(&far, &blank_, &probe, 1), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
    // Touching solids count as interfering even when their common part has no volume.
    FakeBodyEntity touching(ENT_SOLID);
    GiveBody(&touching, Block(2, 0, 0, 2, 2, 2));
    FakeFeatureSolid touch;
    GEI_BuildIntersect(&touching, &blank_, &touch, 0);
    EXPECT_EQ(touch.S1, 1);
}

// Whether two bodies meet: touching, overlapping and enclosed bodies do (either
// way round), bodies apart do not, and an entity without a body cannot be told.
TEST_F(BooleanBodies, BodiesMeetWhenTheyShareAPoint) {
    const struct {
        const char* name;
        tvk::BodyPtr body;
        int16_t meets;
    } rows[] = {
        {"apart", Block(10, 0, 0, 1, 1, 1), 0},
        {"just apart", Block(2.001, 0, 0, 2, 2, 2), 0},
        {"touching at a face", Block(2, 0, 0, 2, 2, 2), 1},
        {"overlapping", Block(1, 0, 0, 2, 2, 2), 1},
        {"inside the blank", Block(0, 0, 0, 0.5, 0.5, 0.5), 1},
        {"around the blank", Block(0, 0, 0, 5, 5, 5), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeBodyEntity other(ENT_SOLID);
        GiveBody(&other, row.body);
        EXPECT_EQ(GEI_BodiesMeet(&blank_, &other), row.meets);
        EXPECT_EQ(GEI_BodiesMeet(&other, &blank_), row.meets);
    }
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_BodiesMeet(&blank_, &empty), -1);
}

TEST_F(BooleanBodies, TheRetryLadderRunsOnlyAfterAFailure) {
    FakeBodyEntity shifted(ENT_SOLID);
    GiveBody(&shifted, Block(1, 0, 0, 2, 2, 2));
    std::vector<double> fuzzy;
    int failFirst = 0;
    tvk::setBooleanFaultHook([&](tvk::BooleanKind, const tvk::BooleanOptions& o) {
        fuzzy.push_back(o.fuzzy);
        return static_cast<int>(fuzzy.size()) <= failFirst;
    });
    struct Case {
        const char* name;
        int fail;
        std::vector<double> fuzzy;
        int16_t made;
    } cases[] = {
        {"first call succeeds", 0, {0.0}, 1},
        {"the coarser tolerance", 1, {0.0, GEI_RETRY_FUZZY}, 1},
        {"the enlarged tool", 2, {0.0, GEI_RETRY_FUZZY, 0.0}, 1},
        {"every attempt fails", 3, {0.0, GEI_RETRY_FUZZY, 0.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fuzzy.clear();
        failFirst = c.fail;
        services_.boxes.clear();
        FakeFeatureSolid result;
        kelList tools;
        Fill(&tools, {&shifted});
        EXPECT_EQ(GEI_BuildUnion(&blank_, &tools, &result), c.made);
        EXPECT_EQ(fuzzy, c.fuzzy);
        EXPECT_EQ(services_.boxes.size(), c.made ? 0u : 1u);
        if (c.made) {
            // The enlarged tool adds a hair of volume; the answer stays the union's.
            EXPECT_NEAR(VolumeOf(&result), 12.0, 0.01);
            EXPECT_TRUE(ValidBody(&result));
        }
    }
    // The tolerance is the call's own: the next Boolean runs at the default again.
    fuzzy.clear();
    failFirst = 0;
    FakeFeatureSolid again;
    kelList tools;
    Fill(&tools, {&shifted});
    ASSERT_EQ(GEI_BuildUnion(&blank_, &tools, &again), 1);
    EXPECT_EQ(fuzzy, std::vector<double>{0.0});
}

TEST_F(BooleanBodies, ASubtractionRetriedAtATenthIsScaledBack) {
    FakeBodyEntity hole(ENT_SOLID);
    GiveBody(&hole, Cylinder(0, 0, -2, 2, 0.5));
    int calls = 0;
    tvk::setBooleanFaultHook([&](tvk::BooleanKind, const tvk::BooleanOptions&) { return ++calls == 1; });
    kelList tools;
    Fill(&tools, {&hole});
    ASSERT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(VolumeOf(&result_), 8.0 - kPi * 0.25 * 2.0, 1e-6);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&result_));
    EXPECT_NEAR(box.max.x, 1.0, 1e-7);
    EXPECT_TRUE(ValidBody(&result_));
    EXPECT_TRUE(services_.boxes.empty());

    // Both passes failing: one report, naming the blank; the result keeps its body.
    calls = -100;
    tvk::setBooleanFaultHook([](tvk::BooleanKind, const tvk::BooleanOptions&) { return true; });
    const tvk::BodyPtr before = BodyOf(&result_);
    blank_.SetName("Blank");
    EXPECT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("Blank"), std::string::npos);
    EXPECT_EQ(BodyOf(&result_), before);
}

TEST_F(BooleanBodies, AToolThatCannotBeCopiedFailsTheSubtraction) {
    FakeBodyEntity empty(ENT_SOLID);  // no body
    kelList tools;
    Fill(&tools, {&empty});
    EXPECT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 0);
    EXPECT_FALSE(BodyOf(&result_));
    EXPECT_EQ(services_.boxes.size(), 1u);
    // Too few entries: refused without a word.
    services_.boxes.clear();
    kelList none;
    EXPECT_EQ(GEI_BuildSubtract(&blank_, &none, &result_), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(BooleanBodies, EscapeKeepsTheOldBodyWithoutAMessage) {
    FakeBodyEntity shifted(ENT_SOLID);
    GiveBody(&shifted, Block(1, 0, 0, 2, 2, 2));
    kelList tools;
    Fill(&tools, {&shifted});
    ASSERT_EQ(GEI_BuildUnion(&blank_, &tools, &result_), 1);
    const tvk::BodyPtr before = BodyOf(&result_);
    int polls = 0;
    GEI_InstallInterrupt([&] {
        ++polls;
        return true;
    });
    EXPECT_EQ(GEI_BuildUnion(&blank_, &tools, &result_), 0);
    EXPECT_TRUE(GEI_KernelStopped());
    EXPECT_EQ(SYS_GetLastError(), GEI_KERNEL_STOPPED);
    EXPECT_GE(polls, 1);
    EXPECT_EQ(BodyOf(&result_), before);
    EXPECT_TRUE(services_.boxes.empty());
    GEI_InstallInterrupt(nullptr);
}

TEST_F(BooleanBodies, TheInterruptReadsTheKeyOnEvery75thPoll) {
    int reads = 0;
    bool down = true;
    GEI_InstallInterrupt([&] {
        ++reads;
        return down;
    });
    for (int i = 1; i < GEI_INTERRUPT_POLL_STEP; ++i)
        EXPECT_FALSE(tvk::interruptRequested());
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(GEI_KernelStopped());
    EXPECT_TRUE(tvk::interruptRequested());
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(SYS_GetLastError(), GEI_KERNEL_STOPPED);
    // Held: every poll of the stopped operation agrees. Released: the next one runs.
    EXPECT_TRUE(tvk::interruptRequested());
    down = false;
    EXPECT_FALSE(tvk::interruptRequested());
    // A new operation forgets the stop.
    GEI_BeginKernelOperation();
    EXPECT_FALSE(GEI_KernelStopped());
    GEI_InstallInterrupt(nullptr);
    EXPECT_FALSE(tvk::interruptRequested());
}

TEST_F(BooleanBodies, IdsFollowTheFacesThroughUnionAndSubtraction) {
    const tvk::BodyPtr blankBody = BodyOf(&blank_);
    std::set<tvk::Id> blankIds(blankBody->faceIds().begin(), blankBody->faceIds().end());
    FakeBodyEntity hole(ENT_SOLID);
    GiveBody(&hole, Cylinder(0, 0, -2, 2, 0.5));
    kelList tools;
    Fill(&tools, {&hole});
    ASSERT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 1);
    const tvk::BodyPtr first = BodyOf(&result_);
    // Every face of the blank continues with its id; the hole's face has an id of its own.
    std::set<tvk::Id> ids(first->faceIds().begin(), first->faceIds().end());
    EXPECT_EQ(ids.size(), static_cast<size_t>(first->faceCount()));
    for (tvk::Id id : blankIds)
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(std::count(first->faceIds().begin(), first->faceIds().end(), tvk::kNoId), 0);

    // Rebuilt with a hole moved off the top face's middle: the blank's faces keep their ids.
    GiveBody(&hole, Cylinder(0.3, 0, -2, 2, 0.5));
    ASSERT_EQ(GEI_BuildSubtract(&blank_, &tools, &result_), 1);
    const tvk::BodyPtr second = BodyOf(&result_);
    for (tvk::Id id : blankIds)
        EXPECT_GE(second->findFace(id), 0) << id;

    // A union that swallows a face: that face's id does not come back.
    FakeBodyEntity cap(ENT_SOLID);
    GiveBody(&cap, Block(0, 0, 1.5, 2, 2, 1));  // sits on the top face (z = 1), covering it whole
    FakeFeatureSolid united;
    kelList capTools;
    Fill(&capTools, {&cap});
    ASSERT_EQ(GEI_BuildUnion(&blank_, &capTools, &united), 1);
    const tvk::BodyPtr u = BodyOf(&united);
    EXPECT_NEAR(VolumeOf(&united), 12.0, 1e-6);
    std::set<tvk::Id> unitedIds(u->faceIds().begin(), u->faceIds().end());
    EXPECT_EQ(unitedIds.size(), static_cast<size_t>(u->faceCount()));
    EXPECT_EQ(u->faceCount(), 6);
    // The blank's top face and the cap's bottom face are gone: neither id is in the union.
    const tvk::BodyPtr blankNow = BodyOf(&blank_);
    int top = -1;
    for (int f = 0; f < blankNow->faceCount(); ++f) {
        Pt3D n;
        if (GEI_PlanarFaceNormal(*blankNow, f, &n) && n.z > 0.5)
            top = f;
    }
    ASSERT_GE(top, 0);
    EXPECT_EQ(u->findFace(blankNow->faceId(top)), -1);
}

TEST_F(BooleanBodies, CombineKeepsBothBodiesApart) {
    FakeBodyEntity far(ENT_SOLID);
    GiveBody(&far, Block(10, 0, 0, 1, 1, 1));
    ASSERT_EQ(GEI_BuildCombine(&blank_, &far, &result_), 1);
    EXPECT_NEAR(VolumeOf(&result_), 9.0, 1e-9);
    EXPECT_EQ(BodyOf(&result_)->faceCount(), 12);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_BuildCombine(&blank_, &none, &result_), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
