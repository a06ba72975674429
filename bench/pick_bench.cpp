// Picking through the pick index and the end-point hash, against the full walks
// of the model on the same picks, in a fixed 1280 x 1024 view, top (along an
// axis) and isometric.
//
// The model: random 3D lines in a 1000 x 1000 x 100 block, each up to 20 units
// long along each axis; their cached boxes are made as the entities make them
// (ends carried into the view, the view box's corners to pixels).
//
// What it shows:
//   ClickVsWalk/n   the click candidates (the quick screen test of every entity
//                   near the pixel, half aperture 4) through the index, against
//                   the walk of all n entities, in turn in one loop over the same
//                   64 clicks; before timing both must give the same keys in
//                   the same order. ours_ms and ref_ms are per click. Targets at
//                   1,000,000: under 5 ms and at least 20x faster than the walk.
//   BoxVsWalk/n     the candidates of a crossing box pick (every entity whose
//                   view box touches a 200 x 160 pixel box), the same way; per
//                   box. Target at 100,000: under 100 ms.
//   ChainVsWalk/n   Select Connected's walk along a shuffled chain of n
//                   segments from its first one: each curve adds the first
//                   curve of the model that meets one of its ends, through the
//                   end-point hash (built in the timed part) against the walk
//                   of the model list for each curve; both must add the same
//                   curves in the same order. Target at 10,000: under 50 ms.
//   Build/n         building the index of n entities (after a view change).
// always_asked counts the lines whose screen rectangle has zero width or height:
// the quick test passes them at every click (reach -1). With reach 8 they pass
// only within 8 pixels of the click, beyond the pick square's reach, so the
// pick would ask fewer entities and make the same records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/pickindex/endpoint_hash.h"
#include "modeling/selection/pickindex/pick_index.h"

namespace {

struct Line {
    Pt3D a, b;
};

const std::vector<Line>& Lines(int n) {
    static std::vector<Line> lines;
    if (static_cast<int>(lines.size()) < n) {
        std::mt19937 rng(17);
        std::uniform_real_distribution<double> x(0.0, 1000.0), z(0.0, 100.0), d(-20.0, 20.0);
        lines.clear();
        lines.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Pt3D a(x(rng), x(rng), z(rng));
            lines.push_back({a, Pt3D(a.x + d(rng), a.y + d(rng), a.z + d(rng) * 0.2)});
        }
    }
    return lines;
}

// The top view (code 3) or the isometric view (code 7) on the block.
ViewClass& View(bool isometric) {
    static ViewClass* views[2] = {nullptr, nullptr};
    ViewClass*& v = views[isometric ? 1 : 0];
    if (v == nullptr) {
        v = new ViewClass();
        v->SetStandardView(isometric ? 7 : 3, 0);
        v->SetScreenExtents(0, 0, 1280, 1024);
        if (isometric)
            v->SetViewWindow(-800, -800, -800, 800, 800, 800);
        else
            v->SetViewWindow(0, 0, 0, 1000, 1000, 100);
    }
    return *v;
}

PickIndexEntry EntryOf(const ViewClass& view, uint32_t key, const Line& line) {
    Pt3D p[2] = {line.a, line.b};
    view.WorldToViewPoints(2, p);
    PickIndexEntry e;
    e.key = key;
    e.view = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
              std::max(p[0].y, p[1].y)};
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.ViewToScreen(e.view.minX, e.view.minY, std::min(p[0].z, p[1].z), &x1, &y1);
    view.ViewToScreen(e.view.maxX, e.view.maxY, std::max(p[0].z, p[1].z), &x2, &y2);
    e.screen = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return e;
}

struct Model {
    std::vector<PickIndexEntry> entries;
    PickIndex index;
    double alwaysAsked = 0.0;
};

