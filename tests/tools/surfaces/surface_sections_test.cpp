// The sectioning tools of "SurfUtls:" in the running program: Cut, Surf/Surf
// Intersect and Curve/Surf Intersect chosen on the palette with their inputs
// clicked in the fixed top view. Each pass makes one hidden holder per input
// pair, linked from the inputs in order and to every result, in one undo
// command; the holders follow later changes of their inputs (by matching
// geometry for the curve holders); Save As writes them, and a document read
// back rebuilds every result. Passes that find nothing leave the model, the
// selection and the undo history as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_holders.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_cut.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/tools/surfaces/holder_reopen.h"

namespace torvex::test {
namespace {

std::vector<EntData*> Children(EntData* holder, uint8_t link) {
    std::vector<EntData*> out;
    EntData* child = nullptr;
    for (int n = 1; link_FindChild(holder->LinkHead(), link, n, &child); ++n)
        if (Live(child))
            out.push_back(child);
    return out;
}

std::vector<EntData*> Parents(EntData* holder, uint8_t link) {
    std::vector<EntData*> out;
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(holder->LinkHead(), link, n, &parent); ++n)
        out.push_back(parent);
    return out;
}

// The live entities of a type and subtype, in model order.
std::vector<EntData*> LiveOf(int32_t type, int subType) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && entity->IsSubType() == subType)
            out.push_back(entity);
    return out;
}

SurfClass* Plane(const Pt3D& at, const Pt3D& normal) {
    return Add(surftool_NewPlane(at, normal));
}

// A spline through points that alternate about the middle value along the axis:
// it crosses the middle `crossings` times. Its points run along x from x0.
SplineClass* Zigzag(int crossings, double x0, double y, double middle, double amplitude, bool inZ) {
    std::vector<Pt3D> points;
    for (int i = 0; i <= crossings; ++i) {
        const double off = i % 2 == 0 ? -amplitude : amplitude;
        points.emplace_back(x0 + i, inZ ? y : y + off, inZ ? middle + off : 0.0);
    }
    return Add(new SplineClass(points.data(), static_cast<int32_t>(points.size())));
}

// A vertical sheet of quadrilaterals in the plane y = `y`: x over [x0, x0 + n],
// z over [z0, z0 + rows], one unit each.
MeshClass* Sheet(double x0, double y, double z0, int n, int rows) {
    auto* mesh = new MeshClass();
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < rows; ++k)
            mesh->AddTriOrQuad(Pt3D(x0 + i, y, z0 + k), Pt3D(x0 + i + 1, y, z0 + k),
                               Pt3D(x0 + i + 1, y, z0 + k + 1), Pt3D(x0 + i, y, z0 + k + 1));
    return Add(mesh, false);
}

// Every curve has a kernel edge that passes the kernel's check (code 1: no problem).
bool ValidEdges(const std::vector<EntData*>& curves) {
    for (EntData* c : curves)
        if (!GEI_GetCurveEdge(c) || GEI_CheckEdge(c, nullptr) != 1)
            return false;
    return !curves.empty();
}

// Every live entity of the native document at the path, read into a document of
// its own (the curve/surface holder shares its kind number with the solids'
// history holders, which ForEachSavedEntity leaves out).
bool ForEachReadEntity(const std::string& path, const std::function<void(EntData*)>& visit) {
    DocModel* previous = DOC_CurrentDocument();
    DocModel document;
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const bool read = DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) == 1;
    if (read)
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); Live(entity))
                visit(entity);
    DOC_BindDocument(previous);
    return read;
}

class SurfaceSections : public DrawingSessionTest {
  protected:
    static DrawingSession& Choose(DrawingSession& s, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_UTILS)
            .Move({-40, -30, 0})
            .Palette(SURFTOOL_UTILS_ID, item)
            .Move({-40, -30, 0});
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(500).Click(at); }
};

TEST_F(SurfaceSections, TheUtilsPaletteRunsTheSectioningTools) {
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_CUT), surftool_Cut);
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_SURF_INTERSECT), surftool_SurfSurfIntersect);
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_CURVE_INTERSECT), surftool_CurveSurfIntersect);
}

