// What a kernel surface shows and how it answers picks, on a two-face
// B-spline sheet in a fixed view: the wireframe and its silhouette pass on an
// injected clock, its extents, what Draw does in each drawing state (against a
// recorder), the curvature combs' sample counts, and picks of faces by window,
// of edges and isolines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_draw.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "tests/cad_entities/solids/solid_view_fixture.h"

namespace torvex::test {
namespace {

// The sheet's height over x: a wave steep enough to show silhouettes in the view.
double Wave(double x) {
    return 6.0 * std::sin(M_PI * x / 10.0);
}

// Two B-spline faces side by side, x from 0 to 5 and from 5 to 10, y from 0 to 5,
// sewn; made once, as bodies are never changed.
tvk::BodyPtr MakeTwoFaceSheet() {
    auto wave = [](double u, double v, tvk::Point3* p) {
        *p = tvk::Point3{u, v, Wave(u)};
        return true;
    };
    const tvk::OpResult left = tvk::geom::fitSurfaceFunction(wave, 0, 5, 0, 5, 1e-4);
    const tvk::OpResult right = tvk::geom::fitSurfaceFunction(wave, 5, 10, 0, 5, 1e-4);
    if (!left.ok() || !right.ok())
        return nullptr;
    const tvk::BodyPtr parts[2] = {left.body, right.body};
    bool closed = false;
    const tvk::OpResult sewn = tvk::sewBodies(parts, 1e-3, &closed);
    return sewn.ok() ? sewn.body : nullptr;
}

tvk::BodyPtr TwoFaceSheet() {
    static const tvk::BodyPtr sheet = MakeTwoFaceSheet();
    return sheet;
}

class RecordingSurfaceDraw : public ASurfDrawServices {
  public:
    ASurfDrawState State() const override { return state; }
    void DrawShadedFacets(ASurfClass&, int mode) override {
        events.push_back("shaded " + std::to_string(mode));
    }
    void EdgeOffset(int phase, int) override {
        if (phase == 0 || phase == 1)
            events.push_back("offset " + std::to_string(phase));
    }
    void SetTransparency(bool on) override { events.push_back(on ? "transparent on" : "transparent off"); }
    bool SetDepthBufferedCurves(bool on) override {
        const bool was = depthCurves;
        depthCurves = on;
        return was;
    }
    void DrawCurve(CurveClass& curve, int mode) override {
        curves.push_back({curve.EdgeId(), curve.Flags().selected, mode, curve.Pen().GetColor()});
        if (events.empty() || events.back() != "wire")
            events.push_back("wire");
    }
    void HighlightEntity(EntData&, int mode) override {
        events.push_back("highlight " + std::to_string(mode));
    }

    struct Curve {
        int32_t edge;
        uint8_t selected;
        int mode;
        Color8 color;
    };
    ASurfDrawState state;
    bool depthCurves = false;
    std::vector<std::string> events;
    std::vector<Curve> curves;
};

int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}

class SurfaceView : public SolidViewFixture {
  protected:
    void SetUp() override {
        SolidViewFixture::SetUp();
        // The sheet's edges become kernel curves, as in the program.
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        previousClock_ = asurf_SetTickClock(&Clock);
        g_now = 1000;
        asurf_SetDrawServices(&draw_);
        const tvk::BodyPtr sheet = TwoFaceSheet();
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->faceCount(), 2);
        surface_.SetSubType(ASURF_FREE);
        ASSERT_EQ(GEI_ReplaceBody(&surface_, KernelObject::OfBody(sheet), true), 1);
    }
    void TearDown() override {
        asurf_SetDrawServices(nullptr);
        asurf_SetTickClock(previousClock_);
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
        SolidViewFixture::TearDown();
    }
    // The face of the sheet whose edge curves all lie at x <= 5.
    int32_t LeftFace() {
        std::map<int32_t, bool> left;
        for (const auto& c : surface_.EdgeCurves()) {
            bool inLeft = true;
            for (int32_t k = 0; k < c->NumDefPts(); ++k)
                inLeft = inLeft && c->RefPts(k).x <= 5.0 + 1e-6;
            for (int32_t f : {c->FirstFaceId(), c->SecondFaceId()})
                if (f != 0)
                    left.emplace(f, true).first->second &= inLeft;
        }
        for (const auto& [face, all] : left)
            if (all)
                return face;
        return -1;
    }

    CurveKernelScope kernel_{&acis_CurveKernel()};
    ASurfClass surface_;
    RecordingSurfaceDraw draw_;
    ASurfTickClock previousClock_ = nullptr;
};

