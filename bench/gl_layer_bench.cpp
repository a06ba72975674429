// The OpenGL drawing layer and the primitives' 2D path, in a 256 x 256 window
// under Mesa (run under xvfb-run), glFinish after every iteration.
//
// What it shows:
//   PolyLines/<n>       draw_PolyLine3D of 1,000,000 short segments in 10,000
//                       polylines of 100 segments, n hundredths of a pixel long
//   PolyLinesNaive/<n>  the same data as glBegin / glVertex3d per point / glEnd
//   PolyLinesVsNaive/<n> both in turn in one loop; "ratio" = naive time / ours;
//                       before timing, every pixel either lights has a lit
//                       neighbour on the other side
//   Triangles           1,000,000 triangles (a sphere) through gl_DrawTriangleArrays
//   TrianglesNaive      the same as one glBegin / glNormal3f / glVertex3f / glEnd per facet
//   TrianglesVsNaive    both in turn; "ratio" = naive time / ours; before timing,
//                       both pictures must have the same pixels
//   Clip2D              the 2D path: 1,000,000 segments clipped and projected,
//                       nine in ten far outside the window ("segments/s")
//   Dashes2D, DashesGL  patterned polylines on each path; "allocations" per
//                       iteration counted by the global allocator (must be 0)
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "tests/display/fixed_view.h"
#include "tests/display/sphere_mesh.h"

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"

namespace {

using torvex::test::FixedView;
constexpr int kSize = 256;
constexpr int kPolylines = 10000;
constexpr int kPoints = 101;

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    FixedView view = FixedView::Plan(0, 0, kSize, kSize, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    bool ok = false;
};

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kSize, kSize);
    gl_Startup();
    scene.ok = SYS_3DLibInit(scene.window.get());
    scene.current = std::make_unique<DrawViewScope>(&scene.view);
    return scene;
}

// Ends the scene while the application still exists.
void DropScene() {
    Scene& scene = TheScene();
    if (scene.window)
        gl_DeleteContext(scene.window.get());
    scene.current.reset();
    scene.window.reset();
    scene.state.reset();
}

// Opens a frame for the benchmark's iterations.
bool BeginFrame(benchmark::State& state, int16_t mode) {
    Scene& scene = TheScene();
    if (!scene.ok || gl_Frame(1, &scene.view, mode) == 0) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return false;
    }
    globals->InGLFrame = 1;
    return true;
}

void EndFrame() {
    Scene& scene = TheScene();
    gl_Frame(2, &scene.view, 1);
    globals->InGLFrame = 0;
}

// 10,000 smooth random curves of 100 segments, each segment `length` pixels
// (one view unit is one pixel).
const std::vector<Pt3D>& Curves(int hundredths) {
    static std::vector<Pt3D> cache[512];
    std::vector<Pt3D>& points = cache[hundredths];
    if (!points.empty())
        return points;
    const double length = hundredths / 100.0;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    points.reserve(kPolylines * kPoints);
    for (int p = 0; p < kPolylines; ++p) {
        double x = 20 + unit(random) * (kSize - 40), y = 20 + unit(random) * (kSize - 40);
        double a = unit(random) * 2 * M_PI;
        const double turn = (unit(random) - 0.5) * 0.2;
        for (int i = 0; i < kPoints; ++i) {
            points.emplace_back(x, y, 0.0);
            a += turn;
            x += length * std::cos(a);
            y += length * std::sin(a);
        }
    }
    return points;
}

void DrawLayer(const std::vector<Pt3D>& points) {
    for (int p = 0; p < kPolylines; ++p)
        draw_PolyLine3D(kPoints, &points[static_cast<size_t>(p) * kPoints], nullptr, 2);
    glFinish();
}

void DrawNaive(const std::vector<Pt3D>& points) {
    glDisable(GL_LIGHTING);
    for (int p = 0; p < kPolylines; ++p) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < kPoints; ++i) {
            const Pt3D& q = points[static_cast<size_t>(p) * kPoints + i];
            glVertex3d(q.x, q.y, q.z);
        }
        glEnd();
    }
    glFinish();
}

