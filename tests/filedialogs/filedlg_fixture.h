// Shared set-up of the file-dialog tests: a private runtime folder for the sockets, environment variables set
// for one test, and the paths of the real helper and of the misbehaving fake.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace torvex::test {

// Sets environment variables for its lifetime and puts the old values back.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    void Set(const std::string& name, const std::string& value) {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        unsetenv(name.c_str());
    }

  private:
    void Save(const std::string& name) {
        const char* old = getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A runtime folder of the test's own (0700, as the system makes it).
class PrivateRuntime {
  public:
    PrivateRuntime() {
        const std::string folder = dir_.file("run");
        mkdir(folder.c_str(), 0700);
        env_.Set("XDG_RUNTIME_DIR", folder);
    }
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
    ScopedEnv env_;
};

inline const char* FilpickPath() {
    return TORVEX_FILPICK_PATH;
}
inline const char* FakeFilpickPath() {
    return TORVEX_FAKE_FILPICK_PATH;
}

}  // namespace torvex::test
