// Length dimensions against a recording draw port: the measured length of a
// quarter circle, ends given backwards, equal parameters, a tie to a curve
// point that follows it, the side flag set by a drag across the curve, the
// samples by display mode, text placements (Under, deviations, an unknown
// placement), the line broken under the text in a vertical plane, the frozen
// dimension of a deleted curve, the import constructor off the curve, exports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/lendim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/math/expect_point.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class CountingPort : public DimDrawPort {
  public:
    int segments = 0;
    int arrowheads = 0;
    void PolyLine(const Pt3D*, int n, const LineFont&) override { segments += n - 1; }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {
        ++arrowheads;
    }
};

class LengthDimTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }
    // A length on the curve between two of its points, linked and updated.
    static std::unique_ptr<LengthDimen> Make(EntData* curve, const Pt3D& a, const Pt3D& b) {
        auto d = std::make_unique<LengthDimen>(curve, a, b, Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        d->Style.FontIndex = DIM_STROKE_FONT;
        d->Style.FontHeight = 0.25;
        d->Style.FirstOffset = 1.0;
        d->Style.TextPlacement = 1;
        d->Style.ToleranceMode = 0;
        if (d->NumDefPts() == 2) {
            link_Add(curve, d.get(), LINK_DIM_TEXT, 0, 1);
            EXPECT_EQ(d->Update(), 1);
        }
        return d;
    }
    static CircleClass QuarterCircle() {
        CircleArcRecord arc;
        arc.radius = 2;
        arc.startAngle = 0;
        arc.endAngle = 90;
        return CircleClass(arc);
    }
    CountingPort port_;
};

TEST_F(LengthDimTest, MeasuresAlongTheCurve) {
    CircleClass quarter = QuarterCircle();
    quarter.Update();
    auto d = Make(&quarter, {2, 0, 0}, {0, 2, 0});
    EXPECT_NEAR(d->GetMeasuredValue(), kPi, 1e-6);
    ASSERT_EQ(d->NumDefPts(), 3);
    ExpectPt(d->RefPts(0), {2, 0, 0}, "start", kDimPointTol);
    ExpectPt(d->RefPts(1), {0, 2, 0}, "end", kDimPointTol);
    // Equal parameters: nothing measured, all samples in one point.
    auto zero = Make(&quarter, {0, 2, 0}, {0, 2, 0});
    EXPECT_NEAR(zero->GetMeasuredValue(), 0, 1e-12);
    for (int32_t i = 1; i < zero->NumDPoints() - 4; ++i)
        ExpectPt(dim_DefPoint(*zero, i), dim_DefPoint(*zero, 0), "one point", kDimPointTol);
    link_Unlink(&quarter, d.get());
    link_Unlink(&quarter, zero.get());
}

TEST_F(LengthDimTest, EndsGivenBackwardsSwapParametersAndTies) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    LengthDimen d(&line, Pt3D(10, 0, 0), Pt3D(3, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    ASSERT_EQ(d.NumDefPts(), 2);
    EXPECT_LT(d.CurveParam[0], d.CurveParam[1]);
    EXPECT_EQ(d.CurveIndex[0], 0);  // (3, 0) is no def point of the line
    EXPECT_EQ(d.CurveIndex[1], 1);  // (10, 0) is its def point 1
    // The def points are not swapped.
    ExpectPt(d.RefPts(0), {10, 0, 0}, "def point 0", kDimPointTol);
    EXPECT_EQ(d.GetText(), "#");
}

TEST_F(LengthDimTest, ATiedEndFollowsTheCurvePoint) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    auto d = Make(&line, {5, 0, 0}, {10, 0, 0});
    ASSERT_EQ(d->CurveIndex[1], 1);
    EXPECT_NEAR(d->GetMeasuredValue(), 5, 1e-9);
    line.SetPts(1, 20, 0, 0);
    ASSERT_EQ(d->Update(), 1);
    // The stored start parameter stays at the middle; the tied end follows the point.
    EXPECT_NEAR(d->GetMeasuredValue(), 10, 1e-9);
    ExpectPt(d->RefPts(1), {20, 0, 0}, "tied end", kDimPointTol);
    link_Unlink(&line, d.get());
}

TEST_F(LengthDimTest, DraggingTheTextAcrossTheCurveFlipsTheSide) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    auto d = Make(&line, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(d->Style.DimFlags & LENDIM_FLIPPED, 0);
    const double before = d->RefPts(2).y;
    Matrix3D move;
    move.m[3][1] = -2 * before - 1;
    d->Transform(1, move);
    EXPECT_NE(d->Style.DimFlags & LENDIM_FLIPPED, 0);
    EXPECT_NEAR(d->RefPts(2).y, -(before + 1), 1e-9);
    EXPECT_NEAR(d->Style.FirstOffset, before + 1, 1e-9);
    link_Unlink(&line, d.get());
}

