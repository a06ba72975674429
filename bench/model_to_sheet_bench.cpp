// Model To Sheet through its dialog against the sheet built directly, in one
// run: a body of 334 cubes (2,004 faces) selected, the shipped title-block
// layout in the layouts folder. Ours is the dialog's OK path: the dialog
// built on the settings' defaults, started, OK pushed (the remembered
// choices read and written, the settings converted), then DrawingSheet_Build
// on the converted settings. The reference is DrawingSheet_Build called with
// a copy of the same converted settings. Each side's sheet is taken back
// after it, outside the time. "ratio" is ours over the reference (target: at
// most 1.1); "views" counts the views each sheet made.
#include <benchmark/benchmark.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pnt.hxx>

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/drafting/drawwiz_dialog.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int kCubes = 334;

std::unique_ptr<bench::ProgramWindow> gProgram;
UndoList gHistory;
// The entities the last sheet added (its template's, its views and their curves).
int gMade = 0;
SolidClass* gCubes = nullptr;

class QuietBoxes : public MessagePort {
  public:
    int MessageBox(int, const std::string&, const std::string&) override { return 1; }
};
QuietBoxes gBoxes;

SolidClass* AddCubes() {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < kCubes; ++i)
        builder.Add(compound,
                    BRepPrimAPI_MakeBox(gp_Pnt(3.0 * (i % 20), 3.0 * (i / 20), 0.0), 2, 2, 2).Shape());
    auto* solid = new SolidClass();
    solid->SetSubType(solidsub::plain);
    GEI_ReplaceBody(solid, KernelObject::OfBody(tvk::makeBody(compound)), true);
    solid->RefreshSubEntityIds(false);
    solid->Flags().shown = 1;
    solid->ComputeExtents(17);
    ModelList->Append(solid);
    return solid;
}

// The shipped layout in the program's layouts folder (the source tree's, or a copy of it).
void InstallLayout() {
    const std::filesystem::path layouts =
        std::filesystem::path(FILE_GetFolderPathEx(1, "probe")).parent_path();
    std::filesystem::create_directories(layouts);
    if (!std::filesystem::exists(layouts / DRAWINGSHEET_TEMPLATE_NAME))
        std::filesystem::copy_file(
            std::string(TORVEX_SOURCE_DATA_DIR) + "/Layouts/" + DRAWINGSHEET_TEMPLATE_NAME,
            layouts / DRAWINGSHEET_TEMPLATE_NAME);
}

// The settings as the dialog's OK leaves them; false when it did not end with OK.
bool ThroughDialog(DrawingSheetSettings* settings) {
    *settings = DrawingSheet_Defaults();
    kelDrawWizDlgC dialog(settings, 0, DLG_MODAL);
    ShowWindow(dialog.GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&dialog, dialog.GetId(), &start);
    kelEventPushBtn pushed(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&dialog, KEL_ID_OK, &pushed);
    const bool ok = dialog.GetResult() == 1;
    dialog.EndDialog(0);
    return ok;
}

// One sheet as the command brackets it; the views made (-1 when it failed).
// The sheet is taken back afterwards, outside the seconds in `seconds`.
template <typename Make>
int OneSheet(Make make, double* seconds) {
    EntData* tail = ModelList->TailEntity();
    // The body picked again as the user leaves it before the command.
    gSelect->DeselectAll(false);
    gSelect->Select(gCubes, false, 1, false);
    gHistory.InitList("Model To Sheet", 1);
    undo_SaveLayerState();
    int count = 0;
    bool built = false;
    *seconds = bench::TimeOf([&] { built = make(tail, &count); });
    gMade = 0;
    for (EntListElement* e = EntListClass::GetTail(ModelList); e != nullptr && e->GetEntity() != tail;
         e = e->Prev())
        ++gMade;
    gHistory.AbortOpen();
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
    return built ? count : -1;
}

void BM_ModelToSheetThroughDialog(benchmark::State& state) {
    DrawingSheetSettings converted;
    if (!bench::Agree(state, ThroughDialog(&converted) && !converted.templatePath.empty(),
                      "the dialog's OK did not give a layout"))
        return;
    auto ours = [](EntData* tail, int* count) {
        DrawingSheetSettings settings;
        return ThroughDialog(&settings) && DrawingSheet_Build(tail, &settings, count);
    };
    auto reference = [&converted](EntData* tail, int* count) {
        DrawingSheetSettings settings = converted;
        return DrawingSheet_Build(tail, &settings, count);
    };
    double seconds = 0;
    const int oursViews = OneSheet(ours, &seconds);
    const int oursMade = gMade;
    const int referenceViews = OneSheet(reference, &seconds);
    if (!bench::Agree(state, oursViews > 1 && oursViews == referenceViews && oursMade == gMade,
                      "views made " + std::to_string(oursViews) + " and " + std::to_string(referenceViews) +
                          ", entities " + std::to_string(oursMade) + " and " + std::to_string(gMade)))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            double s = 0;
            OneSheet(ours, &s);
            return s;
        },
        [&] {
            double s = 0;
            OneSheet(reference, &s);
            return s;
        });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["views"] = oursViews - 1;
    state.counters["entities"] = oursMade;
    state.counters["faces"] = 6 * kCubes;
}
BENCHMARK(BM_ModelToSheetThroughDialog)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("model_to_sheet_bench", 640, 480, [] {
                win_RegisterDialogClasses();
                ShellServices& s = shell_Services();
                selection_Port().Create();
                s.ColourTableCreate();
                s.PenStylesCreate();
            });
            shell_Services().DashPatternsInit();
            ACIS_ModellerStart();
            message_SetPort(&gBoxes);
            undo_SetCurrent(&gHistory);
            InstallLayout();
            gCubes = AddCubes();
        },
        [] {
            gSelect->DeselectAll(false);
            undo_SetCurrent(nullptr);
            gHistory.Clear();
            ModelList->Clear(1);
            message_SetPort(nullptr);
            gProgram->Close();
            gProgram.reset();
        });
}
