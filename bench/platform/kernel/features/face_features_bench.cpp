// The local face operations against OpenCASCADE used raw, on the same shapes in one run.
//
// What it shows:
//   ShellPocketedBlock   a 100 x 100 x 20 block with 19 blind pockets (101 faces) hollowed to a
//                        wall of 1 with its top open: our shellBody as the shell feature calls it
//                        (the offset builder, the inverted-result test, the indexing and the id
//                        carry-over through the history; the feature checks the result itself
//                        before it keeps it) against BRepOffsetAPI_MakeThickSolid::
//                        MakeThickSolidByJoin with the same tolerance and join; target: within
//                        1.2x
//   ShellPocketedBlockChecked  the same with the kernel's own validity check of the result (the
//                        default for other callers), for what the check costs
//   DraftFourSides       the same block's four sides drafted by 3 degrees: our taperFaces against
//                        BRepOffsetAPI_DraftAngle; target: within 1.2x
//   RemoveHoles          the 100 holes of a drilled plate removed: our removeFaces against
//                        BRepAlgoAPI_Defeaturing; target: within 1.2x
//   MoveEdgeStep         one drag step of a top edge of an n-sided slab (n + 2 faces: 50 and 500):
//                        our moveEdge, which rebuilds only the faces that meet the edge and keeps
//                        the others as they are, against sewing every face of the moved slab again
//                        into a solid (what rebuilding the whole body from its faces costs, the
//                        rebuild of the faces themselves not counted); targets: under 30 ms for
//                        50 faces and under 100 ms for 500
// Before timing, both sides run once and must agree (volume, face count), else the benchmark is
// skipped with the difference named.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/draft.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/features/move_topology.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"

