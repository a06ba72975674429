// The render library copy: PATHES_CopyLibraries of a library tree of 13
// folders holding 2,000 files (200 MB) from the user's location to the
// all-users location, against std::filesystem::copy of the same tree
// (recursive, overwriting) in the same run (target: within 1.2x); and the
// registration of five document types with the desktop, its files apart from
// the update-mime-database run (target: under 50 ms), and that run alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/preferences/prefs_pathes.h"
#include "platform/win/windesktop.h"

namespace {

namespace fs = std::filesystem;

// 2000 files of 102,400 bytes make 204,800,000 bytes. The trial copy in BM_CopyLibraries also
// checks its result against this count.
constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 100u * 1024u;
// Files are dealt out by i % 13, so the number of entries must stay 13. As 2000 = 13 * 153 + 11,
// the first 11 folders get 154 files and the last two 153.
const char* const kLibraries[] = {
    "PhotoRender/Textures/",        "PhotoRender/Materials/",      "PhotoRender/Materials/tsi/",
    "PhotoRender/Textures/EnvMap/", "PhotoRender/Textures/RT_BG/", "PhotoRender/Backgrounds/",
    "PhotoRender/Backgrounds/tsi/", "PhotoRender/Foregrounds/",    "PhotoRender/Foregrounds/tsi/",
    "PhotoRender/Decals/",          "PhotoRender/Decals/tsi/",     "PhotoRender/Posts/",
    "PhotoRender/Posts/tsi/",
};

// A private set of user folders under one temporary directory, shared by both benchmarks. The
// environment changes last for the rest of the process.
struct Account {
    Account() : base(bench::TempPath("copy_libraries_bench")) {
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        setenv("TORVEX_ALLUSERS_DIR", (base + "/allusers").c_str(), 1);
        // The variables must be set before this reset and the two queries after it, or the roots
        // could still point at the real account's folders.
        FILE_ResetFolderRoots();
        user = _QueryUserRoot();
        allUsers = _QueryAllUsersRoot();
        const std::string bytes(kFileBytes, 'x');
        for (int i = 0; i < kFiles; ++i) {
            // The folder name is joined without a separator, so the user root has to end in one.
            const std::string folder = user + kLibraries[i % 13];
            fs::create_directories(folder);
            std::ofstream(folder + "f" + std::to_string(i) + ".bin", std::ios::binary) << bytes;
        }
    }
    // Runs at program exit for the static instance; the error_code overload keeps a failed removal
    // from throwing there.
    ~Account() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string base, user, allUsers;
};

// Built on the first call, so the 200 MB tree is written once and outside the timed sections.
Account& TheAccount() {
    static Account account;
    return account;
}

void BM_CopyLibraries(benchmark::State& state) {
    Account& account = TheAccount();
    const std::string reference = account.base + "/reference/";
    // Empties both destinations, so each run creates its files instead of overwriting the last
    // run's. The reference folder must exist again because fs::copy creates PhotoRender in it but
    // not its parent.
    auto clear = [&] {
        std::error_code ec;
        fs::remove_all(account.allUsers, ec);
        fs::remove_all(reference, ec);
        fs::create_directories(account.allUsers);
        fs::create_directories(reference);
    };
    const PathesCopyRequest request{account.user, FOLDER_SOURCE_USER, account.allUsers,
                                    FOLDER_SOURCE_ALLUSERS, true};
    auto ours = [&] {
        clear();
        // The clock starts after clear(), which keeps the deletion out of the figure.
        const bench::Clock::time_point start = bench::Clock::now();
        const PathesCopyResult result = PATHES_CopyLibraries(request);
        const double seconds = bench::Seconds(start);
        benchmark::DoNotOptimize(result.count);
        return seconds;
    };
    auto copy = [&] {
        clear();
        return bench::TimeOf([&] {
            // Every entry of kLibraries lies below PhotoRender, so this one recursive copy covers
            // the same 2000 files.
            fs::copy(account.user + "PhotoRender", reference + "PhotoRender",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        });
    };
    // An untimed trial: unless exactly 2000 files are reported copied, the benchmark ends before
    // any timing.
    clear();
    const PathesCopyResult once = PATHES_CopyLibraries(request);
    if (!bench::Agree(state, once.count == kFiles, std::to_string(once.count) + " files copied"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, copy);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void BM_RegisterFileTypes(benchmark::State& state) {
    Account& account = TheAccount();
    const std::vector<win_DocumentType> types = {{"tx", "Torvex.v8"},
                                                 {"os", "Ostrel.v8"},
                                                 {"pm", "Pemrix.v8"},
                                                 {"ts", "TriskSolids"},
                                                 {"tk6", "Halvard.Document"}};
    double files = 0.0, database = 0.0;
    for (auto _ : state) {
        // The callback returns 0 without starting a process, so this sum holds only the
        // registration's own work.
        files += bench::TimeOf([&] {
            win_RegisterDocumentTypes("/opt/torvex/bin/torvex", types,
                                      [](const std::string&, const std::vector<std::string>&) { return 0; });
        });
        // The real process is timed by itself, on the mime folder below the XDG_DATA_HOME set in
        // Account.
        database +=
            bench::TimeOf([&] { win_RunProcess("update-mime-database", {account.base + "/data/mime"}); });
    }
    // Sums of seconds become mean milliseconds: 0.1 s over 5 iterations gives 20 ms.
    const double n = static_cast<double>(state.iterations());
    state.counters["files_ms"] = 1000.0 * files / n;
    state.counters["update_mime_database_ms"] = 1000.0 * database / n;
}

}  // namespace

// The iteration count is fixed because each pass deletes and copies the whole tree.
BENCHMARK(BM_CopyLibraries)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_RegisterFileTypes)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