TEST_F(SurfaceView, TheWireframeHasOneCurvePerEdgeWithItsFacesAndIsolinesByTheCounts) {
    surface_.fields.IsoU = 3;
    surface_.fields.IsoV = 2;
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    EXPECT_EQ(surface_.WireState(), ASURF_WIRE_MADE);
    // Seven edges: four round each face, the middle one shared.
    ASSERT_EQ(surface_.EdgeCurves().size(), 7u);
    int shared = 0;
    std::set<int32_t> edges;
    for (const auto& c : surface_.EdgeCurves()) {
        edges.insert(c->EdgeId());
        shared += c->SecondFaceId() != 0 ? 1 : 0;
        EXPECT_GT(c->NumDPoints() + (c->Type() == ENT_LINE ? 2 : 0), 1);
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(edges,
              std::set<int32_t>(surface_.body.body->edgeIds().begin(), surface_.body.body->edgeIds().end()));
    EXPECT_FALSE(surface_.IsoCurves().empty());
    // A rebuild that succeeds drops the wireframe; the next request makes it again.
    surface_.SetSubType(200);  // a kind without a slot keeps its body
    ASSERT_EQ(surface_.Update(), 1);
    EXPECT_TRUE(surface_.EdgeCurves().empty());
    EXPECT_EQ(surface_.WireState(), ASURF_WIRE_NONE);
    EXPECT_EQ(surface_.EnsureWireframe(), 1);
    EXPECT_EQ(surface_.EdgeCurves().size(), 7u);
}

// A regeneration that builds the test's sheet.
int BuildSheet(ASurfClass& surface) {
    return GEI_ReplaceBody(&surface, KernelObject::OfBody(TwoFaceSheet()), true);
}

TEST_F(SurfaceView, AWireframeMadeAfterARebuildIsKept) {
    // A surface without a body is rebuilt when its wireframe is made (the
    // entity's Tessellate); the wire made then is current, so the next request
    // makes nothing again.
    const ASurfRegenerator before = asurf_SetRegenerator(ASURF_PLANAR_REGION, &BuildSheet);
    ASurfClass s;
    s.SetSubType(ASURF_PLANAR_REGION);
    s.Tessellate(1, 0.0, 0.0);
    asurf_SetRegenerator(ASURF_PLANAR_REGION, before);
    ASSERT_TRUE(s.body.IsBody());
    EXPECT_EQ(s.WireState(), ASURF_WIRE_MADE);
    ASSERT_EQ(s.EdgeCurves().size(), 7u);
    const CurveClass* first = s.EdgeCurves().front().get();
    s.EdgeCurves().front()->SetEdgeId(-555);
    EXPECT_EQ(s.EnsureWireframe(), 1);
    EXPECT_EQ(s.EdgeCurves().front().get(), first);
    EXPECT_EQ(s.EdgeCurves().front()->EdgeId(), -555);
}

TEST_F(SurfaceView, SilhouetteSettingZeroClearsThemAndASlowPassIsKeptInSettingTwo) {
    surface_.SetState(2);
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    ASSERT_FALSE(surface_.SilhouetteCurves().empty());
    for (int32_t ticks : {120, 121}) {
        surface_.SetSilhouetteTicks(ticks);
        // A kept silhouette keeps this mark; a new pass makes curves without it.
        surface_.SilhouetteCurves().front()->SetEdgeId(-777);
        geom_.viewKind = 10 + ticks;  // another kind of view
        surface_.TessellateWire(1000);
        ASSERT_FALSE(surface_.SilhouetteCurves().empty());
        const bool kept = surface_.SilhouetteCurves().front()->EdgeId() == -777;
        EXPECT_EQ(kept, ticks > 120) << ticks;
        EXPECT_EQ(surface_.SilhouetteView(), 10 + ticks);
    }
    // The pass is timed on the injected clock.
    struct Step {
        static int64_t Clock() { return g_now += 7; }
    };
    asurf_SetTickClock(&Step::Clock);
    surface_.SetSilhouetteTicks(0);
    surface_.TessellateWire(1000);
    EXPECT_EQ(surface_.SilhouetteTicks(), 7);
    surface_.SetState(0);
    surface_.TessellateWire(1000);
    EXPECT_TRUE(surface_.SilhouetteCurves().empty());
    EXPECT_EQ(surface_.EdgeCurves().size(), 7u);
}

TEST_F(SurfaceView, WithoutWireCurvesTheExtentsAreTheBodysBox) {
    globals->KernelUpdateEnabled = 0;  // no wireframe is made
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    surface_.GetExtents(EXT_WORLD, &min, &max);
    globals->KernelUpdateEnabled = 1;
    EXPECT_TRUE(surface_.EdgeCurves().empty());
    EXPECT_NEAR(min.x, 0, 1e-3);
    EXPECT_NEAR(max.x, 10, 1e-3);
    EXPECT_NEAR(max.z, 6, 0.05);
    // With the wire the box follows the curves.
    Pt3D min2(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max2(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    surface_.GetExtents(EXT_WORLD, &min2, &max2);
    EXPECT_FALSE(surface_.EdgeCurves().empty());
    EXPECT_NEAR(max2.y, 5, 1e-3);
    EXPECT_NEAR(min2.x, 0, 1e-3);
}

TEST_F(SurfaceView, DrawOrderFollowsTheStateAndTransparency) {
    const struct {
        int mode;
        bool transparency;
        uint8_t transparent;
        std::vector<std::string> events;
    } rows[] = {
        {7, false, 0, {}},
        {8, true, 1, {}},
        {1, false, 0, {"offset 0", "wire", "offset 1"}},
        {4, true, 0, {"shaded 4", "offset 0", "wire", "offset 1"}},
        // A transparent surface draws its wire first, opaque, and its facets
        // last, blended.
        {4, true, 1, {"offset 0", "transparent off", "wire", "transparent on", "offset 1", "shaded 4"}},
        // Transparency off: the transparent byte does not change the order.
        {4, false, 1, {"shaded 4", "offset 0", "wire", "offset 1"}},
    };
    for (const auto& row : rows) {
        draw_.state.mode = row.mode;
        draw_.state.transparency = row.transparency;
        surface_.SetTransparent(row.transparent);
        draw_.events.clear();
        surface_.Draw(1);
        EXPECT_EQ(draw_.events, row.events) << row.mode << row.transparency << int(row.transparent);
    }
    EXPECT_FALSE(draw_.depthCurves);  // restored after the wire
}

TEST_F(SurfaceView, ASelectedSurfaceIsHighlightedAndAnEdgeMarkSelectsOnlyThatEdge) {
    surface_.Flags().selected = 1;
    surface_.Draw(1);
    ASSERT_FALSE(draw_.curves.empty());
    for (const auto& c : draw_.curves)
        EXPECT_EQ(c.mode, 10);
    EXPECT_EQ(draw_.events.back(), "highlight 10");
    draw_.curves.clear();
    surface_.Flags().selected = 0;
    const int32_t edge = surface_.EdgeCurves()[2]->EdgeId();
    surface_.AddPointMark(edge, 5);
    surface_.Draw(1);
    int selected = 0;
    for (const auto& c : draw_.curves) {
        EXPECT_EQ(c.selected != 0, c.edge == edge);
        selected += c.selected;
    }
    EXPECT_EQ(selected, 1);
}

TEST(ASurfCombs, TheSampleCountIsTruncatedAndKeptWithinTwoAndFourThousand) {
    const struct {
        double asked;
        int used;
    } rows[] = {{40, 40},
                {0, 2},
                {1, 2},
                {-5, 2},
                {2.9, 2},
                {4000, 4000},
                {1e9, 4000},
                {std::numeric_limits<double>::quiet_NaN(), 2},
                {-std::numeric_limits<double>::infinity(), 2}};
    for (const auto& row : rows)
        EXPECT_EQ(asurf_CombSamples(row.asked), row.used) << row.asked;
}

TEST_F(SurfaceView, EveryWireCurveGetsACombOfTheAskedSamples) {
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    const size_t curves = surface_.EdgeCurves().size() + surface_.IsoCurves().size();
    for (double asked : {1.0, 12.0}) {
        globals->CurvatureSamples = asked;
        ent_.polylinePoints = 0;
        surface_.DrawCurvatureCombs();
        // Each sample gives a two-point tooth, and the tips one outline.
        EXPECT_EQ(ent_.polylinePoints, static_cast<int>(curves) * 3 * asurf_CombSamples(asked)) << asked;
    }
    globals->CurvatureSamples = 40;
    // One curve takes at most 4000 samples, whatever it is asked.
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    LineClass line(&a, &b);
    ASurfClass bare;
    ent_.polylinePoints = 0;
    bare.DrawCurveComb(line, 1000000);
    EXPECT_EQ(ent_.polylinePoints, 3 * 4000);
}

TEST_F(SurfaceView, AWindowRoundOneFaceSelectsThatFaceAlone) {
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    const int32_t left = LeftFace();
    ASSERT_GT(left, 0);
    std::vector<Pt3D> corners;
    for (double x : {0.0, 5.0})
        for (double y : {0.0, 5.0})
            for (double z : {0.0, 6.0})
                corners.push_back(Pt3D(x, y, z));
    std::vector<double> box = BoxAround(corners, 0.05);
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    hit.pointPick = 0;
    ASSERT_EQ(surface_.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_FACE);
    EXPECT_EQ(hit.ids, std::vector<int32_t>{left});
    ASSERT_EQ(surface_.PointMarks().size(), 1u);
    EXPECT_EQ(surface_.PointMarks()[0].index, left);
    EXPECT_EQ(surface_.PointMarks()[0].kind, 6);
    // A window round nothing takes nothing.
    std::vector<double> away = BoxAt(Pt3D(-30, -30, 0), 0.1);
    PickResult none;
    none.pointPick = 0;
    EXPECT_EQ(surface_.Pick(&request, &none, away.data()), 0);
}

TEST_F(SurfaceView, AClickOnAnEdgeMarksTheEdgeAndOneOnAnIsolineRecordsItsId) {
    surface_.fields.IsoU = 3;
    surface_.fields.IsoV = 3;
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    // The edge along y = 0.
    const CurveClass* front = nullptr;
    for (const auto& c : surface_.EdgeCurves()) {
        bool along = c->NumDPoints() > 1;
        for (int32_t k = 0; k < c->NumDPoints(); ++k)
            along = along && std::fabs(c->DPoints()[k].y) < 1e-4;
        if (along)
            front = c.get();
    }
    ASSERT_NE(front, nullptr);
    const DPt3D& at = front->DPoints()[front->NumDPoints() / 2];
    const double x = at.x;
    std::vector<double> box = BoxAt(Pt3D(x, 0, Wave(x)), 0.1);
    PickRequest request;
    request.subElements = PICK_SUB_EDGES;
    PickResult hit;
    hit.pointPick = 1;
    ASSERT_EQ(surface_.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_EDGE);
    ASSERT_EQ(hit.ids.size(), 1u);
    EXPECT_EQ(hit.ids[0], front->EdgeId());
    ASSERT_EQ(surface_.PointMarks().size(), 1u);
    EXPECT_EQ(surface_.PointMarks()[0].kind, 5);
    // An isoline hit answers kind 2 and the isoline's own id.
    ASSERT_FALSE(surface_.IsoCurves().empty());
    const CurveClass& iso = *surface_.IsoCurves().front();
    ASSERT_GT(iso.NumDPoints(), 2);
    const DPt3D& mid = iso.DPoints()[iso.NumDPoints() / 2];
    std::vector<double> isoBox = BoxAt(Pt3D(mid.x, mid.y, mid.z), 0.05);
    PickRequest any;
    any.subElements = 32;
    PickResult isoHit;
    isoHit.pointPick = 1;
    ASSERT_EQ(surface_.Pick(&any, &isoHit, isoBox.data()), 1);
    if (isoHit.kind == 2) {
        EXPECT_EQ(isoHit.ids.back(), iso.GetId());
        EXPECT_EQ(iso.EdgeId(), iso.GetId());
    } else {
        // The isoline runs close to an edge there; the edge comes first.
        EXPECT_EQ(isoHit.kind, PICK_KIND_EDGE);
    }
}

TEST_F(SurfaceView, AFailedSurfaceDrawsAndPicksWhatItKeptWithoutRebuilding) {
    ASSERT_EQ(surface_.EnsureWireframe(), 1);
    surface_.fields.FailureState = ASURF_FAILED;
    const size_t edges = surface_.EdgeCurves().size();
    surface_.Draw(1);
    EXPECT_EQ(surface_.EdgeCurves().size(), edges);
    // Without a body a surface draws nothing and its wireframe cannot be made.
    ASurfClass empty;
    empty.fields.FailureState = ASURF_FAILED;
    draw_.events.clear();
    empty.Draw(1);
    EXPECT_TRUE(draw_.events.empty());
    EXPECT_EQ(empty.EnsureWireframe(), 0);
    PickRequest request;
    PickResult hit;
    std::vector<double> box = BoxAt(Pt3D(), 1.0);
    EXPECT_EQ(empty.Pick(&request, &hit, box.data()), 0);
}

}  // namespace
}  // namespace torvex::test
