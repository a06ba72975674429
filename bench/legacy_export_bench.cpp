// The legacy export of 100,000 lines, arcs and texts, against writing the
// same records straight through the record stream, in the same run.
//
// What it shows:
//   LegacyExportOverStream  both timed in each iteration: the export of the
//                           model (the count taken from what was written, no
//                           second pass), and the stream writing prebuilt line,
//                           arc and text records with the same layouts. The
//                           counter "ratio" is the export's time over the
//                           stream's, which should stay below 2, and
//                           "export_s" the export's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/legacy/legacy_export.h"
#include "modeling/files/legacy/legacy_export_state.h"
#include "modeling/files/legacy/legacy_records.h"

namespace {

constexpr int kEach = 100000 / 3;

std::string TempPath(const char* what) {
    return "/tmp/legacy_export_bench_" + std::to_string(::getpid()) + what;
}

void Fill(EntListClass& model) {
    for (int i = 0; i < kEach; ++i) {
        const Pt3D a(i * 0.01, 1.0 + i % 17, 0.0);
        const Pt3D b(a.x + 2.5, a.y - 0.75, 0.0);
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        model.Append(line);
        EntData* arc = nullptr;
        int32_t status = 0;
        const Pt3D start(a.x + 1.0, a.y, 0.0);
        const Pt3D end(a.x, a.y + 1.0, 0.0);
        const Pt3D normal(0, 0, 1);
        entapi_CreateArc(&status, CIRCLE_ARC_CENTER_ENDS, &a, &start, &end, &normal, 0.0, &arc);
        if (arc != nullptr) {
            arc->Flags().shown = 1;
            model.Append(arc);
        }
        auto* text = new TextClass(a, "Part 1024");
        text->Flags().shown = 1;
        text->Update();
        model.Append(text);
    }
}

// The same records written straight through the stream: one line, one arc
// and one text record with its three style records per triple.
void WriteStraight(const std::string& path) {
    std::unique_ptr<LegacyStream> s;
    LegacyStream_Open(&s, path, LEGACY_MODE_WRITE);
    int32_t count = kEach * 3;
    LegacyStream_Fields(*s, "l", {count});
    for (int i = 0; i < kEach; ++i) {
        LegacyLineRec line;
        line.start = Pt3D(i * 0.01, 1.0 + i % 17, 0.0);
        line.end = Pt3D(line.start.x + 2.5, line.start.y - 0.75, 0.0);
        LegacyStream_BeginRecord(*s, LEGACY_CLASS_LINE);
        LegacyRec_LineFields(*s, line);
        LegacyStream_EndRecord(*s, true);
        LegacyArcRec arc;
        arc.center = line.start;
        arc.start = Pt3D(arc.center.x + 1.0, arc.center.y, 0.0);
        arc.end = Pt3D(arc.center.x, arc.center.y + 1.0, 0.0);
        arc.inPlane = Pt3D(0, 1, 0);
        arc.fifth = Pt3D(0, 0, 1);
        LegacyStream_BeginRecord(*s, LEGACY_CLASS_ARCCTR);
        LegacyRec_ArcFields(*s, arc);
        LegacyStream_EndRecord(*s, true);
        LegacyStream_BeginRecord(*s, LEGACY_CLASS_TEXT);
        LegacyHeaderRec header;
        LegacyRec_HeaderFields(*s, header);
        double m[16] = {1, 0, 0, arc.center.x, 0, 1, 0, arc.center.y + 0.25, 0, 0, 1, 0, 0, 0, 0, 1};
        double width = 2.0;
        double height = 0.25;
        int16_t flags = 0x100;
        int32_t zero = 0;
        int32_t one = 1;
        LegacyStream_Fields(*s, "16dxxs3dii", {m, width, height, flags, arc.center, zero, one});
        Legacy_WriteStyleRef(*s, 1, width);
        Legacy_WriteStyleRef(*s, 2, 0.0);
        std::string chars = "Part 1024";
        int32_t minus = -1;
        int32_t length = static_cast<int32_t>(chars.size());
        LegacyStream_Fields(*s, "iiii", {minus, minus, one, length});
        Legacy_WriteStyleRef(*s, 0, height, "Arial", 0, 0);
        LegacyStream_Fields(*s, "i", {zero});
        LegacyStream_Fields(*s, "C", {LegacyField(chars, length)});
        LegacyStream_EndRecord(*s, true);
    }
    LegacyStream_Close(s);
}

void LegacyExportOverStream(benchmark::State& state) {
    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    LayerClass layers{0, 0};
    EntListClass* keptModel = ModelList;
    LayerClass* keptLayers = CurrentLayerTable;
    ModelList = &model;
    CurrentLayerTable = &layers;
    Fill(model);
    FileSpec spec;
    spec.folder = "/tmp/";
    spec.name = TempPath(".trk").substr(5);
    double exported = 0.0, straight = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Legacy_Export(spec, LEGACY_EXPORT_ALL, 0));
        exported += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        WriteStraight(TempPath("-straight.trk"));
        straight += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = straight > 0.0 ? exported / straight : 0.0;
    state.counters["export_s"] = exported / n;
    std::remove(TempPath(".trk").c_str());
    std::remove(TempPath("-straight.trk").c_str());
    ModelList = keptModel;
    CurrentLayerTable = keptLayers;
}

BENCHMARK(LegacyExportOverStream)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
