// Render materials on the desktop: a red block with a material of its own,
// its render properties named "Chrome" (written by the suite's writer),
// opened by Ctrl+O. A real click selects the block, a right click on it
// opens the entity menu, whose material row (the third from its end) asks
// for a name; "Brass" typed and taken renames the material, File > Save As
// keeps the name, and Edit > Undo brings the old name back in the next save.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1, kUndoRow = 0;
constexpr int kSavedRenderProps = 34;

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopRenderMaterials : public DesktopTest {
  protected:
    // The names of the render properties of a document saved through File > Save As.
    std::vector<std::string> SavedNames(const std::string& name) {
        const std::string saved = Scratch() + "/" + name;
        EXPECT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
        std::vector<SavedEntity> entities;
        std::string error;
        EXPECT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader-" + name, &entities, &error)) << error;
        std::vector<std::string> names;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedRenderProps)
                names.push_back(e.text);
        return names;
    }
};

TEST_F(DesktopRenderMaterials, TheEntityMenuRenamesTheMaterialAndUndoBringsTheOldNameBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("materialblock", "material.tx"));
    const WindowInfo frame = Frame();
    const QImage opened = Still();
    int edgeX = -1, edgeY = -1;
    ASSERT_TRUE(FirstPixelWhere(
        opened, Rect{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140}, Red,
        &edgeX, &edgeY))
        << "the block is not on the screen";
    desktop_->Click(edgeX, edgeY);
    desktop_->Settle(1000);

    const WindowInfo menu = RightClickMenu(edgeX, edgeY);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the block";
    KeepPicture(desktop_->Capture(menu.rect), "render-materials-menu.png");
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GE(rows.size(), 3u);
    const MenuRow& nameRow = rows[rows.size() - 3];
    EXPECT_TRUE(nameRow.enabled);
    std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(nameRow.rect.x + 40, nameRow.rect.CentreY());
    WindowInfo prompt;
    ASSERT_TRUE(WaitForDialog(ids, &prompt)) << "the material row asked for no name";
    desktop_->Settle(800);
    desktop_->Key("ctrl+a");
    desktop_->Type("Brass");
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(prompt.name, false, nullptr); }, 5000))
        << "the name box stayed";
    desktop_->Settle(1000);
    EXPECT_EQ(SavedNames("renamed.tx"), std::vector<std::string>{"Brass"});

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_GT(editRows.size(), kUndoRow);
    EXPECT_TRUE(editRows[kUndoRow].enabled) << "Edit > Undo is greyed";
    desktop_->Click(editRows[kUndoRow].rect.x + 40, editRows[kUndoRow].rect.CentreY());
    desktop_->Settle(1500);
    EXPECT_EQ(SavedNames("undone.tx"), std::vector<std::string>{"Chrome"});
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
