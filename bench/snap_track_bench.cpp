// Cursor tracking and snap point caches, in a 1280 x 1024 drawing window of
// the program (Qt offscreen) with an orthographic top view at one unit per
// pixel.
//
// What it shows:
//   Track/10000, Track/100000
//                SCData::Track at 1,000 cursor positions (half of them beside
//                a point of the model, half anywhere in the view) over that
//                many mixed lines and arcs spread over four times the view's
//                width and height, the passes asking the entities the pick
//                index puts under the aperture; the same positions with the
//                walk of the whole model list as the reference. Before timing,
//                both give the same snap (kind, point, entity, lines) at every
//                position. Counters: ours_median_ms and ours_worst_ms (targets
//                at 100,000: under 0.2 ms and 2 ms), walk_median_ms, speedup
//                (the walk's total over ours: target at least 10x), candidates
//                (entities under the aperture per position, on average),
//                index_build_ms (the first move after entities were taken out
//                or the view changed, which builds the index anew) and
//                index_append_ms (the first move after a tool appended an
//                entity, which reads the entries again in place).
//   FacePass     100 boxes stacked under the cursor with the face filter on:
//                Track at 200 positions over them with each body's ray test
//                loaded once (ours_median_ms, target under 5 ms), against the
//                ray tests loaded afresh for every position (reference).
//   RebuildAllSnapCaches
//                the caches of 10,000 lines and arcs with division points every
//                1 % of each curve's length (target: under 50 ms); before
//                timing, every curve has its 99 division points.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_candidates.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kPositions = 1000;
constexpr int kFacePositions = 200;
constexpr int kSolids = 100;

std::unique_ptr<bench::ProgramWindow> gProgram;

// The program with one drawing window whose client is the size, its top view
// showing one unit per pixel about the origin.
void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("snap_track", kWidth, kHeight);
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-kWidth / 2.0, -kHeight / 2.0, -200, kWidth / 2.0, kHeight / 2.0, 200);
    // Grid snapping off: the positions away from the model keep their raw point.
    gSCData->SetSnapFilter(9, 0, 0);
}

void Redraw() {
    view_Host().Redraw(*gCurView, RENDER_WIREFRAME);
}

// Lines and arcs 5 to 30 units across, spread over four times the view's
// width and height, with the points the sweep lands beside.
std::vector<Pt3D> MakeModel(int count) {
    ModelList->Clear(1);
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> x(-2 * kWidth, 2 * kWidth), y(-2 * kHeight, 2 * kHeight),
        size(5, 30), turn(0, 360);
    std::vector<Pt3D> visible;
    for (int i = 0; i < count; ++i) {
        const Pt3D a(x(random), y(random), 0);
        if (i % 2 == 0) {
            const double t = turn(random) * M_PI / 180.0, s = size(random);
            const Pt3D b = a + Pt3D(s * std::cos(t), s * std::sin(t), 0);
            ModelList->Append(new LineClass(&a, &b));
        } else {
            CircleArcRecord arc;
            arc.center = a;
            arc.radius = size(random) / 2;
            arc.startAngle = turn(random);
            arc.endAngle = arc.startAngle + 40 + turn(random) / 2;
            ModelList->Append(new CircleClass(arc));
        }
        if (std::fabs(a.x) < kWidth / 2.0 - 20 && std::fabs(a.y) < kHeight / 2.0 - 20)
            visible.push_back(a);
    }
    Redraw();
    return visible;
}

// Half of the positions beside a point of the model, half anywhere in the view.
std::vector<std::pair<int16_t, int16_t>> Positions(const std::vector<Pt3D>& near, int count) {
    std::mt19937 random(52);
    std::uniform_int_distribution<int> off(-6, 6), px(10, kWidth - 10), py(10, kHeight - 10);
    std::vector<std::pair<int16_t, int16_t>> out;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0 && !near.empty()) {
            int16_t x = 0, y = 0;
            gCurView->PointToScreen(near[static_cast<size_t>(i) % near.size()], &x, &y);
            out.emplace_back(static_cast<int16_t>(x + off(random)), static_cast<int16_t>(y + off(random)));
        } else {
            out.emplace_back(static_cast<int16_t>(px(random)), static_cast<int16_t>(py(random)));
        }
    }
    return out;
}

