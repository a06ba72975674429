// The equations window's check after a change against evaluating every
// equation once, in the same run:
//
//   CheckAndPropagate/Lattice  the cycle check and the propagation from the
//                              base of a 20-level lattice (two equations a
//                              level, each using both of the level below)
//   CheckAndPropagate/Chain    the same for a chain of 200 equations
//   EvaluateOnce/...           each equation of the same list evaluated once,
//                              in dependency order (the reference)
//
// The counter "ratio" of each CheckAndPropagate run is its time over the
// reference's (target: within 3x). A walk per path would take 2^20 steps on
// the lattice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"

namespace {

struct Model {
    EquationList list;
    EquationDeps deps;
    std::vector<DCMEquation*> order;  // dependency order
    std::string base;
};

DCMEquation* Add(Model& m, const std::string& name, const std::string& expression) {
    auto eq = std::make_unique<DCMEquation>(DCM_SUB_WINDOW);
    eq->SetName(name);
    eq->SetExpression(expression);
    eq->value = 1;
    DCMEquation* r = m.list.Append(std::move(eq));
    m.order.push_back(r);
    return r;
}

std::unique_ptr<Model> Lattice() {
    auto m = std::make_unique<Model>();
    m->base = "L0a";
    Add(*m, "L0a", "1");
    for (int level = 1; level <= 20; ++level)
        for (const char* side : {"a", "b"}) {
            const std::string name = "L" + std::to_string(level) + side;
            const std::string below = "L" + std::to_string(level - 1);
            Add(*m, name, level == 1 ? "L0a + 1" : below + "a + " + below + "b");
            m->deps.AddPair(name, below + "a");
            if (level > 1)
                m->deps.AddPair(name, below + "b");
        }
    return m;
}

std::unique_ptr<Model> Chain() {
    auto m = std::make_unique<Model>();
    m->base = "C0";
    Add(*m, "C0", "1");
    for (int i = 1; i < 200; ++i) {
        const std::string name = "C" + std::to_string(i);
        const std::string below = "C" + std::to_string(i - 1);
        Add(*m, name, below + " + 1");
        m->deps.AddPair(name, below);
    }
    return m;
}

void Install(Model& m) {
    equation_SetCurrentList(&m.list);
    CalcServices s;
    s.namedValue = &equations_NamedValue;
    calc_SetServices(s);
}

double SecondsOf(const std::function<void()>& step, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void Reference(Model& m) {
    for (DCMEquation* r : m.order) {
        double v = 0;
        if (equations_EvaluateFor(*r, r->Expression(), &v))
            r->value = v;
    }
}

void Check(Model& m) {
    benchmark::DoNotOptimize(equations_CycleMessage(m.deps, m.list));
    benchmark::DoNotOptimize(equations_PropagateChange(m.deps, m.list, m.base));
}

void BM_CheckAndPropagate(benchmark::State& state, std::unique_ptr<Model> (*make)()) {
    std::unique_ptr<Model> m = make();
    Install(*m);
    for (auto _ : state)
        Check(*m);
    const double ours = SecondsOf([&] { Check(*m); }, 20);
    const double reference = SecondsOf([&] { Reference(*m); }, 20);
    state.counters["ratio"] = ours / reference;
    equation_SetCurrentList(nullptr);
    calc_SetServices(CalcServices());
}

void BM_EvaluateOnce(benchmark::State& state, std::unique_ptr<Model> (*make)()) {
    std::unique_ptr<Model> m = make();
    Install(*m);
    for (auto _ : state)
        Reference(*m);
    equation_SetCurrentList(nullptr);
    calc_SetServices(CalcServices());
}

BENCHMARK_CAPTURE(BM_CheckAndPropagate, Lattice, &Lattice)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckAndPropagate, Chain, &Chain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EvaluateOnce, Lattice, &Lattice)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EvaluateOnce, Chain, &Chain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
