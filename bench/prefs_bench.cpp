// The preferences at start-up and on a save, against the INI layer alone.
//
// Start-up: PREFS_Init over a user's and a factory file of 2,000 keys each
// (the groups' own sections among many others), against parsing both files
// into an IniDocument (target: within 3 times). A save: the Units group with
// one key changed writes its file, against writing that document once
// (target: within 1.5 times). Both pairs run in the same program, so that
// the machine's speed cancels out; the ratio is the pair's two times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/temp_path.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/ini_document.h"
#include "modeling/base/ini_reader.h"
#include "modeling/base/ini_writer.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/prefs_manager.h"

namespace {

constexpr int kKeys = 2000;
constexpr int kKeysPerSection = 50;

// The folders of a fresh account under a scratch folder, for the whole run.
struct Account {
    Account() : base(bench::TempPath("prefs_bench")) {
        setenv("TORVEX_DATA_DIR", (base + "/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        setenv("TORVEX_ALLUSERS_DIR", (base + "/allusers").c_str(), 1);
        FILE_ResetFolderRoots();
        kelPrefsGroup probe(1, 99, "probe", nullptr);
        user = probe.GetIniPath();
        probe.fileId = PREFS_FILE_FACTORY;
        factory = probe.GetIniPath();
        Write(user, "user");
        Write(factory, "factory");
    }
    ~Account() {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    // The groups' sections with their keys, then other sections up to the count.
    static void Write(const std::string& path, const char* prefix) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fprintf(f, "[Misc]\r\nModelStartScale=1.5\r\nSelectMode=TRUE\r\n");
        std::fprintf(f, "[Units]\r\nPrefsGroupVersion=1.0.0\r\nUnitType=4\r\nDisplayDecimalDigits=2\r\n");
        std::fprintf(f, "[General]\r\nPrefsGroupVersion=1.0.0\r\nToolTips=TRUE\r\nNudgeDistance=0.25\r\n");
        for (int k = 9; k < kKeys; ++k) {
            if (k % kKeysPerSection == 9)
                std::fprintf(f, "[%s section %d]\r\n", prefix, k / kKeysPerSection);
            std::fprintf(f, "Key%d=%d.%d\r\n", k, k * 7, k % 10);
        }
        std::fclose(f);
    }

    std::string base, user, factory;
};

Account& TheAccount() {
    static Account account;
    return account;
}

void BM_PrefsInitOverTwoFiles(benchmark::State& state) {
    TheAccount();
    for (auto _ : state) {
        PREFS_Init();
        benchmark::DoNotOptimize(gPrefsMgr->units->UnitType);
        PREFS_Shutdown();
    }
}
BENCHMARK(BM_PrefsInitOverTwoFiles)->Unit(benchmark::kMicrosecond);

void BM_ParseTwoFilesIntoIniDocuments(benchmark::State& state) {
    const Account& account = TheAccount();
    for (auto _ : state) {
        IniDocument user, factory;
        IniReader(account.user).Read(user);
        IniReader(account.factory).Read(factory);
        benchmark::DoNotOptimize(user.FindSection("Units"));
        benchmark::DoNotOptimize(factory.FindSection("Units"));
    }
}
BENCHMARK(BM_ParseTwoFilesIntoIniDocuments)->Unit(benchmark::kMicrosecond);

void BM_SaveOfOneChangedKey(benchmark::State& state) {
    TheAccount();
    PREFS_Init();
    // A handle held over the run keeps the parsed document, as the program's
    // session does between saves; the save's cost is the write of the file.
    IniFile held(TheAccount().user, false);
    int16_t digits = 2;
    for (auto _ : state) {
        digits = digits == 2 ? 3 : 2;
        gPrefsMgr->units->DisplayDecimalDigits = digits;
        gPrefsMgr->units->Save();
        IniFile_FlushAll();
    }
    PREFS_Shutdown();
}
BENCHMARK(BM_SaveOfOneChangedKey)->Unit(benchmark::kMicrosecond);

void BM_WriteTheFileOnce(benchmark::State& state) {
    const Account& account = TheAccount();
    IniDocument document;
    IniReader(account.user).Read(document);
    const std::string path = account.user + ".copy";
    for (auto _ : state) {
        IniWriter writer(path);
        document.Write(writer);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteTheFileOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
