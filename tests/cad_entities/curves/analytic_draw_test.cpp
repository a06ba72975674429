// Drawing and picking circles, conics and ellipses as the recording services see
// it: a whole circle goes to the EPS writer as one arc when it can take it (else
// as its polyline), arcs are picked at their centre, hidden def points are no part
// of a circle or an ellipse, direction arrows, conic construction lines, and the
// box of a circle without display points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

// The recording services with an EPS writer and a pick record of one hit.
class AnalyticDrawServices : public CurveRecordingServices {
  public:
    bool writesArcs = true;
    std::vector<std::vector<double>> arcs;
    int hitCount = 1, hitKind = 1, hitIndex = 0;
    int cleared = 0;

    bool eps_Arc(const Pt3D& c, double r, double a0, double a1) override {
        arcs.push_back({c.x, c.y, c.z, r, a0, a1});
        return writesArcs;
    }
    bool PickWantsDefPoints(const PickRequest*) const override { return true; }
    int Selection_HitTestEntity(EntData&, PickRequest*, PickResult*, void*) override { return 1; }
    int PickResultCount(const PickResult*) const override { return hitCount; }
    int PickResultLastKind(const PickResult*) const override { return hitKind; }
    int PickResultLastIndex(const PickResult*) const override { return hitIndex; }
    void PickResultClear(PickResult*) override { ++cleared; }
};

class AnalyticDrawTest : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        ent_SetServices(&services);
    }
    AnalyticDrawServices services;
};

// A stand-in hit record: the services answer for it.
PickResult* AnyHit() {
    static char record;
    return reinterpret_cast<PickResult*>(&record);
}

TEST_F(AnalyticDrawTest, WholeCirclesGoToTheEpsWriterAsArcs) {
    CircleClass circle(Pt3D(1, 2, 0), 3);
    globals->PostScriptOutput = 1;
    circle.Draw(1);
    ASSERT_EQ(services.arcs.size(), 1u);
    EXPECT_EQ(services.arcs[0], (std::vector<double>{1, 2, 0, 3, 0, 360}));
    EXPECT_TRUE(services.polylines.empty());
    EXPECT_EQ(services.drewSomething, 1);

    // Cases the arc cannot carry, or a writer that does not take it: the polyline.
    struct Case {
        const char* what;
        std::function<void(CircleClass&)> change;
    };
    const Case cases[] = {
        {"tilted",
         [](CircleClass& c) {
             c.SetNormalAndFrame({0, 1, 1});
         }},
        {"patterned", [](CircleClass& c) { c.Pen().SetPattern(3); }},
        {"arrowhead",
         [](CircleClass& c) {
             c.Pen().SetArrowEndShow(true);
             c.Pen().SetArrowEndStyle(2);
         }},
        {"in a drawing view", [](CircleClass& c) { c.Flags().ownerViewId = 7; }},
        {"arc", [](CircleClass& c) { c.StoreStartAngle(10); }},
    };
    for (const Case& c : cases) {
        CircleClass other(Pt3D(1, 2, 0), 3);
        c.change(other);
        services.arcs.clear();
        services.polylines.clear();
        other.Draw(1);
        EXPECT_TRUE(services.arcs.empty()) << c.what;
        EXPECT_EQ(services.polylines.size(), 1u) << c.what;
    }
    services.writesArcs = false;
    services.polylines.clear();
    circle.Draw(1);
    EXPECT_EQ(services.polylines.size(), 1u);
    globals->PostScriptOutput = 0;
}

TEST_F(AnalyticDrawTest, ArcsArePickedAtTheirCentreAndCentresAreHidden) {
    // An arc from 30 to 60 degrees about (50, 50): its box lies away from the centre.
    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_ANGLES);
    const Pt3D pts[3] = {{50, 50, 0}, {58.660254037844386, 55, 0}, {55, 58.660254037844386, 0}};
    arc.AssignPts(pts, 3);
    ASSERT_EQ(arc.Update(), 1);
    EXPECT_TRUE(arc.PickScreenBox(51, 49, 6));
    EXPECT_FALSE(arc.PickScreenBox(54, 46, 6));
    CircleClass full(Pt3D(50, 50, 0), 10);

    // A hit on the hidden centre of a centre-and-point circle is no hit.
    EXPECT_EQ(full.Pick(nullptr, AnyHit(), nullptr), 0);
    EXPECT_EQ(services.cleared, 1);
    services.hitIndex = 1;  // the point on the circle
    EXPECT_EQ(full.Pick(nullptr, AnyHit(), nullptr), 1);
    full.Flags().displayOptions = 1;  // shown, the centre is pickable
    services.hitIndex = 0;
    EXPECT_EQ(full.Pick(nullptr, AnyHit(), nullptr), 1);

    // Ellipses: a pick that only hit hidden def points is refused.
    EllipseClass diag;
    diag.SetSubType(ELLIPSE_CENTER_CORNER);
    services.hitCount = 1;
    EXPECT_EQ(diag.Pick(nullptr, AnyHit(), nullptr), 0);
    services.hitCount = 2;
    EXPECT_EQ(diag.Pick(nullptr, AnyHit(), nullptr), 1);
    EllipseClass parallelogram;
    parallelogram.SetSubType(ELLIPSE_PARALLELOGRAM);
    EXPECT_EQ(parallelogram.Pick(nullptr, AnyHit(), nullptr), 0);
    services.hitKind = 2;  // a hit on the curve itself
    EXPECT_EQ(parallelogram.Pick(nullptr, AnyHit(), nullptr), 1);
}

TEST_F(AnalyticDrawTest, DirectionArrowsAndTheBoxWithoutDisplayPoints) {
    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_CENTER_SWEEP);
    const Pt3D pts[2] = {{0, 0, 0}, {2, 0, 0}};
    arc.AssignPts(pts, 2);
    arc.StoreSweepAngle(90);
    ASSERT_EQ(arc.Update(), 1);
    services.calls.clear();
    arc.Reverse(int16_t{1});
    EXPECT_EQ(services.Calls("vector").size(), 11u);  // ten along the arc, one along the normal
    EXPECT_DOUBLE_EQ(arc.GetStartAngle(), 0);         // drawing the direction changes nothing

    CircleClass full(Pt3D(1, 1, 1), 2);
    full.ClearDPoints();
    Pt3D min(1e9, 1e9, 1e9), max(-1e9, -1e9, -1e9);
    full.GetExtents(0, &min, &max);
    EXPECT_EQ(min, Pt3D(-1, -1, 1));
    EXPECT_EQ(max, Pt3D(3, 3, 1));
}

TEST_F(AnalyticDrawTest, ConicConstructionLinesWhenItsPointsShow) {
    ConicClass conic;
    conic.SetSubType(CONIC_THREE_POINTS);
    const Pt3D pts[3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    conic.AssignPts(pts, 3);
    conic.Draw(1);
    EXPECT_TRUE(services.dashed.empty());
    conic.Flags().displayOptions = 1;
    conic.Draw(1);
    ASSERT_EQ(services.dashed.size(), 2u);
    EXPECT_EQ(services.dashed[0].first, pts[0]);
    EXPECT_EQ(services.dashed[0].second, pts[2]);
    EXPECT_EQ(services.dashed[1].first, pts[1]);
}

}  // namespace
}  // namespace torvex::test
