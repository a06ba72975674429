// The libraries loaded when their first command runs are not loaded by the
// start: the real program, started with its start-up probe, lists every
// shared library mapped at its first idle moment (read from /proc/self/maps)
// and none of them is among those lazily loaded, while the program's one
// library of its own code and the toolkits' are. The program maps none of the
// per-folder libraries the test programs link, neither at the start nor when
// a first use opens a module of ours: that would be a second copy of our
// code, with its own statics, in one process.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The program's environment, every per-user folder in `base`.
QProcessEnvironment ProgramEnvironment(const std::string& base) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"HOME", base},
                                      {"XDG_CONFIG_HOME", base + "/config"},
                                      {"XDG_DATA_HOME", base + "/data"},
                                      {"XDG_STATE_HOME", base + "/state"},
                                      {"XDG_CACHE_HOME", base + "/cache"},
                                      {"XDG_RUNTIME_DIR", base},
                                      {"TMPDIR", base},
                                      {"TORVEX_ALLUSERS_DIR", base + "/all"},
                                      {"TORVEX_DATA_DIR", std::string(TORVEX_SOURCE_DATA_DIR)},
                                      {"QT_QPA_PLATFORM", std::string("offscreen")}})
        env.insert(name, QString::fromStdString(value));
    env.remove("TORVEX_STARTUP_PROBE");
    env.remove("TORVEX_STARTUP_PROBE_QUIT");
    return env;
}

// A path with its links resolved: the loader names a library by the path it
// opened, /proc/self/maps by the file's real path.
std::string Real(const std::string& path) {
    return std::filesystem::weakly_canonical(path).string();
}

// The paths among `paths` in the folder of the per-folder libraries, one a line.
std::string PerFolderLibraries(const std::set<std::string>& paths) {
    const std::string folder = Real(TORVEX_FOLDER_LIBRARY_DIR) + "/";
    std::string found;
    for (const std::string& p : paths)
        if (Real(p).rfind(folder, 0) == 0)
            found += p + "\n";
    return found;
}

std::string InFolder(const char* folder, const char* file) {
    return Real((std::filesystem::path(folder) / file).string());
}

bool Holds(const std::set<std::string>& paths, const std::string& path) {
    for (const std::string& p : paths)
        if (Real(p) == path)
            return true;
    return false;
}

TEST(StartupLibraries, NoLibraryLoadedOnFirstUseIsLoadedAtTheFirstIdle) {
    torvex::test::QtApp();
    torvex::test::TempDir dir;
    const std::string base = dir.path().string();
    torvex::test::WriteInstalledMarker(base + "/all");
    const std::string probe = base + "/probe.txt";
    QProcessEnvironment env = ProgramEnvironment(base);
    env.insert("TORVEX_STARTUP_PROBE", QString::fromStdString(probe));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(TORVEX_PROGRAM_PATH, {});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::set<std::string> loaded = ProbedLibraries(probe);

    // What the list must hold for it to mean anything: the program's own code
    // in its one library, the toolkits'.
    EXPECT_TRUE(Holds(loaded, Real(TORVEX_PROGRAM_LIBRARY)))
        << TORVEX_PROGRAM_LIBRARY << " among " << loaded.size() << " libraries";
    for (const char* present : {"/libQt6Core.so", "/libTKernel.so"})
        EXPECT_TRUE(AnyHolds(loaded, present)) << present << " among " << loaded.size() << " libraries";
    // None of the per-folder libraries, which hold the same code again.
    EXPECT_EQ(PerFolderLibraries(loaded), "") << "loaded beside the program's one library";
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

// The paths of the objects whose initialisers the dynamic loader ran, from
// the files its LD_DEBUG=files trace wrote (one per process, `prefix`.<pid>):
// every library loaded, at the start or by dlopen.
std::set<std::string> InitialisedObjects(const std::string& folder, const std::string& prefix) {
    std::set<std::string> paths;
    const std::string marker = "calling init: ";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix + ".", 0) != 0)
            continue;
        std::istringstream in(torvex::test::ReadFileBytes(entry.path().string()));
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(marker);
            if (at != std::string::npos)
                paths.insert(line.substr(at + marker.size()));
        }
    }
    return paths;
}

