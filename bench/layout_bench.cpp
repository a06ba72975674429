// The window and palette layout: a save and a restore over a full table of
// 100 slots holding 40 palettes (a quarter of them collapsed), against
// writing and reading the same keys through the settings-file layer alone.
//
// What it shows:
//   LayoutVsIniFile  SaveLayout + RestoreLayout (ours) against the same keys
//                    written and read with IniFile (the reference), in turn
//                    in one loop; "ratio" = ours / reference (the target: 2
//                    or less)
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <list>
#include <string>

#include "bench/ours_vs_reference.h"
#include "modeling/base/iniutils.h"
#include "modeling/preferences/layout/layout.h"

namespace {

// Times saving and restoring a window layout against bare settings-file calls. TableHost stands in
// for the program's windows: it computes its answers from the slot number, so a save reads the
// same state on each pass and a restore moves nothing. Reference repeats that state as literal
// values, so the two must be changed together. LayoutVsIniFile installs the host, runs each side
// once untimed to compare the key names, and only then times them in turn. The host has to stay
// installed until the last timed pass is over.
constexpr int16_t kPalettes = 40;

// Slot 7 gives "Palette7:", used bare for the position and with a suffix for the rest, as in
// "Palette7:Flip".
std::string Key(int16_t slot) {
    return "Palette" + std::to_string(slot) + ":";
}

// A table whose first 40 slots hold shown palettes; every move is a no-op.
class TableHost : public LayoutHost {
  public:
    LayoutShow FrameShow() const override { return LayoutShow::Normal; }
    LayoutRect FrameRect() const override { return LayoutRect{10, 20, 800, 600}; }
    void ShowFrame(LayoutShow) override {}
    void PlaceFrame(const LayoutRect&) override {}
    LayoutArea WorkArea() const override { return LayoutArea{0, 0, 1919, 1079}; }
    // The bound is the one Palette tests, so a slot that answers 3 always has palette data behind
    // it.
    int16_t SlotKind(int16_t slot) const override { return slot < kPalettes ? 3 : 12; }
    bool Palette(int16_t slot, LayoutPalette* out) const override {
        // Nothing is written to out for a slot past the palettes.
        if (slot >= kPalettes)
            return false;
        out->key = Key(slot);
        out->title = "Palette " + std::to_string(slot);
        // The last palette, slot 39, lands at 390, 195 and ends at 450, 395, well inside the work
        // area.
        out->x = static_cast<int16_t>(10 * slot);
        out->y = static_cast<int16_t>(5 * slot);
        out->width = 60;
        out->height = 200;
        out->shown = true;
        out->hasPalette = true;
        // Slots 0, 4, 8 up to 36 are collapsed, ten in all. Reference picks its Collapse keys with
        // the same test.
        out->collapsed = slot % 4 == 0;
        // Filled in for expanded palettes too; the flag above tells the two apart.
        out->collapse = {1, 0, 0, 0};
        return true;
    }
    void PlacePalette(int16_t, int16_t, int16_t, bool) override {}
    void CollapsePalette(int16_t, const std::array<int16_t, 4>&) override {}
    void ExpandPalette(int16_t) override {}
    void FlipPalette(int16_t, int16_t) override {}
    LayoutArea DrawingArea() const override { return LayoutArea{0, 0, 999, 799}; }
    LayoutShow DrawingShow(int16_t) const override { return LayoutShow::Normal; }
    LayoutRect DrawingRect(int16_t) const override { return LayoutRect{}; }
    void ShowDrawing(int16_t, LayoutShow) override {}
    void PlaceDrawing(int16_t, const LayoutRect&) override {}
    bool ColourGrid(int16_t, LayoutColourGrid*) const override { return false; }
    void SetColourGrid(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) override {}
    void ShowColourPalette(int16_t, int16_t, int16_t, bool) override {}
    void ClearWindowMenu() override {}
    void HideAllPopups() override {}
};

// The same keys written and read through the file layer alone.
void Reference(const std::string& file) {
    {
        // The inner block ends this writer's life before the flush below, and a second object then
        // does the reading.
        IniFile ini(file, true);
        // The file is still there from the pass before, so the section is emptied to make each
        // pass write all its keys anew.
        ini.DeleteSection(LAYOUT_SECTION);
        // These are the numbers of TableHost::FrameRect. The check before timing compares key
        // names only, so equal values have to be kept by hand.
        ini.WriteRect(LAYOUT_SECTION, "FrameWin", 10, 20, 800, 600);
        for (int16_t slot = 0; slot < kPalettes; ++slot) {
            const std::string key = Key(slot);
            ini.WritePoint(LAYOUT_SECTION, key.c_str(), static_cast<int16_t>(10 * slot),
                           static_cast<int16_t>(5 * slot));
            ini.WriteString(LAYOUT_SECTION, (key + "Flip").c_str(), "Vertical");
            ini.WriteBool(LAYOUT_SECTION, (key + "Displayed").c_str(), true);
            if (slot % 4 == 0)
                ini.WriteRect(LAYOUT_SECTION, (key + "Collapse").c_str(), 1, 0, 0, 0);
        }
    }
    // The flush is part of the timed work here, just as it is between the save and the restore on
    // the other side.
    IniFile_FlushAll();
    IniFile ini(file, false);
    int16_t v[4] = {};
    benchmark::DoNotOptimize(ini.GetText(LAYOUT_SECTION, "FrameWin", ""));
    benchmark::DoNotOptimize(ini.GetRect(LAYOUT_SECTION, "FrameWin", &v[0], &v[1], &v[2], &v[3]));
    for (int16_t slot = 0; slot < kPalettes; ++slot) {
        const std::string key = Key(slot);
        benchmark::DoNotOptimize(ini.GetPoint(LAYOUT_SECTION, key.c_str(), &v[0], &v[1]));
        benchmark::DoNotOptimize(ini.GetBool(LAYOUT_SECTION, (key + "Displayed").c_str(), true));
        // For three slots in four no Collapse key was written, so this asks for a missing key, 30
        // times a pass.
        benchmark::DoNotOptimize(
            ini.GetRect(LAYOUT_SECTION, (key + "Collapse").c_str(), &v[0], &v[1], &v[2], &v[3]));
        benchmark::DoNotOptimize(ini.GetText(LAYOUT_SECTION, (key + "Flip").c_str(), ""));
    }
}

void LayoutVsIniFile(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvex_layout_bench";
    std::filesystem::create_directories(folder);
    const std::string ours = (folder / "ours.ini").string(), reference = (folder / "reference.ini").string();
    TableHost host;
    // The layout code is handed the address of a local, which is why the host is set back to null
    // before this function returns.
    layout_SetHost(&host);
    SaveLayout(ours);
    Reference(reference);
    IniFile_FlushAll();
    IniFile a(ours, false), b(reference, false);
    std::list<std::string> written, expected;
    a.GetEntryNames(LAYOUT_SECTION, written);
    b.GetEntryNames(LAYOUT_SECTION, expected);
    // List equality covers order as well as names, so Reference must write in the order SaveLayout
    // does. A mismatch skips the timing but still reaches the cleanup below, which an early return
    // would miss.
    if (bench::Agree(state, written == expected, "the keys written differ")) {
        const bench::Totals totals = bench::Interleaved(
            state,
            [&] {
                return bench::TimeOf([&] {
                    SaveLayout(ours);
                    IniFile_FlushAll();
                    RestoreLayout(ours, false);
                });
            },
            [&] { return bench::TimeOf([&] { Reference(reference); }); });
        bench::ReportRatio(state, totals.ours, totals.reference);
    }
    layout_SetHost(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(LayoutVsIniFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
