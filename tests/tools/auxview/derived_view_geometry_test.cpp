// The geometry of the derived-view tools without a running program: the detail circle's
// XOR feedback (one circle for the first movement, none for the same radius, the old one
// erased before a new one, a pointer off the view plane counted by its projection) and
// the auxiliary view's placement direction from the fold line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"
#include "modeling/tools/auxview/auxview_detail_tool.h"

namespace torvex::test {
namespace {

// Counts the lines drawn and remembers whether each circle was drawn in XOR.
class DrawSpy : public EntServices {
  public:
    bool HasDrawWindow() const override { return true; }
    void win2d_SetPenStyle(int style, int, int) override { styles.push_back(style); }
    void win2d_DrawLine(int, int, int, int) override { ++lines; }
    int lines = 0;
    std::vector<int> styles;
};

class DetailFeedback : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sheet seen from above, 2 pixels a unit.
        window_.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        ViewData& d = window_.Data();
        d.viewMin = Pt3D(0, 0, -1000);
        d.viewMax = Pt3D(200, 100, 1000);
        window_.SetScreenExtents(0, 0, 400, 200);
        d.xScale = d.yScale = 2;
        savedWindow_ = gWindowView;
        savedCurrent_ = gCurView;
        view_SetViews(&window_, &window_);
        ent_SetServices(&spy_);
        record_.SetPts(0, 50, 50, 0);
        ASSERT_TRUE(record_.AppendPoint());
        // A redraw at the centre itself forgets any circle of an earlier test.
        auxview_DetailFeedback(&record_, Pt3D(50, 50, 0), INPUT_PHASE_REDRAW);
    }
    void TearDown() override {
        ent_SetServices(nullptr);
        view_SetViews(savedWindow_, savedCurrent_);
    }
    int LinesFor(const Pt3D& pointer) {
        const int before = spy_.lines;
        EXPECT_EQ(auxview_DetailFeedback(&record_, pointer, INPUT_PHASE_HOVER), 1);
        return spy_.lines - before;
    }

    ViewClass window_;
    ViewClass* savedWindow_ = nullptr;
    ViewClass* savedCurrent_ = nullptr;
    DrawSpy spy_;
    InputEvent record_{2, 2};
};

TEST_F(DetailFeedback, OneCircleFirstNoneForTheSameRadiusThenEraseAndDraw) {
    constexpr int kCircle = 50;
    EXPECT_EQ(LinesFor(Pt3D(60, 50, 0)), kCircle) << "the first movement draws one circle and erases none";
    EXPECT_EQ(spy_.styles.front(), 2) << "drawn in XOR";
    EXPECT_EQ(spy_.styles.back(), 1) << "the plain pen afterwards";
    EXPECT_EQ(LinesFor(Pt3D(50, 60, 0)), 0) << "the same radius elsewhere on the circle";
    EXPECT_EQ(LinesFor(Pt3D(60, 50, 30)), 0) << "off the view plane: the radius of its projection";
    EXPECT_EQ(LinesFor(Pt3D(70, 50, 0)), 2 * kCircle) << "the old circle erased, the new one drawn";
    EXPECT_EQ(LinesFor(Pt3D(50, 50, 0)), 0) << "the centre itself makes no circle";
}

TEST_F(DetailFeedback, WithoutARecordItSaysSoAndWithoutAPointItWaits) {
    EXPECT_EQ(auxview_DetailFeedback(nullptr, Pt3D(1, 2, 0), INPUT_PHASE_HOVER), 0);
    InputEvent empty(2, 2);
    EXPECT_EQ(auxview_DetailFeedback(&empty, Pt3D(1, 2, 0), INPUT_PHASE_HOVER), 1);
    EXPECT_EQ(spy_.lines, 0);
}

// A front parent (looking along +y, z up): its screen x is world x and its screen y world z.
TEST(FoldDirection, AxisParallelFoldsSnapAndOthersGoAcrossTheLine) {
    AuxViewClass parent;
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    parent.SetCamera(std::move(camera));
    struct Case {
        Pt3D a, b;
        Pt3D expected;  // (0, 0, 0): across the line, not snapped
    } cases[] = {
        {Pt3D(-2, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 0)},     // along x: moves only up and down
        {Pt3D(2, 0, 0), Pt3D(-2, 0, 0), Pt3D(1, 0, 0)},     // either way round
        {Pt3D(0, 0, -1), Pt3D(0, 0, 3), Pt3D(0, 1, 0)},     // along the parent's y: only sideways
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0.005), Pt3D(1, 0, 0)},  // within 0.9999 of x
        {Pt3D(0, 0, 0), Pt3D(1, 0, 1), Pt3D(0, 0, 0)},      // 45 degrees
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0.2), Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const Pt3D fold[2] = {c.a, c.b};
        const Pt3D r = auxview_FoldDirection(parent, fold);
        if (c.expected.x != 0 || c.expected.y != 0) {
            EXPECT_EQ(r.x, c.expected.x) << c.b.x << " " << c.b.z;
            EXPECT_EQ(r.y, c.expected.y) << c.b.x << " " << c.b.z;
            continue;
        }
        // In the parent's view plane, square to the fold line's image (x, z).
        const double lx = c.b.x - c.a.x, ly = c.b.z - c.a.z;
        EXPECT_NEAR(std::hypot(r.x, r.y), 1.0, 1e-9);
        EXPECT_NEAR(r.x * lx + r.y * ly, 0.0, 1e-9) << c.b.x << " " << c.b.z;
        EXPECT_NEAR(r.z, 0.0, 1e-9);
    }
}

}  // namespace
}  // namespace torvex::test
