// The Feature Control dialog's cost of opening: the dialog opened (built,
// placed, shown, started) and closed 200 times on the fullest frame a record
// holds (two rows, each with a characteristic, tolerance, modifiers, unit
// basis, projected zone and three datum references: six datum cells, and a
// size callout), against the same dialog with its pages bound to no record,
// so that they build their controls and fill none of them. Target: "ratio"
// at most 2, so that filling and laying out the rows costs no more than
// building the controls once more.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/dialogs/drafting/gdt_dialog.h"
#include "modeling/dialogs/drafting/gdt_feature_page.h"
#include "modeling/dialogs/drafting/gdt_size_page.h"
#include "modeling/ports/message_port.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int kOpenings = 200;

std::unique_ptr<bench::ProgramWindow> gProgram;

// The missing-font warning is answered at once (it shows once a run).
class QuietBoxes : public MessagePort {
  public:
    int MessageBox(int, const std::string&, const std::string&) override { return 1; }
};
QuietBoxes gBoxes;

GdtFrameRecord FullFrame() {
    GdtFrameRecord r;
    r.TolType = 2;
    r.FeatureCount = 4;
    r.Feature = 3;
    r.SizeValue = 12.5;
    r.UpperTol = 0.1;
    r.LowerTol = 0.05;
    r.MinMaxAvg = 1;
    r.FrameKind = 2;
    const char* letters[2][3] = {{"A", "B", "C"}, {"D", "E", "F"}};
    for (size_t i = 0; i < 2; ++i) {
        GdtFrameRow& row = r.Rows[i];
        row.GeomCharac = static_cast<int16_t>(3 + i);
        row.TolShape = 1;
        row.Tolerance = 0.02 * static_cast<double>(i + 1);
        row.UnitBasis.BasisKind = 2;
        row.UnitBasis.BasisLength = 10;
        row.UnitBasis.BasisWidth = 5;
        row.TolModMatCond = 1;
        row.TolModOther = 2;
        row.ProjTolZone = 1;
        row.ProjHeight = 8;
        for (size_t k = 0; k < 3; ++k) {
            GdtDatumRef& d = row.Datums[k];
            d.RefKind = k == 2 ? 2 : 1;
            std::strcpy(d.Datum, letters[i][k]);
            if (k == 2)
                std::strcpy(d.Datum2, "G");
            d.MatCond = 1;
            d.MatCond2 = 2;
        }
    }
    return r;
}

// One opening and closing, as the modal run does it; `bound` false takes the
// record from both pages before the dialog starts.
void OpenAndClose(const GdtFrameRecord& record, bool bound) {
    auto dialog = std::make_unique<kelGDTDlgC>(&record, 0, DLG_MODAL);
    if (!bound) {
        dialog->SizePage()->SetRecord(nullptr);
        dialog->FramePage()->SetRecord(nullptr);
    }
    ShowWindow(dialog->GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    dialog->EndDialog(1);
    dialog.reset();
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
}

double Openings(const GdtFrameRecord& record, bool bound) {
    return bench::TimeOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            OpenAndClose(record, bound);
    });
}

void BM_FeatureControlOpening(benchmark::State& state) {
    const GdtFrameRecord record = FullFrame();
    {
        // Both sides build the same dialog; the bound one reads the record back unchanged.
        kelGDTDlgC probe(&record, 0, DLG_MODAL);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&probe, probe.GetId(), &start);
        GdtFrameRecord read;
        const bool ok = probe.GetFrameData(&read);
        probe.EndDialog(0);
        if (!bench::Agree(state, ok && read.Rows[1].Datums[2].RefKind == 2 && read.Rows[0].Tolerance == 0.02,
                          "the opened frame does not read back as given"))
            return;
    }
    OpenAndClose(record, true);
    const bench::Totals t = bench::Interleaved(
        state, [&] { return Openings(record, true); }, [&] { return Openings(record, false); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["openings"] = kOpenings;
}
BENCHMARK(BM_FeatureControlOpening)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("gdt_dialog_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
            message_SetPort(&gBoxes);
        },
        [] {
            message_SetPort(nullptr);
            gProgram->Close();
            gProgram.reset();
        });
}
