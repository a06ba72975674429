// Glyph outlines of real characters (Liberation Sans) and the filling of slotTable.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_glyphs.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

class GlyphsTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
    }
    void TearDown() override {
        font_SetFamilySource(nullptr);
        Win2dTest::TearDown();
    }
    const TextFontSpec font_{12, 2, 0, 1.0f};
};

int UsedContours(const GlyphSlot& slot) {
    int n = 0;
    for (const GlyphContour& c : slot.contours)
        n += c.count > 0 ? 1 : 0;
    return n;
}

TEST_F(GlyphsTest, RingHasItsOuterBoundaryFirstAndAHole) {
    GlyphSlot slot;
    ASSERT_TRUE(text_GetOutlines("o", font_, &slot, -1));
    ASSERT_EQ(slot.Capacity(), 2);
    EXPECT_EQ(slot.contours[0].hole, 0);
    EXPECT_EQ(slot.contours[1].hole, 1);
    float outerMin = 1e9f, innerMin = 1e9f, top = -1e9f;
    for (const DPt3D& p : slot.contours[0].points) {
        outerMin = std::min(outerMin, p.x);
        top = std::max(top, p.y);
        EXPECT_EQ(p.z, 0.0f);
    }
    for (const DPt3D& p : slot.contours[1].points)
        innerMin = std::min(innerMin, p.x);
    EXPECT_LT(outerMin, innerMin);
    EXPECT_GT(top, 40.0f);  // an x-height of a 120-pixel font, y upwards
    EXPECT_LT(top, 80.0f);
    for (const GlyphContour& c : slot.contours) {
        EXPECT_EQ(c.count, static_cast<int>(c.points.size()));
        EXPECT_EQ(c.onCurve.size(), c.points.size());
        EXPECT_EQ(c.onCurve.back(), 1);  // closed on its first on-curve point
    }
}

TEST_F(GlyphsTest, QuadraticRunsKeepTheirControlPointFlags) {
    GlyphSlot slot;
    ASSERT_TRUE(text_GetOutlines("o", font_, &slot, -1));
    // TrueType curves: runs of control points (0) each ended by an on-curve point (1).
    bool twoControls = false;
    for (const GlyphContour& c : slot.contours)
        for (std::size_t i = 2; i < c.onCurve.size(); ++i)
            twoControls |= c.onCurve[i - 2] == 0 && c.onCurve[i - 1] == 0 && c.onCurve[i] == 1;
    EXPECT_TRUE(twoControls);

    GlyphOutline spline;
    spline.points = {{0, 0}, {10, 20}, {20, 20}, {30, 0}};
    spline.onCurve = {0, 0, 1, 1};
    spline.contourSizes = {4};
    text_BuildContours(spline, slot, 'x', 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(slot.contours[0].onCurve.begin(), slot.contours[0].onCurve.begin() + 3),
              (std::vector<uint8_t>{0, 0, 1}));
}

TEST_F(GlyphsTest, DotsAndSignsAreAllOuter) {
    for (const char* c : {"i", "j", ":", ";", "!"}) {
        GlyphSlot slot;
        ASSERT_TRUE(text_GetOutlines(c, font_, &slot, -1)) << c;
        ASSERT_GE(slot.Capacity(), 2) << c;
        for (const GlyphContour& contour : slot.contours)
            EXPECT_EQ(contour.hole, 0) << c;
    }
}

TEST_F(GlyphsTest, CharactersAreLaidOutSideBySide) {
    std::vector<GlyphSlot> slotTable(3);
    ASSERT_TRUE(text_GetOutlines("l l", font_, slotTable.data(), -1));
    EXPECT_EQ(slotTable[1].Capacity(), 0);  // a space has no contours
    auto minX = [](const GlyphSlot& s) {
        float m = 1e9f;
        for (const GlyphContour& c : s.contours)
            for (const DPt3D& p : c.points)
                m = std::min(m, p.x);
        return m;
    };
    GlyphSlot single;
    ASSERT_TRUE(text_GetOutlines("l", font_, &single, -1));
    GlyphSlot pair;
    ASSERT_TRUE(text_GetOutlines("ll", font_, &pair, 0));  // both into one slot: the last stays
    const float advanceL = minX(pair) - minX(single);
    EXPECT_GT(advanceL, 10.0f);
    // The third character sits after an 'l' and a space.
    EXPECT_GT(minX(slotTable[2]) - minX(slotTable[0]), advanceL + 10.0f);
}

