// The selection mask window's share of the main loop and of its own refresh.
//
// What it shows:
//   IdleHiddenVsNoWindow  a main-loop pass (the window layer's pending events
//                         processed) with the idle entry of a hidden mask
//                         window over 1,000 layers (ours) against the same
//                         pass without it (the reference); "ratio" = ours /
//                         reference (the target: 1.05 or less: a mask already
//                         all on is not reset and its lists not refilled)
//   UsedOnlyVsBareWalk    a ShowUsedOnly refresh of kinds, layers and colours
//                         over 100,000 entities (ours) against a bare walk over
//                         the model list reading the same type, layer and
//                         colour (the reference); the target: 3 or less
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"

namespace {

constexpr int kLayers = 1000;
constexpr int kEntities = 100000;

class ShownEntity : public EntData {
  public:
    ShownEntity(int32_t type, const Color8& color, int16_t layer) {
        SetType(type);
        Flags().shown = 1;
        Flags().layer = layer;
        Pen().SetColor(color);
    }
};

struct Scene {
    Scene() {
        window = std::make_unique<bench::DrawingWindow>(400, 300);
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        colors = std::make_unique<ColorTable>();
        gColorTable = colors.get();
        layers = std::make_unique<LayerClass>(1, 0);
        CurrentLayerTable = layers.get();
        for (int i = 0; i < kLayers; ++i)
            ids.push_back(layers->AddLayer(("Layer " + std::to_string(i)).c_str(), 0, 0));
        ModelList = &model;
        const int32_t types[] = {ENT_LINE, ENT_CIRCLE, ENT_POINT, ENT_SOLID};
        for (int i = 0; i < kEntities; ++i)
            model.Append(new ShownEntity(types[i % 4], Color8(static_cast<uint8_t>(i % 7 * 30), 0, 0),
                                         ids[static_cast<size_t>(i % kLayers)]));
        selection_Create();
    }
    ~Scene() {
        SelectMask_Toggle(nullptr);
        selection_Delete();
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
        layers.reset();
        gColorTable = nullptr;
    }
    std::unique_ptr<bench::DrawingWindow> window;
    std::unique_ptr<ColorTable> colors;
    std::unique_ptr<LayerClass> layers;
    std::vector<int16_t> ids;
    EntListClass model;
};

std::unique_ptr<Scene> gScene;

Scene& TheScene() {
    if (gScene == nullptr)
        gScene = std::make_unique<Scene>();
    return *gScene;
}

void BM_IdleHiddenVsNoWindow(benchmark::State& state) {
    TheScene();
    // The window made, shown and hidden again, as after a close.
    SelectMask_Toggle(gSelect);
    SelectMask_Toggle(gSelect);
    // Whatever the show and the close left pending goes before the timing.
    for (int i = 0; i < 1000; ++i) {
        SelectMask_Idle(0);
        QCoreApplication::processEvents();
    }
    const auto pass = [] {
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
    };
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < 100; ++i) {
                    SelectMask_Idle(0);
                    QCoreApplication::processEvents();
                }
            });
        },
        [&] { return bench::TimeOf(pass); });
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(BM_IdleHiddenVsNoWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UsedOnlyVsBareWalk(benchmark::State& state) {
    TheScene();
    kelSelectMaskDlgC* window = SelectMask_Window();
    if (window == nullptr) {
        SelectMask_Toggle(gSelect);
        window = SelectMask_Window();
    }
    if (!window->IsOpen())
        SelectMask_Toggle(gSelect);
    // The user ticks ShowUsedOnly.
    static_cast<kelCheckBtnControl*>(window->FindControl(SELMASK_USED_ONLY))->SetCheck(1);
    kelEvent ticked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    window->HandleEvent(SELMASK_USED_ONLY, &ticked);
    if (!SelectMask_ShowUsedOnly()) {
        state.SkipWithError("ShowUsedOnly did not take");
        return;
    }
    // Only the four kinds the model uses are listed: the refresh walked it.
    window->Refresh(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT | SELMASK_COLORS_BIT | SELMASK_FORCE_BIT);
    int32_t kinds = 0;
    static_cast<kelListControl*>(window->FindControl(SELMASK_KINDS))->GetCount(&kinds);
    if (kinds != 4) {
        state.SkipWithError(("the refresh listed " + std::to_string(kinds) + " kinds, not 4").c_str());
        return;
    }
    int64_t sink = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf(
                [&] { window->Refresh(SELMASK_KINDS_BIT | SELMASK_LAYERS_BIT | SELMASK_COLORS_BIT); });
        },
        [&] {
            return bench::TimeOf([&] {
                for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
                    EntData* entity = e->GetEntity();
                    if (!entity->IsVisible())
                        continue;
                    Color8 color;
                    entity->GetColor(&color);
                    sink += entity->Type() + entity->GetLayer() + color.red;
                }
            });
        });
    benchmark::DoNotOptimize(sink);
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(BM_UsedOnlyVsBareWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gScene.reset(); });
}
