// Drawing linear dimensions, in a 256 x 256 window under Mesa (run under
// xvfb-run), glFinish after every frame.
//
// What it shows:
//   DrawVsRaw   10,000 horizontal, vertical and oblique dimensions with
//               deviation tolerances, each drawn by its own Draw as the model
//               pass draws an entity, against the same extension and
//               dimension lines (draw_PolyLine3D), arrowheads (draw_Arrowhead)
//               and text pieces (their own drawing) laid out once and drawn
//               raw in the same loop; "ratio" = ours / raw (must stay within
//               1.25), "allocations" per frame of ours after the first (must
//               be 0), "layouts" = dimensions laid out again per frame (must
//               be 0)
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/display/fixed_view.h"

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"

namespace {

using torvex::test::FixedView;
constexpr int kSize = 256;
constexpr int kDimensions = 10000;

// The entity model's drawing calls, sent to the drawing layer as the program does.
class DrawingEntServices : public EntServices {
  public:
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { ::draw_DashedLine3D(a, b); }
    bool OpenGLDraws() const override { return true; }
    bool HasDrawWindow() const override { return true; }
};

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    FixedView view = FixedView::Plan(0, 0, 100, 100, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    DrawingEntServices services;
    std::unique_ptr<EntServicesScope> servicesScope;
    std::vector<std::unique_ptr<DimenClass>> dimensions;
    bool ok = false;
};

std::unique_ptr<DimenClass> MakeDimension(int i) {
    static const uint8_t kKinds[] = {DIM_KIND_HORIZONTAL, DIM_KIND_VERTICAL, DIM_KIND_PARALLEL};
    auto d = std::make_unique<DimenClass>(DefaultDimStyle, kKinds[i % 3]);
    DimStyleRecord& s = d->Style;
    s.PlaneX = Pt3D(1, 0, 0);
    s.PlaneY = Pt3D(0, 1, 0);
    s.PlaneNormal = Pt3D(0, 0, 1);
    s.FontIndex = DIM_STROKE_FONT;
    s.FontHeight = 0.5;
    s.ArrowLength = 0.5;
    s.ArrowHeight = 0.2;
    s.ToleranceMode = 3;
    s.UpperTolerance = 0.01;
    s.LowerTolerance = -0.02;
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    const Pt3D pts[3] = {{x, y, 0}, {x + 0.8, y + 0.6, 0}, {x + 0.4, y + 0.9, 0}};
    d->AssignPts(pts, 3);
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    return d;
}

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{}; });
    font_LoadFonts();
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kSize, kSize);
    gl_Startup();
    scene.ok = SYS_3DLibInit(scene.window.get());
    scene.current = std::make_unique<DrawViewScope>(&scene.view);
    scene.servicesScope = std::make_unique<EntServicesScope>(&scene.services);
    for (int i = 0; i < kDimensions; ++i)
        scene.dimensions.push_back(MakeDimension(i));
    return scene;
}

void DropScene() {
    Scene& scene = TheScene();
    scene.dimensions.clear();
    if (scene.window)
        gl_DeleteContext(scene.window.get());
    scene.servicesScope.reset();
    scene.current.reset();
    scene.window.reset();
    scene.state.reset();
    font_SetFamilySource(nullptr);
    plotter_FreeGlyphs();
}

// One frame of the drawing: open, draw, finish.
template <typename Draw>
double Frame(Draw&& draw) {
    Scene& scene = TheScene();
    const bench::Clock::time_point start = bench::Clock::now();
    gl_Frame(1, &scene.view, 1);
    globals->InGLFrame = 1;
    draw();
    glFinish();
    gl_Frame(2, &scene.view, 1);
    globals->InGLFrame = 0;
    return bench::Seconds(start);
}

void DrawOurs() {
    for (const auto& d : TheScene().dimensions)
        d->Draw(1);
}

// The same strokes and pieces straight through the drawing layer.
void DrawRaw() {
    for (const auto& dp : TheScene().dimensions) {
        DimenClass& d = *dp;
        const DimStyleRecord& s = d.Style;
        const auto& G = d.LayoutPts;
        draw_Arrowhead(G[4], G[5], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                       static_cast<int16_t>(s.ArrowType), 1);
        draw_Arrowhead(G[7], G[6], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                       static_cast<int16_t>(s.ArrowType), 1);
        static constexpr int kPairs[6][2] = {{4, 5}, {6, 7}, {4, 8}, {6, 9}, {0, 1}, {2, 3}};
        for (const auto& p : kPairs) {
            const Pt3D seg[2] = {G[p[0]], G[p[1]]};
            ::draw_PolyLine3D(2, seg, &d.Pen(), 2);
        }
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            if (TextClass* piece = d.GetPiece(i))
                piece->Draw(1);
    }
}

// Whether any dimension would be laid out again by its next draw.
long PendingLayouts() {
    long n = 0;
    for (const auto& d : TheScene().dimensions)
        n += d->NeedsLayout != 0 || d->Flags().NeedsRegen() != 0 || d->NumDPoints() == 0;
    return n;
}

void DrawVsRaw(benchmark::State& state) {
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    Frame(DrawOurs);  // the first frame may build what drawing keeps
    Frame(DrawRaw);
    long allocations = 0, frames = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            gAllocations = 0;
            gCounting = true;
            const double t = Frame(DrawOurs);
            gCounting = false;
            allocations += gAllocations.load();
            ++frames;
            return t;
        },
        [] { return Frame(DrawRaw); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["allocations"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["layouts"] = static_cast<double>(PendingLayouts());
}
BENCHMARK(DrawVsRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    return 0;
}
