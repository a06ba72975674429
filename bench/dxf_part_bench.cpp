// The DXF part reader against the File > Import walker, in one loop on the
// same drawing: 5,000 blocks, each a light polyline of 20 vertices (100,000
// vertices in all), inserted 50,000 times (ten inserts of each block).
//
//   ReadParts   DXFIN_ReadFile of the drawing against DxfReader::Import of it.
//               Targets: ours under 2 s ("ours_ms"), ratio at most 2.
#include <QApplication>

#include <fstream>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes the drawing to a temporary folder, reads it once with each importer to compare entity
// counts, and times the two only if the counts agree. Both importers fill the global ModelList, so
// a run has to end with Clear(1) before the next one begins. main opens a program window before
// the run and closes it afterwards.
constexpr int kBlocks = 5000;
constexpr int kInsertsPerBlock = 10;
constexpr int kVertices = 20;

std::unique_ptr<bench::ProgramWindow> gProgram;

// Group codes and values alternate, one per line, and group 90 has to match the number of 10/20
// pairs that follow. The stream closes on return, so the file is complete before a reader opens
// it.
void WriteDrawing(const std::string& path) {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nBLOCKS\n";
    for (int b = 0; b < kBlocks; ++b) {
        out << "0\nBLOCK\n8\n0\n2\nB" << b << "\n10\n0\n20\n0\n30\n0\n";
        out << "0\nLWPOLYLINE\n8\n0\n90\n" << kVertices << "\n70\n0\n";
        for (int v = 0; v < kVertices; ++v)
            out << "10\n" << v << "\n20\n" << (v % 2) << "\n";
        out << "0\nENDBLK\n8\n0\n";
    }
    out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // Inserts cycle through the blocks and fill rows of 250: i = 5251 places B251 at x = 30, y =
    // 63. Steps of 30 and 3 keep the 19 by 1 polylines apart.
    for (int i = 0; i < kBlocks * kInsertsPerBlock; ++i)
        out << "0\nINSERT\n8\n0\n2\nB" << (i % kBlocks) << "\n10\n"
            << (i % 250) * 30 << "\n20\n"
            << (i / 250) * 3 << "\n30\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
}

size_t ModelCount() {
    return ModelList != nullptr ? ModelList->Order().size() : 0;
}

void ReadParts(benchmark::State& state) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("parts.dxf");
    WriteDrawing(path);
    FileSpec spec;
    spec.SetPath(path);
    auto ours = [&] {
        // Only the read is timed; emptying the model stays outside the measurement.
        const double seconds =
            bench::TimeOf([&] { benchmark::DoNotOptimize(DXFIN_ReadFile(spec, 1, nullptr)); });
        ModelList->Clear(1);
        return seconds;
    };
    auto walker = [&] {
        // The reader is a temporary, so its construction and destruction count towards the time.
        const double seconds = bench::TimeOf(
            [&] { benchmark::DoNotOptimize(DxfReader().Import(spec, 1, true, false, true, false)); });
        ModelList->Clear(1);
        return seconds;
    };
    // Both bring every insert in.
    DXFIN_ReadFile(spec, 1, nullptr);
    const size_t oursCount = ModelCount();
    ModelList->Clear(1);
    DxfReader().Import(spec, 1, true, false, true, false);
    const size_t walkerCount = ModelCount();
    ModelList->Clear(1);
    // Strictly more than 50,000, so a model holding just one entity per insert fails too. A
    // mismatch returns before the timing loop.
    if (!bench::Agree(
            state, oursCount > static_cast<size_t>(kBlocks * kInsertsPerBlock) && oursCount == walkerCount,
            "the entity counts " + std::to_string(oursCount) + " and " + std::to_string(walkerCount)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, walker);
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(ReadParts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { gProgram = std::make_unique<bench::ProgramWindow>("dxf_part", 800, 600); },
        [] { gProgram->Close(); });
}
