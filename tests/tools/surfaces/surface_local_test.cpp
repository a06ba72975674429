// The "SurfLocal:" palette's tools in the running program: each chosen on the
// palette with its surface clicked in a fixed top view (or its step called on
// a live document), the replacement in one undo step keeping colour and layer,
// Undo bringing the old surface back, Save As writing the new one; the
// refusals that change nothing; Match hiding the changed surface without redo;
// and a grid file read through the import entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/surfaces/face_query.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/grid_file.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

bool Said(uint32_t id) {
    return std::find(g_messages.begin(), g_messages.end(), app_Text(id)) != g_messages.end();
}

// A clamped patch of degree pu x pv with nu x nv points over x in [x0, x0 + sx],
// y in [0, sy], tilted by `slope` along x away from x0.
ASurfClass* Patch(int pu, int pv, int nu, int nv, double x0, double sx, double sy, double slope = 0.0) {
    auto clamped = [](int p, int n) {
        std::vector<double> k(static_cast<size_t>(p) + 1, 0.0);
        for (int i = 1; i < n - p; ++i)
            k.push_back(static_cast<double>(i) / (n - p));
        k.insert(k.end(), static_cast<size_t>(p) + 1, 1.0);
        return k;
    };
    std::vector<double> ku = clamped(pu, nu), kv = clamped(pv, nv);
    std::vector<Pt3D> points;
    std::vector<double> w;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const double x = x0 + sx * i / (nu - 1), y = sy * j / (nv - 1);
            points.emplace_back(x, y, (x - x0) * slope);
            w.push_back(1.0);
        }
    auto* s = new ASurfClass();
    s->SetSubType(ASURF_FREE);
    if (!GEI_MakeSplineFaceFromArrays(pu, 0, nu, static_cast<int32_t>(ku.size()), ku.data(), pv, 0, nv,
                                      static_cast<int32_t>(kv.size()), kv.data(), points.data(), w.data(), s,
                                      0)) {
        delete s;
        return nullptr;
    }
    return s;
}

// The flat 10 x 10 patch from x0 with a square hole in its middle (parameters 0.4 .. 0.6).
ASurfClass* HoledPatch(double x0 = 0.0) {
    std::unique_ptr<ASurfClass> flat(Patch(1, 1, 2, 2, x0, 10, 10));
    TrimData record;
    TrimData::Clear(&record);
    if (flat == nullptr || GEI_GetFaceSplineData(flat.get(), &record) == 0)
        return nullptr;
    std::vector<std::unique_ptr<EntData>> owned;
    kelList param, model;
    for (const auto& [low, high] : {std::pair{0.0, 1.0}, std::pair{0.4, 0.6}}) {
        const Pt3D p[4] = {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
        for (int i = 0; i < 4; ++i) {
            owned.emplace_back(new LineClass(&p[i], &p[(i + 1) % 4]));
            param.Add(owned.back().get());
            const Pt3D a = p[i] * 10.0 + Pt3D(x0, 0, 0), b = p[(i + 1) % 4] * 10.0 + Pt3D(x0, 0, 0);
            owned.emplace_back(new LineClass(&a, &b));
            model.Add(owned.back().get());
        }
    }
    EntData* made = nullptr;
    TRIMIGES_MakeTrimmedSurface(&record, &param, &model, &made, 1);
    TrimData::Free(&record);
    return dynamic_cast<ASurfClass*>(made);
}

std::vector<ASurfClass*> LiveSurfaces() {
    std::vector<ASurfClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); Live(entity) && entity->Type() == ENT_ASURF)
            out.push_back(static_cast<ASurfClass*>(entity));
    return out;
}

double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}

int Poles(const EntData* e, bool inU) {
    TrimData r;
    TrimData::Clear(&r);
    if (GEI_GetFaceSplineData(e, &r) == 0)
        return -1;
    const int n = inU ? r.countU : r.countV;
    TrimData::Free(&r);
    return n;
}

