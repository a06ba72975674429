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
//   ClickPickVsWalk/n  the whole click pick on n real lines: the candidates,
//                   each line's own pick with its hit tests, the choice and the
//                   hit applied to the selection set, through the index of the
//                   model against the walk of the model list; before timing
//                   every click must leave the same records both ways. Target
//                   at 1,000,000: under 5 ms and at least 20x faster.
//   MeshClickVsWalk/n  a click pick on one mesh of n facets: the mesh's facets
//                   walked in place against a plain walk of a face list
//                   built on the spot for the pick (front and back face), each
//                   leaving the same hit. Target at 1,000,000: under 50 ms.
//   SelectConnectedVsWalk/n  Select Connected through the selection set on a
//                   shuffled chain of n lines from one selected link, against
//                   the walk of the model list for each record; both must
//                   select the same lines in the same order. Target at 10,000:
//                   under 50 ms.
// always_asked counts the lines whose screen rectangle has zero width or height:
// the quick test passes them at every click (reach -1). With reach 8 they pass
// only within 8 pixels of the click, beyond the pick square's reach, so the
// pick would ask fewer entities and make the same records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/pick_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick/picker.h"
#include "modeling/selection/pickindex/endpoint_hash.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/pickindex/pick_index.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/tools/select/select_commands.h"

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

// ---- the picks through the selection set, on real entities ----

using bench::PickServices;

PickServices& Services(const ViewClass& view) {
    static PickServices* services = new PickServices();
    gCurView = const_cast<ViewClass*>(&view);
    services->hitTests.SetView(&view);
    return *services;
}

// The entity's extents cache as the view makes it: the view box of its ends
// and the screen rectangle of that box.
void CacheIn(const ViewClass& view, EntData& entity, const Line& line) {
    entity.ComputeExtents(17);
    ExtentsCache* c = entity.Extents();
    if (c == nullptr)
        return;
    Pt3D p[2] = {line.a, line.b};
    view.WorldToViewPoints(2, p);
    const PickIndexEntry e = EntryOf(view, 0, line);
    c->viewMin = Pt3D(e.view.minX, e.view.minY, std::min(p[0].z, p[1].z));
    c->viewMax = Pt3D(e.view.maxX, e.view.maxY, std::max(p[0].z, p[1].z));
    c->left = e.screen.left;
    c->top = e.screen.top;
    c->right = e.screen.right;
    c->bottom = e.screen.bottom;
    ent_NoteExtentsChanged();
}

// n real lines of the model above, with their caches for the view.
EntListClass& LineEntities(int n, bool isometric) {
    static std::vector<std::pair<std::pair<int, bool>, EntListClass*>> models;
    for (auto& [k, m] : models) {
        if (k.first == n && k.second == isometric)
            return *m;
    }
    auto* list = new EntListClass(EntListOwnership::Owning);
    const ViewClass& view = View(isometric);
    const std::vector<Line>& lines = Lines(n);
    for (int i = 0; i < n; ++i) {
        const Line& l = lines[static_cast<std::size_t>(i)];
        auto* entity = new LineClass(&l.a, &l.b);
        entity->Flags().shown = 1;
        CacheIn(view, *entity, l);
        list->Append(entity);
    }
    models.push_back({{n, isometric}, list});
    return *list;
}

// What a selection holds: each record's entity, kind and ids, in order.
struct Held {
    EntData* entity;
    uint8_t kind;
    std::vector<int32_t> ids;
    bool operator==(const Held&) const = default;
};
std::vector<Held> Records(Selection& selection) {
    std::vector<Held> out;
    for (const PickResult& r : selection.SelList())
        out.push_back({r.entity, r.kind, r.ids});
    return out;
}

// One click at a pixel: the pick square about it in view-plane coordinates.
void ClickAt(Picker& picker, const ViewClass& view, PickRequest& request, int x, int y) {
    double l = 0, t = 0, r = 0, b = 0, z = 0;
    view.ScreenToView(static_cast<int16_t>(x - 4), static_cast<int16_t>(y - 4), &l, &t, &z);
    view.ScreenToView(static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4), &r, &b, &z);
    const PickBoxRect square{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    picker.ClickPick(static_cast<int16_t>(x), static_cast<int16_t>(y), square, request, 1, false, "");
}