TEST_F(LengthDimTest, SamplesFollowTheDisplayMode) {
    CircleClass quarter = QuarterCircle();
    quarter.Update();
    auto d = Make(&quarter, {2, 0, 0}, {0, 2, 0});
    struct Case {
        int mode, samples;
    };
    for (const Case c : {Case{0, 50}, Case{1, 55}, Case{2, 70}, Case{3, 95}, Case{4, 250}, Case{5, 125}}) {
        d->SetDisplayMode(c.mode);
        EXPECT_EQ(d->NumDPoints(), 2 * (c.samples - 1) + 4) << c.mode;
    }
    // The dimension line lies FirstOffset off the arc, on the side N x T.
    for (int32_t i = 0; i < d->NumDPoints() - 4; ++i)
        EXPECT_NEAR(dim_DefPoint(*d, i).Length(), 1.0, 1e-6) << i;
    port_ = CountingPort();
    d->Style.TextPlacement = 3;
    d->Update();
    lendim_Draw(*d, 1);
    EXPECT_EQ(port_.arrowheads, 2);
    EXPECT_EQ(port_.segments, (d->NumDPoints() - 4) / 2 + 2);
    std::vector<std::unique_ptr<EntData>> pieces;
    lendim_GetDisplayPieces(*d, &pieces);
    EXPECT_EQ(pieces.size(), static_cast<std::size_t>(d->NumDPoints() / 2 + 2));
    link_Unlink(&quarter, d.get());
}

TEST_F(LengthDimTest, TextPlacements) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    auto d = Make(&line, {0, 0, 0}, {10, 0, 0});
    d->Style.TextOffset = 0.1;
    struct Case {
        uint8_t placement;
        const char* name;
    };
    for (const Case c : {Case{4, "under"}, Case{0, "unknown"}, Case{1, "horizontal"}}) {
        SCOPED_TRACE(c.name);
        d->Style.TextPlacement = c.placement;
        ASSERT_EQ(d->Update(), 1);
        Pt3D box[5];
        ASSERT_EQ(d->GetTextBox(DIM_BOX_MAIN_TEXT, box), 1);
        const double w = (box[3] - box[0]).Length(), h = (box[1] - box[0]).Length();
        const Pt3D A = d->RefPts(2);
        ExpectPt(A, {5, 1, 0}, "anchor", kDimPointTol);
        const Pt3D origin = d->GetPiece(0)->RefPts(0);
        if (c.placement == 4)
            ExpectPt(origin, A - Pt3D(w / 2, 0, 0) - Pt3D(0, h + 0.1, 0), "under the line", kDimPointTol);
        else
            ExpectPt(origin, A - Pt3D(w / 2, h / 2, 0), "centred on the anchor", kDimPointTol);
    }
    // Deviations stand above and below the main text, the block centred on the text point.
    d->Style.ToleranceMode = 3;
    d->Style.UpperTolerance = 0.1;
    d->Style.LowerTolerance = 0.2;
    d->Style.AutoText = 1;
    ASSERT_EQ(d->Update(), 1);
    ASSERT_NE(d->GetPiece(1), nullptr);
    ASSERT_NE(d->GetPiece(2), nullptr);
    Pt3D box[5];
    ASSERT_EQ(d->GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, box), 1);
    ExpectPt((box[0] + box[2]) * 0.5, d->RefPts(2), "block centre", kDimPointTol);
    EXPECT_GT(d->GetPiece(1)->RefPts(0).y, d->GetPiece(2)->RefPts(0).y);
    // Limits: the main text over the second limit, the pair centred on the text point.
    d->Style.ToleranceMode = 5;
    ASSERT_EQ(d->Update(), 1);
    ASSERT_NE(d->GetPiece(1), nullptr);
    EXPECT_GT(d->GetPiece(0)->RefPts(0).y, d->GetPiece(1)->RefPts(0).y);
    ASSERT_EQ(d->GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, box), 1);
    ExpectPt((box[0] + box[2]) * 0.5, d->RefPts(2), "limits centre", kDimPointTol);
    // Dual stacked: the alternate value under the main text, the block centred on the text point.
    d->Style.ToleranceMode = 11;
    ASSERT_EQ(d->Update(), 1);
    ASSERT_NE(d->GetPiece(DIM_PIECE_DUAL), nullptr);
    EXPECT_LT(d->GetPiece(DIM_PIECE_DUAL)->RefPts(0).y, d->GetPiece(0)->RefPts(0).y);
    ASSERT_EQ(d->GetTextBox(0, box), 1);
    ExpectPt((box[0] + box[2]) * 0.5, d->RefPts(2), "dual block centre", kDimPointTol);
    link_Unlink(&line, d.get());
}

