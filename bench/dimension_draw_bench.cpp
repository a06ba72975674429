// Drawing linear dimensions, in a 256 x 256 window under Mesa (run under
// xvfb-run), glFinish after every frame.
//
// What it shows:
//   DrawVsRaw   10,000 horizontal, vertical and oblique dimensions with
//               deviation tolerances, each drawn by its own Draw as the model
//               pass draws an entity, against the same extension and
//               dimension lines (draw_PolyLine3D), arrowheads (draw_Arrowhead)
//               and text pieces (their own drawing) laid out once and drawn
//               raw in the same loop; "ratio" = ours / raw (must stay within
//               1.25), "allocations" per frame of ours after the first (must
//               be 0), "layouts" = dimensions laid out again per frame (must
//               be 0)
//   KindsDrawVsRaw  10,000 radius, diameter, angular (120 degrees: 60-point
//               arcs), ordinate dimensions, center marks, section and aligned
//               section markers, detail markers (250-point circles),
//               two-row feature-control frames with datums, balloons of
//               every outline and leader notes, and length dimensions
//               along arcs (mode 0: 50 samples) mixed,
//               each drawn by its own Draw, against the strokes and arrowheads
//               their Draw sends (recorded once) and their pieces drawn raw;
//               "ratio" within 1.25, "allocations" per frame 0
//   EditCircle  a circle carrying 1,000 radius dimensions and 1,000 center
//               marks changes size and the dirty pass regenerates them all;
//               "ms" per edit (must stay under 20)
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/display/fixed_view.h"

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"

namespace {

using torvex::test::FixedView;
constexpr int kSize = 256;
constexpr int kDimensions = 10000;

// The entity model's drawing calls, sent to the drawing layer as the program does.
class DrawingEntServices : public EntServices {
  public:
    // The arguments change order here: points come before the count in the port, after it in the
    // drawing layer. The "::" is needed because the member hides the free function of the same
    // name. The closing 2 matches what DrawRaw passes, so both sides ask for the same kind of
    // line.
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont& pen) override {
        ::draw_PolyLine3D(count, points, &pen, 2);
    }
    // Without the "::" this would call itself without end.
    void draw_DashedLine3D(const Pt3D& a, const Pt3D& b) override { ::draw_DashedLine3D(a, b); }
    bool OpenGLDraws() const override { return true; }
    bool HasDrawWindow() const override { return true; }
};

// The DrawViewScope and EntServicesScope are given the addresses of view and services in this same
// object, so a Scene must stay where it is while they are set. TheScene keeps it as a function
// static for that reason, and DropScene empties it by hand in a fixed order.
struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    FixedView view = FixedView::Plan(0, 0, 100, 100, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    DrawingEntServices services;
    std::unique_ptr<EntServicesScope> servicesScope;
    std::vector<std::unique_ptr<DimenClass>> dimensions;
    bool ok = false;
};

// Builds dimension i in its own 1 x 1 cell of a 100 x 100 grid, so 10,000 of them fill it without
// sharing a cell. For i = 205 the kind is kKinds[1], vertical, and x = 5, y = 2, giving the points
// (5, 2), (5.8, 2.6) and (5.4, 2.9).
std::unique_ptr<DimenClass> MakeDimension(int i) {
    static const uint8_t kKinds[] = {DIM_KIND_HORIZONTAL, DIM_KIND_VERTICAL, DIM_KIND_PARALLEL};
    auto d = std::make_unique<DimenClass>(DefaultDimStyle, kKinds[i % 3]);
    DimStyleRecord& s = d->Style;
    s.PlaneX = Pt3D(1, 0, 0);
    s.PlaneY = Pt3D(0, 1, 0);
    s.PlaneNormal = Pt3D(0, 0, 1);
    s.FontIndex = DIM_STROKE_FONT;
    s.FontHeight = 0.5;
    s.ArrowLength = 0.5;
    s.ArrowHeight = 0.2;
    s.ToleranceMode = 3;
    s.UpperTolerance = 0.01;
    s.LowerTolerance = -0.02;
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    const Pt3D pts[3] = {{x, y, 0}, {x + 0.8, y + 0.6, 0}, {x + 0.4, y + 0.9, 0}};
    d->AssignPts(pts, 3);
    // This takes nothing but the dimension, so the plane and the points must be assigned before
    // it. Update comes last, so that the layout is done here and not in a timed frame.
    hvpdim_DeriveFirstOffset(*d);
    d->Update();
    return d;
}

