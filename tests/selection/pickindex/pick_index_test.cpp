// The pick index answers exactly what a walk over every entry answers: the
// click pick's quick screen test and the box tests, in model-list order, over
// random tables (seeded), rectangles straddling cell borders, the degenerate
// screen rectangles of horizontal and vertical lines, entries added, changed
// and removed one by one, and entries without a proper box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "modeling/selection/pickindex/pick_index.h"

namespace torvex::test {
namespace {

using Table = std::map<uint32_t, PickIndexEntry>;

std::vector<uint32_t> WalkClick(const Table& t, int x, int y, int half) {
    std::vector<uint32_t> out;
    for (const auto& [key, e] : t) {
        if (PickIndex_ClickQuickTest(e, x, y, half))
            out.push_back(key);
    }
    return out;
}

std::vector<uint32_t> WalkClickWithin(const Table& t, int x, int y, int half, int reach) {
    std::vector<uint32_t> out;
    for (const auto& [key, e] : t) {
        if (PickIndex_ClickQuickTestWithin(e, x, y, half, reach))
            out.push_back(key);
    }
    return out;
}

std::vector<uint32_t> WalkBox(const Table& t, const ViewBoxQuery& box, PickIndex::BoxMode mode) {
    std::vector<uint32_t> out;
    for (const auto& [key, e] : t) {
        const bool pass =
            mode == PickIndex::BoxMode::Inside ? PickIndex_BoxInside(e, box) : PickIndex_BoxOverlaps(e, box);
        if (pass)
            out.push_back(key);
    }
    return out;
}

// A random entry: mostly small boxes on a 1280 x 1024 screen whose view plane
// runs 0..128 x 0..102.4 (ten pixels a unit, y up), some long ones, some
// horizontal or vertical lines (zero height or width), some without a cache
// and some with an unset view box.
PickIndexEntry RandomEntry(std::mt19937& rng, uint32_t key) {
    std::uniform_real_distribution<double> pos(-20.0, 1300.0), small(0.0, 30.0), big(0.0, 1400.0),
        u(0.0, 1.0);
    PickIndexEntry e;
    e.key = key;
    const double kind = u(rng);
    if (kind < 0.02) {
        e.cached = false;
        return e;
    }
    const double x0 = pos(rng), y0 = pos(rng) * 0.8;
    double w = kind < 0.05 ? big(rng) : small(rng);
    double h = kind < 0.05 ? big(rng) : small(rng);
    if (kind > 0.85)
        h = 0.0;  // a horizontal line
    else if (kind > 0.80)
        w = 0.0;  // a vertical line
    e.screen = {static_cast<int16_t>(std::lround(x0)), static_cast<int16_t>(std::lround(y0)),
                static_cast<int16_t>(std::lround(x0 + w)), static_cast<int16_t>(std::lround(y0 + h))};
    e.view = {x0 / 10.0, (1024.0 - y0 - h) / 10.0, (x0 + w) / 10.0, (1024.0 - y0) / 10.0};
    if (kind > 0.97 && kind < 0.98)
        e.view = {1e12, 1e12, -1e12, -1e12};  // an unset box
    return e;
}

ViewBoxQuery RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(-5.0, 135.0), size(0.0, 40.0);
    const double l = pos(rng), b = pos(rng) * 0.8;
    return {l, b, l + size(rng), b + size(rng)};
}

void ExpectSameAsWalk(const PickIndex& index, const Table& t, std::mt19937& rng, int rounds) {
    std::uniform_int_distribution<int> px(-40, 1320), half(0, 8);
    std::vector<uint32_t> got;
    for (int i = 0; i < rounds; ++i) {
        const int x = px(rng), y = px(rng), h = half(rng);
        index.ClickCandidates(x, y, h, got);
        ASSERT_EQ(got, WalkClick(t, x, y, h)) << "click " << x << "," << y << " half " << h;
        for (int reach : {-1, 0, 2 * h + 1, 40}) {
            index.ClickCandidates(x, y, h, reach, got);
            ASSERT_EQ(got, WalkClickWithin(t, x, y, h, reach))
                << "click " << x << "," << y << " reach " << reach;
        }
        const ViewBoxQuery box = RandomBox(rng);
        for (PickIndex::BoxMode mode : {PickIndex::BoxMode::Overlapping, PickIndex::BoxMode::Inside}) {
            index.BoxCandidates(box, mode, got);
            ASSERT_EQ(got, WalkBox(t, box, mode))
                << "box " << box.left << "," << box.bottom << " " << box.right << "," << box.top;
        }
    }
}

TEST(PickIndexTest, RandomTablesGiveTheWalksAnswersInModelOrder) {
    for (uint32_t seed : {1u, 7u, 42u}) {
        for (int n : {0, 1, 50, 3000}) {
            std::mt19937 rng(seed);
            Table t;
            std::vector<PickIndexEntry> entries;
            for (int i = 0; i < n; ++i) {
                // Keys with gaps, handed over out of order.
                const PickIndexEntry e = RandomEntry(rng, static_cast<uint32_t>(3 * i + 1));
                t[e.key] = e;
                entries.push_back(e);
            }
            std::shuffle(entries.begin(), entries.end(), rng);
            PickIndex index;
            ASSERT_TRUE(index.Build(entries, 1, 1));
            EXPECT_EQ(index.Size(), t.size());
            ExpectSameAsWalk(index, t, rng, 200);
        }
    }
}

TEST(PickIndexTest, RectanglesAcrossCellBordersAreFoundOnceAndAtTheirEdges) {
    // A lattice of 10-pixel boxes one pixel apart, so the grid's cells are
    // about one box wide and every query straddles cell borders.
    Table t;
    std::vector<PickIndexEntry> entries;
    uint32_t key = 0;
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 40; ++col) {
            PickIndexEntry e;
            e.key = key++;
            e.screen = {static_cast<int16_t>(col * 11), static_cast<int16_t>(row * 11),
                        static_cast<int16_t>(col * 11 + 10), static_cast<int16_t>(row * 11 + 10)};
            e.view = {col * 11.0, row * 11.0, col * 11.0 + 10.0, row * 11.0 + 10.0};
            t[e.key] = e;
            entries.push_back(e);
        }
    }
    // One box across the whole lattice (the grid's big list).
    PickIndexEntry wide;
    wide.key = key++;
    wide.screen = {0, 0, 440, 440};
    wide.view = {0, 0, 440, 440};
    t[wide.key] = wide;
    entries.push_back(wide);
    PickIndex index;
    ASSERT_TRUE(index.Build(entries, 1, 1));

    std::vector<uint32_t> got;
    // The box (0,0)-(10,10) touches its neighbours' edges only at x 11: not at 10.5.
    index.BoxCandidates({0.0, 0.0, 10.5, 10.5}, PickIndex::BoxMode::Overlapping, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, wide.key}));
    // Touching an edge counts for overlap (closed test).
    index.BoxCandidates({10.5, 0.0, 11.0, 10.0}, PickIndex::BoxMode::Overlapping, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{1, wide.key}));
    // Wholly inside, edges included.
    index.BoxCandidates({11.0, 11.0, 32.0, 21.0}, PickIndex::BoxMode::Inside, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{41, 42}));
    // A click in the rectangle widened by h on each side, edges included.
    // The pixel (10, 10): inside box 0 and, widened by 3, its three neighbours.
    index.ClickCandidates(10, 10, 3, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 40, 41, wide.key}));
    // The pixel (8, 8) is on the widened left and top edges of the neighbours.
    index.ClickCandidates(8, 8, 3, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 40, 41, wide.key}));
    // The pixel (7, 7) is beyond them.
    index.ClickCandidates(7, 7, 3, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, wide.key}));
    // The pixel (13, 13) is on box 0's widened right and bottom edges; (14, 14)
    // beyond them, and beyond box 1's bottom and box 40's right edge too.
    index.ClickCandidates(13, 13, 3, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 40, 41, wide.key}));
    index.ClickCandidates(14, 14, 3, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{41, wide.key}));

    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-3.0, 450.0), size(0.0, 60.0);
    std::uniform_int_distribution<int> px(-10, 450), half(0, 6);
    for (int i = 0; i < 500; ++i) {
        const double l = std::floor(pos(rng)), b = std::floor(pos(rng));
        const ViewBoxQuery box{l, b, l + std::floor(size(rng)), b + std::floor(size(rng))};
        for (PickIndex::BoxMode mode : {PickIndex::BoxMode::Overlapping, PickIndex::BoxMode::Inside}) {
            index.BoxCandidates(box, mode, got);
            ASSERT_EQ(got, WalkBox(t, box, mode));
        }
        const int x = px(rng), y = px(rng), h = half(rng);
        index.ClickCandidates(x, y, h, got);
        ASSERT_EQ(got, WalkClick(t, x, y, h));
    }
}

