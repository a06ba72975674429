// A child process whose files cannot grow past a size, for cases that need a
// full disk: a write past the limit fails with EFBIG instead of ending the
// child with SIGXFSZ.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace torvex::test {

// fork(), the child limited to files of `bytes`; the answer is fork()'s.
inline pid_t ForkWithFileSizeLimit(rlim_t bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    return child;
}

}  // namespace torvex::test
