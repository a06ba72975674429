// The 2D drawing layer against QPainter on a 1920 x 1080 ARGB32 image, and the
// colour planes of a 4,096 x 4,096 picture.
//
// What it shows:
//   Lines      10,000 one-pixel lines through the port (win2d_MoveTo/LineTo)
//   Polygons   1,000 pattern-filled 50-point polygons (win2d_FillPolygon, pattern 9)
//   Text       1,000 text runs (win2d_DrawText)
// each against the same drawing issued straight to one QPainter, in one loop on
// the same inputs: the counter "ratio" is port time / QPainter time (target:
// at most 1.25); both draw onto a white image of that format. Before timing,
// both pictures are compared: the text's pixels must be the same; every pixel
// of a line drawn by one side must have one drawn by the other within a pixel
// (the port's own rule for a line's steps and end pixel); the polygons' pixels
// may differ along their edges (the port's own edge rule), at most one in
// 2,000 of the picture. "differing_pixels" counts the pixels that differ at all.
//   Labels     a cached inverting label against drawing its text (target: faster)
//   Planes     compressing and expanding the three planes of a 4,096 x 4,096
//              picture; bytes_per_second counts plane bytes (target: 500 MB/s or more)
//
// Run with QT_QPA_PLATFORM=offscreen (set by the program when unset).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/win2d/win2d_codepage_qt.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_patterns.h"
#include "modeling/win2d/win2d_planes.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Segment {
    int16_t x1, y1, x2, y2;
};

const std::vector<Segment>& Segments() {
    static const std::vector<Segment> segments = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
        std::vector<Segment> s(10000);
        for (Segment& g : s)
            g = {static_cast<int16_t>(x(rng)), static_cast<int16_t>(y(rng)), static_cast<int16_t>(x(rng)),
                 static_cast<int16_t>(y(rng))};
        return s;
    }();
    return segments;
}

struct Polygon {
    std::vector<int16_t> xs, ys;
};

const std::vector<Polygon>& Polygons() {
    static const std::vector<Polygon> polygons = [] {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> cx(100, kW - 100), cy(100, kH - 100), r(20, 90);
        std::vector<Polygon> out(1000);
        for (Polygon& p : out) {
            const int x0 = cx(rng), y0 = cy(rng);
            for (int k = 0; k < 50; ++k) {
                const double a = 6.283185307 * k / 50;
                const int radius = r(rng);
                p.xs.push_back(static_cast<int16_t>(x0 + radius * std::cos(a)));
                p.ys.push_back(static_cast<int16_t>(y0 + radius * std::sin(a)));
            }
        }
        return out;
    }();
    return polygons;
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back("Endpoint " + std::to_string(i));
    return texts;
}

void Setup(QImage& image, Win2dDC& dc) {
    image.fill(0xFFFFFFFFu);
    win2d_SetCurrentDC(&dc);
    win2d_SetColor(Color8(0, 0, 0));
    win2d_SetPenStyle(1, 1, 1);
    win2d_SetBackColor(nullptr, Color8(255, 255, 255));  // transparent, as the windows set it
}

// ---- port against QPainter ----

void DrawLinesPort() {
    for (const Segment& s : Segments()) {
        win2d_MoveTo(s.x1, s.y1);
        win2d_LineTo(s.x2, s.y2);
    }
}

void DrawLinesQPainter(QImage& image) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    for (const Segment& s : Segments())
        p.drawLine(s.x1, s.y1, s.x2, s.y2);
}

void FillPolygonsPort() {
    for (const Polygon& p : Polygons())
        win2d_FillPolygon(9, 50, p.xs.data(), p.ys.data(), 1);
}

void FillPolygonsQPainter(QImage& image) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(win2d_PatternBrush(9, 0xFF000000u, 0xFFFFFFFFu));
    std::vector<QPoint> points(50);
    for (const Polygon& poly : Polygons()) {
        for (int k = 0; k < 50; ++k)
            points[static_cast<std::size_t>(k)] =
                QPoint(poly.xs[static_cast<std::size_t>(k)], poly.ys[static_cast<std::size_t>(k)]);
        p.drawPolygon(points.data(), 50, Qt::OddEvenFill);
    }
}