// Each module of ours the program opens on first use, opened by its command
// in the real program: the program's form of the module, beside the one
// library, and no per-folder library of ours comes with it.
TEST(StartupLibraries, EachFirstUseModuleRunsOnTheProgramsOneLibrary) {
    torvex::test::QtApp();
    torvex::test::TempDir dir;
    const std::string base = dir.path().string();
    torvex::test::WriteInstalledMarker(base + "/all");
    // A document with a solid block, for the command line's IGES conversion.
    const std::string document = base + "/block.tx";
    QProcess writer;
    writer.start(DOCUMENT_WRITER_PATH, {"capped", QString::fromStdString(document)});
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    const std::string iges = base + "/block.igs";

    struct Case {
        const char* what;
        QStringList args;
        const char* module;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"the self-check", {"-unittest"}, "libtorvex_selftest.so", ""},
        {"an IGES conversion",
         {"-SAVETOIGESAS", QString::fromStdString(document), QString::fromStdString(iges)},
         "libtorvex_kernel_exchange.so",
         iges},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string trace = "loader" + std::to_string(index++);
        QProcessEnvironment env = ProgramEnvironment(base);
        env.insert("LD_DEBUG", "files");
        env.insert("LD_DEBUG_OUTPUT", QString::fromStdString(base + "/" + trace));
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(TORVEX_PROGRAM_PATH, c.args);
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        if (!c.written.empty())
            EXPECT_TRUE(std::filesystem::exists(c.written)) << c.written;

        const std::set<std::string> loaded = InitialisedObjects(base, trace);
        EXPECT_TRUE(Holds(loaded, Real(TORVEX_PROGRAM_LIBRARY))) << loaded.size() << " objects initialised";
        EXPECT_TRUE(Holds(loaded, InFolder(TORVEX_PROGRAM_LIBRARY_DIR, c.module)))
            << c.module << " is not opened from " << TORVEX_PROGRAM_LIBRARY_DIR;
        EXPECT_EQ(PerFolderLibraries(loaded), "") << "loaded beside the program's one library";
    }
}

}  // namespace

// The standard output of a tool of the system run on `arguments`.
std::string ToolOutput(const char* tool, const QStringList& arguments) {
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return std::string();
    return run.readAllStandardOutput().toStdString();
}

// The functions the start runs (the list scripts/startup-order writes) lie
// side by side in the program's one library: the kernel maps code in windows
// of several pages around each page first touched, so the same functions
// spread over the library's code make most of it resident. A link without
// the list, or a list no longer naming the library's functions, fails here.
TEST(StartupLibraries, TheFunctionsTheStartRunsLieTogetherInTheOneLibrary) {
    std::set<std::string> listed;
    {
        std::istringstream in(torvex::test::ReadFileBytes(TORVEX_STARTUP_FUNCTIONS));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                listed.insert(line);
    }
    ASSERT_GT(listed.size(), 1000u) << TORVEX_STARTUP_FUNCTIONS;

    // "<address> <size> <kind> <name>" of every defined function.
    const std::string symbols =
        ToolOutput("nm", {"--defined-only", "--print-size", QString::fromStdString(TORVEX_PROGRAM_LIBRARY)});
    ASSERT_FALSE(symbols.empty()) << "nm could not read " << TORVEX_PROGRAM_LIBRARY;
    unsigned long long codeLow = ~0ull, codeHigh = 0, low = ~0ull, high = 0, listedBytes = 0;
    std::set<std::string> found;
    std::istringstream in(symbols);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string address, size, kind, name;
        if (!(fields >> address >> size >> kind >> name) ||
            (kind != "t" && kind != "T" && kind != "W" && kind != "w"))
            continue;
        const unsigned long long at = std::stoull(address, nullptr, 16);
        const unsigned long long bytes = std::stoull(size, nullptr, 16);
        codeLow = std::min(codeLow, at);
        codeHigh = std::max(codeHigh, at + bytes);
        if (!listed.count(name))
            continue;
        // A name local to several sources is listed once and laid out with all of them.
        listedBytes += bytes;
        found.insert(name);
        low = std::min(low, at);
        high = std::max(high, at + bytes);
    }
    ASSERT_GT(codeHigh, codeLow);
    EXPECT_GE(found.size() * 10, listed.size() * 8)
        << "only " << found.size() << " of the " << listed.size()
        << " functions listed are in the one library: run scripts/startup-order again";
    ASSERT_FALSE(found.empty());
    // Packed, they take little more than their own bytes (alignment between
    // functions); spread, they reach over most of the code.
    EXPECT_LE(high - low, listedBytes * 3 / 2)
        << "the start's " << found.size() << " functions (" << listedBytes << " bytes) span " << (high - low)
        << " bytes of the library's " << (codeHigh - codeLow);
}

// Each thread the process starts gets its own copy of the one library's
// thread-local storage, laid out and cleared when the thread starts: the
// renderer's threads and the toolkit's are many, and write none of it. Large
// tables a thread uses go on the heap when that thread first uses them.
TEST(StartupLibraries, TheOneLibrarysThreadLocalStorageIsSmall) {
    const std::string segments =
        ToolOutput("readelf", {"-lW", QString::fromStdString(TORVEX_PROGRAM_LIBRARY)});
    ASSERT_FALSE(segments.empty()) << "readelf could not read " << TORVEX_PROGRAM_LIBRARY;
    std::istringstream in(segments);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string type, offset, virtualAddress, physicalAddress, fileSize, memorySize;
        if (!(fields >> type >> offset >> virtualAddress >> physicalAddress >> fileSize >> memorySize) ||
            type != "TLS")
            continue;
        EXPECT_LE(std::stoull(memorySize, nullptr, 16), 4096u) << line;
        return;
    }
}
