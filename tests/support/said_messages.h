// Message boxes answered at once with OK while the object lives, their texts
// kept in the order they were shown.
#pragma once

#include <string>
#include <vector>

#include "modeling/ui/msgbox/msgbox.h"

namespace torvex::test {

class SaidMessages {
  public:
    SaidMessages() {
        said_ = &texts;
        msgbox_SetAnswerHook([](const char* text, const char*, uint16_t) -> int16_t {
            said_->push_back(text != nullptr ? text : "");
            return 1;
        });
    }
    ~SaidMessages() {
        msgbox_SetAnswerHook(nullptr);
        said_ = nullptr;
    }
    SaidMessages(const SaidMessages&) = delete;
    SaidMessages& operator=(const SaidMessages&) = delete;

    std::vector<std::string> texts;

  private:
    static inline std::vector<std::string>* said_ = nullptr;
};

}  // namespace torvex::test
