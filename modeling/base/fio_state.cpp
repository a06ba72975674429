// Per-stream state of the typed field stream, kept in a table keyed by FILE.
//
// Record code asks for the state of its stream for nearly every field (the
// sticky error, the record level), so the lookup must cost next to nothing:
// each thread remembers the last stream it asked about and the entry found,
// and only a different stream, or an entry removed meanwhile, goes to the
// locked table.
#include "modeling/base/fio_state.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"

namespace {

struct StreamState {
    FioError error = FIO_OK;
    int level = 0;
    // The file size last asked of the system and the descriptor it belongs to
    // (a FILE at a reused address with another descriptor asks again).
    long size = -1;
    int sizeFd = -1;
    bool sizeKnown = false;
};

// The stream runs on the main thread; the lock only keeps two threads that each
// use their own stream from corrupting the shared table. Entries live from the
// first fault, record mark or size check until the stream is forgotten at its
// closing. Entries are nodes of the map, so a rehash never moves one.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<FILE*, StreamState>& Table() {
    static std::unordered_map<FILE*, StreamState> table;
    return table;
}

// Raised (under the lock) whenever an entry leaves the table: a remembered
// entry from an older epoch may be gone and is looked up again.
std::atomic<uint64_t> g_epoch{1};

struct Remembered {
    FILE* file = nullptr;
    StreamState* state = nullptr;  // null: the stream had no entry
    uint64_t epoch = 0;
};
thread_local Remembered t_last;

// The entry of file; with create, made when missing. Null without create when
// the stream has no entry (nothing recorded: no fault, level 0).
StreamState* Find(FILE* file, bool create) {
    Remembered& last = t_last;
    if (last.file == file && last.epoch == g_epoch.load(std::memory_order_acquire) &&
        (last.state != nullptr || !create))
        return last.state;
    std::lock_guard guard(Lock());
    StreamState* state = nullptr;
    if (create) {
        state = &Table()[file];
    } else {
        auto it = Table().find(file);
        state = it == Table().end() ? nullptr : &it->second;
    }
    last = {file, state, g_epoch.load(std::memory_order_relaxed)};
    return state;
}

// The size of the file under the stream, asked of the system; -1 when unknown.
long SystemSize(int fd) {
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

}  // namespace

bool FIO_Failed(FILE* file) {
    return FIO_GetError(file) != FIO_OK;
}

FioError FIO_GetError(FILE* file) {
    if (!file)
        return FIO_OK;
    const StreamState* state = Find(file, false);
    return state == nullptr ? FIO_OK : state->error;
}

void FIO_ClearError(FILE* file) {
    if (!file)
        return;
    if (StreamState* state = Find(file, false))
        state->error = FIO_OK;
}

void FIO_MarkFailed(FILE* file, FioError error, const char* reason) {
    if (!file || error == FIO_OK)
        return;
    if (error == FIO_ERR_WRITE || error == FIO_ERR_LIMIT)
        SYS_SetLastError(SYS_ERR_WRITE);
    StreamState* state = Find(file, true);
    if (state->error != FIO_OK)
        return;  // the first fault is the one worth reporting
    state->error = error;
    std::string message = "Typed field stream: ";
    message += reason ? reason : "fault";
    LOGGER_Error(message.c_str(), __FILE__, __LINE__);
}

int FIO_GetRecordLevel(FILE* file) {
    if (!file)
        return 0;
    const StreamState* state = Find(file, false);
    return state == nullptr ? 0 : state->level;
}

void FIO_SetRecordLevel(FILE* file, int level) {
    if (!file)
        return;
    if (level == 0) {
        if (StreamState* state = Find(file, false))
            state->level = 0;
        return;
    }
    Find(file, true)->level = level;
}

void FIO_ForgetStream(FILE* file) {
    if (!file)
        return;
    std::lock_guard guard(Lock());
    if (Table().erase(file) != 0)
        g_epoch.fetch_add(1, std::memory_order_release);
    if (t_last.file == file)
        t_last = {};
}

bool FIO_FitsInFile(FILE* file, long position, long long bytes) {
    if (position < 0 || bytes < 0)
        return false;
    if (!file)
        return true;
    StreamState* state = Find(file, true);
    const int fd = fileno(file);
    if (!state->sizeKnown || state->sizeFd != fd) {
        state->size = SystemSize(fd);
        state->sizeFd = fd;
        state->sizeKnown = true;
    }
    if (state->size < 0 || bytes <= state->size - position)
        return true;
    // The file may have grown since the size was taken: ask again.
    state->size = SystemSize(fd);
    return state->size < 0 || bytes <= state->size - position;
}
