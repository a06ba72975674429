// A document opened in the running program is drawn at once (under xvfb-run):
// File > Open, through the menu and the real file-picker helper, replaces the
// picture of the model it replaces, and a file named on the command line,
// opened as the start-up opens it into a window of its own, shows its solids
// without View > Redraw. The window's picture is read back and probed at the
// edges of the solids.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/wintable.h"
#include "pickerapp/picker_protocol.h"
#include "platform/win/winpaint.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr int16_t kFileOpen = 2;

// What the current drawing window shows now.
QImage Shown() {
    const QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return shown != nullptr ? shown->copy() : QImage();
}

// Whether the picture has a line drawn through the world point (a dark pixel
// within one pixel of it, as the view's rounding may name a neighbour).
bool DrawnAt(const QImage& picture, const Pt3D& at) {
    int x = 0, y = 0;
    DrawingSession::Pixel(at, &x, &y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.valid(x + dx, y + dy)) {
                const QRgb p = picture.pixel(x + dx, y + dy);
                if (qRed(p) + qGreen(p) + qBlue(p) < 3 * 128)
                    return true;
            }
    return false;
}

class ProgramOpen : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The file picker answers the document saved by the test.
        const std::string runtime = dir_.file("run");
        ASSERT_EQ(std::system(("mkdir -p -m 700 '" + runtime + "'").c_str()), 0);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        win_SetFilePickerPath(TORVEX_FILPICK_PATH);
        setenv(kPickerAnswerVariable, Saved().c_str(), 1);
        // The user answers OK to opening in place of the current document.
        DocServices doc = DOC_Services();
        doc.confirm = [](const std::string&) { return true; };
        DOC_SetServices(doc);
    }
    void TearDown() override {
        win_SetFilePickerPath("");
        unsetenv(kPickerAnswerVariable);
        unsetenv("XDG_RUNTIME_DIR");
        DrawingSessionTest::TearDown();
    }
    std::string Saved() const { return dir_.file("plate.tx"); }

    // The document of the test: a 12 x 8 block about (-30, -20), saved, then left
    // out of the model in favour of a 10 x 10 block about (40, 0) which the window
    // shows.
    void SaveAndReplace() {
        InScene([] { Block(Pt3D(-30, -20, 0), 12, 8, 5); });
        FileSpec spec;
        spec.SetPath(Saved());
        ASSERT_EQ(DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS), 1);
        DOC_ClearModel();
        InScene([] { Block(Pt3D(40, 0, 0), 10, 10, 5); });
    }
    // The left edges of the saved block and of the one that replaced it.
    static Pt3D SavedEdge() { return {-36, -20, 0}; }
    static Pt3D OtherEdge() { return {35, 0, 0}; }
};

// File > Open in place of the current document: the window shows the block
// read, and no longer the one it replaced.
TEST_F(ProgramOpen, FileOpenShowsTheDocumentReadAtOnce) {
    QImage before;
    DrawingSession s = Session();
    s.Do([&] { SaveAndReplace(); }).Menu(MENUID_VIEW, 1).Wait(200).Do([&] { before = Shown(); });
    // The menu's command runs once its record is dispatched, after the records
    // that follow it are read: the picture is taken when the session is over.
    s.Menu(MENUID_FILE, kFileOpen).Wait(300);
    s.Escape();
    ASSERT_TRUE(Run(s));
    const QImage after = Shown();
    ASSERT_EQ(LiveSolids(solidsub::block).size(), 1u);
    EXPECT_NEAR(Volume(LiveSolids(solidsub::block)[0]), 12 * 8 * 5, 1e-9) << "the saved document is open";
    ASSERT_TRUE(DrawnAt(before, OtherEdge())) << "the window showed the block before the open";
    ASSERT_FALSE(DrawnAt(before, SavedEdge()));
    EXPECT_TRUE(DrawnAt(after, SavedEdge())) << "the block read is not drawn";
    EXPECT_FALSE(DrawnAt(after, OtherEdge())) << "the window still shows the model it replaced";
}

// A file named on the command line, opened as the start-up opens it: in a window
// of its own, which shows the block read at once.
TEST_F(ProgramOpen, AFileOfTheCommandLineShowsItsSolidsAtOnce) {
    QImage after;
    DrawingSession s = Session();
    s.Do([&] {
        SaveAndReplace();
        shell_Services().CloseCurrentDrawingWindow();
        ASSERT_EQ(DOC_CurrentDocument(), nullptr);
        shell_Services().OpenDocumentByName(dir_.path().string() + "/", "plate.tx", 0);
        // What the new window shows once the open is done, before anything else happens.
        after = Shown();
    });
    s.Wait(300).Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(DOC_CurrentDocument(), nullptr);
    EXPECT_EQ(DOC_CurrentDocument()->spec.FullPath(), Saved());
    EXPECT_TRUE(DrawnAt(after, SavedEdge())) << "the window shows no solid until View > Redraw";
}

}  // namespace
}  // namespace torvex::test
