// The work plane's grid with the Grid preferences' largest extent: 9,999
// cells each side of the origin with 10 snap divisions, drawn at high zoom
// (1,000 pixels to the inch, an 800 x 600 view), through recording
// work-plane services that keep every line the grid hands the drawing layer.
//
// What it shows:
//   LargestGridVsSmallest  drawing the 9,999-cell grid (ours) against drawing
//                          a 3-cell grid of the same spacing (the reference),
//                          in turn in one loop; "ratio" = ours / reference
//                          (the target: 1.5 or less) and "lines" the lines
//                          the largest grid drew per frame, about the
//                          smallest's "ref_lines": only what the view shows
//                          is drawn, whatever the grid's extent.
#include <benchmark/benchmark.h>

#include "bench/ours_vs_reference.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "tests/cad_entities/workplane/cp_fakes.h"

namespace {

using torvex::test::FakeCPServices;
using torvex::test::FakeView;

CPGridPrefs Grid(int32_t cells) {
    CPGridPrefs grid;
    grid.gridDX = grid.gridDY = 1.0;
    grid.snapDX = grid.snapDY = 0.1;
    grid.sizeX = grid.sizeY = cells;
    grid.gridShown = true;
    return grid;
}

void LargestGridVsSmallest(benchmark::State& state) {
    FakeCPServices services;
    CPServicesScope scope(&services);
    FakeView view = FakeView::Looking(Pt3D(0, 0, 1), 1000.0);
    // Looking at a corner of a cell far from the origin.
    view.target = Pt3D(2500.4, -1200.3, 0.0);
    services.current = services.window = &view;
    CPClass plane(CP_SUBTYPE_NAMED);
    plane.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    plane.UpdateDisplayAxes();
    const auto draw = [&](int32_t cells, std::size_t* lines) {
        services.grid = Grid(cells);
        services.polylines.clear();
        const double seconds = bench::TimeOf([&] { plane.DrawGrid(1); });
        *lines = services.polylines.size();
        return seconds;
    };
    std::size_t largest = 0, smallest = 0;
    draw(9999, &largest);
    // The small grid seen at its own corner, so that both draw what the view shows.
    const Pt3D far = view.target;
    view.target = Pt3D(2.4, -1.3, 0.0);
    draw(3, &smallest);
    view.target = far;
    // Both draw what 0.8 x 0.6 inches at 10 lines an inch need: a few dozen
    // lines, never the 19,999 majors and 180,000 minors of the whole grid.
    if (!bench::Agree(state, largest > 0 && smallest > 0 && largest < 2 * smallest,
                      std::to_string(largest) + " lines against " + std::to_string(smallest)))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return draw(9999, &largest); },
        [&] {
            view.target = Pt3D(2.4, -1.3, 0.0);
            const double seconds = draw(3, &smallest);
            view.target = far;
            return seconds;
        });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["lines"] = static_cast<double>(largest);
    state.counters["ref_lines"] = static_cast<double>(smallest);
}
BENCHMARK(LargestGridVsSmallest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
