// The repair a STEP import with "AutoRepair" gives every body, over the 1,000
// boxes and cylinders of a STEP file read by the kernel: its own figure beside
// the read alone (step_exchange_bench times the read against OpenCASCADE raw).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/files/xlat/xlat_import.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io_step.h"

namespace {

constexpr int kSolids = 1000;

std::vector<tvk::BodyPtr> ReadBodies() {
    std::vector<tvk::BodyPtr> made;
    for (int i = 0; i < kSolids; ++i) {
        const tvk::Point3 at{3.0 * (i % 40), 3.0 * (i / 40), 0};
        const tvk::OpResult body = i % 2 == 0
                                       ? tvk::makeBlock(tvk::Frame{at}, 1, 2, 3)
                                       : tvk::makeCylinderCone(at, {at.x, at.y, 2}, 1, 1, 1, {1, 0, 0});
        if (body.ok())
            made.push_back(body.body);
    }
    std::vector<const tvk::Body*> pointers;
    for (const tvk::BodyPtr& b : made)
        pointers.push_back(b.get());
    const std::string path =
        (std::filesystem::temp_directory_path() / ("step_repair_" + std::to_string(::getpid()) + ".stp"))
            .string();
    std::vector<tvk::BodyPtr> bodies;
    tvk::StepReadResult read;
    if (tvk::writeStep(path, pointers, tvk::StepHeader{}).ok() && tvk::readStep(path, {}, read).ok())
        for (const tvk::StepItem& item : read.items)
            bodies.push_back(item.body);
    std::filesystem::remove(path);
    return bodies;
}

void BM_RepairEveryBody(benchmark::State& state) {
    const std::vector<tvk::BodyPtr> bodies = ReadBodies();
    if (bodies.size() != static_cast<size_t>(kSolids)) {
        state.SkipWithError("the file was not read");
        return;
    }
    for (auto _ : state)
        for (const tvk::BodyPtr& body : bodies)
            benchmark::DoNotOptimize(STEP_RepairBody(body));
}
BENCHMARK(BM_RepairEveryBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
