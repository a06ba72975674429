// What the desktop cases of typed sketch values share: the Tools palette's
// circle, line and dimension buttons, the blues of solved geometry and of a
// driving dimension on the screen and the widths and places read from them,
// and the steps of the cases: sketch mode entered, a rectangle and a circle
// drawn, a dimension tool chosen, a value typed into the drawing, the
// rectangle's sides dimensioned and typed, the sketch extruded, and the
// sketch saved and read back.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/saved_document.h"
#include "tests/desktop/sketch_desktop.h"

namespace torvex::desktop {

inline constexpr size_t kCircleButton = 3, kLineButton = 1, kDimensionButton = 8;
inline constexpr size_t kConnectedLine = 2, kSmartDimension = 0, kHorizontalDimension = 1,
                        kDiameterDimension = 7;
// The radius, in pixels, of the circles the cases draw.
inline constexpr int kRadius = 60;
inline constexpr int kSavedConstraint = 39, kDrivingRadius = 26, kDrivingLength = 24, kEqualLength = 31;

// The blue of solved sketch geometry and of a driving dimension (its text lighter).
inline bool SketchBlue(QRgb p) {
    return qBlue(p) > 170 && qRed(p) < 90 && qGreen(p) < 90;
}
inline bool DimensionBlue(QRgb p) {
    return qBlue(p) > 150 && qBlue(p) - qRed(p) > 60 && qBlue(p) - qGreen(p) > 60;
}

// The distance between the outermost blue pixels of the row around x (a
// circle's width on the row of its centre).
inline int WidthOnRow(const QImage& image, int x, int y, int reach) {
    int left = x, right = x;
    for (int px = x - reach; px <= x + reach; ++px)
        if (SketchBlue(image.pixel(px, y)) || SketchBlue(image.pixel(px, y + 1)))
            left = std::min(left, px), right = std::max(right, px);
    return right - left;
}

// The row of the blue line nearest to y in column x, and the column of the
// blue line nearest to x in row y (-1 when none within 120 pixels).
inline int BlueRow(const QImage& image, int x, int y) {
    for (int d = 0; d <= 120; ++d)
        for (const int row : {y - d, y + d})
            if (row >= 0 && row < image.height() && SketchBlue(image.pixel(x, row)))
                return row;
    return -1;
}
inline int BlueColumn(const QImage& image, int x, int y) {
    for (int d = 0; d <= 120; ++d)
        for (const int column : {x - d, x + d})
            if (column >= 0 && column < image.width() && SketchBlue(image.pixel(column, y)))
                return column;
    return -1;
}

// The sides of a sketch's rectangle around a point inside it, read from the
// screen: the first solid blue met going up, down, left and right of the
// point (-1 where none is met).
struct Sides {
    int top = -1, bottom = -1, left = -1, right = -1;
};
inline Sides SidesAround(const QImage& image, int x, int y) {
    Sides s;
    for (int py = y; py > 0 && s.top < 0; --py)
        if (SketchBlue(image.pixel(x, py)))
            s.top = py;
    for (int py = y; py < image.height() - 1 && s.bottom < 0; ++py)
        if (SketchBlue(image.pixel(x, py)))
            s.bottom = py;
    const int row = s.top + 15;
    if (s.top < 0)
        return s;
    for (int px = x; px > 0 && s.left < 0; --px)
        if (SketchBlue(image.pixel(px, row)))
            s.left = px;
    for (int px = x; px < image.width() - 1 && s.right < 0; ++px)
        if (SketchBlue(image.pixel(px, row)))
            s.right = px;
    return s;
}

class SketchValuesDesktopTest : public SketchDesktopTest {
  protected:
    // The "Dimen:" palette torn off the Tools palette, one of its tools chosen.
    void ChooseDimensionTool(size_t item) {
        const WindowInfo frame = Frame();
        WindowInfo dimen;
        const std::vector<Rect> cells =
            TearOff(kDimensionButton, "Dimension", frame.rect.x + frame.rect.w - 260, frame.rect.y + 420,
                    item + 1, &dimen);
        ASSERT_GT(cells.size(), item) << "the Dimension button tore off no \"Dimen:\" palette";
        ClickAt(dimen.rect.x + cells[item].CentreX(), dimen.rect.y + cells[item].CentreY(), 1200);
    }
    void ChooseSmartDimension() { ChooseDimensionTool(kSmartDimension); }
    // A rectangle by Connected Line, 2 * halfWidth by 180 pixels about (cx,
    // cy): bottom side, right, top, left, closed on the first point.
    void DrawRectangle(int cx, int cy, int halfWidth = 160) {
        const WindowInfo frame = Frame();
        WindowInfo lines;
        const std::vector<Rect> cells =
            TearOff(kLineButton, "Lines", frame.rect.x + frame.rect.w - 260, frame.rect.y + 160, 5, &lines);
        ASSERT_GE(cells.size(), 5u) << "the Line button tore off no \"Lines\" palette";
        ClickAt(lines.rect.x + cells[kConnectedLine].CentreX(),
                lines.rect.y + cells[kConnectedLine].CentreY(), 1200);
        const int left = cx - halfWidth, right = cx + halfWidth, bottom = cy + 90, top = cy - 90;
        ClickAt(left, bottom);
        ClickAt(right, bottom);
        ClickAt(right, top);
        ClickAt(left, top);
        ClickAt(left, bottom, 1200);
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        KeepPicture(Parked(), "values-rectangle.png");
    }
    // The Tools palette's select button, then empty space in the drawing.
    void ClickToolsAndDrawing() {
        ASSERT_NO_FATAL_FAILURE(ChooseSelectTool());
        const WindowInfo frame = Frame();
        ClickAt(frame.rect.x + 200, frame.rect.y + frame.rect.h - 120, 1000);
    }
    // How far the label of each of the Edit menu's first two rows reaches
    // (the rightmost dark pixel left of the shortcut column), in the menu.
    void EditLabels(std::vector<int>* reach, const std::string& picture) {
        const WindowInfo edit = OpenMenu(kSketchEditMenu);
        ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
        const QImage menu = desktop_->Capture(edit.rect);
        KeepPicture(menu, picture);
        const std::vector<MenuRow> rows = RowsOf(edit);
        CloseMenus();
        ASSERT_GE(rows.size(), 2u);
        reach->clear();
        for (size_t r = 0; r < 2; ++r) {
            const Rect row{rows[r].rect.x - edit.rect.x, rows[r].rect.y - edit.rect.y, rows[r].rect.w,
                           rows[r].rect.h};
            int right = 0;
            for (int y = std::max(0, row.y); y < std::min(menu.height(), row.y + row.h); ++y)
                for (int x = 0; x < menu.width() * 6 / 10; ++x)
                    if (qGray(menu.pixel(x, y)) < 100)
                        right = std::max(right, x);
            reach->push_back(right);
        }
    }
    // A value typed into the drawing window goes into the value bar; Enter applies it.
    void TypeValue(const std::string& value, int x, int y) {
        desktop_->Move(x, y);
        desktop_->Settle(500);
        desktop_->Type(value);
        desktop_->Settle(500);
        desktop_->Key("Return");
        desktop_->Settle(2500);
    }
    // The program started, and sketch mode entered on the work plane by a
    // click above (*cx, *cy): the point left of the drawing's centre that the
    // cases draw about.
    void StartSketching(int* cx, int* cy) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        const WindowInfo frame = Frame();
        *cx = frame.rect.x + frame.rect.w / 2 - 120;
        *cy = frame.rect.y + frame.rect.h / 2 + 40;
        ASSERT_NO_FATAL_FAILURE(SketchOnTheWorkPlane(*cx, *cy - 200));
    }
    // The Tools palette's Circle button: the centre clicked, then a point on
    // the circle `radius` to its right; Escape ends the tool.
    void DrawCircle(int cx, int cy, int radius) {
        WindowInfo tools;
        const std::vector<Rect> cells = ToolsButtons(&tools);
        ASSERT_GT(cells.size(), kCircleButton) << "the Tools palette shows no Circle button in sketch mode";
        ClickAt(tools.rect.x + cells[kCircleButton].CentreX(), tools.rect.y + cells[kCircleButton].CentreY(),
                1500);
        ClickAt(cx, cy, 700);
        desktop_->Move(cx + radius, cy);
        desktop_->Settle(700);
        ClickAt(cx + radius, cy, 700);
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    // Window > Solids, its Profiles button (Extrude); a click on the
    // sketch's side at (x, y) opens the chooser, whose last row is the
    // sketch; the depth typed and Enter extrude it.
    void ExtrudeSketch(int x, int y, const std::string& depth) {
        ASSERT_NO_FATAL_FAILURE(ChooseExtrudeTool());
        ClickAt(x, y, 1500);
        WindowInfo chooser;
        ASSERT_TRUE(WaitForChooser(&chooser)) << "the click on the sketch's side opened no chooser";
        const std::vector<std::pair<int, int>> choices = ChooserRows(desktop_->Capture(chooser.rect));
        ASSERT_GE(choices.size(), 2u) << "the chooser shows fewer than two rows";
        ASSERT_TRUE(ChooseRow(chooser, choices.back())) << "the chooser stayed after its row was clicked";
        ASSERT_NO_FATAL_FAILURE(TypeValue(depth, x + 10, y - 150));
        desktop_->Key("Escape");
        desktop_->Settle(700);
        desktop_->Key("Escape");
        desktop_->Settle(700);
    }
    // The rectangle drawn about (cx, cy) dimensioned by Smart Dimension: its
    // bottom side typed as the width and its right side as the height; the
    // pictures kept as <name>-width.png and <name>-height.png.
    void DimensionRectangle(int cx, int cy, const std::string& width, const std::string& height,
                            const std::string& name) {
        const int bottom = cy + 90;
        ASSERT_NO_FATAL_FAILURE(ChooseSmartDimension());
        ClickAt(cx + 40, bottom, 1000);
        PlaceAfterApproach(cx + 40, bottom + 60, cx + 40, bottom + 50);
        ASSERT_NO_FATAL_FAILURE(TypeValue(width, cx - 200, cy - 220));
        const QImage wide = Parked();
        KeepPicture(wide, name + "-width.png");
        const int right = BlueColumn(wide, cx + 160, cy);
        ASSERT_GE(right, 0);
        ClickAt(right, cy + 20, 1000);
        PlaceAfterApproach(right + 60, cy + 20, right + 50, cy + 20);
        ASSERT_NO_FATAL_FAILURE(TypeValue(height, cx - 200, cy - 220));
        KeepPicture(Parked(), name + "-height.png");
        desktop_->Key("Escape");
        desktop_->Settle(1000);
    }
    // The saved document holds one shown circle, of the radius.
    static void ExpectOneCircleOfRadius(const std::vector<SavedEntity>& entities, double radius) {
        std::vector<const SavedEntity*> circles;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedCircle && !e.hidden && e.points.size() >= 2)
                circles.push_back(&e);
        ASSERT_EQ(circles.size(), 1u) << Describe(entities);
        const SavedPoint &centre = circles[0]->points[0], &rim = circles[0]->points[1];
        EXPECT_NEAR(std::hypot(rim.x - centre.x, rim.y - centre.y, rim.z - centre.z), radius, 1e-6)
            << Describe(entities);
    }
    std::vector<SavedEntity> SavedAs(const std::string& name) {
        const std::string saved = Scratch() + "/" + name;
        std::vector<SavedEntity> entities;
        EXPECT_TRUE(SaveAs(saved)) << "File > Save As did not save";
        std::string why;
        EXPECT_TRUE(ReadSavedDocument(saved, Scratch(), &entities, &why)) << why;
        return entities;
    }
    static int CountConstraints(const std::vector<SavedEntity>& entities, int kind) {
        int n = 0;
        for (const SavedEntity& e : entities)
            n += e.type == kSavedConstraint && e.subType == kind ? 1 : 0;
        return n;
    }
};

}  // namespace torvex::desktop
