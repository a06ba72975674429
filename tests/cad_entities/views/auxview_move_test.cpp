// Drawing views moved on the sheet: the front view takes the views above and beside it
// along across their lines, a projected view slides along its line only, a free view
// goes anywhere; a move of the selection moves the frame only, leaving a section's
// cutting line where it lies in the parent's model space.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_move.h"
#include "modeling/display/view/view.h"
#include "modeling/math/matrix3d.h"

namespace torvex::test {
namespace {

enum Sheet { kFront, kTop, kRight, kIso, kViews };

std::unique_ptr<ViewClass> Camera(const Pt3D& eye, const Pt3D& up) {
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(eye, Pt3D(0, 0, 0), up);
    return camera;
}

// A sheet laid out as Model To Sheet lays it out: the front view low on the left, the top
// view above it, the right view beside it, the isometric view top right; every window 40
// by 20 about the model origin, every frame 40 by 20 units on the sheet.
class MovingViews : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelList = &model_;
        const Pt3D eyes[kViews] = {Pt3D(0, -100, 0), Pt3D(0, 0, 100), Pt3D(100, 0, 0), Pt3D(100, -100, 100)};
        const Pt3D ups[kViews] = {Pt3D(0, 0, 1), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 1)};
        const Pt3D corners[kViews] = {Pt3D(0, 40, 0), Pt3D(0, 80, 0), Pt3D(60, 40, 0), Pt3D(60, 80, 0)};
        for (int i = 0; i < kViews; ++i) {
            AuxViewClass& v = views_[i];
            v.SetSubType(AUXVIEW_MODEL);
            v.SetCamera(Camera(eyes[i], ups[i]));
            v.SetPtsArray({corners[i], corners[i] + Pt3D(40, -20, 0)});
            AuxViewSettings& s = v.Settings();
            s.frameMinX = -20;
            s.frameMaxX = 20;
            s.frameMinY = -10;
            s.frameMaxY = 10;
            s.sheetNormal = Pt3D(0, 0, 1);
            v.SyncCamera();
            model_.Append(&v);
        }
    }
    void TearDown() override {
        model_.Reset();
        ModelList = previous_;
    }
    std::array<Pt3D, kViews> Corners() {
        std::array<Pt3D, kViews> at;
        for (int i = 0; i < kViews; ++i)
            at[static_cast<size_t>(i)] = *views_[i].AccessPts(0);
        return at;
    }

    AppSettingsScope app_;
    EntListClass model_;
    EntListClass* previous_ = ModelList;
    AuxViewClass views_[kViews];
};

TEST_F(MovingViews, AViewMovesWithTheViewsProjectedFromItLinedUp) {
    struct Case {
        std::string name;
        Sheet moved;
        std::array<Pt3D, kViews> shifts;
    };
    const Pt3D by(5, 3, 0);
    const Case cases[] = {
        {"the front view, the top one across and the right one up",
         kFront,
         {by, Pt3D(5, 0, 0), Pt3D(0, 3, 0), Pt3D(0, 0, 0)}},
        {"the top view, along its line only",
         kTop,
         {Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 0)}},
        {"the right view, along its line only",
         kRight,
         {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(0, 0, 0)}},
        {"the isometric view, anywhere", kIso, {Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 0), by}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<Pt3D, kViews> before = Corners();
        const Pt3D took = auxview_MoveOnSheet(views_[c.moved], by, true, false);
        EXPECT_NEAR(took.x, c.shifts[c.moved].x, 1e-9);
        EXPECT_NEAR(took.y, c.shifts[c.moved].y, 1e-9);
        const std::array<Pt3D, kViews> after = Corners();
        for (size_t i = 0; i < kViews; ++i) {
            EXPECT_NEAR(after[i].x - before[i].x, c.shifts[i].x, 1e-9) << "view " << i;
            EXPECT_NEAR(after[i].y - before[i].y, c.shifts[i].y, 1e-9) << "view " << i;
        }
        // Lined up as before: the top view above the front view, the right one beside it.
        EXPECT_NEAR(views_[kTop].SheetOrigin().x, views_[kFront].SheetOrigin().x, 1e-9);
        EXPECT_NEAR(views_[kRight].SheetOrigin().y, views_[kFront].SheetOrigin().y, 1e-9);
    }
}

