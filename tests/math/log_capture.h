// Collects the error messages sent to the application log while it lives, with
// the source chain each came through, so tests can see what a call reported.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "modeling/base/log.h"

namespace torvex::test {

class ErrorCapture {
  public:
    ErrorCapture() {
        auto appender = std::make_unique<Collector>(&lines_);
        auto entry =
            std::make_unique<Log::AppenderEntry>(std::move(appender), std::make_unique<Log::LineLayout>());
        entry_ = entry.get();
        Log::Manager::Instance().AddAppender(std::move(entry));
        lines_.clear();  // drop the session-start message given to every new appender
    }
    ~ErrorCapture() { Log::Manager::Instance().RemoveAppender(entry_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // One formatted log line per error reported.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    class Collector : public Log::IAppender {
      public:
        explicit Collector(std::vector<std::string>* out) : out_(out) {}
        void SetThreshold(int32_t) override {}
        void Append(Log::ILayout& layout, const Log::Message& message) override {
            if (message.level != Log::kError)
                return;
            std::ostringstream text;
            layout.Format(text, message);
            out_->push_back(text.str());
        }

      private:
        std::vector<std::string>* out_;
    };

    std::vector<std::string> lines_;
    Log::AppenderEntry* entry_ = nullptr;
};

}  // namespace torvex::test
