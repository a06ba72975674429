// A linear dimension on a block solid's edge measures the edge, keeps
// measuring it when the body is cut elsewhere (with the edge ids carried
// through, and with every id renumbered so that only the edge's description
// finds it again), and stands at its last points when a cut removes the edge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/entity/draw_reveal.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace torvex::test {
namespace {

tvk::BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return tvk::makeBlock(f, sx, sy, sz).body;
}

// The body with face ids 1, 2, ... and edge ids starting at firstEdge.
tvk::BodyPtr Numbered(const tvk::BodyPtr& body, tvk::Id firstEdge) {
    std::vector<tvk::Id> faces, edges;
    for (int i = 0; i < body->faceCount(); ++i)
        faces.push_back(static_cast<tvk::Id>(i + 1));
    for (int i = 0; i < body->edgeCount(); ++i)
        edges.push_back(firstEdge + static_cast<tvk::Id>(i));
    return std::const_pointer_cast<tvk::Body>(body->withIds(faces, edges));
}

// The id of the edge from (-2, -1, 1) to (2, -1, 1) or back: the block's top front edge.
int32_t TopFrontEdge(EntData* solid, const tvk::Body& body) {
    for (tvk::Id id : body.edgeIds()) {
        EdgeEnds e;
        if (GEI_GetEdgeEnds(solid, static_cast<int32_t>(id), &e) <= 0)
            continue;
        if (std::fabs(e.length - 4) < 1e-9 && std::fabs(e.start.y + 1) < 1e-9 &&
            std::fabs(e.start.z - 1) < 1e-9 && std::fabs(e.end.y + 1) < 1e-9 && std::fabs(e.end.z - 1) < 1e-9)
            return static_cast<int32_t>(id);
    }
    return 0;
}

class DimSolidEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        body_ = Numbered(Block(0, 0, 0, 4, 2, 2), 100);
        GEI_SetBody(&solid_, KernelObject::OfBody(body_));
        edge_ = TopFrontEdge(&solid_, *body_);
        ASSERT_GT(edge_, 0);
        dim_ = std::make_unique<DimenClass>(DefaultDimStyle, DIM_KIND_PARALLEL);
        dim_->Style.PlaneX = Pt3D(1, 0, 0);
        dim_->Style.PlaneY = Pt3D(0, 0, 1);
        dim_->Style.PlaneNormal = Pt3D(0, -1, 0);
        dim_->Style.ToleranceMode = 1;
        const Pt3D pts[3] = {{-2, -1, 1}, {2, -1, 1}, {0, -1, 2}};
        dim_->AssignPts(pts, 3);
        dim_->EdgeIds = {edge_, edge_};
        dim_->CurveIndex = {-1, -3};
        link_Add(&solid_, dim_.get(), LINK_DIM_TEXT, 0, 0);
        hvpdim_DeriveFirstOffset(*dim_);
        ASSERT_EQ(dim_->Update(), 1);
    }
    void TearDown() override { link_DeleteLinked(dim_.get(), 0, 0); }

    void Cut(const tvk::BodyPtr& tool, tvk::Id renumberFrom) {
        const tvk::OpResult cut = tvk::subtract(*body_, *tool);
        ASSERT_TRUE(cut.ok());
        tvk::BodyPtr next = cut.body;
        if (renumberFrom != 0)
            next = Numbered(next, renumberFrom);
        GEI_SetBody(&solid_, KernelObject::OfBody(next));
        body_ = next;
    }

    FakeBodyEntity solid_{ENT_SOLID};
    tvk::BodyPtr body_;
    int32_t edge_ = 0;
    std::unique_ptr<DimenClass> dim_;
};

TEST_F(DimSolidEdgeTest, MeasuresTheEdgeAndRecordsItsDescription) {
    EXPECT_NEAR(dim_->GetMeasuredValue(), 4, 1e-9);
    ASSERT_TRUE(dim_->EdgeRefs[0]);
    EXPECT_EQ(dim_->EdgeRefs[0]->EdgeId, edge_);
    EXPECT_NEAR(dim_->EdgeRefs[0]->Length, 4, 1e-9);
    EXPECT_NE(dim_->EdgeRefs[0]->FaceId1, 0);
}

// A pocket through the back face, away from the measured edge; the cut
// carries the edge ids (0) or every id is renumbered from the given one.
class DimSolidCutTest : public DimSolidEdgeTest, public ::testing::WithParamInterface<tvk::Id> {};