namespace {

using namespace tvk;

double volumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

int faceCountOf(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

bool same(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

BodyPtr block(double x0, double y0, double z0, double sx, double sy, double sz) {
    return makeBlock(Frame{{x0 + sx / 2, y0 + sy / 2, z0 + sz / 2}}, sx, sy, sz).body;
}

// The face whose plane has the outward normal and passes through the point.
int planarFace(const Body& body, const Point3& n, double along) {
    for (int f = 0; f < body.faceCount(); ++f) {
        double u0, u1, v0, v1;
        Point3 p, m;
        if (!faceParamRange(body, f, u0, u1, v0, v1) ||
            !evalFace(body, f, (u0 + u1) / 2, (v0 + v1) / 2, p, m))
            continue;
        if (std::abs(m.x - n.x) + std::abs(m.y - n.y) + std::abs(m.z - n.z) < 1e-9 &&
            std::abs(p.x * n.x + p.y * n.y + p.z * n.z - along) < 1e-9)
            return f;
    }
    return -1;
}

// 100 x 100 x 20 with 19 pockets 10 x 10 x 10 deep in the bottom: 6 + 19 * 5 = 101 faces.
const BodyPtr& pocketedBlock() {
    static BodyPtr made = [] {
        const BodyPtr base = block(0, 0, 0, 100, 100, 20);
        std::vector<BodyPtr> pockets;
        std::vector<const Body*> tools;
        for (int i = 0; i < 5 && pockets.size() < 19; ++i)
            for (int j = 0; j < 4 && pockets.size() < 19; ++j) {
                pockets.push_back(block(5 + 20 * i, 10 + 25 * j, -1, 10, 10, 11));
                tools.push_back(pockets.back().get());
            }
        return booleanOp(BooleanKind::subtract, *base, tools).body;
    }();
    return made;
}

void shellPocketedBlock(benchmark::State& state, bool checked) {
    const BodyPtr& body = pocketedBlock();
    const int top = planarFace(*body, {0, 0, 1}, 20);
    state.counters["faces"] = body->faceCount();
    LocalOptions options;
    options.check = checked;
    auto ours = [&](OpResult* out) {
        OpResult r = shellBody(*body, {top}, -1.0, {}, options);
        benchmark::DoNotOptimize(r.body);
        if (out != nullptr)
            *out = r;
    };
    auto reference = [&](TopoDS_Shape* out) {
        TopTools_ListOfShape open;
        open.Append(faceAt(*body, top));
        BRepOffsetAPI_MakeThickSolid op;
        op.MakeThickSolidByJoin(shapeOf(*body), open, -1.0, 1e-7, BRepOffset_Skin, Standard_False,
                                Standard_False, GeomAbs_Intersection);
        if (op.IsDone() && out != nullptr)
            *out = op.Shape();
    };
    OpResult o;
    TopoDS_Shape r;
    ours(&o);
    reference(&r);
    if (!bench::Agree(state, o.ok() && !r.IsNull() && same(volumeOf(shapeOf(*o.body)), volumeOf(r)),
                      "the shells' volumes (" + o.outcome.message + ")"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(nullptr); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
void ShellPocketedBlock(benchmark::State& state) {
    shellPocketedBlock(state, false);
}
void ShellPocketedBlockChecked(benchmark::State& state) {
    shellPocketedBlock(state, true);
}
BENCHMARK(ShellPocketedBlock)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ShellPocketedBlockChecked)->Iterations(20)->Unit(benchmark::kMillisecond);

void DraftFourSides(benchmark::State& state) {
    const BodyPtr& body = pocketedBlock();
    const std::vector<int> sides{planarFace(*body, {1, 0, 0}, 100), planarFace(*body, {-1, 0, 0}, 0),
                                 planarFace(*body, {0, 1, 0}, 100), planarFace(*body, {0, -1, 0}, 0)};
    std::vector<Id> ids;
    for (int f : sides)
        ids.push_back(f);
    // The draft finds its faces by id: number them by position for this run.
    std::vector<Id> faceIds(body->faceCount());
    for (int f = 0; f < body->faceCount(); ++f)
        faceIds[f] = f;
    const BodyPtr numbered = body->withIds(faceIds, {});
    auto ours = [&](OpResult* out) {
        OpResult r = taperFaces(*numbered, ids, {0, 0, 0}, {0, 0, 1}, 3.0);
        benchmark::DoNotOptimize(r.body);
        if (out != nullptr)
            *out = r;
    };
    auto reference = [&](TopoDS_Shape* out) {
        BRepOffsetAPI_DraftAngle draft(shapeOf(*body));
        const gp_Pln neutral(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        for (int f : sides)
            draft.Add(faceAt(*body, f), gp_Dir(0, 0, 1), 3.0 * std::numbers::pi / 180.0, neutral);
        draft.Build();
        if (out != nullptr && draft.IsDone())
            *out = draft.Shape();
    };
    OpResult o;
    TopoDS_Shape r;
    ours(&o);
    reference(&r);
    if (!bench::Agree(state, o.ok() && !r.IsNull() && same(volumeOf(shapeOf(*o.body)), volumeOf(r)),
                      "the drafted volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(nullptr); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(DraftFourSides)->Iterations(100)->Unit(benchmark::kMillisecond);

// A 100 x 100 x 10 plate with 10 x 10 holes of radius 2.5.
const BodyPtr& drilledPlate() {
    static BodyPtr made = [] {
        const BodyPtr plate = block(0, 0, 0, 100, 100, 10);
        std::vector<BodyPtr> holes;
        std::vector<const Body*> tools;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                const double x = 10.0 * i + 5, y = 10.0 * j + 5;
                holes.push_back(makeCylinderCone({x, y, -1}, {x, y, 11}, 2.5, 2.5, 2.5, {1, 0, 0}).body);
                tools.push_back(holes.back().get());
            }
        return booleanOp(BooleanKind::subtract, *plate, tools).body;
    }();
    return made;
}

void RemoveHoles(benchmark::State& state) {
    const BodyPtr& plate = drilledPlate();
    std::vector<int> holes;
    for (int f = 0; f < plate->faceCount(); ++f)
        if (geom::faceSurfaceKind(*plate, f) == geom::SurfaceKind::cone)
            holes.push_back(f);
    state.counters["holes"] = static_cast<double>(holes.size());
    auto ours = [&](OpResult* out) {
        OpResult r = removeFaces(*plate, holes);
        benchmark::DoNotOptimize(r.body);
        if (out != nullptr)
            *out = r;
    };
    auto reference = [&](TopoDS_Shape* out) {
        BRepAlgoAPI_Defeaturing op;
        op.SetShape(shapeOf(*plate));
        op.SetRunParallel(Standard_False);
        op.SetToFillHistory(Standard_True);
        for (int f : holes)
            op.AddFaceToRemove(faceAt(*plate, f));
        op.Build();
        if (out != nullptr && op.IsDone())
            *out = op.Shape();
    };
    OpResult o;
    TopoDS_Shape r;
    ours(&o);
    reference(&r);
    if (!bench::Agree(state,
                      holes.size() == 100 && o.ok() && !r.IsNull() && o.body->faceCount() == 6 &&
                          faceCountOf(r) == 6 && same(volumeOf(r), 100000.0),
                      "the plates without their holes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(nullptr); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(RemoveHoles)->Iterations(2)->Unit(benchmark::kMillisecond);

// A slab on an n-gon of radius 50, 10 high: n + 2 faces.
BodyPtr slab(int sides) {
    std::vector<Point3> outline;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        outline.push_back({50 * std::cos(a), 50 * std::sin(a), 0});
    }
    return makeSlab(outline, {0, 0, 10}, 0.0).body;
}

// The faces that meet the edge rebuilt (as our move does) and all faces sewn again: the way
// of rebuilding the whole solid from its faces.
TopoDS_Shape sewnAgain(const Body& moved) {
    BRepBuilderAPI_Sewing sew(1e-6);
    for (int f = 0; f < moved.faceCount(); ++f)
        sew.Add(faceAt(moved, f));
    sew.Perform();
    BRepBuilderAPI_MakeSolid solid;
    TopTools_IndexedMapOfShape shells;
    TopExp::MapShapes(sew.SewedShape(), TopAbs_SHELL, shells);
    for (int i = 1; i <= shells.Extent(); ++i)
        solid.Add(TopoDS::Shell(shells(i)));
    return solid.IsDone() ? solid.Shape() : TopoDS_Shape();
}

void MoveEdgeStep(benchmark::State& state) {
    const int faces = static_cast<int>(state.range(0));
    const BodyPtr body = slab(faces - 2);
    // A top edge: both its faces are the top and a side.
    int edge = -1;
    for (int e = 0; e < body->edgeCount() && edge < 0; ++e) {
        const std::array<int, 2> v = body->edgeVertices(e);
        if (body->vertexPoint(v[0]).z > 9.9 && body->vertexPoint(v[1]).z > 9.9)
            edge = e;
    }
    // Within the top's plane: the top stays planar, the sides beside the edge become ruled.
    const Point3 step{0.2, 0.1, 0.0};
    state.counters["faces"] = body->faceCount();
    auto ours = [&](OpResult* out) {
        OpResult r = moveEdge(*body, edge, step);
        benchmark::DoNotOptimize(r.body);
        if (out != nullptr)
            *out = r;
    };
    if (!body || edge < 0) {
        state.SkipWithError("no slab with a top edge");
        return;
    }
    OpResult first;
    ours(&first);
    if (!first.ok()) {
        state.SkipWithError(("the edge move failed: " + first.outcome.message).c_str());
        return;
    }
    auto reference = [&](TopoDS_Shape* out) {
        TopoDS_Shape s = sewnAgain(*first.body);
        benchmark::DoNotOptimize(s);
        if (out != nullptr)
            *out = s;
    };
    TopoDS_Shape r;
    reference(&r);
    if (!bench::Agree(state,
                      first.ok() && !r.IsNull() && faceCountOf(r) == faces &&
                          same(volumeOf(shapeOf(*first.body)), std::abs(volumeOf(r))),
                      "the moved slabs (" + std::to_string(r.IsNull() ? -1 : faceCountOf(r)) +
                          " faces, volumes " + std::to_string(volumeOf(shapeOf(*first.body))) + " and " +
                          std::to_string(r.IsNull() ? 0.0 : volumeOf(r)) + ")"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ours(nullptr); }); },
        [&] { return bench::TimeOf([&] { reference(nullptr); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(MoveEdgeStep)->Arg(50)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
