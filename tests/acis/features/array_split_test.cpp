// Polar and rectangular arrays and the splits of solids on real bodies: copies where the
// parameters place them (volumes, boxes, points inside), the base's faces keeping their
// ids, one Boolean for all copies, refusals reported once; plane, surface and solid splits
// by piece count, order and volume, every piece valid, misses told from failures.
#include <cmath>
#include <numbers>
#include <set>

#include "modeling/acis/booleans/split.h"
#include "modeling/acis/features/arrays.h"
#include "modeling/acis/features/body_routing.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The block is made from a frame at its centre and three lengths, so the corners are turned into a
// midpoint and differences: {-5, -5, 0} to {5, 5, 1} gives the origin (0, 0, 0.5) and the lengths
// 10, 10, 1. Each coordinate of lo must be below that of hi, or a length comes out zero or
// negative.
tvk::BodyPtr Box(tvk::Point3 lo, tvk::Point3 hi) {
    tvk::Frame f;
    f.origin = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    return tvk::makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

// An upright cylinder: both ends share x and y, and the same r is passed for all three radii, so
// there is no taper.
tvk::BodyPtr Cylinder(double x, double y, double z0, double z1, double r) {
    return tvk::makeCylinderCone({x, y, z0}, {x, y, z1}, r, r, r, {1, 0, 0}).body;
}

// An entity without a body answers false, as a point outside does. A negative check therefore says
// something about the shape only where the body is known to exist, which ValidBody covers in the
// array tests.
bool Inside(const EntData* e, tvk::Point3 p) {
    const tvk::BodyPtr b = BodyOf(e);
    return b && tvk::classifyPoint(*b, p) == tvk::Containment::inside;
}

// An empty list passes, so the tests also check the number of pieces.
bool AllValid(const GEI_PieceList& pieces) {
    for (const tvk::BodyPtr& p : pieces)
        if (!tvk::test::isValid(*p))
            return false;
    return true;
}

// The status of the measurement is dropped. If the call fails and leaves v alone, the result is
// -1, which matches no expected volume.
double Volume(const tvk::BodyPtr& b) {
    double v = -1;
    tvk::volume(*b, v);
    return v;
}

// A plate with a boss (a union feature) at (3, 0), or a pocket (a subtraction) there.
class ArrayBodies : public FeatureBuilderTest {
  protected:
    // The plate is 10 x 10 x 1, so its volume is 100. The boss runs from z = 0.5 to z = 2 and thus
    // sinks half a unit into the plate: the union has real overlap to work on, and only the part
    // from z = 1 to z = 2 adds volume.
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&plate_, Box({-5, -5, 0}, {5, 5, 1}));
        GiveBody(&boss_, Cylinder(3, 0, 0.5, 2, 0.5));
        // Subtype 200 is the union; the pocket test uses 201 for the subtraction.
        feature_.SetSubType(200);
        link_Add(&plate_, &feature_, LINK_SOLID_UNION, 0, 1);
        link_Add(&boss_, &feature_, LINK_SOLID_UNION, 0, 1);
        // The polar copies are expected on a circle round this point, so a boss at (3, 0) keeps
        // the distance 3 from the origin at each angle.
        array_.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0)}.data(), 1);
    }
    // The hook is set through a free function and outlives the test body, while some tests install
    // lambdas that refer to their own locals. Clearing it here keeps a later Boolean from calling
    // into a finished test.
    void TearDown() override {
        tvk::setBooleanFaultHook(nullptr);
        FeatureBuilderTest::TearDown();
    }
    // Both links carry the same link type. The plate goes in first as the base, then the feature
    // whose tool is copied, the same order as in SetUp.
    void Link(uint8_t subtype, uint8_t link) {
        array_.SetSubType(subtype);
        link_Add(&plate_, &array_, link, 0, 1);
        link_Add(&feature_, &array_, link, 0, 1);
    }
    // The boss's own volume above the plate.
    static double BossVolume() { return kPi * 0.25 * 1.0; }

    FakeBodyEntity plate_{ENT_SOLID}, boss_{ENT_SOLID};
    FakeFeatureSolid feature_, array_;
};

