// STEP files of 1,000 boxes and cylinders: the kernel's read (items with their
// colours, in inches) against OpenCASCADE's raw colour-layer read and transfer
// of the same file in the same run, and the kernel's write against the raw
// colour-layer writer of the same shapes (target: within 1.3x each).
#include <benchmark/benchmark.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/io/io_step.h"

namespace {

// Sets both how many solids the fixture holds and how many items the kernel's read must return, so
// the two stay in step.
constexpr int kSolids = 1000;

std::vector<TopoDS_Shape> Shapes() {
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < kSolids; ++i) {
        // A grid 40 wide with a pitch of 3: i = 41 lands at (3, 3, 0) and, being odd, is a
        // cylinder. Boxes start at this point while cylinders are centred on it, reaching 1 to
        // each side, so neighbours in a row stay 1 apart.
        const gp_Pnt at(3.0 * (i % 40), 3.0 * (i / 40), 0);
        if (i % 2 == 0)
            shapes.push_back(BRepPrimAPI_MakeBox(at, 1, 2, 3).Shape());
        else
            shapes.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(at, gp_Dir(0, 0, 1)), 1, 2).Shape());
    }
    return shapes;
}

// Builds a fresh document on every call, so its cost, as well as the transfer and the file output,
// counts in the raw write timing.
bool RawWrite(const std::vector<TopoDS_Shape>& shapes, const std::string& path) {
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    for (const TopoDS_Shape& s : shapes)
        tool->AddShape(s, false);
    STEPCAFControl_Writer writer;
    const bool done =
        writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    // The application is one shared instance that keeps its open documents, so without this close
    // every benchmark iteration would leave another one in memory.
    app->Close(doc);
    return done;
}

std::string Folder() {
    static const std::string folder = [] {
        // The process id in the name keeps runs going at the same time from overwriting each
        // other's files.
        const auto dir =
            std::filesystem::temp_directory_path() / ("step_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return folder;
}

const std::string& Fixture() {
    // The static initialiser runs once, on the first call. Both read benchmarks call this before
    // their loops, so they read the same file and writing it is never timed.
    static const std::string path = [] {
        STEPCAFControl_Controller::Init();
        const std::string file = Folder() + "/solids.stp";
        RawWrite(Shapes(), file);
        return file;
    }();
    return path;
}

void BM_RawRead(benchmark::State& state) {
    const std::string& path = Fixture();
    for (auto _ : state) {
        // Creating and closing the document are part of the time measured.
        Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
        Handle(TDocStd_Document) doc;
        app->NewDocument("MDTV-XCAF", doc);
        STEPCAFControl_Reader reader;
        reader.SetColorMode(true);
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc))
            state.SkipWithError("raw read failed");
        app->Close(doc);
    }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void BM_KernelRead(benchmark::State& state) {
    const std::string& path = Fixture();
    for (auto _ : state) {
        tvk::StepReadResult result;
        // The fixture's solids are separate top-level shapes, hence one item expected for each.
        if (!tvk::readStep(path, {}, result).ok() || result.items.size() != kSolids)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(result.items.data());
    }
}
BENCHMARK(BM_KernelRead)->Unit(benchmark::kMillisecond);

void BM_RawWrite(benchmark::State& state) {
    // Made before the loop, so modelling the solids is not timed.
    const std::vector<TopoDS_Shape> shapes = Shapes();
    const std::string path = Folder() + "/raw.stp";
    for (auto _ : state)
        if (!RawWrite(shapes, path))
            state.SkipWithError("raw write failed");
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

void BM_KernelWrite(benchmark::State& state) {
    std::vector<tvk::BodyPtr> bodies;
    for (const TopoDS_Shape& s : Shapes())
        bodies.push_back(tvk::makeBody(s));
    // These pointers only borrow from `bodies`, which must stay alive and unchanged until the loop
    // ends.
    std::vector<const tvk::Body*> pointers;
    for (const tvk::BodyPtr& b : bodies)
        pointers.push_back(b.get());
    const std::string path = Folder() + "/kernel.stp";
    for (auto _ : state)
        if (!tvk::writeStep(path, pointers, tvk::StepHeader{}).ok())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_KernelWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
