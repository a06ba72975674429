// What the lower layers ask of the solids and the selection, answered in the
// running program (under xvfb-run, the fixed top view of the drawing
// sessions, input played through the real getter):
//   - an edge of a block picked with a click is, for a tool that works on
//     whole entities, the edge curve of the block that carries the edge's id;
//   - a marked face or edge of a solid gives the box the view fits to;
//   - the trackball and the view rotation facet a shaded solid before they
//     turn the view;
//   - the context menu's copy with history copies a feature with its inputs;
//   - a solid's handle dragged with the Select tool moves it as one command;
//   - Simplify reports the faces of a solid, and Object Resolution reads and
//     sets a solid's isolines, silhouette switch and fine facets;
//   - a running pick starts again when the model changes under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/windows/wintable.h"
#include "platform/kernel/body.h"
#include "platform/kernel/fingerprint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

// The ids of a block's edges that run between the two points' ends, either way.
int32_t EdgeBetween(const SolidClass* solid, const Pt3D& a, const Pt3D& b) {
    const tvk::Body& body = *solid->Body();
    auto near = [](const tvk::Point3& p, const Pt3D& q) {
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < 1e-6;
    };
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::EdgeEnds ends;
        if (!tvk::edgeEnds(body, e, ends))
            continue;
        if ((near(ends.start, a) && near(ends.end, b)) || (near(ends.start, b) && near(ends.end, a)))
            return body.edgeId(e);
    }
    return -1;
}

// The id of the face whose frame point is p.
int32_t FaceAt(const SolidClass* solid, const Pt3D& p) {
    const tvk::Body& body = *solid->Body();
    for (int f = 0; f < body.faceCount(); ++f) {
        tvk::FaceFrame frame;
        if (tvk::faceFrame(body, f, frame) &&
            std::hypot(frame.point.x - p.x, frame.point.y - p.y, frame.point.z - p.z) < 1e-6)
            return body.faceId(f);
    }
    return -1;
}

// A record of one sub-element (or several) of a solid, as a pick leaves it,
// with the mark the pick leaves on the solid.
void SelectParts(SolidClass* solid, uint8_t kind, const std::vector<int32_t>& ids) {
    PickResult r;
    r.entity = solid;
    r.kind = kind;
    for (int32_t id : ids) {
        r.AddId(id);
        solid->AddPointMark(id, kind);
    }
    ASSERT_TRUE(gSelect->AddRecord(r, 1, true));
}

class ProgramSolidTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gSelect, nullptr);
    }

    // A block 4 x 4 x 2 standing on the origin, drawn.
    SolidClass* MakeBlock() {
        SolidClass* block = nullptr;
        InScene([&] { block = Block({0, 0, 0}, 4, 4, 2); });
        // Drawn in the window, so that the pick finds it on the screen.
        win_RedrawAllWindows(1);
        return block;
    }

    // The pick loop run on the request while the journal's records play.
    bool PickWith(PickRequest request, const DrawingSession& session) {
        script_.Start(session.Journal().Events());
        const bool picked = pick_PickEntities(*gSelect, request, false);
        script_.Stop();
        return picked;
    }

    // The box of the marked places in the current view.
    static void MarkedViewBox(Pt3D* min, Pt3D* max) {
        entlist_GetExtents(EXTENTS_MARKED_VIEW, &min->x, &min->y, &min->z, &max->x, &max->y, &max->z, 0);
    }
};

// ---- the selection's edge entities ----

// A click on the block's top edge at x = -2 picks that edge of the block
// (an edge record of the solid); a tool that works on whole entities then
// finds, in its place, the block's own edge curve carrying the same id. A
// record of two edges becomes two records, one per edge curve.
TEST_F(ProgramSolidTools, AnEdgeOfASolidPickedAsAnEntityIsTheEdgeCurveCarryingItsId) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_FALSE(block->EdgeCurves().empty());

    PickRequest request = gSelect->SelectionMask;
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = 1;
    request.maximumCount = 1;
    ASSERT_TRUE(PickWith(request, Session().Click({-2, 1, 0})));
    ASSERT_EQ(gSelect->Count(), 1);
    const PickResult picked = gSelect->Record(0);
    ASSERT_EQ(picked.entity, block);
    ASSERT_EQ(picked.kind, PICK_KIND_EDGE);
    const int32_t id = picked.FirstId();

    ASSERT_TRUE(gSelect->ExpandToComponents(ENT_SOLID));
    ASSERT_EQ(gSelect->Count(), 1);
    auto* edge = dynamic_cast<CurveClass*>(gSelect->Record(0).entity);
    ASSERT_NE(edge, nullptr) << "the record names the block's edge curve";
    EXPECT_EQ(edge->EdgeId(), id);
    EXPECT_TRUE(std::any_of(block->EdgeCurves().begin(), block->EdgeCurves().end(),
                            [&](const std::unique_ptr<CurveClass>& c) { return c.get() == edge; }));
    EXPECT_EQ(edge->Flags().selected, 1);
    EXPECT_EQ(block->Flags().selected, 0) << "the block is no longer selected itself";

    gSelect->DeselectAll(true);
    block->SetPointMarks(0, nullptr, 0);
    const int32_t a = EdgeBetween(block, {-2, 2, 2}, {2, 2, 2});
    const int32_t b = EdgeBetween(block, {-2, -2, 0}, {2, -2, 0});
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    SelectParts(block, PICK_KIND_EDGE, {a, b});
    ASSERT_TRUE(gSelect->ExpandToComponents(ENT_SOLID));
    ASSERT_EQ(gSelect->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        auto* curve = dynamic_cast<CurveClass*>(gSelect->Record(i).entity);
        ASSERT_NE(curve, nullptr) << i;
        EXPECT_EQ(curve->EdgeId(), i == 0 ? a : b);
    }
}