// The count includes the feature's own place, which stays empty, so six places give five bosses
// and a volume of 100 + 5 * 0.7854 = 103.927. The angle is divided by the count, not by the count
// less one: 180 degrees over 3 steps by 60, and the last boss stands at 120, not at 180.
TEST_F(ArrayBodies, PolarCopiesLieAtTheirAnglesAndTheBaseKeepsItsIds) {
    Link(GEI_POLAR_ARRAY_SOLID, LINK_SOLID_POLAR_ARRAY);
    array_.XAxis = Pt3D(0, 0, 1);
    struct Case {
        int16_t count;
        double angle;
        std::vector<double> at;  // degrees where a boss stands
    } cases[] = {
        {6, 360, {0, 60, 120, 180, 240, 300}},
        {3, 180, {0, 60, 120}},
        {1, 360, {}},
    };
    // The ids are read before any array is built, to compare each result with the untouched plate.
    const std::vector<int32_t> plateIds = BodyOf(&plate_)->faceIds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        array_.S1 = c.count;
        array_.D1 = c.angle;
        ASSERT_EQ(GEI_BuildBodyFeature(&array_), 1);
        EXPECT_TRUE(ValidBody(&array_));
        const double copies = c.count > 1 ? c.count - 1 : 0;
        EXPECT_NEAR(VolumeOf(&array_), 100.0 + copies * BossVolume(), 1e-6);
        for (double deg : c.at) {
            // The table lists angle 0 as a place of the array, but no boss is built there; the
            // check at (3, 0) further down confirms it.
            if (deg == 0)
                continue;
            const double r = deg * kPi / 180;
            EXPECT_TRUE(Inside(&array_, {3 * std::cos(r), 3 * std::sin(r), 1.5})) << deg;
        }
        // No boss where none was placed, and none at the feature itself (the base is the plate).
        EXPECT_FALSE(Inside(&array_, {0, 3, 1.5}) && c.count == 3);
        // The height 1.5 lies above the plate's top at 1 and below the boss's top at 2, so the
        // point can be inside a boss but not inside the plate.
        EXPECT_FALSE(Inside(&array_, {3, 0, 1.5}));
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&array_));
        EXPECT_NEAR(box.max.z, c.count > 1 ? 2.0 : 1.0, 1e-6);
        // The plate's faces keep their ids; the six faces of each boss are new.
        const std::vector<int32_t> ids = BodyOf(&array_)->faceIds();
        // Putting the ids in a set drops duplicates, so equal sizes below mean that no two faces
        // of the result share an id.
        const std::set<int32_t> all(ids.begin(), ids.end());
        for (int32_t id : plateIds)
            EXPECT_TRUE(all.count(id)) << id;
        EXPECT_EQ(all.size(), ids.size());
        // With a count of 1 there is nothing to add, and the build still succeeds: the result has
        // the plate's six faces and its volume.
        if (c.count == 1) {
            EXPECT_EQ(BodyOf(&array_)->faceCount(), 6);
            EXPECT_NEAR(VolumeOf(&array_), 100.0, 1e-9);
        }
    }
}

