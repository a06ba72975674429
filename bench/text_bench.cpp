// Texts drawn from their outlines through the real drawing layer, against the
// same polylines drawn raw through draw_PolyLine3D, in one run (OpenGL on
// Mesa: run under xvfb-run; 1000 x 800 window); a click on one of 5,000 texts;
// marking the fonts in use and rebuilding both font menus.
//
// What it shows:
//   RedrawVsRawPolylines  one frame of 5,000 texts of 20 characters in the
//                   stroke font, seen off their plane so that they draw from
//                   their outlines (built and walked once, before the loop),
//                   each contour handed to the drawing layer as the program's
//                   entity services hand it, against one frame of the same
//                   walked contours drawn with draw_PolyLine3D and the same
//                   pen; glFinish ends each frame. Before timing both frames
//                   must have the same pixels. "ratio" = texts / raw (target:
//                   at most 1.5).
//   ClickOnOneOf5000 the whole click pick of one text among the 5,000 (the
//                   candidates through the pick index, each candidate's own
//                   pick, the hit applied to the selection set), at the
//                   middle of a text's first character; every click must
//                   select exactly that text. "click_ms" per click (target:
//                   under 1 ms).
//   MarkFontsAndRebuildMenusOn50000  marking the fonts in use and rebuilding
//                   both font menus on a 50,000-entity model, as closing an
//                   undo command does (target: under 10 ms).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/pick_services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/selection.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kTexts = 5000;

// The entity services' polyline as the program installs it (the drawing
// layer's draw_PolyLine3D with the entity's pen), and the current view's
// mapping that the extents caches of the picks are made with.
struct DrawingServices : EntServices {
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    Pt3D WorldToView(const Pt3D& p) const override {
        Pt3D v = p;
        view_CurrentWorldToView(&v, 1);
        return v;
    }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        view_CurrentViewToScreen(p, x, y);
    }
};

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    ViewClass view;
    ViewDrawView drawView{&view};
    std::unique_ptr<DrawViewScope> current;
    DrawingServices services;
    EntListClass model{EntListOwnership::Owning};
    std::vector<TextClass*> texts;
    std::vector<std::vector<Pt3D>> raw;
    bool ok = false;
};

Scene& TheScene() {
    static Scene* scene = nullptr;
    if (scene != nullptr)
        return *scene;
    scene = new Scene();
    Scene& s = *scene;
    s.state = std::make_unique<AppSettingsScope>();
    ent_SetServices(&s.services);
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    s.view.SetScreenExtents(0, 0, kWidth, kHeight);
    s.view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    s.view.SetViewWindow(0, 0, -1000, 1000, 800, 1000);
    gCurView = &s.view;
    ModelList = &s.model;
    s.window = std::make_unique<QWidget>();
    s.window->resize(kWidth, kHeight);
    gl_Startup();
    s.ok = SYS_3DLibInit(s.window.get());
    s.current = std::make_unique<DrawViewScope>(&s.drawView);
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    for (int i = 0; i < kTexts; ++i) {
        auto* text = new TextClass(Pt3D(10 + (i % 10) * 95, 10 + (i / 10) * 1.5, 0));
        text->SetText("Bracket 20 x 30 mm A");
        text->Font().SetFontId(TEXT_STROKE_FONT);
        text->SetHeight(1.2);
        text->SetSubType(TEXT_AT_ANGLE);
        text->Block().normal = Pt3D(0, 0.1, 1);  // off the view plane: drawn from its outlines
        text->Update();
        text->Flags().shown = 1;
        s.model.Append(text);
        s.texts.push_back(text);
        for (const TextClass::WalkedContour& c : text->Walked())
            s.raw.push_back(c.points);
    }
    return s;
}

// One frame of the texts, or of the raw polylines; read back when asked.
QImage Frame(bool texts, bool readBack) {
    Scene& s = TheScene();
    if (gl_Frame(1, &s.drawView, 1) == 0)
        return QImage();
    globals->InGLFrame = 1;
    if (texts) {
        for (TextClass* t : s.texts)
            t->DrawText(1);
    } else {
        const LineFont& pen = s.texts[0]->Pen();
        for (const std::vector<Pt3D>& p : s.raw)
            ::draw_PolyLine3D(static_cast<int>(p.size()), p.data(), &pen, 2);
    }
    glFinish();
    gl_Frame(2, &s.drawView, 1);
    globals->InGLFrame = 0;
    return readBack ? gl_SurfaceOf(s.window.get())->Frame() : QImage(1, 1, QImage::Format_RGB32);
}

