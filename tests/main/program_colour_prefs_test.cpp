// The colour and constraint preferences through the program's wiring, under
// xvfb-run: a picture made by the test in the pictures folder, chosen as the
// background and saved, is decoded by the picture entity and drawn by the
// frame begin over the whole drawing window (its pixels probed); a damaged
// picture leaves no picture; without settings files the constraint driver
// holds the four built-in state colours and the dimension defaults and pens
// take the group's foreground.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/main/program_preferences.h"
#include "modeling/preferences/prefs_colors.h"
#include "modeling/preferences/prefs_dcm.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "tests/display/fixed_view.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// The frame begin's questions, answered as the program's GL services answer them.
struct ProgramColours : GLServices {
    bool ColorPrefs(GLColorPrefs* out) const override { return program_GLColorPrefs(out); }
    GLBackgroundPicture BackgroundPicture() const override { return program_BackgroundPicture(); }
    void DrawBackgroundPicture() override { program_DrawBackgroundPicture(); }
};

class ProgramColourPrefs : public ::testing::Test {
  protected:
    void SetUp() override {
        QtApp();
        roots.emplace(dir.path());
        state = std::make_unique<AppSettingsScope>();
        program_InstallPrefs();
    }
    void TearDown() override {
        gl_SetServices(nullptr);
        program_RemovePrefs();
        IniFile_FlushAll();
        state.reset();
        roots.reset();
    }
    static std::string Picture(const std::string& name) {
        const std::string path = FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return path;
    }

    TempDir dir;
    std::optional<FolderRoots> roots;
    std::unique_ptr<AppSettingsScope> state;
};

TEST_F(ProgramColourPrefs, ThePictureChosenAndSavedIsTheDrawingWindowsBackground) {
    ASSERT_NE(gPrefsMgr, nullptr);
    kelColorPrefsGroup& colors = *gPrefsMgr->colors;
    QImage made(64, 48, QImage::Format_RGB32);
    made.fill(QColor(10, 200, 30));
    ASSERT_TRUE(made.save(QString::fromStdString(Picture("meadow.png")), "PNG"));
    WriteFileBytes(Picture("broken.png"), "\x89PNG\r\n\x1a\n not a picture");

    {
        LogCapture log;
        colors.SetBackgroundImageEnabled(1);
        colors.SetBackgroundImage("broken.png");
        colors.Save();
        EXPECT_EQ(colors.GetBackgroundPicture(), nullptr);
        EXPECT_TRUE(log.Contains("broken.png")) << log.Text();
        EXPECT_EQ(program_BackgroundPicture(), GLBackgroundPicture::None);
    }
    colors.SetBackgroundImage("meadow.png");
    colors.Save();
    ASSERT_NE(colors.GetBackgroundPicture(), nullptr) << "the picture entity did not read the PNG";
    EXPECT_EQ(program_BackgroundPicture(), GLBackgroundPicture::NeedsDrawing);

    ProgramColours services;
    gl_SetServices(&services);
    QWidget window;
    window.resize(kWidth, kHeight);
    gl_Startup();
    ASSERT_TRUE(SYS_3DLibInit(&window)) << "no OpenGL context: run under xvfb-run";
    FixedView view = FixedView::Plan(0, 0, 16, 10, kWidth, kHeight);
    DrawViewScope current(&view);
    ASSERT_NE(gl_Frame(1, &view, 1), 0);
    gl_Frame(2, &view, 1);
    const QImage frame = gl_SurfaceOf(&window)->Frame();
    ASSERT_FALSE(frame.isNull());
    for (const QPoint& at : {QPoint(kWidth / 2, kHeight / 2), QPoint(5, 5), QPoint(kWidth - 5, kHeight - 5)})
        EXPECT_EQ(frame.pixelColor(at), QColor(10, 200, 30)) << at.x() << "," << at.y();

    // The picture switched off: the window's plain or gradient background again.
    colors.SetBackgroundImageEnabled(0);
    colors.SetGradientEnabled(0);
    colors.Save();
    ASSERT_NE(gl_Frame(1, &view, 1), 0);
    gl_Frame(2, &view, 1);
    EXPECT_EQ(gl_SurfaceOf(&window)->Frame().pixelColor(kWidth / 2, kHeight / 2), QColor(255, 255, 255));
    gl_DeleteContext(&window);
}

TEST_F(ProgramColourPrefs, WithoutFilesTheDriverAndTheForegroundTakeTheBuiltInColours) {
    const Color8 expected[] = {{200, 200, 0}, {0, 0, 255}, {0, 255, 0}, {125, 125, 125}};
    for (int state = 1; state <= 4; ++state)
        EXPECT_EQ(dcmprefs_GetColour(state), expected[state - 1]) << "state " << state;
    EXPECT_EQ(dcmprefs_GetShowConstraintLayer(), 0);
    // The group reads and writes the driver: a colour set there is what the
    // solver colours fully defined curves with, and the next save writes it.
    gPrefsMgr->dcm->SetFullyDefinedColor(PrefsColor{7, 8, 9});
    EXPECT_EQ(dcmprefs_GetColour(DCM_COLOUR_FULL), Color8(7, 8, 9));
    dcmprefs_SetColour(DCM_COLOUR_UNDER, Color8(1, 1, 1));
    EXPECT_EQ(gPrefsMgr->dcm->GetUnderDefinedColor(), (PrefsColor{1, 1, 1}));
    gPrefsMgr->dcm->Save();
    IniFile_FlushAll();
    kelPrefsGroup probe(1, 99, "probe", nullptr);
    IniFile user(probe.GetIniPath(), false);
    EXPECT_EQ(user.GetText("DCM", "FullyDefined", ""), "7,8,9");
    EXPECT_EQ(user.GetText("DCM", "UnderDefined", ""), "1,1,1");
    gPrefsMgr->colors->SetForegroundColor(PrefsColor{40, 50, 60});
    uint8_t r = 0, g = 0, b = 0;
    dimtool_DefaultsServices().ForegroundColor(&r, &g, &b);
    EXPECT_EQ(Color8(r, g, b), Color8(40, 50, 60));
    EXPECT_EQ(program_ForegroundColor(), Color8(40, 50, 60));
}

}  // namespace
}  // namespace torvex::test