void BM_ClickPickVsWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool iso = state.range(1) != 0;
    const ViewClass& view = View(iso);
    PickServices& services = Services(view);
    EntListClass& model = LineEntities(n, iso);
    EntListClass* saved = ModelList;
    ModelList = &model;
    Selection selection;
    Picker picker(selection);
    PickRequest request;
    // Clicks on the middles of lines, so that each click picks one.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> which(0, n - 1);
    std::vector<std::pair<int, int>> clicks(64);
    for (auto& c : clicks) {
        const Line& l = Lines(n)[static_cast<std::size_t>(which(rng))];
        Pt3D mid((l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2, (l.a.z + l.b.z) / 2);
        view.WorldToViewPoints(1, &mid);
        int16_t px = 0, py = 0;
        view.ViewToScreen(mid.x, mid.y, mid.z, &px, &py);
        c = {px, py};
    }
    // Each click, both ways from an empty selection: the same records. A
    // second click takes the pick back out, so the next starts empty again.
    double picked = 0.0;
    for (const auto& [x, y] : clicks) {
        services.pickHost.useIndex = true;
        ClickAt(picker, view, request, x, y);
        const std::vector<Held> ours = Records(selection);
        ClickAt(picker, view, request, x, y);
        services.pickHost.useIndex = false;
        ClickAt(picker, view, request, x, y);
        const std::vector<Held> walked = Records(selection);
        ClickAt(picker, view, request, x, y);
        if (!bench::Agree(state, ours == walked && selection.Count() == 0, "click records")) {
            ModelList = saved;
            return;
        }
        picked += static_cast<double>(ours.size());
    }
    std::size_t next = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const auto& [x, y] = clicks[next % clicks.size()];
            services.pickHost.useIndex = true;
            return bench::TimeOf([&] { ClickAt(picker, view, request, x, y); });
        },
        [&] {
            const auto& [x, y] = clicks[next++ % clicks.size()];
            services.pickHost.useIndex = false;
            return bench::TimeOf([&] { ClickAt(picker, view, request, x, y); });
        });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["picked"] = picked / static_cast<double>(clicks.size());
    services.pickHost.useIndex = true;
    selection.DeselectAll(false);
    ModelList = saved;
}

