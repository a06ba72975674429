// Curve services on kernel edges against OpenCASCADE asked directly, on the same
// geometry, ours and the reference in turn in one loop (which goes first
// alternates); each reports its own time and their ratio (ours / reference).
//
//   TessellateVsOcct/mode  GEI_TessellateCurve of 100,000 mixed curves (cubic
//                          B-splines, circular arcs and elliptic arcs in turn) at the
//                          chord of display mode 2 (0.05) and 4 (0.001), the points
//                          stored in the curves, against GCPnts_TangentialDeflection
//                          with the same chord and angle storing floats per curve;
//                          the point counts checked curve by curve first; target
//                          ratio 1.15
//   MatchingEdges          1,000 GEI_FindMatchingEdge lookups of the signatures of
//                          edges spread over a body of 5,000 edges, each found again;
//                          target under 50 ms in all (the signatures are worked out
//                          once for the body, in the first lookup, which is timed too)
//   OffsetChainVsOcct      GEI_OffsetCurveChain of an open chain of 1,000 lines along
//                          a wave into program curves, against BRepOffsetAPI_MakeOffset
//                          of the same wire with arcs at its corners; the lengths of
//                          both results checked first (1e-6 of the whole); target
//                          ratio 1.2
//   EvalEdgeVsOcct         GEI_EvalEdgeAt at 1,000,000 parameters (1,000 on each of
//                          1,000 cubic edges) against BRepAdaptor_Curve::D1 on an
//                          adaptor prepared per edge; the points checked first
//                          (1e-12); target ratio 1.2
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/chain_offset.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/curves/tessellate.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/points.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"

namespace {

// Taken modulo 3 when the curves are made, this gives 33,334 B-splines and 33,333 each of the
// circular and elliptic arcs.
constexpr int kMixedCurves = 100000;
// Handed to the reference only, since GEI_TessellateCurve takes just the chord. Were the two
// angles to differ, the point counts could part and the check before the timing would end the run.
constexpr double kFacetAngle = 0.35;  // the kernel layer's angle between facets
constexpr int kBodyEdges = 5000;
constexpr int kLookups = 1000;
constexpr int kChainLines = 1000;
constexpr double kOffset = 0.05;
constexpr int kEvalEdges = 1000;
constexpr int kEvalPerEdge = 1000;

// A curve holding the edge it was given (the kind the faceting reaches through its
// kernel object).
class HeldCurve : public CurveClass {
  public:
    HeldCurve() { SetType(ENT_ACURVE); }
    int DisplaySegments() const override { return 4000; }
};

// Wraps the edge in a body of its own, where it has index 0, and gives that body to a new curve.
// The caller owns the curve.
std::unique_ptr<HeldCurve> Held(const TopoDS_Edge& edge) {
    auto curve = std::make_unique<HeldCurve>();
    GEI_SetBody(curve.get(), KernelObject::OfEdge(tvk::makeBody(edge), 0));
    return curve;
}

// An edge on the cubic B-spline of the poles with one inner knot of the
// multiplicity, over the knots 0, middle, last.
TopoDS_Edge CubicEdge(const std::vector<gp_Pnt>& points, double middle, double last, int multiplicity) {
    // The OpenCASCADE arrays here run from 1, so point i becomes pole i + 1.
    TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poles.SetValue(static_cast<int>(i) + 1, points[i]);
    TColStd_Array1OfReal knots(1, 3);
    knots.SetValue(1, 0);
    knots.SetValue(2, middle);
    knots.SetValue(3, last);
    // A B-spline needs as many poles as the sum of its multiplicities less the degree and one.
    // With degree 3 and 4 at both ends that is 4 + m + 4 - 4: six poles for an inner multiplicity
    // of 2, five for 1. Geom_BSplineCurve throws on any other number, so a caller changing one
    // must change the other. The end multiplicities of 4 make the curve start at its first pole
    // and end at its last.
    TColStd_Array1OfInteger mults(1, 3);
    mults.SetValue(1, 4);
    mults.SetValue(2, multiplicity);
    mults.SetValue(3, 4);
    return BRepBuilderAPI_MakeEdge(new Geom_BSplineCurve(poles, knots, mults, 3));
}

// The settings scope is a member, so it is in place before the constructor body sets the curve
// kernel and registers the analytic and freeform curves.
struct Session {
    AppSettingsScope app;
    Session() {
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
};

// Made on the first call and kept until the program ends. Each benchmark calls it before it builds
// geometry, so the registrations run once however many benchmarks are run.
Session& session() {
    static Session s;
    return s;
}

// ---- tessellation ---------------------------------------------------------------------

struct Mixed {
    // The three vectors run in parallel: index c is the same curve in each, which the check of the
    // point counts relies on.
    std::vector<std::unique_ptr<HeldCurve>> curves;
    std::vector<BRepAdaptor_Curve> adaptors;
    std::vector<std::vector<DPt3D>> reference;

