// Polygon profiles of the feature bodies: a polygon of points and a polygon of member
// curves are covered like curve profiles and extruded, lathed, swept and cut; a polygon
// that makes no face fails its build once, with its own message, and the feature keeps
// the body it had.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "modeling/acis/features/cutouts.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/acis/sweeps/sweep_feature.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The corners run counter-clockwise seen from +z, which gives a normal along +z; reversing them
// keeps the same square and turns the normal to -z.
std::vector<Pt3D> SquareCorners(double side, bool clockwise = false) {
    std::vector<Pt3D> p = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

// A polygon of subtype 6 whose member curves are the given lines, linked in order.
struct CurvePolygon {
    // The order of the segments becomes the order of the links. The vector owns the lines, while
    // the link call gets only raw pointers to them.
    explicit CurvePolygon(const std::vector<std::pair<Pt3D, Pt3D>>& segments)
        : polygon({}, GEI_POLYGON_OF_CURVES) {
        for (const auto& [a, b] : segments) {
            members.push_back(Polyline({a, b}));
            link_Add(members.back().get(), &polygon, LINK_POLYGON, 0, 1);
        }
    }
    // The destructor body runs before the members are destroyed, so the links are removed while
    // the polygon and its lines still exist.
    ~CurvePolygon() { link_RemoveAll(&polygon, 0, 0); }
    FakePolygonEntity polygon;
    std::vector<std::unique_ptr<LineClass>> members;
};

class PolygonProfiles : public FeatureBuilderTest {};

TEST_F(PolygonProfiles, SquarePolygonsExtrudeAlongTheirWinding) {
    struct Case {
        const char* name;
        std::vector<Pt3D> corners;
        // The sign gives the direction as well: 3 means the block spans z from 0 to 3, -3 means it
        // spans -3 to 0.
        double top;  // the z the extrusion reaches: the Newell normal follows the winding
    } cases[] = {
        {"counter-clockwise", SquareCorners(2), 3.0},
        {"clockwise", SquareCorners(2, true), -3.0},
        {"closing corner repeated",
         [] {
             // Five points with the last equal to the first must give the same block as the four
             // corners alone, not an edge of zero length.
             auto p = SquareCorners(2);
             p.push_back(p.front());
             return p;
         }(),
         3.0},
        {"a corner given twice and one on an edge",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePolygonEntity polygon(c.corners);
        FakeFeatureSolid solid;
        // D1 is the extrusion length here. The outlines all enclose 2 x 2, so the volume is 4 * 3
        // = 12 whatever the winding or the surplus corners.
        solid.D1 = 3.0;
        ASSERT_EQ(GEI_BuildExtrude(&polygon, nullptr, &solid), 1);
        EXPECT_NEAR(VolumeOf(&solid), 12.0, 1e-9);
        EXPECT_TRUE(ValidBody(&solid));
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
        // Only the far end in the expected direction is compared: an upward block is measured at
        // its highest z, a downward one at its lowest.
        EXPECT_NEAR(c.top > 0 ? box.max.z : box.min.z, c.top, 1e-9);
        EXPECT_NEAR(box.max.x - box.min.x, 2.0, 1e-9);
    }
    // Option 2 goes the other way.
    FakePolygonEntity polygon(SquareCorners(2));
    FakeFeatureSolid reversed;
    reversed.D1 = 3.0;
    // D1 stays positive, and S2 alone turns the counter-clockwise square's extrusion from +z to
    // -z, so the lowest z is -3.
    reversed.S2 = 2;
    ASSERT_EQ(GEI_BuildExtrude(&polygon, nullptr, &reversed), 1);
    EXPECT_NEAR(tvk::boundingBox(*BodyOf(&reversed)).min.z, -3.0, 1e-9);
    EXPECT_EQ(BodyOf(&reversed)->faceCount(), 6);
    EXPECT_TRUE(services_.boxes.empty());
}

// The polygon entity itself as the profile: a 2 x 2 rectangle by its corners
// and a free square of either winding extrude to valid blocks of volume 12;
// a rectangle turned about an axis beside it gives its ring.
TEST_F(PolygonProfiles, PolygonEntitiesExtrudeAndTurnAsTheirOutlines) {
    struct Case {
        const char* name;
        uint8_t subType;
        std::vector<Pt3D> points;
        double top;
    } cases[] = {
        {"rectangle by corners", POLY_RECT_CORNERS, {{0, 0, 0}, {2, 2, 0}}, 3.0},
        {"free, counter-clockwise", POLY_FREE, SquareCorners(2), 3.0},
        {"free, clockwise", POLY_FREE, SquareCorners(2, true), -3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolyClass polygon;
        polygon.SetSubType(c.subType);
        std::vector<Pt3D> points = c.points;
        // The free outline is closed by repeating its first point, whereas the rectangle gets just
        // two opposite corners, (0, 0, 0) and (2, 2, 0), and its other two must come from the
        // subtype. The points are copied first because the case table is const.
        if (c.subType == POLY_FREE)
            points.push_back(points.front());
        polygon.AssignPts(points.data(), static_cast<int32_t>(points.size()));
        polygon.Update();
        FakeFeatureSolid solid;
        solid.D1 = 3.0;
        ASSERT_EQ(GEI_BuildExtrude(&polygon, nullptr, &solid), 1);
        EXPECT_NEAR(VolumeOf(&solid), 12.0, 1e-9);
        EXPECT_TRUE(ValidBody(&solid));
        const tvk::Box3 box = tvk::boundingBox(*BodyOf(&solid));
        EXPECT_NEAR(c.top > 0 ? box.max.z : box.min.z, c.top, 1e-9);
    }
    PolyClass ring;
    ring.SetSubType(POLY_RECT_ROT_CORNER);
    // X and z as the axes stand the rectangle upright in the x-z plane, where its three points
    // span x from 1 to 3 and z from 0 to 2. It stays clear of the z axis it is turned about.
    const Pt3D xz[2] = {{1, 0, 0}, {0, 0, 1}};
    ring.SetAxes(xz);
    const Pt3D corners[3] = {{1, 0, 0}, {3, 0, 0}, {3, 0, 2}};
    ring.AssignPts(corners, 3);
    ring.Update();
    FakeFeatureSolid turned;
    // For a lathe D1 is the angle in degrees, not a length.
    turned.D1 = 360;
    ASSERT_EQ(GEI_BuildLathe(&ring, Pt3D(0, 0, 1), Pt3D(0, 0, 0), &turned), 1);
    // The outer radius is 3, the inner 1 and the height 2, so the volume is π * (9 - 1) * 2 = 16π,
    // about 50.27.
    EXPECT_NEAR(VolumeOf(&turned), kPi * (9.0 - 1.0) * 2.0, 1e-6);
    EXPECT_TRUE(ValidBody(&turned));
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(PolygonProfiles, LatheOfARectanglePolygon) {
    // [1, 3] x [0, 2] in the x-z plane turned about z: a ring of volume angle/2 (R² - r²) h.
    FakePolygonEntity polygon({{1, 0, 0}, {3, 0, 0}, {3, 0, 2}, {1, 0, 2}});
    for (double angle : {360.0, 90.0}) {
        SCOPED_TRACE(angle);
        FakeFeatureSolid solid;
        solid.D1 = angle;
        ASSERT_EQ(GEI_BuildLathe(&polygon, Pt3D(0, 0, 1), Pt3D(0, 0, 0), &solid), 1);
        // A full turn gives 2π / 2 * 8 * 2 = 16π and a quarter turn a fourth of that, 4π. The
        // quarter also needs end faces to be a valid body, which the full ring does not.
        EXPECT_NEAR(VolumeOf(&solid), angle * kPi / 180.0 / 2.0 * (9.0 - 1.0) * 2.0, 1e-6);
        EXPECT_TRUE(ValidBody(&solid));
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(PolygonProfiles, PolygonsSweepAndCut) {
    // Swept along a path from elsewhere: moved to the path's start, centred on it.
    auto path = Polyline({{0, 0, 0}, {0, 0, 4}});
    kelList list;
    Fill(&list, {path.get()});
    // The rectangle is 2 by 1 and centred at (11, 10.5, 3), well away from the path. With its
    // centre moved to the path's start it spans x from -1 to 1 and begins at z = 0; its area of 2
    // along a path of length 4 gives volume 8.
    FakePolygonEntity polygon({{10, 10, 3}, {12, 10, 3}, {12, 11, 3}, {10, 11, 3}});
    FakeFeatureSolid swept;
    ASSERT_EQ(GEI_BuildSweep(&polygon, &list, &swept, nullptr, nullptr), 1);
    EXPECT_NEAR(VolumeOf(&swept), 8.0, 1e-6);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&swept));
    EXPECT_NEAR(box.min.z, 0.0, 1e-6);
    EXPECT_NEAR(box.min.x, -1.0, 1e-6);
    EXPECT_TRUE(ValidBody(&swept));

    // A cutout into a block through a square polygon on its top.
    FakeBodyEntity target(ENT_SOLID);
    GiveBody(&target, Block(0.5, 0.5, -1, 4, 4, 2));  // top at z = 0, volume 32
    FakePolygonEntity square(SquareCorners(1));
    FakeFeatureSolid cut;
    // With S1 at 2 and D1 at 1 the unit square cuts to a depth of 1, taking 1 from the block's 32.
    // The cut result is read from the feature, not from the target.
    cut.S1 = 2;
    cut.D1 = 1.0;
    ASSERT_EQ(GEI_BuildCutout(&target, &square, &cut), 1);
    EXPECT_NEAR(VolumeOf(&cut), 31.0, 1e-6);
    EXPECT_TRUE(ValidBody(&cut));
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(PolygonProfiles, PolygonsOfCurvesCoverTheirMembersChain) {
    // Member curves in link order, one of them running backwards.
    CurvePolygon square(
        {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 2, 0}}, {{0, 2, 0}, {2, 2, 0}}, {{0, 2, 0}, {0, 0, 0}}});
    FakeFeatureSolid solid;
    solid.D1 = 1.5;
    ASSERT_EQ(GEI_BuildExtrude(&square.polygon, nullptr, &solid), 1);
    EXPECT_NEAR(VolumeOf(&solid), 6.0, 1e-9);
    EXPECT_TRUE(ValidBody(&solid));
    EXPECT_EQ(BodyOf(&solid)->faceCount(), 6);

    // The 2 x 2 square is carried from the origin to (5, 5) and centred there, so its lowest x is
    // 5 - 1 = 4; the path's length of 2 gives volume 4 * 2 = 8.
    auto path = Polyline({{5, 5, 0}, {5, 5, 2}});
    kelList list;
    Fill(&list, {path.get()});
    FakeFeatureSolid swept;
    ASSERT_EQ(GEI_BuildSweep(&square.polygon, &list, &swept, nullptr, nullptr), 1);
    EXPECT_NEAR(VolumeOf(&swept), 8.0, 1e-6);
    EXPECT_NEAR(tvk::boundingBox(*BodyOf(&swept)).min.x, 4.0, 1e-6);
    EXPECT_TRUE(services_.boxes.empty());

    // Curves that leave the outline open: a message, and the body stays.
    CurvePolygon open({{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 2, 0}}, {{2, 2, 0}, {0, 2, 0}}});
    // Holding the pointer lets the later comparisons show that the feature still has the very same
    // body, not an equal one built again.
    const tvk::BodyPtr before = BodyOf(&solid);
    EXPECT_EQ(GEI_BuildExtrude(&open.polygon, nullptr, &solid), 0);
    EXPECT_EQ(BodyOf(&solid), before);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("curves of the polygon"), std::string::npos);
    // A polygon of curves without any.
    services_.boxes.clear();
    // The subtype promises member curves but none are linked, so there is no chain to cover; this
    // too must show exactly one message.
    FakePolygonEntity empty({}, GEI_POLYGON_OF_CURVES);
    EXPECT_EQ(GEI_BuildExtrude(&empty, nullptr, &solid), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(BodyOf(&solid), before);
}

TEST_F(PolygonProfiles, DegeneratePolygonsFailWithTheirMessageAndKeepTheBody) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Repeats are dropped before corners are counted: 0, 1, 1, 0 leaves two. The bow tie is
    // lopsided on purpose to have a normal: its signed area is -1, while an even one such as
    // (0,0), (2,2), (2,0), (0,2) would sum to zero. Its edge from (2, 0) to (0, 1) crosses the
    // first edge at (2/3, 2/3). In the spike, the edge from (2, 2) to (2, 1) runs back over the
    // one before it.
    struct Case {
        const char* name;
        std::vector<Pt3D> corners;
        // A fragment of the expected message. Collinear corners and a corner that isn't a number
        // share the wording for too few corners; the other two wordings cover outlines that are
        // not planar and outlines that meet themselves.
        const char* message;
    } cases[] = {
        {"no corners", {}, "at least three corners"},
        {"two corners", {{0, 0, 0}, {1, 0, 0}}, "at least three corners"},
        {"three corners, two the same",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
         "at least three corners"},
        {"all on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "at least three corners"},
        {"a corner not a number", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}, "at least three corners"},
        {"off the plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}}, "one plane"},
        {"a bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}}, "crosses or touches"},
        {"a corner touching an edge",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}, {0, 2, 0}},
         "crosses or touches"},
        {"a spike folding back",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 1, 0}, {0, 2, 0}},
         "crosses or touches"},
        {"a corner visited twice",
         {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
         "crosses or touches"},
    };
    FakeFeatureSolid solid;
    GiveBody(&solid, Block(0, 0, 0, 1, 1, 1));
    const tvk::BodyPtr before = BodyOf(&solid);
    // The ids are saved besides the pointer, so that a failed build which renumbered the faces of
    // the kept body would show as well.
    const std::vector<tvk::Id> ids = before->faceIds();
    FakeBodyEntity target(ENT_SOLID);
    GiveBody(&target, Block(0.5, 0.5, -1, 4, 4, 2));
    auto path = Polyline({{0, 0, 0}, {0, 0, 4}});
    kelList list;
    Fill(&list, {path.get()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePolygonEntity polygon(c.corners);
        solid.D1 = 1.0;
        solid.S1 = 1;
        // The builders run against one shared solid, path and target that are usable in
        // themselves, so the polygon is the reason for failure. The lathe axis, for instance, lies
        // at x = -5, clear of these outlines, which have no corner below x = 0.
        const struct {
            const char* builder;
            std::function<int16_t()> run;
        } builders[] = {
            {"extrude",
             [&] {
                 // The loop sets S1 to 1 just before each run, so the extrusion has to set its own
                 // 0 inside the lambda; set any earlier, it would be overwritten.
                 solid.S1 = 0;
                 return GEI_BuildExtrude(&polygon, nullptr, &solid);
             }},
            {"lathe", [&] { return GEI_BuildLathe(&polygon, Pt3D(0, 1, 0), Pt3D(-5, 0, 0), &solid); }},
            {"sweep", [&] { return GEI_BuildSweep(&polygon, &list, &solid, nullptr, nullptr); }},
            {"cutout", [&] { return GEI_BuildCutout(&target, &polygon, &solid); }},
            {"add-on", [&] { return GEI_BuildAddon(&target, &polygon, &solid); }},
        };
        for (const auto& b : builders) {
            SCOPED_TRACE(b.builder);
            // The boxes are cleared for each builder so that the count of one belongs to this run
            // alone. A second box would mean that the problem was reported twice.
            services_.boxes.clear();
            solid.S1 = 1;
            EXPECT_EQ(b.run(), 0);
            // This has to be an ASSERT, because the next line reads the first box and would index
            // an empty list if no message had been shown.
            ASSERT_EQ(services_.boxes.size(), 1u);
            EXPECT_NE(services_.boxes[0].text.find(c.message), std::string::npos) << services_.boxes[0].text;
            EXPECT_EQ(BodyOf(&solid), before);
            EXPECT_EQ(BodyOf(&solid)->faceIds(), ids);
        }
        // Asking for the profile's normal must fail for the same polygons, so a caller can't get a
        // direction from an outline that no builder accepts.
        Pt3D n;
        EXPECT_EQ(GEI_ProfileNormal(&polygon, &n), 0);
    }
}

// With the program's own texts, each problem of a polygon profile shows its own
// words: no other message's text stands in the place of its id.
class PolygonProfilesInEnglish : public PolygonProfiles {
  protected:
    // The order matters: the texts are written into the temporary folder first, and IString_Init
    // runs afterwards, when they are there to be loaded. The folder roots already point to that
    // folder, since members are constructed before SetUp runs.
    void SetUp() override {
        PolygonProfiles::SetUp();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DIR "/data");
        ASSERT_EQ(IString_Init(), 1);
    }
    // Undone in reverse: the texts are released before the base fixture is torn down, and the
    // temporary folder goes last, with the members.
    void TearDown() override {
        IString_Term();
        PolygonProfiles::TearDown();
    }
    TempDir dir_;
    // Must stay below dir_, whose path it takes when it is constructed.
    FolderRoots roots_{dir_.path().string()};
};

