// Making another drawing window current (win_SelectWindow with the interface
// refresh) between two documents of 1,000,000 entities each, and between two
// empty documents. Switching points the program's document pointers at the
// other window's record and touches no model data, so both cost the same.
//
// What it shows:
//   SwitchLarge        one switch between the two large documents
//   SwitchEmpty        one switch between the two empty documents
//   SwitchLargeVsEmpty both in turn in one loop (which goes first alternates): the
//                      ratio large / empty, robust to the load of the moment
//                      (target: within 1.2); both switches are checked first to
//                      leave their window current with its own model
//
// The windows are records of the table with a window system that makes no
// windows, so no window-system work is measured either.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_system.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"

namespace {

constexpr int kEntities = 1000000;

// Windows that exist only as ids.
class NoWindows : public WindowSystem {
  public:
    bool CreateSystemWindow(TableWindowRecord& record) override {
        record.index = next_++;
        return true;
    }
    void DestroySystemWindow(int16_t) override {}
    bool GetClientRect(int16_t, WinScreenRect* rect) const override {
        *rect = {0, 0, 800, 600};
        return true;
    }
    bool GetFrameRect(WinScreenRect* rect) const override {
        *rect = {0, 0, 1024, 768};
        return true;
    }
    void MoveClientTo(int16_t, int16_t, int16_t) override {}
    void SizeClient(int16_t, int16_t, int16_t) override {}
    void SetPortWindow(int16_t, int16_t) override {}
    void SetTitle(int16_t, const std::string&) override {}
    void EnableScrollBars(int16_t, bool) override {}
    void SetScrollBar(int16_t, int16_t, int16_t) override {}
    bool IsIconic(int16_t) const override { return false; }
    WinScreenRect DesktopRect(bool) const override { return {0, 0, 1023, 767}; }
    void ClientToScreen(int16_t, int16_t*, int16_t*) const override {}
    void SetBackground(int16_t, const Color8&) override {}

  private:
    int16_t next_ = 1;
};

struct Documents {
    TableWindowRecord* large[2] = {nullptr, nullptr};
    TableWindowRecord* empty[2] = {nullptr, nullptr};

    Documents() {
        static NoWindows system;
        win_SetSystem(&system);
        AppSettings::CreateGlobals();
        win_InitWindowTable();
        render_CreateOptions();
        for (TableWindowRecord*& record : large) {
            record = Open(1);
            for (int i = 0; i < kEntities; ++i) {
                auto* entity = new EntData();
                entity->SetType(ENT_POINT);
                ModelList->Append(entity);
            }
        }
        for (TableWindowRecord*& record : empty)
            record = Open(0);
    }

    static TableWindowRecord* Open(int16_t atStartUp) {
        TableWindowRecord* record = nullptr;
        win_FindWindow(win_CreateDrawingWindow(atStartUp), &record);
        return record;
    }
};

Documents& Docs() {
    static Documents docs;
    return docs;
}

void Switch(TableWindowRecord* const (&pair)[2]) {
    win_SelectWindow(pair[0], 1);
    win_SelectWindow(pair[1], 1);
}

void SwitchLarge(benchmark::State& state) {
    Documents& d = Docs();
    for (auto _ : state)
        Switch(d.large);
    state.SetItemsProcessed(state.iterations() * 2);
}

void SwitchEmpty(benchmark::State& state) {
    Documents& d = Docs();
    for (auto _ : state)
        Switch(d.empty);
    state.SetItemsProcessed(state.iterations() * 2);
}

// Whether a switch to the pair's second window left it current with its own
// model: its entities when it holds some, none when it is empty.
bool SwitchedTo(TableWindowRecord* record, bool holdsEntities) {
    TableWindowRecord* current = nullptr;
    return win_GetCurrentWindow(&current) && current == record &&
           (EntListClass::GetHead(ModelList) != nullptr) == holdsEntities;
}

// What both sides do: make the other window of a pair current, with its
// document. Before timing, both switches must leave their window current with
// its own model (the large one's entities, the empty one's none).
void SwitchLargeVsEmpty(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Documents& d = Docs();
    Switch(d.large);
    const bool large = SwitchedTo(d.large[1], true);
    Switch(d.empty);
    if (!bench::Agree(state, large && SwitchedTo(d.empty[1], false),
                      "a switch left another window or model current"))
        return;
    Clock::duration largeTime{}, emptyTime{};
    bool largeFirst = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Switch(largeFirst ? d.large : d.empty);
        const auto t1 = Clock::now();
        Switch(largeFirst ? d.empty : d.large);
        const auto t2 = Clock::now();
        (largeFirst ? largeTime : emptyTime) += t1 - t0;
        (largeFirst ? emptyTime : largeTime) += t2 - t1;
        largeFirst = !largeFirst;
    }
    const double n = static_cast<double>(state.iterations()) * 2;
    state.counters["large_ns"] = std::chrono::duration<double, std::nano>(largeTime).count() / n;
    state.counters["empty_ns"] = std::chrono::duration<double, std::nano>(emptyTime).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(largeTime).count() / std::chrono::duration<double>(emptyTime).count();
}

BENCHMARK(SwitchLarge);
BENCHMARK(SwitchEmpty);
BENCHMARK(SwitchLargeVsEmpty)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