bool Ready(benchmark::State& state) {
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return false;
    }
    return true;
}

void BM_RedrawVsRawPolylines(benchmark::State& state) {
    if (!Ready(state))
        return;
    const QImage texts = Frame(true, true);
    const QImage raw = Frame(false, true);
    if (!bench::Agree(state, !texts.isNull() && texts == raw, "the frames differ"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [] { return bench::TimeOf([] { Frame(true, false); }); },
        [] { return bench::TimeOf([] { Frame(false, false); }); });
    bench::ReportRatio(state, totals.ours / static_cast<double>(state.iterations()),
                       totals.reference / static_cast<double>(state.iterations()));
    state.counters["contours"] = static_cast<double>(TheScene().raw.size());
}
BENCHMARK(BM_RedrawVsRawPolylines)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ClickOnOneOf5000(benchmark::State& state) {
    Scene& s = TheScene();
    // Zoomed in so that a text is 12 pixels high and its rows 15 apart: a
    // click's 8-pixel square then lies on one text.
    static ViewClass near;
    near.SetScreenExtents(0, 0, kWidth, kHeight);
    near.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    near.SetViewWindow(0, 0, -1000, 100, 80, 1000);
    ViewClass* const before = gCurView;
    gCurView = &near;
    static bench::PickServices* services = new bench::PickServices();
    services->hitTests.SetView(&near);
    for (TextClass* t : s.texts)
        t->ComputeExtents(17);
    ent_NoteExtentsChanged();
    Selection selection;
    Picker picker(selection);
    PickRequest request;
    // The middle of the first character of texts in the zoomed view.
    std::vector<std::pair<TextClass*, std::pair<int16_t, int16_t>>> clicks;
    for (int i = 0; i < 500; i += 10) {
        TextClass* t = s.texts[static_cast<std::size_t>(i)];
        const Pt3D at = t->RefPts(0) + Pt3D(0.3, 0.5, 0);
        int16_t x = 0, y = 0;
        near.PointToScreen(at, &x, &y);
        clicks.push_back({t, {x, y}});
    }
    const auto click = [&](int16_t x, int16_t y) {
        double l = 0, t = 0, r = 0, b = 0, z = 0;
        near.ScreenToView(static_cast<int16_t>(x - 4), static_cast<int16_t>(y - 4), &l, &t, &z);
        near.ScreenToView(static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4), &r, &b, &z);
        const PickBoxRect square{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        picker.ClickPick(x, y, square, request, 1, false, "");
    };
    for (const auto& [text, at] : clicks) {
        selection.DeselectAll(false);
        click(at.first, at.second);
        const bool one = selection.Count() == 1 && selection.Record(0).entity == text;
        if (!bench::Agree(state, one, "a click did not select the text under it")) {
            gCurView = before;
            return;
        }
    }
    std::size_t next = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        selection.DeselectAll(false);
        const auto& at = clicks[next++ % clicks.size()].second;
        seconds += bench::TimeOf([&] { click(at.first, at.second); });
    }
    state.counters["click_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    selection.DeselectAll(false);
    gCurView = before;
}
BENCHMARK(BM_ClickOnOneOf5000)->Unit(benchmark::kMillisecond);

void BM_MarkFontsAndRebuildMenusOn50000(benchmark::State& state) {
    Scene& s = TheScene();
    static EntListClass big{EntListOwnership::Owning};
    if (big.GetHead() == nullptr)
        for (int i = 0; i < 50000; ++i) {
            auto* t = new TextClass(Pt3D(i, 0, 0));
            t->Font().SetFontId(s.texts[0]->Font().GetFontId());
            big.Append(t);
        }
    ModelList = &big;
    for (auto _ : state)
        font_RebuildMenus();
    ModelList = &s.model;
}
BENCHMARK(BM_MarkFontsAndRebuildMenusOn50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Scene& s = TheScene();
    if (s.window)
        gl_DeleteContext(s.window.get());
    s.current.reset();
    ent_SetServices(nullptr);
    ModelList = nullptr;
    gCurView = nullptr;
    return 0;
}
