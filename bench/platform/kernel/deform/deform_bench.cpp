// Deformable faces: a pressure on the top face of a 10 x 10 x 10 block at refinements 0, 100
// and 460 (2 x 2, 15 x 15 and 60 x 60 spans of a bicubic spline), and the multi-face pass on
// it with its four neighbours.
//
// What it shows:
//   PressureSolve/n     the whole deform: spline form, refinement, the solve and the commit,
//                       n the spans along each direction
//   PoleSolve/n         the solver alone on the refined surface (assembly, one factorisation
//                       for the three coordinates): the cost against the pole count, which
//                       Google Benchmark fits (target: near-linear)
//   MultiFace/m         the block's top pressed with its four neighbours at 15 x 15: m = 0
//                       the neighbours held, 1 solved with the top (their shared edges
//                       moving as one), 2 the same keeping the slopes across those edges
//   CommitOurs/60       the commit alone (a pass without a solve on a top refined
//                       beforehand): the new surface into the face with its edges kept and
//                       the id carry-over; every edge is held on a side of the parameter box,
//                       so the face's boundary is the input's exactly and is not checked again
//   CommitFreeEdges/60  the same commit on the top as a sheet, whose free edges take the
//                       new surface's side curves
//   CommitFloor/60      BRepBuilderAPI_MakeFace on the same surface plus ShapeFix_Face: the
//                       reference for the "within 1.2x" target, measured in the same run
//   CommitFloorWithSurface/60  the same with the refined surface made inside the loop, as
//                       CommitOurs makes it
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/deform/dm_solver.h"
#include "platform/kernel/deform/face_deform.h"
#include "platform/kernel/features/primitives.h"

namespace {

using namespace tvk;

struct Block {
    BodyPtr body;
    int top = -1;
};

const Block& TheBlock() {
    static const Block block = [] {
        Block b;
        Frame f;
        f.origin = {5, 5, 5};
        b.body = makeBlock(f, 10, 10, 10).body;
        for (int i = 0; i < b.body->faceCount(); ++i) {
            ClosestPoint c;
            if (closestPointOnFaces(*b.body, {5, 5, 10}, i, c).ok() && c.distance < 1e-9)
                b.top = i;
        }
        return b;
    }();
    return block;
}

FaceDeform Pressure(int spans) {
    FaceDeform d;
    d.face = TheBlock().top;
    d.pressure = 500;
    d.alpha = d.beta = 2;
    for (int k = 1; k < spans; ++k)
        d.splits.push_back({static_cast<double>(k) / spans, static_cast<double>(k) / spans});
    return d;
}

// The bicubic form of the top with n x n spans, as the deform refines it.
Handle(Geom_BSplineSurface) RefinedTop(int spans) {
    Handle(Geom_BSplineSurface) s = GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
        new Geom_Plane(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), 0.0, 10.0, 0.0, 10.0));
    s->IncreaseDegree(3, 3);
    if (spans < 2)
        return s;
    TColStd_Array1OfReal knots(1, spans - 1);
    TColStd_Array1OfInteger mults(1, spans - 1);
    for (int k = 1; k < spans; ++k) {
        knots(k) = 10.0 * k / spans;
        mults(k) = 1;
    }
    s->InsertUKnots(knots, mults, 0.0, Standard_True);
    s->InsertVKnots(knots, mults, 0.0, Standard_True);
    return s;
}

dm::SplineSurface Plain(const Handle(Geom_BSplineSurface) & s) {
    dm::SplineSurface out;
    out.degreeU = s->UDegree();
    out.degreeV = s->VDegree();
    out.nu = s->NbUPoles();
    out.nv = s->NbVPoles();
    TColStd_Array1OfReal ku(1, out.nu + out.degreeU + 1), kv(1, out.nv + out.degreeV + 1);
    s->UKnotSequence(ku);
    s->VKnotSequence(kv);
    out.knotsU.assign(ku.begin(), ku.end());
    out.knotsV.assign(kv.begin(), kv.end());
    for (int i = 1; i <= out.nu; ++i)
        for (int j = 1; j <= out.nv; ++j)
            out.poles.push_back(toPoint3(s->Pole(i, j).XYZ()));
    return out;
}

void PressureSolve(benchmark::State& state) {
    const FaceDeform d = Pressure(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const FaceDeformResult r = deformFace(*TheBlock().body, d);
        if (!r.ok()) {
            state.SkipWithError(r.outcome.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.body);
    }
}
BENCHMARK(PressureSolve)->Arg(2)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond);

