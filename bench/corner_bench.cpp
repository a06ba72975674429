// The corner tools in a drawing window of the program (Qt offscreen).
//
//   FilletLines     corner_MakeFillet of two perpendicular lines, radius 1, in
//                   trim mode (the arc made, both lines cut at its ends and
//                   their kept pieces in the model, every change recorded)
//                   against OpenCASCADE's ChFi2d_FilletAPI on edges of the same
//                   kernel curves, with the trimmed pieces it answers made into
//                   edges again by BRepBuilderAPI_MakeEdge (target: within 3x)
//   FilletLineArc   the same for a line and an arc above it, radius 2
//                   (target: within 3x, as for lines)
//   FilletSplines   the same for two 200-pole cubic B-splines leaving the
//                   origin along the axes (target: within 1.5x)
//   PickMove        one cursor move of the two-curve pick's second click: the
//                   on-curve snap at the cursor over a model of 500 lines and
//                   the rubber line erased and drawn again (target: under
//                   0.2 ms a move)
// Before timing, both fillets are compared: the same centre and radius, and
// our kept pieces ending at the reference arc's ends, within 1e-6. The curves' kernel edges are built
// before timing, as both sides start from kernel curves; the pieces are
// cleared and the history taken back outside the time.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pln.hxx>

#include <QApplication>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace {

std::unique_ptr<bench::ProgramWindow> gProgram;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("corner_bench", 1280, 800);
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-20, -12.5, -100, 20, 12.5, 100);
}

// A curve pair made fresh for each pass (the trim replaces them).
using PairMaker = void (*)(std::vector<CurveClass*>*);

void Lines(std::vector<CurveClass*>* out) {
    const Pt3D o(0, 0, 0), x(10, 0, 0), y(0, 10, 0);
    out->push_back(new LineClass(&o, &x));
    out->push_back(new LineClass(&o, &y));
}

// A line along x under the lower half of the circle of radius 3 about (0, 5):
// the fillet of radius 2 about (-4, 2) touches the line at (-4, 0) and the arc
// at (-2.4, 3.2).
void LineAndArc(std::vector<CurveClass*>* out) {
    const Pt3D a(-10, 0, 0), b(10, 0, 0);
    out->push_back(new LineClass(&a, &b));
    CircleArcRecord record;
    record.center = Pt3D(0, 5, 0);
    record.radius = 3.0;
    record.startAngle = 180.0;
    record.endAngle = 360.0;
    out->push_back(new CircleClass(record));
}

// 200 poles leaving the origin along an axis with one low hump across it.
BSplClass* Spline(bool alongX) {
    constexpr int kPoles = 200;
    std::vector<Pt3D> poles;
    for (int i = 0; i < kPoles; ++i) {
        const double along = 10.0 * i / (kPoles - 1);
        const double across = 0.3 * std::sin(M_PI * along / 10.0);
        poles.push_back(alongX ? Pt3D(along, across, 0) : Pt3D(across, along, 0));
    }
    return new BSplClass(poles.data(), kPoles, BSPL_CONTROL_POINTS);
}

void Splines(std::vector<CurveClass*>* out) {
    out->push_back(Spline(true));
    out->push_back(Spline(false));
}

struct Case {
    PairMaker make;
    double radius;
    Pt3D picks[2];
};

const Case kLines{Lines, 1.0, {{5, 0, 0}, {0, 5, 0}}};
const Case kLineArc{LineAndArc, 2.0, {{-6, 0, 0}, {-2.82, 3.97, 0}}};
const Case kSplines{Splines, 1.0, {{5, 0.1, 0}, {0.1, 5, 0}}};

// What a fillet produced: the arc's centre and radius and the two ends where
// the kept pieces meet it (ours: the pieces' ends nearer the corner; the
// reference: the arc's ends, as the pieces it answers run either way).
struct Result {
    Pt3D centre;
    double radius = 0.0;
    Pt3D ends[2];
};