// A mesh of n facets: a grid of triangles over the block, gently waved in z.
MeshClass& MeshOf(int facets) {
    static std::vector<std::pair<int, MeshClass*>> meshes;
    for (auto& [k, m] : meshes) {
        if (k == facets)
            return *m;
    }
    const int columns = static_cast<int>(std::sqrt(facets / 2.0));
    const int rows = facets / (2 * columns);
    std::vector<DPt3D> vertices;
    std::vector<DPt3D> normals{DPt3D(0.0f, 0.0f, 1.0f)};
    std::vector<MeshFacet> cells;
    vertices.reserve(static_cast<std::size_t>((columns + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const double x = 1000.0 * c / columns, y = 1000.0 * r / rows;
            vertices.emplace_back(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(20.0 * std::sin(x / 50.0) * std::cos(y / 70.0)));
        }
    auto at = [&](int r, int c) { return r * (columns + 1) + c; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            MeshFacet a{}, b{};
            a.point0 = at(r, c), a.point1 = at(r, c + 1), a.point2 = at(r + 1, c + 1), a.point3 = -1;
            b.point0 = at(r, c), b.point1 = at(r + 1, c + 1), b.point2 = at(r + 1, c), b.point3 = -1;
            a.normal0 = a.normal1 = a.normal2 = b.normal0 = b.normal1 = b.normal2 = 0;
            a.normal3 = b.normal3 = -1;
            cells.push_back(a);
            cells.push_back(b);
        }
    auto* mesh = new MeshClass(cells.data(), static_cast<int32_t>(cells.size()), vertices.data(),
                               static_cast<int32_t>(vertices.size()), normals.data(), 1);
    mesh->Flags().shown = 1;
    meshes.push_back({facets, mesh});
    return *mesh;
}

// The plain facet walk for a mesh: a face list built for each pick, the
// mesh's facets as face 0 and the same facets turned over as face 1, walked
// by the hit tests as a solid's list is.
class FaceListMesh : public EntData {
  public:
    explicit FaceListMesh(MeshClass& mesh) : mesh_(mesh) { SetType(ENT_SOLID); }
    void* GetFaceList() override { return list_.get(); }
    int Pick(PickRequest* request, PickResult* hit, void* box) override {
        list_ = std::make_unique<FaceListClass>();
        const int32_t vertexCount = mesh_.VertexCount();
        const auto facetCount = static_cast<int32_t>(mesh_.Facets().size());
        for (int32_t id = 0; id < 2; ++id) {
            list_->AddFace(id, vertexCount, static_cast<int32_t>(mesh_.Normals().size()), facetCount);
            for (const DPt3D& v : mesh_.Vertices())
                list_->AddVertex(id, &v);
            for (const DPt3D& nrm : mesh_.Normals())
                list_->AddNormal(id, &nrm);
            for (FacetRec f : mesh_.Facets()) {
                if (id == 1)
                    facet_TurnOver(f);
                list_->AddFacet(id, f.point0, f.point1, f.point2, f.point3, f.normal0, f.normal1, f.normal2,
                                f.normal3);
            }
        }
        const int result = hittest_Port().Selection_HitTestFacets(*this, request, hit, box);
        list_.reset();
        return result;
    }

  private:
    MeshClass& mesh_;
    std::unique_ptr<FaceListClass> list_;
};

void BM_MeshClickVsWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ViewClass& view = View(true);
    Services(view);
    MeshClass& mesh = MeshOf(n);
    FaceListMesh reference(mesh);
    // Clicks inside the mesh's picture: the facet tests of both, on the same boxes.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(100.0, 900.0);
    std::vector<PickBoxRect> boxes(16);
    for (PickBoxRect& b : boxes) {
        Pt3D p(u(rng), u(rng), 0.0);
        view.WorldToViewPoints(1, &p);
        const double h = 4.0 / view.Data().xScale;
        b = {p.x - h, p.y - h, p.x + h, p.y + h};
    }
    PickRequest request;
    auto run = [&](EntData& entity, const PickBoxRect& b, PickResult* hit) {
        double box[4] = {b.left, b.bottom, b.right, b.top};
        hit->Clear();
        hit->pointPick = 1;
        return hittest_Port().Selection_HitTestFacets(entity, &request, hit, box);
    };
    auto walk = [&](const PickBoxRect& b, PickResult* hit) {
        double box[4] = {b.left, b.bottom, b.right, b.top};
        hit->Clear();
        hit->pointPick = 1;
        return reference.Pick(&request, hit, box);
    };
    PickResult ours, walked;
    double hits = 0.0;
    for (const PickBoxRect& b : boxes) {
        const int a = run(mesh, b, &ours);
        const int r = walk(b, &walked);
        bool same = a == r && ours.ids == walked.ids && ours.kind == walked.kind;
        for (int i = 0; same && i < std::min(ours.Count(), PICK_POINTS); ++i)
            same = ours.Point(i).x == walked.Point(i).x && ours.Point(i).y == walked.Point(i).y &&
                   ours.Point(i).z == walked.Point(i).z;
        if (!bench::Agree(state, same, "mesh hits"))
            return;
        hits += a != 0 ? 1.0 : 0.0;
    }
    std::size_t next = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const PickBoxRect& b = boxes[next % boxes.size()];
            return bench::TimeOf([&] { benchmark::DoNotOptimize(run(mesh, b, &ours)); });
        },
        [&] {
            const PickBoxRect& b = boxes[next++ % boxes.size()];
            return bench::TimeOf([&] { benchmark::DoNotOptimize(walk(b, &walked)); });
        });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
    state.counters["hit"] = hits / static_cast<double>(boxes.size());

    // The whole click on the mesh as the model's only entity: the candidate
    // test, the mesh's own pick (its vertices first, then its facets) and the
    // hit applied to the selection set, at the same boxes' centres.
    ExtentsCache* cache = (mesh.ComputeExtents(17), mesh.Extents());
    if (cache == nullptr)
        return;
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const DPt3D& v : mesh.Vertices()) {
        Pt3D p(v.x, v.y, v.z);
        view.WorldToViewPoints(1, &p);
        lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    cache->viewMin = lo;
    cache->viewMax = hi;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.ViewToScreen(lo.x, lo.y, lo.z, &x1, &y1);
    view.ViewToScreen(hi.x, hi.y, hi.z, &x2, &y2);
    cache->left = std::min(x1, x2), cache->right = std::max(x1, x2);
    cache->top = std::min(y1, y2), cache->bottom = std::max(y1, y2);
    ent_NoteExtentsChanged();
    EntListClass model;
    model.Append(&mesh);
    EntListClass* saved = ModelList;
    ModelList = &model;
    Selection selection;
    Picker picker(selection);
    double clickSeconds = 0.0;
    int clicks = 0;
    for (const PickBoxRect& b : boxes) {
        int16_t px = 0, py = 0;
        view.ViewToScreen((b.left + b.right) / 2, (b.bottom + b.top) / 2, 0.0, &px, &py);
        clickSeconds += bench::TimeOf([&] { ClickAt(picker, view, request, px, py); });
        ++clicks;
        selection.DeselectAll(false);
    }
    state.counters["whole_click_ms"] = 1000.0 * clickSeconds / clicks;
    model.Reset();
    ModelList = saved;
}

