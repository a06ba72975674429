// The surface analysis: the false-colour scale (palettes, bands, the black
// highlight, the histogram peak), the range editing of the legend (typed
// ends, narrowing, switching quantities, resets), the update timer on a
// followed clock, principal curvatures of real bodies with each vertex on its
// own face, draft angles of a box, and the Curvature Settings dialog's
// validation and storing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/facet_display.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/modeling/falsecolor/curvature_opts.h"
#include "modeling/dialogs/modeling/falsecolor/distance_deltas.h"
#include "modeling/dialogs/modeling/falsecolor/falsecolor_engine.h"
#include "modeling/dialogs/modeling/falsecolor/update_timer.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/qt_app.h"

namespace torvex::test {
namespace {

// An engine over given values, without entities: only the scale and the range editing.
class ScaleEngine : public FalseColorEngine {
  public:
    // The empty entity list and the null pointer leave the base class nothing to plot, so palette,
    // bands and range editing run on plain numbers. The stored range lives in the two fields
    // below, where a test can set it and look at it.
    explicit ScaleEngine(int rows, bool reversed = false) : FalseColorEngine(rows, reversed, {}, nullptr) {}
    void PrepareEntity(const FalseColorMesh&, EntData*) override {}
    void AccumulateRange(double*, double*, const FacetAnalysis&) override {}
    void GetStoredRange(double* min, double* max) override {
        *min = storedMin;
        *max = storedMax;
    }
    // Keeps the flag as well, so a test can tell a reset of one quantity from a reset of all of
    // them.
    void SetStoredRange(double min, double max, bool all) override {
        storedMin = min;
        storedMax = max;
        lastAll = all;
    }
    bool IsPlotted(EntData*) override { return false; }
    void ColorEntity(EntData*, double, double) override {}
    // The starting pair means that no range is stored yet. It is a marker and not a range to
    // compute with, which is why narrowing it must be refused.
    double storedMin = FALSECOLOR_NO_MIN, storedMax = FALSECOLOR_NO_MAX;
    bool lastAll = false;
};

bool Same(const Color8& a, const Color8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(FalseColorScale, PalettesFillFourQuartersAndReverse) {
    // Rows, the first index of each quarter, and the colour at the last row.
    struct Case {
        int rows;
        int quarterStarts[4];
    };
    // When the rows do not divide by four, the first quarters get one more each: 7 rows split into
    // 2, 2, 2, 1 and 9 rows into 3, 2, 2, 2.
    const Case cases[] = {{7, {0, 2, 4, 6}}, {8, {0, 2, 4, 6}}, {9, {0, 3, 5, 7}}};
    // The quarters start at blue, cyan, green and yellow.
    const Color8 starts[4] = {Color8(0, 0, 255), Color8(0, 255, 255), Color8(0, 255, 0), Color8(255, 255, 0)};
    for (const Case& c : cases) {
        ScaleEngine plain(c.rows);
        ScaleEngine reversed(c.rows, true);
        ASSERT_EQ(plain.Rows(), c.rows);
        for (int q = 0; q < 4; ++q) {
            EXPECT_TRUE(Same(plain.Palette()[c.quarterStarts[q]], starts[q])) << c.rows << " quarter " << q;
            // The reversed palette is the same one read from the other end: with 9 rows, the
            // quarter starting at index 3 is found at 8 - 3 = 5.
            EXPECT_TRUE(Same(reversed.Palette()[c.rows - 1 - c.quarterStarts[q]], starts[q])) << c.rows;
        }
    }
    // Within a quarter of three rows: t = 0, 85, 170.
    ScaleEngine nine(9);
    EXPECT_TRUE(Same(nine.Palette()[1], Color8(0, 85, 255)));
    EXPECT_TRUE(Same(nine.Palette()[2], Color8(0, 170, 255)));
}

TEST(FalseColorScale, ValuesFallIntoBandsWithHighlightAndPeak) {
    ScaleEngine e(9);
    const int last = 8;
    struct Case {
        double value, min, max;
        int band;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every input must give a valid palette index, 0 to 8 here. A range that is nearly a point
    // cannot be divided by, so the value no longer matters and the middle band is taken; a NaN,
    // which fails every comparison, lands in band 0.
    const Case cases[] = {
        {5.0, 1.0, 1.0 + 1e-7, last / 2},  // a range below 1e-6: the middle
        {2.0, 0.0, 2.0, last},             // the maximum: the top
        {0.0, 0.0, 2.0, 0},                // the minimum: the bottom
        {9.0, 0.0, 2.0, last},             // above: clamped
        {-9.0, 0.0, 2.0, 0},
        {nan, 0.0, 2.0, 0},
        {1.0, 0.0, 2.0, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.Band(c.value, c.min, c.max), c.band) << c.value;

    // The end bands gather clamped values but never set the peak.
    for (int i = 0; i < 5; ++i) {
        // ValueColor counts as well as colours: each call adds one to the histogram of the band it
        // picks.
        e.ValueColor(9.0, 0.0, 2.0);
        e.ValueColor(-9.0, 0.0, 2.0);
    }
    EXPECT_EQ(e.HistogramPeak(), 0.0);
    // Two values in band 4 make the peak 2, although the top band holds 5. If the end bands
    // counted, a narrow range with many values outside it would squash the rest of the histogram.
    e.ValueColor(1.0, 0.0, 2.0);
    e.ValueColor(1.0, 0.0, 2.0);
    EXPECT_EQ(e.HistogramPeak(), 2.0);
    EXPECT_EQ(e.Histogram()[last], 5u);

    // A primary click on the bar's row 4 from the top highlights band 4: black.
    e.HighlightRow(4);
    // Rows are counted from the top and bands from the bottom. With 9 rows the middle is 4 both
    // ways, 8 - 4 = 4.
    EXPECT_EQ(e.HighlightedBand(), 4);
    EXPECT_TRUE(Same(e.ValueColor(1.0, 0.0, 2.0), Color8(0, 0, 0)));
    // 1.9 of 0 to 2 falls near the top, outside the highlighted band, and keeps its palette
    // colour.
    EXPECT_FALSE(Same(e.ValueColor(1.9, 0.0, 2.0), Color8(0, 0, 0)));
    e.HighlightRow(-1);
    EXPECT_EQ(e.HighlightedBand(), -1);
}

TEST(FalseColorScale, RangeEditingKeepsTheEndsInOrder) {
    ScaleEngine e(10);
    // No range yet: a secondary click must not narrow the "no range" pair.
    EXPECT_FALSE(e.NarrowAt(5));
    EXPECT_EQ(e.UserMin(), FALSECOLOR_NO_MIN);
    // The engine does not notice a change of the stored range by itself; Update fetches it, and
    // returns true when that led to a recolouring.
    e.storedMin = 0.0;
    e.storedMax = 10.0;
    EXPECT_TRUE(e.Update(false));
    EXPECT_EQ(e.UserMax(), 10.0);
    EXPECT_FALSE(e.Update(false)) << "an unchanged range recolours nothing";
    // Taken as a mark: the refused entries that follow must leave both the range and this count as
    // they are.
    const int recolored = e.Recolorings();

    // Typed ends: below the minimum, above the maximum, or no number is refused.
    EXPECT_FALSE(e.TypeMaximum(-1.0));
    EXPECT_FALSE(e.TypeMinimum(11.0));
    EXPECT_FALSE(e.TypeMaximum(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(e.UserMax(), 10.0);
    EXPECT_EQ(e.UserMin(), 0.0);
    EXPECT_EQ(e.Recolorings(), recolored);
    EXPECT_TRUE(e.TypeMaximum(8.0));
    EXPECT_EQ(e.UserMax(), 8.0);
    EXPECT_TRUE(e.RedrawPending());

    // The middle row (g = H / 2) changes the minimum; the row above it the maximum.
    e.TypeMaximum(10.0);
    EXPECT_TRUE(e.NarrowAt(4));  // g = 5 = H / 2
    // NarrowAt counts g as the row plus one. Row 4 of ten gives g = 5, and the minimum becomes 10
    // - 10 * 5 / 10 = 5.
    EXPECT_DOUBLE_EQ(e.UserMin(), 5.0);
    EXPECT_DOUBLE_EQ(e.UserMax(), 10.0);
    EXPECT_TRUE(e.NarrowAt(0));  // g = 1: the top loses a tenth
    // The range is now 5 to 10, so a tenth of it is 0.5 and the maximum drops to 9.5. Narrowing
    // works on the range as it stands, not on the stored one.
    EXPECT_DOUBLE_EQ(e.UserMax(), 9.5);

    // Reset clears the stored range of this quantity (reset all: every one).
    e.Reset(false);
    EXPECT_FALSE(e.lastAll);
    EXPECT_EQ(e.storedMin, FALSECOLOR_NO_MIN);
    e.Reset(true);
    EXPECT_TRUE(e.lastAll);
}

TEST(FalseColorScale, SwitchingQuantitiesKeepsTheRangeLeft) {
    AnalysisDisplay settings;
    CurvaturePlotEngine e(16, {}, &settings, 0);
    // For the curvatures 0.5 and -2, quantity 0 is their product, -1, and quantity 1 their mean,
    // -0.75. Quantities 2 and 3 give the two curvatures themselves. The last argument, 9, shows in
    // none of the results.
    EXPECT_EQ(falsecolor_CurvatureValue(0, 0.5, -2, 9), -1.0);
    EXPECT_EQ(falsecolor_CurvatureValue(1, 0.5, -2, 9), -0.75);
    EXPECT_EQ(falsecolor_CurvatureValue(2, 0.5, -2, 9), 0.5);
    EXPECT_EQ(falsecolor_CurvatureValue(3, 0.5, -2, 9), -2.0);
    // The fields show 1 .. 3 for quantity 0; switching to 1 fixes that range.
    e.SwitchQuantity(1, 1.0, 3.0);
    double min = 0, max = 0;
    analysis_GetRange(settings, 0, &min, &max);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 3.0);
    // Out of order, or no numbers: the stored range of the quantity left stays.
    e.SwitchQuantity(0, 7.0, 2.0);
    analysis_GetRange(settings, 1, &min, &max);
    EXPECT_EQ(min, ANALYSIS_EMPTY_MIN);
    // Only the numbers are refused, not the switch: the engine moves on to quantity 1 and the 1 to
    // 3 stored for quantity 0 survives.
    e.SwitchQuantity(1, NAN, NAN);
    analysis_GetRange(settings, 0, &min, &max);
    EXPECT_EQ(min, 1.0);
    EXPECT_EQ(max, 3.0);
    EXPECT_EQ(e.Quantity(), 1);
    // Reset all clears the four curvature ranges and leaves the draft angle's.
    analysis_SetRange(&settings, 4, -2.0, 2.0);
    e.Reset(true);
    for (int q = 0; q < 4; ++q) {
        analysis_GetRange(settings, q, &min, &max);
        EXPECT_EQ(min, ANALYSIS_EMPTY_MIN) << q;
    }
    analysis_GetRange(settings, 4, &min, &max);
    EXPECT_EQ(min, -2.0);
}

// ---- the update timer ----

int g_updates = 0;

class CountingDialog : public kelUpdateTimerDlgC {
  public:
    CountingDialog() : kelUpdateTimerDlgC(100, "Counting", kelRect(0, 0, 100, 100), 1, nullptr, 0, 0) {}
    // Counts in a global and not in a member, because the last check reads the count after the
    // dialog has been destroyed.
    void Update(bool) override { ++g_updates; }
};

TEST(FalseColorTimer, UpdatesOnlyAfterInitOnceAfterAStallAndNeverAfterDestroy) {
    QtApp();
    qwin_Init();
    // The timers follow a clock set by hand, which makes the test exact to the millisecond without
    // any waiting.
    qwin_ClockFollow(1000);
    g_updates = 0;
    // The clock has to be set before the poll, since Poll compares the timers with the time it
    // finds.
    const auto pollAt = [](int64_t ms) {
        qwin_ClockFollow(ms);
        gTimerMgr.Poll();
    };
    {
        CountingDialog dialog;
        pollAt(5000);
        EXPECT_EQ(g_updates, 0) << "no update before the initialise event";
        kelEventDlg other(KEL_DLG_INIT);
        dialog.HandleEvent(100, &other);  // forwarded with the wrong id: nothing
        pollAt(9000);
        EXPECT_EQ(g_updates, 0);
        kelEventDlg init(KEL_DLG_INIT);
        // The initialise event arrives at 9000 and starts the timer with a period of 1000: nothing
        // at 9999, the first update at 10000.
        dialog.HandleEvent(1, &init);
        EXPECT_EQ(init.result, 1);
        pollAt(9999);
        EXPECT_EQ(g_updates, 0);
        pollAt(10000);
        EXPECT_EQ(g_updates, 1);
        // A stall of many periods: one catch-up update, re-armed from then.
        pollAt(60000);
        EXPECT_EQ(g_updates, 2);
        // After the catch-up at 60000 the next update is due at 61000, so 60500 brings none. Had
        // the timer kept its old rhythm, the missed periods would have followed one after another.
        pollAt(60500);
        EXPECT_EQ(g_updates, 2);
    }
    // The dialog ended with the block above while its next update was still to come. By 90000 that
    // time is long past, so a timer left behind would call into a destroyed object here.
    pollAt(90000);
    EXPECT_EQ(g_updates, 2) << "a destroyed dialog is never updated";
    // Gives the live clock back, or later tests in the same program would run with time standing
    // still.
    qwin_ClockLive();
}

// ---- real bodies ----

class FalseColorBodies : public ProgramDocFixture {
  protected:
    void SetUp() override {
        QtApp();
        ProgramDocFixture::SetUp();
    }
    // The solids go before the fixture takes down the document environment they were made in.
    void TearDown() override {
        solids_.clear();
        ProgramDocFixture::TearDown();
    }
    // Makes a shown solid from a kernel body and facets it, since the analysis reads its vertices
    // from the mesh. The fixture owns the solid; the returned pointer stays good until TearDown,
    // also when solids_ grows, because the vector then moves the owning pointers and not the
    // solids. EXPECT is used because ASSERT cannot leave a function that returns a value.
    SolidClass* Solid(const tvk::OpResult& made) {
        EXPECT_TRUE(made.ok()) << made.outcome.message;
        auto solid = std::make_unique<SolidClass>();
        solid->SetSubType(solidsub::plain);
        solid->Flags().shown = 1;
        EXPECT_EQ(GEI_ReplaceBody(solid.get(), KernelObject::OfBody(made.body), false), 1);
        FacetParams params;
        params.normalTolerance = 15;
        EXPECT_GT(GEI_FacetEntity(solid.get(), params, 0, 0, nullptr), 0);
        solids_.push_back(std::move(solid));
        return solids_.back().get();
    }
    // The curvatures of every vertex with the kind of the face it was made on.
    struct Vertex {
        double k1, k2;
        tvk::geom::SurfaceKind kind = tvk::geom::SurfaceKind::none;
    };
    // Pairs the curvatures of each mesh vertex with the kind of surface it lies on. The curvatures
    // must be ensured before they are read: they stand in values as two numbers per vertex, so
    // vertex 3 has entries 6 and 7.
    std::vector<Vertex> Vertices(SolidClass* solid) {
        FalseColorMesh mesh;
        EXPECT_TRUE(falsecolor_Mesh(solid, &mesh));
        falsecolor_EnsureCurvatures(solid, mesh);
        const FacetAnalysis* a = falsecolor_Analysis(solid);
        const tvk::BodyPtr body = GEI_GetBody(solid).body;
        std::vector<Vertex> out(static_cast<size_t>(mesh.vertexCount));
        for (int32_t i = 0; i < mesh.vertexCount; ++i) {
            out[i].k1 = a->values[2 * i];
            out[i].k2 = a->values[2 * i + 1];
        }
        for (int32_t f = 0; f < mesh.facetCount; ++f) {
            // A facet knows its face, and its three corners take over that face's kind. This
            // relies on the mesh giving neighbouring faces their own vertices along a shared edge;
            // with shared vertices the facet visited last would decide.
            const FacetRec& r = mesh.facets[f];
            const auto kind = tvk::geom::faceSurfaceKind(*body, body->findFace(r.faceId));
            for (const int32_t v : {r.point0, r.point1, r.point2})
                out[v].kind = kind;
        }
        return out;
    }
    std::vector<std::unique_ptr<SolidClass>> solids_;
};

// The tolerance is absolute, 1e-6, up to an expected size of 1 and relative above it, so that an
// expected 0 can still be met.
void ExpectNear(double value, double expected, const char* what) {
    EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what;
}

TEST_F(FalseColorBodies, SpheresCylindersAndBlendsReadEachVertexOnItsOwnFace) {
    // With r = 2.5 the sphere has K = 1 / 6.25 = 0.16 and H = 0.4. H is compared without its sign,
    // which depends on the side the normal points to; the product K is the same either way.
    const double r = 2.5;
    for (const Vertex& v : Vertices(Solid(tvk::makeSphere({1, 2, 3}, r)))) {
        ExpectNear(v.k1 * v.k2, 1 / (r * r), "sphere K");
        ExpectNear(std::fabs((v.k1 + v.k2) / 2), 1 / r, "sphere H");
    }
    int sides = 0;
    // The side of the cylinder curves in one direction only: one curvature is 0, so K is 0 and H
    // is half of 1 / r, 0.2 here. The flat ends have to read 0 right up to the rim they share with
    // the side.
    for (const Vertex& v : Vertices(Solid(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 4}, r, r, r, {1, 0, 0})))) {
        ExpectNear(v.k1 * v.k2, 0.0, "cylinder K");
        const double h = std::fabs((v.k1 + v.k2) / 2);
        if (v.kind == tvk::geom::SurfaceKind::plane) {
            ExpectNear(h, 0.0, "cylinder end H");
        } else {
            ExpectNear(h, 1 / (2 * r), "cylinder side H");
            ++sides;
        }
    }
    // Guards against a loop that found no side vertices and so checked nothing; the two counts at
    // the end of the test do the same for the block.
    EXPECT_GT(sides, 0);

    // A block with one edge rounded: the blend and the planes beside it each
    // keep their own curvature, also on the vertices of the edges between them.
    tvk::Frame frame;
    const tvk::OpResult block = tvk::makeBlock(frame, 10, 10, 10);
    ASSERT_TRUE(block.ok());
    const int edge = 0;
    const tvk::OpResult rounded = tvk::filletEdges(*block.body, std::vector<int>{edge}, 1.5);
    int blendVertices = 0, planeVertices = 0;
    // Solid() checks that the rounding worked. The blend is part of a cylinder of radius 1.5, so
    // its H is 1 / 3, and the faces that are not planes belong to it.
    for (const Vertex& v : Vertices(Solid(rounded))) {
        const double h = std::fabs((v.k1 + v.k2) / 2);
        if (v.kind == tvk::geom::SurfaceKind::plane) {
            ExpectNear(h, 0.0, "plane H");
            ++planeVertices;
        } else {
            ExpectNear(h, 1 / (2 * 1.5), "blend H");
            ++blendVertices;
        }
    }
    EXPECT_GT(blendVertices, 0);
    EXPECT_GT(planeVertices, 0);
}

TEST_F(FalseColorBodies, BoxDraftAnglesAndColoursAgainstTheWorkPlaneNormal) {
    tvk::Frame frame;
    SolidClass* box = Solid(tvk::makeBlock(frame, 4, 4, 4));
    const double pull[3] = {0, 0, 1};
    // Nine rows give the scale a true middle, band 4, for the sides whose draft angle is 0.
    DraftAnglePlotEngine engine(9, {box}, nullptr, pull);
    engine.SetOwnObjectsOnly(true);
    EXPECT_TRUE(engine.Update(false));
    // The plotted range runs from -1 to 1, not over the degrees that falsecolor_DraftAngle
    // returns: 90 degrees goes with 1 and -90 with -1.
    EXPECT_EQ(engine.ShownMin(), -1.0);
    EXPECT_EQ(engine.ShownMax(), 1.0);
    FalseColorMesh mesh;
    ASSERT_TRUE(falsecolor_Mesh(box, &mesh));
    const FacetAnalysis* a = falsecolor_Analysis(box);
    ASSERT_EQ(a->draftColors.size(), 3u * mesh.vertexCount);
    const std::vector<Color8>& palette = engine.Palette();
    // Counts top, bottom and side vertices. The product at the end is above 0 only if all three
    // were met.
    int seen[3] = {0, 0, 0};
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
        const float n[3] = {static_cast<float>(mesh.normals[i].x), static_cast<float>(mesh.normals[i].y),
                            static_cast<float>(mesh.normals[i].z)};
        const float up[3] = {0, 0, 1};
        const double angle = falsecolor_DraftAngle(n, up);
        // The colours lie as three bytes per vertex, in the order of the mesh vertices.
        const Color8 c(a->draftColors[3 * i], a->draftColors[3 * i + 1], a->draftColors[3 * i + 2]);
        // The normals of the box have a z of 1, -1 or 0, so 0.5 parts them with room for rounding.
        if (n[2] > 0.5) {
            EXPECT_NEAR(angle, 90.0, 1e-3);
            EXPECT_TRUE(Same(c, palette[8])) << "top";
            ++seen[0];
        } else if (n[2] < -0.5) {
            EXPECT_NEAR(angle, -90.0, 1e-3);
            EXPECT_TRUE(Same(c, palette[0])) << "bottom";
            ++seen[1];
        } else {
            EXPECT_NEAR(angle, 0.0, 1e-3);
            EXPECT_TRUE(Same(c, palette[4])) << "side";
            ++seen[2];
        }
    }
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    // The reversed palette: blue at the top of the bar.
    EXPECT_TRUE(Same(palette[8], Color8(0, 0, 255)));
    // An unchanged range recolours nothing.
    const int recolored = engine.Recolorings();
    // The first Update already coloured the box for this range. The second must return false and
    // leave the count alone, or a regular update would recolour the model again and again.
    EXPECT_FALSE(engine.Update(false));
    EXPECT_EQ(engine.Recolorings(), recolored);
}

TEST_F(FalseColorBodies, CurvaturePlotColoursASphereInOneBandAndStoresNoRangeWithoutAsking) {
    SolidClass* sphere = Solid(tvk::makeSphere({0, 0, 0}, 2));
    AnalysisDisplay settings;
    CurvaturePlotEngine engine(9, {sphere}, &settings, 1);
    engine.SetOwnObjectsOnly(true);
    // Quantity 1 on a sphere of radius 2 gives 0.5 at every vertex, apart from the sign. Minimum
    // and maximum nearly coincide, which is the case where the scale falls back to its middle
    // band.
    EXPECT_TRUE(engine.Update(false));
    EXPECT_NEAR(std::fabs(engine.ShownMin()), 0.5, 1e-6);
    const FacetAnalysis* a = falsecolor_Analysis(sphere);
    ASSERT_FALSE(a->curvatureColors.empty());
    // Compares every later vertex with the first one, channel by channel: i % 3 picks red, green
    // or blue of vertex 0.
    for (size_t i = 3; i < a->curvatureColors.size(); ++i)
        EXPECT_EQ(a->curvatureColors[i], a->curvatureColors[i % 3]) << "one colour all over";
    double min = 0, max = 0;
    analysis_GetRange(settings, 1, &min, &max);
    // The range found in the data is used for showing but not written into the settings, where it
    // would pass for one the user had chosen.
    EXPECT_EQ(min, ANALYSIS_EMPTY_MIN);
}

// ---- Curvature Settings ----

class CurvatureSettings : public FalseColorBodies {
  protected:
    // The window classes have to be registered before win_CreateFrame can make a window of them,
    // and the dialog procedures installed before a dialog is built.
    void SetUp() override {
        FalseColorBodies::SetUp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        ASSERT_TRUE(win_RegisterDialogClasses());
        win_InstallDialogProcedures();
        frame_ = win_CreateFrame();
        ASSERT_NE(frame_, nullptr);
    }
    // SetUp may have stopped at a failed ASSERT before there was a frame, so the handle is tested
    // first. Deletions put off by the window layer are carried out before the document goes.
    void TearDown() override {
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        FalseColorBodies::TearDown();
    }
    HWND frame_ = nullptr;
    // Sets the text and then sends the change event that typing would bring, so the dialog checks
    // the field again.
    void Type(kelCurvatureOptsDlgC& d, int32_t id, const char* text) {
        d.SetItemText(id, text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    // Asks the real window whether it is enabled, not the dialog's own idea of it.
    bool Enabled(kelCurvatureOptsDlgC& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
};

TEST_F(CurvatureSettings, ValidatesBothFieldsAndStoresOnlyOnApply) {
    globals->CurvatureSamples = 40;
    globals->CurvatureScale = 1.0;
    kelCurvatureOptsDlgC dialog(0, DLG_MODAL);
    kelEventDlg init(KEL_DLG_INIT);
    kelDialog::SendEvent(&dialog, 100, &init);
    EXPECT_TRUE(Enabled(dialog, CURVOPTS_OK));
    struct Case {
        int32_t field;
        const char* text;
        bool valid;
    };
    // The limits themselves are allowed: 10 to 4000 samples and 0.0001 to 1000000 for the scale.
    // The cases run on one dialog and the buttons need both fields valid, so the samples must end
    // on a good text before the scale cases start. The last valid texts, "-50" and "1000000", are
    // what Apply stores below.
    const Case cases[] = {
        {CURVOPTS_SAMPLES, "9", false},     {CURVOPTS_SAMPLES, "4001", false},
        {CURVOPTS_SAMPLES, "10", true},     {CURVOPTS_SAMPLES, "4000", true},
        {CURVOPTS_SAMPLES, "words", false}, {CURVOPTS_SAMPLES, "-50", true},
        {CURVOPTS_SCALE, "0.00009", false}, {CURVOPTS_SCALE, "1000000.1", false},
        {CURVOPTS_SCALE, "0.0001", true},   {CURVOPTS_SCALE, "1000000", true},
    };
    for (const Case& c : cases) {
        Type(dialog, c.field, c.text);
        EXPECT_EQ(Enabled(dialog, CURVOPTS_OK), c.valid) << c.text;
        EXPECT_EQ(Enabled(dialog, CURVOPTS_APPLY), c.valid) << c.text;
    }
    EXPECT_EQ(globals->CurvatureSamples, 40.0) << "nothing stored before Apply";
    kelEventPushBtn apply(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&dialog, CURVOPTS_APPLY, &apply);
    // The sign typed in "-50" is dropped, both for the check against the limits and for the stored
    // value.
    EXPECT_EQ(globals->CurvatureSamples, 50.0);
    EXPECT_EQ(globals->CurvatureScale, 1000000.0);
    Type(dialog, CURVOPTS_SAMPLES, "12.7");
    kelEventPushBtn ok(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&dialog, CURVOPTS_OK, &ok);
    // The number of samples is whole: 12.7 is cut to 12 and not rounded to 13.
    EXPECT_EQ(globals->CurvatureSamples, 12.0);
    EXPECT_EQ(dialog.GetResult(), 1);
}

// Cancel and the close box store nothing of what was typed.
TEST_F(CurvatureSettings, CancelAndTheCloseBoxLeaveTheSettingsAsTheyWere) {
    for (const bool closeBox : {false, true}) {
        globals->CurvatureSamples = 40;
        globals->CurvatureScale = 2.0;
        kelCurvatureOptsDlgC dialog(0, DLG_MODAL);
        kelEventDlg init(KEL_DLG_INIT);
        kelDialog::SendEvent(&dialog, 100, &init);
        Type(dialog, CURVOPTS_SAMPLES, "300");
        Type(dialog, CURVOPTS_SCALE, "5");
        // Shows that the typed values could have been stored, so finding the old ones afterwards
        // is owed to the way the dialog was left.
        ASSERT_TRUE(Enabled(dialog, CURVOPTS_OK));
        if (closeBox) {
            // The close box comes as a request to the dialog's own id, Cancel as a press of a
            // button with its own id. These are two paths through the event handling, and both
            // must end with result 0.
            kelEventDlg close(KEL_DLG_CLOSE_REQUEST);
            kelDialog::SendEvent(&dialog, dialog.GetId(), &close);
        } else {
            kelEventPushBtn cancel(KEL_BTN_PRESSED);
            kelDialog::SendEvent(&dialog, KEL_ID_CANCEL, &cancel);
        }
        EXPECT_EQ(dialog.GetResult(), 0) << (closeBox ? "close box" : "Cancel");
        EXPECT_EQ(globals->CurvatureSamples, 40.0) << (closeBox ? "close box" : "Cancel");
        EXPECT_EQ(globals->CurvatureScale, 2.0) << (closeBox ? "close box" : "Cancel");
    }
}

TEST_F(CurvatureSettings, DistanceDeltasShowTheValuesOrStartEmptyForPicking) {
    // Without values there is nothing to show, and the call returns 0.
    EXPECT_EQ(DistanceDeltas_Show(nullptr), 0);
    // A length of 5 with the steps -3, 4 and 0 fits, as 9 + 16 = 25. The negative step checks that
    // the sign is kept, the zero that a 0 is shown as a value and not as an empty field.
    const double values[4] = {5.0, -3.0, 4.0, 0.0};
    kelDistanceDeltasDlgC shown("Measured", 1, DLG_MODAL);
    shown.SetValues(values);
    kelEventDlg init(KEL_DLG_INIT);
    kelDialog::SendEvent(&shown, 100, &init);
    const int32_t fields[4] = {DISTDELTAS_LENGTH, DISTDELTAS_DX, DISTDELTAS_DY, DISTDELTAS_DZ};
    for (int i = 0; i < 4; ++i) {
        // Starts from 99 so that a read which leaves v alone cannot pass, not even for the last
        // field, where 0 is expected.
        double v = 99;
        ASSERT_EQ(shown.GetItemDouble(fields[i], &v), 1) << i;
        EXPECT_EQ(v, values[i]) << i;
    }
    // A dialog that shows finished values takes no picks and has no input set; the one for entry
    // below must have one.
    EXPECT_EQ(shown.InputSet(), nullptr);
    kelEventPushBtn ok(KEL_BTN_PRESSED);
    kelDialog::SendEvent(&shown, KEL_ID_OK, &ok);
    EXPECT_EQ(shown.GetResult(), 1);

    kelDistanceDeltasDlgC entry(nullptr, 0, DLG_MODAL);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&entry, 100, &start);
    EXPECT_NE(entry.InputSet(), nullptr);
    // Filled beforehand so that the comparison fails if GetItemText writes nothing into the
    // buffer.
    char text[64] = "x";
    entry.GetItemText(DISTDELTAS_DX, text, sizeof text);
    EXPECT_STREQ(text, "") << "no value put in at the start";
}

}  // namespace
}  // namespace torvex::test
