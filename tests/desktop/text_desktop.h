// What the desktop cases of texts share: the Text menu's rows, the Tools
// palette's Text button held to choose Horizontal, a text typed into the
// drawing and placed, the Select tool picking it, and the texts of the
// document saved now.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {

class TextDesktopTest : public DesktopTest {
  protected:
    static constexpr size_t kEditMenu = 1;
    static constexpr size_t kTextMenu = 6;
    // The Text menu's Font, Size and Style rows and the Style menu's Bold row.
    static constexpr size_t kFontRow = 0;
    static constexpr size_t kSizeRow = 1;
    static constexpr size_t kStyleRow = 2;
    static constexpr size_t kBoldRow = 1;
    static constexpr size_t kTextButton = 7;
    static constexpr int kBold = 1;

    // The live texts of the document saved now.
    std::vector<SavedEntity> SavedTexts(const std::string& name) {
        const std::string path = Scratch() + "/" + name;
        std::vector<SavedEntity> texts;
        EXPECT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
        std::string error;
        std::vector<SavedEntity> saved;
        EXPECT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
        for (const SavedEntity& e : saved)
            if (e.type == kSavedText)
                texts.push_back(e);
        return texts;
    }
    // The flyout that a held press opened: an untitled window new since the press.
    bool OpenedFlyout(const std::set<xcb_window_t>& before, WindowInfo* flyout) {
        return WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && w.name.empty() &&
                        w.type.find("TOOLTIP") == std::string::npos && w.rect.w >= 60 && w.rect.h >= 16) {
                        *flyout = w;
                        return true;
                    }
                return false;
            },
            5000);
    }
    void ChooseRow(const WindowInfo& menu, size_t row) {
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row);
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        desktop_->Settle(1000);
    }
    // The program started, Horizontal chosen from the Tools palette, a click
    // right of the drawing's centre and `typed` entered: the text placed,
    // the tool left.
    struct PlacedText {
        WindowInfo tools;
        std::vector<Rect> cells;
        int cx = 0, cy = 0;
    };
    void PlaceText(const std::string& typed, PlacedText* placed) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(TypeText(typed, placed));
    }
    // The same in the running program.
    void TypeText(const std::string& typed, PlacedText* placed) {
        placed->cells = ToolsButtons(&placed->tools);
        ASSERT_GT(placed->cells.size(), kTextButton) << "the Tools palette shows no Text button";
        QImage face;
        ASSERT_NO_FATAL_FAILURE(ChooseHorizontal(placed->tools, placed->cells, &face));
        const WindowInfo frame = Frame();
        placed->cx = frame.rect.CentreX() + 100;
        placed->cy = frame.rect.CentreY();
        desktop_->Click(placed->cx, placed->cy);
        desktop_->Settle(800);
        desktop_->Type(typed);
        desktop_->Key("Return");
        desktop_->Settle(800);
        desktop_->Key("Escape");
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    // The Select tool (the Tools palette's first button) picks the placed text.
    void SelectPlacedText(const PlacedText& placed) {
        desktop_->Click(placed.tools.rect.x + placed.cells[0].CentreX(),
                        placed.tools.rect.y + placed.cells[0].CentreY());
        desktop_->Settle(700);
        desktop_->Click(placed.cx + 8, placed.cy - 6);
        desktop_->Settle(700);
    }
    // The Tools palette's Text button held, Horizontal chosen on the palette
    // it opens by letting go over it; the palette's face is kept as seen.
    void ChooseHorizontal(const WindowInfo& tools, const std::vector<Rect>& cells, QImage* face) {
        const int bx = tools.rect.x + cells[kTextButton].CentreX(),
                  by = tools.rect.y + cells[kTextButton].CentreY();
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Move(bx, by);
        desktop_->Press(bx, by);
        WindowInfo flyout;
        const bool opened = OpenedFlyout(before, &flyout);
        if (!opened)
            desktop_->Release(bx, by);
        ASSERT_TRUE(opened) << "the held Text button opened no palette";
        desktop_->Settle(800);
        *face = desktop_->Capture(flyout.rect);
        const std::vector<Rect> items = PaletteCells(*face);
        ASSERT_FALSE(items.empty());
        const int hx = flyout.rect.x + items[0].CentreX(), hy = flyout.rect.y + items[0].CentreY();
        desktop_->Move(hx, hy);
        desktop_->Settle(300);
        desktop_->Release(hx, hy);
        desktop_->Settle(1000);
    }
};

}  // namespace torvex::desktop
