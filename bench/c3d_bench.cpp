// Catalogue part files: a script of one block and 99 cylinders, each cylinder
// moved into place and subtracted from the block in turn, read into one solid
// (cadis_BeginPart, cadis_ReadC3D, cadis_EndPart), against the same shapes made
// and cut with the plain OpenCASCADE calls (BRepPrimAPI_MakeBox,
// BRepPrimAPI_MakeCylinder, BRepAlgoAPI_Cut) in the same run.
//
//   ScriptVsBRepAlgo  target: "ratio" (ours over the reference) 1.2 or less.
//
// Before timing both sides must leave the same volume (relative 1e-9), else
// the benchmark is skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <fstream>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"

namespace {

constexpr int kHoles = 99;
constexpr double kSide = 1000.0, kThick = 10.0, kRadius = 10.0, kPitch = 90.0;

double HoleX(int i) {
    return -405.0 + kPitch * (i % 10);
}
double HoleY(int i) {
    return -405.0 + kPitch * (i / 10);
}

std::string Script() {
    BlockClass probe(Pt3D(0, 0, 0), kSide, kSide, kThick);
    SolidSizes3 sizes;
    Pt3D c;
    Solid_GetBlockParams(probe, &sizes, &c);
    std::string text =
        "box,1," + std::to_string(kSide) + "," + std::to_string(kSide) + "," + std::to_string(kThick) + "\n";
    for (int i = 0; i < kHoles; ++i) {
        const std::string n = std::to_string(i + 2);
        text += "cylinder," + n + "," + std::to_string(kRadius) + ",40\n";
        text += "move," + n + ",0,0,0," + std::to_string(c.x + HoleX(i)) + "," +
                std::to_string(c.y + HoleY(i)) + "," + std::to_string(c.z - 20.0) + "\n";
        text += "subtract,1," + n + "\n";
    }
    return text;
}

// Ours: the script read into one solid; its volume, -1 when it failed.
double Ours(const std::string& path) {
    cadis_BeginPart();
    cadis_ReadC3D(path.c_str());
    EntData* made = nullptr;
    if (cadis_EndPart("part", &made, false) == -1 || made == nullptr)
        return -1.0;
    double volume = -1.0;
    GEI_BodyVolume(static_cast<SolidClass*>(made)->data.Body, &volume);
    ModelList->RemoveEntity(made);
    delete made;
    return volume;
}

double Reference() {
    TopoDS_Shape shape = BRepPrimAPI_MakeBox(gp_Pnt(-kSide / 2, -kSide / 2, 0), kSide, kSide, kThick).Shape();
    for (int i = 0; i < kHoles; ++i) {
        const TopoDS_Shape hole =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(HoleX(i), HoleY(i), -20.0), gp::DZ()), kRadius, 40.0)
                .Shape();
        shape = BRepAlgoAPI_Cut(shape, hole).Shape();
    }
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

void ScriptVsBRepAlgo(benchmark::State& state) {
    AppSettingsScope app;
    program_InstallServices();
    {
        auto document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        const std::string path = bench::TempPath("c3d_bench.c3d");
        std::ofstream(path) << Script();
        const double ours = Ours(path), reference = Reference();
        if (bench::Agree(state, std::fabs(ours - reference) <= 1e-9 * reference,
                         std::to_string(ours) + " against " + std::to_string(reference))) {
            const bench::Totals totals = bench::Interleaved(
                state, [&] { return bench::TimeOf([&] { Ours(path); }); },
                [&] { return bench::TimeOf([&] { Reference(); }); });
            bench::ReportRatio(state, totals.ours, totals.reference);
        }
        DOC_BindDocument(nullptr);
    }
    program_RemoveServices();
}

}  // namespace

BENCHMARK(ScriptVsBRepAlgo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