TEST_F(PolygonProfilesInEnglish, EachProblemShowsItsOwnText) {
    struct Case {
        const char* name;
        std::vector<Pt3D> corners;
        // The beginning of the shown text, not just a fragment from within it, so text from
        // another message in front of it would fail the case.
        const char* shown;
    } cases[] = {
        {"two corners", {{0, 0, 0}, {1, 0, 0}}, "A polygon profile needs at least three corners"},
        {"off the plane",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}},
         "The corners of the polygon profile do not lie in one plane"},
        {"a bow tie",
         {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}},
         "The outline of the polygon profile crosses or touches itself"},
    };
    FakeFeatureSolid solid;
    GiveBody(&solid, Block(0, 0, 0, 1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePolygonEntity polygon(c.corners);
        services_.boxes.clear();
        solid.S1 = 0;
        EXPECT_EQ(GEI_BuildExtrude(&polygon, nullptr, &solid), 0);
        ASSERT_EQ(services_.boxes.size(), 1u);
        // Calling rfind with position 0 can match only at the start of the text, so a result of 0
        // means "begins with"; the full text is printed when it doesn't.
        EXPECT_EQ(services_.boxes[0].text.rfind(c.shown, 0), 0u) << services_.boxes[0].text;
    }
    // The fourth problem needs linked member curves instead of corners, so it can't be a row of
    // the table above. Its missing side again runs from (0, 2) to (0, 0).
    CurvePolygon open({{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 2, 0}}, {{2, 2, 0}, {0, 2, 0}}});
    services_.boxes.clear();
    EXPECT_EQ(GEI_BuildExtrude(&open.polygon, nullptr, &solid), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].text.rfind("The curves of the polygon profile do not close", 0), 0u)
        << services_.boxes[0].text;
}

}  // namespace
}  // namespace torvex::test
