// The trackball panel over the real frame and window table (Qt offscreen):
// its zones, the stored angle, one step of each rotation against Matrix3D,
// constrained and free drags and a spin driven by injected input through the
// event getter, its pictures probed in the panel's window, the hidden
// instance, the views menu answered from a journal, and the options button.
#include <QImage>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/units.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/solid_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winclock.h"
#include "platform/win/winpaint.h"
#include "tests/display/window_fixture.h"

namespace torvex::test {
namespace {

// A solid colour for each picture, so that a probe tells which was drawn.
QRgb PictureColor(int id) {
    return qRgb(id % 7 * 30, id % 11 * 20, 250 - id % 5 * 40);
}

// Keeps the modes of the views' redraws and runs an action at the n-th
// redraw in the given mode.
class CountingHost : public ViewHost {
  public:
    void Redraw(ViewClass&, int mode) override {
        modes.push_back(mode);
        if (atRedraw && mode == atMode && Count(mode) == atCount)
            atRedraw();
    }
    int Count(int mode) const { return static_cast<int>(std::count(modes.begin(), modes.end(), mode)); }
    std::vector<int> modes;
    int atMode = 0;
    int atCount = 0;
    std::function<void()> atRedraw;
};

// The window layer's port is the 2D layer's, as in the program.
class PortServices : public WinServices {
  public:
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
};

// Answers the hidden-instance question and the options dialog as told, and
// logs what the panel asks of the subsystems above it.
class HiddenServices : public TrackballServices, public SolidPort {
  public:
    bool HiddenInstance() const override { return hidden; }
    bool RotationOptions(TrackballOptions* options) override {
        log.push_back("options " + std::to_string(options->frame) + " " +
                      std::to_string(options->centreMode) + " " +
                      std::to_string(static_cast<int>(options->angle)) + " " + std::to_string(options->face));
        if (answer)
            *options = chosen;
        return answer;
    }
    void PrepareFacets() override { log.push_back("facets"); }
    void SolidsRotating(bool starting) override {
        log.push_back(starting ? "rotation starts" : "rotation ends");
    }
    void RedrawSketchMark() override { log.push_back("sketch mark"); }
    bool hidden = false;
    bool answer = false;
    TrackballOptions chosen;
    std::vector<std::string> log;
};

// Skins the trackball; its pictures are the bitmaps as they are.
class SkinnedTrackball : public SkinServices {
  public:
    bool IsElementSkinned(int element) const override { return element == SKIN_ELEMENT_TRACKBALL; }
    bool BuildSkinPicture(int32_t id, int32_t variant, int element) override {
        built.push_back(id);
        return element == SKIN_ELEMENT_TRACKBALL && StoreSkinPict(id, variant, 5);
    }
    std::vector<int32_t> built;
};

bool Near(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

std::string Str(const Pt3D& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

class TrackballTest : public WindowTableTest {
  protected:
    TrackballTest() : WindowTableTest(true) {}

    void SetUp() override {
        WindowTableTest::SetUp();
        IString_Term();
        std::vector<std::string> texts(6000);
        for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{{563, "View"},
                                                                               {565, "Top"},
                                                                               {566, "Front"},
                                                                               {567, "Isometric"},
                                                                               {568, "Trimetric"},
                                                                               {586, "User View"},
                                                                               {605, "Untitled"},
                                                                               {607, "Trackball"},
                                                                               {2113, "Save Current View"},
                                                                               {2139, "Bottom"},
                                                                               {4012, "Left"},
                                                                               {4013, "Right"},
                                                                               {4014, "Back"},
                                                                               {5312, "Rotate View..."}})
            texts[static_cast<std::size_t>(id - 1)] = text;
        WriteFileBytes(dir_.file("share") + "/Strings/win/Strings_English USA.lng",
                       NumberedLanguageFile(texts));
        ASSERT_EQ(IString_Init(), 1);
        const std::string folder = FILE_GetProgramDataFolder() + "Bitmaps/";
        FILE_CreateFolder(folder);
        std::vector<int> ids = {287, 307, 308, 6309, 6310};
        for (int n = 0; n <= 8; ++n)
            ids.push_back(6300 + n);
        for (int id : ids) {
            QImage picture(id == 287 ? 100 : 30, id == 287 ? 105 : 30, QImage::Format_RGB32);
            picture.fill(PictureColor(id));
            ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB888)
                            .save(QString::fromStdString(folder + std::to_string(id) + ".bmp"), "BMP"));
        }
        view_SetHost(&host_);
        tball_SetServices(&services_);
        solid_SetPort(&services_);
        win_SetServices(&port_);
        window_ = NewWindow(1);
        ASSERT_NE(gCurView, nullptr);
        // No press of an earlier test pairs with this test's first one.
        win_ResetEventState();
    }
    void TearDown() override {
        TBALL_Destroy();
        journal_MemoryRecorder().Stop();
        tball_SetServices(nullptr);
        solid_SetPort(nullptr);
        view_SetHost(nullptr);
        win_SetServices(nullptr);
        WindowTableTest::TearDown();
    }

