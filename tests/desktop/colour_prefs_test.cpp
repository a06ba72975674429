// The colour preferences as a user meets them: File > Preferences, the
// Colors entry of the group list, the gradient box clicked and OK: the
// drawing window's background follows at once. With the shipped settings
// the window's rows near its top and far below are the same plain white;
// with the gradient on they differ, the lower one darker toward the second
// colour; off again, they are the same.
// The Copying page's linked-instance mode chosen for surfaces, a sheet
// Control-dragged with the Select tool is copied as an instance linked to it.
// The Colors page's picture list: "Add a file..." asks for a picture, copies
// it into the background pictures' folder and the drawing window shows it.
#include <gtest/gtest.h>

#include <filesystem>

#include <map>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The dialog's client area in dialog units; the first entry of the group
// list (Colors) and the gradient box of the Colors page (the page area
// starts at 139, 19; the box lies at 162..222, 17..31 in it).
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kFirstEntryX = 40, kFirstEntryY = 25;
constexpr int kGradientX = 139 + 170, kGradientY = 19 + 24;
// The Picture box and the picture list beside it.
constexpr int kPictureBoxX = 139 + 50, kPictureBoxY = 19 + 76;
constexpr int kPictureListX = 139 + 150, kPictureListY = 19 + 76;
// The OK button (the focus stays on the box, where Return does nothing).
constexpr int kOkX = 436, kOkY = 22;
// The Copying page: the object-type drop-down and the linked-instance radio.
constexpr int kObjTypeX = 139 + 165, kObjTypeY = 19 + 25;
constexpr int kInstanceX = 139 + 40, kInstanceY = 19 + 73;
// A kernel surface's entity type, and the subtype of a linked instance.
constexpr int kSavedSurface = 15, kInstanceSubType = 22;

class DesktopColourPrefs : public DesktopTest {
  protected:
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    // A click (with the button) at a point of the dialog given in dialog
    // units, then a pause of settle ms.
    void ClickUnits(const Rect& d, int x, int y, int settle, int button = 1) {
        desktop_->Click(At(d, x, kDialogWidth, true), At(d, y, kDialogHeight, false), button);
        desktop_->Settle(settle);
    }
    // The wheel turned down once over a drop-down: its next entry.
    void WheelDownOver(const Rect& d, int x, int y, int settle) {
        desktop_->Move(At(d, x, kDialogWidth, true), At(d, y, kDialogHeight, false));
        desktop_->Settle(300);
        ClickUnits(d, x, y, settle, 5);
    }
    // OK, the dialog gone, then a pause of settle ms.
    void PressOk(const Rect& d, int settle) {
        ClickUnits(d, kOkX, kOkY, 0);
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
            << "OK did not close the dialog";
        desktop_->Settle(settle);
    }
    // File > Preferences, the Colors entry, the gradient box clicked, OK.
    void ToggleGradient(const std::string& picture) {
        const std::set<xcb_window_t> ids = WindowIds();
        WindowInfo dialog;
        ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
        const Rect& d = dialog.rect;
        ClickUnits(d, kFirstEntryX, kFirstEntryY, 800);
        ClickUnits(d, kGradientX, kGradientY, 800);
        KeepPicture(desktop_->Capture(dialog.rect), picture);
        ASSERT_NO_FATAL_FAILURE(PressOk(d, 1500));
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
    }
    // The most frequent colour of a band of rows across the bar's span: the
    // background between the grid's lines and the axes.
    static QRgb Background(const QImage& screen, const Rect& bar, int y) {
        std::map<QRgb, int> counts;
        for (int row = y; row < y + 16 && row < screen.height(); ++row)
            for (int x = bar.x; x < bar.x + bar.w && x < screen.width(); ++x)
                ++counts[screen.pixel(x, row)];
        QRgb most = 0;
        int best = -1;
        for (const auto& [colour, n] : counts)
            if (n > best) {
                best = n;
                most = colour;
            }
        return most;
    }
    // The drawing window's background just under its title bar and 300
    // pixels lower, each over a band of 16 rows.
    bool Probe(const std::string& picture, QRgb* top, QRgb* bottom) {
        const QImage screen = Still();
        KeepPicture(screen, picture);
        const WindowInfo frame = Frame();
        const Rect bar = DrawingTitleBar(screen, frame.rect);
        if (bar.y < 0 || bar.h <= 0)
            return false;
        const int y = bar.y + bar.h + 12;
        if (y + 316 >= screen.height())
            return false;
        *top = Background(screen, bar, y);
        *bottom = Background(screen, bar, y + 300);
        return true;
    }
    // The share of the pixels in the middle half of the program's frame that
    // are the green of the test's picture.
    double GreenShare(const std::string& picture) {
        const QImage screen = Still();
        KeepPicture(screen, picture);
        const Rect r = Frame().rect;
        int green = 0, all = 0;
        for (int y = r.y + r.h / 4; y < r.y + 3 * r.h / 4 && y < screen.height(); y += 2)
            for (int x = r.x + r.w / 4; x < r.x + 3 * r.w / 4 && x < screen.width(); x += 2) {
                const QRgb p = screen.pixel(x, y);
                green += qGreen(p) > qRed(p) + 80 && qGreen(p) > qBlue(p) + 80 ? 1 : 0;
                ++all;
            }
        return all > 0 ? static_cast<double>(green) / all : 0;
    }
};

