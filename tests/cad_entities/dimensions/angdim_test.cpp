// Angular dimensions against a recording draw port: the quadrant chosen by
// the reference point for crossing lines (flags and value), a line drawn
// toward the vertex, the arc's point counts, the extension arc's codes, the
// standards that do not apply to angles, the arc broken under the text in
// the XY, YZ and a tilted plane, Under placement off the arc, parallel lines,
// and the export of what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"

namespace torvex::test {
namespace {

// Builds angular dimensions, updates them and checks the measured value, the flag bits, the
// tessellated arc and what is drawn. Definition points 0 and 1 give the first line, 2 and 3 the
// second, 4 the arc point and 5 the reference point that picks the quadrant. After an update,
// LayoutPts[4] holds the main arc's point count in x and the extension arc's code in y. Style
// changes are made between Make and Update, since it is the update that acts on them.
constexpr double kDeg = M_PI / 180.0;

// Copies the points of each polyline, since the caller hands over only a pointer and a count.
// Dashed lines are dropped, so polylines.size() counts solid runs alone, and an arrowhead leaves
// just its tip.
class RecordingDimPort : public DimDrawPort {
  public:
    std::vector<std::vector<Pt3D>> polylines;
    std::vector<Pt3D> tips;
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { polylines.emplace_back(p, p + n); }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D& tip, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {
        tips.push_back(tip);
    }
    void Clear() {
        polylines.clear();
        tips.clear();
    }
};

// A unit vector in the XY plane, which callers scale to a radius: Dir(45) * 3 is about (2.12,
// 2.12, 0).
Pt3D Dir(double degrees) {
    return Pt3D(std::cos(degrees * kDeg), std::sin(degrees * kDeg), 0);
}

class AngularDimTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    // The port is a member of the fixture, so it is unregistered here before it is destroyed, in
    // the reverse order of SetUp.
    void TearDown() override {
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // An angular dimension in the plane of the axes with round spacing.
    static std::unique_ptr<DimenClass> Make(std::vector<Pt3D> pts, Pt3D x = Pt3D(1, 0, 0),
                                            Pt3D y = Pt3D(0, 1, 0)) {
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, DIM_KIND_ANGULAR);
        DimStyleRecord& s = d->Style;
        s.SetPlane(x, y);
        // The normal follows from the order of the axes: X then Y gives +z. The tests pass
        // perpendicular unit axes, so it has unit length.
        s.PlaneNormal = x ^ y;
        s.ExtensionGap = 0.0625;
        s.ExtensionOver = 0.125;
        s.FirstOffset = 0.5;
        s.FontHeight = 0.25;
        s.FontIndex = DIM_STROKE_FONT;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        s.AutoText = 1;
        s.StandardCode = DIM_STD_ISO;
        s.Precision = 0;
        s.WitnessStart = s.WitnessEnd = 1;
        // Assigned, not or-ed, so the dimension starts with no quadrant bits; a test that wants
        // more flags adds them afterwards.
        s.DimFlags = DIMFLAG_PIECES_IN_PLANE;
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return d;
    }