TEST_P(DimSolidCutTest, KeepsMeasuringTheEdgeAfterACutThroughAnotherFace) {
    Cut(Block(0, 1, 0, 1, 1, 1), GetParam());
    const int32_t now = TopFrontEdge(&solid_, *body_);
    ASSERT_GT(now, 0);
    ASSERT_EQ(dim_->Update(), 1);
    EXPECT_EQ(dim_->EdgeIds[0], now);
    EXPECT_EQ(dim_->EdgeIds[1], now);
    if (GetParam() == 0)
        EXPECT_EQ(now, edge_);
    EXPECT_NEAR(dim_->GetMeasuredValue(), 4, 1e-9);
    EXPECT_FALSE(dim_->IsDangling());
}

INSTANTIATE_TEST_SUITE_P(Ids, DimSolidCutTest, ::testing::Values(tvk::Id{0}, tvk::Id{500}));

// An edge the rebuild turned round is still the edge: found by its reversed
// description, its ends exchange their attachment codes, so P0 and P1 stay.
TEST_F(DimSolidEdgeTest, AnEdgeTurnedRoundIsFoundAndKeepsItsEnds) {
    EdgeRef& ref = *dim_->EdgeRefs[0];
    std::swap(ref.StartPoint, ref.EndPoint);
    const Pt3D start = ref.StartTangent;
    ref.StartTangent = -ref.EndTangent;
    ref.EndTangent = -start;
    *dim_->EdgeRefs[1] = ref;
    std::swap(dim_->CurveIndex[0], dim_->CurveIndex[1]);  // the ends as the turned edge names them
    Cut(Block(0, 1, 0, 1, 1, 1), 700);
    ASSERT_EQ(dim_->Update(), 1);
    EXPECT_EQ(dim_->CurveIndex[0], -1);
    EXPECT_EQ(dim_->CurveIndex[1], -3);
    EXPECT_NEAR(dim_->RefPts(0).x, -2, 1e-9);
    EXPECT_NEAR(dim_->RefPts(1).x, 2, 1e-9);
    EXPECT_NEAR(dim_->GetMeasuredValue(), 4, 1e-9);
}

TEST_F(DimSolidEdgeTest, AnEdgeCutAwayLeavesTheDimensionAtItsLastPoints) {
    // The whole front top strip goes, and with it the edge.
    Cut(Block(0, -1, 1, 5, 0.5, 0.5), 900);
    EXPECT_EQ(dim_->Update(), 0);
    EXPECT_TRUE(dim_->IsDangling());
    const Pt3D p0 = dim_->RefPts(0), p1 = dim_->RefPts(1);
    EXPECT_NEAR(p0.x, -2, 1e-9);
    EXPECT_NEAR(p1.x, 2, 1e-9);
    EXPECT_NEAR(dim_->GetMeasuredValue(), 4, 1e-9);
}

// A dimension on the solid's edge in a shaded view: drawn in its own colour
// when that reads against the faces the view shows, else in black or white,
// whichever reads; in a view without shaded faces always in its own colour.
class ShadedFaces : public DimDrawPort {
  public:
    bool ShadedFaceColour(const EntData&, Color8* out) const override {
        if (!shaded)
            return false;
        *out = face;
        return true;
    }
    bool shaded = true;
    Color8 face;
};

TEST_F(DimSolidEdgeTest, OverShadedFacesItIsDrawnInAColourThatReads) {
    RecordingServices services;
    ent_SetServices(&services);
    ShadedFaces faces;
    dim_SetDrawPort(&faces);
    struct Case {
        const char* name;
        bool shaded;
        Color8 own, face, drawn;
    };
    const Color8 black(0, 0, 0), white(255, 255, 255);
    const Case cases[] = {
        {"black on grey faces", true, black, Color8(170, 170, 170), black},
        {"black on dark blue faces", true, black, Color8(0, 0, 110), white},
        {"red on the same red", true, Color8(255, 40, 40), Color8(255, 40, 40), black},
        {"dark grey on black faces", true, Color8(60, 60, 60), Color8(20, 20, 20), white},
        {"wireframe", false, black, Color8(0, 0, 110), black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        faces.shaded = c.shaded;
        faces.face = c.face;
        dim_->Pen().SetColor(c.own);
        services.colors.clear();
        dim_->Draw(1);
        ASSERT_FALSE(services.colors.empty());
        for (const Color8& drawn : services.colors)
            EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(dim_->Pen().GetColor(), c.own) << "the dimension's own colour changed";
    }
    EXPECT_EQ(entlist_Reveal(), nullptr) << "the drawing left its colouring installed";
    dim_SetDrawPort(nullptr);
    ent_SetServices(nullptr);
}

}  // namespace
}  // namespace torvex::test
