// Ordinate dimensions against a recording draw port: the value of a base, of
// ordinates on either side and of one hanging from a base that moves; the
// jogged leader's table; Horizontal text above and below the feature point;
// deviations beside the main text; drawing, export and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/orddim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/math/expect_point.h"

namespace torvex::test {
namespace {

// Builds ordinate dimensions from an origin, a feature point and a text point, regenerates them
// with Update, and checks what comes out: measured value, moved points, leader points, text
// pieces. Display points and pieces are read after Update, because that is where the tests expect
// them to be built. Drawing goes to a port that stores polylines, so each drawing check empties
// the store before calling Draw.
constexpr double kEps = 1e-9;

class RecordingDimPort : public DimDrawPort {
  public:
    std::vector<std::vector<Pt3D>> polylines;
    // Copies the n points into a vector of its own, so a record stays readable after the caller's
    // array is gone.
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { polylines.emplace_back(p, p + n); }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {}
};

class OrdinateDimTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        // The port is a member of the fixture and is installed by pointer, so it is taken out here
        // before the fixture object and its port_ are destroyed.
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // The points are, in order, the origin, the feature point and the text point. Update is left
    // to the caller, so that a test can still change the style or add a link before the first
    // regeneration.
    static std::unique_ptr<OrdinateDim> Make(uint8_t kind, std::vector<Pt3D> pts) {
        auto d = std::make_unique<OrdinateDim>(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        s.PlaneNormal = Pt3D(0, 0, 1);
        // The leader stops short by this gap at both ends: with the feature at y = 0 and the text
        // point at y = 4, it runs from 0.0625 to 3.9375.
        s.ExtensionGap = 0.0625;
        s.FontHeight = 0.25;
        s.FontIndex = DIM_STROKE_FONT;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        s.AutoText = 1;
        s.Precision = 1;
        s.StandardCode = DIM_STD_ISO;
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return d;
    }

    RecordingDimPort port_;
};

TEST_F(OrdinateDimTest, ValuesOfABaseAndOfOrdinatesOnEitherSide) {
    struct Case {
        const char* name;
        uint8_t kind;
        bool base;
        Pt3D feature;
        double value;
    };
    // The value is a distance without sign: both +2.5 and -2.5 read 2.5. Kind '`' measures along X
    // and kind 'a' along Y, so the other coordinate of the feature, 1 here, must not show in the
    // result.
    const Case cases[] = {
        {"a base reads 0", '`', true, {3, 1, 0}, 0},
        {"X ordinate at +2.5", '`', false, {2.5, 1, 0}, 2.5},
        {"X ordinate at -2.5", '`', false, {-2.5, 1, 0}, 2.5},
        {"Y ordinate at -2.5", 'a', false, {1, -2.5, 0}, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make(c.kind, {{0, 0, 0}, c.feature, c.feature + Pt3D(0, 2, 0)});
        if (c.base)
            d->Style.DimFlags |= DIMFLAG_ORDINATE;
        ASSERT_EQ(d->Update(), 1);
        EXPECT_NEAR(d->GetMeasuredValue(), c.value, kEps);
        // The base was given its feature at (3, 1, 0); Update has to pull it back onto the origin,
        // which is why the flag is set before that call.
        if (c.base)
            ExpectPt(d->RefPts(1), Pt3D(0, 0, 0), "the base's feature point on its origin", kDimPointTol);
        // Holds for the base too: a value of 0 still needs a text.
        EXPECT_FALSE(PieceText(*d, DIM_PIECE_VALUE).empty());
    }
}

TEST_F(OrdinateDimTest, OrdinatesOfARunFollowTheirBase) {
    auto base = Make('`', {{1, 1, 0}, {1, 1, 0}, {1, 3, 0}});
    base->Style.DimFlags |= DIMFLAG_ORDINATE;
    auto d = Make('`', {{0, 0, 0}, {4, 1, 0}, {4, 3, 0}});
    // The base is the first argument and the dependent ordinate the second. The link makes the
    // base's point 0 replace the ordinate's own origin, so 4 - 1 = 3 is measured and not 4 - 0.
    link_Add(base.get(), d.get(), LINK_DIM_ORD_BASE, 0, 0);
    ASSERT_EQ(d->Update(), 1);
    EXPECT_NEAR(d->GetMeasuredValue(), 3.0, kEps);
    ExpectPt(d->RefPts(0), Pt3D(1, 1, 0), "origin from the base", kDimPointTol);
    // Neither dimension is updated after this move, yet the value becomes 4 - (-1) = 5. The
    // ordinate's stored origin is expected to change later, in its own Update.
    base->SetPts(0, -1, 1, 0);
    EXPECT_NEAR(d->GetMeasuredValue(), 5.0, kEps) << "the base's origin is read each time";
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(0), Pt3D(-1, 1, 0), "and taken at the next regeneration", kDimPointTol);
    link_RemoveAll(d.get(), 0, 0);
}

TEST_F(OrdinateDimTest, LeaderTable) {
    struct Case {
        const char* name;
        uint8_t kind;
        Pt3D p1, p2;
        Pt3D l0, l1, l2, l3;
    };
    // L0 and L3 stand 0.0625 from the feature and the text point; L1 and L2 lie one unit further
    // in, so 4 - 0.0625 - 1 = 2.9375. An X ordinate's end segments run along Y and a Y ordinate's
    // along X. The sideways offset between the two points is taken up between L1 and L2.
    const Case cases[] = {
        {"X ordinate, text above",
         '`',
         {0, 0, 0},
         {0, 4, 0},
         {0, 0.0625, 0},
         {0, 1.0625, 0},
         {0, 2.9375, 0},
         {0, 3.9375, 0}},
        {"X ordinate, text below",
         '`',
         {0, 0, 0},
         {0, -4, 0},
         {0, -0.0625, 0},
         {0, -1.0625, 0},
         {0, -2.9375, 0},
         {0, -3.9375, 0}},
        {"Y ordinate, text to the right with a jog",
         'a',
         {0, 0, 0},
         {4, 1, 0},
         {0.0625, 0, 0},
         {1.0625, 0, 0},
         {2.9375, 1, 0},
         {3.9375, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The origin is far from both other points, so a leader that wrongly started from it would
        // miss the table.
        auto d = Make(c.kind, {{-5, -5, 0}, c.p1, c.p2});
        ASSERT_EQ(d->Update(), 1);
        ASSERT_EQ(d->NumDPoints(), 4);
        ExpectPt(DPoint(*d, 0), c.l0, "L0", kDimPointTol);
        ExpectPt(DPoint(*d, 1), c.l1, "L1", kDimPointTol);
        ExpectPt(DPoint(*d, 2), c.l2, "L2", kDimPointTol);
        ExpectPt(DPoint(*d, 3), c.l3, "L3", kDimPointTol);
        port_.polylines.clear();
        d->Draw(1);
        ASSERT_EQ(port_.polylines.size(), 1u);
        EXPECT_EQ(port_.polylines[0].size(), 4u);
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        int lines = 0;
        for (const auto& p : pieces)
            lines += p->Type() == ENT_LINE ? 1 : 0;
        // One polyline of four points on the port corresponds to three separate lines in the
        // export.
        EXPECT_EQ(lines, 3);
    }
    // Kind 'b' is drawn by its pieces alone.
    auto b = Make('b', {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(b->Update(), 1);
    port_.polylines.clear();
    b->Draw(1);
    EXPECT_TRUE(port_.polylines.empty());
}

TEST_F(OrdinateDimTest, HorizontalTextSitsOnTheTextPointAboveOrBelow) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side > 0 ? "above" : "below");
        auto d = Make('`', {{0, 0, 0}, {2, 0, 0}, {2, 3 * side, 0}});
        ASSERT_EQ(d->Update(), 1);
        Pt3D box[5];
        ASSERT_EQ(d->GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, box), 1);
        // Corners 0 and 3 are the bottom edge, 1 and 2 the top edge. The text point touches the
        // edge nearer the feature, so the text grows away from the leader on either side.
        const Pt3D edge = side > 0 ? (box[0] + box[3]) * 0.5 : (box[1] + box[2]) * 0.5;
        ExpectPt(edge, Pt3D(2, 3 * side, 0), side > 0 ? "bottom middle" : "top middle", kDimPointTol);
    }
}

TEST_F(OrdinateDimTest, DeviationsStandBesideTheMainText) {
    auto d = Make('a', {{0, 0, 0}, {1, 2, 0}, {4, 2, 0}});
    d->Style.ToleranceMode = 3;
    d->Style.UpperTolerance = 0.01;
    d->Style.LowerTolerance = -0.02;
    d->Style.TolPrecision = 2;
    ASSERT_EQ(d->Update(), 1);
    const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
    const TextClass* upper = d->GetPiece(DIM_PIECE_UPPER);
    const TextClass* lower = d->GetPiece(DIM_PIECE_LOWER);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    Pt3D L[5];
    // L[3] is the lower right corner of the main text. Both deviations start at that x, one 0.7 h
    // above the corner and one 0.7 h below it, so their reference points are 1.4 h apart.
    main->Layout(0, main->RefPts(0), L);
    const double h = main->GetFontScale(true);
    ExpectPt(upper->RefPts(0), L[3] + Pt3D(0, 0.7 * h, 0), "upper at +0.7 h", kDimPointTol);
    ExpectPt(lower->RefPts(0), L[3] - Pt3D(0, 0.7 * h, 0), "lower at -0.7 h", kDimPointTol);
}

TEST_F(OrdinateDimTest, CopiesAreOrdinatesMovedWhole) {
    auto d = Make('`', {{0, 0, 0}, {2, 1, 0}, {2, 3, 0}});
    ASSERT_EQ(d->Update(), 1);
    Matrix3D move;
    move.Translate(10, 0, 0);
    std::unique_ptr<EntData> copy(d->Clone(move));
    // Clone returns a plain EntData pointer; the cast proves that the copy is still an OrdinateDim
    // and not just its base class.
    ASSERT_NE(dynamic_cast<OrdinateDim*>(copy.get()), nullptr);
    const DimenClass* c = dim_Of(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), '`');
    ExpectPt(c->RefPts(1), Pt3D(12, 1, 0), "moved", kDimPointTol);
    EXPECT_NEAR(dim_Of(copy.get())->Style.ExtensionGap, 0.0625, kEps);
    // Origin and feature moved by the same 10 units, so the copy still measures 2 and its text
    // must be equal, though held in a piece of its own.
    EXPECT_EQ(PieceText(*c, DIM_PIECE_VALUE), PieceText(*d, DIM_PIECE_VALUE));
    EXPECT_NE(c->GetPiece(DIM_PIECE_VALUE), d->GetPiece(DIM_PIECE_VALUE)) << "pieces are never shared";
    // A drag of the feature point alone.
    const int32_t feature = 1;
    d->SetPointMarks(1, &feature, 1);
    Matrix3D drag;
    drag.Translate(1, 0, 0);
    // With point 1 marked, the transform moves that point alone. The value then reads 3 - 0 = 3
    // without another Update.
    d->Transform(1, drag);
    ExpectPt(d->RefPts(1), Pt3D(3, 1, 0), "feature dragged", kDimPointTol);
    ExpectPt(d->RefPts(2), Pt3D(2, 3, 0), "text point stays", kDimPointTol);
    EXPECT_NEAR(d->GetMeasuredValue(), 3.0, kEps);
}

}  // namespace
}  // namespace torvex::test
