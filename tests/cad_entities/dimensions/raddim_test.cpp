// Radius and diameter dimensions against a recording draw port: the knee,
// completing a new dimension's points, following a circle that grows, a text
// point dragged inside the circle, the arc rule of the kinds with the leader
// from the knee, ellipses small and large, aligned text on a vertical
// radius, dual-side texts and a user's own text, the frame and underline of
// tolerance modes 7 and 8 drawn and exported, the leader's pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/raddim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/cad_entities/dimensions/dim_recording_port.h"
#include "tests/math/expect_point.h"

namespace torvex::test {
namespace {

// Exercises radius and diameter dimensions given by a centre, a curve point and a text point. A
// curve linked to the dimension steers it: Update brings the curve point onto the curve, places
// the text point, then yields the leader's display points and the text pieces. The result is
// checked three ways, through the points themselves, through what Draw sends to the recording
// port, and through the exported pieces. Links are removed while curve and dimension both still
// exist.
constexpr double kEps = 1e-9;

class RadialDimTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        // Uninstalls the port while port_ is still alive, since only its address was handed over.
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // Kinds '\\' and ']' measure a radius, '^' and '_' a diameter. The list may hold just the
    // centre and curve point, in which case Update completes it.
    static std::unique_ptr<DimenClass> Make(uint8_t kind, std::vector<Pt3D> pts) {
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        // For the kinds with a knee, FirstOffset is the distance from the curve point to the knee
        // along the radius, and NextOffset the length of the shoulder from the knee to the text
        // point.
        s.FirstOffset = 0.5;
        s.NextOffset = 0.75;
        s.FontHeight = 0.125;
        s.FontIndex = DIM_STROKE_FONT;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        s.AutoText = 1;
        s.StandardCode = DIM_STD_ISO;
        s.Precision = 2;
        s.ArrowLength = 0.125;
        s.ArrowHeight = 0.05;
        if (!pts.empty())
            d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return d;
    }

