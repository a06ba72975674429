// The right click's latency, from the press to the built menu with a scripted
// choice (the menu dismissed), on 100,000 and 1,000,000 real lines in a fixed
// 1280 x 1024 top view: the two deselections, the gathering box pick around
// the cursor, the click pick and the menu of the line under it with its
// display, pen, colour, weight and pattern submenus and its information lines.
//
// Ours (entmenu_Open): the picks take their candidates from the view's pick
// index, and the deselections go through the selection set's records (its
// hash), so a click costs what lies near the cursor and what is selected.
// The reference: the same right click in the steps of the menu's design, each
// deselection a walk of the model list (Selection::DeselectAll, three times
// with the entity selected alone) and both picks walking the whole model
// list. Before timing, every click must build the same menu both ways.
//
//   RightClick/n   ours_ms and ref_ms per right click, ratio = ours / ref.
//                  Targets: under 20 ms at 100,000 and under 100 ms at
//                  1,000,000, at least 10x faster than the walks there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/view/view.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick/pick_loop_input.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/dialog/menu.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kClicks = 32;

struct Segment {
    Pt3D a, b;
};

ViewClass& View() {
    static ViewClass* view = [] {
        auto* v = new ViewClass();
        v->SetStandardView(3, 0);
        v->SetScreenExtents(0, 0, kWidth, kHeight);
        v->SetViewWindow(0, 0, 0, 1000, 1000, 100);
        return v;
    }();
    return *view;
}

// The Select preferences the picks read: no ambiguity popup, an 8-pixel pick box.
struct BenchPrefs : PrefsPort {
    bool AmbPopup() const override { return false; }
    int PickBoxSize() const override { return 8; }
};
// Nothing is drawn.
struct QuietSelectionHost : SelectionHost {
    void RedrawEntity(EntData&, int) override {}
};
struct BenchRequests : PickRequestReader {
    bool PickOutline(const PickRequest* r) const override { return r == nullptr || r->pickOutline != 0; }
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};
// The picks' host with the model's index (rebuilt when the model's extents
// moved on, as the program's host keeps it), or without: the walks.
struct BenchPickHost : PickHost {
    bool useIndex = true;
    EntityPickIndex index;
    const EntityPickIndex* Index() override {
        if (!useIndex || ModelList == nullptr)
            return nullptr;
        const uint64_t generation = ent_ExtentsEpoch();
        if (!index.IsCurrent(ModelList, 1, generation) && !index.Rebuild(ModelList, 1, generation))
            return nullptr;
        return &index;
    }
    // A tight box written into one cache (the box pick's): that entry follows,
    // and the index stays current when it was.
    void ExtentsChanged(EntData& entity) override {
        if (!useIndex || ModelList == nullptr || !index.IsCurrent(ModelList, 1, ent_ExtentsEpoch()))
            return;
        index.Refresh(&entity);
        ent_NoteExtentsChanged();
        index.SetModelGeneration(ent_ExtentsEpoch());
    }
};
// Pixels of the view in its view plane.
struct BenchLoopInput : PickLoopInput {
    void ScreenToView(int16_t h, int16_t v, double* x, double* y) const override {
        double z = 0.0;
        View().ScreenToView(h, v, x, y, &z);
    }
};
// The popup answered at once with the scripted choice (dismissed); its main
// menu's item count and last text kept, to compare both ways.
struct ScriptedMenus : EntMenuServices {
    std::string shown;
    int32_t TrackPopup(PopupMenu& menu, int16_t, int16_t, int32_t* base) override {
        const kelMenu* m = menu.GetMenu();
        const kelMenuItem* last = m->ItemAt(m->GetEntryCount());
        shown = std::to_string(menu.GetBase()) + ":" + std::to_string(m->GetEntryCount()) + ":" +
                (last != nullptr ? last->GetText() : "");
        *base = 0;
        return 0;
    }
};

struct Services {
    BenchPrefs prefs;
    QuietSelectionHost host;
    BenchRequests requests;
    HitTestProvider hitTests;
    BenchPickHost pickHost;
    BenchLoopInput input;
    ScriptedMenus menus;
    Services() {
        prefs_SetPort(&prefs);
        selection_SetHost(&host);
        hitTests.SetRequestReader(&requests);
        hitTests.SetView(&View());
        hittest_SetPort(&hitTests);
        pick_SetHost(&pickHost);
        pick_SetLoopInput(&input);
        entmenu_SetServices(&menus);
        gCurView = &View();
        selection_Create();
    }
};
Services& TheServices() {
    static Services* services = new Services();
    return *services;
}

