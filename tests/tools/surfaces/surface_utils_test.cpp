// The Trim and Project tools of the "SurfUtls:" palette in the running
// program: a square sheet split by a line into two pieces under a hidden trim
// holder, re-split when the line moves (a piece hidden when its face goes and
// shown again when it comes back), one Undo taking the trim away; a circle
// projected onto a cylinder lying on it and following its source, the
// closest-point image of a zero direction, a face method without a face making
// nothing, and an imprint into a block replacing it until Undo. Each journal
// ends in Save As; the document is read back and its holders rebuilt there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/palettes/popup.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"
#include "tests/tools/surfaces/holder_reopen.h"

namespace torvex::test {
namespace {

// A flat square sheet from (x0, 0) to (x0 + side, side) at z 0.
ASurfClass* Square(double x0, double side) {
    double knots[4] = {0, 0, 1, 1};
    Pt3D points[4] = {{x0, 0, 0}, {x0, side, 0}, {x0 + side, 0, 0}, {x0 + side, side, 0}};
    double w[4] = {1, 1, 1, 1};
    auto* s = new ASurfClass();
    s->SetSubType(ASURF_FREE);
    if (!GEI_MakeSplineFaceFromArrays(1, 0, 2, 4, knots, 1, 0, 2, 4, knots, points, w, s, 0)) {
        delete s;
        return nullptr;
    }
    return s;
}

double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}

// The x extent's right end of a surface's body.
double RightEnd(const ASurfClass* surface) {
    return surface->body.IsBody() ? tvk::boundingBox(*surface->body.body).max.x : -1e30;
}

std::vector<ASurfClass*> Children(EntData* holder, uint8_t type) {
    std::vector<ASurfClass*> out;
    EntData* e = nullptr;
    for (int n = 1; link_FindChild(holder->LinkHead(), type, n, &e) && e != nullptr; ++n)
        out.push_back(dynamic_cast<ASurfClass*>(e));
    return out;
}

std::vector<EntData*> ChildCurves(EntData* holder) {
    std::vector<EntData*> out;
    EntData* e = nullptr;
    for (int n = 1; link_FindChild(holder->LinkHead(), LINK_ISECT_CRVSURFPROJ, n, &e) && e != nullptr; ++n)
        out.push_back(e);
    return out;
}

std::vector<ASurfClass*> LiveOfKind(uint8_t kind) {
    std::vector<ASurfClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == ENT_ASURF && entity->IsSubType() == kind)
            out.push_back(static_cast<ASurfClass*>(entity));
    return out;
}

// The areas of the shown pieces of the holder, smallest first.
std::vector<double> ShownAreas(EntData* holder) {
    std::vector<double> out;
    for (ASurfClass* p : Children(holder, LINK_TRIM_SURF))
        if (Shown(p))
            out.push_back(std::round(Area(p) * 1000.0) / 1000.0);
    std::sort(out.begin(), out.end());
    return out;
}

// Moves the line to x in one undo command and regenerates what follows it.
void MoveLineTo(LineClass* line, double x) {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->InitList("Move", 1), 1);
    line->Undo(UNDO_PTS, 0);
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    line->SetPts(0, x, a.y, a.z);
    line->SetPts(1, x, b.y, b.z);
    line->Update();
    link_Propagate(0, line);
    history->CloseList();
    link_RegenerateDirty(0);
}

void UndoLast() {
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    history->PerformUndo(0);
    link_RegenerateDirty(0);
}

// The largest distance of 50 samples of the curve from the cylinder of radius
// r about the x axis.
double OffCylinder(EntData* e, double r) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr)
        return 1e9;
    double worst = 0.0;
    for (int i = 0; i <= 50; ++i) {
        Pt3D p;
        if (curve->Evaluate(1, i / 50.0, &p, nullptr) == 0)
            return 1e9;
        worst = std::max(worst, std::fabs(std::hypot(p.y, p.z) - r));
    }
    return worst;
}

class SurfaceUtilsTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        LastProjectImprintSelect = 1;
        gImprintOpt = 0;
    }
    void TearDown() override {
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    static DrawingSession& Choose(DrawingSession& s, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_UTILS)
            .Move({-40, -30, 0})
            .Palette(SURFTOOL_UTILS_ID, item)
            .Move({-40, -30, 0});
    }
};

TEST_F(SurfaceUtilsTools, ThePaletteRunsTrimAndProject) {
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_TRIM), surftool_Trim);
    EXPECT_EQ(surftool_Tool(SURFGROUP_UTILS, SURF_UTILS_PROJECT), surftool_Project);
}

int g_loopRuns = 0;

// A tool that first ends its pass with a bar field's restart (2), then leaves
// (1); a third run would be a loop that does not end, and quits instead.
void RestartThenLeave() {
    ++g_loopRuns;
    gLeaveTool = g_loopRuns == 1 ? 2 : 1;
    if (g_loopRuns > 2)
        gQuit = 1;
}

// The Utils loop runs its tool again after a restart request and ends once the
// user leaves the tool.
TEST_F(SurfaceUtilsTools, TheUtilsLoopRunsOnAfterARestartAndEndsWhenLeft) {
    DrawingSession s = Session();
    s.Do([&] {
        PopUpClass* utils = surftool_Palette(SURFTOOL_UTILS_ID);
        ASSERT_NE(utils, nullptr);
        const int16_t item = utils->GetSelection();
        const SurfTool kept = surftool_Tool(SURFGROUP_UTILS, item);
        surftool_SetTool(SURFGROUP_UTILS, item, RestartThenLeave);
        g_loopRuns = 0;
        const uint8_t quit = gQuit;
        gLeaveTool = 0;
        surftool_UtilsLoop();
        EXPECT_EQ(g_loopRuns, 2);
        EXPECT_EQ(gLeaveTool, 1);
        gQuit = quit;
        gLeaveTool = 0;
        surftool_SetTool(SURFGROUP_UTILS, item, kept);
    });
    ASSERT_TRUE(Run(s));
}

