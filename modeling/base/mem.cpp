// Raw memory blocks and the low-memory guard (see mem.h).
#include "modeling/base/mem.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "modeling/base/lasterror.h"

namespace {

// With this floor a request for 0 bytes never reaches malloc or realloc, where it could answer
// null without a shortage or free the block. A null result therefore means failure.
constexpr std::size_t kMinimumBlock = 16;

// 15% of a byte count, truncated, without overflow for any 64-bit figure.
std::uint64_t FifteenPercent(std::uint64_t bytes) {
    // Whole hundreds and the remainder are scaled apart, since bytes * 15 would wrap for large
    // figures. For 250 bytes: 2 * 15 = 30, plus 50 * 15 / 100 = 7, gives 37.
    return bytes / 100 * 15 + bytes % 100 * 15 / 100;
}

// The value in kB of one "Key:   1234 kB" line of /proc/meminfo, in bytes.
bool MeminfoField(const std::string& line, const char* key, std::uint64_t* bytes) {
    const std::string prefix = std::string(key) + ":";
    // Searching from position 0 backwards tests the start of the line only, and the colon in the
    // prefix keeps a longer key from matching.
    if (line.rfind(prefix, 0) != 0) {
        return false;
    }
    const char* p = line.data() + prefix.size();
    const char* end = line.data() + line.size();
    // from_chars does not skip blanks itself. It stops at the blank before "kB", so the unit needs
    // no handling.
    while (p < end && *p == ' ') {
        ++p;
    }
    std::uint64_t kb = 0;
    const auto result = std::from_chars(p, end, kb);
    // The range is checked before the multiplication by 1024. On every false return *bytes keeps
    // the caller's value.
    if (result.ec != std::errc() || kb > std::numeric_limits<std::uint64_t>::max() / 1024) {
        return false;
    }
    *bytes = kb * 1024;
    return true;
}

}  // namespace

void* MEM_Alloc(std::size_t size) {
    void* block = std::malloc(std::max(size, kMinimumBlock));
    if (block == nullptr) {
        SYS_SetLastError(SYS_ERR_OUT_OF_MEMORY);
    }
    return block;
}

void* MEM_Realloc(void* block, std::size_t size) {
    // After a success the old pointer must no longer be used, as the block may have moved.
    void* resized = std::realloc(block, std::max(size, kMinimumBlock));
    if (resized == nullptr) {
        SYS_SetLastError(SYS_ERR_OUT_OF_MEMORY);
    }
    return resized;
}

int MEM_Free(void* block) {
    std::free(block);
    return 0;
}

std::uint64_t MEM_SystemFreeMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::uint64_t available = 0;
    std::uint64_t swapFree = 0;
    // Kept apart from the figure because 0 available bytes is a valid reading.
    bool haveAvailable = false;
    std::string line;
    while (std::getline(meminfo, line)) {
        if (MeminfoField(line, "MemAvailable", &available)) {
            haveAvailable = true;
        } else {
            // The result can be ignored: without a readable SwapFree line the swap figure stays 0.
            MeminfoField(line, "SwapFree", &swapFree);
        }
    }
    // A file that did not open ends up here too, since the loop then reads no line.
    if (!haveAvailable) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    // Caps the sum at the largest 64-bit value instead of letting it wrap to a small figure.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - available;
    return available + std::min(swapFree, room);
}

// --- MemoryGuard ---

MemoryGuard::MemoryGuard() = default;
MemoryGuard::~MemoryGuard() = default;

MemoryGuard& MemoryGuard::Process() {
    // Never destroyed: an allocation checked while the process exits still finds it.
    static MemoryGuard* const guard = new MemoryGuard();
    return *guard;
}

void MemoryGuard::InitReserve() {
    if (!reserve_) {
        // If this allocation fails, reserve_ stays null and start-up goes on without a reserve.
        reserve_.reset(new (std::nothrow) char[kReserveSize]);
    }
    // Taken afresh on every call, even when the reserve is already held.
    threshold_ = FifteenPercent(FreeMemory());
}

bool MemoryGuard::CheckAlloc(const void* block) {
    if (block != nullptr) {
        return true;
    }
    FreeReserve();
    // Nothing sets this state back, so it lasts for the guard's lifetime.
    lowState_ = kStateAllocFailed;
    return false;
}

void MemoryGuard::CheckLow(int show) {
    const std::uint64_t free = FreeMemory();
    lastFree_ = free;
    if (free < threshold_) {
        // The threshold only ever falls, so a steady shortage is not reported again.
        threshold_ = FifteenPercent(free);
    }
    // A reported allocation failure leads to the warning however much memory is free now.
    if (free < kCriticalFree || lowState_ == kStateAllocFailed) {
        if (!warned_) {
            // Released before the hook runs, so that the warning itself has memory to work with.
            FreeReserve();
            if (warning_) {
                warning_(MEM_LOW_MEMORY_TEXT);
            }
        }
        warned_ = true;
    }
    if (show == 1 && display_) {
        display_();
    }
}

int MemoryGuard::GetLowState() const {
    // A reported failure (2) outranks the warned flag (1).
    return lowState_ != 0 ? lowState_ : (warned_ ? 1 : 0);
}

void MemoryGuard::SetFreeMemorySource(FreeMemorySource source) {
    source_ = std::move(source);
}
void MemoryGuard::SetWarning(LowMemoryWarning warning) {
    warning_ = std::move(warning);
}
void MemoryGuard::SetStatusDisplay(MemoryStatusDisplay display) {
    display_ = std::move(display);
}

void MemoryGuard::FreeReserve() {
    reserve_.reset();
}

std::uint64_t MemoryGuard::FreeMemory() const {
    // An empty source must not be called, as std::function would throw.
    return source_ ? source_() : MEM_SystemFreeMemory();
}

// --- Process-wide calls ---

bool MEM_CheckAlloc(const void* block, const char*) {
    return MemoryGuard::Process().CheckAlloc(block);
}
void MEM_FreeReserve() {
    MemoryGuard::Process().FreeReserve();
}
void MEM_InitReserve() {
    MemoryGuard::Process().InitReserve();
}
void MEM_CheckLow(int show) {
    MemoryGuard::Process().CheckLow(show);
}
int MEM_GetLowState() {
    return MemoryGuard::Process().GetLowState();
}

std::uint64_t MEM_FreeMemory() {
    return MemoryGuard::Process().FreeMemory();
}
void MEM_ShowMemoryStatus() {
    MemoryGuard::Process().ShowStatus();
}

void MEM_SetFreeMemorySource(FreeMemorySource source) {
    MemoryGuard::Process().SetFreeMemorySource(std::move(source));
}
void MEM_SetLowMemoryWarning(LowMemoryWarning warning) {
    MemoryGuard::Process().SetWarning(std::move(warning));
}
void MEM_SetMemoryStatusDisplay(MemoryStatusDisplay display) {
    MemoryGuard::Process().SetStatusDisplay(std::move(display));
}