const Model& ModelOf(int n, bool isometric) {
    static std::vector<std::pair<std::pair<int, bool>, Model*>> models;
    for (auto& [k, m] : models) {
        if (k.first == n && k.second == isometric)
            return *m;
    }
    auto* m = new Model();
    const std::vector<Line>& lines = Lines(n);
    const ViewClass& view = View(isometric);
    m->entries.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        m->entries.push_back(EntryOf(view, static_cast<uint32_t>(i), lines[static_cast<std::size_t>(i)]));
        const ScreenRect& r = m->entries.back().screen;
        if (r.left == r.right || r.top == r.bottom)
            m->alwaysAsked += 1.0;
    }
    m->index.Build(m->entries, 1, 1);
    models.push_back({{n, isometric}, m});
    return *m;
}

std::vector<uint32_t> WalkBox(const std::vector<PickIndexEntry>& entries, const ViewBoxQuery& box) {
    std::vector<uint32_t> out;
    for (const PickIndexEntry& e : entries) {
        if (PickIndex_BoxOverlaps(e, box))
            out.push_back(e.key);
    }
    return out;
}

constexpr int kHalf = 4;

std::vector<uint32_t> WalkClickWithin(const std::vector<PickIndexEntry>& entries, int x, int y, int half,
                                      int reach) {
    std::vector<uint32_t> out;
    for (const PickIndexEntry& e : entries) {
        if (PickIndex_ClickQuickTestWithin(e, x, y, half, reach))
            out.push_back(e.key);
    }
    return out;
}

void BM_ClickVsWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool iso = state.range(1) != 0;
    // -1: zero-width and zero-height rectangles always asked; else their reach.
    const int reach = static_cast<int>(state.range(2));
    const Model& m = ModelOf(n, iso);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> px(0, 1279), py(0, 1023);
    std::vector<std::pair<int, int>> clicks(64);
    for (auto& c : clicks)
        c = {px(rng), py(rng)};
    std::vector<uint32_t> got;
    double candidates = 0.0;
    for (const auto& [x, y] : clicks) {
        m.index.ClickCandidates(x, y, kHalf, reach, got);
        if (!bench::Agree(state, got == WalkClickWithin(m.entries, x, y, kHalf, reach), "click candidates"))
            return;
        candidates += static_cast<double>(got.size());
    }
    std::size_t next = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const auto& [x, y] = clicks[next % clicks.size()];
            return bench::TimeOf([&] {
                m.index.ClickCandidates(x, y, kHalf, reach, got);
                benchmark::DoNotOptimize(got.data());
            });
        },
        [&] {
            const auto& [x, y] = clicks[next++ % clicks.size()];
            return bench::TimeOf(
                [&] { benchmark::DoNotOptimize(WalkClickWithin(m.entries, x, y, kHalf, reach)); });
        });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["candidates"] = candidates / static_cast<double>(clicks.size());
    state.counters["always_asked"] = m.alwaysAsked;
}

void BM_BoxVsWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool iso = state.range(1) != 0;
    const Model& m = ModelOf(n, iso);
    const ViewClass& view = View(iso);
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> px(0, 1080), py(0, 864);
    std::vector<ViewBoxQuery> boxes(16);
    for (ViewBoxQuery& b : boxes) {
        const int x = px(rng), y = py(rng);
        double l = 0, t = 0, r = 0, bo = 0, z = 0;
        view.ScreenToView(static_cast<int16_t>(x), static_cast<int16_t>(y), &l, &t, &z);
        view.ScreenToView(static_cast<int16_t>(x + 200), static_cast<int16_t>(y + 160), &r, &bo, &z);
        b = {std::min(l, r), std::min(t, bo), std::max(l, r), std::max(t, bo)};
    }
    std::vector<uint32_t> got;
    double candidates = 0.0;
    for (const ViewBoxQuery& b : boxes) {
        m.index.BoxCandidates(b, PickIndex::BoxMode::Overlapping, got);
        if (!bench::Agree(state, got == WalkBox(m.entries, b), "box candidates"))
            return;
        candidates += static_cast<double>(got.size());
    }
    std::size_t next = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const ViewBoxQuery& b = boxes[next % boxes.size()];
            return bench::TimeOf([&] {
                m.index.BoxCandidates(b, PickIndex::BoxMode::Overlapping, got);
                benchmark::DoNotOptimize(got.data());
            });
        },
        [&] {
            const ViewBoxQuery& b = boxes[next++ % boxes.size()];
            return bench::TimeOf([&] { benchmark::DoNotOptimize(WalkBox(m.entries, b)); });
        });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["candidates"] = candidates / static_cast<double>(boxes.size());
}

