// Balloons and leader notes against a recording draw port: where the box
// stands for each leader (with and without a landing, to the left, and a
// leader horizontal but for rounding), the outline of each kind (point
// counts, dividers, connectors), where the texts go, the display lines,
// the drag that moves only the elbow, and a balloon sliding with its curve.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/balloon.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"

namespace torvex::test {
namespace {

class RecordingPort : public DimDrawPort {
  public:
    std::vector<std::vector<Pt3D>> polylines;
    int arrowheads = 0;
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { polylines.emplace_back(p, p + n); }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {
        ++arrowheads;
    }
};

void ExpectPt(const Pt3D& got, const Pt3D& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

class BalloonTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }
    static std::unique_ptr<BalloonDim> Make(uint8_t kind, const Pt3D& tip, const Pt3D& elbow, double size,
                                            double landing) {
        auto b = std::make_unique<BalloonDim>(DefaultDimStyle, kind);
        b->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        b->Style.FontIndex = DIM_STROKE_FONT;
        b->Style.FontHeight = 0.25;
        b->Style.AutoText = 0;
        b->SetSize(size);
        b->Style.ArrowLeader = landing;
        const Pt3D pts[2] = {tip, elbow};
        b->AssignPts(pts, 2);
        b->SetPiece(0, "12");
        if (kind == 'Z' || kind == '[')
            b->SetPiece(1, "3");
        return b;
    }
    RecordingPort port_;
};

TEST_F(BalloonTest, TheBoxStandsWhereTheLeaderPutsIt) {
    struct Case {
        const char* name;
        uint8_t kind;
        Pt3D tip, elbow;
        double landing;
        Pt3D upperLeft, lowerRight, landingEnd;
    };
    const double r = 0.5 / std::sqrt(2.0);
    const Case cases[] = {
        // The circle continues a 45 degree leader: its centre at D/2 beyond the elbow.
        {"circle on a rising leader",
         'T',
         {0, 0, 0},
         {1, 1, 0},
         0,
         {1 + r - 0.5, 1 + r + 0.5, 0},
         {1 + r + 0.5, 1 + r - 0.5, 0},
         {1, 1, 0}},
        {"square stands on the elbow", 'U', {0, 0, 0}, {2, 1, 0}, 0, {1.5, 2, 0}, {2.5, 1, 0}, {2, 1, 0}},
        {"square beside a landing",
         'U',
         {0, 0, 0},
         {2, 1, 0},
         0.5,
         {2.5, 1.5, 0},
         {3.5, 0.5, 0},
         {2.5, 1, 0}},
        {"square left of a leftward leader",
         'U',
         {3, 0, 0},
         {1, 1, 0},
         0.5,
         {-0.5, 1.5, 0},
         {0.5, 0.5, 0},
         {0.5, 1, 0}},
        {"square below a falling leader", 'U', {0, 2, 0}, {2, 1, 0}, 0, {1.5, 1, 0}, {2.5, 0, 0}, {2, 1, 0}},
        // Horizontal within rounding: beside the elbow, as an exact one.
        {"square on a nearly horizontal leader",
         'U',
         {0, 0, 0},
         {2, 1e-12, 0},
         0,
         {2, 0.5, 0},
         {3, -0.5, 0},
         {2, 1e-12, 0}},
        {"square on a horizontal leader", 'U', {0, 0, 0}, {2, 0, 0}, 0, {2, 0.5, 0}, {3, -0.5, 0}, {2, 0, 0}},
        {"square on a nearly leftward leader",
         'U',
         {2, 0, 0},
         {0, -1e-12, 0},
         0,
         {-1, 0.5, 0},
         {0, -0.5, 0},
         {0, -1e-12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Make(c.kind, c.tip, c.elbow, 1.0, c.landing);
        double s = 0;
        Pt3D ul, lr, end;
        ASSERT_TRUE(balloon_ComputeBox(*b, &s, &ul, &lr, &end));
        ExpectPt(ul, c.upperLeft, "upper left");
        ExpectPt(lr, c.lowerRight, "lower right");
        ExpectPt(end, c.landingEnd, "landing end");
    }
    // The circle touches the elbow: its radius is the centre's distance from it.
    auto b = Make('T', {0, 0, 0}, {1, 1, 0}, 1.0, 0);
    ASSERT_EQ(b->Update(), 1);
    std::vector<Pt3D> points;
    std::vector<int> sizes;
    balloon_OutlineRuns(*b, &points, &sizes);
    ASSERT_EQ(sizes, std::vector<int>{BALLOON_CIRCLE_POINTS});
    // The display points are kept in single precision.
    const Pt3D centre(1 + r, 1 + r, 0);
    for (const Pt3D& p : points)
        EXPECT_NEAR((p - centre).Length(), 0.5, 1e-6);
}

TEST_F(BalloonTest, EachKindDrawsItsOutline) {
    struct Case {
        uint8_t kind;
        double landing;
        std::vector<int> runSizes;  // after the leader and the landing
    };
    const Case cases[] = {
        {'T', 0, {32}},     {'U', 0, {5}},
        {'V', 0, {4}},       // no connector without a landing
        {'V', 0.5, {4, 2}},  // the connector to the slanted side
        {'W', 0, {4, 2}},    // always a connector
        {'X', 0, {9}},      {'Y', 0, {2, 2, 20, 20}},
        {'Z', 0, {32, 2}},  // the divider of its own
        {'Z', 0.5, {32}},   // the landing runs through instead
        {'[', 0, {5, 2}},   {'[', 0.5, {5}},
        {'g', 0.5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " landing " + std::to_string(c.landing));
        auto b = Make(c.kind, {0, 0, 0}, {2, 1, 0}, 1.0, c.landing);
        ASSERT_EQ(b->Update(), 1);
        port_.polylines.clear();
        port_.arrowheads = 0;
        balloon_Draw(*b, 1);
        EXPECT_EQ(port_.arrowheads, 1);
        ASSERT_EQ(port_.polylines.size(), c.runSizes.size() + 2);
        for (std::size_t i = 0; i < c.runSizes.size(); ++i)
            EXPECT_EQ(port_.polylines[i + 2].size(), static_cast<std::size_t>(c.runSizes[i])) << i;
    }
}

// The slot's half circles bulge outwards, each from the end of one straight side to the other's.
TEST_F(BalloonTest, TheSlotsHalfCirclesBulgeOutwards) {
    auto b = Make('Y', {0, 0, 0}, {2, 0, 0}, 1.0, 0.5);
    ASSERT_EQ(b->Update(), 1);
    std::vector<Pt3D> points;
    std::vector<int> sizes;
    balloon_OutlineRuns(*b, &points, &sizes);
    ASSERT_EQ(sizes, (std::vector<int>{2, 2, 20, 20}));
    const Pt3D F0 = points[0], F1 = points[1], G0 = points[2], G1 = points[3];
    const Pt3D* left = &points[4];
    const Pt3D* right = &points[24];
    ExpectPt(left[0], G0, "left arc from the bottom side");
    ExpectPt(left[19], F0, "to the top side");
    EXPECT_LT(left[10].x, F0.x - 0.1);
    ExpectPt(right[0], F1, "right arc from the top side");
    ExpectPt(right[19], G1, "to the bottom side");
    EXPECT_GT(right[10].x, F1.x + 0.1);
}

TEST_F(BalloonTest, ASplitBalloonsLandingRunsThroughIt) {
    auto b = Make('Z', {0, 0, 0}, {2, 1, 0}, 1.0, 0.5);
    ASSERT_EQ(b->Update(), 1);
    ASSERT_EQ(b->NumDPoints(), 5);
    // Landing end (2.5, 1) moved on by the balloon size.
    ExpectPt(dim_DefPoint(*b, 2), {3.5, 1, 0}, "landing line end");
    auto none = Make('Z', {0, 0, 0}, {2, 1, 0}, 1.0, 0);
    ASSERT_EQ(none->Update(), 1);
    ExpectPt(dim_DefPoint(*none, 2), {2, 1, 0}, "no landing line");
}

TEST_F(BalloonTest, TextsArePlacedInTheBox) {
    // The leader note: a twentieth of its width past the landing end, centred on the landing.
    auto note = Make('g', {0, 0, 0}, {2, 1, 0}, 1.0, 0.5);
    ASSERT_EQ(note->Update(), 1);
    const TextClass* text = note->GetPiece(0);
    ASSERT_NE(text, nullptr);
    const double w = text->GetTextWidth(), h = text->GetFontScale(true);
    ASSERT_GT(w, 0);
    ExpectPt(text->RefPts(0), {2.5 + 0.05 * w, 1 - 0.46 * h, 0}, "note to the right");
    auto left = Make('g', {4, 0, 0}, {2, 1, 0}, 1.0, 0.5);
    ASSERT_EQ(left->Update(), 1);
    ExpectPt(left->GetPiece(0)->RefPts(0), {1.5 - 1.05 * w, 1 - 0.46 * h, 0}, "note to the left");
    // A circle's text is centred on the box centre.
    auto circle = Make('T', {0, 0, 0}, {2, 0, 0}, 1.0, 0);
    ASSERT_EQ(circle->Update(), 1);
    ExpectPt(circle->GetPiece(0)->RefPts(0), {2.5 - w / 2, -h / 2, 0}, "circle text");
    // The split kinds: one text above the middle, one below.
    auto split = Make('[', {0, 0, 0}, {2, 0, 0}, 1.0, 0);
    ASSERT_EQ(split->Update(), 1);
    EXPECT_NEAR(split->GetPiece(0)->RefPts(0).y, 0.1 * h, 1e-9);
    EXPECT_NEAR(split->GetPiece(1)->RefPts(0).y, -0.9 * split->GetPiece(1)->GetFontScale(true), 1e-9);
}

TEST_F(BalloonTest, DisplayLinesGiveWhatIsDrawn) {
    struct Case {
        uint8_t kind;
        double landing;
        std::size_t curves;  // leader, landing, outline pieces (texts apart)
    };
    const Case cases[] = {{'T', 0, 3}, {'Z', 0, 4}, {'U', 0, 6}, {'[', 0, 7},  {'[', 0.5, 6},
                          {'X', 0, 3}, {'Y', 0, 6}, {'W', 0, 4}, {'g', 0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)));
        auto b = Make(c.kind, {0, 0, 0}, {2, 1, 0}, 1.0, c.landing);
        ASSERT_EQ(b->Update(), 1);
        std::vector<std::unique_ptr<EntData>> lines;
        balloon_GetDisplayLines(*b, &lines);
        EXPECT_EQ(lines.size(), c.curves);
        ASSERT_FALSE(lines.empty());
        const auto* leader = dynamic_cast<LineClass*>(lines[0].get());
        ASSERT_NE(leader, nullptr);
        EXPECT_TRUE(leader->Pen().GetArrowStartShow());
        if (c.kind == 'T' || c.kind == 'Z') {
            EXPECT_NE(dynamic_cast<CircleClass*>(lines[2].get()), nullptr);
        }
    }
}

TEST_F(BalloonTest, MovingUnmarkedPointsMovesTheElbowOnly) {
    auto b = Make('T', {0, 0, 0}, {2, 1, 0}, 1.0, 0);
    ASSERT_EQ(b->Update(), 1);
    Matrix3D move;
    move.m[3][0] = 1;
    move.m[3][1] = 2;
    b->Transform(1, move);
    ExpectPt(b->RefPts(0), {0, 0, 0}, "tip stays");
    ExpectPt(b->RefPts(1), {3, 3, 0}, "elbow moved");
    const int32_t both[2] = {0, 1};
    b->SetPointMarks(2, both, 0);
    b->Transform(1, move);
    ExpectPt(b->RefPts(0), {1, 2, 0}, "tip moved with the whole balloon");
    ExpectPt(b->RefPts(1), {4, 5, 0}, "elbow moved with the whole balloon");
}

TEST_F(BalloonTest, ABalloonOnACurveSlidesWithIt) {
    const Pt3D a(0, 0, 0), e(10, 0, 0);
    LineClass line(&a, &e);
    auto b = Make('T', {2, 0, 0}, {3, 2, 0}, 1.0, 0);
    link_Add(&line, b.get(), LINK_DIMENSION, 0, 0);
    ASSERT_EQ(b->Update(), 1);
    ExpectPt(b->RefPts(0), {2, 0, 0}, "on the line");
    line.SetPts(0, 0, 1, 0);
    line.SetPts(1, 10, 1, 0);
    ASSERT_EQ(b->Update(), 1);
    ExpectPt(b->RefPts(0), {2, 1, 0}, "tip follows");
    ExpectPt(b->RefPts(1), {3, 3, 0}, "the leader keeps its shape");
    link_Unlink(&line, b.get());
}

}  // namespace
}  // namespace torvex::test