int EdgeAtX(ASurfClass& s, double x) {
    s.EnsureWireframe();
    for (const auto& c : s.EdgeCurves()) {
        Pt3D m;
        c->Evaluate(1, 0.5, &m, nullptr);
        if (std::fabs(m.x - x) < 1e-6)
            return c->EdgeId();
    }
    return 0;
}

// The largest angle in degrees between the normals of a at its x = xa side and b at
// x = xb along y.
double CreaseDegrees(const EntData* a, double xa, const EntData* b, double xb) {
    double worst = 0.0;
    for (int k = 1; k < 10; ++k) {
        Pt3D pa, pb, na, nb;
        double u = 0, v = 0;
        int32_t fa = -1, fb = -1;
        const double y = k / 10.0 * 10.0;
        if (GEI_ClosestPoint(a, Pt3D(xa, y, 0), &pa, &u, &v, &fa) == 0 ||
            GEI_EvalFaceByIdAt(a, fa, u, v, &pa, &na) == 0 ||
            GEI_ClosestPoint(b, Pt3D(xb, y, 0), &pb, &u, &v, &fb) == 0 ||
            GEI_EvalFaceByIdAt(b, fb, u, v, &pb, &nb) == 0)
            return 180.0;
        const double c = std::clamp(std::fabs(na * nb) / (std::sqrt(na * na) * std::sqrt(nb * nb)), 0.0, 1.0);
        worst = std::max(worst, std::acos(c) * 180.0 / std::numbers::pi);
    }
    return worst;
}

class SurfaceLocalTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        gKnotCount = SURFTOOL_KNOT_COUNT_START;
        gKnotOption = 1;
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    static DrawingSession& Choose(DrawingSession& s, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_LOCAL)
            .Move({-40, -30, 0})
            .Palette(SURFTOOL_LOCAL_ID, item)
            .Move({-40, -30, 0});
    }
    // A surface of the scene, coloured and on layer 3.
    static ASurfClass* Place(ASurfClass* s) {
        if (s == nullptr)
            return nullptr;
        s->SetColor(Color8(200, 40, 10));
        s->Flags().layer = 3;
        return Add(s);
    }
    static void ExpectLooksLike(const ASurfClass* made, const ASurfClass* old) {
        Color8 a, b;
        made->GetColor(&a);
        old->GetColor(&b);
        EXPECT_TRUE(a.Equal(b));
        EXPECT_EQ(made->Flags().layer, old->Flags().layer);
        EXPECT_EQ(made->IsSubType(), ASURF_FREE);
        EXPECT_EQ(GEI_IsBodyValid(made), 1);
    }
};

TEST_F(SurfaceLocalTools, TheLocalPaletteRunsItsFiveTools) {
    EXPECT_EQ(surftool_Tool(SURFGROUP_LOCAL, SURF_LOCAL_MATCH), surftool_Match);
    EXPECT_EQ(surftool_Tool(SURFGROUP_LOCAL, SURF_LOCAL_REBUILD), surftool_Rebuild);
    EXPECT_EQ(surftool_Tool(SURFGROUP_LOCAL, SURF_LOCAL_UNTRIM), surftool_Untrim);
    EXPECT_EQ(surftool_Tool(SURFGROUP_LOCAL, SURF_LOCAL_ELEVATE), surftool_Elevate);
    EXPECT_EQ(surftool_Tool(SURFGROUP_LOCAL, SURF_LOCAL_ADD_KNOT), surftool_AddKnot);
}

