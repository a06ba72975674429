// Automatic constraints and constraint symbols.
//
//   AttachLine      the seven rules for one new line in a model of 10,000
//                   curves that it does not touch (target: under 2 ms)
//   Auto500         the Auto tool's rules on 500 lines, a grid of corners
//                   that meet (target: under 200 ms)
//   SymbolsZoomed   10,000 equal-length symbols drawn after a zoom, each
//                   rebuilt at its new size (target: within 1.5x of RawStrokes)
//   RawStrokes      the same strokes drawn raw through draw_PolyLine3D
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/sketch/sketch_autocon.h"

namespace {

class Model {
  public:
    Model() {
        previous_ = ModelList;
        ModelList = &model_;
    }
    ~Model() {
        for (EntListElement* e = model_.GetHead(); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        model_.Clear(1);
        ModelList = previous_;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Update();
        model_.Append(line);
        return line;
    }
    EntListClass model_{EntListOwnership::Owning};

  private:
    EntListClass* previous_ = nullptr;
};

void AttachLine(benchmark::State& state) {
    AppSettingsScope app;
    Model m;
    // 10,000 short tilted strokes on a 100 x 100 grid, one unit apart.
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            m.Line(Pt3D(i, j, 0), Pt3D(i + 0.3, j + 0.2, 0));
    LineClass* added = m.Line(Pt3D(200.5, 200.5, 0), Pt3D(201.2, 201.9, 0));
    for (auto _ : state)
        autocon_ForEntity(added);
}

void Auto500(benchmark::State& state) {
    AppSettingsScope app;
    Model m;
    kelList list;
    // 250 corners of two lines each, the second starting where the first ends.
    for (int i = 0; i < 250; ++i) {
        const double x = (i % 25) * 10.0, y = (i / 25) * 10.0;
        list.Add(m.Line(Pt3D(x, y, 0), Pt3D(x + 4, y + 0.5, 0)));
        list.Add(m.Line(Pt3D(x + 4, y + 0.5, 0), Pt3D(x + 4.5, y + 4, 0)));
    }
    for (auto _ : state) {
        const double tolerance = autocon_SetTolerance(list);
        constr_CoincidentAmong(list, false, tolerance);
        constr_AxisRulesAmong(list);
        constr_TangentAmong(list, false);
        constr_ConcentricAmong(list, false);
        constr_EqualRadiusAmong(list);
    }
}

// A plan view 100 units wide on 1,000 pixels whose strokes go to a buffer.
class PlanView : public EntServices {
  public:
    double width = 100.0;
    double Scale() const { return 1000.0 / width; }
    Pt3D WorldToView(const Pt3D& p) const override { return p; }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        *x = static_cast<int32_t>(std::lround(p.x * Scale()));
        *y = static_cast<int32_t>(std::lround(-p.y * Scale()));
    }
    Pt3D ScreenToWorld(int x, int y) const override { return Pt3D(x / Scale(), -y / Scale(), 0); }
    bool ViewToWorld(const Pt3D& v, Pt3D* w) const override {
        *w = v;
        return true;
    }
    void view_WorldBoxToViewBox(const Pt3D& a, const Pt3D& b, Pt3D* va, Pt3D* vb) const override {
        *va = a;
        *vb = b;
    }
    double ViewWidth() const override { return width; }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        for (int i = 0; i < count; ++i)
            sink += points[i].x + points[i].y;
    }
    double sink = 0.0;
};

struct Symbols {
    Symbols() {
        ent_SetServices(&view);
        for (int i = 0; i < 10000; ++i) {
            auto c = std::make_unique<DCMClass>(dcmkind::equalLength);
            const Pt3D at((i % 100) * 1.0, (i / 100) * 1.0, 0);
            c->AssignPts(&at, 1);
            all.push_back(std::move(c));
        }
    }
    ~Symbols() { ent_SetServices(nullptr); }
    PlanView view;
    std::vector<std::unique_ptr<DCMClass>> all;
};

void SymbolsZoomed(benchmark::State& state) {
    AppSettingsScope app;
    Symbols s;
    for (auto& c : s.all)
        c->Draw(1);
    bool in = true;
    for (auto _ : state) {
        // A fourfold zoom: the views refresh the screen boxes, then redraw.
        s.view.width = in ? 25.0 : 100.0;
        in = !in;
        for (auto& c : s.all)
            c->ComputeExtents(4);
        for (auto& c : s.all)
            c->Draw(1);
    }
    benchmark::DoNotOptimize(s.view.sink);
}

void RawStrokes(benchmark::State& state) {
    AppSettingsScope app;
    Symbols s;
    std::vector<Pt3D> strokes;
    for (auto& c : s.all) {
        c->Tessellate(0, 0, 0);
        for (int i = 0; i < c->NumDPoints(); ++i)
            strokes.emplace_back(c->DPoints()[i].x, c->DPoints()[i].y, c->DPoints()[i].z);
    }
    const LineFont pen;
    for (auto _ : state) {
        for (auto& c : s.all)
            c->ComputeExtents(4);
        for (std::size_t i = 0; i + 1 < strokes.size(); i += 2)
            ent_Services().draw_PolyLine3D(&strokes[i], 2, pen);
    }
    benchmark::DoNotOptimize(s.view.sink);
}

}  // namespace

BENCHMARK(AttachLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Auto500)->Unit(benchmark::kMillisecond);
BENCHMARK(SymbolsZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(RawStrokes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