// Cut from the palette: the plane through a block and a zigzag curve; a mesh
// cut in the same way. One holder per pair, linked plane first; the block's
// square section, the curve's 12 crossings (more than the old nine), the mesh
// line with two points per cut facet. Undo takes all of it away.
TEST_F(SurfaceSections, CutMakesOneHolderPerPlaneAndObject) {
    SurfClass* plane = nullptr;
    SolidClass* block = nullptr;
    SplineClass* curve = nullptr;
    MeshClass* mesh = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 4);
            curve = Zigzag(12, 10, -10, 2, 1, true);
            mesh = Sheet(-20, 10, -0.5, 10, 5);
            plane = Plane({0, 0, 2}, {0, 0, 1});
        });
        ASSERT_TRUE(plane && block && curve && mesh);
    });
    Choose(s, SURF_UTILS_CUT);
    Pick(s, {0, 0, 0});
    s.ShiftDown();
    Pick(s, {1, 1, 0});
    s.ShiftUp();
    Pick(s, {15.5, -10, 0});
    s.Wait(800).Do([&] {
        const auto holders = LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION);
        ASSERT_EQ(holders.size(), 1u);
        EntData* holder = holders[0];
        EXPECT_EQ(holder->Flags().hiddenState, 1);
        EXPECT_EQ(static_cast<ASurfClass*>(holder)->fields.ShortParam1, SURF_RESULTS_BY_MATCH);
        EXPECT_EQ(Parents(holder, LINK_ISECT_PLNSURF), (std::vector<EntData*>{plane, block}));
        const auto square = Children(holder, LINK_ISECT_PLNSURF);
        EXPECT_EQ(square.size(), 4u);
        EXPECT_TRUE(ValidEdges(square));
        const auto points = LiveOf(ENT_POINT, SURFCUT_CURVE_HOLDER);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0]->Flags().hiddenState, 1);
        EXPECT_EQ(Parents(points[0], LINK_PLNCURVE_ISECT), (std::vector<EntData*>{curve, plane}));
        const auto crossings = Children(points[0], LINK_PLNCURVE_ISECT);
        EXPECT_EQ(crossings.size(), 12u);
        for (EntData* p : crossings)
            EXPECT_NEAR(p->RefPts(0).z, 2.0, 1e-6);
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(SURFCUT_TEXT_CUT)}));

        // The mesh: its line has two points for each of the ten facets the plane cuts.
        DrawCommand command(SURFCUT_TEXT_CUT);
        EXPECT_EQ(surftool_CutWithPlane(plane, {mesh}, command), 1);
        EXPECT_TRUE(command.Keep());
        const auto meshHolders = LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION);
        ASSERT_EQ(meshHolders.size(), 2u);
        const auto lines = Children(meshHolders[1], LINK_ISECT_PLNSURF);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->Type(), ENT_LINE);
        // Each quadrilateral of the sheet is two triangles: twenty facets are cut.
        EXPECT_EQ(lines[0]->NumDefPts(), 40);
        for (int i = 0; i < lines[0]->NumDefPts(); ++i)
            EXPECT_NEAR(lines[0]->RefPts(i).z, 2.0, 1e-6);
    });
    s.SaveAs();
    s.Undo().Undo().Wait(300).Do([&] {
        EXPECT_TRUE(LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION).empty());
        EXPECT_TRUE(LiveOf(ENT_POINT, SURFCUT_CURVE_HOLDER).empty());
        EXPECT_TRUE(LiveOf(ENT_POINT, 0).empty());
    });
    ASSERT_TRUE(Run(s));

    // Read back: the holders hidden with their parents in link order; rebuilt,
    // each gives its results again.
    int holdersRead = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* e, const SavedIndex&) {
        if (e->Type() != ENT_ASURF || e->IsSubType() != SURF_HOLDER_PLANE_SECTION)
            return;
        ++holdersRead;
        EXPECT_EQ(e->Flags().hiddenState, 1);
        const auto parents = Parents(e, LINK_ISECT_PLNSURF);
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_EQ(parents[0]->Type(), ENT_SURF);
        const bool onMesh = parents[1]->Type() == ENT_MESH;
        EXPECT_EQ(Children(e, LINK_ISECT_PLNSURF).size(), onMesh ? 1u : 4u);
        EXPECT_EQ(e->Update(), 1);
        const auto rebuilt = Children(e, LINK_ISECT_PLNSURF);
        ASSERT_EQ(rebuilt.size(), onMesh ? 1u : 4u);
        if (onMesh)
            EXPECT_EQ(rebuilt[0]->NumDefPts(), 40);
        else
            EXPECT_TRUE(ValidEdges(rebuilt));
    }));
    EXPECT_EQ(holdersRead, 2);
    // Reopened compact and regenerated: the block's four curves and the mesh's line.
    const HolderReopened reopened =
        ReopenCompactAndRebuild(savedPath_, SURF_HOLDER_PLANE_SECTION, LINK_ISECT_PLNSURF);
    EXPECT_EQ(reopened.holders, 2u);
    EXPECT_EQ(reopened.hidden, 2u);
    EXPECT_TRUE(reopened.regenerated);
    std::vector<size_t> counts = reopened.results;
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<size_t>{1, 4}));
    EXPECT_TRUE(reopened.invalid.empty()) << reopened.invalid.front();
}

