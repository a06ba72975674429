// A kernel surface in the running program, through the real getter with the
// Select tool (under xvfb-run): a two-face B-spline sheet in the model draws
// its wire in its own colour; the trim tool's piece test finds it under a point
// inside it; a click inside a face selects the surface, a
// click on an edge marks that edge; the document saved and read back holds the
// surface unchanged.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/window/window_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/trim/trim_state.h"
#include "platform/win/winpaint.h"
#include "tests/cad_entities/surfaces/flat_sheet.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

const Color8 kSheetColour(0, 160, 255);

class SurfaceSession : public DrawingSessionTest {};

TEST_F(SurfaceSession, ASheetDrawsItsWireAndIsPickedByFaceAndByEdge) {
    const tvk::BodyPtr body = FlatTwoFaceSheet();
    ASSERT_TRUE(body);
    ASSERT_EQ(body->faceCount(), 2);
    auto* sheet = new ASurfClass();
    sheet->SetSubType(ASURF_FREE);
    sheet->Pen().SetColor(kSheetColour);
    ASSERT_EQ(GEI_ReplaceBody(sheet, KernelObject::OfBody(body), true), 1);
    ASSERT_TRUE(ModelList->Append(sheet));
    QRgb onEdge = 0, inside = 0;
    uint8_t byFace = 0, byEdge = 0;
    bool pieceAt = false, pieceAway = true;
    std::vector<PointMark> marks;
    int32_t bottomEdge = 0;
    DrawingSession s = Session();
    s.Wait(200)
        .Menu(MENU_VIEW, 1)  // View > Redraw
        .Wait(300)
        .Do([&] {
            const QImage* image = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
            int x = 0, y = 0;
            DrawingSession::Pixel({-10, -10, 0}, &x, &y);
            // The pixel of the edge, or the one beside it that the line rounds to.
            for (int dy = -1; dy <= 1; ++dy)
                if (image != nullptr && image->valid(x, y + dy) &&
                    image->pixel(x, y + dy) != image->pixel(2, 2))
                    onEdge = image->pixel(x, y + dy);
            DrawingSession::Pixel({-10, 3, 0}, &x, &y);
            inside = image != nullptr && image->valid(x, y) ? image->pixel(x, y) : 0;
            // The trim tool's test of a piece under its pick: the sheet's own pick.
            pieceAt = trim_BodyPort().PieceAtPick(sheet, {-10, 3, 0});
            pieceAway = trim_BodyPort().PieceAtPick(sheet, {-40, 30, 0});
        })
        .Move({-10, 3, 0})
        .Wait(200)
        .Click({-10, 3, 0})
        .Wait(300)
        .Do([&] {
            byFace = sheet->Flags().selected;
            gSelect->DeselectAll(true);
        })
        .Move({-10, -10, 0})
        .Wait(200)
        .Click({-10, -10, 0})
        .Wait(300)
        .Do([&] {
            byEdge = sheet->Flags().selected;
            marks = sheet->PointMarks();
            for (const auto& c : sheet->EdgeCurves()) {
                bool along = c->NumDPoints() > 1;
                for (int32_t k = 0; k < c->NumDPoints(); ++k)
                    along = along && std::fabs(c->DPoints()[k].y + 10) < 1e-3 && c->DPoints()[k].x < 1e-3;
                if (along)
                    bottomEdge = c->EdgeId();
            }
        })
        .SaveAs()
        .Wait(300);
    ASSERT_TRUE(Run(s));
    // The wire in the sheet's colour along its edge; inside the face the background.
    EXPECT_TRUE(std::abs(qRed(onEdge) - kSheetColour.red) < 40 &&
                std::abs(qBlue(onEdge) - kSheetColour.blue) < 40)
        << std::hex << onEdge;
    EXPECT_NE(inside, onEdge);
    EXPECT_TRUE(pieceAt) << "the trim tool finds the sheet under a point inside it";
    EXPECT_FALSE(pieceAway);
    EXPECT_EQ(byFace, 1) << "a click inside a face picks the surface";
    EXPECT_EQ(byEdge, 1) << "a click on an edge picks the surface";
    ASSERT_NE(bottomEdge, 0);
    bool marked = false;
    for (const PointMark& m : marks)
        marked = marked || (m.kind == 5 && m.index == bottomEdge);
    EXPECT_TRUE(marked) << "the clicked edge is marked on the surface";
    // Saved and read back: the one surface, still a free surface.
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_ASURF);
    EXPECT_EQ(rows[0].subType, ASURF_FREE);
    EXPECT_EQ(rows[0].colour.blue, kSheetColour.blue);
}

}  // namespace
}  // namespace torvex::test