// Builds the scene on the first call and returns the same one afterwards. It must first be called
// after main has created the QApplication, because it creates a QWidget.
Scene& TheScene() {
    static Scene scene;
    // The window doubles as the "already built" mark, so it is set even when the OpenGL setup
    // below fails; ok tells the two cases apart.
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    // The source reports no font families at all. The dimensions here use the stroke font, whose
    // glyphs were loaded just above.
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{}; });
    font_LoadFonts();
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kSize, kSize);
    gl_Startup();
    // A failure is only remembered: the dimensions are still built, and DrawVsRaw and
    // KindsDrawVsRaw test ok and skip with an error.
    scene.ok = SYS_3DLibInit(scene.window.get());
    scene.current = std::make_unique<DrawViewScope>(&scene.view);
    scene.servicesScope = std::make_unique<EntServicesScope>(&scene.services);
    for (int i = 0; i < kDimensions; ++i)
        scene.dimensions.push_back(MakeDimension(i));
    return scene;
}

// Takes the scene down in dependency order: the dimensions go while the services and settings are
// still installed, the GL context goes while its window still exists, and each scope goes before
// the settings that were set up first.
void DropScene() {
    Scene& scene = TheScene();
    scene.dimensions.clear();
    if (scene.window)
        gl_DeleteContext(scene.window.get());
    scene.servicesScope.reset();
    scene.current.reset();
    scene.window.reset();
    scene.state.reset();
    font_SetFamilySource(nullptr);
    plotter_FreeGlyphs();
}

// One frame of the drawing: open, draw, finish.
template <typename Draw>
double Frame(Draw&& draw) {
    // Returns the seconds from before the frame is opened until after it is closed, so the fixed
    // cost of gl_Frame counts equally for both sides of a comparison.
    Scene& scene = TheScene();
    const bench::Clock::time_point start = bench::Clock::now();
    gl_Frame(1, &scene.view, 1);
    // The flag is raised only between the two gl_Frame calls and must be lowered again on the way
    // out, as the next frame and any drawing outside a frame share the same globals.
    globals->InGLFrame = 1;
    draw();
    // OpenGL may queue commands and return early. Waiting here puts the rendering itself inside
    // the measured time, and keeps one side's leftover work from being charged to the other side's
    // next frame.
    glFinish();
    gl_Frame(2, &scene.view, 1);
    globals->InGLFrame = 0;
    return bench::Seconds(start);
}

void DrawOurs() {
    for (const auto& d : TheScene().dimensions)
        d->Draw(1);
}

// The same strokes and pieces straight through the drawing layer.
void DrawRaw() {
    for (const auto& dp : TheScene().dimensions) {
        DimenClass& d = *dp;
        const DimStyleRecord& s = d.Style;
        // The layout points are read as the last Update left them. Nothing is computed here, which
        // is what makes this the cost of the drawing alone.
        const auto& G = d.LayoutPts;
        draw_Arrowhead(G[4], G[5], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                       static_cast<int16_t>(s.ArrowType), 1);
        // The second arrowhead takes its points in reverse, tip G[7] and body G[6], while the
        // first has its tip at G[4] and body at G[5].
        draw_Arrowhead(G[7], G[6], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                       static_cast<int16_t>(s.ArrowType), 1);
        // Each pair indexes the layout points: {4, 5} is a line from G[4] to G[5]. Six separate
        // two-point lines are sent per dimension, and these must stay the same lines that the
        // dimension's own Draw sends, or the ratio compares different work.
        static constexpr int kPairs[6][2] = {{4, 5}, {6, 7}, {4, 8}, {6, 9}, {0, 1}, {2, 3}};
        for (const auto& p : kPairs) {
            const Pt3D seg[2] = {G[p[0]], G[p[1]]};
            ::draw_PolyLine3D(2, seg, &d.Pen(), 2);
        }
        // A slot without a text gives null and is passed over. Pieces are drawn by their own Draw
        // on both sides, so the ratio shows what the dimension adds around them.
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            if (TextClass* piece = d.GetPiece(i))
                piece->Draw(1);
    }
}

