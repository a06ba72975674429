// A drawing window of the program (Qt offscreen) whose top view shows one
// world unit per pixel, centred on the world origin, with the cursor and snap
// state of the program; entities are put into the window's model list. Grid
// snapping is off unless a test turns it on, so that a cursor near nothing
// keeps its raw point.
#pragma once

#include <gtest/gtest.h>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_candidates.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {

class SnapTrackFixture : public ProgramWindowsFixture {
  protected:
    // The program's own texts, so that the hints the feedback draws have their words.
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        window_ = shell_Services().CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        ASSERT_NE(gCurView, nullptr);
        ASSERT_NE(gSCData, nullptr);
        ASSERT_NE(ModelList, nullptr);
        Scale(1.0);
        s_ = gSCData;
        s_->Reset(2);
        s_->SetSnapFilter(9, 0, 0);
        s_->ForgetCursorPosition();
    }
    void TearDown() override {
        snap_SetFullWalk(false);
        if (gSCData != nullptr)
            gSCData->Reset(2);
        ProgramWindowsFixture::TearDown();
    }

    // The top view at `pixels` pixels per world unit, the origin at the centre
    // of an even-sized view, so that whole units land on whole pixels.
    void Scale(double pixels) {
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        const EntRect r = gCurView->ScreenRect();
        const int w = (r.right - r.left) & ~1, h = (r.bottom - r.top) & ~1;
        ASSERT_GT(w, 200);
        ASSERT_GT(h, 200);
        gCurView->SetScreenExtents(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                                   static_cast<int16_t>(r.left + w), static_cast<int16_t>(r.top + h));
        gCurView->SetViewWindow(-w / (2 * pixels), -h / (2 * pixels), -100, w / (2 * pixels),
                                h / (2 * pixels), 100);
        Redraw();
        gCurView->PointToScreen(Pt3D(), &cx_, &cy_);
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(Pt3D(10 / pixels, -10 / pixels, 0), &x, &y);
        ASSERT_EQ(x, cx_ + 10);
        ASSERT_EQ(y, cy_ + 10);
    }

    void Redraw() { view_Host().Redraw(*gCurView, RENDER_WIREFRAME); }

    // An entity of the window's model list (which owns it).
    template <typename T>
    T* Add(T* entity) {
        EXPECT_TRUE(ModelList->Append(entity));
        return entity;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Add(new LineClass(&a, &b)); }

    // Tracks the cursor at the pixel (dx, dy) from the origin's pixel (y down).
    void TrackAt(int dx, int dy) {
        s_->ForgetCursorPosition();
        s_->Track(static_cast<int16_t>(cx_ + dx), static_cast<int16_t>(cy_ + dy), 0, SNAP_KEY_MOTION);
    }
    // The recent points, as tracking left them.
    void Recent(std::initializer_list<Pt3D> points) {
        s_->recentCount = 0;
        for (const Pt3D& p : points)
            s_->recentPoints[static_cast<size_t>(s_->recentCount++)] = p;
    }
    void Tracked(std::initializer_list<Pt3D> points) {
        s_->trackedCount = 0;
        for (const Pt3D& p : points)
            s_->trackedPoints[static_cast<size_t>(s_->trackedCount++)] = p;
    }

    static void ExpectAt(const Pt3D& got, const Pt3D& want, double tolerance = 1e-9) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }

    int16_t window_ = -1;
    SCData* s_ = nullptr;
    int16_t cx_ = 0, cy_ = 0;  // the pixel of the world origin
};

}  // namespace torvex::test
