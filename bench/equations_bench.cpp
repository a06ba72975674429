// Equations solved with a sketch.
//
//   Constants          dcm_Solve of 100 rectangles whose 100 driving widths
//                      hold their typed values (no equations)
//   ChainedLinear      the same sketch with the widths chained by 100 linear
//                      equations (D1 a constant, Dn = D(n-1) + 0.01): within
//                      1.5x of Constants
//   Linear20/General20 20 widths tied by linear equations, and the same 20
//                      written as general expressions (evaluated by the solver
//                      through the expression evaluator, names found through
//                      the list's index): General20 within 3x of Linear20
//   DefaultName        dcm_DefaultDimensionName in a model of 1,000
//                      dimensions (target: under 5 ms)
//   SyncTexts          sketch_SyncDimensionTexts of a sketch of 500
//                      rectangles: 1,000 driving dimensions, each with its
//                      equation (target: under 5 ms)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/constraints/dcm_solve.h"

namespace {

// Tied names widths up to D21 and ChainedLinear one per rectangle, so a count below 21 would leave
// equations without a dimension of their name.
constexpr int kRectangles = 100;

// Rectangles of width Dn (driving) and height 3, each held at its own corner.
class Sketch {
  public:
    // Points the global ModelList, the build hooks and the current equation list at this object's
    // own data. The destructor undoes this, so sketches must be destroyed in the reverse order of
    // their making.
    explicit Sketch(int count) {
        ent_SetLinkPort(link_EntityPort());
        previous_ = ModelList;
        ModelList = &model_;
        sketch_ = Add(new SolidClass());
        sketch_->SetSubType(solidsub::sketch);
        sketch_SetFrame(sketch_, Pt3D(), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
        // The axes are linked as LINK_SKETCH_AXIS and kept out of lines_, so Reset does not move
        // them.
        for (int a = 0; a < 2; ++a) {
            const Pt3D p0, p1 = a == 0 ? Pt3D(10, 0, 0) : Pt3D(0, 10, 0);
            link_Add(Add(new LineClass(&p0, &p1)), sketch_, LINK_SKETCH_AXIS, 0, LINK_STATE_NORMAL);
        }
        for (int i = 0; i < count; ++i) {
            LineClass* side[4];
            for (int k = 0; k < 4; ++k) {
                const Pt3D o;
                side[k] = Add(new LineClass(&o, &o));
                link_Add(side[k], sketch_, LINK_SKETCH, 0, LINK_STATE_NORMAL);
                lines_.push_back(side[k]);
            }
            // The end of side k meets the start of the next one, and the modulo closes side 3 back
            // onto side 0. The selectors follow the order in which Constrain links the two lines.
            for (int k = 0; k < 4; ++k)
                Constrain(dcmkind::coincident, side[k], side[(k + 1) % 4])->PointSelectors = {DCM_SEL_END,
                                                                                              DCM_SEL_START};
            Constrain(dcmkind::horizontal, side[0], nullptr);
            Constrain(dcmkind::horizontal, side[2], nullptr);
            Constrain(dcmkind::vertical, side[1], nullptr);
            Constrain(dcmkind::vertical, side[3], nullptr);
            // The other constraints settle only directions and sizes; without this one each
            // rectangle could still slide about the plane.
            Constrain(dcmkind::fixed, side[0], nullptr)->Value = 0;
            widths_.push_back(Length(side[0], "4", ("D" + std::to_string(i + 1)).c_str()));
            Length(side[1], "3", ("H" + std::to_string(i + 1)).c_str());
        }
        // Both ends of every side were made at one point, so the lines need their real corners
        // before the members are collected.
        Reset();
        // Collected once, after every link is made; Solve reuses this list, so a line linked later
        // would not be in it.
        sketch_CollectEntities(sketch_, &members_, true);
        hooksBefore_ = dcm_BuildHooks();
        DcmBuildHooks hooks;
        hooks.addSketchAxes = [](EntData*) {
            for (int a = 1; a <= 2; ++a)
                if (EntData* axis = dcm_SketchAxis(a))
                    dcm_AddEntityGeometry(axis, true);
        };
        hooks.addDrivingDimensions = &dcm_AddDrivingDimensions;
        hooks.addEquations = &dcm_AddEquations;
        hooks.afterSolve = &dcm_AfterEquationSolve;
        dcm_SetBuildHooks(hooks);
        equation_SetCurrentList(&equations_);
    }
    // Runs before the members are destroyed, so every entity is still alive while its links are
    // removed; model_ frees the entities only afterwards.
    ~Sketch() {
        equation_SetCurrentList(nullptr);
        dcm_SetBuildHooks(hooksBefore_);
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                link_RemoveAll(e->GetEntity(), 0, 0);
        ModelList = previous_;
    }
    // Puts the lines slightly off a 4 by 3 rectangle, so that each solve has work to do. As i
    // steps by four, i % 8 is 0 or 4: the second rectangle (i = 4) starts at (6, 20), the third (i
    // = 8) at (12, 0).
    void Reset() {
        for (size_t i = 0; i < lines_.size(); i += 4) {
            const double x0 = 6.0 * static_cast<double>(i / 4), y0 = 5.0 * static_cast<double>(i % 8);
            const double c[4][2] = {
                {x0, y0}, {x0 + 4.1, y0 + 0.1}, {x0 + 3.9, y0 + 3.1}, {x0 + 0.1, y0 + 2.9}};
            for (int k = 0; k < 4; ++k) {
                LineClass* l = lines_[i + static_cast<size_t>(k)];
                l->SetPts(0, c[k][0], c[k][1], 0);
                l->SetPts(1, c[(k + 1) % 4][0], c[(k + 1) % 4][1], 0);
                l->Update();
            }
        }
        // Only the widths are typed again; the heights keep the "3" they were built with.
        for (DimenClass* w : widths_)
            w->SetText("4");
    }
    // The list owns the equation. The name must match one given to Length, such as D7 or H7, for
    // the equation to belong to that dimension.
    void Equation(const std::string& name, const std::string& expression) {
        auto eq = std::make_unique<DCMEquation>(DCM_SUB_LENGTH);
        eq->SetName(name);
        eq->SetExpression(expression);
        equations_.Append(std::move(eq));
    }
    bool Solve() { return dcm_Solve(sketch_, members_) == 1; }
    SolidClass* sketch() { return sketch_; }

  private:
    // The owning model_ frees the entity, so the returned pointer is only borrowed and must not be
    // deleted.
    template <class T>
    T* Add(T* e) {
        model_.Append(e);
        return e;
    }
    // Links a before b, the order PointSelectors relies on; b is null for a constraint on a single
    // line.
    DCMClass* Constrain(int16_t kind, EntData* a, EntData* b) {
        auto* c = Add(new DCMClass(kind));
        link_Add(a, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        if (b != nullptr)
            link_Add(b, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
        return c;
    }
    // The dimension is linked to its line, and a separate constraint then ties line and dimension
    // together.
    DimenClass* Length(LineClass* line, const char* value, const char* name) {
        auto* d = Add(new DimenClass());
        d->SetKind(DIM_KIND_LINEAR);
        d->SetText(value);
        d->SetName(name);
        d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
        link_Add(line, d, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        Constrain(dcmkind::linearDimension, line, d);
        return d;
    }

    // Members are destroyed in reverse order, so the settings outlive the model, and the model
    // outlives members_ and equations_.
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
    SolidClass* sketch_ = nullptr;
    // Four entries per rectangle in side order; Reset depends on that grouping.
    std::vector<LineClass*> lines_;
    std::vector<DimenClass*> widths_;
    EntUniqueList members_;
    EquationList equations_;
    DcmBuildHooks hooksBefore_;
};

// The reset is kept out of the measured time. Without it, every iteration after the first would
// start from an already solved sketch.
void Run(benchmark::State& state, Sketch& sketch) {
    for (auto _ : state) {
        state.PauseTiming();
        sketch.Reset();
        state.ResumeTiming();
        if (!sketch.Solve())
            state.SkipWithError("the sketch did not solve");
    }
}

void Constants(benchmark::State& state) {
    Sketch sketch(kRectangles);
    Run(state, sketch);
}

void ChainedLinear(benchmark::State& state) {
    Sketch sketch(kRectangles);
    sketch.Equation("D1", "");
    // Each width refers to the one before, so D3 comes to D1 + 0.02 and D100 to D1 + 0.99.
    for (int i = 2; i <= kRectangles; ++i)
        sketch.Equation("D" + std::to_string(i), "D" + std::to_string(i - 1) + " + 0.01");
    Run(state, sketch);
}

// 20 widths tied to the first, written linear or general.
void Tied(benchmark::State& state, bool general) {
    Sketch sketch(kRectangles);
    sketch.Equation("D1", "");
    // Twenty equations, D2 to D21. For i = 5 both forms give D1 + 0.05; the brackets and the
    // factor 1 change only how it is written. The remaining widths have no equation.
    for (int i = 2; i <= 21; ++i)
        sketch.Equation("D" + std::to_string(i), general ? "(D1 + 0.01*" + std::to_string(i) + ")*1"
                                                         : "D1 + 0.01*" + std::to_string(i));
    Run(state, sketch);
}
void Linear20(benchmark::State& state) {
    Tied(state, false);
}
void General20(benchmark::State& state) {
    Tied(state, true);
}

void DefaultName(benchmark::State& state) {
    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    EntListClass* previous = ModelList;
    ModelList = &model;
    // Takes the names D1 to D1000, so no early number is free.
    for (int i = 0; i < 1000; ++i) {
        auto* d = new DimenClass();
        d->SetKind(DIM_KIND_LINEAR);
        d->SetName(("D" + std::to_string(i + 1)).c_str());
        model.Append(d);
    }
    // Lives on the stack, so it must stay out of the owning model.
    DimenClass fresh;
    for (auto _ : state)
        dcm_DefaultDimensionName(&fresh);
    // The model dies on return, so the global must stop pointing at it first.
    ModelList = previous;
}

void SyncTexts(benchmark::State& state) {
    Sketch sketch(500);
    // Covers both names of each of the 500 rectangles, which makes 1,000 equations. Nothing is
    // solved here; the loop times the text update alone.
    for (int i = 1; i <= 500; ++i) {
        sketch.Equation("D" + std::to_string(i), "");
        sketch.Equation("H" + std::to_string(i), "");
    }
    for (auto _ : state)
        sketch_SyncDimensionTexts(sketch.sketch());
    // Two dimensions for each of the 500 rectangles; a fixed number that has to follow the count
    // above.
    state.counters["dimensions"] = 1000;
}

}  // namespace

// No ratio counter is set in these runs, so the relative targets are read by comparing the printed
// times, such as ChainedLinear against Constants.
BENCHMARK(Constants)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainedLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(Linear20)->Unit(benchmark::kMillisecond);
BENCHMARK(General20)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultName)->Unit(benchmark::kMillisecond);
BENCHMARK(SyncTexts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