// The holder follows its inputs: rebuilt unchanged, each curve is replaced by
// the curve of the same geometry and keeps its colour; the plane moved, the
// section moves with it; a plane that no longer meets the block removes them.
TEST_F(SurfaceSections, ASectionHolderFollowsItsPlane) {
    DrawingSession s = Session();
    s.Do([&] {
        SurfClass* plane = nullptr;
        SolidClass* block = nullptr;
        SplineClass* curve = nullptr;
        InScene([&] {
            block = Block({0, 0, 0}, 4, 4, 4);
            curve = Zigzag(12, 10, -10, 2, 1, true);
            plane = Plane({0, 0, 2}, {0, 0, 1});
        });
        DrawCommand command(SURFCUT_TEXT_CUT);
        ASSERT_EQ(surftool_CutWithPlane(plane, {block, curve}, command), 2);
        command.Keep();
        EntData* crossings = LiveOf(ENT_POINT, SURFCUT_CURVE_HOLDER).at(0);
        EntData* holder = LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION).at(0);
        auto before = Children(holder, LINK_ISECT_PLNSURF);
        ASSERT_EQ(before.size(), 4u);
        before[0]->SetColor(Color8(10, 200, 30));

        ASSERT_EQ(holder->Update(), 1);
        auto again = Children(holder, LINK_ISECT_PLNSURF);
        ASSERT_EQ(again.size(), 4u);
        int coloured = 0;
        for (EntData* c : again) {
            EXPECT_EQ(std::find(before.begin(), before.end(), c), before.end());
            Color8 colour;
            c->GetColor(&colour);
            coloured += colour.Equal(Color8(10, 200, 30)) ? 1 : 0;
        }
        EXPECT_EQ(coloured, 1);
        for (EntData* c : before)
            EXPECT_FALSE(Live(c));

        plane->SetPts(0, 0, 0, 2.5);
        link_Propagate(0, plane);
        link_RegenerateDirty(0);
        auto moved = Children(holder, LINK_ISECT_PLNSURF);
        ASSERT_EQ(moved.size(), 4u);
        EXPECT_TRUE(ValidEdges(moved));
        for (EntData* c : moved) {
            Pt3D p;
            static_cast<CurveClass*>(c)->Evaluate(1, 0.5, &p, nullptr);
            EXPECT_NEAR(p.z, 2.5, 1e-6);
        }
        // The curve's crossings follow too, all twelve of them.
        const auto points = Children(crossings, LINK_PLNCURVE_ISECT);
        ASSERT_EQ(points.size(), 12u);
        for (EntData* p : points)
            EXPECT_NEAR(p->RefPts(0).z, 2.5, 1e-6);

        // Results in order: each new curve takes the place of the old one at its
        // position, the old one kept deleted for undo.
        static_cast<ASurfClass*>(holder)->fields.ShortParam1 = SURF_RESULTS_IN_ORDER;
        plane->SetPts(0, 0, 0, 1.5);
        ASSERT_EQ(holder->Update(), 1);
        const auto inOrder = Children(holder, LINK_ISECT_PLNSURF);
        ASSERT_EQ(inOrder.size(), 4u);
        for (size_t i = 0; i < inOrder.size(); ++i) {
            EXPECT_NE(inOrder[i], moved[i]);
            EXPECT_EQ(moved[i]->Flags().DeleteState(), ENT_DELETED);
        }

        plane->SetPts(0, 0, 0, 9);
        ASSERT_EQ(holder->Update(), 1);
        EXPECT_TRUE(Children(holder, LINK_ISECT_PLNSURF).empty());
    });
    ASSERT_TRUE(Run(s));
}