TEST(PickIndexTest, DegenerateScreenRectanglesAreAlwaysClickCandidates) {
    PickIndexEntry horizontal;  // far from every click below
    horizontal.key = 2;
    horizontal.screen = {900, 500, 1000, 500};
    horizontal.view = {90, 52.4, 100, 52.4};
    PickIndexEntry vertical;
    vertical.key = 5;
    vertical.screen = {30, 900, 30, 1000};
    vertical.view = {3, 2.4, 3, 12.4};
    PickIndexEntry box;
    box.key = 3;
    box.screen = {10, 10, 20, 20};
    box.view = {1, 100.4, 2, 101.4};
    PickIndexEntry uncached;
    uncached.key = 4;
    uncached.cached = false;
    PickIndex index;
    ASSERT_TRUE(index.Build({horizontal, vertical, box, uncached}, 1, 1));

    struct Case {
        int x, y, half;
        std::vector<uint32_t> expected;
    } cases[] = {
        {12, 12, 4, {2, 3, 5}},  // inside the box
        {6, 12, 4, {2, 3, 5}},   // on the widened left edge, 10 - 4
        {5, 12, 4, {2, 5}},      // beyond it
        {12, 6, 4, {2, 3, 5}},   // on the widened top edge
        {12, 5, 4, {2, 5}},      // beyond it
        {24, 12, 4, {2, 3, 5}},  // on the widened right edge, 20 + 4: as far as on the left
        {25, 12, 4, {2, 5}},     // beyond it
        {12, 24, 4, {2, 3, 5}},  // on the widened bottom edge
        {12, 25, 4, {2, 5}},     // beyond it
        {24, 24, 4, {2, 3, 5}},  // the widened bottom-right corner
        {600, 600, 4, {2, 5}},   // empty space: only the degenerate ones
    };
    std::vector<uint32_t> got;
    for (const Case& c : cases) {
        index.ClickCandidates(c.x, c.y, c.half, got);
        EXPECT_EQ(got, c.expected) << c.x << "," << c.y;
    }
    // With a reach, the degenerate ones are asked only near the pixel: the
    // horizontal line within 5 pixels of (950, 505), not of (950, 506).
    index.ClickCandidates(950, 505, 4, 5, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2}));
    index.ClickCandidates(950, 506, 4, 5, got);
    EXPECT_TRUE(got.empty());
    index.ClickCandidates(12, 12, 4, 5, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{3}));
    index.ClickCandidates(12, 12, 4, -1, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 3, 5}));
    // A zero-height view box is an ordinary box to the box pick.
    index.BoxCandidates({80, 50, 95, 55}, PickIndex::BoxMode::Overlapping, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 4}));
    index.BoxCandidates({80, 50, 105, 55}, PickIndex::BoxMode::Inside, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{2, 4}));
    index.BoxCandidates({80, 53, 105, 55}, PickIndex::BoxMode::Overlapping, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{4}));
    // Nearest first: the box before the far lines, model order among equals.
    index.ClickCandidates(12, 12, 4, got);
    index.OrderNearestFirst(12, 12, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{3, 5, 2}));
}

