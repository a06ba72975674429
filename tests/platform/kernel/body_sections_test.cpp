// Curves on bodies: sections of two bodies and of a plane with the face each curve lies
// on, one split by several tools at once (ids kept on whole faces, shared by the pieces of
// a divided face, none on the new edges), and wires projected along a direction (only
// onto the faces met first) or onto one face along its normals. Every body is checked.
#include "platform/kernel/body_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/kernel/geom.h"
#include "platform/kernel/history.h"
#include "platform/kernel/parting.h"
#include "platform/kernel/primitives.h"
#include "platform/kernel/query.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

BodyPtr box(Point3 lo, Point3 hi) {
    const Frame f{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}};
    return makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

BodyPtr segment(Point3 a, Point3 b) {
    return geom::makeSegment(a, b).body;
}

// The face of the body whose box centre is nearest the point.
int faceNear(const Body& body, const Point3& p) {
    int best = -1;
    double bestD = 1e300;
    for (int f = 0; f < body.faceCount(); ++f) {
        const Point3 c = test::faceCentre(body, f);
        const double dx = c.x - p.x, dy = c.y - p.y, dz = c.z - p.z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = f;
        }
    }
    return best;
}

TEST(BodySections, EachSectionCurveNamesTheFaceOfTheFirstBodyItLiesOn) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    ASSERT_TRUE(block);
    // A plane through the middle: four lines, one on each side face.
    const BodySection plane = planeSectionFaces(*block, {5, 5, 5}, {0, 0, 1});
    ASSERT_TRUE(plane.ok()) << plane.outcome.message;
    ASSERT_EQ(plane.edges->edgeCount(), 4);
    std::set<int> faces(plane.firstFaces.begin(), plane.firstFaces.end());
    EXPECT_EQ(faces, (std::set<int>{faceNear(*block, {0, 5, 5}), faceNear(*block, {10, 5, 5}),
                                    faceNear(*block, {5, 0, 5}), faceNear(*block, {5, 10, 5})}));
    // A slab through the block meets it in two loops of four lines.
    const BodyPtr slab = box({-5, -5, 4}, {15, 15, 6});
    const BodySection two = sectionBodies(*block, *slab);
    ASSERT_TRUE(two.ok()) << two.outcome.message;
    EXPECT_EQ(two.edges->edgeCount(), 8);
    EXPECT_TRUE(std::none_of(two.firstFaces.begin(), two.firstFaces.end(), [](int f) { return f < 0; }));

    struct Case {
        const char* name;
        BodySection section;
        bool ok;
        int edges;
    } cases[] = {
        {"bodies apart: a success without curves", sectionBodies(*block, *box({20, 0, 0}, {30, 5, 5})), true,
         0},
        {"a plane beside the body", planeSectionFaces(*block, {0, 0, 20}, {0, 0, 1}), true, 0},
        {"a zero normal", planeSectionFaces(*block, {0, 0, 5}, {0, 0, 0}), false, 0},
        {"an empty body", sectionBodies(*block, *makeBody(TopoDS_Shape())), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section.ok(), c.ok) << c.section.outcome.message;
        if (c.section.ok()) {
            EXPECT_EQ(c.section.edges->edgeCount(), c.edges);
        }
    }
}

TEST(BodySections, ASplitByManyToolsKeepsWholeFacesAndSharesTheDividedOnes) {
    IdCounter counter;
    const BodyPtr block = test::numbered(box({0, 0, 0}, {10, 10, 10}), counter);
    const int top = faceNear(*block, {5, 5, 10});
    const Id topId = block->faceId(top);
    // Two lines across the top and a sheet cutting the side x = 0 along z = 5.
    const BodyPtr sheet = box({-1, -1, 4.5}, {1, 11, 5.5});
    const BodyPtr tools[] = {segment({3, -1, 10}, {3, 11, 10}), segment({7, -1, 10}, {7, 11, 10}), sheet};
    const OpResult split = splitFacesByTools(*block, tools);
    ASSERT_TRUE(split.ok()) << split.outcome.message;
    EXPECT_TRUE(test::isValid(*split.body));
    // The top in three by the lines; the slab crosses the side x = 0 (then in three) and
    // cuts a notch out of the sides y = 0 and y = 10 at their edge with it (each in two).
    EXPECT_EQ(split.body->faceCount(), 6 + 2 + 2 + 1 + 1);
    int topPieces = 0;
    for (Id id : split.body->faceIds())
        topPieces += id == topId ? 1 : 0;
    EXPECT_EQ(topPieces, 3);
    const int bottom = faceNear(*block, {5, 5, 0});
    EXPECT_EQ(std::count(split.body->faceIds().begin(), split.body->faceIds().end(), block->faceId(bottom)),
              1);
    EXPECT_FALSE(imprintedEdges(split).empty());

    // Tools that miss leave the body as it was; no tools and no faces are refused.
    const BodyPtr far[] = {segment({50, 0, 0}, {60, 0, 0}), box({40, 40, 40}, {41, 41, 41})};
    const OpResult missed = splitFacesByTools(*block, far);
    ASSERT_TRUE(missed.ok()) << missed.outcome.message;
    EXPECT_EQ(missed.body->faceCount(), 6);
    EXPECT_EQ(missed.body->faceIds(), block->faceIds());
    EXPECT_FALSE(splitFacesByTools(*block, {}).ok());
    const BodyPtr wire = segment({0, 0, 0}, {1, 0, 0});
    const BodyPtr one[] = {wire};
    EXPECT_EQ(splitFacesByTools(*wire, one).outcome.code, Code::invalidArgument);
}