bool Same(const Result& a, const Result& b, std::string* why) {
    constexpr double kTolerance = 1e-6;
    if (Pt3D_Distance(a.centre, b.centre) > kTolerance || std::abs(a.radius - b.radius) > kTolerance) {
        *why = "arcs differ";
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (Pt3D_Distance(a.ends[i], b.ends[0]) > kTolerance &&
            Pt3D_Distance(a.ends[i], b.ends[1]) > kTolerance) {
            *why = "trimmed ends differ: (" + std::to_string(a.ends[i].x) + ", " +
                   std::to_string(a.ends[i].y) + ") against (" + std::to_string(b.ends[i].x) + ", " +
                   std::to_string(b.ends[i].y) + ")";
            return false;
        }
    return true;
}

Pt3D NearerEnd(CurveClass* c, const Pt3D& to) {
    Pt3D s, e;
    c->Evaluate(1, 0.0, &s, nullptr);
    c->Evaluate(1, 1.0, &e, nullptr);
    return Pt3D_Distance(s, to) <= Pt3D_Distance(e, to) ? s : e;
}

Pt3D NearerEnd(const TopoDS_Edge& edge, const Pt3D& to) {
    double u0 = 0.0, u1 = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, u0, u1);
    const gp_Pnt s = c->Value(u0), e = c->Value(u1);
    const Pt3D ps(s.X(), s.Y(), s.Z()), pe(e.X(), e.Y(), e.Z());
    return Pt3D_Distance(ps, to) <= Pt3D_Distance(pe, to) ? ps : pe;
}

// The pair in the model with its kernel edges built.
std::vector<CurveClass*> AddPair(const Case& c) {
    std::vector<CurveClass*> pair;
    c.make(&pair);
    for (CurveClass* curve : pair) {
        ModelList->Append(curve);
        curve->Update();
        acis_PreparedEdge(curve);
    }
    return pair;
}

// Ours: one fillet inside an open command; the seconds of corner_MakeFillet.
double Ours(const Case& c, Result* result) {
    std::vector<CurveClass*> pair = AddPair(c);
    Pt3D guide;
    Pt3D_Lerp(0.5, c.picks[0], c.picks[1], &guide);
    EntData* arc = nullptr;
    double seconds = 0.0;
    {
        DrawCommand command(616);
        seconds = bench::TimeOf(
            [&] { arc = corner_MakeFillet(pair[0], pair[1], c.radius, guide, c.picks, CORNER_TRIM); });
        benchmark::DoNotOptimize(arc);
        if (result != nullptr && arc != nullptr) {
            auto* circle = dynamic_cast<CircleClass*>(arc);
            result->centre = circle->GetCenter();
            result->radius = circle->GetRadius();
            int k = 0;
            for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && k < 2; e = e->Next()) {
                EntData* piece = e->GetEntity();
                if (piece != nullptr && piece->Flags().DeleteState() == ENT_LIVE && piece != pair[0] &&
                    piece != pair[1] && curve_Cast(piece) != nullptr)
                    result->ends[k++] = NearerEnd(curve_Cast(piece), Pt3D(0, 0, 0));
            }
        }
        command.Abort();
    }
    delete arc;
    ModelList->Clear(1);
    return seconds;
}

Handle(Geom_Curve) RangeOf(CurveClass* c) {
    const auto& m = acis_PreparedEdge(c)->impl();
    if (m.periodic)
        return m.curve;
    return new Geom_TrimmedCurve(m.curve, m.first, m.last);
}

