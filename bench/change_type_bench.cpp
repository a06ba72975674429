// Change Type over many entities, each against the plain work it stands on,
// timed in the same run:
//   CirclesToLines   1,000 circles turned into segments as one undo command,
//                    against making the same segments from the circles'
//                    display points alone; the counter "ratio" should stay
//                    below 2.
//   ExplodeSymbols   100 instances of a 50-member symbol broken into their
//                    members, against cloning the members by the instances'
//                    matrices; "ratio" below 2 (the members are gathered
//                    once per instance, not looked up one walk each).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/undo/undolist.h"

namespace {

// The program state the commands read, for one measured run.
struct Scene {
    Scene() {
        saved = globals;
        globals = &state;
        ModelList = &model;
        CurrentLayerTable = &layers;
        undo_SetCurrent(&history);
    }
    ~Scene() {
        undo_SetCurrent(nullptr);
        history.Clear();
        model.Clear(1);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        globals = saved;
    }
    AppSettings state;
    AppSettings* saved = nullptr;
    EntListClass model{EntListOwnership::Owning};
    LayerClass layers{1, 0};
    UndoList history;
};

std::vector<EntData*> Circles(EntListClass& model, int count) {
    std::vector<EntData*> out;
    for (int i = 0; i < count; ++i) {
        auto* c = new CircleClass(Pt3D(i * 3.0, 0, 0), 1.0);
        c->Update();
        model.Append(c);
        out.push_back(c);
    }
    return out;
}

void CirclesToLines(benchmark::State& state) {
    double convert = 0, plain = 0;
    for (auto _ : state) {
        Scene scene;
        const std::vector<EntData*> circles = Circles(scene.model, 1000);
        const auto t0 = std::chrono::steady_clock::now();
        ChangeType_RunCommand(ChangeTypeCommand::ToLines, 1, circles, 1);
        const auto t1 = std::chrono::steady_clock::now();
        EntListClass made(EntListOwnership::Owning);
        for (EntData* c : circles)
            for (int32_t i = 0; i + 1 < c->NumDPoints(); ++i) {
                const Pt3D a(c->DPoints()[i].x, c->DPoints()[i].y, c->DPoints()[i].z);
                const Pt3D b(c->DPoints()[i + 1].x, c->DPoints()[i + 1].y, c->DPoints()[i + 1].z);
                auto* line = new LineClass(&a, &b);
                line->Update();
                made.Append(line);
            }
        const auto t2 = std::chrono::steady_clock::now();
        convert += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        made.Clear(1);
    }
    state.counters["ratio"] = plain > 0 ? convert / plain : 0;
}
BENCHMARK(CirclesToLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void ExplodeSymbols(benchmark::State& state) {
    double convert = 0, plain = 0;
    for (auto _ : state) {
        Scene scene;
        SymbolClass* definition = nullptr;
        symbol_NewDefinition(&definition, Pt3D(0, 0, 0), "bench");
        std::vector<EntData*> members;
        for (int i = 0; i < 50; ++i) {
            const Pt3D a(i, 0, 0), b(i, 1, 0);
            auto* line = new LineClass(&a, &b);
            line->Update();
            scene.model.Append(line);
            link_Add(line, definition, LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
            members.push_back(line);
        }
        std::vector<EntData*> instances;
        for (int i = 0; i < 100; ++i) {
            const Pt3D at(0, i * 5.0, 0);
            SymbolClass* s = symbol_NewInstance(definition, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
            scene.model.Append(s);
            s->Update();
            instances.push_back(s);
        }
        const auto t0 = std::chrono::steady_clock::now();
        ChangeType_RunCommand(ChangeTypeCommand::ExplodeSymbols, 0, instances, 1);
        const auto t1 = std::chrono::steady_clock::now();
        EntListClass made(EntListOwnership::Owning);
        for (EntData* s : instances)
            for (EntData* m : members)
                made.Append(m->Clone(symbol_Of(s)->Data().instanceMatrix));
        const auto t2 = std::chrono::steady_clock::now();
        convert += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        made.Clear(1);
    }
    state.counters["ratio"] = plain > 0 ? convert / plain : 0;
}
BENCHMARK(ExplodeSymbols)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The symbols' texts measure through the font table, which needs the application.
int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv);
}
