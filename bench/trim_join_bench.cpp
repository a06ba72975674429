// Trimming and joining against large selections, ours against the plain walk
// in one loop on the same inputs.
//
//   TrimClick/mode        one click's crossings (trim_CollectIntersections) on a
//                         line across 10,000 selected boundaries, Simple (0)
//                         and Relimit (1): through the box index over the
//                         selection (kept while it is unchanged) against the
//                         walk of every boundary. Both must give the same
//                         records (points, parameters, the first 50 in model
//                         order). Targets: at least 50x, under 5 ms a click.
//   ConnectAll            join_ConnectAll's gap search over 5,000 curves with
//                         their ends hashed into cells of the tolerance against
//                         the scan of all ordered pairs: the same moves in the
//                         same order. Targets: at least 100x, under 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/tools/trim/join_tool.h"
#include "modeling/tools/trim/trim_compute.h"
#include "modeling/tools/trim/trim_index.h"
#include "modeling/tools/trim/trim_state.h"

namespace {

// A model made current for the life of the object.
class BenchModel {
  public:
    BenchModel() {
        previous_ = ModelList;
        ModelList = &model_;
    }
    ~BenchModel() {
        trim_BoundaryIndex().Keep(false);
        model_.Clear(1);
        ModelList = previous_;
    }
    LineClass* Add(const Pt3D& a, const Pt3D& b, bool selected) {
        auto* line = new LineClass(&a, &b);
        line->Update();
        line->Flags().SetSelected(selected ? 1 : 0);
        model_.Append(line);
        return line;
    }

  private:
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
};

struct Record {
    std::vector<Pt3D> points;
    std::vector<double> parameters;
    bool operator==(const Record&) const = default;
};

Record Click(EntData* target, int16_t mode, const Pt3D& pick) {
    Pt3D points[TRIM_MAX_POINTS];
    double parameters[TRIM_MAX_POINTS];
    int16_t count = 0;
    trim_CollectIntersections(target, mode, points, &count, parameters, pick);
    return Record{std::vector<Pt3D>(points, points + count),
                  std::vector<double>(parameters, parameters + count)};
}

void TrimClick(benchmark::State& state) {
    const auto mode = static_cast<int16_t>(state.range(0));
    BenchModel model;
    std::mt19937 random(66);
    std::uniform_real_distribution<double> x(0.0, 1000.0), y(-500.0, 500.0);
    // Short vertical boundaries scattered over the square: about 60 cross the
    // axis, so that the walk meets the 50th crossing late in the model list.
    for (int i = 0; i < 10000; ++i) {
        const double bx = x(random), by = y(random);
        model.Add({bx, by - 3.0, 0}, {bx, by + 3.0, 0}, true);
    }
    LineClass* target = model.Add({-10, 0, 0}, {1010, 0, 0}, false);
    const Pt3D pick(500, 0, 0);
    trim_State().mode = mode;
    // As while a trim tool runs.
    trim_BoundaryIndex().Keep(true);
    trim_SetUseBoundaryIndex(true);
    const Record ours = Click(target, mode, pick);
    trim_SetUseBoundaryIndex(false);
    const Record reference = Click(target, mode, pick);
    if (!bench::Agree(state, ours == reference && ours.points.size() == TRIM_MAX_POINTS,
                      "the crossings differ (" + std::to_string(ours.points.size()) + " against " +
                          std::to_string(reference.points.size()) + ")"))
        return;
    const int rebuildsBefore = trim_BoundaryIndex().Rebuilds();
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            trim_SetUseBoundaryIndex(true);
            return bench::TimeOf([&] { benchmark::DoNotOptimize(Click(target, mode, pick)); });
        },
        [&] {
            trim_SetUseBoundaryIndex(false);
            return bench::TimeOf([&] { benchmark::DoNotOptimize(Click(target, mode, pick)); });
        });
    trim_SetUseBoundaryIndex(true);
    trim_BoundaryIndex().Keep(false);
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms_click"] = 1000.0 * totals.ours / n;
    state.counters["ref_ms_click"] = 1000.0 * totals.reference / n;
    state.counters["speedup"] = totals.ours > 0.0 ? totals.reference / totals.ours : 0.0;
    state.counters["rebuilds"] = trim_BoundaryIndex().Rebuilds() - rebuildsBefore;
}
BENCHMARK(TrimClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000 pentagons of 5,000 sides in all, each corner open by 0.003: every
// gap closes, 5,000 moves.
struct Pentagons {
    explicit Pentagons(BenchModel& model) {
        for (int p = 0; p < 1000; ++p) {
            const Pt3D centre(30.0 * (p % 40), 30.0 * (p / 40), 0);
            for (int i = 0; i < 5; ++i) {
                const Pt3D a =
                    centre + Pt3D(10 * std::cos(i * 2 * M_PI / 5), 10 * std::sin(i * 2 * M_PI / 5), 0);
                const Pt3D b = centre + Pt3D(10 * std::cos((i + 1) * 2 * M_PI / 5),
                                             10 * std::sin((i + 1) * 2 * M_PI / 5), 0);
                const Pt3D d = (b - a) * (1.0 / Pt3D_Distance(a, b));
                starts.push_back(a);
                ends.push_back(b - d * 0.003);
                lines.push_back(model.Add(starts.back(), ends.back(), false));
            }
        }
        curves.assign(lines.begin(), lines.end());
    }
    // Every side back where it started.
    void Reset() {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Pt3D pts[2] = {starts[i], ends[i]};
            lines[i]->AssignPts(pts, 2);
            lines[i]->Update();
        }
    }
    std::vector<LineClass*> lines;
    std::vector<EntData*> curves;
    std::vector<Pt3D> starts, ends;
};

void ConnectAll(benchmark::State& state) {
    BenchModel model;
    Pentagons shapes(model);
    const std::vector<JoinMove> ours = join_CloseGaps(shapes.curves, JOIN_CONNECT_ALL_GAP);
    shapes.Reset();
    const std::vector<JoinMove> reference = join_CloseGapsByScan(shapes.curves, JOIN_CONNECT_ALL_GAP);
    if (!bench::Agree(state, ours == reference && ours.size() == 5000,
                      "the moves differ (" + std::to_string(ours.size()) + " against " +
                          std::to_string(reference.size()) + ")"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            shapes.Reset();
            return bench::TimeOf(
                [&] { benchmark::DoNotOptimize(join_CloseGaps(shapes.curves, JOIN_CONNECT_ALL_GAP)); });
        },
        [&] {
            shapes.Reset();
            return bench::TimeOf(
                [&] { benchmark::DoNotOptimize(join_CloseGapsByScan(shapes.curves, JOIN_CONNECT_ALL_GAP)); });
        });
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * totals.ours / n;
    state.counters["ref_ms"] = 1000.0 * totals.reference / n;
    state.counters["speedup"] = totals.ours > 0.0 ? totals.reference / totals.ours : 0.0;
}
BENCHMARK(ConnectAll)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
