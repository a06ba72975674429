// File > Import of a picture as a user reaches it: a green PNG chosen in the
// picker ("*.PNG" picked from its list of types, the path typed into its
// name field) lands in the drawing facing the work plane, filling the view;
// Edit > Undo takes it away again.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The File menu's Import... row and the Edit menu's Undo row (separators are not rows).
constexpr size_t kImportRow = 6;
constexpr size_t kEditMenu = 1, kUndoRow = 0;

class PictureImport : public DesktopTest {
  protected:
    // The green pixels inside the frame, clear of its edges.
    int GreenPixels(const QImage& screen) {
        const Rect r = Frame().rect;
        int n = 0;
        for (int y = r.y + 80; y < r.y + r.h - 60; ++y)
            for (int x = r.x + 60; x < r.x + r.w - 30; ++x) {
                const QRgb p = screen.pixel(x, y);
                n += qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90 ? 1 : 0;
            }
        return n;
    }
};

TEST_F(PictureImport, AGreenPngImportedThroughTheFileMenuShowsAndUndoTakesItAway) {
    const std::string path = Scratch() + "/lawn.png";
    QImage lawn(200, 100, QImage::Format_RGB32);
    lawn.fill(QColor(20, 210, 30));
    ASSERT_TRUE(lawn.save(QString::fromStdString(path), "PNG"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    desktop_->Settle(2000);
    const QImage before = Still();
    KeepPicture(before, "picture-import-before.png");
    ASSERT_LT(GreenPixels(before), 50) << "the new drawing already shows green";

    // File > Import..., the picker.
    const std::set<xcb_window_t> ids = WindowIds();
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, path)) << "File > Import showed no picker";
    // The list of types: "PNG" typed into it picks the PNG entry.
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 24);
    desktop_->Settle(1000);
    desktop_->Type("PNG");
    desktop_->Key("Return");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), "picture-import-picker.png");
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    desktop_->Key("ctrl+a");
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(4000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the import";
    const QImage imported = Still();
    KeepPicture(imported, "picture-import-imported.png");
    EXPECT_GT(GreenPixels(imported), 5000) << "the picture does not show facing the view";

    // Edit > Undo takes the picture away.
    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_GT(editRows.size(), kUndoRow);
    EXPECT_TRUE(editRows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(editRows[kUndoRow].rect.x + 40, editRows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "picture-import-undone.png");
    EXPECT_LT(GreenPixels(undone), 50) << "Edit > Undo left the picture";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
