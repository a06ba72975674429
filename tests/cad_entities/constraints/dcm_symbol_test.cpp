// Constraint symbols through a fixed view: a plan view 10 units wide on a
// 500 pixel window (50 pixels a unit), zoomed by four to 2.5 units. The
// shapes of the coincidence by its point selectors, a symbol that keeps its
// pixel size after the zoom, nothing drawn without geometry, and picks that
// report hit kind 3.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"

namespace torvex::test {
namespace {

class PlanView : public EntServices {
  public:
    double width = 10.0;
    double Scale() const { return 500.0 / width; }
    Pt3D WorldToView(const Pt3D& p) const override { return p; }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        *x = static_cast<int32_t>(std::lround((p.x + width / 2) * Scale()));
        *y = static_cast<int32_t>(std::lround((width / 2 - p.y) * Scale()));
    }
    Pt3D ScreenToWorld(int x, int y) const override {
        return Pt3D(x / Scale() - width / 2, width / 2 - y / Scale(), 0);
    }
    bool ViewToWorld(const Pt3D& v, Pt3D* w) const override {
        *w = v;
        return true;
    }
    void view_WorldBoxToViewBox(const Pt3D& a, const Pt3D& b, Pt3D* va, Pt3D* vb) const override {
        *va = a;
        *vb = b;
    }
    double ViewWidth() const override { return width; }
    void draw_PolyLine3D(const Pt3D* points, int count, const LineFont&) override {
        strokes.emplace_back(points, points + count);
    }
    std::vector<std::vector<Pt3D>> strokes;
};

class Hits : public HitTestPort {
  public:
    bool PickWantsDisplayPoints(const PickRequest* r) const override { return r->pickOutline != 0; }
    int Selection_HitTestPolyline(EntData&, PickRequest*, PickResult*, void*) override { return onStrokes; }
    int Selection_HitTestEntity(EntData& e, PickRequest*, PickResult*, void*) override {
        anchorCount = e.AllocatedPts();
        return onAnchor;
    }
    int onStrokes = 0, onAnchor = 0;
    int32_t anchorCount = 0;
};

class ConstraintSymbols : public ::testing::Test {
  protected:
    void SetUp() override {
        ent_SetServices(&view_);
        hittest_SetPort(&hits_);
    }
    void TearDown() override {
        hittest_SetPort(nullptr);
        ent_SetServices(nullptr);
    }
    DCMClass* Make(int16_t kind, const Pt3D& anchor) {
        auto* c = new DCMClass(kind);
        kept_.emplace_back(c);
        c->AssignPts(&anchor, 1);
        return c;
    }
    double PixelLength(const DPt3D& a, const DPt3D& b) const {
        return std::hypot(a.x - b.x, a.y - b.y) * view_.Scale();
    }