TEST(BodySections, AWireProjectedAlongADirectionLandsOnlyOnTheFacesItMeetsFirst) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    const BodyPtr above = segment({5, -5, 20}, {5, 15, 20});
    struct Case {
        const char* name;
        Point3 direction;
        double z;  // where the projected edges lie
    } cases[] = {
        {"down onto the top", {0, 0, -1}, 10},
        {"down, any length", {0, 0, -7}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult along = projectWireAlong(*block, *above, c.direction);
        ASSERT_TRUE(along.ok()) << along.outcome.message;
        ASSERT_EQ(along.body->edgeCount(), 1);
        const Box3 b = boundingBox(*along.body);
        EXPECT_NEAR(b.min.z, c.z, 1e-6);
        EXPECT_NEAR(b.max.z, c.z, 1e-6);
        EXPECT_NEAR(b.max.y - b.min.y, 10, 1e-6);
    }
    // Upwards from above the block the wire meets nothing; a zero direction is refused.
    EXPECT_FALSE(projectWireAlong(*block, *above, {0, 0, 1}).ok());
    EXPECT_EQ(projectWireAlong(*block, *above, {0, 0, 0}).outcome.code, Code::invalidArgument);
    EXPECT_FALSE(projectWireAlong(*block, *segment({50, 0, 20}, {60, 0, 20}), {0, 0, -1}).ok());
}

TEST(BodySections, AWireProjectedOntoOneFaceAlongItsNormals) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    const int top = faceNear(*block, {5, 5, 10});
    const OpResult onTop = projectWireOnFace(*block, top, *segment({2, 2, 15}, {8, 8, 15}));
    ASSERT_TRUE(onTop.ok()) << onTop.outcome.message;
    ASSERT_GE(onTop.body->edgeCount(), 1);
    const Box3 b = boundingBox(*onTop.body);
    EXPECT_NEAR(b.min.z, 10, 1e-6);
    EXPECT_NEAR(b.max.z, 10, 1e-6);
    EXPECT_NEAR(b.min.x, 2, 1e-4);
    EXPECT_NEAR(b.max.x, 8, 1e-4);
    EXPECT_EQ(projectWireOnFace(*block, 6, *segment({0, 0, 0}, {1, 1, 1})).outcome.code,
              Code::invalidArgument);
    EXPECT_FALSE(projectWireOnFace(*block, top, *segment({50, 50, 15}, {60, 60, 15})).ok());
}

TEST(BodySections, PointsOnTheBodyAndOneSheetPerFace) {
    const BodyPtr block = box({0, 0, 0}, {10, 10, 10});
    struct Case {
        const char* name;
        std::vector<Point3> points;
        bool on;
    } cases[] = {
        {"inside the top and on its edge", {{5, 5, 10}, {0, 5, 10}, {10, 10, 10}}, true},
        {"within the tolerance above the top", {{5, 5, 10.0005}}, true},
        {"just beyond the tolerance", {{5, 5, 10.002}}, false},
        {"on the top's plane beyond the face", {{5, 5, 10}, {15, 5, 10}}, false},
        {"inside the block", {{5, 5, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pointsOnBody(*block, c.points, 0.001), c.on);
    }
    EXPECT_FALSE(pointsOnBody(*segment({0, 0, 0}, {1, 0, 0}), std::vector<Point3>{{0, 0, 0}}, 0.001));

    // All the sets at once give each set's own answer; an empty set is not on the body.
    std::vector<std::vector<Point3>> sets;
    std::vector<bool> expected;
    for (const Case& c : cases) {
        sets.push_back(c.points);
        expected.push_back(c.on);
    }
    sets.emplace_back();
    expected.push_back(false);
    EXPECT_EQ(pointSetsOnBody(*block, sets, 0.001), expected);
    EXPECT_EQ(pointSetsOnBody(*segment({0, 0, 0}, {1, 0, 0}), sets, 0.001),
              std::vector<bool>(sets.size(), false));

    const FaceSheets sheets = faceSheets(*block);
    ASSERT_TRUE(sheets.ok());
    ASSERT_EQ(sheets.sheets.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        const BodyPtr& sheet = sheets.sheets[static_cast<size_t>(f)];
        EXPECT_EQ(sheet->faceCount(), 1);
        EXPECT_EQ(sheet->edgeCount(), 4);
        EXPECT_TRUE(test::isValid(*sheet));
        const Point3 a = test::faceCentre(*sheet, 0), b = test::faceCentre(*block, f);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
        // The geometry is copied: the sheet shares no face with the block.
        EXPECT_FALSE(faceAt(*sheet, 0).IsSame(faceAt(*block, f)));
    }
    EXPECT_FALSE(faceSheets(*segment({0, 0, 0}, {1, 0, 0})).ok());
}

}  // namespace
}  // namespace tvk