TEST_F(LengthDimTest, PrefixAndSuffixStandBesideTheValue) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    auto d = Make(&line, {0, 0, 0}, {10, 0, 0});
    d->Style.AutoText = 1;
    d->SetText("L=# mm");
    ASSERT_EQ(d->Update(), 1);
    const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
    const TextClass* prefix = d->GetPiece(DIM_PIECE_PREFIX);
    const TextClass* suffix = d->GetPiece(DIM_PIECE_SUFFIX);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(prefix, nullptr);
    ASSERT_NE(suffix, nullptr);
    const double mainLeft = main->RefPts(0).x, mainRight = mainLeft + main->GetTextWidth();
    EXPECT_LT(prefix->RefPts(0).x + prefix->GetTextWidth(), mainLeft + 1e-9);
    EXPECT_GT(suffix->RefPts(0).x, mainRight - 1e-9);
    // The whole block is centred on the text point.
    Pt3D box[5];
    ASSERT_EQ(d->GetTextBox(0, box), 1);
    EXPECT_NEAR((box[0].x + box[2].x) / 2, d->RefPts(2).x, 0.05);
    link_Unlink(&line, d.get());
}

TEST_F(LengthDimTest, TheLineBreaksUnderTheTextInItsOwnPlane) {
    // A vertical dimension plane (world y and z): a box around y 4..6, z -0.5..0.5.
    const Pt3D X(0, 1, 0), Y(0, 0, 1);
    const Pt3D box[5] = {{0, 4, -0.5}, {0, 4, 0.5}, {0, 6, 0.5}, {0, 6, -0.5}, {0, 4, -0.5}};
    auto lineAt = [](double z) {
        std::vector<Pt3D> points;
        for (int i = 0; i < 10; ++i) {
            points.push_back({0, static_cast<double>(i), z});
            points.push_back({0, static_cast<double>(i + 1), z});
        }
        return points;
    };
    auto drawnLength = [&](const std::vector<Pt3D>& points) {
        std::vector<Pt3D> runs;
        std::vector<int> sizes;
        lendim_BrokenRuns(points.data(), static_cast<int>(points.size()), box, X, Y, &runs, &sizes);
        double length = 0;
        std::size_t at = 0;
        for (const int n : sizes) {
            for (int i = 0; i + 1 < n; ++i)
                length += (runs[at + i + 1] - runs[at + i]).Length();
            at += static_cast<std::size_t>(n);
        }
        return length;
    };
    EXPECT_NEAR(drawnLength(lineAt(0)), 8, 1e-9);   // the gap under the text
    EXPECT_NEAR(drawnLength(lineAt(2)), 10, 1e-9);  // above the text: whole
}

TEST_F(LengthDimTest, ADeletedCurveFreezesTheDimension) {
    CircleClass quarter = QuarterCircle();
    quarter.Update();
    auto d = Make(&quarter, {2, 0, 0}, {0, 2, 0});
    const int32_t shown = d->NumDPoints();
    const Pt3D first = dim_DefPoint(*d, 0);
    link_Unlink(&quarter, d.get());
    EXPECT_EQ(lendim_GetCurve(*d), nullptr);
    ASSERT_TRUE(lendim_IsFrozen(*d));
    EXPECT_EQ(d->NumDefPts(), shown);
    EXPECT_EQ(d->GetMeasuredValue(), 0);
    ASSERT_EQ(d->Update(), 1);
    EXPECT_EQ(d->NumDefPts(), shown);
    Matrix3D move;
    move.m[3][0] = 3;
    d->Transform(1, move);
    ExpectPt(d->RefPts(0), first + Pt3D(3, 0, 0), "moved whole", kDimPointTol);
    port_ = CountingPort();
    d->Draw(1);
    EXPECT_EQ(port_.arrowheads, 2);
}

TEST_F(LengthDimTest, TheImportConstructorOffTheCurveMakesAnEmptyDimension) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    LengthDimen off(&line, Pt3D(3, 0.002, 0), Pt3D(5, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(off.NumDefPts(), 0);
    EXPECT_EQ(off.Kind(), DIM_KIND_LENGTH);
    EXPECT_EQ(off.CurveParam[0], 0);
    EXPECT_EQ(off.CurveParam[1], 0);
    LengthDimen on(&line, Pt3D(3, 0.0005, 0), Pt3D(5, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(on.NumDefPts(), 2);
}

}  // namespace
}  // namespace torvex::test