    PlanView view_;
    Hits hits_;
    std::vector<std::unique_ptr<DCMClass>> kept_;
};

TEST_F(ConstraintSymbols, ACoincidenceAtAFreePointIsATriangleAndAtTwoCentresASquare) {
    DCMClass* free = Make(dcmkind::coincident, Pt3D(1, 1, 0));
    free->PointSelectors = {DCM_SEL_FREE, DCM_SEL_END};
    free->Tessellate(0, 0, 0);
    EXPECT_EQ(free->DisplayKind(), 2);
    EXPECT_EQ(free->NumDPoints(), 4);
    DCMClass* centres = Make(dcmkind::coincident, Pt3D(1, 1, 0));
    centres->PointSelectors = {DCM_SEL_CENTRE, DCM_SEL_CENTRE};
    centres->Tessellate(0, 0, 0);
    EXPECT_EQ(centres->NumDPoints(), 5);
    // Half-side s = 0.005 of the view's width.
    EXPECT_NEAR(centres->DPoints()[0].x, 1 - 0.05, 1e-6);
    EXPECT_NEAR(centres->DPoints()[2].y, 1 + 0.05, 1e-6);

    // The point counts of the other kinds.
    struct Row {
        int16_t kind;
        int16_t display;
        int32_t points;
    };
    for (const Row& r : {Row{11, 6, 10}, Row{18, 2, 16}, Row{19, 6, 14}, Row{21, 6, 4}, Row{22, 6, 4},
                         Row{27, 6, 60}, Row{28, 6, 6}, Row{29, 2, 3}, Row{30, 6, 6}, Row{31, 6, 4},
                         Row{32, 6, 18}, Row{34, 6, 4}, Row{42, 6, 6}, Row{43, 2, 3}}) {
        DCMClass* c = Make(r.kind, Pt3D(0, 0, 0));
        c->Tessellate(0, 0, 0);
        EXPECT_EQ(c->DisplayKind(), r.display) << r.kind;
        EXPECT_EQ(c->NumDPoints(), r.points) << r.kind;
    }
    for (int16_t kind : {24, 25, 26, 38, 39, 44}) {
        DCMClass* c = Make(kind, Pt3D(0, 0, 0));
        c->Tessellate(0, 0, 0);
        EXPECT_EQ(c->NumDPoints(), 0) << kind;
    }
}

TEST_F(ConstraintSymbols, AfterAFourfoldZoomTheNextDrawRebuildsTheSymbolAtTheSamePixelSize) {
    DCMClass* equal = Make(dcmkind::equalLength, Pt3D(2, 1, 0));
    equal->Draw(1);
    ASSERT_EQ(equal->NumDPoints(), 4);
    const double before = PixelLength(equal->DPoints()[0], equal->DPoints()[1]);
    EXPECT_NEAR(before, 20.0, 1.0);
    equal->ComputeExtents(17);
    const int16_t boxBefore = equal->Extents()->right - equal->Extents()->left;
    EXPECT_GE(boxBefore, 8);
    EXPECT_LE(boxBefore, 25);
    // A draw without a zoom keeps the symbol as it is.
    const float keptX = equal->DPoints()[0].x;
    equal->Draw(1);
    EXPECT_EQ(equal->DPoints()[0].x, keptX);

    view_.width = 2.5;
    equal->ComputeExtents(4);  // the views refresh the screen boxes after a zoom
    EXPECT_GT(equal->Extents()->right - equal->Extents()->left, 25);
    view_.strokes.clear();
    equal->Draw(1);
    EXPECT_NEAR(PixelLength(equal->DPoints()[0], equal->DPoints()[1]), before, 1.0);
    EXPECT_EQ(view_.strokes.size(), 2u);
    const int16_t boxAfter = equal->Extents()->right - equal->Extents()->left;
    EXPECT_NEAR(boxAfter, boxBefore, 1);
}

TEST_F(ConstraintSymbols, AnEqualSignStandsByBothGeometriesAndItsBoxHoldsBoth) {
    DCMClass* equal = Make(dcmkind::equalLength, Pt3D(0, 0, 0));
    const Pt3D both[2] = {Pt3D(-2, 0, 0), Pt3D(2, 1, 0)};
    equal->AssignPts(both, 2);
    view_.strokes.clear();
    equal->Draw(1);
    ASSERT_EQ(equal->NumDPoints(), 8);
    EXPECT_EQ(view_.strokes.size(), 4u);
    Pt3D lo, hi;
    equal->GetExtents(0, &lo, &hi);
    EXPECT_LT(lo.x, -2.0);
    EXPECT_GT(hi.x, 2.0);
    EXPECT_GT(hi.y, 1.0);
}

TEST_F(ConstraintSymbols, WithoutGeometryNothingIsDrawnOrFramedAndPicksReportKindThree) {
    auto* lost = new DCMClass(dcmkind::horizontal);
    kept_.emplace_back(lost);
    lost->Draw(1);
    EXPECT_TRUE(view_.strokes.empty());
    Pt3D lo(7, 7, 7), hi(7, 7, 7);
    lost->GetExtents(0, &lo, &hi);
    EXPECT_EQ(lo, Pt3D(7, 7, 7));

    DCMClass* offset = Make(dcmkind::offset, Pt3D(0, 0, 0));
    const Pt3D two[2] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0)};
    offset->AssignPts(two, 2);
    offset->Draw(1);
    // The stroke and an arrowhead at each end.
    EXPECT_EQ(view_.strokes.size(), 3u);
    offset->GetExtents(0, &lo, &hi);
    EXPECT_EQ(lo, Pt3D(0, 0, 0));
    EXPECT_EQ(hi, Pt3D(3, 0, 0));

    PickRequest request;
    PickResult hit;
    request.pickOutline = 0;
    hits_.onStrokes = 1;
    EXPECT_EQ(offset->Pick(&request, &hit, nullptr), 0) << "strokes count only when the request asks";
    EXPECT_EQ(hits_.anchorCount, 1) << "only the anchor is tested";
    EXPECT_EQ(offset->AllocatedPts(), 2);
    request.pickOutline = 1;
    EXPECT_EQ(offset->Pick(&request, &hit, nullptr), 1);
    EXPECT_EQ(hit.kind, 3);
    hits_.onStrokes = 0;
    hits_.onAnchor = 1;
    request.pickOutline = 0;
    PickResult anchor;
    EXPECT_EQ(offset->Pick(&request, &anchor, nullptr), 1);
    EXPECT_EQ(anchor.kind, 3);
}

}  // namespace
}  // namespace torvex::test
