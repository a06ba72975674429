// The DXF import's inserts and hatches against the plain conversion of what
// they stand for, in one loop on the same drawing: 100 blocks of a square
// frame and a cross (six lines each), inserted 5,000 times over a sheet of
// 1,000 units, and 200 squares hatched ANSI31.
//
//   InsertsAndHatches  the walk of the drawing (the blocks as symbol
//                      definitions, the inserts as instances found by block
//                      name, the hatches taken apart and their pattern
//                      clipped) against converting, line by line, the members
//                      of each insert's block at its place and each hatch's
//                      boundary and pattern lines. Target: ratio at most 2.
#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "platform/dwg/dxf_database.h"
#include "platform/dwg/dxf_explode.h"

namespace {

constexpr int kBlocks = 100;
constexpr int kInserts = 5000;
constexpr int kHatches = 200;
constexpr double kSheet = 1000.0;
constexpr double kHatchSide = 40.0;

std::unique_ptr<bench::ProgramWindow> gProgram;

dwg::Group N(int code, double number) {
    return dwg::Group{code, {}, number};
}
dwg::Group T(int code, const std::string& text) {
    return dwg::Group{code, text, 0.0};
}

dwg::Record Line(double x0, double y0, double x1, double y1) {
    return dwg::Record{"LINE",
                       {T(8, "0"), N(62, 1), N(10, x0), N(20, y0), N(30, 0), N(11, x1), N(21, y1), N(31, 0)}};
}

std::string BlockName(int b) {
    return "Part" + std::to_string(b);
}

// A block's members: a frame of b + 2 units and its two diagonals.
std::vector<dwg::Record> Members(int b, double x, double y) {
    const double s = 2.0 + b % 10;
    return {Line(x, y, x + s, y), Line(x + s, y, x + s, y + s), Line(x + s, y + s, x, y + s),
            Line(x, y + s, x, y), Line(x, y, x + s, y + s),     Line(x + s, y, x, y + s)};
}

dwg::Record Hatch(double x, double y) {
    dwg::Record h{"HATCH",
                  {T(8, "0"), N(62, 3), N(10, 0), N(20, 0), N(30, 0), T(2, "ANSI31"), N(70, 0), N(71, 0),
                   N(91, 1), N(92, 3), N(72, 0), N(73, 1), N(93, 4)}};
    for (const auto& [px, py] : {std::pair{x, y}, std::pair{x + kHatchSide, y},
                                 std::pair{x + kHatchSide, y + kHatchSide}, std::pair{x, y + kHatchSide}}) {
        h.groups.push_back(N(10, px));
        h.groups.push_back(N(20, py));
    }
    // ANSI31 at a scale of 8: lines at 45 degrees one unit apart.
    for (const dwg::Group& g :
         {N(97, 0), N(75, 0), N(76, 1), N(52, 0), N(41, 8), N(77, 0), N(78, 1), N(53, 45), N(43, 0), N(44, 0),
          N(45, -0.7071067811865476), N(46, 0.7071067811865476), N(79, 0)})
        h.groups.push_back(g);
    return h;
}

dwg::Database Drawing() {
    dwg::Database database;
    database.acadVersion = "AC1015";
    for (int b = 0; b < kBlocks; ++b) {
        dwg::Block block;
        block.head =
            dwg::Record{"BLOCK", {T(2, BlockName(b)), T(8, "0"), N(70, 0), N(10, 0), N(20, 0), N(30, 0)}};
        block.entities = Members(b, 0, 0);
        block.end = dwg::Record{"ENDBLK", {T(8, "0")}};
        database.blocks.push_back(std::move(block));
    }
    for (int i = 0; i < kInserts; ++i)
        database.entities.push_back(
            dwg::Record{"INSERT",
                        {T(8, "0"), T(2, BlockName(i % kBlocks)), N(10, (i % 100) * kSheet / 100),
                         N(20, (i / 100) * kSheet / 50), N(30, 0)}});
    for (int i = 0; i < kHatches; ++i)
        database.entities.push_back(Hatch((i % 20) * 50.0, (i / 20) * 100.0));
    return database;
}

// What the inserts and hatches stand for, as plain lines: each insert's
// members at its place, each hatch's boundary and pattern lines.
std::vector<dwg::Record> PlainLines(const dwg::Database& database) {
    std::vector<dwg::Record> lines;
    for (int i = 0; i < kInserts; ++i)
        for (dwg::Record& r : Members(i % kBlocks, (i % 100) * kSheet / 100, (i / 100) * kSheet / 50))
            lines.push_back(std::move(r));
    for (const dwg::Record& r : database.entities) {
        if (r.type != "HATCH")
            continue;
        const dwg::ExplodedHatch hatch = dwg::ExplodeHatch(r);
        for (const dwg::HatchLoop& loop : hatch.loops)
            for (const dwg::HatchEdge& edge : loop.edges)
                lines.push_back(Line(edge.from.x, edge.from.y, edge.to.x, edge.to.y));
        for (const dwg::HatchSegment& s : hatch.lines)
            lines.push_back(Line(s.from.x, s.from.y, s.to.x, s.to.y));
    }
    return lines;
}

void Free(EntListClass& list) {
    for (EntData* e : list.Order())
        delete e;
    list.Clear(0);
}

void InsertsAndHatches(benchmark::State& state) {
    const dwg::Database database = Drawing();
    const std::vector<dwg::Record> lines = PlainLines(database);
    auto walk = [&](int* instances, int* groups) {
        DbDumper walker;
        std::unique_ptr<EntListClass> made;
        const double seconds = bench::TimeOf([&] { made = walker.Dump(database, 0, false); });
        if (made == nullptr)
            return seconds;
        for (EntData* e : made->Order()) {
            const SymbolClass* symbol = symbol_Of(e);
            *instances += symbol != nullptr && symbol->IsInstance() ? 1 : 0;
            *groups += group_Of(e) != nullptr ? 1 : 0;
        }
        Free(*made);
        return seconds;
    };
    auto direct = [&](size_t* count) {
        EntListClass made;
        const double seconds = bench::TimeOf([&] {
            for (const dwg::Record& r : lines)
                if (const DxfConverter* converter = dbdump_FindConverter(r))
                    if (EntData* e = (*converter)(r, made))
                        made.Append(e);
        });
        *count = made.Order().size();
        Free(made);
        return seconds;
    };
    int instances = 0, groups = 0;
    size_t count = 0;
    walk(&instances, &groups);
    direct(&count);
    if (!bench::Agree(state, instances == kInserts && groups == kHatches && count == lines.size(),
                      std::to_string(instances) + " instances, " + std::to_string(groups) + " groups, " +
                          std::to_string(count) + " of " + std::to_string(lines.size()) + " lines"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            int i = 0, g = 0;
            return walk(&i, &g);
        },
        [&] { return direct(&count); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(InsertsAndHatches)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { gProgram = std::make_unique<bench::ProgramWindow>("dxf_annotation", 800, 600); },
        [] { gProgram->Close(); });
}
