// The Drafting Assistant and Localization preferences' costs, ours against
// the work they stand on, in one loop on the same inputs.
//
//   SaveAndRefresh  what OK on the Drafting Assistant page does to the snap
//                   state: the new values handed to the state, the group's
//                   save (the changed keys written to the preferences file)
//                   and the snap data of a model of 100,000 lines made again,
//                   against the same RebuildAllSnapCaches alone. Target:
//                   within 1.5x.
//   CommaFormatting 1,000,000 numbers formatted with the decimal comma on
//                   (the Localization group asked through the display
//                   preferences at every call), against the comma off.
//                   Target: within 1.1x.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/preferences/prefs_draftasst.h"
#include "modeling/preferences/prefs_local.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/snap/scdata.h"

namespace {

constexpr int kLines = 100000;
constexpr int kNumbers = 1000000;

// The group over scratch files of its own, so the user's settings stay untouched.
class ScratchDraftAsst : public kelDraftAsstPrefsGroup {
  public:
    std::string GetIniPath() const override {
        return bench::TempPath("snap_prefs", fileId == PREFS_FILE_FACTORY ? "_factory.ini" : "_user.ini");
    }
};

// The snap state as the program's driver reaches it: the aperture and the
// division fraction are what this benchmark changes.
DraftAsstDriver StateDriver() {
    DraftAsstDriver driver;
    driver.get = [] {
        DraftAsstValues v;
        v.hitRadius = gSCData->hitRadius;
        v.percentPoint = gSCData->percentPoint;
        return v;
    };
    driver.set = [](const DraftAsstValues& v) {
        gSCData->hitRadius = v.hitRadius;
        gSCData->percentPoint = v.percentPoint;
    };
    driver.refreshAllSnapData = [] { SCData::RebuildAllSnapCaches(); };
    return driver;
}

void SaveAndRefresh(benchmark::State& state) {
    snap_CreateState();
    EntListClass model(EntListOwnership::Owning);
    EntListClass* savedModel = ModelList;
    ModelList = &model;
    for (int i = 0; i < kLines; ++i) {
        const double x = (i % 300) * 10.0, y = (i / 300) * 10.0;
        const Pt3D a(x, y, 0), b(x + 7, y + 3, 0);
        model.Append(new LineClass(&a, &b));
    }
    PREFS_SetDraftAsstDriver(StateDriver());
    {
        ScratchDraftAsst group;
        DraftAsstValues values = group.Current();
        values.percentPoint = 0.25;
        int turn = 0;
        auto ours = [&] {
            // Each OK changes the aperture, so that the save writes a key.
            values.hitRadius = static_cast<uint8_t>(10 + (turn++ % 2));
            return bench::TimeOf([&] {
                group.SetCurrent(values);
                group.Save();
                IniFile_FlushAll();
                group.RefreshAllSnapData();
            });
        };
        auto reference = [] { return bench::TimeOf([] { SCData::RebuildAllSnapCaches(); }); };
        const bench::Totals totals = bench::Interleaved(state, ours, reference);
        bench::ReportRatio(state, totals.ours, totals.reference);
        state.counters["lines"] = kLines;
    }
    PREFS_SetDraftAsstDriver(DraftAsstDriver{});
    for (const char* suffix : {"_factory.ini", "_user.ini"})
        std::filesystem::remove(bench::TempPath("snap_prefs", suffix));
    model.Clear(1);
    ModelList = savedModel;
    snap_DeleteState();
}
BENCHMARK(SaveAndRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

// Formats the numbers; the lengths summed, so that nothing is optimised away.
std::size_t FormatAll() {
    char text[32];
    std::size_t total = 0;
    for (int i = 0; i < kNumbers; ++i)
        total += std::strlen(TXT_FormatNumber(i * 0.37, text, sizeof text, false, 3));
    return total;
}

void CommaFormatting(benchmark::State& state) {
    PREFS_Init();
    if (gPrefsMgr == nullptr || gPrefsMgr->local == nullptr) {
        state.SkipWithError("no Localization group");
        return;
    }
    std::size_t on = 0, off = 0;
    auto ours = [&] {
        gPrefsMgr->local->CommaAsDecimal = 1;
        return bench::TimeOf([&] { on = FormatAll(); });
    };
    auto reference = [&] {
        gPrefsMgr->local->CommaAsDecimal = 0;
        return bench::TimeOf([&] { off = FormatAll(); });
    };
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    if (bench::Agree(state, on == off, "the texts differ in length"))
        bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["numbers"] = kNumbers;
    PREFS_Shutdown();
}
BENCHMARK(CommaFormatting)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

// The preferences are read from a home of the run's own, never the user's.
int main(int argc, char** argv) {
    const std::string home = bench::TempPath("snap_prefs_home");
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