// The entity's extents cache as the view makes it: the view box of its ends
// and the screen rectangle of that box.
void CacheIn(EntData& entity, const Segment& s) {
    const ViewClass& view = View();
    entity.ComputeExtents(17);
    ExtentsCache* c = entity.Extents();
    if (c == nullptr)
        return;
    Pt3D p[2] = {s.a, s.b};
    view.WorldToViewPoints(2, p);
    c->viewMin = Pt3D(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::min(p[0].z, p[1].z));
    c->viewMax = Pt3D(std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y), std::max(p[0].z, p[1].z));
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.ViewToScreen(c->viewMin.x, c->viewMin.y, c->viewMin.z, &x1, &y1);
    view.ViewToScreen(c->viewMax.x, c->viewMax.y, c->viewMax.z, &x2, &y2);
    c->left = std::min(x1, x2);
    c->top = std::min(y1, y2);
    c->right = std::max(x1, x2);
    c->bottom = std::max(y1, y2);
    ent_NoteExtentsChanged();
}

// n short random lines over the view, each with its cache. Each spans at
// least one unit (more than a pixel) both ways: a line whose screen rectangle
// has no width or no height passes the click pick's quick screen test at
// every pixel (the pick layer's rule), so a model of such lines would time
// the pick of thousands of far lines at each click, both ways alike.
struct Model {
    EntListClass list{EntListOwnership::Owning};
    std::vector<Segment> segments;
};
Model& ModelOf(int n) {
    static std::vector<std::pair<int, Model*>> models;
    for (auto& [k, m] : models)
        if (k == n)
            return *m;
    auto* m = new Model();
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> x(0.0, 1000.0), d(1.0, 4.0);
    std::bernoulli_distribution flip(0.5);
    auto step = [&] { return flip(rng) ? d(rng) : -d(rng); };
    for (int i = 0; i < n; ++i) {
        const Pt3D a(x(rng), x(rng), 0.0);
        const Segment s{a, Pt3D(a.x + step(), a.y + step(), 0.0)};
        m->segments.push_back(s);
        auto* line = new LineClass(&s.a, &s.b);
        line->Flags().shown = 1;
        CacheIn(*line, s);
        m->list.Append(line);
    }
    models.push_back({n, m});
    return *m;
}

// The right click in the steps of the menu's design, walking the model list
// for every deselection and pick (the reference).
void WalkedRightClick(int16_t x, int16_t y) {
    Selection& selection = *gSelect;
    constexpr int kAperture = 12;
    const auto left = static_cast<int16_t>(x - kAperture / 2);
    const auto top = static_cast<int16_t>(y - kAperture / 2);
    const auto right = static_cast<int16_t>(left + kAperture);
    const auto bottom = static_cast<int16_t>(top + kAperture);
    selection.DeselectAll(false);
    PickRequest gather = selection.SelectionMask;
    gather.boxTolerance = 1;
    pick_PickInRect(selection, gather, left, top, right, bottom, false, PICK_MODE_PREVIEW, false, "");
    const bool near = selection.Count() > 0;
    selection.DeselectAll(false);
    if (!near) {
        entmenu_RunAtEmptySpot(x, y);
        return;
    }
    PickRequest mask = selection.SelectionMask;
    pick_PickInRect(selection, mask, left, top, right, bottom, true, PICK_MODE_PREVIEW, false, "");
    EntRefList hits;
    for (int i = 0; i < selection.hitCount; ++i)
        hits.push_back(selection.HitScratch[static_cast<size_t>(i)].entity);
    if (hits.size() == 1)
        selection.Select(hits[0], true, 1, true);
    entmenu_RunForList(hits, nullptr, 0, x, y);
}

void BM_RightClick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Services& services = TheServices();
    Model& model = ModelOf(n);
    EntListClass* saved = ModelList;
    ModelList = &model.list;
    // Presses on the middles of lines.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> which(0, n - 1);
    std::vector<std::pair<int16_t, int16_t>> clicks;
    for (int i = 0; i < kClicks; ++i) {
        const Segment& s = model.segments[static_cast<size_t>(which(rng))];
        Pt3D mid((s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2, 0.0);
        View().WorldToViewPoints(1, &mid);
        int16_t px = 0, py = 0;
        View().ViewToScreen(mid.x, mid.y, mid.z, &px, &py);
        clicks.emplace_back(px, py);
    }
    auto click = [&](bool ours, size_t i) {
        const auto [x, y] = clicks[i % clicks.size()];
        services.pickHost.useIndex = ours;
        if (ours)
            entmenu_Open(x, y);
        else
            WalkedRightClick(x, y);
        return services.menus.shown;
    };
    double lines = 0.0;
    for (size_t i = 0; i < clicks.size(); ++i) {
        const std::string ours = click(true, i);
        const std::string walked = click(false, i);
        if (!bench::Agree(state, ours == walked, "menu " + ours + " against " + walked)) {
            ModelList = saved;
            return;
        }
        lines += ours.rfind("34:", 0) == 0 ? 1.0 : 0.0;
    }
    size_t next = 0;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { click(true, next); }); },
        [&] { return bench::TimeOf([&] { click(false, next++); }); });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["entity_menus"] = lines / static_cast<double>(clicks.size());
    services.pickHost.useIndex = true;
    gSelect->DeselectAll(false);
    ModelList = saved;
}

}  // namespace

BENCHMARK(BM_RightClick)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv);
}
