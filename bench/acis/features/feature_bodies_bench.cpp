// The feature-body builders against raw OpenCASCADE on the same shapes, in one run, each
// pair timed in turn in one loop (ours / ref in the "ratio" counter):
//   SubtractPlate      GEI_BuildSubtract of n x n cylinders from a 100 x 100 x 10 plate (the
//                      whole builder: bodies of the entities, one Boolean with history, the
//                      hand-over with ids) against one BRepAlgoAPI_Cut with all tools;
//                      n = 10, 20, 40 (1,600 holes)
//   UniteCylinders     GEI_BuildUnion of 200 overlapping cylinders against BRepAlgoAPI_Fuse
//   ExtrudeProfile     GEI_BuildExtrude of a closed 1,000-edge polyline profile (wire, cover,
//                      sweep, zero-volume test, hand-over) against polygon, face and
//                      BRepPrimAPI_MakePrism
//   LatheProfile       GEI_BuildLathe of a profile through a whole turn against polygon, face
//                      and BRepPrimAPI_MakeRevol
//   PipeAlongCurves    GEI_BuildPipe along 50 curves against a circle swept by
//                      BRepOffsetAPI_MakePipeShell and made solid
//   StitchTriangles    GEI_StitchEntities of a closed mesh of n triangles (a sphere's) against
//                      BRepBuilderAPI_Sewing of the triangles plus MakeSolid; n up to 100,000
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/feature_entity.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/acis/sweeps/sweep_feature.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Feature = bench::FeatureEntity;
using bench::Near;
using bench::VolumeOf;

// ---- Booleans -------------------------------------------------------------------------