    // The panel made and shown, with its face.
    void Open(int16_t face = TBALL_FACE_COMPACT) {
        TBALL_Create();
        ASSERT_NE(gTrackball, nullptr);
        ASSERT_GT(gTrackball->window, 0);
        gTrackball->face = face;
        globals->SetPaletteShown(TBALL_PALETTE_SLOT, true);
        win_ActivateWindow(gTrackball->window, 2);
        Drain();
    }
    QWidget* Panel() const { return qwin_Widget(win_TableWindow(gTrackball->window)); }
    QImage* PanelImage() const { return qwin_WindowImage(win_TableWindow(gTrackball->window)); }
    void Drain() {
        for (int guard = 0; guard < 1000; ++guard) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady && qwin_QueueLength() == 0)
                break;
        }
    }
    void WritePrefs(const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(app_Services().PreferencesPath()).parent_path());
        WriteFileBytes(app_Services().PreferencesPath(),
                       "[View Rotation Options]\nTBRotationAngle=" + text + "\n");
    }

    CountingHost host_;
    HiddenServices services_;
    PortServices port_;
    TableWindowRecord* window_ = nullptr;
};

TEST_F(TrackballTest, ZonesAndTheBall) {
    struct Case {
        int16_t x, y, zone;
    } cases[] = {{35, 37, 8}, {36, 37, 1}, {64, 37, 1}, {65, 37, 2}, {35, 38, 7}, {50, 50, 0},
                 {65, 66, 3}, {65, 67, 4}, {64, 67, 5}, {35, 67, 6}, {36, 66, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TBALL_PadZone(c.x, c.y), c.zone) << c.x << "," << c.y;
    EXPECT_TRUE(TBALL_InBall(50, 52));
    EXPECT_TRUE(TBALL_InBall(2, 52));
    EXPECT_FALSE(TBALL_InBall(0, 52)) << "100^2 + 1 is not below 9696";
    EXPECT_FALSE(TBALL_InBall(8, 8)) << "the corner buttons lie outside";
    EXPECT_FALSE(TBALL_InBall(50, 110));
}

TEST_F(TrackballTest, TheStoredAngleIsReadCheckedAndWrittenBack) {
    WritePrefs("370");
    Open();
    EXPECT_DOUBLE_EQ(gTrackball->angle, 5.0) << "370 is outside -360 .. 360";
    EXPECT_EQ(globals->GetPaletteId(TBALL_PALETTE_SLOT), gTrackball->window);
    gTrackball->angle = -12.5;
    TBALL_Destroy();
    EXPECT_EQ(globals->GetPaletteId(TBALL_PALETTE_SLOT), -1);
    {
        IniFile prefs(app_Services().PreferencesPath(), false);
        EXPECT_DOUBLE_EQ(prefs.GetDFLOAT(TBALL_INI_SECTION, TBALL_INI_ANGLE, 0.0), -12.5);
    }
    WritePrefs("-360");
    Open();
    EXPECT_DOUBLE_EQ(gTrackball->angle, -360.0) << "-360 stays";
    EXPECT_DOUBLE_EQ(TBALL_CheckAngle(360.5), 5.0);
    EXPECT_DOUBLE_EQ(TBALL_CheckAngle(std::nan("")), 5.0);
}

TEST_F(TrackballTest, OneStepAboutModelAndScreenAxes) {
    Open();
    const Pt3D centre(10, -4, 2);
    for (int16_t frame : {TBALL_FRAME_MODEL, TBALL_FRAME_SCREEN}) {
        for (int16_t axis : {1, 2, 3}) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " axis " + std::to_string(axis));
            ViewClass* view = gCurView;
            const ViewData before = view->Data();
            const Pt3D direction = axis == 1 ? Pt3D(1, 0, 0) : axis == 2 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
            Matrix3D m;
            if (frame == TBALL_FRAME_MODEL) {
                Matrix3D_RotationAboutAxis(centre, direction, 5.0, &m);
            } else {
                Pt3D viewCentre;
                Matrix3D_TransformPoint(&viewCentre, centre, before.matrix);
                Matrix3D turn;
                Matrix3D_RotationAboutAxis(viewCentre, direction, 5.0, &turn);
                m = Matrix3D_Multiply(Matrix3D_Multiply(before.matrix, turn), before.inverse);
            }
            Pt3D eye, target, up = before.up;
            Matrix3D_TransformPoint(&eye, before.eye, m);
            Matrix3D_TransformPoint(&target, before.reference, m);
            Pt3D_TransformDirections(1, &up, m);
            const std::size_t redraws = host_.modes.size();
            TBALL_Rotate(view, frame, 5.0, axis, centre);
            EXPECT_TRUE(Near(view->Data().eye, eye)) << Str(view->Data().eye) << " " << Str(eye);
            EXPECT_TRUE(Near(view->Data().reference, target));
            EXPECT_TRUE(Near(view->Data().up, up));
            EXPECT_EQ(host_.modes.size(), redraws + 1) << "redrawn in the dynamic mode";
        }
    }
    // The View menu's commands turn the user view about the screen's axes.
    TBALL_RotateCommand(1);
    EXPECT_STREQ(gCurView->GetViewName(), "User View");
}

