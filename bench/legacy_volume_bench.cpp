// The legacy import's volumes: 200 volumes of six faces each stitched into
// solids (Legacy_SolidFromFaces: the faces' sheets, the exact stitch, the
// closed-volume test, the hand-over to a solid linked to its faces), against
// BRepBuilderAPI_Sewing and BRepBuilderAPI_MakeSolid of the same faces, in one
// loop (target ratio 1.5 or less). Before timing both sides must make 200
// solids of the same total volume.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/legacy/legacy_volumes.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

// Times the making of solids from loose faces. Input builds the faces of 200 separate cubes once,
// and both Ours and Reference work from those same faces, returning the seconds spent and handing
// back the total volume through a pointer. The volumes are taken outside the timed part. Ours ties
// faces to its solids, so it must undo those links on each pass to leave the faces as the next
// pass needs them.
constexpr int kVolumes = 200;

// A face of a bilinear net over the corners a, b (u) and d (v).
LegacyEntity Face(const Pt3D& a, const Pt3D& b, const Pt3D& d) {
    LegacyEntity e;
    e.shape = LegacyShape::Surface;
    e.order = e.orderV = 2;
    e.countU = e.countV = 2;
    // v runs fastest: a, then d, then b, then the corner opposite a. For a = o, b = o + y and d =
    // o + x the last one is o + x + y.
    e.controlPoints = {a, d, b, b + (d - a)};
    e.weights.assign(4, 1.0);
    // Two poles of order 2 need four knots in each direction, which makes the face linear both
    // ways.
    e.knots = e.knotsV = {0, 0, 1, 1};
    return e;
}

struct Input {
    std::vector<std::vector<std::unique_ptr<EntData>>> volumes;
    Input() {
        for (int v = 0; v < kVolumes; ++v) {
            // Cubes stand 20 apart in rows of 20: number 45 is at (100, 40, 0). The largest edge
            // is 6.99, so no two cubes touch.
            const Pt3D o(20.0 * (v % 20), 20.0 * (v / 20), 0);
            const double a = 5.0 + 0.01 * v;
            const Pt3D x(a, 0, 0), y(0, a, 0), z(0, 0, a);
            // The corners are ordered so that u cross v points out of the cube: the bottom face
            // has y cross x, which is -z, and the top has x cross y, which is +z.
            const LegacyEntity faces[6] = {Face(o, o + y, o + x), Face(o + z, o + z + x, o + z + y),
                                           Face(o, o + x, o + z), Face(o + y, o + y + z, o + y + x),
                                           Face(o, o + z, o + y), Face(o + x, o + x + y, o + x + z)};
            volumes.emplace_back();
            for (const LegacyEntity& f : faces)
                volumes.back().emplace_back(Legacy_MakeSurface(f));
        }
    }
    // Checked once before anything is timed, because both sides use the faces without testing for
    // null.
    bool Complete() const {
        for (const auto& faces : volumes)
            for (const auto& f : faces)
                if (f == nullptr)
                    return false;
        return true;
    }
};

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // The mass is a signed volume, negative for a solid whose faces point inward, so the sign is
    // dropped.
    return std::fabs(props.Mass());
}

// Ours: the solids made (their faces unlinked again, untimed, before they go).
double Ours(const Input& input, double* volume) {
    *volume = 0.0;
    // Lives past the timed block, so destroying the solids is not measured.
    std::vector<std::unique_ptr<EntData>> solids;
    const double s = bench::TimeOf([&] {
        for (const auto& faces : input.volumes) {
            std::vector<EntData*> list;
            for (const auto& f : faces)
                list.push_back(f.get());
            solids.emplace_back(Legacy_SolidFromFaces(list));
        }
    });
    // One entry was added for each volume, in order, so solids[v] belongs to volumes[v]. A solid
    // without a body adds -1e9, far more than the cubes' few hundred each could hide.
    for (size_t v = 0; v < solids.size(); ++v) {
        const KernelObject body = GEI_GetBody(solids[v].get());
        *volume += body ? VolumeOf(tvk::shapeOf(*body.body)) : -1e9;
        // The faces outlive the solids, which go when this function returns, so the links have to
        // be cut before that.
        for (const auto& f : input.volumes[v])
            link_Unlink(f.get(), solids[v].get());
    }
    return s;
}

double Reference(const Input& input, double* volume) {
    *volume = 0.0;
    std::vector<TopoDS_Shape> solids;
    const double s = bench::TimeOf([&] {
        for (const auto& faces : input.volumes) {
            BRepBuilderAPI_Sewing sew(1e-6);
            for (const auto& f : faces)
                sew.Add(tvk::shapeOf(*GEI_GetBody(f.get()).body));
            sew.Perform();
            TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
            // A group that gives no shell adds no solid. The total then falls short by at least
            // 125, the smallest cube's volume, and the comparison before timing fails.
            if (!shells.More())
                continue;
            BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
            if (solid.IsDone())
                solids.push_back(solid.Solid());
        }
    });
    for (const TopoDS_Shape& solid : solids)
        *volume += VolumeOf(solid);
    return s;
}

void BM_LegacyVolumesVsSewing(benchmark::State& state) {
    static const Input input;
    if (!bench::Agree(state, input.Complete(), "a face was not made"))
        return;
    double ours = 0.0, reference = 0.0;
    Ours(input, &ours);
    Reference(input, &reference);
    // The tolerance is relative: on a total of about 44,000 the two sides may differ by some 0.04.
    if (!bench::Agree(state, std::fabs(ours - reference) < 1e-6 * reference && reference > 0.0,
                      "the solids' volumes differ"))
        return;
    // Later passes still work out their volumes, untimed, but nothing compares them.
    double unused = 0.0;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Ours(input, &unused); }, [&] { return Reference(input, &unused); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_LegacyVolumesVsSewing)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
