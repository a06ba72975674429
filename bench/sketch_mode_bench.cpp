// Sketch mode against the work it is made of.
//
//   EnterLeave/0     entering (sketch_PrepareEdit and sketch_Enter) and leaving
//                    (sketch_Leave) a 2,000-member sketch in a 50,000-entity
//                    model on 200 layers, one pair per iteration (target: each
//                    under 100 ms)
//   HideShowAlone    the same layers hidden and shown again and the same
//                    snapshots of the members and their constraints taken into
//                    one command of a history, alone:
//                    EnterLeave must stay within 2x of it
//   DragSteps        a 200-step drag of one corner of a 1,000-rectangle sketch by
//                    sketch_DragEntities, without the redraw (target: under
//                    16 ms a step)
//   DriverDragAlone  the same 200 steps by dcm_Drag alone: DragSteps must stay
//                    within 1.5x of it
//   Hover            the four pointer events of a rest checked by
//                    sketch_WatchHover over a model of 10,000 constraints, the
//                    last past the tip's delay away from every symbol, which
//                    walks them all (target: under 0.1 ms an event)
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kModel = 50000;
constexpr int kMembers = 2000;
constexpr int kLayers = 200;
constexpr int kRectangles = 1000;
constexpr int kSteps = 200;
constexpr int kConstraints = 10000;

// Drag points from a queue, a clock and screen points for the hover.
class BenchPort : public SketchModePort {
  public:
    bool NextDragPoint(Pt3D* point) override {
        if (points.empty())
            return false;
        *point = points.front();
        points.pop_front();
        return true;
    }
    uint32_t Ticks() override { return ticks; }
    bool WorldToScreen(const Pt3D& p, int16_t* x, int16_t* y) override {
        *x = static_cast<int16_t>(p.x);
        *y = static_cast<int16_t>(p.y);
        return true;
    }
    bool AutoRegen() override { return false; }
    std::deque<Pt3D> points;
    uint32_t ticks = 0;
};

// A document: model list, layer table, work plane, history and the sketch port.
class Document {
  public:
    Document() {
        ent_SetLinkPort(link_EntityPort());
        ModelList = &model_;
        CurrentLayerTable = &table_;
        ActivePlane = &plane_;
        undo_SetCurrent(&history_);
        sketch_SetPort(&port_);
        DcmBuildHooks hooks;
        hooks.addSketchAxes = &dcm_AddSketchAxes;
        dcm_SetBuildHooks(hooks);
        sketch_State().Reset();
    }
    ~Document() {
        if (sketch_ModeOn() != 0)
            sketch_Leave();
        dcm_SetBuildHooks({});
        sketch_ReleaseAxisStandIns();
        sketch_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        model_.Clear(1);
        CurrentLayerTable = nullptr;
        ActivePlane = nullptr;
        ModelList = nullptr;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b, int16_t layer = -1) {
        auto* line = new LineClass(&a, &b);
        line->Update();
        if (layer > 0)
            line->SetLayer(layer, nullptr);
        model_.Append(line);
        return line;
    }
    DCMClass* Constrain(int16_t kind, EntData* a, EntData* b = nullptr) {
        auto* c = new DCMClass(kind);
        model_.Append(c);
        link_Add(a, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        if (b != nullptr)
            link_Add(b, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }
    // A new sketch on the world plane, sketch mode on (Leave ends it).
    EntData* Sketch() { return sketch_Create(Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D()); }
    void Leave() {
        sketch_Leave();
        history_.Clear();
    }

    AppSettingsScope app;
    EntListClass model_{EntListOwnership::Owning};
    LayerClass table_{1, 0};
    CPClass plane_{CP_SUBTYPE_WORLD};
    UndoList history_;
    BenchPort port_;
};

// The model of the enter-and-leave figures: 200 user layers, 48,000 lines on
// them, and a sketch of 2,000 lines with a constraint each.
struct LargeModel {
    explicit LargeModel(Document& d) {
        for (int i = 0; i < kLayers; ++i)
            layers.push_back(d.table_.AddLayer(("Layer " + std::to_string(i)).c_str(), 0, 0));
        sketch = d.Sketch();
        for (int i = 0; i < kMembers; ++i) {
            LineClass* l =
                d.Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0), sketch_LayerId(sketch, SketchLayer::geometry));
            link_Add(l, sketch, LINK_SKETCH, 0, 2);
            session.push_back(l);
            session.push_back(d.Constrain(dcmkind::vertical, l));
        }
        d.Leave();
        for (int i = 0; d.model_.Count() < kModel; ++i)
            d.Line(Pt3D(i, 10, 0), Pt3D(i, 11, 0), layers[static_cast<size_t>(i % kLayers)]);
    }
    std::vector<int16_t> layers;
    // The members and their constraints: what a session takes snapshots of.
    std::vector<EntData*> session;
    EntData* sketch = nullptr;
};