TEST_F(TrackballTest, AConstrainedDragTurnsAboutTheModelAxisStepByStep) {
    Open();
    QWidget* panel = Panel();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 52));
    Drain();
    ASSERT_EQ(win_EventState().ButtonState, 1);
    // Held X: right by 10 (-5 degrees), a 3-pixel move (swallowed), up by 10
    // (+5 degrees), a diagonal move (the last direction again), then release.
    QTest::keyPress(panel, Qt::Key_X);
    QTest::mouseMove(panel, QPoint(60, 52));
    QTest::mouseMove(panel, QPoint(62, 53));
    QTest::mouseMove(panel, QPoint(60, 42));
    QTest::mouseMove(panel, QPoint(66, 36));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(66, 36));
    const ViewData before = gWindowView->Data();
    TBALL_OnMouseDown(50, 52);
    QTest::keyRelease(panel, Qt::Key_X);
    Drain();
    // -5, then +5, then +5 again about the model's X axis through the panel's centre.
    Matrix3D total;
    for (double angle : {-5.0, 5.0, 5.0}) {
        Matrix3D step;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(1, 0, 0), angle, &step);
        total = Matrix3D_Multiply(total, step);
    }
    Pt3D eye;
    Matrix3D_TransformPoint(&eye, before.eye, total);
    EXPECT_STREQ(gCurView->GetViewName(), "User View") << "turned on the user view";
    EXPECT_TRUE(Near(gCurView->Data().eye, eye)) << Str(gCurView->Data().eye) << " " << Str(eye);
    EXPECT_EQ(gTrackball->dragDirection, 1);
}

// The Y and Z keys: one step each about their model axis, its sign from the
// larger of the two deltas (down and right turn by -angle, up and left by
// +angle); a drag starts without a direction.
TEST_F(TrackballTest, TheYAndZKeysTurnAboutTheirAxes) {
    Open();
    QWidget* panel = Panel();
    struct Case {
        Qt::Key key;
        Pt3D axis;
        QPoint to;
        double angle;
    } cases[] = {{Qt::Key_Y, Pt3D(0, 1, 0), QPoint(52, 62), -5.0},  // down
                 {Qt::Key_Z, Pt3D(0, 0, 1), QPoint(40, 54), 5.0},   // left
                 // Up and left alike as a drag's first move: no direction yet, nothing turns.
                 {Qt::Key_Y, Pt3D(0, 1, 0), QPoint(43, 45), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x()) + "," + std::to_string(c.to.y()));
        win_ResetEventState();  // a drag some time after the last one, not a double click
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 52));
        Drain();
        QTest::keyPress(panel, c.key);
        QTest::mouseMove(panel, c.to);
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, c.to);
        const ViewData before = gCurView->Data();
        TBALL_OnMouseDown(50, 52);
        QTest::keyRelease(panel, c.key);
        Drain();
        Matrix3D step;
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), c.axis, c.angle, &step);
        Pt3D eye;
        Matrix3D_TransformPoint(&eye, before.eye, step);
        EXPECT_TRUE(Near(gCurView->Data().eye, eye)) << Str(gCurView->Data().eye) << " " << Str(eye);
    }
}

