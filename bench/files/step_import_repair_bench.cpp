// STEP import with "Repair bodies on reading": the kernel's read of a drilled
// plate followed by the import's repair of every body, against OpenCASCADE's
// STEPControl_Reader reading and transferring the same file, in one run.
//
// The plate: a block drilled through by a square grid of holes, so that its top
// and bottom are each one face of one loop more than it has holes. At 10, 100
// and 900 holes it has 16, 106 and 906 faces.
//
// What it shows: StepImportRepairVsOcct/<holes>, "ratio" ours over the
// reference (target: 1.3 or less at every size); before timing, both sides
// must give one body of as many faces.
#include <benchmark/benchmark.h>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/files/xlat/xlat_import.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io_step.h"

namespace {

// The STEP file of a plate drilled by `holes` holes in rows of a square's side, written once.
const std::string& PlateFile(int holes) {
    static std::map<int, std::string> files;
    std::string& path = files[holes];
    if (!path.empty())
        return path;
    const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
    const double size = 2.0 * side + 2.0;
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{{size / 2, size / 2, 1.0}}, size, size, 2.0).body;
    std::vector<tvk::BodyPtr> made;
    std::vector<const tvk::Body*> tools;
    for (int n = 0; n < holes; ++n) {
        const double x = 2.0 + 2.0 * (n % side), y = 2.0 + 2.0 * (n / side);
        made.push_back(tvk::makeCylinderCone({x, y, -1.0}, {x, y, 3.0}, 0.5, 0.5, 0.5, {1, 0, 0}).body);
        tools.push_back(made.back().get());
    }
    const tvk::BodyPtr plate =
        block ? tvk::booleanOp(tvk::BooleanKind::subtract, *block, tools).body : nullptr;
    path = (std::filesystem::temp_directory_path() /
            ("step_import_repair_" + std::to_string(::getpid()) + "_" + std::to_string(holes) + ".stp"))
               .string();
    if (!plate || !tvk::writeStep(path, {plate.get()}, tvk::StepHeader{}).ok())
        std::abort();
    return path;
}

// Ours: the read, then every body through the import's repair; the faces of the first.
int Ours(const std::string& path) {
    tvk::StepReadResult read;
    if (!tvk::readStep(path, {}, read).ok() || read.items.empty())
        return -1;
    int faces = -1;
    for (const tvk::StepItem& item : read.items) {
        const tvk::BodyPtr repaired = STEP_RepairBody(item.body);
        if (faces < 0 && repaired)
            faces = repaired->faceCount();
    }
    return faces;
}

int Reference(const std::string& path) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
        return -1;
    reader.TransferRoots();
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(reader.OneShape(), TopAbs_FACE, faces);
    return faces.Extent();
}

void StepImportRepairVsOcct(benchmark::State& state) {
    const std::string& path = PlateFile(static_cast<int>(state.range(0)));
    const int ours = Ours(path), reference = Reference(path);
    if (!bench::Agree(state, ours > 0 && ours == reference,
                      "faces " + std::to_string(ours) + " against " + std::to_string(reference)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Ours(path)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Reference(path)); }); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["faces"] = ours;
}
BENCHMARK(StepImportRepairVsOcct)->Arg(10)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
