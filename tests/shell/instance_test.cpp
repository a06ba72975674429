// Two real program processes in folders of their own, offscreen: a second
// start hands its files to the first and ends with 0, the first opens them in
// reverse order of the second's command line; at most 20 are handed over; a
// start without files only brings the first forward; and after the first was
// killed, a new start takes over its stale lock and serves hand-offs itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "tests/support/installed_marker.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;

// The positions of each text in the log, -1 for one that is missing.
std::vector<long> Positions(const std::string& log, const std::vector<std::string>& texts) {
    std::vector<long> at;
    for (const std::string& t : texts) {
        const size_t p = log.find(t);
        at.push_back(p == std::string::npos ? -1 : static_cast<long>(p));
    }
    return at;
}

size_t Count(const std::string& log, const std::string& text) {
    size_t n = 0;
    for (size_t p = log.find(text); p != std::string::npos; p = log.find(text, p + 1))
        ++n;
    return n;
}

class TwoInstances : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        base_ = dir_.path().string();
        for (const char* sub : {"/run", "/all", "/docs", "/config", "/data"})
            std::filesystem::create_directories(base_ + sub);
        chmod((base_ + "/run").c_str(), 0700);
        torvex::test::WriteInstalledMarker(base_ + "/all");
        env_ = QProcessEnvironment::systemEnvironment();
        const std::vector<std::pair<const char*, std::string>> vars = {
            {"HOME", base_},
            {"XDG_CONFIG_HOME", base_ + "/config"},
            {"XDG_DATA_HOME", base_ + "/data"},
            {"XDG_STATE_HOME", base_ + "/state"},
            {"XDG_CACHE_HOME", base_ + "/cache"},
            {"XDG_RUNTIME_DIR", base_ + "/run"},
            {"TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR},
            {"TORVEX_ALLUSERS_DIR", base_ + "/all"},
            {"QT_QPA_PLATFORM", "offscreen"}};
        for (const auto& [name, value] : vars)
            env_.insert(name, QString::fromStdString(value));
        env_.remove("TORVEX_STARTUP_PROBE");
    }
    void TearDown() override {
        for (QProcess* p : {&first_, &spare_})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    std::string Log() const { return ReadFileBytes(base_ + "/state/torvex/AppLog.log"); }

    // Waits until the log holds the text (count times); false after 20 s.
    bool WaitForLog(const std::string& text, size_t count = 1) const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (Count(Log(), text) >= count)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    void Start(QProcess* process, const std::vector<std::string>& args) {
        QStringList list;
        for (const std::string& a : args)
            list << QString::fromStdString(a);
        process->setProcessEnvironment(env_);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(TORVEX_PROGRAM_PATH, list);
        ASSERT_TRUE(process->waitForStarted(10000));
    }

    // A second start: it must end by itself with 0.
    void RunSecond(const std::vector<std::string>& args) {
        QProcess second;
        Start(&second, args);
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    }

    // Empty native documents in the documents folder.
    std::vector<std::string> Documents(int count) {
        std::vector<std::string> paths;
        DocModel document;
        DOC_BindDocument(&document);
        for (int i = 0; i < count; ++i) {
            paths.push_back(base_ + "/docs/part" + std::to_string(i) + ".tx");
            FileSpec spec;
            spec.SetPath(paths.back());
            EXPECT_EQ(DOC_Save(spec, FILETYPE_NATIVE, DOC_SAVE), 1);
        }
        DOC_BindDocument(nullptr);
        return paths;
    }

    TempDir dir_;
    std::string base_;
    QProcessEnvironment env_;
    QProcess first_;
    QProcess spare_;
};

TEST_F(TwoInstances, HandOverActivateAndTakeOverAStaleLock) {
    const std::vector<std::string> docs = Documents(21);
    Start(&first_, {});
    ASSERT_TRUE(WaitForLog("Main loop: first pass"));

    // Three files: handed over last first, so the first opens them in reverse order.
    RunSecond({docs[0], docs[1], docs[2]});
    ASSERT_TRUE(WaitForLog("Open document: " + docs[0]));
    std::vector<long> at = Positions(
        Log(), {"Open document: " + docs[2], "Open document: " + docs[1], "Open document: " + docs[0]});
    EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2]) << Log();

    // 21 names: 20 handed over, the 21st (docs[20]) not.
    RunSecond(docs);
    ASSERT_TRUE(WaitForLog("Open document: " + docs[3], 1));
    ASSERT_TRUE(WaitForLog("Open document: " + docs[0], 2));
    EXPECT_EQ(Count(Log(), "Hand-off: " + base_), 23u);
    EXPECT_EQ(Log().find("Hand-off: " + docs[20]), std::string::npos);

    // No files: the first only brings its frame forward.
    const size_t opened = Count(Log(), "Open document: ");
    RunSecond({});
    ASSERT_TRUE(WaitForLog("Hand-off: bring the frame forward"));
    EXPECT_EQ(Count(Log(), "Open document: "), opened);

    // The first dies; the next start takes over its lock and serves hand-offs.
    first_.kill();
    ASSERT_TRUE(first_.waitForFinished(5000));
    std::filesystem::remove(base_ + "/state/torvex/AppLog.log");
    Start(&spare_, {});
    ASSERT_TRUE(WaitForLog("Main loop: first pass"));
    QThread::msleep(200);
    EXPECT_EQ(spare_.state(), QProcess::Running);
    RunSecond({docs[5]});
    EXPECT_TRUE(WaitForLog("Open document: " + docs[5]));
}

}  // namespace
