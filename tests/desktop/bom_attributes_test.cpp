// Bill-of-materials attributes on the desktop: a red block carrying the set "Parts"
// (written by the suite's writer) opened by Ctrl+O. With nothing selected the Window
// menu's Bill of Materials Attributes row is greyed; a real click on the block's edge
// selects it and the row is offered; the row opens the window that lists the set's
// fields, and Close ends it. The document saved and read back still holds the set.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The Window menu's Bill of Materials Attributes row (the twentieth).
constexpr size_t kBomAttributesRow = 19;
constexpr int kSavedAttribute = 40;

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopBomAttributes : public DesktopTest {
  protected:
    // The row as the Window menu shows it now; the menu is left open.
    MenuRow Row() {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        EXPECT_GT(rows.size(), kBomAttributesRow);
        return rows.size() > kBomAttributesRow ? rows[kBomAttributesRow] : MenuRow{};
    }
};

TEST_F(DesktopBomAttributes, TheRowIsOfferedForASelectionWithAttributesAndListsThem) {
    const std::string path = Scratch() + "/attributed.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "attributedblock", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const WindowInfo frame = Frame();
    const QImage opened = Still();

    EXPECT_FALSE(Row().enabled) << "the row is offered with nothing selected";
    KeepPicture(desktop_->Capture(), "bom-attributes-greyed.png");
    CloseMenus();
    desktop_->Settle(800);

    int edgeX = -1, edgeY = -1;
    ASSERT_TRUE(FirstPixelWhere(
        opened, Rect{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140}, Red,
        &edgeX, &edgeY))
        << "the block is not on the screen";
    desktop_->Click(edgeX, edgeY);
    desktop_->Settle(1000);

    ids = WindowIds();
    const MenuRow row = Row();
    EXPECT_TRUE(row.enabled) << "the row is greyed for a block carrying attributes";
    desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "the row opened no window";
    EXPECT_EQ(dialog.name, "Bill of Materials Attributes");
    desktop_->Settle(1500);
    const QImage shown = desktop_->Capture(dialog.rect);
    KeepPicture(shown, "bom-attributes-window.png");
    // The list's lines: dark text in the upper part of the window, on at least two rows
    // of text (the part's name and its volume).
    int inkRows = 0;
    for (int y = 4; y < shown.height() * 2 / 3; ++y) {
        int ink = 0;
        for (int x = 10; x < shown.width() - 10; ++x)
            ink += qGray(shown.pixel(x, y)) < 90 ? 1 : 0;
        inkRows += ink > 8 ? 1 : 0;
    }
    EXPECT_GE(inkRows, 10) << "the window lists no fields";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    desktop_->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "Close did not end the window";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    const std::string saved = Scratch() + "/saved.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    int sets = 0;
    for (const SavedEntity& e : entities)
        sets += e.type == kSavedAttribute ? 1 : 0;
    EXPECT_EQ(sets, 1) << Describe(entities);
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
