// The dimension's texts: the pieces each tolerance mode builds from the
// measured value (texts and anchors), the user's text pattern and the texts
// of balloons and markers given back as typed, the bounded joined text, the
// value a driving dimension stands for, the kind names both ways and the
// fraction bar drawn with the pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"

namespace torvex::test {
namespace {

const std::string kPlusMinus = "\xB1";
const std::string kDiameter = "\xD8";

class DimTexts : public DimFixture {};

// Each mode over one measured value: the texts of pieces 0, 1 and 2
// (empty: no piece).
TEST_F(DimTexts, EachToleranceModeBuildsItsPieces) {
    const double mm = 1.0 / 25.4;
    struct Case {
        int16_t mode;
        int16_t unit;
        double measured;
        double upper;
        double lower;
        int16_t tolPrecision;
        std::string value;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {1, UNIT_INCH, 0.5, 0.001, -0.001, 3, ".500", "", ""},
        {2, UNIT_INCH, 0.5, -0.005, -0.001, 3, ".500 " + kPlusMinus + ".005", "", ""},
        {3, UNIT_INCH, 2.0, 0.010, -0.005, 3, "2.000", "+.010", "-.005"},
        {4, UNIT_INCH, 2.0, 0.010, 0.0, 3, "2.000", "+.010", "+.0"},
        {13, UNIT_INCH, 2.0, 0.010, -0.005, 3, "2.000", "+.010", "-.005"},
        {5, UNIT_MM, 10 * mm, 0.1 * mm, -0.1 * mm, 1, "10.1", "9.9", ""},
        {6, UNIT_MM, 10 * mm, 0.1 * mm, -0.1 * mm, 1, "10.1 - 9.9", "", ""},
        {9, UNIT_INCH, 12.0, 0.001, -0.001, 3, "12.000", "", ""},
        {12, UNIT_INCH, 1.25, 0.001, -0.001, 3, "1.250", "", ""},
        {14, UNIT_INCH, 1.25, 0.001, -0.001, 3, "kept", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        DimDisplayScope display(c.unit);
        MeasuredDim d('M', c.measured);
        d.Style.ToleranceMode = c.mode;
        d.Style.UpperTolerance = c.upper;
        d.Style.LowerTolerance = c.lower;
        d.Style.Precision = 3;
        d.Style.TolPrecision = c.tolPrecision;
        d.Style.DimLeadingZeros = d.Style.TolLeadingZeros = 0;
        d.Style.DimTrailingZeros = d.Style.TolTrailingZeros = 1;
        // Stale pieces of another mode go.
        d.SetPiece(0, "kept");
        d.SetPiece(1, "stale");
        d.SetPiece(2, "stale");
        d.SetPiece(DIM_PIECE_DUAL, "[old]");
        d.BuildTexts();
        EXPECT_EQ(PieceText(d, 0), c.value);
        if (c.mode != 14) {
            EXPECT_EQ(PieceText(d, 1), c.first);
            EXPECT_EQ(PieceText(d, 2), c.second);
            EXPECT_EQ(d.GetPiece(2) != nullptr, !c.second.empty());
        }
        EXPECT_EQ(d.GetPiece(DIM_PIECE_DUAL), nullptr);
    }
}

// Deviations stand at the main text's right end, 0.75 of its height above
// and 0.35 below its baseline; stacked limits put the second limit one text
// height above the first, at the origin.
TEST_F(DimTexts, DeviationsAndLimitsAreAnchoredByTheMainText) {
    DimDisplayScope display(UNIT_INCH);
    MeasuredDim d('M', 2.0);
    d.Style.FontHeight = 1.0;
    d.Style.ToleranceMode = 3;
    d.BuildTexts();
    Pt3D box[5];
    d.GetPiece(0)->Layout(0, Pt3D(0, 0, 0), box);
    const double width = box[3].x;
    EXPECT_GT(width, 0.5);
    EXPECT_NEAR(d.GetPiece(1)->RefPts(0).x, width, 1e-9);
    EXPECT_NEAR(d.GetPiece(1)->RefPts(0).y, 0.75, 1e-9);
    EXPECT_NEAR(d.GetPiece(2)->RefPts(0).x, width, 1e-9);
    EXPECT_NEAR(d.GetPiece(2)->RefPts(0).y, -0.35, 1e-9);

    d.Style.ToleranceMode = 5;
    d.GetPiece(0)->SetPts(0, 3, 3, 0);
    d.BuildTexts();
    EXPECT_EQ(d.GetPiece(0)->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_NEAR(d.GetPiece(1)->RefPts(0).y, 1.0, 1e-9);
    EXPECT_NEAR(d.GetPiece(1)->RefPts(0).x, 0.0, 1e-9);
}

// Fractions: stacked (mode 10, or the stacked-fraction standard) in three
// pieces, the parts two thirds high; inline (the fraction standard) in one.
TEST_F(DimTexts, FractionsStackedAndInline) {
    DimDisplayScope display(UNIT_INCH);
    MeasuredDim d('M', 2.5);
    d.Style.ToleranceMode = 10;
    d.Style.FontHeight = 0.3;
    d.BuildTexts();
    EXPECT_EQ(PieceText(d, 0), "2");
    EXPECT_EQ(PieceText(d, 3), "1");
    EXPECT_EQ(PieceText(d, 4), "2");
    EXPECT_NEAR(d.GetPiece(3)->Height(), 0.3 * 0.6666, 1e-6);
    // Back to a plain value: the fraction's parts go.
    d.Style.ToleranceMode = 1;
    d.BuildTexts();
    EXPECT_EQ(d.GetPiece(3), nullptr);
    EXPECT_EQ(d.GetPiece(4), nullptr);

    d.Style.SetStandardCode(DIM_STD_FRACTION);
    d.BuildTexts();
    EXPECT_EQ(PieceText(d, 0), "2 1/2 ");
    d.SetMeasured(2.999);
    d.BuildTexts();
    EXPECT_EQ(PieceText(d, 0), "3");
}

// The typed text comes back as typed: a pattern around "#" (prefix up to
// the last "#"), a frozen text, balloons' split texts, markers' pairs.
TEST_F(DimTexts, TextsComeBackAsTyped) {
    DimDisplayScope display(UNIT_INCH);
    MeasuredDim radial('^', 1.0);
    radial.SetText((kDiameter + "# deep").c_str());
    EXPECT_EQ(PieceText(radial, DIM_PIECE_PREFIX), kDiameter);
    EXPECT_EQ(PieceText(radial, DIM_PIECE_VALUE), "#");
    EXPECT_EQ(PieceText(radial, DIM_PIECE_SUFFIX), " deep");
    EXPECT_EQ(radial.Style.AutoText, 1);
    EXPECT_EQ(radial.GetText(), kDiameter + "# deep");
    radial.BuildTexts();
    EXPECT_EQ(PieceText(radial, DIM_PIECE_VALUE), "1");
    EXPECT_EQ(radial.GetText(), kDiameter + "# deep");

    MeasuredDim linear('M', 3.0);
    linear.SetText("#1#2");
    EXPECT_EQ(PieceText(linear, DIM_PIECE_PREFIX), "#1");
    EXPECT_EQ(PieceText(linear, DIM_PIECE_SUFFIX), "2");
    EXPECT_EQ(linear.GetText(), "#1#2");
    // Without "#" the text is frozen: regenerations keep it; the pattern's
    // other pieces go.
    linear.SetText("REF 12.7");
    EXPECT_EQ(linear.Style.AutoText, 0);
    EXPECT_EQ(linear.GetPiece(DIM_PIECE_PREFIX), nullptr);
    EXPECT_EQ(linear.GetPiece(DIM_PIECE_SUFFIX), nullptr);
    linear.BuildTexts();
    EXPECT_EQ(linear.GetText(), "REF 12.7");

    struct Case {
        uint8_t kind;
        const char* typed;
        const char* first;
        const char* second;
        const char* back;
    };
    const Case cases[] = {
        {'Z', "A|B", "A", "B", "A|B"},
        {'[', "left|", "left", "", "left|"},
        {'T', "7|x", "7|x", "", "7|x"},
        {'c', "A", "A", "A", "A"},
        {'j', "B", "B", "B", "B"},
        {'f', "DETAIL A", "DETAIL A", "", "DETAIL A"},
        {'g', "note #", "note #", "", "note #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.kind)));
        MeasuredDim d(c.kind, 0.0);
        d.SetText(c.typed);
        EXPECT_EQ(PieceText(d, 0), c.first);
        EXPECT_EQ(PieceText(d, 1), c.second);
        EXPECT_EQ(d.GetText(), c.back);
    }
    MeasuredDim none('M', 0.0);
    none.SetText(nullptr);
    EXPECT_EQ(none.GetPiece(0), nullptr);
    none.GetText(nullptr, 10);
}

// Texts that join past the bound (a long frozen text between a long prefix
// and suffix; a split balloon's two long texts) are cut to 252 characters,
// and a small buffer to its size.
TEST_F(DimTexts, TheJoinedTextIsBounded) {
    MeasuredDim d('M', 0.0);
    d.SetText((std::string(200, 'p') + "#" + std::string(200, 's')).c_str());
    d.Style.AutoText = 0;
    d.SetPiece(DIM_PIECE_VALUE, std::string(250, 'm').c_str());
    d.SetPiece(DIM_PIECE_PREFIX, std::string(250, 'p').c_str());
    d.SetPiece(DIM_PIECE_SUFFIX, std::string(250, 's').c_str());
    const std::string text = d.GetText();
    EXPECT_EQ(text.size(), DIM_TEXT_OUT_MAX);
    EXPECT_EQ(text.substr(248), "ppmm");
    char small[8];
    d.GetText(small, sizeof small);
    EXPECT_STREQ(small, "ppppppp");

    MeasuredDim balloon('Z', 0.0);
    balloon.SetPiece(0, std::string(250, 'a').c_str());
    balloon.SetPiece(1, std::string(250, 'b').c_str());
    EXPECT_EQ(balloon.GetText().size(), DIM_TEXT_OUT_MAX);
}

// A driving dimension stands for its typed value in inches (R and the
// diameter sign dropped, diameters halved when asked); with the typed-value
// flag clear, or nothing that evaluates, for what it measures, a diameter's
// halved when asked as well (the solver's radius of a measuring diameter).
TEST_F(DimTexts, TheDrivingValueIsTheTypedValue) {
    DimDisplayScope display(UNIT_MM);
    struct Case {
        uint8_t kind;
        std::string text;
        bool typed;
        bool halve;
        double expected;
    };
    const double measured = 0.75;
    std::string manyLines;
    for (int i = 0; i < 39; ++i)
        manyLines += "abc\n";
    manyLines += "25.4";
    const Case cases[] = {
        {'M', "R12.5", true, false, 12.5 / 25.4},
        {'^', kDiameter + "25", true, true, 25.0 / 25.4 / 2},
        {'^', kDiameter + "25", true, false, 25.0 / 25.4},
        {'\\', "R12.5", true, true, 12.5 / 25.4},
        {'S', "45", true, false, 45.0},
        {'M', "R12.5", false, false, measured},
        {'M', "about", true, false, measured},
        {'M', "", true, false, 0.0},
        {'M', "first\n2,5", true, false, 2.5 / 25.4},
        {'M', manyLines, true, false, 1.0},
        {'^', kDiameter + "25", false, true, measured / 2},
        {'_', kDiameter + "25", false, true, measured / 2},
        {'^', kDiameter + "25", false, false, measured},
        {'^', "about", true, true, measured / 2},
        {'\\', "R12.5", false, true, measured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MeasuredDim d(c.kind, measured);
        d.SetPiece(0, c.text.c_str());
        if (c.typed)
            d.Style.DimFlags |= DIMFLAG_TYPED_VALUE;
        TextClass* main = nullptr;
        EXPECT_NEAR(d.GetDrivingValue(&main, c.halve), c.expected, 1e-12);
        EXPECT_EQ(main, d.GetPiece(0));
    }
    MeasuredDim bare('M', measured);
    bare.Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    EXPECT_DOUBLE_EQ(bare.GetDrivingValue(nullptr, false), measured);
}

// Every kind's name maps back to its kind (the first in kind order); a
// kind without a name of its own is named "Dimension".
TEST_F(DimTexts, KindNamesMapBack) {
    for (int kind = 'L'; kind <= 'j'; ++kind) {
        const std::string name = dim_GetKindName(static_cast<uint8_t>(kind));
        EXPECT_FALSE(name.empty()) << kind;
        EXPECT_EQ(dim_KindFromName(name.c_str()), kind) << name;
    }
    EXPECT_EQ(dim_GetKindName('Q'), "Dimension");
    EXPECT_EQ(dim_GetKindName('!'), "Dimension");
    EXPECT_STREQ(dim_GetKindName('M', nullptr, 0), "Dimension");
    char out[8];
    EXPECT_STREQ(dim_GetKindName('L', out, sizeof out), "Minimum");
    EXPECT_EQ(dim_KindFromName("no such kind"), 0);
    EXPECT_EQ(dim_KindFromName(nullptr), 0);
    EXPECT_EQ(dim_KindFromName(dim_GetKindName('L').c_str()), 'L');
    EXPECT_EQ(dim_KindFromName(dim_GetKindName('j').c_str()), 'j');
}

// Drawing the pieces of a stacked fraction draws the bar between the
// numerator and the denominator, under the numerator's width.
class RecordingLines : public EntServices {
  public:
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        lines.emplace_back(points, points + count);
    }
    std::vector<std::vector<Pt3D>> lines;
};

TEST_F(DimTexts, AStackedFractionDrawsItsBar) {
    DimDisplayScope display(UNIT_INCH);
    RecordingLines services;
    EntServicesScope scope(&services);
    MeasuredDim d('M', 2.5);
    d.Style.ToleranceMode = 10;
    d.Style.FontHeight = 1.0;
    d.BuildTexts();
    d.GetPiece(DIM_PIECE_NUMERATOR)->SetPts(0, 1, 0.6, 0);
    d.GetPiece(DIM_PIECE_DENOMINATOR)->SetPts(0, 1, -0.2, 0);
    d.DrawPieces(1);
    // The pieces' strokes, then the bar.
    ASSERT_FALSE(services.lines.empty());
    const std::vector<Pt3D> bar = services.lines.back();
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(bar[0].x, 1.0, 1e-9);
    EXPECT_GT(bar[1].x, 1.0);
    EXPECT_NEAR(bar[0].y, bar[1].y, 1e-9);

    services.lines.clear();
    d.Style.ToleranceMode = 1;
    d.BuildTexts();
    d.DrawPieces(1);
    for (const std::vector<Pt3D>& line : services.lines)
        EXPECT_NE(line, bar);
}

}  // namespace
}  // namespace torvex::test