    Mixed() {
        // A fixed seed, so that each run of the program facets the same curves.
        std::mt19937 random(17);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        for (int c = 0; c < kMixedCurves; ++c) {
            TopoDS_Edge edge;
            const gp_Pnt at(20 * spread(random), 20 * spread(random), 0);
            switch (c % 3) {
                case 0: {
                    // Six poles, as the inner multiplicity of 2 below requires. They advance by 1
                    // in x, so the curve moves steadily along while y and z vary.
                    std::vector<gp_Pnt> poles;
                    for (int i = 1; i <= 6; ++i)
                        poles.emplace_back(at.X() + i, at.Y() + 2 * spread(random), 0.5 * spread(random));
                    edge = CubicEdge(poles, 0.5, 1, 2);
                    break;
                }
                case 1:
                    // The radius lies between 1 and 3 and the arc ends between 1 and 5 radians,
                    // short of a full turn, so no arc is closed. A draw of -0.5 for both gives
                    // radius 2 and an end at 3 radians.
                    edge = BRepBuilderAPI_MakeEdge(
                        gp_Circ(gp_Ax2(at, gp_Dir(0, 0, 1)), 1 + 2 * std::abs(spread(random))), 0.0,
                        1.0 + 4 * std::abs(spread(random)));
                    break;
                default:
                    edge = BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(at, gp_Dir(0, 0, 1)), 3, 1.5), 0.0,
                                                   1.0 + 4 * std::abs(spread(random)));
                    break;
            }
            curves.push_back(Held(edge));
            // The adaptor is built on the edge read back from the curve, not on the local one, so
            // that both sides facet the very edge the curve holds.
            const KernelObject own = GEI_GetCurveEdge(curves.back().get());
            adaptors.emplace_back(tvk::edgeAt(*own.body, own.index));
        }
        // Sized once here, so that a reference run only fills the inner vectors.
        reference.resize(curves.size());
    }
    void Ours(double chord) {
        for (auto& curve : curves)
            GEI_TessellateCurve(curve.get(), chord);
    }
    void Reference(double chord) {
        for (std::size_t c = 0; c < adaptors.size(); ++c) {
            const BRepAdaptor_Curve& a = adaptors[c];
            // The constructor does all the faceting; the calls after it only read the points. The
            // last argument is the least number of points, enough for the two ends.
            GCPnts_TangentialDeflection facets(a, a.FirstParameter(), a.LastParameter(), kFacetAngle, chord,
                                               2);
            std::vector<DPt3D>& points = reference[c];
            // A vector keeps its capacity when resized, so after the untimed first run at a chord
            // the timed ones store without allocating, as long as the counts stay the same.
            points.resize(static_cast<std::size_t>(facets.NbPoints()));
            for (int i = 1; i <= facets.NbPoints(); ++i) {
                const gp_Pnt p = facets.Value(i);
                points[static_cast<std::size_t>(i - 1)] = DPt3D(float(p.X()), float(p.Y()), float(p.Z()));
            }
        }
    }
};

void TessellateVsOcct(benchmark::State& state) {
    session();
    // Shared by both display modes, so the 100,000 curves are built once. It has to stand after
    // session(), because building them already uses the curve services.
    static Mixed mixed;
    const double chord = curve_FacetTolerance(static_cast<int>(state.range(0)));
    // One untimed run of each side fills the points that the loop below compares. It is repeated
    // for every mode, since the chord differs.
    mixed.Ours(chord);
    mixed.Reference(chord);
    long points = 0;
    for (std::size_t c = 0; c < mixed.curves.size(); ++c) {
        points += mixed.curves[c]->NumDPoints();
        if (!bench::Agree(state,
                          mixed.curves[c]->NumDPoints() == static_cast<int32_t>(mixed.reference[c].size()),
                          "the point counts of curve " + std::to_string(c)))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { mixed.Ours(chord); }); },
        [&] { return bench::TimeOf([&] { mixed.Reference(chord); }); });
    state.counters["points"] = static_cast<double>(points);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
// The arguments are the display modes. The fixed iteration count keeps the library from choosing
// its own.
BENCHMARK(TessellateVsOcct)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(4);

// ---- signatures -----------------------------------------------------------------------