struct Seen {
    SnapKind kind;
    Pt3D point;
    EntData* entity;
    int16_t lines;
    bool operator==(const Seen& o) const {
        return kind == o.kind && point.x == o.point.x && point.y == o.point.y && point.z == o.point.z &&
               entity == o.entity && lines == o.lines;
    }
};

// One sweep from a fresh state: what each position snapped to and the seconds each Track took.
std::vector<Seen> Sweep(const std::vector<std::pair<int16_t, int16_t>>& positions, bool walk,
                        std::vector<double>* seconds) {
    SCData& s = *gSCData;
    s.Reset(2);
    snap_SetFullWalk(walk);
    std::vector<Seen> seen;
    seen.reserve(positions.size());
    for (const auto& [x, y] : positions) {
        s.ForgetCursorPosition();
        const double t = bench::TimeOf([&] { s.Track(x, y, 0, SNAP_KEY_MOTION); });
        if (seconds != nullptr)
            seconds->push_back(t);
        seen.push_back({s.GetSnapKind(), s.snap.point, s.GetSnapEntity(), s.lineCount});
    }
    snap_SetFullWalk(false);
    s.Reset(1);
    return seen;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The entities under the aperture per position, on average.
double MeanCandidates(const std::vector<std::pair<int16_t, int16_t>>& positions) {
    std::vector<EntData*> out;
    double total = 0;
    for (const auto& [x, y] : positions) {
        snap_Candidates().Collect(ModelList, x, y, 2 * gSCData->hitRadius, out);
        total += static_cast<double>(out.size());
    }
    return positions.empty() ? 0.0 : total / static_cast<double>(positions.size());
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& walk) {
    double oursTotal = 0, walkTotal = 0;
    for (double t : ours)
        oursTotal += t;
    for (double t : walk)
        walkTotal += t;
    state.counters["ours_median_ms"] = Median(ours) * 1e3;
    state.counters["ours_worst_ms"] = ours.empty() ? 0.0 : *std::max_element(ours.begin(), ours.end()) * 1e3;
    state.counters["walk_median_ms"] = Median(walk) * 1e3;
    state.counters["speedup"] = oursTotal > 0 ? walkTotal / oursTotal : 0.0;
}

void Track(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::vector<Pt3D> near = MakeModel(count);
    const auto positions = Positions(near, kPositions);
    const std::vector<Seen> ours = Sweep(positions, false, nullptr);
    const std::vector<Seen> walk = Sweep(positions, true, nullptr);
    int differ = -1, snapped = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (differ < 0 && !(ours[i] == walk[i]))
            differ = static_cast<int>(i);
        snapped += ours[i].kind != SNAP_NONE ? 1 : 0;
    }
    if (!bench::Agree(state, differ < 0, "position " + std::to_string(differ)))
        return;
    std::vector<double> oursTimes, walkTimes;
    for (auto _ : state) {
        Sweep(positions, false, &oursTimes);
        Sweep(positions, true, &walkTimes);
    }
    Report(state, oursTimes, walkTimes);
    state.counters["entities"] = count;
    state.counters["snapped"] = snapped;
    state.counters["candidates"] = MeanCandidates(positions);
    // What the first move after a change of the model pays: the index built again.
    snap_Candidates().Clear();
    std::vector<EntData*> out;
    state.counters["index_build_ms"] =
        bench::TimeOf([&] { snap_Candidates().Collect(ModelList, 100, 100, 24, out); }) * 1e3;
    // What the first move after a tool appended an entity pays: the entries read again in place.
    const Pt3D a(1, 2, 0), b(30, 40, 0);
    auto* added = new LineClass(&a, &b);
    ModelList->Append(added);
    added->ComputeExtents(17);
    const int builds = snap_Candidates().Builds();
    state.counters["index_append_ms"] =
        bench::TimeOf([&] { snap_Candidates().Collect(ModelList, 100, 100, 24, out); }) * 1e3;
    if (snap_Candidates().Builds() != builds)
        state.SkipWithError("an appended line built the index anew");
    ModelList->Clear(1);
}
BENCHMARK(Track)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void FacePass(benchmark::State& state) {
    ModelList->Clear(1);
    // Boxes 600 units across, one above another, their base centres apart
    // from the swept area so that their own key points stay out of it.
    for (int i = 0; i < kSolids; ++i)
        ModelList->Append(new BlockClass(Pt3D(150, 0, -100 + 1.5 * i), 600, 600, 1));
    Redraw();
    SCData& s = *gSCData;
    s.SetSnapFilter(5, 1, 0);
    std::vector<std::pair<int16_t, int16_t>> positions;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> off(-100, 40);
    int16_t cx = 0, cy = 0;
    gCurView->PointToScreen(Pt3D(), &cx, &cy);
    for (int i = 0; i < kFacePositions; ++i)
        positions.emplace_back(static_cast<int16_t>(cx + off(random)),
                               static_cast<int16_t>(cy + off(random)));
    GEI_ClearRayCache();
    const std::vector<Seen> cached = Sweep(positions, false, nullptr);
    std::vector<Seen> fresh;
    for (const auto& p : positions) {
        GEI_ClearRayCache();
        fresh.push_back(Sweep({p}, false, nullptr).front());
    }
    int differ = -1;
    for (size_t i = 0; i < positions.size(); ++i)
        if (differ < 0 && !(cached[i].kind == SNAP_ON_FACE && cached[i] == fresh[i]))
            differ = static_cast<int>(i);
    if (!bench::Agree(state, differ < 0, "position " + std::to_string(differ)))
        return;
    std::vector<double> oursTimes, freshTimes;
    for (auto _ : state) {
        Sweep(positions, false, &oursTimes);
        for (const auto& p : positions) {
            GEI_ClearRayCache();
            Sweep({p}, false, &freshTimes);
        }
    }
    state.counters["ours_median_ms"] = Median(oursTimes) * 1e3;
    state.counters["ours_worst_ms"] =
        oursTimes.empty() ? 0.0 : *std::max_element(oursTimes.begin(), oursTimes.end()) * 1e3;
    state.counters["fresh_median_ms"] = Median(freshTimes) * 1e3;
    state.counters["solids"] = kSolids;
    s.SetSnapFilter(5, 0, 0);
    ModelList->Clear(1);
    GEI_ClearRayCache();
}
BENCHMARK(FacePass)->Unit(benchmark::kMillisecond)->Iterations(1);

