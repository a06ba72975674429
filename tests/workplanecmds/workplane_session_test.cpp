// The Work-plane menu in the program as the start-up leaves it (the real
// frame, drawing window and OpenGL views under xvfb-run), its rows played as
// journal records through the real event getter: axes that span no plane
// refused with message 859 and every plane unchanged; the view's own axes
// taken from a turned view; the axes icon drawn at the origin of three picked
// points once it is switched on; and a named plane listed in the plane menus
// after its document is saved and opened again.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/input/input_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/workplanecmds/cp_commands.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_session_fixture.h"

namespace torvex::test {
namespace {

constexpr int16_t kViewMenu = 132;
constexpr int16_t kIsometric = 9;

struct Shown {
    std::string text, caption;
};
std::vector<Shown>& Boxes() {
    static std::vector<Shown> boxes;
    return boxes;
}

class WorkPlaneSession : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        Boxes().clear();
        globals->Quiet = 0;  // messages are shown, to the handler below
        app_SetMessageBoxHandler([](int, const std::string& text, const std::string& caption) {
            Boxes().push_back({text, caption});
            return true;
        });
        ASSERT_NE(ActivePlane, nullptr);
        // The switches as the program starts (an earlier test may have turned them).
        cp_SetGridShown(true);
        cp_SetTriadShown(false);
        ActivePlane->SetFlag(0);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        ProgramSessionFixture::TearDown();
    }
    // A row of a menu, and the empty records of the polls that end a command.
    JournalBuilder& Row(JournalBuilder& journal, int16_t menu, int16_t item) {
        return journal.Window(window_).MenuCommand(menu, item).Empty().Empty();
    }
    JournalBuilder Journal() { return JournalBuilder(window_).At(1000); }
    // A pixel of the drawing window's picture.
    QRgb Pixel(int x, int y) {
        const QImage* image = qwin_WindowImage(win_TableWindow(window_));
        if (image == nullptr || !image->rect().contains(x, y))
            return 0xffffffff;
        return image->pixel(x, y);
    }
    // Whether a dark pixel (the icon's foreground) lies within two pixels of the point.
    bool DarkNear(const Pt3D& world) {
        int16_t h = 0, v = 0;
        gCurView->WorldToScreen(world.x, world.y, world.z, &h, &v);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb p = Pixel(h + dx, v + dy);
                if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80)
                    return true;
            }
        return false;
    }
};

