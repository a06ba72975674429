// Dimensions laid out when a document opens and when their texts change.
//
// What it shows:
//   OpenAttachedVsFree     2,000 parallel dimensions, each on a horizontal
//                          edge of a plate of 420 pockets (over 5,000 edges),
//                          read from a binary file, linked to the plate (out
//                          of the time, as the document's links section links
//                          them), and drawn for the first time (their first draw lays them out:
//                          the edge matched by its description, both ends
//                          taken from the edge, the texts built and placed),
//                          against the same 2,000 dimensions without an
//                          attachment read and drawn the same way; "ratio" =
//                          attached / free must stay within 1.5. The strokes
//                          go to a port that only counts them: both sides
//                          draw the same strokes, so leaving the screen out
//                          only makes the ratio stricter
//   RegenerateTrueTypeVsStroke
//                          1,000 dimensions with deviation tolerances, a
//                          prefix and a suffix regenerated in a TrueType font
//                          against the same dimensions in the stroke font;
//                          "ratio" = TrueType / stroke must stay within 2
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_fonts.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace {

using torvex::test::FakeBodyEntity;
constexpr int kOpened = 2000;
constexpr int kRegenerated = 1000;

// Counts the strokes instead of drawing them.
class CountingPort : public DimDrawPort {
  public:
    long strokes = 0;
    void PolyLine(const Pt3D*, int, const LineFont&) override { ++strokes; }
    void DashedLine(const Pt3D&, const Pt3D&) override { ++strokes; }
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double, double, int16_t, int16_t) override {
        ++strokes;
    }
};

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

// The body with face ids 1, 2, ... and edge ids from 100,001 on.
tvk::BodyPtr Numbered(const tvk::BodyPtr& body) {
    std::vector<tvk::Id> faces, edges;
    for (int i = 0; i < body->faceCount(); ++i)
        faces.push_back(1 + static_cast<tvk::Id>(i));
    for (int i = 0; i < body->edgeCount(); ++i)
        edges.push_back(100001 + static_cast<tvk::Id>(i));
    return std::const_pointer_cast<tvk::Body>(body->withIds(faces, edges));
}

void Style(DimenClass& d) {
    DimStyleRecord& s = d.Style;
    s.PlaneX = Pt3D(1, 0, 0);
    s.PlaneY = Pt3D(0, 1, 0);
    s.PlaneNormal = Pt3D(0, 0, 1);
    s.FontHeight = 0.5;
    s.ArrowLength = 0.5;
    s.ArrowHeight = 0.2;
    s.ExtensionGap = 0.1;
    s.ExtensionOver = 0.2;
    s.ToleranceMode = 3;
    s.UpperTolerance = 0.01;
    s.LowerTolerance = -0.02;
    s.FontIndex = DIM_STROKE_FONT;
}

struct Opening {
    FakeBodyEntity plate{ENT_SOLID};
    std::string attachedPath = bench::TempPath("dimension_open_attached", ".bin");
    std::string freePath = bench::TempPath("dimension_open_free", ".bin");
    int edges = 0;
    bool ok = false;
};

// Writes the dimensions into the file in the binary encoding.
bool WriteAll(const std::vector<std::unique_ptr<DimenClass>>& dims, const std::string& path) {
    FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    if (out == nullptr)
        return false;
    bool ok = true;
    for (const auto& d : dims)
        ok = ok && d->Write(out, FIO_MODE_BINARY_DOC, 10) == ENT_READ_OK;
    return FIO_Close(out, FIO_MODE_BINARY_DOC) && ok;
}

Opening* g_opening = nullptr;

