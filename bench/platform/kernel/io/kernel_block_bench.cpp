// Reading native kernel blocks with the checks that guard OpenCASCADE's reader,
// against OpenCASCADE's reader alone on the same bodies.
//
// The bodies: a 100 x 100 x 10 plate drilled by n x n holes in one Boolean
// (n = 5, 10, 20: 25, 100 and 400 holes), written as one block each.
//
// What it shows:
//   BlockRead        our reader: the walk over the shape form, OpenCASCADE's
//                    binary reader, BRepCheck of the shape read, the indexing of
//                    its topology, ids and attributes
//   BlockReadOcct    the reader as it was before the walk and the checks: the
//                    block's checksum, OpenCASCADE's binary reader alone on the
//                    same shape bytes, the same indexing of the topology
//   BlockReadVsOcct  both in turn in one loop (which goes first alternates); "ratio"
//                    is ours over the reference (target: 1.2 or less), "walk" the
//                    share of our time spent in the walk (BRepCheck of edges and
//                    faces is most of the rest). Both produce the plate's body with
//                    its topology indexed; before timing, the two bodies must have
//                    as many faces, edges and vertices, else the benchmark is skipped
// The hole count is the complexity argument.
#include <benchmark/benchmark.h>

#include <BinTools.hxx>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io.h"
#include "platform/kernel/io/io_shapecheck.h"

namespace {

using namespace tvk;
using Clock = std::chrono::steady_clock;

struct Input {
    std::vector<uint8_t> block;  // the body as the document stores it
    std::string shapeBytes;      // its shape in OpenCASCADE's binary form
};

const Input& input(int n) {
    static std::map<int, Input> cache;
    auto it = cache.find(n);
    if (it != cache.end())
        return it->second;
    const BodyPtr plate = makeBlock(Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    std::vector<BodyPtr> holes;
    std::vector<const Body*> tools;
    const double pitch = 100.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            holes.push_back(
                makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, pitch / 4, pitch / 4, pitch / 4, {1, 0, 0})
                    .body);
            tools.push_back(holes.back().get());
        }
    }
    const BodyPtr drilled = booleanOp(BooleanKind::subtract, *plate, tools).body;
    Input in;
    writeBlock({drilled.get()}, in.block);
    std::ostringstream s(std::ios::binary);
    BinTools::Write(shapeOf(*drilled), s, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
    in.shapeBytes = s.str();
    return cache.emplace(n, std::move(in)).first->second;
}

// What both sides produce: the plate's body, its topology indexed. `read`,
// when given, receives it.
double ours(const Input& in, BodyPtr* read = nullptr) {
    const auto start = Clock::now();
    std::vector<BodyPtr> bodies;
    size_t consumed = 0;
    const Outcome o = readBlock(in.block.data(), in.block.size(), bodies, consumed);
    benchmark::DoNotOptimize(bodies);
    if (!o.ok() || bodies.size() != 1)
        std::abort();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (read != nullptr)
        *read = bodies.front();
    return seconds;
}

// What reading a block cost before the walk and the checks: the block's checksum
// (FNV-1a over its payload, as the reader computes it), OpenCASCADE's reader on the
// shape bytes, and the same indexing of the topology.
double reference(const Input& in, BodyPtr* read = nullptr) {
    const auto start = Clock::now();
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = kBlockHeaderSize; i < in.block.size(); ++i) {
        sum ^= in.block[i];
        sum *= 1099511628211ull;
    }
    benchmark::DoNotOptimize(sum);
    std::istringstream s(in.shapeBytes, std::ios::binary);
    TopoDS_Shape shape;
    BinTools::Read(shape, s);
    const BodyPtr body = makeBody(shape);
    benchmark::DoNotOptimize(body);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (read != nullptr)
        *read = body;
    return seconds;
}

void BlockRead(benchmark::State& state) {
    const Input& in = input(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ours(in);
    state.SetComplexityN(state.range(0) * state.range(0));
}

void BlockReadOcct(benchmark::State& state) {
    const Input& in = input(static_cast<int>(state.range(0)));
    for (auto _ : state)
        reference(in);
    state.SetComplexityN(state.range(0) * state.range(0));
}

void BlockReadVsOcct(benchmark::State& state) {
    const Input& in = input(static_cast<int>(state.range(0)));
    // The same body from both, before timing: as many faces, edges and vertices.
    BodyPtr a0, b0;
    ours(in, &a0);
    reference(in, &b0);
    const bool same = a0 && b0 && a0->faceCount() == b0->faceCount() && a0->edgeCount() == b0->edgeCount() &&
                      a0->vertexCount() == b0->vertexCount();
    if (!same) {
        state.SkipWithError("ours and the reference disagree: the bodies read differ in their topology");
        return;
    }
    double a = 0, b = 0, walk = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            a += ours(in);
            b += reference(in);
        } else {
            b += reference(in);
            a += ours(in);
        }
        oursFirst = !oursFirst;
        const auto t = Clock::now();
        benchmark::DoNotOptimize(
            checkShapeBytes(reinterpret_cast<const uint8_t*>(in.shapeBytes.data()), in.shapeBytes.size()));
        walk += std::chrono::duration<double>(Clock::now() - t).count();
    }
    state.counters["ratio"] = a / b;
    state.counters["walk"] = walk / a;
    state.SetComplexityN(state.range(0) * state.range(0));
}

BENCHMARK(BlockRead)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BlockReadOcct)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BlockReadVsOcct)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
