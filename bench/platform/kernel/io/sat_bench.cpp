// SAT text written and read by the kernel layer, against OpenCASCADE's own text
// form of the same shape (BRepTools::Write and BRepTools::Read) in the same loop.
//
// The bodies: a 100 x 100 x 10 plate with its four upright edges rounded, drilled
// by a grid of holes: 16 faces at 2 x 3 holes, about 2,000 at 44 x 45 and 4,500
// at 67 x 67.
//
// What it shows:
//   SatWriteVsOcct  writeSat against BRepTools::Write to a string; "ratio" is
//                   ours over the reference (target: 2 or less)
//   SatReadVsOcct   readSat against BRepTools::Read of the same body's text, each
//                   giving the body with its topology indexed (target: 2 or less
//                   at every size); before timing, both bodies must have as many
//                   faces
//   SatReadLength   readSat of texts of 150 to 1,200 blocks (about 13,000 to
//                   102,000 entities): the fitted complexity must be linear in the
//                   entity count (records are found by index, no search)
//   OcctReadLength  BRepTools::Read of the same blocks, each made a body: what
//                   the growth of building that many shapes alone looks like
#include <benchmark/benchmark.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/io/sat_write.h"

namespace {

using namespace tvk;

// The plate drilled by columns x rows holes, made once for each size.
const BodyPtr& plate(int columns = 44, int rows = 45) {
    static std::map<std::pair<int, int>, BodyPtr> made;
    BodyPtr& entry = made[{columns, rows}];
    if (entry)
        return entry;
    const BodyPtr block = makeBlock(Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    // The four upright edges: those whose ends differ only in z.
    std::vector<int> upright;
    for (int e = 0; e < block->edgeCount(); ++e) {
        const auto v = block->edgeVertices(e);
        const Point3 a = block->vertexPoint(v[0]), b = block->vertexPoint(v[1]);
        if (a.x == b.x && a.y == b.y)
            upright.push_back(e);
    }
    const BodyPtr rounded = filletEdges(*block, upright, 5.0).body;
    // Holes 2 apart, closer where that many would not fit between 6 and 94.
    const double pitch = std::min(2.0, 88.0 / (std::max(columns, rows) - 1));
    std::vector<BodyPtr> holes;
    std::vector<const Body*> tools;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const double x = 6.0 + pitch * i, y = 6.0 + pitch * j;
            holes.push_back(makeCylinderCone({x, y, -1.0}, {x, y, 11.0}, 0.6, 0.6, 0.6, {1, 0, 0}).body);
            tools.push_back(holes.back().get());
        }
    }
    entry = rounded ? booleanOp(BooleanKind::subtract, *rounded, tools).body : nullptr;
    if (!entry)
        std::abort();
    return entry;
}

std::string satOf(const std::vector<const Body*>& bodies) {
    std::string text;
    if (!writeSat(bodies, FileInfo{}, 16, 0, text, "Sat Jan 02 00:00:00 2027").ok())
        std::abort();
    return text;
}

BodyPtr readText(const std::string& text) {
    std::vector<BodyPtr> bodies;
    std::vector<std::string> notes;
    double units = 0;
    if (!readSat(text.data(), text.size(), bodies, units, notes).ok() || bodies.empty())
        std::abort();
    return bodies.front();
}

void SatWriteVsOcct(benchmark::State& state) {
    const BodyPtr& body = plate();
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(satOf({body.get()})); }); },
        [&] {
            return bench::TimeOf([&] {
                std::ostringstream s;
                BRepTools::Write(shapeOf(*body), s);
                benchmark::DoNotOptimize(s.str());
            });
        });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["faces"] = body->faceCount();
}

void SatReadVsOcct(benchmark::State& state) {
    const BodyPtr& body = plate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string sat = satOf({body.get()});
    std::ostringstream s;
    BRepTools::Write(shapeOf(*body), s);
    const std::string occt = s.str();
    auto reference = [&] {
        std::istringstream in(occt);
        TopoDS_Shape shape;
        BRep_Builder builder;
        BRepTools::Read(shape, in, builder);
        return makeBody(shape);
    };
    const BodyPtr a = readText(sat), b = reference();
    if (!bench::Agree(state, a->faceCount() == b->faceCount(), "the bodies read have other face counts"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(readText(sat)->faceCount()); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(reference()->faceCount()); }); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["faces"] = body->faceCount();
}

void SatReadLength(benchmark::State& state) {
    static std::map<int64_t, std::pair<std::string, int64_t>> texts;
    auto& entry = texts[state.range(0)];
    if (entry.first.empty()) {
        std::vector<BodyPtr> blocks;
        std::vector<const Body*> list;
        for (int64_t i = 0; i < state.range(0); ++i) {
            blocks.push_back(makeBlock(Frame{{3.0 * i, 0, 0}}, 1, 1, 1).body);
            list.push_back(blocks.back().get());
        }
        entry.first = satOf(list);
        entry.second = std::strtoll(entry.first.c_str() + entry.first.find(' '), nullptr, 10);
    }
    for (auto _ : state) {
        std::vector<BodyPtr> bodies;
        std::vector<std::string> notes;
        double units = 0;
        benchmark::DoNotOptimize(readSat(entry.first.data(), entry.first.size(), bodies, units, notes));
    }
    state.counters["entities"] = static_cast<double>(entry.second);
    state.SetComplexityN(entry.second);
}

// The same blocks as SatReadLength, in OpenCASCADE's text form, read and made bodies.
void OcctReadLength(benchmark::State& state) {
    std::vector<BodyPtr> blocks;
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (int64_t i = 0; i < state.range(0); ++i) {
        blocks.push_back(makeBlock(Frame{{3.0 * i, 0, 0}}, 1, 1, 1).body);
        builder.Add(all, shapeOf(*blocks.back()));
    }
    std::ostringstream s;
    BRepTools::Write(all, s);
    const std::string text = s.str();
    for (auto _ : state) {
        std::istringstream in(text);
        TopoDS_Shape shape;
        BRepTools::Read(shape, in, builder);
        std::vector<BodyPtr> bodies;
        for (TopoDS_Iterator it(shape); it.More(); it.Next())
            bodies.push_back(makeBody(it.Value()));
        benchmark::DoNotOptimize(bodies.size());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(SatWriteVsOcct)->Unit(benchmark::kMillisecond);
BENCHMARK(SatReadVsOcct)
    ->Args({2, 3})
    ->Args({8, 12})
    ->Args({44, 45})
    ->Args({67, 67})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SatReadLength)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(OcctReadLength)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
