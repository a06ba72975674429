// What the validation log costs (Qt offscreen):
//
//   ValidateVsCheck  the log's run over 100 selected blocks and one body of
//                    10,002 faces (1,667 blocks in one compound): every body
//                    checked, its report read back and its topology counted,
//                    the lines added to the window's list; against
//                    BRepCheck_Analyzer and TopExp::MapShapes of the faces,
//                    edges and vertices of the same shapes. Target: ratio at
//                    most 1.5, so the log adds little to the kernel's check.
// Before timing, both sides must find every body sound.
#include <benchmark/benchmark.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <QApplication>
#include <QCoreApplication>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <memory>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/dlglog.h"
#include "modeling/selection/selection.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

constexpr int kBlocks = 100;
constexpr int kCompoundBlocks = 1667;

std::unique_ptr<bench::ProgramWindow> gProgram;

tvk::BodyPtr Block(double x, double y) {
    tvk::Frame frame;
    frame.origin = {x, y, 0};
    return tvk::makeBlock(frame, 1, 1, 1).body;
}

struct Scene {
    std::vector<std::unique_ptr<bench::BenchSolid>> solids;
    std::vector<tvk::BodyPtr> bodies;
    Scene() {
        for (int i = 0; i < kBlocks; ++i)
            bodies.push_back(Block(2.0 * (i % 10), 2.0 * (i / 10)));
        BRep_Builder builder;
        TopoDS_Compound many;
        builder.MakeCompound(many);
        for (int i = 0; i < kCompoundBlocks; ++i)
            builder.Add(many, tvk::shapeOf(*Block(2.0 * (i % 41), 30.0 + 2.0 * (i / 41))));
        bodies.push_back(tvk::makeBody(many));
        if (gSelect == nullptr) {
            selection_Create();
            ownSelection = true;
        }
        gSelect->DeselectAll(false);
        for (const tvk::BodyPtr& body : bodies) {
            auto solid = std::make_unique<bench::BenchSolid>();
            solid->object = KernelObject::OfBody(body);
            solid->Flags().shown = 1;
            ModelList->Append(solid.get());
            gSelect->Select(solid.get(), false, 1, false);
            solids.push_back(std::move(solid));
        }
    }
    ~Scene() {
        gSelect->DeselectAll(false);
        for (auto& solid : solids)
            ModelList->RemoveEntity(solid.get());
        if (ownSelection)
            selection_Delete();
    }
    bool ownSelection = false;
};

// The log made, run over the selection and closed; the failing groups into *failed.
double Ours(int* failed) {
    return bench::TimeOf([&] {
        auto log = std::make_unique<kelValidateObjLogDlgC>(DLG_MODAL);
        log->ValidateSelection();
        *failed = 0;
        for (int32_t i = 0; i < log->MsgCount(); ++i)
            if (log->GetMsg(i)->status == 0 && log->GetMsg(i)->text.rfind("     ", 0) == 0)
                ++*failed;
        log->EndDialog(1);
        log.reset();
        QCoreApplication::sendPostedEvents();
        qwin_FlushDeletes();
    });
}

double Reference(const Scene& scene, int* failed) {
    return bench::TimeOf([&] {
        *failed = 0;
        for (const tvk::BodyPtr& body : scene.bodies) {
            const TopoDS_Shape& shape = tvk::shapeOf(*body);
            BRepCheck_Analyzer check(shape);
            if (!check.IsValid())
                ++*failed;
            for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
                TopTools_IndexedMapOfShape map;
                TopExp::MapShapes(shape, kind, map);
                benchmark::DoNotOptimize(map.Extent());
            }
        }
    });
}

void BM_ValidateVsCheck(benchmark::State& state) {
    Scene scene;
    int ours = -1, reference = -2;
    Ours(&ours);
    Reference(scene, &reference);
    if (!bench::Agree(state, ours == 0 && reference == 0,
                      "failing bodies " + std::to_string(ours) + " against " + std::to_string(reference)))
        return;
    int ignored = 0;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Ours(&ignored); }, [&] { return Reference(scene, &ignored); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_ValidateVsCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("validate_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
