// The legacy reader: 100,000 lines and arcs on 50 levels read from the bytes
// of a file and converted to entity descriptions (Legacy_ReadBuffer), against
// a plain loop making the same descriptions from the same numbers, in one loop
// (target ratio 2 or less). "allocations" counts every allocation of our pass
// per record (target: well under one per field; the records are read straight
// from the file's bytes, one description a record).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"
#include "modeling/files/legacy/legacy_reader.h"
#include "tests/files/legacy/legacy_writer.h"

namespace {

// Measures the legacy reader on a file made in memory. Input fills a table of numbers and writes
// it out as legacy records through the test writer; Plain turns the same table straight into the
// descriptions the reader should give. BM_LegacyReadVsPlainLoop first reads once and compares the
// two results, then times them in turn. The writer, Plain and the reader must agree on geometry
// and on which records belong to which level.
constexpr int kLevels = 50;
// Has to stay a multiple of kLevels: 100000 / 50 gives 2000 a level. With a remainder the last
// records would never be written, while Plain would still describe them.
constexpr int kRecords = 100000;

// A line runs from a to b. An arc takes a as its centre and has its ends one unit away along x and
// y.
struct Numbers {
    bool arc;
    Pt3D a, b, c;
    int16_t layer;
    uint8_t colour;
};

struct Input {
    std::vector<Numbers> numbers;
    std::vector<uint8_t> file;

    // The numbers must be complete before the writer runs, because the level callbacks read them
    // by index.
    Input() {
        for (int i = 0; i < kRecords; ++i) {
            const double x = i * 0.01;
            Numbers n{(i % 2) == 1,
                      Pt3D(x, 1, 0),
                      Pt3D(x + 1, 2, 0),
                      Pt3D(x + 2, 1, 0),
                      0,
                      static_cast<uint8_t>(i % 5)};
            numbers.push_back(n);
        }
        torvex::test::LegacyWriter w;
        std::vector<torvex::test::LegacyLevel> levels;
        const int perLevel = kRecords / kLevels;
        for (int level = 0; level < kLevels; ++level) {
            // Level 3 writes records 6000 to 7999. The level is captured by value, since the loop
            // variable is gone by the time the writer calls back.
            levels.push_back(
                {"Level " + std::to_string(level), perLevel, [this, level, perLevel](LegacyStream& s) {
                     for (int i = level * perLevel; i < (level + 1) * perLevel; ++i)
                         Write(s, numbers[i]);
                 }});
        }
        w.Body(levels);
        file = w.Finish();
    }

    static void Write(LegacyStream& s, const Numbers& n) {
        LegacyHeaderRec h;
        h.colour = n.colour;
        if (!n.arc) {
            torvex::test::WriteLine(s, n.a, n.b, h);
            return;
        }
        // A quarter arc of radius 1: record 1 has its centre at (0.01, 1, 0), its start at (1.01,
        // 1, 0) and its end at (0.01, 2, 0).
        LegacyArcRec arc;
        arc.header = h;
        arc.center = n.a;
        arc.start = n.a + Pt3D(1, 0, 0);
        arc.end = n.a + Pt3D(0, 1, 0);
        arc.inPlane = Pt3D(0, 1, 0);
        // Plain expects this point back as points[4], equal to the arc's start.
        arc.fifth = arc.start;
        torvex::test::WriteRecord(s, LEGACY_CLASS_ARC, arc, LegacyRec_ArcFields);
    }
};

// Colours 0 to 4: colour 6 on layer 0 would make construction lines.

// The reference: the same descriptions made from the numbers in a plain loop.
std::vector<LegacyEntity> Plain(const std::vector<Numbers>& numbers) {
    std::vector<LegacyEntity> out;
    const int perLevel = kRecords / kLevels;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const Numbers& n = numbers[i];
        LegacyEntity e;
        // The same palette lookup the test data needs, so its cost falls on the reference too.
        e.colour = Legacy_PaletteColour(n.colour);
        e.pattern = 0;
        e.weight = -0.01;
        // Record 4500 is on layer 4500 / 2000 = 2, and its tag is 2 shifted up 16 bits, 131072.
        e.layer = static_cast<int32_t>(i) / perLevel;
        e.tag = e.layer << 16;
        if (n.arc) {
            e.shape = LegacyShape::Arc;
            e.points[0] = n.a;
            e.points[1] = n.a + Pt3D(1, 0, 0);
            e.points[2] = n.a + Pt3D(0, 1, 0);
            // The x direction crossed with the y direction gives (0, 0, 1). Normalizing removes
            // the rounding left by subtracting the centre.
            Pt3D normal = (e.points[1] - e.points[0]) ^ Pt3D(0, 1, 0);
            normal.Normalize();
            e.points[3] = normal;
            e.points[4] = e.points[1];
        } else {
            e.shape = LegacyShape::Line;
            e.points[0] = n.a;
            e.points[1] = n.b;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Points must match within 1e-12 and layers exactly; colour, weight, pattern, tag and shape are
// not compared. All five points count even for a line, so both sides must leave the spare ones at
// equal values.
bool Same(const std::vector<LegacyEntity>& a, const std::vector<LegacyEntity>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 5; ++k)
            if ((a[i].points[k] - b[i].points[k]).Length() > 1e-12 || a[i].layer != b[i].layer)
                return false;
    return true;
}

void BM_LegacyReadVsPlainLoop(benchmark::State& state) {
    // Static, so the file is built once however often the benchmark function is entered.
    static const Input input;
    LegacyImport read;
    if (Legacy_ReadBuffer(input.file.data(), input.file.size(), {}, &read, nullptr) != 1 ||
        !bench::Agree(state, Same(read.entities, Plain(input.numbers)), "the entities differ"))
        return;
    long allocations = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            // Declared outside the timed call, so freeing 100,000 descriptions is not measured;
            // the reference does the same.
            LegacyImport out;
            // Reset on each pass and switched on for the read alone, so the figure reported is
            // that of the last pass and leaves out the reference.
            gAllocations = 0;
            gCounting = true;
            const double s = bench::TimeOf(
                [&] { Legacy_ReadBuffer(input.file.data(), input.file.size(), {}, &out, nullptr); });
            gCounting = false;
            allocations = gAllocations;
            benchmark::DoNotOptimize(out.entities.data());
            return s;
        },
        [&] {
            std::vector<LegacyEntity> out;
            const double s = bench::TimeOf([&] { out = Plain(input.numbers); });
            benchmark::DoNotOptimize(out.data());
            return s;
        });
    bench::ReportRatio(state, totals.ours, totals.reference);
    // 25,000 allocations in a pass would show as 0.25.
    state.counters["allocations"] = static_cast<double>(allocations) / kRecords;
}
BENCHMARK(BM_LegacyReadVsPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
