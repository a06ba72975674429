// File > Import of a drawing of 100,000 entities of the common kinds (lines,
// arcs through zero and others, circles, light polylines with bulges,
// ellipses, texts and multi-line texts, points and inserts of one block)
// against ezdxf, a DXF reader nobody here wrote, reading the same file:
//
//   AgainstEzdxf  DxfReader::Import under the program's wiring (read, walked,
//                 converted and appended to the model) against the time
//                 ezdxf.readfile takes for the file, timed inside its own
//                 python process (the interpreter's start and ezdxf's import
//                 left out), the two in turn. Target: ratio at most 0.3.
//                 Skipped without python3-ezdxf.
#include <QApplication>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "tests/support/ezdxf_check.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kEntities = 100000;

std::unique_ptr<bench::ProgramWindow> gProgram;

void WriteDrawing(const std::string& path) {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < 20; ++i)
        out << "0\nLAYER\n2\nL" << i << "\n70\n0\n62\n" << 1 + i * 11 << "\n6\nCONTINUOUS\n";
    out << "0\nENDTAB\n0\nENDSEC\n";
    out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nPIN\n70\n0\n10\n0\n20\n0\n30\n0\n";
    out << "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n0.2\n0\nLINE\n8\n0\n10\n-0.3\n20\n0\n30\n0\n11\n0."
           "3\n21\n0\n31\n0\n";
    out << "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // Each entity with its subclass markers, as a drawing of AutoCAD 2000 holds it.
    for (int i = 0; i < kEntities; ++i) {
        const double x = (i % 400) * 3.0, y = (i / 400) * 3.0;
        auto head = [&](const char* type, const char* subclass) {
            out << "0\n" << type << "\n100\nAcDbEntity\n8\nL" << i % 20 << "\n100\n" << subclass << "\n";
        };
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
                head("LINE", "AcDbLine");
                out << "10\n"
                    << x << "\n20\n"
                    << y << "\n30\n0\n11\n"
                    << x + 2 << "\n21\n"
                    << y + 1 << "\n31\n0\n";
                break;
            case 3:
                head("ARC", "AcDbCircle");
                out << "10\n"
                    << x << "\n20\n"
                    << y << "\n30\n0\n40\n1\n100\nAcDbArc\n50\n"
                    << (i % 7 == 0 ? 300 : 15) << "\n51\n"
                    << (i % 7 == 0 ? 30 : 120) << "\n";
                break;
            case 4:
                head("CIRCLE", "AcDbCircle");
                out << "10\n" << x << "\n20\n" << y << "\n30\n0\n40\n0.75\n";
                break;
            case 5:
                head("LWPOLYLINE", "AcDbPolyline");
                out << "90\n4\n70\n1\n10\n"
                    << x << "\n20\n"
                    << y << "\n10\n"
                    << x + 2 << "\n20\n"
                    << y << "\n42\n0.5\n10\n"
                    << x + 2 << "\n20\n"
                    << y + 1 << "\n10\n"
                    << x << "\n20\n"
                    << y + 1 << "\n";
                break;
            case 6:
                head("ELLIPSE", "AcDbEllipse");
                out << "10\n"
                    << x << "\n20\n"
                    << y << "\n30\n0\n11\n1\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n";
                break;
            case 7:
                head("TEXT", "AcDbText");
                out << "10\n"
                    << x << "\n20\n"
                    << y << "\n30\n0\n40\n0.5\n1\nPart " << i << " %%c12\n100\nAcDbText\n";
                break;
            case 8:
                head("MTEXT", "AcDbMText");
                out << "10\n"
                    << x << "\n20\n"
                    << y << "\n30\n0\n40\n0.4\n71\n1\n1\nNote\\P{\\C1;item} " << i << "\n";
                break;
            default:
                head("INSERT", "AcDbBlockReference");
                out << "2\nPIN\n10\n" << x << "\n20\n" << y << "\n30\n0\n";
                break;
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// The seconds ezdxf.readfile takes for the file, as its own process times it;
// negative when it could not read it.
double EzdxfSeconds(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 -c 'import sys, time, ezdxf\n"
        "start = time.perf_counter()\n"
        "ezdxf.readfile(sys.argv[1])\n"
        "print(time.perf_counter() - start)' '" +
        path + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1.0;
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1.0;
    ::pclose(pipe);
    return seconds;
}

size_t ModelCount() {
    return ModelList != nullptr ? ModelList->Order().size() : 0;
}

void AgainstEzdxf(benchmark::State& state) {
    if (!torvex::test::EzdxfAvailable()) {
        state.SkipWithError("python3-ezdxf is not installed");
        return;
    }
    torvex::test::TempDir dir;
    const std::string path = dir.file("parts.dxf");
    WriteDrawing(path);
    FileSpec spec;
    spec.SetPath(path);
    bool imported = true;
    auto ours = [&] {
        const double seconds = bench::TimeOf(
            [&] { imported = DxfReader().Import(spec, 1, true, false, true, false) && imported; });
        ModelList->Clear(1);
        return seconds;
    };
    bool read = true;
    auto reference = [&] {
        const double seconds = EzdxfSeconds(path);
        read = read && seconds > 0.0;
        return seconds > 0.0 ? seconds : 0.0;
    };
    // Every entity comes in (the block's two members besides).
    DxfReader().Import(spec, 1, true, false, true, false);
    const size_t count = ModelCount();
    ModelList->Clear(1);
    if (!bench::Agree(state, count >= static_cast<size_t>(kEntities),
                      "the import made " + std::to_string(count) + " entities"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    if (!bench::Agree(state, imported && read,
                      std::string("a round did not read the drawing: ") + (imported ? "ezdxf" : "ours")))
        return;
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(AgainstEzdxf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { gProgram = std::make_unique<bench::ProgramWindow>("dxf_ezdxf", 800, 600); },
        [] { gProgram->Close(); });
}
