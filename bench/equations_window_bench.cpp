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
//
// And the window's grid over 2,000 equations (Qt offscreen), scrolled to its
// last page, where a grid that walked the list for each row would cost
// rows squared:
//
//   GridRefreshAndPaint   equations_Refresh (the rows filtered by sketch and
//                         kind again) and the grid painted, against a plain
//                         owner-drawn control in the same window painting the
//                         same page's rows (fill, name, value, expression,
//                         groove) straight from the list with no filter;
//                         "ratio" = ours / reference (target: within 2x)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/base/calc.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winclasses.h"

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

// ---------------------------------------------------------------- the grid

constexpr int kGridRows = 2000;
const void* g_gridDocument = nullptr;

// The reference: the page's rows painted from the list as they stand.
class PlainRows : public kelOwnerDrawControl {
  public:
    PlainRows(kelDialog* dialog, const kelRect& rect) : kelOwnerDrawControl(dialog, 900, 0, "", rect) {}
    void OnPaint(kelDialog*, kelEvent* event) override {
        event->result = 1;
        kelRect client;
        EquationList* list = equation_CurrentList();
        if (!GetClientRect(&client) || list == nullptr)
            return;
        Color8 previous;
        win2d_SetBackColor(&previous, GetBackColor());
        if (static_cast<kelEventOwnerDraw*>(event)->erase != 0)
            win2d_FillRect(1, client.left, client.top, client.right, client.bottom, 0);
        win2d_SetFont(0, 10, 0x80);
        const int page = (client.bottom - client.top) / EQUATIONS_ROW_HEIGHT + 1;
        const size_t first = list->Size() > static_cast<size_t>(page) ? list->Size() - page : 0;
        int y = client.top;
        for (size_t i = first; i < list->Size(); ++i) {
            y += EQUATIONS_ROW_HEIGHT;
            const DCMEquation& r = *list->At(i);
            const auto y16 = static_cast<int16_t>(y);
            win2d_SetColor(GetBackColor());
            win2d_FillRect(2, client.left, static_cast<int16_t>(y - 19), client.right, y16, 0);
            win2d_SetColor(Color8{0, 0, 0});
            win2d_DrawText(static_cast<int16_t>(client.left + 6), static_cast<int16_t>(y - 5),
                           r.Name().c_str());
            win2d_DrawReal(static_cast<int16_t>(client.left + 66), static_cast<int16_t>(y - 5), r.value, 7,
                           2);
            win2d_DrawText(static_cast<int16_t>(client.left + 126), static_cast<int16_t>(y - 5),
                           r.Expression().c_str());
            win2d_MoveTo(client.left, y16);
            win2d_LineTo(client.right, y16);
        }
        win2d_SetBackColor(nullptr, previous);
    }
};

struct GridWorld {
    GridWorld() {
        drawing = std::make_unique<bench::DrawingWindow>(400, 300);
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        for (int i = 0; i < kGridRows; ++i) {
            auto eq = std::make_unique<DCMEquation>(DCM_SUB_WINDOW);
            eq->SetName("v" + std::to_string(i));
            eq->SetExpression(i == 0 ? "1" : "v" + std::to_string(i - 1) + " + 1");
            eq->value = i + 1;
            list.Append(std::move(eq));
        }
        equation_SetCurrentList(&list);
        g_gridDocument = &list;
        equations_SetDocumentKey([] { return g_gridDocument; });
        equations_Show(1);
        window = equations_Window();
        if (window == nullptr || window->Grid() == nullptr)
            return;
        // The equations only: every row passes, but through both filters.
        auto* kinds = static_cast<kelDropDownControl*>(window->FindControl(EQUATIONS_KINDS));
        kinds->SelectByData(4, nullptr);
        window->ApplySelection(true);
        kelRect r;
        window->Grid()->GetClientRect(&r);
        plain = new PlainRows(window, kelRect(5, 44, 285, static_cast<int16_t>(44 + r.bottom - r.top)));
        window->AddControl(plain);
        window->Grid()->SetVScrollPos(1 << 30);  // clamped to the last page
    }
    static GridWorld& TheGrid();
    std::unique_ptr<bench::DrawingWindow> drawing;
    EquationList list;
    kelEquationDlgC* window = nullptr;
    PlainRows* plain = nullptr;
};

GridWorld& GridWorld::TheGrid() {
    static GridWorld* world = new GridWorld;
    return *world;
}

void BM_GridRefreshAndPaint(benchmark::State& state) {
    GridWorld& w = GridWorld::TheGrid();
    if (w.window == nullptr || w.plain == nullptr) {
        state.SkipWithError("the equations window did not open");
        return;
    }
    equations_Refresh(1);
    if (!bench::Agree(state, w.window->Grid()->RowCount() == kGridRows,
                      std::to_string(w.window->Grid()->RowCount()) + " rows listed, not 2,000"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // The refresh recounts the rows and paints the grid.
            return bench::TimeOf([&] { equations_Refresh(1); });
        },
        [&] { return bench::TimeOf([&] { w.plain->Redraw(true); }); });
    state.counters["rows"] = w.window->Grid()->RowCount();
    state.counters["scroll"] = w.window->Grid()->GetVScrollPos();
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(BM_GridRefreshAndPaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { equations_Show(0); });
}
