// A fixed top view for the plane surface's tests: world x and y map to screen
// pixels at a chosen zoom (world units per pixel) about the screen point
// (400, 300), y up on the model and down on the screen; a model list, the
// application state, and a spy of the planes' questions of the program.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/planes/plane.h"

namespace torvex::test {

class TopViewServices : public EntServices {
  public:
    double perPixel = 0.1;
    Pt3D WorldToView(const Pt3D& p) const override { return p; }
    void ViewToScreen(const Pt3D& p, int32_t* x, int32_t* y) const override {
        *x = static_cast<int32_t>(std::lround(400.0 + p.x / perPixel));
        *y = static_cast<int32_t>(std::lround(300.0 - p.y / perPixel));
    }
    Pt3D ScreenToWorld(int x, int y) const override {
        return Pt3D((x - 400) * perPixel, (300 - y) * perPixel, 0.0);
    }
    EntRect ViewScreenRect() const override { return EntRect{0, 0, 800, 600}; }
    double ViewWidth() const override { return 800 * perPixel; }
};

// The planes' questions: the pointer of the drag event, the selection's size,
// and the sketch follow-ups asked for.
class PlaneSpy : public PlaneServices {
  public:
    Pt3D pointer;
    int32_t selected = 1;
    bool sketching = false;
    std::vector<Matrix3D> follows;
    void sketch_FollowPlane(SurfClass&, const Matrix3D& matrix) override { follows.push_back(matrix); }
    bool sketch_IsActive() const override { return sketching; }
    bool PointerPosition(Pt3D* out) const override {
        *out = pointer;
        return true;
    }
    int32_t SelectedCount() const override { return selected; }
};

class PlaneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        savedModel_ = ModelList;
        ModelList = &model_;
        previousServices_ = ent_InstalledServices();
        ent_SetServices(&view);
        plane_SetServices(&spy);
        plane_ResetDrag();
        plane_SetAngleSnap(false);
    }
    void TearDown() override {
        plane_SetAngleSnap(false);
        plane_ResetDrag();
        plane_SetServices(nullptr);
        ent_SetServices(previousServices_);
        model_.Clear(1);
        ModelList = savedModel_;
    }

    // A styled plane in the model through a centre with a normal.
    SurfClass* AddPlane(const Pt3D& centre, const Pt3D& normal, int style) {
        SurfClass* plane = plane_New(centre, normal, style);
        plane->Flags().shown = 1;
        model_.Append(plane);
        return plane;
    }

    // One drag event of a handle: the pointer moves by (dx, dy) pixels on the screen.
    void DragEvent(SurfClass& plane, int32_t handle, double dx, double dy) {
        plane.fields.currentHandle = handle;
        const Pt3D step(dx * view.perPixel, -dy * view.perPixel, 0.0);
        spy.pointer = spy.pointer + step;
        Matrix3D move;
        move.Translate(step.x, step.y, step.z);
        move.SetType(MATRIX3D_TRANSLATION);
        plane.Transform(1, move);
    }

    static double AngleBetween(const Pt3D& a, const Pt3D& b) {
        const double c = (a * b) / (a.Length() * b.Length());
        return std::acos(std::max(-1.0, std::min(1.0, c))) * 180.0 / M_PI;
    }

    TopViewServices view;
    PlaneSpy spy;
    EntListClass model_{EntListOwnership::Owning};

  private:
    AppSettingsScope app_;
    EntListClass* savedModel_ = nullptr;
    EntServices* previousServices_ = nullptr;
};

}  // namespace torvex::test
