// The libraries loaded when their first command runs are not loaded by the
// start: the real program, started with its start-up probe, lists every
// shared library mapped at its first idle moment (read from /proc/self/maps)
// and none of them is among those lazily loaded, while the program's own and
// the toolkits' are.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/installed_marker.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

// The library paths of the probe's "library <kB> <path>" lines.
std::set<std::string> ProbedLibraries(const std::string& probe) {
    std::istringstream in(torvex::test::ReadFileBytes(probe));
    std::set<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word, path;
        long kb = 0;
        if (fields >> word >> kb >> path && word == "library")
            paths.insert(path);
    }
    return paths;
}

bool AnyHolds(const std::set<std::string>& paths, const std::string& text) {
    for (const std::string& p : paths)
        if (p.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(StartupLibraries, NoLibraryLoadedOnFirstUseIsLoadedAtTheFirstIdle) {
    torvex::test::QtApp();
    torvex::test::TempDir dir;
    const std::string base = dir.path().string();
    torvex::test::WriteInstalledMarker(base + "/all");
    const std::string probe = base + "/probe.txt";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", base},
                                      {"XDG_CONFIG_HOME", base + "/config"},
                                      {"XDG_DATA_HOME", base + "/data"},
                                      {"XDG_STATE_HOME", base + "/state"},
                                      {"XDG_CACHE_HOME", base + "/cache"},
                                      {"XDG_RUNTIME_DIR", base},
                                      {"TORVEX_ALLUSERS_DIR", base + "/all"},
                                      {"TORVEX_STARTUP_PROBE", probe},
                                      {"TORVEX_DATA_DIR", std::string(TORVEX_SOURCE_DATA_DIR)},
                                      {"QT_QPA_PLATFORM", std::string("offscreen")}})
        env.insert(name, QString::fromStdString(value));
    env.remove("TORVEX_STARTUP_PROBE_QUIT");
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(TORVEX_PROGRAM_PATH, {});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::set<std::string> loaded = ProbedLibraries(probe);

    // What the list must hold for it to mean anything.
    for (const char* present : {"/libtorvex_program.so", "/libtorvex_renderops.so", "/libtorvex_kernel_io.so",
                                "/libQt6Core.so", "/libTKernel.so"})
        EXPECT_TRUE(AnyHolds(loaded, present)) << present << " among " << loaded.size() << " libraries";
    // Each loaded by its first command: the first render (Embree), the
    // self-check (CppUnit and its module), the first STEP or IGES file (the
    // exchange module and OpenCASCADE's translators and colour layer), the
    // first movie (FFmpeg), the first picture file (FreeImage), the first
    // page size or print (the print system's printer plug-in and CUPS).
    for (const char* absent :
         {"/libembree3.so", "/libcppunit", "/libtorvex_selftest.so", "/libtorvex_kernel_exchange.so",
          "/libTKSTEP.so", "/libTKIGES.so", "/libTKXCAF.so", "/libavcodec.so", "/libavformat.so",
          "/libfreeimage.so", "/libcupsprintersupport.so", "/libcups.so"})
        EXPECT_FALSE(AnyHolds(loaded, absent)) << absent << " is loaded at the first idle";
}

}  // namespace
