// The two-rail sweep of several profiles on real curves: its stations (straight
// rails, an arc rail, the cap and the spacing), the rail codes, a rail that runs
// against the first, closed rails, the stretching mode, the sheet and the closed
// solid (the prism's volume, a valid body), and ends that cannot be covered (one
// message, result 0, the old body kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/cad_entities/surfaces/geometry/group_makers.h"
#include "tests/cad_entities/surfaces/geometry/surf_test_support.h"

namespace torvex::test {
namespace {

// Sweeps profiles along two rails and judges the outcome by what reaches the skin, by the bodies
// that result and by their measured areas and volumes. The fixture installs the curve kernel and
// registers the curve kinds around each test, since rails and profiles here are real lines and
// circles. Where a test needs the sections themselves, a spy takes the skin's place in the surface
// kernel table, notes each call and passes it on, so the body is still built and can be checked
// too. Curves are owned by the test's locals while the profile lists hold bare pointers to them,
// so the curves have to outlive the sweep.
constexpr double kPi = std::numbers::pi;

// Angles are in degrees: 0 to 90 is the quarter turn used for open rails, and 0 to 360 the full
// circle used for closed rails and round profiles.
std::unique_ptr<CircleClass> Arc(const Pt3D& centre, double radius, double from, double to) {
    CircleArcRecord a;
    a.center = centre;
    a.radius = radius;
    a.startAngle = from;
    a.endAngle = to;
    return std::make_unique<CircleClass>(a);
}

// What the skin was handed, each time: the section types and their first points.
struct SkinSpy {
    // Copies the table in force and replaces nothing but its skin entry, so the other builders
    // work as before. One spy may live at a time: the lambda finds its spy through the single
    // static pointer, and the destructor of a second one would leave that pointer null for the
    // first.
    SkinSpy() : before(surfgeom_Kernel()) {
        SurfBuildKernel k = before;
        k.skin = [](kelList* sections, kelList* guides, ASurfClass& s) -> int16_t {
            Call call;
            // Read before the real skin runs, so this is the closure the sweep itself asked for.
            call.closure = s.fields.ShortParam2;
            call.guides = guides != nullptr ? guides->GetCount() : 0;
            for (int32_t i = 0; i < sections->GetCount(); ++i)
                call.types.push_back(static_cast<EntData*>(sections->GetAt(i))->Type());
            current->calls.push_back(call);
            // Goes to the saved skin and not through the table, where this lambda would find
            // itself again and never end.
            return current->before.skin(sections, guides, s);
        };
        surfgeom_SetKernel(k);
        current = this;
    }
    // Puts the saved table back, so the scope of a spy decides which sweeps are watched; a block
    // or a loop pass around it ends the watching.
    ~SkinSpy() {
        surfgeom_SetKernel(before);
        current = nullptr;
    }
    struct Call {
        int16_t closure = 0;
        int32_t guides = 0;
        std::vector<int32_t> types;
    };
    SurfBuildKernel before;
    std::vector<Call> calls;
    static SkinSpy* current;
};
SkinSpy* SkinSpy::current = nullptr;

// Gives each test a working curve kernel and leaves none behind. The teardown undoes the setup in
// the opposite order: the registrations go first, the kernel pointer last.
class TwoRail : public ::testing::Test {
  protected:
    void SetUp() override {
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
    void TearDown() override {
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
    }
    // Fills a list with the pointers as given, in that order. The order matters to the sweep,
    // because profiles that don't join one after the other take another path through it.
    static kelList Of(std::initializer_list<EntData*> entities) {
        kelList list;
        for (EntData* e : entities)
            list.Add(e);
        return list;
    }
};

TEST_F(TwoRail, StationsAreInsertedInOrderWithinTheirBounds) {
    // The array starts with both ends and the middle, in ascending order, and the count travels
    // beside it: the insertion updates it through the pointer.
    double a[TWORAIL_CAPACITY] = {0, 0.5, 1};
    int count = 3;
    struct Case {
        double t;
        // The running total after this insertion, as the cases share one array and depend on their
        // order. With 0.25 in place, 0.253 and 0.2451 lie nearer than 0.005 and are refused, while
        // 0.244 is 0.006 away and goes in. 0.5 and 1.0 are there already, and 1.5 lies beyond the
        // last station.
        int count;
    } cases[] = {{0.25, 4}, {0.253, 4}, {0.2451, 4}, {0.244, 5}, {0.5, 5}, {1.0, 5}, {1.5, 5}, {0.9, 6}};
    for (const Case& c : cases) {
        SURF_InsertStation(c.t, a, &count, TWORAIL_CAPACITY);
        EXPECT_EQ(count, c.count) << c.t;
    }
    for (int i = 1; i < count; ++i)
        EXPECT_LT(a[i - 1], a[i]);
    // Filled densely: at most 99 held, none within 0.005 of another.
    for (int k = 1; k < 1000; ++k)
        SURF_InsertStation(k / 1000.0, a, &count, TWORAIL_CAPACITY);
    // At a gap of 0.005 the range 0 to 1 has room for about 200 stations, so it is the cap that
    // stops the filling here and not the spacing.
    EXPECT_EQ(count, TWORAIL_MAX_STATIONS);
    for (int i = 1; i < count; ++i)
        EXPECT_GE(a[i] - a[i - 1], TWORAIL_MIN_GAP);
}

TEST_F(TwoRail, AnArcRailGetsTheFillStationsAndStraightRailsOnlyThree) {
    auto arc = Arc({0, 0, 0}, 10, 0, 90);
    double a[TWORAIL_CAPACITY] = {0, 0.5, 1};
    int count = 3;
    SURF_RailStations(arc.get(), a, &count, TWORAIL_CAPACITY);
    // Steps of 0.05 from 0 to 1 make 21 stations with both ends counted; the 0.5 that was there
    // from the start is one of them and isn't doubled.
    EXPECT_EQ(count, 21);
    EXPECT_NEAR(a[1], 0.05, 1e-12);

    // The sweep between two lines skins three copies of the profile, between two
    // arcs twenty-one.
    SkinSpy spy;
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto r2 = Polyline({{2, 0, 0}, {2, 0, 10}});
    auto profile = Polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    kelList profiles = Of({profile.get()});
    ASurfClass sheet;
    sheet.SetSubType(23);
    ASSERT_EQ(SURF_TwoRailSweep(&sheet, r1.get(), r2.get(), &profiles, 0), 1);
    ASSERT_EQ(spy.calls.size(), 1u);
    // Straight rails add nothing to the starting stations 0, 0.5 and 1, hence three sections.
    EXPECT_EQ(spy.calls[0].types.size(), 3u);
    EXPECT_EQ(GEI_IsEntityValid(sheet.body), 1);

    auto inner = Arc({0, 0, 0}, 10, 0, 90);
    auto outer = Arc({0, 0, 0}, 12, 0, 90);
    // The profile runs from the start of the inner arc to the start of the outer one. The arcs are
    // concentric, so the distance between the rails stays 2 all the way.
    auto across = Polyline({{10, 0, 0}, {11, 0, 1}, {12, 0, 0}});
    kelList one = Of({across.get()});
    ASurfClass bent;
    bent.SetSubType(23);
    // The spy still holds the call of the straight sweep; without this, the first entry below
    // would be that one with its three sections.
    spy.calls.clear();
    ASSERT_EQ(SURF_TwoRailSweep(&bent, inner.get(), outer.get(), &one, 0), 1);
    ASSERT_FALSE(spy.calls.empty());
    EXPECT_EQ(spy.calls[0].types.size(), 21u);
    EXPECT_EQ(GEI_IsEntityValid(bent.body), 1);
}

TEST_F(TwoRail, RailCodesSayWhereTheProfilesTouch) {
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto r2 = Polyline({{2, 0, 0}, {2, 0, 10}});
    auto ring1 = Arc({0, 0, 0}, 10, 0, 360);
    auto ring2 = Arc({0, 0, 0}, 12, 0, 360);
    struct Case {
        const char* name;
        EntData* rail1;
        EntData* rail2;
        // The points where the profiles meet the first and the second rail. On the lines, z = 0 is
        // the start, z = 10 the end and z = 5 the inside; on the rings, the points lie a quarter
        // turn from the start, and the closed rails give a code of their own.
        Pt3D a1, a2;
        int16_t code;
    } cases[] = {
        {"both starts", r1.get(), r2.get(), {0, 0, 0}, {2, 0, 0}, TWORAIL_AT_STARTS},
        {"both ends", r1.get(), r2.get(), {0, 0, 10}, {2, 0, 10}, TWORAIL_AT_ENDS},
        {"end of the second", r1.get(), r2.get(), {0, 0, 5}, {2, 0, 10}, TWORAIL_AT_END_OF_SECOND},
        {"end of the first", r1.get(), r2.get(), {0, 0, 10}, {2, 0, 5}, TWORAIL_AT_END_OF_FIRST},
        {"inside", r1.get(), r2.get(), {0, 0, 5}, {2, 0, 5}, TWORAIL_INSIDE},
        {"inside closed rails", ring1.get(), ring2.get(), {0, 10, 0}, {0, 12, 0}, TWORAIL_INSIDE_CLOSED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SURF_RailEndCode(c.rail1, c.rail2, c.a1, c.a2), c.code) << c.name;
}

TEST_F(TwoRail, AnOppositeRailIsFollowedInReverseAndLeftAsItWas) {
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    // Runs from z = 10 down to 0, against the first rail, so the profile touches the start of one
    // rail and the end of the other.
    auto r2 = Polyline({{2, 0, 10}, {2, 0, 0}});
    auto profile = Polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    kelList profiles = Of({profile.get()});
    ASurfClass sheet;
    sheet.SetSubType(23);
    ASSERT_EQ(SURF_TwoRailSweep(&sheet, r1.get(), r2.get(), &profiles, 0), 1);
    double area = 0;
    ASSERT_TRUE(tvk::area(*sheet.body.body, area));
    // The profile has two segments of length sqrt(2), each swept over 10, about 28.28 together.
    // Pairing the rails start to start would carry the profile's second end from one end of its
    // rail to the other and give a different area.
    EXPECT_NEAR(area, 2 * std::sqrt(2.0) * 10, 1e-6) << "a straight prism wall, not a twisted one";
    EXPECT_EQ(r2->RefPts(0), (Pt3D{2, 0, 10})) << "the user's rail is unchanged";
    EXPECT_EQ(r2->RefPts(1), (Pt3D{2, 0, 0}));
}

TEST_F(TwoRail, ClosedRailsDropTheLastStationAndCloseTheSkin) {
    SkinSpy spy;
    auto ring1 = Arc({0, 0, 0}, 10, 0, 360);
    auto ring2 = Arc({0, 0, 0}, 12, 0, 360);
    auto across = Polyline({{10, 0, 0}, {11, 0, 1}, {12, 0, 0}});
    kelList profiles = Of({across.get()});
    ASurfClass ring;
    ring.SetSubType(23);
    ASSERT_EQ(SURF_TwoRailSweep(&ring, ring1.get(), ring2.get(), &profiles, 0), 1);
    ASSERT_FALSE(spy.calls.empty());
    // The 21 stations of an arc less the last one: on a closed rail, station 1 is the same point
    // as station 0 and would repeat the first section.
    EXPECT_EQ(spy.calls[0].types.size(), 20u);
    // With the last section dropped, this closure value is what makes the skin run from the
    // twentieth section back to the first.
    EXPECT_EQ(spy.calls[0].closure, 2);
    EXPECT_EQ(GEI_IsEntityValid(ring.body), 1);
}

TEST_F(TwoRail, StretchingTurnsCirclesIntoSplinesAndUniformScalingKeepsThem) {
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    // The rails are 2 apart at z = 0 and 4 apart at z = 10, so the section has to double in width
    // on its way. The circle of radius 1 round (1, 0, 0) touches both rails at their starts.
    auto r2 = Polyline({{2, 0, 0}, {4, 0, 10}});
    auto circle = std::make_unique<CircleClass>(Pt3D{1, 0, 0}, 1.0, Pt3D{0, 0, 1});
    kelList profiles = Of({circle.get()});
    struct Case {
        int16_t mode;
        int32_t type;
    } cases[] = {{0, ENT_CIRCLE}, {1, ENT_BSPL}};
    for (const Case& c : cases) {
        // A new spy for each pass, so its first call belongs to the mode being tested.
        SkinSpy spy;
        ASurfClass sheet;
        sheet.SetSubType(23);
        ASSERT_EQ(SURF_TwoRailSweep(&sheet, r1.get(), r2.get(), &profiles, c.mode), 1) << c.mode;
        ASSERT_FALSE(spy.calls.empty());
        // The check takes in the first section as well, where the rails are still as far apart as
        // at the profile: when stretching, that one is a spline too, and the skin gets sections of
        // a single type.
        for (int32_t type : spy.calls[0].types)
            EXPECT_EQ(type, c.type) << c.mode;
        EXPECT_EQ(GEI_IsEntityValid(sheet.body), 1) << c.mode;
    }
}

// Profiles of two-point lines are skinned from their copied points, without station
// curves or groups: the same sheet (faces, edges, area) as the skin of the station
// groups, which a skin installed in the table (the spy, passing them on) is still
// handed. Profiles that join in another order than given keep the station groups.
TEST_F(TwoRail, LineProfilesGiveTheSheetOfTheirStationCurves) {
    struct Case {
        const char* name;
        std::unique_ptr<CurveClass> r1, r2;
        std::vector<std::vector<Pt3D>> lines;
        int16_t mode;
        // How many groups the sweep makes when the table holds its own skin: 0 when it works from
        // the copied points, one for each station otherwise.
        int groupsWithoutSpy;
    };
    // Each line starts where the one before it ends, and the last returns to (10, 0, 0), so the
    // order given is also the order of the loop.
    const std::vector<std::vector<Pt3D>> triangle = {
        {{10, 0, 0}, {12, 0, 0}}, {{12, 0, 0}, {11, 0, 1}}, {{11, 0, 1}, {10, 0, 0}}};
    std::vector<Case> cases;
    for (int16_t mode : {0, 1})
        cases.push_back({mode == 0 ? "a triangle round arcs" : "a triangle round arcs, stretched",
                         Arc({0, 0, 0}, 10, 0, 90), Arc({0, 0, 0}, 12, 0, 90), triangle, mode, 0});
    cases.push_back({"an open chain round closed rails",
                     Arc({0, 0, 0}, 10, 0, 360),
                     Arc({0, 0, 0}, 12, 0, 360),
                     {{{10, 0, 0}, {11, 0, 1}}, {{11, 0, 1}, {12, 0, 0}}},
                     0,
                     0});
    // The first line ends at (11, 0, 1) but the second starts at (10, 0, 0), so the lines don't
    // follow on as given. The sweep then falls back to groups, one for each of the 21 stations of
    // the quarter arc.
    cases.push_back({"a chain given out of order",
                     Arc({0, 0, 0}, 10, 0, 90),
                     Arc({0, 0, 0}, 12, 0, 90),
                     {triangle[1], triangle[0], triangle[2]},
                     0,
                     21});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<LineClass>> owned;
        kelList profiles;
        for (const std::vector<Pt3D>& points : c.lines) {
            owned.push_back(Polyline(points));
            profiles.Add(owned.back().get());
        }
        GroupMakers groups;
        ASurfClass straight, curves;
        straight.SetSubType(23);
        curves.SetSubType(23);
        ASSERT_EQ(SURF_TwoRailSweep(&straight, c.r1.get(), c.r2.get(), &profiles, c.mode), 1);
        // Checked before the second sweep, which makes station groups of its own because of the
        // spy.
        EXPECT_EQ(groups.made, c.groupsWithoutSpy);
        {
            // The spy's skin in the table is what sends this sweep down the path of station
            // groups. The block ends the spy before the two bodies are compared.
            SkinSpy spy;
            ASSERT_EQ(SURF_TwoRailSweep(&curves, c.r1.get(), c.r2.get(), &profiles, c.mode), 1);
            ASSERT_EQ(spy.calls.size(), 1u);
            for (int32_t type : spy.calls[0].types)
                EXPECT_EQ(type, ENT_GROUP);
        }
        ASSERT_TRUE(straight.body.body && curves.body.body);
        const tvk::Body& a = *straight.body.body;
        const tvk::Body& b = *curves.body.body;
        EXPECT_EQ(a.faceCount(), b.faceCount());
        EXPECT_EQ(a.edgeCount(), b.edgeCount());
        double areaA = 0, areaB = 0;
        ASSERT_TRUE(tvk::area(a, areaA));
        ASSERT_TRUE(tvk::area(b, areaB));
        EXPECT_NEAR(areaA, areaB, 1e-9 * areaB);
        // Face by face the same surface over the same parameters, edge by edge the same length.
        for (int f = 0; f < std::min(a.faceCount(), b.faceCount()); ++f) {
            // First index: 0 for the sheet from points, 1 for the one from groups. Second index:
            // lowest and highest u, then lowest and highest v.
            double range[2][4];
            ASSERT_TRUE(tvk::faceParamRange(a, f, range[0][0], range[0][1], range[0][2], range[0][3]));
            ASSERT_TRUE(tvk::faceParamRange(b, f, range[1][0], range[1][1], range[1][2], range[1][3]));
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(range[0][k], range[1][k], 1e-9) << "face " << f;
            // A grid of five by five points that includes the borders of the face. The same u and
            // v serve both bodies, which makes sense because their ranges have just been compared.
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j) {
                    const double u = range[1][0] + (range[1][1] - range[1][0]) * i / 4;
                    const double v = range[1][2] + (range[1][3] - range[1][2]) * j / 4;
                    tvk::Point3 pa, pb, na, nb;
                    ASSERT_TRUE(tvk::evalFace(a, f, u, v, pa, na));
                    ASSERT_TRUE(tvk::evalFace(b, f, u, v, pb, nb));
                    EXPECT_NEAR(pa.x, pb.x, 1e-9);
                    EXPECT_NEAR(pa.y, pb.y, 1e-9);
                    EXPECT_NEAR(pa.z, pb.z, 1e-9);
                }
        }
        for (int e = 0; e < std::min(a.edgeCount(), b.edgeCount()); ++e)
            EXPECT_NEAR(tvk::edgeLength(a, e), tvk::edgeLength(b, e), 1e-9) << "edge " << e;
        // The field the spy records as closure: both paths must leave the same value in the
        // entity, not just build the same body.
        EXPECT_EQ(straight.fields.ShortParam2, curves.fields.ShortParam2);
        EXPECT_EQ(GEI_IsEntityValid(straight.body), 1);
    }
}

TEST_F(TwoRail, TheSolidOfASquareBetweenParallelRailsIsThePrism) {
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto r2 = Polyline({{2, 0, 0}, {2, 0, 10}});
    // The first point is repeated at the end to close the loop; its side from (0, 0, 0) to (2, 0,
    // 0) spans the two rails.
    auto square = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    kelList profiles = Of({square.get()});
    SolidClass solid;
    ASSERT_EQ(SURF_TwoRailSweepSolid(&solid, r1.get(), r2.get(), &profiles, 0), 1);
    ASSERT_TRUE(solid.Body());
    EXPECT_EQ(solid.Body()->kind(), tvk::BodyKind::solid);
    EXPECT_EQ(GEI_IsEntityValid(solid.data.Body), 1);
    double volume = 0;
    ASSERT_TRUE(tvk::volume(*solid.Body(), volume));
    EXPECT_NEAR(volume, 2 * 2 * 10, 1e-6);

    // Two profiles at a station (the two halves of the square) make one section, a
    // group of them that the sweep deletes again.
    GroupMakers groups;
    auto half1 = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    auto half2 = Polyline({{2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    kelList halves = Of({half1.get(), half2.get()});
    SolidClass joined;
    ASSERT_EQ(SURF_TwoRailSweepSolid(&joined, r1.get(), r2.get(), &halves, 0), 1);
    ASSERT_TRUE(tvk::volume(*joined.Body(), volume));
    EXPECT_NEAR(volume, 2 * 2 * 10, 1e-6);
    EXPECT_EQ(groups.made, 3) << "one group a station";
    EXPECT_EQ(half1->LinkHead(), nullptr) << "the profiles keep no link to a station group";
}

// Closed profiles swept into solids whichever way the rails run: each a valid closed
// body facing outward, its side faces and two planar ends, the volume of the swept
// shape (a cylinder between parallel lines; a triangle carried round a quarter turn
// by concentric arcs, by Pappus' rule).
TEST_F(TwoRail, SolidsOfClosedProfilesFaceOutwardWhicheverWayTheRailsRun) {
    struct Case {
        const char* name;
        std::unique_ptr<CurveClass> r1, r2, profile;
        bool reverseSecond;
        // Side faces plus two ends: a circle has one side face and gives 3, a triangle has three
        // and gives 5.
        int faces;
        double volume;
    };
    std::vector<Case> cases;
    cases.push_back({"a circle between lines", Polyline({{0, 0, 0}, {0, 0, 10}}),
                     Polyline({{2, 0, 0}, {2, 0, 10}}), Arc({1, 0, 0}, 1, 0, 360), false, 3, kPi * 10});
    // The profile lies at z = 0, where both of these rails end, so the sweep has to run against
    // their direction.
    cases.push_back({"a circle at the rails' far ends", Polyline({{0, 0, 10}, {0, 0, 0}}),
                     Polyline({{2, 0, 10}, {2, 0, 0}}), Arc({1, 0, 0}, 1, 0, 360), false, 3, kPi * 10});
    for (const bool against : {false, true})
        cases.push_back(
            {against ? "a triangle, the outer arc running against the inner" : "a triangle round arcs",
             Arc({0, 0, 0}, 10, 0, 90), Arc({0, 0, 0}, 12, 0, 90),
             Polyline({{10, 0, 0}, {12, 0, 0}, {11, 0, 1}, {10, 0, 0}}), against, 5, 11 * kPi / 2});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outer arc then starts at 90 degrees and ends at 0, so the profile touches the inner
        // rail's start and the outer rail's end.
        if (c.reverseSecond)
            c.r2->Reverse(int16_t{0});
        kelList profiles = Of({c.profile.get()});
        SolidClass solid;
        ASSERT_EQ(SURF_TwoRailSweepSolid(&solid, c.r1.get(), c.r2.get(), &profiles, 0), 1);
        ASSERT_TRUE(solid.Body());
        const tvk::Body& body = *solid.Body();
        EXPECT_EQ(body.kind(), tvk::BodyKind::solid);
        EXPECT_TRUE(tvk::isClosed(body));
        EXPECT_EQ(GEI_IsEntityValid(solid.data.Body), 1);
        ASSERT_EQ(body.faceCount(), c.faces);
        int planar = 0;
        for (int f = 0; f < body.faceCount(); ++f)
            planar += tvk::geom::faceSurfaceKind(body, f) == tvk::geom::SurfaceKind::plane;
        // The count goes by the kind of surface and not by flatness: the triangle's base sweeps a
        // wall that lies in z = 0, yet just the two ends may report a plane.
        EXPECT_EQ(planar, 2);
        double volume = 0;
        ASSERT_TRUE(tvk::volume(body, volume));
        EXPECT_NEAR(volume, c.volume, 1e-3 * c.volume);
    }
}

TEST_F(TwoRail, BadInputEndsWithResultZeroAndTheBodyKept) {
    Boxes boxes;
    auto r1 = Polyline({{0, 0, 0}, {0, 0, 10}});
    auto r2 = Polyline({{2, 0, 0}, {2, 0, 10}});
    auto square = Polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    auto open = Polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    kelList closed = Of({square.get()}), openOne = Of({open.get()}), none;
    SolidClass solid;
    ASSERT_EQ(SURF_TwoRailSweepSolid(&solid, r1.get(), r2.get(), &closed, 0), 1);
    // Kept for comparing by pointer: after a failure the solid must hold this very body and not an
    // equal one built anew.
    const tvk::BodyPtr before = solid.Body();

    // Ends that cannot be covered: one message, result 0, the old body kept; a
    // solid that has failed already says nothing more.
    EXPECT_EQ(SURF_TwoRailSweepSolid(&solid, r1.get(), r2.get(), &openOne, 0), 0);
    EXPECT_EQ(solid.Body(), before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("could not be closed"), std::string::npos) << boxes.shown[0];
    solid.SuppressState() = SOLID_FAILED;
    EXPECT_EQ(SURF_TwoRailSweepSolid(&solid, r1.get(), r2.get(), &openOne, 0), 0);
    // Still the one message from before: the failed state silences the report, while the result
    // stays 0.
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Missing rails, no profiles, a target of another kind: 0, nothing made.
    LineClass line;
    EXPECT_EQ(SURF_TwoRailSweepSolid(&solid, nullptr, r2.get(), &closed, 0), 0);
    EXPECT_EQ(SURF_TwoRailSweepSolid(&solid, r1.get(), r2.get(), &none, 0), 0);
    EXPECT_EQ(SURF_TwoRailSweep(&line, r1.get(), r2.get(), &closed, 0), 0);
    EXPECT_EQ(solid.Body(), before);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace torvex::test