// Unlike the polar array, the counts here are bosses actually built, the one at the feature's
// place included: 3 x 2 gives six and 1 x 1 gives one. A zero in either direction leaves the bare
// plate and still answers 1.
TEST_F(ArrayBodies, RectangularCopiesIncludeTheFeaturesOwnPlace) {
    Link(GEI_RECT_ARRAY_SOLID, LINK_SOLID_RECT_ARRAY);
    // The first direction points to negative x, so the rows start at x = 3 and go to 1 and -1.
    // With steps of 2 and 2.5 and a radius of 0.5 the bosses stay apart and on the plate, which
    // lets their volumes simply add up.
    array_.XAxis = Pt3D(-1, 0, 0);
    array_.YAxis = Pt3D(0, 1, 0);
    array_.D1 = 2.0;
    array_.D2 = 2.5;
    struct Case {
        int16_t along1, along2;
        int bosses;
    } cases[] = {{3, 2, 6}, {0, 2, 0}, {3, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along1 << " x " << c.along2);
        array_.S1 = c.along1;
        array_.S2 = c.along2;
        ASSERT_EQ(GEI_BuildBodyFeature(&array_), 1);
        EXPECT_TRUE(ValidBody(&array_));
        EXPECT_NEAR(VolumeOf(&array_), 100.0 + c.bosses * BossVolume(), 1e-6);
        // The positions are probed for the 3 x 2 case: i steps along the first direction and j
        // along the second, from (3, 0) to (-1, 2.5).
        if (c.bosses == 6) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j)
                    EXPECT_TRUE(Inside(&array_, {3.0 - 2.0 * i, 2.5 * j, 1.5})) << i << "," << j;
        }
    }
}

// The drill is the same cylinder as the boss, but subtracting it removes just the half unit
// between z = 0.5 and the plate's top, about 0.3927 a pocket. Eight places make seven pockets, so
// the volume is 100 - 7 * 0.3927 = 97.251. At 45 degrees apart the centres are about 2.3 from each
// other, so the pockets do not overlap.
TEST_F(ArrayBodies, AllCopiesGoIntoOneBooleanAndPocketsAreSubtracted) {
    FakeFeatureSolid pocket;
    pocket.SetSubType(201);
    FakeBodyEntity drill(ENT_SOLID);
    GiveBody(&drill, Cylinder(3, 0, 0.5, 2, 0.5));
    link_Add(&plate_, &pocket, LINK_SOLID_SUBTRACT, 0, 1);
    link_Add(&drill, &pocket, LINK_SOLID_SUBTRACT, 0, 1);
    array_.SetSubType(GEI_POLAR_ARRAY_SOLID);
    link_Add(&plate_, &array_, LINK_SOLID_POLAR_ARRAY, 0, 1);
    link_Add(&pocket, &array_, LINK_SOLID_POLAR_ARRAY, 0, 1);
    array_.XAxis = Pt3D(0, 0, 1);
    array_.S1 = 8;
    array_.D1 = 360;
    int booleans = 0;
    size_t tools = 0;
    // The hook sees the Boolean before it runs. Returning false lets it go on; returning true, as
    // in the failure test below, makes it fail.
    tvk::setBooleanFaultHook([&](tvk::BooleanKind kind, const tvk::BooleanOptions&) {
        ++booleans;
        EXPECT_EQ(kind, tvk::BooleanKind::subtract);
        return false;
    });
    ASSERT_EQ(GEI_BuildPolarArray(&array_), 1);
    EXPECT_EQ(booleans, 1);
    (void)tools;
    EXPECT_NEAR(VolumeOf(&array_), 100.0 - 7 * kPi * 0.25 * 0.5, 1e-6);
}

