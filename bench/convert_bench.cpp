// The batch conversion of a folder of 200 STL files of 10,082 facets each to
// binary STL through the "Convert" dialog (each file imported into a drawing
// window of its own, exported by the filter, the window closed), against the
// STL reader and writer alone on the same files in the same run. Target:
// ratio at most 1.3 (the per-file window and filter overhead kept small).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/mesh_grid.h"
#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/filespecs.h"
#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "modeling/main/program_dialogs.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/checkbox.h"

namespace {

constexpr int kFiles = 200;
constexpr int kGridSide = 72;  // 2 * 71 * 71 = 10,082 facets

namespace fs = std::filesystem;

std::unique_ptr<bench::ProgramWindow> gProgram;

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

// The source folder of binary STL files of one grid, and the two output folders.
struct Folders {
    Folders() : root(bench::TempPath("convert_bench_files")) {
        fs::create_directories(source);
        fs::create_directories(converted);
        fs::create_directories(reference);
        bench::GridModel model;
        model.list.Append(bench::MeshGrid(kGridSide).Mesh());
        const std::string first = source + "part0.stl";
        STL_ExportBinary(SpecOf(first), STL_SCOPE_ALL);
        for (int i = 1; i < kFiles; ++i)
            fs::copy_file(first, source + "part" + std::to_string(i) + ".stl",
                          fs::copy_options::overwrite_existing);
    }
    ~Folders() { fs::remove_all(root); }
    std::string root;
    std::string source = root + "/source/";
    std::string converted = root + "/converted/";
    std::string reference = root + "/reference/";
};

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("convert_bench", 640, 480,
                                                      [] { win_RegisterDialogClasses(); });
}

// The dialog with STL chosen on both sides, binary output and the folder box set.
std::unique_ptr<kelConvertFilesDlgC> OpenDialog() {
    auto dialog = std::make_unique<kelConvertFilesDlgC>(0, DLG_NO_OWNER | DLG_VISIBLE);
    dialog->DoModal();
    for (int32_t list : {CONVERT_LIST_INPUT, CONVERT_LIST_OUTPUT}) {
        dynamic_cast<kelBaseListControl*>(dialog->FindControl(list))->SelectString("*.STL");
        dialog->ActivateList(list);
    }
    if (auto* stl = dynamic_cast<kelSTLFilterC*>(dialog->CurrentOutput()))
        stl->SetExportAscii(0);
    dynamic_cast<kelCheckBtnControl*>(dialog->FindControl(CONVERT_FOLDER))->SetCheck(1);
    return dialog;
}

void ConvertFolder(benchmark::State& state) {
    Folders folders;
    int question = 0;
    ConvertServices services;
    services.chooseFolder = [&](kelDialog*) {
        return question++ % 2 == 0 ? folders.source : folders.converted;
    };
    services.message = [](const std::string&, const std::string&) {};
    services.closeDrawing = program_CloseConvertedDrawing;
    const ConvertServices previous = convert_SetServices(services);
    std::unique_ptr<kelConvertFilesDlgC> dialog = OpenDialog();

    auto ours = [&] { return bench::TimeOf([&] { dialog->ConvertFiles(); }); };
    auto reference = [&] {
        bench::GridModel model;
        return bench::TimeOf([&] {
            for (int i = 0; i < kFiles; ++i) {
                const std::string name = "part" + std::to_string(i) + ".stl";
                STL_Import(SpecOf(folders.source + name), nullptr);
                STL_ExportBinary(SpecOf(folders.reference + name), STL_SCOPE_ALL);
                model.list.Clear(1);
            }
        });
    };
    ours();
    reference();
    const std::string sample = "part" + std::to_string(kFiles - 1) + ".stl";
    const bool agree = dialog->ConvertedCount() == kFiles &&
                       fs::file_size(folders.converted + sample) == fs::file_size(folders.reference + sample);
    if (bench::Agree(state, agree, "the files converted and their sizes")) {
        const bench::Totals totals = bench::Interleaved(state, ours, reference);
        bench::ReportRatio(state, totals.ours, totals.reference);
    }
    dialog.reset();
    convert_SetServices(previous);
}

}  // namespace

BENCHMARK(ConvertFolder)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
