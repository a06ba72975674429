// The DXF import of a drawing of 100,000 LINEs and ARCs on 200 layers:
//
//   WholeImport    DxfReader::Import of the file: read, walked and appended to
//                  the model. Target: under 2 s ("seconds").
//   WalkAndAppend  the walk of the database read once plus the append of what
//                  it made, against a plain loop making the same lines and arcs
//                  on the same layers and appending them. Target: ratio at
//                  most 1.5.
//   EmptyLayers    the empty-layer tracking of the full model against one
//                  plain walk over the model list. Target: ratio near 1 (one
//                  pass over the model).
//   ScaleAtOne     ScaleEntity at factor 1.0 over every entity against the
//                  same at 2.0: no transform at 1.0 ("ratio" far below 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "platform/dwg/dxf_database.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kLayers = 200;
constexpr double kPi = 3.14159265358979323846;

std::string LayerName(int i) {
    return "L" + std::to_string(i % kLayers);
}

// The drawing in inches (no unit factor), as ASCII DXF.
std::string Drawing() {
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n";
    dxf += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < kLayers; ++i)
        dxf += "0\nLAYER\n2\n" + LayerName(i) + "\n70\n0\n62\n" + std::to_string(1 + i % 250) + "\n";
    dxf += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kEntities; ++i) {
        const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000);
        if (i % 2 == 0)
            dxf += "0\nLINE\n8\n" + LayerName(i) + "\n10\n" + x + "\n20\n" + y + "\n30\n0\n11\n" + x +
                   ".5\n21\n" + y + ".5\n31\n0\n";
        else
            dxf += "0\nARC\n8\n" + LayerName(i) + "\n10\n" + x + "\n20\n" + y +
                   "\n30\n0\n40\n0.25\n50\n0\n51\n90\n";
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    return dxf;
}

// A bound document with the drawing written to a temporary file, the
// default converters and a pattern table of the run's own.
struct Run {
    Run() {
        std::ofstream(dir.file("grid.dxf"), std::ios::binary) << Drawing();
        spec.SetPath(dir.file("grid.dxf"));
        DOC_BindDocument(&document);
        if (!pattern_HasTable()) {
            pattern_InitTableFrom(dir.file("none.lin"));
            ownPatterns = true;
        }
        dbdump_RegisterDefaultConverters();
    }
    ~Run() {
        document.model->Clear(1);
        dbdump_ClearConverters();
        if (ownPatterns)
            pattern_FreeTable();
        DOC_BindDocument(nullptr);
    }
    // Between rounds, not timed: the model emptied and the drawing's layers gone.
    void Empty() {
        document.model->Clear(1);
        for (int i = 0; i < kLayers; ++i)
            if (const int16_t id = entapi_FindLayer(LayerName(i).c_str()); id >= 0)
                document.layers->DeleteLayer(id, 0, 0);
    }
    int32_t ModelCount() const { return document.model->Count(); }

    torvex::test::TempDir dir;
    FileSpec spec;
    DocModel document;
    bool ownPatterns = false;
};

void WholeImport(benchmark::State& state) {
    Run run;
    double seconds = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        seconds += bench::TimeOf([&] { DxfReader().Import(run.spec, 1, true, true, true, false); });
        state.PauseTiming();
        if (run.ModelCount() != kEntities)
            state.SkipWithError("the import did not append every entity");
        run.Empty();
        state.ResumeTiming();
        ++rounds;
    }
    state.counters["seconds"] = rounds > 0 ? seconds / rounds : 0.0;
}

void WalkAndAppend(benchmark::State& state) {
    Run run;
    dwg::Database database;
    dwg::Diagnostics diagnostics;
    if (!dwg::ReadDxfFile(run.spec.FullPath(), database, diagnostics)) {
        state.SkipWithError(diagnostics.error.c_str());
        return;
    }
    auto ours = [&] {
        const double seconds = bench::TimeOf([&] {
            DbDumper walker;
            std::unique_ptr<EntListClass> made = walker.Dump(database, 0, false);
            const std::vector<EntData*> entities = made->Order();
            made->Clear(0);
            for (EntData* entity : entities)
                ModelList->Append(entity);
        });
        run.Empty();
        return seconds;
    };
    auto reference = [&] {
        const double seconds = bench::TimeOf([&] {
            int32_t status = 0;
            for (int i = 0; i < kLayers; ++i)
                entapi_CreateLayer(&status, LayerName(i).c_str(), 1, 0, 255);
            for (const dwg::Record& entity : database.entities) {
                const Pt3D p(static_cast<float>(entity.Real(10)), static_cast<float>(entity.Real(20)), 0);
                EntData* made = nullptr;
                if (entity.type == "LINE") {
                    const Pt3D q(static_cast<float>(entity.Real(11)), static_cast<float>(entity.Real(21)), 0);
                    entapi_CreateLine(&status, &p, &q, &made);
                } else {
                    entapi_CreateArcAngles(&status, &p, entity.Real(40), entity.Real(50) * kPi / 180.0,
                                           entity.Real(51) * kPi / 180.0, &made);
                }
                entapi_SetLayerByName(&status, made, entity.Layer().c_str(), 1);
                ModelList->Append(made);
            }
        });
        run.Empty();
        return seconds;
    };
    ours();
    const bool walked = run.ModelCount() == 0;
    if (!bench::Agree(state, walked, "the rounds did not start from an empty model"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void EmptyLayers(benchmark::State& state) {
    Run run;
    DxfReader().Import(run.spec, 1, true, true, true, false);
    auto ours = [&] {
        return bench::TimeOf([&] {
            std::vector<int16_t> empty;
            DxfReader::TrackEmptyLayers(true, empty);
            benchmark::DoNotOptimize(empty.data());
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            int64_t layers = 0;
            for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
                layers += e->GetEntity()->Flags().layer;
            benchmark::DoNotOptimize(layers);
        });
    };
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void ScaleAtOne(benchmark::State& state) {
    Run run;
    DxfReader().Import(run.spec, 1, true, true, true, false);
    const std::vector<EntData*> entities = run.document.model->Order();
    auto scaleAll = [&](double factor) {
        return bench::TimeOf([&] {
            for (EntData* entity : entities)
                DxfReader::ScaleEntity(entity, factor);
        });
    };
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return scaleAll(1.0); }, [&] { return scaleAll(2.0); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}

}  // namespace

BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WalkAndAppend)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(EmptyLayers)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ScaleAtOne)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_MAIN();
