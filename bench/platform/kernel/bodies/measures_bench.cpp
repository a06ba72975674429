// Volumes, areas and mass properties to the model's accuracy against OpenCASCADE's
// BRepGProp at its default (its fixed Gauss rules, no accuracy asked), in one loop on
// the same shapes.
//
//   Bodies/<body>   tvk::volume and tvk::area of one body against
//                   BRepGProp::VolumeProperties and SurfaceProperties: ours_ms,
//                   ref_ms, ratio, and each side's relative error in the volume and
//                   the area against the exact values (ours_err, ref_err, the larger
//                   of the two).
//   Mass/<body>     tvk::massProperties against VolumeProperties about the same point.
//   Plate/<n>       the volume of a 100 x 100 x 10 plate drilled by n x n holes (6 + n^2
//                   faces, 2 + n^2 of them cylinders): the complexity fit over the face
//                   count shows the cost growing with the faces (oN).
//
// Before timing, both sides must measure the same shape (volumes within 1e-2 of each
// other: the reference's own error on spline faces is of that order).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

using namespace tvk;

constexpr double kPi = std::numbers::pi;

// One body with its closed-form measures. Both must be nonzero, since the relative errors divide
// by them. The make function runs again on each call of a benchmark, outside the timed part.
struct Case {
    const char* name;
    std::function<BodyPtr()> make;
    double volume, area;  // exact
};

// Revolves a 2 x 4 rectangle topped by a half disc of radius 1 fully about z. Pappus gives the
// exact values in Cases(): the profile's area 8 + pi/2 and perimeter 10 + pi, each times 2 pi * 2,
// as the centroids of both lie at x = 2.
BodyPtr Turned() {
    BRepBuilderAPI_MakeWire wire;
    // The edges go in end to end, because each added edge must share a vertex with the wire built
    // so far.
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(3, 0, 0), gp_Pnt(3, 0, 4)).Edge());
    wire.Add(
        BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(3, 0, 4), gp_Pnt(2, 0, 5), gp_Pnt(1, 0, 4)).Value())
            .Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 4), gp_Pnt(1, 0, 0)).Edge());
    const TopoDS_Face profile = BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True);
    return makeBody(BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp::Origin(), gp::DZ())).Shape());
}

// A 4 x 6 x 8 box with every edge rounded at radius 1, which is a 2 x 4 x 6 core grown by 1 on all
// sides. The volume is therefore the core 48, slabs 88, quarter cylinders 12 pi and corner ball
// 4/3 pi, about 177.9. A change of box or radius must be carried into a, b, c and the formulas in
// Cases().
BodyPtr Blended() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-2, -3, -4), 4, 6, 8).Shape();
    BRepFilletAPI_MakeFillet round(box);
    // The explorer meets an edge once from each of its two faces, so each is added twice with the
    // same radius.
    for (TopExp_Explorer ex(box, TopAbs_EDGE); ex.More(); ex.Next())
        round.Add(1.0, TopoDS::Edge(ex.Current()));
    return makeBody(round.Shape());
}

// Built on first use and kept until exit: the registered benchmarks hold references to its
// elements, so the list must not be copied to a temporary or changed later.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        // The torus lambdas copy R and t, because they are called long after this initialiser has
        // returned.
        const double R = 3, t = 1, a = 2, b = 4, c = 6;
        return std::vector<Case>{
            {"block",
             [] {
                 return makeBlock(Frame{{1, 2, 3}}, 2.0, 4.0, 6.0).body;
             },
             48, 88},
            {"cylinder",
             [] {
                 return makeCylinderCone({0, 0, 0}, {0, 0, 4}, 1.5, 1.5, 1.5, {1, 0, 0}).body;
             },
             kPi * 1.5 * 1.5 * 4, 2 * kPi * 1.5 * 5.5},
            {"torus", [=] { return makeTorus(Frame{}, R, t).body; }, 2 * kPi * kPi * R * t * t,
             4 * kPi * kPi * R * t},
            {"spline_torus",
             [=] {
                 // Rational splines represent a torus exactly, so the exact values of the plain
                 // torus hold here too.
                 return makeBody(
                     BRepBuilderAPI_NurbsConvert(shapeOf(*makeTorus(Frame{}, R, t).body), Standard_True)
                         .Shape());
             },
             2 * kPi * kPi * R * t * t, 4 * kPi * kPi * R * t},
            {"turned_part", Turned, 2 * kPi * 2 * (8 + kPi / 2), 40 * kPi + 4 * kPi * kPi},
            {"blended_block", Blended,
             a * b * c + 2 * (a * b + b * c + a * c) + kPi * (a + b + c) + 4.0 / 3 * kPi,
             2 * (a * b + b * c + a * c) + 2 * kPi * (a + b + c) + 4 * kPi},
        };
    }();
    return cases;
}

double Relative(double got, double exact) {
    return std::fabs(got - exact) / std::fabs(exact);
}