void PolyLines(benchmark::State& state) {
    const auto& points = Curves(static_cast<int>(state.range(0)));
    if (!BeginFrame(state, 1))
        return;
    for (auto _ : state)
        DrawLayer(points);
    EndFrame();
    state.SetItemsProcessed(state.iterations() * kPolylines * (kPoints - 1));
}

void PolyLinesNaive(benchmark::State& state) {
    const auto& points = Curves(static_cast<int>(state.range(0)));
    if (!BeginFrame(state, 1))
        return;
    for (auto _ : state)
        DrawNaive(points);
    EndFrame();
    state.SetItemsProcessed(state.iterations() * kPolylines * (kPoints - 1));
}

// Both sides in turn (which goes first alternates); "ratio" = reference time / ours.
template <typename Ours, typename Reference>
void Compare(benchmark::State& state, Ours ours, Reference reference) {
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf(ours); }, [&] { return bench::TimeOf(reference); });
    state.counters["ours_ms"] = 1000 * t.ours / static_cast<double>(state.iterations());
    state.counters["ref_ms"] = 1000 * t.reference / static_cast<double>(state.iterations());
    state.counters["ratio"] = t.ours > 0 ? t.reference / t.ours : 0.0;
}

// The picture one side draws in a frame of its own (cleared first).
template <typename Draw>
QImage Picture(int16_t mode, Draw draw) {
    Scene& scene = TheScene();
    if (gl_Frame(1, &scene.view, mode) == 0)
        return QImage();
    globals->InGLFrame = 1;
    draw();
    gl_Frame(2, &scene.view, mode);
    globals->InGLFrame = 0;
    return gl_SurfaceOf(scene.window.get())->Frame().convertToFormat(QImage::Format_RGB32);
}

bool Lit(const QImage& image, int x, int y, QRgb background) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           (image.pixel(x, y) & 0xffffff) != (background & 0xffffff);
}

// The pixels lit in one picture with no lit pixel of the other within `reach`
// pixels (0: the pixels that differ at all).
long Unmatched(const QImage& a, const QImage& b, int reach) {
    const QRgb background = a.pixel(0, 0);
    long unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (reach == 0) {
                unmatched += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
                continue;
            }
            for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                if (!Lit(*one, x, y, background))
                    continue;
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -reach; dx <= reach && !near; ++dx)
                        near = Lit(*other, x + dx, y + dy, background);
                unmatched += near ? 0 : 1;
            }
        }
    return unmatched;
}

// What both sides produce: the polylines' picture. The layer draws a run of
// points that fall in one pixel as one point of the strip, so a pixel lit by
// either side must have a pixel lit by the other next to it (checked before
// timing).
void PolyLinesVsNaive(benchmark::State& state) {
    const auto& points = Curves(static_cast<int>(state.range(0)));
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    const long unmatched =
        Unmatched(Picture(1, [&] { DrawLayer(points); }), Picture(1, [&] { DrawNaive(points); }), 1);
    if (!bench::Agree(state, unmatched == 0,
                      std::to_string(unmatched) + " lit pixels have no lit neighbour on the other side"))
        return;
    if (!BeginFrame(state, 1))
        return;
    Compare(
        state, [&] { DrawLayer(points); }, [&] { DrawNaive(points); });
    EndFrame();
}

// A sphere of 1,002,528 triangles filling most of the window.
using Sphere = torvex::test::TriangleArrays;

const Sphere& TheSphere() {
    static const Sphere s = torvex::test::SphereTriangles(708, 708, kSize / 2, kSize / 2, 0, 110);
    return s;
}

void DrawArrays(const Sphere& s) {
    gl_DrawTriangleArrays(static_cast<int>(s.vertices.size() / 3), s.vertices.data(), s.normals.data(),
                          nullptr, 0);
    glFinish();
}

void DrawFacetsNaive(const Sphere& s) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_CULL_FACE);
    const size_t count = s.vertices.size() / 9;
    for (size_t t = 0; t < count; ++t) {
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k) {
            glNormal3fv(&s.normals[t * 9 + k * 3]);
            glVertex3fv(&s.vertices[t * 9 + k * 3]);
        }
        glEnd();
    }
    glFinish();
}

