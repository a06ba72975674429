// Linear dimensions against a recording draw port: the base layout and
// FirstOffset, text layout, text fitting, following an attached line, the
// shared operations (draw once after reading, clone, undo snapshots, pick,
// names, rescaling, refused transforms, display pieces) and readable text in
// drawing views.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/win2d/win2d_glyphs.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"

namespace torvex::test {
namespace {

// Tolerance for offsets, lengths and measured values. Points go through ExpectPt, which allows
// 1e-6.
constexpr double kEps = 1e-9;

// Every stroke the dimension draws of its own.
class RecordingDimPort : public DimDrawPort {
  public:
    struct Segment {
        Pt3D a, b;
    };
    // Solid and dashed strokes are kept apart because a dimension that lost its curve is
    // recognised by drawing only dashed ones.
    std::vector<Segment> lines, dashed;
    std::vector<Segment> arrows;  // tip, body
    // A polyline of n points is stored as n - 1 separate segments, so tests can compare strokes
    // one by one; fewer than two points store nothing.
    void PolyLine(const Pt3D* p, int n, const LineFont&) override {
        for (int i = 0; i + 1 < n; ++i)
            lines.push_back({p[i], p[i + 1]});
    }
    void DashedLine(const Pt3D& a, const Pt3D& b) override { dashed.push_back({a, b}); }
    void Arrowhead(const Pt3D& tip, const Pt3D& body, const Pt3D&, double, double, int16_t,
                   int16_t) override {
        arrows.push_back({tip, body});
    }
    // Strokes pile up over successive Draw calls, so a test clears the port before the draw it
    // wants to look at.
    void Clear() {
        lines.clear();
        dashed.clear();
        arrows.clear();
    }
};

// Compares x and y only. The dimensions here lie in the XY plane, so a difference in z would go
// unnoticed.
void ExpectPt(const Pt3D& got, double x, double y, const char* what) {
    EXPECT_NEAR(got.x, x, 1e-6) << what;
    EXPECT_NEAR(got.y, y, 1e-6) << what;
}

// Installs the recording port for the length of each test and offers Make for a laid-out-ready
// dimension. A typical test calls Make, then hvpdim_DeriveFirstOffset, then Update, and only after
// that looks at LayoutPts, the text pieces or the recorded strokes.
class LinearDimTest : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        // The port is a member of this fixture, so the drawing code must let go of it before the
        // fixture is destroyed.
        dim_SetDrawPort(nullptr);
        DimFixture::TearDown();
    }

    // A dimension of the kind on the XY plane with round spacing lengths.
    static std::unique_ptr<DimenClass> Make(uint8_t kind, Pt3D p0, Pt3D p1, const Pt3D* p2 = nullptr) {
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
        DimStyleRecord& s = d->Style;
        s.PlaneX = Pt3D(1, 0, 0);
        s.PlaneY = Pt3D(0, 1, 0);
        s.PlaneNormal = Pt3D(0, 0, 1);
        s.ExtensionGap = 0.0625;
        s.ExtensionOver = 0.125;
        s.ArrowLength = 0.125;
        s.ArrowHeight = 0.05;
        s.ArrowLeader = 0.25;
        s.ArrowType = 2;
        s.FontHeight = 0.125;
        s.TextOffset = 0.0625;
        s.TextPlacement = DIM_PLACE_HORIZONTAL;
        s.ToleranceMode = 1;
        // Only a starting value. Tests that pass a text point replace it through
        // hvpdim_DeriveFirstOffset; the two-point test relies on it as it stands.
        s.FirstOffset = 0.5;
        s.WitnessStart = s.WitnessEnd = 1;
        s.LeaderPresent = 0;
        s.AutoText = 1;
        s.FontIndex = DIM_STROKE_FONT;
        std::vector<Pt3D> pts = {p0, p1};
        if (p2 != nullptr)
            pts.push_back(*p2);
        // With two points the dimension has no text point yet, and Update has to add it as the
        // third.
        d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return d;
    }
    static Pt3D Centre(const DimenClass& d, int mask) {
        Pt3D b[5];
        EXPECT_EQ(d.GetTextBox(mask, b), 1);
        // The middle of two opposite corners is the centre of the box whatever its rotation, so
        // this also serves the 45 degree texts.
        return (b[0] + b[2]) * 0.5;
    }

    RecordingDimPort port_;
};

// ---- base layout, FirstOffset, drags, extents, scaling ----