void DrawTextPort(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        win2d_DrawText(static_cast<int16_t>(10 + (i % 12) * 150), static_cast<int16_t>(20 + (i / 12) * 12),
                       texts[i].c_str());
}

void DrawTextQPainter(QImage& image, const std::vector<std::string>& texts, const QFont& font) {
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::black);
    for (std::size_t i = 0; i < texts.size(); ++i)
        p.drawText(QPoint(static_cast<int>(10 + (i % 12) * 150), static_cast<int>(20 + (i / 12) * 12)),
                   win2d_FromWindows1252(texts[i].c_str()));
}

// The pixels of two pictures that differ (reach 0), or, with reach 1, the
// pixels drawn (not white) in either picture with no pixel drawn in the other
// within one pixel.
long Differing(const QImage& a, const QImage& b, int reach) {
    auto drawn = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               image.pixel(x, y) != 0xFFFFFFFFu;
    };
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (reach == 0) {
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
                continue;
            }
            for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                if (!drawn(*one, x, y))
                    continue;
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -reach; dx <= reach && !near; ++dx)
                        near = drawn(*other, x + dx, y + dy);
                n += near ? 0 : 1;
            }
        }
    return n;
}

// Ours and the reference in turn in one loop (which goes first alternates);
// "ratio" is ours / reference. Ours draws through the port into its image,
// the reference with its own QPainter into another; `prepare` runs on the
// port after the common set-up. What both produce is the same picture:
// before timing, each draws once on white and the pictures are compared
// within the tolerance, else the benchmark is skipped with the count.
struct Tolerance {
    int reach = 0;       // see Differing
    double share = 0.0;  // of the picture's pixels that may differ beyond the reach
};
template <typename Ours, typename Reference, typename Prepare>
void Compare(benchmark::State& state, Ours ours, Reference reference, Prepare prepare, Tolerance tolerance) {
    QImage image(kW, kH, QImage::Format_ARGB32), referenceImage(kW, kH, QImage::Format_ARGB32);
    Win2dImageDC dc(&image);
    Setup(image, dc);
    prepare();
    referenceImage.fill(0xFFFFFFFFu);
    ours();
    reference(referenceImage);
    state.counters["differing_pixels"] = static_cast<double>(Differing(image, referenceImage, 0));
    const long differing = Differing(image, referenceImage, tolerance.reach);
    const long allowed = static_cast<long>(tolerance.share * kW * kH);
    if (bench::Agree(state, differing <= allowed,
                     std::to_string(differing) +
                         (tolerance.reach == 0 ? " pixels differ"
                                               : " pixels drawn have no neighbour drawn on the other side") +
                         " (" + std::to_string(allowed) + " allowed)")) {
        const bench::Totals t = bench::Interleaved(
            state,
            [&] {
                const double seconds = bench::TimeOf(ours);
                benchmark::DoNotOptimize(image.constBits());
                return seconds;
            },
            [&] {
                const double seconds = bench::TimeOf([&] { reference(referenceImage); });
                benchmark::DoNotOptimize(referenceImage.constBits());
                return seconds;
            });
        state.counters["port_ms"] = 1000 * t.ours / static_cast<double>(state.iterations());
        state.counters["qpainter_ms"] = 1000 * t.reference / static_cast<double>(state.iterations());
        state.counters["ratio"] = t.ours / t.reference;
    }
    win2d_SetCurrentDC(nullptr);
}

// The port draws one-pixel lines by its own rule (the end pixel left out, its
// own steps): every pixel either side draws must have one drawn by the other
// within a pixel.
void Lines(benchmark::State& state) {
    Compare(
        state, DrawLinesPort, DrawLinesQPainter, [] {}, Tolerance{1, 0.0});
}
BENCHMARK(Lines)->Unit(benchmark::kMillisecond);

void Polygons(benchmark::State& state) {
    // The port fills by its own edge rule: pattern pixels along the edges and at
    // the tips of thin spikes may differ, at most one in 2,000 of the picture.
    Compare(
        state, FillPolygonsPort, FillPolygonsQPainter, [] {}, Tolerance{0, 1.0 / 2000});
}
BENCHMARK(Polygons)->Unit(benchmark::kMillisecond);

