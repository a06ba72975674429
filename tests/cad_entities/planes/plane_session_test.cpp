// Plane surfaces in the running program (under xvfb-run): pictures of blocks
// cut by clipping planes read back from the drawing window and probed, and a
// plane dragged by its handles with the Select tool through the real getter.
//
// Pictures: a block cut by a plane shows its section in the pen colour (cap
// mode 2) and in the cap colour (mode 3), and open (mode 0); with caps on
// selected only, the selected block alone is capped; a seventh clipping plane
// does not clip; a plane far from the origin on a 10,000-unit model is capped
// across the whole section; a plane is never clipped by another one; the
// OpenGL layer gives six clip planes and a stencil buffer.
//
// Drags: a selected plane dragged by a corner handle moves along its normal,
// by an edge handle turns; one Undo after each gives the plane back exactly;
// dragged again and saved, it reads back with its def points as dragged.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

const Color8 kBlockColour(0, 190, 0);
const Color8 kPenColour(0, 0, 255);
const Color8 kCapColour(255, 0, 0);

bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
}
bool Bluish(QRgb p) {
    return qBlue(p) > qGreen(p) + 60 && qBlue(p) > qRed(p) + 60;
}
bool Greenish(QRgb p) {
    return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40;
}

// The view looks along -direction at the target, `half` units from the centre to the window's side.
void LookAt(const Pt3D& target, const Pt3D& direction, double half) {
    if (gCurView == nullptr)
        return;
    gCurView->SetEyeAndTarget(target + direction * (4.0 * half), target, Pt3D(0, 0, 1));
    const ViewData& v = gCurView->Data();
    const double aspect = static_cast<double>(v.sMaxY - v.sMinY) / static_cast<double>(v.sMaxX - v.sMinX);
    gCurView->SetViewWindow(-half, -half * aspect, -20.0 * half, half, half * aspect, 20.0 * half);
}

QRgb At(const QImage* image, const Pt3D& world) {
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(world.x, world.y, world.z, &h, &v);
    return image != nullptr && image->valid(h, v) ? image->pixel(h, v) : 0;
}

const QImage* WindowPicture() {
    return qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
}

class PlaneSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(gRenderOptions, nullptr);
        keptMode_ = gRenderOptions->staticMode;
        keptClip_ = gRenderOptions->useClipPlanes;
        gRenderOptions->staticMode = RENDER_GOURAUD;
        gRenderOptions->useClipPlanes = true;
    }
    void TearDown() override {
        if (gRenderOptions != nullptr) {
            gRenderOptions->staticMode = keptMode_;
            gRenderOptions->useClipPlanes = keptClip_;
        }
        DrawingSessionTest::TearDown();
    }
    static SolidClass* Block(const Pt3D& bottomCentre, double size) {
        SolidClass* block = Add(new BlockClass(bottomCentre, size, size, size));
        if (block != nullptr)
            block->Pen().SetColor(kBlockColour);
        return block;
    }
    static SurfClass* Plane(const Pt3D& centre, const Pt3D& normal, int style, int capMode) {
        SurfClass* plane = plane_New(centre, normal, style);
        plane->Pen().SetColor(kPenColour);
        plane->fields.clipping = 1;
        plane->SetCapColor(capMode, kCapColour);
        return Add(plane);
    }
    // Builds the scene, redraws it and hands the picture to the probe.
    void Picture(const std::function<void()>& make, const std::function<void(const QImage*)>& probe) {
        DrawingSession s = Session();
        s.Wait(100)
            .Do([&] { InScene(make); })
            .Menu(MENU_VIEW, 1)  // View > Redraw
            .Wait(300)
            .Do([&] { probe(WindowPicture()); });
        ASSERT_TRUE(Run(s));
    }

  private:
    uint8_t keptMode_ = 0;
    bool keptClip_ = false;
};

const Pt3D kFromFront(1.0, 0.45, 0.6);

TEST_F(PlaneSession, ABlockCutByAPlaneShowsItsSectionByTheCapMode) {
    struct Case {
        int capMode;
        bool (*shows)(QRgb);
        const char* what;
    };
    const Case cases[] = {
        {PLANE_CAPS_PEN_COLOR, Bluish, "the pen colour"},
        {PLANE_CAPS_CAP_COLOR, Reddish, "the cap colour"},
        {PLANE_CAPS_NONE, nullptr, "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRgb section = 0, side = 0;
        Picture(
            [&] {
                Block(Pt3D(0, 0, -10), 20);
                Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0, c.capMode);
                LookAt(Pt3D(0, 0, 0), kFromFront, 30);
            },
            [&](const QImage* image) {
                section = At(image, Pt3D(0, 4, 5));
                side = At(image, Pt3D(-5, 10, 5));
            });
        if (c.shows != nullptr) {
            EXPECT_TRUE(c.shows(section)) << std::hex << section;
        } else {
            EXPECT_FALSE(Reddish(section) || Bluish(section)) << std::hex << section;
        }
        EXPECT_TRUE(Greenish(side)) << "the kept side of the block shows " << std::hex << side;
        ModelList->Clear(1);
    }
}

