// The failure path of TVX_CHECK: one error line in the application log.
#include "modeling/base/check.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "modeling/base/log.h"

namespace tvx {
namespace {

std::atomic<int64_t> gFailures{0};

// The file's path from the repository's top folder on, so that the log line is
// the same whichever folder the program was built in.
const char* ShortPath(const char* file) {
    for (const char* top : {"/modeling/", "/platform/", "/pickerapp/", "/tests/"}) {
        if (const char* at = std::strstr(file, top))
            return at + 1;
    }
    return file;
}

}  // namespace

bool CheckFailed(const char* condition, const char* message, const char* file, int line) {
    gFailures.fetch_add(1, std::memory_order_relaxed);
    std::string text = "Check failed: ";
    text += message != nullptr ? message : "";
    text += " (";
    text += condition;
    text += ") at ";
    text += ShortPath(file);
    text += ':';
    text += std::to_string(line);
    Log::Error(std::move(text));
    return false;
}

int64_t CheckFailureCount() {
    return gFailures.load(std::memory_order_relaxed);
}

}  // namespace tvx
