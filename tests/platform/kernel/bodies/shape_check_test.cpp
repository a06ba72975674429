// Wires that pass within a tolerance of themselves: straight and bent wires, closed
// loops (their last piece meets the first), crossings and touchings of polylines, and
// one smooth edge that loops over itself.
#include "platform/kernel/bodies/shape_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/geom_fit.h"

namespace tvk {
namespace {

BodyPtr polyline(std::vector<Point3> points, bool closed = false) {
    return geom::makePolylineWire(points, closed).body;
}

TEST(WireSelfIntersection, OnlyWiresThatComeBackOnThemselvesCross) {
    // A loop: from the origin round a drop and back across its own start.
    const std::vector<Point3> drop{{0, 0, 0}, {4, 2, 0}, {5, 4, 0}, {4, 5, 0},
                                   {3, 4, 0}, {4, 1, 0}, {6, -1, 0}};
    struct Case {
        const char* name;
        BodyPtr wire;
        bool crosses;
    };
    const Case cases[] = {
        {"a segment", geom::makeSegment({0, 0, 0}, {5, 0, 0}).body, false},
        {"an L", polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), false},
        {"a closed square", polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true), false},
        {"a bow tie", polyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), true},
        {"an end on the first piece", polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 0, 0}}),
         true},
        {"a near miss above the first piece",
         polyline({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 0, 0.01}}), false},
        {"a smooth edge that loops", geom::interpolateCubic(drop, nullptr, nullptr, 1e-9).body, true},
        {"a smooth arch",
         geom::interpolateCubic(std::vector<Point3>{{0, 0, 0}, {2, 3, 0}, {5, 4, 0}, {8, 0, 0}}, nullptr,
                                nullptr, 1e-9)
             .body,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.wire);
        bool crosses = !c.crosses;
        ASSERT_TRUE(wireSelfIntersects(*c.wire, 1e-6, crosses).ok());
        EXPECT_EQ(crosses, c.crosses);
    }
    bool crosses = true;
    EXPECT_EQ(wireSelfIntersects(*geom::makePointBody({0, 0, 0}).body, 1e-6, crosses).code,
              Code::invalidArgument);
    EXPECT_FALSE(crosses);
}

}  // namespace
}  // namespace tvk
