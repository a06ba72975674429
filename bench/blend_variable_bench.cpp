// Variable-radius and fixed-width blends against raw OpenCASCADE on the same edges, in one
// run, each pair timed in turn in one loop (ours / ref in the "ratio" counter). Ours is the
// whole builder: the copy of the input's body, every record found again by its edge id,
// the kernel's fillet with its radius law, the history and the hand-over with ids.
//   TwoEndsUprights    GEI_BlendTwoEnds on the 4 upright edges of a block, radius 0.5 to 1,
//                      against BRepFilletAPI_MakeFillet::Add(R1, R2, E) on the same edges
//   FixedWidthBlock    GEI_BlendFixedWidth on all 12 edges of a block (corners filled by the
//                      kernel) against BRepFilletAPI_MakeFillet::Add(w / sqrt 2, E)
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/acisblend.h"
#include "modeling/acis/acisblend_variable.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acissol.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "platform/kernel/body_occt.h"
#include "platform/kernel/primitives.h"
#include "platform/kernel/query.h"

namespace {

// A feature solid that keeps a body, the feature parameters and blend records.
class Feature : public EntData,
                public KernelBodyHolder,
                public KernelFeatureSolid,
                public KernelBlendFeature {
  public:
    Feature() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    void ClearFacets() override {}
    FaceListClass* FacetList(bool) override { return nullptr; }
    FeatureFields FeatureFieldRefs() override {
        return {f1, f2, s1, s2, s3, s4, x, y, d1, d2, d3, d4, d5, d6, d7};
    }
    std::vector<BlendRecord> BlendRecords() const override { return records; }
    KernelObject object;
    std::vector<BlendRecord> records;
    int32_t f1 = -1, f2 = 0;
    int16_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    Pt3D x{1, 0, 0}, y{0, 1, 0};
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0, d7 = 0;
};

double VolumeOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

double VolumeOf(const EntData* e) {
    const KernelObject o = GEI_GetBody(e);
    double v = 0;
    return o.IsBody() && tvk::volume(*o.body, v) ? v : -1;
}

bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
}

// The block and the edges to round: the upright ones (along z) or all.
struct Setup {
    Feature input;
    std::vector<int> edges;
};

std::unique_ptr<Setup> Block(bool uprightOnly) {
    auto s = std::make_unique<Setup>();
    GEI_ReplaceBody(&s->input, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 10, 10, 10).body), true);
    const tvk::BodyPtr body = GEI_GetBody(&s->input).body;
    for (int e = 0; e < body->edgeCount(); ++e) {
        const auto v = body->edgeVertices(e);
        const bool upright = std::abs(body->vertexPoint(v[0]).z - body->vertexPoint(v[1]).z) > 1;
        if (upright || !uprightOnly)
            s->edges.push_back(e);
    }
    return s;
}

template <typename Ours, typename Reference>
void Run(benchmark::State& state, Ours ours, Reference reference) {
    Feature result;
    if (!bench::Agree(state, ours(result) && Near(VolumeOf(&result), VolumeOf(reference())), "volumes"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            Feature out;
            return bench::TimeOf([&] { ours(out); });
        },
        [&] { return bench::TimeOf([&] { reference(); }); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}

void TwoEndsUprights(benchmark::State& state) {
    auto setup = Block(true);
    const tvk::BodyPtr body = GEI_GetBody(&setup->input).body;
    Feature feature;
    feature.s1 = 4;
    for (int e : setup->edges) {
        BlendRecord r;
        r.key = body->edgeId(e);
        r.value1 = 0.5;
        r.value2 = 1.0;
        feature.records.push_back(r);
    }
    auto ours = [&](Feature& out) {
        tvk::BodyPtr work;
        if (!GEI_CopyBody(&setup->input, &work))
            return false;
        const tvk::Outcome o = GEI_BlendTwoEnds(&feature, &work);
        return o && GEI_HandOver(&out, work) == 1;
    };
    auto reference = [&] {
        BRepFilletAPI_MakeFillet fillet(tvk::shapeOf(*body));
        for (int e : setup->edges)
            fillet.Add(0.5, 1.0, tvk::edgeAt(*body, e));
        fillet.Build();
        return fillet.Shape();
    };
    Run(state, ours, reference);
}
BENCHMARK(TwoEndsUprights)->Iterations(5)->Unit(benchmark::kMillisecond);

void FixedWidthBlock(benchmark::State& state) {
    const double width = 1.0;
    auto setup = Block(false);
    const tvk::BodyPtr body = GEI_GetBody(&setup->input).body;
    Feature feature;
    for (int e : setup->edges) {
        BlendRecord r;
        r.key = body->edgeId(e);
        r.value1 = width;
        feature.records.push_back(r);
    }
    auto ours = [&](Feature& out) {
        tvk::BodyPtr work;
        if (!GEI_CopyBody(&setup->input, &work))
            return false;
        const tvk::Outcome o = GEI_BlendFixedWidth(&feature, &work, 0);
        return o && GEI_HandOver(&out, work) == 1;
    };
    auto reference = [&] {
        BRepFilletAPI_MakeFillet fillet(tvk::shapeOf(*body));
        for (int e : setup->edges)
            fillet.Add(width / std::sqrt(2.0), tvk::edgeAt(*body, e));
        fillet.Build();
        return fillet.Shape();
    };
    Run(state, ours, reference);
}
BENCHMARK(FixedWidthBlock)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