// Trim from the palette: the sheet clicked left of the line, then the line.
// The left piece under a hidden holder, the right one taken away; the line
// moved re-splits and the piece follows it (moved off the sheet, the piece is
// the whole sheet), and undoing the moves takes it back; Undo of the trim
// brings the sheet back.
TEST_F(SurfaceUtilsTools, TrimKeepsTheClickedSideAndFollowsTheLine) {
    ASurfClass* sheet = nullptr;
    LineClass* line = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            sheet = Add(Square(0, 10));
            const Pt3D a(5, -2, 0), b(5, 12, 0);
            line = Add(new LineClass(&a, &b));
        });
        ASSERT_TRUE(sheet && line);
    });
    Choose(s, SURF_UTILS_TRIM);
    s.Wait(500).Click({2, 5, 0}).Wait(300).Click({5, 11, 0}).Wait(800).Do([&] {
        const auto holders = LiveOfKind(SURF_HOLDER_TRIM);
        ASSERT_EQ(holders.size(), 1u);
        ASurfClass* holder = holders[0];
        EXPECT_EQ(holder->Flags().hiddenState, 1);
        EXPECT_FALSE(holder->body);
        EXPECT_EQ(sheet->Flags().hiddenState, 1);
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{50.0}));
        const auto pieces = Children(holder, LINK_TRIM_SURF);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_LT(RightEnd(pieces[0]), 5.0 + 1e-4) << "the piece left of the line is kept";
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->IsSubType(), ASURF_FREE);
            EXPECT_EQ(pieces[i]->fields.IntParam2, static_cast<int32_t>(i));
            EXPECT_EQ(GEI_IsBodyValid(pieces[i]), 1);
        }
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_TRIM_UNDO));
        // Made from the inputs as they are: nothing is out of date.
        int32_t marked = 0;
        EXPECT_FALSE(entlist_CountNeedsRegen(&marked)) << marked << " marked";

        MoveLineTo(line, 3.0);
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{30.0}));
        EXPECT_EQ(Children(holder, LINK_TRIM_SURF), pieces) << "the same piece takes the new face";
        MoveLineTo(line, 20.0);
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{100.0}));
        UndoLast();
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{30.0}));
        UndoLast();
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{50.0}));
    });
    s.SaveAs().Wait(300).Undo().Wait(300).Do([&] {
        EXPECT_TRUE(LiveOfKind(SURF_HOLDER_TRIM).empty());
        EXPECT_EQ(sheet->Flags().hiddenState, 0);
        EXPECT_EQ(LiveOfKind(ASURF_FREE).size(), 1u);
    });
    ASSERT_TRUE(Run(s));
    // Read back: the hidden holder after the sheet and the line, linked from
    // both in that order and to its piece; rebuilt there, the piece valid.
    int holders = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* entity, const SavedIndex& index) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != SURF_HOLDER_TRIM)
            return;
        ++holders;
        auto* holder = static_cast<ASurfClass*>(entity);
        EXPECT_EQ(holder->Flags().hiddenState, 1);
        std::vector<EntData*> parents;
        EntData* p = nullptr;
        for (int n = 1; link_FindParent(holder->LinkHead(), LINK_TRIM_SURF, n, &p) && p != nullptr; ++n)
            parents.push_back(p);
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_EQ(parents[0]->Type(), ENT_ASURF);
        EXPECT_LT(SavedRowOf(index, parents[0]), SavedRowOf(index, holder));
        EXPECT_EQ(parents[1]->Category(), 1);
        EXPECT_EQ(holder->Update(), 1);
        const auto pieces = Children(holder, LINK_TRIM_SURF);
        ASSERT_EQ(pieces.size(), 1u);
        for (ASurfClass* piece : pieces) {
            EXPECT_EQ(GEI_IsBodyValid(piece), 1);
            EXPECT_NEAR(Area(piece), 50.0, 1e-6);
        }
    }));
    EXPECT_EQ(holders, 1);
    // Reopened compact and regenerated: the hidden holder gives its piece again.
    const HolderReopened reopened = ReopenCompactAndRebuild(savedPath_, SURF_HOLDER_TRIM, LINK_TRIM_SURF);
    EXPECT_EQ(reopened.holders, 1u);
    EXPECT_EQ(reopened.hidden, 1u);
    EXPECT_TRUE(reopened.regenerated);
    EXPECT_EQ(reopened.results, (std::vector<size_t>{1}));
    EXPECT_TRUE(reopened.invalid.empty()) << reopened.invalid.front();
    ASSERT_EQ(reopened.areas.size(), 1u);
    for (double area : reopened.areas)
        EXPECT_NEAR(area, 50.0, 1e-6);
}

// A second line off the sheet moved onto it adds a face: a new piece under the
// holder; undoing the move hides it again.
TEST_F(SurfaceUtilsTools, AToolMovedOntoTheSheetAddsAPiece) {
    ASurfClass* sheet = nullptr;
    LineClass *first = nullptr, *second = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            sheet = Add(Square(0, 10));
            const Pt3D a(5, 0, 0), b(5, 10, 0), c(20, 0, 0), d(20, 10, 0);
            first = Add(new LineClass(&a, &b));
            second = Add(new LineClass(&c, &d));
        });
        const auto pieces = surftool_TrimSurface(sheet, {first, second});
        ASSERT_EQ(pieces.size(), 2u);
        ASurfClass* holder = LiveOfKind(SURF_HOLDER_TRIM).front();
        MoveLineTo(second, 8.0);
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{20.0, 30.0, 50.0}));
        ASSERT_EQ(Children(holder, LINK_TRIM_SURF).size(), 3u);
        EXPECT_EQ(Children(holder, LINK_TRIM_SURF)[2]->fields.IntParam2, 2);
        UndoLast();
        EXPECT_EQ(ShownAreas(holder), (std::vector<double>{50.0, 50.0}));
    });
    ASSERT_TRUE(Run(s));
}