TEST_F(WorkPlaneSession, AxesThatSpanNoPlaneAreRefusedAndEveryPlaneStays) {
    // The world plane stored and active, then given parallel axes.
    JournalBuilder world = Journal();
    ASSERT_TRUE(Play(Row(world, CP_MENU, CP_CMD_WORLD)));
    CPClass* worldPlane = cp_GetGlobalPlane(false);
    ASSERT_NE(worldPlane, nullptr);
    const int32_t stored = ModelList->Count();
    ActivePlane->SetAxes(Pt3D(1, 0, 0), Pt3D(-3, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    JournalBuilder origin = Journal();
    Row(origin, CP_MENU, CP_CMD_ORIGIN).Click(300, 200).Empty().Empty();
    ASSERT_TRUE(Play(origin));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, app_Text(859));
    EXPECT_EQ(Boxes()[0].caption, app_Text(860));
    EXPECT_FALSE(app_Text(859).empty());
    EXPECT_EQ(ModelList->Count(), stored) << "no current plane was made";
    EXPECT_EQ(cp_GetCurrentPlane(false), nullptr);
    EXPECT_EQ(worldPlane->XAxis(), Pt3D(1, 0, 0));
    EXPECT_EQ(worldPlane->YAxis(), Pt3D(0, 1, 0));
    EXPECT_EQ(worldPlane->Origin(), Pt3D(0, 0, 0));
    EXPECT_EQ(ActivePlane->Origin(), Pt3D(0, 0, 0)) << "the clicked origin was not taken";
    EXPECT_EQ(ActivePlane->YAxis(), Pt3D(-3, 0, 0));
}

TEST_F(WorkPlaneSession, AligningWithATurnedViewTakesTheViewsAxes) {
    JournalBuilder journal = Journal();
    Row(journal, kViewMenu, kIsometric);
    Row(journal, CP_MENU, CP_CMD_VIEW);
    ASSERT_TRUE(Play(journal));
    ASSERT_NE(gCurView, nullptr);
    const Pt3D w0 = gCurView->ViewToWorld(Pt3D(0, 0, 0));
    const Pt3D x = gCurView->ViewToWorld(Pt3D(1, 0, 0)) - w0;
    const Pt3D y = gCurView->ViewToWorld(Pt3D(0, 1, 0)) - w0;
    EXPECT_GT(std::fabs(y.z), 0.1) << "the view is turned";
    const auto near = [](const Pt3D& a, const Pt3D& b) { return Pt3D_Distance(a, b) < 1e-12; };
    EXPECT_TRUE(near(ActivePlane->XAxis(), x));
    EXPECT_TRUE(near(ActivePlane->YAxis(), y));
    Pt3D n = x ^ y;
    n.Normalize();
    EXPECT_TRUE(near(ActivePlane->Normal(), n));
    EXPECT_EQ(ActivePlane->GetKindName(nullptr, 0), CP_KIND_VIEW)
        << "the row's check moves to the view plane";
}

// The icon (the foreground colour over the white background) is drawn at the
// new origin once row 18 switches it on: the tips of its X and Y arrows and the
// corner of its outline behind the origin, projected into the window, are
// dark; before, they were not.
TEST_F(WorkPlaneSession, TheAxesIconIsDrawnAtTheOriginOfThreePickedPoints) {
    JournalBuilder journal = Journal();
    Row(journal, CP_MENU, CP_CMD_GRID);  // the grid off: only the icon is dark
    Row(journal, CP_MENU, CP_CMD_THREE_POINTS)
        .Click(400, 300)
        .Wait(200)
        .Click(520, 260)
        .Wait(200)
        .Click(380, 200)
        .Empty()
        .Empty();
    ASSERT_TRUE(Play(journal));
    ASSERT_EQ(ActivePlane->IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_CURRENT);
    const Pt3D o = ActivePlane->GetOrigin();
    ASSERT_GT(Pt3D_Distance(o, Pt3D(0, 0, 0)), 1.0) << "the origin moved to the first point";
    double left = 0, right = 0;
    gCurView->VisibleWindow(&left, &right);
    const double u = 0.0125 * (right - left);
    const Pt3D x = ActivePlane->GetXAxis() * u, y = ActivePlane->GetYAxis() * u;
    // The outline's corner behind the origin and the tips of its X (8) and Y (5) arrows.
    const Pt3D tips[3] = {o - x - y, o + x * 8.0, o + y * 5.0};
    for (const Pt3D& p : tips)
        EXPECT_FALSE(DarkNear(p)) << "nothing is drawn there yet";

    JournalBuilder show = Journal();
    ASSERT_TRUE(Play(Row(show, CP_MENU, CP_CMD_AXES)));
    ASSERT_NE(ActivePlane->GetFlag(), 0);
    for (const Pt3D& p : tips)
        EXPECT_TRUE(DarkNear(p)) << "the icon is not drawn at " << p.x << " " << p.y << " " << p.z;
}

// A named plane is listed in the three plane menus after its document is
// saved and opened again.
TEST_F(WorkPlaneSession, ANamedPlaneIsListedAfterSaveAndReopen) {
    CPClass* named = cp_FindNamedPlane("Bench", true);
    ASSERT_NE(named, nullptr);
    named->SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(2, 3, 4));
    const std::string path = dir_.file("bench.tx");
    FileSpec spec;
    spec.SetPath(path);
    ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    win_CloseAllDrawingWindows();
    shell_Services().OpenDocumentByName(spec.folder, spec.name, 0);
    ASSERT_NE(ModelList, nullptr);
    CPClass* reopened = cp_FindNamedPlane("Bench", false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Origin(), Pt3D(2, 3, 4));
    cp_UpdateMenu(nullptr);
    for (int16_t list : {CP_LIST_ACTIVATE, CP_LIST_EDIT, CP_LIST_DELETE}) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(list, 1));
        ASSERT_NE(row, nullptr) << list;
        EXPECT_EQ(std::string(row->GetText()), "Bench");
    }
    // Its row makes it active.
    JournalBuilder journal = Journal();
    journal.MenuCommand(CP_LIST_ACTIVATE, 1).Empty();
    ASSERT_TRUE(Play(journal));
    EXPECT_EQ(ActivePlane->GetId(), reopened->GetId());
    EXPECT_EQ(ActivePlane->GetOrigin(), Pt3D(2, 3, 4));
}

