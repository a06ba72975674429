// The text entity's placement: transforms (a rotation makes an at-angle text,
// a translation does not; a width factor comes back to unit length), copies,
// layout and measuring (pixel size, lines, widths, width factor, the box),
// glyph outlines (holes, lines, the walk through midpoints), text along a
// line and text to curves.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/base/filemgr.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/math/xform_build.h"
#include "tests/cad_entities/text/text_fixture.h"

namespace torvex::test {
namespace {

// Builds texts with the fixture's Text(), changes their block, font or points, and compares the
// resulting outlines, widths, boxes and curves with worked numbers. Those numbers rest on the
// fixture: a def point at (1, 1, 0) unless another is given, a view of 10 units on 500 pixels, and
// stroke glyphs A and B with advances of 0.6 and 0.5 of the height. Widths follow a changed block
// at once, but outlines change only with the next Update() or Transform(). SlotBox reduces the
// outlines of some characters to a box, so that position and size can be checked without naming
// single points.
class TextEntity : public TextFixture {};

// The box of every outline point of a range of slots.
void SlotBox(const TextClass& t, int first, int last, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e9, 1e9, 1e9);
    *hi = Pt3D(-1e9, -1e9, -1e9);
    // The last slot is included. Control points count as well as points on the curve, and a range
    // without points leaves lo at 1e9 and hi at -1e9.
    for (int s = first; s <= last; ++s)
        for (const GlyphContour& c : t.Glyphs()[static_cast<std::size_t>(s)].contours)
            for (const DPt3D& p : c.points) {
                lo->x = std::min(lo->x, double(p.x)), lo->y = std::min(lo->y, double(p.y));
                hi->x = std::max(hi->x, double(p.x)), hi->y = std::max(hi->y, double(p.y));
            }
}

TEST_F(TextEntity, RotationsTurnHorizontalTextsAtAngleAndAxesStayUnit) {
    auto text = Text("AB", sans_, 1.0, TEXT_HORIZONTAL);
    text->Block().xAxis = Pt3D(2, 0, 0);  // a width factor of 2
    Matrix3D move;
    move.SetIdentity();
    move.Translate(3, 4, 0);
    // The matrix is marked as a translation, and the text must stay horizontal under it.
    move.SetType(MATRIX3D_TRANSLATION);
    text->Transform(2, move);
    EXPECT_EQ(text->Kind(), TEXT_HORIZONTAL);
    EXPECT_EQ(text->RefPts(0), Pt3D(4, 5, 0));
    // The length of xAxis carries the width factor, so the 2 set above must be back at 1 after the
    // transform.
    EXPECT_NEAR(text->Block().xAxis.Length(), 1.0, 1e-12);
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 90, &turn);
    text->Transform(2, turn);
    EXPECT_EQ(text->Kind(), TEXT_AT_ANGLE);
    // A quarter turn takes the writing direction from +X to +Y, while the normal stays on Z.
    EXPECT_NEAR(text->Block().xAxis.y, 1.0, 1e-9);
    EXPECT_NEAR(text->Block().normal.z, 1.0, 1e-9);
    EXPECT_TRUE(text->HasGlyphs());  // an at-angle text draws from outlines

    // Clone applies the matrix to the copy alone: its def point lies 3 further along X than the
    // original's, and it has an id of its own.
    std::unique_ptr<EntData> copy(text->Clone(move));
    auto* t = text_Of(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), "AB");
    EXPECT_NE(t->GetId(), text->GetId());
    EXPECT_NEAR(t->RefPts(0).x, text->RefPts(0).x + 3, 1e-9);
}

TEST_F(TextEntity, PixelSizeFollowsTheViewAndIsCapped) {
    EXPECT_EQ(text_HeightToPixels(0.25), 12);  // 0.25 / 10 x 500 = 12.5
    // 20 / 10 x 500 would be 1000 pixels; the result is capped at 500.
    EXPECT_EQ(text_HeightToPixels(20.0), 500);
    gCurView = nullptr;
    EXPECT_EQ(text_HeightToPixels(0.25), 12);
    // Without a current view 50 pixels come back as 0.1; with the view they are 50 / 500 x 10 =
    // 1.0.
    EXPECT_DOUBLE_EQ(text_PixelsToViewLength(50), 0.1);
    gCurView = &view_;
    EXPECT_NEAR(text_PixelsToViewLength(50), 1.0, 1e-9);
}

