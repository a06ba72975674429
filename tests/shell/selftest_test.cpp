// The built-in self-check in a real program process: "-unittest" runs the
// DXF round trip and ends with 0, reporting on standard error only.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SelfCheck, UnitTestRunsTheDxfRoundTripAndEndsWithZero) {
    torvex::test::QtApp();
    torvex::test::TempDir dir;
    const std::string base = dir.path().string();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each per-user folder lies in the temporary one, so the run does not touch the settings of
    // whoever runs the tests. TMPDIR sends temporary files there too, where the loop at the end
    // looks for leftovers. Only the first entry names its type; the list's type is deduced from
    // it, as a bare braced pair has none.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", base},
                                      {"XDG_CONFIG_HOME", base + "/config"},
                                      {"XDG_DATA_HOME", base + "/data"},
                                      {"XDG_STATE_HOME", base + "/state"},
                                      {"XDG_CACHE_HOME", base + "/cache"},
                                      {"TMPDIR", base},
                                      {"TORVEX_DATA_DIR", std::string(TORVEX_SOURCE_DATA_DIR)},
                                      {"QT_QPA_PLATFORM", std::string("offscreen")}})
        env.insert(name, QString::fromStdString(value));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(TORVEX_PROGRAM_PATH, {"-unittest"});
    // Also false when the program could not be started. QProcess buffers both channels, so they
    // can be read after the end.
    ASSERT_TRUE(run.waitForFinished(60000));
    const std::string out = run.readAllStandardOutput().toStdString();
    const std::string err = run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << err;
    // An exit code of 0 alone would not show that a test ran: the name shows which one did, and
    // "OK (1)" that exactly one ran and passed.
    EXPECT_NE(err.find("ImportExportDwgTest::TestImportExport"), std::string::npos) << err;
    EXPECT_NE(err.find("OK (1)"), std::string::npos) << err;
    EXPECT_EQ(out, "") << "the check writes to standard error only";
    // The temporary drawing went with its folder.
    for (const auto& entry : std::filesystem::directory_iterator(base))
        EXPECT_EQ(entry.path().filename().string().rfind("torvex-selftest-", 0), std::string::npos)
            << entry.path();
}

}  // namespace