// A character asked for again, alone or after others, in between another
// style's, gives the outline it gave the first time, moved by its place only.
TEST_F(GlyphsTest, ACharacterAskedForAgainGivesTheSameOutline) {
    auto same = [](const GlyphSlot& a, const GlyphSlot& b, float shift) {
        if (a.contours.size() != b.contours.size())
            return false;
        for (std::size_t i = 0; i < a.contours.size(); ++i) {
            const GlyphContour& p = a.contours[i];
            const GlyphContour& q = b.contours[i];
            if (p.count != q.count || p.hole != q.hole || p.onCurve != q.onCurve)
                return false;
            for (int k = 0; k < p.count; ++k)
                if (p.points[k].x + shift != q.points[k].x || p.points[k].y != q.points[k].y)
                    return false;
        }
        return true;
    };
    GlyphSlot first;
    ASSERT_TRUE(text_GetOutlines("g", font_, &first, -1));
    ASSERT_GT(UsedContours(first), 0);
    TextFontSpec bold = font_;
    bold.SetStyle(1);
    GlyphSlot heavy;
    ASSERT_TRUE(text_GetOutlines("g", bold, &heavy, -1));
    EXPECT_FALSE(same(first, heavy, 0)) << "the bold face gave the regular outline";
    GlyphSlot again;
    ASSERT_TRUE(text_GetOutlines("g", font_, &again, -1));
    EXPECT_TRUE(same(first, again, 0));
    // After an "l": the same outline, one advance of "l" further on.
    std::vector<GlyphSlot> pair(2);
    ASSERT_TRUE(text_GetOutlines("lg", font_, pair.data(), -1));
    const float shift = pair[1].contours[0].points[0].x - first.contours[0].points[0].x;
    EXPECT_GT(shift, 10.0f);
    EXPECT_TRUE(same(first, pair[1], shift));
}

TEST_F(GlyphsTest, RefillingASlotKeepsItsCapacityAndEmptiesTheRest) {
    GlyphOutline three;
    three.points = {{0, 0}, {5, 0}, {0, 5}, {10, 0}, {15, 0}, {10, 5}, {20, 0}, {25, 0}, {20, 5}};
    three.onCurve = std::vector<uint8_t>(9, 1);
    three.contourSizes = {3, 3, 3};
    GlyphSlot slot;
    text_BuildContours(three, slot, 'x', 0, 0);
    ASSERT_EQ(slot.Capacity(), 3);
    GlyphOutline two = three;
    two.points.resize(6);
    two.onCurve.resize(6);
    two.contourSizes = {3, 3};
    text_BuildContours(two, slot, 'x', 100, 7);
    EXPECT_EQ(slot.Capacity(), 3);
    EXPECT_EQ(UsedContours(slot), 2);
    EXPECT_EQ(slot.contours[2].count, 0);
    EXPECT_TRUE(slot.contours[2].points.empty());
    EXPECT_EQ(slot.contours[0].points[0].x, 100.0f);
    EXPECT_EQ(slot.contours[0].points[0].y, 7.0f);
}

// Holes are told by their turning sense against the largest contour, never by
// where they lie: a clockwise square with a counter-clockwise square inside it
// and a clockwise dot to its left gives the dot as outer.
TEST_F(GlyphsTest, HolesTurnAgainstTheLargestContourWhereverTheyLie) {
    GlyphOutline outline;
    outline.points = {{-30, 0}, {-30, 10}, {-20, 10}, {-20, 0},   // dot, clockwise, furthest left
                      {0, 0},   {0, 90},   {90, 90},  {90, 0},    // outer, clockwise
                      {20, 20}, {70, 20},  {70, 70},  {20, 70}};  // hole, counter-clockwise
    outline.onCurve = std::vector<uint8_t>(12, 1);
    outline.contourSizes = {4, 4, 4};
    GlyphSlot slot;
    text_BuildContours(outline, slot, 'x', 0, 0);
    ASSERT_EQ(slot.Capacity(), 3);
    EXPECT_EQ(slot.contours[0].points[0].x, 0.0f);  // the largest contour first
    EXPECT_EQ(slot.contours[0].hole, 0);
    int holes = 0;
    for (const GlyphContour& c : slot.contours)
        holes += c.hole;
    EXPECT_EQ(holes, 1);
    for (const GlyphContour& c : slot.contours)
        if (c.points[0].x == 20.0f)
            EXPECT_EQ(c.hole, 1);
        else
            EXPECT_EQ(c.hole, 0);
}

// The dots of accented capitals and of the division sign are filled, the
// counter of "O" is a hole (Liberation Sans).
TEST_F(GlyphsTest, AccentDotsAreOuterAndCountersAreHoles) {
    struct Case {
        const char* text;
        int contours;
        int holes;
    };
    const Case cases[] = {{"O", 2, 1}, {"\xC4", 4, 1}, {"\xF7", 3, 0}, {"\xD6", 4, 1}};
    for (const Case& c : cases) {
        GlyphSlot slot;
        ASSERT_TRUE(text_GetOutlines(c.text, font_, &slot, -1)) << c.text;
        EXPECT_EQ(UsedContours(slot), c.contours) << c.text;
        int holes = 0;
        for (const GlyphContour& contour : slot.contours)
            holes += contour.hole;
        EXPECT_EQ(holes, c.holes) << c.text;
    }
}

TEST_F(GlyphsTest, LongContoursKeepTheirFullCount) {
    GlyphOutline outline;
    for (int i = 0; i < 300; ++i) {
        outline.points.push_back({i, i % 7});
        outline.onCurve.push_back(1);
    }
    outline.contourSizes = {300};
    GlyphSlot slot;
    text_BuildContours(outline, slot, 'x', 0, 0);
    EXPECT_EQ(slot.contours[0].count, 300);
}

}  // namespace
}  // namespace torvex::test