// Both lambdas write their results into locals of this function, so the errors reported at the end
// are those of the last timed runs.
void Bodies(benchmark::State& state, const Case& c) {
    const BodyPtr body = c.make();
    const TopoDS_Shape& shape = shapeOf(*body);
    double v = 0, s = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            volume(*body, v);
            area(*body, s);
        });
    };
    GProp_GProps vp, sp;
    auto reference = [&] {
        return bench::TimeOf([&] {
            // BRepGProp adds to what the properties already hold; without a fresh object the
            // volume would grow with each iteration.
            vp = GProp_GProps();
            sp = GProp_GProps();
            BRepGProp::VolumeProperties(shape, vp);
            BRepGProp::SurfaceProperties(shape, sp);
        });
    };
    // One untimed run of each side fills v and vp for the check below.
    ours();
    reference();
    if (!bench::Agree(state, std::fabs(v - vp.Mass()) <= 1e-2 * std::fabs(vp.Mass()),
                      std::to_string(v) + " against " + std::to_string(vp.Mass())))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["ours_err"] = std::max(Relative(v, c.volume), Relative(s, c.area));
    state.counters["ref_err"] = std::max(Relative(vp.Mass(), c.volume), Relative(sp.Mass(), c.area));
}

void Mass(benchmark::State& state, const Case& c) {
    const BodyPtr body = c.make();
    const TopoDS_Shape& shape = shapeOf(*body);
    const Box3 box = roughBoundingBox(*body);
    // The reference takes its moments about the middle of the bounding box. The volume does not
    // depend on this point, so neither the check nor the error counters react to it.
    const gp_Pnt middle((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                        (box.min.z + box.max.z) / 2);
    MassProperties mp;
    auto ours = [&] { return bench::TimeOf([&] { massProperties(*body, mp); }); };
    GProp_GProps props;
    auto reference = [&] {
        return bench::TimeOf([&] {
            props = GProp_GProps(middle);
            BRepGProp::VolumeProperties(shape, props);
        });
    };
    ours();
    reference();
    if (!bench::Agree(state, std::fabs(mp.volume - props.Mass()) <= 1e-2 * std::fabs(props.Mass()),
                      std::to_string(mp.volume) + " against " + std::to_string(props.Mass())))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["ours_err"] = Relative(mp.volume, c.volume);
    state.counters["ref_err"] = Relative(props.Mass(), c.volume);
}

// A 100 x 100 x 10 plate less an n x n grid of holes of radius 2.
BodyPtr Plate(int n) {
    const BodyPtr plate = makeBlock(Frame{{50, 50, 5}}, 100, 100, 10).body;
    // Owns the cylinders while tools points at them; it must live until the boolean has run.
    std::vector<BodyPtr> holes;
    std::vector<const Body*> tools;
    const double step = 100.0 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = step * (i + 0.5), y = step * (j + 0.5);
            // The cylinders run from z = -1 to 11, past the plate's 0 to 10, so that no cap
            // coincides with a plate face.
            holes.push_back(makeCylinderCone({x, y, -1}, {x, y, 11}, 2, 2, 2, {1, 0, 0}).body);
            tools.push_back(holes.back().get());
        }
    return booleanOp(BooleanKind::subtract, *plate, tools).body;
}

void Plates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BodyPtr body = Plate(n);
    const TopoDS_Shape& shape = shapeOf(*body);
    // Each hole removes 40 pi: n = 5 leaves about 96,858.4 and n = 20 about 49,734.5.
    const double exact = 100.0 * 100 * 10 - n * n * kPi * 4 * 10;
    double v = 0;
    auto ours = [&] { return bench::TimeOf([&] { volume(*body, v); }); };
    GProp_GProps props;
    auto reference = [&] {
        return bench::TimeOf([&] {
            props = GProp_GProps();
            BRepGProp::VolumeProperties(shape, props);
        });
    };
    ours();
    reference();
    // Our volume is held to the exact value here, not to the reference, and far more tightly than
    // the other bodies: about 0.05 at n = 20.
    if (!bench::Agree(state, std::fabs(v - exact) <= 1e-6 * exact,
                      std::to_string(v) + " against " + std::to_string(exact)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["faces"] = body->faceCount();
    // The total covers all iterations, hence the division by their count as well as by the faces.
    state.counters["ours_us_per_face"] = 1e6 * totals.ours / state.iterations() / body->faceCount();
    // The fit runs over the face count, not n, which would make linear growth look quadratic.
    state.SetComplexityN(body->faceCount());
}

// Runs during static initialisation, so the benchmarks exist before the library's main looks for
// them. Capturing c by reference works because it names an element of the static list, not a loop
// copy.
[[maybe_unused]] const bool registered = [] {
    for (const Case& c : Cases()) {
        benchmark::RegisterBenchmark((std::string("Bodies/") + c.name).c_str(), [&c](benchmark::State& s) {
            Bodies(s, c);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Mass/") + c.name).c_str(), [&c](benchmark::State& s) {
            Mass(s, c);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

// These sizes give 31, 106 and 406 faces, a spread of about 13 times for the linear fit.
BENCHMARK(Plates)->Arg(5)->Arg(10)->Arg(20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
