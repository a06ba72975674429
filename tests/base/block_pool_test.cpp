// BlockPool and SmallBlockAllocator: blocks handed out again after they come
// back, a larger size passed to the general allocator, and containers that
// grow past the pooled size keeping their contents.
#include "modeling/base/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

struct Row {
    static void* operator new(std::size_t size) { return BlockPool<sizeof(Row)>::Take(size); }
    static void operator delete(void* pointer, std::size_t size) {
        BlockPool<sizeof(Row)>::Give(pointer, size);
    }
    virtual ~Row() = default;
    int64_t value = 0;
};

struct WiderRow : Row {
    int64_t more[6] = {};
};

TEST(BlockPoolTest, BlocksAreDistinctAlignedAndGivenBackAndLargerSizesStillWork) {
    std::vector<Row*> rows;
    std::set<Row*> seen;
    // More than one chunk, each written so that overlapping blocks would show.
    for (int i = 0; i < 600; ++i) {
        rows.push_back(new Row());
        rows.back()->value = i;
        EXPECT_TRUE(seen.insert(rows.back()).second);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(rows.back()) % alignof(std::max_align_t), 0u);
    }
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)]->value, i);
    for (Row* row : rows)
        delete row;
    // A derived class of another size, deleted through the base.
    Row* wide = new WiderRow();
    static_cast<WiderRow*>(wide)->more[5] = 7;
    EXPECT_EQ(static_cast<WiderRow*>(wide)->more[5], 7);
    delete wide;
    for (int i = 0; i < 600; ++i) {
        Row* again = new Row();
        again->value = -i;
        EXPECT_EQ(again->value, -i);
        delete again;
    }
}

TEST(BlockPoolTest, SmallVectorsGrowPastThePooledSizeWithTheirContents) {
    std::vector<std::vector<int32_t*, SmallBlockAllocator<int32_t*, 32>>> lists(50);
    int32_t values[100] = {};
    for (size_t n = 0; n < lists.size(); ++n)
        for (size_t k = 0; k < n; ++k)
            lists[n].push_back(&values[k]);
    for (size_t n = 0; n < lists.size(); ++n) {
        ASSERT_EQ(lists[n].size(), n);
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(lists[n][k], &values[k]);
    }
    lists.clear();
}

}  // namespace
