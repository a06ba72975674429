// Raw memory blocks and the low-memory guard.
//
// MEM_Alloc, MEM_Realloc and MEM_Free are the program-wide wrappers for raw
// blocks: a failed allocation answers null and leaves the last-error code
// SYS_ERR_OUT_OF_MEMORY. The guard keeps a 250,000-byte emergency reserve from
// start-up; when memory runs short (a failed allocation reported through
// MEM_CheckAlloc, or a check from the main loop finding under 150,000 bytes
// free) the reserve is released, so the program can still show messages and
// save, and the user is warned once per run.
//
// The user interface is above this layer, so the warning and the memory status
// display are hooks it installs; until then they do nothing. Free memory comes
// from a source that tests replace; by default it is MemAvailable plus SwapFree
// of /proc/meminfo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Allocates max(size, 16) bytes. Null on failure, with the last-error code set.
void* MEM_Alloc(std::size_t size);
// Resizes block to max(size, 16) bytes (a new block when block is null). On
// failure answers null, sets the last-error code and leaves block as it was.
void* MEM_Realloc(void* block, std::size_t size);
// Frees block when it is not null. Answers 0.
int MEM_Free(void* block);
// True when block is not null. A null block releases the emergency reserve at
// once and makes the next MEM_CheckLow warn the user. label names the
// allocation for the reader of the call; it is not shown.
bool MEM_CheckAlloc(const void* block, const char* label);

// Start-up: allocates the reserve and sets the low-memory threshold to 15% of
// the free memory.
void MEM_InitReserve();
// Shut-down: frees the reserve if it is still held; safe to call again.
void MEM_FreeReserve();
// The low-memory check of the main loop; show 1 also refreshes the memory status display.
void MEM_CheckLow(int show);
// 2 once an allocation failure has been reported through MEM_CheckAlloc, else 1
// once the user has been warned, else 0.
int MEM_GetLowState();

// The warning text the low-memory hook receives.
inline constexpr const char* MEM_LOW_MEMORY_TEXT =
    "Insufficient memory to complete operation.\nTry closing other apps or adding more memory.";

// Free memory in bytes: available physical memory plus available swap.
using FreeMemorySource = std::function<std::uint64_t()>;
// Shows the low-memory warning (the text above) to the user.
using LowMemoryWarning = std::function<void(const char* text)>;
// Redraws the free-memory figures of the status area.
using MemoryStatusDisplay = std::function<void()>;

// MemAvailable plus SwapFree from /proc/meminfo; UINT64_MAX when it cannot be read,
// so that an unknown figure never raises a false alarm.
std::uint64_t MEM_SystemFreeMemory();

// The state behind the MEM_ functions: the reserve, the threshold, the last
// free-memory figure, the low-memory state and the warned flag. The program has
// one (Process()); tests make their own.
class MemoryGuard {
  public:
    static constexpr std::size_t kReserveSize = 250000;
    // Below this many free bytes the reserve is released and the user warned.
    static constexpr std::uint64_t kCriticalFree = 150000;
    static constexpr int kStateAllocFailed = 2;

    MemoryGuard();
    ~MemoryGuard();
    MemoryGuard(const MemoryGuard&) = delete;
    MemoryGuard& operator=(const MemoryGuard&) = delete;

    static MemoryGuard& Process();

    void InitReserve();
    void FreeReserve();
    bool CheckAlloc(const void* block);
    void CheckLow(int show);
    int GetLowState() const;

    // Null restores the default (system figure, silent warning, no display).
    void SetFreeMemorySource(FreeMemorySource source);
    void SetWarning(LowMemoryWarning warning);
    void SetStatusDisplay(MemoryStatusDisplay display);

    // The free memory in bytes, from the source.
    std::uint64_t FreeMemory() const;
    void ShowStatus() const {
        if (display_)
            display_();
    }

    bool HoldsReserve() const { return reserve_ != nullptr; }
    std::uint64_t Threshold() const { return threshold_; }
    std::uint64_t LastFree() const { return lastFree_; }
    bool Warned() const { return warned_; }

  private:
    std::unique_ptr<char[]> reserve_;
    std::uint64_t threshold_ = 0;
    std::uint64_t lastFree_ = 0;
    int lowState_ = 0;
    bool warned_ = false;
    FreeMemorySource source_;
    LowMemoryWarning warning_;
    MemoryStatusDisplay display_;
};

// The free memory the process guard sees now (its source's figure).
std::uint64_t MEM_FreeMemory();
// Refreshes the memory status display (nothing until one is installed).
void MEM_ShowMemoryStatus();

// Hooks of the process guard, installed by the user interface or by tests.
void MEM_SetFreeMemorySource(FreeMemorySource source);
void MEM_SetLowMemoryWarning(LowMemoryWarning warning);
void MEM_SetMemoryStatusDisplay(MemoryStatusDisplay display);
