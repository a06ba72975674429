// Cameras: eye and target, the near and far distances for the renderers,
// opposite and turned views, rotation about a view axis, classifying and
// naming standard cameras, the work-plane view and the rotatable user view.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_frame.h"
#include "modeling/display/view/view_list.h"
#include "tests/display/view_fixture.h"

namespace {

using torvex::test::ViewFixture;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class Cameras : public ViewFixture {};

TEST_F(Cameras, EyeAndTarget) {
    ViewClass v;
    EXPECT_EQ(v.SetEyeAndTarget(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0)), 1);
    const ViewData& d = v.Data();
    ExpectNear(d.normal, Pt3D(0, 0, -1), 1e-12, "normal");
    ExpectNear(d.up, Pt3D(0, 1, 0), 1e-12, "up");
    ExpectNear(d.eye, Pt3D(0, 0, 10), 1e-12, "eye");
    Pt3D p(1, 2, 3);
    v.WorldToViewPoints(1, &p);
    ExpectNear(p, Pt3D(1, 2, 3), 1e-12, "identity axes");

    v.SetEyeAndTarget(Pt3D(5, 5, 10), Pt3D(5, 5, 0), Pt3D(0, 1, 0));
    Pt3D points[2] = {Pt3D(5, 5, 0), Pt3D(5, 5, 10)};
    v.WorldToViewPoints(2, points);
    ExpectNear(points[0], Pt3D(0, 0, 0), 1e-12, "target at the origin");
    ExpectNear(points[1], Pt3D(0, 0, 10), 1e-12, "eye on +z");
    ExpectNear(v.ViewToWorld(Pt3D(0, 0, 10)), Pt3D(5, 5, 10), 1e-12, "inverse");

    // An eye on its target leaves the camera as it was.
    const ViewData before = v.Data();
    EXPECT_EQ(v.SetEyeAndTarget(Pt3D(1, 1, 1), Pt3D(1, 1, 1), Pt3D(0, 0, 1)), 0);
    ExpectNear(v.Data().eye, before.eye, 0, "kept");
    EXPECT_EQ(v.Data().matrix.m[3][0], before.matrix.m[3][0]);
}