// A trim given the point where the user picked the sheet keeps the piece on
// that side and makes no other; the holder keeps the side when the line moves.
TEST_F(SurfaceUtilsTools, ATrimKeepsThePickedSide) {
    struct Case {
        Pt3D picked;
        double area, areaAfterMove;
    } cases[] = {
        {Pt3D(8, 5, 0), 70.0, 40.0},
        {Pt3D(0, 2, 0), 30.0, 60.0},
    };
    for (const Case& c : cases) {
        ASurfClass* sheet = nullptr;
        LineClass* line = nullptr;
        DrawingSession s = Session();
        s.Do([&] {
            InScene([&] {
                sheet = Add(Square(0, 10));
                const Pt3D a(3, 0, 0), b(3, 10, 0);
                line = Add(new LineClass(&a, &b));
            });
            const auto pieces = surftool_TrimSurface(sheet, {line}, &c.picked);
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(sheet->Flags().hiddenState, 1);
            ASurfClass* holder = LiveOfKind(SURF_HOLDER_TRIM).back();
            EXPECT_EQ(ShownAreas(holder), (std::vector<double>{c.area}));
            MoveLineTo(line, 6.0);
            EXPECT_EQ(ShownAreas(holder), (std::vector<double>{c.areaAfterMove}));
            EXPECT_EQ(Children(holder, LINK_TRIM_SURF).size(), 1u);
        });
        ASSERT_TRUE(Run(s));
    }
}

// Pieces made from bodies stay out of the model list until their tool adds
// them; each keeps its index and the source's look, the locked state too.
TEST_F(SurfaceUtilsTools, PiecesFromBodiesTakeTheSourcesLook) {
    std::unique_ptr<ASurfClass> source(Square(0, 10)), other(Square(20, 5));
    ASSERT_TRUE(source && other);
    const int32_t inModel = ModelList != nullptr ? ModelList->Count() : 0;
    source->Flags().layer = 3;
    source->SetColor(Color8(200, 40, 10));
    source->fields.Silhouette = 102;
    source->fields.IsoU = 4;
    const std::vector<tvk::BodyPtr> bodies = {source->body.body, other->body.body};
    struct Case {
        const ASurfClass* from;
        int16_t layer;
        uint8_t silhouette;
    };
    for (const Case& c :
         {Case{source.get(), 3, 102}, Case{nullptr, other->Flags().layer, other->fields.Silhouette}}) {
        std::vector<ASurfClass*> made;
        ASSERT_EQ(SURF_SurfacesFromBodies(c.from, bodies, &made), 1);
        ASSERT_EQ(made.size(), 2u);
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->IsSubType(), ASURF_FREE);
            EXPECT_EQ(made[i]->fields.IntParam2, static_cast<int32_t>(i));
            EXPECT_EQ(made[i]->Flags().layer, c.layer);
            EXPECT_EQ(made[i]->fields.Silhouette, c.silhouette);
            delete made[i];
        }
        EXPECT_EQ(ModelList != nullptr ? ModelList->Count() : 0, inModel);
    }
    std::vector<ASurfClass*> none;
    EXPECT_EQ(SURF_SurfacesFromBodies(source.get(), {source->body.body, nullptr}, &none), 0);
    EXPECT_TRUE(none.empty());
}

// Refusals: only the sheet itself as a tool, and no tools, make nothing and
// leave the undo history as it was.
TEST_F(SurfaceUtilsTools, ATrimWithoutToolsMakesNothing) {
    ASurfClass* sheet = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { sheet = Add(Square(0, 10)); });
        const size_t commands = UndoNames().size();
        EXPECT_TRUE(surftool_TrimSurface(sheet, {}).empty());
        EXPECT_TRUE(surftool_TrimSurface(nullptr, {sheet}).empty());
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_EQ(sheet->Flags().hiddenState, 0);
        EXPECT_TRUE(LiveOfKind(SURF_HOLDER_TRIM).empty());
    });
    ASSERT_TRUE(Run(s));
}

