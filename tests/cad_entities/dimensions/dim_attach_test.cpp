// Attachment codes on lines, arcs, circles, ellipses, points and entities
// that are no curves: which code a picked point gets, and which point a code
// gives back.
#include "modeling/cad_entities/dimensions/dim_attach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "tests/cad_entities/curves/analytic_kernel.h"

namespace torvex::test {
namespace {

using DimAttach = AnalyticKernelFixture;

// Checks attachment codes in both directions: dim_FindAttachmentCode turns an entity and a picked
// point into a code, and dim_AttachmentPoint turns an entity and a code back into a point. Both
// tests build small curves with easily known coordinates and run a table of rows over them, so
// that a failure names its row. Arcs and circles come from a helper that updates them before use.
// The two directions are not exact inverses: a pick that finds nothing reads back as the line's
// start.
std::unique_ptr<CircleClass> Arc(std::initializer_list<Pt3D> pts, uint8_t subType) {
    auto c = std::make_unique<CircleClass>();
    c->SetSubType(subType);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    c->SetNormalAndFrame(Pt3D(0, 0, 1));
    // An EXPECT, because a gtest ASSERT returns without a value and does not compile in a function
    // that returns a pointer.
    EXPECT_EQ(c->Update(), 1);
    return c;
}

TEST_F(DimAttach, CodeOfAPickedPoint) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    // Centre (0,0,0), from (1,0,0) counter-clockwise to (0,1,0).
    auto arc = Arc({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 6);
    EllipseClass fullEllipse(Pt3D(5, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 0.0, 360.0, 2);
    // Half a turn from (7,5,0) puts the end at (3,5,0), the point picked in the table.
    EllipseClass halfEllipse(Pt3D(5, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 0.0, 180.0, 2);
    EntData plain;
    const Pt3D corner(1, 2, 3);
    plain.AssignPts(&corner, 1);
    const double s = std::sqrt(0.5);
    // Named codes win over def point indexes: (0,0,0) is def point 0 of both the line and the arc,
    // yet the rows want START and CENTER.
    const struct {
        const char* what;
        EntData* entity;
        Pt3D point;
        // An index is expected only for a def point close to the pick: 0.0004 away counts, 0.0007
        // does not. The pick (0.0002, 0.0002, 0) lies about 0.00028 from the line's start, so it
        // gets index 0 although it misses START.
        int32_t code;
    } cases[] = {
        {"line start", &line, {0, 0, 0}, DIM_ATTACH_START},
        {"line middle", &line, {5, 0, 0}, DIM_ATTACH_MIDDLE},
        {"line end", &line, {10, 0, 0}, DIM_ATTACH_END},
        {"along a line", &line, {3, 0, 0}, DIM_ATTACH_NONE},
        {"off a line's end clamps to the start", &line, {-0.0003, 0, 0}, DIM_ATTACH_START},
        {"near the start but not at it: its def point", &line, {0.0002, 0.0002, 0}, 0},
        {"arc centre before its def point", arc.get(), {0, 0, 0}, DIM_ATTACH_CENTER},
        {"arc start", arc.get(), {1, 0, 0}, DIM_ATTACH_START},
        {"arc end", arc.get(), {0, 1, 0}, DIM_ATTACH_END},
        {"an arc's middle is no middle", arc.get(), {s, s, 0}, DIM_ATTACH_NONE},
        {"ellipse centre", &fullEllipse, {5, 5, 0}, DIM_ATTACH_CENTER},
        {"a full ellipse has no start", &fullEllipse, {7, 5, 0}, DIM_ATTACH_NONE},
        {"partial ellipse end", &halfEllipse, {3, 5, 0}, DIM_ATTACH_END},
        {"a def point of another entity", &plain, {1, 2, 3.0004}, 0},
        {"0.0007 from it is too far", &plain, {1, 2, 3.0007}, DIM_ATTACH_NONE},
        {"no entity", nullptr, {0, 0, 0}, DIM_ATTACH_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dim_FindAttachmentCode(c.entity, c.point), c.code) << c.what;
    }
}

TEST_F(DimAttach, PointOfACode) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    auto circle = Arc({{2, 2, 0}, {3, 2, 0}}, 2);  // full circle about (2,2) through (3,2)
    EllipseClass ellipse(Pt3D(5, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 0.0, 360.0, 2);
    const Pt3D where(4, 4, 4);
    PointClass point(&where);
    EntData plain;
    const Pt3D corner(1, 2, 3);
    plain.AssignPts(&corner, 1);
    const struct {
        const char* what;
        EntData* entity;
        // A code the entity cannot answer gives the origin: START on the plain entity yields
        // (0,0,0), not its def point (1,2,3).
        int32_t code;
        Pt3D expected;
    } cases[] = {
        {"a def point", &line, 1, {10, 0, 0}},
        {"the start", &line, DIM_ATTACH_START, {0, 0, 0}},
        {"nothing found reads as the start", &line, DIM_ATTACH_NONE, {0, 0, 0}},
        {"the middle", &line, DIM_ATTACH_MIDDLE, {5, 0, 0}},
        {"the end", &line, DIM_ATTACH_END, {10, 0, 0}},
        {"a line has no centre", &line, DIM_ATTACH_CENTER, {0, 0, 0}},
        {"a def point past the last", &line, 7, {0, 0, 0}},
        {"an unknown negative code", &line, -5, {0, 0, 0}},
        {"a circle's middle", circle.get(), DIM_ATTACH_MIDDLE, {1, 2, 0}},
        {"a circle's centre", circle.get(), DIM_ATTACH_CENTER, {2, 2, 0}},
        {"an ellipse's centre", &ellipse, DIM_ATTACH_CENTER, {5, 5, 0}},
        {"a point's start", &point, DIM_ATTACH_START, {4, 4, 4}},
        {"another entity's def point", &plain, 0, {1, 2, 3}},
        {"no curve, no start", &plain, DIM_ATTACH_START, {0, 0, 0}},
        {"no entity", nullptr, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Starts away from all the expected points, so a row that wants the origin fails if the
        // call leaves the output as it was.
        Pt3D out(9, 9, 9);
        EXPECT_EQ(dim_AttachmentPoint(&out, c.entity, c.code), &out);
        // The sum of the three absolute differences bounds each coordinate's error with one check.
        EXPECT_NEAR(std::fabs(out.x - c.expected.x) + std::fabs(out.y - c.expected.y) +
                        std::fabs(out.z - c.expected.z),
                    0.0, 1e-9)
            << c.what;
    }
    EXPECT_EQ(dim_AttachmentPoint(nullptr, &line, 0), nullptr);
}

}  // namespace
}  // namespace torvex::test