TEST_F(PlaneSession, CapsOnSelectedOnlyCapTheSelectedBlockAlone) {
    QRgb selected = 0, other = 0;
    Picture(
        [&] {
            SolidClass* a = Block(Pt3D(0, -15, -10), 20);
            Block(Pt3D(0, 15, -10), 20);
            SurfClass* plane = Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0, PLANE_CAPS_CAP_COLOR);
            plane->fields.capsSelectedOnly = 1;
            a->Flags().SetSelected(1);
            LookAt(Pt3D(0, 0, 0), kFromFront, 45);
        },
        [&](const QImage* image) {
            selected = At(image, Pt3D(0, -15, 5));
            other = At(image, Pt3D(0, 15, 5));
        });
    EXPECT_TRUE(Reddish(selected)) << std::hex << selected;
    EXPECT_FALSE(Reddish(other)) << std::hex << other;
}

// Solids a plane does not cut: one wholly on its kept side shows whole, one
// wholly on its clipped side not at all, beside the block it cuts.
TEST_F(PlaneSession, SolidsOnEitherSideOfAPlaneAreKeptWholeOrClippedAway) {
    QRgb kept = 0, keptFar = 0, clipped = 0, cutSide = 0;
    Picture(
        [&] {
            Block(Pt3D(-30, 0, -10), 20);
            Block(Pt3D(0, 0, -10), 20);
            Block(Pt3D(30, 0, -10), 20);
            Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0, PLANE_CAPS_CAP_COLOR);
            LookAt(Pt3D(0, 0, 0), kFromFront, 75);
        },
        [&](const QImage* image) {
            kept = At(image, Pt3D(-30, 10, 5));
            keptFar = At(image, Pt3D(-21, 10, 5));
            clipped = At(image, Pt3D(30, 10, 5));
            cutSide = At(image, Pt3D(-5, 10, 5));
        });
    EXPECT_TRUE(Greenish(kept)) << std::hex << kept;
    EXPECT_TRUE(Greenish(keptFar)) << "the kept block's far end shows " << std::hex << keptFar;
    EXPECT_TRUE(Greenish(cutSide)) << std::hex << cutSide;
    EXPECT_FALSE(Greenish(clipped) || Reddish(clipped))
        << "the block beyond the plane shows " << std::hex << clipped;
}

TEST_F(PlaneSession, ASeventhClippingPlaneDoesNotClip) {
    std::vector<SurfClass*> planes;
    QRgb face = 0;
    Picture(
        [&] {
            Block(Pt3D(0, 0, -10), 20);
            // Six planes far away keep the whole model; the seventh would cut the block.
            for (int k = 0; k < 6; ++k)
                planes.push_back(Plane(Pt3D(1000 + k, 0, 0), Pt3D(1, 0, 0), 0, PLANE_CAPS_CAP_COLOR));
            planes.push_back(Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0, PLANE_CAPS_CAP_COLOR));
            LookAt(Pt3D(0, 0, 0), kFromFront, 30);
        },
        [&](const QImage* image) { face = At(image, Pt3D(10, 4, 5)); });
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(planes[static_cast<size_t>(k)]->fields.clipSlot, k);
    EXPECT_EQ(planes[6]->fields.clipSlot, -1);
    EXPECT_EQ(plane_ClipSlot(*planes[6]), -1);
    EXPECT_TRUE(Greenish(face)) << "the block's face beyond the seventh plane shows " << std::hex << face;
}

TEST_F(PlaneSession, APlaneFarOutOnALargeModelIsCappedAcrossTheWholeSection) {
    const Pt3D centre(20000, 0, 0);
    std::vector<QRgb> probes;
    Picture(
        [&] {
            Block(centre - Pt3D(0, 0, 5000), 10000);
            Plane(centre, Pt3D(1, 0, 0), 0, PLANE_CAPS_CAP_COLOR);
            LookAt(centre, kFromFront, 12000);
        },
        [&](const QImage* image) {
            for (const Pt3D& at :
                 {Pt3D(0, 4500, 4500), Pt3D(0, -4500, -4000), Pt3D(0, 4000, -4500), Pt3D(0, 300, 200)})
                probes.push_back(At(image, centre + at));
        });
    for (QRgb p : probes)
        EXPECT_TRUE(Reddish(p)) << std::hex << p;
}

