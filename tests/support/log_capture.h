// Collects what is sent to the application log while it lives, so tests can
// see what a call reported: the lines as written, the message texts, and the
// error lines on their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Log {
class AppenderEntry;
}

namespace torvex::test {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line logged, in order, without its "dd.mm.yyyy.hh:mm:ss:" time stamp.
    const std::string& Text() const { return text_; }
    // Whether the text of any message logged contains part.
    bool Contains(std::string_view part) const;
    // The full formatted line of each error logged.
    const std::vector<std::string>& ErrorLines() const { return errorLines_; }

  private:
    class Collector;

    std::string text_;
    std::vector<std::string> messages_;
    std::vector<std::string> errorLines_;
    Log::AppenderEntry* entry_ = nullptr;
};

// The errors alone, one formatted log line per error reported.
class ErrorCapture : public LogCapture {
  public:
    const std::vector<std::string>& lines() const { return ErrorLines(); }
};

}  // namespace torvex::test
