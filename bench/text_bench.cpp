// Texts drawn from their outlines against the same polylines drawn raw, in one
// run on the same port and view (Qt's offscreen platform or Xvfb, 1000 x 800):
// a redraw of 5,000 texts of 20 characters in the stroke font, seen off their
// plane so that they draw from their outlines (built and walked once, before
// the loop), against the entity services' draw_PolyLine3D of the same walked
// contours (target: at most 1.5x); marking the fonts in use and rebuilding
// both font menus on a 50,000-entity model, as closing an undo command does
// (target: under 10 ms). The entity services are the defaults here, so the
// polylines reach no drawing layer: the first pair measures what the texts add
// to handing their points on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"

namespace {

struct Scene {
    Scene() {
        static int argc = 1;
        static char name[] = "text_bench";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            new QApplication(argc, argv);
        AppSettings::CreateGlobals();
        image = QImage(1000, 800, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        dc = std::make_unique<Win2dImageDC>(&image);
        win2d_SetCurrentDC(dc.get());
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        view.SetScreenExtents(0, 0, 1000, 800);
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetViewWindow(0, 0, -1000, 1000, 800, 1000);
        gCurView = &view;
        ModelList = &model;
        plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
        for (int i = 0; i < 5000; ++i) {
            auto* text = new TextClass(Pt3D(10 + (i % 10) * 95, 10 + (i / 10) * 1.5, 0));
            text->SetText("Bracket 20 x 30 mm A");
            text->Font().SetFontId(TEXT_STROKE_FONT);
            text->SetHeight(1.2);
            text->SetSubType(TEXT_AT_ANGLE);
            text->Block().normal = Pt3D(0, 0.1, 1);  // off the view plane: drawn from its outlines
            text->Update();
            model.Append(text);
            texts.push_back(text);
            for (const TextClass::WalkedContour& c : text->Walked())
                raw.push_back(c.points);
        }
    }
    QImage image;
    std::unique_ptr<Win2dImageDC> dc;
    ViewClass view;
    EntListClass model{EntListOwnership::Owning};
    std::vector<TextClass*> texts;
    std::vector<std::vector<Pt3D>> raw;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_OutlineTextsRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state)
        for (TextClass* t : s.texts)
            t->DrawText(1);
}
BENCHMARK(BM_OutlineTextsRedraw)->Unit(benchmark::kMillisecond);

void BM_SamePolylinesRaw(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state)
        for (const std::vector<Pt3D>& p : s.raw)
            ent_Services().draw_PolyLine3D(p.data(), static_cast<int>(p.size()), s.texts[0]->Pen());
}
BENCHMARK(BM_SamePolylinesRaw)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
