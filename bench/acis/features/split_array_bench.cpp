// Splits, arrays and skins against raw OpenCASCADE on the same shapes, in one run, each
// pair timed in turn in one loop (ours / ref in the "ratio" counter):
//   SplitPlate   GEI_SplitByPlane of a 100 x 100 x 10 plate drilled by 40 x 40 holes, cut
//                through all of them at half its thickness (the whole routine: the copy, the
//                split with its history, the pieces sorted to their sides and listed) against
//                one BRepAlgoAPI_Splitter of the plate by a face of the same plane; target 1.2
//   GridArray    GEI_BuildRectArray of a boss (a union feature) on a 20 x 10 grid: the placed
//                copies with fresh ids, one union with the plate, the hand-over; against one
//                BRepAlgoAPI_Fuse of the plate with the 200 copies placed beforehand; target 1.3
//   SkinSections GEI_BuildSkin through 50 circle entities (their wires, the skin capped into
//                a solid and checked, the hand-over) against BRepOffsetAPI_ThruSections of the
//                50 circles made solid; target 1.2
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/booleans/split.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/features/arrays.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

// Each benchmark builds one set of inputs, runs our call and a raw OpenCASCADE lambda once, and
// goes on only if both give matching volumes, so a ratio never compares different shapes. Inputs
// both sides need are made before the loop: solids are placed into entities through Hold, and the
// reference works on shapes taken from the same bodies or on wires of equal size. The loop then
// times the two callables in turn and hands the totals, divided by the iteration count, to the
// ratio report.
constexpr double kPi = std::numbers::pi;

using Feature = bench::FeatureEntity;
using bench::Near;
using bench::VolumeOf;

// Wraps a kernel body as a KernelObject and stores it in the entity, where GEI_GetBody reads it
// back. Plates and bosses must be seeded this way before they are split or used in an array.
void Hold(EntData* e, const tvk::BodyPtr& body) {
    GEI_ReplaceBody(e, KernelObject::OfBody(body), true);
}

// ---- the plane split ------------------------------------------------------------------