// Untrim, picked on the palette: the full patch replaces the holed one in one
// undo step; Undo brings the holed one back.
TEST_F(SurfaceLocalTools, UntrimGivesTheFullPatchAndUndoTakesItBack) {
    ASurfClass* holed = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { holed = Place(HoledPatch()); });
        ASSERT_NE(holed, nullptr);
        EXPECT_NEAR(Area(holed), 96.0, 1e-6);
    });
    Choose(s, SURF_LOCAL_UNTRIM);
    s.Wait(500).Click({0, 5, 0}).Wait(500).Do([&] {
        const auto live = LiveSurfaces();
        ASSERT_EQ(live.size(), 1u);
        ASSERT_NE(live[0], holed);
        EXPECT_NEAR(Area(live[0]), 100.0, 1e-6);
        int32_t loops = 0;
        EXPECT_EQ(GEI_IsSurfaceTrimmed(live[0], &loops), 0);
        ExpectLooksLike(live[0], holed);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(2512)}));
        // The holed surface's own body was not converted.
        EXPECT_NEAR(Area(holed), 96.0, 1e-6);
    });
    s.SaveAs();
    s.Undo().Wait(300).Do([&] {
        const auto live = LiveSurfaces();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0], holed);
    });
    ASSERT_TRUE(Run(s));
    const auto rows = Saved();
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(),
                      [](const EntityRow& r) { return r.type == ENT_ASURF && r.subType == ASURF_FREE; }),
        1);
}

// Elevate refuses a trimmed surface (3388) and a degree of 23 (2187); neither
// leaves a trace in the model or the undo history. An untrimmed cubic is raised.
TEST_F(SurfaceLocalTools, ElevateRefusesTrimmedAndDegree23Surfaces) {
    ASurfClass *holed = nullptr, *high = nullptr, *cubic = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            holed = Place(HoledPatch());
            high = Place(Patch(23, 1, 24, 2, 20, 10, 10));
            cubic = Place(Patch(3, 3, 4, 4, 40, 10, 10));
        });
        ASSERT_TRUE(holed && high && cubic);
    });
    Choose(s, SURF_LOCAL_ELEVATE);
    s.Wait(500).Click({0, 5, 0}).Wait(500).Do([&] {
        EXPECT_TRUE(Said(3388));
        EXPECT_EQ(UndoNames().size(), 1u);
        EXPECT_EQ(LiveSurfaces().size(), 3u);
        g_messages.clear();
        EXPECT_EQ(surftool_ElevateSurface(high), -1);
        EXPECT_TRUE(Said(2187));
        EXPECT_EQ(UndoNames().size(), 1u);
        EXPECT_EQ(surftool_ElevateSurface(cubic), 1);
        EXPECT_EQ(UndoNames().back(), app_Text(2510));
        EXPECT_EQ(LiveSurfaces().size(), 3u);
        EXPECT_FALSE(Live(cubic));
    });
    ASSERT_TRUE(Run(s));
}