void PoleSolve(benchmark::State& state) {
    const int spans = static_cast<int>(state.range(0));
    const dm::SplineSurface plain = Plain(RefinedTop(spans));
    dm::Problem problem;
    problem.alpha = problem.beta = 2;
    problem.pressure = 500;
    problem.scale = 1.4;
    for (int i = 0; i < plain.nu; ++i)
        for (int j = 0; j < plain.nv; ++j)
            if (i == 0 || j == 0 || i == plain.nu - 1 || j == plain.nv - 1)
                problem.heldPoles.push_back(i * plain.nv + j);
    for (auto _ : state) {
        const dm::Result r = dm::solve(plain, problem);
        if (!r.ok) {
            state.SkipWithError(r.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.poles.data());
    }
    state.SetComplexityN(plain.nu * plain.nv);
}
BENCHMARK(PoleSolve)->Arg(8)->Arg(15)->Arg(30)->Arg(60)->Complexity()->Unit(benchmark::kMillisecond);

void MultiFace(benchmark::State& state) {
    FaceDeform d = Pressure(15);
    if (state.range(0) == 0) {
        d.holdBoundary = true;
    } else {
        d.linkedSplits = d.splits;
        const Body& b = *TheBlock().body;
        for (int e : b.faceEdges(TheBlock().top))
            for (int f : b.edgeFaces(e))
                if (f != TheBlock().top)
                    d.linkedFaces.push_back(f);
        d.linkTangents = state.range(0) == 2;
    }
    for (auto _ : state) {
        const FaceDeformResult r = deformFace(*TheBlock().body, d);
        if (!r.ok()) {
            state.SkipWithError(r.outcome.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.body);
    }
}
BENCHMARK(MultiFace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void CommitOurs(benchmark::State& state) {
    // The top refined once beforehand: each pass then takes the face's spline form as it is
    // and commits it, which is the commit's own work.
    FaceDeform refine = Pressure(static_cast<int>(state.range(0)));
    refine.refineOnly = true;
    const FaceDeformResult refined = deformFace(*TheBlock().body, refine);
    if (!refined.ok()) {
        state.SkipWithError(refined.outcome.message.c_str());
        return;
    }
    FaceDeform d;
    d.face = TheBlock().top;
    d.refineOnly = true;
    for (auto _ : state) {
        const FaceDeformResult r = deformFace(*refined.body, d);
        if (!r.ok()) {
            state.SkipWithError(r.outcome.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.body);
    }
}
BENCHMARK(CommitOurs)->Arg(60)->Unit(benchmark::kMillisecond);

// The same commit on the top taken out as a sheet: its edges are free and move with the
// surface, along its sides.
void CommitFreeEdges(benchmark::State& state) {
    const OpResult sheet = sheetFromFace(*TheBlock().body, TheBlock().top);
    if (!sheet.ok()) {
        state.SkipWithError(sheet.outcome.message.c_str());
        return;
    }
    FaceDeform refine = Pressure(static_cast<int>(state.range(0)));
    refine.face = 0;
    refine.refineOnly = true;
    const FaceDeformResult refined = deformFace(*sheet.body, refine);
    if (!refined.ok()) {
        state.SkipWithError(refined.outcome.message.c_str());
        return;
    }
    FaceDeform d;
    d.face = 0;
    d.refineOnly = true;
    for (auto _ : state) {
        const FaceDeformResult r = deformFace(*refined.body, d);
        if (!r.ok()) {
            state.SkipWithError(r.outcome.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.body);
    }
}
BENCHMARK(CommitFreeEdges)->Arg(60)->Unit(benchmark::kMillisecond);

void CommitFloor(benchmark::State& state) {
    const Handle(Geom_BSplineSurface) s = RefinedTop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BRepBuilderAPI_MakeFace make(s, 1e-7);
        ShapeFix_Face fix(make.Face());
        fix.Perform();
        TopoDS_Face face = fix.Face();
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(CommitFloor)->Arg(60)->Unit(benchmark::kMillisecond);

// The floor with the surface made as the commit makes it (the plane's spline form raised to
// degree 3 and split into n x n spans): what CommitOurs does beside keeping the face's
// edges, ids and neighbours.
void CommitFloorWithSurface(benchmark::State& state) {
    for (auto _ : state) {
        const Handle(Geom_BSplineSurface) s = RefinedTop(static_cast<int>(state.range(0)));
        BRepBuilderAPI_MakeFace make(s, 1e-7);
        ShapeFix_Face fix(make.Face());
        fix.Perform();
        TopoDS_Face face = fix.Face();
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(CommitFloorWithSurface)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