Opening& TheOpening() {
    Opening*& o = g_opening;
    if (o != nullptr)
        return *o;
    o = new Opening();
    const tvk::BodyPtr blank = Block(0, 0, 0, 220, 210, 10);
    std::vector<tvk::BodyPtr> pockets;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < 21; ++i)
        for (int j = 0; j < 20; ++j) {
            pockets.push_back(Block(-100 + 10 * i, -95 + 10 * j, 5, 4, 4, 4));
            tools.push_back(pockets.back().get());
        }
    const tvk::OpResult made = tvk::booleanOp(tvk::BooleanKind::subtract, *blank, tools);
    if (!made.ok()) {
        std::fprintf(stderr, "the pockets could not be cut\n");
        return *o;
    }
    const tvk::BodyPtr plate = Numbered(made.body);
    GEI_SetBody(&o->plate, KernelObject::OfBody(plate));
    o->edges = plate->edgeCount();
    // The horizontal edges: a dimension on each of 2,000 of them, spread.
    std::vector<std::pair<int32_t, EdgeEnds>> flat;
    for (tvk::Id id : plate->edgeIds()) {
        EdgeEnds e;
        if (GEI_GetEdgeEnds(&o->plate, static_cast<int32_t>(id), &e) > 0 &&
            std::fabs(e.start.z - e.end.z) < 1e-9)
            flat.emplace_back(static_cast<int32_t>(id), e);
    }
    if (flat.size() < static_cast<std::size_t>(kOpened)) {
        std::fprintf(stderr, "only %zu horizontal edges of %d\n", flat.size(), o->edges);
        return *o;
    }
    std::vector<std::unique_ptr<DimenClass>> attached, free;
    for (int k = 0; k < kOpened; ++k) {
        const auto& [id, e] = flat[static_cast<std::size_t>(k) * flat.size() / kOpened];
        Pt3D along = e.end - e.start;
        along.Normalize();
        const Pt3D side(-along.y, along.x, 0);
        const Pt3D pts[3] = {e.start, e.end, (e.start + e.end) * 0.5 + side * 1.5};
        for (int kind = 0; kind < 2; ++kind) {
            auto d = std::make_unique<DimenClass>(DefaultDimStyle, DIM_KIND_PARALLEL);
            Style(*d);
            d->AssignPts(pts, 3);
            if (kind == 0) {
                d->EdgeIds = {id, id};
                d->CurveIndex = {-1, -3};
                link_Add(&o->plate, d.get(), LINK_DIM_TEXT, 0, 0);
            }
            hvpdim_DeriveFirstOffset(*d);
            if (d->Update() != 1) {
                std::fprintf(stderr, "dimension %d (%s) did not lay out\n", k,
                             kind == 0 ? "attached" : "free");
                return *o;
            }
            (kind == 0 ? attached : free).push_back(std::move(d));
        }
    }
    o->ok = WriteAll(attached, o->attachedPath) && WriteAll(free, o->freePath);
    for (auto& d : attached)
        link_DeleteLinked(d.get(), 0, 0);
    return *o;
}

// Reads the file's dimensions, links each to the plate when asked, and draws
// each once: the seconds of the reading and the drawing, and the measured
// values' sum. The links are made outside the time: a document restores them
// from its links section, whose reading appends each record at its list's
// end, while link_Add walks the plate's whole list for every child.
double OpenAndDraw(const std::string& path, EntData* plate, double* sum, bool* ok) {
    std::vector<std::unique_ptr<DimenClass>> dims;
    dims.reserve(kOpened);
    double seconds = bench::TimeOf([&] {
        FILE* in = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str());
        for (int i = 0; i < kOpened; ++i) {
            auto d = std::make_unique<DimenClass>();
            *ok = *ok && d->Read(in, FIO_MODE_BINARY_DOC) == ENT_READ_OK;
            dims.push_back(std::move(d));
        }
        FIO_Close(in, FIO_MODE_BINARY_DOC);
    });
    if (plate != nullptr)
        for (auto& d : dims)
            link_Add(plate, d.get(), LINK_DIM_TEXT, 0, 0);
    seconds += bench::TimeOf([&] {
        for (auto& d : dims)
            d->Draw(1);
    });
    *sum = 0;
    for (auto& d : dims) {
        *sum += d->GetMeasuredValue();
        *ok = *ok && !d->IsDangling() && d->NeedsLayout == 0;
    }
    if (plate != nullptr)
        for (auto it = dims.rbegin(); it != dims.rend(); ++it)
            link_DeleteLinked(it->get(), 0, 0);
    return seconds;
}

