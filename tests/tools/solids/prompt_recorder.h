// The status prompts the program shows while a recorder is installed, kept
// for a test and forwarded to the program's own status port.
#pragma once

#include <string>
#include <vector>

#include "modeling/ports/status_port.h"

namespace torvex::test {

class PromptRecorder : public StatusPort {
  public:
    PromptRecorder() : base_(&status_Port()) { status_SetPort(this); }
    ~PromptRecorder() override { status_SetPort(base_); }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        if (kind == 1 && text != nullptr && *text != 0)
            prompts.emplace_back(text);
        base_->ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        base_->ui_SpinBusy(text, total, position);
    }
    void ui_EndProgress() override { base_->ui_EndProgress(); }
    // The tool prompts (kind 1) shown, oldest first.
    std::vector<std::string> prompts;

  private:
    StatusPort* base_;
};

}  // namespace torvex::test