void EnterLeave(benchmark::State& state) {
    Document d;
    LargeModel m(d);
    for (auto _ : state) {
        sketch_PrepareEdit(m.sketch);
        sketch_Enter(m.sketch);
        sketch_Leave();
        state.PauseTiming();
        d.history_.Clear();
        state.ResumeTiming();
    }
    state.counters["entities"] = d.model_.Count();
}
BENCHMARK(EnterLeave)->Unit(benchmark::kMillisecond);

void HideShowAlone(benchmark::State& state) {
    Document d;
    LargeModel m(d);
    for (auto _ : state) {
        for (int16_t id : m.layers)
            d.table_.SetFlags(id, 0, LAYER_VISIBLE);
        d.table_.Refresh(LAYER_REFRESH_VISIBILITY, 0);
        d.history_.InitList("Snapshot", 1);
        for (EntData* e : m.session) {
            e->Undo(UNDO_MISC_DATA, 0);
            undo_SaveHeader(e);
            undo_SaveLinks(e);
        }
        d.history_.CloseList();
        for (int16_t id : m.layers)
            d.table_.SetFlags(id, 1, LAYER_VISIBLE);
        d.table_.Refresh(LAYER_REFRESH_VISIBILITY, 0);
        state.PauseTiming();
        d.history_.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(HideShowAlone)->Unit(benchmark::kMillisecond);

// A sketch of 1,000 closed rectangles with horizontal and vertical sides.
struct Rectangles {
    explicit Rectangles(Document& d) {
        sketch = d.Sketch();
        for (int i = 0; i < kRectangles; ++i) {
            const double x = 6.0 * i;
            const Pt3D c[4] = {{x, 0, 0}, {x + 4, 0, 0}, {x + 4, 3, 0}, {x, 3, 0}};
            LineClass* side[4];
            for (int k = 0; k < 4; ++k) {
                side[k] = d.Line(c[k], c[(k + 1) % 4]);
                link_Add(side[k], sketch, LINK_SKETCH, 0, 2);
            }
            for (int k = 0; k < 4; ++k)
                d.Constrain(dcmkind::coincident, side[k], side[(k + 1) % 4])->PointSelectors = {
                    DCM_SEL_END, DCM_SEL_START};
            d.Constrain(dcmkind::horizontal, side[0]);
            d.Constrain(dcmkind::horizontal, side[2]);
            d.Constrain(dcmkind::vertical, side[1]);
            d.Constrain(dcmkind::vertical, side[3]);
            if (i == 0)
                corner = side[2];
        }
        corner->AddPointMark(0, 1);
        d.Leave();
    }
    EntData* sketch = nullptr;
    LineClass* corner = nullptr;
};

void DragSteps(benchmark::State& state) {
    Document d;
    Rectangles r(d);
    sketch_PrepareEdit(r.sketch);
    sketch_Enter(r.sketch);
    kelList list;
    list.Add(r.corner);
    for (auto _ : state) {
        state.PauseTiming();
        const Pt3D start = r.corner->RefPts(0);
        for (int i = 1; i <= kSteps; ++i)
            d.port_.points.push_back(start + Pt3D(0.01 * i, 0.005 * i, 0));
        state.ResumeTiming();
        sketch_DragEntities(list, start);
    }
    state.counters["per_step_ms"] =
        benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    sketch_Leave();
}
BENCHMARK(DragSteps)->Unit(benchmark::kMillisecond);

void DriverDragAlone(benchmark::State& state) {
    Document d;
    Rectangles r(d);
    EntUniqueList members;
    sketch_CollectEntities(r.sketch, &members, true);
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            Pt3D by(0.01, 0.005, 0);
            dcm_Drag(r.sketch, members, &by);
        }
        dcm_EndDrag();
    }
    state.counters["per_step_ms"] =
        benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DriverDragAlone)->Unit(benchmark::kMillisecond);

void Hover(benchmark::State& state) {
    Document d;
    LineClass* line = d.Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    for (int i = 0; i < kConstraints; ++i) {
        DCMClass* c = d.Constrain(dcmkind::horizontal, line);
        const Pt3D at(1000 + i % 100, 1000 + i / 100, 0);
        c->AssignPts(&at, 1);
        c->Flags().shown = 1;
    }
    // Each iteration: the pointer arrives, comes to rest, and rests past the
    // delay, so that the third event checks every constraint.
    for (auto _ : state) {
        d.port_.ticks = 0;
        sketch_WatchHover(500, 10);
        sketch_WatchHover(10, 10);
        sketch_WatchHover(11, 10);
        d.port_.ticks = 1000;
        benchmark::DoNotOptimize(sketch_WatchHover(10, 10));
    }
    state.counters["events"] = 4;
    sketch_EndHover();
}
BENCHMARK(Hover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