// Add Knot: the uniform option from the palette with its count, and the counts
// and points of both options on a live document.
TEST_F(SurfaceLocalTools, AddKnotCountsAndPoints) {
    ASurfClass* patch = nullptr;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { patch = Place(Patch(3, 3, 4, 4, 0, 10, 10)); }); });
    Choose(s, SURF_LOCAL_ADD_KNOT);
    s.Wait(500).Click({0, 5, 0}).Wait(500).Do([&] {
        // The count of 6 at start: five knot lines each way.
        const auto live = LiveSurfaces();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(Poles(live[0], true), 9);
        EXPECT_EQ(Poles(live[0], false), 9);
        EXPECT_NEAR(Area(live[0]), 100.0, 1e-6);
        ExpectLooksLike(live[0], patch);
        EXPECT_EQ(UndoNames().back(), app_Text(3387));
    });
    s.Escape().Wait(300).Do([&] {
        struct Case {
            int16_t count;
            int polesU, polesV;
        };
        for (const Case& c : {Case{1, 4, 4}, Case{0, 5, 5}, Case{-3, 5, 5}, Case{4, 7, 7}}) {
            ASurfClass* fresh = nullptr;
            InScene([&] { fresh = Place(Patch(3, 3, 4, 4, 20, 10, 10)); });
            ASSERT_TRUE(surftool_AddKnotsTo(fresh, c.count)) << c.count;
            ASurfClass* made = LiveSurfaces().back();
            EXPECT_NE(made, fresh);
            EXPECT_EQ(Poles(made, true), c.polesU) << c.count;
            EXPECT_EQ(Poles(made, false), c.polesV) << c.count;
        }
        // A count above 100 is refused by the bar and by the step; nothing changes.
        const size_t commands = UndoNames().size();
        EXPECT_EQ(surftool_KnotCountEdited("32768"), 0);
        EXPECT_EQ(gKnotCount, SURFTOOL_KNOT_COUNT_START);
        EXPECT_EQ(surftool_KnotCountEdited("3"), 1);
        EXPECT_EQ(gKnotCount, 3);
        ASurfClass* last = LiveSurfaces().back();
        EXPECT_FALSE(surftool_AddKnotsTo(last, 101));
        EXPECT_EQ(UndoNames().size(), commands);
        // Points: inside both ways, on a v boundary one u line, on a u boundary one v line.
        struct PointCase {
            Pt3D at;
            int polesU, polesV;
        };
        for (const PointCase& c :
             {PointCase{{25, 3, 0}, 5, 5}, PointCase{{23, 0, 0}, 5, 4}, PointCase{{20, 6, 0}, 4, 5}}) {
            ASurfClass* fresh = nullptr;
            InScene([&] { fresh = Place(Patch(3, 3, 4, 4, 20, 10, 10)); });
            ASSERT_TRUE(surftool_InsertKnotAt(fresh, c.at)) << c.at.x << " " << c.at.y;
            ASurfClass* made = LiveSurfaces().back();
            EXPECT_EQ(Poles(made, true), c.polesU) << c.at.x << " " << c.at.y;
            EXPECT_EQ(Poles(made, false), c.polesV) << c.at.x << " " << c.at.y;
            EXPECT_NEAR(Area(made), 100.0, 1e-6);
        }
        // A trimmed surface is left alone.
        ASurfClass* holed = nullptr;
        InScene([&] { holed = Place(HoledPatch()); });
        const size_t before = UndoNames().size();
        EXPECT_FALSE(surftool_AddKnotsTo(holed, 4));
        EXPECT_TRUE(Live(holed));
        EXPECT_EQ(UndoNames().size(), before);
    });
    ASSERT_TRUE(Run(s));
}

// Rebuild of an untrimmed patch from the palette: one new surface, the deviation
// shown, the old one back with Undo; a holed patch is refused with 5028.
TEST_F(SurfaceLocalTools, RebuildReplacesOrRefuses) {
    ASurfClass *patch = nullptr, *holed = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            patch = Place(Patch(3, 3, 5, 5, 0, 10, 10, 0.1));
            holed = Place(HoledPatch(30));
        });
    });
    Choose(s, SURF_LOCAL_REBUILD);
    s.Wait(500).Click({0, 5, 0}).Wait(800).Do([&] {
        EXPECT_FALSE(Live(patch));
        EXPECT_EQ(LiveSurfaces().size(), 2u);
        EXPECT_EQ(UndoNames().back(), app_Text(4011));
        EXPECT_EQ(g_messages.size(), 1u);
        g_messages.clear();
        const size_t commands = UndoNames().size();
        EXPECT_FALSE(surftool_RebuildSurface(holed));
        EXPECT_TRUE(Said(5028));
        EXPECT_TRUE(Live(holed));
        EXPECT_EQ(UndoNames().size(), commands);
    });
    s.Escape().Undo().Wait(300).Do([&] { EXPECT_TRUE(Live(patch)); });
    ASSERT_TRUE(Run(s));
}

