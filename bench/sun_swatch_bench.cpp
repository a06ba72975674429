// The sun-light settings' swatch and the movie time line of the sun.
//
// What it shows:
//   Swatch    one keystroke's refresh in computed-colour mode: the moment from
//             the typed fields, the sun's position, its colour, and the swatch
//             painted through the 2D port (fill and frame) onto the dialog's
//             backing image; against painting the same swatch in a fixed colour,
//             in one loop. The counter "ratio" is computed / fixed (target: at
//             most 1.3).
//   TimeLine  1,000 steps of a day's time line: position and colour for each
//             step; "ms" is the time of the whole line (target: under 5 ms).
//
// Run with QT_QPA_PLATFORM=offscreen (set by the program when unset).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/photorender/sun_light_model.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/render/sun/sun_model.h"

namespace {

// The swatch as the dialog lays it out, in pixels.
constexpr int16_t kLeft = 579, kTop = 474, kRight = 645, kBottom = 506;

void PaintSwatch(const Color8& colour) {
    win2d_SetColor(colour);
    win2d_FillRect(2, kLeft, kTop, kRight, kBottom, 0);
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, kLeft, kTop, kRight, kBottom, 0);
}

void Swatch(benchmark::State& state) {
    QImage image(660, 1040, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    Win2dImageDC dc(&image);
    win2d_SetCurrentDC(&dc);
    int hour = 0;
    const Color8 fixed{255, 240, 220};
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                const SunTimeDate when{2024, 6, 21, hour, 30, 0, 1};
                hour = (hour + 1) % 24;
                PaintSwatch(sunlight_Colour(47.37, 8.54, when));
            });
        },
        [&] { return bench::TimeOf([&] { PaintSwatch(fixed); }); });
    win2d_SetCurrentDC(nullptr);
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(Swatch)->Iterations(20000);

void TimeLine(benchmark::State& state) {
    double sum = 0;
    double seconds = 0;
    for (auto _ : state) {
        seconds += bench::TimeOf([&] {
            for (int step = 0; step < 1000; ++step) {
                const int minutes = step * 1440 / 1000;
                const SunTimeDate when{2024, 6, 21, minutes / 60, minutes % 60, 0, 1};
                const SunPosition p = sun_Position(47.37, 8.54, when);
                double intensity = 0, colour[3];
                sun_Light(p.altitude, nullptr, &intensity, colour);
                sum += colour[0] + p.azimuth + intensity;
            }
        });
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(TimeLine)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv);
}