TEST(PickIndexTest, EntriesAddedChangedAndRemovedKeepTheAnswersExact) {
    std::mt19937 rng(11);
    Table t;
    std::vector<PickIndexEntry> entries;
    for (uint32_t k = 0; k < 500; ++k) {
        entries.push_back(RandomEntry(rng, k));
        t[k] = entries.back();
    }
    PickIndex index;
    ASSERT_TRUE(index.Build(entries, 3, 9));
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int step = 0; step < 3000; ++step) {
        const double what = u(rng);
        if (what < 0.4) {
            // Appended, sometimes far outside the range the grids were sized for.
            const auto key = static_cast<uint32_t>(500 + step);
            PickIndexEntry e = RandomEntry(rng, key);
            if (what < 0.05 && e.cached) {
                e.screen = {-9000, 20000, -8990, 20010};
                e.view = {-900, -2000, -899, -1999};
            }
            ASSERT_TRUE(index.Set(e));
            t[key] = e;
        } else if (what < 0.7 && !t.empty()) {
            auto it = t.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, t.size() - 1)(rng));
            const uint32_t key = it->first;
            ASSERT_TRUE(index.Remove(key));
            EXPECT_FALSE(index.Remove(key));
            t.erase(it);
        } else if (!t.empty()) {
            // Changed in place: a tight box replacing the loose one, or any new box.
            auto it = t.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, t.size() - 1)(rng));
            const PickIndexEntry e = RandomEntry(rng, it->first);
            ASSERT_TRUE(index.Set(e));
            it->second = e;
        }
        if (step % 300 == 0)
            ExpectSameAsWalk(index, t, rng, 20);
    }
    EXPECT_EQ(index.Size(), t.size());
    ExpectSameAsWalk(index, t, rng, 200);
    // The generations stay those of the build; one-by-one owners move the model one on.
    EXPECT_TRUE(index.IsCurrent(3, 9));
    index.SetModelGeneration(10);
    EXPECT_FALSE(index.IsCurrent(3, 9));
    EXPECT_TRUE(index.IsCurrent(3, 10));
    EXPECT_TRUE(index.WantsRebuild());
    std::vector<PickIndexEntry> now;
    for (const auto& [key, e] : t)
        now.push_back(e);
    ASSERT_TRUE(index.Build(now, 4, 10));
    EXPECT_FALSE(index.WantsRebuild());
    ExpectSameAsWalk(index, t, rng, 100);
}