// The old curves are matched to the new ones through a hash of their middles:
// a shuffled copy finds every partner, curves elsewhere none.
TEST_F(SurfaceSections, CurvesAreMatchedByTheirGeometry) {
    std::vector<std::unique_ptr<EntData>> owned;
    std::vector<EntData*> old, fresh;
    for (int i = 0; i < 50; ++i) {
        const Pt3D a(i, 0, 0), b(i, 1, 0);
        owned.emplace_back(new LineClass(&a, &b));
        old.push_back(owned.back().get());
        // Reversed, and in the opposite order.
        const Pt3D c(49 - i, 1, 0), d(49 - i, 0, 0);
        owned.emplace_back(new LineClass(&c, &d));
        fresh.push_back(owned.back().get());
    }
    const Pt3D far0(100, 0, 0), far1(100, 1, 0);
    owned.emplace_back(new LineClass(&far0, &far1));
    old.push_back(owned.back().get());
    const std::vector<int> match = SURF_MatchCurves(old, fresh);
    ASSERT_EQ(match.size(), old.size());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(match[static_cast<size_t>(i)], 49 - i);
    EXPECT_EQ(match.back(), -1);
}

// Control held when the objects are picked puts the sections on a layer named
// for the plane: z = 2 inches in a millimetre document gives "Z=50.8" and the
// plural unit name, under a parent layer made for the pass; Undo removes both.
TEST_F(SurfaceSections, ControlPutsTheSectionsOnThePlanesLayer) {
    const TXT_DisplayPrefsProvider previous = TXT_GetDisplayPrefsProvider();
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs p;
        p.UnitType = DRAWTOOL_UNIT_MM;
        p.DisplayDecimalDigits = 1;
        return p;
    });
    SurfClass* plane = nullptr;
    int16_t current = -1;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Block({0, 0, 0}, 4, 4, 4);
            plane = Plane({0, 0, 2}, {0, 0, 1});
        });
        current = CurrentLayerTable->GetCurrentIndex();
    });
    Choose(s, SURF_UTILS_CUT);
    Pick(s, {0, 0, 0});
    s.ControlDown();
    Pick(s, {1, 1, 0});
    s.Wait(500).ControlUp().Wait(500).Do([&] {
        const std::string name = app_Text(SURFCUT_TEXT_LAYER_Z) + "50.8" + UNIT_GetName(DRAWTOOL_UNIT_MM, 1);
        EXPECT_EQ(surftool_PlaneLayerName(plane), name);
        const int16_t layer = CurrentLayerTable->FindByName(name.c_str(), 1, -1);
        ASSERT_GE(layer, 0);
        const auto holders = LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION);
        ASSERT_EQ(holders.size(), 1u);
        for (EntData* c : Children(holders[0], LINK_ISECT_PLNSURF))
            EXPECT_EQ(c->GetLayer(), layer);
        EXPECT_EQ(plane->GetLayer(), CurrentLayerTable->GetParent(layer));
        EXPECT_EQ(CurrentLayerTable->GetCurrentIndex(), current);
    });
    s.Undo().Wait(300).Do([&] {
        const std::string name = app_Text(SURFCUT_TEXT_LAYER_Z) + "50.8" + UNIT_GetName(DRAWTOOL_UNIT_MM, 1);
        EXPECT_LT(CurrentLayerTable->FindByName(name.c_str(), 1, -1), 0);
        EXPECT_NE(plane->GetLayer(), -1);
        EXPECT_TRUE(LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION).empty());
    });
    ASSERT_TRUE(Run(s));
    TXT_SetDisplayPrefsProvider(previous);
}

