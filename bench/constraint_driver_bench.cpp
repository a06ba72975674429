// The constraint driver against the 2D solver alone.
//
//   DriverSolve         dcm_Solve of 1,000 independent rectangles on a tilted
//                       sketch plane (4 lines each: closed corners, horizontal
//                       and vertical sides, two driving lengths, the first
//                       corner fixed), from the same perturbed start each time
//   SolverAlone         the same model (the same geometry, ties and
//                       dimensions) built directly in the solver over plain
//                       records, and evaluated: the driver's solve must stay
//                       within 3x of it (target: under 0.25 s)
//   DragStep            one dcm_Drag step of a corner in that sketch (the second
//                       lengths left out so the drag can move it), without the
//                       view redraw, the steps of one drag sharing their model
//                       (target: under 16 ms)
//   SmallSketch/N       dcm_Solve of a 5-line sketch while the model list holds
//                       N other entities (0 and 50,000): the driver touches only
//                       the sketch's own entities, so both must take the same
//                       time (target: within 1.5x)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/constraints/solver_node.h"
#include "platform/solver2d/dimension_system.h"

namespace {

constexpr int kRectangles = 1000;

struct Frame {
    Pt3D origin{1, 2, 3};
    Pt3D x, y, n;
    Frame() {
        n = Pt3D(1, 1, 1);
        n.Normalize();
        x = Pt3D(1, -1, 0);
        x.Normalize();
        y = n ^ x;
    }
    Pt3D At(double u, double v) const { return origin + x * u + y * v; }
};

// The corners of rectangle i near (but not at) their solution: 4 x 3 at (6i, 0).
void StartCorners(int i, double (&c)[4][2]) {
    const double x0 = 6.0 * i, d = 0.05 * ((i % 7) - 3);
    const double corners[4][2] = {{x0, 0}, {x0 + 4 + d, 0.1}, {x0 + 4 - d, 3 + d}, {x0 + 0.1, 3 - d}};
    for (int k = 0; k < 4; ++k) {
        c[k][0] = corners[k][0];
        c[k][1] = corners[k][1];
    }
}

// A sketch of rectangles as entities, kept for the whole run.
class RectangleSketch {
  public:
    RectangleSketch(int count, bool secondLength, int others = 0, int freeLines = 0) {
        ent_SetLinkPort(link_EntityPort());
        previous_ = ModelList;
        ModelList = &model_;
        sketch_ = new SolidClass();
        sketch_->SetSubType(solidsub::sketch);
        sketch_SetFrame(sketch_, frame_.origin, frame_.n, frame_.x);
        model_.Append(sketch_);
        for (int a = 0; a < 2; ++a) {
            const Pt3D p0 = frame_.At(0, 0), p1 = a == 0 ? frame_.At(10, 0) : frame_.At(0, 10);
            axes_[a] = Add(new LineClass(&p0, &p1));
            link_Add(axes_[a], sketch_, LINK_SKETCH_AXIS, 0, LINK_STATE_NORMAL);
        }
        for (int i = 0; i < count; ++i) {
            LineClass* side[4];
            for (int k = 0; k < 4; ++k) {
                side[k] = Add(new LineClass(&frame_.origin, &frame_.origin));
                link_Add(side[k], sketch_, LINK_SKETCH, 0, LINK_STATE_NORMAL);
                lines_.push_back(side[k]);
            }
            for (int k = 0; k < 4; ++k) {
                DCMClass* c = Constrain(dcmkind::coincident, side[k], side[(k + 1) % 4]);
                c->PointSelectors = {DCM_SEL_END, DCM_SEL_START};
            }
            Constrain(dcmkind::horizontal, side[0], nullptr);
            Constrain(dcmkind::horizontal, side[2], nullptr);
            Constrain(dcmkind::vertical, side[1], nullptr);
            Constrain(dcmkind::vertical, side[3], nullptr);
            Constrain(dcmkind::fixed, side[0], nullptr)->Value = 0;
            Length(side[0], "4");
            if (secondLength)
                Length(side[1], "3");
        }
        for (int i = 0; i < freeLines; ++i) {
            const Pt3D a = frame_.At(-2, i), b = frame_.At(-1, i + 0.5);
            link_Add(Add(new LineClass(&a, &b)), sketch_, LINK_SKETCH, 0, LINK_STATE_NORMAL);
        }
        for (int i = 0; i < others; ++i) {
            const Pt3D a(i, 100, 0), b(i, 101, 0);
            Add(new LineClass(&a, &b));
        }
        Reset();
        sketch_CollectEntities(sketch_, &members_, true);
    }
    ~RectangleSketch() {
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        ModelList = previous_;
    }

