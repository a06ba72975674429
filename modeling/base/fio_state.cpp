// Per-stream state of the typed field stream, kept in a table keyed by FILE.
#include "modeling/base/fio_state.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"

namespace {

struct StreamState {
    FioError error = FIO_OK;
    int level = 0;
};

// The stream runs on the main thread; the lock only keeps two threads that each
// use their own stream from corrupting the shared table. Entries live from the
// first fault or record mark until the stream is forgotten at its closing.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<FILE*, StreamState>& Table() {
    static std::unordered_map<FILE*, StreamState> table;
    return table;
}

}  // namespace

bool FIO_Failed(FILE* file) {
    return FIO_GetError(file) != FIO_OK;
}

FioError FIO_GetError(FILE* file) {
    if (!file)
        return FIO_OK;
    std::lock_guard guard(Lock());
    auto it = Table().find(file);
    return it == Table().end() ? FIO_OK : it->second.error;
}

void FIO_ClearError(FILE* file) {
    std::lock_guard guard(Lock());
    auto it = Table().find(file);
    if (it != Table().end())
        it->second.error = FIO_OK;
}

void FIO_MarkFailed(FILE* file, FioError error, const char* reason) {
    if (!file || error == FIO_OK)
        return;
    if (error == FIO_ERR_WRITE || error == FIO_ERR_LIMIT)
        SYS_SetLastError(SYS_ERR_WRITE);
    {
        std::lock_guard guard(Lock());
        StreamState& state = Table()[file];
        if (state.error != FIO_OK)
            return;  // the first fault is the one worth reporting
        state.error = error;
    }
    std::string message = "Typed field stream: ";
    message += reason ? reason : "fault";
    LOGGER_Error(message.c_str(), __FILE__, __LINE__);
}

int FIO_GetRecordLevel(FILE* file) {
    if (!file)
        return 0;
    std::lock_guard guard(Lock());
    auto it = Table().find(file);
    return it == Table().end() ? 0 : it->second.level;
}

void FIO_SetRecordLevel(FILE* file, int level) {
    if (!file)
        return;
    std::lock_guard guard(Lock());
    if (level == 0) {
        auto it = Table().find(file);
        if (it != Table().end())
            it->second.level = 0;
        return;
    }
    Table()[file].level = level;
}

void FIO_ForgetStream(FILE* file) {
    if (!file)
        return;
    std::lock_guard guard(Lock());
    Table().erase(file);
}