TEST_F(PlaneSession, APlaneIsNotClippedByAnotherAndTheLayerHasSixClipPlanesAndAStencil) {
    QRgb onPlane = 0, background = 0;
    int clipPlanes = 0, stencilBits = 0;
    SurfClass* upright = nullptr;
    SurfClass* floor = nullptr;
    Picture(
        [&] {
            upright = Plane(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 4, PLANE_CAPS_NONE);
            // Keeps z <= -5 of everything but the planes.
            floor = Plane(Pt3D(0, 0, -5), Pt3D(0, 0, 1), 0, PLANE_CAPS_NONE);
            LookAt(Pt3D(0, 0, 0), kFromFront, 60);
        },
        [&](const QImage* image) {
            onPlane = At(image, Pt3D(0, 25, 25));
            background = image != nullptr ? image->pixel(3, 3) : 0;
            clipPlanes = gl_MaxClipPlanes();
            GLint bits = 0;
            glGetIntegerv(GL_STENCIL_BITS, &bits);
            stencilBits = bits;
        });
    EXPECT_EQ(upright->fields.clipSlot, 0);
    EXPECT_EQ(floor->fields.clipSlot, 1);
    EXPECT_NE(onPlane, background) << "the upright plane is drawn above the floor plane's cut";
    EXPECT_GE(clipPlanes, 6);
    EXPECT_GE(stencilBits, 8);
}

// The plane seen from +Z: its corners 37.5 units from its centre (300 pixels at eight a unit).
constexpr double kHalf = 37.5;

TEST_F(PlaneSession, HandleDragsMoveAndTurnThePlaneAndOneUndoEachGivesItBack) {
    SurfClass* plane = nullptr;
    struct Snapshot {
        PlaneFields fields;
        std::vector<Pt3D> points;
    };
    auto take = [&] {
        Snapshot s{plane->fields, {}};
        for (int i = 0; i < plane->NumDefPts(); ++i)
            s.points.push_back(plane->RefPts(i));
        return s;
    };
    Snapshot start, pushed, undonePush, tilted, undoneTilt, final;
    DrawingSession s = Session();
    s.Wait(100)
        .Do([&] {
            InScene([&] {
                plane = plane_New(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 4);
                Add(plane);
            });
        })
        .Menu(MENU_VIEW, 1)
        .Wait(300)
        .Move({10, 10, 0})
        .Wait(100)
        .Click({10, 10, 0})
        .Wait(300)
        .Do([&] { start = take(); })
        .Drag({kHalf, kHalf, 0}, {kHalf + 6, kHalf, 0})
        .Wait(300)
        .Do([&] { pushed = take(); })
        .Undo()
        .Wait(300)
        .Do([&] { undonePush = take(); })
        .Drag({kHalf, 0, 0}, {kHalf, -6, 0})
        .Wait(300)
        .Do([&] { tilted = take(); })
        .Undo()
        .Wait(300)
        .Do([&] { undoneTilt = take(); })
        .Drag({kHalf, kHalf, 0}, {kHalf + 6, kHalf, 0})
        .Wait(300)
        .Drag({kHalf, 0, 0}, {kHalf, -6, 0})
        .Wait(300)
        .Do([&] { final = take(); })
        .SaveAs()
        .Wait(300);
    ASSERT_TRUE(Run(s));
    ASSERT_EQ(start.points.size(), 9u);
    EXPECT_EQ(plane->Flags().selected != 0, true);
    // The corner pushed the plane up its normal, the square kept.
    EXPECT_GT(pushed.points[0].z, 0.5);
    EXPECT_NEAR(pushed.points[0].x, 0, 1e-9);
    EXPECT_NEAR(pushed.points[1].z, pushed.points[0].z, 1e-9);
    // The edge midpoint turned it about the axis through the opposite midpoint.
    EXPECT_GT(std::fabs(tilted.fields.firstAngle - start.fields.firstAngle), 1.0);
    EXPECT_NEAR(tilted.points[7].z, 0.0, 1e-9);
    for (const Snapshot* back : {&undonePush, &undoneTilt}) {
        EXPECT_EQ(back->fields.firstAngle, start.fields.firstAngle);
        EXPECT_EQ(back->fields.secondAngle, start.fields.secondAngle);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(back->points[i], start.points[i]) << i;
    }
    // Saved and read back: the one plane with its def points as dragged.
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_SURF);
    EXPECT_EQ(rows[0].subType, PLANE_SUBTYPE);
    ASSERT_EQ(rows[0].points.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR((rows[0].points[i] - final.points[i]).Length(), 0.0, 1e-9) << i;
}

}  // namespace
}  // namespace torvex::test