    // Every rectangle back at its perturbed start.
    void Reset() {
        for (size_t i = 0; i < lines_.size(); i += 4) {
            double c[4][2];
            StartCorners(static_cast<int>(i / 4), c);
            for (int k = 0; k < 4; ++k) {
                const Pt3D a = frame_.At(c[k][0], c[k][1]);
                const Pt3D b = frame_.At(c[(k + 1) % 4][0], c[(k + 1) % 4][1]);
                lines_[i + static_cast<size_t>(k)]->SetPts(0, a.x, a.y, a.z);
                lines_[i + static_cast<size_t>(k)]->SetPts(1, b.x, b.y, b.z);
                lines_[i + static_cast<size_t>(k)]->Update();
            }
        }
    }

    SolidClass* sketch() { return sketch_; }
    const EntUniqueList& members() const { return members_; }
    LineClass* line(size_t i) { return lines_[i]; }

  private:
    template <class T>
    T* Add(T* e) {
        model_.Append(e);
        return e;
    }
    DCMClass* Constrain(int16_t kind, EntData* a, EntData* b) {
        auto* c = Add(new DCMClass(kind));
        link_Add(a, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        if (b != nullptr)
            link_Add(b, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }
    void Length(LineClass* line, const char* value) {
        auto* d = Add(new DimenClass());
        d->SetKind(DIM_KIND_LINEAR);
        d->SetText(value);
        d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
        Constrain(dcmkind::linearDimension, line, d);
    }

    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
    Frame frame_;
    SolidClass* sketch_ = nullptr;
    LineClass* axes_[2] = {nullptr, nullptr};
    std::vector<LineClass*> lines_;
    EntUniqueList members_;
};

// The add-on axes step of the sketch subsystem: the two axis lines, fixed.
void AddAxes(EntData*) {
    for (int a = 1; a <= 2; ++a)
        if (EntData* axis = dcm_SketchAxis(a))
            dcm_AddEntityGeometry(axis, true);
}

struct AxesHook {
    AxesHook() {
        DcmBuildHooks hooks;
        hooks.addSketchAxes = &AddAxes;
        dcm_SetBuildHooks(hooks);
    }
    ~AxesHook() { dcm_SetBuildHooks({}); }
};

void DriverSolve(benchmark::State& state) {
    AxesHook hook;
    RectangleSketch sketch(kRectangles, true);
    for (auto _ : state) {
        state.PauseTiming();
        sketch.Reset();
        state.ResumeTiming();
        if (dcm_Solve(sketch.sketch(), sketch.members()) != 1)
            state.SkipWithError("the sketch did not solve");
    }
    state.counters["rectangles"] = kRectangles;
}
BENCHMARK(DriverSolve)->Unit(benchmark::kMillisecond);

// ---- the solver alone over plain records ----

struct Geometry {
    int type;  // solver2d::geometry_type
    double p[2];
    double d[2];
};

struct Dimension {
    int type;  // solver2d::dimension_type
    double value;
};

int GType(void* g) {
    return static_cast<Geometry*>(g)->type;
}
void GPoint(double out[2], void* g) {
    out[0] = static_cast<Geometry*>(g)->p[0];
    out[1] = static_cast<Geometry*>(g)->p[1];
}
void GDirection(double out[2], void* g) {
    out[0] = static_cast<Geometry*>(g)->d[0];
    out[1] = static_cast<Geometry*>(g)->d[1];
}
int DType(void* d) {
    return static_cast<Dimension*>(d)->type;
}
double DValue(void* d) {
    return static_cast<Dimension*>(d)->value;
}
void Move(const double m[9], void* g) {
    auto* r = static_cast<Geometry*>(g);
    const double x = r->p[0], y = r->p[1], dx = r->d[0], dy = r->d[1];
    r->p[0] = m[0] * x + m[1] * y + m[2];
    r->p[1] = m[3] * x + m[4] * y + m[5];
    r->d[0] = m[0] * dx + m[1] * dy;
    r->d[1] = m[3] * dx + m[4] * dy;
}

// The rectangles' model as the driver builds it: per line a line node and its
// two end points tied onto it; corners, horizontal and vertical sides against
// the fixed axes, the fixed first corner and the two lengths.
void SolverAlone(benchmark::State& state) {
    using namespace solver2d;
    for (auto _ : state) {
        std::vector<Geometry> geometry;
        std::vector<Dimension> dimensions;
        geometry.reserve(2 * 3 + kRectangles * 12);
        dimensions.reserve(kRectangles * 20 + 8);
        dimension_system system;
        frustum_functions table{};
        system.enquire_frustum_functions(&table);
        table.geometry_type = GType;
        table.point_position = GPoint;
        table.line_point = GPoint;
        table.line_direction = GDirection;
        table.dimension_type = DType;
        table.dimension_value = DValue;
        table.transform = Move;
        system.register_frustum_functions(&table);
        const auto addLine = [&](double x0, double y0, double x1, double y1, bool fixed, g_node ends[2]) {
            geometry.push_back({1, {x0, y0}, {x1 - x0, y1 - y0}});
            const g_node line = system.add_g(&geometry.back());
            if (fixed)
                system.fix(line);
            for (int e = 0; e < 2; ++e) {
                geometry.push_back({0, {e == 0 ? x0 : x1, e == 0 ? y0 : y1}, {0, 0}});
                ends[e] = system.add_g(&geometry.back());
                dimensions.push_back({static_cast<int>(dimension_type::coincident), 0});
                system.add_d(&dimensions.back(), ends[e], line);
                if (fixed)
                    system.fix(ends[e]);
            }
            return line;
        };
        g_node axisEnds[2][2];
        const g_node axisX = addLine(0, 0, 10, 0, true, axisEnds[0]);
        const g_node axisY = addLine(0, 0, 0, 10, true, axisEnds[1]);
        for (int i = 0; i < kRectangles; ++i) {
            double c[4][2];
            StartCorners(i, c);
            g_node lines[4], ends[4][2];
            for (int k = 0; k < 4; ++k)
                lines[k] = addLine(c[k][0], c[k][1], c[(k + 1) % 4][0], c[(k + 1) % 4][1], false, ends[k]);
            for (int k = 0; k < 4; ++k) {
                dimensions.push_back({static_cast<int>(dimension_type::coincident), 0});
                system.add_d(&dimensions.back(), ends[k][1], ends[(k + 1) % 4][0]);
            }
            for (int k = 0; k < 4; ++k) {
                dimensions.push_back({static_cast<int>(dimension_type::parallel), 0});
                if (k % 2 == 0)
                    system.add_d(&dimensions.back(), lines[k], axisX);
                else
                    system.add_d(&dimensions.back(), axisY, lines[k]);
            }
            system.fix(ends[0][0]);
            dimensions.push_back({static_cast<int>(dimension_type::distance), 4});
            system.add_d(&dimensions.back(), ends[0][0], ends[0][1]);
            dimensions.push_back({static_cast<int>(dimension_type::distance), 3});
            system.add_d(&dimensions.back(), ends[1][0], ends[1][1]);
        }
        if (system.evaluate(0, nullptr, 1) != evaluation_type::solved)
            state.SkipWithError("the model did not solve");
        benchmark::DoNotOptimize(geometry.data());
    }
    state.counters["rectangles"] = kRectangles;
}
BENCHMARK(SolverAlone)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state) {
    AxesHook hook;
    RectangleSketch sketch(kRectangles, false);
    // The top side's start (the third corner of the first rectangle) is dragged.
    LineClass* top = sketch.line(2);
    top->AddPointMark(0, 1);
    double sign = 1;
    for (auto _ : state) {
        Pt3D by = Pt3D(0, 0.01 * sign, 0);
        sign = -sign;
        const Frame f;
        by = f.y * by.y;
        if (dcm_Drag(sketch.sketch(), sketch.members(), &by) != DCM_DRAG_DONE)
            state.SkipWithError("the drag was refused");
    }
    dcm_EndDrag();
    state.counters["rectangles"] = kRectangles;
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

void SmallSketch(benchmark::State& state) {
    AxesHook hook;
    // A rectangle and one free line: five lines.
    RectangleSketch sketch(1, true, static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        state.PauseTiming();
        sketch.Reset();
        state.ResumeTiming();
        if (dcm_Solve(sketch.sketch(), sketch.members()) != 1)
            state.SkipWithError("the sketch did not solve");
    }
    state.counters["others"] = static_cast<double>(state.range(0));
}
BENCHMARK(SmallSketch)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
