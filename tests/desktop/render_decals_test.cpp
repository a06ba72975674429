// Render decals on the desktop: a red block whose top face carries a decal
// naming a logo picture that no folder has (written by the suite's writer),
// opened by Ctrl+O. Reading the decal asks about the missing picture in a
// box of three buttons; its last, Skip All, lets the document open with the
// block on the screen, and the decal is kept in the next save. Opened again,
// the document is another one: the picture is asked about once more. A
// click inside the decal picks it, and a drag carries it over the face.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr int kSavedDecal = 36;

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopRenderDecals : public DesktopTest {};

TEST_F(DesktopRenderDecals, AMissingDecalPictureIsAskedAboutAndSkipAllOpensTheDocument) {
    const std::string path = Scratch() + "/decal.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "decalblock", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> before = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, before)) << "Ctrl+O showed no box";

    WindowInfo question;
    ASSERT_TRUE(WaitForDialog(before, &question, 8000)) << "the missing picture was not asked about";
    KeepPicture(desktop_->Capture(question.rect), "render-decals-question.png");
    EXPECT_TRUE(AnswerNewWindows(before).empty()) << "the question would not go";
    desktop_->Settle(2000);
    EXPECT_FALSE(WaitForDialog(before, &question, 3000)) << "a second question came: " << question.name;

    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const WindowInfo frame = Frame();
    int x = -1, y = -1;
    EXPECT_TRUE(FirstPixelWhere(
        Still(), Rect{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140}, Red, &x,
        &y))
        << "the block is not on the screen";

    const std::string saved = Scratch() + "/saved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    const SavedEntity* decal = nullptr;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedDecal)
            decal = &e;
    ASSERT_NE(decal, nullptr) << "the decal was not kept";
    ASSERT_GE(decal->points.size(), 1u);
    const SavedPoint placed = decal->points[0];

    // A second open of the document asks nothing.
    const std::set<xcb_window_t> again = WindowIds();
    desktop_->Key("ctrl+o");
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(again, &box)) << "Ctrl+O showed no box";
    desktop_->Settle(2000);
    desktop_->Type(path);
    desktop_->Key("Return");
    desktop_->Settle(3000);
    // The drawing in the window gives way to the document opened again.
    WindowInfo replace;
    ASSERT_TRUE(WaitForDialog(again, &replace, 8000)) << "no question before the drawing was replaced";
    desktop_->Key("Return");
    desktop_->Settle(3000);
    // Another document: its missing picture is asked about once more, and once.
    ASSERT_TRUE(WaitForDialog(again, &question, 8000)) << "the document opened again did not ask";
    EXPECT_TRUE(AnswerNewWindows(again).empty()) << "the question would not go";
    desktop_->Settle(2000);
    EXPECT_FALSE(WaitForDialog(again, &question, 3000)) << "a second question came: " << question.name;

    // The top view from above: the block's red outline, the decal in its
    // middle. A click inside the decal (off its axes) selects it, and a drag
    // from its location to the right carries it over the top face.
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage shown = Still();
    const Rect work{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140};
    int left = work.x + work.w, right = -1, top = work.y + work.h, bottom = -1;
    for (int py = work.y; py < work.y + work.h; ++py)
        for (int px = work.x; px < work.x + work.w; ++px)
            if (Red(shown.pixel(px, py))) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    ASSERT_GT(right - left, 100) << "the block's outline is not on the screen";
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int inX = cx + (right - left) / 10, inY = cy + (bottom - top) / 10;
    desktop_->Click(inX, inY);
    desktop_->Settle(1500);
    // The decal lies on the block's face: the pick object chooser asks which
    // is meant, and its row for the decal is taken.
    WindowInfo chooser;
    if (WaitForChooser(&chooser, 1500)) {
        const QImage list = desktop_->Capture(chooser.rect);
        KeepPicture(list, "render-decals-chooser.png");
        const std::vector<std::pair<int, int>> rows = ChooserRows(list);
        ASSERT_FALSE(rows.empty()) << "the chooser shows no row";
        ASSERT_TRUE(ChooseRow(chooser, rows.back())) << "the chooser stayed after its row was clicked";
    }
    const QImage picked = Still();
    KeepPicture(picked, "render-decals-picked.png");
    EXPECT_GT(DifferingPixels(shown, picked, Rect{left, top, right - left, bottom - top}), 0)
        << "the click showed nothing picked";
    // The press on its location, where it snaps, drags the selected decal.
    const int step = (right - left) / 6;
    desktop_->Drag(cx, cy, cx + step, cy);
    desktop_->Settle(2000);
    KeepPicture(Still(), "render-decals-dragged.png");
    ASSERT_TRUE(program_->Running()) << "the program ended in the drag: " << program_->Output();

    const std::string moved = Scratch() + "/moved.tx";
    ASSERT_TRUE(SaveAs(moved)) << "File > Save As saved nothing";
    entities.clear();
    ASSERT_TRUE(ReadSavedDocument(moved, Scratch() + "/reader2", &entities, &error)) << error;
    decal = nullptr;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedDecal)
            decal = &e;
    ASSERT_NE(decal, nullptr) << "the decal was not kept";
    ASSERT_GE(decal->points.size(), 1u);
    // A sixth of the block's width is 1.67 units; the decal stays on the top face.
    EXPECT_NEAR(decal->points[0].x - placed.x, 10.0 / 6.0, 0.5);
    EXPECT_NEAR(decal->points[0].y, placed.y, 0.5);
    EXPECT_NEAR(decal->points[0].z, placed.z, 1e-6);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
