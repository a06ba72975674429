// The program's wiring behind the work plane, the entity model, the window
// layer, the undo history, the layer commands and the input layer in a real
// drawing window (Qt offscreen): the work plane draws in the 2D layer's
// colours, asks curves for their points and deletes named planes as commands
// of the document's history; an erased entity's box is painted again; the
// scroll bars move the current view; OpenGL frames find the drawing window; undo refreshes the extents and
// exchanges a mesh's vertices; gestures redraw only when the moving mode differs, and display-mode keys mark
// the view palette again.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/key_services.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

class ProgramWorkPlane : public ProgramWindowsFixture {
  protected:
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        win_CreateDrawingWindow(0);
        ASSERT_NE(Current(), nullptr);
        ASSERT_NE(gCurView, nullptr);
    }
    HWND Window() { return win_TableWindow(globals->CurDrawWindow); }
};

TEST_F(ProgramWorkPlane, ThePlaneDrawsAsksCurvesAndRecordsItsCommands) {
    CPServices& cp = cp_Services();
    win2d_SetCurrentDC(win2d_WindowDC(Window()));
    cp.win2d_SetColor(Color8(0, 128, 255));
    EXPECT_EQ(win2d_GetColorRef(), win2d_PaletteRGB(0, 128, 255));

    const Pt3D a(0, 0, 0), b(4, 2, 0);
    LineClass line(&a, &b);
    Pt3D middle;
    ASSERT_TRUE(cp.CurveClass_Evaluate(line, 0.5, &middle));
    EXPECT_NEAR(middle.x, 2, 1e-9);
    EXPECT_NEAR(middle.y, 1, 1e-9);
    MeshClass notACurve;
    EXPECT_FALSE(cp.CurveClass_Evaluate(notACurve, 0.5, &middle));

    // A command that records nothing is dropped from the document's history.
    ASSERT_NE(undo_GetCurrent(), nullptr);
    EXPECT_EQ(cp.undo_InitList("Delete Plane"), 1);
    EXPECT_EQ(cp.undo_CloseList(), 0);
}

TEST_F(ProgramWorkPlane, AnErasedBoxIsPaintedAgainAndTheScrollBarsMoveTheView) {
    ValidateRect(Window(), nullptr);
    RECT pending{};
    ASSERT_FALSE(GetUpdateRect(Window(), &pending, false));
    const EntRect box{10, 20, 30, 40};
    refresh_Port().win_InvalidateRect(&box);
    ASSERT_TRUE(GetUpdateRect(Window(), &pending, false));
    EXPECT_LE(pending.left, 10);
    EXPECT_GE(pending.bottom, 41);

    const double left = gCurView->Data().viewMin.x;
    const double width = gCurView->Data().viewMax.x - left;
    win_Services().ScrollCurrentView(false, 200);
    EXPECT_NEAR(gCurView->Data().viewMin.x, left - 0.1 * width, 1e-9 * width);

    // A frame that knows no OpenGL window draws into the current drawing window.
    EXPECT_EQ(gl_Services().ActiveDrawingWindow(), qwin_Widget(Window()));
}

TEST_F(ProgramWorkPlane, UndoRefreshesTheExtentsAndExchangesMeshVertices) {
    entlist_SetExtentsStale(1);
    undo_Services().RefreshExtents(false);
    EXPECT_EQ(globals->ExtentsStale, 0);
    entlist_SetExtentsStale(1);
    layer_CommandServices().RefreshScreenExtents(true);
    EXPECT_EQ(globals->ExtentsStale, 0);

    const Pt3D nodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    MeshClass mesh(nodes, 3);
    std::vector<DPt3D> vertices;
    ASSERT_TRUE(undo_Services().GetMeshVertices(mesh, &vertices));
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(vertices[1].x, 1.0f);
    vertices[1].x = 5.0f;
    ASSERT_TRUE(undo_Services().SetMeshVertices(mesh, vertices));
    EXPECT_EQ(mesh.Vertices()[1].x, 5.0f);
    EXPECT_EQ(mesh.FacetCount(), 1) << "the facets stay";
    vertices.pop_back();
    EXPECT_FALSE(undo_Services().SetMeshVertices(mesh, vertices)) << "another count cannot be taken";
    EXPECT_EQ(mesh.VertexCount(), 3);
    const Pt3D a(0, 0, 0), b(1, 1, 0);
    LineClass line(&a, &b);
    EXPECT_FALSE(undo_Services().GetMeshVertices(line, &vertices));
}

// A palette that notes the items drawn.
class NotingPalette : public ViewToolPalette {
  public:
    int16_t SelectedItem() const override { return -1; }
    bool DoubleClicked() const override { return false; }
    void ClearDoubleClick() override {}
    void Select(int16_t) override {}
    void SetValue(int16_t, double) override {}
    void DrawItem(int16_t item, bool) override { drawn.push_back(item); }
    std::vector<int16_t> drawn;
};

TEST_F(ProgramWorkPlane, DisplayModesReachTheGesturesAndTheViewPalette) {
    gRenderOptions->staticMode = RENDER_PHONG;
    gRenderOptions->dynamicMode = RENDER_PHONG;
    EXPECT_FALSE(input_Services().RenderDynamicDiffers());
    gRenderOptions->dynamicMode = RENDER_WIREFRAME;
    EXPECT_TRUE(input_Services().RenderDynamicDiffers()) << "a gesture's view is drawn again";

    NotingPalette palette;
    viewtool_SetPalette(&palette);
    key_Services().RefreshViewTools();
    viewtool_SetPalette(nullptr);
    EXPECT_FALSE(palette.drawn.empty()) << "a display-mode key marks the view palette again";
}

}  // namespace
}  // namespace torvex::test