// Another tool chosen while Cut waits for its objects ends Cut at once: the
// intersection runs next and nothing of the half-made cut stays selected.
TEST_F(SurfaceSections, ChoosingAnotherToolEndsTheCut) {
    SolidClass *a = nullptr, *b = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Add(new CylinderClass(Pt3D(-10, 0, 0), Pt3D(10, 0, 0), 2, 2));
            b = Add(new CylinderClass(Pt3D(0, -10, 0), Pt3D(0, 10, 0), 1.5, 1.5));
            Plane({0, 20, 0}, {0, 1, 0});
        });
    });
    Choose(s, SURF_UTILS_CUT);
    Pick(s, {0, 20, 0});
    Choose(s, SURF_UTILS_SURF_INTERSECT);
    Pick(s, {7, 0, 0});
    Pick(s, {0, 7, 0});
    s.Wait(800).Do([&] {
        EXPECT_TRUE(LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION).empty());
        const auto holders = LiveOf(ENT_ASURF, SURF_HOLDER_SURFSURF);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_EQ(Parents(holders[0], LINK_ISECT_SURFSURF), (std::vector<EntData*>{a, b}));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(SURFCUT_TEXT_INTERSECT)}));
    });
    ASSERT_TRUE(Run(s));
}

// A plane parallel to the block's faces above it cuts nothing: no holder, no
// undo command, nothing left selected.
TEST_F(SurfaceSections, APlaneThatMissesEverythingMakesNothing) {
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Block({0, 0, 0}, 4, 4, 4);
            Plane({0, 0, 10}, {0, 0, 1});
        });
    });
    Choose(s, SURF_UTILS_CUT);
    Pick(s, {0, 0, 0});
    Pick(s, {1, 1, 0});
    s.Wait(500).Do([&] {
        EXPECT_TRUE(LiveOf(ENT_ASURF, SURF_HOLDER_PLANE_SECTION).empty());
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo}));
        EXPECT_TRUE(gSelect->SelList().empty());
    });
    ASSERT_TRUE(Run(s));
}

// Surf/Surf Intersect from the palette: two crossing cylinders give their two
// intersection loops under one holder; disjoint ones, or one picked twice,
// nothing at all.
TEST_F(SurfaceSections, CrossingCylindersGiveTheirIntersectionCurves) {
    SolidClass *a = nullptr, *b = nullptr, *far = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            a = Add(new CylinderClass(Pt3D(-10, 0, 0), Pt3D(10, 0, 0), 2, 2));
            b = Add(new CylinderClass(Pt3D(0, -10, 0), Pt3D(0, 10, 0), 1.5, 1.5));
            far = Add(new CylinderClass(Pt3D(-10, 0, 20), Pt3D(10, 0, 20), 1, 1));
        });
    });
    Choose(s, SURF_UTILS_SURF_INTERSECT);
    Pick(s, {7, 0, 0});
    Pick(s, {0, 7, 0});
    s.Wait(800).Do([&] {
        const auto holders = LiveOf(ENT_ASURF, SURF_HOLDER_SURFSURF);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_EQ(holders[0]->Flags().hiddenState, 1);
        EXPECT_EQ(Parents(holders[0], LINK_ISECT_SURFSURF), (std::vector<EntData*>{a, b}));
        const auto loops = Children(holders[0], LINK_ISECT_SURFSURF);
        EXPECT_EQ(loops.size(), 2u);
        EXPECT_TRUE(ValidEdges(loops));
        EXPECT_EQ(UndoNames(), (std::vector<std::string>{kSceneUndo, app_Text(SURFCUT_TEXT_INTERSECT)}));
        EXPECT_EQ(surftool_IntersectSurfaces(a, far), nullptr);
        EXPECT_EQ(surftool_IntersectSurfaces(a, a), nullptr);
        EXPECT_EQ(UndoNames().size(), 2u);
        EXPECT_EQ(LiveOf(ENT_ASURF, SURF_HOLDER_SURFSURF).size(), 1u);
    });
    s.SaveAs();
    s.Undo().Wait(300).Do([&] { EXPECT_TRUE(LiveOf(ENT_ASURF, SURF_HOLDER_SURFSURF).empty()); });
    ASSERT_TRUE(Run(s));
    int read = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* e, const SavedIndex&) {
        if (e->Type() != ENT_ASURF || e->IsSubType() != SURF_HOLDER_SURFSURF)
            return;
        ++read;
        EXPECT_EQ(Parents(e, LINK_ISECT_SURFSURF).size(), 2u);
        EXPECT_EQ(e->Update(), 1);
        EXPECT_EQ(Children(e, LINK_ISECT_SURFSURF).size(), 2u);
        EXPECT_TRUE(ValidEdges(Children(e, LINK_ISECT_SURFSURF)));
    }));
    EXPECT_EQ(read, 1);
    const HolderReopened reopened =
        ReopenCompactAndRebuild(savedPath_, SURF_HOLDER_SURFSURF, LINK_ISECT_SURFSURF);
    EXPECT_EQ(reopened.holders, 1u);
    EXPECT_EQ(reopened.hidden, 1u);
    EXPECT_TRUE(reopened.regenerated);
    EXPECT_EQ(reopened.results, (std::vector<size_t>{2}));
    EXPECT_TRUE(reopened.invalid.empty()) << reopened.invalid.front();
}

