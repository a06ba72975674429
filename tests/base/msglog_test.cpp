// Report functions (source naming, null messages, assertions) and the session
// message log (one open at a time, texts written exactly, failures reported).
#include "modeling/base/msglog.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "modeling/base/log.h"
#include "modeling/base/session_log.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;

constexpr std::time_t kTime = 1204880741;  // 07.03.2008.09:05:41 UTC
std::time_t FixedClock() {
    return kTime;
}
const std::string kStamp = "07.03.2008.09:05:41:";

// Captures the application log at a given threshold for one test.
class AppLog : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("TZ", "UTC0", 1);
        tzset();
        Log::SetClock(&FixedClock);
    }
    void Attach(int32_t threshold) {
        auto entry = std::make_unique<Log::AppenderEntry>(
            std::make_unique<Log::FileAppender>(path_, threshold), std::make_unique<Log::LineLayout>());
        entry_ = entry.get();
        Log::Manager::Instance().AddAppender(std::move(entry));
    }
    void SetUp() override { Attach(Log::kTrace); }
    void TearDown() override {
        Log::Manager::Instance().RemoveAppender(entry_);
        LOGGER_EndLog();
    }
    // The lines written since the appender was attached (after "Session started.").
    std::string Lines() const {
        const std::string all = ReadFileBytes(path_);
        const auto first = all.find('\n');
        return first == std::string::npos ? std::string() : all.substr(first + 1);
    }

    TempDir dir_;
    std::string path_ = dir_.file("AppLog.log");
    Log::AppenderEntry* entry_ = nullptr;
};

struct ReportCase {
    const char* sourceFile;
    int line;
    const char* expected;  // the line after the time stamp
};

TEST_F(AppLog, ReportSourceNames) {
    const ReportCase cases[] = {
        {"/src/modeling/base/ini.cpp", -1, "Error:ini.cpp\\:\tm\n"},
        {"C:\\src\\dpt3d.cpp", 41, "Error:dpt3d.cpp\\line 41\\:\tm\n"},
        {nullptr, 12, "Error:line 12\\:\tm\n"},
        {nullptr, 0, "Error:line 0\\:\tm\n"},
        {"a.cpp", -7, "Error:a.cpp\\line -7\\:\tm\n"},
        {nullptr, -1, "Error:m\n"},
    };
    for (const ReportCase& c : cases) {
        const std::string before = Lines();
        LOGGER_Error("m", c.sourceFile, c.line);
        EXPECT_EQ(Lines().substr(before.size()), kStamp + c.expected) << c.line;
    }
}

TEST_F(AppLog, LevelsNullMessageAndAssert) {
    LOGGER_Warning("w", "x.cpp", 1);
    LOGGER_Info("i", "x.cpp", 2);
    LOGGER_Error(nullptr, "x.cpp", 3);
    LOGGER_Assert(false, "x.cpp", 4);
    LOGGER_Assert(true, "x.cpp", 5);
    LOGGER_Debug("d", "x.cpp", 6);
    EXPECT_EQ(Lines(), kStamp + "Warning:x.cpp\\line 1\\:\tw\n" + kStamp + "Info:x.cpp\\line 2\\:\ti\n" +
                           kStamp + "Error:x.cpp\\line 5\\:\tAssertion failed\n");
}

TEST_F(AppLog, ReportWithinLiveSourcesCarriesTheirChain) {
    const Log::Source reader("IniReader:a.ini");
    LOGGER_Error("placed", "lexer.cpp", 9);
    LOGGER_Error("unplaced", nullptr, -1);
    EXPECT_EQ(Lines(), kStamp + "Error:IniReader:a.ini\\lexer.cpp\\line 9\\:\tplaced\n" + kStamp +
                           "Error:IniReader:a.ini\\:\tunplaced\n");
    EXPECT_EQ(Log::Source::Innermost(), &reader);
}

TEST_F(AppLog, TraceNamesAndThreshold) {
    LOGGER_Trace("Trace_Undo", "move", "/src/undo.cpp", 77);
    LOGGER_Trace(nullptr, "t2", nullptr, 3);
    LOGGER_Trace("unused", "t3", nullptr, -1);
    EXPECT_EQ(Lines(), kStamp + "Trace:Trace_Undo\\undo.cpp\\line 77\\:\tmove\n" + kStamp +
                           "Trace:line 3\\:\tt2\n" + kStamp + "Trace:t3\n");
    // The application's own appender keeps Info and above: no trace lines there.
    static_cast<Log::FileAppender&>(entry_->Appender()).SetThreshold(Log::kInfo);
    const std::string before = Lines();
    LOGGER_Trace("Trace_Undo", "move", "/src/undo.cpp", 78);
    EXPECT_EQ(Lines(), before);
}

TEST_F(AppLog, SessionLogLifecycle) {
    const std::string path = dir_.file("Import.txt");
    EXPECT_FALSE(LOGGER_Write("no log"));
    EXPECT_FALSE(LOGGER_IsEnabled());
    ASSERT_TRUE(LOGGER_StartLog(path));
    EXPECT_FALSE(LOGGER_IsEnabled());
    EXPECT_TRUE(LOGGER_Write("first"));
    EXPECT_TRUE(LOGGER_IsEnabled());
    EXPECT_TRUE(LOGGER_Write("second\r\n"));

    // A second start is refused with an error line; the open log stays open.
    EXPECT_FALSE(LOGGER_StartLog(dir_.file("Other.txt")));
    EXPECT_TRUE(LOGGER_IsEnabled());
    EXPECT_NE(Lines().find("Error:msglog.cpp\\line "), std::string::npos);
    EXPECT_NE(Lines().find(":\tCannot start a log file. Use LOGGER_EndLog() to close previous log file.\n"),
              std::string::npos);

    EXPECT_TRUE(LOGGER_EndLog());
    EXPECT_FALSE(LOGGER_EndLog());
    EXPECT_EQ(ReadFileBytes(path), "firstsecond\r\n");
    EXPECT_FALSE(LOGGER_IsEnabled());

    // A new log truncates the file; opened and never written, it stays empty and unwritten.
    ASSERT_TRUE(LOGGER_StartLog(path));
    EXPECT_FALSE(LOGGER_IsEnabled());
    EXPECT_TRUE(LOGGER_EndLog());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(AppLog, SessionLogThatCannotBeOpened) {
    const std::string path = dir_.file("missing/Import.txt");
    EXPECT_FALSE(LOGGER_StartLog(path));
    const std::string text = ":\tFile: " + path + "Cannot be opened for writing. Canceling logging...\n";
    const auto at = Lines().find(text);
    EXPECT_NE(at, std::string::npos) << Lines();
    EXPECT_EQ(Lines().find(text, at + 1), std::string::npos) << "reported once";
    EXPECT_FALSE(LOGGER_Write("x"));
    EXPECT_FALSE(LOGGER_IsEnabled());
    EXPECT_FALSE(LOGGER_EndLog());
}

// A write the file does not take is answered false and does not count as written.
TEST(SessionLogFile, FailedWriteIsReported) {
    std::string error;
    auto full = SessionLogFile::Open("/dev/full", &error);
    ASSERT_NE(full, nullptr) << error;
    EXPECT_FALSE(full->Write("remark"));
    EXPECT_FALSE(full->IsWritten());
}

}  // namespace