// The View menu's Normal To row (view command 13) asks for an entity through
// the work-plane command, lays the plane on it and looks along the plane: a
// picked line gives a plane perpendicular to it, and the window's view then
// looks along the line.
TEST_F(WorkPlaneSession, TheViewToolsLayThePlaneOnAPickedLineAndLookAlongIt) {
    const Pt3D a(-30, 0, 0), b(30, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    line->Update();
    entlist_SetExtentsStale(1);
    gWindowView->DoCommand(VIEW_CMD_REDRAW_STATIC);
    int16_t h = 0, v = 0;
    gCurView->WorldToScreen(10, 0, 0, &h, &v);
    JournalBuilder journal = Journal();
    Row(journal, kViewMenu, 13).Click(h, v).Empty().Empty();
    ASSERT_TRUE(Play(journal));
    EXPECT_LT(Pt3D_Distance(ActivePlane->Normal(), Pt3D(1, 0, 0)), 1e-12);
    EXPECT_LT(std::fabs(ActivePlane->GetOrigin().y), 1e-6) << "the origin is the pick on the line";
    ASSERT_NE(gWindowView, nullptr);
    const Pt3D depth = gWindowView->ViewToWorld(Pt3D(0, 0, 1)) - gWindowView->ViewToWorld(Pt3D(0, 0, 0));
    EXPECT_LT(Pt3D_Distance(depth, Pt3D(1, 0, 0)), 1e-9) << "the view looks along the plane's normal";
}

// The plane key and the shell's menu refresh reach the commands through their
// services: a standard orientation by number; the switch rows checked as the
// switches stand (the grid on at start-up).
TEST_F(WorkPlaneSession, ThePlaneKeyAndTheMenuRefreshReachTheCommands) {
    input_Services().WorkPlaneCommand(CP_CMD_RIGHT);
    EXPECT_EQ(ActivePlane->Normal(), Pt3D(1, 0, 0));
    EXPECT_EQ(ActivePlane->IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_CURRENT);
    input_Services().WorkPlaneCommand(CP_CMD_TOP);
    shell_Services().WorkPlaneMenuRefresh();
    auto checked = [](int16_t item) {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(CP_MENU, item));
        return row != nullptr && row->IsChecked();
    };
    EXPECT_TRUE(checked(CP_CMD_GRID));
    EXPECT_FALSE(checked(CP_CMD_TRIAD));
    EXPECT_FALSE(checked(CP_CMD_AXES));
    EXPECT_TRUE(checked(CP_CMD_TOP));
    EXPECT_FALSE(checked(CP_CMD_WORLD));
    JournalBuilder journal = Journal();
    ASSERT_TRUE(Play(Row(journal, CP_MENU, CP_CMD_TRIAD)));
    EXPECT_TRUE(checked(CP_CMD_TRIAD));
    EXPECT_TRUE(cp_TriadShown());
    JournalBuilder again = Journal();
    ASSERT_TRUE(Play(Row(again, CP_MENU, CP_CMD_TRIAD)));
    EXPECT_FALSE(cp_TriadShown());
}

}  // namespace
}  // namespace torvex::test
