// What the desktop cases of sketch mode share: the sketch-mode badge found on
// the screen, a Tools palette flyout torn off into the drawing, clicks that
// settle, Edit menu rows, a parked picture, the road into sketch mode on
// the work plane through the constraint palette, and the saved sketch read
// back.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {

// The badge's blue square (data/Bitmaps/310.bmp).
inline bool BadgeBlue(QRgb p) {
    return std::abs(qRed(p) - 30) < 12 && std::abs(qGreen(p) - 80) < 12 && std::abs(qBlue(p) - 170) < 12;
}

// The Window menu's Sketch row (its palettes, then its windows), the Edit
// menu, and the idle constraint palette's two items.
inline constexpr size_t kSketchPaletteRow = 17;
inline constexpr size_t kSketchEditMenu = 1;
inline constexpr int kSketchIdleItems = 2;

// The desktop is a virtual base: a case may join these steps with another
// fixture's (the drawing sheet's) on the one program and screen.
class SketchDesktopTest : public virtual DesktopTest {
  protected:
    // The badge's square in the lower right quarter of the frame.
    bool Badge(Rect* box) {
        const WindowInfo frame = Frame();
        const Rect quarter{frame.rect.x + frame.rect.w / 2, frame.rect.y + frame.rect.h / 2, frame.rect.w / 2,
                           frame.rect.h / 2};
        Park();
        const QImage picture = desktop_->Settle(1500);
        int x0 = picture.width(), y0 = picture.height(), x1 = -1, y1 = -1, count = 0;
        for (int y = quarter.y; y < std::min(picture.height(), quarter.y + quarter.h); ++y)
            for (int x = quarter.x; x < std::min(picture.width(), quarter.x + quarter.w); ++x)
                if (BadgeBlue(picture.pixel(x, y))) {
                    ++count;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        *box = Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        return count >= 1500;
    }
    // A Tools palette flyout torn off into the drawing by a drag from its
    // button; its buttons (at least `least`), with the palette.
    std::vector<Rect> TearOff(size_t button, const std::string& name, int dropX, int dropY, size_t least,
                              WindowInfo* palette) {
        // A palette seen while a drag was still settling counts as torn off.
        if (!TearOffToolsButton(button, name, dropX, dropY, palette) && palette->id == XCB_WINDOW_NONE)
            return {};
        return ButtonsOfPalette(name, palette, least);
    }
    void ClickAt(int x, int y, int settle = 800) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
    // A dimension being placed: the pointer brought to (x, y) by way of
    // (fromX, fromY) nearby, so that the text follows it, and clicked there.
    void PlaceAfterApproach(int x, int y, int fromX, int fromY) {
        desktop_->Move(fromX, fromY);
        desktop_->Settle(500);
        desktop_->Move(x, y);
        desktop_->Settle(500);
        ClickAt(x, y, 1500);
    }
    // With the smart dimension chosen: the side at (x, y) picked, the
    // dimension placed 60 pixels below the pick, and the tool left.
    void DimensionPlacedBelow(int x, int y) {
        ClickAt(x, y, 1000);
        PlaceAfterApproach(x, y + 60, x, y + 50);
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    // The Tools palette's select button.
    void ChooseSelectTool() {
        WindowInfo tools;
        const std::vector<Rect> buttons = ToolsButtons(&tools);
        ASSERT_FALSE(buttons.empty());
        ClickAt(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY(), 1000);
    }
    void EditRow(size_t row) {
        const WindowInfo edit = OpenMenu(kSketchEditMenu);
        ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_GT(rows.size(), row);
        ASSERT_TRUE(rows[row].enabled) << "Edit menu row " << row << " is greyed";
        desktop_->Click(rows[row].rect.x + 30, rows[row].rect.CentreY());
        desktop_->Settle(2000);
    }
    // Window > Sketch, chosen again if the constraint palette did not show;
    // the palette, or no window when it never showed.
    void OpenSketchPalette(WindowInfo* palette) {
        *palette = WindowInfo{};
        for (int attempt = 0; attempt < 2 && !desktop_->FindWindow("Sketch", false, palette); ++attempt) {
            const WindowInfo window = OpenMenu(kWindowMenu);
            ASSERT_NE(window.id, XCB_WINDOW_NONE) << "the Window menu did not open";
            const std::vector<MenuRow> rows = RowsOf(window);
            ASSERT_GT(rows.size(), kSketchPaletteRow);
            desktop_->Click(rows[kSketchPaletteRow].rect.x + 40, rows[kSketchPaletteRow].rect.CentreY());
            Park();
            desktop_->Settle(2000);
            WaitUntil([&] { return desktop_->FindWindow("Sketch", false, palette); }, 5000);
        }
    }
    // Window > Sketch shows the constraint palette; its Sketch Mode, then a
    // click on empty space at (x, y), sketches on the work plane.
    void SketchOnTheWorkPlane(int x, int y) {
        WindowInfo palette;
        ASSERT_NO_FATAL_FAILURE(OpenSketchPalette(&palette));
        if (palette.id == XCB_WINDOW_NONE) {
            std::string names;
            for (const WindowInfo& w : desktop_->Windows())
                names += "\"" + w.name + "\" ";
            FAIL() << "Window > Sketch showed no constraint palette; windows: " << names;
        }
        KeepPicture(desktop_->Capture(palette.rect), "sketch-idle-palette.png");
        ASSERT_GE(palette.rect.h, kSketchIdleItems * 24);
        const int idleTop = palette.rect.h - kSketchIdleItems * 24;
        ClickAt(palette.rect.x + 15, palette.rect.y + idleTop + 12, 1500);
        ClickAt(x, y, 2000);
        Rect badge;
        ASSERT_TRUE(WaitUntil([&] { return Badge(&badge); }, 15000))
            << "Sketch Mode did not enter sketch mode";
    }
    // The badge clicked: sketch mode ends.
    void LeaveSketchMode() {
        Rect badge;
        ASSERT_TRUE(Badge(&badge)) << "no badge shows";
        desktop_->Click(badge.x + badge.w / 2, badge.y + badge.h / 2);
        ASSERT_TRUE(WaitUntil([&] { return !Badge(&badge); }, 15000))
            << "the badge stayed after a click on it";
    }
    QImage Parked() {
        Park();
        return desktop_->Settle(1500);
    }
    // The shown lines of the saved document, in the order saved.
    static std::vector<const SavedEntity*> ShownLines(const std::vector<SavedEntity>& entities) {
        std::vector<const SavedEntity*> lines;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedLine && !e.hidden && e.points.size() >= 2)
                lines.push_back(&e);
        return lines;
    }
    // Four sides, each level or upright, each ending where the next begins.
    static void ExpectClosedRectangle(const std::vector<const SavedEntity*>& sides,
                                      const std::vector<SavedEntity>& entities) {
        ASSERT_EQ(sides.size(), 4u) << Describe(entities);
        for (size_t i = 0; i < 4; ++i) {
            const SavedPoint &a = sides[i]->points[0], &b = sides[i]->points[1];
            const SavedPoint& next = sides[(i + 1) % 4]->points[0];
            SCOPED_TRACE(i);
            EXPECT_TRUE(std::abs(a.x - b.x) < 1e-9 || std::abs(a.y - b.y) < 1e-9) << Describe(entities);
            EXPECT_LT(std::abs(b.x - next.x) + std::abs(b.y - next.y), 1e-9) << "the rectangle is open";
        }
    }
};

}  // namespace torvex::desktop