TEST_F(LinearDimTest, LayoutTable) {
    struct Case {
        const char* name;
        uint8_t kind;
        Pt3D p0, p1, p2;
        double offset;        // FirstOffset after layout
        Pt3D g0, g1, g4, g5;  // extension line 1 and the dimension line
        double value;
    };
    // An extension line starts a gap away from its foot and ends a little past the dimension line.
    // In the first case it runs from y = -0.0625 to y = -1.125 for a line at y = -1. In the second
    // case the offset is 1 because P2 at y = 3 is nearer to P1 at y = 2 than to P0 at y = 0.
    const double gap = 0.0625, over = 0.125;
    const Case cases[] = {
        {"equal feet: offset from P1",
         'M',
         {0, 0, 0},
         {4, 0, 0},
         {2, -1, 0},
         -1,
         {0, -gap, 0},
         {0, -1 - over, 0},
         {0, -1, 0},
         {4, -1, 0},
         4},
        {"nearer P1",
         'M',
         {0, 0, 0},
         {4, 2, 0},
         {2, 3, 0},
         1,
         {0, gap, 0},
         {0, 3 + over, 0},
         {0, 3, 0},
         {4, 3, 0},
         4},
        {"P1 left of P0 flips v",
         'M',
         {4, 0, 0},
         {0, 0, 0},
         {2, 1, 0},
         -1,
         {4, gap, 0},
         {4, 1 + over, 0},
         {4, 1, 0},
         {0, 1, 0},
         4},
        {"vertical: nearer P0",
         'N',
         {0, 0, 0},
         {1, 3, 0},
         {-2, 1, 0},
         2,
         {-gap, 0, 0},
         {-2 - over, 0, 0},
         {-2, 0, 0},
         {-2, 3, 0},
         3},
        {"oblique",
         'O',
         {0, 0, 0},
         {3, 4, 0},
         {-0.8 + 1.5, 0.6 + 2, 0},
         1,
         {-0.8 * gap, 0.6 * gap, 0},
         {-0.8 * (1 + over), 0.6 * (1 + over), 0},
         {-0.8, 0.6, 0},
         {3 - 0.8, 4 + 0.6, 0},
         5},
        {"parallel",
         'L',
         {0, 0, 0},
         {0, 2, 0},
         {-1, 1, 0},
         1,
         {-gap, 0, 0},
         {-1 - over, 0, 0},
         {-1, 0, 0},
         {-1, 2, 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make(c.kind, c.p0, c.p1, &c.p2);
        // Takes the offset from where P2 stands, in place of the 0.5 from Make, so that Update
        // leaves the line running through P2. The sign follows the direction from P0 to P1: with
        // P1 on the left, a line one unit above has offset -1.
        hvpdim_DeriveFirstOffset(*d);
        ASSERT_EQ(d->Update(), 1);
        EXPECT_NEAR(d->Style.FirstOffset, c.offset, kEps);
        ExpectPt(d->LayoutPts[0], c.g0.x, c.g0.y, "G0");
        ExpectPt(d->LayoutPts[1], c.g1.x, c.g1.y, "G1");
        ExpectPt(d->LayoutPts[4], c.g4.x, c.g4.y, "G4");
        // The table's g5 is compared with LayoutPts[7], the far end of the dimension line. Points
        // 5 and 6 between the ends depend on text fitting and are covered by FittingTable.
        ExpectPt(d->LayoutPts[7], c.g5.x, c.g5.y, "G7");
        EXPECT_NEAR(d->GetMeasuredValue(), c.value, kEps);
    }
}

TEST_F(LinearDimTest, TwoPointFormGetsItsTextPointAtTheMiddle) {
    auto d = Make('M', {0, 0, 0}, {4, 2, 0});
    ASSERT_EQ(d->Update(), 1);
    ASSERT_EQ(d->NumDefPts(), 3);
    // x is halfway between 0 and 4. y is the height of P1, which is 2, plus the 0.5 preset by
    // Make.
    ExpectPt(d->RefPts(2), 2, 2.5, "P2");
    EXPECT_NEAR(d->Style.FirstOffset, 0.5, kEps);
}

TEST_F(LinearDimTest, OffsetsAndDragsKeepPointsConsistent) {
    // P2 stands at x = 1 on a line of length 4, so at a quarter of it. The drag of P0 below
    // depends on this fraction.
    const Pt3D p2(1, 1, 0);
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    // SetFirstOffset moves the text point (and so the line).
    d->SetFirstOffset(2);
    d->Update();
    ExpectPt(d->RefPts(2), 1, 2, "P2 at the new offset");
    ExpectPt(d->LayoutPts[4], 0, 2, "G4");
    // Dragging P0 alone keeps the text at a quarter of the line.
    const int32_t first = 0;
    d->SetPointMarks(1, &first, 1);
    Matrix3D move;
    move.Translate(-4, 0, 0);
    d->Transform(1, move);
    ExpectPt(d->RefPts(0), -4, 0, "P0 moved");
    // The line now runs from -4 to 4, and a quarter of its 8 units from the left is x = -2. The
    // offset of 2 is untouched.
    ExpectPt(d->RefPts(2), -2, 2, "P2 at the same fraction");
    // Dragging the text moves P2 only; the value stays.
    d->SetPointMarks(0, nullptr, 0);
    Matrix3D drag;
    drag.Translate(0.5, 1, 0);
    d->Transform(1, drag);
    ExpectPt(d->RefPts(2), -1.5, 3, "P2 dragged");
    EXPECT_NEAR(d->Style.FirstOffset, 3, kEps);
    // The offset has followed the text from 2 to 3, while the value is still the 8 units between
    // the feet.
    EXPECT_NEAR(d->GetMeasuredValue(), 8, kEps);
}

TEST_F(LinearDimTest, ExtentsScalingAndRefusedFactors) {
    const Pt3D p2(2, 1, 0);
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    // The boxes start inside out, so that the first point taken in sets both corners.
    Pt3D min0(1e12, 1e12, 1e12), max0(-1e12, -1e12, -1e12), min6 = min0, max6 = max0;
    hvpdim_GetExtents(*d, 0, &min0, &max0);
    d->Style.ArrowType = 6;
    hvpdim_GetExtents(*d, 0, &min6, &max6);
    Pt3D diagonal = max0 - min0;
    diagonal.Normalize();
    EXPECT_NEAR((min0 - min6).Length(), 0.1, kEps);
    EXPECT_NEAR((max6 - max0).Length(), 0.1, kEps);
    // The corner moved by 0.1 in length and by 0.1 when projected on the diagonal. Both can hold
    // only if it moved exactly along the diagonal.
    EXPECT_NEAR((max6 - max0) * diagonal, 0.1, kEps);
    // Back to the arrowhead from Make, so the scaling checks below do not run with the enlarged
    // extents.
    d->Style.ArrowType = 2;

    // Line width ×2 (reference 0): lengths, heights and the offset double.
    EXPECT_EQ(d->ScaleLineWidth(2, 0), 1);
    d->Update();
    EXPECT_NEAR(d->Style.TextOffset, 0.125, kEps);
    EXPECT_NEAR(d->Style.ArrowLength, 0.25, kEps);
    EXPECT_NEAR(d->Style.FontHeight, 0.25, kEps);
    // The text piece has its own height, which must follow the style's FontHeight after Update.
    EXPECT_NEAR(d->GetPiece(DIM_PIECE_VALUE)->Height(), 0.25, kEps);
    ExpectPt(d->LayoutPts[4], 0, 2, "line at twice the distance");
    // Factor 1, tiny and non-finite factors change nothing.
    const DimStyleRecord before = d->Style;
    for (double f : {1.0, 1e-7, std::nan(""), static_cast<double>(INFINITY)}) {
        // A refused factor is reported by the return value 0, and the whole style is compared so
        // that a partly applied scale would show.
        EXPECT_EQ(d->ScaleLineWidth(f, 0), 0) << f;
        ExpectSameStyle(d->Style, before);
    }
    // A matrix with a NaN is refused whole.
    Matrix3D bad;
    bad.Translate(std::nan(""), 0, 0);
    const Pt3D p0 = d->RefPts(0);
    d->Transform(2, bad);
    // A NaN that reached the point would fail this comparison too, since EXPECT_NEAR does not
    // accept NaN.
    ExpectPt(d->RefPts(0), p0.x, p0.y, "unchanged by a NaN matrix");

    // A uniform scale by 3 triples lengths and the offset.
    Matrix3D scale;
    scale.ScaleUniform(3);
    scale.SetType(MATRIX3D_SCALE);
    d->Transform(2, scale);
    // The doubling by ScaleLineWidth is still in force, so the gap is 0.0625 * 2 * 3 = 0.375. In
    // the same way the offset goes from 2 to 6.
    EXPECT_NEAR(d->Style.ExtensionGap, 0.0625 * 2 * 3, kEps);
    EXPECT_NEAR(d->Style.FirstOffset, 2 * 3, kEps);
    ExpectPt(d->RefPts(1), 12, 0, "P1 scaled");
    ExpectPt(d->LayoutPts[4], 0, 6, "line scaled");
}

// ---- text layout ----

TEST_F(LinearDimTest, MainTextPlacementTable) {
    struct Case {
        uint8_t kind;
        uint8_t placement;
        double angle;
    };
    // Placements 1 and 5 keep the text level for every kind, while 2, 3 and 4 turn it along the
    // line: 90 degrees for 'N', 45 for 'O'. Placement 0 is expected to give the same result as 1.
    const Case cases[] = {{'M', 1, 0},  {'M', 2, 0},  {'M', 3, 0},  {'M', 4, 0},  {'M', 5, 0}, {'M', 0, 0},
                          {'N', 1, 0},  {'N', 2, 90}, {'N', 3, 90}, {'N', 4, 90}, {'N', 5, 0}, {'O', 1, 0},
                          {'O', 2, 45}, {'O', 3, 45}, {'O', 4, 45}, {'O', 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " placement " + std::to_string(c.placement));
        const Pt3D p1 = c.kind == 'N' ? Pt3D(0, 4, 0) : c.kind == 'O' ? Pt3D(4, 4, 0) : Pt3D(4, 0, 0);
        // P2 is beside the middle of the measured distance in each kind. For 'O' the middle is (2,
        // 2), and (1.5, 2.5) lies off it at right angles to the line.
        const Pt3D p2 = c.kind == 'N' ? Pt3D(-1, 2, 0) : c.kind == 'O' ? Pt3D(1.5, 2.5, 0) : Pt3D(2, 1, 0);
        auto d = Make(c.kind, {0, 0, 0}, p1, &p2);
        d->Style.TextPlacement = c.placement;
        hvpdim_DeriveFirstOffset(*d);
        ASSERT_EQ(d->Update(), 1);
        EXPECT_EQ(d->Style.TextPlacement, c.placement) << "the stored code is kept";
        const TextClass* main = d->GetPiece(DIM_PIECE_VALUE);
        ASSERT_NE(main, nullptr);
        EXPECT_NEAR(main->Font().GetAngle(), c.angle, 1e-4);
        Pt3D box[5];
        ASSERT_EQ(d->GetTextBox(DIM_BOX_MAIN_TEXT, box), 1);
        // The corners run around the box from the text's origin: 0 to 1 is its height and 0 to 3
        // its width, so both lengths hold for turned text.
        const double w = (box[3] - box[0]).Length(), h = (box[1] - box[0]).Length();
        const Pt3D A = d->RefPts(2), o = main->RefPts(0);
        const Pt3D X(1, 0, 0), Y(0, 1, 0);
        const double off = 0.0625;
        // The default is a box centred on P2, for level text: half a width back and half a height
        // down. The branches below replace it where the text is turned or stands over or under the
        // line.
        Pt3D expected = A - X * (w / 2) - Y * (h / 2);
        const uint8_t p = c.placement;
        if (c.kind == 'M' && p == 3)
            expected = A - X * (w / 2) + Y * off;
        // Under the line the origin must go down by the full text height as well as the gap,
        // because the origin is at the bottom of the text.
        if (c.kind == 'M' && p == 4)
            expected = A - X * (w / 2) - Y * h - Y * off;
        // Text turned by 90 degrees runs along Y and has its top towards -X. Centring therefore
        // moves the origin down by half the width and right by half the height.
        if (c.kind == 'N' && p == 2)
            expected = A - Y * (w / 2) + X * (h / 2);
        if (c.kind == 'N' && p == 3)
            expected = A - Y * (w / 2) - X * off;
        if (c.kind == 'N' && p == 4)
            expected = A - Y * (w / 2) + X * off + X * h;
        // For the aligned kind r points along the 45 degree line and n at right angles to it, up
        // and to the left. They take the parts that X and Y have for 'M'.
        const Pt3D r = Pt3D(1, 1, 0) * (1 / std::sqrt(2.0)), n = Pt3D(-1, 1, 0) * (1 / std::sqrt(2.0));
        if (c.kind == 'O' && p == 2)
            expected = A - r * (w / 2) - n * (h / 2);
        if (c.kind == 'O' && p == 3)
            expected = A - r * (w / 2) + n * off;
        if (c.kind == 'O' && p == 4)
            expected = A - r * (w / 2) - n * off - n * h;
        ExpectPt(o, expected.x, expected.y, "main text origin");
    }
}

// A stacked fraction: the parts two thirds high, the numerator above and the
// denominator below the middle of the main text's right side, the block moved
// back by half the numerator; over and under the line of 'M' and 'N' the text
// stands 0.198 of its height further off, the aligned kinds not.
TEST_F(LinearDimTest, StackedFractionTable) {
    // Held as a local object for the whole test, so the stacked and the plain dimension of each
    // case are formatted under the same units.
    DimDisplayScope display(UNIT_INCH);
    struct Case {
        uint8_t kind;
        uint8_t placement;
        double lift;  // along the text's up direction, in main-text heights
    };
    const Case cases[] = {{'M', DIM_PLACE_HORIZONTAL, 0}, {'M', DIM_PLACE_OVER, 0.198},
                          {'M', DIM_PLACE_UNDER, -0.198}, {'N', DIM_PLACE_OVER, 0.198},
                          {'N', DIM_PLACE_UNDER, -0.198}, {'O', DIM_PLACE_OVER, 0},
                          {'O', DIM_PLACE_BREAK_IN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)) + " placement " + std::to_string(c.placement));
        // 4.5 along the measuring direction: "4" and 1/2.
        const double k = c.kind == 'O' ? 4.5 / std::sqrt(2.0) : 4.5;
        // The coordinates of the 'O' case are 4.5 / sqrt(2), about 3.182 each, which makes the
        // diagonal 4.5 long.
        const Pt3D p1 = c.kind == 'N' ? Pt3D(0, 4.5, 0) : c.kind == 'O' ? Pt3D(k, k, 0) : Pt3D(4.5, 0, 0);
        const Pt3D p2 = c.kind == 'N' ? Pt3D(-1, 2, 0) : c.kind == 'O' ? Pt3D(1.5, 2.5, 0) : Pt3D(2, 1, 0);
        // Builds the same dimension under different tolerance modes. Mode 10 stacks the fraction
        // and mode 1 does not, so the difference between the two results is the effect of stacking
        // alone.
        auto laidOut = [&](int16_t toleranceMode) {
            auto d = Make(c.kind, {0, 0, 0}, p1, &p2);
            d->Style.TextPlacement = c.placement;
            d->Style.ToleranceMode = toleranceMode;
            hvpdim_DeriveFirstOffset(*d);
            EXPECT_EQ(d->Update(), 1);
            return d;
        };
        auto stacked = laidOut(10);
        auto plain = laidOut(1);
        EXPECT_EQ(PieceText(*stacked, DIM_PIECE_VALUE), "4");
        EXPECT_EQ(PieceText(*stacked, DIM_PIECE_NUMERATOR), "1");
        EXPECT_EQ(PieceText(*stacked, DIM_PIECE_DENOMINATOR), "2");
        const TextClass* main = stacked->GetPiece(DIM_PIECE_VALUE);
        const TextClass* num = stacked->GetPiece(DIM_PIECE_NUMERATOR);
        const TextClass* den = stacked->GetPiece(DIM_PIECE_DENOMINATOR);
        ASSERT_TRUE(main != nullptr && num != nullptr && den != nullptr);
        EXPECT_NEAR(num->Height(), 0.125 * 0.6666, 1e-6);  // stored as a float
        EXPECT_NEAR(den->Height(), 0.125 * 0.6666, 1e-6);

        // The text frame: along the baseline and up.
        const double a = main->Font().GetAngle() * M_PI / 180.0;
        // Positions are checked along these two directions, so one set of formulas covers level,
        // upright and slanted text.
        const Pt3D along(std::cos(a), std::sin(a), 0), up(-std::sin(a), std::cos(a), 0);
        Pt3D m[5], n[5];
        main->Layout(0, main->RefPts(0), m);
        num->Layout(0, num->RefPts(0), n);
        const double hMain = (m[1] - m[0]).Length(), wMain = (m[3] - m[0]).Length();
        const double h3 = (n[1] - n[0]).Length(), w3 = (n[3] - n[0]).Length();
        const Pt3D rightMiddle = (m[2] + m[3]) * 0.5;
        // Numerator 0.1 of its height above, denominator 1.1 below the middle
        // of the main text's right side (the block moved back together).
        const Pt3D numAt = rightMiddle + up * (0.1 * h3), denAt = rightMiddle - up * (1.1 * h3);
        // Both parts are measured from the main text where it finally stands, so this check does
        // not depend on the shift of the block. The denominator's origin is 1.1 heights down and
        // its top 0.1 down, which leaves 0.2 of a height between the parts.
        ExpectPt(num->RefPts(0), numAt.x, numAt.y, "numerator");
        ExpectPt(den->RefPts(0), denAt.x, denAt.y, "denominator");
        // The product of two points is the dot product, here the distance from P2 along the text.
        // Centred text would give minus half its own width; the rest is the shift for the
        // numerator.
        EXPECT_NEAR((main->RefPts(0) - p2) * along, -wMain / 2 - w3 / 2, 1e-6)
            << "block moved back by half the numerator";

        // The lift over or under the line against the same dimension unstacked.
        const TextClass* flat = plain->GetPiece(DIM_PIECE_VALUE);
        ASSERT_NE(flat, nullptr);
        // Only the part along the up direction counts here, because the stacked text has also
        // moved back along the line. A text height of 0.125 gives a lift of about 0.025.
        EXPECT_NEAR((main->RefPts(0) - flat->RefPts(0)) * up, c.lift * hMain, 1e-6);
    }
}

