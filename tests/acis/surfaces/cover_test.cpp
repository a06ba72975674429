// Planar covers and the relation of planar regions on real curves: four lines make
// one face and the result 4; a cover without area is tried again with the first curve
// last and then leaves the curves selected with string 5269; the relation table of
// two regions, read without changing either body.
#include "modeling/acis/surfaces/cover.h"

#include <memory>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/face_services.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/faceting.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

// The four sides of the square from (x, y) of side s in z = 0, each its own line.
std::vector<std::unique_ptr<LineClass>> Sides(double x, double y, double s) {
    const Pt3D c[4] = {{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}};
    std::vector<std::unique_ptr<LineClass>> sides;
    for (int i = 0; i < 4; ++i)
        sides.push_back(Polyline({c[i], c[(i + 1) % 4]}));
    return sides;
}

void FillList(kelList* list, const std::vector<std::unique_ptr<LineClass>>& curves) {
    for (const auto& c : curves)
        list->Add(c.get());
}

class Covers : public FeatureBuilderTest {};

TEST_F(Covers, FourLinesMakeOneFace) {
    const auto sides = Sides(0, 0, 2);
    kelList chain;
    FillList(&chain, sides);
    FakeSurfaceEntity region;
    EXPECT_EQ(GEI_CoverCurves(&chain, &region), 4);
    ASSERT_TRUE(BodyOf(&region));
    EXPECT_EQ(BodyOf(&region)->faceCount(), 1);

    FakeSurfaceEntity cover;
    ASSERT_EQ(GEI_CoverCurvesInto(&chain, &cover), 1);
    const tvk::BodyPtr body = BodyOf(&cover);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->faceCount(), 1);
    double area = 0;
    ASSERT_TRUE(tvk::area(*body, area));
    EXPECT_NEAR(area, 4.0, 1e-9);
    ASSERT_EQ(body->attributes().faces.size(), 1u);
    EXPECT_NE(body->attributes().faces[0].flags & GEI_FACE_SINGLE_SIDED, 0u);
    EXPECT_TRUE(services_.boxes.empty());

    // The copy of a body, to another entity.
    FakeSurfaceEntity copy;
    EXPECT_EQ(GEI_AssignBodyCopy(nullptr, nullptr, &cover, &copy), 1);
    EXPECT_EQ(BodyOf(&copy)->faceCount(), 1);
    FakeSurfaceEntity empty;
    EXPECT_EQ(GEI_AssignBodyCopy(nullptr, nullptr, &empty, &copy), 0);
}

TEST_F(Covers, TheUnitedWiresAndTheRetryWithTheFirstCurveLast) {
    const auto sides = Sides(0, 0, 2);
    kelList chain;
    FillList(&chain, sides);
    const tvk::BodyPtr inOrder = GEI_UniteCurveWires(&chain, 0);
    const tvk::BodyPtr rotated = GEI_UniteCurveWires(&chain, 1);
    ASSERT_TRUE(inOrder && rotated);
    ASSERT_EQ(inOrder->edgeCount(), 4);
    ASSERT_EQ(rotated->edgeCount(), 4);
    // The rotated union starts with the second side: from (2, 0).
    std::vector<tvk::Point3> first;
    ASSERT_TRUE(tvk::sampleEdge(*rotated, 0, 2, first));
    EXPECT_NEAR(first.front().x + first.back().x, 4.0, 1e-9);
    kelList none;
    EXPECT_FALSE(GEI_UniteCurveWires(&none, 0));
}

TEST_F(Covers, TwoCoversWithoutAreaLeaveTheCurvesSelectedWithTheMessage) {
    // A triangle 1e-12 high over a base of 1 covers less than 1e-12 of area, whichever
    // side comes first.
    auto a = Polyline({{0, 0, 0}, {1, 0, 0}});
    auto b = Polyline({{1, 0, 0}, {0.5, 1e-12, 0}});
    auto c = Polyline({{0.5, 1e-12, 0}, {0, 0, 0}});
    kelList chain;
    Fill(&chain, {a.get(), b.get(), c.get()});
    FakeSurfaceEntity target;
    GiveBody(&target, tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
    const tvk::BodyPtr before = BodyOf(&target);
    EXPECT_EQ(GEI_CoverCurvesInto(&chain, &target), 0);
    EXPECT_EQ(BodyOf(&target), before);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("enclose no area"), std::string::npos) << services_.boxes[0].text;
    for (LineClass* side : {a.get(), b.get(), c.get()})
        EXPECT_EQ(side->Flags().IsSelected(), 1);

    // Curves that make no wire at all: nothing, and no message.
    services_.boxes.clear();
    kelList empty;
    EXPECT_EQ(GEI_CoverCurvesInto(&empty, &target), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Covers, TheRelationOfTwoRegionsLeavesBothBodies) {
    auto region = [](double x, double y, double s) {
        auto e = std::make_unique<FakeSurfaceEntity>();
        const auto sides = Sides(x, y, s);
        kelList chain;
        FillList(&chain, sides);
        EXPECT_EQ(GEI_CoverCurves(&chain, e.get()), 4);
        return e;
    };
    const auto big = region(0, 0, 10);
    struct Case {
        const char* name;
        double x, y, s;
        int16_t code;
    } cases[] = {
        {"apart", 20, 0, 2, 0},    {"inside", 2, 2, 2, 3},    {"crossing", 8, 8, 4, 1},
        {"touching", 10, 0, 2, 1}, {"around", -1, -1, 12, 2},
    };
    for (const Case& c : cases) {
        const auto other = region(c.x, c.y, c.s);
        const tvk::BodyPtr a = BodyOf(big.get()), b = BodyOf(other.get());
        int16_t code = -9;
        ASSERT_EQ(GEI_RegionRelation(big.get(), other.get(), &code), 1) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(BodyOf(big.get()), a) << c.name << ": the first body was changed";
        EXPECT_EQ(BodyOf(other.get()), b) << c.name << ": the second body was changed";
    }
    FakeSurfaceEntity none;
    int16_t code = 0;
    EXPECT_EQ(GEI_RegionRelation(big.get(), &none, &code), 0);
}

}  // namespace
}  // namespace torvex::test
