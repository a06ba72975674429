// The IGES import of a file of 2,000 trimmed faces in 300 closed sets (200
// blocks and 100 L-shaped prisms, each set on a level of its own), in one loop
// with a reference on the same file:
//
//   Import   IGES_Import with AutoHeal off (the faces as sheets in the model)
//            against OpenCASCADE's raw colour-layer reader reading and
//            transferring the file. Target: ratio at most 1.3.
//   Heal     IGES_Import with AutoHeal on (each level's faces healed into one
//            solid) against the raw read followed by BRepBuilderAPI_Sewing and
//            ShapeFix_Shape of each set's faces. Target: ratio at most 1.5.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <Interface_Static.hxx>
#include <ShapeFix_Shape.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/main/program_services.h"

namespace {

constexpr int kBlocks = 200;  // 6 faces each
constexpr int kPrisms = 100;  // 8 faces each
constexpr int kSets = kBlocks + kPrisms;
constexpr int kFaces = 6 * kBlocks + 8 * kPrisms;

// An L-shaped prism of eight faces: a block with a quarter cut away. Its
// faces are all of their own (a swept prism's caps would share one).
TopoDS_Shape Prism(double x, double y) {
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(x, y, 0), 2, 2, 1.5).Shape(),
                           BRepPrimAPI_MakeBox(gp_Pnt(x + 1, y + 1, -1), 2, 2, 4).Shape())
        .Shape();
}

// Set k's faces, one after another in the file, on level k + 1.
const std::string& Fixture() {
    static const std::string path = [] {
        const std::string file = bench::TempPath("iges_exchange_bench", ".igs");
        IGESControl_Controller::Init();
        Interface_Static::SetCVal("write.iges.unit", "INCH");
        Interface_Static::SetIVal("write.iges.brep.mode", 0);
        Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
        Handle(TDocStd_Document) doc;
        app->NewDocument("MDTV-XCAF", doc);
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
        const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
        for (int k = 0; k < kSets; ++k) {
            const double x = 4.0 * (k % 20), y = 4.0 * (k / 20);
            const TopoDS_Shape solid =
                k < kBlocks ? BRepPrimAPI_MakeBox(gp_Pnt(x, y, 0), 1, 2, 3).Shape() : Prism(x, y);
            const TCollection_ExtendedString level(k + 1);
            for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next())
                layers->SetLayer(shapes->AddShape(e.Current(), Standard_False), level);
        }
        IGESCAFControl_Writer writer;
        writer.SetLayerMode(Standard_True);
        if (!writer.Transfer(doc) || !writer.Write(file.c_str()))
            std::remove(file.c_str());
        app->Close(doc);
        return file;
    }();
    return path;
}

// The raw read: the free shapes of the file, in file order.
std::vector<TopoDS_Shape> RawRead(const std::string& path) {
    std::vector<TopoDS_Shape> faces;
    Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) doc;
    app->NewDocument("MDTV-XCAF", doc);
    IGESCAFControl_Reader reader;
    reader.SetColorMode(Standard_True);
    reader.SetLayerMode(Standard_True);
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(doc)) {
        TDF_LabelSequence roots;
        XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
        for (const TDF_Label& root : roots)
            faces.push_back(XCAFDoc_ShapeTool::GetShape(root));
    }
    app->Close(doc);
    return faces;
}

// Each set's faces sewn and fixed into one shape.
int RawHeal(const std::vector<TopoDS_Shape>& faces) {
    int healed = 0;
    size_t next = 0;
    for (int k = 0; k < kSets && next < faces.size(); ++k) {
        BRepBuilderAPI_Sewing sewing(0.1);
        for (int n = k < kBlocks ? 6 : 8; n > 0 && next < faces.size(); --n)
            sewing.Add(faces[next++]);
        sewing.Perform();
        ShapeFix_Shape fix(sewing.SewedShape());
        fix.SetPrecision(0.1);
        fix.Perform();
        healed += fix.Shape().IsNull() ? 0 : 1;
    }
    return healed;
}

// Imports the file with AutoHeal as given; the entities it made, which are
// then removed from the model (outside the time).
int32_t Import(const std::string& path, int16_t heal, double* seconds) {
    kelIGSFilterC filter(nullptr, 0, nullptr);
    filter.AutoHeal = heal;
    const FileSpec spec(path.c_str());
    const int32_t before = ModelList->Count();
    *seconds = bench::TimeOf([&] { benchmark::DoNotOptimize(IGES_Import(spec, &filter)); });
    const int32_t made = ModelList->Count() - before;
    ModelList->Clear(1);
    return made;
}

// The results box stays shut: the figures are the import's.
struct NoResults : IgesResultsPort {
    void Show(const IgesResults&) override {}
};

template <typename Body>
void WithProgram(Body body) {
    AppSettingsScope app;
    program_InstallServices();
    NoResults quiet;
    iges_SetResultsPort(&quiet);
    DocServices services = DOC_Services();
    services.messageBox = [](const std::string&, const std::string&) {};
    DOC_SetServices(services);
    {
        auto document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        body();
        DOC_BindDocument(nullptr);
    }
    iges_SetResultsPort(nullptr);
    program_RemoveServices();
}

void ImportVsRawTransfer(benchmark::State& state) {
    const std::string& path = Fixture();
    WithProgram([&] {
        double seconds = 0;
        const int32_t sheets = Import(path, 0, &seconds);
        const size_t raw = RawRead(path).size();
        if (!bench::Agree(state, sheets == kFaces && raw == static_cast<size_t>(kFaces),
                          std::to_string(sheets) + " sheets and " + std::to_string(raw) + " raw faces"))
            return;
        const bench::Totals totals = bench::Interleaved(
            state,
            [&] {
                double s = 0;
                Import(path, 0, &s);
                return s;
            },
            [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(RawRead(path)); }); });
        bench::ReportRatio(state, totals.ours, totals.reference);
    });
}

void HealVsRawSewing(benchmark::State& state) {
    const std::string& path = Fixture();
    WithProgram([&] {
        double seconds = 0;
        const int32_t solids = Import(path, 1, &seconds);
        const int raw = RawHeal(RawRead(path));
        if (!bench::Agree(state, solids == kSets && raw == kSets,
                          std::to_string(solids) + " solids and " + std::to_string(raw) + " raw shapes"))
            return;
        const bench::Totals totals = bench::Interleaved(
            state,
            [&] {
                double s = 0;
                Import(path, 1, &s);
                return s;
            },
            [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(RawHeal(RawRead(path))); }); });
        bench::ReportRatio(state, totals.ours, totals.reference);
    });
}

}  // namespace

BENCHMARK(ImportVsRawTransfer)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(HealVsRawSewing)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_MAIN();
