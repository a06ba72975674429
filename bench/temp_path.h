// The scratch files of the benchmarks: a path in the temporary folder ($TMPDIR,
// else /tmp) that no other run shares, "torvex_<name>_<process id><suffix>".
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace bench {

inline std::string TempPath(const std::string& name, const std::string& suffix = "") {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/torvex_" + name + "_" +
           std::to_string(getpid()) + suffix;
}

}  // namespace bench
