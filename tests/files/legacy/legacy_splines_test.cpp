// The legacy reader's splines over files the stream writes: the kind each
// spline becomes, knots brought to end at 1, the fixed knots of quadratic
// arcs, and damaged splines skipped with a log line while the file reads on.
#include <gtest/gtest.h>

#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace torvex::test {
namespace {

// One level holding the spline and then a line.
LegacyReadResult ReadSpline(const LegacySpline& spline) {
    // The spline goes first, so it is entity 0 when it is kept. The line after it shows that the
    // reader found the start of the next record.
    return LegacyReadLevel(2, [&](LegacyStream& s) {
        WriteSpline(s, spline);
        WriteLine(s, Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    });
}

// A zigzag with x rising by 1 and y switching between 0 and 2, so the points do not lie on one
// line once there are three.
std::vector<Pt3D> Points(int n) {
    std::vector<Pt3D> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(i, (i % 2) * 2.0, 0);
    return points;
}

// Builds n + k knots for n points of order k, with the first k at 0 and the rest from index n on
// at last. For n = 6, k = 4 and last = 1 the two between are 1/3 and 2/3. The test for i < k comes
// first, so with fewer points than k the zeros win.
std::vector<double> Uniform(int n, int k, double last) {
    std::vector<double> knots;
    for (int i = 0; i < n + k; ++i)
        knots.push_back(i < k ? 0.0 : i >= n ? last : last * (i - k + 1) / (n - k + 1));
    return knots;
}

TEST(LegacySplines, EachKindBecomesItsCurve) {
    struct Case {
        const char* what;
        LegacySpline spline;
        int made;  // -1: nothing
        uint8_t subtype;
    };
    const Case cases[] = {
        {"cubic of three points", {4, Points(3), {}, Uniform(3, 4, 1)}, 1, 1},
        {"cubic of six points", {4, Points(6), {}, Uniform(6, 4, 1)}, 1, 3},
        {"two points of order 2", {2, Points(2), {}, {0, 0, 1, 1}}, 1, 0},
        {"two points of order 4", {4, Points(2), {}, Uniform(2, 4, 1)}, -1, 0},
        {"rational with ordinary knots", {3, Points(4), {1, 2, 1, 1}, Uniform(4, 3, 1)}, -1, 0},
        {"rational quadratic with breakpoints",
         {3, Points(4), {1, 0.7, 0.7, 1}, Uniform(4, 3, 1), true},
         1,
         20},
        {"breakpoints, not rational", {3, Points(4), {}, Uniform(4, 3, 1), true}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LegacyReadResult r = ReadSpline(c.spline);
        ASSERT_EQ(r.ok, 1);
        // Takes off the line that follows the spline.
        const size_t splines = r.in.entities.size() - 1;
        EXPECT_EQ(splines, c.made < 0 ? 0u : 1u);
        if (splines == 1) {
            EXPECT_EQ(r.in.entities[0].shape, LegacyShape::Spline);
            EXPECT_EQ(r.in.entities[0].subtype, c.subtype);
            EXPECT_EQ(r.in.entities[0].controlPoints.size(), c.spline.points.size());
        }
    }
}

TEST(LegacySplines, KnotsEndAtOneAndQuadraticArcsTakeTheirFixedVector) {
    // Each knot is divided by the last one, 250, so 100 becomes 0.4 and 150 becomes 0.6.
    const LegacyReadResult big = ReadSpline({4, Points(6), {}, {0, 0, 0, 0, 100, 150, 250, 250, 250, 250}});
    ASSERT_EQ(big.in.entities.size(), 2u);
    const std::vector<double> scaled = {0, 0, 0, 0, 0.4, 0.6, 1, 1, 1, 1};
    ASSERT_EQ(big.in.entities[0].knots.size(), scaled.size());
    for (size_t i = 0; i < scaled.size(); ++i)
        EXPECT_NEAR(big.in.entities[0].knots[i], scaled[i], 1e-15);
    // A last knot below 100 is stretched to 1.
    const LegacyReadResult small = ReadSpline({4, Points(4), {}, {0, 0, 0, 0, 4, 4, 4, 4}});
    EXPECT_EQ(small.in.entities[0].knots.back(), 1.0);

    // The knots written are 0, 0, 0, 1.8, 3.6, 5.4, 7.2, 9, 9, 9. Scaling would give 0.2, 0.4, 0.6
    // and 0.8 in the middle; the doubled thirds show that the written knots are replaced.
    const LegacyReadResult seven = ReadSpline({3, Points(7), {}, Uniform(7, 3, 9)});
    const std::vector<double> thirds = {0, 0, 0, 1.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1, 1, 1};
    // Compared exactly, so the reader has to arrive at the same doubles as 1.0 / 3.0 and 2.0 /
    // 3.0.
    EXPECT_EQ(seven.in.entities[0].knots, thirds);
}

TEST(LegacySplines, DamagedSplinesAreSkippedAndTheFileReadsOn) {
    struct Case {
        const char* what;
        LegacySpline spline;
        const char* logged;
    };
    // The last number replaces the count that is written. 200000 fails the limit itself, while
    // 90000 is within the limit and fails because the record has too few bytes, hence the
    // different messages.
    const Case cases[] = {
        {"count above 100 000", {4, Points(4), {}, Uniform(4, 4, 1), false, 200000}, "count is invalid"},
        {"negative count", {4, Points(4), {}, Uniform(4, 4, 1), false, -3}, "count is invalid"},
        {"count past the record", {4, Points(4), {}, Uniform(4, 4, 1), false, 90000}, "pass the end"},
        {"order 0", {0, Points(4), {}, Uniform(4, 0, 1)}, "order 0"},
        {"order 40", {40, Points(4), {}, Uniform(4, 40, 1)}, "order 40"},
        {"knots not rising", {4, Points(4), {}, {0, 0, 0, 0, 1, 0.5, 1, 1}}, "do not rise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LegacyReadResult r = ReadSpline(c.spline);
        ASSERT_EQ(r.ok, 1) << r.log.back();
        // The spline leaves no entity behind, so the line is the first and last one.
        ASSERT_EQ(r.in.entities.size(), 1u);
        EXPECT_EQ(r.in.entities[0].shape, LegacyShape::Line);
        EXPECT_TRUE(LegacyLogged(r, c.logged));
    }
}

}  // namespace
}  // namespace torvex::test