// The pad without spin: each arrow turns one step about its axis of the
// screen and keeps that axis; the pad shows at rest afterwards.
TEST_F(TrackballTest, EachArrowTurnsOneStep) {
    Open(TBALL_FACE_FULL);
    QWidget* panel = Panel();
    struct Case {
        int16_t zone;
        QPoint at;
        int16_t axis;
        double angle;
    } cases[] = {{1, QPoint(50, 15), 1, 5.0}, {2, QPoint(80, 22), 5, -5.0}, {3, QPoint(85, 52), 2, -5.0},
                 {4, QPoint(80, 82), 4, 5.0}, {5, QPoint(50, 90), 1, -5.0}, {6, QPoint(20, 82), 5, -5.0},
                 {7, QPoint(15, 52), 2, 5.0}, {8, QPoint(20, 22), 4, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zone " + std::to_string(c.zone));
        ASSERT_EQ(TBALL_PadZone(static_cast<int16_t>(c.at.x()), static_cast<int16_t>(c.at.y())), c.zone);
        const ViewData before = gCurView->Data();
        const Pt3D direction = c.axis == 1 ? Pt3D(1, 0, 0) : c.axis == 2 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
        Pt3D viewCentre;
        Matrix3D_TransformPoint(&viewCentre, Pt3D(0, 0, 0), before.matrix);
        Matrix3D turn;
        Matrix3D_RotationAboutAxis(viewCentre, direction, c.angle, &turn);
        Pt3D eye;
        Matrix3D_TransformPoint(&eye, before.eye,
                                Matrix3D_Multiply(Matrix3D_Multiply(before.matrix, turn), before.inverse));
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, c.at);
        Drain();
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, c.at);
        TBALL_OnMouseDown(static_cast<int16_t>(c.at.x()), static_cast<int16_t>(c.at.y()));
        Drain();
        EXPECT_TRUE(Near(gCurView->Data().eye, eye)) << Str(gCurView->Data().eye) << " " << Str(eye);
        EXPECT_EQ(gTrackball->axis, c.axis);
        EXPECT_EQ(gTrackball->pad, TBALL_PICT_PAD);
    }
    EXPECT_STREQ(gCurView->GetViewName(), "User View");
}

TEST_F(TrackballTest, AFreeDragFollowsThePointerAndAPressWithoutDragTurnsNothing) {
    Open();
    gRenderOptions->dynamicMode = 1;
    gRenderOptions->staticMode = 3;
    // Without a held button only the first and last steps run.
    const ViewData before = gWindowView->Data();
    TBALL_OnMouseDown(50, 52);
    EXPECT_STREQ(gCurView->GetViewName(), "User View");
    EXPECT_TRUE(Near(gCurView->Data().eye, before.eye)) << "nothing turns";
    ASSERT_FALSE(host_.modes.empty());
    EXPECT_EQ(host_.modes.back(), 3) << "redrawn in the normal mode, which differs";

    host_.modes.clear();
    QWidget* panel = Panel();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 52));
    Drain();
    QTest::mouseMove(panel, QPoint(51, 52));  // jitter
    QTest::mouseMove(panel, QPoint(70, 52));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(70, 52));
    const Pt3D eye = gCurView->Data().eye;
    TBALL_OnMouseDown(50, 52);
    EXPECT_EQ(host_.modes, (std::vector<int>{1, 3})) << "one move turned the view, then the normal redraw";
    EXPECT_FALSE(Near(gCurView->Data().eye, eye));
}