void Triangles(benchmark::State& state) {
    const Sphere& s = TheSphere();
    if (!BeginFrame(state, 3))
        return;
    for (auto _ : state)
        DrawArrays(s);
    EndFrame();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.vertices.size() / 9));
}

void TrianglesNaive(benchmark::State& state) {
    const Sphere& s = TheSphere();
    if (!BeginFrame(state, 3))
        return;
    for (auto _ : state)
        DrawFacetsNaive(s);
    EndFrame();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.vertices.size() / 9));
}

// What both sides produce: the sphere's picture, the same pixels (the arrays
// leave out only triangles that light none; checked before timing).
void TrianglesVsNaive(benchmark::State& state) {
    const Sphere& s = TheSphere();
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    const long differing =
        Unmatched(Picture(3, [&] { DrawArrays(s); }), Picture(3, [&] { DrawFacetsNaive(s); }), 0);
    if (!bench::Agree(state, differing == 0, std::to_string(differing) + " pixels differ"))
        return;
    if (!BeginFrame(state, 3))
        return;
    Compare(
        state, [&] { DrawArrays(s); }, [&] { DrawFacetsNaive(s); });
    EndFrame();
}

// 10,000 polylines of 100 segments of about 3 units, nine in ten placed far
// outside the window (up to a million units away).
const std::vector<Pt3D>& FarSegments() {
    static std::vector<Pt3D> points;
    if (!points.empty())
        return points;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int p = 0; p < kPolylines; ++p) {
        const bool inside = p % 10 == 0;
        const double spread = inside ? kSize : 2e6;
        double x = (inside ? 0 : -1e6) + unit(random) * spread;
        double y = (inside ? 0 : -1e6) + unit(random) * spread;
        for (int i = 0; i < kPoints; ++i) {
            points.emplace_back(x, y, 0.0);
            x += (unit(random) - 0.5) * 6;
            y += (unit(random) - 0.5) * 6;
        }
    }
    return points;
}

void Clip2D(benchmark::State& state) {
    TheScene();
    globals->InGLFrame = 0;
    const auto& points = FarSegments();
    for (auto _ : state)
        for (int p = 0; p < kPolylines; ++p)
            draw_PolyLine3D(kPoints, &points[static_cast<size_t>(p) * kPoints], nullptr, 2);
    state.SetItemsProcessed(state.iterations() * kPolylines * (kPoints - 1));
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(kPolylines * (kPoints - 1)),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

struct DashTable : DrawServices {
    void pattern_Scale(int, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        out[0] = 4;
        out[1] = 4 * scale;
        out[2] = -2 * scale;
        out[3] = 0;
        out[4] = -2 * scale;
    }
};

void Dashes(benchmark::State& state, bool gl) {
    TheScene();
    DashTable table;
    DrawServicesScope services(&table);
    if (gl && !BeginFrame(state, 1))
        return;
    if (!gl)
        globals->InGLFrame = 0;
    LineFont pen;
    pen.SetPattern(1);
    const auto& points = Curves(100);
    // One warm-up pass lets the scratch buffers reach their size.
    for (int p = 0; p < 100; ++p)
        draw_PolyLine3D(kPoints, &points[static_cast<size_t>(p) * kPoints], &pen, 2);
    long allocations = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        for (int p = 0; p < 1000; ++p)
            draw_PolyLine3D(kPoints, &points[static_cast<size_t>(p) * kPoints], &pen, 2);
        gCounting = false;
        allocations += gAllocations;
        if (gl)
            glFinish();
    }
    if (gl)
        EndFrame();
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void Dashes2D(benchmark::State& state) {
    Dashes(state, false);
}
void DashesGL(benchmark::State& state) {
    Dashes(state, true);
}

}  // namespace

BENCHMARK(PolyLines)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(PolyLinesNaive)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(PolyLinesVsNaive)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Triangles)->Unit(benchmark::kMillisecond);
BENCHMARK(TrianglesNaive)->Unit(benchmark::kMillisecond);
BENCHMARK(TrianglesVsNaive)->Unit(benchmark::kMillisecond);
BENCHMARK(Clip2D)->Unit(benchmark::kMillisecond);
BENCHMARK(Dashes2D)->Unit(benchmark::kMillisecond);
BENCHMARK(DashesGL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    return 0;
}
