// Raw blocks (minimum size, failures leave the last-error code and the old
// block) and the low-memory guard with a scripted free-memory source: the
// reserve is released and the user warned once.
#include "modeling/base/mem.h"

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "modeling/base/lasterror.h"

namespace {

// Large enough that the heap refuses it at once.
std::size_t ImpossibleSize() {
    volatile std::size_t size = std::numeric_limits<std::size_t>::max() / 2;
    return size;
}

TEST(MemBlocks, MinimumSizeAndFailures) {
    void* small = MEM_Alloc(1);
    ASSERT_NE(small, nullptr);
    EXPECT_GE(malloc_usable_size(small), 16u);

    small = MEM_Realloc(small, 0);
    ASSERT_NE(small, nullptr);
    std::memcpy(small, "0123456789abcde", 16);  // 16 bytes even for size 0

    SYS_SetLastError(SYS_ERR_NONE);
    EXPECT_EQ(MEM_Realloc(small, ImpossibleSize()), nullptr);
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_OUT_OF_MEMORY);
    EXPECT_STREQ(static_cast<const char*>(small), "0123456789abcde");  // the old block is intact

    SYS_SetLastError(SYS_ERR_NONE);
    EXPECT_EQ(MEM_Alloc(ImpossibleSize()), nullptr);
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_OUT_OF_MEMORY);

    EXPECT_EQ(MEM_Free(small), 0);
    EXPECT_EQ(MEM_Free(nullptr), 0);

    void* fresh = MEM_Realloc(nullptr, 40);
    EXPECT_NE(fresh, nullptr);
    MEM_Free(fresh);
}

// A guard whose free-memory figure, warnings and status refreshes the test controls.
class Guard : public ::testing::Test {
  protected:
    void SetUp() override {
        guard_.SetFreeMemorySource([this] { return free_; });
        guard_.SetWarning([this](const char* text) {
            ++warnings_;
            lastWarning_ = text;
        });
        guard_.SetStatusDisplay([this] { ++displays_; });
    }

    MemoryGuard guard_;
    std::uint64_t free_ = 1000001;
    int warnings_ = 0;
    int displays_ = 0;
    std::string lastWarning_;
};

TEST_F(Guard, ThresholdIsFifteenPercentAndOnlyFalls) {
    guard_.InitReserve();
    EXPECT_TRUE(guard_.HoldsReserve());
    EXPECT_EQ(guard_.Threshold(), 150000u);  // 0.15 x 1,000,001, truncated

    free_ = 800000;
    guard_.CheckLow(1);
    EXPECT_EQ(guard_.LastFree(), 800000u);
    EXPECT_EQ(guard_.Threshold(), 150000u);

    free_ = 149000;  // below the threshold, below the critical figure
    guard_.CheckLow(0);
    EXPECT_EQ(guard_.Threshold(), 22350u);
    free_ = 5000000;
    guard_.CheckLow(0);
    EXPECT_EQ(guard_.Threshold(), 22350u);
    EXPECT_EQ(displays_, 1);  // only the check with the show flag 1
}

TEST_F(Guard, LowMemoryWarnsOnceAndReleasesTheReserve) {
    guard_.InitReserve();
    free_ = 150000;  // not below the critical figure
    guard_.CheckLow(1);
    EXPECT_EQ(warnings_, 0);
    EXPECT_TRUE(guard_.HoldsReserve());
    EXPECT_EQ(guard_.GetLowState(), 0);

    free_ = 149999;
    guard_.CheckLow(1);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(lastWarning_, MEM_LOW_MEMORY_TEXT);
    EXPECT_FALSE(guard_.HoldsReserve());
    EXPECT_EQ(guard_.GetLowState(), 1);

    guard_.CheckLow(1);
    EXPECT_EQ(warnings_, 1);
}

TEST_F(Guard, FailedAllocationReleasesReserveAndWarnsAtNextCheck) {
    guard_.InitReserve();
    EXPECT_TRUE(guard_.CheckAlloc(this));
    EXPECT_TRUE(guard_.HoldsReserve());

    EXPECT_FALSE(guard_.CheckAlloc(nullptr));
    EXPECT_FALSE(guard_.HoldsReserve());  // at once, before any check
    EXPECT_EQ(guard_.GetLowState(), 2);
    EXPECT_EQ(warnings_, 0);

    guard_.CheckLow(1);  // plenty free, but the failure is warned about
    EXPECT_EQ(warnings_, 1);
    guard_.CheckLow(1);
    EXPECT_EQ(warnings_, 1);
    EXPECT_EQ(guard_.GetLowState(), 2);
}

TEST(MemProcessGuard, HooksAndCheckAllocReachTheProcessGuard) {
    std::uint64_t free = 10000000;
    int warnings = 0;
    MEM_SetFreeMemorySource([&free] { return free; });
    MEM_SetLowMemoryWarning([&warnings](const char*) { ++warnings; });
    MEM_InitReserve();
    EXPECT_TRUE(MemoryGuard::Process().HoldsReserve());
    EXPECT_EQ(MemoryGuard::Process().Threshold(), 1500000u);
    EXPECT_EQ(MEM_GetLowState(), 0);
    EXPECT_TRUE(MEM_CheckAlloc(&free, "TEST BLOCK"));
    EXPECT_FALSE(MEM_CheckAlloc(nullptr, "TEST BLOCK"));
    EXPECT_EQ(MEM_GetLowState(), 2);
    MEM_CheckLow(1);
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(MemoryGuard::Process().HoldsReserve());
    MEM_FreeReserve();  // already released: nothing to do
    MEM_SetFreeMemorySource(nullptr);
    MEM_SetLowMemoryWarning(nullptr);
}

TEST(MemSystemFreeMemory, ReadsAFigure) {
    const std::uint64_t free = MEM_SystemFreeMemory();
    EXPECT_GT(free, 0u);
    EXPECT_EQ(free % 1024, 0u);  // kB figures of /proc/meminfo
}

}  // namespace