// A chain of n unit-ish segments in a shuffled model order; the first link's rank.
struct Chain {
    std::vector<Line> segments;
    uint32_t first = 0;
};

Chain MakeChain(int n) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> step(-1.0, 1.0), u(0.0, 1.0);
    std::vector<Line> links;
    Pt3D p(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const Pt3D q(p.x + step(rng), p.y + step(rng), p.z + step(rng));
        links.push_back(u(rng) < 0.5 ? Line{p, q} : Line{q, p});
        p = q;
    }
    std::vector<uint32_t> rank(links.size());
    std::iota(rank.begin(), rank.end(), 0u);
    std::shuffle(rank.begin(), rank.end(), rng);
    Chain c;
    c.segments.resize(links.size());
    for (std::size_t i = 0; i < links.size(); ++i)
        c.segments[rank[i]] = links[i];
    c.first = rank[0];
    return c;
}

bool Meet(const Line& s, const Line& o) {
    return s.a == o.a || s.a == o.b || s.b == o.a || s.b == o.b;
}

std::vector<uint32_t> WalkByHash(const Chain& c) {
    EndpointHash hash;
    hash.Reserve(c.segments.size());
    for (uint32_t k = 0; k < c.segments.size(); ++k)
        hash.Add(k, c.segments[k].a, c.segments[k].b);
    std::vector<uint8_t> selected(c.segments.size(), 0);
    std::vector<uint32_t> order{c.first};
    selected[c.first] = 1;
    std::vector<uint32_t> near;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Line& s = c.segments[order[i]];
        hash.Connected(s.a, s.b, near);
        for (uint32_t k : near) {
            if (selected[k] == 0) {
                selected[k] = 1;
                order.push_back(k);
                break;
            }
        }
    }
    return order;
}

std::vector<uint32_t> WalkByList(const Chain& c) {
    std::vector<uint8_t> selected(c.segments.size(), 0);
    std::vector<uint32_t> order{c.first};
    selected[c.first] = 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Line& s = c.segments[order[i]];
        for (uint32_t k = 0; k < c.segments.size(); ++k) {
            if (selected[k] == 0 && Meet(s, c.segments[k])) {
                selected[k] = 1;
                order.push_back(k);
                break;
            }
        }
    }
    return order;
}

void BM_ChainVsWalk(benchmark::State& state) {
    const Chain c = MakeChain(static_cast<int>(state.range(0)));
    const std::vector<uint32_t> ours = WalkByHash(c);
    if (!bench::Agree(state, ours == WalkByList(c), "chain order"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(WalkByHash(c)); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(WalkByList(c)); }); });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["selected"] = static_cast<double>(ours.size());
}

void BM_Build(benchmark::State& state) {
    const Model& m = ModelOf(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        PickIndex index;
        benchmark::DoNotOptimize(index.Build(m.entries, 2, 1));
    }
}

}  // namespace

BENCHMARK(BM_ClickVsWalk)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {-1, 2 * kHalf}})
    ->ArgNames({"n", "iso", "reach"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(64);
BENCHMARK(BM_BoxVsWalk)
    ->ArgsProduct({{100'000}, {0, 1}})
    ->ArgNames({"n", "iso"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(32);
BENCHMARK(BM_ChainVsWalk)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_Build)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"n", "iso"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