void Text(benchmark::State& state) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    const std::vector<std::string> texts = Texts();
    const QFont font = win2d_MakeFont(2, 12, 0);
    Compare(
        state, [&] { DrawTextPort(texts); }, [&](QImage& image) { DrawTextQPainter(image, texts, font); },
        [] { win2d_SetFont(2, 12, 0); }, Tolerance{});
}
BENCHMARK(Text)->Unit(benchmark::kMillisecond);

// ---- labels ----

void Labels(benchmark::State& state) {
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    QImage image(kW, kH, QImage::Format_ARGB32);
    Win2dImageDC dc(&image);
    Setup(image, dc);
    win2d_SetFont(2, 10, 0);
    const char* names[] = {"Endpoint", "Midpoint", "Center", "Intersection", "Tangent", "On curve"};
    double labelTime = 0, textTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i)
            win2d_DrawLabel(static_cast<int16_t>(10 + i % 1800), static_cast<int16_t>(20 + i % 1000),
                            names[i % 6], 0);
        const auto t1 = Clock::now();
        for (int i = 0; i < 1000; ++i)
            win2d_DrawText(static_cast<int16_t>(10 + i % 1800), static_cast<int16_t>(20 + i % 1000),
                           names[i % 6]);
        const auto t2 = Clock::now();
        labelTime += Seconds(t0, t1);
        textTime += Seconds(t1, t2);
    }
    state.counters["label_us"] = 1e6 * labelTime / 1000 / static_cast<double>(state.iterations());
    state.counters["text_us"] = 1e6 * textTime / 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = labelTime / textTime;
    win2d_SetCurrentDC(nullptr);
}
BENCHMARK(Labels)->Unit(benchmark::kMillisecond);

// ---- colour planes ----

// A picture with the runs of a typical drawing: flat areas, bands and edges.
const QImage& Picture() {
    static const QImage picture = [] {
        QImage image(4096, 4096, QImage::Format_RGB32);
        image.fill(0xFFF0F0F0u);
        QPainter p(&image);
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> pos(0, 4000), size(10, 400), colour(0, 0xFFFFFF);
        for (int i = 0; i < 3000; ++i)
            p.fillRect(pos(rng), pos(rng), size(rng), size(rng),
                       QColor::fromRgb(static_cast<QRgb>(colour(rng))));
        return image;
    }();
    return picture;
}

void Planes(benchmark::State& state) {
    ColorPlanes raw;
    const Win2dImage picture = win2d_MakeImage(Picture());
    win_BitmapToPlanes(&picture, &raw, nullptr, false);
    const std::size_t n = raw.r.bytes.size();
    std::vector<uint8_t> rgb(3 * n);
    double compressTime = 0, expandTime = 0;
    for (auto _ : state) {
        ColorPlanes planes = raw;
        const auto t0 = Clock::now();
        planes.r.length = win_CompressPlane(planes.r.bytes);
        planes.g.length = win_CompressPlane(planes.g.bytes);
        planes.b.length = win_CompressPlane(planes.b.bytes);
        const auto t1 = Clock::now();
        bool ok = win_ExpandPlane(0, rgb.data(), n, planes.r.bytes.data(), planes.r.length);
        ok &= win_ExpandPlane(1, rgb.data(), n, planes.g.bytes.data(), planes.g.length);
        ok &= win_ExpandPlane(2, rgb.data(), n, planes.b.bytes.data(), planes.b.length);
        const auto t2 = Clock::now();
        if (!ok)
            state.SkipWithError("a plane did not expand");
        compressTime += Seconds(t0, t1);
        expandTime += Seconds(t1, t2);
        state.counters["compressed_ratio"] =
            static_cast<double>(planes.r.bytes.size()) / static_cast<double>(n);
    }
    const double bytes = 3.0 * static_cast<double>(n) * static_cast<double>(state.iterations());
    state.counters["compress_MBps"] = bytes / compressTime / 1e6;
    state.counters["expand_MBps"] = bytes / expandTime / 1e6;
    state.counters["both_MBps"] = bytes / (compressTime + expandTime) / 1e6;
}
BENCHMARK(Planes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv);
}