TEST_F(Cameras, NearAndFarForTheRenderers) {
    globals->ModelBoxMin = Pt3D(-1, -1, -20);
    globals->ModelBoxMax = Pt3D(1, 1, 30);
    globals->ModelBoxValid = 1;
    struct Case {
        double distance;
        int eyeClip;
        double zmin, zmax;  // the scene's depth in view space
        double nearD, farD, eyeZ;
    } cases[] = {
        {100, 0, -20, 30, 57.5, 132.5, 100},     // margins of 25 % in front and behind
        {10, 0, -20, 30, 0.01, 77.125, 44.625},  // inside the scene: the eye steps back
        {100, 1, -20, 30, 65, 132.5, 100},       // eye clip: 10 % in front
        {100, 0, 0.2, 0.6, 96.9, 102.3, 100},    // thinner than 1: 10 deep
        {10, 1, -20, 30, 0.01, 42.5, 10},        // eye clip: near only pushed off 0
    };
    for (const Case& c : cases) {
        globals->ModelBoxMin.z = c.zmin;
        globals->ModelBoxMax.z = c.zmax;
        host_.eyeClip = c.eyeClip;
        ViewClass v;
        v.SetEyeAndTarget(Pt3D(0, 0, c.distance), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view_SetCurrent(&v);
        Pt3D eye, target;
        double n = 0, f = 0;
        v.GetEyeAndTarget(&eye, &target, &n, &f, 0);
        EXPECT_NEAR(n, c.nearD, 1e-9) << c.distance << " " << c.eyeClip;
        EXPECT_NEAR(f, c.farD, 1e-9) << c.distance << " " << c.eyeClip;
        EXPECT_NEAR(eye.z, c.eyeZ, 1e-9);
        view_SetCurrent(nullptr);
    }
    // The grid widens a copy of the box: the application's box stays the model's.
    host_.gridShown = true;
    host_.gridMin = Pt3D(-5, -5, -100);
    host_.gridMax = Pt3D(5, 5, 0);
    globals->ModelBoxMin.z = -20;
    globals->ModelBoxMax.z = 30;
    host_.eyeClip = 0;
    ViewClass v;
    v.SetEyeAndTarget(Pt3D(0, 0, 200), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    view_SetCurrent(&v);
    Pt3D eye, target;
    double n = 0, f = 0;
    v.GetEyeAndTarget(&eye, &target, &n, &f, 0);
    EXPECT_NEAR(f, 200 + 100 + 0.25 * 130, 1e-9);
    EXPECT_EQ(globals->ModelBoxMin.z, -20);
    // Perspective: the eye at the perspective distance.
    v.Data().perspectiveDistance = 400;
    v.GetEyeAndTarget(&eye, &target, &n, &f, 1);
    EXPECT_NEAR(eye.z, 400, 1e-9);
    EXPECT_NEAR(n, 400 - (30 + 0.25 * 130), 1e-9);
    view_SetCurrent(nullptr);
    // Without the application state: the plain camera.
    {
        AppSettings* saved = globals;
        globals = nullptr;
        v.GetEyeAndTarget(&eye, &target, &n, &f, 0);
        globals = saved;
    }
    EXPECT_EQ(n, 0.001);
    EXPECT_NEAR(f, 200, 1e-9);
}

TEST_F(Cameras, OppositeViewTwiceGivesTheOriginal) {
    view_RedefineStandardViews(0);
    view_ApplyView(VIEW_APPLY_SUBTYPE, 2, "");
    gWindowView->SetViewWindow(10, 10, 0, 30, 30, 0);
    gWindowView->DoCommand(14);
    EXPECT_EQ(gWindowView->IsSubType(), 5);                // front -> back
    EXPECT_NEAR(gWindowView->Data().viewMin.x, 10, 1e-9);  // the zoom stays
    gWindowView->DoCommand(14);
    EXPECT_EQ(gWindowView->IsSubType(), 2);

    // A named view turns through the user view: the eye mirrored through the reference point.
    ViewClass* named = AddView(20, "Mine", true);
    named->SetEyeAndTarget(Pt3D(3, -4, 5), Pt3D(1, 1, 1), Pt3D(0, 0, 1));
    named->SetViewWindow(0, 0, 0, 40, 40, 0);
    const Pt3D eye = named->Data().eye;
    named->OppositeView();
    ASSERT_NE(gWindowView, named);
    EXPECT_STREQ(gWindowView->GetViewName(), "User View");
    ExpectNear(gWindowView->Data().eye, Pt3D(2, 2, 2) - eye, 1e-4, "mirrored");
    EXPECT_NEAR(gWindowView->Data().viewMax.x, 40, 1e-9);
    ExpectNear(named->Data().eye, eye, 0, "the named view itself is not changed");
    gWindowView->OppositeView();
    ExpectNear(gWindowView->Data().eye, eye, 1e-4, "twice: the original eye");

    // Turned half round its up direction (orthogonal to the line of sight):
    // the eye goes through the reference point to the other side.
    ViewClass* user = gWindowView;
    user->SetEyeAndTarget(Pt3D(10, 0, 3), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const Pt3D up = user->Data().up;
    user->TurnAround();
    ExpectNear(gWindowView->Data().eye, Pt3D(-10, 0, -3), 1e-4, "turned");
    ExpectNear(gWindowView->Data().up, up, 1e-9, "the up stays");
}

TEST_F(Cameras, RotateAboutViewAxis) {
    ViewClass* v = AddView(20, "Mine", true);
    v->SetEyeAndTarget(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    const int redraws = host_.redraws;
    // About the view's depth axis through the origin: the picture turns, the
    // eye and the reference point stay on the axis.
    v->RotateAboutViewAxis(3, Pt3D(0, 0, 0), 90);
    EXPECT_EQ(host_.redraws, redraws + 1);
    ExpectNear(v->Data().eye, Pt3D(0, 0, 10), 1e-9, "eye");
    EXPECT_NEAR(std::fabs(v->Data().up.x), 1, 1e-9);
    // About a centre off the axis the reference point moves.
    v->RotateAboutViewAxis(3, Pt3D(5, 0, 0), 180);
    ExpectNear(v->Data().reference, Pt3D(10, 0, 0), 1e-9, "reference moved");
    // Any other axis leaves the camera.
    const Pt3D eye = v->Data().eye;
    v->RotateAboutViewAxis(7, Pt3D(5, 0, 0), 45);
    ExpectNear(v->Data().eye, eye, 1e-9, "no axis");
}

TEST_F(Cameras, ClassifyingAndNaming) {
    const double k = 0.391424;
    struct Case {
        Pt3D eye, up;
        int16_t code;
        const char* name;
    } cases[] = {
        {Pt3D(0, -500, 0), Pt3D(0, 0, 1), 2, "Front"},  // one name per code
        {Pt3D(500, 0, 0), Pt3D(0, 0, 1), 1, "Right"},
        {Pt3D(-500, 0, 0), Pt3D(0, 0, 1), 4, "Left"},
        {Pt3D(0, 500, 0), Pt3D(0, 0, 1), 5, "Back"},
        {Pt3D(0, 0, 500), Pt3D(0, 1, 0), 3, "Top"},
        {Pt3D(0, 0, -500), Pt3D(0, -1, 0), 6, "Bottom"},
        {Pt3D(0, 0, 500), Pt3D(1, 0, 0), 3, "Top"},
        {Pt3D(500, 500, 500), Pt3D(0, 0, 1), 30, "Top Back Right"},
        {Pt3D(500, -500, 500), Pt3D(0, 0, 1), 31, ""},
        {Pt3D(0.764351, -0.5124, k), Pt3D(0, 0, 1), 39, "Trimetric"},
        {Pt3D(0, -500, 0.0001), Pt3D(0, 0, 1), 2, "Front"},  // within the tolerance
        // the orthogonalised up of a corner camera is no standard up
        {Pt3D(500, 500, 500), Pt3D(-0.408248, -0.408248, 0.816497), -1, "Custom"},
        {Pt3D(3, 4, 5), Pt3D(0, 0, 1), -1, "Custom"},
    };
    for (const Case& c : cases) {
        int16_t code = 0;
        std::string name = "unset";
        EXPECT_EQ(view_ClassifyCamera(c.eye, Pt3D(0, 0, 0), c.up, &code, &name), 1);
        EXPECT_EQ(code, c.code) << c.eye.x << " " << c.eye.y << " " << c.eye.z;
        EXPECT_EQ(name, c.name) << c.code;
    }
    // Every standard direction with a vertical up is recognised and named.
    for (int code : {1, 2, 3, 4, 5, 6, 30, 31, 32, 33, 34, 35, 36, 37, 39}) {
        const int index = view_StandardCodeIndex(code);
        const StandardDirection& entry = view_StandardEntry(index, false);
        int16_t found = 0;
        std::string name;
        view_ClassifyCamera(entry.offset, Pt3D(0, 0, 0), entry.up, &found, &name);
        EXPECT_EQ(found, code);
        std::string expected;
        view_StandardViewName(&expected, code);
        EXPECT_EQ(name, expected) << code;
    }
    std::string text = "kept";
    EXPECT_EQ(view_StandardViewName(&text, 38), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(view_StandardViewName(&text, 7), 1);
    EXPECT_EQ(text, "Isometric");
}

TEST_F(Cameras, WorkPlaneViewIsMadeOnceAndReAimed) {
    CPClass plane(CP_SUBTYPE_CURRENT);
    plane.SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 0));
    plane.UpdateDisplayAxes();
    CPClass* previous = ActivePlane;
    ActivePlane = &plane;
    AddView(3, "Top", true);
    gWindowView->DoCommand(12);
    ViewClass* planeView = gWindowView;
    EXPECT_EQ(planeView->IsSubType(), 200);
    EXPECT_STREQ(planeView->GetViewName(), "Plane View");
    ExpectNear(planeView->Data().eye, Pt3D(100, 0, 0), 1e-4, "along the normal");
    ExpectNear(planeView->Data().up, Pt3D(0, 0, 1), 1e-9, "the plane's Y axis");
    const int32_t count = views_.Count();
    plane.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    plane.UpdateDisplayAxes();
    gWindowView->DoCommand(12);
    EXPECT_EQ(gWindowView, planeView);
    EXPECT_EQ(views_.Count(), count);
    ExpectNear(planeView->Data().eye, Pt3D(0, 0, 100), 1e-4, "re-aimed");

    host_.defineAnswer = 0;  // the user cancels the plane definition: nothing moves
    planeView->Data().eye = Pt3D(1, 2, 3);
    gWindowView->DoCommand(13);
    ExpectNear(planeView->Data().eye, Pt3D(1, 2, 3), 0, "cancelled");
    ActivePlane = previous;
}

TEST_F(Cameras, UserViewTakesTheWindowViewsCamera) {
    view_RedefineStandardViews(0);
    view_ApplyView(VIEW_APPLY_SUBTYPE, 7, "");
    ViewClass* iso = gWindowView;
    iso->SetViewWindow(-20, -20, 0, 20, 20, 0);
    ViewClass* user = viewtool_UseCustomView();
    ASSERT_NE(user, nullptr);
    EXPECT_NE(user, iso);
    EXPECT_EQ(gWindowView, user);
    EXPECT_EQ(user->IsSubType(), 20);
    ExpectNear(user->Data().eye, iso->Data().eye, 1e-3, "same camera");
    EXPECT_NEAR(user->Data().viewMin.x, -20, 1e-9);
    // Again: the same user view, no new one.
    const int32_t count = views_.Count();
    view_ApplyView(VIEW_APPLY_SUBTYPE, 3, "");
    EXPECT_EQ(viewtool_UseCustomView(), user);
    EXPECT_EQ(views_.Count(), count);
    ExpectNear(user->Data().normal, Pt3D(0, 0, -1), 1e-9, "now the top camera");
}

}  // namespace