// Match of two patches meeting at a 10 degree crease: G1 within 1 degree, the
// changed surface hidden; Undo shows it again and offers no redo.
TEST_F(SurfaceLocalTools, MatchHidesTheChangedSurfaceAndUndoesWithoutRedo) {
    ASurfClass *level = nullptr, *tilted = nullptr;
    const double slope = std::tan(10 * std::numbers::pi / 180);
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            level = Place(Patch(3, 3, 4, 4, 0, 10, 10));
            tilted = Place(Patch(3, 3, 4, 4, 10, 10, 10, slope));
        });
        ASSERT_TRUE(level && tilted);
        EXPECT_GT(CreaseDegrees(level, 10, tilted, 10), 9.0);
        const int edge = EdgeAtX(*tilted, 10);
        ASSERT_NE(edge, 0);
        ASSERT_TRUE(surftool_MatchSurfaces(level, tilted, edge, 0));
        const auto live = LiveSurfaces();
        ASurfClass* matched = nullptr;
        for (ASurfClass* e : live)
            if (e->IsSubType() == SURF_MATCHED)
                matched = e;
        ASSERT_NE(matched, nullptr);
        EXPECT_EQ(tilted->Flags().hiddenState, 1);
        EXPECT_LT(CreaseDegrees(level, 10, matched, 10), 1.0);
        EXPECT_EQ(matched->fields.Param[0], edge);
        EXPECT_EQ(UndoNames().back(), app_Text(2515));
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_EQ(tilted->Flags().hiddenState, 0);
        for (ASurfClass* e : LiveSurfaces())
            EXPECT_NE(e->IsSubType(), SURF_MATCHED);
        UndoList* history = undo_GetCurrent();
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->CountRedo(), 0);
    });
    ASSERT_TRUE(Run(s));
}

// Match from the palette: the tilted patch's shared edge clicked, then the level
// patch; the matched surface replaces the tilted one on screen in one step.
TEST_F(SurfaceLocalTools, MatchFromThePaletteMeetsTheLevelPatch) {
    ASurfClass *level = nullptr, *tilted = nullptr;
    const double slope = std::tan(10 * std::numbers::pi / 180);
    SurfaceMethod = 1.0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            tilted = Place(Patch(3, 3, 4, 4, 10, 10, 10, slope));
            level = Place(Patch(3, 3, 4, 4, 0, 10, 10));
        });
    });
    Choose(s, SURF_LOCAL_MATCH);
    s.Wait(500).Click({10, 5, 0}).Wait(500).Click({0, 5, 0}).Wait(800).Do([&] {
        ASurfClass* matched = nullptr;
        for (ASurfClass* e : LiveSurfaces())
            if (e->IsSubType() == SURF_MATCHED)
                matched = e;
        ASSERT_NE(matched, nullptr);
        EXPECT_EQ(tilted->Flags().hiddenState, 1);
        EXPECT_LT(CreaseDegrees(level, 10, matched, 10), 1.0);
        EXPECT_EQ(UndoNames().back(), app_Text(2515));
    });
    s.Escape().Undo().Wait(300).Do([&] { EXPECT_EQ(tilted->Flags().hiddenState, 0); });
    ASSERT_TRUE(Run(s));
}

// A grid file read through the import entry makes one surface of the document.
TEST_F(SurfaceLocalTools, AGridFileImportsAsOneSurface) {
    TempDir dir;
    std::string text = "3 4\n# heights\n";
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(0.1 * i * j) + "\n";
    WriteFileBytes(dir.file("grid.dat"), text + "\n");
    WriteFileBytes(dir.file("bad.dat"), "3 4\n1,2,3\n");
    DrawingSession s = Session();
    s.Do([&] {
        EXPECT_EQ(FILE_Import(FileSpec(dir.file("bad.dat").c_str()), GRID_FILE_TYPE, 102), 0);
        EXPECT_TRUE(LiveSurfaces().empty());
        EXPECT_EQ(FILE_Import(FileSpec(dir.file("grid.dat").c_str()), GRID_FILE_TYPE, 102), 1);
        ASSERT_EQ(LiveSurfaces().size(), 1u);
        EXPECT_EQ(LiveSurfaces()[0]->IsSubType(), ASURF_FREE);
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
