// The rules of persistent ids on plain arrays: base ids, matching, assignment,
// repair of repeated ids, transfer, and carrying ids through a history.
#include "platform/kernel/bodies/ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/kernel/bodies/history.h"

namespace tvk {
namespace {

using Ids = std::vector<Id>;

TEST(Ids, BaseIdTable) {
    struct Case {
        Id id, base;
    } cases[] = {
        {7, 7},           {99999, 99999}, {100000, -1},  {100007, 7}, {200007, 7},
        {9999999, 99999}, {10000000, -1}, {9900000, -1}, {-1, -1},    {0, 0},
        {2147483647, -1}, {1500000, -1},  {1500001, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(baseId(c.id), c.base) << c.id;
}

TEST(Ids, MatchingTable) {
    struct Case {
        Id a, b;
        bool loose, match;
    } cases[] = {
        {7, 7, false, true},
        {7, 100007, false, false},
        {7, 100007, true, true},
        {100007, 200007, true, true},
        {100007, 7, true, true},
        {12, 100012, true, true},
        {12, 100013, true, false},
        {12, 13, true, false},
        // Ids without a base match only exactly; "no id" matches nothing but itself.
        {100000, 200000, true, false},
        {100000, 100000, true, true},
        {100000, 200000, false, false},
        {10000000, 100000, true, false},
        {-1, -1, false, true},
        {-1, -1, true, true},
        {-1, 100000, true, false},
        {10000000, -1, true, false},
        {-1, 7, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsMatch(c.a, c.b, c.loose), c.match) << c.a << " " << c.b;
}

TEST(Ids, CounterHandsOutInOrderAndRaisesAboveReadIds) {
    IdCounter counter;
    EXPECT_EQ(counter.take(), 1);
    EXPECT_EQ(counter.take(), 2);
    raiseCounterAbove({5, 250, 17, -1}, counter);
    EXPECT_EQ(counter.take(), 251);
    raiseCounterAbove({3}, counter);  // never goes down
    EXPECT_EQ(counter.peek(), 252);
    counter.reset();
    EXPECT_EQ(counter.take(), 1);
}

TEST(Ids, AssignKeepsOrRenumbers) {
    IdCounter counter;
    Ids ids{-1, 40, -1};
    assignIds(ids, false, counter);
    EXPECT_EQ(ids, (Ids{1, 40, 2}));
    assignIds(ids, true, counter);
    EXPECT_EQ(ids, (Ids{3, 4, 5}));
}

TEST(Ids, UniquifyTable) {
    struct Case {
        Ids in, out;
    } cases[] = {
        {{7, 7}, {7, 100007}},
        // A third copy gets its derived id when its own turn comes, with g = 2.
        {{7, 7, 7}, {7, 100007, 200007}},
        // A taken candidate is skipped: 7 + 1 step is taken, so 7 + 1 + 2 steps.
        {{7, 100007, 7}, {7, 100007, 300007}},
        // The generation counts repairs across different ids.
        {{3, 3, 8, 8}, {3, 100003, 8, 200008}},
        {{-1, -1, 5}, {-1, -1, 5}},
        {{1, 2, 3}, {1, 2, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Ids ids = c.in;
        uniquifyIds(ids);
        EXPECT_EQ(ids, c.out);
    }
}

TEST(Ids, UniquifySearchesUntilTheIdIsFree) {
    // Candidates for 1 with g = 1: 100001, 300001, 600001, 1000001, 1500001, 2100001,
    // 2800001, ... Each taken one is skipped, the sixth and later ones too, so no
    // repeated id survives.
    struct Case {
        Ids in;
        Id repaired;
    } cases[] = {
        {{1, 1, 100001, 300001, 600001, 1000001, 1500001}, 2100001},
        {{1, 1, 100001, 300001, 600001, 1000001, 1500001, 2100001}, 2800001},
    };
    for (const Case& c : cases) {
        Ids ids = c.in;
        uniquifyIds(ids);
        EXPECT_EQ(ids[1], c.repaired);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    }
}

// The repair as the rule states it, step by step (quadratic): the reference the
// one-pass repair must agree with.
void uniquifyLiterally(Ids& ids) {
    int64_t g = 1;
    auto count = [&](int64_t v) { return std::count(ids.begin(), ids.end(), v); };
    for (size_t i = 0; i < ids.size(); ++i) {
        const Id a = ids[i];
        if (a == kNoId || count(a) < 2)
            continue;
        size_t j = std::find(ids.begin(), ids.end(), a) - ids.begin();
        j = std::find(ids.begin() + j + 1, ids.end(), a) - ids.begin();
        int64_t c = a + g * kIdStep;
        for (int64_t k = 1; c <= INT32_MAX && count(c) > 0; ++k)
            c += (g + k) * kIdStep;
        ++g;
        ids[j] = c <= INT32_MAX ? static_cast<Id>(c) : kNoId;
    }
}

TEST(Ids, UniquifyMatchesTheRuleTakenLiterally) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Few distinct values, some of them derived ones and some near the top of the
        // range, so that repeats, taken candidates and overflow all occur.
        // Every other round draws from a narrow range only (ids a counter run hands out).
        const int size = 1 + round % 60;
        std::uniform_int_distribution<int> pick(0, 9);
        Ids ids(size);
        for (Id& id : ids) {
            const int v = pick(random);
            if (round % 2 == 0)
                id = v == 0 ? kNoId : v;
            else
                id = v == 0 ? kNoId : v < 6 ? v : v < 9 ? v + kIdStep * (v - 5) : 2147400000 + v;
        }
        Ids expected = ids;
        uniquifyLiterally(expected);
        uniquifyIds(ids);
        ASSERT_EQ(ids, expected) << "round " << round;
    }
}

TEST(Ids, UniquifySkipsACandidateAmongTheBodysOwnIds) {
    // 25,002 ids from 1 to 100001: the candidate 100001 for the repeated 1 is one of the
    // body's own ids, so the next candidate, 300001, is used.
    Ids ids{1, 1};
    for (Id id = 2; id <= 25000; ++id)
        ids.push_back(id);
    ids.push_back(100001);
    uniquifyIds(ids);
    EXPECT_EQ(ids[1], 300001);
    EXPECT_EQ(ids.back(), 100001);
}

TEST(Ids, UniquifyNeverOverflows) {
    Ids ids(30000, 5);
    uniquifyIds(ids);
    for (Id id : ids)
        EXPECT_TRUE(id == kNoId || id >= 5);
}

TEST(Ids, TransferFillingTable) {
    struct Case {
        Ids old, fresh, out;
    } cases[] = {
        // Same count: unlabelled entries take the old id at their position, even when it
        // also came through elsewhere (the later repair sorts that out).
        {{10, 11, 12}, {-1, 10, -1}, {10, 10, 12}},
        // Different counts: an old id already present is not used again; new id instead.
        {{10, 11, 12}, {-1, 10, -1, -1}, {1, 10, 12, 2}},
        // Entries that came with ids keep them.
        {{10, 11}, {20, 21}, {20, 21}},
        // An old entry without an id gives nothing to carry.
        {{-1, 11}, {-1, -1}, {1, 11}},
    };
    for (const Case& c : cases) {
        IdCounter counter;
        Ids fresh = c.fresh;
        transferIds(c.old, fresh, TransferMode::fill, counter);
        EXPECT_EQ(fresh, c.out);
    }
}

TEST(Ids, TransferPositional) {
    IdCounter counter;
    Ids fresh{30, -1, 31, -1};
    transferIds({10, 11}, fresh, TransferMode::positional, counter);
    EXPECT_EQ(fresh, (Ids{10, 11, 31, 1}));
}

TEST(Ids, ApplyByPositionOverwritesCommonPositions) {
    Ids ids{1, 2, 3};
    applyIdsByPosition(ids, {9, 8});
    EXPECT_EQ(ids, (Ids{9, 8, 3}));
    applyIdsByPosition(ids, {4, 5, 6, 7});
    EXPECT_EQ(ids, (Ids{4, 5, 6}));
}

TEST(Ids, CarryThroughHistory) {
    // Input 0 has faces 7, 8, 9; input 1 (a tool) has faces -1, 20.
    const std::vector<Ids> inputs{{7, 8, 9}, {-1, 20}};
    const std::vector<std::vector<Origin>> sources{
        {{0, 0}},          // face 7 unchanged
        {{0, 1}},          // face 8 split: both pieces keep 8
        {{0, 1}},          //
        {{0, 2}, {1, 1}},  // 9 and 20 merged: the first source's id survives
        {{1, 0}, {0, 2}},  // sorted sources are expected; the first with an id wins
        {},                // a new face
        {{1, 0}},          // from a tool face without id
    };
    EXPECT_EQ(carryIds(sources, inputs), (Ids{7, 8, 8, 9, 9, -1, -1}));
}

}  // namespace
}  // namespace tvk