void MatchingEdges(benchmark::State& state) {
    session();
    // 5,000 edges: segments and arcs in a grid, ids 1 .. 5,000.
    TopoDS_Compound edges;
    BRep_Builder builder;
    builder.MakeCompound(edges);
    std::vector<tvk::Id> ids;
    // The grid is 100 wide and 50 high: edge 4,999 is an arc about (99, 49). All segments have one
    // shape and so do all arcs, so only the position tells edges of a kind apart. No two coincide,
    // which leaves one right answer to each lookup.
    for (int i = 0; i < kBodyEdges; ++i) {
        const gp_Pnt at(i % 100, i / 100, 0);
        if (i % 2 == 0)
            builder.Add(edges, BRepBuilderAPI_MakeEdge(at, gp_Pnt(at.X() + 0.5, at.Y() + 0.3, 0)).Edge());
        else
            builder.Add(edges,
                        BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(at, gp_Dir(0, 0, 1)), 0.2), 0, 2).Edge());
        // The ids are given explicitly and reused for every body made below, so the ids stored in
        // the queries hold for the fresh bodies too.
        ids.push_back(static_cast<tvk::Id>(i + 1));
    }
    HeldCurve holder;
    const tvk::BodyPtr body = tvk::makeBody(edges, {}, ids);
    struct Query {
        tvk::Id id;
        int32_t kind;
        Pt3D a, b, da, db;
        double length;
    };
    std::vector<Query> queries;
    for (int k = 0; k < kLookups; ++k) {
        Query q{};
        // 4,999 and 5,000 have no common factor, so the 1,000 lookups ask for 1,000 different
        // edges. The largest product, 999 * 4,999, is under five million and fits an int.
        const int e = (k * 4999) % kBodyEdges;
        q.id = body->edgeId(e);
        // The signature is read from the body itself: kind, both ends, the derivatives there and
        // the length.
        tvk::EdgeEnds ends;
        tvk::edgeEnds(*body, e, ends);
        q.kind = static_cast<int32_t>(ends.kind);
        Pt3D_FromPosition(&q.a, ends.start);
        Pt3D_FromPosition(&q.b, ends.end);
        Pt3D_FromPosition(&q.da, ends.startDerivative);
        Pt3D_FromPosition(&q.db, ends.endDerivative);
        q.length = ends.length;
        queries.push_back(q);
    }
    // Counts a lookup only if it returns the id of the edge the signature came from; finding
    // another edge is a miss.
    auto lookups = [&] {
        int found = 0;
        for (const Query& q : queries)
            found += GEI_FindMatchingEdge(&holder, q.kind, q.a, q.b, q.da, q.db, q.length) == q.id ? 1 : 0;
        return found;
    };
    // The holder needs its body before the first lookup. This untimed pass proves the answers
    // once; the timed ones below are not compared.
    GEI_SetBody(&holder, KernelObject::OfBody(body));
    if (!bench::Agree(state, lookups() == kLookups, "an edge was not found again"))
        return;
    double total = 0;
    for (auto _ : state) {
        // A body the searches have not seen: its signatures are worked out anew.
        const tvk::BodyPtr fresh = tvk::makeBody(edges, {}, ids);
        // Making the body and handing it over stay outside TimeOf, so total_ms covers the lookups
        // alone, while the time the library prints for an iteration includes them.
        GEI_SetBody(&holder, KernelObject::OfBody(fresh));
        total += bench::TimeOf([&] { benchmark::DoNotOptimize(lookups()); });
    }
    state.counters["total_ms"] = 1000.0 * total / state.iterations();
}
BENCHMARK(MatchingEdges)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- chain offset ---------------------------------------------------------------------