void OpenAttachedVsFree(benchmark::State& state) {
    Opening& o = TheOpening();
    if (!o.ok) {
        state.SkipWithError("the plate or its dimensions could not be made");
        return;
    }
    CountingPort port;
    dim_SetDrawPort(&port);
    bool ok = true;
    double attachedSum = 0, freeSum = 0;
    auto attached = [&] { return OpenAndDraw(o.attachedPath, &o.plate, &attachedSum, &ok); };
    auto free = [&] { return OpenAndDraw(o.freePath, nullptr, &freeSum, &ok); };
    attached();
    free();
    if (!bench::Agree(state, ok && std::fabs(attachedSum - freeSum) < 1e-6,
                      "measured " + std::to_string(attachedSum) + " against " + std::to_string(freeSum))) {
        dim_SetDrawPort(nullptr);
        return;
    }
    const bench::Totals t = bench::Interleaved(state, attached, free);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["dimensions"] = kOpened;
    state.counters["edges"] = o.edges;
    state.counters["target_ratio"] = 1.5;
    dim_SetDrawPort(nullptr);
}
BENCHMARK(OpenAttachedVsFree)->Unit(benchmark::kMillisecond)->Iterations(10);

// 1,000 dimensions of the font, laid out once.
std::vector<std::unique_ptr<DimenClass>> Regenerated(int16_t font) {
    std::vector<std::unique_ptr<DimenClass>> dims;
    for (int i = 0; i < kRegenerated; ++i) {
        const uint8_t kind = "MNO"[i % 3];
        const double x = (i % 40) * 20.0, y = (i / 40) * 20.0;
        const double length = 4 + (i % 13) * 0.37;
        const Pt3D pts[3] = {Pt3D(x, y, 0), kind == 'N' ? Pt3D(x, y + length, 0) : Pt3D(x + length, y + 1, 0),
                             kind == 'N' ? Pt3D(x - 2, y + 1, 0) : Pt3D(x + 1, y - 2, 0)};
        auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
        Style(*d);
        d->Style.FontIndex = font;
        d->AssignPts(pts, 3);
        d->SetText("2X #\\PTYP");
        hvpdim_DeriveFirstOffset(*d);
        d->Update();
        dims.push_back(std::move(d));
    }
    return dims;
}

void RegenerateTrueTypeVsStroke(benchmark::State& state) {
    const int16_t position = font_IndexByName("Liberation Sans");
    const int16_t trueType = position >= 0 ? font_IdOfIndex(position) : -1;
    if (trueType < 0 || trueType == DIM_STROKE_FONT) {
        state.SkipWithError("no TrueType font");
        return;
    }
    auto ours = Regenerated(trueType);
    auto reference = Regenerated(DIM_STROKE_FONT);
    auto regenerate = [](std::vector<std::unique_ptr<DimenClass>>& dims) {
        return bench::TimeOf([&] {
            for (auto& d : dims)
                d->Update();
        });
    };
    // Both laid out every piece: the same pieces, each with a box.
    auto pieces = [](const std::vector<std::unique_ptr<DimenClass>>& dims) {
        long n = 0;
        for (const auto& d : dims)
            for (int slot :
                 {DIM_PIECE_VALUE, DIM_PIECE_UPPER, DIM_PIECE_LOWER, DIM_PIECE_PREFIX, DIM_PIECE_SUFFIX}) {
                Pt3D box[5];
                n += d->GetPiece(slot) != nullptr && d->GetTextBox(0, box) != 0 ? 1 : 0;
            }
        return n;
    };
    regenerate(ours);
    regenerate(reference);
    const long a = pieces(ours), b = pieces(reference);
    if (!bench::Agree(state, a == b && a == 5L * kRegenerated,
                      "pieces " + std::to_string(a) + " against " + std::to_string(b)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return regenerate(ours); }, [&] { return regenerate(reference); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["dimensions"] = kRegenerated;
    state.counters["target_ratio"] = 2.0;
}
BENCHMARK(RegenerateTrueTypeVsStroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppSettingsScope state;
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
    font_LoadFonts();
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_opening != nullptr) {
        std::remove(g_opening->attachedPath.c_str());
        std::remove(g_opening->freePath.c_str());
    }
    font_SetFamilySource(nullptr);
    plotter_FreeGlyphs();
    return 0;
}
