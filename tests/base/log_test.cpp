// The application log: byte-exact lines from a fixed clock, source chains,
// level thresholds, the session start and close records.
#include "modeling/base/log.h"

#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;

// 7 March 2008, 09:05:41 UTC: the time at which the manager starts in this program.
constexpr std::time_t kSessionStart = 1204880741;
const char* const kSessionStartLine = "07.03.2008.09:05:41:Info:Session started.\n";

std::time_t gNow = kSessionStart;
std::time_t FixedClock() {
    return gNow;
}

// Local time is UTC in this program, and the manager is made at the fixed
// session-start time before any test runs.
class LogEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        Log::SetClock(&FixedClock);
        Log::Manager::Instance();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

// A file appender on a fresh file for the duration of one test.
class LogFile : public ::testing::Test {
  protected:
    void Attach(int32_t threshold) {
        auto entry = std::make_unique<Log::AppenderEntry>(
            std::make_unique<Log::FileAppender>(path_, threshold), std::make_unique<Log::LineLayout>());
        entry_ = entry.get();
        Log::Manager::Instance().AddAppender(std::move(entry));
    }
    void TearDown() override {
        Log::Manager::Instance().RemoveAppender(entry_);
        gNow = kSessionStart;
    }
    // The file without the session-start line every appender begins with.
    std::string Body() const {
        const std::string all = ReadFileBytes(path_);
        EXPECT_EQ(all.rfind(kSessionStartLine, 0), 0u) << all;
        return all.substr(std::string(kSessionStartLine).size());
    }

    TempDir dir_;
    std::string path_ = dir_.file("AppLog.log");
    Log::AppenderEntry* entry_ = nullptr;
};

TEST_F(LogFile, SessionStartRecordedOnceAndGivenToEveryNewAppender) {
    gNow = 1204707901;    // later messages carry their own time
    Log::Info("before");  // no appender yet: lost, and not replayed later
    Attach(Log::kInfo);
    Log::Info("after");
    EXPECT_EQ(ReadFileBytes(path_), std::string(kSessionStartLine) + "05.03.2008.09:05:01:Info:after\n");
}

struct LevelCase {
    int32_t level;
    const char* line;  // empty when the threshold drops the message
};

TEST_F(LogFile, LevelNamesAndThreshold) {
    Attach(Log::kInfo);
    const LevelCase cases[] = {
        {Log::kTrace, ""},
        {Log::kInfo, "07.03.2008.09:05:41:Info:m\n"},
        {Log::kWarning, "07.03.2008.09:05:41:Warning:m\n"},
        {Log::kError, "07.03.2008.09:05:41:Error:m\n"},
        // Unknown levels above the threshold have an empty name: two colons in a row.
        {7, "07.03.2008.09:05:41::m\n"},
        {0, ""},
    };
    std::string expected;
    for (const LevelCase& c : cases) {
        Log::Manager::Instance().Dispatch(Log::Message(c.level, "m"));
        expected += c.line;
    }
    EXPECT_EQ(Body(), expected);
    EXPECT_EQ(Log::LevelName(0), "");
    EXPECT_EQ(Log::LevelName(5), "");
}

TEST_F(LogFile, ThresholdCanBeLoweredToKeepTrace) {
    Attach(Log::kInfo);
    auto& appender = static_cast<Log::FileAppender&>(entry_->Appender());
    appender.SetThreshold(Log::kError);
    Log::Warning("dropped");
    appender.SetThreshold(Log::kTrace);
    Log::Trace("kept");
    EXPECT_EQ(Body(), "07.03.2008.09:05:41:Trace:kept\n");
}

TEST_F(LogFile, DateFieldsZeroFilled) {
    Attach(Log::kInfo);
    gNow = 1204707901;  // 5 March 2008, 09:05:01
    Log::Error("x");
    gNow = 1798761599;  // 31 December 2026, 23:59:59
    Log::Error("y");
    EXPECT_EQ(Body(), "05.03.2008.09:05:01:Error:x\n31.12.2026.23:59:59:Error:y\n");
}

