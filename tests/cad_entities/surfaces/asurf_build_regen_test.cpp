// Kernel surfaces made by moving curves or faces, rebuilt through their kinds' slots as
// the surface's regeneration gathers their parents: revolved, tube, swept profile,
// extruded and offset surfaces against closed forms; every body a valid single-sided
// sheet whose ids stay over a rebuild; a profile crossing its axis refused with one
// message and the old body kept.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/acisgei_check.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisstitch.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_build_regen.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/query.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

struct Boxes : MessagePort {
    Boxes() : previous(&message_Port()) { message_SetPort(this); }
    ~Boxes() override { message_SetPort(previous); }
    int MessageBox(int, const std::string& text, const std::string& title) override {
        shown.push_back(title + ": " + text);
        return 1;
    }
    MessagePort* previous;
    std::vector<std::string> shown;
};

std::unique_ptr<LineClass> Polyline(std::vector<Pt3D> points) {
    auto line = std::make_unique<LineClass>();
    line->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return line;
}

double AreaOf(const ASurfClass& s) {
    double a = 0;
    if (!s.body.body || !tvk::area(*s.body.body, a))
        return -1;
    return a;
}

bool SingleSidedSheet(const ASurfClass& s) {
    const tvk::BodyPtr& b = s.body.body;
    if (!b || b->kind() != tvk::BodyKind::sheet || GEI_IsEntityValid(s.body) != 1)
        return false;
    if (b->attributes().faces.size() != static_cast<size_t>(b->faceCount()))
        return false;
    for (const auto& a : b->attributes().faces)
        if ((a.flags & GEI_FACE_SINGLE_SIDED) == 0)
            return false;
    return true;
}

class BuiltSurfaces : public ::testing::Test {
  protected:
    void TearDown() override {
        for (auto& s : surfaces_)
            link_RemoveAll(s.get(), 0, 0);
    }
    ASurfClass& Surface(uint8_t kind) {
        surfaces_.push_back(std::make_unique<ASurfClass>());
        surfaces_.back()->SetSubType(kind);
        return *surfaces_.back();
    }
    std::vector<std::unique_ptr<ASurfClass>> surfaces_;
};

TEST_F(BuiltSurfaces, EachKindRebuildsFromItsParents) {
    // A line from (1, 0, 0) to (2, 0, 2), a path along z of length 8, a square profile.
    auto slant = Polyline({{1, 0, 0}, {2, 0, 2}});
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    auto square = Polyline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}});

    ASurfClass& revolved = Surface(ASURF_REVOLVED);
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
    revolved.AssignPts(axis, 2);
    revolved.fields.Param[0] = 360;
    link_Add(slant.get(), &revolved, LINK_SOR_SURF, 0, 1);

    ASurfClass& tube = Surface(ASURF_TUBE);
    tube.fields.Param[0] = 1.5;
    link_Add(path.get(), &tube, LINK_TUBE_SURF, 0, 1);

    ASurfClass& extruded = Surface(ASURF_EXTRUDED);
    extruded.fields.FirstAxis = {0, 0, 2};
    extruded.fields.Param[0] = 4;
    link_Add(slant.get(), &extruded, LINK_SWEEP_SURF, 0, 1);

    ASurfClass& swept = Surface(ASURF_SWEPT_PROFILE);
    link_Add(square.get(), &swept, LINK_SWEEP_SURF, 0, 1);
    link_Add(path.get(), &swept, LINK_SWEEP_SURF, 0, 2);

    struct Case {
        const char* name;
        ASurfClass* surface;
        double area;
    } cases[] = {
        {"revolved", &revolved, kPi * (1 + 2) * std::sqrt(5.0)},
        {"tube", &tube, 2 * kPi * 1.5 * 8},
        {"extruded", &extruded, 1.0 * 4},  // the wall is 1 wide across the sweep
        {"swept profile", &swept, 8 * 8},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.surface->Update(), 1) << c.name;
        EXPECT_NEAR(AreaOf(*c.surface), c.area, 1e-6 * c.area) << c.name;
        EXPECT_TRUE(SingleSidedSheet(*c.surface)) << c.name;
        // Rebuilt, the faces keep their ids.
        const std::vector<tvk::Id> ids = c.surface->body.body->faceIds();
        ASSERT_EQ(c.surface->Update(), 1) << c.name;
        EXPECT_EQ(c.surface->body.body->faceIds(), ids) << c.name;
    }

    // The offset of the tube: its radius 1.5 moved by 0.5 one way or the other.
    ASurfClass& offset = Surface(ASURF_OFFSET);
    offset.fields.Param[0] = 0.5;
    link_Add(&tube, &offset, LINK_SURFACE_OFFSET, 0, 1);
    ASSERT_EQ(offset.Update(), 1);
    const double a = AreaOf(offset);
    EXPECT_TRUE(std::abs(a - 2 * kPi * 2 * 8) < 1e-5 || std::abs(a - 2 * kPi * 1 * 8) < 1e-5) << a;
    EXPECT_TRUE(SingleSidedSheet(offset));
    offset.fields.Param[0] = 0;
    ASSERT_EQ(offset.Update(), 1);
    EXPECT_NEAR(AreaOf(offset), 2 * kPi * 1.5 * 8, 1e-6) << "an offset of 0 copies";
}

TEST_F(BuiltSurfaces, BadInputKeepsTheOldBody) {
    Boxes boxes;
    // A line crossing the z axis in its middle.
    auto crossing = Polyline({{-1, 0, 0}, {1, 0, 2}});
    auto apart = Polyline({{1, 0, 0}, {2, 0, 2}});
    ASurfClass& revolved = Surface(ASURF_REVOLVED);
    const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
    revolved.AssignPts(axis, 2);
    revolved.fields.Param[0] = 360;
    link_Add(apart.get(), &revolved, LINK_SOR_SURF, 0, 1);
    ASSERT_EQ(revolved.Update(), 1);
    const tvk::BodyPtr before = revolved.body.body;
    link_RemoveAll(&revolved, 0, 0);
    link_Add(crossing.get(), &revolved, LINK_SOR_SURF, 0, 1);
    EXPECT_EQ(revolved.Update(), 0);
    EXPECT_EQ(revolved.body.body, before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("crosses the axis"), std::string::npos) << boxes.shown[0];

    // A tube of radius 0, and a tube without a path.
    auto path = Polyline({{0, 0, 0}, {0, 0, 8}});
    ASurfClass& tube = Surface(ASURF_TUBE);
    link_Add(path.get(), &tube, LINK_TUBE_SURF, 0, 1);
    EXPECT_EQ(tube.Update(), 0);
    EXPECT_FALSE(tube.body.body);
    ASurfClass& lonely = Surface(ASURF_TUBE);
    lonely.fields.Param[0] = 1;
    EXPECT_EQ(lonely.Update(), 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "missing parents and sizes are silent";
}

}  // namespace
}  // namespace torvex::test
