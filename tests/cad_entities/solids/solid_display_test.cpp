// What a solid shows: facets made in each facet state and their parameters by
// display resolution, extents with garbage facets, the display curves and the
// silhouette pass on an injected clock, what Draw does in each drawing state,
// and picks on real bodies in a fixed view (faces and edges by window, body
// vertices, facets of a large mesh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/solids/solid_view_fixture.h"

namespace torvex::test {
namespace {

using SolidFacets = SolidViewFixture;

// A solid with no facet list counts as zero faces, the same answer as an emptied list, so the
// tests can ask about dropped or never made facets without a null check.
int32_t FaceCount(SolidClass& solid) {
    const FaceListClass* list = solid.FacetList(false);
    return list != nullptr ? list->GetCount() : 0;
}

TEST_F(SolidFacets, EachFacetStateFacetsWithItsParametersAndFailureLeavesStateOne) {
    const struct {
        uint8_t state;
        bool fine;
        double surfaceTolerance, refinement;
    } rows[] = {
        {1, false, 0.0, 0.0},
        {2, false, -1.0, 0.0},  // the second tolerance switched off
        {3, true, 0.0, 1.0},    // the refinement switch and fine faceting
    };
    // A fresh block is used for each row, because a successful UpdateFacets ends in state 0 and
    // would wipe out the state under test.
    for (const auto& row : rows) {
        BlockClass block(Pt3D(), 10, 10, 10);
        block.data.FacetState = row.state;
        // The parameters must be read here, while the row's state still stands; after UpdateFacets
        // the state is 0 and the choice can no longer be seen.
        const SolidFacetParams p = solid_FacetParamsForState(block);
        EXPECT_EQ(p.fine, row.fine) << int(row.state);
        EXPECT_EQ(p.params.surfaceTolerance, row.surfaceTolerance) << int(row.state);
        EXPECT_EQ(p.refinement, row.refinement) << int(row.state);
        EXPECT_EQ(p.params.normalTolerance, 16.0);
        GEI_DeleteBodyFacets(&block);
        ASSERT_TRUE(block.UpdateFacets()) << int(row.state);
        EXPECT_EQ(block.data.FacetState, 0);
        // Six is one facet face for each side of the block.
        EXPECT_EQ(FaceCount(block), 6);
        // Current facets are not made again.
        const uint64_t stamp = block.FacetList(false)->Stamp();
        // With the state already 0 the call still reports success, but the unchanged stamp shows
        // that it left the list alone.
        EXPECT_TRUE(block.UpdateFacets());
        EXPECT_EQ(block.FacetList(false)->Stamp(), stamp);
    }
    // A plain solid that was never given a body has nothing to facet: the update reports failure,
    // and state 1 stays so that the facets still count as stale.
    SolidClass empty;
    empty.SetSubType(solidsub::plain);
    empty.data.BuildState = 1;
    EXPECT_FALSE(empty.UpdateFacets());
    EXPECT_EQ(empty.data.FacetState, 1);
    EXPECT_EQ(FaceCount(empty), 0);
}

TEST_F(SolidFacets, FacetParametersByResolutionCode) {
    BlockClass block(Pt3D(), 10, 10, 10);
    block.ComputeExtents(17);
    // The box is 10 by 10 by 10, so its diagonal is about 17.32. The fine edge limits follow from
    // it: about 0.385 for code 4 (a 45th) and 1.732 for code 5 (a tenth).
    const double diagonal = std::sqrt(300.0);
    const struct {
        int code;
        double grid, normal, edge;
    } rows[] = {
        {1, 0, 20, 0}, {2, 0, 16, 0}, {3, 0, 12, 0}, {4, 6, 5, diagonal / 45}, {5, 7, 7, diagonal / 10},
        {0, 0, 20, 0},
    };
    // Code 0 gives the same numbers as code 1. The fine switch changes the edge limit and the fine
    // flag, while grid ratio and normal tolerance depend on the code alone.
    for (const auto& row : rows) {
        for (bool fine : {false, true}) {
            // The code goes straight into the flags, so the replacement of unknown codes done by
            // SetDisplayMode cannot alter the value under test.
            block.Flags().displayMode = static_cast<uint8_t>(row.code);
            block.SetFineFacets(fine);
            SolidFacetParams p;
            EXPECT_EQ(Ent_GetFacetParams(&block, &p), 1);
            EXPECT_EQ(p.params.gridAspectRatio, row.grid) << row.code;
            EXPECT_EQ(p.params.normalTolerance, row.normal) << row.code;
            // The longest-edge limit only holds for fine faceting.
            EXPECT_NEAR(p.params.maxEdgeLength, fine ? row.edge : 0.0, 1e-9) << row.code << fine;
            EXPECT_EQ(p.fine, fine);
        }
    }
}

TEST_F(SolidFacets, GarbageFacetsAreDroppedAndTheBoxComesFromTheCurves) {
    BlockClass block(Pt3D(), 10, 10, 10);
    ASSERT_TRUE(block.UpdateFacets());
    // The box starts inside out, minimum at the far limit and maximum at its negative, because
    // GetExtents widens the box it is handed; the first point met then sets both ends.
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    block.GetExtents(EXT_WORLD, &min, &max);
    EXPECT_NEAR(max.x - min.x, 10, 1e-4);
    // One vertex far out makes the whole facet list garbage.
    FaceListClass* list = block.FacetList(false);
    // The added face has an id of its own, room for one vertex and no normals or triangles, so its
    // single vertex is enough to spoil the list.
    list->AddFace(999, 1, 0, 0);
    list->AddVertex(999, 1e13, 0, 0);
    Pt3D min2(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max2(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    // This call both notices the bad vertex and recovers from it: it empties the list, sets the
    // state back to 1 and takes the box from another source.
    block.GetExtents(EXT_WORLD, &min2, &max2);
    EXPECT_EQ(FaceCount(block), 0);
    EXPECT_EQ(block.data.FacetState, 1);
    EXPECT_NEAR(max2.x - min2.x, 10, 1e-4);
    // The width check alone would miss a box of the right size in the wrong place; this one shows
    // that the vertex at 1e13 left no trace.
    EXPECT_LT(max2.x, 1e6);
}

TEST_F(SolidFacets, WithoutFacetsAndCurvesTheBoxIsTheDefiningPointsAndTheBody) {
    SolidClass s;
    s.SetSubType(solidsub::plain);
    ASSERT_EQ(GEI_ReplaceBody(&s, KernelObject::OfBody(BoxBetween({0, 0, 0}, {2, 3, 4})), true), 1);
    s.data.BuildState = 1;  // nothing is prepared: no curves
    // The point lies outside the body on the low x side, so the two sources can be told apart: x
    // must run from -5 (the point) to 2 (the body), and z up to 4 from the body.
    const Pt3D far(-5, 0, 0);
    s.AssignPts(&far, 1);
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    s.GetExtents(EXT_WORLD, &min, &max);
    EXPECT_NEAR(min.x, -5, 1e-6);
    EXPECT_NEAR(max.x, 2, 1e-6);
    EXPECT_NEAR(max.z, 4, 1e-6);
}

TEST_F(SolidFacets, ADisplayModeOutsideTheCodesIsTwoAndLeavesTheFacetsStale) {
    BlockClass block(Pt3D(), 1, 1, 1);
    ASSERT_TRUE(block.UpdateFacets());
    // The facets were current just before, so state 1 below comes from this call, even though the
    // code it was given is replaced by 2.
    block.SetDisplayMode(7);
    EXPECT_EQ(block.Flags().displayMode, 2);
    EXPECT_EQ(block.data.FacetState, 1);
    EXPECT_TRUE(block.FacetsStale());
}

// The clock is handed over as a plain function address and cannot carry state, so the time it
// returns lives at file level. It stands still unless a test moves it.
int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}

class SolidCurves : public SolidViewFixture {
  protected:
    void SetUp() override {
        SolidViewFixture::SetUp();
        previous_ = solid_SetTickClock(&Clock);
        g_now = 1000;
    }
    // The clock found in SetUp is put back even when a test has installed a second one of its own,
    // so no later test runs on injected time.
    void TearDown() override {
        solid_SetTickClock(previous_);
        SolidViewFixture::TearDown();
    }
    SolidTickClock previous_ = nullptr;
};

TEST_F(SolidCurves, EdgeCurvesCarryTheirEdgeAndFaceIds) {
    BlockClass block(Pt3D(), 10, 10, 10);
    ASSERT_TRUE(block.PrepareDisplay());
    ASSERT_EQ(block.EdgeCurves().size(), 12u);
    const std::vector<tvk::Id>& faces = block.Body()->faceIds();
    std::set<int32_t> edges;
    for (const auto& c : block.EdgeCurves()) {
        edges.insert(c->EdgeId());
        EXPECT_NE(std::find(faces.begin(), faces.end(), c->FirstFaceId()), faces.end());
        EXPECT_NE(std::find(faces.begin(), faces.end(), c->SecondFaceId()), faces.end());
        // An edge of a block lies between two different sides, so equal ids would mean that one
        // neighbour was recorded twice.
        EXPECT_NE(c->FirstFaceId(), c->SecondFaceId());
    }
    // Twelve curves whose ids form exactly the body's set of edge ids leave no room for an edge
    // that is missing or drawn twice.
    EXPECT_EQ(edges, std::set<int32_t>(block.Body()->edgeIds().begin(), block.Body()->edgeIds().end()));
    EXPECT_EQ(block.data.BuildState, 1);
}

TEST_F(SolidCurves, ASlowSilhouettePassIsKeptInModeTwoAndAFastOneIsRepeated) {
    CylinderClass cylinder(Pt3D(), 2, 2, 5);
    cylinder.SetSilhouetteMode(2);
    ASSERT_TRUE(cylinder.PrepareDisplay());
    ASSERT_FALSE(cylinder.SilhouetteCurves().empty());
    // The two values straddle the limit: a last pass of 120 ticks still counts as fast and is
    // repeated, one of 121 is slow and its curves are kept.
    for (int32_t ticks : {120, 121}) {
        // Set anew in both rounds, since a repeated pass stores its own time, which is 0 on the
        // standing clock.
        cylinder.data.SilhouetteTicks = ticks;
        // The address of the first curve tells the cases apart: a repeated pass makes new curve
        // objects, a kept one leaves the old object in front.
        const CurveClass* before = cylinder.SilhouetteCurves().front().get();
        // The tick count serves as the view kind just to get a value that differs from the round
        // before; without a changed view there would be no reason to repeat the pass.
        geom_.viewKind = ticks;  // another kind of view
        cylinder.TessellateCurves(1000);
        const bool kept = cylinder.SilhouetteCurves().front().get() == before;
        EXPECT_EQ(kept, ticks > 120) << ticks;
    }
    // The pass is timed on the injected clock.
    struct Step {
        // Each reading moves the time on by 7, so a pass that reads the clock once before and once
        // after its work measures exactly 7.
        static int64_t Clock() { return g_now += 7; }
    };
    solid_SetTickClock(&Step::Clock);
    // The loop leaves 121 here, which would count as slow and keep the old curves; 0 lets the
    // timed pass run.
    cylinder.data.SilhouetteTicks = 0;
    cylinder.TessellateCurves(1000);
    EXPECT_EQ(cylinder.data.SilhouetteTicks, 7);
    EXPECT_EQ(cylinder.data.SilhouetteView, geom_.viewKind);
}

TEST_F(SolidCurves, ABodyWithoutEdgesGetsSilhouettesEvenInModeZero) {
    SphereClass sphere(Pt3D(), 3);
    sphere.SetSilhouetteMode(0);
    ASSERT_TRUE(sphere.PrepareDisplay());
    // With no edges, a sphere in mode 0 would show no curves at all, which is why the mode is
    // overridden for such a body.
    EXPECT_TRUE(sphere.EdgeCurves().empty());
    EXPECT_FALSE(sphere.SilhouetteCurves().empty());
    // A block in mode 0 has edges and no silhouettes.
    BlockClass block(Pt3D(), 1, 1, 1);
    block.SetSilhouetteMode(0);
    ASSERT_TRUE(block.PrepareDisplay());
    EXPECT_TRUE(block.SilhouetteCurves().empty());
}

TEST_F(SolidCurves, TrimArrowsAreTenArrowsSquareToTheCurve) {
    const Pt3D a(0, 0, 0), b(9, 0, 0);
    LineClass line(&a, &b);
    solid_DrawTrimArrows(line, Pt3D(0, 0, 1));
    ASSERT_EQ(ent_.arrows.size(), 10u);
    for (size_t i = 0; i < ent_.arrows.size(); ++i) {
        // Ten arrows on a line of length 9 include both ends, so they stand 9 / 9 = 1 apart and
        // arrow i starts at x = i.
        EXPECT_NEAR(Pt3D_Distance(ent_.arrows[i].start, Pt3D(static_cast<double>(i), 0, 0)), 0, 1e-9);
        // The direction is the face normal crossed with the curve's tangent: (0, 0, 1) x (1, 0, 0)
        // = (0, 1, 0).
        EXPECT_NEAR(Pt3D_Distance(ent_.arrows[i].direction, Pt3D(0, 1, 0)), 0, 1e-9);
        EXPECT_DOUBLE_EQ(ent_.arrows[i].length, 0.04 * 40);
    }
}

class SolidDraw : public SolidViewFixture {
  protected:
    void SetUp() override {
        SolidViewFixture::SetUp();
        solid_SetDrawServices(&draw_);
    }
    void TearDown() override {
        // The service points at a member of this fixture, so it is unset before the fixture is
        // destroyed.
        solid_SetDrawServices(nullptr);
        SolidViewFixture::TearDown();
    }
    RecordingSolidDraw draw_;
};

TEST_F(SolidDraw, HiddenLineStatesDrawNothing) {
    BlockClass block(Pt3D(), 1, 1, 1);
    for (int mode : {SOLID_STATE_HIDDEN, SOLID_STATE_HIDDEN_DIMMED}) {
        draw_.state.mode = mode;
        draw_.events.clear();
        block.Draw(1);
        EXPECT_TRUE(draw_.events.empty()) << mode;
    }
}

TEST_F(SolidDraw, ASelectedSolidDrawsItsCurvesHighlighted) {
    BlockClass block(Pt3D(), 1, 1, 1);
    block.Flags().selected = 1;
    block.Draw(1);
    ASSERT_EQ(draw_.curves.size(), 12u);
    for (const auto& c : draw_.curves) {
        // With no marks on the solid, the selection covers the whole of it, and all twelve edges
        // go out in the highlight mode.
        EXPECT_EQ(c.mode, 10);
        EXPECT_EQ(c.selected, 1);
    }
    EXPECT_EQ(draw_.events.back(), "highlight 10");
}

TEST_F(SolidDraw, AFaceMarkSelectsOnlyTheEdgesAroundThatFace) {
    BlockClass block(Pt3D(), 1, 1, 1);
    const int32_t face = block.Body()->faceId(0);
    // Kind 6 with a face id is the same mark that a face pick leaves on a solid.
    block.AddPointMark(face, 6);
    block.Flags().selected = 1;
    block.Draw(1);
    ASSERT_EQ(draw_.curves.size(), 12u);
    int selected = 0;
    for (const auto& c : draw_.curves) {
        // Once a face is marked, the curves keep the ordinary mode 1 and the selection shows
        // through the flag of the single curve instead.
        EXPECT_EQ(c.mode, 1);
        const bool bounds = c.face1 == face || c.face2 == face;
        EXPECT_EQ(c.selected != 0, bounds);
        selected += c.selected;
    }
    // A side of a block is bounded by four of its twelve edges.
    EXPECT_EQ(selected, 4);
}

TEST_F(SolidDraw, OpaqueFacesGoFirstTransparentOnesAfterTheCurves) {
    BlockClass block(Pt3D(), 1, 1, 1);
    // A shaded state without edges draws only selected curves.
    draw_.state.mode = 3;
    block.Draw(1);
    EXPECT_EQ(draw_.events, (std::vector<std::string>{"shaded 3", "offset 0", "offset 1"}));
    draw_.events.clear();
    draw_.state.mode = 4;
    // This allows transparency in the drawing state, but the block itself is still opaque, so its
    // faces stay ahead of the curves.
    draw_.state.transparency = true;
    block.Draw(1);
    EXPECT_EQ(draw_.events, (std::vector<std::string>{"shaded 4", "offset 0", "curves", "offset 1"}));
    draw_.events.clear();
    // A transparent block: its curves opaque, its faces after them blended.
    block.SetTransparent(1);
    // Blended faces must come last: they mix with what is already on the screen, so curves drawn
    // after them would not show through them.
    block.Draw(1);
    EXPECT_EQ(draw_.events, (std::vector<std::string>{"offset 0", "transparent off", "curves",
                                                      "transparent on", "offset 1", "shaded 4"}));
    // A wireframe pass draws no faces; the colour plots follow the curves when one is on.
    draw_.events.clear();
    block.SetTransparent(0);
    draw_.state.mode = 1;
    draw_.state.renderMix = true;
    // Both switches are set here, the one in the drawing state and the block's own.
    block.data.RenderMix.on[0] = true;
    block.Draw(1);
    EXPECT_EQ(draw_.events, (std::vector<std::string>{"offset 0", "curves", "offset 1", "plots"}));
}

class SolidPick : public SolidViewFixture {
  protected:
    // The block's face whose facets all lie at z = 10 (its top).
    static int32_t TopFace(SolidClass& block) {
        // The list is read directly below, so the facets have to be current first.
        block.UpdateFacets();
        const FaceListClass* list = block.FacetList(false);
        for (int32_t f = 0; f < list->GetCount(); ++f) {
            bool top = true;
            for (int32_t k = 0; k < list->GetVertexCountAt(f); ++k)
                top = top && std::fabs(list->GetVerticesAt(f)[k].z - 10.0f) < 1e-4f;
            if (top)
                return list->GetFaceId(f);
        }
        // No id matches -1, and the caller's check for an id above 0 stops the test here rather
        // than at a puzzling pick result.
        return -1;
    }
};

TEST_F(SolidPick, AWindowAroundOneFacePicksThatFaceAndMarksIt) {
    // The block stands on the origin: x and y from -5 to 5, z from 0 to 10.
    BlockClass block(Pt3D(), 10, 10, 10);
    ASSERT_TRUE(block.PrepareDisplay());
    const int32_t top = TopFace(block);
    ASSERT_GT(top, 0);
    // The four side faces also have two corners each in this window, but their lower corners fall
    // outside. One id in the answer therefore means that touching the window is not enough.
    std::vector<double> box = BoxAround({{-5, -5, 10}, {5, -5, 10}, {-5, 5, 10}, {5, 5, 10}}, 0.1);
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    hit.pointPick = 0;
    ASSERT_EQ(block.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_FACE);
    EXPECT_EQ(hit.ids, std::vector<int32_t>{top});
    EXPECT_EQ(hit.entity, &block);
    // The pick changes the solid as well as the result: it leaves a mark carrying the picked
    // face's id.
    ASSERT_EQ(block.PointMarks().size(), 1u);
    EXPECT_EQ(block.PointMarks()[0].index, top);
    EXPECT_EQ(block.PointMarks()[0].kind, 6);
}

TEST_F(SolidPick, AWindowAroundOneEdgePicksThatEdge) {
    BlockClass block(Pt3D(), 10, 10, 10);
    ASSERT_TRUE(block.PrepareDisplay());
    // Four other edges end at these two corners, two at each, and run out of the window, so they
    // must not be picked.
    std::vector<double> box = BoxAround({{-5, -5, 10}, {5, -5, 10}}, 0.05);
    PickRequest request;
    request.subElements = PICK_SUB_EDGES;
    PickResult hit;
    ASSERT_EQ(block.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_EDGE);
    ASSERT_EQ(hit.Count(), 1);
    // That edge runs along the top face's front side.
    for (const auto& c : block.EdgeCurves()) {
        if (c->EdgeId() != hit.ids[0])
            continue;
        const Pt3D a = c->RefPts(0), b = c->RefPts(1);
        EXPECT_NEAR(a.z, 10, 1e-6);
        EXPECT_NEAR(b.z, 10, 1e-6);
        EXPECT_NEAR(a.y, -5, 1e-6);
        EXPECT_NEAR(b.y, -5, 1e-6);
    }
    EXPECT_EQ(block.PointMarks().size(), 1u);
}

TEST_F(SolidPick, AVertexPickFindsABodyVertexAndLeavesTheDefiningPoints) {
    BlockClass block(Pt3D(), 10, 10, 10);
    ASSERT_TRUE(block.PrepareDisplay());
    // A copy is taken before the pick, to be compared point by point afterwards.
    const std::vector<Pt3D> defining(block.AccessPts(ENT_PTS_START),
                                     block.AccessPts(ENT_PTS_START) + block.NumDefPts());
    std::vector<double> box = BoxAt(Pt3D(5, 5, 10), 0.2);
    PickRequest request;
    request.subElements = 1;
    PickResult hit;
    hit.pointPick = 1;
    ASSERT_EQ(block.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, 4);
    ASSERT_GE(hit.Count(), 1);
    Pt3D vertices[8];
    int count = 0;
    ASSERT_TRUE(GEI_GetVertexPositions(&block, vertices, 8, &count));
    // The picked id is an index into the body's vertices, in the order GEI_GetVertexPositions
    // returns them, and not an index into the defining points.
    const Pt3D picked = vertices[hit.ids[0]];
    EXPECT_NEAR(Pt3D_Distance(picked, Pt3D(5, 5, 10)), 0, 1e-6);
    ASSERT_EQ(block.NumDefPts(), static_cast<int32_t>(defining.size()));
    for (size_t i = 0; i < defining.size(); ++i)
        EXPECT_EQ(Pt3D_Distance(block.RefPts(static_cast<int32_t>(i)), defining[i]), 0.0);
}

TEST_F(SolidPick, TheFacetPickOfALargeMeshAnswersTheNearestFaceFirst) {
    BlockClass block(Pt3D(), 10, 10, 10);
    block.data.BuildState = 1;  // the display is the test's own
    FaceListClass* list = block.FacetList(true);
    list->ClearFaces();
    // Two faces of 50,000 triangles each, one above the other.
    constexpr int kSide = 158;
    for (int32_t face : {21, 22}) {
        const double z = face == 21 ? 0.0 : 5.0;
        list->AddFace(face, (kSide + 1) * (kSide + 1), 1, 2 * kSide * kSide);
        // Vertices go in row by row, so vertex (i, j) has index j * 159 + i. The triangles below
        // rely on this order.
        for (int j = 0; j <= kSide; ++j)
            for (int i = 0; i <= kSide; ++i)
                list->AddVertex(face, 10.0 * i / kSide, 10.0 * j / kSide, z);
        const DPt3D up(0, 0, 1);
        list->AddNormal(face, &up);
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                // The corners of one grid square: for i = j = 0 they are a = 0, b = 1, c = 159 and
                // d = 160, giving the triangles 0, 1, 160 and 0, 160, 159. Both run
                // counterclockwise seen from above, in agreement with the upward normal.
                const int32_t a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 1, d = c + 1;
                list->AddFacet(face, a, b, d, -1, 0, 0, 0, -1);
                list->AddFacet(face, a, d, c, -1, 0, 0, 0, -1);
            }
        }
    }
    ASSERT_GE(list->GetFacetCountAt(0) + list->GetFacetCountAt(1), 99856);
    // State 0 declares the handmade list current; otherwise the pick could facet the block's real
    // body and replace it.
    block.data.FacetState = 0;
    std::vector<double> box = BoxAt(Pt3D(6.0, 4.0, 5.0));
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    hit.pointPick = 1;
    ASSERT_EQ(block.Pick(&request, &hit, box.data()), 1);
    EXPECT_EQ(hit.kind, PICK_KIND_FACE);
    // Both faces lie under the pick point, and 22 comes first although 21 was added first, so the
    // order follows depth and not the list.
    EXPECT_EQ(hit.ids, (std::vector<int32_t>{22, 21}));
    // The first point belongs to the first id: it lies on the upper face, at z = 5, where the pick
    // was aimed.
    EXPECT_NEAR(hit.Point(0).z, 5.0, 1e-4);
    EXPECT_NEAR(hit.Point(0).x, 6.0, 1e-3);
    EXPECT_NEAR(hit.Point(0).y, 4.0, 1e-3);
}

}  // namespace
}  // namespace torvex::test