// Whether any dimension would be laid out again by its next draw.
long PendingLayouts() {
    long n = 0;
    // The three tests are joined before the addition, so a dimension adds 1 at most, even when
    // several of them hold.
    for (const auto& d : TheScene().dimensions)
        n += d->NeedsLayout != 0 || d->Flags().NeedsRegen() != 0 || d->NumDPoints() == 0;
    return n;
}

void DrawVsRaw(benchmark::State& state) {
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    Frame(DrawOurs);  // the first frame may build what drawing keeps
    Frame(DrawRaw);
    long allocations = 0, frames = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            // Counting is switched on just around our frame, so allocations of the raw side and of
            // the benchmark loop stay out. The counter restarts for each frame and is summed into
            // allocations, then divided by frames below.
            gAllocations = 0;
            gCounting = true;
            const double t = Frame(DrawOurs);
            gCounting = false;
            allocations += gAllocations.load();
            ++frames;
            return t;
        },
        [] { return Frame(DrawRaw); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["allocations"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    // Taken once after the last frame: it is the number of dimensions that one more frame would
    // lay out again. A Draw that failed to keep its layout would show up here.
    state.counters["layouts"] = static_cast<double>(PendingLayouts());
}
BENCHMARK(DrawVsRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- the other kinds ----

// What one dimension's Draw sent: its polylines and arrowheads.
struct Strokes {
    std::vector<std::vector<Pt3D>> lines;
    struct Arrow {
        Pt3D tip, body, normal;
        double length, width;
        int16_t style;
    };
    std::vector<Arrow> arrows;
};

// Stands in for the drawing layer while TheKinds records. The field into must point at a Strokes
// before any drawing call, as the methods use it unchecked.
class RecordingPort : public DimDrawPort {
  public:
    Strokes* into = nullptr;
    // Copies the n points and drops the pen; DrawKindsRaw uses the dimension's own pen instead.
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { into->lines.emplace_back(p, p + n); }
    // A dashed line is kept as a plain two-point line, so the raw side replays it through
    // draw_PolyLine3D like the others.
    void DashedLine(const Pt3D& a, const Pt3D& b) override { into->lines.push_back({a, b}); }
    void Arrowhead(const Pt3D& tip, const Pt3D& body, const Pt3D& normal, double length, double width,
                   int16_t style, int16_t) override {
        into->arrows.push_back({tip, body, normal, length, width, style});
    }
};

// Fills two rows, the first with two datums and the second with one. Whatever is not set here
// keeps the record's defaults.
GdtFrameRecord TwoRowFrame() {
    GdtFrameRecord r;
    r.NoSizeCallout = 1;
    r.FrameKind = 2;
    r.AllAround = 1;
    r.Rows[0].GeomCharac = 8;
    r.Rows[0].TolShape = 1;
    r.Rows[0].Tolerance = 0.01;
    r.Rows[0].Datums[0] = {1, "A", "", -1, -1};
    r.Rows[0].Datums[1] = {2, "B", "C", 1, -1};
    r.Rows[1].GeomCharac = 6;
    r.Rows[1].Tolerance = 0.004;
    r.Rows[1].Datums[0] = {1, "A", "", -1, -1};
    return r;
}

// Builds dimension i of the mixed scene, one per grid cell as in MakeDimension. The kinds take
// turns by i % 11, so of 10,000 dimensions the first kind gets 910 and each other entry of the
// table 909.
std::unique_ptr<DimenClass> MakeKind(int i) {
    static const uint8_t kKinds[] = {'\\',
                                     '_',
                                     DIM_KIND_ANGULAR,
                                     DIM_KIND_DETAIL,
                                     DIM_KIND_CENTER_MARK,
                                     '`',
                                     'c',
                                     DIM_KIND_ALIGNED_SECTION,
                                     DIM_KIND_GDT,
                                     DIM_KIND_BALLOON_FIRST,
                                     DIM_KIND_LENGTH};
    // The entries are one byte each, so the size in bytes is also their number.
    constexpr int kKindCount = static_cast<int>(sizeof(kKinds));
    uint8_t kind = kKinds[i % kKindCount];
    // The balloons go through their nine outlines.
    if (kind == DIM_KIND_BALLOON_FIRST) {
        // Dividing by the table size counts the rounds, so each round takes the next outline. i =
        // 9 is round 0 and gives 'T'; i = 86 is round 7 and gives '['; i = 97 is round 8 and gives
        // DIM_KIND_BALLOON_LEADER; i = 108 starts again at 'T'.
        const int outline = (i / kKindCount) % 9;
        kind = outline < 8 ? static_cast<uint8_t>('T' + outline) : DIM_KIND_BALLOON_LEADER;
    }
    auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
    DimStyleRecord& s = d->Style;
    s.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    s.PlaneNormal = Pt3D(0, 0, 1);
    s.FontIndex = DIM_STROKE_FONT;
    s.FontHeight = 0.2;
    s.ArrowLength = 0.1;
    s.ArrowHeight = 0.05;
    s.FirstOffset = 0.2;
    s.NextOffset = 0.2;
    s.ToleranceMode = 1;
    s.WitnessStart = s.WitnessEnd = 1;
    const Pt3D o((i % 100) * 1.0, (i / 100) * 1.0, 0);
    std::vector<Pt3D> pts;
    switch (kind) {
        // The points form two arms from o. The second ends at (-0.2, 0.35), which is atan2(0.35,
        // -0.2), or about 120 degrees, from the first.
        case DIM_KIND_ANGULAR:
            pts = {
                o, o + Pt3D(0.4, 0, 0), o, o + Pt3D(-0.2, 0.35, 0), o + Pt3D(0, 0.4, 0), o + Pt3D(0, 0.4, 0)};
            break;
        case DIM_KIND_DETAIL:
            pts = {o + Pt3D(0.5, 0.5, 0), o + Pt3D(0.8, 0.5, 0)};
            break;
        case DIM_KIND_CENTER_MARK:
            pts = {o + Pt3D(0.5, 0.5, 0)};
            s.FirstOffset = 0.3;
            cmark_SetSize(*d, 0.1, 1);
            break;
        case DIM_KIND_GDT:
            // A two-row frame with datums and the all-around circle.
            pts = {o + Pt3D(0.1, 0.1, 0), o + Pt3D(0.2, 0.3, 0)};
            s.ArrowLeader = 0.05;
            s.FontHeight = 0.05;
            d->GdtFrame = std::make_unique<GdtFrameRecord>(TwoRowFrame());
            break;
        case DIM_KIND_LENGTH: {
            // Its arc lives as long as the scene.
            static std::vector<std::unique_ptr<CircleClass>> arcs;
            CircleArcRecord arc;
            arc.center = o + Pt3D(0.5, 0.1, 0);
            arc.radius = 0.4;
            arc.startAngle = 20;
            arc.endAngle = 160;
            // The vector holds pointers, so growing it moves only those and the circle that curve
            // and the link refer to stays in place.
            arcs.push_back(std::make_unique<CircleClass>(arc));
            CircleClass* curve = arcs.back().get();
            curve->Update();
            // The regeneration puts the def points on the arc at the parameters.
            pts = {o, o};
            link_Add(curve, d.get(), LINK_DIM_TEXT, 0, 1);
            d->CurveParam = {0.0, 1.0};
            s.FirstOffset = 0.1;
            s.TextPlacement = 1;
            break;
        }
        case 'c':
        case DIM_KIND_ALIGNED_SECTION:
            // The five points serve the aligned section; the plain 'c' kind keeps the first three.
            pts = {o, o + Pt3D(0.4, 0, 0), o + Pt3D(0.8, 0.2, 0), o, o};
            if (kind == 'c')
                pts.resize(3);
            s.ToleranceMode = 0;
            break;
        default:
            pts = {o + Pt3D(0.3, 0.3, 0), o + Pt3D(0.5, 0.5, 0), o + Pt3D(0.8, 0.7, 0)};
            break;
    }
    d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    // Balloons reach this point with the three points of the default case, which are replaced by
    // two. They are finished here and return early, so the steps below do not apply to them.
    if (dim_IsBalloonKind(kind)) {
        pts = {o + Pt3D(0.2, 0.2, 0), o + Pt3D(0.5, 0.4, 0)};
        s.FirstOffset = 0.3;
        // The leader alternates with the tens of i: i = 20 gets 0.1 and i = 31 gets 0. Kind 'g'
        // has it in every case.
        s.ArrowLeader = kind == 'g' || (i / 10) % 2 == 0 ? 0.1 : 0.0;
        d->AssignPts(pts.data(), 2);
        d->SetPiece(0, "7");
        if (kind == 'Z' || kind == '[')
            d->SetPiece(1, "2");
        s.AutoText = 0;
        d->Update();
        return d;
    }
    // The letters are set by hand and AutoText is cleared before Update runs, so the layout starts
    // from these texts.
    if (kind == 'c' || kind == DIM_KIND_ALIGNED_SECTION || kind == DIM_KIND_DETAIL) {
        d->SetPiece(0, "A");
        if (kind != DIM_KIND_DETAIL)
            d->SetPiece(1, "A");
        s.AutoText = 0;
    }
    // The mode has to be set before Update, which produces the points for it.
    if (kind == DIM_KIND_DETAIL)
        d->SetDisplayMode(4);
    d->Update();
    return d;
}

// The two lists run in parallel: strokes[i] is what dimensions[i] sent.
struct KindScene {
    std::vector<std::unique_ptr<DimenClass>> dimensions;
    std::vector<Strokes> strokes;
};

KindScene& TheKinds() {
    static KindScene kinds;
    // Asking for ok also builds the scene when needed, so settings, glyphs and services are there
    // before the first MakeKind. Without an OpenGL context the lists stay empty.
    if (!kinds.dimensions.empty() || !TheScene().ok)
        return kinds;
    for (int i = 0; i < kDimensions; ++i)
        kinds.dimensions.push_back(MakeKind(i));
    RecordingPort recorder;
    // The recorder is a local object, so the port must be set back to null before returning. Left
    // in place, it would also swallow the strokes of the timed frames.
    dim_SetDrawPort(&recorder);
    kinds.strokes.resize(kinds.dimensions.size());
    for (std::size_t i = 0; i < kinds.dimensions.size(); ++i) {
        recorder.into = &kinds.strokes[i];
        // Calls the kind's routine directly, outside any frame. A kind without one leaves its
        // Strokes empty, and text pieces are drawn separately by DrawKindsRaw.
        if (const auto draw = dim_KindRoutines(kinds.dimensions[i]->Kind()).draw)
            draw(*kinds.dimensions[i], 1);
    }
    dim_SetDrawPort(nullptr);
    return kinds;
}

void DrawKindsOurs() {
    for (const auto& d : TheKinds().dimensions)
        d->Draw(1);
}

void DrawKindsRaw() {
    KindScene& kinds = TheKinds();
    for (std::size_t i = 0; i < kinds.dimensions.size(); ++i) {
        DimenClass& d = *kinds.dimensions[i];
        // Replays the recording, arrowheads first and then lines, so the amount drawn matches the
        // recording though the order may not.
        for (const Strokes::Arrow& a : kinds.strokes[i].arrows)
            draw_Arrowhead(a.tip, a.body, a.normal, a.length, a.width, a.style, 1);
        for (const std::vector<Pt3D>& line : kinds.strokes[i].lines)
            ::draw_PolyLine3D(static_cast<int>(line.size()), line.data(), &d.Pen(), 2);
        for (int k = 0; k < DIM_PIECE_COUNT; ++k)
            if (TextClass* piece = d.GetPiece(k))
                piece->Draw(1);
    }
}

void KindsDrawVsRaw(benchmark::State& state) {
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    // Builds and records everything before the first frame; otherwise that work would happen
    // inside an open frame. The two untimed frames after it let drawing build what it keeps.
    TheKinds();
    Frame(DrawKindsOurs);
    Frame(DrawKindsRaw);
    long allocations = 0, frames = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            gAllocations = 0;
            gCounting = true;
            const double t = Frame(DrawKindsOurs);
            gCounting = false;
            allocations += gAllocations.load();
            ++frames;
            return t;
        },
        [] { return Frame(DrawKindsRaw); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["allocations"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(KindsDrawVsRaw)->Unit(benchmark::kMillisecond)->Iterations(10);

void EditCircle(benchmark::State& state) {
    AppSettingsScope app;
    EntListClass model{EntListOwnership::Owning};
    // The model is a local list put in place of the current one, so the old pointer has to be
    // restored before this function returns.
    EntListClass* previous = ModelList;
    ModelList = &model;
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
    model.Append(circle);
    // With h = 1.414 the point (h, h) is 2 from the center, so it lies on the circle; the third
    // point, (2, 2), lies outside it.
    const double h = std::sqrt(2.0);
    for (int i = 0; i < 1000; ++i) {
        auto* radius = new DimenClass(DefaultDimStyle, '\\');
        radius->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        radius->Style.FontIndex = DIM_STROKE_FONT;
        const Pt3D pts[3] = {{0, 0, 0}, {h, h, 0}, {2, 2, 0}};
        radius->AssignPts(pts, 3);
        link_Add(circle, radius, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        model.Append(radius);
        auto* mark = new DimenClass(DefaultDimStyle, DIM_KIND_CENTER_MARK);
        const Pt3D c(0, 0, 0);
        mark->AssignPts(&c, 1);
        link_Add(circle, mark, LINK_DIMENSION, 0, LINK_STATE_NORMAL);
        model.Append(mark);
    }
    // One full pass before timing, so the first timed edit does not include the initial
    // regeneration of the 2,000 dependents.
    link_Propagate(0, circle);
    link_RegenerateDirty(1);
    double radius = 2.0, total = 0;
    long edits = 0;
    for (auto _ : state) {
        // Switching between 2 and 3 makes every iteration a real change of size. Both values are
        // exact in a double, so the comparison is reliable.
        radius = radius == 2.0 ? 3.0 : 2.0;
        const bench::Clock::time_point start = bench::Clock::now();
        // The new point lies on the circle's X axis at the new radius: for an axis of (1, 0, 0)
        // and radius 3 it is (3, 0, 0).
        circle->SetPts(1, circle->GetXAxis().x * radius, circle->GetXAxis().y * radius, 0);
        circle->Update();
        // The order matters: the circle is updated first, then the change is passed along its
        // links, and only then are the marked dimensions regenerated from the new circle.
        link_Propagate(0, circle);
        link_RegenerateDirty(1);
        const double t = bench::Seconds(start);
        // UseManualTime makes the library rely on the time given here, so each iteration has to
        // set it.
        state.SetIterationTime(t);
        total += t;
        ++edits;
    }
    state.counters["ms"] = edits > 0 ? 1000 * total / static_cast<double>(edits) : 0.0;
    // The entities go while ModelList still points at their own list.
    model.Clear(1);
    ModelList = previous;
}
BENCHMARK(EditCircle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// A main of its own replaces BENCHMARK_MAIN because a QApplication must exist before the scene's
// widget is created, and the scene must be gone before the QApplication is.
int main(int argc, char** argv) {
    // The frames' gdt.ini and glyph set come from the source tree's data folder.
    setenv("TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR, 0);
    // The setenv above passes 0 for overwrite, so a TORVEX_DATA_DIR already in the environment
    // wins.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The kinds go first, while the scene's services are installed. Left to static destruction,
    // the window would outlive app, which ends with main.
    TheKinds().dimensions.clear();
    DropScene();
    return 0;
}