void OffsetChainVsOcct(benchmark::State& state) {
    session();
    std::vector<Pt3D> points;
    // 1,000 lines need 1,001 points, hence the <=. They step by 0.5 in x up to 500, on a wave of
    // height 2.
    for (int i = 0; i <= kChainLines; ++i)
        points.emplace_back(0.5 * i, 2.0 * std::sin(0.05 * i), 0);
    std::vector<std::unique_ptr<LineClass>> lines;
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < kChainLines; ++i) {
        lines.push_back(std::make_unique<LineClass>(&points[i], &points[i + 1]));
        // Each edge brings its own vertices, and MakeWire joins it where its end coincides with
        // one of the wire so far. The edges must therefore be added in order along the chain.
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(points[i].x, points[i].y, 0),
                                         gp_Pnt(points[i + 1].x, points[i + 1].y, 0))
                     .Edge());
    }
    // The list holds plain pointers; the lines stay owned by the vector above, which must outlive
    // it.
    kelList chain;
    for (auto& line : lines)
        chain.Add(line.get());
    const TopoDS_Wire shape = wire.Wire();
    double ourLength = 0, theirLength = 0;
    // Only the offset is timed. The new curves belong to the caller, so they are measured and
    // deleted after the clock has stopped.
    auto ours = [&] {
        kelList out;
        const double seconds =
            bench::TimeOf([&] { GEI_OffsetCurveChain(&chain, kOffset, GEI_OFFSET_ARCS, &out); });
        // Reset on every run, so that the length is that of the last run and not a sum over all of
        // them.
        ourLength = 0;
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            auto* curve = static_cast<CurveClass*>(out.GetAt(i));
            ourLength += curve->Length(0, 1);
            delete curve;
        }
        return seconds;
    };
    auto reference = [&] {
        TopoDS_Shape result;
        const double seconds = bench::TimeOf([&] {
            // The last argument asks for an open result: an offset along one side of the wire, not
            // a closed outline around it.
            BRepOffsetAPI_MakeOffset offset(shape, GeomAbs_Arc, Standard_True);
            offset.Perform(kOffset);
            result = offset.Shape();
        });
        theirLength = 0;
        for (TopExp_Explorer e(result, TopAbs_EDGE); e.More(); e.Next()) {
            BRepAdaptor_Curve a(TopoDS::Edge(e.Current()));
            theirLength += GCPnts_AbscissaPoint::Length(a);
        }
        return seconds;
    };
    // Both run once untimed, because the lengths compared next are zero until then.
    ours();
    reference();
    // The tolerance is relative: for a chain about 505 long it is roughly 0.0005. Without the test
    // for a positive length, two empty results would agree.
    if (!bench::Agree(
            state, ourLength > 0 && std::abs(ourLength - theirLength) <= 1e-6 * theirLength,
            "the offset lengths " + std::to_string(ourLength) + " and " + std::to_string(theirLength)))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(OffsetChainVsOcct)->Unit(benchmark::kMillisecond)->Iterations(4);

// ---- evaluation -----------------------------------------------------------------------

void EvalEdgeVsOcct(benchmark::State& state) {
    session();
    std::vector<KernelObject> edges;
    std::vector<BRepAdaptor_Curve> adaptors;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    for (int c = 0; c < kEvalEdges; ++c) {
        std::vector<gp_Pnt> poles;
        for (int i = 1; i <= 5; ++i)
            poles.emplace_back(i, 2 * spread(random), spread(random));
        // Five poles go with the inner multiplicity of 1. The parameters run from 0 to 2, so a
        // fraction of the edge and its own parameter differ.
        const TopoDS_Edge edge = CubicEdge(poles, 0.5, 2, 1);
        edges.push_back(KernelObject::OfEdge(tvk::makeBody(edge), 0));
        adaptors.emplace_back(tvk::edgeAt(*edges.back().body, 0));
    }
    // Both sides add their results here and the sum is handed to DoNotOptimize at the end, so the
    // compiler cannot drop the evaluations as unused.
    double sink = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            Pt3D p, d;
            for (const KernelObject& edge : edges)
                for (int k = 0; k < kEvalPerEdge; ++k) {
                    // Our side takes a fraction of the edge, from 0.0005 for k = 0 to 0.9995 for k
                    // = 999; the half step keeps clear of both ends.
                    GEI_EvalEdgeAt(edge, (k + 0.5) / kEvalPerEdge, &p, &d);
                    sink += p.x + d.y;
                }
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            gp_Pnt p;
            gp_Vec d;
            for (const BRepAdaptor_Curve& a : adaptors) {
                const double u0 = a.FirstParameter(), span = a.LastParameter() - u0;
                for (int k = 0; k < kEvalPerEdge; ++k) {
                    // The same fraction mapped to the curve's own range: k = 0 gives 0 + 2 *
                    // 0.0005 = 0.001.
                    a.D1(u0 + span * (k + 0.5) / kEvalPerEdge, p, d);
                    sink += p.X() + d.Y();
                }
            }
        });
    };
    bool same = true;
    // Steps of 97 sample 11 of the 1,000 edges, from 0 to 970, and the loop stops at the first
    // difference.
    for (std::size_t c = 0; same && c < edges.size(); c += 97) {
        Pt3D p;
        // No derivative is asked for, as only the points are compared. The fraction 0.3 is the
        // parameter 0.6 on the adaptor.
        GEI_EvalEdgeAt(edges[c], 0.3, &p, nullptr);
        const BRepAdaptor_Curve& a = adaptors[c];
        const gp_Pnt q = a.Value(a.FirstParameter() + 0.3 * (a.LastParameter() - a.FirstParameter()));
        same = std::abs(p.x - q.X()) + std::abs(p.y - q.Y()) + std::abs(p.z - q.Z()) <= 1e-12;
    }
    if (!bench::Agree(state, same, "an evaluated point"))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    benchmark::DoNotOptimize(sink);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(EvalEdgeVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

// Supplies the main function, which runs the benchmarks registered above or those a command-line
// filter picks.
BENCHMARK_MAIN();