TEST_F(TextEntity, LinesAreSplitAndTheLongestMeasured) {
    EXPECT_EQ(text_SplitLines("AB\\PCDE"), (std::vector<std::string>{"AB", "CDE"}));
    EXPECT_EQ(text_SplitLines(""), (std::vector<std::string>{""}));
    EXPECT_EQ(text_SplitLines("a\r\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text_LongestLine("AB\\PCDE"), "CDE");
    EXPECT_EQ(text_LongestLine("AB\r\nCDE"), "AB\r\nCDE");  // CR LF alone: one string
    std::string many;
    for (int i = 0; i < 45; ++i)
        many += "x\\P";
    // 45 breaks would give 46 lines, counting the empty one after the last break; the split stops
    // at 40.
    EXPECT_EQ(text_SplitLines(many).size(), 40u);
    auto two = Text("AB\\PCDE", sans_);
    auto cde = Text("CDE", sans_);
    EXPECT_GT(cde->GetTextWidth(), 0.5);
    // Exact equality holds because the width of a text of several lines is that of its longest
    // line, here the same "CDE".
    EXPECT_DOUBLE_EQ(two->GetTextWidth(), cde->GetTextWidth());
}

TEST_F(TextEntity, StrokeWidthsAndWidthFactors) {
    auto text = Text("A B", TEXT_STROKE_FONT, 2.0);
    // The stroke file has no blank, so the 0.7 is the advance of the blank the loader supplies.
    // The sum is 1.8 x 2.0 = 3.6.
    EXPECT_NEAR(text->GetTextWidth(), (0.6 + 0.7 + 0.5) * 2.0, 1e-6);
    const struct {
        double factor;
        double widens;
    } cases[] = {{1.00005, 1.0}, {1.5, 1.5}, {0.5, 0.5}};
    // A factor of 1.00005 counts as 1: applied, it would give 3.60018, which the tolerance of 1e-6
    // would catch.
    for (const auto& c : cases) {
        text->Block().xAxis = Pt3D(c.factor, 0, 0);
        EXPECT_NEAR(text->GetTextWidth(), (0.6 + 0.7 + 0.5) * 2.0 * c.widens, 1e-6) << c.factor;
    }
}

TEST_F(TextEntity, BoxesTurnWithTheAngleAndBoxTextsFollowTheirPoints) {
    auto text = Text("Wide", TEXT_STROKE_FONT, 1.0);
    text->Font().SetAngle(30.0f);
    Pt3D box[5];
    text->Layout(0, Pt3D(0, 0, 0), box);
    const double w = text->GetTextWidth();
    // Entry 0 is the start of the baseline and entry 3 its end, so entry 3 lies one text width
    // away along the 30 degree direction. Entry 4 repeats entry 0 to close the outline, which is
    // why the array needs five places.
    EXPECT_NEAR(box[3].x, w * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(box[3].y, w * std::sin(M_PI / 6), 1e-9);
    EXPECT_EQ(box[4], box[0]);
    auto para = Text("", sans_, 1.0, TEXT_BOX);
    // Makes room for the two points; a box text takes its corners from them and not from its
    // characters, of which it has none here. From (1, 5) and (4, 2) the corners run lower left,
    // upper left, upper right, lower right.
    para->AssignPts(nullptr, 2);
    para->SetPts(0, 1, 5, 0);
    para->SetPts(1, 4, 2, 0);
    para->Layout(0, Pt3D(), box);
    EXPECT_EQ(box[1], Pt3D(1, 5, 0));
    EXPECT_EQ(box[3], Pt3D(4, 2, 0));
    EXPECT_EQ(box[2], Pt3D(4, 5, 0));
    EXPECT_EQ(box[0], Pt3D(1, 2, 0));
}

TEST_F(TextEntity, ExtentsOfTheBaselineAndEntityListsIgnoreTexts) {
    auto text = Text("AB", TEXT_STROKE_FONT, 1.0, TEXT_HORIZONTAL);
    text->FreeGlyphs();
    // The start values lie above the expected result, so GetExtents must overwrite them: the end
    // is 1 + 1.1 = 2.1 along X, and merging would leave 9.
    Pt3D lo(9, 9, 9), hi(9, 9, 9);
    text->GetExtents(-2, &lo, &hi);
    EXPECT_EQ(lo, Pt3D(1, 1, 0));
    EXPECT_NEAR(hi.x, 1 + text->GetTextWidth(), 1e-9) << hi.x << " " << hi.y << " " << text->GetTextWidth();
    EXPECT_FALSE(text->HasExtents());
}

TEST_F(TextEntity, OutlinesOfOHaveAHoleAndDotsStayOuter) {
    struct Case {
        const char* text;
        int contours;
        int holes;
    };
    // A contour is a hole only when it lies inside another one. Detached parts standing side by
    // side stay outer, so the third case has three contours and no hole.
    for (const Case c : {Case{"O", 2, 1}, Case{"\xC4", 4, 1}, Case{"\xF7", 3, 0}}) {
        auto t = Text(c.text, sans_);
        ASSERT_EQ(t->Glyphs().size(), 1u) << c.text;
        int contours = 0, holes = 0;
        for (const GlyphContour& g : t->Glyphs()[0].contours) {
            contours += g.count > 0;
            holes += g.hole;
        }
        EXPECT_EQ(contours, c.contours) << c.text;
        EXPECT_EQ(holes, c.holes) << c.text;
    }
}

TEST_F(TextEntity, SystemFontHorizontalTextsBuildNoOutlinesUnlessAsked) {
    auto text = Text("AB", sans_, 1.0, TEXT_HORIZONTAL);
    // A horizontal text in a system font is drawn by that font, so Update() leaves its slots out.
    // Clearing the flag takes effect with the Update() that follows.
    EXPECT_FALSE(text->HasGlyphs());
    text->SetSystemFontDrawn(false);
    text->Update();
    EXPECT_TRUE(text->HasGlyphs());
}

TEST_F(TextEntity, LinesAfterABreakStartOneHeightLowerAtTheLeftEdge) {
    auto text = Text("A\\PB", sans_, 1.0);
    // Each character has a slot, the two of the break included; theirs stay empty, and B is
    // therefore slot 3 and not 1.
    ASSERT_EQ(text->Glyphs().size(), 4u);
    EXPECT_TRUE(text->Glyphs()[1].contours.empty());
    EXPECT_TRUE(text->Glyphs()[2].contours.empty());
    Pt3D aLo, aHi, bLo, bHi;
    SlotBox(*text, 0, 0, &aLo, &aHi);
    SlotBox(*text, 3, 3, &bLo, &bHi);
    EXPECT_NEAR(bLo.y, aLo.y - 1.0, 0.02);
    EXPECT_NEAR(bLo.x, 1.0, 1e-6);  // the left edge through the def point
}

TEST_F(TextEntity, WidthFactorStretchesAlongTheWritingDirection) {
    auto plain = Text("AB", TEXT_STROKE_FONT, 1.0);
    auto wide = Text("AB", TEXT_STROKE_FONT, 1.0);
    // Written upward: the stretch goes along Y, the writing direction.
    wide->Block().xAxis = Pt3D(0, 2, 0);
    // Turned along with xAxis, so that the two axes still give the +Z normal set by Text().
    wide->Block().yAxis = Pt3D(-1, 0, 0);
    wide->Update();
    Pt3D lo, hi, plo, phi;
    SlotBox(*wide, 0, 1, &lo, &hi);
    SlotBox(*plain, 0, 1, &plo, &phi);
    // The roles of the axes swap: the height on screen is twice the plain text's width, and the
    // width on screen is the plain text's height, unstretched.
    EXPECT_NEAR(hi.y - lo.y, 2 * (phi.x - plo.x), 1e-4);
    EXPECT_NEAR(hi.x - lo.x, phi.y - plo.y, 1e-4);
}

TEST_F(TextEntity, ContoursOfControlPointsOnlyAreWalkedThroughMidpoints) {
    GlyphContour c;
    c.points = {DPt3D(0, 0, 0), DPt3D(10, 0, 0), DPt3D(10, 10, 0), DPt3D(0, 10, 0)};
    c.onCurve = {0, 0, 0, 0};
    c.count = 4;
    // With no point on the curve, the walk starts halfway between the first two control points:
    // (0, 0) and (10, 0) give (5, 0). It bends around (10, 0) and ends halfway to the next one, at
    // (10, 5). Four control points thus give four segments, the last ending where the first began.
    const std::vector<GlyphSegment> segments = glyph_WalkSegments(c, GLYPH_WALK);
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].kind, 2);
    EXPECT_EQ(segments[0].start, Pt3D(5, 0, 0));
    EXPECT_EQ(segments[0].control, Pt3D(10, 0, 0));
    EXPECT_EQ(segments[0].end, Pt3D(10, 5, 0));
    EXPECT_EQ(segments[3].end, segments[0].start);
    // A stroke (kind 3) stays open: no segment back to its first point.
    c.onCurve = {1, 1, 1, 1};
    EXPECT_EQ(glyph_WalkSegments(c, GLYPH_OUTLINED).size(), 3u);
    EXPECT_EQ(glyph_WalkSegments(c, GLYPH_WALK).size(), 4u);
}

TEST_F(TextEntity, StrokeGlyphsCopyWithTheirAdvancesAndTheDegreeSign) {
    auto text = Text("A\xB0", TEXT_STROKE_FONT, 1.0);
    ASSERT_EQ(text->Glyphs().size(), 2u);
    EXPECT_EQ(text->Glyphs()[0].contours.size(), 2u);
    ASSERT_EQ(text->Glyphs()[1].contours.size(), 1u);  // the glyph of 161
    const DPt3D& first = text->Glyphs()[1].contours[0].points[0];
    EXPECT_NEAR(first.x, 1.0 + 0.6, 1e-5);  // after A's advance
    // The glyph's first point is at height 1, on a def point at Y = 1.
    EXPECT_NEAR(first.y, 2.0, 1e-5);
}

// A line curve from (0, 0, 0) along X; the text stands toward +Y.
TEST_F(TextEntity, TextAlongALineReadsAlongItAndAdvancesByGlyphWidth) {
    const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(100, 0, 0)};
    auto* line = new LineClass(ends, 2);
    // model_ owns its entities and deletes the line in TearDown, so the test must not.
    model_.Append(line);
    line->Update();
    auto text = std::make_unique<TextClass>(Pt3D(0, 0, 0));
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    text->AssignPts(pts, 3);
    text->SetText("l l");
    text->Font().SetFontId(sans_);
    text->SetHeight(1.0);
    text->SetSubType(TEXT_ALONG_CURVE);
    // The link is what ties the text to the line, so it has to stand before Update() lays out the
    // glyphs.
    link_Add(line, text.get(), LINK_TEXT_CURVE, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(text->Update(), 1);
    ASSERT_EQ(text->Glyphs().size(), 3u);
    Pt3D lo0, hi0, lo2, hi2;
    SlotBox(*text, 0, 0, &lo0, &hi0);
    SlotBox(*text, 2, 2, &lo2, &hi2);
    EXPECT_GT(hi0.y, 0.5);  // upright toward +Y
    EXPECT_NEAR(lo0.y, 0.0, 0.02);
    GlyphSlot l;
    text_GetOutlines("l", text->Font(), &l, -1);
    double ratio = 0, left = 0;
    // Outlines come in units of 120 to the text height; with a height of 1.0 the division gives
    // model units.
    const double w = glyph_Extent(l, &ratio, &left) / 120.0;
    left /= 120.0;
    // A glyph with a ratio above 7, a very slim one, advances by twice its width; others by 1.075
    // times it. The left bearing is added in both cases.
    const double advance = ratio > 7 ? left + 2 * w : left + 1.075 * w;
    EXPECT_NEAR(lo2.x - lo0.x, advance + 1.0, 0.02);  // the character, then a space of one height
    // The text dies at the end of this test while the line lives on until TearDown, so the link
    // must go first.
    link_RemoveAll(text.get(), 0, 0);
}

TEST_F(TextEntity, TextToCurvesGivesOneGroupOfClosedRunsPerCharacter) {
    auto text = Text("O O", sans_, 1.0, TEXT_HORIZONTAL);
    kelList curves, groups;
    text->ToCurves(&curves, &groups);
    // The conversion needs outlines, which a horizontal text does not keep, and it must leave the
    // text's kind as it was.
    EXPECT_EQ(text->Kind(), TEXT_HORIZONTAL);
    EXPECT_EQ(groups.GetCount(), 2);  // the space makes no group
    EXPECT_GT(curves.GetCount(), 4);
    int splines = 0;
    for (int i = 0; i < curves.GetCount(); ++i)
        splines += dynamic_cast<BSplClass*>(static_cast<EntData*>(curves.GetAt(i))) != nullptr;
    EXPECT_GT(splines, 4);
    // The caller owns what both lists hold. Deleting a group must leave its curves alive, because
    // the loop after this one deletes them.
    for (int i = 0; i < groups.GetCount(); ++i) {
        auto* g = static_cast<GroupClass*>(groups.GetAt(i));
        EXPECT_EQ(g->Members().size() > 2, true);
        delete g;
    }
    for (int i = 0; i < curves.GetCount(); ++i)
        delete static_cast<EntData*>(curves.GetAt(i));
    // Strokes stay open runs: A's two strokes give three lines.
    auto stroke = Text("A", TEXT_STROKE_FONT, 1.0);
    kelList strokeCurves;
    stroke->ToCurves(&strokeCurves, nullptr);
    // A has one stroke of three points and one of two, so 2 + 1 lines; closing them would add
    // more.
    EXPECT_EQ(strokeCurves.GetCount(), 3);
    for (int i = 0; i < strokeCurves.GetCount(); ++i)
        delete static_cast<EntData*>(strokeCurves.GetAt(i));
}

TEST_F(TextEntity, StrokeFontFileCases) {
    plotter_LoadGlyphsFrom(WriteFile("a.txt", "# comment\n65 0.5\n1\n2 1\n0 0 0.5 1\n"));
    const StrokeGlyph* a = plotter_Glyph(65);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->strokes.size(), 1u);
    // Points are stored in 120ths of the height: 0.5 becomes 60 and 1 becomes 120.
    EXPECT_EQ(a->strokes[0].points[1].x, 60.0f);
    EXPECT_EQ(a->strokes[0].points[1].y, 120.0f);
    EXPECT_EQ(a->strokes[0].points[0].z, 0.5f);
    EXPECT_EQ(a->strokes[0].pens, (std::vector<uint8_t>{1, 1}));
    plotter_LoadGlyphsFrom(
        WriteFile("b.txt", "66 1\n1\n4 2\n0 0 1 0\n1 1 0 1\n300 1\n1\n1 1\n0 0\n67 1\n0\n"));
    ASSERT_NE(plotter_Glyph(66), nullptr);
    // The second number in a stroke's heading chooses the pens: 1 marks each point with 1, while 2
    // alternates 1 and 0, so that the four points make two separate lines.
    EXPECT_EQ(plotter_Glyph(66)->strokes[0].pens, (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(plotter_Glyph(67), nullptr);  // code 300 ended the reading
    plotter_LoadGlyphsFrom(WriteFile("c.txt", "68 1\n41\n"));
    EXPECT_EQ(plotter_Glyph(68), nullptr);  // 41 strokes: out of range
    plotter_LoadGlyphsFrom(dir_.file("missing.txt"));
    // Each load replaces the whole table. A missing file therefore leaves none of the earlier
    // glyphs, only the blank, which has an advance but no strokes.
    int filled = 0;
    for (int c = 0; c < 256; ++c)
        filled += plotter_Glyph(static_cast<unsigned char>(c)) != nullptr;
    EXPECT_EQ(filled, 1);
    ASSERT_NE(plotter_Glyph(32), nullptr);
    EXPECT_TRUE(plotter_Glyph(32)->strokes.empty());
}

// The shipped stroke font has every printable ASCII character, code 161 (the
// degree sign's glyph) and the dimensions' marks: 173 between feet and
// inches, 176 the degree sign, 177 plus-minus and 216 the diameter sign, each
// with strokes but the blank.
TEST_F(TextEntity, TheShippedStrokeFontCoversPrintableAscii) {
    // Replaces the small test font the fixture loaded; TearDown frees whichever glyphs are there.
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    for (int c = 32; c < 127; ++c) {
        const StrokeGlyph* glyph = plotter_Glyph(static_cast<unsigned char>(c));
        ASSERT_NE(glyph, nullptr) << c;
        // Checks both directions: the blank must have no strokes, and each other character must
        // have some.
        EXPECT_EQ(glyph->strokes.empty(), c == ' ') << c;
        EXPECT_GT(glyph->width, 0.2f) << c;
    }
    for (int c : {161, 173, 176, 177, 216}) {
        ASSERT_NE(plotter_Glyph(static_cast<unsigned char>(c)), nullptr) << c;
        EXPECT_FALSE(plotter_Glyph(static_cast<unsigned char>(c))->strokes.empty()) << c;
        EXPECT_GT(plotter_Glyph(static_cast<unsigned char>(c))->width, 0.2f) << c;
    }
    // The plus-minus sign is three strokes: the plus and the bar under it.
    EXPECT_EQ(plotter_Glyph(177)->strokes.size(), 3u);
}

}  // namespace
}  // namespace torvex::test
