// The entity data page gathering a large imported selection: 10,000 lines
// with 5,000 distinct pen colours (what a DXF import leaves), offered one by
// one to the page as the Edit Object window does (Reset, then Accept for
// each), against reading each line's pen and name alone.
//
// Ours: the page merges every value and builds its colour and width lists,
// keyed by colour so that each new colour costs one look-up, not a walk of
// the list. The reference: the reads the gathering cannot do without (the
// pen record and the name of every line). Before timing both must have seen
// every line, and the page must list every distinct colour once.
//
//   Gather/10000   ours_ms and ref_ms per gathering, ratio = ours / ref.
//                  Target: ratio within 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/dialogs/properties/entedit_entdata.h"

namespace {

constexpr int kLines = 10000;
constexpr int kColours = 5000;

struct Scene {
    std::vector<std::unique_ptr<LineClass>> lines;
};

Scene& TheScene() {
    static Scene scene = [] {
        Scene s;
        for (int i = 0; i < kLines; ++i) {
            const Pt3D a(i, 0, 0), b(i, 1, 0);
            auto line = std::make_unique<LineClass>(&a, &b);
            const int c = i % kColours;
            line->Pen().SetColor(Color8(static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8), 7));
            line->Pen().SetWeight(static_cast<float>(1 + i % 3));
            s.lines.push_back(std::move(line));
        }
        return s;
    }();
    return scene;
}

void Gather(benchmark::State& state) {
    Scene& scene = TheScene();
    kelEntDataEditPage page(nullptr, 1);
    auto ours = [&] {
        return bench::TimeOf([&] {
            page.Reset();
            for (auto& line : scene.lines)
                page.Accept(line.get());
        });
    };
    std::size_t read = 0;
    auto reference = [&] {
        return bench::TimeOf([&] {
            read = 0;
            char name[81];
            uint32_t sum = 0;
            for (auto& line : scene.lines) {
                const LineFont& pen = line->Pen();
                sum += pen.GetColor().red + pen.GetPattern() + static_cast<uint32_t>(pen.GetWeight());
                line->GetNameWrapper(name, sizeof name);
                read += name[0] != 0 ? 1 : 0;
            }
            benchmark::DoNotOptimize(sum);
        });
    };
    ours();
    reference();
    // The nine named colours may coincide with imported ones: at least every distinct colour once.
    if (!bench::Agree(state,
                      page.Objects().size() == scene.lines.size() && read == scene.lines.size() &&
                          page.Colors().size() >= static_cast<std::size_t>(kColours) &&
                          page.Colors().size() <= static_cast<std::size_t>(kColours) + 9,
                      "the page gathered " + std::to_string(page.Objects().size()) + " lines and " +
                          std::to_string(page.Colors().size()) + " colours"))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours, t.reference);
}

}  // namespace

BENCHMARK(Gather)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv);
}