TEST_F(TrackballTest, AnArrowSpinsTheViewUntilTheNextPress) {
    Open(TBALL_FACE_FULL);
    QWidget* panel = Panel();
    // The centre button switches spinning on.
    TBALL_OnMouseDown(50, 52);
    EXPECT_EQ(gTrackball->spin, 1);
    // The top arrow: turn about X by +5 degrees at every step; the third
    // redraw brings a click in the drawing window.
    QWidget* drawing = qwin_Widget(win_TableWindow(window_->Id()));
    gRenderOptions->dynamicMode = 5;
    host_.atMode = 5;
    host_.atCount = 3;
    host_.atRedraw = [drawing] {
        QTest::mouseClick(drawing, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    };
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    Drain();
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    const ViewData before = gWindowView->Data();
    TBALL_OnMouseDown(50, 15);
    EXPECT_EQ(host_.Count(5), 3) << "three steps until the press";
    EXPECT_EQ(gTrackball->axis, 1);
    EXPECT_EQ(gTrackball->pad, TBALL_PICT_PAD + 1) << "the arrow shows pressed while spinning";
    Matrix3D m;
    Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 15.0, &m);
    Pt3D viewCentre;
    Pt3D eye;
    Matrix3D_TransformPoint(&viewCentre, Pt3D(0, 0, 0), before.matrix);
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(viewCentre, Pt3D(1, 0, 0), 15.0, &turn);
    Matrix3D_TransformPoint(&eye, before.eye,
                            Matrix3D_Multiply(Matrix3D_Multiply(before.matrix, turn), before.inverse));
    EXPECT_TRUE(Near(gCurView->Data().eye, eye)) << "three steps about the screen's X axis";

    // The centre button switches spinning off and ends the running tool.
    gLeaveTool = 0;
    TBALL_OnMouseDown(50, 52);
    EXPECT_EQ(gTrackball->spin, 0);
    EXPECT_EQ(gTrackball->pad, TBALL_PICT_PAD);
    EXPECT_EQ(gLeaveTool, 1);
    gLeaveTool = 0;
}

TEST_F(TrackballTest, PicturesOfBothFacesAndTheHiddenInstance) {
    Open();
    TBALL_Draw(false);
    QImage* image = PanelImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(5, 5), PictureColor(287)) << "the compact face's ball";
    TBALL_ToggleFace();
    EXPECT_EQ(gTrackball->face, TBALL_FACE_FULL);
    TBALL_Draw(false);
    image = PanelImage();
    EXPECT_EQ(image->pixel(20, 50), PictureColor(6300)) << "the pad";
    EXPECT_EQ(image->pixel(50, 52), PictureColor(6310)) << "the centre button, spin off";
    EXPECT_EQ(image->pixel(9, 9), PictureColor(307));
    EXPECT_EQ(image->pixel(89, 9), PictureColor(308));
    EXPECT_EQ(image->pixel(20, 1), image->pixel(99, 1)) << "the pad starts two pixels down";

    // Skinned, the pad covers the face from its top row; each picture is
    // built once.
    SkinnedTrackball skins;
    skin_SetServices(&skins);
    TBALL_Draw(false);
    TBALL_Draw(false);
    skin_SetServices(nullptr);
    ClearSkinPicts();
    EXPECT_EQ(skins.built, (std::vector<int32_t>{6300, 6310, 307, 308}));
    EXPECT_EQ(image->pixel(20, 1), PictureColor(6300));
    EXPECT_EQ(image->pixel(50, 52), PictureColor(6310));

    TBALL_ToggleFace();
    services_.hidden = true;
    image->fill(qRgb(1, 2, 3));
    TBALL_DrawBall();
    EXPECT_EQ(image->pixel(50, 52), qRgb(1, 2, 3)) << "a hidden instance draws no ball";
    services_.hidden = false;
    TBALL_DrawBall();
    EXPECT_EQ(PanelImage()->pixel(50, 52), PictureColor(287));
}

// The compact face draws the model's axes turned as the view is, and the
// strip names the current view.
TEST_F(TrackballTest, TheTripodFollowsTheViewAndTheStripNamesIt) {
    Open();
    TBALL_Rotate(nullptr, TBALL_FRAME_MODEL, 30.0, 1, Pt3D(0, 0, 0));
    TBALL_Rotate(nullptr, TBALL_FRAME_MODEL, 40.0, 3, Pt3D(0, 0, 0));
    const auto probes = [] {
        Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        Pt3D_TransformDirections(3, axes, gCurView->Data().matrix);
        std::vector<QPoint> out;
        for (const Pt3D& a : axes)  // three quarters along each axis
            out.emplace_back(static_cast<int>(std::lround(50 + 30 * a.x)),
                             static_cast<int>(std::lround(52 - 31.5 * a.y)));
        return out;
    };
    TBALL_Draw(false);
    QImage* image = PanelImage();
    ASSERT_TRUE(image);
    // Whether a line crosses the 3 x 3 pixels around a point.
    const auto drawnNear = [image](const QPoint& p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image->pixel(p.x() + dx, p.y() + dy) != PictureColor(287))
                    return true;
        return false;
    };
    const std::vector<QPoint> at = probes();
    for (const QPoint& p : at)
        EXPECT_TRUE(drawnNear(p)) << p.x() << "," << p.y();

    // Turned again, the X axis is drawn elsewhere and its old place shows the ball.
    TBALL_Rotate(nullptr, TBALL_FRAME_MODEL, 180.0, 3, Pt3D(0, 0, 0));
    TBALL_Draw(false);
    EXPECT_FALSE(drawnNear(at[0]));
    EXPECT_TRUE(drawnNear(probes()[0]));

    // The strip: the view's name in the window text colour.
    Color8 text;
    win2d_GetSystemColor(3, &text);
    int inked = 0;
    for (int y = 106; y < 120; ++y)
        for (int x = 3; x < 60; ++x)
            inked += QColor(image->pixel(x, y)) == QColor(text.red, text.green, text.blue) ? 1 : 0;
    EXPECT_GT(inked, 10) << gCurView->GetViewName();
}

