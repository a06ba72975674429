// The DXF export against a plain writer: 100,000 lines and arcs on 200 layers
// filled into a drawing and written as AC1015 (target: under 1 s, and within
// 1.5 times a plain loop that writes the same groups with the same
// formatting, in the same run). The plain loop's time is reported as
// "plain_seconds" and the ratio as "ratio".
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "bench/dxf_plain_loop.h"
#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "platform/dwg/dxf_codes.h"
#include "platform/dwg/dxf_writer.h"

namespace {

// Each layer gets 500 entities. As the kind goes by i % 2 and the layer by i % 200, even-numbered
// layers hold only lines and odd-numbered ones only arcs.
constexpr int kEntities = 100000;
constexpr int kLayers = 200;

struct Model {
    Model() {
        // The document is bound before layers and entities are made, and the destructor unbinds it
        // while it still exists, since members are destroyed after the destructor's body.
        DOC_BindDocument(&document);
        std::vector<int16_t> layers;
        for (int i = 0; i < kLayers; ++i)
            layers.push_back(document.layers->AddLayer(("L" + std::to_string(i)).c_str(), 0, 0));
        for (int i = 0; i < kEntities; ++i) {
            EntData* entity = nullptr;
            // The y of 1/3 has no finite decimal form, so every entity gives the real formatter a
            // long number.
            const Pt3D a(i * 0.5, 1.0 / 3.0, 0), b(i * 0.5 + 1, 2, 0);
            if (i % 2 == 0) {
                entity = new LineClass(&a, &b);
            } else {
                int32_t status = 0;
                // PlainLoop writes this radius and these angles as literals; a change here must be
                // repeated there.
                entapi_CreateArcAngles(&status, &a, 1.25, 0.1, 2.0, &entity);
            }
            entity->Flags().layer = layers[i % kLayers];
            entity->Flags().shown = 1;
            document.model->Append(entity);
        }
    }
    ~Model() { DOC_BindDocument(nullptr); }
    AppSettingsScope state;
    DocModel document;
};

Model& TheModel() {
    // Built on the first call and shared by both benchmarks, which call this before they start
    // timing.
    static Model model;
    return model;
}

// Each call fills a new drawing, so nothing accumulates between rounds. The tables are filled
// before WriteDxf starts; the entities are produced inside its callback and go to the sink.
std::string Export() {
    dwg::Drawing drawing;
    DbFiller filler(drawing);
    filler.showProgress = false;
    filler.dwgVersion = 23;
    filler.exportTables(false);
    std::string bytes;
    dwg::WriteDxf(drawing, dwg::DxfVersion::AC1015, bytes,
                  [&](dwg::RecordSink& sink) { filler.exportEntities(2, sink); });
    return bytes;
}

// The same entity groups as the export writes them, by a loop that knows
// the two kinds: no records, no tables.
std::string PlainLoop(const std::vector<std::string>& layers) {
    std::string out;
    auto code = [&](int c) { bench::AppendGroupCode(out, c); };
    auto text = [&](int c, const std::string& t) {
        code(c);
        out += t;
        out += "\r\n";
    };
    auto real = [&](int c, double v) {
        code(c);
        // The export library's own real formatter, so both sides pay the same price per number.
        dwg::AppendReal(out, v);
        out += "\r\n";
    };
    auto integer = [&](int c, int64_t v) {
        code(c);
        char buffer[24];
        // to_chars writes no terminator; the returned ptr marks the end. The longest int64_t takes
        // 20 characters, so 24 are enough.
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        out += "\r\n";
    };
    uint64_t handle = 100;
    // Walks the global model list, so TheModel must have run first. Whatever is not a line is
    // written as an arc, which holds for the two kinds Model makes.
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        const bool line = entity->Flags().typeCode == ENT_LINE;
        text(0, line ? "LINE" : "ARC");
        char buffer[20];
        code(5);
        // Handles are hexadecimal: the first, 100, is written as 64.
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, handle++, 16).ptr);
        out += "\r\n";
        text(330, "1F");
        text(100, "AcDbEntity");
        // The remainder keeps the index inside the name list whatever the layer's number.
        text(8, layers[entity->Flags().layer % layers.size()]);
        integer(62, 7);
        integer(370, 25);
        const Pt3D a = entity->RefPts(0);
        if (line) {
            const Pt3D b = entity->RefPts(1);
            text(100, "AcDbLine");
            real(10, a.x), real(20, a.y), real(30, a.z);
            real(11, b.x), real(21, b.y), real(31, b.z);
        } else {
            text(100, "AcDbCircle");
            real(10, a.x), real(20, a.y), real(30, a.z);
            real(40, 1.25);
            text(100, "AcDbArc");
            // The model's angles in degrees: 0.1 radian is 5.7296 and 2.0 radians are 114.5916.
            real(50, 5.7295779513082321);
            real(51, 114.59155902616465);
        }
    }
    return out;
}

// Set by PlainWriter and read by DxfExport. It stays 0 when DxfExport is run alone through a
// filter.
double gPlainSeconds = 0;

void PlainWriter(benchmark::State& state) {
    TheModel();
    std::vector<std::string> layers;
    for (int i = 0; i < kLayers; ++i)
        layers.push_back("L" + std::to_string(i));
    gPlainSeconds = bench::MeanSeconds(state, [&] { benchmark::DoNotOptimize(PlainLoop(layers)); });
    state.counters["plain_seconds"] = gPlainSeconds;
}
BENCHMARK(PlainWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void DxfExport(benchmark::State& state) {
    TheModel();
    bench::TimeExport(
        state, [] { return Export().size(); }, gPlainSeconds);
}
// Registered after PlainWriter on purpose of order: benchmarks run in the order of registration,
// and this one needs the plain time already measured.
BENCHMARK(DxfExport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
