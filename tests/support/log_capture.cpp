/*
 * Hooks an appender into the shared log manager for the object's lifetime and files each message
 * as stamp-free text, raw message text and, for errors, the full line. The entry is moved into the
 * manager; the capture keeps a bare pointer for removing it.
 */
#include "tests/support/log_capture.h"

#include <memory>
#include <sstream>

#include "modeling/base/log.h"

namespace torvex::test {

class LogCapture::Collector : public Log::IAppender {
  public:
    explicit Collector(LogCapture* owner) : owner_(owner) {}
    void SetThreshold(int32_t) override {}
    void Append(Log::ILayout& layout, const Log::Message& message) override {
        std::ostringstream line;
        layout.Format(line, message);
        const std::string formatted = line.str();
        constexpr std::size_t kStampLength = 20;  // "dd.mm.yyyy.hh:mm:ss:"
        // A 27-character line adds its last 7; a line under 20 adds nothing, where substr alone
        // would throw.
        owner_->text_ += formatted.size() > kStampLength ? formatted.substr(kStampLength) : std::string();
        owner_->messages_.push_back(message.text);
        if (message.level == Log::kError) {
            owner_->errorLines_.push_back(formatted);
        }
    }

  private:
    LogCapture* owner_;
};

LogCapture::LogCapture() {
    auto entry = std::make_unique<Log::AppenderEntry>(std::make_unique<Collector>(this),
                                                      std::make_unique<Log::LineLayout>());
    entry_ = entry.get();
    Log::Manager::Instance().AddAppender(std::move(entry));
    // Drop the session-start message given to every new appender.
    text_.clear();
    messages_.clear();
    errorLines_.clear();
}

LogCapture::~LogCapture() {
    // The collector writes into this object's members, so it must be detached before they are
    // destroyed.
    Log::Manager::Instance().RemoveAppender(entry_);
}

bool LogCapture::Contains(std::string_view part) const {
    for (const std::string& text : messages_) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace torvex::test