// The options button opens the rotation options with the panel's settings;
// OK takes the frame, the centre and the angle from it, Cancel nothing.
TEST_F(TrackballTest, TheOptionsButtonSetsTheRotationOptions) {
    Open();
    QWidget* panel = Panel();
    const auto press = [&](QPoint at) {
        win_ResetEventState();
        QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, at);
        Drain();
        QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, at);
        TBALL_OnMouseDown(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
        Drain();
    };
    services_.answer = true;
    services_.chosen.frame = TBALL_FRAME_MODEL;
    services_.chosen.centreMode = TBALL_CENTRE_FIXED;
    services_.chosen.centre = Pt3D(1, 2, 3);
    services_.chosen.angle = 12.0;
    press(QPoint(8, 8));
    EXPECT_EQ(services_.log, std::vector<std::string>{"options 2 2 5 1"});
    EXPECT_EQ(gTrackball->frame, TBALL_FRAME_MODEL);
    EXPECT_DOUBLE_EQ(gTrackball->angle, 12.0);
    Pt3D expected, origin;
    UNIT_PointFromDisplay(&expected, Pt3D(1, 2, 3), -1);
    EXPECT_TRUE(TBALL_GetModelOrigin(&origin)) << "the fixed centre is in use";
    EXPECT_TRUE(Near(origin, expected)) << Str(origin);

    services_.answer = false;
    services_.chosen.angle = 30.0;
    press(QPoint(8, 8));
    EXPECT_EQ(services_.log.back(), "options 1 1 12 1");
    EXPECT_DOUBLE_EQ(gTrackball->angle, 12.0) << "cancelled";

    // A free drag asks for facets when the dynamic mode needs them, and
    // tells the selected solids when it starts and ends.
    services_.log.clear();
    gRenderOptions->dynamicMode = 2;
    win_ResetEventState();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 52));
    Drain();
    QTest::mouseMove(panel, QPoint(70, 60));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(70, 60));
    TBALL_OnMouseDown(50, 52);
    EXPECT_EQ(services_.log,
              (std::vector<std::string>{"facets", "rotation starts", "rotation ends", "sketch mark"}));
}

TEST_F(TrackballTest, TheViewsMenuSavesTheCurrentViewUnderTheNextName) {
    Open();
    const int16_t named = view_CountNamedViews();
    // The menu: the work-plane command, eight standard views, the named
    // views, a separator and the save row, chosen from a journal.
    JournalEvent choice;
    choice.lParam = JOURNAL_MENU_COMMAND;
    choice.message = TBALL_VIEWS_MENU * 256 + 10 + named;
    journal_MemoryRecorder().StartPlayback({choice});
    TBALL_OnMouseDown(50, 110);
    journal_MemoryRecorder().Stop();
    ASSERT_EQ(view_CountNamedViews(), named + 1);
    EXPECT_STREQ(view_NamedViewAt(named + 1)->GetViewName(), "UserView1");

    // A standard view's row makes that view current; the strip then names it.
    choice.message = TBALL_VIEWS_MENU * 256 + 3;
    journal_MemoryRecorder().StartPlayback({choice});
    TBALL_OnMouseDown(50, 110);
    journal_MemoryRecorder().Stop();
    EXPECT_STREQ(gCurView->GetViewName(), "Front");
}

}  // namespace
}  // namespace torvex::test
