// The DXF export of drafting kinds against a plain writer: 20,000 texts,
// 20,000 horizontal dimensions (each with its block and style) and 2,000
// instances of 20 symbols written as AC1015 (target: under 1.5 s, and within
// 2 times a plain loop that writes the same records' groups with the same
// formatting, in the same run). Built as dwg_fill_bench with the fill's
// counts: 50,000 lines, 10,000 texts, 2,000 dimensions and 500 instances of
// 50 symbols (target: within 2 times the plain loop). The plain loop's time is reported as
// "plain_seconds" and the ratio as "ratio".
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench/dxf_plain_loop.h"
#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "platform/dwg/dxf_codes.h"
#include "platform/dwg/dxf_writer.h"

namespace {

// The model's counts; the fill benchmark builds this file with its own.
#ifndef BENCH_LINES
#define BENCH_LINES 0
#define BENCH_TEXTS 20000
#define BENCH_DIMENSIONS 20000
#define BENCH_SYMBOLS 20
#define BENCH_INSTANCES 2000
#endif
constexpr int kLines = BENCH_LINES;
constexpr int kTexts = BENCH_TEXTS;
constexpr int kDimensions = BENCH_DIMENSIONS;
constexpr int kSymbols = BENCH_SYMBOLS;
constexpr int kInstances = BENCH_INSTANCES;

struct Model {
    Model() {
        DOC_BindDocument(&document);
        for (int i = 0; i < kLines; ++i) {
            const Pt3D a(i * 0.1, 0, 0), b(i * 0.1 + 1, 2, 0);
            auto* line = new LineClass(&a, &b);
            line->Flags().shown = 1;
            document.model->Append(line);
        }
        for (int i = 0; i < kTexts; ++i) {
            auto* text = new TextClass(Pt3D(i * 0.5, 1, 0), ("Note " + std::to_string(i)).c_str());
            text->Flags().shown = 1;
            document.model->Append(text);
        }
        for (int i = 0; i < kDimensions; ++i) {
            auto* d = new DimenClass(DefaultDimStyle, DIM_KIND_HORIZONTAL);
            d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            d->Style.PlaneNormal = Pt3D(0, 0, 1);
            const Pt3D pts[3] = {Pt3D(i, 0, 0), Pt3D(i + 2, 0, 0), Pt3D(i + 1, -1, 0)};
            d->AssignPts(pts, 3);
            d->Flags().shown = 1;
            document.model->Append(d);
            d->Update();
        }
        std::vector<SymbolClass*> definitions;
        for (int s = 0; s < kSymbols; ++s) {
            SymbolClass* definition = nullptr;
            symbol_NewDefinition(&definition, Pt3D(0, 0, 0), ("Part" + std::to_string(s)).c_str());
            definition->Flags().hiddenState = 1;
            for (int k = 0; k < 5; ++k) {
                const Pt3D a(k, 0, 0), b(k, 1 + s, 0);
                auto* member = new LineClass(&a, &b);
                member->Flags().hiddenState = 1;
                document.model->Append(member);
                int32_t status = 0;
                entapi_AddToSymbol(&status, definition, member);
            }
            definitions.push_back(definition);
        }
        for (int i = 0; i < kInstances; ++i) {
            const Pt3D at(i, 10, 0);
            SymbolClass* instance =
                symbol_NewInstance(definitions[i % kSymbols], 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, i % 360));
            instance->Flags().shown = 1;
            document.model->Append(instance);
            symbol_ComputeMatrix(*instance);
        }
    }
    ~Model() { DOC_BindDocument(nullptr); }
    AppSettingsScope state;
    DocModel document;
};

Model& TheModel() {
    static Model model;
    return model;
}

// The export as the driver runs it; `records` (when given) receives every
// entity record written, blocks' members first.
std::string Export(std::vector<dwg::Record>* records = nullptr) {
    dwg::Drawing drawing;
    DbFiller filler(drawing);
    filler.showProgress = false;
    filler.dwgVersion = 23;
    filler.exportTables(false);
    filler.exportBlocks(2);
    std::string bytes;
    dwg::WriteDxf(drawing, dwg::DxfVersion::AC1015, bytes, [&](dwg::RecordSink& sink) {
        if (records == nullptr)
            return filler.exportEntities(2, sink);
        for (const dwg::OutBlock& block : drawing.blocks)
            records->insert(records->end(), block.entities.begin(), block.entities.end());
        dwg::RecordList list(*records);
        filler.exportEntities(2, list);
    });
    return bytes;
}

// The same records' groups by a loop that only formats them, with the
// handle, owner and subclass groups every entity starts with: no tables, no
// handle plan, no converters.
std::string PlainLoop(const std::vector<dwg::Record>& records) {
    std::string out;
    auto code = [&](int c) { bench::AppendGroupCode(out, c); };
    uint64_t handle = 100;
    for (const dwg::Record& record : records) {
        code(0);
        out += record.type;
        out += "\r\n";
        // The groups every entity of an R2000 drawing starts with.
        char buffer[20];
        code(5);
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, handle++, 16).ptr);
        out += "\r\n";
        code(330);
        out += "1F\r\n";
        code(100);
        out += "AcDbEntity\r\n";
        for (const dwg::Group& g : record.groups) {
            code(g.code);
            switch (dwg::KindOf(g.code)) {
                case dwg::GroupKind::Real:
                    dwg::AppendReal(out, g.number);
                    break;
                case dwg::GroupKind::Text:
                case dwg::GroupKind::Binary:
                    out += g.text;
                    break;
                default: {
                    char buffer[24];
                    out.append(
                        buffer,
                        std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(g.number)).ptr);
                }
            }
            out += "\r\n";
        }
    }
    return out;
}

double gPlainSeconds = 0;

void PlainWriter(benchmark::State& state) {
    TheModel();
    std::vector<dwg::Record> records;
    Export(&records);
    gPlainSeconds = bench::MeanSeconds(state, [&] { benchmark::DoNotOptimize(PlainLoop(records)); });
    state.counters["plain_seconds"] = gPlainSeconds;
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(PlainWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void DxfExportKinds(benchmark::State& state) {
    TheModel();
    bench::TimeExport(
        state, [] { return Export().size(); }, gPlainSeconds);
}
BENCHMARK(DxfExportKinds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