// Project from the palette: the circle, the cylinder, two points straight
// down. The projected curve lies on the cylinder and follows the circle.
TEST_F(SurfaceUtilsTools, ACircleProjectedDownLiesOnTheCylinder) {
    SolidClass* cylinder = nullptr;
    CircleClass* circle = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            cylinder = Add(new CylinderClass(Pt3D(-20, 0, 0), Pt3D(20, 0, 0), 3.0, 3.0));
            circle = Add(new CircleClass(Pt3D(10, 0, 10), 1.0, Pt3D(0, 0, 1)));
        });
        ASSERT_TRUE(cylinder && circle);
    });
    Choose(s, SURF_UTILS_PROJECT);
    // The circle, the cylinder at its side, then one point twice: no direction,
    // so the closest-point image.
    s.Wait(500)
        .Click({11, 0, 10})
        .Wait(300)
        .Click({-15, 2.9, 0})
        .Wait(300)
        .Click({0, 0, 0})
        .Wait(700)
        .Click({0, 0, 0});
    s.Wait(800).Escape().Wait(300).Do([&] {
        const auto picked = LiveOfKind(SURF_HOLDER_PROJECTION);
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_PROJECT_UNDO));
        for (EntData* r : ChildCurves(picked[0]))
            EXPECT_LT(OffCylinder(r, 3.0), 1e-3);
        EXPECT_FALSE(ChildCurves(picked[0]).empty());
        const size_t before = UndoNames().size();
        ASSERT_GT(surftool_ProjectCurves(cylinder, 1, {circle}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)), 0);
        EXPECT_EQ(UndoNames().size(), before + 1);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_PROJECT_UNDO));
        int32_t marked = 0;
        EXPECT_FALSE(entlist_CountNeedsRegen(&marked)) << marked << " marked after the projection";
        const auto holders = LiveOfKind(SURF_HOLDER_PROJECTION);
        ASSERT_FALSE(holders.empty());
        ASurfClass* holder = holders.back();
        EXPECT_EQ(holder->Flags().hiddenState, 1);
        const auto results = ChildCurves(holder);
        ASSERT_FALSE(results.empty());
        for (EntData* r : results)
            EXPECT_LT(OffCylinder(r, 3.0), 1e-6);
        // The circle moves along x: the projection follows it.
        UndoList* history = undo_GetCurrent();
        ASSERT_EQ(history->InitList("Move", 1), 1);
        circle->Undo(UNDO_PTS, 0);
        for (int32_t i = 0; i < circle->NumDefPts(); ++i) {
            Pt3D c;
            circle->GetPts(&c, i);
            circle->SetPts(i, c.x - 5, c.y, c.z);
        }
        circle->Update();
        link_Propagate(0, circle);
        history->CloseList();
        link_RegenerateDirty(0);
        const auto moved = ChildCurves(holder);
        ASSERT_FALSE(moved.empty());
        Pt3D p;
        ASSERT_NE(dynamic_cast<CurveClass*>(moved[0])->Evaluate(1, 0.3, &p, nullptr), 0);
        EXPECT_LT(std::fabs(p.x - 5.0), 1.0 + 1e-6);
        for (EntData* r : moved)
            EXPECT_LT(OffCylinder(r, 3.0), 1e-6);

        // A zero direction: the closest-point image, on the cylinder.
        const auto image = surftool_ProjectCurves(cylinder, 1, {circle}, 0, Pt3D(1, 1, 1), Pt3D(1, 1, 1));
        EXPECT_GT(image, 0);
        EXPECT_LT(OffCylinder(ChildCurves(LiveOfKind(SURF_HOLDER_PROJECTION).back()).front(), 3.0), 1e-3);
        // The face method without a face: nothing, nothing recorded.
        const size_t commands = UndoNames().size();
        const size_t holderCount = LiveOfKind(SURF_HOLDER_PROJECTION).size();
        EXPECT_EQ(surftool_ProjectCurves(cylinder, 3, {circle}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, 0)), 0);
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_EQ(LiveOfKind(SURF_HOLDER_PROJECTION).size(), holderCount);
    });
    s.SaveAs().Wait(300);
    ASSERT_TRUE(Run(s));
    int holders = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* entity, const SavedIndex&) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != SURF_HOLDER_PROJECTION)
            return;
        ++holders;
        auto* holder = static_cast<ASurfClass*>(entity);
        EXPECT_EQ(holder->Flags().hiddenState, 1);
        EXPECT_EQ(holder->NumDefPts(), 2);
        EXPECT_EQ(holder->fields.Param[0], 1.0);
        EXPECT_EQ(holder->fields.IntParam2, 0);
        EXPECT_EQ(holder->Update(), 1);
        EXPECT_FALSE(ChildCurves(holder).empty());
    }));
    EXPECT_GE(holders, 2);
    // Reopened compact and regenerated: every holder hidden, each with valid curves.
    const HolderReopened reopened =
        ReopenCompactAndRebuild(savedPath_, SURF_HOLDER_PROJECTION, LINK_ISECT_CRVSURFPROJ);
    EXPECT_EQ(reopened.holders, static_cast<size_t>(holders));
    EXPECT_EQ(reopened.hidden, reopened.holders);
    EXPECT_TRUE(reopened.regenerated);
    for (size_t n : reopened.results)
        EXPECT_GT(n, 0u);
    EXPECT_TRUE(reopened.invalid.empty()) << reopened.invalid.front();
}