void RebuildAllSnapCaches(benchmark::State& state) {
    ModelList->Clear(1);
    std::vector<EntData*> curves;
    constexpr int kCurves = 10000;
    for (int i = 0; i < kCurves; ++i) {
        const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
        EntData* curve = nullptr;
        if (i % 2 == 0) {
            const Pt3D a(x, y, 0), b(x + 7, y + 3, 0);
            curve = new LineClass(&a, &b);
        } else {
            CircleArcRecord arc;
            arc.center = Pt3D(x, y, 0);
            arc.radius = 2 + (i % 7) * 0.5;
            arc.startAngle = (i % 36) * 10.0;
            arc.endAngle = arc.startAngle + 120.0;
            curve = new CircleClass(arc);
        }
        ModelList->Append(curve);
        curves.push_back(curve);
    }
    SCData& s = *gSCData;
    const double savedPercent = s.percentPoint;
    s.percentPoint = 0.01;
    SCData::RebuildAllSnapCaches();
    for (EntData* c : curves) {
        int32_t n = 0;
        if (SCData::SnapPointGroup(snap_CacheOf(*c), SNAP_DIVISION, nullptr, &n) == nullptr || n != 99) {
            state.SkipWithError("a curve did not get its 99 division points");
            break;
        }
    }
    for (auto _ : state)
        SCData::RebuildAllSnapCaches();
    state.counters["curves"] = kCurves;
    s.percentPoint = savedPercent;
    ModelList->Clear(1);
}
BENCHMARK(RebuildAllSnapCaches)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