// Curve/Surf Intersect from the palette: a curve crossing a block's top face 150
// times gives 150 points (more than the old hundred) under one holder, the curve
// linked first; a curve that meets nothing makes no holder.
TEST_F(SurfaceSections, ACurveCrossingAFace150TimesGives150Points) {
    SplineClass* curve = nullptr;
    SolidClass* block = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            block = Block({0, 0, -1}, 200, 10, 2);
            curve = Zigzag(150, -75, 0, 1, 0.5, true);
        });
    });
    Choose(s, SURF_UTILS_CURVE_INTERSECT);
    Pick(s, {10.5, 0, 0});
    Pick(s, {50, 3, 0});
    s.Wait(1500).Do([&] {
        const auto holders = LiveOf(ENT_ASURF, SURF_HOLDER_CURVESURF);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_EQ(holders[0]->Flags().hiddenState, 1);
        EXPECT_EQ(Parents(holders[0], LINK_ISECT_CRVSURF), (std::vector<EntData*>{curve, block}));
        const auto points = Children(holders[0], LINK_ISECT_CRVSURF);
        EXPECT_EQ(points.size(), 150u);
        for (EntData* p : points)
            EXPECT_NEAR(p->RefPts(0).z, 1.0, 1e-6);
        EXPECT_EQ(UndoNames(),
                  (std::vector<std::string>{kSceneUndo, app_Text(SURFCUT_TEXT_CURVE_INTERSECT)}));

        SplineClass* away = nullptr;
        InScene([&] { away = Zigzag(4, 0, 50, 10, 1, true); });
        DrawCommand command(SURFCUT_TEXT_CURVE_INTERSECT);
        EXPECT_EQ(surftool_IntersectCurve(away, {block}, command), 0);
        command.Abort();
        EXPECT_EQ(LiveOf(ENT_ASURF, SURF_HOLDER_CURVESURF).size(), 1u);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    int read = 0;
    ASSERT_TRUE(ForEachReadEntity(savedPath_, [&](EntData* e) {
        if (e->Type() != ENT_ASURF || e->IsSubType() != SURF_HOLDER_CURVESURF)
            return;
        ++read;
        EXPECT_EQ(e->Update(), 1);
        EXPECT_EQ(Children(e, LINK_ISECT_CRVSURF).size(), 150u);
    }));
    EXPECT_EQ(read, 1);
    const HolderReopened reopened =
        ReopenCompactAndRebuild(savedPath_, SURF_HOLDER_CURVESURF, LINK_ISECT_CRVSURF);
    EXPECT_EQ(reopened.holders, 1u);
    EXPECT_EQ(reopened.hidden, 1u);
    EXPECT_TRUE(reopened.regenerated);
    EXPECT_EQ(reopened.results, (std::vector<size_t>{150}));
    EXPECT_TRUE(reopened.invalid.empty()) << reopened.invalid.front();
    ASSERT_EQ(reopened.heights.size(), 150u);
    for (double z : reopened.heights)
        EXPECT_NEAR(z, 1.0, 1e-6);
}

}  // namespace
}  // namespace torvex::test