    RecordingDimPort port_;
};

TEST_F(RadialDimTest, KneeTable) {
    struct Case {
        const char* name;
        Pt3D p1, p2;
        Pt3D knee;
    };
    const double h = std::sqrt(2.0);
    // The knee is where the line through centre and curve point meets the horizontal through the
    // text point: on the diagonal y = x with the text at y = 2.5 that is (2.5, 2.5). When radius
    // and shoulder are nearly parallel this point runs away. For (2, 0.2) the cosine is about
    // 0.995, above 0.99, and the crossing at y = 0.5 would lie at x = 5, beyond the text at x = 3,
    // so the curve point itself serves as the knee.
    const Case cases[] = {
        {"radius along the shoulder: the knee on the curve", {2, 0, 0}, {3, 0, 0}, {2, 0, 0}},
        {"within 0.99 of the shoulder", {2, 0.2, 0}, {3, 0.5, 0}, {2, 0.2, 0}},
        {"vertical radius", {0, 2, 0}, {1, 3, 0}, {0, 3, 0}},
        {"diagonal radius", {h, h, 0}, {3, 2.5, 0}, {2.5, 2.5, 0}},
        {"knee inside the circle", {h, h, 0}, {2, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make('\\', {{0, 0, 0}, c.p1, c.p2});
        // Needs no Update: the knee follows from the three definition points and the style alone.
        ExpectPt(raddim_Knee(*d), c.knee, "knee", kDimPointTol);
    }
    // The knee on the curve point: the display bends halfway to the text.
    auto d = Make('\\', {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    ASSERT_EQ(d->Update(), 1);
    // A knee that coincides with the curve point would give a leader segment of no length, so the
    // bend is put at (2 + 3) / 2 = 2.5 and the leader keeps three distinct points.
    ASSERT_EQ(d->NumDPoints(), 3);
    ExpectPt(DPoint(*d, 0), Pt3D(2, 0, 0), "curve point", kDimPointTol);
    ExpectPt(DPoint(*d, 1), Pt3D(2.5, 0, 0), "bend at the middle", kDimPointTol);
    ExpectPt(DPoint(*d, 2), Pt3D(3, 0, 0), "anchor", kDimPointTol);
}

TEST_F(RadialDimTest, NewDimensionGetsItsShoulderOnTheSideTheRadiusPoints) {
    struct Case {
        const char* name;
        Pt3D p1, p2;
    };
    // The missing text point comes from the two style offsets. Left: -2 - 0.5 - 0.75 = -3.25.
    // Above: the knee is at 2 + 0.5 = 2.5 and the shoulder ends at x = 0.75; a radius with no
    // sideways direction takes +X.
    const Case cases[] = {
        {"left of the centre: shoulder to -X", {-2, 0, 0}, {-3.25, 0, 0}},
        {"above: shoulder to +X", {0, 2, 0}, {0.75, 2.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make('\\', {{0, 0, 0}, c.p1});
        ASSERT_EQ(d->Update(), 1);
        ASSERT_EQ(d->NumDefPts(), 3);
        ExpectPt(d->RefPts(2), c.p2, "text point", kDimPointTol);
        // Horizontal text half a text height beyond the shoulder's end.
        const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
        ASSERT_NE(main, nullptr);
        Pt3D box[5];
        main->Layout(0, main->RefPts(0), box);
        const double half = 0.5 * main->GetFontScale(true);
        // The text must run away from the leader. On the left its right end (corner 3) stops half
        // a height before the text point; on the right its left end (corner 0) starts half a
        // height after it.
        if (c.p1.x < 0)
            EXPECT_NEAR(box[3].x, c.p2.x - half, 1e-6) << "ends before the text point";
        else
            EXPECT_NEAR(box[0].x, c.p2.x + half, 1e-6) << "starts after the text point";
        EXPECT_NEAR((box[0].y + box[1].y) / 2, c.p2.y, 1e-6) << "centred on the shoulder";
    }
}

TEST_F(RadialDimTest, FollowsACircleThatGrowsAndKeepsADraggedInsideText) {
    CircleClass circle(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
    auto d = Make('\\', {{0, 0, 0}, {0, 2, 0}, {0.75, 2.5, 0}});
    link_Add(&circle, d.get(), LINK_DIMENSION, 0, 0);
    ASSERT_EQ(d->Update(), 1);
    EXPECT_NEAR(d->GetMeasuredValue(), 2.0, kEps);

    // Point 1 of the circle sets its radius. The centre is the origin, so three times the X axis
    // is the point's absolute position and gives radius 3.
    circle.SetPts(1, circle.GetXAxis().x * 3, circle.GetXAxis().y * 3, 0);
    circle.Update();
    // Guards the set-up: if the circle had not grown, the checks below would say nothing about the
    // dimension.
    ASSERT_NEAR(circle.GetRadius(), 3.0, kEps);
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(1), Pt3D(0, 3, 0), "curve point on the same ray", kDimPointTol);
    // The offsets are kept and the text point is derived from them: the knee goes to 3 + 0.5 = 3.5
    // and the shoulder again adds 0.75 in X.
    ExpectPt(d->RefPts(2), Pt3D(0.75, 3.5, 0), "text point follows", kDimPointTol);
    EXPECT_NEAR(d->Style.FirstOffset, 0.5, kEps);
    EXPECT_NEAR(d->Style.NextOffset, 0.75, kEps);
    EXPECT_NEAR(d->GetMeasuredValue(), 3.0, kEps);

    // The text dragged inside the circle: the drag measures the leader anew,
    // and the next regeneration keeps the knee inside.
    Matrix3D drag;
    drag.Translate(0, -2, 0);
    d->Transform(1, drag);
    ExpectPt(d->RefPts(2), Pt3D(0.75, 1.5, 0), "dragged", kDimPointTol);
    // From the curve point (0, 3) to the new knee (0, 1.5) is 1.5. The offset carries no sign, so
    // the same number would also fit a knee at (0, 4.5); the checks after the next Update make
    // sure the inner one is chosen.
    EXPECT_NEAR(d->Style.FirstOffset, 1.5, kEps);
    EXPECT_NEAR(d->Style.NextOffset, 0.75, kEps);
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(2), Pt3D(0.75, 1.5, 0), "stays inside", kDimPointTol);
    ExpectPt(raddim_Knee(*d), Pt3D(0, 1.5, 0), "knee inside", kDimPointTol);

    // Dragging the curve point keeps the leader's shape.
    const int32_t curvePoint = 1;
    d->SetPointMarks(1, &curvePoint, 1);
    Matrix3D along;
    // Takes the curve point from (0, 3) to (3, 0), which lies on the circle of radius 3 as well.
    along.Translate(3, -3, 0);
    d->Transform(1, along);
    ExpectPt(d->RefPts(1), Pt3D(3, 0, 0), "on the circle again after the update", kDimPointTol);
    // Clears the mark on the curve point before the link is dropped.
    d->SetPointMarks(0, nullptr, 0);
    link_RemoveAll(d.get(), 0, 0);
}

TEST_F(RadialDimTest, ArcRuleMovesOnlyTheKneeKindsToTheArcsMiddle) {
    CircleArcRecord arc;
    arc.radius = 2;
    arc.startAngle = 0;
    arc.endAngle = 90;
    CircleClass quarter(arc);
    struct Case {
        uint8_t kind;
        bool moved;
    };
    const double h = std::sqrt(2.0);
    // The curve point starts at 180 degrees, outside the arc from 0 to 90. Kinds '\\' and '^' jump
    // to the middle at 45 degrees, (1.414, 1.414) for radius 2; ']' and '_' stay where they were.
    for (const Case& c : {Case{'\\', true}, Case{'^', true}, Case{']', false}, Case{'_', false}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)));
        auto d = Make(c.kind, {{0, 0, 0}, {-2, 0, 0}, {-3, 0.5, 0}});
        link_Add(&quarter, d.get(), LINK_DIMENSION, 0, 0);
        ASSERT_EQ(d->Update(), 1);
        ExpectPt(d->RefPts(1), c.moved ? Pt3D(h, h, 0) : Pt3D(-2, 0, 0), "curve point", kDimPointTol);
        // Both places are 2 from the centre, so the rule that moves the point leaves the value
        // alone: 2 for a radius, 4 for a diameter.
        EXPECT_NEAR(d->GetMeasuredValue(), c.kind == '\\' || c.kind == ']' ? 2.0 : 4.0, 1e-9);
        link_RemoveAll(d.get(), 0, 0);
    }
}

TEST_F(RadialDimTest, EllipsesTakeTheNearerRadiusWhateverTheirSize) {
    struct Case {
        const char* name;
        double rx, ry;
        Pt3D p1;
        Pt3D onEllipse;  // where the curve point lands
        double value;
    };
    // The point of the ellipse on the diagonal.
    const double small = 1 / std::sqrt(1 / 16.0 + 1 / 4.0);
    // Setting x = y in the ellipse equation gives about 21.2, a point some 30 from the centre.
    // That is 5 from the radius 25 and 10 from the radius 40, so 25 is the value expected. The
    // small ellipse works alike: about 2.53 from the centre, nearer to 2 than to 4.
    const double large = 1 / std::sqrt(1 / 1600.0 + 1 / 625.0);
    const Case cases[] = {
        {"on the X axis", 4, 2, {3, 0, 0}, {4, 0, 0}, 4},
        {"on the Y axis", 4, 2, {0, 1, 0}, {0, 2, 0}, 2},
        {"diagonal: nearer the Y radius", 4, 2, {1, 1, 0}, {small, small, 0}, 2},
        {"radii 40 and 25, far beyond 10 from the centre", 40, 25, {1, 1, 0}, {large, large, 0}, 25},
        {"radii 40 and 25 on the X axis", 40, 25, {5, 0, 0}, {40, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second radius is passed as a ratio to the first, hence c.ry / c.rx; 0 to 360 makes
        // the ellipse complete.
        EllipseClass ellipse(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), c.rx, c.ry / c.rx, 0, 360, 0);
        auto d = Make(']', {{0, 0, 0}, c.p1, c.p1 + Pt3D(1, 0.5, 0)});
        link_Add(&ellipse, d.get(), LINK_DIMENSION, 0, 0);
        ASSERT_EQ(d->Update(), 1);
        ExpectPt(d->RefPts(1), c.onEllipse, "curve point on the ellipse", kDimPointTol);
        EXPECT_NEAR(d->GetMeasuredValue(), c.value, kEps);
        // Changing the kind in place is enough for the value to double; no Update is made in
        // between.
        d->SetKind('_');
        EXPECT_NEAR(d->GetMeasuredValue(), 2 * c.value, kEps) << "a diameter doubles it";
        link_RemoveAll(d.get(), 0, 0);
    }
    // Equally near both radii: the Y radius.
    EllipseClass ellipse(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 4, 0.5, 0, 360, 0);
    auto d = Make(']', {{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    link_Add(&ellipse, d.get(), LINK_DIMENSION, 0, 0);
    // The point at 3 is 1 away from both radii, 4 and 2. Update is deliberately absent, because it
    // would carry the point to (4, 0, 0) and the tie would be gone.
    EXPECT_NEAR(raddim_MeasuredValue(*d), 2.0, kEps);
    link_RemoveAll(d.get(), 0, 0);
}

TEST_F(RadialDimTest, AlignedTextReadsUpwardOnAVerticalRadius) {
    struct Case {
        const char* name;
        Pt3D p1;
        double angle;
    };
    // Up and down both give 90, so vertical text reads upward whichever way the radius points. The
    // radius to (-2, 0.3) would turn the text upside down if followed outward; read toward the
    // centre it slopes by about -8.53 degrees, that is 351.47.
    const Case cases[] = {
        {"radius down", {0, -2, 0}, 90},
        {"radius up", {0, 2, 0}, 90},
        {"radius to the left reads left to right", {-2, 0.3, 0}, 360 - std::atan2(0.3, 2) * 180 / M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text point is 1.5 times the curve point, so it lies on the radius itself and the
        // text direction comes from the radius alone.
        auto d = Make('\\', {{0, 0, 0}, c.p1, c.p1 * 1.5});
        d->Style.TextPlacement = DIM_PLACE_BREAK_IN;
        ASSERT_EQ(d->Update(), 1);
        const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
        ASSERT_NE(main, nullptr);
        // Brings a negative angle into 0 to 360, so that -8.53 and 351.47 compare as the same
        // direction.
        double angle = std::fmod(main->GetAngle() + 360.0, 360.0);
        EXPECT_NEAR(angle, c.angle, 1e-4) << "angles are kept in single precision";
    }
}

TEST_F(RadialDimTest, DualSideAddsTheSymbolAndTheAlternateValueOnlyToAutomaticText) {
    struct Case {
        uint8_t kind;
        std::string symbol;
    };
    const Case cases[] = {{'\\', "R"},
                          {']', "R"},
                          {'^', std::string(1, static_cast<char>(216))},
                          {'_', std::string(1, static_cast<char>(216))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)));
        auto d = Make(c.kind, {{0, 0, 0}, {2, 1, 0}, {3, 2, 0}});
        d->Style.StandardCode = DIM_STD_DUAL_SIDE;
        d->Style.Units = 1;
        ASSERT_EQ(d->Update(), 1);
        const std::string text = PieceText(*d, DIM_PIECE_VALUE);
        const std::size_t open = text.find(" [" + c.symbol);
        ASSERT_NE(open, std::string::npos) << text;
        EXPECT_EQ(text.back(), ']') << text;
        // The first and last opening bracket being the same one proves that the alternate value
        // was added a single time.
        EXPECT_EQ(text.find('['), text.rfind('[')) << "once: " << text;
        // A text the user typed never gets the alternate value.
        d->SetText("BORE");
        ASSERT_EQ(d->Style.AutoText, 0);
        // Regenerates several times because an addition made in Update could slip in, or pile up,
        // on a later pass.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(d->Update(), 1);
        EXPECT_EQ(PieceText(*d, DIM_PIECE_VALUE), "BORE");
    }
}

TEST_F(RadialDimTest, LeaderArrowsFrameAndUnderlineAreDrawnAndExported) {
    struct Case {
        uint8_t kind;
        int16_t toleranceMode;
        int leaderPoints;
        int arrows;
        std::size_t frame;  // points of the frame's polyline, 0 for none
        std::size_t lines;  // exported lines
    };
    // The exported line count follows from the polylines: a leader of n points gives n - 1 lines,
    // and so does the frame. Kind '\\' in mode 7 has 2 + 4 = 6, its frame being five points; kind
    // '_' in mode 8 has 4 + 1 = 5, the underline being two points.
    const Case cases[] = {
        {'\\', 1, 3, 1, 0, 2}, {']', 1, 4, 1, 0, 3},  {'^', 1, 3, 1, 0, 2},
        {'_', 1, 5, 2, 0, 4},  {'\\', 7, 3, 1, 5, 6}, {'_', 8, 5, 2, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " mode " + std::to_string(c.toleranceMode));
        auto d = Make(c.kind, {{0, 0, 0}, {0, 2, 0}, {0.75, 2.5, 0}});
        d->Style.ToleranceMode = c.toleranceMode;
        ASSERT_EQ(d->Update(), 1);
        port_.Clear();
        d->Draw(1);
        ASSERT_GE(port_.polylines.size(), 1u);
        EXPECT_EQ(static_cast<int>(port_.polylines[0].size()), c.leaderPoints);
        ASSERT_EQ(static_cast<int>(port_.arrows.size()), c.arrows);
        // Every arrowhead stands on the circle.
        for (const auto& a : port_.arrows)
            EXPECT_NEAR(a.tip.Length(), 2.0, 1e-6);
        // This kind has an arrowhead at each end of the diameter. The far end is the curve point
        // mirrored through the centre, (0, 2) to (0, -2), and it is drawn first.
        if (c.kind == '_') {
            ExpectPt(port_.arrows[0].tip, Pt3D(0, -2, 0), "far end", kDimPointTol);
            ExpectPt(port_.arrows[1].tip, Pt3D(0, 2, 0), "curve point", kDimPointTol);
        }
        EXPECT_EQ(port_.polylines.size(), c.frame == 0 ? 1u : 2u);
        // The leader is sent first, so the frame or underline is the second polyline.
        if (c.frame != 0)
            EXPECT_EQ(port_.polylines[1].size(), c.frame);
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        std::size_t lines = 0, withArrow = 0;
        for (const auto& p : pieces)
            if (p->Type() == ENT_LINE) {
                ++lines;
                // An exported arrowhead is a property of the line's pen, not an entity of its own.
                // It is expected at the line's start, so that point has to lie on the circle of
                // radius 2.
                if (p->Pen().GetArrowStartShow()) {
                    ++withArrow;
                    EXPECT_NEAR(p->RefPts(0).Length(), 2.0, 1e-6) << "the arrow at the curve";
                }
            }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(static_cast<int>(withArrow), c.arrows);
    }
}

}  // namespace
}  // namespace torvex::test
