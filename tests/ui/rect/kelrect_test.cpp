// The toolkit rectangle: corner setting with and without normalising, inset
// with the clamp onto the middle, moves, 16-bit wrapping and the two unions.
#include <gtest/gtest.h>

#include "modeling/ui/rect/kelrect.h"

namespace {

::testing::AssertionResult Is(const kelRect& r, int l, int t, int rr, int b) {
    if (r.left == l && r.top == t && r.right == rr && r.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(KelRect, DefaultIsTheEmptyRectangle) {
    // The right and bottom sides belong to the rectangle, so the width is right - left + 1: sides
    // 0 and 9 give 10. By that rule the default's -1 stands for a size of 0 and is invalid, while
    // 5,5,5,5 is one valid pixel.
    kelRect r;
    EXPECT_TRUE(Is(r, 0, 0, -1, -1));
    EXPECT_FALSE(r.IsValid());
    EXPECT_TRUE(kelRect(5, 5, 5, 5).IsValid());
    EXPECT_EQ(kelRect(0, 0, 9, 4).Width(), 10);
    EXPECT_EQ(kelRect(0, 0, 9, 4).Height(), 5);
}

TEST(KelRect, InsetClampsEachInvertedPairOntoItsMiddle) {
    struct Case {
        kelRect in;
        int16_t d;
        bool clamp;
        kelRect out;
    };
    // Inset by 6, the pair 0 and 9 becomes 6 and 3. Clamped, both sides take the middle, 4.5 cut
    // to 4; unclamped, the crossed pair stays. A negative distance grows the rectangle: by -2 it
    // runs from -2 to 11.
    const Case cases[] = {
        {{0, 0, 9, 9}, 6, true, {4, 4, 4, 4}},
        {{-9, -9, 0, 0}, 6, true, {-4, -4, -4, -4}},  // -4.5 truncated towards zero
        {{0, 0, 9, 9}, 6, false, {6, 6, 3, 3}},
        {{-9, -9, 0, 0}, 6, false, {-3, -3, -6, -6}},
        {{0, 0, 9, 9}, -2, true, {-2, -2, 11, 11}},
        {{0, 0, 9, 9}, 2, true, {2, 2, 7, 7}},
    };
    for (const Case& c : cases) {
        kelRect r = c.in;
        r.Inset(c.d, c.d, c.clamp);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.right << " by " << c.d << " clamp " << c.clamp;
    }
}

TEST(KelRect, CornersNormaliseTheOppositeSides) {
    kelRect r(0, 0, 10, 10);
    // The corner being set wins: left 20 passes right 10, so with true the right side is pulled
    // along to 20, and with false it stays at 10. The setters change r itself, hence the Set
    // before each case.
    EXPECT_TRUE(Is(r.SetTopLeft(20, 20, true), 20, 20, 20, 20));
    r.Set(0, 0, 10, 10);
    EXPECT_TRUE(Is(r.SetTopLeft(20, 20, false), 20, 20, 10, 10));
    r.Set(0, 0, 10, 10);
    EXPECT_TRUE(Is(r.SetBottomRight(-5, -5, true), -5, -5, -5, -5));
    r.Set(0, 0, 10, 10);
    EXPECT_TRUE(Is(r.SetBottomLeft(20, -5, true), 20, -5, 20, -5));
    r.Set(0, 0, 10, 10);
    EXPECT_TRUE(Is(r.SetTopRight(-5, 20, true), -5, 20, -5, 20));
    r.Set(0, 0, 10, 10);
    EXPECT_TRUE(Is(r.SetTopRight(kelPoint{5, 5}), 0, 5, 5, 10));
}

TEST(KelRect, MovesKeepTheSizeAndWrapIn16Bits) {
    kelRect r(10, 20, 19, 24);
    // Each step starts from the sides the previous one left. Add sums side by side, 9 + 3 = 12 and
    // 4 + 4 = 8, so unlike the moves it changes the size.
    EXPECT_TRUE(Is(r.MoveTo(100, 200), 100, 200, 109, 204));
    EXPECT_TRUE(Is(r.Offset(-100, -200), 0, 0, 9, 4));
    EXPECT_TRUE(Is(r.Add(kelRect(1, 2, 3, 4)), 1, 2, 12, 8));
    kelRect w(32760, 0, 32767, 0);
    EXPECT_TRUE(Is(w.Offset(1, 0), 32761, 0, -32768, 0));
}

TEST(KelRect, UnionsTakeTheValidRectangles) {
    const kelRect a(0, 0, 9, 9);
    const kelRect b(5, -5, 20, 3);
    const kelRect empty;
    EXPECT_TRUE(Is(kelRect_Union(a, b), 0, -5, 20, 9));
    EXPECT_EQ(kelRect_Union(a, empty), a);
    EXPECT_EQ(kelRect_Union(empty, b), b);
    EXPECT_EQ(kelRect_Union(empty, kelRect(3, 3, 1, 1)), empty);

    kelRect in = empty;
    EXPECT_EQ(in.UnionWith(b), b);  // only the other is valid: a copy
    kelRect keep(4, 4, 2, 2);
    EXPECT_TRUE(Is(keep.UnionWith(empty), 4, 4, 2, 2));  // neither valid: unchanged
    kelRect both = a;
    EXPECT_TRUE(Is(both.UnionWith(b), 0, -5, 20, 9));
    EXPECT_NE(a, b);
}

}  // namespace