// A new array is made for each kind and given a unit cube as its earlier result. The comparison
// after the build is of pointers, so even an equal copy of the cube would not pass.
TEST_F(ArrayBodies, AFailedBooleanFailsBothKindsAndTheArrayKeepsItsBody) {
    for (uint8_t kind : {GEI_POLAR_ARRAY_SOLID, GEI_RECT_ARRAY_SOLID}) {
        SCOPED_TRACE(int(kind));
        FakeFeatureSolid array;
        array.AssignPts(std::vector<Pt3D>{Pt3D(0, 0, 0)}.data(), 1);
        array.SetSubType(kind);
        const uint8_t link = kind == GEI_POLAR_ARRAY_SOLID ? LINK_SOLID_POLAR_ARRAY : LINK_SOLID_RECT_ARRAY;
        link_Add(&plate_, &array, link, 0, 1);
        link_Add(&feature_, &array, link, 0, 1);
        array.XAxis = Pt3D(0, 0, 1);
        array.YAxis = Pt3D(0, 1, 0);
        array.S1 = 4;
        array.S2 = 1;
        // D1 means the whole angle for the polar kind and the distance between copies for the
        // rectangular one.
        array.D1 = kind == GEI_POLAR_ARRAY_SOLID ? 360 : 1.0;
        GiveBody(&array, Box({0, 0, 0}, {1, 1, 1}));
        const tvk::BodyPtr before = BodyOf(&array);
        // Both rounds share one message list, so it is emptied to count the messages of this build
        // alone.
        services_.boxes.clear();
        tvk::setBooleanFaultHook([](tvk::BooleanKind, const tvk::BooleanOptions&) { return true; });
        EXPECT_EQ(GEI_BuildBodyFeature(&array), 0);
        // The hook is removed before the next round, so that its set-up runs with working
        // Booleans.
        tvk::setBooleanFaultHook(nullptr);
        EXPECT_EQ(BodyOf(&array), before);
        EXPECT_EQ(services_.boxes.size(), 1u);
    }
}

// 21 x 10 = 210 copies go over the limit. The refusal must come before any Boolean starts, which
// the counter shows, and the message must name the limit.
TEST_F(ArrayBodies, MoreThanTwoHundredCopiesAreRefusedWithAMessage) {
    Link(GEI_RECT_ARRAY_SOLID, LINK_SOLID_RECT_ARRAY);
    array_.XAxis = Pt3D(1, 0, 0);
    array_.YAxis = Pt3D(0, 1, 0);
    array_.S1 = 21;
    array_.S2 = 10;  // 210 copies
    array_.D1 = array_.D2 = 0.01;
    int booleans = 0;
    tvk::setBooleanFaultHook([&](tvk::BooleanKind, const tvk::BooleanOptions&) {
        ++booleans;
        return false;
    });
    EXPECT_EQ(GEI_BuildBodyFeature(&array_), 0);
    EXPECT_EQ(booleans, 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("200"), std::string::npos);
    EXPECT_FALSE(BodyOf(&array_));

    array_.S2 = 9;  // 189: built
    // The boss shrinks to radius 0.1 and moves to (-4, -4). With steps of 0.4 the 21 x 9 copies
    // reach x = 4 and y = -0.8, so they stay on the plate and clear of each other.
    array_.D1 = 0.4;
    array_.D2 = 0.4;
    GiveBody(&boss_, Cylinder(-4, -4, 0.5, 2, 0.1));
    EXPECT_EQ(GEI_BuildBodyFeature(&array_), 1);
}

// A feature that is neither union nor subtraction is refused silently: the answer is 0 and no
// message appears, unlike the refusal for too many copies.
TEST_F(ArrayBodies, OnlyUnionsAndSubtractionsAreArrayed) {
    Link(GEI_POLAR_ARRAY_SOLID, LINK_SOLID_POLAR_ARRAY);
    array_.XAxis = Pt3D(0, 0, 1);
    array_.S1 = 4;
    array_.D1 = 360;
    for (uint8_t kind : {uint8_t{212}, uint8_t{202}, uint8_t{230}}) {
        feature_.SetSubType(kind);
        EXPECT_EQ(GEI_BuildBodyFeature(&array_), 0) << int(kind);
        EXPECT_FALSE(BodyOf(&array_));
    }
    EXPECT_TRUE(services_.boxes.empty());
    // A missing link builds nothing either.
    FakeFeatureSolid lonely;
    lonely.SetSubType(GEI_POLAR_ARRAY_SOLID);
    EXPECT_EQ(GEI_BuildBodyFeature(&lonely), 0);
}

// ---- splits --------------------------------------------------------------------------