TEST_F(LogFile, SourceChainsOutermostFirst) {
    Attach(Log::kInfo);
    Log::Info("none");
    {
        const Log::Source a("IniReader:txPrefs.ini");
        const Log::Source b("ReadLine");
        b.Error("(Line 3 Col 0): '=' expected!");
        {
            const Log::Source c("C");
            Log::Warning("global call through innermost");
            // A message sent through an outer source carries that source's chain only.
            a.Info("outer");
        }
        EXPECT_EQ(Log::Source::Innermost(), &b);
    }
    EXPECT_EQ(Log::Source::Innermost(), nullptr);
    EXPECT_EQ(Log::Source::Dispatching(), nullptr);
    Log::Info("none again");
    EXPECT_EQ(
        Body(),
        "07.03.2008.09:05:41:Info:none\n"
        "07.03.2008.09:05:41:Error:IniReader:txPrefs.ini\\ReadLine\\:\t(Line 3 Col 0): '=' expected!\n"
        "07.03.2008.09:05:41:Warning:IniReader:txPrefs.ini\\ReadLine\\C\\:\tglobal call through innermost\n"
        "07.03.2008.09:05:41:Info:IniReader:txPrefs.ini\\:\touter\n"
        "07.03.2008.09:05:41:Info:none again\n");
}

TEST_F(LogFile, EmptySourceNameStillWritesItsBackslash) {
    Attach(Log::kInfo);
    const Log::Source empty("");
    empty.Info("t");
    empty.Debug("never written");
    EXPECT_EQ(Body(), "07.03.2008.09:05:41:Info:\\:\tt\n");
}

// An appender that throws, to show the dispatching source is restored.
class ThrowingAppender : public Log::IAppender {
  public:
    void SetThreshold(int32_t) override {}
    void Append(Log::ILayout&, const Log::Message& message) override {
        if (message.text == "boom") {
            throw std::runtime_error("appender failed");
        }
    }
};

TEST(LogSource, ExceptionDuringDeliveryRestoresDispatchingSource) {
    auto entry = std::make_unique<Log::AppenderEntry>(std::make_unique<ThrowingAppender>(),
                                                      std::make_unique<Log::LineLayout>());
    const Log::AppenderEntry* raw = entry.get();
    Log::Manager::Instance().AddAppender(std::move(entry));
    const Log::Source source("S");
    EXPECT_THROW(source.Error("boom"), std::runtime_error);
    EXPECT_EQ(Log::Source::Dispatching(), nullptr);
    EXPECT_EQ(Log::Manager::Instance().RemoveAppender(raw).get(), raw);
    EXPECT_EQ(Log::Manager::Instance().RemoveAppender(raw), nullptr);
}

TEST(LogFileAppender, UnopenableFileIsClosedAndDropsMessages) {
    TempDir dir;
    Log::FileAppender appender(dir.file("missing/AppLog.log"), Log::kInfo);
    EXPECT_FALSE(appender.IsOpen());
    Log::LineLayout layout;
    appender.Append(layout, Log::Message(Log::kError, "lost"));
    appender.Close();
    EXPECT_FALSE(appender.IsOpen());
}

TEST(LogFileAppender, TruncatesAnEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("AppLog.log");
    torvex::test::WriteFileBytes(path, "old session\n");
    Log::FileAppender appender(path, Log::kInfo);
    ASSERT_TRUE(appender.IsOpen());
    Log::LineLayout layout;
    appender.Append(layout, Log::Message(Log::kInfo, 1204707901, "new"));
    appender.Close();
    EXPECT_EQ(ReadFileBytes(path), "05.03.2008.09:05:01:Info:new\n");
}

// At process exit the session is closed: the last line of every file is the
// "Session Closed." record. The exit runs in a child process.
TEST_F(LogFile, ProcessExitWritesSessionClosedLast) {
    Attach(Log::kInfo);
    EXPECT_EXIT(
        {
            Log::Error("last report");
            gNow = 1204707901;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Body(),
              "07.03.2008.09:05:41:Error:last report\n"
              "05.03.2008.09:05:01:Info:Session Closed.\n");
}

}  // namespace
