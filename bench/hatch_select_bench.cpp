// Hatching a selected boundary of 100, 1,000 and 5,000 lines (a closed
// polygon of lines round a circle): Hatch_CreateFromSelection with its
// checks (one plane, closed, no two curves crossing) and the hatch made,
// against the bare pairwise curve_Intersect sweep over the same lines.
// Targets: ours at most 1.5 times the sweep; 5,000 lines under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/selection/selection.h"

namespace {

// The lines of the polygon in a model list, all selected.
class Boundary {
  public:
    explicit Boundary(int n) {
        ModelList = &model_;
        selection_Create();
        std::vector<Pt3D> corners;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            corners.emplace_back(10 * std::cos(a), 10 * std::sin(a), 0);
        }
        for (int i = 0; i < n; ++i) {
            auto* line = new LineClass(&corners[i], &corners[(i + 1) % n]);
            line->Flags().shown = 1;
            model_.Append(line);
            lines_.push_back(line);
        }
        pattern_.name = "Bench";
        HLayer family;
        family.LayerHeight = 1.0;
        pattern_.layers.push_back(family);
    }
    ~Boundary() {
        selection_Delete();
        model_.Reset();
        ModelList = nullptr;
    }
    // The hatch made; the seconds it took. The hatch goes again afterwards.
    double Hatch(bool* made) {
        for (LineClass* l : lines_)
            gSelect->Select(l, false, 1, false);
        const double seconds =
            bench::TimeOf([&] { *made = Hatch_CreateFromSelection(gSelect, 1.0, 0.0, pattern_, true); });
        gSelect->DeselectAll(false);
        for (EntListElement* e = model_.GetHead(); e != nullptr;) {
            if (e->GetEntity()->Type() != ENT_HATCH) {
                e = e->Next();
                continue;
            }
            link_RemoveAll(e->GetEntity(), 0, 0);
            e = model_.RemoveEntity(e->GetEntity());
        }
        return seconds;
    }
    // The pairwise sweep; the crossings it found (corners included).
    double Sweep(int* found) {
        return bench::TimeOf([&] {
            Pt3D points[CURVE_INTERSECT_CAPACITY];
            int total = 0;
            for (std::size_t i = 0; i < lines_.size(); ++i)
                for (std::size_t j = i + 1; j < lines_.size(); ++j) {
                    int count = 0;
                    curve_Intersect(lines_[i], lines_[j], 0, points, &count);
                    total += count;
                }
            *found = total;
        });
    }

  private:
    EntListClass model_{EntListOwnership::Owning};
    std::vector<LineClass*> lines_;
    HatchDef pattern_;
};

void BM_HatchSelection(benchmark::State& state) {
    Boundary boundary(static_cast<int>(state.range(0)));
    bool made = false;
    int found = 0;
    boundary.Hatch(&made);
    boundary.Sweep(&found);
    if (!bench::Agree(state, made && found == state.range(0),
                      "the polygon was not hatched as one closed outline"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return boundary.Hatch(&made); }, [&] { return boundary.Sweep(&found); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["sweep_points"] = found;
}
BENCHMARK(BM_HatchSelection)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
