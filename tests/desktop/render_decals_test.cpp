// Render decals on the desktop: a red block whose top face carries a decal
// naming a logo picture that no folder has (written by the suite's writer),
// opened by Ctrl+O. Reading the decal asks about the missing picture in a
// box of three buttons; its last, Skip All, lets the document open with the
// block on the screen, and the decal is kept in the next save.
#include <gtest/gtest.h>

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
    int decals = 0;
    for (const SavedEntity& e : entities)
        decals += e.type == kSavedDecal;
    EXPECT_EQ(decals, 1) << "the decal was not kept";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