TEST_F(LinearDimTest, SuffixPrefixAndDualTexts) {
    const Pt3D p2(2, 1, 0);
    struct Case {
        const char* name;
        const char* pattern;
        uint16_t standard;
        bool centred;  // the whole block centred on P2
    };
    // The # stands for the measured value. AB and BA use the same letters, so prefix and suffix
    // are equally wide and the main text between them stays centred at x = 2.
    const Case cases[] = {{"prefix and suffix of equal width", "AB#BA", DIM_STD_NONE, true},
                          {"dual stacked", "#", DIM_STD_DUAL_STACKED, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        d->Style.StandardCode = c.standard;
        d->SetText(c.pattern);
        hvpdim_DeriveFirstOffset(*d);
        ASSERT_EQ(d->Update(), 1);
        // The main text with its tolerances, without prefix and suffix.
        const Pt3D centre = Centre(*d, DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX);
        if (c.centred)
            EXPECT_NEAR(centre.x, 2, 1e-6);
        if (c.standard == DIM_STD_DUAL_STACKED) {
            ASSERT_NE(d->GetPiece(DIM_PIECE_DUAL), nullptr);
            EXPECT_NE(PieceText(*d, DIM_PIECE_DUAL).find('['), std::string::npos);
            // The bracketed alternate value is expected below the main text, so its origin has the
            // smaller y.
            EXPECT_LT(d->GetPiece(DIM_PIECE_DUAL)->RefPts(0).y, d->GetPiece(DIM_PIECE_VALUE)->RefPts(0).y);
        }
    }
    // Dual side: the alternate value follows the main text in piece 0.
    {
        auto dual = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        dual->Style.StandardCode = DIM_STD_DUAL_SIDE;
        hvpdim_DeriveFirstOffset(*dual);
        ASSERT_EQ(dual->Update(), 1);
        EXPECT_NE(PieceText(*dual, DIM_PIECE_VALUE).find(" ["), std::string::npos);
    }
    // Stacked limits are centred on P2 whatever the placement says.
    for (uint8_t placement : {DIM_PLACE_HORIZONTAL, DIM_PLACE_OVER}) {
        auto limits = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        limits->Style.ToleranceMode = 5;
        limits->Style.TextPlacement = placement;
        limits->Style.UpperTolerance = 0.1;
        limits->Style.LowerTolerance = -0.1;
        hvpdim_DeriveFirstOffset(*limits);
        ASSERT_EQ(limits->Update(), 1);
        ASSERT_NE(limits->GetPiece(DIM_PIECE_UPPER), nullptr);
        const Pt3D centre = Centre(*limits, DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX);
        EXPECT_NEAR(centre.x, 2, 1e-6) << int(placement);
        // The placement over the line would raise a plain text, so y = 1 shows that stacked limits
        // ignore it.
        EXPECT_NEAR(centre.y, 1, 1e-6) << int(placement);
    }
    // A suffix with a paragraph mark stands under the main text's start.
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    // The C++ literal holds one backslash followed by P. The text after that mark becomes the
    // suffix and starts a new line under the value.
    d->SetText("#\\Pmax");
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    ASSERT_NE(d->GetPiece(DIM_PIECE_SUFFIX), nullptr);
    EXPECT_NEAR(d->GetPiece(DIM_PIECE_SUFFIX)->RefPts(0).x, d->GetPiece(DIM_PIECE_VALUE)->RefPts(0).x, 1e-6);
    // Deviations stand right of the main text, the upper above the lower.
    auto t = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    t->Style.ToleranceMode = 3;
    t->Style.UpperTolerance = 0.01;
    t->Style.LowerTolerance = -0.02;
    hvpdim_DeriveFirstOffset(*t);
    t->Update();
    ASSERT_NE(t->GetPiece(DIM_PIECE_UPPER), nullptr);
    ASSERT_NE(t->GetPiece(DIM_PIECE_LOWER), nullptr);
    EXPECT_GT(t->GetPiece(DIM_PIECE_UPPER)->RefPts(0).x, t->GetPiece(DIM_PIECE_VALUE)->RefPts(0).x);
    EXPECT_GT(t->GetPiece(DIM_PIECE_UPPER)->RefPts(0).y, t->GetPiece(DIM_PIECE_LOWER)->RefPts(0).y);
}

// ---- fitting ----

TEST_F(LinearDimTest, FittingTable) {
    struct Case {
        const char* name;
        uint8_t kind;
        double length;  // P0 at the origin, P1 this far along the kind's axis
        double along;   // P2 this far along, 1 off the line
        double leader, arrowLength;
        int16_t arrowType, leaderPresent;
        uint8_t placement;
        const char* pattern;
        // Expected along-axis coordinates of G4 ... G9 (NAN: not checked).
        double g[6];
    };
    // Marks table entries that depend on glyph widths or do not matter to the case; the loop below
    // skips them.
    const double N = NAN;
    // With the arrowheads outside, the tails reach past the feet by the leader length: 1.2 + 0.25
    // = 1.45. When the leader is 0 they reach 0.375, three arrow lengths of 0.125, which gives
    // -0.375 and 0.2 + 0.375 = 0.575.
    const Case cases[] = {
        {"text outside past E2", 'M', 4, 6, 0.25, 0.125, 2, 0, 1, "#", {0, 6, 0, 4, N, N}},
        {"short line: arrowheads outside, no inner line",
         'M',
         0.2,
         0.1,
         0,
         0.125,
         2,
         0,
         1,
         "#",
         {0, -0.375, 0.575, 0.2, 0, 0.575}},
        {"short line with the inner line",
         'M',
         0.2,
         0.1,
         0,
         0.125,
         2,
         1,
         1,
         "#",
         {0, -0.375, 0.575, 0.2, 0.575, 0}},
        {"placement 5 never breaks", 'M', 4, 2, 0.25, 0.125, 2, 0, 5, "#", {0, 2, 2, 4, 0, 2}},
        {"t = 0 keeps the text inside", 'M', 4, 0, 0.25, 0.125, 2, 0, 3, "#", {0, N, N, 4, N, N}},
        {"t = 1 keeps the text inside", 'M', 4, 4, 0.25, 0.125, 2, 0, 3, "#", {0, N, N, 4, N, N}},
        {"vertical compares the text's height",
         'N',
         1.2,
         0.6,
         0.25,
         0.125,
         2,
         0,
         1,
         "long text #",
         {0, N, N, 1.2, N, N}},
        {"horizontal compares the width",
         'M',
         1.2,
         0.6,
         0.25,
         0.125,
         2,
         0,
         1,
         "long text #",
         {0, 1.45, 0, 1.2, 0, 0}},
        {"no arrowhead: only the leaders count",
         'M',
         0.3,
         0.6,
         0.05,
         0.5,
         4,
         0,
         1,
         "#",
         {0, 0.6, 0, 0.3, N, N}},
        {"arrowheads count", 'M', 0.3, 0.6, 0.05, 0.5, 2, 0, 1, "#", {0, -0.05, 0.6, 0.3, N, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool vertical = c.kind == 'N';
        const Pt3D p1 = vertical ? Pt3D(0, c.length, 0) : Pt3D(c.length, 0, 0);
        // P2 is one unit off the measured points, to the left for 'N' and above for 'M'. The whole
        // dimension line then has x = -1 or y = 1, which the loop checks together with the
        // position along the line.
        const Pt3D p2 = vertical ? Pt3D(-1, c.along, 0) : Pt3D(c.along, 1, 0);
        auto d = Make(c.kind, {0, 0, 0}, p1, &p2);
        d->Style.ArrowLeader = c.leader;
        d->Style.ArrowLength = c.arrowLength;
        // The last two cases differ in this field only. Without arrowheads two leaders of 0.05 fit
        // into 0.3; with them two lengths of 0.5 do not, and the tail goes outside to -0.05.
        d->Style.ArrowType = static_cast<uint16_t>(c.arrowType);
        d->Style.LeaderPresent = c.leaderPresent;
        d->Style.TextPlacement = c.placement;
        d->SetText(c.pattern);
        hvpdim_DeriveFirstOffset(*d);
        ASSERT_EQ(d->Update(), 1);
        for (int i = 0; i < 6; ++i) {
            if (std::isnan(c.g[i]))
                continue;
            const Pt3D& g = d->LayoutPts[static_cast<std::size_t>(4 + i)];
            EXPECT_NEAR(vertical ? g.y : g.x, c.g[i], 1e-6) << "G" << 4 + i;
            EXPECT_NEAR(vertical ? g.x : g.y, vertical ? -1 : 1, 1e-6) << "G" << 4 + i << " on the line";
        }
        // Chosen by the case name: a case renamed so that it no longer starts with "t = " loses
        // this check without any failure. Here t is the fraction of P2 along the line, tested at
        // both of its ends.
        if (std::string(c.name).rfind("t = ", 0) == 0)
            EXPECT_NEAR(Centre(*d, DIM_BOX_MAIN_TEXT).x, c.along, 1e-6) << "text stays at P2";
    }
}

// ---- following an attached line; a lost attachment ----

TEST_F(LinearDimTest, FollowsAnEditedLineAndKeepsLastPointsWhenItGoes) {
    const Pt3D a(0, 0, 0), b(4, 0, 0);
    LineClass line(&a, &b);
    const Pt3D p2(1, 1, 0);
    auto d = Make('O', a, b, &p2);
    // Code -1 ties a point to the start of its curve and -3 to the end, so both feet hang on the
    // same line.
    d->CurveIndex = {-1, -3};
    link_Add(&line, d.get(), LINK_DIM_TEXT, 0, 0);
    hvpdim_DeriveFirstOffset(*d);
    ASSERT_EQ(d->Update(), 1);
    line.SetPts(1, 8, 0, 0);
    line.Update();
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(1), 8, 0, "P1 follows the line's end");
    // P2 stood at 1 of 4, a quarter, and goes to 2 of 8 with its offset of 1 unchanged.
    ExpectPt(d->RefPts(2), 2, 1, "P2 keeps offset and fraction");
    EXPECT_NEAR(d->GetMeasuredValue(), 8, kEps);
    EXPECT_FALSE(d->IsDangling());

    // The line deleted: the dimension keeps its points and draws dashed.
    line.Flags().SetDeleteState(1);
    // Update reports the lost curve with 0 but leaves the points from the last good layout in
    // place.
    EXPECT_EQ(d->Update(), 0);
    ExpectPt(d->RefPts(1), 8, 0, "P1 kept, not at the origin");
    EXPECT_TRUE(d->IsDangling());
    port_.Clear();
    d->Draw(1);
    EXPECT_TRUE(port_.lines.empty());
    EXPECT_FALSE(port_.dashed.empty());
    // The link is removed while both the line and the dimension are still alive; they are local
    // and go at the end of the test.
    link_DeleteLinked(d.get(), 0, 0);
}

// The parallel kind measures between its two curves by the attachment codes;
// the other kinds take the codes' points as they stand.
TEST_F(LinearDimTest, ParallelKindTakesItsPointsBetweenTwoCurves) {
    enum Shape { kLowLine, kHighLine, kUpright, kCircleLow, kCircleHigh };
    auto make = [](Shape shape) -> std::unique_ptr<EntData> {
        auto line = [](Pt3D a, Pt3D b) { return std::make_unique<LineClass>(&a, &b); };
        switch (shape) {
            case kLowLine:
                return line({0, 0, 0}, {4, 0, 0});
            case kHighLine:
                return line({1, 2, 0}, {5, 2, 0});
            case kUpright:
                return line({2, 1, 0}, {2, 3, 0});
            case kCircleLow:
                return std::make_unique<CircleClass>(Pt3D(2, 6, 0), 1.0);
            case kCircleHigh:
                return std::make_unique<CircleClass>(Pt3D(7, 6, 0), 0.5);
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        uint8_t kind;
        Shape first, second;
        // One attachment code for each curve: -1 is its start, -3 its end and -4 a centre. With
        // -10 the curve names no point of its own, and the foot of the other point is used, or the
        // closest points if neither curve names one.
        int32_t k1, k2;
        Pt3D A, B;
    };
    // The foot stays within the segment. The low line covers x from 0 to 4 and the high line x
    // from 1 to 5, so the start (0, 0) finds its foot at (1, 2), and the end (5, 2) finds its foot
    // at (4, 0).
    const Case cases[] = {
        {"start of the first, its foot on the second",
         'L',
         kLowLine,
         kHighLine,
         -1,
         -10,
         {0, 0, 0},
         {1, 2, 0}},
        {"start of the second, its foot on the first",
         'L',
         kLowLine,
         kHighLine,
         -10,
         -1,
         {1, 0, 0},
         {1, 2, 0}},
        {"end of the first", 'L', kHighLine, kLowLine, -3, -10, {5, 2, 0}, {4, 0, 0}},
        {"end of the second", 'L', kLowLine, kHighLine, -10, -3, {4, 0, 0}, {5, 2, 0}},
        {"a centre and the foot of it", 'L', kCircleLow, kLowLine, -4, -10, {2, 6, 0}, {2, 0, 0}},
        {"the foot of the second's centre", 'L', kLowLine, kCircleLow, -2, -4, {2, 0, 0}, {2, 6, 0}},
        {"two centres", 'L', kCircleLow, kCircleHigh, -4, -4, {2, 6, 0}, {7, 6, 0}},
        {"no code: the closest points", 'L', kLowLine, kUpright, -10, -10, {2, 0, 0}, {2, 1, 0}},
        {"the oblique kind keeps the codes' points", 'O', kLowLine, kHighLine, -1, -3, {0, 0, 0}, {5, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = make(c.first);
        auto second = make(c.second);
        const Pt3D p2(2, -1, 0);
        // The starting points are far from the curves, so the expected values can come only from
        // the attachments.
        auto d = Make(c.kind, {9, 9, 0}, {9, 12, 0}, &p2);
        d->CurveIndex = {c.k1, c.k2};
        // The order of the links matters: the first linked curve supplies P0 and the second P1.
        link_Add(first.get(), d.get(), LINK_DIM_TEXT, 0, 0);
        link_Add(second.get(), d.get(), LINK_DIM_TEXT, 0, 0);
        ASSERT_EQ(d->Update(), 1);
        ExpectPt(d->RefPts(0), c.A.x, c.A.y, "P0");
        ExpectPt(d->RefPts(1), c.B.x, c.B.y, "P1");
        EXPECT_NEAR(d->GetMeasuredValue(), (c.B - c.A).Length(), 1e-6);
        EXPECT_FALSE(d->IsDangling());
        // The links must go before the curves, which are freed at the end of each round.
        link_DeleteLinked(d.get(), 0, 0);
    }

    // Reversed parents swap the refined points; a missing or deleted second
    // curve leaves the refinement out.
    auto low = make(kLowLine), high = make(kHighLine);
    const Pt3D p2(2, -1, 0);
    auto d = Make('L', {9, 9, 0}, {9, 12, 0}, &p2);
    // Unswapped, these codes give (0, 0) and its foot (1, 2), as in the first case of the table.
    // The flag set next exchanges the two.
    d->CurveIndex = {-1, -10};
    d->Style.DimFlags |= DIMFLAG_REVERSED_PARENTS;
    link_Add(low.get(), d.get(), LINK_DIM_TEXT, 0, 0);
    link_Add(high.get(), d.get(), LINK_DIM_TEXT, 0, 0);
    ASSERT_EQ(d->Update(), 1);
    ExpectPt(d->RefPts(0), 1, 2, "P0 after the swap");
    ExpectPt(d->RefPts(1), 0, 0, "P1 after the swap");
    // Values no curve here could produce, so the checks after the two refusals can tell that A and
    // B were not written.
    Pt3D A(-1, -1, 0), B(-2, -2, 0);
    EXPECT_FALSE(hvpdim_ParallelFromCurves(*d, low.get(), nullptr, &A, &B));
    high->Flags().SetDeleteState(1);
    EXPECT_FALSE(hvpdim_ParallelFromCurves(*d, low.get(), high.get(), &A, &B));
    ExpectPt(A, -1, -1, "A untouched");
    ExpectPt(B, -2, -2, "B untouched");
    high->Flags().SetDeleteState(0);
    link_DeleteLinked(d.get(), 0, 0);
}

// ---- the shared operations ----

TEST_F(LinearDimTest, ReadDimensionIsLaidOutOnceAtItsFirstDraw) {
    const Pt3D p2(2, 1, 0);
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    d->Style.FirstOffset = 1;  // as the record keeps it
    // Puts the dimension into the state of one just read. There is no Update in this test up to
    // the draw, so a layout can come only from Draw itself.
    d->NeedsLayout = 1;
    d->Draw(1);
    EXPECT_EQ(d->NeedsLayout, 0);
    ExpectPt(d->LayoutPts[7], 4, 1, "laid out");
    // The size is asserted because the next lines index the arrows.
    ASSERT_EQ(port_.arrows.size(), 2u);
    ExpectPt(port_.arrows[0].a, 0, 1, "first tip");
    ExpectPt(port_.arrows[1].a, 4, 1, "second tip");
    // A second draw lays nothing out again: a moved point shows only after an update.
    d->SetPts(1, 6, 0, 0);
    port_.Clear();
    d->Draw(1);
    ExpectPt(d->LayoutPts[7], 4, 1, "not laid out again");
    ExpectPt(port_.arrows[1].a, 4, 1, "drawn from the kept layout");
    // Modes 2 and -2 measure the texts without drawing them; they leave the lines alone.
    for (int mode : {2, -2}) {
        port_.Clear();
        d->Draw(mode);
        EXPECT_FALSE(port_.lines.empty()) << mode;
    }
}

TEST_F(LinearDimTest, DisplayPiecesMatchWhatIsDrawn) {
    // A line of 0.2 is too short for the text and arrowheads, as in FittingTable. The strokes then
    // lie outside, and LeaderPresent decides whether there is also an inner line.
    const Pt3D p2(0.1, 1, 0);
    for (int16_t leaderPresent : {0, 1}) {
        SCOPED_TRACE(leaderPresent);
        auto d = Make('M', {0, 0, 0}, {0.2, 0, 0}, &p2);
        d->Style.LeaderPresent = leaderPresent;
        d->Style.ArrowLeader = 0;
        hvpdim_DeriveFirstOffset(*d);
        d->Update();
        port_.Clear();
        d->Draw(1);
        std::vector<std::unique_ptr<EntData>> pieces;
        d->GetDisplayPieces(&pieces);
        std::vector<RecordingDimPort::Segment> fromPieces;
        int texts = 0;
        // Lines are collected in order for the comparison; any other piece counts as text.
        for (const auto& e : pieces) {
            if (e->Type() == ENT_LINE)
                fromPieces.push_back({e->RefPts(0), e->RefPts(1)});
            else
                ++texts;
        }
        EXPECT_GE(texts, 1);
        std::vector<RecordingDimPort::Segment> drawn;
        // Strokes of zero length are dropped from the recording, since they are not expected among
        // the pieces.
        for (const auto& s : port_.lines)
            if ((s.b - s.a).Length() > 1e-12)
                drawn.push_back(s);
        // Equal counts are needed before indexing. The loop then also requires the same order and
        // the same direction of each stroke.
        ASSERT_EQ(drawn.size(), fromPieces.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            ExpectPt(fromPieces[i].a, drawn[i].a.x, drawn[i].a.y, "start");
            ExpectPt(fromPieces[i].b, drawn[i].b.x, drawn[i].b.y, "end");
        }
    }
}

TEST_F(LinearDimTest, CloneOwnsItsPiecesAndNamesEndWithTheId) {
    const Pt3D p2(2, 1, 0);
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    Matrix3D move;
    move.Translate(0, 5, 0);
    // The caller owns what Clone returns, so it goes straight into a unique_ptr.
    std::unique_ptr<EntData> copyEntity(d->Clone(move));
    DimenClass* copy = dim_Of(copyEntity.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetPiece(0), d->GetPiece(0));
    const std::string text = PieceText(*d, 0);
    // The original is destroyed before the copy's text is read, so a text piece shared between the
    // two would be exposed here. The move of 5 takes the line from y = 1 to y = 6.
    d.reset();
    EXPECT_EQ(PieceText(*copy, 0), text);
    ExpectPt(copy->LayoutPts[4], 0, 6, "copy laid out at its place");
    copy->Flags().entityId = 12;
    char name[64];
    const std::string got = copy->DefaultName(name, sizeof name, 1);
    // substr below counts back three characters from the end, so a shorter name must stop the test
    // first.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got.substr(got.size() - 3), "_12");
    EXPECT_EQ(got, std::string(name));
}

// A history of one command that keeps the recorded block as the undo list does.
class BlockRecorder : public UndoRecorder {
  public:
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData*) override { return 1; }
    int16_t SaveMiscData(EntData*, const void* block, int32_t size, const UndoMiscCallbacks& c) override {
        const auto* bytes = static_cast<const unsigned char*>(block);
        // The block is copied byte by byte, including anything it points to only as a pointer.
        // What it holds stays alive until the release callback is run on the saved bytes.
        saved.assign(bytes, bytes + size);
        callbacks = c;
        return 1;
    }
    // Undo or redo: capture the current state, restore the saved one, release it.
    void Exchange(EntData* entity) {
        // The present state must be captured before restore overwrites it, because it becomes the
        // saved block for the next exchange. Calling Exchange repeatedly therefore alternates
        // between undo and redo.
        std::vector<unsigned char> captured;
        ASSERT_TRUE(callbacks.capture(entity, &captured));
        callbacks.restore(entity, saved.data(), static_cast<int32_t>(saved.size()));
        // The old block is released only after it has been restored, and before its bytes are
        // replaced by the captured ones.
        callbacks.release(saved.data());
        saved = captured;
    }
    std::vector<unsigned char> saved;
    UndoMiscCallbacks callbacks;
};

TEST_F(LinearDimTest, UndoAndRedoOfATextChangeAlternateAnyNumberOfTimes) {
    const Pt3D p2(2, 1, 0);
    auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    BlockRecorder history;
    undo_SetRecorder(&history);
    // Hands the state to the recorder before the text is changed; called later, it would save the
    // changed text.
    ASSERT_EQ(d->Undo(UNDO_MISC_DATA, 0), 1);
    const std::string before = d->GetText();
    d->SetText("changed #");
    d->Update();
    const std::string after = d->GetText();
    ASSERT_NE(before, after);
    // Several rounds are run because each exchange releases one block and keeps another. A text
    // freed too early or shared between blocks would show in a later round.
    for (int round = 0; round < 3; ++round) {
        history.Exchange(d.get());
        d->Update();
        EXPECT_EQ(d->GetText(), before) << "undo " << round;
        history.Exchange(d.get());
        d->Update();
        EXPECT_EQ(d->GetText(), after) << "redo " << round;
    }
    // The last block is still held by the recorder and has to be released by hand. The recorder is
    // then taken out, since it is a local object.
    history.callbacks.release(history.saved.data());
    undo_SetRecorder(nullptr);
}

// Undo and redo alone (no layout after them, as the history runs them) bring
// back the lines as they were fitted around the texts: a larger text breaks
// the dimension line wider, and after its undo the line runs as before.
TEST_F(LinearDimTest, UndoOfAStyleOrTextChangeBringsBackTheFittedLines) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(DimenClass&);
    };
    const Case cases[] = {
        {"larger text", [](DimenClass& d) { d.Style.FontHeight = 0.4; }},
        {"longer text", [](DimenClass& d) { d.SetText("# overall"); }},
        {"text over the line", [](DimenClass& d) { d.Style.TextPlacement = DIM_PLACE_OVER; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D p2(2, 1, 0);
        auto d = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        hvpdim_DeriveFirstOffset(*d);
        d->Update();
        BlockRecorder history;
        undo_SetRecorder(&history);
        ASSERT_EQ(d->Undo(UNDO_MISC_DATA, 0), 1);
        const auto before = d->LayoutPts;
        Pt3D beforeMin(1e9, 1e9, 1e9), beforeMax(-1e9, -1e9, -1e9);
        d->GetExtents(0, &beforeMin, &beforeMax);
        c.change(*d);
        // The changes write into the style directly, so the text pieces are brought into line with
        // it before the layout measures them.
        d->SyncPieces();
        d->Update();
        const auto after = d->LayoutPts;
        ASSERT_NE(before, after) << "the change did not move the lines";
        for (int round = 0; round < 2; ++round) {
            // Unlike the test before, no Update follows the exchange: the layout points themselves
            // must come back with the block.
            history.Exchange(d.get());
            EXPECT_EQ(d->LayoutPts, before) << "undo " << round;
            Pt3D min(1e9, 1e9, 1e9), max(-1e9, -1e9, -1e9);
            d->GetExtents(0, &min, &max);
            ExpectPt(min, beforeMin.x, beforeMin.y, "extents after undo");
            ExpectPt(max, beforeMax.x, beforeMax.y, "extents after undo");
            port_.Clear();
            d->Draw(1);
            ASSERT_FALSE(port_.lines.empty());
            // The first stroke ends where the line breaks for the text, which is LayoutPts[5].
            // This is the point that a larger or longer text moves.
            EXPECT_NEAR(port_.lines[0].b.x, before[5].x, 1e-9) << "drawn as laid out before";
            history.Exchange(d.get());
            EXPECT_EQ(d->LayoutPts, after) << "redo " << round;
        }
        history.callbacks.release(history.saved.data());
        undo_SetRecorder(nullptr);
    }
}

// Hit tests that find nothing but the text box, with the pick rectangle given.
class BoxOnlyHits : public HitTestPort {
  public:
    double rect[4] = {};
    // Starting values that mean no hit: a stored kind of 0 and an index of -1.
    int stored = 0, index = -1;
    Pt3D point;
    bool PickRectangle(const PickRequest*, double r[4]) const override {
        for (int i = 0; i < 4; ++i)
            r[i] = rect[i];
        return true;
    }
    void Selection_StoreEntityHit(PickResult*, EntData&, int kind, const Pt3D& p) override {
        stored = kind;
        point = p;
    }
    void PickResultSetLastIndex(PickResult*, int i) override { index = i; }
};

TEST_F(LinearDimTest, PickInsideTheRotatedTextBoxHitsTheTextPoint) {
    const Pt3D p2(2, 2, 0);
    auto d = Make('O', {0, 0, 0}, {4, 4, 0}, &p2);
    d->Style.TextPlacement = DIM_PLACE_BREAK_IN;
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    BoxOnlyHits hits;
    HitTestPortScope scope(&hits);
    const Pt3D c = Centre(*d, 0);
    // A tiny rectangle around the centre of the text, well away from the edges of its box. The
    // null arguments of Pick do not matter, as this port answers from rect.
    const double r[4] = {c.x - 0.01, c.y - 0.01, c.x + 0.01, c.y + 0.01};
    std::copy(r, r + 4, hits.rect);
    EXPECT_EQ(d->Pick(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(hits.stored, 3);
    // Index 2 is P2, the text point, so a hit anywhere in the box lets the user take hold of the
    // text.
    EXPECT_EQ(hits.index, 2);
    ExpectPt(hits.point, d->RefPts(2).x, d->RefPts(2).y, "the text point");
    // Far outside the box nothing is hit.
    const double away[4] = {c.x + 3, c.y - 3, c.x + 3.02, c.y - 2.98};
    std::copy(away, away + 4, hits.rect);
    hits.stored = 0;
    EXPECT_EQ(d->Pick(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(hits.stored, 0);
}

// Hit tests whose request holds no pick rectangle, as in the program: the
// text box is tested against the box the pick hands every hit test.
class NoRequestRectangle : public BoxOnlyHits {
  public:
    // Reports that there is no rectangle and leaves the array unset, so Pick has to fall back on
    // the box it was given.
    bool PickRectangle(const PickRequest*, double[4]) const override { return false; }
};

TEST_F(LinearDimTest, PickUsesTheHitBoxWhenTheRequestHasNoRectangle) {
    const Pt3D p2(2, 2, 0);
    auto d = Make('O', {0, 0, 0}, {4, 4, 0}, &p2);
    d->Style.TextPlacement = DIM_PLACE_BREAK_IN;
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    NoRequestRectangle hits;
    HitTestPortScope scope(&hits);
    const Pt3D c = Centre(*d, 0);
    // Given as the pick gives it (left, bottom, right, top), and turned about.
    double box[4] = {c.x - 0.01, c.y - 0.01, c.x + 0.01, c.y + 0.01};
    EXPECT_EQ(d->Pick(nullptr, nullptr, box), 1);
    EXPECT_EQ(hits.stored, 3);
    // The opposite corners are exchanged, so left is greater than right and bottom greater than
    // top. The test must put them in order before comparing.
    double turned[4] = {c.x + 0.01, c.y + 0.01, c.x - 0.01, c.y - 0.01};
    hits.stored = 0;
    EXPECT_EQ(d->Pick(nullptr, nullptr, turned), 1);
    EXPECT_EQ(hits.stored, 3);
    double away[4] = {c.x + 3, c.y - 3, c.x + 3.02, c.y - 2.98};
    hits.stored = 0;
    EXPECT_EQ(d->Pick(nullptr, nullptr, away), 0);
    // Without either nothing is hit.
    EXPECT_EQ(d->Pick(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(hits.stored, 0);
}

// ---- readable text in drawing views ----

class ReversingView : public DimViewPort {
  public:
    double sx = 1, sy = 1;
    // Gives the same matrix for any entity. A factor of -1 turns that axis round, as when the
    // sheet is seen from behind.
    bool ViewMatrix(const EntData&, Matrix3D* out) const override {
        Matrix3D m;
        m.Scale(sx, sy, 1);
        *out = m;
        return true;
    }
};

TEST_F(LinearDimTest, TextSeenFromBehindIsMirroredPerReversedAxis) {
    struct Case {
        double sx, sy;
        bool mirrorX, mirrorY;
    };
    const Case cases[] = {
        {1, 1, false, false}, {-1, 1, true, false}, {1, -1, false, true}, {-1, -1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.sy));
        const Pt3D p2(2, 1, 0);
        // The same dimension without a view serves as the reference for the glyph points.
        auto plain = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        hvpdim_DeriveFirstOffset(*plain);
        plain->Update();
        auto viewed = Make('M', {0, 0, 0}, {4, 0, 0}, &p2);
        hvpdim_DeriveFirstOffset(*viewed);
        LineClass view;  // stands for the drawing view
        // The link ties the dimension to the view, which is what makes Update ask the view port
        // for a matrix.
        link_Add(&view, viewed.get(), LINK_AUXVIEW_VIEWDEPEND, 0, 0);
        ReversingView port;
        port.sx = c.sx;
        port.sy = c.sy;
        // The port is set only around this one Update, so the reference is laid out without it,
        // and it is taken out again before the local object goes.
        dim_SetViewPort(&port);
        viewed->Update();
        dim_SetViewPort(nullptr);
        const TextClass* a = plain->GetPiece(0);
        const TextClass* b = viewed->GetPiece(0);
        ASSERT_TRUE(a->HasGlyphs());
        // Glyphs, contours and points are compared pairwise by index, so the counts have to agree
        // at each level.
        ASSERT_EQ(a->Glyphs().size(), b->Glyphs().size());
        ExpectPt(b->RefPts(0), a->RefPts(0).x, a->RefPts(0).y, "anchor unchanged");
        const double ox = a->RefPts(0).x, oy = a->RefPts(0).y, w = a->GetTextWidth(),
                     h = a->GetFontScale(true);
        int compared = 0;
        for (std::size_t s = 0; s < a->Glyphs().size(); ++s)
            for (std::size_t k = 0; k < a->Glyphs()[s].contours.size(); ++k) {
                const auto& pa = a->Glyphs()[s].contours[k].points;
                const auto& pb = b->Glyphs()[s].contours[k].points;
                ASSERT_EQ(pa.size(), pb.size());
                for (std::size_t i = 0; i < pa.size(); ++i, ++compared) {
                    // Mirrors about the middle of the text and not about its anchor, so the text
                    // keeps its place. With the anchor at 1 and a width of 2, a point at 1.5 goes
                    // to 2 * 1 + 2 - 1.5 = 2.5.
                    EXPECT_NEAR(pb[i].x, c.mirrorX ? 2 * ox + w - pa[i].x : pa[i].x, 1e-4);
                    EXPECT_NEAR(pb[i].y, c.mirrorY ? 2 * oy + h - pa[i].y : pa[i].y, 1e-4);
                }
            }
        // Without any contour points the loops would pass having compared nothing.
        EXPECT_GT(compared, 0);
        // The view is declared after the dimension and so is destroyed first; the link has to be
        // gone by then.
        link_DeleteLinked(viewed.get(), 0, 0);
    }
}

}  // namespace
}  // namespace torvex::test