// Select Connected's plain walk: for each record, the model
// list from its head for the first curve that is visible, passes the request
// in force, has no record and meets an end of the record's curve.
void SelectConnectedWalk(Selection& selection) {
    selection.BeginEndUpdate(SEL_UPDATE_BEGIN);
    for (int32_t i = 0; i < selection.Count(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(selection.Record(i).entity);
        Pt3D a0, a1;
        if (curve == nullptr || curve->Evaluate(1, 0.0, &a0, nullptr) == 0 ||
            curve->Evaluate(1, 1.0, &a1, nullptr) == 0)
            continue;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            auto* other = dynamic_cast<CurveClass*>(e->GetEntity());
            if (other == nullptr || other == curve || other->Category() != 1 || !other->IsVisible() ||
                !selection.PassesFilter(other, CurrentRequest, false) || selection.HasAnyRecord(other))
                continue;
            Pt3D b0, b1;
            if (other->Evaluate(1, 0.0, &b0, nullptr) == 0 || other->Evaluate(1, 1.0, &b1, nullptr) == 0)
                continue;
            if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1) {
                PickResult record;
                record.entity = other;
                selection.AddRecord(record, 1, false);
                break;
            }
        }
    }
    selection.BeginEndUpdate(SEL_UPDATE_END);
}

void BM_SelectConnectedVsWalk(benchmark::State& state) {
    const Chain c = MakeChain(static_cast<int>(state.range(0)));
    Services(View(false));
    EntListClass model(EntListOwnership::Owning);
    std::vector<EntData*> byRank;
    for (const Line& l : c.segments) {
        auto* line = new LineClass(&l.a, &l.b);
        line->Flags().shown = 1;
        model.Append(line);
        byRank.push_back(line);
    }
    EntListClass* saved = ModelList;
    ModelList = &model;
    Selection selection;
    auto start = [&] {
        selection.DeselectAll(false);
        PickResult first;
        first.entity = byRank[c.first];
        selection.AddRecord(first, 1, false);
    };
    auto order = [&] {
        std::vector<EntData*> out;
        for (const PickResult& r : selection.SelList())
            out.push_back(r.entity);
        return out;
    };
    start();
    select_SelectConnected(selection);
    const std::vector<EntData*> ours = order();
    start();
    SelectConnectedWalk(selection);
    if (bench::Agree(state, ours == order() && ours.size() > 1, "connected order")) {
        const bench::Totals t = bench::Interleaved(
            state,
            [&] {
                start();
                return bench::TimeOf([&] { select_SelectConnected(selection); });
            },
            [&] {
                start();
                return bench::TimeOf([&] { SelectConnectedWalk(selection); });
            });
        const double runs = static_cast<double>(state.iterations());
        bench::ReportRatio(state, t.ours / runs, t.reference / runs);
        state.counters["selected"] = static_cast<double>(ours.size());
    }
    selection.DeselectAll(false);
    ModelList = saved;
}

}  // namespace

BENCHMARK(BM_ClickPickVsWalk)
    ->ArgsProduct({{1'000'000}, {0, 1}})
    ->ArgNames({"n", "iso"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(64);
BENCHMARK(BM_MeshClickVsWalk)->Arg(1'000'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SelectConnectedVsWalk)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(4);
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