void SubtractPlate(benchmark::State& state) {
    // The argument counts holes along one side, so the runs at 10, 20 and 40 cut 100, 400 and
    // 1,600 holes.
    const int n = static_cast<int>(state.range(0));
    auto plate =
        bench::Holding<Feature>(tvk::makeBlock(tvk::Frame{{50.0, 50.0, 5.0}}, 100.0, 100.0, 10.0).body);
    // This vector owns the tool entities while the list below takes their bare pointers, so it has
    // to outlive both the check and the timed loop. Growth moves the unique_ptrs and not the
    // entities, which keeps the stored pointers valid.
    std::vector<std::unique_ptr<Feature>> holes;
    kelList tools;
    TopTools_ListOfShape args, toolShapes;
    // The reference takes its shapes out of the same entity bodies that the builder is given, so
    // both sides cut identical geometry.
    args.Append(tvk::shapeOf(*GEI_GetBody(plate.get()).body));
    // A radius of a quarter pitch leaves half a pitch of material between neighbouring holes, so
    // the tools never touch each other at any n. With n = 10 the pitch is 10, the radius 2.5 and
    // the gap 5; with n = 40 they are 2.5, 0.625 and 1.25.
    const double pitch = 100.0 / n, r = pitch / 4;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            // The cylinders are 12 long against a plate thickness of 10, so their end caps do not
            // coincide with the plate's faces.
            holes.push_back(bench::Holding<Feature>(
                tvk::makeCylinderCone({x, y, -1}, {x, y, 11}, r, r, r, {1, 0, 0}).body));
            tools.Add(holes.back().get());
            toolShapes.Append(tvk::shapeOf(*GEI_GetBody(holes.back().get()).body));
        }
    }
    // A new cut object is made on each call, so nothing computed by one call is reused by the
    // next. The same lambda serves the volume check and the timing.
    auto reference = [&] {
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(args);
        cut.SetTools(toolShapes);
        cut.Build();
        return cut.Shape();
    };
    // This first build is for the check alone and stays out of the timed totals. A wrong return
    // value or a differing volume ends the benchmark before the loop.
    Feature result;
    if (!bench::Agree(state,
                      GEI_BuildSubtract(plate.get(), &tools, &result) == 1 &&
                          Near(VolumeOf(&result), VolumeOf(reference())),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // The target is new for each iteration and is declared outside the timed lambda, so
            // its construction and destruction are not measured and no build has to replace an
            // earlier body.
            Feature out;
            return bench::TimeOf([&] { GEI_BuildSubtract(plate.get(), &tools, &out); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    // The totals are sums over all iterations; dividing both by the iteration count reports the
    // time of one build.
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.SetComplexityN(n * n);
}
BENCHMARK(SubtractPlate)->Arg(10)->Arg(20)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);

// The cylinders stand on one plane (merge true: their bottoms are coplanar neighbours,
// which our union merges into faces of one plane) or on staggered heights (nothing to
// merge). The reference is the plain fuse, and with `merge` also the fuse followed by its
// own merge (SimplifyResult), which makes the same body as ours.
void UniteCylinders(benchmark::State& state, bool onePlane) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Feature>> cylinders;
    kelList list;
    TopTools_ListOfShape args, tools;
    for (int i = 0; i < n; ++i) {
        // A ring of overlapping cylinders, each tilted a little.
        const double a = 2 * kPi * i / n;
        // On the ring of radius 40, n = 200 puts neighbouring axes about 1.26 apart and
        // next-but-one axes about 2.51, both under the diameter of 3, so a cylinder overlaps two
        // others on either side. Fewer than 84 cylinders would no longer touch.
        const double x = 40 * std::cos(a), y = 40 * std::sin(a);
        // Staggered bottoms lie at 0, 0.1 and 0.2 in turn. Cylinders one or two places apart
        // differ in i % 3, so overlapping ones have different bottom planes, except where the ring
        // closes: 198 and 0, for example, both get 0.
        const double z0 = onePlane ? 0.0 : 0.1 * (i % 3);
        cylinders.push_back(bench::Holding<Feature>(
            tvk::makeCylinderCone({x, y, z0}, {x, y, 10.0 + (i % 3)}, 1.5, 1.5, 1.5, {1, 0, 0}).body));
        // Our builder receives all cylinders in one list, whereas the OpenCASCADE fuse needs two
        // groups: the first cylinder becomes the argument and the rest become the tools.
        list.Add(cylinders.back().get());
        (i == 0 ? args : tools).Append(tvk::shapeOf(*GEI_GetBody(cylinders.back().get()).body));
    }
    auto fuseOnly = [&](bool simplify) {
        BRepAlgoAPI_Fuse fuse;
        fuse.SetArguments(args);
        fuse.SetTools(tools);
        fuse.Build();
        // Simplification works on the finished result, so it has to come after Build.
        if (simplify)
            fuse.SimplifyResult();
        return fuse.Shape();
    };
    auto reference = [&] { return fuseOnly(false); };
    Feature result;
    if (onePlane) {
        // The fuse with merging is timed once, ahead of the loop, and appears as its own counter
        // in milliseconds. The ratio is still taken against the plain fuse.
        const double merged = bench::TimeOf([&] { fuseOnly(true); });
        state.counters["ref_merged_ms"] = 1000.0 * merged;
    }
    // Merging coplanar faces changes the face count but not the volume, so the plain fuse is a
    // valid check for both variants.
    if (!bench::Agree(
            state,
            GEI_BuildUnion(nullptr, &list, &result) == 1 && Near(VolumeOf(&result), VolumeOf(reference())),
            "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            Feature out;
            return bench::TimeOf([&] { GEI_BuildUnion(nullptr, &list, &out); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK_CAPTURE(UniteCylinders, OnOnePlane, true)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UniteCylinders, Staggered, false)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- profiles -------------------------------------------------------------------------

std::vector<Pt3D> Polygon(int edges, double radius) {
    // The result has edges + 1 points, the last repeating the first, which is how the callers get
    // a closed polyline.
    std::vector<Pt3D> p;
    for (int i = 0; i <= edges; ++i) {
        // The remainder makes the closing point use angle 0 again instead of a full turn, whose
        // sine would not round to exactly zero. With 1,000 edges, i = 1000 therefore gives the
        // same coordinates as i = 0.
        const double a = 2 * kPi * (i % edges) / edges;
        // Seven waves of 10 percent vary the radius, from 9 to 11 for a nominal 10, so the outline
        // is not a plain regular polygon.
        const double r = radius * (1.0 + 0.1 * std::sin(7 * a));
        p.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    return p;
}

// Expects a list whose last point repeats its first. The repeat is skipped and Close supplies the
// final edge: 1,001 points give 1,000 vertices and 1,000 edges.
TopoDS_Face PolygonFace(const std::vector<Pt3D>& points) {
    BRepBuilderAPI_MakePolygon poly;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        poly.Add(gp_Pnt(points[i].x, points[i].y, points[i].z));
    poly.Close();
    // The flag makes the face builder accept a planar wire only, so no other surface is fitted
    // through the points.
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

void ExtrudeProfile(benchmark::State& state) {
    const int edges = static_cast<int>(state.range(0));
    const std::vector<Pt3D> points = Polygon(edges, 10.0);
    LineClass profile;
    profile.AssignPts(points.data(), static_cast<int32_t>(points.size()));
    Feature solid;
    // The builder reads its depth from d1, which must be set before the call and equal the length
    // of the reference's prism vector.
    solid.d1 = 5.0;
    // Polygon and face are rebuilt inside the reference because our builder also starts from the
    // bare profile.
    auto reference = [&] { return BRepPrimAPI_MakePrism(PolygonFace(points), gp_Vec(0, 0, 5.0)).Shape(); };
    if (!bench::Agree(
            state,
            GEI_BuildExtrude(&profile, nullptr, &solid) == 1 && Near(VolumeOf(&solid), VolumeOf(reference())),
            "volumes"))
        return;
    // Unlike the Boolean benchmarks, this loop builds into the same entity each time, and that
    // entity already holds the body from the check.
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_BuildExtrude(&profile, nullptr, &solid); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(ExtrudeProfile)->Arg(1000)->Unit(benchmark::kMillisecond);

void LatheProfile(benchmark::State& state) {
    // A 64-edge profile in the x-z plane, off the z axis.
    std::vector<Pt3D> points;
    for (int i = 0; i <= 64; ++i) {
        // The profile is a 64-gon of radius 3 around x = 10, so x runs from 7 to 13 and stays
        // clear of the axis of revolution. Its area of about 28.23 carried once around gives a
        // volume near 1,774.
        const double a = 2 * kPi * (i % 64) / 64;
        points.emplace_back(10 + 3 * std::cos(a), 0, 3 * std::sin(a));
    }
    LineClass profile;
    profile.AssignPts(points.data(), static_cast<int32_t>(points.size()));
    Feature solid;
    // Here d1 is the angle in degrees; the reference passes no angle, which means a full turn to
    // MakeRevol.
    solid.d1 = 360.0;
    auto reference = [&] {
        return BRepPrimAPI_MakeRevol(PolygonFace(points), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();
    };
    if (!bench::Agree(state,
                      GEI_BuildLathe(&profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), &solid) == 1 &&
                          Near(VolumeOf(&solid), VolumeOf(reference())),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] { GEI_BuildLathe(&profile, Pt3D(0, 0, 1), Pt3D(0, 0, 0), &solid); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(LatheProfile)->Unit(benchmark::kMillisecond);

void PipeAlongCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A gentle spiral of n straight curves, each turning by 4 degrees.
    std::vector<Pt3D> corners;
    // There is one corner more than there are curves, and consecutive curves share a corner, so
    // the path is connected. For n = 50 it turns through 200 degrees and climbs 25.
    for (int i = 0; i <= n; ++i) {
        const double a = 4.0 * kPi / 180.0 * i;
        corners.emplace_back(30 * std::cos(a), 30 * std::sin(a), 0.5 * i);
    }
    // Owns the curves that the path list points to, so it must live as long as the path is in use.
    std::vector<std::unique_ptr<LineClass>> curves;
    kelList path;
    // The spine is assembled once, outside the reference lambda, so the reference's time does not
    // include joining the edges.
    BRepBuilderAPI_MakeWire spine;
    for (int i = 0; i < n; ++i) {
        curves.push_back(std::make_unique<LineClass>());
        const Pt3D ends[2] = {corners[i], corners[i + 1]};
        curves.back()->AssignPts(ends, 2);
        path.Add(curves.back().get());
        spine.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(ends[0].x, ends[0].y, ends[0].z),
                                          gp_Pnt(ends[1].x, ends[1].y, ends[1].z))
                      .Edge());
    }
    // Direction of the first segment. It serves as the circle's normal, so the section stands
    // square to the spine at its start.
    const gp_Vec t0(corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z);
    auto reference = [&] {
        const gp_Circ circle(gp_Ax2(gp_Pnt(corners[0].x, corners[0].y, corners[0].z), gp_Dir(t0)), 1.0);
        BRepOffsetAPI_MakePipeShell shell(spine.Wire());
        // Right-corner mode extends the swept pieces until they meet at each bend, giving sharp
        // joints instead of rounded ones.
        shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
        shell.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
        shell.Build();
        // The swept shell is open at both ends; this call caps it and makes the solid whose volume
        // is compared. It needs a completed Build.
        shell.MakeSolid();
        return shell.Shape();
    };
    Feature solid;
    // For a pipe d1 is the radius, matching the reference circle's 1.0.
    solid.d1 = 1.0;
    if (!bench::Agree(state,
                      GEI_BuildPipe(&path, &solid) == 1 && Near(VolumeOf(&solid), VolumeOf(reference())),
                      "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { GEI_BuildPipe(&path, &solid); }); },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(PipeAlongCurves)->Arg(50)->Unit(benchmark::kMillisecond);

// ---- stitching ------------------------------------------------------------------------

// A mesh entity of a sphere's triangles.
class SphereMesh : public EntData {
  public:
    explicit SphereMesh(int triangles) {
        SetType(ENT_MESH);
        // A UV sphere of rings x segments: 2 * segments * (rings - 1) triangles.
        const int segments = std::max(8, static_cast<int>(std::sqrt(triangles / 2.0)));
        // Integer rounding makes the real count differ from the request: 10,000 gives 70 segments
        // and 72 rings, so 2 * 70 * 71 = 9,940 triangles. The lower limits of 8 and 3 keep the
        // smallest mesh at 32.
        const int rings = std::max(3, triangles / (2 * segments) + 1);
        // The index arithmetic below relies on this order: north pole at 0, then the rings from
        // north to south, then the south pole last.
        points.emplace_back(0.f, 0.f, 10.f);
        for (int r = 1; r < rings; ++r) {
            const double phi = kPi * r / rings;
            for (int s = 0; s < segments; ++s) {
                const double th = 2 * kPi * s / segments;
                points.emplace_back(static_cast<float>(10 * std::sin(phi) * std::cos(th)),
                                    static_cast<float>(10 * std::sin(phi) * std::sin(th)),
                                    static_cast<float>(10 * std::cos(phi)));
            }
        }
        points.emplace_back(0.f, 0.f, -10.f);
        const int south = static_cast<int>(points.size()) - 1;
        // Rings count from 1, and the remainder wraps the segment so that a ring's last triangle
        // joins its first point. With 70 segments, at(1, 70) is 1 and at(2, 0) is 71.
        auto at = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
        auto tri = [&](int a, int b, int c) {
            FacetRec f{};
            f.point0 = a;
            f.point1 = b;
            f.point2 = c;
            facets.push_back(f);
        };
        for (int s = 0; s < segments; ++s)
            tri(0, at(1, s), at(1, s + 1));
        // The bands between rings give two triangles per segment, and each pole's fan gives one,
        // which adds up to the total stated above.
        for (int r = 1; r + 1 < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                tri(at(r, s), at(r + 1, s), at(r + 1, s + 1));
                tri(at(r, s), at(r + 1, s + 1), at(r, s + 1));
            }
        }
        // The two ring points are swapped compared with the north fan, so that these triangles
        // also wind counter-clockwise seen from outside and shared edges run in opposite
        // directions.
        for (int s = 0; s < segments; ++s)
            tri(south, at(rings - 1, s + 1), at(rings - 1, s));
        normals.emplace_back(0.f, 0.f, 1.f);
    }
    // Neighbouring triangles refer to the same point indices, so rounding to float moves a shared
    // corner equally for all of them and opens no gaps.
    std::vector<DPt3D> points, normals;
    std::vector<FacetRec> facets;
};

bool SphereSource(EntData* entity, FacetMeshView* out) {
    // A null pointer or an entity of another class fails the cast and returns false with the view
    // untouched.
    auto* m = dynamic_cast<SphereMesh*>(entity);
    if (m == nullptr)
        return false;
    out->pointCount = static_cast<int32_t>(m->points.size());
    out->normalCount = static_cast<int32_t>(m->normals.size());
    out->facetCount = static_cast<int32_t>(m->facets.size());
    // The view borrows the mesh's arrays without copying, so it is valid only while the mesh lives
    // and its vectors are not changed.
    out->points = m->points.data();
    out->normals = m->normals.data();
    out->facets = m->facets.data();
    return true;
}

void StitchTriangles(benchmark::State& state) {
    // Registered before the first stitch, since this is what connects entities of the mesh type to
    // their facet arrays.
    Ent_SetFacetMeshSource(ENT_MESH, SphereSource);
    SphereMesh mesh(static_cast<int>(state.range(0)));
    kelList list;
    list.Add(&mesh);
    auto reference = [&] {
        // The tolerance equals the 1e-6 given to our stitch, so both sides join edges under the
        // same limit.
        BRepBuilderAPI_Sewing sewing(1e-6);
        // Each triangle enters as a separate face with edges of its own; finding which edges
        // coincide is the work being measured.
        for (const FacetRec& f : mesh.facets) {
            auto p = [&](int i) { return gp_Pnt(mesh.points[i].x, mesh.points[i].y, mesh.points[i].z); };
            BRepBuilderAPI_MakePolygon tri(p(f.point0), p(f.point1), p(f.point2), Standard_True);
            sewing.Add(BRepBuilderAPI_MakeFace(tri.Wire(), Standard_True).Face());
        }
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        TopExp_Explorer shells(sewn, TopAbs_SHELL);
        // Takes the first shell found, which suffices for one closed sphere. With no shell the
        // sewn shape is returned unchanged.
        return shells.More() ? BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells.Current())).Shape() : sewn;
    };
    Feature solid;
    const int16_t made = GEI_StitchEntities(&list, &solid, 0, 0, 0, 1, 0, 1e-6, 3e-6);
    if (!bench::Agree(state, made == 1 && Near(VolumeOf(&solid), VolumeOf(reference())), "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            Feature out;
            return bench::TimeOf([&] { GEI_StitchEntities(&list, &out, 0, 0, 0, 1, 0, 1e-6, 3e-6); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    // Reports the triangles really built, not the requested number.
    state.counters["triangles"] = static_cast<double>(mesh.facets.size());
    state.SetComplexityN(static_cast<int64_t>(mesh.facets.size()));
}
// The complexity fit uses the real triangle counts of the three sizes, and two fixed iterations
// bound the time spent on the largest mesh.
BENCHMARK(StitchTriangles)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
BENCHMARK_MAIN();