TEST(PickIndexTest, BoxesWithoutAProperExtentAreLeftToTheEntitiesOwnTests) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ViewRect view;
        bool cached;
    } cases[] = {
        {{1e12, 1e12, -1e12, -1e12}, true},  // unset
        {{nan, 0, 1, 1}, true},
        {{0, 0, inf, 1}, true},
        {{5, 0, 1, 1}, true},  // corners the wrong way round
        {{0, 0, 1, 1}, false},
    };
    Table t;
    std::vector<PickIndexEntry> entries;
    uint32_t key = 0;
    for (const Case& c : cases) {
        PickIndexEntry e;
        e.key = key++;
        e.cached = c.cached;
        e.view = c.view;
        e.screen = {0, 0, 10, 10};
        entries.push_back(e);
        t[e.key] = e;
    }
    PickIndex index;
    ASSERT_TRUE(index.Build(entries, 1, 1));
    std::vector<uint32_t> got;
    for (const ViewBoxQuery& box : {ViewBoxQuery{500, 500, 600, 600}, ViewBoxQuery{0, 0, 1, 1},
                                    ViewBoxQuery{nan, 0, 1, 1}, ViewBoxQuery{10, 10, -10, -10}}) {
        for (PickIndex::BoxMode mode : {PickIndex::BoxMode::Overlapping, PickIndex::BoxMode::Inside}) {
            index.BoxCandidates(box, mode, got);
            EXPECT_EQ(got, WalkBox(t, box, mode));
        }
    }
    // An entity without a cache is never a click candidate.
    index.ClickCandidates(2, 2, 4, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace torvex::test
