// A process locale whose decimal separator is a comma, for proving that numbers
// in text ignore the user's locale. An installed one is taken when there is one;
// otherwise one is compiled with localedef into a temporary folder. The previous
// locale and LOCPATH are put back at the end.
#pragma once

#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace torvex::test {

class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when no comma-decimal locale could be set: the test should skip.
    bool Active() const { return active_; }

  private:
    bool TrySet(const char* name);

    TempDir dir_;
    std::string previousLocale_;
    std::optional<std::string> previousLocPath_;
    bool active_ = false;
};

}  // namespace torvex::test