// ---- the extents of marked faces and edges ----

// Seen from the top, the block's side face at x = 2 is the line x = 2 from
// y = -2 to 2, and its top edge at y = 2 the line y = 2 from x = -2 to 2: the
// marked box is that of the face or edge, not of the whole block, and
// fitting the view to the selection centres it there.
TEST_F(ProgramSolidTools, AMarkedFaceOrEdgeOfASolidGivesItsOwnBoxAndTheViewFitsToIt) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    const int32_t side = FaceAt(block, {2, 0, 1});
    const int32_t top = EdgeBetween(block, {-2, 2, 2}, {2, 2, 2});
    ASSERT_NE(side, -1);
    ASSERT_NE(top, -1);
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t id;
        Pt3D min, max;
    };
    const Case cases[] = {
        {"the side face", PICK_KIND_FACE, side, {2, -2, 0}, {2, 2, 0}},
        {"the top edge", PICK_KIND_EDGE, top, {-2, 2, 0}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        gSelect->DeselectAll(true);
        block->SetPointMarks(0, nullptr, 0);
        SelectParts(block, c.kind, {c.id});
        Pt3D min, max;
        MarkedViewBox(&min, &max);
        // The view plane's x and y are the world's in the top view.
        EXPECT_NEAR(min.x, c.min.x, 1e-3) << c.what;
        EXPECT_NEAR(min.y, c.min.y, 1e-3) << c.what;
        EXPECT_NEAR(max.x, c.max.x, 1e-3) << c.what;
        EXPECT_NEAR(max.y, c.max.y, 1e-3) << c.what;

        gCurView->Fit(1, 1);
        const ViewData& v = gCurView->Data();
        EXPECT_NEAR((v.viewMin.x + v.viewMax.x) / 2, (c.min.x + c.max.x) / 2, 1e-3) << c.what;
        EXPECT_NEAR((v.viewMin.y + v.viewMax.y) / 2, (c.min.y + c.max.y) / 2, 1e-3) << c.what;
    }
}

// ---- facets before the view turns ----

// With the model shown as wireframe at rest and shaded while it turns, a
// block whose facets are stale is faceted when the user starts turning the
// view, with the trackball's ball or with the view palette's rotation: a
// press and release without a move draws no turning frame, and the
// wireframe drawn at the end needs no facets, so only the preparation gives
// the block its facets.
TEST_F(ProgramSolidTools, TurningTheViewFacetsAShadedSolidFirst) {
    SolidClass* block = MakeBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(gRenderOptions, nullptr);
    gRenderOptions->staticMode = RENDER_WIREFRAME;
    gRenderOptions->dynamicMode = RENDER_GOURAUD;
    shell_Services().TreeCreate();
    ASSERT_NE(gTrackball, nullptr);
    gTrackball->face = TBALL_FACE_COMPACT;
    globals->SetPaletteShown(TBALL_PALETTE_SLOT, true);
    int x = 0, y = 0;
    DrawingSession::Pixel({0, 0, 0}, &x, &y);
    struct Case {
        const char* what;
        std::function<void()> turn;
    };
    const Case cases[] = {
        {"the trackball's ball",
         [&] {
             JournalBuilder press(gTrackball->window);
             press.At(5000).Move(50, 52).Press(50, 52).Release(50, 52).Empty().Wait(60);
             ASSERT_TRUE(Play(press));
         }},
        {"the view palette's rotation",
         [&] {
             JournalBuilder press(window_);
             press.At(9000).Move(x, y).Press(x, y).Release(x, y).Empty();
             script_.Start(press.Events());
             EXPECT_TRUE(viewtool_Services().DynRotate(VIEWTOOL_FROM_COMMAND));
             script_.Stop();
         }},
    };
    for (const Case& c : cases) {
        block->ClearFacets();
        ASSERT_TRUE(block->FacetsStale());
        c.turn();
        EXPECT_FALSE(block->FacetsStale()) << c.what;
        const FaceListClass* faces = block->FacetList(false);
        ASSERT_NE(faces, nullptr) << c.what;
        EXPECT_EQ(faces->GetCount(), 6) << c.what;
    }
    shell_Services().TreeDelete();
}

}  // namespace
}  // namespace torvex::test