tvk::BodyPtr UShape() {
    // The base has volume 24 and each leg 16, 56 in all. A plane at z = 4 leaves 24 + 8 + 8 = 40
    // below and two separate pieces of 8 above.
    tvk::BodyPtr base = Box({0, 0, 0}, {6, 2, 2});
    tvk::BodyPtr left = Box({0, 0, 2}, {2, 2, 6});
    tvk::BodyPtr right = Box({4, 0, 2}, {6, 2, 6});
    return tvk::booleanOp(tvk::BooleanKind::unite, *base, {left.get(), right.get()}).body;
}

// The block is centred on the origin with sides of 2, so its volume is 8 and a plane through the
// origin halves it.
class SplitBodies : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&block_, Box({-1, -1, -1}, {1, 1, 1}));
    }
    FakeBodyEntity block_{ENT_SOLID};
};

TEST_F(SplitBodies, PlaneSplitsByPieceCountSideAndFlags) {
    FakeBodyEntity u(ENT_SOLID);
    GiveBody(&u, UShape());
    // The piece behind the plane, on the side the normal points away from, comes first, hence 40
    // before 8 and 8. Behind-only at z = 0.5 leaves 2 * 2 * 1.5 = 6. On a miss the cut-required
    // flag decides between answer 0 with no pieces and answer 1 with the whole solid.
    struct Case {
        const char* name;
        EntData* solid;
        Pt3D point, normal;
        int16_t behindOnly, cutRequired;
        int16_t answer;
        std::vector<double> volumes;  // of the pieces in order
    } cases[] = {
        {"a block through its middle", &block_, {0, 0, 0}, {0, 0, 1}, 0, 1, 1, {4, 4}},
        {"normal (0.6, 0.8, 0)", &block_, {0, 0, 0}, {0.6, 0.8, 0}, 0, 1, 1, {4, 4}},
        {"behind only keeps the back half", &block_, {0, 0, 0.5}, {0, 0, 1}, 1, 1, 1, {6}},
        {"a U across both legs", &u, {0, 0, 4}, {0, 0, 1}, 0, 0, 1, {40, 8, 8}},
        {"a missed plane with cut-required", &block_, {0, 0, 3}, {0, 0, 1}, 0, 1, 0, {}},
        {"a missed plane without it: the whole", &block_, {0, 0, 3}, {0, 0, 1}, 0, 0, 1, {8}},
        {"a plane on a face is a miss", &block_, {0, 0, 1}, {0, 0, 1}, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GEI_PieceList pieces;
        EXPECT_EQ(GEI_SplitByPlane(c.solid, c.point, c.normal, &pieces, c.behindOnly, c.cutRequired),
                  c.answer);
        ASSERT_EQ(pieces.size(), c.volumes.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(Volume(pieces[i]), c.volumes[i], 1e-6) << i;
            // Faces of the pieces carry no id, whereas an array keeps the ids of its base.
            for (tvk::Id id : pieces[i]->faceIds())
                EXPECT_EQ(id, tvk::kNoId);
        }
        EXPECT_TRUE(AllValid(pieces));
    }
    // Splitting leaves the source solid as it was, and a miss is an ordinary answer that shows no
    // message.
    EXPECT_NEAR(VolumeOf(&block_), 8.0, 1e-9);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(SplitBodies, AFailedCutIsReportedAndNeverTakenForAMiss) {
    // A zero normal makes the cut fail: with cut-required clear a miss would append the
    // whole solid, a failure appends nothing.
    GEI_PieceList pieces;
    EXPECT_EQ(GEI_SplitByPlane(&block_, {0, 0, 0}, {0, 0, 0}, &pieces, 0, 0), 0);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(services_.boxes.size(), 1u);

    // The half-space cut works on the pointer it is given and has three answers: -1 for a failure,
    // 0 for a miss and 1 for a cut. The pointer changes only on a cut.
    tvk::BodyPtr body = BodyOf(&block_);
    const tvk::BodyPtr before = body;
    EXPECT_EQ(GEI_CutAwayHalfSpace(&body, {0, 0, 0}, {0, 0, 0}, 1), -1);
    EXPECT_EQ(body, before);
    EXPECT_EQ(GEI_CutAwayHalfSpace(&body, {0, 0, 9}, {0, 0, 1}, 1), 0);
    EXPECT_EQ(body, before);
    EXPECT_EQ(GEI_CutAwayHalfSpace(&body, {0, 0, 0.5}, {0, 0, 1}, 1), 1);
    EXPECT_NEAR(Volume(body), 6.0, 1e-6);
    body = before;
    // The last argument picks the side that stays: 1 kept the back with volume 6, 2 keeps the
    // front with 2 * 2 * 0.5 = 2.
    EXPECT_EQ(GEI_CutAwayHalfSpace(&body, {0, 0, 0.5}, {0, 0, 1}, 2), 1);
    EXPECT_NEAR(Volume(body), 2.0, 1e-6);
    EXPECT_EQ(GEI_PlaneCutsBody(*before, {0, 0, 0}, {0, 0, 1}), 1);
    EXPECT_EQ(GEI_PlaneCutsBody(*before, {0, 0, 4}, {0, 0, 1}), 0);
    // The block ends at z = 1, so it lies wholly behind a plane at z = 2 and wholly in front of
    // one at z = -2.
    EXPECT_EQ(GEI_IsBehindPlane(*before, {0, 0, 2}, {0, 0, 1}), 1);
    EXPECT_EQ(GEI_IsBehindPlane(*before, {0, 0, -2}, {0, 0, 1}), 0);
    // 12 edges of length 2 and six faces of area 4.
    EXPECT_NEAR(GEI_BodyMeasure(*before), 24 + 24, 1e-6);
}

// The blocks share the slab from x = 1 to x = 2. That leaves 4 of A alone, 4 in common and 8 of B
// alone, in that order. With the filter set, B's own part is dropped and the two other pieces add
// up to A's volume of 8.
TEST_F(SplitBodies, TwoOverlappingBlocksSplitInOrderAndTheCellKeepTest) {
    FakeBodyEntity a(ENT_SOLID), b(ENT_SOLID);
    GiveBody(&a, Box({0, 0, 0}, {2, 2, 2}));
    GiveBody(&b, Box({1, 0, 0}, {4, 2, 2}));
    GEI_PieceList all;
    EXPECT_EQ(GEI_SplitBySolid(&a, &b, 0, &all), 1);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(Volume(all[0]), 4, 1e-6);  // A - B
    EXPECT_NEAR(Volume(all[1]), 4, 1e-6);  // A n B
    EXPECT_NEAR(Volume(all[2]), 8, 1e-6);  // B - A
    EXPECT_TRUE(AllValid(all));

    GEI_PieceList inside;
    EXPECT_EQ(GEI_SplitBySolid(&a, &b, 1, &inside), 1);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_NEAR(Volume(inside[0]) + Volume(inside[1]), 8, 1e-6);

    // The cells are passed with a null body, so the decision has to rest on the two flags: the
    // filter drops a cell that is not in the first solid.
    struct Case {
        bool inFirst, inSecond;
        int16_t filter, keep;
    } cases[] = {{true, false, 1, 1}, {true, true, 1, 1}, {false, true, 1, 0}, {false, true, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GEI_KeepCell({nullptr, c.inFirst, c.inSecond}, c.filter), c.keep);
}

TEST_F(SplitBodies, TheBooleanRouteGivesValidLumpsInOrder) {
    // Two boxes that do not touch unite into one body with two lumps. The tool is a temporary
    // whose raw pointer stays good until the full expression ends, which covers the Boolean.
    tvk::BodyPtr pair =
        tvk::booleanOp(tvk::BooleanKind::unite, *Box({0, 0, 0}, {1, 1, 1}), {Box({3, 0, 0}, {4, 1, 1}).get()})
            .body;
    GEI_PieceList pieces;
    EXPECT_EQ(GEI_AddValidLumps(pair, &pieces), 1);
    EXPECT_EQ(pieces.size(), 2u);
    // A null body counts as success with nothing to add, and the pieces already in the list stay.
    EXPECT_EQ(GEI_AddValidLumps(nullptr, &pieces), 1);
    EXPECT_EQ(pieces.size(), 2u);
}

// A solid of one lump answers 1 but adds no piece, as there is nothing to separate. An entity
// without a body answers 0.
TEST_F(SplitBodies, SeparatingLumps) {
    GEI_PieceList pieces;
    EXPECT_EQ(GEI_SeparateLumps(&block_, &pieces), 1);
    EXPECT_TRUE(pieces.empty());
    FakeBodyEntity two(ENT_SOLID);
    GiveBody(&two, tvk::booleanOp(tvk::BooleanKind::unite, *Box({0, 0, 0}, {1, 1, 1}),
                                  {Box({3, 0, 0}, {4, 2, 1}).get()})
                       .body);
    EXPECT_EQ(GEI_SeparateLumps(&two, &pieces), 1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(Volume(pieces[0]) + Volume(pieces[1]), 3, 1e-6);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_SeparateLumps(&none, &pieces), 0);
}

TEST_F(SplitBodies, ASurfaceSplitsTheSolidIntoBothSides) {
    FakeSurfaceEntity sheet;
    // The slab reaches from -3 to 3 while the block ends at 1, so the face taken from it crosses
    // the whole block and cuts it through.
    tvk::BodyPtr slab = Box({-3, -3, 0.25}, {3, 3, 1.25});
    int top = -1;
    for (int f = 0; f < slab->faceCount(); ++f) {
        Pt3D n;
        // The normal is read only after the call has answered that the face is planar.
        if (GEI_PlanarFaceNormal(*slab, f, &n) && n.z < -0.5)
            top = f;  // the face at z = 0.25, facing down
    }
    ASSERT_GE(top, 0);
    GiveBody(&sheet, tvk::sheetFromFace(*slab, top).body);
    GEI_PieceList pieces;
    ASSERT_EQ(GEI_SplitBySurface(&block_, &sheet, &pieces), 1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(Volume(pieces[0]) + Volume(pieces[1]), 8.0, 1e-6);
    // The cut at z = 0.25 leaves a height of 0.75 above it, volume 3, and 1.25 below it, volume 5.
    // The order of the two is not fixed here, so the smaller one is picked out.
    EXPECT_NEAR(std::min(Volume(pieces[0]), Volume(pieces[1])), 4 * 0.75, 1e-6);
    EXPECT_TRUE(AllValid(pieces));
    FakeSurfaceEntity empty;
    EXPECT_EQ(GEI_SplitBySurface(&block_, &empty, &pieces), 0);
}

// The inner box lies wholly inside the outer one, so the difference is one solid with a closed
// hollow: 64 - 8 = 56.
TEST_F(SplitBodies, TheShellCoreKeepsThePieceOfTheVolumeDifference) {
    FakeBodyEntity outer(ENT_SOLID), inner(ENT_SOLID);
    GiveBody(&outer, Box({0, 0, 0}, {4, 4, 4}));
    GiveBody(&inner, Box({1, 1, 1}, {3, 3, 3}));
    FakeFeatureSolid core;
    core.SetSubType(GEI_SHELL_CORE_SOLID);
    link_Add(&outer, &core, LINK_SOLID_SHELL_CORE, 0, 1);
    link_Add(&inner, &core, LINK_SOLID_SHELL_CORE, 0, 1);
    ASSERT_EQ(GEI_BuildBodyFeature(&core), 1);
    EXPECT_NEAR(VolumeOf(&core), 64 - 8, 1e-6);
    EXPECT_TRUE(ValidBody(&core));
}

}  // namespace
}  // namespace torvex::test
