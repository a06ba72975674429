// Box picks on fake entities in a fixed view, with the candidates from the
// view's pick index and from the model list: an inside box toggles, a
// crossing box takes an outline that crosses it and not a lone vertex, the
// tight box replaces the loose one in a view off the axes, a plan view trusts
// the cached box, and vertex mode marks the vertices inside.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/selection/pick/pick_fakes.h"

namespace torvex::test {
namespace {

class BoxPickTest : public ::testing::TestWithParam<bool> {
  protected:
    BoxPickTest() { host.useIndex = GetParam(); }

    RecordingHooks hooks;
    FakeSelectPrefs prefs;
    FakePickHost host;
    PickModel model;
    Selection sel;
    Picker picker{sel};
    PickRequest request;
};

// A circle of radius r around (cx, cy) as 72 outline points.
std::vector<Pt3D> Circle(double cx, double cy, double r) {
    std::vector<Pt3D> points;
    for (int i = 0; i < 72; ++i) {
        const double a = i * 3.14159265358979 / 36.0;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
    }
    return points;
}

TEST_P(BoxPickTest, InsideBoxAroundASelectedLineDeselectsThenSelects) {
    PickEntity* line = model.Add(ENT_LINE, Segment(10, 10, 30, 10));
    PickEntity* outside = model.Add(ENT_LINE, Segment(10, 50, 30, 50));
    sel.Select(line, false, 1, false);
    ASSERT_EQ(sel.Count(), 1);
    const PickBoxRect box{5, 5, 35, 15};
    picker.BoxSelect(box, request);
    EXPECT_EQ(sel.Count(), 0);
    EXPECT_EQ(line->Flags().selected, 0);
    picker.BoxSelect(box, request);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, line);
    EXPECT_EQ(sel.Record(0).kind, PICK_KIND_IN_BOX);
    EXPECT_TRUE(line->Flags().TestBits(FLAG_SELECTED_WHOLE, 1));
    EXPECT_EQ(outside->Flags().selected, 0);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_P(BoxPickTest, CrossingTakesACircleNotALoneVertex) {
    prefs.entireExtents = false;
    request.pickVertices = 1;
    sel.SetVertexMode(false);
    PickEntity* circle = model.Add(ENT_CIRCLE, Circle(20, 20, 5));
    PickEntity* poly = model.Add(ENT_POLY, Segment(40, 10, 60, 10),
                                 {Pt3D(40, 10, 0), Pt3D(50, 20, 0), Pt3D(60, 10, 0), Pt3D(60, 30, 0)});
    // The box cuts the circle's outline on its right and holds one vertex of the polyline.
    picker.BoxSelect(PickBoxRect{23, 15, 51, 25}, request);
    EXPECT_EQ(circle->Flags().selected, 1);
    EXPECT_EQ(poly->Flags().selected, 0);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).entity, circle);
    // A box inside the circle that its outline never enters takes nothing.
    sel.DeselectAll(false);
    picker.BoxSelect(PickBoxRect{18, 18, 22, 22}, request);
    EXPECT_EQ(sel.Count(), 0);
}

TEST_P(BoxPickTest, TightBoxReplacesTheLooseOneOffTheAxes) {
    host.normal = Pt3D(0.57735, 0.57735, 0.57735);
    // Tight box 10..20 × 10..20; the cached box is looser.
    PickEntity* surface = model.Add(ENT_ASURF, Circle(15, 15, 5));
    surface->SetCachedBox(Pt3D(5, 5, -1), Pt3D(25, 25, 1));
    // The box overlaps the loose box but does not hold the tight one.
    picker.BoxSelect(PickBoxRect{12, 8, 30, 22}, request);
    EXPECT_EQ(surface->Flags().selected, 0);
    EXPECT_NEAR(surface->Extents()->viewMin.x, 10.0, 1e-9);
    EXPECT_NEAR(surface->Extents()->viewMax.y, 20.0, 1e-9);
    EXPECT_GE(host.changedExtents, 1);

    // A box that holds the tight box but not the loose one selects it.
    surface->SetCachedBox(Pt3D(5, 5, -1), Pt3D(25, 25, 1));
    picker.BoxSelect(PickBoxRect{8, 8, 22, 22}, request);
    EXPECT_EQ(surface->Flags().selected, 1);
    EXPECT_NEAR(surface->Extents()->viewMin.x, 10.0, 1e-9);
}

TEST_P(BoxPickTest, PlanViewTrustsTheCachedBox) {
    PickEntity* surface = model.Add(ENT_ASURF, Circle(15, 15, 5));
    surface->SetCachedBox(Pt3D(5, 5, -1), Pt3D(25, 25, 1));
    const int before = surface->extentRequests;
    PickResult record;
    EXPECT_FALSE(picker.BoxTest(request, surface, PickBoxRect{8, 8, 22, 22}, record));
    EXPECT_EQ(surface->extentRequests, before);  // no tight box computed
    EXPECT_NEAR(surface->Extents()->viewMin.x, 5.0, 1e-9);
    EXPECT_TRUE(picker.BoxTest(request, surface, PickBoxRect{5, 5, 25, 25}, record));
    EXPECT_EQ(record.kind, PICK_KIND_IN_BOX);
    EXPECT_EQ(record.entity, surface);
}

TEST_P(BoxPickTest, BoxToleranceTakesAnEntityEnclosingTheShrunkBox) {
    host.normal = Pt3D(0.6, 0.0, 0.8);
    request.boxTolerance = 1;
    PickEntity* big = model.Add(ENT_ASURF, Circle(50, 50, 40));  // 10..90
    PickResult record;
    // The entity reaches at least the aperture (12) into the box on every side.
    EXPECT_TRUE(picker.BoxTest(request, big, PickBoxRect{0, 0, 100, 100}, record));
    EXPECT_TRUE(picker.BoxTest(request, big, PickBoxRect{20, 20, 80, 80}, record));
    EXPECT_FALSE(picker.BoxTest(request, big, PickBoxRect{-5, 20, 80, 80}, record));
}

TEST_P(BoxPickTest, VertexModeMarksTheVerticesInside) {
    prefs.entireExtents = false;
    request.pickVertices = 1;
    sel.SetVertexMode(true);
    const std::vector<Pt3D> corners{Pt3D(10, 10, 0), Pt3D(30, 10, 0), Pt3D(30, 30, 0), Pt3D(10, 30, 0)};
    PickEntity* poly = model.Add(ENT_POLY, corners, corners);
    picker.BoxSelect(PickBoxRect{5, 5, 35, 15}, request);
    std::vector<int32_t> marked;
    for (const PointMark& m : poly->PointMarks())
        marked.push_back(m.index);
    EXPECT_EQ(marked, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(poly->Flags().selected, 0);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{0, 1}));

    // A box around all four vertices marks none of them: the polyline is
    // caught whole, and its vertex selection gives way to it.
    picker.BoxSelect(PickBoxRect{5, 5, 35, 35}, request);
    EXPECT_TRUE(poly->PointMarks().empty());
    EXPECT_EQ(poly->Flags().selected, 1);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Record(0).kind, PICK_KIND_IN_BOX);
    EXPECT_TRUE(SelListAgrees(sel));
}

INSTANTIATE_TEST_SUITE_P(Candidates, BoxPickTest, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "FromIndex" : "FromModelList"; });

}  // namespace
}  // namespace torvex::test