// The reference: the kernel's 2D fillet on edges of the same curves and the
// trimmed pieces it answers made into edges.
double Reference(const Case& c, Result* result) {
    std::vector<CurveClass*> pair = AddPair(c);
    const Handle(Geom_Curve) a = RangeOf(pair[0]);
    const Handle(Geom_Curve) b = RangeOf(pair[1]);
    TopoDS_Edge pieces[2];
    TopoDS_Edge arc;
    const double seconds = bench::TimeOf([&] {
        BRepBuilderAPI_MakeEdge first(a);
        BRepBuilderAPI_MakeEdge second(b);
        ChFi2d_FilletAPI fillet(first.Edge(), second.Edge(), gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
        if (!fillet.Perform(c.radius))
            return;
        const gp_Pnt near((c.picks[0].x + c.picks[1].x) / 2, (c.picks[0].y + c.picks[1].y) / 2, 0);
        TopoDS_Edge trimmed[2];
        arc = fillet.Result(near, trimmed[0], trimmed[1]);
        for (int i = 0; i < 2; ++i) {
            double u0 = 0.0, u1 = 0.0;
            Handle(Geom_Curve) piece = BRep_Tool::Curve(trimmed[i], u0, u1);
            pieces[i] = BRepBuilderAPI_MakeEdge(piece, u0, u1).Edge();
        }
    });
    if (result != nullptr && !arc.IsNull()) {
        double u0 = 0.0, u1 = 0.0;
        Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(arc, u0, u1));
        if (!circle.IsNull()) {
            const gp_Pnt o = circle->Location();
            result->centre = Pt3D(o.X(), o.Y(), o.Z());
            result->radius = circle->Radius();
            // The arc's ends are where the kept pieces must end.
            const gp_Pnt s = circle->Value(u0), e = circle->Value(u1);
            result->ends[0] = Pt3D(s.X(), s.Y(), s.Z());
            result->ends[1] = Pt3D(e.X(), e.Y(), e.Z());
        }
    }
    ModelList->Clear(1);
    return seconds;
}

void Fillet(benchmark::State& state, const Case& c) {
    Result ours, reference;
    Ours(c, &ours);
    Reference(c, &reference);
    std::string why;
    if (!bench::Agree(state, Same(ours, reference, &why), why))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return Ours(c, nullptr); }, [&] { return Reference(c, nullptr); });
    const double n = double(state.iterations());
    state.counters["ours_ms"] = t.ours * 1e3 / n;
    state.counters["ref_ms"] = t.reference * 1e3 / n;
    state.counters["ratio"] = t.ours / t.reference;
}

void FilletLines(benchmark::State& state) {
    Fillet(state, kLines);
}
BENCHMARK(FilletLines)->Unit(benchmark::kMicrosecond);

void FilletLineArc(benchmark::State& state) {
    Fillet(state, kLineArc);
}
BENCHMARK(FilletLineArc)->Unit(benchmark::kMicrosecond);

void FilletSplines(benchmark::State& state) {
    Fillet(state, kSplines);
}
BENCHMARK(FilletSplines)->Unit(benchmark::kMicrosecond);

void PickMove(benchmark::State& state) {
    // The two picked lines and 500 others across the view.
    std::vector<CurveClass*> pair = AddPair(kLines);
    for (int i = 0; i < 500; ++i) {
        const double x = -19.0 + 38.0 * (i % 25) / 24.0;
        const double y = -12.0 + 24.0 * (i / 25) / 19.0;
        const Pt3D a(x, y, 0), b(x + 0.6, y + 0.3, 0);
        auto* line = new LineClass(&a, &b);
        ModelList->Append(line);
        line->Update();
    }
    if (gSCData != nullptr)
        gSCData->SelectOnlySnapFilter(-3, 0);
    InputServices& input = input_Services();
    const Pt3D from = kLines.picks[0];
    Pt3D to = from;
    corner_XorLine(from, to);
    int16_t h0 = 0, v0 = 0;
    input_ModelToPixel(Pt3D(0, 4, 0), &h0, &v0);
    int step = 0;
    for (auto _ : state) {
        // Along the second line and across it, a few pixels a move.
        const auto h = static_cast<int16_t>(h0 + (step % 7) - 3);
        const auto v = static_cast<int16_t>(v0 + (step % 40));
        ++step;
        input.Track(h, v, 0, INPUT_KEY_NONE);
        corner_XorLine(from, to);
        to = input.CursorPoint();
        corner_XorLine(from, to);
    }
    corner_XorLine(from, to);
    if (gSCData != nullptr)
        gSCData->SaveState();
    ModelList->Clear(1);
}
BENCHMARK(PickMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