TEST_F(MovingViews, TheFrontViewIsTheOneTheOthersWereProjectedFrom) {
    Pt3D along;
    EXPECT_EQ(auxview_ProjectedFrom(views_[kFront], &along), nullptr);
    EXPECT_EQ(auxview_ProjectedFrom(views_[kTop], &along), &views_[kFront]);
    EXPECT_NEAR(std::abs(along.y), 1, 1e-12);
    EXPECT_EQ(auxview_ProjectedFrom(views_[kRight], &along), &views_[kFront]);
    EXPECT_NEAR(std::abs(along.x), 1, 1e-12);
    EXPECT_EQ(auxview_ProjectedFrom(views_[kIso], &along), nullptr);
    EXPECT_EQ(auxview_ProjectedViews(views_[kFront]).size(), 2u);
}

// A move of the selection (a drag or a nudge) translates the view: the frame goes (a
// section across its cutting line only), the cutting line on the parent stays, the camera's window is the
// same, and a selected view projected from it moves on its own, not carried.
TEST_F(MovingViews, MovingTheSelectionTakesTheFrameAndLeavesTheCuttingLine) {
    AuxViewClass section;
    section.SetSubType(AUXVIEW_SECTION);
    section.SetCamera(Camera(Pt3D(100, 0, 0), Pt3D(0, 0, 1)));
    section.SetPtsArray({Pt3D(120, 40, 0), Pt3D(160, 20, 0), Pt3D(3, 0, -5), Pt3D(3, 0, 5)});
    AuxViewSettings& s = section.Settings();
    s.frameMinX = -20, s.frameMaxX = 20, s.frameMinY = -10, s.frameMaxY = 10;
    s.sheetNormal = Pt3D(0, 0, 1);
    s.regenHold = 1;
    model_.Append(&section);
    link_Add(&views_[kFront], &section, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);

    Matrix3D move;
    move.Translate(4, -2, 0);
    section.Transform(1, move);
    EXPECT_NEAR(section.AccessPts(0)->x, 124, 1e-9);
    // Cut along a vertical line of the front view, it slides across that line only.
    EXPECT_NEAR(section.AccessPts(1)->y, 20, 1e-9);
    EXPECT_NEAR(section.AccessPts(2)->x, 3, 1e-9);
    EXPECT_NEAR(section.AccessPts(3)->z, 5, 1e-9);
    EXPECT_EQ(s.frameMinX, -20);

    // The top view selected with the front view: the front view does not carry it.
    views_[kTop].Flags().SetSelected(1);
    const std::array<Pt3D, kViews> before = Corners();
    views_[kFront].Transform(1, move);
    const std::array<Pt3D, kViews> after = Corners();
    EXPECT_NEAR(after[kFront].x - before[kFront].x, 4, 1e-9);
    EXPECT_NEAR(after[kTop].x - before[kTop].x, 0, 1e-9);
    EXPECT_NEAR(after[kRight].y - before[kRight].y, -2, 1e-9);
    link_RemoveAll(&section, 0, 0);
}

// What is drawn on a view through its camera, a dimension placed in it as much as its
// generated curves, lands on the sheet where the moved frame puts it.
TEST_F(MovingViews, WhatAViewShowsGoesWithItsFrame) {
    const Pt3D a(1, 0, 2), b(6, 0, 2);
    LineClass placed(&a, &b);
    link_Add(&views_[kIso], &placed, LINK_AUXVIEW_VIEWDEPEND, 0, LINK_STATE_NORMAL);
    const auto onSheet = [&] {
        kelList flat;
        views_[kIso].FlattenToList(&flat, true);
        EXPECT_EQ(flat.GetCount(), 1);
        std::unique_ptr<EntData> line(flat.GetCount() > 0 ? static_cast<EntData*>(flat.GetAt(0)) : nullptr);
        return line != nullptr ? std::array<Pt3D, 2>{*line->AccessPts(0), *line->AccessPts(1)}
                               : std::array<Pt3D, 2>{};
    };
    const std::array<Pt3D, 2> before = onSheet();
    Matrix3D move;
    move.Translate(-7, 4, 0);
    views_[kIso].Transform(1, move);
    const std::array<Pt3D, 2> after = onSheet();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(after[i].x - before[i].x, -7, 1e-9);
        EXPECT_NEAR(after[i].y - before[i].y, 4, 1e-9);
    }
    link_RemoveAll(&placed, 0, 0);
}

}  // namespace
}  // namespace torvex::test