// Imprint: the block's feature takes its place; one Undo shows the block again.
TEST_F(SurfaceUtilsTools, AnImprintIntoABlockReplacesItUntilUndo) {
    SolidClass* block = nullptr;
    CircleClass* circle = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            block = Block(Pt3D(0, 0, 0), 10, 10, 5);
            circle = Add(new CircleClass(Pt3D(0, 0, 10), 1.0, Pt3D(0, 0, 1)));
        });
        ASSERT_TRUE(block && circle);
        ASSERT_TRUE(surftool_ImprintCurves(block, 1, {circle}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)));
        const auto features = LiveSolids(46);
        ASSERT_EQ(features.size(), 1u);
        EXPECT_EQ(block->Flags().hiddenState, 1);
        EXPECT_EQ(GEI_IsBodyValid(features[0]), 1);
        EXPECT_GT(GEI_GetBody(features[0]).body->faceCount(), GEI_GetBody(block).body->faceCount());
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_PROJECT_UNDO));
    });
    s.SaveAs().Wait(300).Undo().Wait(300).Do([&] {
        EXPECT_EQ(block->Flags().hiddenState, 0);
        EXPECT_TRUE(LiveSolids(46).empty());
    });
    ASSERT_TRUE(Run(s));
}

// Imprint into a kernel surface: the imprinted surface (60) takes the sheet's
// place with the circle's face in it; a curve that lands nowhere leaves no
// feature behind, the sheet shown and the history as it was.
TEST_F(SurfaceUtilsTools, AnImprintIntoASheetReplacesItOrLeavesNothing) {
    ASurfClass* sheet = nullptr;
    CircleClass *inside = nullptr, *away = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            sheet = Add(Square(0, 10));
            inside = Add(new CircleClass(Pt3D(5, 5, 4), 1.0, Pt3D(0, 0, 1)));
            away = Add(new CircleClass(Pt3D(50, 50, 4), 1.0, Pt3D(0, 0, 1)));
        });
        ASSERT_TRUE(sheet && inside && away);
        const size_t commands = UndoNames().size();
        const size_t entities = static_cast<size_t>(ModelList->Count());
        EXPECT_FALSE(surftool_ImprintCurves(sheet, 1, {away}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)));
        EXPECT_EQ(UndoNames().size(), commands);
        EXPECT_EQ(static_cast<size_t>(ModelList->Count()), entities);
        EXPECT_EQ(sheet->Flags().hiddenState, 0);
        EXPECT_EQ(link_Count(away), 0);

        ASSERT_TRUE(surftool_ImprintCurves(sheet, 1, {inside}, 0, Pt3D(0, 0, 0), Pt3D(0, 0, -1)));
        const auto made = LiveOfKind(SURF_IMPRINTED);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(sheet->Flags().hiddenState, 1);
        EXPECT_EQ(GEI_IsBodyValid(made[0]), 1);
        EXPECT_EQ(GEI_GetBody(made[0]).body->faceCount(), 2);
        EXPECT_NEAR(Area(made[0]), 100.0, 1e-6);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFTOOL_TEXT_PROJECT_UNDO));
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_EQ(sheet->Flags().hiddenState, 0);
        EXPECT_TRUE(LiveOfKind(SURF_IMPRINTED).empty());
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