void SplitPlate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const tvk::BodyPtr blank = tvk::makeBlock(tvk::Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body;
    std::vector<tvk::BodyPtr> holes;
    // Plain pointers into the bodies owned by holes. They stay valid while holes grows, because
    // growth moves the owning pointers and not the bodies, but holes must outlive the subtraction
    // below.
    std::vector<const tvk::Body*> tools;
    // For n = 40 the pitch is 2.5 and the radius 0.625, so neighbouring holes leave a wall of 1.25
    // and the outermost ones stand 0.625 inside the plate's edge.
    const double pitch = 100.0 / n, r = pitch / 4;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            // The plate spans z = 0 to 10; the cylinder runs from -1 to 11 so that its end caps
            // never lie in the plate's faces and the hole goes right through.
            holes.push_back(tvk::makeCylinderCone({x, y, -1}, {x, y, 11}, r, r, r, {1, 0, 0}).body);
            tools.push_back(holes.back().get());
        }
    }
    Feature plate;
    Hold(&plate, tvk::booleanOp(tvk::BooleanKind::subtract, *blank, tools).body);
    const TopoDS_Shape shape = tvk::shapeOf(*GEI_GetBody(&plate).body);
    auto reference = [&] {
        const gp_Pln plane(gp_Pnt(50, 50, 5), gp_Dir(0, 0, 1));
        TopTools_ListOfShape args, cutters;
        args.Append(shape);
        // The bounds are measured from the plane's origin at the plate's centre, so 800 each way
        // reaches far past the 50 to the plate's sides and the cut is complete.
        cutters.Append(BRepBuilderAPI_MakeFace(plane, -800, 800, -800, 800).Shape());
        BRepAlgoAPI_Splitter splitter;
        splitter.SetArguments(args);
        splitter.SetTools(cutters);
        splitter.SetRunParallel(Standard_False);
        // The same shape is split again in each pass, so the splitter must not alter its
        // arguments.
        splitter.SetNonDestructive(Standard_True);
        splitter.Build();
        return splitter.Shape();
    };
    GEI_PieceList pieces;
    const TopoDS_Shape split = reference();
    int solids = 0;
    for (TopExp_Explorer ex(split, TopAbs_SOLID); ex.More(); ex.Next())
        ++solids;
    // The operands run left to right: the split must succeed and its piece count match before the
    // pieces are read. The cut leaves two slabs, each about 40,183 in volume: half of 100,000 less
    // 1,600 holes of about 12.27.
    const bool ok = GEI_SplitByPlane(&plate, Pt3D(50, 50, 5), Pt3D(0, 0, 1), &pieces, 0, 0) == 1 &&
                    static_cast<int>(pieces.size()) == solids &&
                    Near(VolumeOf(pieces[0]) + VolumeOf(pieces[1]), VolumeOf(split));
    if (!bench::Agree(state, ok, "pieces and volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // A fresh list for each pass, declared outside the timed lambda so that its
            // construction and destruction are not counted.
            GEI_PieceList out;
            return bench::TimeOf(
                [&] { GEI_SplitByPlane(&plate, Pt3D(50, 50, 5), Pt3D(0, 0, 1), &out, 0, 0); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.SetComplexityN(n * n);
}
// The argument is the number of holes per side, so 40 means 1,600 holes.
BENCHMARK(SplitPlate)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- the grid array -------------------------------------------------------------------

void GridArray(benchmark::State& state) {
    const int along = 20, across = 10;
    Feature plate, boss, feature, array;
    Hold(&plate, tvk::makeBlock(tvk::Frame{{50.0, 25.0, 2.5}}, 100.0, 50.0, 5.0).body);
    // The boss starts at z = 4, one unit inside the plate whose top is at 5, so the union has a
    // real overlap and not just touching faces.
    Hold(&boss, tvk::makeCylinderCone({2.5, 2.5, 4}, {2.5, 2.5, 9}, 1.5, 1.5, 1.5, {1, 0, 0}).body);
    feature.SetSubType(200);
    link_Add(&plate, &feature, LINK_SOLID_UNION, 0, 1);
    link_Add(&boss, &feature, LINK_SOLID_UNION, 0, 1);
    array.SetSubType(GEI_RECT_ARRAY_SOLID);
    link_Add(&plate, &array, LINK_SOLID_RECT_ARRAY, 0, 1);
    link_Add(&feature, &array, LINK_SOLID_RECT_ARRAY, 0, 1);
    // The counts pair with the directions and steps below: 20 along x and 10 along y, 5 apart. The
    // last boss is centred at (97.5, 47.5), still on the 100 x 50 plate, and with radius 1.5 the
    // copies stay 2 apart.
    array.s1 = along;
    array.s2 = across;
    array.x = Pt3D(1, 0, 0);
    array.y = Pt3D(0, 1, 0);
    array.d1 = 5.0;
    array.d2 = 5.0;

    TopTools_ListOfShape args, copies;
    args.Append(tvk::shapeOf(*GEI_GetBody(&plate).body));
    const tvk::BodyPtr bossBody = GEI_GetBody(&boss).body;
    std::vector<tvk::BodyPtr> placed;
    // The grid includes i = j = 0, the boss in its own place, so the tools hold all 200 bosses and
    // the plate alone is the argument.
    for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
            placed.push_back(tvk::transformRigid(*bossBody, tvk::translation({5.0 * i, 5.0 * j, 0})).body);
            copies.Append(tvk::shapeOf(*placed.back()));
        }
    }
    auto reference = [&] {
        BRepAlgoAPI_Fuse fuse;
        fuse.SetArguments(args);
        fuse.SetTools(copies);
        fuse.SetRunParallel(Standard_False);
        fuse.SetNonDestructive(Standard_True);
        fuse.Build();
        return fuse.Shape();
    };
    // The array must be built before its volume is read, which the && order ensures. Both results
    // should be near 30,655: the plate's 25,000 plus 200 bosses standing 4 above it.
    if (!bench::Agree(state, GEI_BuildRectArray(&array) == 1 && Near(VolumeOf(&array), VolumeOf(reference())),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_BuildRectArray(&array); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(GridArray)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- the skin -------------------------------------------------------------------------

void SkinSections(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    acis_RegisterAnalyticCurves();
    std::vector<std::unique_ptr<CircleClass>> circles;
    // Borrowed pointers; circles owns the entities and must outlive every GEI_BuildSkin call.
    std::vector<EntData*> sections;
    std::vector<TopoDS_Wire> wires;
    for (int i = 0; i < n; ++i) {
        // The radius swings between 4 and 6 as the sections rise by 0.5, so the skin has to bulge
        // and narrow: section 4 lies at z = 2 with a radius of almost 6.
        const double z = 0.5 * i, radius = 5.0 + std::sin(0.4 * i);
        circles.push_back(std::make_unique<CircleClass>(Pt3D(0, 0, z), radius, Pt3D(0, 0, 1)));
        sections.push_back(circles.back().get());
        // All circles share one normal, so they get the same x axis and their start points line up
        // from section to section without twist.
        const gp_Circ c(gp_Ax2(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1)), radius);
        wires.push_back(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire());
    }
    Feature skin;
    skin.d2 = 1.0;
    auto reference = [&] {
        // The flags ask for a closed solid and a smooth surface through the sections, not ruled
        // strips between neighbours.
        BRepOffsetAPI_ThruSections thru(Standard_True, Standard_False, 1e-6);
        for (const TopoDS_Wire& w : wires)
            thru.AddWire(w);
        thru.Build();
        return thru.Shape();
    };
    if (!bench::Agree(state,
                      GEI_BuildSkin(sections, nullptr, &skin) == 1 &&
                          Near(VolumeOf(&skin), VolumeOf(reference()), 1e-4),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_BuildSkin(sections, nullptr, &skin); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    acis_UnregisterAnalyticCurves();
}
BENCHMARK(SkinSections)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
