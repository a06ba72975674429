// The CPU renderers on a scene of 200,000 facets at 1024 x 768: a rippled grid
// of triangles over the whole view, lit by one distant light.
//
// What it shows:
//   ScanlineSpanning    the scanline renderer: facets projected once, each row
//                       visiting only the facets that span it (the target: 250 ms
//                       or less on one core)
//   ScanlineEveryFacet  the same picture by testing every facet on every row, the
//                       reference for the "10x faster, identical pixels" target:
//                       both render in turn and "ratio" is its time over the
//                       spanning walk's; before timing, the two pictures are
//                       compared and any pixel that differs skips the benchmark
//   VectorOutputPdf     the shaded vector output of the same scene painted on a
//                       PDF page (the target: under 2 s)
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/cpushade/scanline.h"
#include "modeling/display/cpushade/vector_output.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The scene, the view and the image port, made once.
struct Scene {
    AppSettingsScope state;
    LayerClass table{1, 0};
    EntListClass model{EntListOwnership::Owning};
    RenderOptions options;
    ViewClass view;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    std::unique_ptr<Win2dDC> dc;
    int facets = 0;

    Scene() {
        CurrentLayerTable = &table;
        ModelList = &model;
        gRenderOptions = &options;
        view.SetStandardView(3, 0);
        view.SetScreenExtents(0, 0, kWidth - 1, kHeight - 1);
        view.SetViewWindow(0, 0, 0, kWidth - 1, kHeight - 1, 0);
        view_SetViews(&view, &view);
        dc = std::make_unique<Win2dImageDC>(&image);
        win2d_SetCurrentDC(dc.get());
        model.Append(new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 1000), Pt3D(0.3, 0.2, -1), 1.0));
        // 317 x 316 cells of two triangles: 200,344 facets.
        const int nx = 317, ny = 316;
        std::vector<DPt3D> vertices, normals;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                const double x = -20.0 + (kWidth + 40.0) * i / nx;
                const double y = -20.0 + (kHeight + 40.0) * j / ny;
                const double z = 30 * std::sin(x / 60) * std::cos(y / 45);
                const Pt3D n(-0.5 * std::cos(x / 60) * std::cos(y / 45),
                             0.66 * std::sin(x / 60) * std::sin(y / 45), 1);
                const double l = n.Length();
                vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                normals.emplace_back(static_cast<float>(n.x / l), static_cast<float>(n.y / l),
                                     static_cast<float>(n.z / l));
            }
        std::vector<MeshFacet> cells;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
                cells.push_back(MeshFacet{a, b, c, -1, a, b, c, -1, 0});
                cells.push_back(MeshFacet{a, c, d, -1, a, c, d, -1, 0});
            }
        facets = static_cast<int>(cells.size());
        auto* mesh =
            new MeshClass(cells.data(), facets, vertices.data(), static_cast<int32_t>(vertices.size()),
                          normals.data(), static_cast<int32_t>(normals.size()));
        mesh->SetColor(Color8(200, 160, 90));
        model.Append(mesh);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

double Seconds(void (*render)(int16_t)) {
    const auto start = std::chrono::steady_clock::now();
    render(5);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ScanlineSpanning(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        render_SoftwareRender(5);
    }
    state.counters["facets"] = scene.facets;
}
BENCHMARK(ScanlineSpanning)->Unit(benchmark::kMillisecond);

// The picture each renderer leaves in the view's image.
QImage Picture(void (*render)(int16_t)) {
    Scene& scene = TheScene();
    scene.image.fill(Qt::white);
    render(5);
    return scene.image.copy();
}

void ScanlineEveryFacet(benchmark::State& state) {
    Scene& scene = TheScene();
    // Both make the same picture: identical pixels, checked before timing.
    const QImage fast = Picture(render_SoftwareRender), every = Picture(render_SoftwareRenderEveryFacet);
    long differing = 0;
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            differing += fast.pixel(x, y) != every.pixel(x, y) ? 1 : 0;
    if (!bench::Agree(state, differing == 0, std::to_string(differing) + " pixels differ"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            scene.image.fill(Qt::white);
            return Seconds(render_SoftwareRender);
        },
        [&] {
            scene.image.fill(Qt::white);
            return Seconds(render_SoftwareRenderEveryFacet);
        });
    const double n = static_cast<double>(state.iterations());
    state.counters["spanning_ms"] = 1000 * t.ours / n;
    state.counters["every_facet_ms"] = 1000 * t.reference / n;
    state.counters["ratio"] = t.reference / t.ours;
}
BENCHMARK(ScanlineEveryFacet)->Unit(benchmark::kMillisecond)->Iterations(2);

void VectorOutputPdf(benchmark::State& state) {
    TheScene();
    int64_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setResolution(72);
            pdf.setPageSize(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            render_SetOutputPainter(&painter);
            render_VectorOutput(5);
            render_SetOutputPainter(nullptr);
        }
        bytes = buffer.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(VectorOutputPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(argc, argv);
}