TEST_F(DesktopColourPrefs, TheGradientBoxSetInTheDialogShowsInTheDrawingWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    QRgb top = 0, bottom = 0;
    ASSERT_TRUE(Probe("colour-prefs-before.png", &top, &bottom)) << "no drawing window found";
    // The shipped factory settings: a plain white background.
    EXPECT_EQ(top, bottom) << "the factory background is not plain";
    EXPECT_EQ(qRed(top), 255) << "the factory background is not white";

    ASSERT_NO_FATAL_FAILURE(ToggleGradient("colour-prefs-on-dialog.png"));
    ASSERT_TRUE(Probe("colour-prefs-on.png", &top, &bottom));
    EXPECT_NE(top, bottom) << "the gradient box checked, the background stayed plain";
    EXPECT_GT(qGray(top), qGray(bottom));
    EXPECT_GT(qBlue(bottom), qRed(bottom)) << "the lower rows do not run toward the second colour";

    ASSERT_NO_FATAL_FAILURE(ToggleGradient("colour-prefs-off-dialog.png"));
    ASSERT_TRUE(Probe("colour-prefs-off.png", &top, &bottom));
    EXPECT_EQ(top, bottom) << "the gradient box cleared, the background is still not plain";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// File > Preferences, the Colors entry, the Picture box checked and the wheel
// turned over the picture list onto "Add a file...": the open box asks for a
// picture, which is copied into the background pictures' folder (the box
// that says so answered), and after OK the drawing window shows it.
TEST_F(DesktopColourPrefs, AddAFileInThePictureListCopiesThePictureInAndTheWindowShowsIt) {
    const std::string source = Scratch() + "/Meadow.bmp";
    QImage meadow(64, 64, QImage::Format_RGB32);
    meadow.fill(qRgb(0, 170, 0));
    ASSERT_TRUE(meadow.save(QString::fromStdString(source), "BMP"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_LT(GreenShare("add-picture-before.png"), 0.1) << "the window is green before any picture";

    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    const Rect& d = dialog.rect;
    ClickUnits(d, kFirstEntryX, kFirstEntryY, 800);
    ClickUnits(d, kPictureBoxX, kPictureBoxY, 800);
    const std::set<xcb_window_t> withDialog = WindowIds();
    WheelDownOver(d, kPictureListX, kPictureListY, 0);
    WindowInfo open;
    ASSERT_TRUE(WaitForDialog(withDialog, &open)) << "\"Add a file...\" asked for no file";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(), "add-picture-open.png");
    desktop_->Type(source);
    desktop_->Key("Return");
    WindowInfo told;
    ASSERT_TRUE(WaitForDialog(withDialog, &told)) << "no box said where the picture was copied";
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(), "add-picture-told.png");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    const std::filesystem::path copied =
        home_.path() / "data" / "torvex" / "PhotoRender" / "Textures" / "RT_BG" / "Meadow.bmp";
    EXPECT_TRUE(std::filesystem::exists(copied)) << copied << " was not made";
    KeepPicture(desktop_->Capture(dialog.rect), "add-picture-dialog.png");
    ASSERT_NO_FATAL_FAILURE(PressOk(d, 1500));
    // The picture fills the background between the grid's lines.
    EXPECT_GT(GreenShare("add-picture-after.png"), 0.5) << "the window does not show the added picture";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// File > Preferences, the Copying page, surfaces shown, "linked instance"
// chosen and OK; then a sheet Control-dragged with the Select tool leaves a
// linked instance of it beside it in the saved document.
TEST_F(DesktopColourPrefs, ASurfaceControlDraggedAfterChoosingInstancesCopiesAsALinkedInstance) {
    const std::string path = Scratch() + "/sheet.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sheet", path))
        << "the suite's writer made no document";
    // The Copying page is the page shown last, so that the dialog opens on
    // it wherever it stands in the list of groups.
    const std::filesystem::path environ = home_.path() / "config" / "torvex" / "Environ";
    std::filesystem::create_directories(environ);
    test::WriteFileBytes((environ / "txDialogs.ini").string(), "[Preferences]\nLastPrefsGroup=Copying\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const std::set<xcb_window_t> ids = WindowIds();

    WindowInfo dialog;
    ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
    ASSERT_EQ(dialog.name, "Preferences");
    const Rect& d = dialog.rect;
    KeepPicture(desktop_->Capture(dialog.rect), "copying-prefs-page.png");
    // The wheel turned down over the drop-down takes its next entry, Surfaces.
    WheelDownOver(d, kObjTypeX, kObjTypeY, 600);
    ASSERT_TRUE(desktop_->FindWindow("Preferences", false, nullptr)) << "the dialog closed";
    ClickUnits(d, kInstanceX, kInstanceY, 600);
    KeepPicture(desktop_->Capture(dialog.rect), "copying-prefs-dialog.png");
    ASSERT_NO_FATAL_FAILURE(PressOk(d, 1000));

    // The sheet's wire, fitted into the window: its left edge, the first
    // blue pixel along the frame's middle row.
    const WindowInfo frame = Frame();
    const QImage wire = Still();
    const int y = frame.rect.CentreY();
    int x = -1;
    for (int column = frame.rect.x + 60; column < frame.rect.x + frame.rect.w && x < 0; ++column) {
        const QRgb p = wire.pixel(column, y);
        if (qBlue(p) > qRed(p) + 120 && qBlue(p) > qGreen(p) + 60 && qRed(p) < 60)
            x = column;
    }
    ASSERT_GE(x, 0) << "the sheet's wire is not in the window";
    desktop_->Click(x, y);
    desktop_->Settle(1000);
    desktop_->KeyDown("ctrl");
    desktop_->Drag(x, y, x + 120, y + 60);
    desktop_->KeyUp("ctrl");
    desktop_->Settle(1500);
    KeepPicture(Still(), "copying-prefs-dragged.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    const std::string saved = Scratch() + "/dragged.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As did not save";
    std::vector<SavedEntity> entities;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch(), &entities, &why)) << why;
    int surfaces = 0, instances = 0;
    for (const SavedEntity& e : entities) {
        surfaces += e.type == kSavedSurface && e.subType != kInstanceSubType && !e.hidden ? 1 : 0;
        instances += e.type == kSavedSurface && e.subType == kInstanceSubType && !e.hidden ? 1 : 0;
    }
    EXPECT_EQ(surfaces, 1) << "the dragged sheet is not kept as it was: " << Describe(entities);
    // The instance shown beside the sheet (its hidden body aside).
    EXPECT_EQ(instances, 1) << "the Control-drag made no linked instance: " << Describe(entities);
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
