// The DXF part reader's texts and dimensions against making the same
// entities directly from their values, in one loop: 10,000 TEXT and 10,000
// MTEXT entities and 5,000 aligned dimensions, each with DSTYLE overrides,
// all of one dimension style.
//
//   ReadAnnotations   DXFIN_ReadFile of the drawing against text and
//                     dimension entities made from the same values and put
//                     into the model. Targets: ours under 1.5 s ("ours_ms"),
//                     ratio at most 2.
#include <QApplication>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds one set of annotations twice, by reading a generated drawing and by calling the entity
// functions with the same values, and compares the times. WriteDrawing and MakeDirectly therefore
// mirror each other: a position, size or text changed in one has to be changed in the other. The
// check before the timing compares entity counts only, so it does not notice values that have
// drifted apart. Both ways fill the global ModelList, which is emptied after each run.
constexpr int kTexts = 10000;  // of each kind
constexpr int kDimensions = 5000;

std::unique_ptr<bench::ProgramWindow> gProgram;

void WriteDrawing(const std::string& path) {
    std::ofstream out(path);
    // The style sets arrow size (41) to 0.2 and text height (140) to 0.25. The dimensions override
    // the first, so a reader that ignored their DSTYLE data would give 0.2 arrows.
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n105\n27\n2\nStandard\n70\n0\n41\n0.2\n"
           "140\n0.25\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // Texts stand 100 to a row, with the MTEXT half a unit above its TEXT: i = 257 gives (57, 2)
    // and (57, 2.5). The integer division has to come before the 0.5 is added.
    for (int i = 0; i < kTexts; ++i) {
        out << "0\nTEXT\n8\n0\n10\n"
            << i % 100 << "\n20\n"
            << i / 100 << "\n30\n0\n40\n0.5\n1\n%%c" << i << "\n";
        out << "0\nMTEXT\n8\n0\n10\n"
            << i % 100 << "\n20\n"
            << i / 100 + 0.5 << "\n30\n0\n40\n0.5\n1\n"
            << "{\\fArial|b0;Note \\C1;" << i << "}\n";
    }
    // For i = 123, x is 460 and y is 10: the measured points (13 and 14) are (460, 10) and (470,
    // 10), the dimension line passes through (470, 12) and the text sits at (465, 12).
    for (int i = 0; i < kDimensions; ++i) {
        const int x = (i % 50) * 20, y = (i / 50) * 5;
        out << "0\nDIMENSION\n8\n0\n2\n*D" << i << "\n3\nStandard\n70\n1\n10\n"
            << x + 10 << "\n20\n"
            << y + 2 << "\n30\n0\n11\n"
            << x + 5 << "\n21\n"
            << y + 2 << "\n31\n0\n13\n"
            << x << "\n23\n"
            << y << "\n33\n0\n14\n"
            << x + 10 << "\n24\n"
            << y << "\n34\n0\n"
            << "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n0.25\n1070\n6\n1000\n_DOT\n1002\n}\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// The same entities made directly from their values.
void MakeDirectly() {
    int32_t status = 0;
    for (int i = 0; i < kTexts; ++i) {
        for (int kind = 0; kind < 2; ++kind) {
            const Pt3D at(i % 100, i / 100 + 0.5 * kind, 0);
            EntData* text = nullptr;
            entapi_CreateText(&status, &at, &text);
            // The reader has to turn %%c into the diameter sign and strip the MTEXT's font and
            // colour codes, so the plain results are given here: for i = 7, the sign followed by
            // 7, and "Note 7".
            const std::string value = (kind == 0 ? "\xD8" : "Note ") + std::to_string(i);
            ENT_SetText255(&status, value.c_str(), text);
            entapi_SetTextHeightD(&status, 0.5, text);
            entapi_SetTextAngleD(&status, 0.0, text);
            text_Of(text)->SetFontId(TEXT_STROKE_FONT);
            text->Update();
            ModelList->Append(text);
        }
    }
    for (int i = 0; i < kDimensions; ++i) {
        // Both divisions are between integers, as in WriteDrawing; only the finished products
        // become doubles.
        const double x = (i % 50) * 20, y = (i / 50) * 5;
        auto* d = new HVPDim(DefaultDimStyle, DIM_KIND_PARALLEL);
        const Pt3D points[3] = {{x, y, 0}, {x + 10, y, 0}, {x + 5, y + 2, 0}};
        d->AssignPts(points, 3);
        d->SetKind(DIM_KIND_PARALLEL);
        // 0.25 is the value of the drawing's DSTYLE override, not the style's own 0.2.
        d->SetArrowHeight(0.25, 1);
        d->SetArrowLength(0.5, 1);
        d->SetArrowType(7);
        d->SetFontHeight(0.25, 1);
        // Runs after the sizes are set, so that the offset and the update work from the final
        // values.
        d->DeriveOffset();
        d->Update();
        ModelList->Append(d);
    }
}

size_t ModelCount() {
    return ModelList != nullptr ? ModelList->Order().size() : 0;
}

void ReadAnnotations(benchmark::State& state) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("notes.dxf");
    WriteDrawing(path);
    FileSpec spec;
    spec.SetPath(path);
    auto ours = [&] {
        const double seconds =
            bench::TimeOf([&] { benchmark::DoNotOptimize(DXFIN_ReadFile(spec, 1, nullptr)); });
        ModelList->Clear(1);
        return seconds;
    };
    auto direct = [&] {
        // Creating the entities and appending them to the model are both timed, as the read also
        // does both; the clearing is not.
        const double seconds = bench::TimeOf(MakeDirectly);
        ModelList->Clear(1);
        return seconds;
    };
    DXFIN_ReadFile(spec, 1, nullptr);
    const size_t oursCount = ModelCount();
    ModelList->Clear(1);
    MakeDirectly();
    const size_t directCount = ModelCount();
    ModelList->Clear(1);
    // The total has to be exactly 25,000: two texts for each of 10,000 steps, plus 5,000
    // dimensions. Equal counts alone would also accept two empty models.
    if (!bench::Agree(
            state, oursCount == directCount && oursCount == 2 * kTexts + kDimensions,
            "the entity counts " + std::to_string(oursCount) + " and " + std::to_string(directCount)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, direct);
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(ReadAnnotations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { gProgram = std::make_unique<bench::ProgramWindow>("dxf_part_text", 800, 600); },
        [] { gProgram->Close(); });
}