    RecordingDimPort port_;
};

TEST_F(AngularDimTest, ReferencePointChoosesTheQuadrantOfCrossingLines) {
    struct Case {
        const char* name;
        bool secondFirst;  // the lines given in the other order
        double reference;  // direction of the reference point, degrees
        uint16_t flags;
        double value;
        double middle;  // direction of the arc's middle, degrees
    };
    // The rays lie at 0, 60, 180 and 240 degrees. With the reference at 120 the first line is
    // taken backwards, at 180, and the sweep from there to 60 runs clockwise over 120 degrees. At
    // 210 both lines are reversed and the sweep from 180 to 240 is counterclockwise again.
    const Case cases[] = {
        {"between +X and 60", false, 30, 0, 60, 30},
        {"between 60 and -X", false, 120, ANGDIM_FIRST_REVERSED | ANGDIM_CLOCKWISE, 120, 120},
        {"between -X and 240", false, 210, ANGDIM_FIRST_REVERSED | ANGDIM_SECOND_REVERSED, 60, 210},
        {"between 240 and +X", false, 300, ANGDIM_SECOND_REVERSED | ANGDIM_CLOCKWISE, 120, 300},
        {"lines given the other way round", true, 30, ANGDIM_SWAPPED, 60, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D a0(-2, 0, 0), a1(2, 0, 0), b0 = Dir(60) * -2, b1 = Dir(60) * 2;
        LineClass x(&a0, &a1), slant(&b0, &b1);
        const Pt3D ref = Dir(c.reference) * 1.5;
        auto d = Make({a0, a1, b0, b1, Dir(c.reference) * 3, ref});
        d->Style.DimFlags |= ANGDIM_CLOCKWISE;  // stale bits are cleared by the choice
        // Just the order of the links changes with secondFirst; the points given to Make stay the
        // same.
        link_Add(c.secondFirst ? &slant : &x, d.get(), LINK_DIMENSION, 0, 0);
        link_Add(c.secondFirst ? &x : &slant, d.get(), LINK_DIMENSION, 0, 0);
        ASSERT_EQ(d->Update(), 1);
        // The mask keeps bits 11 to 14, so flags outside them take no part in the comparison.
        EXPECT_EQ(d->Style.DimFlags & 0x7800, c.flags);
        EXPECT_NEAR(d->GetMeasuredValue(), c.value, 1e-9);
        const int n = static_cast<int>(d->LayoutPts[4].x);
        ASSERT_GE(n, 30);
        // The sum of the two middle points, 29 and 30 when n is 60, gives the direction of the
        // arc's middle. Its length does not matter, because the vertex is at the origin.
        const Pt3D mid = DPoint(*d, n / 2) + DPoint(*d, (n - 1) / 2);
        // atan2 answers from -180 to 180, so a middle at 210 arrives as -150 and is brought back
        // by adding 360; fmod undoes the addition for positive angles.
        EXPECT_NEAR(std::fmod(std::atan2(mid.y, mid.x) / kDeg + 360, 360), c.middle, 2.5)
            << "the arc spans the reference point's quadrant";
        // Pinned: the reference point moves onto the arc and keeps the choice.
        angdim_PinQuadrant(*d);
        ASSERT_EQ(d->Update(), 1);
        EXPECT_EQ(d->Style.DimFlags & 0x7800, c.flags);
        // The lines are locals of this iteration, so the links go while both lines and the
        // dimension still exist.
        link_RemoveAll(d.get(), 0, 0);
    }
}

TEST_F(AngularDimTest, RaysValuesAndArcPointCounts) {
    struct Case {
        const char* name;
        Pt3D p0, p1, p2, p3;
        double value;
        int points;
    };
    // In the first case the line ends at the vertex, so its ray continues along +x and the angle
    // is 45, not 135. In the last, the lines y = 1 and x = 0 meet at (0, 1), which is none of the
    // given points.
    const Case cases[] = {
        {"a line drawn toward the vertex runs on", {-2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, 45, 30},
        {"90 degrees: 30 points", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, 90, 30},
        {"above 90: 60 points", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, Dir(91) * 2, 91, 60},
        {"lines meeting away from their points", {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {0, 3, 0}, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make({c.p0, c.p1, c.p2, c.p3});
        ASSERT_EQ(d->Update(), 1);
        ASSERT_EQ(d->NumDefPts(), 6) << "a dimension read with four points gets its arc point";
        EXPECT_NEAR(d->GetMeasuredValue(), c.value, 1e-9);
        EXPECT_EQ(d->NumDPoints(), c.points);
        EXPECT_EQ(static_cast<int>(d->LayoutPts[4].x), c.points);
    }
    // Parallel lines measure nothing and keep the display they had.
    auto d = Make({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    ASSERT_EQ(d->Update(), 1);
    const int before = d->NumDPoints();
    // Points 2 and 3 become (0, 1) and (2, 1), parallel to the first line along x.
    d->SetPts(2, 0, 1, 0);
    d->SetPts(3, 2, 1, 0);
    EXPECT_EQ(angdim_MeasuredValue(*d, nullptr), 0.0);
    // Called directly rather than through Update, to see its 0 result; the point count taken
    // before must survive the failure.
    EXPECT_EQ(angdim_Tessellate(*d), 0);
    EXPECT_EQ(d->NumDPoints(), before);
}

TEST_F(AngularDimTest, ExtensionArcCodes) {
    struct Case {
        const char* name;
        double arcPoint;  // direction of P4, degrees
        int code;
    };
    const Case cases[] = {
        {"inside the angle", 45, 0},
        {"beyond the second ray", 135, 1},
        {"opposite the first ray", 180, 0},
        {"before the first ray", 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, Dir(45) * 3, Dir(45) * 3});
        ASSERT_EQ(d->Update(), 1);
        // The arc point dragged (no point marks: the drag moves P4).
        Matrix3D drag;
        // Both ends of the drag are 3 from the vertex, so the radius stays and only the direction
        // changes. For 135 degrees the move is about (-4.24, 0, 0); for 45 it is zero.
        const Pt3D to = Dir(c.arcPoint) * 3 - Dir(45) * 3;
        drag.Translate(to.x, to.y, to.z);
        d->Transform(1, drag);
        // Read straight after Transform with no Update between, so the transform itself has to
        // refresh the layout.
        EXPECT_EQ(static_cast<int>(d->LayoutPts[4].y), c.code);
        // An extension arc adds 30 points behind the main arc's 30, which makes index 59 the last
        // one.
        EXPECT_EQ(d->NumDPoints(), c.code == 0 ? 30 : 60);
        if (c.code != 0) {
            const Pt3D last = DPoint(*d, 59);
            EXPECT_NEAR((last - Dir(c.arcPoint) * 3).Length(), 0, 1e-5) << "the extension reaches P4";
        }
        // Drawn, and exported as drawn.
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        int arcs = 0;
        // Thirty definition points tell an arc from the other exported lines, so a code of 1 or 2
        // must give two matches.
        for (const auto& p : pieces)
            if (p->Type() == ENT_LINE && p->NumDefPts() == 30)
                ++arcs;
        EXPECT_EQ(arcs, c.code == 0 ? 1 : 2);
    }
}

TEST_F(AngularDimTest, DualAndFractionStandardsAreSetBackToOne) {
    // The bare number is written as uint16_t because a braced list in a range-for needs one common
    // element type.
    for (uint16_t code : {DIM_STD_DUAL_SIDE, DIM_STD_DUAL_STACKED, uint16_t{8}}) {
        SCOPED_TRACE(code);
        auto d = Make({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
        d->Style.StandardCode = code;
        ASSERT_EQ(d->Update(), 1);
        EXPECT_EQ(d->Style.StandardCode, 1);
        EXPECT_EQ(PieceText(*d, DIM_PIECE_VALUE).find('['), std::string::npos);
        EXPECT_EQ(d->GetPiece(DIM_PIECE_DUAL), nullptr);
    }
}

TEST_F(AngularDimTest, ArcIsBrokenUnderTheTextInAnyPlane) {
    struct Case {
        const char* name;
        Pt3D x, y;
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {"XY", {1, 0, 0}, {0, 1, 0}},
        {"YZ", {0, 1, 0}, {0, 0, 1}},
        {"tilted", {s, 0, s}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A vertex away from the origin exposes any step that measures from the origin instead.
        const Pt3D V(1, 2, 3);
        // The sum of two perpendicular unit axes has length sqrt(2), so the factor 3 * s puts the
        // point at radius 3, midway between the rays.
        const Pt3D arcPoint = V + (c.x + c.y) * (3 * s);
        auto d = Make({V, V + c.x * 2, V, V + c.y * 2, arcPoint, arcPoint}, c.x, c.y);
        ASSERT_EQ(d->Update(), 1);
        // The port keeps recording across cases, so earlier polylines must go before the counts
        // below mean anything.
        port_.Clear();
        d->Draw(1);
        const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
        ASSERT_NE(main, nullptr);
        Pt3D box[5];
        main->Layout(0, main->RefPts(0), box);
        // The text lies in the plane, centred on the arc point.
        EXPECT_NEAR(((box[0] + box[2]) * 0.5 - arcPoint).Length(), 0, 1e-6);
        // Counts the tessellated points hidden by the text. With none inside, the checks on the
        // gap would pass without testing it.
        int inside = 0;
        for (int i = 0; i < 30; ++i)
            inside += angdim_InTextBox(DPoint(*d, i), box) ? 1 : 0;
        ASSERT_GT(inside, 0) << "the arc runs through the text";
        int drawnArc = 0;
        // The last two polylines are the extension lines and are left out. Adding 2 to k, rather
        // than subtracting it from the unsigned size, avoids a wrap-around when fewer than two
        // were recorded.
        for (std::size_t k = 0; k + 2 < port_.polylines.size(); ++k)
            for (std::size_t i = 0; i + 1 < port_.polylines[k].size(); ++i) {
                ++drawnArc;
                EXPECT_FALSE(angdim_InTextBox(port_.polylines[k][i], box));
                EXPECT_FALSE(angdim_InTextBox(port_.polylines[k][i + 1], box));
            }
        EXPECT_EQ(port_.polylines.size(), 4u) << "the arc in two parts, two extension lines";
        // The whole arc has 29 segments between 30 points. With 4 points inside the box, fewer
        // than 26 segments may be drawn; the next check keeps the gap from taking too much.
        EXPECT_LT(drawnArc, 29 - inside + 1);
        EXPECT_GT(drawnArc, 20);
        ASSERT_EQ(port_.tips.size(), 2u);
        EXPECT_NEAR((port_.tips[0] - V).Length(), 3, 1e-5);
    }
}

TEST_F(AngularDimTest, UnderStandsOnTheVertexSideOfTheArc) {
    auto d = Make({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, Dir(45) * 3, Dir(45) * 3});
    d->Style.TextPlacement = DIM_PLACE_UNDER;
    d->Style.TextOffset = 0.1;
    ASSERT_EQ(d->Update(), 1);
    const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
    ASSERT_NE(main, nullptr);
    Pt3D box[5];
    main->Layout(0, main->RefPts(0), box);
    const Pt3D centre = (box[0] + box[2]) * 0.5;
    // Corners 0 and 1 span the text's height, while corners 0 and 3, used below, span its reading
    // direction.
    const double h = (box[1] - box[0]).Length();
    // The vertex is the origin, so the centre's length is its radius, and 3 is the radius of the
    // arc.
    EXPECT_NEAR(centre.Length(), 3 - h - 0.1, 1e-6) << "moved in along the radius by h + TextOffset";
    EXPECT_NEAR(std::atan2(centre.y, centre.x) / kDeg, 45, 1e-6);
    // Along the tangent: the text reads across the radius.
    const Pt3D along = box[3] - box[0];
    EXPECT_NEAR(along * Dir(45), 0, 1e-6);

    // The lines made parallel: no vertex, so the text keeps the angle it had.
    const double angle = main->GetAngle();
    d->SetPts(2, 0, 1, 0);
    d->SetPts(3, 2, 1, 0);
    // The update still succeeds without a vertex. The angle was copied beforehand and the piece is
    // fetched anew below, so the check does not depend on the old pointer.
    ASSERT_EQ(d->Update(), 1);
    EXPECT_NEAR(d->GetPiece(DIM_PIECE_VALUE)->GetAngle(), angle, 1e-9);
}

}  // namespace
}  // namespace torvex::test
